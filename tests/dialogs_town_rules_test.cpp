// Rules of the town property sheet's pages without their windows: the
// buildings tree over the requirement graph, the buildings page's customise
// and fort rules, the spells list, and the general page's owner, name and
// visiting hero tried on a private copy of the map.

#include "TownBuildingTree.h"
#include "TownGeneralRules.h"
#include "TownSpellRules.h"

#include "Hero.h"
#include "Spell.h"
#include "Town.h"
#include "support/GameData.h"
#include "support/MapPainting.h"
#include "support/TestMapFactory.h"
#include "support/TownTestMap.h"
#include "support/HeroCounts.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

namespace {

typedef TTownBuildingTree::TBuildingSet TSet;

TSet setOf(std::initializer_list<int> buildings)
{
    TSet s;
    for (int b : buildings)
        s.set(b);
    return s;
}

std::string names(const TSet &s)
{
    std::string text;
    for (int b = 0; b < TTown::kNumBuildings; ++b)
        if (s.test(b))
            text += (text.empty() ? "" : ",") + std::to_string(b);
    return "{" + text + "}";
}

TSet flagged(const TTownBuildingTree &tree, unsigned int flag)
{
    TSet s;
    for (int b : tree.getRows())
        s.set(b, (tree.getFlags(b) & flag) != 0);
    return s;
}

TTown::TBuildingStates statesOf(const TSet &built, const TSet &disabled)
{
    TTown::TBuildingStates states;
    for (int b = 0; b < TTown::kNumBuildings; ++b) {
        states[b].setBBuilt(built.test(b));
        states[b].setBDisabled(disabled.test(b));
    }
    return states;
}

// A fixed requirement graph: 0 <- 1 <- 2 <- 6 and 0 <- 3 <- 4; 5 requires
// 40, which the type lacks, so 5 is not shown either.
TTownBuildingTree chainTree()
{
    TTownBuildingTree::TRequirements required;
    required.fill(-1); // no requirement
    required[1] = 0;
    required[2] = 1;
    required[6] = 2;
    required[3] = 0;
    required[4] = 3;
    required[5] = 40;
    return TTownBuildingTree(required, setOf({0, 1, 2, 3, 4, 5, 6}));
}

TEST(TownBuildingTree, ShapeFollowsTheRequirementsAndLeavesOutWhatNeedsAMissingBuilding)
{
    TTownBuildingTree tree = chainTree();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 6, 3, 4}), tree.getRows());
    EXPECT_EQ((std::vector<int>{0}), tree.getChildren(TTown::eBuildingNone));
    EXPECT_EQ((std::vector<int>{1, 3}), tree.getChildren(0));
    EXPECT_FALSE(tree.isInTree(5));
    EXPECT_FALSE(tree.isInTree(40));
    EXPECT_EQ(2, tree.getParent(6));
}

