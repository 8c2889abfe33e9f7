#include "HeroPropsArtifactsPage.h"

#include "DialogWindows.h"
#include "HeroPropsSheet.h"
#include "HeroPrototypeOf.h"

#include "Artifact.h"
#include "Assert.h"
#include "cppbridge.h"

#include <cstdio>

TEditArtifactDlg *editArtifactDlg = nullptr;

namespace {

const char *const kCustomize = "hero_artifacts_customize";
const char *const kList = "hero_artifacts_list";
const char *const kSpellbook = "hero_artifacts_has_spellbook";
const char *const kAdd = "hero_artifacts_add";
const char *const kEdit = "hero_artifacts_edit";
const char *const kRemove = "hero_artifacts_remove";
const char *const kRemoveAll = "hero_artifacts_remall";

const char *const kDialog = "edit_artifact_dlg";
const char *const kWhereCombo = "edit_artifact_where_combo";
const char *const kArtifactCombo = "edit_artifact_artifact_combo";
const char *const kDialogOK = "edit_artifact_ok";

} // namespace

// ---------------------------------------------------------------------------
// THeroPropsArtifactsPage

THeroPropsArtifactsPage::THeroPropsArtifactsPage(const THero &hero)
    : _m_hero(hero), _m_heroClass(hero.getClass()), _m_protoNum(hero.getProtoNum())
{
}

THeroPropsArtifactsPage::~THeroPropsArtifactsPage() {}

bool THeroPropsArtifactsPage::OnInitDialog()
{
    _m_heroClass = _m_hero.getClass();
    _m_protoNum = _m_hero.getProtoNum();
    _m_rules.init(_m_hero.getBCustomArtifacts(), _m_hero.getCustomArtifacts(), _m_hero.getDefaultArtifacts());
    _show();
    return true;
}

bool THeroPropsArtifactsPage::OnOK()
{
    // The check box is the spell book's only record.
    if (_m_rules.isCustom())
        _m_rules.setHasSpellbook(isChecked(kSpellbook));
    _m_rules.ok(_m_hero.getBCustomArtifacts(), _m_hero.getCustomArtifacts());
    return true;
}

void THeroPropsArtifactsPage::setIdentity(THeroClass newHeroClass, unsigned int newProtoNum)
{
    _m_rules.setDefaults(heroPrototypeOf(newHeroClass, newProtoNum).getArtifacts());
    _m_heroClass = newHeroClass;
    _m_protoNum = newProtoNum;
    _show();
}

void THeroPropsArtifactsPage::_show()
{
    TFillGuard guard;
    GtkCList *list = GTK_CLIST(_widget(kList));
    gtk_clist_freeze(list);
    gtk_clist_clear(list);
    for (const THeroArtifactsRules::TRow &row : _m_rules.getRows()) {
        const std::string artifact = gameTextToUtf8(akArtifactTraits[row.m_artifact].m_name);
        const std::string place = gameTextToUtf8(artifactPlaceName(row.m_place));
        gchar *texts[2] = {const_cast<gchar *>(artifact.c_str()), const_cast<gchar *>(place.c_str())};
        const gint index = gtk_clist_append(list, texts);
        gtk_clist_set_row_data(list, index, GINT_TO_POINTER(THeroArtifactsRules::rowData(row)));
    }
    if (_m_rules.getCurrentRow() >= 0)
        gtk_clist_select_row(list, _m_rules.getCurrentRow(), 0);
    // A column is never narrower than its title. The list takes a title's
    // width from the size its button last asked for, which is none before
    // the window was first shown; so each button is asked now.
    for (int column = 0; column < list->columns; ++column)
        if (list->column[column].button != nullptr) {
            GtkRequisition requisition;
            gtk_widget_size_request(list->column[column].button, &requisition);
        }
    gtk_clist_columns_autosize(list);
    gtk_clist_thaw(list);
    setToggle(kSpellbook, _m_rules.getHasSpellbook());
    setToggle(kCustomize, _m_rules.isCustom());
    _showSensitivity();
}

void THeroPropsArtifactsPage::_showSensitivity()
{
    const bool bCustom = _m_rules.isCustom();
    enableWidget(kList, bCustom);
    enableWidget(kSpellbook, bCustom);
    enableWidget(kAdd, _m_rules.canAdd());
    enableWidget(kEdit, _m_rules.canEdit());
    enableWidget(kRemove, _m_rules.canEdit());
    enableWidget(kRemoveAll, _m_rules.canRemoveAll());
}

