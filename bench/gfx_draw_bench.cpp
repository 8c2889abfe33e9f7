// Drawer throughput at 100, 50 and 25 per cent (raw and run-length tiles,
// object frames with flag and shadow), each reported as the ratio of its
// speed (target bytes written per second) to a memcpy of the same target
// bytes; a 1280 x 1024 target covered with tiles, and one covered with object
// frames, at each zoom; and loading all tilesets from the generated folder.
//
// The single-frame cases draw into a target of 2 KB or less, so their memcpy
// runs from the first-level cache in a few nanoseconds and fixed per-call
// costs (clipping, palette set-up) weigh heavily; the full-target cases show
// the throughput the map window sees.

#include "BenchReport.h"
#include "BenchTempFolder.h"
#include "CSprite.h"
#include "CSpriteFrame.h"
#include "GameGen.h"
#include "Palette.h"
#include "ResourceManager.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Frames {
    TPalette16 pal;
    CSpriteFrame *raw, *rle, *obj;
    Frames()
    {
        CSpriteFrame::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        for (int i = 0; i < 256; ++i)
            pal.m_entries[i] = static_cast<unsigned short>(i * 131 & 0x7FFF);
        std::mt19937 rng(7);
        std::vector<unsigned char> tile(32 * 32);
        for (auto &p : tile)
            p = static_cast<unsigned char>(10 + rng() % 240);
        raw = new CSpriteFrame("braw", 32, 32, tile.data(), 32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x - 16) * (x - 16) + (y - 16) * (y - 16) > 200)
                    tile[y * 32 + x] = 0;
        rle = new CSpriteFrame("brle", 32, 32, tile.data(), 32 * 32);
        rle->Encode(eEncodeTilesetRLE);
        std::vector<unsigned char> o(96 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x)
                o[y * 96 + x] = (x + y) % 17 == 0 ? 5 : (x < 8 ? 1 : (y > 56 ? 4 : static_cast<unsigned char>(10 + (x * y) % 200)));
        obj = new CSpriteFrame("bobj", 96, 64, o.data(), 96 * 64);
        obj->Encode(eEncodeAdvObjRLE);
    }
};

Frames &frames()
{
    static Frames f;
    return f;
}

enum Kind { kRawTile, kRleTile, kObject, kShadow };

