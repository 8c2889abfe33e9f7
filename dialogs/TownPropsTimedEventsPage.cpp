#include "TownPropsTimedEventsPage.h"

#include "DialogText.h"
#include "DialogWindows.h"
#include "EditTownEventSheet.h"
#include "TownPropsSheet.h"

#include "Assert.h"
#include "cppbridge.h"

#include <string>
#include <vector>

namespace {

const char *const kList = "town_props_timed_list";
const char *const kAdd = "town_props_timed_add";
const char *const kEdit = "town_props_timed_edit";
const char *const kRemove = "town_props_timed_remove";
const char *const kRemoveAll = "town_props_timed_remall";
const char *const kMoveUp = "town_props_timed_moveup";
const char *const kMoveDown = "town_props_timed_movedown";

} // namespace

TTownPropsTimedEventsPage::TTownPropsTimedEventsPage(const TTown &town, const TPlayerMask &presentPlayers)
    : _m_town(town), _m_presentPlayers(presentPlayers)
{
    OnInitDialog();
}

TTownPropsTimedEventsPage::~TTownPropsTimedEventsPage()
{
}

void TTownPropsTimedEventsPage::_show()
{
    TFillGuard guard;
    std::vector<std::string> rows;
    for (int row = 0; row < _m_rules.getNumRows(); ++row)
        rows.push_back(_m_rules.getRowText(row));
    fillList(kList, rows);
    setListSelection(kList, _m_rules.getSelection());
    _showButtons();
}

void TTownPropsTimedEventsPage::_showButtons()
{
    enableWidget(kAdd, _m_rules.canAdd());
    enableWidget(kRemoveAll, _m_rules.canRemoveAll());
    enableWidget(kEdit, _m_rules.canEdit());
    enableWidget(kRemove, _m_rules.canEdit());
    enableWidget(kMoveUp, _m_rules.canMoveUp());
    enableWidget(kMoveDown, _m_rules.canMoveDown());
}

bool TTownPropsTimedEventsPage::OnInitDialog()
{
    _m_rules.init(_m_town.getTimedEvents());
    _show();
    return true;
}

bool TTownPropsTimedEventsPage::OnOK()
{
    _m_rules.read(_m_town.getTimedEvents());
    return true;
}

void TTownPropsTimedEventsPage::OnSelChangeEventList()
{
    const int row = getListSelection(kList);
    if (row < 0 || row >= _m_rules.getNumRows()) {
        OnSelCancelEventList();
        return;
    }
    _m_rules.select(row);
    _showButtons();
}

void TTownPropsTimedEventsPage::OnSelCancelEventList()
{
    _m_rules.clearSelection();
    _showButtons();
}

bool TTownPropsTimedEventsPage::_runEventSheet(TTown::TTimedEvent *pEvent)
{
    std::unique_ptr<TEditTownEventSheet> pSheet = newDialogPart<TEditTownEventSheet>(
        nullptr, _m_presentPlayers, _m_town.getTownType(), *pEvent);
    if (pSheet->DoModal() != 1)
        return false;
    *pEvent = pSheet->getEvent();
    return true;
}

void TTownPropsTimedEventsPage::OnAddEventButton()
{
    if (!_m_rules.canAdd())
        return;
    TTown::TTimedEvent event;
    if (!_runEventSheet(&event))
        return;
    _m_rules.add(event);
    _show();
}

void TTownPropsTimedEventsPage::OnEditEventButton()
{
    if (!_m_rules.canEdit())
        return;
    TTown::TTimedEvent event = _m_rules.getRowTimedEvent(_m_rules.getSelection());
    if (!_runEventSheet(&event))
        return;
    _m_rules.replaceSelected(event);
    _show();
}

void TTownPropsTimedEventsPage::OnRemoveEventButton()
{
    if (!_m_rules.canEdit())
        return;
    _m_rules.removeSelected();
    _show();
    if (_m_rules.getNumRows() == 0)
        gtk_widget_grab_focus(_widget(kAdd));
}

void TTownPropsTimedEventsPage::OnRemoveAllEventButton()
{
    if (!_m_rules.canRemoveAll())
        return;
    _m_rules.removeAll();
    _show();
    gtk_widget_grab_focus(_widget(kAdd));
}

void TTownPropsTimedEventsPage::OnMoveUpButton()
{
    if (!_m_rules.canMoveUp())
        return;
    _m_rules.moveUp();
    _show();
}

void TTownPropsTimedEventsPage::OnMoveDownButton()
{
    if (!_m_rules.canMoveDown())
        return;
    _m_rules.moveDown();
    _show();
}

namespace {

// Runs a page operation on the open town sheet's timed events page.
void onTimedEventsPage(const char *handler, void (TTownPropsTimedEventsPage::*operation)())
{
    if (TFillGuard::isFilling())
        return;
    guardHandler(handler, [operation] {
        if (townPropsSheetModal == nullptr || townPropsSheetModal->getTimedEventsPage() == nullptr)
            return;
        (townPropsSheetModal->getTimedEventsPage()->*operation)();
    });
}

} // namespace

extern "C" {

void on_town_props_timed_list_selection_changed(GtkList *list, gpointer)
{
    onTimedEventsPage("on_town_props_timed_list_selection_changed",
                      list != nullptr && list->selection != nullptr ? &TTownPropsTimedEventsPage::OnSelChangeEventList
                                                                    : &TTownPropsTimedEventsPage::OnSelCancelEventList);
}

void on_town_props_timed_add_clicked(GtkButton *, gpointer)
{
    onTimedEventsPage("on_town_props_timed_add_clicked", &TTownPropsTimedEventsPage::OnAddEventButton);
}

void on_town_props_timed_edit_clicked(GtkButton *, gpointer)
{
    onTimedEventsPage("on_town_props_timed_edit_clicked", &TTownPropsTimedEventsPage::OnEditEventButton);
}

void on_town_props_timed_remove_clicked(GtkButton *, gpointer)
{
    onTimedEventsPage("on_town_props_timed_remove_clicked", &TTownPropsTimedEventsPage::OnRemoveEventButton);
}

void on_town_props_timed_remall_clicked(GtkButton *, gpointer)
{
    onTimedEventsPage("on_town_props_timed_remall_clicked", &TTownPropsTimedEventsPage::OnRemoveAllEventButton);
}

void on_town_props_timed_moveup_clicked(GtkButton *, gpointer)
{
    onTimedEventsPage("on_town_props_timed_moveup_clicked", &TTownPropsTimedEventsPage::OnMoveUpButton);
}

void on_town_props_timed_movedown_clicked(GtkButton *, gpointer)
{
    onTimedEventsPage("on_town_props_timed_movedown_clicked", &TTownPropsTimedEventsPage::OnMoveDownButton);
}
}
