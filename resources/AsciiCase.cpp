#include "AsciiCase.h"

// Equal bytes (nearly every byte of two names that share a stem) are passed
// without folding; only bytes that differ are folded and compared.
int asciiCaseCompare(const char *a, const char *b)
{
    const unsigned char *pa = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *pb = reinterpret_cast<const unsigned char *>(b);
    for (;; ++pa, ++pb) {
        if (*pa == *pb) {
            if (*pa == 0)
                return 0;
            continue;
        }
        const int ca = asciiToLower(*pa);
        const int cb = asciiToLower(*pb);
        if (ca != cb)
            return ca - cb;
    }
}

int asciiCaseCompareN(const char *a, const char *b, std::size_t n)
{
    const unsigned char *pa = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *pb = reinterpret_cast<const unsigned char *>(b);
    for (; n > 0; --n, ++pa, ++pb) {
        if (*pa == *pb) {
            if (*pa == 0)
                return 0;
            continue;
        }
        const int ca = asciiToLower(*pa);
        const int cb = asciiToLower(*pb);
        if (ca != cb)
            return ca - cb;
    }
    return 0;
}
