// Map tiles as the map window draws them: a full 1280 x 1024 view covered
// with tiles of every tileset (rivers and roads over some), and a full view
// of a 144 x 144 level with patches of every terrain, rivers and roads, at
// each zoom; and one animation tick (the colour cycling, then the redrawing
// of every animated cell) on an all-water level at 8 pixels per cell. Each
// is reported as a ratio to a memcpy of the view (see BenchReport.h); run
// once more with CV_GFX_NO_VECTOR=1 for the figures of processors without
// AVX-512.

#include "BenchReport.h"
#include "GameGen.h"
#include "GameMap.h"
#include "ResourceManager.h"
#include "Tile.h"
#include "TileLayer.h"
#include "support/MapBuilder.h"
#include "support/TempFolder.h"
#include "support/TestMapFactory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

const int kViewWidth = 1280, kViewHeight = 1024;

// The generated game's tilesets, loaded once for the whole run.
class TTilesetsLoaded {
public:
    TTilesetsLoaded() : _dir(makeTempFolder("cv-tiles-bench"))
    {
        gamegen::GameFolder folder;
        gamegen::buildGameFolder(folder);
        std::string error;
        if (!gamegen::writeGameFolder(folder, _dir.string(), &error))
            std::fprintf(stderr, "%s\n", error.c_str());
        ResourceManager::SetPath((_dir.string() + "/data/").c_str());
        ResourceManager::Open(true, true);
        ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        loadTilesets();
    }
    ~TTilesetsLoaded()
    {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

private:
    std::filesystem::path _dir;
};

TTilesetsLoaded &tilesets()
{
    static TTilesetsLoaded t;
    return t;
}

// One tile to draw: its tileset, tile number, mirroring and cell.
struct TTileDraw {
    const CSprite *sprite;
    unsigned int tile;
    bool hFlip, vFlip;
    int x, y;
};

// A view covered with cells of every terrain (tiles and mirroring from a
// fixed sequence), every fifth with a river and every seventh with a road
// on top, as the tile routines of the zoom level draw them.
void BM_TileView(benchmark::State &state)
{
    tilesets();
    const TZoom zoom = static_cast<TZoom>(state.range(0));
    const int size = static_cast<int>(akZoomTraits[zoom].m_tileSize);
    std::vector<TTileDraw> draws;
    unsigned int h = 144;
    auto next = [&h] { return h = h * 1103515245u + 12345u, h >> 8; };
    for (int y = 0; y < kViewHeight; y += size)
        for (int x = 0; x < kViewWidth; x += size) {
            const TGroundTilesetTraits &g = akGroundTilesetTraits[next() % kNumTerrainTypes];
            draws.push_back({g.m_pSprite, next() % g.m_numTiles, (next() & 1) != 0, (next() & 1) != 0, x, y});
            if (draws.size() % 5 == 0)
                draws.push_back({akRiverTilesetTraits[next() % kNumRiverTilesets].m_pSprite, next() % kMinRiverTiles,
                                 (next() & 1) != 0, (next() & 1) != 0, x, y});
            if (draws.size() % 7 == 0)
                draws.push_back({akRoadTilesetTraits[next() % kNumRoadTilesets].m_pSprite, next() % kMinRoadTiles,
                                 (next() & 1) != 0, (next() & 1) != 0, x, y});
        }
    std::vector<unsigned short> view(kViewWidth * kViewHeight, 0);
    const TDrawTileFn drawTile = akZoomTraits[zoom].m_pfnDrawTile;
    for (auto _ : state) {
        for (const TTileDraw &d : draws)
            drawTile(d.sprite, d.tile, d.x, d.y, view.data(), kViewWidth, kViewHeight, kViewWidth * 2, d.hFlip,
                     d.vFlip);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    reportDrawnBytes(state, kViewWidth * kViewHeight * 2.0);
}
BENCHMARK(BM_TileView)->Arg(eZoom100)->Arg(eZoom50)->Arg(eZoom25)->Unit(benchmark::kMillisecond);

// A 144 x 144 level with patches of every terrain, rivers and roads, and an
// all-water one (a new level is water).
struct TLevels {
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    std::unique_ptr<TGameMap> land, water;
    TLevels()
    {
        tilesets();
        land.reset(new TGameMap(&client, &factory, 3, false));
        paintSeededTerrain(land.get(), false, 144);
        paintSeededLines(land.get(), false, 144);
        water.reset(new TGameMap(&client, &factory, 3, false));
    }
};

TLevels &levels()
{
    static TLevels l;
    return l;
}

// The view scrolled a little into the level, as the map window shows it.
void BM_MapView(benchmark::State &state)
{
    const TZoom zoom = static_cast<TZoom>(state.range(0));
    const TGameMap::TLayer &layer = levels().land->getLayer(false);
    std::vector<unsigned short> view(kViewWidth * kViewHeight, 0);
    const int scroll = 3 * static_cast<int>(akZoomTraits[zoom].m_tileSize) + 5;
    for (auto _ : state) {
        drawLayerTiles(layer, zoom, -scroll, -scroll, view.data(), kViewWidth, kViewHeight, kViewWidth * 2);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    reportDrawnBytes(state, kViewWidth * kViewHeight * 2.0);
}
BENCHMARK(BM_MapView)->Arg(eZoom100)->Arg(eZoom50)->Arg(eZoom25)->Unit(benchmark::kMillisecond);

// One animation tick: the colour cycling, then every animated cell drawn.
void BM_AnimationTickAllWater(benchmark::State &state)
{
    const TGameMap::TLayer &layer = levels().water->getLayer(false);
    std::vector<unsigned short> view(kViewWidth * kViewHeight, 0);
    for (auto _ : state) {
        animateTilesets(1);
        drawAnimatedLayerTiles(layer, eZoom25, 0, 0, view.data(), kViewWidth, kViewHeight, kViewWidth * 2);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    reportDrawnBytes(state, kViewWidth * kViewHeight * 2.0);
}
BENCHMARK(BM_AnimationTickAllWater)->Unit(benchmark::kMillisecond);

} // namespace
