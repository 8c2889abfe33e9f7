#include "LineTilesets.h"
#include "RiverRoad.h"
#include "TerrainPlacement.h"

#include "support/TerrainTestMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

typedef TGameMap::TLayer TLayer;

struct TRect {
    bool bSecondLayer;
    unsigned int left, top, width, height;
    bool contains(unsigned int x, unsigned int y) const
    {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

// Answers the painting operations as the editor's document does: a cell
// whose terrain changed loses a river, then a road, that its new terrain
// does not allow, and then the map removes the objects it invalidates.
class TDocumentLikeClient : public TTerrainPlacementOpClient,
                            public TRiverPlacementOpClient,
                            public TRoadPlacementOpClient {
public:
    explicit TDocumentLikeClient(TGameMap *pMap) : _m_pMap(pMap) {}

    void onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldType) override
    {
        m_events.push_back("terrain " + std::to_string(x) + "," + std::to_string(y));
        TRiverEraseOp::onTerrainTypeChanged(this, _m_pMap, bSecondLayer, x, y);
        TRoadEraseOp::onTerrainTypeChanged(this, _m_pMap, bSecondLayer, x, y);
        TTileExtent removed;
        _m_pMap->onTerrainTypeChanged(bSecondLayer, x, y, oldType, &removed);
    }
    void onRiversUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                         unsigned int height) override
    {
        m_events.push_back("rivers");
        m_riverUpdates.push_back(TRect{bSecondLayer, left, top, width, height});
    }
    void onRoadsUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                        unsigned int height) override
    {
        m_events.push_back("roads");
        m_roadUpdates.push_back(TRect{bSecondLayer, left, top, width, height});
    }
    void onPlacingRiver(bool bSecondLayer, unsigned int x, unsigned int y) override
    {
        m_placing.push_back(TTilePoint(x, y));
    }
    void onPlacingRoad(bool bSecondLayer, unsigned int x, unsigned int y) override
    {
        m_placing.push_back(TTilePoint(x, y));
    }

    void clear()
    {
        m_events.clear();
        m_riverUpdates.clear();
        m_roadUpdates.clear();
        m_placing.clear();
    }

    std::vector<std::string> m_events;
    std::vector<TRect> m_riverUpdates, m_roadUpdates;
    std::vector<TTilePoint> m_placing;

private:
    TGameMap *_m_pMap;
};

TGameMap makeGrassMap(bool bTwoLayer = false)
{
    TGameMap map = makeTerrainTestMap(0, bTwoLayer);
    struct TQuiet : TTerrainPlacementOpClient {
    } quiet;
    TTerrainPlacementOp op(&quiet, &map, bTwoLayer, eTerrainGrass, 0);
    op(0, 0, map.getWidth(), map.getHeight());
    return map;
}

void paintTerrain(TGameMap *pMap, TDocumentLikeClient *pClient, TTerrainType t, unsigned int left, unsigned int top,
                  unsigned int width, unsigned int height, bool bSecondLayer = false)
{
    TTerrainPlacementOp op(pClient, pMap, bSecondLayer, t, 4);
    op(left, top, width, height);
}

// Every river and road tile fits its neighbours, and none lies on water or
// rock.
void expectLinesShapedAndAllowed(TGameMap *pMap, TDocumentLikeClient *pClient, bool bSecondLayer = false)
{
    TRiverEraseOp rivers(pClient, pMap, bSecondLayer);
    TRoadEraseOp roads(pClient, pMap, bSecondLayer);
    const TLayer &layer = pMap->getLayer(bSecondLayer);
    for (unsigned int y = 0; y < layer.getHeight(); ++y) {
        for (unsigned int x = 0; x < layer.getWidth(); ++x) {
            const TLayer::TCell &cell = layer.getCell(x, y);
            const bool bBlocked =
                cell.getTerrainType() == eTerrainWater || cell.getTerrainType() == eTerrainRock;
            if (cell.getRiverType() != eRiverNone) {
                EXPECT_FALSE(bBlocked) << "river on " << cell.getTerrainType() << " at " << x << "," << y;
                EXPECT_FALSE(recalcLineShape(&rivers, x, y)) << "river at " << x << "," << y;
            }
            if (cell.getRoadType() != eRoadNone) {
                EXPECT_FALSE(bBlocked) << "road on " << cell.getTerrainType() << " at " << x << "," << y;
                EXPECT_FALSE(recalcLineShape(&roads, x, y)) << "road at " << x << "," << y;
            }
        }
    }
}

} // namespace

