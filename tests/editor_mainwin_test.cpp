// The main window's handlers, driven from the interface description: every
// menu item, tool bar and mode bar button, tool notebook toggle and page,
// key and drawing-area event of "MainWindow" (and the buttons of the main
// window's own dialogs) is one row of a table that activates the widget as
// the user would and checks the state the handler names (tool, brush,
// terrain, player, zoom, level, bars shown, dialogs shown). A last check
// reads the handlers out of the description and requires a row for each.
#include "support/DocTestSupport.h"
#include "support/TempFolder.h"
#include "support/gui/FileSelectionAnswers.h"
#include "support/gui/GuiTest.h"

#include "FileCommands.h"
#include "MainWindow.h"
#include "MapDoc.h"
#include "MapEditWnd.h"
#include "MapView.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TMapDoc *doc()
{
    return mapViewPtr->getPDocument();
}

GtkToggleButton *toggleOf(const char *name)
{
    return GTK_TOGGLE_BUTTON(testWidget(name));
}

int page()
{
    return gtk_notebook_get_current_page(toolNotebook);
}

bool shown(const char *name)
{
    return gtk_widget_get_visible(testWidget(name)) != FALSE;
}

const char *const kGroupToggles[] = {
    "1x1brushtoggle",  "2x2brushtoggle",   "4x4brushtoggle",  "fillbrushtoggle",       "dirttoggle",
    "sandtoggle",      "grasstoggle",      "snowtoggle",      "swamptoggle",           "roughtoggle",
    "subterraneantoggle", "lavatoggle",    "watertoggle",     "rocktoggle",            "clearrivtoggle",
    "icyrivtoggle",    "muddyrivtoggle",   "lavarivtoggle",   "dirtroadtoggle",        "gravelroadtoggle",
    "cobblestoneroadtoggle", "1x1erasertoggle", "2x2erasertoggle", "4x4erasertoggle", "fillerasertoggle"};

// Hides the non-modal windows a row may have opened.
void hideDialogs()
{
    for (const char *w : {"open_map_dlg", "import_text_dlg", "export_text_dlg", "new_map_dlg", "options_dlg",
                          "about_dlg", "map_specs", "validation_dlg", "find_dlg"})
        gtk_widget_hide(testWidget(w));
}

// The state every row starts from: an unmodified new map, terrain page
// with the 2x2 brush and dirt, zoom 0, surface, bars shown, no animation.
void resetMainWindow()
{
    hideDialogs();
    showSurfaceLevel();
    const TGameMap &map = *doc()->getPMap();
    if (doc()->IsModified() || doc()->canUndo() || doc()->canRedo() || map.getSize() != 1 || !map.isTwoLayer() ||
        !map.getName().empty()) {
        doc()->setNewMapParams(1, true);
        doc()->OnNewDocument();
        mapViewPtr->OnInitialUpdate();
    }
    enableWidget("underground_button", true);
    g_free(currentFileName);
    currentFileName = nullptr;
    gtk_notebook_set_current_page(toolNotebook, 0);
    gtk_toggle_button_set_active(toggleOf("2x2brushtoggle"), TRUE);
    gtk_button_clicked(GTK_BUTTON(testWidget("2x2brushtoggle")));
    if (!gtk_toggle_button_get_active(toggleOf("2x2brushtoggle")))
        gtk_toggle_button_set_active(toggleOf("2x2brushtoggle"), TRUE);
    gtk_menu_item_activate(GTK_MENU_ITEM(testWidget("menuitem_tools_terrain_dirt")));
    gtk_menu_item_activate(GTK_MENU_ITEM(testWidget("menuitem_tools_terrain_2x2")));
    // Only the two current buttons stay pressed.
    for (const char *name : kGroupToggles)
        if (toggleOf(name) != curBrushToggle && toggleOf(name) != curTypeToggle)
            gtk_toggle_button_set_active(toggleOf(name), FALSE);
    TMapView::setZoom(static_cast<TZoom>(0));
    if (TMapView::getViewGrid())
        TMapView::setViewGrid(false);
    if (TMapView::getViewPassability())
        TMapView::setViewPassability(false);
    for (auto bar : {std::make_pair("toolbar", &bToolbarShown), std::make_pair("modebar", &bModebarShown),
                     std::make_pair("statusbar", &bStatusbarShown)}) {
        gtk_widget_show(testWidget(bar.first));
        *bar.second = true;
    }
    if (bObjectAnimation)
        gtk_menu_item_activate(GTK_MENU_ITEM(testWidget("menuitem_view_objectanimation")));
    if (bTerrainAnimation)
        gtk_menu_item_activate(GTK_MENU_ITEM(testWidget("menuitem_view_terrainanimation")));
    pumpPending();
}

// Activates a widget of the description as the user would: a menu item is
// activated, a button clicked (a toggle button toggles).
void activate(const char *name)
{
    GtkWidget *w = testWidget(name);
    if (GTK_IS_MENU_ITEM(w))
        gtk_menu_item_activate(GTK_MENU_ITEM(w));
    else if (GTK_IS_BUTTON(w))
        gtk_button_clicked(GTK_BUTTON(w));
    else
        FAIL() << name << " is neither a menu item nor a button";
    pumpPending();
}

// ---------------------------------------------------------------- the table

struct TRow {
    const char *widget;
    const char *signal;
    // Runs the row (activates the widget by default) and checks the state
    // it names; returns a description of what was wrong, "" when right.
    std::function<std::string(const char *widget)> run;
};

std::string expect(bool ok, const std::string &what)
{
    return ok ? "" : what;
}

