// Tile and object drawing at the three zoom levels: every tile of every
// tileset of the generated game, at every zoom and with every mirroring,
// whole and clipped by the clip rectangle, equals the plain reference
// drawer and writes nothing outside the clip rectangle; the object and
// shadow routines likewise; a tile or frame the sprite lacks draws nothing;
// what tile draws keep grows with the frames drawn, not with the names of
// the tilesets.

#include "CSprite.h"
#include "Tile.h"
#include "support/GfxGameFolder.h"
#include "support/ReferenceDrawer.h"
#include "support/ReplacedNew.h"
#include "support/SpriteDefImage.h"
#include "support/SpriteFrameStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

class TileDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openFolder(gameDir());
        loadTilesets();
    }
};

// A target of the clip rectangle's size with a guard band of G pixels on
// every side and a pitch a few pixels wider than needed, filled with noise.
struct TGuardedTarget {
    static const int G = 9;
    int width, height, pitchPixels;
    std::vector<unsigned short> pixels;
    TGuardedTarget(int w, int h, std::mt19937 &rng)
        : width(w), height(h), pitchPixels(w + 2 * G + static_cast<int>(rng() % 3)),
          pixels(static_cast<size_t>(pitchPixels) * (h + 2 * G))
    {
        for (auto &p : pixels)
            p = static_cast<unsigned short>(rng());
    }
    unsigned short *origin() { return pixels.data() + G * pitchPixels + G; }
    unsigned int pitch() const { return static_cast<unsigned int>(pitchPixels * 2); }
};

std::vector<const CSprite *> allTilesets()
{
    std::vector<const CSprite *> v;
    for (int t = 0; t < kNumTerrainTypes; ++t)
        v.push_back(akGroundTilesetTraits[t].m_pSprite);
    for (int r = 0; r < kNumRiverTilesets; ++r)
        v.push_back(akRiverTilesetTraits[r].m_pSprite);
    for (int r = 0; r < kNumRoadTilesets; ++r)
        v.push_back(akRoadTilesetTraits[r].m_pSprite);
    return v;
}

const refdraw::Drawer kTileDrawer[kNumZooms] = {refdraw::dTile, refdraw::dTile50, refdraw::dTile25};

TEST_F(TileDrawTest, ZoomTableGivesTheCellSizeAndShiftOfEachLevel)
{
    const struct {
        unsigned int size, divisor, shift;
    } want[kNumZooms] = {{32, 1, 0}, {16, 2, 1}, {8, 4, 2}};
    for (int z = 0; z < kNumZooms; ++z) {
        EXPECT_EQ(akZoomTraits[z].m_tileSize, want[z].size) << z;
        EXPECT_EQ(akZoomTraits[z].m_scaleDivisor, want[z].divisor) << z;
        EXPECT_EQ(akZoomTraits[z].m_scaleShift, want[z].shift) << z;
        EXPECT_EQ(32u >> akZoomTraits[z].m_scaleShift, akZoomTraits[z].m_tileSize) << z;
    }
}

