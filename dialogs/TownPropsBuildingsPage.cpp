#include "TownPropsBuildingsPage.h"

#include "DialogWindows.h"
#include "TownPropsSheet.h"

#include "Assert.h"
#include "cppbridge.h"

namespace {

const char *const kDemolishAll = "town_props_buildings_demolish_all";
const char *const kBuildAll = "town_props_buildings_build_all";
const char *const kDesc = "town_props_buildings_desc";
const char *const kTreeLabel = "town_props_buildings_tree_label";
const char *const kHasFort = "town_props_buildings_has_fort";
const char *const kCustomize = "town_props_buildings_customize";
const char *const kEnabled = "town_props_buildings_enabled";
const char *const kBuilt = "town_props_buildings_built";
const char *const kTree = "town_props_buildings_tree";

const unsigned int kBuildingMask = 0xFFFF;

template <class F>
void onBuildingsPage(const char *handler, F body)
{
    guardHandler(handler, [&] {
        if (townPropsSheetModal != nullptr && townPropsSheetModal->getBuildingsPage() != nullptr &&
            !TFillGuard::isFilling())
            body(*townPropsSheetModal->getBuildingsPage());
    });
}

} // namespace

TTownPropsBuildingsPage::TTownPropsBuildingsPage(const TTown &town)
    : _m_town(town), _m_rules(town), _m_buildingTree(GTK_CTREE(_widget(kTree)))
{
    _m_aNodes.fill(nullptr);
    OnInitDialog();
}

GtkCTreeNode *TTownPropsBuildingsPage::getNode(TTown::TBuilding building) const
{
    CV_ASSERT(building >= 0 && building < TTown::kNumBuildings);
    return _m_aNodes[building];
}

void TTownPropsBuildingsPage::_createTree(TTown::TBuilding parent, GtkCTreeNode *node)
{
    const TTown::TTypeTraits &traits = _m_town.getTownTypeTraits();
    for (TTown::TBuilding b : _m_rules.getTree().getChildren(parent)) {
        CV_ASSERT(b != parent);
        const char *name = traits.getBuildingTraits(b).getName();
        std::string text = gameTextToUtf8(name != nullptr ? name : "");
        gchar *texts[1] = {const_cast<gchar *>(text.c_str())};
        GtkCTreeNode *child =
            gtk_ctree_insert_node(_m_buildingTree, node, nullptr, texts, 5, nullptr, nullptr, nullptr, nullptr, FALSE, TRUE);
        _m_aNodes[b] = child;
        _createTree(b, child);
        gtk_ctree_node_set_row_data(_m_buildingTree, child, GUINT_TO_POINTER(static_cast<unsigned int>(b)));
    }
}

void TTownPropsBuildingsPage::_showBuildingStates()
{
    static GdkColor gray = {0, 0x8000, 0x8000, 0x8000};
    const TTownBuildingTree &tree = _m_rules.getTree();
    for (TTown::TBuilding b : tree.getRows()) {
        const unsigned int flags = tree.getFlags(b);
        gtk_ctree_node_set_row_data(_m_buildingTree, _m_aNodes[b],
                                    GUINT_TO_POINTER(static_cast<unsigned int>(b) | flags << 16));
        gtk_ctree_node_set_foreground(_m_buildingTree, _m_aNodes[b],
                                      (flags & TTownBuildingTree::kGrayedFlag) != 0 ? &gray : nullptr);
    }
}

TTown::TBuilding TTownPropsBuildingsPage::_selectedBuilding() const
{
    GList *selection = GTK_CLIST(_m_buildingTree)->selection;
    if (selection == nullptr)
        return TTown::eBuildingNone;
    GtkCTreeNode *node = GTK_CTREE_NODE(selection->data);
    const unsigned int data = GPOINTER_TO_UINT(gtk_ctree_node_get_row_data(_m_buildingTree, node));
    const TTown::TBuilding b = static_cast<TTown::TBuilding>(data & kBuildingMask);
    return _m_rules.getTree().isInTree(b) ? b : TTown::eBuildingNone;
}

void TTownPropsBuildingsPage::_setCheckStates(TTown::TBuilding b)
{
    TFillGuard guard;
    if (b == TTown::eBuildingNone) {
        setToggle(kBuilt, false);
        setToggle(kEnabled, true);
        enableWidget(kBuilt, false);
        enableWidget(kEnabled, false);
        return;
    }
    const TTownBuildingTree &tree = _m_rules.getTree();
    setToggle(kBuilt, tree.isBuilt(b));
    enableWidget(kBuilt, tree.canToggleBuilt(b));
    setToggle(kEnabled, !tree.isDisabled(b));
    enableWidget(kEnabled, true);
}

void TTownPropsBuildingsPage::_showSelection()
{
    const TTown::TBuilding b = _selectedBuilding();
    _setCheckStates(b);
    const char *desc = b != TTown::eBuildingNone ? _m_town.getTownTypeTraits().getBuildingTraits(b).getDescription()
                                                 : nullptr;
    gtk_label_set_text(GTK_LABEL(_widget(kDesc)), gameTextToUtf8(desc != nullptr ? desc : "").c_str());
}

void TTownPropsBuildingsPage::_showConfiguration()
{
    TFillGuard guard;
    const bool bCustom = _m_rules.isCustomized();
    setToggle(kCustomize, bCustom);
    enableWidget(kTreeLabel, bCustom);
    enableWidget(kTree, bCustom);
    enableWidget(kBuildAll, bCustom);
    enableWidget(kDemolishAll, bCustom);
    _showBuildingStates();
    if (bCustom) {
        setToggle(kHasFort, false);
        enableWidget(kHasFort, false);
        const std::vector<TTown::TBuilding> &rows = _m_rules.getTree().getRows();
        if (!rows.empty()) {
            gtk_ctree_select(_m_buildingTree, _m_aNodes[rows.front()]);
            gtk_ctree_node_moveto(_m_buildingTree, _m_aNodes[rows.front()], 0, 0, 0);
        }
        _showSelection();
        return;
    }
    gtk_clist_unselect_all(GTK_CLIST(_m_buildingTree));
    const std::vector<TTown::TBuilding> &rows = _m_rules.getTree().getRows();
    if (!rows.empty())
        gtk_ctree_node_moveto(_m_buildingTree, _m_aNodes[rows.front()], 0, 0, 0);
    setToggle(kBuilt, false);
    setToggle(kEnabled, false);
    enableWidget(kBuilt, false);
    enableWidget(kEnabled, false);
    setToggle(kHasFort, _m_rules.hasFort());
    enableWidget(kHasFort, _m_rules.canChooseFort());
    gtk_label_set_text(GTK_LABEL(_widget(kDesc)), "");
}

bool TTownPropsBuildingsPage::OnInitDialog()
{
    _m_rules.init();
    TFillGuard guard;
    gtk_clist_freeze(GTK_CLIST(_m_buildingTree));
    gtk_clist_clear(GTK_CLIST(_m_buildingTree));
    _m_aNodes.fill(nullptr);
    _createTree(TTown::eBuildingNone, nullptr);
    gtk_clist_thaw(GTK_CLIST(_m_buildingTree));
    _showConfiguration();
    return true;
}

void TTownPropsBuildingsPage::OnCustomizeCheck()
{
    _m_rules.setCustomized(isChecked(kCustomize));
    _showConfiguration();
}

void TTownPropsBuildingsPage::OnHasFortCheck()
{
    if (!_m_rules.canChooseFort())
        return;
    _m_rules.setHasFort(isChecked(kHasFort));
}

void TTownPropsBuildingsPage::OnSelChangedBuildingTree()
{
    if (!_m_rules.isCustomized())
        return;
    _showSelection();
}

void TTownPropsBuildingsPage::OnBuiltCheck()
{
    const TTown::TBuilding b = _selectedBuilding();
    if (_m_rules.isCustomized() && b != TTown::eBuildingNone) {
        TTownBuildingTree &tree = _m_rules.getTree();
        if (isChecked(kBuilt)) {
            if (tree.canBuild(b))
                tree.build(b);
        } else if (tree.canDemolish(b)) {
            tree.demolish(b);
        }
        _showBuildingStates();
    }
    _showSelection();
}

void TTownPropsBuildingsPage::OnEnabledCheck()
{
    const TTown::TBuilding b = _selectedBuilding();
    if (_m_rules.isCustomized() && b != TTown::eBuildingNone) {
        TTownBuildingTree &tree = _m_rules.getTree();
        if (!isChecked(kEnabled)) {
            if (tree.canDisable(b))
                tree.disable(b);
        } else if (tree.canEnable(b)) {
            tree.enable(b);
        }
        _showBuildingStates();
    }
    _showSelection();
}

void TTownPropsBuildingsPage::OnBuildAllButton()
{
    if (!_m_rules.isCustomized())
        return;
    _m_rules.getTree().buildAll();
    _showBuildingStates();
    _showSelection();
}

void TTownPropsBuildingsPage::OnDemolishAllButton()
{
    if (!_m_rules.isCustomized())
        return;
    _m_rules.getTree().demolishAll();
    _showBuildingStates();
    _showSelection();
}

void TTownPropsBuildingsPage::OnOK()
{
    _m_rules.ok();
}

extern "C" {

void on_town_props_buildings_customize_toggled(GtkToggleButton *, gpointer)
{
    onBuildingsPage("on_town_props_buildings_customize_toggled", [](TTownPropsBuildingsPage &p) { p.OnCustomizeCheck(); });
}

void on_town_props_buildings_has_fort_toggled(GtkToggleButton *, gpointer)
{
    onBuildingsPage("on_town_props_buildings_has_fort_toggled", [](TTownPropsBuildingsPage &p) { p.OnHasFortCheck(); });
}

void on_town_props_buildings_tree_tree_select_row(GtkCTree *, GList *, gint, gpointer)
{
    onBuildingsPage("on_town_props_buildings_tree_tree_select_row",
                    [](TTownPropsBuildingsPage &p) { p.OnSelChangedBuildingTree(); });
}

void on_town_props_buildings_enabled_toggled(GtkToggleButton *, gpointer)
{
    onBuildingsPage("on_town_props_buildings_enabled_toggled", [](TTownPropsBuildingsPage &p) { p.OnEnabledCheck(); });
}

void on_town_props_buildings_built_toggled(GtkToggleButton *, gpointer)
{
    onBuildingsPage("on_town_props_buildings_built_toggled", [](TTownPropsBuildingsPage &p) { p.OnBuiltCheck(); });
}

void on_town_props_buildings_build_all_clicked(GtkButton *, gpointer)
{
    onBuildingsPage("on_town_props_buildings_build_all_clicked", [](TTownPropsBuildingsPage &p) { p.OnBuildAllButton(); });
}

void on_town_props_buildings_demolish_all_clicked(GtkButton *, gpointer)
{
    onBuildingsPage("on_town_props_buildings_demolish_all_clicked",
                    [](TTownPropsBuildingsPage &p) { p.OnDemolishAllButton(); });
}
}
