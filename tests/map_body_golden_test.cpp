// The map file body: the exact bytes of a new map, hand-built bodies of the
// older versions, and the body's edge cases (dropped objects, cut lists,
// template indices, cell records, player blocks).

#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/TestObjectFactory.h"

#include "GameMap.h"
#include "GameMapFile.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "RawStream.h"
#include "Town.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class MapBodyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

std::string templateTableBytes()
{
    TObjectTypeTable table("objtmplt.txt");
    std::string s = int32(static_cast<int>(table.size()));
    for (const TObjectType &t : table)
        s += templateRecord(t);
    return s;
}

// Everything before the cells of a body written by save (version 14 form),
// given its side and its players' blocks.
std::string newMapHead(int side, int twoLevels)
{
    std::string s = cat({bytes({0}), int32(side), bytes({twoLevels}), int32(0), int32(0), bytes({1})});
    for (int p = 0; p < 8; ++p)
        s += bytes({0, 0, 0, 0, 0, 0, 0, 255});
    s += bytes({255, 255, 0}) + allHeroesAvailable() + zeros(31) + int32(0);
    return s;
}

TEST_F(MapBodyTest, NewOneLevelMapOf36IsWrittenByteForByte)
{
    TGameMap map = newTestMap(0, false);
    std::string cells;
    for (int i = 0; i < 36 * 36; ++i)
        cells += waterCell();
    const std::string expected = newMapHead(36, 0) + cells + templateTableBytes() + int32(0) + int32(0) + zeros(124);
    const std::string body = saveMapBody(map);
    ASSERT_EQ(body.size(), expected.size());
    EXPECT_EQ(hex(body.substr(0, 120)), hex(expected.substr(0, 120)));
    EXPECT_TRUE(body == expected);

    // Read back: the same map, teams off with no count.
    TGameMap again = readMapBody(body);
    EXPECT_EQ(again.getWidth(), 36u);
    EXPECT_FALSE(again.isTwoLayer());
    EXPECT_EQ(again.getDifficulty(), 1);
    EXPECT_FALSE(again.getTeamInfo().getBHasTeams());
    EXPECT_EQ(again.getTeamInfo().getNumTeams(), 0u);
    EXPECT_TRUE(saveMapBody(again) == body);
}

TEST_F(MapBodyTest, SampleBodyOfEachVersionReadsAndSavesStably)
{
    for (int version : {8, 9, 12, 13, 14}) {
        SCOPED_TRACE("version " + std::to_string(version));
        TGameMap map = readMapBody(sampleBody(version).bytes(), version);
        EXPECT_EQ(map.getName(), "Twin Fords");
        EXPECT_EQ(map.getDesc(), "Hold the fords.\nBoth of them.");
        EXPECT_EQ(map.getDifficulty(), 2);
        ASSERT_EQ(map.getRumors().size(), 1u);
        EXPECT_EQ(map.getRumors()[0].getText(), "The ferryman\nknows a ford.");
        ASSERT_EQ(map.getTimedEvents().size(), 1u);
        EXPECT_EQ(map.getTimedEvents()[0].getName(), "Harvest");
        EXPECT_TRUE(map.isPlayerPresent(TPlayer(0)));
        EXPECT_EQ(map.getNumPlayableSlots(), 1u);
        const TPlayerInfo &player = map.getPlayers()[0];
        EXPECT_TRUE(player.getBHumanPlayable());
        EXPECT_EQ(player.getBehaviorType(), 1);
        EXPECT_EQ(player.getBGenerateHero(), version >= 9);

        // Five objects placed; the visiting hero is in its town, not on the level.
        const TGameMap::TLayer &layer = map.getLayer(false);
        EXPECT_EQ(layer.getNumObjects(), 5u);
        const TTown *pTown = dynamic_cast<const TTown *>(&layer.getObject(layer.getFirstObjectID()));
        ASSERT_NE(pTown, nullptr);
        ASSERT_NE(pTown->getPVisitingHero(), nullptr);
        EXPECT_TRUE(map.isHeroOnMap(pTown->getPVisitingHero()->getIndivID()));
        if (version >= 9) {
            EXPECT_EQ(player.getMainTownRef(), TMapObjectRef(false, layer.getNextObjectID(layer.getFirstObjectID())));
        }
        EXPECT_EQ(layer.getCell(5, 20).getTerrainType(), eTerrainSand);
        EXPECT_EQ(layer.getCell(5, 20).getTileNum(), 2u);

        const std::string body = saveMapBody(map);
        EXPECT_TRUE(saveMapBody(readMapBody(body)) == body);
    }
}

