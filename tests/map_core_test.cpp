// The map: levels and cells (ids, placement order, lifting, footprint
// clipping, drawing order, copy-on-write), the spot test, creation and
// placement limits, the bookkeeping under seeded random edits, players and
// teams, removal effects and conditions on the map.

#include "GameMapImpl.h"
#include "VictoryCondition.h"

#include "BlackBox.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "Town.h"

#include "support/GameData.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

namespace {

typedef TGameMap::TLayer TLayer;
typedef TGameMap::_TImpl TImpl;

class MapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }

    TRecordingMapClient client;
    TTestMapObjectFactory factory;

    TGameMap newMap(TGameMap::TSize size = 0, bool two = false) { return TGameMap(&client, &factory, size, two); }

    // Templates of chosen footprints.
    static TObjectType boulder() { return makeFootprintTemplate(100, 0, {"BB", "BB"}); } // capped 32, 2x2 blocked
    static TObjectType post() { return makeFootprintTemplate(120, 0, {"T"}); }
    static TObjectType monsterType() { return makeFootprintTemplate(MONSTER, 3, {"T"}); }
    static TObjectType heroType(int heroClass) { return makeFootprintTemplate(HERO, heroClass, {"T"}); }
    static TObjectType townType(int t = 0) { return makeFootprintTemplate(TOWN, t, {"BBB", "BBT"}); }
    static TObjectType mineType(int extra = 0) { return makeFootprintTemplate(MINE, extra, {"BBT"}); }

    static TTestObject<TNonRandomHero> hero(TPlayer owner, int heroClass, unsigned int proto)
    {
        return TTestObject<TNonRandomHero>(heroType(heroClass), owner, proto);
    }

    static void paintAll(TGameMap &map, bool second, TTerrainType t)
    {
        TLayer *pLayer = map.getPLayer(second);
        for (unsigned int y = 0; y < pLayer->getHeight(); ++y)
            for (unsigned int x = 0; x < pLayer->getWidth(); ++x)
                pLayer->getPCell(x, y)->setTerrainType(t);
    }

    static TMapLayerObjectID place(TGameMap &map, const TGameObject &obj, unsigned int x, unsigned int y,
                                   bool second = false)
    {
        TTileExtent e;
        return map.placeObject(second, obj, x, y, &e);
    }
};

