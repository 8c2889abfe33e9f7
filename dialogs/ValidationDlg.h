#ifndef CV_DIALOGS_VALIDATIONDLG_H
#define CV_DIALOGS_VALIDATIONDLG_H

// The validation window "validation_dlg": the map view's validate command
// shows the notes of the map in "validation_text"; the window is modeless
// and keeps the last notes until the next validation.

#include <gtk/gtk.h>

class TGameMap;

// Validates the map, puts the notes into the window and shows it.
void showMapValidation(const TGameMap &map);

extern "C" {
void on_validation_ok_clicked(GtkButton *button, gpointer data);
gboolean on_validation_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
