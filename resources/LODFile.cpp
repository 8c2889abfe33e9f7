#include "LODFile.h"

#include "AsciiCase.h"

#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace {

int32_t getI32(const unsigned char *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void putI32(unsigned char *p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

void decodeHeader(const unsigned char *b, LODHeader &h)
{
    std::memcpy(h.signature, b, 4);
    h.version = getI32(b + 4);
    h.count = getI32(b + 8);
    std::memcpy(h.reserved, b + 12, 80);
}

void encodeHeader(const LODHeader &h, unsigned char *b)
{
    std::memcpy(b, h.signature, 4);
    putI32(b + 4, h.version);
    putI32(b + 8, h.count);
    std::memcpy(b + 12, h.reserved, 80);
}

void decodeEntry(const unsigned char *b, LODEntry &e)
{
    std::memcpy(e.name, b, 16);
    e.name[15] = 0;
    e.offset = getI32(b + 16);
    e.size = getI32(b + 20);
    e.type = getI32(b + 24);
    e.compressedSize = getI32(b + 28);
}

void encodeEntry(const LODEntry &e, unsigned char *b)
{
    std::memcpy(b, e.name, 16);
    putI32(b + 16, e.offset);
    putI32(b + 20, e.size);
    putI32(b + 24, e.type);
    putI32(b + 28, e.compressedSize);
}

int32_t storedLength(const LODEntry &e)
{
    return e.compressedSize > 0 ? e.compressedSize : e.size;
}

// deflate cannot expand data by more than about 1032:1; a compressed size
// claiming more is damage, and must not decide how much is allocated.
const int64_t kMaxInflateRatio = 1032;
const int64_t kInflateSlack = 1024;

// Whether e's numbers can place a member in a file of fileSize bytes whose
// directory ends at dirEnd: none negative, its stored bytes (if any) after
// the directory and within the file, and a size its stored length can
// inflate to.
bool placeableIn(const LODEntry &e, int64_t dirEnd, int64_t fileSize)
{
    if (e.offset < 0 || e.size < 0 || e.compressedSize < 0)
        return false;
    if (static_cast<int64_t>(e.offset) + storedLength(e) > fileSize)
        return false;
    if (storedLength(e) > 0 && e.offset < dirEnd)
        return false;
    if (e.compressedSize > 0 && e.size > e.compressedSize * kMaxInflateRatio + kInflateSlack)
        return false;
    return true;
}

bool writeAll(FILE *f, const void *data, size_t len)
{
    return len == 0 || std::fwrite(data, 1, len, f) == len;
}

// Writes at the start of f the header (its count set to the entries') and
// the entries, then trailingEmpty default entries.
bool writeDirectoryTo(FILE *f, LODHeader &header, const std::vector<LODEntry> &entries, size_t trailingEmpty)
{
    header.count = static_cast<int32_t>(entries.size());
    std::vector<unsigned char> buf(LODFile::kHeaderSize + (entries.size() + trailingEmpty) * LODFile::kEntrySize);
    encodeHeader(header, buf.data());
    size_t at = LODFile::kHeaderSize;
    for (const LODEntry &e : entries) {
        encodeEntry(e, &buf[at]);
        at += LODFile::kEntrySize;
    }
    const LODEntry empty;
    for (size_t i = 0; i < trailingEmpty; ++i, at += LODFile::kEntrySize)
        encodeEntry(empty, &buf[at]);
    return fseeko(f, 0, SEEK_SET) == 0 && writeAll(f, buf.data(), buf.size()) && std::fflush(f) == 0;
}

bool writeEmptyDirectory(FILE *f)
{
    LODHeader header;
    return writeDirectoryTo(f, header, {}, LODFile::kReservedEntries);
}

int64_t fileLength(FILE *f)
{
    const off_t here = ftello(f);
    if (here < 0 || fseeko(f, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ftello(f);
    fseeko(f, here, SEEK_SET);
    return end;
}

} // namespace

LODEntry::LODEntry() : offset(0), size(0), type(0), compressedSize(0)
{
    std::memset(name, 0, sizeof name);
}

LODEntry::LODEntry(const char *entryName, int32_t entryType, int32_t entrySize)
    : offset(0), size(entrySize), type(entryType), compressedSize(0)
{
    std::memset(name, 0, sizeof name);
    std::strncpy(name, entryName, sizeof name - 1);
}

LODHeader::LODHeader() : version(500), count(0)
{
    std::memcpy(signature, "LOD", 4);
    std::memset(reserved, 0, sizeof reserved);
}

// The inflation of the stream stored at one offset, kept across reads and
// selections: the z_stream, a piece of the stored bytes (read from the file
// in bounded pieces, never beyond storedEnd), and the first keep bytes it
// made, in blocks made only as the stream fills the ones before.
struct LODFile::Inflation {
    enum EState { eLive, eEnded, eDamaged, eFailed };  // eFailed: memory or the file, not the stream
    z_stream z;
    bool ready = false;  // z is set up (and kept for the next stream)
    int32_t offset = -1; // of the stream held; -1: none
    EState state = eFailed;
    // Its size was proven by a check: a read may size out at once for
    // what it asks.
    bool proven = false;
    int64_t storedPos = 0, storedEnd = 0;
    std::vector<unsigned char> stored;
    // The kept bytes, in blocks that follow one another (each made when
    // the ones before are full, as large as they are together, so nothing
    // is copied as they grow).
    struct Block {
        int64_t start, size;
        std::unique_ptr<unsigned char[]> bytes;
    };
    std::vector<Block> out;
    int64_t room = 0;      // the blocks' bytes together
    int64_t keep = 0;      // the most bytes kept in out
    int64_t kept = 0;      // bytes 0..kept-1 of the stream are in out
    int64_t produced = 0;  // all it made, the kept ones and those dropped beyond

    Inflation() { std::memset(&z, 0, sizeof z); }
    ~Inflation()
    {
        if (ready)
            inflateEnd(&z);
    }
    Inflation(const Inflation &) = delete;
    Inflation &operator=(const Inflation &) = delete;
};

LODFile::LODFile()
    : m_file(nullptr), m_open(false), m_current(-1), m_found(-1), m_fileSize(0), m_readPos(0),
      m_seekNeeded(true)
{
}

LODFile::~LODFile()
{
    clear();
    forgetInflations();
}

// The stored bytes are about to change, or the archive closes: nothing
// inflated, and nothing learnt of the regions, may serve what is read next.
void LODFile::forgetInflations()
{
    m_inflation.reset();
    m_regions.clear();
    m_regionOf.clear();
}

// ---------------------------------------------------------------- reader
//
// Invariant: a stream is only ever inflated within its offset's region, and
// regions do not overlap, so each stored byte is inflated once to check its
// stream, and again only as far as reads of its members ask.

namespace {

// The most entries a directory can hold: members lie after the directory,
// and their offsets are 32-bit, so the directory ends below 2 GiB.
const int64_t kMaxEntries = (INT32_MAX - LODFile::kHeaderSize) / LODFile::kEntrySize;
// Entries read from the file at a time.
const size_t kDirectoryPiece = 4096;

bool nameBefore(const LODEntry &a, const LODEntry &b)
{
    return asciiCaseCompare(a.name, b.name) < 0;
}

} // namespace

int LODFile::open(const char *path, int readOnly)
{
    clear();
    m_openError.clear();
    FILE *f = std::fopen(path, (readOnly & 1) ? "rb" : "rb+");
    if (!f) {
        m_openError = std::strerror(errno);
        return kNotOpen;
    }
    const int result = readDirectory(f);
    if (result != kNoError) {
        std::fclose(f);
        m_entries.clear();
        m_entries.shrink_to_fit();
        return result;
    }
    std::fseek(f, 0, SEEK_SET);
    forgetInflations();
    m_file = f;
    m_path = path;
    m_open = true;
    m_openMode = readOnly;
    m_settled = false;
    m_current = -1;
    m_found = -1;
    m_readPos = 0;
    m_seekNeeded = true;
    return kNoError;
}

// Reads the header and the directory in bounded pieces, keeping the
// entries that have a name (their count is bounded by the file's length,
// so what is allocated follows what the file holds rather than what its
// count claims). An entry whose numbers cannot place a member in this file
// (see placeable) stays listed: its member exists but cannot be read. A
// directory out of order is sorted: the lookup is a binary search.
int LODFile::readDirectory(FILE *f)
{
    const int64_t length = fileLength(f);
    unsigned char hb[kHeaderSize];
    if (length < kHeaderSize || std::fread(hb, 1, sizeof hb, f) != sizeof hb) {
        m_openError = "the file is too short for an archive header";
        return kDamaged;
    }
    LODHeader header;
    decodeHeader(hb, header);
    if (header.count < 0 || header.count > kMaxEntries ||
        kHeaderSize + static_cast<int64_t>(header.count) * kEntrySize > length) {
        m_openError = "its directory of " + std::to_string(header.count) + " entries does not fit the file";
        return kDamaged;
    }
    bool sorted = true;
    try {
        m_entries.clear();
        std::vector<unsigned char> raw(std::min<size_t>(static_cast<size_t>(header.count), kDirectoryPiece) *
                                       kEntrySize);
        for (int32_t done = 0; done < header.count;) {
            const size_t n = std::min<size_t>(static_cast<size_t>(header.count - done), kDirectoryPiece);
            if (std::fread(raw.data(), kEntrySize, n, f) != n) {
                m_openError = "its directory cannot be read";
                return kDamaged;
            }
            for (size_t i = 0; i < n; ++i) {
                if (raw[i * kEntrySize] == 0)
                    continue;  // no name: an empty slot
                LODEntry e;
                decodeEntry(&raw[i * kEntrySize], e);
                if (!m_entries.empty() && nameBefore(e, m_entries.back()))
                    sorted = false;
                m_entries.push_back(e);
            }
            done += static_cast<int32_t>(n);
        }
        if (!sorted)
            std::stable_sort(m_entries.begin(), m_entries.end(), nameBefore);
    } catch (const std::bad_alloc &) {
        m_openError = "there is not enough memory for its directory";
        return kDamaged;
    }
    // The writer may rewrite one entry in place only while the entries in
    // memory are those in the file, slot for slot.
    m_diskMatches = sorted && m_entries.size() == static_cast<size_t>(header.count);
    m_dirEnd = kHeaderSize + static_cast<int64_t>(header.count) * kEntrySize;
    header.count = static_cast<int32_t>(m_entries.size());
    m_header = header;
    m_fileSize = length;
    return kNoError;
}

// Judged against the directory and the file as opened until the writer's
// first change; after it every entry is readable or unplaced, and what the
// writer writes stays placed as the file grows.
bool LODFile::placeable(const LODEntry &e) const
{
    return placeableIn(e, m_dirEnd, m_fileSize);
}

void LODFile::clear()
{
    if (!m_open)
        return;
    m_entries.clear();
    m_header.count = 0;
    std::fclose(m_file);
    m_file = nullptr;
    m_open = false;
    m_current = -1;
    m_found = -1;
    forgetInflations();
}

void LODFile::Find(unsigned lo, unsigned hi, const char *name)
{
    if (hi > m_entries.size())
        hi = static_cast<unsigned>(m_entries.size());
    if (lo >= hi) {
        m_found = -1;
        return;
    }
    unsigned mid = lo + (hi - lo) / 2;
    const int cmp = asciiCaseCompare(name, m_entries[mid].name);
    if (cmp == 0) {
        // A name held twice is the first of its entries, wherever the
        // search meets it (the directory is sorted stably).
        while (mid > 0 && asciiCaseCompare(name, m_entries[mid - 1].name) == 0)
            --mid;
        m_found = static_cast<int>(mid);
        return;
    }
    if (hi - lo > 4) {
        if (cmp < 0)
            Find(lo, mid, name);
        else
            Find(mid, hi, name);
        return;
    }
    for (unsigned i = lo; i < hi; ++i) {
        if (asciiCaseCompare(name, m_entries[i].name) == 0) {
            m_found = static_cast<int>(i);
            return;
        }
    }
    m_found = -1;
}

bool LODFile::exist(const char *name)
{
    Find(0, static_cast<unsigned>(m_entries.size()), name);
    return m_found >= 0;
}

LODEntry *LODFile::getItemIndex(const char *name)
{
    if (!m_open || !exist(name))
        return nullptr;
    return &m_entries[static_cast<size_t>(m_found)];
}

bool LODFile::seekTo(int64_t pos)
{
    return fseeko(m_file, static_cast<off_t>(pos), SEEK_SET) == 0;
}

namespace {

// Stored bytes read from the file at a time: about as many as the bytes
// still asked for (the first bytes of a member cost a small piece), within
// these bounds; a stream run to its end takes the largest pieces (each
// piece ends a call of inflate, which then copies its window).
const int64_t kLeastStoredPiece = 4096;
const int64_t kMostStoredPiece = 262144;
// What out holds at first (at most the keep, and at most what the stored
// bytes the stream may read can make); it then doubles each time the
// stream fills it.
const int64_t kFirstOut = 65536;
// The least a call of inflate makes: the first 14 bytes of a member cost
// this, not the member (nor its first block).
const int64_t kLeastStep = 4096;
// Bytes inflated at a time beyond the keep (counted, not kept).
const uInt kScratch = 32768;

} // namespace

// The region of entry i's offset, the regions made first when they are not
// known (one for each offset of the directory).
LODFile::Region &LODFile::regionOf(size_t i)
{
    if (m_regionOf.size() != m_entries.size()) {
        std::vector<size_t> byOffset(m_entries.size());
        for (size_t k = 0; k < byOffset.size(); ++k)
            byOffset[k] = k;
        std::sort(byOffset.begin(), byOffset.end(),
                  [this](size_t a, size_t b) { return m_entries[a].offset < m_entries[b].offset; });
        m_regions.clear();
        m_regionOf.assign(m_entries.size(), 0);
        // The next offset at which a member's bytes start, walking back.
        int64_t next = m_fileSize;
        for (size_t k = byOffset.size(); k-- > 0;) {
            const LODEntry &x = m_entries[byOffset[k]];
            if (k + 1 == byOffset.size() || m_entries[byOffset[k + 1]].offset != x.offset) {
                m_regions.push_back(Region());
                m_regions.back().end = next;
            }
            // An entry whose numbers cannot place its member bounds no
            // region and reads nothing.
            const bool placed = placeable(x);
            if (placed && storedLength(x) > 0)
                next = x.offset;
            Region &r = m_regions.back();
            r.entries += placed;
            if (placed && x.compressedSize == 0 && x.size > 0 && r.rawSize != -2)
                r.rawSize = r.rawSize == -1 || r.rawSize == x.size ? x.size : -2;
            m_regionOf[byOffset[k]] = static_cast<int32_t>(m_regions.size() - 1);
        }
    }
    return m_regions[static_cast<size_t>(m_regionOf[i])];
}

bool LODFile::offsetShared(int i)
{
    return i >= 0 && static_cast<size_t>(i) < m_entries.size() && regionOf(static_cast<size_t>(i)).entries > 1;
}

// Starts the inflation of entry i's stream from its first byte, in place
// of the one held before. It keeps the first bytes it makes, up to the
// entry's size. A stream not checked yet may read up to its region's end; a
// proven one reads the stored bytes the check found it to take.
void LODFile::startInflation(size_t i, bool proven)
{
    if (!m_inflation)
        m_inflation.reset(new Inflation);
    Inflation &h = *m_inflation;
    const LODEntry &e = m_entries[i];
    const Region &r = regionOf(i);
    h.offset = e.offset;
    h.proven = proven;
    h.storedPos = e.offset;
    h.storedEnd = proven ? e.offset + r.consumed : r.end;
    h.out.clear();
    h.room = 0;
    h.keep = e.size;
    h.kept = 0;
    h.produced = 0;
    // The state of the stream inflated before serves again, reset.
    h.z.next_in = nullptr;
    h.z.avail_in = 0;
    if (h.ready && inflateReset(&h.z) != Z_OK) {
        inflateEnd(&h.z);
        h.ready = false;
    }
    if (!h.ready)
        h.ready = inflateInit(&h.z) == Z_OK;
    h.state = h.ready ? Inflation::eLive : Inflation::eFailed;
    if (h.ready)
        ++m_numInflations;
}

// The held inflation serves nothing more (the bytes at its offset change).
void LODFile::dropInflation()
{
    if (m_inflation) {
        m_inflation->offset = -1;
        m_inflation->out.clear();
        m_inflation->room = 0;
    }
}

// Inflates the held stream on until it has made want bytes, or ends or
// fails. The bytes below its keep are kept in out, which grows with what
// the stream makes, never from what an entry claims: from a small first
// room it doubles each time the stream fills it (a proven stream's room is
// made at once for what a read asks), never beyond the keep. Bytes beyond
// the keep are counted and dropped.
void LODFile::pump(int64_t want)
{
    Inflation &h = *m_inflation;
    // deflate expands at most about 1032:1: a stream that makes more than
    // that of its stored bytes is damaged, whatever an entry claims.
    const int64_t limit = (h.storedEnd - h.offset) * kMaxInflateRatio + kInflateSlack;
    unsigned char scratch[kScratch];
    while (h.state == Inflation::eLive && h.produced < want) {
        if (h.z.avail_in == 0) {
            const int64_t n = std::min(h.storedEnd - h.storedPos,
                                       std::max(kLeastStoredPiece, std::min(kMostStoredPiece, want - h.produced)));
            if (n == 0) {
                h.state = Inflation::eDamaged;  // the stored bytes end before the stream
                break;
            }
            try {
                if (h.stored.size() < static_cast<size_t>(n))
                    h.stored.resize(static_cast<size_t>(n));
            } catch (const std::bad_alloc &) {
                h.state = Inflation::eFailed;
                break;
            }
            m_seekNeeded = true;
            if (!seekTo(h.storedPos) || std::fread(h.stored.data(), 1, static_cast<size_t>(n), m_file) !=
                                            static_cast<size_t>(n)) {
                h.state = Inflation::eFailed;
                break;
            }
            h.storedPos += n;
            h.z.next_in = h.stored.data();
            h.z.avail_in = static_cast<uInt>(n);
        }
        const bool keeping = h.kept == h.produced && h.kept < h.keep;
        const int64_t grown = std::min({h.keep, limit, std::max({2 * h.room, kFirstOut, h.proven ? want : 0})});
        if (keeping && h.kept == h.room && grown > h.room) {
            // out is full (or not made yet): it doubles, or takes at once
            // what a read of a proven stream asks.
            try {
                h.out.push_back({h.room, grown - h.room, nullptr});
                h.out.back().bytes.reset(new unsigned char[static_cast<size_t>(grown - h.room)]);
            } catch (const std::bad_alloc &) {
                if (!h.out.empty() && !h.out.back().bytes)
                    h.out.pop_back();
                h.state = Inflation::eFailed;
                break;
            }
            h.room = grown;
        }
        const bool intoOut = keeping && h.kept < h.room;
        h.z.next_out = intoOut ? h.out.back().bytes.get() + (h.kept - h.out.back().start) : scratch;
        h.z.avail_out = intoOut ? static_cast<uInt>(std::min({h.room - h.kept, std::max(want - h.produced, kLeastStep),
                                                               static_cast<int64_t>(UINT32_MAX)}))
                                : kScratch;
        const uInt roomBefore = h.z.avail_out;
        const uInt inBefore = h.z.avail_in;
        const int rc = inflate(&h.z, Z_NO_FLUSH);
        const uInt got = roomBefore - h.z.avail_out;
        if (intoOut)
            h.kept += got;
        h.produced += got;
        m_numInflatedBytes += got;
        if (rc == Z_STREAM_END)
            h.state = h.produced <= limit ? Inflation::eEnded : Inflation::eDamaged;
        else if (rc == Z_MEM_ERROR)
            h.state = Inflation::eFailed;
        else if ((rc != Z_OK && rc != Z_BUF_ERROR) || (got == 0 && h.z.avail_in == inBefore) || h.produced > limit)
            h.state = Inflation::eDamaged;  // bad, stuck, or longer than any entry may claim
    }
}

// Whether entry i can be read: it is placed, its bytes stay within its
// region, and a compressed one is a clean stream there that inflates to its
// size within its stored length. The stream at an offset is run to its end
// for that once, within the region, whatever the entries there claim; what
// it makes is kept up to the entry's size, for the reads that follow.
LODFile::EStanding LODFile::standing(size_t i)
{
    const LODEntry &e = m_entries[i];
    if (!placeable(e))
        return eUnreadable;
    Region &r = regionOf(i);
    if (e.compressedSize == 0)
        return e.size == 0 || (r.rawSize == e.size && static_cast<int64_t>(e.offset) + e.size <= r.end)
                   ? eReadable
                   : eUnreadable;
    if (!r.known) {
        startInflation(i, false);
        pump(INT64_MAX);
        const Inflation &h = *m_inflation;
        if (h.state == Inflation::eFailed)
            return eUnknown;  // this process could not run it: nothing is learnt
        r.known = true;
        r.clean = h.state == Inflation::eEnded;
        r.length = h.produced;
        r.consumed = static_cast<int64_t>(h.z.total_in);
    }
    return r.clean && r.consumed <= e.compressedSize && r.length == e.size ? eReadable : eUnreadable;
}

// Selecting a member always starts its reading afresh: the read position of
// the member read before must never serve the new one. The caller gets the
// file handle and may move it, so the first read of a stored member seeks
// again, and a compressed member's stored bytes are read at their own
// positions. What was inflated stays: it belongs to the stream stored at an
// offset, not to the member that was current.
FILE *LODFile::getDataPtr(const char *name)
{
    return getItemIndex(name) ? select(static_cast<size_t>(m_found)) : select(m_entries.size());
}

// getDataPtr of entry i (none when i is out of range).
FILE *LODFile::select(size_t i)
{
    m_current = -1;
    m_readPos = -1;
    m_seekNeeded = true;
    if (i >= m_entries.size() || !readable(i) || !seekTo(m_entries[i].offset))
        return nullptr;
    m_current = static_cast<int>(i);
    m_readPos = 0;
    return m_file;
}

bool LODFile::pointAt(const char *name)
{
    if (!getDataPtr(name))
        return false;
    m_seekNeeded = false;  // getDataPtr left the file at the member's start
    return true;
}

int LODFile::read(void *dst, int len)
{
    if (!m_open || m_current < 0 || len < 0)
        return -1;
    const LODEntry &e = m_entries[static_cast<size_t>(m_current)];
    if (static_cast<int64_t>(m_readPos) + len > e.size)
        return -1;
    if (len == 0)
        return 0;
    if (e.compressedSize > 0) {
        // Selected, so its stream is known to be clean and of its size: any
        // inflation of its offset serves it.
        const int64_t end = static_cast<int64_t>(m_readPos) + len;
        const Inflation *h = m_inflation.get();
        const bool goesOn = h && h->state == Inflation::eLive && h->produced == h->kept && h->keep >= end;
        if (!h || h->offset != e.offset || (h->kept < end && !goesOn))
            startInflation(static_cast<size_t>(m_current), true);
        if (m_inflation->kept < end)
            pump(end);
        if (m_inflation->kept < end) {
            m_current = -1;  // the file or memory failed: read as missing from now on
            m_readPos = -1;
            return -1;
        }
        unsigned char *to = static_cast<unsigned char *>(dst);
        int64_t at = m_readPos;
        for (const Inflation::Block &b : m_inflation->out) {
            if (at >= end)
                break;
            if (at >= b.start + b.size)
                continue;
            const int64_t n = std::min(end, b.start + b.size) - at;
            std::memcpy(to, b.bytes.get() + (at - b.start), static_cast<size_t>(n));
            to += n;
            at += n;
        }
    } else {
        if (m_seekNeeded) {
            if (!seekTo(static_cast<int64_t>(e.offset) + m_readPos))
                return -1;
            m_seekNeeded = false;
        }
        if (std::fread(dst, 1, static_cast<size_t>(len), m_file) != static_cast<size_t>(len)) {
            m_seekNeeded = true;
            return -1;
        }
    }
    m_readPos += len;
    return 0;
}

size_t LODFile::_getNumBytesHeld() const
{
    return m_inflation ? static_cast<size_t>(m_inflation->room) + m_inflation->stored.capacity() : 0;
}

int64_t LODFile::GetFileSize()
{
    if (!m_open)
        return 0;
    const int64_t length = fileLength(m_file);
    return length < 0 ? 0 : length;
}

const char *LODFile::getErrorString(int code)
{
    switch (code) {
    case kNoError: return "LOD File: No Error";
    case kNotOpen: return "LOD File: no LOD file has been opened";
    case kExists: return "LOD File: chapter or entry already exists";
    case kCannotCreate: return "LOD File: chapter not found";
    case kNotFound: return "LOD File: item not found";
    case kNoBuffer: return "LOD File: IO buffer not set";
    case kDamaged: return "LOD File: the file is not a readable archive";
    case kDirectoryFull: return "LOD File: the directory is full";
    case kWriteFailed: return "LOD File: a write failed";
    default: return "LOD File: Not a valid error code.";
    }
}

// ---------------------------------------------------------------- writer

int LODFile::create(const char *path)
{
    if (m_open)
        return kNotOpen;
    m_path = path;
    FILE *f = std::fopen(path, "wb+");
    if (!f)
        return kCannotCreate;
    const bool ok = writeEmptyDirectory(f);
    const bool closed = std::fclose(f) == 0;
    return ok && closed ? kNoError : kWriteFailed;
}

// The number of directory slots before the first member's bytes (at most
// the reserved 10,000): writing more entries would overwrite member data.
// Only placed members count: an unplaced entry has no bytes.
int LODFile::capacity()
{
    int64_t firstData = GetFileSize();
    for (const LODEntry &e : m_entries)
        if (storedLength(e) > 0 && placeable(e))
            firstData = std::min<int64_t>(firstData, e.offset);
    const int64_t slots = (firstData - kHeaderSize) / kEntrySize;
    return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(slots, kReservedEntries)));
}

bool LODFile::writeDirectory(size_t trailingEmpty)
{
    m_seekNeeded = true;
    m_diskMatches = writeDirectoryTo(m_file, m_header, m_entries, trailingEmpty);
    m_dirEnd = std::max<int64_t>(m_dirEnd, kHeaderSize + static_cast<int64_t>(m_entries.size() + trailingEmpty) *
                                                            kEntrySize);
    return m_diskMatches;
}

// Writes entry i to its slot of the file's directory, or the whole
// directory when the file's slots do not follow the entries in memory.
bool LODFile::writeEntry(size_t i)
{
    if (!m_diskMatches)
        return writeDirectory(0);
    unsigned char b[kEntrySize];
    encodeEntry(m_entries[i], b);
    m_seekNeeded = true;
    return seekTo(kHeaderSize + static_cast<int64_t>(i) * kEntrySize) && writeAll(m_file, b, sizeof b) &&
           std::fflush(m_file) == 0;
}

// Writes a member's stored bytes at the position given: never below the end
// of the directory, and never where a 32-bit offset cannot follow them.
bool LODFile::writeMemberBytes(int64_t at, const unsigned char *stored, int32_t storedLen)
{
    if (storedLen == 0)
        return true;
    m_seekNeeded = true;
    return at >= m_dirEnd && at + storedLen <= INT32_MAX && seekTo(at) &&
           writeAll(m_file, stored, static_cast<size_t>(storedLen));
}

// Fixes each entry's standing before the writer's first change: an entry
// that cannot be read is unplaced, in memory now and in the file with the
// next directory written. Then every entry is readable or unplaced, and no
// write can change that: bytes are appended beyond every region or
// rewritten within a region that one readable entry alone reads, and an
// entry that leaves an offset only widens the region before it, within
// which the readable entries read what they read before. What was learnt
// of the regions is kept: they were made with the unplaced entries still
// placed, so they bound the others at most more tightly than they would
// now. False, and nothing changed, when a member could not be checked.
bool LODFile::settle()
{
    if (m_settled)
        return true;
    std::vector<size_t> unreadable;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const EStanding s = standing(i);
        if (s == eUnknown)
            return false;
        if (s == eUnreadable && m_entries[i].offset >= 0)
            unreadable.push_back(i);
    }
    for (size_t i : unreadable)
        m_entries[i].offset = kUnplaced;
    m_diskMatches = m_diskMatches && unreadable.empty();
    m_settled = true;
    return true;
}

