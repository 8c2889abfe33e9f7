#include "GameData.h"

#include "GameRules.h"
#include "MapEditorText.h"
#include "ResourceManager.h"

#include <cstdlib>
#include <stdexcept>

#ifndef CV_TEST_GAME_DIR
#define CV_TEST_GAME_DIR ""
#endif

std::string testGameDataFolder()
{
    const char *dir = std::getenv("CV_TEST_GAME_DIR");
    std::string base = dir && *dir ? dir : CV_TEST_GAME_DIR;
    if (base.empty())
        throw std::runtime_error("CV_TEST_GAME_DIR is not set");
    return base + "/data/";
}

void loadGameDataForTests()
{
    static bool loaded = false;
    if (loaded)
        return;
    std::string folder = testGameDataFolder();
    ResourceManager::SetPath(folder.c_str());
    if (!ResourceManager::Open(true, true))
        throw std::runtime_error("cannot open the archives in " + folder);

    // The texts load once per run; everything after may be tried again.
    static bool textsLoaded = false;
    if (!textsLoaded) {
        SText::initialize();
        textsLoaded = true;
    }
    loadGameRules();
    loaded = true;
}
