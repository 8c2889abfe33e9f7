#include "MapValidation.h"

#include "DialogText.h"
#include "ObjectLabels.h"

#include "Assert.h"
#include "BlackBox.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "SeersHut.h"
#include "Town.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const unsigned int kNoteBufferSize = 512;
const TTown::TBuilding kShipyard = 16;
const TTown::TBuilding kGrailStructure = 17;
const int kNumTeamSlots = 7;

// Every object of the map: the surface first, each level in placement order.
template <class F>
void forEachObject(const TGameMap &map, F f)
{
    for (unsigned int level = 0; level < (map.isTwoLayer() ? 2u : 1u); ++level) {
        const TGameMap::TLayer &layer = map.getLayer(level);
        for (TGameMap::TLayer::TObjectIDIter it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            f(level == 1, *it, layer.getObject(*it));
    }
}

const TAdvObjectTypeTraits &traitsOf(int type)
{
    CV_ASSERT(type >= 0 && type < MAX_EVENT_TYPE);
    return akAdvObjectTypeTraits[type];
}

const char *nameOrEmpty(const char *name)
{
    return name != nullptr ? name : "";
}

const char *playerName(TPlayer player)
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return nameOrEmpty(akPlayerTraits[player].m_name);
}

bool isValidArtifact(TArtifact artifact)
{
    return artifact >= 0 && artifact < kNumArtifacts;
}

const char *artifactName(TArtifact artifact)
{
    return nameOrEmpty(akArtifactTraits[artifact].m_name);
}

const char *buildingName(const TTown &town, TTown::TBuilding building)
{
    return nameOrEmpty(town.getTownTypeTraits().getBuildingTraits(building).getName());
}

// Directions tried from a trigger cell: E, SE, S, SW, W, then NW, N, NE
// for objects that can be entered from above.
const int akSearchDirs[8] = {2, 3, 4, 5, 6, 7, 0, 1};

bool isDirBelow(int d)
{
    return d == 3 || d == 4 || d == 5;
}

// Whether an object standing on cell n stops a hero coming from direction d.
bool blocksCell(const TGameMap::TLayer &layer, TMapLayerObjectID id, const TTilePoint &n, int d)
{
    const TGameObject &obj = layer.getObject(id);
    const TAdvObjectTypeTraits &traits = traitsOf(obj.getType());
    if (traits.m_bIgnoredAsObstacle)
        return false;
    TTilePoint loc = layer.getObjectLoc(id);
    if (loc.x() < n.x() || loc.y() < n.y())
        return false;
    unsigned int a = loc.x() - n.x();
    unsigned int b = loc.y() - n.y();
    if (a >= obj.getWidth() || b >= obj.getHeight())
        return false;
    if (obj.getBCellTrigger(a, b))
        return traits.m_bTriggerBlocks || (!traits.m_bVisitableFromAbove && isDirBelow(d));
    return !obj.getBCellPassable(a, b);
}

} // namespace

TMapValidationFunc::TMapValidationFunc(const TGameMap &map)
    : _m_map(map), _m_numNotes(0), _m_bArtifactsIndexed(false)
{
}

TMapValidationFunc::~TMapValidationFunc()
{
}

void TMapValidationFunc::_addNote(const char *note)
{
    // Every note, formatted or not, holds at most what its buffer holds.
    _m_notes.append(note, std::min<std::size_t>(std::strlen(note), kNoteBufferSize - 1));
    _m_notes += "\n";
    ++_m_numNotes;
}

template <class... A>
void TMapValidationFunc::_addFormattedNote(const char *const &fmt, A... args)
{
    char buf[kNoteBufferSize];
    SText::format(buf, sizeof buf, fmt, args...);
    _addNote(buf);
}

std::string TMapValidationFunc::_createObjectStr(const char *name, const TTilePoint &entrance, bool bSecondLayer)
{
    return objectLabel(name, entrance, bSecondLayer, kNoteBufferSize);
}

std::string TMapValidationFunc::_createTownStr(const TTown &town, const TTilePoint &entrance, bool bSecondLayer)
{
    return objectLabel(town.getTownTypeTraits().m_name, entrance, bSecondLayer, kNoteBufferSize);
}

