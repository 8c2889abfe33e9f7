// Victory and loss conditions as values (copy through the allocator,
// equivalence by double dispatch) and the map's small value types.

#include "GameMapImpl.h"
#include "VictoryCondition.h"

#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const TMapObjectRef kRefA(false, 3);
const TMapObjectRef kRefB(true, 3);

// Every victory class twice: a base value and one that differs from it in a
// single member or flag (where the class has any).
struct TVictoryCase {
    const char *name;
    std::function<TVictoryCondition *()> make;
    std::function<TVictoryCondition *()> makeOther; // null when nothing can differ
};

std::vector<TVictoryCase> victoryCases()
{
    return {
        {"artifact", [] { return new TVCAquireArtifact(true, TArtifact(5)); },
         [] { return new TVCAquireArtifact(true, TArtifact(6)); }},
        {"creature", [] { return new TVCAccumulateCreature(true, false, TCreatureType(4), 20); },
         [] { return new TVCAccumulateCreature(true, false, TCreatureType(4), 21); }},
        {"resource", [] { return new TVCAccumulateResource(false, true, TGameResourceType(2), 100); },
         [] { return new TVCAccumulateResource(false, false, TGameResourceType(2), 100); }},
        {"upgrade", [] { return new TVCUpgradeTown(true, kRefA, 1, 2); },
         [] { return new TVCUpgradeTown(true, kRefA, 1, 1); }},
        {"grail", [] { return new TVCBuildHolyGrailStruct(kRefA); },
         [] { return new TVCBuildHolyGrailStruct(TMapObjectRef()); }},
        {"hero", [] { return new TVCDefeatHero(kRefA); }, [] { return new TVCDefeatHero(kRefB); }},
        {"capture", [] { return new TVCCaptureTown(true, true, kRefA); },
         [] { return new TVCCaptureTown(false, true, kRefA); }},
        {"monster", [] { return new TVCDefeatMonster(false, kRefA); },
         [] { return new TVCDefeatMonster(false, TMapObjectRef(false, 4)); }},
        {"generators", [] { return new TVCFlagAllCreatureGenerators(true, false); },
         [] { return new TVCFlagAllCreatureGenerators(true, true); }},
        {"mines", [] { return new TVCFlagAllMines(true, false); }, [] { return new TVCFlagAllMines(false, false); }},
        {"transport", [] { return new TVCTransportArtifact(false, TArtifact(7), kRefA); },
         [] { return new TVCTransportArtifact(false, TArtifact(7), kRefB); }},
    };
}

struct TLossCase {
    const char *name;
    std::function<TLossCondition *()> make;
    std::function<TLossCondition *()> makeOther;
};

std::vector<TLossCase> lossCases()
{
    return {
        {"town", [] { return new TLCLoseTown(kRefA); }, [] { return new TLCLoseTown(kRefB); }},
        {"hero", [] { return new TLCLoseHero(kRefA); }, [] { return new TLCLoseHero(TMapObjectRef(false, 9)); }},
        {"time", [] { return new TLCTimeExpires(0); }, [] { return new TLCTimeExpires(1); }},
    };
}

unsigned int g_allocations = 0;
void *countingAllocator(unsigned int size)
{
    ++g_allocations;
    return ::operator new(size);
}

} // namespace

TEST(MapConditions, VictoryEquivalenceIsByClassAndValue)
{
    std::vector<TVictoryCase> cases = victoryCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        std::unique_ptr<TVictoryCondition> a(cases[i].make());
        std::unique_ptr<TVictoryCondition> same(cases[i].make());
        std::unique_ptr<TVictoryCondition> other(cases[i].makeOther());
        EXPECT_TRUE(TVictoryCondition::equivalent(*a, *same)) << cases[i].name;
        EXPECT_FALSE(TVictoryCondition::equivalent(*a, *other)) << cases[i].name;
        for (size_t j = 0; j < cases.size(); ++j) {
            if (j == i)
                continue;
            std::unique_ptr<TVictoryCondition> b(cases[j].make());
            EXPECT_FALSE(TVictoryCondition::equivalent(*a, *b)) << cases[i].name << " vs " << cases[j].name;
        }
    }
}

