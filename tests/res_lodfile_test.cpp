// The LOD archive: lookup, sequential reads of stored and compressed
// members, the writer, and refusal of damaged archives.
#include "LODFile.h"

#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/LodImage.h"
#include "support/LodReading.h"
#include "support/ReplacedNew.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace lodimage;

Bytes counting(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i * 7 + i / 256);
    return b;
}

// Bytes that do not compress (a fixed pseudo-random sequence).
Bytes noiseOf(size_t n)
{
    Bytes b(n);
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = static_cast<unsigned char>(x);
    }
    return b;
}

class LODFileTest : public TTempFolderTest {
protected:
    LODFileTest() : TTempFolderTest("cv-lodtest") {}

    std::string file(const std::string &name) const { return (dir / name).string(); }

    std::string writeImage(const Bytes &b, const std::string &name = "a.lod") const
    {
        std::ofstream out(file(name), std::ios::binary);
        out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
        return file(name);
    }

    // A created archive holding the given members, opened for writing.
    void build(LODFile &lod, const std::vector<std::pair<std::string, Bytes>> &members, bool compress)
    {
        ASSERT_EQ(0, lod.create(file("w.lod").c_str()));
        ASSERT_EQ(0, lod.open(file("w.lod").c_str(), 0));
        for (const auto &m : members) {
            LODEntry e(m.first.c_str(), 1, static_cast<int32_t>(m.second.size()));
            ASSERT_EQ(0, lod.addItem(e, m.second.data(), 1, compress)) << m.first;
        }
    }

    Bytes readWhole(LODFile &lod, const char *name)
    {
        const LODEntry *e = lod.getItemIndex(name);
        if (!e || !lod.pointAt(name))
            return {};
        Bytes b(static_cast<size_t>(e->size));
        EXPECT_EQ(0, lod.read(b.data(), e->size));
        return b;
    }
};

TEST_F(LODFileTest, FindsEveryNameInDirectoriesOfAnySize)
{
    // Names in sorted order; every directory size from 1 to 12 (the linear
    // tail of the search and the recursive halves), looked up in all cases.
    const char *names[] = {"a.pcx", "b.def", "c.txt", "default.pcx", "e.pal", "f.fnt",
                           "g.msk", "h.txt", "i.def", "j.def", "k.pcx", "longername15.tx"};
    for (size_t n = 1; n <= 12; ++n) {
        std::vector<RawEntry> entries;
        for (size_t i = 0; i < n; ++i)
            entries.push_back({names[i], 92 + static_cast<int32_t>(n) * 32, 0, 1, 0});
        LODFile lod;
        ASSERT_EQ(0, lod.open(writeImage(archiveImage(entries, static_cast<int32_t>(n), n)).c_str(), 1));
        for (size_t i = 0; i < n; ++i) {
            std::string upper = names[i];
            for (char &ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            ASSERT_TRUE(lod.exist(names[i])) << n << " " << names[i];
            EXPECT_EQ(static_cast<int>(i), lod.foundIndex());
            ASSERT_TRUE(lod.exist(upper.c_str())) << n << " " << upper;
            EXPECT_EQ(static_cast<int>(i), lod.foundIndex());
        }
        EXPECT_FALSE(lod.exist("0before"));
        EXPECT_FALSE(lod.exist("zz.after"));
        EXPECT_FALSE(lod.exist("cc.between"));
        EXPECT_FALSE(lod.exist("longername15"));  // the full name counts, not 12 characters
        EXPECT_EQ(-1, lod.foundIndex());
    }
}

TEST_F(LODFileTest, ReadsStoredAndCompressedMembersInPieces)
{
    const Bytes plain = counting(5000);
    const Bytes packed = zlibOf(plain);
    const int32_t dataStart = 92 + 2 * 32;
    const std::vector<RawEntry> entries = {
        {"packed.dat", dataStart, 5000, 1, static_cast<int32_t>(packed.size())},
        {"stored.dat", dataStart + static_cast<int32_t>(packed.size()), 5000, 1, 0},
    };
    Bytes data = packed;
    data.insert(data.end(), plain.begin(), plain.end());
    LODFile lod;
    ASSERT_EQ(0, lod.open(writeImage(archiveImage(entries, 2, 2, data)).c_str(), 1));
    for (const char *name : {"packed.dat", "STORED.DAT"}) {
        for (int again = 0; again < 2; ++again) {  // a second pointAt starts again at byte 0
            ASSERT_TRUE(lod.pointAt(name));
            Bytes a(12), b(100), rest(5000 - 112);
            ASSERT_EQ(0, lod.read(a.data(), 12));
            ASSERT_EQ(0, lod.read(b.data(), 100));
            EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 12), a) << name;
            EXPECT_EQ(Bytes(plain.begin() + 12, plain.begin() + 112), b) << name;
            ASSERT_EQ(0, lod.read(rest.data(), static_cast<int>(rest.size())));
            EXPECT_EQ(Bytes(plain.begin() + 112, plain.end()), rest) << name;
            // At the end: nothing more is handed out, and nothing is copied.
            unsigned char sentinel = 0xAB;
            EXPECT_EQ(-1, lod.read(&sentinel, 1));
            EXPECT_EQ(0xAB, sentinel);
            EXPECT_EQ(0, lod.read(&sentinel, 0));
        }
    }
    // A read past the end in one piece copies nothing either.
    ASSERT_TRUE(lod.pointAt("stored.dat"));
    Bytes big(5001, 0xEE);
    EXPECT_EQ(-1, lod.read(big.data(), 5001));
    EXPECT_EQ(Bytes(5001, 0xEE), big);
    EXPECT_EQ(-1, lod.read(big.data(), -1));
}

TEST_F(LODFileTest, MissingMemberLeavesNothingSelected)
{
    LODFile lod;
    build(lod, {{"one.dat", counting(10)}}, false);
    unsigned char b[4];
    EXPECT_EQ(-1, lod.read(b, 1));  // nothing selected yet
    ASSERT_TRUE(lod.pointAt("one.dat"));
    EXPECT_FALSE(lod.pointAt("two.dat"));
    EXPECT_EQ(-1, lod.currentIndex());
    EXPECT_EQ(-1, lod.read(b, 1));
    EXPECT_EQ(nullptr, lod.getItemIndex("two.dat"));
    EXPECT_EQ(nullptr, lod.getDataPtr("two.dat"));
    ASSERT_TRUE(lod.pointAt("one.dat"));
    EXPECT_EQ(0, lod.read(b, 4));

    LODFile closed;
    EXPECT_FALSE(closed.exist("one.dat"));
    EXPECT_FALSE(closed.pointAt("one.dat"));
    EXPECT_EQ(-1, closed.read(b, 1));
    EXPECT_EQ(0, closed.GetFileSize());
    EXPECT_EQ(1, closed.open(file("nonexistent.lod").c_str(), 1));
}

