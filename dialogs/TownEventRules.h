#ifndef CV_DIALOGS_TOWNEVENTRULES_H
#define CV_DIALOGS_TOWNEVENTRULES_H

// The rules of a town's timed events without a window: the list of the
// town events page (events kept in the town's order, rows ordered by first
// day and, within a day, by event number), the building tree of the town
// event sheet with its build flags, and the seven creature bonuses. The
// window classes (TownPropsTimedEventsPage.h, EditTownEventSheet.h) only
// move values between widgets and these classes.

#include "Town.h"

#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// The town events page's list. Event n is the n-th of the working list; each
// row shows one event, and the rows are ordered by the events' first day,
// then by their number. Moving a row swaps two events of the same day in the
// working list, so the stored order is the order the designer sets.
class TTownEventListRules {
public:
    static const unsigned int s_kMaxEvents = TTown::s_kMaxTimedEvents;

    TTownEventListRules() : _m_selection(-1), _m_bModified(false) {}

    // Fill from the town's events: not modified, nothing selected; the rows
    // are added in event order by the row rule. A file may hold more events
    // than the cap: they are all shown (and Add stays off).
    void init(const TTown::TTimedEvents &events);

    int getNumRows() const { return static_cast<int>(_m_rowEvents.size()); }
    // The number of the event that row shows.
    int getRowEvent(int row) const;
    const TTown::TTimedEvent &getRowTimedEvent(int row) const { return _m_events[getRowEvent(row)]; }
    const TTown::TTimedEvents &getEvents() const { return _m_events; }
    // The row's text: the first day counted from 1 and the event's name.
    std::string getRowText(int row) const;

    int getSelection() const { return _m_selection; }
    void select(int row);
    void clearSelection() { _m_selection = -1; }

    // Button sensitivity.
    bool canAdd() const { return _m_events.size() < s_kMaxEvents; }
    bool canEdit() const { return _m_selection >= 0; }
    bool canRemoveAll() const { return !_m_events.empty(); }
    // Only between neighbouring rows of the same first day.
    bool canMoveUp() const;
    bool canMoveDown() const;

    // Appends the event; its row goes where the row rule puts it and becomes
    // the selection. Returns the row.
    int add(const TTown::TTimedEvent &event);
    // Replaces the selected row's event (its day may change): the row is
    // removed and added again by the row rule, and selected. Returns the row.
    int replaceSelected(const TTown::TTimedEvent &event);
    // Erases the selected row's event; the numbers above it move down by
    // one. The row at the same index, or the last row, becomes selected;
    // none when the list is empty.
    void removeSelected();
    // Removes every event, one selected row at a time.
    void removeAll();
    // The selected row's event swaps places with the event of the row above
    // (below); the selection follows it.
    void moveUp();
    void moveDown();

    // OK: the result becomes the working list; modified when it already was
    // or when the list differs from the town's events.
    void read(const TTown::TTimedEvents &townEvents);
    const TTown::TTimedEvents &getResult() const { return _m_result; }
    bool wasModified() const { return _m_bModified; }

private:
    // The row rule: the row of event n goes below the last row whose event
    // has an earlier day, or the same day and a lower number. Returns it.
    int _addRow(int n);
    void _removeRow(int row);
    bool _sameDay(int rowA, int rowB) const;
    void _swapWithRow(int other);

    TTown::TTimedEvents _m_events;
    TTown::TTimedEvents _m_result;
    std::vector<int> _m_rowEvents; // row -> event number
    int _m_selection;
    bool _m_bModified;
};

// ---------------------------------------------------------------------------
// The buildings of a town type as the tree of the town event sheet: each
// building the type has hangs under the building it requires, in building
// order; each node carries the event's build flag. Setting a flag sets it on
// every building the node depends on; clearing it clears it on every flagged
// building that depends on the node.
class TTownEventBuildTree {
public:
    struct TNode {
        TTown::TBuilding m_building;
        int m_parent;              // node index, -1 for a top node
        std::vector<int> m_children;
        bool m_bBuild;
    };

    // townType 0..8 (8: the random town).
    TTownEventBuildTree(TTownType townType, const TTown::TBuildMask &mask);

    // Nodes in the order the tree widget gets them (each node before its
    // subtree, children in building order).
    const std::vector<TNode> &getNodes() const { return _m_nodes; }
    // The node of a building, -1 when the type lacks it.
    int findNode(TTown::TBuilding building) const;

    bool getBBuild(int node) const;
    // The build check of a node turned on or off, with the propagation.
    void setBBuild(int node, bool bBuild);

    // The mask from the nodes' flags; buildings without a node keep the bit
    // of base.
    TTown::TBuildMask getMask(const TTown::TBuildMask &base) const;

private:
    void _create(const TTown::TTypeTraits &traits, TTown::TBuilding parent, int parentNode,
                 std::vector<bool> *pPlaced);
    void _setAncestors(int node);
    void _clearDescendants(int node);

    std::vector<TNode> _m_nodes;
};

// ---------------------------------------------------------------------------
// The creature page's seven bonuses, one per generator (0..9999 each).
class TTownEventBonusRules {
public:
    explicit TTownEventBonusRules(const TTown::TTimedEvent &event) : _m_event(event), _m_bModified(false) {}

    void init();
    const TTown::TGeneratorBonuses &getBonuses() const { return _m_bonuses; }
    // The spins' values (clamped to 0..9999); the sticky modified flag.
    void read(const int (&aSpin)[TTown::s_kNumGeneratorTypes]);
    bool wasModified() const { return _m_bModified; }

private:
    const TTown::TTimedEvent &_m_event;
    TTown::TGeneratorBonuses _m_bonuses;
    bool _m_bModified;
};

#endif
