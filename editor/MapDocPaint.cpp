// The document's painting operations (terrain, rivers, roads, the eraser),
// the reports they send back, the repainting of the whole map and the
// painting of a new map's levels.

#include "MapDoc.h"

#include "RiverRoad.h"
#include "TerrainPlacement.h"

#include "Assert.h"
#include "Error.h"

#include <new>
#include <utility>

namespace {

// A painting operation of the document's own, or TAllocationFailure.
template <class TOp, class... A>
TOp *newOp(A &&...args)
{
    TOp *pOp = new (std::nothrow) TOp(std::forward<A>(args)...);
    if (pOp == nullptr)
        throw TAllocationFailure("MapDoc.cpp", __LINE__);
    return pOp;
}

// Ends an operation: its end (transitions, last reports) runs with no
// stroke of that kind in progress.
template <class TOp>
void endOp(TOp **ppOp)
{
    TOp *pOp = *ppOp;
    *ppOp = nullptr;
    delete pOp;
}

} // namespace

// ---------------------------------------------------------------------------
// New map.

void TMapDoc::_paintNewMap()
{
    CV_ASSERT(_m_bCreating);
    const unsigned int side = _m_pMap->getWidth();
    {
        TTerrainPlacementOp water(this, _m_pMap.get(), false, eTerrainWater, _s_specialTileFrequency);
        water(0, 0, side, side);
    }
    if (_m_pMap->isTwoLayer()) {
        TTerrainPlacementOp rock(this, _m_pMap.get(), true, eTerrainRock, _s_specialTileFrequency);
        rock(0, 0, side, side);
    }
}

// ---------------------------------------------------------------------------
// Terrain.

void TMapDoc::startTerrainPlacementOp(bool bSecondLayer, TTerrainType type)
{
    CV_ASSERT(_m_pMap);
    CV_ASSERT(_m_pTerrainPlacementOp == nullptr);
    _requireLevel(bSecondLayer);
    backupMap();
    _m_pTerrainPlacementOp =
        newOp<TTerrainPlacementOp>(this, _m_pMap.get(), bSecondLayer, type, _s_specialTileFrequency);
}

void TMapDoc::terrainFill(unsigned int left, unsigned int top, unsigned int width, unsigned int height)
{
    CV_ASSERT(_m_pTerrainPlacementOp != nullptr);
    (*_m_pTerrainPlacementOp)(left, top, width, height);
}

void TMapDoc::endTerrainPlacementOp()
{
    CV_ASSERT(_m_pTerrainPlacementOp != nullptr);
    endOp(&_m_pTerrainPlacementOp);
}

// ---------------------------------------------------------------------------
// Rivers and roads.

void TMapDoc::startRiverPlacementOp(bool bSecondLayer, TRiverType type, unsigned int x, unsigned int y)
{
    CV_ASSERT(_m_pMap);
    CV_ASSERT(_m_pRiverPlacementOp == nullptr);
    _requireLevel(bSecondLayer);
    backupMap();
    _m_pRiverPlacementOp = newOp<TRiverPlacementOp>(this, _m_pMap.get(), bSecondLayer, type, x, y);
}

void TMapDoc::placeRiver(unsigned int x, unsigned int y)
{
    CV_ASSERT(_m_pRiverPlacementOp != nullptr);
    (*_m_pRiverPlacementOp)(x, y);
}

void TMapDoc::endRiverPlacementOp()
{
    CV_ASSERT(_m_pRiverPlacementOp != nullptr);
    endOp(&_m_pRiverPlacementOp);
}

void TMapDoc::startRoadPlacementOp(bool bSecondLayer, TRoadType type, unsigned int x, unsigned int y)
{
    CV_ASSERT(_m_pMap);
    CV_ASSERT(_m_pRoadPlacementOp == nullptr);
    _requireLevel(bSecondLayer);
    backupMap();
    _m_pRoadPlacementOp = newOp<TRoadPlacementOp>(this, _m_pMap.get(), bSecondLayer, type, x, y);
}

void TMapDoc::placeRoad(unsigned int x, unsigned int y)
{
    CV_ASSERT(_m_pRoadPlacementOp != nullptr);
    (*_m_pRoadPlacementOp)(x, y);
}

