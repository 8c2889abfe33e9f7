// The town property sheet on the display: its pages filled from a town on a
// map, edited through their widgets while the sheet's modal loop runs, and
// what OK, Cancel and closing leave in the town and the map.

#include "TownPropsBuildingsPage.h"
#include "TownPropsGeneralPage.h"
#include "TownPropsSheet.h"
#include "TownPropsSpellsPage.h"
#include "TownSpellRules.h"

#include "Hero.h"
#include "Player.h"
#include "MapEditorText.h"
#include "Town.h"
#include "cppbridge.h"
#include "support/MapPainting.h"
#include "support/TestMapFactory.h"
#include "support/TownTestMap.h"
#include "support/HeroCounts.h"
#include "support/TownBuildingChain.h"
#include "support/TestObjectFactory.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

class TownSheetTest : public ::testing::Test, protected TTownTestMap {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }

    // The town's record and the map's hero bookkeeping, to compare before and
    // after a run.
    std::string state()
    {
        std::string s = hex(writeRecord(town()));
        for (int c = 0; c < kNumHeroClasses; ++c)
            s += "," + std::to_string(map.getAvailableHeroesInClass(THeroClass(c)).size());
        return s + "/" + std::to_string(map.getAvailableHeroOwnersMask()) + "/" +
               std::to_string(map.getLayer(false).getNumObjects());
    }

    // Gives the town a random visiting hero of its owner.
    void addVisitingHero()
    {
        TTestObject<TRandomHero> hero(THero::s_akClassTraits[kNumHeroClasses].m_objType, town().getOwner());
        town().setVisitingHero(&hero);
        map.onHeroAdded(*town().getPVisitingHero());
    }

    // Runs the sheet on the town; the answers act while it runs.
    int runSheet(bool *pModified)
    {
        TTownPropsSheet sheet(_widget("town_props_dlg"), &town(), &map, false, townID);
        const int result = sheet.DoModal();
        *pModified = sheet.wasModified();
        EXPECT_EQ(nullptr, townPropsSheetModal);
        return result;
    }

    static TTownPropsSheet &sheet() { return *townPropsSheetModal; }
    static bool sensitive(const char *name) { return GTK_WIDGET_IS_SENSITIVE(testWidget(name)) != FALSE; }
    static void click(const char *name) { gtk_button_clicked(GTK_BUTTON(testWidget(name))); }
    static void toggle(const char *name, bool on)
    {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget(name)), on ? TRUE : FALSE);
    }
    static GtkList *ownerList() { return GTK_LIST(GTK_COMBO(testWidget("town_props_general_player_combo"))->list); }
    static void selectOwnerRow(int row) { gtk_list_select_item(ownerList(), row); }
    // Runs the action from an idle callback, outside the scheduled answer
    // that asks for it: an action that opens a modal box (whose answer is
    // scheduled next) must not run inside the answers' own timeout.
    static void later(std::function<void()> action)
    {
        g_idle_add(
            [](gpointer data) -> gboolean {
                std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()> *>(data));
                (*f)();
                return FALSE;
            },
            new std::function<void()>(std::move(action)));
    }
    static std::string labelText(const char *name) { return gtk_label_get_text(GTK_LABEL(testWidget(name))); }
    // A box or dialog the sheet asks stands over the sheet: its
    // WM_TRANSIENT_FOR, read back from the X server, names the sheet's
    // window, which a window manager keeps it above.
    static void expectOverTheSheet(GtkWidget *window)
    {
        EXPECT_NE(0u, xWindowOf(testWidget("town_props_dlg")));
        EXPECT_EQ(xWindowOf(testWidget("town_props_dlg")), transientForOnServer(window))
            << gtk_widget_get_name(window) << " does not stand over the town sheet";
    }
};

