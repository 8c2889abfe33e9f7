#ifndef CV_EDITOR_FILECOMMANDS_H
#define CV_EDITOR_FILECOMMANDS_H

// The File menu's commands (new, open, save, save as, text import and
// export) and the main window's own dialogs: the file selections
// "open_map_dlg", "save_map_dlg", "import_text_dlg" and "export_text_dlg",
// "new_map_dlg", "options_dlg" and "about_dlg". They work on the document of
// the map view and on currentFileName (mapeditor.h).
//
// The open, new, import, export, options and about dialogs are not modal:
// their OK handlers do the work. The save dialog is modal: save_request
// waits for its answer.
//
// No unsaved work is lost without a question: new, open, Exit, the tool
// bar's abort button and closing the main window ask "Save current map?"
// when the map is modified; yes saves first (the command stops when that
// save does not happen), no goes on, and closing the question stops the
// command. Saving goes through the document's safe save, so the old file
// keeps every byte unless the new one is complete; a failed save leaves the
// map modified and the editor running.
//
// The Open and Save windows start in the folder of the map last opened or
// saved in the run, however its name was given (chosen in the window, typed
// whole, or on the command line); before the first, in the folder they last
// showed, at first the folder the editor runs in. The text windows stay in
// the folder they last showed.
//
// Each command and each OK that changes or writes the map first asks the
// map view's command rule (CommandRule.h): while a gesture holds the map it
// is refused with a beep (its window stays up), and a floating new object
// goes only when the map does or changes: it is dropped when the map is
// replaced or ended and just before it takes the texts of a text import,
// and left alone by a save and by a command that ends keeping the map (a
// question closed, a save not done, a map file or a text file that cannot
// be opened or is refused).

#include <gtk/gtk.h>

#include <string>

// The save dialog's state: set when it ends; whether it saved.
extern bool saveDlgDone;
extern bool saveDlgResult;

// Sets up the four file windows once, at start-up: no pop-up of theirs
// keeps GTK's grab while it is off the screen.
void setUpFileWindows();

// The name with the extension (".cvm", ".txt") appended unless the text
// from the name's last "." to its end is that extension, compared without
// regard to ASCII case.
std::string nameWithExtension(const char *name, const char *extension);

// Whether a map file may be written at path without touching it first: the
// folder lets the user create files and an existing file (or the file a
// link names) is a regular file the user may write.
bool canWriteMapFile(const char *path);

// Saves the map to path; "Couldn't open "%s"!" when the file cannot be
// written there. True when the map was saved.
bool doSave(const char *path);
// With a name, saves there; without one (null) asks for a name in the save
// dialog. True when the map was saved; false at once (with a beep) while a
// gesture holds the map.
bool save_request(const char *path);
// Opens a map file, trying the name with ".cvm" appended when the name
// itself does not open. The open map stays when neither opens or the file
// is refused. True when a map was opened.
bool doOpen(const char *path);
// The New and Open commands: the save question, then the dialog.
void new_request();
void open_request();

// New, Open and Exit before they let the map go: the command rule first
// (refused with a beep while a gesture holds the map), then "Save current
// map?" when the map is modified, saving on yes. True when the map may go:
// not modified, no, or yes and saved. Neither the question nor its answer
// changes the map, so a floating new object stays: New's and Open's windows
// show next (the object goes when their OK lets the map go), and Exit ends
// the editor.
bool mayLetTheMapGo();

// The dialogs of the File, Tools and Help menus.
void showImportTextDialog();
void showExportTextDialog();
void showOptionsDialog();
void showAboutDialog();

// Tells the map editing window the allocated size of "mapeditwnd" (type 1:
// only the shown level changed, the window keeps its picture).
void resizeMapEditWnd(unsigned type);

extern "C" {
void on_open_map_ok_clicked(GtkButton *button, gpointer data);
void on_open_map_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_open_map_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_save_map_ok_clicked(GtkButton *button, gpointer data);
void on_save_map_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_save_map_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_new_map_ok_clicked(GtkButton *button, gpointer data);
void on_new_map_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_new_map_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_import_text_ok_clicked(GtkButton *button, gpointer data);
void on_import_text_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_import_text_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_export_text_ok_clicked(GtkButton *button, gpointer data);
void on_export_text_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_export_text_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_options_apply_clicked(GtkButton *button, gpointer data);
void on_options_ok_clicked(GtkButton *button, gpointer data);
void on_options_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_options_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_about_ok_clicked(GtkButton *button, gpointer data);
gboolean on_about_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