// A menu item or button that selects a group toggle: the toggle pressed,
// its page shown, and the view's state as named.
TRow toolRow(const char *widget, const char *toggle, int wantPage, std::function<bool()> viewState)
{
    return {widget, nullptr, [=](const char *w) {
                activate(w);
                return expect(gtk_toggle_button_get_active(toggleOf(toggle)) != FALSE, "toggle not pressed") +
                       expect(page() == wantPage, "page " + std::to_string(page())) +
                       expect(viewState(), "view state");
            }};
}

TRow objectsRow(const char *widget, int slot)
{
    return {widget, nullptr, [=](const char *w) {
                gtk_notebook_set_current_page(toolNotebook, 0);
                activate(w);
                return expect(page() == 4, "page " + std::to_string(page())) +
                       expect(mapViewPtr->getMode() == TMapView::_eModeObjects, "mode") +
                       expect(static_cast<int>(mapViewPtr->getObjectSlot()) == slot,
                              "slot " + std::to_string(mapViewPtr->getObjectSlot()));
            }};
}

TRow dialogRow(const char *widget, const char *dialog)
{
    return {widget, nullptr, [=](const char *w) {
                activate(w);
                pumpUntil([=] { return isOnScreen(testWidget(dialog)); }, 2000);
                return expect(shown(dialog), std::string(dialog) + " not shown");
            }};
}

TRow playerRow(const char *widget, int player)
{
    return {widget, nullptr, [=](const char *w) {
                activate(w);
                return expect(static_cast<int>(mapViewPtr->getCurPlayer()) == player,
                              "player " + std::to_string(mapViewPtr->getCurPlayer()));
            }};
}

TRow barRow(const char *widget, const char *bar, bool *flag)
{
    return {widget, nullptr, [=](const char *w) {
                activate(w);
                const bool hidden = !shown(bar) && !*flag;
                activate(w);
                return expect(hidden, "not hidden") + expect(shown(bar) && *flag, "not shown again");
            }};
}

TRow modeRow(const char *widget, int wantPage, TMapView::_TMode mode)
{
    return {widget, nullptr, [=](const char *w) {
                gtk_notebook_set_current_page(toolNotebook, 4);
                activate(w);
                return expect(page() == wantPage, "page " + std::to_string(page())) +
                       expect(mapViewPtr->getMode() == mode, "mode " + std::to_string(mapViewPtr->getMode()));
            }};
}

TRow zoomRow(const char *widget, int from, int to)
{
    return {widget, nullptr, [=](const char *w) {
                TMapView::setZoom(static_cast<TZoom>(from));
                activate(w);
                return expect(static_cast<int>(TMapView::getZoom()) == to,
                              "zoom " + std::to_string(TMapView::getZoom()));
            }};
}

// The View menu's level, grid and passability items run the button's
// handler without changing the button; the buttons themselves toggle.
TRow flipRow(const char *widget, const char *button, std::function<bool()> state)
{
    return {widget, nullptr, [=](const char *w) {
                const bool before = state();
                const bool pressed = gtk_toggle_button_get_active(toggleOf(button)) != FALSE;
                activate(w);
                const bool flipped = state() != before;
                const bool buttonNow = gtk_toggle_button_get_active(toggleOf(button)) != FALSE;
                const bool buttonRow = std::string(w) == button;
                activate(w);  // and back
                return expect(flipped, "state not flipped") +
                       expect(buttonRow ? buttonNow != pressed : buttonNow == pressed, "button look") +
                       expect(state() == before, "not flipped back");
            }};
}

TRow animationRow(const char *widget, bool *flag)
{
    return {widget, nullptr, [=](const char *w) {
                activate(w);
                const bool on = *flag && animTimerId != -1;
                activate(w);
                return expect(on, "not switched on") + expect(!*flag && animTimerId == -1, "not switched off");
            }};
}

// Undo and redo over the map's name.
TRow undoRow(const char *widget)
{
    return {widget, nullptr, [](const char *w) {
                doc()->backupMap();
                doc()->getPMap()->setName("Changed");
                doc()->SetModifiedFlag();
                activate(w);
                return expect(doc()->getPMap()->getName().empty() && doc()->canRedo(), "not undone");
            }};
}

TRow redoRow(const char *widget)
{
    return {widget, nullptr, [](const char *w) {
                doc()->backupMap();
                doc()->getPMap()->setName("Changed");
                doc()->SetModifiedFlag();
                doc()->undo();
                activate(w);
                return expect(doc()->getPMap()->getName() == "Changed" && !doc()->canRedo(), "not redone");
            }};
}

// Save with a remembered name writes there.
TRow saveRow(const char *widget)
{
    return {widget, nullptr, [](const char *w) {
                const fs::path dir = makeTempFolder("cv-mainwin");
                currentFileName = g_strdup((dir / "saved.cvm").c_str());
                doc()->SetModifiedFlag();
                activate(w);
                const bool saved = fs::exists(dir / "saved.cvm") && !doc()->IsModified();
                fs::remove_all(dir);
                return expect(saved, "not saved");
            }};
}

// Save As shows the save dialog (cancelled here).
TRow saveAsRow(const char *widget)
{
    return {widget, nullptr, [](const char *w) {
                TScheduledAnswers answers;
                answers.click("save_map_dlg", "save_map_cancel");
                activate(w);
                return expect(answers.pending() == 0, "no save dialog");
            }};
}

