#ifndef CV_TESTS_SUPPORT_TOWNTESTMAP_H
#define CV_TESTS_SUPPORT_TOWNTESTMAP_H

// A small grass map holding one town of the first player, its entrance at
// (10, 10), for the tests of the town's pages and sheet.

#include "GameMap.h"
#include "Town.h"
#include "support/MapPainting.h"
#include "support/TestMapFactory.h"

struct TTownTestMap {
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map{&client, &factory, 0, false};
    TMapLayerObjectID townID = 0;

    TTownTestMap()
    {
        paintTestLevel(&map, false, eTerrainGrass);
        townID = placeTestObject(&map, makeFootprintTemplate(TOWN, 0, {"BBB", "BBT"}), 10, 10, TPlayer(0));
    }
    TTown &town() { return dynamic_cast<TTown &>(*map.getPLayer(false)->getPObject(townID)); }
};

#endif
