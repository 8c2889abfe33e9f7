// Sprite frames: the byte-exact encodings, GetPixel, validation of damaged
// frames, and every optimised drawer against a plain reference drawer over
// random frames, clip rectangles and targets with a guard band.

#include "CSpriteFrame.h"
#include "Palette.h"
#include "support/ReferenceDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSpriteFrame::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        TPalette16::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    }
};

std::vector<unsigned char> dataOf(const CSpriteFrame &f)
{
    return std::vector<unsigned char>(f.GetMap(), f.GetMap() + f.GetDataSize());
}

TEST_F(FrameTest, EncodersProduceTheDocumentedBytes)
{
    unsigned char row[4] = {0, 0, 12, 13};
    {
        CSpriteFrame f("g", 4, 1, row, 4);
        f.Encode(eEncodeGeneralRLE);
        EXPECT_EQ(f.GetEncodingMethod(), eEncodeGeneralRLE);
        EXPECT_EQ(dataOf(f), (std::vector<unsigned char>{4, 0, 0, 0, 0x00, 0x01, 0xFF, 0x01, 0x0C, 0x0D}));
    }
    {
        CSpriteFrame f("t", 4, 1, row, 4);
        f.Encode(eEncodeTilesetRLE);
        EXPECT_EQ(dataOf(f), (std::vector<unsigned char>{2, 0, 0x01, 0xE1, 0x0C, 0x0D}));
    }
    {
        std::vector<unsigned char> ones(300, 1);
        CSpriteFrame f("l", 300, 1, ones.data(), 300);
        f.Encode(eEncodeGeneralRLE);
        EXPECT_EQ(dataOf(f), (std::vector<unsigned char>{4, 0, 0, 0, 0x01, 0xFF, 0x01, 0x2B}));
    }
    {
        std::vector<unsigned char> colours(64, 77);
        CSpriteFrame f("r", 8, 8, colours.data(), 64);
        f.Encode(eEncodeTilesetRLE);
        EXPECT_EQ(f.GetEncodingMethod(), eEncodeRaw); // nothing transparent: stays raw
        EXPECT_EQ(f.GetDataSize(), 64);
    }
}

TEST_F(FrameTest, AdvObjEncodingPadsToWholeCells)
{
    std::vector<unsigned char> px(20 * 2, 50);
    CSpriteFrame f("a", 80, 2, px.data(), 40, eEncodeRaw, 20, 2, 40, 0);
    f.Encode(eEncodeAdvObjRLE);
    EXPECT_EQ(f.GetCroppedX(), 32);
    EXPECT_EQ(f.GetCroppedWidth(), 32);
    const unsigned char *d = f.GetMap();
    unsigned first = d[0] | (d[1] << 8);
    EXPECT_EQ(d[first] >> 5, 0);            // first run: padding code 0
    EXPECT_GE((d[first] & 31) + 1, 8);
    EXPECT_EQ(f.GetPixel(40, 0), 50);
    EXPECT_EQ(f.GetPixel(39, 0), 0);
    EXPECT_EQ(f.GetPixel(60, 1), 0);          // right padding
    EXPECT_TRUE(f.IsWellFormed());
}

