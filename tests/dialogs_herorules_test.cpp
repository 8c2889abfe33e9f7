// Rules of the army editor and of the hero sheets' general page, without
// their widgets: the stack transitions with their notifications, stored
// values the widgets cannot show, the name and portrait customisation, the
// OK gating requests, the experience and patrol values, and the artifacts
// the sheet writes.

#include "ArmyDlg.h"
#include "ArmyRules.h"
#include "HeroGeneralRules.h"
#include "HeroPropsSheet.h"

#include "Hero.h"
#include "support/GameData.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// ------------------------------------------------------------- army editor

struct TRecordingArmyClient : TArmyDlgClient {
    std::vector<std::pair<unsigned int, unsigned int>> calls;
    void onNumOccupiedStacksChanged(unsigned int newCount, unsigned int oldCount) override
    {
        calls.emplace_back(newCount, oldCount);
    }
};

TArmy armyOf(std::initializer_list<std::pair<int, unsigned int>> stacks)
{
    TArmy army;
    unsigned int n = 0;
    for (const auto &s : stacks) {
        if (s.first != eCreatureNone)
            army[n] = TCreatureStack(TCreatureType(s.first), s.second);
        ++n;
    }
    return army;
}

TEST(ArmyRules, StackTransitionsShowCountAndNotify)
{
    enum TAction { eSelect, eEdit };
    struct {
        const char *what;
        int startType;            // stack 0's stored creature (-1 none)
        unsigned int startQty;
        TAction action;
        int type;                 // eSelect: the row's creature
        const char *text;         // eEdit: the field's new text
        int endType;
        const char *endText;
        bool editable;
        unsigned int endCount;    // stack 1 always holds one creature
        std::vector<std::pair<unsigned int, unsigned int>> calls;
    } cases[] = {
        {"none to creature", -1, 0, eSelect, 5, "", 5, "1", true, 2, {{2, 1}}},
        {"creature to another", 3, 40, eSelect, 7, "", 7, "1", true, 2, {}},
        {"creature to same", 3, 40, eSelect, 3, "", 3, "40", true, 2, {}},
        {"creature to none", 3, 40, eSelect, -1, "", -1, "", false, 1, {{1, 2}}},
        {"none to none", -1, 0, eSelect, -1, "", -1, "", false, 1, {}},
        {"quantity emptied", 3, 40, eEdit, 0, "", -1, "", false, 1, {{1, 2}}},
        {"quantity typed 0", 3, 40, eEdit, 0, "0", -1, "", false, 1, {{1, 2}}},
        {"quantity typed 0000", 3, 40, eEdit, 0, "0000", -1, "", false, 1, {{1, 2}}},
        {"quantity changed", 3, 40, eEdit, 0, "250", 3, "250", true, 2, {}},
        {"quantity of an empty stack", -1, 0, eEdit, 0, "12", -1, "", false, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TRecordingArmyClient client;
        TArmyRules rules(&client);
        rules.init(armyOf({{c.startType, c.startQty}, {9, 2}}));
        EXPECT_TRUE(client.calls.empty()); // filling tells nothing
        if (c.action == eSelect)
            rules.selectType(0, TCreatureType(c.type));
        else
            rules.editQuantity(0, c.text);
        EXPECT_EQ(c.endType, rules.shownType(0));
        EXPECT_EQ(c.endText, rules.shownText(0));
        EXPECT_EQ(c.editable, rules.isQuantityEditable(0));
        EXPECT_EQ(c.endCount, rules.getNumOccupiedStacks());
        EXPECT_EQ(c.calls, client.calls);
    }
}

TEST(ArmyRules, OKWritesTheStacksAndKeepsModifiedSticky)
{
    TRecordingArmyClient client;
    TArmyRules rules(&client);
    const TArmy given = armyOf({{3, 40}, {-1, 0}, {117, 9999}});
    rules.init(given);
    rules.ok();
    EXPECT_EQ(given, rules.getArmy());
    EXPECT_FALSE(rules.wasModified());

    rules.editQuantity(0, "41");
    rules.selectType(1, TCreatureType(0));
    rules.editQuantity(1, "12a"); // read later as 12
    rules.ok();
    EXPECT_EQ(armyOf({{3, 41}, {0, 12}, {117, 9999}}), rules.getArmy());
    EXPECT_TRUE(rules.wasModified());

    rules.editQuantity(0, "40");
    rules.selectType(1, eCreatureNone);
    rules.ok();
    EXPECT_EQ(given, rules.getArmy());
    EXPECT_TRUE(rules.wasModified()); // sticky
    rules.init(given);
    EXPECT_FALSE(rules.wasModified());
}

TEST(ArmyRules, AnEmptyArmyShowsSevenEmptyStacks)
{
    TRecordingArmyClient client;
    TArmyRules rules(&client);
    rules.init(TArmy());
    for (unsigned int n = 0; n < 7; ++n) {
        EXPECT_EQ(eCreatureNone, rules.shownType(n));
        EXPECT_EQ("", rules.shownText(n));
        EXPECT_FALSE(rules.isQuantityEditable(n));
    }
    EXPECT_EQ(0u, rules.getNumOccupiedStacks());
    rules.ok();
    EXPECT_EQ(TArmy(), rules.getArmy());
    EXPECT_FALSE(rules.wasModified());
}

TEST(ArmyRules, SwitchedOffShowsNothingYetKeepsTheStacks)
{
    TRecordingArmyClient client;
    TArmyRules rules(&client);
    rules.init(armyOf({{3, 40}, {5, 7}}));
    rules.editQuantity(1, "70");
    rules.enable(false);
    for (unsigned int n = 0; n < 7; ++n) {
        EXPECT_EQ(eCreatureNone, rules.shownType(n));
        EXPECT_EQ("", rules.shownText(n));
        EXPECT_FALSE(rules.isQuantityEditable(n));
    }
    EXPECT_EQ(2u, rules.getNumOccupiedStacks());
    rules.ok();
    EXPECT_EQ(armyOf({{3, 40}, {5, 70}}), rules.getArmy());
    rules.enable(true);
    EXPECT_EQ(5, rules.shownType(1));
    EXPECT_EQ("70", rules.shownText(1));
    EXPECT_TRUE(client.calls.empty());
}

TEST(ArmyRules, StoredStacksTheFieldsCannotShowAreKeptUntilEdited)
{
    // A creature with quantity 0 and a quantity without a creature, as a map
    // file may hold them.
    TArmy stored;
    TCreatureStack zero;
    zero.setCreatureType(TCreatureType(4));
    stored[0] = zero;
    TCreatureStack orphan;
    orphan.setQuantity(12);
    stored[1] = orphan;
    stored[2] = TCreatureStack(TCreatureType(6), 3);

    TRecordingArmyClient client;
    TArmyRules rules(&client);
    rules.init(stored);
    EXPECT_EQ(eCreatureNone, rules.shownType(0));
    EXPECT_EQ(eCreatureNone, rules.shownType(1));
    EXPECT_EQ(1u, rules.getNumOccupiedStacks());
    rules.ok();
    EXPECT_EQ(stored, rules.getArmy());
    EXPECT_FALSE(rules.wasModified());

    rules.selectType(0, TCreatureType(8));
    rules.ok();
    TArmy edited = stored;
    edited[0] = TCreatureStack(TCreatureType(8), 1);
    EXPECT_EQ(edited, rules.getArmy());
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{2, 1}}), client.calls);
}

