#include "TownBuildingTree.h"

#include "Assert.h"

namespace {

TTownBuildingTree::TRequirements requirementsOf(const TTown::TTypeTraits &traits)
{
    TTownBuildingTree::TRequirements required;
    for (int b = 0; b < TTown::kNumBuildings; ++b)
        required[b] = traits.getBuildingTraits(b).getRequiredBuilding();
    return required;
}

TTownBuildingTree::TBuildingSet buildingsOf(const TTown::TTypeTraits &traits)
{
    TTownBuildingTree::TBuildingSet has;
    for (int b = 0; b < TTown::kNumBuildings; ++b)
        has.set(b, !traits.getBuildingTraits(b).isDisallowed());
    return has;
}

} // namespace

TTownBuildingTree::TTownBuildingTree(const TRequirements &required, const TBuildingSet &has)
    : _m_required(required), _m_has(has)
{
    _m_flags.fill(0);
    _addChildren(TTown::eBuildingNone, 0);
}

TTownBuildingTree::TTownBuildingTree(const TTown::TTypeTraits &traits)
    : TTownBuildingTree(requirementsOf(traits), buildingsOf(traits))
{
}

unsigned int TTownBuildingTree::_index(TBuilding b)
{
    CV_ASSERT(b >= TTown::eBuildingNone && b < kNumBuildings);
    return static_cast<unsigned int>(b + 1);
}

// Rows are added depth first; a building joins only below a parent already
// in the tree, so a requirement cycle (never in the type tables) leaves its
// buildings out instead of looping.
void TTownBuildingTree::_addChildren(TBuilding parent, unsigned int depth)
{
    if (depth > static_cast<unsigned int>(kNumBuildings))
        return;
    for (TBuilding b = 0; b < kNumBuildings; ++b) {
        if (!_m_has.test(b) || _m_inTree.test(b) || _m_required[b] != parent)
            continue;
        CV_ASSERT(b != parent);
        _m_inTree.set(b);
        _m_children[_index(parent)].push_back(b);
        _m_rows.push_back(b);
        _addChildren(b, depth + 1);
    }
}

bool TTownBuildingTree::isInTree(TBuilding b) const
{
    return b >= 0 && b < kNumBuildings && _m_inTree.test(b);
}

TTown::TBuilding TTownBuildingTree::getParent(TBuilding b) const
{
    CV_ASSERT(isInTree(b));
    return _m_required[b];
}

const std::vector<TTown::TBuilding> &TTownBuildingTree::getChildren(TBuilding b) const
{
    CV_ASSERT(b == TTown::eBuildingNone || isInTree(b));
    return _m_children[_index(b)];
}

unsigned int TTownBuildingTree::getFlags(TBuilding b) const
{
    CV_ASSERT(isInTree(b));
    return _m_flags[b];
}

void TTownBuildingTree::clear()
{
    _m_flags.fill(0);
}

void TTownBuildingTree::showStates(const TBuildingStates &states)
{
    clear();
    // Parents come before their children in the rows, so walking the rows
    // backwards sets each subtree before its root grays it.
    for (auto it = _m_rows.rbegin(); it != _m_rows.rend(); ++it) {
        const TBuilding b = *it;
        if (states[b].getBBuilt()) {
            _m_flags[b] = (_m_flags[b] & kGrayedFlag) | kBuiltFlag;
        } else if (states[b].getBDisabled()) {
            _gray(b);
            _m_flags[b] = kDisabledFlag | kGrayedFlag;
        }
    }
}

void TTownBuildingTree::retrieveStates(TBuildingStates *pStates) const
{
    CV_ASSERT(pStates != nullptr);
    for (TBuilding b : _m_rows) {
        (*pStates)[b].setBBuilt((_m_flags[b] & kBuiltFlag) != 0);
        (*pStates)[b].setBDisabled((_m_flags[b] & kDisabledFlag) != 0);
    }
}

TTown::TBuildingStates TTownBuildingTree::getStates() const
{
    TBuildingStates states;
    retrieveStates(&states);
    return states;
}

// Stops at a row that is disabled itself: what lies below it stays grayed
// by that row.
void TTownBuildingTree::_gray(TBuilding b)
{
    if (_m_flags[b] & kDisabledFlag)
        return;
    _m_flags[b] |= kGrayedFlag;
    for (TBuilding c : _m_children[_index(b)])
        _gray(c);
}

void TTownBuildingTree::_ungray(TBuilding b)
{
    if (_m_flags[b] & kDisabledFlag)
        return;
    _m_flags[b] &= ~static_cast<unsigned int>(kGrayedFlag);
    for (TBuilding c : _m_children[_index(b)])
        _ungray(c);
}

bool TTownBuildingTree::canToggleBuilt(TBuilding b) const
{
    return isBuilt(b) || (getFlags(b) & (kDisabledFlag | kGrayedFlag)) == 0;
}

bool TTownBuildingTree::canBuild(TBuilding b) const
{
    return (getFlags(b) & (kBuiltFlag | kDisabledFlag | kGrayedFlag)) == 0;
}

