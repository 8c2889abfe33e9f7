// The map view in the running editor (start-up in this process): the status
// line, the paste scan, the commands as a table of states, painting and
// object edits reported as the map editing window reports them, the
// commands that wait while a gesture runs, the edit context, the refusals
// of picks, drops, moves and pastes with their beeps and texts, finding,
// and the map specifications sheet that follows the document's map.

#include "MapView.h"
#include "MapEditWnd.h"
#include "MapFrameWnd.h"
#include "MiniMapWnd.h"
#include "ObjectPaletteWnd.h"
#include "ToolkitWnd.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include "DialogWindows.h"
#include "FindDlg.h"
#include "FindList.h"
#include "MapSpecsPages.h"
#include "MapSpecsSheet.h"

#include "BlackBox.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "Player.h"

#include "support/MapBuilder.h"
#include "support/TempFolder.h"
#include "support/TestObjectFactory.h"
#include "support/gui/FloatingDrop.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TLineCase {
    const char *object;
    const char *player;
    unsigned width, height;
    bool twoLayer;
    const char *expected;
};

TEST(StatusLineText, FormatsEveryPlaceholder)
{
    const TLineCase cases[] = {
        {nullptr, nullptr, 72, 72, true, "No object selected / No player selected / 72x72 with underground"},
        {"", "", 36, 36, false, "No object selected / No player selected / 36x36 without underground"},
        {"Windmill", nullptr, 144, 144, true, "Windmill / No player selected / 144x144 with underground"},
        {nullptr, "Player 3 (Teal)", 108, 108, false, "No object selected / Player 3 (Teal) / 108x108 without underground"},
        // Texts with printf conversions are data, never formats.
        {"%s%n", "%d", 1, 2, false, "%s%n / %d / 1x2 without underground"},
    };
    for (const TLineCase &c : cases)
        EXPECT_EQ(c.expected, TStatusUIImpl::formatLine(c.object, c.player, c.width, c.height, c.twoLayer));
    // A long name is shown whole.
    const std::string longName(300, 'x');
    EXPECT_EQ(longName + " / No player selected / 72x72 with underground",
              TStatusUIImpl::formatLine(longName.c_str(), nullptr, 72, 72, true));
}

std::string shownStatus()
{
    GtkStatusbar *bar = GTK_STATUSBAR(testWidget("statusbar"));
    GtkWidget *label = gtk_statusbar_get_message_area(bar);
    GList *children = gtk_container_get_children(GTK_CONTAINER(label));
    std::string text;
    for (GList *l = children; l != nullptr; l = l->next)
        if (GTK_IS_LABEL(l->data))
            text = gtk_label_get_text(GTK_LABEL(l->data));
    g_list_free(children);
    return text;
}

TEST(StatusLineWidget, ShowsStartUpStateAndFollowsThePlayer)
{
    startEditorForTests();
    ASSERT_NE(nullptr, mapViewPtr);
    EXPECT_EQ("No object selected / No player selected / 72x72 with underground", shownStatus());

    mapViewPtr->OnPlayersPlayer3();
    EXPECT_EQ(TPlayer(2), mapViewPtr->getCurPlayer());
    EXPECT_EQ(std::string("No object selected / ") + gameTextToUtf8(akPlayerTraits[2].m_name) +
                  " / 72x72 with underground",
              shownStatus());

    mapViewPtr->OnPlayersNone();
    EXPECT_EQ("No object selected / No player selected / 72x72 with underground", shownStatus());

    // One message at a time: the line replaces the previous one.
    mapViewPtr->OnPlayersPlayer8();
    mapViewPtr->OnPlayersNone();
    GtkStatusbar *bar = GTK_STATUSBAR(testWidget("statusbar"));
    const guint context = gtk_statusbar_get_context_id(bar, "default");
    gtk_statusbar_pop(bar, context);
    EXPECT_EQ("", shownStatus());
    mapViewPtr->updateMapStatus();
    EXPECT_EQ("No object selected / No player selected / 72x72 with underground", shownStatus());
}

// ------------------------------------------------------------- paste scan

typedef std::vector<std::pair<unsigned, unsigned>> TAnchors;

TAnchors allAnchors(const CRect &view, unsigned w, unsigned h, unsigned mapW, unsigned mapH)
{
    TPasteAnchors scan(view, w, h, mapW, mapH);
    TAnchors out;
    unsigned x, y;
    while (scan.next(&x, &y)) {
        out.emplace_back(x, y);
        if (out.size() > 100000)
            break; // a scan that never ends
    }
    return out;
}

TEST(PasteAnchors, FirstCandidatesWalkTheAntiDiagonals)
{
    // A 1x1 object in a 3 x 3 view at (10, 20): the top-left cell, then each
    // anti-diagonal from its top-right end.
    const TAnchors expected = {{10, 20}, {11, 20}, {10, 21}, {12, 20}, {11, 21}, {10, 22},
                               {12, 21}, {11, 22}, {12, 22}};
    EXPECT_EQ(expected, allAnchors(CRect(10, 20, 13, 23), 1, 1, 72, 72));

    // A 2 x 3 object: the first anchor puts its top-left cell on the view's.
    const TAnchors two = allAnchors(CRect(0, 0, 4, 4), 2, 3, 72, 72);
    const TAnchors expectedTwo = {{1, 2}, {2, 2}, {1, 3}, {3, 2}, {2, 3}, {3, 3}};
    EXPECT_EQ(expectedTwo, two);
}

struct TScanCase {
    CRect view;
    unsigned w, h, mapW, mapH;
};

