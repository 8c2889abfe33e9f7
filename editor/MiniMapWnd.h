#ifndef CV_EDITOR_MINIMAPWND_H
#define CV_EDITOR_MINIMAPWND_H

// The mini map: the whole shown level of the map in a square of 144 by 144
// pixels, one small rectangle per cell coloured by its terrain or by the
// object that blocks it, with the visible part of the map editing window
// outlined by a dashed line that inverts what lies beneath it. A press of
// the first button centres the map editing window on the pressed cell, and
// dragging keeps doing so (through the controller, the map view).
//
// The picture is built in memory as 16-bit pixels and sent to the window in
// one call; moving the view outline repaints only the outline's rows and
// columns.
//
// Scaling, with N the map's width (x) or height (y) and S = 144, integer
// division: cell c starts at pixel c * S / N; pixel p lies in cell
// p * N / S, and a right or bottom pixel edge p ends at cell
// (p * N + S - 1) / S.

#include "MapViewingWnd.h"
#include "Palette.h"

#include <cstdint>
#include <vector>

class TGameMap;
class TGameObject;

class TMiniMapWnd : public TMapViewingWnd {
public:
    // 144 x 144.
    static const CSize s_kClientSize;

    // The widget is the drawing area "minimapwnd"; bSecondLayer only on a
    // two-level map.
    TMiniMapWnd(GtkWidget *thisWidget, TMapViewingWnd::TController *pController, const TGameMap *pMap,
                bool bSecondLayer);
    virtual ~TMiniMapWnd();

    TMiniMapWnd(const TMiniMapWnd &) = delete;
    TMiniMapWnd &operator=(const TMiniMapWnd &) = delete;

    // No map is shown (white with a red cross) until setMapLayer.
    void clearMap();
    // Shows this map's level; the view outline is empty until the map
    // editing window reports its origin and size again.
    void setMapLayer(const TGameMap *pMap, bool bSecondLayer);
    // The map editing window's visible part starts at this cell; the
    // outline moves and the mini map is repainted at once.
    void moveViewRect(const CPoint &origin);
    // The visible part now spans this many cells.
    void sizeViewRect(const CSize &size);
    // These cells changed: their pixels are repainted later (invalidated).
    void update(const CRect &cells);
    // These cells changed: their pixels are repainted now.
    void paintTiles(const CRect &cells);

    // The whole window, now.
    void OnPaint();
    // A rectangle of window pixels, now.
    void OnPaint(const CRect &pixels);
    void OnLButtonDown(unsigned flags, CPoint point);
    void OnMouseMove(unsigned flags, CPoint point);
    void OnLButtonUp(unsigned flags, CPoint point);
    void OnMouseEnter();
    void OnSize(unsigned type, int cx, int cy);

    // Read by tests and benchmarks.
    const TGameMap *getPMap() const { return _m_pMap; }
    bool getBSecondLayer() const { return _m_bSecondLayer; }
    const CPoint &getViewOrigin() const { return _m_viewOrigin; }
    const CSize &getViewSize() const { return _m_viewSize; }
    bool getBDragging() const { return _m_bDragging; }

    // The colour (RGB555) of cell (x, y) of a level: the first mini-map
    // colour of its terrain, or the colour of the object that blocks it
    // (the last blocking ownable object, else the last blocking object).
    static TColor cellColor(const TGameMap &map, bool bSecondLayer, unsigned int x, unsigned int y);

    // The picture as last sent (RGB565, widget width by height, rows
    // packed), outline included; empty before the first resize.
    const std::vector<uint16_t> &getPicture() const { return _m_shown; }
    int getPictureWidth() const { return _m_width; }
    int getPictureHeight() const { return _m_height; }

private:
    void _processDrag(const CPoint &point);
    // Cells to pixels and back (integer scaling, see above).
    CRect _cellsToPixels(const CRect &cells) const;
    // The outline's rectangle in pixels (right and bottom inclusive), or
    // false when the view has no size.
    bool _outlinePixels(CRect *r) const;
    // The shown picture: the cells' colours with the outline over them;
    // false when there is nothing to show on (no window, picture or map).
    bool _compose();
    // A rectangle of the shown picture to the window, in one call.
    void _draw(const CRect &pixels);
    void _drawOutline();
    void _drawNoMap();

    TMapViewingWnd::TController *_m_pController;
    const TGameMap *_m_pMap;
    bool _m_bSecondLayer;
    CPoint _m_viewOrigin;
    CSize _m_viewSize;
    bool _m_bDragging;
    int _m_width, _m_height;
    // The cells' colours, and that picture with the outline over it.
    std::vector<uint16_t> _m_cells;
    std::vector<uint16_t> _m_shown;
};

#endif
