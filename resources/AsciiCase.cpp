#include "AsciiCase.h"

int asciiCaseCompare(const char *a, const char *b)
{
    const unsigned char *pa = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *pb = reinterpret_cast<const unsigned char *>(b);
    for (;; ++pa, ++pb) {
        const int ca = asciiToLower(*pa);
        const int cb = asciiToLower(*pb);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int asciiCaseCompareN(const char *a, const char *b, std::size_t n)
{
    const unsigned char *pa = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *pb = reinterpret_cast<const unsigned char *>(b);
    for (; n > 0; --n, ++pa, ++pb) {
        const int ca = asciiToLower(*pa);
        const int cb = asciiToLower(*pb);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
    return 0;
}
