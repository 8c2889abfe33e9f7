#ifndef CV_MODEL_HEROTRAITS_H
#define CV_MODEL_HEROTRAITS_H

// Hero classes ("hctraits.txt": the class names) and heroes: 128 heroes,
// eight per class in class order, then two entries that carry portraits
// only. Skills, the spell-book flag and the portrait names are the
// program's own values; the names come from "hotraits.txt".

#include "ObjectRules.h"

struct THeroClassTraits {
    const char *m_name;
};

struct THeroTraits {
    TSecondarySkill m_1stSkill;
    TSkillMastery m_1stSkillLevel;
    TSecondarySkill m_2ndSkill;       // or eSecSkillNone
    TSkillMastery m_2ndSkillLevel;
    bool m_bSpellbook;                // starts with the spell book in slot 17
    char m_portraitName[13];          // "HPL000Kn.PCX"
    const char *m_name;               // null for the two portrait-only entries
};

extern const THeroClassTraits (&akHeroClassTraits)[16];
extern const THeroTraits (&akHeroTraits)[130];

// Loads "hctraits.txt" (18 rows, at least 50 cells each). Throws
// TRuntimeError naming the member and row when missing or short. Returns true.
bool InitializeHeroClassTraitsTable();
// Loads "hotraits.txt" (130 rows, at least 10 cells each) and the program's
// values of every hero. Throws like the class loader. Returns true.
bool InitializeHeroTraitsTable();

#endif
