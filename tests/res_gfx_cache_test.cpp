// The graphics getters around the shared cache: a name held by another kind
// counts as missing, damaged members fall back to the defaults, the 24-bit,
// 16-bit and backdrop getters, rebuilding the colours of cached resources,
// the sample lookup, and the generated river tiles showing their cycled
// ranges.

#include "Bitmap.h"
#include "CSprite.h"
#include "Font.h"
#include "GameGen.h"
#include "GenArt.h"
#include "Palette.h"
#include "ResourceManager.h"
#include "support/GfxGameFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace gamegen;

std::string missingText(const char *getter, const char *kind, const std::string &name, const std::string &dir,
                        const char *lod = "cvbitmap.lod")
{
    return "\n------------------------------\nResourceManager::" + std::string(getter) + " could not find the '" + kind +
           "' resource '" + name + "' in the file '" + dir + "/data/" + lod + "'.\n------------------------------\n\n";
}

Palette768 testPalette(int salt)
{
    Palette768 p;
    for (int i = 0; i < 256; ++i)
        p.set(i, (i * 3 + salt) & 0xFF, (i * 5 + salt) & 0xFF, (255 - i + salt) & 0xFF);
    return p;
}

// A folder of our own with every default, good members and damaged ones.
class CacheFolder : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite()
    {
        GameFolder folder;
        Canvas pic(5, 4, 0);
        for (int i = 0; i < 20; ++i)
            pic.px[i] = static_cast<unsigned char>(i * 11);
        Canvas dflt(3, 3, 7);
        folder.addBitmap("pic.pcx", 16, buildPicture8(pic, testPalette(1)));
        folder.addBitmap("default.pcx", 16, buildPicture8(dflt, testPalette(2)));
        folder.addBitmap("pic24.pcx", 17, buildPicture24(4, 3, pixels24(12, 3)));
        folder.addBitmap("dfault24.pcx", 17, buildPicture24(2, 2, pixels24(4, 9)));
        folder.addBitmap("game.pal", 96, buildPaletteMember(testPalette(4)));
        folder.addBitmap("default.pal", 96, buildPaletteMember(testPalette(5)));
        folder.addBitmap("default.fnt", 80, buildFontMember());
        // damaged members of every picture, palette and font getter
        std::vector<unsigned char> badSize = buildPicture8(pic, testPalette(1));
        badSize[0] = 19; // pixel data size not width x height
        folder.addBitmap("badsize.pcx", 16, badSize);
        std::vector<unsigned char> cut8 = buildPicture8(pic, testPalette(1));
        cut8.resize(cut8.size() - 1); // palette cut short
        folder.addBitmap("cut8.pcx", 16, cut8);
        std::vector<unsigned char> bad24 = buildPicture24(4, 3, pixels24(12, 3));
        bad24[4] = 5; // width 5 does not fit 36 bytes
        folder.addBitmap("bad24.pcx", 17, bad24);
        std::vector<unsigned char> shortPal = buildPaletteMember(testPalette(4));
        shortPal.resize(24 + 255 * 4);
        folder.addBitmap("short.pal", 96, shortPal);
        std::vector<unsigned char> shortFont = buildFontMember();
        shortFont.resize(4127);
        folder.addBitmap("short.fnt", 80, shortFont);
        std::vector<unsigned char> farGlyph = buildFontMember();
        farGlyph[3104 + 4 * 'A' + 3] = 0x10; // glyph offset far outside the bytes
        folder.addBitmap("farglyph.fnt", 80, farGlyph);
        // sprites: a frame name the cache will hold as a frame
        Canvas c(32, 32, 0);
        c.fillRect(2, 2, 20, 20, 40);
        folder.addSprite("thing.def", 67,
                         buildDef(67, 32, 32, testPalette(6), {DefSequence{0, {DefFrame{"thingfr", c, 3, true}}}}));
        folder.addSprite("default.def", 67,
                         buildDef(67, 32, 32, testPalette(7), {DefSequence{0, {DefFrame{"dfltfr", c, 3, true}}}}));
        // frames under their sprite's own cache key (exactly, and in the
        // first 12 characters in another letter case)
        folder.addSprite("clash.def", 67,
                         buildDef(67, 32, 32, testPalette(6), {DefSequence{0, {DefFrame{"clash.def", c, 3, true}}}}));
        folder.addSprite("clashsprite.def", 67,
                         buildDef(67, 32, 32, testPalette(6),
                                  {DefSequence{0, {DefFrame{"okframe", c, 3, true}, DefFrame{"CLASHSPRITE.", c, 3, true}}}}));
        // members whose names are longer than a cache key
        folder.addBitmap("longpalette.pal", 96, buildPaletteMember(testPalette(8)));
        folder.addBitmap("longpicture.pcx", 17, buildPicture24(4, 3, pixels24(12, 11)));
        // a folder of this process's own: the suite's tests may run at once
        dir = writeSuiteGameFolder(folder, "gfx_cache");
    }
    static void TearDownTestSuite() { removeSuiteGameFolder(dir); }
    void SetUp() override { openFolder(dir); }
    void TearDown() override { ResourceManager::Close(); }
};
std::string CacheFolder::dir;

