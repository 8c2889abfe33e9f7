#include "TreasurePropsGuardiansPage.h"

#include "DialogWindows.h"

#include "ObjectSpecializations.h"
#include "cppbridge.h"

namespace {

const char *const kCustomize = "artifact_props_guardians_customize";

} // namespace

TTreasurePropsGuardiansPage::TTreasurePropsGuardiansPage(const TTreasure &treasure, unsigned int)
    : _m_treasure(treasure), _m_rules(treasure), _m_pArmyDlg(nullptr)
{
    // The army dialog over the "gd_" widgets comes with the army editor.
    OnInitDialog();
}

TTreasurePropsGuardiansPage::~TTreasurePropsGuardiansPage()
{
}

bool TTreasurePropsGuardiansPage::OnInitDialog()
{
    _m_rules.init();
    TFillGuard guard;
    setToggle(kCustomize, _m_rules.getBCustomize());
    return true;
}

void TTreasurePropsGuardiansPage::OnCustomizeCheck()
{
    _m_rules.setBCustomize(isChecked(kCustomize));
}

bool TTreasurePropsGuardiansPage::OnOK()
{
    _m_rules.read(false);
    return true;
}

const TArmy &TTreasurePropsGuardiansPage::getGuardians() const
{
    // Until the army dialog reads the stacks, they are the treasure's.
    return _m_treasure.getGuardians();
}