std::string TMapValidationFunc::_createHeroStr(const THero &hero, const TTilePoint &entrance, bool bSecondLayer)
{
    return objectLabel(heroNameText(hero, kNoteBufferSize).c_str(), entrance, bSecondLayer, kNoteBufferSize);
}

std::string TMapValidationFunc::_createTeamStr(unsigned int team)
{
    CV_ASSERT(team < unsigned(kNumTeamSlots));
    char buf[kNoteBufferSize];
    SText::format(buf, sizeof buf, kTeamFmtStr, team + 1);
    return buf;
}

unsigned int TMapValidationFunc::_countCreatures(TCreatureType type, const TArmy &army)
{
    CV_ASSERT(type >= 0 && type < kNumCreatureTypes);
    unsigned int n = 0;
    for (unsigned int i = 0; i < army.size(); ++i)
        if (army[i].getCreatureType() == type)
            n += army[i].getQuantity();
    return n;
}

TTilePoint TMapValidationFunc::_entrance(bool bSecondLayer, TMapLayerObjectID id) const
{
    return objectEntrance(_m_map, TMapObjectRef(bSecondLayer, id));
}

unsigned int TMapValidationFunc::_numTeams() const
{
    const TTeamInfo &teams = _m_map.getTeamInfo();
    return teams.getBHasTeams() ? std::min<unsigned int>(teams.getNumTeams(), kNumTeamSlots) : 0;
}

bool TMapValidationFunc::_teamMayBeHuman(unsigned int team) const
{
    const TTeamInfo &teams = _m_map.getTeamInfo();
    const TArray<TPlayerInfo, kNumPlayers> &players = _m_map.getPlayers();
    for (int p = 0; p < kNumPlayers; ++p)
        if (players[p].getBPresent() && teams.getPlayerTeam(TPlayer(p)) == team && players[p].getBHumanPlayable())
            return true;
    return false;
}

bool TMapValidationFunc::_playerMayBeHuman(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    const TTeamInfo &teams = _m_map.getTeamInfo();
    if (!teams.getBHasTeams())
        return _m_map.getPlayers()[player].getBHumanPlayable();
    return _teamMayBeHuman(teams.getPlayerTeam(player));
}

namespace {

const TSeersHut::TArtifactReward *artifactRewardOf(const TSeersHut &hut)
{
    return dynamic_cast<const TSeersHut::TArtifactReward *>(hut.getPQuestReward());
}

} // namespace

void TMapValidationFunc::_indexArtifacts() const
{
    _m_artifactPlaces.assign(kNumArtifacts, 0);
    _m_artifactRewards.assign(kNumArtifacts, 0);
    auto count = [](std::vector<unsigned int> &counts, TArtifact a) {
        if (isValidArtifact(a))
            ++counts[a];
    };
    auto countHero = [&](const THero &hero) {
        const THeroPrototype::TArtifactContainer &artifacts = hero.getArtifacts();
        for (int slot = 0; slot < kNumArtifactSlots; ++slot)
            count(_m_artifactPlaces, artifacts.getSlot(TArtifactSlot(slot)));
        for (TArtifact carried : artifacts.getBackpack())
            count(_m_artifactPlaces, carried);
    };
    // The first of these that an object is decides what it holds.
    forEachObject(_m_map, [&](bool, TMapLayerObjectID, const TGameObject &obj) {
        if (const TGameArtifact *pArt = dynamic_cast<const TGameArtifact *>(&obj)) {
            if (obj.getType() == ARTIFACT)
                count(_m_artifactPlaces, pArt->getArtifactType());
        } else if (const THero *pHero = dynamic_cast<const THero *>(&obj)) {
            countHero(*pHero);
        } else if (const TTown *pTown = dynamic_cast<const TTown *>(&obj)) {
            if (pTown->getPVisitingHero() != nullptr)
                countHero(*pTown->getPVisitingHero());
        } else if (const TMonster *pMonster = dynamic_cast<const TMonster *>(&obj)) {
            count(_m_artifactPlaces, pMonster->getArtifact());
        } else if (const TBlackBox *pBox = dynamic_cast<const TBlackBox *>(&obj)) {
            for (TArtifact a : pBox->getContents().getArtifacts())
                count(_m_artifactPlaces, a);
        } else if (const TSeersHut *pHut = dynamic_cast<const TSeersHut *>(&obj)) {
            if (const TSeersHut::TArtifactReward *pReward = artifactRewardOf(*pHut))
                count(_m_artifactRewards, pReward->getArtifact());
        }
    });
    _m_bArtifactsIndexed = true;
}

