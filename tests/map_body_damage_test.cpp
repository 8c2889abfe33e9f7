// Damaged map file bodies cost no more than their size: a text whose stored
// length runs far past its cut is read past without being held.

#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/TestObjectFactory.h"

#include "BlackBox.h"
#include "GameMap.h"
#include "GameMapFile.h"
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

// The largest single allocation while tracking is on.
static bool g_bTracking = false;
static std::size_t g_largest = 0;

static void *allocate(std::size_t size)
{
    if (g_bTracking && size > g_largest)
        g_largest = size;
    return std::malloc(size == 0 ? 1 : size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void *operator new(std::size_t size)
{
    void *p = allocate(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }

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
             std::stringbuf buf(std::ios::out);
             TRawOStream os(&buf);
             event.write(&os);
             s.events[0] = buf.str();
         },
         [](const TGameMap &m) { return m.getTimedEvents()[0].getMessage(); }, 300},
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
        g_largest = 0;
        g_bTracking = true;
        try {
            TGameMap map(&client, &factory, &source, 14);
            g_bTracking = false;
            if (c.text) {
                EXPECT_EQ(c.text(map), std::string(c.cut, 'x'));
            } else {
                ADD_FAILURE() << "accepted";
            }
        } catch (const TMapLoadFailure &e) {
            g_bTracking = false;
            EXPECT_FALSE(c.text) << e.what();
        }
        EXPECT_LT(g_largest, std::size_t(1) << 20);
    }
}

} // namespace