TEST(TownBuildingTree, OperationTable)
{
    enum TOp { eBuild, eDemolish, eDisable, eEnable, eBuildAll, eDemolishAll };
    struct {
        const char *what;
        TSet built, disabled;
        TOp op;
        int building;
        TSet expBuilt, expDisabled, expGrayed;
    } cases[] = {
        {"build pulls the chain above", {}, {}, eBuild, 6, setOf({0, 1, 2, 6}), {}, {}},
        {"build keeps what is built", setOf({0, 3}), {}, eBuild, 2, setOf({0, 1, 2, 3}), {}, {}},
        {"demolish pushes everything below", setOf({0, 1, 2, 6, 3}), {}, eDemolish, 1, setOf({0, 3}), {}, {}},
        {"demolish a root", setOf({0, 1, 3, 4}), {}, eDemolish, 0, {}, {}, {}},
        {"disable demolishes and grays the subtree", setOf({0, 1, 2}), {}, eDisable, 1, setOf({0}), setOf({1}),
         setOf({1, 2, 6})},
        {"disable stops graying at a disabled row", setOf({0}), setOf({2}), eDisable, 1, setOf({0}), setOf({1, 2}),
         setOf({1, 2, 6})},
        {"enable ungrays the subtree", {}, setOf({1}), eEnable, 1, {}, {}, {}},
        {"enable keeps what lies below another disabled row", {}, setOf({1, 2}), eEnable, 1, {}, setOf({2}),
         setOf({2, 6})},
        {"enable under a disabled ancestor stays grayed", {}, setOf({1, 2}), eEnable, 2, {}, setOf({1}),
         setOf({1, 2, 6})},
        {"build all builds and enables everything", setOf({0}), setOf({1, 4}), eBuildAll, -1,
         setOf({0, 1, 2, 3, 4, 6}), {}, {}},
        {"demolish all keeps the disabled rows", setOf({0, 3}), setOf({1}), eDemolishAll, -1, {}, setOf({1}),
         setOf({1, 2, 6})},
    };
    for (const auto &c : cases) {
        TTownBuildingTree tree = chainTree();
        tree.showStates(statesOf(c.built, c.disabled));
        switch (c.op) {
        case eBuild: ASSERT_TRUE(tree.canBuild(c.building)) << c.what; tree.build(c.building); break;
        case eDemolish: ASSERT_TRUE(tree.canDemolish(c.building)) << c.what; tree.demolish(c.building); break;
        case eDisable: ASSERT_TRUE(tree.canDisable(c.building)) << c.what; tree.disable(c.building); break;
        case eEnable: ASSERT_TRUE(tree.canEnable(c.building)) << c.what; tree.enable(c.building); break;
        case eBuildAll: tree.buildAll(); break;
        case eDemolishAll: tree.demolishAll(); break;
        }
        EXPECT_EQ(names(c.expBuilt), names(flagged(tree, TTownBuildingTree::kBuiltFlag))) << c.what;
        EXPECT_EQ(names(c.expDisabled), names(flagged(tree, TTownBuildingTree::kDisabledFlag))) << c.what;
        EXPECT_EQ(names(c.expGrayed), names(flagged(tree, TTownBuildingTree::kGrayedFlag))) << c.what;
        // What the tree gives back is what it shows.
        TTown::TBuildingStates back = tree.getStates();
        for (int b : tree.getRows()) {
            EXPECT_EQ(tree.isBuilt(b), back[b].getBBuilt()) << c.what << " " << b;
            EXPECT_EQ(tree.isDisabled(b), back[b].getBDisabled()) << c.what << " " << b;
        }
    }
}

TEST(TownBuildingTree, GrayedRowsCannotBeBuiltButABuiltOneBelowADisabledRowCanBeDemolished)
{
    TTownBuildingTree tree = chainTree();
    // A damaged file: 2 built below the disabled 1.
    tree.showStates(statesOf(setOf({0, 2}), setOf({1})));
    EXPECT_TRUE(tree.isBuilt(2));
    EXPECT_TRUE(tree.isGrayed(2));
    EXPECT_FALSE(tree.canBuild(6));
    EXPECT_FALSE(tree.canToggleBuilt(6));
    EXPECT_TRUE(tree.canToggleBuilt(2));
    tree.demolish(2);
    EXPECT_FALSE(tree.isBuilt(2));
    EXPECT_FALSE(tree.canToggleBuilt(2));
    // A state both built and disabled shows as built.
    tree.showStates(statesOf(setOf({0, 1}), setOf({1})));
    EXPECT_TRUE(tree.isBuilt(1));
    EXPECT_FALSE(tree.isDisabled(1));
}

class TownRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }

    static TObjectType townTemplate(int type) { return makeTestTemplate(TOWN, type); }
    static TObjectType randomTownTemplate() { return makeTestTemplate(RANDOM_TOWN); }

    // A type that lacks a building some other building of it requires.
    static bool findTypeLacking(int *pType, int *pLacked, int *pDependent)
    {
        for (int t = 0; t < kNumTownTypes; ++t) {
            const TTown::TTypeTraits &traits = TTown::s_akTypeTraits[t];
            for (int b = 0; b < TTown::kNumBuildings; ++b) {
                if (!traits.getBuildingTraits(b).isDisallowed())
                    continue;
                for (int d = 0; d < TTown::kNumBuildings; ++d)
                    if (traits.getBuildingTraits(d).getRequiredBuilding() == b) {
                        *pType = t;
                        *pLacked = b;
                        *pDependent = d;
                        return true;
                    }
                *pType = t;
                *pLacked = b;
                *pDependent = -1;
            }
        }
        return *pLacked >= 0;
    }
};

