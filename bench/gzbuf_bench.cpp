// The gzip stream buffers under a 16 MiB record stream, against zlib's own
// gzwrite/gzread at the same compression level.
//
// "Records": the record stream writes and reads field by field (as the map
// writer and reader do), once through TGzDeflateBuf / TGzInflateBuf over a
// file buffer and once through a stream buffer that hands 64 KiB blocks to
// zlib's gzwrite / gzread, so both sides do the same record work.
// "Bulk": the same encoded bytes in 64 KiB calls, ours against plain
// gzwrite / gzread, measuring the buffers alone.
// Counter "ratio" = baseline time / our time (1.0: as fast as zlib; goal
// >= 0.9).

#include "BenchCompare.h"
#include "BenchTempFolder.h"
#include "GzBuf.h"
#include "RawStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int kLevel = 6;
const std::size_t kStreamSize = 16u << 20;
const std::size_t kChunk = 64u << 10;

struct Record {
    int32_t id;
    int16_t x, y;
    std::string name;
    signed char reserved[8];
    std::bitset<48> mask;
    int32_t quantity;
};

const std::vector<Record> &records()
{
    static std::vector<Record> recs = [] {
        static const char *const kSyllables[] = {"mor", "vel", "tash", "ri", "an", "kel", "dru", "os", "zan", "eth"};
        std::vector<Record> v;
        std::size_t bytes = 0;
        uint32_t x = 12345;
        while (bytes < kStreamSize) {
            Record r;
            x = x * 1103515245u + 12345u;
            r.id = static_cast<int32_t>(v.size());
            r.x = static_cast<int16_t>(x % 144);
            r.y = static_cast<int16_t>((x >> 8) % 144);
            for (unsigned k = 0; k < 2 + (x >> 16) % 4; ++k)
                r.name += kSyllables[(x >> (k * 3)) % 10];
            for (signed char &c : r.reserved)
                c = 0;
            r.mask = std::bitset<48>((static_cast<unsigned long long>(x) << 16) ^ 0x0000FFFF0000ULL);
            r.quantity = static_cast<int32_t>((x >> 4) % 4000);
            bytes += 4 + 2 + 2 + 4 + r.name.size() + 8 + 6 + 4;
            v.push_back(r);
        }
        return v;
    }();
    return recs;
}

void writeRecords(TRawOStream &out)
{
    for (const Record &r : records()) {
        out << r.id << r.x << r.y << r.name << r.reserved;
        writeBitset(out, r.mask);
        out << r.quantity;
    }
}

int64_t readRecords(TRawIStream &in)
{
    int64_t sum = 0;
    Record r;
    for (std::size_t i = 0; i < records().size(); ++i) {
        in >> r.id >> r.x >> r.y >> r.name >> r.reserved;
        readBitset(in, &r.mask);
        in >> r.quantity;
        sum += r.id + r.x + r.y + static_cast<int64_t>(r.name.size()) + r.quantity;
    }
    return sum;
}

