#ifndef CV_EDITOR_MAPPICTURE_H
#define CV_EDITOR_MAPPICTURE_H

// The map editing window's own 16-bit RGB565 picture and the drawing of a
// rectangle of it from one level of a map: terrain, rivers, roads (half a
// cell lower), underlays, shadows, objects, the passability hatching, the
// grid and the black area beyond the map. It needs no display, so the tests
// and the benchmarks call it as the window does.
//
// Cells are z pixels square (akZoomTraits[zoom].m_tileSize); cell (x, y) of
// the level covers the pixels ((x - origin.x) * z, (y - origin.y) * z) up
// to one pixel short of ((x - origin.x + 1) * z, (y - origin.y + 1) * z).

#include "GameMap.h"
#include "Tile.h"
#include "stdafx.h"

#include <cstdint>
#include <vector>

// A picture whose width is even, so that its rows (width * 2 bytes) follow
// each other without spare bytes.
class TMapPicture {
public:
    TMapPicture() : _m_width(0), _m_height(0) {}

    // A picture of at least width (rounded up to even) by height pixels;
    // the pixels are black afterwards.
    void resize(int width, int height);

    int width() const { return _m_width; }
    int height() const { return _m_height; }
    int pitch() const { return _m_width * 2; } // bytes
    bool empty() const { return _m_width == 0 || _m_height == 0; }

    uint16_t *row(int y) { return _m_pixels.data() + static_cast<size_t>(y) * _m_width; }
    const uint16_t *row(int y) const { return _m_pixels.data() + static_cast<size_t>(y) * _m_width; }
    uint16_t pixel(int x, int y) const { return row(y)[x]; }
    uint16_t *data() { return _m_pixels.data(); }
    const uint16_t *data() const { return _m_pixels.data(); }

private:
    int _m_width, _m_height;
    std::vector<uint16_t> _m_pixels;
};

// What a repaint shows.
struct TMapPaintView {
    const TGameMap::TLayer *pLayer;
    CPoint origin;             // the cell at the picture's top-left corner
    TZoom zoom;
    bool bShowGrid;
    bool bShowPassability;
    unsigned int animationCounter; // added to each object's own offset
};

// Colours of the map picture (RGB565).
const uint16_t kMapBlack = 0x0000;
const uint16_t kMapBlocked = 0xf800;  // red
const uint16_t kMapTrigger = 0xffe0;  // yellow

// Draws the rectangle (window pixels, right and bottom exclusive) of the
// picture. The right and bottom are first limited to the picture, and an odd
// width loses its last column. Only the cells under the rectangle are drawn;
// pixels outside it are left alone.
void drawMapRect(TMapPicture &picture, const TMapPaintView &view, CRect rect);

// The cells under a rectangle of pixels: left / z + origin.x .. (right + z -
// 1) / z + origin.x, likewise for y, the right and bottom limited to the
// level's size (an empty rectangle of cells when the pixels lie beyond it).
CRect cellsUnderPixels(const TMapPaintView &view, const CRect &pixels);

// How a display of depth 16 or 24 takes the picture's pixels: 16-bit
// RGB565 as they are, or 32-bit words widened as red (p & 0xF800) << 8,
// green (p & 0x07E0) << 5, blue (p & 0x001F) << 3.
enum TScreenPixels { eScreenPixels565, eScreenPixels888 };

// Copies the rectangle (limited to the picture) into an image of the
// picture's size whose rows start bpl bytes apart, at the same place.
void copyPictureRect(const TMapPicture &picture, const CRect &rect, unsigned char *pImage, int bpl,
                     TScreenPixels format);

// Stripes of a third of a z by z square at topLeft (clipped to the
// picture): in each row every third pixel, starting 3, 2, 1, 3, 2, 1 ...
// pixels left of the square's last column.
void drawCellHatchedRect(TMapPicture &picture, const CPoint &topLeft, uint16_t colour, TZoom zoom);

#endif
