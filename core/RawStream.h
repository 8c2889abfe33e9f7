#ifndef CV_CORE_RAWSTREAM_H
#define CV_CORE_RAWSTREAM_H

// The binary record encoding of map files, object records and the object
// clipboard. No tags, names, alignment or per-record lengths: each field is
// written as its raw bytes in the order the record's writer lists them, and
// the reader reads the same fields in the same order.
//
// Widths and byte order are fixed whatever the machine: 1 byte for the char
// types, 2 for 16-bit and 4 for 32-bit values, least significant byte first.
// Only fixed-width operators exist. long (8 bytes here), unsigned long,
// long long, bool, floating point and enumerations have deleted operators,
// so that a width mistake does not compile: copy such a value into the
// int32_t, int16_t or signed char its record declares.
//
// A failure throws and stops the record where it happened; the streams keep
// no state, so the owner abandons the whole record stream.

#include "Assert.h"
#include "Error.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <streambuf>
#include <string>
#include <type_traits>

class TRawOStream {
public:
    class TWriteFailure : public TRuntimeError {
    public:
        TWriteFailure() : TRuntimeError("RawStream", 126, "Output stream write failure.") {}
    };

    explicit TRawOStream(std::streambuf *pDestBuf) : _m_pDestBuf(pDestBuf) { CV_ASSERT(pDestBuf != nullptr); }

    std::streambuf *rdbuf() const { return _m_pDestBuf; }

    // Passes n bytes to the destination; a destination that takes fewer is
    // a write failure. The few bytes of a scalar go through the buffer's
    // inline put area (no virtual call unless it is full), longer runs in
    // one sputn call.
    void write(const void *p, std::size_t n)
    {
        const char *pc = static_cast<const char *>(p);
        if (n <= kSmall) {
            for (std::size_t i = 0; i < n; ++i)
                if (_m_pDestBuf->sputc(pc[i]) == std::char_traits<char>::eof())
                    throw TWriteFailure();
            return;
        }
        if (_m_pDestBuf->sputn(pc, static_cast<std::streamsize>(n)) != static_cast<std::streamsize>(n))
            throw TWriteFailure();
    }

private:
    static const std::size_t kSmall = 8;
    std::streambuf *_m_pDestBuf;
};

class TRawIStream {
public:
    class TReadFailure : public TRuntimeError {
    public:
        TReadFailure() : TRuntimeError("RawStream", 45, "Input stream read failure.") {}
    };

    explicit TRawIStream(std::streambuf *pSrcBuf) : _m_pSrcBuf(pSrcBuf) { CV_ASSERT(pSrcBuf != nullptr); }

    std::streambuf *rdbuf() const { return _m_pSrcBuf; }

    // Takes exactly n bytes from the source; fewer is a read failure (the
    // end of the input is not a state of its own). Scalars come from the
    // buffer's inline get area, longer runs with one sgetn call.
    void read(void *p, std::size_t n)
    {
        char *pc = static_cast<char *>(p);
        if (n <= kSmall) {
            for (std::size_t i = 0; i < n; ++i) {
                int c = _m_pSrcBuf->sbumpc();
                if (c == std::char_traits<char>::eof())
                    throw TReadFailure();
                pc[i] = static_cast<char>(c);
            }
            return;
        }
        if (_m_pSrcBuf->sgetn(pc, static_cast<std::streamsize>(n)) != static_cast<std::streamsize>(n))
            throw TReadFailure();
    }

private:
    static const std::size_t kSmall = 8;
    std::streambuf *_m_pSrcBuf;
};

// ---------------------------------------------------------------------------
// Scalars.

namespace cvraw {

template <class U>
inline void putLE(unsigned char *b, U v)
{
    for (std::size_t i = 0; i < sizeof(U); ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
}

template <class U>
inline U getLE(const unsigned char *b)
{
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i)
        v = static_cast<U>(v | (static_cast<U>(b[i]) << (8 * i)));
    return v;
}

template <class U>
inline void writeLE(TRawOStream &s, U v)
{
    unsigned char b[sizeof(U)];
    putLE<U>(b, v);
    s.write(b, sizeof(U));
}

template <class U>
inline U readLE(TRawIStream &s)
{
    unsigned char b[sizeof(U)];
    s.read(b, sizeof(U));
    return getLE<U>(b);
}

} // namespace cvraw

