#include "GameObject.h"

#include "Assert.h"
#include "MapEditorText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

// ---------------------------------------------------------------------------
// Damaged records

static std::string damagedRecordMessage(const char *kind, const char *field)
{
    return std::string("Damaged ") + kind + " record: invalid " + field + ".";
}

// "model/Monster.cpp" -> "Monster".
static std::string sourceName(const char *file)
{
    std::string name(file);
    std::string::size_type slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

TDamagedRecord::TDamagedRecord(const char *file, unsigned int line, const char *kind, const char *field)
    : TRuntimeError(sourceName(file).c_str(), line, damagedRecordMessage(kind, field)), _m_kind(kind),
      _m_field(field)
{
}

void checkStoredRange(long long value, long long low, long long high, const char *kind, const char *field)
{
    if (value < low || value > high)
        throw CV_DAMAGED_RECORD(kind, field);
}

void checkStoredText(const std::string &text, const char *forbidden, const char *kind, const char *field)
{
    if (text.find_first_of(forbidden) != std::string::npos)
        throw CV_DAMAGED_RECORD(kind, field);
}

// ---------------------------------------------------------------------------
// Record field helpers

int readSByte(TRawIStream *pIStream)
{
    signed char c;
    *pIStream >> c;
    return c;
}

unsigned int readUByte(TRawIStream *pIStream)
{
    unsigned char c;
    *pIStream >> c;
    return c;
}

int readShort(TRawIStream *pIStream)
{
    int16_t v;
    *pIStream >> v;
    return v;
}

int readLong(TRawIStream *pIStream)
{
    int32_t v;
    *pIStream >> v;
    return v;
}

std::string readString(TRawIStream *pIStream, std::size_t maxLen)
{
    std::string s;
    readContainer(*pIStream, s, maxLen);
    return s;
}

void TNameCut::take(const char *p, std::size_t n)
{
    _m_total += n;
    _m_head.append(p, std::min(n, _m_maxLen - _m_head.size()));
    if (_m_rest.empty())
        while (n > 0 && std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
            --n;
        }
    _m_rest.append(p, std::min(n, _m_maxLen - _m_rest.size()));
}

const std::string &TNameCut::name() const
{
    return _m_total <= _m_maxLen || _m_rest.empty() ? _m_head : _m_rest;
}

std::string readName(TRawIStream *pIStream, std::size_t maxLen)
{
    TNameCut cut(maxLen);
    std::size_t n = cvraw::readCount(*pIStream);
    char piece[256];
    while (n > 0 && !cut.isSettled()) {
        const std::size_t k = std::min(n, sizeof(piece));
        pIStream->read(piece, k);
        cut.take(piece, k);
        n -= k;
    }
    skipRaw(*pIStream, n);
    return cut.name();
}

void skipString(TRawIStream *pIStream)
{
    readString(pIStream, 0);
}

void skipBytes(TRawIStream *pIStream, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i) {
        signed char c;
        *pIStream >> c;
    }
}

void writeSByte(TRawOStream *pOStream, int value)
{
    *pOStream << static_cast<signed char>(value);
}

void writeUByte(TRawOStream *pOStream, unsigned int value)
{
    *pOStream << static_cast<unsigned char>(value);
}

void writeShort(TRawOStream *pOStream, int value)
{
    *pOStream << static_cast<int16_t>(value);
}

void writeLong(TRawOStream *pOStream, int value)
{
    *pOStream << static_cast<int32_t>(value);
}

void writeString(TRawOStream *pOStream, const std::string &text)
{
    *pOStream << text;
}

void writeZeros(TRawOStream *pOStream, unsigned int n)
{
    for (unsigned int i = 0; i < n; ++i)
        *pOStream << static_cast<signed char>(0);
}

// ---------------------------------------------------------------------------
// TGameObject

// The table lives from its first use to the end of the process: objects may
// be made and destroyed by static initialisers and exit handlers of other
// files, so it must not depend on the order in which statics are built or
// destroyed.
TGameObject::TObjectTypeMap &TGameObject::_s_objectTypeMap()
{
    static TObjectTypeMap *s_pMap = new TObjectTypeMap;
    return *s_pMap;
}

const TGameObject::TObjectTypeMap &TGameObject::getObjectTypeMap()
{
    return _s_objectTypeMap();
}

TGameObject::TGameObject(const TObjectType &objectType)
{
    _m_objectType = _s_objectTypeMap().insert(TObjectTypeMap::value_type(objectType, 0u)).first;
    ++_m_objectType->second;
}

TGameObject::TGameObject(const TGameObject &other) : _m_objectType(other._m_objectType)
{
    ++_m_objectType->second;
}

