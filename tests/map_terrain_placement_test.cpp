#include "TerrainPlacement.h"

#include "Hero.h"

#include "support/GameData.h"
#include "support/MapBuilder.h"
#include "support/TerrainTestMap.h"
#include "support/TestMapFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

typedef TGameMap::TLayer TLayer;

// Records every callback with the level's state at that moment.
class TRecordingClient : public TTerrainPlacementOpClient {
public:
    struct TChange {
        bool bSecondLayer;
        unsigned int x, y;
        TTerrainType oldType;
    };
    struct TUpdate {
        bool bSecondLayer;
        unsigned int left, top, width, height;
    };

    explicit TRecordingClient(const TGameMap *pMap = nullptr) : _m_pMap(pMap) {}

    void onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldType) override
    {
        m_events.push_back("T" + std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(oldType));
        m_changes.push_back(TChange{bSecondLayer, x, y, oldType});
        if (_m_pMap != nullptr) {
            // The cell already has the new terrain and a full tile of it.
            const TLayer::TCell &cell = _m_pMap->getLayer(bSecondLayer).getCell(x, y);
            EXPECT_NE(oldType, cell.getTerrainType());
            EXPECT_TRUE(getTerrainTypeTraits(cell.getTerrainType()).isFullTile(cell.getTileNum()));
            EXPECT_FALSE(cell.getBHFlipped() || cell.getBVFlipped());
        }
    }

    void onTerrainUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                          unsigned int height) override
    {
        m_events.push_back("U" + std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) +
                           "x" + std::to_string(height));
        m_updates.push_back(TUpdate{bSecondLayer, left, top, width, height});
    }

    void clear()
    {
        m_events.clear();
        m_changes.clear();
        m_updates.clear();
    }

    std::vector<std::string> m_events;
    std::vector<TChange> m_changes;
    std::vector<TUpdate> m_updates;

private:
    const TGameMap *_m_pMap;
};

void paint(TGameMap *pMap, TTerrainType t, unsigned int left, unsigned int top, unsigned int width,
           unsigned int height, unsigned int frequency = 4, bool bSecondLayer = false)
{
    TRecordingClient client;
    TTerrainPlacementOp op(&client, pMap, bSecondLayer, t, frequency);
    op(left, top, width, height);
}

// The tile and mirroring of a cell fit its terrain and neighbourhood.
::testing::AssertionResult cellTileFits(const TLayer &layer, unsigned int x, unsigned int y)
{
    const TLayer::TCell &cell = layer.getCell(x, y);
    const TTerrainType t = cell.getTerrainType();
    const TTerrainTypeTraits &traits = getTerrainTypeTraits(t);
    TGroundShape shape;
    TFlippedState flipped;
    computeCellGroundShape(layer, x, y, &shape, &flipped);
    const unsigned int tile = cell.getTileNum();
    if (tile >= traits.getNumTiles())
        return ::testing::AssertionFailure() << "tile " << tile << " beyond the tileset of " << t;
    if (traits.getTileGroundShape(tile) != shape)
        return ::testing::AssertionFailure() << "terrain " << t << " tile " << tile << " has shape "
                                             << traits.getTileGroundShape(tile) << ", the cell calls for " << shape;
    TFlippedState drawn(cell.getBHFlipped(), cell.getBVFlipped());
    if (t == eTerrainRock) {
        if (drawn != TFlippedState(false, false))
            return ::testing::AssertionFailure() << "rock drawn mirrored";
        drawn = TRockTraits::getTileFlippedState(tile);
    }
    if (drawn != flipped)
        return ::testing::AssertionFailure() << "terrain " << t << " shape " << shape << " mirrored ("
                                             << drawn.m_bHFlipped << drawn.m_bVFlipped << "), the cell calls for ("
                                             << flipped.m_bHFlipped << flipped.m_bVFlipped << ")";
    return ::testing::AssertionSuccess();
}

void expectLevelValidAndTiled(const TLayer &layer)
{
    for (unsigned int y = 0; y < layer.getHeight(); ++y) {
        for (unsigned int x = 0; x < layer.getWidth(); ++x) {
            EXPECT_FALSE(isInvalid(layer, x, y)) << "cell " << x << "," << y;
            EXPECT_TRUE(cellTileFits(layer, x, y)) << "cell " << x << "," << y;
        }
    }
}

