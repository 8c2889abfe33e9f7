// The town type tables: which buildings each of the nine town types has and
// what they require (fixed here), their names and descriptions (read from the
// game data by TTown::initialize()), and what the seven creature generators
// of each type produce.
#include "Town.h"

#include "Assert.h"
#include "Error.h"
#include "MapEditorText.h"
#include "ResourceManager.h"
#include "RulesTableLoader.h"
#include "TextResource.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

const char *const kSourceFile = "Town";

enum TTextTableID { eTextTableNone = -1, eTextTableNeutral = 0, eTextTableSpecial = 1, eTextTableDwelling = 2, kNumTextTables = 3 };

const char *const kTextTableMember[kNumTextTables] = {"bldgneut.txt", "bldgspec.txt", "dwelling.txt"};

struct TBuildingTextRef {
    int m_tableID;
    int m_index;
};

#define R(required) TTown::TBuildingTraits(required)
#define N(row) {eTextTableNeutral, row}
#define S(row) {eTextTableSpecial, row}
#define D(row) {eTextTableDwelling, row}
#define X {eTextTableNone, -1}

// The building-trait arrays are numbered by town type: aTypeNBuildingTraits
// belongs to town type N, in the order of "towntype.txt" (0..7), and
// aType8BuildingTraits to the random town.

// Town type 0: the building each building requires (-1: none).
TTown::TBuildingTraits aType0BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(-1), R(-1), R(11), R(12), R(13), R(-1), R(-1), R(-1), R(16), R(6),
    R(37), R(-1), R(-1), R(22), R(-1), R(22), R(25), R(-1), R(-1), R(28),
    R(28), R(22), R(31), R(-1), R(-1), R(34), R(-1), R(-1), R(37), R(-1),
    R(39),
};

// Town type 1: the building each building requires (-1: none).
TTown::TBuildingTraits aType1BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(-1), R(-1), R(11), R(12), R(13), R(14), R(-1), R(-1), R(-1), R(18),
    R(25), R(-1), R(-1), R(22), R(-1), R(-1), R(25), R(25), R(-1), R(28),
    R(-1), R(-1), R(31), R(-1), R(-1), R(34), R(34), R(31), R(37), R(-1),
    R(39),
};

// Town type 2: the building each building requires (-1: none).
TTown::TBuildingTraits aType2BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(8), R(-1), R(11), R(12), R(13), R(14), R(-1), R(-1), R(11), R(11),
    R(5), R(-1), R(-1), R(22), R(-1), R(-1), R(25), R(25), R(-1), R(28),
    R(-1), R(-1), R(31), R(-1), R(-1), R(34), R(-1), R(-1), R(37), R(-1),
    R(39),
};

// Town type 3: the building each building requires (-1: none).
TTown::TBuildingTraits aType3BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(-1), R(-1), R(11), R(12), R(13), R(14), R(-1), R(-1), R(3), R(3),
    R(11), R(-1), R(-1), R(22), R(22), R(-1), R(25), R(-1), R(-1), R(28),
    R(28), R(-1), R(31), R(-1), R(-1), R(34), R(-1), R(-1), R(37), R(-1),
    R(39),
};

// Town type 4: the building each building requires (-1: none).
TTown::TBuildingTraits aType4BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(-1), R(-1), R(11), R(12), R(13), R(14), R(-1), R(-1), R(3), R(11),
    R(22), R(-1), R(-1), R(22), R(22), R(22), R(25), R(-1), R(-1), R(28),
    R(-1), R(-1), R(31), R(-1), R(31), R(34), R(-1), R(-1), R(37), R(-1),
    R(39),
};

// Town type 5: the building each building requires (-1: none).
TTown::TBuildingTraits aType5BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(8), R(-1), R(11), R(12), R(13), R(14), R(-1), R(-1), R(11), R(-1),
    R(-1), R(-1), R(-1), R(22), R(22), R(-1), R(25), R(-1), R(-1), R(28),
    R(-1), R(-1), R(31), R(-1), R(-1), R(34), R(-1), R(-1), R(37), R(-1),
    R(39),
};