TEST_F(TileDrawTest, EveryTileAtEveryZoomAndMirroringEqualsTheReference)
{
    std::mt19937 rng(1160);
    const std::vector<const CSprite *> sets = allTilesets();
    for (const CSprite *s : sets) {
        ASSERT_NE(s, nullptr);
        for (int tile = 0; tile < s->GetNumFrames(0); ++tile) {
            const CSpriteFrame &f = *s->GetFrame(0, tile);
            for (int z = 0; z < kNumZooms; ++z) {
                const int size = static_cast<int>(akZoomTraits[z].m_tileSize);
                for (int flips = 0; flips < 4; ++flips) {
                    // the whole tile inside the clip rectangle, then (for
                    // every third tile) a clip rectangle that cuts it
                    for (int placing = 0; placing < (tile % 3 == 0 ? 2 : 1); ++placing) {
                        refdraw::Args a;
                        a.srcX = a.srcY = 0;
                        a.w = a.h = size;
                        a.flipH = flips & 1;
                        a.flipV = (flips & 2) != 0;
                        a.colour = 0;
                        if (placing == 0) {
                            a.tw = size + 3;
                            a.th = size + 2;
                            a.dstX = 1;
                            a.dstY = 2;
                        } else {
                            a.tw = 1 + static_cast<int>(rng() % size);
                            a.th = 1 + static_cast<int>(rng() % size);
                            a.dstX = static_cast<int>(rng() % (2 * size)) - size;
                            a.dstY = static_cast<int>(rng() % (2 * size)) - size;
                        }
                        TGuardedTarget real(a.tw, a.th, rng);
                        TGuardedTarget want = real;
                        akZoomTraits[z].m_pfnDrawTile(s, static_cast<unsigned int>(tile), a.dstX, a.dstY,
                                                      real.origin(), a.tw, a.th, real.pitch(), a.flipH, a.flipV);
                        refdraw::referenceDraw(f, kTileDrawer[z], a, s->GetPalette(), want.origin(),
                                               want.pitchPixels);
                        ASSERT_EQ(real.pixels, want.pixels)
                            << s->get_Name() << " tile " << tile << " zoom " << z << " flips " << flips
                            << " at " << a.dstX << "," << a.dstY << " clip " << a.tw << "x" << a.th;
                    }
                }
            }
        }
    }
}

TEST_F(TileDrawTest, ObjectAndShadowRoutinesDrawLikeTheFrameDrawersOfTheirSize)
{
    TResourcePtr<CSprite> flag(ResourceManager::GetSprite("af03e.def"));
    ASSERT_NE(flag.get(), nullptr);
    const CSprite *s = flag.get();
    const refdraw::Drawer objDrawer[kNumZooms] = {refdraw::dAdvObjFlag, refdraw::dAdvFlag50, refdraw::dAdvFlag25};
    const refdraw::Drawer shadowDrawer[kNumZooms] = {refdraw::dAdvObjShadow, refdraw::dAdvShadow50,
                                                     refdraw::dAdvShadow25};
    std::mt19937 rng(3161);
    for (int frame = 0; frame < s->GetNumFrames(0); ++frame)
        for (int z = 0; z < kNumZooms; ++z)
            for (int shadow = 0; shadow < 2; ++shadow)
                for (int round = 0; round < 6; ++round) {
                    const int size = static_cast<int>(akZoomTraits[z].m_tileSize);
                    refdraw::Args a;
                    a.srcX = static_cast<int>(rng() % size) - 4;
                    a.srcY = static_cast<int>(rng() % size) - 4;
                    a.w = static_cast<int>(rng() % (size + 4));
                    a.h = static_cast<int>(rng() % (size + 4));
                    a.tw = 1 + static_cast<int>(rng() % (2 * size));
                    a.th = 1 + static_cast<int>(rng() % (2 * size));
                    a.dstX = static_cast<int>(rng() % (2 * size)) - size / 2;
                    a.dstY = static_cast<int>(rng() % (2 * size)) - size / 2;
                    a.flipH = a.flipV = false;
                    a.colour = round % 3 ? static_cast<unsigned short>(0x7C00 >> round) : 0;
                    TGuardedTarget real(a.tw, a.th, rng);
                    TGuardedTarget want = real;
                    if (shadow)
                        akZoomTraits[z].m_pfnDrawAdvObjShadow(s, static_cast<unsigned int>(frame), a.srcX, a.srcY,
                                                              a.w, a.h, a.dstX, a.dstY, real.origin(), a.tw, a.th,
                                                              real.pitch());
                    else
                        akZoomTraits[z].m_pfnDrawAdvObj(s, static_cast<unsigned int>(frame), a.srcX, a.srcY, a.w,
                                                        a.h, a.dstX, a.dstY, real.origin(), a.tw, a.th, real.pitch(),
                                                        a.colour);
                    refdraw::referenceDraw(*s->GetFrame(0, frame), shadow ? shadowDrawer[z] : objDrawer[z], a,
                                           s->GetPalette(), want.origin(), want.pitchPixels);
                    ASSERT_EQ(real.pixels, want.pixels) << "frame " << frame << " zoom " << z << " shadow "
                                                        << shadow << " round " << round;
                }
}

