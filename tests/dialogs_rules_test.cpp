// Rules of the dialogs that need no map: the framework's helpers, the sign
// dialog, the timed-event window's general page and resource amounts, the
// timed events list and the find list.

#include "DialogText.h"
#include "FindList.h"
#include "SignRules.h"
#include "TimedEventListRules.h"
#include "TimedEventRules.h"

#include "Hero.h"
#include "MapEditorText.h"
#include "ObjectSpecializations.h"
#include "Town.h"
#include "support/GameData.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// ------------------------------------------------------------- framework

TEST(DialogFramework, DigitsOfEntryLimits)
{
    EXPECT_EQ(1u, TDigits<9>::getDigits());
    EXPECT_EQ(2u, TDigits<99>::getDigits());
    EXPECT_EQ(4u, TDigits<9999>::getDigits());
    EXPECT_EQ(8u, TDigits<99999999>::getDigits());
}

TEST(DialogFramework, BlankTextIsEmptyOrWhiteSpaceOnly)
{
    struct {
        const char *text;
        bool blank;
    } cases[] = {{"", true}, {"   ", true}, {"\t", true}, {" \t \n", true}, {"a", false}, {"  x ", false}, {"\x85", false}};
    for (const auto &c : cases)
        EXPECT_EQ(c.blank, isBlankText(c.text)) << '"' << c.text << '"';
}

TEST(DialogFramework, OneLineTextsLoseTabsAndLineBreaksMessagesOnlyTabs)
{
    EXPECT_EQ("a b c d", oneLineText("a\tb\nc\rd", 100));
    EXPECT_EQ("a b\nc", messageText("a\tb\nc", 100));
    EXPECT_EQ("abc", oneLineText("abcdef", 3));
    EXPECT_EQ("ab", messageText("ab", 3));
}

TEST(DialogFramework, LengthGuardStopsOnlyAtTheLimit)
{
    EXPECT_TRUE(mayInsertText(0, 150));
    EXPECT_TRUE(mayInsertText(149, 150)); // a paste one below the limit goes in whole
    EXPECT_FALSE(mayInsertText(150, 150));
    EXPECT_FALSE(mayInsertText(400, 300));
    EXPECT_FALSE(mayInsertText(0, 0));
}

TEST(DialogFramework, StickyModifiedFlagStaysSet)
{
    bool modified = false;
    updateModified(&modified, false);
    EXPECT_FALSE(modified);
    updateModified(&modified, true);
    updateModified(&modified, false);
    EXPECT_TRUE(modified);
}

TEST(DialogFramework, DisableOKCounterReportsOnlyTheEdges)
{
    TDisableOKCounter c;
    EXPECT_TRUE(c.isOKEnabled());
    EXPECT_TRUE(c.onDisableOK());
    EXPECT_FALSE(c.onDisableOK());
    EXPECT_FALSE(c.isOKEnabled());
    EXPECT_FALSE(c.onEnableOK());
    EXPECT_TRUE(c.onEnableOK());
    EXPECT_TRUE(c.isOKEnabled());
    c.onDisableOK();
    c.reset();
    EXPECT_EQ(0u, c.getCount());
}

TEST(DialogFrameworkDeathTest, DisableOKCounterNeverGoesBelowZero)
{
    TDisableOKCounter c;
    EXPECT_DEATH(c.onEnableOK(), "_m_count > 0");
}

// ------------------------------------------------------------------ sign

TEST(SignRules, OKWithoutChangeWritesTheSameTextUnmodified)
{
    TTestObject<TSign> sign(makeTestTemplate(SIGN));
    sign.setText("Beware");
    TSignRules rules(sign);
    rules.init();
    EXPECT_EQ("Beware", rules.getText());
    rules.read("Beware");
    EXPECT_FALSE(rules.wasModified());
    rules.apply(&sign);
    EXPECT_EQ("Beware", sign.getText());
}

