// The map file body reader refuses every body the map could not hold: one
// row per refused case, each a change to a valid body that must end in the
// one load failure, naming what is wrong, without stopping the program.

#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/TestObjectFactory.h"

#include "GameMap.h"
#include "GameMapFile.h"
#include "BlackBox.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "Town.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

typedef std::function<void(TMapBodySpec &)> TChange;

struct TRejectCase {
    const char *name;
    TChange change;
    const char *reason; // a part of the failure's reason
};

void PrintTo(const TRejectCase &c, std::ostream *os)
{
    *os << c.name;
}

// Entries of the sample body: 0 town with 1 its visiting hero, 2 the main
// town, 3 a hero of class 2, 4 a monster, 5 a sign.
const int kMonsterEntry = 4;

std::string cell(int terrain, int tile, int river, int riverTile, int road, int roadTile)
{
    return bytes({terrain, tile, river, riverTile, road, roadTile, 0});
}

void addMany(TMapBodySpec &spec, int n, const TGameObject &object)
{
    for (int i = 0; i < n; ++i)
        spec.addEntry(3 + i % 30, 34 - (i / 30 % 6) * 6, 0, object);
}

std::string townLocation()
{
    return sampleTownLocation();
}

void makePlayerPresent(TMapBodySpec &spec, int player)
{
    TTestObject<TRandomHero> hero(findTemplate(RANDOM_HERO), TPlayer(player));
    spec.players[player].present(0xFF);
    spec.players[player].hasRandom = 1;
    spec.addEntry(2 + player * 4, 2, 0, hero);
}

