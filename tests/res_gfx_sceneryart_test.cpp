// The pictures of the generated scenery: the kinds no hero ever visits
// (trees, mountains, rocks, dunes, lakes, craters, meadows, paths and the
// other decorations). Each is painted into the ground it stands on: drawn
// on its image cells only, in a natural shape with the ground showing round
// it rather than a filled block, and still a figure of light and dark at a
// quarter of its size, where the editor draws every fourth pixel of every
// fourth row.

#include "CSprite.h"
#include "CSpriteFrame.h"
#include "GenObjectKinds.h"
#include "ResourceManager.h"
#include "support/GfxGameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The first palette entry of a picture's body: below it lie the
// transparent, shadow and flag codes.
const int kFirstBodyEntry = 10;

bool imageCell(const gamegen::GenObjectKind &kind, int x, int y)
{
    const char code = kind.rows[static_cast<size_t>(y / 32)][static_cast<size_t>(x / 32)];
    return code == '#' || code == '@' || code == '+';
}

// The brightness 0..31 of a 555 colour.
int brightness(unsigned short colour)
{
    const int r = (colour >> 10) & 31, g = (colour >> 5) & 31, b = colour & 31;
    return (r * 3 + g * 6 + b) / 10;
}

TEST(SceneryArt, EachDecorationIsANaturalShapeOnItsGroundThatStillReadsAtAQuarterOfItsSize)
{
    openFolder(gameDir());
    int decorations = 0;
    for (const gamegen::GenObjectKind &kind : gamegen::objectKinds()) {
        if (kind.triggerMask() != 0)
            continue;
        ++decorations;
        SCOPED_TRACE(kind.image);
        CSprite *pSprite = ResourceManager::GetSprite(kind.image.c_str());
        ASSERT_NE(nullptr, pSprite);
        const int w = pSprite->GetWidth(), h = pSprite->GetHeight();
        ASSERT_EQ(static_cast<int>(kind.width()) * 32, w);
        ASSERT_EQ(static_cast<int>(kind.height()) * 32, h);
        const CSpriteFrame *pFrame = pSprite->GetFrame(0, 0);
        ASSERT_NE(nullptr, pFrame);

        // The body lies on image cells only; its bounding box.
        int offCells = 0, left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pFrame->GetPixel(x, y) >= kFirstBodyEntry) {
                    if (!imageCell(kind, x, y))
                        ++offCells;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(0, offCells) << "body pixels off the image cells";
        ASSERT_GE(right, left) << "no body drawn";

        // The ground shows through a good share of the image cells in the
        // body's bounding box: a silhouette, not a block.
        int cellPixels = 0, ground = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (imageCell(kind, x, y)) {
                    ++cellPixels;
                    if (pFrame->GetPixel(x, y) == 0)
                        ++ground;
                }
        EXPECT_GE(ground * 100, cellPixels * 15) << ground << " of " << cellPixels << " pixels show the ground";

        // A quarter of the size: body pixels in light and dark.
        int sampled = 0, darkest = 31, lightest = 0;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const int index = pFrame->GetPixel(x, y);
                if (index < kFirstBodyEntry)
                    continue;
                ++sampled;
                const int b = brightness(pSprite->GetPaletteColor(static_cast<unsigned char>(index)));
                darkest = std::min(darkest, b);
                lightest = std::max(lightest, b);
            }
        EXPECT_GE(sampled, 6);
        EXPECT_GE(lightest - darkest, 10) << "brightness " << darkest << " to " << lightest;
        ResourceManager::Dispose(pSprite);
    }
    EXPECT_GE(decorations, 20);
    ResourceManager::Close();
}

} // namespace
