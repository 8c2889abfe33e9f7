#ifndef CV_TESTS_SUPPORT_MASKMEMBERS_H
#define CV_TESTS_SUPPORT_MASKMEMBERS_H

// Test helpers (header only, no test framework, so benchmarks use them too):
// ".msk" member bytes.

#include <cstddef>
#include <vector>

namespace maskmembers {

// A ".msk" member of `size` bytes (at least 14): a footprint of width x 1
// cells (width up to 8), every one placed, no shadow, and zeros after the
// 14 bytes the editor reads.
inline std::vector<unsigned char> rowMask(int width, size_t size)
{
    std::vector<unsigned char> b(size, 0);
    b[0] = static_cast<unsigned char>(width);
    b[1] = 1;
    b[7] = static_cast<unsigned char>(0xFF00u >> width); // the anchor row, from the anchor leftwards
    return b;
}

// What a folder of masks over a large default holds: "default.msk" of
// 1 MiB (a 2 x 1 mask, then zeros), and each image's own mask of 14 bytes
// and 2 KiB of filler (a 3 x 1 mask). Stored compressed, the default is a
// few KB of archive.
inline std::vector<unsigned char> largeDefaultMask()
{
    return rowMask(2, 1 << 20);
}
inline std::vector<unsigned char> paddedOwnMask()
{
    return rowMask(3, 14 + 2048);
}

} // namespace maskmembers

#endif
