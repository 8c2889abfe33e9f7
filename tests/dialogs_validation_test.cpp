// Map validation: the notes and their order on small maps, the reachability
// of objects, monoliths, gates and whirlpools, seer's huts, one row per
// branch of the victory and loss conditions, and a table of small maps with
// the exact notes of each.

#include "MapValidation.h"

#include "BlackBox.h"
#include "GenInterfaceTexts.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "SeersHut.h"
#include "TextResource.h"
#include "Town.h"
#include "VictoryCondition.h"
#include "support/GameData.h"
#include "support/MapBuilder.h"
#include "support/MapPainting.h"
#include "support/SmallTestMap.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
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

// The map of the README's picture, which the map file tool writes with
// --painted, stands for a finished map: validation finds no problem with it
// (nor with the same map from other seeds). Validation needs no display.
TEST_F(ValidationTest, PaintedMapOfTheToolHasNoProblems)
{
    for (unsigned int seed : {7u, 3u, 11u}) {
        TRecordingMapClient client;
        TTestMapObjectFactory factory;
        const TGameMap painted = buildToolMap(&client, &factory, true, seed);
        EXPECT_GE(countMapObjects(painted), 100u) << "seed " << seed;
        TMapValidationFunc f(painted);
        EXPECT_EQ(lines({kThereAreNoProblemsWithMapStr}), f()) << "seed " << seed;
    }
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

// ------------------------------------------------------------ note table

// Each row a small map and the exact notes the map validation gives for it:
// the owners that are not on the map, the grail without an obelisk, the
// upgrade-town and grail-structure notes, a player or team that already
// owns all mines or generators, heroes that already hold the artifact to be
// acquired, a hero to be defeated who visits a town, creatures counted by
// team, where an artifact counts as present, and the cut of a long note.
// While it lives, one general interface text is the game's text followed
// by 600 more characters.
class TLengthenedText {
public:
    explicit TLengthenedText(int generalIndex) : _m_lines(linesOf(gamegen::editorTextMember()))
    {
        std::vector<std::string> lines = _m_lines;
        lines.at(2 + static_cast<size_t>(generalIndex)) += std::string(600, 'x');
        load(lines);
    }
    ~TLengthenedText() { load(_m_lines); }
    TLengthenedText(const TLengthenedText &) = delete;
    TLengthenedText &operator=(const TLengthenedText &) = delete;

private:
    static std::vector<std::string> linesOf(const std::string &text)
    {
        std::vector<std::string> lines;
        std::string line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }
    // As the archive holds the member: lines ended by CR LF.
    static void load(const std::vector<std::string> &lines)
    {
        std::string bytes;
        for (const std::string &l : lines)
            bytes += l + "\r\n";
        TTextResource member("editor.txt", static_cast<int32_t>(bytes.size()), bytes.data());
        SText::loadFrom(member);
    }
    std::vector<std::string> _m_lines;
};

class ValidationNoteTable : public ValidationTest {
protected:
    // A fresh one-level grass map, named and described.
    void freshMap()
    {
        TGameMap fresh(&client, &factory, 0, false);
        map = fresh;
        paintLevel(false, eTerrainGrass);
        map.setName("Marches");
        map.setDesc("Small.");
    }
    // Towns for players 0 .. n - 1 along the top; their ids.
    std::vector<TMapLayerObjectID> townsFor(int n)
    {
        std::vector<TMapLayerObjectID> ids;
        for (int p = 0; p < n; ++p)
            ids.push_back(placeTown(6 + 8 * p, 5, TPlayer(p)));
        return ids;
    }
    // Every present player computer playable, and human playable when listed.
    void humans(std::initializer_list<int> human)
    {
        TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
        for (int p = 0; p < kNumPlayers; ++p)
            if (map.isPlayerPresent(TPlayer(p))) {
                players[p].setBHumanPlayable(std::find(human.begin(), human.end(), p) != human.end());
                players[p].setBComputerPlayable(true);
            }
        map.setPlayers(players);
    }
    // Teams on: player p of the present players in team teamOf[p].
    void teams(unsigned numTeams, std::initializer_list<unsigned> teamOf)
    {
        TTeamInfo info;
        info.setBHasTeams(true);
        info.setNumTeams(numTeams);
        int p = 0;
        for (unsigned t : teamOf)
            info.setPlayerTeam(TPlayer(p++), t);
        map.setTeamInfo(info);
    }

    // The labels as the notes give them: a name at the entrance cell (the
    // location less the trigger cell) of the surface.
    TTilePoint entrance(TMapLayerObjectID id)
    {
        const TTilePoint loc = map.getObjectLoc(false, id);
        const TTilePoint trigger = map.getLayer(false).getObject(id).getTriggerLoc();
        return TTilePoint(loc.x() - trigger.x(), loc.y() - trigger.y());
    }
    std::string label(const char *name, const TTilePoint &at)
    {
        return fmt(kObjectAtLocationFmtStr, name, at.x(), at.y(), 0u);
    }
    std::string townLabel(TMapLayerObjectID id)
    {
        return label(object<TTown>(id)->getTownTypeTraits().m_name, entrance(id));
    }
    std::string heroName(const THero &hero)
    {
        return fmt(kSpecificHeroAndClassFmtStr, hero.getName().c_str(), hero.getClassTraits().m_name);
    }
    std::string buildingName(TMapLayerObjectID town, int building)
    {
        return object<TTown>(town)->getTownTypeTraits().getBuildingTraits(building).getName();
    }
    const char *player(int p) { return akPlayerTraits[p].m_name; }

    // A visiting hero of the town's owner, of the first class.
    THero *visitor(TMapLayerObjectID town)
    {
        TTown *pTown = object<TTown>(town);
        TTestObjectPtr hero(map.createObject(THero::s_akClassTraits[0].m_objType, pTown->getOwner(), &testAllocator));
        pTown->setVisitingHero(dynamic_cast<const THero *>(hero.get()));
        map.onHeroAdded(*pTown->getPVisitingHero());
        return pTown->getPVisitingHero();
    }
    static void carry(THero *pHero, TArtifact artifact)
    {
        THeroPrototype::TArtifactContainer artifacts;
        artifacts.setBackpack({artifact});
        pHero->setBCustomArtifacts(true);
        pHero->setArtifacts(artifacts);
    }
    void setBuilding(TMapLayerObjectID town, int building, bool built, bool disabled, bool custom = true)
    {
        TTown *pTown = object<TTown>(town);
        TTown::TBuildingStates states = pTown->getBuildingStates();
        states[building].setBBuilt(built);
        states[building].setBDisabled(disabled);
        pTown->setBCustomBuildings(custom);
        pTown->setBuildingStates(states);
    }
    TMapLayerObjectID mine(unsigned x, unsigned y, int owner, int kind = 0)
    {
        return place(makeFootprintTemplate(MINE, kind, {"BT"}), x, y, TPlayer(owner));
    }
    TMapLayerObjectID generator(unsigned x, unsigned y, int owner)
    {
        int kind = 0;
        while (!TGenerator::s_akGenerator1TypeTraits[kind].m_bOwnable)
            ++kind;
        return place(makeFootprintTemplate(CREATURE_GENERATOR_1, kind, {"BT"}), x, y, TPlayer(owner));
    }
    static TArtifact plainArtifact()
    {
        for (int a = 3; a < kNumArtifacts; ++a)
            if ((akArtifactTraits[a].m_class & ArtifactClassSpecial) == 0)
                return TArtifact(a);
        return eArtifactNone;
    }
};

TEST_F(ValidationNoteTable, EachMapGivesExactlyItsNotes)
{
    const TArtifact art = plainArtifact();
    ASSERT_NE(eArtifactNone, art);
    const char *artName = akArtifactTraits[art].m_name;
    const TCreatureType creature = TCreatureType(5);
    const std::string noProblems = kThereAreNoProblemsWithMapStr;
    // Two towns, the artifact to be transported to the first laid by put(),
    // and the notes given.
    auto transport = [&](const std::function<void()> &put, const std::vector<std::string> &notes) {
        std::vector<TMapLayerObjectID> towns = townsFor(2);
        put();
        TVCTransportArtifact cond(false, art, TMapObjectRef(false, towns[0]));
        map.setVictoryCondition(&cond);
        return notes;
    };
    const std::string notPresent = fmt(kSVCTransportArtifactNotPresentFmtStr, artName);

    struct TRow {
        const char *what;
        std::function<std::vector<std::string>()> build; // builds the map, gives its notes
        int lengthened;                                  // a general text made long for the row, or -1
    };
    const TRow rows[] = {
        {"owners that are not on the map, in player order",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             mine(5, 30, 5);
             generator(9, 30, 3);
             mine(13, 30, 0);
             place(makeFootprintTemplate(GARRISON, 0, {"BT"}), 17, 30, TPlayer(1));
             return {fmt(kPlayerOwnsObjectsButNotPresentFmtStr, player(3)),
                     fmt(kPlayerOwnsObjectsButNotPresentFmtStr, player(5))};
         }, -1},
        {"the grail without an obelisk",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             place(makeFootprintTemplate(HOLY_GRAIL, 0, {"T"}), 18, 18);
             return {kGrailPlacedButNoObelisksStr};
         }, -1},
        {"the grail with an obelisk",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             place(makeFootprintTemplate(HOLY_GRAIL, 0, {"T"}), 18, 18);
             place(makeFootprintTemplate(OBELISK, 0, {"BT"}), 5, 30);
             return {noProblems};
         }, -1},
        {"upgrade town: hall and castle already built",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             setBuilding(towns[1], 2, true, false);
             setBuilding(towns[1], 3 + 1, true, false);
             TVCUpgradeTown cond(false, TMapObjectRef(false, towns[1]), 2, 1);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCUpgradeTownBuildingsAlreadyBuiltFmtStr, buildingName(towns[1], 2).c_str(),
                         buildingName(towns[1], 4).c_str(), townLabel(towns[1]).c_str())};
         }, -1},
        {"upgrade town: the castle disabled through the building it requires",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             const int required =
                 object<TTown>(towns[0])->getTownTypeTraits().getBuildingTraits(3 + 2).getRequiredBuilding();
             EXPECT_GE(required, 0);
             setBuilding(towns[0], required, false, true);
             TVCUpgradeTown cond(false, TMapObjectRef(false, towns[0]), 0, 2);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCUpgradeTownBuildingsDisabledFmtStr, buildingName(towns[0], 0).c_str(),
                         buildingName(towns[0], 5).c_str(), townLabel(towns[0]).c_str())};
         }, -1},
        {"upgrade town: a disabled state without custom buildings disables nothing",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             setBuilding(towns[0], 5, false, true, false);
             TVCUpgradeTown cond(false, TMapObjectRef(false, towns[0]), 0, 2);
             map.setVictoryCondition(&cond);
             return {noProblems};
         }, -1},
        {"grail structure of a town already built",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             setBuilding(towns[1], 17, true, false);
             TVCBuildHolyGrailStruct cond{TMapObjectRef(false, towns[1])};
             map.setVictoryCondition(&cond);
             return {fmt(kSVCBuildGrailStructAlreadyBuiltFmtStr, townLabel(towns[1]).c_str())};
         }, -1},
        {"grail structure of a town disabled (its own state, custom buildings or not)",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             setBuilding(towns[0], 17, false, true, false);
             TVCBuildHolyGrailStruct cond{TMapObjectRef(false, towns[0])};
             map.setVictoryCondition(&cond);
             return {fmt(kSVCBuildGrailStructDisabledFmtStr, townLabel(towns[0]).c_str())};
         }, -1},
        {"grail structure anywhere: built in one town, disabled in the other",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             setBuilding(towns[0], 17, true, false);
             setBuilding(towns[1], 17, false, true);
             TVCBuildHolyGrailStruct cond{TMapObjectRef()};
             map.setVictoryCondition(&cond);
             return {kSVCBuildGrailStructNowhereToBuildStr};
         }, -1},
        {"grail structure anywhere on a map without towns",
         [&]() -> std::vector<std::string> {
             placeHero(10, 20, TPlayer(0));
             TVCBuildHolyGrailStruct cond{TMapObjectRef()};
             map.setVictoryCondition(&cond);
             return {kThereAreNoTownsOnMapStr, kOnePlayerPresentButNormalVictoryNotDisabledStr,
                     kSVCBuildGrailStructNowhereToBuildStr};
         }, -1},
        {"all mines owned by the human player",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             humans({0});
             mine(5, 30, 0);
             mine(9, 30, 0);
             TVCFlagAllMines cond(false, false);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCFlagMinesPlayerAlreadyOwnsAllMinesFmtStr, player(0))};
         }, -1},
        {"all mines owned, an abandoned mine among them unowned",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             humans({0});
             mine(5, 30, 0);
             mine(9, 30, -1, kNumGameResourceTypes);
             TVCFlagAllMines cond(false, false);
             map.setVictoryCondition(&cond);
             return {noProblems};
         }, -1},
        {"all mines owned by a computer player",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             humans({0});
             mine(5, 30, 1);
             TVCFlagAllMines cond(false, false);
             map.setVictoryCondition(&cond);
             return {noProblems};
         }, -1},
        {"all mines owned by a computer player, the condition for computers too",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             humans({0});
             mine(5, 30, 1);
             TVCFlagAllMines cond(false, true);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCFlagMinesPlayerAlreadyOwnsAllMinesFmtStr, player(1))};
         }, -1},
        {"mines of two players: the first owner is the only one looked at",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             mine(5, 30, 1);
             mine(9, 30, 0);
             TVCFlagAllMines cond(false, true);
             map.setVictoryCondition(&cond);
             return {noProblems};
         }, -1},
        {"all generators owned by the second team",
         [&]() -> std::vector<std::string> {
             townsFor(3);
             humans({0, 2});
             teams(2, {0, 1, 1});
             generator(5, 30, 1);
             generator(9, 30, 2);
             TVCFlagAllCreatureGenerators cond(false, false);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCFlagGeneratorsPlayerOwnsAllGeneratorsFmtStr, fmt(kTeamFmtStr, 2u).c_str())};
         }, -1},
        {"all generators owned by a player",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             generator(5, 30, 0);
             TVCFlagAllCreatureGenerators cond(false, false);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCFlagGeneratorsPlayerOwnsAllGeneratorsFmtStr, player(0))};
         }, -1},
        {"heroes already holding the artifact to acquire: the human's",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             humans({0});
             carry(visitor(towns[1]), art);
             const TMapLayerObjectID hero = placeHero(10, 20, TPlayer(0));
             carry(object<THero>(hero), art);
             TVCAquireArtifact cond(false, art);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCAquireArtifactButHeroHasArtifactFmtStr, artName,
                         label(heroName(*object<THero>(hero)).c_str(), entrance(hero)).c_str())};
         }, -1},
        {"heroes already holding the artifact to acquire, computers' too: a visitor at its town",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             humans({0});
             THero *pVisitor = visitor(towns[1]);
             carry(pVisitor, art);
             const TMapLayerObjectID hero = placeHero(10, 20, TPlayer(0));
             carry(object<THero>(hero), art);
             TVCAquireArtifact cond(true, art);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCAquireArtifactButHeroHasArtifactFmtStr, artName,
                         label(heroName(*object<TTown>(towns[1])->getPVisitingHero()).c_str(), entrance(towns[1]))
                             .c_str()),
                     fmt(kSVCAquireArtifactButHeroHasArtifactFmtStr, artName,
                         label(heroName(*object<THero>(hero)).c_str(), entrance(hero)).c_str())};
         }, -1},
        {"a hero to defeat who visits a town of a human player",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             humans({0, 1});
             visitor(towns[1]);
             TVCDefeatHero cond{TMapObjectRef(false, towns[1])};
             map.setVictoryCondition(&cond);
             return {fmt(kSVCDefeatHeroBelongsToHumanFmtStr,
                         label(heroName(*object<TTown>(towns[1])->getPVisitingHero()).c_str(), entrance(towns[1]))
                             .c_str(),
                         player(1))};
         }, -1},
        {"a hero to defeat who visits a town of a computer player",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(2);
             humans({0});
             visitor(towns[1]);
             TVCDefeatHero cond{TMapObjectRef(false, towns[1])};
             map.setVictoryCondition(&cond);
             return {noProblems};
         }, -1},
        {"creatures counted per team: garrison, visitor, hero and garrison object",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(3);
             humans({0, 2});
             teams(2, {0, 1, 1});
             TArmy army;
             army[1] = TCreatureStack(creature, 49);
             object<TTown>(towns[0])->setGarrison(army);
             army[1] = TCreatureStack(creature, 20);
             object<TTown>(towns[1])->setGarrison(army);
             THero *pVisitor = visitor(towns[1]);
             army[1] = TCreatureStack(creature, 10);
             pVisitor->setBCustomArmy(true);
             pVisitor->setArmy(army);
             const TMapLayerObjectID hero = placeHero(10, 20, TPlayer(2));
             army[1] = TCreatureStack(creature, 7);
             army[4] = TCreatureStack(creature, 8);
             object<THero>(hero)->setBCustomArmy(true);
             object<THero>(hero)->setArmy(army);
             const TMapLayerObjectID garrison = place(makeFootprintTemplate(GARRISON, 0, {"BT"}), 17, 30, TPlayer(2));
             TArmy guards;
             guards[0] = TCreatureStack(creature, 5);
             object<TGarrison>(garrison)->setArmy(guards);
             TVCAccumulateCreature cond(false, false, creature, 50);
             map.setVictoryCondition(&cond);
             return {fmt(kSVCAccumCreaturePlayerAlreadyHasEnoughCreaturesFmtStr, 50u, GetArmyName(creature, 50),
                         fmt(kTeamFmtStr, 2u).c_str(), 50u, GetArmyName(creature, 50))};
         }, -1},
        {"creatures of a team without a human player do not count",
         [&]() -> std::vector<std::string> {
             std::vector<TMapLayerObjectID> towns = townsFor(3);
             humans({0});
             teams(2, {0, 1, 1});
             TArmy army;
             army[1] = TCreatureStack(creature, 50);
             object<TTown>(towns[1])->setGarrison(army);
             TVCAccumulateCreature cond(false, false, creature, 50);
             map.setVictoryCondition(&cond);
             return {noProblems};
         }, -1},
        {"the artifact nowhere", [&] { return transport([] {}, {notPresent}); }, -1},
        {"the artifact only as a random artifact's subtype",
         [&] {
             return transport([&] { place(makeFootprintTemplate(RANDOM_ARTIFACT, art, {"T"}), 18, 18); },
                              {notPresent});
         }, -1},
        {"the artifact lying on the map",
         [&] {
             return transport([&] { place(makeFootprintTemplate(ARTIFACT, art, {"T"}), 18, 18); }, {noProblems});
         }, -1},
        {"the artifact guarded by a monster",
         [&] {
             return transport([&] {
                 object<TMonster>(place(makeFootprintTemplate(MONSTER, 0, {"T"}), 18, 18))->setArtifact(art);
             }, {noProblems});
         }, -1},
        {"the artifact in a black box",
         [&] {
             return transport([&] {
                 object<TBlackBox>(place(makeFootprintTemplate(BLACK_BOX, 0, {"T"}), 18, 18))
                     ->getPContents()
                     ->setArtifacts({art});
             }, {noProblems});
         }, -1},
        {"the artifact in an event",
         [&] {
             return transport([&] {
                 object<TBlackBox>(place(makeFootprintTemplate(EVENT, 0, {"T"}), 18, 18))
                     ->getPContents()
                     ->setArtifacts({art});
             }, {noProblems});
         }, -1},
        {"the artifact carried by a hero",
         [&] {
             return transport([&] { carry(object<THero>(placeHero(10, 20, TPlayer(0))), art); }, {noProblems});
         }, -1},
        {"the artifact carried by a prisoner",
         [&] {
             return transport(
                 [&] { carry(object<THero>(place(makeFootprintTemplate(PRISON, 0, {"BT"}), 18, 18)), art); },
                 {noProblems});
         }, -1},
        {"the artifact carried by a town's visitor",
         [&] {
             return transport([&] { carry(visitor(placeTown(14, 20, TPlayer(0))), art); }, {noProblems});
         }, -1},
        {"the artifact a seer's hut gives (for another that lies on the map)",
         [&] {
             return transport(
                 [&] {
                     TArtifact asked = eArtifactNone;
                     for (int a = art + 1; a < kNumArtifacts && asked == eArtifactNone; ++a)
                         if (TSeersHut::isValidQuestArtifact(a))
                             asked = TArtifact(a);
                     ASSERT_NE(eArtifactNone, asked);
                     place(makeFootprintTemplate(ARTIFACT, asked, {"T"}), 25, 25);
                     TSeersHut *pHut = object<TSeersHut>(place(makeFootprintTemplate(SEER, 0, {"BT"}), 18, 18));
                     pHut->setQuestArtifact(asked);
                     TSeersHut::TArtifactReward reward(art);
                     pHut->setQuestReward(&reward);
                 },
                 {noProblems});
         }, -1},
        {"the grail to acquire: an obelisk stands for it",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             place(makeFootprintTemplate(OBELISK, 0, {"BT"}), 5, 30);
             TVCAquireArtifact cond(false, TArtifact(eArtifactHolyGrail));
             map.setVictoryCondition(&cond);
             return {noProblems};
         }, -1},
        {"the grail to acquire, neither placed nor an obelisk",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             TVCAquireArtifact cond(false, TArtifact(eArtifactHolyGrail));
             map.setVictoryCondition(&cond);
             return {fmt(kSVCAquireArtifactButArtifactNotPresentFmtStr, akArtifactTraits[eArtifactHolyGrail].m_name)};
         }, -1},
        {"a long note is cut at 511 characters",
         [&]() -> std::vector<std::string> {
             townsFor(2);
             map.setName(" ");
             return {std::string(kMapHasNoNameStr).substr(0, 511)};
         },
         _eGeneral_kMapHasNoNameStr},
        {"a long formatted note is cut at 511 characters",
         [&] {
             char whole[2048];
             SText::format(whole, sizeof whole, kSVCTransportArtifactNotPresentFmtStr, artName);
             EXPECT_GT(std::strlen(whole), 511u);
             return transport([] {}, {std::string(whole).substr(0, 511)});
         },
         _eGeneral_kSVCTransportArtifactNotPresentFmtStr},
    };
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.what);
        std::unique_ptr<TLengthenedText> longText;
        if (r.lengthened >= 0)
            longText.reset(new TLengthenedText(r.lengthened));
        freshMap();
        std::vector<std::string> expected = r.build();
        if (testing::Test::HasFatalFailure())
            return;
        std::string text;
        for (const std::string &n : expected)
            text += n + "\n";
        EXPECT_EQ(text, validate());
    }
}

} // namespace