// Town type 6: the building each building requires (-1: none).
TTown::TBuildingTraits aType6BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(-1), R(-1), R(11), R(12), R(-1), R(-1), R(-1), R(-1), R(3), R(8),
    R(7), R(-1), R(-1), R(22), R(22), R(22), R(25), R(-1), R(-1), R(28),
    R(-1), R(-1), R(31), R(-1), R(-1), R(34), R(-1), R(-1), R(37), R(-1),
    R(39),
};

// Town type 7: the building each building requires (-1: none).
TTown::TBuildingTraits aType7BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(-1), R(-1), R(11), R(12), R(-1), R(-1), R(-1), R(-1), R(3), R(3),
    R(-1), R(-1), R(-1), R(22), R(22), R(-1), R(25), R(-1), R(-1), R(28),
    R(-1), R(-1), R(31), R(-1), R(-1), R(34), R(-1), R(-1), R(37), R(-1),
    R(39),
};

// Town type 8: the building each building requires (-1: none).
TTown::TBuildingTraits aType8BuildingTraits[TTown::kNumBuildings] = {
    R(-1), R(0), R(1), R(-1), R(3), R(4), R(-1), R(-1), R(-1), R(8),
    R(8), R(-1), R(11), R(12), R(13), R(14), R(-1), R(-1), R(-1), R(-1),
    R(-1), R(-1), R(-1), R(22), R(22), R(-1), R(25), R(25), R(-1), R(28),
    R(28), R(-1), R(31), R(31), R(-1), R(34), R(34), R(-1), R(37), R(-1),
    R(39),
};

// Where each building's name and description are: N, S, D rows of the
// neutral, special and dwelling tables; X: the type lacks the building.
const TBuildingTextRef kBuildingTextRef[TTown::kNumTypeTraits][TTown::kNumBuildings] = {
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(19), N(14), S(10),
        X, N(0), N(1), N(2), N(3), X, S(3), S(9), S(0), S(5),
        S(4), X, D(0), D(7), X, D(1), D(8), X, D(2), D(9),
        S(1), D(3), D(10), X, D(4), D(11), X, D(5), D(12), D(6),
        D(13),
    },
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(20), N(14), S(21),
        X, N(0), N(1), N(2), N(3), N(4), X, S(20), S(11), S(15),
        S(16), X, D(14), D(21), X, D(15), D(22), S(12), D(16), D(23),
        X, D(17), D(24), X, D(18), D(25), S(18), D(19), D(26), D(20),
        D(27),
    },
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(21), N(14), S(32),
        S(22), N(0), N(1), N(2), N(3), N(4), X, S(31), S(27), S(28),
        S(26), X, D(28), D(35), X, D(29), D(36), S(23), D(30), D(37),
        X, D(31), D(38), X, D(32), D(39), X, D(33), D(40), D(34),
        D(41),
    },
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(22), N(14), S(43),
        X, N(0), N(1), N(2), N(3), N(4), X, S(42), S(37), S(38),
        S(39), X, D(42), D(49), S(34), D(43), D(50), X, D(44), D(51),
        S(40), D(45), D(52), X, D(46), D(53), X, D(47), D(54), D(48),
        D(55),
    },
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(23), N(14), S(54),
        X, N(0), N(1), N(2), N(3), N(4), S(47), S(53), S(44), S(48),
        S(49), X, D(56), D(63), S(45), D(57), D(64), X, D(58), D(65),
        X, D(59), D(66), X, D(60), D(67), X, D(61), D(68), D(62),
        D(69),
    },
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(24), N(14), S(65),
        S(55), N(0), N(1), N(2), N(3), N(4), X, S(64), S(59), S(60),
        S(61), X, D(70), D(77), S(56), D(71), D(78), X, D(72), D(79),
        X, D(73), D(80), X, D(74), D(81), X, D(75), D(82), D(76),
        D(83),
    },
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(25), N(14), S(76),
        X, N(0), N(1), N(2), X, X, X, S(75), S(66), S(70),
        S(71), S(72), D(84), D(91), S(67), D(85), D(92), X, D(86), D(93),
        X, D(87), D(94), X, D(88), D(95), X, D(89), D(96), D(90),
        D(97),
    },
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(26), N(14), S(87),
        X, N(0), N(1), N(2), X, X, S(80), S(86), S(82), S(81),
        S(77), X, D(98), D(105), S(78), D(99), D(106), X, D(100), D(107),
        X, D(101), D(108), X, D(102), D(109), X, D(103), D(110), D(104),
        D(111),
    },
    {
        N(11), N(12), N(13), N(7), N(8), N(9), N(5), N(27), N(14), S(98),
        S(88), N(0), N(1), N(2), N(3), N(4), S(91), S(97), X, X,
        X, X, D(112), D(119), S(89), D(113), D(120), S(90), D(114), D(121),
        S(94), D(115), D(122), S(95), D(116), D(123), S(96), D(117), D(124), D(118),
        D(125),
    },
};

