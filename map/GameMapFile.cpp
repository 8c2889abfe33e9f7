// The map file body: everything after the format version in a map file
// (save and the reading constructor), the cell records, and the object
// clipboard record (streamObject, reconstructObject).
//
// The writer always writes the current form (version 14). The reader takes
// any older version too and refuses, with one TMapLoadFailure naming what is
// wrong and where, every body the map could not hold: it never hands a
// stored value to an asserting setter or bookkeeping update, and never sizes
// anything from a stored count. It drops an object that lies wholly
// outside the map, but never one that lies there only because its image's
// mask member is missing and "default.msk" stands in for its footprint (or,
// with that missing too, it has none): such a map is refused naming the
// members (TMapGameDataFailure), so that no object is lost without a word.

#include "GameMapFile.h"
#include "GameMapImpl.h"

#include "BlackBox.h"
#include "GameObject.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "RawStream.h"
#include "SeersHut.h"
#include "Tile.h"
#include "Town.h"
#include "UniqueSet.h"

#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

std::string loadFailureMessage(const std::string &reason, long long offset, long long objectIndex)
{
    std::string message = "The map cannot be read: " + reason + " (at byte " + std::to_string(offset);
    if (objectIndex >= 0)
        message += ", object entry " + std::to_string(objectIndex);
    return message + ").";
}

} // namespace

TMapLoadFailure::TMapLoadFailure(const std::string &reason, long long offset, long long objectIndex)
    : TRuntimeError(loadFailureMessage(reason, offset, objectIndex)), _m_reason(reason), _m_offset(offset),
      _m_objectIndex(objectIndex)
{
}

TMapLoadFailure::TMapLoadFailure(const std::string &message, const std::string &reason, long long offset,
                                 long long objectIndex)
    : TRuntimeError(message), _m_reason(reason), _m_offset(offset), _m_objectIndex(objectIndex)
{
}

TMapGameDataFailure::TMapGameDataFailure(const std::string &reason, const std::string &advice, long long offset,
                                         long long objectIndex)
    : TMapLoadFailure("The map cannot be opened with this game folder: " + reason + ". " + advice, reason, offset,
                      objectIndex)
{
}

TExportTextFailure::TExportTextFailure() : TRuntimeError("The map's texts could not be written.") {}

namespace {

const int kCurrentVersion = 14;
const int kFirstVersionWithTownMask = 8;        // mask and has-random bytes, hero availability
const int kFirstVersionWithMainTown = 9;        // generate hero and main town; no extra byte
const int kFirstVersionWithPlayableByte = 10;
const int kFirstVersionWithHeroFields = 13;
const unsigned int kNumAvailabilityBytes = kNumHeroClasses;
const unsigned int kNumReservedBytes = 31;
const unsigned int kNumTrailingBytes = 124;
const unsigned int kNumEntryReservedBytes = 5;
const unsigned int kCellRecordSize = 7;
const unsigned char kNoHero = 255;
const unsigned char kNoPortrait = 255;


void *allocateObject(unsigned int size)
{
    return ::operator new(size, std::nothrow);
}

// ---------------------------------------------------------------------------
// The body's source with a count of the bytes taken, so that a failure can
// say where it happened. It takes from the source only what the source
// already holds, and asks it for more (where the source may fail: damaged
// or cut compressed data) only when nothing is in flight, so that the count
// stays exact when the source throws.
class TCountingInBuf : public std::streambuf {
public:
    explicit TCountingInBuf(std::streambuf *pSource) : _m_pSource(pSource), _m_filled(0) {}

    long long consumed() const { return _m_filled - static_cast<long long>(egptr() - gptr()); }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        setg(_m_block, _m_block, _m_block);
        if (traits_type::eq_int_type(_m_pSource->sgetc(), traits_type::eof()))
            return traits_type::eof();
        std::streamsize n = _m_pSource->in_avail();
        if (n < 1)
            n = 1;
        if (n > static_cast<std::streamsize>(sizeof(_m_block)))
            n = sizeof(_m_block);
        n = _m_pSource->sgetn(_m_block, n);
        if (n <= 0)
            return traits_type::eof();
        _m_filled += n;
        setg(_m_block, _m_block, _m_block + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::streambuf *_m_pSource;
    long long _m_filled;
    char _m_block[16 * 1024];
};

// Where the reader is: the stream and, inside the object list, the entry.
class TBodyReader {
public:
    explicit TBodyReader(std::streambuf *pSource) : m_buf(pSource), m_is(&m_buf), m_objectIndex(-1) {}

    [[noreturn]] void fail(const std::string &reason) const { failAt(reason, m_buf.consumed()); }
    [[noreturn]] void failGameData(const std::string &reason, const std::string &advice, long long objectIndex) const
    {
        throw TMapGameDataFailure(reason, advice, m_buf.consumed(), objectIndex);
    }
    // For a fault found after reading on: the offset where the faulty field
    // ends.
    [[noreturn]] void failAt(const std::string &reason, long long offset) const
    {
        throw TMapLoadFailure(reason, offset, m_objectIndex);
    }

