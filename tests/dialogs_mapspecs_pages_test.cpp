// The map specifications sheet's player, teams and timed events pages
// driven through their widgets on the display: real clicks on the checks,
// radios and buttons, choices in the combos and lists, and the timed-event
// window answered from scheduled timeouts; what OK writes is read back from
// the map.

#include "MapSpecsPages.h"
#include "DialogWindows.h"
#include "MapSpecsSheet.h"

#include "Town.h"
#include "cppbridge.h"
#include "support/MapPainting.h"
#include "support/TestMapFactory.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MapSpecsPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }

    // Players 0..n-1 each with a town; player 0 human and computer, the
    // others computer only.
    explicit MapSpecsPagesTest() : map(&client, &factory, 0, false) { paintTestLevel(&map, false, eTerrainGrass); }

    void playersWithTowns(int n)
    {
        for (int p = 0; p < n; ++p)
            placeTestObject(&map, makeFootprintTemplate(TOWN, 0, {"BBB", "BTB"}), 3 + 4 * p, 5, TPlayer(p));
        TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
        for (int p = 0; p < n; ++p) {
            players[p].setBHumanPlayable(p == 0);
            players[p].setBComputerPlayable(true);
        }
        map.setPlayers(players);
        ASSERT_TRUE(map.isPlayerPresent(TPlayer(n - 1)));
    }

    // Opens the sheet on the map and shows one of its pages.
    void open(int page)
    {
        openMapSpecsSheet(&map, nullptr, 0);
        ASSERT_NE(nullptr, mapSpecsSheetPtr);
        gtk_notebook_set_current_page(GTK_NOTEBOOK(testWidget("map_specs_notebook")), page);
        ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("map_specs")); }));
        pumpPending();
    }

    // A real click on a widget of the sheet, and the handlers it runs.
    static void click(const char *name)
    {
        GtkWidget *w = testWidget(name);
        ASSERT_TRUE(pumpUntil([w] { return isOnScreen(w); })) << name;
        bool clicked = false;
        gulong id = g_signal_connect_swapped(w, "clicked", G_CALLBACK(+[](bool *p) { *p = true; }), &clicked);
        xtestClick(w);
        EXPECT_TRUE(pumpUntil([&clicked] { return clicked; })) << name;
        g_signal_handler_disconnect(w, id);
        pumpPending();
    }
    static bool active(const char *name) { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget(name))); }
    static bool sensitive(const char *name) { return GTK_WIDGET_IS_SENSITIVE(testWidget(name)); }
    // Chooses an item of a combo's list as a pick from its pop-up does.
    static void choose(const char *combo, int item)
    {
        gtk_list_select_item(GTK_LIST(GTK_COMBO(testWidget(combo))->list), item);
        pumpPending();
    }
    static std::string comboText(const char *combo)
    {
        return gtk_entry_get_text(GTK_ENTRY(GTK_COMBO(testWidget(combo))->entry));
    }
    static std::vector<std::string> listTexts(const char *list)
    {
        std::vector<std::string> out;
        GList *children = gtk_container_get_children(GTK_CONTAINER(testWidget(list)));
        for (GList *c = children; c != nullptr; c = c->next) {
            GtkWidget *label = gtk_bin_get_child(GTK_BIN(c->data));
            out.push_back(gtk_label_get_text(GTK_LABEL(label)));
        }
        g_list_free(children);
        return out;
    }
    // A real click on the list's row.
    static void clickRow(const char *list, int row)
    {
        GList *children = gtk_container_get_children(GTK_CONTAINER(testWidget(list)));
        GtkWidget *item = GTK_WIDGET(g_list_nth_data(children, static_cast<guint>(row)));
        g_list_free(children);
        ASSERT_NE(nullptr, item);
        xtestClick(item);
        EXPECT_TRUE(pumpUntil([list, row] { return getCurrentSelection(GTK_LIST(testWidget(list))) == row; }));
        pumpPending();
    }

    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map;
};

const int kPlayersPage = 1;
const int kTeamsPage = 2;
const int kEventsPage = 4;

