// Texts have the room they need in the real windows, at the display's
// depth: what a widget shows is read back from its allocation and its
// label's layout (Pango), never assumed from the interface description.
// - the mode bar names every button with a whole word, and the main window
//   shows the whole bar;
// - the players page of the map specifications shows the whole text of its
//   player combo on a map without players;
// - the rumour window's Text entry shows a sentence, not a few words;
// - the hero's artifacts page gives its "Artifact" column its title's width
//   while the artifacts are not customised;
// - the town's spell list gives its column the names' width and the rest of
//   the list, with nothing to scroll sideways;
// - the validation window keeps each note's position, "(x, y, level)", on
//   one line.

#include "HeroPropsSheet.h"
#include "MapSpecsPages.h"
#include "MapSpecsSheet.h"
#include "TownPropsSheet.h"
#include "ValidationDlg.h"

#include "GameMap.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "ObjectSpecializations.h"
#include "Town.h"
#include "cppbridge.h"
#include "support/MapPainting.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"
#include "support/SmallTestMap.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class TextFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }

    static GtkAllocation allocationOf(GtkWidget *w)
    {
        GtkAllocation a;
        gtk_widget_get_allocation(w, &a);
        return a;
    }
    // The pixel width of a text as the widget would lay it out.
    static int textWidth(GtkWidget *w, const std::string &text)
    {
        PangoLayout *layout = gtk_widget_create_pango_layout(w, text.c_str());
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        g_object_unref(layout);
        return width;
    }
    // The width the entry has for its text: its allocation less its frame
    // and inner border.
    static int entryTextRoom(GtkWidget *entry)
    {
        GtkAllocation a = allocationOf(entry);
        GtkStyle *style = gtk_widget_get_style(entry);
        int focusWidth = 0;
        gboolean interiorFocus = TRUE;
        gtk_widget_style_get(entry, "focus-line-width", &focusWidth, "interior-focus", &interiorFocus, nullptr);
        int frame = gtk_entry_get_has_frame(GTK_ENTRY(entry)) ? style->xthickness : 0;
        if (!interiorFocus)
            frame += focusWidth;
        const GtkBorder *inner = gtk_entry_get_inner_border(GTK_ENTRY(entry));
        const int innerBorder = inner != nullptr ? inner->left + inner->right : 4; // GTK's default inner border
        return a.width - 2 * frame - innerBorder;
    }
};

TEST_F(TextFitTest, ModeBarNamesEveryButtonWithAWholeWordAndShowsThemAll)
{
    GtkWidget *window = testWidget("MainWindow");
    ASSERT_TRUE(pumpUntil([window] { return isOnScreen(window); }));
    pumpPending();
    // The subterranean objects are named as the terrain is.
    const std::string subterranean =
        gtk_button_get_label(GTK_BUTTON(testWidget("subterraneantoggle"))) != nullptr
            ? gtk_button_get_label(GTK_BUTTON(testWidget("subterraneantoggle")))
            : "";
    EXPECT_EQ("Subterranean", subterranean);
    EXPECT_STREQ(subterranean.c_str(), gtk_button_get_label(GTK_BUTTON(testWidget("subterranean_button"))));

    const GtkAllocation win = allocationOf(window);
    std::vector<GtkWidget *> buttons;
    std::vector<GtkWidget *> boxes = {testWidget("modebar")};
    while (!boxes.empty()) {
        GtkWidget *box = boxes.back();
        boxes.pop_back();
        GList *children = gtk_container_get_children(GTK_CONTAINER(box));
        for (GList *c = children; c != nullptr; c = c->next)
            (GTK_IS_BUTTON(c->data) ? buttons : boxes).push_back(GTK_WIDGET(c->data));
        g_list_free(children);
    }
    EXPECT_EQ(20u, buttons.size());
    for (GtkWidget *button : buttons) {
        const std::string label = gtk_button_get_label(GTK_BUTTON(button));
        SCOPED_TRACE(label);
        EXPECT_EQ(std::string::npos, label.find('.')) << "a shortened word";
        // The whole button inside the window, and its label's text inside
        // the label.
        int x = 0, y = 0;
        ASSERT_TRUE(gtk_widget_translate_coordinates(button, window, 0, 0, &x, &y));
        const GtkAllocation a = allocationOf(button);
        EXPECT_GE(x, 0);
        EXPECT_LE(x + a.width, win.width);
        GtkWidget *child = gtk_bin_get_child(GTK_BIN(button));
        ASSERT_TRUE(GTK_IS_LABEL(child));
        EXPECT_LE(textWidth(child, label), allocationOf(child).width);
    }
}

