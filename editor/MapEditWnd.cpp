#include "MapEditWnd.h"

#include "Assert.h"
#include "GUIGameObject.h"
#include "GameMap.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <algorithm>
#include <cstring>

// Painting, scrolling and zoom; the gestures, timers and the clipboard are
// in MapEditWndInput.cpp.

TMapEditWnd *mapwindow = nullptr;

namespace {

// value limited to lo .. hi; lo when hi is below it.
int limit(int value, int lo, int hi)
{
    return std::max(lo, std::min(value, hi));
}

// The adjustment's page size and value as whole cells.
int pageOf(GtkAdjustment *a)
{
    return static_cast<int>(gtk_adjustment_get_page_size(a));
}
int valueOf(GtkAdjustment *a)
{
    return static_cast<int>(gtk_adjustment_get_value(a));
}

void configureAdjustment(GtkAdjustment *a, int upper, int page)
{
    gtk_adjustment_set_lower(a, 0);
    gtk_adjustment_set_upper(a, upper);
    gtk_adjustment_set_page_size(a, page);
    gtk_adjustment_changed(a);
}

// How the kept screen image takes the picture's pixels.
enum TScreenFormat { eScreenNone, eScreen565, eScreen888 };

TScreenFormat screenFormat(const GdkImage *image)
{
    const GdkVisual *v = image->visual;
    if (v == nullptr || image->byte_order != GDK_LSB_FIRST)
        return eScreenNone;
    if (image->bpp == 2 && v->red_mask == 0xF800 && v->green_mask == 0x07E0 && v->blue_mask == 0x001F)
        return eScreen565;
    if (image->bpp == 4 && v->red_mask == 0xFF0000 && v->green_mask == 0x00FF00 && v->blue_mask == 0x0000FF)
        return eScreen888;
    return eScreenNone;
}

} // namespace

TMapEditWnd::TMapEditWnd(GtkWidget *thisWidget, TMapEditingWnd::TController *pController, int objectVersion,
                         const TGameMap *pMap, bool bSecondLayer, TZoom zoom, bool bShowGrid, bool bShowPassability,
                         GtkAdjustment *hAdjust, GtkAdjustment *vAdjust)
    : _m_hAdjust(hAdjust), _m_vAdjust(vAdjust), _m_pController(pController), _m_objectVersion(objectVersion),
      _m_pMap(pMap), _m_bSecondLayer(bSecondLayer), _m_viewOrigin(0, 0), _m_pScreenImage(nullptr),
      _m_animationCounter(0), _m_bDragging(false), _m_bMouseInside(false), _m_bAutoScrollOn(false),
      _m_autoScrollTime(0), _m_autoScrollX{0, 0, 0}, _m_autoScrollY{0, 0, 0}, _m_mode(_eModeSel), _m_zoom(zoom),
      _m_bShowGrid(bShowGrid), _m_bShowPassability(bShowPassability), _m_selectedObjID(0), _m_toolTipObjID(0),
      _m_pFloatingObj(nullptr), _m_floatingObjPos(-1, -1), _m_potentialGrabID(0), _m_bPotentialGrabCopies(false),
      _m_bBrushOn(false), _m_brushPos(0, 0), _m_brushSize(0, 0), _m_fillRectAnchor(-1, -1),
      _m_fillRectDragPos(-1, -1), _m_bPanning(false)
{
    CV_ASSERT(thisWidget != nullptr);
    CV_ASSERT(pController != nullptr);
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    CV_ASSERT(zoom >= 0 && zoom < kNumZooms);
    CV_ASSERT(hAdjust != nullptr && vAdjust != nullptr && hAdjust != vAdjust);
    for (guint &t : _m_timers)
        t = 0;
    _m_hWnd = thisWidget;
    _m_bCaptured = false;
    _m_cursorTilePos = CPoint(static_cast<int>(pMap->getWidth()), static_cast<int>(pMap->getHeight()));
    mapwindow = this;
    const gint kEvents = 0x3ff6;
    if (GdkWindow *window = gtk_widget_get_window(thisWidget))
        gdk_window_set_events(window, static_cast<GdkEventMask>(gdk_window_get_events(window) | kEvents));
    else
        gtk_widget_add_events(thisWidget, kEvents);
    _createCursors();
}

