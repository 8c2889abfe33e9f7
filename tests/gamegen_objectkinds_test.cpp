// The generator's one table of object kinds: every kind is a template the
// model can accept, and together they cover what the editor must be able
// to show (every kind of object with a class of its own, the capped types,
// every palette slot, the footprint sizes, underlays, shadows, triggers
// away from the anchor), and each kind's row names the routine that draws
// its picture.

#include "GameGen.h"
#include "GenArtPalette.h"
#include "GenInterfaceTexts.h"
#include "GenObjectArt.h"
#include "GenObjectKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using gamegen::GenObjectKind;
using gamegen::objectKinds;

TEST(GenObjectKinds, EveryKindIsAnAcceptableTemplate)
{
    for (const GenObjectKind &k : objectKinds()) {
        SCOPED_TRACE(k.image);
        ASSERT_GE(k.width(), 1u);
        ASSERT_LE(k.width(), 8u);
        ASSERT_GE(k.height(), 1u);
        ASSERT_LE(k.height(), 6u);
        for (const std::string &row : k.rows) {
            EXPECT_EQ(row.size(), k.width());
            // Ground, blocked, trigger and crossable cells only: where the
            // shadow falls is the picture's to say.
            EXPECT_EQ(row.find_first_not_of(".#@+"), std::string::npos) << row;
        }
        EXPECT_LE(k.image.size(), 12u);
        EXPECT_EQ(k.maskName().size(), k.image.size());
        EXPECT_EQ(k.recommended & ~k.allowed, 0u);
        EXPECT_LE(k.allowed, unsigned(gamegen::kTerAll));
        EXPECT_GE(k.type, 0);
        EXPECT_LE(k.type, 164);
        EXPECT_GE(k.category, 0);
        EXPECT_LE(k.category, 5);
        // Triggers lie on cells that block heroes.
        EXPECT_EQ(k.triggerMask() & k.passableMask(), 0u);
        EXPECT_NE(k.placedMask(), 0u);
        std::string line = k.templateLine();
        EXPECT_EQ(line.substr(0, k.image.size() + 1), k.image + " ");
    }
}

TEST(GenObjectKinds, MaskMemberLayout)
{
    GenObjectKind k;
    k.image = "probe.def";
    k.rows = {".#", "#@"}; // anchor (0,0) trigger; (1,0) blocked; (0,1) blocked; (1,1) ground
    std::vector<unsigned char> m = k.maskMember(GenObjectKind::cellBit(1, 1)); // the shadow on (1,1)
    ASSERT_EQ(m.size(), 14u);
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(m[1], 2);
    // Bit 47 - 8y - x: (0,0) 47, (1,0) 46, (0,1) 39; placed bytes 2..7.
    EXPECT_EQ(m[2 + 5], 0xC0);
    EXPECT_EQ(m[2 + 4], 0x80);
    // Shadow (1,1) is bit 38, byte 4 bit 6.
    EXPECT_EQ(m[8 + 4], 0x40);
    EXPECT_EQ(k.maskName(), "probe.msk");
}

TEST(GenObjectKinds, CoverageOfKindsSlotsAndShapes)
{
    std::map<int, std::set<int>> extras;
    bool sizes1x1 = false, sizes8x6 = false, underlay = false, shadow = false, triggerAway = false;
    int heroes[17] = {};
    std::set<int> terrainSlots, categories;
    bool allTerrain = false;
    for (const GenObjectKind &k : objectKinds()) {
        extras[k.type].insert(k.extra);
        sizes1x1 |= k.width() == 1 && k.height() == 1;
        sizes8x6 |= k.width() == 8 && k.height() == 6;
        underlay |= k.underlay;
        shadow |= !k.flat; // casts a shadow
        triggerAway |= k.triggerMask() != 0 && !k.trigger(0, 0);
        if (k.heroSlot >= 0)
            ++heroes[k.heroSlot];
        categories.insert(k.category);
        if (k.category == 0 && k.inPalette) {
            int n = __builtin_popcount(k.recommended);
            for (int t = 0; t < 9 && n > 0 && n < 4; ++t)
                if (k.recommended & (1u << t))
                    terrainSlots.insert(t);
            allTerrain |= n >= 4;
        }
    }
    const int ownClass[] = {5, 93, 79, 76, 6, 26, 17, 20, 33, 34, 36, 42, 53, 54, 71, 72, 73, 74, 75, 162, 163,
                            164, 59, 91, 62, 70, 77, 81, 83, 88, 89, 90, 87, 98, 65, 66, 67, 68, 69};
    const int capped[] = {26, 6, 57, 8, 33, 100, 23, 32, 51, 61, 102, 41, 4, 47, 107, 104,
                          113, 88, 89, 90, 92, 55, 109, 112, 48, 22, 39, 108, 105, 83, 7};
    for (int t : ownClass)
        EXPECT_TRUE(extras.count(t)) << "type " << t;
    for (int t : capped)
        EXPECT_TRUE(extras.count(t)) << "capped type " << t;
    for (int t : {43, 44, 45, 103, 111, 57, 16})
        EXPECT_TRUE(extras.count(t)) << "type " << t;
    EXPECT_EQ(extras[98], (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(extras[53].count(7)); // the abandoned mine
    EXPECT_TRUE(sizes1x1 && sizes8x6 && underlay && shadow && triggerAway);
    for (int s = 0; s < 17; ++s)
        EXPECT_EQ(heroes[s], 1) << "hero slot " << s;
    EXPECT_EQ(terrainSlots.size(), 9u);
    EXPECT_TRUE(allTerrain);
    EXPECT_EQ(categories, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(GenObjectKinds, WholeFolderNamesAreUniqueAndEditorTextIsLongEnough)
{
    gamegen::GameFolder folder;
    gamegen::buildGameFolder(folder);
    std::string error;
    EXPECT_TRUE(gamegen::checkMemberNames(folder, &error)) << error;
    std::string text = gamegen::editorTextMember();
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 650);
}

TEST(GenObjectKinds, EachKindIsDrawnByTheFamilyOfRoutinesItsRowNames)
{
    using gamegen::ArtFamily;
    for (const GenObjectKind &k : objectKinds()) {
        SCOPED_TRACE(k.image);
        const ArtFamily family = gamegen::artFamily(k.art);
        // Every kind has a picture of its own, not the plain fallback.
        EXPECT_NE(family, ArtFamily::Plain);
        gamegen::Canvas c(static_cast<int>(k.width()) * 32, static_cast<int>(k.height()) * 32, gamegen::kTransparent);
        EXPECT_EQ(gamegen::drawBeingArt(c, k), family == ArtFamily::Being);
        EXPECT_EQ(gamegen::drawPlaceArt(c, k), family == ArtFamily::Place);
        EXPECT_EQ(gamegen::drawSceneryArt(c, k), family == ArtFamily::Scenery);
        EXPECT_EQ(gamegen::townTypeOf(k) >= 0, family == ArtFamily::Town);
    }
}
