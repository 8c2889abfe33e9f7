// The resource manager: opening the archives, the cache keyed by 12
// characters, the missing-member message, giving references back, and the
// text and data getters.
#include "Error.h"
#include "GameGen.h"
#include "LODFile.h"
#include "ResourceManager.h"
#include "TextResource.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class ResourceManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NO_THROW(s_dir = makeTempFolder("cv-rmtest"));
        gamegen::GameFolder g;
        g.addText("objnames.txt", "Stonewarden\nMirefang\n");
        g.addText("table.txt", "a\tb\nc\td\te\n", false);
        g.addText("abcdefghijkl.a", "first\n");
        g.addText("broken.txt", std::string("ok\r\r") + "tail", false);
        g.addText("packed.txt", std::string(2000, 'p') + "\n", true);
        g.addBitmap("blob.dat", 1, {1, 2, 3, 4, 5}, false);
        g.addSprite("mask.msk", 79, {9, 8, 7}, false);
        std::string error;
        ASSERT_TRUE(gamegen::writeGameFolder(g, s_dir.string(), &error)) << error;
        // A second member agreeing with another in its first 12 characters
        // (the generator refuses such names; foreign archives may hold them).
        LODFile lod;
        ASSERT_EQ(0, lod.open((s_dir / "data/cvbitmap.lod").c_str(), 0));
        LODEntry twin("abcdefghijkl.b", rtText, 8);
        ASSERT_EQ(0, lod.addItem(twin, "second\r\n", 1, false));
        // Damage the compressed member's stream in place.
        const LODEntry *e = lod.getItemIndex("packed.txt");
        ASSERT_TRUE(e && e->compressedSize > 0);
        const long at = e->offset + e->compressedSize / 2;
        lod.clear();
        FILE *f = std::fopen((s_dir / "data/cvbitmap.lod").c_str(), "rb+");
        std::fseek(f, at, SEEK_SET);
        std::fputc(0xFF ^ 0x5A, f);
        std::fputc(0x00, f);
        std::fclose(f);
    }
    static void TearDownTestSuite() { removeTempFolder(s_dir); }

    void SetUp() override
    {
        ResourceManager::SetPath((s_dir.string() + "/data/").c_str());
        ASSERT_TRUE(ResourceManager::Open(true, true));
    }
    void TearDown() override
    {
        EXPECT_TRUE(ResourceManager::CachedResources().empty()) << "a test left references behind";
        ResourceManager::Close();
    }

    static std::string folder() { return s_dir.string() + "/data/"; }

    static fs::path s_dir;
};

fs::path ResourceManagerTest::s_dir;

TEST_F(ResourceManagerTest, SecondRequestSharesTheCachedTable)
{
    TTextResource *a = ResourceManager::GetText("objnames.txt");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(2, a->GetNumberOfStrings());
    EXPECT_STREQ("Mirefang", a->GetText(1));
    TTextResource *b = ResourceManager::GetText("objnames.txt");
    EXPECT_EQ(a, b);
    EXPECT_EQ(2, a->GetReferenceCount());
    TTextResource *upper = ResourceManager::GetText("OBJNAMES.TXT");
    EXPECT_EQ(a, upper);
    EXPECT_EQ(3, a->GetReferenceCount());

    ResourceManager::Dispose(upper);
    ResourceManager::Dispose(b);
    EXPECT_EQ(a, ResourceManager::PeekCache("objnames.txt"));
    ResourceManager::Dispose(a);  // the last reference: removed and deleted
    EXPECT_EQ(nullptr, ResourceManager::PeekCache("objnames.txt"));

    TResourcePtr<TTextResource> again(ResourceManager::GetText("objnames.txt"));
    ASSERT_NE(nullptr, again.get());
    EXPECT_EQ(1, again->GetReferenceCount());
    EXPECT_STREQ("Stonewarden", again->GetText(0));
}

