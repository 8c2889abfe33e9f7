#include "MapPicture.h"

#include "Assert.h"
#include "GUIGameObject.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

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

namespace {

typedef TGameMap::TLayer::_TObjectCellInfo TObjectCellInfo;

// What a repaint learns of an object at the first cell that shows it.
struct TPaintObject {
    unsigned int generation;    // the repaint that filled the entry
    const TGameObject *pObj;
    const TGUIGameObject *pGui; // null: not an editor object, not drawn
    int locX, locY;
    bool bUnderlay;
};

// Kept from one repaint to the next, so that a repaint allocates nothing
// once these have grown to the level's objects and the window's cells.
struct TPaintScratch {
    unsigned int generation = 0;
    std::vector<TPaintObject> objects; // by object id; valid where generation matches
    std::vector<const TCell *> cells;  // the repaint's cells, row after row
};

TPaintScratch &paintScratch()
{
    thread_local TPaintScratch s_scratch;
    return s_scratch;
}

// Starts a repaint: every entry of the object table is out of date.
void nextGeneration(TPaintScratch &s)
{
    if (++s.generation == 0) {
        for (TPaintObject &o : s.objects)
            o.generation = 0;
        s.generation = 1;
    }
}

// The editor part of an object. Within objects of one class it lies at one
// distance from the model part, so the dynamic_cast is made once per class
// and thread and its distance kept.
const TGUIGameObject *guiPartOf(const TGameObject &obj)
{
    struct TClassPart {
        ptrdiff_t offset; // from the model part to the editor part
        bool bGui;
    };
    thread_local std::unordered_map<const std::type_info *, TClassPart> s_parts;
    const std::type_info *pClass = &typeid(obj);
    const auto found = s_parts.find(pClass);
    if (found != s_parts.end())
        return found->second.bGui ? reinterpret_cast<const TGUIGameObject *>(reinterpret_cast<const char *>(&obj) +
                                                                             found->second.offset)
                                  : nullptr;
    const TGUIGameObject *gui = dynamic_cast<const TGUIGameObject *>(&obj);
    s_parts[pClass] = TClassPart{
        gui != nullptr ? reinterpret_cast<const char *>(gui) - reinterpret_cast<const char *>(&obj) : 0, gui != nullptr};
    return gui;
}

const TPaintObject &paintObject(TPaintScratch &s, const TGameMap::TLayer &layer, TMapLayerObjectID id)
{
    if (id >= s.objects.size())
        s.objects.resize(static_cast<size_t>(id) + 1, TPaintObject{0, nullptr, nullptr, 0, 0, false});
    TPaintObject &o = s.objects[id];
    if (o.generation != s.generation) {
        o.generation = s.generation;
        o.pObj = &layer.getObject(id);
        o.pGui = guiPartOf(*o.pObj);
        const TTilePoint loc = layer.getObjectLoc(id);
        o.locX = static_cast<int>(loc.x());
        o.locY = static_cast<int>(loc.y());
        o.bUnderlay = o.pObj->getBUnderlay();
    }
    return o;
}

} // namespace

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

    // The cells are looked up once: the rows of the rectangle and the one
    // above it, whose roads reach half a cell down into it.
    TPaintScratch &scratch = paintScratch();
    nextGeneration(scratch);
    const int firstRow = std::max(cells.top - 1, 0);
    const int numCols = cells.Width();
    scratch.cells.clear();
    for (int y = firstRow; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x)
            scratch.cells.push_back(&layer.getCell(x, y));
    auto cellAt = [&](int x, int y) -> const TCell & {
        return *scratch.cells[static_cast<size_t>(y - firstRow) * numCols + (x - cells.left)];
    };

    // Tiles go into the rectangle alone, placed relative to its top-left
    // pixel. Ground and river tiles cover their own cell exactly; roads,
    // half a cell lower, go over both rows they straddle.
    unsigned short *pDest = picture.row(rect.top) + rect.left;
    const unsigned int tw = static_cast<unsigned int>(rect.Width()), th = static_cast<unsigned int>(rect.Height());
    const unsigned int pitch = static_cast<unsigned int>(picture.pitch());
    auto cellX = [&](int x) { return (x - origin.x) * z - rect.left; };
    auto cellY = [&](int y) { return (y - origin.y) * z - rect.top; };

    for (int y = cells.top; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) {
            const TCell &c = cellAt(x, y);
            const TTerrainType terrain = c.getTerrainType();
            if (terrain >= 0 && terrain < kNumTerrainTypes)
                traits.m_pfnDrawTile(akGroundTilesetTraits[terrain].m_pSprite, c.getTileNum(), cellX(x), cellY(y),
                                     pDest, tw, th, pitch, c.getBHFlipped(), c.getBVFlipped());
            const unsigned int river = c.getRiverType();
            if (river >= 1 && river <= static_cast<unsigned int>(kNumRiverTilesets))
                traits.m_pfnDrawTile(akRiverTilesetTraits[river - 1].m_pSprite, c.getRiverTileNum(), cellX(x),
                                     cellY(y), pDest, tw, th, pitch, c.getBRiverHFlipped(), c.getBRiverVFlipped());
        }
    for (int y = firstRow; y < cells.bottom; ++y)
        for (int x = cells.left; x < cells.right; ++x) {
            const TCell &c = cellAt(x, y);
            const unsigned int road = c.getRoadType();
            if (road >= 1 && road <= static_cast<unsigned int>(kNumRoadTilesets))
                traits.m_pfnDrawTile(akRoadTilesetTraits[road - 1].m_pSprite, c.getRoadTileNum(), cellX(x),
                                     cellY(y) + z / 2, pDest, tw, th, pitch, c.getBRoadHFlipped(),
                                     c.getBRoadVFlipped());
        }

    TObjectDrawTarget target(picture.data(), picture.width(), picture.height(), picture.pitch());
    target.setClip(rect.left, rect.top, rect.right, rect.bottom);
    const unsigned int counter = view.animationCounter;

    // Each cell's objects, each drawing only its part on the cell: the
    // cell's leading underlay objects, then the shadows falling on it, then
    // the objects standing on it, later ones over earlier ones; then the
    // passability hatching, where the first object of the cell whose
    // footprint cell there is a trigger or blocked decides.
    for (int x = cells.left; x < cells.right && cells.top + 1 < cells.bottom; ++x) {
        __builtin_prefetch(cellAt(x, cells.top + 1)._getObjInfo().getConst());
        __builtin_prefetch(cellAt(x, cells.top + 1)._getShadows().getConst());
    }
    for (int y = cells.top; y < cells.bottom; ++y) {
        // The cells' lists lie apart from the cells, their entries apart
        // from the lists: while this row is drawn, the lists two rows on
        // and the entries of the next row's lists are fetched.
        if (y + 2 < cells.bottom)
            for (int x = cells.left; x < cells.right; ++x) {
                const TCell &c = cellAt(x, y + 2);
                __builtin_prefetch(c._getObjInfo().getConst());
                __builtin_prefetch(c._getShadows().getConst());
            }
        if (y + 1 < cells.bottom)
            for (int x = cells.left; x < cells.right; ++x) {
                const TCell &c = cellAt(x, y + 1);
                if (const std::vector<TObjectCellInfo> *p = c._getObjInfo().getConst())
                    __builtin_prefetch(p->data());
                if (const std::vector<TMapLayerObjectID> *p = c._getShadows().getConst())
                    __builtin_prefetch(p->data());
            }
        for (int x = cells.left; x < cells.right; ++x) {
            const TCell &c = cellAt(x, y);
            const std::vector<TObjectCellInfo> *pObjects = c._getObjInfo().getConst();
            const std::vector<TMapLayerObjectID> *pShadows = c._getShadows().getConst();
            if (pObjects == nullptr && pShadows == nullptr)
                continue;
            // The bottom-right pixel of the cell.
            const int ax = (x - origin.x + 1) * z - 1, ay = (y - origin.y + 1) * z - 1;
            if (pObjects != nullptr)
                for (const TObjectCellInfo &info : *pObjects) {
                    const TPaintObject &o = paintObject(scratch, layer, info.m_id);
                    if (!o.bUnderlay)
                        break;
                    if (o.pGui != nullptr)
                        o.pGui->drawCell(counter, static_cast<unsigned int>(o.locX - x),
                                         static_cast<unsigned int>(o.locY - y), target, ax, ay, view.zoom);
                }
            if (pShadows != nullptr)
                for (const TMapLayerObjectID id : *pShadows) {
                    const TPaintObject &o = paintObject(scratch, layer, id);
                    if (o.pGui != nullptr)
                        o.pGui->drawCellShadow(counter, static_cast<unsigned int>(o.locX - x),
                                               static_cast<unsigned int>(o.locY - y), target, ax, ay, view.zoom);
                }
            if (pObjects == nullptr)
                continue;
            for (const TObjectCellInfo &info : *pObjects) {
                const TPaintObject &o = paintObject(scratch, layer, info.m_id);
                if (!o.bUnderlay && o.pGui != nullptr)
                    o.pGui->drawCell(counter, static_cast<unsigned int>(o.locX - x),
                                     static_cast<unsigned int>(o.locY - y), target, ax, ay, view.zoom);
            }
            if (!view.bShowPassability)
                continue;
            for (const TObjectCellInfo &info : *pObjects) {
                const TPaintObject &o = paintObject(scratch, layer, info.m_id);
                const unsigned int fx = static_cast<unsigned int>(o.locX - x), fy = static_cast<unsigned int>(o.locY - y);
                const bool trigger = o.pObj->getBCellTrigger(fx, fy);
                if (!trigger && o.pObj->getBCellPassable(fx, fy))
                    continue;
                hatchCell(picture, CPoint((x - origin.x) * z, (y - origin.y) * z), trigger ? kMapTrigger : kMapBlocked,
                          z, rect);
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