TEST(RiverRoad, SingleCellsAndTheTileSets)
{
    TGameMap map = makeGrassMap();
    TDocumentLikeClient client(&map);
    { TRoadPlacementOp road(&client, &map, false, eRoadGravel, 5, 5); }
    { TRiverPlacementOp river(&client, &map, false, eRiverIcy, 8, 8); }
    const TLayer &layer = map.getLayer(false);
    const TLayer::TCell &road = layer.getCell(5, 5);
    EXPECT_EQ(eRoadGravel, road.getRoadType());
    EXPECT_EQ(14u, road.getRoadTileNum());
    EXPECT_FALSE(road.getBRoadHFlipped());
    EXPECT_TRUE(road.getBRoadVFlipped());
    EXPECT_EQ(eRiverNone, road.getRiverType());
    const TLayer::TCell &river = layer.getCell(8, 8);
    EXPECT_EQ(eRiverIcy, river.getRiverType());
    EXPECT_EQ(eLS_ns, riverTilesetTraits().getLineShape(river.getRiverTileNum()));
    EXPECT_EQ(eRoadNone, river.getRoadType());
    ASSERT_EQ(1u, client.m_roadUpdates.size());
    ASSERT_EQ(1u, client.m_riverUpdates.size());
    EXPECT_EQ(8u, client.m_riverUpdates[0].left);
    EXPECT_EQ(1u, client.m_riverUpdates[0].width);
}

TEST(RiverRoad, RiverDraggedAcrossWaterContinuesBeyond)
{
    TGameMap map = makeGrassMap();
    TDocumentLikeClient client(&map);
    paintTerrain(&map, &client, eTerrainWater, 10, 0, 2, 36);
    client.clear();
    {
        TRiverPlacementOp river(&client, &map, false, eRiverClear, 5, 5);
        river(15, 5);
    }
    const TLayer &layer = map.getLayer(false);
    for (unsigned int x = 5; x <= 15; ++x)
        EXPECT_EQ(x == 10 || x == 11 ? eRiverNone : eRiverClear, layer.getCell(x, 5).getRiverType()) << x;
    for (const TTilePoint &p : client.m_placing)
        EXPECT_TRUE(p.x() != 10 && p.x() != 11);
    // Rivers have no end pieces: the cells beside the water are straight.
    EXPECT_EQ(eLS_ew, riverTilesetTraits().getLineShape(layer.getCell(9, 5).getRiverTileNum()));
    EXPECT_EQ(eLS_ew, riverTilesetTraits().getLineShape(layer.getCell(12, 5).getRiverTileNum()));
    expectLinesShapedAndAllowed(&map, &client);
}

TEST(RiverRoad, RoadsAndRiversAreIndependent)
{
    TGameMap map = makeGrassMap();
    TDocumentLikeClient client(&map);
    {
        TRiverPlacementOp river(&client, &map, false, eRiverMuddy, 7, 2);
        river(7, 12);
    }
    const std::vector<uint32_t> riverColumn = [&] {
        std::vector<uint32_t> v;
        for (unsigned int y = 0; y < 36; ++y)
            v.push_back(map.getLayer(false).getCell(7, y)._getBits() & 0x301E0070u); // river type, tile, flips
        return v;
    }();
    {
        TRoadPlacementOp road(&client, &map, false, eRoadDirt, 2, 6);
        road(12, 6);
    }
    const TLayer &layer = map.getLayer(false);
    for (unsigned int y = 0; y < 36; ++y)
        EXPECT_EQ(riverColumn[y], layer.getCell(7, y)._getBits() & 0x301E0070u) << y;
    EXPECT_EQ(eRoadDirt, layer.getCell(7, 6).getRoadType());
    EXPECT_EQ(eLS_ew, roadTilesetTraits().getLineShape(layer.getCell(7, 6).getRoadTileNum()));
    expectLinesShapedAndAllowed(&map, &client);
}

TEST(RiverRoad, WaterTakesRoadsAndRiversAwayInTheDocumentsOrder)
{
    TGameMap map = makeGrassMap();
    TDocumentLikeClient client(&map);
    {
        TRoadPlacementOp road(&client, &map, false, eRoadCobblestone, 4, 10);
        road(20, 10);
    }
    {
        TRiverPlacementOp river(&client, &map, false, eRiverLava, 4, 10);
        river(20, 10);
    }
    client.clear();
    paintTerrain(&map, &client, eTerrainWater, 10, 10, 2, 2);
    const TLayer &layer = map.getLayer(false);
    for (unsigned int x = 10; x < 12; ++x) {
        EXPECT_EQ(eRoadNone, layer.getCell(x, 10).getRoadType());
        EXPECT_EQ(eRiverNone, layer.getCell(x, 10).getRiverType());
    }
    // The road cells beside the water now end there.
    EXPECT_EQ(15u, layer.getCell(9, 10).getRoadTileNum());
    EXPECT_TRUE(layer.getCell(9, 10).getBRoadHFlipped());
    EXPECT_EQ(15u, layer.getCell(12, 10).getRoadTileNum());
    EXPECT_FALSE(layer.getCell(12, 10).getBRoadHFlipped());
    // Each changed cell: its river, then its road, at the moment it changed.
    const std::vector<std::string> kFirst = {"terrain 10,10", "rivers", "roads", "terrain 11,10", "rivers", "roads"};
    ASSERT_GE(client.m_events.size(), kFirst.size());
    EXPECT_EQ(kFirst, std::vector<std::string>(client.m_events.begin(), client.m_events.begin() + kFirst.size()));
    bool bCovered = false;
    for (const TRect &r : client.m_roadUpdates)
        bCovered = bCovered || (r.contains(9, 10) && !r.bSecondLayer);
    EXPECT_TRUE(bCovered);
    expectLinesShapedAndAllowed(&map, &client);

    // Grass over a river leaves it.
    client.clear();
    paintTerrain(&map, &client, eTerrainSnow, 4, 9, 4, 3);
    EXPECT_EQ(eRiverLava, layer.getCell(5, 10).getRiverType());
    EXPECT_TRUE(client.m_riverUpdates.empty());
    expectLinesShapedAndAllowed(&map, &client);
}