void THeroPropsArtifactsPage::OnCustomizeCheck()
{
    if (TFillGuard::isFilling())
        return;
    const bool bCustom = isChecked(kCustomize);
    if (bCustom == _m_rules.isCustom())
        return;
    if (!bCustom)
        _m_rules.setHasSpellbook(isChecked(kSpellbook));
    _m_rules.setCustom(bCustom);
    _show();
}

void THeroPropsArtifactsPage::OnAddArtifactButton()
{
    CV_ASSERT(_m_rules.isCustom());
    CV_ASSERT(_m_rules.canAdd());
    _m_rules.setHasSpellbook(isChecked(kSpellbook));
    TEditArtifactDlg dlg(nullptr, _m_rules.getUnusedSlots(), _m_rules.isBackpackFull());
    if (dlg.DoModal() != 1)
        return;
    _m_rules.add(dlg.getArtifact(), dlg.getSlot());
    _show();
}

void THeroPropsArtifactsPage::OnEditArtifactButton()
{
    CV_ASSERT(_m_rules.isCustom());
    CV_ASSERT_TEXT(_m_rules.getCurrentRow() != -1, "curSel != -1");
    const THeroArtifactsRules::TRow row = _m_rules.getRows()[static_cast<unsigned int>(_m_rules.getCurrentRow())];
    std::fprintf(stderr, "** WARNING **: editing slot (%d), artifact (%d).\n", row.m_place,
                 static_cast<int>(row.m_artifact));
    _m_rules.setHasSpellbook(isChecked(kSpellbook));
    TEditArtifactDlg dlg(nullptr, _m_rules.getUnusedSlots(), _m_rules.isBackpackFull(), row.m_artifact,
                         TArtifactSlot(row.m_place));
    if (dlg.DoModal() != 1)
        return;
    _m_rules.change(dlg.getArtifact(), dlg.getSlot());
    _show();
}

void THeroPropsArtifactsPage::OnRemoveArtifactButton()
{
    CV_ASSERT_TEXT(_m_rules.getCurrentRow() != -1, "curSel != -1");
    _m_rules.setHasSpellbook(isChecked(kSpellbook));
    _m_rules.remove();
    _show();
}

void THeroPropsArtifactsPage::OnRemoveAllArtifactButton()
{
    _m_rules.setHasSpellbook(isChecked(kSpellbook));
    _m_rules.removeAll();
    _show();
}

void THeroPropsArtifactsPage::OnListSelect(int row)
{
    if (TFillGuard::isFilling())
        return;
    if (row < -1 || row >= static_cast<int>(_m_rules.getRows().size()))
        return;
    _m_rules.selectRow(row);
    _showSensitivity();
}

// ---------------------------------------------------------------------------
// TEditArtifactDlg

TEditArtifactDlg::TEditArtifactDlg(CWnd *, const TArtifactSlotSet &unusedSlots, bool bBackpackFull)
    : _m_rules(unusedSlots, bBackpackFull), _m_result(0)
{
    OnInitDialog();
}

TEditArtifactDlg::TEditArtifactDlg(CWnd *, const TArtifactSlotSet &unusedSlots, bool bBackpackFull,
                                   TArtifact artifact, TArtifactSlot slot)
    : _m_rules(unusedSlots, bBackpackFull, artifact, slot), _m_result(0)
{
    OnInitDialog();
}

TEditArtifactDlg::~TEditArtifactDlg() {}

bool TEditArtifactDlg::OnInitDialog()
{
    TFillGuard guard;
    std::vector<std::string> places;
    for (int place : _m_rules.getPlaces())
        places.push_back(artifactPlaceName(place));
    fillCombo(kWhereCombo, places);
    setComboSelection(kWhereCombo, _m_rules.getPlaceRow());
    _showArtifacts();
    return true;
}

void TEditArtifactDlg::_showArtifacts()
{
    TFillGuard guard;
    std::vector<std::string> names;
    for (TArtifact artifact : _m_rules.getArtifacts())
        names.push_back(akArtifactTraits[artifact].m_name);
    fillCombo(kArtifactCombo, names);
    setComboSelection(kArtifactCombo, _m_rules.getArtifactRow());
    enableWidget(kDialogOK, _m_rules.canOK());
}

