// Damaged map file bodies cost no more than their size: a text whose stored
// length runs far past its cut is read past without being held, and every
// refusal names the byte of the body where the fault was found, also
// through the gzip reader of a map file.

#include "support/CutNames.h"
#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/ReplacedNew.h"
#include "support/TestObjectFactory.h"

#include "BlackBox.h"
#include "GameMap.h"
#include "GameMapFile.h"
#include "GzBuf.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "PlainObjectFactory.h"
#include "RawStream.h"
#include "TimedEvent.h"
#include "Town.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <sstream>
#include <vector>

namespace {

class MapBodyDamageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }

    TPlainObjectFactory factory;
    TPlainMapClient client;
};

// A body whose one marked text claims `length` bytes of 'x', made while it
// is read: the whole text never exists in memory.
class TLongTextSource : public std::streambuf {
public:
    TLongTextSource(const std::string &body, const std::string &marker, std::size_t length)
        : _m_length(length), _m_served(0), _m_piece(64 * 1024, 'x')
    {
        const std::string record = int32(static_cast<int>(marker.size())) + marker;
        const std::size_t at = body.find(record);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(body.find(record, at + 1), std::string::npos) << "the marker is not unique";
        _m_head = body.substr(0, at) + int32(static_cast<int>(length));
        _m_tail = body.substr(at + record.size());
        setg(&_m_head[0], &_m_head[0], &_m_head[0] + _m_head.size());
        _m_part = 0;
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (_m_part == 0) {
            _m_part = 1;
        }
        if (_m_part == 1) {
            if (_m_served < _m_length) {
                std::size_t n = std::min(_m_piece.size(), _m_length - _m_served);
                _m_served += n;
                setg(&_m_piece[0], &_m_piece[0], &_m_piece[0] + n);
                return traits_type::to_int_type(*gptr());
            }
            _m_part = 2;
            setg(&_m_tail[0], &_m_tail[0], &_m_tail[0] + _m_tail.size());
            if (!_m_tail.empty())
                return traits_type::to_int_type(*gptr());
        }
        return traits_type::eof();
    }

private:
    std::size_t _m_length;
    std::size_t _m_served;
    std::string _m_piece;
    std::string _m_head;
    std::string _m_tail;
    int _m_part;
};

const char kMarker[] = "@@LONG@@";
const std::size_t kClaimed = 16u << 20;

struct TLongTextCase {
    const char *what;
    std::function<void(TMapBodySpec &)> mark; // puts kMarker into one text
    std::function<std::string(const TGameMap &)> text; // the text read; null: the body is refused
    std::size_t cut;
};

// The object of the last entry of the map's level 0.
const TGameObject &lastObject(const TGameMap &map)
{
    const TGameMap::TLayer &layer = map.getLayer(false);
    return layer.getObject(layer.getLastObjectID());
}

// A timed event's record.
std::string eventRecord(const TTimedEvent &event)
{
    std::stringbuf buf(std::ios::out);
    TRawOStream os(&buf);
    event.write(&os);
    return buf.str();
}

// The sample body's rumour and timed event under the marker's name, and the
// names read back.
void markRumourName(TMapBodySpec &s)
{
    s.rumours[0] = rumourRecord(kMarker, "The ferryman\nknows a ford.");
}

void markEventName(TMapBodySpec &s)
{
    TTimedEvent event;
    event.setName(kMarker);
    event.setMessage("The granaries fill.");
    s.events[0] = eventRecord(event);
}

std::string rumourName(const TGameMap &m)
{
    return m.getRumors()[0].getName();
}

std::string eventName(const TGameMap &m)
{
    return m.getTimedEvents()[0].getName();
}

// A town of no owner, placed last, whose one event has the marker's name.
void markTownEventName(TMapBodySpec &s)
{
    TTestObject<TTown> town(findTemplate(TOWN, 0), ePlayerNone);
    TTown::TTimedEvent event;
    event.setName(kMarker);
    town.setTimedEvents({event});
    s.addEntry(20, 32, 0, town);
}

std::string townEventName(const TGameMap &m)
{
    return dynamic_cast<const TTown &>(lastObject(m)).getTimedEvents()[0].getName();
}