TEST_F(MapBodyTest, Version8HasNoGenerateHeroNoPlayableByteAndOneExtraByte)
{
    TMapBodySpec spec = sampleBody(8);
    std::string body = spec.bytes();
    // The version 8 form read as version 9 misreads the players.
    EXPECT_THROW(readMapBody(body, 9), TMapLoadFailure);
    EXPECT_NO_THROW(readMapBody(body, 8));
    // Version 12 has the playable byte, version 13 the hero fields.
    EXPECT_THROW(readMapBody(sampleBody(12).bytes(), 13), TMapLoadFailure);
    EXPECT_NO_THROW(readMapBody(sampleBody(12).bytes(), 12));
}

TEST_F(MapBodyTest, TownWithVisitingHeroOnLevel1IsTwoEntries)
{
    TMapBodySpec spec;
    spec.twoLevels = 1;
    spec.players[2].present(0x01);
    TTestObject<TTown> town(findTemplate(TOWN, 0), TPlayer(2));
    TTestObject<TNonRandomHero> hero(findTemplate(HERO, 0), TPlayer(2), 1u);
    spec.addEntry(20, 30, 1, town);
    spec.addEntry(20, 30, 1, hero);
    TGameMap map = readMapBody(spec.bytes());
    const TGameMap::TLayer &level1 = map.getLayer(true);
    ASSERT_EQ(level1.getNumObjects(), 1u);
    const TTown &placed = dynamic_cast<const TTown &>(level1.getObject(level1.getFirstObjectID()));
    ASSERT_NE(placed.getPVisitingHero(), nullptr);
    EXPECT_EQ(placed.getPVisitingHero()->getProtoNum(), 1u);
    EXPECT_TRUE(map.isHeroOnMap(placed.getPVisitingHero()->getIndivID()));

    // Written back as two entries at the town's anchor and level.
    const std::string body = saveMapBody(map);
    const std::string townRecord = writeRecord(placed);
    const std::string::size_type at = body.find(townRecord);
    ASSERT_NE(at, std::string::npos);
    const std::string heroHead = body.substr(at + townRecord.size(), 3);
    EXPECT_EQ(hex(heroHead), hex(bytes({20, 30, 1})));
    EXPECT_EQ(hex(body.substr(at - 12, 3)), hex(bytes({20, 30, 1})));
}

TEST_F(MapBodyTest, ObjectWhollyBelowTheMapIsDroppedAndTheNextIsRead)
{
    TMapBodySpec spec;
    const TObjectType &monsterType = findTemplate(MONSTER);
    ASSERT_GE(monsterType.getHeight(), 1u);
    TTestObject<TMonster> monster(monsterType);
    spec.addEntry(10, 36 + static_cast<int>(monsterType.getHeight()), 0, monster);
    spec.addEntry(12, 12, 0, monster);
    TGameMap map = readMapBody(spec.bytes());
    const TGameMap::TLayer &layer = map.getLayer(false);
    ASSERT_EQ(layer.getNumObjects(), 1u);
    EXPECT_EQ(layer.getObjectLoc(layer.getFirstObjectID()), TTilePoint(12, 12));
}

