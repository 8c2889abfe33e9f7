#ifndef CV_DIALOGS_MAPSPECSPAGES_H
#define CV_DIALOGS_MAPSPECSPAGES_H

// The pages of the map specifications sheet: each moves values between its
// widgets and its rules (MapSpecsRules.h). OnInitDialog fills the rules from
// the map and shows them; the handlers give the rules the designer's change
// and show the rules again; OnOK reads what only the widgets hold; follow
// gives the rules what the widgets show, lets them follow the map, and
// shows them again (widgets whose contents stay are not refilled).

#include "MapSpecsRules.h"

#include <string>
#include <vector>

class TMapSpecsGeneralPage {
public:
    explicit TMapSpecsGeneralPage(const TGameMap &map) : _m_rules(map) {}
    virtual ~TMapSpecsGeneralPage() {}
    virtual bool OnOK();
    bool OnApply() { return OnOK(); }
    virtual bool OnInitDialog();
    void follow();
    TMapSpecsGeneralRules &getRules() { return _m_rules; }
    bool wasModified() const { return _m_rules.wasModified(); }

private:
    // The difficulty of the first active radio (asserted).
    static TGameMap::TDifficulty _shownDifficulty();

    TMapSpecsGeneralRules _m_rules;
};

class TMapSpecsPlayerSpecsPage {
public:
    explicit TMapSpecsPlayerSpecsPage(const TGameMap &map) : _m_rules(map) {}
    virtual ~TMapSpecsPlayerSpecsPage() {}
    virtual bool OnOK();
    virtual bool OnInitDialog();
    void OnSelChangePlayerCombo();
    void OnGenerateHeroCheck();
    void OnHumanPlayableCheck();
    void OnComputerPlayableCheck();
    void follow();
    TPlayerSpecsRules &getRules() { return _m_rules; }
    bool wasModified() const { return _m_rules.wasModified(); }

private:
    void _retrievePlayerInfo();
    void _setPlayerInfo();
    void enableWidgets(bool enable);
    // The player combo and the shown player.
    void _show();

    TPlayerSpecsRules _m_rules;
    std::vector<std::string> _m_shownPlayers; // the player combo's items
    std::vector<std::string> _m_shownTowns;   // the main-town combo's items
};

class TMapSpecsTeamsPage {
public:
    explicit TMapSpecsTeamsPage(const TGameMap &map) : _m_rules(map) {}
    virtual ~TMapSpecsTeamsPage() {}
    virtual bool OnOK();
    virtual bool OnInitDialog();
    void OnEnableTeamsCheck();
    void OnNumTeamsRadio();
    void _onPlayerTeamRadio(TPlayer player);
    void follow();
    TTeamsRules &getRules() { return _m_rules; }
    bool wasModified() const { return _m_rules.wasModified(); }

private:
    void _show();
    // The active radio of a group, -1 for none.
    static int _activeRadio(const char *fmt, int player, int count);

    TTeamsRules _m_rules;
};

class TMapSpecsRumorsPage {
public:
    explicit TMapSpecsRumorsPage(const TGameMap &map) : _m_map(map) {}
    virtual ~TMapSpecsRumorsPage() {}
    virtual bool OnOK();
    virtual bool OnInitDialog();
    void OnSelChangeRumorListbox();
    void OnAddRumorButton();
    void OnEditRumorButton();
    void OnRemoveRumorButton();
    void OnRemoveAllRumorButton();
    void follow();
    TRumorListRules &getRules() { return _m_rules; }
    bool wasModified() const { return _m_rules.wasModified(); }

private:
    void _show();

    const TGameMap &_m_map;
    TRumorListRules _m_rules;
};

// The modal rumour dialog in "edit_rumor_dlg".
class TEditRumorDlg {
public:
    TEditRumorDlg(void *parent, const TRumor &rumor);
    virtual ~TEditRumorDlg() {}
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual int DoModal();
    // A change of either entry: OK only while neither is blank.
    void _checkStrings();
    const TRumor &getRumor() const { return _m_rules.getRumor(); }

private:
    TRumorRules _m_rules;
    int _m_result;
};

extern TEditRumorDlg *rumorDlgModal;

class TMapSpecsTimedEventsPage {
public:
    explicit TMapSpecsTimedEventsPage(const TGameMap &map) : _m_map(map) {}
    virtual ~TMapSpecsTimedEventsPage() {}
    virtual bool OnOK();
    virtual bool OnInitDialog();
    void OnSelChangeEventsListbox();
    void OnAddEventButton();
    void OnEditEventButton();
    void OnRemoveEventButton();
    void OnRemoveAllEventButton();
    void OnMoveUpButton();
    void OnMoveDownButton();
    void follow();
    TTimedEventListRules &getRules() { return _m_rules; }
    bool wasModified() const { return _m_rules.wasModified(); }

private:
    void _show();
    // Runs the timed-event sheet; true with *pEvent the edited event after OK.
    bool _runEventSheet(TTimedEvent *pEvent);

    const TGameMap &_m_map;
    TTimedEventListRules _m_rules;
};

class TMapSpecsLossCondPage {
public:
    TMapSpecsLossCondPage(const TGameMap &map, const std::vector<TMapObjectRef> &towns,
                          const std::vector<TMapObjectRef> &heroes)
        : _m_rules(map, towns, heroes)
    {
    }
    virtual ~TMapSpecsLossCondPage() {}
    virtual bool OnOK();
    virtual bool OnInitDialog();
    void OnLoseNullToggled() { _onKind(TLossCondRules::eLossNone); }
    void OnLoseTownToggled() { _onKind(TLossCondRules::eLossTown); }
    void OnLoseHeroToggled() { _onKind(TLossCondRules::eLossHero); }
    void OnLoseTimeToggled() { _onKind(TLossCondRules::eLossTime); }
    void follow();
    TLossCondRules &getRules() { return _m_rules; }
    bool wasModified() const { return _m_rules.wasModified(); }
    const TLossCondition *getPLossCondition() const { return _m_rules.getPLossCondition(); }

private:
    void _onKind(int kind);
    void _showCombo();
    // The radios' sensitivity, the kind's radio and its combo.
    void _show();
    // The combo's selection given to the rules.
    void _retrieveSelection();

    TLossCondRules _m_rules;
};

// The players present on the map as a mask (bit p: player p).
unsigned int getPlayerPresentMask(const TGameMap &map);

#endif
