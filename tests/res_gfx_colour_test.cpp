// Palette colour operations beyond the basics: the single HSV adjustments
// with any argument, the 24-bit palette's operations and cycling, and the
// palette constructors from the other colour records.

#include "Palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ColourTest : public ::testing::Test {
protected:
    void SetUp() override { TPalette16::SetPixelFormat(0x7C00, 0x03E0, 0x001F); }
};

TEST_F(ColourTest, SingleAdjustmentsApplyWhateverTheSignOfTheirArgument)
{
    const struct {
        const char *what;
        unsigned short in;
        void (*run)(TPalette16 &);
        unsigned short out;
    } spots[] = {
        // moving away from hue 0.5 by the negative amount: green (1/3) to yellow (1/6)
        {"hue, negative amount", 0x03E0, [](TPalette16 &p) { p.AdjustHue(0.5f, -1.0f); }, 0x7FE0},
        {"hue, positive amount", 0x03E0, [](TPalette16 &p) { p.AdjustHue(2.0f / 3.0f, 1.0f); }, 0x001F},
        // a negative value factor makes V negative: a gray goes to black
        {"value, negative factor", 0x4210, [](TPalette16 &p) { p.AdjustValue(-1.0f); }, 0x0000},
        {"value, factor 0.5", 0x7FFF, [](TPalette16 &p) { p.AdjustValue(0.5f); }, 0x3DEF},
        {"saturation, factor 1", 0x7C00, [](TPalette16 &p) { p.AdjustSaturation(1.0f); }, 0x7C00},
    };
    for (const auto &c : spots) {
        TPalette16 p;
        for (int i = 0; i < 256; ++i)
            p.m_entries[i] = c.in;
        c.run(p);
        EXPECT_EQ(p.m_entries[10], c.out) << c.what;
        EXPECT_EQ(p.m_entries[255], c.out) << c.what;
        EXPECT_EQ(p.m_entries[9], c.in) << c.what; // special entries stay
    }

    // Spot values worked out by hand from the HSV rules (single-precision
    // steps, rounding halves to even), for entries of a spread-out palette:
    // the single adjustment applies its step for any sign of its argument;
    // AdjustHSV with that argument negative leaves the component alone, so
    // only the round trip through HSV remains.
    TPalette16 base;
    for (int i = 0; i < 256; ++i)
        base.m_entries[i] = static_cast<unsigned short>((i * 2654435761u >> 7) & 0x7FFF);
    const int entries[5] = {10, 77, 141, 200, 255};
    const unsigned short inputs[5] = {0x5581, 0x5F34, 0x1C0C, 0x2E24, 0x046E};
    const struct {
        int which;
        float a, b;
        unsigned short single[5]; // AdjustHue, AdjustSaturation or AdjustValue
        unsigned short hsv[5];    // AdjustHSV with the same arguments
    } steps[] = {
        {0, 0.25f, -0.5f, {0x5441, 0x5F13, 0x014B, 0x2E03, 0x380D}, {0x5581, 0x5B13, 0x1C0B, 0x2A03, 0x004D}},
        {0, 0.9f, -2.0f, {0x0692, 0x6696, 0x018B, 0x4469, 0x3940}, {0x5581, 0x5B13, 0x1C0B, 0x2A03, 0x004D}},
        {1, -0.5f, 0, {0x573E, 0x6B1B, 0x3A4B, 0x5217, 0x526D}, {0x5581, 0x5B13, 0x1C0B, 0x2A03, 0x004D}},
        {1, 1.5f, 0, {0x5560, 0x530D, 0x1C0B, 0x2A02, 0x004D}, {0x5560, 0x530D, 0x1C0B, 0x2A02, 0x004D}},
        {2, -0.25f, 0, {0x0000, 0x0000, 0x0000, 0x0000, 0x0000}, {0x5581, 0x5B13, 0x1C0B, 0x2A03, 0x004D}},
        {2, 3.0f, 0, {0x6DE1, 0x6BB7, 0x3818, 0x4746, 0x04B9}, {0x6DE1, 0x6BB7, 0x3818, 0x4746, 0x04B9}},
    };
    for (int k = 0; k < 5; ++k)
        ASSERT_EQ(base.m_entries[entries[k]], inputs[k]) << k;
    for (const auto &st : steps) {
        TPalette16 p = base, q = base;
        if (st.which == 0) {
            p.AdjustHue(st.a, st.b);
            q.AdjustHSV(st.a, st.b, -1.0f, -1.0f);
        } else if (st.which == 1) {
            p.AdjustSaturation(st.a);
            q.AdjustHSV(0.0f, -1.0f, st.a, -1.0f);
        } else {
            p.AdjustValue(st.a);
            q.AdjustHSV(0.0f, -1.0f, -1.0f, st.a);
        }
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(p.m_entries[entries[k]], st.single[k]) << "step " << st.which << " arg " << st.a << " entry "
                                                              << entries[k];
            EXPECT_EQ(q.m_entries[entries[k]], st.hsv[k]) << "step " << st.which << " arg " << st.a << " entry "
                                                          << entries[k];
        }
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(p.m_entries[i], base.m_entries[i]); // the special entries stay
    }
}

