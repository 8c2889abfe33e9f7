#include "MapSpecsRules.h"

#include "Assert.h"
#include "TerrainPlacement.h"

namespace {

// The painting of a new level sends no notices: the document hears of the
// whole change through the sheet's Apply.
class TQuietTerrainClient : public TTerrainPlacementOpClient {
};

} // namespace

void addRockSecondLevel(TGameMap *pMap, unsigned int specialTileFrequency)
{
    CV_ASSERT(pMap != nullptr && !pMap->isTwoLayer());
    pMap->addSecondLayer();
    TQuietTerrainClient client;
    TTerrainPlacementOp op(&client, pMap, true, eTerrainRock, specialTileFrequency);
    op(0, 0, pMap->getWidth(), pMap->getHeight());
}
