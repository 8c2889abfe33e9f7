// The dialogs' windows on the display: each opens, edits and closes, with
// the answers given from scheduled timeouts while its modal loop runs; the
// values reach the model only through the dialog's rules.

#include "EditTimedEventSheet.h"
#include "FindDlg.h"
#include "FindList.h"
#include "MapSpecsPages.h"
#include "MapSpecsSheet.h"
#include "SignPropsDlg.h"
#include "ValidationDlg.h"

#include "MapEditorText.h"
#include "ObjectSpecializations.h"
#include "cppbridge.h"
#include "support/TestMapFactory.h"
#include "support/gui/GuiTest.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DialogWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }

    static void typeInto(const char *textView, const char *text)
    {
        GtkTextBuffer *b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(testWidget(textView)));
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(b, &end);
        gtk_text_buffer_insert(b, &end, text, -1);
    }
    static bool sensitive(const char *name) { return GTK_WIDGET_IS_SENSITIVE(testWidget(name)); }
};

TEST_F(DialogWindowsTest, SignDialogEditsAndCancels)
{
    TTestObject<TSign> sign(makeTestTemplate(SIGN));
    sign.setText(std::string(149, 'a'));
    {
        TScheduledAnswers answers;
        answers.run("sign_props_dlg", [] {
            EXPECT_EQ(std::string(149, 'a'), textViewText("sign_props_message"));
            EXPECT_TRUE(textViewInsertGuardedBy("sign_props_message", "on_sign_props_message_insert_text"));
            typeInto("sign_props_message", "\tbcdef"); // one below the limit: goes in whole, tab as a blank
            typeInto("sign_props_message", "x");       // at the limit: refused
        });
        answers.click("sign_props_dlg", "sign_props_ok");
        TSignPropsDlg dlg(nullptr, &sign);
        dlg.OnInitDialog();
        EXPECT_EQ(1, dlg.DoModal());
        EXPECT_TRUE(dlg.wasModified());
        EXPECT_EQ(nullptr, signModalPtr);
    }
    EXPECT_EQ(std::string(149, 'a') + " ", sign.getText()); // cut to 150
    EXPECT_FALSE(isOnScreen(testWidget("sign_props_dlg")));
    {
        TScheduledAnswers answers;
        answers.run("sign_props_dlg", [] {
            EXPECT_EQ(150u, textViewText("sign_props_message").size()); // freshly filled, nothing left over
            typeInto("sign_props_message", "zzz");
        });
        answers.close("sign_props_dlg");
        EXPECT_FALSE(editSignProperties(nullptr, &sign));
    }
    EXPECT_EQ(std::string(149, 'a') + " ", sign.getText());
}

TEST_F(DialogWindowsTest, TimedEventSheetGatesOKOnTheNameAndServesOneSheet)
{
    TTimedEvent event;
    event.setBApplyToPlayer(TPlayer(3), false);
    TResourceQuantities q;
    q.set(TGameResourceType(2), -5);
    event.setResourceQuantities(q);
    TEditTimedEventSheet sheet(TPlayerMask(0x03), event);
    int second = 0;
    TScheduledAnswers answers;
    answers.run("timed_event_dlg", [&] {
        EXPECT_FALSE(sensitive("timed_event_ok"));
        EXPECT_FALSE(sensitive("event_player3"));
        EXPECT_TRUE(sensitive("event_player1"));
        EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("timed_event_give2"))));
        EXPECT_EQ(5, gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(testWidget("timed_event_rsrc2"))));
        // The entry takes no longer name than a map file keeps whole.
        const std::string tooLong(TTimedEvent::s_kMaxNameLen + 10, 'n');
        gtk_entry_set_text(GTK_ENTRY(testWidget("timed_event_name")), tooLong.c_str());
        EXPECT_EQ(tooLong.substr(0, TTimedEvent::s_kMaxNameLen),
                  gtk_entry_get_text(GTK_ENTRY(testWidget("timed_event_name"))));
        gtk_entry_set_text(GTK_ENTRY(testWidget("timed_event_name")), "   ");
        EXPECT_FALSE(sensitive("timed_event_ok"));
        gtk_entry_set_text(GTK_ENTRY(testWidget("timed_event_name")), "Rain\tfall");
        EXPECT_TRUE(sensitive("timed_event_ok"));
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("timed_event_give2")), FALSE);
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(testWidget("event_day_spin")), 10);
        // A second sheet cannot take the window while this one runs.
        TEditTimedEventSheet other(TPlayerMask(0xff), TTimedEvent());
        second = other.DoModal();
    });
    answers.click("timed_event_dlg", "timed_event_ok");
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_EQ(2, second);
    TTimedEvent out = sheet.getEvent();
    EXPECT_EQ("Rain fall", out.getName());
    EXPECT_EQ(9u, out.getFirstOccurence());
    EXPECT_EQ(5, out.getResourceQuantities().get(TGameResourceType(2)));
    EXPECT_FALSE(out.getBApplyToPlayer(TPlayer(3)));
    EXPECT_EQ(nullptr, timedEventSheetModal);

    TEditTimedEventSheet cancelled(TPlayerMask(0x03), out);
    TScheduledAnswers closing;
    closing.run("timed_event_dlg", [] { gtk_entry_set_text(GTK_ENTRY(testWidget("timed_event_name")), "Other"); });
    closing.close("timed_event_dlg");
    EXPECT_EQ(2, cancelled.DoModal());
    EXPECT_EQ(out, cancelled.getEvent());
}

