#ifndef CV_MAP_LINEPLACEMENT_H
#define CV_MAP_LINEPLACEMENT_H

// Rivers and roads are both lines: a cell carries a line of some type or
// none, and every line cell shows a tile whose shape joins it to the like
// cells around it. This is the engine both share: a view of one line layer
// of a level (TMapLineFilter), the tile set of a line kind
// (TLineTilesetTraits), the shape rules, dragging a line from cell to cell
// (TLinePlacementOp) and erasing lines in a rectangle (TLineEraseOp). It
// knows nothing of terrain or of the map: every cell access goes through the
// filter's virtual operations.

#include "MirroredDirs.h"
#include "CoreTypes.h"

// Tile shapes, drawn in a canonical orientation and mirrored by the cell's
// two flip flags.
enum TLineShape : int {
    eLS_s = 0,    // end of a line joined to the south
    eLS_e,        // end of a line joined to the east
    eLS_ns,       // straight, north-south
    eLS_ew,       // straight, east-west
    eLS_es,       // corner joining east and south
    eLS_esDiag,   // the same corner where a diagonal across it carries the line too
    eLS_nse,      // T joining north, south and east
    eLS_ews,      // T joining east, west and south
    eLS_nsew      // crossing of all four
};
const unsigned int kNumLineShapes = 9;

// The type of a cell without a line.
const unsigned int kLineTypeNone = 0;

// The shapes of one line kind's tiles. The tiles of one shape form one
// unbroken run of tile numbers.
class TLineTilesetTraits : TUncopyable {
public:
    // Copies the numTiles shapes; raises TAllocationFailure when the copy
    // cannot be made.
    TLineTilesetTraits(unsigned int numTiles, const TLineShape *akTileLineShape);
    ~TLineTilesetTraits();

    unsigned int getNumTiles() const { return _m_numTiles; }
    // Requires tileNum < getNumTiles().
    TLineShape getLineShape(unsigned int tileNum) const;
    // 0 when the tile set has no tile of that shape.
    unsigned int getNumTilesOfLineShape(TLineShape shape) const;
    // A random tile of the shape (rand); the shape's run must not be empty.
    unsigned int pickRandom(TLineShape shape) const;

private:
    struct _TLineShapeProps {
        unsigned int m_firstTile;
        unsigned int m_numTiles;
    };

    unsigned int _m_numTiles;
    TLineShape *_m_akTileLineShape;
    _TLineShapeProps _m_aLineShapeProps[kNumLineShapes];
};

// One line layer of a level, seen cell by cell.
class TMapLineFilter : TUncopyable {
public:
    struct TCellInfo {
        TCellInfo() {}
        TCellInfo(unsigned int type, unsigned int tileNum, bool bHFlipped, bool bVFlipped)
            : m_type(type), m_tileNum(tileNum), m_bHFlipped(bHFlipped), m_bVFlipped(bVFlipped)
        {
        }

        unsigned int m_type; // kLineTypeNone: no line
        unsigned int m_tileNum;
        bool m_bHFlipped;
        bool m_bVFlipped;
    };

    class TCellConstRef {
    public:
        TCellConstRef(const TMapLineFilter &filter, const TTilePoint &point) : _m_pFilter(&filter), _m_point(point)
        {
        }

        bool isBlocked() const { return _m_pFilter->_isCellBlocked(_m_point); }
        void getInfo(TCellInfo *pInfo) const { _m_pFilter->_getCellInfo(_m_point, pInfo); }
        TCellInfo getInfo() const;
        unsigned int getType() const { return _m_pFilter->_getCellType(_m_point); }

    protected:
        const TMapLineFilter *_m_pFilter;
        TTilePoint _m_point;
    };

    class TCellRef : public TCellConstRef {
    public:
        TCellRef(TMapLineFilter &filter, const TTilePoint &point) : TCellConstRef(filter, point) {}

        void setInfo(const TCellInfo &info) const { _writable()._setCellInfo(_m_point, info); }
        void setType(unsigned int type) const { _writable()._setCellType(_m_point, type); }

    private:
        // Made from a writable filter.
        TMapLineFilter &_writable() const { return const_cast<TMapLineFilter &>(*_m_pFilter); }
    };

    TMapLineFilter(unsigned int width, unsigned int height);
    virtual ~TMapLineFilter() = 0;