TEST_F(TownRulesTest, CustomiseOffDemolishesWhatDependsOnTheFortAndOnAgainShowsThatState)
{
    TTestObject<TTown> town(townTemplate(0), TPlayer(0));
    TTownBuildingsRules rules(town);
    EXPECT_FALSE(rules.isCustomized());
    EXPECT_TRUE(rules.hasFort()); // a new town has its fort
    rules.setCustomized(true);
    rules.getTree().buildAll();
    rules.setCustomized(false);
    EXPECT_TRUE(rules.hasFort());
    const TTownBuildingTree &tree = rules.getTree();
    std::set<int> belowFort;
    for (int pending = TTown::kFort, guard = 0; guard < TTown::kNumBuildings; ++guard)
        for (int b : tree.getRows())
            if (belowFort.count(b) == 0 && (tree.getParent(b) == pending || belowFort.count(tree.getParent(b)) != 0))
                belowFort.insert(b);
    ASSERT_FALSE(belowFort.empty());
    for (int b : tree.getRows())
        EXPECT_EQ(0u, tree.getFlags(b)) << b; // the rows lose their flags
    rules.setCustomized(true);
    for (int b : tree.getRows())
        EXPECT_EQ(belowFort.count(b) == 0, tree.isBuilt(b)) << b;
    rules.ok();
    EXPECT_TRUE(rules.wasModified());
    EXPECT_TRUE(rules.getBCustomBuildings());
}

TEST_F(TownRulesTest, FortChosenWhileNotCustomisedIsAChange)
{
    TTestObject<TTown> town(townTemplate(1), TPlayer(0));
    TTown::TBuildingStates states = town.getBuildingStates();
    states[TTown::kFort].setBBuilt(false);
    town.setBuildingStates(states);
    TTownBuildingsRules rules(town);
    ASSERT_TRUE(rules.canChooseFort());
    rules.ok();
    EXPECT_FALSE(rules.wasModified());
    rules.setHasFort(true);
    rules.ok();
    EXPECT_TRUE(rules.wasModified());
    EXPECT_TRUE(rules.getBuildingStates()[TTown::kFort].getBBuilt());
    EXPECT_FALSE(rules.getBuildingStates()[TTown::kFort].getBDisabled());
    rules.setHasFort(false);
    rules.ok();
    EXPECT_TRUE(rules.wasModified()); // sticky
}

TEST_F(TownRulesTest, BuildingsTheTypeLacksAreNeitherShownNorStoredAndDamagedStatesStayUnlessEdited)
{
    int type = -1, lacked = -1, dependent = -1;
    ASSERT_TRUE(findTypeLacking(&type, &lacked, &dependent));
    TTestObject<TTown> town(townTemplate(type), TPlayer(0));
    town.setBCustomBuildings(true);
    TTown::TBuildingStates stored;
    stored[lacked].setBDisabled(true); // the town accepts a disabled building its type lacks
    town.setBuildingStates(stored);

    TTownBuildingsRules rules(town);
    EXPECT_FALSE(rules.getTree().isInTree(lacked));
    if (dependent >= 0) {
        EXPECT_FALSE(rules.getTree().isInTree(dependent));
    }
    rules.ok();
    EXPECT_FALSE(rules.wasModified()); // opened and written back unchanged

    rules.getTree().buildAll();
    rules.ok();
    ASSERT_TRUE(rules.wasModified());
    EXPECT_FALSE(rules.getBuildingStates()[lacked].getBBuilt());
    EXPECT_FALSE(rules.getBuildingStates()[lacked].getBDisabled());
    if (dependent >= 0) {
        EXPECT_FALSE(rules.getBuildingStates()[dependent].getBBuilt());
    }
    town.setBuildingStates(rules.getBuildingStates()); // the town takes them
}

TEST_F(TownRulesTest, BuiltBuildingBelowADisabledOneOpensAndIsWrittenBackUnchanged)
{
    TTestObject<TTown> town(townTemplate(0), TPlayer(0));
    town.setBCustomBuildings(true);
    TTown::TBuildingStates stored;
    stored[3].setBDisabled(true);
    stored[4].setBBuilt(true); // 4 requires 3
    town.setBuildingStates(stored);
    TTownBuildingsRules rules(town);
    EXPECT_TRUE(rules.getTree().isBuilt(4));
    EXPECT_TRUE(rules.getTree().isGrayed(4));
    rules.ok();
    EXPECT_FALSE(rules.wasModified());
    EXPECT_TRUE(rules.getBuildingStates() == stored);
}

