// Map-wide work of the dialogs: validating a maximal map (144 x 144, two
// levels, the seeded builder's objects plus up to 300 seer's huts (as many
// as the map allows) asking for
// artifacts that lie nowhere), against one plain walk over every object of
// the map with a class test (counter "ratio_vs_object_walk"); and the map
// settings' second level switched on (painted with rock) and off
// again on a 144 x 144 map, against copying the bytes of the level's cells
// (counter "ratio_vs_memcpy").

#include "MapSpecsRules.h"
#include "MapValidation.h"

#include "GameGen.h"
#include "SeersHut.h"
#include "support/GameData.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct TMaximalMap {
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map;

    TMaximalMap() : map(buildSeededMap(&client, &factory, 3, true, 2000, 11))
    {
        TObjectType hut = makeFootprintTemplate(SEER, 0, {"BT"});
        std::vector<TArtifact> absent;
        for (int a = 0; a < kNumArtifacts; ++a)
            if (TSeersHut::isValidQuestArtifact(a))
                absent.push_back(TArtifact(a));
        unsigned int placed = 0;
        for (unsigned int y = 2; y < map.getHeight() && placed < 300; y += 3) {
            for (unsigned int x = 2; x < map.getWidth() && placed < 300; x += 5) {
                if (!map.canCreate(hut, ePlayerNone))
                    return; // as many as the map allows
                TTestObjectPtr obj(map.createObject(hut, ePlayerNone, &testAllocator));
                if (!map.isValidPlacement(*obj, placed % 2 == 1, x, y))
                    continue;
                dynamic_cast<TSeersHut &>(*obj).setQuestArtifact(absent[placed % absent.size()]);
                TTileExtent extent;
                map.placeObject(placed % 2 == 1, *obj, x, y, &extent);
                ++placed;
            }
        }
    }
};

TMaximalMap &maximalMap()
{
    static TMaximalMap *s_pMap = nullptr;
    if (s_pMap == nullptr) {
        loadGameDataForTests();
        s_pMap = new TMaximalMap;
    }
    return *s_pMap;
}

double secondsOf(const std::function<void()> &f, int reps)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

void BM_ValidateMaximalMap(benchmark::State &state)
{
    const TGameMap &map = maximalMap().map;
    size_t notes = 0;
    for (auto _ : state) {
        TMapValidationFunc validate(map);
        notes = validate().size();
        benchmark::DoNotOptimize(notes);
    }
    double validation = secondsOf([&] { benchmark::DoNotOptimize(TMapValidationFunc(map)().size()); }, 3);
    double walk = secondsOf(
        [&] {
            unsigned int n = 0;
            for (unsigned int level = 0; level < 2; ++level) {
                const TGameMap::TLayer &layer = map.getLayer(level);
                for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
                    n += dynamic_cast<const TSeersHut *>(&layer.getObject(*it)) != nullptr;
            }
            benchmark::DoNotOptimize(n);
        },
        50);
    unsigned int huts = 0;
    for (unsigned int level = 0; level < 2; ++level)
        for (auto it = map.getLayer(level).objectIDBegin(); it != map.getLayer(level).objectIDEnd(); ++it)
            huts += map.getLayer(level).getObject(*it).getType() == SEER;
    state.counters["seers_huts"] = huts;
    state.counters["objects"] = map.getLayer(false).getNumObjects() + map.getLayer(true).getNumObjects();
    state.counters["ms_per_validation"] = validation * 1e3;
    state.counters["ratio_vs_object_walk"] = validation / walk;
}
BENCHMARK(BM_ValidateMaximalMap)->Unit(benchmark::kMillisecond);

void BM_SecondLevelOnAndOff(benchmark::State &state)
{
    loadGameDataForTests();
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map(&client, &factory, 3, false);
    auto onOff = [&] {
        addRockSecondLevel(&map, 0);
        map.removeSecondLayer();
    };
    for (auto _ : state)
        onOff();
    std::vector<uint32_t> cells(map.getWidth() * map.getHeight()), copy(cells.size());
    double levels = secondsOf(onOff, 5);
    double baseline = secondsOf(
        [&] {
            std::memcpy(copy.data(), cells.data(), cells.size() * sizeof(uint32_t));
            benchmark::DoNotOptimize(copy.data());
        },
        200);
    state.counters["ratio_vs_memcpy"] = levels / baseline;
}
BENCHMARK(BM_SecondLevelOnAndOff)->Unit(benchmark::kMillisecond);

} // namespace