// Exit and abort with a modified map ask first; closing the question keeps
// the editor running.
TRow endRow(const char *widget)
{
    return {widget, nullptr, [](const char *w) {
                doc()->SetModifiedFlag();
                TScheduledAnswers answers;
                std::string asked;
                answers.close("yesno_dlg",
                              [&](GtkWidget *) { asked = gtk_label_get_text(GTK_LABEL(testWidget("yesno_label"))); });
                activate(w);
                return expect(asked == "Save current map?", "asked \"" + asked + "\"");
            }};
}

// A group toggle clicked: pressed, current, its page, the view's state; a
// second click leaves it pressed.
TRow toggleRow(const char *toggle, int wantPage, GtkToggleButton **current, std::function<bool()> viewState)
{
    return {toggle, "toggled", [=](const char *w) {
                gtk_notebook_set_current_page(toolNotebook, wantPage);
                pumpUntil([=] { return isOnScreen(testWidget(w)); }, 2000);
                // The pointer comes from elsewhere, so the button sees it
                // arrive (the last row's button of this place is gone).
                xtestMoveTo(0, 0);
                pumpUntil([] { return false; }, 50);
                xtestClick(testWidget(w));
                pumpUntil([=] { return *current == toggleOf(w); }, 2000);
                pumpPending();
                const bool selected = gtk_toggle_button_get_active(toggleOf(w)) && *current == toggleOf(w);
                const bool state = viewState();
                const int pageNow = page();
                xtestClick(testWidget(w));
                pumpUntil([] { return false; }, 200);
                return expect(selected, "not selected") + expect(pageNow == wantPage, "page") +
                       expect(state, "view state") +
                       expect(gtk_toggle_button_get_active(toggleOf(w)) != FALSE, "released by a second click");
            }};
}

// Hides a dialog's window again through one of its buttons.
TRow closeButtonRow(const char *showWidget, const char *dialog, const char *button)
{
    return {button, nullptr, [=](const char *w) {
                activate(showWidget);
                pumpUntil([=] { return isOnScreen(testWidget(dialog)); }, 2000);
                xtestClick(testWidget(w));
                pumpUntil([=] { return !shown(dialog); }, 2000);
                return expect(!shown(dialog), std::string(dialog) + " still shown");
            }};
}

TRow deleteEventRow(const char *showWidget, const char *dialog)
{
    return {dialog, "delete_event", [=](const char *) {
                activate(showWidget);
                pumpUntil([=] { return isOnScreen(testWidget(dialog)); }, 2000);
                GdkEvent *e = gdk_event_new(GDK_DELETE);
                e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(testWidget(dialog))));
                e->any.send_event = TRUE;
                gtk_main_do_event(e);
                gdk_event_free(e);
                pumpPending();
                return expect(!shown(dialog), std::string(dialog) + " still shown");
            }};
}

// ---------------------------------------------------------------- file dialogs

// Runs a check with a fresh temporary folder, removed afterwards.
std::string inTempFolder(const std::function<std::string(const fs::path &)> &body)
{
    const fs::path dir = makeTempFolder("cv-mainwin");
    const std::string wrong = body(dir);
    fs::remove_all(dir);
    return wrong;
}

TRow saveOkRow()
{
    return {"save_map_ok", "clicked", [](const char *) {
                return inTempFolder([](const fs::path &dir) {
                    TScheduledAnswers answers;
                    typeFileName(answers, "save_map_dlg", "save_map_ok", (dir / "named").string());
                    const bool saved = save_request(nullptr);
                    return expect(saved && fs::exists(dir / "named.cvm"), "not saved");
                });
            }};
}

TRow saveCancelRow(bool close)
{
    return {close ? "save_map_dlg" : "save_map_cancel", close ? "delete_event" : "clicked", [close](const char *) {
                TScheduledAnswers answers;
                if (close)
                    answers.close("save_map_dlg");
                else
                    answers.click("save_map_dlg", "save_map_cancel");
                const bool saved = save_request(nullptr);
                return expect(!saved && answers.pending() == 0 && !shown("save_map_dlg"), "not cancelled");
            }};
}

TRow openOkRow()
{
    return {"open_map_ok", "clicked", [](const char *) {
                return inTempFolder([](const fs::path &dir) {
                    doc()->getPMap()->setName("Opened");
                    doc()->OnSaveDocument((dir / "opened.cvm").c_str());
                    doc()->getPMap()->setName("");
                    TScheduledAnswers answers;
                    typeFileName(answers, "open_map_dlg", "open_map_ok", (dir / "opened.cvm").string());
                    activate("menuitem_file_open");
                    pumpUntil([&] { return answers.pending() == 0 && !shown("open_map_dlg"); });
                    return expect(doc()->getPMap()->getName() == "Opened", "not opened");
                });
            }};
}

TRow newOkRow()
{
    return {"new_map_ok", "clicked", [](const char *w) {
                activate("menuitem_file_new");
                gtk_toggle_button_set_active(toggleOf("new_map_108x108"), TRUE);
                gtk_toggle_button_set_active(toggleOf("new_map_two_level"), FALSE);
                xtestClick(testWidget(w));
                pumpUntil([] { return !shown("new_map_dlg"); });
                return expect(doc()->getPMap()->getSize() == 2 && !doc()->getPMap()->isTwoLayer(), "no new map");
            }};
}