// getDataPtr makes a member current; whatever was selected and read before
// (a read position part-way through, the inflated bytes of another member),
// the next reads hand out the new member from its first byte and stop at its
// end.
TEST_F(LODFileTest, GetDataPtrStartsTheNewMemberAfresh)
{
    const Bytes smallPlain = counting(100);
    const Bytes bigPlain = noiseOf(5000);
    const Bytes bigText(5000, 'k');
    const Bytes smallPacked = zlibOf(smallPlain);
    const Bytes bigPacked = zlibOf(bigText);
    const int32_t d = 92 + 4 * 32;
    const int32_t o1 = d + static_cast<int32_t>(bigPacked.size());
    const int32_t o2 = o1 + static_cast<int32_t>(smallPacked.size());
    const int32_t o3 = o2 + static_cast<int32_t>(bigPlain.size());
    const std::vector<RawEntry> entries = {
        {"bigpacked.dat", d, 5000, 1, static_cast<int32_t>(bigPacked.size())},
        {"packed.dat", o1, 100, 1, static_cast<int32_t>(smallPacked.size())},
        {"stored.dat", o2, 5000, 1, 0},
        {"tiny.dat", o3, 100, 1, 0},
    };
    Bytes data = bigPacked;
    for (const Bytes *b : {&smallPacked, &bigPlain, &smallPlain})
        data.insert(data.end(), b->begin(), b->end());
    const std::string path = writeImage(archiveImage(entries, 4, 4, data));
    auto plainOf = [&](const std::string &name) {
        return name == "bigpacked.dat" ? bigText : name == "stored.dat" ? bigPlain : smallPlain;
    };

    struct Case {
        const char *before;  // selected by pointAt and read part-way first (null: nothing)
        int32_t readBefore;
        const char *after;   // then selected by getDataPtr
    };
    const Case cases[] = {
        {"packed.dat", 10, "bigpacked.dat"},  // a small inflation buffer left behind
        {nullptr, 0, "bigpacked.dat"},        // no inflation buffer at all
        {"bigpacked.dat", 4990, "packed.dat"},
        {"packed.dat", 50, "stored.dat"},
        {"stored.dat", 4000, "tiny.dat"},     // a read position beyond the new member
        {"tiny.dat", 60, "stored.dat"},
        {"stored.dat", 30, "bigpacked.dat"},
        {"stored.dat", 30, "stored.dat"},     // the same member again starts over
        {"bigpacked.dat", 70, "bigpacked.dat"},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.before ? c.before : "(none)") + " then " + c.after;
        LODFile lod;
        ASSERT_EQ(0, lod.open(path.c_str(), 1));
        if (c.before) {
            ASSERT_TRUE(lod.pointAt(c.before)) << what;
            Bytes skip(static_cast<size_t>(c.readBefore));
            ASSERT_EQ(0, lod.read(skip.data(), c.readBefore)) << what;
        }
        FILE *f = lod.getDataPtr(c.after);
        ASSERT_NE(nullptr, f) << what;
        EXPECT_EQ(lod.foundIndex(), lod.currentIndex()) << what;
        EXPECT_EQ(lod.getItemIndex(c.after)->offset, ftello(f)) << what;
        const Bytes plain = plainOf(c.after);
        const int32_t size = static_cast<int32_t>(plain.size());
        // More than the member holds is refused without copying anything.
        Bytes over(static_cast<size_t>(size) + 1, 0xEE);
        EXPECT_EQ(-1, lod.read(over.data(), size + 1)) << what;
        EXPECT_EQ(Bytes(over.size(), 0xEE), over) << what;
        Bytes head(static_cast<size_t>(size / 3)), rest(static_cast<size_t>(size - size / 3));
        ASSERT_EQ(0, lod.read(head.data(), static_cast<int>(head.size()))) << what;
        ASSERT_EQ(0, lod.read(rest.data(), static_cast<int>(rest.size()))) << what;
        head.insert(head.end(), rest.begin(), rest.end());
        EXPECT_EQ(plain, head) << what;
        unsigned char sentinel = 0xAB;
        EXPECT_EQ(-1, lod.read(&sentinel, 1)) << what;
        EXPECT_EQ(0xAB, sentinel) << what;
    }

    // The caller may move the handle it was given: reading still starts at
    // the member's first byte.
    {
        LODFile lod;
        ASSERT_EQ(0, lod.open(path.c_str(), 1));
        FILE *f = lod.getDataPtr("stored.dat");
        ASSERT_NE(nullptr, f);
        unsigned char moved[7];
        ASSERT_EQ(sizeof moved, std::fread(moved, 1, sizeof moved, f));
        Bytes b(bigPlain.size());
        ASSERT_EQ(0, lod.read(b.data(), static_cast<int>(b.size())));
        EXPECT_EQ(bigPlain, b);
    }
    // A missing name leaves nothing current, whatever was selected before.
    {
        LODFile lod;
        ASSERT_EQ(0, lod.open(path.c_str(), 1));
        ASSERT_TRUE(lod.pointAt("bigpacked.dat"));
        EXPECT_EQ(nullptr, lod.getDataPtr("absent.dat"));
        EXPECT_EQ(-1, lod.currentIndex());
        unsigned char b = 0xAB;
        EXPECT_EQ(-1, lod.read(&b, 1));
        EXPECT_EQ(0xAB, b);
    }
}

// A damaged compressed member is not selected through getDataPtr either:
// nothing is current, and a read copies nothing.
TEST_F(LODFileTest, GetDataPtrOnADamagedMemberReadsNothing)
{
    Bytes packed = zlibOf(counting(300));
    packed[packed.size() / 2] ^= 0x55;
    const std::string path = writeImage(
        archiveImage({{"m.dat", 92 + 32, 300, 1, static_cast<int32_t>(packed.size())}}, 1, 1, packed));
    LODFile lod;
    ASSERT_EQ(0, lod.open(path.c_str(), 1));
    EXPECT_EQ(nullptr, lod.getDataPtr("m.dat"));
    Bytes b(300, 0xEE);
    EXPECT_EQ(-1, lod.read(b.data(), 300));
    EXPECT_EQ(Bytes(300, 0xEE), b);
    EXPECT_EQ(-1, lod.currentIndex());
}

TEST_F(LODFileTest, WriterKeepsTheDirectorySortedAndReadable)
{
    const Bytes text(3000, 'q');
    const Bytes noise = noiseOf(700);
    LODFile lod;
    build(lod, {{"Zeta.txt", text}, {"alpha.txt", text}, {"_under.dat", noise}, {"Mid.pcx", noise}}, true);
    ASSERT_EQ(4, lod.entryCount());
    for (int i = 1; i < lod.entryCount(); ++i)
        EXPECT_LT(LODFile::compare(&lod.entry(i - 1), &lod.entry(i)), 0);
    EXPECT_EQ(4, lod.header().count);
    // Compressible data are stored compressed, the rest as is.
    EXPECT_GT(lod.getItemIndex("zeta.txt")->compressedSize, 0);
    EXPECT_EQ(0, lod.getItemIndex("mid.pcx")->compressedSize);
    // The first member starts after the 10,000 reserved entries.
    int32_t first = INT32_MAX;
    for (int i = 0; i < lod.entryCount(); ++i)
        first = std::min(first, lod.entry(i).offset);
    EXPECT_EQ(320092, first);
    lod.clear();

    LODFile back;
    ASSERT_EQ(0, back.open(file("w.lod").c_str(), 1));
    EXPECT_EQ(text, readWhole(back, "ZETA.TXT"));
    EXPECT_EQ(text, readWhole(back, "alpha.txt"));
    EXPECT_EQ(noise, readWhole(back, "_under.dat"));
    EXPECT_EQ(noise, readWhole(back, "mid.pcx"));
}

TEST_F(LODFileTest, AddReplacesInPlaceOrAppends)
{
    LODFile lod;
    build(lod, {{"a.dat", counting(400)}, {"b.dat", counting(10)}}, false);
    const int32_t offsetA = lod.getItemIndex("a.dat")->offset;
    const int64_t sizeBefore = lod.GetFileSize();

    LODEntry same("a.dat", 2, 300);
    EXPECT_EQ(4, lod.addItem(same, counting(300).data(), 1, false));  // noReplace
    EXPECT_EQ(0, lod.addItem(same, Bytes(300, 'x').data(), 0, false));
    EXPECT_EQ(offsetA, lod.getItemIndex("a.dat")->offset);  // fits: overwritten in place
    EXPECT_EQ(sizeBefore, lod.GetFileSize());
    EXPECT_EQ(2, lod.getItemIndex("a.dat")->type);

    LODEntry bigger("B.DAT", 1, 50);
    EXPECT_EQ(0, lod.addItem(bigger, counting(50).data(), 0, false));
    EXPECT_EQ(sizeBefore, lod.getItemIndex("b.dat")->offset);  // appended at the end
    EXPECT_EQ(2, lod.entryCount());
    EXPECT_EQ(Bytes(300, 'x'), readWhole(lod, "a.dat"));
    EXPECT_EQ(counting(50), readWhole(lod, "b.dat"));
}

