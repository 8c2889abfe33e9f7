// The game folder writer: member name rules, the executable stub, and
// archives that the reader takes back; and the generated test folder.
#include "GameGen.h"
#include "LODFile.h"
#include "ResourceManager.h"
#include "TextResource.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string gameDir()
{
    const char *env = std::getenv("CV_TEST_GAME_DIR");
    return env ? env : CV_TEST_GAME_DIR;
}

class GameWriterTest : public TTempFolderTest {
protected:
    GameWriterTest() : TTempFolderTest("cv-gamegen") {}
};

TEST_F(GameWriterTest, RefusesNamesTheCacheCannotTellApart)
{
    struct Case {
        const char *what;
        const char *first;
        bool firstInSprites;
        const char *second;
        bool secondInSprites;
        const char *clash;  // expected in the message; null: accepted
    };
    const Case cases[] = {
        {"same name", "a.txt", false, "a.txt", false, "\"a.txt\" (cvbitmap.lod) and \"a.txt\" (cvbitmap.lod)"},
        {"letter case", "Edit.TXT", false, "edit.txt", false, "\"edit.txt\" (cvbitmap.lod) and \"Edit.TXT\""},
        {"first 12 characters", "abcdefghijkl.a", false, "ABCDEFGHIJKL.b", true,
         "\"ABCDEFGHIJKL.b\" (cvsprite.lod) and \"abcdefghijkl.a\" (cvbitmap.lod)"},
        {"across archives", "x.def", true, "X.DEF", false, "\"x.def\" (cvsprite.lod) and \"X.DEF\" (cvbitmap.lod)"},
        {"different in the 12th character", "abcdefghijk1.a", false, "abcdefghijk2.a", false, nullptr},
    };
    for (const Case &c : cases) {
        gamegen::GameFolder g;
        (c.firstInSprites ? g.spriteLod : g.bitmapLod).push_back({c.first, 1, {1}, false});
        (c.secondInSprites ? g.spriteLod : g.bitmapLod).push_back({c.second, 1, {2}, false});
        std::string error;
        const bool ok = gamegen::writeGameFolder(g, dir.string(), &error);
        if (c.clash) {
            EXPECT_FALSE(ok) << c.what;
            EXPECT_NE(std::string::npos, error.find(c.clash)) << c.what << ": " << error;
        } else {
            EXPECT_TRUE(ok) << c.what << ": " << error;
        }
    }
}

TEST_F(GameWriterTest, RefusesNamesThatDoNotFitAnEntry)
{
    for (const std::string &name : {std::string(16, 'n'), std::string()}) {
        gamegen::GameFolder g;
        g.addBitmap(name, 1, {1});
        std::string error;
        EXPECT_FALSE(gamegen::writeGameFolder(g, dir.string(), &error)) << name;
        EXPECT_NE(std::string::npos, error.find("longer than 15")) << error;
        EXPECT_FALSE(fs::exists(dir / "data")) << "nothing is written for a refused folder";
    }
    gamegen::GameFolder g;
    g.addBitmap(std::string(15, 'n'), 1, {1});
    std::string error;
    EXPECT_TRUE(gamegen::writeGameFolder(g, dir.string(), &error)) << error;
}

TEST_F(GameWriterTest, WritesStubAndReadableArchives)
{
    gamegen::GameFolder g;
    g.addText("zz.txt", "line one\nline two\n");
    g.addText("AA.txt", std::string(3000, 'a') + "\n", true);
    g.addBitmap("mid.dat", 1, {1, 2, 3}, false);
    g.addSprite("one.def", 65, std::vector<unsigned char>(500, 7), true);
    std::string error;
    ASSERT_TRUE(gamegen::writeGameFolder(g, (dir / "game").string(), &error)) << error;

    struct stat st;
    ASSERT_EQ(0, ::stat((dir / "game/corvanth").c_str(), &st));
    EXPECT_EQ(0755u, st.st_mode & 0777u);

    LODFile bitmaps;
    ASSERT_EQ(0, bitmaps.open((dir / "game/data/cvbitmap.lod").c_str(), 1));
    ASSERT_EQ(3, bitmaps.entryCount());
    EXPECT_STREQ("AA.txt", bitmaps.entry(0).name);  // sorted without regard to case
    EXPECT_STREQ("mid.dat", bitmaps.entry(1).name);
    EXPECT_STREQ("zz.txt", bitmaps.entry(2).name);
    EXPECT_GT(bitmaps.getItemIndex("aa.txt")->compressedSize, 0);
    EXPECT_EQ(0, bitmaps.getItemIndex("mid.dat")->compressedSize);
    const LODEntry *text = bitmaps.getItemIndex("zz.txt");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(2, text->type);
    std::string bytes(static_cast<size_t>(text->size), '\0');
    ASSERT_TRUE(bitmaps.pointAt("zz.txt"));
    ASSERT_EQ(0, bitmaps.read(&bytes[0], text->size));
    EXPECT_EQ("line one\r\nline two\r\n", bytes);

    LODFile sprites;
    ASSERT_EQ(0, sprites.open((dir / "game/data/cvsprite.lod").c_str(), 1));
    ASSERT_EQ(1, sprites.entryCount());
    EXPECT_EQ(65, sprites.entry(0).type);

    // Writing again over an existing folder replaces the archives.
    gamegen::GameFolder smaller;
    smaller.addText("only.txt", "x\n");
    ASSERT_TRUE(gamegen::writeGameFolder(smaller, (dir / "game").string(), &error)) << error;
    ASSERT_EQ(0, bitmaps.open((dir / "game/data/cvbitmap.lod").c_str(), 1));
    EXPECT_EQ(1, bitmaps.entryCount());
}

