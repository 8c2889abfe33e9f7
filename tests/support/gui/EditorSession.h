#ifndef CV_TESTS_SUPPORT_GUI_EDITORSESSION_H
#define CV_TESTS_SUPPORT_GUI_EDITORSESSION_H

// What the tests of whole editing sessions share: they drive the editor
// running in this process (startEditorForTests) through real input (XTEST)
// at the zoom of 32 pixels a cell, on the map the document holds. The base
// TEditorSession finds the cells the map editing area shows, the point
// where a click picks an object, the spots where a floating object drops,
// picks templates in the object palette, and clicks menus and toggles;
// TReadBack reads a saved map file back without a window.

#include "GUIGameObject.h"
#include "MapEditWnd.h"
#include "MapView.h"
#include "ObjectPaletteWnd.h"
#include "mapeditor.h"

#include "GameMap.h"
#include "ObjectType.h"

#include "support/DocTestSupport.h"
#include "support/MapBuilder.h"
#include "support/TempFolder.h"
#include "support/gui/FloatingDrop.h"
#include "support/gui/GuiTest.h"
#include "support/gui/OpenMapFile.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cvsession {

constexpr int kCell = 32; // pixels per cell at the zoom the sessions use

// The mode bar's object buttons, by palette slot.
const char *const kSlotButtons[kNumObjectSlots] = {
    "placedirt_button", "placesand_button",     "placegrass_button", "placesnow_button",   "swamp_button",
    "rough_button",     "subterranean_button",  "lava_button",       "water_button",       "allterrain_button",
    "towns_button",     "monsters_button",      "heroes_button",     "artifacts_button",   "treasures_button",
};

inline bool sameTemplate(const TObjectType &a, const TObjectType &b)
{
    return a.getType() == b.getType() && a.getExtra() == b.getExtra() && a.getImageName() == b.getImageName();
}

} // namespace cvsession

// The helpers over the editor's view and document; a test sets view, doc
// and area (attach) and, once a map file is opened, edit.
class TEditorSession {
protected:
    static constexpr int kCell = cvsession::kCell;

    void attach()
    {
        view = mapViewPtr;
        doc = view != nullptr ? view->getPDocument() : nullptr;
        area = testWidget("mapeditwnd");
    }

    TGameMap &map() { return *doc->getPMap(); }
    const TGameMap::TLayer &surface() { return map().getLayer(false); }
    // The level the view shows.
    const TGameMap::TLayer &shown() { return map().getLayer(view->getViewUnderground()); }
    unsigned undoIndex() const { return doc->getUndoQueue().getCurrentIndex(); }

    // The visible cells of the map editing area.
    CRect viewCells()
    {
        GtkAllocation a;
        gtk_widget_get_allocation(area, &a);
        const CSize size = edit->_computeViewRectSize(a.width, a.height);
        const CPoint o = edit->getViewOrigin();
        return CRect(o.x, o.y, std::min<int>(o.x + size.cx, static_cast<int>(map().getWidth())),
                     std::min<int>(o.y + size.cy, static_cast<int>(map().getHeight())));
    }
    // Whole cells of the area that the pointer may reach (the last partial
    // row and column left out).
    CSize areaPixels()
    {
        GtkAllocation a;
        gtk_widget_get_allocation(area, &a);
        return CSize(a.width / kCell * kCell, a.height / kCell * kCell);
    }

    // The object the window picks at a window point: the last one on the
    // point's cell of the shown level whose picture has a pixel there.
    unsigned pickedAt(const CPoint &p)
    {
        const CPoint o = edit->getViewOrigin();
        const unsigned cx = static_cast<unsigned>(p.x / kCell + o.x), cy = static_cast<unsigned>(p.y / kCell + o.y);
        if (cx >= map().getWidth() || cy >= map().getHeight())
            return 0;
        unsigned picked = 0;
        for (unsigned i = 0; i < shown().getNumObjectIDsAtCell(cx, cy); ++i) {
            const unsigned id = shown().getObjectIDAtCell(cx, cy, i);
            const TTilePoint loc = shown().getObjectLoc(id);
            const int ax = (static_cast<int>(loc.x()) - o.x + 1) * kCell - 1;
            const int ay = (static_cast<int>(loc.y()) - o.y + 1) * kCell - 1;
            const TGUIGameObject &gui = dynamic_cast<const TGUIGameObject &>(shown().getObject(id));
            if (gui.hitTest(edit->getAnimationCounter(), ax - p.x, ay - p.y, eZoom100))
                picked = id;
        }
        return picked;
    }

