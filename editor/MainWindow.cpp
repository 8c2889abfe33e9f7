#include "MainWindow.h"

#include "Assert.h"
#include "CommandRule.h"
#include "FileCommands.h"
#include "MapEditWnd.h"
#include "MapView.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <gdk/gdkkeysyms.h>

bool bToolbarShown = true;
bool bModebarShown = true;
bool bStatusbarShown = true;

// ---------------------------------------------------------------- toggle groups

namespace {

typedef void (TMapView::*TViewCommand)();

struct TToggleGroup {
    gint page;
    GtkToggleButton **current;
    unsigned count;
    const char *names[10];
    TViewCommand commands[10];
};

const TToggleGroup kBrushSizes = {
    0, &curBrushToggle, 4,
    {"1x1brushtoggle", "2x2brushtoggle", "4x4brushtoggle", "fillbrushtoggle"},
    {&TMapView::OnToolsTerrain1x1, &TMapView::OnToolsTerrain2x2, &TMapView::OnToolsTerrain4x4,
     &TMapView::OnToolsTerrainFill}};

const TToggleGroup kTerrainTypes = {
    0, &curTypeToggle, 10,
    {"dirttoggle", "sandtoggle", "grasstoggle", "snowtoggle", "swamptoggle", "roughtoggle", "subterraneantoggle",
     "lavatoggle", "watertoggle", "rocktoggle"},
    {&TMapView::OnToolsTerrainDirt, &TMapView::OnToolsTerrainSand, &TMapView::OnToolsTerrainGrass,
     &TMapView::OnToolsTerrainSnow, &TMapView::OnToolsTerrainSwamp, &TMapView::OnToolsTerrainRough,
     &TMapView::OnToolsTerrainSubterranean, &TMapView::OnToolsTerrainLava, &TMapView::OnToolsTerrainWater,
     &TMapView::OnToolsTerrainRock}};

const TToggleGroup kRiverTypes = {
    1, &curTypeToggle, 4,
    {"clearrivtoggle", "icyrivtoggle", "muddyrivtoggle", "lavarivtoggle"},
    {&TMapView::OnToolsRiversClear, &TMapView::OnToolsRiversIcy, &TMapView::OnToolsRiversMuddy,
     &TMapView::OnToolsRiversLava}};

const TToggleGroup kRoadTypes = {
    2, &curTypeToggle, 3,
    {"dirtroadtoggle", "gravelroadtoggle", "cobblestoneroadtoggle"},
    {&TMapView::OnToolsRoadsDirt, &TMapView::OnToolsRoadsGravel, &TMapView::OnToolsRoadsCobblestone}};

const TToggleGroup kEraserSizes = {
    3, &curBrushToggle, 4,
    {"1x1erasertoggle", "2x2erasertoggle", "4x4erasertoggle", "fillerasertoggle"},
    {&TMapView::OnToolsErase1x1, &TMapView::OnToolsErase2x2, &TMapView::OnToolsErase4x4,
     &TMapView::OnToolsEraseFill}};

GtkToggleButton *toggle(const char *name)
{
    return GTK_TOGGLE_BUTTON(_widget(name));
}

bool isActive(GtkToggleButton *b)
{
    return gtk_toggle_button_get_active(b) != FALSE;
}

void groupToggled(const TToggleGroup &group, unsigned index, GtkToggleButton *button)
{
    guardHandler("toggled", [&] {
        if (!mapViewPtr)
            return;
        // A new choice asks the command rule; a refused one is let go again
        // (its handler then finds it released and does nothing).
        if (button != *group.current && isActive(button)) {
            const bool samePage = gtk_notebook_get_current_page(toolNotebook) == group.page;
            if (!mapViewPtr->beginCommand(samePage ? TCommandKind::eUse : TCommandKind::eChange)) {
                gtk_toggle_button_set_active(button, FALSE);
                return;
            }
        }
        if (!notebook_toggle(button, group.page, group.current))
            return;
        for (unsigned i = 0; i < group.count; ++i)
            if (i != index)
                gtk_toggle_button_set_active(toggle(group.names[i]), FALSE);
        (mapViewPtr->*group.commands[index])();
    });
}

// The first pressed size button of a group, or -1.
int pressedSize(const TToggleGroup &group)
{
    for (unsigned i = 0; i < group.count; ++i)
        if (isActive(toggle(group.names[i])))
            return static_cast<int>(i);
    return -1;
}

void restoreBrush(const TToggleGroup &group)
{
    const int i = pressedSize(group);
    if (i < 0)
        gtk_toggle_button_set_active(toggle(group.names[1]), TRUE);
    else
        (mapViewPtr->*group.commands[i])();
}

// A tool page and its command: another page's switch asks the command rule
// as a change of mode (on_toolnotebook_switch_page), a choice on the page
// shown as the use of a tool.
void showToolPage(gint page, TViewCommand command)
{
    if (gtk_notebook_get_current_page(toolNotebook) == page) {
        if (!mapViewPtr->beginCommand(TCommandKind::eUse))
            return;
    } else {
        gtk_notebook_set_current_page(toolNotebook, page);
        if (gtk_notebook_get_current_page(toolNotebook) != page)
            return;
    }
    (mapViewPtr->*command)();
}

void showObjectsPage(TViewCommand command)
{
    showToolPage(4, command);
}

template <class F>
void run(const char *handler, F body)
{
    guardHandler(handler, [&] {
        if (mapViewPtr)
            body();
    });
}

const TToggleGroup *const kToggleGroups[] = {&kBrushSizes, &kTerrainTypes, &kRiverTypes, &kRoadTypes,
                                             &kEraserSizes};

// The menu's choice of a group button: pressed, so that its handler selects
// it. A button still pressed from before that is not its group's current
// one is selected as if it had just been pressed. The current button, whose
// tool is its page's choice already, has its page shown with that tool
// chosen, as another button's choice would.
void selectToggle(const char *name)
{
    GtkToggleButton *b = toggle(name);
    if (!isActive(b)) {
        gtk_toggle_button_set_active(b, TRUE);
        return;
    }
    for (const TToggleGroup *group : kToggleGroups)
        for (unsigned i = 0; i < group->count; ++i)
            if (toggle(group->names[i]) == b) {
                if (b == *group->current)
                    run("selectToggle", [group, i] { showToolPage(group->page, group->commands[i]); });
                else
                    gtk_toggle_button_toggled(b);
                return;
            }
}

// A command of the map editing window, once the command rule lets it run.
template <class F>
void runOnEditWnd(const char *handler, TCommandKind kind, F body, const std::function<bool()> &willChange = nullptr)
{
    guardHandler(handler, [&] {
        if (mapEditWndPtr && mapViewPtr && mapViewPtr->beginCommand(kind, willChange))
            body(mapEditWndPtr);
    });
}

// Delete, cut and properties: without a selected object they do nothing.
bool hasSelection()
{
    return mapEditWndPtr->getSelectedObjectID() != 0;
}

// Paste: without an object in the clipboard file it does nothing (but say so).
bool clipboardHoldsObject()
{
    return mapEditWndPtr->clipboardHoldsObject();
}

void zoomIn()
{
    if (TMapView::_s_zoom > 0)
        TMapView::setZoom(static_cast<TZoom>(TMapView::_s_zoom - 1));
}

void zoomOut()
{
    if (TMapView::_s_zoom + 1 <= 2)
        TMapView::setZoom(static_cast<TZoom>(TMapView::_s_zoom + 1));
}

void flipBar(GtkMenuItem *item, const char *bar, bool *shown)
{
    if (*shown) {
        gtk_item_deselect(GTK_ITEM(item));
        gtk_widget_hide(_widget(bar));
    } else {
        gtk_item_select(GTK_ITEM(item));
        gtk_widget_show(_widget(bar));
    }
    *shown = !*shown;
}

} // namespace

