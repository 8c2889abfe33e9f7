// Paths of the designer's commands through the running editor on the
// seeded map, driven by real input (XTEST):
//
// - the Open and New windows stay up while the designer goes on editing;
//   their OK asks "Save current map?" again when the map changed since the
//   question was last answered (Cancel or a save not done keeps the map and
//   the window, Yes saves, No lets the map go), and not when nothing
//   changed;
// - the level button shows the level shown after every path that changes
//   it (Find Next, Find Previous, Find Again, the View menu, Open, New), so
//   pressing it shows the other level;
// - a Tools menu choice shows its page with its tool chosen, also when the
//   tool is already its page's choice and another page is shown;
// - the grid and passability buttons show what the map editing area shows
//   after every path that switches it (the View menu, the button) or keeps
//   it (New, Open), each choice switching it once;
// - a command that ends doing nothing keeps a new object floating: Paste
//   without an object in the clipboard file, New and Open whose window is
//   cancelled, New, Open and Exit whose "Save current map?" is closed, Text
//   Import's OK on a file that is refused or does not open;
// - the OK of the New and Open windows drops a floating new object only when
//   the map goes: not when the question that comes again is closed or its
//   save not done, nor when the file chosen is no map or cannot be opened.

#include "FileCommands.h"
#include "GameTextUtf8.h"
#include "MapEditWnd.h"
#include "MapEditorText.h"
#include "MapFrameWnd.h"
#include "MapPicture.h"
#include "MapView.h"
#include "cppbridge.h"
#include "FindList.h"
#include "mapeditor.h"

#include "GameMap.h"
#include "ObjectType.h"

#include "support/FileBytes.h"
#include "support/gui/EditorSession.h"
#include "support/gui/FileSelectionAnswers.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace cvsession;

bool pressed(const char *toggle)
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget(toggle))) != FALSE;
}

bool levelButtonPressed()
{
    return pressed("underground_button");
}

int toolPage()
{
    return gtk_notebook_get_current_page(toolNotebook);
}

// Clicks the items of a menu path in turn, each once it is on the screen:
// the menu bar's menu, its submenus, the item; returns once the menus have
// closed (the item chosen).
void menuPath(std::initializer_list<const char *> items)
{
    for (const char *item : items) {
        ASSERT_TRUE(waitFor(item, [&] { return isOnScreen(testWidget(item)); }));
        waitForSentInput();
        xtestClick(testWidget(item));
    }
    GtkWidget *last = testWidget(*(items.end() - 1));
    ASSERT_TRUE(waitFor("the menus closed", [&] { return !isOnScreen(last); }));
}

class CommandPathTest : public TSeededSessionTest {
protected:
    void TearDown() override
    {
        for (const char *w : {"open_map_dlg", "new_map_dlg", "save_map_dlg", "find_dlg"})
            gtk_widget_hide(testWidget(w));
        TSeededSessionTest::TearDown();
    }

    // A stroke of lava with the 1 x 1 brush along four free cells of the
    // surface; the cells it painted.
    std::vector<CPoint> paintCells()
    {
        CPoint start;
        strokeOverFreeCells(eTerrainLava, "lavatoggle", "1x1brushtoggle", 1, CPoint(1, 0), &start);
        std::vector<CPoint> cells;
        for (int x = start.x; x < start.x + 4; ++x)
            cells.push_back(CPoint(x, start.y));
        return cells;
    }

    static bool allLava(const TGameMap &m, const std::vector<CPoint> &cells)
    {
        for (const CPoint &c : cells)
            if (m.getLayer(false).getCell(c.x, c.y).getTerrainType() != eTerrainLava)
                return false;
        return true;
    }

    // The pixels of the whole map cells in sight, as 0xRRGGBB, and their
    // width in pixels.
    std::vector<uint32_t> cellPixels(int *width)
    {
        const CRect cells = viewCells();
        const CSize px = areaPixels();
        *width = std::min<int>(px.cx, cells.Width() * kCell);
        return readBackRgb(area, 0, 0, *width, std::min<int>(px.cy, cells.Height() * kCell));
    }

    // The grid on the screen: the first and last pixel column and row of
    // every whole cell in sight are black.
    bool gridOnScreen()
    {
        int w = 0;
        const std::vector<uint32_t> rgb = cellPixels(&w);
        for (size_t i = 0; i < rgb.size(); ++i) {
            const int x = static_cast<int>(i % w) % kCell, y = static_cast<int>(i / w) % kCell;
            if ((x == 0 || y == 0 || x == kCell - 1 || y == kCell - 1) && rgb[i] != 0)
                return false;
        }
        return !rgb.empty();
    }

    // The hatching a cell of the shown level gets while passability is
    // shown: that of its first object that triggers there (yellow) or
    // blocks it (red); 0 for none.
    uint16_t hatchingOf(int x, int y)
    {
        for (unsigned i = 0; i < shown().getNumObjectIDsAtCell(x, y); ++i) {
            const unsigned id = shown().getObjectIDAtCell(x, y, i);
            const TTilePoint loc = shown().getObjectLoc(id);
            const TGameObject &o = shown().getObject(id);
            const unsigned fx = loc.x() - static_cast<unsigned>(x), fy = loc.y() - static_cast<unsigned>(y);
            if (o.getBCellTrigger(fx, fy))
                return kMapTrigger;
            if (!o.getBCellPassable(fx, fy))
                return kMapBlocked;
        }
        return 0;
    }

