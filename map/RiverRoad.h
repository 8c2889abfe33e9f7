#ifndef CV_MAP_RIVERROAD_H
#define CV_MAP_RIVERROAD_H

// Rivers and roads on a level of a map, drawn and erased with the line
// engine. The river family reads and writes the river fields of the cells,
// the road family the road fields; each family has one tile set for all its
// types and reports to its own client (the document). Neither may lie on
// water or rock: both refuse those cells, and both remove their line from a
// cell whose terrain has just become water or rock.

#include "GameMap.h"
#include "LinePlacement.h"

class TRiverOpClient {
public:
    virtual void onRiversUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                                 unsigned int height) = 0;

protected:
    ~TRiverOpClient() = default;
};

class TRiverPlacementOpClient : public TRiverOpClient {
public:
    virtual void onPlacingRiver(bool bSecondLayer, unsigned int x, unsigned int y) = 0;

protected:
    ~TRiverPlacementOpClient() = default;
};

class TRoadOpClient {
public:
    virtual void onRoadsUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                                unsigned int height) = 0;

protected:
    ~TRoadOpClient() = default;
};

class TRoadPlacementOpClient : public TRoadOpClient {
public:
    virtual void onPlacingRoad(bool bSecondLayer, unsigned int x, unsigned int y) = 0;

protected:
    ~TRoadPlacementOpClient() = default;
};

// What tells the two families apart: the cell fields, the tile set and the
// client operations.
struct TRiverFamily {
    typedef TRiverOpClient TClient;
    typedef TRiverPlacementOpClient TPlacementClient;
    static const unsigned int s_kNumTypes = kNumRiverTypes;

    static const TLineTilesetTraits &getTilesetTraits();
    static unsigned int getType(const TGameMap::TLayer::TCell &cell) { return cell.getRiverType(); }
    static void setType(TGameMap::TLayer::TCell *pCell, unsigned int type) { pCell->setRiverType(TRiverType(type)); }
    static unsigned int getTileNum(const TGameMap::TLayer::TCell &cell) { return cell.getRiverTileNum(); }
    static void setTileNum(TGameMap::TLayer::TCell *pCell, unsigned int n) { pCell->setRiverTileNum(n); }
    static bool getBHFlipped(const TGameMap::TLayer::TCell &cell) { return cell.getBRiverHFlipped(); }
    static void setBHFlipped(TGameMap::TLayer::TCell *pCell, bool b) { pCell->setBRiverHFlipped(b); }
    static bool getBVFlipped(const TGameMap::TLayer::TCell &cell) { return cell.getBRiverVFlipped(); }
    static void setBVFlipped(TGameMap::TLayer::TCell *pCell, bool b) { pCell->setBRiverVFlipped(b); }
    static void reportUpdated(TClient *pClient, bool bSecondLayer, unsigned int left, unsigned int top,
                              unsigned int width, unsigned int height)
    {
        pClient->onRiversUpdated(bSecondLayer, left, top, width, height);
    }
    static void reportPlacing(TPlacementClient *pClient, bool bSecondLayer, unsigned int x, unsigned int y)
    {
        pClient->onPlacingRiver(bSecondLayer, x, y);
    }
};

struct TRoadFamily {
    typedef TRoadOpClient TClient;
    typedef TRoadPlacementOpClient TPlacementClient;
    static const unsigned int s_kNumTypes = kNumRoadTypes;

    static const TLineTilesetTraits &getTilesetTraits();
    static unsigned int getType(const TGameMap::TLayer::TCell &cell) { return cell.getRoadType(); }
    static void setType(TGameMap::TLayer::TCell *pCell, unsigned int type) { pCell->setRoadType(TRoadType(type)); }
    static unsigned int getTileNum(const TGameMap::TLayer::TCell &cell) { return cell.getRoadTileNum(); }
    static void setTileNum(TGameMap::TLayer::TCell *pCell, unsigned int n) { pCell->setRoadTileNum(n); }
    static bool getBHFlipped(const TGameMap::TLayer::TCell &cell) { return cell.getBRoadHFlipped(); }
    static void setBHFlipped(TGameMap::TLayer::TCell *pCell, bool b) { pCell->setBRoadHFlipped(b); }
    static bool getBVFlipped(const TGameMap::TLayer::TCell &cell) { return cell.getBRoadVFlipped(); }
    static void setBVFlipped(TGameMap::TLayer::TCell *pCell, bool b) { pCell->setBRoadVFlipped(b); }
    static void reportUpdated(TClient *pClient, bool bSecondLayer, unsigned int left, unsigned int top,
                              unsigned int width, unsigned int height)
    {
        pClient->onRoadsUpdated(bSecondLayer, left, top, width, height);
    }
    static void reportPlacing(TPlacementClient *pClient, bool bSecondLayer, unsigned int x, unsigned int y)
    {
        pClient->onPlacingRoad(bSecondLayer, x, y);
    }
};

// One family's line layer of one level of a map.
template <class TFamily>
class TMapLineLayer : public TMapLineFilter {
public:
    // The family's tile set, the same for every type.
    const TLineTilesetTraits &getTilesetTraits(unsigned int type) const override;

protected:
    // Requires a map, and the second level only on a two-level map.
    TMapLineLayer(TGameMap *pMap, bool bSecondLayer);