void BM_Drawer(benchmark::State &state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    Frames &f = frames();
    const CSpriteFrame *fr = kind == kRawTile ? f.raw : kind == kRleTile ? f.rle : f.obj;
    const int w = fr->GetWidth() / scale, h = fr->GetHeight() / scale;
    std::vector<unsigned short> target(w * h, 0x1234);
    for (auto _ : state) {
        unsigned short *t = target.data();
        const int p = w * 2;
        switch (kind) {
        case kRawTile:
        case kRleTile:
            if (scale == 1) fr->DrawTile(0, 0, w, h, t, 0, 0, w, h, p, f.pal, false, false);
            else if (scale == 2) fr->DrawTileScaled50(0, 0, w, h, t, 0, 0, w, h, p, f.pal);
            else fr->DrawTileScaled25(0, 0, w, h, t, 0, 0, w, h, p, f.pal);
            break;
        case kObject:
            if (scale == 1) fr->DrawAdvObjWithFlag(0, 0, w, h, t, 0, 0, w, h, p, f.pal, 0x7C00, false);
            else if (scale == 2) fr->DrawAdvObjWithFlagScaled50(0, 0, w, h, t, 0, 0, w, h, p, f.pal, 0x7C00);
            else fr->DrawAdvObjWithFlagScaled25(0, 0, w, h, t, 0, 0, w, h, p, f.pal, 0x7C00);
            break;
        case kShadow:
            if (scale == 1) fr->DrawAdvObjShadow(0, 0, w, h, t, 0, 0, w, h, p, f.pal, false);
            else if (scale == 2) fr->DrawAdvObjShadowScaled50(0, 0, w, h, t, 0, 0, w, h, p, f.pal);
            else fr->DrawAdvObjShadowScaled25(0, 0, w, h, t, 0, 0, w, h, p, f.pal);
            break;
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    reportDrawnBytes(state, static_cast<double>(w * h * 2));
}
BENCHMARK(BM_Drawer)->ArgsProduct({{kRawTile, kRleTile, kObject, kShadow}, {1, 2, 4}});

// A whole 1280 x 1024 target covered with tiles at one zoom.
void BM_FullScreen(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    const bool rle = state.range(1) != 0;
    Frames &f = frames();
    const CSpriteFrame *fr = rle ? f.rle : f.raw;
    const int W = 1280, H = 1024, cell = 32 / scale;
    std::vector<unsigned short> target(W * H, 0);
    for (auto _ : state) {
        for (int y = 0; y < H; y += cell)
            for (int x = 0; x < W; x += cell) {
                unsigned short *t = target.data();
                if (scale == 1) fr->DrawTile(0, 0, 32, 32, t, x, y, W, H, W * 2, f.pal, (x / cell) & 1, false);
                else if (scale == 2) fr->DrawTileScaled50(0, 0, 16, 16, t, x, y, W, H, W * 2, f.pal, (x / cell) & 1, false);
                else fr->DrawTileScaled25(0, 0, 8, 8, t, x, y, W, H, W * 2, f.pal, (x / cell) & 1, false);
            }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    reportDrawnBytes(state, W * H * 2.0);
}
BENCHMARK(BM_FullScreen)->ArgsProduct({{1, 2, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

// A whole 1280 x 1024 target covered with the object frame (with its flag,
// or its shadow) at one zoom, as the map window draws many objects per
// screen; the right column of objects is clipped by the target's edge.
void BM_FullScreenObjects(benchmark::State &state)
{
    const int scale = static_cast<int>(state.range(0));
    const bool shadow = state.range(1) != 0;
    Frames &f = frames();
    const CSpriteFrame *fr = f.obj;
    const int W = 1280, H = 1024;
    const int ow = fr->GetWidth() / scale, oh = fr->GetHeight() / scale;
    std::vector<unsigned short> target(W * H, 0x7BEF);
    for (auto _ : state) {
        unsigned short *t = target.data();
        for (int y = 0; y < H; y += oh)
            for (int x = 0; x < W; x += ow) {
                if (shadow) {
                    if (scale == 1) fr->DrawAdvObjShadow(0, 0, ow, oh, t, x, y, W, H, W * 2, f.pal, false);
                    else if (scale == 2) fr->DrawAdvObjShadowScaled50(0, 0, ow, oh, t, x, y, W, H, W * 2, f.pal);
                    else fr->DrawAdvObjShadowScaled25(0, 0, ow, oh, t, x, y, W, H, W * 2, f.pal);
                } else {
                    if (scale == 1) fr->DrawAdvObjWithFlag(0, 0, ow, oh, t, x, y, W, H, W * 2, f.pal, 0x7C00, false);
                    else if (scale == 2) fr->DrawAdvObjWithFlagScaled50(0, 0, ow, oh, t, x, y, W, H, W * 2, f.pal, 0x7C00);
                    else fr->DrawAdvObjWithFlagScaled25(0, 0, ow, oh, t, x, y, W, H, W * 2, f.pal, 0x7C00);
                }
            }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    reportDrawnBytes(state, W * H * 2.0);
}
BENCHMARK(BM_FullScreenObjects)->ArgsProduct({{1, 2, 4}, {0, 1}})->Unit(benchmark::kMillisecond);

// Loading the 17 tilesets from a generated folder (cache emptied each time).
void BM_LoadTilesets(benchmark::State &state)
{
    static std::string dir;
    if (dir.empty()) {
        gamegen::GameFolder folder;
        gamegen::buildGameFolder(folder);
        dir = (benchTempFolder() / "game").string();
        std::string error;
        if (!gamegen::writeGameFolder(folder, dir, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        ResourceManager::SetPath((dir + "/data/").c_str());
        ResourceManager::Open(true, true);
        ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    }
    const char *names[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def", "rougtl.def",
                           "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def", "clrrvr.def", "icyrvr.def",
                           "mudrvr.def", "lavrvr.def", "dirtrd.def", "gravrd.def", "cobbrd.def"};
    for (auto _ : state) {
        for (const char *n : names) {
            CSprite *s = ResourceManager::GetSprite(n);
            benchmark::DoNotOptimize(s);
            ResourceManager::Dispose(s);
        }
    }
}
BENCHMARK(BM_LoadTilesets)->Unit(benchmark::kMillisecond);

} // namespace