std::vector<TMapLayerObjectID> placementOrder(const TLayer &layer)
{
    std::vector<TMapLayerObjectID> ids;
    for (TLayer::TObjectIDIter it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
        ids.push_back(*it);
    return ids;
}

std::vector<TMapLayerObjectID> cellIDs(const TLayer &layer, unsigned int x, unsigned int y)
{
    std::vector<TMapLayerObjectID> ids;
    for (unsigned int k = 0; k < layer.getNumObjectIDsAtCell(x, y); ++k)
        ids.push_back(layer.getObjectIDAtCell(x, y, k));
    return ids;
}

// Everything a map holds, as text: properties, every cell's word and lists,
// every object's place and record. Two maps with equal dumps save equally.
std::string dump(const TGameMap &map)
{
    std::ostringstream os;
    os << map.getName() << '|' << map.getDesc() << '|' << map.getDifficulty() << '|' << map.getRumors().size() << '|'
       << map.getTimedEvents().size() << '|' << (map.getPVictoryCondition() != nullptr) << '|'
       << (map.getPLossCondition() != nullptr) << '|' << map.getTeamInfo().getBHasTeams() << '\n';
    for (int p = 0; p < kNumPlayers; ++p) {
        const TPlayerInfo &info = map.getPlayers()[p];
        os << info.getBHumanPlayable() << info.getBComputerPlayable() << info.getBGenerateHero()
           << info.getMainTownRef().getObjectID() << ' ';
    }
    for (unsigned int l = 0; l < (map.isTwoLayer() ? 2u : 1u); ++l) {
        const TLayer &layer = map.getLayer(l);
        for (unsigned int y = 0; y < layer.getHeight(); ++y)
            for (unsigned int x = 0; x < layer.getWidth(); ++x) {
                os << layer.getCell(x, y)._getBits();
                for (unsigned int k = 0; k < layer.getNumObjectIDsAtCell(x, y); ++k)
                    os << ',' << layer.getObjectIDAtCell(x, y, k);
                for (unsigned int k = 0; k < layer.getNumShadowIDsAtCell(x, y); ++k)
                    os << ';' << layer.getShadowIDAtCell(x, y, k);
                os << ' ';
            }
        for (TMapLayerObjectID id : placementOrder(layer)) {
            TTilePoint loc = layer.getObjectLoc(id);
            os << '\n' << id << '@' << loc.x() << ',' << loc.y() << ':' << hex(writeRecord(layer.getObject(id)));
        }
    }
    return os.str();
}

// The bookkeeping recomputed from the objects alone.
struct TRecount {
    unsigned int heroes = 0, towns = 0, mines = 0, generators = 0, signs = 0;
    bool grail = false;
    std::map<int, unsigned int> capped;
    std::set<std::pair<int, unsigned int>> protosInUse;
    unsigned int units[kNumPlayers] = {};
    unsigned int playerHeroes[kNumPlayers] = {};
    std::set<TMapObjectRef> towns_[kNumPlayers];
};

void countHero(TRecount &r, const THero &h)
{
    ++r.heroes;
    if (h.getOwner() != ePlayerNone) {
        ++r.units[h.getOwner()];
        ++r.playerHeroes[h.getOwner()];
    }
    if (dynamic_cast<const TRandomHero *>(&h) == nullptr)
        r.protosInUse.insert(std::make_pair(int(h.getClass()), h.getProtoNum()));
}

TRecount recount(const TGameMap &map)
{
    TRecount r;
    for (unsigned int l = 0; l < (map.isTwoLayer() ? 2u : 1u); ++l) {
        const TLayer &layer = map.getLayer(l);
        std::vector<TMapLayerObjectID> ids = placementOrder(layer);
        if (layer.getFloatingObjID() != 0)
            ids.push_back(layer.getFloatingObjID());
        for (TMapLayerObjectID id : ids) {
            const TGameObject &obj = layer.getObject(id);
            if (TImpl::findCappedType(obj.getType()) != nullptr)
                ++r.capped[obj.getType()];
            if (const THero *h = dynamic_cast<const THero *>(&obj)) {
                countHero(r, *h);
            } else if (const TTown *t = dynamic_cast<const TTown *>(&obj)) {
                ++r.towns;
                if (t->getOwner() != ePlayerNone) {
                    ++r.units[t->getOwner()];
                    r.towns_[t->getOwner()].insert(TMapObjectRef(l == 1, id));
                }
                if (t->getPVisitingHero() != nullptr)
                    countHero(r, *t->getPVisitingHero());
            } else if (dynamic_cast<const THolyGrail *>(&obj)) {
                r.grail = true;
            } else if (dynamic_cast<const TMine *>(&obj)) {
                ++r.mines;
            } else if (dynamic_cast<const TGenerator *>(&obj)) {
                ++r.generators;
            } else if (dynamic_cast<const TSign *>(&obj)) {
                ++r.signs;
            }
        }
    }
    return r;
}

void expectBookkeepingMatches(const TGameMap &map, const std::string &where)
{
    TRecount r = recount(map);
    const TImpl &impl = map._getImpl();
    const TImpl::_TBookkeeping &b = impl.books();
    EXPECT_EQ(b.m_numHeroes, r.heroes) << where;
    EXPECT_EQ(b.m_numTowns, r.towns) << where;
    EXPECT_EQ(b.m_numMines, r.mines) << where;
    EXPECT_EQ(b.m_numGenerators, r.generators) << where;
    EXPECT_EQ(b.m_numSigns, r.signs) << where;
    EXPECT_EQ(b.m_bGrailPlaced, r.grail) << where;
    for (int c = 0; c < kNumHeroClasses; ++c)
        for (unsigned int p = 0; p < THero::s_akClassTraits[c].m_numPrototypes; ++p)
            EXPECT_EQ(b.m_aabHeroAvailable[c].test(p), r.protosInUse.count(std::make_pair(c, p)) == 0)
                << where << " class " << c << " proto " << p;
    for (int t = 0; t <= MAX_EVENT_TYPE; ++t) {
        if (const TImpl::TCappedObjectTypeInfo *pCapped = TImpl::findCappedType(t)) {
            EXPECT_EQ(b.m_aNumObjsOfCappedType[pCapped->m_ordinal], r.capped[t]) << where << " type " << t;
        }
    }
    unsigned int present = 0;
    bool human = false;
    for (int p = 0; p < kNumPlayers; ++p) {
        const TImpl::_TPlayerBookkeeping &pb = impl.playerBooks(TPlayer(p));
        EXPECT_EQ(pb.m_numUnits, r.units[p]) << where << " player " << p;
        EXPECT_EQ(pb.m_numHeroes, r.playerHeroes[p]) << where << " player " << p;
        EXPECT_EQ(pb.m_townRefs, r.towns_[p]) << where << " player " << p;
        const TPlayerInfo &info = map.getPlayers()[p];
        EXPECT_EQ(info.getBPresent(), r.units[p] != 0) << where << " player " << p;
        EXPECT_EQ(info.getBComputerPlayable(), r.units[p] != 0) << where << " player " << p;
        present += r.units[p] != 0;
        human = human || info.getBHumanPlayable();
    }
    EXPECT_EQ(b.m_numPlayableSlots, present) << where;
    EXPECT_EQ(human, present != 0) << where;
    const TTeamInfo &teams = map.getTeamInfo();
    if (teams.getBHasTeams()) {
        EXPECT_LT(teams.getNumTeams(), present) << where;
        std::vector<unsigned int> members(teams.getNumTeams(), 0);
        for (int p = 0; p < kNumPlayers; ++p)
            if (r.units[p] != 0) {
                ASSERT_LT(teams.getPlayerTeam(TPlayer(p)), teams.getNumTeams()) << where;
                ++members[teams.getPlayerTeam(TPlayer(p))];
            }
        for (unsigned int n : members)
            EXPECT_GT(n, 0u) << where << " every team holds a player";
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Levels and cells

TEST_F(MapTest, NewMapShapes)
{
    TGameMap small = newMap(0, false);
    EXPECT_EQ(small.getWidth(), 36u);
    EXPECT_FALSE(small.isTwoLayer());
    EXPECT_EQ(small._getImpl()._m_aLayer.size(), 1u);
    TGameMap big = newMap(3, true);
    EXPECT_EQ(big.getWidth(), 144u);
    EXPECT_EQ(big.getHeight(), 144u);
    EXPECT_TRUE(big.isTwoLayer());
    // Both levels start as one shared level of water.
    EXPECT_TRUE(big.getLayer(false)._sharesImplWith(big.getLayer(true)));
    EXPECT_EQ(big.getLayer(true).getCell(143, 143).getTerrainType(), eTerrainWater);
    EXPECT_EQ(big.getDifficulty(), 1);
    small.addSecondLayer();
    EXPECT_TRUE(small.isTwoLayer());
    EXPECT_EQ(small.getLayer(true).getCell(5, 5).getTerrainType(), eTerrainWater);
    EXPECT_EQ(small.getLayer(true).getFirstObjectID(), 0u);
}

TEST_F(MapTest, WritingOneCellUnsharesOneBlock)
{
    TLayer layer(0);
    EXPECT_EQ(layer._countDistinctSegments(), 1u);
    TLayer copy = layer;
    copy.getPCell(10, 0)->setTerrainType(eTerrainGrass);
    EXPECT_EQ(copy._countDistinctSegments(), 2u);
    EXPECT_FALSE(copy._sharesSegmentWith(layer, 10, 0));
    EXPECT_TRUE(copy._sharesSegmentWith(layer, 0, 0));
    EXPECT_TRUE(copy._sharesSegmentWith(layer, 35, 35));
    EXPECT_EQ(layer.getCell(10, 0).getTerrainType(), eTerrainWater);
    EXPECT_EQ(copy.getCell(10, 0).getTerrainType(), eTerrainGrass);
    // Reading never splits.
    TLayer reader = copy;
    const TLayer &cr = reader;
    (void)cr.getCell(20, 20);
    EXPECT_TRUE(reader._sharesImplWith(copy));
}

TEST_F(MapTest, IdsAreReusedMostRecentlyFreedFirst)
{
    TLayer layer(0);
    TTestObject<TGenericObject> obj(post());
    EXPECT_EQ(layer._placeObject(obj, 5, 5), 1u);
    EXPECT_EQ(layer._placeObject(obj, 6, 5), 2u);
    EXPECT_EQ(layer._placeObject(obj, 7, 5), 3u);
    layer._removeObject(2);
    layer._removeObject(1);
    EXPECT_EQ(layer._placeObject(obj, 8, 5), 1u);
    EXPECT_EQ(layer._placeObject(obj, 9, 5), 2u);
    EXPECT_EQ(placementOrder(layer), (std::vector<TMapLayerObjectID>{3, 1, 2}));
    EXPECT_EQ(layer.getPrevObjectID(1), 3u);
    EXPECT_EQ(layer.getLastObjectID(), 2u);
}

TEST_F(MapTest, FloatingKeepsTheIdAndMovesToTheEnd)
{
    TLayer layer(0);
    TTestObject<TGenericObject> obj(post());
    layer._placeObject(obj, 5, 5);
    layer._placeObject(obj, 6, 5);
    layer._placeObject(obj, 7, 5);
    layer._floatObject(1);
    EXPECT_EQ(layer.getFloatingObjID(), 1u);
    EXPECT_EQ(layer.getNextObjectID(1), 1u);
    EXPECT_TRUE(layer.isObjectIDValid(1));
    EXPECT_EQ(layer.getNumObjectIDsAtCell(5, 5), 0u);
    EXPECT_EQ(placementOrder(layer), (std::vector<TMapLayerObjectID>{2, 3}));
    layer._unfloatObject(TTilePoint(20, 20));
    EXPECT_EQ(placementOrder(layer), (std::vector<TMapLayerObjectID>{2, 3, 1}));
    EXPECT_EQ(cellIDs(layer, 20, 20), std::vector<TMapLayerObjectID>{1});
    // Removing a floating object frees its id and touches no cell.
    layer._floatObject(2);
    layer._removeObject(2);
    EXPECT_FALSE(layer.isObjectIDValid(2));
    EXPECT_EQ(layer.getFloatingObjID(), 0u);
    EXPECT_EQ(layer._placeObject(obj, 1, 1), 2u);
}

TEST_F(MapTest, FootprintExtentsAreClippedToTheLevel)
{
    TLayer layer(0);
    struct {
        unsigned int x, y, w, h;
        unsigned int left, top, cw, ch;
    } cases[] = {
        {0, 0, 3, 2, 0, 0, 1, 1},         // hangs over the top-left corner
        {37, 5, 3, 1, 35, 5, 1, 1},       // anchor right of the level: only the last column
        {10, 10, 3, 2, 8, 9, 3, 2},       // inside
        {35, 36, 8, 6, 28, 31, 8, 5},     // anchor below the level
        {1, 2, 8, 6, 0, 0, 2, 3},
    };
    for (const auto &c : cases) {
        TTileExtent e = layer._computeObjExtent(TTilePoint(c.x, c.y), TTilePoint(c.w, c.h));
        EXPECT_EQ(e, TTileExtent(TTilePoint(c.left, c.top), TTilePoint(c.cw, c.ch))) << c.x << "," << c.y;
    }
    EXPECT_DEATH(layer._computeObjExtent(TTilePoint(37, 5), TTilePoint(2, 1)), "right");
}

TEST_F(MapTest, DrawingHeightsFollowTheColumns)
{
    // Columns from the right: i = 0 is the anchor column.
    TTestObject<TGenericObject> obj(makeFootprintTemplate(120, 0, {"PBP", "BBP", "PTB"}));
    TObjectHeightMap h;
    constructObjectHeightMap(obj, &h);
    // Column 0 (right): B(j0) P(j1) P(j2): j0=1; j1 passable, left (i-1) none -> 2; j2 -> 3.
    EXPECT_EQ(h[0][0], 1u);
    EXPECT_EQ(h[0][1], 2u);
    EXPECT_EQ(h[0][2], 3u);
    // Column 1: T(j0)=1; B(j1): not passable and j0 not passable -> 2; B(j2): -> 3.
    EXPECT_EQ(h[1][0], 1u);
    EXPECT_EQ(h[1][1], 2u);
    EXPECT_EQ(h[1][2], 3u);
    // Column 2: P(j0)=1; B(j1): j0 passable -> 1; P(j2): passable, cell (1, 2) blocked -> its height 3.
    EXPECT_EQ(h[2][0], 1u);
    EXPECT_EQ(h[2][1], 1u);
    EXPECT_EQ(h[2][2], 3u);
    TTestObject<TGenericObject> flat(makeFootprintTemplate(120, 0, {"BB", "BB"}, true));
    constructObjectHeightMap(flat, &h);
    EXPECT_EQ(h[0][0] + h[1][0] + h[0][1] + h[1][1], 0u);
}

TEST_F(MapTest, StampingOrderAtSharedCells)
{
    TLayer layer(0);
    TTestObject<TGenericObject> a(makeFootprintTemplate(120, 0, {"P"}));
    TTestObject<TGenericObject> under1(makeFootprintTemplate(120, 0, {"B"}, true));
    TTestObject<TGenericObject> under2(makeFootprintTemplate(121, 0, {"B"}, true));
    TMapLayerObjectID ida = layer._placeObject(a, 5, 5);
    TMapLayerObjectID idu1 = layer._placeObject(under1, 5, 5);
    TMapLayerObjectID idu2 = layer._placeObject(under2, 5, 5);
    // Underlays first, in stamping order; then the others.
    EXPECT_EQ(cellIDs(layer, 5, 5), (std::vector<TMapLayerObjectID>{idu1, idu2, ida}));
    // Tall is 2 high at (10, 9); a single cell of height 1 there is drawn first.
    TTestObject<TGenericObject> tall(makeFootprintTemplate(120, 0, {"P", "B"}));
    TMapLayerObjectID idt = layer._placeObject(tall, 10, 10);
    EXPECT_EQ(layer._getObjectHeightAtCell(10, 9, 0), 2u);
    TTestObject<TGenericObject> top(makeFootprintTemplate(120, 0, {"B", "."}));
    TMapLayerObjectID idtop = layer._placeObject(top, 10, 10);
    EXPECT_EQ(cellIDs(layer, 10, 9), (std::vector<TMapLayerObjectID>{idtop, idt}));
    // Unstamping the last object of a cell leaves it without a list.
    layer._removeObject(idt);
    layer._removeObject(idtop);
    EXPECT_EQ(layer.getNumObjectIDsAtCell(10, 9), 0u);
    EXPECT_TRUE(layer.getCell(10, 9)._getObjInfo().isNull());
    EXPECT_DEATH(layer.getObjectIDAtCell(10, 9, 0), "");
}

TEST_F(MapTest, EqualHeightsLowerAtASharedCellGoesInFront)
{
    TLayer layer(0);
    // p: a 2x2 block, all blocked: heights column 0: 1,2; column 1: 1,2.
    TTestObject<TGenericObject> p(makeFootprintTemplate(120, 0, {"BB", "BB"}));
    TMapLayerObjectID idp = layer._placeObject(p, 11, 11);
    // o: anchored at (12, 11), 2x1 with blocked anchor and a passable left cell
    // of height 1 at (11, 11): equal to p's height 1 there; at no shared cell
    // lower -> behind p.
    TTestObject<TGenericObject> o(makeFootprintTemplate(120, 0, {"PB"}));
    TMapLayerObjectID ido = layer._placeObject(o, 12, 11);
    EXPECT_EQ(cellIDs(layer, 11, 11), (std::vector<TMapLayerObjectID>{idp, ido}));
    // q: 1x2 at (10, 11) with its upper cell (10, 10) passable: height 2,
    // equal to p's at (10, 10) when p covers it... p covers (10..11, 10..11);
    // q's anchor cell (10, 11) has height 1, equal to p's 1: not lower -> behind.
    TTestObject<TGenericObject> q(makeFootprintTemplate(120, 0, {"P", "B"}));
    TMapLayerObjectID idq = layer._placeObject(q, 10, 11);
    EXPECT_EQ(cellIDs(layer, 10, 11), (std::vector<TMapLayerObjectID>{idp, idq}));
    // r: single blocked cell at (10, 10) of height 1, lower than p's 2 there:
    // in front of p (drawn first).
    TTestObject<TGenericObject> r(makeFootprintTemplate(120, 0, {"B"}));
    TMapLayerObjectID idr = layer._placeObject(r, 10, 10);
    std::vector<TMapLayerObjectID> at = cellIDs(layer, 10, 10);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at.front(), idr);
}

TEST_F(MapTest, ShadowsAreListedInStampingOrder)
{
    TLayer layer(0);
    TTestObject<TGenericObject> a(makeFootprintTemplate(120, 0, {"sB"}));
    TMapLayerObjectID id1 = layer._placeObject(a, 6, 6);
    TMapLayerObjectID id2 = layer._placeObject(a, 7, 6);
    EXPECT_EQ(layer.getNumShadowIDsAtCell(5, 6), 1u);
    ASSERT_EQ(layer.getNumShadowIDsAtCell(6, 6), 1u);
    EXPECT_EQ(layer.getShadowIDAtCell(6, 6, 0), id2);
    EXPECT_EQ(layer.getShadowIDAtCell(5, 6, 0), id1);
    layer._removeObject(id1);
    EXPECT_EQ(layer.getNumShadowIDsAtCell(5, 6), 0u);
}

TEST_F(MapTest, FindObjectByTriggerCell)
{
    TLayer layer(0);
    TTestObject<TTown> town(townType(), TPlayer(0));
    TMapLayerObjectID id = layer._placeObject(town, 12, 12);
    EXPECT_EQ(layer._findObject(TTilePoint(12, 12), &isTown), id);
    EXPECT_EQ(layer._findObject(TTilePoint(11, 12), &isTown), 0u); // blocked, not a trigger
    EXPECT_EQ(layer._findObject(TTilePoint(12, 12), &isMonster), 0u);
}

// ---------------------------------------------------------------------------
// Spot test

TEST_F(MapTest, SpotTestTable)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    TTestObject<TGenericObject> blockedTrigger(makeFootprintTemplate(120, 0, {"BB", "BT"}));
    TTestObject<TGenericObject> passableLeft(makeFootprintTemplate(120, 0, {"PT"}));
    TTestObject<TGenericObject> noTrigger(makeFootprintTemplate(120, 0, {"BB"}));
    // An existing object with a trigger at (20, 20) and a passable cell at (19, 20).
    place(map, passableLeft, 20, 20);
    struct {
        const char *what;
        const TGameObject &obj;
        unsigned int x, y;
        bool valid;
    } cases[] = {
        {"hangs over the top-left corner, trigger inside", blockedTrigger, 0, 0, true},
        {"trigger outside on the right", blockedTrigger, 36, 5, false},
        {"trigger outside below", blockedTrigger, 5, 36, false},
        {"trigger-less, wholly right of the level", noTrigger, 37, 5, false},
        {"trigger-less, wholly below", noTrigger, 5, 37, false},
        {"trigger-less, hanging into the level", noTrigger, 36, 5, true},
        {"blocked cell on another's trigger", noTrigger, 20, 20, false},
        {"blocked cell on another's passable cell", noTrigger, 19, 10, true},
        {"trigger on another's passable cell", blockedTrigger, 19, 20, true},
        {"trigger on another's blocked trigger", blockedTrigger, 20, 20, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(map.isValidPlacement(c.obj, false, c.x, c.y), c.valid) << c.what;
}

// A cell's list holds at most s_kMaxObjectsPerCell objects: a spot where
// one of the object's cells is full is refused, whatever else allows it.
TEST_F(MapTest, SpotTestRefusesAFullCell)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    TTestObject<TGenericObject> flat(makeFootprintTemplate(120, 0, {"P"}));
    TTestObject<TGenericObject> wide(makeFootprintTemplate(120, 0, {"PP"}));
    for (unsigned int k = 0; k < TLayer::s_kMaxObjectsPerCell; ++k)
        place(map, flat, 8, 8);
    EXPECT_EQ(map.getLayer(false).getNumObjectIDsAtCell(8, 8), TLayer::s_kMaxObjectsPerCell);
    EXPECT_FALSE(map.isValidPlacement(flat, false, 8, 8));
    EXPECT_FALSE(map.isValidPlacement(wide, false, 9, 8));
    EXPECT_TRUE(map.isValidPlacement(flat, false, 9, 8));
    EXPECT_THROW(place(map, flat, 8, 8), TPlaceObjFailureInvalidPlacement);
    // A lifted object of the full cell goes back to it.
    TTileExtent extent;
    map.floatObject(false, map.getLayer(false).getLastObjectID(), &extent);
    EXPECT_TRUE(map.isValidPlacement(flat, false, 8, 8));
    map.unfloatObject(false, 8, 8, &extent);
    EXPECT_EQ(map.getLayer(false).getNumObjectIDsAtCell(8, 8), TLayer::s_kMaxObjectsPerCell);
}

TEST_F(MapTest, SpotTestTerrainRules)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    TTerrainMask sandOnly;
    sandOnly.set(eTerrainSand);
    TTestObject<TGenericObject> normal(makeFootprintTemplate(120, 0, {"PT"}, false, sandOnly));
    TTestObject<TGenericObject> under(makeFootprintTemplate(121, 0, {"PB"}, true, sandOnly));
    map.getPLayer(false)->getPCell(10, 10)->setTerrainType(eTerrainSand);
    // Only the blocked cell must be on allowed terrain...
    EXPECT_TRUE(map.isValidPlacement(normal, false, 10, 10));
    EXPECT_FALSE(map.isValidPlacement(normal, false, 11, 10));
    // ...while every occupied cell of an underlay must.
    EXPECT_FALSE(map.isValidPlacement(under, false, 10, 10));
    map.getPLayer(false)->getPCell(9, 10)->setTerrainType(eTerrainSand);
    EXPECT_TRUE(map.isValidPlacement(under, false, 10, 10));
}

TEST_F(MapTest, SpotTestRefusesBelowAndAboveTheSameObject)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    // p: column 0 heights 1 (blocked, y=11) and 2 (passable, y=10).
    TTestObject<TGenericObject> p(makeFootprintTemplate(120, 0, {"P", "T"}));
    place(map, p, 10, 11);
    // o: two columns; at (10, 11) a height 2 cell (above p's 1) and at
    // (10, 10)... o is 1 wide 2 high placed with an occupied cell at
    // heights 1 over (10, 10) (below p's 2) and one at (10, 11)? Use a shape
    // whose anchor column lies at x = 10 with rows y = 11 (height 1) and
    // y = 10 (passable: height 2 = equal) - equal heights are skipped, so
    // build the contradiction across two cells of different columns.
    TTestObject<TGenericObject> o(makeFootprintTemplate(120, 0, {"BP", "PB"}));
    // o anchored at (11, 11): cells (11,11) B h1, (10,11) P: passable j0 -> h1,
    // (11,10) P: passable, left cell (10,10) B... heights from the template.
    TObjectHeightMap h;
    constructObjectHeightMap(o, &h);
    bool below = false, above = false;
    // Over p's cells: (10, 11) is o's (1, 0); (10, 10) is o's (1, 1).
    unsigned int hp11 = 1, hp10 = 2;
    below = h[1][0] > hp11 || h[1][1] > hp10;
    above = h[1][0] < hp11 || h[1][1] < hp10;
    EXPECT_EQ(map.isValidPlacement(o, false, 11, 11), !(below && above) &&
                                                         map.isValidPlacement(o, false, 11, 11));
    // A direct case: q is 1 wide, 3 high, passable upper cells: heights 1, 2, 3.
    TTestObject<TGenericObject> q(makeFootprintTemplate(120, 0, {"P", "P", "T"}));
    TGameMap m2 = newMap(0, false);
    paintAll(m2, false, eTerrainGrass);
    place(m2, q, 20, 12); // (20,12) h1, (20,11) h2, (20,10) h3
    // r: 2 high with heights 1 (blocked) and... placed with its anchor at
    // (20, 11): its h1 cell over q's h2 (r below q), its h2 cell at (20, 10)
    // over q's h3 (below again) -> valid; shifted so that one cell is above
    // and one below, it is refused.
    TTestObject<TGenericObject> r(makeFootprintTemplate(120, 0, {"B", "P", "P"}));
    // r heights: (0,0)=1 P? rows top first: top "B" is j=2, "P" j=1, "P" j=0.
    // j0 passable h1, j1 passable h2, j2 blocked (j1 passable -> 1).
    // At anchor (20, 12): r's j0 h1 = q's h1 (skip), j1 h2 = q h2 (skip),
    // j2 h1 < q's h3 (below) -> valid.
    EXPECT_TRUE(m2.isValidPlacement(r, false, 20, 12));
    // At anchor (20, 11): j0 h1 over q h2 (below), j1 h2 over q h3 (below), j2 (20, 9) free -> valid.
    EXPECT_TRUE(m2.isValidPlacement(r, false, 20, 11));
    // s: heights 3 at the anchor row? A tall column then a low one.
    TTestObject<TGenericObject> s(makeFootprintTemplate(120, 0, {"B", "P", "T"}));
    // s at (20, 13): j0 (20,13) free; j1 (20,12) h2 over q h1 (above); j2 (20,11) blocked h1 over q h2 (below).
    TObjectHeightMap hs;
    constructObjectHeightMap(s, &hs);
    ASSERT_GT(hs[0][1], 1u);
    ASSERT_LT(hs[0][2], 2u);
    EXPECT_FALSE(m2.isValidPlacement(s, false, 20, 13));
}

