#ifndef CV_TESTS_SUPPORT_PUTBYTES_H
#define CV_TESTS_SUPPORT_PUTBYTES_H

// Test helper (header only, no test framework): the little-endian 32-bit
// numbers of the game's files, written into bytes made by hand.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testbytes {

// Writes v at b[at..at+3], lowest byte first.
inline void putI32(std::vector<unsigned char> &b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

} // namespace testbytes

#endif