    // A window point inside the area where a click picks the object, or
    // (-1, -1).
    CPoint pointOn(unsigned id)
    {
        const TTilePoint loc = shown().getObjectLoc(id);
        const TGameObject &obj = shown().getObject(id);
        const CPoint o = edit->getViewOrigin();
        const CSize px = areaPixels();
        for (int dy = 0; dy < static_cast<int>(obj.getHeight()); ++dy)
            for (int dx = 0; dx < static_cast<int>(obj.getWidth()); ++dx) {
                const int cx = static_cast<int>(loc.x()) - dx - o.x, cy = static_cast<int>(loc.y()) - dy - o.y;
                for (int y = cy * kCell + 2; y < (cy + 1) * kCell - 2; y += 3)
                    for (int x = cx * kCell + 2; x < (cx + 1) * kCell - 2; x += 3)
                        if (x >= 0 && y >= 0 && x < px.cx && y < px.cy && pickedAt(CPoint(x, y)) == id)
                            return CPoint(x, y);
            }
        return CPoint(-1, -1);
    }

    // Objects of the surface that a click can pick, of kinds accepted.
    std::vector<unsigned> pickable(const std::function<bool(const TGameObject &)> &accept)
    {
        std::vector<unsigned> ids;
        for (auto it = shown().objectIDBegin(); it != shown().objectIDEnd(); ++it)
            if (accept(shown().getObject(*it)) && pointOn(*it).x >= 0)
                ids.push_back(*it);
        return ids;
    }

    // The window point that puts a floating object of w x h cells with its
    // anchor at the cell (the pointer holds the middle of its picture).
    CPoint dropPoint(unsigned w, unsigned h, const TTilePoint &anchor)
    {
        return floatingDropPoint(edit->getViewOrigin(), w, h, anchor);
    }

    // An anchor in the view that the test accepts (accept(x, y)) with the
    // drop point of the object there inside the area; false when none.
    bool findDrop(const TGameObject &obj, const std::function<bool(unsigned, unsigned)> &accept, TTilePoint *anchor,
                  CPoint *point)
    {
        const CRect cells = viewCells();
        const CSize px = areaPixels();
        for (int y = cells.top; y < cells.bottom; ++y)
            for (int x = cells.left; x < cells.right; ++x) {
                const TTilePoint a(static_cast<unsigned>(x), static_cast<unsigned>(y));
                const CPoint p = dropPoint(obj.getWidth(), obj.getHeight(), a);
                if (p.x < 1 || p.y < 1 || p.x >= px.cx - 1 || p.y >= px.cy - 1)
                    continue;
                if (accept(a.x(), a.y())) {
                    *anchor = a;
                    *point = p;
                    return true;
                }
            }
        return false;
    }
    // The same for an anchor where the object may stand.
    bool findValidDrop(const TGameObject &obj, const std::function<bool(unsigned, unsigned)> &extra,
                       TTilePoint *anchor, CPoint *point)
    {
        return findDrop(
            obj,
            [&](unsigned x, unsigned y) {
                return map().isValidPlacement(obj, view->getViewUnderground(), x, y) && extra(x, y);
            },
            anchor, point);
    }

