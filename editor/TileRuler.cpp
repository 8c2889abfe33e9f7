#include "TileRuler.h"

#include "Assert.h"

// The painting of the rulers follows.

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
}

TTileRuler::~TTileRuler()
{
    if (_m_pPixmap)
        g_object_unref(_m_pPixmap);
    pango_font_description_free(_m_pFont);
}

void TTileRuler::setStartTile(int) {}
void TTileRuler::setZoom(TZoom) {}
void TTileRuler::setRange(unsigned int) {}
void TTileRuler::setHighlight(unsigned int) {}
void TTileRuler::OnSize(unsigned int, int, int) {}
void TTileRuler::OnPaint() {}
int TTileRuler::_computeHighlightPos() const { return 0; }
int TTileRuler::_computeHighlightLength() const { return 0; }
bool TTileRuler::_isHighlightVisible() const { return false; }
int TTileRuler::_cellSize() const { return static_cast<int>(akZoomTraits[_m_zoom].m_tileSize); }
void TTileRuler::_textSize(const char *, int *width, int *height) const { *width = *height = 0; }
void TTileRuler::_drawText(GdkGC *, const char *, int, int) const {}
void TTileRuler::_copyToWindow(const CRect &) {}

TTileHRuler::TTileHRuler(GtkWidget *widget, unsigned int range, TZoom zoom, const PangoFontDescription *font)
    : TTileRuler(widget, range, zoom, font)
{
}
TTileHRuler::~TTileHRuler() {}
void TTileHRuler::OnPaint(const CRect &) {}

TTileVRuler::TTileVRuler(GtkWidget *widget, unsigned int range, TZoom zoom, const PangoFontDescription *font)
    : TTileRuler(widget, range, zoom, font)
{
}
TTileVRuler::~TTileVRuler() {}
void TTileVRuler::OnPaint(const CRect &) {}
std::string TTileVRuler::stackedDigits(unsigned int) { return std::string(); }
