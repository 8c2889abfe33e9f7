// Save, load and save again gives the same bytes for a rich two-level map;
// conditions, teams, players and main towns come back at the same places;
// the clipboard record carries every kind of object.

#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"

#include "GameMap.h"
#include "GameMapFile.h"
#include "Hero.h"
#include "Town.h"
#include "VictoryCondition.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <typeinfo>

namespace {

class MapBodyRoundTripTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

// The first object on the map for which pred holds.
template <class Pred>
TMapObjectRef findRef(const TGameMap &map, Pred pred)
{
    for (unsigned int level = 0; level < (map.isTwoLayer() ? 2u : 1u); ++level) {
        const TGameMap::TLayer &layer = map.getLayer(level);
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id))
            if (pred(layer.getObject(id)))
                return TMapObjectRef(level != 0, id);
    }
    return TMapObjectRef();
}

// The location of a referenced object, for comparing maps read apart.
TTilePoint where(const TGameMap &map, const TMapObjectRef &ref)
{
    return map.getObjectLoc(ref);
}

// A rich two-level map: the seeded objects, a visiting hero in an owned
// town, a main town, teams, conditions, rumours (one empty) and events.
TEST_F(MapBodyRoundTripTest, RichTwoLevelMapSavesLoadsAndSavesIdentically)
{
    static TRecordingMapClient client;
    static TTestMapObjectFactory factory;
    TGameMap map = buildSeededMap(&client, &factory, 1, true, 400, 11);

    // A town with a visiting hero of its owner.
    const TMapObjectRef townRef = findRef(map, [](const TGameObject &o) {
        const TTown *t = dynamic_cast<const TTown *>(&o);
        return t != nullptr && t->getOwner() != ePlayerNone && t->getPVisitingHero() == nullptr;
    });
    ASSERT_NE(townRef.getObjectID(), 0u);
    {
        const TTown &town = dynamic_cast<const TTown &>(*map.getPObject(townRef));
        TTestObjectPtr hero(map.createObject(findTemplate(RANDOM_HERO), town.getOwner(), testAllocator));
        TTown *pTown = dynamic_cast<TTown *>(map.getPLayer(townRef.getBSecondLayer())->getPObject(townRef.getObjectID()));
        pTown->setVisitingHero(dynamic_cast<const THero *>(hero.get()));
        map.onHeroAdded(*pTown->getPVisitingHero());
    }
    // Another owned town without a visiting hero as a main town.
    const TMapObjectRef mainRef = findRef(map, [&](const TGameObject &o) {
        const TTown *t = dynamic_cast<const TTown *>(&o);
        return t != nullptr && t->getOwner() != ePlayerNone && t->getPVisitingHero() == nullptr;
    });
    if (mainRef.getObjectID() != 0) {
        const TTown &town = dynamic_cast<const TTown &>(*map.getPObject(mainRef));
        TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
        if (map.getPlayerTownRefs(town.getOwner()).count(mainRef) != 0 &&
            (map.getAvailableHeroOwnersMask() & (1u << town.getOwner())) != 0) {
            players[town.getOwner()].setBGenerateHero(true);
            players[town.getOwner()].setMainTownRef(mainRef);
            map.setPlayers(players);
        }
    }
    if (map.getNumPlayableSlots() >= 3) {
        TTeamInfo teams;
        teams.setBHasTeams(true);
        teams.setNumTeams(2);
        unsigned int n = 0;
        for (int p = 0; p < kNumPlayers; ++p)
            if (map.isPlayerPresent(TPlayer(p)))
                teams.setPlayerTeam(TPlayer(p), n++ % 2);
        map.setTeamInfo(teams);
    }
    TVCDefeatHero victory(townRef);
    map.setVictoryCondition(&victory);
    TLCLoseTown loss(townRef);
    map.setLossCondition(&loss);
    map.setName("Rich");
    map.setDesc("Two levels\nof everything.");
    map.setRumors({TRumor("Well", "Deep."), TRumor()});
    TTimedEvent event;
    event.setMessage("Gold!");
    map.setTimedEvents({event, TTimedEvent()});

    const std::string first = saveMapBody(map);
    TGameMap again = readMapBody(first);
    EXPECT_TRUE(saveMapBody(again) == first);

    // The same objects at the same places, conditions by their locations.
    ASSERT_EQ(countMapObjects(again), countMapObjects(map));
    ASSERT_NE(again.getPVictoryCondition(), nullptr);
    const TVCDefeatHero &v = dynamic_cast<const TVCDefeatHero &>(*again.getPVictoryCondition());
    EXPECT_EQ(where(again, v.getHeroRef()), where(map, townRef));
    ASSERT_NE(again.getPLossCondition(), nullptr);
    EXPECT_EQ(where(again, dynamic_cast<const TLCLoseTown &>(*again.getPLossCondition()).getTownRef()),
              where(map, townRef));
    EXPECT_TRUE(again.getTeamInfo() == map.getTeamInfo());
    for (int p = 0; p < kNumPlayers; ++p) {
        const TPlayerInfo &a = map.getPlayers()[p], &b = again.getPlayers()[p];
        EXPECT_EQ(a.getBPresent(), b.getBPresent());
        EXPECT_EQ(a.getBHumanPlayable(), b.getBHumanPlayable());
        EXPECT_EQ(a.getBGenerateHero(), b.getBGenerateHero());
        if (a.getBGenerateHero()) {
            EXPECT_EQ(where(again, b.getMainTownRef()), where(map, a.getMainTownRef()));
        }
    }
    EXPECT_EQ(again.getRumors().size(), 2u);
    EXPECT_EQ(again.getTimedEvents().size(), 2u);

    // Many kinds of object took part.
    std::set<std::string> kinds;
    for (unsigned int level = 0; level < 2; ++level) {
        const TGameMap::TLayer &layer = again.getLayer(level);
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id))
            kinds.insert(typeid(layer.getObject(id)).name());
    }
    EXPECT_GE(kinds.size(), 15u);
}

TEST_F(MapBodyRoundTripTest, ClipboardRecordCarriesEveryKind)
{
    TGameMap map = newTestMap(1, false);
    unsigned int kinds = 0;
    std::set<int> types;
    for (const TObjectType *pType : editorTemplates()) {
        const TObjectType &t = *pType;
        if (!types.insert(t.getType()).second || !map.canCreate(t, TPlayer(0)))
            continue;
        SCOPED_TRACE(t.getType());
        TTestObjectPtr obj(map.createObject(t, TPlayer(0), testAllocator));
        std::stringbuf out(std::ios::out);
        TGameMap::streamObject(&out, *obj);
        std::stringbuf in(out.str(), std::ios::in);
        TTestObjectPtr back(map.reconstructObject(&in, 14, testAllocator));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(in.in_avail(), 0);
        EXPECT_EQ(typeid(*back), typeid(*obj));
        EXPECT_TRUE(writeRecord(*back) == writeRecord(*obj));
        EXPECT_FALSE(std::less<TObjectType>()(back->getObjectType(), obj->getObjectType()) ||
                     std::less<TObjectType>()(obj->getObjectType(), back->getObjectType()));
        ++kinds;
    }
    EXPECT_GE(kinds, 20u);

    // A damaged clipboard record is refused, not taken.
    std::stringbuf bad(std::string("\x05\x00\x00\x00"), std::ios::in);
    EXPECT_THROW(map.reconstructObject(&bad, 14, testAllocator), TRuntimeError);
}

} // namespace