TEST_F(TownSheetTest, CancelOrClosingAfterChangesLeavesTownHeroAndMapUnchanged)
{
    addVisitingHero();
    const std::string before = state();
    for (bool bClose : {false, true}) {
        TScheduledAnswers answers;
        answers.run("town_props_dlg", [] {
            EXPECT_TRUE(sensitive("town_props_general_edit"));
            EXPECT_FALSE(sensitive("town_props_general_add"));
            click("town_props_general_remove");
            EXPECT_TRUE(sensitive("town_props_general_add"));
            toggle("town_props_general_customize", true);
            toggle("town_props_buildings_customize", true);
            click("town_props_buildings_demolish_all");
            GtkCList *spells = GTK_CLIST(testWidget("town_props_spells_list"));
            for (int row = 0; row < spells->rows; ++row)
                gtk_clist_unselect_row(spells, row, 0);
        });
        if (bClose)
            answers.close("town_props_dlg");
        else
            answers.click("town_props_dlg", "town_props_cancel");
        bool modified = true;
        EXPECT_EQ(2, runSheet(&modified));
        EXPECT_FALSE(modified);
        EXPECT_EQ(before, state()) << (bClose ? "closed" : "cancelled");
        EXPECT_EQ(0u, answers.pending());
    }
}

TEST_F(TownSheetTest, OKWithoutAChangeIsNoModificationEvenWithAVisitingHero)
{
    addVisitingHero();
    const std::string before = state();
    TScheduledAnswers answers;
    answers.click("town_props_dlg", "town_props_ok");
    bool modified = true;
    EXPECT_EQ(1, runSheet(&modified));
    EXPECT_FALSE(modified);
    EXPECT_EQ(before, state());
}

