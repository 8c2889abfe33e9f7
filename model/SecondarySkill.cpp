#include "SecondarySkill.h"

#include "ObjectRules.h"
#include "RulesTableLoader.h"

#include <memory>
#include <utility>
#include <vector>

namespace {
TSSkillTraits aTraits[kNumSecSkills];
}

const TSSkillTraits (&akSSkillTraits)[28] = aTraits;

bool InitializeSSkillTraitsTable()
{
    const char member[] = "sstraits.txt";
    TResourcePtr<TSpreadsheetResource> sheet = cvrules::fetchSpreadsheet(member, 30, "SecondarySkill", 0);
    std::vector<const char *> cells, copies;
    for (int s = 0; s < kNumSecSkills; ++s) {
        const TSpreadsheetResource::TRow row = cvrules::requireRow(*sheet, s + 2, 4, member, "SecondarySkill");
        for (std::size_t c = 0; c < 4; ++c)
            cells.push_back(row[c]);
    }
    std::unique_ptr<char[]> fresh = cvrules::copyStrings(cells, &copies, "SecondarySkill", 0);
    for (int s = 0; s < kNumSecSkills; ++s)
        aTraits[s] = TSSkillTraits{copies[4 * s], {copies[4 * s + 1], copies[4 * s + 2], copies[4 * s + 3]}};
    // The hero tables share these names until they are built again.
    cvrules::keepUntilExit(std::move(fresh));
    return true;
}
