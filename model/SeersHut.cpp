#include "SeersHut.h"

#include "Error.h"

#include <memory>
#include <new>

namespace {

const char *const kKind = "seer's hut";

typedef TSeersHut::TReward TReward;
typedef TReward::TVisitor TVisitor;

// Writes the code of the reward's kind, then its values.
class TRewardWriter : public TVisitor {
public:
    explicit TRewardWriter(TRawOStream *pOStream) : _m_pOStream(pOStream) { CV_ASSERT(pOStream != nullptr); }

    void visit(const TSeersHut::TExperienceReward &r) override { writeType(TSeersHut::eRewardExperience); writeLong(_m_pOStream, r.getBonus()); }
    void visit(const TSeersHut::TManaReward &r) override { writeType(TSeersHut::eRewardMana); writeLong(_m_pOStream, r.getBonus()); }
    void visit(const TSeersHut::TMoraleReward &r) override { writeType(TSeersHut::eRewardMorale); writeSByte(_m_pOStream, r.getBonus()); }
    void visit(const TSeersHut::TLuckReward &r) override { writeType(TSeersHut::eRewardLuck); writeSByte(_m_pOStream, r.getBonus()); }
    void visit(const TSeersHut::TResourceReward &r) override
    {
        writeType(TSeersHut::eRewardResource);
        writeSByte(_m_pOStream, r.getType());
        writeLong(_m_pOStream, r.getQuantity());
    }
    void visit(const TSeersHut::TPrimarySkillReward &r) override
    {
        writeType(TSeersHut::eRewardPrimarySkill);
        writeSByte(_m_pOStream, r.getSkill());
        writeSByte(_m_pOStream, r.getBonus());
    }
    void visit(const TSeersHut::TSecondarySkillReward &r) override
    {
        writeType(TSeersHut::eRewardSecondarySkill);
        writeSByte(_m_pOStream, r.getSkill());
        writeSByte(_m_pOStream, r.getMastery());
    }
    void visit(const TSeersHut::TArtifactReward &r) override { writeType(TSeersHut::eRewardArtifact); writeSByte(_m_pOStream, r.getArtifact()); }
    void visit(const TSeersHut::TSpellReward &r) override { writeType(TSeersHut::eRewardSpell); writeSByte(_m_pOStream, r.getSpell()); }
    void visit(const TSeersHut::TCreatureReward &r) override { writeType(TSeersHut::eRewardCreature); *_m_pOStream << r.getCreatureStack(); }

private:
    void writeType(TSeersHut::TRewardType code)
    {
        CV_ASSERT(code > TSeersHut::eRewardNone && code < TSeersHut::kNumRewardTypes);
        writeSByte(_m_pOStream, code);
    }

    TRawOStream *_m_pOStream;
};

// Copies the visited reward into memory from the allocator.
class TRewardCloner : public TVisitor {
public:
    explicit TRewardCloner(void *(*pfnAllocator)(unsigned int)) : _m_pfnAllocator(pfnAllocator), _m_pClone(nullptr)
    {
        CV_ASSERT(pfnAllocator != nullptr);
    }
    ~TRewardCloner() override { CV_ASSERT(_m_pClone == nullptr); }

    void visit(const TSeersHut::TExperienceReward &r) override { _clone(r); }
    void visit(const TSeersHut::TManaReward &r) override { _clone(r); }
    void visit(const TSeersHut::TMoraleReward &r) override { _clone(r); }
    void visit(const TSeersHut::TLuckReward &r) override { _clone(r); }
    void visit(const TSeersHut::TResourceReward &r) override { _clone(r); }
    void visit(const TSeersHut::TPrimarySkillReward &r) override { _clone(r); }
    void visit(const TSeersHut::TSecondarySkillReward &r) override { _clone(r); }
    void visit(const TSeersHut::TArtifactReward &r) override { _clone(r); }
    void visit(const TSeersHut::TSpellReward &r) override { _clone(r); }
    void visit(const TSeersHut::TCreatureReward &r) override { _clone(r); }

    TReward *release()
    {
        TReward *p = _m_pClone;
        _m_pClone = nullptr;
        return p;
    }

private:
    template <class T>
    void _clone(const T &r)
    {
        void *p = _m_pfnAllocator(sizeof(T));
        if (p != nullptr)
            _m_pClone = new (p) T(r);
    }

