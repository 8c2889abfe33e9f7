#include "TownPropsGeneralPage.h"

#include "DialogWindows.h"
#include "HeroPropsSheet.h"
#include "TownPropsSheet.h"

#include "Assert.h"
#include "MapEditorText.h"
#include "Player.h"
#include "cppbridge.h"

#include <bitset>
#include <vector>

TSelectHeroClassDlg *selectHeroClassModal = nullptr;

namespace {

const char *const kSheetWindow = "town_props_dlg";
const char *const kOK = "town_props_ok";
const char *const kPlayerCombo = "town_props_general_player_combo";
const char *const kNameEntry = "town_props_general_player_name";
const char *const kCustomize = "town_props_general_customize";
const char *const kTypeLabel = "town_props_general_type";
const char *const kClassLabel = "town_props_general_visiting_class";
const char *const kHeroNameLabel = "town_props_general_visiting_name";
const char *const kAdd = "town_props_general_add";
const char *const kEdit = "town_props_general_edit";
const char *const kRemove = "town_props_general_remove";
const char *const kClassWindow = "select_hero_dlg";
const char *const kClassList = "select_hero_list";
const char *const kClassOK = "select_hero_ok";

void setLabelGameText(const char *name, const std::string &text)
{
    gtk_label_set_text(GTK_LABEL(_widget(name)), gameTextToUtf8(text.c_str()).c_str());
}

std::string textOrEmpty(const char *text)
{
    return text != nullptr ? text : "";
}

// The handlers reach the page only while the sheet runs.
template <class F>
void onGeneralPage(const char *handler, F body)
{
    guardHandler(handler, [&] {
        if (townPropsSheetModal != nullptr && townPropsSheetModal->getGeneralPage() != nullptr &&
            !TFillGuard::isFilling())
            body(*townPropsSheetModal->getGeneralPage());
    });
}

template <class F>
void onClassDlg(const char *handler, F body)
{
    guardHandler(handler, [&] {
        if (selectHeroClassModal != nullptr && !TFillGuard::isFilling())
            body(*selectHeroClassModal);
    });
}

} // namespace

TTownPropsGeneralPage::TTownPropsGeneralPage(TTown *pTown, const TGameMap &map, bool bIsMainTown)
    : _m_pTown(pTown), _m_rules(*pTown, map, bIsMainTown)
{
    CV_ASSERT(_m_pTown != nullptr);
    _m_aPlayerItemData[0] = ePlayerNone;
    for (int p = 0; p < kNumPlayers; ++p)
        _m_aPlayerItemData[p + 1] = p;
    OnInitDialog();
}

TTownPropsGeneralPage::~TTownPropsGeneralPage()
{
}

void TTownPropsGeneralPage::_selectOwnerRow(TPlayer owner)
{
    int row = 0;
    while (row < static_cast<int>(_m_aPlayerItemData.size()) && _m_aPlayerItemData[row] != owner)
        ++row;
    CV_ASSERT(row < static_cast<int>(_m_aPlayerItemData.size()));
    TFillGuard guard;
    setComboSelection(kPlayerCombo, row);
    // Called from the entry's own change (the user said No), the combo does
    // not copy the row into its entry: do it here.
    gtk_entry_set_text(GTK_ENTRY(GTK_COMBO(_widget(kPlayerCombo))->entry),
                       gameTextToUtf8(row == 0 ? textOrEmpty(kSelNoneStr).c_str()
                                               : textOrEmpty(akPlayerTraits[row - 1].m_name).c_str())
                           .c_str());
}

void TTownPropsGeneralPage::_showHeroTexts()
{
    const THero *pHero = _m_rules.getVisitingHero();
    _m_visitingClassText = pHero != nullptr ? textOrEmpty(pHero->getClassTraits().m_name) : "";
    _m_visitingNameText = pHero != nullptr ? pHero->getName() : "";
}

void TTownPropsGeneralPage::_showNameEntry()
{
    TFillGuard guard;
    setEntryGameText(kNameEntry, _m_rules.getBCustomName() ? _m_rules.getName() : textOrEmpty(kUnknownStr));
    enableWidget(kNameEntry, _m_rules.getBCustomName());
}

bool TTownPropsGeneralPage::OnInitDialog()
{
    _m_rules.init();
    _m_typeText = textOrEmpty(TTown::s_akTypeTraits[_m_pTown->getTownType()].m_name);
    _showHeroTexts();

    TFillGuard guard;
    std::vector<std::string> players(1, textOrEmpty(kSelNoneStr));
    for (int p = 0; p < kNumPlayers; ++p)
        players.push_back(textOrEmpty(akPlayerTraits[p].m_name));
    fillCombo(kPlayerCombo, players);
    _selectOwnerRow(_m_rules.getOwner());

    setToggle(kCustomize, _m_rules.getBCustomName());
    gtk_entry_set_max_length(GTK_ENTRY(_widget(kNameEntry)), static_cast<gint>(TTown::s_kMaxNameLen));
    guardOneLineEntry(kNameEntry);
    _showNameEntry();
    UpdateData(false);
    return true;
}

