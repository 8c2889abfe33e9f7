#ifndef CV_DIALOGS_EDITTIMEDEVENTSHEET_H
#define CV_DIALOGS_EDITTIMEDEVENTSHEET_H

// The modal sheet that edits one timed event of the map in the window
// "timed_event_dlg": the general page (name, message, players, first day,
// repeat interval) and the resources page (seven signed amounts). The town
// event sheet shows the same window with the same two pages and two more;
// the window serves one sheet at a time.

#include "TimedEventRules.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>

class TEditTimedEventGeneralPage;
class TEditTimedEventResourcesPage;

// What the general page asks of the sheet that holds it.
class TEditTimedEventGeneralPageParentSheet {
public:
    virtual void onEnableOK() = 0;
    virtual void onDisableOK() = 0;

protected:
    ~TEditTimedEventGeneralPageParentSheet() = default;
};

// A sheet that runs in the timed-event window: the window's handlers reach
// it through this interface while it runs.
class TTimedEventWindowSheet : public TEditTimedEventGeneralPageParentSheet {
public:
    virtual void OnOK() = 0;
    virtual void OnCancel() = 0;
    virtual TEditTimedEventGeneralPage *getGeneralPage() = 0;

protected:
    ~TTimedEventWindowSheet() = default;
};

// Takes the window for a sheet; false while another sheet holds it.
bool claimTimedEventWindow(TTimedEventWindowSheet *pSheet);
void releaseTimedEventWindow(TTimedEventWindowSheet *pSheet);
// The sheet that holds the window, or null.
TTimedEventWindowSheet *timedEventWindowSheet();

// ---------------------------------------------------------------------------
class TEditTimedEventGeneralPage {
public:
    TEditTimedEventGeneralPage(TEditTimedEventGeneralPageParentSheet *pParentSheet, const TTimedEvent &event,
                               const TPlayerMask &presentPlayers);
    virtual ~TEditTimedEventGeneralPage();

    virtual bool OnOK();
    virtual bool OnInitDialog();
    // Every change of the name's text: the blank rule.
    void OnChangeEventNameEdit();

    const TTimedEventGeneralRules &getRules() const { return _m_rules; }
    bool wasModified() const { return _m_rules.wasModified(); }

private:
    void _applyBlankRule();

    TEditTimedEventGeneralPageParentSheet *_m_pParentSheet;
    TTimedEventGeneralRules _m_rules;
};

class TResourceQuantitiesDlg {
public:
    explicit TResourceQuantitiesDlg(const TResourceQuantities &quantities);
    virtual ~TResourceQuantitiesDlg();

    virtual bool OnOK();
    virtual bool OnInitDialog();

    const TResourceQuantities &getResourceQuantities() const { return _m_rules.getResourceQuantities(); }
    bool wasModified() const { return _m_rules.wasModified(); }

private:
    TResourceQuantitiesRules _m_rules;
};

class TEditTimedEventResourcesPage {
public:
    explicit TEditTimedEventResourcesPage(const TTimedEvent &event);
    virtual ~TEditTimedEventResourcesPage();

    virtual bool OnOK() { return _m_pDlg->OnOK(); }
    virtual bool OnInitDialog() { return _m_pDlg->OnInitDialog(); }

    const TResourceQuantities &getResourceQuantities() const { return _m_pDlg->getResourceQuantities(); }
    bool wasModified() const { return _m_pDlg->wasModified(); }

private:
    std::unique_ptr<TResourceQuantitiesDlg> _m_pDlg;
};

// What every sheet of the window runs: the window taken for the sheet, the
// general and resources pages filled, fillMore run (the sheet's own pages,
// its open-sheet pointer), notebook page 0 shown with the buildings and
// creatures pages sensitive only for a town event, the modal loop until
// *pResult is not 0, and the window given back. False at once, with nothing
// shown or filled, while another sheet holds the window.
bool runTimedEventWindow(TTimedEventWindowSheet *pSheet, TEditTimedEventGeneralPage *pGeneralPage,
                         TEditTimedEventResourcesPage *pResourcesPage, bool bTownPages, int *pResult,
                         const std::function<void()> &fillMore);
// After OK and the pages' OnOK: the modified general and resources pages
// written into the event.
void applyTimedEventPages(const TEditTimedEventGeneralPage &generalPage,
                          const TEditTimedEventResourcesPage &resourcesPage, TTimedEvent *pEvent);

// ---------------------------------------------------------------------------
class TEditTimedEventSheet : public TTimedEventWindowSheet {
public:
    TEditTimedEventSheet(const TPlayerMask &presentPlayers, const TTimedEvent &event);
    virtual ~TEditTimedEventSheet();

    // Fills the pages once the window is this sheet's, runs it and applies
    // the pages to the sheet's event after OK. 1 (OK) or 2 (Cancel); 2 at
    // once while another sheet holds the window.
    virtual int DoModal();
    void onEnableOK() override;
    void onDisableOK() override;

    void OnOK() override { _m_result = 1; }
    void OnCancel() override { _m_result = 2; }
    TEditTimedEventGeneralPage *getGeneralPage() override { return _m_pGeneralPage.get(); }

    TTimedEvent getEvent() const { return _m_event; }

private:
    TTimedEvent _m_event;
    std::unique_ptr<TEditTimedEventGeneralPage> _m_pGeneralPage;
    std::unique_ptr<TEditTimedEventResourcesPage> _m_pResourcesPage;
    int _m_result;
};

// The map event sheet that runs, or null.
extern TEditTimedEventSheet *timedEventSheetModal;

extern "C" {
void on_timed_event_ok_clicked(GtkButton *button, gpointer data);
void on_timed_event_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_timed_event_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_timed_event_name_changed(GtkEditable *editable, gpointer data);
}

#endif
