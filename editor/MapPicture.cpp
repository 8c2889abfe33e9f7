#include "MapPicture.h"

#include "Assert.h"
#include "GUIGameObject.h"

#include <algorithm>
#include <cstring>

void TMapPicture::resize(int width, int height)
{
    CV_ASSERT(width >= 0 && height >= 0);
    _m_width = (width + 1) & ~1;
    _m_height = height;
    _m_pixels.assign(static_cast<size_t>(_m_width) * _m_height, kMapBlack);
}

namespace {

typedef TGameMap::TLayer::TCell TCell;

// The rectangle of the picture a repaint may touch: right and bottom
// limited to the picture, an odd width losing its last column.
CRect clampToPicture(const TMapPicture &picture, CRect rect)
{
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, picture.width());
    rect.bottom = std::min(rect.bottom, picture.height());
    if (rect.Width() > 0 && (rect.Width() & 1) != 0)
        --rect.right;
    return rect;
}

struct TTileTarget {
    unsigned short *pDest;
    unsigned int width, height, pitch;
    int left, top; // the rectangle's top-left pixel in the window
};

void fillPictureRect(TMapPicture &picture, int left, int top, int right, int bottom, uint16_t colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.width());
    bottom = std::min(bottom, picture.height());
    for (int y = top; y < bottom; ++y)
        std::fill(picture.row(y) + left, picture.row(y) + right, colour);
}

} // namespace

void copyPictureRect(const TMapPicture &picture, const CRect &rect, unsigned char *pImage, int bpl,
                     TScreenPixels format)
{
    const int l = std::max(rect.left, 0), r = std::min(rect.right, picture.width());
    const int t = std::max(rect.top, 0), b = std::min(rect.bottom, picture.height());
    for (int y = t; y < b; ++y) {
        const uint16_t *src = picture.row(y) + l;
        unsigned char *line = pImage + static_cast<ptrdiff_t>(y) * bpl;
        if (format == eScreenPixels565) {
            std::memcpy(line + l * 2, src, static_cast<size_t>(std::max(r - l, 0)) * 2);
        } else {
            uint32_t *dst = reinterpret_cast<uint32_t *>(line) + l;
            for (int x = 0; x < r - l; ++x) {
                const uint32_t p = src[x];
                dst[x] = ((p & 0xF800) << 8) | ((p & 0x07E0) << 5) | ((p & 0x001F) << 3);
            }
        }
    }
}

CRect cellsUnderPixels(const TMapPaintView &view, const CRect &pixels)
{
    CV_ASSERT(view.pLayer != nullptr);
    const int z = static_cast<int>(akZoomTraits[view.zoom].m_tileSize);
    const int w = static_cast<int>(view.pLayer->getWidth()), h = static_cast<int>(view.pLayer->getHeight());
    CRect cells(pixels.left / z + view.origin.x, pixels.top / z + view.origin.y,
                (pixels.right + z - 1) / z + view.origin.x, (pixels.bottom + z - 1) / z + view.origin.y);
    cells.right = std::min(cells.right, w);
    cells.bottom = std::min(cells.bottom, h);
    cells.left = std::min(cells.left, cells.right);
    cells.top = std::min(cells.top, cells.bottom);
    return cells;
}

namespace {

// Hatches the z by z square at topLeft, only within clip.
void hatchCell(TMapPicture &picture, const CPoint &topLeft, uint16_t colour, int z, const CRect &clip)
{
    const int first = topLeft.x, last = topLeft.x + z - 1;
    const int top = std::max(topLeft.y, clip.top), bottom = std::min(topLeft.y + z, clip.bottom);
    for (int y = top; y < bottom; ++y) {
        const int h = 3 - (y - topLeft.y) % 3;
        uint16_t *row = picture.row(y);
        for (int x = last - h; x >= first; x -= 3)
            if (x >= clip.left && x < clip.right)
                row[x] = colour;
    }
}

} // namespace

void drawCellHatchedRect(TMapPicture &picture, const CPoint &topLeft, uint16_t colour, TZoom zoom)
{
    hatchCell(picture, topLeft, colour, static_cast<int>(akZoomTraits[zoom].m_tileSize),
              CRect(0, 0, picture.width(), picture.height()));
}