TEST_F(TownRulesTest, SpellListPerTownTypeAndTheSameSelectionIsNoChange)
{
    for (int type = 0; type <= kNumTownTypes; ++type) {
        TTestObject<TTown> town(type < kNumTownTypes ? townTemplate(type) : randomTownTemplate(), TPlayer(0));
        const TTown::TTypeTraits &traits = town.getTownTypeTraits();
        std::vector<SpellID> expected;
        for (int s = 0; s < kNumSpells; ++s) {
            const TSpellTraits &t = akSpellTraits[s];
            if (t.m_school == 0 || t.m_level < 1 || t.m_level > 5 || !traits.hasMageGuildLevel(t.m_level - 1))
                continue;
            if (type < kNumTownTypes && t.m_townGetsItChance[type] <= 0)
                continue;
            expected.push_back(SpellID(s));
        }
        TTownSpellRules rules(town);
        EXPECT_EQ(expected, rules.getRows()) << "type " << type;
        ASSERT_FALSE(rules.getRows().empty()) << "type " << type;

        std::vector<bool> selected(rules.getRows().size());
        for (unsigned int row = 0; row < selected.size(); ++row)
            selected[row] = rules.isRowAllowed(row);
        rules.ok(selected);
        EXPECT_FALSE(rules.wasModified()) << "type " << type;

        selected[0] = false;
        rules.ok(selected);
        EXPECT_TRUE(rules.wasModified());
        EXPECT_TRUE(rules.getDisabledSpellsMask().test(rules.getRows()[0]));
        town.setDisabledSpellsMask(rules.getDisabledSpellsMask());
    }
}

TEST_F(TownRulesTest, SpellsNotListedKeepTheTownsBits)
{
    TTestObject<TTown> town(townTemplate(0), TPlayer(0));
    int unlisted = -1;
    for (int s = 0; s < kNumSpells && unlisted < 0; ++s)
        if (akSpellTraits[s].m_school == 0)
            unlisted = s;
    ASSERT_GE(unlisted, 0);
    TTown::TSpellMask mask;
    mask.set(unlisted);
    town.setDisabledSpellsMask(mask);
    TTownSpellRules rules(town);
    rules.ok(std::vector<bool>(rules.getRows().size(), true));
    EXPECT_TRUE(rules.getDisabledSpellsMask().test(unlisted));
    EXPECT_FALSE(rules.wasModified());
}

// ------------------------------------------------------------ general page

class TownGeneralRulesTest : public TownRulesTest, protected TTownTestMap {
protected:
    static const TObjectType &classType(int c) { return THero::s_akClassTraits[c].m_objType; }
    // Bookkeeping seen from outside: free prototypes of every class and
    // which players may take a hero.
    static std::string books(const TGameMap &m)
    {
        std::string s;
        for (int c = 0; c < kNumHeroClasses; ++c)
            s += std::to_string(m.getAvailableHeroesInClass(THeroClass(c)).size()) + ",";
        return s + "/" + std::to_string(m.getAvailableHeroOwnersMask());
    }
};

TEST_F(TownGeneralRulesTest, HeroTriedOnThePrivateCopyLeavesTheMapUntilApplied)
{
    const std::string before = books(map);
    TTownGeneralRules rules(town(), map, false);
    ASSERT_TRUE(rules.canAdd());
    ASSERT_TRUE(rules.getAllowedClasses().test(2));
    const THero &hero = rules.addHero(2);
    EXPECT_EQ(TPlayer(0), hero.getOwner());
    EXPECT_FALSE(rules.canAdd());
    EXPECT_TRUE(rules.canEditOrRemove());
    EXPECT_NE(before, books(rules.getPrivateMap()));
    EXPECT_EQ(before, books(map)); // nothing reached the map: Cancel has nothing to undo
    EXPECT_EQ(nullptr, town().getPVisitingHero());

    rules.ok();
    ASSERT_TRUE(rules.wasModified());
    rules.apply(&town(), &map, false, townID);
    ASSERT_NE(nullptr, town().getPVisitingHero());
    EXPECT_EQ(books(rules.getPrivateMap()), books(map));

    // Opened again and accepted without a change: no modification, the same
    // bookkeeping.
    TTownGeneralRules again(town(), map, false);
    again.ok();
    EXPECT_FALSE(again.wasModified());
    EXPECT_FALSE(again.canAdd());
}

