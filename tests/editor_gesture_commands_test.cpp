// Commands given while a gesture of the map editing window is under way,
// in the running editor on the seeded map: a new object from the palette
// or a copy floating under the pointer, an object lifted off the map by
// press-and-hold, a brush stroke and a fill drag (the last three hold the
// first button, so their commands come from the menus' items, the tool
// bar, the mode bar and the dialogs' buttons, as the keys reach them).
//
// While a new object or a copy floats, commands that change, replace or end
// the map or change the level drop it first and then run; every other
// command, and one that ends doing nothing, runs with the object still
// floating. While the map is held, every
// command that would change the map, take an undo step, change the level or
// the tools, or write a file rings the bell once and changes nothing, and
// works once the button is let go; the display commands run. Whatever the
// command, the editor keeps running, the level button shows the level
// shown, and no undo step holds a lifted object.

#include "CommandRule.h"
#include "DialogWindows.h"
#include "FindList.h"
#include "GameTextUtf8.h"
#include "MapEditorText.h"
#include "FileCommands.h"
#include "MapEditWnd.h"
#include "MapFrameWnd.h"
#include "MapSpecsSheet.h"
#include "MapView.h"
#include "mapeditor.h"

#include "GameMap.h"
#include "ObjectRules.h"

#include "support/FileBytes.h"
#include "support/gui/EditorSession.h"
#include "support/gui/GuiTest.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace cvsession;

enum class TGesture { ePalette, eCopy, eLift, eStroke, eFill };

// How a gesture is told in the messages, and in the test's name.
struct TGestureNames {
    const char *told, *test;
};

TGestureNames gestureNames(TGesture g)
{
    switch (g) {
    case TGesture::ePalette:
        return {"palette object floating", "PaletteObjectFloating"};
    case TGesture::eCopy:
        return {"copy floating", "CopyFloating"};
    case TGesture::eLift:
        return {"object lifted", "ObjectLifted"};
    case TGesture::eStroke:
        return {"brush stroke", "BrushStroke"};
    case TGesture::eFill:
        return {"fill drag", "FillDrag"};
    }
    return {"", ""};
}

const char *gestureName(TGesture g)
{
    return gestureNames(g).told;
}

bool floats(TGesture g)
{
    return g == TGesture::ePalette || g == TGesture::eCopy;
}

// Kinds moved and copied freely: no owner, no hero bookkeeping, no limit.
bool isPlainKind(int kind)
{
    return kind != HERO && kind != RANDOM_HERO && kind != PRISON && kind != TOWN && kind != RANDOM_TOWN &&
           kind != HOLY_GRAIL;
}

bool levelButtonPressed()
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("underground_button"))) != FALSE;
}

void activateItem(const char *item)
{
    gtk_menu_item_activate(GTK_MENU_ITEM(testWidget(item)));
}

void clickButton(const char *button)
{
    gtk_button_clicked(GTK_BUTTON(testWidget(button)));
}

// A window of ours closed as a window manager closes it.
void closeWindow(GtkWidget *window)
{
    GdkEvent *e = gdk_event_new(GDK_DELETE);
    e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    e->any.send_event = TRUE;
    gtk_main_do_event(e);
    gdk_event_free(e);
}

void closeMainWindow()
{
    closeWindow(testWidget("MainWindow"));
}

// The modal window on the screen (a property sheet or dialog, a message
// box), or null.
GtkWidget *modalWindowShown()
{
    GList *all = gtk_window_list_toplevels();
    GtkWidget *shown = nullptr;
    for (GList *l = all; l != nullptr; l = l->next)
        if ((gtk_window_get_modal(GTK_WINDOW(l->data)) || GTK_WIDGET(l->data) == testWidget("ok_msgbox")) &&
            isOnScreen(GTK_WIDGET(l->data)))
            shown = GTK_WIDGET(l->data);
    g_list_free(all);
    return shown;
}

class GestureCommandTest : public TSeededSessionTest {
protected:
    void SetUp() override
    {
        TSeededSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // A modified map with an undo step: the endings ask their question,
        // undo has a step to take.
        doc->backupMap();
        map().setName("Before");
        doc->SetModifiedFlag();
        ASSERT_TRUE(map().isTwoLayer());
    }

    void TearDown() override
    {
        closeMapSpecsSheet();
        for (const char *w :
             {"validation_dlg", "open_map_dlg", "new_map_dlg", "import_text_dlg", "export_text_dlg", "options_dlg",
              "find_dlg"})
            gtk_widget_hide(testWidget(w));
        TMapView::setZoom(eZoom100);
        TMapView::setViewGrid(false);
        TSeededSessionTest::TearDown();
    }