bool TMapValidationFunc::_isArtifactOnMap(TArtifact artifact, const TSeersHut *pExclude) const
{
    CV_ASSERT(isValidArtifact(artifact));
    if (artifact == eArtifactHolyGrail && (_m_map.isGrailOnMap() || _m_map.getNumObelisksOnMap() > 0))
        return true;
    if (!_m_bArtifactsIndexed)
        _indexArtifacts();
    unsigned int rewards = _m_artifactRewards[artifact];
    if (pExclude != nullptr) {
        const TSeersHut::TArtifactReward *pOwn = artifactRewardOf(*pExclude);
        if (pOwn != nullptr && pOwn->getArtifact() == artifact)
            --rewards;
    }
    return _m_artifactPlaces[artifact] > 0 || rewards > 0;
}

std::string TMapValidationFunc::operator()()
{
    // 1-4: players and towns, name, description, grail.
    if (_m_map.getNumPlayableSlots() == 0)
        _addNote(kThereAreNoPlayersOnMapStr);
    else if (_m_map.getNumTownsOnMap() == 0)
        _addNote(kThereAreNoTownsOnMapStr);
    if (isBlankText(_m_map.getName()))
        _addNote(kMapHasNoNameStr);
    if (isBlankText(_m_map.getDesc()))
        _addNote(kMapHasNoDescStr);
    if (_m_map.isGrailOnMap() && _m_map.getNumObelisksOnMap() == 0)
        _addNote(kGrailPlacedButNoObelisksStr);

    // 5.
    _checkForUnreachableObjects();

    // 6: owners of flaggable objects that are not on the map.
    bool abOwns[kNumPlayers] = {};
    forEachObject(_m_map, [&](bool, TMapLayerObjectID, const TGameObject &obj) {
        if (const TFlaggableObject *pFlag = dynamic_cast<const TFlaggableObject *>(&obj)) {
            TPlayer owner = pFlag->getOwner();
            if (owner >= 0 && owner < kNumPlayers)
                abOwns[owner] = true;
        }
    });
    for (int p = 0; p < kNumPlayers; ++p)
        if (abOwns[p] && !_m_map.isPlayerPresent(TPlayer(p)))
            _addFormattedNote(kPlayerOwnsObjectsButNotPresentFmtStr, playerName(TPlayer(p)));

    // 7: built shipyards without water two rows below the entrance, left or right.
    forEachObject(_m_map, [&](bool bSecond, TMapLayerObjectID id, const TGameObject &obj) {
        const TTown *pTown = dynamic_cast<const TTown *>(&obj);
        if (pTown == nullptr || !pTown->getBuildingStates()[kShipyard].getBBuilt())
            return;
        TTilePoint p = _entrance(bSecond, id);
        const TGameMap::TLayer &layer = _m_map.getLayer(bSecond);
        unsigned int row = p.y() + 2;
        auto isWater = [&](unsigned int x) {
            return x < layer.getWidth() && layer.getCell(x, row).getTerrainType() == eTerrainWater;
        };
        bool bLandlocked = row >= layer.getHeight() || !((p.x() > 0 && isWater(p.x() - 1)) || isWater(p.x() + 1));
        if (bLandlocked)
            _addFormattedNote(kTownHasShipyardButIsLandlockedFmtStr, _createTownStr(*pTown, p, bSecond).c_str());
    });

    // 8: monoliths, gates and whirlpools.
    unsigned int aTwoWay[kNumMonolithTypes] = {};
    unsigned int aEntrances[kNumOneWayMonolithTypes] = {};
    unsigned int aExits[kNumOneWayMonolithTypes] = {};
    unsigned int aGates[2] = {};
    unsigned int numWhirlpools = 0;
    forEachObject(_m_map, [&](bool bSecond, TMapLayerObjectID, const TGameObject &obj) {
        int extra = obj.getExtra();
        switch (obj.getType()) {
        case MONOLITH_TWO_WAY:
            if (extra >= 0 && extra < kNumMonolithTypes)
                ++aTwoWay[extra];
            break;
        case MONOLITH_ONE_WAY_ENTRANCE:
            if (extra >= 0 && extra < kNumOneWayMonolithTypes)
                ++aEntrances[extra];
            break;
        case MONOLITH_ONE_WAY_EXIT:
            if (extra >= 0 && extra < kNumOneWayMonolithTypes)
                ++aExits[extra];
            break;
        case SUBTERRANEAN_GATE:
            ++aGates[bSecond ? 1 : 0];
            break;
        case WHIRLPOOL:
            ++numWhirlpools;
            break;
        }
    });
    for (int k = 0; k < kNumMonolithTypes; ++k)
        if (aTwoWay[k] == 1)
            _addFormattedNote(kOnlyOneMonolithOnMapFmtStr, nameOrEmpty(akMonolithTypeTraits[k]));
    for (int k = 0; k < kNumOneWayMonolithTypes; ++k) {
        const char *name = nameOrEmpty(akOneWayMonolithTypeTraits[k]);
        if (aEntrances[k] > 0 && aExits[k] == 0)
            _addFormattedNote(kMonolithEntranceButNoExitFmtStr, name, name);
        if (aExits[k] > 0 && aEntrances[k] == 0)
            _addFormattedNote(kMonolithExitButNoEntranceFmtStr, name, name);
    }
    if (!_m_map.isTwoLayer()) {
        if (aGates[0] > 0)
            _addNote(kSubterraneanGatesOnOneLayerMapStr);
    } else if (aGates[0] > aGates[1]) {
        _addNote(kMoreSubterraneanGatesAboveThanBelowStr);
    } else if (aGates[0] < aGates[1]) {
        _addNote(kMoreSubterraneanGatesBelowThanAboveStr);
    }
    if (numWhirlpools == 1)
        _addNote(kOneWhirlpoolStr);

    // 9: seer's huts asking for an artifact that is nowhere else.
    forEachObject(_m_map, [&](bool bSecond, TMapLayerObjectID id, const TGameObject &obj) {
        const TSeersHut *pHut = dynamic_cast<const TSeersHut *>(&obj);
        if (pHut == nullptr || !isValidArtifact(pHut->getQuestArtifact()))
            return;
        if (!_isArtifactOnMap(pHut->getQuestArtifact(), pHut))
            _addFormattedNote(kSeersHutQuestArtifactNotOnMapFmtStr,
                              _createObjectStr(akAdvObjectTypeTraits[SEER].m_name, _entrance(bSecond, id), bSecond).c_str(),
                              artifactName(pHut->getQuestArtifact()));
    });

    // 10-12: conditions.
    const TVictoryCondition *pVictory = _m_map.getPVictoryCondition();
    if (_m_map.getNumPlayableSlots() == 1) {
        if (pVictory == nullptr)
            _addNote(kOnePlayerPresentButNoSpecialVictoryConditionStr);
        else if (pVictory->getBAllowNormalVictory())
            _addNote(kOnePlayerPresentButNormalVictoryNotDisabledStr);
    }
    if (pVictory != nullptr)
        pVictory->accept(static_cast<TVictoryCondition::TVisitor *>(this));
    if (const TLossCondition *pLoss = _m_map.getPLossCondition())
        pLoss->accept(static_cast<TLossCondition::TVisitor *>(this));

    if (_m_numNotes == 0)
        _addNote(kThereAreNoProblemsWithMapStr);
    return _m_notes;
}