bool notebook_toggle(GtkToggleButton *button, gint page, GtkToggleButton **current)
{
    if (button == *current) {
        // The current button cannot be released by clicking it.
        if (!isActive(button))
            gtk_toggle_button_set_active(button, TRUE);
        return false;
    }
    if (!isActive(button))
        return false;
    *current = button;
    if (gtk_notebook_get_current_page(toolNotebook) != page)
        gtk_notebook_set_current_page(toolNotebook, page);
    return true;
}

void updateTerrainBrush()
{
    restoreBrush(kBrushSizes);
}

void updateEraserBrush()
{
    restoreBrush(kEraserSizes);
}

namespace {

// A toggle button of the tool bar pressed exactly while what it switches is
// shown, without its handler running: the handler switches the display, and
// the display is switched already.
void toolBarButtonShows(const char *name, void (*handler)(GtkToggleButton *, gpointer), bool bShown)
{
    GtkToggleButton *b = toggle(name);
    if (isActive(b) != bShown) {
        g_signal_handlers_block_by_func(b, reinterpret_cast<gpointer>(handler), nullptr);
        gtk_toggle_button_set_active(b, bShown ? TRUE : FALSE);
        g_signal_handlers_unblock_by_func(b, reinterpret_cast<gpointer>(handler), nullptr);
    }
}

void levelButtonShowsLevel(bool bSecondLevel)
{
    toolBarButtonShows("underground_button", on_underground_button_toggled, bSecondLevel);
}

} // namespace