TEST_F(TownSheetTest, OwnerNoneWithAHeroAsksNoRestoresYesRemoves)
{
    addVisitingHero();
    TScheduledAnswers answers;
    answers.run("town_props_dlg", [] { later([] { selectOwnerRow(0); }); });
    answers.click("yesno_dlg", "yesno_no_button", [](GtkWidget *box) {
        char expected[1024];
        SText::format(expected, sizeof expected, kContinuingWillDeleteHeroFmtStr, kHeroesNeedOwnerStr);
        EXPECT_EQ(gameTextToUtf8(expected), labelText("yesno_label"));
        expectOverTheSheet(box);
    });
    // No: the first player is the owner again, and the hero stays.
    answers.when(
        "the box gone and the first player the owner again",
        [] { return !isOnScreen(testWidget("yesno_dlg")) && getCurrentSelection(ownerList()) == 1; },
        [] {
            EXPECT_EQ(gameTextToUtf8(akPlayerTraits[0].m_name),
                      gtk_entry_get_text(GTK_ENTRY(testWidget("town_props_general_player_entry"))));
            EXPECT_NE("", labelText("town_props_general_visiting_class"));
            later([] { selectOwnerRow(0); });
        });
    answers.click("yesno_dlg", "yesno_yes_button");
    // Yes: no owner, and the hero gone from the sheet.
    answers.when(
        "the box gone and no owner",
        [] { return !isOnScreen(testWidget("yesno_dlg")) && getCurrentSelection(ownerList()) == 0; },
        [] {
            EXPECT_EQ("", labelText("town_props_general_visiting_class"));
            EXPECT_FALSE(sensitive("town_props_general_add"));
            EXPECT_FALSE(sensitive("town_props_general_edit"));
            click("town_props_ok");
        });
    bool modified = false;
    EXPECT_EQ(1, runSheet(&modified));
    EXPECT_TRUE(modified);
    EXPECT_EQ(ePlayerNone, town().getOwner());
    EXPECT_EQ(nullptr, town().getPVisitingHero());
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(TownSheetTest, MainTownNeverOffersAdd)
{
    TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
    players[0].setBHumanPlayable(true);
    players[0].setBGenerateHero(true);
    players[0].setMainTownRef(TMapObjectRef(false, townID));
    map.setPlayers(players);
    TScheduledAnswers answers;
    answers.run("town_props_dlg", [] {
        EXPECT_FALSE(sensitive("town_props_general_add"));
        selectOwnerRow(4); // player 4
        EXPECT_FALSE(sensitive("town_props_general_add"));
        click("town_props_cancel");
    });
    bool modified = true;
    runSheet(&modified);
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(TownSheetTest, AddingWhenEveryClassIsUsedUpBeepsAndSaysSo)
{
    ASSERT_EQ(128u, useUpEveryHeroClass(map));
    const std::string before = state();
    TScheduledAnswers answers;
    answers.run("town_props_dlg", [] {
        ASSERT_TRUE(sensitive("town_props_general_add"));
        xtestClick(testWidget("town_props_general_add"));
    });
    answers.click("ok_msgbox", "ok_msgbox_button", [](GtkWidget *box) {
        EXPECT_EQ(gameTextToUtf8(kNoMoreHeroesStr), labelText("ok_msgbox_label"));
        expectOverTheSheet(box);
    });
    answers.when("the box gone", [] { return !isOnScreen(testWidget("ok_msgbox")); }, [] {
        EXPECT_EQ("", labelText("town_props_general_visiting_name"));
        click("town_props_ok");
    });
    bool modified = true;
    EXPECT_EQ(1, runSheet(&modified));
    EXPECT_FALSE(modified);
    EXPECT_EQ(before, state());
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(TownSheetTest, AddedHeroBuiltChainAndDisallowedSpellReachTheTownOnOK)
{
    int wanted = -1;
    std::string className; // the class window's first row
    TScheduledAnswers answers;
    answers.run("town_props_dlg", [] { later([] { click("town_props_general_add"); }); });
    answers.run("select_hero_dlg", [&className] {
        expectOverTheSheet(testWidget("select_hero_dlg"));
        EXPECT_FALSE(sensitive("select_hero_ok"));
        GtkList *list = GTK_LIST(testWidget("select_hero_list"));
        ASSERT_NE(nullptr, list->children);
        className = gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(list->children->data))));
        gtk_list_select_item(list, 0);
        EXPECT_TRUE(sensitive("select_hero_ok"));
    });
    answers.click("select_hero_dlg", "select_hero_ok");
    // The class window's OK is handled, its loop has returned, and the sheet
    // shows the hero of the chosen class.
    answers.when(
        "the class window gone and the sheet showing a hero of the chosen class",
        [&className] {
            return !isOnScreen(testWidget("select_hero_dlg")) && !className.empty() &&
                   labelText("town_props_general_visiting_class") == className;
        },
        [&wanted] {
            EXPECT_FALSE(sensitive("town_props_general_add"));
            // Buildings: customise, then build the deepest building of the tree.
            toggle("town_props_buildings_customize", true);
            EXPECT_FALSE(sensitive("town_props_buildings_has_fort"));
            TTownPropsBuildingsPage &page = *sheet().getBuildingsPage();
            const TTownBuildingTree &tree = page.getRules().getTree();
            wanted = deepestUnbuiltBuilding(tree);
            ASSERT_GE(wanted, 0);
            GtkCTree *ctree = GTK_CTREE(testWidget("town_props_buildings_tree"));
            gtk_ctree_select(ctree, page.getNode(wanted));
            toggle("town_props_buildings_built", true);
            // The tree's rows show the chain built.
            for (int p = wanted; p != TTown::eBuildingNone; p = tree.getParent(p)) {
                unsigned int data = GPOINTER_TO_UINT(gtk_ctree_node_get_row_data(ctree, page.getNode(p)));
                EXPECT_EQ(static_cast<unsigned int>(p), data & 0xFFFF);
                EXPECT_EQ(1u, data >> 16) << p;
            }
            // Spells: the first row no longer allowed.
            gtk_clist_unselect_row(GTK_CLIST(testWidget("town_props_spells_list")), 0, 0);
            click("town_props_ok");
        });
    bool modified = false;
    EXPECT_EQ(1, runSheet(&modified));
    EXPECT_TRUE(modified);
    ASSERT_NE(nullptr, town().getPVisitingHero());
    EXPECT_EQ(town().getOwner(), town().getPVisitingHero()->getOwner());
    EXPECT_TRUE(town().getBCustomBuildings());
    const TTown::TTypeTraits &traits = town().getTownTypeTraits();
    ASSERT_GE(wanted, 0);
    for (int p = wanted; p != TTown::eBuildingNone; p = traits.getBuildingTraits(p).getRequiredBuilding())
        EXPECT_TRUE(town().getBuildingStates()[p].getBBuilt()) << p;
    TTownSpellRules spells(town());
    EXPECT_FALSE(spells.isRowAllowed(0));
    // The map counts the hero.
    EXPECT_EQ(0u, map.getAvailableHeroesInClass(THeroClass(0)).count(town().getPVisitingHero()->getProtoNum()));
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(TownSheetTest, BlankCustomNameKeepsOKInsensitiveAndTheCheckBringsTheNameBack)
{
    TScheduledAnswers answers;
    answers.run("town_props_dlg", [] {
        EXPECT_FALSE(sensitive("town_props_general_player_name"));
        EXPECT_EQ(gameTextToUtf8(kUnknownStr), gtk_entry_get_text(GTK_ENTRY(testWidget("town_props_general_player_name"))));
        toggle("town_props_general_customize", true);
        GtkEntry *entry = GTK_ENTRY(testWidget("town_props_general_player_name"));
        EXPECT_EQ(12, gtk_entry_get_max_length(entry));
        gtk_entry_set_text(entry, " \t ");
        EXPECT_FALSE(sensitive("town_props_ok"));
        toggle("town_props_general_customize", false);
        EXPECT_TRUE(sensitive("town_props_ok"));
        toggle("town_props_general_customize", true);
        EXPECT_FALSE(sensitive("town_props_ok"));
        gtk_entry_set_text(entry, "Ashford");
        EXPECT_TRUE(sensitive("town_props_ok"));
        click("town_props_ok");
    });
    bool modified = false;
    EXPECT_EQ(1, runSheet(&modified));
    EXPECT_TRUE(modified);
    EXPECT_TRUE(town().getBCustomName());
    EXPECT_EQ("Ashford", town().getName());
}

TEST_F(TownSheetTest, GarrisonCustomisedKeepsTheFormationAndOffKeepsTheEditedStacks)
{
    town().setBGroupedFormation(true);
    ASSERT_FALSE(town().getBCustomGarrison());
    for (bool bLeaveCustomised : {true, false}) {
        TScheduledAnswers answers;
        answers.run("town_props_dlg", [bLeaveCustomised] {
            EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("town_props_garrison_customize"))));
            EXPECT_FALSE(sensitive("tp_creature_slot0_type"));
            toggle("town_props_garrison_customize", true);
            ASSERT_TRUE(sensitive("tp_creature_slot0_type"));
            gtk_list_select_item(GTK_LIST(GTK_COMBO(testWidget("tp_creature_slot0_type"))->list), 3);
            if (!bLeaveCustomised)
                toggle("town_props_garrison_customize", false);
            click("town_props_ok");
        });
        bool modified = false;
        EXPECT_EQ(1, runSheet(&modified));
        EXPECT_TRUE(modified);
        EXPECT_EQ(bLeaveCustomised, town().getBCustomGarrison());
        EXPECT_TRUE(town().getBGroupedFormation()); // no widget: carried over
        EXPECT_EQ(TCreatureType(2), town().getGarrison()[0].getCreatureType()); // row 3: creature 2
        EXPECT_EQ(1u, town().getGarrison()[0].getQuantity());
        town().setBCustomGarrison(false);
        town().setGarrison(TArmy());
    }
}

} // namespace