TEST(PasteAnchors, EveryAnchorInsideViewAndMapExactlyOnce)
{
    const TScanCase cases[] = {
        {CRect(0, 0, 40, 32), 3, 2, 72, 72},   // a view of the map's corner
        {CRect(60, 50, 90, 80), 4, 3, 72, 72}, // a view reaching past the map
        {CRect(5, 5, 7, 7), 3, 3, 72, 72},     // an object larger than the view
        {CRect(0, 0, 36, 36), 8, 6, 36, 36},   // the largest object, a small map
        {CRect(10, 3, 30, 4), 1, 1, 72, 72},   // one row
        {CRect(10, 3, 11, 30), 1, 1, 72, 72},  // one column
        {CRect(0, 0, 144, 144), 2, 2, 144, 144},
    };
    for (const TScanCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view.left << "," << c.view.top << "-" << c.view.right << ","
                                        << c.view.bottom << " object " << c.w << "x" << c.h);
        const TAnchors anchors = allAnchors(c.view, c.w, c.h, c.mapW, c.mapH);
        std::set<std::pair<unsigned, unsigned>> seen;
        for (const auto &a : anchors) {
            // The whole object: cells from anchor - size + 1 to the anchor.
            EXPECT_GE(static_cast<int>(a.first) - static_cast<int>(c.w) + 1, c.view.left);
            EXPECT_GE(static_cast<int>(a.second) - static_cast<int>(c.h) + 1, c.view.top);
            EXPECT_LT(static_cast<int>(a.first), c.view.right);
            EXPECT_LT(static_cast<int>(a.second), c.view.bottom);
            EXPECT_LT(a.first, c.mapW);
            EXPECT_LT(a.second, c.mapH);
            EXPECT_TRUE(seen.insert(a).second) << "twice: " << a.first << "," << a.second;
        }
        // Every anchor that keeps the object inside both is offered.
        int right = std::min<int>(c.view.right, static_cast<int>(c.mapW));
        int bottom = std::min<int>(c.view.bottom, static_cast<int>(c.mapH));
        int cols = right - c.view.left - static_cast<int>(c.w) + 1;
        int rows = bottom - c.view.top - static_cast<int>(c.h) + 1;
        size_t count = cols > 0 && rows > 0 ? static_cast<size_t>(cols) * static_cast<size_t>(rows) : 0;
        EXPECT_EQ(count, anchors.size());
    }
}

// ------------------------------------------------------------ the view

// A fresh 72 x 72 two-level map whose surface is grass and whose second
// level is dirt, painted through the view's fill; terrain mode, no player,
// the surface shown, nothing floating and no undo step left.
class MapViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { startEditorForTests(); }

    void SetUp() override
    {
        ASSERT_NE(nullptr, mapViewPtr);
        view = mapViewPtr;
        frame = view->getMapFrameWnd();
        ASSERT_NE(nullptr, frame);
        doc = view->getPDocument();
        newGrassMap();
        view->OnViewUnderground();
        view->OnToolsTerrainDirt();
        view->onEditFillRectEndDrag(frame, CRect(0, 0, 72, 72));
        view->OnViewUnderground();
        view->OnToolsTerrain2x2();
        // A fresh history: the painted map saved and opened again.
        const TTempFolder temp("cv-view-test");
        const std::string path = (temp.path() / "painted.cvm").string();
        ASSERT_TRUE(doc->saveReporting(path.c_str()));
        ASSERT_TRUE(doc->openReporting(path.c_str()));
        view->OnInitialUpdate();
        ASSERT_EQ(0u, undoSteps());
        ASSERT_FALSE(view->getViewUnderground());
        ASSERT_EQ(eTerrainGrass, terrainAt(10, 10));
    }

    // A new map whose surface is painted grass through the view's fill; no
    // player chosen.
    void newGrassMap()
    {
        doc->OnNewDocument();
        view->OnInitialUpdate();
        view->OnPlayersNone();
        view->OnToolsTerrainFill();
        view->OnToolsTerrainGrass();
        view->onEditFillRectEndDrag(frame, CRect(0, 0, 72, 72));
    }

    TGameMap &map() { return *doc->getPMap(); }
    TTerrainType terrainAt(unsigned x, unsigned y, bool bSecond = false)
    {
        return map().getLayer(bSecond).getCell(x, y).getTerrainType();
    }
    unsigned undoSteps() const { return view->getPDocument()->getUndoQueue().size(); }
    size_t objectCount(bool bSecond = false)
    {
        size_t n = 0;
        const TGameMap::TLayer &layer = map().getLayer(bSecond);
        for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            ++n;
        return n;
    }
    // An object type of a palette slot whose objects are w x h cells and
    // need no owner, or null.
    const TObjectType *typeOfSize(TObjectSlot slot, unsigned w, unsigned h)
    {
        for (const TObjectType *t : objPaletteWndPtr->getSlotTypes(slot))
            if (t->getWidth() == w && t->getHeight() == h && map().canCreate(*t, ePlayerNone) &&
                t->getType() != HERO && t->getType() != TOWN)
                return t;
        return nullptr;
    }
    // Places a new object of the type with its anchor at (x, y) through the
    // document; its id.
    unsigned placeNew(const TObjectType &type, unsigned x, unsigned y, bool bSecond = false)
    {
        std::unique_ptr<TGameObject> obj(
            map().createObject(type, ePlayerNone, [](unsigned n) { return ::operator new(n); }));
        EXPECT_TRUE(map().isValidPlacement(*obj, bSecond, x, y)) << x << "," << y;
        return doc->placeObject(bSecond, *obj, x, y);
    }

    // The first template of the type (and subtype, when not -1) that may
    // stand on grass, or null.
    const TObjectType *grassTemplate(int type, int extra = -1)
    {
        for (const TObjectType *t : editorTemplates())
            if (t->getType() == type && (extra < 0 || t->getExtra() == extra) && t->getTerrainMask()[eTerrainGrass])
                return t;
        return nullptr;
    }
    // Places a new object of the type at the first anchor from (12, 12) on
    // where it may stand; its id, or 0.
    unsigned placeSomewhere(const TObjectType &type, TPlayer owner = ePlayerNone)
    {
        std::unique_ptr<TGameObject> obj(map().createObject(type, owner, [](unsigned n) { return ::operator new(n); }));
        for (unsigned y = 12; y < 60; ++y)
            for (unsigned x = 12; x < 60; ++x)
                if (map().isValidPlacement(*obj, false, x, y))
                    return doc->placeObject(false, *obj, x, y);
        return 0;
    }

    TMapView *view = nullptr;
    TMapFrameWnd *frame = nullptr;
    TMapDoc *doc = nullptr;
};