void mainWindowShowsGrid(bool bShown)
{
    toolBarButtonShows("grid_button", on_grid_button_toggled, bShown);
}

void mainWindowShowsPassability(bool bShown)
{
    toolBarButtonShows("passability_button", on_passability_button_toggled, bShown);
}

void mainWindowShowsLevel(bool bSecondLevel)
{
    levelButtonShowsLevel(bSecondLevel);
    resizeMapEditWnd(1);
}

void levelButtonFollowsMap(bool bTwoLevels)
{
    gtk_widget_set_sensitive(_widget("underground_button"), bTwoLevels);
}

void showSurfaceLevel()
{
    if (mapViewPtr->getViewUnderground())
        mapViewPtr->OnViewUnderground();
}

extern "C" {

// ---------------------------------------------------------------- group buttons

void on_1x1brushtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kBrushSizes, 0, b); }
void on_2x2brushtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kBrushSizes, 1, b); }
void on_4x4brushtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kBrushSizes, 2, b); }
void on_fillbrushtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kBrushSizes, 3, b); }
void on_dirttoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 0, b); }
void on_sandtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 1, b); }
void on_grasstoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 2, b); }
void on_snowtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 3, b); }
void on_swamptoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 4, b); }
void on_roughtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 5, b); }
void on_subterraneantoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 6, b); }
void on_lavatoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 7, b); }
void on_watertoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 8, b); }
void on_rocktoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kTerrainTypes, 9, b); }
void on_clearrivtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kRiverTypes, 0, b); }
void on_icyrivtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kRiverTypes, 1, b); }
void on_muddyrivtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kRiverTypes, 2, b); }
void on_lavarivtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kRiverTypes, 3, b); }
void on_dirtroadtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kRoadTypes, 0, b); }
void on_gravelroadtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kRoadTypes, 1, b); }
void on_cobblestoneroadtoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kRoadTypes, 2, b); }
void on_1x1erasertoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kEraserSizes, 0, b); }
void on_2x2erasertoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kEraserSizes, 1, b); }
void on_4x4erasertoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kEraserSizes, 2, b); }
void on_fillerasertoggle_toggled(GtkToggleButton *b, gpointer) { groupToggled(kEraserSizes, 3, b); }

