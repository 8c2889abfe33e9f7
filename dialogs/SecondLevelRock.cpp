#include "MapSpecsRules.h"

#include "Assert.h"

void addRockSecondLevel(TGameMap *pMap, unsigned int specialTileFrequency)
{
    CV_ASSERT(pMap != nullptr && !pMap->isTwoLayer());
    pMap->addSecondLayer();
    TGameMap::TLayer *pLayer = pMap->getPLayer(true);
    for (unsigned int y = 0; y < pLayer->getHeight(); ++y)
        for (unsigned int x = 0; x < pLayer->getWidth(); ++x)
            pLayer->getPCell(x, y)->setTerrainType(eTerrainRock);
    (void)specialTileFrequency;
}