    TCountingInBuf m_buf;
    TRawIStream m_is;
    long long m_objectIndex;
};

// An error's message as the reason of a load failure.
std::string reasonOf(const std::exception &e)
{
    const std::string text = errorReason(e);
    return text.empty() ? std::string("the data are damaged") : text;
}

std::string playerText(int p)
{
    return TGameMap::_TImpl::_playerText(p);
}

// ---------------------------------------------------------------------------
// Cell records.

bool isBeachBorder(const TGameMap::TLayer &layer, const TTilePoint &p)
{
    if (layer.getCell(p).getTerrainType() == eTerrainWater)
        return false;
    bool abDirs[8];
    computeAdjacentDirs(layer.getWidth(), layer.getHeight(), p.x(), p.y(), abDirs);
    for (int d = 0; d < 8; ++d) {
        if (!abDirs[d])
            continue;
        unsigned int x = static_cast<unsigned int>(static_cast<int>(p.x()) + akAdjOffset[d].x());
        unsigned int y = static_cast<unsigned int>(static_cast<int>(p.y()) + akAdjOffset[d].y());
        if (layer.getCell(x, y).getTerrainType() == eTerrainWater)
            return true;
    }
    return false;
}

void writeCell(TRawOStream *pOStream, const TGameMap::TLayer::TCell &cell, bool beachBorder)
{
    unsigned char b[kCellRecordSize];
    b[0] = static_cast<unsigned char>(cell.getTerrainType());
    b[1] = static_cast<unsigned char>(cell.getTileNum());
    b[2] = static_cast<unsigned char>(cell.getRiverType());
    b[3] = static_cast<unsigned char>(cell.getRiverTileNum());
    b[4] = static_cast<unsigned char>(cell.getRoadType());
    b[5] = static_cast<unsigned char>(cell.getRoadTileNum());
    b[6] = static_cast<unsigned char>((cell.getBHFlipped() ? 1 : 0) | (cell.getBVFlipped() ? 2 : 0) |
                                      (cell.getBRiverHFlipped() ? 4 : 0) | (cell.getBRiverVFlipped() ? 8 : 0) |
                                      (cell.getBRoadHFlipped() ? 16 : 0) | (cell.getBRoadVFlipped() ? 32 : 0) |
                                      (beachBorder ? 64 : 0));
    pOStream->write(b, sizeof(b));
}

// Decodes one cell record; false when a type or tile is out of range.
bool decodeCell(const unsigned char *b, TGameMap::TLayer::TCell *pCell)
{
    // Types and tiles are signed bytes; a tile keeps the low bits its field holds.
    const int terrain = static_cast<signed char>(b[0]);
    const int river = static_cast<signed char>(b[2]);
    const int road = static_cast<signed char>(b[4]);
    const unsigned int tile = static_cast<unsigned int>(static_cast<signed char>(b[1])) & 0x7F;
    const unsigned int riverTile = static_cast<unsigned int>(static_cast<signed char>(b[3])) & 0xF;
    const unsigned int roadTile = static_cast<unsigned int>(static_cast<signed char>(b[5])) & 0x1F;
    if (terrain < 0 || terrain >= kNumTerrainTypes || river < 0 || river >= kNumRiverTypes || road < 0 ||
        road >= kNumRoadTypes || tile >= akGroundTilesetTraits[terrain].m_numTiles ||
        (river != eRiverNone && riverTile >= static_cast<unsigned int>(kMinRiverTiles)) ||
        (road != eRoadNone && roadTile >= static_cast<unsigned int>(kMinRoadTiles)))
        return false;
    pCell->setTerrainType(TTerrainType(terrain));
    pCell->setTileNum(tile);
    pCell->setRiverType(TRiverType(river));
    pCell->setRiverTileNum(riverTile);
    pCell->setRoadType(TRoadType(road));
    pCell->setRoadTileNum(roadTile);
    pCell->setBHFlipped((b[6] & 1) != 0);
    pCell->setBVFlipped((b[6] & 2) != 0);
    pCell->setBRiverHFlipped((b[6] & 4) != 0);
    pCell->setBRiverVFlipped((b[6] & 8) != 0);
    pCell->setBRoadHFlipped((b[6] & 16) != 0);
    pCell->setBRoadVFlipped((b[6] & 32) != 0);
    return true;
}

// What is wrong with a cell record that decodeCell refused.
std::string cellFault(const unsigned char *b)
{
    const int terrain = static_cast<signed char>(b[0]);
    const int river = static_cast<signed char>(b[2]);
    const int road = static_cast<signed char>(b[4]);
    if (terrain < 0 || terrain >= kNumTerrainTypes)
        return "a cell's terrain type " + std::to_string(terrain) + " is not 0..9";
    if (river < 0 || river >= kNumRiverTypes)
        return "a cell's river type " + std::to_string(river) + " is not 0..4";
    if (road < 0 || road >= kNumRoadTypes)
        return "a cell's road type " + std::to_string(road) + " is not 0..3";
    const unsigned int tile = static_cast<unsigned int>(static_cast<signed char>(b[1])) & 0x7F;
    const unsigned int numTiles = akGroundTilesetTraits[terrain].m_numTiles;
    if (tile >= numTiles)
        return "a cell's terrain tile " + std::to_string(tile) + " is beyond the " + std::to_string(numTiles) +
               " tiles of its terrain";
    const unsigned int riverTile = static_cast<unsigned int>(static_cast<signed char>(b[3])) & 0xF;
    if (river != eRiverNone && riverTile >= static_cast<unsigned int>(kMinRiverTiles))
        return "a cell's river tile " + std::to_string(riverTile) +
               " is beyond the " + std::to_string(kMinRiverTiles) + " river tiles";
    return "a cell's road tile " + std::to_string(static_cast<signed char>(b[5]) & 0x1F) + " is beyond the " +
           std::to_string(kMinRoadTiles) + " road tiles";
}

void writeCellData(TRawOStream &os, const TGameMap::TLayer &layer)
{
    for (unsigned int y = 0; y < layer.getHeight(); ++y)
        for (unsigned int x = 0; x < layer.getWidth(); ++x) {
            TTilePoint p(x, y);
            writeCell(&os, layer.getCell(p), isBeachBorder(layer, p));
        }
}

// Reads a level's cells a row at a time. Cells that stay as a new level
// made them are not written, so their blocks stay shared.
void readCellData(TBodyReader &r, TGameMap::TLayer *pLayer)
{
    const unsigned int side = pLayer->getWidth();
    std::vector<unsigned char> row(side * kCellRecordSize);
    for (unsigned int y = 0; y < side; ++y) {
        r.m_is.read(row.data(), row.size());
        for (unsigned int x = 0; x < side; ++x) {
            TGameMap::TLayer::TCell cell;
            if (!decodeCell(&row[x * kCellRecordSize], &cell))
                r.failAt(cellFault(&row[x * kCellRecordSize]) + " at (" + std::to_string(x) + ", " +
                             std::to_string(y) + ")",
                         r.m_buf.consumed() - static_cast<long long>((side - x - 1) * kCellRecordSize));
            if (pLayer->getCell(x, y)._getBits() == cell._getBits())
                continue;
            TGameMap::TLayer::TCell *pCell = pLayer->getPCell(x, y);
            pCell->setTerrainType(cell.getTerrainType());
            pCell->setTileNum(cell.getTileNum());
            pCell->setRiverType(cell.getRiverType());
            pCell->setRiverTileNum(cell.getRiverTileNum());
            pCell->setRoadType(cell.getRoadType());
            pCell->setRoadTileNum(cell.getRoadTileNum());
            pCell->setBHFlipped(cell.getBHFlipped());
            pCell->setBVFlipped(cell.getBVFlipped());
            pCell->setBRiverHFlipped(cell.getBRiverHFlipped());
            pCell->setBRiverVFlipped(cell.getBRiverVFlipped());
            pCell->setBRoadHFlipped(cell.getBRoadHFlipped());
            pCell->setBRoadVFlipped(cell.getBRoadVFlipped());
        }
    }
}

// ---------------------------------------------------------------------------
// Rumours and teams.

TRawOStream &writeRumor(TRawOStream &os, const TRumor &rumor)
{
    return os << rumor.getName() << rumor.getText();
}

TRawOStream &writeTeams(TRawOStream &os, const TTeamInfo &teams)
{
    if (!teams.getBHasTeams())
        return os << static_cast<signed char>(0);
    os << static_cast<signed char>(teams.getNumTeams());
    for (int p = 0; p < kNumPlayers; ++p)
        os << static_cast<signed char>(teams.getPlayerTeam(TPlayer(p)));
    return os;
}

void readTeams(TBodyReader &r, TTeamInfo *pTeams)
{
    const int numTeams = readSByte(&r.m_is);
    TArray<unsigned int, kNumPlayers> teams(0u);
    if (numTeams == 0) {
        pTeams->_setRaw(false, 0, teams);
        return;
    }
    if (numTeams < static_cast<int>(TTeamInfo::s_kMinTeams) || numTeams > static_cast<int>(TTeamInfo::s_kMaxTeams))
        r.fail("the number of teams " + std::to_string(numTeams) + " is not 0 or 2..7");
    for (int p = 0; p < kNumPlayers; ++p) {
        const int team = readSByte(&r.m_is);
        if (team < 0 || team >= numTeams)
            r.fail(playerText(p) + "'s team " + std::to_string(team) + " is not below the number of teams " +
                   std::to_string(numTeams));
        teams[p] = static_cast<unsigned int>(team);
    }
    pTeams->_setRaw(true, static_cast<unsigned int>(numTeams), teams);
}

// ---------------------------------------------------------------------------
// Object entries.

struct TEntryHead {
    unsigned int x;
    unsigned int y;
    unsigned int level;
    int templateIndex;
};


// The objects that missing mask members would drop: an object is dropped
// when it lies wholly outside the map, and one whose image has no mask
// member of its own may lie there only because "default.msk" stands in for
// its footprint, or, when that is missing too, because it has no footprint
// at all (0 x 0, which counts as wholly outside in the map's last column
// or row, as the level and the placement rules take it). Such objects are
// gathered by member, each member once in the order first met (what is
// held grows with the distinct images of the template table, not with the
// objects), and the map is refused naming them.
class TStandInDrops {
public:
    void add(const TObjectType &objType, long long entry, const TEntryHead &head)
    {
        auto found = m_indexOfImage.find(objType.getImageNum());
        if (found == m_indexOfImage.end()) {
            found = m_indexOfImage.emplace(objType.getImageNum(), m_members.size()).first;
            m_members.push_back({TObjectType::maskMemberOf(objType.getImageName()), 0, entry, head});
        }
        ++m_members[found->second].count;
        if (objType.getMaskSource() == TObjectType::eNoMask)
            m_bNoDefault = true;
    }
    bool empty() const { return m_members.empty(); }
    long long firstEntry() const { return m_members.front().firstEntry; }