void on_toolnotebook_switch_page(GtkNotebook *notebook, gpointer, guint pageNum, gpointer)
{
    run("on_toolnotebook_switch_page", [&] {
        // Another page is another mode: a refused change keeps the page
        // shown (this handler runs before the notebook switches).
        if (!mapViewPtr->beginCommand(TCommandKind::eChange)) {
            g_signal_stop_emission_by_name(notebook, "switch-page");
            return;
        }
        switch (pageNum) {
        case 0:
            mapViewPtr->OnToolsTerrain();
            updateTerrainBrush();
            break;
        case 1:
            mapViewPtr->OnToolsRivers();
            break;
        case 2:
            mapViewPtr->OnToolsRoads();
            break;
        case 3:
            mapViewPtr->OnToolsErase();
            updateEraserBrush();
            break;
        case 4:
            mapViewPtr->OnToolsObjects();
            break;
        default:
            CV_ASSERT_TEXT(false, "0");
        }
    });
}

// ---------------------------------------------------------------- File menu

void on_menuitem_file_new_activate(GtkMenuItem *, gpointer) { run("on_menuitem_file_new_activate", [] { new_request(); }); }
void on_menuitem_file_open_activate(GtkMenuItem *, gpointer) { run("on_menuitem_file_open_activate", [] { open_request(); }); }
void on_menuitem_file_save_activate(GtkMenuItem *, gpointer)
{
    run("on_menuitem_file_save_activate", [] { save_request(currentFileName); });
}
void on_menuitem_file_saveas_activate(GtkMenuItem *, gpointer)
{
    run("on_menuitem_file_saveas_activate", [] { save_request(nullptr); });
}
void on_menuitem_file_importtext_activate(GtkMenuItem *, gpointer)
{
    run("on_menuitem_file_importtext_activate", [] {
        if (mapViewPtr->beginCommand(TCommandKind::eUse))
            showImportTextDialog();
    });
}
void on_menuitem_file_exporttext_activate(GtkMenuItem *, gpointer)
{
    run("on_menuitem_file_exporttext_activate", [] {
        if (mapViewPtr->beginCommand(TCommandKind::eUse))
            showExportTextDialog();
    });
}
void on_menuitem_file_exit_activate(GtkMenuItem *, gpointer)
{
    guardHandler("on_menuitem_file_exit_activate", [] { terminate_mapeditor(); });
}

// ---------------------------------------------------------------- Edit menu

void on_menuitem_edit_undo_activate(GtkMenuItem *, gpointer) { run("on_menuitem_edit_undo_activate", [] { mapViewPtr->OnEditUndo(); }); }
void on_menuitem_edit_redo_activate(GtkMenuItem *, gpointer) { run("on_menuitem_edit_redo_activate", [] { mapViewPtr->OnEditRedo(); }); }
void on_menuitem_edit_cut_activate(GtkMenuItem *, gpointer) { runOnEditWnd("on_menuitem_edit_cut_activate", TCommandKind::eChange, [](TMapEditWnd *w) { w->OnEditCut(); }, hasSelection); }
void on_menuitem_edit_copy_activate(GtkMenuItem *, gpointer) { runOnEditWnd("on_menuitem_edit_copy_activate", TCommandKind::eUse, [](TMapEditWnd *w) { w->OnEditCopy(); }); }
void on_menuitem_edit_paste_activate(GtkMenuItem *, gpointer) { runOnEditWnd("on_menuitem_edit_paste_activate", TCommandKind::eChange, [](TMapEditWnd *w) { w->OnEditPaste(); }, clipboardHoldsObject); }
void on_menuitem_edit_delete_activate(GtkMenuItem *, gpointer) { runOnEditWnd("on_menuitem_edit_delete_activate", TCommandKind::eChange, [](TMapEditWnd *w) { w->OnEditDelete(); }, hasSelection); }
void on_menuitem_edit_properties_activate(GtkMenuItem *, gpointer)
{
    runOnEditWnd("on_menuitem_edit_properties_activate", TCommandKind::eChange, [](TMapEditWnd *w) { w->OnEditProperties(); }, hasSelection);
}
void on_menuitem_edit_find_activate(GtkMenuItem *, gpointer) { run("on_menuitem_edit_find_activate", [] { mapViewPtr->OnEditFind(); }); }
void on_menuitem_edit_findagain_activate(GtkMenuItem *, gpointer)
{
    run("on_menuitem_edit_findagain_activate", [] { mapViewPtr->OnEditFindNext(); });
}