TEST_F(MapBodyTest, LongListsAndTextsAreCut)
{
    TMapBodySpec spec;
    spec.desc = std::string(400, 'd');
    spec.name = std::string(40, 'n');
    for (int i = 0; i < 35; ++i)
        spec.rumours.push_back(rumourRecord("R" + std::to_string(i), std::string(i == 0 ? 301 : 5, 't')));
    TTimedEvent event;
    event.setMessage("Rain.");
    std::stringbuf buf(std::ios::out);
    TRawOStream os(&buf);
    event.write(&os);
    for (int i = 0; i < 60; ++i)
        spec.events.push_back(buf.str());
    TGameMap map = readMapBody(spec.bytes());
    EXPECT_EQ(map.getDesc().size(), 300u);
    EXPECT_EQ(map.getName().size(), 30u);
    ASSERT_EQ(map.getRumors().size(), 30u);
    EXPECT_EQ(map.getRumors()[0].getText().size(), 300u);
    EXPECT_EQ(map.getRumors()[29].getName(), "R29");
    EXPECT_EQ(map.getTimedEvents().size(), 50u);
}

// A player may own more than 8 heroes in a map file: the body is read as
// stored and written back byte for byte. Only creating and placing keep to
// the limit of 8.
TEST_F(MapBodyTest, NineHeroesOfOnePlayerAreReadAndWrittenBackByteForByte)
{
    TMapBodySpec spec;
    spec.playable = 1;
    TObjectTypeTable table("objtmplt.txt");
    for (const TObjectType &t : table)
        spec.templates.push_back(templateRecord(t));
    spec.players[0].present(0xFF);
    spec.players[0].hasRandom = 1;
    spec.players[0].heroFields = bytes({1, 255});
    const TObjectType &heroType = findTemplate(RANDOM_HERO);
    TTestObject<TRandomHero> hero(heroType, TPlayer(0));
    for (int i = 0; i < 9; ++i)
        spec.addEntry(3 + 3 * i, 10, 0, hero);
    const std::string body = spec.bytes();

    TGameMap map = readMapBody(body);
    EXPECT_EQ(map.getLayer(false).getNumObjects(), 9u);
    EXPECT_EQ(map.getAvailableHeroOwnersMask() & 1u, 0u);
    const std::string saved = saveMapBody(map);
    ASSERT_EQ(saved.size(), body.size());
    EXPECT_TRUE(saved == body);

    EXPECT_FALSE(map.canCreate(heroType, TPlayer(0)));
    TTileExtent extent;
    EXPECT_THROW(map.placeObject(false, hero, 30, 20, &extent), TPlaceObjFailureTooManyHeroesForPlayer);
    EXPECT_TRUE(saveMapBody(map) == body);
}

TEST_F(MapBodyTest, PlayerHeroFieldsNameTheFirstNonRandomHero)
{
    TMapBodySpec spec;
    spec.players[1].present(0xFF);
    spec.players[1].hasRandom = 1;
    TTestObject<TRandomHero> random(findTemplate(RANDOM_HERO), TPlayer(1));
    spec.addEntry(8, 8, 0, random);
    spec.players[3].present(0x01);
    TTestObject<TNonRandomHero> plain(findTemplate(HERO, 0), TPlayer(3), 2u);
    spec.addEntry(12, 8, 0, plain);
    const std::string body = saveMapBody(readMapBody(spec.bytes()));

    // Player blocks start after the playable byte, side, level flag, two
    // empty strings and the difficulty.
    std::string::size_type at = 1 + 4 + 1 + 4 + 4 + 1;
    auto block = [&](int player) {
        std::string::size_type pos = at;
        for (int p = 0; p < player; ++p) {
            pos += 6;
            const unsigned char id = static_cast<unsigned char>(body[pos + 1]);
            pos += 2;
            if (id < 128)
                pos += 1 + 4 + static_cast<unsigned char>(body[pos + 1]);
        }
        return pos;
    };
    std::string::size_type b1 = block(1);
    EXPECT_EQ(hex(body.substr(b1, 8)), hex(bytes({1, 1, 0, 255, 1, 0, 1, 255})));
    std::string::size_type b3 = block(3);
    const int heroID = static_cast<int>(THero::s_akClassTraits[0].m_firstHero) + 2;
    const int mask = 1 << static_cast<int>(THero::s_akClassTraits[0].m_townType);
    EXPECT_EQ(hex(body.substr(b3, 13)), hex(cat({bytes({1, 1, 0, mask, 0, 0, 0, heroID, 255}), int32(0)})));
}