TEST(ArmyRules, QuantityTexts)
{
    struct {
        const char *text;
        unsigned int value;
    } cases[] = {{"", 0},      {"0", 0},     {"7", 7},       {" 7", 7},     {"12a", 12},
                 {"9999", 9999}, {"99999", 9999}, {"-3", 0}, {"abc", 0}, {"+5", 5}};
    for (const auto &c : cases)
        EXPECT_EQ(c.value, TArmyRules::readQuantity(c.text)) << '"' << c.text << '"';
}

TEST(ArmyRules, CountMatchesTheStacksAfterAnySequence)
{
    std::mt19937 random(17);
    TRecordingArmyClient client;
    TArmyRules rules(&client);
    rules.init(armyOf({{3, 40}, {-1, 0}, {5, 1}}));
    unsigned int count = rules.getNumOccupiedStacks();
    for (int step = 0; step < 2000; ++step) {
        const unsigned int n = random() % 7;
        switch (random() % 4) {
        case 0:
            rules.selectType(n, TCreatureType(static_cast<int>(random() % 119) - 1));
            break;
        case 1:
            rules.editQuantity(n, std::to_string(random() % 20));
            break;
        case 2:
            rules.enable(!rules.isEnabled());
            break;
        default:
            rules.editQuantity(n, "");
        }
        for (const auto &call : client.calls) {
            ASSERT_EQ(count, call.second);
            ASSERT_NE(call.first, call.second);
            count = call.first;
        }
        client.calls.clear();
        unsigned int occupied = 0;
        for (unsigned int s = 0; s < 7; ++s)
            occupied += rules.isOccupied(s) ? 1 : 0;
        ASSERT_EQ(occupied, rules.getNumOccupiedStacks());
        ASSERT_EQ(count, occupied);
    }
}

