// What the graphic getters make grows with the distinct bytes they read, not
// with the names that point at them: the names of missing (or damaged)
// members share the one resource made from the default member, and names
// whose directory entries point at one stored range share the one resource
// made from it. Each such name is another key of the cache for that resource,
// and goes with it. A range refused as damaged (a damaged default too) is
// decoded once, not once a name.

#include "Bitmap.h"
#include "CSprite.h"
#include "Font.h"
#include "GenArt.h"
#include "Palette.h"
#include "ResourceManager.h"
#include "support/GfxGameFolder.h"
#include "support/LodImage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace gamegen;
using lodimage::Bytes;

// Names of one archive that share one stored body of bytes.
struct TBody {
    std::vector<std::string> names;
    Bytes bytes;
    bool compress;
};

// An archive image whose entries of one body all point at its one stored range.
Bytes archiveOf(const std::vector<TBody> &bodies)
{
    size_t count = 0;
    for (const TBody &b : bodies)
        count += b.names.size();
    const size_t start = 92 + count * 32;
    std::vector<lodimage::RawEntry> entries;
    Bytes data;
    for (const TBody &b : bodies) {
        const Bytes stored = b.compress ? lodimage::zlibOf(b.bytes) : b.bytes;
        const int32_t offset = static_cast<int32_t>(start + data.size());
        for (const std::string &name : b.names)
            entries.push_back({name, offset, static_cast<int32_t>(b.bytes.size()), 1,
                               b.compress ? static_cast<int32_t>(stored.size()) : 0});
        data.insert(data.end(), stored.begin(), stored.end());
    }
    std::sort(entries.begin(), entries.end(),
              [](const lodimage::RawEntry &a, const lodimage::RawEntry &b) { return a.name < b.name; });
    return lodimage::archiveImage(entries, static_cast<int32_t>(count), count, data);
}

std::vector<std::string> names(const std::string &stem, const std::string &ext, int n)
{
    std::vector<std::string> list;
    for (int i = 0; i < n; ++i)
        list.push_back(stem + std::to_string(i) + ext);
    return list;
}

Palette768 testPalette(int salt)
{
    Palette768 p;
    for (int i = 0; i < 256; ++i)
        p.set(i, (i * 3 + salt) & 0xFF, (i * 7 + salt) & 0xFF, (255 - i) & 0xFF);
    return p;
}

// A sprite of `entries` entries that all name one frame.
Bytes spriteOf(const char *frameName, int entries, int salt)
{
    Canvas c(32, 32, 0);
    c.fillRect(2, 2, 20, 20, static_cast<unsigned char>(40 + salt));
    std::vector<DefFrame> frames(static_cast<size_t>(entries), DefFrame{frameName, c, 3, true});
    return buildDef(67, 32, 32, testPalette(salt), {DefSequence{0, frames}});
}

const int kDefaultEntries = 6; // entries of "default.def", all one frame
const int kN = 3;              // names per request round: N, then 8N
const int kRangeNames = 16;    // directory names at each shared stored range

