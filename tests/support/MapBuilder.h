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
#include "ObjectType.h"

#include <string>
#include <vector>

// Every template the editor makes objects of, each once: the templates of
// the hero classes and the random hero ("heroes.txt", which the palette
// lists in its hero slot), then the palette's table ("objects.txt").
std::vector<const TObjectType *> editorTemplates();

TGameMap buildSeededMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGameMap::TSize size,
                        bool bTwoLayer, unsigned int numObjects, unsigned int seed);

// The seeded map's patches of every terrain, drawn from the same seed,
// painted on both levels through the terrain operation (so every cell
// obeys the terrain rules and shows the tile the editor chooses), then up
// to numObjects objects placed as buildSeededMap places them. The map file
// tool writes it as its largest map.
TGameMap buildPaintedSeededMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory,
                               TGameMap::TSize size, unsigned int numObjects, unsigned int seed);

// A finished map as a designer makes it, from the seed: two levels, the
// surface filled with grass and then painted with fills and 2x2 brush
// strokes of other terrains through the terrain operation (so every
// transition tile is the one the editor chooses), rivers and roads dragged
// through their operations, the second level rock with subterranean caves;
// a town and a hero of each of the first two players near the top-left
// corner, up to numObjects more objects at random, and a name and a
// description. Its objects stand apart, each with a free cell around it,
// are owned by nobody or by those two players, and include no portal, gate,
// whirlpool or grail (which need partners), so that the editor's validation
// finds no problem with it.
TGameMap buildPaintedMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGameMap::TSize size,
                         unsigned int numObjects, unsigned int seed);

// The maps the map file tool corvanth-cvm-write writes from the seed: its
// largest map (buildPaintedSeededMap of 144 by 144 cells with up to 2,000
// objects, their texts, names and armies customised), or with bPainted the
// finished map of the README's picture (buildPaintedMap of 72 by 72 cells
// with up to 150 objects).
TGameMap buildToolMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, bool bPainted,
                      unsigned int seed);

// The gallery: every object kind of the game folder's template tables
// (editorTemplates, then the map writer's "objtmplt.txt" for kinds it adds)
// placed once on one level, in groups of blocks of at most
// kGalleryBlockWidth by kGalleryBlockHeight cells (so that one block fits
// the editor's map window at full size), each object with a free cell
// around it. Beings (heroes, monsters, artifacts, resources, treasures),
// towns, places (mines, dwellings, garrisons, monoliths and gates, shrines,
// banks, the rest) and scenery (the kinds nobody visits) each start a block
// of their own, and a group too large for one goes on in a second block.
// Land kinds stand on the block's ground (grass, dirt for places and
// scenery) or, when their template refuses it, on a patch of a terrain it
// allows; water kinds stand in a lake below their group's other kinds, the
// shipyard on its shore. A kind refused where its place in the rows puts it
// takes the first clear spot of its block. Owned kinds belong to the first and second player
// by turns (a hero to a further player when both have all the heroes they
// may have). Terrain is painted through the terrain operation; the map is
// the smallest size that holds every block. The same game folder gives the
// same map.
const unsigned int kGalleryBlockWidth = 26;
const unsigned int kGalleryBlockHeight = 20;

struct TGalleryBlock {
    std::string name; // the group's name, "-2", "-3" ... on the blocks that go on with it
    unsigned int left, top, width, height;
};

struct TGallery {
    std::vector<TObjectType> kinds;   // every kind, in table order
    std::vector<TObjectType> missing; // the kinds the map refused
    std::vector<TGalleryBlock> blocks;
};

// The kinds of the gallery: the editor's templates, then the map writer's
// table where it holds a template they do not.
std::vector<TObjectType> galleryKinds();

TGameMap buildGalleryMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGallery *pGallery);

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
