#include "ObjectSpecializations.h"

#include "Assert.h"
#include "ResourceManager.h"
#include "RulesTableLoader.h"
#include "TextResource.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <istream>
#include <ostream>
#include <vector>

// ---------------------------------------------------------------------------
// TFlaggableObject

TFlaggableObject::TFlaggableObject(const TObjectType &objectType, TPlayer owner)
    : TGameObject(objectType), _m_owner(owner)
{
    CV_ASSERT(owner >= ePlayerNone && owner < kNumPlayers);
}

TFlaggableObject::TFlaggableObject(const TObjectType &objectType, TNoRecord)
    : TGameObject(objectType), _m_owner(ePlayerNone)
{
}

TFlaggableObject::TFlaggableObject(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), _m_owner(ePlayerNone)
{
    CV_ASSERT(pIStream != nullptr);
    int type = objectType.getType();
    // Garrisons before version 4 and shipyards before version 10 were stored
    // without an owner.
    if ((type == GARRISON && version < 4) || (type == SHIPYARD && version < 10))
        return;
    int owner = readSByte(pIStream);
    skipBytes(pIStream, 3);
    const char *kind = type == GARRISON ? "garrison"
                       : type == SHIPYARD ? "shipyard"
                       : type == MINE ? "mine"
                       : type == LIGHTHOUSE ? "lighthouse"
                       : "creature generator";
    checkStoredRange(owner, ePlayerNone, kNumPlayers - 1, kind, "owner");
    _m_owner = TPlayer(owner);
}

void TFlaggableObject::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeSByte(pOStream, _m_owner);
    writeZeros(pOStream, 3);
}

// ---------------------------------------------------------------------------
// TMine

const char *TMine::s_akMineTypeTraits[TMine::s_kNumMineTypes];

static void assertMineType(const TObjectType &objectType)
{
    CV_ASSERT(objectType.getType() == MINE || objectType.getType() == LIGHTHOUSE);
}

TMine::TMine(const TObjectType &objectType, TPlayer owner)
    : TGameObject(objectType), TFlaggableObject(objectType, owner)
{
    assertMineType(objectType);
}

TMine::TMine(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TFlaggableObject(objectType, pIStream, version)
{
    assertMineType(objectType);
    if (objectType.getType() == MINE)
        checkStoredRange(objectType.getExtra(), 0, kNumGameResourceTypes - 1, "mine", "template subtype");
}

TMine::TMine(const TObjectType &objectType, TNoRecord noRecord)
    : TGameObject(objectType), TFlaggableObject(objectType, noRecord)
{
    assertMineType(objectType);
}

const char *TMine::getTypeName() const
{
    if (getType() != MINE)
        return TGameObject::getTypeName();
    int extra = getExtra();
    CV_ASSERT(extra >= 0 && extra < s_kNumMineTypes);
    return s_akMineTypeTraits[extra];
}

// ---------------------------------------------------------------------------
// TAbandonedMine

static TAbandonedMine::TResourceSet defaultPotentialResources()
{
    TAbandonedMine::TResourceSet set;
    set.set();
    set.reset(eResourceWood);
    return set;
}

const TAbandonedMine::TResourceSet TAbandonedMine::_s_kabDefaultPotentialResource = defaultPotentialResources();

static void assertAbandonedMineType(const TObjectType &objectType)
{
    CV_ASSERT(objectType.getType() == MINE && objectType.getExtra() == kNumGameResourceTypes);
}

TAbandonedMine::TAbandonedMine(const TObjectType &objectType)
    : TGameObject(objectType), TMine(objectType, TNoRecord()), _m_abPotentialResource(defaultPotentialResources())
{
    assertAbandonedMineType(objectType);
}

TAbandonedMine::TAbandonedMine(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TMine(objectType, TNoRecord()), _m_abPotentialResource(defaultPotentialResources())
{
    assertAbandonedMineType(objectType);
    CV_ASSERT(pIStream != nullptr);
    if (version > 11) {
        unsigned int bits = readUByte(pIStream);
        skipBytes(pIStream, 3);
        TResourceSet set(bits & 0x7f);
        if (set.test(eResourceWood))
            throw CV_DAMAGED_RECORD("abandoned mine", "potential resources (wood)");
        if (set.none())
            throw CV_DAMAGED_RECORD("abandoned mine", "potential resources (none)");
        _m_abPotentialResource = set;
    } else {
        skipBytes(pIStream, 4);
    }
}

void TAbandonedMine::setBIsPotentialResource(TGameResourceType type, bool value)
{
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes && type != eResourceWood);
    _m_abPotentialResource.set(type, value);
    CV_ASSERT(_m_abPotentialResource.any());
}

bool TAbandonedMine::getBIsPotentialResource(TGameResourceType type) const
{
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes && type != eResourceWood);
    return _m_abPotentialResource.test(type);
}

