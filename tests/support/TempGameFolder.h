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

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <strings.h>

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
    // Opens the folder's archives again, after a test changed their bytes.
    void reopen() { _open((_dir / "data/").string()); }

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

// Takes the member out of one of the folder's archives; a test failure when
// there is no such member.
inline void removeMember(std::vector<gamegen::Member> &archive, const std::string &name)
{
    for (auto it = archive.begin(); it != archive.end(); ++it)
        if (it->name == name) {
            archive.erase(it);
            return;
        }
    ADD_FAILURE() << "no member " << name;
}

inline void removeBitmapMember(gamegen::GameFolder &folder, const std::string &name)
{
    removeMember(folder.bitmapLod, name);
}

inline void removeSpriteMember(gamegen::GameFolder &folder, const std::string &name)
{
    removeMember(folder.spriteLod, name);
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

// Makes the directory entry of a member of an archive file claim another
// size; the member's bytes stay where they are (a size past them runs into
// the next member's). A test failure when the archive has no such entry.
inline void claimMemberSize(const std::filesystem::path &archive, const std::string &member, int32_t size)
{
    std::fstream f(archive, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[12];
    if (!f.read(reinterpret_cast<char *>(header), sizeof header)) {
        ADD_FAILURE() << archive << " has no header";
        return;
    }
    const uint32_t count = header[8] | header[9] << 8 | header[10] << 16 | static_cast<uint32_t>(header[11]) << 24;
    for (uint32_t i = 0; i < count; ++i) {
        const std::streamoff at = 92 + 32 * static_cast<std::streamoff>(i);
        char name[16];
        f.seekg(at);
        if (!f.read(name, sizeof name))
            break;
        if (strncasecmp(name, member.c_str(), sizeof name) != 0)
            continue;
        const uint32_t u = static_cast<uint32_t>(size);
        const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8 & 0xFF),
                               static_cast<char>(u >> 16 & 0xFF), static_cast<char>(u >> 24 & 0xFF)};
        f.seekp(at + 20);
        f.write(bytes, sizeof bytes);
        if (!f.flush())
            ADD_FAILURE() << archive << ": the entry of " << member << " cannot be written";
        return;
    }
    ADD_FAILURE() << archive << " has no member " << member;
}

#endif
