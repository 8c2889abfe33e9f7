// A town's own timed events: the list of the town events page (rows by first
// day, then by event number; moves only within a day), the building tree of
// the town event sheet with its build flags pulled up the chain of
// requirements and pushed down to what depends on them, the creature
// bonuses, and the town event sheet in the timed-event window.

#include "EditTownEventSheet.h"
#include "TownEventRules.h"
#include "TownPropsTimedEventsPage.h"

#include "DialogWindows.h"

#include "Town.h"
#include "support/TestObjectFactory.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TTown::TTimedEvent townEvent(const char *name, unsigned int day)
{
    TTown::TTimedEvent e;
    e.setName(name);
    e.setFirstOccurence(day);
    return e;
}

TTown::TTimedEvents townEvents(std::initializer_list<unsigned int> days)
{
    TTown::TTimedEvents events;
    int n = 0;
    for (unsigned int day : days)
        events.push_back(townEvent(("e" + std::to_string(n++)).c_str(), day));
    return events;
}

// The names of the rows' events, top to bottom.
std::vector<std::string> rowNames(const TTownEventListRules &rules)
{
    std::vector<std::string> names;
    for (int row = 0; row < rules.getNumRows(); ++row)
        names.push_back(rules.getRowTimedEvent(row).getName());
    return names;
}

std::vector<std::string> eventNames(const TTown::TTimedEvents &events)
{
    std::vector<std::string> names;
    for (const TTown::TTimedEvent &e : events)
        names.push_back(e.getName());
    return names;
}

typedef std::vector<std::string> TNames;

// ------------------------------------------------------------ event list

class TownEventListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests(); // loads every table
    }
};

TEST_F(TownEventListTest, RowsGoByDayThenByEventNumber)
{
    struct {
        std::initializer_list<unsigned int> days;
        TNames rows;
    } cases[] = {
        {{}, {}},
        {{4, 1, 4}, {"e1", "e0", "e2"}},
        {{3, 3, 3}, {"e0", "e1", "e2"}},
        {{9, 2, 9, 2, 0}, {"e4", "e1", "e3", "e0", "e2"}},
    };
    for (const auto &c : cases) {
        TTownEventListRules rules;
        rules.init(townEvents(c.days));
        EXPECT_EQ(c.rows, rowNames(rules));
        EXPECT_EQ(-1, rules.getSelection());
        EXPECT_FALSE(rules.canEdit());
    }
}

TEST_F(TownEventListTest, AddedEventsFindTheirRowAndMoveOnlyWithinADay)
{
    TTownEventListRules rules;
    rules.init({});
    EXPECT_EQ(0, rules.add(townEvent("first", 4)));
    EXPECT_EQ(0, rules.add(townEvent("second", 1)));
    EXPECT_EQ(2, rules.add(townEvent("third", 4)));
    EXPECT_EQ((TNames{"second", "first", "third"}), rowNames(rules));
    EXPECT_EQ((TNames{"first", "second", "third"}), eventNames(rules.getEvents()));
    // The row shows the first day counted from 1 and the name.
    EXPECT_NE(std::string::npos, rules.getRowText(2).find("5")) << rules.getRowText(2);
    EXPECT_NE(std::string::npos, rules.getRowText(2).find("third")) << rules.getRowText(2);

    // Move up is offered only where the row above is of the same day.
    const struct {
        int row;
        bool up, down;
    } offered[] = {{0, false, false}, {1, false, true}, {2, true, false}};
    for (const auto &o : offered) {
        rules.select(o.row);
        EXPECT_EQ(o.up, rules.canMoveUp()) << o.row;
        EXPECT_EQ(o.down, rules.canMoveDown()) << o.row;
    }

    // The moved event stays selected one row higher; the stored order is the
    // new one, so the rows keep following the event numbers.
    rules.select(2);
    rules.moveUp();
    EXPECT_EQ(1, rules.getSelection());
    EXPECT_EQ("third", rules.getRowTimedEvent(1).getName());
    EXPECT_EQ((TNames{"third", "second", "first"}), eventNames(rules.getEvents()));
    EXPECT_EQ((TNames{"second", "third", "first"}), rowNames(rules));
    rules.moveDown();
    EXPECT_EQ(2, rules.getSelection());
    EXPECT_EQ((TNames{"first", "second", "third"}), eventNames(rules.getEvents()));
}

