#ifndef CV_DIALOGS_LISTPAGERULES_H
#define CV_DIALOGS_LISTPAGERULES_H

// The rules of a page that keeps a capped list of the map's values (rumours,
// timed events) in a list widget: the working list with its selection, the
// sensitivity of the add, edit, remove and remove-all buttons, and the
// result with its sticky modified flag. Item i of the widget shows value i.
// The page remembers the list as it last filled it from the map, so that a
// list the designer has not changed follows the map when the map changes
// while the page is open (follow).

#include "DialogText.h"

#include "Assert.h"

#include <vector>

template <class T>
class TListPageRules {
public:
    explicit TListPageRules(unsigned int maxItems) : _m_maxItems(maxItems), _m_selection(-1), _m_bModified(false) {}
    virtual ~TListPageRules() {}

    // Fill from the map's list: not modified, nothing selected.
    void init(const std::vector<T> &items)
    {
        _m_bModified = false;
        _m_out = items;
        _m_items = items;
        _arrange(&_m_items);
        _m_filled = _m_items;
        _m_selection = -1;
    }

    // The map's list may have changed while the page was open: a working
    // list the designer has not changed since the last fill shows the map's
    // list (the selection kept where the list still reaches), a changed one
    // stays. Either way the map's list is the new starting point, and
    // nothing is reported modified.
    void follow(const std::vector<T> &mapItems)
    {
        std::vector<T> filled = mapItems;
        _arrange(&filled);
        if (_m_items == _m_filled) {
            _m_items = filled;
            if (_m_selection >= size())
                _m_selection = -1;
        }
        _m_filled = filled;
        _m_out = mapItems;
        _m_bModified = false;
    }

    const std::vector<T> &getItems() const { return _m_items; }
    int size() const { return static_cast<int>(_m_items.size()); }
    int getSelection() const { return _m_selection; }
    void select(int i)
    {
        CV_ASSERT(i >= 0 && i < size());
        _m_selection = i;
    }

    bool canAdd() const { return _m_items.size() < _m_maxItems; }
    // Edit and remove need a selected item.
    bool canEdit() const { return _m_selection >= 0; }
    bool canRemoveAll() const { return !_m_items.empty(); }

    // The selected value (asserted).
    const T &getSelected() const
    {
        CV_ASSERT(_m_selection >= 0 && _m_selection < size());
        return _m_items[_m_selection];
    }

    // Removes the selected value; the item at the same index, or the new
    // last one, becomes selected; none when the list is empty.
    void removeSelected()
    {
        CV_ASSERT(_m_selection >= 0 && _m_selection < size());
        _m_items.erase(_m_items.begin() + _m_selection);
        if (_m_items.empty())
            _m_selection = -1;
        else if (_m_selection >= size())
            _m_selection = size() - 1;
    }

    void removeAll()
    {
        CV_ASSERT(!_m_items.empty());
        while (!_m_items.empty()) {
            select(0);
            removeSelected();
        }
    }

    // OK and Apply: the result becomes the working list; modified when it
    // already was or when the list differs from the map's.
    void read(const std::vector<T> &mapItems)
    {
        _m_out = _m_items;
        updateModified(&_m_bModified, !(_m_items == mapItems));
    }
    const std::vector<T> &getResult() const { return _m_out; }
    bool wasModified() const { return _m_bModified; }

protected:
    // The order in which the page shows a list of the map (as it comes).
    virtual void _arrange(std::vector<T> *) const {}

    // Inserts a value at pos and selects it.
    int _insert(int pos, const T &value)
    {
        CV_ASSERT(canAdd());
        CV_ASSERT(pos >= 0 && pos <= size());
        _m_items.insert(_m_items.begin() + pos, value);
        _m_selection = pos;
        return pos;
    }

    std::vector<T> _m_items;

private:
    unsigned int _m_maxItems;
    std::vector<T> _m_filled; // the map's list as the page showed it when filled
    std::vector<T> _m_out;
    int _m_selection;
    bool _m_bModified;
};

#endif