int TEditArtifactDlg::DoModal()
{
    _m_result = 0;
    editArtifactDlg = this;
    runModalWindow(kDialog, &_m_result);
    editArtifactDlg = nullptr;
    return _m_result;
}

void TEditArtifactDlg::OnOK()
{
    CV_ASSERT(_m_rules.canOK());
    _m_result = 1;
}

void TEditArtifactDlg::OnCancel()
{
    _m_result = 2;
}

void TEditArtifactDlg::OnSelChangeWhereCombo()
{
    if (TFillGuard::isFilling())
        return;
    const int row = getComboSelection(kWhereCombo);
    if (row < 0 || row == _m_rules.getPlaceRow())
        return;
    _m_rules.choosePlace(row);
    _showArtifacts();
}

void TEditArtifactDlg::OnSelChangeArtifactCombo()
{
    if (TFillGuard::isFilling())
        return;
    _m_rules.chooseArtifact(getComboSelection(kArtifactCombo));
    enableWidget(kDialogOK, _m_rules.canOK());
}

extern "C" {

void on_edit_artifact_ok_clicked(GtkButton *, gpointer)
{
    guardHandler("on_edit_artifact_ok_clicked", [] {
        if (editArtifactDlg != nullptr)
            editArtifactDlg->OnOK();
    });
}

void on_edit_artifact_cancel_clicked(GtkButton *, gpointer)
{
    if (editArtifactDlg != nullptr)
        editArtifactDlg->OnCancel();
}

gboolean on_edit_artifact_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_edit_artifact_cancel_clicked(nullptr, nullptr);
    return TRUE;
}

void on_edit_artifact_where_changed(GtkEditable *, gpointer)
{
    guardHandler("on_edit_artifact_where_changed", [] {
        if (editArtifactDlg != nullptr)
            editArtifactDlg->OnSelChangeWhereCombo();
    });
}

void on_edit_artifact_artifact_changed(GtkEditable *, gpointer)
{
    guardHandler("on_edit_artifact_artifact_changed", [] {
        if (editArtifactDlg != nullptr)
            editArtifactDlg->OnSelChangeArtifactCombo();
    });
}
}

namespace {

// The artifacts page of the running hero sheet, or null.
THeroPropsArtifactsPage *runningArtifactsPage()
{
    return heroPropsSheetModal != nullptr ? heroPropsSheetModal->getPArtifactsPage() : nullptr;
}

template <class F>
void onArtifactsPage(const char *handler, F action)
{
    guardHandler(handler, [&] {
        if (THeroPropsArtifactsPage *page = runningArtifactsPage())
            action(*page);
    });
}

} // namespace

extern "C" {

void on_hero_artifacts_customize_toggled(GtkToggleButton *, gpointer)
{
    onArtifactsPage("on_hero_artifacts_customize_toggled", [](THeroPropsArtifactsPage &p) { p.OnCustomizeCheck(); });
}

void on_hero_artifacts_has_spellbook_toggled(GtkToggleButton *, gpointer)
{
    // OK and every list change read the check box.
}

void on_hero_artifacts_list_select_row(GtkCList *, gint row, gint, GdkEvent *, gpointer)
{
    onArtifactsPage("on_hero_artifacts_list_select_row", [row](THeroPropsArtifactsPage &p) { p.OnListSelect(row); });
}

void on_hero_artifacts_add_clicked(GtkButton *, gpointer)
{
    onArtifactsPage("on_hero_artifacts_add_clicked", [](THeroPropsArtifactsPage &p) { p.OnAddArtifactButton(); });
}

void on_hero_artifacts_edit_clicked(GtkButton *, gpointer)
{
    onArtifactsPage("on_hero_artifacts_edit_clicked", [](THeroPropsArtifactsPage &p) { p.OnEditArtifactButton(); });
}

void on_hero_artifacts_remove_clicked(GtkButton *, gpointer)
{
    onArtifactsPage("on_hero_artifacts_remove_clicked", [](THeroPropsArtifactsPage &p) { p.OnRemoveArtifactButton(); });
}

void on_hero_artifacts_remall_clicked(GtkButton *, gpointer)
{
    onArtifactsPage("on_hero_artifacts_remall_clicked",
                    [](THeroPropsArtifactsPage &p) { p.OnRemoveAllArtifactButton(); });
}
}