// The window lives until the program ends; a test that makes several gives
// its timeouts and screen image back.
TMapEditWnd::~TMapEditWnd()
{
    for (unsigned int id = 0; id < s_kNumTimers; ++id)
        KillTimer(id);
    if (_m_pScreenImage)
        g_object_unref(_m_pScreenImage);
    if (mapwindow == this)
        mapwindow = nullptr;
}

// ---------------------------------------------------------------- geometry

int TMapEditWnd::_zoomSize() const
{
    return static_cast<int>(akZoomTraits[_m_zoom].m_tileSize);
}

CRect TMapEditWnd::_clientRect() const
{
    CRect r;
    GetClientRect(&r);
    return r;
}

CSize TMapEditWnd::_computeViewRectSize(int cx, int cy) const
{
    CV_ASSERT(_m_pMap != nullptr);
    const int z = _zoomSize();
    return CSize(limit(cx / z, 1, static_cast<int>(_m_pMap->getWidth())),
                 limit(cy / z, 1, static_cast<int>(_m_pMap->getHeight())));
}

CRect TMapEditWnd::_viewRectCells() const
{
    const CRect client = _clientRect();
    return CRect(_m_viewOrigin, _computeViewRectSize(client.Width(), client.Height()));
}

CRect TMapEditWnd::_cellsToPixels(const CRect &cells) const
{
    const int z = _zoomSize();
    return CRect((cells.left - _m_viewOrigin.x) * z, (cells.top - _m_viewOrigin.y) * z,
                 (cells.right - _m_viewOrigin.x) * z, (cells.bottom - _m_viewOrigin.y) * z);
}

const TGameMap::TLayer &TMapEditWnd::_getMapLayer() const
{
    CV_ASSERT(_m_pMap != nullptr);
    return _m_pMap->getLayer(_m_bSecondLayer);
}

// ---------------------------------------------------------------- map

void TMapEditWnd::clearMap()
{
    // A floater still here is dropped without painting: the map is going.
    _m_pMap = nullptr;
    dropUnexpectedFloater();
    CV_ASSERT(_m_potentialGrabID == 0);
    if (_m_mode == _eModeSel && _m_selectedObjID != 0)
        selectObject(0);
    _m_selectedObjID = 0;
    _m_pMap = nullptr;
}

void TMapEditWnd::setMapLayer(const TGameMap *pNewMap, bool bNewSecondLayer)
{
    // A floater still here is dropped before the new map or level is in
    // place, and nothing of it is painted: the level shown so far may be
    // gone from the map already. The whole window is painted below.
    _m_pMap = nullptr;
    dropUnexpectedFloater();
    CV_ASSERT(pNewMap != nullptr);
    CV_ASSERT(!bNewSecondLayer || pNewMap->isTwoLayer());
    CV_ASSERT(_m_potentialGrabID == 0);
    if (_m_mode == _eModeSel && _m_selectedObjID != 0)
        selectObject(0);
    _m_selectedObjID = 0;
    _m_pMap = pNewMap;
    _m_bSecondLayer = bNewSecondLayer;
    CV_ASSERT(!_m_bDragging);
    _m_viewOrigin = CPoint(0, 0);
    gtk_adjustment_set_value(_m_hAdjust, 0);
    gtk_adjustment_set_value(_m_vAdjust, 0);
    if (_m_bMouseInside)
        _m_cursorTilePos = CPoint(static_cast<int>(pNewMap->getWidth()), static_cast<int>(pNewMap->getHeight()));
    update(CRect(0, 0, static_cast<int>(pNewMap->getWidth()), static_cast<int>(pNewMap->getHeight())));
}

// ---------------------------------------------------------------- view

void TMapEditWnd::moveViewRect(const CPoint &newOrigin)
{
    if (newOrigin == _m_viewOrigin)
        return;
    if (_m_bMouseInside && _m_pMap != nullptr) {
        CPoint pos = _m_cursorTilePos;
        if (newOrigin.x != _m_viewOrigin.x)
            pos.x = static_cast<int>(_m_pMap->getWidth());
        if (newOrigin.y != _m_viewOrigin.y)
            pos.y = static_cast<int>(_m_pMap->getHeight());
        if (pos != _m_cursorTilePos) {
            _m_cursorTilePos = pos;
            _m_pController->onEditCursorTilePosChanged(this, pos);
        }
    }
    if (_m_bBrushOn) {
        if (_m_mode == _eModeBrush)
            _turnBrushOff();
        else if (_m_mode == _eModeFill)
            _turnFillRectOff();
    }
    _m_viewOrigin = newOrigin;
    gtk_adjustment_set_value(_m_hAdjust, newOrigin.x);
    gtk_adjustment_set_value(_m_vAdjust, newOrigin.y);
    OnPaint();
}

