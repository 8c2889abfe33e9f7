// A town edited in the running editor as a map designer edits one, through
// real input (XTEST) only; a fixed town on the surface and on the second
// level, and a random town. The town is chosen on the map with a click and
// its property sheet opened from Edit > Properties; a visiting hero added
// (its class chosen in the class window), a chain of buildings built in the
// buildings page's tree, a timed event added in the town event window (its
// name typed, its day set with the spin button's arrow, a building to build
// flagged in its tree), OK, and the map saved from the tool bar. The saved
// file, read back without a window, holds all of it; undo and redo from the
// tool bar swap the town whole; and the file opened again shows the same in
// the sheet, whose Cancel leaves the map as it came.

#include "GUIGameObject.h"
#include "MapEditWnd.h"
#include "MapView.h"
#include "ObjectPaletteWnd.h"
#include "FileCommands.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include "EditTownEventSheet.h"
#include "TownBuildingTree.h"
#include "TownPropsBuildingsPage.h"
#include "TownPropsSheet.h"

#include "GameMap.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "Town.h"

#include "support/DocTestSupport.h"
#include "support/MapBuilder.h"
#include "support/TempFolder.h"
#include "support/TownBuildingChain.h"
#include "support/gui/GuiTest.h"
#include "support/gui/OpenMapFile.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kCell = 32; // pixels per cell at the zoom the session uses

std::string streamed(const TGameObject &obj)
{
    std::stringbuf buf(std::ios::out);
    TGameMap::streamObject(&buf, obj);
    return buf.str();
}

// Types the text into the entry (the pointer on it, so its window has the
// keyboard): letters, capitals and blanks.
void typeText(GtkWidget *entry, const std::string &text)
{
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            xtestKey(entry, GDK_a + static_cast<unsigned>(c - 'A'), GDK_Shift_L);
        else if (c == ' ')
            xtestKey(entry, GDK_space);
        else
            xtestKey(entry, static_cast<unsigned char>(c)); // small letters and digits are their own keys
    }
}

// A point on a row of a column list near the right end of its first column,
// in the list widget's pixels (the row scrolled into sight first, as with
// the scroll bar).
void listRowPoint(GtkCList *clist, int row, int *pX, int *pY)
{
    ASSERT_TRUE(row >= 0 && row < clist->rows) << row;
    if (gtk_clist_row_is_visible(clist, row) != GTK_VISIBILITY_FULL)
        gtk_clist_moveto(clist, row, 0, 0.5f, 0.0f);
    int wx = 0, wy = 0, ww = 0, wh = 0;
    gdk_window_get_position(clist->clist_window, &wx, &wy);
    gdk_drawable_get_size(clist->clist_window, &ww, &wh);
    const int y = row * (clist->row_height + 1) + 1 + clist->voffset + clist->row_height / 2;
    const int x = std::max(2, std::min(clist->column[0].area.x + clist->hoffset + clist->column[0].area.width - 4, ww - 4));
    gint hitRow = -1, hitColumn = -1;
    ASSERT_TRUE(gtk_clist_get_selection_info(clist, x, y, &hitRow, &hitColumn));
    ASSERT_EQ(row, hitRow);
    ASSERT_TRUE(y >= 0 && y < wh) << y;
    *pX = wx + x;
    *pY = wy + y;
}

// Clicks a row of a column list (see listRowPoint).
void clickListRow(GtkCList *clist, int row)
{
    int x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(listRowPoint(clist, row, &x, &y));
    xtestClick(GTK_WIDGET(clist), x, y);
}

// Clicks the row of a tree node on its column, away from the expander.
void clickTreeRow(GtkCTree *tree, GtkCTreeNode *node)
{
    const int row = g_list_position(GTK_CLIST(tree)->row_list, reinterpret_cast<GList *>(node));
    ASSERT_GE(row, 0);
    clickListRow(GTK_CLIST(tree), row);
}

// The tree widget's selected node, or null.
GtkCTreeNode *selectedNode(const char *tree)
{
    GList *selection = GTK_CLIST(testWidget(tree))->selection;
    return selection != nullptr ? GTK_CTREE_NODE(selection->data) : nullptr;
}

// The spin button's upper arrow clicked once.
void clickSpinUp(GtkWidget *spin)
{
    GtkAllocation a;
    gtk_widget_get_allocation(spin, &a);
    xtestClick(spin, a.width - 5, a.height / 4);
}

bool sensitive(const char *name)
{
    return GTK_WIDGET_IS_SENSITIVE(testWidget(name)) != FALSE;
}

bool active(const char *name)
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget(name))) != FALSE;
}

int notebookPage(const char *name)
{
    return gtk_notebook_get_current_page(GTK_NOTEBOOK(testWidget(name)));
}

std::string labelText(const char *name)
{
    return gtk_label_get_text(GTK_LABEL(testWidget(name)));
}

int listRows(const char *name)
{
    GList *children = gtk_container_get_children(GTK_CONTAINER(testWidget(name)));
    const int n = static_cast<int>(g_list_length(children));
    g_list_free(children);
    return n;
}