TEST_F(ColourTest, TwentyFourBitPaletteOperations)
{
    TPalette24 base;
    for (int i = 0; i < 256; ++i) {
        base.m_entries[i][0] = static_cast<unsigned char>(i);
        base.m_entries[i][1] = static_cast<unsigned char>(i * 7);
        base.m_entries[i][2] = static_cast<unsigned char>(255 - i);
    }
    const struct {
        const char *what;
        void (*run)(TPalette24 &);
    } ops[] = {
        {"colorize", [](TPalette24 &p) { p.Colorize(0.3f, 0.5f); }},
        {"gray", [](TPalette24 &p) { p.Gray(); }},
        {"hsv", [](TPalette24 &p) { p.AdjustHSV(0.6f, 0.5f, 1.5f, 1.2f); }},
    };
    for (const auto &op : ops) {
        TPalette24 p = base;
        op.run(p);
        EXPECT_EQ(0, std::memcmp(p.m_entries, base.m_entries, 10 * 3)) << op.what;
        EXPECT_NE(0, std::memcmp(p.m_entries[10], base.m_entries[10], 246 * 3)) << op.what;
    }
    TPalette24 g = base;
    g.Gray();
    EXPECT_EQ(g.m_entries[100][0], 188); // the largest of 100, 188 and 155
    EXPECT_EQ(g.m_entries[100][0], g.m_entries[100][2]);
    // Colorize on the bytes: value = largest byte, a full-saturation hue 0 gives (V, 0, 0)
    TPalette24 c = base;
    c.Colorize(0.0f, 1.0f);
    EXPECT_EQ(c.m_entries[200][0], 200);
    EXPECT_EQ(c.m_entries[200][1], 0);
    EXPECT_EQ(c.m_entries[200][2], 0);

    // cycling moves whole triples, both ways, and may include entries 0-9
    TPalette24 up = base, down = base;
    up.Cycle(5, 12, 1);
    down.Cycle(5, 12, -1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(up.m_entries[5][k], base.m_entries[6][k]);
        EXPECT_EQ(up.m_entries[12][k], base.m_entries[5][k]);
        EXPECT_EQ(down.m_entries[5][k], base.m_entries[12][k]);
        EXPECT_EQ(down.m_entries[6][k], base.m_entries[5][k]);
        EXPECT_EQ(down.m_entries[13][k], base.m_entries[13][k]);
    }
    TPalette24 round = base;
    round.Cycle(5, 12, 3);
    round.Cycle(5, 12, -3);
    EXPECT_EQ(0, std::memcmp(round.m_entries, base.m_entries, sizeof base.m_entries));
}

TEST_F(ColourTest, PalettesFromColourRecords)
{
    std::vector<TRGBA> rgba(256);
    std::vector<tagRGBQUAD> quad(256);
    std::vector<TRGB> rgb(256);
    for (int i = 0; i < 256; ++i) {
        const unsigned char r = static_cast<unsigned char>(i), g = static_cast<unsigned char>(i * 3),
                            b = static_cast<unsigned char>(255 - i);
        rgba[i] = TRGBA{r, g, b, 0x77};
        quad[i] = tagRGBQUAD{b, g, r, 0x77};
        rgb[i] = TRGB{r, g, b};
    }
    TPalette24 a(rgba.data()), q(quad.data());
    EXPECT_EQ(0, std::memcmp(a.m_entries, q.m_entries, sizeof a.m_entries)); // fourth byte dropped
    EXPECT_EQ(a.m_entries[40][0], 40);
    EXPECT_EQ(a.m_entries[40][1], 120);
    EXPECT_EQ(a.m_entries[40][2], 215);
    const TPalette16 fromMasks24(a), fromRgba(rgba.data()), fromQuad(quad.data());
    const TPalette16 bitsRgba(rgba.data(), 5, 10, 5, 5, 5, 0), bitsQuad(quad.data(), 5, 10, 5, 5, 5, 0);
    const T16bppPalette plain(rgb.data());
    for (int i = 0; i < 256; ++i) {
        const unsigned short want = static_cast<unsigned short>(((i >> 3) << 10) | (((i * 3) & 0xFF) >> 3) << 5 |
                                                                ((255 - i) >> 3));
        ASSERT_EQ(fromMasks24.m_entries[i], want) << i;
        ASSERT_EQ(fromRgba.m_entries[i], want) << i;
        ASSERT_EQ(fromQuad.m_entries[i], want) << i;
        ASSERT_EQ(bitsRgba.m_entries[i], want) << i;
        ASSERT_EQ(bitsQuad.m_entries[i], want) << i;
        ASSERT_EQ(plain.m_entries[i], want) << i;
    }
    EXPECT_EQ(T16bppPalette::rgbToEntry(TRGB{255, 0, 8}), 0x7C01);
    // other masks: the explicit bits and shifts of RGB565
    const TPalette16 wide(rgba.data(), 5, 11, 6, 5, 5, 0);
    EXPECT_EQ(wide.m_entries[255], static_cast<unsigned short>((31 << 11) | ((765 & 0xFF) >> 2) << 5 | 0));
}

} // namespace