    // The gesture, with during() run while it holds the window; then the
    // gesture ends (the button let go, a floating object dropped off the
    // map by the right button).
    void runGesture(TGesture g, const std::function<void()> &during)
    {
        const auto movable = [](const TGameObject &obj) {
            return isPlainKind(obj.getObjectType().getType()) && obj.getWidth() <= 3 && obj.getHeight() <= 3;
        };
        switch (g) {
        case TGesture::ePalette: {
            TObjectSlot slot = TObjectSlot(0);
            const TObjectType *type = paletteTemplate(
                [](const TObjectType &t) {
                    return isPlainKind(t.getType()) && t.getWidth() <= 2 && t.getHeight() <= 2;
                },
                &slot);
            ASSERT_NE(nullptr, type);
            ASSERT_NO_FATAL_FAILURE(objectMode(slot));
            const std::vector<unsigned> ids = pickable(movable);
            ASSERT_FALSE(ids.empty());
            ASSERT_NO_FATAL_FAILURE(clickToSelect(ids.front()));
            ASSERT_NO_FATAL_FAILURE(floatFromPalette(slot, *type));
            during();
            if (edit->hasFloatingObject()) {
                xtestClick(area, 5, 5, 3);
                ASSERT_TRUE(pumpUntil([&] { return !edit->hasFloatingObject(); }));
            }
            break;
        }
        case TGesture::eCopy:
        case TGesture::eLift: {
            ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
            const std::vector<unsigned> ids = pickable(movable);
            ASSERT_FALSE(ids.empty());
            const unsigned id = ids.front();
            TTilePoint to;
            CPoint toPoint;
            ASSERT_TRUE(findValidDrop(shown().getObject(id), [](unsigned, unsigned) { return true; }, &to, &toPoint));
            ASSERT_NO_FATAL_FAILURE(holdAndDrag(id, g == TGesture::eCopy, to, toPoint, during));
            break;
        }
        case TGesture::eStroke:
        case TGesture::eFill: {
            CPoint start;
            ASSERT_NO_FATAL_FAILURE(strokeOverFreeCells(eTerrainSand, "sandtoggle",
                                                        g == TGesture::eStroke ? "1x1brushtoggle" : "fillbrushtoggle",
                                                        1, CPoint(1, 0), &start, during));
            break;
        }
        }
        pumpPending();
    }

public:
    // The object clipboard file holds an object of the surface.
    void copyAnObject()
    {
        ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
        const std::vector<unsigned> ids =
            pickable([](const TGameObject &o) { return isPlainKind(o.getObjectType().getType()); });
        ASSERT_FALSE(ids.empty());
        ASSERT_NO_FATAL_FAILURE(clickToSelect(ids.front()));
        activateItem("menuitem_edit_copy");
        ASSERT_TRUE(fs::exists(dir / ".cvmapedclipboard"));
    }

protected:

    unsigned countTowns()
    {
        unsigned n = 0;
        for (bool level : {false, true})
            if (!level || map().isTwoLayer())
                for (auto it = map().getLayer(level).objectIDBegin(); it != map().getLayer(level).objectIDEnd(); ++it)
                    n += map().getLayer(level).getObject(*it).getType() == TOWN ? 1 : 0;
        return n;
    }

    // No snapshot of the history holds an object lifted off the map.
    void expectNoLiftedObjectInHistory(const std::string &what)
    {
        const TUndoQueue<TGameMap> &q = doc->getUndoQueue();
        for (unsigned i = 0; i < q.size(); ++i)
            for (bool level : {false, true})
                if (!level || q.at(i).isTwoLayer()) {
                    EXPECT_EQ(0u, q.at(i).getLayer(level).getFloatingObjID()) << what << ": snapshot " << i;
                }
    }
};

// A window of ours put in the bottom right corner of the screen, clear of
// the map editing area where the gestures press, and shown.
void showClearOfTheMap(const char *name)
{
    GtkWindow *w = GTK_WINDOW(testWidget(name));
    gtk_window_present(w);
    ASSERT_TRUE(pumpUntil([&] { return isOnScreen(GTK_WIDGET(w)); })) << name;
    int width = 0, height = 0;
    gtk_window_get_size(w, &width, &height);
    GdkScreen *screen = gtk_widget_get_screen(GTK_WIDGET(w));
    ASSERT_TRUE(moveWindowTo(w, gdk_screen_get_width(screen) - width, gdk_screen_get_height(screen) - height))
        << name;
    GtkWidget *area = testWidget("mapeditwnd");
    int ax = 0, ay = 0, wx = 0, wy = 0;
    gdk_window_get_origin(gtk_widget_get_window(area), &ax, &ay);
    gdk_window_get_root_origin(gtk_widget_get_window(GTK_WIDGET(w)), &wx, &wy);
    GtkAllocation a;
    gtk_widget_get_allocation(area, &a);
    ASSERT_TRUE(wx >= ax + a.width || wy >= ay + a.height) << name << " covers the map editing area";
}

// Return pressed on a button of a window of ours, as the keyboard gives it
// while the mouse button is held in the map editing area: the window has
// the keyboard and the button the focus; the pointer stays where it is.
void pressReturnOn(const char *window, const char *button)
{
    gtk_window_present(GTK_WINDOW(testWidget(window)));
    gtk_widget_grab_focus(testWidget(button));
    gdk_window_focus(gtk_widget_get_window(testWidget(window)), GDK_CURRENT_TIME);
    ASSERT_TRUE(pumpUntil([&] { return gtk_window_has_toplevel_focus(GTK_WINDOW(testWidget(window))) != FALSE; }))
        << window << " has no keyboard";
    xtestKeyState(GDK_Return, true);
    xtestKeyState(GDK_Return, false);
}

// A file window with the name filled in, out of the way of the gestures.
void showFileWindow(const char *dialog, const std::string &name)
{
    gtk_file_selection_set_filename(GTK_FILE_SELECTION(testWidget(dialog)), name.c_str());
    gtk_widget_hide(testWidget(dialog));
    pumpPending();
}

// The map specifications window open with a new name typed, then put out of
// the way of the gestures (its buttons still answer).
void openSheetOutOfTheWay(const char *name)
{
    activateItem("menuitem_tools_mapspecifications");
    gtk_entry_set_text(GTK_ENTRY(testWidget("mapspecs_gen_name")), name);
    gtk_widget_hide(testWidget("map_specs"));
    pumpPending();
}

// A command of the table: how it is given, what it shows when it ran, and
// how its traces are taken away before the next row.
struct TCommand {
    const char *name;
    // The command as the rule takes it when given as this row gives it:
    // eChange when it changes something, and then drops a floating new
    // object first; a command that ends doing nothing (a question about
    // unsaved changes closed, nothing to paste, a window cancelled, a
    // search finding nothing) keeps the object, as eUse does. Both are
    // refused while the map is held.
    TCommandKind kind;
    std::function<void(GestureCommandTest &)> prepare; // before the gesture (may be empty)
    std::function<void()> give;
    std::function<bool()> ran;
    std::function<void()> tidy; // after each giving that ran (may be empty)
    bool needsSelection = false;
    std::function<void()> beforeGivingAgain = nullptr; // after the gesture (may be empty)
};