class SharedResults : public ::testing::Test {
protected:
    static std::string dir;
    static void SetUpTestSuite()
    {
        dir = makeTempFolder("cv-gfx-sharing").string() + "/";
        Canvas pic(5, 4, 0);
        for (int i = 0; i < 20; ++i)
            pic.px[i] = static_cast<unsigned char>(i * 11);
        Bytes damaged = buildPicture8(pic, testPalette(1));
        damaged[0] = 19; // pixel data size not width x height
        const std::vector<TBody> bitmaps = {
            {{"game.pal"}, buildPaletteMember(testPalette(4)), false},
            {{"default.pcx"}, buildPicture8(Canvas(3, 3, 7), testPalette(2)), true},
            {{"dfault24.pcx"}, buildPicture24(2, 2, pixels24(4, 9)), false},
            {{"default.pal"}, buildPaletteMember(testPalette(5)), true},
            {{"default.fnt"}, buildFontMember(), true},
            {names("pic", ".pcx", kRangeNames), buildPicture8(pic, testPalette(1)), false},
            {names("zpic", ".pcx", kRangeNames), buildPicture8(pic, testPalette(3)), true},
            {names("pt", ".pcx", kRangeNames), buildPicture24(4, 3, pixels24(12, 3)), true},
            {names("pal", ".pal", kRangeNames), buildPaletteMember(testPalette(6)), false},
            {names("fnt", ".fnt", kRangeNames), buildFontMember(), true},
            {names("bad", ".pcx", kRangeNames), damaged, true},
        };
        const std::vector<TBody> sprites = {
            {{"default.def"}, spriteOf("dfltfr", kDefaultEntries, 7), true},
            {names("spr", ".def", kRangeNames), spriteOf("sprfr", 3, 8), true},
        };
        // a folder whose defaults are damaged
        Bytes cutSprite = spriteOf("dfltfr", kDefaultEntries, 7);
        cutSprite.resize(cutSprite.size() - 40); // the last frame cut short
        const std::vector<TBody> damagedBitmaps = {
            {{"game.pal"}, buildPaletteMember(testPalette(4)), false},
            {{"default.pcx"}, damaged, true},
        };
        const std::vector<TBody> damagedSprites = {{{"default.def"}, cutSprite, true}};
        std::filesystem::create_directory(dir + "damaged");
        for (const auto &archive : {std::make_pair("cvbitmap.lod", archiveOf(bitmaps)),
                                    std::make_pair("cvsprite.lod", archiveOf(sprites)),
                                    std::make_pair("damaged/cvbitmap.lod", archiveOf(damagedBitmaps)),
                                    std::make_pair("damaged/cvsprite.lod", archiveOf(damagedSprites))}) {
            std::ofstream out(dir + archive.first, std::ios::binary);
            out.write(reinterpret_cast<const char *>(archive.second.data()),
                      static_cast<std::streamsize>(archive.second.size()));
        }
    }
    static void TearDownTestSuite()
    {
        ResourceManager::Close();
        removeTempFolder(dir);
    }
    void SetUp() override
    {
        ResourceManager::Close();
        ResourceManager::SetPath(dir.c_str());
        ASSERT_TRUE(ResourceManager::Open(true, true));
        ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    }
    void TearDown() override
    {
        EXPECT_TRUE(ResourceManager::CachedResources().empty()) << "a test left references behind";
        ResourceManager::Close();
    }

    static std::string missingText(const char *getter, const char *kind, const std::string &name, bool sprites,
                                   const std::string &folder = dir)
    {
        return "\n------------------------------\nResourceManager::" + std::string(getter) + " could not find the '" +
               kind + "' resource '" + name + "' in the file '" + folder + (sprites ? "cvsprite.lod" : "cvbitmap.lod") +
               "'.\n------------------------------\n\n";
    }
};
std::string SharedResults::dir;

// One cached getter: how to call it and what its missing message says.
struct TGetterRow {
    const char *getter, *kind;
    bool sprites;
    const char *ext;
    const char *defaultName;
    std::function<resource *(const char *)> get;
    uint64_t decodes; // members decoded for one body (a font is coloured with "game.pal")
    void dispose(resource *r) const
    {
        if (sprites)
            ResourceManager::Dispose(static_cast<CSprite *>(r));
        else
            ResourceManager::Dispose(r);
    }
};

const TGetterRow kGetters[] = {
    {"GetBitmap8", "bitmap8", false, ".pcx", "default.pcx",
     [](const char *n) -> resource * { return ResourceManager::GetBitmap816(n); }, 1},
    {"GetBitmap24", "bitmap24", false, ".pcx", "dfault24.pcx",
     [](const char *n) -> resource * { return ResourceManager::GetBitmap24(n); }, 1},
    {"GetBitmap16", "bitmap24", false, ".pcx", "dfault24.pcx",
     [](const char *n) -> resource * { return ResourceManager::GetBitmap16(n); }, 1},
    {"GetPalette", "palette", false, ".pal", "default.pal",
     [](const char *n) -> resource * { return ResourceManager::GetPalette(n); }, 1},
    {"GetFont", "font", false, ".fnt", "default.fnt",
     [](const char *n) -> resource * { return ResourceManager::GetFont(n); }, 2},
    {"GetSprite", "sprite", true, ".def", "default.def",
     [](const char *n) -> resource * { return ResourceManager::GetSprite(n); }, 1},
};

