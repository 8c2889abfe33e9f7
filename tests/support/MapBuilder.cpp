#include "MapBuilder.h"

#include "GameObject.h"
#include "Hero.h"
#include "MapBodyBuilder.h"
#include "ObjectType.h"
#include "TestObjectFactory.h"

#include "ObjectRules.h"
#include "RiverRoad.h"
#include "TerrainPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

void paintSeededTerrain(TGameMap *pMap, bool bSecondLayer, unsigned int seed)
{
    static const TTerrainType kLand[] = {eTerrainDirt,  eTerrainSand,         eTerrainGrass, eTerrainSnow,
                                         eTerrainSwamp, eTerrainRough,        eTerrainLava,  eTerrainSubterranean};
    std::mt19937 rng(seed * 2654435761u + (bSecondLayer ? 1u : 0u));
    TGameMap::TLayer *pLayer = pMap->getPLayer(bSecondLayer);
    unsigned int side = pLayer->getWidth();
    const unsigned int kPatch = 4;
    for (unsigned int py = 0; py < side; py += kPatch)
        for (unsigned int px = 0; px < side; px += kPatch) {
            TTerrainType t = rng() % 5 == 0 ? eTerrainWater : kLand[rng() % 8];
            for (unsigned int y = py; y < py + kPatch && y < side; ++y)
                for (unsigned int x = px; x < px + kPatch && x < side; ++x) {
                    TGameMap::TLayer::TCell *pCell = pLayer->getPCell(x, y);
                    pCell->setTerrainType(t);
                    pCell->setTileNum(rng() % 8);
                }
        }
}

void paintSeededLines(TGameMap *pMap, bool bSecondLayer, unsigned int seed)
{
    std::mt19937 rng(seed * 40503u + (bSecondLayer ? 7u : 3u));
    TGameMap::TLayer *pLayer = pMap->getPLayer(bSecondLayer);
    const unsigned int side = pLayer->getWidth();
    for (unsigned int k = 0; k < side / 3; ++k) {
        const bool river = k % 2 == 0, across = rng() % 2 == 0;
        const unsigned int type = river ? 1 + rng() % 4 : 1 + rng() % 3;
        const unsigned int fixed = rng() % side, start = rng() % side, length = 3 + rng() % (side / 2);
        for (unsigned int i = start; i < start + length && i < side; ++i) {
            TGameMap::TLayer::TCell *pCell = across ? pLayer->getPCell(i, fixed) : pLayer->getPCell(fixed, i);
            if (river) {
                pCell->setRiverType(TRiverType(type));
                pCell->setRiverTileNum(rng() % 13);
                pCell->setBRiverHFlipped(rng() % 2 == 0);
                pCell->setBRiverVFlipped(rng() % 2 == 0);
            } else {
                pCell->setRoadType(TRoadType(type));
                pCell->setRoadTileNum(rng() % 17);
                pCell->setBRoadHFlipped(rng() % 2 == 0);
                pCell->setBRoadVFlipped(rng() % 2 == 0);
            }
        }
    }
}

unsigned int countMapObjects(const TGameMap &map)
{
    unsigned int n = map.getLayer(false).getNumObjects();
    if (map.isTwoLayer())
        n += map.getLayer(true).getNumObjects();
    return n;
}

std::vector<const TObjectType *> editorTemplates()
{
    std::vector<const TObjectType *> types;
    for (int c = 0; c < THero::kNumClassTraits; ++c)
        types.push_back(&THero::s_akClassTraits[c].m_objType);
    for (const TObjectType &t : *kObjectTypeTable)
        types.push_back(&t);
    return types;
}

