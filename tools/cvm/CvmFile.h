#ifndef CV_TOOLS_CVM_CVMFILE_H
#define CV_TOOLS_CVM_CVMFILE_H

// What the two map file tools share: loading the game folder's tables, and
// reading and writing ".cvm" files as the editor's document does (one gzip
// member holding the 32-bit format version 14, then the map body).

#include "GameMap.h"

#include <string>

// Opens gameDir/data/ and loads the interface texts and every rules table;
// throws TRuntimeError when the archives are not there.
void loadGameFolder(const std::string &gameDir);

// Reads a map file; throws on a version other than 14 or a damaged file.
TGameMap readCvmFile(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, const std::string &path);

// Writes a map file next to its place and renames it there, so that an
// existing file is replaced only by a complete one; throws on failure.
void writeCvmFile(const TGameMap &map, const std::string &path);

#endif
