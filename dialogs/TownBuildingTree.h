#ifndef CV_DIALOGS_TOWNBUILDINGTREE_H
#define CV_DIALOGS_TOWNBUILDINGTREE_H

// The buildings of one town type as a tree over their requirements, and the
// rules that keep it consistent while a designer edits a town's buildings:
// building something builds everything it requires, demolishing something
// demolishes everything that requires it, and disabling a building
// demolishes it and grays everything below it (a grayed building can be
// neither built nor demolished until its disabled ancestor is enabled).
//
// A building is in the tree when the type has it and the building it
// requires is in the tree (or it requires none); the children of a building
// follow in number order. The buildings page shows the tree in its GtkCTree,
// one row per building with the flags below, and asks these rules what each
// check may do.

#include "Town.h"

#include <array>
#include <bitset>
#include <vector>

class TTownBuildingTree {
public:
    typedef TTown::TBuilding TBuilding;
    typedef TTown::TBuildingStates TBuildingStates;
    static const int kNumBuildings = TTown::kNumBuildings;
    typedef std::array<TBuilding, kNumBuildings> TRequirements;
    typedef std::bitset<kNumBuildings> TBuildingSet;

    // Flags of a row: built and disabled mirror the building's state; grayed
    // marks a building below a disabled one (a disabled row is grayed too).
    enum { kBuiltFlag = 1, kDisabledFlag = 2, kGrayedFlag = 4 };

    // required[b]: the building b requires (TTown::eBuildingNone for none);
    // has: the buildings the type has.
    TTownBuildingTree(const TRequirements &required, const TBuildingSet &has);
    // The tree of a town type.
    explicit TTownBuildingTree(const TTown::TTypeTraits &traits);

    // Shape.
    bool isInTree(TBuilding b) const;
    // The building b requires; eBuildingNone for a root.
    TBuilding getParent(TBuilding b) const;
    // The children of b in number order; eBuildingNone gives the roots.
    const std::vector<TBuilding> &getChildren(TBuilding b) const;
    // Every building of the tree, depth first (a building before its
    // children), as the rows of the tree appear.
    const std::vector<TBuilding> &getRows() const { return _m_rows; }

    // Row flags.
    unsigned int getFlags(TBuilding b) const;
    bool isBuilt(TBuilding b) const { return (getFlags(b) & kBuiltFlag) != 0; }
    bool isDisabled(TBuilding b) const { return (getFlags(b) & kDisabledFlag) != 0; }
    bool isGrayed(TBuilding b) const { return (getFlags(b) & kGrayedFlag) != 0; }

    // Shows stored states: built rows built; disabled rows disabled, with
    // themselves and everything below them grayed. A stored state that is
    // both built and disabled shows as built; a built building below a
    // disabled one (a damaged file) shows built and grayed.
    void showStates(const TBuildingStates &states);
    // Every row without flags (the buildings are not customised).
    void clear();
    // The states of the rows written into *pStates (the grayed flag is not
    // stored); buildings outside the tree keep what *pStates held.
    void retrieveStates(TBuildingStates *pStates) const;
    // Fresh states (neither built nor disabled) with the rows' states.
    TBuildingStates getStates() const;

    // What the checks of a row may do: the built check acts on a row that is
    // neither grayed nor disabled, and on a built row (so that a built row
    // below a disabled one can still be demolished); the enabled check acts
    // on any row, but a row can be disabled only when it is not, and enabled
    // only when it is disabled and not built.
    bool canToggleBuilt(TBuilding b) const;
    bool canBuild(TBuilding b) const;
    bool canDemolish(TBuilding b) const { return isBuilt(b); }
    bool canDisable(TBuilding b) const { return !isDisabled(b); }
    bool canEnable(TBuilding b) const { return isDisabled(b) && !isBuilt(b); }

    // Builds b and every building above it that is not built yet.
    void build(TBuilding b);
    // Demolishes b and every building below it.
    void demolish(TBuilding b);
    // Demolishes b (with everything below), grays it and its subtree (down
    // to rows that are disabled themselves) and marks it disabled.
    void disable(TBuilding b);
    // Clears b's disabled flag; unless its parent is grayed (a disabled
    // ancestor), ungrays it and its subtree down to disabled rows.
    void enable(TBuilding b);
    // Every building of the tree built, none disabled or grayed.
    void buildAll();
    // No building built; disabled rows stay disabled.
    void demolishAll();

    // Clears the built flag of every building that requires base, directly
    // or through other buildings (what turning the buildings' customising
    // off does with the fort).
    void demolishDependents(TBuilding base, TBuildingStates *pStates) const;

private:
    void _addChildren(TBuilding parent, unsigned int depth);
    void _gray(TBuilding b);
    void _ungray(TBuilding b);
    void _clearBuiltBelow(TBuilding b);
    static unsigned int _index(TBuilding b);

    TRequirements _m_required;
    TBuildingSet _m_has;
    TBuildingSet _m_inTree;
    // _m_children[0] holds the roots, _m_children[b + 1] the children of b.
    std::array<std::vector<TBuilding>, kNumBuildings + 1> _m_children;
    std::vector<TBuilding> _m_rows;
    std::array<unsigned int, kNumBuildings> _m_flags;
};

// The buildings page without its window: whether the town's buildings are
// customised, the states edited while they are not (only the fort can be
// chosen then), the tree that holds them while they are, and what OK reads.
class TTownBuildingsRules {
public:
    typedef TTown::TBuilding TBuilding;
    typedef TTown::TBuildingStates TBuildingStates;

    explicit TTownBuildingsRules(const TTown &town);

    // Fill from the town: not modified; the tree shows the town's states
    // when its buildings are customised.
    void init();

    bool isCustomized() const { return _m_bCustomized; }
    TTownBuildingTree &getTree() { return _m_tree; }
    const TTownBuildingTree &getTree() const { return _m_tree; }

    // On: the tree shows the states kept so far. Off: the tree's states are
    // kept, less everything built that depends on the fort, and the tree's
    // rows lose their flags.
    void setCustomized(bool bCustomized);

    // The fort, while the buildings are not customised (a type without a
    // fort offers no choice).
    bool canChooseFort() const;
    bool hasFort() const { return _m_workStates[TTown::kFort].getBBuilt(); }
    void setHasFort(bool bHasFort);

    // Reads the result. A change only in buildings the tree does not show
    // (a damaged file's flags of buildings the type lacks) is no change;
    // once something else changed, those buildings are stored neither
    // built nor disabled.
    void ok();
    bool getBCustomBuildings() const { return _m_bResultCustom; }
    const TBuildingStates &getBuildingStates() const { return _m_resultStates; }
    bool wasModified() const { return _m_bModified; }

private:
    bool _differsFromTown(const TBuildingStates &states) const;

    const TTown &_m_town;
    TTownBuildingTree _m_tree;
    bool _m_bCustomized;
    TBuildingStates _m_workStates;
    bool _m_bResultCustom;
    TBuildingStates _m_resultStates;
    bool _m_bModified;
};

#endif