void TMapEditWnd::update(const CRect &cells)
{
    const int z = _zoomSize();
    CRect pixels = _cellsToPixels(cells);
    pixels.bottom += z / 2; // roads are drawn half a cell lower
    CRect clipped;
    if (clipped.IntersectRect(pixels, _clientRect()))
        InvalidateRect(clipped);
}

void TMapEditWnd::makeVisible(unsigned int objID)
{
    CV_ASSERT(objID != TGameMap::TLayer::s_kInvalidObjID);
    const TGameMap::TLayer &layer = _getMapLayer();
    const TTileExtent e = layer.getObjectExtent(objID);
    const CRect view = _viewRectCells();
    const int l = static_cast<int>(e.left()), t = static_cast<int>(e.top());
    const int w = static_cast<int>(e.width()), h = static_cast<int>(e.height());
    if (l >= view.left && t >= view.top && l + w <= view.right && t + h <= view.bottom)
        return;
    CPoint origin(l + (w - view.Width()) / 2, t + (h - view.Height()) / 2);
    origin.x = limit(origin.x, 0, static_cast<int>(layer.getWidth()) - view.Width());
    origin.y = limit(origin.y, 0, static_cast<int>(layer.getHeight()) - view.Height());
    if (origin != _m_viewOrigin)
        _m_pController->onMoveMapViewRect(this, origin);
}

bool TMapEditWnd::getBDoHScroll() const
{
    CV_ASSERT(_m_hAdjust != nullptr);
    return gtk_adjustment_get_page_size(_m_hAdjust) <=
           gtk_adjustment_get_upper(_m_hAdjust) - gtk_adjustment_get_lower(_m_hAdjust);
}

bool TMapEditWnd::getBDoVScroll() const
{
    CV_ASSERT(_m_vAdjust != nullptr);
    return gtk_adjustment_get_page_size(_m_vAdjust) <=
           gtk_adjustment_get_upper(_m_vAdjust) - gtk_adjustment_get_lower(_m_vAdjust);
}

void TMapEditWnd::onPan(int dx, int dy)
{
    if (_m_pMap == nullptr)
        return;
    CPoint origin = _m_viewOrigin + CPoint(dx, dy);
    origin.x = limit(origin.x, 0, std::max(0, static_cast<int>(_m_pMap->getWidth()) - pageOf(_m_hAdjust)));
    origin.y = limit(origin.y, 0, std::max(0, static_cast<int>(_m_pMap->getHeight()) - pageOf(_m_vAdjust)));
    if (origin != _m_viewOrigin)
        _m_pController->onMoveMapViewRect(this, origin);
}

namespace {

// The new first cell of one axis for a scroll code; the codes of the other
// axis leave it as it is.
int scrolledCoordinate(unsigned int code, bool horizontal, int pos, int value, int page, int size)
{
    const unsigned int toStart = horizontal ? 44 : 46, toEnd = horizontal ? 45 : 47;
    const unsigned int oneUp = horizontal ? 48 : 53, oneDown = horizontal ? 49 : 52;
    const unsigned int pageUp = horizontal ? 50 : 55, pageDown = horizontal ? 51 : 54;
    if (code == 42 || code == 43)
        return value;
    if (code == toStart)
        return 0;
    if (code == toEnd)
        return size - page;
    if (code == oneUp)
        return pos < size - page ? pos + 1 : pos;
    if (code == oneDown)
        return pos > 0 ? pos - 1 : pos;
    if (code == pageUp)
        return std::min(pos + page, size - page);
    if (code == pageDown)
        return std::max(pos - page, 0);
    return pos;
}

} // namespace

void TMapEditWnd::OnHScroll(unsigned int code)
{
    CV_ASSERT(_m_hAdjust != nullptr);
    if (_m_pMap == nullptr)
        return; // the map is being replaced
    const int x = scrolledCoordinate(code, true, _m_viewOrigin.x, valueOf(_m_hAdjust), pageOf(_m_hAdjust),
                                     static_cast<int>(_m_pMap->getWidth()));
    if (x != _m_viewOrigin.x) {
        CV_ASSERT(_m_pController != nullptr);
        _m_pController->onMoveMapViewRect(this, CPoint(x, _m_viewOrigin.y));
    }
}