bool insideAny(const std::vector<TRecordingClient::TUpdate> &updates, unsigned int x, unsigned int y)
{
    for (const TRecordingClient::TUpdate &u : updates)
        if (x >= u.left && x < u.left + u.width && y >= u.top && y < u.top + u.height)
            return true;
    return false;
}

} // namespace

TEST(TerrainPlacementOp, OneGrassCellInOpenWater)
{
    TGameMap map = makeTerrainTestMap(0, false);
    std::srand(1);
    TRecordingClient client(&map);
    {
        TTerrainPlacementOp op(&client, &map, false, eTerrainGrass, 4);
        op(10, 10, 1, 1);
        const std::vector<std::string> kPainted = {"T10,10:8", "U10,10 1x1"};
        EXPECT_EQ(kPainted, client.m_events);
    }
    // The end of the stroke paints above, left and above-left, leaving a 2 by
    // 2 block, and reports the block with the ring of water around it.
    const std::vector<std::string> kAll = {"T10,10:8", "U10,10 1x1", "T10,9:8", "T9,10:8", "T9,9:8", "U8,8 4x4"};
    EXPECT_EQ(kAll, client.m_events);
    const TLayer &layer = map.getLayer(false);
    for (unsigned int y = 8; y < 12; ++y)
        for (unsigned int x = 8; x < 12; ++x)
            EXPECT_EQ((x == 9 || x == 10) && (y == 9 || y == 10) ? eTerrainGrass : eTerrainWater,
                      layer.getCell(x, y).getTerrainType());
    expectLevelValidAndTiled(layer);
    for (const TRecordingClient::TChange &c : client.m_changes)
        EXPECT_FALSE(c.bSecondLayer);
}

TEST(TerrainPlacementOp, SeededStrokesKeepTheLevelValid)
{
    // Brush walks and fills of every terrain, many near the borders, on a
    // valid level: after each stroke the whole level is valid and tiled, the
    // reports cover every changed cell, and every cell whose terrain changed
    // was reported once with its old terrain.
    TGameMap map = makeTerrainTestMap(0, true);
    const bool bSecondLayer = true;
    std::srand(20261214);
    const unsigned int side = map.getWidth();
    for (int stroke = 0; stroke < 160; ++stroke) {
        const TTerrainType t = TTerrainType(std::rand() % kNumTerrainTypes);
        const unsigned int frequency = std::rand() % 9;
        const std::vector<uint32_t> before = levelCellWords(map.getLayer(bSecondLayer));
        TRecordingClient client(&map);
        {
            TTerrainPlacementOp op(&client, &map, bSecondLayer, t, frequency);
            if (std::rand() % 3 == 0) {
                // A fill.
                const unsigned int left = std::rand() % side, top = std::rand() % side;
                op(left, top, 1 + std::rand() % (side - left), 1 + std::rand() % (side - top));
            } else {
                // A brush walk, starting near an edge half of the time.
                const unsigned int brush = 1 + std::rand() % 4;
                int x = std::rand() % 2 ? 0 : std::rand() % side;
                int y = std::rand() % side;
                const int steps = 1 + std::rand() % 12;
                for (int i = 0; i < steps; ++i) {
                    x = clamp(0, x + std::rand() % 3 - 1, int(side - brush));
                    y = clamp(0, y + std::rand() % 3 - 1, int(side - brush));
                    op(x, y, brush, brush);
                }
            }
        }
        SCOPED_TRACE(testing::Message() << "stroke " << stroke << " terrain " << t);
        const TLayer &layer = map.getLayer(bSecondLayer);
        expectLevelValidAndTiled(layer);
        if (HasFailure())
            return;

        const std::vector<uint32_t> after = levelCellWords(layer);
        std::map<std::pair<unsigned int, unsigned int>, int> numChanges;
        for (const TRecordingClient::TChange &c : client.m_changes) {
            EXPECT_TRUE(c.bSecondLayer);
            ++numChanges[std::make_pair(c.x, c.y)];
            EXPECT_EQ(TTerrainType(before[c.y * side + c.x] & 0xF), c.oldType);
        }
        for (const TRecordingClient::TUpdate &u : client.m_updates)
            EXPECT_TRUE(u.bSecondLayer);
        for (unsigned int y = 0; y < side; ++y) {
            for (unsigned int x = 0; x < side; ++x) {
                const uint32_t b = before[y * side + x], a = after[y * side + x];
                const auto it = numChanges.find(std::make_pair(x, y));
                if ((a & 0xF) != (b & 0xF)) {
                    EXPECT_TRUE(it != numChanges.end() && it->second == 1) << "terrain change at " << x << "," << y;
                    EXPECT_EQ(unsigned(t), a & 0xF);
                } else {
                    EXPECT_TRUE(it == numChanges.end()) << "reported unchanged terrain at " << x << "," << y;
                }
                if (a != b) {
                    EXPECT_TRUE(insideAny(client.m_updates, x, y)) << "unreported change at " << x << "," << y;
                }
            }
        }
        if (HasFailure())
            return;
    }
    // The other level was never touched.
    for (unsigned int y = 0; y < side; ++y)
        for (unsigned int x = 0; x < side; ++x)
            ASSERT_EQ(eTerrainWater, map.getLayer(false).getCell(x, y).getTerrainType());
}