TEST_F(LODFileTest, DeleteRemovesTheEntryOnly)
{
    LODFile lod;
    build(lod, {{"a.dat", counting(4)}, {"b.dat", counting(5)}, {"c.dat", counting(6)}}, false);
    EXPECT_EQ(4, lod.deleteItem("nothere.dat"));
    EXPECT_EQ(3, lod.entryCount());
    EXPECT_EQ(0, lod.deleteItem("B.dat"));
    lod.clear();
    LODFile back;
    ASSERT_EQ(0, back.open(file("w.lod").c_str(), 1));
    EXPECT_EQ(2, back.entryCount());
    EXPECT_FALSE(back.exist("b.dat"));
    EXPECT_EQ(counting(6), readWhole(back, "c.dat"));

    LODFile closed;
    LODEntry e("x", 1, 1);
    EXPECT_EQ(1, closed.deleteItem("a.dat"));
    EXPECT_EQ(1, closed.addItem(e, "x", 0, false));
    EXPECT_EQ(1, closed.pack());
    EXPECT_EQ(1, closed.squishme());
}

TEST_F(LODFileTest, WriterReportsItsMembersUnlessToldNotTo)
{
    for (bool report : {true, false}) {
        LODFile lod;
        if (!report)
            lod.setReporting(false);
        testing::internal::CaptureStdout();
        build(lod, {{"a.dat", counting(4)}, {"b.dat", counting(5)}}, false);
        EXPECT_EQ(0, lod.deleteItem("a.dat"));
        const std::string out = testing::internal::GetCapturedStdout();
        lod.clear();
        if (report) {
            EXPECT_NE(std::string::npos, out.find("a.dat added at file offset: 320092\n")) << out;
            EXPECT_NE(std::string::npos, out.find("b.dat added at file offset: ")) << out;
            EXPECT_NE(std::string::npos, out.find("a.dat deleted\n")) << out;
        } else {
            EXPECT_EQ("", out);
        }
    }
}

TEST_F(LODFileTest, PackAndRecompress)
{
    const Bytes text(2000, 'r');
    LODFile lod;
    build(lod, {{"keep.txt", text}, {"empty.dat", {}}, {"gone.dat", counting(9)}}, false);
    EXPECT_EQ(0, lod.getItemIndex("keep.txt")->compressedSize);
    EXPECT_EQ(0, lod.squishme());
    EXPECT_GT(lod.getItemIndex("keep.txt")->compressedSize, 0);
    EXPECT_EQ(text, readWhole(lod, "keep.txt"));

    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(0, lod.pack());
    fs::current_path(cwd);
    EXPECT_EQ(3, lod.entryCount());  // the empty member is kept, empty
    LODFile packed;
    ASSERT_EQ(0, packed.open(file("packed.lod").c_str(), 1));
    EXPECT_EQ(3, packed.entryCount());
    EXPECT_EQ(text, readWhole(packed, "keep.txt"));
    EXPECT_EQ(counting(9), readWhole(packed, "gone.dat"));
    EXPECT_TRUE(packed.pointAt("empty.dat"));
    const LODEntry *empty = packed.getItemIndex("empty.dat");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0, empty->size);
}

// An archive whose first member starts right after its directory has no
// free slot: adding a new member must not overwrite that member's bytes.
TEST_F(LODFileTest, RefusesToAddBeyondTheDirectorySpace)
{
    const Bytes data = counting(64);
    const std::vector<RawEntry> entries = {{"only.dat", 92 + 32, 64, 1, 0}};
    const std::string path = writeImage(archiveImage(entries, 1, 1, data));
    LODFile lod;
    ASSERT_EQ(0, lod.open(path.c_str(), 0));
    LODEntry e("new.dat", 1, 3);
    EXPECT_EQ(LODFile::kDirectoryFull, lod.addItem(e, "abc", 0, false));
    EXPECT_EQ(1, lod.entryCount());
    EXPECT_EQ(data, readWhole(lod, "only.dat"));
    // Replacing an existing member needs no new slot.
    LODEntry again("only.dat", 1, 3);
    EXPECT_EQ(0, lod.addItem(again, "xyz", 0, false));
}

TEST_F(LODFileTest, ErrorStrings)
{
    EXPECT_STREQ("LOD File: No Error", LODFile::getErrorString(0));
    EXPECT_STREQ("LOD File: no LOD file has been opened", LODFile::getErrorString(1));
    EXPECT_STREQ("LOD File: chapter or entry already exists", LODFile::getErrorString(2));
    EXPECT_STREQ("LOD File: chapter not found", LODFile::getErrorString(3));
    EXPECT_STREQ("LOD File: item not found", LODFile::getErrorString(4));
    EXPECT_STREQ("LOD File: IO buffer not set", LODFile::getErrorString(5));
    EXPECT_STREQ("LOD File: Not a valid error code.", LODFile::getErrorString(-1));
    EXPECT_STREQ("LOD File: Not a valid error code.", LODFile::getErrorString(99));
}

TEST_F(LODFileTest, CreateRefusesWhileOpenAndUnwritablePaths)
{
    LODFile lod;
    EXPECT_EQ(3, lod.create(file("no/such/dir/x.lod").c_str()));
    build(lod, {}, false);
    EXPECT_EQ(1, lod.create(file("other.lod").c_str()));
    // A path longer than 255 characters is kept whole.
    LODFile longPath;
    const std::string deep = file(std::string(300, 'p') .substr(0, 200) + ".lod");
    EXPECT_EQ(0, longPath.create(deep.c_str()));
    EXPECT_EQ(0, longPath.open(deep.c_str(), 1));
    EXPECT_EQ(deep, longPath.path());
}

// Damaged archives: the header and the directory are refused when short or
// impossible; an entry pointing outside the file stays listed (its member
// exists) but is never selected, like a compressed member that does not
// inflate to its size.
TEST_F(LODFileTest, DamagedArchives)
{
    struct Case {
        const char *what;
        Bytes image;
        int openResult;
        int entries;  // when opened
        bool reads;   // its member is selected
    };
    const Bytes packed = zlibOf(counting(100));
    Bytes badStream = packed;
    badStream[packed.size() / 2] ^= 0x55;
    const int32_t d = 92 + 32;  // data of one-entry images
    std::vector<Case> cases = {
        {"empty file", {}, LODFile::kDamaged, 0, false},
        {"short header", Bytes(50, 0), LODFile::kDamaged, 0, false},
        {"negative count", archiveImage({}, -1, 0), LODFile::kDamaged, 0, false},
        {"count beyond the file", archiveImage({}, 1000000, 2), LODFile::kDamaged, 0, false},
        {"huge count", archiveImage({}, INT32_MAX, 0), LODFile::kDamaged, 0, false},
        {"good entry", archiveImage({{"m.dat", d, 4, 1, 0}}, 1, 1, Bytes(4, 1)), 0, 1, true},
        {"negative offset", archiveImage({{"m.dat", -5, 4, 1, 0}}, 1, 1, Bytes(4, 1)), 0, 1, false},
        {"negative size", archiveImage({{"m.dat", d, -4, 1, 0}}, 1, 1, Bytes(4, 1)), 0, 1, false},
        {"negative compressed size", archiveImage({{"m.dat", d, 4, 1, -2}}, 1, 1, Bytes(4, 1)), 0, 1, false},
        {"data beyond the file", archiveImage({{"m.dat", d, 5, 1, 0}}, 1, 1, Bytes(4, 1)), 0, 1, false},
        {"offset beyond the file", archiveImage({{"m.dat", 1 << 30, 1, 1, 0}}, 1, 1, Bytes(4, 1)), 0, 1, false},
        {"compressed size beyond the file",
         archiveImage({{"m.dat", d, 100, 1, static_cast<int32_t>(packed.size()) + 1}}, 1, 1, packed), 0, 1, false},
        {"impossible inflation ratio", archiveImage({{"m.dat", d, INT32_MAX, 1, 4}}, 1, 1, Bytes(4, 1)), 0, 1, false},
        {"stored inside the header", archiveImage({{"m.dat", 8, 4, 1, 0}}, 1, 1, Bytes(4, 1)), 0, 1, false},
        {"stored inside the directory", archiveImage({{"m.dat", 92, 4, 1, 0}}, 1, 1, Bytes(4, 1)), 0, 1, false},
    };
    for (const Case &c : cases) {
        LODFile lod;
        const std::string path = writeImage(c.image);
        EXPECT_EQ(c.openResult, lod.open(path.c_str(), 1)) << c.what;
        EXPECT_EQ(c.openResult == 0, lod.isOpen()) << c.what;
        EXPECT_EQ(c.entries, lod.entryCount()) << c.what;
        EXPECT_EQ(c.entries == 1, lod.exist("m.dat")) << c.what;
        EXPECT_EQ(c.reads, lod.pointAt("m.dat")) << c.what;
        unsigned char b;
        EXPECT_EQ(c.reads ? 0 : -1, lod.read(&b, 1)) << c.what;
    }

    struct Inflation {
        const char *what;
        Bytes stream;
        int32_t size;
    };
    const Inflation inflations[] = {
        {"corrupt stream", badStream, 100},
        {"fewer bytes than the size", packed, 101},
        {"more bytes than the size", packed, 99},
        {"not a zlib stream", Bytes(40, 'z'), 100},
    };
    for (const Inflation &c : inflations) {
        LODFile lod;
        const std::string path = writeImage(
            archiveImage({{"m.dat", d, c.size, 1, static_cast<int32_t>(c.stream.size())}}, 1, 1, c.stream));
        ASSERT_EQ(0, lod.open(path.c_str(), 1)) << c.what;
        EXPECT_TRUE(lod.exist("m.dat")) << c.what;
        EXPECT_FALSE(lod.pointAt("m.dat")) << c.what;
        unsigned char b;
        EXPECT_EQ(-1, lod.read(&b, 1)) << c.what;
    }
}

