#include "HeroPropsCreaturesPage.h"

#include "DialogText.h"
#include "DialogWindows.h"
#include "HeroPropsSheet.h"

#include "Assert.h"
#include "Error.h"
#include "Hero.h"
#include "cppbridge.h"

#include <new>

namespace {

const char *const kCustomize = "creatures_customize";
const char *const kGrouped = "hp_creature_formation_grouped";
const char *const kSpread = "hp_creature_formation_spread";

THeroPropsCreaturesPageParentSheet *checkedParent(THeroPropsCreaturesPageParentSheet *p)
{
    CV_ASSERT_TEXT(p != nullptr, "_m_pParentSheet != __null");
    return p;
}

} // namespace

THeroPropsCreaturesPage::THeroPropsCreaturesPage(THeroPropsCreaturesPageParentSheet *pParentSheet, const THero &hero)
    : _m_formation(-1), _m_pParentSheet(checkedParent(pParentSheet)), _m_hero(hero), _m_bModified(false),
      _m_bCustomArmy(false)
{
    _m_pArmyDlg = newDialogPart<TArmyDlg>(static_cast<TArmyDlgClient *>(this), hero.getCustomArmy(), "hp_");
}

THeroPropsCreaturesPage::~THeroPropsCreaturesPage()
{
}

bool THeroPropsCreaturesPage::OnInitDialog()
{
    _m_bModified = false;
    _m_bCustomArmy = _m_hero.getBCustomArmy();
    _m_formation = _m_hero.getBGroupedFormation() ? 1 : 0;
    TFillGuard guard;
    setToggle(_m_formation != 0 ? kGrouped : kSpread, true);
    // The editor is rebuilt from the stored army for each run, so a page
    // filled again shows the hero's stacks, switched on or off.
    _m_pArmyDlg->OnInitDialog();
    if (!_m_bCustomArmy)
        _m_pArmyDlg->EnableWindow(false);
    setToggle(kCustomize, _m_bCustomArmy);
    return true;
}

bool THeroPropsCreaturesPage::blocksOK() const
{
    return isChecked(kCustomize) && _m_pArmyDlg->IsWindowEnabled() && _m_pArmyDlg->getNumOccupiedStacks() == 0;
}

void THeroPropsCreaturesPage::OnCustomizeCheck()
{
    if (isChecked(kCustomize)) {
        if (!_m_pArmyDlg->IsWindowEnabled()) {
            _m_pArmyDlg->EnableWindow(true);
            if (_m_pArmyDlg->getNumOccupiedStacks() == 0)
                _m_pParentSheet->onDisableOK();
        }
    } else if (_m_pArmyDlg->IsWindowEnabled()) {
        if (_m_pArmyDlg->getNumOccupiedStacks() == 0)
            _m_pParentSheet->onEnableOK();
        _m_pArmyDlg->EnableWindow(false);
    }
}

void THeroPropsCreaturesPage::onNumOccupiedStacksChanged(unsigned int newCount, unsigned int oldCount)
{
    if (!isChecked(kCustomize))
        return;
    if (newCount == 0 && oldCount != 0)
        _m_pParentSheet->onDisableOK();
    else if (newCount != 0 && oldCount == 0)
        _m_pParentSheet->onEnableOK();
}

void THeroPropsCreaturesPage::OnOK()
{
    _m_pArmyDlg->OnOK();
    const bool customize = isChecked(kCustomize);
    if (customize && _m_pArmyDlg->getNumOccupiedStacks() == 0)
        return;
    _m_bCustomArmy = customize;
    _m_formation = isChecked(kGrouped) ? 1 : 0;
    updateModified(&_m_bModified, _m_pArmyDlg->wasModified() || _m_bCustomArmy != _m_hero.getBCustomArmy() ||
                                      (_m_formation != 0) != _m_hero.getBGroupedFormation());
}

void THeroPropsCreaturesPage::setIdentity(THeroClass newHeroClass, unsigned int newProtoNum)
{
    CV_ASSERT(newHeroClass >= 0 && newHeroClass < kNumHeroClasses);
    CV_ASSERT(newProtoNum < THero::s_akClassTraits[newHeroClass].m_numPrototypes);
}

namespace {

TArmyDlg *runningArmyDlg()
{
    if (heroPropsSheetModal == nullptr || heroPropsSheetModal->getPCreaturesPage() == nullptr)
        return nullptr;
    return heroPropsSheetModal->getPCreaturesPage()->getPArmyDlg();
}

} // namespace

CV_DEFINE_ARMY_DLG_HANDLERS(hp_, runningArmyDlg())

extern "C" void on_creatures_customize_toggled(GtkToggleButton *, gpointer)
{
    if (heroPropsSheetModal == nullptr || TFillGuard::isFilling())
        return;
    THeroPropsCreaturesPage *page = heroPropsSheetModal->getPCreaturesPage();
    if (page != nullptr)
        guardHandler("on_creatures_customize_toggled", [&] { page->OnCustomizeCheck(); });
}
