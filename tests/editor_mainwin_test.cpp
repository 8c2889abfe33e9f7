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
#include "GUIGameObject.h"
#include "MainWindow.h"
#include "MapDoc.h"
#include "MapEditWnd.h"
#include "MapView.h"
#include "MiniMapWnd.h"
#include "ObjectPaletteWnd.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "TileRuler.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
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
        resizeMapEditWnd(0);  // as File > New does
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
                pumpUntil([=] { return isOnScreen(testWidget(dialog)); }, kStateTimeoutMs);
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

// The View menu's level, grid and passability items and the tool bar's
// buttons flip what they show; the button always shows it, also after the
// menu's item.
TRow flipRow(const char *widget, const char *button, std::function<bool()> state)
{
    return {widget, nullptr, [=](const char *w) {
                const bool before = state();
                activate(w);
                const bool flipped = state() != before;
                const bool buttonNow = gtk_toggle_button_get_active(toggleOf(button)) != FALSE;
                activate(w);  // and back
                const bool buttonBack = gtk_toggle_button_get_active(toggleOf(button)) != FALSE;
                return expect(flipped, "state not flipped") +
                       expect(buttonNow == !before && buttonBack == before, "button look") +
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
                const TTempFolder dir("cv-mainwin");
                currentFileName = g_strdup((dir.path() / "saved.cvm").c_str());
                doc()->SetModifiedFlag();
                activate(w);
                const bool saved = fs::exists(dir.path() / "saved.cvm") && !doc()->IsModified();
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
                pumpUntil([=] { return isOnScreen(testWidget(w)); }, kStateTimeoutMs);
                // The pointer comes from elsewhere, so the button sees it
                // arrive (the last row's button of this place is gone).
                xtestMoveTo(0, 0);
                waitForSentInput();
                xtestClick(testWidget(w));
                pumpUntil([=] { return *current == toggleOf(w); }, kStateTimeoutMs);
                pumpPending();
                const bool selected = gtk_toggle_button_get_active(toggleOf(w)) && *current == toggleOf(w);
                const bool state = viewState();
                const int pageNow = page();
                xtestClick(testWidget(w));
                waitForSentInput();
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
                pumpUntil([=] { return isOnScreen(testWidget(dialog)); }, kStateTimeoutMs);
                xtestClick(testWidget(w));
                pumpUntil([=] { return !shown(dialog); }, kStateTimeoutMs);
                return expect(!shown(dialog), std::string(dialog) + " still shown");
            }};
}

TRow deleteEventRow(const char *showWidget, const char *dialog)
{
    return {dialog, "delete_event", [=](const char *) {
                activate(showWidget);
                pumpUntil([=] { return isOnScreen(testWidget(dialog)); }, kStateTimeoutMs);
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
    const TTempFolder dir("cv-mainwin");
    return body(dir.path());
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
                    pumpUntil([&] { return answers.pending() == 0 && !shown("open_map_dlg"); }, kStateTimeoutMs);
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
                pumpUntil([] { return !shown("new_map_dlg"); }, kStateTimeoutMs);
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
                    }, kStateTimeoutMs);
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
                pumpUntil([] { return TMapDoc::getSpecialTileFrequency() == 4; }, kStateTimeoutMs);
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
                pumpUntil([&] { return mapViewPtr->getViewOrigin().x == before.x + 1; }, kStateTimeoutMs);
                const bool right = mapViewPtr->getViewOrigin().x == before.x + 1;
                xtestKey(testWidget("mapeditwnd"), GDK_KP_Down);
                pumpUntil([&] { return mapViewPtr->getViewOrigin().y == before.y + 1; }, kStateTimeoutMs);
                const bool down = mapViewPtr->getViewOrigin().y == before.y + 1;
                xtestKey(testWidget("mapeditwnd"), GDK_Left);
                pumpUntil([&] { return mapViewPtr->getViewOrigin().x == before.x; }, kStateTimeoutMs);
                // At the left edge the arrow does nothing.
                xtestKey(testWidget("mapeditwnd"), GDK_Left);
                waitForSentInput();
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
                pumpUntil([&] { return h > 0 && v > 0; }, kStateTimeoutMs);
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
                    pumpUntil([] { return !mapEditWndPtr->hasFloatingObject(); }, kStateTimeoutMs);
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
                pumpUntil([&] { return answers.pending() == 0 && !shown("sign_props_dlg"); }, kStateTimeoutMs);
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
                pumpUntil([&] { return answers.pending() == 0 || shown("find_dlg"); }, kStateTimeoutMs);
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
                          kStateTimeoutMs);
                return expect(doc()->getPMap()->getLayer(false).getCell(2, 1).getTerrainType() == eTerrainSand,
                              "not painted") +
                       expect(!mapEditWndPtr->isGestureInProgress(), "the stroke did not end");
            }};
}

