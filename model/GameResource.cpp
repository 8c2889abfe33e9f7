#include "GameResource.h"

#include "ObjectRules.h"
#include "RulesTableLoader.h"

#include <memory>
#include <vector>

namespace {
TGameResourceTypeTraits aTraits[kNumGameResourceTypes];
}

const TGameResourceTypeTraits (&akGameResourceTypeTraits)[7] = aTraits;

void InitializeGameResourceTypeTraitsTable()
{
    static std::unique_ptr<char[]> buffer;
    std::vector<const char *> names;
    std::unique_ptr<char[]> fresh = cvrules::loadNameLines("restypes.txt", kNumGameResourceTypes, &names,
                                                                  "GameResource", 48, 60);
    for (int i = 0; i < kNumGameResourceTypes; ++i)
        aTraits[i].m_name = names[i];
    buffer.swap(fresh);
}
