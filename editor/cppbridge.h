#ifndef CV_EDITOR_CPPBRIDGE_H
#define CV_EDITOR_CPPBRIDGE_H

// The glue between the editor's objects and the interface description: the
// widget lookup, list and toggle helpers, text conversion at the GTK
// boundary, the pending-event pump, 16-bit image rows, and the two modal
// boxes every part of the front end uses to talk to the user (the message
// box and the yes/no question, with the save confirmation on top).
//
// Handlers are exported C functions named on_<widget>_<signal>; GTK calls
// them from C, so no exception may leave one: wrap each body in
// guardHandler.

#include "GameTextUtf8.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <exception>
#include <string>

// The widget of that name in the loaded interface description; a name the
// description lacks is a programming error (assertion).
GtkWidget *_widget(const char *name);

// True for an empty text and one of spaces (' ') only; tabs and line feeds
// count as content.
bool isAllSpace(const char *text);
bool _isspace(std::string text);

// The position of the first selected item, -1 for an empty list or one
// without selection.
int getCurrentSelection(GtkList *list);
// index >= 0 selects that item; a negative index unselects the selected item.
void setCurrentSelection(GtkList *list, int index);
void emptyList(GtkList *list);

bool isChecked(const char *name);
void enableWidget(const char *name, bool enable);

// Runs the main loop while events are pending, so that windows paint during
// long work.
void handleQueuedEvents();

// The message box and the question are modal: they return once the user has
// answered. Texts are game texts (single-byte) and are shown converted to
// UTF-8. Each box stands over the window that asked (askingWindow).
void doMessageBox(const char *text);
bool askYesNoQuestion(const char *text);
// The message box with a text already in UTF-8 (one that holds file names).
void doMessageBoxUtf8(const std::string &text);

// Asks "Save current map?" when the document is modified; false without
// asking when it is not.
bool doSaveConfirm();

// The window a box or dialog about to be shown belongs to, so that it is
// shown transient for it and a window manager keeps it above: the window
// whose modal loop runs now (TAskingWindowScope), else the shown window of
// the editor where the event being handled happened (a menu counts as the
// window of its menu bar, a hidden window as the one it belongs to), else
// the main window. Never the window itself nor one that belongs to it; null
// before the interface is loaded.
GtkWindow *askingWindow(GtkWidget *shown);
// Makes window transient for askingWindow(window).
void setTransientForAskingWindow(GtkWidget *window);

// While a window runs its modal loop, what is asked belongs to it.
class TAskingWindowScope {
public:
    explicit TAskingWindowScope(GtkWidget *window);
    ~TAskingWindowScope();
    TAskingWindowScope(const TAskingWindowScope &) = delete;
    TAskingWindowScope &operator=(const TAskingWindowScope &) = delete;

private:
    GtkWidget *_m_pWindow;
};

// Shows the rectangle `area` (clipped to the picture) of a 16-bit RGB565
// picture of width x height pixels, rows pitch bytes apart, at the same
// place of the widget's window. Only that rectangle is widened to 8 bits a
// channel, red (p & 0xF800) << 8, green (p & 0x07E0) << 5, blue
// (p & 0x001F) << 3, and drawn through GdkRGB, so it looks the same at depth
// 16 and 24 whatever the pixel layout of the display.
void drawPicture565(GtkWidget *w, const uint16_t *picture, int width, int height, int pitch, int left, int top,
                    int right, int bottom);

// Widens count RGB565 pixels to 8 bits a channel, three bytes a pixel in
// the order red, green, blue: red (p & 0xF800) >> 8, green (p & 0x07E0) >> 3,
// blue (p & 0x001F) << 3 (the low bits stay 0).
void widenRgb565(const uint16_t *pixels, int count, unsigned char *rgb);

// Rows of the editor's 16-bit images (row length width * 2 bytes).
int getImgPitch(GdkImage *image);
unsigned short *getImgLine(GdkImage *image, int y);
unsigned short *advanceImgLine(unsigned short *line, int pitch, int n);

// Reports an exception that reached a handler (standard error, then the
// message box when the interface is up); the handler then goes on.
void reportHandlerException(const char *handler, const std::exception *e);

// Runs a handler's body; an exception is reported and fallback returned.
template <class F, class R>
R guardHandler(const char *handler, R fallback, F body)
{
    try {
        return body();
    } catch (const std::exception &e) {
        reportHandlerException(handler, &e);
    } catch (...) {
        reportHandlerException(handler, nullptr);
    }
    return fallback;
}

template <class F>
void guardHandler(const char *handler, F body)
{
    try {
        body();
    } catch (const std::exception &e) {
        reportHandlerException(handler, &e);
    } catch (...) {
        reportHandlerException(handler, nullptr);
    }
}

// State of the two boxes (read by tests).
extern bool msgBoxDone;
extern bool yesNoDone;
extern bool yesNoAnswer;
// The question's window was closed without an answer (yesNoAnswer is then
// false); commands that would drop the map take that as cancel.
extern bool yesNoClosed;

extern "C" {
void on_ok_msgbox_button_clicked(GtkButton *button, gpointer data);
gboolean on_ok_msgbox_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_yesno_yes_button_clicked(GtkButton *button, gpointer data);
void on_yesno_no_button_clicked(GtkButton *button, gpointer data);
gboolean on_yesno_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