TEST(SignRules, LongPastedMessageIsCutAndTabsFiltered)
{
    TTestObject<TSign> sign(makeTestTemplate(SIGN));
    TSignRules rules(sign);
    rules.init();
    rules.read(std::string(200, 'x') + "\t");
    EXPECT_EQ(std::string(150, 'x'), rules.getText());
    rules.read("a\tb");
    EXPECT_EQ("a b", rules.getText());
    EXPECT_TRUE(rules.wasModified());
    rules.read(""); // back to the sign's own text: still modified
    EXPECT_TRUE(rules.wasModified());
    rules.apply(&sign);
    EXPECT_EQ("", sign.getText());
    rules.init();
    EXPECT_FALSE(rules.wasModified());
}

// ---------------------------------------------------- timed event window

class TimedEventRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }

    static TTimedEventGeneralWidgets widgetsOf(const TTimedEventGeneralRules &r)
    {
        TTimedEventGeneralWidgets w;
        w.m_name = r.getName();
        w.m_message = r.getMessage();
        w.m_bApplyToComputer = r.getBApplyToComputer();
        for (int p = 0; p < kNumPlayers; ++p)
            w.m_applyToPlayers.set(p, r.getBApplyToPlayer(TPlayer(p)));
        w.m_daySpin = r.getDaySpinValue();
        w.m_intervalItem = static_cast<int>(r.getIntervalItem());
        return w;
    }
};

TEST_F(TimedEventRulesTest, RepeatChoicesInComboOrder)
{
    const unsigned days[] = {0, 1, 2, 3, 4, 5, 6, 7, 14, 21, 28};
    const TSubsequentIntervalEntryInfo *e = getSubsequentIntervalEntries();
    for (unsigned i = 0; i < kNumSubsequentIntervalEntries; ++i) {
        EXPECT_EQ(days[i], e[i].m_numDays);
        EXPECT_EQ(i, nearestSubsequentIntervalItem(days[i]));
        ASSERT_NE(nullptr, *e[i].m_pName);
    }
    EXPECT_STREQ(kNeverStr, *e[0].m_pName);
    EXPECT_STREQ(kEvery28DaysStr, *e[10].m_pName);
    EXPECT_EQ(8u, nearestSubsequentIntervalItem(11)); // 14 is nearer than 7
    EXPECT_EQ(7u, nearestSubsequentIntervalItem(10));
    EXPECT_EQ(7u, nearestSubsequentIntervalItem(9));
    EXPECT_EQ(10u, nearestSubsequentIntervalItem(336));
}

TEST_F(TimedEventRulesTest, NewEventStartsWithOKInsensitiveUntilANameIsTyped)
{
    TTimedEvent event;
    TTimedEventGeneralRules rules(event, TPlayerMask(0x0f));
    EXPECT_FALSE(rules.isOKEnabled());
    EXPECT_FALSE(rules.onNameChanged("   "));
    EXPECT_FALSE(rules.onNameChanged(" \t "));
    EXPECT_TRUE(rules.onNameChanged("Rain"));
    EXPECT_FALSE(rules.onNameChanged(""));
}

// A name longer than the entry takes (a paste, a program) is cut to the
// longest name a map file keeps whole; the longest is kept.
TEST_F(TimedEventRulesTest, NameIsCutToTheLongestAMapKeeps)
{
    const std::size_t max = TTimedEvent::s_kMaxNameLen;
    for (std::size_t length : {max, max + 1, max + 1000}) {
        TTimedEvent event;
        TTimedEventGeneralRules rules(event, TPlayerMask(0x0f));
        TTimedEventGeneralWidgets w = widgetsOf(rules);
        w.m_name = std::string(length, 'n');
        rules.read(w);
        EXPECT_EQ(std::string(max, 'n'), rules.getName()) << length;
        rules.apply(&event);
        EXPECT_EQ(std::string(max, 'n'), event.getName()) << length;
    }
}