    // Pointer moves in steps from one window point to another, each seen by
    // the area.
    void glide(const CPoint &from, const CPoint &to, int steps = 6)
    {
        for (int i = 1; i <= steps; ++i) {
            xtestMoveOnWidget(area, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            waitForSentInput();
        }
    }

    // The floating object follows the pointer to the anchor.
    bool floatsAt(const TTilePoint &anchor)
    {
        return pumpUntil([&] {
            return edit->hasFloatingObject() && edit->getFloatingObjPos().x == static_cast<int>(anchor.x()) &&
                   edit->getFloatingObjPos().y == static_cast<int>(anchor.y());
        });
    }

    // The floating new object put down with a click on the first spot of
    // the view, from its top left, where it may stand and accept() takes
    // it; the pointer glides there from a window point, the object
    // following it. The spot in *at; the object's id on the level shown, 0
    // (with a failure) when it was not placed.
    unsigned dropFloatingObject(const std::function<bool(unsigned, unsigned)> &accept, const CPoint &from,
                                TTilePoint *at)
    {
        const TGameObject *floating = view->getFloatingObject();
        CPoint point;
        if (floating == nullptr || !findValidDrop(*floating, accept, at, &point)) {
            ADD_FAILURE() << (floating ? "no spot in view for the floating object" : "nothing floats");
            return 0;
        }
        const unsigned objects = shown().getNumObjects();
        glide(from, point);
        EXPECT_TRUE(floatsAt(*at));
        xtestButton(1, true);
        xtestButton(1, false);
        if (!pumpUntil([&] { return !edit->hasFloatingObject() && shown().getNumObjects() == objects + 1; })) {
            ADD_FAILURE() << "the floating object was not placed";
            return 0;
        }
        return shown().getLastObjectID();
    }

    // Nothing floats and no gesture holds the window.
    void expectIdle(const char *what)
    {
        EXPECT_FALSE(edit->hasFloatingObject()) << what;
        EXPECT_EQ(nullptr, view->getFloatingObject()) << what;
        EXPECT_EQ(nullptr, edit->GetCapture()) << what;
        EXPECT_FALSE(edit->isGestureInProgress()) << what;
        EXPECT_FALSE(edit->isTimerRunning(TMapEditWnd::s_kPressAndHoldTimer)) << what;
        EXPECT_EQ(TGestureState::eNone, view->gestureState()) << what;
        EXPECT_EQ(0u, shown().getFloatingObjID()) << what;
    }

    // A short click on the object: selected, nothing grabbed.
    void clickToSelect(unsigned id)
    {
        const CPoint p = pointOn(id);
        ASSERT_GE(p.x, 0);
        xtestClick(area, p.x, p.y);
        ASSERT_TRUE(pumpUntil([&] { return edit->getSelectedObjectID() == id && !edit->isGestureInProgress(); }));
    }

    // Clicks a menu of the menu bar and then one of its items.
    void menuCommand(const char *menu, const char *item)
    {
        xtestClick(testWidget(menu));
        ASSERT_TRUE(pumpUntil([&] { return isOnScreen(testWidget(item)); })) << item;
        waitForSentInput(); // the menu's click handled whole
        xtestClick(testWidget(item));
    }

    // A toggle button of the tool notebook switched on by a click.
    void clickToggleOn(const char *name)
    {
        GtkToggleButton *t = GTK_TOGGLE_BUTTON(testWidget(name));
        if (!gtk_toggle_button_get_active(t))
            xtestClick(GTK_WIDGET(t));
        ASSERT_TRUE(pumpUntil([&] { return gtk_toggle_button_get_active(t) != FALSE; })) << name;
    }

    // Object mode on a palette slot, by the mode bar's button.
    void objectMode(TObjectSlot slot)
    {
        xtestClick(testWidget(cvsession::kSlotButtons[slot]));
        ASSERT_TRUE(pumpUntil([&] {
            return view->getMode() == TMapView::_eModeObjects && view->getObjectSlot() == slot &&
                   isOnScreen(testWidget("objpalettewnd"));
        }));
        waitForSentInput(); // the release too
    }

    // Clicks the palette cell of the slot's template (scrolled into sight
    // first) and waits until a new object of that template floats.
    void floatFromPalette(TObjectSlot slot, const TObjectType &type)
    {
        clickPaletteCell(slot, type);
        ASSERT_TRUE(pumpUntil([&] {
            const TGUIGameObject *f = view->getFloatingObject();
            return edit->hasFloatingObject() && f != nullptr && !view->isFloatingObjectFromMap() &&
                   cvsession::sameTemplate(f->getObjectType(), type);
        })) << "nothing floats after the palette click";
    }

    // Clicks the palette cell of the slot's template, scrolled into sight
    // first (object mode with that slot, when another mode or slot shows).
    void clickPaletteCell(TObjectSlot slot, const TObjectType &type)
    {
        if (view->getMode() != TMapView::_eModeObjects || view->getObjectSlot() != slot)
            objectMode(slot);
        const std::vector<const TObjectType *> &types = objPaletteWndPtr->getSlotTypes(slot);
        int index = -1;
        for (size_t i = 0; i < types.size() && index < 0; ++i)
            if (types[i] == &type)
                index = static_cast<int>(i);
        ASSERT_GE(index, 0);
        GtkWidget *palette = testWidget("objpalettewnd");
        GtkAllocation a;
        gtk_widget_get_allocation(palette, &a);
        const int cell = TObjectPaletteWnd::s_kObjFrameSize.cy;
        const int top = index / TObjectPaletteWnd::s_kNumColumns * cell;
        GtkAdjustment *adj = gtk_range_get_adjustment(GTK_RANGE(testWidget("objpalettevscroll")));
        if (top < gtk_adjustment_get_value(adj) || top + cell > gtk_adjustment_get_value(adj) + a.height) {
            gtk_adjustment_set_value(adj, top);
            pumpPending();
        }
        const CPoint p(index % TObjectPaletteWnd::s_kNumColumns * cell + cell / 2,
                       top - static_cast<int>(gtk_adjustment_get_value(adj)) + cell / 2);
        ASSERT_EQ(index, objPaletteWndPtr->hitTest(p));
        xtestClick(palette, p.x, p.y);
    }

    // Terrain mode with that kind and brush (toggles of the tool notebook),
    // then a stroke on the shown level from the middle of a free cell three
    // cells in the direction step: every cell the brush covers, and a cell
    // around them, holds no object, no shadow and not that kind. *start is
    // the top left cell the brush covered first. whileHeld runs before the
    // button is let go.
    void strokeOverFreeCells(TTerrainType kind, const char *kindToggle, const char *brushToggle, int brush,
                             const CPoint &step, CPoint *start, const std::function<void()> &whileHeld = nullptr)
    {
        xtestClick(testWidget("placeterrain_button"));
        ASSERT_TRUE(pumpUntil([&] { return view->getMode() == TMapView::_eModeTerrain; }));
        ASSERT_NO_FATAL_FAILURE(clickToggleOn(kindToggle));
        ASSERT_NO_FATAL_FAILURE(clickToggleOn(brushToggle));
        ASSERT_EQ(kind, view->getTerrainType());
        const int w = brush + 3 * step.x, h = brush + 3 * step.y; // the cells covered
        const CRect cells = viewCells();
        *start = CPoint(-1, -1);
        for (int y = cells.top + 1; y + h < cells.bottom && start->x < 0; ++y)
            for (int x = cells.left + 1; x + w < cells.right && start->x < 0; ++x) {
                bool free = true;
                for (int dy = -1; dy <= h; ++dy)
                    for (int dx = -1; dx <= w; ++dx)
                        free = free && shown().getNumObjectIDsAtCell(x + dx, y + dy) == 0 &&
                               shown().getNumShadowIDsAtCell(x + dx, y + dy) == 0 &&
                               shown().getCell(x + dx, y + dy).getTerrainType() != kind;
                if (free)
                    *start = CPoint(x, y);
            }
        ASSERT_GE(start->x, 0) << "no free cells in the view";
        const unsigned steps = undoIndex();
        const CPoint o = edit->getViewOrigin();
        // the pointer holds the middle of the brush
        const CPoint from((start->x - o.x) * kCell + (brush - 1) * kCell / 2 + kCell / 2,
                          (start->y - o.y) * kCell + (brush - 1) * kCell / 2 + kCell / 2);
        xtestMoveOnWidget(area, from.x, from.y);
        xtestButton(1, true);
        ASSERT_TRUE(pumpUntil([&] { return edit->isDragging(); }));
        glide(from, CPoint(from.x + 3 * kCell * step.x, from.y + 3 * kCell * step.y), 3);
        if (whileHeld)
            whileHeld();
        xtestButton(1, false);
        ASSERT_TRUE(pumpUntil([&] { return !edit->isDragging() && undoIndex() == steps + 1; }));
    }

    // Press on the object of the shown level (with Ctrl held at the press
    // for a copy), hold until it floats, drag it until it floats with its
    // anchor at the cell, and let go. whileFloating runs before the button
    // is let go.
    void holdAndDrag(unsigned id, bool copy, const TTilePoint &to, const CPoint &toPoint,
                     const std::function<void()> &whileFloating = nullptr)
    {
        const unsigned objects = shown().getNumObjects();
        const CPoint p = pointOn(id);
        ASSERT_GE(p.x, 0);
        xtestMoveOnWidget(area, p.x, p.y);
        if (copy)
            xtestKeyState(GDK_Control_L, true);
        xtestButton(1, true);
        pumpPending();
        if (copy)
            xtestKeyState(GDK_Control_L, false);
        ASSERT_TRUE(pumpUntil([&] { return edit->getSelectedObjectID() == id || edit->hasFloatingObject(); }));
        ASSERT_TRUE(pumpUntil([&] { return edit->hasFloatingObject(); })) << "nothing floats after holding";
        EXPECT_EQ(!copy, view->isFloatingObjectFromMap());
        // a moved object is lifted off the map while it floats
        EXPECT_EQ(copy ? objects : objects - 1, shown().getNumObjects());
        glide(p, toPoint);
        ASSERT_TRUE(floatsAt(to));
        if (whileFloating)
            whileFloating();
        xtestButton(1, false);
        ASSERT_TRUE(pumpUntil([&] { return !edit->hasFloatingObject() && !edit->isGestureInProgress(); }));
    }

    // The first template of the palette, slot by slot, that accept() takes
    // and that may be created for the owner; its slot in *slot.
    const TObjectType *paletteTemplate(const std::function<bool(const TObjectType &)> &accept, TObjectSlot *slot,
                                       TPlayer owner = ePlayerNone)
    {
        for (int s = 0; s < kNumObjectSlots; ++s)
            for (const TObjectType *t : objPaletteWndPtr->getSlotTypes(TObjectSlot(s)))
                if (accept(*t) && map().canCreate(*t, owner)) {
                    *slot = TObjectSlot(s);
                    return t;
                }
        return nullptr;
    }

    TMapView *view = nullptr;
    TMapDoc *doc = nullptr;
    TMapEditWnd *edit = nullptr;
    GtkWidget *area = nullptr;
};

// A session on the seeded map (buildSeededMap, two levels) written to a file
// of the test's own folder and opened as a designer opens one: a fresh
// history, the surface shown from its top left, at the zoom of 32 pixels a
// cell without grid and passability; the object clipboard file goes to the
// test's folder.
class TSeededSessionTest : public TTempFolderTest, protected TEditorSession {
protected:
    TSeededSessionTest() : TTempFolderTest("cv-session") {}
    static void SetUpTestSuite() { startEditorForTests(); }

