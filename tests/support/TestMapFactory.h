#ifndef CV_TESTS_SUPPORT_TESTMAPFACTORY_H
#define CV_TESTS_SUPPORT_TESTMAPFACTORY_H

// What a map needs from the editor, for tests without the editor:
// TTestMapObjectFactory builds every kind of object (TPlainObjectFactory of
// the map library), TRecordingMapClient records every removal the map
// reports, and makeFootprintTemplate makes a template of a chosen footprint
// without an archive.
//
//   TRecordingMapClient client;
//   TTestMapObjectFactory factory;
//   TGameMap map(&client, &factory, 0, false);
//   TObjectType rock = makeFootprintTemplate(MONSTER, 3, {"PB", "BT"});

#include "GameMap.h"
#include "PlainObjectFactory.h"
#include "TestObjectFactory.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The plain factory of the map library (every object class as it is, with
// its copy), under the name the map tests use.
class TTestMapObjectFactory : public TPlainObjectFactory {
};

// Records each removal the map reports, in order.
class TRecordingMapClient : public TGameMap::TClient {
public:
    void onMapObjectRemoved(bool bSecondLayer, TMapLayerObjectID objID) override
    {
        m_removed.push_back(std::make_pair(bSecondLayer, objID));
    }
    std::vector<std::pair<bool, TMapLayerObjectID>> m_removed;
};

// A template of the given type whose footprint is drawn as rows of
// characters, top row first, the anchor being the last character of the last
// row: '.' not occupied, 'P' occupied and passable, 'B' occupied and blocked,
// 'T' a trigger cell (blocked), 's' a shadow cell that is not occupied, and
// 'S' a blocked cell that also has a shadow. Every terrain but rock is
// allowed unless a mask is given.
TObjectType makeFootprintTemplate(int type, int extra, std::initializer_list<const char *> rows, bool underlay = false,
                                  TTerrainMask terrains = TTerrainMask().set().reset(eTerrainRock));

#endif