namespace {

// Places up to numObjects objects of random templates and owners at random
// spots, through the map's own createObject and placeObject; returns how
// many were placed.
unsigned int placeSeededObjects(TGameMap *pMap, unsigned int numObjects, std::mt19937 *pRng)
{
    std::mt19937 &rng = *pRng;
    if (kObjectTypeTable->size() == 0)
        return 0;
    const std::vector<const TObjectType *> table = editorTemplates();
    const bool bTwoLayer = pMap->isTwoLayer();
    unsigned int side = pMap->getWidth();
    unsigned int placed = 0;
    for (unsigned int attempt = 0; attempt < numObjects * 40 && placed < numObjects; ++attempt) {
        const TObjectType &type = *table[rng() % table.size()];
        TPlayer player = TPlayer(static_cast<int>(rng() % 9) - 1);
        bool second = bTwoLayer && rng() % 2 == 1;
        unsigned int x = rng() % (side + 1);
        unsigned int y = rng() % (side + 1);
        if (placeSeededObject(pMap, type, player, second, x, y))
            ++placed;
    }
    return placed;
}

// Terrain painting as the document does it, with no document to tell.
struct TQuietTerrainClient : TTerrainPlacementOpClient {};

struct TQuietLineClient : TRiverPlacementOpClient, TRoadPlacementOpClient {
    void onRiversUpdated(bool, unsigned int, unsigned int, unsigned int, unsigned int) override {}
    void onPlacingRiver(bool, unsigned int, unsigned int) override {}
    void onRoadsUpdated(bool, unsigned int, unsigned int, unsigned int, unsigned int) override {}
    void onPlacingRoad(bool, unsigned int, unsigned int) override {}
};

// A walk of the given length from (x, y), one cell across or down a step,
// kept inside the level.
std::vector<std::pair<unsigned int, unsigned int>> seededWalk(unsigned int x, unsigned int y, unsigned int length,
                                                              unsigned int side, std::mt19937 *pRng)
{
    std::vector<std::pair<unsigned int, unsigned int>> cells{{x, y}};
    int dx = 1, dy = 0;
    for (unsigned int i = 1; i < length; ++i) {
        if ((*pRng)() % 4 == 0) {
            const int turn = (*pRng)() % 2 == 0 ? 1 : -1;
            std::swap(dx, dy);
            dx *= turn;
            dy *= turn;
        }
        const int nx = static_cast<int>(x) + dx, ny = static_cast<int>(y) + dy;
        if (nx < 0 || ny < 0 || nx >= static_cast<int>(side) || ny >= static_cast<int>(side)) {
            dx = -dx;
            dy = -dy;
            continue;
        }
        x = static_cast<unsigned int>(nx);
        y = static_cast<unsigned int>(ny);
        cells.push_back({x, y});
    }
    return cells;
}

// Whether an object of the template placed with its anchor at (x, y)
// stands clear: its footprint and the ring of cells around it lie inside
// the level, hold no object and are ground of one kind, land or water, but
// no rock. Objects placed only where they stand clear keep a free cell
// between each other, so a hero can walk up to every entrance.
bool standsClear(const TGameMap &map, const TObjectType &type, bool bSecondLayer, unsigned int x, unsigned int y)
{
    const TGameMap::TLayer &layer = map.getLayer(bSecondLayer);
    const unsigned int w = type.getWidth(), h = type.getHeight();
    if (x < w || y < h || x + 1 >= layer.getWidth() || y + 1 >= layer.getHeight())
        return false;
    const bool bWater = layer.getCell(x, y).getTerrainType() == eTerrainWater;
    for (unsigned int cy = y - h; cy <= y + 1; ++cy)
        for (unsigned int cx = x - w; cx <= x + 1; ++cx) {
            const TTerrainType terrain = layer.getCell(cx, cy).getTerrainType();
            if (terrain == eTerrainRock || (terrain == eTerrainWater) != bWater ||
                layer.getNumObjectIDsAtCell(cx, cy) != 0)
                return false;
        }
    return true;
}

// Kinds a finished map never holds alone: portals and gates come in pairs,
// and the grail needs obelisks to be found.
bool needsAPartner(const TObjectType &type)
{
    switch (type.getType()) {
    case MONOLITH_ONE_WAY_ENTRANCE:
    case MONOLITH_ONE_WAY_EXIT:
    case MONOLITH_TWO_WAY:
    case SUBTERRANEAN_GATE:
    case WHIRLPOOL:
    case HOLY_GRAIL:
        return true;
    default:
        return false;
    }
}

// Places up to numObjects objects as a designer finishes a map: of kinds
// that stand alone, each clear of the others, owned by nobody or by one of
// the players present (0 and 1); returns how many were placed.
unsigned int placeTidyObjects(TGameMap *pMap, unsigned int numObjects, std::mt19937 *pRng)
{
    std::mt19937 &rng = *pRng;
    if (kObjectTypeTable->size() == 0)
        return 0;
    const std::vector<const TObjectType *> table = editorTemplates();
    const unsigned int side = pMap->getWidth();
    unsigned int placed = 0;
    for (unsigned int attempt = 0; attempt < numObjects * 40 && placed < numObjects; ++attempt) {
        const TObjectType &type = *table[rng() % table.size()];
        const TPlayer player = TPlayer(static_cast<int>(rng() % 3) - 1);
        const bool second = rng() % 2 == 1;
        const unsigned int x = rng() % side, y = rng() % side;
        if (!needsAPartner(type) && standsClear(*pMap, type, second, x, y) &&
            placeSeededObject(pMap, type, player, second, x, y))
            ++placed;
    }
    return placed;
}

} // namespace