TEST_F(FrameTest, EncodeThenDecodeGivesTheRawFrameForAllEncoders)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 60; ++round) {
        const int w = 1 + rng() % 70, h = 1 + rng() % 20;
        std::vector<unsigned char> px(w * h);
        for (auto &p : px)
            p = (rng() % 3 == 0) ? rng() % 10 : 10 + rng() % 246;
        for (int m = 1; m <= 3; ++m) {
            CSpriteFrame f("x", w + 7, h + 3, px.data(), w * h, eEncodeRaw, w, h, 5, 2);
            f.Encode(static_cast<TEncodingMethod>(m));
            ASSERT_TRUE(f.IsWellFormed()) << m;
            for (int y = 0; y < h + 3; ++y)
                for (int x = 0; x < w + 7; ++x) {
                    int want = (x >= 5 && x < 5 + w && y >= 2 && y < 2 + h) ? px[(y - 2) * w + x - 5] : 0;
                    ASSERT_EQ(f.GetPixel(x, y), want) << "method " << m << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(FrameTest, CropShrinksToTheNonTransparentBox)
{
    unsigned char px[5 * 4] = {0, 0, 0, 0, 0,
                               0, 0, 7, 0, 0,
                               0, 9, 0, 0, 0,
                               0, 0, 0, 0, 0};
    CSpriteFrame f("c", 5, 4, px, 20);
    EXPECT_EQ(f.Crop(), 0);
    EXPECT_EQ(f.GetCroppedX(), 1);
    EXPECT_EQ(f.GetCroppedY(), 1);
    EXPECT_EQ(f.GetCroppedWidth(), 2);
    EXPECT_EQ(f.GetCroppedHeight(), 2);
    EXPECT_EQ(f.GetPixel(2, 1), 7);
    EXPECT_EQ(f.GetPixel(1, 2), 9);
    unsigned char empty[4] = {0, 0, 0, 0};
    CSpriteFrame e("e", 2, 2, empty, 4);
    EXPECT_EQ(e.Crop(), 0);
    EXPECT_EQ(e.GetCroppedWidth(), 2);
}

// Damaged frames are caught once, by IsWellFormed, so that the drawers never
// read outside their data.
TEST_F(FrameTest, DamagedFramesAreRecognised)
{
    struct Case {
        const char *what;
        std::vector<unsigned char> data;
        TEncodingMethod enc;
        int w, h, cw, ch, cx, cy;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"general ok", {4, 0, 0, 0, 0xFF, 0x01, 20, 21}, eEncodeGeneralRLE, 2, 1, 2, 1, 0, 0, true},
        {"general row too short", {4, 0, 0, 0, 0x00, 0x00}, eEncodeGeneralRLE, 2, 1, 2, 1, 0, 0, false},
        {"general row too long", {4, 0, 0, 0, 0x00, 0x02}, eEncodeGeneralRLE, 2, 1, 2, 1, 0, 0, false},
        {"general literal past end", {4, 0, 0, 0, 0xFF, 0x05, 1}, eEncodeGeneralRLE, 6, 1, 6, 1, 0, 0, false},
        {"general offset past end", {99, 0, 0, 0, 0x00, 0x01}, eEncodeGeneralRLE, 2, 1, 2, 1, 0, 0, false},
        {"general table past end", {4, 0}, eEncodeGeneralRLE, 2, 1, 2, 1, 0, 0, false},
        {"tileset ok", {2, 0, 0xE1, 30, 31}, eEncodeTilesetRLE, 2, 1, 2, 1, 0, 0, true},
        {"tileset code 5", {2, 0, 0xA1}, eEncodeTilesetRLE, 2, 1, 2, 1, 0, 0, false},
        {"crop outside frame", {2, 0, 0xE1, 30, 31}, eEncodeTilesetRLE, 2, 1, 2, 1, 1, 0, false},
        {"negative crop", {2, 0, 0xE1, 30, 31}, eEncodeTilesetRLE, 2, 1, 2, 1, -1, 0, false},
        {"raw too small", {1, 2, 3}, eEncodeRaw, 2, 2, 2, 2, 0, 0, false},
        {"advobj width not cells", {2, 0, 0x1F}, eEncodeAdvObjRLE, 20, 1, 20, 1, 0, 0, false},
        {"advobj ok in rounded width", {2, 0, 0x1F}, eEncodeAdvObjRLE, 20, 1, 32, 1, 0, 0, true},
        {"advobj code 6", {2, 0, 0xDF}, eEncodeAdvObjRLE, 32, 1, 32, 1, 0, 0, false},
        {"advobj cells not in order", {4, 0, 4, 0, 0x1F, 0x1F}, eEncodeAdvObjRLE, 64, 1, 64, 1, 0, 0, false},
        {"advobj cells in order", {4, 0, 5, 0, 0x1F, 0x1F}, eEncodeAdvObjRLE, 64, 1, 64, 1, 0, 0, true},
        // Rows that start at one offset are one row; rows that share only
        // part of their runs (one starts inside another's) are damaged.
        {"tileset rows sharing their runs", {6, 0, 6, 0, 6, 0, 0xE1, 30, 31}, eEncodeTilesetRLE, 2, 3, 2, 3, 0, 0,
         true},
        {"tileset rows sharing part of their runs", {4, 0, 5, 0, 0x00, 0x00, 0x00}, eEncodeTilesetRLE, 2, 2, 2, 2,
         0, 0, false},
        {"tileset row reaching into the next row's runs", {4, 0, 6, 0, 0xE2, 1, 2, 0x00}, eEncodeTilesetRLE, 3, 2,
         3, 2, 0, 0, false},
        {"general rows sharing their runs", {8, 0, 0, 0, 8, 0, 0, 0, 0xFF, 0x01, 20, 21}, eEncodeGeneralRLE, 2, 2,
         2, 2, 0, 0, true},
        {"general rows sharing part of their runs", {8, 0, 0, 0, 10, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         eEncodeGeneralRLE, 2, 2, 2, 2, 0, 0, false},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> d = c.data;
        CSpriteFrame f("d", c.w, c.h, d.data(), static_cast<int>(d.size()), c.enc, c.cw, c.ch, c.cx, c.cy);
        EXPECT_EQ(f.IsWellFormed(), c.ok) << c.what;
    }
}

using namespace refdraw;

// Random frames of every encoding, every drawer, random clip rectangles and
// targets with a guard band, against the reference.
void checkEveryDrawerAgainstTheReference()
{
    std::mt19937 rng(20240601);
    TPalette16 pal;
    for (int i = 0; i < 256; ++i)
        pal.m_entries[i] = static_cast<unsigned short>(rng() & 0x7FFF);
    const int G = 8; // guard band around the target
    for (int round = 0; round < 400; ++round) {
        const int W = 1 + rng() % 90, H = 1 + rng() % 40;
        const int cw = 1 + rng() % W, ch = 1 + rng() % H;
        const int cx = rng() % (W - cw + 1), cy = rng() % (H - ch + 1);
        std::vector<unsigned char> px(cw * ch);
        int runValue = 0, runLeft = 0;
        for (auto &p : px) {
            if (runLeft-- <= 0) {
                runValue = (rng() % 2) ? rng() % 10 : 10 + rng() % 246;
                runLeft = rng() % 40;
            }
            p = static_cast<unsigned char>((rng() % 8 == 0) ? 10 + rng() % 246 : runValue);
        }
        const int enc = round % 4;
        CSpriteFrame f("r", W, H, px.data(), cw * ch, eEncodeRaw, cw, ch, cx, cy);
        if (enc)
            f.Encode(static_cast<TEncodingMethod>(enc));
        ASSERT_TRUE(f.IsWellFormed());
        for (int k = 0; k < kNumDrawers; ++k) {
            const Drawer d = static_cast<Drawer>(k);
            Args a;
            a.tw = 1 + rng() % 70;
            a.th = 1 + rng() % 50;
            a.srcX = static_cast<int>(rng() % (W + 20)) - 10;
            a.srcY = static_cast<int>(rng() % (H + 20)) - 10;
            a.w = static_cast<int>(rng() % (W + 20));
            a.h = static_cast<int>(rng() % (H + 20));
            a.dstX = static_cast<int>(rng() % (a.tw + 60)) - 40;
            a.dstY = static_cast<int>(rng() % (a.th + 50)) - 30;
            a.flipH = rng() % 2;
            a.flipV = rng() % 2;
            a.colour = (rng() % 3) ? static_cast<unsigned short>(1 + rng() % 0x7FFF) : 0;
            const int pitchPixels = a.tw + 2 * G + static_cast<int>(rng() % 3);
            const int rows = a.th + 2 * G;
            std::vector<unsigned short> real(pitchPixels * rows);
            for (auto &v : real)
                v = static_cast<unsigned short>(rng());
            std::vector<unsigned short> want = real;
            unsigned short *origin = real.data() + G * pitchPixels + G;
            realDraw(f, d, a, pal, origin, pitchPixels * 2);
            referenceDraw(f, d, a, pal.m_entries, want.data() + G * pitchPixels + G, pitchPixels);
            size_t bad = 0;
            while (bad < real.size() && real[bad] == want[bad])
                ++bad;
            ASSERT_EQ(real, want) << "diff x " << static_cast<int>(bad % pitchPixels) - G << " y " << static_cast<int>(bad / pitchPixels) - G << " round " << round << " drawer " << k << " encoding " << enc << " frame " << W
                                  << "x" << H << " crop " << cx << "," << cy << " " << cw << "x" << ch << " src "
                                  << a.srcX << "," << a.srcY << " " << a.w << "x" << a.h << " dst " << a.dstX << ","
                                  << a.dstY << " target " << a.tw << "x" << a.th << " flips " << a.flipH << a.flipV;
        }
    }
}

// A frame of cw x ch pixels whose rows all take their runs from k distinct
// rows (row r from row (7 r) mod k), in the given run-length encoding: the
// stored bytes are the k rows' runs and a table of ch entries.
CSpriteFrame *framePointingRowsAtFewRuns(TEncodingMethod enc, int cw, int ch, int k, int cx, int cy, std::mt19937 &rng)
{
    std::vector<unsigned char> px(static_cast<size_t>(cw) * k);
    for (auto &p : px)
        p = static_cast<unsigned char>(rng() % 3 ? 10 + rng() % 246 : rng() % 5);
    CSpriteFrame few("few", cw, k, px.data(), static_cast<int>(px.size()));
    few.Encode(enc);
    EXPECT_EQ(few.GetEncodingMethod(), enc);
    const size_t entry = enc == eEncodeGeneralRLE ? 4 : 2;
    const std::vector<unsigned char> old = dataOf(few);
    const size_t shift = (static_cast<size_t>(ch) - k) * entry;
    std::vector<unsigned char> d(static_cast<size_t>(ch) * entry);
    for (int r = 0; r < ch; ++r) {
        const size_t from = static_cast<size_t>(7 * r % k) * entry;
        uint32_t off = 0;
        for (size_t b = 0; b < entry; ++b)
            off |= static_cast<uint32_t>(old[from + b]) << (8 * b);
        off += static_cast<uint32_t>(shift);
        for (size_t b = 0; b < entry; ++b)
            d[static_cast<size_t>(r) * entry + b] = static_cast<unsigned char>(off >> (8 * b));
    }
    d.insert(d.end(), old.begin() + static_cast<std::ptrdiff_t>(k * entry), old.end());
    return new CSpriteFrame("shared", cx + cw, cy + ch, d.data(), static_cast<int>(d.size()), enc, cw, ch, cx, cy);
}

// Frames whose rows share their runs, wider than a drawing's lookup column:
// every drawer, from any column, mirrored or not (a mirrored one starts at
// the rows' far end), draws what the reference draws.
void checkFramesWhoseRowsShareTheirRuns()
{
    std::mt19937 rng(51);
    TPalette16 pal;
    for (int i = 0; i < 256; ++i)
        pal.m_entries[i] = static_cast<unsigned short>(rng() & 0x7FFF);
    const int G = 8;
    for (TEncodingMethod enc : {eEncodeGeneralRLE, eEncodeTilesetRLE})
        for (int round = 0; round < 4; ++round) {
            const int cw = 70 + static_cast<int>(rng() % 160), ch = 1 + static_cast<int>(rng() % 60);
            const int k = 1 + static_cast<int>(rng() % std::min(ch, 4));
            std::unique_ptr<CSpriteFrame> f(framePointingRowsAtFewRuns(enc, cw, ch, k, round % 3, round % 2, rng));
            ASSERT_TRUE(f->IsWellFormed());
            for (int trial = 0; trial < 8; ++trial)
                for (int dk = 0; dk < kNumDrawers; ++dk) {
                    const Drawer d = static_cast<Drawer>(dk);
                    Args a;
                    a.tw = 32 + static_cast<int>(rng() % 40);
                    a.th = 32 + static_cast<int>(rng() % 20);
                    // a tile's square at the frame's origin (mirrored: its
                    // far end), or a piece from any column
                    const bool tile = trial % 2 == 0;
                    a.srcX = tile ? 0 : static_cast<int>(rng() % static_cast<unsigned>(f->GetWidth()));
                    a.srcY = tile ? 0 : static_cast<int>(rng() % static_cast<unsigned>(f->GetHeight()));
                    a.w = tile ? 32 : 1 + static_cast<int>(rng() % 48);
                    a.h = tile ? 32 : 1 + static_cast<int>(rng() % 40);
                    a.dstX = static_cast<int>(rng() % 20) - 8;
                    a.dstY = static_cast<int>(rng() % 20) - 8;
                    a.flipH = trial % 4 < 2 || rng() % 2;
                    a.flipV = rng() % 2;
                    a.colour = static_cast<unsigned short>(1 + rng() % 0x7FFF);
                    const int pitchPixels = a.tw + 2 * G;
                    std::vector<unsigned short> real(static_cast<size_t>(pitchPixels) * (a.th + 2 * G));
                    for (auto &v : real)
                        v = static_cast<unsigned short>(rng());
                    std::vector<unsigned short> want = real;
                    realDraw(*f, d, a, pal, real.data() + G * pitchPixels + G, pitchPixels * 2);
                    referenceDraw(*f, d, a, pal.m_entries, want.data() + G * pitchPixels + G, pitchPixels);
                    ASSERT_EQ(real, want) << "encoding " << enc << " round " << round << " drawer " << dk << " frame "
                                          << cw << "x" << ch << " over " << k << " rows, src " << a.srcX << ","
                                          << a.srcY << " " << a.w << "x" << a.h << " dst " << a.dstX << ","
                                          << a.dstY << " flips " << a.flipH << a.flipV;
                }
        }
}

TEST_F(FrameTest, FramesWhoseRowsShareTheirRunsDrawAsTheReferenceFromAnyColumn)
{
    const bool wasInUse = CSpriteFrame::VectorDrawingInUse();
    for (bool vector : {true, false}) {
        if (vector && !wasInUse)
            continue; // the portable drawers only, as in the test of every drawer
        SCOPED_TRACE(vector ? "vector drawers" : "portable drawers");
        CSpriteFrame::EnableVectorDrawing(vector);
        checkFramesWhoseRowsShareTheirRuns();
    }
    CSpriteFrame::EnableVectorDrawing(wasInUse);
}

// Which drawers a run tests is part of its result: the vector drawers only
// where the processor has them (a visible skip elsewhere), the portable ones
// always.
TEST_F(FrameTest, EveryVectorDrawerMatchesThePlainReferenceAndStaysInsideItsClip)
{
    if (!CSpriteFrame::VectorDrawingSupported())
        GTEST_SKIP() << "this processor lacks AVX-512: the vector drawers are not tested here";
    if (!CSpriteFrame::VectorDrawingInUse())
        GTEST_SKIP() << "vector drawing is turned off (CV_GFX_NO_VECTOR): the vector drawers are not tested here";
    RecordProperty("drawers", "AVX-512 vector");
    std::printf("drawers under test: AVX-512 vector\n");
    checkEveryDrawerAgainstTheReference();
}

TEST_F(FrameTest, EveryPortableDrawerMatchesThePlainReferenceAndStaysInsideItsClip)
{
    const bool wasInUse = CSpriteFrame::VectorDrawingInUse();
    CSpriteFrame::EnableVectorDrawing(false);
    ASSERT_FALSE(CSpriteFrame::VectorDrawingInUse());
    RecordProperty("drawers", "portable");
    std::printf("drawers under test: portable\n");
    checkEveryDrawerAgainstTheReference();
    CSpriteFrame::EnableVectorDrawing(wasInUse);
}

TEST_F(FrameTest, EnvironmentTurnsVectorDrawingOff)
{
    const char *off = std::getenv("CV_GFX_NO_VECTOR");
    if (off && *off && *off != '0')
        EXPECT_FALSE(CSpriteFrame::VectorDrawingInUse());
    else
        EXPECT_EQ(CSpriteFrame::VectorDrawingInUse(), CSpriteFrame::VectorDrawingSupported());
    // turning it on again uses it only where the processor has it
    CSpriteFrame::EnableVectorDrawing(true);
    EXPECT_EQ(CSpriteFrame::VectorDrawingInUse(), CSpriteFrame::VectorDrawingSupported());
    CSpriteFrame::EnableVectorDrawing(false);
    EXPECT_FALSE(CSpriteFrame::VectorDrawingInUse());
    CSpriteFrame::EnableVectorDrawing(!(off && *off && *off != '0'));
}

TEST_F(FrameTest, DrawerEdgeCases)
{
    TPalette16 pal;
    for (int i = 0; i < 256; ++i)
        pal.m_entries[i] = static_cast<unsigned short>(i * 97 & 0x7FFF);
    // a 10 x 1 raw row 10..19 drawn mirrored at dstX = -5 loses its five
    // rightmost source columns
    std::vector<unsigned char> row = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    CSpriteFrame f("e", 10, 1, row.data(), 10);
    std::vector<unsigned short> t(10, 0);
    f.DrawTile(0, 0, 10, 1, t.data(), -5, 0, 10, 1, 20, pal, true, false);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(t[x], convert555to565(pal.m_entries[14 - x]));
    EXPECT_EQ(t[5], 0);

    // code 5: nothing without a flag colour, the converted colour with one
    std::vector<unsigned char> flag(32, 5);
    CSpriteFrame a("f", 32, 1, flag.data(), 32);
    a.Encode(eEncodeAdvObjRLE);
    std::vector<unsigned short> u(32, 0x1234);
    a.DrawAdvObj(0, 0, 32, 1, u.data(), 0, 0, 32, 1, 64, pal, false);
    EXPECT_EQ(u[3], 0x1234);
    a.DrawAdvObjWithFlag(0, 0, 32, 1, u.data(), 0, 0, 32, 1, 64, pal, 0x7C00, false);
    EXPECT_EQ(u[3], 0xF800);

    // darkening white
    std::vector<unsigned char> sh = {1, 4};
    CSpriteFrame s("s", 2, 1, sh.data(), 2);
    s.Encode(eEncodeAdvObjRLE);
    std::vector<unsigned short> w(2, 0xFFFF);
    s.DrawAdvObjShadow(0, 0, 2, 1, w.data(), 0, 0, 2, 1, 4, pal, false);
    EXPECT_EQ(w[0], 0xB596);
    EXPECT_EQ(w[1], 0x7BCF);

    // a 32 x 32 tile at half size: the even rows and columns
    std::vector<unsigned char> tile(32 * 32);
    for (int i = 0; i < 32 * 32; ++i)
        tile[i] = static_cast<unsigned char>(10 + (i % 200));
    CSpriteFrame tf("t", 32, 32, tile.data(), 32 * 32);
    std::vector<unsigned short> half(16 * 16, 0);
    tf.DrawTileScaled50(0, 0, 16, 16, half.data(), 0, 0, 16, 16, 32, pal);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(half[y * 16 + x], convert555to565(pal.m_entries[tile[(2 * y) * 32 + 2 * x]]));

    // a rectangle entirely left of the crop draws nothing
    std::vector<unsigned char> px(4, 20);
    CSpriteFrame c("c", 10, 1, px.data(), 4, eEncodeRaw, 4, 1, 6, 0);
    std::vector<unsigned short> none(10, 7);
    c.DrawTile(0, 0, 6, 1, none.data(), 0, 0, 10, 1, 20, pal);
    EXPECT_EQ(none, std::vector<unsigned short>(10, 7));
}

} // namespace
