#include "Town.h"

#include "Assert.h"
#include "Error.h"
#include "Hero.h"
#include "MapEditorText.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <istream>
#include <new>
#include <ostream>
#include <vector>

namespace {

const char *const kKind = "town";
const char *const kEventKind = "town event";

bool isBlank(const std::string &text)
{
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void *allocateWithNew(unsigned int size)
{
    return ::operator new(size, std::nothrow);
}

// The town's own copy of a hero, made with the global allocation function.
THero *cloneHero(const THero &hero, unsigned int line)
{
    TGameObject *pCopy = hero.clone(&allocateWithNew);
    if (pCopy == nullptr)
        throw TAllocationFailure("Town", line);
    THero *pHero = dynamic_cast<THero *>(pCopy);
    CV_ASSERT(pHero != nullptr);
    return pHero;
}

template <std::size_t N>
void writeMask(TRawOStream *pOStream, const std::bitset<N> &mask, unsigned int numBytes)
{
    for (unsigned int byte = 0; byte < numBytes; ++byte) {
        unsigned int value = 0;
        for (unsigned int bit = 0; bit < 8; ++bit) {
            const unsigned int i = byte * 8 + bit;
            if (i < N && mask.test(i))
                value |= 1u << bit;
        }
        writeUByte(pOStream, value);
    }
}

// Reads numBytes bytes of a bit set; bits beyond N are ignored.
template <std::size_t N>
std::bitset<N> readMask(TRawIStream *pIStream, unsigned int numBytes)
{
    std::bitset<N> mask;
    for (unsigned int byte = 0; byte < numBytes; ++byte) {
        const unsigned int value = readUByte(pIStream);
        for (unsigned int bit = 0; bit < 8; ++bit) {
            const unsigned int i = byte * 8 + bit;
            if (i < N && (value & (1u << bit)) != 0)
                mask.set(i);
        }
    }
    return mask;
}

} // namespace

// ---------------------------------------------------------------------------
// TTown::TGeneratorBonuses

unsigned int TTown::TGeneratorBonuses::get(TGeneratorType type) const
{
    CV_ASSERT(type >= 0 && type < s_kNumGeneratorTypes);
    return _m_amounts[static_cast<unsigned int>(type)];
}

void TTown::TGeneratorBonuses::set(TGeneratorType type, unsigned int amount)
{
    CV_ASSERT(type >= 0 && type < s_kNumGeneratorTypes);
    CV_ASSERT(amount <= s_kMax);
    _m_amounts[static_cast<unsigned int>(type)] = amount;
}

// ---------------------------------------------------------------------------
// TTown::TTimedEvent

void TTown::TTimedEvent::read(TRawIStream *pIStream)
{
    ::TTimedEvent::read(pIStream, kEventKind);
    _m_buildMask = readMask<kNumBuildings>(pIStream, 6);
    TGeneratorBonuses bonuses;
    for (int type = 0; type < s_kNumGeneratorTypes; ++type) {
        const int amount = readShort(pIStream);
        checkStoredRange(amount, 0, TGeneratorBonuses::s_kMax, kEventKind, "generator bonus");
        bonuses.set(type, static_cast<unsigned int>(amount));
    }
    _m_bonuses = bonuses;
    skipBytes(pIStream, 4);
}

void TTown::TTimedEvent::write(TRawOStream *pOStream) const
{
    ::TTimedEvent::write(pOStream);
    writeMask(pOStream, _m_buildMask, 6);
    for (int type = 0; type < s_kNumGeneratorTypes; ++type)
        writeShort(pOStream, static_cast<int>(_m_bonuses.get(type)));
    writeZeros(pOStream, 4);
}

// ---------------------------------------------------------------------------
// TTown

TTown::TTown(const TObjectType &objType, TPlayer owner)
    : TGameObject(objType), TPlayableObject(objType, owner), _m_flags(0), _m_pVisitingHero(nullptr)
{
    CV_ASSERT(getType() == TOWN || getType() == RANDOM_TOWN);
    if (getType() == TOWN)
        CV_ASSERT(getExtra() >= 0 && getExtra() < kNumTownTypes);
    _m_buildingStates[kFort].setBBuilt(true);
}

TTown::TTown(const TTown &other)
    : TGameObject(other), TPlayableObject(other), _m_flags(other._m_flags), _m_name(other._m_name),
      _m_garrison(other._m_garrison), _m_buildingStates(other._m_buildingStates),
      _m_disabledSpells(other._m_disabledSpells), _m_timedEvents(other._m_timedEvents), _m_pVisitingHero(nullptr)
{
    if (other._m_pVisitingHero != nullptr)
        _m_pVisitingHero = cloneHero(*other._m_pVisitingHero, __LINE__);
}

TTown::TTown(const TObjectType &objType, TRawIStream *pIStream, int version)
    : TGameObject(objType), TPlayableObject(objType, pIStream, version, kKind), _m_flags(0),
      _m_pVisitingHero(nullptr)
{
    CV_ASSERT(getType() == TOWN || getType() == RANDOM_TOWN);
    if (getType() == TOWN)
        checkStoredRange(getExtra(), 0, kNumTownTypes - 1, kKind, "town type");
    _m_buildingStates[kFort].setBBuilt(true);
    _read(pIStream, version);
}

TTown::~TTown()
{
    delete _m_pVisitingHero;
}

void TTown::_read(TRawIStream *pIStream, int version)
{
    // Maps before version 7 always carry the garrison and both building masks.
    const bool bHasCustomFlags = version >= 7;

    const bool bCustomName = readSByte(pIStream) != 0;
    if (bCustomName) {
        std::string name = readString(pIStream, s_kMaxNameLen);
        checkStoredText(name, "\n\t", kKind, "name");
        // The editor lets the designer set the flag before typing a name, so
        // a saved map may carry the flag with an empty or blank name. Such a
        // map must open again: the name is taken as stored, with the flag.
        setName(name);
        setBCustomName(true);
    }

    const bool bCustomGarrison = bHasCustomFlags ? readSByte(pIStream) != 0 : true;
    setBCustomGarrison(bCustomGarrison);
    if (bCustomGarrison) {
        TArmy garrison;
        garrison.read(pIStream, kKind);
        setGarrison(garrison);
    }

    setBGroupedFormation(readSByte(pIStream) != 0);

    const bool bCustomBuildings = bHasCustomFlags ? readSByte(pIStream) != 0 : true;
    setBCustomBuildings(bCustomBuildings);
    TBuildingStates states;
    if (bCustomBuildings) {
        const TBuildMask built = readMask<kNumBuildings>(pIStream, 6);
        const TBuildMask disabled = readMask<kNumBuildings>(pIStream, 6);
        const TTypeTraits &traits = getTownTypeTraits();
        for (int b = 0; b < kNumBuildings; ++b) {
            if (built.test(b) && disabled.test(b))
                throw CV_DAMAGED_RECORD(kKind, "building built and disabled");
            if (built.test(b) && traits.getBuildingTraits(b).isDisallowed())
                throw CV_DAMAGED_RECORD(kKind, "building the town type lacks");
            states[b].setBBuilt(built.test(b));
            states[b].setBDisabled(disabled.test(b));
        }
    } else {
        const bool bFortBuilt = readSByte(pIStream) != 0;
        if (bFortBuilt && getTownTypeTraits().getBuildingTraits(kFort).isDisallowed())
            throw CV_DAMAGED_RECORD(kKind, "building the town type lacks");
        states[kFort].setBBuilt(bFortBuilt);
    }
    setBuildingStates(states);

    // A forbidden spell the town could never offer anyway is dropped.
    TSpellMask spells = readMask<kNumSpells>(pIStream, 9);
    for (int s = 0; s < kNumSpells; ++s)
        if (spells.test(s) && !canOfferSpell(SpellID(s)))
            spells.reset(s);
    setDisabledSpellsMask(spells);

    const int count = readLong(pIStream);
    if (count > static_cast<int>(s_kMaxTimedEvents))
        throw CV_DAMAGED_RECORD(kKind, "town event count");
    TTimedEvents events;
    for (int i = 0; i < count; ++i) {
        TTimedEvent event;
        event.read(pIStream);
        events.push_back(event);
    }
    setTimedEvents(events);

    skipBytes(pIStream, 3);
}

void TTown::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    TPlayableObject::write(pOStream);
    writeSByte(pOStream, getBCustomName() ? 1 : 0);
    if (getBCustomName())
        writeString(pOStream, _m_name);
    writeSByte(pOStream, getBCustomGarrison() ? 1 : 0);
    if (getBCustomGarrison())
        *pOStream << _m_garrison;
    writeSByte(pOStream, getBGroupedFormation() ? 1 : 0);
    writeSByte(pOStream, getBCustomBuildings() ? 1 : 0);
    if (getBCustomBuildings()) {
        TBuildMask built;
        TBuildMask disabled;
        for (int b = 0; b < kNumBuildings; ++b) {
            if (_m_buildingStates[b].getBDisabled())
                disabled.set(b);
            else if (_m_buildingStates[b].getBBuilt())
                built.set(b);
        }
        writeMask(pOStream, built, 6);
        writeMask(pOStream, disabled, 6);
    } else {
        writeSByte(pOStream, _m_buildingStates[kFort].getBBuilt() ? 1 : 0);
    }
    writeMask(pOStream, _m_disabledSpells, 9);
    writeLong(pOStream, static_cast<int>(_m_timedEvents.size()));
    for (const TTimedEvent &event : _m_timedEvents)
        event.write(pOStream);
    writeZeros(pOStream, 3);
}

