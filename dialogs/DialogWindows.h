#ifndef CV_DIALOGS_DIALOGWINDOWS_H
#define CV_DIALOGS_DIALOGWINDOWS_H

// What every dialog window does with its widgets: texts moved between the
// widgets (UTF-8) and the model (the game's single-byte text), combos and
// lists filled and read, the guard that keeps a dialog's own filling from
// running its handlers, the filters that keep characters the model refuses
// out of texts, and the modal loop.

#include <gtk/gtk.h>

#include <string>
#include <vector>

// While a dialog fills its widgets, its handlers ignore the changes. Nested
// guards are allowed.
class TFillGuard {
public:
    TFillGuard() { ++_s_depth; }
    ~TFillGuard() { --_s_depth; }
    TFillGuard(const TFillGuard &) = delete;
    TFillGuard &operator=(const TFillGuard &) = delete;

    static bool isFilling() { return _s_depth > 0; }

private:
    static int _s_depth;
};

// Texts of entries and multi-line texts, as game text.
std::string getEntryGameText(const char *name);
void setEntryGameText(const char *name, const std::string &text);
std::string getTextViewGameText(const char *name);
// Empties the text, inserts the text and puts the cursor at its start.
void setTextViewGameText(const char *name, const std::string &text);

void setToggle(const char *name, bool active);
int getSpinValue(const char *name);
void setSpin(const char *name, int low, int high, int value);

// A combo's list, filled with game texts; the selection (-1: none).
GtkList *comboList(const char *comboName);
void fillCombo(const char *comboName, const std::vector<std::string> &items);
int getComboSelection(const char *comboName);
void setComboSelection(const char *comboName, int index);

// A list widget of one-line items.
void fillList(const char *listName, const std::vector<std::string> &items);
void setListSelection(const char *listName, int index);
int getListSelection(const char *listName);

// The guard of one-line entries, connected once per entry: tabs and line
// breaks typed or pasted are taken as blanks.
void guardOneLineEntry(const char *name);

// The "insert-text" handler of a multi-line text. GTK 2 emits the signal on
// the text's buffer, not on the widget the interface description names, so
// each text's named handler is connected in code, once per text.
typedef void (*TTextInsertHandler)(GtkTextBuffer *buffer, GtkTextIter *location, gchar *text, gint len,
                                   gpointer data);
void connectTextInsertHandler(const char *textName, TTextInsertHandler handler);

// What every such handler does: stops the insertion when the text already
// holds maxLen bytes of game text, else lets it go ahead whatever its
// length (the page that reads the text cuts it), taking tabs as blanks.
void enforceTextMaxLength(GtkTextBuffer *buffer, GtkTextIter *location, const gchar *text, gint len, int maxLen);

// Shows the window modal and transient for the window that opens it
// (askingWindow: the dialog or sheet whose loop runs, else the main
// window), runs the main loop until *pResult is not 0, and hides the
// window. Meanwhile what is asked belongs to this window.
void runModalWindow(const char *windowName, const int *pResult);
// Shows and raises a modeless window over the main window.
void showModelessWindow(const char *windowName);
void hideWindow(const char *windowName);

// The notebook's page and the sensitivity of one of its pages.
void selectNotebookPage(const char *notebookName, int page);
void enableNotebookPage(const char *notebookName, int page, bool enable);

#endif
