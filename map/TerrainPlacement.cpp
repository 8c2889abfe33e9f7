#include "TerrainPlacement.h"

#include "Assert.h"

#include <vector>

namespace {

TTerrainType terrainAt(const TGameMap::TLayer &layer, unsigned int x, unsigned int y)
{
    return layer.getCell(x, y).getTerrainType();
}

// The neighbour in direction dir with its coordinates clamped to the level:
// beyond an edge the cell's own row or column stands in.
TTilePoint clampedNeighbour(const TGameMap::TLayer &layer, unsigned int x, unsigned int y, int dx, int dy)
{
    const int nx = static_cast<int>(x) + dx;
    const int ny = static_cast<int>(y) + dy;
    return TTilePoint(static_cast<unsigned int>(clamp(0, nx, static_cast<int>(layer.getWidth()) - 1)),
                      static_cast<unsigned int>(clamp(0, ny, static_cast<int>(layer.getHeight()) - 1)));
}

TTerrainType clampedTerrainAt(const TGameMap::TLayer &layer, unsigned int x, unsigned int y, int dx, int dy)
{
    return layer.getCell(clampedNeighbour(layer, x, y, dx, dy)).getTerrainType();
}

bool wouldBeInvalidHoriz(const TGameMap::TLayer &layer, unsigned int x, unsigned int y, TTerrainType t)
{
    return x > 0 && x + 1 < layer.getWidth() && terrainAt(layer, x - 1, y) != t && terrainAt(layer, x + 1, y) != t;
}

bool wouldBeInvalidVert(const TGameMap::TLayer &layer, unsigned int x, unsigned int y, TTerrainType t)
{
    return y > 0 && y + 1 < layer.getHeight() && terrainAt(layer, x, y - 1) != t && terrainAt(layer, x, y + 1) != t;
}

// Like neighbours, coordinates clamped: an orthogonal neighbour is like when
// it has the cell's terrain; a diagonal one when it has it and one of the
// two orthogonal neighbours beside it is like.
void computeAdjacentSimilar(const TGameMap::TLayer &layer, unsigned int x, unsigned int y,
                            bool (&abLike)[kNumAdjacentDirs])
{
    const TTerrainType t = terrainAt(layer, x, y);
    for (unsigned int d = 0; d < kNumAdjacentDirs; d += 2)
        abLike[d] = clampedTerrainAt(layer, x, y, akAdjOffset[d].x(), akAdjOffset[d].y()) == t;
    for (unsigned int d = 1; d < kNumAdjacentDirs; d += 2)
        abLike[d] = clampedTerrainAt(layer, x, y, akAdjOffset[d].x(), akAdjOffset[d].y()) == t &&
                    (abLike[d - 1] || abLike[(d + 1) % kNumAdjacentDirs]);
}

bool isExemptFromSpanRule(TTerrainType t) { return getTerrainTypeTraits(t).getBExemptFromSpanRule(); }

} // namespace

// ---------------------------------------------------------------------------
// Terrain rules

bool isInvalidHoriz(const TGameMap::TLayer &layer, unsigned int x, unsigned int y)
{
    return wouldBeInvalidHoriz(layer, x, y, terrainAt(layer, x, y));
}

bool isInvalidVert(const TGameMap::TLayer &layer, unsigned int x, unsigned int y)
{
    return wouldBeInvalidVert(layer, x, y, terrainAt(layer, x, y));
}

bool hasMultipleAdjSimilarSpans(const TGameMap::TLayer &layer, unsigned int x, unsigned int y)
{
    bool abLike[kNumAdjacentDirs];
    computeAdjacentSimilar(layer, x, y, abLike);
    unsigned int numRuns = 0;
    for (unsigned int d = 0; d < kNumAdjacentDirs; ++d)
        if (abLike[d] && !abLike[(d + kNumAdjacentDirs - 1) % kNumAdjacentDirs])
            ++numRuns;
    return numRuns >= 2;
}

bool isInvalid(const TGameMap::TLayer &layer, unsigned int x, unsigned int y)
{
    return isInvalidHoriz(layer, x, y) || isInvalidVert(layer, x, y) ||
           (!isExemptFromSpanRule(terrainAt(layer, x, y)) && hasMultipleAdjSimilarSpans(layer, x, y));
}

