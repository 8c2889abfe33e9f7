#include "GzBuf.h"
#include "RawStream.h"

#include "support/FileBytes.h"
#include "support/LimitedBuf.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string pattern(std::size_t n, unsigned seed)
{
    // Partly compressible: runs of text mixed with noise.
    std::string s(n, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = (i / 64) % 3 == 0 ? static_cast<char>(x >> 24) : "Corvanth hills and rivers "[i % 26];
    }
    return s;
}

// Bytes that do not compress: the top bytes of a linear congruential sequence.
std::string noise(std::size_t n, uint32_t seed)
{
    std::string s(n, '\0');
    uint32_t x = seed;
    for (char &c : s) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

std::string gzipHere(const std::string &data, int level = -1)
{
    std::stringbuf dest;
    {
        TGzDeflateBuf gz(&dest, level);
        EXPECT_EQ(static_cast<std::streamsize>(data.size()), gz.sputn(data.data(), data.size()));
        EXPECT_TRUE(gz.finish());
    }
    return dest.str();
}

// An independent decoder: zlib's own gzip mode, which checks header and trailer.
bool zlibGunzip(const std::string &gz, std::string *pOut)
{
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gz.data()));
    z.avail_in = static_cast<uInt>(gz.size());
    std::string out;
    char buf[4096];
    int r;
    do {
        z.next_out = reinterpret_cast<Bytef *>(buf);
        z.avail_out = sizeof(buf);
        r = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof(buf) - z.avail_out);
    } while (r == Z_OK);
    inflateEnd(&z);
    *pOut = out;
    return r == Z_STREAM_END;
}

// zlib's own gzip writer, with an optional full header.
std::string zlibGzip(const std::string &data, bool fullHeader)
{
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    gz_header h;
    std::memset(&h, 0, sizeof(h));
    static char name[] = "valley.cvm";
    static char comment[] = "two levels";
    static unsigned char extra[] = {'C', 'V', 3, 0, 1, 2, 3};
    if (fullHeader) {
        h.name = reinterpret_cast<Bytef *>(name);
        h.comment = reinterpret_cast<Bytef *>(comment);
        h.extra = extra;
        h.extra_len = sizeof(extra);
        h.hcrc = 1;
        h.os = 3;
        deflateSetHeader(&z, &h);
    }
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef *>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Reads everything the reader delivers, in pieces of `step`.
std::string readAll(const std::string &src, std::size_t step = 1000)
{
    std::stringbuf in(src, std::ios::in);
    TGzInflateBuf gz(&in);
    std::string out;
    std::vector<char> buf(step);
    for (;;) {
        std::streamsize n = gz.sgetn(buf.data(), static_cast<std::streamsize>(step));
        out.append(buf.data(), static_cast<std::size_t>(n));
        if (n < static_cast<std::streamsize>(step))
            break;
    }
    EXPECT_EQ(std::char_traits<char>::eof(), gz.sgetc());
    return out;
}

// Reads everything the reader delivers from a member cut short, up to the
// data error that must follow it; its message goes to *pError. Each read
// takes only what the reader holds, so no delivered byte is lost to the
// error.
std::string readCut(const std::string &src, std::string *pError)
{
    std::stringbuf in(src, std::ios::in);
    TGzInflateBuf gz(&in);
    std::string out;
    std::vector<char> buf(8192);
    pError->clear();
    try {
        while (gz.sgetc() != std::char_traits<char>::eof()) {
            std::streamsize n = gz.in_avail();
            if (n > static_cast<std::streamsize>(buf.size()))
                n = static_cast<std::streamsize>(buf.size());
            out.append(buf.data(), static_cast<std::size_t>(gz.sgetn(buf.data(), n)));
        }
        ADD_FAILURE() << "no data error after " << out.size() << " bytes";
    } catch (const TGzInflateBuf::TDataError &e) {
        *pError = e.what();
    }
    return out;
}

class ThrowingBuf : public std::streambuf {
protected:
    std::streamsize xsputn(const char *, std::streamsize n) override
    {
        if (++_calls > 1)
            throw std::runtime_error("device gone");
        return n;
    }

private:
    int _calls = 0;
};

} // namespace

