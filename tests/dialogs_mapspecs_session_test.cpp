// The map specifications sheet in the running editor, driven through real
// input (XTEST) as a designer drives it:
// - the sheet stays open while the map is edited in the map window (objects
//   placed and deleted with the palette and the tool bar, undo); Apply and
//   OK then keep the editor running and the map within its rules, take no
//   undo step when nothing in the sheet changed, and the map saved from the
//   tool bar reads back equal;
// - the level button of the tool bar follows the map's levels through the
//   sheet's Apply, undo and redo: sensitive only with two levels, released
//   when the second level goes, and pressed exactly while the second level
//   is shown.

#include "MapSpecsSheet.h"

#include "FileCommands.h"
#include "MainWindow.h"
#include "MapEditWnd.h"
#include "MapView.h"
#include "mapeditor.h"

#include "GameMap.h"
#include "Hero.h"
#include "ObjectType.h"
#include "Town.h"
#include "VictoryCondition.h"

#include "support/DocTestSupport.h"
#include "support/MapPainting.h"
#include "support/TempFolder.h"
#include "support/gui/EditorSession.h"
#include "support/gui/FileSelectionAnswers.h"
#include "support/gui/GuiTest.h"
#include "support/gui/OpenMapFile.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

bool active(const char *name)
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget(name))) != FALSE;
}

bool sensitive(const char *name)
{
    return GTK_WIDGET_IS_SENSITIVE(testWidget(name)) != FALSE;
}

void countClick(GtkButton *, gpointer count)
{
    ++*static_cast<int *>(count);
}

class MapSpecsSessionTest : public TTempFolderTest, protected TEditorSession {
protected:
    MapSpecsSessionTest() : TTempFolderTest("cv-mapspecs-session") {}
    static void SetUpTestSuite() { startEditorForTests(); }

    void SetUp() override
    {
        TTempFolderTest::SetUp();
        ASSERT_NE(nullptr, mapViewPtr);
        attach();
        ASSERT_FALSE(bObjectAnimation); // pictures stay put: the hit pixels stay hits
        TMapView::setZoom(eZoom100);
        TMapView::setViewGrid(false);
        TMapView::setViewPassability(false);
        file = (dir / "specs.cvm").string();
    }

    void TearDown() override
    {
        for (unsigned b : {1u, 2u, 3u})
            xtestButton(b, false);
        pumpPending();
        closeMapSpecsSheet();
        TTempFolderTest::TearDown();
    }

    // A new map of 72 by 72 cells with one or two levels, its surface
    // grass, given its objects by fill() through the document, saved and
    // opened from the file as a designer opens one.
    void openNewMap(bool bTwoLevels, const std::function<void()> &fill)
    {
        doc->setNewMapParams(1, bTwoLevels);
        doc->OnNewDocument();
        view->OnInitialUpdate();
        paintTestLevel(doc->getPMap(), false, eTerrainGrass);
        fill();
        ASSERT_TRUE(doc->saveReporting(file.c_str()));
        ASSERT_NO_FATAL_FAILURE(openMapFile(file, &edit));
        ASSERT_EQ(0u, undoIndex());
    }

    // The first template of the palette of that kind that may be created
    // for the owner.
    const TObjectType *templateOf(int kind, TPlayer owner, TObjectSlot *slot)
    {
        return paletteTemplate([kind](const TObjectType &t) { return t.getType() == kind; }, slot, owner);
    }

    // An object of that kind for the owner placed through the document with
    // its anchor at the first cell from column x of row y on (in the first
    // screen) where it stands clear of other objects by a cell.
    TMapLayerObjectID placeKind(int kind, TPlayer owner, unsigned x, unsigned y)
    {
        TObjectSlot slot;
        const TObjectType *type = templateOf(kind, owner, &slot);
        EXPECT_NE(nullptr, type) << kind;
        if (type == nullptr)
            return 0;
        std::unique_ptr<TGameObject> obj(map().createObject(*type, owner, [](unsigned n) { return ::operator new(n); }));
        for (unsigned ay = y; ay < y + 6; ++ay)
            for (unsigned ax = x; ax < x + 12; ++ax)
                if (clearSpot(*obj, ax, ay))
                    return doc->placeObject(false, *obj, ax, ay);
        ADD_FAILURE() << "no room for kind " << kind << " at " << x << "," << y;
        return 0;
    }

