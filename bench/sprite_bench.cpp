// What a sprite member costs to decode and to draw from grows with the
// distinct frames it stores, not with the entries that name them.
//
// Each benchmark builds a member in memory for N and for 8N, decodes it
// (CSprite::Decode with a frame store of its own, as the resource manager
// does) and, for the drawing ones, draws as a first paint does:
// - BM_SpriteNamesAtOneBlock/N: an object sprite of N entries, each under
//   its own name, all at one raw frame block of N x 16 bytes: the member
//   grows with N, and each name used to copy the block (N x N bytes held).
//   Such a member is now refused as damaged.
// - BM_SpriteFramesAtOwnBlocks/N: N entries, each its own name and 16 x 16
//   raw frame (the generator's layout): decoded whole, the linear baseline.
// - BM_TilesetOneFrameEntries/N: a tileset of N entries of one 64 x 64 raw
//   frame; the first paint draws 256 tiles at full size.
// - BM_ObjectOneFrameEntries/N: an object sprite of N entries of one
//   256 x 256 adventure-object frame; the animation steps through every
//   entry, drawing one 32 x 32 cell of each.
// Counters: "ratio_8n_vs_n" = the 8N time / the N time (linear: about 8; a
// cost that grows with the square of N: about 64); "heap_n", "heap_8n" =
// the heap bytes held after the decode and paint (the sprite, its frames
// and its images; CountingNew.cpp counts them), and "heap_ratio_8n_vs_n".
// The iteration time is the 8N run's.

#include "CountingNew.h"

#include "CSprite.h"
#include "Error.h"
#include "support/SpriteDefImage.h"
#include "support/SpriteFrameStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const TSpritePixelFormat kRgb555 = {5, 10, 5, 5, 5, 0, false};

using defimage::entries;
using defimage::entriesDef;
using defimage::FrameBlock;

// The members' header size (width and height).
const int kSide = 64;

FrameBlock rawBlock(int w, int h)
{
    FrameBlock b{"", eEncodeRaw, w, h, std::vector<unsigned char>(static_cast<size_t>(w) * h)};
    for (size_t i = 0; i < b.data.size(); ++i)
        b.data[i] = static_cast<unsigned char>(20 + i % 200);
    return b;
}

FrameBlock objectBlock(int side)
{
    std::vector<unsigned char> px(static_cast<size_t>(side) * side);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = i % static_cast<size_t>(side) < 192 ? static_cast<unsigned char>(i / 32 % 6) // runs of codes
                                                    : static_cast<unsigned char>(20 + i % 200);
    CSpriteFrame f("block", side, side, px.data(), static_cast<int>(px.size()));
    f.Encode(eEncodeAdvObjRLE);
    return FrameBlock{"", eEncodeAdvObjRLE, side, side,
                      std::vector<unsigned char>(f.GetMap(), f.GetMap() + f.GetDataSize())};
}

struct Run {
    double seconds = 0;
    long long heap = 0; // bytes held after the decode and paint
};

// Decodes the member and paints with it (paint may be empty); the sprite
// and its frames are given back afterwards. A refused member holds nothing.
Run decodeAndPaint(const std::vector<unsigned char> &bytes, const std::function<void(CSprite &)> &paint)
{
    Run r;
    TMapFrameStore store;
    const long long before = liveHeapBytes();
    const auto t0 = std::chrono::steady_clock::now();
    CSprite *s = nullptr;
    try {
        s = CSprite::Decode("bench.def", bytes.data(), bytes.size(), store, kRgb555);
        if (paint)
            paint(*s);
    } catch (const TRuntimeError &) {
        s = nullptr;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.heap = liveHeapBytes() - before;
    if (s) {
        store.releaseSprite(*s);
        delete s;
    }
    return r;
}

// Runs the N and 8N members once per iteration.
void reportGrowth(benchmark::State &state, const std::function<std::vector<unsigned char>(int)> &make,
                  const std::function<void(CSprite &)> &paint)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<unsigned char> small = make(n), large = make(8 * n);
    double tSmall = 0, tLarge = 0;
    long long hSmall = 0, hLarge = 0;
    for (auto _ : state) {
        const Run a = decodeAndPaint(small, paint);
        const Run b = decodeAndPaint(large, paint);
        state.SetIterationTime(b.seconds);
        tSmall += a.seconds;
        tLarge += b.seconds;
        hSmall = a.heap;
        hLarge = b.heap;
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["ms_n"] = tSmall * 1e3 / iters;
    state.counters["ms_8n"] = tLarge * 1e3 / iters;
    state.counters["ratio_8n_vs_n"] = tSmall > 0 ? tLarge / tSmall : 0;
    state.counters["member_bytes_n"] = static_cast<double>(small.size());
    state.counters["member_bytes_8n"] = static_cast<double>(large.size());
    state.counters["heap_n"] = static_cast<double>(hSmall);
    state.counters["heap_8n"] = static_cast<double>(hLarge);
    state.counters["heap_ratio_8n_vs_n"] = hSmall > 0 ? static_cast<double>(hLarge) / static_cast<double>(hSmall) : 0;
}

void BM_SpriteNamesAtOneBlock(benchmark::State &state)
{
    reportGrowth(
        state,
        [](int n) { return entriesDef(67, kSide, {rawBlock(n, 16)}, entries(n, "f", true, false)); }, nullptr);
}

void BM_SpriteFramesAtOwnBlocks(benchmark::State &state)
{
    reportGrowth(
        state,
        [](int n) {
            return entriesDef(67, kSide, std::vector<FrameBlock>(static_cast<size_t>(n), rawBlock(16, 16)),
                              entries(n, "f", true, true));
        },
        nullptr);
}

std::vector<unsigned short> g_target(256 * 256);

void BM_TilesetOneFrameEntries(benchmark::State &state)
{
    reportGrowth(
        state, [](int n) { return entriesDef(69, kSide, {rawBlock(64, 64)}, entries(n, "f", false, false)); },
        [](CSprite &s) {
            for (int i = 0; i < 256; ++i)
                s.DrawTile(i % s.GetNumFrames(0), 0, 0, 64, 64, g_target.data(), 64 * (i % 4), 64 * (i / 4 % 4),
                           256, 256, 512, false, false);
            benchmark::DoNotOptimize(g_target.data());
        });
}

void BM_ObjectOneFrameEntries(benchmark::State &state)
{
    reportGrowth(
        state, [](int n) { return entriesDef(67, kSide, {objectBlock(256)}, entries(n, "f", false, false)); },
        [](CSprite &s) {
            for (int i = 0; i < s.GetNumFrames(0); ++i)
                s.DrawAdvObjWithFlag(i, 32 * (i % 8), 32 * (i / 8 % 8), 32, 32, g_target.data(), 0, 0, 256, 256,
                                     512, 0x7C00, false);
            benchmark::DoNotOptimize(g_target.data());
        });
}

} // namespace

BENCHMARK(BM_SpriteNamesAtOneBlock)->Arg(480)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFramesAtOwnBlocks)->Arg(480)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TilesetOneFrameEntries)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectOneFrameEntries)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);