TGameObject &TGameObject::operator=(const TGameObject &other)
{
    if (this != &other) {
        // Take the new use first: the other object may hold the last use of
        // a template that releasing our own would otherwise not touch.
        TObjectTypeMap::iterator newType = other._m_objectType;
        ++newType->second;
        _release();
        _m_objectType = newType;
    }
    return *this;
}

TGameObject::~TGameObject()
{
    _release();
}

void TGameObject::_release()
{
    CV_ASSERT(_m_objectType->second > 0);
    if (--_m_objectType->second == 0)
        _s_objectTypeMap().erase(_m_objectType);
}

void TGameObject::importText(std::istream *)
{
}

const char *TGameObject::getTypeName() const
{
    int type = getType();
    CV_ASSERT(type >= 0 && type < MAX_EVENT_TYPE);
    return akAdvObjectTypeTraits[type].m_name;
}

bool TGameObject::isCustomized() const
{
    return false;
}

bool TGameObject::hasText() const
{
    return false;
}

void TGameObject::exportText(std::ostream *) const
{
}

// ---------------------------------------------------------------------------
// Message text block

namespace {

// A stream buffer shows its get area (the characters it has taken from its
// source and not yet handed out) only to its own class; member pointers
// formed here reach it, so that a line is found there with memchr and taken
// in place rather than a character at a time.
class TGetArea : public std::streambuf {
public:
    static const char *next(std::streambuf &sb) { return (sb.*&TGetArea::gptr)(); }
    static const char *end(std::streambuf &sb) { return (sb.*&TGetArea::egptr)(); }
    static void advance(std::streambuf &sb, int n) { (sb.*&TGetArea::gbump)(n); }
};

// Reads one line, handing its characters to sink (its take(p, n)) a piece
// of the get area at a time until sink.isSettled(); the rest of the line is
// then read past without being held. As getline: the newline is read and
// dropped; the end of the input after a last line without its newline ends
// that line (eofbit); with nothing read it is a failure.
template <class Sink>
bool readLinePieces(std::istream &is, Sink &sink)
{
    // What the stream's sentry does before an unformatted read, without its
    // call: a stream that is not good reads nothing, a tied stream is
    // flushed first.
    if (!is.good()) {
        is.setstate(std::ios::failbit);
        return false;
    }
    if (is.tie() != nullptr)
        is.tie()->flush();
    std::streambuf &sb = *is.rdbuf();
    bool bAny = false;
    for (;;) {
        const int c = sb.sgetc();
        if (c == std::char_traits<char>::eof()) {
            is.setstate(bAny ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return bAny;
        }
        bAny = true;
        const char *p = TGetArea::next(sb);
        const std::size_t avail =
            std::min<std::size_t>(static_cast<std::size_t>(TGetArea::end(sb) - p), std::numeric_limits<int>::max());
        if (avail == 0) {
            // A buffer that hands out characters without a get area.
            sb.sbumpc();
            if (c == '\n')
                return true;
            const char ch = static_cast<char>(c);
            if (!sink.isSettled())
                sink.take(&ch, 1);
            continue;
        }
        const char *newline = static_cast<const char *>(std::memchr(p, '\n', avail));
        const std::size_t n = newline != nullptr ? static_cast<std::size_t>(newline - p) : avail;
        if (!sink.isSettled())
            sink.take(p, n);
        TGetArea::advance(sb, static_cast<int>(newline != nullptr ? n + 1 : n));
        if (newline != nullptr)
            return true;
    }
}

// The first maxLen characters of a line.
class TLineCut {
public:
    TLineCut(std::string *pLine, std::string::size_type maxLen) : _m_line(*pLine), _m_maxLen(maxLen)
    {
        _m_line.clear();
    }
    void take(const char *p, std::size_t n) { _m_line.append(p, std::min(n, _m_maxLen - _m_line.size())); }
    bool isSettled() const { return _m_line.size() == _m_maxLen; }

private:
    std::string &_m_line;
    std::string::size_type _m_maxLen;
};

void tabsToBlanks(std::string *pText)
{
    for (char &c : *pText)
        if (c == '\t')
            c = ' ';
}

} // namespace

bool readTextLine(std::istream *pIStream, std::string *pLine, std::string::size_type maxLen)
{
    CV_ASSERT(pIStream != nullptr && pLine != nullptr);
    TLineCut cut(pLine, maxLen);
    return readLinePieces(*pIStream, cut);
}

bool readNameLine(std::istream *pIStream, std::string::size_type maxLen, std::string *pName)
{
    CV_ASSERT(pIStream != nullptr && pName != nullptr);
    TNameCut cut(maxLen);
    if (!readLinePieces(*pIStream, cut))
        return false;
    *pName = cut.name();
    tabsToBlanks(pName);
    return true;
}

bool readExpectedLine(std::istream *pIStream, const std::string &expected)
{
    // One character more than expected tells a longer line apart.
    std::string line;
    return readTextLine(pIStream, &line, expected.size() + 1) && line == expected;
}

void exportMessageBlock(std::ostream *pOStream, const std::string &text)
{
    CV_ASSERT(pOStream != nullptr);
    std::string line(text);
    for (char &c : line)
        if (c == '\n')
            c = '\t';
    *pOStream << kMessageStr << ":\n" << line << "\n";
}

bool readLabelLine(std::istream *pIStream, const char *label)
{
    return readExpectedLine(pIStream, std::string(label) + ":");
}

bool readMessageBlock(std::istream *pIStream, unsigned int maxLen, std::string *pText)
{
    CV_ASSERT(pIStream != nullptr && pText != nullptr);
    if (!readLabelLine(pIStream, kMessageStr))
        return false;
    // A message line that is missing at the end of the text is an empty message.
    readTextLine(pIStream, pText, maxLen);
    for (char &c : *pText)
        if (c == '\t')
            c = '\n';
    return true;
}

std::string importMessageBlock(std::istream *pIStream, unsigned int maxLen)
{
    std::string text;
    if (!readMessageBlock(pIStream, maxLen, &text))
        throw TGameObject::TImportTextFailure();
    return text;
}

void exportNameBlock(std::ostream *pOStream, const std::string &name)
{
    CV_ASSERT(pOStream != nullptr);
    *pOStream << kNameStr << ":\n" << name << '\n';
}

bool readNameBlock(std::istream *pIStream, std::string::size_type maxLen, std::string *pName)
{
    CV_ASSERT(pIStream != nullptr && pName != nullptr);
    if (!readLabelLine(pIStream, kNameStr) || !readTextLine(pIStream, pName, maxLen))
        return false;
    tabsToBlanks(pName);
    return true;
}

// ---------------------------------------------------------------------------
// TCreatureStack

TCreatureStack::TCreatureStack(TCreatureType type, unsigned int quantity) : TCreatureStack()
{
    setCreatureType(type);
    setQuantity(quantity);
}

void TCreatureStack::setCreatureType(TCreatureType type)
{
    CV_ASSERT(type >= eCreatureNone && type < kNumCreatureTypes);
    _m_creatureType = type;
}

void TCreatureStack::setQuantity(unsigned int quantity)
{
    CV_ASSERT(quantity <= s_kMaxQuantity);
    _m_quantity = quantity;
}

void TCreatureStack::read(TRawIStream *pIStream, const char *kind)
{
    int type = readSByte(pIStream);
    int quantity = readShort(pIStream);
    checkStoredRange(type, eCreatureNone, kNumCreatureTypes - 1, kind, "creature type");
    checkStoredRange(quantity, 0, s_kMaxQuantity, kind, "creature quantity");
    setCreatureType(TCreatureType(type));
    setQuantity(static_cast<unsigned int>(quantity));
}

bool operator==(const TCreatureStack &a, const TCreatureStack &b)
{
    return a.getCreatureType() == b.getCreatureType() && a.getQuantity() == b.getQuantity();
}

bool operator!=(const TCreatureStack &a, const TCreatureStack &b)
{
    return !(a == b);
}

TRawOStream &operator<<(TRawOStream &os, const TCreatureStack &stack)
{
    writeSByte(&os, stack.getCreatureType());
    writeShort(&os, static_cast<int>(stack.getQuantity()));
    return os;
}

TRawIStream &operator>>(TRawIStream &is, TCreatureStack &stack)
{
    stack.read(&is, "creature stack");
    return is;
}

// ---------------------------------------------------------------------------
// TArmy

void TArmy::read(TRawIStream *pIStream, const char *kind)
{
    // Read into a copy so that a damaged stack leaves the army as it was.
    TArmy army;
    for (unsigned int i = 0; i < army.size(); ++i)
        army[i].read(pIStream, kind);
    *this = army;
}

bool TArmy::isDefault() const
{
    for (unsigned int i = 0; i < size(); ++i)
        if ((*this)[i] != TCreatureStack())
            return false;
    return true;
}

TRawOStream &operator<<(TRawOStream &os, const TArmy &army)
{
    for (unsigned int i = 0; i < army.size(); ++i)
        os << army[i];
    return os;
}

TRawIStream &operator>>(TRawIStream &is, TArmy &army)
{
    army.read(&is, "army");
    return is;
}

// ---------------------------------------------------------------------------
// TResourceQuantities

TResourceQuantities::TResourceQuantities() : _m_amounts(0)
{
}

void TResourceQuantities::set(TGameResourceType type, int amount)
{
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes);
    CV_ASSERT(amount >= s_kMin && amount <= s_kMax);
    _m_amounts[type] = amount;
}