TEST(RiverRoad, SeededEditsKeepLinesShapedAndOffWaterAndRock)
{
    // Seeded river and road drags, erasures and terrain strokes on the
    // second level of a two-level map: afterwards every line tile fits, no
    // line lies on water or rock, the line reports cover every changed line
    // cell, and the first level is never touched.
    TGameMap map = makeGrassMap(true);
    TDocumentLikeClient client(&map);
    std::srand(99);
    const unsigned int side = map.getWidth();
    const std::vector<uint32_t> firstLevel = levelCellWords(map.getLayer(false));
    for (int step = 0; step < 120; ++step) {
        const std::vector<uint32_t> before = levelCellWords(map.getLayer(true));
        client.clear();
        const int what = std::rand() % 6;
        const unsigned int x = std::rand() % side, y = std::rand() % side;
        if (what == 0) {
            static const TTerrainType kTerrains[] = {eTerrainWater, eTerrainRock, eTerrainGrass, eTerrainSand};
            paintTerrain(&map, &client, kTerrains[std::rand() % 4], clamp(0u, x, side - 3), clamp(0u, y, side - 3),
                         3, 3, true);
        } else if (what == 1) {
            TRiverEraseOp rivers(&client, &map, true);
            TRoadEraseOp roads(&client, &map, true);
            const unsigned int w = 1 + std::rand() % 4, h = 1 + std::rand() % 4;
            rivers(clamp(0u, x, side - w), clamp(0u, y, side - h), w, h);
            roads(clamp(0u, x, side - w), clamp(0u, y, side - h), w, h);
        } else if (what % 2 == 0) {
            TRiverPlacementOp river(&client, &map, true, TRiverType(1 + std::rand() % 4), x, y);
            for (int i = 0; i < 4; ++i)
                river(std::rand() % side, std::rand() % side);
        } else {
            TRoadPlacementOp road(&client, &map, true, TRoadType(1 + std::rand() % 3), x, y);
            for (int i = 0; i < 4; ++i)
                road(std::rand() % side, std::rand() % side);
        }
        SCOPED_TRACE(testing::Message() << "step " << step << " kind " << what);
        expectLinesShapedAndAllowed(&map, &client, true);
        const std::vector<uint32_t> after = levelCellWords(map.getLayer(true));
        const struct {
            uint32_t mask; // type, tile and mirroring bits of the family
            const std::vector<TRect> &updates;
            const char *name;
        } kFamilies[] = {{0x301E0070u, client.m_riverUpdates, "river"}, {0xC3E00380u, client.m_roadUpdates, "road"}};
        for (const auto &family : kFamilies) {
            for (unsigned int i = 0; i < after.size(); ++i) {
                if ((after[i] & family.mask) == (before[i] & family.mask))
                    continue;
                bool bCovered = false;
                for (const TRect &r : family.updates)
                    bCovered = bCovered || (r.bSecondLayer && r.contains(i % side, i / side));
                EXPECT_TRUE(bCovered) << family.name << " change at " << i % side << "," << i / side;
            }
        }
        if (HasFailure())
            return;
    }
    EXPECT_EQ(firstLevel, levelCellWords(map.getLayer(false)));
}

TEST(RiverRoadDeathTest, Preconditions)
{
    TGameMap map = makeGrassMap();
    TDocumentLikeClient client(&map);
    EXPECT_DEATH(TRiverPlacementOp(&client, &map, false, TRiverType(5), 1, 1), "s_kNumTypes");
    EXPECT_DEATH(TRoadPlacementOp(&client, &map, false, TRoadType(4), 1, 1), "s_kNumTypes");
    EXPECT_DEATH(TRoadPlacementOp(nullptr, &map, false, eRoadDirt, 1, 1), "pClient != nullptr");
    EXPECT_DEATH(TRiverEraseOp(&client, &map, true), "isTwoLayer");
    EXPECT_DEATH(TRiverEraseOp(&client, nullptr, false), "pMap != nullptr");
}
