// The map handle, the map implementation's parts and the map-wide
// properties with their rules.

#include "GameMapImpl.h"

#include "Assert.h"
#include "GameObject.h"
#include "Hero.h"
#include "Town.h"

#include <utility>

typedef TGameMap::_TImpl TImpl;

// ---------------------------------------------------------------------------
// Parts

TImpl::_TProperties::_TProperties()
    : m_difficulty(1), m_pVictoryCondition(nullptr), m_pLossCondition(nullptr)
{
}

TImpl::_TProperties::_TProperties(const _TProperties &other)
    : m_name(other.m_name), m_desc(other.m_desc), m_difficulty(other.m_difficulty), m_players(other.m_players),
      m_teamInfo(other.m_teamInfo), m_rumors(other.m_rumors), m_timedEvents(other.m_timedEvents),
      m_pVictoryCondition(nullptr), m_pLossCondition(nullptr)
{
    if (other.m_pVictoryCondition != nullptr) {
        m_pVictoryCondition = TVictoryCondition::clone(*other.m_pVictoryCondition, &mapAllocator);
        if (m_pVictoryCondition == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
    }
    if (other.m_pLossCondition != nullptr) {
        m_pLossCondition = TLossCondition::clone(*other.m_pLossCondition, &mapAllocator);
        if (m_pLossCondition == nullptr) {
            delete m_pVictoryCondition;
            m_pVictoryCondition = nullptr;
            throw TAllocationFailure(__FILE__, __LINE__);
        }
    }
}

TImpl::_TProperties::~_TProperties()
{
    CV_ASSERT_TEXT(m_pVictoryCondition == nullptr && m_pLossCondition == nullptr,
                   "conditions released before their properties");
}

TImpl::_TBookkeeping::_TBookkeeping()
    : m_numPlayableSlots(0), m_numTowns(0), m_numHeroes(0), m_bGrailPlaced(false), m_numMines(0),
      m_numGenerators(0), m_numSigns(0), m_aNumObjsOfCappedType(s_kNumCappedTypes, 0u)
{
    for (int c = 0; c < kNumHeroClasses; ++c) {
        std::bitset<8> bits;
        unsigned int n = THero::s_akClassTraits[c].m_numPrototypes;
        for (unsigned int p = 0; p < n && p < 8; ++p)
            bits.set(p);
        m_aabHeroAvailable[c] = bits;
    }
}

bool operator==(const TImpl::_TBookkeeping &a, const TImpl::_TBookkeeping &b)
{
    return a.m_numPlayableSlots == b.m_numPlayableSlots && a.m_numTowns == b.m_numTowns &&
           a.m_numHeroes == b.m_numHeroes && a.m_bGrailPlaced == b.m_bGrailPlaced && a.m_numMines == b.m_numMines &&
           a.m_numGenerators == b.m_numGenerators && a.m_numSigns == b.m_numSigns &&
           a.m_aNumObjsOfCappedType == b.m_aNumObjsOfCappedType && a.m_aabHeroAvailable == b.m_aabHeroAvailable;
}

TImpl::_TPlayerBookkeeping::_TPlayerBookkeeping()
    : m_numUnits(0), m_numRandomTowns(0), m_aNumTownsOfType(0u), m_numHeroes(0), m_numRandomHeroes(0),
      m_aNumHeroesOfType(0u)
{
}

bool operator==(const TImpl::_TPlayerBookkeeping &a, const TImpl::_TPlayerBookkeeping &b)
{
    return a.m_numUnits == b.m_numUnits && a.m_townRefs == b.m_townRefs && a.m_numRandomTowns == b.m_numRandomTowns &&
           a.m_aNumTownsOfType == b.m_aNumTownsOfType && a.m_numHeroes == b.m_numHeroes &&
           a.m_numRandomHeroes == b.m_numRandomHeroes && a.m_aNumHeroesOfType == b.m_aNumHeroesOfType;
}

// ---------------------------------------------------------------------------
// Implementation

TImpl::_TImpl(TClient *pClient, const TObjectFactory *pObjectFactory, TSize size, bool bTwoLayer)
    : _m_pClient(pClient), _m_pObjectFactory(pObjectFactory), _m_size(size), _m_bTwoLayer(bTwoLayer)
{
    CV_ASSERT(pClient != nullptr);
    CV_ASSERT(pObjectFactory != nullptr);
    CV_ASSERT(size < s_kNumSizes);
    TLayer layer(size);
    _m_aLayer.push_back(layer);
    if (bTwoLayer)
        _m_aLayer.push_back(layer);
}

TImpl::~_TImpl()
{
    CV_ASSERT(_m_aLayer.size() == (_m_bTwoLayer ? 2u : 1u));
    // A block still shared with another map keeps its conditions for that
    // map; only the last holder deletes them.
    if (_m_pProperties.getRefCount() == 1) {
        _TProperties &props = pprops();
        delete props.m_pLossCondition;
        props.m_pLossCondition = nullptr;
        delete props.m_pVictoryCondition;
        props.m_pVictoryCondition = nullptr;
    }
}

TImpl &TImpl::operator=(const _TImpl &other)
{
    _TImpl copy(other);
    swap(copy);
    return *this;
}

void TImpl::swap(_TImpl &other)
{
    std::swap(_m_pClient, other._m_pClient);
    std::swap(_m_pObjectFactory, other._m_pObjectFactory);
    std::swap(_m_size, other._m_size);
    std::swap(_m_bTwoLayer, other._m_bTwoLayer);
    std::swap(_m_pProperties, other._m_pProperties);
    _m_aLayer.swap(other._m_aLayer);
    std::swap(_m_pBookkeeping, other._m_pBookkeeping);
    std::swap(_m_apPlayerBookkeeping, other._m_apPlayerBookkeeping);
}

const TGameMap::TLayer &TImpl::getLayer(bool bSecondLayer) const
{
    CV_ASSERT(_m_aLayer.size() == (_m_bTwoLayer ? 2u : 1u));
    CV_ASSERT(!bSecondLayer || _m_bTwoLayer);
    return _m_aLayer[bSecondLayer ? 1 : 0];
}

TGameMap::TLayer &TImpl::getPLayer(bool bSecondLayer)
{
    CV_ASSERT(_m_aLayer.size() == (_m_bTwoLayer ? 2u : 1u));
    CV_ASSERT(!bSecondLayer || _m_bTwoLayer);
    return _m_aLayer[bSecondLayer ? 1 : 0];
}

const TImpl::_TPlayerBookkeeping &TImpl::playerBooks(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return *_m_apPlayerBookkeeping[player];
}

TImpl::_TPlayerBookkeeping &TImpl::pplayerBooks(TPlayer player)
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return *_m_apPlayerBookkeeping[player];
}

