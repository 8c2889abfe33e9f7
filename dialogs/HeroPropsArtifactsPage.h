#ifndef CV_DIALOGS_HEROPROPSARTIFACTSPAGE_H
#define CV_DIALOGS_HEROPROPSARTIFACTSPAGE_H

// The artifacts page of the hero sheets and the artifact dialog: each moves
// values between its widgets and its rules (HeroArtifactsRules.h). The sheet
// creates the page with the hero, calls OnInitDialog to fill it and OnOK
// when the designer presses OK, then reads getBCustomArtifacts,
// getArtifacts and wasModified. setIdentity shows another prototype's
// artifacts while they are not customised.

#include "HeroArtifactsRules.h"

#include <gtk/gtk.h>

class CWnd;

class THeroPropsArtifactsPage {
public:
    explicit THeroPropsArtifactsPage(const THero &hero);
    virtual ~THeroPropsArtifactsPage();

    virtual bool OnOK();
    virtual bool OnInitDialog();

    void setIdentity(THeroClass newHeroClass, unsigned int newProtoNum);

    void OnCustomizeCheck();
    void OnAddArtifactButton();
    void OnEditArtifactButton();
    void OnRemoveArtifactButton();
    void OnRemoveAllArtifactButton();
    void OnListSelect(int row);

    bool getBCustomArtifacts() const { return _m_rules.getResultCustom(); }
    const THeroPrototype::TArtifactContainer &getArtifacts() const { return _m_rules.getResult(); }
    bool wasModified() const { return _m_rules.wasModified(); }

    const THeroArtifactsRules &getRules() const { return _m_rules; }

private:
    // The list, the spell book and the controls' sensitivity from the rules.
    void _show();
    void _showSensitivity();

    const THero &_m_hero;
    THeroClass _m_heroClass;
    unsigned int _m_protoNum;
    THeroArtifactsRules _m_rules;
};

// The modal dialog "edit_artifact_dlg" that adds an artifact or changes one.
class TEditArtifactDlg {
public:
    // To add.
    TEditArtifactDlg(CWnd *parent, const TArtifactSlotSet &unusedSlots, bool bBackpackFull);
    // To change the artifact at a place (the backpack is kNumArtifactSlots).
    TEditArtifactDlg(CWnd *parent, const TArtifactSlotSet &unusedSlots, bool bBackpackFull, TArtifact artifact,
                     TArtifactSlot slot);
    virtual ~TEditArtifactDlg();

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // 1 for OK, 2 for Cancel.
    int DoModal();

    void OnSelChangeWhereCombo();
    void OnSelChangeArtifactCombo();

    TArtifact getArtifact() const { return _m_rules.getArtifact(); }
    // The chosen place; kNumArtifactSlots for the backpack.
    TArtifactSlot getSlot() const { return TArtifactSlot(_m_rules.getPlace()); }

    const TEditArtifactRules &getRules() const { return _m_rules; }

private:
    void _showArtifacts();

    TEditArtifactRules _m_rules;
    int _m_result;
};

// The dialog that runs, or null.
extern TEditArtifactDlg *editArtifactDlg;

// The page's handlers act on the artifacts page of the running hero sheet.
extern "C" {
void on_hero_artifacts_customize_toggled(GtkToggleButton *button, gpointer data);
void on_hero_artifacts_has_spellbook_toggled(GtkToggleButton *button, gpointer data);
void on_hero_artifacts_list_select_row(GtkCList *list, gint row, gint column, GdkEvent *event, gpointer data);
void on_hero_artifacts_add_clicked(GtkButton *button, gpointer data);
void on_hero_artifacts_edit_clicked(GtkButton *button, gpointer data);
void on_hero_artifacts_remove_clicked(GtkButton *button, gpointer data);
void on_hero_artifacts_remall_clicked(GtkButton *button, gpointer data);
void on_edit_artifact_ok_clicked(GtkButton *button, gpointer data);
void on_edit_artifact_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_edit_artifact_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_edit_artifact_where_changed(GtkEditable *editable, gpointer data);
void on_edit_artifact_artifact_changed(GtkEditable *editable, gpointer data);
}

#endif
