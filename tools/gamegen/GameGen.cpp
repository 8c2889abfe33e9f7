#include "GameGen.h"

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

bool writeGameFolder(const GameFolder &, const std::string &, std::string *error)
{
    if (error)
        *error = "the archive writer is not built yet";
    return false;
}

} // namespace gamegen
