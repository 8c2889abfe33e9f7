// Fonts: measuring with negative advances, the first line's width, the
// vertical offset, bounded strings' alignment flags, the last-line rule and
// the cursor, and the character assertion's text.

#include "Font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kHeight = 6;
const int kEntry = 9; // GetColor(0, false)

// Glyphs: 'a'..'z' solid 4 wide with advance 5; 'n' draws nothing and
// advances -3; 'w' is 8 wide (advance 9); '_' is one solid bottom row 4
// wide; the blank advances 3; 'x' has a left bearing of -2. Bytes of 255 only.
std::unique_ptr<font> makeFont(int verticalOffset = 0)
{
    font::TFontSpec spec;
    std::memset(&spec, 0, sizeof spec);
    spec.bytes[5] = kHeight;
    spec.bytes[6] = static_cast<unsigned char>(static_cast<signed char>(verticalOffset));
    std::vector<unsigned char> glyphs;
    auto put = [&](int at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            spec.bytes[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
    };
    for (int c = 0; c < 256; ++c) {
        int lb = 0, w = 4, rb = 1;
        if (c == 'n') {
            w = 0;
            rb = -3;
        } else if (c == 'w') {
            w = 8;
        } else if (c == ' ') {
            w = 0;
            rb = 3;
        } else if (c == 'x') {
            lb = -2;
            rb = 3;
        }
        put(32 + 12 * c, lb);
        put(36 + 12 * c, w);
        put(40 + 12 * c, rb);
        put(3104 + 4 * c, static_cast<int32_t>(glyphs.size()));
        for (int r = 0; r < kHeight; ++r)
            for (int k = 0; k < w; ++k)
                glyphs.push_back(c == '_' && r != kHeight - 1 ? 0 : 255);
    }
    return std::unique_ptr<font>(new font("t.fnt", spec, static_cast<int>(glyphs.size()), glyphs.data()));
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 256; ++i)
            pal.m_entries[i] = static_cast<unsigned short>(1000 + i);
        f.SetPalette(pal);
    }
    // The painted pixels' bounding box (left, top, right, bottom), or -1s.
    static std::vector<int> box(const Bitmap16Bit &b)
    {
        int l = -1, t = -1, r = -1, bo = -1;
        for (int y = 0; y < b.GetHeight(); ++y)
            for (int x = 0; x < b.GetWidth(); ++x)
                if (*const_cast<Bitmap16Bit &>(b).GetMap(x, y)) {
                    if (l < 0 || x < l)
                        l = x;
                    if (t < 0)
                        t = y;
                    if (x > r)
                        r = x;
                    bo = y;
                }
        return {l, t, r, bo};
    }
    TPalette16 pal;
    std::unique_ptr<font> owned = makeFont();
    font &f = *owned;
};

TEST_F(TextTest, MeasuresTakeWholeLinesAndWords)
{
    ASSERT_TRUE(f.IsWellFormed());
    ASSERT_EQ(f.GetCharacterWidth('n'), -3);
    const struct {
        const char *text;
        int longestLine, longestWord, firstLine;
    } cases[] = {
        {"aan", 7, 7, 7},               // the line's full sum, not its running peak of 10
        {"aan\naa", 10, 10, 7},
        {"aaan\naa", 12, 12, 12},
        {"aan a", 15, 7, 15},           // blank advances 3
        {"a{a}n", 7, 7, 7},             // braces take no room
        {"wn\nnn", 6, 6, 6},            // a line whose sum is below 0 still is a line
        {"", 0, 0, 0},
        {"\n\naa", 10, 10, 0},
        {"  ", 6, 0, 6},                // no words at all
    };
    for (const auto &c : cases) {
        EXPECT_EQ(f.LongestLineWidth(c.text), c.longestLine) << c.text;
        EXPECT_EQ(f.longest_word_length(c.text), c.longestWord) << c.text;
        EXPECT_EQ(f.LineWidth(c.text), c.firstLine) << c.text;
    }
    EXPECT_EQ(f.LongestLineWidth("nn"), -6); // the largest sum, even when negative
}

TEST_F(TextTest, VerticalOffsetMovesEveryString)
{
    for (int offset : {-2, 0, 3}) {
        std::unique_ptr<font> gp = makeFont(offset);
        font &g = *gp;
        g.SetPalette(pal);
        Bitmap16Bit b("b", 30, 20);
        g.DrawString("ab", &b, 1, 5, 0);
        EXPECT_EQ(box(b), (std::vector<int>{1, 5 + offset, 9, 5 + offset + kHeight - 1})) << offset;
    }
    // an offset that pushes the text below the bitmap draws nothing
    std::unique_ptr<font> lowp = makeFont(10);
    font &low = *lowp;
    low.SetPalette(pal);
    Bitmap16Bit b("b", 30, 20);
    low.DrawString("ab", &b, 0, 5, 0);
    EXPECT_EQ(box(b)[0], -1);
}