TEST_F(TileDrawTest, TilesDrawnAfterAPaletteChangeShowTheNewColours)
{
    std::mt19937 rng(5);
    CSprite *water = akGroundTilesetTraits[eTerrainWater].m_pSprite;
    CSprite *river = akRiverTilesetTraits[0].m_pSprite;
    std::vector<unsigned short> waterPal(water->GetPalette(), water->GetPalette() + 256);
    std::vector<unsigned short> riverPal(river->GetPalette(), river->GetPalette() + 256);
    auto check = [&](const char *what) {
        for (const CSprite *s : {static_cast<const CSprite *>(water), static_cast<const CSprite *>(river)})
            for (int z = 0; z < kNumZooms; ++z)
                for (bool flip : {false, true}) {
                    refdraw::Args a;
                    a.srcX = a.srcY = 0;
                    a.w = a.h = static_cast<int>(akZoomTraits[z].m_tileSize);
                    a.tw = a.th = a.w;
                    a.dstX = a.dstY = 0;
                    a.flipH = a.flipV = flip;
                    a.colour = 0;
                    TGuardedTarget real(a.tw, a.th, rng);
                    TGuardedTarget want = real;
                    akZoomTraits[z].m_pfnDrawTile(s, 7, 0, 0, real.origin(), a.tw, a.th, real.pitch(), flip, flip);
                    refdraw::referenceDraw(*s->GetFrame(0, 7), kTileDrawer[z], a, s->GetPalette(), want.origin(),
                                           want.pitchPixels);
                    ASSERT_EQ(real.pixels, want.pixels) << what << " " << s->get_Name() << " zoom " << z;
                }
    };
    check("before");
    animateTilesets(1);
    check("after one step");
    animateTilesets(5);
    check("after six steps");
    water->GetPalette()[230] ^= 0x7FFF; // a change written through the palette pointer
    river->SetPalette(waterPal.data()); // a new palette
    check("after the palettes changed");
    std::copy(waterPal.begin(), waterPal.end(), water->GetPalette());
    river->SetPalette(riverPal.data());
    check("after the palettes were put back");
}

TEST_F(TileDrawTest, ATileOrFrameTheSpriteLacksDrawsNothing)
{
    std::mt19937 rng(7);
    const CSprite *water = akGroundTilesetTraits[eTerrainWater].m_pSprite;
    const CSprite *road = akRoadTilesetTraits[0].m_pSprite;
    TResourcePtr<CSprite> flag(ResourceManager::GetSprite("af00e.def"));
    for (int z = 0; z < kNumZooms; ++z) {
        for (unsigned int tile : {33u, 34u, 127u, 0x80000000u, 0xFFFFFFFFu}) {
            TGuardedTarget t(40, 40, rng);
            const std::vector<unsigned short> before = t.pixels;
            akZoomTraits[z].m_pfnDrawTile(water, tile, 0, 0, t.origin(), 40, 40, t.pitch(), false, true);
            akZoomTraits[z].m_pfnDrawTile(road, tile + 17 - 33, 0, 0, t.origin(), 40, 40, t.pitch(), true, false);
            akZoomTraits[z].m_pfnDrawAdvObj(flag.get(), tile - 25, 0, 0, 32, 32, 0, 0, t.origin(), 40, 40,
                                            t.pitch(), 0x7C00);
            akZoomTraits[z].m_pfnDrawAdvObjShadow(flag.get(), tile - 25, 0, 0, 32, 32, 0, 0, t.origin(), 40, 40,
                                                  t.pitch());
            EXPECT_EQ(t.pixels, before) << "zoom " << z << " tile " << tile;
        }
        // the last tile still draws
        TGuardedTarget t(40, 40, rng);
        const std::vector<unsigned short> before = t.pixels;
        akZoomTraits[z].m_pfnDrawTile(water, 32, 0, 0, t.origin(), 40, 40, t.pitch(), false, false);
        EXPECT_NE(t.pixels, before) << z;
    }
}

