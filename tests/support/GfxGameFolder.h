#ifndef CV_TESTS_SUPPORT_GFXGAMEFOLDER_H
#define CV_TESTS_SUPPORT_GFXGAMEFOLDER_H

// Test helpers (header only) for the graphics tests: the generated game
// folder, opening a game folder's archives in the 555 pixel format, and a
// suite's own game folder written once and removed at the end; and the
// pixels of the suites' 24-bit pictures.

#include "GameGen.h"
#include "GenArt.h"
#include "ResourceManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// Writes folder to a new temporary folder named after prefix, of this
// process's own (a suite's tests may run at once in several processes), and
// gives its path; a test failure when it cannot be written.
inline std::string writeSuiteGameFolder(const gamegen::GameFolder &folder, const char *prefix)
{
    std::string dir = makeTempFolder(prefix).string();
    std::string error;
    EXPECT_TRUE(gamegen::writeGameFolder(folder, dir, &error)) << error;
    return dir;
}

// Closes the archives and removes a folder written by writeSuiteGameFolder.
inline void removeSuiteGameFolder(const std::string &dir)
{
    ResourceManager::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// n pixels of a 24-bit picture, varied by salt.
inline std::vector<gamegen::Rgb> pixels24(int n, int salt)
{
    std::vector<gamegen::Rgb> px;
    for (int i = 0; i < n; ++i)
        px.push_back(gamegen::Rgb{static_cast<unsigned char>(i * 9 + salt), static_cast<unsigned char>(i * 5),
                                  static_cast<unsigned char>(255 - i)});
    return px;
}

#endif
