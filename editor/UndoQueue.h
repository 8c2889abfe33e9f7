#ifndef CV_EDITOR_UNDOQUEUE_H
#define CV_EDITOR_UNDOQUEUE_H

// The document's undo history and its modified flag.
//
// The queue holds whole snapshots (maps, by value), oldest first, at most
// kMaxSize of them. The first `currentIndex` entries are the states before
// each change that can be undone, the newest last; the entries from there on
// are the states that redo restores, the next one first. A snapshot of a map
// costs a pointer and a count, because the map's parts are shared copy-on-
// write until one side changes them.
//
// The modified flag follows the history: while the document is modified,
// `savedIndex` is the queue position of the map as last saved or loaded, or
// kMaxSize when the queue no longer holds it; stepping back onto that
// position makes the document clean again.
//
// The change count goes up with every change that marks the document
// modified and with every undo and redo, and never goes down: two equal
// counts mean that the state between them did not change.

#include "Assert.h"

#include <deque>
#include <utility>

template <class T>
class TUndoQueue {
public:
    static constexpr unsigned kMaxSize = 32;

    TUndoQueue() : _m_bModified(false), _m_currentIndex(0), _m_savedIndex(kMaxSize), _m_changeCount(0) {}

    bool isModified() const { return _m_bModified; }
    void setModified(bool bModified)
    {
        _m_bModified = bModified;
        if (bModified)
            ++_m_changeCount;
    }
    unsigned long getChangeCount() const { return _m_changeCount; }

    bool canUndo() const { return _m_currentIndex > 0; }
    bool canRedo() const { return _m_currentIndex < _m_queue.size(); }

    unsigned size() const { return static_cast<unsigned>(_m_queue.size()); }
    unsigned getCurrentIndex() const { return _m_currentIndex; }
    unsigned getSavedIndex() const { return _m_savedIndex; }
    const T &at(unsigned i) const { return _m_queue.at(i); }

    // Drops every snapshot; the modified flag stays.
    void clear()
    {
        _m_queue.clear();
        _m_currentIndex = 0;
        _m_savedIndex = kMaxSize;
    }

    // Records the state before a change: drops the redo part and, when full,
    // the oldest snapshot. The modified flag stays; the change that follows
    // sets it.
    void push(const T &snapshot)
    {
        CV_ASSERT(_m_queue.size() <= kMaxSize);
        CV_ASSERT(_m_currentIndex <= _m_queue.size());
        if (_m_currentIndex < _m_queue.size()) {
            _m_queue.erase(_m_queue.begin() + _m_currentIndex, _m_queue.end());
            if (_m_savedIndex >= _m_currentIndex)
                _m_savedIndex = kMaxSize;
        }
        if (_m_queue.size() == kMaxSize) {
            _m_queue.pop_front();
            --_m_currentIndex;
            if (_m_savedIndex == 0)
                _m_savedIndex = kMaxSize;
            else if (_m_savedIndex < kMaxSize)
                --_m_savedIndex;
        }
        // Unmodified: the snapshot about to be pushed is the saved map.
        if (!_m_bModified)
            _m_savedIndex = _m_currentIndex;
        _m_queue.push_back(snapshot);
        ++_m_currentIndex;
    }

    // Exchanges the current state with the newest undoable snapshot, which
    // keeps the current state for redo.
    void undo(T &current)
    {
        CV_ASSERT(canUndo());
        --_m_currentIndex;
        using std::swap;
        swap(current, _m_queue[_m_currentIndex]);
        _updateModified();
    }

    // Exchanges the current state with the next redoable snapshot.
    void redo(T &current)
    {
        CV_ASSERT(canRedo());
        using std::swap;
        swap(current, _m_queue[_m_currentIndex]);
        _updateModified();
        ++_m_currentIndex;
    }

private:
    // After an exchange at _m_currentIndex: leaving the saved state makes
    // the document modified (the saved state now lies at that position);
    // arriving at it makes it clean.
    void _updateModified()
    {
        ++_m_changeCount;
        if (!_m_bModified) {
            _m_savedIndex = _m_currentIndex;
            _m_bModified = true;
        } else if (_m_savedIndex == _m_currentIndex) {
            _m_savedIndex = kMaxSize;
            _m_bModified = false;
        }
    }

    std::deque<T> _m_queue;
    bool _m_bModified;
    unsigned _m_currentIndex;
    unsigned _m_savedIndex;
    unsigned long _m_changeCount;
};

#endif
