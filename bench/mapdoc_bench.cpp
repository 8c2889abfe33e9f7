// The document's file and history costs on the largest map (144 x 144, two
// levels, seeded objects):
// - save and open through the document to a real file, against zlib's own
//   gzwrite / gzread of the same bytes (counter "ratio_vs_zlib": zlib's time
//   over the document's, goal >= 0.8; the save baseline syncs and renames
//   too, as the document does);
// - 32 undo snapshots, each followed by a one-cell edit: the memory held
//   against one map (counter "memory_vs_one_map", goal <= 1.1) and the time;
// - undo and redo through all 32 snapshots.
// Game data: CV_TEST_GAME_DIR, else a folder generated for the run.

#include "BenchGameFolder.h"
#include "CountingNew.h"
#include "GameGen.h"
#include "GzBuf.h"
#include "MapDoc.h"
#include "PlainObjectFactory.h"

#include "support/GameData.h"
#include "support/MapBuilder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

class TNullView : public TMapDocView {
public:
    void OnUpdate(TMapDoc *, unsigned long) override {}
};

TNullView s_view;

void loadGameData()
{
    loadBenchGameData("mapdoc-bench");
}

// A document holding the largest seeded map.
TMapDoc *largestMapDoc()
{
    static TMapDoc *s_pDoc = nullptr;
    if (s_pDoc == nullptr) {
        loadGameData();
        s_pDoc = new TMapDoc(nullptr, &s_view, new TPlainObjectFactory);
        *s_pDoc->getPMap() = buildSeededMap(s_pDoc, s_pDoc->getPObjectFactory(), 3, true, 3000, 5);
    }
    return s_pDoc;
}

std::string benchFile(const char *name)
{
    return (benchTempFolder() / (std::string(name) + ".cvm")).string();
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

std::string fileBytes(const TGameMap &map)
{
    std::stringbuf buf;
    int32_t version = TMapDoc::s_kFileVersion;
    unsigned char v[4] = {static_cast<unsigned char>(version), static_cast<unsigned char>(version >> 8),
                          static_cast<unsigned char>(version >> 16), static_cast<unsigned char>(version >> 24)};
    buf.sputn(reinterpret_cast<const char *>(v), 4);
    map.save(&buf);
    return buf.str();
}

// zlib's own file writing of the same bytes, made as safe as the
// document's: a temporary file, synced, renamed.
void zlibSave(const std::string &path, const std::string &bytes)
{
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    gzFile gz = gzdopen(dup(fd), "wb");
    gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(gz);
    fsync(fd);
    ::close(fd);
    std::rename(temp.c_str(), path.c_str());
}

void BM_SaveThroughDocument(benchmark::State &state)
{
    TMapDoc *pDoc = largestMapDoc();
    const std::string path = benchFile("save");
    const std::string zpath = benchFile("zsave");
    const std::string bytes = fileBytes(*pDoc->getPMap());
    double docSeconds = 0, zlibSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        pDoc->OnSaveDocument(path.c_str());
        auto t1 = std::chrono::steady_clock::now();
        zlibSave(zpath, bytes);
        auto t2 = std::chrono::steady_clock::now();
        docSeconds += seconds(t0, t1);
        zlibSeconds += seconds(t1, t2);
    }
    state.counters["ratio_vs_zlib"] = docSeconds > 0 ? zlibSeconds / docSeconds : 0;
    state.counters["doc_ms"] = docSeconds * 1e3 / state.iterations();
    state.counters["zlib_ms"] = zlibSeconds * 1e3 / state.iterations();
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["body_bytes"] = static_cast<double>(bytes.size());
    std::remove(path.c_str());
    std::remove(zpath.c_str());
}
BENCHMARK(BM_SaveThroughDocument)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenThroughDocument(benchmark::State &state)
{
    TMapDoc *pDoc = largestMapDoc();
    const std::string path = benchFile("open");
    pDoc->OnSaveDocument(path.c_str());
    TMapDoc reader(nullptr, &s_view, new TPlainObjectFactory);
    std::string bytes(fileBytes(*pDoc->getPMap()).size(), '\0');
    double docSeconds = 0, zlibSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        reader.OnOpenDocument(path.c_str());
        auto t1 = std::chrono::steady_clock::now();
        gzFile gz = gzopen(path.c_str(), "rb");
        int n = gzread(gz, &bytes[0], static_cast<unsigned>(bytes.size()));
        gzclose(gz);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(n);
        docSeconds += seconds(t0, t1);
        zlibSeconds += seconds(t1, t2);
    }
    state.counters["ratio_vs_zlib"] = docSeconds > 0 ? zlibSeconds / docSeconds : 0;
    state.counters["doc_ms"] = docSeconds * 1e3 / state.iterations();
    state.counters["zlib_ms"] = zlibSeconds * 1e3 / state.iterations();
    reader.DeleteContents();
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenThroughDocument)->Unit(benchmark::kMillisecond)->Iterations(20);

