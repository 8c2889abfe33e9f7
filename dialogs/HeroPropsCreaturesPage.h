#ifndef CV_DIALOGS_HEROPROPSCREATURESPAGE_H
#define CV_DIALOGS_HEROPROPSCREATURESPAGE_H

// The creatures page of the hero sheets: the hero's army in an embedded army
// editor (prefix "hp_"), whether it is customised ("creatures_customize")
// and the formation ("hp_creature_formation_grouped",
// "hp_creature_formation_spread"). While a customised army has no creature
// the page holds one request to disable the sheet's OK.

#include "ArmyDlg.h"
#include "HeroSheetParents.h"

#include <gtk/gtk.h>

#include <memory>

class THero;

class THeroPropsCreaturesPage : public TArmyDlgClient {
public:
    // Creates the army editor over the hero's stored custom army (the editor
    // fills its widgets at once).
    THeroPropsCreaturesPage(THeroPropsCreaturesPageParentSheet *pParentSheet, const THero &hero);
    virtual ~THeroPropsCreaturesPage();
    THeroPropsCreaturesPage(const THeroPropsCreaturesPage &) = delete;
    THeroPropsCreaturesPage &operator=(const THeroPropsCreaturesPage &) = delete;

    void onNumOccupiedStacksChanged(unsigned int newCount, unsigned int oldCount) override;
    virtual void OnOK();
    virtual bool OnInitDialog();

    bool getBCustomArmy() const { return _m_bCustomArmy; }
    const TArmy &getArmy() const { return _m_pArmyDlg->getArmy(); }
    bool getBGroupedFormation() const { return _m_formation != 0; }
    bool wasModified() const { return _m_bModified; }
    // Whether the page's condition against OK holds (a customised army
    // without a creature).
    bool blocksOK() const;
    TArmyDlg *getPArmyDlg() { return _m_pArmyDlg.get(); }

    // The hero's class or prototype changed: the page keeps showing the
    // custom army.
    void setIdentity(THeroClass newHeroClass, unsigned int newProtoNum);

    void OnCustomizeCheck();
    void OnSelChangeTypeCombo1() { _m_pArmyDlg->OnSelChangeTypeCombo1(); }
    void OnSelChangeTypeCombo2() { _m_pArmyDlg->OnSelChangeTypeCombo2(); }
    void OnSelChangeTypeCombo3() { _m_pArmyDlg->OnSelChangeTypeCombo3(); }
    void OnSelChangeTypeCombo4() { _m_pArmyDlg->OnSelChangeTypeCombo4(); }
    void OnSelChangeTypeCombo5() { _m_pArmyDlg->OnSelChangeTypeCombo5(); }
    void OnSelChangeTypeCombo6() { _m_pArmyDlg->OnSelChangeTypeCombo6(); }
    void OnSelChangeTypeCombo7() { _m_pArmyDlg->OnSelChangeTypeCombo7(); }
    void OnKillFocusQtyEdit1() { _m_pArmyDlg->OnKillFocusQtyEdit1(); }
    void OnKillFocusQtyEdit2() { _m_pArmyDlg->OnKillFocusQtyEdit2(); }
    void OnKillFocusQtyEdit3() { _m_pArmyDlg->OnKillFocusQtyEdit3(); }
    void OnKillFocusQtyEdit4() { _m_pArmyDlg->OnKillFocusQtyEdit4(); }
    void OnKillFocusQtyEdit5() { _m_pArmyDlg->OnKillFocusQtyEdit5(); }
    void OnKillFocusQtyEdit6() { _m_pArmyDlg->OnKillFocusQtyEdit6(); }
    void OnKillFocusQtyEdit7() { _m_pArmyDlg->OnKillFocusQtyEdit7(); }

private:
    int _m_formation;
    THeroPropsCreaturesPageParentSheet *_m_pParentSheet;
    const THero &_m_hero;
    bool _m_bModified;
    std::unique_ptr<TArmyDlg> _m_pArmyDlg;
    bool _m_bCustomArmy;
};

extern "C" {
void on_creatures_customize_toggled(GtkToggleButton *button, gpointer data);
void hp_on_creature_slot0_type_entry_changed(GtkEditable *, gpointer);
void hp_on_creature_slot1_type_entry_changed(GtkEditable *, gpointer);
void hp_on_creature_slot2_type_entry_changed(GtkEditable *, gpointer);
void hp_on_creature_slot3_type_entry_changed(GtkEditable *, gpointer);
void hp_on_creature_slot4_type_entry_changed(GtkEditable *, gpointer);
void hp_on_creature_slot5_type_entry_changed(GtkEditable *, gpointer);
void hp_on_creature_slot6_type_entry_changed(GtkEditable *, gpointer);
void hp_on_creature_slot0_quantity_changed(GtkEditable *, gpointer);
void hp_on_creature_slot1_quantity_changed(GtkEditable *, gpointer);
void hp_on_creature_slot2_quantity_changed(GtkEditable *, gpointer);
void hp_on_creature_slot3_quantity_changed(GtkEditable *, gpointer);
void hp_on_creature_slot4_quantity_changed(GtkEditable *, gpointer);
void hp_on_creature_slot5_quantity_changed(GtkEditable *, gpointer);
void hp_on_creature_slot6_quantity_changed(GtkEditable *, gpointer);
}

#endif