    // The whole cells in sight that passability hatches, and how many of
    // them the screen shows hatched: every third pixel of each row inside
    // the cell (clear of the grid) in the cell's colour.
    unsigned hatchedOnScreen(unsigned *toHatch)
    {
        int w = 0;
        const std::vector<uint32_t> rgb = cellPixels(&w);
        const int h = static_cast<int>(rgb.size()) / std::max(w, 1);
        const CPoint o = edit->getViewOrigin();
        unsigned hatched = 0;
        *toHatch = 0;
        for (int cy = 0; cy < h / kCell; ++cy)
            for (int cx = 0; cx < w / kCell; ++cx) {
                const uint16_t colour = hatchingOf(cx + o.x, cy + o.y);
                if (colour == 0)
                    continue;
                ++*toHatch;
                bool all = true;
                for (int y = 1; y < kCell - 1; ++y)
                    for (int x = kCell - 1 - (3 - y % 3); x >= 1; x -= 3)
                        all = all && rgb[static_cast<size_t>(cy * kCell + y) * w + cx * kCell + x] == widen565(colour);
                hatched += all ? 1 : 0;
            }
        return hatched;
    }

    // The pointer put on the status bar, clear of the map editing area (so
    // that no brush is drawn there).
    static void pointerOffTheMap()
    {
        xtestMoveOnWidget(testWidget("statusbar"), 5, 5);
        waitForSentInput();
    }
};

// ---------------------------------------------------------------- Open and New

enum class TChangeMeanwhile { eStroke, eUndo, eNone };
enum class TSecondAnswer { eClose, eYes, eYesSaveCancelled, eNo };

struct TAskAgainCase {
    const char *name;
    TChangeMeanwhile change;
    TSecondAnswer answer;
    bool asked;    // the OK asks again
    bool replaced; // the map goes (and the window with it)
};

// Paint, click Open (New), answer No, change the map while the window is
// up, pick a file (a size), OK: the question comes again while the map
// changed since it was answered. Closing the question or a save not done
// keeps the map with its edits and the window; Yes saves the map with both
// edits first; No lets the map go.
TEST_F(CommandPathTest, OpenAndNewAskAgainWhenTheMapChangedWhileTheirWindowWasUp)
{
    const TAskAgainCase cases[] = {
        {"stroke, question closed", TChangeMeanwhile::eStroke, TSecondAnswer::eClose, true, false},
        {"stroke, yes", TChangeMeanwhile::eStroke, TSecondAnswer::eYes, true, true},
        {"stroke, yes, save cancelled", TChangeMeanwhile::eStroke, TSecondAnswer::eYesSaveCancelled, true, false},
        {"stroke, no", TChangeMeanwhile::eStroke, TSecondAnswer::eNo, true, true},
        {"undo, no", TChangeMeanwhile::eUndo, TSecondAnswer::eNo, true, true},
        {"nothing changed", TChangeMeanwhile::eNone, TSecondAnswer::eNo, false, true},
    };
    const fs::path other = dir / "other.cvm";
    fs::copy_file(seededFile, other);
    for (bool open : {true, false}) {
        const char *dialog = open ? "open_map_dlg" : "new_map_dlg";
        const char *ok = open ? "open_map_ok" : "new_map_ok";
        for (const TAskAgainCase &c : cases) {
            SCOPED_TRACE(std::string(dialog) + ": " + c.name);
            ASSERT_NO_FATAL_FAILURE(openMapFile(seededFile, &edit));
            const std::string savedBefore = readFileBytes(seededFile);
            if (c.answer == TSecondAnswer::eYesSaveCancelled) {
                g_free(currentFileName); // never saved: Yes asks for a name
                currentFileName = nullptr;
            }

            // Edits, then the command; the map may go.
            std::vector<CPoint> before;
            ASSERT_NO_FATAL_FAILURE(before = paintCells());
            if (c.change == TChangeMeanwhile::eUndo) {
                std::vector<CPoint> more;
                ASSERT_NO_FATAL_FAILURE(more = paintCells());
                before.insert(before.end(), more.begin(), more.end());
            }
            {
                TScheduledAnswers answers;
                answers.click("yesno_dlg", "yesno_no_button");
                xtestClick(testWidget(open ? "open_button" : "new_button"));
                ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && isOnScreen(testWidget(dialog)); }));
            }
            // The window stays up, out of the way, while the map changes.
            GtkWindow *window = GTK_WINDOW(testWidget(dialog));
            gint wx, wy;
            gtk_window_get_position(window, &wx, &wy);
            ASSERT_TRUE(moveWindowTo(window, 1270, 1014));
            std::vector<CPoint> meanwhile;
            const unsigned steps = undoIndex();
            if (c.change == TChangeMeanwhile::eStroke) {
                ASSERT_NO_FATAL_FAILURE(meanwhile = paintCells());
            } else if (c.change == TChangeMeanwhile::eUndo) {
                xtestClick(testWidget("undo_button"));
                ASSERT_TRUE(pumpUntil([&] { return undoIndex() == steps - 1; }));
                ASSERT_TRUE(doc->IsModified());
            }
            const unsigned stepsAtOk = undoIndex();
            ASSERT_TRUE(isOnScreen(testWidget(dialog)));
            ASSERT_TRUE(moveWindowTo(window, wx, wy));

            // The choice, then OK.
            if (open) {
                gtk_file_selection_set_filename(GTK_FILE_SELECTION(window), other.c_str());
            } else {
                xtestClick(testWidget("new_map_36x36"));
                xtestClick(testWidget("new_map_two_level"));
                ASSERT_TRUE(pumpUntil([] { return pressed("new_map_36x36") && !pressed("new_map_two_level"); }));
            }
            TScheduledAnswers answers;
            bool asked = false;
            std::string question;
            answers.run("yesno_dlg", [&] {
                asked = true;
                question = gtk_label_get_text(GTK_LABEL(testWidget("yesno_label")));
            });
            switch (c.answer) {
            case TSecondAnswer::eClose:
                answers.close("yesno_dlg");
                break;
            case TSecondAnswer::eYes:
                answers.click("yesno_dlg", "yesno_yes_button");
                break;
            case TSecondAnswer::eYesSaveCancelled:
                answers.click("yesno_dlg", "yesno_yes_button");
                answers.click("save_map_dlg", "save_map_cancel");
                break;
            case TSecondAnswer::eNo:
                answers.click("yesno_dlg", "yesno_no_button");
                break;
            }
            const auto replaced = [&] {
                return open ? currentFileName != nullptr && other == currentFileName : map().getSize() == 0;
            };
            xtestClick(testWidget(ok));
            if (c.replaced) {
                ASSERT_TRUE(pumpUntil([&] { return replaced() && !gtk_widget_get_visible(testWidget(dialog)); }));
            } else {
                ASSERT_TRUE(pumpUntil([&] {
                    return answers.pending() == 0 && !gtk_widget_get_visible(testWidget("yesno_dlg")) &&
                           !gtk_widget_get_visible(testWidget("save_map_dlg"));
                }));
                waitForSentInput();
            }
            EXPECT_EQ(c.asked, asked);
            if (c.asked) {
                EXPECT_EQ("Save current map?", question);
            }
            EXPECT_EQ(c.replaced, replaced());
            EXPECT_EQ(!c.replaced, isOnScreen(testWidget(dialog)));
            if (!c.replaced) {
                // Nothing lost: both edits stay, with their undo steps.
                EXPECT_TRUE(doc->IsModified());
                EXPECT_EQ(stepsAtOk, undoIndex());
                EXPECT_TRUE(allLava(map(), before));
                EXPECT_TRUE(allLava(map(), meanwhile));
            } else if (open) {
                EXPECT_FALSE(doc->IsModified());
                EXPECT_FALSE(allLava(map(), before));
            }
            // Only Yes writes the map, with what it held at the OK.
            if (c.answer == TSecondAnswer::eYes) {
                TReadBack saved(seededFile);
                ASSERT_TRUE(saved.opened);
                EXPECT_TRUE(allLava(*saved.map, before));
                EXPECT_TRUE(allLava(*saved.map, meanwhile));
            } else {
                EXPECT_EQ(savedBefore, readFileBytes(seededFile));
            }
            gtk_widget_hide(testWidget(dialog));
        }
    }
}