// Each command from a known state gives the view's state after it, and the
// windows follow (the editing window's mode and brush, the palette's slot).
TEST_F(MapViewTest, CommandsAsStateTable)
{
    typedef void (TMapView::*TCommand)();
    struct TRow {
        TCommand command;
        TMapView::_TMode mode;
        TMapView::_TBrush brush;
        int terrain, river, road, slot;
        int editMode; // 0 select, 1 brush, 2 fill
        int brushCells;
    };
    const TRow rows[] = {
        {&TMapView::OnToolsTerrain, TMapView::_eModeTerrain, TMapView::_eBrush2x2, 0, 1, 1, 0, 1, 2},
        {&TMapView::OnToolsTerrain4x4, TMapView::_eModeTerrain, TMapView::_eBrush4x4, 0, 1, 1, 0, 1, 4},
        {&TMapView::OnToolsTerrainLava, TMapView::_eModeTerrain, TMapView::_eBrush4x4, 7, 1, 1, 0, 1, 4},
        {&TMapView::OnToolsRiversMuddy, TMapView::_eModeRivers, TMapView::_eBrush4x4, 7, 3, 1, 0, 1, 1},
        {&TMapView::OnToolsBrush1x1, TMapView::_eModeRivers, TMapView::_eBrush1x1, 7, 3, 1, 0, 1, 1},
        {&TMapView::OnToolsRoadsCobblestone, TMapView::_eModeRoads, TMapView::_eBrush1x1, 7, 3, 3, 0, 1, 1},
        {&TMapView::OnToolsEraseFill, TMapView::_eModeErase, TMapView::_eBrushFill, 7, 3, 3, 0, 2, -1},
        {&TMapView::OnToolsBrush2x2, TMapView::_eModeErase, TMapView::_eBrush2x2, 7, 3, 3, 0, 1, 2},
        {&TMapView::OnToolsObjectsHeroes, TMapView::_eModeObjects, TMapView::_eBrush2x2, 7, 3, 3, 12, 0, -1},
        {&TMapView::OnToolsBrushFill, TMapView::_eModeObjects, TMapView::_eBrushFill, 7, 3, 3, 12, 0, -1},
        {&TMapView::OnToolsObjectsSand, TMapView::_eModeObjects, TMapView::_eBrushFill, 7, 3, 3, 1, 0, -1},
        {&TMapView::OnToolsTerrainRock, TMapView::_eModeTerrain, TMapView::_eBrushFill, 9, 3, 3, 1, 2, -1},
        {&TMapView::OnToolsRiversClear, TMapView::_eModeRivers, TMapView::_eBrushFill, 9, 1, 3, 1, 1, 1},
        {&TMapView::OnToolsTerrain2x2, TMapView::_eModeTerrain, TMapView::_eBrush2x2, 9, 1, 3, 1, 1, 2},
        {&TMapView::OnToolsRoadsDirt, TMapView::_eModeRoads, TMapView::_eBrush2x2, 9, 1, 1, 1, 1, 1},
        {&TMapView::OnToolsTerrainDirt, TMapView::_eModeTerrain, TMapView::_eBrush2x2, 0, 1, 1, 1, 1, 2},
    };
    TMapEditWnd *edit = frame->getMapEditWnd();
    view->OnToolsObjectsDirt();
    view->OnToolsRiversClear();
    view->OnToolsRoadsDirt();
    view->OnToolsTerrainDirt();
    view->OnToolsTerrain2x2();
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        const TRow &r = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        TMapView *v = view;
        (v->*r.command)();
        EXPECT_EQ(r.mode, view->getMode());
        EXPECT_EQ(r.brush, view->getBrush());
        EXPECT_EQ(r.terrain, view->getTerrainType());
        EXPECT_EQ(r.river, view->getRiverType());
        EXPECT_EQ(r.road, view->getRoadType());
        EXPECT_EQ(r.slot, view->getObjectSlot());
        EXPECT_EQ(r.slot, objPaletteWndPtr->getSlot());
        EXPECT_EQ(r.editMode, static_cast<int>(edit->getMode()));
        if (r.brushCells > 0) {
            EXPECT_EQ(r.brushCells, edit->getBrushSize().cx);
            EXPECT_EQ(r.brushCells, edit->getBrushSize().cy);
        }
    }

    // Players reach the palette and the status line.
    view->OnPlayersPlayer5();
    EXPECT_EQ(TPlayer(4), view->getCurPlayer());
    EXPECT_EQ(TPlayer(4), objPaletteWndPtr->getPlayer());
    view->OnPlayersNone();
    EXPECT_EQ(ePlayerNone, objPaletteWndPtr->getPlayer());
}

// The class-wide display settings: every view's frame follows, and a
// toggle done twice restores the first display.
TEST_F(MapViewTest, DisplaySettingsApplyToTheWindows)
{
    TMapEditWnd *edit = frame->getMapEditWnd();
    const bool grid = TMapView::getViewGrid();
    TMapView::setViewGrid(!TMapView::getViewGrid());
    EXPECT_EQ(!grid, edit->isGridShown());
    TMapView::setViewGrid(!TMapView::getViewGrid());
    EXPECT_EQ(grid, TMapView::getViewGrid());
    EXPECT_EQ(grid, edit->isGridShown());

    TMapView::setViewPassability(true);
    EXPECT_TRUE(edit->isPassabilityShown());
    TMapView::setViewPassability(false);
    EXPECT_FALSE(edit->isPassabilityShown());

    for (TZoom z : {eZoom25, eZoom50, eZoom100}) {
        TMapView::setZoom(z);
        EXPECT_EQ(z, TMapView::getZoom());
        EXPECT_EQ(z, edit->getZoom());
    }
}