TEST_F(TownEventListTest, EditingMovesTheRowWithItsDayAndKeepsItSelected)
{
    TTownEventListRules rules;
    rules.init(townEvents({1, 5, 8}));
    rules.select(2);
    EXPECT_EQ(0, rules.replaceSelected(townEvent("earlier", 0)));
    EXPECT_EQ(0, rules.getSelection());
    EXPECT_EQ((TNames{"earlier", "e0", "e1"}), rowNames(rules));
    // Its number is kept: back on day 5 it goes below the event of day 5
    // with the lower number.
    EXPECT_EQ(2, rules.replaceSelected(townEvent("back", 5)));
    EXPECT_EQ((TNames{"e0", "e1", "back"}), rowNames(rules));
}

TEST_F(TownEventListTest, RemovingRenumbersAndMovesTheSelection)
{
    TTownEventListRules rules;
    rules.init(townEvents({7, 2, 7, 0}));
    ASSERT_EQ((TNames{"e3", "e1", "e0", "e2"}), rowNames(rules));
    rules.select(2); // e0: the numbers above it move down by one
    rules.removeSelected();
    EXPECT_EQ((TNames{"e3", "e1", "e2"}), rowNames(rules));
    EXPECT_EQ(2, rules.getSelection());
    EXPECT_EQ((TNames{"e1", "e2", "e3"}), eventNames(rules.getEvents()));
    rules.removeSelected(); // the last row: the new last row is selected
    EXPECT_EQ(1, rules.getSelection());
    rules.clearSelection();
    rules.removeAll(); // without a selection it starts at row 0
    EXPECT_EQ(0, rules.getNumRows());
    EXPECT_EQ(-1, rules.getSelection());
    EXPECT_TRUE(rules.canAdd());
    EXPECT_FALSE(rules.canRemoveAll());
}

TEST_F(TownEventListTest, TheCapStopsAddingAndAFileBeyondItIsShownWhole)
{
    TTownEventListRules rules;
    rules.init({});
    for (unsigned int i = 0; i < TTown::s_kMaxTimedEvents; ++i) {
        ASSERT_TRUE(rules.canAdd());
        rules.add(townEvent("x", i % 3));
    }
    EXPECT_FALSE(rules.canAdd());
    rules.removeSelected();
    EXPECT_TRUE(rules.canAdd());

    TTown::TTimedEvents many(TTown::s_kMaxTimedEvents + 10, townEvent("y", 1));
    rules.init(many);
    EXPECT_EQ(static_cast<int>(many.size()), rules.getNumRows());
    EXPECT_FALSE(rules.canAdd());
    rules.select(rules.getNumRows() - 1);
    rules.removeSelected();
    EXPECT_FALSE(rules.canAdd());
}

TEST_F(TownEventListTest, OKReportsAChangeOnlyWhenTheListDiffersAndStaysModified)
{
    TTown::TTimedEvents original = townEvents({3, 3});
    TTownEventListRules rules;
    rules.init(original);
    rules.read(original);
    EXPECT_FALSE(rules.wasModified());
    rules.select(1);
    rules.moveUp();
    rules.read(original);
    EXPECT_TRUE(rules.wasModified());
    EXPECT_EQ((TNames{"e1", "e0"}), eventNames(rules.getResult()));
    rules.moveDown();
    rules.read(original);
    EXPECT_TRUE(rules.wasModified()); // sticky
    EXPECT_EQ(original, rules.getResult());
}

// ---------------------------------------------------------- building tree

class TownEventBuildTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests(); // loads every table
    }

    // The buildings flagged in the tree, in building order.
    static std::vector<int> flagged(const TTownEventBuildTree &tree)
    {
        std::vector<int> out;
        TTown::TBuildMask mask = tree.getMask(TTown::TBuildMask());
        for (int b = 0; b < TTown::kNumBuildings; ++b)
            if (mask.test(b))
                out.push_back(b);
        return out;
    }
};