TRow textsRow(bool import)
{
    return {import ? "import_text_ok" : "export_text_ok", "clicked", [import](const char *) {
                return inTempFolder([import](const fs::path &dir) {
                    doc()->getPMap()->setName("Texts");
                    if (import)
                        doc()->OnFileExportText((dir / "texts.txt").c_str());
                    doc()->getPMap()->setName("");
                    TScheduledAnswers answers;
                    typeFileName(answers, import ? "import_text_dlg" : "export_text_dlg",
                             import ? "import_text_ok" : "export_text_ok", (dir / "texts").string() + (import ? ".txt" : ""));
                    if (import)
                        answers.click("ok_msgbox", "ok_msgbox_button");
                    activate(import ? "menuitem_file_importtext" : "menuitem_file_exporttext");
                    // The answer only sends the click: wait until the dialog has taken it.
                    const char *dialog = import ? "import_text_dlg" : "export_text_dlg";
                    pumpUntil([&] {
                        return answers.pending() == 0 && !shown(dialog) && !isOnScreen(testWidget("ok_msgbox"));
                    });
                    return import ? expect(doc()->getPMap()->getName() == "Texts", "not imported")
                                  : expect(fs::exists(dir / "texts.txt"), "not exported");
                });
            }};
}

TRow optionsApplyRow()
{
    return {"options_apply", "clicked", [](const char *w) {
                TMapDoc::setSpecialTileFrequency(1);
                activate("menuitem_tools_options");
                gtk_range_set_value(GTK_RANGE(testWidget("tile_freq_scale")), 4);
                xtestClick(testWidget(w));
                pumpUntil([] { return TMapDoc::getSpecialTileFrequency() == 4; }, 2000);
                const bool set = TMapDoc::getSpecialTileFrequency() == 4 && shown("options_dlg");
                TMapDoc::setSpecialTileFrequency(0);
                return expect(set, "frequency not applied");
            }};
}

// ---------------------------------------------------------------- notebook, keys, main window

TRow notebookRow()
{
    return {"toolnotebook", "switch_page", [](const char *) {
                std::string wrong;
                gtk_toggle_button_set_active(toggleOf("4x4brushtoggle"), TRUE);  // the terrain brush
                const struct {
                    int page;
                    TMapView::_TMode mode;
                } pages[] = {{1, TMapView::_eModeRivers}, {2, TMapView::_eModeRoads}, {3, TMapView::_eModeErase},
                             {4, TMapView::_eModeObjects}, {0, TMapView::_eModeTerrain}};
                for (const auto &p : pages) {
                    gtk_notebook_set_current_page(toolNotebook, p.page);
                    pumpPending();
                    wrong += expect(mapViewPtr->getMode() == p.mode, "mode on page " + std::to_string(p.page));
                }
                // Back on the terrain page: the brush its toggles show.
                return wrong + expect(mapViewPtr->getBrush() == TMapView::_eBrush4x4, "terrain brush not restored");
            }};
}

TRow arrowKeysRow()
{
    return {"MainWindow", "key_press_event", [](const char *) {
                const CPoint before = mapViewPtr->getViewOrigin();
                xtestKey(testWidget("mapeditwnd"), GDK_Right);
                pumpUntil([&] { return mapViewPtr->getViewOrigin().x == before.x + 1; }, 2000);
                const bool right = mapViewPtr->getViewOrigin().x == before.x + 1;
                xtestKey(testWidget("mapeditwnd"), GDK_KP_Down);
                pumpUntil([&] { return mapViewPtr->getViewOrigin().y == before.y + 1; }, 2000);
                const bool down = mapViewPtr->getViewOrigin().y == before.y + 1;
                xtestKey(testWidget("mapeditwnd"), GDK_Left);
                pumpUntil([&] { return mapViewPtr->getViewOrigin().x == before.x; }, 2000);
                // At the left edge the arrow does nothing.
                xtestKey(testWidget("mapeditwnd"), GDK_Left);
                pumpUntil([] { return false; }, 200);
                return expect(right, "Right") + expect(down, "keypad Down") +
                       expect(mapViewPtr->getViewOrigin().x == before.x, "Left at the edge");
            }};
}

gboolean countRelease(GtkWidget *, GdkEventKey *, gpointer counter)
{
    ++*static_cast<int *>(counter);
    return FALSE;
}

TRow keyReleaseRow()
{
    return {"MainWindow", "key_release_event", [](const char *) {
                int h = 0, v = 0;
                const gulong hid = g_signal_connect(testWidget("maphscroll"), "key-release-event", G_CALLBACK(countRelease), &h);
                const gulong vid = g_signal_connect(testWidget("mapvscroll"), "key-release-event", G_CALLBACK(countRelease), &v);
                xtestKey(testWidget("mapeditwnd"), GDK_a);
                pumpUntil([&] { return h > 0 && v > 0; }, 2000);
                g_signal_handler_disconnect(testWidget("maphscroll"), hid);
                g_signal_handler_disconnect(testWidget("mapvscroll"), vid);
                return expect(h > 0 && v > 0, "release not passed on to the scroll bars");
            }};
}

TRow mainWindowCloseRow()
{
    return {"MainWindow", "delete_event", [](const char *) {
                doc()->SetModifiedFlag();
                TScheduledAnswers answers;
                std::string asked;
                answers.close("yesno_dlg",
                              [&](GtkWidget *) { asked = gtk_label_get_text(GTK_LABEL(testWidget("yesno_label"))); });
                GdkEvent *e = gdk_event_new(GDK_DELETE);
                e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(testWidget("MainWindow"))));
                e->any.send_event = TRUE;
                gtk_main_do_event(e);
                gdk_event_free(e);
                return expect(asked == "Save current map?", "not asked") +
                       expect(isOnScreen(testWidget("MainWindow")), "main window gone");
            }};
}

// ---------------------------------------------------------------- objects and the edit commands

void *plainNew(unsigned int n)
{
    return ::operator new(n);
}

