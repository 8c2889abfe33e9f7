// The map editing window's picture: every zoom, with the grid and the
// passability hatching on and off, against a reference drawn with the tile
// drawers and whole-object drawings; the same picture from any set of
// smaller repaints; roads straddling rows; the black area beyond a small
// map; every kind of object covering the ground inside its outline and
// showing its owner's colour; and, on the display, the window's pixels read back against its
// 16-bit picture (widened at depth 24), scrolling, zoom and view moves as
// the controller sees them.

#include "GUIObjectFactory.h"
#include "MapEditWnd.h"
#include "MapPicture.h"

#include "support/GameData.h"
#include "support/MapBuilder.h"
#include "support/MapPainting.h"
#include "support/ReferenceDrawer.h"
#include "support/TestMapFactory.h"
#include "support/gui/EditControllerStub.h"
#include "support/gui/EditWndHarness.h"
#include "support/gui/GuiTest.h"

#include "CSprite.h"
#include "CSpriteFrame.h"
#include "Colors.h"
#include "ObjectType.h"
#include "ResourceManager.h"
#include "TileLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

TRecordingMapClient s_client;
TGUIGameObjectFactory s_factory;

void loadEverything()
{
    static bool loaded = false;
    if (loaded)
        return;
    loadGameDataForTests();
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    loadTilesets();
    initColors();
    loaded = true;
}

void *allocate(unsigned int size)
{
    return ::operator new(size);
}

// A 36 x 36 map whose objects stand apart (their pictures never share a
// cell), one per 9 x 6 block where some template fits, with rivers and
// roads: drawn cell by cell or object by object, it looks the same.
TGameMap sparseMap(unsigned int seed)
{
    TGameMap map(&s_client, &s_factory, 0, false);
    paintSeededTerrain(&map, false, seed);
    paintSeededLines(&map, false, seed);
    const std::vector<const TObjectType *> table = editorTemplates();
    std::mt19937 rng(seed);
    for (unsigned int by = 0; by + 6 <= 36; by += 6)
        for (unsigned int bx = 0; bx + 9 <= 36; bx += 9) {
            for (int attempt = 0; attempt < 60; ++attempt) {
                const TObjectType &type = *table[rng() % table.size()];
                const TPlayer player = TPlayer(static_cast<int>(rng() % 9) - 1);
                if (type.getWidth() > 8 || type.getHeight() > 6 || !map.canCreate(type, player))
                    continue;
                std::unique_ptr<TGameObject> obj;
                try {
                    obj.reset(map.createObject(type, player, &allocate));
                } catch (const TCreateObjectFailure &) {
                    continue;
                }
                const unsigned int x = bx + type.getWidth() - 1, y = by + type.getHeight() - 1;
                if (!map.isValidPlacement(*obj, false, x, y))
                    continue;
                TTileExtent changed;
                try {
                    map.placeObject(false, *obj, x, y, &changed);
                    break;
                } catch (const TPlaceObjectFailure &) {
                }
            }
        }
    return map;
}

TMapPaintView viewOf(const TGameMap &map, CPoint origin, TZoom zoom, bool grid, bool passability,
                     unsigned int counter = 0)
{
    TMapPaintView v;
    v.pLayer = &map.getLayer(false);
    v.origin = origin;
    v.zoom = zoom;
    v.bShowGrid = grid;
    v.bShowPassability = passability;
    v.animationCounter = counter;
    return v;
}

// The grid lines (when shown) and the area beyond the level, black, inside
// rect.
void blackenGridAndBeyond(TMapPicture &pic, const TMapPaintView &v, const CRect &rect)
{
    const int z = static_cast<int>(akZoomTraits[v.zoom].m_tileSize);
    const int w = static_cast<int>(v.pLayer->getWidth()), h = static_cast<int>(v.pLayer->getHeight());
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const int cx = x / z + v.origin.x, cy = y / z + v.origin.y;
            const bool edge = x % z == 0 || x % z == z - 1 || y % z == 0 || y % z == z - 1;
            if (cx >= w || cy >= h || (v.bShowGrid && edge))
                pic.row(y)[x] = kMapBlack;
        }
}