// ---------------------------------------------------------------------------
// Tile choice on a level

void getTransitions(const TGameMap::TLayer *pLayer, const TTilePoint &point, TTransType (&aTrans)[kNumAdjacentDirs])
{
    const TTerrainType own = terrainAt(*pLayer, point.x(), point.y());
    for (unsigned int d = 0; d < kNumAdjacentDirs; ++d)
        aTrans[d] =
            getTransType(own, clampedTerrainAt(*pLayer, point.x(), point.y(), akAdjOffset[d].x(), akAdjOffset[d].y()));
}

bool isOutsideDiag(const TGameMap::TLayer *pLayer, unsigned int x, unsigned int y, TFlippedState flippedState)
{
    // The offset for (false, false) is (-1, +1) then (+1, -1); a horizontal
    // mirror negates x, a vertical one y.
    const int sx = flippedState.m_bHFlipped ? -1 : 1;
    const int sy = flippedState.m_bVFlipped ? -1 : 1;
    const TTerrainType t = terrainAt(*pLayer, x, y);
    return clampedTerrainAt(*pLayer, x, y, -sx, sy) == t || clampedTerrainAt(*pLayer, x, y, sx, -sy) == t;
}

bool isInsideDiag(const TGameMap::TLayer *pLayer, unsigned int x, unsigned int y, TFlippedState flippedState)
{
    const int dx = flippedState.m_bHFlipped ? -2 : 2;
    const int dy = flippedState.m_bVFlipped ? -2 : 2;
    const TTerrainType t = terrainAt(*pLayer, x, y);
    return clampedTerrainAt(*pLayer, x, y, dx, 0) != t || clampedTerrainAt(*pLayer, x, y, 0, dy) != t;
}

void computeCellGroundShape(const TGameMap::TLayer &layer, unsigned int x, unsigned int y, TGroundShape *pShape,
                            TFlippedState *pFlippedState)
{
    TTransType aTrans[kNumAdjacentDirs];
    getTransitions(&layer, TTilePoint(x, y), aTrans);
    computeGroundShape(aTrans, pShape, pFlippedState);
    switch (static_cast<int>(*pShape)) {
    case 2:
    case 8:
        if (isOutsideDiag(&layer, x, y, *pFlippedState))
            *pShape = TGroundShape(*pShape == 2 ? 6 : 12);
        break;
    case 5:
    case 11:
        if (isInsideDiag(&layer, x, y, *pFlippedState))
            *pShape = TGroundShape(*pShape == 5 ? 7 : 13);
        break;
    default:
        break;
    }
}

unsigned int TTerrainPlacementOp::_computeEffectiveFrequency(unsigned int specialFrequency,
                                                             const TGameMap::TLayer &layer, unsigned int x,
                                                             unsigned int y, TTerrainType terrainType)
{
    const TTerrainTypeTraits &traits = getTerrainTypeTraits(terrainType);
    bool abInside[kNumAdjacentDirs];
    computeAdjacentDirs(layer.getWidth(), layer.getHeight(), x, y, abInside);
    static const unsigned int kakOrder[] = {eAdjW, eAdjN, eAdjE, eAdjS};
    for (unsigned int d : kakOrder) {
        if (!abInside[d])
            continue;
        const TGameMap::TLayer::TCell &cell = layer.getCell(adjacentPoint(x, y, d));
        if (cell.getTerrainType() == terrainType && traits.isTileSpecial(cell.getTileNum()))
            specialFrequency /= 2;
    }
    return specialFrequency;
}

// ---------------------------------------------------------------------------
// TTerrainPlacementOp

TTerrainPlacementOp::TTerrainPlacementOp(TTerrainPlacementOpClient *pClient, TGameMap *pMap, bool bSecondLayer,
                                         TTerrainType terrainType, unsigned int specialTileFrequency)
    : _m_pClient(pClient), _m_pMap(pMap), _m_bSecondLayer(bSecondLayer), _m_terrainType(terrainType),
      _m_specialTileFrequency(specialTileFrequency)
{
    CV_ASSERT(pClient != nullptr);
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    CV_ASSERT(terrainType >= 0 && terrainType < kNumTerrainTypes);
    CV_ASSERT(specialTileFrequency <= s_kMaxSpecialTileFrequency);
}

