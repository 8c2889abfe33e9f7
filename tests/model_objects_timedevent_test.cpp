// Timed event records: layout, limits, cutting and refusal of damaged values.

#include "TimedEvent.h"
#include "Town.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <ostream>

#include <sstream>
#include <type_traits>
#include <utility>

namespace {

std::string recordOf(const TTimedEvent &e)
{
    std::stringbuf buf(std::ios::out);
    TRawOStream os(&buf);
    os << e;
    return buf.str();
}

TTimedEvent readEvent(const std::string &bytes, size_t *pConsumed = nullptr)
{
    std::stringbuf buf(bytes, std::ios::in);
    TRawIStream is(&buf);
    TTimedEvent e;
    is >> e;
    if (pConsumed)
        *pConsumed = static_cast<size_t>(buf.pubseekoff(0, std::ios::cur, std::ios::in));
    return e;
}

std::string eventRecord(const std::string &name, const std::string &message, int first = 0, int interval = 0,
                        const std::string &resources = zeros(28))
{
    return int32(static_cast<int>(name.size())) + name + int32(static_cast<int>(message.size())) + message + resources +
           bytes({0xFF, 0, first & 0xff, (first >> 8) & 0xff, interval & 0xff, (interval >> 8) & 0xff}) + zeros(16);
}

TEST(TimedEventRecord, DefaultIs58Bytes)
{
    std::string expected = zeros(8) + zeros(28) + bytes({0xFF, 0, 0, 0, 0, 0}) + zeros(16);
    EXPECT_EQ(hex(expected), hex(recordOf(TTimedEvent())));
}

TEST(TimedEventRecord, CustomisedEventRoundTrips)
{
    TTimedEvent e;
    e.setName("Harvest");
    e.setMessage("The fields\nare ripe.");
    TResourceQuantities q;
    q.set(TGameResourceType(2), -300);
    e.setResourceQuantities(q);
    e.setBApplyToPlayer(TPlayer(1), false);
    e.setBApplyToComputer(true);
    e.setFirstOccurence(300);
    e.setSubsequentInterval(336);

    std::string rec = recordOf(e);
    ASSERT_EQ(58u + 7 + 20, rec.size());
    EXPECT_EQ(hex(bytes({0xFD, 1, 0x2C, 0x01, 0x50, 0x01})), hex(rec.substr(8 + 7 + 20 + 28, 6)))
        << "players without player 1, computer flag, day 300, interval 336";
    size_t consumed = 0;
    TTimedEvent back = readEvent(rec + "tail", &consumed);
    EXPECT_EQ(rec.size(), consumed);
    EXPECT_TRUE(back == e);
    EXPECT_EQ(hex(rec), hex(recordOf(back)));
}

TEST(TimedEventRecord, EqualityComparesEveryField)
{
    TTimedEvent a;
    TTimedEvent b(a);
    EXPECT_TRUE(a == b);
    b.setBApplyToComputer(true);
    EXPECT_TRUE(a != b);
    b = a;
    b.setSubsequentInterval(7);
    EXPECT_TRUE(a != b);
    b = a;
    b.setBApplyToPlayer(TPlayer(7), false);
    EXPECT_TRUE(a != b);
}

TEST(TimedEventRecord, LastDayAndLongestIntervalAreAccepted)
{
    TTimedEvent e = readEvent(eventRecord("x", "", 671, 336));
    EXPECT_EQ(671u, e.getFirstOccurence());
    EXPECT_EQ(336u, e.getSubsequentInterval());
}

TEST(TimedEventRecord, LongNameIsCutAndLongestNameKept)
{
    const std::size_t max = TTimedEvent::s_kMaxNameLen;
    for (std::size_t length : {max, max + 1, max + 4096}) {
        TTimedEvent e = readEvent(eventRecord(std::string(length, 'n'), "m"));
        EXPECT_EQ(std::string(max, 'n'), e.getName()) << length;
        EXPECT_EQ("m", e.getMessage()) << length;
    }
}

TEST(TimedEventRecord, LongMessageIsCutAndEmptyNameKept)
{
    TTimedEvent e = readEvent(eventRecord("", std::string(350, 'q')));
    EXPECT_EQ(std::string(300, 'q'), e.getMessage());
    EXPECT_EQ("", e.getName());
}

struct TimedEventReject {
    const char *name;
    std::string input;
    const char *field;
};
// Cases print as their names (test listings stay readable and stable).
void PrintTo(const TimedEventReject &c, std::ostream *os) { *os << c.name; }


class TimedEventDamaged : public ::testing::TestWithParam<TimedEventReject> {};

TEST_P(TimedEventDamaged, IsRefused)
{
    try {
        readEvent(GetParam().input);
        FAIL() << "accepted";
    } catch (const TDamagedRecord &e) {
        EXPECT_EQ(GetParam().field, e.getField());
        EXPECT_EQ("timed event", e.getKind());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, TimedEventDamaged,
    ::testing::Values(TimedEventReject{"BlankName", eventRecord("  ", ""), "name"},
                      TimedEventReject{"NameWithNewline", eventRecord("a\nb", ""), "name"},
                      TimedEventReject{"NameWithTab", eventRecord("a\tb", ""), "name"},
                      TimedEventReject{"MessageWithTab", eventRecord("a", "x\ty"), "message"},
                      TimedEventReject{"Day672", eventRecord("a", "", 672, 0), "first occurrence"},
                      TimedEventReject{"NegativeDay", eventRecord("a", "", -1, 0), "first occurrence"},
                      TimedEventReject{"Interval337", eventRecord("a", "", 0, 337), "subsequent interval"},
                      TimedEventReject{"NegativeInterval", eventRecord("a", "", 0, -7), "subsequent interval"},
                      TimedEventReject{"ResourceOutOfRange", eventRecord("a", "", 0, 0, zeros(24) + int32(100000)),
                                       "resource amount"}),
    [](const ::testing::TestParamInfo<TimedEventReject> &info) { return std::string(info.param.name); });

TEST(TimedEventRecord, RefusedRecordLeavesTheEventUnchanged)
{
    TTimedEvent e;
    e.setName("Keep");
    std::stringbuf buf(eventRecord("New", "", 999, 0), std::ios::in);
    TRawIStream is(&buf);
    EXPECT_THROW(is >> e, TDamagedRecord);
    EXPECT_EQ("Keep", e.getName());
}

TEST(TimedEventSettersDeathTest, RefuseOutOfRangeDays)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    TTimedEvent e;
    e.setFirstOccurence(671);
    e.setSubsequentInterval(336);
    EXPECT_DEATH(e.setFirstOccurence(672), "kNumDaysPerYear");
    EXPECT_DEATH(e.setSubsequentInterval(337), "kNumDaysPerYear");
    EXPECT_DEATH(e.setName(" \t"), "isValidName");
    e.setName(std::string(TTimedEvent::s_kMaxNameLen, 'n'));
    EXPECT_DEATH(e.setName(std::string(TTimedEvent::s_kMaxNameLen + 1, 'n')), "isValidName");
}

} // namespace

// A town event is never written or read through the base event's short
// record by mistake: those stream operators do not take it.
namespace {
template <class T, class = void>
struct TStreamsOut : std::false_type {};
template <class T>
struct TStreamsOut<T, std::void_t<decltype(std::declval<TRawOStream &>() << std::declval<const T &>())>>
    : std::true_type {};
template <class T, class = void>
struct TStreamsIn : std::false_type {};
template <class T>
struct TStreamsIn<T, std::void_t<decltype(std::declval<TRawIStream &>() >> std::declval<T &>())>> : std::true_type {};
} // namespace

TEST(TownTimedEventRecord, BaseStreamOperatorsRefuseTownEvents)
{
    EXPECT_TRUE(TStreamsOut<TTimedEvent>::value);
    EXPECT_TRUE(TStreamsIn<TTimedEvent>::value);
    EXPECT_FALSE(TStreamsOut<TTown::TTimedEvent>::value);
    EXPECT_FALSE(TStreamsIn<TTown::TTimedEvent>::value);
}