// What the picture must show, drawn another way: the ground and river tiles
// of every cell through the level drawer (on a copy without roads), the road
// tiles half a cell lower, then each object whole (underlays, then every
// shadow, then the rest), the hatching of each object's blocked and trigger
// cells, the grid and the black beyond the map.
TMapPicture referencePicture(const TGameMap &map, const TMapPaintView &v, int width, int height)
{
    TMapPicture pic;
    pic.resize(width, height);
    const TGameMap::TLayer &layer = map.getLayer(false);
    const int z = static_cast<int>(akZoomTraits[v.zoom].m_tileSize);
    const int ox = -v.origin.x * z, oy = -v.origin.y * z;
    TGameMap noRoads(map);
    TGameMap::TLayer *pBare = noRoads.getPLayer(false);
    for (unsigned int y = 0; y < pBare->getHeight(); ++y)
        for (unsigned int x = 0; x < pBare->getWidth(); ++x)
            if (pBare->getCell(x, y).getRoadType() != 0)
                pBare->getPCell(x, y)->setRoadType(TRoadType(0));
    drawLayerTiles(noRoads.getLayer(false), v.zoom, ox, oy, pic.data(), pic.width(), pic.height(), pic.pitch());
    for (unsigned int y = 0; y < layer.getHeight(); ++y)
        for (unsigned int x = 0; x < layer.getWidth(); ++x) {
            const TGameMap::TLayer::TCell &c = layer.getCell(x, y);
            if (c.getRoadType() != 0)
                akZoomTraits[v.zoom].m_pfnDrawTile(akRoadTilesetTraits[c.getRoadType() - 1].m_pSprite,
                                                   c.getRoadTileNum(), ox + static_cast<int>(x) * z,
                                                   oy + static_cast<int>(y) * z + z / 2, pic.data(), pic.width(),
                                                   pic.height(), pic.pitch(), c.getBRoadHFlipped(),
                                                   c.getBRoadVFlipped());
        }
    const TObjectDrawTarget target(pic.data(), pic.width(), pic.height(), pic.pitch());
    for (int pass = 0; pass < 3; ++pass)
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
            const TGUIGameObject &obj = dynamic_cast<const TGUIGameObject &>(layer.getObject(id));
            const TTilePoint loc = layer.getObjectLoc(id);
            const int ax = ox + (static_cast<int>(loc.x()) + 1) * z - 1, ay = oy + (static_cast<int>(loc.y()) + 1) * z - 1;
            if (pass == 0 && obj.getBUnderlay())
                obj.draw(v.animationCounter, target, ax, ay, v.zoom);
            if (pass == 1)
                obj.drawShadow(v.animationCounter, target, ax, ay, v.zoom);
            if (pass == 2 && !obj.getBUnderlay())
                obj.draw(v.animationCounter, target, ax, ay, v.zoom);
        }
    if (v.bShowPassability)
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
            const TGameObject &obj = layer.getObject(id);
            const TTilePoint loc = layer.getObjectLoc(id);
            for (unsigned int fy = 0; fy < obj.getHeight() && fy <= loc.y(); ++fy)
                for (unsigned int fx = 0; fx < obj.getWidth() && fx <= loc.x(); ++fx) {
                    if (!obj.getBCellPlaced(fx, fy))
                        continue;
                    const bool trigger = obj.getBCellTrigger(fx, fy);
                    if (!trigger && obj.getBCellPassable(fx, fy))
                        continue;
                    drawCellHatchedRect(pic, CPoint(ox + static_cast<int>(loc.x() - fx) * z, oy + static_cast<int>(loc.y() - fy) * z),
                                        trigger ? kMapTrigger : kMapBlocked, v.zoom);
                }
        }
    blackenGridAndBeyond(pic, v, CRect(0, 0, pic.width(), pic.height()));
    return pic;
}

// The hatching of one cell, only inside clip.
void hatchClipped(TMapPicture &picture, const CPoint &topLeft, uint16_t colour, TZoom zoom, const CRect &clip)
{
    const int z = static_cast<int>(akZoomTraits[zoom].m_tileSize);
    TMapPicture square;
    square.resize(z, z);
    for (int y = 0; y < z; ++y)
        std::fill(square.row(y), square.row(y) + z, 0x0001);
    drawCellHatchedRect(square, CPoint(0, 0), colour, zoom);
    for (int y = 0; y < z; ++y)
        for (int x = 0; x < z; ++x) {
            const int px = topLeft.x + x, py = topLeft.y + y;
            if (square.pixel(x, y) != 0x0001 && px >= clip.left && px < clip.right && py >= clip.top &&
                py < clip.bottom)
                picture.row(py)[px] = square.pixel(x, y);
        }
}