// The table runs once per gesture, each in a program run of its own.
class GestureCommandRows : public GestureCommandTest, public ::testing::WithParamInterface<TGesture> {
};

} // namespace

TEST_P(GestureCommandRows, EachCommandFollowsTheRuleInEachGesture)
{
    int answered = 0;
    TScheduledAnswers *answers = nullptr;
    // The endings ask "Save current map?"; closing the question keeps the
    // editor and the map.
    const auto askAndKeep = [&] {
        answers->close("yesno_dlg", [&](GtkWidget *) { ++answered; });
    };
    unsigned undoBefore = 0;
    // A template the palette offers that no gesture below floats.
    TObjectSlot pickedSlot = TObjectSlot(0);
    const TObjectType *picked = paletteTemplate(
        [](const TObjectType &t) { return isPlainKind(t.getType()) && (t.getWidth() > 2 || t.getHeight() > 2); },
        &pickedSlot);
    ASSERT_NE(nullptr, picked);
    const std::string texts = (dir / "texts.txt").string();
    bool levelBefore = false;
    // The seeded map again, modified, with a fresh history of one step.
    const fs::path pristine = dir / "pristine.cvm";
    fs::copy_file(seededFile, pristine);
    const std::string notAMap = (dir / "notes.cvm").string();
    writeFileBytes(notAMap, "Notes for the next map.\n");
    const std::string notTexts = (dir / "notes.txt").string();
    writeFileBytes(notTexts, "Notes for the next map.\n");
    const auto freshSeededMap = [&] {
        fs::copy_file(pristine, seededFile, fs::copy_options::overwrite_existing);
        doc->SetModifiedFlag(false);
        ASSERT_NO_FATAL_FAILURE(openMapFile(seededFile, &edit));
        doc->backupMap();
        doc->SetModifiedFlag();
    };
    // New and Open: the request's question answered No, then the window
    // out of the way. Their OK asks again should the map have changed since.
    const auto request = [&](const char *item, const char *window) {
        answers->click("yesno_dlg", "yesno_no_button");
        activateItem(item);
        ASSERT_TRUE(pumpUntil([&] { return isOnScreen(testWidget(window)); })) << window;
        gtk_widget_hide(testWidget(window));
        pumpPending();
    };
    const auto sayNoIfAsked = [&] { answers->click("yesno_dlg", "yesno_no_button"); };
    // A property sheet or message box that the command opens is closed.
    int modalShown = 0;
    const auto closeWhatOpens = [&] {
        answers->when([] { return modalWindowShown() != nullptr; },
                      [&] {
                          ++modalShown;
                          closeWindow(modalWindowShown());
                      });
    };
    // The find window on the kind of a treasure of the map, out of the way.
    int findKind = 0;
    const auto findATreasure = [&](GestureCommandTest &) {
        ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
        const std::vector<unsigned> ids = pickable([](const TGameObject &o) {
            return isPlainKind(o.getObjectType().getType()) && findWhatEntryOf(o.getType(), o.getExtra()) >= 0;
        });
        ASSERT_FALSE(ids.empty());
        ASSERT_NO_FATAL_FAILURE(clickToSelect(ids.front()));
        findKind = shown().getObject(ids.front()).getType();
        activateItem("menuitem_edit_find");
        ASSERT_NE(nullptr, view->getFindDlg());
        gtk_widget_hide(testWidget("find_dlg"));
    };
    const auto foundTheKind = [&] {
        return view->getFindDlg() == nullptr && view->getLastFindType() == findKind &&
               edit->getSelectedObjectID() != 0 && shown().getObject(edit->getSelectedObjectID()).getType() == findKind;
    };
    // A sign placed in sight, and selected.
    const auto placeASign = [&](GestureCommandTest &) {
        TObjectSlot slot = TObjectSlot(0);
        const TObjectType *signType = paletteTemplate([](const TObjectType &t) { return t.getType() == SIGN; }, &slot);
        ASSERT_NE(nullptr, signType);
        std::unique_ptr<TGameObject> sign(
            map().createObject(*signType, ePlayerNone, [](unsigned n) { return ::operator new(n); }));
        TTilePoint at(0, 0);
        CPoint atPoint;
        ASSERT_TRUE(findValidDrop(*sign, [](unsigned, unsigned) { return true; }, &at, &atPoint));
        doc->backupMap();
        doc->placeObject(false, *sign, at.x(), at.y());
    };
    const auto selectTheSign = [&] {
        ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
        const std::vector<unsigned> signs = pickable([](const TGameObject &o) { return o.getType() == SIGN; });
        ASSERT_FALSE(signs.empty());
        ASSERT_NO_FATAL_FAILURE(clickToSelect(signs.front()));
    };
    // Object mode again after a stroke or fill (finding works there only).
    const auto backToObjects = [&] { objectMode(eSlotTreasures); };
    std::string told;
    const std::vector<TCommand> commands = {
        {"File > Save", TCommandKind::eUse, nullptr, [] { activateItem("menuitem_file_save"); },
         [&] { return !doc->IsModified() && TReadBack(seededFile).body == mapBody(map()); },
         [&] { doc->SetModifiedFlag(); }},
        {"tool bar Save", TCommandKind::eUse, nullptr, [] { clickButton("save_button"); },
         [&] { return !doc->IsModified(); }, [&] { doc->SetModifiedFlag(); }},
        {"File > Save As", TCommandKind::eUse, nullptr,
         [&] {
             answers->close("save_map_dlg", [&](GtkWidget *) { ++answered; });
             activateItem("menuitem_file_saveas");
         },
         [&] { return answered > 0; }, nullptr},
        {"File > Export Text", TCommandKind::eUse, nullptr, [] { activateItem("menuitem_file_exporttext"); },
         [] { return isOnScreen(testWidget("export_text_dlg")); },
         [] { gtk_widget_hide(testWidget("export_text_dlg")); }},
        {"File > Import Text", TCommandKind::eUse, nullptr, [] { activateItem("menuitem_file_importtext"); },
         [] { return isOnScreen(testWidget("import_text_dlg")); },
         [] { gtk_widget_hide(testWidget("import_text_dlg")); }},
        // Closing "Save current map?" changes nothing.
        {"File > New, question closed", TCommandKind::eUse, nullptr,
         [&] {
             askAndKeep();
             activateItem("menuitem_file_new");
         },
         [&] { return answered > 0; }, nullptr},
        {"tool bar Open, question closed", TCommandKind::eUse, nullptr,
         [&] {
             askAndKeep();
             clickButton("open_button");
         },
         [&] { return answered > 0; }, nullptr},
        {"File > Exit, question closed", TCommandKind::eUse, nullptr,
         [&] {
             askAndKeep();
             activateItem("menuitem_file_exit");
         },
         [&] { return answered > 0; }, nullptr},
        {"tool bar Abort, question closed", TCommandKind::eUse, nullptr,
         [&] {
             askAndKeep();
             clickButton("abort_button");
         },
         [&] { return answered > 0; }, nullptr},
        {"closing the main window, question closed", TCommandKind::eUse, nullptr,
         [&] {
             askAndKeep();
             closeMainWindow();
         },
         [&] { return answered > 0; }, nullptr},
        {"Edit > Undo", TCommandKind::eChange, nullptr,
         [&] {
             undoBefore = undoIndex();
             activateItem("menuitem_edit_undo");
         },
         [&] { return undoIndex() + 1 == undoBefore; }, [&] { doc->redo(); }},
        {"Edit > Redo", TCommandKind::eChange,
         [&](GestureCommandTest &) {
             doc->backupMap();
             map().setName("Redone");
             doc->undo();
         },
         [&] {
             undoBefore = undoIndex();
             activateItem("menuitem_edit_redo");
         },
         [&] { return undoIndex() == undoBefore + 1; }, [&] { doc->undo(); }, false,
         // the gesture's own step took the redo step away
         [&] {
             if (!doc->canRedo())
                 doc->undo();
         }},
        {"tool bar Delete", TCommandKind::eChange, nullptr,
         [&] {
             undoBefore = undoIndex();
             clickButton("clear_button");
         },
         [&] { return undoIndex() == undoBefore + 1; }, nullptr, true},
        {"Edit > Cut", TCommandKind::eChange, nullptr,
         [&] {
             undoBefore = undoIndex();
             activateItem("menuitem_edit_cut");
         },
         [&] { return undoIndex() == undoBefore + 1; }, nullptr, true},
        {"Edit > Copy", TCommandKind::eUse,
         [&](GestureCommandTest &) { fs::remove(dir / ".cvmapedclipboard"); },
         [] { activateItem("menuitem_edit_copy"); }, [&] { return fs::exists(dir / ".cvmapedclipboard"); },
         [&] { fs::remove(dir / ".cvmapedclipboard"); }, true},
        {"Edit > Paste", TCommandKind::eChange,
         [&](GestureCommandTest &t) { t.copyAnObject(); },
         [&] {
             undoBefore = undoIndex();
             activateItem("menuitem_edit_paste");
         },
         [&] { return undoIndex() == undoBefore + 1; }, nullptr},
        // Nothing to paste: a message, and nothing changes.
        {"Edit > Paste without a clipboard file", TCommandKind::eUse,
         [&](GestureCommandTest &) { fs::remove(dir / ".cvmapedclipboard"); },
         [&] {
             answers->close("ok_msgbox", [&](GtkWidget *) { ++answered; });
             activateItem("menuitem_edit_paste");
         },
         [&] { return answered > 0; }, nullptr},
        // The window showing changes nothing; its OK would.
        {"File > Open, window cancelled", TCommandKind::eUse, nullptr,
         [&] {
             // (the No button clicked without the pointer, which a copy
             // held under the mouse button keeps in the map editing area)
             answers->run("yesno_dlg", [] { clickButton("yesno_no_button"); });
             answers->run("open_map_dlg", [&] {
                 ++answered;
                 clickButton("open_map_cancel");
             });
             activateItem("menuitem_file_open");
         },
         [&] { return answered > 0 && !isOnScreen(testWidget("open_map_dlg")); }, nullptr},
        {"text import OK", TCommandKind::eChange,
         [&](GestureCommandTest &) {
             doc->OnFileExportText(texts.c_str());
             showFileWindow("import_text_dlg", texts);
         },
         [&] {
             undoBefore = undoIndex();
             answers->close("ok_msgbox"); // the import's own message
             clickButton("import_text_ok");
         },
         [&] { return undoIndex() == undoBefore + 1; }, nullptr},
        // A file whose texts are refused keeps the map: its message, and no
        // step taken.
        {"Text Import's OK on a file that is refused", TCommandKind::eUse,
         [&](GestureCommandTest &) { showFileWindow("import_text_dlg", notTexts); },
         [&] {
             undoBefore = undoIndex();
             told.clear();
             answers->close("ok_msgbox", [&](GtkWidget *) {
                 told = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
             });
             clickButton("import_text_ok");
         },
         [&] {
             return told == formatGameTextWithFileName(kUnableToImportTextFmtStr, notTexts.c_str(), 512) &&
                    undoIndex() == undoBefore;
         },
         nullptr},
        {"text export OK", TCommandKind::eUse,
         [&](GestureCommandTest &) {
             fs::remove(texts);
             showFileWindow("export_text_dlg", texts);
         },
         [] { clickButton("export_text_ok"); }, [&] { return fs::exists(texts); }, [&] { fs::remove(texts); }},
        {"options Apply with the map repainted", TCommandKind::eChange,
         [](GestureCommandTest &) {
             activateItem("menuitem_tools_options");
             gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("repaint_map")), TRUE);
             gtk_widget_hide(testWidget("options_dlg"));
         },
         [&] {
             undoBefore = undoIndex();
             clickButton("options_apply");
         },
         [&] { return undoIndex() == undoBefore + 1; }, nullptr},
        {"level button", TCommandKind::eChange, nullptr,
         [&] {
             levelBefore = view->getViewUnderground();
             clickButton("underground_button");
         },
         [&] { return view->getViewUnderground() != levelBefore; },
         [] { clickButton("underground_button"); }},
        {"View > Underground", TCommandKind::eChange, nullptr,
         [&] {
             levelBefore = view->getViewUnderground();
             activateItem("menuitem_view_underground");
         },
         [&] { return view->getViewUnderground() != levelBefore; },
         [] { activateItem("menuitem_view_underground"); }},
        {"mode bar Roads", TCommandKind::eChange, nullptr, [] { clickButton("placeroads_button"); },
         [&] { return view->getMode() == TMapView::_eModeRoads; }, nullptr},
        {"terrain kind button", TCommandKind::eChange, nullptr,
         [] { gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("snowtoggle")), TRUE); },
         [&] { return view->getTerrainType() == eTerrainSnow && view->getMode() == TMapView::_eModeTerrain; },
         [] { gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("sandtoggle")), TRUE); }},
        {"map specifications Apply", TCommandKind::eChange,
         [](GestureCommandTest &) {
             openSheetOutOfTheWay("After");
         },
         [] { clickButton("map_specs_apply"); }, [&] { return map().getName() == "After"; }, nullptr},
        {"map specifications OK", TCommandKind::eChange,
         [](GestureCommandTest &) {
             openSheetOutOfTheWay("After");
         },
         [] { clickButton("map_specs_ok"); },
         [&] { return map().getName() == "After" && mapSpecsSheetPtr == nullptr; }, nullptr},
        {"Tools > Map Specifications", TCommandKind::eUse, nullptr,
         [] { activateItem("menuitem_tools_mapspecifications"); }, [] { return isOnScreen(testWidget("map_specs")); },
         [] { closeMapSpecsSheet(); }},
        {"Tools > Validate Map", TCommandKind::eUse, nullptr, [] { activateItem("menuitem_tools_validatemap"); },
         [] { return isOnScreen(testWidget("validation_dlg")); },
         [] { gtk_widget_hide(testWidget("validation_dlg")); }},
        {"tool bar Zoom Out", TCommandKind::eLook, nullptr, [] { clickButton("zoomout_button"); },
         [] { return TMapView::getZoom() == eZoom50; }, [] { TMapView::setZoom(eZoom100); }},
        {"grid button", TCommandKind::eLook, nullptr, [] { clickButton("grid_button"); },
         [] { return TMapView::getViewGrid(); }, [] { clickButton("grid_button"); }},
        {"View > Passability", TCommandKind::eLook, nullptr, [] { activateItem("menuitem_view_passability"); },
         [] { return TMapView::getViewPassability(); }, [] { activateItem("menuitem_view_passability"); }},
        {"New's OK", TCommandKind::eChange,
         [&](GestureCommandTest &) {
             request("menuitem_file_new", "new_map_dlg");
             gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("new_map_36x36")), TRUE);
         },
         [&] {
             sayNoIfAsked();
             clickButton("new_map_ok");
         },
         [&] { return map().getWidth() == 36; }, [&] { freshSeededMap(); }},
        {"Open's OK", TCommandKind::eChange,
         [&](GestureCommandTest &) {
             request("menuitem_file_open", "open_map_dlg");
             showFileWindow("open_map_dlg", pristine.string());
         },
         [&] {
             sayNoIfAsked();
             clickButton("open_map_ok");
         },
         [&] { return doc->getUndoQueue().size() == 0 && !doc->IsModified(); }, [&] { freshSeededMap(); }},
        // The map changed since the request's question: the OK asks again;
        // closing the question, or a file that is no map, keeps the map.
        {"New's OK, question closed", TCommandKind::eUse,
         [&](GestureCommandTest &) {
             request("menuitem_file_new", "new_map_dlg");
             doc->SetModifiedFlag();
         },
         [&] {
             askAndKeep();
             clickButton("new_map_ok");
         },
         [&] { return answered > 0; }, nullptr},
        {"Open's OK on a file that is no map", TCommandKind::eUse,
         [&](GestureCommandTest &) {
             request("menuitem_file_open", "open_map_dlg");
             doc->SetModifiedFlag();
             showFileWindow("open_map_dlg", notAMap);
         },
         [&] {
             // (No clicked without the pointer, as for Open's window cancelled)
             answers->run("yesno_dlg", [] { clickButton("yesno_no_button"); });
             answers->close("ok_msgbox", [&](GtkWidget *) { ++answered; });
             clickButton("open_map_ok");
         },
         [&] { return answered > 0; }, nullptr},
        // (after a stroke or fill: the properties of a sign placed in sight)
        {"Edit > Properties", TCommandKind::eChange, placeASign,
         [&] {
             modalShown = 0;
             closeWhatOpens();
             activateItem("menuitem_edit_properties");
         },
         [&] { return modalShown > 0; }, nullptr, false, selectTheSign},
        {"Edit > Find", TCommandKind::eUse, nullptr, [] { activateItem("menuitem_edit_find"); },
         [&] { return view->getFindDlg() != nullptr && isOnScreen(testWidget("find_dlg")); },
         [] { gtk_widget_hide(testWidget("find_dlg")); }, false, backToObjects},
        // (the hit may lie elsewhere: the map is shown from its top left again)
        {"find window's Find Next", TCommandKind::eChange, findATreasure, [] { clickButton("find_next_button"); },
         foundTheKind, [&] { freshSeededMap(); }, false, backToObjects},
        {"find window's Find Previous", TCommandKind::eChange, findATreasure,
         [] { clickButton("find_previous_button"); }, foundTheKind, [&] { freshSeededMap(); }, false, backToObjects},
        // Nothing of the kind on the map: the search changes nothing.
        {"Edit > Find Again finding nothing", TCommandKind::eUse,
         [&](GestureCommandTest &) {
             ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
             activateItem("menuitem_edit_find");
             const TAFindWhatEntry &list = getAFindWhatEntry();
             int absent = -1;
             for (size_t i = 0; i < list.size() && absent < 0; ++i) {
                 bool onMap = false;
                 for (bool level : {false, true})
                     for (auto it = map().getLayer(level).objectIDBegin(); it != map().getLayer(level).objectIDEnd();
                          ++it) {
                         const TGameObject &o = map().getLayer(level).getObject(*it);
                         onMap = onMap || (o.getType() == list[i].m_type &&
                                           (list[i].m_extra == -1 || o.getExtra() == list[i].m_extra));
                     }
                 if (!onMap)
                     absent = static_cast<int>(i);
             }
             ASSERT_GE(absent, 0);
             setComboSelection("find_combo", absent);
             gtk_widget_hide(testWidget("find_dlg"));
         },
         [&] {
             told.clear();
             answers->close("ok_msgbox", [&](GtkWidget *) {
                 told = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
             });
             activateItem("menuitem_edit_findagain");
         },
         [&] { return told == gameTextToUtf8(kObjectNotFoundStr); }, nullptr, false, backToObjects},
        {"tool notebook's Rivers tab", TCommandKind::eChange, nullptr,
         [] { gtk_notebook_set_current_page(GTK_NOTEBOOK(testWidget("toolnotebook")), 1); },
         [&] { return view->getMode() == TMapView::_eModeRivers; }, nullptr},
        {"mode bar Towns", TCommandKind::eUse, nullptr, [] { clickButton("towns_button"); },
         [&] { return view->getMode() == TMapView::_eModeObjects && view->getObjectSlot() == eSlotTowns; }, nullptr},
        {"Tools > Rivers > Icy", TCommandKind::eChange, nullptr, [] { activateItem("menuitem_tools_rivers_icy"); },
         [&] { return view->getMode() == TMapView::_eModeRivers && view->getRiverType() == eRiverIcy; },
         [] { gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("clearrivtoggle")), TRUE); }},
        {"options OK with the map repainted", TCommandKind::eChange,
         [](GestureCommandTest &) {
             activateItem("menuitem_tools_options");
             gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("repaint_map")), TRUE);
             showClearOfTheMap("options_dlg");
         },
         [&] {
             undoBefore = undoIndex();
             clickButton("options_ok");
         },
         [&] { return undoIndex() == undoBefore + 1 && !isOnScreen(testWidget("options_dlg")); }, nullptr},
        {"palette pick", TCommandKind::eUse, nullptr,
         [&] { view->onToolkitGrabObject(view->getToolkitWnd(), *picked); },
         [&] {
             const TGUIGameObject *f = view->getFloatingObject();
             return f != nullptr && !view->isFloatingObjectFromMap() &&
                    cvsession::sameTemplate(f->getObjectType(), *picked);
         },
         [&] { edit->dropUnexpectedFloater(); }, false,
         // the palette is offered in object mode only
         [&] { objectMode(pickedSlot); }},
    };

    TBellCounter bells;
    for (TGesture g : {GetParam()})
        for (const TCommand &c : commands) {
            const std::string what = std::string(c.name) + " during " + gestureName(g);
            SCOPED_TRACE(what);
            // The seeded map again, with a fresh history, for each gesture
            // and now and then: the strokes need free cells, the counts of
            // undo steps room below the history's limit.
            if (undoIndex() > 16 || &c == &commands.front()) {
                ASSERT_NO_FATAL_FAILURE(freshSeededMap());
            }
            TScheduledAnswers rowAnswers;
            answers = &rowAnswers;
            answered = 0;
            map().setName("Before");
            if (c.prepare)
                c.prepare(*this);
            bool ranDuring = false, floaterAfter = false;
            unsigned bellsDuring = 0, undoDuring = 0;
            const std::string nameDuring = map().getName();
            const bool refuse = !floats(g) && c.kind != TCommandKind::eLook;
            ASSERT_NO_FATAL_FAILURE(runGesture(g, [&] {
                const unsigned b = bells.count();
                const unsigned u = undoIndex();
                const bool level = view->getViewUnderground();
                const TMapView::_TMode mode = view->getMode();
                c.give();
                // A command that runs is waited for; then whatever any
                // command could have started is handled before the checks.
                if (!refuse)
                    waitFor("the command run", [&] { return c.ran(); });
                waitForSentInput();
                ranDuring = c.ran();
                bellsDuring = bells.count() - b;
                undoDuring = undoIndex() - u;
                floaterAfter = view->getFloatingObject() != nullptr;
                EXPECT_EQ(view->getViewUnderground(), levelButtonPressed()) << "the level button";
                if (refuse) {
                    EXPECT_EQ(level, view->getViewUnderground());
                    EXPECT_EQ(mode, view->getMode());
                    EXPECT_NE(TGestureState::eNone, view->gestureState()) << "the gesture ended";
                }
                if (ranDuring && c.tidy)
                    c.tidy();
            }));
            expectIdle(what.c_str());
            EXPECT_EQ(view->getViewUnderground(), levelButtonPressed()) << "the level button";
            expectNoLiftedObjectInHistory(what);
            if (refuse) {
                EXPECT_FALSE(ranDuring) << "ran while the map was held";
                EXPECT_EQ(1u, bellsDuring) << "bells";
                EXPECT_EQ(0u, undoDuring) << "undo steps";
                EXPECT_EQ(nameDuring, map().getName());
                // Once the gesture is over the command works.
                if (c.needsSelection && edit->getSelectedObjectID() == 0) {
                    ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
                    const std::vector<unsigned> ids =
                        pickable([](const TGameObject &o) { return isPlainKind(o.getObjectType().getType()); });
                    ASSERT_FALSE(ids.empty());
                    ASSERT_NO_FATAL_FAILURE(clickToSelect(ids.front()));
                }
                if (c.beforeGivingAgain)
                    c.beforeGivingAgain();
                answered = 0;
                const unsigned b = bells.count();
                c.give();
                EXPECT_TRUE(pumpUntil([&] { return c.ran(); })) << "did not run after the gesture";
                EXPECT_EQ(b, bells.count());
                if (c.ran() && c.tidy)
                    c.tidy();
            } else {
                EXPECT_TRUE(ranDuring) << "did not run";
                EXPECT_EQ(0u, bellsDuring) << "bells";
                if (floats(g)) {
                    EXPECT_EQ(c.kind != TCommandKind::eChange, floaterAfter) << "the floating object";
                }
            }
            pumpPending();
            closeMapSpecsSheet();
            if (view->getViewUnderground())
                clickButton("underground_button");
            doc->SetModifiedFlag();
        }
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureCommandRows,
                         ::testing::Values(TGesture::ePalette, TGesture::eCopy, TGesture::eLift, TGesture::eStroke,
                                           TGesture::eFill),
                         [](const ::testing::TestParamInfo<TGesture> &info) {
                             return std::string(gestureNames(info.param).test);
                         });