int TResourceQuantities::get(TGameResourceType type) const
{
    CV_ASSERT(type >= 0 && type < kNumGameResourceTypes);
    return _m_amounts[type];
}

bool TResourceQuantities::isZero() const
{
    return *this == TResourceQuantities();
}

void TResourceQuantities::read(TRawIStream *pIStream, const char *kind)
{
    TResourceQuantities q;
    for (int r = 0; r < kNumGameResourceTypes; ++r) {
        int amount = readLong(pIStream);
        checkStoredRange(amount, s_kMin, s_kMax, kind, "resource amount");
        q.set(TGameResourceType(r), amount);
    }
    *this = q;
}

TRawOStream &operator<<(TRawOStream &os, const TResourceQuantities &q)
{
    for (int r = 0; r < kNumGameResourceTypes; ++r)
        writeLong(&os, q.get(TGameResourceType(r)));
    return os;
}

TRawIStream &operator>>(TRawIStream &is, TResourceQuantities &q)
{
    q.read(&is, "resources");
    return is;
}

// ---------------------------------------------------------------------------
// TPrimarySkillBonuses

TPrimarySkillBonuses::TPrimarySkillBonuses() : _m_bonuses(0u)
{
}

void TPrimarySkillBonuses::set(TPrimarySkill skill, unsigned int bonus)
{
    CV_ASSERT(skill >= 0 && skill < kNumPrimarySkills);
    CV_ASSERT(bonus <= s_kMax);
    _m_bonuses[skill] = bonus;
}

