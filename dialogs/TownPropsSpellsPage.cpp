#include "TownPropsSpellsPage.h"

#include "DialogWindows.h"

#include "Assert.h"
#include "Spell.h"
#include "cppbridge.h"

#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

namespace {

// The list's set is the page's own: a click on a row (with or without Shift
// or Ctrl), or Space on the focused row, toggles that row and leaves the
// others as they are, and nothing else the list does changes the set. GTK's
// multiple selection (extended selection in GTK 2) would give a plain click
// to the row alone, unselecting every other row, extend the set over a range
// with a press dragged across rows or Shift and the arrow, page, Home and End
// keys, select or unselect all with Ctrl+/ and Ctrl+\, and undo with Escape:
// one gesture would throw the town's set away. So the pointer presses on the
// rows are the page's, and of the list's own action signals (those its key
// bindings emit) only the ones that move the focus or scroll run as the list
// has them: toggling the focus row toggles it here, extending the selection
// moves the focus as the key without Shift does, and every other action is
// refused before the list acts on it. The list stays in the mode where
// moving the focus leaves the selection as it is.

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
    if (event->window != list->clist_window)
        return FALSE;
    // Only the first button's presses toggle, each press of a double click
    // a click of its own; no press starts a drag across the rows.
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS)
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

// Space, with any modifier, toggles the focused row.
gboolean onSpellListKeyPress(GtkWidget *widget, GdkEventKey *event, gpointer)
{
    if (event->keyval != GDK_space && event->keyval != GDK_KP_Space)
        return FALSE;
    toggleRow(GTK_CLIST(widget), GTK_CLIST(widget)->focus_row);
    return TRUE;
}

void onSpellListToggleFocusRow(GtkCList *list, gpointer)
{
    g_signal_stop_emission_by_name(list, "toggle-focus-row");
    toggleRow(list, list->focus_row);
}

void onSpellListExtendSelection(GtkCList *list, GtkScrollType scroll, gfloat position, gboolean, gpointer)
{
    g_signal_stop_emission_by_name(list, "extend-selection");
    g_signal_emit_by_name(list, "scroll-vertical", scroll, position);
}

// Any other action of the list that is not a move of the focus or a scroll,
// whatever its arguments: the list never runs it.
void refuseSpellListAction(GClosure *, GValue *, guint, const GValue *params, gpointer hint, gpointer)
{
    g_signal_stop_emission(g_value_get_object(&params[0]), static_cast<GSignalInvocationHint *>(hint)->signal_id, 0);
}

bool movesFocusOnly(const char *signal)
{
    static const char *const kMoves[] = {"scroll-vertical", "scroll-horizontal", "abort-column-resize"};
    for (const char *move : kMoves)
        if (g_str_equal(signal, move))
            return true;
    return false;
}

// Takes the list's selection into the page's hands, once per list (the
// window, and so the list, outlives the pages built on it).
void guardSelection(GtkCList *list)
{
    static const char kGuarded[] = "cv-spell-list-guarded";
    if (g_object_get_data(G_OBJECT(list), kGuarded) != nullptr)
        return;
    g_object_set_data(G_OBJECT(list), kGuarded, GINT_TO_POINTER(1));
    g_signal_connect(list, "button-press-event", G_CALLBACK(onSpellListButtonPress), nullptr);
    g_signal_connect(list, "key-press-event", G_CALLBACK(onSpellListKeyPress), nullptr);
    guint count = 0;
    guint *ids = g_signal_list_ids(GTK_TYPE_CLIST, &count);
    for (guint i = 0; i < count; ++i) {
        GSignalQuery query;
        g_signal_query(ids[i], &query);
        if ((query.signal_flags & G_SIGNAL_ACTION) == 0 || movesFocusOnly(query.signal_name))
            continue;
        if (g_str_equal(query.signal_name, "toggle-focus-row"))
            g_signal_connect(list, query.signal_name, G_CALLBACK(onSpellListToggleFocusRow), nullptr);
        else if (g_str_equal(query.signal_name, "extend-selection"))
            g_signal_connect(list, query.signal_name, G_CALLBACK(onSpellListExtendSelection), nullptr);
        else {
            GClosure *refuse = g_closure_new_simple(sizeof(GClosure), nullptr);
            g_closure_set_marshal(refuse, refuseSpellListAction);
            g_signal_connect_closure_by_id(list, ids[i], 0, refuse, FALSE);
        }
    }
    g_free(ids);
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
    guardSelection(_m_spellList);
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
    // The column as wide as the longest name; the list gives it the rest of
    // the window. (A column without a width of its own is drawn a few pixels
    // wider than the window, which then scrolls sideways into nothing.)
    gtk_clist_set_column_width(_m_spellList, 0, gtk_clist_optimal_column_width(_m_spellList, 0));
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
