#ifndef CV_DIALOGS_EDITTOWNEVENTSHEET_H
#define CV_DIALOGS_EDITTOWNEVENTSHEET_H

// The modal sheet that edits one town event in the timed-event window
// "timed_event_dlg": the general and resources pages of the map event sheet
// (EditTimedEventSheet.h), and two pages of its own, the buildings the event
// builds (a tree of the town type's buildings, each hanging under the one it
// requires) and the creatures it adds to the town's seven generators.

#include "EditTimedEventSheet.h"
#include "TownEventRules.h"

#include <gtk/gtk.h>

#include <memory>

class TEditTownEventBuildingsPage {
public:
    // townType 0..8 (8: the random town).
    TEditTownEventBuildingsPage(const TTown::TTimedEvent &event, TTownType townType);
    virtual ~TEditTownEventBuildingsPage();

    virtual bool OnOK();
    virtual bool OnInitDialog();
    // A node of the tree was selected: the build check shows its flag.
    void OnSelChangedBuildingTree();
    // The build check was toggled: the selected node's flag, with the
    // buildings it depends on (on) or those depending on it (off).
    void OnBuildCheck();

    const TTown::TBuildMask &getBuildMask() const { return _m_buildMask; }
    bool wasModified() const { return _m_bModified; }

    const TTownEventBuildTree &getTree() const { return _m_tree; }

private:
    // The tree widget's node of a tree node, and back.
    int _selectedNode() const;
    void _showFlags();

    const TTown::TTimedEvent &_m_event;
    TTownType _m_townType;
    bool _m_bModified;
    TTown::TBuildMask _m_buildMask;
    TTownEventBuildTree _m_tree;
    std::vector<GtkCTreeNode *> _m_treeNodes; // tree node index -> widget node
};

class TEditTownEventCreaturesPage {
public:
    TEditTownEventCreaturesPage(const TTown::TTimedEvent &event, TTownType townType);
    virtual ~TEditTownEventCreaturesPage();

    virtual bool OnOK();
    virtual bool OnInitDialog();

    const TTown::TGeneratorBonuses &getGeneratorBonuses() const { return _m_rules.getBonuses(); }
    bool wasModified() const { return _m_rules.wasModified(); }

private:
    TTownType _m_townType;
    TTownEventBonusRules _m_rules;
};

class TEditTownEventSheet : public TTimedEventWindowSheet {
public:
    // townType 0..8; the parent window is not used.
    TEditTownEventSheet(GtkWidget *parent, const TPlayerMask &presentPlayers, TTownType townType,
                        const TTown::TTimedEvent &event = TTown::TTimedEvent());
    virtual ~TEditTownEventSheet();

    // Fills the four pages once the window is this sheet's, runs it and,
    // after OK, applies the modified pages to the sheet's event. 1 (OK) or
    // 2 (Cancel or close); 2 at once while another sheet holds the window.
    virtual int DoModal();

    void onEnableOK() override;
    void onDisableOK() override;
    void OnOK() override { _m_result = 1; }
    void OnCancel() override { _m_result = 2; }
    TEditTimedEventGeneralPage *getGeneralPage() override { return _m_pGeneralPage.get(); }
    TEditTownEventBuildingsPage *getBuildingsPage() { return _m_pBuildingsPage.get(); }
    TEditTownEventCreaturesPage *getCreaturesPage() { return _m_pCreaturesPage.get(); }

    TTown::TTimedEvent getEvent() const { return _m_event; }

private:
    TTown::TTimedEvent _m_event;
    std::unique_ptr<TEditTimedEventGeneralPage> _m_pGeneralPage;
    std::unique_ptr<TEditTimedEventResourcesPage> _m_pResourcesPage;
    std::unique_ptr<TEditTownEventBuildingsPage> _m_pBuildingsPage;
    std::unique_ptr<TEditTownEventCreaturesPage> _m_pCreaturesPage;
    int _m_result;
};

// The town event sheet that runs, or null.
extern TEditTownEventSheet *editTownEventSheetModal;

extern "C" {
void on_edit_town_event_buildings_tree_tree_select_row(GtkCTree *tree, GList *node, gint column, gpointer data);
void on_edit_town_event_buildings_build_toggled(GtkToggleButton *button, gpointer data);
}

#endif