TGameMap::TLayer *TTerrainPlacementOp::_getPMapLayer() { return _m_pMap->getPLayer(_m_bSecondLayer); }

const TGameMap::TLayer &TTerrainPlacementOp::_getMapLayer() const
{
    return static_cast<const TGameMap *>(_m_pMap)->getLayer(_m_bSecondLayer);
}

unsigned int TTerrainPlacementOp::_pickFullTile(unsigned int x, unsigned int y, TTerrainType terrainType,
                                                unsigned int requestedTileNum) const
{
    const unsigned int frequency =
        _computeEffectiveFrequency(_m_specialTileFrequency, _getMapLayer(), x, y, terrainType);
    return getTerrainTypeTraits(terrainType).pickFullTile(frequency, requestedTileNum);
}

void TTerrainPlacementOp::operator()(unsigned int left, unsigned int top, unsigned int width, unsigned int height)
{
    {
        const TGameMap::TLayer &layer = _getMapLayer();
        CV_ASSERT(left < layer.getWidth() && top < layer.getHeight());
        CV_ASSERT(width <= layer.getWidth() - left && height <= layer.getHeight() - top);
    }
    for (unsigned int y = top; y < top + height; ++y) {
        for (unsigned int x = left; x < left + width; ++x) {
            if (_getMapLayer().getCell(x, y).getTerrainType() != _m_terrainType) {
                _placeTile(x, y);
            } else {
                const unsigned int tile = _pickFullTile(x, y, _m_terrainType);
                TGameMap::TLayer::TCell *pCell = _getPMapLayer()->getPCell(x, y);
                pCell->setTileNum(tile);
                pCell->setBHFlipped(false);
                pCell->setBVFlipped(false);
            }
        }
    }
    _m_pClient->onTerrainUpdated(_m_bSecondLayer, left, top, width, height);
}

void TTerrainPlacementOp::_placeTile(unsigned int x, unsigned int y, TTilePoint *pTopLeft, TTilePoint *pBottomRight)
{
    recompBoundingRect(x, y, pTopLeft, pBottomRight);
    _placeTile(x, y);
}

void TTerrainPlacementOp::_placeTile(unsigned int x, unsigned int y)
{
    const TTerrainType t = _m_terrainType;
    {
        const unsigned int tile = _pickFullTile(x, y, t);
        TGameMap::TLayer::TCell *pCell = _getPMapLayer()->getPCell(x, y);
        const TTerrainType oldType = pCell->getTerrainType();
        CV_ASSERT(oldType != t);
        pCell->setTerrainType(t);
        pCell->setTileNum(tile);
        pCell->setBHFlipped(false);
        pCell->setBVFlipped(false);
        // The client may change the map (rivers, roads, objects): the level
        // is looked up afresh afterwards.
        _m_pClient->onTerrainTypeChanged(_m_bSecondLayer, x, y, oldType);
    }
    _m_neighbourSet.erase(TTilePoint(x, y));

    const TGameMap::TLayer &layer = _getMapLayer();
    bool abInside[kNumAdjacentDirs];
    computeAdjacentDirs(layer.getWidth(), layer.getHeight(), x, y, abInside);
    if (isExemptFromSpanRule(t)) {
        // Land: painting can only mend the strip rule of the cells beside.
        static const unsigned int kakOrder[] = {eAdjN, eAdjS, eAdjW, eAdjE};
        for (unsigned int d : kakOrder) {
            if (!abInside[d])
                continue;
            const TTilePoint p = adjacentPoint(x, y, d);
            _TPointSet::iterator it = _m_invalidSet.find(p);
            if (it == _m_invalidSet.end())
                continue;
            const bool bStillInvalid =
                d == eAdjN || d == eAdjS ? isInvalidHoriz(layer, p.x(), p.y()) : isInvalidVert(layer, p.x(), p.y());
            if (!bStillInvalid) {
                _m_invalidSet.erase(it);
                _validTilePlaced(p.x(), p.y());
            }
        }
    } else {
        for (unsigned int d = 0; d < kNumAdjacentDirs; ++d) {
            if (!abInside[d])
                continue;
            const TTilePoint p = adjacentPoint(x, y, d);
            if (terrainAt(layer, p.x(), p.y()) != t)
                continue;
            _TPointSet::iterator it = _m_invalidSet.find(p);
            const bool bInvalid = isInvalid(layer, p.x(), p.y());
            if (it != _m_invalidSet.end() && !bInvalid) {
                _m_invalidSet.erase(it);
                _validTilePlaced(p.x(), p.y());
            } else if (it == _m_invalidSet.end() && bInvalid) {
                _m_invalidSet.insert(p);
            }
        }
    }

    if (!isInvalid(layer, x, y)) {
        _validTilePlaced(x, y);
    } else {
        const bool bInserted = _m_invalidSet.insert(TTilePoint(x, y)).second;
        CV_ASSERT_TEXT(bInserted, "a painted cell enters the invalid set once");
    }
}

