// The map's answers to failed allocations: a condition whose copy cannot be
// made raises TAllocationFailure and leaves the map's old condition in place;
// a level whose copy of an object cannot be made changes nothing.

#include "GameMapImpl.h"
#include "VictoryCondition.h"

#include "ObjectSpecializations.h"

#include "support/GameData.h"
#include "support/ReplacedNew.h"
#include "support/TestMapFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// While it lives, every allocation that may fail (the nothrow forms) fails.
struct TFailingAllocations {
    TFailingAllocations() { replacednew::g_failNothrow = true; }
    ~TFailingAllocations() { replacednew::g_failNothrow = false; }
};

} // namespace

TEST(MapAllocationFailure, AFailedConditionCopyKeepsTheOldCondition)
{
    loadGameDataForTests();
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map(&client, &factory, 0, false);
    TVCFlagAllMines mines(true, false);
    TLCTimeExpires days(10);
    map.setVictoryCondition(&mines);
    map.setLossCondition(&days);
    TVCFlagAllCreatureGenerators generators(true, true);
    TLCTimeExpires moreDays(20);
    {
        TFailingAllocations failing;
        EXPECT_THROW(map.setVictoryCondition(&generators), TAllocationFailure);
        EXPECT_THROW(map.setLossCondition(&moreDays), TAllocationFailure);
    }
    ASSERT_NE(map.getPVictoryCondition(), nullptr);
    EXPECT_TRUE(TVictoryCondition::equivalent(*map.getPVictoryCondition(), mines));
    ASSERT_NE(map.getPLossCondition(), nullptr);
    EXPECT_TRUE(TLossCondition::equivalent(*map.getPLossCondition(), days));
}

TEST(MapAllocationFailure, AFailedObjectCopyPlacesNothing)
{
    loadGameDataForTests();
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map(&client, &factory, 0, false);
    TTestObject<TGenericObject> obj(makeFootprintTemplate(120, 0, {"PT"}));
    TTileExtent e;
    {
        TFailingAllocations failing;
        EXPECT_THROW(map.placeObject(false, obj, 10, 10, &e), TAllocationFailure);
    }
    EXPECT_EQ(map.getLayer(false).getFirstObjectID(), 0u);
    EXPECT_EQ(map.getLayer(false).getNumObjectIDsAtCell(10, 10), 0u);
    EXPECT_EQ(map.placeObject(false, obj, 10, 10, &e), 1u);
}