// Places an object of a template of that kind on a patch of grass and
// selects it; its id, 0 when none could be placed.
unsigned placeSelected(int kind)
{
    // The edit commands act in object mode.
    activate("menuitem_tools_objects_treasures");
    doc()->startTerrainPlacementOp(false, eTerrainGrass);
    doc()->terrainFill(0, 0, 12, 12);
    doc()->endTerrainPlacementOp();
    for (const TObjectType &type : *kObjectTypeTable) {
        if ((kind >= 0 && type.getType() != kind) || !doc()->getPMap()->canCreate(type, ePlayerNone))
            continue;
        try {
            TGameObject *obj = doc()->getPMap()->createObject(type, ePlayerNone, plainNew);
            unsigned id = 0;
            try {
                id = doc()->placeObject(false, *obj, 6, 6);
            } catch (const std::exception &) {
            }
            delete obj;
            if (id != 0) {
                mapEditWndPtr->selectObject(id);
                pumpPending();
                return id;
            }
        } catch (const std::exception &) {
        }
    }
    return 0;
}

unsigned objectsOnMap()
{
    return doc()->getPMap()->getLayer(false).getNumObjects();
}

bool clipboardFilled()
{
    return fs::exists(TMapEditWnd::clipboardPath());
}

TRow editRow(const char *widget, bool removes, bool copies)
{
    return {widget, nullptr, [=](const char *w) {
                fs::remove(TMapEditWnd::clipboardPath());
                if (placeSelected(-1) == 0)
                    return std::string("no object placed");
                const unsigned before = objectsOnMap();
                activate(w);
                return expect((objectsOnMap() < before) == removes, "object count") +
                       expect(clipboardFilled() == copies, "clipboard");
            }};
}

TRow pasteRow(const char *widget)
{
    return {widget, nullptr, [](const char *w) {
                if (placeSelected(-1) == 0)
                    return std::string("no object placed");
                activate("menuitem_edit_copy");
                const unsigned before = objectsOnMap();
                activate(w);
                pumpPending();
                const bool pasted = objectsOnMap() > before || mapEditWndPtr->hasFloatingObject();
                if (mapEditWndPtr->hasFloatingObject()) {
                    xtestClick(testWidget("mapeditwnd"), 300, 300);
                    pumpUntil([] { return !mapEditWndPtr->hasFloatingObject(); }, 2000);
                }
                return expect(pasted, "nothing pasted");
            }};
}

// Properties of a sign open the sign dialog (cancelled here).
TRow propertiesRow(const char *widget)
{
    return {widget, nullptr, [](const char *w) {
                if (placeSelected(SIGN) == 0)
                    return std::string("no sign placed");
                TScheduledAnswers answers;
                answers.click("sign_props_dlg", "sign_props_cancel");
                activate(w);
                pumpUntil([&] { return answers.pending() == 0 && !shown("sign_props_dlg"); }, 3000);
                return expect(answers.pending() == 0, "no sign dialog");
            }};
}

// Find opens the find dialog in object mode; Find Again with nothing to
// find says so.
TRow findRow(const char *widget, bool again)
{
    return {widget, nullptr, [again](const char *w) {
                activate("menuitem_tools_objects_treasures");
                if (!again) {
                    activate(w);
                    return expect(shown("find_dlg"), "find dialog not shown");
                }
                TScheduledAnswers answers;
                answers.click("ok_msgbox", "ok_msgbox_button");
                activate(w);
                pumpUntil([&] { return answers.pending() == 0; }, 1000);
                return expect(answers.pending() == 0 || shown("find_dlg"), "nothing happened");
            }};
}

// ---------------------------------------------------------------- the map editing window's events

// A window point of the map editing window's cell (x, y) at zoom 0 from the
// view's origin.
CPoint cellPoint(int x, int y)
{
    return CPoint(x * 32 + 12, y * 32 + 12);
}

TRow mapPressRow(const char *signal)
{
    return {"mapeditwnd", signal, [](const char *) {
                activate("menuitem_tools_terrain_sand");
                activate("menuitem_tools_terrain_1x1");
                const CPoint p = cellPoint(2, 1);
                xtestClick(testWidget("mapeditwnd"), p.x, p.y);
                pumpUntil([] { return doc()->getPMap()->getLayer(false).getCell(2, 1).getTerrainType() == eTerrainSand &&
                                      !mapEditWndPtr->isGestureInProgress(); },
                          3000);
                return expect(doc()->getPMap()->getLayer(false).getCell(2, 1).getTerrainType() == eTerrainSand,
                              "not painted") +
                       expect(!mapEditWndPtr->isGestureInProgress(), "the stroke did not end");
            }};
}

// Names made up from parts, kept for the whole run.
const char *keep(const std::string &name)
{
    static std::deque<std::string> names;
    names.push_back(name);
    return names.back().c_str();
}

