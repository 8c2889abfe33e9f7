#ifndef CV_DIALOGS_MAPSETTINGSSHEET_H
#define CV_DIALOGS_MAPSETTINGSSHEET_H

// The map settings sheet: the modeless window "map_settings" with its
// pages (general, players, teams, rumours, timed events, loss condition)
// over the document's current map. Apply and OK write the modified pages
// into the map through the sheet's client (the map view, which takes the
// undo snapshot); the sheet never works on a map that is gone: the document
// closes or refills it when the map is replaced (new, open, undo, redo), and
// an Apply that adds or removes the second level refills it.

#include "MapSettingsRules.h"

#include <gtk/gtk.h>

#include <memory>
#include <vector>

class TGameMap;
class TMapSettingsSheet;

// Receives the sheet's Apply (and OK before the sheet closes). The map view
// implements it: it copies the map, calls the sheet's OnOK and, when the
// sheet reports a change, records the copy as the undo snapshot.
class TMapSettingsSheetClient {
public:
    virtual void onMapSettingsApply(TMapSettingsSheet &sheet) = 0;

protected:
    virtual ~TMapSettingsSheetClient() = default;
};

class TMapSettingsGeneralPage;
class TMapSettingsPlayerSettingsPage;
class TMapSettingsTeamsPage;
class TMapSettingsRumorsPage;
class TMapSettingsTimedEventsPage;
class TMapSettingsLossCondPage;

class TMapSettingsSheet {
public:
    TMapSettingsSheet(GtkWidget *window, TGameMap *map);
    virtual ~TMapSettingsSheet();

    // Creates the pages and fills them from the map.
    virtual void OnInitDialog();
    // Reads every page and writes the modified ones into the map; a change
    // of the number of levels refills the pages. Returns true.
    virtual bool OnOK();
    bool wasModified() const;

    TMapSettingsLossCondPage *getLossCondPage() { return _m_pLossCondPage.get(); }
    TMapSettingsPlayerSettingsPage *getPlayerSettingsPage() { return _m_pPlayerSettingsPage.get(); }
    TMapSettingsTeamsPage *getTeamsPage() { return _m_pTeamsPage.get(); }
    TMapSettingsRumorsPage *getRumorsPage() { return _m_pRumorsPage.get(); }
    TMapSettingsTimedEventsPage *getTimedEventsPage() { return _m_pTimedEventsPage.get(); }
    TMapSettingsGeneralPage *getGeneralPage() { return _m_pGeneralPage.get(); }
    TGameMap *getPMap() const { return _m_pMap; }

    // The special-tile frequency of the rock of a new second level.
    void setSpecialTileFrequency(unsigned int frequency) { _m_specialTileFrequency = frequency; }

private:
    void _deleteAllPages();
    TMapSettingsPages _pages();

    TGameMap *_m_pMap;
    std::unique_ptr<TMapSettingsGeneralPage> _m_pGeneralPage;
    std::unique_ptr<TMapSettingsPlayerSettingsPage> _m_pPlayerSettingsPage;
    std::unique_ptr<TMapSettingsTeamsPage> _m_pTeamsPage;
    std::unique_ptr<TMapSettingsRumorsPage> _m_pRumorsPage;
    std::unique_ptr<TMapSettingsTimedEventsPage> _m_pTimedEventsPage;
    std::unique_ptr<TMapSettingsLossCondPage> _m_pLossCondPage;
    std::vector<TMapObjectRef> _m_aTownsOnMap;
    std::vector<TMapObjectRef> _m_aHeroesOnMap;
    unsigned int _m_specialTileFrequency;
};

// The open sheet, or null.
extern TMapSettingsSheet *mapSettingsSheetPtr;

// The menu command: a new sheet on the map (replacing an open one), filled
// and shown. The client receives Apply and OK; without one the sheet writes
// into the map itself.
void openMapSettingsSheet(TGameMap *map, TMapSettingsSheetClient *client, unsigned int specialTileFrequency);
// Hides and deletes the open sheet, if any (a new or opened map).
void closeMapSettingsSheet();
// Fills the open sheet's pages again from its map (undo, redo).
void refillMapSettingsSheet();

extern "C" {
void on_map_settings_apply_clicked(GtkButton *button, gpointer data);
void on_map_settings_ok_clicked(GtkButton *button, gpointer data);
void on_map_settings_cancel_clicked(GtkButton *button, gpointer data);
gboolean on_map_settings_delete_event(GtkWidget *widget, GdkEvent *event, gpointer data);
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
