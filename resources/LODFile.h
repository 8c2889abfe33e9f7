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
// member. The writer never gives a name bytes that were not its own: every
// name it does not write keeps the bytes it read, or stays unreadable, in
// the archive open and in the file opened again.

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
    // The offset the writer gives an entry that cannot be read: no file
    // places a member there.
    static const int32_t kUnplaced = -1;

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
    // kDamaged when its header or directory is short or impossible.
    // openError() then says why an open failed. Slots without a name are
    // left out of the directory; a directory out of order is put in order.
    // An entry whose numbers do not place its member in the file as opened
    // (a negative number, stored bytes inside the header or the directory or
    // beyond the end of the file, a size no stream of its stored length can
    // inflate to) stays listed, bounds no other member's bytes and is never
    // selected: its member exists but reads as damaged, whatever the writer
    // appends later.
    int open(const char *path, int readOnly);
    const std::string &openError() const { return m_openError; }
    void clear();

    // Binary search of entries lo <= i < hi; the result is foundIndex(), the
    // first of the entries of that name when a directory holds it twice.
    void Find(unsigned lo, unsigned hi, const char *name);
    bool exist(const char *name);
    LODEntry *getItemIndex(const char *name);
    // Makes the member current and seeks the file to its stored bytes; the
    // next read starts at its first byte. Null, and nothing current, when it
    // is missing or cannot be read (see pointAt).
    FILE *getDataPtr(const char *name);
    // Selects a member for reading from its start; false, and nothing
    // selected, when it is missing or cannot be read. A member's bytes may
    // not run into those of the next offset of the directory: a member
    // stored as is must end there, and a compressed one must be one zlib
    // stream that ends there at the latest, within its own stored length,
    // and inflates to exactly its size. (Entries that start at one offset
    // share its bytes; entries stored as is at one offset must agree on
    // their size.)
    bool pointAt(const char *name);
    // Copies the next len bytes of the selected member: 0, or -1 (nothing
    // copied) when no member is selected or the read would pass its end.
    // A compressed member is inflated only as far as the reads reach (in
    // small pieces beyond); what is inflated is kept, shared by the entries
    // at its offset, until a stream at another offset is read.
    int read(void *dst, int len);
    int64_t GetFileSize();
    static const char *getErrorString(int code);

    // ------------------------------------------------------ writer
    //
    // Before its first change to an archive it opened, the writer fixes
    // each entry's standing once: an entry whose member cannot be read is
    // given the offset kUnplaced (in memory, and in the file with the next
    // directory it writes, before any member bytes), so that nothing written
    // later, and no later open of the file, gives it bytes. The writer then
    // writes member bytes only beyond the end of the file or over the bytes
    // of a member that the directory in the file no longer lists, never
    // below the end of the directory, writes the directory after them, and
    // takes the new directory in memory only once it is in the file. It
    // sizes nothing from an entry whose member is not known to be readable.
    //
    // A call refused with kWriteFailed (the file or memory failed part way:
    // a full disk, a file-size limit, an allocation) changes nothing: no
    // name reads other bytes than before, in this object, in the file opened
    // again or after any later call, and the file holds the bytes it held
    // (what a failed step wrote to the directory is written back, and the
    // file is cut back to its length). A failed allocation inside the writer
    // is such a refusal; no exception leaves it. (squishme works in batches
    // of about a megabyte of new stored bytes: one refused part way keeps
    // the batches done before, each member of them reading its own bytes.)
    int create(const char *path);
    // Adds the member the entry names (its name, size and type) with size
    // bytes of data, or replaces it unless noReplace. The entry's offset and
    // compressed size are filled in when it succeeds. The new stored bytes
    // are appended; a member replaced whose old place holds them (no other
    // entry there, within its stored length and region) gets them written
    // there once the directory in the file lists the appended copy, and the
    // file is then cut back, so it needs room for them beyond the end of the
    // file for a while.
    int addItem(LODEntry &entry, const void *data, int noReplace, bool compress);
    int deleteItem(const char *name);
    // Whether the writer reports each member it adds or deletes on standard
    // output (it does unless told otherwise).
    void setReporting(bool report) { m_reporting = report; }
    void sort();
    static int compare(const void *a, const void *b);
    // Writes a compacted copy to "packed.lod" in the working folder: every
    // entry, in order, with the bytes of every member that can be read (an
    // empty member empty) and the entries of those that cannot as unplaced.
    // The archive itself is not changed; this object then has the copy open
    // (read-only when the archive was), so that its directory and its reads
    // and writes are the copy's. Refused with kNotOpen, nothing written,
    // when the archive is itself that file; refused with kWriteFailed, the
    // copy removed and this object unchanged, when the copy cannot be
    // written or opened.
    int pack();
    // Recompresses every member that can be read: those whose new stored
    // bytes are shorter than their old ones take them (in their old place
    // when no other entry is there and they fit, else at the end of the
    // file); the others, and those that cannot be read, are left as they
    // are.
    int squishme();

    // ------------------------------------------------------ inspection
    bool isOpen() const { return m_open; }
    const std::string &path() const { return m_path; }
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    const LODEntry &entry(int i) const { return m_entries[static_cast<size_t>(i)]; }
    const LODHeader &header() const { return m_header; }
    int foundIndex() const { return m_found; }
    // Whether another entry of the directory placed in the file starts at
    // the offset of entry i (and so may read the same bytes).
    bool offsetShared(int i);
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
    // The bytes from one offset of the directory up to the next offset at
    // which a member's bytes start (or the end of the file): no entry at
    // that offset may use more. Each stream is run to its end once, and
    // only within its region, so every stored byte is inflated once for the
    // check, whatever the entries claim.
    struct Region {
        int64_t end = 0;
        // The size that every entry stored as is at the offset claims (-1:
        // none; -2: they disagree, and none of them is read).
        int32_t rawSize = -1;
        int32_t entries = 0;  // the entries placed at the offset
        // The stream at the offset once run to its end: clean (a zlib
        // stream of length bytes made from its first consumed stored bytes)
        // or not.
        bool known = false;
        bool clean = false;
        int64_t length = 0;
        int64_t consumed = 0;
    };

    // Whether a member can be read: known to be, known not to be, or not
    // known (memory or the file failed while its stream was checked).
    enum EStanding { eReadable, eUnreadable, eUnknown };

    int readDirectory(FILE *f);
    bool seekTo(int64_t pos);
    bool placeable(const LODEntry &e) const;
    Region &regionOf(size_t i);
    EStanding standing(size_t i);
    bool readable(size_t i) { return standing(i) == eReadable; }
    bool settle();
    void startInflation(size_t i, bool proven);
    void pump(int64_t want);
    void dropInflation();
    FILE *select(size_t i);
    // Stored bytes to write at a position of the file.
    struct Piece {
        int64_t at;
        const unsigned char *bytes;
        size_t len;
    };
    void dropReadAhead();
    bool commit(std::vector<LODEntry> &next, const std::vector<Piece> &pieces, size_t trailingEmpty);
    bool moveHome(const std::vector<size_t> &moved, const std::vector<int32_t> &homes,
                  const std::vector<Piece> &pieces, int64_t cutTo);
    int addMember(LODEntry &entry, const unsigned char *data, int noReplace, bool compress);
    int recompress();
    void takeArchive(LODFile &other);
    int capacity();
    void forgetInflations();

    FILE *m_file;
    std::string m_path;
    bool m_open;
    int m_openMode = 1;  // the readOnly given to open
    bool m_reporting = true;
    // Every entry is readable or unplaced (the writer's first change is
    // done, or the archive holds only what the writer wrote since).
    bool m_settled = false;
    // The file's directory holds the entries in memory, slot for slot (no
    // entry unplaced in memory is placed there).
    bool m_diskMatches = false;
    LODHeader m_header;
    std::vector<LODEntry> m_entries;
    int m_current;
    int m_found;
    int64_t m_fileSize;
    // The end of the directory in the file: no member's bytes lie below it.
    int64_t m_dirEnd = 0;
    // The selected member's read position.
    int32_t m_readPos;
    bool m_seekNeeded;
    // The one stream being inflated (or inflated last); the regions, and
    // the region of each entry (made on first use after an open or a change
    // of the directory).
    std::unique_ptr<Inflation> m_inflation;
    std::vector<Region> m_regions;
    std::vector<int32_t> m_regionOf;
    std::string m_openError;
    unsigned long long m_numInflations = 0;
    unsigned long long m_numInflatedBytes = 0;
};

#endif
