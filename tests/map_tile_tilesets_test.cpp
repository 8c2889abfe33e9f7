// The tilesets: what is known of each, loading them from the generated game
// (and refusing damaged ones with a message naming the member), the colour
// cycling of every cycled range, which cells the animation redraws, and the
// mini-map colours taken from the tileset palettes and "game.pal".

#include "Colors.h"
#include "Error.h"
#include "GameGen.h"
#include "Tile.h"
#include "ResourceManager.h"
#include "support/FileBytes.h"
#include "support/GfxGameFolder.h"
#include "support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs first in this program: nothing is loaded yet.
TEST(MiniMapColorsBeforeTilesets, StopAtTheDirtTilesetAssertion)
{
    EXPECT_DEATH(initColors(), "akGroundTilesetTraits\\[ tilesetNum \\]\\.m_pSprite != __null");
}

class TilesetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openFolder(gameDir());
        loadTilesets();
    }
};

const char *const kGround[kNumTerrainTypes] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                               "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
const char *const kRivers[kNumRiverTilesets] = {"clrrvr.def", "icyrvr.def", "mudrvr.def", "lavrvr.def"};
const char *const kRoads[kNumRoadTilesets] = {"dirtrd.def", "gravrd.def", "cobbrd.def"};

TEST_F(TilesetTest, TablesDescribeEveryTilesetAndHoldItsLoadedSprite)
{
    const struct {
        unsigned int tiles;
        bool animated;
        int firstCycled, lastCycled;
    } ground[kNumTerrainTypes] = {{46, false, 1, 0},  {24, false, 1, 0}, {79, false, 1, 0}, {79, false, 1, 0},
                                  {79, false, 1, 0},  {79, false, 1, 0}, {79, false, 1, 0}, {79, true, 65, 70},
                                  {33, true, 0, 32}, {48, false, 1, 0}};
    for (int t = 0; t < kNumTerrainTypes; ++t) {
        const TGroundTilesetTraits &g = akGroundTilesetTraits[t];
        EXPECT_EQ(g.m_numTiles, ground[t].tiles) << t;
        EXPECT_EQ(g.m_bAnimated, ground[t].animated) << t;
        for (unsigned int i = 0; i < g.m_numTiles; ++i)
            EXPECT_EQ(g.m_pTileTraits[i].m_bAnimated,
                      static_cast<int>(i) >= ground[t].firstCycled && static_cast<int>(i) <= ground[t].lastCycled)
                << t << " tile " << i;
        ASSERT_NE(g.m_pSprite, nullptr) << t;
        EXPECT_STREQ(g.m_pSprite->get_Name(), kGround[t]);
        EXPECT_EQ(static_cast<unsigned int>(g.m_pSprite->GetNumFrames(0)), g.m_numTiles);
    }
    // grass, snow, swamp, rough and subterranean share one tile table
    for (int t = eTerrainSnow; t <= eTerrainSubterranean; ++t)
        EXPECT_EQ(akGroundTilesetTraits[t].m_pTileTraits, akGroundTilesetTraits[eTerrainGrass].m_pTileTraits);
    const bool riverAnimated[kNumRiverTilesets] = {true, false, true, true};
    for (int r = 0; r < kNumRiverTilesets; ++r) {
        EXPECT_EQ(akRiverTilesetTraits[r].m_bAnimated, riverAnimated[r]) << r;
        ASSERT_NE(akRiverTilesetTraits[r].m_pSprite, nullptr);
        EXPECT_STREQ(akRiverTilesetTraits[r].m_pSprite->get_Name(), kRivers[r]);
    }
    for (int r = 0; r < kNumRoadTilesets; ++r) {
        ASSERT_NE(akRoadTilesetTraits[r].m_pSprite, nullptr);
        EXPECT_STREQ(akRoadTilesetTraits[r].m_pSprite->get_Name(), kRoads[r]);
    }
}

// ------------------------------------------------------------------ cycling

struct TRange {
    CSprite *(*sprite)();
    int first, last;
    const char *what;
};

CSprite *water()
{
    return akGroundTilesetTraits[eTerrainWater].m_pSprite;
}
CSprite *lava()
{
    return akGroundTilesetTraits[eTerrainLava].m_pSprite;
}
CSprite *river(int type)
{
    return akRiverTilesetTraits[type - 1].m_pSprite;
}