    unsigned int getWidth() const { return _m_mapWidth; }
    unsigned int getHeight() const { return _m_mapHeight; }

    // The point must lie inside the width and height.
    TCellRef getCell(const TTilePoint &point);
    TCellRef getCell(unsigned int x, unsigned int y) { return getCell(TTilePoint(x, y)); }
    TCellConstRef getCell(const TTilePoint &point) const;
    TCellConstRef getCell(unsigned int x, unsigned int y) const { return getCell(TTilePoint(x, y)); }

    // The tile set of a line type.
    virtual const TLineTilesetTraits &getTilesetTraits(unsigned int type) const = 0;

protected:
    // Writes type, tile and both flips through the four setters, in that order.
    virtual void _setCellInfo(const TTilePoint &point, const TCellInfo &info);
    virtual void _setCellType(const TTilePoint &point, unsigned int type) = 0;
    virtual void _setCellTileNum(const TTilePoint &point, unsigned int tileNum) = 0;
    virtual void _setCellBHFlipped(const TTilePoint &point, bool bFlipped) = 0;
    virtual void _setCellBVFlipped(const TTilePoint &point, bool bFlipped) = 0;
    // Whether no line may be placed on the cell.
    virtual bool _isCellBlocked(const TTilePoint &point) const = 0;
    // Reads the four getters.
    virtual void _getCellInfo(const TTilePoint &point, TCellInfo *pInfo) const;
    virtual unsigned int _getCellType(const TTilePoint &point) const = 0;
    virtual unsigned int _getCellTileNum(const TTilePoint &point) const = 0;
    virtual bool _getCellBHFlipped(const TTilePoint &point) const = 0;
    virtual bool _getCellBVFlipped(const TTilePoint &point) const = 0;

private:
    unsigned int _m_mapWidth;
    unsigned int _m_mapHeight;
};

class TLineOpClient {
public:
    // The tiles of this rectangle may have changed.
    virtual void onLinesUpdated(unsigned int left, unsigned int top, unsigned int width, unsigned int height) = 0;

protected:
    ~TLineOpClient() = default;
};

class TLinePlacementOpClient : public TLineOpClient {
public:
    // A line is about to be placed on this cell (the cell has not changed yet).
    virtual void onPlacingLine(unsigned int x, unsigned int y) = 0;

protected:
    ~TLinePlacementOpClient() = default;
};

// One drag of a line: construction places the first cell, each call drags
// the line on to another cell so that consecutive cells share an edge.
class TLinePlacementOp : TUncopyable {
public:
    TLinePlacementOp(TLinePlacementOpClient *pClient, TMapLineFilter *pMapFilter, unsigned int lineType,
                     unsigned int x, unsigned int y);

    void operator()(unsigned int x, unsigned int y);

private:
    void _placeLine(unsigned int x, unsigned int y, TTilePoint *pTopLeft, TTilePoint *pBottomRight);

    TLinePlacementOpClient *_m_pClient;
    TMapLineFilter *_m_pMapFilter;
    unsigned int _m_lineType;
    unsigned int _m_lastX;
    unsigned int _m_lastY;
};

// Erases the lines of rectangles and re-shapes the lines around them.
class TLineEraseOp : TUncopyable {
public:
    TLineEraseOp(TLineOpClient *pClient, TMapLineFilter *pMapFilter);

    void operator()(unsigned int left, unsigned int top, unsigned int width, unsigned int height);

private:
    TLineOpClient *_m_pClient;
    TMapLineFilter *_m_pMapFilter;
};

// The shape rules, also used to check a layer after an edit.
// adjacent[d]: the neighbour in direction d lies inside and carries a line of
// exactly this type.
void computeAdjacentLines(const TMapLineFilter &filter, unsigned int x, unsigned int y, unsigned int type,
                          bool (&adjacent)[kNumAdjacentDirs]);
// The shape and mirroring of a line cell with these like neighbours.
void computeLineShape(const bool (&adjacent)[kNumAdjacentDirs], const TLineTilesetTraits &traits,
                      TLineShape *pShape, bool *pbHFlipped, bool *pbVFlipped);
// Gives the line cell (x, y) a tile of the shape its neighbours call for,
// unless its tile already fits; returns whether the cell changed.
bool recalcLineShape(TMapLineFilter *pFilter, unsigned int x, unsigned int y);

#endif
