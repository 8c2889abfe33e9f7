#ifndef CV_MODEL_SPELL_H
#define CV_MODEL_SPELL_H

// The 70 spells and 10 creature effects ("sptraits.txt": name, level,
// school, chance per town type) with the targeting flags the program holds.

#include "ObjectRules.h"

struct TSpellTraits {
    const char *m_name;
    int m_level;
    unsigned m_school;               // column 3 gives 8, 4 gives 4, 5 gives 2, 6 gives 1; 0: no school
    int m_townGetsItChance[8];       // a town of type t can have the spell only when above 0
    unsigned m_targetFlags;          // 0x10 single army; 0x40 up to mastery 2; 0x20 up to mastery 1
};

extern const TSpellTraits (&akSpellTraits)[80];

// Loads "sptraits.txt" (91 rows, each used with at least 32 cells). Throws
// TRuntimeError naming the member and row when missing or short. Returns true.
bool InitializeSpellTraitsTable();

bool SpellTargetsASingleArmy(int spell, int mastery);

#endif