// The references each frame of the cache holds, by frame name.
std::vector<int> frameReferences()
{
    std::vector<int> counts;
    for (resource *r : ResourceManager::CachedResources())
        if (dynamic_cast<CSpriteFrame *>(r))
            counts.push_back(r->GetReferenceCount());
    return counts;
}

TEST_F(SharedResults, MissingNamesShareTheOneDefaultResource)
{
    for (const TGetterRow &g : kGetters) {
        SCOPED_TRACE(g.getter);
        size_t heldAtN = 0;
        for (const int n : {kN, 8 * kN}) {
            const std::vector<std::string> gone = names(std::string("gone") + std::to_string(n) + "-", g.ext, n);
            // the framed message once for each name, then the default
            std::string want;
            std::vector<resource *> got;
            const uint64_t decodedBefore = ResourceManager::MembersDecoded();
            testing::internal::CaptureStdout();
            for (const std::string &name : gone) {
                got.push_back(g.get(name.c_str()));
                want += missingText(g.getter, g.kind, name, g.sprites);
            }
            EXPECT_EQ(testing::internal::GetCapturedStdout(), want);
            EXPECT_EQ(ResourceManager::MembersDecoded() - decodedBefore, g.decodes) << n << " names, one decode";
            ASSERT_NE(got[0], nullptr);
            EXPECT_STREQ(got[0]->get_Name(), g.defaultName);
            EXPECT_EQ(std::set<resource *>(got.begin(), got.end()).size(), 1u) << n << " names, one default";
            // a second request for each name is a silent cache hit
            testing::internal::CaptureStdout();
            for (const std::string &name : gone)
                got.push_back(g.get(name.c_str()));
            ResourceManager::RemapGraphics(); // each resource once, read by its own member's name
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            EXPECT_EQ(std::set<resource *>(got.begin(), got.end()).size(), 1u);
            EXPECT_EQ(got[0]->GetReferenceCount(), 2 * n);
            // what is held does not grow with the names
            const size_t held = ResourceManager::CachedResources().size();
            if (n == kN)
                heldAtN = held;
            EXPECT_EQ(held, heldAtN) << n << " names";
            EXPECT_EQ(held, g.sprites ? 2u : 1u); // the default (and its one frame)
            if (g.sprites) {
                EXPECT_EQ(frameReferences(), std::vector<int>{kDefaultEntries}); // one sprite's entries
            }
            // the last reference deletes it, with every name pointing at it
            for (resource *r : got)
                g.dispose(r);
            EXPECT_TRUE(ResourceManager::CachedResources().empty());
            for (const std::string &name : gone)
                EXPECT_EQ(ResourceManager::PeekCache(name.c_str()), nullptr) << name;
        }
        // a later request is read again, and reported again
        const std::vector<std::string> gone = names("later", g.ext, kN);
        std::vector<resource *> got;
        const uint64_t decodedBefore = ResourceManager::MembersDecoded();
        testing::internal::CaptureStdout();
        for (const std::string &name : gone)
            got.push_back(g.get(name.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStdout().size(),
                  3 * missingText(g.getter, g.kind, gone[0], g.sprites).size());
        EXPECT_EQ(ResourceManager::MembersDecoded() - decodedBefore, g.decodes);
        ASSERT_NE(got[0], nullptr);
        // emptying the cache while they are held drops the names at once; the
        // resource stays alive for its holders
        ResourceManager::Expunge();
        for (const std::string &name : gone)
            EXPECT_EQ(ResourceManager::PeekCache(name.c_str()), nullptr) << name;
        EXPECT_STREQ(got[2]->get_Name(), g.defaultName);
        for (resource *r : got)
            g.dispose(r);
        if (g.sprites) {
            // the frames, expunged while the sprite held them, went with it
            EXPECT_EQ(ResourceManager::PeekCache("dfltfr"), nullptr);
        }
    }
}

TEST_F(SharedResults, NamesAtOneStoredRangeShareOneResource)
{
    const struct {
        const char *stem;
        const TGetterRow &g;
        size_t held; // resources the cache holds for the body
    } rows[] = {
        {"pic", kGetters[0], 1},  {"zpic", kGetters[0], 1}, {"pt", kGetters[1], 1}, {"pt", kGetters[2], 1},
        {"pal", kGetters[3], 1},  {"fnt", kGetters[4], 1},  {"spr", kGetters[5], 2},
    };
    for (const auto &row : rows) {
        const TGetterRow &g = row.g;
        SCOPED_TRACE(std::string(g.getter) + " " + row.stem);
        for (const int n : {kRangeNames / 8, kRangeNames}) {
            const std::vector<std::string> list = names(row.stem, g.ext, n);
            std::vector<resource *> got;
            const uint64_t decodedBefore = ResourceManager::MembersDecoded();
            testing::internal::CaptureStdout();
            for (const std::string &name : list)
                got.push_back(g.get(name.c_str()));
            for (const std::string &name : list)
                got.push_back(g.get(name.c_str()));
            EXPECT_EQ(ResourceManager::MembersDecoded() - decodedBefore, g.decodes) << n << " names, one decode";
            ResourceManager::RemapGraphics();
            EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // nothing is missing
            ASSERT_NE(got[0], nullptr);
            EXPECT_STREQ(got[0]->get_Name(), list[0].c_str()); // made under the first name read
            EXPECT_EQ(std::set<resource *>(got.begin(), got.end()).size(), 1u) << n << " names, one body";
            EXPECT_EQ(ResourceManager::CachedResources().size(), row.held) << n << " names";
            if (g.sprites) {
                EXPECT_EQ(frameReferences(), std::vector<int>{3}); // one sprite's three entries
            }
            for (resource *r : got)
                g.dispose(r);
            EXPECT_TRUE(ResourceManager::CachedResources().empty());
            for (const std::string &name : list)
                EXPECT_EQ(ResourceManager::PeekCache(name.c_str()), nullptr) << name;
        }
    }
}

TEST_F(SharedResults, TheGettersOfOneRangeKeepTheirOwnClasses)
{
    // the 24-bit and the 16-bit getter read one range into pictures of their
    // own classes; a name of one getter is taken for the other
    std::vector<resource *> got;
    auto get24 = [&](const char *name) { return got.emplace_back(ResourceManager::GetBitmap24(name)); };
    auto get16 = [&](const char *name) { return got.emplace_back(ResourceManager::GetBitmap16(name)); };
    resource *b24 = get24("pt0.pcx");
    resource *b16 = get16("pt1.pcx");
    ASSERT_TRUE(dynamic_cast<Bitmap24Bit *>(b24) && dynamic_cast<Bitmap16Bit *>(b16));
    EXPECT_EQ(get24("pt2.pcx"), b24);
    EXPECT_EQ(get16("pt3.pcx"), b16);
    testing::internal::CaptureStdout();
    resource *other = get16("pt2.pcx"); // held by the 24-bit picture
    EXPECT_EQ(testing::internal::GetCapturedStdout(), missingText("GetBitmap16", "bitmap24", "pt2.pcx", false));
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->get_Name(), "dfault24.pcx");
    // the report lists every key once: the names with the resource each points at
    const std::string report = dir + "report.txt";
    EXPECT_TRUE(ResourceManager::Report(report.c_str()));
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(report.c_str());
    EXPECT_EQ(text, " dfault24.pcx:  dfault24.pcx 0x00000012 1\n"
                    "      pt0.pcx:       pt0.pcx 0x00000011 2\n"
                    "      pt1.pcx:       pt1.pcx 0x00000012 2\n"
                    "      pt2.pcx:       pt0.pcx 0x00000011 2\n"
                    "      pt3.pcx:       pt1.pcx 0x00000012 2\n");
    for (resource *r : got)
        ResourceManager::Dispose(r);
}

