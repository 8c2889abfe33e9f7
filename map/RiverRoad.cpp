#include "RiverRoad.h"

#include "Assert.h"
#include "Error.h"
#include "LineTilesets.h"

#include <new>

const TLineTilesetTraits &TRiverFamily::getTilesetTraits() { return riverTilesetTraits(); }
const TLineTilesetTraits &TRoadFamily::getTilesetTraits() { return roadTilesetTraits(); }

// ---------------------------------------------------------------------------
// TMapLineLayer

template <class TFamily>
TMapLineLayer<TFamily>::TMapLineLayer(TGameMap *pMap, bool bSecondLayer)
    : TMapLineFilter(pMap != nullptr ? pMap->getWidth() : 0, pMap != nullptr ? pMap->getHeight() : 0),
      _m_pMap(pMap), _m_bSecondLayer(bSecondLayer)
{
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
}

template <class TFamily>
const TLineTilesetTraits &TMapLineLayer<TFamily>::getTilesetTraits(unsigned int type) const
{
    CV_ASSERT(type < TFamily::s_kNumTypes);
    return TFamily::getTilesetTraits();
}

template <class TFamily>
TGameMap::TLayer *TMapLineLayer<TFamily>::_getPMapLayer()
{
    return _m_pMap->getPLayer(_m_bSecondLayer);
}

template <class TFamily>
const TGameMap::TLayer &TMapLineLayer<TFamily>::_getMapLayer() const
{
    return static_cast<const TGameMap *>(_m_pMap)->getLayer(_m_bSecondLayer);
}

template <class TFamily>
void TMapLineLayer<TFamily>::_setCellInfo(const TTilePoint &point, const TCellInfo &info)
{
    CV_ASSERT(info.m_type < TFamily::s_kNumTypes);
    TGameMap::TLayer::TCell *pCell = _getPMapLayer()->getPCell(point);
    TFamily::setType(pCell, info.m_type);
    TFamily::setTileNum(pCell, info.m_tileNum);
    TFamily::setBHFlipped(pCell, info.m_bHFlipped);
    TFamily::setBVFlipped(pCell, info.m_bVFlipped);
}

template <class TFamily>
void TMapLineLayer<TFamily>::_setCellType(const TTilePoint &point, unsigned int type)
{
    CV_ASSERT(type < TFamily::s_kNumTypes);
    TFamily::setType(_getPMapLayer()->getPCell(point), type);
}

template <class TFamily>
void TMapLineLayer<TFamily>::_setCellTileNum(const TTilePoint &point, unsigned int tileNum)
{
    TFamily::setTileNum(_getPMapLayer()->getPCell(point), tileNum);
}

template <class TFamily>
void TMapLineLayer<TFamily>::_setCellBHFlipped(const TTilePoint &point, bool bFlipped)
{
    TFamily::setBHFlipped(_getPMapLayer()->getPCell(point), bFlipped);
}

template <class TFamily>
void TMapLineLayer<TFamily>::_setCellBVFlipped(const TTilePoint &point, bool bFlipped)
{
    TFamily::setBVFlipped(_getPMapLayer()->getPCell(point), bFlipped);
}

template <class TFamily>
bool TMapLineLayer<TFamily>::_isCellBlocked(const TTilePoint &point) const
{
    const TTerrainType t = _getMapLayer().getCell(point).getTerrainType();
    return t == eTerrainWater || t == eTerrainRock;
}

template <class TFamily>
void TMapLineLayer<TFamily>::_getCellInfo(const TTilePoint &point, TCellInfo *pInfo) const
{
    CV_ASSERT(pInfo != nullptr);
    const TGameMap::TLayer::TCell &cell = _getMapLayer().getCell(point);
    pInfo->m_type = TFamily::getType(cell);
    pInfo->m_tileNum = TFamily::getTileNum(cell);
    pInfo->m_bHFlipped = TFamily::getBHFlipped(cell);
    pInfo->m_bVFlipped = TFamily::getBVFlipped(cell);
}

template <class TFamily>
unsigned int TMapLineLayer<TFamily>::_getCellType(const TTilePoint &point) const
{
    return TFamily::getType(_getMapLayer().getCell(point));
}

template <class TFamily>
unsigned int TMapLineLayer<TFamily>::_getCellTileNum(const TTilePoint &point) const
{
    return TFamily::getTileNum(_getMapLayer().getCell(point));
}

template <class TFamily>
bool TMapLineLayer<TFamily>::_getCellBHFlipped(const TTilePoint &point) const
{
    return TFamily::getBHFlipped(_getMapLayer().getCell(point));
}