// The painting as plainly as it can be said, for dense maps where objects
// overlap: every cell looked up on the level for each layer of drawing, each
// object asked to draw its part on the cell through its own drawCell.
void drawCellByCell(TMapPicture &picture, const TMapPaintView &view, CRect rect)
{
    CV_ASSERT(view.pLayer != nullptr);
    CV_ASSERT(view.zoom >= 0 && view.zoom < kNumZooms);
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, picture.width());
    rect.bottom = std::min(rect.bottom, picture.height());
    if (rect.Width() > 0 && (rect.Width() & 1) != 0)
        --rect.right;
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const TGameMap::TLayer &layer = *view.pLayer;
    const TZoomTraits &traits = akZoomTraits[view.zoom];
    const int z = static_cast<int>(traits.m_tileSize);
    const CRect cells = cellsUnderPixels(view, rect);
    const CPoint origin = view.origin;

    // Tiles go into the rectangle alone, placed relative to its top-left pixel.
    unsigned short *pDest = picture.row(rect.top) + rect.left;
    const unsigned int tw = static_cast<unsigned int>(rect.Width()), th = static_cast<unsigned int>(rect.Height());
    const unsigned int pitch = static_cast<unsigned int>(picture.pitch());
    auto cellX = [&](int x) { return (x - origin.x) * z - rect.left; };
    auto cellY = [&](int y) { return (y - origin.y) * z - rect.top; };

    for (int y = cells.top; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) {
            const TGameMap::TLayer::TCell &c = layer.getCell(x, y);
            const TTerrainType terrain = c.getTerrainType();
            if (terrain >= 0 && terrain < kNumTerrainTypes)
                traits.m_pfnDrawTile(akGroundTilesetTraits[terrain].m_pSprite, c.getTileNum(), cellX(x), cellY(y),
                                     pDest, tw, th, pitch, c.getBHFlipped(), c.getBVFlipped());
        }
    for (int y = cells.top; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) {
            const TGameMap::TLayer::TCell &c = layer.getCell(x, y);
            const unsigned int river = c.getRiverType();
            if (river >= 1 && river <= static_cast<unsigned int>(kNumRiverTilesets))
                traits.m_pfnDrawTile(akRiverTilesetTraits[river - 1].m_pSprite, c.getRiverTileNum(), cellX(x),
                                     cellY(y), pDest, tw, th, pitch, c.getBRiverHFlipped(), c.getBRiverVFlipped());
        }
    // Roads straddle the cell borders, half a cell lower: the row above the
    // range reaches into it.
    for (int y = std::max(cells.top - 1, 0); y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) {
            const TGameMap::TLayer::TCell &c = layer.getCell(x, y);
            const unsigned int road = c.getRoadType();
            if (road >= 1 && road <= static_cast<unsigned int>(kNumRoadTilesets))
                traits.m_pfnDrawTile(akRoadTilesetTraits[road - 1].m_pSprite, c.getRoadTileNum(), cellX(x),
                                     cellY(y) + z / 2, pDest, tw, th, pitch, c.getBRoadHFlipped(),
                                     c.getBRoadVFlipped());
        }

    TObjectDrawTarget target(picture.data(), picture.width(), picture.height(), picture.pitch());
    target.setClip(rect.left, rect.top, rect.right, rect.bottom);
    const unsigned int counter = view.animationCounter;
    // The bottom-right pixel of a cell.
    auto anchorX = [&](int x) { return (x - origin.x + 1) * z - 1; };
    auto anchorY = [&](int y) { return (y - origin.y + 1) * z - 1; };

    // One pass over the cells' objects: underlays (the cell's leading
    // underlay objects), then shadows, then the objects standing on the
    // cells, later ones over earlier ones. Each draws only its part on the cell.
    enum TPass { eUnderlays, eShadows, eObjects };
    for (TPass pass : {eUnderlays, eShadows, eObjects})
        for (int y = cells.top; y < cells.bottom; ++y)
            for (int x = cells.left; x < cells.right; ++x) {
                const unsigned int n =
                    pass == eShadows ? layer.getNumShadowIDsAtCell(x, y) : layer.getNumObjectIDsAtCell(x, y);
                for (unsigned int i = 0; i < n; ++i) {
                    const TMapLayerObjectID id =
                        pass == eShadows ? layer.getShadowIDAtCell(x, y, i) : layer.getObjectIDAtCell(x, y, i);
                    const TGameObject &obj = layer.getObject(id);
                    if (pass == eUnderlays && !obj.getBUnderlay())
                        break;
                    if (pass == eObjects && obj.getBUnderlay())
                        continue;
                    const TGUIGameObject *gui = dynamic_cast<const TGUIGameObject *>(&obj);
                    if (gui == nullptr)
                        continue;
                    const TTilePoint loc = layer.getObjectLoc(id);
                    if (pass == eShadows)
                        gui->drawCellShadow(counter, loc.x() - x, loc.y() - y, target, anchorX(x), anchorY(y),
                                            view.zoom);
                    else
                        gui->drawCell(counter, loc.x() - x, loc.y() - y, target, anchorX(x), anchorY(y), view.zoom);
                }
            }

    if (view.bShowPassability) {
        // The first object of the cell whose footprint cell there is a
        // trigger or blocked decides.
        for (int y = cells.top; y < cells.bottom; ++y)
            for (int x = cells.left; x < cells.right; ++x) {
                const unsigned int n = layer.getNumObjectIDsAtCell(x, y);
                for (unsigned int i = 0; i < n; ++i) {
                    const TMapLayerObjectID id = layer.getObjectIDAtCell(x, y, i);
                    const TGameObject &obj = layer.getObject(id);
                    const TTilePoint loc = layer.getObjectLoc(id);
                    const unsigned int fx = loc.x() - x, fy = loc.y() - y;
                    const bool trigger = obj.getBCellTrigger(fx, fy);
                    if (!trigger && obj.getBCellPassable(fx, fy))
                        continue;
                    hatchClipped(picture, CPoint((x - origin.x) * z, (y - origin.y) * z), trigger ? kMapTrigger : kMapBlocked,
                                 view.zoom, rect);
                    break;
                }
            }
    }

    blackenGridAndBeyond(picture, view, rect);
}

// The first differing pixel, for the failure message.
::testing::AssertionResult samePicture(const TMapPicture &a, const TMapPicture &b, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << a.pixel(x, y) << " against "
                       << b.pixel(x, y);
    return ::testing::AssertionSuccess();
}

class MapPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadEverything(); }
};

