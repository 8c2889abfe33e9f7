#ifndef CV_DIALOGS_TOWNPROPSSPELLSPAGE_H
#define CV_DIALOGS_TOWNPROPSSPELLSPAGE_H

// The spells page of the town property sheet: lists every spell the town's
// mage guild could offer in "town_props_spells_list" (several rows can be
// selected at once: a click, or Space on the focused row, toggles one row,
// and no other key or pointer gesture changes the set); a selected row is an
// allowed spell, an unselected one a spell the guild may not offer. The
// rules are TTownSpellRules.

#include "TownSpellRules.h"

#include <gtk/gtk.h>

class TTownPropsSpellsPage {
public:
    explicit TTownPropsSpellsPage(const TTown &town);
    virtual ~TTownPropsSpellsPage() {}

    virtual void OnOK();
    virtual bool OnInitDialog();

    // Whether the row is selected.
    static bool check_clist_for_selection(GtkCList *list, int row);

    const TTown::TSpellMask &getDisabledSpellsMask() const { return _m_rules.getDisabledSpellsMask(); }
    bool wasModified() const { return _m_rules.wasModified(); }
    const TTownSpellRules &getRules() const { return _m_rules; }

private:
    TTownSpellRules _m_rules;
    GtkCList *_m_spellList;
    int _m_numRows;
};

#endif
