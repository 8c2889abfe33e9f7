// The generated object pictures as the editor reads them from the archives:
// each picture's shadow lies on the shadow cells of its mask and lets the
// ground show through, every standing object casts its shadow from its
// foot to the same side (only what lies flat on the ground casts none), no
// shadow fills a cell or runs into its picture's edge, the
// owner's flag appears only where the editor draws an owner's colour, and
// the subtypes of one kind (hero classes, monsters, artifacts, resources,
// mines) still look different at a quarter of their size, while a greater
// monster looks like its base monster.

#include "CSprite.h"
#include "CSpriteFrame.h"
#include "GenObjectKinds.h"
#include "ResourceManager.h"
#include "support/GfxGameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A ".msk" member as the editor reads it: the footprint's size and its
// placed and shadow cells, (x, y) counted from the anchor cell leftwards
// and upwards.
struct TMask {
    int width = 0, height = 0;
    unsigned char bytes[14] = {};
    bool bit(int first, int x, int y) const
    {
        const int i = 47 - 8 * y - x;
        return x >= 0 && y >= 0 && x < 8 && y < 6 && ((bytes[first + i / 8] >> (i % 8)) & 1u) != 0;
    }
    bool placed(int x, int y) const { return bit(2, x, y); }
    bool shadow(int x, int y) const { return bit(8, x, y); }
};

TMask readMask(const std::string &member)
{
    TMask m;
    EXPECT_TRUE(ResourceManager::PointToSpriteResource(member.c_str())) << member;
    EXPECT_EQ(0, ResourceManager::ReadFromSpriteResource(m.bytes, 14)) << member;
    m.width = static_cast<signed char>(m.bytes[0]);
    m.height = static_cast<signed char>(m.bytes[1]);
    return m;
}

std::string maskOf(const std::string &image)
{
    return image.substr(0, image.rfind('.')) + ".msk";
}

// One object picture with the mask the editor draws it with, whether the
// editor draws an owner's colour into it and whether it lies flat on the
// ground (the kinds table says which kinds do).
struct TPicture {
    std::string image, mask;
    bool ownerFlag;
    bool flat = false;
};

std::vector<TPicture> everyObjectPicture()
{
    std::vector<TPicture> all;
    std::vector<std::string> seen;
    for (const gamegen::GenObjectKind &k : gamegen::objectKinds())
        if (std::find(seen.begin(), seen.end(), k.image) == seen.end()) {
            seen.push_back(k.image);
            all.push_back({k.image, maskOf(k.image), k.ownerFlag(), k.flat});
        }
    // A town of each type is drawn with its type's town, castle or capitol
    // picture over the footprint of the type's template.
    for (int t = 0; t < 9; ++t)
        for (const gamegen::GenObjectKind &k : gamegen::objectKinds())
            if (gamegen::townTypeOf(k) == t) {
                const gamegen::GenTownPictures &p = gamegen::townPictures(t);
                for (const char *name : {p.town, p.castle, p.capitol})
                    all.push_back({name, maskOf(k.image), true});
                break;
            }
    all.push_back({"default.def", "default.msk", false});
    return all;
}

// Calls f(px, py, code, x, y) for every pixel of the sprite's frame, with
// the footprint cell (x, y) it lies in, counted from the anchor cell.
void forEachPixel(const CSprite &s, int frame, const std::function<void(int, int, int, int, int)> &f)
{
    const CSpriteFrame *pFrame = s.GetFrame(0, frame);
    for (int py = 0; py < s.GetHeight(); ++py)
        for (int px = 0; px < s.GetWidth(); ++px)
            f(px, py, pFrame->GetPixel(px, py), (s.GetWidth() - 1 - px) / 32, (s.GetHeight() - 1 - py) / 32);
}