void drawMapRect(TMapPicture &picture, const TMapPaintView &view, CRect rect)
{
    CV_ASSERT(view.pLayer != nullptr);
    CV_ASSERT(view.zoom >= 0 && view.zoom < kNumZooms);
    rect = clampToPicture(picture, rect);
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const TGameMap::TLayer &layer = *view.pLayer;
    const TZoomTraits &traits = akZoomTraits[view.zoom];
    const int z = static_cast<int>(traits.m_tileSize);
    const CRect cells = cellsUnderPixels(view, rect);
    const CPoint origin = view.origin;

    // Tiles go into the rectangle alone, placed relative to its top-left pixel.
    unsigned short *pDest = picture.row(rect.top) + rect.left;
    const unsigned int tw = static_cast<unsigned int>(rect.Width()), th = static_cast<unsigned int>(rect.Height());
    const unsigned int pitch = static_cast<unsigned int>(picture.pitch());
    auto cellX = [&](int x) { return (x - origin.x) * z - rect.left; };
    auto cellY = [&](int y) { return (y - origin.y) * z - rect.top; };

    for (int y = cells.top; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) {
            const TCell &c = layer.getCell(x, y);
            const TTerrainType terrain = c.getTerrainType();
            if (terrain >= 0 && terrain < kNumTerrainTypes)
                traits.m_pfnDrawTile(akGroundTilesetTraits[terrain].m_pSprite, c.getTileNum(), cellX(x), cellY(y),
                                     pDest, tw, th, pitch, c.getBHFlipped(), c.getBVFlipped());
        }
    for (int y = cells.top; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) {
            const TCell &c = layer.getCell(x, y);
            const unsigned int river = c.getRiverType();
            if (river >= 1 && river <= static_cast<unsigned int>(kNumRiverTilesets))
                traits.m_pfnDrawTile(akRiverTilesetTraits[river - 1].m_pSprite, c.getRiverTileNum(), cellX(x),
                                     cellY(y), pDest, tw, th, pitch, c.getBRiverHFlipped(), c.getBRiverVFlipped());
        }
    // Roads straddle the cell borders, half a cell lower: the row above the
    // range reaches into it.
    for (int y = std::max(cells.top - 1, 0); y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) {
            const TCell &c = layer.getCell(x, y);
            const unsigned int road = c.getRoadType();
            if (road >= 1 && road <= static_cast<unsigned int>(kNumRoadTilesets))
                traits.m_pfnDrawTile(akRoadTilesetTraits[road - 1].m_pSprite, c.getRoadTileNum(), cellX(x),
                                     cellY(y) + z / 2, pDest, tw, th, pitch, c.getBRoadHFlipped(),
                                     c.getBRoadVFlipped());
        }

    TObjectDrawTarget target(picture.data(), picture.width(), picture.height(), picture.pitch());
    target.setClip(rect.left, rect.top, rect.right, rect.bottom);
    const unsigned int counter = view.animationCounter;
    // The bottom-right pixel of a cell.
    auto anchorX = [&](int x) { return (x - origin.x + 1) * z - 1; };
    auto anchorY = [&](int y) { return (y - origin.y + 1) * z - 1; };

    // One pass over the cells' objects: underlays (the cell's leading
    // underlay objects), then shadows, then the objects standing on the
    // cells, later ones over earlier ones. Each draws only its part on the cell.
    enum TPass { eUnderlays, eShadows, eObjects };
    for (TPass pass : {eUnderlays, eShadows, eObjects})
        for (int y = cells.top; y < cells.bottom; ++y)
            for (int x = cells.left; x < cells.right; ++x) {
                const unsigned int n =
                    pass == eShadows ? layer.getNumShadowIDsAtCell(x, y) : layer.getNumObjectIDsAtCell(x, y);
                for (unsigned int i = 0; i < n; ++i) {
                    const TMapLayerObjectID id =
                        pass == eShadows ? layer.getShadowIDAtCell(x, y, i) : layer.getObjectIDAtCell(x, y, i);
                    const TGameObject &obj = layer.getObject(id);
                    if (pass == eUnderlays && !obj.getBUnderlay())
                        break;
                    if (pass == eObjects && obj.getBUnderlay())
                        continue;
                    const TGUIGameObject *gui = dynamic_cast<const TGUIGameObject *>(&obj);
                    if (gui == nullptr)
                        continue;
                    const TTilePoint loc = layer.getObjectLoc(id);
                    if (pass == eShadows)
                        gui->drawCellShadow(counter, loc.x() - x, loc.y() - y, target, anchorX(x), anchorY(y),
                                            view.zoom);
                    else
                        gui->drawCell(counter, loc.x() - x, loc.y() - y, target, anchorX(x), anchorY(y), view.zoom);
                }
            }

    if (view.bShowPassability) {
        // The first object of the cell whose footprint cell there is a
        // trigger or blocked decides.
        for (int y = cells.top; y < cells.bottom; ++y)
            for (int x = cells.left; x < cells.right; ++x) {
                const unsigned int n = layer.getNumObjectIDsAtCell(x, y);
                for (unsigned int i = 0; i < n; ++i) {
                    const TMapLayerObjectID id = layer.getObjectIDAtCell(x, y, i);
                    const TGameObject &obj = layer.getObject(id);
                    const TTilePoint loc = layer.getObjectLoc(id);
                    const unsigned int fx = loc.x() - x, fy = loc.y() - y;
                    const bool trigger = obj.getBCellTrigger(fx, fy);
                    if (!trigger && obj.getBCellPassable(fx, fy))
                        continue;
                    hatchCell(picture, CPoint((x - origin.x) * z, (y - origin.y) * z),
                              trigger ? kMapTrigger : kMapBlocked, z, rect);
                    break;
                }
            }
    }

    if (view.bShowGrid) {
        // Lines at the first and last pixel of every cell, limited to the rectangle.
        for (int x = cells.left; x < cells.right; ++x) {
            const int px[2] = {(x - origin.x) * z, (x - origin.x) * z + z - 1};
            for (int p : px)
                if (p >= rect.left && p < rect.right)
                    for (int y = rect.top; y < rect.bottom; ++y)
                        picture.row(y)[p] = kMapBlack;
        }
        for (int y = cells.top; y < cells.bottom; ++y) {
            const int py[2] = {(y - origin.y) * z, (y - origin.y) * z + z - 1};
            for (int p : py)
                if (p >= rect.top && p < rect.bottom)
                    std::fill(picture.row(p) + rect.left, picture.row(p) + rect.right, kMapBlack);
        }
    }

    // Beyond the map.
    const int w = static_cast<int>(layer.getWidth()), h = static_cast<int>(layer.getHeight());
    if (w < (rect.right + z - 1) / z + origin.x)
        fillPictureRect(picture, std::max(rect.left, (w - origin.x) * z), rect.top, rect.right, rect.bottom,
                        kMapBlack);
    if (h < (rect.bottom + z - 1) / z + origin.y)
        fillPictureRect(picture, rect.left, std::max(rect.top, (h - origin.y) * z), rect.right, rect.bottom,
                        kMapBlack);
}