std::vector<TRow> rows()
{
    using V = TMapView;
    auto terrain = [](int t) { return [t] { return mapViewPtr->getTerrainType() == t && mapViewPtr->getMode() == V::_eModeTerrain; }; };
    auto brush = [](V::_TBrush b, V::_TMode m) { return [b, m] { return mapViewPtr->getBrush() == b && mapViewPtr->getMode() == m; }; };
    auto river = [](int r) { return [r] { return static_cast<int>(mapViewPtr->getRiverType()) == r && mapViewPtr->getMode() == V::_eModeRivers; }; };
    auto road = [](int r) { return [r] { return static_cast<int>(mapViewPtr->getRoadType()) == r && mapViewPtr->getMode() == V::_eModeRoads; }; };
    const V::_TBrush sizes[] = {V::_eBrush1x1, V::_eBrush2x2, V::_eBrush4x4, V::_eBrushFill};
    std::vector<TRow> r;
    // File menu and tool bar.
    r.push_back(dialogRow("menuitem_file_new", "new_map_dlg"));
    r.push_back(dialogRow("new_button", "new_map_dlg"));
    r.push_back(dialogRow("menuitem_file_open", "open_map_dlg"));
    r.push_back(dialogRow("open_button", "open_map_dlg"));
    r.push_back(saveRow("menuitem_file_save"));
    r.push_back(saveRow("save_button"));
    r.push_back(saveAsRow("menuitem_file_saveas"));
    r.push_back(dialogRow("menuitem_file_importtext", "import_text_dlg"));
    r.push_back(dialogRow("menuitem_file_exporttext", "export_text_dlg"));
    r.push_back(endRow("menuitem_file_exit"));
    r.push_back(endRow("abort_button"));
    // Edit menu and tool bar.
    r.push_back(undoRow("menuitem_edit_undo"));
    r.push_back(undoRow("undo_button"));
    r.push_back(redoRow("menuitem_edit_redo"));
    r.push_back(redoRow("redo_button"));
    // View menu and tool bar.
    r.push_back(zoomRow("menuitem_view_zoomin", 2, 1));
    r.push_back(zoomRow("zoomin_button", 1, 0));
    r.push_back(zoomRow("menuitem_view_zoomout", 0, 1));
    r.push_back(zoomRow("zoomout_button", 1, 2));
    r.push_back(flipRow("menuitem_view_underground", "underground_button", [] { return mapViewPtr->getViewUnderground(); }));
    r.push_back(flipRow("underground_button", "underground_button", [] { return mapViewPtr->getViewUnderground(); }));
    r.push_back(flipRow("menuitem_view_grid", "grid_button", [] { return TMapView::getViewGrid(); }));
    r.push_back(flipRow("grid_button", "grid_button", [] { return TMapView::getViewGrid(); }));
    r.push_back(flipRow("menuitem_view_passability", "passability_button", [] { return TMapView::getViewPassability(); }));
    r.push_back(flipRow("passability_button", "passability_button", [] { return TMapView::getViewPassability(); }));
    r.push_back(animationRow("menuitem_view_objectanimation", &bObjectAnimation));
    r.push_back(animationRow("menuitem_view_terrainanimation", &bTerrainAnimation));
    r.push_back(barRow("menuitem_view_toolbar", "toolbar", &bToolbarShown));
    r.push_back(barRow("menuitem_view_modebar", "modebar", &bModebarShown));
    r.push_back(barRow("menuitem_view_statusbar", "statusbar", &bStatusbarShown));
    // Tools menu: terrain brushes and kinds, rivers, roads, eraser.
    const char *const brushItems[] = {"menuitem_tools_terrain_1x1", "menuitem_tools_terrain_2x2",
                                      "menuitem_tools_terrain_4x4", "menuitem_tools_terrain_fill"};
    const char *const brushToggles[] = {"1x1brushtoggle", "2x2brushtoggle", "4x4brushtoggle", "fillbrushtoggle"};
    const char *const eraseItems[] = {"menuitem_tools_erase_1x1", "menuitem_tools_erase_2x2",
                                      "menuitem_tools_erase_4x4", "menuitem_tools_erase_fill"};
    const char *const eraseToggles[] = {"1x1erasertoggle", "2x2erasertoggle", "4x4erasertoggle", "fillerasertoggle"};
    for (int i = 0; i < 4; ++i) {
        r.push_back(toolRow(brushItems[i], brushToggles[i], 0, brush(sizes[i], V::_eModeTerrain)));
        r.push_back(toolRow(eraseItems[i], eraseToggles[i], 3, brush(sizes[i], V::_eModeErase)));
        r.push_back(toggleRow(brushToggles[i], 0, &curBrushToggle, brush(sizes[i], V::_eModeTerrain)));
        r.push_back(toggleRow(eraseToggles[i], 3, &curBrushToggle, brush(sizes[i], V::_eModeErase)));
    }
    const char *const terrains[] = {"dirt", "sand", "grass", "snow", "swamp", "rough", "subterranean", "lava",
                                    "water", "rock"};
    for (int t = 0; t < 10; ++t) {
        const char *toggle = keep(std::string(terrains[t]) + "toggle");
        r.push_back(toolRow(keep(std::string("menuitem_tools_terrain_") + terrains[t]), toggle, 0, terrain(t)));
        r.push_back(toggleRow(toggle, 0, &curTypeToggle, terrain(t)));
    }
    const char *const rivers[] = {"clear", "icy", "muddy", "lava"};
    for (int i = 0; i < 4; ++i) {
        const char *toggle = keep(std::string(rivers[i]) + "rivtoggle");
        r.push_back(toolRow(keep(std::string("menuitem_tools_rivers_") + rivers[i]), toggle, 1, river(i + 1)));
        r.push_back(toggleRow(toggle, 1, &curTypeToggle, river(i + 1)));
    }
    const char *const roads[] = {"dirt", "gravel", "cobblestone"};
    for (int i = 0; i < 3; ++i) {
        const char *toggle = keep(std::string(roads[i]) + "roadtoggle");
        r.push_back(toolRow(keep(std::string("menuitem_tools_roads_") + roads[i]), toggle, 2, road(i + 1)));
        r.push_back(toggleRow(toggle, 2, &curTypeToggle, road(i + 1)));
    }
    // Objects: menu items and mode bar buttons, slot by slot.
    const char *const objectItems[] = {
        "menuitem_tools_objects_dirt", "menuitem_tools_objects_sand", "menuitem_tools_objects_grass",
        "menuitem_tools_objects_snow", "menuitem_tools_objects_swamp", "menuitem_tools_objects_rough",
        "menuitem_tools_objects_subterranean", "menuitem_tools_objects_lava", "menuitem_tools_objects_water",
        "menuitem_tools_objects_allterain", "menuitem_tools_objects_towns", "menuitem_tools_objects_monsters",
        "menuitem_tools_objects_heroes", "menuitem_tools_objects_artifacts", "menuitem_tools_objects_treasures"};
    const char *const objectButtons[] = {"placedirt_button", "placesand_button", "placegrass_button",
                                         "placesnow_button", "swamp_button", "rough_button",
                                         "subterranean_button", "lava_button", "water_button",
                                         "allterrain_button", "towns_button", "monsters_button",
                                         "heroes_button", "artifacts_button", "treasures_button"};
    for (int s = 0; s < 15; ++s) {
        r.push_back(objectsRow(objectItems[s], s));
        r.push_back(objectsRow(objectButtons[s], s));
    }
    r.push_back(modeRow("placeterrain_button", 0, V::_eModeTerrain));
    r.push_back(modeRow("placerivers_button", 1, V::_eModeRivers));
    r.push_back(modeRow("placeroads_button", 2, V::_eModeRoads));
    r.push_back(modeRow("eraseobjects_button", 3, V::_eModeErase));
    r.push_back(dialogRow("menuitem_tools_mapspecifications", "map_specs"));
    r.push_back(dialogRow("menuitem_tools_validatemap", "validation_dlg"));
    r.push_back(dialogRow("menuitem_tools_options", "options_dlg"));
    // Player menu.
    const char *const players[] = {"menuitem_player_none", "menuitem_player_1", "menuitem_player_2",
                                   "menuitem_player_3",    "menuitem_player_4", "menuitem_player_5",
                                   "menuitem_player_6",    "menuitem_player_7", "menuitem_player_8"};
    for (int p = 0; p < 9; ++p)
        r.push_back(playerRow(players[p], p - 1));
    // Help menu.
    r.push_back(dialogRow("menuitem_help_about", "about_dlg"));
    // The main window's own dialogs: their closing buttons and windows.
    r.push_back(closeButtonRow("menuitem_file_open", "open_map_dlg", "open_map_cancel"));
    r.push_back(closeButtonRow("menuitem_file_new", "new_map_dlg", "new_map_cancel"));
    r.push_back(closeButtonRow("menuitem_file_importtext", "import_text_dlg", "import_text_cancel"));
    r.push_back(closeButtonRow("menuitem_file_exporttext", "export_text_dlg", "export_text_cancel"));
    r.push_back(closeButtonRow("menuitem_tools_options", "options_dlg", "options_cancel"));
    r.push_back(closeButtonRow("menuitem_tools_options", "options_dlg", "options_ok"));
    r.push_back(closeButtonRow("menuitem_help_about", "about_dlg", "about_ok"));
    r.push_back(deleteEventRow("menuitem_file_open", "open_map_dlg"));
    r.push_back(deleteEventRow("menuitem_file_new", "new_map_dlg"));
    r.push_back(deleteEventRow("menuitem_file_importtext", "import_text_dlg"));
    r.push_back(deleteEventRow("menuitem_file_exporttext", "export_text_dlg"));
    r.push_back(deleteEventRow("menuitem_tools_options", "options_dlg"));
    r.push_back(deleteEventRow("menuitem_help_about", "about_dlg"));
    r.push_back(editRow("menuitem_edit_delete", true, false));
    r.push_back(editRow("clear_button", true, false));
    r.push_back(editRow("menuitem_edit_cut", true, true));
    r.push_back(editRow("cut_button", true, true));
    r.push_back(editRow("menuitem_edit_copy", false, true));
    r.push_back(editRow("copy_button", false, true));
    r.push_back(pasteRow("menuitem_edit_paste"));
    r.push_back(pasteRow("paste_button"));
    r.push_back(propertiesRow("menuitem_edit_properties"));
    r.push_back(propertiesRow("properties_button"));
    r.push_back(findRow("menuitem_edit_find", false));
    r.push_back(findRow("menuitem_edit_findagain", true));
    r.push_back(mapPressRow("button_press_event"));
    r.push_back(mapPressRow("button_release_event"));
    r.push_back(saveOkRow());
    r.push_back(saveCancelRow(false));
    r.push_back(saveCancelRow(true));
    r.push_back(openOkRow());
    r.push_back(newOkRow());
    r.push_back(textsRow(false));
    r.push_back(textsRow(true));
    r.push_back(optionsApplyRow());
    r.push_back(notebookRow());
    r.push_back(arrowKeysRow());
    r.push_back(keyReleaseRow());
    r.push_back(mainWindowCloseRow());
    return r;
}