TEST_F(LODFileTest, NameWithoutTerminatorIsCut)
{
    Bytes image = archiveImage({{"", 92 + 32, 2, 1, 0}}, 1, 1, Bytes(2, 7));
    std::memset(&image[92], 'n', 16);  // sixteen name bytes, no NUL
    LODFile lod;
    ASSERT_EQ(0, lod.open(writeImage(image).c_str(), 1));
    EXPECT_EQ(15u, std::strlen(lod.entry(0).name));
    EXPECT_TRUE(lod.pointAt(std::string(15, 'n').c_str()));
}

// ------------------------------------------------ one stream under many names

// A member of 1 MiB that starts with a 14-byte mask and is otherwise mostly
// zeros: about a thousand bytes of archive.
Bytes maskedMegabyte(unsigned char first)
{
    Bytes b(1 << 20, 0);
    const unsigned char mask[14] = {first, 1, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0};
    std::memcpy(b.data(), mask, sizeof mask);
    for (size_t i = 4096; i < b.size(); i += 4093)
        b[i] = static_cast<unsigned char>(i);
    return b;
}

std::string numbered(const char *stem, int i)
{
    return stem + std::to_string(i) + ".msk";
}

// An archive whose names "i1.msk".."iN.msk" all point at one compressed
// stored range, "j1.msk".."jN.msk" at a second one; "odd1.msk".. at the
// first stream with sizes it does not inflate to, "long1.msk".. at it with
// stored lengths that take in bytes after its end, "cut1.msk".. with stored
// lengths that cut it short; "small.dat" is a compressed member of its own.
class SharedRangeTest : public LODFileTest {
protected:
    static const int kNames = 48;
    const Bytes plainI = maskedMegabyte(2), plainJ = maskedMegabyte(3);
    const Bytes plainSmall = counting(3000);

    std::string archive()
    {
        const Bytes packedI = zlibOf(plainI), packedJ = zlibOf(plainJ), packedSmall = zlibOf(plainSmall);
        const int32_t count = 5 * kNames + 1;
        const int32_t atI = 92 + count * 32;
        const int32_t atJ = atI + static_cast<int32_t>(packedI.size());
        const int32_t atSmall = atJ + static_cast<int32_t>(packedJ.size());
        const int32_t size = static_cast<int32_t>(plainI.size());
        std::vector<RawEntry> entries;
        for (int i = 1; i <= kNames; ++i) {
            entries.push_back({numbered("i", i), atI, size, 79, static_cast<int32_t>(packedI.size())});
            entries.push_back({numbered("j", i), atJ, size, 79, static_cast<int32_t>(packedJ.size())});
            entries.push_back({numbered("odd", i), atI, size + (i % 2 ? i : -i), 79,
                               static_cast<int32_t>(packedI.size())});
            entries.push_back({numbered("long", i), atI, size, 79, static_cast<int32_t>(packedI.size()) + i});
            entries.push_back({numbered("cut", i), atI, size, 79, static_cast<int32_t>(packedI.size()) - i});
        }
        entries.push_back({"small.dat", atSmall, static_cast<int32_t>(plainSmall.size()), 1,
                           static_cast<int32_t>(packedSmall.size())});
        Bytes data = packedI;
        data.insert(data.end(), packedJ.begin(), packedJ.end());
        data.insert(data.end(), packedSmall.begin(), packedSmall.end());
        return writeImage(archiveImage(entries, count, entries.size(), data), "shared.lod");
    }
};

// Each name of one stored range reads the same bytes; what is inflated, and
// what is held, follows the distinct ranges and what the reads ask for, not
// the number of names.
TEST_F(SharedRangeTest, OneStoredRangeUnderManyNamesIsInflatedOnce)
{
    struct Case {
        const char *what;
        std::vector<std::string> names;  // selected with pointAt in this order
        bool whole;                      // read whole, else the first 14 bytes
        unsigned long long maxInflations;
        unsigned long long maxInflated;
    };
    std::vector<std::string> iNames, iAndJ, iAndSmall, odd, longer, cut;
    for (int i = 1; i <= kNames; ++i) {
        iNames.push_back(numbered("i", i));
        iAndJ.push_back(numbered("i", i));
        iAndJ.push_back(numbered("j", i));
        iAndSmall.push_back(numbered("i", i));
        iAndSmall.push_back("small.dat");
        odd.push_back(numbered("odd", i));
        longer.push_back(numbered("long", i));
        cut.push_back(numbered("cut", i));
    }
    const unsigned long long mib = 1 << 20, piece = 64 * 1024;
    const Case cases[] = {
        {"14 bytes of each name of one range", iNames, false, 1, mib + piece},
        {"each name of one range whole", iNames, true, 1, mib + piece},
        {"14 bytes of the names of two ranges in turn", iAndJ, false, 2 + 2 * kNames, 2 * mib + 2 * kNames * piece},
        {"14 bytes of each name, a small member read whole in between", iAndSmall, false, 2 + 2 * kNames,
         mib + 2 * kNames * piece},
        {"names claiming sizes their stream does not inflate to", odd, false, 1, mib + piece},
        {"names claiming stored lengths beyond their stream's end", longer, true, 1, mib + piece},
        {"names claiming stored lengths that cut their stream", cut, false, 1, mib + piece},
    };
    const std::string path = archive();
    for (const Case &c : cases) {
        LODFile lod;
        ASSERT_EQ(0, lod.open(path.c_str(), 1)) << c.what;
        for (const std::string &name : c.names) {
            const LODEntry *e = lod.getItemIndex(name.c_str());
            ASSERT_NE(nullptr, e) << name;
            const bool good = name[0] != 'o' && name[0] != 'c';
            ASSERT_EQ(good, lod.pointAt(name.c_str())) << c.what << ": " << name;
            if (!good)
                continue;
            const Bytes &plain = name[0] == 'j' ? plainJ : name[0] == 's' ? plainSmall : plainI;
            const int len = c.whole || name == "small.dat" ? e->size : 14;
            Bytes b(static_cast<size_t>(len));
            ASSERT_EQ(0, lod.read(b.data(), len)) << c.what << ": " << name;
            ASSERT_EQ(Bytes(plain.begin(), plain.begin() + len), b) << c.what << ": " << name;
            EXPECT_LE(lod._getNumBytesHeld(), mib + piece) << c.what << ": " << name;
        }
        EXPECT_LE(lod._getNumInflations(), c.maxInflations) << c.what;
        EXPECT_LE(lod._getNumInflatedBytes(), c.maxInflated) << c.what;
    }
}