TEST(ObjectArt, ShadowsLieOnTheShadowCellsWithTheGroundShowingAndFlagsOnlyWhereAnOwnersColourIsDrawn)
{
    openFolder(gameDir());
    for (const TPicture &p : everyObjectPicture()) {
        SCOPED_TRACE(p.image);
        const TMask mask = readMask(p.mask);
        CSprite *pSprite = ResourceManager::GetSprite(p.image.c_str());
        ASSERT_NE(nullptr, pSprite);
        ASSERT_EQ(mask.width * 32, pSprite->GetWidth());
        ASSERT_EQ(mask.height * 32, pSprite->GetHeight());
        for (int f = 0; f < pSprite->GetNumFrames(0); ++f) {
            // The ground pixels of the shadow cells beside the body, and the
            // shadow's pixels and their bounding box. A shadow falls on the
            // body's own cells as on the ground beside it, so both are
            // counted over the whole picture.
            int groundBeside = 0, cellsBeside = 0, shadow = 0, left = pSprite->GetWidth(), right = -1,
                top = pSprite->GetHeight(), bottom = -1;
            int misplacedShadow = 0, misplacedFlag = 0, darkAtTheEdge = 0;
            const CSpriteFrame *pFrame = pSprite->GetFrame(0, f);
            forEachPixel(*pSprite, f, [&](int px, int py, int code, int x, int y) {
                if (code == 1 || code == 4) {
                    if (!mask.shadow(x, y)) {
                        ++misplacedShadow;
                        return;
                    }
                    ++shadow;
                    left = std::min(left, px);
                    right = std::max(right, px);
                    top = std::min(top, py);
                    bottom = std::max(bottom, py);
                    // The shadow is lighter at its edge: the dark shadow
                    // never meets the ground.
                    if (code == 4)
                        for (const int d : {-1, 1}) {
                            const bool inX = px + d >= 0 && px + d < pSprite->GetWidth();
                            const bool inY = py + d >= 0 && py + d < pSprite->GetHeight();
                            if ((inX && pFrame->GetPixel(px + d, py) == 0) || (inY && pFrame->GetPixel(px, py + d) == 0))
                                ++darkAtTheEdge;
                        }
                } else if (code == 0 && mask.shadow(x, y) && !mask.placed(x, y)) {
                    ++groundBeside;
                } else if (code == 5 && !(p.ownerFlag && mask.placed(x, y))) {
                    ++misplacedFlag;
                }
            });
            EXPECT_EQ(0, misplacedShadow) << "shadow pixels outside the shadow cells, frame " << f;
            EXPECT_EQ(0, misplacedFlag) << "flag pixels where the editor draws no owner's colour, frame " << f;
            EXPECT_EQ(0, darkAtTheEdge) << "dark shadow pixels next to the ground, frame " << f;
            for (int y = 0; y < mask.height; ++y)
                for (int x = 0; x < mask.width; ++x)
                    cellsBeside += mask.shadow(x, y) && !mask.placed(x, y) ? 1 : 0;
            if (cellsBeside > 0) {
                EXPECT_GT(groundBeside, 0) << "the shadow fills its cells beside the body, frame " << f;
            }
            if (shadow > 1) { // (a lone pixel, what is left of a faded shadow, is no block)
                EXPECT_LT(shadow, (right - left + 1) * (bottom - top + 1)) << "the shadow is a solid block, frame " << f;
            }
        }
        ResourceManager::Dispose(pSprite);
    }
    ResourceManager::Close();
}

// Pixel codes of an object picture: 0 the ground, 1 and 4 the shadow, 5
// the owner's flag, above it the body.
bool isShadow(int code)
{
    return code == 1 || code == 4;
}

bool isBody(int code)
{
    return code > 5;
}

// The outer pixels of a picture where no shadow lies: a shadow there would
// be cut off by the picture's edge in a straight line.
const int kMargin = 2;

