#ifndef CV_MAP_MAPFILE_H
#define CV_MAP_MAPFILE_H

// The map file (".cvm") as the editor saves it and the map file tools write
// it: one gzip member whose data are the 32-bit little-endian format
// version, then the map body (TGameMap::save).

#include "GameMap.h"

#include <cstdint>
#include <streambuf>
#include <string>

// The format version of the map files written and read.
const int32_t kMapFileVersion = 14;

// The highest number taken for a format version. The maps written so far
// hold 0 to 14; a byte's range leaves room for every newer version the
// format can reach, while the first four bytes of any text (whose fourth
// byte is never 0) read as at least 2^24, and a file of other bytes falls
// in the range once in about 16 million.
const int32_t kHighestMapFileVersion = 255;

// What the number at the start of a map file's data says about the file.
struct TMapFileStart {
    enum TKind {
        eThisVersion,  // a map of the version read and written here
        eOtherVersion, // a map of an older or newer format version
        eNotAMap       // shorter than the version, or a number no version can be
    };
    TKind m_kind;
    int32_t m_version; // the number read (0 when there were fewer than four bytes)
};

// Reads the format version from the data of a map file (what its gzip
// layer gives) and decides what the file is: the one place that does. A
// damaged gzip stream raises its own failure.
TMapFileStart readMapFileStart(std::streambuf *pData);

// The message for a file that readMapFileStart refused (not eThisVersion),
// naming it as given: "\"path\" is not a map file." or "\"path\" has format
// version 13, not 14."
std::string mapFileRefusal(const std::string &path, const TMapFileStart &start);

// Writes map to path through writeFileSafely (SafeFile.h), the one way map
// files are saved: the old file is replaced only by a complete, synced new
// one and keeps its permissions (a new one gets 0666 as reduced by the
// umask), a link writes the file it points to, and anything but a regular
// file is refused. Throws TFileWriteFailure naming the file and the step
// that failed; then the old file keeps every byte.
void writeMapFile(const TGameMap &map, const std::string &path);

#endif
