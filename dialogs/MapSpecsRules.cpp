#include "MapSpecsRules.h"

#include "DialogText.h"
#include "ObjectLabels.h"

#include "Assert.h"
#include "Error.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "Town.h"

#include <algorithm>

namespace {

// The sizes of the label buffers of the player and loss pages.
const std::size_t kTownLabelSize = 100;
const std::size_t kHeroNameSize = 255;
const std::size_t kHeroLabelSize = 255;

} // namespace

void collectTownsAndHeroes(const TGameMap &map, std::vector<TMapObjectRef> *pTowns, std::vector<TMapObjectRef> *pHeroes)
{
    CV_ASSERT(pTowns != nullptr && pHeroes != nullptr);
    pTowns->clear();
    pHeroes->clear();
    for (unsigned int level = 0; level < (map.isTwoLayer() ? 2u : 1u); ++level) {
        const TGameMap::TLayer &layer = map.getLayer(level);
        auto collect = [&](TMapLayerObjectID id) {
            const TGameObject &obj = layer.getObject(id);
            TMapObjectRef ref(level == 1, id);
            // Only an object the map file can name is offered.
            TTilePoint cell;
            if (!map.getReferenceCell(ref, &cell))
                return;
            if (const TTown *pTown = dynamic_cast<const TTown *>(&obj)) {
                pTowns->push_back(ref);
                if (pTown->getPVisitingHero() != nullptr)
                    pHeroes->push_back(ref);
            } else if (dynamic_cast<const THero *>(&obj) != nullptr) {
                pHeroes->push_back(ref);
            }
        };
        for (TGameMap::TLayer::TObjectIDIter it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            collect(*it);
        // An object lifted for a move is still the map's (its owner keeps
        // it, a condition may name it); it comes last, where the drop puts it.
        if (layer.getFloatingObjID() != TGameMap::TLayer::s_kInvalidObjID)
            collect(layer.getFloatingObjID());
    }
}

// =========================================================== general page

TMapSpecsGeneralRules::TMapSpecsGeneralRules(const TGameMap &map)
    : _m_map(map), _m_difficulty(map.getDifficulty()), _m_bTwoLevelMap(map.isTwoLayer()), _m_name(map.getName()),
      _m_desc(map.getDesc()), _m_bModified(false)
{
    _see();
}

void TMapSpecsGeneralRules::_see()
{
    _m_seenDifficulty = _m_map.getDifficulty();
    _m_bSeenTwoLevelMap = _m_map.isTwoLayer();
    _m_seenName = _m_map.getName();
    _m_seenDesc = _m_map.getDesc();
}

std::string TMapSpecsGeneralRules::_storedName(const std::string &name)
{
    return oneLineText(name, TGameMap::s_kMaxNameLen);
}

std::string TMapSpecsGeneralRules::_storedDesc(const std::string &desc)
{
    return messageText(desc, TGameMap::s_kMaxDescLen);
}

void TMapSpecsGeneralRules::init()
{
    _m_bModified = false;
    _m_difficulty = _m_map.getDifficulty();
    _m_bTwoLevelMap = _m_map.isTwoLayer();
    _m_name = _m_map.getName();
    _m_desc = _m_map.getDesc();
    _see();
}

void TMapSpecsGeneralRules::read(const std::string &name, const std::string &desc, TGameMap::TDifficulty difficulty,
                                 bool bTwoLevelMap)
{
    CV_ASSERT(difficulty >= 0 && difficulty < TGameMap::s_kNumDifficulties);
    _m_name = _storedName(name);
    _m_desc = _storedDesc(desc);
    _m_difficulty = difficulty;
    _m_bTwoLevelMap = bTwoLevelMap;
    updateModified(&_m_bModified, _m_name != _m_map.getName() || _m_desc != _m_map.getDesc() ||
                                      _m_difficulty != _m_map.getDifficulty() || _m_bTwoLevelMap != _m_map.isTwoLayer());
}

void TMapSpecsGeneralRules::follow(const std::string &name, const std::string &desc, TGameMap::TDifficulty difficulty,
                                   bool bTwoLevelMap)
{
    // A text is compared as the map would store it (filtered and cut): a
    // description pasted beyond its length is, once applied, the map's own
    // text, shown as the map took it, and follows the map from then on.
    const std::string storedName = _storedName(name), storedDesc = _storedDesc(desc);
    _m_name = storedName == _m_seenName || storedName == _m_map.getName() ? _m_map.getName() : name;
    _m_desc = storedDesc == _m_seenDesc || storedDesc == _m_map.getDesc() ? _m_map.getDesc() : desc;
    _m_difficulty = difficulty == _m_seenDifficulty ? _m_map.getDifficulty() : difficulty;
    _m_bTwoLevelMap = bTwoLevelMap == _m_bSeenTwoLevelMap ? _m_map.isTwoLayer() : bTwoLevelMap;
    _m_bModified = false;
    _see();
}

// ============================================================ player page

TPlayerSpecsRules::TPlayerSpecsRules(const TGameMap &map)
    : _m_map(map), _m_bModified(false), _m_curPlayer(ePlayerNone), _m_numHumanPlayable(0), _m_canGenerateHero(0)
{
}

TPlayerInfo &TPlayerSpecsRules::_cur()
{
    CV_ASSERT(_m_curPlayer >= 0 && _m_curPlayer < kNumPlayers);
    return _m_intPlayers[_m_curPlayer];
}

const TPlayerInfo &TPlayerSpecsRules::_cur() const
{
    CV_ASSERT(_m_curPlayer >= 0 && _m_curPlayer < kNumPlayers);
    return _m_intPlayers[_m_curPlayer];
}

void TPlayerSpecsRules::init()
{
    _m_bModified = false;
    _m_players = _m_map.getPlayers();
    _m_seenPlayers = _m_players;
    _m_intPlayers = _m_players;
    _refresh(ePlayerNone);
}

void TPlayerSpecsRules::_refresh(TPlayer preferred)
{
    _m_curPlayer = ePlayerNone;
    _m_comboPlayers.clear();
    _m_numHumanPlayable = 0;
    _m_canGenerateHero = 0;
    _m_townItems.clear();
    for (int p = 0; p < kNumPlayers; ++p) {
        if (!_m_intPlayers[p].getBPresent())
            continue;
        if (_m_curPlayer == ePlayerNone || p == preferred)
            _m_curPlayer = TPlayer(p);
        _m_comboPlayers.push_back(TPlayer(p));
        if (_m_intPlayers[p].getBHumanPlayable())
            ++_m_numHumanPlayable;
    }
    if (_m_curPlayer == ePlayerNone)
        return;
    CV_ASSERT(_m_numHumanPlayable > 0);
    _m_canGenerateHero = _generatingAllowed(_m_intPlayers);
    _showPlayer();
}

unsigned int TPlayerSpecsRules::_generatingAllowed(const TArray<TPlayerInfo, kNumPlayers> &players) const
{
    unsigned int mask = _m_map.getAvailableHeroOwnersMask();
    for (int p = 0; p < kNumPlayers; ++p)
        if (players[p].getBGenerateHero())
            mask |= 1u << p;
    return mask;
}

std::vector<TMapObjectRef> TPlayerSpecsRules::_freeTowns(TPlayer player) const
{
    std::vector<TMapObjectRef> towns;
    for (const TMapObjectRef &ref : _m_map.getPlayerTownRefs(player)) {
        const TTown *pTown = townOfRef(_m_map, ref);
        CV_ASSERT(pTown != nullptr && pTown->getOwner() == player);
        // A main town is one the map file can name.
        TTilePoint cell;
        if (pTown->getPVisitingHero() == nullptr && _m_map.getReferenceCell(ref, &cell))
            towns.push_back(ref);
    }
    return towns;
}

void TPlayerSpecsRules::_showPlayer()
{
    _m_townItems = _freeTowns(_m_curPlayer);
}

void TPlayerSpecsRules::follow()
{
    const TArray<TPlayerInfo, kNumPlayers> &map = _m_map.getPlayers();
    // Who may get a generated hero on the map as it is now.
    const unsigned int canGenerate = _generatingAllowed(map);
    TArray<TPlayerInfo, kNumPlayers> players = map;
    for (int p = 0; p < kNumPlayers; ++p) {
        const TPlayerInfo &mine = _m_intPlayers[p];
        const TPlayerInfo &seen = _m_seenPlayers[p];
        if (mine == seen || mine.getBPresent() != map[p].getBPresent())
            continue;
        TPlayerInfo kept = mine;
        const bool bOwnChoice =
            mine.getBGenerateHero() != seen.getBGenerateHero() || mine.getMainTownRef() != seen.getMainTownRef();
        bool bStillOffered = !mine.getBGenerateHero();
        if (mine.getBGenerateHero() && ((canGenerate >> p) & 1u) != 0) {
            const std::vector<TMapObjectRef> towns = _freeTowns(TPlayer(p));
            bStillOffered = std::find(towns.begin(), towns.end(), mine.getMainTownRef()) != towns.end();
        }
        if (!bOwnChoice || !bStillOffered) {
            kept.setBGenerateHero(map[p].getBGenerateHero());
            kept.setMainTownRef(map[p].getMainTownRef());
        }
        players[p] = kept;
    }
    int firstPresent = -1;
    bool bHuman = false;
    for (int p = 0; p < kNumPlayers; ++p) {
        if (!players[p].getBPresent())
            continue;
        if (firstPresent < 0)
            firstPresent = p;
        bHuman = bHuman || players[p].getBHumanPlayable();
    }
    if (firstPresent >= 0 && !bHuman)
        players[firstPresent].setBHumanPlayable(true);

    _m_bModified = false;
    _m_players = map;
    _m_seenPlayers = map;
    _m_intPlayers = players;
    _refresh(_m_curPlayer);
}

bool TPlayerSpecsRules::getBGenerateHero() const
{
    return _cur().getBGenerateHero();
}

bool TPlayerSpecsRules::isGenerateSensitive() const
{
    return ((_m_canGenerateHero >> _m_curPlayer) & 1u) != 0 && !_m_townItems.empty();
}

int TPlayerSpecsRules::getTownSelection() const
{
    if (!_cur().getBGenerateHero())
        return -1;
    std::vector<TMapObjectRef>::const_iterator it =
        std::find(_m_townItems.begin(), _m_townItems.end(), _cur().getMainTownRef());
    return it == _m_townItems.end() ? -1 : static_cast<int>(it - _m_townItems.begin());
}

bool TPlayerSpecsRules::getBHuman() const
{
    return _cur().getBHumanPlayable();
}

bool TPlayerSpecsRules::getBComputer() const
{
    return _cur().getBComputerPlayable();
}

int TPlayerSpecsRules::getBehaviorSelection() const
{
    return _cur().getBComputerPlayable() ? _cur().getBehaviorType() : -1;
}

void TPlayerSpecsRules::selectPlayer(TPlayer player)
{
    if (_m_curPlayer == ePlayerNone)
        return;
    CV_ASSERT(player >= 0 && player < kNumPlayers && _m_intPlayers[player].getBPresent());
    _m_curPlayer = player;
    _showPlayer();
}

void TPlayerSpecsRules::setGenerateHero(bool b)
{
    CV_ASSERT(isGenerateSensitive());
    _cur().setBGenerateHero(b);
    _cur().setMainTownRef(b ? _m_townItems.front() : TMapObjectRef());
}

void TPlayerSpecsRules::selectTown(int item)
{
    CV_ASSERT(_cur().getBGenerateHero());
    CV_ASSERT(item >= 0 && item < static_cast<int>(_m_townItems.size()));
    _cur().setMainTownRef(_m_townItems[item]);
}

void TPlayerSpecsRules::setHuman(bool b)
{
    if (b == _cur().getBHumanPlayable())
        return;
    if (b) {
        _cur().setBHumanPlayable(true);
        ++_m_numHumanPlayable;
        return;
    }
    _cur().setBHumanPlayable(false);
    if (--_m_numHumanPlayable == 0) {
        // One present player stays human playable: the shown one when it is
        // the first present player, else the first present player.
        TPlayer first = _m_comboPlayers.front();
        if (first == _m_curPlayer) {
            _cur().setBHumanPlayable(true);
        } else {
            CV_ASSERT(!_m_intPlayers[first].getBHumanPlayable());
            _m_intPlayers[first].setBHumanPlayable(true);
        }
        _m_numHumanPlayable = 1;
    }
    if (!_cur().getBHumanPlayable() && !_cur().getBComputerPlayable())
        setComputer(true);
}

void TPlayerSpecsRules::setComputer(bool b)
{
    if (b || !_cur().getBHumanPlayable()) {
        // Cleared while the human box is clear: the box is set again.
        if (!_cur().getBComputerPlayable() || !b)
            _cur().setBehaviorType(0);
        _cur().setBComputerPlayable(true);
        return;
    }
    _cur().setBComputerPlayable(false);
    _cur().setBehaviorType(0);
}

void TPlayerSpecsRules::selectBehavior(int behavior)
{
    CV_ASSERT(_cur().getBComputerPlayable());
    _cur().setBehaviorType(behavior);
}

void TPlayerSpecsRules::read()
{
    if (_m_curPlayer != ePlayerNone)
        _m_players = _m_intPlayers;
    updateModified(&_m_bModified, _m_players != _m_map.getPlayers());
}

// ============================================================= teams page

TTeamsRules::TTeamsRules(const TGameMap &map)
    : _m_map(map), _m_numTeams(-1), _m_filledNumTeams(-1), _m_bModified(false), _m_numPresent(0)
{
    std::fill(std::begin(_m_aTeam), std::end(_m_aTeam), -1);
    std::fill(std::begin(_m_aFilledTeam), std::end(_m_aFilledTeam), -1);
    std::fill(std::begin(_m_abPresent), std::end(_m_abPresent), false);
}

void TTeamsRules::splitIntoTeams(const bool (&abPresent)[kNumPlayers], int numTeams, int (&aTeam)[kNumPlayers])
{
    CV_ASSERT(numTeams >= 1);
    int remaining = 0;
    for (int p = 0; p < kNumPlayers; ++p) {
        aTeam[p] = -1;
        remaining += abPresent[p];
    }
    int p = 0;
    for (int c = 0; c < numTeams; ++c) {
        int share = (remaining + (numTeams - c) - 1) / (numTeams - c);
        for (int n = 0; n < share; ++p) {
            CV_ASSERT(p < kNumPlayers);
            if (abPresent[p]) {
                aTeam[p] = c;
                ++n;
            }
        }
        remaining -= share;
    }
}

void TTeamsRules::_split(int numTeams)
{
    splitIntoTeams(_m_abPresent, numTeams, _m_aTeam);
}

void TTeamsRules::init()
{
    _m_bModified = false;
    _m_teamInfo = _m_map.getTeamInfo();
    _m_numPresent = 0;
    for (int p = 0; p < kNumPlayers; ++p) {
        _m_abPresent[p] = _m_map.getPlayers()[p].getBPresent();
        _m_numPresent += _m_abPresent[p];
        _m_aTeam[p] = -1;
    }
    _m_numTeams = -1;
    if (_m_teamInfo.getBHasTeams())
        _fillTeams();
    _m_filledNumTeams = _m_numTeams;
    std::copy(std::begin(_m_aTeam), std::end(_m_aTeam), std::begin(_m_aFilledTeam));
}

void TTeamsRules::_fillTeams()
{
    unsigned int numTeams = _m_teamInfo.getNumTeams();
    bool bValid = numTeams >= TTeamInfo::s_kMinTeams && numTeams < _m_numPresent;
    for (int p = 0; p < kNumPlayers && bValid; ++p)
        bValid = !_m_abPresent[p] || _m_teamInfo.getPlayerTeam(TPlayer(p)) < numTeams;
    if (bValid) {
        _m_numTeams = static_cast<int>(numTeams) - 2;
        for (int p = 0; p < kNumPlayers; ++p)
            if (_m_abPresent[p])
                _m_aTeam[p] = static_cast<int>(_m_teamInfo.getPlayerTeam(TPlayer(p)));
    } else if (_m_numPresent > 2) {
        // Teams that do not fit the players (a map file's): split anew.
        unsigned int minTeams = TTeamInfo::s_kMinTeams;
        _m_numTeams = static_cast<int>(std::min(std::max(numTeams, minTeams), _m_numPresent - 1)) - 2;
        _split(_m_numTeams + 2);
    }
}

void TTeamsRules::follow()
{
    bool bSamePlayers = true;
    for (int p = 0; p < kNumPlayers; ++p)
        bSamePlayers = bSamePlayers && _m_abPresent[p] == _m_map.getPlayers()[p].getBPresent();
    const bool bChanged = _m_numTeams != _m_filledNumTeams ||
                          !std::equal(std::begin(_m_aTeam), std::end(_m_aTeam), std::begin(_m_aFilledTeam));
    const int numTeams = _m_numTeams;
    int aTeam[kNumPlayers];
    std::copy(std::begin(_m_aTeam), std::end(_m_aTeam), std::begin(aTeam));
    init();
    if (bChanged && bSamePlayers) {
        _m_numTeams = numTeams;
        std::copy(std::begin(aTeam), std::end(aTeam), std::begin(_m_aTeam));
    }
}

bool TTeamsRules::isEnableSensitive() const
{
    return getBTeamsOn() || _m_numPresent > 2;
}

int TTeamsRules::getPlayerTeam(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return _m_aTeam[player];
}

bool TTeamsRules::isNumTeamsRadioSensitive(int index) const
{
    return getBTeamsOn() && index >= 0 && index + 2 < static_cast<int>(_m_numPresent);
}

bool TTeamsRules::isTeamRadioSensitive(TPlayer player, int team) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return getBTeamsOn() && _m_abPresent[player] && team >= 0 && team < _m_numTeams + 2;
}