// ------------------------------------------------------------- general page

struct TRecordingParent : THeroPropsGeneralPageParentSheet {
    int requests = 0; // outstanding requests to disable OK
    void onEnableOK() override
    {
        ASSERT_GT(requests, 0);
        --requests;
    }
    void onDisableOK() override { ++requests; }
};

class HeroGeneralRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

TEST_F(HeroGeneralRules, NameCustomisationKeepsTheTypedNameAndBalancesItsRequest)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 2), TPlayer(1), 3u);
    TRecordingParent parent;
    THeroGeneralRules rules(&parent, hero);
    rules.init(hero.getClass(), hero.getProtoNum());
    EXPECT_FALSE(rules.isNameCustomized());
    EXPECT_EQ(hero.getDefaultName(), rules.shownName());

    rules.customizeName(true);
    rules.editName("Vel\tmar");
    EXPECT_EQ("Vel mar", rules.shownName());
    rules.customizeName(false);
    EXPECT_EQ(hero.getDefaultName(), rules.shownName());
    rules.customizeName(true);
    EXPECT_EQ("Vel mar", rules.shownName()); // the typed name, not the default

    struct {
        const char *action;
        int requests;
    } steps[] = {{"edit:", 1},    {"edit:  ", 1}, {"edit:a", 0}, {"edit:", 1}, {"off", 0},
                 {"on", 1},       {"off", 0},     {"edit-off", 0}, {"on", 1},  {"edit:b", 0}};
    for (const auto &s : steps) {
        const std::string action = s.action;
        if (action == "on")
            rules.customizeName(true);
        else if (action == "off")
            rules.customizeName(false);
        else if (action.compare(0, 5, "edit:") == 0)
            rules.editName(action.substr(5));
        EXPECT_EQ(s.requests, parent.requests) << action;
        EXPECT_EQ(s.requests == 1, rules.blocksOK()) << action;
    }
    rules.ok("0", 0);
    EXPECT_EQ("b", rules.getName());
}

TEST_F(HeroGeneralRules, ABlankCustomNameFromAFileOpensHoldingOK)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 0), TPlayer(0), 0u);
    hero.setBCustomName(true);
    hero.setName("   ");
    TRecordingParent parent;
    THeroGeneralRules rules(&parent, hero);
    rules.init(hero.getClass(), hero.getProtoNum());
    EXPECT_EQ("   ", rules.shownName());
    ASSERT_TRUE(rules.blocksOK());
    parent.onDisableOK(); // as the sheet counts it when its run starts
    rules.customizeName(false);
    EXPECT_EQ(0, parent.requests);
    rules.customizeName(true);
    EXPECT_EQ(1, parent.requests);
    rules.editName("Ada");
    EXPECT_EQ(0, parent.requests);
}

TEST_F(HeroGeneralRules, ExperienceTakesDigitsOnly)
{
    struct {
        const char *text;
        bool accepted;
    } inserts[] = {{"12a", false}, {"123", true}, {"", true}, {" 1", false}, {"-5", false}, {"99999999", true}};
    for (const auto &c : inserts)
        EXPECT_EQ(c.accepted, THeroGeneralRules::mayInsertExperience(c.text, -1)) << c.text;
    EXPECT_TRUE(THeroGeneralRules::mayInsertExperience("12a", 2)); // only the inserted length counts
    struct {
        const char *text;
        int value;
    } reads[] = {{"", 0}, {"0", 0}, {"18500", 18500}, {"99999999", 99999999}, {"123456789", 99999999}};
    for (const auto &c : reads)
        EXPECT_EQ(c.value, THeroGeneralRules::readExperience(c.text)) << c.text;
}