TEST(MapConditions, LossEquivalenceIsByClassAndValue)
{
    std::vector<TLossCase> cases = lossCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        std::unique_ptr<TLossCondition> a(cases[i].make());
        std::unique_ptr<TLossCondition> same(cases[i].make());
        std::unique_ptr<TLossCondition> other(cases[i].makeOther());
        EXPECT_TRUE(TLossCondition::equivalent(*a, *same)) << cases[i].name;
        EXPECT_FALSE(TLossCondition::equivalent(*a, *other)) << cases[i].name;
        for (size_t j = 0; j < cases.size(); ++j)
            if (j != i) {
                std::unique_ptr<TLossCondition> b(cases[j].make());
                EXPECT_FALSE(TLossCondition::equivalent(*a, *b)) << cases[i].name << " vs " << cases[j].name;
            }
    }
}

TEST(MapConditions, CloneCopiesTheConcreteClassThroughTheAllocator)
{
    for (const TVictoryCase &c : victoryCases()) {
        std::unique_ptr<TVictoryCondition> a(c.make());
        g_allocations = 0;
        std::unique_ptr<TVictoryCondition> copy(TVictoryCondition::clone(*a, &countingAllocator));
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(g_allocations, 1u) << c.name;
        EXPECT_EQ(typeid(*copy), typeid(*a)) << c.name;
        EXPECT_TRUE(TVictoryCondition::equivalent(*a, *copy)) << c.name;
        EXPECT_EQ(TVictoryCondition::clone(*a, &nullAllocator), nullptr) << c.name;
    }
    for (const TLossCase &c : lossCases()) {
        std::unique_ptr<TLossCondition> a(c.make());
        std::unique_ptr<TLossCondition> copy(TLossCondition::clone(*a, &countingAllocator));
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(copy->getKind(), a->getKind());
        EXPECT_TRUE(TLossCondition::equivalent(*a, *copy)) << c.name;
        // A null allocator means the global operator new.
        std::unique_ptr<TLossCondition> copy2(TLossCondition::clone(*a, nullptr));
        ASSERT_NE(copy2, nullptr) << c.name;
        EXPECT_TRUE(TLossCondition::equivalent(*a, *copy2)) << c.name;
        EXPECT_EQ(TLossCondition::clone(*a, &nullAllocator), nullptr) << c.name;
    }
}

TEST(MapConditions, ClassesFixTheirFlags)
{
    TVCAquireArtifact artifact(false, TArtifact(1));
    EXPECT_TRUE(artifact.getBAllowNormalVictory());
    TVCUpgradeTown upgrade(false, kRefA, 0, 0);
    EXPECT_TRUE(upgrade.getBAppliesToComputer());
    TVCBuildHolyGrailStruct grail{TMapObjectRef()};
    EXPECT_TRUE(grail.getBAllowNormalVictory() && grail.getBAppliesToComputer());
    TVCDefeatHero hero(kRefA);
    EXPECT_FALSE(hero.getBAllowNormalVictory() || hero.getBAppliesToComputer());
    TVCDefeatMonster monster(false, kRefA);
    EXPECT_TRUE(monster.getBAppliesToComputer());
    TVCTransportArtifact transport(false, TArtifact(3), kRefB);
    EXPECT_TRUE(transport.getBAllowNormalVictory());
    EXPECT_EQ(TLCLoseTown(kRefA).getKind(), 1);
    EXPECT_EQ(TLCLoseHero(kRefA).getKind(), 2);
    EXPECT_EQ(TLCTimeExpires(3).getKind(), 3);
}

TEST(MapConditionsDeath, OutOfRangeValuesAreRefused)
{
    EXPECT_DEATH(TVCAquireArtifact(true, TArtifact(kNumArtifacts)), "artifact");
    EXPECT_DEATH(TVCAccumulateCreature(true, true, TCreatureType(-1), 1), "type");
    EXPECT_DEATH(TVCAccumulateResource(true, true, TGameResourceType(7), 1), "type");
    EXPECT_DEATH(TVCUpgradeTown(true, kRefA, 3, 0), "hallLevel");
}

// ---------------------------------------------------------------------------

TEST(MapValues, TeamInfoComparesAllTeamsEvenWithoutTeams)
{
    TTeamInfo a, b;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.getNumTeams(), 2u);
    TArray<unsigned int, kNumPlayers> teams(0u);
    teams[4] = 1;
    b._setRaw(false, 2, teams);
    EXPECT_NE(a, b);
}