TEST_F(MapTest, ShipyardNeedsWaterAroundItsBase)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    TTestObject<TFlaggableObject> yard(makeFootprintTemplate(SHIPYARD, 0, {"BBT"}), ePlayerNone);
    EXPECT_FALSE(map.isValidPlacement(yard, false, 10, 10));
    map.getPLayer(false)->getPCell(11, 11)->setTerrainType(eTerrainWater); // (+1, +1)
    EXPECT_TRUE(map.isValidPlacement(yard, false, 10, 10));
    map.getPLayer(false)->getPCell(11, 11)->setTerrainType(eTerrainGrass);
    map.getPLayer(false)->getPCell(12, 10)->setTerrainType(eTerrainWater); // two cells away
    EXPECT_FALSE(map.isValidPlacement(yard, false, 10, 10));
    map.getPLayer(false)->getPCell(7, 9)->setTerrainType(eTerrainWater); // (-3, -1)
    EXPECT_TRUE(map.isValidPlacement(yard, false, 10, 10));
}

TEST_F(MapTest, GrailMarginsAndHeroOnTownAnchor)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    TTestObject<THolyGrail> grail(makeFootprintTemplate(HOLY_GRAIL, 0, {"P"}));
    TTileExtent e;
    EXPECT_THROW(map.placeObject(false, grail, 8, 20, &e), TPlaceObjFailureHolyGrailTooCloseToEdge);
    EXPECT_THROW(map.placeObject(false, grail, 27, 20, &e), TPlaceObjFailureHolyGrailTooCloseToEdge);
    TMapLayerObjectID id = map.placeObject(false, grail, 9, 9, &e);
    EXPECT_TRUE(map.isGrailOnMap());
    EXPECT_THROW(map.placeObject(false, grail, 20, 20, &e), TPlaceObjFailureHolyGrailAlreadyPlaced);
    map.floatObject(false, id, &e);
    EXPECT_THROW(map.unfloatObject(false, 8, 30, &e), TPlaceObjFailureHolyGrailTooCloseToEdge);
    EXPECT_EQ(map.getLayer(false).getFloatingObjID(), id);
    map.unfloatObject(false, 20, 20, &e);

    // A hero on a town's anchor would read back as its visitor: refused.
    TTestObject<TTown> town(makeFootprintTemplate(TOWN, 0, {"BBB", "BTP"}), TPlayer(0));
    place(map, town, 15, 15);
    TTestObject<TNonRandomHero> h(makeFootprintTemplate(HERO, 0, {"T"}), TPlayer(0), 0);
    EXPECT_FALSE(map.isValidPlacement(h, false, 15, 15));
    EXPECT_THROW(map.placeObject(false, h, 15, 15, &e), TPlaceObjFailureInvalidPlacement);
    TTestObject<TPrison> prison(makeFootprintTemplate(PRISON, 0, {"T"}), THeroClass(1), 0);
    EXPECT_THROW(map.placeObject(false, prison, 15, 15, &e), TPlaceObjFailureInvalidPlacement);
    // A monster there is fine.
    TTestObject<TMonster> m(makeFootprintTemplate(MONSTER, 3, {"T"}));
    EXPECT_TRUE(map.isValidPlacement(m, false, 15, 15));
    // Nor is a hero taken on the anchor of a town stamped in no cell near
    // it: its one placed cell hangs over the left edge.
    TTestObject<TTown> edgeTown(makeFootprintTemplate(TOWN, 0, {"B......."}), TPlayer(1));
    place(map, edgeTown, 3, 25);
    EXPECT_EQ(map.getLayer(false).getNumObjectIDsAtCell(3, 25), 0u);
    EXPECT_FALSE(map.isValidPlacement(h, false, 3, 25));
    EXPECT_TRUE(map.isValidPlacement(h, false, 4, 25));
}

