// Bitmaps beyond the basics: the 24-bit picture's drawing and HSV step, the
// 16-bit surface's grab, blur at any offset, colorize by a colour, darken
// through a mask, remapping between 555 and 565, the 8-bit picture, and
// the assertions with their reported texts.

#include "Bitmap.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TPalette16::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        Bitmap16Bit::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    }
};

// A surface whose pixel (x, y) holds a value unique to it.
void pattern(Bitmap16Bit &b, unsigned salt)
{
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            *b.GetMap(x, y) = static_cast<unsigned short>(((x * 7 + y * 131 + salt) * 2654435761u >> 9) & 0x7FFF);
}

TEST_F(BitmapTest, TwentyFourBitPictures)
{
    // blue, green, red bytes per pixel
    const unsigned char px[] = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x08, 0x80, 0xF8};
    Bitmap24Bit b("pic24", 4, 1, px, 0);
    EXPECT_EQ(b.GetDataSize(), 12);
    EXPECT_EQ(b.GetPitch(), 12);
    Bitmap16Bit t("t", 6, 1);
    t.FillRect(0, 0, 6, 1, 0x1234);
    b.Draw(0, 0, 4, 1, &t, 1, 0);
    EXPECT_EQ(*t.GetMap(0, 0), 0x1234);
    EXPECT_EQ(*t.GetMap(1, 0), 0x001F); // blue
    EXPECT_EQ(*t.GetMap(2, 0), 0x03E0); // green
    EXPECT_EQ(*t.GetMap(3, 0), 0x7C00); // red
    EXPECT_EQ(*t.GetMap(4, 0), (0xF8 >> 3) << 10 | (0x80 >> 3) << 5 | (0x08 >> 3));
    EXPECT_EQ(*t.GetMap(5, 0), 0x1234);
    // the surface masks decide the layout: RGB565 puts green's six bits in
    Bitmap16Bit::SetPixelFormat(0xF800, 0x07E0, 0x001F);
    b.Draw(1, 0, 1, 1, &t, 0, 0);
    EXPECT_EQ(*t.GetMap(0, 0), 0x07E0);
    Bitmap16Bit::SetPixelFormat(0x7C00, 0x03E0, 0x001F);

    // the HSV step works on the bytes of each pixel as the 24-bit palette does
    unsigned char grey[3] = {100, 100, 100};
    Bitmap24Bit g("grey24", 1, 1, grey, 0);
    g.AdjustHSV(-1.0f, -1.0f, -1.0f, 2.0f); // V = 1 - (1 - V) / 2
    unsigned char r = 100, gg = 100, bb = 100;
    TPalette24::AdjustHSVTriple(r, gg, bb, -1.0f, -1.0f, -1.0f, 2.0f);
    EXPECT_EQ(g.GetMap()[0], bb);
    EXPECT_EQ(g.GetMap()[2], r);
    EXPECT_GT(r, 170);
    Bitmap24Bit part("part24", 4, 1, px, 0);
    part.AdjustHSV(1, 0, 2, 1, 0.0f, 1.0f, -1.0f, -1.0f); // every hue to red, pixels 1 and 2 only
    EXPECT_EQ(0, std::memcmp(part.GetMap(), px, 3));
    EXPECT_EQ(part.GetMap()[3 + 2], 0xFF); // green became red
    EXPECT_EQ(part.GetMap()[3 + 1], 0x00);
    EXPECT_EQ(0, std::memcmp(part.GetMap() + 9, px + 9, 3));
}

TEST_F(BitmapTest, GrabTakesTheOverlapAtAnyOffset)
{
    Bitmap16Bit src("src", 7, 5);
    pattern(src, 1);
    const struct {
        int x, y;
    } offsets[] = {{0, 0}, {2, 1}, {-3, -2}, {5, 4}, {-6, 3}, {8, 0}};
    for (const auto &o : offsets) {
        Bitmap16Bit d("d", 4, 4);
        d.FillRect(0, 0, 4, 4, 0x5555);
        d.Grab(&src, o.x, o.y);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const int sx = x + o.x, sy = y + o.y;
                const bool inside = sx >= 0 && sx < 7 && sy >= 0 && sy < 5;
                EXPECT_EQ(*d.GetMap(x, y), inside ? *src.GetMap(sx, sy) : 0x5555)
                    << o.x << "," << o.y << " at " << x << "," << y;
            }
    }
}

