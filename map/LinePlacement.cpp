#include "LinePlacement.h"

#include "Assert.h"
#include "Error.h"

#include <cstdlib>
#include <new>

// ---------------------------------------------------------------------------
// TLineTilesetTraits

TLineTilesetTraits::TLineTilesetTraits(unsigned int numTiles, const TLineShape *akTileLineShape)
    : _m_numTiles(numTiles), _m_akTileLineShape(nullptr)
{
    CV_ASSERT(numTiles > 0);
    CV_ASSERT(akTileLineShape != nullptr);
    _m_akTileLineShape = new (std::nothrow) TLineShape[numTiles];
    if (_m_akTileLineShape == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    for (unsigned int s = 0; s < kNumLineShapes; ++s) {
        _m_aLineShapeProps[s].m_firstTile = 0;
        _m_aLineShapeProps[s].m_numTiles = 0;
    }
    for (unsigned int t = 0; t < numTiles; ++t) {
        const TLineShape shape = akTileLineShape[t];
        CV_ASSERT(shape >= 0 && static_cast<unsigned int>(shape) < kNumLineShapes);
        _m_akTileLineShape[t] = shape;
        _TLineShapeProps &props = _m_aLineShapeProps[shape];
        if (t == 0 || shape != akTileLineShape[t - 1]) {
            CV_ASSERT_TEXT(props.m_numTiles == 0, "the tiles of a line shape form one run");
            props.m_firstTile = t;
        }
        ++props.m_numTiles;
    }
}

TLineTilesetTraits::~TLineTilesetTraits() { delete[] _m_akTileLineShape; }

TLineShape TLineTilesetTraits::getLineShape(unsigned int tileNum) const
{
    CV_ASSERT(tileNum < _m_numTiles);
    return _m_akTileLineShape[tileNum];
}

unsigned int TLineTilesetTraits::getNumTilesOfLineShape(TLineShape shape) const
{
    CV_ASSERT(shape >= 0 && static_cast<unsigned int>(shape) < kNumLineShapes);
    return _m_aLineShapeProps[shape].m_numTiles;
}

unsigned int TLineTilesetTraits::pickRandom(TLineShape shape) const
{
    const unsigned int numTiles = getNumTilesOfLineShape(shape);
    CV_ASSERT(numTiles > 0);
    return _m_aLineShapeProps[shape].m_firstTile + static_cast<unsigned int>(std::rand()) % numTiles;
}

// ---------------------------------------------------------------------------
// TMapLineFilter

TMapLineFilter::TCellInfo TMapLineFilter::TCellConstRef::getInfo() const
{
    TCellInfo info;
    getInfo(&info);
    return info;
}

TMapLineFilter::TMapLineFilter(unsigned int width, unsigned int height) : _m_mapWidth(width), _m_mapHeight(height)
{
}

TMapLineFilter::~TMapLineFilter() {}

TMapLineFilter::TCellRef TMapLineFilter::getCell(const TTilePoint &point)
{
    CV_ASSERT(point.x() < _m_mapWidth && point.y() < _m_mapHeight);
    return TCellRef(*this, point);
}

TMapLineFilter::TCellConstRef TMapLineFilter::getCell(const TTilePoint &point) const
{
    CV_ASSERT(point.x() < _m_mapWidth && point.y() < _m_mapHeight);
    return TCellConstRef(*this, point);
}

void TMapLineFilter::_setCellInfo(const TTilePoint &point, const TCellInfo &info)
{
    _setCellType(point, info.m_type);
    _setCellTileNum(point, info.m_tileNum);
    _setCellBHFlipped(point, info.m_bHFlipped);
    _setCellBVFlipped(point, info.m_bVFlipped);
}

void TMapLineFilter::_getCellInfo(const TTilePoint &point, TCellInfo *pInfo) const
{
    CV_ASSERT(pInfo != nullptr);
    pInfo->m_type = _getCellType(point);
    pInfo->m_tileNum = _getCellTileNum(point);
    pInfo->m_bHFlipped = _getCellBHFlipped(point);
    pInfo->m_bVFlipped = _getCellBVFlipped(point);
}

// ---------------------------------------------------------------------------
// Shape rules

void computeAdjacentLines(const TMapLineFilter &filter, unsigned int x, unsigned int y, unsigned int type,
                          bool (&adjacent)[kNumAdjacentDirs])
{
    bool inside[kNumAdjacentDirs];
    computeAdjacentDirs(filter.getWidth(), filter.getHeight(), x, y, inside);
    for (unsigned int d = 0; d < kNumAdjacentDirs; ++d)
        adjacent[d] = inside[d] && filter.getCell(adjacentPoint(x, y, d)).getType() == type;
}

void computeLineShape(const bool (&adjacent)[kNumAdjacentDirs], const TLineTilesetTraits &traits,
                      TLineShape *pShape, bool *pbHFlipped, bool *pbVFlipped)
{
    const bool bN = adjacent[eAdjN];
    const bool bE = adjacent[eAdjE];
    const bool bS = adjacent[eAdjS];
    const bool bW = adjacent[eAdjW];
    *pbHFlipped = false;
    *pbVFlipped = false;

    if (bN && bE && bS && bW) {
        *pShape = eLS_nsew;
        return;
    }
    if (bN && bS) {
        *pShape = bE || bW ? eLS_nse : eLS_ns;
        *pbHFlipped = !bE && bW;
        return;
    }
    if (bE && bW) {
        *pShape = bS || bN ? eLS_ews : eLS_ew;
        *pbVFlipped = !bS && bN;
        return;
    }

    // Corners, in the order of the mirrorings.
    for (int state = 0; state < 4; ++state) {
        const bool bH = state >= 2;
        const bool bV = (state & 1) != 0;
        if (adjacent[flippedDir(eAdjE, bH, bV)] && adjacent[flippedDir(eAdjS, bH, bV)]) {
            const bool bDiagonal = adjacent[flippedDir(eAdjNE, bH, bV)] || adjacent[flippedDir(eAdjSW, bH, bV)];
            *pShape = bDiagonal && traits.getNumTilesOfLineShape(eLS_esDiag) > 0 ? eLS_esDiag : eLS_es;
            *pbHFlipped = bH;
            *pbVFlipped = bV;
            return;
        }
    }

    // At most one orthogonal neighbour carries the line.
    if (traits.getNumTilesOfLineShape(eLS_s) == 0) {
        *pShape = bW || bE ? eLS_ew : eLS_ns;
        return;
    }
    CV_ASSERT_TEXT(traits.getNumTilesOfLineShape(eLS_e) > 0, "a line tile set with end tiles has both kinds");
    if (!bW && !bE) {
        *pShape = eLS_s;
        *pbVFlipped = !bS;
    } else {
        *pShape = eLS_e;
        *pbHFlipped = bW;
    }
}

bool recalcLineShape(TMapLineFilter *pFilter, unsigned int x, unsigned int y)
{
    TMapLineFilter::TCellRef cell = pFilter->getCell(x, y);
    TMapLineFilter::TCellInfo info = cell.getInfo();
    CV_ASSERT(info.m_type != kLineTypeNone);
    bool adjacent[kNumAdjacentDirs];
    computeAdjacentLines(*pFilter, x, y, info.m_type, adjacent);
    const TLineTilesetTraits &traits = pFilter->getTilesetTraits(info.m_type);
    TLineShape shape;
    bool bHFlipped, bVFlipped;
    computeLineShape(adjacent, traits, &shape, &bHFlipped, &bVFlipped);
    // A tile number beyond the tile set (a damaged map file) never fits.
    if (info.m_tileNum < traits.getNumTiles() && traits.getLineShape(info.m_tileNum) == shape &&
        info.m_bHFlipped == bHFlipped && info.m_bVFlipped == bVFlipped)
        return false;
    cell.setInfo(TMapLineFilter::TCellInfo(info.m_type, traits.pickRandom(shape), bHFlipped, bVFlipped));
    return true;
}

namespace {

void reportLines(TLineOpClient *pClient, const TTilePoint &topLeft, const TTilePoint &bottomRight)
{
    if (topLeft.x() >= bottomRight.x())
        return;
    CV_ASSERT(topLeft.y() < bottomRight.y());
    pClient->onLinesUpdated(topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y());
}

void reshapeIfLine(TMapLineFilter *pFilter, unsigned int x, unsigned int y, TTilePoint *pTopLeft,
                   TTilePoint *pBottomRight)
{
    if (pFilter->getCell(x, y).getType() != kLineTypeNone && recalcLineShape(pFilter, x, y))
        recompBoundingRect(x, y, pTopLeft, pBottomRight);
}

void eraseLines(TMapLineFilter *pFilter, unsigned int left, unsigned int top, unsigned int width,
                unsigned int height, TTilePoint *pTopLeft, TTilePoint *pBottomRight)
{
    const unsigned int right = left + width;
    const unsigned int bottom = top + height;
    const unsigned int mapWidth = pFilter->getWidth();
    const unsigned int mapHeight = pFilter->getHeight();
    CV_ASSERT(right <= mapWidth && bottom <= mapHeight);

    for (unsigned int y = top; y < bottom; ++y) {
        for (unsigned int x = left; x < right; ++x) {
            TMapLineFilter::TCellRef cell = pFilter->getCell(x, y);
            if (cell.getType() != kLineTypeNone) {
                cell.setInfo(TMapLineFilter::TCellInfo(kLineTypeNone, 0, false, false));
                recompBoundingRect(x, y, pTopLeft, pBottomRight);
            }
        }
    }

    // The ring around the rectangle, corners included.
    const unsigned int rowBegin = top > 0 ? top - 1 : 0;
    const unsigned int rowEnd = bottom < mapHeight ? bottom + 1 : mapHeight;
    for (unsigned int y = rowBegin; y < rowEnd; ++y) {
        if (left > 0)
            reshapeIfLine(pFilter, left - 1, y, pTopLeft, pBottomRight);
        if (right < mapWidth)
            reshapeIfLine(pFilter, right, y, pTopLeft, pBottomRight);
    }
    for (unsigned int x = left; x < right; ++x) {
        if (top > 0)
            reshapeIfLine(pFilter, x, top - 1, pTopLeft, pBottomRight);
        if (bottom < mapHeight)
            reshapeIfLine(pFilter, x, bottom, pTopLeft, pBottomRight);
    }
}

TTilePoint emptyTopLeft(const TMapLineFilter &filter) { return TTilePoint(filter.getWidth(), filter.getHeight()); }

} // namespace

// ---------------------------------------------------------------------------
// TLinePlacementOp

TLinePlacementOp::TLinePlacementOp(TLinePlacementOpClient *pClient, TMapLineFilter *pMapFilter,
                                   unsigned int lineType, unsigned int x, unsigned int y)
    : _m_pClient(pClient), _m_pMapFilter(pMapFilter), _m_lineType(lineType), _m_lastX(x), _m_lastY(y)
{
    CV_ASSERT(pClient != nullptr);
    CV_ASSERT(pMapFilter != nullptr);
    CV_ASSERT(lineType != kLineTypeNone);
    CV_ASSERT(x < pMapFilter->getWidth() && y < pMapFilter->getHeight());
    TTilePoint topLeft = emptyTopLeft(*pMapFilter);
    TTilePoint bottomRight(0, 0);
    _placeLine(x, y, &topLeft, &bottomRight);
    reportLines(_m_pClient, topLeft, bottomRight);
}

void TLinePlacementOp::operator()(unsigned int x, unsigned int y)
{
    CV_ASSERT(x < _m_pMapFilter->getWidth() && y < _m_pMapFilter->getHeight());
    TTilePoint topLeft = emptyTopLeft(*_m_pMapFilter);
    TTilePoint bottomRight(0, 0);

    // From the new cell back to the last one, one extra cell at every minor
    // step so that consecutive cells share an edge.
    const unsigned int dx = x > _m_lastX ? x - _m_lastX : _m_lastX - x;
    const unsigned int dy = y > _m_lastY ? y - _m_lastY : _m_lastY - y;
    const int stepX = x > _m_lastX ? -1 : 1;
    const int stepY = y > _m_lastY ? -1 : 1;
    const bool bMajorY = dx < dy;
    const unsigned int majorDelta = bMajorY ? dy : dx;
    const unsigned int minorDelta = bMajorY ? dx : dy;
    unsigned int curX = x;
    unsigned int curY = y;
    unsigned int error = 0;
    for (unsigned int i = 0; i < majorDelta; ++i) {
        _placeLine(curX, curY, &topLeft, &bottomRight);
        error += minorDelta;
        if (error >= majorDelta) {
            error -= majorDelta;
            if (bMajorY)
                curX += stepX;
            else
                curY += stepY;
            _placeLine(curX, curY, &topLeft, &bottomRight);
        }
        if (bMajorY)
            curY += stepY;
        else
            curX += stepX;
    }
    if (majorDelta <= minorDelta + error)
        _placeLine(curX, curY, &topLeft, &bottomRight);

    _m_lastX = x;
    _m_lastY = y;
    reportLines(_m_pClient, topLeft, bottomRight);
}

void TLinePlacementOp::_placeLine(unsigned int x, unsigned int y, TTilePoint *pTopLeft, TTilePoint *pBottomRight)
{
    TMapLineFilter::TCellRef cell = _m_pMapFilter->getCell(x, y);
    const unsigned int oldType = cell.getType();
    if (oldType == _m_lineType || cell.isBlocked())
        return;
    _m_pClient->onPlacingLine(x, y);
    if (oldType != kLineTypeNone)
        eraseLines(_m_pMapFilter, x, y, 1, 1, pTopLeft, pBottomRight);
    cell.setType(_m_lineType);
    recalcLineShape(_m_pMapFilter, x, y);
    recompBoundingRect(x, y, pTopLeft, pBottomRight);

    bool adjacent[kNumAdjacentDirs];
    computeAdjacentLines(*_m_pMapFilter, x, y, _m_lineType, adjacent);
    for (unsigned int d = 0; d < kNumAdjacentDirs; ++d) {
        if (!adjacent[d])
            continue;
        const TTilePoint p = adjacentPoint(x, y, d);
        if (recalcLineShape(_m_pMapFilter, p.x(), p.y()))
            recompBoundingRect(p.x(), p.y(), pTopLeft, pBottomRight);
    }
}

// ---------------------------------------------------------------------------
// TLineEraseOp

TLineEraseOp::TLineEraseOp(TLineOpClient *pClient, TMapLineFilter *pMapFilter)
    : _m_pClient(pClient), _m_pMapFilter(pMapFilter)
{
    CV_ASSERT(pClient != nullptr);
    CV_ASSERT(pMapFilter != nullptr);
}

void TLineEraseOp::operator()(unsigned int left, unsigned int top, unsigned int width, unsigned int height)
{
    CV_ASSERT(left <= _m_pMapFilter->getWidth() && width <= _m_pMapFilter->getWidth() - left);
    CV_ASSERT(top <= _m_pMapFilter->getHeight() && height <= _m_pMapFilter->getHeight() - top);
    TTilePoint topLeft = emptyTopLeft(*_m_pMapFilter);
    TTilePoint bottomRight(0, 0);
    eraseLines(_m_pMapFilter, left, top, width, height, &topLeft, &bottomRight);
    reportLines(_m_pClient, topLeft, bottomRight);
}