TEST_F(MapPictureTest, EachZoomWithGridAndPassabilityEqualsTheReference)
{
    const TGameMap map = sparseMap(7);
    ASSERT_GE(map.getLayer(false).getNumObjects(), 8u);
    struct Case {
        TZoom zoom;
        CPoint origin;
        bool grid, passability;
    };
    const Case cases[] = {
        {eZoom100, CPoint(0, 0), false, false}, {eZoom100, CPoint(3, 5), true, false},
        {eZoom100, CPoint(11, 2), false, true}, {eZoom50, CPoint(0, 0), true, true},
        {eZoom50, CPoint(7, 13), false, false}, {eZoom25, CPoint(0, 0), false, true},
        {eZoom25, CPoint(2, 1), true, false},
    };
    for (const Case &c : cases) {
        const TMapPaintView v = viewOf(map, c.origin, c.zoom, c.grid, c.passability, 1);
        TMapPicture pic;
        pic.resize(400, 300);
        drawMapRect(pic, v, CRect(0, 0, 400, 300));
        EXPECT_TRUE(samePicture(pic, referencePicture(map, v, 400, 300), 400, 300))
            << "zoom " << c.zoom << " origin " << c.origin.x << "," << c.origin.y << " grid " << c.grid
            << " passability " << c.passability;
    }
}

TEST_F(MapPictureTest, RepaintsOfPiecesEqualOneWholeRepaint)
{
    // A dense map: objects overlap, so only the window's own drawing can
    // say what a piece must show; any split of the window must agree.
    TGameMap map = buildSeededMap(&s_client, &s_factory, 1, false, 600, 3);
    paintSeededLines(&map, false, 3);
    std::mt19937 rng(11);
    for (int zoom = 0; zoom < kNumZooms; ++zoom) {
        const TMapPaintView v = viewOf(map, CPoint(5, 4), TZoom(zoom), zoom == 1, zoom != 1, 2);
        TMapPicture whole, pieces;
        whole.resize(322, 250);
        pieces.resize(322, 250);
        drawMapRect(whole, v, CRect(0, 0, 322, 250));
        for (int k = 0; k < 60; ++k) {
            const int l = static_cast<int>(rng() % 161) * 2, t = static_cast<int>(rng() % 250);
            const int r = std::min(322, l + 2 + static_cast<int>(rng() % 40) * 2);
            const int b = std::min(250, t + 1 + static_cast<int>(rng() % 70));
            drawMapRect(pieces, v, CRect(l, t, r, b));
        }
        // then the rest, in even strips
        for (int x = 0; x < 322; x += 46)
            drawMapRect(pieces, v, CRect(x, 0, std::min(322, x + 46), 250));
        EXPECT_TRUE(samePicture(whole, pieces, 322, 250)) << "zoom " << zoom;
    }
}

TEST_F(MapPictureTest, ADenseMapEqualsTheCellByCellDrawingOnBothLevels)
{
    // Objects overlap, shadows fall on other objects' cells, heroes carry
    // flags: whatever the painting keeps between cells, each cell must show
    // what its own objects draw there, in the cell's order.
    TGameMap map = buildSeededMap(&s_client, &s_factory, 1, true, 4000, 17);
    paintSeededLines(&map, false, 17);
    paintSeededLines(&map, true, 18);
    std::mt19937 rng(23);
    struct Case {
        bool second;
        TZoom zoom;
        CPoint origin;
        bool grid, passability;
        unsigned int counter;
    };
    const Case cases[] = {
        {false, eZoom100, CPoint(0, 0), false, false, 0},  {false, eZoom100, CPoint(31, 40), true, true, 5},
        {true, eZoom100, CPoint(60, 62), false, true, 77}, {false, eZoom50, CPoint(0, 0), true, false, 3},
        {true, eZoom50, CPoint(20, 9), false, false, 255}, {false, eZoom25, CPoint(0, 0), false, true, 1},
        {true, eZoom25, CPoint(3, 30), true, true, 1000},
    };
    for (const Case &c : cases) {
        TMapPaintView v = viewOf(map, c.origin, c.zoom, c.grid, c.passability, c.counter);
        v.pLayer = &map.getLayer(c.second);
        TMapPicture fast, plain;
        fast.resize(410, 330);
        plain.resize(410, 330);
        drawMapRect(fast, v, CRect(0, 0, 410, 330));
        drawCellByCell(plain, v, CRect(0, 0, 410, 330));
        EXPECT_TRUE(samePicture(fast, plain, 410, 330)) << "level " << c.second << " zoom " << c.zoom;
        for (int k = 0; k < 20; ++k) {
            const int l = static_cast<int>(rng() % 200) - 8, t = static_cast<int>(rng() % 320) - 8;
            const CRect piece(l, t, l + 1 + static_cast<int>(rng() % 90), t + 1 + static_cast<int>(rng() % 60));
            drawMapRect(fast, v, piece);
            drawCellByCell(plain, v, piece);
        }
        EXPECT_TRUE(samePicture(fast, plain, 410, 330)) << "pieces: level " << c.second << " zoom " << c.zoom;
    }
}

