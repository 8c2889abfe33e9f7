#ifndef CV_TOOLS_GAMEGEN_H
#define CV_TOOLS_GAMEGEN_H

// The demo game folder generator: every member of the two archives is built
// in memory by the steps below, then written with the project's LOD writer.
// All content (names, texts, pictures) is invented for this project.

#include <string>
#include <vector>

namespace gamegen {

struct Member {
    std::string name;               // unique in its first 12 characters, case-insensitively
    int type = 1;                   // the archive directory's type of the member
    std::vector<unsigned char> data;
    bool compress = true;           // stored compressed when that makes it smaller
};

class GameFolder {
public:
    std::vector<Member> bitmapLod;  // data/cvbitmap.lod
    std::vector<Member> spriteLod;  // data/cvsprite.lod

    void addBitmap(const std::string &name, int type, std::vector<unsigned char> data, bool compress = true);
    void addSprite(const std::string &name, int type, std::vector<unsigned char> data, bool compress = true);
    // A text member (type 2) of cvbitmap.lod; '\n' becomes CR LF.
    void addText(const std::string &name, const std::string &text, bool compress = true);
};

// The generation steps, each adding the members of one area. Run in this
// order by buildGameFolder.
void addFoundationMembers(GameFolder &folder);   // text pipeline samples
void addInterfaceTextMembers(GameFolder &folder); // editor.txt
void addRulesTableMembers(GameFolder &folder);   // rules spreadsheets and name tables
void addTemplateMembers(GameFolder &folder);     // objects.txt, objtmplt.txt, heroes.txt
void addTownAndHeroTableMembers(GameFolder &folder); // town/building/hero-class tables
void addGraphicsMembers(GameFolder &folder);     // palettes, pictures, fonts, sprites, .msk

void buildGameFolder(GameFolder &folder);

// Checks that every member name of both archives fits an archive entry (at
// most 15 characters) and is unique in its first 12 characters, case-
// insensitively, across both archives (the resource cache's key). Returns
// false with a message naming both members of a clash in *error.
bool checkMemberNames(const GameFolder &folder, std::string *error);

// Writes <dir>/corvanth (an executable stub) and <dir>/data/cvbitmap.lod and
// <dir>/data/cvsprite.lod with the archive writer, then reads every member
// back to verify the archives. The archive writer reports each member it
// adds on standard output only with bVerbose; otherwise the folder is
// written without a word, and the process's streams are left alone (a
// program's own report, a benchmark's JSON, another thread's output). Returns
// false with a message in *error on failure (names refused by
// checkMemberNames write nothing).
bool writeGameFolder(const GameFolder &folder, const std::string &dir, std::string *error, bool bVerbose = false);

} // namespace gamegen

#endif