#undef R
#undef N
#undef S
#undef D
#undef X

// A generator of a fixed town type: a base creature and its upgrade.
class TAbsoluteGeneratorTraits : public TTown::TGeneratorTraits {
public:
    TAbsoluteGeneratorTraits(TCreatureType baseType, TCreatureType upgradeType)
        : _m_baseType(baseType), _m_upgradeType(upgradeType)
    {
        CV_ASSERT(baseType >= 0 && baseType < kNumCreatureTypes);
        CV_ASSERT(upgradeType >= 0 && upgradeType < kNumCreatureTypes);
    }
    const char *getBaseCreatureName() const override { return GetArmyName(_m_baseType, 1); }
    const char *getUpgradeCreatureName() const override { return GetArmyName(_m_upgradeType, 1); }

private:
    TCreatureType _m_baseType;
    TCreatureType _m_upgradeType;
};

// A generator of the random town: its creatures are known only by tier.
class TIndeterminateGeneratorTraits : public TTown::TGeneratorTraits {
public:
    explicit TIndeterminateGeneratorTraits(TTown::TGeneratorType type) : _m_type(type)
    {
        CV_ASSERT(type >= 0 && type < TTown::s_kNumGeneratorTypes);
    }
    const char *getBaseCreatureName() const override { return _s_akBaseName[_m_type]; }
    const char *getUpgradeCreatureName() const override { return _s_akUpgradeName[_m_type]; }

    static void initialize();

private:
    TTown::TGeneratorType _m_type;
    static const char *_s_akBaseName[TTown::s_kNumGeneratorTypes];
    static const char *_s_akUpgradeName[TTown::s_kNumGeneratorTypes];
};

const char *TIndeterminateGeneratorTraits::_s_akBaseName[TTown::s_kNumGeneratorTypes];
const char *TIndeterminateGeneratorTraits::_s_akUpgradeName[TTown::s_kNumGeneratorTypes];

#define G(t, k) TAbsoluteGeneratorTraits(TCreatureType(14 * (t) + 2 * (k)), TCreatureType(14 * (t) + 2 * (k) + 1))
#define GENERATORS(t) {G(t, 0), G(t, 1), G(t, 2), G(t, 3), G(t, 4), G(t, 5), G(t, 6)}

const TAbsoluteGeneratorTraits akAbsoluteGenerators[kNumTownTypes][TTown::s_kNumGeneratorTypes] = {
    GENERATORS(0), GENERATORS(1), GENERATORS(2), GENERATORS(3), GENERATORS(4), GENERATORS(5), GENERATORS(6),
    // Town type 7 does not follow the creature order: its generators 2, 3
    // and 4 produce the creatures 104/105, 106/107 and 102/103.
    {TAbsoluteGeneratorTraits(TCreatureType(98), TCreatureType(99)),
     TAbsoluteGeneratorTraits(TCreatureType(100), TCreatureType(101)),
     TAbsoluteGeneratorTraits(TCreatureType(104), TCreatureType(105)),
     TAbsoluteGeneratorTraits(TCreatureType(106), TCreatureType(107)),
     TAbsoluteGeneratorTraits(TCreatureType(102), TCreatureType(103)),
     TAbsoluteGeneratorTraits(TCreatureType(108), TCreatureType(109)),
     TAbsoluteGeneratorTraits(TCreatureType(110), TCreatureType(111))},
};