// ---------------------------------------------------------------- the drawing areas

// The palette shows the treasures; the slot's templates.
const std::vector<const TObjectType *> &paletteTypes()
{
    activate("menuitem_tools_objects_treasures");
    pumpUntil([] { return isOnScreen(testWidget("objpalettewnd")); }, kStateTimeoutMs);
    return objPaletteWndPtr->getSlotTypes(objPaletteWndPtr->getSlot());
}

// The pointer first away from the area, so that it sees the pointer arrive.
void pointerAway()
{
    xtestMoveTo(0, 0);
    waitForSentInput();
}

GtkAllocation allocationOf(GtkWidget *area)
{
    GtkAllocation a;
    gtk_widget_get_allocation(area, &a);
    return a;
}

// Paints over the area's window behind GTK's back, so that only a repaint
// through the area's expose handler can bring its picture back.
void scribbleOver(GtkWidget *area)
{
    GdkWindow *window = gtk_widget_get_window(area);
    const GtkAllocation a = allocationOf(area);
    GdkGC *gc = gdk_gc_new(GDK_DRAWABLE(window));
    GdkColor magenta = {0, 0xffff, 0x1000, 0xffff};
    gdk_gc_set_rgb_fg_color(gc, &magenta);
    gdk_draw_rectangle(GDK_DRAWABLE(window), gc, TRUE, 0, 0, a.width, a.height);
    g_object_unref(gc);
    gdk_flush();
}

// The whole window of the area invalidated and its expose handled, as after
// another window uncovered it.
void exposeWhole(GtkWidget *area)
{
    GdkWindow *window = gtk_widget_get_window(area);
    gdk_window_invalidate_rect(window, nullptr, FALSE);
    gdk_window_process_updates(window, FALSE);
    gdk_flush();
    pumpPending();
}

// A 16-bit picture's rectangle (0, 0, width, height) as the screen shows it.
std::vector<uint32_t> widened(const uint16_t *pixels, int stride, int width, int height)
{
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(widen565(pixels[static_cast<size_t>(y) * stride + x]));
    return out;
}

std::string firstDifference(const std::vector<uint32_t> &got, const std::vector<uint32_t> &want, int width)
{
    if (got.size() != want.size())
        return "read back " + std::to_string(got.size()) + " pixels for " + std::to_string(want.size());
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel %d,%d shows %06x for %06x", static_cast<int>(i % width),
                          static_cast<int>(i / width), got[i], want[i]);
            return text;
        }
    return "";
}

