#include "VictoryCondition.h"

#include "Assert.h"

#include <new>

namespace {

void *globalAllocator(unsigned int size) { return ::operator new(size, std::nothrow); }

// ---------------------------------------------------------------------------
// Copying through the visitors: the visit for the concrete class allocates
// that class's size and copy-constructs into it.

template <class TBase>
class TConditionClonerBase {
public:
    explicit TConditionClonerBase(void *(*pfnAllocator)(unsigned int)) : _m_pfnAllocator(pfnAllocator), _m_pClone(nullptr)
    {
        CV_ASSERT(pfnAllocator != nullptr);
    }
    ~TConditionClonerBase() { CV_ASSERT_TEXT(_m_pClone == nullptr, "the copy was released"); }

    TBase *release()
    {
        TBase *p = _m_pClone;
        _m_pClone = nullptr;
        return p;
    }

protected:
    template <class T>
    void _clone(const T &c)
    {
        void *p = _m_pfnAllocator(sizeof(T));
        if (p != nullptr)
            _m_pClone = new (p) T(c);
    }

private:
    void *(*_m_pfnAllocator)(unsigned int);
    TBase *_m_pClone;
};

class TVictoryConditionCloner : public TVictoryCondition::TVisitor, public TConditionClonerBase<TVictoryCondition> {
public:
    explicit TVictoryConditionCloner(void *(*pfnAllocator)(unsigned int)) : TConditionClonerBase(pfnAllocator) {}
    void visit(const TVCAquireArtifact &c) override { _clone(c); }
    void visit(const TVCAccumulateCreature &c) override { _clone(c); }
    void visit(const TVCAccumulateResource &c) override { _clone(c); }
    void visit(const TVCUpgradeTown &c) override { _clone(c); }
    void visit(const TVCBuildHolyGrailStruct &c) override { _clone(c); }
    void visit(const TVCDefeatHero &c) override { _clone(c); }
    void visit(const TVCCaptureTown &c) override { _clone(c); }
    void visit(const TVCDefeatMonster &c) override { _clone(c); }
    void visit(const TVCFlagAllCreatureGenerators &c) override { _clone(c); }
    void visit(const TVCFlagAllMines &c) override { _clone(c); }
    void visit(const TVCTransportArtifact &c) override { _clone(c); }
};

class TLossConditionCloner : public TLossCondition::TVisitor, public TConditionClonerBase<TLossCondition> {
public:
    explicit TLossConditionCloner(void *(*pfnAllocator)(unsigned int))
        : TConditionClonerBase(pfnAllocator != nullptr ? pfnAllocator : &globalAllocator)
    {
    }
    void visit(const TLCLoseTown &c) override { _clone(c); }
    void visit(const TLCLoseHero &c) override { _clone(c); }
    void visit(const TLCTimeExpires &c) override { _clone(c); }
};

// ---------------------------------------------------------------------------
// Equivalence by double dispatch: the left condition picks an RHS dispatcher
// of its own class; only that class's visit compares, every other visit
// leaves the result false.

class TVictoryConditionRHSDispatcherBase : public TVictoryCondition::TVisitor {
public:
    TVictoryConditionRHSDispatcherBase() : _m_bResult(false) {}
    bool getResult() const { return _m_bResult; }
    void visit(const TVCAquireArtifact &) override {}
    void visit(const TVCAccumulateCreature &) override {}
    void visit(const TVCAccumulateResource &) override {}
    void visit(const TVCUpgradeTown &) override {}
    void visit(const TVCBuildHolyGrailStruct &) override {}
    void visit(const TVCDefeatHero &) override {}
    void visit(const TVCCaptureTown &) override {}
    void visit(const TVCDefeatMonster &) override {}
    void visit(const TVCFlagAllCreatureGenerators &) override {}
    void visit(const TVCFlagAllMines &) override {}
    void visit(const TVCTransportArtifact &) override {}

protected:
    bool _m_bResult;
};

template <class T>
class TVictoryConditionRHSDispatcher : public TVictoryConditionRHSDispatcherBase {
public:
    explicit TVictoryConditionRHSDispatcher(const T &lhs) : _m_lhs(lhs) {}
    using TVictoryConditionRHSDispatcherBase::visit;
    void visit(const T &rhs) override { _m_bResult = _m_lhs == rhs; }

private:
    const T &_m_lhs;
};

class TVictoryConditionLHSDispatcher : public TVictoryCondition::TVisitor {
public:
    explicit TVictoryConditionLHSDispatcher(const TVictoryCondition &rhs) : _m_rhs(rhs), _m_bResult(false) {}
    bool getResult() const { return _m_bResult; }
    void visit(const TVCAquireArtifact &c) override { _rhsDispatch(c); }
    void visit(const TVCAccumulateCreature &c) override { _rhsDispatch(c); }
    void visit(const TVCAccumulateResource &c) override { _rhsDispatch(c); }
    void visit(const TVCUpgradeTown &c) override { _rhsDispatch(c); }
    void visit(const TVCBuildHolyGrailStruct &c) override { _rhsDispatch(c); }
    void visit(const TVCDefeatHero &c) override { _rhsDispatch(c); }
    void visit(const TVCCaptureTown &c) override { _rhsDispatch(c); }
    void visit(const TVCDefeatMonster &c) override { _rhsDispatch(c); }
    void visit(const TVCFlagAllCreatureGenerators &c) override { _rhsDispatch(c); }
    void visit(const TVCFlagAllMines &c) override { _rhsDispatch(c); }
    void visit(const TVCTransportArtifact &c) override { _rhsDispatch(c); }

private:
    template <class T>
    void _rhsDispatch(const T &lhs)
    {
        TVictoryConditionRHSDispatcher<T> dispatcher(lhs);
        _m_rhs.accept(&dispatcher);
        _m_bResult = dispatcher.getResult();
    }