// A new object floats from the palette while the second level is shown and
// the open map specifications window takes the second level away: Apply,
// clicked with the mouse, drops the object and shows the surface.
TEST_F(GestureCommandTest, ApplyThatTakesTheShownLevelAwayDropsTheFloatingObject)
{
    xtestClick(testWidget("underground_button"));
    ASSERT_TRUE(pumpUntil([&] { return view->getViewUnderground(); }));
    activateItem("menuitem_tools_mapspecifications");
    ASSERT_TRUE(pumpUntil([] { return isOnScreen(testWidget("map_specs")); }));
    xtestClick(testWidget("twolevelmap"));
    ASSERT_TRUE(pumpUntil([] {
        return !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("twolevelmap")));
    }));
    const unsigned towns = countTowns();
    TObjectSlot slot = TObjectSlot(0);
    const TObjectType *town = paletteTemplate([](const TObjectType &t) { return t.getType() == TOWN; }, &slot);
    ASSERT_NE(nullptr, town);
    ASSERT_NO_FATAL_FAILURE(floatFromPalette(slot, *town));
    const unsigned steps = undoIndex();
    xtestClick(testWidget("map_specs_apply"));
    ASSERT_TRUE(pumpUntil([&] { return !map().isTwoLayer(); }));
    waitForSentInput();
    expectIdle("after Apply");
    EXPECT_FALSE(view->getViewUnderground());
    EXPECT_FALSE(levelButtonPressed());
    EXPECT_FALSE(gtk_widget_get_sensitive(testWidget("underground_button")));
    EXPECT_EQ(steps + 1, undoIndex());
    EXPECT_EQ(towns, countTowns()) << "the floating town was placed";
}

