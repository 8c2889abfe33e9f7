#ifndef CV_MODEL_SECONDARYSKILL_H
#define CV_MODEL_SECONDARYSKILL_H

// The 28 secondary skills ("sstraits.txt": name and one text per mastery).

struct TSSkillTraits {
    const char *m_name;
    const char *m_masteryText[3]; // mastery 1..3
};

extern const TSSkillTraits (&akSSkillTraits)[28];

// Loads "sstraits.txt" (30 rows, at least 4 cells each). Throws
// TRuntimeError naming the member and row when missing or short. Returns true.
bool InitializeSSkillTraitsTable();

#endif
