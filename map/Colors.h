#ifndef CV_MAP_COLORS_H
#define CV_MAP_COLORS_H

// The mini-map colours: two per terrain type, taken from entries 8 and 9 of
// the terrain tilesets' palettes, and nine player colours from entries 63
// to 71 of "game.pal" (element 0 for objects without an owner, element
// p + 1 for player p). The colours are RGB555, as the palettes hold them;
// whoever draws them converts them like any palette colour. Both tables are
// zero until initColors runs.

#include "ObjectType.h"
#include "Palette.h"

struct TTerrainColors {
    TColor m_first;
    TColor m_second;
};

const int kNumPlayerColors = 9;

extern const TTerrainColors *const akTerrainColors; // kNumTerrainTypes, by TTerrainType
extern const TColor *const akPlayerColor;           // kNumPlayerColors: index player + 1

// Fills both tables; needs the tilesets (loadTilesets) and the installed
// pixel format. Throws TRuntimeError when "game.pal" cannot be loaded (the
// terrain colours are filled by then).
void initColors();

#endif
