#include "MapBuilder.h"

#include "GameObject.h"
#include "ObjectType.h"
#include "TestObjectFactory.h"

#include <cstdlib>
#include <memory>
#include <random>

void paintSeededTerrain(TGameMap *pMap, bool bSecondLayer, unsigned int seed)
{
    static const TTerrainType kLand[] = {eTerrainDirt,  eTerrainSand,         eTerrainGrass, eTerrainSnow,
                                         eTerrainSwamp, eTerrainRough,        eTerrainLava,  eTerrainSubterranean};
    std::mt19937 rng(seed * 2654435761u + (bSecondLayer ? 1u : 0u));
    TGameMap::TLayer *pLayer = pMap->getPLayer(bSecondLayer);
    unsigned int side = pLayer->getWidth();
    const unsigned int kPatch = 4;
    for (unsigned int py = 0; py < side; py += kPatch)
        for (unsigned int px = 0; px < side; px += kPatch) {
            TTerrainType t = rng() % 5 == 0 ? eTerrainWater : kLand[rng() % 8];
            for (unsigned int y = py; y < py + kPatch && y < side; ++y)
                for (unsigned int x = px; x < px + kPatch && x < side; ++x) {
                    TGameMap::TLayer::TCell *pCell = pLayer->getPCell(x, y);
                    pCell->setTerrainType(t);
                    pCell->setTileNum(rng() % 8);
                }
        }
}

void paintSeededLines(TGameMap *pMap, bool bSecondLayer, unsigned int seed)
{
    std::mt19937 rng(seed * 40503u + (bSecondLayer ? 7u : 3u));
    TGameMap::TLayer *pLayer = pMap->getPLayer(bSecondLayer);
    const unsigned int side = pLayer->getWidth();
    for (unsigned int k = 0; k < side / 3; ++k) {
        const bool river = k % 2 == 0, across = rng() % 2 == 0;
        const unsigned int type = river ? 1 + rng() % 4 : 1 + rng() % 3;
        const unsigned int fixed = rng() % side, start = rng() % side, length = 3 + rng() % (side / 2);
        for (unsigned int i = start; i < start + length && i < side; ++i) {
            TGameMap::TLayer::TCell *pCell = across ? pLayer->getPCell(i, fixed) : pLayer->getPCell(fixed, i);
            if (river) {
                pCell->setRiverType(TRiverType(type));
                pCell->setRiverTileNum(rng() % 13);
                pCell->setBRiverHFlipped(rng() % 2 == 0);
                pCell->setBRiverVFlipped(rng() % 2 == 0);
            } else {
                pCell->setRoadType(TRoadType(type));
                pCell->setRoadTileNum(rng() % 17);
                pCell->setBRoadHFlipped(rng() % 2 == 0);
                pCell->setBRoadVFlipped(rng() % 2 == 0);
            }
        }
    }
}

unsigned int countMapObjects(const TGameMap &map)
{
    unsigned int n = map.getLayer(false).getNumObjects();
    if (map.isTwoLayer())
        n += map.getLayer(true).getNumObjects();
    return n;
}

TGameMap buildSeededMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGameMap::TSize size,
                        bool bTwoLayer, unsigned int numObjects, unsigned int seed)
{
    TGameMap map(pClient, pFactory, size, bTwoLayer);
    paintSeededTerrain(&map, false, seed);
    if (bTwoLayer)
        paintSeededTerrain(&map, true, seed);
    // Hero prototypes are picked with rand: seed it too, so that the same
    // seed gives the same map.
    std::srand(seed);
    std::mt19937 rng(seed);
    const TObjectTypeTable &table = *kObjectTypeTable;
    if (table.size() == 0)
        return map;
    unsigned int side = map.getWidth();
    unsigned int placed = 0;
    for (unsigned int attempt = 0; attempt < numObjects * 40 && placed < numObjects; ++attempt) {
        const TObjectType &type = table[rng() % table.size()];
        TPlayer player = TPlayer(static_cast<int>(rng() % 9) - 1);
        bool second = bTwoLayer && rng() % 2 == 1;
        unsigned int x = rng() % (side + 1);
        unsigned int y = rng() % (side + 1);
        if (!map.canCreate(type, player))
            continue;
        TTestObjectPtr obj;
        try {
            obj.reset(map.createObject(type, player, &testAllocator));
        } catch (const TCreateObjectFailure &) {
            continue;
        }
        if (!map.isValidPlacement(*obj, second, x, y))
            continue;
        TTileExtent extent;
        try {
            map.placeObject(second, *obj, x, y, &extent);
            ++placed;
        } catch (const TPlaceObjectFailure &) {
        }
    }
    return map;
}