void TTeamsRules::setTeamsOn(bool b)
{
    if (_m_numPresent <= 2 || b == getBTeamsOn())
        return;
    if (b) {
        _m_numTeams = 0;
        _split(2);
    } else {
        _m_numTeams = -1;
        std::fill(std::begin(_m_aTeam), std::end(_m_aTeam), -1);
    }
}

void TTeamsRules::setNumTeamsIndex(int index)
{
    CV_ASSERT(getBTeamsOn());
    if (index == _m_numTeams)
        return;
    CV_ASSERT(index >= 0 && index + 2 < static_cast<int>(_m_numPresent));
    _m_numTeams = index;
    _split(index + 2);
}

void TTeamsRules::setPlayerTeam(TPlayer player, int team)
{
    CV_ASSERT(player >= 0 && player < kNumPlayers && _m_abPresent[player] && getBTeamsOn());
    int numTeams = _m_numTeams + 2;
    int oldTeam = _m_aTeam[player];
    CV_ASSERT(oldTeam >= 0 && oldTeam < numTeams);
    CV_ASSERT(team >= 0 && team < numTeams);
    if (team == oldTeam)
        return;
    _m_aTeam[player] = team;
    for (int p = 0; p < kNumPlayers; ++p)
        if (_m_abPresent[p] && _m_aTeam[p] == oldTeam)
            return;
    // The old team is empty now: it takes a member of a largest team, the
    // first one found going on from the player after the moved one.
    int aCount[TTeamInfo::s_kMaxTeams] = {};
    for (int p = 0; p < kNumPlayers; ++p)
        if (_m_abPresent[p])
            ++aCount[_m_aTeam[p]];
    int largest = *std::max_element(aCount, aCount + numTeams);
    for (int i = 1; i < kNumPlayers; ++i) {
        int p = (player + i) % kNumPlayers;
        if (_m_abPresent[p] && aCount[_m_aTeam[p]] == largest) {
            _m_aTeam[p] = oldTeam;
            return;
        }
    }
    CV_ASSERT_TEXT(false, "a member of a largest team was found");
}

