#ifndef CV_MAP_TILELAYER_H
#define CV_MAP_TILELAYER_H

// Drawing the tiles of a level: for every cell that meets the clip
// rectangle, its ground tile, then its river tile, then its road tile, each
// with its own mirroring, through the tile routine of the zoom level. Cells
// are akZoomTraits[zoom].m_tileSize pixels square; cell (0, 0) of the level
// has its top-left corner at (originX, originY) relative to pDest, the
// top-left pixel of a clip rectangle of width x height pixels in an RGB565
// image whose rows start pitch bytes apart. Pixels of the clip rectangle
// that no cell covers are left alone. Needs the tilesets (loadTilesets).

#include "GameMap.h"
#include "Tile.h"

void drawLayerTiles(const TGameMap::TLayer &layer, TZoom zoom, int originX, int originY, unsigned short *pDest,
                    unsigned int width, unsigned int height, unsigned int pitch);

// Only the cells that isCellAnimated names: what an animation step redraws.
void drawAnimatedLayerTiles(const TGameMap::TLayer &layer, TZoom zoom, int originX, int originY,
                            unsigned short *pDest, unsigned int width, unsigned int height, unsigned int pitch);

#endif