// ---------------------------------------------------------------- View menu

void on_menuitem_view_zoomin_activate(GtkMenuItem *, gpointer) { run("on_menuitem_view_zoomin_activate", [] { zoomIn(); }); }
void on_menuitem_view_zoomout_activate(GtkMenuItem *, gpointer) { run("on_menuitem_view_zoomout_activate", [] { zoomOut(); }); }
void on_menuitem_view_underground_activate(GtkMenuItem *, gpointer)
{
    g_signal_emit_by_name(_widget("underground_button"), "toggled");
}
void on_menuitem_view_grid_activate(GtkMenuItem *, gpointer)
{
    g_signal_emit_by_name(_widget("grid_button"), "toggled");
}
void on_menuitem_view_passability_activate(GtkMenuItem *, gpointer)
{
    g_signal_emit_by_name(_widget("passability_button"), "toggled");
}
void on_menuitem_view_objectanimation_activate(GtkMenuItem *, gpointer)
{
    bObjectAnimation = !bObjectAnimation;
    flipTimer();
}
void on_menuitem_view_terrainanimation_activate(GtkMenuItem *, gpointer)
{
    bTerrainAnimation = !bTerrainAnimation;
    flipTimer();
}
void on_menuitem_view_toolbar_activate(GtkMenuItem *item, gpointer) { flipBar(item, "toolbar", &bToolbarShown); }
void on_menuitem_view_modebar_activate(GtkMenuItem *item, gpointer) { flipBar(item, "modebar", &bModebarShown); }
void on_menuitem_view_statusbar_activate(GtkMenuItem *item, gpointer) { flipBar(item, "statusbar", &bStatusbarShown); }

// ---------------------------------------------------------------- Tools menu

void on_menuitem_tools_terrain_1x1_activate(GtkMenuItem *, gpointer) { selectToggle("1x1brushtoggle"); }
void on_menuitem_tools_terrain_2x2_activate(GtkMenuItem *, gpointer) { selectToggle("2x2brushtoggle"); }
void on_menuitem_tools_terrain_4x4_activate(GtkMenuItem *, gpointer) { selectToggle("4x4brushtoggle"); }
void on_menuitem_tools_terrain_fill_activate(GtkMenuItem *, gpointer) { selectToggle("fillbrushtoggle"); }
void on_menuitem_tools_terrain_dirt_acivate(GtkMenuItem *, gpointer) { selectToggle("dirttoggle"); }
void on_menuitem_tools_terrain_sand_activate(GtkMenuItem *, gpointer) { selectToggle("sandtoggle"); }
void on_menuitem_tools_terrain_grass_activate(GtkMenuItem *, gpointer) { selectToggle("grasstoggle"); }
void on_menuitem_tools_terrain_snow_activate(GtkMenuItem *, gpointer) { selectToggle("snowtoggle"); }
void on_menuitem_tools_terrain_swamp_activate(GtkMenuItem *, gpointer) { selectToggle("swamptoggle"); }
void on_menuitem_tools_terrain_rough_activate(GtkMenuItem *, gpointer) { selectToggle("roughtoggle"); }
void on_menuitem_tools_terrain_subterranean_activate(GtkMenuItem *, gpointer) { selectToggle("subterraneantoggle"); }
void on_menuitem_tools_terrain_lava_activate(GtkMenuItem *, gpointer) { selectToggle("lavatoggle"); }
void on_menuitem_tools_terrain_water_activate(GtkMenuItem *, gpointer) { selectToggle("watertoggle"); }
void on_menuitem_tools_terrain_rock_activate(GtkMenuItem *, gpointer) { selectToggle("rocktoggle"); }
void on_menuitem_tools_rivers_clear_activate(GtkMenuItem *, gpointer) { selectToggle("clearrivtoggle"); }
void on_menuitem_tools_rivers_icy_activate(GtkMenuItem *, gpointer) { selectToggle("icyrivtoggle"); }
void on_menuitem_tools_rivers_muddy_activate(GtkMenuItem *, gpointer) { selectToggle("muddyrivtoggle"); }
void on_menuitem_tools_rivers_lava_activate(GtkMenuItem *, gpointer) { selectToggle("lavarivtoggle"); }
void on_menuitem_tools_roads_dirt_activate(GtkMenuItem *, gpointer) { selectToggle("dirtroadtoggle"); }
void on_menuitem_tools_roads_gravel_activate(GtkMenuItem *, gpointer) { selectToggle("gravelroadtoggle"); }
void on_menuitem_tools_roads_cobblestone_activate(GtkMenuItem *, gpointer) { selectToggle("cobblestoneroadtoggle"); }
void on_menuitem_tools_erase_1x1_activate(GtkMenuItem *, gpointer) { selectToggle("1x1erasertoggle"); }
void on_menuitem_tools_erase_2x2_activate(GtkMenuItem *, gpointer) { selectToggle("2x2erasertoggle"); }
void on_menuitem_tools_erase_4x4_activate(GtkMenuItem *, gpointer) { selectToggle("4x4erasertoggle"); }
void on_menuitem_tools_erase_fill_activate(GtkMenuItem *, gpointer) { selectToggle("fillerasertoggle"); }

