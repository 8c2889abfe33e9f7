// What the map does with its victory and loss conditions: setting them,
// checking them against its objects, their records in the file body and
// their rebuilding from stored cells.

#include "GameMapImpl.h"

#include "Assert.h"
#include "GameObject.h"
#include "Hero.h"
#include "Monster.h"
#include "RawStream.h"
#include "Town.h"

#include <memory>
#include <new>
#include <utility>

typedef TGameMap::_TImpl TImpl;

bool isTown(const TGameObject &obj) { return dynamic_cast<const TTown *>(&obj) != nullptr; }

bool isHeroOrTown(const TGameObject &obj)
{
    return dynamic_cast<const THero *>(&obj) != nullptr || dynamic_cast<const TTown *>(&obj) != nullptr;
}

bool isMonster(const TGameObject &obj) { return dynamic_cast<const TMonster *>(&obj) != nullptr; }

namespace {

// The object a reference names on the map, or null. An object the map file
// could not name (it has no reference cell) is no condition's target.
const TGameObject *lookUp(const TImpl &impl, const TMapObjectRef &ref)
{
    TTilePoint cell;
    if (!impl._referenceCell(ref, &cell))
        return nullptr;
    return &impl.getLayer(ref.getBSecondLayer()).getObject(ref.getObjectID());
}

bool namesTown(const TImpl &impl, const TMapObjectRef &ref)
{
    const TGameObject *p = lookUp(impl, ref);
    return p != nullptr && isTown(*p);
}

// A hero, or a town standing for its visiting hero.
bool namesHero(const TImpl &impl, const TMapObjectRef &ref)
{
    const TGameObject *p = lookUp(impl, ref);
    if (p == nullptr)
        return false;
    if (dynamic_cast<const THero *>(p) != nullptr)
        return true;
    const TTown *pTown = dynamic_cast<const TTown *>(p);
    return pTown != nullptr && pTown->getPVisitingHero() != nullptr;
}

void assertArtifact(TArtifact a) { CV_ASSERT(a >= 0 && a < kNumArtifacts); }

class TVictoryConditionValidater : public TVictoryCondition::TVisitor {
public:
    explicit TVictoryConditionValidater(const TImpl &impl) : _m_impl(impl), _m_bValid(false) {}
    bool isValid() const { return _m_bValid; }
    void visit(const TVCAquireArtifact &c) override
    {
        assertArtifact(c.getArtifact());
        _m_bValid = true;
    }
    void visit(const TVCAccumulateCreature &c) override
    {
        CV_ASSERT(c.getCreatureType() >= 0 && c.getCreatureType() < kNumCreatureTypes);
        _m_bValid = true;
    }
    void visit(const TVCAccumulateResource &c) override
    {
        CV_ASSERT(c.getResourceType() >= 0 && c.getResourceType() < kNumGameResourceTypes);
        _m_bValid = true;
    }
    void visit(const TVCUpgradeTown &c) override { _m_bValid = namesTown(_m_impl, c.getTownRef()); }
    void visit(const TVCBuildHolyGrailStruct &c) override
    {
        _m_bValid = c.getTownRef().isEmpty() || namesTown(_m_impl, c.getTownRef());
    }
    void visit(const TVCDefeatHero &c) override { _m_bValid = namesHero(_m_impl, c.getHeroRef()); }
    void visit(const TVCCaptureTown &c) override { _m_bValid = namesTown(_m_impl, c.getTownRef()); }
    void visit(const TVCDefeatMonster &c) override
    {
        const TGameObject *p = lookUp(_m_impl, c.getMonsterRef());
        _m_bValid = p != nullptr && isMonster(*p);
    }
    void visit(const TVCFlagAllCreatureGenerators &) override { _m_bValid = true; }
    void visit(const TVCFlagAllMines &) override { _m_bValid = true; }
    void visit(const TVCTransportArtifact &c) override
    {
        assertArtifact(c.getArtifact());
        _m_bValid = namesTown(_m_impl, c.getTownRef());
    }

private:
    const TImpl &_m_impl;
    bool _m_bValid;
};

class TLossConditionValidater : public TLossCondition::TVisitor {
public:
    explicit TLossConditionValidater(const TImpl &impl) : _m_impl(impl), _m_bValid(false) {}
    bool isValid() const { return _m_bValid; }
    void visit(const TLCLoseTown &c) override { _m_bValid = namesTown(_m_impl, c.getTownRef()); }
    void visit(const TLCLoseHero &c) override { _m_bValid = namesHero(_m_impl, c.getHeroRef()); }
    void visit(const TLCTimeExpires &) override { _m_bValid = true; }

private:
    const TImpl &_m_impl;
    bool _m_bValid;
};

class TVictoryConditionWriter : public TVictoryCondition::TVisitor {
public:
    TVictoryConditionWriter(const TImpl &impl, TRawOStream *pOStream) : _m_impl(impl), _m_pOStream(pOStream) {}
    void visit(const TVCAquireArtifact &c) override
    {
        _head(0, c);
        writeSByte(_m_pOStream, c.getArtifact());
    }
    void visit(const TVCAccumulateCreature &c) override
    {
        _head(1, c);
        writeSByte(_m_pOStream, c.getCreatureType());
        writeLong(_m_pOStream, static_cast<int>(c.getQuantity()));
    }
    void visit(const TVCAccumulateResource &c) override
    {
        _head(2, c);
        writeSByte(_m_pOStream, c.getResourceType());
        writeLong(_m_pOStream, static_cast<int>(c.getQuantity()));
    }
    void visit(const TVCUpgradeTown &c) override
    {
        _head(3, c);
        _m_impl._write(_m_pOStream, c.getTownRef());
        writeSByte(_m_pOStream, c.getHallLevel());
        writeSByte(_m_pOStream, c.getCastleLevel());
    }
    void visit(const TVCBuildHolyGrailStruct &c) override
    {
        _head(4, c);
        _m_impl._write(_m_pOStream, c.getTownRef());
    }
    void visit(const TVCDefeatHero &c) override
    {
        _head(5, c);
        _m_impl._write(_m_pOStream, c.getHeroRef());
    }
    void visit(const TVCCaptureTown &c) override
    {
        _head(6, c);
        _m_impl._write(_m_pOStream, c.getTownRef());
    }
    void visit(const TVCDefeatMonster &c) override
    {
        _head(7, c);
        _m_impl._write(_m_pOStream, c.getMonsterRef());
    }
    void visit(const TVCFlagAllCreatureGenerators &c) override { _head(8, c); }
    void visit(const TVCFlagAllMines &c) override { _head(9, c); }
    void visit(const TVCTransportArtifact &c) override
    {
        _head(10, c);
        writeSByte(_m_pOStream, c.getArtifact());
        _m_impl._write(_m_pOStream, c.getTownRef());
    }

private:
    void _head(int kind, const TVictoryCondition &c)
    {
        writeSByte(_m_pOStream, kind);
        writeSByte(_m_pOStream, c.getBAllowNormalVictory() ? 1 : 0);
        writeSByte(_m_pOStream, c.getBAppliesToComputer() ? 1 : 0);
    }

