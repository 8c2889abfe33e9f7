// Start-up cost of the tables: loading the interface texts and everything
// loadGameRules() loads (every rules and name table, the object type table,
// the hero and the town tables) from the generated game folder,
// against reading the same members' bytes out of the archives (the cost
// floor: finding, inflating and copying them). Both sides read every
// template image's mask once per run, as start-up does. Counter "ratio_vs_raw_read"
// is table-load time over raw-read time.

#include "BenchGameFolder.h"
#include "GameGen.h"
#include "GameRules.h"
#include "MapEditorText.h"
#include "ObjectType.h"
#include "ResourceManager.h"
#include "TextResource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char *const kTextMembers[] = {
    "editor.txt",   "objnames.txt", "restypes.txt", "plcolors.txt", "crtraits.txt", "artraits.txt",
    "artslots.txt", "sptraits.txt", "crbanks.txt",  "monolith.txt", "minename.txt", "crgen1.txt",
    "crgen4.txt",   "garrison.txt", "sstraits.txt", "hctraits.txt", "hotraits.txt", "objects.txt",
    "heroes.txt",   "priskill.txt", "skilllev.txt", "towntype.txt", "bldgneut.txt", "bldgspec.txt",
    "dwelling.txt", "crgenerc.txt"};

std::string gameFolder()
{
    return benchGameFolder("tables-bench");
}

// The mask member of each image the tables name, as the template loader
// finds it: the image's own ".msk" or else "default.msk".
std::vector<std::string> &maskMembers()
{
    static std::vector<std::string> members;
    return members;
}

void listMaskMembers()
{
    maskMembers().clear();
    for (unsigned i = 0; i < getNumImageNames(); ++i) {
        std::string name = getImageNameOf(i);
        std::string::size_type dot = name.rfind('.');
        std::string member = (dot == std::string::npos ? name : name.substr(0, dot)) + ".msk";
        if (!ResourceManager::PointToSpriteResource(member.c_str()))
            member = "default.msk";
        maskMembers().push_back(member);
    }
}

void loadAllTables()
{
    // A fresh image registry: every template's mask is read once, as at
    // start-up (the tables loaded before are all loaded again below).
    TObjectType::_forgetImages();
    {
        TResourcePtr<TTextResource> editor(ResourceManager::GetText("editor.txt"));
        SText::loadFrom(*editor);
    }
    loadGameRules();
}

// The same members' bytes, read whole into a buffer.
std::size_t readAllMembers(std::vector<char> &buf)
{
    std::size_t total = 0;
    for (const char *name : kTextMembers) {
        int32_t size = ResourceManager::GetBitmapResourceSize(name);
        if (size <= 0 || !ResourceManager::PointToBitmapResource(name))
            throw std::runtime_error(std::string("missing ") + name);
        buf.resize(static_cast<std::size_t>(size));
        ResourceManager::ReadFromBitmapResource(buf.data(), size);
        total += static_cast<std::size_t>(size);
    }
    // Every mask the load reads: one per distinct image of the templates.
    for (const std::string &member : maskMembers()) {
        char mask[14];
        if (!ResourceManager::PointToSpriteResource(member.c_str()) ||
            ResourceManager::ReadFromSpriteResource(mask, 14) != 0)
            throw std::runtime_error("missing " + member);
        total += 14;
    }
    return total;
}

void BM_LoadAllTables(benchmark::State &state)
{
    gameFolder();
    loadAllTables();
    listMaskMembers();
    std::vector<char> buf;
    double loadSeconds = 0, rawSeconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        ResourceManager::Expunge(); // a cold cache, as at start-up
        auto t0 = std::chrono::steady_clock::now();
        loadAllTables();
        auto t1 = std::chrono::steady_clock::now();
        bytes = readAllMembers(buf);
        auto t2 = std::chrono::steady_clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        benchmark::DoNotOptimize(buf.data());
    }
    state.counters["ratio_vs_raw_read"] = rawSeconds > 0 ? loadSeconds / rawSeconds : 0;
    state.counters["load_ms"] = benchmark::Counter(loadSeconds * 1e3 / state.iterations());
    state.counters["raw_read_ms"] = benchmark::Counter(rawSeconds * 1e3 / state.iterations());
    state.counters["member_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

void BM_RawReadOfTheSameMembers(benchmark::State &state)
{
    gameFolder();
    loadAllTables();
    listMaskMembers();
    std::vector<char> buf;
    for (auto _ : state) {
        ResourceManager::Expunge();
        benchmark::DoNotOptimize(readAllMembers(buf));
    }
}
BENCHMARK(BM_RawReadOfTheSameMembers)->Unit(benchmark::kMillisecond);

} // namespace
