// Costs of the map's copy-on-write and of the spot test, on a dense 144 x 144
// two-level map with 2,000 objects from the seeded map builder.
//
// - Snapshots: 32 undo snapshots, each followed by a one-cell edit of the
//   current map. Counter "memory_ratio_vs_goal" is the bytes held by the map
//   and its 32 snapshots over the goal (one map plus 32 blocks of 9 x 9
//   cells); the goal is at most 1.1. "memory_ratio_vs_32_maps" compares the
//   same bytes with 33 whole maps. "time_ratio_vs_memcpy" is the time of one
//   snapshot and edit over a memcpy of the map's cell words.
// - Placing right after a snapshot (the first write splits the object table
//   and the touched blocks): "time_ratio_vs_memcpy" as above.
// - The spot test of an 8 x 6 object dragged over the densest area:
//   "time_ratio_vs_memcpy" of one test over a memcpy of the 48 cells it reads.

#include "BenchGameFolder.h"
#include "CountingNew.h"
#include "GameMapImpl.h"

#include "GameGen.h"
#include "GameObject.h"
#include "Hero.h"
#include "ObjectRules.h"
#include "ObjectSpecializations.h"

#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

const unsigned int kObjects = 2000;
const unsigned int kSnapshots = 32;

void loadGameData()
{
    loadBenchGameData("map-bench");
}

TRecordingMapClient g_client;
TTestMapObjectFactory g_factory;

const TGameMap &denseMap()
{
    static TGameMap *s_pMap = nullptr;
    if (s_pMap == nullptr) {
        loadGameData();
        s_pMap = new TGameMap(buildSeededMap(&g_client, &g_factory, 3, true, kObjects, 2026));
    }
    return *s_pMap;
}

// Nanoseconds per memcpy of n bytes.
double memcpyNanos(std::size_t n)
{
    std::vector<char> a(n, 1), b(n);
    const int rounds = static_cast<int>(std::max<std::size_t>(16, (64u << 20) / (n + 1)));
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        a[static_cast<std::size_t>(r) % n] = static_cast<char>(r);
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / rounds;
}

std::size_t cellWordBytes(const TGameMap &map)
{
    return static_cast<std::size_t>(map.getWidth()) * map.getHeight() * (map.isTwoLayer() ? 2 : 1) * sizeof(uint32_t);
}

void BM_SnapshotsWithOneCellEdits(benchmark::State &state)
{
    const TGameMap &base = denseMap();
    double bytesRatioGoal = 0, bytesRatioMaps = 0;
    long long mapBytes = 0;
    {
        // The bytes of one whole map: build it again and measure.
        long long before = liveHeapBytes();
        TGameMap copy = buildSeededMap(&g_client, &g_factory, 3, true, kObjects, 2026);
        mapBytes = liveHeapBytes() - before;
    }
    for (auto _ : state) {
        state.PauseTiming();
        long long before = liveHeapBytes();
        {
            std::vector<TGameMap> snapshots;
            snapshots.reserve(kSnapshots);
            TGameMap current = base;
            long long reserved = liveHeapBytes() - before;
            state.ResumeTiming();
            for (unsigned int k = 0; k < kSnapshots; ++k) {
                snapshots.push_back(current);
                unsigned int x = (k * 37) % current.getWidth(), y = (k * 53) % current.getHeight();
                TGameMap::TLayer::TCell *pCell = current.getPLayer(k % 2 == 1)->getPCell(x, y);
                pCell->setRoadType(pCell->getRoadType() == eRoadNone ? eRoadDirt : eRoadNone);
            }
            state.PauseTiming();
            long long extra = liveHeapBytes() - before - reserved;
            double goal = static_cast<double>(mapBytes) +
                          kSnapshots * static_cast<double>(sizeof(TGameMap::TLayer::_TImpl::TSegment));
            bytesRatioGoal = (static_cast<double>(mapBytes) + static_cast<double>(extra)) / goal;
            bytesRatioMaps = (static_cast<double>(mapBytes) + static_cast<double>(extra)) /
                             (static_cast<double>(mapBytes) * (kSnapshots + 1));
        }
        state.ResumeTiming();
    }
    double perEdit = 0;
    {
        TGameMap current = base;
        std::vector<TGameMap> snapshots;
        snapshots.reserve(kSnapshots);
        auto t0 = std::chrono::steady_clock::now();
        for (unsigned int k = 0; k < kSnapshots; ++k) {
            snapshots.push_back(current);
            current.getPLayer(false)->getPCell(k, k)->setRoadType(eRoadGravel);
        }
        auto t1 = std::chrono::steady_clock::now();
        perEdit = std::chrono::duration<double, std::nano>(t1 - t0).count() / kSnapshots;
    }
    state.counters["objects"] = countMapObjects(base);
    state.counters["map_bytes"] = static_cast<double>(mapBytes);
    state.counters["memory_ratio_vs_goal"] = bytesRatioGoal;
    state.counters["memory_ratio_vs_32_maps"] = bytesRatioMaps;
    state.counters["time_ratio_vs_memcpy"] = perEdit / memcpyNanos(cellWordBytes(base));
}
BENCHMARK(BM_SnapshotsWithOneCellEdits)->Unit(benchmark::kMicrosecond)->Iterations(20);