TEST_F(MapBodyTest, EqualTemplatesShareOneIndexAndTableRowsKeepTheirs)
{
    TObjectTypeTable table("objtmplt.txt");
    ASSERT_GT(table.size(), 0u);
    // A row of the table used by two objects.
    int row = -1;
    for (unsigned int i = 0; i < table.size() && row < 0; ++i) {
        const int type = table[i].getType();
        if (type != HERO && type != RANDOM_HERO && type != PRISON && type != TOWN && type != RANDOM_TOWN)
            row = static_cast<int>(i);
    }
    ASSERT_GE(row, 0);
    TGameMap maker = newTestMap(0, false);
    TTestObjectPtr a(maker.createObject(table[static_cast<unsigned int>(row)], ePlayerNone, testAllocator));
    TTestObjectPtr b(maker.createObject(table[static_cast<unsigned int>(row)], ePlayerNone, testAllocator));
    TMapBodySpec spec;
    spec.addEntry(10, 10, 0, *a);
    spec.addEntry(14, 10, 0, *b);
    const std::string body = saveMapBody(readMapBody(spec.bytes()));
    const std::string objects = int32(2) + bytes({10, 10, 0}) + int32(row) + zeros(5) + writeRecord(*a) +
                                bytes({14, 10, 0}) + int32(row) + zeros(5) + writeRecord(*b);
    EXPECT_NE(body.find(templateTableBytes() + objects), std::string::npos);
}

TEST_F(MapBodyTest, CellRecordsBeachBorderAndTileBits)
{
    TMapBodySpec spec;
    spec.setCell(0, 10, 10, bytes({1, 3, 0, 0, 0, 0, 0}));     // sand; water diagonally only below
    for (int x = 9; x <= 11; ++x)
        for (int y = 9; y <= 11; ++y)
            if ((x != 10 || y != 10) && !(x == 11 && y == 11))
                spec.setCell(0, x, y, bytes({2, 0, 0, 0, 0, 0, 0}));
    spec.setCell(0, 0, 0, bytes({1, 0, 0, 0, 0, 0, 0}));       // sand in the corner,
    spec.setCell(0, 1, 0, bytes({1, 0, 0, 0, 0, 0, 0}));       // neighbours not water
    spec.setCell(0, 0, 1, bytes({1, 0, 0, 0, 0, 0, 0}));
    spec.setCell(0, 1, 1, bytes({1, 0, 0, 0, 0, 0, 0}));
    spec.setCell(0, 20, 20, bytes({2, 200, 1, 12, 3, 16, 0x7F})); // tile byte 200 keeps 72; bit 6 ignored
    TGameMap map = readMapBody(spec.bytes());
    const TGameMap::TLayer::TCell &c = map.getLayer(false).getCell(20, 20);
    EXPECT_EQ(c.getTileNum(), 72u);
    EXPECT_EQ(c.getRiverType(), eRiverClear);
    EXPECT_EQ(c.getRiverTileNum(), 12u);
    EXPECT_EQ(c.getRoadTileNum(), 16u);
    EXPECT_TRUE(c.getBHFlipped() && c.getBVFlipped() && c.getBRiverHFlipped() && c.getBRiverVFlipped() &&
                c.getBRoadHFlipped() && c.getBRoadVFlipped());

    const std::string body = saveMapBody(map);
    const std::string::size_type cells = newMapHead(36, 0).size();
    auto flags = [&](int x, int y) { return static_cast<unsigned char>(body[cells + (y * 36 + x) * 7 + 6]); };
    EXPECT_EQ(flags(10, 10), 0x40);  // sand with water at (11, 11)
    EXPECT_EQ(flags(11, 11), 0x00);  // water itself
    EXPECT_EQ(flags(0, 0), 0x00);    // border sand, no water inside the map around it
    EXPECT_EQ(flags(1, 1), 0x40);    // water at (2, 2)
    EXPECT_EQ(flags(20, 20), 0x3F | 0x40);
}

} // namespace