// Press and hold lifts a town; the open map specifications window's Apply
// and Edit > Delete given meanwhile are refused, the town drops where the
// pointer lets it go, undo brings it back to where it stood, and the saved
// file opens again.
TEST_F(GestureCommandTest, ApplyAndDeleteWhileATownIsLiftedLeaveItToTheDrop)
{
    // A town placed in sight.
    TObjectSlot slot = TObjectSlot(0);
    const TObjectType *townType = paletteTemplate([](const TObjectType &t) { return t.getType() == TOWN; }, &slot);
    ASSERT_NE(nullptr, townType);
    std::unique_ptr<TGameObject> made(map().createObject(*townType, ePlayerNone, [](unsigned n) { return ::operator new(n); }));
    TTilePoint at;
    CPoint atPoint;
    ASSERT_TRUE(findValidDrop(*made, [](unsigned, unsigned) { return true; }, &at, &atPoint));
    doc->backupMap();
    doc->placeObject(false, *made, at.x(), at.y());
    ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTowns));
    const std::vector<unsigned> towns = pickable([](const TGameObject &o) { return o.getType() == TOWN; });
    ASSERT_FALSE(towns.empty());
    const unsigned id = towns.front();
    const TTilePoint from = surface().getObjectLoc(id);
    activateItem("menuitem_tools_mapspecifications");
    gtk_entry_set_text(GTK_ENTRY(testWidget("mapspecs_gen_name")), "Lifted");
    TTilePoint to;
    CPoint toPoint;
    ASSERT_TRUE(findValidDrop(surface().getObject(id), [&](unsigned x, unsigned y) { return TTilePoint(x, y) != from; },
                              &to, &toPoint));
    TBellCounter bells;
    const unsigned steps = undoIndex();
    ASSERT_NO_FATAL_FAILURE(holdAndDrag(id, false, to, toPoint, [&] {
        const unsigned b = bells.count();
        clickButton("map_specs_apply");
        activateItem("menuitem_edit_delete");
        waitForSentInput();
        EXPECT_EQ(b + 2, bells.count());
        EXPECT_EQ(steps + 1, undoIndex()); // the move's own step only
    }));
    EXPECT_EQ(to, surface().getObjectLoc(id));
    EXPECT_EQ("Before", map().getName());
    expectNoLiftedObjectInHistory("after the move");
    activateItem("menuitem_edit_undo");
    EXPECT_EQ(from, surface().getObjectLoc(id));
    EXPECT_EQ("Before", map().getName());

    // The sheet's Apply now writes, and the file saved opens again.
    clickButton("map_specs_apply");
    EXPECT_EQ("Lifted", map().getName());
    activateItem("menuitem_file_save");
    ASSERT_TRUE(pumpUntil([&] { return !doc->IsModified(); }));
    const TReadBack back(seededFile);
    ASSERT_TRUE(back.opened);
    EXPECT_TRUE(back.body == mapBody(map()));

    // And the next press and hold lifts the town again.
    const CPoint p = pointOn(id);
    ASSERT_GE(p.x, 0);
    ASSERT_NO_FATAL_FAILURE(holdAndDrag(id, false, from, dropPoint(surface().getObject(id).getWidth(),
                                                                     surface().getObject(id).getHeight(), from)));
    EXPECT_EQ(from, surface().getObjectLoc(id));
}

