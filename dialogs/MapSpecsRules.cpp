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
        for (TGameMap::TLayer::TObjectIDIter it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it) {
            const TGameObject &obj = layer.getObject(*it);
            TMapObjectRef ref(level == 1, *it);
            if (const TTown *pTown = dynamic_cast<const TTown *>(&obj)) {
                pTowns->push_back(ref);
                if (pTown->getPVisitingHero() != nullptr)
                    pHeroes->push_back(ref);
            } else if (dynamic_cast<const THero *>(&obj) != nullptr) {
                pHeroes->push_back(ref);
            }
        }
    }
}

// =========================================================== general page

TMapSpecsGeneralRules::TMapSpecsGeneralRules(const TGameMap &map)
    : _m_map(map), _m_difficulty(map.getDifficulty()), _m_bTwoLevelMap(map.isTwoLayer()), _m_name(map.getName()),
      _m_desc(map.getDesc()), _m_bModified(false)
{
}

void TMapSpecsGeneralRules::init()
{
    _m_bModified = false;
    _m_difficulty = _m_map.getDifficulty();
    _m_bTwoLevelMap = _m_map.isTwoLayer();
    _m_name = _m_map.getName();
    _m_desc = _m_map.getDesc();
}

void TMapSpecsGeneralRules::read(const std::string &name, const std::string &desc, TGameMap::TDifficulty difficulty,
                                 bool bTwoLevelMap)
{
    CV_ASSERT(difficulty >= 0 && difficulty < TGameMap::s_kNumDifficulties);
    _m_name = oneLineText(name, TGameMap::s_kMaxNameLen);
    _m_desc = messageText(desc, TGameMap::s_kMaxDescLen);
    _m_difficulty = difficulty;
    _m_bTwoLevelMap = bTwoLevelMap;
    updateModified(&_m_bModified, _m_name != _m_map.getName() || _m_desc != _m_map.getDesc() ||
                                      _m_difficulty != _m_map.getDifficulty() || _m_bTwoLevelMap != _m_map.isTwoLayer());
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
    _m_intPlayers = _m_players;
    _m_curPlayer = ePlayerNone;
    _m_comboPlayers.clear();
    _m_numHumanPlayable = 0;
    _m_canGenerateHero = 0;
    _m_townItems.clear();
    for (int p = 0; p < kNumPlayers; ++p) {
        if (!_m_intPlayers[p].getBPresent())
            continue;
        if (_m_curPlayer == ePlayerNone)
            _m_curPlayer = TPlayer(p);
        _m_comboPlayers.push_back(TPlayer(p));
        if (_m_intPlayers[p].getBHumanPlayable())
            ++_m_numHumanPlayable;
    }
    if (_m_curPlayer == ePlayerNone)
        return;
    CV_ASSERT(_m_numHumanPlayable > 0);
    _m_canGenerateHero = _m_map.getAvailableHeroOwnersMask();
    for (int p = 0; p < kNumPlayers; ++p)
        if (_m_intPlayers[p].getBGenerateHero())
            _m_canGenerateHero |= 1u << p;
    _showPlayer();
}