#define CV_OBJECTS_PAGE_HANDLER(handler, command)                                                                      \
    void handler(GtkWidget *, gpointer) { run(#handler, [] { showObjectsPage(&TMapView::command); }); }

CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_dirt_activate, OnToolsObjectsDirt)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_sand_activate, OnToolsObjectsSand)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_grass_activate, OnToolsObjectsGrass)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_snow_activate, OnToolsObjectsSnow)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_swamp_activate, OnToolsObjectsSwamp)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_rough_activate, OnToolsObjectsRough)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_subterranean_activate, OnToolsObjectsSubterranean)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_lava_activate, OnToolsObjectsLava)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_water_activate, OnToolsObjectsWater)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_allterain_activate, OnToolsObjectsAllTerrain)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_towns_activate, OnToolsObjectsTowns)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_monsters_activate, OnToolsObjectsMonsters)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_heroes_activate, OnToolsObjectsHeroes)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_artifacts_activate, OnToolsObjectsArtifacts)
CV_OBJECTS_PAGE_HANDLER(on_menuitem_tools_objects_treasures_activate, OnToolsObjectsTreasures)
// The mode bar's object buttons.
CV_OBJECTS_PAGE_HANDLER(on_placedirt_button_clicked, OnToolsObjectsDirt)
CV_OBJECTS_PAGE_HANDLER(on_placesand_button_clicked, OnToolsObjectsSand)
CV_OBJECTS_PAGE_HANDLER(on_placegrass_button_clicked, OnToolsObjectsGrass)
CV_OBJECTS_PAGE_HANDLER(on_placesnow_button_clicked, OnToolsObjectsSnow)
CV_OBJECTS_PAGE_HANDLER(on_swamp_button_clicked, OnToolsObjectsSwamp)
CV_OBJECTS_PAGE_HANDLER(on_rough_button_clicked, OnToolsObjectsRough)
CV_OBJECTS_PAGE_HANDLER(on_subterranean_button_clicked, OnToolsObjectsSubterranean)
CV_OBJECTS_PAGE_HANDLER(on_lava_button_clicked, OnToolsObjectsLava)
CV_OBJECTS_PAGE_HANDLER(on_water_button_clicked, OnToolsObjectsWater)
CV_OBJECTS_PAGE_HANDLER(on_allterrain_button_clicked, OnToolsObjectsAllTerrain)
CV_OBJECTS_PAGE_HANDLER(on_towns_button_clicked, OnToolsObjectsTowns)
CV_OBJECTS_PAGE_HANDLER(on_monsters_button_clicked, OnToolsObjectsMonsters)
CV_OBJECTS_PAGE_HANDLER(on_heroes_button_clicked, OnToolsObjectsHeroes)
CV_OBJECTS_PAGE_HANDLER(on_artifacts_button_clicked, OnToolsObjectsArtifacts)
CV_OBJECTS_PAGE_HANDLER(on_treasures_button_clicked, OnToolsObjectsTreasures)
#undef CV_OBJECTS_PAGE_HANDLER