    // The object may stand with its anchor at the cell, and no object is
    // within a cell of it.
    bool clearSpot(const TGameObject &obj, unsigned x, unsigned y)
    {
        if (!map().isValidPlacement(obj, false, x, y) || x + 2 >= map().getWidth() || y + 2 >= map().getHeight())
            return false;
        for (unsigned dy = 0; dy < obj.getHeight() + 2; ++dy)
            for (unsigned dx = 0; dx < obj.getWidth() + 2; ++dx)
                if (x + 1 < dx || y + 1 < dy || surface().getNumObjectIDsAtCell(x + 1 - dx, y + 1 - dy) > 0)
                    return false;
        return true;
    }

    // Tools > Map Specifications from the menu bar; the sheet is moved to
    // the lower left of the screen, off the tool bar, the object palette
    // and the top of the map the tests click in.
    void openSheet()
    {
        menuCommand("menuitem_tools", "menuitem_tools_mapspecifications");
        ASSERT_TRUE(pumpUntil([] { return mapSpecsSheetPtr != nullptr && isOnScreen(testWidget("map_specs")); }));
        GtkWidget *sheet = testWidget("map_specs");
        GtkAllocation a;
        gtk_widget_get_allocation(sheet, &a);
        const int x = 0, y = gdk_screen_height() - a.height - 30;
        gtk_window_move(GTK_WINDOW(sheet), x, y);
        ASSERT_TRUE(pumpUntil([&] {
            int wx = 0, wy = 0;
            gdk_window_get_root_origin(sheet->window, &wx, &wy);
            return wx == x && wy == y;
        }));
    }

    // Whether the sheet's window covers the point of the widget.
    bool underSheet(GtkWidget *w, const CPoint &p)
    {
        GtkWidget *sheet = testWidget("map_specs");
        if (!isOnScreen(sheet))
            return false;
        int sx = 0, sy = 0, wx = 0, wy = 0;
        gdk_window_get_root_origin(sheet->window, &sx, &sy);
        gdk_window_get_origin(w->window, &wx, &wy);
        GtkAllocation sa;
        gtk_widget_get_allocation(sheet, &sa);
        const int x = wx + p.x, y = wy + p.y;
        return x >= sx && y >= sy && x < sx + sa.width + 16 && y < sy + sa.height + 40;
    }

    // A click on the sheet's button, waited for until its handler ran.
    void clickSheetButton(const char *name)
    {
        GtkWidget *button = testWidget(name);
        int count = 0;
        const gulong id = g_signal_connect_after(button, "clicked", G_CALLBACK(countClick), &count);
        xtestClick(button);
        const bool clicked = pumpUntil([&] { return count > 0; });
        g_signal_handler_disconnect(button, id);
        ASSERT_TRUE(clicked) << name;
    }

    // The current player chosen in the Players menu (ePlayerNone: none).
    void choosePlayer(TPlayer player)
    {
        const std::string item =
            player == ePlayerNone ? std::string("menuitem_player_none") : "menuitem_player_" + std::to_string(player + 1);
        menuCommand("menuitem_player", item.c_str());
        ASSERT_TRUE(pumpUntil([&] { return view->getCurPlayer() == player; })) << item;
    }

    // An object of that kind for the owner picked in the palette and dropped
    // by a click on the first spot of the view, from its top left, where it
    // stands clear of other objects and of the sheet; its id.
    TMapLayerObjectID placeFromPalette(int kind, TPlayer owner)
    {
        choosePlayer(owner);
        TObjectSlot slot;
        const TObjectType *type = templateOf(kind, owner, &slot);
        EXPECT_NE(nullptr, type) << kind;
        if (type == nullptr)
            return 0;
        floatFromPalette(slot, *type);
        const TGameObject *floating = view->getFloatingObject();
        EXPECT_NE(nullptr, floating);
        if (floating == nullptr)
            return 0;
        TTilePoint at;
        return dropFloatingObject(
            [&](unsigned x, unsigned y) {
                return clearSpot(*floating, x, y) && !underSheet(area, dropPoint(floating->getWidth(), floating->getHeight(), TTilePoint(x, y)));
            },
            CPoint(areaPixels().cx / 3, areaPixels().cy / 3), &at);
    }

