// Directory shapes that a crafted archive can take, read through the archive
// and the graphic getters at N and at 8N entries: what is inflated and
// decoded grows with the distinct streams stored, not with the entries that
// point at them, whatever their names, sizes and the order of the reads.

#include "Bitmap.h"
#include "CSprite.h"
#include "GenArt.h"
#include "LODFile.h"
#include "ResourceManager.h"
#include "support/LodImage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace gamegen;
using lodimage::Bytes;
using lodimage::RawEntry;
using lodimage::zlibOf;

const int32_t kHeader = 92;

Palette768 grey()
{
    Palette768 p;
    for (int i = 0; i < 256; ++i)
        p.set(i, i, i, i);
    return p;
}

// A picture of side x side pixels, mostly of one colour: a megabyte of
// pixels that compresses to about a kilobyte.
Bytes bigPicture(int side, unsigned char colour)
{
    Canvas c(side, side, colour);
    c.fillRect(1, 1, 3, 3, static_cast<unsigned char>(colour + 1));
    return buildPicture8(c, grey());
}

// A sprite of one large frame, mostly empty.
Bytes bigSprite(unsigned char colour)
{
    Canvas c(256, 256, 0);
    c.fillRect(10, 10, 4, 4, colour);
    return buildDef(67, 256, 256, grey(), {DefSequence{0, {DefFrame{"shfr0", c, 3, false}}}});
}

std::string numbered(const char *stem, int i, const char *ext)
{
    char b[32];
    std::snprintf(b, sizeof b, "%s%05d%s", stem, i, ext);
    return b;
}

// An archive whose directory is `entries` (offsets relative to the data,
// which follow the directory), sorted by name.
Bytes archive(std::vector<RawEntry> entries, const Bytes &data)
{
    const int32_t start = kHeader + static_cast<int32_t>(entries.size()) * 32;
    for (RawEntry &e : entries)
        e.offset += start;
    std::sort(entries.begin(), entries.end(), [](const RawEntry &a, const RawEntry &b) { return a.name < b.name; });
    return lodimage::archiveImage(entries, static_cast<int32_t>(entries.size()), entries.size(), data);
}

// One shape at a given number of entries: the two archives, and the names
// read (through the getter of the row, or as masks: the first 14 bytes).
struct TShape {
    Bytes bitmaps, sprites;
    std::vector<std::string> names;
};

enum EReader { eMasks, eBitmaps, eSprites };

// N entries 7 bytes apart whose streams each skip the heads of the entries
// after them in one stored block, then run through one shared compressed
// body (of a megabyte of zeros): each would inflate the whole body. The
// last entry's stream is whole and sound.
TShape overlappingStreams(int n)
{
    const Bytes zeros(1 << 20, 0);
    Bytes body(compressBound(zeros.size()));
    z_stream z{};
    EXPECT_EQ(Z_OK, deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY));  // raw deflate
    z.next_in = const_cast<unsigned char *>(zeros.data());
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = body.data();
    z.avail_out = static_cast<uInt>(body.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
    body.resize(z.total_out);
    deflateEnd(&z);
    const uLong check = adler32(adler32(0, nullptr, 0), zeros.data(), static_cast<uInt>(zeros.size()));

    TShape s;
    Bytes data;
    std::vector<RawEntry> entries;
    for (int i = 0; i < n; ++i) {
        const int len = 7 * (n - 1 - i);  // the heads after this one, as stored data
        const unsigned char head[7] = {0x78, 0x01, 0x00, static_cast<unsigned char>(len),
                                       static_cast<unsigned char>(len >> 8),
                                       static_cast<unsigned char>(~len), static_cast<unsigned char>(~len >> 8)};
        data.insert(data.end(), head, head + 7);
        s.names.push_back(numbered("o", i, ".msk"));
    }
    data.insert(data.end(), body.begin(), body.end());
    for (int k = 3; k >= 0; --k)
        data.push_back(static_cast<unsigned char>(check >> (8 * k)));
    for (int i = 0; i < n; ++i) {
        const int32_t at = 7 * i;
        entries.push_back({s.names[static_cast<size_t>(i)], at, 7 * (n - 1 - i) + (1 << 20), 79,
                           static_cast<int32_t>(data.size()) - at});
    }
    s.sprites = archive(entries, data);
    s.bitmaps = archive({}, {});
    return s;
}