void TMapValidationFunc::_checkForUnreachableObjects()
{
    forEachObject(_m_map, [&](bool bSecond, TMapLayerObjectID id, const TGameObject &obj) {
        if (!obj.hasTrigger() || obj.getType() == 27)
            return;
        const TGameMap::TLayer &layer = _m_map.getLayer(bSecond);
        TTilePoint loc = layer.getObjectLoc(id);
        int numDirs = traitsOf(obj.getType()).m_bVisitableFromAbove ? 8 : 5;
        for (unsigned int j = 0; j < obj.getHeight(); ++j) {
            for (unsigned int k = 0; k < obj.getWidth(); ++k) {
                if (!obj.getBCellTrigger(k, j) || k > loc.x() || j > loc.y())
                    continue;
                TTilePoint t(loc.x() - k, loc.y() - j);
                if (t.x() >= layer.getWidth() || t.y() >= layer.getHeight())
                    continue;
                bool bWater = layer.getCell(t).getTerrainType() == eTerrainWater;
                bool abInside[8];
                computeAdjacentDirs(layer.getWidth(), layer.getHeight(), t.x(), t.y(), abInside);
                for (int i = 0; i < numDirs; ++i) {
                    int d = akSearchDirs[i];
                    if (!abInside[d])
                        continue;
                    TTilePoint n(t.x() + akAdjOffset[d].x(), t.y() + akAdjOffset[d].y());
                    TTerrainType terrain = layer.getCell(n).getTerrainType();
                    if (terrain == eTerrainRock || (terrain == eTerrainWater) != bWater)
                        continue;
                    bool bBlocked = false;
                    for (unsigned int w = 0; w < layer.getNumObjectIDsAtCell(n) && !bBlocked; ++w)
                        bBlocked = blocksCell(layer, layer.getObjectIDAtCell(n, w), n, d);
                    if (!bBlocked)
                        return; // reachable
                }
            }
        }
        _addFormattedNote(kObjectIsUnreachableFmtStr,
                          _createObjectStr(obj.getTypeName(), _entrance(bSecond, id), bSecond).c_str());
    });
}

