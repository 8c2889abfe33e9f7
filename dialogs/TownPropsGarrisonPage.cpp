#include "TownPropsGarrisonPage.h"

#include "DialogText.h"
#include "DialogWindows.h"
#include "TownPropsSheet.h"

#include "Error.h"
#include "cppbridge.h"

#include <new>

namespace {

const char *const kCustomize = "town_props_garrison_customize";

TArmyDlg *runningArmyDlg()
{
    if (townPropsSheetModal == nullptr || townPropsSheetModal->getGarrisonPage() == nullptr)
        return nullptr;
    return townPropsSheetModal->getGarrisonPage()->getArmyDlg();
}

} // namespace

TTownPropsGarrisonPage::TTownPropsGarrisonPage(const TTown &town)
    : _m_town(town), _m_bModified(false), _m_bCustomGarrison(false), _m_bGroupedFormation(false)
{
    _m_pArmyDlg.reset(new (std::nothrow) TArmyDlg(town.getGarrison(), "tp_"));
    if (_m_pArmyDlg == nullptr)
        throw TAllocationFailure("TownPropsGarrisonPage.cpp", __LINE__);
    OnInitDialog();
}

TTownPropsGarrisonPage::~TTownPropsGarrisonPage()
{
}

bool TTownPropsGarrisonPage::OnInitDialog()
{
    _m_bModified = false;
    _m_bCustomGarrison = _m_town.getBCustomGarrison();
    _m_bGroupedFormation = _m_town.getBGroupedFormation();
    {
        TFillGuard guard;
        setToggle(kCustomize, _m_bCustomGarrison);
    }
    _m_pArmyDlg->EnableWindow(_m_bCustomGarrison);
    return true;
}

void TTownPropsGarrisonPage::OnCustomizeCheck()
{
    const bool bOn = isChecked(kCustomize);
    if (bOn != _m_pArmyDlg->IsWindowEnabled())
        _m_pArmyDlg->EnableWindow(bOn);
}

void TTownPropsGarrisonPage::OnOK()
{
    _m_pArmyDlg->OnOK();
    _m_bCustomGarrison = isChecked(kCustomize);
    // No widget edits the formation: it stays the town's.
    _m_bGroupedFormation = _m_town.getBGroupedFormation();
    updateModified(&_m_bModified, _m_bCustomGarrison != _m_town.getBCustomGarrison() ||
                                      _m_bGroupedFormation != _m_town.getBGroupedFormation() ||
                                      _m_pArmyDlg->wasModified());
}

CV_DEFINE_ARMY_DLG_HANDLERS(tp_, runningArmyDlg())

extern "C" {

void on_town_props_garrison_customize_toggled(GtkToggleButton *, gpointer)
{
    guardHandler("on_town_props_garrison_customize_toggled", [] {
        if (townPropsSheetModal != nullptr && townPropsSheetModal->getGarrisonPage() != nullptr &&
            !TFillGuard::isFilling())
            townPropsSheetModal->getGarrisonPage()->OnCustomizeCheck();
    });
}
}
