// The pictures of the generated towns: the palette draws a town template's
// picture and the map the town, castle or capitol picture of its type, so
// for each type the four are drawn in the same colours, and no two types
// share their colours; each casts its shadow from its foot.

#include "CSprite.h"
#include "CSpriteFrame.h"
#include "GenArtPalette.h"
#include "GenObjectKinds.h"
#include "ResourceManager.h"
#include "support/GfxGameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace {

const char *const kLevel[4] = {"palette", "town", "castle", "capitol"};

// The four pictures of a town type, in the order of kLevel: its template's
// (the palette's), then the map's town, castle and capitol pictures.
std::array<std::string, 4> picturesOfType(int type)
{
    std::string templatePicture;
    for (const gamegen::GenObjectKind &k : gamegen::objectKinds())
        if (templatePicture.empty() && gamegen::townTypeOf(k) == type)
            templatePicture = k.image;
    EXPECT_FALSE(templatePicture.empty()) << type;
    const gamegen::GenTownPictures &names = gamegen::townPictures(type);
    return {templatePicture, names.town, names.castle, names.capitol};
}

// The colours of a picture's body (neither transparent, shadow nor flag
// pixels), with how often each is drawn.
struct TColours {
    std::map<unsigned short, unsigned> counts;
    unsigned total = 0;
    unsigned flagPixels = 0;
};

TColours coloursOf(const std::string &name)
{
    TColours c;
    CSprite *pSprite = ResourceManager::GetSprite(name.c_str());
    EXPECT_NE(nullptr, pSprite) << name;
    if (pSprite == nullptr)
        return c;
    const CSpriteFrame *pFrame = pSprite->GetFrame(0, 0);
    for (int y = 0; y < pSprite->GetHeight(); ++y)
        for (int x = 0; x < pSprite->GetWidth(); ++x) {
            const int index = pFrame->GetPixel(x, y);
            if (index == 5)
                ++c.flagPixels;
            if (index <= 5)
                continue;
            ++c.counts[pSprite->GetPaletteColor(static_cast<unsigned char>(index))];
            ++c.total;
        }
    ResourceManager::Dispose(pSprite);
    return c;
}

// The share of a's body pixels drawn in a colour that b draws too.
double shareOf(const TColours &a, const TColours &b)
{
    unsigned shared = 0;
    for (const auto &e : a.counts)
        if (b.counts.count(e.first))
            shared += e.second;
    return a.total ? static_cast<double>(shared) / a.total : 0.0;
}

TEST(TownArt, EachTypeLooksTheSameInThePaletteAndOnTheMapAndNoTwoTypesAlike)
{
    openFolder(gameDir());
    TColours looks[9][4];
    for (int t = 0; t < 9; ++t) {
        const std::array<std::string, 4> pictures = picturesOfType(t);
        for (int k = 0; k < 4; ++k) {
            looks[t][k] = coloursOf(pictures[k]);
            ASSERT_GT(looks[t][k].total, 1000u) << pictures[k];
            EXPECT_GT(looks[t][k].flagPixels, 0u) << pictures[k];
        }
        // The map's pictures and the palette's are drawn in the same
        // colours (a castle and a capitol add to the town, in its colours).
        for (int k = 1; k < 4; ++k) {
            SCOPED_TRACE("town type " + std::to_string(t) + ", " + kLevel[k] + " picture " + pictures[k]);
            EXPECT_GE(shareOf(looks[t][k], looks[t][0]), 0.9);
            EXPECT_GE(shareOf(looks[t][0], looks[t][k]), 0.9);
        }
    }
    // Two types have at most half their colours in common, in the palette
    // and in each of the map's pictures.
    for (int t = 0; t < 9; ++t)
        for (int u = 0; u < 9; ++u)
            for (int k = 0; k < 4; ++k)
                if (t != u) {
                    EXPECT_LT(shareOf(looks[t][k], looks[u][k]), 0.5)
                        << "town types " << t << " and " << u << ", " << kLevel[k] << " pictures";
                }
    ResourceManager::Close();
}

// A town stands on the ground and casts its shadow from its foot: the dark
// shadow lies right beside the lowest rows of its body, to the left of its
// front wall, in every picture of every type.
TEST(TownArt, EveryTownCastsItsDarkShadowBesideItsFoot)
{
    openFolder(gameDir());
    const int kNear = 8; // how near the foot, in pixels up and to the left
    for (int t = 0; t < 9; ++t) {
        const std::array<std::string, 4> pictures = picturesOfType(t);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("town type " + std::to_string(t) + ", " + kLevel[k] + " picture " + pictures[k]);
            CSprite *pSprite = ResourceManager::GetSprite(pictures[k].c_str());
            ASSERT_NE(nullptr, pSprite);
            const CSpriteFrame *pFrame = pSprite->GetFrame(0, 0);
            const int w = pSprite->GetWidth(), h = pSprite->GetHeight();
            int foot = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (pFrame->GetPixel(x, y) > gamegen::kFlagCode)
                        foot = y;
            ASSERT_GE(foot, 0);
            // The dark shadow pixels within kNear pixels to the left of the
            // body's front wall, on its lowest kNear rows.
            int dark = 0;
            for (int y = std::max(0, foot - kNear + 1); y <= foot; ++y) {
                int wall = 0;
                while (wall < w && pFrame->GetPixel(wall, y) <= gamegen::kFlagCode)
                    ++wall;
                for (int x = std::max(0, wall - kNear); x < wall; ++x)
                    dark += pFrame->GetPixel(x, y) == gamegen::kShadow ? 1 : 0;
            }
            EXPECT_GT(dark, 0) << "no dark shadow beside the foot (row " << foot << ")";
            ResourceManager::Dispose(pSprite);
        }
    }
    ResourceManager::Close();
}

} // namespace