TEST_F(SharedResults, TwoGettersOfOneDefaultMemberEachShareADefaultOfTheirOwnClass)
{
    // the 24-bit and the 16-bit getter both fall back to "dfault24.pcx": once
    // the 24-bit getter holds that key, the 16-bit getter's default is made
    // once under the first name missing there, and shared by the names after
    for (const bool sixteenFirst : {false, true}) {
        std::vector<resource *> got;
        const TGetterRow &first = kGetters[sixteenFirst ? 2 : 1], &second = kGetters[sixteenFirst ? 1 : 2];
        resource *d1 = got.emplace_back(first.get("gone0.pcx"));
        ASSERT_NE(d1, nullptr);
        EXPECT_STREQ(d1->get_Name(), "dfault24.pcx");
        const uint64_t before = ResourceManager::MembersDecoded();
        testing::internal::CaptureStdout();
        resource *d2 = got.emplace_back(second.get("lost0.pcx"));
        for (int i = 1; i < 8 * kN; ++i)
            EXPECT_EQ(got.emplace_back(second.get(("lost" + std::to_string(i) + ".pcx").c_str())), d2) << i;
        EXPECT_EQ(got.emplace_back(second.get("lost0.pcx")), d2);
        std::string expected;
        for (int i = 0; i < 8 * kN; ++i)
            expected += missingText(second.getter, second.kind, "lost" + std::to_string(i) + ".pcx", false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected) << "one message a missing name";
        ASSERT_NE(d2, nullptr);
        EXPECT_NE(d2, d1);
        EXPECT_STREQ(d2->get_Name(), "lost0.pcx");
        EXPECT_EQ(dynamic_cast<Bitmap16Bit *>(sixteenFirst ? d1 : d2) != nullptr, true);
        EXPECT_EQ(dynamic_cast<Bitmap24Bit *>(sixteenFirst ? d2 : d1) != nullptr, true);
        EXPECT_EQ(ResourceManager::MembersDecoded() - before, 1u);
        for (resource *r : got)
            ResourceManager::Dispose(r);
        EXPECT_TRUE(ResourceManager::CachedResources().empty());
    }
}

