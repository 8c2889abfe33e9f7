#ifndef CV_TESTS_SUPPORT_SMALLTESTMAP_H
#define CV_TESTS_SUPPORT_SMALLTESTMAP_H

// A small one-level map for tests that build their maps by hand, with the
// recording client and the test object factory it is made with, and the
// placing steps those tests share.

#include "GameMap.h"
#include "Hero.h"
#include "support/MapPainting.h"
#include "support/TestMapFactory.h"

struct TSmallTestMap {
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map{&client, &factory, 0, false};

    void paintLevel(bool bSecond, TTerrainType t) { paintTestLevel(&map, bSecond, t); }

    TMapLayerObjectID place(const TObjectType &type, unsigned x, unsigned y, TPlayer owner = ePlayerNone,
                            bool bSecond = false)
    {
        return placeTestObject(&map, type, x, y, owner, bSecond);
    }

    // A town of type 0 with a one-cell trigger above its anchor.
    TMapLayerObjectID placeTown(unsigned x, unsigned y, TPlayer owner, bool bSecond = false)
    {
        return place(makeFootprintTemplate(TOWN, 0, {"BBB", "BTB"}), x, y, owner, bSecond);
    }

    // A hero of the first class.
    TMapLayerObjectID placeHero(unsigned x, unsigned y, TPlayer owner)
    {
        return place(THero::s_akClassTraits[0].m_objType, x, y, owner);
    }

    template <class T>
    T *object(TMapLayerObjectID id, bool bSecond = false)
    {
        return dynamic_cast<T *>(map.getPLayer(bSecond)->getPObject(id));
    }
};

#endif