TTownType TTown::getTownType() const
{
    if (getType() == RANDOM_TOWN)
        return TTownType(kNumTownTypes);
    return TTownType(getExtra());
}

const TTown::TTypeTraits &TTown::getTownTypeTraits() const
{
    const int type = getTownType();
    CV_ASSERT(type >= 0 && type < kNumTypeTraits);
    return s_akTypeTraits[type];
}

const char *TTown::getTypeName() const
{
    if (getType() == TOWN)
        return getTownTypeTraits().m_name;
    return TGameObject::getTypeName();
}

bool TTown::isValidName(const std::string &name) const
{
    if (name.size() > s_kMaxNameLen || name.find_first_of("\n\t") != std::string::npos)
        return false;
    return !getBCustomName() || !isBlank(name);
}

void TTown::setName(const std::string &name)
{
    CV_ASSERT(isValidName(name));
    _m_name = name;
}

void TTown::setBuildingStates(const TBuildingStates &states)
{
    const TTypeTraits &traits = getTownTypeTraits();
    for (int b = 0; b < kNumBuildings; ++b) {
        CV_ASSERT(!(states[b].getBBuilt() && states[b].getBDisabled()));
        CV_ASSERT(!(states[b].getBBuilt() && traits.getBuildingTraits(b).isDisallowed()));
    }
    _m_buildingStates = states;
}