TEST_F(CacheFolder, ANameHeldByAnotherKindIsTreatedAsMissing)
{
    TPalette16 *pal = ResourceManager::GetPalette("game.pal");
    ASSERT_NE(pal, nullptr);

    // the framed missing message once, then the default under its own name
    testing::internal::CaptureStdout();
    Bitmap816 *b = ResourceManager::GetBitmap816("GAME.PAL");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), missingText("GetBitmap8", "bitmap8", "GAME.PAL", dir));
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->get_Name(), "default.pcx");
    EXPECT_EQ(b->GetWidth(), 3);
    EXPECT_EQ(ResourceManager::PeekCache("game.pal"), pal); // the palette keeps its key
    EXPECT_EQ(ResourceManager::PeekCache("default.pcx"), b);
    // a second clash shares the cached default
    testing::internal::CaptureStdout();
    Bitmap816 *again = ResourceManager::GetBitmap816("game.pal");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(again, b);
    EXPECT_EQ(b->GetReferenceCount(), 2);
    ResourceManager::Dispose(again);

    // every cached getter behaves the same way
    testing::internal::CaptureStdout();
    font *f = ResourceManager::GetFont("game.pal");
    Bitmap24Bit *b24 = ResourceManager::GetBitmap24("game.pal");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, missingText("GetFont", "font", "game.pal", dir) + missingText("GetBitmap24", "bitmap24", "game.pal", dir));
    ASSERT_TRUE(f && b24);
    EXPECT_STREQ(f->get_Name(), "default.fnt");
    EXPECT_EQ(f->GetPalette().m_entries[100], pal->m_entries[100]); // coloured with "game.pal"
    EXPECT_STREQ(b24->get_Name(), "dfault24.pcx");
    // the 16-bit getter shares that default's name: while the 24-bit default
    // holds the key, it has no default to give
    testing::internal::CaptureStdout();
    EXPECT_EQ(ResourceManager::GetBitmap16("game.pal"), nullptr);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, missingText("GetBitmap16", "bitmap24", "game.pal", dir) +
                       missingText("GetBitmap16", "bitmap24", "game.pal", dir));
    ResourceManager::Dispose(b24);
    testing::internal::CaptureStdout();
    Bitmap16Bit *b16 = ResourceManager::GetBitmap16("game.pal");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(b16, nullptr);
    EXPECT_STREQ(b16->get_Name(), "dfault24.pcx");
    ResourceManager::Dispose(f);
    ResourceManager::Dispose(b16);

    // a sprite name held by a frame
    CSprite *thing = ResourceManager::GetSprite("thing.def");
    ASSERT_NE(thing, nullptr);
    testing::internal::CaptureStdout();
    CSprite *s = ResourceManager::GetSprite("thingfr");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), missingText("GetSprite", "sprite", "thingfr", dir, "cvsprite.lod"));
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->get_Name(), "default.def");
    EXPECT_EQ(s->GetFrame(0, 0), ResourceManager::PeekCache("dfltfr"));
    ResourceManager::Dispose(s);
    ResourceManager::Dispose(thing);

    // the sample lookup only says that sounds are not read
    testing::internal::CaptureStdout();
    EXPECT_EQ(ResourceManager::GetSample("game.pal"), nullptr);
    EXPECT_EQ(ResourceManager::GetSample("boom.wav"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GetSoundFile() in ResourceManager...Write me!\nGetSoundFile() in ResourceManager...Write me!\n");

    // the default's key held by another kind too: the message twice and null
    ResourceManager::Dispose(b);
    ASSERT_EQ(ResourceManager::PeekCache("default.pcx"), nullptr);
    testing::internal::CaptureStdout();
    TPalette16 *squatter = ResourceManager::GetPalette("default.pcx"); // the default palette under that name
    testing::internal::GetCapturedStdout();
    ASSERT_NE(squatter, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ResourceManager::GetBitmap816("game.pal"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              missingText("GetBitmap8", "bitmap8", "game.pal", dir) + missingText("GetBitmap8", "bitmap8", "game.pal", dir));
    ResourceManager::Dispose(squatter);
    ResourceManager::Dispose(pal);
}

TEST_F(CacheFolder, DamagedMembersFallBackToTheDefaults)
{
    const struct {
        const char *name;
        const char *getter, *kind;
        std::function<resource *(const char *)> get;
        int defaultMark; // what tells the default apart
        std::function<int(resource *)> mark;
        const char *defaultName;
    } cases[] = {
        {"badsize.pcx", "GetBitmap8", "bitmap8", [](const char *n) -> resource * { return ResourceManager::GetBitmap816(n); }, 3,
         [](resource *r) { return static_cast<Bitmap816 *>(r)->GetWidth(); }, "default.pcx"},
        {"cut8.pcx", "GetBitmap8", "bitmap8", [](const char *n) -> resource * { return ResourceManager::GetBitmap816(n); }, 3,
         [](resource *r) { return static_cast<Bitmap816 *>(r)->GetWidth(); }, "default.pcx"},
        {"bad24.pcx", "GetBitmap24", "bitmap24", [](const char *n) -> resource * { return ResourceManager::GetBitmap24(n); }, 2,
         [](resource *r) { return static_cast<Bitmap24Bit *>(r)->GetWidth(); }, "dfault24.pcx"},
        {"bad24.pcx", "GetBitmap16", "bitmap24", [](const char *n) -> resource * { return ResourceManager::GetBitmap16(n); }, 2,
         [](resource *r) { return static_cast<Bitmap16Bit *>(r)->GetWidth(); }, "dfault24.pcx"},
        {"short.pal", "GetPalette", "palette", [](const char *n) -> resource * { return ResourceManager::GetPalette(n); },
         TPalette16::FromRGB((20 * 3 + 5) & 0xFF, (20 * 5 + 5) & 0xFF, (255 - 20 + 5) & 0xFF),
         [](resource *r) { return static_cast<int>(static_cast<TPalette16 *>(r)->m_entries[20]); }, "default.pal"},
        {"short.fnt", "GetFont", "font", [](const char *n) -> resource * { return ResourceManager::GetFont(n); }, 10,
         [](resource *r) { return static_cast<font *>(r)->GetHeight(); }, "default.fnt"},
        {"farglyph.fnt", "GetFont", "font", [](const char *n) -> resource * { return ResourceManager::GetFont(n); }, 10,
         [](resource *r) { return static_cast<font *>(r)->GetHeight(); }, "default.fnt"},
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStdout();
        resource *r = c.get(c.name);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), missingText(c.getter, c.kind, c.name, dir)) << c.name;
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_STREQ(r->get_Name(), c.defaultName); // the default resource, under its own name
        EXPECT_EQ(c.mark(r), c.defaultMark) << c.name;
        EXPECT_EQ(ResourceManager::PeekCache(c.name), r); // the requested name points at it
        ResourceManager::Dispose(r);
        EXPECT_EQ(ResourceManager::PeekCache(c.name), nullptr);
    }
    // a palette read directly falls back the same way and stays the caller's
    testing::internal::CaptureStdout();
    TPalette24 *p24 = ResourceManager::GetPalette24("short.pal");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), missingText("GetPalette", "palette", "short.pal", dir));
    ASSERT_NE(p24, nullptr);
    EXPECT_EQ(p24->m_entries[20][0], (20 * 3 + 5) & 0xFF);
    EXPECT_EQ(ResourceManager::PeekCache("short.pal"), nullptr);
    delete p24;
}