// Should a step never come, the windows still open are cancelled (the
// innermost first), so that the modal loops end and the test reports its
// failures instead of hanging.
class TWatchdog {
public:
    explicit TWatchdog(unsigned ms) : _m_source(g_timeout_add(ms, &_fire, this)) {}
    ~TWatchdog() { g_source_remove(_m_source); }
    bool fired() const { return _m_bFired; }

private:
    static gboolean _fire(gpointer self)
    {
        static_cast<TWatchdog *>(self)->_m_bFired = true;
        const char *const windows[][2] = {{"select_hero_dlg", "select_hero_cancel"},
                                          {"timed_event_dlg", "timed_event_cancel"},
                                          {"town_props_dlg", "town_props_cancel"}};
        for (const auto &w : windows)
            if (isOnScreen(testWidget(w[0]))) {
                gtk_button_clicked(GTK_BUTTON(testWidget(w[1])));
                break;
            }
        return TRUE; // again, for the window below
    }
    bool _m_bFired = false;
    guint _m_source;
};

// Where the session's town stands and of which kind it is.
struct TTownCase {
    const char *name;
    bool bSecondLevel;
    int kind; // TOWN or RANDOM_TOWN
};

class TownSessionTest : public TTempFolderTest, public testing::WithParamInterface<TTownCase> {
protected:
    TownSessionTest() : TTempFolderTest("cv-town-session") {}
    static void SetUpTestSuite() { startEditorForTests(); }

    void SetUp() override
    {
        TTempFolderTest::SetUp();
        ASSERT_NE(nullptr, mapViewPtr);
        view = mapViewPtr;
        doc = view->getPDocument();
        area = testWidget("mapeditwnd");
        ASSERT_FALSE(bObjectAnimation); // pictures stay put: the hit pixels stay hits
        TMapView::setZoom(eZoom100);

        // A seeded map with a town of the first player near the top left
        // of the level the test runs on, on cells no other object covers;
        // written to a file and opened as a designer opens one.
        doc->OnNewDocument();
        view->OnInitialUpdate();
        *doc->getPMap() = buildSeededMap(doc, doc->getPObjectFactory(), 0, true, 20, 11);
        ASSERT_TRUE(placeTown());
        file = (dir / "town.cvm").string();
        ASSERT_TRUE(doc->saveReporting(file.c_str()));
        ASSERT_NO_FATAL_FAILURE(openFile());
    }

    // Opens the file; the surface shows from its top left.
    void openFile()
    {
        ASSERT_NO_FATAL_FAILURE(openMapFile(file, &edit));
        townID = findTown(map());
        ASSERT_NE(0u, townID);
    }

    // Shows the town's level, chooses the town with a click in object
    // mode, and gives Edit > Properties from the menu bar; the answers act
    // while the sheet runs. Returns once the sheet is gone and the answers
    // are done, or (a failure) once the watchdog had to close the windows.
    void editTownProperties(TScheduledAnswers &answers, const std::function<bool()> &done)
    {
        if (level() != view->getViewUnderground()) {
            xtestClick(testWidget("underground_button"));
            ASSERT_TRUE(pumpUntil([&] { return view->getViewUnderground() == level(); }));
        }
        xtestClick(testWidget("towns_button"));
        ASSERT_TRUE(pumpUntil([&] { return view->getMode() == TMapView::_eModeObjects; }));
        const CPoint p = pointOnTown();
        ASSERT_GE(p.x, 0);
        xtestClick(area, p.x, p.y);
        ASSERT_TRUE(pumpUntil([&] { return edit->getSelectedObjectID() == townID; }));
        // The click handled whole: nothing floats, and no press waits to
        // grab the object.
        waitForSentInput();
        ASSERT_FALSE(edit->isTimerRunning(TMapEditWnd::s_kPressAndHoldTimer));
        ASSERT_EQ(nullptr, view->getFloatingObject());

        TWatchdog watchdog(60000);
        xtestClick(testWidget("menuitem_edit"));
        ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("menuitem_edit_properties")); }));
        xtestClick(testWidget("menuitem_edit_properties"));
        EXPECT_TRUE(pumpUntil(
            [&] { return !isOnScreen(testWidget("town_props_dlg")) && (watchdog.fired() || (answers.pending() == 0 && done())); },
            90000));
        EXPECT_FALSE(watchdog.fired()) << answers.pending() << " steps did not come";
        ASSERT_EQ(0u, answers.pending());
    }

    void TearDown() override
    {
        xtestButton(1, false);
        pumpPending();
        TTempFolderTest::TearDown();
    }

    TGameMap &map() { return *doc->getPMap(); }
    // The level of the town: the surface, or the second level.
    static bool level() { return GetParam().bSecondLevel; }
    const TGameMap::TLayer &layer() { return map().getLayer(level()); }
    TTown &town() { return dynamic_cast<TTown &>(*map().getPLayer(level())->getPObject(townID)); }
    unsigned undoIndex() const { return doc->getUndoQueue().getCurrentIndex(); }

    // A town of the case's kind of the first player placed through the document
    // with its anchor at a free spot of the first screen.
    bool placeTown()
    {
        const TObjectType *type = nullptr;
        for (const TObjectType *t : objPaletteWndPtr->getSlotTypes(eSlotTowns))
            if (t->getType() == GetParam().kind && map().canCreate(*t, TPlayer(0))) {
                type = t;
                break;
            }
        EXPECT_NE(nullptr, type);
        if (type == nullptr)
            return false;
        std::unique_ptr<TGameObject> obj(
            map().createObject(*type, TPlayer(0), [](unsigned n) { return ::operator new(n); }));
        // The first screen at the session's zoom: the whole town in sight.
        GtkAllocation a;
        gtk_widget_get_allocation(area, &a);
        const unsigned cols = std::min<unsigned>(static_cast<unsigned>(a.width / kCell), map().getWidth());
        const unsigned rows = std::min<unsigned>(static_cast<unsigned>(a.height / kCell), map().getHeight());
        const unsigned w = type->getWidth(), h = type->getHeight();
        for (unsigned y = h; y < rows; ++y)
            for (unsigned x = w; x < cols; ++x) {
                bool free = map().isValidPlacement(*obj, level(), x, y);
                for (unsigned cy = y + 1 - h; free && cy <= y; ++cy)
                    for (unsigned cx = x + 1 - w; free && cx <= x; ++cx)
                        free = layer().getNumObjectIDsAtCell(cx, cy) == 0;
                if (free) {
                    townLoc = TTilePoint(x, y);
                    return doc->placeObject(level(), *obj, x, y) != 0;
                }
            }
        ADD_FAILURE() << "no room for the town in " << cols << "x" << rows;
        return false;
    }

    // The town of the level at townLoc, or 0.
    TMapLayerObjectID findTown(const TGameMap &m) const
    {
        const TGameMap::TLayer &layer = m.getLayer(level());
        for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            if (layer.getObjectLoc(*it) == townLoc && dynamic_cast<const TTown *>(&layer.getObject(*it)) != nullptr)
                return *it;
        return 0;
    }

    // The saved file read without a window into loaded: its map equals
    // the document's byte for byte; its town, or null (a failure).
    const TTown *readBack(TTestDoc &loaded)
    {
        EXPECT_TRUE(loaded->openReporting(file.c_str()));
        EXPECT_EQ(mapBody(map()), mapBody(loaded.map()));
        const TMapLayerObjectID id = findTown(loaded.map());
        EXPECT_NE(0u, id);
        if (id == 0)
            return nullptr;
        const TTown &read = dynamic_cast<const TTown &>(loaded.map().getLayer(level()).getObject(id));
        EXPECT_EQ(streamed(town()), streamed(read));
        return &read;
    }

    // A point of the map editing area where a click picks the town: one of
    // its picture's pixels (no other object shares its cells).
    CPoint pointOnTown()
    {
        const TGameObject &obj = layer().getObject(townID);
        const TGUIGameObject &gui = dynamic_cast<const TGUIGameObject &>(obj);
        const CPoint o = edit->getViewOrigin();
        const int ax = (static_cast<int>(townLoc.x()) - o.x + 1) * kCell - 1;
        const int ay = (static_cast<int>(townLoc.y()) - o.y + 1) * kCell - 1;
        for (int y = ay; y > ay - static_cast<int>(obj.getHeight()) * kCell; y -= 3)
            for (int x = ax; x > ax - static_cast<int>(obj.getWidth()) * kCell; x -= 3)
                if (x >= 0 && y >= 0 && gui.hitTest(edit->getAnimationCounter(), ax - x, ay - y, eZoom100))
                    return CPoint(x, y);
        return CPoint(-1, -1);
    }

    // Answers that add a visiting hero on the sheet's general page: Add, the
    // class of that row of the class window, OK; they end once the sheet
    // shows the hero. *pClassName: the row's text.
    static void addVisitingHero(TScheduledAnswers &answers, unsigned row, std::string *pClassName)
    {
        answers.run("town_props_dlg", [] {
            EXPECT_EQ(0, notebookPage("town_props_notebook"));
            EXPECT_TRUE(sensitive("town_props_general_add"));
            xtestClick(testWidget("town_props_general_add"));
        });
        answers.run("select_hero_dlg", [row, pClassName] {
            GList *rows = gtk_container_get_children(GTK_CONTAINER(testWidget("select_hero_list")));
            ASSERT_GT(g_list_length(rows), row);
            GtkWidget *item = GTK_WIDGET(g_list_nth_data(rows, row));
            g_list_free(rows);
            *pClassName = gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(item))));
            xtestClick(item);
        });
        answers.when([] { return sensitive("select_hero_ok"); }, [] { xtestClick(testWidget("select_hero_ok")); });
        answers.when(
            [] { return !isOnScreen(testWidget("select_hero_dlg")) && labelText("town_props_general_visiting_class") != ""; },
            [] {});
    }

    TMapView *view = nullptr;
    TMapDoc *doc = nullptr;
    TMapEditWnd *edit = nullptr;
    GtkWidget *area = nullptr;
    std::string file;
    TTilePoint townLoc{0, 0};
    TMapLayerObjectID townID = 0;
};

TEST_P(TownSessionTest, HeroBuildingsAndEventAddedInTheSheetAreSavedWithTheMap)
{
    ASSERT_EQ(nullptr, town().getPVisitingHero());
    ASSERT_TRUE(town().getTimedEvents().empty());
    ASSERT_FALSE(town().getBCustomBuildings());
    const std::string original = streamed(town());
    const std::string originalBody = mapBody(map());

    const unsigned steps = undoIndex();

    // What the session chose, filled in as it goes.
    std::string className;
    int building = -1;
    std::vector<int> eventBuildings;
    int dayShown = -1;
    const std::string eventName = "Harvest Fair";

    TScheduledAnswers answers;
    // General page: a visiting hero of the second class offered.
    addVisitingHero(answers, 1, &className);
    // Buildings page: customised, the deepest building not yet built.
    answers.when([] { return true; }, [] { xtestClick(testWidget("town_props_buildings_tab")); });
    answers.when([] { return notebookPage("town_props_notebook") == 2; },
                 [] { xtestClick(testWidget("town_props_buildings_customize")); });
    answers.when([] { return active("town_props_buildings_customize") && sensitive("town_props_buildings_tree"); },
                 [&building] {
                     TTownPropsBuildingsPage &page = *townPropsSheetModal->getBuildingsPage();
                     building = deepestUnbuiltBuilding(page.getRules().getTree());
                     ASSERT_GE(building, 0);
                     clickTreeRow(GTK_CTREE(testWidget("town_props_buildings_tree")), page.getNode(building));
                 });
    answers.when(
        [&building] {
            return building >= 0 && selectedNode("town_props_buildings_tree") ==
                                        townPropsSheetModal->getBuildingsPage()->getNode(building) &&
                   sensitive("town_props_buildings_built");
        },
        [] { xtestClick(testWidget("town_props_buildings_built")); });
    // Timed events page: one event added in the town event window.
    answers.when([&building] { return townPropsSheetModal->getBuildingsPage()->getRules().getTree().isBuilt(building); },
                 [] { xtestClick(testWidget("town_props_timed_tab")); });
    answers.when([] { return notebookPage("town_props_notebook") == 4; },
                 [] { xtestClick(testWidget("town_props_timed_add")); });
    answers.run("timed_event_dlg", [] { xtestClick(testWidget("timed_event_name")); });
    answers.when([] { return gtk_widget_has_focus(testWidget("timed_event_name")) != FALSE; },
                 [&eventName] {
                     GtkWidget *entry = testWidget("timed_event_name");
                     xtestKey(entry, GDK_a, GDK_Control_L); // whatever stands there is replaced
                     typeText(entry, eventName);
                 });
    answers.when([&eventName] { return gtk_entry_get_text(GTK_ENTRY(testWidget("timed_event_name"))) == eventName; },
                 [&dayShown] {
                     GtkSpinButton *spin = GTK_SPIN_BUTTON(testWidget("event_day_spin"));
                     dayShown = gtk_spin_button_get_value_as_int(spin) + 2;
                     clickSpinUp(GTK_WIDGET(spin));
                 });
    answers.when(
        [&dayShown] { return gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(testWidget("event_day_spin"))) == dayShown - 1; },
        [] { clickSpinUp(testWidget("event_day_spin")); });
    answers.when(
        [&dayShown] { return gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(testWidget("event_day_spin"))) == dayShown; },
        [] { xtestClick(testWidget("timed_event_buildings_tab")); });
    // The event builds the deepest building of its tree, with what it needs.
    answers.when([] { return notebookPage("edit_timed_event_notebook") == 2; }, [&eventBuildings] {
        const TTownEventBuildTree &tree = editTownEventSheetModal->getBuildingsPage()->getTree();
        const std::vector<TTownEventBuildTree::TNode> &nodes = tree.getNodes();
        int deepest = -1;
        size_t bestDepth = 0;
        for (size_t n = 0; n < nodes.size(); ++n) {
            size_t depth = 0;
            for (int q = static_cast<int>(n); nodes[q].m_parent >= 0; q = nodes[q].m_parent)
                ++depth;
            if (depth > bestDepth) {
                bestDepth = depth;
                deepest = static_cast<int>(n);
            }
        }
        ASSERT_GT(bestDepth, 0u);
        for (int q = deepest; q >= 0; q = nodes[q].m_parent)
            eventBuildings.push_back(nodes[q].m_building);
        clickTreeRow(GTK_CTREE(testWidget("edit_town_event_buildings_tree")),
                     gtk_ctree_node_nth(GTK_CTREE(testWidget("edit_town_event_buildings_tree")), deepest));
    });
    auto eventNode = [&eventBuildings] {
        const int n = editTownEventSheetModal->getBuildingsPage()->getTree().findNode(eventBuildings.front());
        return gtk_ctree_node_nth(GTK_CTREE(testWidget("edit_town_event_buildings_tree")), static_cast<guint>(n));
    };
    answers.when(
        [&eventBuildings, eventNode] {
            return !eventBuildings.empty() && selectedNode("edit_town_event_buildings_tree") == eventNode();
        },
        [] { xtestClick(testWidget("edit_town_event_buildings_build")); });
    answers.when([] { return active("edit_town_event_buildings_build") && sensitive("timed_event_ok"); },
                 [] { xtestClick(testWidget("timed_event_ok")); });
    // Back in the town's sheet: the event listed, then OK.
    answers.when([] { return !isOnScreen(testWidget("timed_event_dlg")) && listRows("town_props_timed_list") == 1; },
                 [] { xtestClick(testWidget("town_props_ok")); });

    ASSERT_NO_FATAL_FAILURE(editTownProperties(answers, [&] { return undoIndex() != steps; }));

    // The live map: one undo step, and the town holds the session's work.
    EXPECT_EQ(steps + 1, undoIndex());
    EXPECT_TRUE(doc->IsModified());
    const TTown &edited = town();
    const THero *hero = edited.getPVisitingHero();
    ASSERT_NE(nullptr, hero);
    const THeroClass heroClass = hero->getClass();
    const unsigned heroProto = hero->getProtoNum();
    EXPECT_EQ(className, gameTextToUtf8(THero::s_akClassTraits[heroClass].m_name));
    EXPECT_EQ(edited.getOwner(), hero->getOwner());
    EXPECT_TRUE(edited.getBCustomBuildings());
    const TTown::TTypeTraits &traits = edited.getTownTypeTraits();
    ASSERT_GE(building, 0);
    int chain = 0;
    for (int b = building; b != TTown::eBuildingNone; b = traits.getBuildingTraits(b).getRequiredBuilding(), ++chain)
        EXPECT_TRUE(edited.getBuildingStates()[b].getBBuilt()) << b;
    EXPECT_GE(chain, 2);
    ASSERT_EQ(1u, edited.getTimedEvents().size());
    const TTown::TTimedEvent &event = edited.getTimedEvents()[0];
    EXPECT_EQ(eventName, event.getName());
    EXPECT_EQ(static_cast<unsigned>(dayShown - 1), event.getFirstOccurence());
    TTown::TBuildMask mask;
    for (int b : eventBuildings)
        mask.set(static_cast<size_t>(b));
    EXPECT_GE(eventBuildings.size(), 2u);
    EXPECT_EQ(mask, event.getBuildMask());
    EXPECT_EQ(0u, map().getAvailableHeroesInClass(heroClass).count(heroProto));

    // Saved from the tool bar into the file it came from.
    xtestClick(testWidget("save_button"));
    ASSERT_TRUE(pumpUntil([&] { return !doc->IsModified(); }));

    // Read back without a window: the town exactly as the map held it.
    TTestDoc loaded;
    const TTown *pRead = readBack(loaded);
    ASSERT_NE(nullptr, pRead);
    const TTown &read = *pRead;
    ASSERT_NE(nullptr, read.getPVisitingHero());
    EXPECT_EQ(heroClass, read.getPVisitingHero()->getClass());
    EXPECT_EQ(heroProto, read.getPVisitingHero()->getProtoNum());
    for (int b = building; b != TTown::eBuildingNone; b = traits.getBuildingTraits(b).getRequiredBuilding())
        EXPECT_TRUE(read.getBuildingStates()[b].getBBuilt()) << b;
    ASSERT_EQ(1u, read.getTimedEvents().size());
    EXPECT_EQ(event, read.getTimedEvents()[0]);
    EXPECT_EQ(0u, loaded.map().getAvailableHeroesInClass(heroClass).count(heroProto));

    // Undo from the tool bar: the town as it was, its hero's class offered
    // again; redo brings the session's work back.
    const std::string edits = mapBody(map());
    xtestClick(testWidget("undo_button"));
    ASSERT_TRUE(pumpUntil([&] { return undoIndex() == steps; }));
    EXPECT_EQ(original, streamed(town()));
    EXPECT_EQ(originalBody, mapBody(map()));
    EXPECT_EQ(1u, map().getAvailableHeroesInClass(heroClass).count(heroProto));
    xtestClick(testWidget("redo_button"));
    ASSERT_TRUE(pumpUntil([&] { return undoIndex() == steps + 1; }));
    EXPECT_EQ(edits, mapBody(map()));
    EXPECT_EQ(0u, map().getAvailableHeroesInClass(heroClass).count(heroProto));

    // The saved file opened again: the sheet shows what was saved, and
    // Cancel leaves the map as it came.
    ASSERT_NO_FATAL_FAILURE(openFile());
    const std::string reopened = mapBody(map());
    const unsigned reopenedSteps = undoIndex();
    const TTown::TBuilding top = [&] {
        TTown::TBuilding b = building;
        while (traits.getBuildingTraits(b).getRequiredBuilding() != TTown::eBuildingNone)
            b = traits.getBuildingTraits(b).getRequiredBuilding();
        return b;
    }();
    TScheduledAnswers again;
    again.run("town_props_dlg", [&className] {
        EXPECT_EQ(className, labelText("town_props_general_visiting_class"));
        EXPECT_NE("", labelText("town_props_general_visiting_name"));
        EXPECT_FALSE(sensitive("town_props_general_add"));
        EXPECT_TRUE(sensitive("town_props_general_edit"));
        xtestClick(testWidget("town_props_buildings_tab"));
    });
    again.when([] { return notebookPage("town_props_notebook") == 2; }, [building, top] {
        EXPECT_TRUE(active("town_props_buildings_customize"));
        TTownPropsBuildingsPage &page = *townPropsSheetModal->getBuildingsPage();
        GtkCTree *tree = GTK_CTREE(testWidget("town_props_buildings_tree"));
        for (int b : {building, static_cast<int>(top)}) {
            const unsigned data = GPOINTER_TO_UINT(gtk_ctree_node_get_row_data(tree, page.getNode(b)));
            EXPECT_EQ(static_cast<unsigned>(b), data & 0xFFFF);
            EXPECT_EQ(unsigned(TTownBuildingTree::kBuiltFlag), data >> 16) << b;
        }
        xtestClick(testWidget("town_props_timed_tab"));
    });
    again.when([] { return notebookPage("town_props_notebook") == 4; }, [&eventName, dayShown] {
        GList *rows = gtk_container_get_children(GTK_CONTAINER(testWidget("town_props_timed_list")));
        ASSERT_EQ(1u, g_list_length(rows));
        EXPECT_EQ("Day " + std::to_string(dayShown) + ": " + eventName,
                  gtk_label_get_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(rows->data)))));
        g_list_free(rows);
        xtestClick(testWidget("town_props_cancel"));
    });
    ASSERT_NO_FATAL_FAILURE(editTownProperties(again, [] { return true; }));
    EXPECT_EQ(reopenedSteps, undoIndex());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(reopened, mapBody(map()));
}