TEST_F(MapSpecsPagesTest, PlayerPageKeepsOneHumanAndWritesEachPlayersChoices)
{
    playersWithTowns(3);
    open(kPlayersPage);
    EXPECT_TRUE(sensitive("playerspecs_player_combo"));
    EXPECT_EQ(3u, g_list_length(GTK_LIST(GTK_COMBO(testWidget("playerspecs_player_combo"))->list)->children));
    EXPECT_TRUE(active("human_playable_check"));

    // The only human player, shown first: clearing its box sets it again.
    click("human_playable_check");
    EXPECT_TRUE(active("human_playable_check"));

    // Player 3: made human, its behaviour chosen.
    choose("playerspecs_player_combo", 2);
    EXPECT_FALSE(active("human_playable_check"));
    EXPECT_TRUE(active("computer_playable_check"));
    EXPECT_TRUE(sensitive("playerspecs_behaviour_combo"));
    click("human_playable_check");
    EXPECT_TRUE(active("human_playable_check"));
    choose("playerspecs_behaviour_combo", 2);

    // Player 2: clearing the computer box while the human box is clear
    // leaves it set.
    choose("playerspecs_player_combo", 1);
    EXPECT_FALSE(active("human_playable_check"));
    click("computer_playable_check");
    EXPECT_TRUE(active("computer_playable_check"));

    // Player 1 is no longer the only human: its box may be cleared now.
    choose("playerspecs_player_combo", 0);
    click("human_playable_check");
    EXPECT_FALSE(active("human_playable_check"));
    // Back on player 3, the behaviour chosen before is still shown.
    choose("playerspecs_player_combo", 2);
    EXPECT_EQ(2, getComboSelection("playerspecs_behaviour_combo"));

    click("map_specs_ok");
    EXPECT_EQ(nullptr, mapSpecsSheetPtr);
    const TArray<TPlayerInfo, kNumPlayers> &players = map.getPlayers();
    EXPECT_FALSE(players[0].getBHumanPlayable());
    EXPECT_FALSE(players[1].getBHumanPlayable());
    EXPECT_TRUE(players[1].getBComputerPlayable());
    EXPECT_TRUE(players[2].getBHumanPlayable());
    EXPECT_EQ(2, players[2].getBehaviorType());
}

TEST_F(MapSpecsPagesTest, TeamsPageSplitsPlayersAndMovesOneByItsRadio)
{
    playersWithTowns(5);
    open(kTeamsPage);
    EXPECT_TRUE(sensitive("enable_teams_check"));
    EXPECT_FALSE(active("enable_teams_check"));
    EXPECT_FALSE(sensitive("player1_radio_0"));

    // On: two teams, the first three players in team 1.
    click("enable_teams_check");
    EXPECT_TRUE(active("numteams_radio_0"));
    for (const char *radio : {"numteams_radio_0", "numteams_radio_1", "numteams_radio_2"})
        EXPECT_TRUE(sensitive(radio)) << radio;
    EXPECT_FALSE(sensitive("numteams_radio_3"));
    const struct {
        const char *radio;
        bool on;
    } split[] = {{"player1_radio_0", true}, {"player3_radio_0", true}, {"player4_radio_1", true},
                 {"player5_radio_1", true}, {"player1_radio_2", false}};
    for (const auto &s : split)
        EXPECT_EQ(s.on, active(s.radio)) << s.radio;

    // Three teams: 2, 2 and 1 in player order; then player 5, alone in the
    // third team, moves to the first, and a member of a largest team is
    // pulled into the emptied one.
    click("numteams_radio_1");
    EXPECT_TRUE(active("player5_radio_2"));
    click("player5_radio_0");
    EXPECT_TRUE(active("player5_radio_0"));
    int inThird = 0;
    for (int p = 1; p <= 5; ++p)
        inThird += active(("player" + std::to_string(p) + "_radio_2").c_str()) ? 1 : 0;
    EXPECT_EQ(1, inThird);
    // Players absent from the map have no team to choose.
    EXPECT_FALSE(sensitive("player6_radio_0"));

    click("map_specs_ok");
    const TTeamInfo &teams = map.getTeamInfo();
    ASSERT_TRUE(teams.getBHasTeams());
    EXPECT_EQ(3u, teams.getNumTeams());
    EXPECT_EQ(0u, teams.getPlayerTeam(TPlayer(4)));
    unsigned int counts[3] = {0, 0, 0};
    for (int p = 0; p < 5; ++p)
        ++counts[teams.getPlayerTeam(TPlayer(p))];
    EXPECT_EQ(1u, counts[2]);

    // Off again: the flag goes, the stored teams stay.
    open(kTeamsPage);
    EXPECT_TRUE(active("enable_teams_check"));
    EXPECT_TRUE(active("numteams_radio_1"));
    click("enable_teams_check");
    click("map_specs_ok");
    EXPECT_FALSE(map.getTeamInfo().getBHasTeams());
    EXPECT_EQ(0u, map.getTeamInfo()._getTeams()[4]);
}