TEST_F(TimedEventRulesTest, UnchangedReadIsNotModified)
{
    TTimedEvent event;
    event.setName("Feast");
    event.setSubsequentInterval(7);
    event.setFirstOccurence(10);
    TTimedEventGeneralRules rules(event, TPlayerMask(0xff));
    EXPECT_EQ(11, rules.getDaySpinValue());
    EXPECT_EQ(7u, rules.getIntervalItem());
    rules.read(widgetsOf(rules));
    EXPECT_FALSE(rules.wasModified());
}

TEST_F(TimedEventRulesTest, DayIsClampedToTheYearAndCountedFromOne)
{
    TTimedEvent event;
    event.setName("x");
    struct {
        int spin;
        unsigned stored;
    } cases[] = {{0, 0}, {-5, 0}, {1, 0}, {300, 299}, {672, 671}, {673, 671}, {100000, 671}};
    for (const auto &c : cases) {
        TTimedEventGeneralRules rules(event, TPlayerMask(0xff));
        TTimedEventGeneralWidgets w = widgetsOf(rules);
        w.m_daySpin = c.spin;
        rules.read(w);
        EXPECT_EQ(c.stored, rules.getFirstOccurence()) << c.spin;
        TTimedEvent out(event);
        rules.apply(&out);
        EXPECT_EQ(c.stored, out.getFirstOccurence());
    }
}

TEST_F(TimedEventRulesTest, AbsentPlayersKeepTheirFlags)
{
    TTimedEvent event;
    event.setName("x");
    event.setBApplyToPlayer(TPlayer(5), false);
    TTimedEventGeneralRules rules(event, TPlayerMask(0x03)); // players 0 and 1 present
    EXPECT_TRUE(rules.isPlayerSensitive(TPlayer(1)));
    EXPECT_FALSE(rules.isPlayerSensitive(TPlayer(5)));
    TTimedEventGeneralWidgets w = widgetsOf(rules);
    w.m_applyToPlayers.reset(); // every toggle cleared, absent ones too
    rules.read(w);
    EXPECT_TRUE(rules.wasModified());
    TTimedEvent out(event);
    rules.apply(&out);
    EXPECT_FALSE(out.getBApplyToPlayer(TPlayer(0)));
    EXPECT_FALSE(out.getBApplyToPlayer(TPlayer(1)));
    EXPECT_TRUE(out.getBApplyToPlayer(TPlayer(2)));
    EXPECT_FALSE(out.getBApplyToPlayer(TPlayer(5)));
}

TEST_F(TimedEventRulesTest, IntervalNoChoiceNamesIsKeptUntilAnotherIsPicked)
{
    TTimedEvent event;
    event.setName("x");
    event.setSubsequentInterval(100);
    TTimedEventGeneralRules rules(event, TPlayerMask(0xff));
    EXPECT_EQ(10u, rules.getIntervalItem()); // 28 days is the nearest
    rules.read(widgetsOf(rules));
    EXPECT_EQ(100u, rules.getSubsequentInterval());
    EXPECT_FALSE(rules.wasModified());
    TTimedEventGeneralWidgets w = widgetsOf(rules);
    w.m_intervalItem = 8;
    rules.read(w);
    EXPECT_EQ(14u, rules.getSubsequentInterval());
    EXPECT_TRUE(rules.wasModified());
}

TEST_F(TimedEventRulesTest, TextsAreFilteredAndCut)
{
    TTimedEvent event;
    TTimedEventGeneralRules rules(event, TPlayerMask(0xff));
    TTimedEventGeneralWidgets w = widgetsOf(rules);
    w.m_name = "Gold\trush\n";
    w.m_message = std::string(290, 'm') + "\tend of a long message";
    rules.read(w);
    TTimedEvent out;
    rules.apply(&out);
    EXPECT_EQ("Gold rush ", out.getName());
    EXPECT_EQ(300u, out.getMessage().size());
    EXPECT_EQ(std::string::npos, out.getMessage().find('\t'));
}

