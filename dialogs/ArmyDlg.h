#ifndef CV_DIALOGS_ARMYDLG_H
#define CV_DIALOGS_ARMYDLG_H

// The army editor embedded in a page: seven creature stacks shown in
// fourteen widgets of the page, named by a prefix ("hp_" hero creatures,
// "tp_" town garrison, "gd_" guardians) and a fixed base name:
//   P + "creature_slot<n>_type"      combo of none and creatures 0..117
//   P + "creature_slot<n>_type_entry" the combo's entry ("changed")
//   P + "creature_slot<n>_quantity"  spin button 1..9999 ("changed")
// for n = 0..6. The page provides, for each stack n, the exported handlers
// P + "on_creature_slot<n>_type_entry_changed" (running
// OnSelChangeTypeCombo<n+1>) and P + "on_creature_slot<n>_quantity_changed"
// (running OnKillFocusQtyEdit<n+1>) on its open sheet's army editor; the
// editor finds them by name to block them while it fills its widgets.
//
// The page creates the editor (which fills the widgets at once), switches it
// with EnableWindow from its customise check, runs OnOK from its own OnOK and
// reads getArmy and wasModified.

#include "ArmyRules.h"

#include <gtk/gtk.h>

#include <string>

class TArmyDlgClient {
public:
    // A stack became occupied or empty: the occupied count went from
    // oldCount to newCount.
    virtual void onNumOccupiedStacksChanged(unsigned int newCount, unsigned int oldCount) = 0;

protected:
    ~TArmyDlgClient() = default;
};

class TArmyDlg : public TArmyDlgClient {
public:
    static const unsigned int _s_kNumCreatureStacks = TArmyRules::s_kNumStacks;

    // The editor is its own client (it ignores the notifications).
    TArmyDlg(const TArmy &army, const char *prefix);
    TArmyDlg(TArmyDlgClient *pClient, const TArmy &army, const char *prefix);
    virtual ~TArmyDlg();
    TArmyDlg(const TArmyDlg &) = delete;
    TArmyDlg &operator=(const TArmyDlg &) = delete;

    void onNumOccupiedStacksChanged(unsigned int newCount, unsigned int oldCount) override;
    // Reads the quantities (when on), writes the result army and updates the
    // sticky modified flag.
    virtual void OnOK();
    virtual void EnableWindow(bool bEnable);
    // Fills the fourteen widgets from the given army; true.
    virtual bool OnInitDialog();

    bool IsWindowEnabled() const { return _m_rules.isEnabled(); }
    unsigned int getNumOccupiedStacks() const { return _m_rules.getNumOccupiedStacks(); }
    // The result army (meaningful after OnOK).
    const TArmy &getArmy() const { return _m_rules.getArmy(); }
    bool wasModified() const { return _m_rules.wasModified(); }
    const TArmyRules &getRules() const { return _m_rules; }

    void OnSelChangeTypeCombo1() { _onSelChangeTypeCombo(0); }
    void OnSelChangeTypeCombo2() { _onSelChangeTypeCombo(1); }
    void OnSelChangeTypeCombo3() { _onSelChangeTypeCombo(2); }
    void OnSelChangeTypeCombo4() { _onSelChangeTypeCombo(3); }
    void OnSelChangeTypeCombo5() { _onSelChangeTypeCombo(4); }
    void OnSelChangeTypeCombo6() { _onSelChangeTypeCombo(5); }
    void OnSelChangeTypeCombo7() { _onSelChangeTypeCombo(6); }
    void OnKillFocusQtyEdit1() { _onKillFocusQtyEdit(0); }
    void OnKillFocusQtyEdit2() { _onKillFocusQtyEdit(1); }
    void OnKillFocusQtyEdit3() { _onKillFocusQtyEdit(2); }
    void OnKillFocusQtyEdit4() { _onKillFocusQtyEdit(3); }
    void OnKillFocusQtyEdit5() { _onKillFocusQtyEdit(4); }
    void OnKillFocusQtyEdit6() { _onKillFocusQtyEdit(5); }
    void OnKillFocusQtyEdit7() { _onKillFocusQtyEdit(6); }

    // Block / unblock the fourteen stack handlers on their widgets.
    void disableArmyDlgSignals();
    void enableArmyDlgSignals();

    // The widget prefix + name (a missing widget fails its assertion).
    GtkWidget *army_widget(const char *name) const;
    // The program's exported handler prefix + name (found through the same
    // table as the interface description's handlers); it must exist.
    GCallback get_army_func(const char *name) const;

private:
    void _onSelChangeTypeCombo(unsigned int stackNum);
    void _onKillFocusQtyEdit(unsigned int stackNum);
    // Shows the rules' state of one stack's quantity field, of one stack,
    // of every stack in the widgets.
    void _showQuantity(unsigned int stackNum);
    void _showStack(unsigned int stackNum);
    void _showAllStacks();

    TArmyRules _m_rules;
    std::string _m_prefix;
    const TArmy *_m_pOrigArmy;
    GtkCombo *_m_aTypeCombo[_s_kNumCreatureStacks];
    GtkSpinButton *_m_aQtySpin[_s_kNumCreatureStacks];
};

// Defines the fourteen exported handlers of a page's army editor: P is the
// prefix as a token (hp_, tp_, gd_), GET an expression giving the open
// sheet's TArmyDlg or null (then the handler does nothing).
#define CV_DEFINE_ARMY_DLG_HANDLERS(P, GET)                                                                         \
    CV_ARMY_DLG_HANDLER_PAIR(P, GET, 0, 1)                                                                         \
    CV_ARMY_DLG_HANDLER_PAIR(P, GET, 1, 2)                                                                         \
    CV_ARMY_DLG_HANDLER_PAIR(P, GET, 2, 3)                                                                         \
    CV_ARMY_DLG_HANDLER_PAIR(P, GET, 3, 4)                                                                         \
    CV_ARMY_DLG_HANDLER_PAIR(P, GET, 4, 5)                                                                         \
    CV_ARMY_DLG_HANDLER_PAIR(P, GET, 5, 6)                                                                         \
    CV_ARMY_DLG_HANDLER_PAIR(P, GET, 6, 7)

#define CV_ARMY_DLG_HANDLER_PAIR(P, GET, N, M)                                                                     \
    extern "C" void P##on_creature_slot##N##_type_entry_changed(GtkEditable *, gpointer)                           \
    {                                                                                                              \
        runArmyDlgHandler(#P "on_creature_slot" #N "_type_entry_changed", [] { return (GET); },                    \
                          &TArmyDlg::OnSelChangeTypeCombo##M);                                                     \
    }                                                                                                              \
    extern "C" void P##on_creature_slot##N##_quantity_changed(GtkEditable *, gpointer)                             \
    {                                                                                                              \
        runArmyDlgHandler(#P "on_creature_slot" #N "_quantity_changed", [] { return (GET); },                      \
                          &TArmyDlg::OnKillFocusQtyEdit##M);                                                       \
    }

// The body of every such handler: the editor from the lookup, when there is
// one, runs the operation; an exception is reported.
void runArmyDlgHandlerOn(const char *handler, TArmyDlg *pDlg, void (TArmyDlg::*operation)());
template <class F>
void runArmyDlgHandler(const char *handler, F lookup, void (TArmyDlg::*operation)())
{
    runArmyDlgHandlerOn(handler, lookup(), operation);
}

#endif