void TImpl::setPlayers(const TArray<TPlayerInfo, kNumPlayers> &players)
{
    for (int p = 0; p < kNumPlayers; ++p) {
        const TPlayerInfo &info = players[p];
        const _TPlayerBookkeeping &books = playerBooks(TPlayer(p));
        if (books.m_numUnits == 0) {
            CV_ASSERT_TEXT(!info.getBPresent(), "a player without units is absent");
            CV_ASSERT_TEXT(!info.getBGenerateHero(), "a player without units generates no hero");
            CV_ASSERT_TEXT(info.getMainTownRef().isEmpty(), "a player without units has no main town");
            continue;
        }
        CV_ASSERT_TEXT(info.getBPresent(), "a player with units is present");
        if (info.getBGenerateHero()) {
            CV_ASSERT_TEXT(books.m_numHeroes < s_kMaxHeroesPerPlayer, "room for the generated hero");
            const TMapObjectRef &ref = info.getMainTownRef();
            CV_ASSERT_TEXT(books.m_townRefs.count(ref) == 1, "the main town is one of the player's towns");
            const TTown *pTown =
                dynamic_cast<const TTown *>(&getLayer(ref.getBSecondLayer()).getObject(ref.getObjectID()));
            CV_ASSERT_TEXT(pTown != nullptr && pTown->getOwner() == p && pTown->getPVisitingHero() == nullptr,
                           "the main town is the player's own town without a visiting hero");
        } else {
            CV_ASSERT_TEXT(info.getMainTownRef().isEmpty(), "no main town without a generated hero");
        }
    }
    pprops().m_players = players;
}