bool TTown::canOfferSpell(SpellID spell) const
{
    CV_ASSERT(spell >= 0 && spell < kNumSpells);
    const TSpellTraits &traits = akSpellTraits[spell];
    if (traits.m_school == 0)
        return false;
    if (traits.m_level < 1 || traits.m_level > 5 || !getTownTypeTraits().hasMageGuildLevel(traits.m_level - 1))
        return false;
    const int type = getTownType();
    return type >= kNumTownTypes || traits.m_townGetsItChance[type] > 0;
}

void TTown::setDisabledSpellsMask(const TSpellMask &mask)
{
    for (int s = 0; s < kNumSpells; ++s)
        if (mask.test(s) && akSpellTraits[s].m_school != 0)
            CV_ASSERT(canOfferSpell(SpellID(s)));
    _m_disabledSpells = mask;
}

void TTown::setTimedEvents(const TTimedEvents &events)
{
    CV_ASSERT(events.size() <= s_kMaxTimedEvents);
    _m_timedEvents = events;
}

void TTown::setVisitingHero(const THero *pHero)
{
    // The argument may be this town's own copy: clone it before the old copy
    // goes. A failed clone leaves the town's hero as it was.
    THero *pCopy = nullptr;
    if (pHero != nullptr) {
        CV_ASSERT(dynamic_cast<const TNonRandomHero *>(pHero) != nullptr ||
                  dynamic_cast<const TRandomHero *>(pHero) != nullptr);
        pCopy = cloneHero(*pHero, __LINE__);
    }
    delete _m_pVisitingHero;
    _m_pVisitingHero = pCopy;
}

