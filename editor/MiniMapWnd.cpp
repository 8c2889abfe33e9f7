#include "MiniMapWnd.h"

#include "Assert.h"
#include "Colors.h"
#include "GUIGameObject.h"
#include "GameMap.h"
#include "cppbridge.h"

#include <algorithm>

const CSize TMiniMapWnd::s_kClientSize(144, 144);

namespace {

const int S = 144;
const uint16_t kWhite565 = 0xFFFF;
const uint16_t kRed565 = 0xF800;
// The outline's dashes: 4 pixels drawn, 4 left, counted along the line.
const int kDashLength = 4;

} // namespace

TMiniMapWnd::TMiniMapWnd(GtkWidget *thisWidget, TMapViewingWnd::TController *pController, const TGameMap *pMap,
                         bool bSecondLayer)
    : _m_pController(pController), _m_pMap(pMap), _m_bSecondLayer(bSecondLayer), _m_bDragging(false), _m_width(0),
      _m_height(0)
{
    CV_ASSERT(thisWidget);
    CV_ASSERT(pController);
    CV_ASSERT(pMap);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    _m_hWnd = thisWidget;
    gtk_widget_add_events(thisWidget, 0x3ff6);
}

TMiniMapWnd::~TMiniMapWnd() {}

void TMiniMapWnd::clearMap()
{
    _m_pMap = nullptr;
}

void TMiniMapWnd::setMapLayer(const TGameMap *pMap, bool bSecondLayer)
{
    CV_ASSERT(pMap);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    _m_pMap = pMap;
    _m_bSecondLayer = bSecondLayer;
    _m_bDragging = false;
    _m_viewOrigin = CPoint(0, 0);
    _m_viewSize = CSize(0, 0);
    Invalidate(false);
}

CRect TMiniMapWnd::_cellsToPixels(const CRect &cells) const
{
    const int32_t w = static_cast<int32_t>(_m_pMap->getWidth()), h = static_cast<int32_t>(_m_pMap->getHeight());
    return CRect(cells.left * S / w, cells.top * S / h, cells.right * S / w, cells.bottom * S / h);
}

bool TMiniMapWnd::_outlinePixels(CRect *r) const
{
    if (!_m_pMap || _m_viewSize.cx <= 0 || _m_viewSize.cy <= 0)
        return false;
    const int32_t w = static_cast<int32_t>(_m_pMap->getWidth()), h = static_cast<int32_t>(_m_pMap->getHeight());
    *r = CRect(_m_viewOrigin.x * S / w, _m_viewOrigin.y * S / h, (_m_viewOrigin.x + _m_viewSize.cx) * S / w - 1,
               (_m_viewOrigin.y + _m_viewSize.cy) * S / h - 1);
    return true;
}

void TMiniMapWnd::moveViewRect(const CPoint &origin)
{
    CV_ASSERT(_m_pMap);
    CRect before, after;
    const bool bHadOutline = _outlinePixels(&before);
    _m_viewOrigin = origin;
    const bool bHasOutline = _outlinePixels(&after);
    // Only the outline moves: the cells' colours are kept, and only the
    // pixels of its old and new rectangles are sent again (their union when
    // they overlap).
    if (!_compose())
        return;
    before.right += 1, before.bottom += 1, after.right += 1, after.bottom += 1;
    CRect overlap;
    if (bHadOutline && bHasOutline && overlap.IntersectRect(before, after)) {
        CRect both;
        both.UnionRect(before, after);
        _draw(both);
        return;
    }
    if (bHadOutline)
        _draw(before);
    if (bHasOutline)
        _draw(after);
}

void TMiniMapWnd::sizeViewRect(const CSize &size)
{
    CV_ASSERT(_m_pMap);
    const CRect before(_m_viewOrigin, _m_viewSize);
    _m_viewSize = size;
    const CRect after(_m_viewOrigin, _m_viewSize);
    CRect both;
    both.UnionRect(before, after);
    CRect pixels = _cellsToPixels(both);
    InvalidateRect(pixels);
}

