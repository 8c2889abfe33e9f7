// Saving and loading a maximal map (144 x 144 cells on two levels, about
// 2,000 customised objects from the seeded map builder) through the gzip
// stream buffers, against zlib's compress / uncompress of the same body
// bytes. Counter "ratio" = zlib's time / our time (1.0: as fast as zlib on
// the bytes alone; goal >= 0.8 both ways). The map is built once from the
// generated game folder (CV_TEST_GAME_DIR, else a fresh one in the
// benchmark's temporary folder).
//
// Reading a file costs time linear in its size however its objects are
// piled: BM_MapBodyLoadPiledObjects/N reads a body of N monsters piled as
// deep as a cell holds, against the same N monsters one per cell. Counter
// "ratio" = one-per-cell time / piled time (goal: near 1.0 and the same
// for every N), "ns_per_entry" the piled time per object entry (goal: the
// same for every N).
//
// BM_MapTextImport reads the maximal map's text export back into the map:
// every line read with its cut and checked. Counter "ratio" = the time of
// reading the same text line by line with std::getline / the import's time
// (the import's cost over the lines alone; run it under callgrind with
// --toggle-collect='TGameMap::importText*' to count its instructions).

#include "support/MapBodyBuilder.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"

#include "BenchCompare.h"
#include "BenchGameFolder.h"
#include "GameMap.h"
#include "GameRules.h"
#include "GzBuf.h"
#include "MapEditorText.h"
#include "Monster.h"
#include "RawStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

TRecordingMapClient s_client;
TTestMapObjectFactory s_factory;

void loadGameData()
{
    static const bool s_bLoaded = [] {
        benchGameFolder("mapbody-bench");
        SText::initialize();
        loadGameRules();
        return true;
    }();
    (void)s_bLoaded;
}

const TGameMap &maximalMap()
{
    static TGameMap *s_pMap = [] {
        loadGameData();
        TGameMap *pMap = new TGameMap(buildSeededMap(&s_client, &s_factory, 3, true, 2000, 7));
        customiseMapObjects(pMap, 7);
        return pMap;
    }();
    return *s_pMap;
}

const std::string &bodyBytes()
{
    static const std::string s_body = [] {
        std::stringbuf buf(std::ios::out);
        maximalMap().save(&buf);
        return buf.str();
    }();
    return s_body;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double oursSave(std::string *pOut)
{
    auto t0 = std::chrono::steady_clock::now();
    std::stringbuf buf(std::ios::out);
    {
        TGzDeflateBuf gz(&buf);
        maximalMap().save(&gz);
        if (!gz.finish())
            benchAbort();
    }
    double t = seconds(t0);
    *pOut = buf.str();
    return t;
}

double zlibCompress(std::vector<unsigned char> *pOut)
{
    const std::string &body = bodyBytes();
    pOut->resize(compressBound(static_cast<uLong>(body.size())));
    auto t0 = std::chrono::steady_clock::now();
    uLongf n = static_cast<uLongf>(pOut->size());
    if (compress(pOut->data(), &n, reinterpret_cast<const Bytef *>(body.data()), static_cast<uLong>(body.size())) != Z_OK)
        benchAbort();
    double t = seconds(t0);
    pOut->resize(n);
    return t;
}

double oursLoad(const std::string &gz)
{
    auto t0 = std::chrono::steady_clock::now();
    std::stringbuf buf(gz, std::ios::in);
    TGzInflateBuf in(&buf);
    TGameMap map(&s_client, &s_factory, &in, 14);
    benchmark::DoNotOptimize(map.getLayer(true).getNumObjects());
    return seconds(t0);
}

double zlibUncompress(const std::vector<unsigned char> &compressed)
{
    std::vector<unsigned char> out(bodyBytes().size());
    auto t0 = std::chrono::steady_clock::now();
    uLongf n = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &n, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        n != bodyBytes().size())
        benchAbort();
    return seconds(t0);
}

template <class Ours, class Baseline>
void compare(benchmark::State &state, Ours ours, Baseline baseline)
{
    compareWithBaseline(state, bodyBytes().size(), ours, baseline);
    state.counters["body_bytes"] = static_cast<double>(bodyBytes().size());
}

void BM_MapBodySave(benchmark::State &state)
{
    std::string gz;
    std::vector<unsigned char> compressed;
    compare(state, [&] { return oursSave(&gz); }, [&] { return zlibCompress(&compressed); });
}

void BM_MapBodyLoad(benchmark::State &state)
{
    std::string gz;
    oursSave(&gz);
    std::vector<unsigned char> compressed;
    zlibCompress(&compressed);
    compare(state, [&] { return oursLoad(gz); }, [&] { return zlibUncompress(compressed); });
}

// A 144 by 144 one-level body of n monsters: piled as deep as a cell holds
// (the piles 8 columns and 6 rows apart, so that no footprints meet), or
// one at each cell.
std::string monsterBody(int n, bool bPiled)
{
    loadGameData();
    TMapBodySpec spec;
    spec.side = 144;
    TTestObject<TMonster> monster(findTemplate(MONSTER));
    const int depth = static_cast<int>(TGameMap::TLayer::s_kMaxObjectsPerCell);
    for (int i = 0; i < n; ++i) {
        if (bPiled)
            spec.addEntry(8 + i / depth % 16 * 8, 6 + i / depth / 16 * 6, 0, monster);
        else
            spec.addEntry(i % 144, i / 144, 0, monster);
    }
    return spec.bytes();
}

double oursRead(const std::string &body)
{
    auto t0 = std::chrono::steady_clock::now();
    std::stringbuf buf(body, std::ios::in);
    TGameMap map(&s_client, &s_factory, &buf, 14);
    benchmark::DoNotOptimize(map.getLayer(false).getNumObjects());
    return seconds(t0);
}

void BM_MapBodyLoadPiledObjects(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string piled = monsterBody(n, true);
    const std::string spread = monsterBody(n, false);
    compareWithBaseline(state, piled.size(), [&] { return oursRead(piled); }, [&] { return oursRead(spread); });
    double total = 0;
    for (int i = 0; i < 3; ++i)
        total += oursRead(piled);
    state.counters["ns_per_entry"] = total / 3 * 1e9 / n;
}

const std::string &textExport()
{
    static const std::string s_text = [] {
        std::ostringstream os;
        maximalMap().exportText(&os);
        return os.str();
    }();
    return s_text;
}

double oursImport(TGameMap *pMap)
{
    std::istringstream is(textExport());
    auto t0 = std::chrono::steady_clock::now();
    pMap->importText(&is);
    return seconds(t0);
}

double getlineLines()
{
    std::istringstream is(textExport());
    auto t0 = std::chrono::steady_clock::now();
    std::string line;
    std::size_t n = 0;
    while (std::getline(is, line))
        n += line.size();
    benchmark::DoNotOptimize(n);
    return seconds(t0);
}

void BM_MapTextImport(benchmark::State &state)
{
    TGameMap map(maximalMap());
    compareWithBaseline(state, textExport().size(), [&] { return oursImport(&map); }, getlineLines);
    state.counters["text_bytes"] = static_cast<double>(textExport().size());
}

} // namespace

BENCHMARK(BM_MapBodyLoadPiledObjects)
    ->RangeMultiplier(4)
    ->Range(1024, 16384)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapBodySave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapBodyLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapTextImport)->UseManualTime()->Unit(benchmark::kMicrosecond);