// The blur written plainly: the neighbours at distances 1 to 4 inside the
// source, summed per channel; 16 of them shift by 4, fewer divide.
unsigned short blurAt(const Bitmap16Bit &s, int cx, int cy, unsigned short keep)
{
    const unsigned masks[3] = {0x7C00, 0x03E0, 0x001F};
    unsigned sum[3] = {0, 0, 0};
    int n = 0;
    for (int k = 1; k <= 4; ++k) {
        const int pts[4][2] = {{cx - k, cy}, {cx + k, cy}, {cx, cy - k}, {cx, cy + k}};
        for (const auto &p : pts) {
            if (p[0] < 0 || p[1] < 0 || p[0] >= s.GetWidth() || p[1] >= s.GetHeight())
                continue;
            for (int c = 0; c < 3; ++c)
                sum[c] += *s.GetMap(p[0], p[1]) & masks[c];
            ++n;
        }
    }
    if (n == 0)
        return keep;
    unsigned out = 0;
    for (int c = 0; c < 3; ++c)
        out |= (n == 16 ? sum[c] >> 4 : sum[c] / n) & masks[c];
    return static_cast<unsigned short>(out);
}

TEST_F(BitmapTest, BlurAveragesEveryPixelFromTheOriginAtAnyOffset)
{
    Bitmap16Bit src("src", 12, 10);
    pattern(src, 3);
    const struct {
        int x, y;
    } offsets[] = {{0, 0}, {3, 2}, {-2, 0}, {0, -3}, {-4, -1}, {-7, -7}, {9, 8}};
    for (const auto &o : offsets) {
        Bitmap16Bit d("d", 8, 8);
        d.FillRect(0, 0, 8, 8, 0x2AAA);
        d.GrabAndBlur(&src, o.x, o.y);
        const int rows = std::min(10 - o.y, 8), cols = std::min(12 - o.x, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const unsigned short want = (y < rows && x < cols) ? blurAt(src, o.x + x, o.y + y, 0x2AAA) : 0x2AAA;
                EXPECT_EQ(*d.GetMap(x, y), want) << o.x << "," << o.y << " at " << x << "," << y;
            }
    }
    // a uniform source blurs to itself, also left of or above it (every
    // pixel there still has neighbours inside the source)
    Bitmap16Bit u("u", 6, 6);
    u.FillRect(0, 0, 6, 6, 0x4A52);
    for (const auto &o : {std::make_pair(-2, 0), std::make_pair(0, -3), std::make_pair(-4, 2)}) {
        Bitmap16Bit d("d", 5, 5);
        d.FillRect(0, 0, 5, 5, 0);
        d.GrabAndBlur(&u, o.first, o.second);
        for (int y = 0; y < 5 && y < 6 - o.second; ++y)
            for (int x = 0; x < 5 && x < 6 - o.first; ++x)
                ASSERT_EQ(*d.GetMap(x, y), 0x4A52) << o.first << "," << o.second << " at " << x << "," << y;
    }
}

TEST_F(BitmapTest, ColorizeByAColourTakesItsHueAndSaturation)
{
    const struct {
        unsigned short colour, pixel;
        float hue, saturation; // worked out by hand from the colour
    } cases[] = {
        {0x03E0, 0x7C00, 1.0f / 3, 1.0f}, // green
        {0x001F, 0x7C00, 2.0f / 3, 1.0f}, // blue
        {0x7C1F, 0x03E0, 5.0f / 6, 1.0f}, // magenta: red and blue tie, red counts: 300 degrees
        {0x7FE0, 0x001F, 1.0f / 6, 1.0f}, // yellow
        {0x4210, 0x7C00, 0.0f, 0.0f},     // grey: no saturation, hue 0
        {0x0000, 0x03E0, 0.0f, 0.0f},     // black: saturation 0 (no division by 0)
        {0x4010, 0x03E0, 5.0f / 6, 1.0f}, // dark magenta, red and blue at half
    };
    for (const auto &c : cases) {
        Bitmap16Bit b("c", 3, 1);
        b.FillRect(0, 0, 3, 1, c.pixel);
        b.Colorize(1, 0, 1, 1, c.colour);
        EXPECT_EQ(*b.GetMap(0, 0), c.pixel);
        EXPECT_EQ(*b.GetMap(2, 0), c.pixel);
        Bitmap16Bit ref("r", 1, 1);
        *ref.GetMap(0, 0) = c.pixel;
        ref.Colorize(0, 0, 1, 1, c.hue, c.saturation);
        EXPECT_EQ(*b.GetMap(1, 0), *ref.GetMap(0, 0)) << std::hex << c.colour;
        uint32_t r, g, bl;
        TPalette16::ToScaled(*b.GetMap(1, 0), r, g, bl);
        float h, s, v;
        ColorHSV::rgbToHSV(r, g, bl, h, s, v);
        if (c.saturation > 0) {
            EXPECT_NEAR(h, c.hue, 0.02f) << std::hex << c.colour; // a grey has no hue to speak of
        }
        EXPECT_NEAR(s, c.saturation, 0.05f) << std::hex << c.colour;
    }
}