// ---------------------------------------------------------------- the level button

// One object of a kind the seeded map does not hold on each level: Find,
// Find Next, Find Previous and Find Again go from one to the other, the
// View menu switches the level, and Open and New show the surface of their
// map: each time the level button shows the level shown, and pressing it
// shows the other one.
TEST_F(CommandPathTest, TheLevelButtonShowsTheLevelAfterEveryPathThatChangesIt)
{
    // A template the find list names exactly that no object of the map
    // matches.
    std::vector<std::pair<int, int>> onMap;
    for (bool second : {false, true})
        for (auto it = map().getLayer(second).objectIDBegin(); it != map().getLayer(second).objectIDEnd(); ++it)
            onMap.emplace_back(map().getLayer(second).getObject(*it).getType(),
                               map().getLayer(second).getObject(*it).getExtra());
    TObjectSlot slot = eSlotTreasures;
    const TObjectType *type = paletteTemplate(
        [&](const TObjectType &t) {
            const int entry = findWhatEntryOf(t.getType(), t.getExtra());
            if (entry < 0 || t.getWidth() > 2 || t.getHeight() > 2 || t.getBUnderlay() || t.getType() == HERO ||
                t.getType() == TOWN || t.getType() == HOLY_GRAIL)
                return false;
            for (const auto &o : onMap)
                if (findMatches(t.getType(), getAFindWhatEntry()[entry].m_extra, o.first, o.second))
                    return false;
            return true;
        },
        &slot);
    ASSERT_NE(nullptr, type);
    // Placed where a click picks it, in the view of each level.
    unsigned ids[2] = {0, 0};
    for (bool second : {false, true}) {
        if (second != view->getViewUnderground()) {
            xtestClick(testWidget("underground_button"));
            ASSERT_TRUE(pumpUntil([&] { return view->getViewUnderground() == second; }));
        }
        std::unique_ptr<TGameObject> obj(
            map().createObject(*type, ePlayerNone, [](unsigned n) { return ::operator new(n); }));
        const CRect cells = viewCells();
        for (int y = cells.top + 2; y < cells.bottom - 2 && ids[second] == 0; ++y)
            for (int x = cells.left + 2; x < cells.right - 2 && ids[second] == 0; ++x) {
                if (!map().isValidPlacement(*obj, second, x, y))
                    continue;
                const unsigned id = doc->placeObject(second, *obj, x, y);
                pumpPending();
                if (pointOn(id).x >= 0)
                    ids[second] = id;
                else
                    doc->removeObject(second, id);
            }
        ASSERT_NE(0u, ids[second]) << "level " << second;
    }
    xtestClick(testWidget("underground_button"));
    ASSERT_TRUE(pumpUntil([&] { return !view->getViewUnderground() && !levelButtonPressed(); }));
    ASSERT_NO_FATAL_FAILURE(objectMode(slot));

    const auto find = [this, &ids](const char *button) {
        return [this, &ids, button](TScheduledAnswers &) {
            clickToSelect(ids[view->getViewUnderground()]);
            menuPath({"menuitem_edit", "menuitem_edit_find"});
            ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("find_dlg")); }));
            waitForSentInput();
            xtestClick(testWidget(button));
        };
    };
    const auto viewMenu = [](TScheduledAnswers &) { menuPath({"menuitem_view", "menuitem_view_underground"}); };
    // File > Open of the seeded file, File > New of the map offered; the
    // changes made here are dropped.
    const auto fileCommand = [this](const char *button, const std::function<void(TScheduledAnswers &)> &choose) {
        return [this, button, choose](TScheduledAnswers &answers) {
            if (doc->IsModified())
                answers.click("yesno_dlg", "yesno_no_button");
            choose(answers);
            xtestClick(testWidget(button));
        };
    };
    struct Path {
        const char *name;
        bool fromSecond;
        bool finds; // selects the object of the other level
        std::function<void(TScheduledAnswers &)> change;
    };
    const Path paths[] = {
        {"Find, Find Next", false, true, find("find_next_button")},
        {"Find, Find Previous", false, true, find("find_previous_button")},
        {"Find, Find Next, on the second level", true, true, find("find_next_button")},
        {"Find Again, on the second level", true, true,
         [&](TScheduledAnswers &) {
             clickToSelect(ids[1]);
             menuPath({"menuitem_edit", "menuitem_edit_findagain"});
         }},
        {"View > Underground", false, false, viewMenu},
        {"View > Underground, on the second level", true, false, viewMenu},
        {"Open, on the second level", true, false,
         fileCommand("open_button",
                     [this](TScheduledAnswers &a) { typeFileName(a, "open_map_dlg", "open_map_ok", seededFile); })},
        {"New, on the second level", true, false,
         fileCommand("new_button", [](TScheduledAnswers &a) { a.click("new_map_dlg", "new_map_ok"); })},
    };
    for (const Path &p : paths) {
        SCOPED_TRACE(p.name);
        if (view->getViewUnderground() != p.fromSecond) {
            xtestClick(testWidget("underground_button"));
            ASSERT_TRUE(pumpUntil([&] { return view->getViewUnderground() == p.fromSecond; }));
        }
        ASSERT_EQ(p.fromSecond, levelButtonPressed());
        TScheduledAnswers answers, notFound;
        bool notFoundShown = false;
        notFound.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) { notFoundShown = true; });
        ASSERT_NO_FATAL_FAILURE(p.change(answers));
        const bool to = !p.fromSecond;
        EXPECT_TRUE(pumpUntil([&] { return view->getViewUnderground() == to && answers.pending() == 0; }))
            << "the level did not change";
        ASSERT_FALSE(notFoundShown);
        waitForSentInput();
        EXPECT_EQ(to, levelButtonPressed()) << "the button does not show the level shown";
        if (p.finds) {
            EXPECT_EQ(ids[to], edit->getSelectedObjectID());
        }
        // The button shows the other level.
        xtestClick(testWidget("underground_button"));
        EXPECT_TRUE(pumpUntil([&] { return view->getViewUnderground() == p.fromSecond; }))
            << "the button did not show the other level";
        waitForSentInput();
        EXPECT_EQ(p.fromSecond, levelButtonPressed());
    }
}