TEST(ObjectArt, EveryStandingObjectCastsItsShadowFromItsFootToTheLeftOnItsShadowCells)
{
    openFolder(gameDir());
    // The cells the pictures drawn with each mask cast shadow on.
    std::map<std::string, unsigned long long> shadowed;
    std::map<std::string, TMask> masks;
    int standing = 0, withRoom = 0;
    for (const TPicture &p : everyObjectPicture()) {
        SCOPED_TRACE(p.image);
        if (!masks.count(p.mask))
            masks[p.mask] = readMask(p.mask);
        CSprite *pSprite = ResourceManager::GetSprite(p.image.c_str());
        ASSERT_NE(nullptr, pSprite);
        const CSpriteFrame *pFrame = pSprite->GetFrame(0, 0);
        const int w = pSprite->GetWidth(), h = pSprite->GetHeight();
        auto code = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : pFrame->GetPixel(x, y); };
        int foot = -1, bodyPixels = 0, shadowPixels = 0, bodyLeft = w, bodyRight = -1, shadowLeft = w, shadowRight = -1;
        int darkTop = h, footLeft = w;
        forEachPixel(*pSprite, 0, [&](int px, int py, int c, int x, int y) {
            if (isBody(c)) {
                foot = std::max(foot, py);
                bodyLeft = std::min(bodyLeft, px);
                bodyRight = std::max(bodyRight, px);
                ++bodyPixels;
            } else if (isShadow(c)) {
                shadowed[p.mask] |= gamegen::GenObjectKind::cellBit(x, y);
                shadowLeft = std::min(shadowLeft, px);
                shadowRight = std::max(shadowRight, px);
                ++shadowPixels;
                if (c == 4)
                    darkTop = std::min(darkTop, py);
            }
        });
        ASSERT_GT(bodyPixels, 0);
        if (p.flat) {
            EXPECT_EQ(0, shadowPixels) << "a flat kind casts a shadow";
            ResourceManager::Dispose(pSprite);
            continue;
        }
        ++standing;
        // The shadow meets the body near the body's foot: some shadow pixel
        // lies next to a body pixel of its lowest rows. A body whose foot
        // reaches into the picture's margin has no ground beside its foot
        // for a shadow to lie on (the few that fill their picture's width).
        bool atTheFoot = false;
        for (int y = std::max(0, foot - 3); y <= foot; ++y)
            for (int x = 0; x < w; ++x)
                if (isBody(code(x, y))) {
                    footLeft = std::min(footLeft, x);
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            atTheFoot = atTheFoot || isShadow(code(x + dx, y + dy));
                }
        if (footLeft > kMargin) {
            ++withRoom;
            EXPECT_GT(shadowPixels, 0) << "a standing kind casts no shadow";
            EXPECT_TRUE(atTheFoot) << "the shadow does not start at the foot";
        }
        if (shadowPixels > 0) {
            // One sun for every picture: the shadow reaches out to the left
            // of the body (unless the body reaches into the picture's
            // margin), never to its right.
            EXPECT_TRUE(shadowLeft < bodyLeft || bodyLeft <= kMargin) << "the shadow does not fall to the left";
            EXPECT_LE(shadowRight, bodyRight) << "the shadow falls to the right";
            // Long shadows fade: the dark shadow lies on the ground near
            // the foot, what the upper part of a tall body casts is light,
            // so no dark block fills a picture's corner up to its edge.
            EXPECT_GE(darkTop, foot - 30) << "dark shadow " << foot - darkTop << " pixels above the foot";
        }
        ResourceManager::Dispose(pSprite);
    }
    EXPECT_GT(standing, 0);
    EXPECT_GE(withRoom * 10, standing * 9) << withRoom << " of " << standing
                                           << " standing pictures have ground beside their foot";
    // Each mask's shadow cells are the cells its pictures cast shadow on
    // (every shadow pixel on a shadow cell, and no shadow cell left bare).
    for (const auto &m : masks) {
        unsigned long long cells = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                if (m.second.shadow(x, y))
                    cells |= gamegen::GenObjectKind::cellBit(x, y);
        EXPECT_EQ(shadowed[m.first], cells) << m.first;
    }
    ResourceManager::Close();
}

