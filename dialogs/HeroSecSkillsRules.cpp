#include "HeroSecSkillsRules.h"

#include "DialogText.h"

#include "Assert.h"

#include <set>

namespace {

typedef THeroSecSkillsRules::TSkillArray TSkillArray;
typedef THeroSecSkillsRules::TSkillMap TSkillMap;
typedef THeroSecSkillsRules::TSkillData TSkillData;

bool isSkill(int skill)
{
    return skill >= 0 && skill < kNumSecSkills;
}

bool isMastery(int mastery)
{
    return mastery >= eMasteryBasic && mastery < eMasteryBasic + kNumMasteries;
}

} // namespace

// ---------------------------------------------------------------------------
// TSkillSlots

TSkillSlots::TSkillSlots(const THeroPrototype::TSecondarySkills &skills)
{
    unsigned int slot = 0;
    for (const auto &entry : skills) {
        if (slot == size())
            break;
        // A skill no slot can show stays out; a mastery none of the rows
        // names shows as basic.
        if (!isSkill(entry.first))
            continue;
        (*this)[slot++] = TSkillData(entry.first, isMastery(entry.second) ? entry.second : eMasteryBasic);
    }
}

THeroPrototype::TSecondarySkills TSkillSlots::toMap() const
{
    TSkillMap skills;
    for (const TSkillData &data : *this) {
        if (data.m_skill == kNoSkill)
            continue;
        const bool inserted = skills.insert(std::make_pair(data.m_skill, data.m_mastery)).second;
        CV_ASSERT_TEXT(inserted, "a skill is held by two slots");
    }
    return skills;
}

// ---------------------------------------------------------------------------
// THeroSecSkillsRules

THeroSecSkillsRules::THeroSecSkillsRules() : _m_bResultCustom(false), _m_bModified(false) {}

void THeroSecSkillsRules::init(bool bCustom, const TSkillMap &custom, const TSkillMap &defaults)
{
    _m_bModified = false;
    _m_bResultCustom = bCustom;
    _m_result = custom;
    _m_stored = custom;
    _m_storedShown = TSkillArray(custom);
    _fill(bCustom, _m_storedShown, TSkillArray(defaults));
}

void THeroSecSkillsRules::setDefaults(const TSkillMap &defaults)
{
    _replaceDefaults(TSkillArray(defaults));
}

void THeroSecSkillsRules::_show(const TSkillArray &skills)
{
    _m_slots = skills;
}

TSecondarySkill THeroSecSkillsRules::getSlotSkill(unsigned int slot) const
{
    CV_ASSERT(slot < kNumSkillSlots);
    return _m_slots[slot].m_skill;
}

int THeroSecSkillsRules::getMasteryRow(unsigned int slot) const
{
    CV_ASSERT(slot < kNumSkillSlots);
    if (_m_slots[slot].m_skill == kNoSkill)
        return -1;
    return static_cast<int>(_m_slots[slot].m_mastery) - eMasteryBasic;
}

std::vector<TSecondarySkill> THeroSecSkillsRules::getOfferedSkills(unsigned int slot) const
{
    CV_ASSERT(slot < kNumSkillSlots);
    std::set<TSecondarySkill> held;
    for (unsigned int other = 0; other < kNumSkillSlots; ++other)
        if (other != slot)
            held.insert(_m_slots[other].m_skill);
    std::vector<TSecondarySkill> offered(1, kNoSkill);
    for (int skill = 0; skill < kNumSecSkills; ++skill)
        if (held.count(TSecondarySkill(skill)) == 0)
            offered.push_back(TSecondarySkill(skill));
    return offered;
}

void THeroSecSkillsRules::setSlotSkill(unsigned int slot, TSecondarySkill skill)
{
    CV_ASSERT(slot < kNumSkillSlots);
    CV_ASSERT(isSkill(skill) || skill == kNoSkill);
    if (_m_slots[slot].m_skill == skill)
        return;
    for (unsigned int other = 0; other < kNumSkillSlots; ++other)
        CV_ASSERT(skill == kNoSkill || other == slot || _m_slots[other].m_skill != skill);
    _m_slots[slot] = TSkillData(skill, eMasteryBasic);
}

void THeroSecSkillsRules::setMasteryRow(unsigned int slot, int row)
{
    CV_ASSERT(slot < kNumSkillSlots);
    CV_ASSERT(row >= 0 && row < kNumMasteries);
    CV_ASSERT(_m_slots[slot].m_skill != kNoSkill);
    _m_slots[slot].m_mastery = TSkillMastery(eMasteryBasic + row);
}

bool THeroSecSkillsRules::isMasteryEnabled(unsigned int slot) const
{
    return _m_bCustom && getSlotSkill(slot) != kNoSkill;
}

THeroSecSkillsRules::TSkillArray THeroSecSkillsRules::retrieve() const
{
    return _m_slots;
}

void THeroSecSkillsRules::ok(bool bStoredCustom, const TSkillMap &stored)
{
    if (_m_bCustom)
        _m_working = retrieve();
    _m_bResultCustom = _m_bCustom;
    // Slots as the stored set showed them give that set back whole, with
    // whatever the slots could not show.
    _m_result = _m_working == _m_storedShown ? _m_stored : _m_working.toMap();
    updateModified(&_m_bModified, _m_bResultCustom != bStoredCustom || _m_result != stored);
}