void TMiniMapWnd::update(const CRect &cells)
{
    if (!_m_pMap)
        return;
    CRect pixels = _cellsToPixels(cells);
    InvalidateRect(pixels);
}

void TMiniMapWnd::paintTiles(const CRect &cells)
{
    if (!_m_pMap)
        return;
    OnPaint(_cellsToPixels(cells));
}

void TMiniMapWnd::OnPaint()
{
    if (_m_hWnd)
        OnPaint(CRect(0, 0, _m_width, _m_height));
}

TColor TMiniMapWnd::cellColor(const TGameMap &map, bool bSecondLayer, unsigned int x, unsigned int y)
{
    const TGameMap::TLayer &layer = map.getLayer(bSecondLayer);
    const TTerrainType terrain = layer.getCell(x, y).getTerrainType();
    const TGUIGameObject *pChosen = nullptr;
    bool bChosenOwnable = false;
    const unsigned int n = layer.getNumObjectIDsAtCell(x, y);
    for (unsigned int i = 0; i < n; ++i) {
        const TMapLayerObjectID id = layer.getObjectIDAtCell(x, y, i);
        const TGameObject &obj = layer.getObject(id);
        const TTilePoint anchor = layer.getObjectLoc(id);
        if (obj.getObjectType().getBCellPassable(anchor.x() - x, anchor.y() - y))
            continue;
        const TGUIGameObject *pGui = dynamic_cast<const TGUIGameObject *>(&obj);
        CV_ASSERT(pGui);
        const bool bOwnable = pGui->isOwnable();
        if (bOwnable || !bChosenOwnable) {
            pChosen = pGui;
            bChosenOwnable = bOwnable;
        }
    }
    return pChosen ? pChosen->miniMapColor(terrain) : akTerrainColors[terrain].m_first;
}

void TMiniMapWnd::OnPaint(const CRect &rect)
{
    if (!_m_hWnd || !gtk_widget_get_window(_m_hWnd) || _m_cells.empty())
        return;
    CRect pixels;
    if (!pixels.IntersectRect(rect, CRect(0, 0, _m_width, _m_height)))
        return;
    if (!_m_pMap) {
        _drawNoMap();
        _draw(CRect(0, 0, _m_width, _m_height));
        return;
    }
    const int32_t w = static_cast<int32_t>(_m_pMap->getWidth()), h = static_cast<int32_t>(_m_pMap->getHeight());
    const int32_t left = pixels.left * w / S, top = pixels.top * h / S;
    const int32_t right = std::min((pixels.right * w + S - 1) / S, w);
    const int32_t bottom = std::min((pixels.bottom * h + S - 1) / S, h);
    for (int32_t y = top; y < bottom; ++y) {
        const int32_t py0 = y * S / h, py1 = std::min((y + 1) * S / h, _m_height);
        for (int32_t x = left; x < right; ++x) {
            const uint16_t c = convert555to565(cellColor(*_m_pMap, _m_bSecondLayer, x, y));
            const int32_t px0 = x * S / w, px1 = std::min((x + 1) * S / w, _m_width);
            for (int32_t py = py0; py < py1; ++py)
                std::fill(&_m_cells[py * _m_width + px0], &_m_cells[py * _m_width] + px1, c);
        }
    }
    if (_compose())
        _draw(pixels);
}

bool TMiniMapWnd::_compose()
{
    if (!_m_hWnd || !gtk_widget_get_window(_m_hWnd) || _m_cells.empty() || !_m_pMap)
        return false;
    _m_shown = _m_cells;
    _drawOutline();
    return true;
}

void TMiniMapWnd::_draw(const CRect &pixels)
{
    drawPicture565(_m_hWnd, _m_shown.data(), _m_width, _m_height, _m_width * 2, pixels.left, pixels.top,
                   pixels.right, pixels.bottom);
}

