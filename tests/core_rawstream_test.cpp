#include "RawStream.h"

#include "support/LimitedBuf.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::stringbuf &buf)
{
    std::string s = buf.str();
    return Bytes(s.begin(), s.end());
}

std::stringbuf bufOf(const Bytes &b)
{
    return std::stringbuf(std::string(b.begin(), b.end()), std::ios::in);
}

// A source that hands out its bytes in pieces of at most `step` and counts
// what it delivered.
class TricklingBuf : public std::streambuf {
public:
    TricklingBuf(const Bytes &b, std::size_t step) : _bytes(b), _step(step) {}
    std::size_t delivered = 0;

protected:
    int underflow() override
    {
        if (delivered >= _bytes.size())
            return traits_type::eof();
        std::size_t n = std::min(_step, _bytes.size() - delivered);
        _cur.assign(_bytes.begin() + delivered, _bytes.begin() + delivered + n);
        delivered += n;
        char *p = reinterpret_cast<char *>(_cur.data());
        setg(p, p, p + n);
        return traits_type::to_int_type(*p);
    }

private:
    Bytes _bytes;
    Bytes _cur;
    std::size_t _step;
};

// Compile-time checks that a width mistake does not compile.
template <class T, class = void>
struct CanWrite : std::false_type {};
template <class T>
struct CanWrite<T, decltype(void(std::declval<TRawOStream &>() << std::declval<const T &>()))> : std::true_type {};
template <class T, class = void>
struct CanRead : std::false_type {};
template <class T>
struct CanRead<T, decltype(void(std::declval<TRawIStream &>() >> std::declval<T &>()))> : std::true_type {};

enum TSample { eSampleA, eSampleB };

static_assert(CanWrite<signed char>::value && CanWrite<char>::value && CanWrite<unsigned char>::value, "chars");
static_assert(CanWrite<int16_t>::value && CanWrite<int32_t>::value && CanWrite<uint16_t>::value && CanWrite<uint32_t>::value,
              "fixed widths");
static_assert(CanWrite<int>::value && CanRead<int>::value, "int is the 32-bit value here");
static_assert(!CanWrite<long>::value && !CanWrite<unsigned long>::value && !CanWrite<bool>::value, "width mistakes");
static_assert(!CanRead<long>::value && !CanRead<unsigned long>::value && !CanRead<bool>::value, "width mistakes");
static_assert(!CanWrite<std::size_t>::value && !CanWrite<double>::value && !CanWrite<const char *>::value, "no encoding");
static_assert(!CanWrite<TSample>::value && !CanRead<TSample>::value, "enumerations need an explicit width");
static_assert(!CanWrite<char[4]>::value, "a string literal would carry its NUL");
static_assert(CanWrite<signed char[31]>::value && CanRead<unsigned char[9]>::value, "fixed arrays");

} // namespace

TEST(RawStream, ScalarsAreLittleEndianFixedWidth)
{
    std::stringbuf buf;
    TRawOStream out(&buf);
    out << int32_t(14) << int16_t(-1) << static_cast<signed char>(-2) << 'x' << static_cast<unsigned char>(0xAB)
        << int32_t(-2) << uint32_t(0x01020304) << uint16_t(0xBEEF) << 7;
    const Bytes expected = {0x0E, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFE, 'x',  0xAB, 0xFE, 0xFF, 0xFF, 0xFF,
                            0x04, 0x03, 0x02, 0x01, 0xEF, 0xBE, 0x07, 0x00, 0x00, 0x00};
    EXPECT_EQ(expected, bytesOf(buf));

    std::stringbuf src = bufOf(expected);
    TRawIStream in(&src);
    int32_t l1, l2, i;
    int16_t s;
    signed char sc;
    char c;
    unsigned char uc;
    uint32_t ul;
    uint16_t us;
    in >> l1 >> s >> sc >> c >> uc >> l2 >> ul >> us >> i;
    EXPECT_EQ(14, l1);
    EXPECT_EQ(-1, s);
    EXPECT_EQ(-2, sc);
    EXPECT_EQ('x', c);
    EXPECT_EQ(0xAB, uc);
    EXPECT_EQ(-2, l2);
    EXPECT_EQ(0x01020304u, ul);
    EXPECT_EQ(0xBEEF, us);
    EXPECT_EQ(7, i);
    EXPECT_THROW(in >> c, TRawIStream::TReadFailure);
}

