#include "EditTownEventSheet.h"

#include "DialogText.h"
#include "DialogWindows.h"

#include "Assert.h"
#include "Error.h"
#include "cppbridge.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

TEditTownEventSheet *editTownEventSheetModal = nullptr;

namespace {

const char *const kTree = "edit_town_event_buildings_tree";
const char *const kBuildCheck = "edit_town_event_buildings_build";
const char *const kOK = "timed_event_ok";

// The tree's row data: the building in the low 16 bits, the build flag in
// the high ones.
const std::uintptr_t kBuildFlag = 0x10000;

TTownType checkedTownType(TTownType townType)
{
    CV_ASSERT(townType >= 0 && townType < TTown::kNumTypeTraits);
    return townType;
}

GtkCTree *buildingTree()
{
    return GTK_CTREE(_widget(kTree));
}

std::string generatorWidget(const char *fmt, int generator)
{
    char buf[50];
    std::snprintf(buf, sizeof buf, fmt, generator + 1);
    return buf;
}

} // namespace

// ========================================================= buildings page

TEditTownEventBuildingsPage::TEditTownEventBuildingsPage(const TTown::TTimedEvent &event, TTownType townType)
    : _m_event(event), _m_townType(checkedTownType(townType)), _m_bModified(false),
      _m_buildMask(event.getBuildMask()), _m_tree(townType, event.getBuildMask())
{
    // The widgets are filled by the sheet once the window is its own.
}

TEditTownEventBuildingsPage::~TEditTownEventBuildingsPage()
{
}

bool TEditTownEventBuildingsPage::OnInitDialog()
{
    _m_bModified = false;
    _m_buildMask = _m_event.getBuildMask();
    _m_tree = TTownEventBuildTree(_m_townType, _m_buildMask);
    _m_treeNodes.clear();
    TFillGuard guard;
    GtkCTree *tree = buildingTree();
    gtk_clist_freeze(GTK_CLIST(tree));
    gtk_clist_clear(GTK_CLIST(tree));
    const TTown::TTypeTraits &traits = TTown::s_akTypeTraits[_m_townType];
    for (const TTownEventBuildTree::TNode &node : _m_tree.getNodes()) {
        CV_ASSERT(node.m_building >= 0 && node.m_building < TTown::kNumBuildings);
        std::string name = gameTextToUtf8(traits.getBuildingTraits(node.m_building).getName());
        gchar *text[1] = {const_cast<gchar *>(name.c_str())};
        GtkCTreeNode *parent =
            node.m_parent >= 0 ? _m_treeNodes[static_cast<std::size_t>(node.m_parent)] : nullptr;
        _m_treeNodes.push_back(
            gtk_ctree_insert_node(tree, parent, nullptr, text, 4, nullptr, nullptr, nullptr, nullptr, FALSE, TRUE));
    }
    _showFlags();
    gtk_clist_thaw(GTK_CLIST(tree));
    // Every town type has buildings; the first one is selected.
    CV_ASSERT(!_m_treeNodes.empty());
    gtk_ctree_select(tree, _m_treeNodes[0]);
    setToggle(kBuildCheck, _m_tree.getBBuild(0));
    return true;
}

void TEditTownEventBuildingsPage::_showFlags()
{
    GtkCTree *tree = buildingTree();
    const std::vector<TTownEventBuildTree::TNode> &nodes = _m_tree.getNodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::uintptr_t data = static_cast<std::uintptr_t>(nodes[i].m_building) | (nodes[i].m_bBuild ? kBuildFlag : 0);
        gtk_ctree_node_set_row_data(tree, _m_treeNodes[i], reinterpret_cast<gpointer>(data));
    }
}

int TEditTownEventBuildingsPage::_selectedNode() const
{
    GList *selection = GTK_CLIST(buildingTree())->selection;
    if (selection == nullptr)
        return -1;
    GtkCTreeNode *selected = GTK_CTREE_NODE(selection->data);
    for (std::size_t i = 0; i < _m_treeNodes.size(); ++i)
        if (_m_treeNodes[i] == selected)
            return static_cast<int>(i);
    return -1;
}

void TEditTownEventBuildingsPage::OnSelChangedBuildingTree()
{
    const int node = _selectedNode();
    if (node < 0)
        return;
    TFillGuard guard;
    setToggle(kBuildCheck, _m_tree.getBBuild(node));
}

void TEditTownEventBuildingsPage::OnBuildCheck()
{
    const int node = _selectedNode();
    CV_ASSERT(node >= 0);
    _m_tree.setBBuild(node, isChecked(kBuildCheck));
    _showFlags();
}

bool TEditTownEventBuildingsPage::OnOK()
{
    _m_buildMask = _m_tree.getMask(_m_event.getBuildMask());
    updateModified(&_m_bModified, _m_buildMask != _m_event.getBuildMask());
    return true;
}

// ========================================================= creatures page