// What an area should show after a whole repaint: its pixels (0xRRGGBB)
// from the top-left corner, width by height.
struct TShown {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

// In object mode, where no brush outline lies over the picture.
TShown mapEditShown()
{
    if (mapViewPtr->getMode() != TMapView::_eModeObjects)
        activate("menuitem_tools_objects_treasures");
    const TMapPicture &p = mapEditWndPtr->getPicture();
    const GtkAllocation a = allocationOf(testWidget("mapeditwnd"));
    TShown s;
    // The window paints pairs of pixels: an odd last column stays unpainted.
    s.width = std::min(a.width & ~1, p.width());
    s.height = std::min(a.height, p.height());
    s.pixels = widened(p.data(), p.width(), s.width, s.height);
    return s;
}

TShown miniMapShown()
{
    TShown s;
    s.width = miniMapWndPtr->getPictureWidth();
    s.height = miniMapWndPtr->getPictureHeight();
    s.pixels = widened(miniMapWndPtr->getPicture().data(), s.width, s.width, s.height);
    return s;
}

TShown paletteShown()
{
    paletteTypes();  // its page in front
    TShown s;
    s.width = std::min(198, allocationOf(testWidget("objpalettewnd")).width);
    s.height = objPaletteWndPtr->getPictureHeight();
    s.pixels = widened(objPaletteWndPtr->getPicture().data(), 198, s.width, s.height);
    return s;
}

// A ruler shows its off-screen picture, which holds its numbers: more than
// one colour.
std::function<TShown()> rulerShown(std::function<const TTileRuler *()> ruler)
{
    return [ruler] {
        TShown s;
        GdkPixmap *pixmap = ruler()->getPixmap();
        if (!pixmap)
            return s;
        gdk_drawable_get_size(GDK_DRAWABLE(pixmap), &s.width, &s.height);
        s.pixels = readBackRgb(GDK_DRAWABLE(pixmap), 0, 0, s.width, s.height);
        if (std::all_of(s.pixels.begin(), s.pixels.end(), [&](uint32_t p) { return p == s.pixels.front(); }))
            s.pixels.clear();  // no numbers drawn
        return s;
    };
}

// The area's window scribbled over, then exposed: it shows its picture again.
TRow exposeRow(const char *area, std::function<TShown()> shown)
{
    return {area, "expose_event", [=](const char *w) {
                GtkWidget *a = testWidget(w);
                pointerAway();  // no brush outline over the map
                shown();        // the area's page in front, where it has one
                if (!pumpUntil([a] { return isOnScreen(a); }, kStateTimeoutMs))
                    return std::string("not on the screen");
                exposeWhole(a);
                const TShown before = shown();
                if (before.pixels.empty())
                    return std::string("nothing to show");
                scribbleOver(a);
                const bool scribbled = readBackRgb(a, 0, 0, before.width, before.height) != before.pixels;
                exposeWhole(a);
                const TShown after = shown();
                const std::vector<uint32_t> back = readBackRgb(a, 0, 0, after.width, after.height);
                return expect(scribbled, "the scribble did not show") +
                       expect(after.pixels == before.pixels, "the picture changed") +
                       firstDifference(back, after.pixels, after.width);
            }};
}

// Sends the area a configure event of its present size, as the X server
// does after a resize.
void sendConfigure(GtkWidget *area)
{
    const GtkAllocation a = allocationOf(area);
    GdkEvent *e = gdk_event_new(GDK_CONFIGURE);
    e->configure.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    e->configure.send_event = TRUE;
    e->configure.x = a.x;
    e->configure.y = a.y;
    e->configure.width = a.width;
    e->configure.height = a.height;
    gtk_widget_event(area, e);
    gdk_event_free(e);
    pumpPending();
}

// The window object told of a smaller size than its area has; the area's
// configure event gives it the area's size again. state() describes the
// sizes the window object keeps.
TRow configureRow(const char *area, std::function<void()> shrink, std::function<std::string()> state)
{
    return {area, "configure_event", [=](const char *w) {
                const std::string before = state();
                shrink();
                const std::string shrunk = state();
                sendConfigure(testWidget(w));
                const std::string after = state();
                exposeWhole(testWidget(w));
                return expect(shrunk != before, "not shrunk: " + shrunk) +
                       expect(after == before, "size " + after + " after the event, " + before + " before");
            }};
}

std::string sizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string rulerState(const TTileRuler *ruler)
{
    int w = 0, h = 0;
    if (ruler->getPixmap())
        gdk_drawable_get_size(GDK_DRAWABLE(ruler->getPixmap()), &w, &h);
    return sizeText(w, h);
}

// The map editing window: its picture and the view rectangle it reports
// (the mini map shows it).
std::string mapEditState()
{
    const TMapPicture &p = mapEditWndPtr->getPicture();
    const CSize &view = miniMapWndPtr->getViewSize();
    return sizeText(p.width(), p.height()) + " view " + sizeText(view.cx, view.cy);
}

// The pointer moved onto a point of the area, the last pixel from its left
// (as a hand moves it: the area sees it arrive, then move).
void hoverOn(GtkWidget *area, const CPoint &p)
{
    xtestMoveOnWidget(area, p.x - 1, p.y);
    xtestMoveOnWidget(area, p.x, p.y);
}

// The cell under a point of the map editing window.
CPoint cellUnder(const CPoint &p)
{
    const CPoint &origin = mapEditWndPtr->getViewOrigin();
    return CPoint(origin.x + p.x / 32, origin.y + p.y / 32);
}

bool rulersHighlight(const CPoint &cell)
{
    return hRulerPtr->getHighlight() == static_cast<unsigned>(cell.x) &&
           vRulerPtr->getHighlight() == static_cast<unsigned>(cell.y);
}

bool rulersHighlightNothing()
{
    return hRulerPtr->getHighlight() == hRulerPtr->getRange() && vRulerPtr->getHighlight() == vRulerPtr->getRange();
}

// The pointer moved over the map editing window: the rulers highlight the
// cell under it, cell after cell.
TRow mapMotionRow()
{
    return {"mapeditwnd", "motion_notify_event", [](const char *w) {
                pointerAway();
                std::string wrong;
                for (const CPoint p : {CPoint(5 * 32 + 3, 3 * 32 + 30), CPoint(7 * 32 + 16, 4 * 32 + 1)}) {
                    hoverOn(testWidget(w), p);
                    const CPoint cell = cellUnder(p);
                    pumpUntil([&] { return rulersHighlight(cell); }, kStateTimeoutMs);
                    wrong += expect(rulersHighlight(cell), "rulers show " + std::to_string(hRulerPtr->getHighlight()) +
                                                               "," + std::to_string(vRulerPtr->getHighlight()));
                }
                return wrong;
            }};
}

// The pointer leaving the map editing window: no cell highlighted.
TRow mapLeaveRow()
{
    return {"mapeditwnd", "leave_notify_event", [](const char *w) {
                pointerAway();
                const CPoint p(2 * 32 + 8, 2 * 32 + 8);
                hoverOn(testWidget(w), p);
                const bool inside = pumpUntil([&] { return rulersHighlight(cellUnder(p)); }, kStateTimeoutMs);
                pointerAway();
                pumpUntil(rulersHighlightNothing, kStateTimeoutMs);
                return expect(inside, "no cell highlighted") + expect(rulersHighlightNothing(), "still highlighted");
            }};
}

// A stroke dragged out of the map editing window scrolls by itself until
// the pointer comes back in, the button still held; the stroke goes on.
TRow mapEnterRow()
{
    return {"mapeditwnd", "enter_notify_event", [](const char *w) {
                GtkWidget *area = testWidget(w);
                activate("menuitem_tools_terrain_sand");
                activate("menuitem_tools_terrain_1x1");
                pointerAway();
                xtestMoveOnWidget(area, 3 * 32 + 8, 3 * 32 + 8);
                xtestButton(1, true);
                const bool stroke = pumpUntil([] { return mapEditWndPtr->isDragging(); }, kStateTimeoutMs);
                xtestMoveOnWidget(area, -40, 3 * 32 + 8);  // left of the map, over the row ruler
                const bool scrolling = pumpUntil([] { return mapEditWndPtr->isAutoScrolling(); }, kStateTimeoutMs);
                hoverOn(area, CPoint(5 * 32 + 8, 3 * 32 + 8));
                const bool back = pumpUntil([] { return !mapEditWndPtr->isAutoScrolling(); }, kStateTimeoutMs);
                const bool stillStroke = mapEditWndPtr->isDragging();
                xtestButton(1, false);
                pumpUntil([] { return !mapEditWndPtr->isGestureInProgress(); }, kStateTimeoutMs);
                const CPoint cell = cellUnder(CPoint(5 * 32 + 8, 3 * 32 + 8));
                const bool painted =
                    doc()->getPMap()->getLayer(false).getCell(cell.x, cell.y).getTerrainType() == eTerrainSand;
                return expect(stroke, "no stroke") + expect(scrolling, "no scrolling outside") +
                       expect(back, "still scrolling inside") + expect(stillStroke, "the stroke ended") +
                       expect(painted, "the stroke did not go on") +
                       expect(!mapEditWndPtr->isGestureInProgress(), "the stroke did not end");
            }};
}

// Where a press on the mini map puts the view's top-left cell: the pressed
// cell in the middle, kept inside the map.
CPoint centredOn(const CPoint &pixel)
{
    const int w = static_cast<int>(doc()->getPMap()->getWidth()), h = static_cast<int>(doc()->getPMap()->getHeight());
    const CSize &view = miniMapWndPtr->getViewSize();
    const int cx = pixel.x * w / 144, cy = pixel.y * h / 144;
    return CPoint(std::max(0, std::min(cx - view.cx / 2, w - view.cx)),
                  std::max(0, std::min(cy - view.cy / 2, h - view.cy)));
}

// The view, the map editing window and the mini map's outline all start at
// that cell.
std::string viewAt(const CPoint &origin)
{
    const CPoint &v = mapViewPtr->getViewOrigin();
    return expect(v == origin && mapEditWndPtr->getViewOrigin() == origin && miniMapWndPtr->getViewOrigin() == origin,
                  "view at " + std::to_string(v.x) + "," + std::to_string(v.y) + " for " + std::to_string(origin.x) +
                      "," + std::to_string(origin.y));
}

bool waitForView(const CPoint &origin)
{
    return pumpUntil([&] { return mapViewPtr->getViewOrigin() == origin; }, kStateTimeoutMs);
}

TRow miniMapPressRow()
{
    return {"minimapwnd", "button_press_event", [](const char *w) {
                std::string wrong;
                // Inside, then near the bottom-right corner (kept inside the map).
                for (const CPoint p : {CPoint(100, 40), CPoint(140, 141)}) {
                    pointerAway();
                    xtestClick(testWidget(w), p.x, p.y);
                    waitForView(centredOn(p));
                    wrong += viewAt(centredOn(p));
                }
                return wrong;
            }};
}

// The first button held down on a point of the mini map (true once its drag
// has started), and let go again (true once the drag has ended).
bool holdOnMiniMap(GtkWidget *area, const CPoint &p)
{
    pointerAway();
    xtestMoveOnWidget(area, p.x, p.y);
    xtestButton(1, true);
    return pumpUntil([] { return miniMapWndPtr->getBDragging(); }, kStateTimeoutMs);
}

bool letGoOfMiniMap()
{
    xtestButton(1, false);
    return pumpUntil([] { return !miniMapWndPtr->getBDragging(); }, kStateTimeoutMs);
}

// The press starts a drag, the release ends it: moving afterwards leaves the
// view alone.
TRow miniMapReleaseRow()
{
    return {"minimapwnd", "button_release_event", [](const char *w) {
                GtkWidget *area = testWidget(w);
                const bool dragging = holdOnMiniMap(area, CPoint(30, 30));
                const bool ended = letGoOfMiniMap();
                xtestMoveOnWidget(area, 120, 110);
                waitForSentInput();
                return expect(dragging, "no drag") + expect(ended, "the drag did not end") + viewAt(centredOn(CPoint(30, 30)));
            }};
}

// Dragging over the mini map keeps centring the view under the pointer.
TRow miniMapMotionRow()
{
    return {"minimapwnd", "motion_notify_event", [](const char *w) {
                GtkWidget *area = testWidget(w);
                holdOnMiniMap(area, CPoint(30, 30));
                std::string wrong;
                for (const CPoint p : {CPoint(80, 60), CPoint(120, 110)}) {
                    xtestMoveOnWidget(area, p.x, p.y);
                    waitForView(centredOn(p));
                    wrong += viewAt(centredOn(p));
                }
                letGoOfMiniMap();
                return wrong;
            }};
}

// A drag whose release went elsewhere ends when the pointer comes back with
// the button up: moving over the mini map then leaves the view alone.
TRow miniMapEnterRow()
{
    return {"minimapwnd", "enter_notify_event", [](const char *w) {
                pointerAway();
                miniMapWndPtr->OnLButtonDown(0, CPoint(30, 30));
                const bool dragging = miniMapWndPtr->getBDragging();
                const CPoint origin = mapViewPtr->getViewOrigin();
                hoverOn(testWidget(w), CPoint(120, 110));
                pumpUntil([] { return !miniMapWndPtr->getBDragging(); }, kStateTimeoutMs);
                waitForSentInput();
                return expect(dragging, "no drag") + expect(!miniMapWndPtr->getBDragging(), "still dragging") +
                       viewAt(origin);
            }};
}

// A window point in the middle of the palette's cell.
CPoint paletteCell(int index)
{
    return CPoint((index % 3) * 66 + 33, (index / 3) * 66 + 33);
}

bool floats(const TObjectType &type)
{
    const TGUIGameObject *obj = mapEditWndPtr->getFloatingObject();
    return obj && obj->getObjectType().getType() == type.getType() &&
           obj->getObjectType().getExtra() == type.getExtra();
}

// A click on a template floats a new object of it; the next click on the
// map places it there.
TRow palettePressRow()
{
    return {"objpalettewnd", "button_press_event", [](const char *w) {
                const std::vector<const TObjectType *> &types = paletteTypes();
                if (types.size() < 2)
                    return std::string("too few templates");
                const CPoint p(6 * 32 + 16, 6 * 32 + 16);
                const CPoint cell = cellUnder(p);
                doc()->startTerrainPlacementOp(false, eTerrainGrass);
                doc()->terrainFill(cell.x - 5, cell.y - 5, cell.x + 5, cell.y + 5);
                doc()->endTerrainPlacementOp();
                const unsigned before = objectsOnMap();
                pointerAway();
                xtestClick(testWidget(w), paletteCell(1).x, paletteCell(1).y);
                const bool floating = pumpUntil([&] { return floats(*types[1]); }, kStateTimeoutMs);
                xtestClick(testWidget("mapeditwnd"), p.x, p.y);
                pumpUntil([] { return !mapEditWndPtr->hasFloatingObject(); }, kStateTimeoutMs);
                pumpPending();
                return expect(floating, "no object of the template floats") +
                       expect(!mapEditWndPtr->hasFloatingObject(), "still floating") +
                       expect(objectsOnMap() == before + 1, "not placed");
            }};
}

// Letting the button go over the palette leaves the new object floating and
// the map as it was.
TRow paletteReleaseRow()
{
    return {"objpalettewnd", "button_release_event", [](const char *w) {
                const std::vector<const TObjectType *> &types = paletteTypes();
                if (types.empty())
                    return std::string("no templates");
                const unsigned before = objectsOnMap();
                pointerAway();
                xtestMoveOnWidget(testWidget(w), paletteCell(0).x, paletteCell(0).y);
                xtestButton(1, true);
                const bool floating = pumpUntil([&] { return floats(*types[0]); }, kStateTimeoutMs);
                xtestButton(1, false);
                waitForSentInput();
                const bool stillFloating = floats(*types[0]);
                const bool unchanged = objectsOnMap() == before && !doc()->IsModified();
                mapEditWndPtr->dropUnexpectedFloater();
                pumpPending();
                return expect(floating, "nothing floats") + expect(stillFloating, "dropped on the release") +
                       expect(unchanged, "the map changed");
            }};
}

std::string paletteLabel()
{
    return gtk_label_get_text(GTK_LABEL(testWidget("objnamelabel")));
}

std::string shownName(const TObjectType &type)
{
    return gameTextToUtf8(TObjectPaletteWnd::templateName(type).c_str());
}

// Hovering over a template shows its name, cell after cell.
TRow paletteMotionRow()
{
    return {"objpalettewnd", "motion_notify_event", [](const char *w) {
                const std::vector<const TObjectType *> &types = paletteTypes();
                if (types.size() < 3)
                    return std::string("too few templates");
                pointerAway();
                std::string wrong;
                for (int index : {2, 0}) {
                    hoverOn(testWidget(w), paletteCell(index));
                    const std::string name = shownName(*types[index]);
                    pumpUntil([&] { return paletteLabel() == name; }, kStateTimeoutMs);
                    wrong += expect(paletteLabel() == name && objPaletteWndPtr->getHoverTool() == index,
                                    "shows \"" + paletteLabel() + "\" for \"" + name + "\"");
                }
                return wrong;
            }};
}

// Leaving the palette empties the name.
TRow paletteLeaveRow()
{
    return {"objpalettewnd", "leave_notify_event", [](const char *w) {
                const std::vector<const TObjectType *> &types = paletteTypes();
                if (types.empty())
                    return std::string("no templates");
                pointerAway();
                hoverOn(testWidget(w), paletteCell(0));
                const bool named = pumpUntil([&] { return paletteLabel() == shownName(*types[0]); }, kStateTimeoutMs);
                pointerAway();
                pumpUntil([] { return paletteLabel().empty(); }, kStateTimeoutMs);
                return expect(named, "no name shown") +
                       expect(paletteLabel().empty() && objPaletteWndPtr->getHoverTool() == -1,
                              "still shows \"" + paletteLabel() + "\"");
            }};
}

// The events of the drawing areas: the map editing window, the mini map,
// the object palette and the tile rulers.
std::vector<TRow> drawingAreaRows()
{
    return {
        mapMotionRow(),
        mapEnterRow(),
        mapLeaveRow(),
        configureRow("mapeditwnd", [] { mapEditWndPtr->OnSize(0, 64, 64); }, mapEditState),
        exposeRow("mapeditwnd", mapEditShown),
        miniMapPressRow(),
        miniMapReleaseRow(),
        miniMapMotionRow(),
        miniMapEnterRow(),
        configureRow("minimapwnd", [] { miniMapWndPtr->OnSize(0, 20, 30); },
                     [] { return sizeText(miniMapWndPtr->getPictureWidth(), miniMapWndPtr->getPictureHeight()); }),
        exposeRow("minimapwnd", miniMapShown),
        palettePressRow(),
        paletteReleaseRow(),
        paletteMotionRow(),
        paletteLeaveRow(),
        configureRow("objpalettewnd", [] { objPaletteWndPtr->OnSize(0, 198, 70); },
                     [] {
                         paletteTypes();
                         return sizeText(198, objPaletteWndPtr->getPictureHeight()) + " cells " +
                                std::to_string(objPaletteWndPtr->getEndTool() - objPaletteWndPtr->getFirstTool());
                     }),
        exposeRow("objpalettewnd", paletteShown),
        configureRow("hruler", [] { hRulerPtr->OnSize(0, 50, 10); }, [] { return rulerState(hRulerPtr); }),
        exposeRow("hruler", rulerShown([]() -> const TTileRuler * { return hRulerPtr; })),
        configureRow("vruler", [] { vRulerPtr->OnSize(0, 10, 50); }, [] { return rulerState(vRulerPtr); }),
        exposeRow("vruler", rulerShown([]() -> const TTileRuler * { return vRulerPtr; })),
    };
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

class MainWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The object clipboard file goes to a folder of the suite's own.
        s_home = makeTempFolder("cv-mainwin-home");
        g_setenv("HOME", s_home.c_str(), TRUE);
        requireDisplay();
        startEditorForTests();
    }
    static void TearDownTestSuite() { removeTempFolder(s_home); }
    void SetUp() override { resetMainWindow(); }
    void TearDown() override { resetMainWindow(); }