TEST(TerrainPlacementOp, AnOperationThatChangesNothingReportsNothing)
{
    TGameMap map = makeTerrainTestMap(0, false);
    TRecordingClient client;
    { TTerrainPlacementOp op(&client, &map, false, eTerrainLava, 8); }
    EXPECT_TRUE(client.m_events.empty());

    // Painting water on open water only draws the full tiles afresh; the
    // end of the stroke keeps them and reports nothing more.
    const std::vector<uint32_t> before = levelCellWords(map.getLayer(false));
    {
        TTerrainPlacementOp op(&client, &map, false, eTerrainWater, 8);
        op(5, 5, 3, 3);
    }
    const std::vector<std::string> kEvents = {"U5,5 3x3"};
    EXPECT_EQ(kEvents, client.m_events);
    const std::vector<uint32_t> after = levelCellWords(map.getLayer(false));
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            EXPECT_TRUE(i % map.getWidth() >= 5 && i % map.getWidth() < 8 && i / map.getWidth() >= 5 &&
                        i / map.getWidth() < 8);
        }
}

TEST(TerrainPlacementOp, RepaintingTheSameTerrainReRollsThenRestoresTheEdge)
{
    TGameMap map = makeTerrainTestMap(0, false);
    paint(&map, eTerrainGrass, 10, 10, 6, 6);
    const TLayer &layer = map.getLayer(false);
    const TLayer::TCell edge = layer.getCell(10, 12); // a west edge of the grass
    ASSERT_FALSE(getTerrainTypeTraits(eTerrainGrass).isFullTile(edge.getTileNum()));
    TRecordingClient client;
    {
        TTerrainPlacementOp op(&client, &map, false, eTerrainGrass, 0);
        op(10, 12, 1, 1);
        EXPECT_TRUE(getTerrainTypeTraits(eTerrainGrass).isFullTile(map.getLayer(false).getCell(10, 12).getTileNum()));
    }
    EXPECT_TRUE(client.m_changes.empty());
    const TLayer::TCell &now = map.getLayer(false).getCell(10, 12);
    EXPECT_EQ(getTerrainTypeTraits(eTerrainGrass).getTileGroundShape(edge.getTileNum()),
              getTerrainTypeTraits(eTerrainGrass).getTileGroundShape(now.getTileNum()));
    EXPECT_EQ(edge.getBHFlipped(), now.getBHFlipped());
    EXPECT_EQ(edge.getBVFlipped(), now.getBVFlipped());
    ASSERT_EQ(2u, client.m_updates.size());
    EXPECT_EQ(10u, client.m_updates[1].left);
    EXPECT_EQ(12u, client.m_updates[1].top);
}

TEST(TerrainPlacementOp, RepairAbsorbsStripsAndJoinsWater)
{
    // A band of dirt two cells wide that leaves a one-cell strip of grass
    // against other dirt: the strip becomes dirt.
    TGameMap map = makeTerrainTestMap(0, false);
    paint(&map, eTerrainGrass, 4, 4, 20, 20);
    paint(&map, eTerrainDirt, 8, 6, 2, 14);
    TRecordingClient client(&map);
    {
        TTerrainPlacementOp op(&client, &map, false, eTerrainDirt, 4);
        op(11, 6, 2, 14);
    }
    const TLayer &layer = map.getLayer(false);
    for (unsigned int y = 7; y < 19; ++y)
        EXPECT_EQ(eTerrainDirt, layer.getCell(10, y).getTerrainType()) << y;
    expectLevelValidAndTiled(layer);

    // Water whose like neighbours fall into two runs: the cheapest gap of the
    // first such cell is filled (a diagonal cell, the earliest on equal cost
    // counted from the first like direction), until every run is joined.
    paint(&map, eTerrainWater, 14, 14, 2, 2);
    client.clear();
    {
        TTerrainPlacementOp op(&client, &map, false, eTerrainWater, 4);
        op(16, 15, 2, 2);
    }
    expectLevelValidAndTiled(layer);
    EXPECT_EQ(eTerrainWater, layer.getCell(16, 14).getTerrainType());
    EXPECT_EQ(eTerrainWater, layer.getCell(17, 14).getTerrainType());
    EXPECT_EQ(eTerrainGrass, layer.getCell(15, 16).getTerrainType());
    EXPECT_EQ(6u, client.m_changes.size());
}

