#ifndef CV_FUZZ_FUZZGAMEDATA_H
#define CV_FUZZ_FUZZGAMEDATA_H

// Loads the generated game folder (CV_TEST_GAME_DIR) for a fuzz target, as
// the editor does at start-up: the interface texts and every rules table.
// False (with a note naming the target) when there is no folder.

#include "GameRules.h"
#include "MapEditorText.h"
#include "ResourceManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

inline bool loadFuzzGameData(const char *target)
{
    const char *dir = std::getenv("CV_TEST_GAME_DIR");
    if (dir == nullptr || *dir == '\0')
        return false;
    std::string data = std::string(dir) + "/data/";
    ResourceManager::SetPath(data.c_str());
    if (!ResourceManager::Open(true, true)) {
        std::fprintf(stderr, "%s: no game archives in %s\n", target, data.c_str());
        return false;
    }
    SText::initialize();
    loadGameRules();
    return true;
}

#endif