TEST_F(TownGeneralRulesTest, OwnerNoneWithAHeroAsksAndRemovesItOwnerChangeMovesIt)
{
    TTownGeneralRules first(town(), map, false);
    first.addHero(kNumHeroClasses); // a random hero
    first.ok();
    first.apply(&town(), &map, false, townID);
    ASSERT_NE(nullptr, town().getPVisitingHero());

    TTownGeneralRules rules(town(), map, false);
    EXPECT_EQ(TTownGeneralRules::eNoQuestion, rules.ownerChangeQuestion(TPlayer(0)));
    EXPECT_EQ(TTownGeneralRules::eHeroesNeedOwner, rules.ownerChangeQuestion(ePlayerNone));
    EXPECT_EQ(TTownGeneralRules::eNoQuestion, rules.ownerChangeQuestion(TPlayer(3)));
    rules.changeOwner(TPlayer(3));
    ASSERT_NE(nullptr, rules.getVisitingHero());
    EXPECT_EQ(TPlayer(3), rules.getVisitingHero()->getOwner());
    rules.changeOwner(ePlayerNone); // the user said yes
    EXPECT_EQ(nullptr, rules.getVisitingHero());
    EXPECT_FALSE(rules.canAdd());
    rules.ok();
    rules.apply(&town(), &map, false, townID);
    EXPECT_EQ(ePlayerNone, town().getOwner());
    EXPECT_EQ(nullptr, town().getPVisitingHero());
    EXPECT_EQ(books(rules.getPrivateMap()), books(map));
}

TEST_F(TownGeneralRulesTest, PlayerWithTheMostHeroesIsAskedAbout)
{
    // Player 5 has the most heroes a player may have.
    for (unsigned int i = 0; i < 8; ++i) {
        TTestObject<TRandomHero> h(THero::s_akClassTraits[kNumHeroClasses].m_objType, TPlayer(5));
        map.onHeroAdded(h);
    }
    TTownGeneralRules first(town(), map, false);
    first.addHero(kNumHeroClasses);
    TTownGeneralRules::TOwnerQuestion q = first.ownerChangeQuestion(TPlayer(5));
    EXPECT_EQ(TTownGeneralRules::ePlayerHasMaxHeroes, q);
}

TEST_F(TownGeneralRulesTest, MainTownNeverOffersAdd)
{
    TTownGeneralRules rules(town(), map, true);
    EXPECT_FALSE(rules.canAdd());
    rules.changeOwner(TPlayer(4));
    EXPECT_FALSE(rules.canAdd());
}

TEST_F(TownGeneralRulesTest, MainTownHoldingAVisitingHeroOpensAndIsWrittenBackUnchanged)
{
    TTownGeneralRules first(town(), map, false);
    first.addHero(kNumHeroClasses);
    first.ok();
    first.apply(&town(), &map, false, townID);
    const std::string before = books(map);
    TTownGeneralRules rules(town(), map, true); // a damaged map: its main town holds a hero
    EXPECT_FALSE(rules.canAdd());
    EXPECT_TRUE(rules.canEditOrRemove());
    rules.ok();
    EXPECT_FALSE(rules.wasModified());
    EXPECT_EQ(before, books(map));
}

TEST_F(TownGeneralRulesTest, EveryClassUsedUpLeavesNoClass)
{
    // Every prototype of every class is taken (by prisons) and the map holds
    // its most heroes: nothing can be added although the owner has none.
    const unsigned int heroes = useUpEveryHeroClass(map);
    ASSERT_EQ(128u, heroes);
    TTownGeneralRules rules(town(), map, false);
    ASSERT_TRUE(rules.canAdd()); // player 0 may take a hero...
    EXPECT_TRUE(rules.getAllowedClasses().none()); // ...but there is none left
}

TEST_F(TownGeneralRulesTest, NameOfBlanksOrTabsIsBlankAndTabsAreFiltered)
{
    TTownGeneralRules rules(town(), map, false);
    rules.setCustomName(true);
    struct {
        const char *typed;
        const char *kept;
        bool blank;
    } cases[] = {
        {"", "", true},           {"   ", "   ", true},          {"\t\t", "  ", true},
        {" \t ", "   ", true},    {"Ash\tford", "Ash ford", false}, {"Thirteen char", "Thirteen cha", false},
    };
    for (const auto &c : cases) {
        rules.setName(c.typed);
        EXPECT_EQ(c.kept, rules.getName()) << '"' << c.typed << '"';
        EXPECT_EQ(c.blank, rules.isNameBlank()) << '"' << c.typed << '"';
        EXPECT_EQ(!c.blank, rules.isOKEnabled()) << '"' << c.typed << '"';
        EXPECT_TRUE(town().isValidName(rules.getName()));
    }
    rules.setCustomName(false);
    EXPECT_TRUE(rules.isOKEnabled());
    rules.setCustomName(true);
    EXPECT_EQ("Thirteen cha", rules.getName()); // kept while the check was off
    rules.ok();
    rules.apply(&town(), &map, false, townID);
    EXPECT_TRUE(town().getBCustomName());
    EXPECT_EQ("Thirteen cha", town().getName());
}

} // namespace
