// Directory shapes that a crafted archive can take, read through the archive
// and the graphic getters at N and at 8N entries: what is inflated and
// decoded grows with the distinct streams stored, not with the entries that
// point at them, whatever their names, sizes and the order of the reads.

#include "LODFile.h"
#include "ResourceManager.h"
#include "support/ArchiveShapes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace archiveshapes;

class ArchiveShapes : public TTempFolderTest {
protected:
    ArchiveShapes() : TTempFolderTest("cv-archive-shapes") {}
    void TearDown() override { ResourceManager::Close(); }

    struct TCost {
        uint64_t decoded = 0;
        unsigned long long inflated = 0;
        int read = 0; // names read, or given a resource of their own member
    };

    TCost readShape(const TShape &shape, EReader reader)
    {
        EXPECT_TRUE(writeShape(shape, dir.string() + "/"));
        EXPECT_TRUE(openShape(dir.string() + "/"));
        TCost c;
        const uint64_t decoded = ResourceManager::MembersDecoded();
        const unsigned long long inflated = ResourceManager::BitmapArchive()._getNumInflatedBytes() +
                                            ResourceManager::SpriteArchive()._getNumInflatedBytes();
        testing::internal::CaptureStdout();  // the missing members' messages
        c.read = readNames(shape, reader);
        testing::internal::GetCapturedStdout();
        c.decoded = ResourceManager::MembersDecoded() - decoded;
        c.inflated = ResourceManager::BitmapArchive()._getNumInflatedBytes() +
                     ResourceManager::SpriteArchive()._getNumInflatedBytes() - inflated;
        ResourceManager::Close();
        return c;
    }
};

TEST_F(ArchiveShapes, CostFollowsTheDistinctStreamsNotTheEntries)
{
    struct Row {
        const char *what;
        std::function<TShape(int)> make;
        EReader reader;
        uint64_t decoded;              // members decoded, at N and at 8N
        unsigned long long inflated;   // at most, at N and at 8N
        std::function<int(int)> read;  // names read, of n
    };
    const unsigned long long mib = 1 << 20, slack = 64 * 1024;
    const Row rows[] = {
        {"streams at distinct offsets running through one body", overlappingStreams, eMasks, 0, mib + slack,
         [](int) { return 1; }},
        {"names alternating between two copies of a picture", [](int n) { return alternatingCopies(n, false); },
         eBitmaps, 2, 2 * (mib + slack), [](int n) { return n; }},
        {"names alternating between two copies of a sprite", [](int n) { return alternatingCopies(n, true); },
         eSprites, 2, 2 * slack, [](int n) { return n; }},
        {"a picture under many stored lengths", [](int n) { return manyStoredLengths(n, false); }, eBitmaps, 1,
         mib + slack, [](int n) { return n - n / 4; }},
        {"a sprite under many stored lengths", [](int n) { return manyStoredLengths(n, true); }, eSprites, 1, slack,
         [](int n) { return n - n / 4; }},
        {"a picture stored as is under many sizes", [](int n) { return manyStoredSizes(n); }, eBitmaps, 0, 0,
         [](int) { return 0; }},
    };
    const int kN = 64;
    for (const Row &row : rows) {
        for (int n : {kN, 8 * kN}) {
            const TCost c = readShape(row.make(n), row.reader);
            EXPECT_EQ(row.decoded, c.decoded) << row.what << ", " << n << " entries";
            EXPECT_LE(c.inflated, row.inflated) << row.what << ", " << n << " entries";
            EXPECT_EQ(row.read(n), c.read) << row.what << ", " << n << " entries";
        }
    }
}

} // namespace