// The map of the README's picture is painted through the operations: every
// cell of both levels obeys the terrain rules and shows the tile its
// neighbourhood calls for, no river or road lies on water or rock, and the
// two first players each have a town and a hero. The seeded map's patches,
// set cell by cell, break the rules the painted map keeps.
TEST(TerrainPlacementOp, PaintedMapOfTheBuilderShowsTheTilesTheEditorChooses)
{
    loadGameDataForTests();
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    const TGameMap map = buildPaintedMap(&client, &factory, 1, 150, 7);
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second level" : "surface");
        const TLayer &layer = map.getLayer(second);
        expectLevelValidAndTiled(layer);
        std::set<TTerrainType> terrains;
        unsigned int lines = 0;
        for (unsigned int y = 0; y < layer.getHeight(); ++y)
            for (unsigned int x = 0; x < layer.getWidth(); ++x) {
                const TLayer::TCell &cell = layer.getCell(x, y);
                terrains.insert(cell.getTerrainType());
                if (cell.getRiverType() != 0 || cell.getRoadType() != 0) {
                    ++lines;
                    EXPECT_NE(eTerrainWater, cell.getTerrainType()) << x << "," << y;
                    EXPECT_NE(eTerrainRock, cell.getTerrainType()) << x << "," << y;
                }
            }
        EXPECT_GE(terrains.size(), second ? 2u : 6u);
        if (!second) {
            EXPECT_GT(lines, 20u);
        }
    }
    std::set<int> heroOwners;
    const TLayer &surface = map.getLayer(false);
    for (auto id = surface.objectIDBegin(); id != surface.objectIDEnd(); ++id)
        if (const THero *hero = dynamic_cast<const THero *>(surface.getPObject(*id)))
            heroOwners.insert(hero->getOwner());
    for (int p = 0; p < 2; ++p) {
        EXPECT_FALSE(map.getPlayerTownRefs(TPlayer(p)).empty()) << "player " << p;
        EXPECT_TRUE(heroOwners.count(p)) << "player " << p;
    }

    const TGameMap seeded = buildSeededMap(&client, &factory, 1, false, 0, 7);
    bool anyUnfit = false;
    for (unsigned int y = 0; y < seeded.getHeight() && !anyUnfit; ++y)
        for (unsigned int x = 0; x < seeded.getWidth() && !anyUnfit; ++x)
            anyUnfit = !cellTileFits(seeded.getLayer(false), x, y);
    EXPECT_TRUE(anyUnfit);
}

// Every map the map file tool writes, its largest (144 by 144 cells with
// patches of every terrain) and the painted one of the README's picture,
// obeys the terrain rules on both levels, so a 2x2 brush stroke near the
// top-left corner changes the terrain and tiles only around it.
TEST(TerrainPlacementOp, EveryMapOfTheToolShowsTheTilesTheEditorChooses)
{
    loadGameDataForTests();
    TRecordingMapClient mapClient;
    TTestMapObjectFactory factory;
    for (bool bPainted : {false, true}) {
        SCOPED_TRACE(bPainted ? "painted map" : "largest map");
        TGameMap map = buildToolMap(&mapClient, &factory, bPainted, 7);
        ASSERT_TRUE(map.isTwoLayer());
        EXPECT_EQ(bPainted ? 72u : 144u, map.getWidth());
        if (!bPainted) {
            EXPECT_GE(countMapObjects(map), 1900u);
        }
        for (bool second : {false, true}) {
            SCOPED_TRACE(second ? "second level" : "surface");
            expectLevelValidAndTiled(map.getLayer(second));
        }
        const TTerrainType before = map.getLayer(false).getCell(2, 2).getTerrainType();
        TRecordingClient client;
        {
            TTerrainPlacementOp op(&client, &map, false, before == eTerrainSand ? eTerrainDirt : eTerrainSand, 4);
            op(2, 2, 2, 2);
        }
        ASSERT_FALSE(client.m_updates.empty());
        for (const TRecordingClient::TChange &c : client.m_changes) {
            EXPECT_LT(c.x, 12u);
            EXPECT_LT(c.y, 12u);
        }
        for (const TRecordingClient::TUpdate &u : client.m_updates) {
            EXPECT_LE(u.left + u.width, 14u);
            EXPECT_LE(u.top + u.height, 14u);
        }
    }
}

