#ifndef CV_MODEL_ARTIFACT_H
#define CV_MODEL_ARTIFACT_H

// The 127 artifacts ("artraits.txt": name, allowed slots, class) and the
// names of the 18 slots ("artslots.txt").

#include "ObjectRules.h"

#include <bitset>

class TSpreadsheetResource;

enum TArtifactClass : unsigned {
    ArtifactClassSpecial = 1, // 'S': never inside black boxes, monsters or seer's huts
    ArtifactClassTreasure = 2, // 'T'
    ArtifactClassMinor = 4,    // 'N'
    ArtifactClassMajor = 8,    // 'J'
    ArtifactClassRelic = 16    // 'R'
};

struct TArtifactTraits {
    const char *m_name;
    std::bitset<18> m_allowableSlotMask;
    unsigned m_class;
};

struct TArtifactSlotTraits {
    const char *m_name;
};

extern const TArtifactTraits (&akArtifactTraits)[127];
extern const TArtifactSlotTraits (&akArtifactSlotTraits)[18];

// Loads "artraits.txt" (129 rows, each used with at least 22 cells), then
// "artslots.txt" (18 rows). Throws TRuntimeError naming the member and row
// when one is missing or short, or a class letter is not S, T, N, J or R.
// Returns true.
bool InitializeArtifactTraitsTable();
// The same from members already at hand (the two names appear in errors).
void InitializeArtifactTraitsTableFrom(const TSpreadsheetResource &artifacts, const TSpreadsheetResource &slots);

bool artifactAllowedInSlot(TArtifact artifact, TArtifactSlot slot);

#endif
