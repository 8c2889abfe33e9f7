#include "LODFile.h"

#include "AsciiCase.h"

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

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
    FILE *f = nullptr;
    try {
        std::string pathCopy(path);
        f = std::fopen(path, (readOnly & 1) ? "rb" : "rb+");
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
        m_path.swap(pathCopy);
    } catch (const std::bad_alloc &) {
        // Not even the reason could be kept.
        if (f)
            std::fclose(f);
        m_entries.clear();
        m_entries.shrink_to_fit();
        return kNotOpen;
    }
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
    // Until the file's directory holds the entries in memory, slot for
    // slot, the writer writes it before any member bytes: it may place
    // entries that the writer unplaces.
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
        // Made aside and then taken, so that an allocation that fails
        // leaves them as they were.
        std::vector<size_t> byOffset(m_entries.size());
        for (size_t k = 0; k < byOffset.size(); ++k)
            byOffset[k] = k;
        std::sort(byOffset.begin(), byOffset.end(),
                  [this](size_t a, size_t b) { return m_entries[a].offset < m_entries[b].offset; });
        std::vector<Region> regions;
        std::vector<int32_t> regionOfEntry(m_entries.size(), 0);
        // The next offset at which a member's bytes start, walking back.
        int64_t next = m_fileSize;
        for (size_t k = byOffset.size(); k-- > 0;) {
            const LODEntry &x = m_entries[byOffset[k]];
            if (k + 1 == byOffset.size() || m_entries[byOffset[k + 1]].offset != x.offset) {
                regions.push_back(Region());
                regions.back().end = next;
            }
            // An entry whose numbers cannot place its member bounds no
            // region and reads nothing.
            const bool placed = placeable(x);
            if (placed && storedLength(x) > 0)
                next = x.offset;
            Region &r = regions.back();
            r.entries += placed;
            if (placed && x.compressedSize == 0 && x.size > 0 && r.rawSize != -2)
                r.rawSize = r.rawSize == -1 || r.rawSize == x.size ? x.size : -2;
            regionOfEntry[byOffset[k]] = static_cast<int32_t>(regions.size() - 1);
        }
        m_regions.swap(regions);
        m_regionOf.swap(regionOfEntry);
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
//
// The writer changes an archive in steps that each leave the file readable
// as a whole, whatever write fails part way and wherever: it computes the
// new directory and every buffer first, writes member bytes only where no
// entry of the directory on disk reads (beyond the end of the file, or the
// bytes of a member that the directory on disk no longer lists), writes the
// directory after them, and only then takes the new directory in memory.
// When a write fails, the directory bytes it changed are written back and
// the file is cut back to its length, so that the file is as it was; an
// allocation that fails is a refusal like any other.