    std::string reason() const
    {
        const std::size_t kNamed = 4;
        std::string text = std::string("the sprite archive has no mask member") +
                           (m_members.size() > 1 ? "s " : " ");
        for (std::size_t i = 0; i < m_members.size() && i < kNamed; ++i) {
            const TMember &m = m_members[i];
            if (i > 0)
                text += ", ";
            text += "\"" + m.name + "\" (" + std::to_string(m.count) + (m.count > 1 ? " objects, the first" : " object") +
                    " at (" + std::to_string(m.first.x) + ", " + std::to_string(m.first.y) + ") " +
                    TGameMap::_TImpl::_levelText(m.first.level != 0) + ")";
        }
        if (m_members.size() > kNamed)
            text += " and " + std::to_string(m_members.size() - kNamed) + " more";
        const std::string objects =
            m_members.size() > 1 || m_members.front().count > 1 ? "these objects" : "the object";
        if (m_bNoDefault)
            return text + ", and \"default.msk\" is missing as well: with no footprint, " + objects +
                   " would count as lying wholly outside the map and be lost";
        return text + ", and with the footprint of \"default.msk\" standing in " + objects +
               " would lie wholly outside the map and be lost";
    }

    // What the designer can do.
    std::string advice() const
    {
        return std::string("Use the game folder the map was made with, or restore the member") +
               (m_members.size() > 1 ? "s" : "") + " in data/cvsprite.lod.";
    }

private:
    struct TMember {
        std::string name;
        long long count;
        long long firstEntry;
        TEntryHead first;
    };
    std::map<unsigned int, std::size_t> m_indexOfImage;
    std::vector<TMember> m_members;
    bool m_bNoDefault = false;
};

void writeEntryHead(TRawOStream &os, const TTilePoint &loc, bool bSecondLayer, unsigned int templateIndex)
{
    CV_ASSERT(loc.x() < 256 && loc.y() < 256);
    writeUByte(&os, loc.x());
    writeUByte(&os, loc.y());
    writeUByte(&os, bSecondLayer ? 1 : 0);
    writeLong(&os, static_cast<int>(templateIndex));
    writeZeros(&os, kNumEntryReservedBytes);
}

TEntryHead readEntryHead(TRawIStream &is)
{
    TEntryHead head;
    head.x = readUByte(&is);
    head.y = readUByte(&is);
    head.level = readUByte(&is);
    head.templateIndex = readLong(&is);
    skipBytes(&is, kNumEntryReservedBytes);
    return head;
}

// The town-type mask and has-random bytes of a player block.
void computeTownMask(const TGameMap::_TImpl::_TPlayerBookkeeping &books, bool bPresent, unsigned int *pMask,
                     int *pHasRandom)
{
    *pMask = 0;
    *pHasRandom = 0;
    if (!bPresent)
        return;
    const bool bTowns = !books.m_townRefs.empty();
    if (bTowns ? books.m_numRandomTowns > 0 : books.m_numRandomHeroes > 0) {
        *pMask = 255;
        *pHasRandom = 1;
        return;
    }
    for (int t = 0; t < kNumTownTypes; ++t)
        if ((bTowns ? books.m_aNumTownsOfType[t] : books.m_aNumHeroesOfType[t]) > 0)
            *pMask |= 1u << t;
}

} // namespace

// ---------------------------------------------------------------------------
// Writing.

void TGameMap::_TImpl::save(std::streambuf *pStreamBuf) const
{
    CV_ASSERT(pStreamBuf != nullptr);
    TRawOStream os(pStreamBuf);
    const _TProperties &pr = props();

    writeSByte(&os, _isMapPlayable() ? 1 : 0);
    writeLong(&os, static_cast<int>(getSide()));
    writeSByte(&os, _m_bTwoLayer ? 1 : 0);
    writeString(&os, pr.m_name);
    writeString(&os, pr.m_desc);
    writeSByte(&os, pr.m_difficulty);

    for (int p = 0; p < kNumPlayers; ++p) {
        const TPlayerInfo &info = pr.m_players[p];
        const _TPlayerBookkeeping &books = playerBooks(TPlayer(p));
        CV_ASSERT(books.m_numHeroes + books.m_townRefs.size() == books.m_numUnits);
        CV_ASSERT((books.m_numUnits != 0) == info.getBPresent());
        unsigned int mask;
        int hasRandom;
        computeTownMask(books, info.getBPresent(), &mask, &hasRandom);
        writeSByte(&os, info.getBHumanPlayable() ? 1 : 0);
        writeSByte(&os, info.getBComputerPlayable() ? 1 : 0);
        writeSByte(&os, info.getBehaviorType());
        writeUByte(&os, mask);
        writeSByte(&os, hasRandom);
        writeSByte(&os, info.getBGenerateHero() ? 1 : 0);
        if (info.getBGenerateHero()) {
            CV_ASSERT(!info.getMainTownRef().isEmpty());
            _write(&os, info.getMainTownRef());
        }
        writeSByte(&os, books.m_numRandomHeroes > 0 ? 1 : 0);
        if (books.m_numRandomHeroes >= books.m_numHeroes) {
            writeUByte(&os, kNoHero);
        } else {
            const TNonRandomHero *pHero = _findPlayersNonRandomHero(TPlayer(p));
            CV_ASSERT(pHero != nullptr);
            writeUByte(&os, static_cast<unsigned int>(pHero->getIndivID()));
            writeUByte(&os, pHero->getBCustomPortrait() ? static_cast<unsigned int>(pHero->getCustomPortrait()) : kNoPortrait);
            writeString(&os, pHero->getBCustomName() ? pHero->getCustomName() : std::string());
        }
    }

    _writeVictoryCondition(&os);
    _writeLossCondition(&os);
    writeTeams(os, pr.m_teamInfo);
    const _TBookkeeping &bk = books();
    for (int c = 0; c < kNumHeroClasses; ++c) {
        const unsigned int numPrototypes = THero::s_akClassTraits[c].m_numPrototypes;
        const unsigned long below = numPrototypes >= 8 ? 0xFFul : (1ul << numPrototypes) - 1;
        writeUByte(&os, static_cast<unsigned int>(bk.m_aabHeroAvailable[c].to_ulong() & below));
    }
    writeZeros(&os, kNumReservedBytes);
    cvraw::writeCount(os, pr.m_rumors.size());
    for (const TRumor &rumor : pr.m_rumors)
        writeRumor(os, rumor);

    // Cells, and the number of entries: the objects plus a visiting hero's.
    std::size_t numEntries = 0;
    for (const TLayer &layer : _m_aLayer) {
        writeCellData(os, layer);
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
            ++numEntries;
            const TTown *pTown = dynamic_cast<const TTown *>(&layer.getObject(id));
            if (pTown != nullptr && pTown->getPVisitingHero() != nullptr)
                ++numEntries;
        }
    }