TEST_F(MapBodyDamageTest, TextsPastTheirCutAreNotHeld)
{
    const TLongTextCase cases[] = {
        {"map name", [](TMapBodySpec &s) { s.name = kMarker; }, [](const TGameMap &m) { return m.getName(); }, 30},
        {"description", [](TMapBodySpec &s) { s.desc = kMarker; }, [](const TGameMap &m) { return m.getDesc(); },
         300},
        {"rumour text", [](TMapBodySpec &s) { s.rumours[0] = rumourRecord("Ferry", kMarker); },
         [](const TGameMap &m) { return m.getRumors()[0].getText(); }, 300},
        {"timed event message",
         [](TMapBodySpec &s) {
             TTimedEvent event;
             event.setMessage(kMarker);
             s.events[0] = eventRecord(event);
         },
         [](const TGameMap &m) { return m.getTimedEvents()[0].getMessage(); }, 300},
        {"rumour name", markRumourName, rumourName, TRumor::s_kMaxNameLen},
        {"timed event name", markEventName, eventName, TTimedEvent::s_kMaxNameLen},
        {"town event name", markTownEventName, townEventName, TTimedEvent::s_kMaxNameLen},
        {"hero name of a player block (not kept)",
         [](TMapBodySpec &s) { s.players[0].heroFields = bytes({0, 0, 255}) + int32(8) + kMarker; },
         [](const TGameMap &m) { return std::string(m.getPlayers()[0].getBHumanPlayable() ? "" : "absent"); }, 0},
        {"monster message",
         [](TMapBodySpec &s) {
             TTestObject<TMonster> monster(findTemplate(MONSTER));
             monster.setMessage(kMarker);
             s.addEntry(8, 30, 0, monster);
         },
         [](const TGameMap &m) { return dynamic_cast<const TMonster &>(lastObject(m)).getMessage(); }, 300},
        {"treasure message",
         [](TMapBodySpec &s) {
             TTestObject<TGameArtifact> artifact(findTemplate(ARTIFACT));
             artifact.setMessage(kMarker);
             s.addEntry(8, 30, 0, artifact);
         },
         [](const TGameMap &m) { return dynamic_cast<const TTreasure &>(lastObject(m)).getMessage(); }, 300},
        {"sign text",
         [](TMapBodySpec &s) {
             TTestObject<TSign> sign(findTemplate(SIGN));
             sign.setText(kMarker);
             s.addEntry(8, 30, 0, sign);
         },
         [](const TGameMap &m) { return dynamic_cast<const TSign &>(lastObject(m)).getText(); }, 150},
        {"town name",
         [](TMapBodySpec &s) {
             TTestObject<TTown> town(findTemplate(TOWN, 0), ePlayerNone);
             town.setBCustomName(true);
             town.setName(kMarker);
             s.addEntry(20, 32, 0, town);
         },
         [](const TGameMap &m) { return dynamic_cast<const TTown &>(lastObject(m)).getName(); }, 12},
        {"hero name (too long: refused)",
         [](TMapBodySpec &s) {
             TTestObject<TNonRandomHero> hero(findTemplate(HERO, 4), TPlayer(0), 0u);
             hero.setBCustomName(true);
             hero.setName(kMarker);
             s.addEntry(8, 30, 0, hero);
         },
         nullptr, 0},
        {"template image name (too long: refused)",
         [](TMapBodySpec &s) {
             TObjectType t = findTemplate(MONSTER);
             std::string record = templateRecord(t);
             const int nameLen = static_cast<unsigned char>(record[0]) | static_cast<unsigned char>(record[1]) << 8;
             s.templates.push_back(int32(8) + kMarker + record.substr(4 + static_cast<size_t>(nameLen)));
         },
         nullptr, 0},
    };
    for (const TLongTextCase &c : cases) {
        SCOPED_TRACE(c.what);
        TMapBodySpec spec = sampleBody();
        c.mark(spec);
        TLongTextSource source(spec.bytes(), kMarker, kClaimed);
        replacednew::g_largest = 0;
        replacednew::g_tracking = true;
        try {
            TGameMap map(&client, &factory, &source, 14);
            replacednew::g_tracking = false;
            if (c.text) {
                EXPECT_EQ(c.text(map), std::string(c.cut, 'x'));
            } else {
                ADD_FAILURE() << "accepted";
            }
        } catch (const TMapLoadFailure &e) {
            replacednew::g_tracking = false;
            EXPECT_FALSE(c.text) << e.what();
        }
        EXPECT_LT(replacednew::g_largest, std::size_t(1) << 20);
    }
}