bool TAbandonedMine::isCustomized() const
{
    return _m_abPotentialResource != _s_kabDefaultPotentialResource;
}

void TAbandonedMine::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeUByte(pOStream, static_cast<unsigned int>(_m_abPotentialResource.to_ulong()));
    writeZeros(pOStream, 3);
}

// ---------------------------------------------------------------------------
// TGenerator

static TGenerator::TGeneratorTypeTraits s_akGenerator1Traits[TGenerator::s_kNumGenerator1Types];
static TGenerator::TGeneratorTypeTraits s_akGenerator4Traits[TGenerator::s_kNumGenerator4Types];

// The ownable flags are the game's rules, not data: fill them without relying
// on the order in which the statics of different files are initialised.
static bool initOwnableFlags()
{
    for (int i = 0; i < TGenerator::s_kNumGenerator1Types; ++i)
        s_akGenerator1Traits[i].m_bOwnable = !(i == 7 || i == 13 || i == 16 || i == 47);
    s_akGenerator4Traits[0].m_bOwnable = false;
    s_akGenerator4Traits[1].m_bOwnable = true;
    return true;
}
static const bool s_bOwnableFlagsSet = initOwnableFlags();

TGenerator::TGeneratorTypeTraits *const TGenerator::s_akGenerator1TypeTraits = s_akGenerator1Traits;
TGenerator::TGeneratorTypeTraits *const TGenerator::s_akGenerator4TypeTraits = s_akGenerator4Traits;

static bool generatorTypeValid(const TObjectType &objectType)
{
    int extra = objectType.getExtra();
    if (extra < 0)
        return false;
    if (objectType.getType() == CREATURE_GENERATOR_1)
        return extra < TGenerator::s_kNumGenerator1Types;
    if (objectType.getType() == CREATURE_GENERATOR_4)
        return extra < TGenerator::s_kNumGenerator4Types;
    return false;
}

TGenerator::TGenerator(const TObjectType &objectType, TPlayer owner)
    : TGameObject(objectType), TFlaggableObject(objectType, owner)
{
    CV_ASSERT(generatorTypeValid(objectType));
    _forceOwnerOfUnownableType();
}