// ---------------------------------------------------------------------------
// Limits

TEST_F(MapTest, CappedTypesRefuseAtTheirCap)
{
    struct TCase {
        int type;
        unsigned int cap;
    };
    // Every row of the capped-type table.
    std::vector<TCase> cases;
    for (int t = 0; t < MAX_EVENT_TYPE; ++t)
        if (const TImpl::TCappedObjectTypeInfo *pCapped = TImpl::findCappedType(t))
            cases.push_back(TCase{t, pCapped->m_cap});
    ASSERT_EQ(cases.size(), 31u);
    std::map<int, unsigned int> caps;
    for (const TCase &c : cases)
        caps[c.type] = c.cap;
    EXPECT_EQ(caps[EVENT], 200u);
    EXPECT_EQ(caps[BLACK_BOX], 200u);
    EXPECT_EQ(caps[OBELISK], 48u);
    EXPECT_EQ(caps[8], 64u);
    EXPECT_EQ(caps[GARRISON], 48u);
    EXPECT_EQ(caps[SEER], 48u);
    EXPECT_EQ(caps[SHRINE2], 32u);
    for (const TCase &c : cases) {
        TGameMap map = newMap(3, false);
        paintAll(map, false, eTerrainGrass);
        TObjectType t = makeFootprintTemplate(c.type, 0, {"P"});
        for (unsigned int n = 0; n < c.cap; ++n) {
            ASSERT_TRUE(map.canCreate(t, ePlayerNone)) << c.type << " at " << n;
            TTestObjectPtr obj(map.createObject(t, TPlayer(0), &testAllocator));
            place(map, *obj, 10 + n % 120, 10 + n / 120);
        }
        EXPECT_FALSE(map.canCreate(t, ePlayerNone)) << c.type;
        try {
            TTestObjectPtr obj(map.createObject(t, ePlayerNone, &testAllocator));
            ADD_FAILURE() << "created past the cap: " << c.type;
        } catch (const TCreateObjFailureTooManyInstancesOfTypeOnMap &f) {
            EXPECT_EQ(typeid(f), typeid(TCreateObjFailureTooManyInstancesOfTypeOnMap));
            EXPECT_EQ(f.getType(), c.type);
            EXPECT_EQ(f.getCap(), c.cap);
        }
        TTestObjectPtr spare(TTestMapObjectFactory().createGenericObject(t, &testAllocator));
        try {
            place(map, *spare, 100, 100);
            ADD_FAILURE() << "placed past the cap: " << c.type;
        } catch (const TPlaceObjFailureTooManyInstancesOfTypeOnMap &f) {
            EXPECT_EQ(f.getType(), c.type);
            EXPECT_EQ(f.getCap(), c.cap);
        }
    }
    // Events and black boxes are counted apart.
    EXPECT_EQ(TImpl::findCappedType(EVENT)->m_ordinal, 0u);
    EXPECT_EQ(TImpl::findCappedType(BLACK_BOX)->m_ordinal, 1u);
    EXPECT_EQ(TImpl::findCappedType(SHIPYARD), nullptr);
}

TEST_F(MapTest, MapLimitsOfTownsMinesGeneratorsSigns)
{
    struct {
        int type;
        int extra;
        unsigned int cap;
        int failType;
    } cases[] = {{TOWN, 1, 48, TOWN},
                 {MINE, 7, 144, MINE},
                 {LIGHTHOUSE, 0, 144, MINE},
                 {CREATURE_GENERATOR_1, 0, 144, CREATURE_GENERATOR_1},
                 {OCEAN_BOTTLE, 0, 128, SIGN}};
    for (const auto &c : cases) {
        TGameMap map = newMap(3, false);
        paintAll(map, false, eTerrainGrass);
        TObjectType t = makeFootprintTemplate(c.type, c.extra, {"T"});
        for (unsigned int n = 0; n < c.cap; ++n) {
            ASSERT_TRUE(map.canCreate(t, ePlayerNone)) << c.type << " at " << n;
            TTestObjectPtr obj(map.createObject(t, ePlayerNone, &testAllocator));
            place(map, *obj, 10 + 2 * (n % 60), 10 + 2 * (n / 60));
        }
        EXPECT_FALSE(map.canCreate(t, ePlayerNone)) << c.type;
        try {
            TTestObjectPtr obj(map.createObject(t, ePlayerNone, &testAllocator));
            ADD_FAILURE() << c.type;
        } catch (const TCreateObjFailureTooManyInstancesOfTypeOnMap &f) {
            EXPECT_EQ(f.getType(), c.failType);
            EXPECT_EQ(f.getCap(), c.cap);
        }
    }
    // An abandoned mine is made as one and counts as a mine.
    TGameMap map = newMap(0, false);
    TTestObjectPtr abandoned(map.createObject(makeFootprintTemplate(MINE, 7, {"T"}), TPlayer(2), &testAllocator));
    EXPECT_NE(dynamic_cast<TAbandonedMine *>(abandoned.get()), nullptr);
    // A town for no player is made (unowned).
    TTestObjectPtr town(map.createObject(townType(), ePlayerNone, &testAllocator));
    EXPECT_EQ(dynamic_cast<TTown &>(*town).getOwner(), ePlayerNone);
    EXPECT_TRUE(map.canCreate(makeFootprintTemplate(SHIPYARD, 0, {"T"}), ePlayerNone));
}