// ---------------------------------------------------------------- the Tools menu

struct TToolItem {
    const char *submenu; // of the Tools menu
    const char *item;
    const char *toggle;
    const char *pageButton; // the mode bar's button of its page
    int page;
    GtkToggleButton **current; // its group's current button
    std::function<bool(const TMapView &)> chosen;
};

std::vector<TToolItem> toolItems()
{
    using V = TMapView;
    std::vector<TToolItem> items;
    const char *const sizes[] = {"1x1", "2x2", "4x4", "fill"};
    const V::_TBrush brushes[] = {V::_eBrush1x1, V::_eBrush2x2, V::_eBrush4x4, V::_eBrushFill};
    static std::deque<std::string> names; // the items' names live for the run
    const auto keep = [](const std::string &s) {
        names.push_back(s);
        return names.back().c_str();
    };
    for (int i = 0; i < 4; ++i) {
        const V::_TBrush b = brushes[i];
        items.push_back({"menuitem_tools_terrain", keep(std::string("menuitem_tools_terrain_") + sizes[i]),
                         keep(std::string(sizes[i]) + "brushtoggle"), "placeterrain_button", 0, &curBrushToggle,
                         [b](const V &v) { return v.getMode() == V::_eModeTerrain && v.getBrush() == b; }});
        items.push_back({"menuitem_tools_erase", keep(std::string("menuitem_tools_erase_") + sizes[i]),
                         keep(std::string(sizes[i]) + "erasertoggle"), "eraseobjects_button", 3, &curBrushToggle,
                         [b](const V &v) { return v.getMode() == V::_eModeErase && v.getBrush() == b; }});
    }
    const char *const terrains[] = {"dirt", "sand", "grass", "snow", "swamp", "rough", "subterranean", "lava",
                                    "water", "rock"};
    for (int t = 0; t < 10; ++t)
        items.push_back({"menuitem_tools_terrain", keep(std::string("menuitem_tools_terrain_") + terrains[t]),
                         keep(std::string(terrains[t]) + "toggle"), "placeterrain_button", 0, &curTypeToggle, [t](const V &v) {
                             return v.getMode() == V::_eModeTerrain && v.getTerrainType() == TTerrainType(t);
                         }});
    const char *const rivers[] = {"clear", "icy", "muddy", "lava"};
    for (int r = 0; r < 4; ++r)
        items.push_back({"menuitem_tools_rivers", keep(std::string("menuitem_tools_rivers_") + rivers[r]),
                         keep(std::string(rivers[r]) + "rivtoggle"), "placerivers_button", 1, &curTypeToggle, [r](const V &v) {
                             return v.getMode() == V::_eModeRivers && static_cast<int>(v.getRiverType()) == r + 1;
                         }});
    const char *const roads[] = {"dirt", "gravel", "cobblestone"};
    for (int r = 0; r < 3; ++r)
        items.push_back({"menuitem_tools_roads", keep(std::string("menuitem_tools_roads_") + roads[r]),
                         keep(std::string(roads[r]) + "roadtoggle"), "placeroads_button", 2, &curTypeToggle, [r](const V &v) {
                             return v.getMode() == V::_eModeRoads && static_cast<int>(v.getRoadType()) == r + 1;
                         }});
    return items;
}

