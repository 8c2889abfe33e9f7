#ifndef CV_TESTS_SUPPORT_TOWNTESTMAP_H
#define CV_TESTS_SUPPORT_TOWNTESTMAP_H

// A small grass map holding one town of the first player, its entrance at
// (10, 10), for the tests of the town's pages and sheet.

#include "Town.h"
#include "support/SmallTestMap.h"

struct TTownTestMap : TSmallTestMap {
    TMapLayerObjectID townID = 0;

    TTownTestMap()
    {
        paintLevel(false, eTerrainGrass);
        townID = place(makeFootprintTemplate(TOWN, 0, {"BBB", "BBT"}), 10, 10, TPlayer(0));
    }
    TTown &town() { return *object<TTown>(townID); }
};

#endif
