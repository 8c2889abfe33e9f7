#include "TownGeneralRules.h"

#include "Assert.h"
#include "DialogText.h"
#include "Error.h"

#include <new>

namespace {

void *allocateHero(unsigned int size)
{
    return ::operator new(size, std::nothrow);
}

// A copy of a fixed-class or random hero, of its own class.
std::unique_ptr<THero> copyHero(const THero &hero, unsigned int line)
{
    std::unique_ptr<TGameObject> pCopy(hero.clone(&allocateHero));
    if (pCopy == nullptr)
        throw TAllocationFailure("TownGeneralRules.cpp", line);
    THero *pHero = dynamic_cast<THero *>(pCopy.get());
    CV_ASSERT(pHero != nullptr);
    pCopy.release();
    return std::unique_ptr<THero>(pHero);
}

bool isPlayer(TPlayer p)
{
    return p >= 0 && p < kNumPlayers;
}

} // namespace

TTownGeneralRules::TTownGeneralRules(const TTown &town, const TGameMap &map, bool bIsMainTown)
    : _m_town(town), _m_pMap(new TGameMap(map)), _m_bIsMainTown(bIsMainTown), _m_owner(ePlayerNone),
      _m_bCustomName(false), _m_bVisitingHeroRemoved(false), _m_bVisitingHeroChanged(false),
      _m_resultOwner(ePlayerNone), _m_bResultCustomName(false), _m_bResultVisitingHeroRemoved(false),
      _m_bModified(false)
{
    init();
}

TTownGeneralRules::~TTownGeneralRules()
{
}

void TTownGeneralRules::init()
{
    _m_bModified = false;
    _m_bVisitingHeroChanged = false;
    _m_resultOwner = _m_town.getOwner();
    _m_bResultCustomName = _m_town.getBCustomName();
    _m_resultName = _m_town.getName();
    _m_pResultVisitingHero.reset();
    if (_m_town.getPVisitingHero() != nullptr)
        _m_pResultVisitingHero = copyHero(*_m_town.getPVisitingHero(), __LINE__);
    _m_bResultVisitingHeroRemoved = false;

    _m_owner = _m_resultOwner;
    _m_bCustomName = _m_bResultCustomName;
    _m_name = _m_resultName;
    _m_pVisitingHero.reset();
    if (_m_pResultVisitingHero != nullptr)
        _m_pVisitingHero = copyHero(*_m_pResultVisitingHero, __LINE__);
    _m_bVisitingHeroRemoved = false;
}

bool TTownGeneralRules::isNameBlank() const
{
    return isBlankText(_m_name);
}

void TTownGeneralRules::setName(const std::string &name)
{
    _m_name = oneLineText(name, TTown::s_kMaxNameLen);
}

bool TTownGeneralRules::_ownerMayTakeHero(TPlayer owner) const
{
    return isPlayer(owner) && (_m_pMap->getAvailableHeroOwnersMask() & (1u << owner)) != 0;
}

bool TTownGeneralRules::canAdd() const
{
    return !_m_bIsMainTown && _m_pVisitingHero == nullptr && _ownerMayTakeHero(_m_owner);
}

TTownGeneralRules::TOwnerQuestion TTownGeneralRules::ownerChangeQuestion(TPlayer newOwner) const
{
    CV_ASSERT(newOwner >= ePlayerNone && newOwner < kNumPlayers);
    if (newOwner == _m_owner || _m_pVisitingHero == nullptr)
        return eNoQuestion;
    if (newOwner == ePlayerNone)
        return eHeroesNeedOwner;
    return _ownerMayTakeHero(newOwner) ? eNoQuestion : ePlayerHasMaxHeroes;
}

void TTownGeneralRules::changeOwner(TPlayer newOwner)
{
    CV_ASSERT(newOwner >= ePlayerNone && newOwner < kNumPlayers);
    if (newOwner == _m_owner)
        return;
    if (_m_pVisitingHero != nullptr && ownerChangeQuestion(newOwner) != eNoQuestion)
        removeHero();
    if (_m_pVisitingHero != nullptr) {
        const TPlayer oldOwner = _m_pVisitingHero->getOwner();
        _m_pVisitingHero->setOwner(newOwner);
        _m_bVisitingHeroChanged = true;
        if (isPlayer(oldOwner))
            _m_pMap->onHeroOwnerChanged(*_m_pVisitingHero, oldOwner);
        else
            _m_pMap->onHeroAdded(*_m_pVisitingHero);
    }
    _m_owner = newOwner;
}