TEST_F(TownEventBuildTreeTest, EachBuildingHangsUnderTheOneItRequires)
{
    for (int type = 0; type < TTown::kNumTypeTraits; ++type) {
        const TTown::TTypeTraits &traits = TTown::s_akTypeTraits[type];
        TTownEventBuildTree tree{TTownType(type), TTown::TBuildMask()};
        int expected = 0;
        for (int b = 0; b < TTown::kNumBuildings; ++b) {
            const TTown::TBuildingTraits &bt = traits.getBuildingTraits(b);
            bool reachable = !bt.isDisallowed();
            for (int r = bt.getRequiredBuilding(); reachable && r != TTown::eBuildingNone;
                 r = traits.getBuildingTraits(r).getRequiredBuilding())
                reachable = !traits.getBuildingTraits(r).isDisallowed();
            int node = tree.findNode(b);
            EXPECT_EQ(reachable, node >= 0) << "type " << type << " building " << b;
            if (node < 0)
                continue;
            ++expected;
            int parent = tree.getNodes()[node].m_parent;
            EXPECT_EQ(bt.getRequiredBuilding(), parent < 0 ? +TTown::eBuildingNone : tree.getNodes()[parent].m_building);
            if (parent >= 0) {
                EXPECT_LT(parent, node); // each node comes after its parent
            }
        }
        EXPECT_EQ(expected, static_cast<int>(tree.getNodes().size()));
    }
}

TEST_F(TownEventBuildTreeTest, FlagsArePulledUpTheChainAndPushedDownWhatDependsOnIt)
{
    // The fort's chain: fort (3), citadel (4), castle (5).
    TTownEventBuildTree tree{TTownType(0), TTown::TBuildMask()};
    const int fort = tree.findNode(3), citadel = tree.findNode(4), castle = tree.findNode(5);
    ASSERT_GE(fort, 0);
    ASSERT_GE(citadel, 0);
    ASSERT_GE(castle, 0);
    const struct {
        int node;
        bool build;
        std::vector<int> after;
    } steps[] = {
        {castle, true, {3, 4, 5}},  // the whole chain it depends on
        {citadel, false, {3}},      // it and what depends on it, nothing above
        {citadel, true, {3, 4}},    // nothing below is pulled in
        {fort, false, {}},
        {fort, true, {3}},
    };
    for (const auto &s : steps) {
        tree.setBBuild(s.node, s.build);
        EXPECT_EQ(s.after, flagged(tree)) << "node " << s.node << (s.build ? " on" : " off");
    }
}

TEST_F(TownEventBuildTreeTest, BuildingsWithoutANodeKeepTheirBit)
{
    // A building the type lacks (a file may flag it) stays flagged.
    const TTown::TTypeTraits &traits = TTown::s_akTypeTraits[0];
    int lacking = -1;
    for (int b = 0; b < TTown::kNumBuildings && lacking < 0; ++b)
        if (traits.getBuildingTraits(b).isDisallowed())
            lacking = b;
    ASSERT_GE(lacking, 0);
    TTown::TBuildMask base;
    base.set(lacking);
    base.set(3);
    TTownEventBuildTree tree(TTownType(0), base);
    EXPECT_TRUE(tree.getBBuild(tree.findNode(3)));
    tree.setBBuild(tree.findNode(3), false);
    TTown::TBuildMask mask = tree.getMask(base);
    EXPECT_TRUE(mask.test(lacking));
    EXPECT_FALSE(mask.test(3));
}

TEST_F(TownEventBuildTreeTest, BonusSpinsAreClampedAndOnlyAChangeCounts)
{
    TTown::TTimedEvent event;
    TTown::TGeneratorBonuses bonuses;
    bonuses.set(2, 40);
    event.setGeneratorBonuses(bonuses);
    TTownEventBonusRules rules(event);
    rules.init();
    EXPECT_EQ(40u, rules.getBonuses().get(2));
    rules.read({0, 0, 40, 0, 0, 0, 0});
    EXPECT_FALSE(rules.wasModified());
    rules.read({-3, 0, 40, 0, 0, 0, 12000});
    EXPECT_TRUE(rules.wasModified());
    EXPECT_EQ(0u, rules.getBonuses().get(0));
    EXPECT_EQ(+TTown::TGeneratorBonuses::s_kMax, rules.getBonuses().get(6));
}