    // The object chosen with a click in object mode and deleted with the
    // tool bar's button.
    void deleteObject(TMapLayerObjectID id)
    {
        if (view->getMode() != TMapView::_eModeObjects)
            objectMode(eSlotTowns);
        const CPoint p = pointOn(id);
        ASSERT_GE(p.x, 0);
        ASSERT_FALSE(underSheet(area, p));
        clickToSelect(id);
        // The click handled whole: nothing floats, and no press waits to
        // grab the object.
        waitForSentInput();
        ASSERT_FALSE(edit->isTimerRunning(TMapEditWnd::s_kPressAndHoldTimer));
        ASSERT_EQ(nullptr, view->getFloatingObject());
        const unsigned steps = undoIndex();
        xtestClick(testWidget("clear_button"));
        ASSERT_TRUE(pumpUntil([&] { return !surface().isObjectIDValid(id) && undoIndex() == steps + 1; }));
    }

    // Small letters typed at the end of the map's name in the general page.
    void typeName(const std::string &letters)
    {
        GtkWidget *entry = testWidget("mapspecs_gen_name");
        xtestClick(entry);
        ASSERT_TRUE(pumpUntil([&] { return gtk_widget_has_focus(entry) != FALSE; }));
        xtestKey(entry, GDK_End);
        const std::string before = gtk_entry_get_text(GTK_ENTRY(entry));
        for (char c : letters)
            xtestKey(entry, GDK_a + static_cast<unsigned>(c - 'a'));
        ASSERT_TRUE(pumpUntil([&] { return gtk_entry_get_text(GTK_ENTRY(entry)) == before + letters; }));
    }

    // The map's rules, seen from outside the map: a player is present
    // exactly while it has units, one present player is human playable, a
    // generated hero has a main town of its player without a visitor, the
    // teams fit the present players, and the loss condition names a town or
    // hero on the map.
    static void expectMapRules(const TGameMap &m)
    {
        unsigned present = 0;
        bool human = false;
        for (int p = 0; p < kNumPlayers; ++p) {
            const TPlayerInfo &info = m.getPlayers()[p];
            EXPECT_EQ(m.isPlayerPresent(TPlayer(p)), info.getBPresent()) << p;
            if (!info.getBPresent())
                continue;
            ++present;
            human = human || info.getBHumanPlayable();
            if (info.getBGenerateHero()) {
                EXPECT_EQ(1u, m.getPlayerTownRefs(TPlayer(p)).count(info.getMainTownRef())) << p;
                const TGameObject *obj = m.getPObject(info.getMainTownRef());
                const TTown *town = dynamic_cast<const TTown *>(obj);
                EXPECT_TRUE(town != nullptr && town->getPVisitingHero() == nullptr) << p;
            } else {
                EXPECT_TRUE(info.getMainTownRef().isEmpty()) << p;
            }
        }
        EXPECT_TRUE(present == 0 || human);
        const TTeamInfo &teams = m.getTeamInfo();
        if (teams.getBHasTeams()) {
            EXPECT_LT(teams.getNumTeams(), present);
            for (int p = 0; p < kNumPlayers; ++p) {
                if (m.isPlayerPresent(TPlayer(p))) {
                    EXPECT_LT(teams.getPlayerTeam(TPlayer(p)), teams.getNumTeams()) << p;
                } else {
                    EXPECT_EQ(0u, teams.getPlayerTeam(TPlayer(p))) << p;
                }
            }
        }
        struct TNamed : TLossCondition::TVisitor {
            explicit TNamed(const TGameMap &map) : m(map) {}
            void visit(const TLCLoseTown &c) override { ok = dynamic_cast<const TTown *>(m.getPObject(c.getTownRef())) != nullptr; }
            void visit(const TLCLoseHero &c) override
            {
                const TGameObject *obj = m.getPObject(c.getHeroRef());
                const TTown *town = dynamic_cast<const TTown *>(obj);
                ok = dynamic_cast<const THero *>(obj) != nullptr || (town != nullptr && town->getPVisitingHero() != nullptr);
            }
            void visit(const TLCTimeExpires &) override { ok = true; }
            const TGameMap &m;
            bool ok = false;
        } named(m);
        if (const TLossCondition *loss = m.getPLossCondition()) {
            loss->accept(&named);
            EXPECT_TRUE(named.ok) << "the loss condition names nothing on the map";
        }
    }

