// Drawing the objects of a dense 144 x 144 level (the seeded map builder,
// its objects made by the editor's own object factory) into the 16-bit
// picture of the whole level at each zoom: every object's shadow, then
// every object with its flag colour and animation frame, each whole at its
// anchor. Reported as a ratio to a memcpy of the picture (BenchReport.h).

#include "BenchGameFolder.h"
#include "BenchReport.h"
#include "GUIGameObject.h"
#include "GUIObjectFactory.h"
#include "GameGen.h"
#include "ObjectSpriteCache.h"
#include "ResourceManager.h"
#include "support/GameData.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const unsigned int kObjects = 20000; // as many as fit
const unsigned int kSide = 144;

void loadGameData()
{
    static bool loaded = false;
    if (loaded)
        return;
    loadBenchGameData("objects-bench");
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    loadTilesets();
    initColors();
    loaded = true;
}

struct TPlacedObject {
    const TGUIGameObject *obj;
    unsigned int x, y; // anchor cell
};

const std::vector<TPlacedObject> &denseLevel()
{
    static TRecordingMapClient s_client;
    static TGUIGameObjectFactory s_factory;
    static TGameMap *s_pMap = nullptr;
    static std::vector<TPlacedObject> s_objects;
    if (s_pMap == nullptr) {
        loadGameData();
        s_pMap = new TGameMap(buildSeededMap(&s_client, &s_factory, 3, false, kObjects, 2026));
        const TGameMap::TLayer &layer = s_pMap->getLayer(false);
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
            const TTilePoint loc = layer.getObjectLoc(id);
            s_objects.push_back(
                TPlacedObject{&dynamic_cast<const TGUIGameObject &>(layer.getObject(id)), loc.x(), loc.y()});
        }
    }
    return s_objects;
}

void BM_DenseLevelObjects(benchmark::State &state)
{
    const TZoom zoom = static_cast<TZoom>(state.range(0));
    const std::vector<TPlacedObject> &objects = denseLevel();
    const int cell = static_cast<int>(akZoomTraits[zoom].m_tileSize);
    const int side = static_cast<int>(kSide) * cell;
    std::vector<uint16_t> picture(static_cast<size_t>(side) * side, 0x4210);
    const TObjectDrawTarget target(picture.data(), side, side, side * 2);
    unsigned int counter = 0;
    for (auto _ : state) {
        for (const TPlacedObject &p : objects)
            p.obj->drawShadow(counter, target, (p.x + 1) * cell - 1, (p.y + 1) * cell - 1, zoom);
        for (const TPlacedObject &p : objects)
            p.obj->draw(counter, target, (p.x + 1) * cell - 1, (p.y + 1) * cell - 1, zoom);
        ++counter;
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    reportDrawnBytes(state, static_cast<double>(picture.size() * 2));
}
BENCHMARK(BM_DenseLevelObjects)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
