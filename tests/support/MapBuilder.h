#ifndef CV_TESTS_SUPPORT_MAPBUILDER_H
#define CV_TESTS_SUPPORT_MAPBUILDER_H

// The one seeded map builder of the tests, fuzz seeds and benchmarks: a map
// of the given size and levels with patches of every terrain and as many
// objects as fit (up to numObjects), chosen and placed through the map's own
// createObject and placeObject from the generated game's object templates.
// The same seed gives the same map. Needs the game data loaded
// (loadGameDataForTests) and a factory such as TTestMapObjectFactory.
//
//   TRecordingMapClient client;
//   TTestMapObjectFactory factory;
//   TGameMap map = buildSeededMap(&client, &factory, 3, true, 2000, 7);

#include "GameMap.h"

TGameMap buildSeededMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGameMap::TSize size,
                        bool bTwoLayer, unsigned int numObjects, unsigned int seed);

// A map as a designer paints it, from the seed: two levels, the surface
// filled with grass and then painted with fills and 2x2 brush strokes of
// other terrains through the terrain operation (so every transition tile is
// the one the editor chooses), rivers and roads dragged through their
// operations, the second level rock with subterranean caves; a town and a
// hero of each of the first two players near the top-left corner, and up to
// numObjects more objects at random.
TGameMap buildPaintedMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGameMap::TSize size,
                         unsigned int numObjects, unsigned int seed);

// Creates an object of the template for the player and places it at
// (x, y); false when the map refuses either step.
bool placeSeededObject(TGameMap *pMap, const TObjectType &type, TPlayer player, bool bSecondLayer, unsigned int x,
                       unsigned int y);

// Paints patches of terrain (4 by 4 cells each, a fifth of them water) over
// one level, from the seed.
void paintSeededTerrain(TGameMap *pMap, bool bSecondLayer, unsigned int seed);

// Lays rivers and roads over one level from the seed: straight runs along
// rows and columns, each of one river or road type, with tile numbers and
// mirroring from the seed (what drawing sees; not the shapes the line
// painting would choose).
void paintSeededLines(TGameMap *pMap, bool bSecondLayer, unsigned int seed);

// The number of objects placed on both levels.
unsigned int countMapObjects(const TGameMap &map);

#endif