TGenerator::TGenerator(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TFlaggableObject(objectType, pIStream, version)
{
    CV_ASSERT(objectType.getType() == CREATURE_GENERATOR_1 || objectType.getType() == CREATURE_GENERATOR_4);
    if (!generatorTypeValid(objectType))
        throw CV_DAMAGED_RECORD("creature generator", "template subtype");
    _forceOwnerOfUnownableType();
}

void TGenerator::_forceOwnerOfUnownableType()
{
    (void)s_bOwnableFlagsSet;
    initOwnableFlags();
    if (!getGeneratorTypeTraits().m_bOwnable)
        setOwner(ePlayerNone);
}

TGenerator::TGenerator1Type TGenerator::getGenerator1Type() const
{
    CV_ASSERT(getType() == CREATURE_GENERATOR_1 && getExtra() >= 0 && getExtra() < s_kNumGenerator1Types);
    return getExtra();
}

TGenerator::TGenerator4Type TGenerator::getGenerator4Type() const
{
    CV_ASSERT(getType() == CREATURE_GENERATOR_4 && getExtra() >= 0 && getExtra() < s_kNumGenerator4Types);
    return getExtra();
}

const TGenerator::TGeneratorTypeTraits &TGenerator::getGeneratorTypeTraits() const
{
    if (getType() == CREATURE_GENERATOR_1)
        return s_akGenerator1TypeTraits[getGenerator1Type()];
    return s_akGenerator4TypeTraits[getGenerator4Type()];
}

const char *TGenerator::getTypeName() const
{
    return getGeneratorTypeTraits().m_name;
}

// ---------------------------------------------------------------------------
// TGarrison

const char *TGarrison::s_akTypeTraits[TGarrison::s_kNumTypes];

TGarrison::TGarrison(const TObjectType &objectType, TPlayer owner)
    : TGameObject(objectType), TFlaggableObject(objectType, owner)
{
    CV_ASSERT(objectType.getType() == GARRISON);
}

TGarrison::TGarrison(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TFlaggableObject(objectType, pIStream, version)
{
    CV_ASSERT(objectType.getType() == GARRISON);
    checkStoredRange(objectType.getExtra(), 0, s_kNumTypes - 1, "garrison", "template subtype");
    if (version > 3) {
        _m_army.read(pIStream, "garrison");
        skipBytes(pIStream, 8);
    }
}

const char *TGarrison::getTypeTraits() const
{
    int type = getType();
    CV_ASSERT(type >= 0 && type < s_kNumTypes);
    return s_akTypeTraits[type];
}

const char *TGarrison::getTypeName() const
{
    return getTypeTraits();
}

bool TGarrison::isCustomized() const
{
    return !_m_army.isDefault();
}

void TGarrison::write(TRawOStream *pOStream) const
{
    TFlaggableObject::write(pOStream);
    *pOStream << _m_army;
    writeZeros(pOStream, 8);
}

// ---------------------------------------------------------------------------
// Name tables of mines, generators, garrisons, creature banks and monoliths

namespace {

const char *const kSourceFile = "ObjectSpecializations";

} // namespace

void TMine::initializeTypeTraitsTable()
{
    static std::unique_ptr<char[]> s_buffer;
    s_buffer = cvrules::loadNameLines("minename.txt", s_kNumMineTypes, s_akMineTypeTraits, kSourceFile, __LINE__);
}

void TGenerator::initializeTypeTraitsTables()
{
    static std::unique_ptr<char[]> s_buffer1;
    static std::unique_ptr<char[]> s_buffer4;
    const char *names1[s_kNumGenerator1Types];
    const char *names4[s_kNumGenerator4Types];
    // Both members are read before either table changes, so a refused one
    // leaves both tables as they were.
    std::unique_ptr<char[]> buffer1 =
        cvrules::loadNameLines("crgen1.txt", s_kNumGenerator1Types, names1, kSourceFile, __LINE__);
    std::unique_ptr<char[]> buffer4 =
        cvrules::loadNameLines("crgen4.txt", s_kNumGenerator4Types, names4, kSourceFile, __LINE__);
    for (int i = 0; i < s_kNumGenerator1Types; ++i)
        s_akGenerator1Traits[i].m_name = names1[i];
    for (int i = 0; i < s_kNumGenerator4Types; ++i)
        s_akGenerator4Traits[i].m_name = names4[i];
    s_buffer1 = std::move(buffer1);
    s_buffer4 = std::move(buffer4);
    initOwnableFlags();
}

void TGarrison::initializeTypeTraitsTable()
{
    static std::unique_ptr<char[]> s_buffer;
    s_buffer = cvrules::loadNameLines("garrison.txt", s_kNumTypes, s_akTypeTraits, kSourceFile, __LINE__);
}

const char *akCreatureBankTypeTraits[kNumCreatureBankTypes];
const char *akMonolithTypeTraits[kNumMonolithTypes];
const char *akOneWayMonolithTypeTraits[kNumOneWayMonolithTypes];

void InitializeCreatureBankTypeTraitsTable()
{
    static std::unique_ptr<char[]> s_buffer;
    const char member[] = "crbanks.txt";
    TResourcePtr<TSpreadsheetResource> pSheet =
        cvrules::fetchSpreadsheet(member, kNumCreatureBankTypes * 4 + 2, kSourceFile, __LINE__);
    std::vector<const char *> names;
    for (int i = 0; i < kNumCreatureBankTypes; ++i)
        names.push_back(cvrules::requireRow(*pSheet, 2 + 4 * i, 1, member, kSourceFile)[0]);
    std::vector<const char *> entries;
    s_buffer = cvrules::copyStrings(names, &entries, kSourceFile, __LINE__);
    std::copy(entries.begin(), entries.end(), akCreatureBankTypeTraits);
}

void InitializeMonolithTypeTraitsTables()
{
    static std::unique_ptr<char[]> s_buffer;
    const char *names[kNumMonolithTypes + kNumOneWayMonolithTypes];
    s_buffer = cvrules::loadNameLines("monolith.txt", kNumMonolithTypes + kNumOneWayMonolithTypes, names,
                                      kSourceFile, __LINE__);
    for (int i = 0; i < kNumMonolithTypes; ++i)
        akMonolithTypeTraits[i] = names[i];
    for (int i = 0; i < kNumOneWayMonolithTypes; ++i)
        akOneWayMonolithTypeTraits[i] = names[kNumMonolithTypes + i];
}

// ---------------------------------------------------------------------------
// TTreasure

TTreasure::TTreasure(const TObjectType &objectType)
    : TGameObject(objectType), _m_bCustomGuardians(false)
{
}

TTreasure::TTreasure(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), _m_bCustomGuardians(false)
{
    read(pIStream, version);
}

void TTreasure::setMessage(const std::string &message)
{
    CV_ASSERT(message.size() <= s_kMaxMessageLen);
    CV_ASSERT(message.find('\t') == std::string::npos);
    _m_message = message;
}

void TTreasure::read(TRawIStream *pIStream, int version, const char *kind)
{
    CV_ASSERT(pIStream != nullptr);
    if (version < 5)
        return;
    if (readSByte(pIStream) == 0)
        return;
    std::string message = readString(pIStream, s_kMaxMessageLen);
    checkStoredText(message, "\t", kind, "message");
    bool bCustomGuardians = readSByte(pIStream) != 0;
    TArmy guardians;
    if (bCustomGuardians)
        guardians.read(pIStream, kind);
    else if (message.empty())
        throw CV_DAMAGED_RECORD(kind, "treasure (neither message nor guardians)");
    skipBytes(pIStream, 4);
    setMessage(message);
    _m_bCustomGuardians = bCustomGuardians;
    _m_guardians = guardians;
}

void TTreasure::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    bool hasData = !_m_message.empty() || _m_bCustomGuardians;
    writeSByte(pOStream, hasData ? 1 : 0);
    if (!hasData)
        return;
    writeString(pOStream, _m_message);
    writeSByte(pOStream, _m_bCustomGuardians ? 1 : 0);
    if (_m_bCustomGuardians)
        *pOStream << _m_guardians;
    writeZeros(pOStream, 4);
}

bool TTreasure::isCustomized() const
{
    return !_m_message.empty() || _m_bCustomGuardians;
}

bool TTreasure::hasText() const
{
    return !_m_message.empty();
}

void TTreasure::exportText(std::ostream *pOStream) const
{
    exportMessageBlock(pOStream, _m_message);
}

void TTreasure::importText(std::istream *pIStream)
{
    setMessage(importMessageBlock(pIStream, s_kMaxMessageLen));
}

// ---------------------------------------------------------------------------
// TGameArtifact

static bool isArtifactType(int type)
{
    return type == ARTIFACT || (type >= RANDOM_ARTIFACT && type <= RANDOM_ARTIFACT_4);
}

TGameArtifact::TGameArtifact(const TObjectType &objectType) : TGameObject(objectType), TTreasure(objectType)
{
    CV_ASSERT(isArtifactType(objectType.getType()));
}

TGameArtifact::TGameArtifact(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TTreasure(objectType)
{
    CV_ASSERT(isArtifactType(objectType.getType()));
    if (objectType.getType() == ARTIFACT)
        checkStoredRange(objectType.getExtra(), 0, kNumArtifacts - 1, "artifact", "template subtype");
    read(pIStream, version, "artifact");
}

const char *TGameArtifact::getTypeName() const
{
    if (getType() != ARTIFACT)
        return TGameObject::getTypeName();
    int artifact = getExtra();
    CV_ASSERT(artifact >= 0 && artifact < kNumArtifacts);
    return akArtifactTraits[artifact].m_name;
}

// ---------------------------------------------------------------------------
// TSpellScroll

TSpellScroll::TSpellScroll(const TObjectType &objectType)
    : TGameObject(objectType), TTreasure(objectType), _m_spell(s_kDefaultSpell)
{
    CV_ASSERT(objectType.getType() == SPELL_SCROLL);
}

TSpellScroll::TSpellScroll(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TTreasure(objectType), _m_spell(s_kDefaultSpell)
{
    CV_ASSERT(objectType.getType() == SPELL_SCROLL);
    read(pIStream, version, "spell scroll");
    int spell = readSByte(pIStream);
    skipBytes(pIStream, 3);
    checkStoredRange(spell, 0, kNumSpells - 1, "spell scroll", "spell");
    setSpell(SpellID(spell));
}

void TSpellScroll::setSpell(SpellID spell)
{
    CV_ASSERT(spell >= 0 && spell < kNumSpells);
    _m_spell = spell;
}

bool TSpellScroll::isCustomized() const
{
    return TTreasure::isCustomized() || _m_spell != s_kDefaultSpell;
}

void TSpellScroll::write(TRawOStream *pOStream) const
{
    TTreasure::write(pOStream);
    writeSByte(pOStream, _m_spell);
    writeZeros(pOStream, 3);
}

// ---------------------------------------------------------------------------
// TGameResource

static void assertResourceType(const TObjectType &objectType)
{
    CV_ASSERT(objectType.getType() == RESOURCE || objectType.getType() == RANDOM_RESOURCE);
}

TGameResource::TGameResource(const TObjectType &objectType)
    : TGameObject(objectType), TTreasure(objectType), _m_quantity(0)
{
    assertResourceType(objectType);
}

TGameResource::TGameResource(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TTreasure(objectType), _m_quantity(0)
{
    assertResourceType(objectType);
    if (objectType.getType() == RESOURCE)
        checkStoredRange(objectType.getExtra(), 0, kNumGameResourceTypes - 1, "resource", "template subtype");
    read(pIStream, version, "resource");
    if (version >= 5) {
        int quantity = readLong(pIStream);
        skipBytes(pIStream, 4);
        checkStoredRange(quantity, 0, s_kMaxQuantity, "resource", "quantity");
        setQuantity(static_cast<unsigned int>(quantity));
    }
}

void TGameResource::setQuantity(unsigned int quantity)
{
    CV_ASSERT(quantity <= s_kMaxQuantity);
    _m_quantity = quantity;
}

const char *TGameResource::getTypeName() const
{
    if (getType() != RESOURCE)
        return TGameObject::getTypeName();
    int type = getExtra();
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes);
    return akGameResourceTypeTraits[type].m_name;
}

bool TGameResource::isCustomized() const
{
    return TTreasure::isCustomized() || _m_quantity != 0;
}

void TGameResource::write(TRawOStream *pOStream) const
{
    TTreasure::write(pOStream);
    writeLong(pOStream, static_cast<int>(_m_quantity));
    writeZeros(pOStream, 4);
}

// ---------------------------------------------------------------------------
// TGenericObject

TGenericObject::TGenericObject(const TObjectType &objectType) : TGameObject(objectType)
{
}

TGenericObject::TGenericObject(const TObjectType &objectType, TRawIStream *pIStream, int)
    : TGameObject(objectType)
{
    CV_ASSERT(pIStream != nullptr);
    if (objectType.getType() == CREATURE_BANK)
        checkStoredRange(objectType.getExtra(), 0, kNumCreatureBankTypes - 1, "creature bank", "template subtype");
}

void TGenericObject::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
}

const char *TGenericObject::getTypeName() const
{
    if (getType() != CREATURE_BANK)
        return TGameObject::getTypeName();
    int extra = getExtra();
    CV_ASSERT(extra >= 0 && extra < kNumCreatureBankTypes);
    return akCreatureBankTypeTraits[extra];
}

// ---------------------------------------------------------------------------
// TPlayableObject

TPlayableObject::TPlayableObject(const TObjectType &objectType, TPlayer owner)
    : TGameObject(objectType), _m_owner(owner)
{
    CV_ASSERT(owner >= ePlayerNone && owner < kNumPlayers);
}

TPlayableObject::TPlayableObject(const TObjectType &objectType, TRawIStream *pIStream, int, const char *kind)
    : TGameObject(objectType), _m_owner(ePlayerNone)
{
    CV_ASSERT(pIStream != nullptr);
    int owner = readSByte(pIStream);
    checkStoredRange(owner, ePlayerNone, kNumPlayers - 1, kind, "owner");
    _m_owner = TPlayer(owner);
}

void TPlayableObject::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeSByte(pOStream, _m_owner);
}

// ---------------------------------------------------------------------------
// TSign

static void assertSignType(const TObjectType &objectType)
{
    CV_ASSERT(objectType.getType() == SIGN || objectType.getType() == OCEAN_BOTTLE);
}

TSign::TSign(const TObjectType &objectType) : TGameObject(objectType)
{
    assertSignType(objectType);
}

TSign::TSign(const TObjectType &objectType, TRawIStream *pIStream, int) : TGameObject(objectType)
{
    assertSignType(objectType);
    CV_ASSERT(pIStream != nullptr);
    std::string text = readString(pIStream, s_kMaxTextLen);
    skipBytes(pIStream, 4);
    // A stored text may hold a tab, but the text export writes newlines as
    // tabs: keep the text exportable by turning its tabs into spaces.
    for (char &c : text)
        if (c == '\t')
            c = ' ';
    _m_text = text;
}

void TSign::setText(const std::string &text)
{
    CV_ASSERT(text.size() <= s_kMaxTextLen);
    CV_ASSERT(text.find('\t') == std::string::npos);
    _m_text = text;
}

void TSign::importText(std::istream *pIStream)
{
    setText(importMessageBlock(pIStream, s_kMaxTextLen));
}

void TSign::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeString(pOStream, _m_text);
    writeZeros(pOStream, 4);
}