void TTownPropsGeneralPage::UpdateData(bool)
{
    setLabelGameText(kTypeLabel, _m_typeText);
    setLabelGameText(kClassLabel, _m_visitingClassText);
    setLabelGameText(kHeroNameLabel, _m_visitingNameText);
    enableWidget(kOK, _m_rules.isOKEnabled());
    enableWidget(kAdd, _m_rules.canAdd());
    enableWidget(kEdit, _m_rules.canEditOrRemove());
    enableWidget(kRemove, _m_rules.canEditOrRemove());
}

void TTownPropsGeneralPage::OnCustomizeCheck()
{
    _m_rules.setCustomName(isChecked(kCustomize));
    _showNameEntry();
    if (_m_rules.getBCustomName())
        gtk_widget_grab_focus(_widget(kNameEntry));
    UpdateData();
}

void TTownPropsGeneralPage::OnChangeNameEdit()
{
    if (!_m_rules.getBCustomName())
        return;
    _m_rules.setName(getEntryGameText(kNameEntry));
    UpdateData();
}

void TTownPropsGeneralPage::OnSelChangePlayerCombo()
{
    // A text typed into the entry selects no row: the owner stays.
    const int row = getComboSelection(kPlayerCombo);
    if (row < 0 || row >= static_cast<int>(_m_aPlayerItemData.size()))
        return;
    const TPlayer newOwner = TPlayer(_m_aPlayerItemData[row]);
    CV_ASSERT(newOwner >= ePlayerNone && newOwner < kNumPlayers);
    if (newOwner == _m_rules.getOwner())
        return;
    const TTownGeneralRules::TOwnerQuestion question = _m_rules.ownerChangeQuestion(newOwner);
    if (question != TTownGeneralRules::eNoQuestion) {
        char text[1024];
        SText::format(text, sizeof text, kContinuingWillDeleteHeroFmtStr,
                      question == TTownGeneralRules::eHeroesNeedOwner ? kHeroesNeedOwnerStr : kPlayerHasMaxHeroesStr);
        if (!askYesNoQuestion(text)) {
            _selectOwnerRow(_m_rules.getOwner());
            return;
        }
    }
    _m_rules.changeOwner(newOwner);
    _showHeroTexts();
    UpdateData();
}

bool TTownPropsGeneralPage::_createHero()
{
    const TSelectHeroClassDlg::THeroClassMask allowed = _m_rules.getAllowedClasses();
    if (allowed.none()) {
        MessageBeep(0);
        MessageBox(kNoMoreHeroesStr);
        return false;
    }
    GtkWindow *sheetWindow = GTK_WINDOW(_widget(kSheetWindow));
    gtk_window_set_modal(sheetWindow, FALSE);
    TSelectHeroClassDlg dlg(_widget(kClassWindow), allowed);
    const int result = dlg.DoModal();
    gtk_window_set_modal(sheetWindow, TRUE);
    if (result != 1)
        return false;
    const int heroClass = dlg.getHeroClass();
    CV_ASSERT(heroClass >= 0 && heroClass < kNumHeroClasses + 1);
    CV_ASSERT(allowed.test(heroClass));
    _m_rules.addHero(heroClass);
    return true;
}

void TTownPropsGeneralPage::OnVisitingAddButton()
{
    if (!_m_rules.canAdd() || !_createHero())
        return;
    _showHeroTexts();
    UpdateData();
}

void TTownPropsGeneralPage::OnVisitingEditButton()
{
    if (!_m_rules.canEditOrRemove())
        return;
    // The hero's owner follows the town: the sheet offers no owner.
    const std::bitset<8> noOwners;
    THero *pHero = _m_rules.getPVisitingHero();
    const unsigned int oldProtoNum = pHero->getProtoNum();
    bool bModified = false;
    if (TNonRandomHero *pFixed = dynamic_cast<TNonRandomHero *>(pHero)) {
        TNonRandomHeroPropsSheet sheet(this, pFixed, noOwners,
                                       _m_rules.getPrivateMap().getAvailableHeroesInClass(pFixed->getClass()));
        sheet.OnInitDialog();
        sheet.DoModal();
        bModified = sheet.wasModified();
    } else {
        TRandomHero *pRandom = dynamic_cast<TRandomHero *>(pHero);
        CV_ASSERT(pRandom != nullptr);
        TRandomHeroPropsSheet sheet(this, pRandom, noOwners);
        sheet.OnInitDialog();
        sheet.DoModal();
        bModified = sheet.wasModified();
    }
    _m_rules.onHeroEdited(bModified, oldProtoNum);
    _showHeroTexts();
    UpdateData();
}