// A read inflates only as far as it asks: the first 14 bytes of a member
// of 1 MiB, selected again after another member, cost a small piece of it
// (selecting it the first time checks its stream whole, once).
TEST_F(SharedRangeTest, ReadsInflateOnlyAsFarAsTheyAsk)
{
    struct Case {
        const char *what;
        bool viaPointAt;  // else getDataPtr
        const char *before;  // selected and read whole first (null: nothing)
    };
    const Case cases[] = {
        {"getDataPtr, after another member", false, "small.dat"},
        {"getDataPtr, after the names of another range", false, "j1.msk"},
        {"pointAt again, after the names of another range", true, "j1.msk"},
        {"pointAt again, after a small member", true, "small.dat"},
    };
    const unsigned long long piece = 64 * 1024;
    const std::string path = archive();
    for (const Case &c : cases) {
        LODFile lod;
        ASSERT_EQ(0, lod.open(path.c_str(), 1)) << c.what;
        ASSERT_TRUE(lod.pointAt("i1.msk")) << c.what;  // checked whole once
        if (c.before) {
            const Bytes whole = readWhole(lod, c.before);
            ASSERT_FALSE(whole.empty()) << c.what;
        }
        const unsigned long long inflated = lod._getNumInflatedBytes();
        if (c.viaPointAt) {
            ASSERT_TRUE(lod.pointAt("i2.msk")) << c.what;
        } else {
            ASSERT_NE(nullptr, lod.getDataPtr("i2.msk")) << c.what;
        }
        unsigned char mask[14];
        ASSERT_EQ(0, lod.read(mask, 14)) << c.what;
        EXPECT_EQ(0, std::memcmp(mask, plainI.data(), 14)) << c.what;
        EXPECT_LE(lod._getNumInflatedBytes() - inflated, piece / 4) << c.what;  // not a whole first buffer
        EXPECT_LE(lod._getNumBytesHeld(), 2 * piece) << c.what;  // a piece of stored bytes, a few inflated
        // The rest follows on, and the member still ends where it should.
        Bytes rest(plainI.size() - 14);
        ASSERT_EQ(0, lod.read(rest.data(), static_cast<int>(rest.size()))) << c.what;
        EXPECT_TRUE(std::equal(rest.begin(), rest.end(), plainI.begin() + 14)) << c.what;
        unsigned char sentinel = 0xAB;
        EXPECT_EQ(-1, lod.read(&sentinel, 1)) << c.what;
        EXPECT_EQ(0xAB, sentinel) << c.what;
    }
}

// Damaged members of 1 MiB: selecting one fails, through pointAt or
// getDataPtr, again and again without inflating it again; nothing is
// current and a read copies nothing.
TEST_F(LODFileTest, DamagedMemberIsCheckedOnce)
{
    const Bytes plain = maskedMegabyte(1);
    const Bytes packed = zlibOf(plain);
    Bytes corrupt = packed;
    corrupt[corrupt.size() - 2] ^= 0x55;  // the check value at the end
    const int32_t size = static_cast<int32_t>(plain.size());
    struct Case {
        const char *what;
        Bytes stream;
        int32_t size;
        int32_t storedSize;
    };
    const Case cases[] = {
        {"bad stream", corrupt, size, static_cast<int32_t>(corrupt.size())},
        {"fewer bytes than the size", packed, size + 1, static_cast<int32_t>(packed.size())},
        {"more bytes than the size", packed, size - 1, static_cast<int32_t>(packed.size())},
        {"stream cut short", packed, size, static_cast<int32_t>(packed.size()) - 8},
    };
    const unsigned long long mib = 1 << 20, piece = 64 * 1024;
    for (const Case &c : cases) {
        const std::string path = writeImage(
            archiveImage({{"m.dat", 92 + 32, c.size, 1, c.storedSize}}, 1, 1, c.stream), "damaged.lod");
        LODFile lod;
        ASSERT_EQ(0, lod.open(path.c_str(), 1)) << c.what;
        for (int again = 0; again < 20; ++again) {
            EXPECT_FALSE(lod.pointAt("m.dat")) << c.what;
            unsigned char b = 0xAB;
            EXPECT_EQ(-1, lod.read(&b, 1)) << c.what;
            EXPECT_EQ(0xAB, b) << c.what;
        }
        EXPECT_LE(lod._getNumInflations(), 1u) << c.what;
        EXPECT_LE(lod._getNumInflatedBytes(), mib + piece) << c.what;

        ASSERT_EQ(nullptr, lod.getDataPtr("m.dat")) << c.what;
        EXPECT_EQ(-1, lod.currentIndex()) << c.what;
        EXPECT_LE(lod._getNumInflations(), 1u) << c.what;
    }
}

// Two entries at one offset: one claims 4 stored bytes fewer than its
// stream needs, the other is whole. Whatever was selected and read of the
// first (through getDataPtr or pointAt), the second reads whole, and the
// first never hands out a byte.
TEST_F(LODFileTest, AnEntryCuttingItsStreamShortLeavesTheWholeEntryReadable)
{
    const Bytes plain = maskedMegabyte(4);
    const Bytes packed = zlibOf(plain);
    const int32_t size = static_cast<int32_t>(plain.size()), stored = static_cast<int32_t>(packed.size());
    const std::string path = writeImage(archiveImage({{"short.dat", 92 + 64, size, 1, stored - 4},
                                                      {"whole.dat", 92 + 64, size, 1, stored}},
                                                     2, 2, packed));
    for (const bool viaPointAt : {false, true}) {
        for (const int firstRead : {14, 100000}) {
            LODFile lod;
            ASSERT_EQ(0, lod.open(path.c_str(), 1));
            if (viaPointAt)
                lod.pointAt("short.dat");
            else
                lod.getDataPtr("short.dat");
            Bytes first(static_cast<size_t>(firstRead), 0xEE);
            EXPECT_EQ(-1, lod.read(first.data(), firstRead));
            EXPECT_EQ(Bytes(first.size(), 0xEE), first);
            EXPECT_EQ(plain, readWhole(lod, "whole.dat")) << viaPointAt << " " << firstRead;
            EXPECT_FALSE(lod.pointAt("short.dat"));
        }
    }
}

// What a compressed member read whole holds is about its size, whatever
// steps its buffer grows in on the way (they follow its stored length).
TEST_F(LODFileTest, AMemberReadWholeHoldsAboutItsSize)
{
    for (const size_t size : {size_t(1) << 20, (size_t(3) << 20) + 1, size_t(8) << 20}) {
        Bytes plain(size, 0);
        plain[size / 2] = 1;
        const Bytes packed = zlibOf(plain);
        const std::string path = writeImage(archiveImage(
            {{"big.dat", 92 + 32, static_cast<int32_t>(size), 1, static_cast<int32_t>(packed.size())}}, 1, 1, packed));
        LODFile lod;
        ASSERT_EQ(0, lod.open(path.c_str(), 1));
        EXPECT_EQ(plain, readWhole(lod, "big.dat")) << size;
        EXPECT_LE(lod._getNumBytesHeld(), size + 256 * 1024) << size;
    }
}

} // namespace

namespace {

// ------------------------------------------------ what a check holds

// Entries whose stream makes far fewer bytes than they claim, its region
// padded out to the claim's stored length: selecting one is refused, and
// what the reader holds after the check follows what the stream made (and
// a bounded piece of stored bytes), not the size claimed nor the region.
TEST_F(LODFileTest, ACheckHoldsWhatTheStreamMakesNotWhatItsEntryClaims)
{
    struct Case {
        const char *what;
        size_t made;     // bytes the stream makes
        size_t padding;  // zero bytes after the stream, within its region
        int32_t claimed; // the entry's size
    };
    const size_t mib = 1 << 20;
    const Case cases[] = {
        {"10 bytes padded to 8 MiB, claiming 100 MiB", 10, 8 * mib, 100 << 20},
        {"10 bytes padded to 64 KiB, claiming 1 MiB", 10, 64 * 1024, 1 << 20},
        {"1 MiB padded to 8 MiB, claiming 100 MiB", mib, 8 * mib, 100 << 20},
    };
    const size_t piece = 256 * 1024 + 64 * 1024;  // stored bytes read at a time, and out's first room
    for (const Case &c : cases) {
        Bytes plain = counting(c.made);
        Bytes stored = zlibOf(plain);
        stored.resize(stored.size() + c.padding, 0);
        const std::string path = writeImage(
            archiveImage({{"m.dat", 92 + 32, c.claimed, 1, static_cast<int32_t>(stored.size())}}, 1, 1, stored),
            "claims.lod");
        LODFile lod;
        ASSERT_EQ(0, lod.open(path.c_str(), 1)) << c.what;
        EXPECT_FALSE(lod.pointAt("m.dat")) << c.what;
        EXPECT_LE(lod._getNumBytesHeld(), 2 * c.made + piece) << c.what;
        EXPECT_EQ(nullptr, lod.getDataPtr("m.dat")) << c.what;
        EXPECT_LE(lod._getNumInflations(), 1u) << c.what;
    }
}

// A directory of entries one byte apart, each claiming a large member: the
// check of each one-byte region holds no more than such a region can make.
TEST_F(LODFileTest, ACheckOfAOneByteRegionHoldsWhatTheRegionCanMake)
{
    const int count = 64;
    const int32_t first = 92 + count * 32;
    std::vector<RawEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({numbered("r", i), first + i, 100000, 1, 100});
    const Bytes data(static_cast<size_t>(count) + 100, 0x78);  // each region: the first byte of a zlib header
    const std::string path = writeImage(archiveImage(entries, count, entries.size(), data), "regions.lod");
    LODFile lod;
    ASSERT_EQ(0, lod.open(path.c_str(), 1));
    ASSERT_EQ(count, lod.entryCount());
    size_t most = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const std::string name = numbered("r", i);
        EXPECT_FALSE(lod.pointAt(name.c_str())) << name;
        most = std::max(most, lod._getNumBytesHeld());
    }
    EXPECT_LE(most, 4096u);  // 1 stored byte makes at most about 2 KiB
}

