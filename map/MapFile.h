#ifndef CV_MAP_MAPFILE_H
#define CV_MAP_MAPFILE_H

// The map file (".cvm") as the editor saves it and the map file tools write
// it: one gzip member whose data are the 32-bit little-endian format
// version, then the map body (TGameMap::save).

#include "GameMap.h"

#include <cstdint>
#include <string>

// The format version of the map files written and read.
const int32_t kMapFileVersion = 14;

// Writes map to path through writeFileSafely (SafeFile.h), the one way map
// files are saved: the old file is replaced only by a complete, synced new
// one and keeps its permissions (a new one gets 0666 as reduced by the
// umask), a link writes the file it points to, and anything but a regular
// file is refused. Throws TFileWriteFailure naming the file and the step
// that failed; then the old file keeps every byte.
void writeMapFile(const TGameMap &map, const std::string &path);

#endif