std::vector<TRejectCase> rejectCases()
{
    return {
        // Map-wide fields.
        {"side of 37 cells", [](TMapBodySpec &s) { s.side = 37; }, "side of 37"},
        {"difficulty 5", [](TMapBodySpec &s) { s.difficulty = 5; }, "difficulty 5"},
        {"difficulty -1", [](TMapBodySpec &s) { s.difficulty = 255; }, "difficulty -1"},
        {"name with a tab", [](TMapBodySpec &s) { s.name = "a\tb"; }, "name holds a tab"},
        {"name with a newline", [](TMapBodySpec &s) { s.name = "a\nb"; }, "name holds a tab or a newline"},
        {"description with a tab", [](TMapBodySpec &s) { s.desc = "a\tb"; }, "description holds a tab"},
        {"more entries counted than written", [](TMapBodySpec &s) { s.entryCount = 99; }, ""},

        // Player blocks.
        {"behaviour 4", [](TMapBodySpec &s) { s.players[0].behaviour = 4; }, "behaviour 4"},
        {"absent player with a mask", [](TMapBodySpec &s) { s.players[5].mask = 1; }, "do not fit its presence"},
        {"absent player with a random flag", [](TMapBodySpec &s) { s.players[5].hasRandom = 1; }, "do not fit"},
        {"present player with mask 0", [](TMapBodySpec &s) { s.players[0].mask = 0; }, "do not fit"},
        {"stored present without objects", [](TMapBodySpec &s) { s.players[4].present(1); }, "owns no hero or town"},
        {"objects of a player stored absent",
         [](TMapBodySpec &s) {
             s.players[0] = TMapBodyPlayer();
         },
         "stored absent"},
        {"absent player generates a hero",
         [](TMapBodySpec &s) {
             s.players[5].generateHero = 1;
             s.players[5].mainTown = townLocation();
         },
         "absent but generates"},
        {"main town not found", [](TMapBodySpec &s) { s.players[0].mainTown = location(1, 1, 0); }, "main town"},
        {"main town on level 1 of a one-level map",
         [](TMapBodySpec &s) { s.players[0].mainTown[2] = 1; }, "level byte 1 on a one-level map"},
        {"main town outside the map", [](TMapBodySpec &s) { s.players[0].mainTown = location(36, 3, 0); },
         "outside the map"},
        {"main town with a visiting hero",
         [](TMapBodySpec &s) {
             const TObjectType &t = findTemplate(TOWN, 0);
             s.players[0].mainTown = location(10 - static_cast<int>(t.getTriggerLoc().x()),
                                              10 - static_cast<int>(t.getTriggerLoc().y()), 0);
         },
         "main town"},
        {"main town of another player",
         [](TMapBodySpec &s) {
             makePlayerPresent(s, 1);
             s.players[1].generateHero = 1;
             s.players[1].mainTown = townLocation();
         },
         "Player 2's main town"},

        // Teams.
        {"one team", [](TMapBodySpec &s) { s.teams = bytes({1}) + zeros(8); }, "number of teams 1"},
        {"eight teams", [](TMapBodySpec &s) { s.teams = bytes({8}) + zeros(8); }, "number of teams 8"},
        {"a team beyond the number", [](TMapBodySpec &s) { s.teams = bytes({2, 2, 0, 0, 0, 0, 0, 0, 0}); },
         "team 2 is not below"},
        {"negative team", [](TMapBodySpec &s) { s.teams = bytes({2, 255, 0, 0, 0, 0, 0, 0, 0}); }, "team -1"},
        {"teams without players",
         [](TMapBodySpec &s) {
             s = TMapBodySpec();
             s.teams = bytes({2}) + zeros(8);
         },
         "2 teams for 0 players"},
        {"as many teams as players",
         [](TMapBodySpec &s) {
             makePlayerPresent(s, 1);
             s.teams = bytes({2, 0, 1, 0, 0, 0, 0, 0, 0});
         },
         "2 teams for 2 players"},
        {"absent player on a team",
         [](TMapBodySpec &s) {
             makePlayerPresent(s, 1);
             makePlayerPresent(s, 2);
             s.teams = bytes({2, 0, 1, 0, 0, 0, 0, 1, 0});
         },
         "absent Player 7 on team 1"},

        // Rumours.
        {"rumour with a blank name", [](TMapBodySpec &s) { s.rumours[0] = rumourRecord(" ", "text"); }, "rumour 0"},
        {"rumour with a tab in its name", [](TMapBodySpec &s) { s.rumours[0] = rumourRecord("a\tb", "t"); },
         "rumour 0"},
        {"rumour with a tab in its text", [](TMapBodySpec &s) { s.rumours[0] = rumourRecord("a", "t\tu"); },
         "rumour 0"},
        {"rumour with a newline in its name", [](TMapBodySpec &s) { s.rumours[0] = rumourRecord("a\nb", "t"); },
         "rumour 0"},

        // Cells.
        {"terrain type 10", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(10, 0, 0, 0, 0, 0)); }, "terrain type 10"},
        {"terrain type -1", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(255, 0, 0, 0, 0, 0)); }, "terrain type -1"},
        {"river type 5", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(2, 0, 5, 0, 0, 0)); }, "river type 5"},
        {"road type 4", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(2, 0, 0, 0, 4, 0)); }, "road type 4"},
        {"sand tile 24", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(1, 24, 0, 0, 0, 0)); }, "terrain tile 24"},
        {"water tile 33", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(8, 33, 0, 0, 0, 0)); }, "terrain tile 33"},
        {"grass tile 79", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(2, 79, 0, 0, 0, 0)); }, "terrain tile 79"},
        {"river tile 13", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(2, 0, 1, 13, 0, 0)); }, "river tile 13"},
        {"road tile 17", [](TMapBodySpec &s) { s.setCell(0, 3, 4, cell(2, 0, 0, 0, 1, 17)); }, "road tile 17"},
        {"cell of the second level",
         [](TMapBodySpec &s) {
             s.twoLevels = 1;
             s.setCell(1, 35, 35, cell(9, 48, 0, 0, 0, 0));
         },
         "terrain tile 48"},

        // Templates and entries.
        {"entry on level 1 of a one-level map", [](TMapBodySpec &s) { s.entries[kMonsterEntry].level = 1; },
         "object on level 1 of a one-level map"},
        {"entry on level 2", [](TMapBodySpec &s) {
             s.twoLevels = 1;
             s.entries[kMonsterEntry].level = 2;
         },
         "object on level 2"},
        {"template index -1", [](TMapBodySpec &s) { s.entries[kMonsterEntry].templateIndex = -1; }, "template -1"},
        {"template index past the table",
         [](TMapBodySpec &s) { s.entries[kMonsterEntry].templateIndex = static_cast<int>(s.templates.size()); },
         "of a table of"},
        {"template index of the entry after a town", [](TMapBodySpec &s) { s.entries[1].templateIndex = 99; },
         "template 99"},
        {"mine template with subtype 8",
         [](TMapBodySpec &s) {
             TObjectType t = findTemplate(MINE, 0);
             t.setExtra(8);
             s.templates.push_back(templateRecord(t));
         },
         "subtype 8"},
        {"template without an image name",
         [](TMapBodySpec &s) {
             std::string t = templateRecord(findTemplate(MONSTER));
             const int nameLen = static_cast<unsigned char>(t[0]) | static_cast<unsigned char>(t[1]) << 8;
             s.templates.push_back(int32(0) + t.substr(4 + static_cast<size_t>(nameLen)));
         },
         "image name"},
        {"damaged object record", [](TMapBodySpec &s) { s.entries[2].record[0] = 9; }, "owner"},

        // Heroes.
        {"hero prototype twice",
         [](TMapBodySpec &s) {
             TTestObject<TNonRandomHero> again(findTemplate(HERO, 0), TPlayer(0), 0u);
             s.addEntry(15, 15, 0, again);
         },
         "more than once"},
        {"hero prototype of a visiting hero twice",
         [](TMapBodySpec &s) {
             TTestObject<TPrison> prison(findTemplate(PRISON), THeroClass(0), 0u);
             s.addEntry(15, 15, 0, prison);
         },
         "more than once"},
        {"hero without an owner",
         [](TMapBodySpec &s) {
             TTestObject<TNonRandomHero> hero(findTemplate(HERO, 3), ePlayerNone, 0u);
             s.addEntry(15, 15, 0, hero);
         },
         "hero without an owner"},
        {"prison with an owner",
         [](TMapBodySpec &s) {
             TTestObject<TPrison> prison(findTemplate(PRISON), THeroClass(3), 0u);
             prison.setOwner(TPlayer(0));
             s.addEntry(15, 15, 0, prison);
         },
         "prison with an owner"},
        {"visiting hero in a town without owner",
         [](TMapBodySpec &s) {
             TTestObject<TTown> town(findTemplate(TOWN, 0), ePlayerNone);
             TTestObject<TRandomHero> hero(findTemplate(RANDOM_HERO), TPlayer(0));
             s.addEntry(30, 20, 0, town);
             s.addEntry(30, 20, 0, hero);
         },
         "town without an owner"},
        {"visiting hero of another player",
         [](TMapBodySpec &s) {
             s.players[1].present(0xFF);
             s.players[1].hasRandom = 1;
             TTestObject<TRandomHero> hero(findTemplate(RANDOM_HERO), TPlayer(1));
             s.entries.insert(s.entries.begin() + 3, TMapBodyEntry{25, 12, 0, s.addTemplate(hero.getObjectType()),
                                                                  writeRecord(hero)});
         },
         "visiting hero of Player 2 in a town of Player 1"},
        {"eight heroes of a player that generates one",
         [](TMapBodySpec &s) {
             TTestObject<TRandomHero> hero(findTemplate(RANDOM_HERO), TPlayer(0));
             addMany(s, 6, hero);
         },
         "more than 8 heroes for Player 1 (counting the hero it generates)"},

        // Limits of the map.
        {"49 towns",
         [](TMapBodySpec &s) {
             TTestObject<TTown> town(findTemplate(TOWN, 1), ePlayerNone);
             addMany(s, 47, town);
         },
         "more than 48 towns"},
        {"145 mines",
         [](TMapBodySpec &s) {
             TTestObject<TMine> mine(findTemplate(MINE, 2));
             addMany(s, 145, mine);
         },
         "more than 144 mines"},
        {"145 creature generators",
         [](TMapBodySpec &s) {
             TTestObject<TGenerator> generator(findTemplate(CREATURE_GENERATOR_1));
             addMany(s, 145, generator);
         },
         "more than 144 creature generators"},
        {"129 signs",
         [](TMapBodySpec &s) {
             TTestObject<TSign> sign(findTemplate(SIGN));
             addMany(s, 128, sign);
         },
         "more than 128 signs"},
        {"two holy grails",
         [](TMapBodySpec &s) {
             TTestObject<THolyGrail> grail(findTemplate(HOLY_GRAIL));
             addMany(s, 2, grail);
         },
         "second holy grail"},
        {"49 garrisons",
         [](TMapBodySpec &s) {
             TTestObject<TGarrison> garrison(findTemplate(GARRISON));
             addMany(s, 49, garrison);
         },
         "more than 48 objects of type 33"},
        {"201 events",
         [](TMapBodySpec &s) {
             TTestObject<TEvent> event(findTemplate(EVENT));
             addMany(s, 201, event);
         },
         "more than 200 objects of type 26"},

        // Conditions.
        {"victory kind 11", [](TMapBodySpec &s) { s.victory = bytes({11, 0, 0}); }, ""},
        {"loss kind 3", [](TMapBodySpec &s) { s.loss = bytes({3}); }, ""},
        {"artifact 127", [](TMapBodySpec &s) { s.victory = bytes({0, 1, 0, 127}); }, "victory condition record: invalid artifact"},
        {"transported artifact -1",
         [](TMapBodySpec &s) { s.victory = bytes({10, 1, 0, 255}) + townLocation(); }, "victory condition record: invalid artifact"},
        {"creature 118", [](TMapBodySpec &s) { s.victory = bytes({1, 0, 0, 118}) + int32(5); }, "invalid creature type"},
        {"resource 7", [](TMapBodySpec &s) { s.victory = bytes({2, 0, 0, 7}) + int32(5); }, "invalid resource type"},
        {"hall level 3", [](TMapBodySpec &s) { s.victory = bytes({3, 0, 0}) + townLocation() + bytes({3, 0}); },
         "invalid hall level"},
        {"castle level 3", [](TMapBodySpec &s) { s.victory = bytes({3, 0, 0}) + townLocation() + bytes({0, 3}); },
         "invalid castle level"},
        {"victory location on level 1 of a one-level map",
         [](TMapBodySpec &s) { s.victory = bytes({6, 0, 0}) + location(5, 5, 1); }, "invalid level"},
        {"victory location outside the map", [](TMapBodySpec &s) { s.victory = bytes({6, 0, 0}) + location(36, 5, 0); },
         "invalid location"},
        {"victory location without its object", [](TMapBodySpec &s) { s.victory = bytes({6, 0, 0}) + location(1, 1, 0); },
         ""},
        {"monster to defeat is a town", [](TMapBodySpec &s) { s.victory = bytes({7, 0, 0}) + townLocation(); }, ""},
        {"any town with a position", [](TMapBodySpec &s) { s.victory = bytes({4, 0, 0, 3, 255, 255}); },
         "victory condition record: invalid location"},
        {"negative time limit", [](TMapBodySpec &s) { s.loss = bytes({2, 0xFF, 0xFF}); }, "time limit -1"},
        {"loss location without its object", [](TMapBodySpec &s) { s.loss = bytes({0, 1, 1, 0}); }, ""},
        {"lost hero is a monster",
         [](TMapBodySpec &s) {
             const TObjectType &t = findTemplate(MONSTER);
             s.loss = bytes({1}) + location(5 - static_cast<int>(t.getTriggerLoc().x()),
                                            5 - static_cast<int>(t.getTriggerLoc().y()), 0);
         },
         ""},

        // Nothing is left unread after the timed events but the reserved
        // zero bytes: a lowered count would lose the events it leaves out.
        {"event count lowered",
         [](TMapBodySpec &s) {
             s.events.push_back(s.events[0]);
             s.eventCount = 1;
         },
         "a reserved byte after the timed events is 7, not 0"},
        {"event count 0", [](TMapBodySpec &s) { s.eventCount = 0; }, "reserved byte after the timed events"},
        {"event count -2", [](TMapBodySpec &s) { s.eventCount = -2; }, "after the timed events"},
        {"a reserved byte that is not 0", [](TMapBodySpec &s) { s.reserved[100] = 1; },
         "a reserved byte after the timed events is 1"},
        {"a byte after the reserved bytes", [](TMapBodySpec &s) { s.reserved += std::string(1, '\0'); },
         "more than the 124 reserved bytes"},

        // A cell's list holds at most 64 objects; more would make reading a
        // file cost more than its size.
        {"65 objects on one cell",
         [](TMapBodySpec &s) {
             TTestObject<TMonster> monster(findTemplate(MONSTER));
             for (int i = 0; i < 64; ++i)
                 s.addEntry(5, 5, 0, monster);
         },
         "more than 64 objects on cell (5, 5) of level 0"},

        // Stored counts never size anything: each fails at the end of the input.
        {"huge rumour count", [](TMapBodySpec &s) { s.rumourCount = 0x7FFFFFFF; }, ""},
        {"huge template count", [](TMapBodySpec &s) { s.templateCount = 0x7FFFFFFF; }, ""},
        {"huge object count", [](TMapBodySpec &s) { s.entryCount = 0x7FFFFFFF; }, ""},
        {"huge event count", [](TMapBodySpec &s) { s.eventCount = 0x7FFFFFFF; }, ""},
    };
}