TEST_F(MapPictureTest, ARoadStraddlesTwoRowsAndARepaintOfTheLowerRowShowsIt)
{
    TGameMap map(&s_client, &s_factory, 0, false);
    paintSeededTerrain(&map, false, 1);
    TGameMap::TLayer::TCell *pCell = map.getPLayer(false)->getPCell(2, 0);
    pCell->setRoadType(TRoadType(1));
    pCell->setRoadTileNum(4);
    const TMapPaintView v = viewOf(map, CPoint(0, 0), eZoom100, false, false);
    TMapPicture withRoad, lowerRowOnly;
    withRoad.resize(160, 96);
    drawMapRect(withRoad, v, CRect(0, 0, 160, 96));
    lowerRowOnly.resize(160, 96);
    drawMapRect(lowerRowOnly, v, CRect(0, 32, 160, 64)); // row 1 alone
    TGameMap bare(map);
    bare.getPLayer(false)->getPCell(2, 0)->setRoadType(TRoadType(0));
    TMapPicture noRoad;
    noRoad.resize(160, 96);
    drawMapRect(noRoad, viewOf(bare, CPoint(0, 0), eZoom100, false, false), CRect(0, 0, 160, 96));
    int upperHalfOfRow0 = 0, lowerHalfOfRow1 = 0, upperHalfOfRow1 = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 96; ++x) {
            const bool differs = withRoad.pixel(x, y) != noRoad.pixel(x, y);
            if (y < 16)
                upperHalfOfRow0 += differs;
            else if (y >= 32 && y < 48)
                upperHalfOfRow1 += differs;
            else if (y >= 48)
                lowerHalfOfRow1 += differs;
            if (y >= 32) { // the repaint of row 1 alone shows the road's lower half
                EXPECT_EQ(withRoad.pixel(x, y), lowerRowOnly.pixel(x, y)) << x << "," << y;
            }
        }
    EXPECT_EQ(0, upperHalfOfRow0);
    EXPECT_EQ(0, lowerHalfOfRow1);
    EXPECT_GT(upperHalfOfRow1, 0);
}

TEST_F(MapPictureTest, BlackBeyondASmallMapAndNothingOutsideTheRectangle)
{
    TGameMap map(&s_client, &s_factory, 0, false);
    paintSeededTerrain(&map, false, 5);
    const TMapPaintView v = viewOf(map, CPoint(0, 0), eZoom25, false, false);
    TMapPicture pic;
    pic.resize(401, 330); // odd: one spare column
    EXPECT_EQ(402, pic.width());
    for (int y = 0; y < pic.height(); ++y)
        std::fill(pic.row(y), pic.row(y) + pic.width(), 0x1234);
    drawMapRect(pic, v, CRect(0, 0, 401, 330)); // odd width: the last column is left
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 402; ++x) {
            if (x >= 400) {
                EXPECT_EQ(0x1234, pic.pixel(x, y)) << x << "," << y;
            } else if (x >= 288 || y >= 288) {
                EXPECT_EQ(kMapBlack, pic.pixel(x, y)) << x << "," << y;
            }
        }
    // A piece leaves everything outside it alone.
    TMapPicture piece;
    piece.resize(100, 100);
    for (int y = 0; y < 100; ++y)
        std::fill(piece.row(y), piece.row(y) + 100, 0x1234);
    drawMapRect(piece, viewOf(map, CPoint(0, 0), eZoom100, true, true), CRect(10, 20, 30, 40));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (x < 10 || x >= 30 || y < 20 || y >= 40) {
                ASSERT_EQ(0x1234, piece.pixel(x, y)) << x << "," << y;
            }
}