// Brush strokes and fills as the editing window reports them: the cells
// painted, one undo step per stroke or fill, and the mini map repainted.
TEST_F(MapViewTest, StrokesAndFillsPaintThroughTheDocument)
{
    view->OnToolsTerrainSnow();
    view->OnToolsTerrain2x2();
    view->onEditBrushBeginDrag(frame, CRect(10, 10, 12, 12));
    view->onEditBrushDrag(frame, CRect(11, 10, 13, 12));
    view->onEditBrushDrag(frame, CRect(12, 10, 14, 12));
    EXPECT_EQ(TGestureState::eStroke, view->gestureState());
    view->onEditBrushEndDrag(frame);
    EXPECT_EQ(TGestureState::eNone, view->gestureState());
    EXPECT_EQ(1u, undoSteps());
    for (unsigned x = 10; x < 14; ++x)
        for (unsigned y = 10; y < 12; ++y)
            EXPECT_EQ(eTerrainSnow, terrainAt(x, y)) << x << "," << y;
    EXPECT_EQ(eTerrainGrass, terrainAt(14, 10));
    EXPECT_TRUE(doc->IsModified());

    // Fills: each call one complete operation; on the shown level only.
    view->OnToolsTerrainFill();
    view->OnToolsTerrainSand();
    view->onEditFillRectAnchor(frame, CRect(30, 30, 31, 31));
    view->onEditFillRectDrag(frame, CRect(30, 30, 33, 32));
    EXPECT_EQ(1u, undoSteps());
    view->onEditFillRectEndDrag(frame, CRect(30, 30, 33, 32));
    view->onEditFillRectEndDrag(frame, CRect(40, 40, 41, 41));
    EXPECT_EQ(3u, undoSteps());
    EXPECT_EQ(eTerrainSand, terrainAt(32, 31));
    EXPECT_EQ(eTerrainSand, terrainAt(40, 40));
    EXPECT_EQ(eTerrainDirt, terrainAt(32, 31, true));

    // River and road fills change nothing; their strokes are one cell.
    view->OnToolsRivers();
    view->onEditFillRectEndDrag(frame, CRect(0, 0, 5, 5));
    EXPECT_EQ(3u, undoSteps());
    view->onEditBrushBeginDrag(frame, CRect(20, 20, 21, 21));
    view->onEditBrushDrag(frame, CRect(20, 21, 21, 22));
    view->onEditBrushDrag(frame, CRect(20, 22, 21, 23));
    view->onEditBrushEndDrag(frame);
    EXPECT_EQ(4u, undoSteps());
    EXPECT_NE(eRiverNone, map().getLayer(false).getCell(20, 21).getRiverType());

    // The eraser removes the river it covers.
    view->OnToolsErase1x1();
    view->onEditBrushBeginDrag(frame, CRect(20, 21, 21, 22));
    view->onEditBrushEndDrag(frame);
    EXPECT_EQ(5u, undoSteps());
    EXPECT_EQ(eRiverNone, map().getLayer(false).getCell(20, 21).getRiverType());

    // Undo and redo through the view's commands.
    view->OnEditUndo();
    EXPECT_NE(eRiverNone, map().getLayer(false).getCell(20, 21).getRiverType());
    view->OnEditRedo();
    EXPECT_EQ(eRiverNone, map().getLayer(false).getCell(20, 21).getRiverType());
    view->OnEditRedo(); // nothing to redo: nothing happens
    EXPECT_EQ(5u, undoSteps());
}

// Undo, redo and the level change are refused with a beep while a stroke
// runs: the stroke finishes on the map it started on. A floating new object
// is not part of the map: the same commands drop it and then run.
TEST_F(MapViewTest, CommandsFollowTheGestureRule)
{
    TBellCounter bells;
    view->OnToolsTerrainSwamp();
    view->OnToolsTerrain1x1();
    view->onEditFillRectEndDrag(frame, CRect(0, 0, 1, 1)); // brush mode: still one complete fill
    ASSERT_TRUE(doc->canUndo());
    const unsigned bellsBefore = bells.count();
    view->onEditBrushBeginDrag(frame, CRect(5, 5, 6, 6));
    view->OnEditUndo();
    view->OnEditRedo();
    view->OnViewUnderground();
    EXPECT_EQ(bellsBefore + 3, bells.count());
    EXPECT_FALSE(view->getViewUnderground());
    view->onEditBrushDrag(frame, CRect(6, 5, 7, 6));
    view->onEditBrushEndDrag(frame);
    EXPECT_EQ(eTerrainSwamp, terrainAt(5, 5));
    EXPECT_EQ(eTerrainSwamp, terrainAt(6, 5));
    EXPECT_EQ(eTerrainSwamp, terrainAt(0, 0));
    const unsigned steps = doc->getUndoQueue().getCurrentIndex();

    // A new object from the palette floats: undo drops it, then undoes.
    view->OnToolsObjectsTreasures();
    const TObjectType *type = typeOfSize(eSlotTreasures, 1, 1);
    ASSERT_NE(nullptr, type);
    view->onToolkitGrabObject(view->getToolkitWnd(), *type);
    ASSERT_NE(nullptr, view->getFloatingObject());
    EXPECT_FALSE(view->isFloatingObjectFromMap());
    EXPECT_EQ(TGestureState::eFloatingNew, view->gestureState());
    view->OnEditUndo();
    EXPECT_EQ(nullptr, view->getFloatingObject());
    EXPECT_EQ(steps - 1, doc->getUndoQueue().getCurrentIndex());
    EXPECT_EQ(eTerrainGrass, terrainAt(5, 5));
    EXPECT_EQ(0u, objectCount());

    // The level switch likewise.
    view->onToolkitGrabObject(view->getToolkitWnd(), *type);
    ASSERT_NE(nullptr, view->getFloatingObject());
    view->OnViewUnderground();
    EXPECT_EQ(nullptr, view->getFloatingObject());
    EXPECT_TRUE(view->getViewUnderground());
    EXPECT_EQ(TGestureState::eNone, view->gestureState());
    EXPECT_EQ(steps - 1, doc->getUndoQueue().getCurrentIndex());
    EXPECT_EQ(0u, objectCount());
    EXPECT_EQ(bellsBefore + 3, bells.count());
}

// A command that has nothing to do now, given through its menu item or
// button while a new object floats from the palette, leaves the object
// floating: no bell, no undo step, the map as it was.
TEST_F(MapViewTest, CommandsWithNothingToDoKeepTheFloatingObject)
{
    const auto activate = [](const char *item) { gtk_menu_item_activate(GTK_MENU_ITEM(testWidget(item))); };
    const auto click = [](const char *button) { gtk_button_clicked(GTK_BUTTON(testWidget(button))); };
    std::string told;
    struct TIdleCommand {
        const char *name;
        std::function<void()> prepare; // before the object floats (may be empty)
        std::function<void()> give;
    };
    const TIdleCommand commands[] = {
        {"Edit > Undo without a step", nullptr, [&] { activate("menuitem_edit_undo"); }},
        {"tool bar Redo without a step", nullptr, [&] { click("redo_button"); }},
        {"Edit > Delete without a selection", nullptr, [&] { activate("menuitem_edit_delete"); }},
        {"tool bar Cut without a selection", nullptr, [&] { click("cut_button"); }},
        {"Edit > Properties without a selection", nullptr, [&] { activate("menuitem_edit_properties"); }},
        {"find window's Next finding nothing",
         [&] {
             view->OnToolsObjects();
             view->OnEditFind();
         },
         [&] {
             TScheduledAnswers answers;
             answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
                 told = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
             });
             click("find_next_button");
             EXPECT_EQ(gameTextToUtf8(kObjectNotFoundStr), told);
         }},
        {"map specifications Apply without a change", [&] { view->OnToolsMapSpecifications(); },
         [&] { click("map_specs_apply"); }},
        {"View > Underground on a one-level map",
         [&] {
             closeMapSpecsSheet();
             doc->setNewMapParams(1, false);
             newGrassMap();
         },
         [&] { activate("menuitem_view_underground"); }},
    };
    TBellCounter bells;
    for (const TIdleCommand &c : commands) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare();
        view->OnToolsObjectsTreasures();
        const TObjectType *type = typeOfSize(eSlotTreasures, 1, 1);
        ASSERT_NE(nullptr, type);
        view->onToolkitGrabObject(view->getToolkitWnd(), *type);
        const TGUIGameObject *floating = view->getFloatingObject();
        ASSERT_NE(nullptr, floating);
        const TGameMap before(map());
        const unsigned steps = doc->getUndoQueue().getCurrentIndex();
        const unsigned rung = bells.count();
        c.give();
        pumpPending();
        EXPECT_EQ(floating, view->getFloatingObject());
        EXPECT_EQ(TGestureState::eFloatingNew, view->gestureState());
        EXPECT_TRUE(frame->getMapEditWnd()->hasFloatingObject());
        EXPECT_EQ(steps, doc->getUndoQueue().getCurrentIndex());
        EXPECT_TRUE(map()._sharesImplWith(before));
        EXPECT_FALSE(view->getViewUnderground());
        EXPECT_EQ(rung, bells.count());
        frame->getMapEditWnd()->dropUnexpectedFloater();
        EXPECT_EQ(TGestureState::eNone, view->gestureState());
    }
    EXPECT_FALSE(map().isTwoLayer());
}

