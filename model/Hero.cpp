#include "Hero.h"

#include "Assert.h"
#include "MapEditorText.h"

#include <cctype>
#include <istream>
#include <ostream>

namespace {

bool isBlank(const std::string &text)
{
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// THeroPrototype::TArtifactContainer

THeroPrototype::TArtifactContainer::TArtifactContainer() : _m_slots(eArtifactNone) {}

TArtifact THeroPrototype::TArtifactContainer::getSlot(TArtifactSlot slot) const
{
    CV_ASSERT(slot >= 0 && slot < kNumArtifactSlots);
    return _m_slots[slot];
}

void THeroPrototype::TArtifactContainer::setSlot(TArtifactSlot slot, TArtifact artifact)
{
    CV_ASSERT(slot >= 0 && slot < kNumArtifactSlots);
    CV_ASSERT(artifact >= 0 && artifact < kNumArtifacts);
    CV_ASSERT(artifactAllowedInSlot(artifact, slot));
    _m_slots[slot] = artifact;
}

void THeroPrototype::TArtifactContainer::setBackpack(const TBackpack &backpack)
{
    for (TArtifact artifact : backpack)
        CV_ASSERT(artifact >= 0 && artifact < kNumArtifacts);
    _m_backpack = backpack;
}

bool operator==(const THeroPrototype::TArtifactContainer &a, const THeroPrototype::TArtifactContainer &b)
{
    return a._m_slots == b._m_slots && a._m_backpack == b._m_backpack;
}

// ---------------------------------------------------------------------------
// THeroPrototype

THeroPrototype::THeroPrototype() : _m_portrait(0) {}

THeroPrototype::THeroPrototype(const std::string &name, int portrait, const TSecondarySkills &skills,
                               const TArtifactContainer &artifacts)
    : _m_name(name), _m_portrait(portrait), _m_secondarySkills(skills), _m_artifacts(artifacts)
{
    CV_ASSERT(name.size() <= s_kMaxNameLen);
    CV_ASSERT(artifacts.getBackpack().size() <= s_kMaxBackpackSize);
}

bool THeroPrototype::isValidName(const std::string &name)
{
    return name.size() <= s_kMaxNameLen && name.find_first_of("\n\t") == std::string::npos;
}

void THeroPrototype::setName(const std::string &name)
{
    CV_ASSERT(isValidName(name));
    _m_name = name;
}

void THeroPrototype::setSecondarySkills(const TSecondarySkills &skills)
{
    CV_ASSERT(skills.size() <= s_kMaxSecSkills);
    _m_secondarySkills = skills;
}

void THeroPrototype::setArtifacts(const TArtifactContainer &artifacts)
{
    CV_ASSERT(artifacts.getBackpack().size() <= s_kMaxBackpackSize);
    _m_artifacts = artifacts;
}

// ---------------------------------------------------------------------------
// THero

THero::THero(const TObjectType &objType, TPlayer owner, unsigned int protoNum)
    : TGameObject(objType), TPlayableObject(objType, owner), _m_flags(0), _m_protoNum(protoNum), _m_experience(0),
      _m_bGroupedFormation(false), _m_patrol(-1), _m_storedHeroID(-1)
{
}

THero::THero(const THero &other)
    : TGameObject(other), TPlayableObject(other), _m_flags(other._m_flags), _m_custom(other._m_custom),
      _m_protoNum(other._m_protoNum), _m_experience(other._m_experience),
      _m_bGroupedFormation(other._m_bGroupedFormation), _m_patrol(other._m_patrol),
      _m_storedHeroID(other._m_storedHeroID)
{
}

THero::THero(const TObjectType &objType, TRawIStream *pIStream, int version, const char *kind)
    : TGameObject(objType), TPlayableObject(objType, pIStream, version, kind), _m_flags(0), _m_protoNum(0),
      _m_experience(0), _m_bGroupedFormation(false), _m_patrol(-1), _m_storedHeroID(-1)
{
    _read(pIStream, kind);
}

THero::~THero() {}

void THero::_read(TRawIStream *pIStream, const char *kind)
{
    // The layout is the same in every format version.
    _m_storedHeroID = readSByte(pIStream);

    const bool bCustomName = readSByte(pIStream) != 0;
    if (bCustomName) {
        // One character beyond the limit is enough to refuse a longer name.
        const std::string name = readString(pIStream, THeroPrototype::s_kMaxNameLen + 1);
        if (!THeroPrototype::isValidName(name))
            throw CV_DAMAGED_RECORD(kind, "name");
        _m_custom.setName(name);
    }
    setBCustomName(bCustomName);

    const int experience = readLong(pIStream);
    checkStoredRange(experience, 0, s_kMaxExperience, kind, "experience");

    const bool bCustomPortrait = readSByte(pIStream) != 0;
    if (bCustomPortrait) {
        const int portrait = static_cast<int>(readUByte(pIStream));
        checkStoredRange(portrait, 0, kNumHeroPortraits - 1, kind, "portrait");
        _m_custom.setPortrait(portrait);
    }
    setBCustomPortrait(bCustomPortrait);

    const bool bCustomSkills = readSByte(pIStream) != 0;
    if (bCustomSkills) {
        const int count = readLong(pIStream);
        checkStoredRange(count, 0, THeroPrototype::s_kMaxSecSkills, kind, "secondary skill count");
        THeroPrototype::TSecondarySkills skills;
        for (int i = 0; i < count; ++i) {
            const int skill = readSByte(pIStream);
            const int mastery = readSByte(pIStream);
            checkStoredRange(skill, 0, kNumSecSkills - 1, kind, "secondary skill");
            checkStoredRange(mastery, eMasteryBasic, eMasteryBasic + kNumMasteries - 1, kind, "skill mastery");
            if (!skills.insert(std::make_pair(TSecondarySkill(skill), TSkillMastery(mastery))).second)
                throw CV_DAMAGED_RECORD(kind, "repeated secondary skill");
        }
        _m_custom.setSecondarySkills(skills);
    }
    setBCustomSecondarySkills(bCustomSkills);

    const bool bCustomArmy = readSByte(pIStream) != 0;
    if (bCustomArmy) {
        TArmy army;
        army.read(pIStream, kind);
        _m_custom.setArmy(army);
    }
    setBCustomArmy(bCustomArmy);

    _m_bGroupedFormation = readSByte(pIStream) != 0;

    const bool bCustomArtifacts = readSByte(pIStream) != 0;
    if (bCustomArtifacts) {
        THeroPrototype::TArtifactContainer artifacts;
        for (int slot = 0; slot < kNumArtifactSlots; ++slot) {
            const int artifact = readSByte(pIStream);
            if (artifact == eArtifactNone)
                continue;
            checkStoredRange(artifact, 0, kNumArtifacts - 1, kind, "artifact");
            if (!artifactAllowedInSlot(TArtifact(artifact), TArtifactSlot(slot)))
                throw CV_DAMAGED_RECORD(kind, "artifact slot");
            artifacts.setSlot(TArtifactSlot(slot), TArtifact(artifact));
        }
        // A count of zero or less is an empty backpack; a longer one than a
        // hero can carry keeps its first artifacts, but every stored byte is
        // still consumed.
        const int count = readShort(pIStream);
        THeroPrototype::TArtifactContainer::TBackpack backpack;
        for (int i = 0; i < count; ++i) {
            const int artifact = readSByte(pIStream);
            checkStoredRange(artifact, 0, kNumArtifacts - 1, kind, "backpack artifact");
            if (backpack.size() < THeroPrototype::s_kMaxBackpackSize)
                backpack.push_back(TArtifact(artifact));
        }
        artifacts.setBackpack(backpack);
        _m_custom.setArtifacts(artifacts);
    }
    setBCustomArtifacts(bCustomArtifacts);

    _m_experience = experience;
    const int patrol = readSByte(pIStream);
    checkStoredRange(patrol, getDefaultPatrol(), s_kMaxPatrol, kind, "patrol");
    _m_patrol = patrol;
    skipBytes(pIStream, 16);
}

void THero::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    TPlayableObject::write(pOStream);
    writeSByte(pOStream, getIndivID());
    writeSByte(pOStream, getBCustomName() ? 1 : 0);
    if (getBCustomName())
        writeString(pOStream, _m_custom.getName());
    writeLong(pOStream, _m_experience);
    writeSByte(pOStream, getBCustomPortrait() ? 1 : 0);
    if (getBCustomPortrait())
        writeUByte(pOStream, static_cast<unsigned int>(_m_custom.getPortrait()) & 0xFF);
    writeSByte(pOStream, getBCustomSecondarySkills() ? 1 : 0);
    if (getBCustomSecondarySkills()) {
        const THeroPrototype::TSecondarySkills &skills = _m_custom.getSecondarySkills();
        writeLong(pOStream, static_cast<int>(skills.size()));
        for (const auto &entry : skills) {
            writeSByte(pOStream, entry.first);
            writeSByte(pOStream, entry.second);
        }
    }
    writeSByte(pOStream, getBCustomArmy() ? 1 : 0);
    if (getBCustomArmy())
        *pOStream << _m_custom.getArmy();
    writeSByte(pOStream, _m_bGroupedFormation ? 1 : 0);
    writeSByte(pOStream, getBCustomArtifacts() ? 1 : 0);
    if (getBCustomArtifacts()) {
        const THeroPrototype::TArtifactContainer &artifacts = _m_custom.getArtifacts();
        for (int slot = 0; slot < kNumArtifactSlots; ++slot)
            writeSByte(pOStream, artifacts.getSlot(TArtifactSlot(slot)));
        const THeroPrototype::TArtifactContainer::TBackpack &backpack = artifacts.getBackpack();
        writeShort(pOStream, static_cast<int>(backpack.size()));
        for (TArtifact artifact : backpack)
            writeSByte(pOStream, artifact);
    }
    writeSByte(pOStream, _m_patrol);
    writeZeros(pOStream, 16);
}

const THeroPrototype &THero::_getPrototype() const
{
    const TClassTraits &traits = getClassTraits();
    CV_ASSERT(_m_protoNum < traits.m_numPrototypes);
    return traits.m_aPrototypes[_m_protoNum];
}

const std::string &THero::getName() const
{
    return getBCustomName() ? _m_custom.getName() : getDefaultName();
}

void THero::setPortrait(int portrait)
{
    CV_ASSERT(portrait >= 0 && portrait < kNumHeroPortraits);
    _m_custom.setPortrait(portrait);
}

void THero::setPatrol(int patrol)
{
    CV_ASSERT(patrol >= getDefaultPatrol() && patrol <= s_kMaxPatrol);
    _m_patrol = patrol;
}

int THero::getPortrait() const
{
    return getBCustomPortrait() ? _m_custom.getPortrait() : getDefaultPortrait();
}

const THeroPrototype::TSecondarySkills &THero::getSecondarySkills() const
{
    return getBCustomSecondarySkills() ? _m_custom.getSecondarySkills() : getDefaultSecondarySkills();
}

const TArmy &THero::getArmy() const
{
    return getBCustomArmy() ? _m_custom.getArmy() : getDefaultArmy();
}

const THeroPrototype::TArtifactContainer &THero::getArtifacts() const
{
    return getBCustomArtifacts() ? _m_custom.getArtifacts() : getDefaultArtifacts();
}

void THero::setExperience(int experience)
{
    CV_ASSERT(experience >= 0 && experience <= s_kMaxExperience);
    _m_experience = experience;
}

const THero::TClassTraits &THero::getClassTraits() const
{
    const THeroClass heroClass = getClass();
    CV_ASSERT(heroClass >= 0 && heroClass < kNumClassTraits);
    return s_akClassTraits[heroClass];
}

void THero::setProtoNum(unsigned int protoNum)
{
    CV_ASSERT(protoNum < getClassTraits().m_numPrototypes);
    _m_protoNum = protoNum;
}

THeroID THero::getIndivID() const
{
    const TClassTraits &traits = getClassTraits();
    if (traits.m_firstHero < 0)
        return THeroID(-1);
    return THeroID(traits.m_firstHero + static_cast<int>(_m_protoNum));
}

bool THero::getBHasArtifact(TArtifact artifact) const
{
    CV_ASSERT(artifact >= 0 && artifact < kNumArtifacts);
    const THeroPrototype::TArtifactContainer &artifacts = getArtifacts();
    for (int slot = 0; slot < kNumArtifactSlots; ++slot) {
        if (artifacts.getSlot(TArtifactSlot(slot)) == artifact) {
            CV_ASSERT(artifactAllowedInSlot(artifact, TArtifactSlot(slot)));
            return true;
        }
    }
    for (TArtifact carried : artifacts.getBackpack())
        if (carried == artifact)
            return true;
    return false;
}

void THero::_defaultPortraitAfterRead()
{
    if (!getBCustomPortrait())
        _m_custom.setPortrait(static_cast<int>(getClass()) * 8);
}

bool THero::isCustomized() const
{
    return _m_flags != 0 || _m_experience != 0 || _m_bGroupedFormation || _m_patrol != -1;
}

bool THero::_hasNameText() const
{
    return getBCustomName() && !isBlank(_m_custom.getName());
}

bool THero::hasText() const
{
    return _hasNameText();
}

void THero::exportText(std::ostream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    if (!_hasNameText())
        return;
    exportNameBlock(pOStream, _m_custom.getName());
}

void THero::importText(std::istream *pIStream)
{
    CV_ASSERT(pIStream != nullptr);
    if (!_hasNameText())
        return;
    std::string line;
    if (!readNameBlock(pIStream, THeroPrototype::s_kMaxNameLen, &line) || isBlank(line))
        throw TGameObject::TImportTextFailure();
    setName(line);
}

// ---------------------------------------------------------------------------
// TNonRandomHero

TNonRandomHero::TNonRandomHero(const TObjectType &objType, TPlayer owner, unsigned int protoNum)
    : TGameObject(objType), THero(objType, owner, protoNum)
{
    CV_ASSERT(getType() == HERO);
    CV_ASSERT(getExtra() >= 0 && getExtra() < kNumHeroClasses);
    CV_ASSERT(protoNum < getClassTraits().m_numPrototypes);
    setPortrait(getExtra() * 8);
}

TNonRandomHero::TNonRandomHero(const TNonRandomHero &other) : TGameObject(other), THero(other) {}

TNonRandomHero::TNonRandomHero(const TObjectType &objType, TRawIStream *pIStream, int version)
    : TGameObject(objType), THero(objType, pIStream, version, "hero")
{
    CV_ASSERT(getType() == HERO);
    checkStoredRange(getExtra(), 0, kNumHeroClasses - 1, "hero", "hero class");
    const TClassTraits &traits = getClassTraits();
    const int protoNum = _storedHeroID() - traits.m_firstHero;
    checkStoredRange(protoNum, 0, static_cast<int>(traits.m_numPrototypes) - 1, "hero", "hero id");
    protectedSetProtoNum(static_cast<unsigned int>(protoNum));
    _defaultPortraitAfterRead();
}

THeroClass TNonRandomHero::getClass() const
{
    return THeroClass(getExtra());
}

const char *TNonRandomHero::getTypeName() const
{
    return getClassTraits().m_name;
}

// ---------------------------------------------------------------------------
// TRandomHero

TRandomHero::TRandomHero(const TObjectType &objType, TPlayer owner)
    : TGameObject(objType), THero(objType, owner, 0)
{
    CV_ASSERT(getType() == RANDOM_HERO);
}

TRandomHero::TRandomHero(const TRandomHero &other) : TGameObject(other), THero(other) {}

TRandomHero::TRandomHero(const TObjectType &objType, TRawIStream *pIStream, int version)
    : TGameObject(objType), THero(objType, pIStream, version, "random hero")
{
    CV_ASSERT(getType() == RANDOM_HERO);
    // Whatever id was stored, a random hero has the random class's one prototype.
    protectedSetProtoNum(0);
}

THeroClass TRandomHero::getClass() const
{
    return THeroClass(kNumHeroClasses);
}

// ---------------------------------------------------------------------------
// TPrison

TPrison::TPrison(const TObjectType &objType, THeroClass heroClass, unsigned int protoNum)
    : TGameObject(objType), THero(objType, ePlayerNone, protoNum), _m_class(heroClass)
{
    CV_ASSERT(getType() == PRISON);
    CV_ASSERT(heroClass >= 0 && heroClass < kNumHeroClasses);
    CV_ASSERT(protoNum < getClassTraits().m_numPrototypes);
}

TPrison::TPrison(const TPrison &other) : TGameObject(other), THero(other), _m_class(other._m_class) {}

TPrison::TPrison(const TObjectType &objType, TRawIStream *pIStream, int version)
    : TGameObject(objType), THero(objType, pIStream, version, "prison"), _m_class(THeroClass(0))
{
    CV_ASSERT(getType() == PRISON);
    // The class follows from the hero id; -1 (no hero) would silently become
    // class 0 with a negative prototype, so it is refused with the others.
    const int heroID = _storedHeroID();
    checkStoredRange(heroID, 0, kNumHeroes - 1, "prison", "hero id");
    setClass(THeroClass(heroID / 8));
    const int protoNum = heroID - static_cast<int>(_m_class) * 8;
    checkStoredRange(protoNum, 0, static_cast<int>(getClassTraits().m_numPrototypes) - 1, "prison", "hero id");
    protectedSetProtoNum(static_cast<unsigned int>(protoNum));
    _defaultPortraitAfterRead();
}

void TPrison::setClass(THeroClass heroClass)
{
    CV_ASSERT(heroClass >= 0 && heroClass < kNumHeroClasses);
    _m_class = heroClass;
}