inline TRawOStream &operator<<(TRawOStream &s, signed char v)
{
    s.write(&v, 1);
    return s;
}
inline TRawOStream &operator<<(TRawOStream &s, char v)
{
    s.write(&v, 1);
    return s;
}
inline TRawOStream &operator<<(TRawOStream &s, unsigned char v)
{
    s.write(&v, 1);
    return s;
}
inline TRawOStream &operator<<(TRawOStream &s, int16_t v)
{
    cvraw::writeLE<uint16_t>(s, static_cast<uint16_t>(v));
    return s;
}
inline TRawOStream &operator<<(TRawOStream &s, uint16_t v)
{
    cvraw::writeLE<uint16_t>(s, v);
    return s;
}
inline TRawOStream &operator<<(TRawOStream &s, int32_t v)
{
    cvraw::writeLE<uint32_t>(s, static_cast<uint32_t>(v));
    return s;
}
inline TRawOStream &operator<<(TRawOStream &s, uint32_t v)
{
    cvraw::writeLE<uint32_t>(s, v);
    return s;
}

inline TRawIStream &operator>>(TRawIStream &s, signed char &v)
{
    s.read(&v, 1);
    return s;
}
inline TRawIStream &operator>>(TRawIStream &s, char &v)
{
    s.read(&v, 1);
    return s;
}
inline TRawIStream &operator>>(TRawIStream &s, unsigned char &v)
{
    s.read(&v, 1);
    return s;
}
inline TRawIStream &operator>>(TRawIStream &s, int16_t &v)
{
    v = static_cast<int16_t>(cvraw::readLE<uint16_t>(s));
    return s;
}
inline TRawIStream &operator>>(TRawIStream &s, uint16_t &v)
{
    v = cvraw::readLE<uint16_t>(s);
    return s;
}
inline TRawIStream &operator>>(TRawIStream &s, int32_t &v)
{
    v = static_cast<int32_t>(cvraw::readLE<uint32_t>(s));
    return s;
}
inline TRawIStream &operator>>(TRawIStream &s, uint32_t &v)
{
    v = cvraw::readLE<uint32_t>(s);
    return s;
}

// No encoding: the width would depend on the machine or is not a record type.
TRawOStream &operator<<(TRawOStream &, long) = delete;
TRawOStream &operator<<(TRawOStream &, unsigned long) = delete;
TRawOStream &operator<<(TRawOStream &, long long) = delete;
TRawOStream &operator<<(TRawOStream &, unsigned long long) = delete;
TRawOStream &operator<<(TRawOStream &, bool) = delete;
TRawOStream &operator<<(TRawOStream &, float) = delete;
TRawOStream &operator<<(TRawOStream &, double) = delete;
TRawOStream &operator<<(TRawOStream &, long double) = delete;
TRawIStream &operator>>(TRawIStream &, long &) = delete;
TRawIStream &operator>>(TRawIStream &, unsigned long &) = delete;
TRawIStream &operator>>(TRawIStream &, long long &) = delete;
TRawIStream &operator>>(TRawIStream &, unsigned long long &) = delete;
TRawIStream &operator>>(TRawIStream &, bool &) = delete;
TRawIStream &operator>>(TRawIStream &, float &) = delete;
TRawIStream &operator>>(TRawIStream &, double &) = delete;
TRawIStream &operator>>(TRawIStream &, long double &) = delete;

// An enumeration would silently be written as an int: its record width must
// be chosen explicitly.
template <class E, typename std::enable_if<std::is_enum<E>::value, int>::type = 0>
TRawOStream &operator<<(TRawOStream &, const E &) = delete;
template <class E, typename std::enable_if<std::is_enum<E>::value, int>::type = 0>
TRawIStream &operator>>(TRawIStream &, E &) = delete;

// ---------------------------------------------------------------------------
// Fixed arrays: exactly their bytes, no length. There are deliberately none
// for plain char arrays: a string literal would be written with its NUL.

template <std::size_t N>
inline TRawOStream &operator<<(TRawOStream &s, const signed char (&a)[N])
{
    s.write(a, N);
    return s;
}
template <std::size_t N>
inline TRawOStream &operator<<(TRawOStream &s, const unsigned char (&a)[N])
{
    s.write(a, N);
    return s;
}
template <std::size_t N>
inline TRawIStream &operator>>(TRawIStream &s, signed char (&a)[N])
{
    s.read(a, N);
    return s;
}
template <std::size_t N>
inline TRawIStream &operator>>(TRawIStream &s, unsigned char (&a)[N])
{
    s.read(a, N);
    return s;
}

// ---------------------------------------------------------------------------
// Sequences without a count.

template <class It>
void writeFromIter(TRawOStream &s, It first, It last)
{
    for (; first != last; ++first)
        s << *first;
}

inline void writeFromIter(TRawOStream &s, const char *first, const char *last)
{
    s.write(first, static_cast<std::size_t>(last - first));
}

template <class It>
void readToIter(TRawIStream &s, It first, It last)
{
    for (; first != last; ++first)
        s >> *first;
}