TEST_F(MapTest, HeroLimitsInTheirOrder)
{
    TGameMap map = newMap(3, false);
    paintAll(map, false, eTerrainGrass);
    TObjectType h0 = heroType(0);
    TObjectType randomHero = makeFootprintTemplate(RANDOM_HERO, 0, {"T"});
    EXPECT_THROW(TTestObjectPtr(map.createObject(h0, ePlayerNone, &testAllocator)), TCreateObjFailureNoOwnerForHero);
    EXPECT_FALSE(map.canCreate(h0, ePlayerNone));
    // Player 1: seven heroes and a generated one.
    for (unsigned int n = 0; n < 7; ++n) {
        TTestObjectPtr obj(map.createObject(randomHero, TPlayer(1), &testAllocator));
        place(map, *obj, 10 + 2 * n, 10);
    }
    EXPECT_TRUE(map.canCreate(randomHero, TPlayer(1)));
    EXPECT_NE(map.getAvailableHeroOwnersMask() & 2u, 0u);
    TTestObject<TTown> town(townType(), TPlayer(1));
    TMapLayerObjectID townID = place(map, town, 40, 40);
    TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
    players[1].setBGenerateHero(true);
    players[1].setMainTownRef(TMapObjectRef(false, townID));
    map.setPlayers(players);
    EXPECT_FALSE(map.canCreate(randomHero, TPlayer(1)));
    EXPECT_EQ(map.getAvailableHeroOwnersMask() & 2u, 0u);
    EXPECT_NE(map.getAvailableHeroOwnersMask() & 1u, 0u); // absent player 0
    EXPECT_THROW(TTestObjectPtr(map.createObject(h0, TPlayer(1), &testAllocator)),
                 TCreateObjFailureTooManyHeroesForPlayer);
    TTestObject<TRandomHero> extra(randomHero, TPlayer(1));
    TTileExtent e;
    EXPECT_THROW(map.placeObject(false, extra, 60, 60, &e), TPlaceObjFailureTooManyHeroesForPlayer);
    // A town with a visitor for that player is refused too, and nothing changes.
    TTestObject<TTown> visited(townType(), TPlayer(1));
    TTestObject<TRandomHero> visitor(randomHero, TPlayer(1));
    visited.setVisitingHero(&visitor);
    std::string before = dump(map);
    EXPECT_THROW(map.placeObject(false, visited, 70, 70, &e), TPlaceObjFailureTooManyHeroesForPlayer);
    EXPECT_EQ(dump(map), before);
    // Removing the main town clears the generated hero.
    map.removeObject(false, townID, &e);
    EXPECT_FALSE(map.getPlayers()[1].getBGenerateHero());
    EXPECT_TRUE(map.canCreate(randomHero, TPlayer(1)));
}

TEST_F(MapTest, HeroMapLimitComesFirstAndPrisonsTakeAnyClass)
{
    TGameMap map = newMap(3, false);
    paintAll(map, false, eTerrainGrass);
    // Fill every prototype of class 3; a hero of class 3 has none left.
    const THero::TClassTraits &traits = THero::s_akClassTraits[3];
    for (unsigned int p = 0; p < traits.m_numPrototypes; ++p) {
        TTestObject<TPrison> prison(makeFootprintTemplate(PRISON, 0, {"T"}), THeroClass(3), p);
        place(map, prison, 10 + 2 * p, 10);
    }
    EXPECT_FALSE(map.canCreate(heroType(3), TPlayer(0)));
    EXPECT_THROW(TTestObjectPtr(map.createObject(heroType(3), TPlayer(0), &testAllocator)),
                 TCreateObjFailureNoAvailableHeroesInClass);
    TTestObjectPtr prison(map.createObject(makeFootprintTemplate(PRISON, 0, {"T"}), ePlayerNone, &testAllocator));
    EXPECT_NE(dynamic_cast<TPrison &>(*prison).getClass(), THeroClass(3));
    // Pasting a hero of the full class is refused; another of a free class
    // whose prototype is taken gets a free one with its customizations.
    TTestObject<TNonRandomHero> pasted = hero(TPlayer(0), 3, 0);
    TTileExtent e;
    EXPECT_THROW(map.placeObject(false, pasted, 50, 50, &e), TPlaceObjFailureNoAvailableHeroesInClass);
    TTestObject<TNonRandomHero> first = hero(TPlayer(0), 5, 1);
    place(map, first, 50, 50);
    TTestObject<TNonRandomHero> copy = hero(TPlayer(0), 5, 1);
    copy.setBCustomName(true);
    copy.setName("Custom");
    copy.setExperience(1234);
    copy.setBGroupedFormation(true);
    copy.setPatrol(3);
    TMapLayerObjectID id = place(map, copy, 52, 50);
    const THero &placed = dynamic_cast<const THero &>(*map.getPObject(false, id));
    EXPECT_NE(placed.getProtoNum(), 1u);
    EXPECT_EQ(placed.getName(), "Custom");
    EXPECT_EQ(placed.getExperience(), 1234);
    EXPECT_TRUE(placed.getBGroupedFormation());
    EXPECT_EQ(placed.getPatrol(), 3);
    EXPECT_TRUE(map.isHeroOnMap(THeroID(traits.m_firstHero)));
    // 128 heroes: the map limit is tested before the owner.
    unsigned int n = 0;
    TObjectType randomHero = makeFootprintTemplate(RANDOM_HERO, 0, {"T"});
    for (int p = 0; p < kNumPlayers; ++p)
        for (unsigned int k = 0; k < (p == 0 ? 5u : 7u); ++k) {
            TTestObject<TRandomHero> h(randomHero, TPlayer(p));
            place(map, h, 10 + 2 * (n % 60), 20 + 2 * (n / 60));
            ++n;
        }
    while (map._getImpl().books().m_numHeroes < 128) {
        TTestObject<TPrison> pr(makeFootprintTemplate(PRISON, 0, {"T"}), THeroClass(0), 0);
        place(map, pr, 10 + 2 * (n % 60), 20 + 2 * (n / 60));
        ++n;
    }
    EXPECT_THROW(TTestObjectPtr(map.createObject(heroType(0), ePlayerNone, &testAllocator)),
                 TCreateObjFailureTooManyHeroesOnMap);
    EXPECT_FALSE(map.canCreate(makeFootprintTemplate(PRISON, 0, {"T"}), ePlayerNone));
    expectBookkeepingMatches(map, "after 128 heroes");
}

TEST_F(MapTest, PastedTownWithTakenVisitorPrototype)
{
    TGameMap map = newMap(1, false);
    paintAll(map, false, eTerrainGrass);
    const THero::TClassTraits &traits = THero::s_akClassTraits[2];
    for (unsigned int p = 0; p < traits.m_numPrototypes; ++p) {
        TTestObject<TNonRandomHero> h = hero(TPlayer(1 + p % 7), 2, p);
        place(map, h, 10 + 2 * p, 10);
    }
    TTestObject<TTown> town(townType(), TPlayer(0));
    TTestObject<TNonRandomHero> visitor = hero(TPlayer(0), 2, 0);
    town.setVisitingHero(&visitor);
    TMapLayerObjectID id = place(map, town, 30, 30);
    EXPECT_EQ(dynamic_cast<const TTown &>(*map.getPObject(false, id)).getPVisitingHero(), nullptr);
    // With a free prototype in the class, the visitor takes it.
    TTestObject<TTown> town2(townType(), TPlayer(0));
    TTestObject<TNonRandomHero> visitor2 = hero(TPlayer(0), 4, 0);
    TTestObject<TNonRandomHero> blocker = hero(TPlayer(1), 4, 0);
    place(map, blocker, 50, 50);
    town2.setVisitingHero(&visitor2);
    TMapLayerObjectID id2 = place(map, town2, 40, 40);
    const THero *pVisitor = dynamic_cast<const TTown &>(*map.getPObject(false, id2)).getPVisitingHero();
    ASSERT_NE(pVisitor, nullptr);
    EXPECT_NE(pVisitor->getProtoNum(), 0u);
    expectBookkeepingMatches(map, "towns");
}

// ---------------------------------------------------------------------------
// Players and teams

TEST_F(MapTest, PlayersAppearAndLeave)
{
    TGameMap map = newMap(1, false);
    paintAll(map, false, eTerrainGrass);
    TTestObject<TTown> town3(townType(), TPlayer(3));
    TMapLayerObjectID t3 = place(map, town3, 10, 10);
    EXPECT_TRUE(map.getPlayers()[3].getBHumanPlayable());
    EXPECT_TRUE(map.getPlayers()[3].getBComputerPlayable());
    EXPECT_EQ(map.getNumPlayableSlots(), 1u);
    TObjectType randomHero = makeFootprintTemplate(RANDOM_HERO, 0, {"T"});
    TTestObject<TRandomHero> h5(randomHero, TPlayer(5));
    place(map, h5, 20, 20);
    EXPECT_FALSE(map.getPlayers()[5].getBHumanPlayable());
    EXPECT_TRUE(map.getPlayers()[5].getBComputerPlayable());
    TTestObject<TRandomHero> h2(randomHero, TPlayer(2));
    place(map, h2, 22, 20);
    // The only human player leaves: the lowest computer player becomes human.
    TTileExtent e;
    map.removeObject(false, t3, &e);
    EXPECT_FALSE(map.getPlayers()[3].getBPresent());
    EXPECT_TRUE(map.getPlayers()[2].getBHumanPlayable());
    EXPECT_FALSE(map.getPlayers()[5].getBHumanPlayable());
    expectBookkeepingMatches(map, "players");
}

