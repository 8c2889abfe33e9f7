// The graphics getters over the generated game folder and over small folders
// of our own: defaults for missing and damaged members, the shared frame
// cache, and the generated art decoding through the project's decoders.

#include "Bitmap.h"
#include "CSprite.h"
#include "Font.h"
#include "GameGen.h"
#include "GenArt.h"
#include "GenObjectKinds.h"
#include "Palette.h"
#include "ResourceManager.h"
#include "support/GfxGameFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

TEST(GfxGetters, PixelFormatShiftsAndBits)
{
    ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(ResourceManager::RedShift, 11);
    EXPECT_EQ(ResourceManager::GreenShift, 5);
    EXPECT_EQ(ResourceManager::BlueShift, 0);
    EXPECT_EQ(ResourceManager::GreenBits, 6);
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    EXPECT_EQ(ResourceManager::RedShift, 10);
    EXPECT_EQ(ResourceManager::RedBits, 5);
    EXPECT_EQ(ResourceManager::GreenBits, 5);
    EXPECT_EQ(CSpriteFrame::GetHalfMask(), 0x3DEF);
    EXPECT_EQ(CSpriteFrame::GetQuarterMask(), 0x1CE7);
}

TEST(GfxGetters, GeneratedTilesetsAndSpritesDecode)
{
    openFolder(gameDir());
    const char *ground[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                            "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
    const int counts[] = {46, 24, 79, 79, 79, 79, 79, 79, 33, 48};
    testing::internal::CaptureStdout();
    for (int t = 0; t < 10; ++t) {
        CSprite *s = ResourceManager::GetSprite(ground[t]);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetNumFrames(0), counts[t]) << ground[t];
        for (int f = 0; f < s->GetNumFrames(0); ++f) {
            int e = s->GetFrame(0, f)->GetEncodingMethod();
            EXPECT_TRUE(e == eEncodeRaw || e == eEncodeTilesetRLE);
        }
        ResourceManager::Dispose(s);
    }
    std::set<std::string> images;
    for (const gamegen::GenObjectKind &k : gamegen::objectKinds())
        images.insert(k.image);
    for (const char *n : {"af00e.def", "af07e.def", "avccast0.def", "avcforz0.def", "default.def", "clrrvr.def",
                          "cobbrd.def"})
        images.insert(n);
    for (const std::string &name : images) {
        CSprite *s = ResourceManager::GetSprite(name.c_str());
        ASSERT_NE(s, nullptr) << name;
        ASSERT_GT(s->GetNumFrames(0), 0) << name;
        const CSpriteFrame *f = s->GetFrame(0, 0);
        EXPECT_TRUE(f->IsWellFormed()) << name;
        if (f->GetEncodingMethod() == eEncodeAdvObjRLE) {
            EXPECT_EQ(f->GetCroppedWidth() % 32, 0);
        }
        ResourceManager::Dispose(s);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // nothing missing
    // player colours: distinct and never black
    TPalette16 *game = ResourceManager::GetPalette("game.pal");
    ASSERT_NE(game, nullptr);
    std::set<unsigned short> colours;
    for (int i = 63; i <= 71; ++i) {
        EXPECT_NE(game->m_entries[i], 0);
        colours.insert(game->m_entries[i]);
    }
    EXPECT_EQ(colours.size(), 9u);
    ResourceManager::Dispose(game);
    font *f = ResourceManager::GetFont("default.fnt");
    ASSERT_NE(f, nullptr);
    EXPECT_GT(f->GetHeight(), 0);
    ResourceManager::Dispose(f);
    Bitmap816 *portrait = ResourceManager::GetBitmap816("HPL129Mk.PCX");
    ASSERT_NE(portrait, nullptr);
    EXPECT_GT(portrait->GetWidth(), 0);
    ResourceManager::Dispose(portrait);
}

TEST(GfxGetters, MissingMembersFallBackToTheDefaults)
{
    openFolder(gameDir());
    testing::internal::CaptureStdout();
    Bitmap816 *b = ResourceManager::GetBitmap816("nosuch.pcx");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->get_Name(), "default.pcx"); // the one default picture, which the name points at
    EXPECT_EQ(out,
              "\n------------------------------\nResourceManager::GetBitmap8 could not find the 'bitmap8' resource "
              "'nosuch.pcx' in the file '" + gameDir() + "/data/cvbitmap.lod'.\n------------------------------\n\n");
    testing::internal::CaptureStdout();
    Bitmap816 *again = ResourceManager::GetBitmap816("NOSUCH.PCX");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(again, b);
    ResourceManager::Dispose(again);
    ResourceManager::Dispose(b);

    TPalette16 *p1 = ResourceManager::GetPalette("game.pal", true);
    TPalette16 *p2 = ResourceManager::GetPalette("game.pal", true);
    ASSERT_TRUE(p1 && p2);
    EXPECT_NE(p1, p2);
    EXPECT_EQ(ResourceManager::PeekCache("game.pal"), nullptr);
    delete p1;
    delete p2;

    testing::internal::CaptureStdout();
    CSprite *s = ResourceManager::GetSprite("nosuch.def");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->get_Name(), "default.def");
    ResourceManager::Dispose(s);
}

