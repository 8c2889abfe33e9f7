#include "Player.h"

#include "Assert.h"
#include "MapEditorText.h"
#include "ObjectRules.h"
#include "RulesTableLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace {
TPlayerTraits aTraits[kNumPlayers];
}

const TPlayerTraits (&akPlayerTraits)[8] = aTraits;

bool InitializePlayerTraitsTable()
{
    CV_ASSERT(kPlayerNameFmtStr != nullptr);
    static std::unique_ptr<char[]> colorBuffer, nameBuffer;
    std::vector<const char *> colors;
    std::unique_ptr<char[]> freshColors = cvrules::loadNameLines("plcolors.txt", kNumPlayers, &colors, "Player", 55, 64);

    // The work buffer of 256 bytes: snprintf cuts a longer name there.
    std::vector<std::string> formatted;
    for (int i = 0; i < kNumPlayers; ++i) {
        char work[256];
        SText::format(work, sizeof work, kPlayerNameFmtStr, i + 1, colors[i]);
        formatted.push_back(work);
    }
    std::vector<const char *> in, names;
    for (const std::string &s : formatted)
        in.push_back(s.c_str());
    std::unique_ptr<char[]> freshNames = cvrules::copyStrings(in, &names, "Player", 75);
    for (int i = 0; i < kNumPlayers; ++i) {
        aTraits[i].m_colorName = colors[i];
        aTraits[i].m_name = names[i];
    }
    colorBuffer.swap(freshColors);
    nameBuffer.swap(freshNames);
    return true;
}