TEST_F(MapSpecsPagesTest, TimedEventsPageAddsEditsMovesAndRemovesThroughTheEventWindow)
{
    playersWithTowns(2);
    std::vector<TTimedEvent> events(2);
    events[0].setName("Harvest");
    events[0].setFirstOccurence(4);
    events[1].setName("Frost");
    events[1].setFirstOccurence(1);
    map.setTimedEvents(events);
    open(kEventsPage);
    EXPECT_EQ((std::vector<std::string>{"Day 2: Frost", "Day 5: Harvest"}), listTexts("timed_events_list"));
    EXPECT_FALSE(sensitive("timed_events_edit"));
    EXPECT_TRUE(sensitive("timed_events_remall"));

    // Added through the window: on day 5, after the event already there.
    {
        TScheduledAnswers answers;
        answers.run("timed_event_dlg", [] {
            gtk_entry_set_text(GTK_ENTRY(testWidget("timed_event_name")), "Fair");
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(testWidget("event_day_spin")), 5);
        });
        answers.click("timed_event_dlg", "timed_event_ok");
        click("timed_events_add");
        EXPECT_TRUE(pumpUntil([&answers] { return answers.pending() == 0; }));
        EXPECT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("timed_event_dlg")); }));
    }
    EXPECT_EQ((std::vector<std::string>{"Day 2: Frost", "Day 5: Harvest", "Day 5: Fair"}),
              listTexts("timed_events_list"));
    EXPECT_TRUE(sensitive("timed_events_moveup"));
    EXPECT_FALSE(sensitive("timed_events_movedown"));
    click("timed_events_moveup");
    EXPECT_EQ((std::vector<std::string>{"Day 2: Frost", "Day 5: Fair", "Day 5: Harvest"}),
              listTexts("timed_events_list"));

    // The first row: no move across days; edited to day 9 it goes last.
    clickRow("timed_events_list", 0);
    EXPECT_FALSE(sensitive("timed_events_moveup"));
    EXPECT_FALSE(sensitive("timed_events_movedown"));
    EXPECT_TRUE(sensitive("timed_events_edit"));
    {
        TScheduledAnswers answers;
        answers.run("timed_event_dlg", [] {
            EXPECT_STREQ("Frost", gtk_entry_get_text(GTK_ENTRY(testWidget("timed_event_name"))));
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(testWidget("event_day_spin")), 9);
        });
        answers.click("timed_event_dlg", "timed_event_ok");
        click("timed_events_edit");
        EXPECT_TRUE(pumpUntil([&answers] { return answers.pending() == 0; }));
        EXPECT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("timed_event_dlg")); }));
    }
    EXPECT_EQ((std::vector<std::string>{"Day 5: Fair", "Day 5: Harvest", "Day 9: Frost"}),
              listTexts("timed_events_list"));

    // Cancel in the window changes nothing.
    {
        TScheduledAnswers answers;
        answers.run("timed_event_dlg",
                    [] { gtk_entry_set_text(GTK_ENTRY(testWidget("timed_event_name")), "Not kept"); });
        answers.click("timed_event_dlg", "timed_event_cancel");
        click("timed_events_edit");
        EXPECT_TRUE(pumpUntil([&answers] { return answers.pending() == 0; }));
        EXPECT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("timed_event_dlg")); }));
    }
    clickRow("timed_events_list", 1);
    click("timed_events_remove");
    EXPECT_EQ((std::vector<std::string>{"Day 5: Fair", "Day 9: Frost"}), listTexts("timed_events_list"));

    click("map_specs_ok");
    ASSERT_EQ(2u, map.getTimedEvents().size());
    EXPECT_EQ("Fair", map.getTimedEvents()[0].getName());
    EXPECT_EQ(4u, map.getTimedEvents()[0].getFirstOccurence());
    EXPECT_EQ("Frost", map.getTimedEvents()[1].getName());
    EXPECT_EQ(8u, map.getTimedEvents()[1].getFirstOccurence());

    // Remove all empties the list; Cancel keeps the map's events.
    open(kEventsPage);
    click("timed_events_remall");
    EXPECT_TRUE(listTexts("timed_events_list").empty());
    EXPECT_FALSE(sensitive("timed_events_remall"));
    click("map_specs_cancel");
    EXPECT_EQ(2u, map.getTimedEvents().size());
}

} // namespace