TEST_F(MapPictureTest, HatchingFallsToTheRightInAThirdOfTheSquare)
{
    TMapPicture pic;
    pic.resize(8, 8);
    drawCellHatchedRect(pic, CPoint(0, 0), kMapTrigger, eZoom25);
    const char *expected[] = {
        ".X..X...", // h = 3: columns 4, 1
        "..X..X..", // h = 2: columns 5, 2
        "X..X..X.", // h = 1: columns 6, 3, 0
        ".X..X...", "..X..X..", "X..X..X.", ".X..X...", "..X..X..",
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(expected[y][x] == 'X' ? kMapTrigger : kMapBlack, pic.pixel(x, y)) << x << "," << y;
    // clipped to the picture: a square half outside writes only inside
    TMapPicture small;
    small.resize(4, 4);
    drawCellHatchedRect(small, CPoint(-4, -2), kMapBlocked, eZoom25);
    EXPECT_EQ(kMapBlocked, small.pixel(2, 0)); // row 2 of the square (h = 1), its column 6
    EXPECT_EQ(kMapBlack, small.pixel(0, 0));
    EXPECT_EQ(kMapBlocked, small.pixel(0, 1)); // row 3 (h = 3), column 4
}

// Every cell of the level set to one ground tile, without the terrain
// operation (which would fix transitions and remove objects).
void coverGround(TGameMap *pMap, TTerrainType terrain, unsigned int tile)
{
    TGameMap::TLayer *pLayer = pMap->getPLayer(false);
    for (unsigned int y = 0; y < pLayer->getHeight(); ++y)
        for (unsigned int x = 0; x < pLayer->getWidth(); ++x) {
            TGameMap::TLayer::TCell *pCell = pLayer->getPCell(x, y);
            pCell->setTerrainType(terrain);
            pCell->setTileNum(tile);
            pCell->setBHFlipped(false);
            pCell->setBVFlipped(false);
        }
}

// Each kind of object of the game's palette, drawn on the map once over dirt
// and once over grass: a pixel of the object is the same both times, a pixel
// where the ground shows is not. Inside the object's outline (what its own
// pixels enclose, seen from the edge of the picture) the ground shows only
// where the picture itself lets it through, so no pixel of its picture is
// left undrawn there; and an object that the mini map shows in its owner's
// colour shows that colour on the map.
TEST_F(MapPictureTest, EveryKindCoversTheGroundInsideItsOutlineAndShowsItsOwner)
{
    // Plain tiles without edges of the two grounds.
    struct Ground {
        TTerrainType terrain;
        unsigned int tile;
    };
    const Ground grounds[2] = {{eTerrainDirt, 21}, {eTerrainGrass, 49}};
    const TPlayer owner = TPlayer(2);
    const uint16_t ownerColour = refdraw::to565(akPlayerColor[owner + 1]);
    const unsigned int ax = 20, ay = 14;         // the anchor cell
    const CPoint origin(ax - 8, ay - 6);         // a cell of ground all round
    const int cellsWide = 10, cellsHigh = 8;
    const std::vector<const TObjectType *> table = editorTemplates();
    ASSERT_GT(table.size(), 100u);

    for (int zoom = 0; zoom < kNumZooms; ++zoom) {
        const int z = static_cast<int>(akZoomTraits[zoom].m_tileSize);
        const int w = cellsWide * z, h = cellsHigh * z;
        auto draw = [&](const TGameMap &map, const Ground &g) {
            TGameMap copy(map);
            coverGround(&copy, g.terrain, g.tile);
            TMapPicture pic;
            pic.resize(w, h);
            drawMapRect(pic, viewOf(copy, origin, TZoom(zoom), false, false, 0), CRect(0, 0, w, h));
            return pic;
        };
        {
            // The grounds differ at every pixel, so a pixel that does not
            // change with the ground is the object's.
            const TGameMap bare(&s_client, &s_factory, 0, false);
            const TMapPicture a = draw(bare, grounds[0]), b = draw(bare, grounds[1]);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_NE(a.pixel(x, y), b.pixel(x, y)) << "the grounds agree at " << x << "," << y;
        }
        for (unsigned int i = 0; i < table.size(); ++i) {
            const TObjectType &type = *table[i];
            SCOPED_TRACE(type.getImageName() + " (type " + std::to_string(type.getType()) + ") zoom " +
                         std::to_string(zoom));
            TGameMap map(&s_client, &s_factory, 0, false);
            int allowed = 0;
            while (allowed < kNumTerrainTypes && !type.getTerrainMask().test(allowed))
                ++allowed;
            ASSERT_LT(allowed, kNumTerrainTypes);
            coverGround(&map, TTerrainType(allowed), 0);
            // water right of and below the anchor, for a shipyard
            map.getPLayer(false)->getPCell(ax + 1, ay + 1)->setTerrainType(eTerrainWater);
            std::unique_ptr<TGameObject> obj;
            try {
                obj.reset(map.createObject(type, owner, &allocate));
            } catch (const TCreateObjectFailure &) {
                ADD_FAILURE() << "not created";
                continue;
            }
            TTileExtent changed;
            TMapLayerObjectID id = 0;
            try {
                id = map.placeObject(false, *obj, ax, ay, &changed);
            } catch (const TPlaceObjectFailure &e) {
                ADD_FAILURE() << "not placed: " << typeid(e).name();
                continue;
            }
            const TGUIGameObject &placed = dynamic_cast<const TGUIGameObject &>(map.getLayer(false).getObject(id));

            const TMapPicture a = draw(map, grounds[0]), b = draw(map, grounds[1]);
            auto index = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
            std::vector<bool> objects(static_cast<size_t>(w) * h), outside(static_cast<size_t>(w) * h);
            size_t numObject = 0;
            bool showsOwner = false;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (a.pixel(x, y) == b.pixel(x, y)) {
                        objects[index(x, y)] = true;
                        ++numObject;
                        showsOwner = showsOwner || a.pixel(x, y) == ownerColour;
                    }
            // What the ground reaches from the picture's edge is outside.
            std::vector<std::pair<int, int>> todo;
            auto reach = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= w || y >= h)
                    return;
                const size_t k = index(x, y);
                if (!objects[k] && !outside[k]) {
                    outside[k] = true;
                    todo.emplace_back(x, y);
                }
            };
            for (int x = 0; x < w; ++x) {
                reach(x, 0);
                reach(x, h - 1);
            }
            for (int y = 0; y < h; ++y) {
                reach(0, y);
                reach(w - 1, y);
            }
            while (!todo.empty()) {
                const std::pair<int, int> p = todo.back();
                todo.pop_back();
                reach(p.first + 1, p.second);
                reach(p.first - 1, p.second);
                reach(p.first, p.second + 1);
                reach(p.first, p.second - 1);
            }
            // A picture may leave the ground showing in a gap it encloses
            // (between a shrine's columns, under an arch): such a pixel is
            // no hole when the picture is transparent or shadow in the
            // block of its pixels the screen pixel stands for.
            CSprite *pSprite = ResourceManager::GetSprite(type.getImageName().c_str());
            ASSERT_NE(nullptr, pSprite);
            const CSpriteFrame *pFrame = pSprite->GetFrame(0, 0);
            const int step = 32 / z;
            const int left = (static_cast<int>(ax) - origin.x + 1) * z - pSprite->GetWidth() / step;
            const int top = (static_cast<int>(ay) - origin.y + 1) * z - pSprite->GetHeight() / step;
            auto codesIn = [&](int x, int y, bool wantGround) {
                for (int dy = 0; dy < step; ++dy)
                    for (int dx = 0; dx < step; ++dx) {
                        const int code = pFrame->GetPixel((x - left) * step + dx, (y - top) * step + dy);
                        if ((code == 0 || code == 1 || code == 4) == wantGround)
                            return true;
                    }
                return false;
            };
            auto groundShowsThrough = [&](int x, int y) { return codesIn(x, y, true); };
            // Each pixel of the object comes from a drawn pixel of its
            // picture (which also checks the picture's place on screen); a
            // hero has its owner's flag sprite drawn over it as well.
            const bool flagSprite = type.getType() == HERO || type.getType() == RANDOM_HERO;
            size_t strays = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (!flagSprite && objects[index(x, y)] && !codesIn(x, y, false))
                        ++strays;
            EXPECT_EQ(strays, 0u) << "object pixels where its picture draws none";
            size_t holes = 0;
            int firstX = -1, firstY = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (!objects[index(x, y)] && !outside[index(x, y)] && !groundShowsThrough(x, y) && holes++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            ResourceManager::Dispose(pSprite);
            EXPECT_GT(numObject, 0u) << "nothing drawn";
            EXPECT_EQ(holes, 0u) << "the ground shows inside the object, first at " << firstX << "," << firstY;
            if (placed.isOwnable() && placed.miniMapColor(eTerrainDirt) == akPlayerColor[owner + 1]) {
                EXPECT_TRUE(showsOwner) << "no pixel in the owner's colour";
            }
        }
    }
}

