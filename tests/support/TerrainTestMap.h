#ifndef CV_TESTS_SUPPORT_TERRAINTESTMAP_H
#define CV_TESTS_SUPPORT_TERRAINTESTMAP_H

// A new map as the editor makes one: the first level painted water and the
// second level (when there is one) rock with the terrain painting operation,
// so every cell obeys the terrain rules and shows a fitting tile. For map
// tests and benchmarks (header only: the map library is not part of the
// shared test support).
//
//   TGameMap map = makeTerrainTestMap(0, false);   // 36 by 36 of water

#include "PlainObjectFactory.h"
#include "TerrainPlacement.h"

#include <cstdint>
#include <vector>

inline void paintWholeLevel(TGameMap *pMap, bool bSecondLayer, TTerrainType terrainType)
{
    struct TQuiet : TTerrainPlacementOpClient {
    } quiet;
    TTerrainPlacementOp op(&quiet, pMap, bSecondLayer, terrainType, 0);
    op(0, 0, pMap->getWidth(), pMap->getHeight());
}

inline TGameMap makeTerrainTestMap(TGameMap::TSize size, bool bTwoLayer)
{
    static TPlainObjectFactory s_factory;
    static TPlainMapClient s_client;
    TGameMap map(&s_client, &s_factory, size, bTwoLayer);
    paintWholeLevel(&map, false, eTerrainWater);
    if (bTwoLayer)
        paintWholeLevel(&map, true, eTerrainRock);
    return map;
}

// The packed word of every cell of a level, rows from the top, for
// before-and-after comparisons.
inline std::vector<uint32_t> levelCellWords(const TGameMap::TLayer &layer)
{
    std::vector<uint32_t> words;
    for (unsigned int y = 0; y < layer.getHeight(); ++y)
        for (unsigned int x = 0; x < layer.getWidth(); ++x)
            words.push_back(layer.getCell(x, y)._getBits());
    return words;
}

#endif