// A free spot for a small object, found once.
TTilePoint findFreeSpot(const TGameMap &map, const TGameObject &obj)
{
    for (unsigned int y = 0; y < map.getHeight(); ++y)
        for (unsigned int x = 0; x < map.getWidth(); ++x)
            if (map.isValidPlacement(obj, false, x, y))
                return TTilePoint(x, y);
    throw std::runtime_error("no free spot");
}

void BM_PlaceObjectAfterSnapshot(benchmark::State &state)
{
    const TGameMap &base = denseMap();
    TTestObject<TGenericObject> obj(makeFootprintTemplate(120, 0, {"PT"}));
    TTilePoint spot = findFreeSpot(base, obj);
    double total = 0;
    long long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TGameMap current = base;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        TGameMap snapshot = current;
        TTileExtent e;
        benchmark::DoNotOptimize(current.placeObject(false, obj, spot.x(), spot.y(), &e));
        auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double, std::nano>(t1 - t0).count();
        ++n;
        state.PauseTiming();
        {
            TGameMap drop1 = std::move(snapshot);
            TGameMap drop2 = std::move(current);
        }
        state.ResumeTiming();
    }
    state.counters["time_ratio_vs_memcpy"] = (total / static_cast<double>(n)) / memcpyNanos(cellWordBytes(base));
}
BENCHMARK(BM_PlaceObjectAfterSnapshot)->Unit(benchmark::kMicrosecond);

// The spot test of an object dragged over the densest 24 x 24 area of the
// surface, per test against a memcpy of the 48 cells a footprint can cover.
void spotTestDraggedOverDenseArea(benchmark::State &state, const TGameObject &obj)
{
    const TGameMap &base = denseMap();
    const TGameMap::TLayer &layer = base.getLayer(false);
    unsigned int bestX = 0, bestY = 0, best = 0;
    for (unsigned int y = 0; y + 24 <= layer.getHeight(); y += 8)
        for (unsigned int x = 0; x + 24 <= layer.getWidth(); x += 8) {
            unsigned int count = 0;
            for (unsigned int yy = y; yy < y + 24; ++yy)
                for (unsigned int xx = x; xx < x + 24; ++xx)
                    count += layer.getNumObjectIDsAtCell(xx, yy);
            if (count > best) {
                best = count;
                bestX = x;
                bestY = y;
            }
        }
    unsigned int step = 0, valid = 0;
    for (auto _ : state) {
        unsigned int x = bestX + 7 + step % 17, y = bestY + 5 + (step / 17) % 19;
        ++step;
        valid += base.isValidPlacement(obj, false, x, y) ? 1 : 0;
    }
    benchmark::DoNotOptimize(valid);
    state.counters["objects_in_area"] = best;
    state.counters["objects_on_level"] = layer.getNumObjects();
    auto t0 = std::chrono::steady_clock::now();
    const unsigned int kRounds = 2000;
    for (unsigned int k = 0; k < kRounds; ++k)
        valid += base.isValidPlacement(obj, false, bestX + 7 + k % 17, bestY + 5 + (k / 17) % 19) ? 1 : 0;
    auto t1 = std::chrono::steady_clock::now();
    double perTest = std::chrono::duration<double, std::nano>(t1 - t0).count() / kRounds;
    state.counters["time_ratio_vs_memcpy"] = perTest / memcpyNanos(48 * sizeof(TGameMap::TLayer::TCell));
}

void BM_SpotTestDraggedOverDenseArea(benchmark::State &state)
{
    TTestObject<TGenericObject> big(
        makeFootprintTemplate(120, 0, {"PPPPPPPP", "PBBBBBBP", "PBBBBBBP", "PBBBBBBP", "PBBBBBBP", "BBBBBBBT"}));
    spotTestDraggedOverDenseArea(state, big);
}
BENCHMARK(BM_SpotTestDraggedOverDenseArea);

// A hero's spot test also looks through the level's objects for a town
// anchored where the hero would stand (a town may be stamped in no cell).
void BM_SpotTestHeroDraggedOverDenseArea(benchmark::State &state)
{
    TTestObject<TRandomHero> hero(findTemplate(RANDOM_HERO), TPlayer(0));
    spotTestDraggedOverDenseArea(state, hero);
}
BENCHMARK(BM_SpotTestHeroDraggedOverDenseArea);

} // namespace