TEST_F(CacheFolder, PictureGetters)
{
    const std::vector<Rgb> px = pixels24(12, 3);
    Bitmap24Bit *b24 = ResourceManager::GetBitmap24("pic24.pcx");
    ASSERT_NE(b24, nullptr);
    EXPECT_EQ(b24->GetWidth(), 4);
    EXPECT_EQ(b24->GetHeight(), 3);
    EXPECT_EQ(b24->GetMap()[3 * 5 + 0], px[5].b); // stored blue, green, red
    EXPECT_EQ(b24->GetMap()[3 * 5 + 2], px[5].r);
    EXPECT_EQ(ResourceManager::GetBitmap24("PIC24.PCX"), b24);
    EXPECT_EQ(b24->GetReferenceCount(), 2);
    ResourceManager::Dispose(b24);
    // the bypassing 16-bit getter neither searches nor fills the cache
    Bitmap16Bit *own = ResourceManager::GetBitmap16("pic24.pcx", true);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ResourceManager::PeekCache("pic24.pcx"), b24);
    ResourceManager::Dispose(b24);
    EXPECT_EQ(ResourceManager::PeekCache("pic24.pcx"), nullptr);

    // the cached 16-bit form of the same member
    Bitmap16Bit *c16 = ResourceManager::GetBitmap16("pic24.pcx");
    ASSERT_NE(c16, nullptr);
    EXPECT_EQ(ResourceManager::GetBitmap16("pic24.pcx"), c16);
    ResourceManager::Dispose(c16);
    EXPECT_NE(own, c16);
    EXPECT_EQ(ResourceManager::PeekCache("pic24.pcx"), c16);
    for (int i = 0; i < 12; ++i) {
        const unsigned short want = TPalette16::FromRGB(px[i].r, px[i].g, px[i].b);
        EXPECT_EQ(*c16->GetMap(i % 4, i / 4), want) << i;
        EXPECT_EQ(*own->GetMap(i % 4, i / 4), want) << i;
    }
    delete own;
    ResourceManager::Dispose(c16);

    // backdrops: the whole picture at (0, 0), converted for the target
    Bitmap816 *pic = ResourceManager::GetBitmap816("pic.pcx");
    ASSERT_NE(pic, nullptr);
    Bitmap16Bit target("", 6, 5);
    target.FillRect(0, 0, 6, 5, 0x1111);
    ResourceManager::GetBackdrop("pic.pcx", &target);
    EXPECT_EQ(*target.GetMap(4, 3), convert555to565(pic->GetPalette().m_entries[19 * 11]));
    EXPECT_EQ(*target.GetMap(0, 0), convert555to565(pic->GetPalette().m_entries[0])); // index 0 drawn too
    EXPECT_EQ(*target.GetMap(5, 0), 0x1111);
    EXPECT_EQ(pic->GetReferenceCount(), 1); // the backdrop gave its reference back
    ResourceManager::Dispose(pic);
    EXPECT_EQ(ResourceManager::PeekCache("pic.pcx"), nullptr);
    ResourceManager::GetBackdrop24("pic24.pcx", &target);
    EXPECT_EQ(*target.GetMap(3, 2), TPalette16::FromRGB(px[11].r, px[11].g, px[11].b));
    EXPECT_EQ(ResourceManager::PeekCache("pic24.pcx"), nullptr);
}