TEST_F(TextFitTest, PlayersPageShowsTheWholeTextOfAMapWithoutPlayers)
{
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map(&client, &factory, 0, false);
    openMapSpecsSheet(&map, nullptr, 0);
    ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("map_specs")); }));
    GtkNotebook *notebook = GTK_NOTEBOOK(testWidget("map_specs_notebook"));
    gtk_notebook_set_current_page(notebook, gtk_notebook_page_num(notebook, testWidget("mapspecs_players_page")));
    GtkWidget *entry = GTK_COMBO(testWidget("playerspecs_player_combo"))->entry;
    ASSERT_TRUE(pumpUntil([entry] { return isOnScreen(entry); }));
    pumpPending();
    const std::string text = gameTextToUtf8(kNoPlayersOnMapStr);
    EXPECT_EQ(text, gtk_entry_get_text(GTK_ENTRY(entry)));
    EXPECT_LE(textWidth(entry, text), entryTextRoom(entry)) << "the entry's room " << allocationOf(entry).width;
    closeMapSpecsSheet();
}

TEST_F(TextFitTest, RumourTextEntryShowsASentence)
{
    // A rumour of the length a designer writes (the text may hold 300).
    const std::string text = "Travellers at the Grey Ford whisper that the old keep of Aldreth hides a map of "
                             "the eastern mines beneath its chapel floor, and that three restless spirits guard "
                             "the stair; whoever brings a lantern of blessed oil may pass them unharmed.";
    ASSERT_LE(text.size(), size_t{TRumor::s_kMaxTextLen});
    // The fewest characters of it the entry must show from its start: most
    // of a line of prose, where a short entry shows a few words.
    const size_t kShown = 60;
    TScheduledAnswers answers;
    answers.when([] { return isOnScreen(testWidget("edit_rumor_text")); },
                 [&] {
                     pumpPending();
                     GtkWidget *entry = testWidget("edit_rumor_text");
                     EXPECT_EQ(text, gtk_entry_get_text(GTK_ENTRY(entry)));
                     const int room = entryTextRoom(entry);
                     size_t shown = 0;
                     while (shown < text.size() && textWidth(entry, text.substr(0, shown + 1)) <= room)
                         ++shown;
                     EXPECT_GE(shown, kShown) << "the entry's room " << room << " shows \"" << text.substr(0, shown)
                                              << "\"";
                     // The name entry beside it is as wide, and the window
                     // stays on the screen.
                     EXPECT_EQ(allocationOf(entry).width, allocationOf(testWidget("edit_rumor_name")).width);
                     GtkWidget *window = testWidget("edit_rumor_dlg");
                     EXPECT_LE(allocationOf(window).width, gdk_screen_get_width(gtk_widget_get_screen(window)));
                     xtestClick(testWidget("edit_rumor_cancel"));
                 });
    TEditRumorDlg dlg(nullptr, TRumor("Grey Ford", text));
    EXPECT_EQ(2, dlg.DoModal());
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(TextFitTest, ArtifactColumnHasItsTitlesWidthWhileNotCustomised)
{
    // A hero whose class's prototype carries nothing: the list is empty.
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 3), TPlayer(1), 2u);
    GtkCList *list = GTK_CLIST(testWidget("hero_artifacts_list"));
    auto titleFits = [list](int column) {
        GtkWidget *title = gtk_clist_get_column_widget(list, column);
        const std::string text = gtk_clist_get_column_title(list, column) != nullptr
                                     ? gtk_clist_get_column_title(list, column)
                                     : gtk_label_get_text(GTK_LABEL(title));
        EXPECT_FALSE(text.empty());
        EXPECT_LE(textWidth(GTK_WIDGET(list), text), list->column[column].area.width)
            << "column " << column << " \"" << text << "\"";
        EXPECT_GE(allocationOf(list->column[column].button).width, textWidth(GTK_WIDGET(list), text)) << column;
    };
    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [] {
        GtkNotebook *notebook = GTK_NOTEBOOK(testWidget("hero_props_notebook"));
        gtk_notebook_set_current_page(notebook, gtk_notebook_page_num(notebook, testWidget("hero_artifacts_page")));
    });
    answers.when([] { return isOnScreen(testWidget("hero_artifacts_list")); },
                 [&] {
                     pumpPending();
                     EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("hero_artifacts_customize"))));
                     titleFits(0);
                     titleFits(1);
                     // Customised and back: the same widths.
                     gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("hero_artifacts_customize")), TRUE);
                     gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("hero_artifacts_customize")), FALSE);
                     pumpPending();
                     titleFits(0);
                     titleFits(1);
                     xtestClick(testWidget("hero_props_cancel"));
                 });
    TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0xFF), std::set<unsigned int>{});
    sheet.OnInitDialog();
    EXPECT_EQ(2, sheet.DoModal());
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(TextFitTest, TownSpellListColumnTakesTheListsWidth)
{
    // A random town lists the most spells, the longest names among them.
    TSmallTestMap fixture;
    fixture.paintLevel(false, eTerrainGrass);
    const TMapLayerObjectID townID =
        fixture.place(makeFootprintTemplate(RANDOM_TOWN, 0, {"BBB", "BBT"}), 10, 10, TPlayer(0));
    TTown *town = fixture.object<TTown>(townID);
    ASSERT_NE(nullptr, town);
    GtkCList *list = GTK_CLIST(testWidget("town_props_spells_list"));
    TScheduledAnswers answers;
    answers.run("town_props_dlg", [] {
        GtkNotebook *notebook = GTK_NOTEBOOK(testWidget("town_props_notebook"));
        gtk_notebook_set_current_page(notebook, gtk_notebook_page_num(notebook, testWidget("town_props_spells_page")));
    });
    answers.when([list] { return isOnScreen(GTK_WIDGET(list)); },
                 [list] {
                     pumpPending();
                     ASSERT_GT(list->rows, 0);
                     int widest = 0;
                     for (int row = 0; row < list->rows; ++row) {
                         gchar *text = nullptr;
                         ASSERT_TRUE(gtk_clist_get_text(list, row, 0, &text));
                         widest = std::max(widest, textWidth(GTK_WIDGET(list), text));
                     }
                     // Nothing to scroll sideways...
                     GtkAdjustment *h = gtk_clist_get_hadjustment(list);
                     EXPECT_EQ(h->page_size, h->upper) << "the list scrolls " << h->upper - h->page_size << " pixels";
                     EXPECT_EQ(list->clist_window_width, static_cast<int>(h->page_size));
                     // ...and the column, which holds every name, reaches the list's right side.
                     const GdkRectangle &column = list->column[0].area;
                     EXPECT_LE(widest, column.width);
                     EXPECT_GE(column.x + column.width + 4, list->clist_window_width)
                         << column.x << "+" << column.width << " of " << list->clist_window_width;
                     xtestClick(testWidget("town_props_cancel"));
                 });
    TTownPropsSheet sheet(_widget("town_props_dlg"), town, &fixture.map, false, townID);
    EXPECT_EQ(2, sheet.DoModal());
    EXPECT_EQ(0u, answers.pending());
}

