#ifndef CV_TESTS_SUPPORT_TOWNBUILDINGCHAIN_H
#define CV_TESTS_SUPPORT_TOWNBUILDINGCHAIN_H

// Test helper (header only; dialogs tests): the building whose building
// pulls in the longest chain of requirements.

#include "TownBuildingTree.h"

// The deepest building of the tree that is not built yet (ties: the first
// in row order), or TTown::eBuildingNone when every building below the top
// row is built.
inline TTown::TBuilding deepestUnbuiltBuilding(const TTownBuildingTree &tree)
{
    TTown::TBuilding deepest = TTown::eBuildingNone;
    unsigned int bestDepth = 0;
    for (TTown::TBuilding b : tree.getRows()) {
        unsigned int depth = 0;
        for (TTown::TBuilding p = b; tree.getParent(p) != TTown::eBuildingNone; p = tree.getParent(p))
            ++depth;
        if (depth > bestDepth && !tree.isBuilt(b)) {
            bestDepth = depth;
            deepest = b;
        }
    }
    return deepest;
}

#endif