TEST_F(CacheFolder, BackdropOfNothingSaysSo)
{
    ResourceManager::Close();
    const std::string empty = dir + "/empty";
    GameFolder none;
    none.addText("note.txt", "x");
    std::string error;
    ASSERT_TRUE(writeGameFolder(none, empty, &error)) << error;
    openFolder(empty);
    Bitmap16Bit target("", 2, 2);
    target.FillRect(0, 0, 2, 2, 0x1111);
    testing::internal::CaptureStdout();
    ResourceManager::GetBackdrop("gone.pcx", &target);
    ResourceManager::GetBackdrop24("gone24.pcx", &target);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ResourceManager::GetBackdrop could not find the 'bitmap8' resource 'gone.pcx'"),
              std::string::npos);
    EXPECT_NE(out.find("ResourceManager::GetBackdrop24 could not find the 'bitmap8' resource 'gone24.pcx'"),
              std::string::npos);
    EXPECT_EQ(*target.GetMap(1, 1), 0x1111);
}

TEST_F(CacheFolder, RemapAndSaturateRebuildCachedColours)
{
    Bitmap816 *pic = ResourceManager::GetBitmap816("pic.pcx");
    Bitmap16Bit *b16 = ResourceManager::GetBitmap16("pic24.pcx");
    TPalette16 *pal = ResourceManager::GetPalette("game.pal");
    font *f = ResourceManager::GetFont("default.fnt");
    CSprite *s = ResourceManager::GetSprite("thing.def");
    ASSERT_TRUE(pic && b16 && pal && f && s);
    const TPalette16 picPal = pic->GetPalette(), palCopy = *pal, spritePal(s->GetPalette());
    const unsigned short pixel = *b16->GetMap(2, 1);
    // spoil every 16-bit colour
    pic->GetPalette().m_entries[33] ^= 0x1F;
    *b16->GetMap(2, 1) ^= 0x1F;
    pal->m_entries[33] ^= 0x1F;
    s->GetPalette()[33] ^= 0x1F;
    TPalette16 zero;
    f->SetPalette(zero);
    ResourceManager::RemapGraphics();
    EXPECT_EQ(pic->GetPalette().m_entries[33], picPal.m_entries[33]);
    EXPECT_EQ(*b16->GetMap(2, 1), pixel);
    EXPECT_EQ(pal->m_entries[33], palCopy.m_entries[33]);
    EXPECT_EQ(s->GetPalette()[33], spritePal.m_entries[33]);
    EXPECT_EQ(f->GetPalette().m_entries[33], palCopy.m_entries[33]);

    // saturating applies the brightening step to the 24-bit palettes first
    const TPalette24 before24 = pic->GetPalette24();
    TPalette24 want24 = before24;
    want24.AdjustHSV(-1.0f, -1.0f, 1.5f, 1.2f);
    TPalette24 wantSprite24 = *s->GetPalette24();
    wantSprite24.AdjustHSV(-1.0f, -1.0f, 1.5f, 1.2f);
    ResourceManager::SaturateGraphics();
    EXPECT_EQ(0, std::memcmp(pic->GetPalette24().m_entries, want24.m_entries, sizeof want24.m_entries));
    EXPECT_EQ(pic->GetPalette().m_entries[33], TPalette16(want24).m_entries[33]);
    EXPECT_EQ(0, std::memcmp(s->GetPalette24()->m_entries, wantSprite24.m_entries, sizeof wantSprite24.m_entries));
    EXPECT_EQ(s->GetPalette()[40], TPalette16(wantSprite24).m_entries[40]);
    EXPECT_EQ(pal->m_entries[33], palCopy.m_entries[33]); // palettes are read again as stored
    EXPECT_NE(0, std::memcmp(want24.m_entries, before24.m_entries, sizeof want24.m_entries)); // a real change

    ResourceManager::Dispose(pic);
    ResourceManager::Dispose(b16);
    ResourceManager::Dispose(pal);
    ResourceManager::Dispose(f);
    ResourceManager::Dispose(s);
}