// ---------------------------------------------------------------- the description

struct THandlerUse {
    std::string widget, signal, handler;
};

void collect(xmlNode *node, const std::string &widget, std::vector<THandlerUse> *out)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const std::string name = reinterpret_cast<const char *>(node->name);
        std::string inner = widget;
        if (name == "widget") {
            xmlChar *id = xmlGetProp(node, reinterpret_cast<const xmlChar *>("id"));
            inner = reinterpret_cast<const char *>(id);
            xmlFree(id);
        } else if (name == "signal") {
            xmlChar *s = xmlGetProp(node, reinterpret_cast<const xmlChar *>("name"));
            xmlChar *h = xmlGetProp(node, reinterpret_cast<const xmlChar *>("handler"));
            out->push_back({widget, reinterpret_cast<const char *>(s), reinterpret_cast<const char *>(h)});
            xmlFree(s);
            xmlFree(h);
        }
        collect(node->children, inner, out);
    }
}

// The handlers of the main window and of its own dialogs, as the
// description names them.
std::vector<THandlerUse> mainWindowHandlers()
{
    const std::set<std::string> roots = {"MainWindow",      "open_map_dlg", "save_map_dlg", "import_text_dlg",
                                         "export_text_dlg", "new_map_dlg",  "options_dlg",  "about_dlg"};
    std::vector<THandlerUse> out;
    const std::string file = editorSourceFolder() + "/corvanth-level-editor.glade";
    xmlDoc *d = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    if (!d)
        return out;
    for (xmlNode *n = xmlDocGetRootElement(d)->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        xmlChar *id = xmlGetProp(n, reinterpret_cast<const xmlChar *>("id"));
        const bool mine = id && roots.count(reinterpret_cast<const char *>(id));
        xmlFree(id);
        if (mine) {
            // The window's own signals and those of everything inside it.
            xmlNode *next = n->next;
            n->next = nullptr;
            collect(n, "", &out);
            n->next = next;
        }
    }
    xmlFreeDoc(d);
    return out;
}

