// The pictures of the visitable places (mines, dwellings, garrisons,
// monoliths, shrines, creature banks, the capped places...): each is a
// shape of its own standing on its image cells with the ground showing
// around it, kinds of one family stay told apart at the editor's quarter
// size, a one-way monolith shares its channel's colour with its partner
// only, an owned place's flag stands on the place, and a mine shows the
// colour its resource shows on the map.

#include "GenArtPalette.h"
#include "GenObjectArt.h"
#include "GenObjectKinds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using gamegen::Canvas;
using gamegen::GenObjectKind;

namespace {

// The kinds the place family draws, as the kinds table says.
bool isPlace(const GenObjectKind &k)
{
    return gamegen::artFamily(k.art) == gamegen::ArtFamily::Place;
}

std::vector<const GenObjectKind *> placeKinds()
{
    std::vector<const GenObjectKind *> v;
    for (const GenObjectKind &k : gamegen::objectKinds())
        if (isPlace(k))
            v.push_back(&k);
    return v;
}

Canvas bodyOf(const GenObjectKind &k, bool *drawn)
{
    Canvas c(static_cast<int>(k.width()) * 32, static_cast<int>(k.height()) * 32, gamegen::kTransparent);
    *drawn = gamegen::drawPlaceArt(c, k);
    return c;
}

const GenObjectKind &kindNamed(const std::string &image)
{
    for (const GenObjectKind &k : gamegen::objectKinds())
        if (k.image == image + ".def")
            return k;
    throw std::runtime_error("no kind " + image);
}

// The colour family (0..13) of a palette entry, or -1 for a grey or a
// special code.
int familyOf(unsigned char v)
{
    return v >= 10 && v < 10 + 14 * 16 ? (v - 10) / 16 : -1;
}

// Whether two entries look different: one is the ground and the other not,
// they are of two hues, or they are four or more shades apart.
bool lookDifferent(unsigned char a, unsigned char b)
{
    if ((a == gamegen::kTransparent) != (b == gamegen::kTransparent))
        return true;
    if (a == gamegen::kTransparent || familyOf(a) != familyOf(b))
        return a != b;
    const int sa = familyOf(a) >= 0 ? (a - 10) % 16 : a - 234, sb = familyOf(b) >= 0 ? (b - 10) % 16 : b - 234;
    return sa - sb >= 4 || sb - sa >= 4;
}

} // namespace

TEST(PlaceArt, EveryPlaceIsAShapeOnItsImageCellsWithTheGroundShowingAround)
{
    const std::vector<const GenObjectKind *> kinds = placeKinds();
    ASSERT_EQ(kinds.size(), 65u);
    for (const GenObjectKind *k : kinds) {
        SCOPED_TRACE(k->image);
        bool drawn = false;
        const Canvas c = bodyOf(*k, &drawn);
        ASSERT_TRUE(drawn);
        int imagePixels = 0, body = 0;
        std::map<std::pair<int, int>, int> perCell;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const unsigned char v = c.get(x, y);
                const bool image = gamegen::isImageCell(k->rows, y / 32, x / 32);
                imagePixels += image ? 1 : 0;
                if (v == gamegen::kTransparent)
                    continue;
                ASSERT_TRUE(image) << "body pixel off the image cells at " << x << "," << y;
                // The body is drawn in colours; the shadow and the flag come later.
                ASSERT_GE(v, 10) << "special code in the body at " << x << "," << y;
                ++body;
                ++perCell[std::make_pair(y / 32, x / 32)];
            }
        // Every image cell shows part of the place, the visit cell too.
        for (int r = 0; r < static_cast<int>(k->rows.size()); ++r)
            for (int q = 0; q < static_cast<int>(k->rows[r].size()); ++q)
                if (gamegen::isImageCell(k->rows, r, q)) {
                    EXPECT_GE(perCell[std::make_pair(r, q)], 16) << "cell " << r << "," << q << " nearly empty";
                }
        // A silhouette standing on the ground, not a filled box.
        EXPECT_LE(body, imagePixels * 95 / 100);
        EXPECT_GE(body, imagePixels * 15 / 100);
    }
    // No other family's kind is drawn here.
    for (const GenObjectKind &k : gamegen::objectKinds())
        if (!isPlace(k)) {
            bool drawn = true;
            bodyOf(k, &drawn);
            EXPECT_FALSE(drawn) << k.image;
        }
}