// --------------------------------------------------------- victory visits

void TMapValidationFunc::visit(const TVCAquireArtifact &c)
{
    TArtifact artifact = c.getArtifact();
    if (!isValidArtifact(artifact))
        return;
    if (!_isArtifactOnMap(artifact)) {
        _addFormattedNote(kSVCAquireArtifactButArtifactNotPresentFmtStr, artifactName(artifact));
        return;
    }
    forEachObject(_m_map, [&](bool bSecond, TMapLayerObjectID id, const TGameObject &obj) {
        const THero *pHero = dynamic_cast<const THero *>(&obj);
        if (pHero == nullptr)
            if (const TTown *pTown = dynamic_cast<const TTown *>(&obj))
                pHero = pTown->getPVisitingHero();
        if (pHero == nullptr)
            return;
        TPlayer owner = pHero->getOwner();
        if (owner < 0 || owner >= kNumPlayers || !pHero->getBHasArtifact(artifact))
            return;
        if (c.getBAppliesToComputer() || _playerMayBeHuman(owner))
            _addFormattedNote(kSVCAquireArtifactButHeroHasArtifactFmtStr, artifactName(artifact),
                              _createHeroStr(*pHero, _entrance(bSecond, id), bSecond).c_str());
    });
}

void TMapValidationFunc::visit(const TVCAccumulateCreature &c)
{
    TCreatureType type = c.getCreatureType();
    if (type < 0 || type >= kNumCreatureTypes)
        return;
    unsigned int aTotal[kNumPlayers] = {};
    auto add = [&](TPlayer owner, const TArmy &army) {
        if (owner >= 0 && owner < kNumPlayers)
            aTotal[owner] += _countCreatures(type, army);
    };
    forEachObject(_m_map, [&](bool, TMapLayerObjectID, const TGameObject &obj) {
        if (const TTown *pTown = dynamic_cast<const TTown *>(&obj)) {
            add(pTown->getOwner(), pTown->getGarrison());
            if (pTown->getPVisitingHero() != nullptr)
                add(pTown->getOwner(), pTown->getPVisitingHero()->getArmy());
        } else if (const THero *pHero = dynamic_cast<const THero *>(&obj)) {
            add(pHero->getOwner(), pHero->getArmy());
        } else if (const TGarrison *pGarrison = dynamic_cast<const TGarrison *>(&obj)) {
            add(pGarrison->getOwner(), pGarrison->getArmy());
        }
    });
    unsigned int quantity = c.getQuantity();
    auto note = [&](const std::string &who, unsigned int total) {
        _addFormattedNote(kSVCAccumCreaturePlayerAlreadyHasEnoughCreaturesFmtStr, quantity,
                          nameOrEmpty(GetArmyName(type, static_cast<int>(quantity))), who.c_str(), total,
                          nameOrEmpty(GetArmyName(type, static_cast<int>(total))));
    };
    const TArray<TPlayerInfo, kNumPlayers> &players = _m_map.getPlayers();
    if (_m_map.getTeamInfo().getBHasTeams()) {
        unsigned int aTeamTotal[kNumTeamSlots] = {};
        for (int p = 0; p < kNumPlayers; ++p) {
            unsigned int team = _m_map.getTeamInfo().getPlayerTeam(TPlayer(p));
            if (players[p].getBPresent() && team < unsigned(kNumTeamSlots))
                aTeamTotal[team] += aTotal[p];
        }
        for (unsigned int t = 0; t < _numTeams(); ++t)
            if ((c.getBAppliesToComputer() || _teamMayBeHuman(t)) && aTeamTotal[t] >= quantity)
                note(_createTeamStr(t), aTeamTotal[t]);
    } else {
        for (int p = 0; p < kNumPlayers; ++p)
            if (players[p].getBPresent() && (c.getBAppliesToComputer() || players[p].getBHumanPlayable()) &&
                aTotal[p] >= quantity)
                note(playerName(TPlayer(p)), aTotal[p]);
    }
}