// The drawing areas' events but the map editing window's button presses
// and releases have no rows yet: they are driven by those windows' own tests
// on the display and by the test of the whole program.
bool isDrawingAreaEvent(const std::string &widget, const std::string &signal)
{
    if (widget == "mapeditwnd")
        return signal != "button_press_event" && signal != "button_release_event";
    return widget == "minimapwnd" || widget == "objpalettewnd" || widget == "hruler" || widget == "vruler";
}

class MainWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The object clipboard file goes to a folder of the test's own.
        static const fs::path home = makeTempFolder("cv-mainwin-home");
        g_setenv("HOME", home.c_str(), TRUE);
        requireDisplay();
        startEditorForTests();
    }
    void SetUp() override { resetMainWindow(); }
    void TearDown() override { resetMainWindow(); }
};

TEST_F(MainWindowTest, EveryRowChangesTheStateItNames)
{
    for (const TRow &row : rows()) {
        SCOPED_TRACE(row.widget);
        resetMainWindow();
        const std::string wrong = row.run(row.widget);
        EXPECT_EQ("", wrong) << row.widget;
    }
}

// A button left pressed in one group while the current button of its pair
// of groups is elsewhere is released by a click and selected by the next;
// the current button cannot be released; coming back to the terrain page
// keeps its brush size.
TEST_F(MainWindowTest, GroupButtonsKeepOneCurrentButton)
{
    activate("menuitem_tools_rivers_icy");  // leaves dirt pressed on page 0
    EXPECT_EQ(1, page());
    EXPECT_EQ(toggleOf("icyrivtoggle"), curTypeToggle);
    EXPECT_TRUE(gtk_toggle_button_get_active(toggleOf("dirttoggle")));
    gtk_notebook_set_current_page(toolNotebook, 0);
    pumpPending();
    EXPECT_EQ(TMapView::_eBrush2x2, mapViewPtr->getBrush());
    gtk_button_clicked(GTK_BUTTON(testWidget("dirttoggle")));
    EXPECT_FALSE(gtk_toggle_button_get_active(toggleOf("dirttoggle")));
    EXPECT_EQ(toggleOf("icyrivtoggle"), curTypeToggle);
    gtk_button_clicked(GTK_BUTTON(testWidget("dirttoggle")));
    EXPECT_TRUE(gtk_toggle_button_get_active(toggleOf("dirttoggle")));
    EXPECT_EQ(toggleOf("dirttoggle"), curTypeToggle);
    EXPECT_EQ(eTerrainDirt, mapViewPtr->getTerrainType());
    // The current button stays pressed.
    gtk_button_clicked(GTK_BUTTON(testWidget("dirttoggle")));
    EXPECT_TRUE(gtk_toggle_button_get_active(toggleOf("dirttoggle")));
    // A menu choice of a button still pressed from before selects it.
    activate("menuitem_tools_erase_4x4");
    activate("menuitem_tools_terrain_2x2");
    EXPECT_EQ(toggleOf("2x2brushtoggle"), curBrushToggle);
    EXPECT_EQ(0, page());
    EXPECT_EQ(TMapView::_eBrush2x2, mapViewPtr->getBrush());
    EXPECT_EQ(TMapView::_eModeTerrain, mapViewPtr->getMode());
}

TEST_F(MainWindowTest, EveryHandlerOfTheDescriptionIsReachedByARow)
{
    std::set<std::pair<std::string, std::string>> covered;
    for (const TRow &row : rows()) {
        GtkWidget *w = testWidget(row.widget);
        std::string signal = row.signal ? row.signal
                             : GTK_IS_MENU_ITEM(w)  ? "activate"
                             : GTK_IS_TOGGLE_BUTTON(w) ? "toggled"
                                                       : "clicked";
        covered.insert({row.widget, signal});
    }
    const std::vector<THandlerUse> uses = mainWindowHandlers();
    ASSERT_GT(uses.size(), 150u);
    for (const THandlerUse &u : uses) {
        if (!isDrawingAreaEvent(u.widget, u.signal)) {
            EXPECT_TRUE(covered.count({u.widget, u.signal})) << u.handler << " (" << u.widget << ", " << u.signal
                                                         << ") has no row";
        }
    }
}

} // namespace