// The hero added in the sheet edited there in its own sheet (a name typed),
// and the town given to another player from the owner list: the hero goes
// with the town, and the file saved from File > Save holds both.
TEST_P(TownSessionTest, AHeroEditedInsideTheSheetAndANewOwnerReachTheFile)
{
    const unsigned steps = undoIndex();
    const std::string heroName = "Brannoc";
    std::string className;
    TScheduledAnswers answers;
    addVisitingHero(answers, 0, &className);
    answers.when([] { return sensitive("town_props_general_edit"); },
                 [] { xtestClick(testWidget("town_props_general_edit")); });
    answers.run("hero_props_dlg", [] { xtestClick(testWidget("hero_name_customize")); });
    answers.when([] { return sensitive("hero_name"); }, [] { xtestClick(testWidget("hero_name")); });
    answers.when([] { return gtk_widget_has_focus(testWidget("hero_name")) != FALSE; }, [heroName] {
        xtestKey(testWidget("hero_name"), GDK_a, GDK_Control_L);
        typeText(testWidget("hero_name"), heroName);
    });
    answers.when([heroName] { return gtk_entry_get_text(GTK_ENTRY(testWidget("hero_name"))) == heroName; },
                 [] { xtestClick(testWidget("hero_props_ok")); });
    // The owner list: the fourth row (the third player).
    answers.when(
        [heroName] {
            return !isOnScreen(testWidget("hero_props_dlg")) && labelText("town_props_general_visiting_name") == heroName;
        },
        [] { xtestClick(GTK_COMBO(testWidget("town_props_general_player_combo"))->button); });
    answers.when([] { return isOnScreen(GTK_COMBO(testWidget("town_props_general_player_combo"))->popwin); }, [] {
        GList *rows = gtk_container_get_children(GTK_CONTAINER(GTK_COMBO(testWidget("town_props_general_player_combo"))->list));
        ASSERT_GT(g_list_length(rows), 3u);
        xtestClick(GTK_WIDGET(g_list_nth_data(rows, 3)));
        g_list_free(rows);
    });
    answers.when(
        [] {
            return !isOnScreen(GTK_COMBO(testWidget("town_props_general_player_combo"))->popwin) &&
                   getCurrentSelection(GTK_LIST(GTK_COMBO(testWidget("town_props_general_player_combo"))->list)) == 3;
        },
        [] { xtestClick(testWidget("town_props_ok")); });
    ASSERT_NO_FATAL_FAILURE(editTownProperties(answers, [&] { return undoIndex() != steps; }));

    EXPECT_EQ(steps + 1, undoIndex());
    const TTown &edited = town();
    EXPECT_EQ(TPlayer(2), edited.getOwner());
    const THero *hero = edited.getPVisitingHero();
    ASSERT_NE(nullptr, hero);
    EXPECT_EQ(TPlayer(2), hero->getOwner());
    EXPECT_EQ(className, gameTextToUtf8(THero::s_akClassTraits[hero->getClass()].m_name));
    EXPECT_TRUE(hero->getBCustomName());
    EXPECT_EQ(heroName, hero->getName());

    // File > Save from the menu bar.
    xtestClick(testWidget("menuitem_file"));
    ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("menuitem_file_save")); }));
    xtestClick(testWidget("menuitem_file_save"));
    ASSERT_TRUE(pumpUntil([&] { return !doc->IsModified(); }));

    TTestDoc loaded;
    const TTown *read = readBack(loaded);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(TPlayer(2), read->getOwner());
    ASSERT_NE(nullptr, read->getPVisitingHero());
    EXPECT_EQ(heroName, read->getPVisitingHero()->getName());
}

