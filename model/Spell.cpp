#include "Spell.h"

#include "Assert.h"
#include "RulesTableLoader.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

TSpellTraits aTraits[kNumSpellsAndCreatureEffects];

int rowOf(int s)
{
    if (s < 10)
        return s + 5;
    if (s < 70)
        return s + 8;
    return s + 11;
}

unsigned targetFlags(int s)
{
    static const int single[] = {15, 16, 17, 18, 19, 29, 34, 36, 38, 39, 40, 47, 55, 56, 57, 60, 62, 63, 65,
                                 70, 71, 72, 73, 74, 75, 76, 77, 78, 79};
    static const int upToAdvanced[] = {27, 28, 30, 31, 32, 33, 35, 37, 41, 42, 43, 44, 45, 46, 48, 49, 50, 51, 52, 53, 54, 58};
    unsigned f = 0;
    for (int x : single)
        if (x == s)
            f |= 0x10;
    for (int x : upToAdvanced)
        if (x == s)
            f |= 0x40;
    if (s == 61)
        f |= 0x20;
    return f;
}

} // namespace

const TSpellTraits (&akSpellTraits)[80] = aTraits;

bool InitializeSpellTraitsTable()
{
    static std::unique_ptr<char[]> buffer;
    const char member[] = "sptraits.txt";
    TResourcePtr<TSpreadsheetResource> sheet = cvrules::fetchSpreadsheet(member, 91, "Spell", 0);
    std::vector<const char *> cells;
    std::vector<TSpellTraits> fresh(kNumSpellsAndCreatureEffects);
    for (int s = 0; s < kNumSpellsAndCreatureEffects; ++s) {
        const TSpreadsheetResource::TRow row = cvrules::requireRow(*sheet, rowOf(s), 32, member, "Spell");
        cells.push_back(row[0]);
        TSpellTraits &t = fresh[s];
        t.m_level = std::atoi(row[2]);
        t.m_school = 0;
        for (int k = 0; k < 4; ++k)
            if (cvrules::cellFilled(row[3 + k]))
                t.m_school |= 8u >> k;
        for (int town = 0; town < 8; ++town)
            t.m_townGetsItChance[town] = std::atoi(row[16 + town]);
        t.m_targetFlags = targetFlags(s);
    }
    std::vector<const char *> names;
    std::unique_ptr<char[]> freshBuffer = cvrules::copyStrings(cells, &names, "Spell", 0);
    for (int s = 0; s < kNumSpellsAndCreatureEffects; ++s) {
        fresh[s].m_name = names[s];
        aTraits[s] = fresh[s];
    }
    buffer.swap(freshBuffer);
    return true;
}

bool SpellTargetsASingleArmy(int spell, int mastery)
{
    CV_ASSERT(spell >= 0 && spell < kNumSpellsAndCreatureEffects);
    unsigned f = akSpellTraits[spell].m_targetFlags;
    return (f & 0x10) || ((f & 0x40) && mastery <= 2) || ((f & 0x20) && mastery <= 1);
}