    static fs::path s_home;
};

fs::path MainWindowTest::s_home;

void runRows(const std::vector<TRow> &table)
{
    for (const TRow &row : table) {
        SCOPED_TRACE(row.widget);
        resetMainWindow();
        const std::string wrong = row.run(row.widget);
        EXPECT_EQ("", wrong) << row.widget << (row.signal ? std::string(" ") + row.signal : std::string());
    }
}

TEST_F(MainWindowTest, EveryRowChangesTheStateItNames)
{
    runRows(rows());
}

TEST_F(MainWindowTest, EveryDrawingAreaEventChangesTheStateItNames)
{
    runRows(drawingAreaRows());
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
    std::vector<TRow> all = rows();
    for (TRow &row : drawingAreaRows())
        all.push_back(std::move(row));
    for (const TRow &row : all) {
        GtkWidget *w = testWidget(row.widget);
        std::string signal = row.signal ? row.signal
                             : GTK_IS_MENU_ITEM(w)  ? "activate"
                             : GTK_IS_TOGGLE_BUTTON(w) ? "toggled"
                                                       : "clicked";
        covered.insert({row.widget, signal});
    }
    const std::vector<THandlerUse> uses = mainWindowHandlers();
    ASSERT_GT(uses.size(), 150u);
    for (const THandlerUse &u : uses)
        EXPECT_TRUE(covered.count({u.widget, u.signal})) << u.handler << " (" << u.widget << ", " << u.signal
                                                         << ") has no row";
}

} // namespace