void TMiniMapWnd::_drawOutline()
{
    CRect r;
    if (!_outlinePixels(&r))
        return;
    // A closed line through the four corners, each pixel inverted where a
    // dash lies (the pixel at each corner belongs to the side it starts).
    int step = 0;
    auto plot = [&](int32_t x, int32_t y) {
        if ((step++ / kDashLength) % 2 == 0 && x >= 0 && y >= 0 && x < _m_width && y < _m_height)
            _m_shown[y * _m_width + x] ^= 0xFFFF;
    };
    if (r.right <= r.left || r.bottom <= r.top) {
        // A line or a point: each pixel once.
        for (int32_t y = r.top; y <= std::max(r.top, r.bottom); ++y)
            for (int32_t x = r.left; x <= std::max(r.left, r.right); ++x)
                plot(x, y);
        return;
    }
    for (int32_t x = r.left; x < r.right; ++x)
        plot(x, r.top);
    for (int32_t y = r.top; y < r.bottom; ++y)
        plot(r.right, y);
    for (int32_t x = r.right; x > r.left; --x)
        plot(x, r.bottom);
    for (int32_t y = r.bottom; y > r.top; --y)
        plot(r.left, y);
}

void TMiniMapWnd::_drawNoMap()
{
    std::fill(_m_shown.begin(), _m_shown.end(), kWhite565);
    // Two red lines corner to corner, one pixel per row or column along the
    // longer side.
    const int32_t w = _m_width, h = _m_height;
    const int32_t n = std::max(w, h);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = n > 1 ? i * (w - 1) / (n - 1) : 0, y = n > 1 ? i * (h - 1) / (n - 1) : 0;
        _m_shown[y * w + x] = kRed565;
        _m_shown[(h - 1 - y) * w + x] = kRed565;
    }
}

void TMiniMapWnd::_processDrag(const CPoint &point)
{
    CV_ASSERT(_m_pMap);
    const int32_t w = static_cast<int32_t>(_m_pMap->getWidth()), h = static_cast<int32_t>(_m_pMap->getHeight());
    const int32_t cx = point.x * w / S, cy = point.y * h / S;
    const CPoint origin(std::max(0, std::min(cx - _m_viewSize.cx / 2, w - _m_viewSize.cx)),
                        std::max(0, std::min(cy - _m_viewSize.cy / 2, h - _m_viewSize.cy)));
    if (origin != _m_viewOrigin) {
        CV_ASSERT(_m_pController);
        _m_pController->onMoveMapViewRect(this, origin);
    }
}

void TMiniMapWnd::OnLButtonDown(unsigned, CPoint point)
{
    if (!_m_pMap)
        return;
    _m_bDragging = true;
    _processDrag(point);
}

void TMiniMapWnd::OnMouseMove(unsigned, CPoint point)
{
    if (!_m_bDragging || !_m_pMap)
        return;
    // Only an event that later motion has not overtaken.
    GdkWindow *window = _m_hWnd ? gtk_widget_get_window(_m_hWnd) : nullptr;
    if (!window)
        return;
    int x = 0, y = 0;
    GdkModifierType state;
    gdk_window_get_pointer(window, &x, &y, &state);
    if (CPoint(x, y) == point)
        _processDrag(point);
}

void TMiniMapWnd::OnLButtonUp(unsigned, CPoint)
{
    _m_bDragging = false;
    ReleaseCapture();
}

void TMiniMapWnd::OnMouseEnter()
{
    if (!button1Down())
        _m_bDragging = false;
}

void TMiniMapWnd::OnSize(unsigned, int cx, int cy)
{
    if (cx <= 0 || cy <= 0 || !_m_hWnd || !gtk_widget_get_realized(_m_hWnd))
        return;
    _m_width = cx;
    _m_height = cy;
    _m_cells.assign(static_cast<size_t>(cx) * cy, kWhite565);
    _m_shown = _m_cells;
}
