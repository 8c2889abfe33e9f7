#include "TimedEvent.h"

#include "Assert.h"
#include "MapEditorText.h"

#include <cctype>
#include <istream>
#include <ostream>

TTimedEvent::TTimedEvent() : _m_bApplyToComputer(false), _m_firstOccurence(0), _m_subsequentInterval(0)
{
    _m_abApplyToPlayer.set();
}

bool TTimedEvent::isValidName(const std::string &name)
{
    if (name.size() > s_kMaxNameLen || name.find_first_of("\n\t") != std::string::npos)
        return false;
    if (name.empty())
        return true;
    for (char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return true;
    return false;
}

void TTimedEvent::setName(const std::string &name)
{
    CV_ASSERT(isValidName(name));
    _m_name = name;
}

void TTimedEvent::setMessage(const std::string &message)
{
    CV_ASSERT(message.size() <= s_kMaxMessageLen);
    CV_ASSERT(message.find('\t') == std::string::npos);
    _m_message = message;
}

void TTimedEvent::setBApplyToPlayer(TPlayer player, bool value)
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    _m_abApplyToPlayer.set(player, value);
}

bool TTimedEvent::getBApplyToPlayer(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return _m_abApplyToPlayer.test(player);
}

void TTimedEvent::setFirstOccurence(unsigned int day)
{
    CV_ASSERT(day < 2 * kNumDaysPerYear);
    _m_firstOccurence = day;
}

void TTimedEvent::setSubsequentInterval(unsigned int days)
{
    CV_ASSERT(days <= kNumDaysPerYear);
    _m_subsequentInterval = days;
}

void TTimedEvent::exportText(std::ostream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    // An event read from a map may have no name; its block then carries an
    // empty name line, which the import takes back as no name.
    exportNameBlock(pOStream, _m_name);
    exportMessageBlock(pOStream, _m_message);
}

void TTimedEvent::importText(std::istream *pIStream)
{
    CV_ASSERT(pIStream != nullptr);
    std::string line;
    // An empty line stands for an event without a name; a line of blanks
    // only is not a name.
    if (!readLabelLine(pIStream, kNameStr) || !readNameLine(pIStream, s_kMaxNameLen, &line) || !isValidName(line))
        throw TImportTextFailure();
    setName(line);
    if (!readMessageBlock(pIStream, s_kMaxMessageLen, &line))
        throw TImportTextFailure();
    setMessage(line);
}

void TTimedEvent::read(TRawIStream *pIStream, const char *kind)
{
    CV_ASSERT(pIStream != nullptr);
    // Both texts are cut as they are read: what lies beyond the cut is never
    // held.
    std::string name = readName(pIStream, s_kMaxNameLen);
    if (!isValidName(name))
        throw CV_DAMAGED_RECORD(kind, "name");
    std::string message = readString(pIStream, s_kMaxMessageLen);
    checkStoredText(message, "\t", kind, "message");
    TResourceQuantities resources;
    resources.read(pIStream, kind);
    unsigned int players = readUByte(pIStream);
    bool bComputer = readSByte(pIStream) != 0;
    int first = readShort(pIStream);
    int interval = readShort(pIStream);
    skipBytes(pIStream, 16);
    checkStoredRange(first, 0, 2 * kNumDaysPerYear - 1, kind, "first occurrence");
    checkStoredRange(interval, 0, kNumDaysPerYear, kind, "subsequent interval");

    setName(name);
    setMessage(message);
    _m_resources = resources;
    _m_abApplyToPlayer = std::bitset<8>(players);
    _m_bApplyToComputer = bComputer;
    setFirstOccurence(static_cast<unsigned int>(first));
    setSubsequentInterval(static_cast<unsigned int>(interval));
}

void TTimedEvent::write(TRawOStream *pOStream) const
{
    CV_ASSERT(pOStream != nullptr);
    writeString(pOStream, _m_name);
    writeString(pOStream, _m_message);
    *pOStream << _m_resources;
    writeUByte(pOStream, static_cast<unsigned int>(_m_abApplyToPlayer.to_ulong()));
    writeSByte(pOStream, _m_bApplyToComputer ? 1 : 0);
    writeShort(pOStream, static_cast<int>(_m_firstOccurence));
    writeShort(pOStream, static_cast<int>(_m_subsequentInterval));
    writeZeros(pOStream, 16);
}

bool operator==(const TTimedEvent &a, const TTimedEvent &b)
{
    return a._m_name == b._m_name && a._m_message == b._m_message && a._m_resources == b._m_resources &&
           a._m_abApplyToPlayer == b._m_abApplyToPlayer && a._m_bApplyToComputer == b._m_bApplyToComputer &&
           a._m_firstOccurence == b._m_firstOccurence && a._m_subsequentInterval == b._m_subsequentInterval;
}

TRawOStream &operator<<(TRawOStream &os, const TTimedEvent &event)
{
    event.write(&os);
    return os;
}

TRawIStream &operator>>(TRawIStream &is, TTimedEvent &event)
{
    event.read(&is);
    return is;
}
