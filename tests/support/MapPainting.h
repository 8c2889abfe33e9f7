#ifndef CV_TESTS_SUPPORT_MAPPAINTING_H
#define CV_TESTS_SUPPORT_MAPPAINTING_H

// Small map edits for tests that build their maps by hand: a whole level of
// one terrain, and an object of a template created and placed through the
// map's own createObject and placeObject (with the map's limits and rules).

#include "GameMap.h"
#include "TestObjectFactory.h"

inline void paintTestLevel(TGameMap *pMap, bool bSecondLayer, TTerrainType terrain)
{
    TGameMap::TLayer *pLayer = pMap->getPLayer(bSecondLayer);
    for (unsigned int y = 0; y < pLayer->getHeight(); ++y)
        for (unsigned int x = 0; x < pLayer->getWidth(); ++x)
            pLayer->getPCell(x, y)->setTerrainType(terrain);
}

inline TMapLayerObjectID placeTestObject(TGameMap *pMap, const TObjectType &type, unsigned int x, unsigned int y,
                                         TPlayer owner = ePlayerNone, bool bSecondLayer = false)
{
    TTestObjectPtr obj(pMap->createObject(type, owner, &testAllocator));
    TTileExtent extent;
    return pMap->placeObject(bSecondLayer, *obj, x, y, &extent);
}

#endif