TEST_F(SharedResults, NamesAtOneDamagedRangeShareTheDefault)
{
    const TGetterRow &g = kGetters[0];
    const std::vector<std::string> list = names("bad", ".pcx", kRangeNames);
    std::string want;
    std::vector<resource *> got;
    const uint64_t decodedBefore = ResourceManager::MembersDecoded();
    testing::internal::CaptureStdout();
    for (const std::string &name : list) {
        got.push_back(g.get(name.c_str()));
        want += missingText(g.getter, g.kind, name, false);
    }
    for (const std::string &name : list)
        got.push_back(g.get(name.c_str())); // silent cache hits
    EXPECT_EQ(testing::internal::GetCapturedStdout(), want);
    EXPECT_EQ(ResourceManager::MembersDecoded() - decodedBefore, 2u); // the damaged member once, the default once
    ASSERT_NE(got[0], nullptr);
    EXPECT_STREQ(got[0]->get_Name(), "default.pcx");
    EXPECT_EQ(std::set<resource *>(got.begin(), got.end()).size(), 1u);
    EXPECT_EQ(ResourceManager::CachedResources().size(), 1u);
    for (resource *r : got)
        g.dispose(r);
    for (const std::string &name : list)
        EXPECT_EQ(ResourceManager::PeekCache(name.c_str()), nullptr) << name;
}

