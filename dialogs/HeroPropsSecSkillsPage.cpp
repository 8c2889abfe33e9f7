#include "HeroPropsSecSkillsPage.h"

#include "DialogWindows.h"
#include "HeroPropsSheet.h"
#include "HeroPrototypeOf.h"

#include "Assert.h"
#include "MapEditorText.h"
#include "cppbridge.h"

#include <cstdio>

namespace {

const char *const kCustomize = "hero_secskills_customize";

std::string slotName(const char *format, unsigned int slot)
{
    CV_ASSERT(slot < kNumSkillSlots);
    char name[100];
    std::snprintf(name, sizeof name, format, slot);
    return name;
}

} // namespace

std::string THeroPropsSecSkillsPage::skillComboName(unsigned int slot)
{
    return slotName("hero_secskills_type_%u", slot);
}

std::string THeroPropsSecSkillsPage::masteryComboName(unsigned int slot)
{
    return slotName("hero_secskills_mastery_%u", slot);
}

THeroPropsSecSkillsPage::THeroPropsSecSkillsPage(const THero &hero) : _m_hero(hero) {}

THeroPropsSecSkillsPage::~THeroPropsSecSkillsPage() {}

bool THeroPropsSecSkillsPage::OnInitDialog()
{
    _m_rules.init(_m_hero.getBCustomSecondarySkills(), _m_hero.getCustomSecondarySkills(),
                  _m_hero.getDefaultSecondarySkills());
    _show();
    return true;
}

bool THeroPropsSecSkillsPage::OnOK()
{
    UpdateData();
    _m_rules.ok(_m_hero.getBCustomSecondarySkills(), _m_hero.getCustomSecondarySkills());
    return true;
}

void THeroPropsSecSkillsPage::setIdentity(THeroClass newHeroClass, unsigned int newProtoNum)
{
    _m_rules.setDefaults(heroPrototypeOf(newHeroClass, newProtoNum).getSecondarySkills());
    _show();
}

void THeroPropsSecSkillsPage::UpdateData()
{
    if (!_m_rules.isCustom())
        return;
    for (unsigned int slot = 0; slot < kNumSkillSlots; ++slot) {
        const int row = getComboSelection(masteryComboName(slot).c_str());
        if (_m_rules.getSlotSkill(slot) != kNoSkill && row >= 0 && row < kNumMasteries)
            _m_rules.setMasteryRow(slot, row);
    }
}

void THeroPropsSecSkillsPage::_show(int keepSlot)
{
    TFillGuard guard;
    setToggle(kCustomize, _m_rules.isCustom());
    std::vector<std::string> masteries;
    for (int row = 0; row < kNumMasteries; ++row)
        masteries.push_back(THero::s_akSkillMasteryTraits[row]);
    for (unsigned int slot = 0; slot < kNumSkillSlots; ++slot) {
        const std::string skillCombo = skillComboName(slot);
        const std::string masteryCombo = masteryComboName(slot);
        std::vector<std::string> names;
        int selected = -1;
        for (TSecondarySkill skill : _m_rules.getOfferedSkills(slot)) {
            if (skill == _m_rules.getSlotSkill(slot))
                selected = static_cast<int>(names.size());
            names.push_back(skill == kNoSkill ? kSelNoneStr : THero::s_akSecondarySkillTraits[skill]);
        }
        CV_ASSERT(selected >= 0);
        // The combo the designer chose in offers what it offered, and is
        // left alone while its own change runs.
        if (static_cast<int>(slot) != keepSlot) {
            fillCombo(skillCombo.c_str(), names);
            setComboSelection(skillCombo.c_str(), selected);
        }
        fillCombo(masteryCombo.c_str(), masteries);
        setComboSelection(masteryCombo.c_str(), _m_rules.getMasteryRow(slot));
        enableWidget(skillCombo.c_str(), _m_rules.isSkillEnabled());
        enableWidget(masteryCombo.c_str(), _m_rules.isMasteryEnabled(slot));
    }
}

void THeroPropsSecSkillsPage::_onSelChangeSkillCombo(unsigned int slot)
{
    CV_ASSERT(slot < kNumSkillSlots);
    if (TFillGuard::isFilling())
        return;
    const int row = getComboSelection(skillComboName(slot).c_str());
    const std::vector<TSecondarySkill> offered = _m_rules.getOfferedSkills(slot);
    if (row < 0 || row >= static_cast<int>(offered.size()))
        return;
    const TSecondarySkill skill = offered[static_cast<unsigned int>(row)];
    if (skill == _m_rules.getSlotSkill(slot))
        return;
    UpdateData();
    _m_rules.setSlotSkill(slot, skill);
    _show(static_cast<int>(slot));
}

void THeroPropsSecSkillsPage::OnCustomizeCheck()
{
    if (TFillGuard::isFilling())
        return;
    const bool bCustom = isChecked(kCustomize);
    if (bCustom == _m_rules.isCustom())
        return;
    UpdateData();
    _m_rules.setCustom(bCustom);
    _show();
}

namespace {

template <class F>
void onSkillsPage(const char *handler, F action)
{
    guardHandler(handler, [&] {
        THeroPropsSecSkillsPage *page = heroPropsSheetModal != nullptr ? heroPropsSheetModal->getPSecSkillsPage() : nullptr;
        if (page != nullptr)
            action(*page);
    });
}

} // namespace

extern "C" {

void on_hero_secskills_customize_toggled(GtkToggleButton *, gpointer)
{
    onSkillsPage("on_hero_secskills_customize_toggled", [](THeroPropsSecSkillsPage &p) { p.OnCustomizeCheck(); });
}

#define CV_SKILL_ENTRY_HANDLER(n, m)                                                                                 \
    void on_hero_secskills_type_entry_##n##_changed(GtkEditable *, gpointer)                                        \
    {                                                                                                                \
        onSkillsPage("on_hero_secskills_type_entry_" #n "_changed",                                                  \
                     [](THeroPropsSecSkillsPage &p) { p.OnSelChangeSkill##m##Combo(); });                            \
    }
CV_SKILL_ENTRY_HANDLER(0, 1)
CV_SKILL_ENTRY_HANDLER(1, 2)
CV_SKILL_ENTRY_HANDLER(2, 3)
CV_SKILL_ENTRY_HANDLER(3, 4)
CV_SKILL_ENTRY_HANDLER(4, 5)
CV_SKILL_ENTRY_HANDLER(5, 6)
CV_SKILL_ENTRY_HANDLER(6, 7)
CV_SKILL_ENTRY_HANDLER(7, 8)
#undef CV_SKILL_ENTRY_HANDLER
}