TEST_F(HeroGeneralRules, PatrolRowsAndRadiiBeyondTheList)
{
    struct {
        int patrol;
        int row;
        const char *text;
    } cases[] = {{-1, 0, ""}, {0, 1, ""}, {10, 11, ""}, {11, -1, "11"}, {127, -1, "127"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.patrol);
        TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 1), TPlayer(0), 0u);
        hero.setPatrol(c.patrol);
        TRecordingParent parent;
        THeroGeneralRules rules(&parent, hero);
        rules.init(hero.getClass(), hero.getProtoNum());
        EXPECT_EQ(c.row, rules.patrolRow());
        EXPECT_EQ(c.text, rules.patrolTextWithoutRow());
        rules.ok(std::to_string(hero.getExperience()), rules.patrolRow());
        EXPECT_EQ(c.patrol, rules.getPatrol());
        EXPECT_FALSE(rules.wasModified());
        rules.ok("0", 3);
        EXPECT_EQ(2, rules.getPatrol());
        EXPECT_TRUE(rules.wasModified());
    }
}

TEST_F(HeroGeneralRules, PortraitFollowsTheCustomisation)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 4), TPlayer(0), 5u);
    TRecordingParent parent;
    THeroGeneralRules rules(&parent, hero);
    rules.init(hero.getClass(), hero.getProtoNum());
    const int def = hero.getDefaultPortrait();
    EXPECT_EQ(def, rules.shownPortrait());
    EXPECT_EQ(def, rules.stripPosition());
    // OK without a change reports none, whatever custom portrait the hero
    // keeps behind its default.
    rules.ok("0", 0);
    EXPECT_FALSE(rules.wasModified());
    EXPECT_EQ(hero.getCustomPortrait(), rules.getPortrait());

    rules.customizePortrait(true);
    EXPECT_EQ(def, rules.shownPortrait()); // starts from the default
    rules.scrollPortrait(129);
    rules.scrollPortrait(130); // beyond the table: ignored
    rules.scrollPortrait(-1);
    EXPECT_EQ(129, rules.shownPortrait());
    rules.ok("0", 0);
    EXPECT_TRUE(rules.getBCustomPortrait());
    EXPECT_EQ(129, rules.getPortrait());
    EXPECT_TRUE(rules.wasModified());
    rules.customizePortrait(false);
    EXPECT_EQ(def, rules.shownPortrait());
}

TEST_F(HeroGeneralRules, ARandomHeroHasNoDefaultPortrait)
{
    TTestObject<TRandomHero> hero(makeTestTemplate(RANDOM_HERO), TPlayer(2));
    ASSERT_FALSE(THeroGeneralRules::isValidPortrait(hero.getDefaultPortrait()));
    TRecordingParent parent;
    THeroGeneralRules rules(&parent, hero);
    rules.init(hero.getClass(), hero.getProtoNum());
    EXPECT_EQ(-1, rules.shownPortrait());
    EXPECT_EQ(0, rules.stripPosition());
    rules.ok("0", 0);
    EXPECT_FALSE(rules.wasModified());
    EXPECT_EQ(hero.getCustomPortrait(), rules.getPortrait());

    rules.customizePortrait(true); // a customised portrait is one of the table
    EXPECT_EQ(0, rules.shownPortrait());
    rules.scrollPortrait(17);
    rules.customizePortrait(false);
    EXPECT_EQ(-1, rules.shownPortrait());
    rules.ok("0", 0);
    EXPECT_FALSE(rules.wasModified());
}

TEST_F(HeroGeneralRules, AnotherIdentityShowsItsDefaultsUnlessCustomised)
{
    TTestObject<TPrison> prison(makeTestTemplate(PRISON), THeroClass(3), 1u);
    TRecordingParent parent;
    THeroGeneralRules rules(&parent, prison);
    rules.init(prison.getClass(), prison.getProtoNum());
    rules.setIdentity(THeroClass(6), 2);
    const THeroPrototype &proto = THero::s_akClassTraits[6].m_aPrototypes[2];
    EXPECT_EQ(proto.getName(), rules.shownName());
    EXPECT_EQ(proto.getPortrait(), rules.shownPortrait());
    rules.customizeName(true);
    rules.editName("Keeper");
    rules.customizePortrait(true);
    rules.scrollPortrait(3);
    rules.setIdentity(THeroClass(6), 4);
    EXPECT_EQ("Keeper", rules.shownName());
    EXPECT_EQ(3, rules.shownPortrait());
}