void TImpl::setTeamInfo(const TTeamInfo &teamInfo)
{
    if (teamInfo.getBHasTeams()) {
        CV_ASSERT_TEXT(teamInfo.getNumTeams() < books().m_numPlayableSlots, "fewer teams than players");
        for (int p = 0; p < kNumPlayers; ++p) {
            unsigned int team = teamInfo.getPlayerTeam(TPlayer(p));
            if (playerBooks(TPlayer(p)).m_numUnits != 0)
                CV_ASSERT_TEXT(team < teamInfo.getNumTeams(), "a present player's team exists");
            else
                CV_ASSERT_TEXT(team == 0, "an absent player is in team 0");
        }
    }
    pprops().m_teamInfo = teamInfo;
}

void TImpl::addSecondLayer()
{
    CV_ASSERT(!_m_bTwoLayer);
    _m_aLayer.push_back(TLayer(_m_size));
    _m_bTwoLayer = true;
}

// ---------------------------------------------------------------------------
// Handle

TGameMap::TGameMap(TClient *pClient, const TObjectFactory *pObjectFactory, TSize size, bool bTwoLayer)
    : _m_pImpl(_TImpl(pClient, pObjectFactory, size, bTwoLayer))
{
}

TGameMap::TGameMap(const TGameMap &other) = default;
TGameMap &TGameMap::operator=(const TGameMap &other) = default;
TGameMap::~TGameMap() {}

void TGameMap::setName(const std::string &name)
{
    CV_ASSERT(name.size() <= s_kMaxNameLen);
    CV_ASSERT(name.find_first_of("\n\t") == std::string::npos);
    _m_pImpl->pprops().m_name = name;
}

void TGameMap::setDesc(const std::string &desc)
{
    CV_ASSERT(desc.size() <= s_kMaxDescLen);
    CV_ASSERT(desc.find('\t') == std::string::npos);
    _m_pImpl->pprops().m_desc = desc;
}

void TGameMap::setDifficulty(TDifficulty difficulty)
{
    CV_ASSERT(difficulty >= 0 && difficulty < s_kNumDifficulties);
    _m_pImpl->pprops().m_difficulty = difficulty;
}

void TGameMap::setPlayers(const TArray<TPlayerInfo, kNumPlayers> &players) { _m_pImpl->setPlayers(players); }
void TGameMap::setTeamInfo(const TTeamInfo &teamInfo) { _m_pImpl->setTeamInfo(teamInfo); }

void TGameMap::setRumors(const std::vector<TRumor> &rumors)
{
    CV_ASSERT(rumors.size() <= s_kMaxRumors);
    _m_pImpl->pprops().m_rumors = rumors;
}

void TGameMap::setTimedEvents(const std::vector<TTimedEvent> &events)
{
    CV_ASSERT(events.size() <= s_kMaxTimedEvents);
    _m_pImpl->pprops().m_timedEvents = events;
}

void TGameMap::setVictoryCondition(const TVictoryCondition *pCondition) { _m_pImpl->setVictoryCondition(pCondition); }
void TGameMap::setLossCondition(const TLossCondition *pCondition) { _m_pImpl->setLossCondition(pCondition); }