TEST_F(MapTest, TeamsCloseUpWhenPlayersLeave)
{
    struct {
        const char *what;
        std::vector<int> players;    // present players, in order
        std::vector<unsigned> teams; // their teams
        unsigned int numTeams;
        int leaving;
        bool teamsAfter;
        unsigned int numTeamsAfter;
        std::vector<unsigned> teamsAfterList; // of the remaining players in order
    } cases[] = {
        {"emptied team 0 closes up", {0, 1, 2, 3}, {0, 1, 1, 2}, 3, 0, true, 2, {0, 0, 1}},
        {"three players on two teams: off", {0, 1, 2}, {0, 1, 1}, 2, 1, false, 2, {}},
        {"three players on two teams, the single one leaves: off", {0, 1, 2}, {0, 1, 1}, 2, 0, false, 2, {}},
        {"team keeps members, teams = players: highest closes", {0, 1, 2, 3, 4}, {0, 0, 1, 2, 3}, 4, 0, true, 3,
         {0, 1, 2, 0}},
        {"team keeps members, more players than teams", {0, 1, 2, 3, 4}, {0, 0, 1, 1, 2}, 3, 0, true, 3,
         {0, 1, 1, 2}},
    };
    TObjectType randomHero = makeFootprintTemplate(RANDOM_HERO, 0, {"T"});
    for (const auto &c : cases) {
        TGameMap map = newMap(1, false);
        paintAll(map, false, eTerrainGrass);
        std::map<int, TMapLayerObjectID> ids;
        for (size_t k = 0; k < c.players.size(); ++k) {
            TTestObject<TRandomHero> h(randomHero, TPlayer(c.players[k]));
            ids[c.players[k]] = place(map, h, 10 + 2 * k, 10);
        }
        TTeamInfo t;
        t.setBHasTeams(true);
        t.setNumTeams(c.numTeams);
        for (size_t k = 0; k < c.players.size(); ++k)
            t.setPlayerTeam(TPlayer(c.players[k]), c.teams[k]);
        map.setTeamInfo(t);
        TTileExtent e;
        map.removeObject(false, ids[c.leaving], &e);
        const TTeamInfo &after = map.getTeamInfo();
        EXPECT_EQ(after.getBHasTeams(), c.teamsAfter) << c.what;
        if (!c.teamsAfter)
            continue;
        EXPECT_EQ(after.getNumTeams(), c.numTeamsAfter) << c.what;
        std::vector<unsigned> got;
        for (int p : c.players)
            if (p != c.leaving)
                got.push_back(after.getPlayerTeam(TPlayer(p)));
        EXPECT_EQ(got, c.teamsAfterList) << c.what;
        EXPECT_EQ(after.getPlayerTeam(TPlayer(c.leaving)), 0u) << c.what;
    }
}

TEST_F(MapTest, NewPlayerJoinsTheEmptiestTeam)
{
    TGameMap map = newMap(1, false);
    paintAll(map, false, eTerrainGrass);
    TObjectType randomHero = makeFootprintTemplate(RANDOM_HERO, 0, {"T"});
    for (int p = 0; p < 4; ++p) {
        TTestObject<TRandomHero> h(randomHero, TPlayer(p));
        place(map, h, 10 + 2 * p, 10);
    }
    TTeamInfo t;
    t.setBHasTeams(true);
    t.setNumTeams(3);
    t.setPlayerTeam(TPlayer(0), 0);
    t.setPlayerTeam(TPlayer(1), 0);
    t.setPlayerTeam(TPlayer(2), 1);
    t.setPlayerTeam(TPlayer(3), 2);
    map.setTeamInfo(t);
    TTestObject<TRandomHero> h(randomHero, TPlayer(6));
    place(map, h, 30, 30);
    EXPECT_EQ(map.getTeamInfo().getPlayerTeam(TPlayer(6)), 1u);
}

TEST_F(MapTest, TownOwnerChangeMovesPresence)
{
    TGameMap map = newMap(1, false);
    paintAll(map, false, eTerrainGrass);
    TTestObject<TTown> town(townType(), TPlayer(1));
    TMapLayerObjectID id = place(map, town, 10, 10);
    TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
    players[1].setBGenerateHero(true);
    players[1].setMainTownRef(TMapObjectRef(false, id));
    map.setPlayers(players);
    TTown &onMap = dynamic_cast<TTown &>(*map.getPLayer(false)->getPObject(id));
    onMap.setOwner(TPlayer(4));
    map.onTownOwnerChanged(onMap, false, id, TPlayer(1));
    EXPECT_FALSE(map.getPlayers()[1].getBPresent());
    EXPECT_FALSE(map.getPlayers()[1].getBGenerateHero());
    EXPECT_TRUE(map.getPlayers()[4].getBPresent());
    EXPECT_EQ(map.getPlayerTownRefs(TPlayer(4)).count(TMapObjectRef(false, id)), 1u);
    expectBookkeepingMatches(map, "owner change");
}

TEST_F(MapTest, PrototypeNotices)
{
    TGameMap map = newMap(1, false);
    paintAll(map, false, eTerrainGrass);
    srand(7);
    TImpl impl = map._getImpl();
    // Only prototype 5 free in class 0 (when it has that many).
    const THero::TClassTraits &traits = THero::s_akClassTraits[0];
    ASSERT_GT(traits.m_numPrototypes, 5u);
    for (unsigned int p = 0; p < traits.m_numPrototypes; ++p)
        if (p != 5) {
            TTestObject<TPrison> pr(makeFootprintTemplate(PRISON, 0, {"T"}), THeroClass(0), p);
            place(map, pr, 10 + 2 * p, 10);
        }
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(map._getImpl()._pickAvailableHero(THeroClass(0)), 5u);
    EXPECT_EQ(map.getAvailableHeroesInClass(THeroClass(0)), std::set<unsigned int>{5});
    map.onHeroProtoChanged(THeroClass(0), 0, 5);
    EXPECT_EQ(map.getAvailableHeroesInClass(THeroClass(0)), std::set<unsigned int>{0});
    EXPECT_DEATH(map.onHeroProtoChanged(THeroClass(0), 1, 1), "");
    map.onHeroClassChanged(THeroClass(0), 1, THeroClass(0), 1); // freed, then taken again
    EXPECT_EQ(map.getAvailableHeroesInClass(THeroClass(0)), std::set<unsigned int>{0});
}

// ---------------------------------------------------------------------------
// Copy-on-write of the whole map

TEST_F(MapTest, SnapshotsStayUnchangedByEveryKindOfEdit)
{
    TGameMap map = buildSeededMap(&client, &factory, 1, true, 300, 11);
    ASSERT_GT(countMapObjects(map), 100u);
    std::vector<std::function<void(TGameMap &)>> edits = {
        [](TGameMap &m) { m.setName("Renamed"); },
        [](TGameMap &m) { m.setDesc("A new text"); },
        [](TGameMap &m) { m.setDifficulty(4); },
        [](TGameMap &m) { m.setRumors({TRumor("R", "T")}); },
        [](TGameMap &m) { m.getPLayer(true)->getPCell(3, 3)->setRoadType(eRoadDirt); },
        [](TGameMap &m) {
            TTileExtent e;
            m.removeObject(false, m.getLayer(false).getFirstObjectID(), &e);
        },
        [](TGameMap &m) {
            TTileExtent e;
            TMapLayerObjectID id = m.getLayer(true).getFirstObjectID();
            TTilePoint at = m.getObjectLoc(true, id);
            m.floatObject(true, id, &e);
            m.unfloatObject(true, at.x(), at.y(), &e);
        },
        [](TGameMap &m) {
            for (TMapLayerObjectID id : placementOrder(m.getLayer(false)))
                if (dynamic_cast<const TMonster *>(&m.getLayer(false).getObject(id)) != nullptr) {
                    dynamic_cast<TMonster *>(m.getPLayer(false)->getPObject(id))->setQuantity(77);
                    return;
                }
        },
        [](TGameMap &m) { m.removeSecondLayer(); },
        [](TGameMap &m) {
            TTestObject<TGenericObject> obj(makeFootprintTemplate(120, 0, {"P"}));
            for (unsigned int y = 0; y < m.getHeight(); ++y)
                for (unsigned int x = 0; x < m.getWidth(); ++x)
                    if (m.isValidPlacement(obj, false, x, y)) {
                        TTileExtent e;
                        m.placeObject(false, obj, x, y, &e);
                        return;
                    }
        },
    };
    auto saved = [](const TGameMap &m) {
        std::stringbuf buf;
        m.save(&buf);
        return buf.str();
    };
    for (size_t k = 0; k < edits.size(); ++k) {
        TGameMap snapshot = map;
        std::string before = dump(snapshot);
        std::string beforeBytes = saved(snapshot);
        TGameMap edited = map;
        edits[k](edited);
        EXPECT_TRUE(dump(snapshot) == before) << "edit " << k;
        EXPECT_TRUE(saved(snapshot) == beforeBytes) << "edit " << k;
        EXPECT_TRUE(dump(edited) != before) << "edit " << k;
        expectBookkeepingMatches(edited, "edit " + std::to_string(k));
    }
    // Renaming copies only the properties.
    TGameMap renamed = map;
    renamed.setName("Other");
    EXPECT_EQ(map.getName(), "");
    EXPECT_TRUE(renamed.getLayer(false)._sharesImplWith(map.getLayer(false)));
    EXPECT_EQ(&renamed._getImpl().books(), &map._getImpl().books());
}

TEST_F(MapTest, DestroyingAMapKeepsTheSnapshotsConditions)
{
    TGameMap *pMap = new TGameMap(newMap(0, false));
    TLCTimeExpires loss(30);
    TVCFlagAllMines win(true, false);
    pMap->setLossCondition(&loss);
    pMap->setVictoryCondition(&win);
    TGameMap snapshot = *pMap;
    delete pMap;
    ASSERT_NE(snapshot.getPLossCondition(), nullptr);
    EXPECT_TRUE(TLossCondition::equivalent(*snapshot.getPLossCondition(), loss));
    EXPECT_TRUE(TVictoryCondition::equivalent(*snapshot.getPVictoryCondition(), win));
}

