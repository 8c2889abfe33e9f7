// LOD archive reading against plain fread of the same bytes. Each benchmark
// times the fread baseline itself and reports "vs_fread": baseline time per
// operation divided by the archive's (1.0 = as fast as fread; above 1 faster).
#include "BenchTempFolder.h"
#include "LODFile.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const int kBigMembers = 32;
const int kBigSize = 256 * 1024;
const int kSmallMembers = 2000;
const int kSmallSize = 512;

std::string bigName(int i, bool packed)
{
    char b[16];
    std::snprintf(b, sizeof b, "%s%04d.dat", packed ? "zip" : "raw", i);
    return b;
}

std::string smallName(int i)
{
    char b[16];
    std::snprintf(b, sizeof b, "s%05d.txt", i);
    return b;
}

std::vector<unsigned char> textLike(size_t n, unsigned seed)
{
    static const char *words[] = {"marrow ", "deep ", "lumen ", "stone ", "\t", "warden ", "42 ", "\r\n"};
    std::vector<unsigned char> b;
    b.reserve(n);
    while (b.size() < n) {
        seed = seed * 1103515245u + 12345u;
        for (const char *w = words[(seed >> 16) % 8]; *w && b.size() < n; ++w)
            b.push_back(static_cast<unsigned char>(*w));
    }
    return b;
}

// The archive and, for the baseline, one plain file with the same bytes of
// every member one after the other.
struct Fixture {
    std::string dir, archive, plain;
    std::vector<long> plainOffset;  // of big member i (stored), then compressed, then small

    Fixture()
    {
        dir = (benchTempFolder() / "lod").string();
        std::filesystem::create_directory(dir);
        archive = dir + "/bench.lod";
        plain = dir + "/plain.bin";
        FILE *flat = std::fopen(plain.c_str(), "wb");
        LODFile lod;
        lod.create(archive.c_str());
        lod.open(archive.c_str(), 0);
        // The writer reports every member on standard output: silence it.
        std::fflush(stdout);
        const int saved = dup(1);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        auto add = [&](const std::string &name, const std::vector<unsigned char> &data, bool compress) {
            LODEntry e(name.c_str(), 1, static_cast<int32_t>(data.size()));
            lod.addItem(e, data.data(), 1, compress);
            plainOffset.push_back(std::ftell(flat));
            std::fwrite(data.data(), 1, data.size(), flat);
        };
        for (int i = 0; i < kBigMembers; ++i)
            add(bigName(i, false), textLike(kBigSize, i), false);
        for (int i = 0; i < kBigMembers; ++i)
            add(bigName(i, true), textLike(kBigSize, i + 100), true);
        for (int i = 0; i < kSmallMembers; ++i)
            add(smallName(i), textLike(kSmallSize, i + 1000), false);
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
        close(null);
        lod.clear();
        std::fclose(flat);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// ns per operation of fread of `size` bytes at the plain offsets of members
// first..first+count-1, cycling.
double freadBaseline(int first, int count, int size, int ops)
{
    Fixture &f = fixture();
    FILE *in = std::fopen(f.plain.c_str(), "rb");
    std::vector<unsigned char> buf(static_cast<size_t>(size));
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ops; ++i) {
        std::fseek(in, f.plainOffset[static_cast<size_t>(first + i % count)], SEEK_SET);
        if (std::fread(buf.data(), 1, buf.size(), in) != buf.size())
            benchAbort();
        benchmark::DoNotOptimize(buf.data());
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::fclose(in);
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / ops;
}

void readMembers(benchmark::State &state, int first, int count, int size, bool packed, bool small)
{
    Fixture &f = fixture();
    LODFile lod;
    lod.open(f.archive.c_str(), 1);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(small ? smallName(i) : bigName(i, packed));
    std::vector<unsigned char> buf(static_cast<size_t>(size));
    int64_t ops = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::string &name = names[static_cast<size_t>(ops % count)];
        if (!lod.pointAt(name.c_str()) || lod.read(buf.data(), size) != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buf.data());
        ++ops;
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double lodNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(ops);
    const int baseOps = static_cast<int>(std::min<int64_t>(ops, small ? 200000 : 2000));
    const double baseNs = freadBaseline(first, count, size, std::max(baseOps, 1));
    state.counters["vs_fread"] = baseNs / lodNs;
    state.SetBytesProcessed(ops * size);
}

void BM_LookupAndReadSmall(benchmark::State &state)
{
    readMembers(state, 2 * kBigMembers, kSmallMembers, kSmallSize, false, true);
}
BENCHMARK(BM_LookupAndReadSmall);

void BM_ReadStored(benchmark::State &state)
{
    readMembers(state, 0, kBigMembers, kBigSize, false, false);
}
BENCHMARK(BM_ReadStored);

void BM_ReadCompressed(benchmark::State &state)
{
    readMembers(state, kBigMembers, kBigMembers, kBigSize, true, false);
}
BENCHMARK(BM_ReadCompressed);

// Lookup alone (binary search over 2,064 names, case-insensitively); the
// baseline is a std::lower_bound over the same names with strcmp.
void BM_Lookup(benchmark::State &state)
{
    Fixture &f = fixture();
    LODFile lod;
    lod.open(f.archive.c_str(), 1);
    std::vector<std::string> names;
    for (int i = 0; i < lod.entryCount(); ++i)
        names.push_back(lod.entry(i).name);
    size_t i = 0;
    int64_t ops = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lod.exist(names[i].c_str()));
        i = (i + 7919) % names.size();
        ++ops;
    }
    const auto t1 = std::chrono::steady_clock::now();
    const double lodNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(ops);
    const auto b0 = std::chrono::steady_clock::now();
    for (int64_t k = 0; k < ops; ++k) {
        auto it = std::lower_bound(names.begin(), names.end(), names[i],
                                   [](const std::string &a, const std::string &b) { return a < b; });
        benchmark::DoNotOptimize(it);
        i = (i + 7919) % names.size();
    }
    const auto b1 = std::chrono::steady_clock::now();
    state.counters["vs_lower_bound"] =
        std::chrono::duration<double, std::nano>(b1 - b0).count() / static_cast<double>(ops) / lodNs;
}
BENCHMARK(BM_Lookup);

} // namespace