TEST_F(SharedResults, ADamagedDefaultIsTriedOnce)
{
    ResourceManager::Close();
    ResourceManager::SetPath((dir + "damaged/").c_str());
    ASSERT_TRUE(ResourceManager::Open(true, true));
    for (const TGetterRow &g : {kGetters[0], kGetters[5]}) {
        SCOPED_TRACE(g.getter);
        const uint64_t decodedBefore = ResourceManager::MembersDecoded();
        for (const int n : {kN, 8 * kN}) {
            const std::vector<std::string> gone = names(std::string("gone") + std::to_string(n) + "-", g.ext, n);
            // the framed message twice for each name, and null
            std::string want;
            testing::internal::CaptureStdout();
            for (const std::string &name : gone) {
                EXPECT_EQ(g.get(name.c_str()), nullptr) << name;
                const std::string once = missingText(g.getter, g.kind, name, g.sprites, dir + "damaged/");
                want += once + once;
            }
            EXPECT_EQ(testing::internal::GetCapturedStdout(), want);
            EXPECT_EQ(ResourceManager::MembersDecoded() - decodedBefore, 1u) << n << " names, one try of the default";
        }
        EXPECT_TRUE(ResourceManager::CachedResources().empty());
    }
}

TEST_F(SharedResults, OwnSpritesAreNeverSharedAndOrdinaryOnesStillAre)
{
    // A sprite its holder changes (the colour cycling of a tileset) is the
    // name's own: ordinary names of its stored range still share one sprite
    // without it, and the default made for missing names is never it.
    std::vector<CSprite *> got;
    auto own = [&](const char *name) { return got.emplace_back(ResourceManager::GetOwnSprite(name)); };
    auto get = [&](const char *name) { return got.emplace_back(ResourceManager::GetSprite(name)); };
    testing::internal::CaptureStdout();
    const uint64_t decodedBefore = ResourceManager::MembersDecoded();
    CSprite *held = get("spr0.def"); // held under a name that then gets its own
    CSprite *own0 = own("spr0.def");
    CSprite *own1 = own("spr1.def");
    EXPECT_EQ(ResourceManager::MembersDecoded() - decodedBefore, 3u);
    EXPECT_EQ(own("spr0.def"), own0); // the same name, the same sprite
    EXPECT_EQ(get("spr0.def"), own0);
    CSprite *shared = get("spr2.def");
    EXPECT_EQ(get("spr3.def"), shared); // ordinary names still share
    EXPECT_EQ(get("spr1.def"), own1);
    EXPECT_EQ(std::set<CSprite *>({held, own0, own1, shared}).size(), 4u);
    EXPECT_STREQ(own1->get_Name(), "spr1.def");
    EXPECT_EQ(frameReferences(), std::vector<int>{4 * 3}); // the frame is shared by name all the same
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // a missing name's own sprite is made from the default member under its name
    testing::internal::CaptureStdout();
    CSprite *ownGone = own("gone.def");
    EXPECT_EQ(own("gone.def"), ownGone);
    CSprite *dflt = get("lost.def");
    CSprite *ownDefault = own("default.def"); // the default's own name, owned
    CSprite *later = get("later.def");
    EXPECT_EQ(get("later2.def"), later);
    // a name held by another kind has no sprite of its own
    EXPECT_EQ(ResourceManager::GetOwnSprite("sprfr"), nullptr);
    const std::string once = missingText("GetSprite", "sprite", "sprfr", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              missingText("GetSprite", "sprite", "gone.def", true) +
                  missingText("GetSprite", "sprite", "lost.def", true) +
                  missingText("GetSprite", "sprite", "later.def", true) +
                  missingText("GetSprite", "sprite", "later2.def", true) + once + once);
    EXPECT_STREQ(ownGone->get_Name(), "gone.def");
    EXPECT_STREQ(dflt->get_Name(), "default.def");
    EXPECT_STREQ(later->get_Name(), "later.def");
    EXPECT_EQ(std::set<CSprite *>({ownGone, dflt, ownDefault, later}).size(), 4u);
    for (CSprite *s : got)
        ResourceManager::Dispose(s);
}

} // namespace
