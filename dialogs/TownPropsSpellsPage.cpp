#include "TownPropsSpellsPage.h"

#include "DialogWindows.h"

#include "Assert.h"
#include "Spell.h"
#include "cppbridge.h"

#include <string>
#include <vector>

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
