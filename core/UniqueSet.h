#ifndef CV_CORE_UNIQUESET_H
#define CV_CORE_UNIQUESET_H

// TUniqueSet gives each distinct value a small dense id: 0, 1, 2, ... in the
// order of first addition. Ids never change; there is no removal. Used to
// number the object templates of a map when it is saved and the image names
// of the object-template cache.
//
// Every question (add, find, get) is answered by one lookup in the ordered
// map or the id vector, so its cost grows with the logarithm of the number
// of items at most. The set counts the questions it is asked: a test can so
// tell a caller that asks once per value from one that walks the ids.

#include "Assert.h"

#include <functional>
#include <map>
#include <vector>

template <class T>
class TUniqueSet {
public:
    // The value's id; a value equivalent (under std::less) to one already
    // present keeps that one's id.
    unsigned int add(const T &value)
    {
        ++_m_numQueries;
        typename _TMap::const_iterator it = _m_map.find(value);
        if (it != _m_map.end())
            return it->second;
        unsigned int id = static_cast<unsigned int>(_m_idMap.size());
        std::pair<typename _TMap::iterator, bool> insResult = _m_map.insert(typename _TMap::value_type(value, id));
        CV_ASSERT(insResult.second);
        // A failed allocation leaves the set as it was.
        try {
            _m_idMap.push_back(insResult.first);
        } catch (...) {
            _m_map.erase(insResult.first);
            throw;
        }
        return id;
    }

    // Whether a value equivalent to this one is present, and then its id in
    // *pId; the set is left as it is either way.
    bool find(const T &value, unsigned int *pId) const
    {
        CV_ASSERT(pId != nullptr);
        ++_m_numQueries;
        typename _TMap::const_iterator it = _m_map.find(value);
        if (it == _m_map.end())
            return false;
        *pId = it->second;
        return true;
    }

    const T &get(unsigned int id) const
    {
        ++_m_numQueries;
        CV_ASSERT(id < _m_idMap.size());
        CV_ASSERT(_m_idMap[ id ]->second == id);
        return _m_idMap[id]->first;
    }

    unsigned int numItems() const { return static_cast<unsigned int>(_m_idMap.size()); }

    // The number of add, find and get calls made on this set.
    unsigned long long _getNumQueries() const { return _m_numQueries; }

private:
    typedef std::map<T, unsigned int, std::less<T>> _TMap;

    _TMap _m_map;
    std::vector<typename _TMap::const_iterator> _m_idMap;
    mutable unsigned long long _m_numQueries = 0;
};

#endif
