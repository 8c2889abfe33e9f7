#ifndef CV_DIALOGS_TOWNSPELLRULES_H
#define CV_DIALOGS_TOWNSPELLRULES_H

// The spells page without its window: which spells the town's mage guild
// could offer (the rows of the list, in spell order) and the disabled-spells
// mask that a selection of those rows gives.

#include "Town.h"

#include <vector>

class TTownSpellRules {
public:
    explicit TTownSpellRules(const TTown &town);

    // Fill: not modified; the rows and the mask from the town.
    void init();
    const std::vector<SpellID> &getRows() const { return _m_rows; }
    // A row is selected when its spell is allowed.
    bool isRowAllowed(unsigned int row) const;

    // Reads the selection, one flag per row: an unselected row disables its
    // spell; spells that are not listed keep the town's bits.
    void ok(const std::vector<bool> &rowSelected);
    const TTown::TSpellMask &getDisabledSpellsMask() const { return _m_disabledSpells; }
    bool wasModified() const { return _m_bModified; }

private:
    const TTown &_m_town;
    std::vector<SpellID> _m_rows;
    TTown::TSpellMask _m_disabledSpells;
    bool _m_bModified;
};

#endif
