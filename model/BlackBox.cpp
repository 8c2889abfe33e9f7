#include "BlackBox.h"

#include "Assert.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TBlackBox::TContents

TBlackBox::TContents::TContents() : _m_experienceBonus(0), _m_manaBonus(0), _m_moraleBonus(0), _m_luckBonus(0)
{
}

void TBlackBox::TContents::setExperienceBonus(int bonus)
{
    CV_ASSERT(bonus >= 0 && bonus <= s_kMaxExperienceBonus);
    _m_experienceBonus = bonus;
}

void TBlackBox::TContents::setManaBonus(int bonus)
{
    CV_ASSERT(bonus >= s_kMinManaBonus && bonus <= s_kMaxManaBonus);
    _m_manaBonus = bonus;
}

void TBlackBox::TContents::setMoraleBonus(int bonus)
{
    CV_ASSERT(bonus >= s_kMinMoraleBonus && bonus <= s_kMaxMoraleBonus);
    _m_moraleBonus = bonus;
}

void TBlackBox::TContents::setLuckBonus(int bonus)
{
    CV_ASSERT(bonus >= s_kMinLuckBonus && bonus <= s_kMaxLuckBonus);
    _m_luckBonus = bonus;
}

void TBlackBox::TContents::setSecondarySkills(const std::vector<TSecondarySkillRecord> &skills)
{
    CV_ASSERT(skills.size() <= s_kMaxSecSkills);
    _m_secondarySkills = skills;
}

bool TBlackBox::TContents::artifactAllowed(int artifact)
{
    return artifact >= 0 && artifact < kNumArtifacts && (akArtifactTraits[artifact].m_class & ArtifactClassSpecial) == 0;
}

void TBlackBox::TContents::setArtifacts(const std::vector<TArtifact> &artifacts)
{
    CV_ASSERT(artifacts.size() < s_kMaxArtifacts);
    for (TArtifact a : artifacts)
        CV_ASSERT(artifactAllowed(a));
    _m_artifacts = artifacts;
}

void TBlackBox::TContents::setSpells(const std::vector<SpellID> &spells)
{
    for (SpellID s : spells)
        CV_ASSERT(s >= 0 && s < kNumSpells);
    for (size_t i = 0; i < spells.size(); ++i)
        CV_ASSERT(std::find(spells.begin() + i + 1, spells.end(), spells[i]) == spells.end());
    _m_spells = spells;
}

void TBlackBox::TContents::setCreatureStacks(const std::vector<TCreatureStack> &stacks)
{
    CV_ASSERT(stacks.size() <= s_kMaxCreatureStacks);
    for (const TCreatureStack &s : stacks)
        CV_ASSERT(s.getCreatureType() != eCreatureNone && s.getQuantity() != 0);
    _m_creatureStacks = stacks;
}

bool TBlackBox::TContents::isCustomized() const
{
    return _m_experienceBonus != 0 || _m_manaBonus != 0 || _m_moraleBonus != 0 || _m_luckBonus != 0 ||
           !_m_secondarySkills.empty() || !_m_artifacts.empty() || !_m_spells.empty() || !_m_creatureStacks.empty() ||
           !_m_resources.isZero() || !_m_primarySkillBonuses.isZero();
}

// ---------------------------------------------------------------------------
// TBlackBox

static void assertBlackBoxType(const TObjectType &objectType)
{
    CV_ASSERT(objectType.getType() == BLACK_BOX || objectType.getType() == EVENT);
}

TBlackBox::TBlackBox(const TObjectType &objectType) : TGameObject(objectType), TTreasure(objectType)
{
    assertBlackBoxType(objectType);
}

