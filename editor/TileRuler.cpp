#include "TileRuler.h"

#include "Assert.h"

#include <algorithm>
#include <cstdio>

namespace {

GdkGC *solidGC(GdkDrawable *d, bool white)
{
    GdkGC *gc = gdk_gc_new(d);
    GdkColor c;
    c.pixel = 0;
    c.red = c.green = c.blue = white ? 0xffff : 0;
    gdk_gc_set_rgb_fg_color(gc, &c);
    return gc;
}

} // namespace

TTileRuler::TTileRuler(GtkWidget *widget, unsigned int range, TZoom zoom, const PangoFontDescription *font)
    : _m_thickness(0), _m_startTile(0), _m_range(range), _m_highlight(range), _m_zoom(zoom), _m_pPixmap(nullptr),
      _m_pFont(nullptr), _m_pLayout(nullptr)
{
    CV_ASSERT(widget != nullptr);
    CV_ASSERT(font != nullptr);
    CV_ASSERT(range > 0);
    CV_ASSERT(zoom >= 0 && zoom < kNumZooms);
    _m_hWnd = widget;
    _m_pFont = pango_font_description_copy(font);
    _m_pLayout = gtk_widget_create_pango_layout(widget, nullptr);
    pango_layout_set_font_description(_m_pLayout, _m_pFont);
    int w = 0, h = 0;
    _textSize("0123456789", &w, &h);
    _m_thickness = h + 3;
}

TTileRuler::~TTileRuler()
{
    if (_m_pPixmap)
        g_object_unref(_m_pPixmap);
    g_object_unref(_m_pLayout);
    pango_font_description_free(_m_pFont);
}

int TTileRuler::_cellSize() const
{
    return static_cast<int>(akZoomTraits[_m_zoom].m_tileSize);
}

void TTileRuler::_textSize(const char *text, int *width, int *height) const
{
    pango_layout_set_text(_m_pLayout, text, -1);
    pango_layout_get_pixel_size(_m_pLayout, width, height);
}

void TTileRuler::_drawText(GdkGC *gc, const char *text, int x, int top) const
{
    pango_layout_set_text(_m_pLayout, text, -1);
    gdk_draw_layout(_m_pPixmap, gc, x, top, _m_pLayout);
}

void TTileRuler::setStartTile(int tile)
{
    CV_ASSERT(tile >= 0 && static_cast<unsigned int>(tile) < _m_range);
    if (tile == _m_startTile)
        return;
    _m_startTile = tile;
    OnPaint();
}

void TTileRuler::setZoom(TZoom zoom)
{
    CV_ASSERT(zoom >= 0 && zoom < kNumZooms);
    if (zoom == _m_zoom)
        return;
    _m_zoom = zoom;
    OnPaint();
}

void TTileRuler::setRange(unsigned int range)
{
    CV_ASSERT(range > 0);
    _m_range = range;
    _m_highlight = range;
    _m_highlightText.clear();
    _m_startTile = 0;
    // Repainted whole even when the first tile stays 0: the old highlight goes.
    OnPaint();
}

void TTileRuler::setHighlight(unsigned int tile)
{
    tile = std::min(tile, _m_range);
    if (tile == _m_highlight)
        return;
    _m_highlight = tile;
    char text[20];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(tile));
    _m_highlightText = tile < _m_range ? text : "";
    OnPaint();
}

void TTileRuler::OnSize(unsigned int, int cx, int cy)
{
    GdkWindow *window = gtk_widget_get_window(_m_hWnd);
    if (cx == 0 || cy == 0 || window == nullptr)
        return;
    if (_m_pPixmap)
        g_object_unref(_m_pPixmap);
    _m_pPixmap = gdk_pixmap_new(window, cx, cy, -1);
}

void TTileRuler::OnPaint()
{
    if (_m_hWnd == nullptr)
        return;
    CRect all;
    GetClientRect(&all);
    OnPaint(all);
}

int TTileRuler::_computeHighlightLength() const
{
    int w = 0, h = 0;
    _textSize(_m_highlightText.c_str(), &w, &h);
    return std::max(_cellSize(), w + 4);
}

int TTileRuler::_computeHighlightPos() const
{
    const int w = _cellSize();
    return w * (static_cast<int>(_m_highlight) - _m_startTile) - (_computeHighlightLength() - w) / 2;
}

bool TTileRuler::_isHighlightVisible() const
{
    return static_cast<unsigned int>(_m_startTile) <= _m_highlight && _m_highlight < _m_range;
}