    const TVictoryCondition &_m_rhs;
    bool _m_bResult;
};

class TLossConditionRHSDispatcherBase : public TLossCondition::TVisitor {
public:
    TLossConditionRHSDispatcherBase() : _m_bResult(false) {}
    bool getResult() const { return _m_bResult; }
    void visit(const TLCLoseTown &) override {}
    void visit(const TLCLoseHero &) override {}
    void visit(const TLCTimeExpires &) override {}

protected:
    bool _m_bResult;
};

template <class T>
class TLossConditionRHSDispatcher : public TLossConditionRHSDispatcherBase {
public:
    explicit TLossConditionRHSDispatcher(const T &lhs) : _m_lhs(lhs) {}
    using TLossConditionRHSDispatcherBase::visit;
    void visit(const T &rhs) override { _m_bResult = _m_lhs == rhs; }

private:
    const T &_m_lhs;
};

class TLossConditionLHSDispatcher : public TLossCondition::TVisitor {
public:
    explicit TLossConditionLHSDispatcher(const TLossCondition &rhs) : _m_rhs(rhs), _m_bResult(false) {}
    bool getResult() const { return _m_bResult; }
    void visit(const TLCLoseTown &c) override { _rhsDispatch(c); }
    void visit(const TLCLoseHero &c) override { _rhsDispatch(c); }
    void visit(const TLCTimeExpires &c) override { _rhsDispatch(c); }

private:
    template <class T>
    void _rhsDispatch(const T &lhs)
    {
        TLossConditionRHSDispatcher<T> dispatcher(lhs);
        _m_rhs.accept(&dispatcher);
        _m_bResult = dispatcher.getResult();
    }

    const TLossCondition &_m_rhs;
    bool _m_bResult;
};

void assertArtifact(TArtifact artifact) { CV_ASSERT(artifact >= 0 && artifact < kNumArtifacts); }

} // namespace

// ---------------------------------------------------------------------------

TVCAquireArtifact::TVCAquireArtifact(bool bAppliesToComputer, TArtifact artifact)
    : TVictoryCondition(true, bAppliesToComputer), _m_artifact(artifact)
{
    assertArtifact(artifact);
}

TVCAccumulateCreature::TVCAccumulateCreature(bool bAllowNormalVictory, bool bAppliesToComputer, TCreatureType type,
                                             unsigned int quantity)
    : TVictoryCondition(bAllowNormalVictory, bAppliesToComputer), _m_type(type), _m_quantity(quantity)
{
    CV_ASSERT(type >= 0 && type < kNumCreatureTypes);
}

TVCAccumulateResource::TVCAccumulateResource(bool bAllowNormalVictory, bool bAppliesToComputer, TGameResourceType type,
                                             unsigned int quantity)
    : TVictoryCondition(bAllowNormalVictory, bAppliesToComputer), _m_type(type), _m_quantity(quantity)
{
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes);
}

TVCUpgradeTown::TVCUpgradeTown(bool bAllowNormalVictory, const TMapObjectRef &town, THallLevel hallLevel,
                               TCastleLevel castleLevel)
    : TVictoryCondition(bAllowNormalVictory, true), _m_town(town), _m_hallLevel(hallLevel), _m_castleLevel(castleLevel)
{
    CV_ASSERT(hallLevel >= 0 && hallLevel < s_kNumHallLevels);
    CV_ASSERT(castleLevel >= 0 && castleLevel < s_kNumCastleLevels);
}

TVCTransportArtifact::TVCTransportArtifact(bool bAppliesToComputer, TArtifact artifact, const TMapObjectRef &town)
    : TVictoryCondition(true, bAppliesToComputer), _m_artifact(artifact), _m_town(town)
{
    assertArtifact(artifact);
}

TVictoryCondition *TVictoryCondition::clone(const TVictoryCondition &c, void *(*pfnAllocator)(unsigned int))
{
    TVictoryConditionCloner cloner(pfnAllocator);
    c.accept(&cloner);
    return cloner.release();
}

bool TVictoryCondition::equivalent(const TVictoryCondition &a, const TVictoryCondition &b)
{
    TVictoryConditionLHSDispatcher dispatcher(b);
    a.accept(&dispatcher);
    return dispatcher.getResult();
}

TLossCondition *TLossCondition::clone(const TLossCondition &c, void *(*pfnAllocator)(unsigned int))
{
    TLossConditionCloner cloner(pfnAllocator);
    c.accept(&cloner);
    return cloner.release();
}

bool TLossCondition::equivalent(const TLossCondition &a, const TLossCondition &b)
{
    TLossConditionLHSDispatcher dispatcher(b);
    a.accept(&dispatcher);
    return dispatcher.getResult();
}