TEST_F(TextTest, BoundedStringAlignment)
{
    // box at (2, 3), 40 by 30; "aa" is 10 wide (last right bearing positive)
    const struct {
        unsigned flags;
        int left, top;
    } cases[] = {
        {0, 2, 3},
        {1, 2 + 15, 3},           // centred
        {2, 2 + 30, 3},           // right
        {3, 2, 3},                // both bits: left
        {1 | 4, 2 + 15, 3 + 12},  // centred both ways: (30 - 6) / 2
        {4, 2, 3 + 12},
        {8, 2, 3 + 24},           // bottom: 30 - 6
        {2 | 8, 2 + 30, 3 + 24},
    };
    for (const auto &c : cases) {
        Bitmap16Bit b("b", 50, 40);
        f.DrawBoundedString("aa", &b, 2, 3, 40, 30, 0, c.flags, -1);
        const std::vector<int> bb = box(b);
        EXPECT_EQ(bb[0], c.left) << c.flags;
        EXPECT_EQ(bb[1], c.top) << c.flags;
        EXPECT_EQ(bb[3] - bb[1], kHeight - 1) << c.flags;
    }
    // each line is placed on its own: "aaaa" over "a" centred in 40
    Bitmap16Bit two("b", 50, 40);
    f.DrawBoundedString("aaaa\na", &two, 0, 0, 40, 30, 0, 1, -1);
    EXPECT_NE(*two.GetMap(10, 0), 0);     // 20 wide line from 10
    EXPECT_EQ(*two.GetMap(9, 0), 0);
    EXPECT_NE(*two.GetMap(17, kHeight), 0); // 5 wide line from 17
    EXPECT_EQ(*two.GetMap(16, kHeight), 0);
}

TEST_F(TextTest, LastLineKeepsAsMuchAsFits)
{
    // "aaaa aaaa" is 43 wide; the box is 30 wide
    Bitmap16Bit roomy("b", 40, 30);
    f.DrawBoundedString("aaaa aaaa", &roomy, 0, 0, 30, 30, 0, 0, -1);
    EXPECT_EQ(*roomy.GetMap(24, 0), 0);      // cut at the blank
    EXPECT_NE(*roomy.GetMap(0, kHeight), 0); // the rest on the next line
    EXPECT_EQ(box(roomy)[3], 2 * kHeight - 1);

    Bitmap16Bit one("b", 40, 30);
    f.DrawBoundedString("aaaa aaaa", &one, 0, 0, 30, kHeight, 0, 0, -1);
    // only one line fits: it ends before the first character from the right
    // before which the width fits (the sixth character, at 23 to 26, stays)
    EXPECT_NE(*one.GetMap(24, 0), 0);
    EXPECT_EQ(*one.GetMap(29, 0), 0);
    EXPECT_EQ(box(one)[3], kHeight - 1);
}

TEST_F(TextTest, CursorPlacement)
{
    const int bottom = kHeight - 1;
    const struct {
        const char *text;
        int cursor;
        int x;                   // where the cursor's bar starts, -1: none
        unsigned short entry;
    } cases[] = {
        {"ab", 2, 10, kEntry},          // index equal to the length: after the last character
        {"ab", -1, -1, 0},
        {"{ab", 3, 10, kEntry + 1},     // still highlighted at the end
        {"{ab}", 4, 10, kEntry},
        {"", 0, 0, kEntry},             // empty text: the cursor alone at the box's origin
        {"ab", 7, -1, 0},               // beyond the text: none
    };
    for (const auto &c : cases) {
        Bitmap16Bit b("b", 40, 20);
        f.DrawBoundedString(c.text, &b, 0, 0, 40, 20, 0, 0, c.cursor);
        for (int x = 10; x < 14; ++x) {
            const unsigned short want =
                c.x == 10 ? static_cast<unsigned short>(1000 + c.entry) : (c.x == 0 && x < 4 ? 1000 + c.entry : 0);
            if (c.x != 0) {
                EXPECT_EQ(*b.GetMap(x, bottom), want) << c.text << " " << c.cursor << " x " << x;
                EXPECT_EQ(*b.GetMap(x, 0), 0) << c.text; // the bar only, on the bottom row
            }
        }
        if (c.x == 0) {
            EXPECT_EQ(*b.GetMap(0, bottom), 1000 + c.entry);
            EXPECT_EQ(*b.GetMap(0, 0), 0);
        }
    }
}

TEST_F(TextTest, CharacterCodesOutsideTheTableAreProgrammingErrors)
{
    Bitmap16Bit b("b", 10, 10);
    EXPECT_DEATH(f.DrawCharacter(256, &b, 0, 0, 9), "c>=0 && c<256");
    EXPECT_DEATH(f.DrawCharacter(-1, &b, 0, 0, 9), "c>=0 && c<256");
}

} // namespace