#undef GENERATORS
#undef G

const TIndeterminateGeneratorTraits akIndeterminateGenerators[TTown::s_kNumGeneratorTypes] = {
    TIndeterminateGeneratorTraits(0), TIndeterminateGeneratorTraits(1), TIndeterminateGeneratorTraits(2),
    TIndeterminateGeneratorTraits(3), TIndeterminateGeneratorTraits(4), TIndeterminateGeneratorTraits(5),
    TIndeterminateGeneratorTraits(6),
};

#define ABS(t) {&akAbsoluteGenerators[t][0], &akAbsoluteGenerators[t][1], &akAbsoluteGenerators[t][2], \
                &akAbsoluteGenerators[t][3], &akAbsoluteGenerators[t][4], &akAbsoluteGenerators[t][5], \
                &akAbsoluteGenerators[t][6]}

// ---------------------------------------------------------------------------
// Loading texts. Each loader builds its buffer and its pointers first; the
// tables take them over only when everything has been read, so refused data
// leave the tables as they were.

typedef std::unique_ptr<char[]> TTextBuffer;

char *allocateText(size_t size, unsigned int line)
{
    char *p = new (std::nothrow) char[size == 0 ? 1 : size];
    if (p == nullptr)
        throw TAllocationFailure(kSourceFile, line);
    return p;
}

// One building text table: per row, the copy of its first two cells (name,
// then description, one after the other) or null for a row with fewer than
// two cells.
struct TBuildingTextTable {
    TTextBuffer m_buffer;
    std::vector<const char *> m_entries;
};

TBuildingTextTable loadBuildingTextTable(int tableID)
{
    const char *member = kTextTableMember[tableID];
    TResourcePtr<TSpreadsheetResource> sheet = cvrules::fetchSpreadsheet(member, 0, kSourceFile, __LINE__);
    const int numRows = sheet->GetNumberOfRows();
    size_t size = 0;
    for (int r = 0; r < numRows; ++r)
        if (sheet->GetNumberOfColumns(r) >= 2)
            size += std::strlen(sheet->GetSpreadsheet(r, 0)) + std::strlen(sheet->GetSpreadsheet(r, 1)) + 2;
    TBuildingTextTable table;
    table.m_buffer.reset(allocateText(size, __LINE__));
    table.m_entries.assign(static_cast<size_t>(numRows), nullptr);
    char *p = table.m_buffer.get();
    for (int r = 0; r < numRows; ++r) {
        if (sheet->GetNumberOfColumns(r) < 2)
            continue;
        table.m_entries[static_cast<size_t>(r)] = p;
        for (int c = 0; c < 2; ++c) {
            const char *cell = sheet->GetSpreadsheet(r, c);
            const size_t len = std::strlen(cell) + 1;
            std::memcpy(p, cell, len);
            p += len;
        }
    }
    return table;
}

// The buffers the tables point into; they live until the process ends.
TTextBuffer s_townNames;
TTextBuffer s_randomTownName;
TTextBuffer s_generatorNames;
TBuildingTextTable s_aBuildingTexts[kNumTextTables];

} // namespace

// ---------------------------------------------------------------------------

const TTown::TBuilding TTown::akGuildLevelBuilding[5] = {11, 12, 13, 14, 15};

TTown::TTypeTraits TTown::s_akTypeTraits[TTown::kNumTypeTraits] = {
    {nullptr, aType0BuildingTraits, ABS(0)},
    {nullptr, aType1BuildingTraits, ABS(1)},
    {nullptr, aType2BuildingTraits, ABS(2)},
    {nullptr, aType3BuildingTraits, ABS(3)},
    {nullptr, aType4BuildingTraits, ABS(4)},
    {nullptr, aType5BuildingTraits, ABS(5)},
    {nullptr, aType6BuildingTraits, ABS(6)},
    {nullptr, aType7BuildingTraits, ABS(7)},
    {nullptr, aType8BuildingTraits,
     {&akIndeterminateGenerators[0], &akIndeterminateGenerators[1], &akIndeterminateGenerators[2],
      &akIndeterminateGenerators[3], &akIndeterminateGenerators[4], &akIndeterminateGenerators[5],
      &akIndeterminateGenerators[6]}},
};