    // File > Save from the tool bar (the opened file), read back without a
    // window: equal to the map.
    void saveAndReadBack()
    {
        xtestClick(testWidget("save_button"));
        ASSERT_TRUE(pumpUntil([&] { return !doc->IsModified(); }));
        const TReadBack back(file);
        ASSERT_TRUE(back.opened);
        EXPECT_TRUE(back.body == mapBody(map())) << "the saved map differs from the map";
    }

    std::map<std::string, TMapLayerObjectID> ids;
    std::string file;
};

// With the sheet open, the map is edited in the map window so that what
// the sheet read when it opened no longer holds (a player comes or goes, the
// town or hero of the loss condition goes, a player in a team goes, the main
// town of a generated hero goes, an edit is undone while a name is typed);
// then Apply and OK. The editor keeps running, the map keeps its rules, an
// Apply that changed nothing takes no undo step, what the designer typed is
// written, and the file saved afterwards reads back equal to the map.
TEST_F(MapSpecsSessionTest, TheOpenSheetFollowsEditsOfTheMap)
{
    struct TRow {
        const char *what;
        std::function<void()> fill;     // the map's objects and settings, through the document
        std::function<void()> before;   // an edit before the sheet opens, or null
        const char *typed;              // letters typed into the map's name before the edit, or null
        std::function<void()> edit;     // with the sheet open
        std::function<void()> inSheet;  // after the edit, in the sheet, or null
        unsigned applySteps;            // undo steps Apply takes
        std::function<void()> check;    // after OK
    };
    auto twoTowns = [this] {
        ids["town0"] = placeKind(TOWN, TPlayer(0), 2, 3);
        ids["town1"] = placeKind(TOWN, TPlayer(1), 10, 3);
    };
    auto present = [this](int p) { return map().getPlayers()[p].getBPresent(); };
    const TRow rows[] = {
        {"a town placed for a player that had none", twoTowns, nullptr, nullptr,
         [this] { ids["town3"] = placeFromPalette(TOWN, TPlayer(3)); }, nullptr, 0,
         [&] { EXPECT_TRUE(present(3)); }},
        {"a hero placed for a player that had none", twoTowns, nullptr, nullptr,
         [this] { ids["hero4"] = placeFromPalette(HERO, TPlayer(4)); }, nullptr, 0,
         [&] { EXPECT_TRUE(present(4)); }},
        {"a player's only town deleted",
         [&] {
             twoTowns();
             ids["town2"] = placeKind(TOWN, TPlayer(2), 2, 9);
         },
         nullptr, nullptr, [this] { deleteObject(ids["town2"]); }, nullptr, 0, [&] { EXPECT_FALSE(present(2)); }},
        {"a player's only hero deleted",
         [&] {
             twoTowns();
             ids["hero2"] = placeKind(HERO, TPlayer(2), 2, 9);
         },
         nullptr, nullptr, [this] { deleteObject(ids["hero2"]); }, nullptr, 0, [&] { EXPECT_FALSE(present(2)); }},
        {"the town the loss condition names deleted",
         [&] {
             twoTowns();
             ids["town0b"] = placeKind(TOWN, TPlayer(0), 2, 9);
             TLCLoseTown lose(TMapObjectRef(false, ids["town0b"]));
             map().setLossCondition(&lose);
         },
         nullptr, nullptr, [this] { deleteObject(ids["town0b"]); }, nullptr, 0,
         [this] { EXPECT_EQ(nullptr, map().getPLossCondition()); }},
        {"the hero the loss condition names deleted",
         [&] {
             twoTowns();
             ids["hero1"] = placeKind(HERO, TPlayer(1), 2, 9);
             TLCLoseHero lose(TMapObjectRef(false, ids["hero1"]));
             map().setLossCondition(&lose);
         },
         nullptr, nullptr, [this] { deleteObject(ids["hero1"]); }, nullptr, 0,
         [this] { EXPECT_EQ(nullptr, map().getPLossCondition()); }},
        {"a player in a team deleted",
         [&] {
             twoTowns();
             ids["town2"] = placeKind(TOWN, TPlayer(2), 2, 9);
             ids["town3"] = placeKind(TOWN, TPlayer(3), 10, 9);
             TTeamInfo teams;
             teams.setBHasTeams(true);
             teams.setNumTeams(2);
             for (int p = 0; p < 4; ++p)
                 teams.setPlayerTeam(TPlayer(p), p < 2 ? 0 : 1);
             map().setTeamInfo(teams);
         },
         nullptr, nullptr, [this] { deleteObject(ids["town3"]); }, nullptr, 0,
         [&] {
             EXPECT_FALSE(present(3));
             EXPECT_TRUE(map().getTeamInfo().getBHasTeams());
         }},
        {"the main town deleted, then \"generate hero\" unticked",
         [&] {
             twoTowns();
             ids["hero0"] = placeKind(HERO, TPlayer(0), 2, 9);
             TArray<TPlayerInfo, kNumPlayers> players = map().getPlayers();
             players[0].setBGenerateHero(true);
             players[0].setMainTownRef(TMapObjectRef(false, ids["town0"]));
             map().setPlayers(players);
         },
         nullptr, nullptr, [this] { deleteObject(ids["town0"]); },
         [] {
             xtestClick(testWidget("mapspecs_players_tab"));
             ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("generate_hero_check")); }));
             // The first player's page: no town is left to offer.
             EXPECT_FALSE(active("generate_hero_check"));
             EXPECT_FALSE(sensitive("generate_hero_check"));
             xtestClick(testWidget("generate_hero_check"));
             waitForSentInput();
             EXPECT_FALSE(active("generate_hero_check"));
         },
         0,
         [&] {
             EXPECT_TRUE(present(0));
             EXPECT_FALSE(map().getPlayers()[0].getBGenerateHero());
         }},
        {"a name typed, then the deletion of a player's only town undone",
         [&] {
             twoTowns();
             ids["town2"] = placeKind(TOWN, TPlayer(2), 2, 9);
         },
         [this] { deleteObject(ids["town2"]); }, "dale",
         [this] {
             const unsigned steps = undoIndex();
             xtestClick(testWidget("undo_button"));
             ASSERT_TRUE(pumpUntil([&] { return undoIndex() == steps - 1; }));
         },
         nullptr, 1,
         [&] {
             EXPECT_TRUE(present(2));
             EXPECT_EQ("dale", map().getName());
         }},
    };
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.what);
        ids.clear();
        ASSERT_NO_FATAL_FAILURE(openNewMap(false, r.fill));
        if (r.before) {
            ASSERT_NO_FATAL_FAILURE(r.before());
        }
        ASSERT_NO_FATAL_FAILURE(openSheet());
        if (r.typed != nullptr) {
            ASSERT_NO_FATAL_FAILURE(typeName(r.typed));
        }
        ASSERT_NO_FATAL_FAILURE(r.edit());
        ASSERT_NE(nullptr, mapSpecsSheetPtr) << "the sheet went with the edit";
        const std::string edited = mapBody(map());
        const unsigned steps = undoIndex();
        if (r.inSheet) {
            ASSERT_NO_FATAL_FAILURE(r.inSheet());
        }

        ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_apply"));
        EXPECT_EQ(steps + r.applySteps, undoIndex());
        if (r.applySteps == 0) {
            EXPECT_TRUE(mapBody(map()) == edited) << "Apply without a change changed the map";
        }
        expectMapRules(map());
        ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_ok"));
        ASSERT_TRUE(pumpUntil([] { return mapSpecsSheetPtr == nullptr && !isOnScreen(testWidget("map_specs")); }));
        EXPECT_EQ(steps + r.applySteps, undoIndex()) << "OK after Apply took a step";
        expectMapRules(map());
        r.check();
        expectIdle(r.what);
        ASSERT_NO_FATAL_FAILURE(saveAndReadBack());
    }
}