const TRange kRanges[] = {
    {water, 229, 240, "water 1"},          {water, 242, 253, "water 2"},
    {lava, 246, 254, "lava"},              {[] { return river(1); }, 183, 194, "clear river 1"},
    {[] { return river(1); }, 195, 200, "clear river 2"}, {[] { return river(3); }, 228, 239, "mud river 1"},
    {[] { return river(3); }, 183, 188, "mud river 2"},   {[] { return river(3); }, 240, 245, "mud river 3"},
    {[] { return river(4); }, 240, 248, "lava river"},
};

// Every tileset's 16-bit palette, to compare with and to put back.
struct TPalettes {
    std::vector<std::vector<unsigned short>> entries;
    std::vector<CSprite *> sprites;
    TPalettes()
    {
        for (int t = 0; t < kNumTerrainTypes; ++t)
            sprites.push_back(akGroundTilesetTraits[t].m_pSprite);
        for (int r = 0; r < kNumRiverTilesets; ++r)
            sprites.push_back(akRiverTilesetTraits[r].m_pSprite);
        for (int r = 0; r < kNumRoadTilesets; ++r)
            sprites.push_back(akRoadTilesetTraits[r].m_pSprite);
        for (CSprite *s : sprites)
            entries.emplace_back(s->GetPalette(), s->GetPalette() + 256);
    }
    const std::vector<unsigned short> &of(const CSprite *s) const
    {
        for (size_t i = 0; i < sprites.size(); ++i)
            if (sprites[i] == s)
                return entries[i];
        throw std::logic_error("not a tileset");
    }
    void restore() const
    {
        for (size_t i = 0; i < sprites.size(); ++i)
            std::memcpy(sprites[i]->GetPalette(), entries[i].data(), 256 * sizeof(unsigned short));
    }
};

TEST_F(TilesetTest, CyclingMovesEveryRangeByTheStepsModuloItsLength)
{
    for (unsigned int steps : {0u, 1u, 5u, 12u, 13u, 1000001u, UINT_MAX}) {
        const TPalettes before;
        animateTilesets(steps);
        // every entry of every tileset that no range covers stays
        std::vector<std::vector<bool>> covered(before.sprites.size(), std::vector<bool>(256, false));
        for (const TRange &r : kRanges) {
            const CSprite *s = r.sprite();
            const std::vector<unsigned short> &old = before.of(s);
            const int n = r.last - r.first + 1;
            const int k = static_cast<int>(steps % static_cast<unsigned int>(n));
            for (int j = 0; j < n; ++j)
                EXPECT_EQ(s->GetPalette()[r.first + (j + k) % n], old[r.first + j])
                    << r.what << " steps " << steps << " entry " << r.first + j;
            for (size_t i = 0; i < before.sprites.size(); ++i)
                if (before.sprites[i] == s)
                    for (int e = r.first; e <= r.last; ++e)
                        covered[i][e] = true;
        }
        for (size_t i = 0; i < before.sprites.size(); ++i)
            for (int e = 0; e < 256; ++e) {
                if (!covered[i][e]) {
                    ASSERT_EQ(before.sprites[i]->GetPalette()[e], before.entries[i][e])
                        << before.sprites[i]->get_Name() << " entry " << e << " steps " << steps;
                }
            }
        before.restore();
    }
}

TEST_F(TilesetTest, CyclingExamples)
{
    const TPalettes before;
    const std::vector<unsigned short> &w = before.of(water());
    animateTilesets(1);
    EXPECT_EQ(water()->GetPalette()[230], w[229]);
    EXPECT_EQ(water()->GetPalette()[229], w[240]);
    EXPECT_EQ(water()->GetPalette()[241], w[241]);
    EXPECT_EQ(water()->GetPalette()[254], w[254]);
    EXPECT_EQ(water()->GetPalette()[255], w[255]);
    before.restore();
    // twelve periods: the 12-entry ranges are back, the 6-entry ones too,
    // the 9-entry ones have moved by 3
    animateTilesets(12);
    for (int e = 0; e < 256; ++e)
        ASSERT_EQ(water()->GetPalette()[e], w[e]) << e;
    const std::vector<unsigned short> &mud = before.of(river(3));
    for (int e = 183; e <= 188; ++e)
        EXPECT_EQ(river(3)->GetPalette()[e], mud[e]);
    const std::vector<unsigned short> &l = before.of(lava());
    EXPECT_EQ(lava()->GetPalette()[249], l[246]);
    EXPECT_EQ(lava()->GetPalette()[246], l[252]);
    before.restore();
    // the generated tilesets' cycled ranges hold distinct colours, so a step
    // really shows
    animateTilesets(1);
    EXPECT_NE(water()->GetPalette()[229], w[229]);
    before.restore();
}