void TPlayerSpecsRules::_showPlayer()
{
    _m_townItems.clear();
    for (const TMapObjectRef &ref : _m_map.getPlayerTownRefs(_m_curPlayer)) {
        const TTown *pTown = townOfRef(_m_map, ref);
        CV_ASSERT(pTown != nullptr && pTown->getOwner() == _m_curPlayer);
        if (pTown->getPVisitingHero() == nullptr)
            _m_townItems.push_back(ref);
    }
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

TTeamsRules::TTeamsRules(const TGameMap &map) : _m_map(map), _m_numTeams(-1), _m_bModified(false), _m_numPresent(0)
{
    std::fill(std::begin(_m_aTeam), std::end(_m_aTeam), -1);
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
    if (!_m_teamInfo.getBHasTeams())
        return;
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
    _m_townRef = TMapObjectRef();
    _m_heroRef = TMapObjectRef();
    _m_numDays = 0;
    int kind = eLossNone;
    if (const TLossCondition *pMapCond = _m_map.getPLossCondition()) {
        _m_pLossCondition.reset(TLossCondition::clone(*pMapCond, nullptr));
        if (_m_pLossCondition == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
        _m_pLossCondition->accept(this);
        kind = _m_pLossCondition->getKind();
        CV_ASSERT(kind >= eLossTown && kind <= eLossTime);
    }
    setKind(eLossNone);
    setKind(kind);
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

void TLossCondRules::read()
{
    std::unique_ptr<TLossCondition> pNew;
    switch (_m_lossKind) {
    case eLossNone:
        break;
    case eLossTown:
        CV_ASSERT(_m_selection >= 0 && _m_selection < static_cast<int>(_m_aTownsOnMap.size()));
        _m_townRef = _m_aTownsOnMap[_m_selection];
        pNew.reset(newCondition(TLCLoseTown(_m_townRef)));
        break;
    case eLossHero:
        CV_ASSERT(_m_selection >= 0 && _m_selection < static_cast<int>(_m_aHeroesOnMap.size()));
        _m_heroRef = _m_aHeroesOnMap[_m_selection];
        pNew.reset(newCondition(TLCLoseHero(_m_heroRef)));
        break;
    case eLossTime:
        CV_ASSERT(_m_selection >= 0 && _m_selection < static_cast<int>(kNumTimeLimitEntries));
        // A limit none of the entries names (a map file's) is kept while its
        // nearest entry stays selected.
        if (static_cast<unsigned int>(_m_selection) != _m_timeItemShown || _m_numDays == 0)
            _m_numDays = akTimeLimitEntryInfo[_m_selection].m_numDays;
        _m_timeItemShown = static_cast<unsigned int>(_m_selection);
        pNew.reset(newCondition(TLCTimeExpires(_m_numDays)));
        break;
    default:
        CV_ASSERT_TEXT(false, "a loss condition kind 0..3");
    }
    _m_pLossCondition = std::move(pNew);
    const TLossCondition *pMapCond = _m_map.getPLossCondition();
    bool changed = (_m_pLossCondition == nullptr) != (pMapCond == nullptr) ||
                   (pMapCond != nullptr && !TLossCondition::equivalent(*_m_pLossCondition, *pMapCond));
    updateModified(&_m_bModified, changed);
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
    _m_name = oneLineText(name, std::string::npos);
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

bool applyMapSpecs(TGameMap *pMap, const TMapSpecsPages &pages, unsigned int specialTileFrequency)
{
    CV_ASSERT(pMap != nullptr);
    if (pages.m_pPlayers) {
        pages.m_pPlayers->read();
        if (pages.m_pPlayers->wasModified())
            pMap->setPlayers(pages.m_pPlayers->getPlayers());
    }
    if (pages.m_pTeams) {
        pages.m_pTeams->read();
        if (pages.m_pTeams->wasModified())
            pMap->setTeamInfo(pages.m_pTeams->getTeamInfo());
    }
    if (pages.m_pRumors) {
        pages.m_pRumors->read(pMap->getRumors());
        if (pages.m_pRumors->wasModified())
            pMap->setRumors(pages.m_pRumors->getResult());
    }
    if (pages.m_pEvents) {
        pages.m_pEvents->read(pMap->getTimedEvents());
        if (pages.m_pEvents->wasModified())
            pMap->setTimedEvents(pages.m_pEvents->getResult());
    }
    if (pages.m_pLoss) {
        pages.m_pLoss->read();
        if (pages.m_pLoss->wasModified())
            pMap->setLossCondition(pages.m_pLoss->getPLossCondition());
    }
    bool bLevelsChanged = false;
    if (pages.m_pGeneral && pages.m_pGeneral->wasModified()) {
        TMapSpecsGeneralRules &general = *pages.m_pGeneral;
        pMap->setName(general.getName());
        pMap->setDesc(general.getDesc());
        pMap->setDifficulty(general.getDifficulty());
        if (general.getBTwoLevelMap() && !pMap->isTwoLayer()) {
            addRockSecondLevel(pMap, specialTileFrequency);
            bLevelsChanged = true;
        } else if (!general.getBTwoLevelMap() && pMap->isTwoLayer()) {
            pMap->removeSecondLayer();
            bLevelsChanged = true;
        }
    }
    return bLevelsChanged;
}