TEST_F(BitmapTest, DarkenThroughAMask)
{
    unsigned char m[] = {0, 1, 0, 7, 0, 0, 9, 0, 2};
    TPalette16 pal;
    Bitmap816 mask("mask", 3, 3, m, pal, 0);
    Bitmap16Bit b("b", 4, 2);
    b.FillRect(0, 0, 4, 2, 0x7FFF);
    // the surface's (1, 0) to (3, 1) through the mask's rows 1 and 2: 7 0 0 / 9 0 2
    b.Darken(1, 0, 3, 2, &mask, 0, 1);
    const unsigned short want[2][4] = {{0x7FFF, 0x3DEF, 0x7FFF, 0x7FFF}, {0x7FFF, 0x3DEF, 0x7FFF, 0x3DEF}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(*b.GetMap(x, y), want[y][x]) << x << "," << y;
}

TEST_F(BitmapTest, RemapBetweenTheTwoFormats)
{
    Bitmap16Bit b("b", 3, 1);
    *b.GetMap(0, 0) = 0x7FFF;
    *b.GetMap(1, 0) = 0x7C00;
    *b.GetMap(2, 0) = 0x0021;
    // with RGB565 installed, any mode but 6 turns 555 pixels into 565
    Bitmap16Bit::SetPixelFormat(0xF800, 0x07E0, 0x001F);
    b.Remap(0);
    EXPECT_EQ(*b.GetMap(0, 0), 0xFFDF);
    EXPECT_EQ(*b.GetMap(1, 0), 0xF800);
    EXPECT_EQ(*b.GetMap(2, 0), 0x0041);
    EXPECT_DEATH(b.Remap(6), "green_mask != 0x7e0");
    // with RGB555 installed, mode 6 turns them back
    Bitmap16Bit::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    b.Remap(6);
    EXPECT_EQ(*b.GetMap(0, 0), 0x7FFF);
    EXPECT_EQ(*b.GetMap(1, 0), 0x7C00);
    EXPECT_EQ(*b.GetMap(2, 0), 0x0021);
    EXPECT_DEATH(b.Remap(1), "green_mask == 0x7e0");
}

TEST_F(BitmapTest, EightBitPictures)
{
    unsigned char px[6] = {1, 2, 3, 4, 5, 6};
    std::vector<unsigned char> rgb(768);
    for (int i = 0; i < 768; ++i)
        rgb[i] = static_cast<unsigned char>(i);
    TPalette24 pal(rgb.data());
    Bitmap8Bit b("pic8", 3, 2, px, pal, 0);
    EXPECT_EQ(b.get_resType(), 16);
    EXPECT_EQ(b.GetPitch(), 3);
    EXPECT_EQ(b.GetImageSize(), 6);
    EXPECT_EQ(*b.GetMap(2, 1), 6);
    px[5] = 99; // a copy was taken
    EXPECT_EQ(*b.GetMap(2, 1), 6);
    EXPECT_EQ(b.GetPalette().m_entries[3][1], 10);
    EXPECT_EQ(b.exportPCXFile("out.pcx"), 0);
    EXPECT_EQ(b.importPCXFile("in.pcx"), 2);
    Bitmap8Bit empty("none8", "folder/");
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.exportPCXFile("out.pcx"), 2);
    b.clear();
    EXPECT_EQ(b.GetWidth(), 0);
    EXPECT_EQ(b.exportPCXFile("out.pcx"), 2);
}

TEST_F(BitmapTest, EightBitPictureWithFewerBytesThanPixelsDrawsNothing)
{
    // 4 x 3 pixels, 5 bytes stored: the drawers must not read the other 7
    unsigned char px[5] = {11, 12, 13, 14, 15};
    TPalette16 pal;
    for (int i = 0; i < 256; ++i)
        pal.m_entries[i] = static_cast<unsigned short>(i * 37);
    Bitmap816 b("short8", 4, 3, px, pal, 5);
    ASSERT_EQ(b.GetDataSize(), 5);
    ASSERT_EQ(b.GetImageSize(), 12);
    std::vector<unsigned short> target(4 * 3, 0x1234);
    b.Draw(0, 0, 4, 3, target.data(), 0, 0, 4, 3, 8, false);
    b.Draw(0, 0, 4, 3, target.data(), 0, 0, 4, 3, 8, true);
    b.zBufferDraw(0, 0, 4, 3, target.data(), 0, 0, 4, 3, 8, 77);
    EXPECT_EQ(target, std::vector<unsigned short>(4 * 3, 0x1234));
    // the whole picture stored draws as before
    unsigned char whole[12] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    Bitmap816 full("full8", 4, 3, whole, pal, 12);
    full.Draw(0, 0, 4, 3, target.data(), 0, 0, 4, 3, 8, false);
    EXPECT_EQ(target[11], convert555to565(pal.m_entries[22]));
    full.zBufferDraw(0, 0, 4, 3, target.data(), 0, 0, 4, 3, 8, 77);
    EXPECT_EQ(target[11], 77);
}

TEST_F(BitmapTest, NegativeSizesAreProgrammingErrors)
{
    EXPECT_DEATH(Bitmap16Bit("neg", -1, 4), "w >= 0");
    EXPECT_DEATH(Bitmap16Bit("neg", 4, -1), "h >= 0");
}

} // namespace