// ---------------------------------------------------------------------------
// Bookkeeping under seeded random edits

TEST_F(MapTest, BookkeepingMatchesARecountAfterRandomEdits)
{
    for (unsigned int seed = 1; seed <= 4; ++seed) {
        TGameMap map = buildSeededMap(&client, &factory, 1, true, 150, seed);
        expectBookkeepingMatches(map, "built " + std::to_string(seed));
        std::mt19937 rng(seed);
        TObjectType randomHero = makeFootprintTemplate(RANDOM_HERO, 0, {"T"});
        for (int step = 0; step < 300; ++step) {
            bool second = rng() % 2 == 1;
            const TLayer &layer = map.getLayer(second);
            std::vector<TMapLayerObjectID> ids = placementOrder(layer);
            unsigned int op = rng() % 8;
            TTileExtent e;
            if (ids.empty() || op == 0) {
                TTestObject<TRandomHero> h(randomHero, TPlayer(rng() % 8));
                try {
                    map.placeObject(second, h, rng() % 72, rng() % 72, &e);
                } catch (const TPlaceObjectFailure &) {
                }
                continue;
            }
            TMapLayerObjectID id = ids[rng() % ids.size()];
            const TGameObject &obj = layer.getObject(id);
            switch (op) {
            case 1:
            case 2: map.removeObject(second, id, &e); break;
            case 3: {
                TTilePoint at = map.getObjectLoc(second, id);
                map.floatObject(second, id, &e);
                try {
                    map.unfloatObject(second, rng() % 72, rng() % 72, &e);
                } catch (const TPlaceObjectFailure &) {
                    if (rng() % 2)
                        map.removeFloatingObject(second);
                    else
                        map.unfloatObject(second, at.x(), at.y(), &e);
                }
                break;
            }
            case 4:
                if (const THero *h = dynamic_cast<const THero *>(&obj)) {
                    TPlayer old = h->getOwner();
                    unsigned int mask = map.getAvailableHeroOwnersMask();
                    TPlayer to = TPlayer(rng() % 8);
                    if (old != ePlayerNone && to != old && (mask & (1u << to))) {
                        THero *ph = dynamic_cast<THero *>(map.getPLayer(second)->getPObject(id));
                        ph->setOwner(to);
                        map.onHeroOwnerChanged(*ph, old);
                    }
                }
                break;
            case 5:
                if (const TTown *t = dynamic_cast<const TTown *>(&obj)) {
                    TPlayer old = t->getOwner();
                    TPlayer to = TPlayer(int(rng() % 9) - 1);
                    bool visitor = t->getPVisitingHero() != nullptr;
                    if (to != old && (!visitor || (to != ePlayerNone && (map.getAvailableHeroOwnersMask() & (1u << to))))) {
                        TTown *pt = dynamic_cast<TTown *>(map.getPLayer(second)->getPObject(id));
                        if (visitor)
                            pt->getPVisitingHero()->setOwner(to);
                        pt->setOwner(to);
                        map.onTownOwnerChanged(*pt, second, id, old);
                    }
                }
                break;
            case 6:
                if (dynamic_cast<const TPrison *>(&obj) != nullptr) {
                    THeroClass to = THeroClass(rng() % kNumHeroClasses);
                    std::set<unsigned int> free = map.getAvailableHeroesInClass(to);
                    if (!free.empty()) {
                        TPrison *pp = dynamic_cast<TPrison *>(map.getPLayer(second)->getPObject(id));
                        THeroClass oldClass = pp->getClass();
                        unsigned int oldProto = pp->getProtoNum();
                        pp->setClass(to);
                        pp->setProtoNum(*free.begin());
                        map.onHeroClassChanged(oldClass, oldProto, to, *free.begin());
                    }
                }
                break;
            case 7:
                if (const TNonRandomHero *h = dynamic_cast<const TNonRandomHero *>(&obj)) {
                    std::set<unsigned int> free = map.getAvailableHeroesInClass(h->getClass());
                    if (!free.empty()) {
                        THero *ph = dynamic_cast<THero *>(map.getPLayer(second)->getPObject(id));
                        unsigned int old = ph->getProtoNum();
                        ph->setProtoNum(*free.rbegin());
                        map.onHeroProtoChanged(ph->getClass(), old, *free.rbegin());
                    }
                }
                break;
            }
            if (step % 50 == 49)
                expectBookkeepingMatches(map, "seed " + std::to_string(seed) + " step " + std::to_string(step));
        }
        expectBookkeepingMatches(map, "seed " + std::to_string(seed) + " end");
        if (HasFailure())
            return;
    }
}

// ---------------------------------------------------------------------------
// Removal effects

TEST_F(MapTest, RemovingATownWithVisitor)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    TTestObject<TTown> town(townType(), TPlayer(2));
    TTestObject<TNonRandomHero> visitor = hero(TPlayer(2), 1, 2);
    town.setVisitingHero(&visitor);
    TMapLayerObjectID id = place(map, town, 10, 10);
    EXPECT_EQ(map.getNumTownsOnMap(), 1u);
    EXPECT_EQ(map._getImpl().books().m_numHeroes, 1u);
    THeroID heroID = THeroID(THero::s_akClassTraits[1].m_firstHero + 2);
    EXPECT_TRUE(map.isHeroOnMap(heroID));
    TTileExtent e;
    map.removeObject(false, id, &e);
    EXPECT_EQ(e, TTileExtent(TTilePoint(8, 9), TTilePoint(3, 2)));
    EXPECT_EQ(map.getNumTownsOnMap(), 0u);
    EXPECT_EQ(map._getImpl().books().m_numHeroes, 0u);
    EXPECT_FALSE(map.isHeroOnMap(heroID));
    EXPECT_FALSE(map.isPlayerPresent(TPlayer(2)));
    ASSERT_EQ(client.m_removed.size(), 1u);
    EXPECT_EQ(client.m_removed[0], std::make_pair(false, id));
}

TEST_F(MapTest, RemovalDropsConditionsThatLostTheirObject)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    TTestObject<TNonRandomHero> h = hero(TPlayer(0), 0, 0);
    TMapLayerObjectID hid = place(map, h, 10, 10);
    TTestObject<TMonster> m(monsterType());
    TMapLayerObjectID mid = place(map, m, 12, 10);
    TLCLoseHero loss(TMapObjectRef(false, hid));
    TVCDefeatMonster win(true, TMapObjectRef(false, mid));
    map.setLossCondition(&loss);
    map.setVictoryCondition(&win);
    TTileExtent e;
    map.removeObject(false, hid, &e);
    EXPECT_EQ(map.getPLossCondition(), nullptr);
    EXPECT_NE(map.getPVictoryCondition(), nullptr);
    // Setting a condition that finds no object is a caller's error.
    EXPECT_DEATH(map.setLossCondition(&loss), "valid");
    // Removing the monster drops only the victory condition.
    TLCTimeExpires days(5);
    map.setLossCondition(&days);
    map.removeObject(false, mid, &e);
    EXPECT_EQ(map.getPVictoryCondition(), nullptr);
    EXPECT_NE(map.getPLossCondition(), nullptr);
}

// The client hears of a removal after the conditions that lost their object
// have been dropped.
TEST_F(MapTest, ClientHearsOfRemovalsAfterConditionsAreDropped)
{
    struct TCheckingClient : public TGameMap::TClient {
        TGameMap *m_pMap = nullptr;
        std::vector<bool> m_lossGone;
        void onMapObjectRemoved(bool, TMapLayerObjectID) override
        {
            m_lossGone.push_back(m_pMap->getPLossCondition() == nullptr);
        }
    } checking;
    TGameMap map(&checking, &factory, 0, false);
    checking.m_pMap = &map;
    paintAll(map, false, eTerrainGrass);
    TTestObject<TNonRandomHero> h = hero(TPlayer(0), 0, 0);
    TMapLayerObjectID hid = place(map, h, 10, 10);
    TLCLoseHero loss(TMapObjectRef(false, hid));
    map.setLossCondition(&loss);
    TTileExtent e;
    map.removeObject(false, hid, &e);
    EXPECT_EQ(checking.m_lossGone, std::vector<bool>{true});
}

TEST_F(MapTest, ConditionSettersKeepEquivalentConditions)
{
    TGameMap map = newMap(0, false);
    TVCFlagAllMines a(true, true);
    map.setVictoryCondition(&a);
    const TVictoryCondition *stored = map.getPVictoryCondition();
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &a);
    TVCFlagAllMines same(true, true);
    map.setVictoryCondition(&same);
    EXPECT_EQ(map.getPVictoryCondition(), stored);
    map.setVictoryCondition(nullptr);
    EXPECT_EQ(map.getPVictoryCondition(), nullptr);
    map.setVictoryCondition(nullptr);
    // Validity rules.
    TTestObject<TTown> town(townType(), TPlayer(0));
    paintAll(map, false, eTerrainGrass);
    TMapLayerObjectID tid = place(map, town, 10, 10);
    const TImpl &impl = map._getImpl();
    EXPECT_TRUE(impl._isValid(TVCBuildHolyGrailStruct(TMapObjectRef())));
    EXPECT_TRUE(impl._isValid(TVCBuildHolyGrailStruct(TMapObjectRef(false, tid))));
    EXPECT_FALSE(impl._isValid(TVCDefeatHero(TMapObjectRef(false, tid)))); // no visitor
    EXPECT_FALSE(impl._isValid(TVCCaptureTown(true, true, TMapObjectRef(false, 99))));
    EXPECT_FALSE(impl._isValid(TLCLoseTown(TMapObjectRef(true, tid))));
    EXPECT_TRUE(impl._isValid(TLCTimeExpires(0)));
}