// ------------------------------------------------ recompressing

Bytes zlibAtLevel9(const Bytes &plain)
{
    uLongf len = compressBound(plain.size());
    Bytes out(len);
    EXPECT_EQ(Z_OK, compress2(out.data(), &len, plain.data(), plain.size(), 9));
    out.resize(len);
    return out;
}

// Recompressing every member leaves each name its bytes, in the archive
// open and in the file opened again: a member is rewritten over its old
// bytes only when no other entry reads them and the new ones stay within
// them, else it goes to the end of the file. The directory is written
// slot by slot only where the file's slots follow the entries in memory.
TEST_F(LODFileTest, RecompressingLeavesEveryNameItsBytes)
{
    struct Case {
        const char *what;
        std::vector<RawEntry> entries;
        Bytes data;
    };
    const Bytes text = counting(3000), big = counting(20000), rs(2000, 'r');
    const Bytes tight = zlibAtLevel9(big);  // shorter than the writer's own stream of it
    const int32_t tightLen = static_cast<int32_t>(tight.size());
    auto join = [](Bytes a, const Bytes &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const int32_t at2 = 92 + 2 * 32, at3 = 92 + 3 * 32;
    const Case cases[] = {
        {"two names at one member stored as is",
         {{"a.dat", at3, 3000, 1, 0}, {"b.dat", at3, 3000, 1, 0}, {"c.dat", at3 + 3000, 2000, 1, 0}},
         join(text, rs)},
        {"a stream whose entry claims stored bytes into the next member",
         {{"a.dat", at2, 20000, 1, tightLen + 200}, {"b.dat", at2 + tightLen, 3000, 1, 0}},
         join(tight, text)},
        {"a directory out of order in the file",
         {{"z.dat", at2, 3000, 1, 0}, {"a.dat", at2 + 3000, 2000, 1, 0}},
         join(text, rs)},
    };
    for (const Case &c : cases) {
        const std::string path = writeImage(
            archiveImage(c.entries, static_cast<int32_t>(c.entries.size()), c.entries.size(), c.data), "squish.lod");
        std::vector<std::pair<std::string, Bytes>> expected;
        {
            LODFile lod;
            ASSERT_EQ(0, lod.open(path.c_str(), 1)) << c.what;
            for (const RawEntry &e : c.entries) {
                expected.push_back({e.name, readWhole(lod, e.name.c_str())});
                ASSERT_EQ(static_cast<size_t>(e.size), expected.back().second.size()) << c.what << ": " << e.name;
            }
        }
        LODFile lod;
        lod.setReporting(false);
        ASSERT_EQ(0, lod.open(path.c_str(), 0)) << c.what;
        EXPECT_EQ(0, lod.squishme()) << c.what;
        LODFile again;
        ASSERT_EQ(0, again.open(path.c_str(), 1)) << c.what;
        for (const auto &m : expected) {
            EXPECT_EQ(m.second, readWhole(lod, m.first.c_str())) << c.what << ": " << m.first;
            EXPECT_EQ(m.second, readWhole(again, m.first.c_str())) << c.what << ": " << m.first << " (opened again)";
        }
    }
}

} // namespace

namespace {

// ------------------------------------------------ the writer on archives from elsewhere

// The working folder, changed for as long as the object lives (pack writes
// its copy there).
class TWorkingFolder {
public:
    explicit TWorkingFolder(const fs::path &to) : _m_before(fs::current_path()) { fs::current_path(to); }
    ~TWorkingFolder() { fs::current_path(_m_before); }
    TWorkingFolder(const TWorkingFolder &) = delete;
    TWorkingFolder &operator=(const TWorkingFolder &) = delete;

private:
    fs::path _m_before;
};

Bytes filled(size_t n, unsigned char first)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(first + i % 13);
    return b;
}

using TReadings = std::map<std::string, TReading>;

std::string describe(const TReading &r)
{
    if (r.kind == TReading::eMissing)
        return "missing";
    if (r.kind == TReading::eUnreadable)
        return "unreadable";
    if (r.kind == TReading::eCutShort)
        return "cut short";
    std::string s = std::to_string(r.bytes.size()) + " bytes \"";
    for (size_t i = 0; i < r.bytes.size() && i < 12; ++i)
        s += r.bytes[i] >= 32 && r.bytes[i] < 127 ? static_cast<char>(r.bytes[i]) : '.';
    return s + (r.bytes.size() > 12 ? "...\"" : "\"");
}

// Every name given reads as said, and the directory holds count entries, in
// the archive open and in its file opened again.
void expectReadings(LODFile &lod, const TReadings &expected, int count, const std::string &what)
{
    LODFile again;
    std::vector<LODFile *> checked = {&lod};
    if (again.open(lod.path().c_str(), 1) == 0)
        checked.push_back(&again);
    else
        ADD_FAILURE() << what << ": " << lod.path() << " does not open again: " << again.openError();
    for (LODFile *l : checked) {
        const std::string where = what + (l == &lod ? "" : " (opened again)");
        EXPECT_EQ(count, l->entryCount()) << where;
        for (const auto &n : expected) {
            const TReading got = readingOf(*l, n.first);
            EXPECT_TRUE(got == n.second) << where << ": " << n.first << " reads " << describe(got) << ", not "
                                         << describe(n.second);
        }
    }
}

// How a row's call is made to fail: not at all, or (at every point of the
// call's range in turn) by a file-size limit at each byte position the
// call's writes reach, or by failing its k-th allocation, for each k.
enum EFault { eNoFault, eFileSize, eAllocation };

