#ifndef CV_EDITOR_MAINWINDOW_H
#define CV_EDITOR_MAINWINDOW_H

// The handlers of "MainWindow": its menus, the tool bar and the mode bar,
// the toggle buttons of the tool notebook with their group rule, the
// notebook's page changes, the keys, and the events of the drawing areas,
// each turned into a call of the map view or of the window object that
// draws into the area (mapeditor.h holds the handles).
//
// Tool notebook pages: 0 terrain, 1 rivers, 2 roads, 3 eraser, 4 objects.
// The toggle buttons form five groups (brush sizes, terrain types, river
// types, road types, eraser sizes). The brush and eraser sizes share one
// current button (curBrushToggle), the terrain, river and road types
// another (curTypeToggle): the current button stays pressed when clicked,
// a newly pressed button becomes the current one, shows its page, releases
// the other buttons of its group and selects its tool in the map view.

#include <gtk/gtk.h>

// Bar visibility, one flag for each of "toolbar", "modebar", "statusbar".
extern bool bToolbarShown;
extern bool bModebarShown;
extern bool bStatusbarShown;

// The group rule, run first by every group button's "toggled" handler: true
// when the handler goes on (the button has just become the group's current
// one; the notebook then shows page).
bool notebook_toggle(GtkToggleButton *button, gint page, GtkToggleButton **current);

// The brush (eraser) size the toggles of the terrain (eraser) page show,
// given to the map view; the 2x2 button is pressed when none is.
void updateTerrainBrush();
void updateEraserBrush();

// Makes the map view show the surface.
void showSurfaceLevel();

// The main window after the map view has changed the level it shows (the
// view calls it wherever that happens: the level button and the View menu,
// Find, undo and redo, the map specifications, New and Open): the level
// button pressed exactly while the second level is shown, without its
// handler running, and the map editing window told its size again,
// keeping its picture.
void mainWindowShowsLevel(bool bSecondLevel);

// The main window after the grid or the passability hatching has been
// switched on or off in every view (TMapView::setViewGrid and
// setViewPassability call them, whichever path switched it: the button, the
// View menu's item, a test): the button pressed exactly while it is shown,
// without its handler running.
void mainWindowShowsGrid(bool bShown);
void mainWindowShowsPassability(bool bShown);

// The level button after the number of the map's levels may have changed
// (undo, redo, the map specifications): sensitive only with two levels.
// A map of one level has its surface shown, so the button is released
// already.
void levelButtonFollowsMap(bool bTwoLevels);

extern "C" {
// File menu and tool bar file buttons.
void on_menuitem_file_new_activate(GtkMenuItem *item, gpointer data);
void on_menuitem_file_open_activate(GtkMenuItem *item, gpointer data);
void on_menuitem_file_save_activate(GtkMenuItem *item, gpointer data);
void on_menuitem_file_saveas_activate(GtkMenuItem *item, gpointer data);
void on_menuitem_file_importtext_activate(GtkMenuItem *item, gpointer data);
void on_menuitem_file_exporttext_activate(GtkMenuItem *item, gpointer data);
void on_menuitem_file_exit_activate(GtkMenuItem *item, gpointer data);
void on_new_button_clicked(GtkButton *button, gpointer data);
void on_open_button_clicked(GtkButton *button, gpointer data);
void on_save_button_clicked(GtkButton *button, gpointer data);
void on_abort_button_clicked(GtkButton *button, gpointer data);

void on_underground_button_toggled(GtkToggleButton *button, gpointer data);
void on_grid_button_toggled(GtkToggleButton *button, gpointer data);
void on_passability_button_toggled(GtkToggleButton *button, gpointer data);

void on_menuitem_view_toolbar_activate(GtkMenuItem *item, gpointer data);
void on_menuitem_view_modebar_activate(GtkMenuItem *item, gpointer data);
void on_menuitem_view_statusbar_activate(GtkMenuItem *item, gpointer data);

void on_toolnotebook_switch_page(GtkNotebook *notebook, gpointer page, guint pageNum, gpointer data);

gboolean on_MainWindow_key_press_event(GtkWidget *widget, GdkEventKey *event, gpointer data);
gboolean on_MainWindow_key_release_event(GtkWidget *widget, GdkEventKey *event, gpointer data);
}

#endif