void TMapEditWnd::OnVScroll(unsigned int code)
{
    CV_ASSERT(_m_vAdjust != nullptr);
    if (_m_pMap == nullptr)
        return;
    const int y = scrolledCoordinate(code, false, _m_viewOrigin.y, valueOf(_m_vAdjust), pageOf(_m_vAdjust),
                                     static_cast<int>(_m_pMap->getHeight()));
    if (y != _m_viewOrigin.y) {
        CV_ASSERT(_m_pController != nullptr);
        _m_pController->onMoveMapViewRect(this, CPoint(_m_viewOrigin.x, y));
    }
}

void TMapEditWnd::OnLeft()
{
    OnHScroll(49);
    _generateMouseMove();
}

void TMapEditWnd::OnRight()
{
    OnHScroll(48);
    _generateMouseMove();
}

void TMapEditWnd::OnUp()
{
    OnVScroll(52);
    _generateMouseMove();
}

void TMapEditWnd::OnDown()
{
    OnVScroll(53);
    _generateMouseMove();
}

void TMapEditWnd::setZoom(TZoom newZoom)
{
    CV_ASSERT(newZoom >= 0 && newZoom < kNumZooms);
    if (newZoom == _m_zoom)
        return;
    const bool bBrushWasOn = _m_bBrushOn && _m_mode == _eModeBrush;
    if (_m_bBrushOn) {
        if (_m_mode == _eModeBrush)
            _turnBrushOff();
        else if (_m_mode == _eModeFill)
            _turnFillRectOff();
    }
    _m_zoom = newZoom;
    CV_ASSERT(_m_pMap != nullptr);
    const CRect client = _clientRect();
    const CSize view = _computeViewRectSize(client.Width(), client.Height());
    const bool bMoved = _m_viewOrigin != CPoint(0, 0);
    _m_viewOrigin = CPoint(0, 0);
    configureAdjustment(_m_hAdjust, static_cast<int>(_m_pMap->getWidth()), view.cx);
    configureAdjustment(_m_vAdjust, static_cast<int>(_m_pMap->getHeight()), view.cy);
    gtk_adjustment_set_value(_m_hAdjust, 0);
    gtk_adjustment_set_value(_m_vAdjust, 0);
    gtk_adjustment_value_changed(_m_hAdjust);
    gtk_adjustment_value_changed(_m_vAdjust);
    if (bMoved)
        _m_pController->onMoveMapViewRect(this, _m_viewOrigin);
    _m_pController->onSizeMapViewRect(this, view);
    if (bBrushWasOn)
        _turnBrushOn();
    OnPaint();
}

void TMapEditWnd::showGrid(bool bShow)
{
    if (bShow == _m_bShowGrid)
        return;
    _m_bShowGrid = bShow;
    Invalidate();
}

void TMapEditWnd::showPassability(bool bShow)
{
    if (bShow == _m_bShowPassability)
        return;
    _m_bShowPassability = bShow;
    Invalidate();
}

void TMapEditWnd::animate(unsigned int n, bool bTiles)
{
    if (_m_pMap == nullptr)
        return;
    const TGameMap::TLayer &layer = _getMapLayer();
    const CRect client = _clientRect();
    const CRect visible = cellsUnderPixels(_paintView(), client);
    if (n > 0) {
        _m_animationCounter += n;
        for (TGameMap::TLayer::TObjectIDIter it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it) {
            const TTileExtent e = layer.getObjectExtent(*it);
            const CRect cells(static_cast<int>(e.left()), static_cast<int>(e.top()),
                              static_cast<int>(e.right()), static_cast<int>(e.bottom()));
            CRect overlap;
            if (!overlap.IntersectRect(cells, visible))
                continue;
            const TGUIGameObject *gui = dynamic_cast<const TGUIGameObject *>(&layer.getObject(*it));
            if (gui == nullptr || !gui->isAnimated())
                continue;
            CRect pixels;
            if (pixels.IntersectRect(_cellsToPixels(cells), client))
                InvalidateRect(pixels);
        }
    }
    if (bTiles) {
        for (int y = visible.top; y < visible.bottom; ++y) {
            int run = -1;
            for (int x = visible.left; x <= visible.right; ++x) {
                bool animated = false;
                if (x < visible.right) {
                    const TGameMap::TLayer::TCell &c = layer.getCell(x, y);
                    animated = isCellAnimated(c.getTerrainType(), c.getTileNum(), c.getRiverType());
                }
                if (animated && run < 0)
                    run = x;
                if (!animated && run >= 0) {
                    CRect pixels = _cellsToPixels(CRect(run, y, x, y + 1));
                    CRect clipped;
                    if (clipped.IntersectRect(pixels, client))
                        InvalidateRect(clipped);
                    run = -1;
                }
            }
        }
    }
}

