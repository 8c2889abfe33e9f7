#include "GameGen.h"

#include "AsciiCase.h"
#include "LODFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace gamegen {

void GameFolder::addBitmap(const std::string &name, int type, std::vector<unsigned char> data, bool compress)
{
    bitmapLod.push_back(Member{name, type, std::move(data), compress});
}

void GameFolder::addSprite(const std::string &name, int type, std::vector<unsigned char> data, bool compress)
{
    spriteLod.push_back(Member{name, type, std::move(data), compress});
}

void GameFolder::addText(const std::string &name, const std::string &text, bool compress)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            bytes.push_back('\r');
        bytes.push_back(static_cast<unsigned char>(c));
    }
    addBitmap(name, 2, std::move(bytes), compress);
}

void buildGameFolder(GameFolder &folder)
{
    addFoundationMembers(folder);
    addInterfaceTextMembers(folder);
    addRulesTableMembers(folder);
    addTemplateMembers(folder);
    addTownAndHeroTableMembers(folder);
    addGraphicsMembers(folder);
}

namespace {

const char *const kBitmapArchive = "cvbitmap.lod";
const char *const kSpriteArchive = "cvsprite.lod";
const size_t kMaxNameLength = 15;   // an archive entry's name field holds 16 bytes with the NUL
const size_t kCacheKeyLength = 12;

struct TKeyLess {
    bool operator()(const std::string &a, const std::string &b) const
    {
        return asciiCaseCompare(a.c_str(), b.c_str()) < 0;
    }
};

std::string describe(const Member &m, const char *archive)
{
    return "\"" + m.name + "\" (" + archive + ")";
}

bool writeArchive(const std::vector<Member> &members, const std::string &path, bool bVerbose, std::string *error)
{
    // Written under a temporary name and moved into place when complete, so
    // that a reader never sees a half-written archive.
    const std::string temp = path + ".part";
    LODFile lod;
    lod.setReporting(bVerbose);
    int rc = lod.create(temp.c_str());
    if (rc == LODFile::kNoError)
        rc = lod.open(temp.c_str(), 0);
    if (rc != LODFile::kNoError) {
        *error = temp + ": " + LODFile::getErrorString(rc);
        return false;
    }
    for (const Member &m : members) {
        LODEntry entry(m.name.c_str(), m.type, static_cast<int32_t>(m.data.size()));
        rc = lod.addItem(entry, m.data.data(), 1, m.compress);
        if (rc != LODFile::kNoError) {
            *error = temp + ": member \"" + m.name + "\": " + LODFile::getErrorString(rc);
            lod.clear();
            std::remove(temp.c_str());
            return false;
        }
    }
    lod.clear();
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        *error = "cannot move " + temp + " to " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Reads every member back through the reader and compares it with what was
// meant to be written.
bool verifyArchive(const std::vector<Member> &members, const std::string &path, std::string *error)
{
    LODFile lod;
    const int rc = lod.open(path.c_str(), 1);
    if (rc != LODFile::kNoError) {
        *error = path + ": " + LODFile::getErrorString(rc);
        return false;
    }
    if (lod.entryCount() != static_cast<int>(members.size())) {
        *error = path + ": the directory does not hold every member";
        return false;
    }
    for (int i = 1; i < lod.entryCount(); ++i) {
        if (asciiCaseCompare(lod.entry(i - 1).name, lod.entry(i).name) >= 0) {
            *error = path + ": the directory is not sorted";
            return false;
        }
    }
    std::vector<unsigned char> back;
    for (const Member &m : members) {
        const LODEntry *e = lod.getItemIndex(m.name.c_str());
        back.assign(m.data.size(), 0);
        if (!e || e->type != m.type || !lod.pointAt(m.name.c_str()) ||
            lod.read(back.data(), static_cast<int>(back.size())) != 0 || back != m.data) {
            *error = path + ": member \"" + m.name + "\" does not read back as written";
            return false;
        }
    }
    return true;
}

} // namespace

bool checkMemberNames(const GameFolder &folder, std::string *error)
{
    std::map<std::string, std::string, TKeyLess> seen;  // cache key -> member described
    const std::pair<const std::vector<Member> *, const char *> archives[] = {
        {&folder.bitmapLod, kBitmapArchive}, {&folder.spriteLod, kSpriteArchive}};
    for (const auto &archive : archives) {
        for (const Member &m : *archive.first) {
            if (m.name.empty() || m.name.size() > kMaxNameLength || m.name.find('\0') != std::string::npos) {
                if (error)
                    *error = "member name " + describe(m, archive.second) + " is empty or longer than 15 characters";
                return false;
            }
            const auto ins = seen.emplace(m.name.substr(0, kCacheKeyLength), describe(m, archive.second));
            if (!ins.second) {
                if (error)
                    *error = "duplicate member name: " + describe(m, archive.second) + " and " + ins.first->second +
                             " agree in their first 12 characters";
                return false;
            }
        }
    }
    return true;
}

bool writeGameFolder(const GameFolder &folder, const std::string &dir, std::string *error, bool bVerbose)
{
    std::string dummy;
    if (!error)
        error = &dummy;
    if (!checkMemberNames(folder, error))
        return false;

    namespace fs = std::filesystem;
    const fs::path root(dir);
    const fs::path data = root / "data";
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) {
        *error = "cannot create " + data.string() + ": " + ec.message();
        return false;
    }

    const fs::path stub = root / "corvanth";
    FILE *f = std::fopen(stub.c_str(), "w");
    if (!f) {
        *error = "cannot create " + stub.string();
        return false;
    }
    const char *script =
        "#!/bin/sh\n"
        "# Demo game folder of the Corvanth map editor (generated; all content invented).\n"
        "echo \"This is a generated demo game folder; there is no game to start.\"\n";
    const bool written = std::fputs(script, f) >= 0;
    if (std::fclose(f) != 0 || !written || ::chmod(stub.c_str(), 0755) != 0) {
        *error = "cannot write " + stub.string();
        return false;
    }

    const std::string bitmapPath = (data / kBitmapArchive).string();
    const std::string spritePath = (data / kSpriteArchive).string();
    if (!writeArchive(folder.bitmapLod, bitmapPath, bVerbose, error) ||
        !writeArchive(folder.spriteLod, spritePath, bVerbose, error))
        return false;
    return verifyArchive(folder.bitmapLod, bitmapPath, error) && verifyArchive(folder.spriteLod, spritePath, error);
}

} // namespace gamegen
