#ifndef CV_DIALOGS_FINDDLG_H
#define CV_DIALOGS_FINDDLG_H

// The find dialog: the modeless window "find_dlg" whose combo "find_combo"
// offers the find list; Next and Previous hand the choice to the map view,
// which searches (FindList.h has the search).

#include <gtk/gtk.h>

class TFindDlg {
public:
    // Stores the pair, fills the combo and shows the window.
    TFindDlg(int type, int extra);
    virtual ~TFindDlg();

    virtual bool OnInitDialog();
    // Takes the selected entry as the choice.
    virtual void OnOK();

    int getFindType() const { return _m_findType; }
    int getFindExtra() const { return _m_findExtra; }

private:
    int _m_findType;
    int _m_findExtra;
};

// What Next and Previous ask of the map view: false when the search may
// not run now (the window then stays up with its choice).
class TFindDlgClient {
public:
    virtual bool OnEditFindNext() = 0;
    virtual bool OnEditFindPrev() = 0;

protected:
    virtual ~TFindDlgClient() = default;
};

void setFindDlgClient(TFindDlgClient *client);

extern "C" {
void on_find_next_button_clicked(GtkButton *button, gpointer data);
void on_find_previous_button_clicked(GtkButton *button, gpointer data);
void on_find_cancel_button_clicked(GtkButton *button, gpointer data);
gboolean on_find_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