TEST(RawStream, ExtremeValuesRoundTrip)
{
    std::stringbuf buf;
    TRawOStream out(&buf);
    const int32_t longs[] = {INT32_MIN, INT32_MAX, 0, -1, 0x7F, 0x80, 0x8000};
    const int16_t shorts[] = {INT16_MIN, INT16_MAX, 0, -256};
    writeFromIter(out, std::begin(longs), std::end(longs));
    writeFromIter(out, std::begin(shorts), std::end(shorts));
    EXPECT_EQ(sizeof(longs) / sizeof(longs[0]) * 4 + sizeof(shorts) / sizeof(shorts[0]) * 2, buf.str().size());
    TRawIStream in(&buf);
    int32_t l[7];
    int16_t s[4];
    readToIter(in, std::begin(l), std::end(l));
    readToIter(in, std::begin(s), std::end(s));
    EXPECT_EQ(0, std::memcmp(l, longs, sizeof(l)));
    EXPECT_EQ(0, std::memcmp(s, shorts, sizeof(s)));
}

TEST(RawStream, ShortReadFailsWithoutTouchingTheValue)
{
    std::stringbuf src = bufOf({0x01, 0x02, 0x03});
    TRawIStream in(&src);
    int32_t v = 99;
    try {
        in >> v;
        FAIL() << "no failure";
    } catch (const TRawIStream::TReadFailure &e) {
        EXPECT_STREQ("Input stream read failure.\n\nFile: \"RawStream\"\nLine: 45", e.what());
    }
    EXPECT_EQ(99, v);
}

TEST(RawStream, ShortWriteFails)
{
    try {
        LimitedBuf dest(3);
        TRawOStream out(&dest);
        out << int32_t(1);
        FAIL() << "no failure";
    } catch (const TRuntimeError &e) {
        EXPECT_NE(nullptr, dynamic_cast<const TRawOStream::TWriteFailure *>(&e));
        EXPECT_STREQ("Output stream write failure.\n\nFile: \"RawStream\"\nLine: 126", e.what());
    }
    struct Case { const char *what; std::size_t room; void (*write)(TRawOStream &); };
    const Case cases[] = {
        {"char", 0, [](TRawOStream &o) { o << 'a'; }},
        {"short", 1, [](TRawOStream &o) { o << int16_t(1); }},
        {"string length", 3, [](TRawOStream &o) { o << std::string("abc"); }},
        {"string body", 6, [](TRawOStream &o) { o << std::string("abc"); }},
        {"array", 15, [](TRawOStream &o) { signed char a[16] = {}; o << a; }},
        {"bit set", 1, [](TRawOStream &o) { writeBitset(o, std::bitset<9>()); }},
    };
    for (const Case &c : cases) {
        LimitedBuf dest(c.room);
        TRawOStream out(&dest);
        EXPECT_THROW(c.write(out), TRawOStream::TWriteFailure) << c.what;
    }
}