// An amount larger than its spin can show (up to 255) keeps its size unless
// the user changes that spin; changed with the arrow keys, down and back up
// to 255, it becomes 255.
TEST_F(DialogWindowsTest, TimedEventAmountsAboveTheSpinStayUnlessTheirSpinIsChanged)
{
    TTimedEvent event;
    event.setName("Tithe");
    TResourceQuantities q;
    q.set(TGameResourceType(0), 1000);
    q.set(TGameResourceType(1), -5000);
    q.set(TGameResourceType(2), 300);
    event.setResourceQuantities(q);
    TEditTimedEventSheet sheet(TPlayerMask(0xff), event);
    auto spinValue = [](int r) {
        const std::string name = "timed_event_rsrc" + std::to_string(r);
        return gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(testWidget(name.c_str())));
    };
    TScheduledAnswers answers;
    answers.run("timed_event_dlg", [&] {
        gtk_notebook_set_current_page(GTK_NOTEBOOK(testWidget("edit_timed_event_notebook")), 1);
        for (int r : {0, 1, 2})
            EXPECT_EQ(255, spinValue(r)) << r;
        EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("timed_event_give1"))));
    });
    answers.when([] { return isOnScreen(testWidget("timed_event_rsrc0")); },
                 [] {
                     gtk_widget_grab_focus(testWidget("timed_event_rsrc0"));
                     xtestKey(testWidget("timed_event_rsrc0"), GDK_Down);
                 });
    answers.when([&] { return spinValue(0) == 254; }, [] { xtestKey(testWidget("timed_event_rsrc0"), GDK_Up); });
    answers.when([&] { return spinValue(0) == 255; }, [] { xtestClick(testWidget("timed_event_ok")); });
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_EQ(0u, answers.pending());
    const TResourceQuantities out = sheet.getEvent().getResourceQuantities();
    EXPECT_EQ(255, out.get(TGameResourceType(0)));   // changed: the value shown
    EXPECT_EQ(-5000, out.get(TGameResourceType(1))); // untouched: kept
    EXPECT_EQ(300, out.get(TGameResourceType(2)));   // untouched: kept
}

struct TFindRecorder : TFindDlgClient {
    int next = 0, prev = 0;
    bool OnEditFindNext() override { ++next; return true; }
    bool OnEditFindPrev() override { ++prev; return true; }
};

TEST_F(DialogWindowsTest, FindDialogOffersTheListAndHandsOnTheChoice)
{
    TFindRecorder recorder;
    setFindDlgClient(&recorder);
    TFindDlg dlg(MONSTER, 3);
    EXPECT_TRUE(pumpUntil([] { return isOnScreen(testWidget("find_dlg")); }));
    dlg.OnOK();
    EXPECT_EQ(MONSTER, dlg.getFindType());
    EXPECT_EQ(3, dlg.getFindExtra());
    xtestClick(testWidget("find_next_button"));
    EXPECT_TRUE(pumpUntil([&] { return recorder.next == 1; }));
    EXPECT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("find_dlg")); }));
    TFindDlg again(0, -1); // no entry for the pair: the first entry
    dlg.OnOK();
    again.OnOK();
    EXPECT_EQ(getAFindWhatEntry()[0].m_type, again.getFindType());
    on_find_dlg_delete_event(nullptr, nullptr, nullptr);
    EXPECT_FALSE(isOnScreen(testWidget("find_dlg")));
    setFindDlgClient(nullptr);
}

TEST_F(DialogWindowsTest, ValidationWindowShowsTheNotes)
{
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map(&client, &factory, 0, false);
    showMapValidation(map);
    EXPECT_TRUE(pumpUntil([] { return isOnScreen(testWidget("validation_dlg")); }));
    std::string expected = gameTextToUtf8((std::string(kThereAreNoPlayersOnMapStr) + "\n" + kMapHasNoNameStr + "\n" +
                                           kMapHasNoDescStr + "\n")
                                              .c_str());
    EXPECT_EQ(expected, textViewText("validation_text"));
    xtestClick(testWidget("validation_ok"));
    EXPECT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("validation_dlg")); }));
}

