// The document's painting: new maps, terrain strokes, rivers and roads, the
// eraser and the repaint, with what the view hears of each.

#include "MapDoc.h"

#include "ObjectSpecializations.h"

#include "support/DocTestSupport.h"
#include "support/GameData.h"
#include "support/TempFolder.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

namespace {

bool allCellsAre(const TGameMap &map, bool bSecondLayer, TTerrainType type)
{
    const TGameMap::TLayer &layer = map.getLayer(bSecondLayer);
    for (unsigned y = 0; y < layer.getHeight(); ++y)
        for (unsigned x = 0; x < layer.getWidth(); ++x)
            if (layer.getCell(x, y).getTerrainType() != type)
                return false;
    return true;
}

class MapDocPaintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
    void SetUp() override { doc.view.events.clear(); }

    // One dirt stroke over the rectangle of the surface.
    void dirt(unsigned left, unsigned top, unsigned width, unsigned height)
    {
        doc->startTerrainPlacementOp(false, eTerrainDirt);
        doc->terrainFill(left, top, width, height);
        doc->endTerrainPlacementOp();
    }

    TTestDoc doc;
};

TEST_F(MapDocPaintTest, NewMapIsPaintedSilentlyAndClean)
{
    // The document's first map: 72 x 72, water over rock.
    EXPECT_EQ(doc.map().getWidth(), 72u);
    ASSERT_TRUE(doc.map().isTwoLayer());
    EXPECT_TRUE(allCellsAre(doc.map(), false, eTerrainWater));
    EXPECT_TRUE(allCellsAre(doc.map(), true, eTerrainRock));

    dirt(10, 10, 4, 4);
    ASSERT_TRUE(doc->IsModified());
    doc->setNewMapParams(3, false);
    doc.view.events.clear();
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc.map().getWidth(), 144u);
    EXPECT_FALSE(doc.map().isTwoLayer());
    EXPECT_TRUE(allCellsAre(doc.map(), false, eTerrainWater));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->canUndo());
    // The view hears only that the old map goes.
    ASSERT_EQ(doc.view.events.size(), 1u);
    EXPECT_EQ(doc.view.events[0].kind, TMapDoc::TNotification::kMapGoing);

    // The parameters served once.
    doc->OnNewDocument();
    EXPECT_EQ(doc.map().getWidth(), 72u);
    EXPECT_TRUE(doc.map().isTwoLayer());
}

TEST_F(MapDocPaintTest, AStrokeIsOneUndoableChangeReportedAsItGoes)
{
    doc->startTerrainPlacementOp(false, eTerrainGrass);
    EXPECT_TRUE(doc->canUndo()) << "the stroke's snapshot";
    doc->terrainFill(20, 20, 3, 3);
    size_t afterFirst = doc.view.count(TMapDoc::TNotification::kCellsUpdated);
    EXPECT_GE(afterFirst, 1u) << "the painted cells reach the view during the stroke";
    doc->terrainFill(23, 20, 3, 3);
    doc->endTerrainPlacementOp();
    EXPECT_GT(doc.view.count(TMapDoc::TNotification::kCellsUpdated), afterFirst);
    EXPECT_EQ(doc.map().getLayer(false).getCell(21, 21).getTerrainType(), eTerrainGrass);
    EXPECT_TRUE(doc->IsModified());

    doc->undo();
    EXPECT_TRUE(allCellsAre(doc.map(), false, eTerrainWater));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->canUndo());
}