    void *(*_m_pfnAllocator)(unsigned int);
    TReward *_m_pClone;
};

// The right-hand side of the double dispatch: answers false for every kind
// but the one of the left-hand reward.
class TRewardRHSDispatcherBase : public TVisitor {
public:
    void visit(const TSeersHut::TExperienceReward &) override {}
    void visit(const TSeersHut::TManaReward &) override {}
    void visit(const TSeersHut::TMoraleReward &) override {}
    void visit(const TSeersHut::TLuckReward &) override {}
    void visit(const TSeersHut::TResourceReward &) override {}
    void visit(const TSeersHut::TPrimarySkillReward &) override {}
    void visit(const TSeersHut::TSecondarySkillReward &) override {}
    void visit(const TSeersHut::TArtifactReward &) override {}
    void visit(const TSeersHut::TSpellReward &) override {}
    void visit(const TSeersHut::TCreatureReward &) override {}
};

template <class T>
class TRewardRHSDispatcher : public TRewardRHSDispatcherBase {
public:
    explicit TRewardRHSDispatcher(const T &lhs) : _m_lhs(lhs), _m_bAnswer(false) {}
    using TRewardRHSDispatcherBase::visit;
    void visit(const T &rhs) override { _m_bAnswer = (_m_lhs == rhs); }
    bool answer() const { return _m_bAnswer; }

private:
    const T &_m_lhs;
    bool _m_bAnswer;
};

// The left-hand side: learns the left reward's kind and lets the right
// reward answer for that kind.
class TRewardLHSDispatcher : public TVisitor {
public:
    explicit TRewardLHSDispatcher(const TReward &rhs) : _m_rhs(rhs), _m_bAnswer(false) {}

    void visit(const TSeersHut::TExperienceReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TManaReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TMoraleReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TLuckReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TResourceReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TPrimarySkillReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TSecondarySkillReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TArtifactReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TSpellReward &r) override { _rhsDispatch(r); }
    void visit(const TSeersHut::TCreatureReward &r) override { _rhsDispatch(r); }

    bool answer() const { return _m_bAnswer; }

private:
    template <class T>
    void _rhsDispatch(const T &lhs)
    {
        TRewardRHSDispatcher<T> dispatcher(lhs);
        _m_rhs.accept(&dispatcher);
        _m_bAnswer = dispatcher.answer();
    }