namespace {

// The bytes stored for size bytes of data: with compress, a zlib stream
// (made in packed) when that is not longer than the data, else the data
// as they are. Sets compressedSize (0: as they are) and returns the length.
int32_t storedForm(const unsigned char *&stored, int32_t size, bool compress, std::vector<unsigned char> &packed,
                   int32_t &compressedSize)
{
    compressedSize = 0;
    if (compress && size > 0) {
        uLongf packedLen = compressBound(static_cast<uLong>(size));
        if (packed.size() < packedLen)
            packed.resize(packedLen);
        if (::compress(packed.data(), &packedLen, stored, static_cast<uLong>(size)) == Z_OK &&
            packedLen <= static_cast<uLongf>(size)) {
            stored = packed.data();
            compressedSize = static_cast<int32_t>(packedLen);
        }
    }
    return compressedSize > 0 ? compressedSize : size;
}

} // namespace

// Gives entry i the entry's size, compressed size and type and writes its
// stored bytes anew: over its old ones when it is placed, no other entry
// is placed at its offset, and the new ones fit both its old stored length
// and its offset's region, else at the end of the file (the old ones stay
// for the entries that share them). Then the entry's slot is written. The
// regions stay as they were, but for the stream at a rewritten offset,
// which is checked again when selected.
int LODFile::replaceMember(size_t i, LODEntry &entry, const unsigned char *stored, int32_t storedLen)
{
    LODEntry &old = m_entries[i];
    Region &r = regionOf(i);
    const bool inPlace = r.entries == 1 && placeable(old) && storedLen <= storedLength(old) &&
                         static_cast<int64_t>(old.offset) + storedLen <= r.end;
    const int64_t writeAt = inPlace ? old.offset : GetFileSize();
    m_current = -1;
    if (m_inflation && m_inflation->offset == old.offset)
        dropInflation();
    if (!writeMemberBytes(writeAt, stored, storedLen))
        return kWriteFailed;
    old.offset = static_cast<int32_t>(writeAt);
    old.size = entry.size;
    old.compressedSize = entry.compressedSize;
    old.type = entry.type;
    entry.offset = old.offset;
    if (inPlace) {
        r.known = false;
        r.rawSize = entry.compressedSize == 0 && entry.size > 0 ? entry.size : -1;
    } else {
        m_fileSize = std::max(m_fileSize, writeAt + storedLen);
    }
    if (!writeEntry(i))
        return kWriteFailed;
    if (m_reporting)
        std::printf("%s added at file offset: %lu\n", entry.name, static_cast<unsigned long>(writeAt));
    return kNoError;
}