bool TTown::getBIsBuildingDisabled(TBuilding building) const
{
    CV_ASSERT(building >= 0 && building < kNumBuildings);
    if (!getBCustomBuildings())
        return false;
    const TTypeTraits &traits = getTownTypeTraits();
    // The requirements form chains that end in a building with none; no
    // chain is longer than the number of buildings.
    for (int step = 0; step <= kNumBuildings; ++step) {
        if (_m_buildingStates[building].getBDisabled())
            return true;
        const TBuilding required = traits.getBuildingTraits(building).getRequiredBuilding();
        if (required < 0)
            return false;
        building = required;
    }
    CV_ASSERT(!"building requirements form a cycle");
    return false;
}

bool TTown::isCustomized() const
{
    return getBCustomName() || getBCustomGarrison() || getBCustomBuildings() ||
           !_m_buildingStates[kFort].getBBuilt() || getBGroupedFormation() || _m_disabledSpells.any() ||
           !_m_timedEvents.empty() || _m_pVisitingHero != nullptr;
}

bool TTown::_hasNameText() const
{
    // A blank custom name has nothing the import could read back.
    return getBCustomName() && !isBlank(_m_name);
}

bool TTown::_visitingHeroHasText() const
{
    return _m_pVisitingHero != nullptr && _m_pVisitingHero->hasText();
}

bool TTown::hasText() const
{
    return _hasNameText() || _visitingHeroHasText() || !_m_timedEvents.empty();
}

std::string TTown::_visitingHeroHeading() const
{
    // The interface text is a format with one string conversion, checked when
    // the texts are loaded; the hero's type name is only ever an argument.
    const char *typeName = _m_pVisitingHero->getTypeName();
    const int length = SText::format(nullptr, 0, kVisitingHeroFmtStr, typeName);
    CV_ASSERT(length >= 0);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    SText::format(buffer.data(), buffer.size(), kVisitingHeroFmtStr, typeName);
    return std::string(buffer.data()) + ":";
}

void TTown::exportText(std::ostream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    if (_hasNameText())
        exportNameBlock(pOStream, _m_name);
    if (_visitingHeroHasText()) {
        *pOStream << '\n' << _visitingHeroHeading() << '\n';
        _m_pVisitingHero->exportText(pOStream);
    }
    if (!_m_timedEvents.empty()) {
        *pOStream << '\n' << kTimedEventsStr << ":\n";
        for (const TTimedEvent &event : _m_timedEvents) {
            *pOStream << '\n';
            event.exportText(pOStream);
        }
    }
}

void TTown::importText(std::istream *pIStream)
{
    CV_ASSERT(pIStream != nullptr);
    std::string line;
    if (_hasNameText()) {
        if (!readNameBlock(pIStream, s_kMaxNameLen, &line) || isBlank(line) || line.find('\n') != std::string::npos)
            throw TGameObject::TImportTextFailure();
        setName(line);
    }
    if (_visitingHeroHasText()) {
        if (!readExpectedLine(pIStream, "") || !readExpectedLine(pIStream, _visitingHeroHeading()))
            throw TGameObject::TImportTextFailure();
        _m_pVisitingHero->importText(pIStream);
    }
    if (!_m_timedEvents.empty()) {
        if (!readExpectedLine(pIStream, "") || !readLabelLine(pIStream, kTimedEventsStr))
            throw TGameObject::TImportTextFailure();
        for (TTimedEvent &event : _m_timedEvents) {
            if (!readExpectedLine(pIStream, ""))
                throw TGameObject::TImportTextFailure();
            try {
                event.importText(pIStream);
            } catch (const ::TTimedEvent::TImportTextFailure &) {
                throw TGameObject::TImportTextFailure();
            }
        }
    }
}
