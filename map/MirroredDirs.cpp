#include "MirroredDirs.h"

#include "Assert.h"

unsigned int flippedDir(unsigned int dir, bool bHFlipped, bool bVFlipped)
{
    // [horizontal][vertical][canonical direction]
    static const unsigned char kakFlipped[2][2][kNumAdjacentDirs] = {
        {{eAdjN, eAdjNE, eAdjE, eAdjSE, eAdjS, eAdjSW, eAdjW, eAdjNW},
         {eAdjS, eAdjSE, eAdjE, eAdjNE, eAdjN, eAdjNW, eAdjW, eAdjSW}},
        {{eAdjN, eAdjNW, eAdjW, eAdjSW, eAdjS, eAdjSE, eAdjE, eAdjNE},
         {eAdjS, eAdjSW, eAdjW, eAdjNW, eAdjN, eAdjNE, eAdjE, eAdjSE}},
    };
    CV_ASSERT(dir < kNumAdjacentDirs);
    return kakFlipped[bHFlipped ? 1 : 0][bVFlipped ? 1 : 0][dir];
}

void recompBoundingRect(unsigned int x, unsigned int y, TTilePoint *pTopLeft, TTilePoint *pBottomRight)
{
    if (x < pTopLeft->x())
        pTopLeft->x(x);
    if (y < pTopLeft->y())
        pTopLeft->y(y);
    if (x + 1 > pBottomRight->x())
        pBottomRight->x(x + 1);
    if (y + 1 > pBottomRight->y())
        pBottomRight->y(y + 1);
}