    const TImpl &_m_impl;
    TRawOStream *_m_pOStream;
};

class TLossConditionWriter : public TLossCondition::TVisitor {
public:
    TLossConditionWriter(const TImpl &impl, TRawOStream *pOStream) : _m_impl(impl), _m_pOStream(pOStream) {}
    void visit(const TLCLoseTown &c) override
    {
        writeSByte(_m_pOStream, 0);
        _m_impl._write(_m_pOStream, c.getTownRef());
    }
    void visit(const TLCLoseHero &c) override
    {
        writeSByte(_m_pOStream, 1);
        _m_impl._write(_m_pOStream, c.getHeroRef());
    }
    void visit(const TLCTimeExpires &c) override
    {
        writeSByte(_m_pOStream, 2);
        writeShort(_m_pOStream, static_cast<int16_t>(c.getNumDays() & 0xFFFFu));
    }

private:
    const TImpl &_m_impl;
    TRawOStream *_m_pOStream;
};

template <class T, class... A>
T *newCondition(A &&...args)
{
    T *p = new (std::nothrow) T(std::forward<A>(args)...);
    if (p == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    return p;
}

const char *const kVictoryKind = "victory condition";
const char *const kLossKind = "loss condition";

// A stored location resolved to an object that pred accepts.
TMapObjectRef resolve(const TImpl &impl, const TMapLoc &loc, bool (*pred)(const TGameObject &), const char *kind)
{
    bool second = loc.m_level != 0;
    if (second && !impl._m_bTwoLayer)
        throw CV_DAMAGED_RECORD(kind, "level");
    if (loc.m_x >= impl.getSide() || loc.m_y >= impl.getSide())
        throw CV_DAMAGED_RECORD(kind, "location");
    TMapLayerObjectID id = impl._findObject(second, TTilePoint(loc.m_x, loc.m_y), pred);
    if (id == TGameMap::TLayer::s_kInvalidObjID)
        throw CV_DAMAGED_RECORD(kind, "object");
    return TMapObjectRef(second, id);
}

} // namespace

// ---------------------------------------------------------------------------

bool TImpl::_isValid(const TVictoryCondition &condition) const
{
    TVictoryConditionValidater validater(*this);
    condition.accept(&validater);
    return validater.isValid();
}

bool TImpl::_isValid(const TLossCondition &condition) const
{
    TLossConditionValidater validater(*this);
    condition.accept(&validater);
    return validater.isValid();
}

void TImpl::setVictoryCondition(const TVictoryCondition *pCondition)
{
    const TVictoryCondition *pCurrent = props().m_pVictoryCondition;
    if (pCurrent == nullptr && pCondition == nullptr)
        return;
    if (pCurrent != nullptr && pCondition != nullptr && TVictoryCondition::equivalent(*pCurrent, *pCondition))
        return;
    // The copy is made before the old condition goes, so that a failed copy
    // loses nothing.
    std::unique_ptr<TVictoryCondition> pNew;
    if (pCondition != nullptr) {
        CV_ASSERT_TEXT(_isValid(*pCondition), "the victory condition is valid on this map");
        pNew.reset(TVictoryCondition::clone(*pCondition, &mapAllocator));
        if (pNew == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
    }
    _TProperties &p = pprops();
    delete p.m_pVictoryCondition;
    p.m_pVictoryCondition = pNew.release();
}

void TImpl::setLossCondition(const TLossCondition *pCondition)
{
    const TLossCondition *pCurrent = props().m_pLossCondition;
    if (pCurrent == nullptr && pCondition == nullptr)
        return;
    if (pCurrent != nullptr && pCondition != nullptr && TLossCondition::equivalent(*pCurrent, *pCondition))
        return;
    std::unique_ptr<TLossCondition> pNew;
    if (pCondition != nullptr) {
        CV_ASSERT_TEXT(_isValid(*pCondition), "the loss condition is valid on this map");
        pNew.reset(TLossCondition::clone(*pCondition, &mapAllocator));
        if (pNew == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
    }
    _TProperties &p = pprops();
    delete p.m_pLossCondition;
    p.m_pLossCondition = pNew.release();
}

bool TImpl::_referenceCell(const TMapObjectRef &ref, TTilePoint *pCell) const
{
    CV_ASSERT(pCell != nullptr);
    if (ref.isEmpty() || (ref.getBSecondLayer() && !_m_bTwoLayer))
        return false;
    const TGameMap::TLayer &layer = getLayer(ref.getBSecondLayer());
    if (!layer.isObjectIDValid(ref.getObjectID()))
        return false;
    // The trigger cells as read: a template whose image lacks its mask
    // member in this game folder keeps the cells it was read with, so the
    // file names the object as a folder with the member does.
    const TObjectType &type = layer.getObject(ref.getObjectID()).getObjectType();
    if (!type.hasStoredTrigger())
        return false;
    const TPoint<unsigned int> trigger = type.getStoredTriggerLoc();
    const TTilePoint anchor = layer.getObjectLoc(ref.getObjectID());
    if (anchor.x() < trigger.x() || anchor.y() < trigger.y())
        return false;
    const TTilePoint cell(anchor.x() - trigger.x(), anchor.y() - trigger.y());
    if (cell.x() >= getSide() || cell.y() >= getSide())
        return false;
    *pCell = cell;
    return true;
}

// A level as the editor names it to the designer (its new-map dialog
// offers "Two levels (surface and underground)", its tool bar and View menu
// the "Underground"), with the word that places a thing there.
std::string TImpl::_levelText(bool bSecondLayer)
{
    return bSecondLayer ? "in the underground" : "on the surface";
}

// Players are numbered from 1, as the editor's windows number them.
std::string TImpl::_playerText(int player)
{
    return "Player " + std::to_string(player + 1);
}

void TImpl::_write(TRawOStream *pOStream, const TMapObjectRef &ref) const
{
    if (ref.isEmpty()) {
        writeUByte(pOStream, 255);
        writeUByte(pOStream, 255);
        writeUByte(pOStream, 255);
        return;
    }
    TTilePoint cell;
    if (!_referenceCell(ref, &cell)) {
        std::string what = "an object the map file cannot name";
        if (!ref.getBSecondLayer() || _m_bTwoLayer) {
            const TGameMap::TLayer &layer = getLayer(ref.getBSecondLayer());
            if (layer.isObjectIDValid(ref.getObjectID())) {
                const TTilePoint anchor = layer.getObjectLoc(ref.getObjectID());
                what = "the object standing at (" + std::to_string(anchor.x()) + ", " + std::to_string(anchor.y()) +
                       ") " + _levelText(ref.getBSecondLayer()) +
                       ", whose template has no trigger cell on the map to name it by";
            }
        }
        throw TGameMap::TUnwritableMap("A player's main town or a condition of the map refers to " + what + ".");
    }
    writeUByte(pOStream, cell.x());
    writeUByte(pOStream, cell.y());
    writeUByte(pOStream, ref.getBSecondLayer() ? 1 : 0);
}

void TImpl::_writeVictoryCondition(TRawOStream *pOStream) const
{
    const TVictoryCondition *p = props().m_pVictoryCondition;
    if (p == nullptr) {
        writeSByte(pOStream, eVCNone);
        return;
    }
    if (!_isValid(*p))
        throw TGameMap::TUnwritableMap("The victory condition names no object of its kind on the map.");
    TVictoryConditionWriter writer(*this, pOStream);
    p->accept(&writer);
}

void TImpl::_writeLossCondition(TRawOStream *pOStream) const
{
    const TLossCondition *p = props().m_pLossCondition;
    if (p == nullptr) {
        writeSByte(pOStream, eLCNone);
        return;
    }
    if (!_isValid(*p))
        throw TGameMap::TUnwritableMap("The loss condition names no object of its kind on the map.");
    TLossConditionWriter writer(*this, pOStream);
    p->accept(&writer);
}

TRawIStream &operator>>(TRawIStream &is, TMapLoc &loc)
{
    loc.m_x = readUByte(&is);
    loc.m_y = readUByte(&is);
    loc.m_level = readUByte(&is);
    return is;
}

TRawIStream &operator>>(TRawIStream &is, TVictoryConditionData &data)
{
    data = TVictoryConditionData();
    int kind = readSByte(&is);
    checkStoredRange(kind, eVCNone, kNumVictoryConditionTypes - 1, kVictoryKind, "kind");
    data.m_type = kind;
    if (kind == eVCNone)
        return is;
    data.m_bAllowNormalVictory = readSByte(&is);
    data.m_bAppliesToComputer = readSByte(&is);
    switch (kind) {
    case 0: data.m_artifact = readSByte(&is); break;
    case 1:
    case 2:
        data.m_typeNum = readSByte(&is);
        data.m_quantity = readLong(&is);
        break;
    case 3:
        is >> data.m_loc;
        data.m_hallLevel = readSByte(&is);
        data.m_castleLevel = readSByte(&is);
        break;
    case 4:
    case 5:
    case 6:
    case 7: is >> data.m_loc; break;
    case 10:
        data.m_artifact = readSByte(&is);
        is >> data.m_loc;
        break;
    default: break;
    }
    return is;
}

TRawIStream &operator>>(TRawIStream &is, TLossConditionData &data)
{
    data = TLossConditionData();
    int kind = readSByte(&is);
    checkStoredRange(kind, eLCNone, kNumLossConditionTypes - 1, kLossKind, "kind");
    data.m_type = kind;
    if (kind == 0 || kind == 1)
        is >> data.m_loc;
    else if (kind == 2)
        data.m_numDays = readShort(&is);
    return is;
}

TVictoryCondition *TImpl::_reconstructVictoryCondition(const TVictoryConditionData &data) const
{
    bool allow = data.m_bAllowNormalVictory != 0;
    bool applies = data.m_bAppliesToComputer != 0;
    std::unique_ptr<TVictoryCondition> p;
    switch (data.m_type) {
    case eVCNone: return nullptr;
    case 0:
        checkStoredRange(data.m_artifact, 0, kNumArtifacts - 1, kVictoryKind, "artifact");
        p.reset(newCondition<TVCAquireArtifact>(applies, TArtifact(data.m_artifact)));
        break;
    case 1:
        checkStoredRange(data.m_typeNum, 0, kNumCreatureTypes - 1, kVictoryKind, "creature type");
        p.reset(newCondition<TVCAccumulateCreature>(allow, applies, TCreatureType(data.m_typeNum),
                                                    static_cast<unsigned int>(data.m_quantity)));
        break;
    case 2:
        checkStoredRange(data.m_typeNum, 0, kNumGameResourceTypes - 1, kVictoryKind, "resource type");
        p.reset(newCondition<TVCAccumulateResource>(allow, applies, TGameResourceType(data.m_typeNum),
                                                    static_cast<unsigned int>(data.m_quantity)));
        break;
    case 3: {
        checkStoredRange(data.m_hallLevel, 0, TVCUpgradeTown::s_kNumHallLevels - 1, kVictoryKind, "hall level");
        checkStoredRange(data.m_castleLevel, 0, TVCUpgradeTown::s_kNumCastleLevels - 1, kVictoryKind, "castle level");
        TMapObjectRef town = resolve(*this, data.m_loc, &isTown, kVictoryKind);
        p.reset(newCondition<TVCUpgradeTown>(allow, town, data.m_hallLevel, data.m_castleLevel));
        break;
    }
    case 4: {
        TMapObjectRef town;
        if (data.m_loc.m_level == 255) {
            if (data.m_loc.m_x != 255 || data.m_loc.m_y != 255)
                throw CV_DAMAGED_RECORD(kVictoryKind, "location");
        } else {
            town = resolve(*this, data.m_loc, &isTown, kVictoryKind);
        }
        p.reset(newCondition<TVCBuildHolyGrailStruct>(town));
        break;
    }
    case 5: p.reset(newCondition<TVCDefeatHero>(resolve(*this, data.m_loc, &isHeroOrTown, kVictoryKind))); break;
    case 6:
        p.reset(newCondition<TVCCaptureTown>(allow, applies, resolve(*this, data.m_loc, &isTown, kVictoryKind)));
        break;
    case 7:
        p.reset(newCondition<TVCDefeatMonster>(allow, resolve(*this, data.m_loc, &isMonster, kVictoryKind)));
        break;
    case 8: p.reset(newCondition<TVCFlagAllCreatureGenerators>(allow, applies)); break;
    case 9: p.reset(newCondition<TVCFlagAllMines>(allow, applies)); break;
    case 10: {
        checkStoredRange(data.m_artifact, 0, kNumArtifacts - 1, kVictoryKind, "artifact");
        TMapObjectRef town = resolve(*this, data.m_loc, &isTown, kVictoryKind);
        p.reset(newCondition<TVCTransportArtifact>(applies, TArtifact(data.m_artifact), town));
        break;
    }
    default: throw CV_DAMAGED_RECORD(kVictoryKind, "kind");
    }
    // A hero found through a town stands for its visitor; a town without one
    // makes the condition invalid, which the load refuses.
    if (!_isValid(*p))
        throw CV_DAMAGED_RECORD(kVictoryKind, "object");
    return p.release();
}

TLossCondition *TImpl::_reconstructLossCondition(const TLossConditionData &data) const
{
    std::unique_ptr<TLossCondition> p;
    switch (data.m_type) {
    case eLCNone: return nullptr;
    case 0: p.reset(newCondition<TLCLoseTown>(resolve(*this, data.m_loc, &isTown, kLossKind))); break;
    case 1: p.reset(newCondition<TLCLoseHero>(resolve(*this, data.m_loc, &isHeroOrTown, kLossKind))); break;
    case 2: p.reset(newCondition<TLCTimeExpires>(static_cast<unsigned int>(data.m_numDays))); break;
    default: throw CV_DAMAGED_RECORD(kLossKind, "kind");
    }
    if (!_isValid(*p))
        throw CV_DAMAGED_RECORD(kLossKind, "object");
    return p.release();
}
