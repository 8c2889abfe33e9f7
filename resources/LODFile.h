#ifndef CV_RESOURCES_LODFILE_H
#define CV_RESOURCES_LODFILE_H

// The game's archive format. A 92-byte header ("LOD" NUL, 500, the entry
// count, 80 reserved bytes), then a directory of 32-byte entries sorted by
// name (ASCII case-insensitively), then the members' bytes, each stored as is
// or as one zlib stream. All integers are 32-bit little-endian.
//
// LODFile reads an archive (find a member, select it, read its bytes in
// consecutive pieces) and writes one (create, add or replace, delete, pack,
// recompress). Archives come from outside: the reader bounds every count,
// offset and size by the file before it trusts them, and never reads past a
// member.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct LODEntry {
    char name[16];          // NUL-terminated, NUL-padded
    int32_t offset;         // absolute file position of the stored bytes
    int32_t size;           // size of the member's data (after inflation)
    int32_t type;           // EResourceType value of the member
    int32_t compressedSize; // 0: stored as is; else the length of its zlib stream

    LODEntry();
    // An entry with that name (cut to 15 characters), type and size.
    LODEntry(const char *entryName, int32_t entryType, int32_t entrySize);
};

struct LODHeader {
    char signature[4];      // "LOD" and a NUL
    int32_t version;        // 500
    int32_t count;          // number of directory entries
    unsigned char reserved[80];

    LODHeader();
};

class LODFile {
public:
    static const int kHeaderSize = 92;
    static const int kEntrySize = 32;
    // Directory slots that a created archive reserves before its first member.
    static const int kReservedEntries = 10000;

    // Result codes of open and of the writer operations.
    enum {
        kNoError = 0,
        kNotOpen = 1,
        kExists = 2,
        kCannotCreate = 3,
        kNotFound = 4,
        kNoBuffer = 5,
        kDamaged = 6,       // the file is not a readable archive
        kDirectoryFull = 7, // no free directory slot before the member data
        kWriteFailed = 8
    };

    LODFile();
    ~LODFile();
    LODFile(const LODFile &) = delete;
    LODFile &operator=(const LODFile &) = delete;

    // ------------------------------------------------------ reader
    // Bit 0 of readOnly set: opened for reading only, else for reading and
    // writing. 0 on success; kNotOpen when the file cannot be opened;
    // kDamaged when its header or directory is short or impossible. Entries
    // without a name or whose numbers point outside the file are left out of
    // the directory (such members read as missing); a directory out of order
    // is put in order. openError() then says why an open failed.
    int open(const char *path, int readOnly);
    const std::string &openError() const { return m_openError; }
    void clear();

    // Binary search of entries lo <= i < hi; the result is foundIndex().
    void Find(unsigned lo, unsigned hi, const char *name);
    bool exist(const char *name);
    LODEntry *getItemIndex(const char *name);
    // Makes the member current and seeks the file to its stored bytes; the
    // next read starts at its first byte. Null, and nothing current, when it
    // is missing. A compressed member selected so is not checked: its reads
    // inflate it as far as they reach (see read).
    FILE *getDataPtr(const char *name);
    // Selects a member for reading from its start. A compressed member must
    // inflate to exactly its size within its stored bytes: one that does not
    // is not selected (false), like a missing one. The check runs the stream
    // stored at an offset to its end once; its outcome serves every entry
    // whose stream starts there (whatever size and stored length each
    // claims), and what it inflated serves the reads that follow.
    bool pointAt(const char *name);
    // Copies the next len bytes of the selected member: 0, or -1 (nothing
    // copied) when no member is selected or the read would pass its end.
    // A compressed member is inflated only as far as the reads reach (in
    // small pieces beyond), and what is inflated is kept, shared by the
    // entries whose stream starts at the same offset, until another stream
    // is read. A read that reaches damage (a stream that fails, or that gives
    // fewer bytes than the member's size, or more when the read reaches the
    // member's end) fails, and the member then reads as missing.
    int read(void *dst, int len);
    int64_t GetFileSize();
    static const char *getErrorString(int code);

    // ------------------------------------------------------ writer
    int create(const char *path);
    // Adds the member the entry names (its name, size and type) with size
    // bytes of data, or replaces it unless noReplace. The entry's offset and
    // compressed size are filled in.
    int addItem(LODEntry &entry, const void *data, int noReplace, bool compress);
    int deleteItem(const char *name);
    // Whether the writer reports each member it adds or deletes on standard
    // output (it does unless told otherwise).
    void setReporting(bool report) { m_reporting = report; }
    void sort();
    static int compare(const void *a, const void *b);
    // Writes a compacted copy to "packed.lod" in the working folder; the
    // in-memory directory then describes that copy.
    int pack();
    // Recompresses every member in place.
    int squishme();

    // ------------------------------------------------------ inspection
    bool isOpen() const { return m_open; }
    const std::string &path() const { return m_path; }
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    const LODEntry &entry(int i) const { return m_entries[static_cast<size_t>(i)]; }
    const LODHeader &header() const { return m_header; }
    int foundIndex() const { return m_found; }
    int currentIndex() const { return m_current; }

    // ------------------------------------------------------ counters
    // For tests and benchmarks: the inflations of compressed members started
    // (each from the first byte of a stream), the bytes they inflated, and
    // the bytes held now for an inflation (its inflated bytes and its piece
    // of stored bytes).
    unsigned long long _getNumInflations() const { return m_numInflations; }
    unsigned long long _getNumInflatedBytes() const { return m_numInflatedBytes; }
    size_t _getNumBytesHeld() const;

private:
    // The inflation of one stored stream, kept across reads and selections.
    struct Inflation;
    // What the stream stored at an offset inflated to, once run to its end:
    // clean, a zlib stream of length bytes made from its first consumed
    // stored bytes; else damaged after length bytes (or longer than any
    // entry of it may claim).
    struct StreamOutcome {
        bool clean;
        int64_t length;
        int64_t consumed;
    };
    enum EEnd { kStreamEnded, kStreamBad, kInputEnded, kNoMemory };

    int readDirectory(FILE *f);
    bool seekTo(int64_t pos);
    int32_t longestStoredAt(int32_t offset);
    Inflation &startInflation(const LODEntry &e, int32_t inputLimit);
    void pump(Inflation &h, int64_t want, int64_t keep);
    void endInflation(Inflation &h, EEnd how);
    const StreamOutcome *outcomeOf(const LODEntry &e) const;
    bool heldServes(const LODEntry &e) const;
    const StreamOutcome *finishStream(const LODEntry &e);
    bool inflatedTo(const LODEntry &e, int64_t end);
    bool writeDirectory(size_t trailingEmpty);
    int capacity();
    void forgetInflations();

    FILE *m_file;
    std::string m_path;
    bool m_open;
    bool m_reporting = true;
    LODHeader m_header;
    std::vector<LODEntry> m_entries;
    int m_current;
    int m_found;
    int64_t m_fileSize;
    // The selected member's read position.
    int32_t m_readPos;
    bool m_seekNeeded;
    // The one stream being inflated (or inflated last); the outcome of every
    // stream run to its end, by offset (at most one for each offset in the
    // directory); the longest stored length claimed at each offset.
    std::unique_ptr<Inflation> m_inflation;
    std::map<int32_t, StreamOutcome> m_outcomes;
    std::map<int32_t, int32_t> m_longestStored;
    std::string m_openError;
    unsigned long long m_numInflations = 0;
    unsigned long long m_numInflatedBytes = 0;
};

#endif