void TTerrainPlacementOp::_validTilePlaced(unsigned int x, unsigned int y)
{
    const TGameMap::TLayer &layer = _getMapLayer();
    const TTerrainType t = _m_terrainType;
    CV_ASSERT(terrainAt(layer, x, y) == t);
    bool abInside[kNumAdjacentDirs];
    computeAdjacentDirs(layer.getWidth(), layer.getHeight(), x, y, abInside);
    auto isOther = [&](unsigned int d) {
        return abInside[d] && layer.getCell(adjacentPoint(x, y, d)).getTerrainType() != t;
    };
    // One of each pair of opposite neighbours (a valid cell cannot have
    // both of another terrain, away from the border).
    if (isOther(eAdjN))
        _m_neighbourSet.insert(adjacentPoint(x, y, eAdjN));
    else if (isOther(eAdjS))
        _m_neighbourSet.insert(adjacentPoint(x, y, eAdjS));
    if (isOther(eAdjW))
        _m_neighbourSet.insert(adjacentPoint(x, y, eAdjW));
    else if (isOther(eAdjE))
        _m_neighbourSet.insert(adjacentPoint(x, y, eAdjE));
    // Diagonal water or rock, which the span rule may now break.
    static const unsigned int kakDiagonals[] = {eAdjNW, eAdjNE, eAdjSW, eAdjSE};
    for (unsigned int d : kakDiagonals) {
        if (isOther(d)) {
            const TTilePoint p = adjacentPoint(x, y, d);
            if (!isExemptFromSpanRule(terrainAt(layer, p.x(), p.y())))
                _m_neighbourSet.insert(p);
        }
    }
}