void TMapValidationFunc::visit(const TVCAccumulateResource &)
{
}

void TMapValidationFunc::visit(const TVCUpgradeTown &c)
{
    const TTown *pTown = townOfRef(_m_map, c.getTownRef());
    if (pTown == nullptr || c.getHallLevel() < 0 || c.getHallLevel() >= TVCUpgradeTown::s_kNumHallLevels ||
        c.getCastleLevel() < 0 || c.getCastleLevel() >= TVCUpgradeTown::s_kNumCastleLevels)
        return;
    TTown::TBuilding hall = c.getHallLevel();
    TTown::TBuilding castle = 3 + c.getCastleLevel();
    const TTown::TBuildingStates &states = pTown->getBuildingStates();
    std::string label = _createTownStr(*pTown, _entrance(c.getTownRef().getBSecondLayer(), c.getTownRef().getObjectID()),
                                       c.getTownRef().getBSecondLayer());
    if (states[hall].getBBuilt() && states[castle].getBBuilt())
        _addFormattedNote(kSVCUpgradeTownBuildingsAlreadyBuiltFmtStr, buildingName(*pTown, hall),
                          buildingName(*pTown, castle), label.c_str());
    else if (pTown->getBIsBuildingDisabled(hall) || pTown->getBIsBuildingDisabled(castle))
        _addFormattedNote(kSVCUpgradeTownBuildingsDisabledFmtStr, buildingName(*pTown, hall),
                          buildingName(*pTown, castle), label.c_str());
}

void TMapValidationFunc::visit(const TVCBuildHolyGrailStruct &c)
{
    const TMapObjectRef &ref = c.getTownRef();
    if (ref != TMapObjectRef()) {
        const TTown *pTown = townOfRef(_m_map, ref);
        if (pTown == nullptr)
            return;
        std::string label =
            _createTownStr(*pTown, _entrance(ref.getBSecondLayer(), ref.getObjectID()), ref.getBSecondLayer());
        const TTown::TBuildingState &state = pTown->getBuildingStates()[kGrailStructure];
        if (state.getBBuilt())
            _addFormattedNote(kSVCBuildGrailStructAlreadyBuiltFmtStr, label.c_str());
        else if (state.getBDisabled())
            _addFormattedNote(kSVCBuildGrailStructDisabledFmtStr, label.c_str());
        return;
    }
    bool bSomewhere = false;
    forEachObject(_m_map, [&](bool, TMapLayerObjectID, const TGameObject &obj) {
        if (const TTown *pTown = dynamic_cast<const TTown *>(&obj)) {
            const TTown::TBuildingState &state = pTown->getBuildingStates()[kGrailStructure];
            bSomewhere = bSomewhere || (!state.getBBuilt() && !state.getBDisabled());
        }
    });
    if (!bSomewhere)
        _addNote(kSVCBuildGrailStructNowhereToBuildStr);
}