// Seven line tilesets whose names all stand at one 32 x 32 block each (a
// member of a few hundred kilobytes holds 131,072 of them): tile 0 of each,
// and its last tile, drawn at every zoom and both mirrorings as the map
// draws them. The draws keep the images of the seven frames drawn, whatever
// the number of names: nothing per name.
TEST_F(TileDrawTest, WhatTileDrawsKeepGrowsWithTheFramesDrawnNotWithTheNames)
{
    const int kSprites = 7;
    defimage::FrameBlock block{"", eEncodeRaw, 32, 32, {}};
    for (int i = 0; i < 32 * 32; ++i)
        block.data.push_back(static_cast<unsigned char>(10 + i % 246));
    // Per frame its six images (a palette index and a pixel each, about 8 KB
    // in all) and their record; two chunks of image pixels (64 KB); the
    // sprites' palettes.
    const size_t kMostHeld = kSprites * 16 * 1024 + 64 * 1024;
    for (int names : {1000, 131072}) {
        SCOPED_TRACE(std::to_string(names) + " names at one block");
        TMapFrameStore store;
        std::vector<CSprite *> sprites;
        for (int k = 0; k < kSprites; ++k) {
            const defimage::Bytes def = defimage::entriesDef(
                69, 32, {block}, defimage::entries(names, "r" + std::to_string(k) + "n", true, false));
            sprites.push_back(CSprite::Decode("line.def", def.data(), def.size(), store,
                                              TSpritePixelFormat{5, 10, 5, 5, 5, 0, false}));
            ASSERT_NE(sprites.back(), nullptr);
        }
        std::vector<unsigned short> real(32 * 32), want(32 * 32);
        replacednew::startPeak();
        for (const CSprite *s : sprites)
            for (unsigned int tile : {0u, static_cast<unsigned int>(names - 1)})
                for (int z = 0; z < kNumZooms; ++z)
                    for (bool flip : {false, true}) {
                        const int size = static_cast<int>(akZoomTraits[z].m_tileSize);
                        akZoomTraits[z].m_pfnDrawTile(s, tile, 0, 0, real.data(), 32, 32, 64, flip, !flip);
                        refdraw::Args a;
                        a.srcX = a.srcY = a.dstX = a.dstY = 0;
                        a.w = a.h = size;
                        a.tw = a.th = 32;
                        a.flipH = flip;
                        a.flipV = !flip;
                        a.colour = 0;
                        refdraw::referenceDraw(*s->GetFrame(0, static_cast<int>(tile)), kTileDrawer[z], a,
                                               s->GetPalette(), want.data(), 32);
                        ASSERT_EQ(real, want) << "zoom " << z << " flip " << flip;
                    }
        const size_t held = replacednew::peakSinceStart();
        const CSprite::TImageUse use =
            CSprite::GetImageUse(std::vector<const CSprite *>(sprites.begin(), sprites.end()));
        EXPECT_EQ(use.tileImages, static_cast<size_t>(kSprites * kNumZooms * 2));
        EXPECT_LE(held, kMostHeld);
        for (CSprite *s : sprites) {
            store.releaseSprite(*s);
            delete s;
        }
        EXPECT_TRUE(store.frames.empty());
    }
}

TEST_F(TileDrawTest, NullSpriteStopsAtTheAssertion)
{
    std::vector<unsigned short> t(64);
    for (int z = 0; z < kNumZooms; ++z) {
        EXPECT_DEATH(akZoomTraits[z].m_pfnDrawTile(nullptr, 0, 0, 0, t.data(), 8, 8, 16, false, false),
                     "pSprite != __null");
        EXPECT_DEATH(akZoomTraits[z].m_pfnDrawAdvObj(nullptr, 0, 0, 0, 8, 8, 0, 0, t.data(), 8, 8, 16, 0),
                     "pSprite != __null");
        EXPECT_DEATH(akZoomTraits[z].m_pfnDrawAdvObjShadow(nullptr, 0, 0, 0, 8, 8, 0, 0, t.data(), 8, 8, 16),
                     "pSprite != __null");
    }
}

} // namespace