const std::string &TGameMap::getName() const { return _m_pImpl->props().m_name; }
const std::string &TGameMap::getDesc() const { return _m_pImpl->props().m_desc; }
TGameMap::TDifficulty TGameMap::getDifficulty() const { return _m_pImpl->props().m_difficulty; }
const TArray<TPlayerInfo, kNumPlayers> &TGameMap::getPlayers() const { return _m_pImpl->props().m_players; }
const TTeamInfo &TGameMap::getTeamInfo() const { return _m_pImpl->props().m_teamInfo; }
const std::vector<TRumor> &TGameMap::getRumors() const { return _m_pImpl->props().m_rumors; }
const std::vector<TTimedEvent> &TGameMap::getTimedEvents() const { return _m_pImpl->props().m_timedEvents; }
const TVictoryCondition *TGameMap::getPVictoryCondition() const { return _m_pImpl->props().m_pVictoryCondition; }
const TLossCondition *TGameMap::getPLossCondition() const { return _m_pImpl->props().m_pLossCondition; }

unsigned int TGameMap::getWidth() const { return _m_pImpl->getSide(); }
unsigned int TGameMap::getHeight() const { return _m_pImpl->getSide(); }
TGameMap::TSize TGameMap::getSize() const { return _m_pImpl->_m_size; }
bool TGameMap::isTwoLayer() const { return _m_pImpl->_m_bTwoLayer; }

const TGameMap::TLayer &TGameMap::getLayer(bool bSecondLayer) const { return _m_pImpl->getLayer(bSecondLayer); }

const TGameMap::TLayer &TGameMap::getLayer(unsigned int index) const
{
    CV_ASSERT(index < 2);
    return _m_pImpl->getLayer(index == 1);
}

const TGameMap::TLayer *TGameMap::getPLayer(bool bSecondLayer) const { return &getLayer(bSecondLayer); }
const TGameMap::TLayer *TGameMap::getPLayer(unsigned int index) const { return &getLayer(index); }
TGameMap::TLayer *TGameMap::getPLayer(bool bSecondLayer) { return &_m_pImpl->getPLayer(bSecondLayer); }

TGameMap::TLayer *TGameMap::getPLayer(unsigned int index)
{
    CV_ASSERT(index < 2);
    return &_m_pImpl->getPLayer(index == 1);
}

const TGameObject *TGameMap::getPObject(bool bSecondLayer, TMapLayerObjectID objID) const
{
    const TLayer &layer = getLayer(bSecondLayer);
    return layer.isObjectIDValid(objID) ? &layer.getObject(objID) : nullptr;
}

const TGameObject *TGameMap::getPObject(const TMapObjectRef &ref) const
{
    return getPObject(ref.getBSecondLayer(), ref.getObjectID());
}

TTilePoint TGameMap::getObjectLoc(bool bSecondLayer, TMapLayerObjectID objID) const
{
    return getLayer(bSecondLayer).getObjectLoc(objID);
}

TTilePoint TGameMap::getObjectLoc(const TMapObjectRef &ref) const
{
    return getObjectLoc(ref.getBSecondLayer(), ref.getObjectID());
}

bool TGameMap::getReferenceCell(const TMapObjectRef &ref, TTilePoint *pCell) const
{
    return _m_pImpl->_referenceCell(ref, pCell);
}

void TGameMap::addSecondLayer() { _m_pImpl->addSecondLayer(); }
void TGameMap::removeSecondLayer() { _m_pImpl->removeSecondLayer(); }

TGameMap::TGameMap(TClient *pClient, const TObjectFactory *pObjectFactory, std::streambuf *pStreamBuf, int version)
    : _m_pImpl(_TImpl(pClient, pObjectFactory, pStreamBuf, version))
{
}

void TGameMap::save(std::streambuf *pStreamBuf) const { _m_pImpl->save(pStreamBuf); }
void TGameMap::exportText(std::ostream *pOStream) const { _m_pImpl->exportText(pOStream); }
void TGameMap::importText(std::istream *pIStream) { _m_pImpl->importText(pIStream); }

TGameObject *TGameMap::reconstructObject(std::streambuf *pStreamBuf, int version,
                                         void *(*pfnAllocator)(unsigned int)) const
{
    return _m_pImpl->reconstructObject(pStreamBuf, version, pfnAllocator);
}

void TGameMap::streamObject(std::streambuf *pStreamBuf, const TGameObject &obj)
{
    _TImpl::streamObject(pStreamBuf, obj);
}