TEST_F(TimedEventRulesTest, SignedAmountsFollowTheGiveToggle)
{
    TResourceQuantities q;
    q.set(TGameResourceType(0), -5);
    q.set(TGameResourceType(1), 7);
    q.set(TGameResourceType(6), 5000);
    q.set(TGameResourceType(5), -99999);
    TResourceQuantitiesRules rules(q);
    rules.init();
    EXPECT_TRUE(rules.getBGive(0));
    EXPECT_EQ(5, rules.getSpinValue(0));
    EXPECT_FALSE(rules.getBGive(1));
    EXPECT_EQ(255, rules.getSpinValue(6));
    EXPECT_EQ(255, rules.getSpinValue(5));

    bool give[kNumGameResourceTypes];
    int spin[kNumGameResourceTypes];
    bool edited[kNumGameResourceTypes] = {};
    for (int r = 0; r < kNumGameResourceTypes; ++r) {
        give[r] = rules.getBGive(r);
        spin[r] = rules.getSpinValue(r);
    }
    EXPECT_FALSE(rules.read(give, spin, edited)); // large amounts survive an untouched spin
    EXPECT_EQ(5000, rules.getResourceQuantities().get(TGameResourceType(6)));
    EXPECT_EQ(-99999, rules.getResourceQuantities().get(TGameResourceType(5)));

    give[0] = false; // -5 becomes +5
    spin[6] = 200;   // a touched spin takes its value
    edited[6] = true;
    EXPECT_TRUE(rules.read(give, spin, edited));
    EXPECT_EQ(5, rules.getResourceQuantities().get(TGameResourceType(0)));
    EXPECT_EQ(200, rules.getResourceQuantities().get(TGameResourceType(6)));
    EXPECT_EQ(7, rules.getResourceQuantities().get(TGameResourceType(1)));
}