// Lifting, copying, deleting and pasting as the editing window reports
// them; the moved object's snapshot lets undo bring it back.
TEST_F(MapViewTest, DeleteAndPasteKeepObjectsInsideTheView)
{
    view->OnToolsObjects();
    const TObjectType *type = typeOfSize(eSlotTreasures, 1, 1);
    ASSERT_NE(nullptr, type);
    const unsigned id = placeNew(*type, 20, 20);
    ASSERT_NE(0u, id);
    const unsigned steps = undoSteps();

    // Delete: one step, undo restores.
    view->onEditDeleteObject(frame, id);
    EXPECT_EQ(0u, objectCount());
    EXPECT_EQ(steps + 1, undoSteps());
    view->OnEditUndo();
    EXPECT_EQ(1u, objectCount());

    // Paste into a view rectangle: at its top-left corner, and while that
    // spot is taken, at the next free anchor; never outside the rectangle.
    std::unique_ptr<TGameObject> obj(map().createObject(*type, ePlayerNone, [](unsigned n) { return ::operator new(n); }));
    const CRect viewRect(40, 40, 40 + static_cast<int>(type->getWidth()) + 1, 40 + static_cast<int>(type->getHeight()));
    view->onEditPasteObject(frame, *obj, viewRect);
    view->onEditPasteObject(frame, *obj, viewRect);
    EXPECT_EQ(3u, objectCount());
    const TGameMap::TLayer &layer = map().getLayer(false);
    std::set<std::pair<unsigned, unsigned>> anchors;
    for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it) {
        const TTilePoint loc = layer.getObjectLoc(*it);
        anchors.insert({loc.x(), loc.y()});
    }
    const unsigned ax = 40 + type->getWidth() - 1, ay = 40 + type->getHeight() - 1;
    EXPECT_EQ(1u, anchors.count({ax, ay}));
    EXPECT_EQ(1u, anchors.count({ax + 1, ay}));
    EXPECT_EQ(layer.getLastObjectID(), frame->getSelectedObjectID());

    // No room left: a beep and the message; the paste's undo step stays.
    const unsigned before = undoSteps();
    {
        TScheduledAnswers answers;
        std::string shown;
        answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
            shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
        });
        view->onEditPasteObject(frame, *obj, viewRect);
        EXPECT_EQ(gameTextToUtf8(kNowhereToPasteStr), shown);
    }
    EXPECT_EQ(3u, objectCount());
    EXPECT_EQ(before + 1, undoSteps());
}

// The edit context: a sign's Cancel records nothing, its OK after a change
// exactly one step.
TEST_F(MapViewTest, PropertiesRecordAStepOnlyForAChange)
{
    view->OnToolsObjects();
    const TObjectType *signType = nullptr;
    for (int slot = 0; slot < kNumObjectSlots && signType == nullptr; ++slot)
        for (const TObjectType *t : objPaletteWndPtr->getSlotTypes(TObjectSlot(slot)))
            if (t->getType() == SIGN && map().canCreate(*t, ePlayerNone)) {
                signType = t;
                break;
            }
    ASSERT_NE(nullptr, signType);
    const unsigned id = placeNew(*signType, 12, 12);
    ASSERT_NE(0u, id);
    const unsigned steps = undoSteps();
    {
        TScheduledAnswers answers;
        answers.click("sign_props_dlg", "sign_props_cancel");
        view->onEditEditObject(frame, id);
    }
    EXPECT_EQ(steps, undoSteps());
    {
        TScheduledAnswers answers;
        answers.run("sign_props_dlg", [] {
            GtkTextBuffer *b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(testWidget("sign_props_message")));
            gtk_text_buffer_set_text(b, "Beware of the bridge.", -1);
        });
        answers.click("sign_props_dlg", "sign_props_ok");
        view->onEditEditObject(frame, id);
    }
    EXPECT_EQ(steps + 1, undoSteps());
    EXPECT_EQ("Beware of the bridge.", dynamic_cast<const TSign &>(map().getLayer(false).getObject(id)).getText());
    view->OnEditUndo();
    EXPECT_EQ("", dynamic_cast<const TSign &>(map().getLayer(false).getObject(id)).getText());

}

// Collects the warnings logged without a domain (the view logs its own so)
// while it lives.
class TLoggedWarnings {
public:
    TLoggedWarnings()
    {
        _m_id = g_log_set_handler(nullptr, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                                  &TLoggedWarnings::_log, this);
    }
    ~TLoggedWarnings() { g_log_remove_handler(nullptr, _m_id); }
    TLoggedWarnings(const TLoggedWarnings &) = delete;
    TLoggedWarnings &operator=(const TLoggedWarnings &) = delete;

    std::vector<std::string> m_messages;

private:
    static void _log(const gchar *, GLogLevelFlags, const gchar *message, gpointer self)
    {
        static_cast<TLoggedWarnings *>(self)->m_messages.push_back(message);
    }
    guint _m_id;
};