TEST_F(TextFitTest, ValidationWindowKeepsEachNotesPositionOnOneLine)
{
    // A map whose notes name objects that no hero reaches (rock all
    // around), at positions of two and three figures on both levels.
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGameMap map(&client, &factory, 2, true);
    ASSERT_EQ(108u, map.getWidth());
    const struct {
        int type;
        unsigned x, y;
        bool bSecond;
    } objects[] = {{4, 53, 45, true}, {13, 103, 104, true}, {55, 100, 101, false}, {13, 9, 7, false}};
    for (bool bSecond : {false, true})
        paintTestLevel(&map, bSecond, eTerrainGrass);
    for (const auto &o : objects) {
        for (int d = 0; d < 8; ++d)
            map.getPLayer(o.bSecond)
                ->getPCell(o.x + akAdjOffset[d].x(), o.y + akAdjOffset[d].y())
                ->setTerrainType(eTerrainRock);
        ASSERT_NE(0u, placeTestObject(&map, makeFootprintTemplate(o.type, 0, {"T"}), o.x, o.y, ePlayerNone, o.bSecond));
    }
    showMapValidation(map);
    GtkWidget *view = testWidget("validation_text");
    ASSERT_TRUE(pumpUntil([view] { return isOnScreen(view); }));
    pumpPending();
    const std::string notes = textViewText("validation_text");
    EXPECT_NE(std::string::npos, notes.find("(53, 45, 1)")) << notes;
    EXPECT_NE(std::string::npos, notes.find("(103, 104, 1)")) << notes;
    GtkTextBuffer *buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    const int lines = gtk_text_buffer_get_line_count(buffer);
    ASSERT_GT(lines, 1);
    for (int line = 0; line < lines; ++line) {
        GtkTextIter start;
        gtk_text_buffer_get_iter_at_line(buffer, &start, line);
        GtkTextIter end = start;
        if (!gtk_text_iter_ends_line(&end))
            gtk_text_iter_forward_to_line_end(&end);
        // One display line per note: the note's end stays on the line of
        // its start.
        GdkRectangle first, last;
        gtk_text_view_get_iter_location(GTK_TEXT_VIEW(view), &start, &first);
        gtk_text_view_get_iter_location(GTK_TEXT_VIEW(view), &end, &last);
        gchar *text = gtk_text_iter_get_text(&start, &end);
        EXPECT_EQ(first.y, last.y) << "\"" << text << "\" is broken across lines";
        g_free(text);
    }
    on_validation_ok_clicked(nullptr, nullptr);
}

} // namespace
