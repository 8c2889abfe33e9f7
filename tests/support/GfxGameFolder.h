#ifndef CV_TESTS_SUPPORT_GFXGAMEFOLDER_H
#define CV_TESTS_SUPPORT_GFXGAMEFOLDER_H

// Test helpers (header only) for the graphics tests: the generated game
// folder, and opening a game folder's archives in the 555 pixel format.

#include "ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The generated game folder: $CV_TEST_GAME_DIR when set and not empty, else
// the folder the build names.
inline std::string gameDir()
{
    const char *env = std::getenv("CV_TEST_GAME_DIR");
    return env && *env ? env : CV_TEST_GAME_DIR;
}

// Opens dir/data/ afresh (closing whatever was open) in the 555 format.
inline void openFolder(const std::string &dir)
{
    ResourceManager::Close();
    ResourceManager::SetPath((dir + "/data/").c_str());
    ASSERT_TRUE(ResourceManager::Open(true, true));
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
}

#endif