int LODFile::addItem(LODEntry &entry, const void *data, int noReplace, bool compress)
{
    if (!m_open)
        return kNotOpen;
    if (entry.size < 0 || (entry.size > 0 && !data))
        return kWriteFailed;
    entry.name[15] = 0;

    const unsigned char *stored = static_cast<const unsigned char *>(data);
    std::vector<unsigned char> packed;
    const int32_t storedLen = storedForm(stored, entry.size, compress, packed, entry.compressedSize);

    Find(0, static_cast<unsigned>(m_entries.size()), entry.name);
    const int found = m_found;
    if (found >= 0 && noReplace)
        return kNotFound;
    if (!settle())
        return kWriteFailed;
    if (found >= 0) {
        const int result = replaceMember(static_cast<size_t>(found), entry, stored, storedLen);
        forgetInflations();
        return result;
    }
    if (static_cast<int>(m_entries.size()) >= capacity())
        return kDirectoryFull;
    const int64_t writeAt = GetFileSize();
    if (!writeMemberBytes(writeAt, stored, storedLen))
        return kWriteFailed;
    entry.offset = static_cast<int32_t>(writeAt);
    m_fileSize = std::max(m_fileSize, writeAt + storedLen);
    m_entries.push_back(entry);
    sort();
    forgetInflations();
    if (!writeDirectory(0))
        return kWriteFailed;
    if (m_reporting)
        std::printf("%s added at file offset: %lu\n", entry.name, static_cast<unsigned long>(writeAt));
    return kNoError;
}

