#ifndef CV_DIALOGS_SIGNPROPSDLG_H
#define CV_DIALOGS_SIGNPROPSDLG_H

// The sign dialog: edits the message of a sign or an ocean bottle in the
// modal window "sign_props_dlg". The map view builds it on its stack with
// the sign, calls OnInitDialog and DoModal, and reports wasModified.

#include "SignRules.h"

#include <gtk/gtk.h>

class CWnd;
class TSign;

class TSignPropsDlg {
public:
    TSignPropsDlg(CWnd *parent, TSign *sign);
    virtual ~TSignPropsDlg();

    virtual int DoModal();
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    bool wasModified() const { return _m_rules.wasModified(); }

private:
    TSign *_m_pSign;
    TSignRules _m_rules;
    int _m_result;
};

// The dialog that runs, or null.
extern TSignPropsDlg *signModalPtr;

// The sign properties command of the map view: runs the dialog on the sign
// and returns whether the sign changed.
bool editSignProperties(CWnd *parent, TSign *sign);

extern "C" {
void on_sign_props_ok_clicked(GtkButton *button, gpointer data);
void on_sign_props_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_sign_props_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
// Connected in code to the text's buffer (DialogWindows.h).
void on_sign_props_message_insert_text(GtkTextBuffer *buffer, GtkTextIter *location, gchar *text, gint len,
                                       gpointer data);
}

#endif