void TTerrainPlacementOp::_validateTile(unsigned int x, unsigned int y, TTilePoint *pTopLeft,
                                        TTilePoint *pBottomRight)
{
    const TTerrainType t = _m_terrainType;

    // A one-cell strip across: paint above or below, preferring to absorb a
    // neighbouring cell that breaks a rule itself.
    if (isInvalidVert(_getMapLayer(), x, y)) {
        const TGameMap::TLayer &layer = _getMapLayer();
        const bool bBelow = !isInvalid(layer, x, y - 1) &&
                            (isInvalid(layer, x, y + 1) || (wouldBeInvalidHoriz(layer, x, y - 1, t) &&
                                                            !wouldBeInvalidHoriz(layer, x, y + 1, t)));
        _placeTile(x, bBelow ? y + 1 : y - 1, pTopLeft, pBottomRight);
    }
    if (isInvalidHoriz(_getMapLayer(), x, y)) {
        const TGameMap::TLayer &layer = _getMapLayer();
        const bool bRight = !isInvalid(layer, x - 1, y) &&
                            (isInvalid(layer, x + 1, y) || (wouldBeInvalidVert(layer, x - 1, y, t) &&
                                                            !wouldBeInvalidVert(layer, x + 1, y, t)));
        _placeTile(bRight ? x + 1 : x - 1, y, pTopLeft, pBottomRight);
    }

    if (isExemptFromSpanRule(t) || !hasMultipleAdjSimilarSpans(_getMapLayer(), x, y))
        return;

    // Water or rock whose like neighbours fall into separate runs: fill every
    // gap between them but the costliest (an orthogonal cell costs 2, a
    // diagonal one 1).
    struct TSpan {
        unsigned int m_firstDir;
        unsigned int m_length;
        unsigned int m_cost;
    };
    TSpan aSpans[kNumAdjacentDirs / 2];
    unsigned int numSpans = 0;
    {
        bool abLike[kNumAdjacentDirs];
        computeAdjacentSimilar(_getMapLayer(), x, y, abLike);
        unsigned int start = 0;
        while (start < kNumAdjacentDirs && !abLike[start])
            ++start;
        CV_ASSERT(start < kNumAdjacentDirs);
        bool bInSpan = false;
        for (unsigned int i = 0; i < kNumAdjacentDirs; ++i) {
            const unsigned int d = (start + i) % kNumAdjacentDirs;
            if (abLike[d]) {
                bInSpan = false;
                continue;
            }
            if (!bInSpan) {
                CV_ASSERT_TEXT(numSpans < kNumAdjacentDirs / 2, "a cell has at most 4 gaps between like neighbours");
                aSpans[numSpans++] = TSpan{d, 0, 0};
                bInSpan = true;
            }
            TSpan &span = aSpans[numSpans - 1];
            ++span.m_length;
            span.m_cost += d % 2 == 0 ? 2 : 1;
        }
    }
    CV_ASSERT_TEXT(numSpans >= 2, "a cell with separate like runs has 2 to 4 gaps");
    while (numSpans > 1) {
        unsigned int cheapest = 0;
        for (unsigned int i = 1; i < numSpans; ++i)
            if (aSpans[i].m_cost < aSpans[cheapest].m_cost)
                cheapest = i;
        const TSpan span = aSpans[cheapest];
        for (unsigned int i = 0; i < span.m_length; ++i) {
            const unsigned int d = (span.m_firstDir + i) % kNumAdjacentDirs;
            const TGameMap::TLayer &layer = _getMapLayer();
            bool abInside[kNumAdjacentDirs];
            computeAdjacentDirs(layer.getWidth(), layer.getHeight(), x, y, abInside);
            if (!abInside[d])
                continue;
            const TTilePoint p = adjacentPoint(x, y, d);
            // A diagonal cell of the painted terrain is unlike only while both
            // cells beside it are not; it needs no painting.
            if (terrainAt(layer, p.x(), p.y()) != t)
                _placeTile(p.x(), p.y(), pTopLeft, pBottomRight);
        }
        for (unsigned int i = cheapest; i + 1 < numSpans; ++i)
            aSpans[i] = aSpans[i + 1];
        --numSpans;
    }
}

TTerrainPlacementOp::~TTerrainPlacementOp() noexcept(false)
{
    TTilePoint topLeft(_getMapLayer().getWidth(), _getMapLayer().getHeight());
    TTilePoint bottomRight(0, 0);

    while (!_m_invalidSet.empty() || !_m_neighbourSet.empty()) {
        while (!_m_invalidSet.empty()) {
            const TTilePoint p = *_m_invalidSet.begin();
            CV_ASSERT_TEXT(isInvalid(_getMapLayer(), p.x(), p.y()), "a cell of the invalid set is still invalid");
            _validateTile(p.x(), p.y(), &topLeft, &bottomRight);
            CV_ASSERT_TEXT(_m_invalidSet.empty() || *_m_invalidSet.begin() != p, "repairing a cell makes it valid");
        }
        while (!_m_neighbourSet.empty()) {
            const TTilePoint p = *_m_neighbourSet.begin();
            _m_neighbourSet.erase(_m_neighbourSet.begin());
            CV_ASSERT_TEXT(terrainAt(_getMapLayer(), p.x(), p.y()) != _m_terrainType,
                           "a queued neighbour has another terrain");
            if (isInvalid(_getMapLayer(), p.x(), p.y()))
                _placeTile(p.x(), p.y(), &topLeft, &bottomRight);
        }
    }

    _processTransitions(&topLeft, &bottomRight);

    if (topLeft.x() < bottomRight.x()) {
        CV_ASSERT(topLeft.y() < bottomRight.y());
        _m_pClient->onTerrainUpdated(_m_bSecondLayer, topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(),
                                     bottomRight.y() - topLeft.y());
    }
}