TEST(GzDeflateBuf, EmptyMemberIsComplete)
{
    std::stringbuf dest;
    { TGzDeflateBuf gz(&dest); } // finished by the destructor
    std::string gz = dest.str();
    ASSERT_GE(gz.size(), 18u);
    const unsigned char header[10] = {0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0x03};
    EXPECT_EQ(0, std::memcmp(header, gz.data(), 10));
    EXPECT_EQ(std::string(8, '\0'), gz.substr(gz.size() - 8));
    std::string out = "x";
    EXPECT_TRUE(zlibGunzip(gz, &out));
    EXPECT_EQ("", out);
    EXPECT_EQ("", readAll(gz));
}

TEST(GzBuf, RoundTripAcrossBufferBoundaries)
{
    const std::size_t sizes[] = {1, 100, 8191, 8192, 8193, 3 * 8192 + 17, 300000};
    const int levels[] = {-1, 0, 1, 9};
    for (std::size_t n : sizes) {
        for (int level : levels) {
            std::string data = pattern(n, static_cast<unsigned>(n + level));
            std::string gz = gzipHere(data, level);
            std::string viaZlib;
            EXPECT_TRUE(zlibGunzip(gz, &viaZlib)) << n << " level " << level;
            EXPECT_EQ(data, viaZlib) << n << " level " << level;
            EXPECT_EQ(data, readAll(gz, 1)) << n << " level " << level;
            EXPECT_EQ(data, readAll(gz, 8192)) << n << " level " << level;
        }
    }
}

TEST(GzBuf, StandardGzipToolReadsOurMember)
{
    std::string data = pattern(50000, 7);
    std::string gz = gzipHere(data);
    const TTempFolder dir("cv-gzbuf");
    const std::filesystem::path path = dir.path() / "member.gz";
    writeFileBytes(path, gz);
    ASSERT_EQ(gz.size(), std::filesystem::file_size(path));
    std::string cmd = "gzip -dc < '" + path.string() + "' 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        GTEST_SKIP() << "no gzip tool";
    std::string out;
    char buf[4096];
    std::size_t k;
    while ((k = fread(buf, 1, sizeof(buf), p)) > 0)
        out.append(buf, k);
    int status = pclose(p);
    if (status != 0 && out.empty())
        GTEST_SKIP() << "no gzip tool";
    EXPECT_EQ(0, status);
    EXPECT_EQ(data, out);
}

TEST(GzInflateBuf, ReadsForeignHeaders)
{
    std::string data = pattern(20000, 3);
    EXPECT_EQ(data, readAll(zlibGzip(data, false)));
    EXPECT_EQ(data, readAll(zlibGzip(data, true))); // extra field, name, comment, header CRC
}

TEST(GzInflateBuf, PassesOtherDataThrough)
{
    struct Case { const char *what; std::string src; };
    const Case cases[] = {
        {"plain", "ABC"},
        {"1F then not 8B", std::string("\x1F\x41\x42", 3)},
        {"single 1F", std::string("\x1F", 1)},
        {"8B 1F", std::string("\x8B\x1F", 2)},
        {"empty", ""},
        {"long", pattern(20000, 9)},
        {"exactly one fill", pattern(8192, 10)},
    };
    for (const Case &c : cases) {
        std::stringbuf in(c.src, std::ios::in);
        TGzInflateBuf gz(&in);
        EXPECT_FALSE(gz.getBDecompressing()) << c.what;
        EXPECT_EQ(c.src, readAll(c.src, 777)) << c.what;
    }
}