void TTileRuler::_copyToWindow(const CRect &rect)
{
    GdkWindow *window = gtk_widget_get_window(_m_hWnd);
    if (window == nullptr || _m_pPixmap == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    GdkGC *gc = gdk_gc_new(window);
    gdk_draw_drawable(window, gc, _m_pPixmap, rect.left, rect.top, rect.left, rect.top, rect.Width(),
                      rect.Height());
    g_object_unref(gc);
}

// ---------------------------------------------------------------- column ruler

TTileHRuler::TTileHRuler(GtkWidget *widget, unsigned int range, TZoom zoom, const PangoFontDescription *font)
    : TTileRuler(widget, range, zoom, font)
{
    int w = -1, h = -1;
    gtk_widget_get_size_request(widget, &w, &h);
    gtk_widget_set_size_request(widget, w, _m_thickness);
}

TTileHRuler::~TTileHRuler() {}

void TTileHRuler::OnPaint(const CRect &dirty)
{
    if (_m_hWnd == nullptr || _m_pPixmap == nullptr)
        return;
    const int w = _cellSize(), T = _m_thickness, S = _m_startTile;
    CRect rect = dirty;
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    GdkRectangle clip;
    CRect::CRect_to_gdk_rectangle(&rect, &clip);
    GdkGC *black = solidGC(_m_pPixmap, false), *white = solidGC(_m_pPixmap, true);
    gdk_gc_set_clip_rectangle(white, &clip);
    gdk_draw_rectangle(_m_pPixmap, white, TRUE, rect.left, rect.top, rect.Width(), rect.Height());
    const int fromX = rect.left / w + S;
    if (fromX < static_cast<int>(_m_range)) {
        const int toX = std::min((rect.right + w - 1) / w + S, static_cast<int>(_m_range));
        gdk_gc_set_clip_rectangle(black, &clip);
        for (int i = fromX; i < toX; ++i) {
            const int x = (i - S) * w + w - 1;
            gdk_draw_line(_m_pPixmap, black, x, 0, x, T + 1);
        }
        for (int i = fromX; i < toX; ++i) {
            CRect cell((i - S) * w, 0, (i - S) * w + w - 1, T);
            CRect shown;
            if (!shown.IntersectRect(cell, rect))
                continue;
            GdkRectangle g;
            CRect::CRect_to_gdk_rectangle(&shown, &g);
            gdk_gc_set_clip_rectangle(black, &g);
            char text[20];
            std::snprintf(text, sizeof text, "%d", i);
            int tw = 0, th = 0;
            _textSize(text, &tw, &th);
            _drawText(black, text, cell.left + (w - tw) / 2, (T - th) / 2);
        }
        gdk_gc_set_clip_rectangle(black, nullptr);
    }
    if (_isHighlightVisible()) {
        const int pos = _computeHighlightPos(), box = _computeHighlightLength();
        if (pos < rect.right && pos + box > rect.left) {
            gdk_gc_set_clip_rectangle(black, &clip);
            gdk_draw_rectangle(_m_pPixmap, black, TRUE, pos, 0, box, T);
            int tw = 0, th = 0;
            _textSize(_m_highlightText.c_str(), &tw, &th);
            _drawText(white, _m_highlightText.c_str(), pos + (box - tw) / 2, (T - th) / 2);
        }
    }
    g_object_unref(black);
    g_object_unref(white);
    _copyToWindow(rect);
}

// ---------------------------------------------------------------- row ruler

TTileVRuler::TTileVRuler(GtkWidget *widget, unsigned int range, TZoom zoom, const PangoFontDescription *font)
    : TTileRuler(widget, range, zoom, font)
{
    int w = -1, h = -1;
    gtk_widget_get_size_request(widget, &w, &h);
    gtk_widget_set_size_request(widget, _m_thickness, h);
}

TTileVRuler::~TTileVRuler() {}

std::vector<std::string> TTileVRuler::stackedDigits(unsigned int row)
{
    std::vector<std::string> lines;
    if (row >= 10)
        lines.push_back(std::to_string(row / 10));
    lines.push_back(std::to_string(row % 10));
    return lines;
}

void TTileVRuler::OnPaint(const CRect &)
{
    if (_m_hWnd == nullptr || _m_pPixmap == nullptr)
        return;
    CRect all;
    GetClientRect(&all);
    const int w = _cellSize(), T = _m_thickness, S = _m_startTile;
    GdkGC *black = solidGC(_m_pPixmap, false), *white = solidGC(_m_pPixmap, true);
    gdk_draw_rectangle(_m_pPixmap, white, TRUE, 0, 0, all.Width(), all.Height());
    if (_isHighlightVisible()) {
        const int pos = _computeHighlightPos(), box = _computeHighlightLength();
        if (pos < all.bottom && pos + box > 0)
            gdk_draw_rectangle(_m_pPixmap, black, TRUE, 0, pos, T, box);
    }
    if (S < static_cast<int>(_m_range)) {
        const int toY = std::min((all.Height() + w - 1) / w + S, static_cast<int>(_m_range));
        for (int i = S; i < toY; ++i) {
            const int rowTop = (i - S) * w;
            gdk_draw_line(_m_pPixmap, black, 0, rowTop + w - 1, T + 1, rowTop + w - 1);
            // The tens above the units, one pixel apart, centred together.
            const std::vector<std::string> lines = stackedDigits(static_cast<unsigned int>(i));
            int sw = 0, sh = 0;
            int lw[2] = {0, 0}, lh[2] = {0, 0};
            for (size_t k = 0; k < lines.size(); ++k) {
                _textSize(lines[k].c_str(), &lw[k], &lh[k]);
                sw = std::max(sw, lw[k]);
                sh += lh[k];
            }
            GdkGC *gc = static_cast<unsigned int>(i) == _m_highlight ? white : black;
            int top = (w - sh) / 2 + rowTop;
            for (size_t k = 0; k < lines.size(); ++k) {
                _drawText(gc, lines[k].c_str(), (all.Width() - sw) / 2, top);
                top += lh[k] + 1;
            }
        }
    }
    g_object_unref(black);
    g_object_unref(white);
    _copyToWindow(all);
}
