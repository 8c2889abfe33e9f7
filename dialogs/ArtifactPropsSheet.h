#ifndef CV_DIALOGS_ARTIFACTPROPSSHEET_H
#define CV_DIALOGS_ARTIFACTPROPSSHEET_H

// The artifact property sheet: edits a placed artifact in the modal window
// "artifact_props_dlg", with the general page (the artifact's type name and
// the message shown to whoever finds it) and the guardians page (the
// game's default guardians or seven stacks of one's own). The map view
// builds it on its stack with the artifact, runs DoModal and reports
// wasModified; after Cancel or closing the window the artifact is unchanged.
//
// The same file provides the handlers of a seer's hut dialog that the
// editor never shows, so that a description connecting them loads.

#include "ArtifactPropsRules.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>

class TGameArtifact;
class TTreasurePropsGuardiansPage;

class TArtifactPropsGeneralPage {
public:
    explicit TArtifactPropsGeneralPage(const TGameArtifact &artifact);
    virtual ~TArtifactPropsGeneralPage();

    virtual bool OnOK();
    virtual bool OnInitDialog();

    std::string getMessage() const { return _m_rules.getMessage(); }
    bool wasModified() const { return _m_rules.wasModified(); }
    const std::string &getTypeName() const { return _m_typeName; }

private:
    const TGameArtifact &_m_artifact;
    std::string _m_typeName;
    TTreasureMessageRules _m_rules;
};

class TArtifactPropsSheet {
public:
    // pParent is not used; the artifact must not be null.
    TArtifactPropsSheet(void *pParent, TGameArtifact *pArtifact);
    virtual ~TArtifactPropsSheet();

    // Runs the window; after OK the modified pages are written into the
    // artifact. Returns 1 (OK) or 2 (Cancel or closing the window).
    virtual int DoModal();
    virtual void OnOK();
    virtual void OnCancel();

    bool wasModified() const;

    TArtifactPropsGeneralPage *getGeneralPage() { return _m_pGeneralPage.get(); }
    TTreasurePropsGuardiansPage *getGuardiansPage() { return _m_pGuardiansPage.get(); }

private:
    TGameArtifact *_m_pArtifact;
    std::unique_ptr<TArtifactPropsGeneralPage> _m_pGeneralPage;
    std::unique_ptr<TTreasurePropsGuardiansPage> _m_pGuardiansPage;
    int _m_result;
};

// The sheet that runs, or null.
extern TArtifactPropsSheet *artifactPropsSheetModal;

extern "C" {
void on_artifact_props_ok_clicked(GtkButton *button, gpointer data);
void on_artifact_props_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_artifact_props_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
// Connected in code to the text's buffer (DialogWindows.h).
void on_artifact_props_general_message_insert_text(GtkTextBuffer *buffer, GtkTextIter *location, gchar *text,
                                                   gint len, gpointer data);
void on_artifact_props_guardians_customize_toggled(GtkToggleButton *button, gpointer data);

// The seer's hut dialog is never shown: its handlers do nothing.
void on_seers_hut_props_ok_clicked(GtkButton *button, gpointer data);
void on_seers_hut_props_cancel_clicked(GtkButton *button, gpointer data);
void on_seers_hut_props_artifact_changed(GtkEditable *editable, gpointer data);
void on_seers_hut_props_reward_type_changed(GtkEditable *editable, gpointer data);
void on_seers_hut_props_exp_bonus_changed(GtkEditable *editable, gpointer data);
void on_seers_hut_props_mana_bonus_changed(GtkEditable *editable, gpointer data);
void on_seers_hut_props_morale_plus1_toggled(GtkToggleButton *button, gpointer data);
void on_seers_hut_props_morale_plus2_toggled(GtkToggleButton *button, gpointer data);
void on_seers_hut_props_morale_plus3_toggled(GtkToggleButton *button, gpointer data);
void on_seers_hut_props_resource_quantity_changed(GtkEditable *editable, gpointer data);
gboolean on_seers_hut_props_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