const std::string &encoded()
{
    static std::string bytes = [] {
        std::stringbuf buf;
        TRawOStream out(&buf);
        writeRecords(out);
        return buf.str();
    }();
    return bytes;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Baseline stream buffers over zlib's gz file functions.
class GzFileWriteBuf : public std::streambuf {
public:
    explicit GzFileWriteBuf(gzFile f) : _f(f), _buf(kChunk) { setp(_buf.data(), _buf.data() + _buf.size()); }
    bool flushAll() { return _flush(); }

protected:
    int overflow(int c) override
    {
        if (!_flush())
            return traits_type::eof();
        if (c != traits_type::eof()) {
            *pptr() = static_cast<char>(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

private:
    bool _flush()
    {
        int n = static_cast<int>(pptr() - pbase());
        setp(_buf.data(), _buf.data() + _buf.size());
        return n == 0 || gzwrite(_f, _buf.data(), static_cast<unsigned>(n)) == n;
    }
    gzFile _f;
    std::vector<char> _buf;
};

class GzFileReadBuf : public std::streambuf {
public:
    explicit GzFileReadBuf(gzFile f) : _f(f), _buf(kChunk) {}

protected:
    int underflow() override
    {
        int n = gzread(_f, _buf.data(), static_cast<unsigned>(_buf.size()));
        if (n <= 0)
            return traits_type::eof();
        setg(_buf.data(), _buf.data(), _buf.data() + n);
        return traits_type::to_int_type(_buf[0]);
    }

private:
    gzFile _f;
    std::vector<char> _buf;
};

double baselineWriteRecords(const std::string &path)
{
    auto t0 = std::chrono::steady_clock::now();
    gzFile f = gzopen(path.c_str(), "wb6");
    {
        GzFileWriteBuf buf(f);
        TRawOStream out(&buf);
        writeRecords(out);
        if (!buf.flushAll())
            benchAbort();
    }
    if (gzclose(f) != Z_OK)
        benchAbort();
    return seconds(t0);
}

double baselineReadRecords(const std::string &path, int64_t *pSum)
{
    auto t0 = std::chrono::steady_clock::now();
    gzFile f = gzopen(path.c_str(), "rb");
    {
        GzFileReadBuf buf(f);
        TRawIStream in(&buf);
        *pSum += readRecords(in);
    }
    gzclose(f);
    return seconds(t0);
}

std::string tempPath(const char *what)
{
    return (benchTempFolder() / (std::string(what) + ".gz")).string();
}

double baselineWrite(const std::string &path)
{
    const std::string &data = encoded();
    auto t0 = std::chrono::steady_clock::now();
    gzFile f = gzopen(path.c_str(), "wb6");
    for (std::size_t off = 0; off < data.size(); off += kChunk) {
        std::size_t n = std::min(kChunk, data.size() - off);
        if (gzwrite(f, data.data() + off, static_cast<unsigned>(n)) != static_cast<int>(n))
            benchAbort();
    }
    if (gzclose(f) != Z_OK)
        benchAbort();
    return seconds(t0);
}

double baselineRead(const std::string &path)
{
    std::vector<char> buf(kChunk);
    auto t0 = std::chrono::steady_clock::now();
    gzFile f = gzopen(path.c_str(), "rb");
    std::size_t total = 0;
    int n;
    while ((n = gzread(f, buf.data(), static_cast<unsigned>(buf.size()))) > 0)
        total += static_cast<std::size_t>(n);
    gzclose(f);
    double t = seconds(t0);
    if (total != encoded().size())
        benchAbort();
    return t;
}

// Our side of each comparison, timed like the baselines above.
double oursWriteRecords(const std::string &path)
{
    auto t0 = std::chrono::steady_clock::now();
    {
        std::filebuf file;
        file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
        TGzDeflateBuf gz(&file, kLevel);
        TRawOStream out(&gz);
        writeRecords(out);
        if (!gz.finish())
            benchAbort();
    }
    return seconds(t0);
}

double oursReadRecords(const std::string &path, int64_t *pSum)
{
    auto t0 = std::chrono::steady_clock::now();
    {
        std::filebuf file;
        file.open(path, std::ios::in | std::ios::binary);
        TGzInflateBuf gz(&file);
        TRawIStream in(&gz);
        *pSum = readRecords(in);
    }
    return seconds(t0);
}

double oursWriteBulk(const std::string &path)
{
    const std::string &data = encoded();
    auto t0 = std::chrono::steady_clock::now();
    {
        std::filebuf file;
        file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
        TGzDeflateBuf gz(&file, kLevel);
        for (std::size_t off = 0; off < data.size(); off += kChunk) {
            std::streamsize n = static_cast<std::streamsize>(std::min(kChunk, data.size() - off));
            if (gz.sputn(data.data() + off, n) != n)
                benchAbort();
        }
        if (!gz.finish())
            benchAbort();
    }
    return seconds(t0);
}

double oursReadBulk(const std::string &path)
{
    std::vector<char> buf(kChunk);
    auto t0 = std::chrono::steady_clock::now();
    std::size_t total = 0;
    {
        std::filebuf file;
        file.open(path, std::ios::in | std::ios::binary);
        TGzInflateBuf gz(&file);
        std::streamsize n;
        while ((n = gz.sgetn(buf.data(), static_cast<std::streamsize>(buf.size()))) > 0)
            total += static_cast<std::size_t>(n);
    }
    double t = seconds(t0);
    if (total != encoded().size())
        benchAbort();
    return t;
}

template <class Ours, class Baseline>
void compare(benchmark::State &state, Ours ours, Baseline baseline)
{
    compareWithBaseline(state, encoded().size(), ours, baseline);
}

void BM_GzBufWriteRecords(benchmark::State &state)
{
    std::string ours = tempPath("ours"), theirs = tempPath("zlib");
    compare(state, [&] { return oursWriteRecords(ours); }, [&] { return baselineWriteRecords(theirs); });
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
}

void BM_GzBufReadRecords(benchmark::State &state)
{
    std::string ours = tempPath("ours"), theirs = tempPath("zlib");
    oursWriteRecords(ours);
    baselineWrite(theirs);
    int64_t sum = 0;
    compare(state, [&] { return oursReadRecords(ours, &sum); },
            [&] {
                int64_t baseSum = 0;
                double t = baselineReadRecords(theirs, &baseSum);
                if (baseSum != sum)
                    benchAbort();
                return t;
            });
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
}

void BM_GzBufWriteBulk(benchmark::State &state)
{
    std::string ours = tempPath("ours"), theirs = tempPath("zlib");
    compare(state, [&] { return oursWriteBulk(ours); }, [&] { return baselineWrite(theirs); });
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
}

void BM_GzBufReadBulk(benchmark::State &state)
{
    std::string theirs = tempPath("zlib");
    baselineWrite(theirs); // our reader reads zlib's member
    compare(state, [&] { return oursReadBulk(theirs); }, [&] { return baselineRead(theirs); });
    std::remove(theirs.c_str());
}

} // namespace

BENCHMARK(BM_GzBufWriteRecords)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GzBufReadRecords)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GzBufWriteBulk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GzBufReadBulk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
