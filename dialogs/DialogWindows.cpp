#include "DialogWindows.h"

#include "DialogText.h"

#include "Assert.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <cstring>

int TFillGuard::_s_depth = 0;

namespace {

const char *const kGuardKey = "cv-text-guard";

// The UTF-8 text with the given characters as blanks.
std::string filterUtf8(const char *text, int len, const char *forbidden)
{
    std::string s = len < 0 ? std::string(text) : std::string(text, static_cast<size_t>(len));
    return filterText(s, forbidden);
}

bool holdsAnyOf(const char *text, int len, const char *chars)
{
    size_t n = len < 0 ? std::strlen(text) : static_cast<size_t>(len);
    for (size_t i = 0; i < n; ++i)
        if (text[i] != '\0' && std::strchr(chars, text[i]) != nullptr)
            return true;
    return false;
}

void onEntryInsertText(GtkEditable *editable, gchar *text, gint len, gint *position, gpointer)
{
    if (!holdsAnyOf(text, len, kOneLineForbiddenChars))
        return;
    std::string filtered = filterUtf8(text, len, kOneLineForbiddenChars);
    g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(onEntryInsertText), nullptr);
    gtk_editable_insert_text(editable, filtered.c_str(), static_cast<gint>(filtered.size()), position);
    g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(onEntryInsertText), nullptr);
    g_signal_stop_emission_by_name(editable, "insert-text");
}

std::string bufferGameText(GtkTextBuffer *buffer)
{
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar *text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string s = utf8ToGameText(text);
    g_free(text);
    return s;
}

// The user data of every connected text guard, so that a fill and a
// guard's own filtered insertion pass the guards of the buffer.
char kTextGuardMarker;

gulong blockTextGuards(GtkTextBuffer *buffer)
{
    return g_signal_handlers_block_matched(buffer, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &kTextGuardMarker);
}

void unblockTextGuards(GtkTextBuffer *buffer)
{
    g_signal_handlers_unblock_matched(buffer, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &kTextGuardMarker);
}

GtkWidget *mainWindow()
{
    return xml_obj != nullptr ? glade_xml_get_widget(xml_obj, "MainWindow") : nullptr;
}

} // namespace

std::string getEntryGameText(const char *name)
{
    return utf8ToGameText(gtk_entry_get_text(GTK_ENTRY(_widget(name))));
}

void setEntryGameText(const char *name, const std::string &text)
{
    GtkEntry *entry = GTK_ENTRY(_widget(name));
    gtk_entry_set_text(entry, gameTextToUtf8(text.c_str()).c_str());
    gtk_editable_set_position(GTK_EDITABLE(entry), 0);
}

std::string getTextViewGameText(const char *name)
{
    return bufferGameText(gtk_text_view_get_buffer(GTK_TEXT_VIEW(_widget(name))));
}

void setTextViewGameText(const char *name, const std::string &text)
{
    GtkTextBuffer *buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(_widget(name)));
    // The guard would stop a fill at its limit; the model's text fits.
    gulong blocked = blockTextGuards(buffer);
    gtk_text_buffer_set_text(buffer, gameTextToUtf8(text.c_str()).c_str(), -1);
    if (blocked != 0)
        unblockTextGuards(buffer);
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer, &start);
    gtk_text_buffer_place_cursor(buffer, &start);
}

void setToggle(const char *name, bool active)
{
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(_widget(name)), active ? TRUE : FALSE);
}

int getSpinValue(const char *name)
{
    GtkSpinButton *spin = GTK_SPIN_BUTTON(_widget(name));
    gtk_spin_button_update(spin);
    return gtk_spin_button_get_value_as_int(spin);
}

void setSpin(const char *name, int low, int high, int value)
{
    GtkSpinButton *spin = GTK_SPIN_BUTTON(_widget(name));
    gtk_spin_button_set_range(spin, low, high);
    gtk_spin_button_set_value(spin, value);
}

GtkList *comboList(const char *comboName)
{
    return GTK_LIST(GTK_COMBO(_widget(comboName))->list);
}

void fillCombo(const char *comboName, const std::vector<std::string> &items)
{
    GtkCombo *combo = GTK_COMBO(_widget(comboName));
    emptyList(GTK_LIST(combo->list));
    for (const std::string &item : items) {
        GtkWidget *li = gtk_list_item_new_with_label(gameTextToUtf8(item.c_str()).c_str());
        gtk_widget_show(li);
        gtk_container_add(GTK_CONTAINER(combo->list), li);
    }
    gtk_entry_set_text(GTK_ENTRY(combo->entry), "");
}