// A shadow fades out before its picture ends, so the map never shows one
// cut off in a straight line where a picture meets the ground beside it:
// no shadow lies in the picture's outer kMargin pixels, and along the left
// and top edges, where the sun lays the shadows, the two lines inside them
// show at most a thinned-out shadow, no run of kRun pixels. Nor does any
// shadow fill a whole cell of its picture.
TEST(ObjectArt, NoShadowFillsACellOrRunsIntoThePicturesEdge)
{
    openFolder(gameDir());
    const int kRun = 4;
    for (const TPicture &p : everyObjectPicture()) {
        SCOPED_TRACE(p.image);
        CSprite *pSprite = ResourceManager::GetSprite(p.image.c_str());
        ASSERT_NE(nullptr, pSprite);
        const int w = pSprite->GetWidth(), h = pSprite->GetHeight();
        for (int f = 0; f < pSprite->GetNumFrames(0); ++f) {
            const CSpriteFrame *pFrame = pSprite->GetFrame(0, f);
            auto shadow = [&](int x, int y) { return isShadow(pFrame->GetPixel(x, y)); };
            int inMargin = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (std::min({x, y, w - 1 - x, h - 1 - y}) < kMargin && shadow(x, y))
                        ++inMargin;
            EXPECT_EQ(0, inMargin) << "shadow pixels in the outer " << kMargin << " pixels, frame " << f;
            // The longest run of shadow pixels along each of the lines
            // kMargin and kMargin + 1 from the left and from the top edge.
            for (int line = kMargin; line < kMargin + 2; ++line) {
                int column = 0, row = 0, run = 0;
                for (int y = 0; y < h; ++y)
                    column = std::max(column, run = shadow(line, y) ? run + 1 : 0);
                run = 0;
                for (int x = 0; x < w; ++x)
                    row = std::max(row, run = shadow(x, line) ? run + 1 : 0);
                EXPECT_LT(column, kRun) << "a shadow ends in a straight line along column " << line << ", frame "
                                        << f;
                EXPECT_LT(row, kRun) << "a shadow ends in a straight line along row " << line << ", frame " << f;
            }
            int wholeCells = 0;
            for (int cy = 0; cy + 32 <= h; cy += 32)
                for (int cx = 0; cx + 32 <= w; cx += 32) {
                    bool whole = true;
                    for (int y = cy; y < cy + 32 && whole; ++y)
                        for (int x = cx; x < cx + 32 && whole; ++x)
                            whole = shadow(x, y);
                    wholeCells += whole ? 1 : 0;
                }
            EXPECT_EQ(0, wholeCells) << "cells wholly in shadow, frame " << f;
        }
        ResourceManager::Dispose(pSprite);
    }
    ResourceManager::Close();
}

// The picture at a quarter of its size, sampled as the editor draws it
// (every fourth pixel of every fourth row): per sampled pixel of a placed
// cell, its colour, or -1 where the ground shows.
std::vector<int> quarterSize(const CSprite &s, const TMask &mask)
{
    std::vector<int> out;
    const CSpriteFrame *pFrame = s.GetFrame(0, 0);
    for (int py = 0; py < s.GetHeight(); py += 4)
        for (int px = 0; px < s.GetWidth(); px += 4) {
            if (!mask.placed((s.GetWidth() - 1 - px) / 32, (s.GetHeight() - 1 - py) / 32))
                continue;
            const int code = pFrame->GetPixel(px, py);
            out.push_back(code > 5 ? s.GetPaletteColor(static_cast<unsigned char>(code)) : -1);
        }
    return out;
}

// Whether two colours (5 bits a channel, or -1 for the ground) look
// different: ground against a body, or channels apart by a clear step.
bool lookDifferent(int a, int b)
{
    if (a < 0 || b < 0)
        return (a < 0) != (b < 0);
    int distance = 0;
    for (int shift : {0, 5, 10})
        distance += std::abs(((a >> shift) & 31) - ((b >> shift) & 31));
    return distance >= 4;
}