// The labels of a list of the sheet (GtkList items holding a label).
std::vector<std::string> listLabels(const char *name)
{
    std::vector<std::string> labels;
    GList *children = gtk_container_get_children(GTK_CONTAINER(testWidget(name)));
    for (GList *c = children; c != nullptr; c = c->next)
        labels.push_back(gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(c->data)))));
    g_list_free(children);
    return labels;
}


// Texts imported with File > Import Text while the sheet is open: the
// sheet shows the imported name, description and rumours at once; a rumour
// added in the sheet afterwards is written beside the imported ones, which
// stay, and the import is one undo step of its own.
TEST_F(MapSpecsSessionTest, TheOpenSheetShowsImportedTexts)
{
    ASSERT_NO_FATAL_FAILURE(openNewMap(false, [this] {
        ids["town0"] = placeKind(TOWN, TPlayer(0), 2, 3);
        map().setName("Old name");
        map().setDesc("Old description");
        map().setRumors({TRumor("Old rumour", "Old gossip.")});
    }));
    TGameMap texts(map());
    texts.setName("Imported name");
    texts.setDesc("Imported description");
    texts.setRumors({TRumor("Imported rumour", "Imported gossip.")});
    const std::string textFile = (dir / "texts.txt").string();
    {
        std::ofstream out(textFile);
        texts.exportText(&out);
    }
    ASSERT_NO_FATAL_FAILURE(openSheet());
    xtestClick(testWidget("mapspecs_rumors_tab"));
    ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("rumors_list")); }));
    ASSERT_EQ(std::vector<std::string>{"Old rumour"}, listLabels("rumors_list"));

    {
        TScheduledAnswers answers;
        typeFileName(answers, "import_text_dlg", "import_text_ok", textFile);
        answers.click("ok_msgbox", "ok_msgbox_button");
        menuCommand("menuitem_file", "menuitem_file_importtext");
        ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget("ok_msgbox")); }));
    }
    ASSERT_EQ("Imported name", map().getName());
    ASSERT_EQ(1u, undoIndex());
    ASSERT_NE(nullptr, mapSpecsSheetPtr);
    EXPECT_EQ("Imported name", std::string(gtk_entry_get_text(GTK_ENTRY(testWidget("mapspecs_gen_name")))));
    EXPECT_EQ("Imported description", textViewText("mapspecs_gen_desc"));
    EXPECT_EQ(std::vector<std::string>{"Imported rumour"}, listLabels("rumors_list"));

    {
        TScheduledAnswers answers;
        answers.run("edit_rumor_dlg", [] {
            gtk_entry_set_text(GTK_ENTRY(testWidget("edit_rumor_name")), "Late");
            gtk_entry_set_text(GTK_ENTRY(testWidget("edit_rumor_text")), "Added after the import.");
            xtestClick(testWidget("edit_rumor_ok"));
        });
        ASSERT_NO_FATAL_FAILURE(clickSheetButton("add_rumor_button"));
        ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && !isOnScreen(testWidget("edit_rumor_dlg")); }));
    }
    EXPECT_EQ((std::vector<std::string>{"Imported rumour", "Late"}), listLabels("rumors_list"));
    ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_apply"));
    EXPECT_EQ(2u, undoIndex());
    EXPECT_EQ("Imported name", map().getName());
    EXPECT_EQ("Imported description", map().getDesc());
    EXPECT_EQ((std::vector<TRumor>{TRumor("Imported rumour", "Imported gossip."), TRumor("Late", "Added after the import.")}),
              map().getRumors());
    ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_ok"));
    ASSERT_TRUE(pumpUntil([] { return mapSpecsSheetPtr == nullptr && !isOnScreen(testWidget("map_specs")); }));
    expectIdle("import");
}

