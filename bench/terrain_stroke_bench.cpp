// The end of a terrain stroke on a 144 x 144 level (repairing the cells that
// break the terrain rules, then choosing the tile of every cell and finding
// the changed rectangle), against one full repaint of a 1280 x 1024 view:
// the tiles of 40 x 32 cells of a painted level (ground, river, road) drawn
// at 100 per cent with the generated game's tilesets, as the map window does.
// Counter "vs_repaint" = repaint time / measured time (goal for a stroke's
// end: >= 1, no dearer than the repaint that follows it).
//
// Strokes: a brush walk of 100 steps of a 4 x 4 brush (the end alone, and
// the whole stroke), a fill of the whole level, and the worst repair: a
// checkerboard of one-cell strips of dirt painted on grass, every painted
// cell broken until the end joins them. Painting in the timed end-only cases
// runs with the timer paused.

#include "BenchTempFolder.h"
#include "GameGen.h"
#include "PlainObjectFactory.h"
#include "ResourceManager.h"
#include "TerrainPlacement.h"
#include "Tile.h"
#include "TileLayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TQuietClient : TTerrainPlacementOpClient {
};

const TGameMap &baseMap(TTerrainType terrainType);
void paintWalk(TGameMap *pMap, TTerrainType terrainType, unsigned int seed);

// Seconds for one repaint of a 1280 x 1024 view at 32 pixels per cell: the
// top-left 40 x 32 cells of a level with patches of grass, dirt and sand in
// water, so that most cells show transition tiles.
double repaintSeconds()
{
    static const double s_seconds = [] {
        gamegen::GameFolder folder;
        gamegen::buildGameFolder(folder);
        const std::string dir = (benchTempFolder() / "game").string();
        std::string error;
        if (!gamegen::writeGameFolder(folder, dir, &error))
            throw std::runtime_error(error);
        ResourceManager::SetPath((dir + "/data/").c_str());
        ResourceManager::Open(true, true);
        ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F);
        loadTilesets();

        TGameMap map = baseMap(eTerrainWater);
        paintWalk(&map, eTerrainGrass, 1);
        paintWalk(&map, eTerrainDirt, 2);
        paintWalk(&map, eTerrainSand, 3);
        const TGameMap::TLayer &layer = map.getLayer(false);
        const unsigned int W = 1280, H = 1024;
        std::vector<unsigned short> target(W * H, 0);
        const int reps = 100;
        auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < reps; ++r) {
            drawLayerTiles(layer, eZoom100, 0, 0, target.data(), W, H, W * 2);
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
        auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(t1 - t0).count() / reps;
    }();
    return s_seconds;
}

void reportAgainstRepaint(benchmark::State &state)
{
    state.counters["vs_repaint"] = benchmark::Counter(repaintSeconds(), benchmark::Counter::kIsIterationInvariantRate);
}

// A 144 x 144 map whose level is wholly of one terrain, tiled.
const TGameMap &baseMap(TTerrainType terrainType)
{
    static TPlainObjectFactory s_factory;
    static TPlainMapClient s_client;
    static std::vector<std::unique_ptr<TGameMap>> s_maps(kNumTerrainTypes);
    std::unique_ptr<TGameMap> &pMap = s_maps[terrainType];
    if (!pMap) {
        pMap.reset(new TGameMap(&s_client, &s_factory, 3, false));
        TQuietClient quiet;
        TTerrainPlacementOp op(&quiet, pMap.get(), false, terrainType, 4);
        op(0, 0, pMap->getWidth(), pMap->getHeight());
    }
    return *pMap;
}

// The brush positions of a seeded 100-step walk of a 4 x 4 brush.
std::vector<TTilePoint> makeBrushWalk(unsigned int seed, int startX, int startY)
{
    std::vector<TTilePoint> walk;
    std::mt19937 rng(seed);
    int x = startX, y = startY;
    for (int i = 0; i < 100; ++i) {
        x = clamp(0, x + static_cast<int>(rng() % 5) - 2, 140);
        y = clamp(0, y + static_cast<int>(rng() % 5) - 2, 140);
        walk.push_back(TTilePoint(x, y));
    }
    return walk;
}

const std::vector<TTilePoint> &brushWalk()
{
    static const std::vector<TTilePoint> s_walk = makeBrushWalk(11, 60, 60);
    return s_walk;
}

// A whole stroke of a seeded walk in the view's corner of the level.
void paintWalk(TGameMap *pMap, TTerrainType terrainType, unsigned int seed)
{
    TQuietClient quiet;
    TTerrainPlacementOp op(&quiet, pMap, false, terrainType, 4);
    for (const TTilePoint &p : makeBrushWalk(seed, 8 + seed * 8, 8 + seed * 4))
        op(p.x(), p.y(), 4, 4);
}

enum TStroke { eBrushWalk, eFill, eCheckerboard };

void paintStroke(TTerrainPlacementOp &op, TStroke stroke)
{
    switch (stroke) {
    case eBrushWalk:
        for (const TTilePoint &p : brushWalk())
            op(p.x(), p.y(), 4, 4);
        break;
    case eFill:
        op(0, 0, 144, 144);
        break;
    case eCheckerboard:
        for (unsigned int y = 0; y < 144; ++y)
            for (unsigned int x = y % 2; x < 144; x += 2)
                op(x, y, 1, 1);
        break;
    }
}

// Arg 0: the stroke; arg 1: 1 to time the end alone, 0 for the whole stroke.
void BM_TerrainStroke(benchmark::State &state)
{
    const TStroke stroke = static_cast<TStroke>(state.range(0));
    const bool bEndOnly = state.range(1) != 0;
    const TTerrainType base = stroke == eCheckerboard ? eTerrainGrass : eTerrainWater;
    const TTerrainType painted = stroke == eCheckerboard ? eTerrainDirt : eTerrainGrass;
    TQuietClient quiet;
    std::srand(5);
    for (auto _ : state) {
        if (bEndOnly)
            state.PauseTiming();
        TGameMap map = baseMap(base);
        std::unique_ptr<TTerrainPlacementOp> pOp(new TTerrainPlacementOp(&quiet, &map, false, painted, 4));
        paintStroke(*pOp, stroke);
        if (bEndOnly)
            state.ResumeTiming();
        pOp.reset();
        benchmark::DoNotOptimize(map.getLayer(false).getCell(0, 0)._getBits());
        if (bEndOnly)
            state.PauseTiming(); // the map's copy is released untimed
        map = baseMap(base);
        if (bEndOnly)
            state.ResumeTiming();
    }
    reportAgainstRepaint(state);
}
BENCHMARK(BM_TerrainStroke)
    ->ArgNames({"stroke", "end_only"})
    ->ArgsProduct({{eBrushWalk, eFill, eCheckerboard}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace
