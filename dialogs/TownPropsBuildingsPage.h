#ifndef CV_DIALOGS_TOWNPROPSBUILDINGSPAGE_H
#define CV_DIALOGS_TOWNPROPSBUILDINGSPAGE_H

// The buildings page of the town property sheet. A town either leaves its
// buildings to the game (only whether it has a fort can be chosen) or
// customises them: the town type's buildings are shown as a tree in which
// each building hangs under the one it requires, and each can be set built
// or disabled. The rules are TTownBuildingsRules; the GtkCTree shows their
// state, one row per building with the building in the low 16 bits of its
// row data and the row's flags (built 1, disabled 2, grayed 4) above them.

#include "TownBuildingTree.h"

#include <gtk/gtk.h>

#include <array>

class TTownPropsBuildingsPage {
public:
    explicit TTownPropsBuildingsPage(const TTown &town);
    virtual ~TTownPropsBuildingsPage() {}

    virtual void OnOK();
    virtual bool OnInitDialog();

    bool getBCustomBuildings() const { return _m_rules.getBCustomBuildings(); }
    const TTown::TBuildingStates &getBuildingStates() const { return _m_rules.getBuildingStates(); }
    bool wasModified() const { return _m_rules.wasModified(); }

    void OnCustomizeCheck();
    void OnHasFortCheck();
    void OnSelChangedBuildingTree();
    void OnEnabledCheck();
    void OnBuiltCheck();
    void OnBuildAllButton();
    void OnDemolishAllButton();

    const TTownBuildingsRules &getRules() const { return _m_rules; }
    // The tree's node of a building shown in it.
    GtkCTreeNode *getNode(TTown::TBuilding building) const;

private:
    void _createTree(TTown::TBuilding parent, GtkCTreeNode *node);
    // Row data and colour of every row from the rules.
    void _showBuildingStates();
    // The checks and the description for the selected row.
    void _showSelection();
    void _setCheckStates(TTown::TBuilding building);
    void _showConfiguration();
    TTown::TBuilding _selectedBuilding() const;

    const TTown &_m_town;
    TTownBuildingsRules _m_rules;
    GtkCTree *_m_buildingTree;
    std::array<GtkCTreeNode *, TTown::kNumBuildings> _m_aNodes;
};

extern "C" {
void on_town_props_buildings_customize_toggled(GtkToggleButton *button, gpointer data);
void on_town_props_buildings_has_fort_toggled(GtkToggleButton *button, gpointer data);
void on_town_props_buildings_tree_tree_select_row(GtkCTree *tree, GList *node, gint column, gpointer data);
void on_town_props_buildings_enabled_toggled(GtkToggleButton *button, gpointer data);
void on_town_props_buildings_built_toggled(GtkToggleButton *button, gpointer data);
void on_town_props_buildings_build_all_clicked(GtkButton *button, gpointer data);
void on_town_props_buildings_demolish_all_clicked(GtkButton *button, gpointer data);
}

#endif