// A description pasted beyond the length the map takes, applied and then
// undone from the tool bar: the page shows the map's description again
// (after Apply, the part the map took), and the next Apply of another
// change does not write the long text again.
TEST_F(MapSpecsSessionTest, AnUndoneLongDescriptionDoesNotComeBack)
{
    ASSERT_NO_FATAL_FAILURE(openNewMap(false, [this] {
        ids["town0"] = placeKind(TOWN, TPlayer(0), 2, 3);
        map().setDesc("Short");
    }));
    ASSERT_NO_FATAL_FAILURE(openSheet());
    GtkWidget *desc = testWidget("mapspecs_gen_desc");
    ASSERT_EQ("Short", textViewText("mapspecs_gen_desc"));
    const std::string pasted(TGameMap::s_kMaxDescLen + 50, 'd');
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pasted.c_str(), -1);
    xtestClick(desc);
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_has_focus(desc) != FALSE; }));
    xtestKey(desc, GDK_End);
    xtestKey(desc, GDK_v, GDK_Control_L);
    ASSERT_TRUE(pumpUntil([] { return textViewText("mapspecs_gen_desc") == "Short" + std::string(TGameMap::s_kMaxDescLen + 50, 'd'); }));

    const unsigned steps = undoIndex();
    ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_apply"));
    ASSERT_EQ(steps + 1, undoIndex());
    ASSERT_EQ(("Short" + pasted).substr(0, TGameMap::s_kMaxDescLen), map().getDesc());
    EXPECT_EQ(map().getDesc(), textViewText("mapspecs_gen_desc"));

    xtestClick(testWidget("undo_button"));
    ASSERT_TRUE(pumpUntil([&] { return undoIndex() == steps; }));
    ASSERT_EQ("Short", map().getDesc());
    EXPECT_EQ("Short", textViewText("mapspecs_gen_desc"));

    ASSERT_NO_FATAL_FAILURE(typeName("x"));
    ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_apply"));
    EXPECT_EQ("Short", map().getDesc());
    EXPECT_EQ('x', map().getName().back());
    ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_cancel"));
    ASSERT_TRUE(pumpUntil([] { return mapSpecsSheetPtr == nullptr; }));
    expectIdle("an undone description");
}