// An amount the spin cannot show (above 255) shows 255; confirming keeps it
// unless the user changed that spin, and a changed spin gives its value,
// 255 itself too.
TEST_F(TimedEventRulesTest, AmountsAboveTheSpinStayUnlessTheirSpinWasChanged)
{
    const struct {
        const char *what;
        int amount;
        bool edited, give;
        int spin;
        int expected;
    } cases[] = {
        {"large amount, spin untouched", 1000, false, false, 255, 1000},
        {"large loss, spin untouched", -1000, false, true, 255, -1000},
        {"large amount, give toggled alone", 1000, false, true, 255, -1000},
        {"large amount set to 255", 1000, true, false, 255, 255},
        {"large loss set to 255", -99999, true, true, 255, -255},
        {"large amount set lower", 300, true, false, 254, 254},
        {"256 set to 255", 256, true, false, 255, 255},
        {"255 untouched", 255, false, false, 255, 255},
        {"small amount set to 255", 7, true, false, 255, 255},
        {"small amount untouched", 7, false, false, 7, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TResourceQuantities q;
        q.set(TGameResourceType(3), c.amount);
        TResourceQuantitiesRules rules(q);
        rules.init();
        EXPECT_EQ(std::min(std::abs(c.amount), 255), rules.getSpinValue(3));
        bool give[kNumGameResourceTypes] = {};
        int spin[kNumGameResourceTypes] = {};
        bool edited[kNumGameResourceTypes] = {};
        give[3] = c.give;
        spin[3] = c.spin;
        edited[3] = c.edited;
        EXPECT_EQ(c.expected != c.amount, rules.read(give, spin, edited));
        EXPECT_EQ(c.expected, rules.getResourceQuantities().get(TGameResourceType(3)));
    }
}

// ---------------------------------------------------- timed events list

TTimedEvent eventOn(unsigned day, const char *name)
{
    TTimedEvent e;
    e.setName(name);
    e.setFirstOccurence(day);
    return e;
}

std::string namesOf(const TTimedEventListRules &list)
{
    std::string s;
    for (const TTimedEvent &e : list.getItems())
        s += e.getName();
    return s;
}

TEST(TimedEventListRules, OpensInDayOrderKeepingOneDaysOrderAndReportsTheChange)
{
    std::vector<TTimedEvent> map = {eventOn(5, "a"), eventOn(1, "b"), eventOn(5, "c"), eventOn(3, "d")};
    TTimedEventListRules list;
    list.init(map);
    EXPECT_EQ("bdac", namesOf(list));
    EXPECT_FALSE(list.canEdit());
    list.read(map);
    EXPECT_TRUE(list.wasModified());
    EXPECT_EQ("bdac", [&] { std::string s; for (auto &e : list.getResult()) s += e.getName(); return s; }());
}

TEST(TimedEventListRules, AddGoesAfterEveryEventOfTheSameOrAnEarlierDay)
{
    TTimedEventListRules list;
    list.init({eventOn(1, "a"), eventOn(5, "b"), eventOn(5, "c"), eventOn(9, "d")});
    EXPECT_EQ(3, list.add(eventOn(5, "n")));
    EXPECT_EQ("abcnd", namesOf(list));
    EXPECT_EQ(3, list.getSelection());
    EXPECT_FALSE(list.canMoveDown());
    EXPECT_TRUE(list.canMoveUp());
}

TEST(TimedEventListRules, EditMovesToItsDayKeepingItsPlaceAmongThatDay)
{
    struct {
        unsigned newDay;
        const char *order;
        int index;
    } cases[] = {
        {5, "abXcd", 2}, // same day: stays second of day 5
        {3, "aXbcd", 1}, // after days 1..3, before the others of day 5
        {9, "abcXd", 3}, // day 9: before the day-9 event that came after it
        {0, "Xabcd", 0},
    };
    for (const auto &c : cases) {
        TTimedEventListRules list;
        list.init({eventOn(1, "a"), eventOn(5, "b"), eventOn(5, "x"), eventOn(5, "c"), eventOn(9, "d")});
        list.select(2);
        EXPECT_EQ(c.index, list.replaceSelected(eventOn(c.newDay, "X")));
        EXPECT_EQ(c.order, namesOf(list));
        EXPECT_EQ(c.index, list.getSelection());
    }
}

TEST(TimedEventListRules, MovesOnlyWithinOneDay)
{
    TTimedEventListRules list;
    list.init({eventOn(1, "a"), eventOn(5, "b"), eventOn(5, "c"), eventOn(9, "d")});
    list.select(0);
    EXPECT_FALSE(list.canMoveUp());
    EXPECT_FALSE(list.canMoveDown());
    list.select(1);
    EXPECT_FALSE(list.canMoveUp());
    ASSERT_TRUE(list.canMoveDown());
    list.moveDown();
    EXPECT_EQ("acbd", namesOf(list));
    EXPECT_EQ(2, list.getSelection());
    EXPECT_TRUE(list.canMoveUp());
    EXPECT_FALSE(list.canMoveDown());
    list.moveUp();
    EXPECT_EQ("abcd", namesOf(list));
}

TEST(TimedEventListRules, CapAndSelectionAfterRemoval)
{
    TTimedEventListRules list;
    std::vector<TTimedEvent> events(50, eventOn(2, "e"));
    list.init(events);
    EXPECT_FALSE(list.canAdd());
    list.select(49);
    list.removeSelected();
    EXPECT_TRUE(list.canAdd());
    EXPECT_EQ(48, list.getSelection()); // the last removed: the new last
    list.select(10);
    list.removeSelected();
    EXPECT_EQ(10, list.getSelection());
    list.removeAll();
    EXPECT_EQ(-1, list.getSelection());
    EXPECT_FALSE(list.canRemoveAll());
    EXPECT_FALSE(list.canEdit());
    list.read(events);
    EXPECT_TRUE(list.wasModified());
    list.init(events);
    list.read(events);
    EXPECT_FALSE(list.wasModified());
}

// ------------------------------------------------------------- find list

class FindListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

TEST_F(FindListTest, GroupsInOrderWithTheirTables)
{
    const TAFindWhatEntry &list = getAFindWhatEntry();
    ASSERT_FALSE(list.empty());
    EXPECT_LE(list.size(), 504u);
    EXPECT_EQ(&list, &getAFindWhatEntry());

    // Group 1: whole types, ascending, with names, without the excluded ones.
    const std::set<int> excluded = {0, 3, 16, 17, 18, 19, 20, 33, 139, 140, 141, 142, 144, 145, 146};
    size_t i = 0;
    int last = -1;
    for (; i < list.size() && list[i].m_extra == -1; ++i) {
        EXPECT_GT(list[i].m_type, last);
        last = list[i].m_type;
        EXPECT_EQ(0u, excluded.count(list[i].m_type)) << list[i].m_type;
        EXPECT_STRNE("", list[i].m_pName);
        EXPECT_STREQ(akAdvObjectTypeTraits[list[i].m_type].m_name, list[i].m_pName);
    }
    size_t numNamed = 0;
    for (int t = 0; t < MAX_EVENT_TYPE; ++t)
        if (akAdvObjectTypeTraits[t].m_name && *akAdvObjectTypeTraits[t].m_name && !excluded.count(t))
            ++numNamed;
    EXPECT_EQ(numNamed, i);

    // Then the subtype groups in this order, each ascending from 0.
    struct {
        int type;
        int count;
    } groups[] = {{ARTIFACT, -1}, {CREATURE_BANK, 7}, {CREATURE_GENERATOR_1, 59}, {CREATURE_GENERATOR_4, 2},
                  {GARRISON, 2},  {HERO, 16},         {MINE, 8},                  {MONSTER, 118},
                  {RESOURCE, 7},  {TOWN, 8}};
    for (const auto &g : groups) {
        int n = 0;
        int prev = -1;
        for (; i < list.size() && list[i].m_type == g.type; ++i, ++n) {
            EXPECT_GT(list[i].m_extra, prev);
            prev = list[i].m_extra;
        }
        if (g.count >= 0) {
            EXPECT_EQ(g.count, n) << g.type;
        }
    }
    EXPECT_EQ(list.size(), i);
}

TEST_F(FindListTest, SpecialArtifactsAreAbsentAndNamesComeFromTheTables)
{
    int numSpecial = 0;
    for (int a = 0; a < kNumArtifacts; ++a) {
        bool special = (akArtifactTraits[a].m_class & ArtifactClassSpecial) != 0;
        numSpecial += special;
        int entry = findWhatEntryOf(ARTIFACT, a);
        EXPECT_EQ(special, entry < 0) << a;
        if (entry >= 0) {
            EXPECT_STREQ(akArtifactTraits[a].m_name, getAFindWhatEntry()[entry].m_pName);
        }
    }
    EXPECT_GT(numSpecial, 0);
    int monster = findWhatEntryOf(MONSTER, 3);
    ASSERT_GE(monster, 0);
    EXPECT_STREQ(akCreatureTypeTraits[3].m_singularName, getAFindWhatEntry()[monster].m_pName);
    int town = findWhatEntryOf(TOWN, 7);
    ASSERT_GE(town, 0);
    EXPECT_STREQ(TTown::s_akTypeTraits[7].m_name, getAFindWhatEntry()[town].m_pName);
    EXPECT_EQ(-1, findWhatEntryOf(0, -1));
    EXPECT_EQ(-1, findWhatEntryOf(CREATURE_BANK, -1));
}

TEST(FindMatch, ExtraMinusOneMatchesTheWholeType)
{
    EXPECT_TRUE(findMatches(MONSTER, -1, MONSTER, 12));
    EXPECT_TRUE(findMatches(MONSTER, 12, MONSTER, 12));
    EXPECT_FALSE(findMatches(MONSTER, 12, MONSTER, 13));
    EXPECT_FALSE(findMatches(MONSTER, -1, ARTIFACT, 12));
}

} // namespace