int getComboSelection(const char *comboName)
{
    return getCurrentSelection(comboList(comboName));
}

void setComboSelection(const char *comboName, int index)
{
    GtkList *list = comboList(comboName);
    setCurrentSelection(list, index);
    if (index < 0)
        gtk_entry_set_text(GTK_ENTRY(GTK_COMBO(_widget(comboName))->entry), "");
}

void fillList(const char *listName, const std::vector<std::string> &items)
{
    GtkList *list = GTK_LIST(_widget(listName));
    emptyList(list);
    for (const std::string &item : items) {
        GtkWidget *li = gtk_list_item_new_with_label(gameTextToUtf8(item.c_str()).c_str());
        gtk_widget_show(li);
        gtk_container_add(GTK_CONTAINER(list), li);
    }
}

void setListSelection(const char *listName, int index)
{
    setCurrentSelection(GTK_LIST(_widget(listName)), index);
}

int getListSelection(const char *listName)
{
    return getCurrentSelection(GTK_LIST(_widget(listName)));
}

void guardOneLineEntry(const char *name)
{
    GtkWidget *entry = _widget(name);
    if (g_object_get_data(G_OBJECT(entry), kGuardKey) != nullptr)
        return;
    g_object_set_data(G_OBJECT(entry), kGuardKey, GINT_TO_POINTER(1));
    g_signal_connect(entry, "insert-text", G_CALLBACK(onEntryInsertText), nullptr);
}

void enforceTextMaxLength(GtkTextBuffer *buffer, GtkTextIter *location, const gchar *text, gint len, int maxLen)
{
    CV_ASSERT(buffer != nullptr);
    CV_ASSERT(maxLen >= 0);
    if (!mayInsertText(bufferGameText(buffer).size(), maxLen)) {
        g_signal_stop_emission_by_name(buffer, "insert-text");
        return;
    }
    if (!holdsAnyOf(text, len, kMessageForbiddenChars))
        return;
    std::string filtered = filterUtf8(text, len, kMessageForbiddenChars);
    blockTextGuards(buffer);
    gtk_text_buffer_insert(buffer, location, filtered.c_str(), static_cast<gint>(filtered.size()));
    unblockTextGuards(buffer);
    g_signal_stop_emission_by_name(buffer, "insert-text");
}

void connectTextInsertHandler(const char *textName, TTextInsertHandler handler)
{
    GtkTextBuffer *buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(_widget(textName)));
    if (g_object_get_data(G_OBJECT(buffer), kGuardKey) != nullptr)
        return;
    g_object_set_data(G_OBJECT(buffer), kGuardKey, GINT_TO_POINTER(1));
    g_signal_connect(buffer, "insert-text", G_CALLBACK(handler), &kTextGuardMarker);
}

void runModalWindow(const char *windowName, const int *pResult)
{
    GtkWindow *window = GTK_WINDOW(_widget(windowName));
    setTransientForAskingWindow(GTK_WIDGET(window));
    gtk_window_set_modal(window, TRUE);
    gtk_widget_show(GTK_WIDGET(window));
    gtk_window_present(window);
    {
        TAskingWindowScope asking(GTK_WIDGET(window));
        while (*pResult == 0)
            gtk_main_iteration();
    }
    gtk_widget_hide(GTK_WIDGET(window));
}

void showModelessWindow(const char *windowName)
{
    GtkWindow *window = GTK_WINDOW(_widget(windowName));
    GtkWidget *parent = mainWindow();
    if (parent != nullptr && GTK_WIDGET(window) != parent)
        gtk_window_set_transient_for(window, GTK_WINDOW(parent));
    gtk_widget_show(GTK_WIDGET(window));
    gtk_window_present(window);
}

void hideWindow(const char *windowName)
{
    gtk_widget_hide(_widget(windowName));
}

void selectNotebookPage(const char *notebookName, int page)
{
    gtk_notebook_set_current_page(GTK_NOTEBOOK(_widget(notebookName)), page);
}

void enableNotebookPage(const char *notebookName, int page, bool enable)
{
    GtkWidget *child = gtk_notebook_get_nth_page(GTK_NOTEBOOK(_widget(notebookName)), page);
    if (child != nullptr)
        gtk_widget_set_sensitive(child, enable ? TRUE : FALSE);
}
