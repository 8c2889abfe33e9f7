#ifndef CV_DIALOGS_ARMYRULES_H
#define CV_DIALOGS_ARMYRULES_H

// The army editor's rules without its widgets: seven stacks being edited,
// each with its creature, the quantity last read and the text its quantity
// field shows; the count of occupied stacks with its notifications; switching
// the whole editor off and on; and the army OK writes.
//
// A stack as the widgets show it is either empty (creature none, quantity 0,
// field "") or occupied (a creature 0..117, quantity 1..9999). A stored
// stack that is neither (a creature with quantity 0, or a quantity without a
// creature) is shown empty and written back exactly as it was stored until
// the user changes that stack.

#include "GameObject.h"

#include <string>

class TArmyDlgClient;

class TArmyRules {
public:
    static const unsigned int s_kNumStacks = 7;

    // pClient hears of every change of the occupied count (not null).
    explicit TArmyRules(TArmyDlgClient *pClient);

    // Takes the stacks of the army; not modified; enabled; no notification.
    void init(const TArmy &army);

    // The user chose the creature type (eCreatureNone for the "none" row):
    // none -> creature shows "1" and counts one more, creature -> another
    // creature shows "1" again, creature -> none empties the field and counts
    // one less. The client hears of each change of the count.
    void selectType(unsigned int stack, TCreatureType type);
    // The user changed the quantity field's text: an occupied stack whose text
    // reads as no number or 0 becomes empty at once; other values are only
    // remembered as the field's text.
    void editQuantity(unsigned int stack, const std::string &text);

    // Off: the quantities are read first, then every stack shows "none" and
    // an empty field while keeping its creature and quantity; on: shows them
    // again.
    void enable(bool bEnable);
    bool isEnabled() const { return _m_bEnabled; }

    // Reads every occupied field's text into its quantity (a stack whose text
    // reads 0 becomes empty, with its notification).
    void retrieveQuantities();

    // OK: (when enabled) reads the quantities, writes the result army and
    // updates the sticky modified flag.
    void ok();
    const TArmy &getArmy() const { return _m_army; }
    bool wasModified() const { return _m_bModified; }

    unsigned int getNumOccupiedStacks() const { return _m_numOccupied; }
    TCreatureType getCreatureType(unsigned int stack) const;
    unsigned int getQuantity(unsigned int stack) const;
    bool isOccupied(unsigned int stack) const;

    // What the widgets of a stack show: the creature of the selected row
    // (none while switched off), the quantity field's text, and whether the
    // field takes input.
    TCreatureType shownType(unsigned int stack) const;
    const std::string &shownText(unsigned int stack) const;
    bool isQuantityEditable(unsigned int stack) const;

    // The number a quantity text stands for: its leading decimal number,
    // 0 when it has none, at most 9999.
    static unsigned int readQuantity(const std::string &text);

private:
    struct TStack {
        TCreatureType m_type;
        unsigned int m_quantity;
        std::string m_text;
        // Still holds a stored value the widgets cannot show.
        bool m_bKeepStored;
    };

    void _setCount(unsigned int newCount);
    void _emptyStack(unsigned int stack);

    TArmyDlgClient *_m_pClient;
    TArmy _m_orig;
    TStack _m_stacks[s_kNumStacks];
    unsigned int _m_numOccupied;
    bool _m_bEnabled;
    bool _m_bModified;
    TArmy _m_army;
};

#endif