void TMapEditWnd::resetAnimation()
{
    _m_animationCounter = 0;
    Invalidate();
}

// ---------------------------------------------------------------- size and painting

void TMapEditWnd::OnSize(unsigned int nType, int cx, int cy)
{
    if (cx == 0 || cy == 0 || gtk_widget_get_window(_m_hWnd) == nullptr)
        return;
    if (nType != 1) {
        _m_picture.resize(cx, cy);
        if (_m_pScreenImage) {
            g_object_unref(_m_pScreenImage);
            _m_pScreenImage = nullptr;
        }
    }
    if (_m_pMap == nullptr)
        return; // the map is being replaced; setMapLayer repaints
    const CSize view = _computeViewRectSize(cx, cy);
    const CPoint maxOrigin(static_cast<int>(_m_pMap->getWidth()) - view.cx,
                           static_cast<int>(_m_pMap->getHeight()) - view.cy);
    if (nType != 1) {
        configureAdjustment(_m_hAdjust, static_cast<int>(_m_pMap->getWidth()), view.cx);
        configureAdjustment(_m_vAdjust, static_cast<int>(_m_pMap->getHeight()), view.cy);
        Invalidate();
    }
    CV_ASSERT(_m_pController != nullptr);
    if (_m_viewOrigin.x > maxOrigin.x || _m_viewOrigin.y > maxOrigin.y)
        _m_pController->onMoveMapViewRect(
            this, CPoint(std::min(_m_viewOrigin.x, maxOrigin.x), std::min(_m_viewOrigin.y, maxOrigin.y)));
    _m_pController->onSizeMapViewRect(this, view);
}

void TMapEditWnd::OnPaint()
{
    if (_m_hWnd == nullptr)
        return;
    CRect all = _clientRect();
    OnPaint(all);
}

void TMapEditWnd::OnPaint(CRect &rect)
{
    if (_m_pMap == nullptr || _m_picture.empty())
        return;
    CRect r = rect;
    if (r.left > 0)
        --r.left;
    ++r.right;
    _paintRect(r);
}

TMapPaintView TMapEditWnd::_paintView() const
{
    TMapPaintView view;
    view.pLayer = &_getMapLayer();
    view.origin = _m_viewOrigin;
    view.zoom = _m_zoom;
    view.bShowGrid = _m_bShowGrid;
    view.bShowPassability = _m_bShowPassability;
    view.animationCounter = _m_animationCounter;
    return view;
}

CRect TMapEditWnd::_computeFloatingObjRect(const CPoint &pos) const
{
    CV_ASSERT(_m_pFloatingObj != nullptr);
    return _computeFloatingObjRectOf(*_m_pFloatingObj, pos);
}

void TMapEditWnd::_paintRect(CRect &rect)
{
    if (_m_pMap == nullptr || _m_picture.empty())
        return;
    const CRect client = _clientRect();
    rect.left = limit(rect.left, 0, client.right & ~1);
    rect.right = limit(rect.right, 0, client.right & ~1);
    rect.top = limit(rect.top, 0, client.bottom);
    rect.bottom = limit(rect.bottom, 0, client.bottom);
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    _drawMap(rect);
    if (_m_mode == _eModeSel && _m_pFloatingObj != nullptr) {
        const CRect objPixels = _cellsToPixels(_computeFloatingObjRect(_m_floatingObjPos));
        CRect overlap;
        if (overlap.IntersectRect(objPixels, rect)) {
            const int z = _zoomSize();
            TObjectDrawTarget target(_m_picture.data(), _m_picture.width(), _m_picture.height(),
                                     _m_picture.pitch());
            target.setClip(rect.left, rect.top, rect.right, rect.bottom);
            _m_pFloatingObj->draw(0, target, (_m_floatingObjPos.x - _m_viewOrigin.x + 1) * z - 1,
                                  (_m_floatingObjPos.y - _m_viewOrigin.y + 1) * z - 1, _m_zoom);
        }
    }
    _putPicture(rect);
    if (_m_mode == _eModeSel) {
        if (_m_selectedObjID != 0 && _m_selectedObjID != _getMapLayer().getFloatingObjID())
            _drawSelectionFrame(&rect);
    } else if (_m_bBrushOn) {
        _drawBrush(&rect);
    }
}