void TTeamsRules::read()
{
    _m_teamInfo.setBHasTeams(getBTeamsOn());
    if (getBTeamsOn()) {
        _m_teamInfo.setNumTeams(static_cast<unsigned int>(_m_numTeams + 2));
        for (int p = 0; p < kNumPlayers; ++p)
            _m_teamInfo.setPlayerTeam(TPlayer(p), _m_abPresent[p] ? static_cast<unsigned int>(_m_aTeam[p]) : 0u);
    }
    updateModified(&_m_bModified, _m_teamInfo != _m_map.getTeamInfo());
}

// ==================================================== loss condition page

namespace {

struct TTimeLimitEntryInfo {
    unsigned int m_numDays;
    const char *const *m_pName;
};

const TTimeLimitEntryInfo akTimeLimitEntryInfo[kNumTimeLimitEntries] = {
    {2, &k2DaysStr},     {3, &k3DaysStr},     {4, &k4DaysStr},     {5, &k5DaysStr},     {6, &k6DaysStr},
    {7, &k1WeekStr},     {14, &k2WeeksStr},   {21, &k3WeeksStr},   {28, &k4WeeksStr},   {35, &k5WeeksStr},
    {42, &k6WeeksStr},   {49, &k7WeeksStr},   {56, &k2MonthsStr},  {84, &k3MonthsStr},  {112, &k4MonthsStr},
    {140, &k5MonthsStr}, {168, &k6MonthsStr}, {196, &k7MonthsStr}, {224, &k8MonthsStr}, {252, &k9MonthsStr},
    {280, &k10MonthsStr}, {308, &k11MonthsStr}, {336, &k12MonthsStr},
};

// The entry nearest to a number of days (the shorter of two equally near).
unsigned int nearestTimeLimitEntry(unsigned int numDays)
{
    return nearestEntry(akTimeLimitEntryInfo, kNumTimeLimitEntries, numDays, &TTimeLimitEntryInfo::m_numDays);
}

template <class T>
T *newCondition(const T &value)
{
    T *p = new (std::nothrow) T(value);
    if (p == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    return p;
}

// Both none, or both of one kind with equal values.
bool sameLossCondition(const TLossCondition *pA, const TLossCondition *pB)
{
    if (pA == nullptr || pB == nullptr)
        return pA == pB;
    return TLossCondition::equivalent(*pA, *pB);
}

} // namespace

unsigned int getTimeLimitEntryDays(unsigned int i)
{
    CV_ASSERT(i < kNumTimeLimitEntries);
    return akTimeLimitEntryInfo[i].m_numDays;
}

const char *getTimeLimitEntryName(unsigned int i)
{
    CV_ASSERT(i < kNumTimeLimitEntries);
    return *akTimeLimitEntryInfo[i].m_pName;
}

TLossCondRules::TLossCondRules(const TGameMap &map, const std::vector<TMapObjectRef> &towns,
                               const std::vector<TMapObjectRef> &heroes)
    : _m_map(map), _m_aTownsOnMap(towns), _m_aHeroesOnMap(heroes), _m_lossKind(eLossNone), _m_bModified(false),
      _m_numDays(0), _m_timeItemShown(0), _m_selection(-1)
{
}

TLossCondRules::~TLossCondRules()
{
}

void TLossCondRules::init()
{
    _m_bModified = false;
    _m_pLossCondition.reset();
    _m_pSeenCondition.reset();
    _m_townRef = TMapObjectRef();
    _m_heroRef = TMapObjectRef();
    _m_numDays = 0;
    int kind = eLossNone;
    if (const TLossCondition *pMapCond = _m_map.getPLossCondition()) {
        _m_pLossCondition.reset(TLossCondition::clone(*pMapCond, nullptr));
        _m_pSeenCondition.reset(TLossCondition::clone(*pMapCond, nullptr));
        if (_m_pLossCondition == nullptr || _m_pSeenCondition == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
        _m_pLossCondition->accept(this);
        kind = _m_pLossCondition->getKind();
        CV_ASSERT(kind >= eLossTown && kind <= eLossTime);
    }
    setKind(eLossNone);
    setKind(kind);
}

void TLossCondRules::follow()
{
    bool bComplete = false;
    const std::unique_ptr<TLossCondition> pShown = _shownCondition(&bComplete);
    const bool bChanged = !bComplete || !sameLossCondition(pShown.get(), _m_pSeenCondition.get());
    const int kind = _m_lossKind;
    const int selection = _m_selection;
    collectTownsAndHeroes(_m_map, &_m_aTownsOnMap, &_m_aHeroesOnMap);
    init();
    if (!bChanged || !bComplete)
        return;
    // The designer's own choice, while its town or hero is still there.
    const std::vector<TMapObjectRef> *pRefs = nullptr;
    TMapObjectRef ref;
    if (kind == eLossTown) {
        pRefs = &_m_aTownsOnMap;
        ref = static_cast<const TLCLoseTown &>(*pShown).getTownRef();
    } else if (kind == eLossHero) {
        pRefs = &_m_aHeroesOnMap;
        ref = static_cast<const TLCLoseHero &>(*pShown).getHeroRef();
    }
    int item = selection;
    if (pRefs != nullptr) {
        std::vector<TMapObjectRef>::const_iterator it = std::find(pRefs->begin(), pRefs->end(), ref);
        if (it == pRefs->end())
            return;
        item = static_cast<int>(it - pRefs->begin());
    }
    setKind(kind);
    if (kind != eLossNone)
        selectItem(item);
}

void TLossCondRules::visit(const TLCLoseTown &c)
{
    _m_townRef = c.getTownRef();
}

void TLossCondRules::visit(const TLCLoseHero &c)
{
    _m_heroRef = c.getHeroRef();
}

void TLossCondRules::visit(const TLCTimeExpires &c)
{
    _m_numDays = c.getNumDays();
}

const char *TLossCondRules::getComboLabel() const
{
    switch (_m_lossKind) {
    case eLossTown:
        return "Town:";
    case eLossHero:
        return "Hero:";
    case eLossTime:
        return "Time limit:";
    default:
        return nullptr;
    }
}

void TLossCondRules::setKind(int kind)
{
    CV_ASSERT(kind >= eLossNone && kind <= eLossTime);
    _m_lossKind = kind;
    _m_items.clear();
    _m_selection = -1;
    auto fillRefs = [&](const std::vector<TMapObjectRef> &refs, const TMapObjectRef &current, bool bHeroes) {
        for (size_t i = 0; i < refs.size(); ++i) {
            _m_items.push_back(bHeroes ? heroLabel(_m_map, refs[i], kHeroNameSize, kHeroLabelSize)
                                       : townLabel(_m_map, refs[i], kTownLabelSize));
            if (refs[i] == current && _m_selection < 0)
                _m_selection = static_cast<int>(i);
        }
        if (_m_selection < 0 && !refs.empty())
            _m_selection = 0;
    };
    switch (kind) {
    case eLossTown:
        fillRefs(_m_aTownsOnMap, _m_townRef, false);
        break;
    case eLossHero:
        fillRefs(_m_aHeroesOnMap, _m_heroRef, true);
        break;
    case eLossTime:
        for (unsigned int i = 0; i < kNumTimeLimitEntries; ++i)
            _m_items.push_back(getTimeLimitEntryName(i));
        _m_timeItemShown = nearestTimeLimitEntry(_m_numDays);
        _m_selection = static_cast<int>(_m_timeItemShown);
        break;
    }
}

void TLossCondRules::selectItem(int item)
{
    CV_ASSERT(item >= 0 && item < static_cast<int>(_m_items.size()));
    _m_selection = item;
}

std::unique_ptr<TLossCondition> TLossCondRules::_shownCondition(bool *pbComplete) const
{
    std::unique_ptr<TLossCondition> pShown;
    *pbComplete = false;
    switch (_m_lossKind) {
    case eLossNone:
        break;
    case eLossTown:
        if (_m_selection < 0 || _m_selection >= static_cast<int>(_m_aTownsOnMap.size()))
            return pShown;
        pShown.reset(newCondition(TLCLoseTown(_m_aTownsOnMap[_m_selection])));
        break;
    case eLossHero:
        if (_m_selection < 0 || _m_selection >= static_cast<int>(_m_aHeroesOnMap.size()))
            return pShown;
        pShown.reset(newCondition(TLCLoseHero(_m_aHeroesOnMap[_m_selection])));
        break;
    case eLossTime: {
        if (_m_selection < 0 || _m_selection >= static_cast<int>(kNumTimeLimitEntries))
            return pShown;
        // A limit none of the entries names (a map file's) is kept while its
        // nearest entry stays selected.
        unsigned int numDays = _m_numDays;
        if (static_cast<unsigned int>(_m_selection) != _m_timeItemShown || numDays == 0)
            numDays = akTimeLimitEntryInfo[_m_selection].m_numDays;
        pShown.reset(newCondition(TLCTimeExpires(numDays)));
        break;
    }
    default:
        CV_ASSERT_TEXT(false, "a loss condition kind 0..3");
    }
    *pbComplete = true;
    return pShown;
}

void TLossCondRules::read()
{
    bool bComplete = false;
    std::unique_ptr<TLossCondition> pNew = _shownCondition(&bComplete);
    CV_ASSERT_TEXT(bComplete, "the loss condition's item is chosen");
    if (pNew != nullptr)
        pNew->accept(this);
    if (_m_lossKind == eLossTime)
        _m_timeItemShown = static_cast<unsigned int>(_m_selection);
    _m_pLossCondition = std::move(pNew);
    updateModified(&_m_bModified, !sameLossCondition(_m_pLossCondition.get(), _m_map.getPLossCondition()));
}

// ========================================================== rumours page

void TRumorListRules::replaceSelected(const TRumor &rumor)
{
    int s = getSelection();
    CV_ASSERT(s >= 0 && s < size());
    _m_items[s] = rumor;
}

TRumorRules::TRumorRules(const TRumor &rumor) : _m_rumor(rumor)
{
    init();
}

void TRumorRules::init()
{
    _m_name = _m_rumor.getName();
    _m_text = _m_rumor.getText();
}

bool TRumorRules::onChange(const std::string &name, const std::string &text)
{
    _m_name = oneLineText(name, TRumor::s_kMaxNameLen);
    _m_text = messageText(text, TRumor::s_kMaxTextLen);
    return isOKEnabled();
}

bool TRumorRules::isOKEnabled() const
{
    return !isBlankText(_m_name) && !isBlankText(_m_text);
}

void TRumorRules::accept()
{
    CV_ASSERT(isOKEnabled());
    _m_rumor.setNameAndText(_m_name, _m_text);
}

// ================================================================= apply

bool mapSpecsModified(const TMapSpecsPages &pages)
{
    return (pages.m_pPlayers && pages.m_pPlayers->wasModified()) || (pages.m_pTeams && pages.m_pTeams->wasModified()) ||
           (pages.m_pRumors && pages.m_pRumors->wasModified()) || (pages.m_pEvents && pages.m_pEvents->wasModified()) ||
           (pages.m_pLoss && pages.m_pLoss->wasModified()) || (pages.m_pGeneral && pages.m_pGeneral->wasModified());
}

namespace {

enum TMapSpecsPart {
    ePartPlayers,
    ePartTeams,
    ePartRumors,
    ePartEvents,
    ePartLoss,
    ePartName,
    ePartDesc,
    ePartDifficulty,
    ePartLevels
};

// Reads every page that keeps its own state and calls write(part) for each
// part of the map that its page's result differs from, in the order the
// parts are written; each part is compared with the map as the writes
// before it left it.
template <class F>
void forEachChangedPart(const TGameMap &map, const TMapSpecsPages &pages, F write)
{
    if (pages.m_pPlayers) {
        pages.m_pPlayers->read();
        if (pages.m_pPlayers->getPlayers() != map.getPlayers())
            write(ePartPlayers);
    }
    if (pages.m_pTeams) {
        pages.m_pTeams->read();
        if (pages.m_pTeams->getTeamInfo() != map.getTeamInfo())
            write(ePartTeams);
    }
    if (pages.m_pRumors) {
        pages.m_pRumors->read(map.getRumors());
        if (!(pages.m_pRumors->getResult() == map.getRumors()))
            write(ePartRumors);
    }
    if (pages.m_pEvents) {
        pages.m_pEvents->read(map.getTimedEvents());
        if (!(pages.m_pEvents->getResult() == map.getTimedEvents()))
            write(ePartEvents);
    }
    if (pages.m_pLoss) {
        pages.m_pLoss->read();
        if (!sameLossCondition(pages.m_pLoss->getPLossCondition(), map.getPLossCondition()))
            write(ePartLoss);
    }
    if (pages.m_pGeneral) {
        const TMapSpecsGeneralRules &general = *pages.m_pGeneral;
        if (general.getName() != map.getName())
            write(ePartName);
        if (general.getDesc() != map.getDesc())
            write(ePartDesc);
        if (general.getDifficulty() != map.getDifficulty())
            write(ePartDifficulty);
        if (general.getBTwoLevelMap() != map.isTwoLayer())
            write(ePartLevels);
    }
}

} // namespace

bool mapSpecsWouldChange(const TGameMap &map, const TMapSpecsPages &pages)
{
    bool bChange = false;
    forEachChangedPart(map, pages, [&bChange](TMapSpecsPart) { bChange = true; });
    return bChange;
}

bool applyMapSpecs(TGameMap *pMap, const TMapSpecsPages &pages, unsigned int specialTileFrequency)
{
    CV_ASSERT(pMap != nullptr);
    bool bLevelsChanged = false;
    forEachChangedPart(*pMap, pages, [&](TMapSpecsPart part) {
        switch (part) {
        case ePartPlayers:
            pMap->setPlayers(pages.m_pPlayers->getPlayers());
            break;
        case ePartTeams:
            pMap->setTeamInfo(pages.m_pTeams->getTeamInfo());
            break;
        case ePartRumors:
            pMap->setRumors(pages.m_pRumors->getResult());
            break;
        case ePartEvents:
            pMap->setTimedEvents(pages.m_pEvents->getResult());
            break;
        case ePartLoss:
            pMap->setLossCondition(pages.m_pLoss->getPLossCondition());
            break;
        case ePartName:
            pMap->setName(pages.m_pGeneral->getName());
            break;
        case ePartDesc:
            pMap->setDesc(pages.m_pGeneral->getDesc());
            break;
        case ePartDifficulty:
            pMap->setDifficulty(pages.m_pGeneral->getDifficulty());
            break;
        case ePartLevels:
            if (pMap->isTwoLayer())
                pMap->removeSecondLayer();
            else
                addRockSecondLevel(pMap, specialTileFrequency);
            bLevelsChanged = true;
            break;
        }
    });
    return bLevelsChanged;
}

void followMapSpecs(const TMapSpecsPages &pages, const TGameMap &map)
{
    if (pages.m_pPlayers)
        pages.m_pPlayers->follow();
    if (pages.m_pTeams)
        pages.m_pTeams->follow();
    if (pages.m_pRumors)
        pages.m_pRumors->follow(map.getRumors());
    if (pages.m_pEvents)
        pages.m_pEvents->follow(map.getTimedEvents());
    if (pages.m_pLoss)
        pages.m_pLoss->follow();
}