// A folder of our own: two sprites sharing one frame, a damaged sprite, and
// no "default.pcx".
class OwnFolder : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite()
    {
        using namespace gamegen;
        GameFolder folder;
        Palette768 pal;
        Canvas c(32, 32, 0);
        c.fillRect(4, 4, 20, 20, 50);
        auto def = [&](const char *frame2) {
            DefSequence seq{0, {DefFrame{"sharedfr", c, 3, true}, DefFrame{frame2, c, 3, true}}};
            return buildDef(67, 32, 32, pal, {seq});
        };
        folder.addSprite("one.def", 67, def("onlyone"));
        folder.addSprite("two.def", 67, def("onlytwo"));
        std::vector<unsigned char> bad = def("badfr");
        bad[784] = 7; // sequence id beyond the single slot of the kind
        folder.addSprite("bad.def", 67, bad);
        std::vector<unsigned char> cut = def("cutfr");
        cut.resize(cut.size() - 40);
        folder.addSprite("cut.def", 67, cut);
        folder.addSprite("default.def", 67, def("dfltfr"));
        // a folder of this process's own: the suite's tests may run at once
        dir = writeSuiteGameFolder(folder, "gfx_own");
    }
    static void TearDownTestSuite() { removeSuiteGameFolder(dir); }
};
std::string OwnFolder::dir;

TEST_F(OwnFolder, SharedFrameSurvivesDisposingOneSprite)
{
    openFolder(dir);
    CSprite *one = ResourceManager::GetSprite("one.def");
    CSprite *two = ResourceManager::GetSprite("two.def");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->GetFrame(0, 0), two->GetFrame(0, 0));
    EXPECT_EQ(one->GetFrame(0, 0)->GetReferenceCount(), 2);
    ResourceManager::Dispose(one);
    CSpriteFrame *shared = two->GetFrame(0, 0);
    EXPECT_EQ(ResourceManager::PeekCache("sharedfr"), shared);
    EXPECT_EQ(shared->GetReferenceCount(), 1);
    EXPECT_EQ(ResourceManager::PeekCache("onlyone"), nullptr);
    std::vector<unsigned short> t(32 * 32, 0);
    two->DrawAdvObj(0, 0, 0, 32, 32, t.data(), 0, 0, 32, 32, 64, false);
    ResourceManager::Dispose(two);
    EXPECT_EQ(ResourceManager::PeekCache("sharedfr"), nullptr);
}

TEST_F(OwnFolder, DamagedSpritesAreTreatedAsMissing)
{
    openFolder(dir);
    for (const char *name : {"bad.def", "cut.def"}) {
        testing::internal::CaptureStdout();
        CSprite *s = ResourceManager::GetSprite(name);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_NE(s, nullptr) << name;
        EXPECT_NE(out.find("could not find the 'sprite' resource"), std::string::npos);
        EXPECT_EQ(s->GetFrame(0, 1), ResourceManager::PeekCache("dfltfr")); // the default's frames
        // nothing of the refused member stays in the cache
        EXPECT_EQ(ResourceManager::PeekCache("badfr"), nullptr);
        ResourceManager::Dispose(s);
    }
    // no default picture either: the message twice and null
    testing::internal::CaptureStdout();
    EXPECT_EQ(ResourceManager::GetBitmap816("x.pcx"), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("x.pcx"), out.rfind("x.pcx"));
}

} // namespace