void TMapEditWnd::_drawMap(CRect &rect)
{
    drawMapRect(_m_picture, _paintView(), rect);
}

void TMapEditWnd::_putPicture(const CRect &rect)
{
    GdkWindow *window = gtk_widget_get_window(_m_hWnd);
    if (window == nullptr)
        return;
    const int w = _m_picture.width(), h = _m_picture.height();
    if (_m_pScreenImage == nullptr)
        _m_pScreenImage = gdk_image_new(GDK_IMAGE_FASTEST, gdk_visual_get_system(), w, h);
    const TScreenFormat format = _m_pScreenImage ? screenFormat(_m_pScreenImage) : eScreenNone;
    if (format == eScreenNone) {
        // A display of another pixel layout: through GdkRGB.
        drawPicture565(_m_hWnd, _m_picture.data(), w, h, _m_picture.pitch(), rect.left, rect.top, rect.right,
                       rect.bottom);
        return;
    }
    const int l = std::max(rect.left, 0), r = std::min(rect.right, w);
    const int t = std::max(rect.top, 0), b = std::min(rect.bottom, h);
    if (r <= l || b <= t)
        return;
    copyPictureRect(_m_picture, rect, static_cast<unsigned char *>(_m_pScreenImage->mem), _m_pScreenImage->bpl,
                    format == eScreen565 ? eScreenPixels565 : eScreenPixels888);
    GdkGC *gc = gdk_gc_new(window);
    gdk_draw_image(window, gc, _m_pScreenImage, l, t, l, t, r - l, b - t);
    g_object_unref(gc);
}

// ---------------------------------------------------------------- outlines

void TMapEditWnd::_drawOutlineRect(const CRect &pixels, const CRect *clip)
{
    GdkWindow *window = _m_hWnd ? gtk_widget_get_window(_m_hWnd) : nullptr;
    if (window == nullptr || pixels.Width() <= 0 || pixels.Height() <= 0)
        return;
    GdkGC *gc = gdk_gc_new(window);
    GdkColor white = _m_white;
    gdk_gc_set_foreground(gc, &white);
    gdk_gc_set_function(gc, GDK_XOR);
    if (clip != nullptr) {
        GdkRectangle g;
        CRect::CRect_to_gdk_rectangle(clip, &g);
        gdk_gc_set_clip_origin(gc, 0, 0);
        gdk_gc_set_clip_rectangle(gc, &g);
    }
    // Each pixel of the outline once, so that a second drawing erases it.
    const int l = pixels.left, t = pixels.top, r = pixels.right - 1, b = pixels.bottom - 1;
    gdk_draw_line(window, gc, l, t, r, t);
    if (b > t) {
        gdk_draw_line(window, gc, l, b, r, b);
        if (b - 1 > t) {
            gdk_draw_line(window, gc, l, t + 1, l, b - 1);
            if (r > l)
                gdk_draw_line(window, gc, r, t + 1, r, b - 1);
        }
    }
    g_object_unref(gc);
}

void TMapEditWnd::_drawSelectionFrame(const CRect *clip)
{
    CV_ASSERT(_m_mode == _eModeSel);
    CV_ASSERT(_m_selectedObjID != 0);
    const TGameMap::TLayer &layer = _getMapLayer();
    CV_ASSERT(_m_selectedObjID != layer.getFloatingObjID());
    const TGameObject &obj = layer.getObject(_m_selectedObjID);
    const TTilePoint loc = layer.getObjectLoc(_m_selectedObjID);
    // An object without cells (its mask member and "default.msk" missing),
    // selected through Find, is framed at its anchor cell.
    const int w = std::max(1, static_cast<int>(obj.getWidth())), h = std::max(1, static_cast<int>(obj.getHeight()));
    const CRect cells(CPoint(static_cast<int>(loc.x()) - w + 1, static_cast<int>(loc.y()) - h + 1), CSize(w, h));
    _drawOutlineRect(_cellsToPixels(cells), clip);
}

void TMapEditWnd::_drawBrush(const CRect *clip)
{
    CV_ASSERT(_m_bBrushOn);
    if (_m_mode == _eModeBrush)
        _drawOutlineRect(_cellsToPixels(_brushRect()), clip);
    else if (_m_mode == _eModeFill)
        _drawOutlineRect(_cellsToPixels(_computeFillRect()), clip);
    else
        CV_ASSERT(0);
}