bool TSign::isCustomized() const
{
    return !_m_text.empty();
}

void TSign::exportText(std::ostream *pOStream) const
{
    exportMessageBlock(pOStream, _m_text);
}

// ---------------------------------------------------------------------------
// TScholar

TScholar::TScholar(const TObjectType &objectType)
    : TGameObject(objectType), _m_rewardType(eRewardRandom), _m_primarySkill(TPrimarySkill(0)),
      _m_secondarySkill(TSecondarySkill(0)), _m_spell(SpellID(15))
{
    CV_ASSERT(objectType.getType() == SCHOLAR);
}

TScholar::TScholar(const TObjectType &objectType, TRawIStream *pIStream, int)
    : TScholar(objectType)
{
    CV_ASSERT(pIStream != nullptr);
    int type = readSByte(pIStream);
    int value = readSByte(pIStream);
    skipBytes(pIStream, 6);
    checkStoredRange(type, eRewardRandom, s_kNumRewardTypes - 1, "scholar", "reward type");
    switch (type) {
    case eRewardPrimarySkill:
        checkStoredRange(value, 0, kNumPrimarySkills - 1, "scholar", "primary skill");
        setPrimarySkill(TPrimarySkill(value));
        break;
    case eRewardSecondarySkill:
        checkStoredRange(value, 0, kNumSecSkills - 1, "scholar", "secondary skill");
        setSecondarySkill(TSecondarySkill(value));
        break;
    case eRewardSpell:
        checkStoredRange(value, 0, kNumSpells - 1, "scholar", "spell");
        setSpell(SpellID(value));
        break;
    default:
        break;
    }
    setRewardType(TRewardType(type));
}

