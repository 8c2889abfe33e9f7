// LOD archive reading against plain fread of the same bytes. Each benchmark
// times the fread baseline itself and reports "vs_fread": baseline time per
// operation divided by the archive's (1.0 = as fast as fread; above 1 faster).
//
// BM_MaskFallback/N names N new images without a mask of their own, and then
// 8N, over a "default.msk" of 1 MiB stored compressed (about 1 KB of
// archive): each image reads the 14 bytes of that member through the mask
// reader. BM_MaskFallbackBetweenOwnMasks/N does the same with an image whose
// own (compressed) mask is read before each of them. Counters:
// "ratio_8n_vs_n" = the 8N time / the N time (linear: about 8);
// "inflated_n", "inflated_8n" = bytes the sprite archive inflated for N and
// 8N images; "held_max" = the most bytes it held for an inflation. The
// iteration time is the 8N run's.
#include "support/MaskMembers.h"

#include "BenchTempFolder.h"
#include "GameGen.h"
#include "LODFile.h"
#include "ObjectType.h"
#include "ResourceManager.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <algorithm>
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

// ------------------------------------------------ masks over a large default

const int kOwnMasks = 64;

std::string ownMask(int k)
{
    return "own" + std::to_string(k);
}

// A game folder holding "default.msk" of 1 MiB (a 2 x 1 mask, then zeros)
// and kOwnMasks compressed masks of 14 bytes and 2 KiB of filler; the
// resource manager reads it from now on.
void openMaskFolder()
{
    static bool open = false;
    if (open)
        return;
    gamegen::GameFolder f;
    f.addSprite("default.msk", 79, maskmembers::largeDefaultMask(), true);
    for (int k = 0; k < kOwnMasks; ++k)
        f.addSprite(ownMask(k) + ".msk", 79, maskmembers::paddedOwnMask(), true);
    const std::string base = (benchTempFolder() / "masks-game").string();
    std::string error;
    if (!gamegen::writeGameFolder(f, base, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        benchAbort();
    }
    ResourceManager::SetPath((base + "/data/").c_str());
    if (!ResourceManager::Open(true, true))
        benchAbort();
    open = true;
}

struct MaskRun {
    double seconds;
    unsigned long long inflated;
    size_t heldMax;
};

// Names n new images (each after one whose own mask is read, with
// ownBetween) in an empty image registry, with the archives just opened.
MaskRun nameImages(int n, bool ownBetween)
{
    TObjectType::_forgetImages();
    ResourceManager::Close();
    if (!ResourceManager::Open(true, true))
        benchAbort();
    const LODFile &sprites = ResourceManager::SpriteArchive();
    const unsigned long long inflated = sprites._getNumInflatedBytes();
    size_t heldMax = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        if (ownBetween) {
            TObjectType own;
            // Another image name of the same mask member each time.
            own.setImageName(ownMask(i % kOwnMasks) + ".n" + std::to_string(i));
            if (own.getWidth() != 3)
                benchAbort();
        }
        TObjectType t;
        t.setImageName("fallback" + std::to_string(i) + ".def");
        if (t.getWidth() != 2)
            benchAbort();
        heldMax = std::max(heldMax, sprites._getNumBytesHeld());
    }
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(t1 - t0).count(), sprites._getNumInflatedBytes() - inflated, heldMax};
}

void maskFallback(benchmark::State &state, bool ownBetween)
{
    openMaskFolder();
    const int n = static_cast<int>(state.range(0));
    double small = 0, large = 0;
    MaskRun a{}, b{};
    for (auto _ : state) {
        a = nameImages(n, ownBetween);
        b = nameImages(8 * n, ownBetween);
        small += a.seconds;
        large += b.seconds;
        state.SetIterationTime(b.seconds);
    }
    TObjectType::_forgetImages();
    state.counters["ratio_8n_vs_n"] = small > 0 ? large / small : 0;
    state.counters["inflated_n"] = static_cast<double>(a.inflated);
    state.counters["inflated_8n"] = static_cast<double>(b.inflated);
    state.counters["held_max"] = static_cast<double>(std::max(a.heldMax, b.heldMax));
}

void BM_MaskFallback(benchmark::State &state)
{
    maskFallback(state, false);
}
BENCHMARK(BM_MaskFallback)->Arg(500)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MaskFallbackBetweenOwnMasks(benchmark::State &state)
{
    maskFallback(state, true);
}
BENCHMARK(BM_MaskFallbackBetweenOwnMasks)->Arg(500)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