    // The template table: the game's map templates first (read at start-up),
    // then the templates of the objects in the order of their entries.
    TUniqueSet<TObjectType> templates;
    for (const TObjectType &t : mapTemplateTable())
        templates.add(t);
    std::vector<unsigned int> aTemplateIndex;
    for (const TLayer &layer : _m_aLayer)
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
            const TGameObject &obj = layer.getObject(id);
            aTemplateIndex.push_back(templates.add(obj.getObjectType()));
            const TTown *pTown = dynamic_cast<const TTown *>(&obj);
            if (pTown != nullptr && pTown->getPVisitingHero() != nullptr)
                aTemplateIndex.push_back(templates.add(pTown->getPVisitingHero()->getObjectType()));
        }
    CV_ASSERT(aTemplateIndex.size() == numEntries);
    cvraw::writeCount(os, templates.numItems());
    for (unsigned int i = 0; i < templates.numItems(); ++i)
        os << templates.get(i);

    cvraw::writeCount(os, numEntries);
    std::size_t written = 0;
    for (unsigned int level = 0; level < _m_aLayer.size(); ++level) {
        const TLayer &layer = _m_aLayer[level];
        for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
            const TGameObject &obj = layer.getObject(id);
            const TTilePoint loc = layer.getObjectLoc(id);
            writeEntryHead(os, loc, level != 0, aTemplateIndex[written++]);
            obj.write(&os);
            const TTown *pTown = dynamic_cast<const TTown *>(&obj);
            if (pTown != nullptr && pTown->getPVisitingHero() != nullptr) {
                writeEntryHead(os, loc, level != 0, aTemplateIndex[written++]);
                pTown->getPVisitingHero()->write(&os);
            }
        }
    }
    CV_ASSERT(written == numEntries);

    cvraw::writeCount(os, pr.m_timedEvents.size());
    for (const TTimedEvent &event : pr.m_timedEvents)
        event.write(&os);
    writeZeros(&os, kNumTrailingBytes);
}

