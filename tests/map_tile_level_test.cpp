// A whole level drawn at each zoom: every cell's ground, river and road
// tiles in that order, equal to the reference drawer's composition of the
// same tiles and to a recorded hash of the picture; a scrolled, clipped view
// equal to that part of the whole picture with nothing written outside it;
// and an animation step that redraws only the animated cells giving the
// picture a full redraw gives.

#include "GameMap.h"
#include "Tile.h"
#include "TileLayer.h"
#include "support/GfxGameFolder.h"
#include "support/MapBuilder.h"
#include "support/ReferenceDrawer.h"
#include "support/TestMapFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class LevelDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openFolder(gameDir());
        loadTilesets();
    }
    void SetUp() override
    {
        map.reset(new TGameMap(&client, &factory, 0, false));
        paintSeededTerrain(map.get(), false, 1160);
        paintSeededLines(map.get(), false, 1160);
    }
    const TGameMap::TLayer &layer() const { return map->getLayer(false); }

    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    std::unique_ptr<TGameMap> map;
};

// The whole level at a zoom, drawn by the reference drawer tile by tile.
std::vector<unsigned short> referenceLevel(const TGameMap::TLayer &layer, TZoom zoom, unsigned short background)
{
    const int size = static_cast<int>(akZoomTraits[zoom].m_tileSize);
    const int side = static_cast<int>(layer.getWidth()) * size;
    std::vector<unsigned short> px(static_cast<size_t>(side) * side, background);
    const refdraw::Drawer drawer[kNumZooms] = {refdraw::dTile, refdraw::dTile50, refdraw::dTile25};
    auto draw = [&](const CSprite *s, unsigned int tile, int x, int y, bool h, bool v) {
        if (tile >= static_cast<unsigned int>(s->GetNumFrames(0)))
            return;
        refdraw::Args a;
        a.srcX = a.srcY = 0;
        a.w = a.h = size;
        a.dstX = x;
        a.dstY = y;
        a.tw = a.th = side;
        a.flipH = h;
        a.flipV = v;
        a.colour = 0;
        refdraw::referenceDraw(*s->GetFrame(0, static_cast<int>(tile)), drawer[zoom], a, s->GetPalette(), px.data(),
                               side);
    };
    for (unsigned int y = 0; y < layer.getHeight(); ++y)
        for (unsigned int x = 0; x < layer.getWidth(); ++x) {
            const TGameMap::TLayer::TCell &c = layer.getCell(x, y);
            const int px0 = static_cast<int>(x) * size, py0 = static_cast<int>(y) * size;
            draw(akGroundTilesetTraits[c.getTerrainType()].m_pSprite, c.getTileNum(), px0, py0, c.getBHFlipped(),
                 c.getBVFlipped());
            if (c.getRiverType() != eRiverNone)
                draw(akRiverTilesetTraits[c.getRiverType() - 1].m_pSprite, c.getRiverTileNum(), px0, py0,
                     c.getBRiverHFlipped(), c.getBRiverVFlipped());
            if (c.getRoadType() != eRoadNone)
                draw(akRoadTilesetTraits[c.getRoadType() - 1].m_pSprite, c.getRoadTileNum(), px0, py0,
                     c.getBRoadHFlipped(), c.getBRoadVFlipped());
        }
    return px;
}

std::vector<unsigned short> drawnLevel(const TGameMap::TLayer &layer, TZoom zoom, unsigned short background)
{
    const unsigned int side = layer.getWidth() * akZoomTraits[zoom].m_tileSize;
    std::vector<unsigned short> px(static_cast<size_t>(side) * side, background);
    drawLayerTiles(layer, zoom, 0, 0, px.data(), side, side, side * 2);
    return px;
}

uint64_t fnv1a(const std::vector<unsigned short> &px)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned short p : px)
        for (int k = 0; k < 2; ++k) {
            h ^= static_cast<unsigned char>(p >> (8 * k));
            h *= 1099511628211ull;
        }
    return h;
}

