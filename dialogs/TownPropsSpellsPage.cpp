#include "TownPropsSpellsPage.h"

#include "DialogWindows.h"

#include "Assert.h"
#include "Spell.h"
#include "cppbridge.h"

#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

namespace {

// The list's own multiple selection (GTK 2 takes it as extended selection)
// gives a plain click, Space and the arrow keys to the row alone, unselecting
// every other row: one click would throw the town's whole set away. Here a
// click, or Space on the focused row, toggles that row and leaves the others
// as they are; the arrow keys only move the focus.

void toggleRow(GtkCList *list, int row)
{
    if (row < 0 || row >= list->rows)
        return;
    if (TTownPropsSpellsPage::check_clist_for_selection(list, row))
        gtk_clist_unselect_row(list, row, 0);
    else
        gtk_clist_select_row(list, row, 0);
}

gboolean onSpellListButtonPress(GtkWidget *widget, GdkEventButton *event, gpointer)
{
    GtkCList *list = GTK_CLIST(widget);
    if (event->button != 1 || event->window != list->clist_window)
        return FALSE;
    // Of a double click only its presses count, each a click of its own.
    if (event->type != GDK_BUTTON_PRESS)
        return TRUE;
    gint row = -1, column = -1;
    if (!gtk_clist_get_selection_info(list, static_cast<gint>(event->x), static_cast<gint>(event->y), &row, &column))
        return TRUE;
    if (!gtk_widget_has_focus(widget))
        gtk_widget_grab_focus(widget);
    list->focus_row = row;
    toggleRow(list, row);
    gtk_widget_queue_draw(widget);
    return TRUE;
}

gboolean onSpellListKeyPress(GtkWidget *widget, GdkEventKey *event, gpointer)
{
    if (event->keyval != GDK_space && event->keyval != GDK_KP_Space)
        return FALSE;
    toggleRow(GTK_CLIST(widget), GTK_CLIST(widget)->focus_row);
    return TRUE;
}

// The list stays in the mode where moving the focus leaves the selection.
void onSpellListToggleAddMode(GtkCList *list, gpointer)
{
    g_signal_stop_emission_by_name(list, "toggle-add-mode");
}

void connectOnce(GtkCList *list, const char *signal, GCallback handler)
{
    if (g_signal_handler_find(list, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr, reinterpret_cast<gpointer>(handler),
                              nullptr) == 0)
        g_signal_connect(list, signal, handler, nullptr);
}

} // namespace

TTownPropsSpellsPage::TTownPropsSpellsPage(const TTown &town)
    : _m_rules(town), _m_spellList(GTK_CLIST(_widget("town_props_spells_list"))), _m_numRows(0)
{
    OnInitDialog();
}

bool TTownPropsSpellsPage::check_clist_for_selection(GtkCList *list, int row)
{
    for (GList *s = list->selection; s != nullptr; s = s->next)
        if (GPOINTER_TO_INT(s->data) == row)
            return true;
    return false;
}

bool TTownPropsSpellsPage::OnInitDialog()
{
    _m_rules.init();
    TFillGuard guard;
    gtk_clist_freeze(_m_spellList);
    gtk_clist_set_selection_mode(_m_spellList, GTK_SELECTION_MULTIPLE);
    GTK_CLIST_SET_FLAG(_m_spellList, CLIST_ADD_MODE);
    connectOnce(_m_spellList, "button-press-event", G_CALLBACK(onSpellListButtonPress));
    connectOnce(_m_spellList, "key-press-event", G_CALLBACK(onSpellListKeyPress));
    connectOnce(_m_spellList, "toggle-add-mode", G_CALLBACK(onSpellListToggleAddMode));
    gtk_clist_clear(_m_spellList);
    _m_numRows = 0;
    for (SpellID spell : _m_rules.getRows()) {
        const char *name = akSpellTraits[spell].m_name;
        std::string text = gameTextToUtf8(name != nullptr ? name : "");
        gchar *texts[1] = {const_cast<gchar *>(text.c_str())};
        const int row = gtk_clist_append(_m_spellList, texts);
        gtk_clist_set_row_data(_m_spellList, row, GINT_TO_POINTER(static_cast<int>(spell)));
        if (_m_rules.isRowAllowed(static_cast<unsigned int>(_m_numRows)))
            gtk_clist_select_row(_m_spellList, row, 0);
        ++_m_numRows;
    }
    gtk_clist_thaw(_m_spellList);
    return true;
}

void TTownPropsSpellsPage::OnOK()
{
    std::vector<bool> selected;
    for (int row = 0; row < _m_numRows; ++row) {
        const int spell = GPOINTER_TO_INT(gtk_clist_get_row_data(_m_spellList, row));
        CV_ASSERT(spell == _m_rules.getRows()[static_cast<unsigned int>(row)]);
        selected.push_back(check_clist_for_selection(_m_spellList, row));
    }
    _m_rules.ok(selected);
}
