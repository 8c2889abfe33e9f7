#ifndef CV_DIALOGS_TOWNPROPSSHEET_H
#define CV_DIALOGS_TOWNPROPSSHEET_H

// The town property sheet: edits one placed town (fixed or random type) in
// the modal window "town_props_dlg". The map view builds it on its stack
// with the town, the document's map, the town's level and object id, runs
// DoModal and reports wasModified (then takes the undo snapshot).
//
// Five pages, in notebook order: general (owner, custom name, visiting
// hero), garrison, buildings, spells and timed events. After OK the pages
// are read and each modified page is written into the town (and the map's
// hero bookkeeping); after Cancel or closing the window nothing changes.

#include <gtk/gtk.h>

class TGameMap;
class TTown;
class TTownPropsGeneralPage;
class TTownPropsGarrisonPage;
class TTownPropsBuildingsPage;
class TTownPropsSpellsPage;
class TTownPropsTimedEventsPage;

class TTownPropsSheet {
public:
    // The town must be the object objID of the given level of the map. The
    // pages are made and filled here.
    TTownPropsSheet(GtkWidget *thisWidget, TTown *pTown, TGameMap *pMap, bool bSecondLayer, unsigned objID);
    virtual ~TTownPropsSheet();

    // Runs the window until OK or Cancel; after OK applies the modified
    // pages. Returns 1 after OK, 2 after Cancel or closing.
    virtual int DoModal();

    void OnOK();
    void OnCancel();

    // True when a page reported a change (only ever after OK).
    bool wasModified() const;

    // The pages, for their handlers.
    TTownPropsGeneralPage *getGeneralPage() { return _m_pGeneralPage; }
    TTownPropsGarrisonPage *getGarrisonPage() { return _m_pGarrisonPage; }
    TTownPropsBuildingsPage *getBuildingsPage() { return _m_pBuildingsPage; }
    TTownPropsSpellsPage *getSpellsPage() { return _m_pSpellsPage; }
    TTownPropsTimedEventsPage *getTimedEventsPage() { return _m_pTimedEventsPage; }

    TTown *getPTown() const { return _m_pTown; }
    TGameMap *getPMap() const { return _m_pMap; }

private:
    TTownPropsSheet(const TTownPropsSheet &) = delete;
    TTownPropsSheet &operator=(const TTownPropsSheet &) = delete;

    void _deleteAllPages();
    void _apply();

    TTown *_m_pTown;
    TGameMap *_m_pMap;
    bool _m_bSecondLayer;
    unsigned _m_objID;
    TTownPropsGeneralPage *_m_pGeneralPage;
    TTownPropsGarrisonPage *_m_pGarrisonPage;
    TTownPropsBuildingsPage *_m_pBuildingsPage;
    TTownPropsSpellsPage *_m_pSpellsPage;
    TTownPropsTimedEventsPage *_m_pTimedEventsPage;
    int _m_result;
};

// The running sheet, or null: every page's handlers reach their page
// through it (the garrison page's "tp_" army handlers too).
extern TTownPropsSheet *townPropsSheetModal;

extern "C" {
void on_town_props_ok_clicked(GtkButton *button, gpointer data);
void on_town_props_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_town_props_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
}

#endif