TEST_F(MapDocPaintTest, WaterOverRiversAndRoadsRemovesBoth)
{
    dirt(10, 10, 12, 12);
    doc->startRiverPlacementOp(false, eRiverClear, 12, 14);
    for (unsigned x = 13; x <= 19; ++x)
        doc->placeRiver(x, 14);
    doc->endRiverPlacementOp();
    doc->startRoadPlacementOp(false, eRoadDirt, 12, 17);
    for (unsigned x = 13; x <= 19; ++x)
        doc->placeRoad(x, 17);
    doc->endRoadPlacementOp();
    const TGameMap::TLayer &before = doc.map().getLayer(false);
    ASSERT_EQ(before.getCell(15, 14).getRiverType(), eRiverClear);
    ASSERT_EQ(before.getCell(15, 17).getRoadType(), eRoadDirt);

    doc->startTerrainPlacementOp(false, eTerrainWater);
    doc->terrainFill(14, 13, 4, 6);
    doc->endTerrainPlacementOp();
    const TGameMap::TLayer &after = doc.map().getLayer(false);
    for (unsigned x = 14; x < 18; ++x) {
        EXPECT_EQ(after.getCell(x, 14).getRiverType(), eRiverNone) << x;
        EXPECT_EQ(after.getCell(x, 17).getRoadType(), eRoadNone) << x;
    }
    // Away from the water both stay.
    EXPECT_EQ(after.getCell(12, 14).getRiverType(), eRiverClear);
    EXPECT_EQ(after.getCell(12, 17).getRoadType(), eRoadDirt);
}

TEST_F(MapDocPaintTest, ErasingPartOfALargeObjectRemovesItOnce)
{
    TTestObject<TGenericObject> block(makeFootprintTemplate(120, 0, {"BBBB", "BBBB", "BBBB"}));
    TMapLayerObjectID id = doc->placeObject(false, block, 30, 30); // cells 27..30 x 28..30
    TMapLayerObjectID other = doc->placeObject(false, block, 40, 40);
    const TTileExtent extent = doc.map().getLayer(false).getObjectExtent(id);
    doc.view.events.clear();

    doc->startEraseOp(false);
    doc->erase(25, 29, 4, 4); // covers four cells of the block, and open water
    doc->endEraseOp();

    EXPECT_EQ(doc.map().getPObject(false, id), nullptr);
    EXPECT_NE(doc.map().getPObject(false, other), nullptr);
    EXPECT_EQ(doc.view.count(TMapDoc::TNotification::kObjectRemoved), 1u);
    size_t objectUpdates = 0;
    for (const TDocEvent &e : doc.view.events)
        if (e.kind == TMapDoc::TNotification::kCellsUpdated && e.rect.left == static_cast<int>(extent.left()) &&
            e.rect.top == static_cast<int>(extent.top()) && e.rect.right == static_cast<int>(extent.right()) &&
            e.rect.bottom == static_cast<int>(extent.bottom()))
            ++objectUpdates;
    EXPECT_EQ(objectUpdates, 1u);
    // One snapshot for the stroke.
    doc->undo();
    EXPECT_NE(doc.map().getPObject(false, id), nullptr);
}

TEST_F(MapDocPaintTest, RepaintIsUndoableAndRedrawsEverything)
{
    doc.view.events.clear();
    doc->OnToolsRepaintMap();
    EXPECT_TRUE(doc->canUndo());
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc.view.events.size(), 1u);
    EXPECT_EQ(doc.view.events[0].kind, -1) << "hint 0: the whole map";
}

TEST_F(MapDocPaintTest, OperationsInProgressBlockTheHistoryAndFiles)
{
    doc->startTerrainPlacementOp(false, eTerrainDirt);
    EXPECT_DEATH(doc->startTerrainPlacementOp(false, eTerrainDirt), "_m_pTerrainPlacementOp == nullptr");
    EXPECT_DEATH(doc->undo(), "_isPainting");
    EXPECT_DEATH(doc->backupMap(), "_isPainting");
    const TTempFolder temp("cv-paint");
    EXPECT_DEATH(doc->OnSaveDocument((temp.path() / "never.cvm").c_str()), "_isPainting");
    doc->endTerrainPlacementOp();
    EXPECT_DEATH(doc->endTerrainPlacementOp(), "_m_pTerrainPlacementOp != nullptr");
    EXPECT_DEATH(doc->endEraseOp(), "nullptr");
}

TEST_F(MapDocPaintTest, SecondLevelOperationsNeedTwoLevels)
{
    doc->setNewMapParams(0, false);
    doc->OnNewDocument();
    EXPECT_DEATH(doc->startTerrainPlacementOp(true, eTerrainDirt), "isTwoLayer");
    EXPECT_DEATH(doc->onMapObjectRemoved(true, 1), "isTwoLayer");
}

} // namespace