TBlackBox::TBlackBox(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TTreasure(objectType)
{
    assertBlackBoxType(objectType);
    _readBlackBox(pIStream, version, objectType.getType() == EVENT ? "event" : "black box");
}

// Reads a list count; a count of 0 or less means an empty list.
static int readCount(TRawIStream *pIStream, int maxCount, const char *kind, const char *field)
{
    int count = readSByte(pIStream);
    if (count < 0)
        count = 0;
    if (count > maxCount)
        throw CV_DAMAGED_RECORD(kind, field);
    return count;
}

void TBlackBox::_readBlackBox(TRawIStream *pIStream, int version, const char *kind)
{
    CV_ASSERT(pIStream != nullptr);
    TContents contents;
    if (version > 5) {
        read(pIStream, version, kind);
        int experience = readLong(pIStream);
        int mana = readLong(pIStream);
        int morale = readSByte(pIStream);
        int luck = readSByte(pIStream);
        checkStoredRange(experience, 0, TContents::s_kMaxExperienceBonus, kind, "experience bonus");
        checkStoredRange(mana, TContents::s_kMinManaBonus, TContents::s_kMaxManaBonus, kind, "mana bonus");
        checkStoredRange(morale, TContents::s_kMinMoraleBonus, TContents::s_kMaxMoraleBonus, kind, "morale bonus");
        checkStoredRange(luck, TContents::s_kMinLuckBonus, TContents::s_kMaxLuckBonus, kind, "luck bonus");
        contents.setExperienceBonus(experience);
        contents.setManaBonus(mana);
        contents.setMoraleBonus(morale);
        contents.setLuckBonus(luck);
        TResourceQuantities resources;
        resources.read(pIStream, kind);
        contents.setResourceQuantities(resources);
        TPrimarySkillBonuses bonuses;
        bonuses.read(pIStream, kind);
        contents.setPrimarySkillBonuses(bonuses);

        std::vector<TSecondarySkillRecord> skills;
        int n = readCount(pIStream, TContents::s_kMaxSecSkills, kind, "secondary skill count");
        for (int i = 0; i < n; ++i) {
            TSecondarySkillRecord skill;
            skill.read(pIStream, kind);
            skills.push_back(skill);
        }
        contents.setSecondarySkills(skills);

        std::vector<TArtifact> artifacts;
        n = readCount(pIStream, TContents::s_kMaxArtifacts - 1, kind, "artifact count");
        for (int i = 0; i < n; ++i) {
            int artifact = readSByte(pIStream);
            if (!TContents::artifactAllowed(artifact))
                throw CV_DAMAGED_RECORD(kind, "artifact");
            artifacts.push_back(TArtifact(artifact));
        }
        contents.setArtifacts(artifacts);

        std::vector<SpellID> spells;
        n = readCount(pIStream, kNumSpells, kind, "spell count");
        for (int i = 0; i < n; ++i) {
            int spell = readSByte(pIStream);
            checkStoredRange(spell, 0, kNumSpells - 1, kind, "spell");
            if (std::find(spells.begin(), spells.end(), SpellID(spell)) != spells.end())
                throw CV_DAMAGED_RECORD(kind, "spell (listed twice)");
            spells.push_back(SpellID(spell));
        }
        contents.setSpells(spells);

        std::vector<TCreatureStack> stacks;
        n = readCount(pIStream, TContents::s_kMaxCreatureStacks, kind, "creature stack count");
        for (int i = 0; i < n; ++i) {
            TCreatureStack stack;
            stack.read(pIStream, kind);
            if (stack.isEmpty())
                throw CV_DAMAGED_RECORD(kind, "creature stack (empty)");
            stacks.push_back(stack);
        }
        contents.setCreatureStacks(stacks);
        skipBytes(pIStream, 8);
    } else if (getType() == BLACK_BOX) {
        // The old black box held at most one artifact.
        int artifact = readSByte(pIStream);
        skipBytes(pIStream, 3);
        if (artifact >= 0) {
            if (!TContents::artifactAllowed(artifact))
                throw CV_DAMAGED_RECORD(kind, "artifact");
            contents.setArtifacts(std::vector<TArtifact>(1, TArtifact(artifact)));
        }
    }
    _m_contents = TRefCountingPtr<TContents>(contents);
}

TBlackBox::TContents *TBlackBox::getPContents()
{
    return _m_contents.get();
}

bool TBlackBox::isCustomized() const
{
    return TTreasure::isCustomized() || _m_contents->isCustomized();
}

void TBlackBox::_writeBlackBox(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    TTreasure::write(pOStream);
    const TContents &c = getContents();
    writeLong(pOStream, c.getExperienceBonus());
    writeLong(pOStream, c.getManaBonus());
    writeSByte(pOStream, c.getMoraleBonus());
    writeSByte(pOStream, c.getLuckBonus());
    *pOStream << c.getResourceQuantities();
    *pOStream << c.getPrimarySkillBonuses();
    writeSByte(pOStream, static_cast<int>(c.getSecondarySkills().size()));
    for (const TSecondarySkillRecord &s : c.getSecondarySkills())
        *pOStream << s;
    writeSByte(pOStream, static_cast<int>(c.getArtifacts().size()));
    for (TArtifact a : c.getArtifacts())
        writeSByte(pOStream, a);
    writeSByte(pOStream, static_cast<int>(c.getSpells().size()));
    for (SpellID s : c.getSpells())
        writeSByte(pOStream, s);
    writeSByte(pOStream, static_cast<int>(c.getCreatureStacks().size()));
    for (const TCreatureStack &s : c.getCreatureStacks())
        *pOStream << s;
    writeZeros(pOStream, 8);
}

void TBlackBox::write(TRawOStream *pOStream) const
{
    _writeBlackBox(pOStream);
}

// ---------------------------------------------------------------------------
// TEvent

TEvent::TEvent(const TObjectType &objectType)
    : TGameObject(objectType), TBlackBox(objectType), _m_bAllowComputer(false), _m_bCancelAfterVisit(true)
{
    CV_ASSERT(objectType.getType() == EVENT);
    _m_abAllowedPlayers.set();
}

TEvent::TEvent(const TObjectType &objectType, TRawIStream *pIStream, int version)
    : TGameObject(objectType), TBlackBox(objectType, pIStream, version), _m_bAllowComputer(false),
      _m_bCancelAfterVisit(true)
{
    static const char *const kKind = "event";
    CV_ASSERT(objectType.getType() == EVENT);
    if (version <= 5) {
        // The old event layout: a message, resources and one artifact.
        std::string message = readString(pIStream, s_kMaxMessageLen);
        checkStoredText(message, "\t", kKind, "message");
        TResourceQuantities resources;
        resources.read(pIStream, kKind);
        int artifact = readSByte(pIStream);
        if (artifact != eArtifactNone && !TContents::artifactAllowed(artifact))
            throw CV_DAMAGED_RECORD(kKind, "artifact");
        setMessage(message);
        TContents *pContents = getPContents();
        pContents->setResourceQuantities(resources);
        if (artifact != eArtifactNone)
            pContents->setArtifacts(std::vector<TArtifact>(1, TArtifact(artifact)));
    }
    _m_abAllowedPlayers = std::bitset<8>(readUByte(pIStream));
    _m_bAllowComputer = readSByte(pIStream) != 0;
    _m_bCancelAfterVisit = readSByte(pIStream) != 0;
    skipBytes(pIStream, version > 5 ? 4 : 16);
}

void TEvent::setBAllowPlayer(TPlayer player, bool value)
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    _m_abAllowedPlayers.set(player, value);
}

bool TEvent::getBAllowPlayer(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return _m_abAllowedPlayers.test(player);
}

bool TEvent::isCustomized() const
{
    return TBlackBox::isCustomized() || !_m_abAllowedPlayers.all() || _m_bAllowComputer || !_m_bCancelAfterVisit;
}

void TEvent::write(TRawOStream *pOStream) const
{
    _writeBlackBox(pOStream);
    writeUByte(pOStream, static_cast<unsigned int>(_m_abAllowedPlayers.to_ulong()));
    writeSByte(pOStream, _m_bAllowComputer ? 1 : 0);
    writeSByte(pOStream, _m_bCancelAfterVisit ? 1 : 0);
    writeZeros(pOStream, 4);
}
