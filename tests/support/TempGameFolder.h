#ifndef CV_TESTS_SUPPORT_TEMPGAMEFOLDER_H
#define CV_TESTS_SUPPORT_TEMPGAMEFOLDER_H

// Test helper (header only, for test programs that link the generator and
// the test support library): a game folder of the test's own making, written
// to a fresh temporary folder, with the resource manager pointed at its
// "data/" folder for as long as the object lives. The destructor points the
// resource manager back at the generated test folder (testGameDataFolder)
// and removes the temporary folder.
//
//   gamegen::GameFolder f;
//   gamegen::buildGameFolder(f);
//   ... damage f ...
//   TTempGameFolder folder(f, "cv-mytest");
//   EXPECT_THROW(loadSomething(), TRuntimeError);

#include "GameGen.h"
#include "ResourceManager.h"
#include "support/GameData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

class TTempGameFolder {
public:
    // Throws std::runtime_error when the folder cannot be written.
    explicit TTempGameFolder(const gamegen::GameFolder &folder, const std::string &prefix = "cv-game")
        : _dir(makeTempFolder(prefix))
    {
        std::string error;
        if (!gamegen::writeGameFolder(folder, _dir.string(), &error)) {
            _remove();
            throw std::runtime_error(error);
        }
        _open((_dir / "data/").string());
    }
    ~TTempGameFolder()
    {
        _open(testGameDataFolder());
        _remove();
    }
    TTempGameFolder(const TTempGameFolder &) = delete;
    TTempGameFolder &operator=(const TTempGameFolder &) = delete;

    const std::filesystem::path &dir() const { return _dir; }

private:
    static void _open(const std::string &folder)
    {
        ResourceManager::Close();
        ResourceManager::SetPath(folder.c_str());
        EXPECT_TRUE(ResourceManager::Open(true, true)) << folder;
    }
    void _remove()
    {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    std::filesystem::path _dir;
};

// The generated game folder with one change made by damage.
inline gamegen::GameFolder damagedGameFolder(const std::function<void(gamegen::GameFolder &)> &damage)
{
    gamegen::GameFolder folder;
    gamegen::buildGameFolder(folder);
    damage(folder);
    return folder;
}

// Takes the member out of the bitmap archive; a test failure when there is
// no such member.
inline void removeBitmapMember(gamegen::GameFolder &folder, const std::string &name)
{
    for (auto it = folder.bitmapLod.begin(); it != folder.bitmapLod.end(); ++it)
        if (it->name == name) {
            folder.bitmapLod.erase(it);
            return;
        }
    ADD_FAILURE() << "no member " << name;
}

// Cuts the member of the bitmap archive to the first half of its bytes; a
// test failure when there is no such member.
inline void cutBitmapMember(gamegen::GameFolder &folder, const std::string &name)
{
    for (gamegen::Member &m : folder.bitmapLod)
        if (m.name == name) {
            m.data.resize(m.data.size() / 2);
            return;
        }
    ADD_FAILURE() << "no member " << name;
}

#endif
