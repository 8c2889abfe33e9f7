// Map validation: the notes and their order on small maps, the reachability
// of objects, monoliths, gates and whirlpools, seer's huts, and one row per
// branch of the victory and loss conditions.

#include "MapValidation.h"

#include "Hero.h"
#include "MapEditorText.h"
#include "SeersHut.h"
#include "Town.h"
#include "VictoryCondition.h"
#include "support/GameData.h"
#include "support/MapPainting.h"
#include "support/SmallTestMap.h"
#include "support/TestMapFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string lines(std::initializer_list<std::string> notes)
{
    std::string s;
    for (const std::string &n : notes)
        s += n + "\n";
    return s;
}

bool hasNote(const std::string &notes, const std::string &note)
{
    return notes.find(note + "\n") != std::string::npos;
}

template <class... A>
std::string fmt(const char *const &text, A... args)
{
    char buf[512];
    SText::format(buf, sizeof buf, text, args...);
    return buf;
}

class ValidationTest : public ::testing::Test, protected TSmallTestMap {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }

    void paint(unsigned x, unsigned y, TTerrainType t, bool bSecond = false)
    {
        map.getPLayer(bSecond)->getPCell(x, y)->setTerrainType(t);
    }

    std::string validate()
    {
        TMapValidationFunc f(map);
        return f();
    }

    // A sound two-player map: named, described, two towns on grass.
    void soundMap()
    {
        paintLevel(false, eTerrainGrass);
        map.setName("Twin Rivers");
        map.setDesc("Two towns.");
        town0 = placeTown(10, 10, TPlayer(0));
        town1 = placeTown(20, 20, TPlayer(1));
    }

    std::string townLabelOf(TMapLayerObjectID id)
    {
        const TTown &town = *object<TTown>(id);
        TTilePoint loc = map.getObjectLoc(false, id);
        return TMapValidationFunc::_createTownStr(town, TTilePoint(loc.x() - 1, loc.y() - 0), false);
    }

    TMapLayerObjectID town0 = 0, town1 = 0;
};

TEST_F(ValidationTest, EmptyMapGivesExactlyItsThreeNotes)
{
    EXPECT_EQ(lines({kThereAreNoPlayersOnMapStr, kMapHasNoNameStr, kMapHasNoDescStr}), validate());
}

TEST_F(ValidationTest, BlankNameAndDescriptionCountAsMissing)
{
    map.setName("   ");
    map.setDesc(" \n ");
    EXPECT_EQ(lines({kThereAreNoPlayersOnMapStr, kMapHasNoNameStr, kMapHasNoDescStr}), validate());
}

TEST_F(ValidationTest, SoundMapHasNoProblems)
{
    soundMap();
    EXPECT_EQ(lines({kThereAreNoProblemsWithMapStr}), validate());
}

TEST_F(ValidationTest, PlayersWithoutTownsAndOneLevelGates)
{
    paintLevel(false, eTerrainGrass);
    map.setName("n");
    map.setDesc("d");
    placeHero(5, 5, TPlayer(0));
    placeHero(9, 5, TPlayer(1));
    place(makeFootprintTemplate(SUBTERRANEAN_GATE, 0, {"BT"}), 15, 15);
    EXPECT_EQ(lines({kThereAreNoTownsOnMapStr, kSubterraneanGatesOnOneLayerMapStr}), validate());
}

TEST_F(ValidationTest, MonolithsWhirlpoolsAndGatesAreCountedPerKindAndLevel)
{
    soundMap();
    TObjectType twoWay0 = makeFootprintTemplate(MONOLITH_TWO_WAY, 0, {"T"});
    TObjectType twoWay2 = makeFootprintTemplate(MONOLITH_TWO_WAY, 2, {"T"});
    TObjectType entrance1 = makeFootprintTemplate(MONOLITH_ONE_WAY_ENTRANCE, 1, {"T"});
    TObjectType exit2 = makeFootprintTemplate(MONOLITH_ONE_WAY_EXIT, 2, {"T"});
    TObjectType whirl = makeFootprintTemplate(WHIRLPOOL, 0, {"T"});
    place(twoWay0, 3, 3);
    place(twoWay2, 5, 3);
    place(twoWay2, 7, 3);
    place(entrance1, 9, 3);
    place(exit2, 11, 3);
    place(whirl, 13, 3);
    std::string expected = lines({fmt(kOnlyOneMonolithOnMapFmtStr, akMonolithTypeTraits[0]),
                                  fmt(kMonolithEntranceButNoExitFmtStr, akOneWayMonolithTypeTraits[1],
                                      akOneWayMonolithTypeTraits[1]),
                                  fmt(kMonolithExitButNoEntranceFmtStr, akOneWayMonolithTypeTraits[2],
                                      akOneWayMonolithTypeTraits[2]),
                                  kOneWhirlpoolStr});
    EXPECT_EQ(expected, validate());
    place(whirl, 15, 3);
    EXPECT_EQ(std::string::npos, validate().find(kOneWhirlpoolStr));
}

