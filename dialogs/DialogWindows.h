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

// The guards of texts, connected once per widget: one-line entries refuse
// tabs and line breaks (they are typed or pasted as blanks); multi-line
// texts stop insertions at maxLen bytes of game text and take tabs as
// blanks.
void guardOneLineEntry(const char *name);
void guardMultiLineText(const char *name, int maxLen);

// The insert guard of a multi-line text (the framework's
// enforceTextMaxLength), on the text's buffer.
void enforceTextMaxLength(GtkTextView *text, int maxLen);

// Shows the window modal and transient for the main window, runs the main
// loop until *pResult is not 0, and hides the window.
void runModalWindow(const char *windowName, const int *pResult);
// Shows and raises a modeless window over the main window.
void showModelessWindow(const char *windowName);
void hideWindow(const char *windowName);

// The notebook's page and the sensitivity of one of its pages.
void selectNotebookPage(const char *notebookName, int page);
void enableNotebookPage(const char *notebookName, int page, bool enable);

#endif