// 32 snapshots, each followed by a one-cell edit in a different place.
void snapshotsWithEdits(TMapDoc *pDoc)
{
    for (unsigned i = 0; i < TMapDoc::kMaxUndoQueueSize; ++i) {
        pDoc->backupMap();
        TGameMap::TLayer *pLayer = pDoc->getPMap()->getPLayer(i % 2 == 1);
        unsigned x = (i * 37) % pLayer->getWidth();
        unsigned y = (i * 53) % pLayer->getHeight();
        TGameMap::TLayer::TCell *pCell = pLayer->getPCell(x, y);
        pCell->setTileNum(pCell->getTileNum() ^ 1);
        pDoc->SetModifiedFlag();
    }
}

void BM_SnapshotsWithOneCellEdits(benchmark::State &state)
{
    loadGameData();
    double memoryRatio = 0;
    double oneMapBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long long before = liveHeapBytes();
        TMapDoc *pDoc = new TMapDoc(nullptr, &s_view, new TPlainObjectFactory);
        *pDoc->getPMap() = *largestMapDoc()->getPMap();
        // The map held alone: a copy of its own, sharing nothing.
        long long start = liveHeapBytes();
        {
            std::stringbuf buf;
            pDoc->getPMap()->save(&buf);
            TPlainMapClient client;
            TPlainObjectFactory factory;
            long long b0 = liveHeapBytes();
            TGameMap alone(&client, &factory, &buf, TMapDoc::s_kFileVersion);
            oneMapBytes = static_cast<double>(liveHeapBytes() - b0);
        }
        start = liveHeapBytes();
        state.ResumeTiming();
        snapshotsWithEdits(pDoc);
        state.PauseTiming();
        double added = static_cast<double>(liveHeapBytes() - start);
        memoryRatio = (oneMapBytes + added) / oneMapBytes;
        pDoc->DeleteContents();
        delete pDoc;
        benchmark::DoNotOptimize(before);
        state.ResumeTiming();
    }
    state.counters["memory_vs_one_map"] = memoryRatio;
    state.counters["one_map_bytes"] = oneMapBytes;
}
BENCHMARK(BM_SnapshotsWithOneCellEdits)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_UndoRedoAll(benchmark::State &state)
{
    loadGameData();
    TMapDoc doc(nullptr, &s_view, new TPlainObjectFactory);
    *doc.getPMap() = *largestMapDoc()->getPMap();
    snapshotsWithEdits(&doc);
    for (auto _ : state) {
        while (doc.canUndo())
            doc.undo();
        while (doc.canRedo())
            doc.redo();
    }
    state.counters["steps"] = benchmark::Counter(2.0 * TMapDoc::kMaxUndoQueueSize * state.iterations(),
                                                 benchmark::Counter::kIsRate);
    doc.DeleteContents();
}
BENCHMARK(BM_UndoRedoAll)->Unit(benchmark::kMicrosecond);

// Where a save's time goes: the body written to memory, the same bytes
// through the gzip writer, and zlib's compress2 of them.
void BM_SaveComponents(benchmark::State &state)
{
    TMapDoc *pDoc = largestMapDoc();
    const std::string bytes = fileBytes(*pDoc->getPMap());
    double bodySeconds = 0, gzSeconds = 0, zlibSeconds = 0;
    std::string out(compressBound(static_cast<uLong>(bytes.size())), '\0');
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::stringbuf body;
        pDoc->getPMap()->save(&body);
        auto t1 = std::chrono::steady_clock::now();
        std::stringbuf compressed;
        {
            TGzDeflateBuf gz(&compressed);
            gz.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            benchmark::DoNotOptimize(gz.finish());
        }
        auto t2 = std::chrono::steady_clock::now();
        uLongf n = static_cast<uLongf>(out.size());
        compress2(reinterpret_cast<Bytef *>(&out[0]), &n, reinterpret_cast<const Bytef *>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
        auto t3 = std::chrono::steady_clock::now();
        bodySeconds += seconds(t0, t1);
        gzSeconds += seconds(t1, t2);
        zlibSeconds += seconds(t2, t3);
    }
    state.counters["body_ms"] = bodySeconds * 1e3 / state.iterations();
    state.counters["gzbuf_ms"] = gzSeconds * 1e3 / state.iterations();
    state.counters["compress2_ms"] = zlibSeconds * 1e3 / state.iterations();
}
BENCHMARK(BM_SaveComponents)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