bool placeSeededObject(TGameMap *pMap, const TObjectType &type, TPlayer player, bool bSecondLayer, unsigned int x,
                       unsigned int y)
{
    if (!pMap->canCreate(type, player))
        return false;
    TTestObjectPtr obj;
    try {
        obj.reset(pMap->createObject(type, player, &testAllocator));
    } catch (const TCreateObjectFailure &) {
        return false;
    }
    if (!pMap->isValidPlacement(*obj, bSecondLayer, x, y))
        return false;
    TTileExtent extent;
    try {
        pMap->placeObject(bSecondLayer, *obj, x, y, &extent);
    } catch (const TPlaceObjectFailure &) {
        return false;
    }
    return true;
}

TGameMap buildSeededMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGameMap::TSize size,
                        bool bTwoLayer, unsigned int numObjects, unsigned int seed)
{
    TGameMap map(pClient, pFactory, size, bTwoLayer);
    paintSeededTerrain(&map, false, seed);
    if (bTwoLayer)
        paintSeededTerrain(&map, true, seed);
    // Hero prototypes are picked with rand: seed it too, so that the same
    // seed gives the same map.
    std::srand(seed);
    std::mt19937 rng(seed);
    placeSeededObjects(&map, numObjects, &rng);
    return map;
}

TGameMap buildPaintedSeededMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory,
                               TGameMap::TSize size, unsigned int numObjects, unsigned int seed)
{
    TGameMap map(pClient, pFactory, size, true);
    for (bool second : {false, true}) {
        // The patches of paintSeededTerrain, from the same draws, painted
        // as fills: one operation per terrain, a step per patch.
        static const TTerrainType kLand[] = {eTerrainDirt,  eTerrainSand,  eTerrainGrass, eTerrainSnow,
                                             eTerrainSwamp, eTerrainRough, eTerrainLava,  eTerrainSubterranean};
        std::mt19937 rng(seed * 2654435761u + (second ? 1u : 0u));
        const unsigned int side = map.getWidth();
        const unsigned int kPatch = 4, kFrequency = 4;
        std::vector<std::pair<unsigned int, unsigned int>> patches[kNumTerrainTypes];
        for (unsigned int py = 0; py < side; py += kPatch)
            for (unsigned int px = 0; px < side; px += kPatch) {
                const TTerrainType t = rng() % 5 == 0 ? eTerrainWater : kLand[rng() % 8];
                const unsigned int w = std::min(kPatch, side - px), h = std::min(kPatch, side - py);
                for (unsigned int k = 0; k < w * h; ++k)
                    rng(); // the tile numbers paintSeededTerrain draws
                patches[t].push_back({px, py});
            }
        TQuietTerrainClient terrainClient;
        for (int t = 0; t < kNumTerrainTypes; ++t) {
            if (patches[t].empty())
                continue;
            TTerrainPlacementOp fill(&terrainClient, &map, second, TTerrainType(t), kFrequency);
            for (const auto &p : patches[t])
                fill(p.first, p.second, std::min(kPatch, side - p.first), std::min(kPatch, side - p.second));
        }
    }
    std::srand(seed);
    std::mt19937 rng(seed);
    placeSeededObjects(&map, numObjects, &rng);
    return map;
}

