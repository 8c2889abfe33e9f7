#ifndef CV_TOOLS_CVM_CVMFILE_H
#define CV_TOOLS_CVM_CVMFILE_H

// What the two map file tools share: loading the game folder's tables and
// reading ".cvm" files (one gzip member holding the 32-bit format version 14,
// then the map body). They write map files as the editor saves them, through
// writeMapFile (MapFile.h).

#include "GameMap.h"
#include "MapFile.h"

#include <string>

// Opens gameDir/data/ and loads the interface texts and every rules table;
// throws TRuntimeError when the archives are not there.
void loadGameFolder(const std::string &gameDir);

// Reads a map file; throws on a version other than 14, a file that is not a
// map file (readMapFileStart decides) or a damaged file.
TGameMap readCvmFile(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, const std::string &path);

#endif
