#ifndef CV_MAP_MIRROREDDIRS_H
#define CV_MAP_MIRROREDDIRS_H

// What the terrain and line painting share: names of the eight neighbour
// directions (akAdjOffset) and their mirror images, and the rectangle of
// changed cells an operation reports. Terrain and line tiles are drawn in one
// canonical orientation and mirrored horizontally and/or vertically; a shape
// rule written for the canonical orientation examines, under a mirroring,
// the mirrored direction.

#include "GameMap.h"

enum TAdjacentDir : int {
    eAdjN = 0,
    eAdjNE,
    eAdjE,
    eAdjSE,
    eAdjS,
    eAdjSW,
    eAdjW,
    eAdjNW
};
const unsigned int kNumAdjacentDirs = 8;

// The neighbour of (x, y) in direction dir; only meaningful where
// computeAdjacentDirs says the direction lies inside.
inline TTilePoint adjacentPoint(unsigned int x, unsigned int y, unsigned int dir)
{
    return TTilePoint(x + static_cast<unsigned int>(akAdjOffset[dir].x()),
                      y + static_cast<unsigned int>(akAdjOffset[dir].y()));
}

// The direction examined for canonical direction dir under a mirroring: a
// vertical mirror swaps north and south, a horizontal one east and west.
unsigned int flippedDir(unsigned int dir, bool bHFlipped, bool bVFlipped);

// Widens the rectangle of changed cells, top-left and exclusive bottom-right,
// to include the cell. The rectangle starts empty: top-left at the level's
// (width, height), bottom-right at (0, 0).
void recompBoundingRect(unsigned int x, unsigned int y, TTilePoint *pTopLeft, TTilePoint *pBottomRight);

#endif