TEST(TerrainRules, BorderCellsAreNeverStrips)
{
    TGameMap map = makeTerrainTestMap(0, false);
    TLayer *pLayer = map.getPLayer(false);
    const unsigned int last = pLayer->getWidth() - 1;
    // Lone grass cells on the borders: their missing neighbours do not make
    // a strip across the border.
    for (unsigned int i : {0u, 5u, last}) {
        pLayer->getPCell(0, i)->setTerrainType(eTerrainGrass);
        pLayer->getPCell(i, 0)->setTerrainType(eTerrainGrass);
    }
    const TLayer &layer = *pLayer;
    EXPECT_FALSE(isInvalidHoriz(layer, 0, 5));
    EXPECT_TRUE(isInvalidVert(layer, 0, 5));
    EXPECT_FALSE(isInvalidVert(layer, 5, 0));
    EXPECT_TRUE(isInvalidHoriz(layer, 5, 0));
    EXPECT_FALSE(isInvalidHoriz(layer, 0, 0) || isInvalidVert(layer, 0, 0));
    EXPECT_FALSE(isInvalidHoriz(layer, last, 0) || isInvalidVert(layer, 0, last));
}

TEST(TerrainRules, SpanRuleForWaterAndRock)
{
    TGameMap map = makeTerrainTestMap(0, false);
    paint(&map, eTerrainGrass, 0, 0, 36, 36);
    TLayer *pLayer = map.getPLayer(false);
    const TLayer &layer = *pLayer;
    auto set = [&](std::initializer_list<std::pair<unsigned int, unsigned int>> cells, TTerrainType t) {
        for (auto p : cells)
            pLayer->getPCell(p.first, p.second)->setTerrainType(t);
    };
    // A plus of water: its four arms are four separate runs around the
    // centre, which breaks no strip rule.
    set({{10, 10}, {10, 9}, {11, 10}, {10, 11}, {9, 10}}, eTerrainWater);
    EXPECT_TRUE(hasMultipleAdjSimilarSpans(layer, 10, 10));
    EXPECT_FALSE(isInvalidHoriz(layer, 10, 10) || isInvalidVert(layer, 10, 10));
    EXPECT_TRUE(isInvalid(layer, 10, 10));
    // Filling the corners joins them into one run.
    set({{11, 9}}, eTerrainWater);
    EXPECT_TRUE(hasMultipleAdjSimilarSpans(layer, 10, 10));
    set({{11, 11}, {9, 11}}, eTerrainWater);
    EXPECT_FALSE(hasMultipleAdjSimilarSpans(layer, 10, 10));
    // A diagonal counts only beside a like orthogonal neighbour: water to the
    // north and the south-east alone make one run.
    set({{20, 20}, {20, 19}, {21, 21}}, eTerrainWater);
    EXPECT_FALSE(hasMultipleAdjSimilarSpans(layer, 20, 20));
    // Land is exempt: the plus in grass on sand breaks no rule.
    set({{10, 10}, {10, 9}, {11, 10}, {10, 11}, {9, 10}, {11, 9}, {11, 11}, {9, 11}, {9, 9}}, eTerrainSand);
    set({{10, 10}, {10, 9}, {11, 10}, {10, 11}, {9, 10}}, eTerrainGrass);
    EXPECT_TRUE(hasMultipleAdjSimilarSpans(layer, 10, 10));
    EXPECT_FALSE(isInvalid(layer, 10, 10));
    // Beyond the level's edge the cell itself stands in: water on the left
    // border with water to the east only has two runs, west and east.
    set({{0, 5}, {1, 5}}, eTerrainWater);
    EXPECT_TRUE(hasMultipleAdjSimilarSpans(layer, 0, 5));
}