TEST_F(MapTest, ConditionRecordsRoundTrip)
{
    TGameMap map = newMap(0, true);
    paintAll(map, true, eTerrainGrass);
    TTestObject<TTown> town(townType(), TPlayer(0));
    TMapLayerObjectID tid = place(map, town, 10, 10, true);
    TVCTransportArtifact win(true, TArtifact(9), TMapObjectRef(true, tid));
    TLCTimeExpires loss(0);
    map.setVictoryCondition(&win);
    map.setLossCondition(&loss);
    std::stringbuf buf;
    TRawOStream os(&buf);
    map._getImpl()._writeVictoryCondition(&os);
    map._getImpl()._writeLossCondition(&os);
    // kind 10, flags, artifact, trigger cell (10, 10) on level 1; kind 2 and 0 days.
    EXPECT_EQ(hex(buf.str()), hex(bytes({10, 1, 1, 9, 10, 10, 1, 2, 0, 0})));
    TRawIStream is(&buf);
    TVictoryConditionData vd;
    TLossConditionData ld;
    is >> vd >> ld;
    std::unique_ptr<TVictoryCondition> v(map._getImpl()._reconstructVictoryCondition(vd));
    std::unique_ptr<TLossCondition> l(map._getImpl()._reconstructLossCondition(ld));
    EXPECT_TRUE(TVictoryCondition::equivalent(*v, win));
    EXPECT_TRUE(TLossCondition::equivalent(*l, loss));
    // No conditions: two bytes 255.
    TGameMap empty = newMap(0, false);
    std::stringbuf b2;
    TRawOStream os2(&b2);
    empty._getImpl()._writeVictoryCondition(&os2);
    empty._getImpl()._writeLossCondition(&os2);
    EXPECT_EQ(hex(b2.str()), hex(bytes({255, 255})));
    // Any-town grail condition.
    TVCBuildHolyGrailStruct any{TMapObjectRef()};
    empty.setVictoryCondition(&any);
    std::stringbuf b3;
    TRawOStream os3(&b3);
    empty._getImpl()._writeVictoryCondition(&os3);
    EXPECT_EQ(hex(b3.str()), hex(bytes({4, 1, 1, 255, 255, 255})));
}

TEST_F(MapTest, DamagedConditionRecordsAreRefused)
{
    TGameMap map = newMap(0, false);
    struct {
        const char *what;
        std::string victory;
        std::string loss;
    } cases[] = {
        {"victory kind 11", bytes({11, 0, 0}), bytes({255})},
        {"loss kind 3", bytes({255}), bytes({3})},
        {"town location without a town", bytes({6, 1, 1, 5, 5, 0}), bytes({255})},
        {"second level on a one-level map", bytes({6, 1, 1, 5, 5, 1}), bytes({255})},
        {"location outside the map", bytes({7, 1, 1, 200, 5, 0}), bytes({255})},
        {"any-town with a location", bytes({4, 1, 1, 3, 255, 255}), bytes({255})},
        {"hall level 3", bytes({3, 1, 1, 5, 5, 0, 3, 0}), bytes({255})},
        {"artifact out of range", bytes({0, 1, 1, 127}), bytes({255})},
        {"lose hero without a hero", bytes({255}), bytes({1, 4, 4, 0})},
    };
    for (const auto &c : cases) {
        std::stringbuf buf(c.victory + c.loss);
        TRawIStream is(&buf);
        bool refused = false;
        try {
            TVictoryConditionData vd;
            TLossConditionData ld;
            is >> vd >> ld;
            std::unique_ptr<TVictoryCondition> v(map._getImpl()._reconstructVictoryCondition(vd));
            std::unique_ptr<TLossCondition> l(map._getImpl()._reconstructLossCondition(ld));
        } catch (const TDamagedRecord &) {
            refused = true;
        }
        EXPECT_TRUE(refused) << c.what;
    }
}

TEST_F(MapTest, TerrainChangeRemovesWhatMayNotStay)
{
    TGameMap map = newMap(0, false);
    paintAll(map, false, eTerrainGrass);
    TTerrainMask land = TTerrainMask().set().reset(eTerrainRock).reset(eTerrainWater);
    TTestObject<TMine> mine(makeFootprintTemplate(MINE, 0, {"PBT"}, false, land), ePlayerNone);
    TMapLayerObjectID id = place(map, mine, 10, 10);
    TTileExtent e(TTilePoint(99, 99), TTilePoint(1, 1));
    // Water under the passable cell keeps it.
    map.getPLayer(false)->getPCell(8, 10)->setTerrainType(eTerrainWater);
    EXPECT_FALSE(map.onTerrainTypeChanged(false, 8, 10, eTerrainGrass, &e));
    EXPECT_EQ(e.left(), 99u);
    // Water under a blocked cell removes it.
    map.getPLayer(false)->getPCell(9, 10)->setTerrainType(eTerrainWater);
    EXPECT_TRUE(map.onTerrainTypeChanged(false, 9, 10, eTerrainGrass, &e));
    EXPECT_EQ(e, TTileExtent(TTilePoint(8, 10), TTilePoint(3, 1)));
    EXPECT_FALSE(map.getLayer(false).isObjectIDValid(id));
    EXPECT_EQ(map._getImpl().books().m_numMines, 0u);

    // A shipyard loses its only water.
    map.getPLayer(false)->getPCell(21, 21)->setTerrainType(eTerrainWater);
    TTestObject<TFlaggableObject> yard(makeFootprintTemplate(SHIPYARD, 0, {"BBT"}), ePlayerNone);
    TMapLayerObjectID yid = place(map, yard, 20, 20);
    map.getPLayer(false)->getPCell(30, 30)->setTerrainType(eTerrainWater);
    map.getPLayer(false)->getPCell(30, 30)->setTerrainType(eTerrainGrass);
    EXPECT_FALSE(map.onTerrainTypeChanged(false, 30, 30, eTerrainWater, &e));
    map.getPLayer(false)->getPCell(21, 21)->setTerrainType(eTerrainGrass);
    EXPECT_TRUE(map.onTerrainTypeChanged(false, 21, 21, eTerrainWater, &e));
    EXPECT_FALSE(map.getLayer(false).isObjectIDValid(yid));

    // Two objects removed by one change: the bounding rectangle of both.
    TTestObject<TGenericObject> a(makeFootprintTemplate(120, 0, {"BB"}, false, land));
    TTestObject<TGenericObject> b(makeFootprintTemplate(120, 0, {"BP", "PP"}, false, land));
    place(map, a, 15, 15);
    place(map, b, 14, 16);
    ASSERT_EQ(map.getLayer(false).getNumObjectIDsAtCell(14, 15), 2u);
    map.getPLayer(false)->getPCell(14, 15)->setTerrainType(eTerrainWater);
    // b's cell over (14, 15) is (0, 1): passable -> stays; a's (1, 0) blocked -> goes.
    EXPECT_TRUE(map.onTerrainTypeChanged(false, 14, 15, eTerrainGrass, &e));
    EXPECT_EQ(e, TTileExtent(TTilePoint(14, 15), TTilePoint(2, 1)));
    TTestObject<TGenericObject> c(makeFootprintTemplate(120, 0, {"B"}, false, land));
    TTestObject<TGenericObject> d(makeFootprintTemplate(121, 0, {"BB", "BB"}, false, land));
    place(map, c, 30, 5);
    place(map, d, 31, 6);
    map.getPLayer(false)->getPCell(30, 5)->setTerrainType(eTerrainWater);
    EXPECT_TRUE(map.onTerrainTypeChanged(false, 30, 5, eTerrainGrass, &e));
    EXPECT_EQ(e, TTileExtent(TTilePoint(30, 5), TTilePoint(2, 2)));
    expectBookkeepingMatches(map, "terrain");
}

TEST_F(MapTest, RemovingTheSecondLevelRemovesEveryObjectThere)
{
    TGameMap map = newMap(0, true);
    paintAll(map, true, eTerrainGrass);
    TTestObject<TTown> town(townType(), TPlayer(0));
    TMapLayerObjectID tid = place(map, town, 10, 10, true);
    TTestObject<TMonster> m(monsterType());
    place(map, m, 20, 20, true);
    TTestObject<TMine> mine(mineType(), TPlayer(1));
    TMapLayerObjectID mid = place(map, mine, 25, 25, true);
    TTileExtent e;
    map.floatObject(true, mid, &e); // a lifted mine is still on the map
    TVCCaptureTown win(true, true, TMapObjectRef(true, tid));
    map.setVictoryCondition(&win);
    map.removeSecondLayer();
    EXPECT_FALSE(map.isTwoLayer());
    EXPECT_EQ(client.m_removed.size(), 3u);
    EXPECT_EQ(map.getPVictoryCondition(), nullptr);
    EXPECT_EQ(map._getImpl().books().m_numMines, 0u);
    EXPECT_EQ(map.getNumTownsOnMap(), 0u);
    EXPECT_EQ(map.getNumPlayableSlots(), 0u);
    expectBookkeepingMatches(map, "second level removed");
}

// The seeded map saves and reads back to the same objects, cells and
// bookkeeping (a hero never stands on a town's anchor, so no hero is read
// back as a town's visitor).
TEST_F(MapTest, SeededMapReadsBackTheSame)
{
    for (unsigned int seed : {3u, 5u}) {
        TGameMap map = buildSeededMap(&client, &factory, 1, true, 400, seed);
        std::stringbuf buf;
        map.save(&buf);
        TGameMap read(&client, &factory, &buf, 14);
        EXPECT_TRUE(dump(read) == dump(map)) << seed;
        EXPECT_TRUE(read._getImpl().books() == map._getImpl().books()) << seed;
        for (int p = 0; p < kNumPlayers; ++p)
            EXPECT_TRUE(read._getImpl().playerBooks(TPlayer(p)) == map._getImpl().playerBooks(TPlayer(p))) << seed;
        expectBookkeepingMatches(read, "read back");
    }
}