void TMapValidationFunc::visit(const TVCDefeatHero &c)
{
    const TMapObjectRef &ref = c.getHeroRef();
    const THero *pHero = heroOfRef(_m_map, ref);
    if (pHero == nullptr)
        return;
    TPlayer owner = pHero->getOwner();
    if (owner >= 0 && owner < kNumPlayers && _playerMayBeHuman(owner))
        _addFormattedNote(kSVCDefeatHeroBelongsToHumanFmtStr,
                          _createHeroStr(*pHero, _entrance(ref.getBSecondLayer(), ref.getObjectID()),
                                         ref.getBSecondLayer())
                              .c_str(),
                          playerName(owner));
}

void TMapValidationFunc::visit(const TVCCaptureTown &c)
{
    const TMapObjectRef &ref = c.getTownRef();
    const TTown *pTown = townOfRef(_m_map, ref);
    if (pTown == nullptr)
        return;
    TPlayer owner = pTown->getOwner();
    if (owner < 0 || owner >= kNumPlayers)
        return;
    std::string label = _createTownStr(*pTown, _entrance(ref.getBSecondLayer(), ref.getObjectID()), ref.getBSecondLayer());
    if (c.getBAppliesToComputer())
        _addFormattedNote(kSVCCaptureTownAlreadyOwnedFmtStr, label.c_str(), playerName(owner));
    else if (_playerMayBeHuman(owner))
        _addFormattedNote(kSVCCaptureTownOwnedByHumanFmtStr, label.c_str(), playerName(owner));
}

void TMapValidationFunc::visit(const TVCDefeatMonster &)
{
}

void TMapValidationFunc::_checkFlagAll(bool bMines, bool bAppliesToComputer, const char *const &noneNote,
                                       const char *const &ownsAllFmt)
{
    unsigned int total = 0;
    unsigned int aOwned[kNumPlayers] = {};
    forEachObject(_m_map, [&](bool, TMapLayerObjectID, const TGameObject &obj) {
        const TFlaggableObject *pFlag = nullptr;
        if (bMines)
            pFlag = obj.getType() == MINE ? dynamic_cast<const TMine *>(&obj) : nullptr;
        else
            pFlag = dynamic_cast<const TGenerator *>(&obj);
        if (pFlag == nullptr)
            return;
        ++total;
        if (pFlag->getOwner() >= 0 && pFlag->getOwner() < kNumPlayers)
            ++aOwned[pFlag->getOwner()];
    });
    if (total == 0) {
        _addNote(noneNote);
        return;
    }
    const TArray<TPlayerInfo, kNumPlayers> &players = _m_map.getPlayers();
    if (_m_map.getTeamInfo().getBHasTeams()) {
        unsigned int aTeam[kNumTeamSlots] = {};
        for (int p = 0; p < kNumPlayers; ++p) {
            unsigned int team = _m_map.getTeamInfo().getPlayerTeam(TPlayer(p));
            if (players[p].getBPresent() && team < unsigned(kNumTeamSlots))
                aTeam[team] += aOwned[p];
        }
        for (unsigned int t = 0; t < _numTeams(); ++t) {
            if (aTeam[t] == 0)
                continue;
            if (aTeam[t] == total && (bAppliesToComputer || _teamMayBeHuman(t)))
                _addFormattedNote(ownsAllFmt, _createTeamStr(t).c_str());
            return;
        }
    } else {
        for (int p = 0; p < kNumPlayers; ++p) {
            if (aOwned[p] == 0)
                continue;
            if (aOwned[p] == total && players[p].getBPresent() && (bAppliesToComputer || players[p].getBHumanPlayable()))
                _addFormattedNote(ownsAllFmt, playerName(TPlayer(p)));
            return;
        }
    }
}

void TMapValidationFunc::visit(const TVCFlagAllCreatureGenerators &c)
{
    _checkFlagAll(false, c.getBAppliesToComputer(), kSVCFlagGeneratorsNoGeneratorsOnMapStr,
                  kSVCFlagGeneratorsPlayerOwnsAllGeneratorsFmtStr);
}