TEST(TerrainTileChoice, EveryValidNeighbourPatternHasATile)
{
    // For every terrain, every pattern of its eight neighbours drawn from
    // one terrain per kind of edge (the same terrain, another that asks for
    // no edge, one asking for dirt, one asking for sand), with the cells two
    // steps away both alike and unlike: where the centre obeys the terrain
    // rules it gets a shape and mirroring that its tileset holds, never
    // shape 1.
    TGameMap map = makeTerrainTestMap(0, false);
    TLayer *pLayer = map.getPLayer(false);
    const TLayer &layer = *pLayer;
    const unsigned int c = 18;
    for (int t = 0; t < kNumTerrainTypes; ++t) {
        const TTerrainType own = TTerrainType(t);
        std::vector<TTerrainType> kinds = {own};
        std::set<int> seenEdges;
        for (int o = 0; o < kNumTerrainTypes; ++o) {
            if (o != t && seenEdges.insert(getTransType(own, TTerrainType(o))).second)
                kinds.push_back(TTerrainType(o));
        }
        std::set<int> shapes;
        unsigned int numPatterns = 1;
        for (size_t i = 0; i < kNumAdjacentDirs; ++i)
            numPatterns *= kinds.size();
        const TTerrainTypeTraits &traits = getTerrainTypeTraits(own);
        for (unsigned int p = 0; p < numPatterns; ++p) {
            for (int far = 0; far < 2; ++far) {
                pLayer->getPCell(c, c)->setTerrainType(own);
                unsigned int v = p;
                for (unsigned int d = 0; d < kNumAdjacentDirs; ++d) {
                    pLayer->getPCell(adjacentPoint(c, c, d))->setTerrainType(kinds[v % kinds.size()]);
                    v /= kinds.size();
                }
                const TTerrainType outer = far ? kinds.back() : own;
                for (auto q : {std::make_pair(c + 2, c), std::make_pair(c - 2, c), std::make_pair(c, c + 2),
                               std::make_pair(c, c - 2)})
                    pLayer->getPCell(q.first, q.second)->setTerrainType(outer);
                if (isInvalid(layer, c, c))
                    continue;
                TGroundShape shape;
                TFlippedState flipped;
                computeCellGroundShape(layer, c, c, &shape, &flipped);
                ASSERT_NE(1, shape);
                ASSERT_GT(traits.getNumTilesOfShape(shape, flipped), 0u)
                    << "terrain " << t << " pattern " << p << " shape " << shape << " (" << flipped.m_bHFlipped
                    << flipped.m_bVFlipped << ")";
                shapes.insert(shape);
            }
        }
        if (own == eTerrainWater || own == eTerrainRock || own == eTerrainDirt) {
            for (int s : shapes)
                EXPECT_GT(traits.getNumTilesOfShape(TGroundShape(s), TFlippedState(false, false)) +
                              traits.getNumTilesOfShape(TGroundShape(s), TFlippedState(true, true)) +
                              traits.getNumTilesOfShape(TGroundShape(s), TFlippedState(true, false)) +
                              traits.getNumTilesOfShape(TGroundShape(s), TFlippedState(false, true)),
                          0u);
        }
        if (own == eTerrainSand)
            EXPECT_EQ(std::set<int>{eGS_full}, shapes);
        else
            EXPECT_GT(shapes.size(), 6u) << t;
    }
}

