#ifndef CV_MAP_LINETILESETS_H
#define CV_MAP_LINETILESETS_H

// The tile sets of rivers (13 tiles, no end pieces and no diagonal corner
// variant) and roads (17 tiles), one for all types of each family. Built on
// first use and freed at exit.

#include "LinePlacement.h"

const TLineTilesetTraits &riverTilesetTraits();
const TLineTilesetTraits &roadTilesetTraits();

#endif