TEST(RawStream, Strings)
{
    struct Case { std::string text; Bytes encoded; };
    const Case cases[] = {
        {"abc", {0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'}},
        {"", {0x00, 0x00, 0x00, 0x00}},
        {std::string("a\0\x85", 3), {0x03, 0x00, 0x00, 0x00, 'a', 0x00, 0x85}},
    };
    for (const Case &c : cases) {
        std::stringbuf buf;
        TRawOStream out(&buf);
        out << c.text;
        EXPECT_EQ(c.encoded, bytesOf(buf));
        std::stringbuf src = bufOf(c.encoded);
        TRawIStream in(&src);
        std::string back = "previous contents";
        in >> back;
        EXPECT_EQ(c.text, back);
    }

    // Longer than the reader's chunk, delivered in odd pieces.
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    std::stringbuf buf;
    TRawOStream out(&buf);
    out << big << std::string("tail");
    std::string enc = buf.str();
    TricklingBuf src(Bytes(enc.begin(), enc.end()), 4097);
    TRawIStream in(&src);
    std::string back, tail;
    in >> back >> tail;
    EXPECT_EQ(big, back);
    EXPECT_EQ("tail", tail);
}

TEST(RawStream, DamagedStringLengthsFailCheaply)
{
    struct Case { const char *what; Bytes encoded; };
    const Case cases[] = {
        {"length 5, 3 bytes follow", {0x05, 0x00, 0x00, 0x00, 'a', 'b', 'c'}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"most negative length", {0x00, 0x00, 0x00, 0x80}},
        {"2 GB length, few bytes", {0xFF, 0xFF, 0xFF, 0x7F, 'x', 'y'}},
        {"length cut short", {0x01, 0x00}},
    };
    for (const Case &c : cases) {
        TricklingBuf src(c.encoded, 1);
        TRawIStream in(&src);
        std::string s;
        EXPECT_THROW(in >> s, TRawIStream::TReadFailure) << c.what;
        // Never more memory than one chunk beyond what arrived.
        EXPECT_LE(s.capacity(), 128u * 1024u) << c.what;
    }
}

TEST(RawStream, Containers)
{
    std::stringbuf buf;
    TRawOStream out(&buf);
    writeContainer(out, std::vector<int16_t>{1, -2});
    writeContainer(out, std::vector<std::string>{"x", ""});
    writeContainer(out, std::list<int32_t>{});
    const Bytes expected = {0x02, 0, 0, 0, 0x01, 0x00, 0xFE, 0xFF,                    // vector of shorts
                            0x02, 0, 0, 0, 0x01, 0, 0, 0, 'x', 0x00, 0, 0, 0,         // vector of strings
                            0x00, 0, 0, 0};                                           // empty list
    EXPECT_EQ(expected, bytesOf(buf));

    TRawIStream in(&buf);
    std::vector<int16_t> shorts = {9, 9, 9};
    std::vector<std::string> strings;
    std::list<int32_t> longs = {5};
    readContainer(in, shorts);
    readContainer(in, strings);
    readContainer(in, longs);
    EXPECT_EQ((std::vector<int16_t>{1, -2}), shorts);
    EXPECT_EQ((std::vector<std::string>{"x", ""}), strings);
    EXPECT_TRUE(longs.empty());

    struct Case { const char *what; Bytes encoded; };
    const Case damaged[] = {
        {"negative count", {0xFE, 0xFF, 0xFF, 0xFF}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00}},
        {"count 2, one element", {0x02, 0, 0, 0, 0x01, 0x00}},
    };
    for (const Case &c : damaged) {
        TricklingBuf src(c.encoded, 1);
        TRawIStream in2(&src);
        std::vector<int16_t> v;
        EXPECT_THROW(readContainer(in2, v), TRawIStream::TReadFailure) << c.what;
        EXPECT_LE(v.capacity(), 16u) << c.what;
    }
}

TEST(RawStream, FixedArraysAndCharSequences)
{
    std::stringbuf buf;
    TRawOStream out(&buf);
    signed char reserved[5] = {0, 0, 0, 0, 0};
    unsigned char nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0xFF};
    const char text[] = "hey";
    out << reserved << nine;
    writeFromIter(out, text, text + 3);
    EXPECT_EQ(17u, buf.str().size());

    TRawIStream in(&buf);
    signed char r2[5] = {9, 9, 9, 9, 9};
    unsigned char n2[9];
    char t2[3];
    in >> r2 >> n2;
    readToIter(in, t2, t2 + 3);
    EXPECT_EQ(0, std::memcmp(reserved, r2, 5));
    EXPECT_EQ(0, std::memcmp(nine, n2, 9));
    EXPECT_EQ(0, std::memcmp(text, t2, 3));
    unsigned char more[2];
    EXPECT_THROW(in >> more, TRawIStream::TReadFailure);
}

TEST(RawStream, BitSets)
{
    struct Case9 { std::bitset<9> bits; Bytes encoded; };
    const Case9 cases9[] = {
        {std::bitset<9>("100000001"), {0x01, 0x01}},
        {std::bitset<9>(), {0x00, 0x00}},
        {std::bitset<9>("011111111"), {0xFF, 0x00}},
    };
    for (const Case9 &c : cases9) {
        std::stringbuf buf;
        TRawOStream out(&buf);
        writeBitset(out, c.bits);
        EXPECT_EQ(c.encoded, bytesOf(buf)) << c.bits;
        TRawIStream in(&buf);
        std::bitset<9> back("101010101");
        readBitset(in, &back);
        EXPECT_EQ(c.bits, back);
    }

    std::bitset<48> b48;
    b48.set(47);
    std::stringbuf buf;
    TRawOStream out(&buf);
    writeBitset(out, b48);
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0x80}), bytesOf(buf));

    // Wider sets than one 64-bit word keep the same layout.
    std::bitset<70> b70;
    b70.set(0);
    b70.set(64);
    b70.set(69);
    std::stringbuf buf70;
    TRawOStream out70(&buf70);
    writeBitset(out70, b70);
    EXPECT_EQ((Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0x21}), bytesOf(buf70));
    TRawIStream in70(&buf70);
    std::bitset<70> back70;
    readBitset(in70, &back70);
    EXPECT_EQ(b70, back70);

    // Surplus high bits of the last byte are ignored.
    std::stringbuf src = bufOf({0xFF, 0xFF});
    TRawIStream in(&src);
    std::bitset<9> all;
    readBitset(in, &all);
    EXPECT_TRUE(all.all());
    std::bitset<48> cut;
    EXPECT_THROW(readBitset(in, &cut), TRawIStream::TReadFailure);
}