TEST_F(ResourceManagerTest, NamesAgreeingInTwelveCharactersShareOneEntry)
{
    TResourcePtr<TTextResource> a(ResourceManager::GetText("abcdefghijkl.a"));
    TResourcePtr<TTextResource> b(ResourceManager::GetText("ABCDEFGHIJKL.b"));
    ASSERT_NE(nullptr, a.get());
    EXPECT_EQ(a.get(), b.get());
    EXPECT_STREQ("first", b->GetText(0));
    EXPECT_STREQ("abcdefghijkl", a->get_Name());
}

TEST_F(ResourceManagerTest, MissingOrWrongTypeIsReportedAndNull)
{
    struct Case {
        const char *what;
        resource *(*get)(const char *);
        const char *name;
        const char *kind;
    };
    const Case cases[] = {
        {"text of a data member", [](const char *n) -> resource * { return ResourceManager::GetText(n); },
         "blob.dat", "text"},
        {"spreadsheet missing", [](const char *n) -> resource * { return ResourceManager::GetSpreadsheet(n); },
         "nothere.txt", "text"},
        {"data of a text member", [](const char *n) -> resource * { return ResourceManager::GetResource(n); },
         "table.txt", "data"},
        {"damaged compressed member",
         [](const char *n) -> resource * { return ResourceManager::GetText(n); }, "packed.txt", "text"},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, c.get(c.name)) << c.what;
        const std::string expected = std::string("\n------------------------------\n") +
                                     "ResourceManager::GetResource could not find the '" + c.kind +
                                     "' resource '" + c.name + "' in the file '" + folder() +
                                     "cvbitmap.lod'.\n------------------------------\n\n";
        EXPECT_EQ(expected, testing::internal::GetCapturedStdout()) << c.what;
    }
}

TEST_F(ResourceManagerTest, MessageKindWordsPerArchive)
{
    struct Case {
        EResourceType kind;
        bool sprites;
        const char *word;
    };
    const Case cases[] = {
        {rtNone, false, "null"},        {rtBitmap24, false, "bitmap24"}, {rtBitmap1555, false, "bitmap1555"},
        {rtMidi, false, "midi"},        {rtFont, false, "font"},         {rtPalette, false, "palette"},
        {rtSample, false, "0x20"},      {rtSprite, false, "0x40"},       {rtSprite, true, "sprite"},
        {rtSpriteFrame, true, "sprite frame"}, {rtCombatHero, true, "combat hero"}, {rtAdvMask, true, "advmask"},
        {rtText, true, "0x2"},          {static_cast<EResourceType>(200), true, "0xc8"},
    };
    for (const Case &c : cases) {
        const std::string text = ResourceManager::MissingResourceText("GetX", c.kind, "n.x", c.sprites);
        EXPECT_EQ(std::string("ResourceManager::GetX could not find the '") + c.word + "' resource 'n.x' in the file '" +
                      folder() + (c.sprites ? "cvsprite.lod" : "cvbitmap.lod") + "'.",
                  text);
    }
}