TTownGeneralRules::THeroClassMask TTownGeneralRules::getAllowedClasses() const
{
    THeroClassMask mask;
    if (!isPlayer(_m_owner))
        return mask;
    for (int c = 0; c < THero::kNumClassTraits; ++c)
        mask.set(c, _m_pMap->canCreate(THero::s_akClassTraits[c].m_objType, _m_owner));
    return mask;
}

const THero &TTownGeneralRules::addHero(int heroClass)
{
    CV_ASSERT(canAdd());
    CV_ASSERT(heroClass >= 0 && heroClass < THero::kNumClassTraits);
    CV_ASSERT(getAllowedClasses().test(heroClass));
    std::unique_ptr<TGameObject> pObj(
        _m_pMap->createObject(THero::s_akClassTraits[heroClass].m_objType, _m_owner, &allocateHero));
    if (pObj == nullptr)
        throw TAllocationFailure("TownGeneralRules.cpp", __LINE__);
    THero *pHero = dynamic_cast<THero *>(pObj.get());
    CV_ASSERT(dynamic_cast<TNonRandomHero *>(pHero) != nullptr || dynamic_cast<TRandomHero *>(pHero) != nullptr);
    pObj.release();
    _m_pVisitingHero.reset(pHero);
    _m_bVisitingHeroChanged = true;
    _m_pMap->onHeroAdded(*pHero);
    return *pHero;
}

void TTownGeneralRules::onHeroEdited(bool bModified, unsigned int oldProtoNum)
{
    CV_ASSERT(_m_pVisitingHero != nullptr);
    if (bModified)
        _m_bVisitingHeroChanged = true;
    const unsigned int newProtoNum = _m_pVisitingHero->getProtoNum();
    if (dynamic_cast<const TNonRandomHero *>(_m_pVisitingHero.get()) != nullptr && newProtoNum != oldProtoNum)
        _m_pMap->onHeroProtoChanged(_m_pVisitingHero->getClass(), oldProtoNum, newProtoNum);
}

void TTownGeneralRules::removeHero()
{
    CV_ASSERT(_m_pVisitingHero != nullptr);
    _m_bVisitingHeroChanged = true;
    _m_bVisitingHeroRemoved = true;
    _m_pMap->onRemovingHero(*_m_pVisitingHero);
    _m_pVisitingHero.reset();
}

void TTownGeneralRules::ok()
{
    CV_ASSERT(isOKEnabled());
    _m_resultOwner = _m_owner;
    _m_bResultCustomName = _m_bCustomName;
    _m_resultName = _m_name;
    _m_pResultVisitingHero.reset();
    if (_m_pVisitingHero != nullptr)
        _m_pResultVisitingHero = copyHero(*_m_pVisitingHero, __LINE__);
    _m_bResultVisitingHeroRemoved = _m_bVisitingHeroRemoved;
    updateModified(&_m_bModified, _m_bVisitingHeroChanged || _m_owner != _m_town.getOwner() ||
                                      _m_bCustomName != _m_town.getBCustomName() || _m_name != _m_town.getName());
}

void TTownGeneralRules::apply(TTown *pTown, TGameMap *pMap, bool bSecondLayer, unsigned int objID) const
{
    CV_ASSERT(pTown != nullptr && pMap != nullptr);
    if (pTown->getPVisitingHero() != nullptr) {
        pMap->onRemovingHero(*pTown->getPVisitingHero());
        pTown->setVisitingHero(nullptr);
        if (_m_bResultVisitingHeroRemoved)
            pMap->onObjectRemoved();
    }
    const TPlayer oldOwner = pTown->getOwner();
    pTown->setOwner(_m_resultOwner);
    if (oldOwner != _m_resultOwner)
        pMap->onTownOwnerChanged(*pTown, bSecondLayer, objID, oldOwner);
    // The flag goes last when it is turned on, so that the name is never
    // checked against a flag it does not belong with.
    if (!_m_bResultCustomName)
        pTown->setBCustomName(false);
    pTown->setName(_m_resultName);
    pTown->setBCustomName(_m_bResultCustomName);
    pTown->setVisitingHero(_m_pResultVisitingHero.get());
    if (pTown->getPVisitingHero() != nullptr)
        pMap->onHeroAdded(*pTown->getPVisitingHero());
}