inline void readToIter(TRawIStream &s, char *first, char *last)
{
    s.read(first, static_cast<std::size_t>(last - first));
}

// ---------------------------------------------------------------------------
// Counted containers: the element count as a 32-bit value, then the
// elements with their own operators.

namespace cvraw {

inline void writeCount(TRawOStream &s, std::size_t n)
{
    CV_ASSERT(n <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()));
    s << static_cast<int32_t>(n);
}

// A stored count is outside data: a negative one is damage.
inline std::size_t readCount(TRawIStream &s)
{
    int32_t n;
    s >> n;
    if (n < 0)
        throw TRawIStream::TReadFailure();
    return static_cast<std::size_t>(n);
}

} // namespace cvraw

template <class C>
void writeContainer(TRawOStream &s, const C &c)
{
    cvraw::writeCount(s, c.size());
    writeFromIter(s, c.begin(), c.end());
}

inline void writeContainer(TRawOStream &s, const std::string &str)
{
    cvraw::writeCount(s, str.size());
    s.write(str.data(), str.size());
}

// Empties the container, reads the count and appends that many elements.
// Nothing is reserved from the stored count: memory grows only with the
// elements actually read, so a damaged count fails at the end of the input.
template <class C>
void readContainer(TRawIStream &s, C &c)
{
    c.clear();
    std::size_t n = cvraw::readCount(s);
    for (std::size_t i = 0; i < n; ++i) {
        typename C::value_type v;
        s >> v;
        c.insert(c.end(), v);
    }
}

// A string is read in chunks, so that its length field never decides how
// much memory is taken before the bytes have actually arrived.
inline void readContainer(TRawIStream &s, std::string &str)
{
    static const std::size_t kChunk = 64 * 1024;
    str.clear();
    std::size_t remaining = cvraw::readCount(s);
    while (remaining > 0) {
        std::size_t n = remaining < kChunk ? remaining : kChunk;
        std::size_t old = str.size();
        str.resize(old + n);
        s.read(&str[old], n);
        remaining -= n;
    }
}

// Reads past n bytes a piece at a time, holding none of them.
inline void skipRaw(TRawIStream &s, std::size_t n)
{
    char piece[4096];
    while (n > 0) {
        std::size_t k = n < sizeof(piece) ? n : sizeof(piece);
        s.read(piece, k);
        n -= k;
    }
}

// A string record of which only the first maxLen bytes are kept: the rest
// is read past and never held, so a stored length far beyond the cut costs
// no memory, only the reading of the bytes that are really there.
inline void readContainer(TRawIStream &s, std::string &str, std::size_t maxLen)
{
    str.clear();
    std::size_t n = cvraw::readCount(s);
    std::size_t kept = n < maxLen ? n : maxLen;
    str.resize(kept);
    if (kept > 0)
        s.read(&str[0], kept);
    skipRaw(s, n - kept);
}

inline TRawOStream &operator<<(TRawOStream &s, const std::string &str)
{
    writeContainer(s, str);
    return s;
}

inline TRawIStream &operator>>(TRawIStream &s, std::string &str)
{
    readContainer(s, str);
    return s;
}

// ---------------------------------------------------------------------------
// Bit sets: (N + 7) / 8 bytes, bit i in bit i % 8 of byte i / 8; the surplus
// high bits of the last byte are written as 0 and ignored when read.

template <std::size_t N>
void writeBitset(TRawOStream &s, const std::bitset<N> &bits)
{
    unsigned char bytes[(N + 7) / 8] = {};
    if constexpr (N <= 64) {
        unsigned long long v = bits.to_ullong();
        for (std::size_t k = 0; k < sizeof(bytes); ++k)
            bytes[k] = static_cast<unsigned char>(v >> (8 * k));
    } else {
        for (std::size_t i = 0; i < N; ++i)
            if (bits[i])
                bytes[i / 8] = static_cast<unsigned char>(bytes[i / 8] | (1u << (i % 8)));
    }
    s << bytes;
}

template <std::size_t N>
void readBitset(TRawIStream &s, std::bitset<N> *pBits)
{
    CV_ASSERT(pBits != nullptr);
    unsigned char bytes[(N + 7) / 8];
    s >> bytes;
    if constexpr (N <= 64) {
        unsigned long long v = 0;
        for (std::size_t k = 0; k < sizeof(bytes); ++k)
            v |= static_cast<unsigned long long>(bytes[k]) << (8 * k);
        *pBits = std::bitset<N>(v); // keeps the low N bits only
    } else {
        for (std::size_t i = 0; i < N; ++i)
            (*pBits)[i] = (bytes[i / 8] >> (i % 8)) & 1u;
    }
}

#endif
