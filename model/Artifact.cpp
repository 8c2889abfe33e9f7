#include "Artifact.h"

#include "Assert.h"
#include "Error.h"
#include "ResourceManager.h"
#include "RulesTableLoader.h"
#include "TextResource.h"

#include <memory>
#include <string>
#include <vector>

namespace {
TArtifactTraits aTraits[kNumArtifacts];
TArtifactSlotTraits aSlotTraits[kNumArtifactSlots];
} // namespace

const TArtifactTraits (&akArtifactTraits)[127] = aTraits;
const TArtifactSlotTraits (&akArtifactSlotTraits)[18] = aSlotTraits;

void InitializeArtifactTraitsTableFrom(const TSpreadsheetResource &artifacts, const TSpreadsheetResource &slots)
{
    static std::unique_ptr<char[]> buffer, slotBuffer;
    // Both members are read and checked before either table changes, so a
    // refused member leaves both tables as they were.
    std::unique_ptr<char[]> fresh, freshSlots;
    std::vector<const char *> names, slotNames;
    std::vector<std::bitset<18>> masks;
    std::vector<unsigned> classes;
    {
        const char member[] = "artraits.txt";
        cvrules::requireRows(artifacts, 129, member, "Artifact");
        const TSpreadsheetResource *sheet = &artifacts;
        std::vector<const char *> cells;
        for (int a = 0; a < kNumArtifacts; ++a) {
            const TSpreadsheetResource::TRow row = cvrules::requireRow(*sheet, a + 2, 22, member, "Artifact");
            cells.push_back(row[0]);
            std::bitset<18> mask;
            // The slot columns run backwards: column 2 is slot 17, column 19 slot 0.
            for (int col = 2; col <= 19; ++col)
                if (cvrules::cellFilled(row[col]))
                    mask.set(19 - col);
            masks.push_back(mask);
            unsigned cls = 0;
            switch (row[20][0]) {
            case 'S': cls = ArtifactClassSpecial; break;
            case 'T': cls = ArtifactClassTreasure; break;
            case 'N': cls = ArtifactClassMinor; break;
            case 'J': cls = ArtifactClassMajor; break;
            case 'R': cls = ArtifactClassRelic; break;
            default:
                throw TRuntimeError("Artifact", 0,
                                    std::string("\"") + member + "\" row " + std::to_string(a + 2) +
                                        ": the class letter is not one of S, T, N, J and R.");
            }
            classes.push_back(cls);
        }
        // Heroes who start with a spell book carry it in its own slot.
        if (!masks[eArtifactSpellbook][eArtifactSlotSpellbook])
            throw TRuntimeError("Artifact", 0,
                                std::string("\"") + member + "\" row " + std::to_string(eArtifactSpellbook + 2) +
                                    ": the spell book must be allowed in its slot (slot " +
                                    std::to_string(eArtifactSlotSpellbook) + ").");
        fresh = cvrules::copyStrings(cells, &names, "Artifact", 0);
    }
    {
        const char member[] = "artslots.txt";
        cvrules::requireRows(slots, kNumArtifactSlots, member, "Artifact");
        const TSpreadsheetResource *sheet = &slots;
        std::vector<const char *> cells;
        for (int s = 0; s < kNumArtifactSlots; ++s)
            cells.push_back(cvrules::requireRow(*sheet, s, 1, member, "Artifact")[0]);
        freshSlots = cvrules::copyStrings(cells, &slotNames, "Artifact", 0);
    }
    for (int a = 0; a < kNumArtifacts; ++a)
        aTraits[a] = TArtifactTraits{names[a], masks[a], classes[a]};
    for (int s = 0; s < kNumArtifactSlots; ++s)
        aSlotTraits[s].m_name = slotNames[s];
    buffer.swap(fresh);
    slotBuffer.swap(freshSlots);
}

bool InitializeArtifactTraitsTable()
{
    TResourcePtr<TSpreadsheetResource> artifacts = cvrules::fetchSpreadsheet("artraits.txt", 129, "Artifact", 0);
    TResourcePtr<TSpreadsheetResource> slots = cvrules::fetchSpreadsheet("artslots.txt", kNumArtifactSlots, "Artifact", 0);
    InitializeArtifactTraitsTableFrom(*artifacts, *slots);
    return true;
}

bool artifactAllowedInSlot(TArtifact artifact, TArtifactSlot slot)
{
    CV_ASSERT(artifact >= 0 && artifact < kNumArtifacts);
    CV_ASSERT(slot >= 0 && slot < kNumArtifactSlots);
    return akArtifactTraits[artifact].m_allowableSlotMask[slot];
}