TEST_F(TilesetTest, AnimatedCellsAreWaterGlowingLavaAndMovingRivers)
{
    const struct {
        TTerrainType terrain;
        unsigned int tile, river;
        bool redrawn;
    } cases[] = {
        {eTerrainWater, 0, 0, true},  {eTerrainWater, 32, 0, true}, {eTerrainLava, 64, 0, false},
        {eTerrainLava, 65, 0, true},  {eTerrainLava, 70, 0, true},  {eTerrainLava, 71, 0, false},
        {eTerrainGrass, 3, 0, false}, {eTerrainGrass, 3, 1, true},  {eTerrainGrass, 3, 2, false},
        {eTerrainDirt, 0, 3, true},   {eTerrainSnow, 0, 4, true},   {eTerrainRock, 47, 0, false},
        {eTerrainLava, 200, 2, false}, // a tile number a damaged map may hold
    };
    for (const auto &c : cases)
        EXPECT_EQ(isCellAnimated(c.terrain, c.tile, c.river), c.redrawn)
            << c.terrain << " tile " << c.tile << " river " << c.river;
}

// ------------------------------------------------------------------ colours

// An RGB555 colour from 8-bit channels: the top five bits of each.
unsigned short rgb555(const unsigned char *rgb)
{
    return static_cast<unsigned short>((rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3);
}

const gamegen::Member &memberOf(const std::vector<gamegen::Member> &lod, const std::string &name)
{
    for (const gamegen::Member &m : lod)
        if (m.name == name)
            return m;
    throw std::logic_error("no member " + name);
}

TEST_F(TilesetTest, MiniMapColorsComeFromTilesetEntries8And9AndGamePalette63To71)
{
    initColors();
    gamegen::GameFolder folder;
    gamegen::buildGameFolder(folder);
    for (int t = 0; t < kNumTerrainTypes; ++t) {
        // the sprite member's palette: 768 bytes after the 16-byte header
        const unsigned char *pal = memberOf(folder.spriteLod, kGround[t]).data.data() + 16;
        EXPECT_EQ(akTerrainColors[t].m_first, rgb555(pal + 3 * 8)) << t;
        EXPECT_EQ(akTerrainColors[t].m_second, rgb555(pal + 3 * 9)) << t;
        EXPECT_NE(akTerrainColors[t].m_first, akTerrainColors[t].m_second) << t;
    }
    // "game.pal": 256 records of 4 bytes after a 24-byte header
    const unsigned char *game = memberOf(folder.bitmapLod, "game.pal").data.data() + 24;
    for (int i = 0; i < kNumPlayerColors; ++i)
        EXPECT_EQ(akPlayerColor[i], rgb555(game + 4 * (63 + i))) << i;
    // no owner is entry 63, player 0 entry 64, player 7 entry 71
    EXPECT_EQ(akPlayerColor[0], rgb555(game + 4 * 63));
    EXPECT_EQ(akPlayerColor[0 + 1], rgb555(game + 4 * 64));
    EXPECT_EQ(akPlayerColor[7 + 1], rgb555(game + 4 * 71));
    // cycling never touches entries 8 and 9
    const TPalettes before;
    animateTilesets(7);
    EXPECT_EQ(water()->GetPalette()[8], akTerrainColors[eTerrainWater].m_first);
    EXPECT_EQ(water()->GetPalette()[9], akTerrainColors[eTerrainWater].m_second);
    before.restore();
}

// ------------------------------------------------------------------ damaged

void replaceSprite(gamegen::GameFolder &f, const std::string &name, const std::string &with)
{
    const std::vector<unsigned char> data = memberOf(f.spriteLod, with).data;
    for (gamegen::Member &m : f.spriteLod)
        if (m.name == name)
            m.data = data;
}

void removeSprite(gamegen::GameFolder &f, const std::string &name)
{
    for (auto it = f.spriteLod.begin(); it != f.spriteLod.end(); ++it)
        if (it->name == name) {
            f.spriteLod.erase(it);
            return;
        }
    ADD_FAILURE() << "no member " << name;
}

std::string loadError()
{
    try {
        loadTilesets();
    } catch (const TRuntimeError &e) {
        return e.what();
    }
    return "";
}

TEST_F(TilesetTest, DamagedTilesetsStopLoadingWithAMessageNamingTheMember)
{
    const struct {
        const char *what;
        void (*damage)(gamegen::GameFolder &);
        const char *message;
    } cases[] = {
        {"missing, and no default",
         [](gamegen::GameFolder &f) {
             removeSprite(f, "mudrvr.def");
             removeSprite(f, "default.def");
         },
         "Unable to load tileset:  \"mudrvr.def\".\n\nFile: \"Tile\"\nLine: 660"},
        {"missing road, no default",
         [](gamegen::GameFolder &f) {
             removeSprite(f, "cobbrd.def");
             removeSprite(f, "default.def");
         },
         "Unable to load tileset:  \"cobbrd.def\".\n\nFile: \"Tile\"\nLine: 671"},
        {"missing ground, no default",
         [](gamegen::GameFolder &f) {
             removeSprite(f, "rocktl.def");
             removeSprite(f, "default.def");
         },
         "Unable to load tileset:  \"rocktl.def\".\n\nFile: \"Tile\"\nLine: 648"},
        {"ground tileset with another's tiles", [](gamegen::GameFolder &f) { replaceSprite(f, "swmptl.def", "sandtl.def"); },
         "Unable to load tileset:  \"swmptl.def\". It has 24 tiles; 79 are needed."},
        {"ground tileset replaced by the default",
         [](gamegen::GameFolder &f) { removeSprite(f, "dirttl.def"); },
         "Unable to load tileset:  \"dirttl.def\". It has 1 tiles; 46 are needed."},
        {"river replaced by the default", [](gamegen::GameFolder &f) { removeSprite(f, "icyrvr.def"); },
         "Unable to load tileset:  \"icyrvr.def\". It has 1 tiles; at least 13 are needed."},
        {"road with a single tile", [](gamegen::GameFolder &f) { replaceSprite(f, "gravrd.def", "default.def"); },
         "Unable to load tileset:  \"gravrd.def\". It has 1 tiles; at least 17 are needed."},
    };
    for (const auto &c : cases) {
        TTempGameFolder folder(damagedGameFolder(c.damage), "cv-tiles");
        const std::string error = loadError();
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    // the good folder loads again
    openFolder(gameDir());
    EXPECT_EQ(loadError(), "");
    EXPECT_EQ(akGroundTilesetTraits[eTerrainSwamp].m_pSprite->GetNumFrames(0), 79);
}

// ------------------------------------------------------------------ own sprites

// Points the directory entry of `name` in a written archive at the stored
// bytes of the entry of `at` (its offset, sizes and type): the two names
// then share one stored range.
void pointEntryAt(const std::filesystem::path &lod, const char *name, const char *at)
{
    std::string b = readFileBytes(lod);
    const auto entryOf = [&b](const char *n) {
        const size_t count = static_cast<unsigned char>(b[8]) + 256u * static_cast<unsigned char>(b[9]);
        for (size_t e = 92; e < 92 + 32 * count; e += 32)
            if (b.compare(e, std::strlen(n) + 1, n, std::strlen(n) + 1) == 0)
                return e;
        ADD_FAILURE() << "no entry " << n;
        return size_t(0);
    };
    b.replace(entryOf(name) + 16, 16, b.substr(entryOf(at) + 16, 16));
    writeFileBytes(lod, b);
}

typedef std::vector<unsigned short> TPalette;

TPalette paletteOf(const CSprite *s)
{
    return TPalette(s->GetPalette(), s->GetPalette() + 256);
}

// The generated tilesets' cycled ranges repeat together every 36 ticks.
const int kCycleTicks = 36;

TEST_F(TilesetTest, ARiverAtAnotherRiversStoredBytesCyclesLikeItsOwnCopy)
{
    // The mud river holds a copy of the lava river's bytes, or its entry
    // points at the lava river's stored range: both rivers cycle the same
    // over two whole cycles.
    std::vector<TPalette> mud[2], lavaRiver[2];
    for (const bool sameRange : {false, true}) {
        TTempGameFolder folder(
            damagedGameFolder([](gamegen::GameFolder &f) { replaceSprite(f, "mudrvr.def", "lavrvr.def"); }),
            "cv-tiles");
        if (sameRange) {
            pointEntryAt(folder.dir() / "data/cvsprite.lod", "mudrvr.def", "lavrvr.def");
            openFolder(folder.dir().string());
        }
        loadTilesets();
        for (int tick = 0; tick <= 2 * kCycleTicks; ++tick) {
            mud[sameRange].push_back(paletteOf(river(3)));
            lavaRiver[sameRange].push_back(paletteOf(river(4)));
            animateTilesets(1);
        }
    }
    int differing = 0;
    for (int tick = 0; tick <= 2 * kCycleTicks; ++tick)
        differing += mud[true][tick] != mud[false][tick] || lavaRiver[true][tick] != lavaRiver[false][tick];
    EXPECT_EQ(differing, 0) << "ticks whose river palettes differ";
    EXPECT_EQ(mud[true][kCycleTicks], mud[true][0]);
    EXPECT_NE(mud[true][1], mud[true][0]);
    openFolder(gameDir());
    loadTilesets();
}

TEST_F(TilesetTest, AMissingCycledTilesetLeavesTheDefaultSpriteAlone)
{
    // The default holds the missing tileset's own bytes, so that it fits.
    const struct {
        const char *missing;
        CSprite *(*tileset)();
    } cases[] = {{"mudrvr.def", [] { return river(3); }}, {"watrtl.def", water}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.missing);
        TTempGameFolder folder(damagedGameFolder([&c](gamegen::GameFolder &f) {
                                   replaceSprite(f, "default.def", c.missing);
                                   removeSprite(f, c.missing);
                               }),
                               "cv-tiles");
        testing::internal::CaptureStdout();
        // drawn with the default before the tilesets load: a missing object
        // sprite, and the missing tileset's own name
        std::vector<TResourcePtr<CSprite>> drawn;
        drawn.emplace_back(ResourceManager::GetSprite("goneobj.def"));
        drawn.emplace_back(ResourceManager::GetSprite(c.missing));
        loadTilesets();
        // and after them
        drawn.emplace_back(ResourceManager::GetSprite("lostobj.def"));
        drawn.emplace_back(ResourceManager::GetSprite("default.def"));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("could not find the 'sprite' resource '" + std::string(c.missing) + "'"),
                  std::string::npos)
            << out;
        std::vector<TPalette> before;
        for (const TResourcePtr<CSprite> &d : drawn) {
            ASSERT_NE(d.get(), nullptr);
            before.push_back(paletteOf(d.get()));
        }
        const TPalette tilesetBefore = paletteOf(c.tileset());
        for (int tick = 1; tick <= kCycleTicks; ++tick) {
            animateTilesets(1);
            if (tick == 1) {
                EXPECT_NE(paletteOf(c.tileset()), tilesetBefore); // the tileset itself does cycle
            }
            for (size_t i = 0; i < drawn.size(); ++i)
                ASSERT_EQ(paletteOf(drawn[i].get()), before[i]) << "tick " << tick << ", sprite " << i;
        }
        EXPECT_EQ(tilesetBefore, before[0]); // made from the default's colours
    }
    openFolder(gameDir());
    loadTilesets();
}

TEST_F(TilesetTest, MissingGamePaletteStopsTheColoursWithItsMessage)
{
    TTempGameFolder folder(damagedGameFolder([](gamegen::GameFolder &f) {
        removeBitmapMember(f, "game.pal");
        removeBitmapMember(f, "default.pal");
    }),
                           "cv-colors");
    try {
        initColors();
        ADD_FAILURE() << "no error";
    } catch (const TRuntimeError &e) {
        EXPECT_NE(std::string(e.what()).find("Unable to load palette:  \"game.pal\".\n\nFile: \"Colors\"\nLine: 66"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