// ------------------------------------------------------------ the window

class TownEventSheetWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }

    static GtkCTree *tree() { return GTK_CTREE(testWidget("edit_town_event_buildings_tree")); }
    // The widget node of a building (the tree is all expanded, so its rows
    // come in the tree's node order).
    static GtkCTreeNode *treeNode(TEditTownEventSheet &sheet, int building)
    {
        int node = sheet.getBuildingsPage()->getTree().findNode(building);
        EXPECT_GE(node, 0) << building;
        return gtk_ctree_node_nth(tree(), static_cast<guint>(node));
    }
    static bool rowFlag(GtkCTreeNode *node)
    {
        return (reinterpret_cast<std::uintptr_t>(gtk_ctree_node_get_row_data(tree(), node)) >> 16) != 0;
    }
    static bool sensitive(const char *name) { return GTK_WIDGET_IS_SENSITIVE(testWidget(name)); }
};

TEST_F(TownEventSheetWindowTest, BuildsAChainAndAddsCreaturesOnOKAndCancelKeepsTheEvent)
{
    TTown::TTimedEvent event = townEvent("Fair", 2);
    TTown::TGeneratorBonuses bonuses;
    bonuses.set(0, 7);
    event.setGeneratorBonuses(bonuses);
    TEditTownEventSheet sheet(nullptr, TPlayerMask(0x01), TTownType(0), event);
    {
        TScheduledAnswers answers;
        answers.run("timed_event_dlg", [&] {
            GtkNotebook *notebook = GTK_NOTEBOOK(testWidget("edit_timed_event_notebook"));
            EXPECT_TRUE(GTK_WIDGET_IS_SENSITIVE(gtk_notebook_get_nth_page(notebook, 2)));
            EXPECT_TRUE(GTK_WIDGET_IS_SENSITIVE(gtk_notebook_get_nth_page(notebook, 3)));
            EXPECT_EQ(7, gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(testWidget("edit_town_event_spin1"))));
            EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("edit_town_event_buildings_build"))));
            // The castle flagged: its citadel and fort come with it.
            gtk_ctree_select(tree(), treeNode(sheet, 5));
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("edit_town_event_buildings_build")), TRUE);
            EXPECT_TRUE(rowFlag(treeNode(sheet, 3)));
            EXPECT_TRUE(rowFlag(treeNode(sheet, 4)));
            // Selecting the fort shows its flag in the check.
            gtk_ctree_select(tree(), treeNode(sheet, 3));
            EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("edit_town_event_buildings_build"))));
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(testWidget("edit_town_event_spin3")), 25);
        });
        answers.click("timed_event_dlg", "timed_event_ok");
        EXPECT_EQ(1, sheet.DoModal());
    }
    EXPECT_EQ(nullptr, editTownEventSheetModal);
    TTown::TTimedEvent out = sheet.getEvent();
    EXPECT_EQ("Fair", out.getName());
    EXPECT_EQ(2u, out.getFirstOccurence());
    TTown::TBuildMask expected;
    expected.set(3).set(4).set(5);
    EXPECT_EQ(expected, out.getBuildMask());
    EXPECT_EQ(7u, out.getGeneratorBonuses().get(0));
    EXPECT_EQ(25u, out.getGeneratorBonuses().get(2));

    // The same window, freshly filled for the next sheet; closing it is
    // Cancel and changes nothing.
    TEditTownEventSheet again(nullptr, TPlayerMask(0x01), TTownType(8), out);
    {
        TScheduledAnswers answers;
        answers.run("timed_event_dlg", [&] {
            EXPECT_EQ(25, gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(testWidget("edit_town_event_spin3"))));
            gtk_ctree_select(tree(), treeNode(again, 3));
            EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("edit_town_event_buildings_build"))));
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("edit_town_event_buildings_build")), FALSE);
            EXPECT_FALSE(rowFlag(treeNode(again, 5)));
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(testWidget("edit_town_event_spin3")), 1);
        });
        answers.close("timed_event_dlg");
        EXPECT_EQ(2, again.DoModal());
    }
    EXPECT_EQ(out, again.getEvent());

    // The map's event sheet keeps the town pages off.
    TEditTimedEventSheet mapSheet(TPlayerMask(0x01), TTimedEvent());
    TScheduledAnswers answers;
    answers.run("timed_event_dlg", [] {
        GtkNotebook *notebook = GTK_NOTEBOOK(testWidget("edit_timed_event_notebook"));
        EXPECT_FALSE(GTK_WIDGET_IS_SENSITIVE(gtk_notebook_get_nth_page(notebook, 2)));
    });
    answers.click("timed_event_dlg", "timed_event_cancel");
    EXPECT_EQ(2, mapSheet.DoModal());
}