TEST_F(DialogWindowsTest, MapSpecsSheetAppliesClosesAndRefillsAfterALevelChange)
{
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map(&client, &factory, 0, false);
    map.setName("Old");
    openMapSpecsSheet(&map, nullptr, 0);
    ASSERT_NE(nullptr, mapSpecsSheetPtr);
    EXPECT_TRUE(pumpUntil([] { return isOnScreen(testWidget("map_specs")); }));
    EXPECT_STREQ("Old", gtk_entry_get_text(GTK_ENTRY(testWidget("mapspecs_gen_name"))));
    EXPECT_TRUE(textViewInsertGuardedBy("mapspecs_gen_desc", "on_mapspecs_gen_desc_insert_text"));
    EXPECT_FALSE(sensitive("playerspecs_player_combo"));
    EXPECT_FALSE(sensitive("enable_teams_check"));
    EXPECT_FALSE(sensitive("losscond_town"));

    // OK without a change writes nothing.
    TGameMap before = map;
    xtestClick(testWidget("map_specs_apply"));
    waitForSentInput();
    EXPECT_TRUE(map._sharesImplWith(before));

    gtk_entry_set_text(GTK_ENTRY(testWidget("mapspecs_gen_name")), "New\tname");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("twolevelmap")), TRUE);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("losscond_time")), TRUE);
    EXPECT_TRUE(GTK_WIDGET_VISIBLE(testWidget("loss_cond_box")));
    on_map_specs_apply_clicked(nullptr, nullptr);
    EXPECT_EQ("New name", map.getName());
    EXPECT_TRUE(map.isTwoLayer());
    ASSERT_NE(nullptr, map.getPLossCondition());
    ASSERT_NE(nullptr, mapSpecsSheetPtr);
    EXPECT_FALSE(mapSpecsSheetPtr->wasModified()); // refilled after the level change

    // A rumour added through its dialog.
    {
        TScheduledAnswers answers;
        answers.run("edit_rumor_dlg", [] {
            EXPECT_FALSE(sensitive("edit_rumor_ok"));
            // The entry takes no longer name than a map file keeps whole.
            const std::string tooLong(TRumor::s_kMaxNameLen + 10, 'r');
            gtk_entry_set_text(GTK_ENTRY(testWidget("edit_rumor_name")), tooLong.c_str());
            EXPECT_EQ(tooLong.substr(0, TRumor::s_kMaxNameLen),
                      gtk_entry_get_text(GTK_ENTRY(testWidget("edit_rumor_name"))));
            gtk_entry_set_text(GTK_ENTRY(testWidget("edit_rumor_name")), "Gossip");
            gtk_entry_set_text(GTK_ENTRY(testWidget("edit_rumor_text")), "The bridge is down.");
            EXPECT_TRUE(sensitive("edit_rumor_ok"));
        });
        answers.click("edit_rumor_dlg", "edit_rumor_ok");
        on_add_rumor_button_clicked(nullptr, nullptr);
    }
    EXPECT_TRUE(sensitive("edit_rumor_button"));
    on_map_specs_ok_clicked(nullptr, nullptr);
    EXPECT_EQ(nullptr, mapSpecsSheetPtr);
    ASSERT_EQ(1u, map.getRumors().size());
    EXPECT_EQ("Gossip", map.getRumors()[0].getName());
    EXPECT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("map_specs")); }));

    // Cancel and closing the window write nothing.
    openMapSpecsSheet(&map, nullptr, 0);
    gtk_entry_set_text(GTK_ENTRY(testWidget("mapspecs_gen_name")), "Not kept");
    on_map_specs_delete_event(nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, mapSpecsSheetPtr);
    EXPECT_EQ("New name", map.getName());
}

// The list pages that hold the same buttons name them the same: the map's
// timed events, the town's timed events and the map's rumours. A button
// that opens a window says so with an ellipsis; the others do not. The
// text compared is what the button shows (its mnemonic mark aside: each
// window keeps its own keys).
TEST_F(DialogWindowsTest, ListPagesNameTheSameButtonsTheSame)
{
    const struct {
        const char *purpose;
        bool bOpensAWindow;
        std::vector<const char *> buttons;
    } rows[] = {
        {"add", true, {"timed_events_add", "town_props_timed_add", "add_rumor_button"}},
        {"edit", true, {"timed_events_edit", "town_props_timed_edit", "edit_rumor_button"}},
        {"remove", false, {"timed_events_remove", "town_props_timed_remove", "remove_rumor_button"}},
        {"remove all", false, {"timed_events_remall", "town_props_timed_remall", "remall_rumor_button"}},
        {"move up", false, {"timed_events_moveup", "town_props_timed_moveup"}},
        {"move down", false, {"timed_events_movedown", "town_props_timed_movedown"}},
    };
    auto shownText = [](const char *button) {
        GtkWidget *child = gtk_bin_get_child(GTK_BIN(testWidget(button)));
        EXPECT_TRUE(GTK_IS_LABEL(child)) << button;
        return GTK_IS_LABEL(child) ? std::string(gtk_label_get_text(GTK_LABEL(child))) : std::string();
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.purpose);
        const std::string first = shownText(r.buttons[0]);
        for (const char *button : r.buttons)
            EXPECT_EQ(first, shownText(button)) << button << " against " << r.buttons[0];
        const bool bEllipsis = first.size() > 3 && first.compare(first.size() - 3, 3, "...") == 0;
        EXPECT_EQ(r.bOpensAWindow, bEllipsis) << "\"" << first << "\"";
    }
}

} // namespace
