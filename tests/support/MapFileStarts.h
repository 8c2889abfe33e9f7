#ifndef CV_TESTS_SUPPORT_MAPFILESTARTS_H
#define CV_TESTS_SUPPORT_MAPFILESTARTS_H

// Test helpers: gzip'd bytes, and the files a map reader must refuse by
// their start, each with what it must be taken for: a map of another format
// version (older, or newer within the room the format keeps), or no map
// file at all (a text, plain or gzip'd, random bytes, fewer bytes than a
// version, a number no version can be). The document's tests and the map
// file tools' tests open the same files.

#include <cstdint>
#include <string>
#include <vector>

// The bytes as one gzip member, as map files are written.
std::string gzipBytes(const std::string &data);

struct TRefusedMapFile {
    const char *what;
    std::string bytes;
    bool bNotAMap;   // refused as "not a map file"
    int32_t version; // else: the format version it must be refused with
};

std::vector<TRefusedMapFile> refusedMapFiles();

#endif
