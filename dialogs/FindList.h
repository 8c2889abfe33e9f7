#ifndef CV_DIALOGS_FINDLIST_H
#define CV_DIALOGS_FINDLIST_H

// What the find dialog offers: a fixed list of (text, object type, subtype)
// entries built once from the rules tables, and the search through a map's
// two levels for the next or previous object that matches an entry.

#include <vector>

class TGameMap;

struct TFindWhatEntry {
    const char *m_pName; // lives in the rules tables, not copied
    int m_type;          // object type 1..164
    int m_extra;         // the subtype objects must have, -1 for any
};

class TAFindWhatEntry : public std::vector<TFindWhatEntry> {
public:
    // Builds the whole list from the loaded rules tables.
    TAFindWhatEntry();
};

// The single list, built on the first call (after the rules tables are
// loaded) and kept until the process ends.
const TAFindWhatEntry &getAFindWhatEntry();

// The number of the entry naming exactly (type, extra), or -1.
int findWhatEntryOf(int type, int extra);

// Whether an object of (objType, objExtra) matches the search for
// (type, extra).
inline bool findMatches(int type, int extra, int objType, int objExtra)
{
    return objType == type && (extra == -1 || objExtra == extra);
}

// One hit of a search: the level and the object id.
struct TFindHit {
    bool m_bSecondLayer;
    unsigned int m_objID;
};

// Searches the map for an object of (type, extra), forwards or backwards in
// placement order, going on to the other level at the end of one. The search
// starts after the given object (objID 0: no object; the search then starts
// with the first object of the surface going forwards, with the last object
// of the second level going backwards) and ends with the start object itself.
// Returns false when nothing matches.
bool findObject(const TGameMap &map, int type, int extra, bool bStartSecondLayer, unsigned int startObjID,
                bool bForward, TFindHit *pHit);

#endif
