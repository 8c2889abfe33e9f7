#include "GameGen.h"
#include "GenObjectKinds.h"

#include <stdexcept>

namespace gamegen {

namespace {

// A template table: the count on line 0, then one template line each.
std::string templateTable(const std::vector<const GenObjectKind *> &kinds)
{
    std::string text = std::to_string(kinds.size()) + "\n";
    for (const GenObjectKind *k : kinds)
        text += k->templateLine() + "\n";
    return text;
}

} // namespace

void addTemplateMembers(GameFolder &folder)
{
    std::vector<const GenObjectKind *> palette, mapTable, heroes(17, nullptr);
    for (const GenObjectKind &k : objectKinds()) {
        if (k.inPalette)
            palette.push_back(&k);
        if (k.inMapTable)
            mapTable.push_back(&k);
        if (k.heroSlot >= 0)
            heroes.at(k.heroSlot) = &k;
    }
    for (const GenObjectKind *k : heroes)
        if (!k)
            throw std::logic_error("a hero class has no template");
    folder.addText("objects.txt", templateTable(palette));
    folder.addText("objtmplt.txt", templateTable(mapTable));
    folder.addText("heroes.txt", templateTable(heroes));
}

} // namespace gamegen
