#include "TreasurePropsGuardiansPage.h"

#include "ArmyDlg.h"
#include "ArtifactPropsSheet.h"
#include "DialogText.h"
#include "DialogWindows.h"

#include "ObjectSpecializations.h"
#include "cppbridge.h"


namespace {

const char *const kCustomize = "artifact_props_guardians_customize";

// The army editor of the open artifact sheet's guardians page, or null.
TArmyDlg *openGuardiansArmyDlg()
{
    if (artifactPropsSheetModal == nullptr || artifactPropsSheetModal->getGuardiansPage() == nullptr)
        return nullptr;
    return artifactPropsSheetModal->getGuardiansPage()->getArmyDlg();
}

} // namespace

TTreasurePropsGuardiansPage::TTreasurePropsGuardiansPage(const TTreasure &treasure, unsigned int)
    : _m_rules(treasure), _m_pArmyDlg(newDialogPart<TArmyDlg>(treasure.getGuardians(), "gd_"))
{
    OnInitDialog();
}

TTreasurePropsGuardiansPage::~TTreasurePropsGuardiansPage()
{
}

bool TTreasurePropsGuardiansPage::OnInitDialog()
{
    _m_rules.init();
    {
        TFillGuard guard;
        setToggle(kCustomize, _m_rules.getBCustomize());
    }
    _m_pArmyDlg->EnableWindow(_m_rules.getBCustomize());
    return true;
}

void TTreasurePropsGuardiansPage::OnCustomizeCheck()
{
    _m_rules.setBCustomize(isChecked(kCustomize));
    _m_pArmyDlg->EnableWindow(_m_rules.getBCustomize());
}

bool TTreasurePropsGuardiansPage::OnOK()
{
    _m_pArmyDlg->OnOK();
    _m_rules.read(_m_pArmyDlg->wasModified());
    return true;
}

const TArmy &TTreasurePropsGuardiansPage::getGuardians() const
{
    return _m_pArmyDlg->getArmy();
}

CV_DEFINE_ARMY_DLG_HANDLERS(gd_, openGuardiansArmyDlg())