// A name stored with each of these lengths keeps its first `max` characters
// (all of them up to the maximum), and reading it allocates no block larger
// than reading the same map with a name of the maximum does: what lies past
// the cut is read in small pieces and dropped.
void expectNamesCutAsRead(TPlainMapClient *pClient, TPlainObjectFactory *pFactory,
                          const std::function<void(TMapBodySpec &)> &mark,
                          const std::function<std::string(const TGameMap &)> &name, std::size_t max)
{
    TMapBodySpec spec = sampleBody();
    mark(spec);
    const std::string body = spec.bytes();
    auto largestWhileRead = [&](std::size_t stored, std::string *pName) {
        TLongTextSource source(body, kMarker, stored);
        replacednew::g_largest = 0;
        replacednew::g_tracking = true;
        try {
            TGameMap map(pClient, pFactory, &source, 14);
            replacednew::g_tracking = false;
            *pName = name(map);
        } catch (const TMapLoadFailure &e) {
            replacednew::g_tracking = false;
            ADD_FAILURE() << "refused: " << e.what();
        }
        return replacednew::g_largest;
    };
    std::string read;
    const std::size_t atMax = largestWhileRead(max, &read);
    EXPECT_EQ(std::string(max, 'x'), read);
    const std::size_t lengths[] = {max - 1, max + 1, 2 * max, 64 * 1024 + 1, std::size_t(1) << 20,
                                   std::size_t(8) << 20};
    for (std::size_t stored : lengths) {
        SCOPED_TRACE(stored);
        const std::size_t largest = largestWhileRead(stored, &read);
        EXPECT_EQ(std::min(stored, max), read.size());
        EXPECT_EQ(std::string::npos, read.find_first_not_of('x'));
        EXPECT_LE(largest, atMax);
    }
}

TEST_F(MapBodyDamageTest, RumourNamesAreCutAsTheyAreRead)
{
    expectNamesCutAsRead(&client, &factory, markRumourName, rumourName, TRumor::s_kMaxNameLen);
}

TEST_F(MapBodyDamageTest, TimedEventNamesAreCutAsTheyAreRead)
{
    expectNamesCutAsRead(&client, &factory, markEventName, eventName, TTimedEvent::s_kMaxNameLen);
}

// A rumour's, a timed event's and a town event's name stored past its cut
// never becomes blank: the map opens with the name the cut keeps.
TEST_F(MapBodyDamageTest, NamesPastTheirCutNeverBecomeBlank)
{
    struct TKind {
        const char *what;
        std::function<void(TMapBodySpec &)> mark;
        std::function<std::string(const TGameMap &)> name;
    };
    const TKind kinds[] = {
        {"rumour", markRumourName, rumourName},
        {"timed event", markEventName, eventName},
        {"town event", markTownEventName, townEventName},
    };
    const std::string marked = int32(static_cast<int>(sizeof(kMarker) - 1)) + kMarker;
    for (const TKind &kind : kinds) {
        TMapBodySpec spec = sampleBody();
        kind.mark(spec);
        const std::string body = spec.bytes();
        const std::size_t at = body.find(marked);
        ASSERT_NE(std::string::npos, at) << kind.what;
        for (const TCutNameCase &c : cutNameCases()) {
            SCOPED_TRACE(std::string(kind.what) + ": " + c.what);
            std::string named = body;
            named.replace(at, marked.size(), int32(static_cast<int>(c.stored.size())) + c.stored);
            try {
                const TGameMap map = readMapBody(named);
                EXPECT_FALSE(c.bRefused) << "opened with \"" << kind.name(map) << "\"";
                EXPECT_EQ(c.kept, kind.name(map));
            } catch (const TMapLoadFailure &e) {
                EXPECT_TRUE(c.bRefused) << e.what();
            }
        }
    }
}

// The longest names the editor's windows take (a rumour's, a timed event's,
// a town event's) are written and read back whole.
TEST_F(MapBodyDamageTest, LongestNamesTheEditorWritesComeBackWhole)
{
    const std::string rumour(TRumor::s_kMaxNameLen, 'r');
    const std::string event(TTimedEvent::s_kMaxNameLen, 'e');
    TMapBodySpec spec = sampleBody();
    TTestObject<TTown> town(findTemplate(TOWN, 0), ePlayerNone);
    TTown::TTimedEvent townEvent;
    townEvent.setName(std::string(TTimedEvent::s_kMaxNameLen, 't'));
    town.setTimedEvents({townEvent});
    spec.addEntry(20, 32, 0, town);
    TGameMap map = readMapBody(spec.bytes());
    map.setRumors({TRumor(rumour, "Heard at the ford.")});
    TTimedEvent e;
    e.setName(event);
    map.setTimedEvents({e});

    const std::string saved = saveMapBody(map);
    const TGameMap again = readMapBody(saved);
    ASSERT_EQ(1u, again.getRumors().size());
    EXPECT_EQ(rumour, again.getRumors()[0].getName());
    ASSERT_EQ(1u, again.getTimedEvents().size());
    EXPECT_EQ(event, again.getTimedEvents()[0].getName());
    const TTown &townAgain = dynamic_cast<const TTown &>(lastObject(again));
    ASSERT_EQ(1u, townAgain.getTimedEvents().size());
    EXPECT_EQ(townEvent.getName(), townAgain.getTimedEvents()[0].getName());
    EXPECT_TRUE(saveMapBody(again) == saved);
}