void TScholar::setRewardType(TRewardType type)
{
    CV_ASSERT(type == eRewardRandom || (type >= 0 && type < s_kNumRewardTypes));
    _m_rewardType = type;
}

void TScholar::setPrimarySkill(TPrimarySkill skill)
{
    CV_ASSERT(skill >= 0 && skill < kNumPrimarySkills);
    _m_primarySkill = skill;
}

void TScholar::setSecondarySkill(TSecondarySkill skill)
{
    CV_ASSERT(skill >= 0 && skill < kNumSecSkills);
    _m_secondarySkill = skill;
}

void TScholar::setSpell(SpellID spell)
{
    CV_ASSERT(spell >= 0 && spell < kNumSpells);
    _m_spell = spell;
}

bool TScholar::isCustomized() const
{
    return _m_rewardType != eRewardRandom;
}

void TScholar::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    int value = 0;
    switch (_m_rewardType) {
    case eRewardPrimarySkill: value = _m_primarySkill; break;
    case eRewardSecondarySkill: value = _m_secondarySkill; break;
    case eRewardSpell: value = _m_spell; break;
    default: break;
    }
    writeSByte(pOStream, _m_rewardType);
    writeSByte(pOStream, value);
    writeZeros(pOStream, 6);
}

// ---------------------------------------------------------------------------
// THolyGrail