// ---------------------------------------------------------------------------
// Reading.

namespace {

// The reader's state besides the map: the players and teams as stored,
// applied only once the objects agree with them.
struct TStoredPlayers {
    TArray<TPlayerInfo, kNumPlayers> m_players;
    TArray<TMapLoc, kNumPlayers> m_mainTown;
    TTeamInfo m_teams;
};

// A stored cell location: the level byte 0 on a one-level map (any other
// value is the second level on a two-level map), x and y inside the map.
void checkLocation(const TBodyReader &r, const TGameMap::_TImpl &map, const TMapLoc &loc, const char *what)
{
    if (loc.m_level != 0 && !map._m_bTwoLayer)
        r.fail(std::string(what) + " names level byte " + std::to_string(loc.m_level) + " on a one-level map");
    if (loc.m_x >= map.getSide() || loc.m_y >= map.getSide())
        r.fail(std::string(what) + " (" + std::to_string(loc.m_x) + ", " + std::to_string(loc.m_y) +
               ") lies outside the map");
}

// Why the bookkeeping could not take one more hero, or an empty text.
std::string heroRefusal(const TGameMap::_TImpl &map, const THero &hero)
{
    if (map.books().m_numHeroes >= TGameMap::_TImpl::s_kMaxHeroesOnMap)
        return "more than 128 heroes";
    const bool bPrison = dynamic_cast<const TPrison *>(&hero) != nullptr;
    const TPlayer owner = hero.getOwner();
    if (bPrison && owner != ePlayerNone)
        return "a prison with an owner";
    if (!bPrison && owner == ePlayerNone)
        return "a hero without an owner";
    if (dynamic_cast<const TRandomHero *>(&hero) == nullptr) {
        const int heroClass = hero.getClass();
        if (heroClass < 0 || heroClass >= kNumHeroClasses ||
            hero.getProtoNum() >= THero::s_akClassTraits[heroClass].m_numPrototypes)
            return "a hero of no known class and prototype";
        if (!map._isHeroAvailable(THeroClass(heroClass), hero.getProtoNum()))
            return "hero " + std::to_string(hero.getIndivID()) + " more than once";
    }
    // A player may own more heroes than placing allows (8): the map holds
    // them, only placing and creating refuse a ninth.
    return std::string();
}

// Why the bookkeeping could not take the object, or an empty text: the
// limits and rules that its updates assume.
std::string objectRefusal(const TGameMap::_TImpl &map, const TGameObject &obj)
{
    const TGameMap::_TImpl::_TBookkeeping &books = map.books();
    const TGameMap::_TImpl::TCappedObjectTypeInfo *pCapped = TGameMap::_TImpl::findCappedType(obj.getType());
    if (pCapped != nullptr && books.m_aNumObjsOfCappedType[pCapped->m_ordinal] >= pCapped->m_cap)
        return "more than " + std::to_string(pCapped->m_cap) + " objects of type " + std::to_string(obj.getType());
    if (dynamic_cast<const TTown *>(&obj) != nullptr) {
        if (books.m_numTowns >= TGameMap::_TImpl::s_kMaxTownsOnMap)
            return "more than 48 towns";
    } else if (const THero *pHero = dynamic_cast<const THero *>(&obj)) {
        return heroRefusal(map, *pHero);
    } else if (dynamic_cast<const THolyGrail *>(&obj) != nullptr) {
        if (books.m_bGrailPlaced)
            return "a second holy grail";
    } else if (dynamic_cast<const TMine *>(&obj) != nullptr) {
        if (books.m_numMines >= TGameMap::_TImpl::s_kMaxMinesOnMap)
            return "more than 144 mines";
    } else if (dynamic_cast<const TGenerator *>(&obj) != nullptr) {
        if (books.m_numGenerators >= TGameMap::_TImpl::s_kMaxGeneratorsOnMap)
            return "more than 144 creature generators";
    } else if (dynamic_cast<const TSign *>(&obj) != nullptr) {
        if (books.m_numSigns >= TGameMap::_TImpl::s_kMaxSignsOnMap)
            return "more than 128 signs";
    }
    return std::string();
}

// A cell that the object would occupy whose list is already full, as a
// text, or an empty text.
std::string fullCell(const TGameMap::TLayer &layer, const TGameObject &obj, unsigned int x, unsigned int y,
                     unsigned int level)
{
    const unsigned int side = layer.getWidth();
    for (unsigned int i = 0; i < obj.getWidth(); ++i)
        for (unsigned int j = 0; j < obj.getHeight(); ++j) {
            const unsigned int cx = x - i, cy = y - j;
            if (cx >= side || cy >= side || !obj.getBCellPlaced(i, j))
                continue;
            if (layer.getNumObjectIDsAtCell(cx, cy) >= TGameMap::TLayer::s_kMaxObjectsPerCell)
                return "more than " + std::to_string(TGameMap::TLayer::s_kMaxObjectsPerCell) + " objects on cell (" +
                       std::to_string(cx) + ", " + std::to_string(cy) + ") of level " + std::to_string(level);
        }
    return std::string();
}

// An object read from an entry; the map's levels keep their own copies.
typedef std::unique_ptr<TGameObject> TObjectPtr;

void readPlayerBlocks(TBodyReader &r, int version, TStoredPlayers *pStored)
{
    TRawIStream &is = r.m_is;
    for (int p = 0; p < kNumPlayers; ++p) {
        TPlayerInfo &info = pStored->m_players[p];
        info.setBHumanPlayable(readSByte(&is) != 0);
        info.setBComputerPlayable(readSByte(&is) != 0 || info.getBHumanPlayable());
        const int behavior = readSByte(&is);
        if (behavior < 0 || behavior >= TPlayerInfo::s_kNumBehaviorTypes)
            r.fail(playerText(p) + "'s behaviour " + std::to_string(behavior) + " is not 0..3");
        info.setBehaviorType(behavior);
        if (version >= kFirstVersionWithTownMask) {
            const unsigned int mask = readUByte(&is);
            const int hasRandom = readSByte(&is);
            const bool bFits = info.getBPresent() ? mask != 0 : mask == 0 && hasRandom == 0;
            if (!bFits)
                r.fail(playerText(p) + "'s town-type mask " + std::to_string(mask) + " and random flag " +
                       std::to_string(hasRandom) + " do not fit its presence");
        }
        if (version >= kFirstVersionWithMainTown) {
            info.setBGenerateHero(readSByte(&is) != 0);
            if (info.getBGenerateHero())
                is >> pStored->m_mainTown[p];
        }
        if (version >= kFirstVersionWithHeroFields) {
            skipBytes(&is, 1); // has random hero
            const unsigned int heroID = readUByte(&is);
            if (heroID < 128) {
                skipBytes(&is, 1); // portrait
                skipString(&is);   // name
            }
        }
    }
}

void readRumors(TBodyReader &r, std::vector<TRumor> *pRumors)
{
    const int count = readLong(&r.m_is);
    for (int i = 0; i < count; ++i) {
        // Both texts are cut as they are read: what lies beyond the cut is
        // never held.
        std::string name = readName(&r.m_is, TRumor::s_kMaxNameLen);
        std::string text = readString(&r.m_is, TRumor::s_kMaxTextLen);
        if (!TRumor::isValid(name, text))
            r.fail("rumour " + std::to_string(i) + " has a blank name or text, or a tab or newline where none may be");
        if (pRumors->size() < TGameMap::s_kMaxRumors)
            pRumors->push_back(TRumor(name, text));
    }
}

void readTimedEvents(TBodyReader &r, std::vector<TTimedEvent> *pEvents)
{
    const int count = readLong(&r.m_is);
    for (int i = 0; i < count; ++i) {
        TTimedEvent event;
        event.read(&r.m_is);
        if (pEvents->size() < TGameMap::s_kMaxTimedEvents)
            pEvents->push_back(event);
    }
}

// After the last timed event only the reserved zero bytes may follow, or
// fewer of them (a body without them is read too). Anything else is what a
// damaged count left unread, and would be lost at the next save.
void readTrailingBytes(TBodyReader &r)
{
    for (unsigned int i = 0;; ++i) {
        const int c = r.m_buf.sbumpc();
        if (c == std::char_traits<char>::eof())
            return;
        if (i == kNumTrailingBytes)
            r.fail("more than the " + std::to_string(kNumTrailingBytes) +
                   " reserved bytes follow the timed events (a count before them may be damaged)");
        if (c != 0)
            r.fail("a reserved byte after the timed events is " + std::to_string(c) +
                   ", not 0 (a count before it may be damaged)");
    }
}

} // namespace