void on_menuitem_tools_mapspecifications_activate(GtkMenuItem *, gpointer)
{
    run("on_menuitem_tools_mapspecifications_activate", [] { mapViewPtr->OnToolsMapSpecifications(); });
}
void on_menuitem_tools_validatemap_activate(GtkMenuItem *, gpointer)
{
    run("on_menuitem_tools_validatemap_activate", [] { mapViewPtr->OnToolsValidateMap(); });
}
void on_menuitem_tools_options_activate(GtkMenuItem *, gpointer)
{
    run("on_menuitem_tools_options_activate", [] { showOptionsDialog(); });
}

// ---------------------------------------------------------------- Player menu

void on_menuitem_player_none_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersNone(); }); }
void on_menuitem_player_1_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersPlayer1(); }); }
void on_menuitem_player_2_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersPlayer2(); }); }
void on_menuitem_player_3_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersPlayer3(); }); }
void on_menuitem_player_4_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersPlayer4(); }); }
void on_menuitem_player_5_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersPlayer5(); }); }
void on_menuitem_player_6_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersPlayer6(); }); }
void on_menuitem_player_7_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersPlayer7(); }); }
void on_menuitem_player_8_activate(GtkMenuItem *, gpointer) { run("player", [] { mapViewPtr->OnPlayersPlayer8(); }); }

// ---------------------------------------------------------------- Help menu

void on_menuitem_help_about_activate(GtkMenuItem *, gpointer) { showAboutDialog(); }

// ---------------------------------------------------------------- tool bar

void on_new_button_clicked(GtkButton *, gpointer) { run("on_new_button_clicked", [] { new_request(); }); }
void on_open_button_clicked(GtkButton *, gpointer) { run("on_open_button_clicked", [] { open_request(); }); }
void on_save_button_clicked(GtkButton *, gpointer) { run("on_save_button_clicked", [] { save_request(currentFileName); }); }
void on_undo_button_clicked(GtkButton *, gpointer) { run("on_undo_button_clicked", [] { mapViewPtr->OnEditUndo(); }); }
void on_redo_button_clicked(GtkButton *, gpointer) { run("on_redo_button_clicked", [] { mapViewPtr->OnEditRedo(); }); }
void on_clear_button_clicked(GtkButton *, gpointer) { runOnEditWnd("on_clear_button_clicked", TCommandKind::eChange, [](TMapEditWnd *w) { w->OnEditDelete(); }, hasSelection); }
// The buttons do what the Edit menu's items of the same names do.
void on_cut_button_clicked(GtkButton *, gpointer) { runOnEditWnd("on_cut_button_clicked", TCommandKind::eChange, [](TMapEditWnd *w) { w->OnEditCut(); }, hasSelection); }
void on_copy_button_clicked(GtkButton *, gpointer) { runOnEditWnd("on_copy_button_clicked", TCommandKind::eUse, [](TMapEditWnd *w) { w->OnEditCopy(); }); }
void on_paste_button_clicked(GtkButton *, gpointer) { runOnEditWnd("on_paste_button_clicked", TCommandKind::eChange, [](TMapEditWnd *w) { w->OnEditPaste(); }, clipboardHoldsObject); }
void on_properties_button_clicked(GtkButton *, gpointer)
{
    runOnEditWnd("on_properties_button_clicked", TCommandKind::eChange, [](TMapEditWnd *w) { w->OnEditProperties(); }, hasSelection);
}
void on_zoomin_button_clicked(GtkButton *, gpointer) { run("on_zoomin_button_clicked", [] { zoomIn(); }); }
void on_zoomout_button_clicked(GtkButton *, gpointer) { run("on_zoomout_button_clicked", [] { zoomOut(); }); }