TEST_F(ValidationTest, GatesOfTwoLevelsMustPair)
{
    TGameMap two(&client, &factory, 0, true);
    map = two;
    soundMap();
    paintLevel(true, eTerrainDirt);
    TObjectType gate = makeFootprintTemplate(SUBTERRANEAN_GATE, 0, {"BT"});
    place(gate, 5, 5);
    EXPECT_EQ(lines({kMoreSubterraneanGatesAboveThanBelowStr}), validate());
    place(gate, 5, 5, ePlayerNone, true);
    place(gate, 9, 5, ePlayerNone, true);
    EXPECT_EQ(lines({kMoreSubterraneanGatesBelowThanAboveStr}), validate());
}

// The unreachable-object geometry: a one-cell trigger object at (10, 10) on
// grass, with rock, water or blocking objects around it.
struct TReachCase {
    const char *what;
    int type;                 // the object's type (22: entered from all sides; 4: only from below)
    std::vector<int> rockDirs; // directions painted with rock
    bool bWaterTrigger;       // the trigger cell is water
    int blockerDir;           // direction of a blocking neighbour, -1 for none
    const char *blockerRows;  // its footprint
    int blockerType;
    bool unreachable;
};

TEST_F(ValidationTest, UnreachableObjectGeometry)
{
    const std::vector<int> below = {2, 3, 4, 5, 6};
    const TReachCase cases[] = {
        {"open all round", 4, {}, false, -1, nullptr, 0, false},
        {"only north open, entered from below", 4, below, false, -1, nullptr, 0, true},
        {"only north open, entered from all sides", 22, below, false, -1, nullptr, 0, false},
        {"everything rock", 22, {0, 1, 2, 3, 4, 5, 6, 7}, false, -1, nullptr, 0, true},
        {"water trigger among land", 4, {}, true, -1, nullptr, 0, true},
        {"south blocked by a blocked cell", 4, {2, 3, 5, 6}, false, 4, "B", 4, true},
        {"south holds a passable cell", 4, {2, 3, 5, 6}, false, 4, "P", 4, false},
        {"south holds a trigger of a type entered from below", 4, {2, 3, 5, 6}, false, 4, "T", 4, true},
        {"east holds a trigger of a type entered from below", 4, {3, 4, 5, 6}, false, 2, "T", 4, false},
        {"east holds a trigger that blocks", 4, {3, 4, 5, 6}, false, 2, "T", 22, true},
        {"south holds an object ignored as obstacle", 4, {2, 3, 5, 6}, false, 4, "B", 26, false},
    };
    for (const TReachCase &c : cases) {
        TGameMap fresh(&client, &factory, 0, false);
        map = fresh;
        paintLevel(false, eTerrainGrass);
        map.setName("n");
        map.setDesc("d");
        placeTown(30, 30, TPlayer(0));
        placeTown(30, 20, TPlayer(1));
        if (c.bWaterTrigger)
            paint(10, 10, eTerrainWater, false);
        for (int d : c.rockDirs)
            paint(10 + akAdjOffset[d].x(), 10 + akAdjOffset[d].y(), eTerrainRock);
        if (c.blockerDir >= 0)
            place(makeFootprintTemplate(c.blockerType, 0, {c.blockerRows}), 10 + akAdjOffset[c.blockerDir].x(),
                  10 + akAdjOffset[c.blockerDir].y());
        TMapLayerObjectID id = place(makeFootprintTemplate(c.type, 0, {"T"}), 10, 10);
        std::string notes = validate();
        std::string note = fmt(kObjectIsUnreachableFmtStr,
                               TMapValidationFunc::_createObjectStr(map.getLayer(false).getObject(id).getTypeName(),
                                                                    TTilePoint(10, 10), false)
                                   .c_str());
        EXPECT_EQ(c.unreachable, hasNote(notes, note)) << c.what << "\n" << notes;
    }
}