TEST_F(TownEventSheetWindowTest, TimedEventsPageListsByDayAddsMovesAndRemoves)
{
    TTestObject<TTown> town(makeTestTemplate(TOWN, 0), TPlayer(0));
    town.setTimedEvents(townEvents({5, 2, 5}));
    TTownPropsTimedEventsPage page(town, TPlayerMask(0x01));
    auto rows = [] {
        std::vector<std::string> out;
        GList *children = gtk_container_get_children(GTK_CONTAINER(testWidget("town_props_timed_list")));
        for (GList *c = children; c != nullptr; c = c->next)
            out.push_back(gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(c->data)))));
        g_list_free(children);
        return out;
    };
    auto select = [&page](int row) {
        setListSelection("town_props_timed_list", row);
        page.OnSelChangeEventList();
    };
    EXPECT_EQ((TNames{"Day 3: e1", "Day 6: e0", "Day 6: e2"}), rows());
    const struct {
        const char *button;
        bool on;
    } fresh[] = {{"town_props_timed_add", true},     {"town_props_timed_remall", true},
                 {"town_props_timed_edit", false},   {"town_props_timed_remove", false},
                 {"town_props_timed_moveup", false}, {"town_props_timed_movedown", false}};
    for (const auto &f : fresh)
        EXPECT_EQ(f.on, sensitive(f.button)) << f.button;

    select(2);
    EXPECT_TRUE(sensitive("town_props_timed_moveup"));
    EXPECT_FALSE(sensitive("town_props_timed_movedown"));
    page.OnMoveUpButton();
    EXPECT_EQ((TNames{"Day 3: e1", "Day 6: e2", "Day 6: e0"}), rows());
    EXPECT_EQ(1, getListSelection("town_props_timed_list"));

    // Added through the town event sheet: day 1 goes first and is selected.
    {
        TScheduledAnswers answers;
        answers.run("timed_event_dlg", [] {
            gtk_entry_set_text(GTK_ENTRY(testWidget("timed_event_name")), "New");
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(testWidget("event_day_spin")), 1);
        });
        answers.click("timed_event_dlg", "timed_event_ok");
        page.OnAddEventButton();
    }
    EXPECT_EQ((TNames{"Day 1: New", "Day 3: e1", "Day 6: e2", "Day 6: e0"}), rows());
    EXPECT_EQ(0, getListSelection("town_props_timed_list"));
    EXPECT_TRUE(sensitive("town_props_timed_edit"));

    page.OnRemoveAllEventButton();
    EXPECT_TRUE(rows().empty());
    for (const char *button : {"town_props_timed_edit", "town_props_timed_remove", "town_props_timed_remall",
                               "town_props_timed_moveup", "town_props_timed_movedown"})
        EXPECT_FALSE(sensitive(button)) << button;
    EXPECT_TRUE(sensitive("town_props_timed_add"));
    page.OnOK();
    EXPECT_TRUE(page.wasModified());
    EXPECT_TRUE(page.getTimedEvents().empty());
    EXPECT_EQ(3u, town.getTimedEvents().size()); // the sheet writes it, not the page
}

} // namespace