// Reads a body of the given version into this new implementation; see the
// file comment. Everything read so far goes with the unfinished map when a
// check fails.
TGameMap::_TImpl::_TImpl(TClient *pClient, const TObjectFactory *pObjectFactory, std::streambuf *pStreamBuf,
                         int version)
    : _m_pClient(pClient), _m_pObjectFactory(pObjectFactory), _m_size(0), _m_bTwoLayer(false)
{
    CV_ASSERT(pClient != nullptr);
    CV_ASSERT(pObjectFactory != nullptr);
    CV_ASSERT(pStreamBuf != nullptr);
    CV_ASSERT(version >= 0 && version <= kCurrentVersion);

    TBodyReader r(pStreamBuf);
    TRawIStream &is = r.m_is;
    std::unique_ptr<TVictoryCondition> pVictory;
    std::unique_ptr<TLossCondition> pLoss;
    try {
        TStoredPlayers stored;

        // Map-wide fields.
        if (version >= kFirstVersionWithPlayableByte)
            skipBytes(&is, 1);
        const int side = readLong(&is);
        _m_size = s_kNumSizes;
        for (TSize size = 0; size < s_kNumSizes; ++size)
            if (static_cast<int>(getDimension(size)) == side)
                _m_size = size;
        if (_m_size == s_kNumSizes)
            r.fail("a side of " + std::to_string(side) + " cells");
        _m_bTwoLayer = readSByte(&is) != 0;
        // Texts are cut as they are read: what lies beyond the cut is never held.
        std::string name = readString(&is, s_kMaxNameLen);
        std::string desc = readString(&is, s_kMaxDescLen);
        if (name.find_first_of("\t\n") != std::string::npos)
            r.fail("the map name holds a tab or a newline");
        if (desc.find('\t') != std::string::npos)
            r.fail("the description holds a tab");
        const int difficulty = readSByte(&is);
        if (difficulty < 0 || difficulty >= s_kNumDifficulties)
            r.fail("the difficulty " + std::to_string(difficulty) + " is not 0..4");
        _TProperties &pr = pprops();
        pr.m_name = name;
        pr.m_desc = desc;
        pr.m_difficulty = difficulty;

        readPlayerBlocks(r, version, &stored);
        if (version < kFirstVersionWithMainTown)
            skipBytes(&is, 1);
        TVictoryConditionData victoryData;
        TLossConditionData lossData;
        is >> victoryData >> lossData;
        // The conditions check their kinds, values and objects when they are
        // rebuilt at the end; a time limit is never negative.
        if (lossData.m_type == 2 && lossData.m_numDays < 0)
            r.fail("the loss condition's time limit " + std::to_string(lossData.m_numDays) + " is negative");
        readTeams(r, &stored.m_teams);
        if (version >= kFirstVersionWithTownMask)
            skipBytes(&is, kNumAvailabilityBytes);
        skipBytes(&is, kNumReservedBytes);
        readRumors(r, &pr.m_rumors);
        for (int p = 0; p < kNumPlayers; ++p)
            if (stored.m_players[p].getBGenerateHero())
                checkLocation(r, *this, stored.m_mainTown[p], (playerText(p) + "'s main town").c_str());

        // Levels and cells.
        const TLayer layer(_m_size);
        _m_aLayer.assign(_m_bTwoLayer ? 2 : 1, layer);
        for (TLayer &l : _m_aLayer)
            readCellData(r, &l);

        // Templates and objects.
        std::vector<TObjectType> templates;
        const int numTemplates = readLong(&is);
        for (int i = 0; i < numTemplates; ++i) {
            TObjectType t;
            is >> t;
            templates.push_back(t);
        }
        const int numEntries = readLong(&is);
        long long used = 0;
        TStandInDrops standInDrops;
        TEntryHead head;
        if (numEntries > 0)
            head = readEntryHead(is);
        while (used < numEntries) {
            r.m_objectIndex = used;
            if (head.level > (_m_bTwoLayer ? 1u : 0u))
                r.fail("an object on level " + std::to_string(head.level) +
                       (_m_bTwoLayer ? std::string() : std::string(" of a one-level map")));
            if (head.templateIndex < 0 || static_cast<std::size_t>(head.templateIndex) >= templates.size())
                r.fail("template " + std::to_string(head.templateIndex) + " of a table of " +
                       std::to_string(templates.size()));
            const TObjectType &objType = templates[static_cast<std::size_t>(head.templateIndex)];
            const bool bSecondLayer = head.level != 0;
            TObjectPtr pObj(_createObject(objType, &is, version, allocateObject));

            // An object wholly right of or below the map is dropped; but not
            // one that lies there only by the stand-in for a missing mask.
            const long long w = objType.getWidth(), h = objType.getHeight();
            const long long lastX = static_cast<long long>(head.x) - w + 1, lastY = static_cast<long long>(head.y) - h + 1;
            if (lastX >= static_cast<long long>(getSide()) || lastY >= static_cast<long long>(getSide())) {
                if (objType.hasStandInMask())
                    standInDrops.add(objType, used, head);
                if (++used < numEntries)
                    head = readEntryHead(is);
                continue;
            }

            std::string refusal = objectRefusal(*this, *pObj);
            if (refusal.empty())
                refusal = fullCell(getLayer(bSecondLayer), *pObj, head.x, head.y, head.level);
            if (!refusal.empty())
                r.fail(refusal);
            TLayer &l = getPLayer(bSecondLayer);
            const TMapLayerObjectID id = l._placeObject(*pObj, head.x, head.y);
            _onObjectAdded(l.getObject(id), bSecondLayer, id);
            if (++used == numEntries)
                break;

            const TTown *pTown = dynamic_cast<const TTown *>(pObj.get());
            head = readEntryHead(is);
            if (pTown == nullptr || head.x != static_cast<unsigned int>(l.getObjectLoc(id).x()) ||
                head.y != static_cast<unsigned int>(l.getObjectLoc(id).y()) || head.level != (bSecondLayer ? 1u : 0u))
                continue;
            r.m_objectIndex = used;
            if (head.templateIndex < 0 || static_cast<std::size_t>(head.templateIndex) >= templates.size())
                r.fail("template " + std::to_string(head.templateIndex) + " of a table of " +
                       std::to_string(templates.size()));
            const TObjectType &heroType = templates[static_cast<std::size_t>(head.templateIndex)];
            if (heroType.getType() != HERO && heroType.getType() != RANDOM_HERO)
                continue;
            TObjectPtr pHeroObj(_createObject(heroType, &is, version, allocateObject));
            const THero *pHero = dynamic_cast<const THero *>(pHeroObj.get());
            if (pHero == nullptr)
                r.fail("a town's visiting hero is not a hero");
            if (pTown->getOwner() == ePlayerNone)
                r.fail("a visiting hero in a town without an owner");
            if (pHero->getOwner() != pTown->getOwner())
                r.fail("a visiting hero of " + playerText(pHero->getOwner()) + " in a town of " +
                       playerText(pTown->getOwner()));
            refusal = heroRefusal(*this, *pHero);
            if (!refusal.empty())
                r.fail(refusal);
            TTown *pPlacedTown = dynamic_cast<TTown *>(getPLayer(bSecondLayer).getPObject(id));
            CV_ASSERT(pPlacedTown != nullptr);
            pPlacedTown->setVisitingHero(pHero);
            onHeroAdded(*pPlacedTown->getPVisitingHero());
            if (++used < numEntries)
                head = readEntryHead(is);
        }
        r.m_objectIndex = -1;
        if (!standInDrops.empty())
            r.failGameData(standInDrops.reason(), standInDrops.advice(), standInDrops.firstEntry());

        readTimedEvents(r, &pprops().m_timedEvents);
        readTrailingBytes(r);

        // Players: the stored settings must agree with what the objects made.
        for (int p = 0; p < kNumPlayers; ++p) {
            TPlayerInfo &info = stored.m_players[p];
            const bool bPresent = isPlayerPresent(TPlayer(p));
            if (info.getBPresent() != bPresent)
                r.fail(playerText(p) + (bPresent ? " owns heroes or towns but is stored absent"
                                                 : " is stored present but owns no hero or town"));
            if (!info.getBGenerateHero())
                continue;
            if (!bPresent)
                r.fail(playerText(p) + " is absent but generates a hero");
            if (playerBooks(TPlayer(p)).m_numHeroes + 1 > s_kMaxHeroesPerPlayer)
                r.fail("more than 8 heroes for " + playerText(p) + " (counting the hero it generates)");
            const TMapLoc &loc = stored.m_mainTown[p];
            const bool bSecondLayer = loc.m_level != 0;
            const TMapLayerObjectID id = _findObject(bSecondLayer, TTilePoint(loc.m_x, loc.m_y), &isTown);
            const TTown *pTown = id != 0 ? dynamic_cast<const TTown *>(&getLayer(bSecondLayer).getObject(id)) : nullptr;
            if (pTown == nullptr || pTown->getOwner() != p || pTown->getPVisitingHero() != nullptr)
                r.fail(playerText(p) + "'s main town is not a town of its own without a visiting hero");
            info.setMainTownRef(TMapObjectRef(bSecondLayer, id));
        }
        pprops().m_players = stored.m_players;

        // Teams.
        const TTeamInfo &teams = stored.m_teams;
        if (teams.getBHasTeams()) {
            const unsigned int numPresent = books().m_numPlayableSlots;
            if (teams.getNumTeams() >= numPresent)
                r.fail(std::to_string(teams.getNumTeams()) + " teams for " + std::to_string(numPresent) +
                       " players");
            for (int p = 0; p < kNumPlayers; ++p)
                if (!isPlayerPresent(TPlayer(p)) && teams.getPlayerTeam(TPlayer(p)) != 0)
                    r.fail("absent " + playerText(p) + " on team " + std::to_string(teams.getPlayerTeam(TPlayer(p))));
        }
        pprops().m_teamInfo = teams;

        // Conditions, from their stored locations.
        pVictory.reset(_reconstructVictoryCondition(victoryData));
        pLoss.reset(_reconstructLossCondition(lossData));
    } catch (const TMapLoadFailure &) {
        throw;
    } catch (const TAllocationFailure &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &e) {
        // Damaged records, templates and gzip data, and a body that ends early.
        r.fail(reasonOf(e));
    }
    _TProperties &pr = pprops();
    pr.m_pVictoryCondition = pVictory.release();
    pr.m_pLossCondition = pLoss.release();
}