TEditTownEventCreaturesPage::TEditTownEventCreaturesPage(const TTown::TTimedEvent &event, TTownType townType)
    : _m_townType(checkedTownType(townType)), _m_rules(event)
{
    _m_rules.init();
}

TEditTownEventCreaturesPage::~TEditTownEventCreaturesPage()
{
}

bool TEditTownEventCreaturesPage::OnInitDialog()
{
    _m_rules.init();
    TFillGuard guard;
    const TTown::TTypeTraits &traits = TTown::s_akTypeTraits[_m_townType];
    for (int g = 0; g < TTown::s_kNumGeneratorTypes; ++g) {
        // The label names the generator's creature when the type knows it.
        const TTown::TGeneratorTraits *pGenerator = traits.m_apGeneratorTraits[g];
        const char *name = pGenerator != nullptr ? pGenerator->getBaseCreatureName() : nullptr;
        std::string label = name != nullptr ? gameTextToUtf8(name) : generatorWidget("%d", g);
        gtk_label_set_text(GTK_LABEL(_widget(generatorWidget("edit_town_event_label%d", g).c_str())), label.c_str());
        setSpin(generatorWidget("edit_town_event_spin%d", g).c_str(), 0,
                static_cast<int>(TTown::TGeneratorBonuses::s_kMax), static_cast<int>(_m_rules.getBonuses().get(g)));
    }
    return true;
}

bool TEditTownEventCreaturesPage::OnOK()
{
    int aSpin[TTown::s_kNumGeneratorTypes];
    for (int g = 0; g < TTown::s_kNumGeneratorTypes; ++g)
        aSpin[g] = getSpinValue(generatorWidget("edit_town_event_spin%d", g).c_str());
    _m_rules.read(aSpin);
    return true;
}

// ================================================================== sheet

TEditTownEventSheet::TEditTownEventSheet(GtkWidget *, const TPlayerMask &presentPlayers, TTownType townType,
                                         const TTown::TTimedEvent &event)
    : _m_event(event), _m_result(0)
{
    checkedTownType(townType);
    // A failure part way deletes the pages already made (unique_ptr members).
    _m_pGeneralPage = newDialogPart<TEditTimedEventGeneralPage>(this, _m_event, presentPlayers);
    _m_pResourcesPage = newDialogPart<TEditTimedEventResourcesPage>(_m_event);
    _m_pBuildingsPage = newDialogPart<TEditTownEventBuildingsPage>(_m_event, townType);
    _m_pCreaturesPage = newDialogPart<TEditTownEventCreaturesPage>(_m_event, townType);
}

TEditTownEventSheet::~TEditTownEventSheet()
{
    _m_pCreaturesPage.reset();
    _m_pBuildingsPage.reset();
    _m_pResourcesPage.reset();
    _m_pGeneralPage.reset();
}

void TEditTownEventSheet::onEnableOK()
{
    enableWidget(kOK, true);
}

void TEditTownEventSheet::onDisableOK()
{
    enableWidget(kOK, false);
}

int TEditTownEventSheet::DoModal()
{
    const bool bRan = runTimedEventWindow(this, _m_pGeneralPage.get(), _m_pResourcesPage.get(), true, &_m_result, [this] {
        _m_pBuildingsPage->OnInitDialog();
        _m_pCreaturesPage->OnInitDialog();
        editTownEventSheetModal = this;
    });
    if (!bRan)
        return 2;
    editTownEventSheetModal = nullptr;
    if (_m_result == 1) {
        _m_pGeneralPage->OnOK();
        _m_pResourcesPage->OnOK();
        _m_pBuildingsPage->OnOK();
        _m_pCreaturesPage->OnOK();
        applyTimedEventPages(*_m_pGeneralPage, *_m_pResourcesPage, &_m_event);
        if (_m_pBuildingsPage->wasModified())
            _m_event.setBuildMask(_m_pBuildingsPage->getBuildMask());
        if (_m_pCreaturesPage->wasModified())
            _m_event.setGeneratorBonuses(_m_pCreaturesPage->getGeneratorBonuses());
    }
    return _m_result;
}

extern "C" {

void on_edit_town_event_buildings_tree_tree_select_row(GtkCTree *, GList *, gint, gpointer)
{
    if (TFillGuard::isFilling())
        return;
    guardHandler("on_edit_town_event_buildings_tree_tree_select_row", [] {
        if (editTownEventSheetModal != nullptr)
            editTownEventSheetModal->getBuildingsPage()->OnSelChangedBuildingTree();
    });
}

void on_edit_town_event_buildings_build_toggled(GtkToggleButton *, gpointer)
{
    if (TFillGuard::isFilling())
        return;
    guardHandler("on_edit_town_event_buildings_build_toggled", [] {
        if (editTownEventSheetModal != nullptr)
            editTownEventSheetModal->getBuildingsPage()->OnBuildCheck();
    });
}
}
