// The map editing window's painting, without a display:
// - one full repaint of a 1280 x 1024 view of a dense 144 x 144 two-level
//   map (the seeded map builder, objects made by the editor's own factory,
//   rivers and roads) at each zoom, as a ratio to a memcpy of the picture
//   ("vs_memcpy", goal >= 0.25: at most four times the copy);
// - one animation tick of an all-water level at 8 pixels a cell: the colour
//   cycling advanced and the view repainted;
// - the work of one brush motion step: the terrain operation's step for a
//   2 x 2 brush, the repaint of the 4 x 4 cells around the pointer and its
//   copy into the screen image, at depth 16 (RGB565 as it is) and 24
//   (widened to 32-bit words); "vs_memcpy" against a copy of that square.

#include "BenchGameFolder.h"
#include "BenchReport.h"
#include "GUIObjectFactory.h"
#include "Colors.h"
#include "MapPicture.h"
#include "ResourceManager.h"
#include "TerrainPlacement.h"
#include "Tile.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const int kViewWidth = 1280, kViewHeight = 1024;

TRecordingMapClient s_client;
TGUIGameObjectFactory s_factory;

void loadGameData()
{
    static bool loaded = false;
    if (loaded)
        return;
    loadBenchGameData("mapedit-bench");
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    loadTilesets();
    initColors();
    loaded = true;
}

const TGameMap &denseMap()
{
    static std::unique_ptr<TGameMap> s_pMap;
    if (!s_pMap) {
        loadGameData();
        s_pMap.reset(new TGameMap(buildSeededMap(&s_client, &s_factory, 3, true, 20000, 2026)));
        paintSeededLines(s_pMap.get(), false, 2026);
        paintSeededLines(s_pMap.get(), true, 2026);
    }
    return *s_pMap;
}

TMapPaintView viewOf(const TGameMap::TLayer &layer, CPoint origin, TZoom zoom, bool grid, bool passability)
{
    TMapPaintView v;
    v.pLayer = &layer;
    v.origin = origin;
    v.zoom = zoom;
    v.bShowGrid = grid;
    v.bShowPassability = passability;
    v.animationCounter = 0;
    return v;
}

void BM_FullRepaint(benchmark::State &state)
{
    const TZoom zoom = static_cast<TZoom>(state.range(0));
    const TGameMap &map = denseMap();
    // the view as far in as it fits: 40 x 32, 80 x 64 or all 144 cells
    const CPoint origin = zoom == eZoom25 ? CPoint(0, 0) : CPoint(40, 40);
    TMapPaintView view = viewOf(map.getLayer(false), origin, zoom, false, false);
    TMapPicture picture;
    picture.resize(kViewWidth, kViewHeight);
    for (auto _ : state) {
        drawMapRect(picture, view, CRect(0, 0, kViewWidth, kViewHeight));
        ++view.animationCounter;
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    unsigned int objects = 0;
    for (int l = 0; l < 2; ++l)
        objects += map.getLayer(static_cast<unsigned int>(l)).getNumObjects();
    state.counters["objects"] = objects;
    reportDrawnBytes(state, static_cast<double>(picture.width()) * picture.height() * 2);
}
BENCHMARK(BM_FullRepaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_AnimationTickAllWater(benchmark::State &state)
{
    loadGameData();
    static TGameMap s_water(&s_client, &s_factory, 3, false); // water everywhere
    const TMapPaintView view = viewOf(s_water.getLayer(false), CPoint(0, 0), eZoom25, false, false);
    TMapPicture picture;
    picture.resize(kViewWidth, kViewHeight);
    for (auto _ : state) {
        animateTilesets(1);
        drawMapRect(picture, view, CRect(0, 0, kViewWidth, kViewHeight));
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    reportDrawnBytes(state, static_cast<double>(picture.width()) * picture.height() * 2);
}
BENCHMARK(BM_AnimationTickAllWater)->Unit(benchmark::kMillisecond);

struct TQuietClient : TTerrainPlacementOpClient {
};

// Arg: the display depth, 16 or 24.
void BM_BrushMotionStep(benchmark::State &state)
{
    const bool wide = state.range(0) == 24;
    TGameMap map(denseMap());
    const TMapPaintView view = viewOf(map.getLayer(false), CPoint(40, 40), eZoom100, false, false);
    TMapPicture picture;
    picture.resize(kViewWidth, kViewHeight);
    drawMapRect(picture, view, CRect(0, 0, kViewWidth, kViewHeight));
    std::vector<unsigned char> screen(static_cast<size_t>(picture.width()) * picture.height() * (wide ? 4 : 2));
    const int bpl = picture.width() * (wide ? 4 : 2);
    const int z = 32;
    TQuietClient quiet;
    std::unique_ptr<TTerrainPlacementOp> op(new TTerrainPlacementOp(&quiet, &map, false, eTerrainGrass, 4));
    int step = 0;
    for (auto _ : state) {
        // a walk to and fro across the view, one cell a step
        const int k = step % 60, cell = k < 30 ? k : 59 - k;
        ++step;
        const int x = 44 + cell, y = 50 + (step / 60) % 8;
        (*op)(static_cast<unsigned int>(x), static_cast<unsigned int>(y), 2, 2);
        const CPoint pointer((x - 40) * z + z, (y - 40) * z + z);
        const CRect square(pointer.x - 2 * z, pointer.y - 2 * z, pointer.x + 2 * z, pointer.y + 2 * z);
        drawMapRect(picture, view, square);
        copyPictureRect(picture, square, screen.data(), bpl, wide ? eScreenPixels888 : eScreenPixels565);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
        if (step % 600 == 0) { // a stroke ends now and then, as the user lets go
            state.PauseTiming();
            op.reset(new TTerrainPlacementOp(&quiet, &map, false, step % 1200 ? eTerrainGrass : eTerrainSand, 4));
            state.ResumeTiming();
        }
    }
    reportDrawnBytes(state, static_cast<double>(4 * z) * (4 * z) * 2);
}
BENCHMARK(BM_BrushMotionStep)->Arg(16)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace
