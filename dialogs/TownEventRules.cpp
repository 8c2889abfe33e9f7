#include "TownEventRules.h"

#include "DialogText.h"

#include "Assert.h"
#include "MapEditorText.h"

#include <algorithm>
#include <utility>

// ============================================================ event list

void TTownEventListRules::init(const TTown::TTimedEvents &events)
{
    _m_bModified = false;
    _m_events = events;
    _m_result = events;
    _m_rowEvents.clear();
    _m_selection = -1;
    for (int n = 0; n < static_cast<int>(_m_events.size()); ++n)
        _addRow(n);
}

int TTownEventListRules::getRowEvent(int row) const
{
    CV_ASSERT(row >= 0 && row < getNumRows());
    int n = _m_rowEvents[static_cast<std::size_t>(row)];
    CV_ASSERT(n >= 0 && n < static_cast<int>(_m_events.size()));
    return n;
}

std::string TTownEventListRules::getRowText(int row) const
{
    const TTown::TTimedEvent &e = getRowTimedEvent(row);
    char buf[1024];
    SText::format(buf, sizeof buf, kTimedEventNameFmtStr, e.getFirstOccurence() + 1, e.getName().c_str());
    return buf;
}

void TTownEventListRules::select(int row)
{
    CV_ASSERT(row >= 0 && row < getNumRows());
    _m_selection = row;
}

int TTownEventListRules::_addRow(int n)
{
    CV_ASSERT(n >= 0 && n < static_cast<int>(_m_events.size()));
    const unsigned int day = _m_events[static_cast<std::size_t>(n)].getFirstOccurence();
    int row = getNumRows();
    while (row > 0) {
        const int above = _m_rowEvents[static_cast<std::size_t>(row - 1)];
        const unsigned int aboveDay = _m_events[static_cast<std::size_t>(above)].getFirstOccurence();
        if (aboveDay < day || (aboveDay == day && above < n))
            break;
        --row;
    }
    _m_rowEvents.insert(_m_rowEvents.begin() + row, n);
    return row;
}

void TTownEventListRules::_removeRow(int row)
{
    CV_ASSERT(row >= 0 && row < getNumRows());
    _m_rowEvents.erase(_m_rowEvents.begin() + row);
}

bool TTownEventListRules::_sameDay(int rowA, int rowB) const
{
    return getRowTimedEvent(rowA).getFirstOccurence() == getRowTimedEvent(rowB).getFirstOccurence();
}

bool TTownEventListRules::canMoveUp() const
{
    return _m_selection > 0 && _m_selection < getNumRows() && _sameDay(_m_selection - 1, _m_selection);
}

bool TTownEventListRules::canMoveDown() const
{
    return _m_selection >= 0 && _m_selection + 1 < getNumRows() && _sameDay(_m_selection, _m_selection + 1);
}

int TTownEventListRules::add(const TTown::TTimedEvent &event)
{
    CV_ASSERT(canAdd());
    CV_ASSERT(getNumRows() == static_cast<int>(_m_events.size()));
    _m_events.push_back(event);
    _m_selection = _addRow(static_cast<int>(_m_events.size()) - 1);
    return _m_selection;
}

int TTownEventListRules::replaceSelected(const TTown::TTimedEvent &event)
{
    CV_ASSERT(canEdit());
    const int n = getRowEvent(_m_selection);
    _m_events[static_cast<std::size_t>(n)] = event;
    _removeRow(_m_selection);
    _m_selection = _addRow(n);
    return _m_selection;
}

void TTownEventListRules::removeSelected()
{
    CV_ASSERT(canEdit());
    const int n = getRowEvent(_m_selection);
    _m_events.erase(_m_events.begin() + n);
    _removeRow(_m_selection);
    for (int &e : _m_rowEvents)
        if (e > n)
            --e;
    if (_m_rowEvents.empty())
        _m_selection = -1;
    else if (_m_selection >= getNumRows())
        _m_selection = getNumRows() - 1;
}

void TTownEventListRules::removeAll()
{
    CV_ASSERT(canRemoveAll());
    if (_m_selection < 0)
        _m_selection = 0;
    while (!_m_events.empty())
        removeSelected();
}

void TTownEventListRules::_swapWithRow(int other)
{
    // Both rows are of one day, so their order stays that of the numbers:
    // swapping the events moves the selected one into the other row.
    const int a = getRowEvent(_m_selection);
    const int b = getRowEvent(other);
    std::swap(_m_events[static_cast<std::size_t>(a)], _m_events[static_cast<std::size_t>(b)]);
    _m_selection = other;
}

