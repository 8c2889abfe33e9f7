#ifndef CV_MODEL_ADVOBJECTTYPETRAITS_H
#define CV_MODEL_ADVOBJECTTYPETRAITS_H

// Names of the 165 adventure-object types ("objnames.txt") and the three
// reachability flags the map validation uses.

struct TAdvObjectTypeTraits {
    bool m_bTriggerBlocks;  // a trigger cell of this type never counts as a free neighbour
    bool m_bVisitableFromAbove;  // all eight neighbours of its trigger cells are tried
    bool m_bIgnoredAsObstacle;   // ignored when deciding whether a neighbour is free
    const char *m_name;     // null until loaded
};

extern const TAdvObjectTypeTraits (&akAdvObjectTypeTraits)[165];

// Loads "objnames.txt" (at least 165 lines). Throws TRuntimeError naming
// the member when it is missing or short.
void InitializeAdvObjectTypeTraitsTable();

#endif
