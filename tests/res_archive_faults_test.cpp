// Damaged game folders at the archive layer: directory counts that only the
// file's size bounds, members that claim more than they hold, directories
// out of order, empty names given to the cached getters, and archives that
// cannot be used at all.
#include "support/GfxGameFolder.h"
#include "support/LodImage.h"
#include "support/TempFolder.h"

#include "Bitmap.h"
#include "CSprite.h"
#include "Font.h"
#include "LODFile.h"
#include "Palette.h"
#include "ResourceManager.h"
#include "TextResource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace lodimage;

namespace {

class ArchiveFaultTest : public TTempFolderTest {
protected:
    ArchiveFaultTest() : TTempFolderTest("cv-archfault") {}
    void TearDown() override
    {
        ResourceManager::Close();
        TTempFolderTest::TearDown();
    }

    std::string write(const Bytes &b, const std::string &name)
    {
        const std::string path = (dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
        return path;
    }
    // A file of the given apparent size (sparse: its holes read as zeros)
    // that starts like an archive claiming count entries.
    std::string sparse(int64_t size, int32_t count, const std::string &name)
    {
        const std::string path = write(archiveImage({}, count, 0), name);
        EXPECT_EQ(0, truncate(path.c_str(), static_cast<off_t>(size)));
        return path;
    }
    // Points the resource manager at dir/ holding these two archives.
    bool openBoth(const Bytes &bitmaps, const Bytes &sprites)
    {
        write(bitmaps, "cvbitmap.lod");
        write(sprites, "cvsprite.lod");
        ResourceManager::Close();
        ResourceManager::SetPath((dir.string() + "/").c_str());
        return ResourceManager::Open(true, true);
    }
};

// The count decides nothing that is allocated: huge counts in huge (sparse)
// files are refused or read in pieces, and Open never throws.
TEST_F(ArchiveFaultTest, EntryCountsBoundedByTheFormatAndReadInPieces)
{
    struct Case {
        const char *what;
        int64_t size;
        int32_t count;
        int result;
    };
    const Case cases[] = {
        {"64 GiB claiming the most a count can say", int64_t(64) << 30, INT32_MAX, LODFile::kDamaged},
        {"more entries than 32-bit offsets can follow", int64_t(3) << 30, (INT32_MAX - 92) / 32 + 1,
         LODFile::kDamaged},
        {"256 MiB of empty entries", int64_t(256) << 20, (256 << 20) / 32 - 3, LODFile::kNoError},
    };
    for (const Case &c : cases) {
        LODFile lod;
        const std::string path = sparse(c.size, c.count, "big.lod");
        EXPECT_EQ(c.result, lod.open(path.c_str(), 1)) << c.what;
        EXPECT_EQ(0, lod.entryCount()) << c.what;
        EXPECT_EQ(c.result != LODFile::kNoError, !lod.openError().empty()) << c.what << ": " << lod.openError();
        fs::remove(path);
    }
    // Through the resource manager: false with the reason, nothing thrown.
    sparse(int64_t(64) << 30, INT32_MAX, "cvbitmap.lod");
    sparse(int64_t(64) << 30, INT32_MAX, "cvsprite.lod");
    ResourceManager::SetPath((dir.string() + "/").c_str());
    testing::internal::CaptureStdout();
    bool opened = true;
    EXPECT_NO_THROW(opened = ResourceManager::Open(true, true));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(opened);
    EXPECT_NE(std::string::npos, ResourceManager::GetOpenError().find("cvbitmap.lod")) << ResourceManager::GetOpenError();
    EXPECT_NE(std::string::npos, ResourceManager::GetOpenError().find("does not fit")) << ResourceManager::GetOpenError();
}

// Members are found whatever the order of the stored directory.
TEST_F(ArchiveFaultTest, DirectoryOutOfOrderHidesNoMember)
{
    const std::vector<std::string> names = {"zeta.dat", "alpha.dat", "Mid.dat", "beta.dat", "omega.dat",
                                            "gamma.dat", "delta.dat", "kappa.dat"};
    std::vector<RawEntry> entries;
    Bytes data;
    const int32_t first = 92 + static_cast<int32_t>(names.size()) * 32;
    for (size_t i = 0; i < names.size(); ++i) {
        entries.push_back({names[i], first + static_cast<int32_t>(i), 1, 1, 0});
        data.push_back(static_cast<unsigned char>('A' + i));
    }
    LODFile lod;
    ASSERT_EQ(0, lod.open(write(archiveImage(entries, static_cast<int32_t>(names.size()), names.size(), data),
                                "order.lod")
                              .c_str(),
                          1));
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(lod.pointAt(names[i].c_str())) << names[i];
        unsigned char b = 0;
        EXPECT_EQ(0, lod.read(&b, 1));
        EXPECT_EQ('A' + i, b) << names[i];
    }
    EXPECT_FALSE(lod.exist("missing.dat"));
}

// A member that claims far more than it holds is refused before anything of
// that size is allocated (the buffer grows with what inflates).
TEST_F(ArchiveFaultTest, MemberClaimingMoreThanItHoldsIsRefused)
{
    // 2 MiB of stored bytes may claim up to about 2 GiB when compressed.
    const Bytes noise(2 << 20, 0x5a);
    const int32_t claimed = INT32_MAX - 1;
    const Bytes good = zlibOf(Bytes(100, 7));
    const int32_t at = 92 + 3 * 32;
    const Bytes bitmaps = archiveImage(
        {
            {"claims.dat", at, claimed, 1, static_cast<int32_t>(noise.size())},
            {"good.dat", at + static_cast<int32_t>(noise.size()), 100, 1, static_cast<int32_t>(good.size())},
            {"shortz.dat", at + static_cast<int32_t>(noise.size()), 1 << 30, 1, static_cast<int32_t>(good.size())},
        },
        3, 3, [&] {
            Bytes d = noise;
            d.insert(d.end(), good.begin(), good.end());
            return d;
        }());
    ASSERT_TRUE(openBoth(bitmaps, archiveImage({}, 0, 0)));
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, ResourceManager::GetResource("claims.dat"));
    EXPECT_EQ(nullptr, ResourceManager::GetResource("shortz.dat"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("claims.dat")) << out;
    TGenericResource *r = ResourceManager::GetResource("good.dat");
    ASSERT_NE(nullptr, r);
    ResourceManager::Dispose(r);
}

// An empty name is missing for every cached getter: no assertion, and never
// anything cached under the empty key.
TEST_F(ArchiveFaultTest, EmptyNamesAreMissing)
{
    openFolder(gameDir());
    testing::internal::CaptureStdout();
    resource *results[] = {
        ResourceManager::GetBitmap816(""), ResourceManager::GetBitmap24(""), ResourceManager::GetBitmap16(""),
        ResourceManager::GetPalette(""),   ResourceManager::GetFont(""),     ResourceManager::GetSprite(""),
        ResourceManager::GetResource(""),  ResourceManager::GetText(""),     ResourceManager::GetSpreadsheet(""),
    };
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("could not find")) << out;
    EXPECT_EQ(nullptr, ResourceManager::PeekCache(""));
    for (resource *r : results) {
        if (r) {
            EXPECT_STRNE("", r->get_Name());  // a default, under its own name
        }
        ResourceManager::Dispose(r);
    }
}

// An archive that cannot be used is reported once, with the reason, and its
// members are not reported one by one afterwards.
TEST_F(ArchiveFaultTest, UnusableArchiveIsReportedOnceWithTheReason)
{
    write(Bytes(40, 'x'), "cvbitmap.lod");  // cut short
    ResourceManager::Close();
    ResourceManager::SetPath((dir.string() + "/").c_str());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ResourceManager::Open(true, true));
    const std::string atOpen = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, atOpen.find("cvbitmap.lod")) << atOpen;
    EXPECT_NE(std::string::npos, atOpen.find("too short")) << atOpen;
    EXPECT_NE(std::string::npos, atOpen.find("cvsprite.lod")) << atOpen;  // missing
    EXPECT_NE(std::string::npos, ResourceManager::GetOpenError().find("No such file")) << ResourceManager::GetOpenError();

    testing::internal::CaptureStdout();
    for (const char *name : {"a.pcx", "b.pcx", "c.pcx"})
        EXPECT_EQ(nullptr, ResourceManager::GetBitmap816(name));
    EXPECT_EQ(nullptr, ResourceManager::GetSprite("d.def"));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

} // namespace