TEST_F(CacheFolder, ASpriteWithAFrameUnderItsOwnKeyIsRefusedAsDamaged)
{
    for (const char *name : {"clash.def", "clashsprite.def"}) {
        testing::internal::CaptureStdout();
        CSprite *s = ResourceManager::GetSprite(name);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), missingText("GetSprite", "sprite", name, dir, "cvsprite.lod"));
        // the default member under the requested name, cached under it
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->GetNumFrames(0), 1);
        EXPECT_STREQ(s->GetFrame(0, 0)->get_Name(), "dfltfr");
        EXPECT_EQ(ResourceManager::PeekCache(name), s);
        // a second request is a silent cache hit
        testing::internal::CaptureStdout();
        CSprite *again = ResourceManager::GetSprite(name);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(again, s);
        // giving both back deletes it with its frame; the refused member's
        // frames were given back when it was refused
        ResourceManager::Dispose(again);
        ResourceManager::Dispose(s);
        EXPECT_EQ(ResourceManager::PeekCache(name), nullptr);
        EXPECT_EQ(ResourceManager::PeekCache("dfltfr"), nullptr);
        EXPECT_EQ(ResourceManager::PeekCache("okframe"), nullptr);
        EXPECT_TRUE(ResourceManager::CachedResources().empty()) << name;
    }
}

