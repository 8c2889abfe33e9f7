#ifndef CV_BENCH_BENCHGAMEFOLDER_H
#define CV_BENCH_BENCHGAMEFOLDER_H

// The game folder of a benchmark: the generated test folder named by
// CV_TEST_GAME_DIR when it holds the archives, else a fresh one written to
// the benchmark's temporary folder (BenchTempFolder.h), named after the
// benchmark and removed with it when the program ends. The
// resource manager is pointed at its "data/" folder and opens both archives
// once; the data folder's path is returned.

#include "BenchTempFolder.h"
#include "GameGen.h"
#include "ResourceManager.h"
#include "support/GameData.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// The game folder a benchmark uses: CV_TEST_GAME_DIR when it holds the
// archives, else a fresh generated one in the benchmark's temporary folder.
inline std::string benchGameBase(const char *benchName)
{
    const char *dir = std::getenv("CV_TEST_GAME_DIR");
    if (dir && *dir && std::filesystem::exists(std::string(dir) + "/data/cvbitmap.lod"))
        return dir;
    const std::string base = (benchTempFolder() / (std::string(benchName) + "-game")).string();
    gamegen::GameFolder f;
    gamegen::buildGameFolder(f);
    std::string error;
    if (!gamegen::writeGameFolder(f, base, &error))
        throw std::runtime_error(error);
    return base;
}

inline std::string benchGameFolder(const char *benchName)
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    folder = benchGameBase(benchName) + "/data/";
    ResourceManager::SetPath(folder.c_str());
    if (!ResourceManager::Open(true, true))
        throw std::runtime_error("cannot open the archives in " + folder);
    return folder;
}

// The game data of a benchmark that builds maps (tables, templates), loaded
// once as the tests load it, from the folder above.
inline void loadBenchGameData(const char *benchName)
{
    static bool loaded = false;
    if (loaded)
        return;
    ::setenv("CV_TEST_GAME_DIR", benchGameBase(benchName).c_str(), 1);
    loadGameDataForTests();
    loaded = true;
}

#endif