TEST(ObjectArt, TheSubtypesOfAKindAreToldApartAtAQuarterOfTheirSize)
{
    openFolder(gameDir());
    struct TFamily {
        const char *what;
        int type;
        size_t count;
        bool ownOutline; // each a figure of its own outline, not only of its own colours
    };
    const TFamily families[] = {{"hero classes", 34, 16, false}, {"monsters", 54, 7, true}, {"artifacts", 5, 13, false},
                                {"resources", 79, 7, false},     {"mines", 53, 8, false}};
    for (const TFamily &family : families) {
        SCOPED_TRACE(family.what);
        std::vector<std::string> names;
        std::vector<std::vector<int>> full, quarter;
        for (const gamegen::GenObjectKind &k : gamegen::objectKinds()) {
            if (k.type != family.type)
                continue;
            CSprite *pSprite = ResourceManager::GetSprite(k.image.c_str());
            ASSERT_NE(nullptr, pSprite) << k.image;
            const TMask mask = readMask(maskOf(k.image));
            std::vector<int> pixels;
            forEachPixel(*pSprite, 0, [&](int, int, int code, int, int) { pixels.push_back(code); });
            names.push_back(k.image);
            full.push_back(pixels);
            quarter.push_back(quarterSize(*pSprite, mask));
            ResourceManager::Dispose(pSprite);
        }
        ASSERT_EQ(family.count, names.size());
        // Any two differ in at least a tenth of the pixels shown of their
        // cells: a colour or a shape of their own, not a detail.
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j) {
                EXPECT_NE(full[i], full[j]) << names[i] << " and " << names[j] << " are the same picture";
                ASSERT_EQ(quarter[i].size(), quarter[j].size());
                size_t differing = 0;
                for (size_t k = 0; k < quarter[i].size(); ++k)
                    differing += lookDifferent(quarter[i][k], quarter[j][k]) ? 1 : 0;
                EXPECT_GE(differing * 10, quarter[i].size())
                    << names[i] << " and " << names[j] << " differ in " << differing << " of " << quarter[i].size()
                    << " pixels at a quarter of their size";
                // Where the figures differ in outline, the ground shows
                // through one and not the other in an eighth of the pixels.
                size_t outline = 0;
                for (size_t k = 0; k < quarter[i].size(); ++k)
                    outline += (quarter[i][k] < 0) != (quarter[j][k] < 0) ? 1 : 0;
                if (family.ownOutline) {
                    EXPECT_GE(outline * 8, quarter[i].size())
                        << names[i] << " and " << names[j] << " differ in outline in " << outline << " of "
                        << quarter[i].size() << " pixels at a quarter of their size";
                }
            }
    }
    ResourceManager::Close();
}

// How many pixels of a picture's body (frame 0) show each colour, as the
// editor reads it from the sprite's palette.
std::map<int, int> bodyColours(const std::string &image)
{
    std::map<int, int> count;
    CSprite *pSprite = ResourceManager::GetSprite(image.c_str());
    EXPECT_NE(nullptr, pSprite) << image;
    if (pSprite == nullptr)
        return count;
    forEachPixel(*pSprite, 0, [&](int, int, int code, int, int) {
        if (code > 5)
            ++count[pSprite->GetPaletteColor(static_cast<unsigned char>(code))];
    });
    ResourceManager::Dispose(pSprite);
    return count;
}

// A greater creature on the map is its base creature, grown: where both
// stand among the monsters, the colour most of the base one's body shows
// covers at least half as large a part of the greater one's body.
TEST(ObjectArt, AGreaterMonsterLooksLikeItsBaseMonster)
{
    openFolder(gameDir());
    std::map<int, std::string> monsters; // creature -> image
    for (const gamegen::GenObjectKind &k : gamegen::objectKinds())
        if (k.type == 54)
            monsters[k.extra] = k.image;
    auto total = [](const std::map<int, int> &count) {
        int n = 0;
        for (const auto &c : count)
            n += c.second;
        return n;
    };
    int pairs = 0;
    for (const auto &m : monsters) {
        // Creatures 0..111 come in pairs of a base (even) and a greater (odd) one.
        if (m.first >= 112 || m.first % 2 == 0 || !monsters.count(m.first - 1))
            continue;
        ++pairs;
        const std::map<int, int> base = bodyColours(monsters[m.first - 1]), greater = bodyColours(m.second);
        ASSERT_FALSE(base.empty());
        const auto main = std::max_element(base.begin(), base.end(), [](const std::pair<const int, int> &a,
                                                                        const std::pair<const int, int> &b) {
            return a.second < b.second;
        });
        const auto shown = greater.find(main->first);
        const double baseShare = static_cast<double>(main->second) / total(base);
        const double greaterShare = shown == greater.end() ? 0.0 : static_cast<double>(shown->second) / total(greater);
        EXPECT_GE(greaterShare, baseShare / 2) << m.second << " shows little of the main colour of "
                                               << monsters[m.first - 1];
    }
    EXPECT_GT(pairs, 0);
    ResourceManager::Close();
}

} // namespace