    void SetUp() override
    {
        TTempFolderTest::SetUp();
        const char *home = std::getenv("HOME");
        hadHome = home != nullptr;
        oldHome = home ? home : "";
        setenv("HOME", dir.c_str(), 1); // the object clipboard file lives here
        ASSERT_NE(nullptr, mapViewPtr);
        attach();
        ASSERT_FALSE(bObjectAnimation); // picture frames stay put: the hit pixels stay hits
        TMapView::setZoom(eZoom100);
        TMapView::setViewGrid(false);
        TMapView::setViewPassability(false);

        // The seeded map written to a file and opened as a designer opens
        // one: a fresh history, the surface shown from its top left.
        doc->OnNewDocument();
        view->OnInitialUpdate();
        *doc->getPMap() = buildSeededMap(doc, doc->getPObjectFactory(), 1, true, 40, 5);
        seededFile = (dir / "seeded.cvm").string();
        ASSERT_TRUE(doc->saveReporting(seededFile.c_str()));
        ASSERT_NO_FATAL_FAILURE(openMapFile(seededFile, &edit));
        ASSERT_EQ(0u, undoIndex());
        ASSERT_GT(map().getLayer(false).getNumObjects(), 5u);
    }

    void TearDown() override
    {
        for (unsigned b : {1u, 2u, 3u})
            xtestButton(b, false);
        xtestKeyState(GDK_Control_L, false);
        pumpPending();
        if (hadHome)
            setenv("HOME", oldHome.c_str(), 1);
        else
            unsetenv("HOME");
        TTempFolderTest::TearDown();
    }

    std::string seededFile;
    bool hadHome = false;
    std::string oldHome;
};

// The map file read back without a window, in a document of its own (the
// editor's documents keep their message box).
struct TReadBack {
    explicit TReadBack(const std::string &path)
    {
        TMapDocPrompter *editors = TMapDoc::getPrompter();
        {
            TTestDoc loaded;
            opened = loaded->openReporting(path.c_str());
            if (opened) {
                body = mapBody(loaded.map());
                map.reset(new TGameMap(loaded.map()));
            }
        }
        TMapDoc::setPrompter(editors);
    }
    bool opened = false;
    std::string body;
    std::unique_ptr<TGameMap> map;
};

#endif