TEST(PlaceArt, KindsOfOneFamilyAreToldApartAtAQuarterSize)
{
    const std::vector<std::vector<std::string>> families = {
        {"avmine00", "avmine01", "avmine02", "avmine03", "avmine04", "avmine05", "avmine06", "avmine07"},
        {"avgen100", "avgen101", "avgen114", "avgen158"},
        {"avgen400", "avgen401"},
        {"avmont00", "avmont01", "avmont02", "avmoni00", "avmoni01", "avmoni02", "avmono00", "avmono01", "avmono02"},
        {"avshrin1", "avshrin2", "avshrin3", "avseer"},
        {"avbank00", "avbank01", "avbank02", "avbank03", "avbank04", "avbank05", "avbank06"},
    };
    for (const std::vector<std::string> &family : families) {
        std::vector<Canvas> quarter;
        for (const std::string &name : family) {
            bool drawn = false;
            const Canvas c = bodyOf(kindNamed(name), &drawn);
            ASSERT_TRUE(drawn) << name;
            // The editor draws every fourth pixel of every fourth row.
            Canvas q(c.w / 4, c.h / 4);
            for (int y = 0; y < q.h; ++y)
                for (int x = 0; x < q.w; ++x)
                    q.at(x, y) = c.get(x * 4, y * 4);
            quarter.push_back(q);
        }
        // Two kinds differ in a patch of at least 3 by 4 pixels of another
        // hue or a clearly other shade (at 8 pixels a cell, that is a heap
        // beside a mine's entrance).
        for (size_t a = 0; a < family.size(); ++a)
            for (size_t b = a + 1; b < family.size(); ++b) {
                int differ = 0;
                for (size_t i = 0; i < quarter[a].px.size(); ++i)
                    differ += lookDifferent(quarter[a].px[i], quarter[b].px[i]) ? 1 : 0;
                EXPECT_GE(differ, 12) << family[a] << " and " << family[b];
            }
    }
}

TEST(PlaceArt, AOneWayMonolithSharesItsChannelsColourWithItsPartnerOnly)
{
    // The colour families a picture shows in more than a few pixels.
    auto families = [](const std::string &name) {
        bool drawn = false;
        const Canvas c = bodyOf(kindNamed(name), &drawn);
        EXPECT_TRUE(drawn) << name;
        std::map<int, int> count;
        for (unsigned char v : c.px)
            if (familyOf(v) >= 0)
                ++count[familyOf(v)];
        std::set<int> s;
        for (const auto &e : count)
            if (e.second >= 12)
                s.insert(e.first);
        return s;
    };
    std::vector<std::set<int>> channels;
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k);
        const std::set<int> entrance = families("avmoni0" + n), exit = families("avmono0" + n);
        EXPECT_FALSE(entrance.empty()) << k;
        EXPECT_EQ(entrance, exit) << "channel " << k;
        channels.push_back(entrance);
        channels.push_back(families("avmont0" + n)); // the two-way kinds have colours of their own
    }
    for (size_t a = 0; a < channels.size(); ++a)
        for (size_t b = a + 1; b < channels.size(); ++b)
            EXPECT_NE(channels[a], channels[b]) << a << " " << b;
}

TEST(PlaceArt, AnOwnedPlacesFlagStandsOnThePlace)
{
    int owned = 0;
    for (const GenObjectKind *k : placeKinds()) {
        if (!k->ownerFlag())
            continue;
        SCOPED_TRACE(k->image);
        ++owned;
        bool drawn = false;
        const Canvas body = bodyOf(*k, &drawn);
        const Canvas whole = gamegen::objectPicture(*k);
        // The flag's cloth, and the pole at its left down to its foot.
        int clothX = -1, clothY = -1;
        for (int y = 0; y < whole.h && clothX < 0; ++y)
            for (int x = 0; x < whole.w; ++x)
                if (whole.get(x, y) == gamegen::kFlagCode) {
                    clothX = x;
                    clothY = y;
                    break;
                }
        ASSERT_GE(clothX, 2);
        const unsigned char pole = whole.get(clothX - 1, clothY);
        int foot = clothY;
        while (foot + 1 < whole.h && whole.get(clothX - 1, foot + 1) == pole)
            ++foot;
        ASSERT_GT(foot, clothY + 4);
        // Under the pole's foot is the place, not the ground.
        bool stands = false;
        for (int dy = 0; dy <= 2; ++dy)
            for (int x = clothX - 2; x < clothX; ++x)
                if (foot + dy < body.h && x >= 0 && body.get(x, foot + dy) != gamegen::kTransparent)
                    stands = true;
        EXPECT_TRUE(stands) << "flag pole foot at " << clothX - 1 << "," << foot;
    }
    EXPECT_EQ(owned, 16);
}

TEST(PlaceArt, AMineShowsItsResourceInTheResourcesOwnColour)
{
    // The colour family most pixels of a kind's body show.
    auto mainFamily = [](const GenObjectKind &k) {
        Canvas c(static_cast<int>(k.width()) * 32, static_cast<int>(k.height()) * 32, gamegen::kTransparent);
        EXPECT_TRUE(gamegen::drawPlaceArt(c, k) || gamegen::drawBeingArt(c, k)) << k.image;
        std::map<int, int> count;
        for (unsigned char v : c.px)
            if (familyOf(v) >= 0)
                ++count[familyOf(v)];
        int best = -1, most = 0;
        for (const auto &e : count)
            if (e.second > most) {
                best = e.first;
                most = e.second;
            }
        return best;
    };
    // The resources whose own picture is mostly of one colour family (the
    // others are greys: quicksilver's flasks, the pearls).
    int compared = 0;
    for (const GenObjectKind &resource : gamegen::objectKinds()) {
        if (resource.art != gamegen::Art::Resource)
            continue;
        const int family = mainFamily(resource);
        if (resource.variant == 1 || resource.variant == 5)
            continue;
        for (const GenObjectKind &mine : gamegen::objectKinds())
            if (mine.art == gamegen::Art::Mine && mine.variant == resource.variant) {
                ++compared;
                EXPECT_EQ(mainFamily(mine), family) << mine.image << " and " << resource.image;
            }
    }
    EXPECT_EQ(compared, 5);
}