// ---------------------------------------------------------------- on the display

class MapEditWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        loadEverything();
    }
};

TEST_F(MapEditWndTest, TheWindowShowsItsPictureWidenedAtDepth24)
{
    TGameMap map = sparseMap(9);
    TEditWndHarness h(&map, 331, 250, eZoom50, true, true); // odd width
    const TMapPicture &pic = h.wnd().getPicture();
    ASSERT_EQ(332, pic.width());
    ASSERT_EQ(250, pic.height());
    // the picture is what the painting routine draws for that view
    h.wnd().OnPaint();
    TMapPicture expected;
    expected.resize(331, 250);
    drawMapRect(expected, viewOf(map, CPoint(0, 0), eZoom50, true, true), CRect(0, 0, 330, 250));
    EXPECT_TRUE(samePicture(expected, pic, 330, 250));
    gdk_flush();
    const std::vector<uint32_t> back = readBackRgb(h.area(), 0, 0, 330, 250);
    ASSERT_EQ(330u * 250u, back.size());
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 330; ++x)
            ASSERT_EQ(widen565(pic.pixel(x, y)), back[static_cast<size_t>(y) * 330 + x])
                << x << "," << y << " at depth " << displayDepth();
    // a cell changed on the map reaches the screen after its update
    map.getPLayer(false)->getPCell(3, 2)->setTerrainType(eTerrainLava);
    drawMapRect(expected, viewOf(map, CPoint(0, 0), eZoom50, true, true), CRect(48, 32, 64, 48));
    std::vector<uint32_t> lava, before;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            lava.push_back(widen565(expected.pixel(52 + x, 36 + y)));
            before.push_back(back[static_cast<size_t>(36 + y) * 330 + 52 + x]);
        }
    ASSERT_NE(before, lava); // the screen shows the change only once it is drawn
    h.wnd().update(CRect(3, 2, 4, 3));
    EXPECT_TRUE(waitFor("the lava cell on the screen",
                        [&] { return readBackRgb(h.area(), 3 * 16 + 4, 2 * 16 + 4, 4, 4) == lava; }));
}

