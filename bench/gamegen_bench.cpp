// The demo game folder generator, as corvanth-gamegen runs it: every member
// built in memory (tables, texts, tilesets, the object and town pictures
// with their shadows) and both archives written and read back. The
// baseline is zlib compressing the same members on their own, as the
// archive writer must whatever the generator draws: counter "ratio" =
// compression time / our time, the share of the run the archives' own
// compression takes (the rest is drawing, tables, writing and reading
// back). Goal: the drawing costs no more of the run than it did before the
// object pictures had art of their own, a ratio of 0.45 or more (it stood
// at 0.49 then and fell to 0.41 with the art). "Build" times the members
// built in memory alone.

#include "BenchCompare.h"
#include "BenchTempFolder.h"
#include "GameGen.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::size_t memberBytes(const gamegen::GameFolder &folder)
{
    std::size_t bytes = 0;
    for (const std::vector<gamegen::Member> *archive : {&folder.bitmapLod, &folder.spriteLod})
        for (const gamegen::Member &m : *archive)
            bytes += m.data.size();
    return bytes;
}

// zlib's compress over every member the writer compresses.
double compressMembers(const gamegen::GameFolder &folder)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<unsigned char> packed;
    for (const std::vector<gamegen::Member> *archive : {&folder.bitmapLod, &folder.spriteLod})
        for (const gamegen::Member &m : *archive) {
            if (!m.compress || m.data.empty())
                continue;
            uLongf packedLen = compressBound(static_cast<uLong>(m.data.size()));
            packed.resize(packedLen);
            if (compress(packed.data(), &packedLen, m.data.data(), static_cast<uLong>(m.data.size())) != Z_OK)
                benchAbort();
            benchmark::DoNotOptimize(packed.data());
        }
    return seconds(start);
}

void BM_WriteGameFolder(benchmark::State &state)
{
    const std::string dir = (benchTempFolder() / "game").string();
    gamegen::GameFolder reference;
    gamegen::buildGameFolder(reference);
    compareWithBaseline(
        state, memberBytes(reference),
        [&] {
            const auto start = std::chrono::steady_clock::now();
            gamegen::GameFolder folder;
            gamegen::buildGameFolder(folder);
            std::string error;
            if (!gamegen::writeGameFolder(folder, dir, &error))
                benchAbort();
            return seconds(start);
        },
        [&] { return compressMembers(reference); });
}
BENCHMARK(BM_WriteGameFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BuildGameFolder(benchmark::State &state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        gamegen::GameFolder folder;
        gamegen::buildGameFolder(folder);
        bytes = memberBytes(folder);
        benchmark::DoNotOptimize(folder.spriteLod.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BuildGameFolder)->Unit(benchmark::kMillisecond);

} // namespace
