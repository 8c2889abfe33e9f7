#ifndef CV_DIALOGS_TOWNPROPSGENERALPAGE_H
#define CV_DIALOGS_TOWNPROPSGENERALPAGE_H

// The general page of the town property sheet (owner, custom name, visiting
// hero) and the hero class dialog that adding a visiting hero opens. The
// page's rules are TTownGeneralRules; the page shows them in its widgets
// and asks the user what the rules need to know. It is a window of the
// window layer so that it can beep, show a message box and be the parent of
// the hero sheets it opens.

#include "TownGeneralRules.h"

#include "stdafx.h"

#include <gtk/gtk.h>

#include <array>
#include <string>

class TTownPropsGeneralPage : public CWnd {
public:
    TTownPropsGeneralPage(TTown *pTown, const TGameMap &map, bool bIsMainTown);
    ~TTownPropsGeneralPage() override;

    virtual void OnOK();
    virtual bool OnInitDialog();

    // The refresh: labels, the name entry while the name is not customised,
    // the OK and visiting-hero buttons. The argument is not used.
    void UpdateData(bool bSaveAndValidate = true);

    void OnCustomizeCheck();
    void OnChangeNameEdit();
    void OnSelChangePlayerCombo();
    void OnVisitingAddButton();
    void OnVisitingEditButton();
    void OnVisitingRemoveButton();

    // Results, valid after OnOK.
    TPlayer getOwner() const { return _m_rules.getResultOwner(); }
    bool getBCustomName() const { return _m_rules.getResultBCustomName(); }
    const std::string &getName() const { return _m_rules.getResultName(); }
    const THero *getPVisitingHero() const { return _m_rules.getResultVisitingHero(); }
    bool getBVisitingHeroRemoved() const { return _m_rules.getResultBVisitingHeroRemoved(); }
    bool wasModified() const { return _m_rules.wasModified(); }

    const TTownGeneralRules &getRules() const { return _m_rules; }
    // Writes the results into the town and the map (the sheet's apply).
    void apply(TTown *pTown, TGameMap *pMap, bool bSecondLayer, unsigned int objID) const
    {
        _m_rules.apply(pTown, pMap, bSecondLayer, objID);
    }

private:
    // Asks for a class and adds a hero of it; false when nothing was added.
    bool _createHero();
    void _showHeroTexts();
    void _showNameEntry();
    void _selectOwnerRow(TPlayer owner);

    TTown *_m_pTown;
    TTownGeneralRules _m_rules;
    std::string _m_typeText;
    std::string _m_visitingClassText;
    std::string _m_visitingNameText;
    // The player of each row of the player combo: -1, then 0..7.
    std::array<int, kNumPlayers + 1> _m_aPlayerItemData;
};

// Chooses the class of a new hero among the allowed ones, in the modal
// window "select_hero_dlg".
class TSelectHeroClassDlg {
public:
    typedef TTownGeneralRules::THeroClassMask THeroClassMask;

    TSelectHeroClassDlg(GtkWidget *thisWidget, const THeroClassMask &mask);
    virtual ~TSelectHeroClassDlg() {}

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // 1 after OK with a class chosen, 2 after Cancel or closing.
    int DoModal();

    void OnSelChangeHeroClassList();
    // The chosen class, 0..16 (16: a random hero).
    int getHeroClass() const { return _m_heroClass; }

private:
    THeroClassMask _m_mask;
    int _m_heroClass;
    // The class of each row of the list.
    std::array<int, kNumHeroClasses + 1> _m_aClassItemData;
    int _m_numRows;
    int _m_result;
};

// The running class dialog, or null.
extern TSelectHeroClassDlg *selectHeroClassModal;

extern "C" {
void on_town_props_general_customize_toggled(GtkToggleButton *button, gpointer data);
void on_town_props_general_player_entry_changed(GtkEditable *editable, gpointer data);
void on_town_props_general_player_name_changed(GtkEditable *editable, gpointer data);
void on_town_props_general_add_clicked(GtkButton *button, gpointer data);
void on_town_props_general_edit_clicked(GtkButton *button, gpointer data);
void on_town_props_general_remove_clicked(GtkButton *button, gpointer data);
void on_select_hero_list_selection_changed(GtkList *list, gpointer data);
void on_select_hero_ok_clicked(GtkButton *button, gpointer data);
void on_select_hero_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_select_hero_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
