// The town, castle and capitol pictures drawn over every footprint the
// kinds table may give a town (1..8 columns, 1..6 rows), whole boxes and
// boxes whose upper rows narrow as the towns' do: each picture is as large
// as its footprint, its body stands on the image cells only, and it shows
// more than its door and its flag. (Run under the address sanitizer, a
// picture drawn outside its pixels fails here.)

#include "GenArt.h"
#include "GenArtPalette.h"
#include "GenObjectArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A footprint of w columns and h rows, the door in the middle of the bottom
// row; narrowed, each row above the last two loses a cell at each side
// for every row it stands above them, as long as one cell is left.
std::vector<std::string> footprint(int w, int h, bool narrowed)
{
    std::vector<std::string> rows;
    for (int r = 0; r < h; ++r) {
        const int margin = narrowed ? std::min(std::max(0, h - 2 - r), (w - 1) / 2) : 0;
        std::string row(static_cast<size_t>(w), '.');
        for (int q = margin; q < w - margin; ++q)
            row[static_cast<size_t>(q)] = '#';
        rows.push_back(row);
    }
    rows.back()[static_cast<size_t>(w / 2)] = '@';
    return rows;
}

bool isImage(char code)
{
    return code == '#' || code == '@' || code == '+';
}

} // namespace

TEST(TownArt, EveryFootprintGivesATownOnItsImageCells)
{
    const char *const kLevels[] = {"town", "castle", "capitol"};
    for (int w = 1; w <= 8; ++w)
        for (int h = 1; h <= 6; ++h)
            for (bool narrowed : {false, true}) {
                const std::vector<std::string> rows = footprint(w, h, narrowed);
                const int type = (w + h) % 9;
                for (int level = 0; level < 3; ++level) {
                    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + (narrowed ? " narrowed" : "") +
                                 ", " + kLevels[level] + " of type " + std::to_string(type));
                    const gamegen::Canvas c = gamegen::townPicture(rows, type, level);
                    ASSERT_EQ(w * 32, c.w);
                    ASSERT_EQ(h * 32, c.h);
                    ASSERT_EQ(static_cast<size_t>(c.w) * c.h, c.px.size());
                    unsigned body = 0, offTheImage = 0;
                    for (int y = 0; y < c.h; ++y)
                        for (int x = 0; x < c.w; ++x) {
                            const unsigned char v = c.get(x, y);
                            if (v == gamegen::kTransparent || v == gamegen::kShadow || v == gamegen::kShadowEdge ||
                                v == gamegen::kFlagCode)
                                continue;
                            ++body;
                            if (!isImage(rows[static_cast<size_t>(y / 32)][static_cast<size_t>(x / 32)]))
                                ++offTheImage;
                        }
                    EXPECT_EQ(0u, offTheImage) << "body pixels off the image cells";
                    // More than the door (8 x 14) and the flag's pole (2 x 14).
                    EXPECT_GT(body, 8u * 14 + 2 * 14) << "no town drawn";
                }
            }
}
