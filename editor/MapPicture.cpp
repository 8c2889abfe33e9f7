#include "MapPicture.h"

#include "Assert.h"

// The drawing of the map follows.

void TMapPicture::resize(int width, int height)
{
    CV_ASSERT(width >= 0 && height >= 0);
    _m_width = (width + 1) & ~1;
    _m_height = height;
    _m_pixels.assign(static_cast<size_t>(_m_width) * _m_height, 0);
}

void drawMapRect(TMapPicture &, const TMapPaintView &, CRect) {}
CRect cellsUnderPixels(const TMapPaintView &, const CRect &) { return CRect(); }
void drawCellHatchedRect(TMapPicture &, const CPoint &, uint16_t, TZoom) {}