int LODFile::deleteItem(const char *name)
{
    if (!m_open)
        return kNotOpen;
    Find(0, static_cast<unsigned>(m_entries.size()), name);
    const int found = m_found;
    if (found < 0)
        return kNotFound;
    if (!settle())
        return kWriteFailed;
    const std::string deleted = m_entries[static_cast<size_t>(found)].name;
    m_entries.erase(m_entries.begin() + found);
    m_current = -1;
    m_found = -1;
    forgetInflations();
    if (!writeDirectory(1))
        return kWriteFailed;
    if (m_reporting)
        std::printf("%s deleted\n", deleted.c_str());
    return kNoError;
}

int LODFile::compare(const void *a, const void *b)
{
    return asciiCaseCompare(static_cast<const LODEntry *>(a)->name, static_cast<const LODEntry *>(b)->name);
}

// In order of compare, stably: entries of one name keep their order, so a
// name held twice stays the same entry's.
void LODFile::sort()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), nameBefore);
    m_regionOf.clear();  // by entry index
    m_current = -1;
    m_found = -1;
}

namespace {

const char *const kPackedName = "packed.lod";

bool sameFile(FILE *f, const char *path)
{
    struct stat a, b;
    return fstat(fileno(f), &a) == 0 && stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

int LODFile::pack()
{
    if (!m_open)
        return kNotOpen;
    if (m_entries.size() > static_cast<size_t>(kReservedEntries))
        return kDirectoryFull;
    // Making the copy would empty the archive it copies.
    if (sameFile(m_file, kPackedName))
        return kNotOpen;
    if (!settle())
        return kWriteFailed;
    FILE *out = std::fopen(kPackedName, "wb+");
    if (!out)
        return kNotOpen;
    bool ok = writeEmptyDirectory(out);
    std::vector<LODEntry> copied;
    std::vector<unsigned char> piece(131072);
    int64_t outPos = kHeaderSize + static_cast<int64_t>(kReservedEntries) * kEntrySize;
    m_current = -1;
    m_seekNeeded = true;
    for (const LODEntry &e : m_entries) {
        if (!ok)
            break;
        if (e.name[0] == 0 || e.size == 0)
            continue;  // left out of the copy
        copied.push_back(e);
        if (e.offset < 0)
            continue;  // cannot be read: listed, unplaced, in the copy too
        int64_t left = storedLength(e);
        ok = outPos + left <= INT32_MAX && seekTo(e.offset);
        copied.back().offset = static_cast<int32_t>(outPos);
        while (ok && left > 0) {
            const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(piece.size())));
            ok = std::fread(piece.data(), 1, n, m_file) == n && writeAll(out, piece.data(), n);
            left -= static_cast<int64_t>(n);
            outPos += static_cast<int64_t>(n);
        }
    }
    if (ok) {
        // The directory of the copy, with the slots of the entries left out
        // reading empty.
        LODHeader header = m_header;
        ok = writeDirectoryTo(out, header, copied, m_entries.size() - copied.size());
    }
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::remove(kPackedName);
        return kWriteFailed;
    }
    // From now on this object has the copy open: its directory, its reads
    // and its writes are the copy's.
    std::error_code ec;
    const std::string copyPath = std::filesystem::absolute(kPackedName, ec).string();
    return open(ec ? kPackedName : copyPath.c_str(), m_openMode) == kNoError ? kNoError : kWriteFailed;
}

