#ifndef CV_TESTS_SUPPORT_LODIMAGE_H
#define CV_TESTS_SUPPORT_LODIMAGE_H

// Test helpers (header only): archive images written byte by byte, for
// archives the writer would never make (damaged numbers, any order).

#include "support/PutBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lodimage {

using Bytes = std::vector<unsigned char>;

using testbytes::putI32;

struct RawEntry {
    std::string name;
    int32_t offset, size, type, csize;
};

// An archive image with the given directory (reserving `slots` entries) and
// data appended after it.
inline Bytes archiveImage(const std::vector<RawEntry> &entries, int32_t count, size_t slots, const Bytes &data = {})
{
    Bytes b(92 + slots * 32, 0);
    std::memcpy(b.data(), "LOD", 4);
    putI32(b, 4, 500);
    putI32(b, 8, count);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 92 + i * 32;
        std::memcpy(&b[at], entries[i].name.data(), std::min<size_t>(16, entries[i].name.size()));
        putI32(b, at + 16, entries[i].offset);
        putI32(b, at + 20, entries[i].size);
        putI32(b, at + 24, entries[i].type);
        putI32(b, at + 28, entries[i].csize);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

inline Bytes zlibOf(const Bytes &plain)
{
    uLongf len = compressBound(plain.size());
    Bytes out(len);
    EXPECT_EQ(Z_OK, compress(out.data(), &len, plain.data(), plain.size()));
    out.resize(len);
    return out;
}

} // namespace lodimage

#endif