void on_underground_button_toggled(GtkToggleButton *, gpointer)
{
    run("on_underground_button_toggled", [] {
        mapViewPtr->OnViewUnderground();
        // A refused switch leaves the level as it was: the button shows it
        // again (a switch has put the button right itself).
        levelButtonShowsLevel(mapViewPtr->getViewUnderground());
    });
}
// The grid and passability switches, from the button or the View menu's
// item (which gives the button's "toggled" without pressing it): the
// display switches once, and the button then shows it (the view tells the
// main window, mainWindowShowsGrid and mainWindowShowsPassability).
void on_grid_button_toggled(GtkToggleButton *, gpointer)
{
    run("on_grid_button_toggled", [] { TMapView::setViewGrid(!TMapView::getViewGrid()); });
}
void on_passability_button_toggled(GtkToggleButton *, gpointer)
{
    run("on_passability_button_toggled", [] { TMapView::setViewPassability(!TMapView::getViewPassability()); });
}

// Asks about unsaved changes as Exit does.
void on_abort_button_clicked(GtkButton *, gpointer)
{
    guardHandler("on_abort_button_clicked", [] { terminate_mapeditor(); });
}

// ---------------------------------------------------------------- mode bar

void on_placeterrain_button_clicked(GtkButton *, gpointer)
{
    run("on_placeterrain_button_clicked", [] { showToolPage(0, &TMapView::OnToolsTerrain); });
}
void on_placerivers_button_clicked(GtkButton *, gpointer)
{
    run("on_placerivers_button_clicked", [] { showToolPage(1, &TMapView::OnToolsRivers); });
}
void on_placeroads_button_clicked(GtkButton *, gpointer)
{
    run("on_placeroads_button_clicked", [] { showToolPage(2, &TMapView::OnToolsRoads); });
}
void on_eraseobjects_button_clicked(GtkButton *, gpointer)
{
    run("on_eraseobjects_button_clicked", [] { showToolPage(3, &TMapView::OnToolsErase); });
}

// ---------------------------------------------------------------- keys

gboolean on_MainWindow_key_press_event(GtkWidget *, GdkEventKey *event, gpointer)
{
    runOnEditWnd("on_MainWindow_key_press_event", TCommandKind::eLook, [event](TMapEditWnd *w) {
        switch (event->keyval) {
        case GDK_Left:
        case GDK_KP_Left:
            w->OnHScroll(49);
            break;
        case GDK_Right:
        case GDK_KP_Right:
            w->OnHScroll(48);
            break;
        case GDK_Up:
        case GDK_KP_Up:
            w->OnVScroll(52);
            break;
        case GDK_Down:
        case GDK_KP_Down:
            w->OnVScroll(53);
            break;
        case GDK_Page_Up:
        case GDK_KP_Page_Up:
            w->OnVScroll(54);
            break;
        case GDK_Page_Down:
        case GDK_KP_Page_Down:
            w->OnVScroll(55);
            break;
        default:
            break;
        }
    });
    return FALSE;
}

gboolean on_MainWindow_key_release_event(GtkWidget *, GdkEventKey *event, gpointer)
{
    gboolean handled = FALSE;
    g_signal_emit_by_name(_widget("maphscroll"), "key-release-event", event, &handled);
    g_signal_emit_by_name(_widget("mapvscroll"), "key-release-event", event, &handled);
    return FALSE;
}

} // extern "C"