TEST_F(LevelDrawTest, AWholeLevelAtEachZoomEqualsTheReferenceAndItsRecordedHash)
{
    // the seeded level has every terrain, rivers and roads, mirrored tiles
    bool terrains[kNumTerrainTypes] = {}, rivers = false, roads = false;
    for (unsigned int y = 0; y < layer().getHeight(); ++y)
        for (unsigned int x = 0; x < layer().getWidth(); ++x) {
            const TGameMap::TLayer::TCell &c = layer().getCell(x, y);
            terrains[c.getTerrainType()] = true;
            rivers = rivers || c.getRiverType() != eRiverNone;
            roads = roads || c.getRoadType() != eRoadNone;
        }
    EXPECT_TRUE(rivers && roads && terrains[eTerrainWater] && terrains[eTerrainLava]);
    // the pictures of the generated game's tilesets for this seed
    const uint64_t golden[kNumZooms] = {0xc0f6bbfa5366a61aull, 0xf28f967542fa3e36ull, 0x7ee68113b0dceefdull};
    for (int z = 0; z < kNumZooms; ++z) {
        const std::vector<unsigned short> real = drawnLevel(layer(), static_cast<TZoom>(z), 0xABCD);
        const std::vector<unsigned short> want = referenceLevel(layer(), static_cast<TZoom>(z), 0xABCD);
        ASSERT_EQ(real, want) << "zoom " << z;
        EXPECT_EQ(fnv1a(real), golden[z]) << "zoom " << z << ": 0x" << std::hex << fnv1a(real);
    }
}

TEST_F(LevelDrawTest, AScrolledClippedViewIsThatPartOfTheLevel)
{
    for (int z = 0; z < kNumZooms; ++z) {
        const TZoom zoom = static_cast<TZoom>(z);
        const std::vector<unsigned short> whole = drawnLevel(layer(), zoom, 0x1111);
        const int side = static_cast<int>(layer().getWidth() * akZoomTraits[z].m_tileSize);
        // a view of 101 x 77 pixels from (45, 30) of the level, in a target
        // with a guard band of 5 pixels
        const int vx = 45, vy = 30, vw = 101, vh = 77, G = 5, pitch = vw + 2 * G;
        std::vector<unsigned short> target(static_cast<size_t>(pitch) * (vh + 2 * G), 0x1111);
        drawLayerTiles(layer(), zoom, -vx, -vy, target.data() + G * pitch + G, vw, vh, pitch * 2);
        for (int y = 0; y < vh + 2 * G; ++y)
            for (int x = 0; x < pitch; ++x) {
                const int lx = vx + x - G, ly = vy + y - G;
                const bool inside = x >= G && x < G + vw && y >= G && y < G + vh;
                const unsigned short want = inside && lx < side && ly < side ? whole[ly * side + lx] : 0x1111;
                ASSERT_EQ(target[y * pitch + x], want) << "zoom " << z << " at " << x - G << "," << y - G;
            }
        // a view past the level's right and bottom edges leaves the rest alone
        std::vector<unsigned short> beyond(64 * 64, 0x2222);
        drawLayerTiles(layer(), zoom, -(side - 20), -(side - 10), beyond.data(), 64, 64, 128);
        EXPECT_EQ(beyond[0], whole[(side - 10) * side + side - 20]);
        EXPECT_EQ(beyond[63 * 64 + 63], 0x2222);
        EXPECT_EQ(beyond[5 * 64 + 25], 0x2222);
    }
}

TEST_F(LevelDrawTest, AnAnimationStepRedrawsWhatAFullRedrawWouldChange)
{
    for (int z = 0; z < kNumZooms; ++z) {
        const TZoom zoom = static_cast<TZoom>(z);
        std::vector<unsigned short> partial = drawnLevel(layer(), zoom, 0);
        const std::vector<unsigned short> before = partial;
        animateTilesets(1);
        const unsigned int side = layer().getWidth() * akZoomTraits[z].m_tileSize;
        drawAnimatedLayerTiles(layer(), zoom, 0, 0, partial.data(), side, side, side * 2);
        const std::vector<unsigned short> full = drawnLevel(layer(), zoom, 0);
        EXPECT_EQ(partial, full) << "zoom " << z;
        EXPECT_NE(full, before) << "zoom " << z; // the level has animated cells
        animateTilesets(35); // back where it was: 36 steps are whole cycles of 12, 9 and 6
    }
}

} // namespace
