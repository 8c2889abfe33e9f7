#include "AdvObjectTypeTraits.h"

#include "ObjectRules.h"
#include "RulesTableLoader.h"

#include <memory>
#include <vector>

namespace {

TAdvObjectTypeTraits aTraits[MAX_EVENT_TYPE];

} // namespace

const TAdvObjectTypeTraits (&akAdvObjectTypeTraits)[165] = aTraits;

void InitializeAdvObjectTypeTraitsTable()
{
    static std::unique_ptr<char[]> buffer;
    std::vector<const char *> names;
    std::unique_ptr<char[]> fresh = cvrules::loadNameLines("objnames.txt", MAX_EVENT_TYPE, &names,
                                                                  "AdvObjectTypeTraits", 213, 225);

    static const int allThree[] = {5, 6, 8, 9, 12, 26, 29, 34, 36, 54, 65, 66, 67, 68, 69, 70, 71, 72,
                                   73, 74, 75, 76, 77, 79, 81, 82, 86, 93, 101, 162, 163, 164};
    static const int blocksAndAllSides[] = {3, 11, 22, 59, 85};
    static const int blocksOnly[] = {52, 62, 92, 95};
    static const int allSidesOnly[] = {33, 111};
    for (int t = 0; t < MAX_EVENT_TYPE; ++t)
        aTraits[t] = TAdvObjectTypeTraits{false, false, false, names[t]};
    for (int t : allThree)
        aTraits[t].m_bTriggerBlocks = aTraits[t].m_bVisitableFromAbove = aTraits[t].m_bIgnoredAsObstacle = true;
    for (int t : blocksAndAllSides)
        aTraits[t].m_bTriggerBlocks = aTraits[t].m_bVisitableFromAbove = true;
    for (int t : blocksOnly)
        aTraits[t].m_bTriggerBlocks = true;
    for (int t : allSidesOnly)
        aTraits[t].m_bVisitableFromAbove = true;
    buffer.swap(fresh);
}
