#ifndef CV_DIALOGS_TOWNPROPSTIMEDEVENTSPAGE_H
#define CV_DIALOGS_TOWNPROPSTIMEDEVENTSPAGE_H

// The timed events page of the town property sheet: lists the town's own
// events in "town_props_timed_list" (by first day, then in the town's
// order) and adds, edits, reorders and removes them; adding and editing run
// the town event sheet (EditTownEventSheet.h). The town property sheet
// creates the page, runs its OnOK before it reads wasModified and
// getTimedEvents, and then sets the town's events when the page was
// modified.

#include "TimedEventRules.h"
#include "TownEventRules.h"

#include <gtk/gtk.h>

class TTownPropsTimedEventsPage {
public:
    // Keeps the town and the players present on the map, then fills.
    TTownPropsTimedEventsPage(const TTown &town, const TPlayerMask &presentPlayers);
    virtual ~TTownPropsTimedEventsPage();

    virtual bool OnOK();
    virtual bool OnInitDialog();

    const TTown::TTimedEvents &getTimedEvents() const { return _m_rules.getResult(); }
    bool wasModified() const { return _m_rules.wasModified(); }

    void OnAddEventButton();
    void OnEditEventButton();
    void OnRemoveEventButton();
    void OnRemoveAllEventButton();
    void OnMoveUpButton();
    void OnMoveDownButton();
    // A row is selected / no row is selected.
    void OnSelChangeEventList();
    void OnSelCancelEventList();

    const TTownEventListRules &getRules() const { return _m_rules; }

private:
    // Runs a town event sheet on *pEvent; true with the edited event after OK.
    bool _runEventSheet(TTown::TTimedEvent *pEvent);
    // The list and the buttons as the rules stand.
    void _show();
    void _showButtons();

    const TTown &_m_town;
    TPlayerMask _m_presentPlayers;
    TTownEventListRules _m_rules;
};

extern "C" {
void on_town_props_timed_list_selection_changed(GtkList *list, gpointer data);
void on_town_props_timed_add_clicked(GtkButton *button, gpointer data);
void on_town_props_timed_edit_clicked(GtkButton *button, gpointer data);
void on_town_props_timed_remove_clicked(GtkButton *button, gpointer data);
void on_town_props_timed_remall_clicked(GtkButton *button, gpointer data);
void on_town_props_timed_moveup_clicked(GtkButton *button, gpointer data);
void on_town_props_timed_movedown_clicked(GtkButton *button, gpointer data);
}

#endif