TEST(MapValues, RumourRules)
{
    struct {
        const char *name;
        const char *text;
        bool valid;
    } cases[] = {
        {"", "", true},          {"Gossip", "A dragon sleeps", true}, {"  ", "text", false},
        {"name", " \n ", false}, {"na\tme", "text", false},           {"na\nme", "text", false},
        {"name", "te\txt", false}, {"name", "line\nline", true},     {"", "text", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TRumor::isValid(c.name, c.text), c.valid) << c.name << "/" << c.text;
    EXPECT_TRUE(TRumor::isValid("n", std::string(300, 'x')));
    EXPECT_FALSE(TRumor::isValid("n", std::string(301, 'x')));
    EXPECT_TRUE(TRumor::isValid(std::string(TRumor::s_kMaxNameLen, 'n'), "t"));
    EXPECT_FALSE(TRumor::isValid(std::string(TRumor::s_kMaxNameLen + 1, 'n'), "t"));
    EXPECT_DEATH(TRumor("   ", "text"), "rumour");
}

TEST(MapValues, PlayerInfoDefaultsAndEquality)
{
    TPlayerInfo a;
    EXPECT_FALSE(a.getBPresent());
    TPlayerInfo b = a;
    b.setMainTownRef(TMapObjectRef(false, 1));
    EXPECT_NE(a, b);
    b = a;
    b.setBComputerPlayable(true);
    EXPECT_TRUE(b.getBPresent());
    EXPECT_NE(a, b);
}

TEST(MapValues, ObjectRefOrderPutsTheSurfaceFirst)
{
    EXPECT_LT(TMapObjectRef(false, 9), TMapObjectRef(true, 1));
    EXPECT_LT(TMapObjectRef(true, 1), TMapObjectRef(true, 2));
    EXPECT_FALSE(TMapObjectRef(true, 1) < TMapObjectRef(false, 9));
    EXPECT_TRUE(TMapObjectRef().isEmpty());
}

TEST(MapValues, AdjacentDirectionsAtCornersEdgesAndInside)
{
    struct {
        unsigned int x, y;
        const char *expected; // directions 0..7
    } cases[] = {
        {0, 0, "00111000"}, {35, 0, "00001110"}, {0, 35, "11100000"}, {35, 35, "10000011"},
        {5, 0, "00111110"}, {5, 5, "11111111"},
    };
    for (const auto &c : cases) {
        bool dirs[8];
        computeAdjacentDirs(36, 36, c.x, c.y, dirs);
        std::string got;
        for (bool d : dirs)
            got += d ? '1' : '0';
        EXPECT_EQ(got, c.expected) << c.x << "," << c.y;
        for (int d = 0; d < 8; ++d)
            if (dirs[d]) {
                int nx = int(c.x) + akAdjOffset[d].x(), ny = int(c.y) + akAdjOffset[d].y();
                EXPECT_TRUE(nx >= 0 && nx < 36 && ny >= 0 && ny < 36);
            }
    }
    bool one[8];
    computeAdjacentDirs(1, 1, 0, 0, one);
    for (bool d : one)
        EXPECT_FALSE(d);
}

TEST(MapValues, CellPacksItsFieldsIntoOneWord)
{
    TGameMap::TLayer::TCell cell;
    EXPECT_EQ(cell.getTerrainType(), eTerrainWater);
    EXPECT_EQ(cell._getBits(), 8u);
    cell.setTerrainType(eTerrainRock);
    cell.setRiverType(eRiverLava);
    cell.setRoadType(eRoadCobblestone);
    cell.setTileNum(200); // keeps the low 7 bits
    cell.setRiverTileNum(0x1F);
    cell.setRoadTileNum(0x3F);
    cell.setBHFlipped(true);
    cell.setBRoadVFlipped(true);
    EXPECT_EQ(cell.getTerrainType(), eTerrainRock);
    EXPECT_EQ(cell.getRiverType(), eRiverLava);
    EXPECT_EQ(cell.getRoadType(), eRoadCobblestone);
    EXPECT_EQ(cell.getTileNum(), 72u);
    EXPECT_EQ(cell.getRiverTileNum(), 0xFu);
    EXPECT_EQ(cell.getRoadTileNum(), 0x1Fu);
    EXPECT_TRUE(cell.getBHFlipped());
    EXPECT_FALSE(cell.getBVFlipped());
    EXPECT_TRUE(cell.getBRoadVFlipped());
    EXPECT_EQ(cell._getBits(), 9u | (4u << 4) | (3u << 7) | (72u << 10) | (0xFu << 17) | (0x1Fu << 21) | (1u << 26) |
                                   (1u << 31));
    EXPECT_DEATH(cell.setRiverType(TRiverType(5)), "type");
    EXPECT_DEATH(cell.setRoadType(TRoadType(4)), "type");
    EXPECT_DEATH(cell.setTerrainType(TTerrainType(10)), "type");
}