void TMapDoc::endRoadPlacementOp()
{
    CV_ASSERT(_m_pRoadPlacementOp != nullptr);
    endOp(&_m_pRoadPlacementOp);
}

// ---------------------------------------------------------------------------
// Eraser: rivers, roads and objects.

void TMapDoc::startEraseOp(bool bSecondLayer)
{
    CV_ASSERT(_m_pMap);
    CV_ASSERT(_m_pRiverEraseOp == nullptr && _m_pRoadEraseOp == nullptr);
    _requireLevel(bSecondLayer);
    backupMap();
    _m_bEraseSecondLayer = bSecondLayer;
    _m_pRiverEraseOp = newOp<TRiverEraseOp>(this, _m_pMap.get(), bSecondLayer);
    try {
        _m_pRoadEraseOp = newOp<TRoadEraseOp>(this, _m_pMap.get(), bSecondLayer);
    } catch (...) {
        endOp(&_m_pRiverEraseOp);
        throw;
    }
}

void TMapDoc::erase(unsigned int left, unsigned int top, unsigned int width, unsigned int height)
{
    CV_ASSERT(_m_pRiverEraseOp != nullptr && _m_pRoadEraseOp != nullptr);
    (*_m_pRiverEraseOp)(left, top, width, height);
    (*_m_pRoadEraseOp)(left, top, width, height);
    // Every object on the rectangle's cells goes, each once: a removed
    // object leaves all its cells, so a later cell of it finds none.
    const bool bSecondLayer = _m_bEraseSecondLayer;
    for (unsigned int y = top; y < top + height; ++y)
        for (unsigned int x = left; x < left + width; ++x)
            while (_m_pMap->getLayer(bSecondLayer).getNumObjectIDsAtCell(x, y) > 0)
                removeObject(bSecondLayer, _m_pMap->getLayer(bSecondLayer).getObjectIDAtCell(x, y, 0));
}

void TMapDoc::endEraseOp()
{
    CV_ASSERT(_m_pRiverEraseOp != nullptr && _m_pRoadEraseOp != nullptr);
    endOp(&_m_pRoadEraseOp);
    endOp(&_m_pRiverEraseOp);
}

// ---------------------------------------------------------------------------
// Reports of the painting operations.

void TMapDoc::onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldType)
{
    _requireLevel(bSecondLayer);
    TRiverEraseOp::onTerrainTypeChanged(this, _m_pMap.get(), bSecondLayer, x, y);
    TRoadEraseOp::onTerrainTypeChanged(this, _m_pMap.get(), bSecondLayer, x, y);
    TTileExtent extent;
    if (_m_pMap->onTerrainTypeChanged(bSecondLayer, x, y, oldType, &extent))
        _sendUpdate(bSecondLayer, extent);
}

void TMapDoc::onTerrainUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                               unsigned int height)
{
    _requireLevel(bSecondLayer);
    if (!_m_bCreating)
        _sendUpdate(bSecondLayer, left, top, width, height);
}

void TMapDoc::onRiversUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                              unsigned int height)
{
    _requireLevel(bSecondLayer);
    if (!_m_bCreating)
        _sendUpdate(bSecondLayer, left, top, width, height);
}

void TMapDoc::onRoadsUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                             unsigned int height)
{
    _requireLevel(bSecondLayer);
    if (!_m_bCreating)
        _sendUpdate(bSecondLayer, left, top, width, height);
}

void TMapDoc::onPlacingRiver(bool bSecondLayer, unsigned int, unsigned int)
{
    _requireLevel(bSecondLayer);
}

void TMapDoc::onPlacingRoad(bool bSecondLayer, unsigned int, unsigned int)
{
    _requireLevel(bSecondLayer);
}

// ---------------------------------------------------------------------------
// Repainting the whole map.

void TMapDoc::OnToolsRepaintMap()
{
    CV_ASSERT(_m_pMap);
    backupMap();
    TTerrainPlacementOp::repaintMap(_m_pMap.get(), _s_specialTileFrequency);
    SetModifiedFlag();
    UpdateAllViews(this, 0);
}