void TTerrainPlacementOp::_processTransitions(TTilePoint *pTopLeft, TTilePoint *pBottomRight)
{
    TGameMap::TLayer *pLayer = _getPMapLayer();
    const TGameMap::TLayer &layer = *pLayer;
    const unsigned int width = layer.getWidth();
    const unsigned int height = layer.getHeight();

    // Terrain, tile and mirroring of every cell, read once.
    struct TCellState {
        unsigned char m_terrain;
        unsigned char m_tile;
        bool m_bHFlipped;
        bool m_bVFlipped;
    };
    std::vector<TCellState> aState(width * height);
    std::vector<unsigned char> aTerrain(width * height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const TGameMap::TLayer::TCell &cell = layer.getCell(x, y);
            const unsigned int i = y * width + x;
            aTerrain[i] = static_cast<unsigned char>(cell.getTerrainType());
            aState[i] = TCellState{aTerrain[i], static_cast<unsigned char>(cell.getTileNum()), cell.getBHFlipped(),
                                   cell.getBVFlipped()};
        }
    }

    // How many in-level neighbours of each cell have another terrain; each
    // neighbouring pair is compared once.
    std::vector<unsigned char> aNumOther(width * height, 0);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const unsigned int i = y * width + x;
            auto compare = [&](unsigned int j) {
                if (aTerrain[j] != aTerrain[i]) {
                    ++aNumOther[i];
                    ++aNumOther[j];
                }
            };
            if (x + 1 < width)
                compare(i + 1);
            if (y + 1 < height) {
                if (x + 1 < width)
                    compare(i + width + 1);
                compare(i + width);
                if (x > 0)
                    compare(i + width - 1);
            }
        }
    }

    // Which tile numbers (of the 128 a cell can hold) are full tiles of each
    // terrain: a cell without edges that shows one unmirrored keeps it.
    bool aabFull[kNumTerrainTypes][128];
    for (int t = 0; t < kNumTerrainTypes; ++t)
        for (unsigned int n = 0; n < 128; ++n)
            aabFull[t][n] = getTerrainTypeTraits(TTerrainType(t)).isFullTile(n);

    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const TCellState &cell = aState[y * width + x];
            const TTerrainType t = TTerrainType(cell.m_terrain);
            const unsigned int current = cell.m_tile;
            const bool bEdges = aNumOther[y * width + x] != 0;
            if (!bEdges && aabFull[t][current] && !cell.m_bHFlipped && !cell.m_bVFlipped)
                continue;
            TGroundShape shape = eGS_full;
            TFlippedState flipped(false, false);
            if (bEdges)
                computeCellGroundShape(layer, x, y, &shape, &flipped);
            unsigned int tile;
            TFlippedState actual(false, false);
            if (shape == eGS_full)
                tile = _pickFullTile(x, y, t, current);
            else
                tile = getTerrainTypeTraits(t).pickTransitionTile(shape, flipped, &actual, current);
            if (tile != current || actual.m_bHFlipped != cell.m_bHFlipped || actual.m_bVFlipped != cell.m_bVFlipped) {
                TGameMap::TLayer::TCell *pCell = pLayer->getPCell(x, y);
                pCell->setTileNum(tile);
                pCell->setBHFlipped(actual.m_bHFlipped);
                pCell->setBVFlipped(actual.m_bVFlipped);
                recompBoundingRect(x, y, pTopLeft, pBottomRight);
            }
        }
    }
}

void TTerrainPlacementOp::repaintMap(TGameMap *pMap, unsigned int specialTileFrequency)
{
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(specialTileFrequency <= s_kMaxSpecialTileFrequency);
    _repaintMapLayer(pMap->getPLayer(false), specialTileFrequency);
    if (pMap->isTwoLayer())
        _repaintMapLayer(pMap->getPLayer(true), specialTileFrequency);
}

void TTerrainPlacementOp::_repaintMapLayer(TGameMap::TLayer *pLayer, unsigned int specialTileFrequency)
{
    const TGameMap::TLayer &layer = *pLayer;
    for (unsigned int y = 0; y < layer.getHeight(); ++y) {
        for (unsigned int x = 0; x < layer.getWidth(); ++x) {
            const TGameMap::TLayer::TCell &cell = layer.getCell(x, y);
            const TTerrainType t = cell.getTerrainType();
            const TTerrainTypeTraits &traits = getTerrainTypeTraits(t);
            if (!traits.hasSpecialTiles() || !traits.isFullTile(cell.getTileNum()))
                continue;
            const unsigned int frequency = _computeEffectiveFrequency(specialTileFrequency, layer, x, y, t);
            pLayer->getPCell(x, y)->setTileNum(traits.pickFullTile(frequency));
        }
    }
}