#undef ABS

bool TTown::TTypeTraits::hasMageGuildLevel(unsigned int level) const
{
    CV_ASSERT(level < sizeof(akGuildLevelBuilding) / sizeof(akGuildLevelBuilding[0]));
    return !m_aBuildingTraits[akGuildLevelBuilding[level]].isDisallowed();
}

const TTown::TBuildingTraits &TTown::TTypeTraits::getBuildingTraits(TBuilding building) const
{
    CV_ASSERT(building >= 0 && building < kNumBuildings);
    return m_aBuildingTraits[building];
}

void TIndeterminateGeneratorTraits::initialize()
{
    const char *apLines[TTown::s_kNumGeneratorTypes * 2];
    TTextBuffer buffer = cvrules::loadNameLines("crgenerc.txt", TTown::s_kNumGeneratorTypes * 2, apLines, kSourceFile,
                                                __LINE__);
    for (int k = 0; k < TTown::s_kNumGeneratorTypes; ++k) {
        _s_akBaseName[k] = apLines[2 * k];
        _s_akUpgradeName[k] = apLines[2 * k + 1];
    }
    s_generatorNames = std::move(buffer);
}

void TTown::initialize()
{
    CV_ASSERT(kRandomTownStr != nullptr);

    const char *apNames[kNumTownTypes];
    TTextBuffer townNames = cvrules::loadNameLines("towntype.txt", kNumTownTypes, apNames, kSourceFile, __LINE__);

    const size_t randomLen = std::strlen(kRandomTownStr) + 1;
    TTextBuffer randomName(allocateText(randomLen, __LINE__));
    std::memcpy(randomName.get(), kRandomTownStr, randomLen);

    TBuildingTextTable aTables[kNumTextTables];
    for (int tableID = 0; tableID < kNumTextTables; ++tableID)
        aTables[tableID] = loadBuildingTextTable(tableID);

    // A building's row must exist and carry both its name and description.
    for (int t = 0; t < kNumTypeTraits; ++t) {
        for (int b = 0; b < kNumBuildings; ++b) {
            const TBuildingTextRef &ref = kBuildingTextRef[t][b];
            if (ref.m_tableID == eTextTableNone)
                continue;
            CV_ASSERT(ref.m_tableID >= 0 && ref.m_tableID < kNumTextTables);
            const std::vector<const char *> &entries = aTables[ref.m_tableID].m_entries;
            if (ref.m_index < 0 || static_cast<size_t>(ref.m_index) >= entries.size() ||
                entries[static_cast<size_t>(ref.m_index)] == nullptr)
                throw TRuntimeError(kSourceFile, __LINE__,
                                    std::string("\"") + kTextTableMember[ref.m_tableID] +
                                        "\" lacks the name and description of row " + std::to_string(ref.m_index) + ".");
        }
    }

    TIndeterminateGeneratorTraits::initialize();

    for (int t = 0; t < kNumTypeTraits; ++t) {
        s_akTypeTraits[t].m_name = t < kNumTownTypes ? apNames[t] : randomName.get();
        TBuildingTraits *aBuildings = const_cast<TBuildingTraits *>(s_akTypeTraits[t].m_aBuildingTraits);
        for (int b = 0; b < kNumBuildings; ++b) {
            const TBuildingTextRef &ref = kBuildingTextRef[t][b];
            if (ref.m_tableID == eTextTableNone)
                continue;
            const char *entry = aTables[ref.m_tableID].m_entries[static_cast<size_t>(ref.m_index)];
            aBuildings[b]._m_name = entry;
            aBuildings[b]._m_description = entry + std::strlen(entry) + 1;
        }
    }
    s_townNames = std::move(townNames);
    s_randomTownName = std::move(randomName);
    for (int tableID = 0; tableID < kNumTextTables; ++tableID)
        s_aBuildingTexts[tableID] = std::move(aTables[tableID]);
}