// Each member that can be read is read, recompressed and written back in
// turn, the directory slot after its bytes, so that the file reads whole
// between any two members; an unplaced one is left as it is. The regions
// stay those of the archive as it was opened: a member is read before its
// own bytes are rewritten, a rewrite in place stays within a region that no
// other entry reads, and bytes appended lie beyond every region; so the
// work stays linear in the members.
int LODFile::squishme()
{
    if (!m_open)
        return kNotOpen;
    if (!settle())
        return kWriteFailed;
    int result = kNoError;
    std::vector<unsigned char> buffer, packed;
    for (size_t i = 0; i < m_entries.size() && result == kNoError; ++i) {
        if (m_entries[i].offset < 0)
            continue;
        LODEntry copy = m_entries[i];
        // Selected before anything is sized from it: its size is then what
        // its bytes hold. (After settle it fails only when memory or the
        // file does.)
        if (!select(i)) {
            result = kWriteFailed;
            break;
        }
        try {
            if (buffer.size() < static_cast<size_t>(copy.size))
                buffer.resize(static_cast<size_t>(copy.size));
        } catch (const std::bad_alloc &) {
            result = kWriteFailed;
            break;
        }
        if (copy.size > 0 && read(buffer.data(), copy.size) != 0) {
            result = kWriteFailed;
            break;
        }
        const unsigned char *stored = buffer.data();
        const int32_t storedLen = storedForm(stored, copy.size, true, packed, copy.compressedSize);
        result = replaceMember(i, copy, stored, storedLen);
    }
    forgetInflations();
    m_current = -1;
    return result;
}