// A hero picked for the loss condition in the sheet (not applied) is
// deleted in the map window, and a hero placed from the palette takes its
// id: the page shows the map's condition again, and Apply writes nothing.
TEST_F(MapSpecsSessionTest, APickedHeroThatWasDeletedIsNotTakenForItsSuccessor)
{
    ASSERT_NO_FATAL_FAILURE(openNewMap(false, [this] {
        ids["town0"] = placeKind(TOWN, TPlayer(0), 2, 3);
        ids["hero0"] = placeKind(HERO, TPlayer(0), 10, 3);
        ids["hero1"] = placeKind(HERO, TPlayer(0), 2, 9);
    }));
    ASSERT_NO_FATAL_FAILURE(openSheet());
    xtestClick(testWidget("mapspecs_loss_tab"));
    ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("losscond_hero")); }));
    xtestClick(testWidget("losscond_hero"));
    ASSERT_TRUE(pumpUntil([] { return active("losscond_hero") && isOnScreen(testWidget("loss_cond_combo")); }));
    // The second hero chosen in the combo's list, as its popup does.
    gtk_list_select_item(GTK_LIST(GTK_COMBO(testWidget("loss_cond_combo"))->list), 1);
    pumpPending();

    ASSERT_NO_FATAL_FAILURE(deleteObject(ids["hero1"]));
    EXPECT_TRUE(active("losscond_none"));
    ASSERT_EQ(ids["hero1"], placeFromPalette(HERO, TPlayer(0))) << "the new hero takes the freed id";
    EXPECT_TRUE(active("losscond_none"));
    const unsigned steps = undoIndex();
    ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_apply"));
    EXPECT_EQ(steps, undoIndex());
    EXPECT_EQ(nullptr, map().getPLossCondition());
    ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_cancel"));
    ASSERT_TRUE(pumpUntil([] { return mapSpecsSheetPtr == nullptr; }));
    expectIdle("a deleted hero's successor");
}