void TTownBuildingTree::build(TBuilding b)
{
    CV_ASSERT(canBuild(b));
    // The chain above b: a row that is not grayed has no disabled or grayed
    // row above it.
    for (TBuilding p = b; p != TTown::eBuildingNone; p = _m_required[p])
        _m_flags[p] |= kBuiltFlag;
}

void TTownBuildingTree::_clearBuiltBelow(TBuilding b)
{
    _m_flags[b] &= ~static_cast<unsigned int>(kBuiltFlag);
    for (TBuilding c : _m_children[_index(b)])
        _clearBuiltBelow(c);
}

void TTownBuildingTree::demolish(TBuilding b)
{
    CV_ASSERT(canDemolish(b));
    _clearBuiltBelow(b);
}

void TTownBuildingTree::disable(TBuilding b)
{
    CV_ASSERT(canDisable(b));
    if (isBuilt(b))
        _clearBuiltBelow(b);
    _gray(b);
    _m_flags[b] |= kDisabledFlag | kGrayedFlag;
}

void TTownBuildingTree::enable(TBuilding b)
{
    CV_ASSERT(canEnable(b));
    _m_flags[b] &= ~static_cast<unsigned int>(kDisabledFlag);
    const TBuilding parent = _m_required[b];
    if (parent != TTown::eBuildingNone && (_m_flags[parent] & kGrayedFlag))
        return;
    _ungray(b);
}

void TTownBuildingTree::buildAll()
{
    for (TBuilding b : _m_rows)
        _m_flags[b] = kBuiltFlag;
}

void TTownBuildingTree::demolishAll()
{
    for (TBuilding b : _m_rows)
        _m_flags[b] &= ~static_cast<unsigned int>(kBuiltFlag);
}

void TTownBuildingTree::demolishDependents(TBuilding base, TBuildingStates *pStates) const
{
    CV_ASSERT(base >= 0 && base < kNumBuildings);
    CV_ASSERT(pStates != nullptr);
    // Everything reachable below base in the requirement graph, whether the
    // type has it or not; each building joins once.
    TBuildingSet below;
    std::vector<TBuilding> pending(1, base);
    while (!pending.empty()) {
        const TBuilding p = pending.back();
        pending.pop_back();
        for (TBuilding b = 0; b < kNumBuildings; ++b)
            if (_m_required[b] == p && b != base && !below.test(b)) {
                below.set(b);
                pending.push_back(b);
            }
    }
    for (TBuilding b = 0; b < kNumBuildings; ++b)
        if (below.test(b))
            (*pStates)[b].setBBuilt(false);
}

// ---------------------------------------------------------------------------

TTownBuildingsRules::TTownBuildingsRules(const TTown &town)
    : _m_town(town), _m_tree(town.getTownTypeTraits()), _m_bCustomized(false), _m_bResultCustom(false),
      _m_bModified(false)
{
    init();
}

void TTownBuildingsRules::init()
{
    _m_bModified = false;
    _m_bResultCustom = _m_town.getBCustomBuildings();
    _m_resultStates = _m_town.getBuildingStates();
    _m_workStates = _m_resultStates;
    _m_bCustomized = _m_bResultCustom;
    if (_m_bCustomized)
        _m_tree.showStates(_m_workStates);
    else
        _m_tree.clear();
}

void TTownBuildingsRules::setCustomized(bool bCustomized)
{
    if (bCustomized == _m_bCustomized)
        return;
    _m_bCustomized = bCustomized;
    if (bCustomized) {
        _m_tree.showStates(_m_workStates);
        return;
    }
    _m_workStates = _m_tree.getStates();
    _m_tree.demolishDependents(TTown::kFort, &_m_workStates);
    _m_tree.clear();
}

bool TTownBuildingsRules::canChooseFort() const
{
    return !_m_bCustomized && !_m_town.getTownTypeTraits().getBuildingTraits(TTown::kFort).isDisallowed();
}

void TTownBuildingsRules::setHasFort(bool bHasFort)
{
    CV_ASSERT(canChooseFort());
    _m_workStates[TTown::kFort].setBBuilt(bHasFort);
    if (bHasFort)
        _m_workStates[TTown::kFort].setBDisabled(false);
}

bool TTownBuildingsRules::_differsFromTown(const TBuildingStates &states) const
{
    const TBuildingStates &town = _m_town.getBuildingStates();
    for (TBuilding b = 0; b < TTown::kNumBuildings; ++b)
        if ((b == TTown::kFort || _m_tree.isInTree(b)) && states[b] != town[b])
            return true;
    return false;
}

void TTownBuildingsRules::ok()
{
    _m_bResultCustom = _m_bCustomized;
    if (_m_bCustomized)
        _m_workStates = _m_tree.getStates();
    _m_resultStates = _m_workStates;
    _m_bModified = _m_bModified || _m_bResultCustom != _m_town.getBCustomBuildings() ||
                   _differsFromTown(_m_resultStates);
}
