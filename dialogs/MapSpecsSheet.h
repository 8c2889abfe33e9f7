#ifndef CV_DIALOGS_MAPSPECSSHEET_H
#define CV_DIALOGS_MAPSPECSSHEET_H

// The map specifications sheet: the modeless window "map_specs" with its
// pages (general, players, teams, rumours, timed events, loss condition)
// over the document's current map. Apply and OK write what the pages hold
// and the map does not into the map through the sheet's client (the map
// view, which takes the undo snapshot when anything was written). The sheet
// never works on a map that is gone (a new or opened map closes it), and
// its pages follow the map whenever it changes: after every update the
// views receive (edits, property sheets, undo, redo) and around each of its
// own Applies (MapSpecsRules.h tells what stays of the designer's input).

#include "MapSpecsRules.h"

#include <gtk/gtk.h>

#include <memory>
#include <vector>

class TGameMap;
class TMapSpecsSheet;

// Receives the sheet's Apply (and OK before the sheet closes). The map view
// implements it: it copies the map, calls the sheet's OnOK and, when the
// sheet reports a change, records the copy as the undo snapshot.
class TMapSpecsSheetClient {
public:
    // Writes the sheet into the map; false when the map may not be changed
    // now (the sheet then stays open with what it shows).
    virtual bool onMapSpecsApply(TMapSpecsSheet &sheet) = 0;

protected:
    virtual ~TMapSpecsSheetClient() = default;
};

class TMapSpecsGeneralPage;
class TMapSpecsPlayerSpecsPage;
class TMapSpecsTeamsPage;
class TMapSpecsRumorsPage;
class TMapSpecsTimedEventsPage;
class TMapSpecsLossCondPage;

class TMapSpecsSheet {
public:
    TMapSpecsSheet(GtkWidget *window, TGameMap *map);
    virtual ~TMapSpecsSheet();

    // Creates the pages and fills them from the map.
    virtual void OnInitDialog();
    // The pages follow the map, then every page is read and what differs
    // from the map is written into it; the pages then follow the map as
    // written. Returns true.
    virtual bool OnOK();
    // The first half of OnOK, the map left alone: true when its writing
    // would change the map.
    bool readPages();
    bool wasModified() const;
    // The pages follow the map as it is now.
    void followMap();

    TMapSpecsLossCondPage *getLossCondPage() { return _m_pLossCondPage.get(); }
    TMapSpecsPlayerSpecsPage *getPlayerSpecsPage() { return _m_pPlayerSpecsPage.get(); }
    TMapSpecsTeamsPage *getTeamsPage() { return _m_pTeamsPage.get(); }
    TMapSpecsRumorsPage *getRumorsPage() { return _m_pRumorsPage.get(); }
    TMapSpecsTimedEventsPage *getTimedEventsPage() { return _m_pTimedEventsPage.get(); }
    TMapSpecsGeneralPage *getGeneralPage() { return _m_pGeneralPage.get(); }
    TGameMap *getPMap() const { return _m_pMap; }

    // The special-tile frequency of the rock of a new second level.
    void setSpecialTileFrequency(unsigned int frequency) { _m_specialTileFrequency = frequency; }

private:
    void _deleteAllPages();
    TMapSpecsPages _pages();

    TGameMap *_m_pMap;
    std::unique_ptr<TMapSpecsGeneralPage> _m_pGeneralPage;
    std::unique_ptr<TMapSpecsPlayerSpecsPage> _m_pPlayerSpecsPage;
    std::unique_ptr<TMapSpecsTeamsPage> _m_pTeamsPage;
    std::unique_ptr<TMapSpecsRumorsPage> _m_pRumorsPage;
    std::unique_ptr<TMapSpecsTimedEventsPage> _m_pTimedEventsPage;
    std::unique_ptr<TMapSpecsLossCondPage> _m_pLossCondPage;
    // The towns and heroes of the map as the pages last saw them.
    std::vector<TMapObjectRef> _m_aTownsOnMap;
    std::vector<TMapObjectRef> _m_aHeroesOnMap;
    unsigned int _m_specialTileFrequency;
    bool _m_bApplying; // the pages are being written into the map
};