TEST_F(ValidationTest, TriggerOnTheEdgeLooksOnlyInsideTheMap)
{
    soundMap();
    // Bottom-right corner: of E, SE, S, SW, W only W lies inside.
    TMapLayerObjectID id = place(makeFootprintTemplate(4, 0, {"T"}), 35, 35);
    std::string note = fmt(kObjectIsUnreachableFmtStr,
                           TMapValidationFunc::_createObjectStr(map.getLayer(false).getObject(id).getTypeName(),
                                                                TTilePoint(35, 35), false)
                               .c_str());
    EXPECT_FALSE(hasNote(validate(), note));
    paint(34, 35, eTerrainRock);
    EXPECT_TRUE(hasNote(validate(), note));
}

TEST_F(ValidationTest, BuiltShipyardNeedsWaterTwoRowsBelowItsEntrance)
{
    int type = -1;
    for (int t = 0; t < kNumTownTypes && type < 0; ++t)
        if (!TTown::s_akTypeTraits[t].getBuildingTraits(16).isDisallowed())
            type = t;
    ASSERT_GE(type, 0);
    struct {
        const char *what;
        unsigned entranceX, entranceY;
        int waterDx; // water at (x + dx, y + 2); 0 for none
        bool landlocked;
    } cases[] = {
        {"water left", 10, 10, -1, false},
        {"water right", 10, 10, 1, false},
        {"water below only", 10, 10, 0, true},
        {"one row above the bottom", 10, 34, 0, true},
        {"bottom row", 10, 35, 0, true},
        {"left edge, water right", 0, 10, 1, false},
    };
    for (const auto &c : cases) {
        TGameMap fresh(&client, &factory, 0, false);
        map = fresh;
        paintLevel(false, eTerrainGrass);
        map.setName("n");
        map.setDesc("d");
        placeTown(30, 3, TPlayer(1));
        if (c.waterDx != 0)
            paint(c.entranceX + c.waterDx, c.entranceY + 2, eTerrainWater);
        else if (c.entranceY + 2 < 36)
            paint(c.entranceX, c.entranceY + 2, eTerrainWater);
        TMapLayerObjectID id = place(makeFootprintTemplate(TOWN, type, {"BT"}), c.entranceX, c.entranceY, TPlayer(0));
        TTown *pTown = object<TTown>(id);
        TTown::TBuildingStates states = pTown->getBuildingStates();
        states[16].setBBuilt(true);
        pTown->setBuildingStates(states);
        std::string note = fmt(kTownHasShipyardButIsLandlockedFmtStr,
                               TMapValidationFunc::_createTownStr(*pTown, TTilePoint(c.entranceX, c.entranceY), false)
                                   .c_str());
        EXPECT_EQ(c.landlocked, hasNote(validate(), note)) << c.what << "\n" << validate();
    }
}

TEST_F(ValidationTest, SeersHutsOwnRewardDoesNotCount)
{
    soundMap();
    TArtifact art = TArtifact(-1);
    for (int a = 0; a < kNumArtifacts && art < 0; ++a)
        if (TSeersHut::isValidQuestArtifact(a))
            art = TArtifact(a);
    ASSERT_GE(art, 0);
    TMapLayerObjectID hut = place(makeFootprintTemplate(SEER, 0, {"BT"}), 5, 5);
    TSeersHut *pHut = object<TSeersHut>(hut);
    ASSERT_NE(nullptr, pHut);
    pHut->setQuestArtifact(art);
    TSeersHut::TArtifactReward reward(art);
    pHut->setQuestReward(&reward);
    std::string note = fmt(kSeersHutQuestArtifactNotOnMapFmtStr,
                           TMapValidationFunc::_createObjectStr(akAdvObjectTypeTraits[SEER].m_name, TTilePoint(5, 5), false)
                               .c_str(),
                           akArtifactTraits[art].m_name);
    EXPECT_TRUE(hasNote(validate(), note)) << validate();
    // The artifact lying on the map elsewhere satisfies the hut.
    place(makeFootprintTemplate(ARTIFACT, art, {"T"}), 25, 5);
    EXPECT_FALSE(hasNote(validate(), note));
}