// Objects without a property editor: editing one logs the view's warning,
// or, for an object of no kind of its own, shows that it has no editable
// properties; the object, the undo history and the modified flag stay.
TEST_F(MapViewTest, ObjectsWithoutAnEditorChangeNothing)
{
    struct TRow {
        const char *what;
        int type, extra;
        bool message;
    };
    const TRow rows[] = {
        {"event", EVENT, -1, false},
        {"monster", MONSTER, -1, false},
        {"resource", RESOURCE, -1, false},
        {"black box", BLACK_BOX, -1, false},
        {"spell scroll", SPELL_SCROLL, -1, false},
        {"scholar", SCHOLAR, -1, false},
        {"seer's hut", SEER, -1, false},
        {"shrine", SHRINE1, -1, false},
        {"garrison", GARRISON, -1, false},
        {"grail", HOLY_GRAIL, -1, false},
        {"abandoned mine", MINE, kNumGameResourceTypes, false},
        {"mine", MINE, 0, false},
        {"obelisk, an object of no kind of its own", OBELISK, -1, true},
    };
    view->OnToolsObjects();
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.what);
        const TObjectType *type = grassTemplate(r.type, r.extra);
        ASSERT_NE(nullptr, type);
        const unsigned id = placeSomewhere(*type);
        ASSERT_NE(0u, id);
        const TGameObject &obj = map().getLayer(false).getObject(id);
        if (r.message) {
            ASSERT_NE(nullptr, dynamic_cast<const TGenericObject *>(&obj));
        }
        const std::string record = writeRecord(obj);
        const unsigned steps = undoSteps();
        const bool modified = doc->IsModified();
        TLoggedWarnings warnings;
        std::string shown;
        {
            TScheduledAnswers answers;
            answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
                shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
            });
            view->onEditEditObject(frame, id);
        }
        if (r.message) {
            EXPECT_EQ("This object does not have any editable properties.", shown);
            EXPECT_TRUE(warnings.m_messages.empty());
        } else {
            EXPECT_EQ("", shown);
            EXPECT_EQ(std::vector<std::string>{"MapView: No propssheet to load.\n"}, warnings.m_messages);
        }
        EXPECT_EQ(steps, undoSteps());
        EXPECT_EQ(modified, doc->IsModified());
        EXPECT_EQ(record, writeRecord(map().getLayer(false).getObject(id)));
    }
}

// ------------------------------------------------------------ refusals

// A refusal's text as the view writes it: at most 254 characters.
template <class... A>
std::string refusalText(const char *const &text, A... args)
{
    char buf[256];
    SText::format(buf, 255, text, args...);
    return buf;
}