// ------------------------------------------------------------- sheet

class HeroSheetArtifacts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
    static TArtifact allowedIn(TArtifactSlot slot, TArtifact notThis = eArtifactNone)
    {
        for (int a = 1; a < kNumArtifacts; ++a)
            if (TArtifact(a) != notThis && artifactAllowedInSlot(TArtifact(a), slot))
                return TArtifact(a);
        return eArtifactNone;
    }
};

TEST_F(HeroSheetArtifacts, TheSlotThePageDoesNotEditKeepsItsArtifact)
{
    typedef THeroPrototype::TArtifactContainer TSet;
    const TArtifactSlot unedited = THeroPropsSheet::s_kUneditedSlot;
    // A prototype that carries an artifact there, whose hero customised must
    // not take it into its own set. The game's protoArtifact carry none (their
    // table gives a spell book at most): one is given one for this test and
    // gets its set back afterwards.
    const int heroClass = 2;
    const unsigned proto = 3;
    ASSERT_LT(proto, THero::s_akClassTraits[heroClass].m_numPrototypes);
    THeroPrototype &prototype = const_cast<THeroPrototype &>(THero::s_akClassTraits[heroClass].m_aPrototypes[proto]);
    const TSet prototypeSet = prototype.getArtifacts();
    struct TRestore {
        THeroPrototype &m_prototype;
        const TSet &m_set;
        ~TRestore() { m_prototype.setArtifacts(m_set); }
    } restore{prototype, prototypeSet};
    const TArtifact protoArtifact = allowedIn(unedited);
    ASSERT_NE(eArtifactNone, protoArtifact);
    TSet withUnedited = prototypeSet;
    withUnedited.setSlot(unedited, protoArtifact);
    prototype.setArtifacts(withUnedited);
    const TArtifact kept = allowedIn(unedited, protoArtifact);
    const TArtifact other = allowedIn(unedited, kept);
    const TArtifact inSlot0 = allowedIn(TArtifactSlot(0));
    ASSERT_NE(eArtifactNone, kept);
    ASSERT_NE(eArtifactNone, other);
    ASSERT_NE(eArtifactNone, inSlot0);

    TSet stored;
    stored.setSlot(unedited, kept);
    stored.setBackpack({inSlot0});
    const TSet storedWithout; // nothing there
    TSet fromPage; // what the page gives: slot 0 and a backpack, nothing in the unedited slot
    fromPage.setSlot(TArtifactSlot(0), inSlot0);
    TSet pageWithOther = fromPage;
    pageWithOther.setSlot(unedited, other);

    struct {
        const char *what;
        bool heroCustom; // the hero's flag before the sheet
        const TSet &stored;
        const TSet &page;
        TArtifact expected;
    } cases[] = {
        {"customised hero, stored set holds one", true, stored, fromPage, kept},
        {"default hero, stored set holds one", false, stored, fromPage, kept},
        {"customised hero, stored set holds none", true, storedWithout, fromPage, eArtifactNone},
        {"default hero customised, stored set holds none: not the prototype's", false, storedWithout, fromPage,
         eArtifactNone},
        {"the page's own artifact there stays", true, stored, pageWithOther, other},
        {"the page's own artifact there stays for a default hero", false, storedWithout, pageWithOther, other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, heroClass), TPlayer(0), proto);
        ASSERT_EQ(protoArtifact, hero.getDefaultArtifacts().getSlot(unedited));
        hero.setArtifacts(c.stored);
        hero.setBCustomArtifacts(c.heroCustom);
        const TSet written = THeroPropsSheet::artifactsToWrite(hero, c.page);
        EXPECT_EQ(c.expected, written.getSlot(unedited));
        EXPECT_EQ(inSlot0, written.getSlot(TArtifactSlot(0)));
        EXPECT_EQ(c.page.getBackpack(), written.getBackpack());
    }
}

} // namespace
