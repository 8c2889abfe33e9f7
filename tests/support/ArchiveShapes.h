#ifndef CV_TESTS_SUPPORT_ARCHIVESHAPES_H
#define CV_TESTS_SUPPORT_ARCHIVESHAPES_H

// Test helpers (header only): archives whose directories take the shapes a
// crafted game folder can give them, at N entries, for the tests and the
// benchmarks of what reading them costs.

#include "Bitmap.h"
#include "CSprite.h"
#include "GenArt.h"
#include "ResourceManager.h"
#include "support/LodImage.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace archiveshapes {

using gamegen::Canvas;
using gamegen::DefFrame;
using gamegen::DefSequence;
using gamegen::Palette768;
using lodimage::Bytes;
using lodimage::RawEntry;
using lodimage::zlibOf;

const int32_t kHeader = 92;  // the archive header's size

inline Palette768 grey()
{
    Palette768 p;
    for (int i = 0; i < 256; ++i)
        p.set(i, i, i, i);
    return p;
}

// A picture of side x side pixels, mostly of one colour: a megabyte of
// pixels that compresses to about a kilobyte.
inline Bytes bigPicture(int side, unsigned char colour)
{
    Canvas c(side, side, colour);
    c.fillRect(1, 1, 3, 3, static_cast<unsigned char>(colour + 1));
    return gamegen::buildPicture8(c, grey());
}

// A sprite of one large frame, mostly empty.
inline Bytes bigSprite(unsigned char colour)
{
    Canvas c(256, 256, 0);
    c.fillRect(10, 10, 4, 4, colour);
    return gamegen::buildDef(67, 256, 256, grey(), {DefSequence{0, {DefFrame{"shfr0", c, 3, false}}}});
}

inline std::string numbered(const char *stem, int i, const char *ext)
{
    char b[32];
    std::snprintf(b, sizeof b, "%s%05d%s", stem, i, ext);
    return b;
}

// An archive whose directory is `entries` (offsets relative to the data,
// which follow the directory), sorted by name.
inline Bytes archive(std::vector<RawEntry> entries, const Bytes &data)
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

// N entries 7 bytes apart whose streams each skip the heads of the entries
// after them in one stored block, then run through one shared compressed
// body (of a megabyte of zeros): each would inflate the whole body. The
// last entry's stream is whole and sound.
inline TShape overlappingStreams(int n)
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
inline TShape alternatingCopies(int n, bool sprites)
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
inline TShape manyStoredLengths(int n, bool sprites)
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
inline TShape manyStoredSizes(int n)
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

// How the names of a shape are read: as object masks (the first 14 bytes
// of each), or through the picture or the sprite getter.
enum EReader { eMasks, eBitmaps, eSprites };

// Writes the shape's two archives into folder (a path ending in "/");
// false when that fails.
inline bool writeShape(const TShape &shape, const std::string &folder)
{
    for (const auto &a : {std::make_pair("cvbitmap.lod", &shape.bitmaps), std::make_pair("cvsprite.lod", &shape.sprites)}) {
        std::ofstream out(folder + a.first, std::ios::binary);
        out.write(reinterpret_cast<const char *>(a.second->data()), static_cast<std::streamsize>(a.second->size()));
        if (!out)
            return false;
    }
    return true;
}

// Points the resource manager afresh at the archives in folder; false when
// they do not open.
inline bool openShape(const std::string &folder)
{
    ResourceManager::Close();
    ResourceManager::SetPath(folder.c_str());
    if (!ResourceManager::Open(true, true))
        return false;
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    return true;
}

// Reads every name of the shape, holding what the getters give until all
// are read; the number of names that gave their own member (not the
// default, not nothing).
inline int readNames(const TShape &shape, EReader reader)
{
    int read = 0;
    std::vector<resource *> held;
    std::vector<CSprite *> heldSprites;
    for (const std::string &name : shape.names) {
        if (reader == eMasks) {
            unsigned char mask[14];
            read += ResourceManager::PointToSpriteResource(name.c_str()) &&
                    ResourceManager::ReadFromSpriteResource(mask, 14) == 0;
        } else if (reader == eBitmaps) {
            if (Bitmap816 *b = ResourceManager::GetBitmap816(name.c_str())) {
                read += b->GetWidth() > 3;  // not the default
                held.push_back(b);
            }
        } else if (CSprite *sp = ResourceManager::GetSprite(name.c_str())) {
            read += sp->GetWidth() == 256;
            heldSprites.push_back(sp);
        }
    }
    for (resource *r : held)
        ResourceManager::Dispose(r);
    for (CSprite *sp : heldSprites)
        ResourceManager::Dispose(sp);
    return read;
}

} // namespace archiveshapes

#endif