// Every tool toggle of the Tools menu, chosen from the menu while its tool
// is already its page's choice: with the Towns page shown, and with its own
// page shown. Each time its page shows, its toggle is pressed and current,
// and the map view has that tool.
TEST_F(CommandPathTest, AToolsMenuChoiceShowsItsPageWithItsToolAlsoWhenAlreadyChosen)
{
    for (const TToolItem &t : toolItems()) {
        for (bool fromTowns : {true, false}) {
            SCOPED_TRACE(std::string(t.item) + (fromTowns ? " from the Towns page" : " on its own page"));
            // The tool chosen on its page first.
            xtestClick(testWidget(t.pageButton));
            ASSERT_TRUE(waitFor("its page shown", [&] { return toolPage() == t.page; }));
            ASSERT_NO_FATAL_FAILURE(clickToggleOn(t.toggle));
            ASSERT_TRUE(waitFor("its tool chosen", [&] { return t.chosen(*view); }));
            if (fromTowns) {
                ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTowns));
            }
            TBellCounter bells;
            ASSERT_NO_FATAL_FAILURE(menuPath({"menuitem_tools", t.submenu, t.item}));
            EXPECT_TRUE(pumpUntil([&] { return toolPage() == t.page && t.chosen(*view); }, kStateTimeoutMs))
                << "page " << toolPage() << ", mode " << view->getMode();
            EXPECT_TRUE(pressed(t.toggle));
            EXPECT_EQ(GTK_TOGGLE_BUTTON(testWidget(t.toggle)), *t.current);
            EXPECT_EQ(0u, bells.count());
        }
    }
}

// The choice follows the command rule as any change of tools does: a new
// object floating on the Towns page is dropped when the menu shows another
// page, though the tool chosen there was its choice already.
TEST_F(CommandPathTest, AToolsMenuChoiceOfTheCurrentToolDropsAFloatingObject)
{
    xtestClick(testWidget("placeterrain_button"));
    ASSERT_TRUE(waitFor("the terrain page shown", [] { return toolPage() == 0; }));
    ASSERT_NO_FATAL_FAILURE(clickToggleOn("2x2brushtoggle"));
    TObjectSlot slot = eSlotTowns;
    const TObjectType *town = paletteTemplate([](const TObjectType &t) { return t.getType() == TOWN; }, &slot);
    ASSERT_NE(nullptr, town);
    ASSERT_NO_FATAL_FAILURE(floatFromPalette(eSlotTowns, *town));
    const unsigned objects = surface().getNumObjects();
    ASSERT_NO_FATAL_FAILURE(menuPath({"menuitem_tools", "menuitem_tools_terrain", "menuitem_tools_terrain_2x2"}));
    EXPECT_TRUE(pumpUntil(
        [&] {
            return toolPage() == 0 && view->getMode() == TMapView::_eModeTerrain &&
                   view->getBrush() == TMapView::_eBrush2x2;
        },
        kStateTimeoutMs));
    EXPECT_TRUE(pumpUntil([&] { return !edit->hasFloatingObject(); }, kStateTimeoutMs));
    expectIdle("after the menu's choice");
    EXPECT_EQ(objects, surface().getNumObjects());
}

// ---------------------------------------------------------------- grid and passability

// The View menu's Grid and Passability and the tool bar's buttons, clicked
// with the mouse, and New and Open, which keep the display: after each,
// the grid (passability) button is pressed exactly while the map editing
// area shows the grid (the hatching), and each choice switched it once.
TEST_F(CommandPathTest, TheGridAndPassabilityButtonsShowWhatTheMapShowsAfterEveryPath)
{
    struct Step {
        const char *name;
        std::function<void()> give;
        bool grid, passability; // shown afterwards
    };
    const auto viewItem = [](const char *item) { return [item] { menuPath({"menuitem_view", item}); }; };
    const auto button = [](const char *name) { return [name] { xtestClick(testWidget(name)); }; };
    const Step steps[] = {
        {"View > Grid", viewItem("menuitem_view_grid"), true, false},
        {"grid button", button("grid_button"), false, false},
        {"grid button again", button("grid_button"), true, false},
        {"View > Passability", viewItem("menuitem_view_passability"), true, true},
        {"passability button", button("passability_button"), true, false},
        {"passability button again", button("passability_button"), true, true},
        {"View > Grid again", viewItem("menuitem_view_grid"), false, true},
        {"File > New", [this] {
             TScheduledAnswers answers;
             answers.click("new_map_dlg", "new_map_ok");
             menuPath({"menuitem_file", "menuitem_file_new"});
             ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && surface().getNumObjects() == 0 &&
                                                !isOnScreen(testWidget("new_map_dlg")); }));
         }, false, true},
        {"grid button after New", button("grid_button"), true, true},
        {"tool bar Open", [this] {
             TScheduledAnswers answers;
             typeFileName(answers, "open_map_dlg", "open_map_ok", seededFile);
             xtestClick(testWidget("open_button"));
             ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && currentFileName != nullptr &&
                                                seededFile == currentFileName; }));
         }, true, true},
        {"View > Passability again", viewItem("menuitem_view_passability"), true, false},
        {"grid button after Open", button("grid_button"), false, false},
    };
    // Object mode, nothing selected: no brush outline or selection frame
    // lies over the grid.
    ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
    pointerOffTheMap();
    ASSERT_EQ(0u, edit->getSelectedObjectID());
    ASSERT_FALSE(TMapView::getViewGrid());
    ASSERT_FALSE(TMapView::getViewPassability());
    unsigned cellsToHatch = 0;
    hatchedOnScreen(&cellsToHatch);
    ASSERT_GT(cellsToHatch, 0u) << "no object in sight blocks a cell";
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_NO_FATAL_FAILURE(step.give());
        // each choice switches one of the two, once
        ASSERT_TRUE(pumpUntil([&] { return TMapView::getViewGrid() == step.grid &&
                                           TMapView::getViewPassability() == step.passability; }))
            << "grid " << TMapView::getViewGrid() << ", passability " << TMapView::getViewPassability();
        pointerOffTheMap();
        waitForSentInput();
        EXPECT_EQ(step.grid, TMapView::getViewGrid()) << "switched more than once";
        EXPECT_EQ(step.passability, TMapView::getViewPassability()) << "switched more than once";
        EXPECT_EQ(step.grid, pressed("grid_button"));
        EXPECT_EQ(step.passability, pressed("passability_button"));
        EXPECT_EQ(step.grid, mapEditWndPtr->isGridShown());
        EXPECT_EQ(step.passability, mapEditWndPtr->isPassabilityShown());
        EXPECT_TRUE(pumpUntil([&] { return gridOnScreen() == step.grid; })) << "the grid on the screen";
        unsigned hatched = 0;
        EXPECT_TRUE(pumpUntil([&] {
            hatched = hatchedOnScreen(&cellsToHatch);
            return cellsToHatch == 0 || (step.passability ? hatched == cellsToHatch : hatched < cellsToHatch);
        })) << hatched << " of " << cellsToHatch << " cells hatched on the screen";
    }
}