void TMapValidationFunc::visit(const TVCFlagAllMines &c)
{
    _checkFlagAll(true, c.getBAppliesToComputer(), kSVCFlagMinesNoMinesOnMapStr,
                  kSVCFlagMinesPlayerAlreadyOwnsAllMinesFmtStr);
}

void TMapValidationFunc::visit(const TVCTransportArtifact &c)
{
    if (isValidArtifact(c.getArtifact()) && !_isArtifactOnMap(c.getArtifact()))
        _addFormattedNote(kSVCTransportArtifactNotPresentFmtStr, artifactName(c.getArtifact()));
}

// ------------------------------------------------------------ loss visits

void TMapValidationFunc::_checkLoss(TPlayer owner, const std::string &label, bool bTown)
{
    const char *const &notOwned = bTown ? kSLCLoseTownNotOwnedFmtStr : kSLCLoseHeroNotOwnedFmtStr;
    const char *const &teamNotHuman = bTown ? kSLCLoseTownTeamNotHumanFmtStr : kSLCLoseHeroTeamNotHumanFmtStr;
    const char *const &multipleTeams = bTown ? kSLCLoseTownMultipleHumanTeamsFmtStr : kSLCLoseHeroMultipleHumanTeamsFmtStr;
    const char *const &playerNotHuman = bTown ? kSLCLoseTownPlayerNotHumanFmtStr : kSLCLoseHeroPlayerNotHumanFmtStr;
    const char *const &multiplePlayers =
        bTown ? kSLCLoseTownMultipleHumanPlayersFmtStr : kSLCLoseHeroMultipleHumanPlayersFmtStr;

    if (owner < 0 || owner >= kNumPlayers) {
        _addFormattedNote(notOwned, label.c_str());
        return;
    }
    const TTeamInfo &teams = _m_map.getTeamInfo();
    const TArray<TPlayerInfo, kNumPlayers> &players = _m_map.getPlayers();
    if (teams.getBHasTeams()) {
        unsigned int ownerTeam = teams.getPlayerTeam(owner);
        unsigned int numHumanTeams = 0;
        bool bOwnerTeamHuman = false;
        for (unsigned int t = 0; t < _numTeams(); ++t) {
            if (_teamMayBeHuman(t)) {
                ++numHumanTeams;
                bOwnerTeamHuman = bOwnerTeamHuman || t == ownerTeam;
            }
        }
        if (!bOwnerTeamHuman) {
            if (ownerTeam < unsigned(kNumTeamSlots))
                _addFormattedNote(teamNotHuman, label.c_str(), _createTeamStr(ownerTeam).c_str());
        } else if (numHumanTeams >= 2) {
            _addFormattedNote(multipleTeams, label.c_str());
        }
        return;
    }
    if (!players[owner].getBHumanPlayable()) {
        _addFormattedNote(playerNotHuman, label.c_str(), playerName(owner));
        return;
    }
    for (int p = 0; p < kNumPlayers; ++p) {
        if (p != owner && players[p].getBHumanPlayable()) {
            _addFormattedNote(multiplePlayers, label.c_str());
            return;
        }
    }
}

void TMapValidationFunc::visit(const TLCLoseTown &c)
{
    const TMapObjectRef &ref = c.getTownRef();
    const TTown *pTown = townOfRef(_m_map, ref);
    if (pTown == nullptr)
        return;
    _checkLoss(pTown->getOwner(),
               _createTownStr(*pTown, _entrance(ref.getBSecondLayer(), ref.getObjectID()), ref.getBSecondLayer()), true);
}

void TMapValidationFunc::visit(const TLCLoseHero &c)
{
    const TMapObjectRef &ref = c.getHeroRef();
    const THero *pHero = heroOfRef(_m_map, ref);
    if (pHero == nullptr)
        return;
    _checkLoss(pHero->getOwner(),
               _createHeroStr(*pHero, _entrance(ref.getBSecondLayer(), ref.getObjectID()), ref.getBSecondLayer()),
               false);
}

void TMapValidationFunc::visit(const TLCTimeExpires &)
{
}