// The level button after each command that may change the map's levels,
// from a map with two levels (the surface or the second level shown) or
// with one: sensitive only with two levels, released when the second level
// goes, and then one click shows the level the button shows pressed.
TEST_F(MapSpecsSessionTest, TheLevelButtonFollowsTheMapsLevels)
{
    enum TCommand { eApplyOneLevel, eApplyTwoLevels, eApplyName, eUndo, eRedo, eShowSecondLevel };
    struct TRow {
        const char *what;
        bool bTwoLevels, bSecondShown;   // the map opened, the level shown
        std::vector<TCommand> before;    // commands before the one tried
        TCommand command;
        bool bSensitive, bPressed, bSecondLevel; // afterwards
    };
    const TRow rows[] = {
        {"surface shown, Apply removes the second level", true, false, {}, eApplyOneLevel, false, false, false},
        {"second level shown, Apply removes it", true, true, {}, eApplyOneLevel, false, false, false},
        {"one level, Apply adds the second", false, false, {}, eApplyTwoLevels, true, false, false},
        {"second level shown, its removal undone", true, true, {eApplyOneLevel}, eUndo, true, false, false},
        {"second level shown again, its removal redone", true, true, {eApplyOneLevel, eUndo, eShowSecondLevel}, eRedo,
         false, false, false},
        {"the second level added and shown, its addition undone", false, false, {eApplyTwoLevels, eShowSecondLevel},
         eUndo, false, false, false},
        {"the addition of the second level redone", false, false, {eApplyTwoLevels, eUndo}, eRedo, true, false, false},
        {"second level shown, a new name undone", true, true, {eApplyName}, eUndo, true, true, true},
    };
    auto run = [this](TCommand c) {
        const unsigned steps = undoIndex();
        switch (c) {
        case eApplyOneLevel:
        case eApplyTwoLevels:
            if (active("twolevelmap") != (c == eApplyTwoLevels))
                xtestClick(testWidget("twolevelmap"));
            ASSERT_TRUE(pumpUntil([&] { return active("twolevelmap") == (c == eApplyTwoLevels); }));
            ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_apply"));
            ASSERT_EQ(c == eApplyTwoLevels, map().isTwoLayer());
            break;
        case eApplyName:
            ASSERT_NO_FATAL_FAILURE(typeName("x"));
            ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_apply"));
            ASSERT_EQ(steps + 1, undoIndex());
            break;
        case eUndo:
        case eRedo:
            xtestClick(testWidget(c == eUndo ? "undo_button" : "redo_button"));
            ASSERT_TRUE(pumpUntil([&] { return undoIndex() == (c == eUndo ? steps - 1 : steps + 1); }));
            break;
        case eShowSecondLevel:
            ASSERT_FALSE(view->getViewUnderground());
            xtestClick(testWidget("underground_button"));
            ASSERT_TRUE(pumpUntil([&] { return view->getViewUnderground() && active("underground_button"); }));
            break;
        }
        pumpPending();
    };
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(openNewMap(r.bTwoLevels, [] {}));
        ASSERT_EQ(r.bTwoLevels, sensitive("underground_button"));
        ASSERT_FALSE(active("underground_button"));
        if (r.bSecondShown) {
            ASSERT_NO_FATAL_FAILURE(run(eShowSecondLevel));
        }
        ASSERT_NO_FATAL_FAILURE(openSheet());
        for (TCommand c : r.before)
            ASSERT_NO_FATAL_FAILURE(run(c));
        ASSERT_NO_FATAL_FAILURE(run(r.command));
        EXPECT_EQ(r.bSensitive, sensitive("underground_button"));
        EXPECT_EQ(r.bPressed, active("underground_button"));
        EXPECT_EQ(r.bSecondLevel, view->getViewUnderground());

        // One click: with two levels the other level shows and the button
        // shows it; with one nothing happens.
        xtestClick(testWidget("underground_button"));
        waitForSentInput();
        EXPECT_EQ(r.bSensitive ? !r.bPressed : false, active("underground_button"));
        EXPECT_EQ(active("underground_button"), view->getViewUnderground());
        ASSERT_NO_FATAL_FAILURE(clickSheetButton("map_specs_cancel"));
        ASSERT_TRUE(pumpUntil([] { return mapSpecsSheetPtr == nullptr; }));
    }
}
} // namespace