template <class TFamily>
bool TMapLineLayer<TFamily>::_getCellBVFlipped(const TTilePoint &point) const
{
    return TFamily::getBVFlipped(_getMapLayer().getCell(point));
}

TRiverOp::~TRiverOp() {}
TRoadOp::~TRoadOp() {}

// ---------------------------------------------------------------------------
// TMapLinePlacementOp

template <class TFamily, class TLayerOp>
TMapLinePlacementOp<TFamily, TLayerOp>::TMapLinePlacementOp(TClient *pClient, TGameMap *pMap, bool bSecondLayer,
                                                            unsigned int type, unsigned int x, unsigned int y)
    : TLayerOp(pMap, bSecondLayer), _m_pClient(pClient), _m_pLinePlacementOp(nullptr)
{
    CV_ASSERT(pClient != nullptr);
    CV_ASSERT(type < TFamily::s_kNumTypes);
    _m_pLinePlacementOp = new (std::nothrow) TLinePlacementOp(this, &this->_getMapLineFilter(), type, x, y);
    if (_m_pLinePlacementOp == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
}

template <class TFamily, class TLayerOp>
TMapLinePlacementOp<TFamily, TLayerOp>::~TMapLinePlacementOp()
{
    CV_ASSERT(_m_pLinePlacementOp != nullptr);
    delete _m_pLinePlacementOp;
}

template <class TFamily, class TLayerOp>
void TMapLinePlacementOp<TFamily, TLayerOp>::operator()(unsigned int x, unsigned int y)
{
    (*_m_pLinePlacementOp)(x, y);
}

template <class TFamily, class TLayerOp>
void TMapLinePlacementOp<TFamily, TLayerOp>::onLinesUpdated(unsigned int left, unsigned int top, unsigned int width,
                                                            unsigned int height)
{
    TFamily::reportUpdated(_m_pClient, this->_m_bSecondLayer, left, top, width, height);
}

template <class TFamily, class TLayerOp>
void TMapLinePlacementOp<TFamily, TLayerOp>::onPlacingLine(unsigned int x, unsigned int y)
{
    TFamily::reportPlacing(_m_pClient, this->_m_bSecondLayer, x, y);
}

// ---------------------------------------------------------------------------
// TMapLineEraseOp

template <class TFamily, class TLayerOp>
TMapLineEraseOp<TFamily, TLayerOp>::TMapLineEraseOp(TClient *pClient, TGameMap *pMap, bool bSecondLayer)
    : TLayerOp(pMap, bSecondLayer), _m_pClient(pClient), _m_lineEraseOp(this, &this->_getMapLineFilter())
{
    CV_ASSERT(pClient != nullptr);
}

template <class TFamily, class TLayerOp>
void TMapLineEraseOp<TFamily, TLayerOp>::operator()(unsigned int left, unsigned int top, unsigned int width,
                                                    unsigned int height)
{
    _m_lineEraseOp(left, top, width, height);
}

template <class TFamily, class TLayerOp>
void TMapLineEraseOp<TFamily, TLayerOp>::onLinesUpdated(unsigned int left, unsigned int top, unsigned int width,
                                                        unsigned int height)
{
    TFamily::reportUpdated(_m_pClient, this->_m_bSecondLayer, left, top, width, height);
}

template <class TFamily, class TLayerOp>
void TMapLineEraseOp<TFamily, TLayerOp>::onTerrainTypeChanged(TClient *pClient, TGameMap *pMap, bool bSecondLayer,
                                                              unsigned int x, unsigned int y)
{
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    const TGameMap::TLayer::TCell &cell = static_cast<const TGameMap *>(pMap)->getLayer(bSecondLayer).getCell(x, y);
    const TTerrainType t = cell.getTerrainType();
    if (TFamily::getType(cell) == kLineTypeNone || (t != eTerrainWater && t != eTerrainRock))
        return;
    TMapLineEraseOp eraser(pClient, pMap, bSecondLayer);
    eraser(x, y, 1, 1);
}

template class TMapLineLayer<TRiverFamily>;
template class TMapLineLayer<TRoadFamily>;
template class TMapLinePlacementOp<TRiverFamily, TRiverOp>;
template class TMapLinePlacementOp<TRoadFamily, TRoadOp>;
template class TMapLineEraseOp<TRiverFamily, TRiverOp>;
template class TMapLineEraseOp<TRoadFamily, TRoadOp>;