TEST(TerrainTileChoice, CellTilesOnALevel)
{
    TGameMap map = makeTerrainTestMap(0, false);
    paint(&map, eTerrainGrass, 0, 0, 36, 36);
    TLayer *pLayer = map.getPLayer(false);
    const TLayer &layer = *pLayer;

    // A grass cell among grass keeps its full tile (special or not) and
    // loses any mirroring; one with a transition tile gets a full tile.
    pLayer->getPCell(5, 5)->setTileNum(60);
    pLayer->getPCell(5, 5)->setBHFlipped(true);
    pLayer->getPCell(7, 5)->setTileNum(10);
    paint(&map, eTerrainGrass, 30, 30, 1, 1, 0);
    EXPECT_EQ(60u, layer.getCell(5, 5).getTileNum());
    EXPECT_FALSE(layer.getCell(5, 5).getBHFlipped());
    EXPECT_TRUE(getTerrainTypeTraits(eTerrainGrass).isFullTile(layer.getCell(7, 5).getTileNum()));

    // Dirt to the north and west of a grass cell: shape 2 unmirrored; where
    // the grass goes on beyond a corner of the dirt, shape 6.
    paint(&map, eTerrainDirt, 10, 8, 6, 2);
    paint(&map, eTerrainDirt, 8, 8, 2, 6);
    TGroundShape shape;
    TFlippedState flipped;
    computeCellGroundShape(layer, 10, 10, &shape, &flipped);
    EXPECT_EQ(2, shape);
    EXPECT_EQ(TFlippedState(false, false), flipped);
    paint(&map, eTerrainDirt, 10, 24, 6, 2);
    paint(&map, eTerrainDirt, 8, 24, 2, 3);
    computeCellGroundShape(layer, 10, 26, &shape, &flipped);
    EXPECT_EQ(6, shape);
    EXPECT_EQ(TFlippedState(false, false), flipped);
    EXPECT_TRUE(cellTileFits(layer, 10, 26));

    // Sand never shows an edge, its neighbours do.
    paint(&map, eTerrainSand, 20, 20, 4, 4);
    for (unsigned int y = 20; y < 24; ++y)
        for (unsigned int x = 20; x < 24; ++x)
            EXPECT_TRUE(getTerrainTypeTraits(eTerrainSand).isFullTile(layer.getCell(x, y).getTileNum()));
    computeCellGroundShape(layer, 19, 21, &shape, &flipped);
    EXPECT_EQ(9, shape);
    EXPECT_EQ(TFlippedState(true, false), flipped);

    // Rock is never drawn mirrored: an edge to its east uses a picture of
    // the shape-9 subset that represents (true, false).
    paint(&map, eTerrainRock, 26, 4, 4, 4);
    const TLayer::TCell &rockEdge = layer.getCell(29, 5);
    EXPECT_EQ(9, getTerrainTypeTraits(eTerrainRock).getTileGroundShape(rockEdge.getTileNum()));
    EXPECT_EQ(TFlippedState(true, false), TRockTraits::getTileFlippedState(rockEdge.getTileNum()));
    EXPECT_FALSE(rockEdge.getBHFlipped() || rockEdge.getBVFlipped());

    // On the top row the missing north neighbour is the cell itself.
    TTransType trans[kNumAdjacentDirs];
    getTransitions(&layer, TTilePoint(2, 0), trans);
    EXPECT_EQ(eTransNone, trans[eAdjN]);
    EXPECT_EQ(eTransNone, trans[eAdjNE]);
    expectLevelValidAndTiled(layer);
}

TEST(TerrainTileChoice, SpecialTilesAndTheirFrequency)
{
    TGameMap map = makeTerrainTestMap(0, false);
    paint(&map, eTerrainGrass, 0, 0, 36, 36, 0);
    TLayer *pLayer = map.getPLayer(false);
    const TLayer &layer = *pLayer;
    for (unsigned int y = 0; y < 36; ++y)
        for (unsigned int x = 0; x < 36; ++x)
            ASSERT_FALSE(getTerrainTypeTraits(eTerrainGrass).isTileSpecial(layer.getCell(x, y).getTileNum()));

    // Each special orthogonal neighbour of the same terrain halves the
    // frequency; other terrains and diagonals do not count.
    EXPECT_EQ(8u, TTerrainPlacementOp::_computeEffectiveFrequency(8, layer, 5, 5, eTerrainGrass));
    pLayer->getPCell(4, 5)->setTileNum(60);
    EXPECT_EQ(4u, TTerrainPlacementOp::_computeEffectiveFrequency(8, layer, 5, 5, eTerrainGrass));
    pLayer->getPCell(5, 4)->setTileNum(61);
    pLayer->getPCell(6, 6)->setTileNum(62);
    EXPECT_EQ(2u, TTerrainPlacementOp::_computeEffectiveFrequency(8, layer, 5, 5, eTerrainGrass));
    EXPECT_EQ(8u, TTerrainPlacementOp::_computeEffectiveFrequency(8, layer, 5, 5, eTerrainSnow));
    pLayer->getPCell(6, 5)->setTileNum(63);
    pLayer->getPCell(5, 6)->setTileNum(64);
    EXPECT_EQ(0u, TTerrainPlacementOp::_computeEffectiveFrequency(8, layer, 5, 5, eTerrainGrass));
    EXPECT_EQ(8u, TTerrainPlacementOp::_computeEffectiveFrequency(8, layer, 0, 0, eTerrainGrass));

    // Repainting at frequency 8 brings special tiles; at 0 it takes every
    // special full tile away and leaves edges, water and rock alone.
    paint(&map, eTerrainWater, 10, 10, 4, 4);
    paint(&map, eTerrainRock, 20, 20, 4, 4);
    std::srand(3);
    TTerrainPlacementOp::repaintMap(&map, 8);
    unsigned int numSpecial = 0;
    for (unsigned int y = 0; y < 36; ++y)
        for (unsigned int x = 0; x < 36; ++x)
            numSpecial += getTerrainTypeTraits(layer.getCell(x, y).getTerrainType()).isTileSpecial(layer.getCell(x, y).getTileNum());
    EXPECT_GT(numSpecial, 100u);
    const std::vector<uint32_t> before = levelCellWords(layer);
    TTerrainPlacementOp::repaintMap(&map, 0);
    const std::vector<uint32_t> after = levelCellWords(layer);
    for (unsigned int y = 0; y < 36; ++y) {
        for (unsigned int x = 0; x < 36; ++x) {
            const TLayer::TCell &cell = layer.getCell(x, y);
            const TTerrainTypeTraits &traits = getTerrainTypeTraits(cell.getTerrainType());
            EXPECT_FALSE(traits.isTileSpecial(cell.getTileNum()));
            if (!traits.hasSpecialTiles() || !traits.isFullTile(cell.getTileNum())) {
                EXPECT_EQ(before[y * 36 + x], after[y * 36 + x]) << x << "," << y;
            }
        }
    }
    expectLevelValidAndTiled(layer);
}