class MapBodyRejectTest : public ::testing::TestWithParam<TRejectCase> {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

TEST_P(MapBodyRejectTest, RefusedWithALoadFailure)
{
    TMapBodySpec spec = sampleBody();
    ASSERT_NO_THROW(readMapBody(spec.bytes()));
    GetParam().change(spec);
    try {
        readMapBody(spec.bytes());
        FAIL() << "accepted";
    } catch (const TMapLoadFailure &e) {
        EXPECT_NE(e.getReason().find(GetParam().reason), std::string::npos) << e.what();
        EXPECT_GE(e.getOffset(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MapBodyRejectTest, ::testing::ValuesIn(rejectCases()),
                         [](const ::testing::TestParamInfo<TRejectCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(MapBodyRejectTest, BodyCutAnywhereIsRefused)
{
    const std::string body = sampleBody().bytes();
    for (size_t cut : {size_t(0), size_t(1), size_t(5), size_t(40), size_t(300), body.size() / 2, body.size() - 125}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(readMapBody(body.substr(0, cut)), TMapLoadFailure);
    }
    // The reserved zero bytes at the end may be missing, all or some.
    EXPECT_NO_THROW(readMapBody(body.substr(0, body.size() - 124)));
    EXPECT_NO_THROW(readMapBody(body.substr(0, body.size() - 60)));
}

TEST_F(MapBodyRejectTest, FailureNamesTheObjectEntry)
{
    TMapBodySpec spec = sampleBody();
    spec.entries[kMonsterEntry].templateIndex = 77;
    try {
        readMapBody(spec.bytes());
        FAIL() << "accepted";
    } catch (const TMapLoadFailure &e) {
        EXPECT_EQ(e.getObjectIndex(), kMonsterEntry);
        EXPECT_NE(std::string(e.what()).find("object entry 4"), std::string::npos) << e.what();
    }
}

} // namespace