// The spells page's list keeps its set: a click toggles the row it hits and
// no other, the arrow keys move the focus only, and Space toggles the
// focused row. Of a town whose spells are all allowed, rows 0, 2 and 4 are
// clicked, the focus moved down to row 5 and Space pressed: after OK those
// four spells alone are disabled.
TEST_P(TownSessionTest, SpellRowsClickedAloneAreDisabled)
{
    ASSERT_TRUE(town().getDisabledSpellsMask().none());
    const unsigned steps = undoIndex();
    GtkCList *list = GTK_CLIST(testWidget("town_props_spells_list"));
    auto selected = [list](int row) {
        for (GList *s = list->selection; s != nullptr; s = s->next)
            if (GPOINTER_TO_INT(s->data) == row)
                return true;
        return false;
    };
    auto selectedRows = [list] { return static_cast<int>(g_list_length(list->selection)); };
    std::vector<int> spells; // the spell of each row, as listed
    TScheduledAnswers answers;
    answers.run("town_props_dlg", [] { xtestClick(testWidget("town_props_spells_tab")); });
    answers.when([] { return notebookPage("town_props_notebook") == 3 && isOnScreen(testWidget("town_props_spells_list")); },
                 [&] {
                     ASSERT_GE(list->rows, 6);
                     for (int row = 0; row < list->rows; ++row)
                         spells.push_back(GPOINTER_TO_INT(gtk_clist_get_row_data(list, row)));
                     EXPECT_EQ(list->rows, selectedRows()); // all allowed
                     clickListRow(list, 0);
                 });
    answers.when([&] { return !selected(0); }, [&] {
        EXPECT_EQ(list->rows - 1, selectedRows());
        clickListRow(list, 2);
    });
    answers.when([&] { return !selected(2); }, [&] {
        EXPECT_EQ(list->rows - 2, selectedRows());
        clickListRow(list, 4);
    });
    answers.when([&] { return !selected(4); }, [&] {
        EXPECT_EQ(list->rows - 3, selectedRows());
        EXPECT_EQ(4, list->focus_row);
        xtestKey(GTK_WIDGET(list), GDK_Down);
    });
    answers.when([&] { return list->focus_row == 5; }, [&] {
        EXPECT_EQ(list->rows - 3, selectedRows()); // moving the focus leaves the set
        xtestKey(GTK_WIDGET(list), GDK_space);
    });
    answers.when([&] { return !selected(5); }, [&] {
        EXPECT_EQ(list->rows - 4, selectedRows());
        xtestClick(testWidget("town_props_ok"));
    });
    ASSERT_NO_FATAL_FAILURE(editTownProperties(answers, [&] { return undoIndex() != steps; }));

    ASSERT_GE(spells.size(), 6u);
    TTown::TSpellMask expected;
    for (int row : {0, 2, 4, 5})
        expected.set(static_cast<size_t>(spells[static_cast<size_t>(row)]));
    EXPECT_EQ(expected, town().getDisabledSpellsMask());
}