// Every refusal beeps once and shows its text, but a spot where the object
// may not stand only beeps: picks from the palette that the map refuses,
// new objects dropped where a limit was reached meanwhile or too close to
// the edge (the grail), moves refused (the object back on its cell, or
// deleted when its cell was taken meanwhile), and a second grail pasted.
// Nothing floats afterwards.
TEST_F(MapViewTest, RefusalsBeepAndShowTheirText)
{
    TMapEditWnd *edit = frame->getMapEditWnd();
    GtkWidget *area = testWidget("mapeditwnd");
    TMapView::setZoom(eZoom100);
    const TObjectType *sign = grassTemplate(SIGN);
    const TObjectType *grail = grassTemplate(HOLY_GRAIL);
    ASSERT_NE(nullptr, sign);
    ASSERT_NE(nullptr, grail);
    const TObjectType *heroes[9];
    for (int c = 0; c < 9; ++c) {
        heroes[c] = grassTemplate(HERO, c);
        ASSERT_NE(nullptr, heroes[c]) << "class " << c;
    }
    const unsigned numProtos = THero::s_akClassTraits[0].m_numPrototypes;
    ASSERT_GE(numProtos, 2u);
    ASSERT_LE(numProtos, 48u);

    auto alloc = [](unsigned n) { return ::operator new(n); };
    auto placeAt = [&](const TObjectType &type, unsigned x, unsigned y) -> unsigned {
        std::unique_ptr<TGameObject> obj(map().createObject(type, ePlayerNone, alloc));
        EXPECT_TRUE(map().isValidPlacement(*obj, false, x, y)) << x << "," << y;
        return doc->placeObject(false, *obj, x, y);
    };
    auto placeMany = [&](const TObjectType &type, unsigned n, TPlayer owner) {
        for (unsigned i = 0; i < n; ++i)
            ASSERT_NE(0u, placeSomewhere(type, owner)) << i;
    };
    auto pick = [&](const TObjectType &type) { view->onToolkitGrabObject(view->getToolkitWnd(), type); };
    // The object floating in the editing window dropped with its anchor on
    // the cell, as the mouse drops it.
    auto dropAt = [&](unsigned x, unsigned y) {
        ASSERT_TRUE(edit->hasFloatingObject());
        const TGameObject &obj = *edit->getFloatingObject();
        const CPoint p = floatingDropPoint(edit->getViewOrigin(), obj.getWidth(), obj.getHeight(), TTilePoint(x, y));
        xtestMoveOnWidget(area, p.x, p.y);
        ASSERT_TRUE(pumpUntil([&] {
            return edit->getFloatingObjPos().x == static_cast<int>(x) && edit->getFloatingObjPos().y == static_cast<int>(y);
        }));
        xtestButton(1, true);
        xtestButton(1, false);
        ASSERT_TRUE(pumpUntil([&] { return !edit->hasFloatingObject() && !edit->isGestureInProgress(); }));
    };
    auto locOf = [&](unsigned id) {
        const TTilePoint loc = map().getLayer(false).getObjectLoc(id);
        return std::make_pair(loc.x(), loc.y());
    };
    auto onMap = [&](unsigned id) {
        const TGameMap::TLayer &layer = map().getLayer(false);
        for (auto it = layer.objectIDBegin(); it != layer.objectIDEnd(); ++it)
            if (*it == id)
                return true;
        return false;
    };

    const std::string signCap = refusalText(kMaxObjectsOfTypeFmtStr, 128u, akAdvObjectTypeTraits[SIGN].m_name);
    const std::string perPlayer = refusalText(kMaxHeroesPerPlayerFmtStr, 8);
    std::string grailEdge(std::strlen(kGrailPlacedTooCloseToEdgeFmtStr) + 100, '\0');
    SText::format(&grailEdge[0], grailEdge.size(), kGrailPlacedTooCloseToEdgeFmtStr, 9);
    grailEdge.resize(std::strlen(grailEdge.c_str()));

    // What a row keeps an eye on: objects, their number, the undo steps.
    unsigned a = 0, b = 0, steps = 0;
    size_t objects = 0;
    struct TRefusal {
        const char *what;
        std::function<void()> act;
        std::string message; // "" for the beep alone
        std::function<void()> check;
    };
    const TRefusal rows[] = {
        {"picking a sign when the map holds 128",
         [&] {
             placeMany(*sign, 128, ePlayerNone);
             objects = objectCount();
             pick(*sign);
         },
         signCap, [&] { EXPECT_EQ(objects, objectCount()); }},
        {"picking a hero without a player", [&] { pick(*heroes[0]); }, kSelectPlayerBeforePlacingHeroStr,
         [&] { EXPECT_EQ(0u, objectCount()); }},
        {"picking a ninth hero of a player",
         [&] {
             for (int c = 0; c < 8; ++c)
                 placeMany(*heroes[c], 1, TPlayer(0));
             view->OnPlayersPlayer1();
             pick(*heroes[8]);
         },
         perPlayer, [&] { EXPECT_EQ(8u, objectCount()); }},
        {"picking a hero of a class with none left",
         [&] {
             for (unsigned i = 0; i < numProtos; ++i)
                 placeMany(*heroes[0], 1, TPlayer(1 + i / 8));
             view->OnPlayersPlayer1();
             pick(*heroes[0]);
         },
         kNoMoreClassHeroesStr, [&] { EXPECT_EQ(numProtos, objectCount()); }},
        {"picking a second grail",
         [&] {
             placeAt(*grail, 20, 20);
             pick(*grail);
         },
         kGrailAlreadyPlacedStr, [&] { EXPECT_EQ(1u, objectCount()); }},
        {"dropping a new grail near the edge",
         [&] {
             pick(*grail);
             steps = undoSteps();
             dropAt(3, 3);
         },
         grailEdge,
         [&] {
             EXPECT_FALSE(map().isGrailOnMap());
             EXPECT_EQ(0u, objectCount());
             EXPECT_EQ(steps + 1, undoSteps());
         }},
        {"dropping a new grail after another was placed",
         [&] {
             pick(*grail);
             placeAt(*grail, 20, 20);
             dropAt(12, 8);
         },
         kGrailAlreadyPlacedStr, [&] { EXPECT_EQ(1u, objectCount()); }},
        {"dropping a new sign after the 128th was placed",
         [&] {
             placeMany(*sign, 127, ePlayerNone);
             pick(*sign);
             placeMany(*sign, 1, ePlayerNone);
             objects = objectCount();
             dropAt(5, 5);
         },
         signCap, [&] { EXPECT_EQ(objects, objectCount()); }},
        {"dropping a new hero after its player's eighth was placed",
         [&] {
             for (int c = 0; c < 7; ++c)
                 placeMany(*heroes[c], 1, TPlayer(0));
             view->OnPlayersPlayer1();
             pick(*heroes[7]);
             placeMany(*heroes[8], 1, TPlayer(0));
             dropAt(5, 5);
         },
         perPlayer, [&] { EXPECT_EQ(8u, objectCount()); }},
        {"dropping a new hero whose class has none left meanwhile",
         [&] {
             for (unsigned i = 0; i + 1 < numProtos; ++i)
                 placeMany(*heroes[0], 1, TPlayer(1 + i / 8));
             view->OnPlayersPlayer1();
             pick(*heroes[0]);
             placeMany(*heroes[0], 1, TPlayer(7));
             dropAt(5, 5);
         },
         kNoMoreClassHeroesStr, [&] { EXPECT_EQ(numProtos, objectCount()); }},
        {"dropping a new sign on a taken cell",
         [&] {
             a = placeAt(*sign, 6, 6);
             pick(*sign);
             dropAt(6, 6);
         },
         "", [&] { EXPECT_EQ(1u, objectCount()); }},
        {"moving a sign onto a taken cell",
         [&] {
             a = placeAt(*sign, 6, 6);
             placeAt(*sign, 9, 6);
             steps = undoSteps();
             view->onEditGrabObject(frame, a);
             dropAt(9, 6);
         },
         "",
         [&] {
             EXPECT_EQ(std::make_pair(6u, 6u), locOf(a));
             EXPECT_EQ(2u, objectCount());
             EXPECT_EQ(steps + 1, undoSteps());
         }},
        {"moving the grail near the edge",
         [&] {
             a = placeAt(*grail, 12, 12);
             view->onEditGrabObject(frame, a);
             dropAt(3, 3);
         },
         grailEdge, [&] { EXPECT_EQ(std::make_pair(12u, 12u), locOf(a)); }},
        {"moving a sign whose cell was taken meanwhile",
         [&] {
             a = placeAt(*sign, 6, 6);
             placeAt(*sign, 9, 6);
             view->onEditGrabObject(frame, a);
             b = placeAt(*sign, 6, 6);
             dropAt(9, 6);
         },
         "",
         [&] {
             EXPECT_FALSE(onMap(a));
             EXPECT_NE(a, frame->getSelectedObjectID());
             EXPECT_EQ(2u, objectCount());
             EXPECT_EQ(std::make_pair(6u, 6u), locOf(b));
             EXPECT_EQ(0u, map().getLayer(false).getFloatingObjID());
         }},
        {"pasting a second grail",
         [&] {
             std::unique_ptr<TGameObject> pasted(map().createObject(*grail, ePlayerNone, alloc));
             placeAt(*grail, 20, 20);
             steps = undoSteps();
             view->onEditPasteObject(frame, *pasted, CRect(10, 10, 20, 20));
         },
         kGrailAlreadyPlacedStr,
         [&] {
             EXPECT_EQ(1u, objectCount());
             EXPECT_EQ(steps + 1, undoSteps());
         }},
    };
    for (const TRefusal &r : rows) {
        SCOPED_TRACE(r.what);
        newGrassMap();
        view->OnToolsObjects();
        TBellCounter bells;
        bool asked = false;
        std::string shown;
        {
            TScheduledAnswers answers;
            answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
                asked = true;
                shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
            });
            r.act();
            if (testing::Test::HasFatalFailure())
                return;
            pumpPending();
        }
        EXPECT_EQ(!r.message.empty(), asked);
        EXPECT_EQ(gameTextToUtf8(r.message.c_str()), shown);
        EXPECT_EQ(1u, bells.count());
        EXPECT_EQ(nullptr, view->getFloatingObject());
        EXPECT_FALSE(edit->hasFloatingObject());
        EXPECT_EQ(TGestureState::eNone, view->gestureState());
        r.check();
    }
}