THolyGrail::THolyGrail(const TObjectType &objectType) : TGameObject(objectType), _m_radius(0)
{
    CV_ASSERT(objectType.getType() == HOLY_GRAIL);
}

THolyGrail::THolyGrail(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : THolyGrail(objectType)
{
    CV_ASSERT(pIStream != nullptr);
    if (version > 2) {
        int radius = readSByte(pIStream);
        skipBytes(pIStream, 3);
        checkStoredRange(radius, 0, s_kMaxRadius, "holy grail", "radius");
        setRadius(static_cast<unsigned int>(radius));
    }
}

void THolyGrail::setRadius(unsigned int radius)
{
    CV_ASSERT(radius <= s_kMaxRadius);
    _m_radius = radius;
}

bool THolyGrail::isCustomized() const
{
    return _m_radius != 0;
}

void THolyGrail::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeSByte(pOStream, static_cast<int>(_m_radius));
    writeZeros(pOStream, 3);
}

// ---------------------------------------------------------------------------
// TShrine

TShrine::TShrine(const TObjectType &objectType) : TGameObject(objectType), _m_spell(eSpellNone)
{
    CV_ASSERT(objectType.getType() >= SHRINE1 && objectType.getType() <= SHRINE3);
}

TShrine::TShrine(const TObjectType &objectType, TRawIStream *pIStream, int version) : TShrine(objectType)
{
    CV_ASSERT(pIStream != nullptr);
    if (version > 10) {
        int spell = readSByte(pIStream);
        skipBytes(pIStream, 3);
        checkStoredRange(spell, eSpellNone, kNumSpells - 1, "shrine", "spell");
        // A spell that does not fit the shrine is dropped, not refused.
        setSpell(spellFits(SpellID(spell)) ? SpellID(spell) : eSpellNone);
    }
}

int TShrine::getSpellLevel() const
{
    switch (getType()) {
    case SHRINE1: return 1;
    case SHRINE2: return 2;
    case SHRINE3: return 3;
    default: break;
    }
    CV_ASSERT(!"shrine type");
    return 0;
}

bool TShrine::spellFits(SpellID spell) const
{
    if (spell < 0 || spell >= kNumSpells)
        return false;
    return akSpellTraits[spell].m_level == getSpellLevel() && akSpellTraits[spell].m_school != 0;
}

void TShrine::setSpell(SpellID spell)
{
    CV_ASSERT(spell >= eSpellNone && spell < kNumSpells);
    CV_ASSERT(spell == eSpellNone || spellFits(spell));
    _m_spell = spell;
}

bool TShrine::isCustomized() const
{
    return _m_spell != eSpellNone;
}

void TShrine::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeSByte(pOStream, _m_spell);
    writeZeros(pOStream, 3);
}