void TTownEventListRules::moveUp()
{
    CV_ASSERT(canMoveUp());
    _swapWithRow(_m_selection - 1);
}

void TTownEventListRules::moveDown()
{
    CV_ASSERT(canMoveDown());
    _swapWithRow(_m_selection + 1);
}

void TTownEventListRules::read(const TTown::TTimedEvents &townEvents)
{
    _m_result = _m_events;
    updateModified(&_m_bModified, _m_result != townEvents);
}

// ========================================================== building tree

TTownEventBuildTree::TTownEventBuildTree(TTownType townType, const TTown::TBuildMask &mask)
{
    CV_ASSERT(townType >= 0 && townType < TTown::kNumTypeTraits);
    const TTown::TTypeTraits &traits = TTown::s_akTypeTraits[townType];
    std::vector<bool> placed(TTown::kNumBuildings, false);
    _create(traits, TTown::eBuildingNone, -1, &placed);
    for (TNode &node : _m_nodes)
        node.m_bBuild = mask.test(static_cast<std::size_t>(node.m_building));
}

void TTownEventBuildTree::_create(const TTown::TTypeTraits &traits, TTown::TBuilding parent, int parentNode,
                                  std::vector<bool> *pPlaced)
{
    for (TTown::TBuilding b = 0; b < TTown::kNumBuildings; ++b) {
        const TTown::TBuildingTraits &bt = traits.getBuildingTraits(b);
        // A building never hangs under itself, and one placed already (a
        // loop in the requirements) is not placed again.
        if (bt.isDisallowed() || bt.getRequiredBuilding() != parent || b == parent || (*pPlaced)[b])
            continue;
        (*pPlaced)[b] = true;
        const int node = static_cast<int>(_m_nodes.size());
        _m_nodes.push_back(TNode{b, parentNode, {}, false});
        if (parentNode >= 0)
            _m_nodes[static_cast<std::size_t>(parentNode)].m_children.push_back(node);
        _create(traits, b, node, pPlaced);
    }
}

int TTownEventBuildTree::findNode(TTown::TBuilding building) const
{
    for (std::size_t i = 0; i < _m_nodes.size(); ++i)
        if (_m_nodes[i].m_building == building)
            return static_cast<int>(i);
    return -1;
}

bool TTownEventBuildTree::getBBuild(int node) const
{
    CV_ASSERT(node >= 0 && node < static_cast<int>(_m_nodes.size()));
    return _m_nodes[static_cast<std::size_t>(node)].m_bBuild;
}

void TTownEventBuildTree::_setAncestors(int node)
{
    TNode &n = _m_nodes[static_cast<std::size_t>(node)];
    if (n.m_parent >= 0 && !_m_nodes[static_cast<std::size_t>(n.m_parent)].m_bBuild)
        _setAncestors(n.m_parent);
    n.m_bBuild = true;
}

void TTownEventBuildTree::_clearDescendants(int node)
{
    TNode &n = _m_nodes[static_cast<std::size_t>(node)];
    for (int child : n.m_children)
        if (_m_nodes[static_cast<std::size_t>(child)].m_bBuild)
            _clearDescendants(child);
    n.m_bBuild = false;
}

void TTownEventBuildTree::setBBuild(int node, bool bBuild)
{
    CV_ASSERT(node >= 0 && node < static_cast<int>(_m_nodes.size()));
    if (getBBuild(node) == bBuild)
        return;
    if (bBuild)
        _setAncestors(node);
    else
        _clearDescendants(node);
}

TTown::TBuildMask TTownEventBuildTree::getMask(const TTown::TBuildMask &base) const
{
    TTown::TBuildMask mask = base;
    for (const TNode &node : _m_nodes)
        mask.set(static_cast<std::size_t>(node.m_building), node.m_bBuild);
    return mask;
}

// ======================================================= creature bonuses

void TTownEventBonusRules::init()
{
    _m_bModified = false;
    _m_bonuses = _m_event.getGeneratorBonuses();
}

void TTownEventBonusRules::read(const int (&aSpin)[TTown::s_kNumGeneratorTypes])
{
    const int kMax = static_cast<int>(TTown::TGeneratorBonuses::s_kMax);
    for (int g = 0; g < TTown::s_kNumGeneratorTypes; ++g)
        _m_bonuses.set(g, static_cast<unsigned int>(std::min(std::max(aSpin[g], 0), kMax)));
    updateModified(&_m_bModified, _m_bonuses != _m_event.getGeneratorBonuses());
}