// Every key and pointer path of the spells page's list either toggles the
// one row it names or only moves the focus; the set the list shows is what
// OK stores. Rows 3 and 6 clicked off first, then the paths of the table in
// order, each from where the previous one left the focus.
TEST_P(TownSessionTest, SpellListKeysAndPointerChangeOnlyTheRowTheyName)
{
    ASSERT_TRUE(town().getDisabledSpellsMask().none());
    const unsigned steps = undoIndex();
    GtkCList *list = GTK_CLIST(testWidget("town_props_spells_list"));
    GtkWidget *widget = GTK_WIDGET(list);
    // The set the list shows, a character a row: '+' allowed, '-' disabled.
    auto shownSet = [list] {
        std::string set(static_cast<size_t>(list->rows), '-');
        for (GList *s = list->selection; s != nullptr; s = s->next)
            set[static_cast<size_t>(GPOINTER_TO_INT(s->data))] = '+';
        return set;
    };
    // Lets the list handle what the server has sent it.
    auto settle = [] {
        gdk_flush();
        pumpPending();
    };
    auto withKeyHeld = [](unsigned modifier, const std::function<void()> &act) {
        xtestKeyState(modifier, true);
        act();
        xtestKeyState(modifier, false);
    };
    auto key = [widget](unsigned keysym, unsigned modifier = 0) {
        return [widget, keysym, modifier] { xtestKey(widget, keysym, modifier); };
    };
    auto click = [list](int row) { return [list, row] { clickListRow(list, row); }; };

    const int kNone = -1;  // no row toggled
    const int kLast = -2;  // the last row
    const int kAny = -3;   // wherever the key moves it
    const int kSame = -4;  // the focus stays; as the row toggled: the focus row
    const int kNext = -5;  // the row below
    struct TPath {
        const char *name;
        std::function<void()> act;
        int focus;   // a row, or kLast, kAny, kSame, kNext
        int toggled; // a row, kNone, or kSame
    };
    const std::vector<TPath> paths = {
        {"click row 3", click(3), 3, 3},
        {"click row 6", click(6), 6, 6},
        {"Shift+Down", key(GDK_Down, GDK_Shift_L), 7, kNone},
        {"Shift+Up", key(GDK_Up, GDK_Shift_L), 6, kNone},
        {"Shift+Page Down", key(GDK_Page_Down, GDK_Shift_L), kAny, kNone},
        {"Shift+Page Up", key(GDK_Page_Up, GDK_Shift_L), kAny, kNone},
        {"Shift+Ctrl+End", [&] { withKeyHeld(GDK_Control_L, key(GDK_End, GDK_Shift_L)); }, kLast, kNone},
        {"Shift+Ctrl+Home", [&] { withKeyHeld(GDK_Control_L, key(GDK_Home, GDK_Shift_L)); }, 0, kNone},
        {"Shift+End", key(GDK_End, GDK_Shift_L), kSame, kNone},
        {"Ctrl+End", key(GDK_End, GDK_Control_L), kLast, kNone},
        {"Ctrl+Home", key(GDK_Home, GDK_Control_L), 0, kNone},
        {"Page Down", key(GDK_Page_Down), kAny, kNone},
        {"Page Up", key(GDK_Page_Up), kAny, kNone},
        {"End", key(GDK_End), kSame, kNone},
        {"Home", key(GDK_Home), kSame, kNone},
        {"Down", key(GDK_Down), kNext, kNone},
        {"Ctrl+/ (select all)", key(GDK_slash, GDK_Control_L), kSame, kNone},
        {"Ctrl+\\ (unselect all)", key(GDK_backslash, GDK_Control_L), kSame, kNone},
        {"Escape (undo the selection)", key(GDK_Escape), kSame, kNone},
        {"Ctrl+Space", key(GDK_space, GDK_Control_L), kSame, kSame},
        {"Down after Ctrl+Space", key(GDK_Down), kNext, kNone},
        {"Space", key(GDK_space), kSame, kSame},
        {"Shift+Space", key(GDK_space, GDK_Shift_L), kSame, kSame},
        {"Ctrl+click row 5", [&] { withKeyHeld(GDK_Control_L, click(5)); }, 5, 5},
        {"Shift+click row 9", [&] { withKeyHeld(GDK_Shift_L, click(9)); }, 9, 9},
        {"Shift+Up after Shift+click", key(GDK_Up, GDK_Shift_L), 8, kNone},
        {"press on row 8 dragged to row 10",
         [&] {
             int x = 0, y = 0, x2 = 0, y2 = 0;
             ASSERT_NO_FATAL_FAILURE(listRowPoint(list, 8, &x, &y));
             ASSERT_NO_FATAL_FAILURE(listRowPoint(list, 10, &x2, &y2));
             xtestMoveOnWidget(widget, x, y);
             xtestButton(1, true);
             for (int step = 1; step <= 4; ++step)
                 xtestMoveOnWidget(widget, x, y + (y2 - y) * step / 4);
             xtestButton(1, false);
         },
         8, 8},
        {"Ctrl+Down", key(GDK_Down, GDK_Control_L), kAny, kNone},
        {"Ctrl+Up", key(GDK_Up, GDK_Control_L), kAny, kNone},
    };

    std::string expected;     // the set the list should show
    std::vector<int> spells;  // the spell of each row
    auto runPaths = [&] {
        ASSERT_GE(list->rows, 11);
        for (int row = 0; row < list->rows; ++row)
            spells.push_back(GPOINTER_TO_INT(gtk_clist_get_row_data(list, row)));
        expected = shownSet();
        EXPECT_EQ(std::string(expected.size(), '+'), expected); // all allowed
        for (const TPath &path : paths) {
            SCOPED_TRACE(path.name);
            const int before = list->focus_row;
            int want = path.focus == kLast   ? list->rows - 1
                       : path.focus == kSame ? before
                       : path.focus == kNext ? before + 1
                                             : path.focus;
            const int toggled = path.toggled == kSame ? before : path.toggled;
            if (toggled >= 0)
                expected[static_cast<size_t>(toggled)] = expected[static_cast<size_t>(toggled)] == '+' ? '-' : '+';
            ASSERT_NO_FATAL_FAILURE(path.act());
            settle();
            if (path.focus == kAny)
                want = list->focus_row;
            // The focus where it goes and the row toggled: a path that does
            // both is waited for whole.
            pumpUntil([&] { return list->focus_row == want && shownSet() == expected; });
            EXPECT_EQ(want, list->focus_row);
            EXPECT_EQ(expected, shownSet());
            EXPECT_TRUE(isOnScreen(testWidget("town_props_dlg")));
            expected = shownSet(); // the next path starts from what is shown
        }
    };
    TScheduledAnswers answers;
    answers.run("town_props_dlg", [] { xtestClick(testWidget("town_props_spells_tab")); });
    answers.when([] { return notebookPage("town_props_notebook") == 3 && isOnScreen(testWidget("town_props_spells_list")); },
                 [&] {
                     runPaths();
                     xtestClick(testWidget("town_props_ok"));
                 });
    ASSERT_NO_FATAL_FAILURE(editTownProperties(answers, [&] { return undoIndex() != steps; }));

    ASSERT_EQ(spells.size(), expected.size());
    TTown::TSpellMask disabled;
    for (size_t row = 0; row < expected.size(); ++row)
        if (expected[row] == '-')
            disabled.set(static_cast<size_t>(spells[row]));
    EXPECT_GE(disabled.count(), 4u); // of rows 3, 5, 6, 8 and 9 a Space may have taken one back
    EXPECT_EQ(disabled, town().getDisabledSpellsMask());
}

INSTANTIATE_TEST_SUITE_P(Towns, TownSessionTest,
                         testing::Values(TTownCase{"Surface", false, TOWN}, TTownCase{"Underground", true, TOWN},
                                         TTownCase{"RandomTown", false, RANDOM_TOWN}),
                         [](const testing::TestParamInfo<TTownCase> &info) { return std::string(info.param.name); });

} // namespace