// ---------------------------------------------------------------------------
// The clipboard record and object creation.

void TGameMap::_TImpl::streamObject(std::streambuf *pStreamBuf, const TGameObject &obj)
{
    CV_ASSERT(pStreamBuf != nullptr);
    TRawOStream os(pStreamBuf);
    os << obj.getObjectType();
    obj.write(&os);
}

TGameObject *TGameMap::_TImpl::reconstructObject(std::streambuf *pStreamBuf, int version,
                                                 void *(*pfnAllocator)(unsigned int)) const
{
    CV_ASSERT(pStreamBuf != nullptr);
    TRawIStream is(pStreamBuf);
    TObjectType objType;
    is >> objType;
    return _createObject(objType, &is, version, pfnAllocator);
}

TGameObject *TGameMap::_TImpl::_createObject(const TObjectType &objType, TRawIStream *pIStream, int version,
                                             void *(*pfnAllocator)(unsigned int)) const
{
    CV_ASSERT(pIStream != nullptr);
    CV_ASSERT(pfnAllocator != nullptr);
    const TObjectFactory &f = *_m_pObjectFactory;
    TGameObject *pObj = nullptr;
    switch (objType.getType()) {
    case HERO: pObj = f.createNonRandomHero(objType, pIStream, version, pfnAllocator); break;
    case RANDOM_HERO: pObj = f.createRandomHero(objType, pIStream, version, pfnAllocator); break;
    case PRISON: pObj = f.createPrison(objType, pIStream, version, pfnAllocator); break;
    case RANDOM_TOWN:
    case TOWN: pObj = f.createTown(objType, pIStream, version, pfnAllocator); break;
    case EVENT: pObj = f.createEvent(objType, pIStream, version, pfnAllocator); break;
    case MONSTER:
    case RANDOM_MONSTER:
    case RANDOM_MONSTER_1:
    case RANDOM_MONSTER_2:
    case RANDOM_MONSTER_3:
    case RANDOM_MONSTER_4:
    case RANDOM_MONSTER_5:
    case RANDOM_MONSTER_6:
    case RANDOM_MONSTER_7: pObj = f.createMonster(objType, pIStream, version, pfnAllocator); break;
    case OCEAN_BOTTLE:
    case SIGN: pObj = f.createSign(objType, pIStream, version, pfnAllocator); break;
    case SHIPYARD: pObj = f.createFlaggable(objType, pIStream, version, pfnAllocator); break;
    case LIGHTHOUSE:
    case MINE:
        if (objType.getType() == MINE && objType.getExtra() > kNumGameResourceTypes - 1) {
            CV_ASSERT(objType.getExtra() == kNumGameResourceTypes);
            pObj = f.createAbandonedMine(objType, pIStream, version, pfnAllocator);
        } else {
            pObj = f.createMine(objType, pIStream, version, pfnAllocator);
        }
        break;
    case CREATURE_GENERATOR_1:
    case CREATURE_GENERATOR_4: pObj = f.createGenerator(objType, pIStream, version, pfnAllocator); break;
    case GARRISON: pObj = f.createGarrison(objType, pIStream, version, pfnAllocator); break;
    case ARTIFACT:
    case RANDOM_ARTIFACT:
    case RANDOM_ARTIFACT_1:
    case RANDOM_ARTIFACT_2:
    case RANDOM_ARTIFACT_3:
    case RANDOM_ARTIFACT_4: pObj = f.createArtifact(objType, pIStream, version, pfnAllocator); break;
    case SPELL_SCROLL: pObj = f.createSpellScroll(objType, pIStream, version, pfnAllocator); break;
    case RANDOM_RESOURCE:
    case RESOURCE: pObj = f.createResource(objType, pIStream, version, pfnAllocator); break;
    case BLACK_BOX: pObj = f.createBlackBox(objType, pIStream, version, pfnAllocator); break;
    case SCHOLAR: pObj = f.createScholar(objType, pIStream, version, pfnAllocator); break;
    case SEER: pObj = f.createSeersHut(objType, pIStream, version, pfnAllocator); break;
    case HOLY_GRAIL: pObj = f.createHolyGrail(objType, pIStream, version, pfnAllocator); break;
    case SHRINE1:
    case SHRINE2:
    case SHRINE3: pObj = f.createShrine(objType, pIStream, version, pfnAllocator); break;
    default: pObj = f.createGenericObject(objType, pIStream, version, pfnAllocator); break;
    }
    if (pObj == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    return pObj;
}