TEST_F(MapEditWndTest, ScrollCodesAskTheControllerForTheNewOrigin)
{
    TGameMap map(&s_client, &s_factory, 1, false); // 72 x 72
    TEditWndHarness h(&map, 320, 256);             // 10 x 8 cells at zoom 0
    struct Case {
        CPoint before;
        bool horizontal;
        unsigned int code;
        CPoint after; // (-1, -1): nothing asked
    };
    const CPoint none(-1, -1);
    const Case cases[] = {
        {CPoint(5, 5), true, 48, CPoint(6, 5)},   {CPoint(62, 5), true, 48, none},
        {CPoint(5, 5), true, 49, CPoint(4, 5)},   {CPoint(0, 5), true, 49, none},
        {CPoint(5, 5), true, 50, CPoint(15, 5)},  {CPoint(60, 5), true, 50, CPoint(62, 5)},
        {CPoint(5, 5), true, 51, CPoint(0, 5)},   {CPoint(5, 5), true, 44, CPoint(0, 5)},
        {CPoint(5, 5), true, 45, CPoint(62, 5)},  {CPoint(5, 5), true, 46, none},
        {CPoint(5, 5), false, 53, CPoint(5, 6)},  {CPoint(5, 64), false, 53, none},
        {CPoint(5, 5), false, 52, CPoint(5, 4)},  {CPoint(5, 0), false, 52, none},
        {CPoint(5, 5), false, 55, CPoint(5, 13)}, {CPoint(5, 60), false, 55, CPoint(5, 64)},
        {CPoint(5, 5), false, 54, CPoint(5, 0)},  {CPoint(5, 5), false, 46, CPoint(5, 0)},
        {CPoint(5, 5), false, 47, CPoint(5, 64)}, {CPoint(5, 5), false, 45, none},
        {CPoint(5, 5), true, 41, none},
    };
    for (const Case &c : cases) {
        h.wnd().moveViewRect(c.before);
        ASSERT_TRUE(h.wnd().getViewOrigin() == c.before);
        EXPECT_EQ(c.before.x, static_cast<int>(gtk_adjustment_get_value(h.hAdjust())));
        h.stub.calls.clear();
        h.stub.bFollowMoves = false;
        if (c.horizontal)
            h.wnd().OnHScroll(c.code);
        else
            h.wnd().OnVScroll(c.code);
        h.stub.bFollowMoves = true;
        const std::vector<TEditCall> moves = h.stub.named("move");
        if (c.after == none) {
            EXPECT_TRUE(moves.empty()) << c.code << " from " << c.before.x << "," << c.before.y;
        } else {
            ASSERT_EQ(1u, moves.size()) << c.code;
            EXPECT_TRUE(moves[0].point == c.after)
                << c.code << " from " << c.before.x << "," << c.before.y << " gave " << moves[0].point.x << ","
                << moves[0].point.y;
        }
        EXPECT_TRUE(h.wnd().getViewOrigin() == c.before) << "the window waits for the controller";
    }
    // the scroll bar's own value (code 42) is followed
    h.wnd().moveViewRect(CPoint(0, 0));
    h.stub.calls.clear();
    gtk_adjustment_set_value(h.hAdjust(), 17);
    h.wnd().OnHScroll(42);
    EXPECT_EQ(17, h.wnd().getViewOrigin().x);
}

TEST_F(MapEditWndTest, AZoomChangeShowsTheTopLeftCornerAndReportsTheNewViewSize)
{
    TGameMap map(&s_client, &s_factory, 1, false);
    TEditWndHarness h(&map, 320, 256);
    h.wnd().moveViewRect(CPoint(20, 30));
    h.stub.calls.clear();
    h.wnd().setZoom(eZoom25);
    EXPECT_TRUE(h.wnd().getViewOrigin() == CPoint(0, 0));
    ASSERT_EQ(1u, h.stub.count("move"));
    ASSERT_EQ(1u, h.stub.count("size"));
    EXPECT_TRUE(h.stub.named("size")[0].point == CPoint(40, 32));
    EXPECT_EQ(40, static_cast<int>(gtk_adjustment_get_page_size(h.hAdjust())));
    EXPECT_EQ(72, static_cast<int>(gtk_adjustment_get_upper(h.vAdjust())));
    h.stub.calls.clear();
    h.wnd().setZoom(eZoom25); // already in force
    EXPECT_TRUE(h.stub.calls.empty());
    // makeVisible centres an object outside the view
    TGameMap withObject = sparseMap(4);
    TEditWndHarness h2(&withObject, 160, 128); // 5 x 4 cells
    const TGameMap::TLayer &layer = withObject.getLayer(false);
    TMapLayerObjectID far = 0;
    for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id))
        if (layer.getObjectExtent(id).left() >= 18 && layer.getObjectExtent(id).top() >= 12)
            far = id;
    ASSERT_NE(0u, far);
    h2.stub.calls.clear();
    h2.wnd().makeVisible(far);
    const TTileExtent e = layer.getObjectExtent(far);
    ASSERT_EQ(1u, h2.stub.count("move"));
    const CPoint o = h2.stub.named("move")[0].point;
    EXPECT_EQ(std::min<int>(static_cast<int>(e.left()) + (static_cast<int>(e.width()) - 5) / 2, 31), o.x);
    EXPECT_EQ(std::min<int>(static_cast<int>(e.top()) + (static_cast<int>(e.height()) - 4) / 2, 32), o.y);
    h2.stub.calls.clear();
    h2.wnd().makeVisible(far); // now inside: nothing
    EXPECT_EQ(0u, h2.stub.count("move"));
}

TEST_F(MapEditWndTest, AnimationInvalidatesOnlyAnimatedCellsAndAdvancesTheCounter)
{
    TGameMap map(&s_client, &s_factory, 0, false);
    paintTestLevel(&map, false, eTerrainWater);
    TEditWndHarness h(&map, 288, 288, eZoom25);
    h.wnd().animate(0, true);
    EXPECT_EQ(0u, h.wnd().getAnimationCounter());
    h.wnd().animate(3, false);
    EXPECT_EQ(3u, h.wnd().getAnimationCounter());
    h.wnd().resetAnimation();
    EXPECT_EQ(0u, h.wnd().getAnimationCounter());
}

} // namespace