TEST(TerrainPlacementOp, LevelBreakingTheRulesIsRetiledWithoutFailing)
{
    // A level read from a file may break the painting rules: a lone rock
    // cell, a one-cell strip of water, water meeting water only across
    // corners, tile numbers beyond the tilesets. The end of a stroke
    // elsewhere re-tiles the whole level: a cell whose shape its tileset
    // lacks gets a full tile, unmirrored.
    TGameMap map = makeTerrainTestMap(0, false);
    paint(&map, eTerrainGrass, 0, 0, 36, 36);
    TLayer *pLayer = map.getPLayer(false);
    pLayer->getPCell(5, 5)->setTerrainType(eTerrainRock);
    for (unsigned int y = 10; y < 20; ++y)
        pLayer->getPCell(8, y)->setTerrainType(eTerrainWater);
    for (unsigned int i = 0; i < 6; ++i) {
        pLayer->getPCell(20 + i, 20 + i)->setTerrainType(eTerrainWater);
        pLayer->getPCell(25 - i, 20 + i)->setTerrainType(eTerrainRock);
    }
    pLayer->getPCell(30, 3)->setTileNum(127);
    pLayer->getPCell(30, 3)->setBVFlipped(true);
    TRecordingClient client;
    {
        TTerrainPlacementOp op(&client, &map, false, eTerrainSnow, 4);
        op(30, 30, 2, 2);
    }
    const TLayer &layer = map.getLayer(false);
    const TLayer::TCell &rock = layer.getCell(5, 5);
    EXPECT_TRUE(getTerrainTypeTraits(eTerrainRock).isFullTile(rock.getTileNum()));
    EXPECT_FALSE(rock.getBHFlipped() || rock.getBVFlipped());
    for (unsigned int y = 10; y < 20; ++y)
        EXPECT_LT(layer.getCell(8, y).getTileNum(), getTerrainTypeTraits(eTerrainWater).getNumTiles());
    EXPECT_LT(layer.getCell(30, 3).getTileNum(), 79u);
    EXPECT_TRUE(cellTileFits(layer, 30, 3));
    // Tiles stay put at the next stroke: nothing there is drawn afresh.
    const std::vector<uint32_t> before = levelCellWords(layer);
    client.clear();
    {
        TTerrainPlacementOp op(&client, &map, false, eTerrainSnow, 4);
        op(30, 30, 2, 2);
    }
    const std::vector<uint32_t> after = levelCellWords(layer);
    for (unsigned int y = 0; y < 28; ++y)
        for (unsigned int x = 0; x < 28; ++x)
            EXPECT_EQ(before[y * 36 + x], after[y * 36 + x]) << x << "," << y;
}

TEST(TerrainPlacementOpDeathTest, Preconditions)
{
    TGameMap map = makeTerrainTestMap(0, false);
    TRecordingClient client;
    EXPECT_DEATH(TTerrainPlacementOp(&client, &map, true, eTerrainDirt, 0), "isTwoLayer");
    EXPECT_DEATH(TTerrainPlacementOp(&client, &map, false, eTerrainDirt, 9), "specialTileFrequency <=");
    EXPECT_DEATH(TTerrainPlacementOp(nullptr, &map, false, eTerrainDirt, 0), "pClient != nullptr");
    EXPECT_DEATH(
        {
            TTerrainPlacementOp op(&client, &map, false, eTerrainDirt, 0);
            op(30, 30, 7, 1);
        },
        "width <=");
}