void TTownPropsGeneralPage::OnVisitingRemoveButton()
{
    if (!_m_rules.canEditOrRemove())
        return;
    _m_rules.removeHero();
    _showHeroTexts();
    UpdateData();
}

void TTownPropsGeneralPage::OnOK()
{
    _m_rules.ok();
}

// ---------------------------------------------------------------------------

TSelectHeroClassDlg::TSelectHeroClassDlg(GtkWidget *thisWidget, const THeroClassMask &mask)
    : _m_mask(mask), _m_heroClass(kNumHeroClasses), _m_numRows(0), _m_result(0)
{
    CV_ASSERT(thisWidget != nullptr);
    _m_aClassItemData.fill(-1);
    _widget(kClassOK);
    _widget(kClassList);
}

bool TSelectHeroClassDlg::OnInitDialog()
{
    TFillGuard guard;
    std::vector<std::string> rows;
    _m_numRows = 0;
    for (int c = 0; c < kNumHeroClasses + 1; ++c) {
        if (!_m_mask.test(c))
            continue;
        rows.push_back(textOrEmpty(THero::s_akClassTraits[c].m_name));
        _m_aClassItemData[_m_numRows++] = c;
    }
    fillList(kClassList, rows);
    setListSelection(kClassList, -1);
    enableWidget(kClassOK, false);
    return true;
}

int TSelectHeroClassDlg::DoModal()
{
    _m_result = 0;
    OnInitDialog();
    selectHeroClassModal = this;
    runModalWindow(kClassWindow, &_m_result);
    selectHeroClassModal = nullptr;
    return _m_result;
}

void TSelectHeroClassDlg::OnSelChangeHeroClassList()
{
    enableWidget(kClassOK, getListSelection(kClassList) != -1);
}

void TSelectHeroClassDlg::OnOK()
{
    const int row = getListSelection(kClassList);
    if (row < 0 || row >= _m_numRows)
        return;
    _m_heroClass = _m_aClassItemData[row];
    CV_ASSERT(_m_heroClass >= 0 && _m_heroClass < kNumHeroClasses + 1);
    _m_result = 1;
}

void TSelectHeroClassDlg::OnCancel()
{
    _m_result = 2;
}

extern "C" {

void on_town_props_general_customize_toggled(GtkToggleButton *, gpointer)
{
    onGeneralPage("on_town_props_general_customize_toggled", [](TTownPropsGeneralPage &p) { p.OnCustomizeCheck(); });
}

void on_town_props_general_player_entry_changed(GtkEditable *, gpointer)
{
    onGeneralPage("on_town_props_general_player_entry_changed",
                  [](TTownPropsGeneralPage &p) { p.OnSelChangePlayerCombo(); });
}

void on_town_props_general_player_name_changed(GtkEditable *, gpointer)
{
    onGeneralPage("on_town_props_general_player_name_changed", [](TTownPropsGeneralPage &p) { p.OnChangeNameEdit(); });
}

void on_town_props_general_add_clicked(GtkButton *, gpointer)
{
    onGeneralPage("on_town_props_general_add_clicked", [](TTownPropsGeneralPage &p) { p.OnVisitingAddButton(); });
}

void on_town_props_general_edit_clicked(GtkButton *, gpointer)
{
    onGeneralPage("on_town_props_general_edit_clicked", [](TTownPropsGeneralPage &p) { p.OnVisitingEditButton(); });
}

void on_town_props_general_remove_clicked(GtkButton *, gpointer)
{
    onGeneralPage("on_town_props_general_remove_clicked", [](TTownPropsGeneralPage &p) { p.OnVisitingRemoveButton(); });
}

void on_select_hero_list_selection_changed(GtkList *, gpointer)
{
    onClassDlg("on_select_hero_list_selection_changed", [](TSelectHeroClassDlg &d) { d.OnSelChangeHeroClassList(); });
}

void on_select_hero_ok_clicked(GtkButton *, gpointer)
{
    onClassDlg("on_select_hero_ok_clicked", [](TSelectHeroClassDlg &d) { d.OnOK(); });
}

void on_select_hero_cancel_clicked(GtkButton *, gpointer)
{
    onClassDlg("on_select_hero_cancel_clicked", [](TSelectHeroClassDlg &d) { d.OnCancel(); });
}

gboolean on_select_hero_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_select_hero_cancel_clicked(nullptr, nullptr);
    return TRUE;
}
}