// A refused OK keeps its window with what it shows, and the same key works
// once the mouse button is let go: Options' OK with the map to be repainted
// during a brush stroke, the find window's Next and Previous while an object
// is lifted.
TEST_F(GestureCommandTest, ARefusedOKKeepsItsWindow)
{
    TBellCounter bells;
    const unsigned frequencyBefore = TMapDoc::getSpecialTileFrequency();
    const unsigned chosen = frequencyBefore == 7 ? 2 : 7;
    GtkRange *scale = GTK_RANGE(testWidget("tile_freq_scale"));
    const auto optionsKept = [&] {
        return isOnScreen(testWidget("options_dlg")) && static_cast<unsigned>(gtk_range_get_value(scale)) == chosen &&
               gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget("repaint_map")));
    };
    CPoint start;
    unsigned steps = 0;
    ASSERT_NO_FATAL_FAILURE(strokeOverFreeCells(eTerrainSand, "sandtoggle", "1x1brushtoggle", 1, CPoint(1, 0), &start, [&] {
        activateItem("menuitem_tools_options");
        ASSERT_NO_FATAL_FAILURE(showClearOfTheMap("options_dlg"));
        gtk_range_set_value(scale, chosen);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("repaint_map")), TRUE);
        const unsigned rung = bells.count();
        steps = undoIndex();
        ASSERT_NO_FATAL_FAILURE(pressReturnOn("options_dlg", "options_ok"));
        EXPECT_TRUE(pumpUntil([&] { return bells.count() == rung + 1; })) << "no bell";
        waitForSentInput();
        EXPECT_EQ(rung + 1, bells.count());
        EXPECT_TRUE(optionsKept()) << "the options window";
        EXPECT_EQ(frequencyBefore, TMapDoc::getSpecialTileFrequency());
        EXPECT_EQ(steps, undoIndex());
    }));
    pumpPending();
    EXPECT_TRUE(optionsKept());
    steps = undoIndex();
    ASSERT_NO_FATAL_FAILURE(pressReturnOn("options_dlg", "options_ok"));
    EXPECT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("options_dlg")); }));
    EXPECT_EQ(chosen, TMapDoc::getSpecialTileFrequency());
    EXPECT_EQ(steps + 1, undoIndex()) << "the repaint";
    TMapDoc::setSpecialTileFrequency(frequencyBefore);

    // The find window, opened on the kind of an object the find list names;
    // another object is lifted meanwhile.
    ASSERT_NO_FATAL_FAILURE(objectMode(eSlotTreasures));
    const std::vector<unsigned> ids = pickable([](const TGameObject &o) {
        return isPlainKind(o.getObjectType().getType()) && o.getWidth() <= 3 && o.getHeight() <= 3 &&
               findWhatEntryOf(o.getType(), o.getExtra()) >= 0;
    });
    ASSERT_GE(ids.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(clickToSelect(ids[0]));
    const int kind = shown().getObject(ids[0]).getType();
    activateItem("menuitem_edit_find");
    ASSERT_NE(nullptr, view->getFindDlg());
    ASSERT_NO_FATAL_FAILURE(showClearOfTheMap("find_dlg"));
    const int entry = getComboSelection("find_combo");
    const auto findKept = [&] {
        return isOnScreen(testWidget("find_dlg")) && view->getFindDlg() != nullptr &&
               getComboSelection("find_combo") == entry;
    };
    TTilePoint to;
    CPoint toPoint;
    ASSERT_TRUE(findValidDrop(shown().getObject(ids[1]), [](unsigned, unsigned) { return true; }, &to, &toPoint));
    ASSERT_NO_FATAL_FAILURE(holdAndDrag(ids[1], false, to, toPoint, [&] {
        for (const char *button : {"find_next_button", "find_previous_button"}) {
            SCOPED_TRACE(button);
            const unsigned rung = bells.count();
            ASSERT_NO_FATAL_FAILURE(pressReturnOn("find_dlg", button));
            EXPECT_TRUE(pumpUntil([&] { return bells.count() == rung + 1; })) << "no bell";
            waitForSentInput();
            EXPECT_EQ(rung + 1, bells.count());
            EXPECT_TRUE(findKept()) << "the find window";
            EXPECT_TRUE(edit->hasFloatingObject());
        }
    }));
    pumpPending();
    EXPECT_TRUE(findKept());
    {
        bool notFound = false;
        TScheduledAnswers answers;
        answers.close("ok_msgbox", [&](GtkWidget *) { notFound = true; });
        ASSERT_NO_FATAL_FAILURE(pressReturnOn("find_dlg", "find_next_button"));
        EXPECT_TRUE(pumpUntil([] { return !isOnScreen(testWidget("find_dlg")); }));
        EXPECT_FALSE(notFound);
    }
    EXPECT_EQ(nullptr, view->getFindDlg());
    EXPECT_EQ(kind, view->getLastFindType());
    ASSERT_NE(0u, edit->getSelectedObjectID());
    EXPECT_EQ(kind, shown().getObject(edit->getSelectedObjectID()).getType());
}