// Finding: forwards and backwards in placement order, across levels, the
// only match found again, and the message when nothing matches.
TEST_F(MapViewTest, FindWalksBothLevels)
{
    view->OnToolsObjects();
    const TObjectType *type = typeOfSize(eSlotTreasures, 1, 1);
    ASSERT_NE(nullptr, type);
    const unsigned a = placeNew(*type, 10, 10);
    const unsigned b = placeNew(*type, 20, 10);
    const unsigned c = placeNew(*type, 30, 10, true);
    ASSERT_TRUE(a != 0 && b != 0 && c != 0);

    // Outside object mode nothing happens.
    view->OnToolsTerrain();
    view->OnEditFind();
    EXPECT_EQ(nullptr, view->getFindDlg());
    view->OnToolsObjects();

    frame->selectObject(a);
    view->OnEditFind();
    ASSERT_NE(nullptr, view->getFindDlg());
    int entry = findWhatEntryOf(type->getType(), type->getExtra());
    if (entry < 0)
        entry = findWhatEntryOf(type->getType(), -1);
    ASSERT_GE(entry, 0);
    setComboSelection("find_combo", entry);
    view->OnEditFindNext();
    EXPECT_EQ(nullptr, view->getFindDlg());
    EXPECT_EQ(type->getType(), view->getLastFindType());
    EXPECT_EQ(b, frame->getSelectedObjectID());
    EXPECT_FALSE(view->getViewUnderground());
    view->OnEditFindNext(); // Find Again: on to the second level
    EXPECT_TRUE(view->getViewUnderground());
    EXPECT_EQ(c, frame->getSelectedObjectID());
    view->OnEditFindNext(); // and round to the first
    EXPECT_FALSE(view->getViewUnderground());
    EXPECT_EQ(a, frame->getSelectedObjectID());
    view->OnEditFindPrev();
    EXPECT_TRUE(view->getViewUnderground());
    EXPECT_EQ(c, frame->getSelectedObjectID());

    // The only match is found again; none: the message, nothing else.
    view->OnViewUnderground();
    view->onEditDeleteObject(frame, b);
    view->OnViewUnderground();
    view->onEditDeleteObject(frame, c);
    view->OnViewUnderground();
    frame->selectObject(a);
    view->OnEditFindNext();
    EXPECT_EQ(a, frame->getSelectedObjectID());
    view->onEditDeleteObject(frame, a);
    {
        TScheduledAnswers answers;
        std::string shown;
        answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
            shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
        });
        view->OnEditFindNext();
        EXPECT_EQ(gameTextToUtf8(kObjectNotFoundStr), shown);
    }
    EXPECT_EQ(type->getType(), view->getLastFindType());
}

// The modeless map specifications sheet follows the document's map: New
// closes it, undo refills it; Apply without a change records nothing, with
// a change exactly one step that undo takes back.
// An eraser stroke that takes a player's only town: the open sheet follows
// once the stroke ends, not at each cell of it, and then no longer offers
// the player.
TEST_F(MapViewTest, MapSpecsSheetFollowsABrushStrokeWhenItEnds)
{
    const TObjectType *town = grassTemplate(TOWN);
    ASSERT_NE(nullptr, town);
    ASSERT_NE(0u, placeSomewhere(*town, TPlayer(2)));
    TTileExtent where = map().getLayer(false).getObjectExtent(map().getLayer(false).getLastObjectID());
    view->OnToolsMapSpecifications();
    ASSERT_NE(nullptr, mapSpecsSheetPtr);
    auto offered = [] {
        const std::vector<TPlayer> &players =
            mapSpecsSheetPtr->getPlayerSpecsPage()->getRules().getComboPlayers();
        return std::find(players.begin(), players.end(), TPlayer(2)) != players.end();
    };
    EXPECT_TRUE(offered());

    // A cell the town stands on.
    CRect cell;
    for (unsigned y = where.top(); y < where.bottom() && (cell.Width() == 0); ++y)
        for (unsigned x = where.left(); x < where.right() && (cell.Width() == 0); ++x)
            if (map().getLayer(false).getNumObjectIDsAtCell(x, y) > 0)
                cell = CRect(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x) + 1,
                             static_cast<int32_t>(y) + 1);
    ASSERT_NE(0, cell.Width());
    view->OnToolsErase();
    view->OnToolsErase1x1();
    view->onEditBrushBeginDrag(frame, cell);
    view->onEditBrushDrag(frame, CRect(cell.left + 1, cell.top, cell.right + 1, cell.bottom));
    ASSERT_TRUE(map().getPlayerTownRefs(TPlayer(2)).empty());
    EXPECT_TRUE(offered()); // not yet: the stroke runs
    view->onEditBrushEndDrag(frame);
    EXPECT_FALSE(offered());
    closeMapSpecsSheet();
}

TEST_F(MapViewTest, MapSpecsSheetFollowsTheDocument)
{
    view->OnToolsMapSpecifications();
    ASSERT_NE(nullptr, mapSpecsSheetPtr);
    EXPECT_EQ(&map(), mapSpecsSheetPtr->getPMap());
    const unsigned steps = undoSteps();
    const bool modified = doc->IsModified();
    on_map_specs_apply_clicked(nullptr, nullptr);
    EXPECT_EQ(steps, undoSteps());
    EXPECT_EQ(modified, doc->IsModified());

    gtk_entry_set_text(GTK_ENTRY(testWidget("mapspecs_gen_name")), "Two Rivers");
    on_map_specs_apply_clicked(nullptr, nullptr);
    EXPECT_EQ("Two Rivers", map().getName());
    EXPECT_EQ(steps + 1, undoSteps());
    EXPECT_TRUE(doc->IsModified());

    // Undo: the sheet stays and shows the map's name again.
    view->OnEditUndo();
    ASSERT_NE(nullptr, mapSpecsSheetPtr);
    EXPECT_EQ("", map().getName());
    EXPECT_STREQ("", gtk_entry_get_text(GTK_ENTRY(testWidget("mapspecs_gen_name"))));

    // A second level removed by Apply takes the view to the surface.
    view->OnViewUnderground();
    ASSERT_TRUE(view->getViewUnderground());
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("twolevelmap")), FALSE);
    on_map_specs_apply_clicked(nullptr, nullptr);
    ASSERT_FALSE(map().isTwoLayer());
    EXPECT_FALSE(view->getViewUnderground());
    view->OnEditUndo();
    EXPECT_TRUE(map().isTwoLayer());
    EXPECT_FALSE(view->getViewUnderground());

    // New: the sheet is gone with the map it showed, and so is its window.
    ASSERT_TRUE(isOnScreen(testWidget("map_specs")));
    doc->OnNewDocument();
    view->OnInitialUpdate();
    EXPECT_EQ(nullptr, mapSpecsSheetPtr);
    EXPECT_FALSE(isOnScreen(testWidget("map_specs")));
}

} // namespace
