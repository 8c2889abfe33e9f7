#include "Monster.h"

#include "Assert.h"

#include <istream>
#include <ostream>

bool TMonster::acceptsType(int type)
{
    return type == MONSTER || (type >= RANDOM_MONSTER && type <= RANDOM_MONSTER_4) ||
           (type >= RANDOM_MONSTER_5 && type <= RANDOM_MONSTER_7);
}

TMonster::TMonster(const TObjectType &objectType)
    : TGameObject(objectType), _m_quantity(0), _m_disposition(s_kDefaultDisposition), _m_bNeverFlees(false),
      _m_bNeverGrows(false), _m_resources(0u), _m_artifact(eArtifactNone)
{
    CV_ASSERT(acceptsType(objectType.getType()));
    CV_ASSERT(objectType.getType() != MONSTER || (objectType.getExtra() >= 0 && objectType.getExtra() < kNumCreatureTypes));
}

TMonster::TMonster(const TObjectType &objectType, TRawIStream *pIStream, int)
    : TGameObject(objectType), _m_quantity(0), _m_disposition(s_kDefaultDisposition), _m_bNeverFlees(false),
      _m_bNeverGrows(false), _m_resources(0u), _m_artifact(eArtifactNone)
{
    static const char *const kKind = "monster";
    CV_ASSERT(acceptsType(objectType.getType()));
    CV_ASSERT(pIStream != nullptr);
    if (objectType.getType() == MONSTER)
        checkStoredRange(objectType.getExtra(), 0, kNumCreatureTypes - 1, kKind, "template subtype");

    int quantity = readShort(pIStream);
    checkStoredRange(quantity, 0, 0x7fff, kKind, "quantity");
    if (quantity > static_cast<int>(s_kMaxQuantity))
        quantity = s_kMaxQuantity;
    setQuantity(static_cast<unsigned int>(quantity));

    int disposition = readSByte(pIStream);
    checkStoredRange(disposition, 0, s_kNumDispositions - 1, kKind, "disposition");
    setDisposition(disposition);

    if (readSByte(pIStream) != 0) {
        std::string message = readString(pIStream, s_kMaxMessageLen);
        checkStoredText(message, "\t", kKind, "message");
        setMessage(message);
        for (int r = 0; r < kNumGameResourceTypes; ++r) {
            int amount = readLong(pIStream);
            if (amount < 0)
                amount = 0;
            if (amount > static_cast<int>(s_kMaxResourceQuantity))
                amount = s_kMaxResourceQuantity;
            setResourceQuantity(TGameResourceType(r), static_cast<unsigned int>(amount));
        }
        int artifact = readSByte(pIStream);
        checkStoredRange(artifact, eArtifactNone, kNumArtifacts - 1, kKind, "artifact");
        if (artifact != eArtifactNone && (akArtifactTraits[artifact].m_class & ArtifactClassSpecial) != 0)
            throw CV_DAMAGED_RECORD(kKind, "artifact (special)");
        setArtifact(TArtifact(artifact));
    }
    setBNeverFlees(readSByte(pIStream) != 0);
    setBNeverGrows(readSByte(pIStream) != 0);
    skipBytes(pIStream, 2);
}

void TMonster::setQuantity(unsigned int quantity)
{
    CV_ASSERT(quantity <= s_kMaxQuantity);
    _m_quantity = quantity;
}

void TMonster::setDisposition(TDisposition disposition)
{
    CV_ASSERT(disposition >= 0 && disposition < s_kNumDispositions);
    _m_disposition = disposition;
}

void TMonster::setMessage(const std::string &message)
{
    CV_ASSERT(message.size() <= s_kMaxMessageLen);
    CV_ASSERT(message.find('\t') == std::string::npos);
    _m_message = message;
}

void TMonster::setResourceQuantity(TGameResourceType type, unsigned int amount)
{
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes);
    CV_ASSERT(amount <= s_kMaxResourceQuantity);
    _m_resources[type] = amount;
}

unsigned int TMonster::getResourceQuantity(TGameResourceType type) const
{
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes);
    return _m_resources[type];
}

void TMonster::setArtifact(TArtifact artifact)
{
    CV_ASSERT(artifact >= eArtifactNone && artifact < kNumArtifacts);
    CV_ASSERT(artifact == eArtifactNone || (akArtifactTraits[artifact].m_class & ArtifactClassSpecial) == 0);
    _m_artifact = artifact;
}

const char *TMonster::getTypeName() const
{
    if (getType() != MONSTER)
        return TGameObject::getTypeName();
    int creature = getExtra();
    CV_ASSERT(creature >= 0 && creature < kNumCreatureTypes);
    return akCreatureTypeTraits[creature].m_singularName;
}

bool TMonster::_hasTreasure() const
{
    if (!_m_message.empty() || _m_artifact != eArtifactNone)
        return true;
    for (unsigned int r = 0; r < _m_resources.size(); ++r)
        if (_m_resources[r] != 0)
            return true;
    return false;
}

bool TMonster::isCustomized() const
{
    return _m_quantity != 0 || _m_disposition != s_kDefaultDisposition || _m_bNeverFlees || _m_bNeverGrows ||
           _hasTreasure();
}

bool TMonster::hasText() const
{
    return !_m_message.empty();
}

void TMonster::importText(std::istream *pIStream)
{
    setMessage(importMessageBlock(pIStream, s_kMaxMessageLen));
}

void TMonster::exportText(std::ostream *pOStream) const
{
    exportMessageBlock(pOStream, _m_message);
}

void TMonster::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeShort(pOStream, static_cast<int>(_m_quantity));
    writeSByte(pOStream, _m_disposition);
    bool hasTreasure = _hasTreasure();
    writeSByte(pOStream, hasTreasure ? 1 : 0);
    if (hasTreasure) {
        writeString(pOStream, _m_message);
        for (unsigned int r = 0; r < _m_resources.size(); ++r)
            writeLong(pOStream, static_cast<int>(_m_resources[r]));
        writeSByte(pOStream, _m_artifact);
    }
    writeSByte(pOStream, _m_bNeverFlees ? 1 : 0);
    writeSByte(pOStream, _m_bNeverGrows ? 1 : 0);
    writeZeros(pOStream, 2);
}
