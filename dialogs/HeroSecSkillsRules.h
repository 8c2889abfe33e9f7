#ifndef CV_DIALOGS_HEROSECSKILLSRULES_H
#define CV_DIALOGS_HEROSECSKILLSRULES_H

// The rules of a hero's secondary skills page, free of any window: eight
// slots, each a skill (or none) with a mastery. A skill held by one slot is
// not offered in the others, so a set never holds a skill twice. A hero
// either has its prototype's skills or a customised set, and only a
// customised set can be edited; switching customisation off keeps the
// customised set, so switching it on again shows it as it was left.
//
// The result is a map ordered by skill, so empty slots between used ones
// close up. A stored set the slots cannot show (more than eight skills, a
// skill or mastery out of range) is shown as far as it goes and written
// back exactly as it came unless the slots are edited.

#include "CustomisedSet.h"
#include "Hero.h"

#include "CoreTypes.h"

#include <vector>

// The value of a slot without a skill.
const TSecondarySkill kNoSkill = TSecondarySkill(kNumSecSkills);
const unsigned int kNumSkillSlots = 8;

// One slot's content.
struct TSkillSlotData {
    TSecondarySkill m_skill; // kNoSkill for none
    TSkillMastery m_mastery;
    TSkillSlotData() : m_skill(kNoSkill), m_mastery(eMasteryBasic) {}
    TSkillSlotData(TSecondarySkill skill, TSkillMastery mastery) : m_skill(skill), m_mastery(mastery) {}
    friend bool operator==(const TSkillSlotData &a, const TSkillSlotData &b)
    {
        return a.m_skill == b.m_skill && a.m_mastery == b.m_mastery;
    }
};

// The eight slots: from a map, filled in skill order (what the slots cannot
// show is left out); back to a map, empty slots left out.
class TSkillSlots : public TArray<TSkillSlotData, kNumSkillSlots> {
public:
    TSkillSlots() {}
    explicit TSkillSlots(const THeroPrototype::TSecondarySkills &skills);
    THeroPrototype::TSecondarySkills toMap() const;
};

class THeroSecSkillsRules : public TCustomisedSet<THeroSecSkillsRules, TSkillSlots> {
    friend class TCustomisedSet<THeroSecSkillsRules, TSkillSlots>;

public:
    typedef THeroPrototype::TSecondarySkills TSkillMap;
    typedef TSkillSlotData TSkillData;
    typedef TSkillSlots TSkillArray;

    THeroSecSkillsRules();

    // Fill: the stored flag and custom set, and the prototype's set. Not
    // modified.
    void init(bool bCustom, const TSkillMap &custom, const TSkillMap &defaults);
    // Another prototype: its skills are shown while not customised.
    void setDefaults(const TSkillMap &defaults);

    TSecondarySkill getSlotSkill(unsigned int slot) const;
    // The mastery row of a slot (0..2 for basic..expert), -1 without a skill.
    int getMasteryRow(unsigned int slot) const;
    // The skills a slot offers, row by row: kNoSkill, then every skill no
    // other slot holds, ascending.
    std::vector<TSecondarySkill> getOfferedSkills(unsigned int slot) const;

    // A new skill in a slot (one it offers): the mastery becomes basic, or
    // none for kNoSkill. The same skill again changes nothing.
    void setSlotSkill(unsigned int slot, TSecondarySkill skill);
    void setMasteryRow(unsigned int slot, int row);

    // Sensitivity: the skill combos with customisation; a mastery combo
    // with customisation and a skill in its slot.
    bool isSkillEnabled() const { return _m_bCustom; }
    bool isMasteryEnabled(unsigned int slot) const;

    // The shown slots.
    TSkillArray retrieve() const;

    // OK: the result from the working set, with the sticky modified flag.
    void ok(bool bStoredCustom, const TSkillMap &stored);
    bool getResultCustom() const { return _m_bResultCustom; }
    const TSkillMap &getResult() const { return _m_result; }
    bool wasModified() const { return _m_bModified; }

private:
    void _show(const TSkillArray &skills);

    TSkillMap _m_stored;
    TSkillArray _m_storedShown;
    TSkillArray _m_slots;
    bool _m_bResultCustom;
    TSkillMap _m_result;
    bool _m_bModified;
};

#endif