    const TReward &_m_rhs;
    bool _m_bAnswer;
};

void *allocateWithNew(unsigned int size)
{
    return ::operator new(size, std::nothrow);
}

// Reads the values of a reward of the given code (1..10), checking each
// against the reward's limits before it reaches the asserting constructor.
TReward *readReward(TRawIStream *pIStream, int code)
{
    switch (code) {
    case TSeersHut::eRewardExperience: {
        const int bonus = readLong(pIStream);
        checkStoredRange(bonus, 1, TSeersHut::TExperienceReward::s_kMaxBonus, kKind, "experience reward");
        return new TSeersHut::TExperienceReward(bonus);
    }
    case TSeersHut::eRewardMana: {
        const int bonus = readLong(pIStream);
        checkStoredRange(bonus, 1, TSeersHut::TManaReward::s_kMaxBonus, kKind, "mana reward");
        return new TSeersHut::TManaReward(bonus);
    }
    case TSeersHut::eRewardMorale: {
        const int bonus = readSByte(pIStream);
        checkStoredRange(bonus, 1, TSeersHut::TMoraleReward::s_kMaxBonus, kKind, "morale reward");
        return new TSeersHut::TMoraleReward(bonus);
    }
    case TSeersHut::eRewardLuck: {
        const int bonus = readSByte(pIStream);
        checkStoredRange(bonus, 1, TSeersHut::TLuckReward::s_kMaxBonus, kKind, "luck reward");
        return new TSeersHut::TLuckReward(bonus);
    }
    case TSeersHut::eRewardResource: {
        const int type = readSByte(pIStream);
        const int quantity = readLong(pIStream);
        checkStoredRange(type, 0, kNumGameResourceTypes - 1, kKind, "resource reward type");
        checkStoredRange(quantity, 1, TSeersHut::TResourceReward::s_kMaxQuantity, kKind, "resource reward quantity");
        return new TSeersHut::TResourceReward(TGameResourceType(type), quantity);
    }
    case TSeersHut::eRewardPrimarySkill: {
        const int skill = readSByte(pIStream);
        const int bonus = readSByte(pIStream);
        checkStoredRange(skill, 0, kNumPrimarySkills - 1, kKind, "primary skill reward");
        checkStoredRange(bonus, 1, TSeersHut::TPrimarySkillReward::s_kMaxBonus, kKind, "primary skill reward bonus");
        return new TSeersHut::TPrimarySkillReward(TPrimarySkill(skill), bonus);
    }
    case TSeersHut::eRewardSecondarySkill: {
        const int skill = readSByte(pIStream);
        const int mastery = readSByte(pIStream);
        checkStoredRange(skill, 0, kNumSecSkills - 1, kKind, "secondary skill reward");
        checkStoredRange(mastery, eMasteryBasic, eMasteryBasic + kNumMasteries - 1, kKind, "secondary skill reward mastery");
        return new TSeersHut::TSecondarySkillReward(TSecondarySkill(skill), TSkillMastery(mastery));
    }
    case TSeersHut::eRewardArtifact: {
        const int artifact = readSByte(pIStream);
        checkStoredRange(artifact, 0, kNumArtifacts - 1, kKind, "artifact reward");
        return new TSeersHut::TArtifactReward(TArtifact(artifact));
    }
    case TSeersHut::eRewardSpell: {
        const int spell = readSByte(pIStream);
        checkStoredRange(spell, 0, kNumSpells - 1, kKind, "spell reward");
        return new TSeersHut::TSpellReward(SpellID(spell));
    }
    case TSeersHut::eRewardCreature: {
        TCreatureStack stack;
        stack.read(pIStream, kKind);
        return new TSeersHut::TCreatureReward(stack);
    }
    default:
        throw CV_DAMAGED_RECORD(kKind, "reward code");
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Rewards

TSeersHut::TResourceReward::TResourceReward(TGameResourceType type, int quantity) : _m_type(type), _m_quantity(quantity)
{
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes);
    CV_ASSERT(quantity >= 1 && quantity <= s_kMaxQuantity);
}

TSeersHut::TPrimarySkillReward::TPrimarySkillReward(TPrimarySkill skill, int bonus)
    : TSimpleBonusReward<99>(bonus), _m_skill(skill)
{
    CV_ASSERT(skill >= 0 && skill < kNumPrimarySkills);
}

TSeersHut::TSecondarySkillReward::TSecondarySkillReward(TSecondarySkill skill, TSkillMastery mastery)
    : _m_skill(skill), _m_mastery(mastery)
{
    CV_ASSERT(skill >= 0 && skill < kNumSecSkills);
    CV_ASSERT(mastery >= eMasteryBasic && mastery < eMasteryBasic + kNumMasteries);
}

TSeersHut::TArtifactReward::TArtifactReward(TArtifact artifact) : _m_artifact(artifact)
{
    CV_ASSERT(artifact >= 0 && artifact < kNumArtifacts);
}

TSeersHut::TSpellReward::TSpellReward(SpellID spell) : _m_spell(spell)
{
    CV_ASSERT(spell >= 0 && spell < kNumSpells);
}

bool operator==(const TSeersHut::TExperienceReward &a, const TSeersHut::TExperienceReward &b) { return a.getBonus() == b.getBonus(); }
bool operator==(const TSeersHut::TManaReward &a, const TSeersHut::TManaReward &b) { return a.getBonus() == b.getBonus(); }
bool operator==(const TSeersHut::TMoraleReward &a, const TSeersHut::TMoraleReward &b) { return a.getBonus() == b.getBonus(); }
bool operator==(const TSeersHut::TLuckReward &a, const TSeersHut::TLuckReward &b) { return a.getBonus() == b.getBonus(); }
bool operator==(const TSeersHut::TResourceReward &a, const TSeersHut::TResourceReward &b)
{
    return a.getType() == b.getType() && a.getQuantity() == b.getQuantity();
}
bool operator==(const TSeersHut::TPrimarySkillReward &a, const TSeersHut::TPrimarySkillReward &b)
{
    return a.getBonus() == b.getBonus() && a.getSkill() == b.getSkill();
}
bool operator==(const TSeersHut::TSecondarySkillReward &a, const TSeersHut::TSecondarySkillReward &b)
{
    return a.getSkill() == b.getSkill() && a.getMastery() == b.getMastery();
}
bool operator==(const TSeersHut::TArtifactReward &a, const TSeersHut::TArtifactReward &b) { return a.getArtifact() == b.getArtifact(); }
bool operator==(const TSeersHut::TSpellReward &a, const TSeersHut::TSpellReward &b) { return a.getSpell() == b.getSpell(); }
bool operator==(const TSeersHut::TCreatureReward &a, const TSeersHut::TCreatureReward &b)
{
    return a.getCreatureStack() == b.getCreatureStack();
}

TSeersHut::TReward *TSeersHut::TReward::clone(const TReward &reward, void *(*pfnAllocator)(unsigned int))
{
    CV_ASSERT(pfnAllocator != nullptr);
    TRewardCloner cloner(pfnAllocator);
    reward.accept(&cloner);
    return cloner.release();
}

bool TSeersHut::TReward::equivalent(const TReward &a, const TReward &b)
{
    TRewardLHSDispatcher dispatcher(b);
    a.accept(&dispatcher);
    return dispatcher.answer();
}

// ---------------------------------------------------------------------------
// TSeersHut

TSeersHut::TSeersHut(const TObjectType &objType)
    : TGameObject(objType), _m_questArtifact(eArtifactNone), _m_pReward(nullptr)
{
    CV_ASSERT(getType() == SEER);
}

TSeersHut::TSeersHut(const TSeersHut &other)
    : TGameObject(other), _m_questArtifact(other._m_questArtifact), _m_pReward(nullptr)
{
    if (other._m_pReward != nullptr) {
        _m_pReward = TReward::clone(*other._m_pReward, &allocateWithNew);
        if (_m_pReward == nullptr)
            throw TAllocationFailure("SeersHut", __LINE__);
    }
}

TSeersHut::TSeersHut(const TObjectType &objType, TRawIStream *pIStream, int version)
    : TGameObject(objType), _m_questArtifact(eArtifactNone), _m_pReward(nullptr)
{
    CV_ASSERT(getType() == SEER);
    CV_ASSERT(pIStream != nullptr);
    // The layout is the same in every format version.
    _read(pIStream);
}

TSeersHut::~TSeersHut()
{
    delete _m_pReward;
}

bool TSeersHut::isValidQuestArtifact(int artifact)
{
    if (artifact == eArtifactNone)
        return true;
    if (artifact < 0 || artifact >= kNumArtifacts)
        return false;
    return (akArtifactTraits[artifact].m_class & ArtifactClassSpecial) == 0;
}

void TSeersHut::_read(TRawIStream *pIStream)
{
    const int artifact = readSByte(pIStream);
    if (!isValidQuestArtifact(artifact))
        throw CV_DAMAGED_RECORD(kKind, "quest artifact");
    const int code = readSByte(pIStream);
    checkStoredRange(code, eRewardNone, kNumRewardTypes - 1, kKind, "reward code");
    std::unique_ptr<TReward> pReward;
    if (code != eRewardNone) {
        if (artifact == eArtifactNone)
            throw CV_DAMAGED_RECORD(kKind, "reward without quest artifact");
        pReward.reset(readReward(pIStream, code));
    }
    skipBytes(pIStream, 2);
    setQuestArtifact(TArtifact(artifact));
    _m_pReward = pReward.release();
}

void TSeersHut::setQuestArtifact(TArtifact artifact)
{
    CV_ASSERT(artifact >= eArtifactNone && artifact < kNumArtifacts);
    CV_ASSERT(isValidQuestArtifact(artifact));
    _m_questArtifact = artifact;
    if (artifact == eArtifactNone) {
        delete _m_pReward;
        _m_pReward = nullptr;
    }
}

void TSeersHut::setQuestReward(const TReward *pReward)
{
    if (_m_pReward == nullptr && pReward == nullptr)
        return;
    if (_m_pReward != nullptr && pReward != nullptr && TReward::equivalent(*_m_pReward, *pReward))
        return;
    delete _m_pReward;
    _m_pReward = nullptr;
    if (pReward == nullptr)
        return;
    CV_ASSERT(_m_questArtifact != eArtifactNone);
    _m_pReward = TReward::clone(*pReward, &allocateWithNew);
    if (_m_pReward == nullptr)
        throw TAllocationFailure("SeersHut", __LINE__);
}

void TSeersHut::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeSByte(pOStream, _m_questArtifact);
    if (_m_pReward != nullptr) {
        CV_ASSERT(_m_questArtifact != eArtifactNone);
        TRewardWriter writer(pOStream);
        _m_pReward->accept(&writer);
    } else {
        writeSByte(pOStream, eRewardNone);
    }
    writeZeros(pOStream, 2);
}

bool TSeersHut::isCustomized() const
{
    return _m_pReward != nullptr || _m_questArtifact != eArtifactNone;
}