TEST_F(ValidationTest, OnePlayerMapNeedsASpecialVictory)
{
    paintLevel(false, eTerrainGrass);
    map.setName("n");
    map.setDesc("d");
    placeTown(10, 10, TPlayer(0));
    EXPECT_EQ(lines({kOnePlayerPresentButNoSpecialVictoryConditionStr}), validate());
    TVCFlagAllMines mines(true, false);
    map.setVictoryCondition(&mines);
    EXPECT_EQ(lines({kOnePlayerPresentButNormalVictoryNotDisabledStr, kSVCFlagMinesNoMinesOnMapStr}), validate());
}

// One row per branch of the loss conditions, with and without teams.
TEST_F(ValidationTest, LossConditionBranches)
{
    struct {
        const char *what;
        bool bHero;
        int owner;       // of the named town or hero, -1 none
        bool humans[3];  // players 0..2 human playable
        bool bTeams;     // teams: 0 alone in team 0, 1 and 2 in team 1
        const char *const *note;
        bool bTeamArg;
    } cases[] = {
        {"town without owner", false, -1, {true, false, false}, false, &kSLCLoseTownNotOwnedFmtStr, false},
        {"town of a computer player", false, 1, {true, false, false}, false, &kSLCLoseTownPlayerNotHumanFmtStr, false},
        {"town of one of two humans", false, 0, {true, true, false}, false, &kSLCLoseTownMultipleHumanPlayersFmtStr,
         false},
        {"town of the only human", false, 0, {true, false, false}, false, nullptr, false},
        {"town of a computer team", false, 1, {true, false, false}, true, &kSLCLoseTownTeamNotHumanFmtStr, true},
        {"town of one of two human teams", false, 0, {true, false, true}, true,
         &kSLCLoseTownMultipleHumanTeamsFmtStr, false},
        {"hero of a computer player", true, 2, {true, false, false}, false, &kSLCLoseHeroPlayerNotHumanFmtStr, false},
        {"hero of one of two humans", true, 0, {true, false, true}, false, &kSLCLoseHeroMultipleHumanPlayersFmtStr,
         false},
        {"hero of a computer team", true, 1, {true, false, false}, true, &kSLCLoseHeroTeamNotHumanFmtStr, true},
    };
    for (const auto &c : cases) {
        TGameMap fresh(&client, &factory, 0, false);
        map = fresh;
        paintLevel(false, eTerrainGrass);
        map.setName("n");
        map.setDesc("d");
        TMapLayerObjectID towns[3];
        for (int p = 0; p < 3; ++p)
            towns[p] = placeTown(5 + 8 * p, 5, TPlayer(p));
        TMapLayerObjectID subject = c.bHero ? placeHero(12, 20, TPlayer(c.owner)) : placeTown(12, 20, TPlayer(c.owner));
        (void)towns;
        TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
        for (int p = 0; p < 3; ++p) {
            players[p].setBHumanPlayable(c.humans[p]);
            players[p].setBComputerPlayable(true);
        }
        map.setPlayers(players);
        if (c.bTeams) {
            TTeamInfo teams;
            teams.setBHasTeams(true);
            teams.setNumTeams(2);
            teams.setPlayerTeam(TPlayer(1), 1);
            teams.setPlayerTeam(TPlayer(2), 1);
            map.setTeamInfo(teams);
        }
        TMapObjectRef ref(false, subject);
        std::string label;
        if (c.bHero) {
            TLCLoseHero cond(ref);
            map.setLossCondition(&cond);
            TTilePoint loc = map.getObjectLoc(ref);
            TTilePoint trig = map.getPObject(ref)->getTriggerLoc();
            label = TMapValidationFunc::_createHeroStr(*dynamic_cast<const THero *>(map.getPObject(ref)),
                                                       TTilePoint(loc.x() - trig.x(), loc.y() - trig.y()), false);
        } else {
            TLCLoseTown cond(ref);
            map.setLossCondition(&cond);
            label = townLabelOf(subject);
        }
        std::string notes = validate();
        if (c.note == nullptr) {
            EXPECT_EQ(lines({kThereAreNoProblemsWithMapStr}), notes) << c.what;
            continue;
        }
        std::string expected;
        if (*c.note == kSLCLoseTownPlayerNotHumanFmtStr || *c.note == kSLCLoseHeroPlayerNotHumanFmtStr)
            expected = fmt(*c.note, label.c_str(), akPlayerTraits[c.owner].m_name);
        else if (c.bTeamArg)
            expected = fmt(*c.note, label.c_str(), TMapValidationFunc::_createTeamStr(1).c_str());
        else
            expected = fmt(*c.note, label.c_str());
        EXPECT_TRUE(hasNote(notes, expected)) << c.what << "\n" << notes;
    }
}