TGameMap buildPaintedMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGameMap::TSize size,
                         unsigned int numObjects, unsigned int seed)
{
    TGameMap map(pClient, pFactory, size, true);
    std::srand(seed);
    std::mt19937 rng(seed);
    const unsigned int side = map.getWidth();
    const unsigned int kFrequency = 4;
    TQuietTerrainClient terrainClient;
    // The surface: grass filled over the whole level, then fills of other
    // land and a lake, then 2x2 brush strokes; the second level: rock, with
    // caves of subterranean ground.
    {
        TTerrainPlacementOp fill(&terrainClient, &map, false, eTerrainGrass, kFrequency);
        fill(0, 0, side, side);
    }
    static const TTerrainType kLand[] = {eTerrainDirt,  eTerrainSand,  eTerrainSnow, eTerrainSwamp,
                                         eTerrainRough, eTerrainLava,  eTerrainWater};
    for (unsigned int i = 0; i < side / 4; ++i) {
        const TTerrainType t = kLand[rng() % (sizeof kLand / sizeof kLand[0])];
        const unsigned int w = 4 + rng() % 8, h = 4 + rng() % 8;
        const unsigned int left = rng() % (side - w), top = rng() % (side - h);
        TTerrainPlacementOp fill(&terrainClient, &map, false, t, kFrequency);
        fill(left, top, w, h);
    }
    for (unsigned int i = 0; i < side / 3; ++i) {
        const TTerrainType t = kLand[rng() % (sizeof kLand / sizeof kLand[0] - 1)];
        TTerrainPlacementOp brush(&terrainClient, &map, false, t, kFrequency);
        for (const auto &c : seededWalk(rng() % (side - 1), rng() % (side - 1), 6 + rng() % 16, side - 1, &rng))
            brush(c.first, c.second, 2, 2);
    }
    {
        TTerrainPlacementOp fill(&terrainClient, &map, true, eTerrainRock, kFrequency);
        fill(0, 0, side, side);
    }
    for (unsigned int i = 0; i < side / 6; ++i) {
        TTerrainPlacementOp brush(&terrainClient, &map, true, eTerrainSubterranean, kFrequency);
        for (const auto &c : seededWalk(rng() % (side - 1), rng() % (side - 1), 10 + rng() % 30, side - 1, &rng))
            brush(c.first, c.second, 2, 2);
    }
    // Rivers and roads dragged cell by cell (water and rock refuse them).
    TQuietLineClient lineClient;
    for (unsigned int i = 0; i < side / 8; ++i) {
        const bool river = i % 2 == 0;
        const auto cells = seededWalk(rng() % side, rng() % side, 8 + rng() % 24, side, &rng);
        if (river) {
            TRiverPlacementOp op(&lineClient, &map, false, TRiverType(1 + rng() % 4), cells[0].first,
                                 cells[0].second);
            for (std::size_t k = 1; k < cells.size(); ++k)
                op(cells[k].first, cells[k].second);
        } else {
            TRoadPlacementOp op(&lineClient, &map, false, TRoadType(1 + rng() % 3), cells[0].first, cells[0].second);
            for (std::size_t k = 1; k < cells.size(); ++k)
                op(cells[k].first, cells[k].second);
        }
    }
    // A town and a hero of each of the first two players where the map
    // window opens (its top-left corner), the second player's town of the
    // fourth town type, then the rest at random, each clear of the others.
    const std::vector<const TObjectType *> table = editorTemplates();
    for (int p = 0; p < 2; ++p) {
        const unsigned int baseX = 6 + 12 * static_cast<unsigned int>(p), baseY = 6 + 4 * static_cast<unsigned int>(p);
        for (int kind : {TOWN, HERO}) {
            bool placed = false;
            int skip = kind == TOWN ? 3 * p : 0;
            for (unsigned int i = 0; i < table.size() && !placed; ++i) {
                if (table[i]->getType() != kind || skip-- > 0)
                    continue;
                for (unsigned int tryY = 0; tryY < 8 && !placed; ++tryY)
                    for (unsigned int tryX = 0; tryX < 8 && !placed; ++tryX) {
                        const unsigned int x = baseX + tryX + (kind == HERO ? 4 : 0), y = baseY + tryY;
                        placed = standsClear(map, *table[i], false, x, y) &&
                                 placeSeededObject(&map, *table[i], TPlayer(p), false, x, y);
                    }
            }
        }
    }
    placeTidyObjects(&map, numObjects, &rng);
    // A finished map has a name and a description.
    map.setName("The Mirewood Marches");
    map.setDesc("Two lords share a land of meadows, marshes, lakes and lava fields, with caves beneath it. "
                "Whoever holds both towns rules the marches.");
    return map;
}