    void _setCellInfo(const TTilePoint &point, const TCellInfo &info) override;
    void _setCellType(const TTilePoint &point, unsigned int type) override;
    void _setCellTileNum(const TTilePoint &point, unsigned int tileNum) override;
    void _setCellBHFlipped(const TTilePoint &point, bool bFlipped) override;
    void _setCellBVFlipped(const TTilePoint &point, bool bFlipped) override;
    // Water and rock.
    bool _isCellBlocked(const TTilePoint &point) const override;
    void _getCellInfo(const TTilePoint &point, TCellInfo *pInfo) const override;
    unsigned int _getCellType(const TTilePoint &point) const override;
    unsigned int _getCellTileNum(const TTilePoint &point) const override;
    bool _getCellBHFlipped(const TTilePoint &point) const override;
    bool _getCellBVFlipped(const TTilePoint &point) const override;

    TMapLineFilter &_getMapLineFilter() { return *this; }
    TGameMap::TLayer *_getPMapLayer();
    const TGameMap::TLayer &_getMapLayer() const;

    TGameMap *_m_pMap;
    bool _m_bSecondLayer;
};

// Dragging one family's line: construction places the first cell.
template <class TFamily, class TLayerOp>
class TMapLinePlacementOp : public TLayerOp, public TLinePlacementOpClient {
public:
    typedef typename TFamily::TPlacementClient TClient;

    TMapLinePlacementOp(TClient *pClient, TGameMap *pMap, bool bSecondLayer, unsigned int type, unsigned int x,
                        unsigned int y);
    ~TMapLinePlacementOp();

    // Drags the line on to (x, y).
    void operator()(unsigned int x, unsigned int y);

    void onLinesUpdated(unsigned int left, unsigned int top, unsigned int width, unsigned int height) override;
    void onPlacingLine(unsigned int x, unsigned int y) override;

private:
    TClient *_m_pClient;
    TLinePlacementOp *_m_pLinePlacementOp;
};

// Erasing one family's lines in rectangles.
template <class TFamily, class TLayerOp>
class TMapLineEraseOp : public TLayerOp, public TLineOpClient {
public:
    typedef typename TFamily::TClient TClient;

    TMapLineEraseOp(TClient *pClient, TGameMap *pMap, bool bSecondLayer);

    void operator()(unsigned int left, unsigned int top, unsigned int width, unsigned int height);

    // Called for a cell whose terrain has just changed: when it carries a line
    // and is now water or rock, the line is erased there (re-shaping the line
    // around it and reporting); otherwise nothing happens.
    static void onTerrainTypeChanged(TClient *pClient, TGameMap *pMap, bool bSecondLayer, unsigned int x,
                                     unsigned int y);

    void onLinesUpdated(unsigned int left, unsigned int top, unsigned int width, unsigned int height) override;

private:
    TClient *_m_pClient;
    TLineEraseOp _m_lineEraseOp;
};

// ---------------------------------------------------------------------------
// Rivers

class TRiverOp : public TMapLineLayer<TRiverFamily> {
public:
    ~TRiverOp() override = 0;

protected:
    TRiverOp(TGameMap *pMap, bool bSecondLayer) : TMapLineLayer<TRiverFamily>(pMap, bSecondLayer) {}
};

class TRiverPlacementOp : public TMapLinePlacementOp<TRiverFamily, TRiverOp> {
public:
    TRiverPlacementOp(TRiverPlacementOpClient *pClient, TGameMap *pMap, bool bSecondLayer, TRiverType type,
                      unsigned int x, unsigned int y)
        : TMapLinePlacementOp<TRiverFamily, TRiverOp>(pClient, pMap, bSecondLayer, type, x, y)
    {
    }
};

class TRiverEraseOp : public TMapLineEraseOp<TRiverFamily, TRiverOp> {
public:
    TRiverEraseOp(TRiverOpClient *pClient, TGameMap *pMap, bool bSecondLayer)
        : TMapLineEraseOp<TRiverFamily, TRiverOp>(pClient, pMap, bSecondLayer)
    {
    }
};

// ---------------------------------------------------------------------------
// Roads

class TRoadOp : public TMapLineLayer<TRoadFamily> {
public:
    ~TRoadOp() override = 0;

protected:
    TRoadOp(TGameMap *pMap, bool bSecondLayer) : TMapLineLayer<TRoadFamily>(pMap, bSecondLayer) {}
};

class TRoadPlacementOp : public TMapLinePlacementOp<TRoadFamily, TRoadOp> {
public:
    TRoadPlacementOp(TRoadPlacementOpClient *pClient, TGameMap *pMap, bool bSecondLayer, TRoadType type,
                     unsigned int x, unsigned int y)
        : TMapLinePlacementOp<TRoadFamily, TRoadOp>(pClient, pMap, bSecondLayer, type, x, y)
    {
    }
};

class TRoadEraseOp : public TMapLineEraseOp<TRoadFamily, TRoadOp> {
public:
    TRoadEraseOp(TRoadOpClient *pClient, TGameMap *pMap, bool bSecondLayer)
        : TMapLineEraseOp<TRoadFamily, TRoadOp>(pClient, pMap, bSecondLayer)
    {
    }
};

#endif