TEST_F(ValidationTest, VictoryConditionBranches)
{
    soundMap();
    const TTown &t0 = *object<TTown>(town0);
    TMapObjectRef ref0(false, town0);
    std::string label0 = townLabelOf(town0);
    (void)t0;
    {
        TVCCaptureTown capture(false, false, ref0);
        map.setVictoryCondition(&capture);
        EXPECT_TRUE(hasNote(validate(), fmt(kSVCCaptureTownOwnedByHumanFmtStr, label0.c_str(), akPlayerTraits[0].m_name)));
        TVCCaptureTown captureAll(false, true, ref0);
        map.setVictoryCondition(&captureAll);
        EXPECT_TRUE(hasNote(validate(), fmt(kSVCCaptureTownAlreadyOwnedFmtStr, label0.c_str(), akPlayerTraits[0].m_name)));
        TVCCaptureTown captureComputer(false, false, TMapObjectRef(false, town1));
        map.setVictoryCondition(&captureComputer);
        EXPECT_EQ(lines({kThereAreNoProblemsWithMapStr}), validate());
    }
    {
        TVCFlagAllCreatureGenerators gens(false, false);
        map.setVictoryCondition(&gens);
        EXPECT_EQ(lines({kSVCFlagGeneratorsNoGeneratorsOnMapStr}), validate());
    }
    {
        TVCBuildHolyGrailStruct anyTown{TMapObjectRef()};
        map.setVictoryCondition(&anyTown);
        EXPECT_EQ(lines({kThereAreNoProblemsWithMapStr}), validate());
    }
    {
        TArtifact art = TArtifact(-1);
        for (int a = 0; a < kNumArtifacts && art < 0; ++a)
            if (a != eArtifactHolyGrail && (akArtifactTraits[a].m_class & ArtifactClassSpecial) == 0)
                art = TArtifact(a);
        TVCTransportArtifact transport(false, art, ref0);
        map.setVictoryCondition(&transport);
        EXPECT_EQ(lines({fmt(kSVCTransportArtifactNotPresentFmtStr, akArtifactTraits[art].m_name)}), validate());
        TVCAquireArtifact acquire(false, art);
        map.setVictoryCondition(&acquire);
        EXPECT_EQ(lines({fmt(kSVCAquireArtifactButArtifactNotPresentFmtStr, akArtifactTraits[art].m_name)}), validate());
        place(makeFootprintTemplate(ARTIFACT, art, {"T"}), 25, 5);
        EXPECT_EQ(lines({kThereAreNoProblemsWithMapStr}), validate());
    }
    {
        TCreatureType type = TCreatureType(3);
        TArmy army;
        army[0] = TCreatureStack(type, 40);
        army[3] = TCreatureStack(type, 5);
        object<TTown>(town0)->setGarrison(army);
        TVCAccumulateCreature accumulate(true, false, type, 45);
        map.setVictoryCondition(&accumulate);
        EXPECT_TRUE(hasNote(validate(), fmt(kSVCAccumCreaturePlayerAlreadyHasEnoughCreaturesFmtStr, 45u,
                                             GetArmyName(type, 45), akPlayerTraits[0].m_name, 45u,
                                             GetArmyName(type, 45))))
            << validate();
        TVCAccumulateCreature more(true, false, type, 46);
        map.setVictoryCondition(&more);
        EXPECT_FALSE(hasNote(validate(), kOnePlayerPresentButNormalVictoryNotDisabledStr));
        EXPECT_EQ(std::string::npos, validate().find(akPlayerTraits[0].m_name));
    }
    {
        TMapLayerObjectID hero = placeHero(15, 25, TPlayer(0));
        TVCDefeatHero defeat{TMapObjectRef(false, hero)};
        map.setVictoryCondition(&defeat);
        TTilePoint loc = map.getObjectLoc(false, hero);
        TTilePoint trig = map.getLayer(false).getObject(hero).getTriggerLoc();
        std::string label = TMapValidationFunc::_createHeroStr(*object<THero>(hero),
                                                               TTilePoint(loc.x() - trig.x(), loc.y() - trig.y()), false);
        EXPECT_TRUE(hasNote(validate(), fmt(kSVCDefeatHeroBelongsToHumanFmtStr, label.c_str(), akPlayerTraits[0].m_name)))
            << validate();
    }
}

} // namespace