// One key space for every kind: a cached resource of another class under
// the requested name is refused, never handed out as the wrong class.
TEST_F(ResourceManagerTest, KindClashInTheCacheGivesNull)
{
    TResourcePtr<TTextResource> text(ResourceManager::GetText("table.txt"));
    ASSERT_NE(nullptr, text.get());
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, ResourceManager::GetSpreadsheet("table.txt"));
    EXPECT_EQ(nullptr, ResourceManager::GetResource("TABLE.TXT"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ResourceManager::GetResource cannot load 'table.txt'")) << out;
    EXPECT_EQ(1, text->GetReferenceCount());
    text = TResourcePtr<TTextResource>();
    // Once given back, the other kind loads normally.
    TResourcePtr<TSpreadsheetResource> sheet(ResourceManager::GetSpreadsheet("table.txt"));
    ASSERT_NE(nullptr, sheet.get());
    EXPECT_EQ(3, sheet->GetNumberOfColumns(1));
    EXPECT_STREQ("e", sheet->GetSpreadsheet(1, 2));
}

TEST_F(ResourceManagerTest, DisposeNeverDeletesAnotherResource)
{
    TTextResource *cached = ResourceManager::GetText("objnames.txt");
    ASSERT_NE(nullptr, cached);
    // A resource of the same name that the cache does not hold.
    const std::string bytes = "x\r\n";
    TTextResource *stranger = new TTextResource("objnames.txt", 3, bytes.data());
    stranger->AddRef();
    ResourceManager::Dispose(stranger);  // count 0, not the cache's: kept
    EXPECT_EQ(cached, ResourceManager::PeekCache("objnames.txt"));
    EXPECT_EQ(1, cached->GetReferenceCount());
    EXPECT_STREQ("x", stranger->GetText(0));
    delete stranger;
    // Unnamed resources and null are left alone too.
    TTextResource unnamed;
    ResourceManager::Dispose(&unnamed);
    ResourceManager::Dispose(static_cast<resource *>(nullptr));
    EXPECT_EQ(-1, unnamed.GetReferenceCount());
    ResourceManager::Dispose(cached);
}

TEST_F(ResourceManagerTest, ExpungeLeavesHeldResourcesAlive)
{
    TResourcePtr<TTextResource> held(ResourceManager::GetText("objnames.txt"));
    TTextResource *twice = ResourceManager::GetText("objnames.txt");
    ResourceManager::Expunge();
    EXPECT_TRUE(ResourceManager::CachedResources().empty());
    EXPECT_STREQ("Stonewarden", held->GetText(0));  // still valid
    // A new request builds a new table; the old one lives on for its holders.
    TResourcePtr<TTextResource> fresh(ResourceManager::GetText("objnames.txt"));
    ASSERT_NE(nullptr, fresh.get());
    EXPECT_NE(held.get(), fresh.get());
    EXPECT_EQ(1, fresh->GetReferenceCount());
    ResourceManager::Dispose(twice);
    EXPECT_EQ(1, held->GetReferenceCount());
    held = TResourcePtr<TTextResource>();  // last reference of the expunged table: deleted (no leak under ASan)
    EXPECT_EQ(fresh.get(), ResourceManager::PeekCache("objnames.txt"));
    fresh = TResourcePtr<TTextResource>();
}

TEST_F(ResourceManagerTest, DamagedTextMemberThrowsAndCachesNothing)
{
    EXPECT_THROW(ResourceManager::GetText("broken.txt"), TRuntimeError);
    EXPECT_THROW(ResourceManager::GetSpreadsheet("broken.txt"), TRuntimeError);
    EXPECT_EQ(nullptr, ResourceManager::PeekCache("broken.txt"));
}

TEST_F(ResourceManagerTest, RawDataAndRawAccess)
{
    TResourcePtr<TGenericResource> blob(ResourceManager::GetResource("blob.dat"));
    ASSERT_NE(nullptr, blob.get());
    ASSERT_EQ(5, blob->get_Size());
    EXPECT_EQ(4, blob->get_Data()[3]);
    EXPECT_EQ(5, ResourceManager::GetBitmapResourceSize("BLOB.DAT"));
    EXPECT_EQ(-1, ResourceManager::GetBitmapResourceSize("mask.msk"));  // in the other archive

    unsigned char b[3] = {};
    ASSERT_TRUE(ResourceManager::PointToSpriteResource("mask.msk"));
    EXPECT_EQ(0, ResourceManager::ReadFromSpriteResource(b, 3));
    EXPECT_EQ(7, b[2]);
    EXPECT_EQ(-1, ResourceManager::ReadFromSpriteResource(b, 1));  // past the member
    EXPECT_FALSE(ResourceManager::PointToBitmapResource("mask.msk"));
    EXPECT_EQ(-1, ResourceManager::ReadFromBitmapResource(b, 1));
    ASSERT_TRUE(ResourceManager::PointToBitmapResource("blob.dat"));
    EXPECT_EQ(0, ResourceManager::ReadFromBitmapResource(b, 2));
    EXPECT_EQ(2, b[1]);
}

TEST_F(ResourceManagerTest, ReportListsTheCacheInKeyOrder)
{
    TResourcePtr<TTextResource> t(ResourceManager::GetText("objnames.txt"));
    TResourcePtr<TGenericResource> r(ResourceManager::GetResource("blob.dat"));
    TResourcePtr<TGenericResource> r2(ResourceManager::GetResource("blob.dat"));
    const std::string path = (s_dir / "report.txt").string();
    ASSERT_TRUE(ResourceManager::Report(path.c_str()));
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("     blob.dat:      blob.dat 0x00000001 2\n"
              " objnames.txt:  objnames.txt 0x00000002 1\n",
              text);
    EXPECT_FALSE(ResourceManager::Report((s_dir / "no/such/dir").c_str()));
}

TEST_F(ResourceManagerTest, OpenOnlyWhatIsAskedFor)
{
    ResourceManager::Close();
    ResourceManager::SetPath((s_dir.string() + "/nowhere/").c_str());
    EXPECT_FALSE(ResourceManager::Open(true, true));
    EXPECT_TRUE(ResourceManager::Open(false, false));
    ResourceManager::SetPath(folder().c_str());
    EXPECT_TRUE(ResourceManager::Open(true, false));
    EXPECT_EQ(folder(), ResourceManager::GetPath());
    // The folder is cut to 4,095 characters.
    ResourceManager::SetPath(std::string(5000, 'f').c_str());
    EXPECT_EQ(4095u, std::string(ResourceManager::GetPath()).size());
    ResourceManager::SetPath(folder().c_str());
}

// Opening again from a folder without archives closes the archives opened
// before: Open reports the failure, whatever an earlier Open achieved, and
// lookups find nothing; an archive not asked for is left alone.
TEST_F(ResourceManagerTest, FailedReopenIsReportedAsFailure)
{
    struct Case {
        const char *what;
        bool sprites, bitmaps;  // asked for again from the empty folder
        bool spritesLeft, bitmapsLeft;
    };
    const Case cases[] = {
        {"both", true, true, false, false},
        {"bitmaps", false, true, true, false},
        {"sprites", true, false, false, true},
    };
    for (const Case &c : cases) {
        ResourceManager::Close();
        ResourceManager::SetPath(folder().c_str());
        ASSERT_TRUE(ResourceManager::Open(true, true)) << c.what;
        ResourceManager::SetPath((s_dir.string() + "/nowhere/").c_str());
        EXPECT_FALSE(ResourceManager::Open(c.sprites, c.bitmaps)) << c.what;
        EXPECT_FALSE(ResourceManager::Open(c.sprites, c.bitmaps)) << c.what << " (asked twice)";
        EXPECT_EQ(c.bitmapsLeft, ResourceManager::BitmapArchive().isOpen()) << c.what;
        EXPECT_EQ(c.spritesLeft, ResourceManager::SpriteArchive().isOpen()) << c.what;
        EXPECT_EQ(c.bitmapsLeft, ResourceManager::PointToBitmapResource("objnames.txt")) << c.what;
        EXPECT_EQ(c.spritesLeft, ResourceManager::PointToSpriteResource("mask.msk")) << c.what;
        // Back in the right folder, opening works again.
        ResourceManager::SetPath(folder().c_str());
        EXPECT_TRUE(ResourceManager::Open(true, true)) << c.what;
        EXPECT_TRUE(ResourceManager::BitmapArchive().exist("objnames.txt")) << c.what;
        EXPECT_TRUE(ResourceManager::SpriteArchive().exist("mask.msk")) << c.what;
    }
}

} // namespace