namespace {

// Writes len bytes at position at of the file; false when any of them could
// not be written.
bool writeBytesAt(int fd, const unsigned char *data, size_t len, int64_t at)
{
    while (len > 0) {
        const ssize_t n = pwrite(fd, data, len, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        len -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

// Reads len bytes at position at of the file; those beyond its end (or that
// cannot be read) are zeros. False when the file cannot be read at all.
bool readBytesAt(int fd, unsigned char *data, size_t len, int64_t at)
{
    size_t done = 0;
    while (done < len) {
        const ssize_t n = pread(fd, data + done, len - done, static_cast<off_t>(at) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    std::fill(data + done, data + len, 0);
    return true;
}

int64_t descriptorLength(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// The bytes of a directory: the header (its count the entries') and the
// entries, then trailingEmpty default entries.
std::vector<unsigned char> directoryImage(const LODHeader &header, const std::vector<LODEntry> &entries,
                                          size_t trailingEmpty)
{
    std::vector<unsigned char> b(LODFile::kHeaderSize + (entries.size() + trailingEmpty) * LODFile::kEntrySize);
    LODHeader h = header;
    h.count = static_cast<int32_t>(entries.size());
    encodeHeader(h, b.data());
    size_t at = LODFile::kHeaderSize;
    for (const LODEntry &e : entries) {
        encodeEntry(e, &b[at]);
        at += LODFile::kEntrySize;
    }
    const LODEntry empty;
    for (size_t i = 0; i < trailingEmpty; ++i, at += LODFile::kEntrySize)
        encodeEntry(empty, &b[at]);
    return b;
}

// The bytes of the directory image that differ from those the file holds
// (onDisk, from its start): the first and one past the last (equal: none).
std::pair<size_t, size_t> changedSpan(const std::vector<unsigned char> &onDisk, const std::vector<unsigned char> &image)
{
    size_t lo = 0, hi = image.size();
    while (lo < hi && image[lo] == onDisk[lo])
        ++lo;
    while (hi > lo && image[hi - 1] == onDisk[hi - 1])
        --hi;
    return {lo, hi};
}

} // namespace

int LODFile::create(const char *path)
{
    if (m_open)
        return kNotOpen;
    try {
        m_path = path;
        const std::vector<unsigned char> image = directoryImage(LODHeader(), {}, kReservedEntries);
        FILE *f = std::fopen(path, "wb+");
        if (!f)
            return kCannotCreate;
        const bool ok = writeAll(f, image.data(), image.size()) && std::fflush(f) == 0;
        const bool closed = std::fclose(f) == 0;
        return ok && closed ? kNoError : kWriteFailed;
    } catch (const std::bad_alloc &) {
        return kWriteFailed;
    }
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

// The file's bytes changed behind the stream: nothing it read ahead may
// serve a later read, and the next read seeks.
void LODFile::dropReadAhead()
{
    std::fflush(m_file);
    m_seekNeeded = true;
}

// Makes next the directory (with trailingEmpty empty slots after it): first
// in the file, then in memory. The pieces are written first, each where no
// entry of the directory on disk reads; when that directory still places
// entries that this object has unplaced, a directory that unplaces them is
// written before, so that no bytes written can become theirs. Only the
// bytes of a directory that change are written. False when a write failed:
// the directory bytes written are then written back as they were and the
// file is cut back to its length, and nothing changes in memory. May throw
// std::bad_alloc, before anything is written.
bool LODFile::commit(std::vector<LODEntry> &next, const std::vector<Piece> &pieces, size_t trailingEmpty)
{
    const int fd = fileno(m_file);
    const std::vector<unsigned char> image = directoryImage(m_header, next, trailingEmpty);
    const bool unplaceFirst = !m_diskMatches && !pieces.empty();
    const std::vector<unsigned char> unplacing =
        unplaceFirst ? directoryImage(m_header, m_entries, 0) : std::vector<unsigned char>();
    const size_t span = std::max(image.size(), unplacing.size());
    std::vector<unsigned char> before(span);
    const int64_t lengthBefore = descriptorLength(fd);
    std::fflush(m_file);
    if (lengthBefore < 0 || !readBytesAt(fd, before.data(), span, 0))
        return false;
    // What the directory bytes are once the unplacing directory is written.
    std::vector<unsigned char> unplaced;
    if (unplaceFirst) {
        unplaced = before;
        std::copy(unplacing.begin(), unplacing.end(), unplaced.begin());
    }

    // Writes the bytes of a directory image that differ from those the file
    // holds (onDisk), and notes what it may have changed.
    size_t touchedLo = span, touchedHi = 0;
    auto writeDirectoryImage = [&](const std::vector<unsigned char> &onDisk, const std::vector<unsigned char> &img) {
        const std::pair<size_t, size_t> c = changedSpan(onDisk, img);
        if (c.first == c.second)
            return true;
        touchedLo = std::min(touchedLo, c.first);
        touchedHi = std::max(touchedHi, c.second);
        return writeBytesAt(fd, img.data() + c.first, c.second - c.first, static_cast<int64_t>(c.first));
    };
    bool ok = !unplaceFirst || writeDirectoryImage(before, unplacing);
    int64_t end = lengthBefore;
    for (const Piece &p : pieces) {
        if (!ok)
            break;
        ok = p.at >= m_dirEnd && p.at + static_cast<int64_t>(p.len) <= INT32_MAX &&
             writeBytesAt(fd, p.bytes, p.len, p.at);
        end = std::max(end, p.at + static_cast<int64_t>(p.len));
    }
    ok = ok && writeDirectoryImage(unplaceFirst ? unplaced : before, image);
    if (!ok) {
        if (touchedLo < touchedHi)
            writeBytesAt(fd, before.data() + touchedLo, touchedHi - touchedLo, static_cast<int64_t>(touchedLo));
        if (descriptorLength(fd) != lengthBefore && ftruncate(fd, static_cast<off_t>(lengthBefore)) != 0) {
            // What was written beyond the old end stays there, read by no
            // entry.
        }
        dropReadAhead();
        return false;
    }
    m_entries.swap(next);
    m_header.count = static_cast<int32_t>(m_entries.size());
    m_diskMatches = true;
    m_dirEnd = std::max<int64_t>(m_dirEnd, static_cast<int64_t>(image.size()));
    m_fileSize = std::max(m_fileSize, end);
    m_current = -1;
    m_found = -1;
    forgetInflations();
    dropReadAhead();
    return true;
}

// After a commit that placed the stored bytes of the entries moved at the
// end of the file, from cutTo on: writes them again (the pieces) at their
// homes, the offsets of their old bytes, which the directory on disk no
// longer lists; makes those their offsets, and cuts the file back to cutTo,
// beyond which nothing is read any more. False, with the entries left where
// they are, when that fails (the call that moves them has succeeded all the
// same).
bool LODFile::moveHome(const std::vector<size_t> &moved, const std::vector<int32_t> &homes,
                       const std::vector<Piece> &pieces, int64_t cutTo)
{
    try {
        std::vector<LODEntry> next = m_entries;
        for (size_t k = 0; k < moved.size(); ++k)
            next[moved[k]].offset = homes[k];
        if (!commit(next, pieces, 0))
            return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
    if (ftruncate(fileno(m_file), static_cast<off_t>(cutTo)) == 0)
        m_fileSize = cutTo;
    forgetInflations();
    return true;
}

// Fixes each entry's standing before the writer's first change: an entry
// that cannot be read is unplaced, in memory now and in the file with the
// next directory written (before any member bytes are written). Then every
// entry is readable or unplaced, and no write can change that: bytes are
// written beyond every region or within a region that no entry on disk
// reads, and an entry that leaves an offset only widens the region before
// it, within which the readable entries read what they read before. False,
// and nothing changed, when a member could not be checked.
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

int LODFile::addItem(LODEntry &entry, const void *data, int noReplace, bool compress)
{
    if (!m_open)
        return kNotOpen;
    if (entry.size < 0 || (entry.size > 0 && !data))
        return kWriteFailed;
    entry.name[15] = 0;
    try {
        return addMember(entry, static_cast<const unsigned char *>(data), noReplace, compress);
    } catch (const std::bad_alloc &) {
        m_current = -1;
        return kWriteFailed;
    }
}

// addItem once its arguments are checked. A new member's bytes are
// appended and the directory written with its entry. A member replaced
// gets its new bytes appended and its entry changed to them; then, when no
// other entry is placed at its old offset and the new bytes fit both its
// old stored length and its offset's region, they are written there too,
// its entry changed back to that offset and the file cut back to its length.
int LODFile::addMember(LODEntry &entry, const unsigned char *data, int noReplace, bool compress)
{
    const unsigned char *stored = data;
    std::vector<unsigned char> packed;
    int32_t compressedSize = 0;
    const int32_t storedLen = storedForm(stored, entry.size, compress, packed, compressedSize);

    Find(0, static_cast<unsigned>(m_entries.size()), entry.name);
    const int found = m_found;
    if (found >= 0 && noReplace)
        return kNotFound;
    if (!settle())
        return kWriteFailed;
    if (found < 0 && static_cast<int>(m_entries.size()) >= capacity())
        return kDirectoryFull;
    const int64_t end = descriptorLength(fileno(m_file));
    if (end < 0 || end + storedLen > INT32_MAX)
        return kWriteFailed;
    const std::vector<Piece> appended = {{end, stored, static_cast<size_t>(storedLen)}};
    std::vector<LODEntry> next;
    int32_t offset = static_cast<int32_t>(end);
    if (found >= 0) {
        const size_t i = static_cast<size_t>(found);
        const LODEntry old = m_entries[i];
        const Region &r = regionOf(i);
        const bool fitsHome = r.entries == 1 && placeable(old) && storedLen <= storedLength(old) &&
                              static_cast<int64_t>(old.offset) + storedLen <= r.end;
        next = m_entries;
        LODEntry &e = next[i];
        e.offset = offset;
        e.size = entry.size;
        e.compressedSize = compressedSize;
        e.type = entry.type;
        if (!commit(next, appended, 0))
            return kWriteFailed;
        if (fitsHome && storedLen > 0) {
            // The member is replaced: that its bytes could not go back to
            // their old place changes nothing of that.
            try {
                if (moveHome({i}, {old.offset}, {{old.offset, stored, static_cast<size_t>(storedLen)}}, end))
                    offset = old.offset;
            } catch (const std::bad_alloc &) {
            }
        }
    } else {
        LODEntry added = entry;
        added.offset = offset;
        added.compressedSize = compressedSize;
        next.reserve(m_entries.size() + 1);
        next = m_entries;
        next.insert(std::upper_bound(next.begin(), next.end(), added, nameBefore), added);
        if (!commit(next, appended, 0))
            return kWriteFailed;
    }
    entry.offset = offset;
    entry.compressedSize = compressedSize;
    if (m_reporting)
        std::printf("%s added at file offset: %lu\n", entry.name, static_cast<unsigned long>(offset));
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
    try {
        if (!settle())
            return kWriteFailed;
        char deleted[sizeof m_entries[0].name];
        std::memcpy(deleted, m_entries[static_cast<size_t>(found)].name, sizeof deleted);
        std::vector<LODEntry> next;
        next.reserve(m_entries.size() - 1);
        next.insert(next.end(), m_entries.begin(), m_entries.begin() + found);
        next.insert(next.end(), m_entries.begin() + found + 1, m_entries.end());
        // The slot the directory no longer reaches is written empty.
        if (!commit(next, {}, 1))
            return kWriteFailed;
        if (m_reporting)
            std::printf("%s deleted\n", deleted);
        return kNoError;
    } catch (const std::bad_alloc &) {
        m_current = -1;
        return kWriteFailed;
    }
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

// Takes over the archive other has open, with everything known of it; other
// gets this one's (and closes it when it goes). Reporting and the counters
// stay this object's.
void LODFile::takeArchive(LODFile &other)
{
    std::swap(m_file, other.m_file);
    m_path.swap(other.m_path);
    std::swap(m_open, other.m_open);
    std::swap(m_openMode, other.m_openMode);
    std::swap(m_settled, other.m_settled);
    std::swap(m_diskMatches, other.m_diskMatches);
    std::swap(m_header, other.m_header);
    m_entries.swap(other.m_entries);
    std::swap(m_current, other.m_current);
    std::swap(m_found, other.m_found);
    std::swap(m_fileSize, other.m_fileSize);
    std::swap(m_dirEnd, other.m_dirEnd);
    std::swap(m_readPos, other.m_readPos);
    std::swap(m_seekNeeded, other.m_seekNeeded);
    m_inflation.swap(other.m_inflation);
    m_regions.swap(other.m_regions);
    m_regionOf.swap(other.m_regionOf);
    m_openError.swap(other.m_openError);
}

int LODFile::pack()
{
    if (!m_open)
        return kNotOpen;
    if (m_entries.size() > static_cast<size_t>(kReservedEntries))
        return kDirectoryFull;
    // Making the copy would empty the archive it copies.
    if (sameFile(m_file, kPackedName))
        return kNotOpen;
    FILE *out = nullptr;
    try {
        if (!settle())
            return kWriteFailed;
        std::vector<LODEntry> copied;
        copied.reserve(m_entries.size());
        std::vector<unsigned char> piece(131072);
        const std::vector<unsigned char> reserved = directoryImage(LODHeader(), {}, kReservedEntries);
        std::error_code ec;
        const std::string copyPath = std::filesystem::absolute(kPackedName, ec).string();
        out = std::fopen(kPackedName, "wb+");
        if (!out)
            return kNotOpen;
        bool ok = writeAll(out, reserved.data(), reserved.size());
        int64_t outPos = static_cast<int64_t>(reserved.size());
        m_current = -1;
        m_seekNeeded = true;
        for (const LODEntry &e : m_entries) {
            if (!ok)
                break;
            if (e.name[0] == 0)
                continue;  // no name: no entry in any directory read back
            copied.push_back(e);
            if (e.offset < 0)
                continue;  // cannot be read: listed, unplaced, in the copy too
            // Every other entry is readable: its stored bytes (none for an
            // empty member) follow in the copy.
            int64_t left = storedLength(e);
            ok = outPos + left <= INT32_MAX && (left == 0 || seekTo(e.offset));
            copied.back().offset = static_cast<int32_t>(outPos);
            while (ok && left > 0) {
                const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(piece.size())));
                ok = std::fread(piece.data(), 1, n, m_file) == n && writeAll(out, piece.data(), n);
                left -= static_cast<int64_t>(n);
                outPos += static_cast<int64_t>(n);
            }
        }
        if (ok) {
            // The directory of the copy, with the slots of the entries left
            // out reading empty.
            const std::vector<unsigned char> image =
                directoryImage(m_header, copied, m_entries.size() - copied.size());
            ok = fseeko(out, 0, SEEK_SET) == 0 && writeAll(out, image.data(), image.size()) && std::fflush(out) == 0;
        }
        ok = std::fclose(out) == 0 && ok;
        out = nullptr;
        // From now on this object has the copy open: its directory, its
        // reads and its writes are the copy's.
        LODFile copy;
        if (!ok || copy.open(ec ? kPackedName : copyPath.c_str(), m_openMode) != kNoError) {
            std::remove(kPackedName);
            return kWriteFailed;
        }
        takeArchive(copy);
        return kNoError;
    } catch (const std::bad_alloc &) {
        if (out) {
            std::fclose(out);
            std::remove(kPackedName);
        }
        m_current = -1;
        return kWriteFailed;
    }
}

namespace {

// The most new stored bytes squishme holds at once: members are
// recompressed in batches of about this many, each written as one step.
const size_t kBatchBytes = size_t(1) << 20;

} // namespace

int LODFile::squishme()
{
    if (!m_open)
        return kNotOpen;
    int result;
    try {
        result = recompress();
    } catch (const std::bad_alloc &) {
        result = kWriteFailed;
    }
    forgetInflations();
    m_current = -1;
    return result;
}

// Each member that can be read is read and recompressed; when its new
// stored bytes are shorter than its old ones they take their place (one
// whose bytes would not get shorter, and an unplaced one, are left as they
// are). In batches: the new bytes of a batch are appended and the directory
// written with them; then those that fit the place of their old bytes (no
// other entry placed at the offset, and within its region) are written
// there, the directory written again with those offsets and the file cut
// back. So the file reads whole after every step, and a member's old bytes
// are overwritten only once the directory on disk no longer lists them.
int LODFile::recompress()
{
    if (!settle())
        return kWriteFailed;
    std::vector<unsigned char> buffer, packed;
    size_t i = 0;
    while (i < m_entries.size()) {
        // The new stored bytes of the batch: first those that stay at the
        // end of the file, then those that go back to their offset.
        std::vector<unsigned char> staying, moving;
        struct Change {
            size_t index;
            bool moves;
            size_t at;  // in staying or moving
            int32_t len, compressedSize;
        };
        std::vector<Change> changes;
        for (; i < m_entries.size() && staying.size() + moving.size() < kBatchBytes; ++i) {
            const LODEntry &e = m_entries[i];
            if (e.offset < 0 || e.size == 0)
                continue;
            // Selected before anything is sized from it: its size is then
            // what its bytes hold. (After settle it fails only when memory
            // or the file does.)
            if (!select(i))
                return kWriteFailed;
            if (buffer.size() < static_cast<size_t>(e.size))
                buffer.resize(static_cast<size_t>(e.size));
            if (read(buffer.data(), e.size) != 0)
                return kWriteFailed;
            const unsigned char *stored = buffer.data();
            int32_t compressedSize = 0;
            const int32_t len = storedForm(stored, e.size, true, packed, compressedSize);
            if (len >= storedLength(e))
                continue;
            const Region &r = regionOf(i);
            const bool moves = r.entries == 1 && static_cast<int64_t>(e.offset) + len <= r.end;
            std::vector<unsigned char> &to = moves ? moving : staying;
            changes.push_back({i, moves, to.size(), len, compressedSize});
            to.insert(to.end(), stored, stored + len);
        }
        if (changes.empty())
            continue;
        const int64_t end = descriptorLength(fileno(m_file));
        const int64_t movingAt = end + static_cast<int64_t>(staying.size());
        if (end < 0 || movingAt + static_cast<int64_t>(moving.size()) > INT32_MAX)
            return kWriteFailed;
        std::vector<LODEntry> next = m_entries;
        std::vector<size_t> moved;
        std::vector<int32_t> homes;
        std::vector<Piece> home;
        for (const Change &c : changes) {
            LODEntry &e = next[c.index];
            if (c.moves) {
                moved.push_back(c.index);
                homes.push_back(e.offset);
                home.push_back({e.offset, moving.data() + c.at, static_cast<size_t>(c.len)});
            }
            e.offset = static_cast<int32_t>((c.moves ? movingAt : end) + static_cast<int64_t>(c.at));
            e.compressedSize = c.compressedSize;
        }
        if (!commit(next, {{end, staying.data(), staying.size()}, {movingAt, moving.data(), moving.size()}}, 0))
            return kWriteFailed;
        if (!moved.empty())
            moveHome(moved, homes, home, movingAt);
        if (m_reporting)
            for (const Change &c : changes)
                std::printf("%s added at file offset: %lu\n", m_entries[c.index].name,
                            static_cast<unsigned long>(m_entries[c.index].offset));
    }
    return kNoError;
}
