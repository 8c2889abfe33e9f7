// Objects on the map: creation under the map's limits, the spot test and
// placing each kind of object, the bookkeeping derived from the objects, and
// removal, lifting and the effects of terrain changes.

#include "GameMapImpl.h"

#include "Assert.h"
#include "BlackBox.h"
#include "GameObject.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "SeersHut.h"
#include "Town.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

typedef TGameMap::_TImpl TImpl;
typedef TGameMap::TLayer TLayer;

namespace {

// Capped types: (type number, cap) in ordinal order.
const int kCappedTypeList[TImpl::s_kNumCappedTypes][2] = {
    {EVENT, 200}, {BLACK_BOX, 200}, {OBELISK, 48}, {8, 64},  {GARRISON, 48}, {100, 32}, {23, 32},  {32, 32},
    {51, 32},     {61, 32},         {102, 32},     {41, 32}, {4, 32},        {47, 32},  {107, 32}, {104, 32},
    {113, 32},    {SHRINE1, 32},    {SHRINE2, 32}, {SHRINE3, 32}, {92, 32},  {55, 32},  {109, 32}, {112, 32},
    {48, 32},     {22, 32},         {39, 32},      {108, 32}, {105, 32},     {SEER, 48}, {7, 32},
};

const std::map<int, TImpl::TCappedObjectTypeInfo> &cappedObjectTypeInfoMap()
{
    static const std::map<int, TImpl::TCappedObjectTypeInfo> kCappedObjectTypeInfoMap = [] {
        std::map<int, TImpl::TCappedObjectTypeInfo> m;
        for (unsigned int i = 0; i < TImpl::s_kNumCappedTypes; ++i)
            m[kCappedTypeList[i][0]] = TImpl::TCappedObjectTypeInfo{i, static_cast<unsigned int>(kCappedTypeList[i][1])};
        return m;
    }();
    return kCappedObjectTypeInfoMap;
}

void assertPlayer(TPlayer player) { CV_ASSERT(player >= ePlayerNone && player < kNumPlayers); }

const THero::TClassTraits &classTraits(THeroClass heroClass)
{
    CV_ASSERT(heroClass >= 0 && heroClass < kNumHeroClasses);
    return THero::s_akClassTraits[heroClass];
}

TTownType townTypeOfClass(THeroClass heroClass)
{
    TTownType t = classTraits(heroClass).m_townType;
    CV_ASSERT(t >= 0 && t < kNumTownTypes);
    return t;
}

bool isGrailTooCloseToEdge(unsigned int side, unsigned int x, unsigned int y)
{
    return !(x > 8 && y > 8 && x < side - 9 && y < side - 9);
}

template <class T>
T *checkedAllocation(T *p)
{
    if (p == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    return p;
}

// The designer's values of one hero carried over to a substitute hero.
void copyCustomizations(const THero &from, THero &to)
{
    to.setBCustomName(from.getBCustomName());
    to.setBCustomPortrait(from.getBCustomPortrait());
    to.setBCustomArmy(from.getBCustomArmy());
    to.setBCustomSecondarySkills(from.getBCustomSecondarySkills());
    to.setBCustomArtifacts(from.getBCustomArtifacts());
    to.setName(std::string(from.getCustomName()));
    to.setPortrait(from.getCustomPortrait());
    to.setArmy(from.getArmy());
    to.setSecondarySkills(from.getCustomSecondarySkills());
    to.setArtifacts(from.getCustomArtifacts());
    to.setExperience(from.getExperience());
    to.setBGroupedFormation(from.getBGroupedFormation());
    to.setPatrol(from.getPatrol());
}

// Work lists of the spot test and the terrain effects; they live as long as
// the program so that dragging and painting allocate nothing once warm.
std::vector<TMapLayerObjectID> &spotBelow()
{
    static std::vector<TMapLayerObjectID> s_list;
    return s_list;
}

std::vector<TMapLayerObjectID> &spotAbove()
{
    static std::vector<TMapLayerObjectID> s_list;
    return s_list;
}

void addUnique(std::vector<TMapLayerObjectID> &list, TMapLayerObjectID id)
{
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

} // namespace

const TImpl::TCappedObjectTypeInfo *TImpl::findCappedType(int type)
{
    const std::map<int, TCappedObjectTypeInfo> &m = cappedObjectTypeInfoMap();
    auto it = m.find(type);
    return it == m.end() ? nullptr : &it->second;
}

unsigned int TImpl::ownerCount(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return playerBooks(player).m_numHeroes + (props().m_players[player].getBGenerateHero() ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Creation

TGameObject *TImpl::createObject(const TObjectType &type, TPlayer player, void *(*pfnAllocator)(unsigned int)) const
{
    assertPlayer(player);
    CV_ASSERT(pfnAllocator != nullptr);
    int t = type.getType();
    if (t == HERO)
        CV_ASSERT(type.getExtra() >= 0 && type.getExtra() < kNumHeroClasses);
    if (t == TOWN)
        CV_ASSERT(type.getExtra() >= 0 && type.getExtra() < kNumTownTypes);
    if (t == MINE && type.getExtra() > 6)
        CV_ASSERT(type.getExtra() == kNumGameResourceTypes);
    const _TBookkeeping &b = books();
    CV_ASSERT(b.m_numHeroes <= s_kMaxHeroesOnMap);
    CV_ASSERT(b.m_numTowns <= s_kMaxTownsOnMap);

    if (const TCappedObjectTypeInfo *pCapped = findCappedType(t))
        if (b.m_aNumObjsOfCappedType[pCapped->m_ordinal] >= pCapped->m_cap)
            throw TCreateObjFailureTooManyInstancesOfTypeOnMap(t, pCapped->m_cap);

    const TObjectFactory &f = *_m_pObjectFactory;
    TGameObject *pObj = nullptr;
    switch (t) {
    case ARTIFACT:
    case RANDOM_ARTIFACT:
    case RANDOM_ARTIFACT_1:
    case RANDOM_ARTIFACT_2:
    case RANDOM_ARTIFACT_3:
    case RANDOM_ARTIFACT_4: pObj = f.createArtifact(type, pfnAllocator); break;
    case BLACK_BOX: pObj = f.createBlackBox(type, pfnAllocator); break;
    case CREATURE_GENERATOR_1:
    case CREATURE_GENERATOR_4:
        if (b.m_numGenerators >= s_kMaxGeneratorsOnMap)
            throw TCreateObjFailureTooManyGeneratorsOnMap();
        pObj = f.createGenerator(type, player, pfnAllocator);
        break;
    case EVENT: pObj = f.createEvent(type, pfnAllocator); break;
    case GARRISON: pObj = f.createGarrison(type, player, pfnAllocator); break;
    case HERO: {
        if (b.m_numHeroes >= s_kMaxHeroesOnMap)
            throw TCreateObjFailureTooManyHeroesOnMap();
        if (player == ePlayerNone)
            throw TCreateObjFailureNoOwnerForHero();
        if (ownerCount(player) >= s_kMaxHeroesPerPlayer)
            throw TCreateObjFailureTooManyHeroesForPlayer();
        THeroClass heroClass = THeroClass(type.getExtra());
        unsigned int proto = _pickAvailableHero(heroClass);
        if (proto >= classTraits(heroClass).m_numPrototypes)
            throw TCreateObjFailureNoAvailableHeroesInClass();
        pObj = f.createNonRandomHero(type, player, proto, pfnAllocator);
        break;
    }
    case HOLY_GRAIL:
        if (b.m_bGrailPlaced)
            throw TCreateObjFailureHolyGrailAlreadyPlaced();
        pObj = f.createHolyGrail(type, pfnAllocator);
        break;
    case LIGHTHOUSE:
    case MINE:
        if (b.m_numMines >= s_kMaxMinesOnMap)
            throw TCreateObjFailureTooManyMinesOnMap();
        if (t == MINE && type.getExtra() == kNumGameResourceTypes)
            pObj = f.createAbandonedMine(type, pfnAllocator);
        else
            pObj = f.createMine(type, player, pfnAllocator);
        break;
    case OCEAN_BOTTLE:
    case SIGN:
        if (b.m_numSigns >= s_kMaxSignsOnMap)
            throw TCreateObjFailureTooManySignsOnMap();
        pObj = f.createSign(type, pfnAllocator);
        break;
    case PRISON: {
        if (b.m_numHeroes >= s_kMaxHeroesOnMap)
            throw TCreateObjFailureTooManyHeroesOnMap();
        for (int c = 0; c < kNumHeroClasses && pObj == nullptr; ++c) {
            unsigned int proto = _pickAvailableHero(THeroClass(c));
            if (proto < classTraits(THeroClass(c)).m_numPrototypes) {
                pObj = checkedAllocation(f.createPrison(type, THeroClass(c), proto, pfnAllocator));
            }
        }
        if (pObj == nullptr)
            throw TCreateObjFailureTooManyHeroesOnMap();
        break;
    }
    case RANDOM_HERO:
        if (b.m_numHeroes >= s_kMaxHeroesOnMap)
            throw TCreateObjFailureTooManyHeroesOnMap();
        if (player == ePlayerNone)
            throw TCreateObjFailureNoOwnerForHero();
        if (ownerCount(player) >= s_kMaxHeroesPerPlayer)
            throw TCreateObjFailureTooManyHeroesForPlayer();
        pObj = f.createRandomHero(type, player, pfnAllocator);
        break;
    case RANDOM_RESOURCE:
    case RESOURCE: pObj = f.createResource(type, pfnAllocator); break;
    case RANDOM_TOWN:
    case TOWN:
        if (b.m_numTowns >= s_kMaxTownsOnMap)
            throw TCreateObjFailureTooManyTownsOnMap();
        pObj = f.createTown(type, player, pfnAllocator);
        break;
    case SCHOLAR: pObj = f.createScholar(type, pfnAllocator); break;
    case SEER: pObj = f.createSeersHut(type, pfnAllocator); break;
    case SHIPYARD: pObj = f.createFlaggable(type, player, pfnAllocator); break;
    case SHRINE1:
    case SHRINE2:
    case SHRINE3: pObj = f.createShrine(type, pfnAllocator); break;
    case SPELL_SCROLL: pObj = f.createSpellScroll(type, pfnAllocator); break;
    default:
        // Monsters and random monsters, by the monster's own rule.
        if (TMonster::acceptsType(t))
            pObj = f.createMonster(type, pfnAllocator);
        else
            pObj = f.createGenericObject(type, pfnAllocator);
        break;
    }
    return checkedAllocation(pObj);
}

bool TImpl::canCreate(const TObjectType &type, TPlayer player) const
{
    assertPlayer(player);
    int t = type.getType();
    const _TBookkeeping &b = books();
    if (const TCappedObjectTypeInfo *pCapped = findCappedType(t))
        if (b.m_aNumObjsOfCappedType[pCapped->m_ordinal] >= pCapped->m_cap)
            return false;
    switch (t) {
    case CREATURE_GENERATOR_1:
    case CREATURE_GENERATOR_4: return b.m_numGenerators < s_kMaxGeneratorsOnMap;
    case HERO: {
        CV_ASSERT(type.getExtra() >= 0 && type.getExtra() < kNumHeroClasses);
        if (player == ePlayerNone || b.m_numHeroes >= s_kMaxHeroesOnMap || ownerCount(player) >= s_kMaxHeroesPerPlayer)
            return false;
        return b.m_aabHeroAvailable[type.getExtra()].any();
    }
    case HOLY_GRAIL: return !b.m_bGrailPlaced;
    case LIGHTHOUSE:
    case MINE: return b.m_numMines < s_kMaxMinesOnMap;
    case OCEAN_BOTTLE:
    case SIGN: return b.m_numSigns < s_kMaxSignsOnMap;
    case PRISON: return b.m_numHeroes < s_kMaxHeroesOnMap;
    case RANDOM_HERO:
        return player != ePlayerNone && b.m_numHeroes < s_kMaxHeroesOnMap &&
               ownerCount(player) < s_kMaxHeroesPerPlayer;
    case RANDOM_TOWN:
    case TOWN:
        if (t == TOWN)
            CV_ASSERT(type.getExtra() >= 0 && type.getExtra() < kNumTownTypes);
        return b.m_numTowns < s_kMaxTownsOnMap;
    default: return true;
    }
}

// ---------------------------------------------------------------------------
// Spot test

bool TImpl::_isValidShipyardPlacement(const TLayer &layer, unsigned int x, unsigned int y)
{
    static const int kAround[12][2] = {{1, 1},  {1, 0},   {1, -1},  {0, 1},  {0, -1},  {-1, 1},
                                       {-1, -1}, {-2, 1}, {-2, -1}, {-3, 1}, {-3, 0}, {-3, -1}};
    unsigned int side = layer.getWidth();
    for (const auto &d : kAround) {
        unsigned int cx = x + static_cast<unsigned int>(d[0]);
        unsigned int cy = y + static_cast<unsigned int>(d[1]);
        if (cx < side && cy < side && layer.getCell(cx, cy).getTerrainType() == eTerrainWater)
            return true;
    }
    return false;
}

namespace {

bool isTownAnchoredAt(const TLayer &layer, TMapLayerObjectID id, unsigned int x, unsigned int y)
{
    return layer.getObjectLoc(id) == TTilePoint(x, y) && dynamic_cast<const TTown *>(&layer.getObject(id)) != nullptr;
}

// Whether the templates as read put a trigger cell of the object anchored at
// (x, y) on one of the other's, anchored dx, dy further right and down.
bool triggerCellsMeet(const TObjectType::TCellMask &trigger, const TObjectType::TCellMask &otherTrigger, int dx, int dy)
{
    const int w = static_cast<int>(kMaxObjWidth), h = static_cast<int>(kMaxObjHeight);
    // This object's cell (i, j) is the other's (i + dx, j + dy).
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (i + dx >= 0 && i + dx < w && j + dy >= 0 && j + dy < h &&
                trigger[TObjectType::_getBitPos(static_cast<unsigned>(i), static_cast<unsigned>(j))] &&
                otherTrigger[TObjectType::_getBitPos(static_cast<unsigned>(i + dx), static_cast<unsigned>(j + dy))])
                return true;
    return false;
}

} // namespace

// The spot test by the templates as read (their stored trigger cells, and
// the anchors), which say what the map file will mean whatever game folder
// reads it; the cells stamped on the level come from this folder's mask
// members, which for an image lacking its own give a stand-in's footprint
// or none:
// - every trigger cell lies on the level, since a main town or a condition
//   names its object by its first one;
// - a hero never stands on a town's anchor, where the file would give it
//   back as the town's visiting hero. A town need not be stamped in any
//   cell near its anchor, so a hero's test looks through the level's
//   objects;
// - no two objects share a trigger cell, so that a reference names one of
//   them. While every image of this run has a footprint of its own, the
//   cells in effect keep trigger cells apart already.
bool TImpl::_fitsAsRead(const TLayer &layer, const TGameObject &obj, unsigned int x, unsigned int y)
{
    const unsigned int side = layer.getWidth();
    const TObjectType &type = obj.getObjectType();
    const TObjectType::TCellMask &trigger = type.getStoredTriggerMask();
    for (unsigned int j = 0; j < kMaxObjHeight; ++j)
        for (unsigned int i = 0; i < kMaxObjWidth; ++i)
            if (trigger[TObjectType::_getBitPos(i, j)] && (x - i >= side || y - j >= side))
                return false;
    const bool bHero = dynamic_cast<const THero *>(&obj) != nullptr;
    const bool bLoose = TObjectType::anyLooseFootprint();
    if (!bHero && !bLoose)
        return true;
    const int w = static_cast<int>(kMaxObjWidth), h = static_cast<int>(kMaxObjHeight);
    for (TLayer::TObjectIDIter it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it) {
        const TTilePoint loc = layer.getObjectLoc(*it);
        const int dx = static_cast<int>(loc.x()) - static_cast<int>(x);
        const int dy = static_cast<int>(loc.y()) - static_cast<int>(y);
        if (dx <= -w || dx >= w || dy <= -h || dy >= h)
            continue;
        if (bHero && isTownAnchoredAt(layer, *it, x, y))
            return false;
        if (bLoose && triggerCellsMeet(trigger, layer.getObject(*it).getObjectType().getStoredTriggerMask(), dx, dy))
            return false;
    }
    return true;
}

bool TImpl::_isValidPlacement(const TLayer &layer, const TGameObject &obj, unsigned int x, unsigned int y)
{
    unsigned int side = layer.getWidth();
    unsigned int w = obj.getWidth(), h = obj.getHeight();
    // A footprint wholly right of or below the level has no cell on it.
    if (!(x + 1 < w || x - w + 1 < side) || !(y + 1 < h || y - h + 1 < side))
        return false;
    TObjectHeightMap heights;
    constructObjectHeightMap(obj, &heights);
    std::vector<TMapLayerObjectID> &below = spotBelow();
    std::vector<TMapLayerObjectID> &above = spotAbove();
    below.clear();
    above.clear();
    const TTerrainMask &mask = obj.getTerrainMask();
    bool underlay = obj.getBUnderlay();
    for (unsigned int i = 0; i < w; ++i)
        for (unsigned int j = 0; j < h; ++j) {
            unsigned int cx = x - i, cy = y - j;
            bool trigger = obj.getBCellTrigger(i, j);
            if (cx >= side || cy >= side) {
                if (trigger)
                    return false;
                continue;
            }
            if (!obj.getBCellPlaced(i, j))
                continue;
            unsigned int hgt = heights[i][j];
            const TLayer::TCell &cell = layer.getCell(cx, cy);
            const std::vector<TLayer::_TObjectCellInfo> *pList = cell._getObjInfo().getConst();
            if (pList != nullptr && pList->size() >= TLayer::s_kMaxObjectsPerCell)
                return false;
            if (pList != nullptr)
                for (const TLayer::_TObjectCellInfo &e : *pList) {
                    if (e.m_height < hgt)
                        addUnique(below, e.m_id);
                    else if (e.m_height > hgt)
                        addUnique(above, e.m_id);
                }
            bool blocked = !obj.getBCellPassable(i, j);
            if ((blocked || underlay) && !mask[cell.getTerrainType()])
                return false;
            if (blocked && pList != nullptr)
                for (const TLayer::_TObjectCellInfo &e : *pList) {
                    const TGameObject &o = layer.getObject(e.m_id);
                    TTilePoint oloc = layer.getObjectLoc(e.m_id);
                    unsigned int oi = oloc.x() - cx, oj = oloc.y() - cy;
                    if (trigger ? !o.getBCellPassable(oi, oj) : o.getBCellTrigger(oi, oj))
                        return false;
                }
        }
    for (TMapLayerObjectID id : below)
        if (std::find(above.begin(), above.end(), id) != above.end())
            return false;
    if (obj.getType() == SHIPYARD && !_isValidShipyardPlacement(layer, x, y))
        return false;
    return _fitsAsRead(layer, obj, x, y);
}

// ---------------------------------------------------------------------------
// Placing

namespace {

// Placing one object: the steps shared by every kind, each kind adding its
// own checks and bookkeeping around them.
class TPlacer {
public:
    TPlacer(TImpl &impl, bool bSecondLayer, unsigned int x, unsigned int y, TTileExtent *pExtent)
        : _m_impl(impl), _m_bSecondLayer(bSecondLayer), _m_x(x), _m_y(y), _m_pExtent(pExtent)
    {
    }

    TMapLayerObjectID place(const TGameObject &obj)
    {
        if (const TNonRandomHero *p = dynamic_cast<const TNonRandomHero *>(&obj))
            return _placeNonRandomHero(*p);
        if (const TPrison *p = dynamic_cast<const TPrison *>(&obj))
            return _placePrison(*p);
        if (const THero *p = dynamic_cast<const THero *>(&obj))
            return _placeHero(*p);
        if (const TTown *p = dynamic_cast<const TTown *>(&obj))
            return _placeTown(*p);
        if (const THolyGrail *p = dynamic_cast<const THolyGrail *>(&obj)) {
            if (_m_impl.books().m_bGrailPlaced)
                throw TPlaceObjFailureHolyGrailAlreadyPlaced();
            if (isGrailTooCloseToEdge(_m_impl.getSide(), _m_x, _m_y))
                throw TPlaceObjFailureHolyGrailTooCloseToEdge();
            TMapLayerObjectID id = _placeGeneral(*p);
            _m_impl._onHolyGrailAdded(dynamic_cast<const THolyGrail &>(_levelObject(id)));
            return id;
        }
        if (const TMine *p = dynamic_cast<const TMine *>(&obj))
            return _placeCounted<TMine, TPlaceObjFailureTooManyMinesOnMap>(
                *p, &TImpl::_TBookkeeping::m_numMines, TImpl::s_kMaxMinesOnMap, &TImpl::_onMineAdded);
        if (const TGenerator *p = dynamic_cast<const TGenerator *>(&obj))
            return _placeCounted<TGenerator, TPlaceObjFailureTooManyGeneratorsOnMap>(
                *p, &TImpl::_TBookkeeping::m_numGenerators, TImpl::s_kMaxGeneratorsOnMap, &TImpl::_onGeneratorAdded);
        if (const TSign *p = dynamic_cast<const TSign *>(&obj))
            return _placeCounted<TSign, TPlaceObjFailureTooManySignsOnMap>(
                *p, &TImpl::_TBookkeeping::m_numSigns, TImpl::s_kMaxSignsOnMap, &TImpl::_onSignAdded);
        TMapLayerObjectID id = _placeGeneral(obj);
        _m_impl._onGeneralObjectAdded(_levelObject(id));
        return id;
    }

private:
    const TGameObject &_levelObject(TMapLayerObjectID id) const
    {
        return _m_impl.getLayer(_m_bSecondLayer).getObject(id);
    }

    // A kind with a counter of its own and a cap (mines, generators, signs).
    template <class T, class TFailure>
    TMapLayerObjectID _placeCounted(const T &obj, unsigned int TImpl::_TBookkeeping::*counter, unsigned int cap,
                                    void (TImpl::*onAdded)(const T &))
    {
        if (_m_impl.books().*counter >= cap)
            throw TFailure();
        TMapLayerObjectID id = _placeGeneral(obj);
        (_m_impl.*onAdded)(dynamic_cast<const T &>(_levelObject(id)));
        return id;
    }

    // Capped type, spot, the level's copy and the extent (no bookkeeping).
    TMapLayerObjectID _placeGeneral(const TGameObject &obj)
    {
        int t = obj.getType();
        if (const TImpl::TCappedObjectTypeInfo *pCapped = TImpl::findCappedType(t))
            if (_m_impl.books().m_aNumObjsOfCappedType[pCapped->m_ordinal] >= pCapped->m_cap)
                throw TPlaceObjFailureTooManyInstancesOfTypeOnMap(t, pCapped->m_cap);
        if (!TImpl::_isValidPlacement(_m_impl.getLayer(_m_bSecondLayer), obj, _m_x, _m_y))
            throw TPlaceObjFailureInvalidPlacement();
        TLayer &layer = _m_impl.getPLayer(_m_bSecondLayer);
        TMapLayerObjectID id = layer._placeObject(obj, _m_x, _m_y);
        *_m_pExtent = layer.getObjectExtent(id);
        return id;
    }

    void _checkHeroLimits(TPlayer owner) const
    {
        if (_m_impl.books().m_numHeroes >= TImpl::s_kMaxHeroesOnMap)
            throw TPlaceObjFailureTooManyHeroesOnMap();
        if (owner != ePlayerNone && _m_impl.ownerCount(owner) >= TImpl::s_kMaxHeroesPerPlayer)
            throw TPlaceObjFailureTooManyHeroesForPlayer();
    }

    TMapLayerObjectID _placeHero(const THero &hero)
    {
        _checkHeroLimits(hero.getOwner());
        TMapLayerObjectID id = _placeGeneral(hero);
        _m_impl.onHeroAdded(dynamic_cast<const THero &>(_levelObject(id)));
        return id;
    }

    TMapLayerObjectID _placeSubstitute(const THero &from, THero *pSubstitute)
    {
        std::unique_ptr<THero> guard(checkedAllocation(pSubstitute));
        copyCustomizations(from, *guard);
        return _placeHero(*guard);
    }

    TMapLayerObjectID _placeNonRandomHero(const TNonRandomHero &hero)
    {
        THeroClass heroClass = hero.getClass();
        if (_m_impl._isHeroAvailable(heroClass, hero.getProtoNum()))
            return _placeHero(hero);
        unsigned int proto = _m_impl._pickAvailableHero(heroClass);
        if (proto >= classTraits(heroClass).m_numPrototypes)
            throw TPlaceObjFailureNoAvailableHeroesInClass();
        return _placeSubstitute(hero, _m_impl._m_pObjectFactory->createNonRandomHero(hero.getObjectType(), hero.getOwner(),
                                                                                     proto, &mapAllocator));
    }

    TMapLayerObjectID _placePrison(const TPrison &prison)
    {
        THeroClass heroClass = prison.getClass();
        if (_m_impl._isHeroAvailable(heroClass, prison.getProtoNum()))
            return _placeHero(prison);
        unsigned int proto = _m_impl._pickAvailableHero(heroClass);
        if (proto >= classTraits(heroClass).m_numPrototypes) {
            proto = 0;
            heroClass = eHeroClassNone;
            for (int c = 0; c < kNumHeroClasses && heroClass == eHeroClassNone; ++c) {
                unsigned int p = _m_impl._pickAvailableHero(THeroClass(c));
                if (p < classTraits(THeroClass(c)).m_numPrototypes) {
                    heroClass = THeroClass(c);
                    proto = p;
                }
            }
            if (heroClass == eHeroClassNone)
                throw TPlaceObjFailureNoAvailableHeroesInClass();
        }
        return _placeSubstitute(
            prison, _m_impl._m_pObjectFactory->createPrison(prison.getObjectType(), heroClass, proto, &mapAllocator));
    }

    TMapLayerObjectID _placeTown(const TTown &town)
    {
        if (_m_impl.books().m_numTowns >= TImpl::s_kMaxTownsOnMap)
            throw TPlaceObjFailureTooManyTownsOnMap();
        const THero *pVisitor = town.getPVisitingHero();
        if (pVisitor != nullptr) {
            CV_ASSERT_TEXT(town.getOwner() != ePlayerNone, "a town with a visiting hero has an owner");
            _checkHeroLimits(town.getOwner());
            const TNonRandomHero *pFixed = dynamic_cast<const TNonRandomHero *>(pVisitor);
            if (pFixed != nullptr && !_m_impl._isHeroAvailable(pFixed->getClass(), pFixed->getProtoNum())) {
                std::unique_ptr<TGameObject> copyGuard(checkedAllocation(town.clone(&mapAllocator)));
                TTown &copy = dynamic_cast<TTown &>(*copyGuard);
                THeroClass heroClass = pFixed->getClass();
                unsigned int proto = _m_impl._pickAvailableHero(heroClass);
                if (proto >= classTraits(heroClass).m_numPrototypes) {
                    copy.setVisitingHero(nullptr);
                } else {
                    std::unique_ptr<THero> substitute(checkedAllocation(_m_impl._m_pObjectFactory->createNonRandomHero(
                        pFixed->getObjectType(), copy.getOwner(), proto, &mapAllocator)));
                    copyCustomizations(*pFixed, *substitute);
                    copy.setVisitingHero(substitute.get());
                }
                return _placeTown(copy);
            }
        }
        TMapLayerObjectID id = _placeGeneral(town);
        const TTown &placed = dynamic_cast<const TTown &>(_levelObject(id));
        _m_impl._onTownAdded(placed, _m_bSecondLayer, id);
        if (placed.getPVisitingHero() != nullptr)
            _m_impl.onHeroAdded(*placed.getPVisitingHero());
        return id;
    }

    TImpl &_m_impl;
    bool _m_bSecondLayer;
    unsigned int _m_x;
    unsigned int _m_y;
    TTileExtent *_m_pExtent;
};

} // namespace

TMapLayerObjectID TImpl::placeObject(bool bSecondLayer, const TGameObject &obj, unsigned int x, unsigned int y,
                                     TTileExtent *pUpdatedExtent)
{
    CV_ASSERT(pUpdatedExtent != nullptr);
    CV_ASSERT(!bSecondLayer || _m_bTwoLayer);
    return TPlacer(*this, bSecondLayer, x, y, pUpdatedExtent).place(obj);
}

// ---------------------------------------------------------------------------
// Bookkeeping updates

void TImpl::_onGeneralObjectAdded(const TGameObject &obj)
{
    if (const TCappedObjectTypeInfo *pCapped = findCappedType(obj.getType())) {
        unsigned int &n = pbooks().m_aNumObjsOfCappedType[pCapped->m_ordinal];
        CV_ASSERT(n < pCapped->m_cap);
        ++n;
    }
}

void TImpl::_onRemovingGeneralObject(const TGameObject &obj)
{
    if (const TCappedObjectTypeInfo *pCapped = findCappedType(obj.getType())) {
        unsigned int &n = pbooks().m_aNumObjsOfCappedType[pCapped->m_ordinal];
        CV_ASSERT(n > 0);
        --n;
    }
}

namespace {

void assertTownInvariant(const TImpl::_TPlayerBookkeeping &b)
{
    unsigned int sum = b.m_numRandomTowns;
    for (unsigned int n : b.m_aNumTownsOfType)
        sum += n;
    CV_ASSERT_TEXT(sum == b.m_townRefs.size(), "a player's towns per type add up to its towns");
}

void assertHeroInvariant(const TImpl::_TPlayerBookkeeping &b)
{
    unsigned int sum = b.m_numRandomHeroes;
    for (unsigned int n : b.m_aNumHeroesOfType)
        sum += n;
    CV_ASSERT_TEXT(sum == b.m_numHeroes, "a player's heroes per type add up to its heroes");
}

} // namespace

void TImpl::_onPlayableAdded(const TPlayableObject &obj) { _onPlayableAdded(obj, obj.getOwner()); }
void TImpl::_onRemovingPlayable(const TPlayableObject &obj) { _onRemovingPlayable(obj, obj.getOwner()); }

void TImpl::_onPlayableAdded(const TGameObject &obj, TPlayer owner)
{
    _onGeneralObjectAdded(obj);
    assertPlayer(owner);
    if (owner == ePlayerNone)
        return;
    if (playerBooks(owner).m_numUnits == 0) {
        _TProperties &p = pprops();
        TPlayerInfo &info = p.m_players[owner];
        CV_ASSERT_TEXT(!info.getBPresent(), "a player without units is absent");
        _TBookkeeping &b = pbooks();
        if (b.m_numPlayableSlots == 0) {
            CV_ASSERT_TEXT(!p.m_teamInfo.getBHasTeams(), "no teams without players");
            info.setBHumanPlayable(true);
        } else if (p.m_teamInfo.getBHasTeams()) {
            CV_ASSERT(b.m_numPlayableSlots >= 2);
            p.m_teamInfo.setPlayerTeam(owner, _pickAvailableTeam());
        }
        info.setBComputerPlayable(true);
        ++b.m_numPlayableSlots;
    }
    ++pplayerBooks(owner).m_numUnits;
}

void TImpl::_onRemovingPlayable(const TGameObject &obj, TPlayer owner)
{
    assertPlayer(owner);
    if (owner != ePlayerNone) {
        _TPlayerBookkeeping &pb = pplayerBooks(owner);
        CV_ASSERT(pb.m_numUnits > 0);
        if (--pb.m_numUnits == 0)
            _onPlayerLeft(owner);
    }
    _onRemovingGeneralObject(obj);
}

void TImpl::_onPlayerLeft(TPlayer owner)
{
    _TProperties &p = pprops();
    CV_ASSERT_TEXT(p.m_players[owner].getBPresent(), "a player with units is present");
    p.m_players[owner] = TPlayerInfo();
    _TBookkeeping &b = pbooks();
    --b.m_numPlayableSlots;
    unsigned int remaining = b.m_numPlayableSlots;
    if (remaining > 0) {
        bool human = false;
        for (int q = 0; q < kNumPlayers; ++q)
            human = human || (isPlayerPresent(TPlayer(q)) && p.m_players[q].getBHumanPlayable());
        if (!human) {
            int first = -1;
            for (int q = 0; q < kNumPlayers && first < 0; ++q)
                if (p.m_players[q].getBComputerPlayable())
                    first = q;
            CV_ASSERT_TEXT(first >= 0, "a computer player remains");
            p.m_players[first].setBHumanPlayable(true);
        }
    }
    TTeamInfo &teams = p.m_teamInfo;
    if (!teams.getBHasTeams())
        return;
    CV_ASSERT_TEXT(teams.getNumTeams() <= remaining, "no more teams than players left");
    if (remaining == 2) {
        teams.setBHasTeams(false);
        return;
    }
    unsigned int oldTeam = teams.getPlayerTeam(owner);
    teams.setPlayerTeam(owner, 0);
    bool stillUsed = false;
    for (int q = 0; q < kNumPlayers; ++q)
        stillUsed = stillUsed || (isPlayerPresent(TPlayer(q)) && teams.getPlayerTeam(TPlayer(q)) == oldTeam);
    unsigned int numTeams = teams.getNumTeams();
    if (stillUsed) {
        if (numTeams == remaining) {
            // The highest team is closed; its members (one, while every team
            // holds a player) join team 0.
            for (int q = 0; q < kNumPlayers; ++q)
                if (isPlayerPresent(TPlayer(q)) && teams.getPlayerTeam(TPlayer(q)) == numTeams - 1)
                    teams.setPlayerTeam(TPlayer(q), 0);
            teams.setNumTeams(numTeams - 1);
        }
        return;
    }
    if (numTeams == 2) {
        teams.setBHasTeams(false);
        return;
    }
    for (int q = 0; q < kNumPlayers; ++q) {
        unsigned int t = teams.getPlayerTeam(TPlayer(q));
        if (isPlayerPresent(TPlayer(q)) && t > oldTeam)
            teams.setPlayerTeam(TPlayer(q), t - 1);
    }
    teams.setNumTeams(numTeams - 1);
}

void TImpl::_onTownAdded(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID)
{
    _onTownAdded(town, bSecondLayer, objID, town.getOwner());
}

void TImpl::_onTownAdded(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID, TPlayer owner)
{
    CV_ASSERT_TEXT(&getLayer(bSecondLayer).getObject(objID) == &town, "the level and id name the town");
    CV_ASSERT(books().m_numTowns < s_kMaxTownsOnMap);
    _onPlayableAdded(town, owner);
    ++pbooks().m_numTowns;
    if (owner == ePlayerNone)
        return;
    _TPlayerBookkeeping &pb = pplayerBooks(owner);
    TMapObjectRef ref(bSecondLayer, objID);
    CV_ASSERT(pb.m_townRefs.count(ref) == 0);
    assertTownInvariant(pb);
    pb.m_townRefs.insert(ref);
    if (town.getType() == TOWN) {
        TTownType t = town.getTownType();
        CV_ASSERT(t >= 0 && t < kNumTownTypes);
        ++pb.m_aNumTownsOfType[t];
    } else {
        CV_ASSERT(town.getType() == RANDOM_TOWN);
        ++pb.m_numRandomTowns;
    }
}

void TImpl::_onRemovingTown(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID)
{
    _onRemovingTown(town, bSecondLayer, objID, town.getOwner());
}

void TImpl::_onRemovingTown(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID, TPlayer owner)
{
    CV_ASSERT_TEXT(&getLayer(bSecondLayer).getObject(objID) == &town, "the level and id name the town");
    CV_ASSERT(books().m_numTowns > 0);
    if (owner != ePlayerNone) {
        assertPlayer(owner);
        _TPlayerBookkeeping &pb = pplayerBooks(owner);
        TMapObjectRef ref(bSecondLayer, objID);
        CV_ASSERT(pb.m_townRefs.count(ref) == 1);
        if (town.getType() == TOWN) {
            TTownType t = town.getTownType();
            CV_ASSERT(t >= 0 && t < kNumTownTypes && pb.m_aNumTownsOfType[t] > 0);
            --pb.m_aNumTownsOfType[t];
        } else {
            CV_ASSERT(town.getType() == RANDOM_TOWN && pb.m_numRandomTowns > 0);
            --pb.m_numRandomTowns;
        }
        const TPlayerInfo &info = props().m_players[owner];
        if (info.getBGenerateHero() && info.getMainTownRef() == ref) {
            TPlayerInfo &pinfo = pprops().m_players[owner];
            pinfo.setMainTownRef(TMapObjectRef());
            pinfo.setBGenerateHero(false);
        }
        pb.m_townRefs.erase(ref);
        assertTownInvariant(pb);
    }
    --pbooks().m_numTowns;
    _onRemovingPlayable(town, owner);
}

void TImpl::onHeroAdded(const THero &hero) { _onHeroAdded(hero, hero.getOwner()); }
void TImpl::onRemovingHero(const THero &hero) { _onRemovingHero(hero, hero.getOwner()); }

void TImpl::_onHeroAdded(const THero &hero, TPlayer owner)
{
    CV_ASSERT(books().m_numHeroes < s_kMaxHeroesOnMap);
    _onPlayableAdded(hero, owner);
    ++pbooks().m_numHeroes;
    bool random = dynamic_cast<const TRandomHero *>(&hero) != nullptr;
    if (owner != ePlayerNone) {
        _TPlayerBookkeeping &pb = pplayerBooks(owner);
        assertHeroInvariant(pb);
        ++pb.m_numHeroes;
    } else {
        CV_ASSERT_TEXT(dynamic_cast<const TPrison *>(&hero) != nullptr, "only a prison has no owner");
    }
    if (random) {
        CV_ASSERT(owner != ePlayerNone);
        ++pplayerBooks(owner).m_numRandomHeroes;
        return;
    }
    THeroClass heroClass = hero.getClass();
    unsigned int proto = hero.getProtoNum();
    CV_ASSERT_TEXT(_isHeroAvailable(heroClass, proto), "the hero's prototype is free");
    pbooks().m_aabHeroAvailable[heroClass].reset(proto);
    if (owner != ePlayerNone)
        ++pplayerBooks(owner).m_aNumHeroesOfType[townTypeOfClass(heroClass)];
}

void TImpl::_onRemovingHero(const THero &hero, TPlayer owner)
{
    CV_ASSERT(books().m_numHeroes > 0);
    if (dynamic_cast<const TRandomHero *>(&hero) == nullptr) {
        THeroClass heroClass = hero.getClass();
        unsigned int proto = hero.getProtoNum();
        if (owner != ePlayerNone) {
            unsigned int &n = pplayerBooks(owner).m_aNumHeroesOfType[townTypeOfClass(heroClass)];
            CV_ASSERT(n > 0);
            --n;
        }
        CV_ASSERT_TEXT(!_isHeroAvailable(heroClass, proto), "the hero's prototype is in use");
        pbooks().m_aabHeroAvailable[heroClass].set(proto);
    } else {
        CV_ASSERT(owner != ePlayerNone);
        unsigned int &n = pplayerBooks(owner).m_numRandomHeroes;
        CV_ASSERT(n > 0);
        --n;
    }
    if (owner != ePlayerNone) {
        _TPlayerBookkeeping &pb = pplayerBooks(owner);
        CV_ASSERT(pb.m_numHeroes > 0);
        --pb.m_numHeroes;
        assertHeroInvariant(pb);
    } else {
        CV_ASSERT_TEXT(dynamic_cast<const TPrison *>(&hero) != nullptr, "only a prison has no owner");
    }
    --pbooks().m_numHeroes;
    _onRemovingPlayable(hero, owner);
}

void TImpl::_onHolyGrailAdded(const THolyGrail &grail)
{
    CV_ASSERT(!books().m_bGrailPlaced);
    _onGeneralObjectAdded(grail);
    pbooks().m_bGrailPlaced = true;
}

void TImpl::_onRemovingHolyGrail(const THolyGrail &grail)
{
    CV_ASSERT(books().m_bGrailPlaced);
    pbooks().m_bGrailPlaced = false;
    _onRemovingGeneralObject(grail);
}

void TImpl::_onCountedAdded(const TGameObject &obj, unsigned int _TBookkeeping::*counter, unsigned int cap)
{
    CV_ASSERT_TEXT(books().*counter < cap, "the map has room for the object");
    _onGeneralObjectAdded(obj);
    ++(pbooks().*counter);
}

void TImpl::_onRemovingCounted(const TGameObject &obj, unsigned int _TBookkeeping::*counter)
{
    CV_ASSERT_TEXT(books().*counter > 0, "the object was counted");
    --(pbooks().*counter);
    _onRemovingGeneralObject(obj);
}

void TImpl::_onMineAdded(const TMine &mine) { _onCountedAdded(mine, &_TBookkeeping::m_numMines, s_kMaxMinesOnMap); }
void TImpl::_onRemovingMine(const TMine &mine) { _onRemovingCounted(mine, &_TBookkeeping::m_numMines); }

void TImpl::_onGeneratorAdded(const TGenerator &generator)
{
    _onCountedAdded(generator, &_TBookkeeping::m_numGenerators, s_kMaxGeneratorsOnMap);
}

void TImpl::_onRemovingGenerator(const TGenerator &generator)
{
    _onRemovingCounted(generator, &_TBookkeeping::m_numGenerators);
}

void TImpl::_onSignAdded(const TSign &sign) { _onCountedAdded(sign, &_TBookkeeping::m_numSigns, s_kMaxSignsOnMap); }
void TImpl::_onRemovingSign(const TSign &sign) { _onRemovingCounted(sign, &_TBookkeeping::m_numSigns); }

void TImpl::onHeroProtoChanged(THeroClass heroClass, unsigned int oldProtoNum, unsigned int newProtoNum)
{
    CV_ASSERT_TEXT(!_isHeroAvailable(heroClass, oldProtoNum), "the old prototype is in use");
    CV_ASSERT_TEXT(_isHeroAvailable(heroClass, newProtoNum), "the new prototype is free");
    std::bitset<8> &bits = pbooks().m_aabHeroAvailable[heroClass];
    bits.set(oldProtoNum);
    bits.reset(newProtoNum);
}

void TImpl::onHeroClassChanged(THeroClass oldClass, unsigned int oldProtoNum, THeroClass newClass,
                               unsigned int newProtoNum)
{
    CV_ASSERT_TEXT(!_isHeroAvailable(oldClass, oldProtoNum), "the old prototype is in use");
    (void)_isHeroAvailable(newClass, newProtoNum); // checks the range
    pbooks().m_aabHeroAvailable[oldClass].set(oldProtoNum);
    CV_ASSERT_TEXT(_isHeroAvailable(newClass, newProtoNum), "the new prototype is free");
    pbooks().m_aabHeroAvailable[newClass].reset(newProtoNum);
}

void TImpl::onHeroOwnerChanged(const THero &hero, TPlayer oldOwner)
{
    CV_ASSERT(oldOwner >= 0 && oldOwner < kNumPlayers);
    _onRemovingHero(hero, oldOwner);
    _onHeroAdded(hero, hero.getOwner());
}

void TImpl::onTownOwnerChanged(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID, TPlayer oldOwner)
{
    assertPlayer(oldOwner);
    TPlayer newOwner = town.getOwner();
    const THero *pVisitor = town.getPVisitingHero();
    if (pVisitor != nullptr) {
        CV_ASSERT_TEXT(pVisitor->getOwner() == newOwner, "the visiting hero has the town's owner");
        _onRemovingHero(*pVisitor, oldOwner);
    }
    _onRemovingTown(town, bSecondLayer, objID, oldOwner);
    _onTownAdded(town, bSecondLayer, objID, newOwner);
    if (pVisitor != nullptr)
        _onHeroAdded(*pVisitor, newOwner);
}

// ---------------------------------------------------------------------------
// Bookkeeping queries

bool TImpl::isPlayerPresent(TPlayer player) const { return playerBooks(player).m_numUnits != 0; }

bool TImpl::_isHeroAvailable(THeroClass heroClass, unsigned int protoNum) const
{
    CV_ASSERT(protoNum < classTraits(heroClass).m_numPrototypes);
    return books().m_aabHeroAvailable[heroClass].test(protoNum);
}

unsigned int TImpl::_pickAvailableHero(THeroClass heroClass) const
{
    const THero::TClassTraits &traits = classTraits(heroClass);
    const std::bitset<8> &bits = books().m_aabHeroAvailable[heroClass];
    unsigned int count = static_cast<unsigned int>(bits.count());
    if (count == 0)
        return traits.m_numPrototypes;
    unsigned int n = static_cast<unsigned int>(std::rand()) % count;
    for (unsigned int p = 0; p < 8; ++p)
        if (bits.test(p) && n-- == 0) {
            CV_ASSERT(p < traits.m_numPrototypes);
            return p;
        }
    CV_ASSERT_TEXT(false, "a set bit was found");
    return traits.m_numPrototypes;
}

unsigned int TImpl::_pickAvailableTeam() const
{
    const TTeamInfo &teams = props().m_teamInfo;
    CV_ASSERT(teams.getBHasTeams());
    unsigned int numTeams = teams.getNumTeams();
    std::vector<unsigned int> counts(numTeams, 0u);
    for (int p = 0; p < kNumPlayers; ++p) {
        if (!isPlayerPresent(TPlayer(p)))
            continue;
        unsigned int t = teams.getPlayerTeam(TPlayer(p));
        if (t < numTeams)
            ++counts[t];
    }
    return static_cast<unsigned int>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

bool TImpl::isHeroOnMap(THeroID heroID) const
{
    int heroClass = heroID / kNumHeroesPerClass;
    CV_ASSERT(heroID >= 0 && heroClass < kNumHeroClasses);
    int proto = heroID - classTraits(THeroClass(heroClass)).m_firstHero;
    CV_ASSERT(proto >= 0);
    return !_isHeroAvailable(THeroClass(heroClass), static_cast<unsigned int>(proto));
}

std::set<unsigned int> TImpl::getAvailableHeroesInClass(THeroClass heroClass) const
{
    const THero::TClassTraits &traits = classTraits(heroClass);
    std::set<unsigned int> result;
    for (unsigned int p = 0; p < traits.m_numPrototypes && p < 8; ++p)
        if (books().m_aabHeroAvailable[heroClass].test(p))
            result.insert(p);
    return result;
}

unsigned int TImpl::getAvailableHeroOwnersMask() const
{
    unsigned int mask = 0;
    for (int p = 0; p < kNumPlayers; ++p)
        if (ownerCount(TPlayer(p)) < s_kMaxHeroesPerPlayer)
            mask |= 1u << p;
    return mask;
}

unsigned int TImpl::getNumObelisksOnMap() const
{
    const TCappedObjectTypeInfo *pCapped = findCappedType(OBELISK);
    CV_ASSERT(pCapped != nullptr);
    return books().m_aNumObjsOfCappedType[pCapped->m_ordinal];
}

const TNonRandomHero *TImpl::_findPlayersNonRandomHero(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    for (unsigned int l = 0; l < (_m_bTwoLayer ? 2u : 1u); ++l) {
        const TLayer &layer = getLayer(l == 1);
        for (TLayer::TObjectIDIter it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it) {
            const TGameObject &obj = layer.getObject(*it);
            if (const TNonRandomHero *pHero = dynamic_cast<const TNonRandomHero *>(&obj)) {
                if (pHero->getOwner() == player)
                    return pHero;
            } else if (const TTown *pTown = dynamic_cast<const TTown *>(&obj)) {
                const TNonRandomHero *pVisitor = dynamic_cast<const TNonRandomHero *>(pTown->getPVisitingHero());
                if (pTown->getOwner() == player && pVisitor != nullptr)
                    return pVisitor;
            }
        }
    }
    return nullptr;
}

TMapLayerObjectID TImpl::_findObject(bool bSecondLayer, const TTilePoint &loc, bool (*pred)(const TGameObject &)) const
{
    return getLayer(bSecondLayer)._findObject(loc, pred);
}

// ---------------------------------------------------------------------------
// Removal, lifting, terrain effects

void TImpl::_onObjectAdded(const TGameObject &obj, bool bSecondLayer, TMapLayerObjectID objID)
{
    if (const THero *pHero = dynamic_cast<const THero *>(&obj)) {
        onHeroAdded(*pHero);
    } else if (const TTown *pTown = dynamic_cast<const TTown *>(&obj)) {
        _onTownAdded(*pTown, bSecondLayer, objID);
        if (pTown->getPVisitingHero() != nullptr)
            onHeroAdded(*pTown->getPVisitingHero());
    } else if (const THolyGrail *pGrail = dynamic_cast<const THolyGrail *>(&obj)) {
        _onHolyGrailAdded(*pGrail);
    } else if (const TMine *pMine = dynamic_cast<const TMine *>(&obj)) {
        _onMineAdded(*pMine);
    } else if (const TGenerator *pGenerator = dynamic_cast<const TGenerator *>(&obj)) {
        _onGeneratorAdded(*pGenerator);
    } else if (const TSign *pSign = dynamic_cast<const TSign *>(&obj)) {
        _onSignAdded(*pSign);
    } else {
        _onGeneralObjectAdded(obj);
    }
}

void TImpl::_onRemovingObject(const TGameObject &obj, bool bSecondLayer, TMapLayerObjectID objID)
{
    if (const THero *pHero = dynamic_cast<const THero *>(&obj)) {
        onRemovingHero(*pHero);
    } else if (const TTown *pTown = dynamic_cast<const TTown *>(&obj)) {
        if (pTown->getPVisitingHero() != nullptr)
            onRemovingHero(*pTown->getPVisitingHero());
        _onRemovingTown(*pTown, bSecondLayer, objID);
    } else if (const THolyGrail *pGrail = dynamic_cast<const THolyGrail *>(&obj)) {
        _onRemovingHolyGrail(*pGrail);
    } else if (const TMine *pMine = dynamic_cast<const TMine *>(&obj)) {
        _onRemovingMine(*pMine);
    } else if (const TGenerator *pGenerator = dynamic_cast<const TGenerator *>(&obj)) {
        _onRemovingGenerator(*pGenerator);
    } else if (const TSign *pSign = dynamic_cast<const TSign *>(&obj)) {
        _onRemovingSign(*pSign);
    } else {
        _onRemovingGeneralObject(obj);
    }
}

void TImpl::_removeObjectFully(bool bSecondLayer, TMapLayerObjectID objID)
{
    _onRemovingObject(getLayer(bSecondLayer).getObject(objID), bSecondLayer, objID);
    getPLayer(bSecondLayer)._removeObject(objID);
    onObjectRemoved();
    _m_pClient->onMapObjectRemoved(bSecondLayer, objID);
}

void TImpl::removeObject(bool bSecondLayer, TMapLayerObjectID objID, TTileExtent *pUpdatedExtent)
{
    CV_ASSERT(pUpdatedExtent != nullptr);
    *pUpdatedExtent = getLayer(bSecondLayer).getObjectExtent(objID);
    _removeObjectFully(bSecondLayer, objID);
}

void TImpl::floatObject(bool bSecondLayer, TMapLayerObjectID objID, TTileExtent *pUpdatedExtent)
{
    CV_ASSERT(pUpdatedExtent != nullptr);
    *pUpdatedExtent = getLayer(bSecondLayer).getObjectExtent(objID);
    getPLayer(bSecondLayer)._floatObject(objID);
}

void TImpl::unfloatObject(bool bSecondLayer, unsigned int x, unsigned int y, TTileExtent *pUpdatedExtent)
{
    CV_ASSERT(pUpdatedExtent != nullptr);
    const TLayer &layer = getLayer(bSecondLayer);
    TMapLayerObjectID id = layer.getFloatingObjID();
    CV_ASSERT_TEXT(id != TLayer::s_kInvalidObjID, "an object is lifted");
    const TGameObject &obj = layer.getObject(id);
    if (dynamic_cast<const THolyGrail *>(&obj) != nullptr && isGrailTooCloseToEdge(getSide(), x, y))
        throw TPlaceObjFailureHolyGrailTooCloseToEdge();
    if (!_isValidPlacement(layer, obj, x, y))
        throw TPlaceObjFailureInvalidPlacement();
    TLayer &player = getPLayer(bSecondLayer);
    player._unfloatObject(TTilePoint(x, y));
    *pUpdatedExtent = player.getObjectExtent(id);
}

void TImpl::removeFloatingObject(bool bSecondLayer)
{
    TMapLayerObjectID id = getLayer(bSecondLayer).getFloatingObjID();
    CV_ASSERT_TEXT(id != TLayer::s_kInvalidObjID, "an object is lifted");
    _removeObjectFully(bSecondLayer, id);
}

void TImpl::removeSecondLayer()
{
    CV_ASSERT(_m_bTwoLayer);
    TMapLayerObjectID id;
    while ((id = getLayer(true).getFirstObjectID()) != TLayer::s_kInvalidObjID)
        _removeObjectFully(true, id);
    // A lifted object is still counted: it goes the same way.
    if ((id = getLayer(true).getFloatingObjID()) != TLayer::s_kInvalidObjID)
        _removeObjectFully(true, id);
    _m_aLayer.pop_back();
    _m_bTwoLayer = false;
}

void TImpl::onObjectRemoved()
{
    if (props().m_pLossCondition != nullptr && !_isValid(*props().m_pLossCondition)) {
        _TProperties &p = pprops();
        delete p.m_pLossCondition;
        p.m_pLossCondition = nullptr;
    }
    if (props().m_pVictoryCondition != nullptr && !_isValid(*props().m_pVictoryCondition)) {
        _TProperties &p = pprops();
        delete p.m_pVictoryCondition;
        p.m_pVictoryCondition = nullptr;
    }
}

namespace {

std::vector<TMapLayerObjectID> &terrainWorkList()
{
    static std::vector<TMapLayerObjectID> s_list;
    return s_list;
}

std::vector<TMapLayerObjectID> &shipyardWorkList()
{
    static std::vector<TMapLayerObjectID> s_list;
    return s_list;
}

void mergeExtent(bool *pAny, TTileExtent *pExtent, const TTileExtent &e)
{
    if (*pAny)
        *pExtent |= e;
    else
        *pExtent = e;
    *pAny = true;
}

void copyCellIDs(const TLayer &layer, unsigned int x, unsigned int y, std::vector<TMapLayerObjectID> *pList)
{
    unsigned int n = layer.getNumObjectIDsAtCell(x, y);
    pList->clear();
    pList->reserve(n);
    for (unsigned int k = 0; k < n; ++k)
        pList->push_back(layer.getObjectIDAtCell(x, y, k));
}

} // namespace

bool TImpl::onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldTerrainType,
                                 TTileExtent *pUpdatedExtent)
{
    CV_ASSERT(pUpdatedExtent != nullptr);
    CV_ASSERT(x < getSide() && y < getSide());
    CV_ASSERT(oldTerrainType >= 0 && oldTerrainType < kNumTerrainTypes);
    TTerrainType newType = getLayer(bSecondLayer).getCell(x, y).getTerrainType();
    CV_ASSERT(oldTerrainType != newType);
    bool any = false;
    std::vector<TMapLayerObjectID> &work = terrainWorkList();
    copyCellIDs(getLayer(bSecondLayer), x, y, &work);
    for (TMapLayerObjectID id : work) {
        const TLayer &layer = getLayer(bSecondLayer);
        if (!layer.isObjectIDValid(id))
            continue;
        const TGameObject &obj = layer.getObject(id);
        if (obj.getTerrainMask()[newType])
            continue;
        TTilePoint loc = layer.getObjectLoc(id);
        unsigned int i = loc.x() - x, j = loc.y() - y;
        bool remove = obj.getBUnderlay() ? obj.getBCellPlaced(i, j) : !obj.getBCellPassable(i, j);
        if (remove) {
            mergeExtent(&any, pUpdatedExtent, layer.getObjectExtent(id));
            _removeObjectFully(bSecondLayer, id);
        }
    }
    if (oldTerrainType == eTerrainWater) {
        bool dirs[8];
        computeAdjacentDirs(getSide(), getSide(), x, y, dirs);
        std::vector<TMapLayerObjectID> &yards = shipyardWorkList();
        for (int d = 0; d < 8; ++d) {
            if (!dirs[d])
                continue;
            unsigned int nx = x + static_cast<unsigned int>(akAdjOffset[d].x());
            unsigned int ny = y + static_cast<unsigned int>(akAdjOffset[d].y());
            if (getLayer(bSecondLayer).getCell(nx, ny).getTerrainType() == eTerrainWater)
                continue;
            copyCellIDs(getLayer(bSecondLayer), nx, ny, &yards);
            for (TMapLayerObjectID id : yards) {
                const TLayer &layer = getLayer(bSecondLayer);
                if (!layer.isObjectIDValid(id) || layer.getFloatingObjID() == id)
                    continue;
                const TGameObject &obj = layer.getObject(id);
                TTilePoint loc = layer.getObjectLoc(id);
                if (obj.getType() == SHIPYARD && !_isValidShipyardPlacement(layer, loc.x(), loc.y())) {
                    mergeExtent(&any, pUpdatedExtent, layer.getObjectExtent(id));
                    _removeObjectFully(bSecondLayer, id);
                }
            }
        }
    }
    return any;
}

// ---------------------------------------------------------------------------
// Handle forwarders

TGameObject *TGameMap::createObject(const TObjectType &type, TPlayer player, void *(*pfnAllocator)(unsigned int)) const
{
    return _m_pImpl->createObject(type, player, pfnAllocator);
}

bool TGameMap::canCreate(const TObjectType &type, TPlayer player) const { return _m_pImpl->canCreate(type, player); }

bool TGameMap::isValidPlacement(const TGameObject &obj, bool bSecondLayer, unsigned int x, unsigned int y) const
{
    return _TImpl::_isValidPlacement(getLayer(bSecondLayer), obj, x, y);
}

TMapLayerObjectID TGameMap::placeObject(bool bSecondLayer, const TGameObject &obj, unsigned int x, unsigned int y,
                                        TTileExtent *pUpdatedExtent)
{
    return _m_pImpl->placeObject(bSecondLayer, obj, x, y, pUpdatedExtent);
}

void TGameMap::removeObject(bool bSecondLayer, TMapLayerObjectID objID, TTileExtent *pUpdatedExtent)
{
    _m_pImpl->removeObject(bSecondLayer, objID, pUpdatedExtent);
}

void TGameMap::floatObject(bool bSecondLayer, TMapLayerObjectID objID, TTileExtent *pUpdatedExtent)
{
    _m_pImpl->floatObject(bSecondLayer, objID, pUpdatedExtent);
}

void TGameMap::unfloatObject(bool bSecondLayer, unsigned int x, unsigned int y, TTileExtent *pUpdatedExtent)
{
    _m_pImpl->unfloatObject(bSecondLayer, x, y, pUpdatedExtent);
}

void TGameMap::removeFloatingObject(bool bSecondLayer) { _m_pImpl->removeFloatingObject(bSecondLayer); }

bool TGameMap::onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldTerrainType,
                                    TTileExtent *pUpdatedExtent)
{
    return _m_pImpl->onTerrainTypeChanged(bSecondLayer, x, y, oldTerrainType, pUpdatedExtent);
}

void TGameMap::onObjectRemoved() { _m_pImpl->onObjectRemoved(); }
void TGameMap::onHeroAdded(const THero &hero) { _m_pImpl->onHeroAdded(hero); }
void TGameMap::onRemovingHero(const THero &hero) { _m_pImpl->onRemovingHero(hero); }

void TGameMap::onHeroProtoChanged(THeroClass heroClass, unsigned int oldProtoNum, unsigned int newProtoNum)
{
    _m_pImpl->onHeroProtoChanged(heroClass, oldProtoNum, newProtoNum);
}

void TGameMap::onHeroClassChanged(THeroClass oldClass, unsigned int oldProtoNum, THeroClass newClass,
                                  unsigned int newProtoNum)
{
    _m_pImpl->onHeroClassChanged(oldClass, oldProtoNum, newClass, newProtoNum);
}

void TGameMap::onHeroOwnerChanged(const THero &hero, TPlayer oldOwner) { _m_pImpl->onHeroOwnerChanged(hero, oldOwner); }

void TGameMap::onTownOwnerChanged(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID, TPlayer oldOwner)
{
    _m_pImpl->onTownOwnerChanged(town, bSecondLayer, objID, oldOwner);
}

bool TGameMap::isPlayerPresent(TPlayer player) const { return _m_pImpl->isPlayerPresent(player); }
unsigned int TGameMap::getNumPlayableSlots() const { return _m_pImpl->books().m_numPlayableSlots; }
bool TGameMap::isHeroOnMap(THeroID heroID) const { return _m_pImpl->isHeroOnMap(heroID); }

std::set<unsigned int> TGameMap::getAvailableHeroesInClass(THeroClass heroClass) const
{
    return _m_pImpl->getAvailableHeroesInClass(heroClass);
}

unsigned int TGameMap::getAvailableHeroOwnersMask() const { return _m_pImpl->getAvailableHeroOwnersMask(); }

const std::set<TMapObjectRef> &TGameMap::getPlayerTownRefs(TPlayer player) const
{
    return _m_pImpl->playerBooks(player).m_townRefs;
}

unsigned int TGameMap::getNumTownsOnMap() const { return _m_pImpl->books().m_numTowns; }
bool TGameMap::isGrailOnMap() const { return _m_pImpl->books().m_bGrailPlaced; }
unsigned int TGameMap::getNumObelisksOnMap() const { return _m_pImpl->getNumObelisksOnMap(); }