// Archives of a few hundred bytes: a directory of 10 slots, "a.dat" of 100
// bytes stored as is right after it, then the row's bytes; the row's
// entries besides (absolute offsets). A writer call on them leaves every
// name its bytes, or unreadable, or (the name it deletes) missing: in the
// archive open and in the file opened again. A call refused changes
// nothing on disk; none allocates from what an entry claims.
//
// A row with a fault runs its call once for each point of failure: the
// call succeeds as the row says, or is refused with kWriteFailed; then
// every name reads as before it (the name it would have added missing), the
// archive's bytes are as they were and no copy is left, in the archive open
// and in the file opened again, and one more member added afterwards is
// read as added while every other name still reads as before.
TEST_F(LODFileTest, TheWriterLeavesEveryOtherNameItsBytes)
{
    const int32_t kData = 92 + 10 * 32, kEnd = kData + 100;  // a.dat's offset, and the end of its bytes
    const Bytes a = counting(100), b = filled(50, 'b'), c = filled(200, 'c'), d = filled(200, 'd');
    const Bytes fresh = filled(40, 'n'), hdr = {'n', 'e', 'w', '!'};
    const Bytes ghost = filled(40, 'g'), rs(300, 'r'), shortA = filled(60, 'A');
    auto add = [](const char *name, const Bytes &bytes, bool compress = false) {
        return [name, bytes, compress](LODFile &lod) {
            LODEntry e(name, 1, static_cast<int32_t>(bytes.size()));
            return lod.addItem(e, bytes.data(), 0, compress);
        };
    };
    auto squish = [](LODFile &lod) { return lod.squishme(); };
    auto pack = [](LODFile &lod) { return lod.pack(); };
    auto del = [](const char *name) { return [name](LODFile &lod) { return lod.deleteItem(name); }; };
    using TCall = std::function<int(LODFile &)>;
    struct Row {
        const char *what;
        std::vector<RawEntry> more;  // entries besides a.dat, in order of name
        Bytes moreData;              // stored after a.dat's bytes
        TCall before;                // made first, succeeding (null: none)
        TCall call;
        int result;
        std::vector<std::pair<std::string, Bytes>> reads;
        std::vector<std::string> unreadable;  // listed, never selected
        std::vector<std::string> missing;
        std::string file;      // opened again after the call: the archive ("") or "packed.lod"
        std::string keeps;     // a file that keeps its bytes through the call ("" none, "a.lod", "packed.lod")
        size_t hidden = 0;     // entries that no name reaches (a name's second entry)
        EFault fault = eNoFault;
    };
    const RawEntry pastEnd = {"x.dat", kEnd + 8, 20, 1, 0};
    const std::vector<Row> rows = {
        {"squishme, an entry of size -1 at a.dat's offset", {{"b.dat", kData, -1, 1, 0}}, {}, nullptr, squish,
         0, {{"a.dat", a}}, {"b.dat"}, {}, "", ""},
        {"squishme, an entry claiming 300,000,000 bytes from the file's end", {{"b.dat", kEnd, 300000000, 1, 0}},
         {}, nullptr, squish, 0, {{"a.dat", a}}, {"b.dat"}, {}, "", ""},
        {"squishme, x.dat 8 bytes past the file's end", {pastEnd}, {}, nullptr, squish, 0,
         {{"a.dat", a}}, {"x.dat"}, {}, "", ""},
        {"addItem replacing hdr.dat, stored inside the header", {{"hdr.dat", 8, 4, 1, 0}}, {}, nullptr,
         add("hdr.dat", hdr), 0, {{"a.dat", a}, {"hdr.dat", hdr}}, {}, {}, "", ""},
        {"addItem of a new c.dat, x.dat 8 bytes past the file's end", {pastEnd}, {},
         nullptr, add("c.dat", c), 0, {{"a.dat", a}, {"c.dat", c}}, {"x.dat"}, {}, "", ""},
        {"addItem of a new c.dat, x.dat at the file's end claiming 150 bytes", {{"x.dat", kEnd, 150, 1, 0}}, {},
         nullptr, add("c.dat", c), 0, {{"a.dat", a}, {"c.dat", c}}, {"x.dat"}, {}, "", ""},
        {"a second append, x.dat inside the first and past the file's end", {{"x.dat", kEnd + 8, 250, 1, 0}}, {},
         add("c.dat", c), add("d.dat", d), 0, {{"a.dat", a}, {"c.dat", c}, {"d.dat", d}}, {"x.dat"}, {}, "", ""},
        {"addItem of a new c.dat, x.dat at a negative offset", {{"x.dat", -5, 10, 1, 0}}, {}, nullptr,
         add("c.dat", c), 0, {{"a.dat", a}, {"c.dat", c}}, {"x.dat"}, {}, "", ""},
        {"pack, x.dat 8 bytes past the file's end", {pastEnd}, {}, nullptr, pack, 0,
         {{"a.dat", a}}, {"x.dat"}, {}, "packed.lod", "a.lod"},
        {"addItem of a new c.dat after pack", {{"b.dat", kEnd, 50, 1, 0}}, b, pack, add("c.dat", c, true), 0,
         {{"a.dat", a}, {"b.dat", b}, {"c.dat", c}}, {}, {}, "packed.lod", "a.lod"},
        {"pack again, the archive open being packed.lod", {{"b.dat", kEnd, 50, 1, 0}}, b, pack, pack,
         LODFile::kNotOpen, {{"a.dat", a}, {"b.dat", b}}, {}, {}, "packed.lod", "packed.lod"},
        {"deleteItem of the member a damaged neighbour runs into",
         {{"b.dat", kEnd + 50, 50, 1, 0}, {"p.dat", kEnd, 80, 1, 0}}, filled(100, 'p'), nullptr, del("b.dat"), 0,
         {{"a.dat", a}}, {"p.dat"}, {"b.dat"}, "", ""},
        {"addItem replacing one of two entries stored as is at one offset with other sizes",
         {{"s1.dat", kEnd, 50, 1, 0}, {"s2.dat", kEnd, 40, 1, 0}}, filled(50, 's'), nullptr, add("s2.dat", fresh),
         0, {{"a.dat", a}, {"s2.dat", fresh}}, {"s1.dat"}, {}, "", ""},
        {"deleteItem of a.dat, y.dat stored in its own directory slot", {{"y.dat", 92 + 32, 32, 1, 0}}, {},
         nullptr, del("a.dat"), 0, {}, {"y.dat"}, {"a.dat"}, "", ""},
        {"addItem of a new d.dat, a.dat listed twice (the second damaged)",
         {{"a.dat", kEnd, 300000000, 1, 0}, {"b.dat", kEnd, 50, 1, 0}, {"c.dat", kEnd, 50, 1, 0}}, b, nullptr,
         add("d.dat", d), 0, {{"a.dat", a}, {"b.dat", b}, {"c.dat", b}, {"d.dat", d}}, {}, {}, "", "", 1},
        // pack keeps every entry: an empty member stays, empty.
        {"pack, e.dat empty", {{"e.dat", kEnd, 0, 1, 0}}, {}, nullptr, pack, 0, {{"a.dat", a}, {"e.dat", {}}}, {},
         {}, "packed.lod", "a.lod"},
        {"pack, n.dat listed twice, its first entry empty", {{"n.dat", kEnd, 0, 1, 0}, {"n.dat", kEnd, 50, 1, 0}}, b,
         nullptr, pack, 0, {{"a.dat", a}, {"n.dat", {}}}, {}, {}, "packed.lod", "a.lod", 1},
        // The file or memory failing part way.
        {"addItem of a new ghost.dat, the file's size limited", {}, {}, nullptr, add("ghost.dat", ghost), 0,
         {{"a.dat", a}, {"ghost.dat", ghost}}, {}, {}, "", "", 0, eFileSize},
        {"addItem of a new ghost.dat, x.dat past the file's end, the file's size limited", {pastEnd}, {}, nullptr,
         add("ghost.dat", ghost), 0, {{"a.dat", a}, {"ghost.dat", ghost}}, {"x.dat"}, {}, "", "", 0, eFileSize},
        {"addItem of a new ghost.dat, an allocation failing", {pastEnd}, {}, nullptr, add("ghost.dat", ghost, true), 0,
         {{"a.dat", a}, {"ghost.dat", ghost}}, {"x.dat"}, {}, "", "", 0, eAllocation},
        {"addItem replacing a.dat in place, the file's size limited", {{"r.dat", kEnd, 300, 1, 0}}, rs, nullptr,
         add("a.dat", shortA), 0, {{"a.dat", shortA}, {"r.dat", rs}}, {}, {}, "", "", 0, eFileSize},
        {"addItem replacing a.dat in place, an allocation failing", {{"r.dat", kEnd, 300, 1, 0}}, rs, nullptr,
         add("a.dat", shortA), 0, {{"a.dat", shortA}, {"r.dat", rs}}, {}, {}, "", "", 0, eAllocation},
        {"squishme, r.dat compressible, the file's size limited", {{"r.dat", kEnd, 300, 1, 0}}, rs, nullptr, squish,
         0, {{"a.dat", a}, {"r.dat", rs}}, {}, {}, "", "", 0, eFileSize},
        {"squishme, r.dat compressible, x.dat past the end, an allocation failing",
         {{"r.dat", kEnd, 300, 1, 0}, {"x.dat", kEnd + 308, 20, 1, 0}}, rs, nullptr, squish, 0,
         {{"a.dat", a}, {"r.dat", rs}}, {"x.dat"}, {}, "", "", 0, eAllocation},
        {"deleteItem of a.dat, y.dat in its own directory slot, the file's size limited",
         {{"y.dat", 92 + 32, 32, 1, 0}}, {}, nullptr, del("a.dat"), 0, {}, {"y.dat"}, {"a.dat"}, "", "", 0,
         eFileSize},
        {"deleteItem of b.dat, an allocation failing", {{"b.dat", kEnd, 50, 1, 0}, {"x.dat", kEnd + 58, 20, 1, 0}}, b,
         nullptr,
         del("b.dat"), 0, {{"a.dat", a}}, {"x.dat"}, {"b.dat"}, "", "", 0, eAllocation},
        {"pack, e.dat empty, x.dat past the end, the file's size limited", {{"e.dat", kEnd, 0, 1, 0}, pastEnd}, {},
         nullptr, pack, 0, {{"a.dat", a}, {"e.dat", {}}}, {"x.dat"}, {}, "packed.lod", "a.lod", 0, eFileSize},
        {"pack, e.dat empty, an allocation failing", {{"e.dat", kEnd, 0, 1, 0}, pastEnd}, {}, nullptr, pack, 0,
         {{"a.dat", a}, {"e.dat", {}}}, {"x.dat"}, {}, "packed.lod", "a.lod", 0, eAllocation},
    };
    const std::string path = file("a.lod");
    const TWorkingFolder inDir(dir);
    // The row's archive, written afresh and opened for writing, with the
    // row's first call made.
    auto start = [&](const Row &row, LODFile &lod) {
        std::vector<RawEntry> entries = {{"a.dat", kData, 100, 1, 0}};
        entries.insert(entries.end(), row.more.begin(), row.more.end());
        Bytes data = a;
        data.insert(data.end(), row.moreData.begin(), row.moreData.end());
        writeImage(archiveImage(entries, static_cast<int32_t>(entries.size()), 10, data), "a.lod");
        fs::remove(file("packed.lod"));
        lod.setReporting(false);
        if (lod.open(path.c_str(), 0) != 0)
            return false;
        return !row.before || row.before(lod) == 0;
    };
    auto expectedAfter = [](const Row &row) {
        TReadings r;
        for (const auto &m : row.reads)
            r[m.first] = TReading{TReading::eBytes, m.second};
        for (const std::string &name : row.unreadable)
            r[name].kind = TReading::eUnreadable;
        for (const std::string &name : row.missing)
            r[name].kind = TReading::eMissing;
        return r;
    };
    for (const Row &row : rows) {
        if (row.fault != eNoFault)
            continue;
        LODFile lod;
        ASSERT_TRUE(start(row, lod)) << row.what;
        int result = -1;
        try {
            const std::string kept = row.keeps.empty() ? "" : readFileBytes(file(row.keeps));
            replacednew::g_largest = 0;
            replacednew::g_tracking = true;
            result = row.call(lod);
            replacednew::g_tracking = false;
            if (!row.keeps.empty()) {
                EXPECT_TRUE(kept == readFileBytes(file(row.keeps))) << row.what << ": " << row.keeps << " changed";
            }
        } catch (const std::exception &e) {
            replacednew::g_tracking = false;
            ADD_FAILURE() << row.what << ": " << e.what();
            continue;
        }
        EXPECT_EQ(row.result, result) << row.what;
        EXPECT_LE(replacednew::g_largest, size_t(1) << 20) << row.what;

        LODFile again;
        const std::string reopened = row.file.empty() ? path : file(row.file);
        std::vector<LODFile *> checked = {&lod};
        if (again.open(reopened.c_str(), 1) == 0)
            checked.push_back(&again);
        else
            ADD_FAILURE() << row.what << ": " << reopened << " does not open again: " << again.openError();
        for (LODFile *l : checked) {
            const std::string where = std::string(row.what) + (l == &lod ? "" : " (opened again)");
            EXPECT_EQ(row.reads.size() + row.unreadable.size() + row.hidden, static_cast<size_t>(l->entryCount()))
                << where;
            for (const auto &m : row.reads) {
                EXPECT_TRUE(l->pointAt(m.first.c_str())) << where << ": " << m.first;
                EXPECT_EQ(m.second, readWhole(*l, m.first.c_str())) << where << ": " << m.first;
            }
            for (const std::string &name : row.unreadable) {
                EXPECT_TRUE(l->exist(name.c_str())) << where << ": " << name;
                EXPECT_FALSE(l->pointAt(name.c_str())) << where << ": " << name;
            }
            for (const std::string &name : row.missing)
                EXPECT_FALSE(l->exist(name.c_str())) << where << ": " << name;
        }
    }

    const Bytes next = filled(40, 'z');  // added after each call of a row with a fault
    for (const Row &row : rows) {
        if (row.fault == eNoFault)
            continue;
        // The file-size limits run from 0 to the most bytes a file the call
        // writes holds once it succeeds (with room for a member's bytes
        // appended for a while to the archive): every byte position of a
        // small file; samples across a large one, and every position near
        // its end.
        std::vector<long long> limits;
        if (row.fault == eFileSize) {
            LODFile lod;
            ASSERT_TRUE(start(row, lod)) << row.what;
            ASSERT_EQ(0, row.call(lod)) << row.what;
            long long top = static_cast<long long>(fs::file_size(path)) + 512;
            if (fs::exists(file("packed.lod")))
                top = static_cast<long long>(fs::file_size(file("packed.lod")));
            for (long long l = 0; l <= top; ++l) {
                if (top <= 4096 || l + 256 >= top || l % (top / 128) == 0)
                    limits.push_back(l);
            }
        }
        const TReadings after = expectedAfter(row);
        const int countAfter = static_cast<int>(row.reads.size() + row.unreadable.size() + row.hidden);
        int refused = 0, succeeded = 0;
        for (size_t step = 0;; ++step) {
            if (row.fault == eFileSize && step == limits.size())
                break;
            const std::string point = std::string(row.what) + (row.fault == eFileSize ? ", the limit at byte "
                                                                                       : ", failing allocation ") +
                                      std::to_string(row.fault == eFileSize ? limits[step] : static_cast<long long>(step + 1));
            LODFile lod;
            ASSERT_TRUE(start(row, lod)) << point;
            // What every name the row mentions, and every name listed, reads
            // before the call.
            TReadings before;
            for (int i = 0; i < lod.entryCount(); ++i)
                before[lod.entry(i).name] = TReading();
            for (const auto &n : after)
                before[n.first] = TReading();
            for (auto &n : before)
                n.second = readingOf(lod, n.first);
            const int countBefore = lod.entryCount();
            const std::string archiveBefore = readFileBytes(lod.path());
            const bool copyBefore = fs::exists(file("packed.lod"));

            int result = -1;
            bool failed = true;
            if (row.fault == eFileSize) {
                const TFileSizeLimit limit(limits[step]);
                ASSERT_TRUE(limit.ok()) << point;
                result = row.call(lod);
            } else {
                replacednew::failAllocation(step + 1);
                try {
                    result = row.call(lod);
                } catch (const std::bad_alloc &) {
                    replacednew::failAllocation(0);
                    ADD_FAILURE() << point << ": std::bad_alloc thrown";
                    continue;
                }
                failed = replacednew::allocationFailed();
                replacednew::failAllocation(0);
            }
            TReadings expected;
            int count;
            if (result == 0) {
                ++succeeded;
                expected = after;
                count = countAfter;
            } else {
                ++refused;
                EXPECT_EQ(LODFile::kWriteFailed, result) << point;
                expected = before;
                count = countBefore;
                EXPECT_TRUE(archiveBefore == readFileBytes(lod.path())) << point << ": the archive changed";
                EXPECT_EQ(copyBefore, fs::exists(file("packed.lod"))) << point;
            }
            expectReadings(lod, expected, count, point);
            LODEntry e("next.dat", 1, static_cast<int32_t>(next.size()));
            EXPECT_EQ(0, lod.addItem(e, next.data(), 0, false)) << point << ", then next.dat added";
            expected["next.dat"] = TReading{TReading::eBytes, next};
            expectReadings(lod, expected, count + 1, point + ", then next.dat added");
            if (!failed)
                break;  // the call made fewer allocations than the one chosen
        }
        EXPECT_GT(refused, 0) << row.what;
        EXPECT_GT(succeeded, 0) << row.what;
        fs::remove(file("packed.lod"));
    }
}

} // namespace
