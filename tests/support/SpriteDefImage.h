#ifndef CV_TESTS_SUPPORT_SPRITEDEFIMAGE_H
#define CV_TESTS_SUPPORT_SPRITEDEFIMAGE_H

// Test helpers (header only, no test framework, so benchmarks use them too):
// ".def" member bytes written field by field, for members whose entries
// point at frame blocks in ways the generator never writes (many names at
// one block, blocks of any encoding stored as given).

#include "support/PutBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace defimage {

using Bytes = std::vector<unsigned char>;

using testbytes::putI32;

// A frame block stored uncropped: its data as stored (raw pixels or runs of
// the given encoding) and the name a sequence gives it, where the builder
// names frames after their blocks.
struct FrameBlock {
    std::string name;
    int encoding;
    int width, height;
    Bytes data;
};

// The member's 784 first bytes: kind, width, height, the number of
// sequences, and the palette, whose entry i is (i, 255 - i, i / 2).
inline Bytes defHeader(int kind, int width, int height, int sequences)
{
    Bytes b(784, 0);
    putI32(b, 0, kind);
    putI32(b, 4, width);
    putI32(b, 8, height);
    putI32(b, 12, sequences);
    for (int i = 0; i < 256; ++i) {
        b[16 + 3 * i] = static_cast<unsigned char>(i);
        b[17 + 3 * i] = static_cast<unsigned char>(255 - i);
        b[18 + 3 * i] = static_cast<unsigned char>(i / 2);
    }
    return b;
}

// Appends the block's 32-byte header (data size, encoding, width, height,
// and the same width and height as its cropped size at 0, 0) and its data.
inline void appendBlock(Bytes &b, const FrameBlock &f)
{
    const size_t h = b.size();
    b.resize(h + 32, 0);
    putI32(b, h, static_cast<int32_t>(f.data.size()));
    putI32(b, h + 4, f.encoding);
    putI32(b, h + 8, f.width);
    putI32(b, h + 12, f.height);
    putI32(b, h + 16, f.width);
    putI32(b, h + 20, f.height);
    b.insert(b.end(), f.data.begin(), f.data.end());
}

struct Entry {
    std::string name;
    int block; // index into the member's frame blocks
};

// k entries: each its own name ("<prefix>N") or all one name, each at its
// own block or all at block 0.
inline std::vector<Entry> entries(int k, const std::string &prefix, bool ownNames, bool ownBlocks)
{
    std::vector<Entry> e;
    for (int j = 0; j < k; ++j)
        e.push_back({ownNames ? prefix + std::to_string(j) : prefix, ownBlocks ? j : 0});
    return e;
}

// A ".def" member of kind, side x side, with one sequence in slot 0 whose
// entries point at frame blocks: entry j is named entries[j].name and points
// at the block blocks[entries[j].block] (stored once, however many entries
// point at it; the blocks' own names are not stored).
inline Bytes entriesDef(int kind, int side, const std::vector<FrameBlock> &blocks, const std::vector<Entry> &entries)
{
    Bytes b = defHeader(kind, side, side, 1);
    const size_t n = entries.size(), record = b.size();
    b.resize(record + 16 + 17 * n, 0);
    putI32(b, record + 4, static_cast<int32_t>(n));
    std::vector<size_t> at;
    for (const FrameBlock &f : blocks) {
        at.push_back(b.size());
        appendBlock(b, f);
    }
    for (size_t j = 0; j < n; ++j) {
        const std::string &name = entries[j].name;
        std::memcpy(&b[record + 16 + 13 * j], name.c_str(), std::min<size_t>(name.size(), 12));
        putI32(b, record + 16 + 13 * n + 4 * j, static_cast<int32_t>(at[static_cast<size_t>(entries[j].block)]));
    }
    return b;
}

} // namespace defimage

#endif