// The open sheet, or null.
extern TMapSpecsSheet *mapSpecsSheetPtr;

// The menu command: a new sheet on the map (replacing an open one), filled
// and shown. The client receives Apply and OK; without one the sheet writes
// into the map itself.
void openMapSpecsSheet(TGameMap *map, TMapSpecsSheetClient *client, unsigned int specialTileFrequency);
// Hides and deletes the open sheet, if any (a new or opened map).
void closeMapSpecsSheet();
// The open sheet's pages follow its map, which has changed.
void followMapSpecsSheet();

extern "C" {
void on_map_specs_apply_clicked(GtkButton *button, gpointer data);
void on_map_specs_ok_clicked(GtkButton *button, gpointer data);
void on_map_specs_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_map_specs_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
// Connected in code to the text's buffer (DialogWindows.h).
void on_mapspecs_gen_desc_insert_text(GtkTextBuffer *buffer, GtkTextIter *location, gchar *text, gint len,
                                      gpointer data);
void on_players_entry_changed(GtkEditable *editable, gpointer data);
void on_generate_hero_check_toggled(GtkToggleButton *button, gpointer data);
void on_human_playable_check_toggled(GtkToggleButton *button, gpointer data);
void on_computer_playable_check_toggled(GtkToggleButton *button, gpointer data);
void on_enable_teams_check_toggled(GtkToggleButton *button, gpointer data);
void on_numteams_radio_toggled(GtkToggleButton *button, gpointer data);
void on_player1_radio_toggled(GtkToggleButton *button, gpointer data);
void on_player2_radio_toggled(GtkToggleButton *button, gpointer data);
void on_player3_radio_toggled(GtkToggleButton *button, gpointer data);
void on_player4_radio_toggled(GtkToggleButton *button, gpointer data);
void on_player5_radio_toggled(GtkToggleButton *button, gpointer data);
void on_player6_radio_toggled(GtkToggleButton *button, gpointer data);
void on_player7_radio_toggled(GtkToggleButton *button, gpointer data);
void on_player8_radio_toggled(GtkToggleButton *button, gpointer data);
void on_losscond_none_toggled(GtkToggleButton *button, gpointer data);
void on_losscond_town_toggled(GtkToggleButton *button, gpointer data);
void on_losscond_hero_toggled(GtkToggleButton *button, gpointer data);
void on_losscond_time_toggled(GtkToggleButton *button, gpointer data);
void on_rumors_list_select_child(GtkList *list, GtkWidget *child, gpointer data);
void on_add_rumor_button_clicked(GtkButton *button, gpointer data);
void on_edit_rumor_button_clicked(GtkButton *button, gpointer data);
void on_remove_rumor_button_clicked(GtkButton *button, gpointer data);
void on_remall_rumor_button_clicked(GtkButton *button, gpointer data);
void on_timed_events_list_select_child(GtkList *list, GtkWidget *child, gpointer data);
void on_timed_events_add_clicked(GtkButton *button, gpointer data);
void on_timed_events_edit_clicked(GtkButton *button, gpointer data);
void on_timed_events_remove_clicked(GtkButton *button, gpointer data);
void on_timed_events_remall_clicked(GtkButton *button, gpointer data);
void on_timed_events_moveup_clicked(GtkButton *button, gpointer data);
void on_timed_events_movedown_clicked(GtkButton *button, gpointer data);
void on_edit_rumor_ok_clicked(GtkButton *button, gpointer data);
void on_edit_rumor_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_edit_rumor_dlg_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
void on_edit_rumor_name_changed(GtkEditable *editable, gpointer data);
void on_edit_rumor_text_changed(GtkEditable *editable, gpointer data);
}

#endif
