#ifndef CV_MAP_TERRAINPLACEMENT_H
#define CV_MAP_TERRAINPLACEMENT_H

// Painting terrain. A TTerrainPlacementOp lives for one brush stroke or one
// rectangle fill: each call paints a rectangle of one level with one
// terrain, and the end of the operation (its destructor) repairs the cells
// that break the terrain rules, chooses again the tile of every cell of the
// level and reports what changed.
//
// The terrain rules the tilesets need: no region narrower than two cells
// (a cell whose left and right, or upper and lower, neighbours both have
// another terrain is invalid), and for water and rock no cell whose like
// neighbours fall into separate runs around it.

#include "GameMap.h"
#include "TerrainTileChoice.h"

#include <set>

// The operation's callbacks; both do nothing unless overridden.
class TTerrainPlacementOpClient {
public:
    // The cell's terrain has just changed from oldType to the painted one
    // (its tile is already a full tile of the new terrain).
    virtual void onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldType) {}
    // The cells of this rectangle may show different tiles.
    virtual void onTerrainUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                                  unsigned int height)
    {
    }

protected:
    ~TTerrainPlacementOpClient() = default;
};

class TTerrainPlacementOp : TUncopyable {
public:
    static const unsigned int s_kMaxSpecialTileFrequency = 8;

    // Requires a client, a map, the second level only on a two-level map, a
    // terrain 0..9 and a frequency 0..8. Changes nothing.
    TTerrainPlacementOp(TTerrainPlacementOpClient *pClient, TGameMap *pMap, bool bSecondLayer,
                        TTerrainType terrainType, unsigned int specialTileFrequency);
    // Repairs, chooses the tiles of the whole level and reports.
    ~TTerrainPlacementOp() noexcept(false);

    // Paints the rectangle, which must lie inside the level.
    void operator()(unsigned int left, unsigned int top, unsigned int width, unsigned int height);

    // Draws afresh the full tiles of every level of terrains with special
    // tiles (frequency 0..8); tells no client.
    static void repaintMap(TGameMap *pMap, unsigned int specialTileFrequency);

    // The special tile frequency at a cell: halved for each orthogonal
    // neighbour of the same terrain that shows a special tile.
    static unsigned int _computeEffectiveFrequency(unsigned int specialFrequency, const TGameMap::TLayer &layer,
                                                   unsigned int x, unsigned int y, TTerrainType terrainType);

private:
    typedef std::set<TTilePoint> _TPointSet;

    void _placeTile(unsigned int x, unsigned int y);
    void _placeTile(unsigned int x, unsigned int y, TTilePoint *pTopLeft, TTilePoint *pBottomRight);
    void _validTilePlaced(unsigned int x, unsigned int y);
    void _validateTile(unsigned int x, unsigned int y, TTilePoint *pTopLeft, TTilePoint *pBottomRight);
    void _processTransitions(TTilePoint *pTopLeft, TTilePoint *pBottomRight);
    TGameMap::TLayer *_getPMapLayer();
    const TGameMap::TLayer &_getMapLayer() const;
    static void _repaintMapLayer(TGameMap::TLayer *pLayer, unsigned int specialTileFrequency);
    unsigned int _pickFullTile(unsigned int x, unsigned int y, TTerrainType terrainType,
                               unsigned int requestedTileNum = kNoTileNum) const;

    TTerrainPlacementOpClient *_m_pClient;
    TGameMap *_m_pMap;
    bool _m_bSecondLayer;
    TTerrainType _m_terrainType;
    unsigned int _m_specialTileFrequency;
    _TPointSet _m_invalidSet;   // painted cells that break a rule
    _TPointSet _m_neighbourSet; // cells of other terrains beside painted ones
};

// The terrain rules and the tile a cell calls for, also used to check a
// level after painting.
bool isInvalidHoriz(const TGameMap::TLayer &layer, unsigned int x, unsigned int y);
bool isInvalidVert(const TGameMap::TLayer &layer, unsigned int x, unsigned int y);
bool hasMultipleAdjSimilarSpans(const TGameMap::TLayer &layer, unsigned int x, unsigned int y);
bool isInvalid(const TGameMap::TLayer &layer, unsigned int x, unsigned int y);

// The edge kinds of the eight neighbours, coordinates clamped to the level.
void getTransitions(const TGameMap::TLayer *pLayer, const TTilePoint &point, TTransType (&aTrans)[kNumAdjacentDirs]);
bool isOutsideDiag(const TGameMap::TLayer *pLayer, unsigned int x, unsigned int y, TFlippedState flippedState);
bool isInsideDiag(const TGameMap::TLayer *pLayer, unsigned int x, unsigned int y, TFlippedState flippedState);
// The ground shape and flipped state of the cell's picture, the diagonal
// refinement included (eGS_full, unmirrored, for a cell without edges).
void computeCellGroundShape(const TGameMap::TLayer &layer, unsigned int x, unsigned int y, TGroundShape *pShape,
                            TFlippedState *pFlippedState);

#endif
