#include "TileLayer.h"

#include "Assert.h"

#include <algorithm>

namespace {

// The cells [first, last) of one axis that meet [0, extent) of the clip
// rectangle, for cells of the given size from origin on.
void cellRange(int origin, unsigned int extent, unsigned int size, unsigned int cells, unsigned int &first,
               unsigned int &last)
{
    const long long lo = -static_cast<long long>(origin);
    const long long hi = static_cast<long long>(extent) - origin;
    const long long s = size;
    const long long f = lo <= 0 ? 0 : lo / s;
    const long long l = hi <= 0 ? 0 : (hi + s - 1) / s;
    first = static_cast<unsigned int>(std::min<long long>(f, cells));
    last = static_cast<unsigned int>(std::min<long long>(l, cells));
}

template <bool kOnlyAnimated>
void drawCells(const TGameMap::TLayer &layer, TZoom zoom, int originX, int originY, unsigned short *pDest,
               unsigned int width, unsigned int height, unsigned int pitch)
{
    CV_ASSERT(zoom >= 0 && zoom < kNumZooms);
    const TZoomTraits &z = akZoomTraits[zoom];
    unsigned int x0, x1, y0, y1;
    cellRange(originX, width, z.m_tileSize, layer.getWidth(), x0, x1);
    cellRange(originY, height, z.m_tileSize, layer.getHeight(), y0, y1);
    for (unsigned int y = y0; y < y1; ++y) {
        const int py = static_cast<int>(originY + static_cast<long long>(y) * z.m_tileSize);
        for (unsigned int x = x0; x < x1; ++x) {
            const int px = static_cast<int>(originX + static_cast<long long>(x) * z.m_tileSize);
            const TGameMap::TLayer::TCell &c = layer.getCell(x, y);
            const TTerrainType terrain = c.getTerrainType();
            const unsigned int river = c.getRiverType(), road = c.getRoadType();
            // a value no tileset stands for (a damaged map) draws nothing
            const bool ground = terrain >= 0 && terrain < kNumTerrainTypes;
            if (kOnlyAnimated && !(ground && isCellAnimated(terrain, c.getTileNum(), river)))
                continue;
            if (ground)
                z.m_pfnDrawTile(akGroundTilesetTraits[terrain].m_pSprite, c.getTileNum(), px, py, pDest, width,
                                height, pitch, c.getBHFlipped(), c.getBVFlipped());
            if (river >= 1 && river <= static_cast<unsigned int>(kNumRiverTilesets))
                z.m_pfnDrawTile(akRiverTilesetTraits[river - 1].m_pSprite, c.getRiverTileNum(), px, py, pDest,
                                width, height, pitch, c.getBRiverHFlipped(), c.getBRiverVFlipped());
            if (road >= 1 && road <= static_cast<unsigned int>(kNumRoadTilesets))
                z.m_pfnDrawTile(akRoadTilesetTraits[road - 1].m_pSprite, c.getRoadTileNum(), px, py, pDest, width,
                                height, pitch, c.getBRoadHFlipped(), c.getBRoadVFlipped());
        }
    }
}

} // namespace

void drawLayerTiles(const TGameMap::TLayer &layer, TZoom zoom, int originX, int originY, unsigned short *pDest,
                    unsigned int width, unsigned int height, unsigned int pitch)
{
    drawCells<false>(layer, zoom, originX, originY, pDest, width, height, pitch);
}

void drawAnimatedLayerTiles(const TGameMap::TLayer &layer, TZoom zoom, int originX, int originY,
                            unsigned short *pDest, unsigned int width, unsigned int height, unsigned int pitch)
{
    drawCells<true>(layer, zoom, originX, originY, pDest, width, height, pitch);
}
