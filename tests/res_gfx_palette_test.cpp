// Palettes and colour operations, bitmaps (clipping, rectangle operations,
// conversions) and fonts (colours, drawing, wrapping).

#include "Bitmap.h"
#include "Font.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TPalette16::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        Bitmap16Bit::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    }
};

TEST_F(GfxTest, PaletteConversion)
{
    std::vector<unsigned char> white(768, 255);
    TPalette24 w(white.data());
    TPalette16 a(w), b(w, 5, 10, 5, 5, 5, 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(a.m_entries[i], 0x7FFF);
        EXPECT_EQ(b.m_entries[i], 0x7FFF);
    }
    EXPECT_EQ(convert555to565(0x7FFF), 0xFFDF);
    // both conversions keep the top five bits of each channel
    std::vector<unsigned char> rgb(768);
    for (int i = 0; i < 768; ++i)
        rgb[i] = static_cast<unsigned char>(i * 37);
    TPalette24 p(rgb.data());
    TPalette16 m(p), e(p, 5, 10, 5, 5, 5, 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(m.m_entries[i], e.m_entries[i]) << i;
    TPalette16 named("game.pal", p);
    EXPECT_EQ(named.get_resType(), 96);
    EXPECT_EQ(m.GetReferenceCount(), -1);
}

TEST_F(GfxTest, CyclingBothWays)
{
    TPalette16 p;
    for (int i = 0; i < 256; ++i)
        p.m_entries[i] = static_cast<unsigned short>(i);
    TPalette16 q = p;
    q.Cycle(229, 240, 1);
    EXPECT_EQ(q.m_entries[229], 230);
    EXPECT_EQ(q.m_entries[240], 229);
    q = p;
    q.Cycle(229, 240, -1);
    EXPECT_EQ(q.m_entries[229], 240);
    EXPECT_EQ(q.m_entries[230], 229);
    EXPECT_EQ(q.m_entries[241], 241);
    q = p;
    q.Cycle(229, 240, 0);
    EXPECT_EQ(0, std::memcmp(q.m_entries, p.m_entries, sizeof p.m_entries));
    q.Cycle(229, 240, 12);
    EXPECT_EQ(0, std::memcmp(q.m_entries, p.m_entries, sizeof p.m_entries));
}

TEST_F(GfxTest, ColourOperationsLeaveTheSpecialEntriesAlone)
{
    TPalette16 p;
    for (int i = 0; i < 256; ++i)
        p.m_entries[i] = static_cast<unsigned short>((i * 131) & 0x7FFF);
    struct Op {
        const char *name;
        void (*run)(TPalette16 &);
    };
    const Op ops[] = {
        {"colorize", [](TPalette16 &x) { x.Colorize(0.3f, 0.5f); }},
        {"hue", [](TPalette16 &x) { x.AdjustHue(0.6f, 0.5f); }},
        {"saturation", [](TPalette16 &x) { x.AdjustSaturation(1.5f); }},
        {"value", [](TPalette16 &x) { x.AdjustValue(0.5f); }},
        {"hsv", [](TPalette16 &x) { x.AdjustHSV(0.2f, 1.0f, 0.5f, 2.0f); }},
        {"gray", [](TPalette16 &x) { x.Gray(); }},
    };
    for (const Op &op : ops) {
        TPalette16 q = p;
        op.run(q);
        EXPECT_EQ(0, std::memcmp(q.m_entries, p.m_entries, 10 * sizeof(unsigned short))) << op.name;
        EXPECT_NE(0, std::memcmp(q.m_entries + 10, p.m_entries + 10, 246 * sizeof(unsigned short))) << op.name;
    }
    TPalette16 q = p;
    q.Colorize(1.0f, 0.5f);
    EXPECT_EQ(0, std::memcmp(q.m_entries, p.m_entries, sizeof p.m_entries));
    q.Colorize(-0.25f, 0.5f);
    EXPECT_EQ(0, std::memcmp(q.m_entries, p.m_entries, sizeof p.m_entries));
}

TEST_F(GfxTest, HsvSpotChecks)
{
    TPalette16 p;
    std::memset(p.m_entries, 0, sizeof p.m_entries);
    p.m_entries[10] = 0x7C00;         // pure red, hue 0
    p.AdjustHue(0.9f, 1.0f);          // the short way round the circle
    uint32_t r, g, b;
    TPalette16::ToScaled(p.m_entries[10], r, g, b);
    float h, s, v;
    ColorHSV::rgbToHSV(r, g, b, h, s, v);
    EXPECT_NEAR(h, 0.9f, 0.02f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    // a gray goes back as round(M x V) in every channel
    uint32_t cr = 1, cg = 2, cb = 3;
    ASSERT_TRUE(ColorHSV::hsvToRGB(0.5f, 0.0f, 0.5f, cr, cg, cb));
    EXPECT_EQ(cr, 1073741824u);
    EXPECT_EQ(cg, cr);
    EXPECT_EQ(cb, cr);
    // a near-white 24-bit entry brightens and keeps a little saturation:
    // V 0.941 -> 0.951, S 0.0417 -> (1 - V) x 6 x S = 0.0123, so (242, 239,
    // 239); the general rule would give S = 0.361, (242, 154, 154)
    TPalette24 p24;
    std::memset(p24.m_entries, 0, sizeof p24.m_entries);
    p24.m_entries[10][0] = 240;
    p24.m_entries[10][1] = 230;
    p24.m_entries[10][2] = 230;
    p24.AdjustHSV(-1, -1, 1.5f, 1.2f);
    EXPECT_EQ(p24.m_entries[10][0], 242);
    EXPECT_EQ(p24.m_entries[10][1], 239);
    EXPECT_EQ(p24.m_entries[10][2], 239);
}

TEST_F(GfxTest, ColourConversions)
{
    EXPECT_EQ(color1555to8888(0xFFFF), 0x80F8F8F8u);
    EXPECT_EQ(color0565to8888(0xFFFF), 0x00F8FCF8u);
    EXPECT_EQ(color8888to1555(0x80F8F8F8u), 0xFFFF);
    EXPECT_EQ(color8888to0565(0x00F8FCF8u), 0xFFFF);
}

TEST_F(GfxTest, Bitmap816DrawClipsAndHonoursTransparency)
{
    std::vector<unsigned char> px(10 * 10);
    for (int i = 0; i < 100; ++i)
        px[i] = static_cast<unsigned char>(i % 10);
    TPalette16 pal;
    for (int i = 0; i < 256; ++i)
        pal.m_entries[i] = static_cast<unsigned short>(0x100 + i);
    Bitmap816 b("pic", 10, 10, px.data(), pal, 0);
    std::vector<unsigned short> t(100 * 12, 0xAAAA);
    b.Draw(0, 0, 10, 10, t.data() + 100, -3, 0, 100, 10, 200, false);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(t[100 + x], convert555to565(pal.m_entries[x + 3]));
    EXPECT_EQ(t[100 + 7], 0xAAAA);
    std::vector<unsigned short> u(100, 0x5555);
    b.Draw(0, 0, 10, 10, u.data(), 0, 0, 10, 10, 20, true);
    EXPECT_EQ(u[0], 0x5555); // index 0 left out
    EXPECT_EQ(u[1], convert555to565(pal.m_entries[1]));
    // the 800 x 600 form writes nothing outside a target of that size
    std::vector<unsigned short> z(800 * 600 + 16, 0);
    b.zBufferDraw(0, 0, 10, 10, z.data(), 795, 595, 9);
    EXPECT_EQ(z[800 * 600], 0);
    EXPECT_EQ(z[599 * 800 + 799], 9);
}

TEST_F(GfxTest, Bitmap16RectangleOperations)
{
    Bitmap16Bit b("s", 6, 5);
    b.FillRect(0, 0, 6, 5, 0x7FFF);
    b.Darken(0, 0, 1, 1);
    EXPECT_EQ(*b.GetMap(0, 0), 0x3DEF);
    b.FillRect(0, 0, 6, 5, 0);
    b.FrameRect(0, 0, 3, 3, 1);
    int set = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            set += *b.GetMap(x, y) == 1;
    EXPECT_EQ(set, 8);
    EXPECT_EQ(*b.GetMap(1, 1), 0);
    // negative and oversize rectangles stay inside the surface
    std::vector<unsigned short> guard(64, 0);
    Bitmap16Bit r("r", 0, 0);
    r.reference(4, 4, 16, guard.data() + 20);
    r.FillRect(-5, -5, 100, 100, 3);
    r.Darken(-2, -2, 50, 50);
    r.FrameRect(-1, -1, 10, 10, 4);
    r.Colorize(-3, -3, 9, 9, 0.5f, 0.5f);
    r.Gray(-3, -3, 9, 9);
    for (int i = 0; i < 64; ++i) {
        const bool inside = i >= 20 && (i - 20) % 8 < 4 && (i - 20) / 8 < 4;
        if (!inside) {
            EXPECT_EQ(guard[i], 0) << i;
        }
    }
    // transparent drawing leaves out pixels of value 0
    Bitmap16Bit src("t", 2, 1);
    *src.GetMap(0, 0) = 0;
    *src.GetMap(1, 0) = 9;
    std::vector<unsigned short> dst(2, 5);
    src.Draw(0, 0, 2, 1, dst.data(), 0, 0, 2, 1, 4, true);
    EXPECT_EQ(dst, (std::vector<unsigned short>{5, 9}));
}

TEST_F(GfxTest, GrabAndBlur)
{
    Bitmap16Bit src("u", 12, 9);
    src.FillRect(0, 0, 12, 9, 0x4A52);
    Bitmap16Bit dst("d", 12, 9);
    dst.GrabAndBlur(&src, 0, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(*dst.GetMap(x, y), 0x4A52);
    Bitmap16Bit one("o", 1, 1);
    *one.GetMap(0, 0) = 0x1234;
    Bitmap16Bit d1("e", 1, 1);
    d1.GrabAndBlur(&one, 0, 0);
    EXPECT_EQ(*d1.GetMap(0, 0), 0x1234);
}

// A font whose glyphs are solid boxes: 'a'..'z' 4 wide, others as set.
font::TFontSpec boxSpec(int height, std::vector<unsigned char> &glyphs)
{
    font::TFontSpec spec;
    std::memset(&spec, 0, sizeof spec);
    spec.bytes[5] = static_cast<unsigned char>(height);
    auto put = [&](int at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            spec.bytes[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
    };
    for (int c = 0; c < 256; ++c) {
        int w = (c == ' ') ? 0 : 4;
        put(32 + 12 * c, c == 'x' ? -2 : 0);
        put(36 + 12 * c, w);
        put(40 + 12 * c, c == ' ' ? 3 : 1);
        put(3104 + 4 * c, static_cast<int32_t>(glyphs.size()));
        for (int i = 0; i < w * height; ++i)
            glyphs.push_back(255);
    }
    return spec;
}

TEST_F(GfxTest, FontColoursDrawingAndWrapping)
{
    EXPECT_EQ(font::GetColor(0x105, false), 5);
    EXPECT_EQ(font::GetColor(4, false), 13);
    EXPECT_EQ(font::GetColor(4, true), 14);
    EXPECT_EQ(font::GetColor(2, true), 11);

    std::vector<unsigned char> glyphs;
    font::TFontSpec spec = boxSpec(6, glyphs);
    font f("test.fnt", spec, static_cast<int>(glyphs.size()), glyphs.data());
    ASSERT_TRUE(f.IsWellFormed());
    TPalette16 pal;
    for (int i = 0; i < 256; ++i)
        pal.m_entries[i] = static_cast<unsigned short>(1000 + i);
    f.SetPalette(pal);

    Bitmap16Bit b("b", 40, 10);
    f.DrawString("ab{cd}ef", &b, 0, 0, 0);
    EXPECT_EQ(*b.GetMap(0, 0), 1009);      // a in entry 9
    EXPECT_EQ(*b.GetMap(10, 0), 1010);     // c highlighted: entry 10
    EXPECT_EQ(*b.GetMap(20, 0), 1009);     // e back to normal, braces take no room
    Bitmap16Bit c("c", 40, 10);
    f.DrawString("ab", &c, 0, 5, 0);       // would reach below the bitmap
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(*c.GetMap(x, y), 0);
    Bitmap16Bit d("d", 40, 10);
    f.DrawString("xa", &d, 0, 0, 0);        // negative left bearing moves the text right
    EXPECT_EQ(*d.GetMap(0, 0), 1009);
    EXPECT_EQ(*d.GetMap(2, 0), 1009);

    // glyphs near the edges are clipped to the bitmap
    std::vector<unsigned short> guard(200, 0);
    Bitmap16Bit g("g", 0, 0);
    g.reference(5, 5, 10, guard.data() + 50);
    f.DrawCharacter('a', &g, -2, -2, 9);
    f.DrawCharacter('a', &g, 3, 3, 9);
    f.DrawCursor(&g, 4, 4, 9, 0, 0, 0, 0, false);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(guard[i], 0);
    for (int i = 75; i < 200; ++i)
        EXPECT_EQ(guard[i], 0);

    // wrapping: advances are 5 (blank 3)
    EXPECT_EQ(f.LineLength("aaa aaa", 20), 2);
    EXPECT_EQ(f.LongestWrappedLineWidth("aaa aaa", 20), 15);
    EXPECT_EQ(f.LineLength("aaaaaaaa", 1), 8); // a character wider than the box still advances
    EXPECT_EQ(f.LongestLineWidth("aa\naaa"), 15);
    EXPECT_EQ(f.longest_word_length("a aaaa a"), 20);
    EXPECT_EQ(f.get_string_width("a{a}"), 20);
    Bitmap16Bit e("e", 40, 40);
    // a box narrower than a glyph: nothing outside the box is touched
    f.DrawBoundedString("aaaaaaaaaaaa", &e, 0, 0, 3, 40, 0, 0, -1);
    for (int y = 0; y < 40; ++y)
        for (int x = 3; x < 40; ++x)
            ASSERT_EQ(*e.GetMap(x, y), 0) << x << "," << y;
    // centred both ways: "aa aa" is 23 wide and one line of 6, so it starts
    // at ((40 - 23) / 2, (40 - 6) / 2) = (8, 17); the cursor after the text
    Bitmap16Bit centred("c2", 40, 40);
    f.DrawBoundedString("aa aa", &centred, 0, 0, 40, 40, 0, 1 | 4, 5);
    auto ink = [&](int x, int y) { return *centred.GetMap(x, y) == 1009; };
    EXPECT_TRUE(ink(8, 17) && ink(11, 22) && ink(13, 17) && ink(21, 17) && ink(29, 22));
    EXPECT_FALSE(ink(7, 17) || ink(8, 16) || ink(8, 23) || ink(12, 17) || ink(17, 17) || ink(20, 17) || ink(30, 17));
    EXPECT_TRUE(ink(31, 17) && ink(34, 22)); // the cursor
    EXPECT_EQ(*centred.GetMap(0, 0), 0);

    // a font whose glyph lies outside its bytes is refused
    std::vector<unsigned char> few(glyphs.begin(), glyphs.begin() + 10);
    font bad("bad.fnt", spec, static_cast<int>(few.size()), few.data());
    EXPECT_FALSE(bad.IsWellFormed());
}

} // namespace