// Two copies of one compressed member at two offsets, and N names that
// point at them in turn.
TShape alternatingCopies(int n, bool sprites)
{
    const Bytes plain = sprites ? bigSprite(9) : bigPicture(1024, 5);
    const Bytes packed = zlibOf(plain);
    Bytes data = packed;
    data.insert(data.end(), packed.begin(), packed.end());
    TShape s;
    std::vector<RawEntry> entries;
    for (int i = 0; i < n; ++i) {
        s.names.push_back(numbered("a", i, sprites ? ".def" : ".pcx"));
        entries.push_back({s.names.back(), (i % 2) * static_cast<int32_t>(packed.size()),
                           static_cast<int32_t>(plain.size()), sprites ? 67 : 16,
                           static_cast<int32_t>(packed.size())});
    }
    (sprites ? s.sprites : s.bitmaps) = archive(entries, data);
    (sprites ? s.bitmaps : s.sprites) = archive({}, {});
    return s;
}

// N names at the offset of one compressed member, each claiming another
// stored length: its own and longer ones (running into bytes after its
// end), and shorter ones (which cut it).
TShape manyStoredLengths(int n, bool sprites)
{
    const Bytes plain = sprites ? bigSprite(11) : bigPicture(1024, 7);
    Bytes data = zlibOf(plain);
    const int32_t length = static_cast<int32_t>(data.size());
    data.resize(data.size() + static_cast<size_t>(n), 0);  // room for the longer claims
    TShape s;
    std::vector<RawEntry> entries;
    for (int i = 0; i < n; ++i) {
        s.names.push_back(numbered("c", i, sprites ? ".def" : ".pcx"));
        entries.push_back({s.names.back(), 0, static_cast<int32_t>(plain.size()), sprites ? 67 : 16,
                           i % 4 == 3 ? length - i / 4 - 1 : length + i});
    }
    (sprites ? s.sprites : s.bitmaps) = archive(entries, data);
    (sprites ? s.bitmaps : s.sprites) = archive({}, {});
    return s;
}

// N names at the offset of one picture stored as is, each claiming another
// size (every one at least the picture's): they disagree, and none is read.
TShape manyStoredSizes(int n)
{
    Bytes data = bigPicture(256, 3);
    const int32_t size = static_cast<int32_t>(data.size());
    data.resize(data.size() + static_cast<size_t>(n), 0);
    TShape s;
    std::vector<RawEntry> entries;
    for (int i = 0; i < n; ++i) {
        s.names.push_back(numbered("s", i, ".pcx"));
        entries.push_back({s.names.back(), 0, size + i, 16, 0});
    }
    s.bitmaps = archive(entries, data);
    s.sprites = archive({}, {});
    return s;
}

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
        for (const auto &a : {std::make_pair("cvbitmap.lod", &shape.bitmaps),
                              std::make_pair("cvsprite.lod", &shape.sprites)}) {
            std::ofstream out(dir / a.first, std::ios::binary);
            out.write(reinterpret_cast<const char *>(a.second->data()), static_cast<std::streamsize>(a.second->size()));
        }
        ResourceManager::Close();
        ResourceManager::SetPath((dir.string() + "/").c_str());
        EXPECT_TRUE(ResourceManager::Open(true, true));
        ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        TCost c;
        const uint64_t decoded = ResourceManager::MembersDecoded();
        const unsigned long long inflated = ResourceManager::BitmapArchive()._getNumInflatedBytes() +
                                            ResourceManager::SpriteArchive()._getNumInflatedBytes();
        testing::internal::CaptureStdout();  // the missing members' messages
        std::vector<resource *> held;
        std::vector<CSprite *> heldSprites;
        for (const std::string &name : shape.names) {
            if (reader == eMasks) {
                unsigned char mask[14];
                c.read += ResourceManager::PointToSpriteResource(name.c_str()) &&
                          ResourceManager::ReadFromSpriteResource(mask, 14) == 0;
            } else if (reader == eBitmaps) {
                if (Bitmap816 *b = ResourceManager::GetBitmap816(name.c_str())) {
                    c.read += b->GetWidth() > 3;  // not the default
                    held.push_back(b);
                }
            } else if (CSprite *sp = ResourceManager::GetSprite(name.c_str())) {
                c.read += sp->GetWidth() == 256;
                heldSprites.push_back(sp);
            }
        }
        testing::internal::GetCapturedStdout();
        c.decoded = ResourceManager::MembersDecoded() - decoded;
        c.inflated = ResourceManager::BitmapArchive()._getNumInflatedBytes() +
                     ResourceManager::SpriteArchive()._getNumInflatedBytes() - inflated;
        for (resource *r : held)
            ResourceManager::Dispose(r);
        for (CSprite *sp : heldSprites)
            ResourceManager::Dispose(sp);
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
