#ifndef CV_TESTS_SUPPORT_ARTIFACTSALLOWED_H
#define CV_TESTS_SUPPORT_ARTIFACTSALLOWED_H

// The artifacts the artifact dialog offers (2..126) that a slot allows, in
// number order.

#include "Hero.h"

#include <vector>

inline std::vector<TArtifact> artifactsAllowedIn(int slot)
{
    std::vector<TArtifact> allowed;
    for (int a = 2; a < kNumArtifacts; ++a)
        if (artifactAllowedInSlot(TArtifact(a), TArtifactSlot(slot)))
            allowed.push_back(TArtifact(a));
    return allowed;
}

#endif