TGameMap buildToolMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, bool bPainted,
                      unsigned int seed)
{
    if (bPainted)
        return buildPaintedMap(pClient, pFactory, 1, 150, seed);
    TGameMap map = buildPaintedSeededMap(pClient, pFactory, 3, 2000, seed);
    customiseMapObjects(&map, seed);
    return map;
}

namespace {

// The gallery's groups, each starting a block of its own.
enum TGalleryGroup : int { eGalleryBeings, eGalleryTowns, eGalleryPlaces, eGalleryScenery, kNumGalleryGroups };
const char *const kGalleryGroupNames[kNumGalleryGroups] = {"beings", "towns", "places", "scenery"};
// The ground of each group's blocks.
const TTerrainType kGalleryGrounds[kNumGalleryGroups] = {eTerrainGrass, eTerrainGrass, eTerrainDirt, eTerrainDirt};
// Families within a group: kinds of one family stand together, those of
// the water family last (in the lake), those on its shore first in it.
const int kGalleryWaterFamily = 100;

// The families of the beings, towns and places, in the order they are
// laid out; a kind of no family here belongs to the rest of the places.
struct TGalleryFamily {
    TGalleryGroup group;
    std::vector<int> types;
};
const TGalleryFamily kGalleryFamilies[] = {
    {eGalleryBeings, {HERO, RANDOM_HERO, PRISON}},
    {eGalleryBeings, {MONSTER, RANDOM_MONSTER, RANDOM_MONSTER_1, RANDOM_MONSTER_2, RANDOM_MONSTER_3, RANDOM_MONSTER_4,
                      RANDOM_MONSTER_5, RANDOM_MONSTER_6, RANDOM_MONSTER_7}},
    {eGalleryBeings, {ARTIFACT, RANDOM_ARTIFACT, RANDOM_ARTIFACT_1, RANDOM_ARTIFACT_2, RANDOM_ARTIFACT_3,
                      RANDOM_ARTIFACT_4, SPELL_SCROLL}},
    {eGalleryBeings, {RESOURCE, RANDOM_RESOURCE}},
    {eGalleryBeings, {BLACK_BOX, EVENT, HOLY_GRAIL}},
    {eGalleryTowns, {TOWN, RANDOM_TOWN}},
    {eGalleryPlaces, {MINE}},
    {eGalleryPlaces, {CREATURE_GENERATOR_1, CREATURE_GENERATOR_4}},
    {eGalleryPlaces, {GARRISON}},
    {eGalleryPlaces, {MONOLITH_ONE_WAY_ENTRANCE, MONOLITH_ONE_WAY_EXIT, MONOLITH_TWO_WAY, SUBTERRANEAN_GATE, WHIRLPOOL}},
    {eGalleryPlaces, {SHRINE1, SHRINE2, SHRINE3}},
    {eGalleryPlaces, {CREATURE_BANK}},
};
const int kNumGalleryFamilies = sizeof kGalleryFamilies / sizeof kGalleryFamilies[0];

// The group of a kind and its family. Scenery is what nobody visits: the
// kinds without a trigger cell.
std::pair<TGalleryGroup, int> galleryGroupOf(const TObjectType &type)
{
    if (!type.hasTrigger())
        return {eGalleryScenery, 0};
    for (int f = 0; f < kNumGalleryFamilies; ++f)
        for (int t : kGalleryFamilies[f].types)
            if (t == type.getType())
                return {kGalleryFamilies[f].group, f};
    return {eGalleryPlaces, kNumGalleryFamilies};
}

bool allowsLand(const TTerrainMask &mask)
{
    for (int t = 0; t < kNumTerrainTypes; ++t)
        if (mask[t] && t != eTerrainWater && t != eTerrainRock)
            return true;
    return false;
}

// The land a kind stands on where its template refuses the block's
// ground: grass, else dirt, else the first land it allows.
TTerrainType galleryLandFor(const TObjectType &type)
{
    const TTerrainMask &mask = type.getTerrainMask();
    if (mask[eTerrainGrass])
        return eTerrainGrass;
    if (mask[eTerrainDirt])
        return eTerrainDirt;
    for (int t = 0; t < kNumTerrainTypes; ++t)
        if (mask[t] && t != eTerrainWater && t != eTerrainRock)
            return TTerrainType(t);
    return eTerrainGrass;
}

struct TGalleryItem {
    unsigned int kind;
    TGalleryGroup group;
    int family;
    bool bShore; // stands on land beside the lake (its anchor's right neighbour is water)
};

struct TGallerySpot {
    unsigned int item, block;
    unsigned int left, top; // the footprint box's top-left cell inside the block
};

// A rectangle of terrain inside a block.
struct TGalleryPatch {
    unsigned int block, left, top, width, height;
    TTerrainType terrain;
};

struct TGalleryShelf {
    unsigned int block, top, height;
    bool bWater;
    unsigned int waterLeft; // the lake's first column on this shelf
};

} // namespace