// The archive writer reports each member only when the folder is written
// verbosely; a quiet write says nothing and leaves the process's standard
// output alone, so that what another thread prints meanwhile still arrives.
TEST_F(GameWriterTest, WritesQuietlyOrWithAMemberReportAndLeavesStandardOutputAlone)
{
    gamegen::GameFolder g;
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%03d.dat", i);
        g.addBitmap(name, 1, std::vector<unsigned char>(64, static_cast<unsigned char>(i)), false);
    }
    std::string error;

    testing::internal::CaptureStdout();
    ASSERT_TRUE(gamegen::writeGameFolder(g, (dir / "loud").string(), &error, true)) << error;
    const std::string loud = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, loud.find("m000.dat added at file offset: ")) << loud.substr(0, 200);
    EXPECT_NE(std::string::npos, loud.find("m199.dat added at file offset: "));

    std::atomic<bool> done(false);
    std::atomic<int> printed(0);
    testing::internal::CaptureStdout();
    std::thread other([&] {
        while (!done.load()) {
            std::printf("other thread %d\n", printed.load());
            std::fflush(stdout);
            ++printed;
        }
    });
    while (printed.load() == 0)
        std::this_thread::yield();
    const bool written = gamegen::writeGameFolder(g, (dir / "quiet").string(), &error);
    done = true;
    other.join();
    const std::string quiet = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(std::string::npos, quiet.find("added at file offset"));
    int arrived = 0;
    for (std::string::size_type at = quiet.find("other thread "); at != std::string::npos;
         at = quiet.find("other thread ", at + 1))
        ++arrived;
    EXPECT_EQ(printed.load(), arrived) << "lines the other thread printed while the folder was written were lost";
}

TEST_F(GameWriterTest, ReportsAFolderThatCannotBeMade)
{
    const fs::path blocker = dir / "file";
    FILE *f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    gamegen::GameFolder g;
    g.addText("a.txt", "a\n");
    std::string error;
    EXPECT_FALSE(gamegen::writeGameFolder(g, (blocker / "game").string(), &error));
    EXPECT_NE(std::string::npos, error.find("cannot create")) << error;
}

// The folder that the test fixture generated: every member name unique for
// the cache, both archives sorted, some members stored and some compressed,
// and the text pipeline samples readable through the resource manager.
TEST(GeneratedGameFolder, IsCompleteAndReadsBack)
{
    gamegen::GameFolder g;
    gamegen::buildGameFolder(g);
    std::string error;
    EXPECT_TRUE(gamegen::checkMemberNames(g, &error)) << error;

    const std::string data = gameDir() + "/data/";
    int stored = 0, compressed = 0;
    for (const char *name : {"cvbitmap.lod", "cvsprite.lod"}) {
        LODFile lod;
        ASSERT_EQ(0, lod.open((data + name).c_str(), 1)) << name;
        for (int i = 0; i < lod.entryCount(); ++i) {
            if (i > 0) {
                EXPECT_LT(LODFile::compare(&lod.entry(i - 1), &lod.entry(i)), 0) << name;
            }
            (lod.entry(i).compressedSize > 0 ? compressed : stored)++;
        }
    }
    EXPECT_GT(stored, 0);
    EXPECT_GT(compressed, 0);
    EXPECT_EQ(0, ::access((gameDir() + "/corvanth").c_str(), X_OK));

    ResourceManager::SetPath(data.c_str());
    ASSERT_TRUE(ResourceManager::Open(true, true));
    {
        TResourcePtr<TTextResource> lines(ResourceManager::GetText("fndlines.txt"));
        ASSERT_NE(nullptr, lines.get());
        ASSERT_EQ(7, lines->GetNumberOfStrings());
        EXPECT_STREQ("Quoted line, kept without its quotes", lines->GetText(1));
        EXPECT_STREQ("A \"doubled\" quote becomes one", lines->GetText(2));
        EXPECT_STREQ("Trailing tabs are cut", lines->GetText(3));
        EXPECT_STREQ("", lines->GetText(4));
        EXPECT_STREQ("Quoted with tabs after the quote", lines->GetText(5));

        TResourcePtr<TSpreadsheetResource> table(ResourceManager::GetSpreadsheet("fndtable.txt"));
        ASSERT_NE(nullptr, table.get());
        ASSERT_EQ(5, table->GetNumberOfRows());
        EXPECT_STREQ("Weight", table->GetSpreadsheet(0, 2));
        EXPECT_STREQ("", table->GetSpreadsheet(2, 3));
        EXPECT_STREQ("a \"quoted\" note", table->GetSpreadsheet(3, 3));
        EXPECT_EQ(3, table->GetNumberOfColumns(4));

        TResourcePtr<TGenericResource> packed(ResourceManager::GetResource("fndpacked.dat"));
        ASSERT_NE(nullptr, packed.get());
        EXPECT_EQ(4096, packed->get_Size());
        EXPECT_EQ('H', packed->get_Data()[4095]);
    }
    ResourceManager::Close();
}

} // namespace