TEST_F(CacheFolder, RemapReadsPalettesAndPicturesAgainByTheirFullMemberName)
{
    TPalette16 *pal = ResourceManager::GetPalette("longpalette.pal");
    Bitmap16Bit *pic = ResourceManager::GetBitmap16("longpicture.pcx");
    ASSERT_TRUE(pal && pic);
    EXPECT_STREQ(pal->get_Name(), "longpalette."); // a resource keeps 12 characters
    EXPECT_EQ(ResourceManager::CachedMemberName(pal), "longpalette.pal");
    const TPalette16 palCopy = *pal;
    const unsigned short pixel = *pic->GetMap(3, 2);
    pal->m_entries[40] ^= 0x7FFF;
    *pic->GetMap(3, 2) ^= 0x7FFF;
    testing::internal::CaptureStdout();
    ResourceManager::RemapGraphics();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // no member reported missing
    // the members' own colours, not the defaults'
    EXPECT_EQ(pal->m_entries[40], palCopy.m_entries[40]);
    EXPECT_EQ(*pic->GetMap(3, 2), pixel);
    ResourceManager::Dispose(pal);
    ResourceManager::Dispose(pic);
}

TEST(GeneratedRivers, CycledRangesShowInTheTiles)
{
    openFolder(gameDir());
    const struct {
        const char *name;
        std::vector<std::pair<int, int>> ranges;
    } rivers[] = {
        {"clrrvr.def", {{183, 194}, {195, 200}}},
        {"mudrvr.def", {{228, 239}, {183, 188}, {240, 245}}},
        {"lavrvr.def", {{240, 248}}},
    };
    for (const auto &r : rivers) {
        CSprite *s = ResourceManager::GetSprite(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        std::vector<int> seen(r.ranges.size(), 0);
        for (int i = 0; i < s->GetNumFrames(0); ++i) {
            const CSpriteFrame *f = s->GetFrame(0, i);
            int framePixels = 0;
            for (int y = 0; y < f->GetHeight(); ++y)
                for (int x = 0; x < f->GetWidth(); ++x) {
                    const int v = f->GetPixel(x, y);
                    for (size_t k = 0; k < r.ranges.size(); ++k)
                        if (v >= r.ranges[k].first && v <= r.ranges[k].second) {
                            ++seen[k];
                            ++framePixels;
                        }
                }
            EXPECT_GT(framePixels, 0) << r.name << " frame " << i;
        }
        for (size_t k = 0; k < r.ranges.size(); ++k)
            EXPECT_GT(seen[k], 13 * 8) << r.name << " range " << r.ranges[k].first;
        ResourceManager::Dispose(s);
    }
    ResourceManager::Close();
}

} // namespace