std::vector<TObjectType> galleryKinds()
{
    std::vector<TObjectType> kinds;
    std::set<TObjectType> seen;
    std::vector<const TObjectType *> types = editorTemplates();
    const TObjectTypeTable mapTable("objtmplt.txt");
    for (const TObjectType &type : mapTable)
        types.push_back(&type);
    for (const TObjectType *type : types)
        if (seen.insert(*type).second)
            kinds.push_back(*type);
    return kinds;
}

TGameMap buildGalleryMap(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, TGallery *pGallery)
{
    CV_ASSERT(pGallery != nullptr);
    TGallery &gallery = *pGallery;
    gallery.kinds = galleryKinds();
    gallery.missing.clear();
    gallery.blocks.clear();
    const std::vector<TObjectType> &kinds = gallery.kinds;

    // The kinds in the order they are laid out: by group, by family, the
    // lake's shore before its water, each family in table order.
    std::vector<TGalleryItem> items;
    for (unsigned int k = 0; k < kinds.size(); ++k) {
        const std::pair<TGalleryGroup, int> g = galleryGroupOf(kinds[k]);
        const bool bWater = !allowsLand(kinds[k].getTerrainMask());
        const bool bShore = kinds[k].getType() == SHIPYARD;
        items.push_back({k, g.first, bWater || bShore ? kGalleryWaterFamily + (bShore ? 0 : 1) : g.second, bShore});
    }
    std::stable_sort(items.begin(), items.end(), [](const TGalleryItem &a, const TGalleryItem &b) {
        return a.group != b.group ? a.group < b.group : a.family < b.family;
    });

    // Shelves of objects inside each block, one free cell between objects
    // and along the block's edges; the lake's kinds on shelves of their own.
    const unsigned int kLastColumn = kGalleryBlockWidth - 2, kLastRow = kGalleryBlockHeight - 2;
    std::vector<TGallerySpot> spots;
    std::vector<TGalleryShelf> shelves;
    std::vector<TGalleryPatch> patches;
    std::vector<TGalleryGroup> blockGroups;
    std::vector<unsigned int> groupBlocks(kNumGalleryGroups, 0);
    unsigned int x = 0;
    for (unsigned int i = 0; i < items.size(); ++i) {
        const TGalleryItem &item = items[i];
        const TObjectType &type = kinds[item.kind];
        const unsigned int w = type.getWidth(), h = type.getHeight();
        const bool bWaterShelf = item.family >= kGalleryWaterFamily;
        bool bNewBlock = blockGroups.empty() || blockGroups.back() != item.group;
        if (!bNewBlock && (shelves.back().bWater != bWaterShelf || x + w - 1 > kLastColumn)) {
            const TGalleryShelf &last = shelves.back();
            const unsigned int top = last.top + last.height + 1;
            if (top + h - 1 > kLastRow)
                bNewBlock = true;
            else {
                shelves.push_back({last.block, top, 0, bWaterShelf, 0});
                x = 1;
            }
        } else if (!bNewBlock && shelves.back().top + h - 1 > kLastRow)
            bNewBlock = true;
        if (bNewBlock) {
            const unsigned int n = ++groupBlocks[item.group];
            gallery.blocks.push_back({std::string(kGalleryGroupNames[item.group]) +
                                          (n > 1 ? "-" + std::to_string(n) : std::string()),
                                      0, 0, kGalleryBlockWidth, kGalleryBlockHeight});
            blockGroups.push_back(item.group);
            patches.push_back({static_cast<unsigned int>(blockGroups.size() - 1), 0, 0, kGalleryBlockWidth,
                               kGalleryBlockHeight, kGalleryGrounds[item.group]});
            shelves.push_back({static_cast<unsigned int>(blockGroups.size() - 1), 1, 0, bWaterShelf, 0});
            x = 1;
        }
        TGalleryShelf &shelf = shelves.back();
        spots.push_back({i, shelf.block, x, shelf.top});
        shelf.height = std::max(shelf.height, h);
        if (item.bShore)
            shelf.waterLeft = x + w;
        else if (!bWaterShelf && !type.getTerrainMask()[kGalleryGrounds[item.group]])
            patches.push_back({shelf.block, x - 1, shelf.top - 1, w + 2, h + 2, galleryLandFor(type)});
        x += w + 1;
    }
    // The lake: from the row above a water shelf to the row below it, right
    // of its shore's objects.
    for (const TGalleryShelf &shelf : shelves)
        if (shelf.bWater)
            patches.push_back({shelf.block, shelf.waterLeft, shelf.top - 1, kGalleryBlockWidth - shelf.waterLeft,
                               shelf.height + 2, eTerrainWater});

    // The blocks in rows, two cells of land between them and around them,
    // on the smallest map that holds them all.
    const unsigned int kGap = 2;
    TGameMap::TSize size = 0;
    unsigned int columns = 0;
    for (;; ++size) {
        CV_ASSERT(size < TGameMap::s_kNumSizes);
        const unsigned int side = TGameMap::getDimension(size);
        columns = (side - kGap) / (kGalleryBlockWidth + kGap);
        const unsigned int rows = (side - kGap) / (kGalleryBlockHeight + kGap);
        if (columns * rows >= gallery.blocks.size())
            break;
    }
    for (unsigned int b = 0; b < gallery.blocks.size(); ++b) {
        gallery.blocks[b].left = kGap + (b % columns) * (kGalleryBlockWidth + kGap);
        gallery.blocks[b].top = kGap + (b / columns) * (kGalleryBlockHeight + kGap);
    }

    TGameMap map(pClient, pFactory, size, false);
    const unsigned int side = map.getWidth();
    const unsigned int kFrequency = 4;
    TQuietTerrainClient terrainClient;
    {
        TTerrainPlacementOp fill(&terrainClient, &map, false, eTerrainGrass, kFrequency);
        fill(0, 0, side, side);
    }
    for (const TGalleryPatch &p : patches) {
        const TGalleryBlock &block = gallery.blocks[p.block];
        TTerrainPlacementOp fill(&terrainClient, &map, false, p.terrain, kFrequency);
        fill(block.left + p.left, block.top + p.top, p.width, p.height);
    }

    // Owned kinds of each family belong to the first and second player by
    // turns; a hero goes to a further player when those two have all theirs.
    std::srand(7);
    std::map<std::pair<int, int>, unsigned int> turns;
    for (const TGallerySpot &spot : spots) {
        const TGalleryItem &item = items[spot.item];
        const TObjectType &type = kinds[item.kind];
        const TGalleryBlock &block = gallery.blocks[spot.block];
        const unsigned int turn = turns[{item.group, item.family}]++;
        const unsigned int ax = block.left + spot.left + type.getWidth() - 1;
        const unsigned int ay = block.top + spot.top + type.getHeight() - 1;
        const auto placeAt = [&](unsigned int x, unsigned int y) {
            for (int k = 0; k < kNumPlayers; ++k) {
                const int player = k < 2 ? static_cast<int>((turn + k) % 2) : k;
                if (placeSeededObject(&map, type, TPlayer(player), false, x, y))
                    return true;
            }
            return false;
        };
        bool placed = placeAt(ax, ay);
        // A kind refused where its shelf puts it (the grail keeps away from
        // the map's edges) takes the first clear spot of its block.
        for (unsigned int y = block.top + type.getHeight(); !placed && y + 2 <= block.top + block.height; ++y)
            for (unsigned int x = block.left + type.getWidth(); !placed && x + 2 <= block.left + block.width; ++x)
                placed = standsClear(map, type, false, x, y) && placeAt(x, y);
        if (!placed)
            gallery.missing.push_back(type);
    }
    map.setName("Gallery");
    map.setDesc("Every object kind of the game once, in groups: beings, towns, places and scenery.");
    return map;
}