// ---------------------------------------------------------------- commands that end doing nothing

// A new object floats from the palette; commands clicked with the mouse that
// end doing nothing leave it floating, the map and its history as they
// were: Paste (menu, button) without a clipboard file, New and Open (menu,
// button) whose window is cancelled, New, Open and Exit (menu, button) whose
// "Save current map?" is closed, Text Import's OK on a file whose texts are
// refused and on a name that opens nothing. Paste with an object in the
// clipboard file, which pastes it, drops the floating object.
TEST_F(CommandPathTest, ACommandThatEndsDoingNothingKeepsTheFloatingObject)
{
    // An answer to the box the command shows, which reads its text first.
    typedef std::function<void(TScheduledAnswers &, std::string *told)> TAnswer;
    struct Path {
        const char *name;
        std::function<void(TScheduledAnswers &, std::string *told)> give;
        const char *told; // the text of the box the command showed
    };
    const auto label = [](const char *name, std::string *told) {
        return [name, told](GtkWidget *) { *told = gtk_label_get_text(GTK_LABEL(testWidget(name))); };
    };
    const TAnswer closeQuestion = [label](TScheduledAnswers &a, std::string *told) {
        a.close("yesno_dlg", label("yesno_label", told));
    };
    const auto cancelWindow = [label](const char *window, const char *cancel) -> TAnswer {
        return [label, window, cancel](TScheduledAnswers &a, std::string *told) {
            a.click("yesno_dlg", "yesno_no_button", label("yesno_label", told));
            a.click(window, cancel);
        };
    };
    const TAnswer pasteMessage = [label](TScheduledAnswers &a, std::string *told) {
        a.click("ok_msgbox", "ok_msgbox_button", label("ok_msgbox_label", told));
    };
    // The name typed into the text import window, OK, and the message read.
    const auto importFile = [label](const fs::path &file) -> TAnswer {
        return [label, file](TScheduledAnswers &a, std::string *told) {
            typeFileName(a, "import_text_dlg", "import_text_ok", file.string());
            a.click("ok_msgbox", "ok_msgbox_button", label("ok_msgbox_label", told));
        };
    };
    const fs::path notTexts = dir / "notes.txt", gone = dir / "gone.txt";
    writeFileBytes(notTexts, "Notes for the next map.\n");
    const std::string textsRefused =
        formatGameTextWithFileName(kUnableToImportTextFmtStr, notTexts.c_str(), 512);
    const std::string noTextFile = "Save/Load exception: " + gone.string();
    const auto byMenu = [](const char *menu, const char *item, TAnswer answer) {
        return [menu, item, answer](TScheduledAnswers &a, std::string *told) {
            answer(a, told);
            menuPath({menu, item});
        };
    };
    const auto byButton = [](const char *button, TAnswer answer) {
        return [button, answer](TScheduledAnswers &a, std::string *told) {
            answer(a, told);
            xtestClick(testWidget(button));
        };
    };
    const Path paths[] = {
        {"Edit > Paste without a clipboard file", byMenu("menuitem_edit", "menuitem_edit_paste", pasteMessage),
         "error accessing clipboard."},
        {"tool bar Paste without a clipboard file", byButton("paste_button", pasteMessage),
         "error accessing clipboard."},
        {"File > New, window cancelled",
         byMenu("menuitem_file", "menuitem_file_new", cancelWindow("new_map_dlg", "new_map_cancel")),
         "Save current map?"},
        {"tool bar New, window cancelled", byButton("new_button", cancelWindow("new_map_dlg", "new_map_cancel")),
         "Save current map?"},
        {"File > Open, window cancelled",
         byMenu("menuitem_file", "menuitem_file_open", cancelWindow("open_map_dlg", "open_map_cancel")),
         "Save current map?"},
        {"tool bar Open, window cancelled", byButton("open_button", cancelWindow("open_map_dlg", "open_map_cancel")),
         "Save current map?"},
        {"File > New, question closed", byMenu("menuitem_file", "menuitem_file_new", closeQuestion),
         "Save current map?"},
        {"tool bar New, question closed", byButton("new_button", closeQuestion), "Save current map?"},
        {"File > Open, question closed", byMenu("menuitem_file", "menuitem_file_open", closeQuestion),
         "Save current map?"},
        {"tool bar Open, question closed", byButton("open_button", closeQuestion), "Save current map?"},
        {"File > Exit, question closed", byMenu("menuitem_file", "menuitem_file_exit", closeQuestion),
         "Save current map?"},
        {"tool bar Abort, question closed", byButton("abort_button", closeQuestion), "Save current map?"},
        {"File > Import Text, OK on a file that is refused",
         byMenu("menuitem_file", "menuitem_file_importtext", importFile(notTexts)), textsRefused.c_str()},
        {"File > Import Text, OK on a name that opens nothing",
         byMenu("menuitem_file", "menuitem_file_importtext", importFile(gone)), noTextFile.c_str()},
    };
    TObjectSlot slot = TObjectSlot(0);
    const TObjectType *type = paletteTemplate(
        [](const TObjectType &t) {
            return t.getType() != HERO && t.getType() != TOWN && t.getType() != HOLY_GRAIL && t.getWidth() <= 2 &&
                   t.getHeight() <= 2;
        },
        &slot);
    ASSERT_NE(nullptr, type);
    ASSERT_FALSE(fs::exists(dir / ".cvmapedclipboard"));
    // A map with unsaved changes: New, Open and Exit ask first.
    std::vector<CPoint> painted;
    ASSERT_NO_FATAL_FAILURE(painted = paintCells());
    ASSERT_TRUE(doc->IsModified());
    ASSERT_NO_FATAL_FAILURE(floatFromPalette(slot, *type));
    const TGameMap before(map());
    const unsigned steps = undoIndex(), objects = surface().getNumObjects();
    for (const Path &p : paths) {
        SCOPED_TRACE(p.name);
        // (Exit would end this program should the map be unmodified.)
        ASSERT_TRUE(doc->IsModified());
        std::string told;
        TScheduledAnswers answers;
        ASSERT_NO_FATAL_FAILURE(p.give(answers, &told));
        ASSERT_TRUE(pumpUntil([&] {
            if (answers.pending() != 0)
                return false;
            for (const char *w : {"ok_msgbox", "yesno_dlg", "new_map_dlg", "open_map_dlg", "import_text_dlg"})
                if (isOnScreen(testWidget(w)))
                    return false;
            return true;
        }));
        waitForSentInput();
        EXPECT_EQ(p.told, told);
        EXPECT_TRUE(edit->hasFloatingObject()) << "the floating object was dropped";
        ASSERT_NE(nullptr, view->getFloatingObject());
        EXPECT_TRUE(cvsession::sameTemplate(view->getFloatingObject()->getObjectType(), *type));
        EXPECT_TRUE(map()._sharesImplWith(before)) << "the map changed";
        EXPECT_EQ(steps, undoIndex());
        EXPECT_EQ(objects, surface().getNumObjects());
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(allLava(map(), painted));
        // The pointer back on the map: the object floats under it again.
        const CRect cells = viewCells();
        const TTilePoint anchor(static_cast<unsigned>(cells.left + 3), static_cast<unsigned>(cells.top + 3));
        const CPoint at = dropPoint(type->getWidth(), type->getHeight(), anchor);
        glide(CPoint(at.x + kCell, at.y + kCell), at, 2);
        EXPECT_TRUE(floatsAt(anchor));
    }

    // With an object in the clipboard file, Paste pastes it and the floating
    // object goes.
    {
        xtestClick(area, 5, 5, 3); // the right button lets the floating object go
        ASSERT_TRUE(pumpUntil([&] { return !edit->hasFloatingObject(); }));
        ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
        std::vector<unsigned> ids = pickable([](const TGameObject &o) {
            return o.getType() != HERO && o.getType() != TOWN && o.getType() != HOLY_GRAIL;
        });
        ASSERT_FALSE(ids.empty());
        ASSERT_NO_FATAL_FAILURE(clickToSelect(ids.front()));
        xtestClick(testWidget("copy_button"));
        ASSERT_TRUE(pumpUntil([&] { return fs::exists(dir / ".cvmapedclipboard"); }));
        ASSERT_NO_FATAL_FAILURE(floatFromPalette(slot, *type));
        const unsigned objectsBefore = surface().getNumObjects(), stepsBefore = undoIndex();
        xtestClick(testWidget("paste_button"));
        EXPECT_TRUE(pumpUntil([&] { return surface().getNumObjects() == objectsBefore + 1; }));
        EXPECT_EQ(stepsBefore + 1, undoIndex());
        EXPECT_FALSE(edit->hasFloatingObject());
        EXPECT_EQ(nullptr, view->getFloatingObject());
    }
}