TEST(GzInflateBuf, DamagedHeadersAreRefused)
{
    const std::string good = gzipHere("some map data");
    auto with = [&](std::size_t pos, unsigned char v) {
        std::string s = good;
        s[pos] = static_cast<char>(v);
        return s;
    };
    // Each is refused with a message that names the problem and the byte.
    auto cutShort = [](int at) {
        return "the file is cut short: it ends at byte " + std::to_string(at) + ", inside the gzip header";
    };
    struct Case { const char *what; std::string src; std::string message; };
    const Case cases[] = {
        {"only the magic", good.substr(0, 2), cutShort(2)},
        {"cut in the skipped bytes", good.substr(0, 7), cutShort(7)},
        {"method 7", with(2, 7),
         "the gzip header at byte 2 of the file names the compression method 7, not deflate (8)"},
        {"reserved flag 0x20", with(3, 0x20), "the gzip header at byte 3 of the file sets reserved flags"},
        {"reserved flag 0x80", with(3, 0x80), "the gzip header at byte 3 of the file sets reserved flags"},
        {"cut inside the extra field", std::string("\x1F\x8B\x08\x04\0\0\0\0\0\x03\x10\x00\x01\x02", 14), cutShort(14)},
        {"cut in the extra length", std::string("\x1F\x8B\x08\x04\0\0\0\0\0\x03\x10", 11), cutShort(11)},
        {"unterminated name", std::string("\x1F\x8B\x08\x08\0\0\0\0\0\x03name", 14), cutShort(14)},
        {"unterminated comment", std::string("\x1F\x8B\x08\x10\0\0\0\0\0\x03note", 14), cutShort(14)},
        {"cut header CRC", std::string("\x1F\x8B\x08\x02\0\0\0\0\0\x03\x01", 11), cutShort(11)},
    };
    for (const Case &c : cases) {
        std::stringbuf in(c.src, std::ios::in);
        try {
            TGzInflateBuf gz(&in);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TGzInflateBuf::TDataError &e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST(GzInflateBuf, DamagedDataAndTrailersAreRefused)
{
    const std::string data = pattern(40000, 5);
    const std::string good = gzipHere(data);
    auto flip = [&](std::size_t fromEnd) {
        std::string s = good;
        s[s.size() - fromEnd] ^= 0x01;
        return s;
    };
    std::string badBlock = good.substr(0, 10) + std::string("\xFF\xFF\xFF\xFF", 4) + good.substr(14);
    const std::string crc =
        "the check sum at byte " + std::to_string(good.size() - 8) + " of the file does not match the data";
    const std::string length =
        "the length at byte " + std::to_string(good.size() - 4) + " of the file does not match the data";
    auto cut = [](std::size_t at) {
        return "the file is cut short: it ends at byte " + std::to_string(at) + ", inside the gzip trailer";
    };
    struct Case { const char *what; std::string src; std::string message; };
    const Case cases[] = {
        {"invalid block type", badBlock, "the compressed data are damaged at byte "},
        {"CRC differs", flip(8), crc},
        {"CRC high byte differs", flip(5), crc},
        {"length differs", flip(4), length},
        {"length high byte differs", flip(1), length},
        {"trailer cut", good.substr(0, good.size() - 3), cut(good.size() - 3)},
        {"trailer missing", good.substr(0, good.size() - 8), cut(good.size() - 8)},
    };
    for (const Case &c : cases) {
        try {
            readAll(c.src);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TGzInflateBuf::TDataError &e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.what;
        }
    }

    // The record stream above sees the same error.
    std::stringbuf in(flip(8), std::ios::in);
    TGzInflateBuf gz(&in);
    TRawIStream raw(&gz);
    std::string all(data.size(), '\0');
    EXPECT_THROW(readToIter(raw, &all[0], &all[0] + all.size()), TGzInflateBuf::TDataError);
}

TEST(GzInflateBuf, CutDataYieldsAPrefixThenADataError)
{
    // Incompressible data, so that the compressed stream spans several fills.
    const std::string data = noise(60000, 1);
    const std::string gz = gzipHere(data, 1);
    ASSERT_GT(gz.size(), 3u * 8192u);
    const std::size_t cuts[] = {10, 11, 500, 8192, 2 * 8192, 3 * 8192, 3 * 8192 + 1, gz.size() - 9};
    for (std::size_t cut : cuts) {
        std::string error;
        std::string out = readCut(gz.substr(0, cut), &error);
        EXPECT_EQ(data.substr(0, out.size()), out) << "cut at " << cut;
        if (cut >= 8192) {
            EXPECT_GT(out.size(), cut - 8192) << "cut at " << cut;
        }
        EXPECT_EQ(error,
                  "the file is cut short: it ends at byte " + std::to_string(cut) + ", inside the compressed data")
            << "cut at " << cut;
    }
    // A record stream reading on gets the same error.
    std::stringbuf in(gz.substr(0, 8192), std::ios::in);
    TGzInflateBuf buf(&in);
    TRawIStream raw(&buf);
    std::string all(data.size(), '\0');
    EXPECT_THROW(readToIter(raw, &all[0], &all[0] + all.size()), TGzInflateBuf::TDataError);
}

// A member cut anywhere in its last bytes (the end of the compressed data or
// the trailer) is refused once it is read to its end: the check sum is never
// skipped.
TEST(GzInflateBuf, MemberCutInItsLastBytesIsRefused)
{
    const std::string data = pattern(20000, 3) + std::string(124, '\0');
    const std::string gz = gzipHere(data);
    EXPECT_EQ(data, readAll(gz));
    for (std::size_t k = 1; k <= 12; ++k) {
        std::string error;
        std::string out = readCut(gz.substr(0, gz.size() - k), &error);
        EXPECT_EQ(data.substr(0, out.size()), out) << k << " bytes cut";
        EXPECT_EQ(error, "the file is cut short: it ends at byte " + std::to_string(gz.size() - k) + ", inside the " +
                             (k <= 8 ? "gzip trailer" : "compressed data"))
            << k << " bytes cut";
    }
}

namespace {
// What zlib itself decodes from a cut member: the bytes the reader must give.
std::string zlibDecodeCut(const std::string &gz)
{
    std::string body = gz.substr(10);
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    inflateInit2(&z, -MAX_WBITS);
    std::string out(8u << 20, '\0');
    z.next_in = reinterpret_cast<Bytef *>(&body[0]);
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = reinterpret_cast<Bytef *>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_SYNC_FLUSH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}
} // namespace

TEST(GzInflateBuf, CutDataYieldsEverythingDecodable)
{
    // Highly compressible data: the last input bytes expand to far more than
    // one output buffer, which must not be lost when the input ends.
    std::string data;
    for (int i = 0; i < 4000; ++i)
        data += std::string(1000, static_cast<char>('a' + i % 3)) + std::to_string(i);
    const std::string gz = gzipHere(data, 9);
    for (std::size_t cut : {std::size_t(200), gz.size() / 3, gz.size() / 2, std::size_t(8192), gz.size() - 20}) {
        if (cut <= 10 || cut >= gz.size())
            continue;
        std::string expected = zlibDecodeCut(gz.substr(0, cut));
        ASSERT_GT(expected.size(), 8192u) << cut;
        std::string error;
        std::string out = readCut(gz.substr(0, cut), &error);
        EXPECT_EQ(expected.size(), out.size()) << "cut at " << cut;
        EXPECT_EQ(data.substr(0, out.size()), out) << "cut at " << cut;
    }

    // One long run: every input byte expands to kilobytes, so the input
    // often ends while the inflater still holds output. Every cut position.
    const std::string run = std::string(400000, 'q') + "end";
    const std::string gzRun = gzipHere(run, 9);
    int mismatches = 0;
    for (std::size_t cut = 11; cut + 8 < gzRun.size() && mismatches < 3; ++cut) {
        std::string cutRun = gzRun.substr(0, cut);
        std::size_t expected = zlibDecodeCut(cutRun).size();
        std::string error;
        std::string out = readCut(cutRun, &error);
        if (out.size() != expected || out != run.substr(0, out.size())) {
            ++mismatches;
            ADD_FAILURE() << "cut at " << cut << ": " << out.size() << " bytes, zlib decodes " << expected;
        }
    }
}

TEST(GzInflateBuf, EndOfFileAfterTheMember)
{
    const std::string data = pattern(9000, 2);
    const std::string gz = gzipHere(data);
    EXPECT_EQ(data, readAll(gz + "trailing bytes"));
    EXPECT_EQ(data, readAll(gz + gzipHere("second member")));
}

TEST(GzBuf, RecordStreamsThroughGzip)
{
    std::stringbuf file;
    {
        TGzDeflateBuf gz(&file);
        TRawOStream out(&gz);
        out << int32_t(14);
        for (int i = 0; i < 5000; ++i)
            out << int16_t(i) << std::string(i % 17, 'a' + i % 26) << static_cast<signed char>(-i);
        ASSERT_TRUE(gz.finish());
        EXPECT_TRUE(gz.finish()); // repeats the answer
        EXPECT_THROW(out << int32_t(1), TRawOStream::TWriteFailure); // nothing after the end
    }
    std::stringbuf src(file.str(), std::ios::in);
    TGzInflateBuf gz(&src);
    EXPECT_TRUE(gz.getBDecompressing());
    TRawIStream in(&gz);
    int32_t version;
    in >> version;
    EXPECT_EQ(14, version);
    for (int i = 0; i < 5000; ++i) {
        int16_t s;
        std::string str;
        signed char c;
        in >> s >> str >> c;
        ASSERT_EQ(int16_t(i), s);
        ASSERT_EQ(std::string(i % 17, 'a' + i % 26), str);
        ASSERT_EQ(static_cast<signed char>(-i), c);
    }
    char more;
    EXPECT_THROW(in >> more, TRawIStream::TReadFailure);
}

TEST(GzDeflateBuf, SyncMakesEverythingWrittenDecodable)
{
    std::stringbuf dest;
    TGzDeflateBuf gz(&dest);
    std::string data = pattern(20000, 4);
    gz.sputn(data.data(), data.size());
    ASSERT_EQ(0, gz.pubsync());
    std::string sofar = dest.str().substr(10);
    z_stream z;
    std::memset(&z, 0, sizeof(z));
    ASSERT_EQ(Z_OK, inflateInit2(&z, -MAX_WBITS));
    std::string out(data.size() + 100, '\0');
    z.next_in = reinterpret_cast<Bytef *>(&sofar[0]);
    z.avail_in = static_cast<uInt>(sofar.size());
    z.next_out = reinterpret_cast<Bytef *>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    int r = inflate(&z, Z_SYNC_FLUSH);
    EXPECT_TRUE(r == Z_OK || r == Z_BUF_ERROR);
    out.resize(z.total_out);
    inflateEnd(&z);
    EXPECT_EQ(data, out);
    std::string tail = pattern(100, 8);
    gz.sputn(tail.data(), tail.size());
    ASSERT_TRUE(gz.finish());
    std::string whole;
    ASSERT_TRUE(zlibGunzip(dest.str(), &whole));
    EXPECT_EQ(data + tail, whole);
}

// Flushing again with nothing written in between (an ostream flushed twice,
// a save that syncs before it finishes) succeeds and changes nothing; data
// written afterwards still make one complete member.
TEST(GzDeflateBuf, RepeatedSyncWithNothingNewSucceeds)
{
    struct Case {
        const char *what;
        std::vector<std::string> pieces;  // written in turn, each followed by `syncs` syncs
        int syncs;
    };
    const Case cases[] = {
        {"nothing written", {""}, 2},
        {"small piece", {"abc"}, 2},
        {"several pieces", {"abc", "", "def", ""}, 3},
        {"more than a buffer", {pattern(20000, 5), noise(9000, 6)}, 4},
    };
    for (const Case &c : cases) {
        std::stringbuf dest;
        std::string all;
        {
            TGzDeflateBuf gz(&dest);
            for (const std::string &piece : c.pieces) {
                ASSERT_EQ(static_cast<std::streamsize>(piece.size()), gz.sputn(piece.data(), piece.size())) << c.what;
                all += piece;
                std::size_t flushedSize = 0;
                for (int i = 0; i < c.syncs; ++i) {
                    ASSERT_EQ(0, gz.pubsync()) << c.what << " sync " << i;
                    if (i == 0)
                        flushedSize = dest.str().size();
                    else
                        EXPECT_EQ(flushedSize, dest.str().size()) << c.what << ": a repeated flush writes nothing";
                }
            }
            ASSERT_TRUE(gz.finish()) << c.what;
        }
        std::string back;
        ASSERT_TRUE(zlibGunzip(dest.str(), &back)) << c.what;
        EXPECT_EQ(all, back) << c.what;
        EXPECT_EQ(all, readAll(dest.str())) << c.what;
    }

    // Through an ostream: std::flush twice, then more data.
    std::stringbuf dest;
    {
        TGzDeflateBuf gz(&dest);
        std::ostream os(&gz);
        os << "valley" << std::flush << std::flush;
        EXPECT_TRUE(os.good());
        os << " and river" << std::flush;
        os.flush();
        EXPECT_TRUE(os.good());
        ASSERT_TRUE(gz.finish());
    }
    EXPECT_EQ("valley and river", readAll(dest.str()));
}

TEST(GzDeflateBuf, DestinationFailuresAreReported)
{
    // Incompressible, so that full output buffers reach the destination
    // while writing.
    const std::string data = noise(100000, 3);
    std::string complete;
    {
        std::stringbuf dest;
        TGzDeflateBuf gz(&dest, 0);
        gz.sputn(data.data(), data.size());
        ASSERT_TRUE(gz.finish());
        complete = dest.str();
    }
    struct Case { const char *what; std::size_t room; bool syncFails; bool throwsWhileWriting; };
    const Case cases[] = {
        {"header refused", 5, false, true},
        {"full while writing", 20000, false, true},
        {"full in the last data", complete.size() - 12, false, false},
        {"full in the trailer", complete.size() - 3, false, false},
        {"sync fails", complete.size(), true, false},
    };
    for (const Case &c : cases) {
        LimitedBuf dest(c.room, c.syncFails);
        TGzDeflateBuf gz(&dest, 0);
        TRawOStream out(&gz);
        bool threw = false;
        try {
            writeFromIter(out, data.data(), data.data() + data.size());
        } catch (const TRawOStream::TWriteFailure &) {
            threw = true;
        }
        EXPECT_EQ(c.throwsWhileWriting, threw) << c.what;
        EXPECT_FALSE(gz.finish()) << c.what;
        EXPECT_FALSE(gz.finish()) << c.what;
    }
    LimitedBuf enough(complete.size());
    TGzDeflateBuf gz(&enough, 0);
    gz.sputn(data.data(), data.size());
    EXPECT_TRUE(gz.finish());
    EXPECT_EQ(complete, enough.data);
}

TEST(GzDeflateBuf, DestructorNeverThrows)
{
    ThrowingBuf dest;
    bool reached = false;
    {
        TGzDeflateBuf gz(&dest);
        gz.sputn("abc", 3);
        reached = true;
    } // the finishing write throws inside; it must not escape
    EXPECT_TRUE(reached);
}

TEST(GzBufDeathTest, NullBuffersAreRefused)
{
    EXPECT_DEATH(TGzDeflateBuf(nullptr), "pDestBuf != __null");
    EXPECT_DEATH(TGzInflateBuf(nullptr), "pSrcBuf != __null");
}

TEST(GzBufErrors, DataErrorIsNotARuntimeErrorOfTheEditor)
{
    EXPECT_THROW(throw TGzInflateBuf::TDataError(), std::runtime_error);
    bool caughtAsEditorError = false;
    try {
        throw TGzInflateBuf::TDataError();
    } catch (const TRuntimeError &) {
        caughtAsEditorError = true;
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(caughtAsEditorError);
}
