#include "FindList.h"

#include "Assert.h"
#include "Hero.h"
#include "ObjectRules.h"
#include "ObjectSpecializations.h"
#include "Town.h"

#include <algorithm>

namespace {

// Types that have no whole-type entry: kinds offered only by subtype, and
// types a designer never looks for.
const int akExcludedTypes[] = {0, 3, 16, 17, 18, 19, 20, 33, 139, 140, 141, 142, 144, 145, 146};

bool isExcluded(int type)
{
    return std::find(std::begin(akExcludedTypes), std::end(akExcludedTypes), type) != std::end(akExcludedTypes);
}

} // namespace

TAFindWhatEntry::TAFindWhatEntry()
{
    for (int t = 0; t < MAX_EVENT_TYPE; ++t) {
        const char *name = akAdvObjectTypeTraits[t].m_name;
        if (name != nullptr && *name != '\0' && !isExcluded(t))
            push_back({name, t, -1});
    }
    for (int a = 0; a < kNumArtifacts; ++a)
        if ((akArtifactTraits[a].m_class & ArtifactClassSpecial) == 0)
            push_back({akArtifactTraits[a].m_name, ARTIFACT, a});
    for (int k = 0; k < kNumCreatureBankTypes; ++k)
        push_back({akCreatureBankTypeTraits[k], CREATURE_BANK, k});
    for (int k = 0; k < TGenerator::s_kNumGenerator1Types; ++k)
        push_back({TGenerator::s_akGenerator1TypeTraits[k].m_name, CREATURE_GENERATOR_1, k});
    for (int k = 0; k < TGenerator::s_kNumGenerator4Types; ++k)
        push_back({TGenerator::s_akGenerator4TypeTraits[k].m_name, CREATURE_GENERATOR_4, k});
    for (int k = 0; k < TGarrison::s_kNumTypes; ++k)
        push_back({TGarrison::s_akTypeTraits[k], GARRISON, k});
    for (int c = 0; c < kNumHeroClasses; ++c)
        push_back({THero::s_akClassTraits[c].m_name, HERO, c});
    for (int k = 0; k < TMine::s_kNumMineTypes; ++k)
        push_back({TMine::s_akMineTypeTraits[k], MINE, k});
    for (int c = 0; c < kNumCreatureTypes; ++c)
        push_back({akCreatureTypeTraits[c].m_singularName, MONSTER, c});
    for (int r = 0; r < kNumGameResourceTypes; ++r)
        push_back({akGameResourceTypeTraits[r].m_name, RESOURCE, r});
    for (int t = 0; t < kNumTownTypes; ++t)
        push_back({TTown::s_akTypeTraits[t].m_name, TOWN, t});
    // A table not loaded leaves a null name; the combo shows it as empty.
    for (TFindWhatEntry &e : *this)
        if (e.m_pName == nullptr)
            e.m_pName = "";
}

const TAFindWhatEntry &getAFindWhatEntry()
{
    static const TAFindWhatEntry s_list;
    return s_list;
}

int findWhatEntryOf(int type, int extra)
{
    const TAFindWhatEntry &list = getAFindWhatEntry();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_type == type && list[i].m_extra == extra)
            return static_cast<int>(i);
    return -1;
}