// ---------------------------------------------------------------- OK of New and Open

struct TOkCase {
    const char *name;
    bool open;
    TSecondAnswer answer;
    const char *file;   // Open's choice: a map, a file that is no map, a name that opens nothing
    const char *told;   // the start of the message shown after the answer, or ""
    bool mapGoes;
};

// Paint, float an object from the palette, click New (Open), answer No; with
// the window up, put the object on the map and float another; then choose a
// size (a file) and click OK: the question comes again, as the map changed
// since it was answered. Only when the map goes does the floating object go
// with it; otherwise it floats on under the pointer over the map as it was,
// with the object put down and every undo step.
TEST_F(CommandPathTest, TheOkOfNewAndOpenDropsTheFloatingObjectOnlyWhenTheMapGoes)
{
    const TOkCase cases[] = {
        {"New, question closed", false, TSecondAnswer::eClose, "", "", false},
        {"New, yes, save cancelled", false, TSecondAnswer::eYesSaveCancelled, "", "", false},
        {"New, no", false, TSecondAnswer::eNo, "", "", true},
        {"Open, question closed", true, TSecondAnswer::eClose, "other.cvm", "", false},
        {"Open, yes, save cancelled", true, TSecondAnswer::eYesSaveCancelled, "other.cvm", "", false},
        {"Open, no, a file that is no map", true, TSecondAnswer::eNo, "notes.cvm", "\"", false},
        {"Open, no, a name that opens nothing", true, TSecondAnswer::eNo, "gone", "Couldn't open \"", false},
        {"Open, no, a map", true, TSecondAnswer::eNo, "other.cvm", "", true},
    };
    fs::copy_file(seededFile, dir / "other.cvm");
    writeFileBytes(dir / "notes.cvm", "Notes for the next map.\n");
    TObjectSlot slot = TObjectSlot(0);
    const TObjectType *type = paletteTemplate(
        [](const TObjectType &t) {
            return t.getType() != HERO && t.getType() != TOWN && t.getType() != HOLY_GRAIL && t.getWidth() <= 2 &&
                   t.getHeight() <= 2 && !t.getBUnderlay();
        },
        &slot);
    ASSERT_NE(nullptr, type);
    for (const TOkCase &c : cases) {
        SCOPED_TRACE(c.name);
        const char *dialog = c.open ? "open_map_dlg" : "new_map_dlg";
        ASSERT_NO_FATAL_FAILURE(openMapFile(seededFile, &edit));
        if (c.answer == TSecondAnswer::eYesSaveCancelled) {
            g_free(currentFileName); // never saved: Yes asks for a name
            currentFileName = nullptr;
        }
        std::vector<CPoint> painted;
        ASSERT_NO_FATAL_FAILURE(painted = paintCells());
        ASSERT_NO_FATAL_FAILURE(floatFromPalette(slot, *type));
        {
            TScheduledAnswers answers;
            answers.click("yesno_dlg", "yesno_no_button");
            xtestClick(testWidget(c.open ? "open_button" : "new_button"));
            ASSERT_TRUE(pumpUntil([&] { return answers.pending() == 0 && isOnScreen(testWidget(dialog)); }));
        }
        ASSERT_TRUE(edit->hasFloatingObject()) << "the question dropped the floating object";

        // The window out of the way: the object put down, another floated.
        GtkWindow *window = GTK_WINDOW(testWidget(dialog));
        gint wx, wy;
        gtk_window_get_position(window, &wx, &wy);
        ASSERT_TRUE(moveWindowTo(window, 1270, 1014));
        TTilePoint at;
        const unsigned placed =
            dropFloatingObject([](unsigned, unsigned) { return true; },
                               CPoint(areaPixels().cx / 2, areaPixels().cy / 2), &at);
        ASSERT_NE(0u, placed);
        ASSERT_EQ(at, surface().getObjectLoc(placed));
        ASSERT_NO_FATAL_FAILURE(floatFromPalette(slot, *type));
        const TGameMap before(map());
        const unsigned steps = undoIndex();
        ASSERT_TRUE(isOnScreen(GTK_WIDGET(window)));
        ASSERT_TRUE(moveWindowTo(window, wx, wy));

        // The choice, then OK, and the question again.
        if (c.open) {
            gtk_file_selection_set_filename(GTK_FILE_SELECTION(window), (dir / c.file).c_str());
        } else {
            xtestClick(testWidget("new_map_36x36"));
            ASSERT_TRUE(pumpUntil([] { return pressed("new_map_36x36"); }));
        }
        TScheduledAnswers answers;
        std::string question, told;
        const auto readQuestion = [&](GtkWidget *) {
            question = gtk_label_get_text(GTK_LABEL(testWidget("yesno_label")));
        };
        switch (c.answer) {
        case TSecondAnswer::eClose:
            answers.close("yesno_dlg", readQuestion);
            break;
        case TSecondAnswer::eYesSaveCancelled:
            answers.click("yesno_dlg", "yesno_yes_button", readQuestion);
            answers.click("save_map_dlg", "save_map_cancel");
            break;
        case TSecondAnswer::eNo:
        case TSecondAnswer::eYes:
            answers.click("yesno_dlg", "yesno_no_button", readQuestion);
            break;
        }
        if (*c.told)
            answers.click("ok_msgbox", "ok_msgbox_button",
                          [&](GtkWidget *) { told = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label"))); });
        const auto replaced = [&] {
            return c.open ? currentFileName != nullptr && dir / c.file == currentFileName : map().getSize() == 0;
        };
        xtestClick(testWidget(c.open ? "open_map_ok" : "new_map_ok"));
        ASSERT_TRUE(pumpUntil([&] {
            if (answers.pending() != 0 || (c.mapGoes && !replaced()))
                return false;
            for (const char *w : {"ok_msgbox", "yesno_dlg", "save_map_dlg"})
                if (isOnScreen(testWidget(w)))
                    return false;
            return true;
        }));
        waitForSentInput();
        EXPECT_EQ("Save current map?", question);
        EXPECT_EQ(0u, told.rfind(c.told, 0)) << told;
        EXPECT_EQ(c.mapGoes, replaced());
        if (c.mapGoes) {
            EXPECT_FALSE(edit->hasFloatingObject());
            EXPECT_EQ(nullptr, view->getFloatingObject());
            EXPECT_FALSE(doc->IsModified());
            continue;
        }
        // The map as it was, and the object floats on.
        gtk_widget_hide(GTK_WIDGET(window));
        EXPECT_TRUE(map()._sharesImplWith(before)) << "the map changed";
        EXPECT_EQ(steps, undoIndex());
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(allLava(map(), painted));
        EXPECT_EQ(at, surface().getObjectLoc(placed));
        EXPECT_TRUE(edit->hasFloatingObject()) << "the floating object was dropped";
        if (view->getFloatingObject() == nullptr)
            continue;
        EXPECT_TRUE(cvsession::sameTemplate(view->getFloatingObject()->getObjectType(), *type));
        const CRect cells = viewCells();
        const TTilePoint anchor(static_cast<unsigned>(cells.left + 3), static_cast<unsigned>(cells.top + 3));
        const CPoint to = dropPoint(type->getWidth(), type->getHeight(), anchor);
        glide(CPoint(to.x + kCell, to.y + kCell), to, 2);
        EXPECT_TRUE(floatsAt(anchor));
        // It goes with the right button, as ever.
        xtestClick(area, 5, 5, 3);
        ASSERT_TRUE(pumpUntil([&] { return !edit->hasFloatingObject(); }));
    }
}

} // namespace