// A map file as the document writes it: the version and the body, in gzip.
std::string mapFileBytes(const std::string &body)
{
    std::stringbuf file(std::ios::out);
    {
        TGzDeflateBuf gz(&file);
        TRawOStream os(&gz);
        os << int32_t(14);
        gz.sputn(body.data(), static_cast<std::streamsize>(body.size()));
        EXPECT_TRUE(gz.finish());
    }
    return file.str();
}

// The body bytes that the gzip reader delivers from a file before its
// data error (all of them when there is none).
long long deliveredBodyBytes(const std::string &file)
{
    std::stringbuf in(file, std::ios::in);
    TGzInflateBuf gz(&in);
    long long n = 0;
    try {
        while (gz.sbumpc() != std::char_traits<char>::eof())
            ++n;
    } catch (const TGzInflateBuf::TDataError &) {
    }
    return n - 4;
}

struct TOffsetCase {
    const char *what;
    std::function<std::string()> file; // the map file
    std::function<long long(const std::string &)> offset; // expected, from the file
    const char *reason;
};

// An empty 36 by 36 map's body: what precedes its cells.
std::size_t headOfEmptyBody(const std::string &body)
{
    return body.size() - 36 * 36 * 7 - 3 * 4 - 124;
}

TEST_F(MapBodyDamageTest, RefusalsNameTheirByteThroughTheGzipReader)
{
    const TOffsetCase cases[] = {
        {"side of 37 cells",
         [] {
             TMapBodySpec s;
             s.side = 37;
             return mapFileBytes(s.bytes());
         },
         [](const std::string &) { return 5LL; }, "a side of 37 cells"},
        {"difficulty 7",
         [] {
             TMapBodySpec s = sampleBody();
             s.difficulty = 7;
             return mapFileBytes(s.bytes());
         },
         [](const std::string &) { return static_cast<long long>(1 + 4 + 1 + 4 + 10 + 4 + 29 + 1); },
         "the difficulty 7"},
        {"terrain type 10 at (3, 4)",
         [] {
             TMapBodySpec s;
             s.setCell(0, 3, 4, bytes({10, 0, 0, 0, 0, 0, 0}));
             return mapFileBytes(s.bytes());
         },
         [](const std::string &) {
             return static_cast<long long>(headOfEmptyBody(TMapBodySpec().bytes()) + (4 * 36 + 3 + 1) * 7);
         },
         "terrain type 10 is not 0..9 at (3, 4)"},
        {"a reserved byte that is not 0",
         [] {
             TMapBodySpec s;
             s.reserved[10] = 5;
             return mapFileBytes(s.bytes());
         },
         [](const std::string &) { return static_cast<long long>(TMapBodySpec().bytes().size() - 124 + 11); },
         "a reserved byte after the timed events is 5"},
        {"a file cut inside its compressed data",
         [] {
             const std::string file = mapFileBytes(sampleBody().bytes());
             return file.substr(0, file.size() / 2);
         },
         [](const std::string &file) { return deliveredBodyBytes(file); }, "the file is cut short"},
        {"a file cut in its last 10 bytes",
         [] {
             const std::string file = mapFileBytes(sampleBody().bytes());
             return file.substr(0, file.size() - 10);
         },
         [](const std::string &file) { return deliveredBodyBytes(file); }, "the file is cut short"},
        {"a file cut in its trailer",
         [] {
             const std::string file = mapFileBytes(sampleBody().bytes());
             return file.substr(0, file.size() - 4);
         },
         [](const std::string &file) { return deliveredBodyBytes(file); }, "inside the gzip trailer"},
    };
    for (const TOffsetCase &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = c.file();
        const long long expected = c.offset(file);
        std::stringbuf in(file, std::ios::in);
        TGzInflateBuf gz(&in);
        TRawIStream is(&gz);
        int32_t version;
        is >> version;
        ASSERT_EQ(version, 14);
        try {
            TGameMap map(&client, &factory, &gz, version);
            ADD_FAILURE() << "accepted";
        } catch (const TMapLoadFailure &e) {
            EXPECT_NE(e.getReason().find(c.reason), std::string::npos) << e.what();
            EXPECT_GT(expected, 0);
            EXPECT_EQ(e.getOffset(), expected) << e.what();
            EXPECT_NE(std::string(e.what()).find("(at byte " + std::to_string(expected)), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
