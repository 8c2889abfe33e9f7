#include "CreatureType.h"

#include "Assert.h"
#include "RulesTableLoader.h"

#include <memory>
#include <vector>

namespace {

TCreatureTypeTraits aTraits[kNumCreatureAndSiegeWeaponTypes];

const char kMember[] = "crtraits.txt";

// The row of creature c in the member: two heading rows, then per town 14
// rows and 3 spare rows, the neutral creatures, 3 spare rows, the engines.
int rowOf(int c)
{
    if (c < 112)
        return c + 2 + 3 * (c / 14);
    if (c < 118)
        return 138 + (c - 112);
    return 147 + (c - 118);
}

TTownType townOf(int c) { return c < 112 ? TTownType(c / 14) : eTownNeutral; }

int levelOf(int c)
{
    static const int town7[14] = {0, 0, 1, 1, 4, 4, 2, 2, 3, 3, 5, 5, 6, 6};
    static const int neutral[6] = {3, 4, 3, 3, 4, 5};
    static const int engines[4] = {0, 4, 0, 0};
    if (c >= 98 && c < 112)
        return town7[c - 98];
    if (c < 112)
        return (c % 14) / 2;
    if (c < 118)
        return neutral[c - 112];
    return engines[c - 118];
}

} // namespace

const TCreatureTypeTraits (&akCreatureTypeTraits)[122] = aTraits;

bool InitializeCreatureTypeTraitsTable()
{
    static std::unique_ptr<char[]> buffer;
    TResourcePtr<TSpreadsheetResource> sheet = cvrules::fetchSpreadsheet(kMember, 151, "CreatureType", 0);
    std::vector<const char *> cells;
    for (int c = 0; c < kNumCreatureAndSiegeWeaponTypes; ++c) {
        const TSpreadsheetResource::TRow row = cvrules::requireRow(*sheet, rowOf(c), 23, kMember, "CreatureType");
        cells.push_back(row[0]);
        cells.push_back(row[1]);
    }
    std::vector<const char *> names;
    std::unique_ptr<char[]> fresh = cvrules::copyStrings(cells, &names, "CreatureType", 0);
    for (int c = 0; c < kNumCreatureAndSiegeWeaponTypes; ++c)
        aTraits[c] = TCreatureTypeTraits{townOf(c), levelOf(c), names[2 * c], names[2 * c + 1]};
    buffer.swap(fresh);
    return true;
}

const char *GetArmyName(int type, int count)
{
    CV_ASSERT(( type >= 0 ) && ( type < kNumCreatureAndSiegeWeaponTypes ));
    return count == 1 ? akCreatureTypeTraits[type].m_singularName : akCreatureTypeTraits[type].m_pluralName;
}

TCreatureType GetBaseCreature(TTownType townType, int baseCreatureNbr)
{
    CV_ASSERT(townType != eTownNeutral);
    CV_ASSERT(townType >= 0 && townType < kNumTownTypes);
    CV_ASSERT(baseCreatureNbr >= 0 && baseCreatureNbr < kNumCreatureTypesPerTown);
    return TCreatureType(14 * townType + 2 * baseCreatureNbr);
}

bool IsBaseCreature(TCreatureType c) { return c >= 0 && c < 112 && c % 2 == 0; }

TCreatureType UpgradedCreatureType(TCreatureType c) { return IsBaseCreature(c) ? TCreatureType(c + 1) : eCreatureNone; }

bool IsSiegeWeapon(TCreatureType c) { return c >= 118 && c < kNumCreatureAndSiegeWeaponTypes; }