unsigned int TPrimarySkillBonuses::get(TPrimarySkill skill) const
{
    CV_ASSERT(skill >= 0 && skill < kNumPrimarySkills);
    return _m_bonuses[skill];
}

bool TPrimarySkillBonuses::isZero() const
{
    return *this == TPrimarySkillBonuses();
}

void TPrimarySkillBonuses::read(TRawIStream *pIStream, const char *kind)
{
    TPrimarySkillBonuses b;
    for (int s = 0; s < kNumPrimarySkills; ++s) {
        int bonus = readSByte(pIStream);
        checkStoredRange(bonus, 0, s_kMax, kind, "primary skill bonus");
        b.set(TPrimarySkill(s), static_cast<unsigned int>(bonus));
    }
    *this = b;
}

TRawOStream &operator<<(TRawOStream &os, const TPrimarySkillBonuses &b)
{
    for (int s = 0; s < kNumPrimarySkills; ++s)
        writeSByte(&os, static_cast<int>(b.get(TPrimarySkill(s))));
    return os;
}

TRawIStream &operator>>(TRawIStream &is, TPrimarySkillBonuses &b)
{
    b.read(&is, "primary skill bonuses");
    return is;
}

// ---------------------------------------------------------------------------
// TSecondarySkillRecord

TSecondarySkillRecord::TSecondarySkillRecord(TSecondarySkill type, TSkillMastery mastery)
    : TSecondarySkillRecord()
{
    setType(type);
    setMastery(mastery);
}

void TSecondarySkillRecord::setType(TSecondarySkill type)
{
    CV_ASSERT(type >= 0 && type < kNumSecSkills);
    _m_type = type;
}

void TSecondarySkillRecord::setMastery(TSkillMastery mastery)
{
    CV_ASSERT(mastery >= eMasteryBasic && mastery < eMasteryBasic + kNumMasteries);
    _m_mastery = mastery;
}

void TSecondarySkillRecord::read(TRawIStream *pIStream, const char *kind)
{
    int type = readSByte(pIStream);
    int mastery = readSByte(pIStream);
    checkStoredRange(type, 0, kNumSecSkills - 1, kind, "secondary skill");
    checkStoredRange(mastery, eMasteryBasic, eMasteryBasic + kNumMasteries - 1, kind, "secondary skill mastery");
    *this = TSecondarySkillRecord(TSecondarySkill(type), TSkillMastery(mastery));
}

bool operator==(const TSecondarySkillRecord &a, const TSecondarySkillRecord &b)
{
    return a.getType() == b.getType() && a.getMastery() == b.getMastery();
}

TRawOStream &operator<<(TRawOStream &os, const TSecondarySkillRecord &r)
{
    writeSByte(&os, r.getType());
    writeSByte(&os, r.getMastery());
    return os;
}

TRawIStream &operator>>(TRawIStream &is, TSecondarySkillRecord &r)
{
    r.read(&is, "secondary skill");
    return is;
}
