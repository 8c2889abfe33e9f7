#ifndef CV_CORE_UNIQUESET_H
#define CV_CORE_UNIQUESET_H

// TUniqueSet gives each distinct value a small dense id: 0, 1, 2, ... in the
// order of first addition. Ids never change; there is no removal. Used to
// number the object templates of a map when it is saved and the image names
// of the object-template cache.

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
        typename _TMap::const_iterator it = _m_map.find(value);
        if (it != _m_map.end())
            return it->second;
        unsigned int id = static_cast<unsigned int>(_m_idMap.size());
        std::pair<typename _TMap::iterator, bool> insResult = _m_map.insert(typename _TMap::value_type(value, id));
        CV_ASSERT(insResult.second);
        _m_idMap.push_back(insResult.first);
        return id;
    }

    const T &get(unsigned int id) const
    {
        CV_ASSERT(id < _m_idMap.size());
        CV_ASSERT(_m_idMap[ id ]->second == id);
        return _m_idMap[id]->first;
    }

    unsigned int numItems() const { return static_cast<unsigned int>(_m_idMap.size()); }

private:
    typedef std::map<T, unsigned int, std::less<T>> _TMap;

    _TMap _m_map;
    std::vector<typename _TMap::const_iterator> _m_idMap;
};

#endif
