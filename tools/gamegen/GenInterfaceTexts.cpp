#include "GameGen.h"
#include "GenInterfaceTexts.h"
#include "MapEditorTextList.h"

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>

namespace gamegen {

namespace {

// Our wording of the texts that need more than their name says: every
// format text (with exactly the conversions its callers pass) and a few
// menu entries that end in the game's one-byte ellipsis (0x85).
const std::map<std::string, std::string> &explicitWording()
{
    static const std::map<std::string, std::string> w = {
        {"kRegistryKeyStr", "Corvanth Map Editor"},
        {"kAppTitleStr", "Corvanth Map Editor"},
        {"kCopyrightStr", "Made for the Corvanth demo world"},
        {"kVersionFmtStr", "Version %s"},
        {"kMapFileFilterStr", "Corvanth maps (*.cvm)"},
        {"kObjectPropertiesCaptionFmtStr", "%s Properties"},
        {"kUnknownStr", "Unknown"},
        {"kPlayerNameFmtStr", "Player %d (%s)"},
        {"kMaxObjectsOfTypeFmtStr", "A map holds at most %u objects of the kind %s."},
        {"kMaxHeroesPerPlayerFmtStr", "A player may own at most %d heroes."},
        {"kGrailPlacedTooCloseToEdgeFmtStr", "The heartstone must lie at least %d cells from the edge of the map."},
        {"kInvalidMapVersionFmtStr", "This map has format version %d; the editor reads version %d only."},
        {"kObjectAtLocationFmtStr", "%s at (%u, %u, %u)"},
        {"kSpecificHeroAndClassFmtStr", "%s the %s"},
        {"kContinuingWillDeleteHeroFmtStr", "%s Continuing will remove the visiting hero. Continue?"},
        {"kTeamFmtStr", "Team %u"},
        {"kPlayerOwnsObjectsButNotPresentFmtStr", "%s owns objects but is not on the map."},
        {"kTownHasShipyardButIsLandlockedFmtStr", "%s has a shipyard but no water to launch from."},
        {"kOnlyOneMonolithOnMapFmtStr", "There is only one %s on the map."},
        {"kMonolithEntranceButNoExitFmtStr", "There is a %s entrance but no %s exit."},
        {"kMonolithExitButNoEntranceFmtStr", "There is a %s exit but no %s entrance."},
        {"kSeersHutQuestArtifactNotOnMapFmtStr", "%s asks for %s, which is nowhere on the map."},
        {"kSVCAquireArtifactButArtifactNotPresentFmtStr", "The victory needs %s, which is not on the map."},
        {"kSVCAquireArtifactButHeroHasArtifactFmtStr", "The victory needs %s, which %s already carries."},
        {"kSVCAccumCreaturePlayerAlreadyHasEnoughCreaturesFmtStr",
         "The victory needs %u %s, but %s already has %u %s."},
        {"kSVCUpgradeTownBuildingsAlreadyBuiltFmtStr", "The %s and %s of %s are already built."},
        {"kSVCUpgradeTownBuildingsDisabledFmtStr", "The %s or %s of %s cannot be built."},
        {"kSVCBuildGrailStructAlreadyBuiltFmtStr", "%s already has its heartstone hall."},
        {"kSVCBuildGrailStructDisabledFmtStr", "%s cannot build its heartstone hall."},
        {"kSVCDefeatHeroBelongsToHumanFmtStr", "%s belongs to %s, who may be human."},
        {"kSVCCaptureTownAlreadyOwnedFmtStr", "%s already belongs to %s."},
        {"kSVCCaptureTownOwnedByHumanFmtStr", "%s belongs to %s, who may be human."},
        {"kSVCFlagGeneratorsPlayerOwnsAllGeneratorsFmtStr", "%s already owns every dwelling."},
        {"kSVCFlagMinesPlayerAlreadyOwnsAllMinesFmtStr", "%s already owns every mine."},
        {"kSVCTransportArtifactNotPresentFmtStr", "%s is not on the map."},
        {"kSLCLoseTownNotOwnedFmtStr", "%s has no owner."},
        {"kSLCLoseTownTeamNotHumanFmtStr", "%s belongs to %s, which no human plays."},
        {"kSLCLoseTownMultipleHumanTeamsFmtStr", "Several human teams could lose %s."},
        {"kSLCLoseTownPlayerNotHumanFmtStr", "%s belongs to %s, who no human plays."},
        {"kSLCLoseTownMultipleHumanPlayersFmtStr", "Several human players could lose %s."},
        {"kSLCLoseHeroNotOwnedFmtStr", "%s has no owner."},
        {"kSLCLoseHeroTeamNotHumanFmtStr", "%s belongs to %s, which no human plays."},
        {"kSLCLoseHeroMultipleHumanTeamsFmtStr", "Several human teams could lose %s."},
        {"kSLCLoseHeroPlayerNotHumanFmtStr", "%s belongs to %s, who no human plays."},
        {"kSLCLoseHeroMultipleHumanPlayersFmtStr", "Several human players could lose %s."},
        {"kUnableToImportTextFmtStr", "The texts of \"%s\" could not be imported."},
        {"kTextImportedSuccessfullyFmtStr", "The texts of \"%s\" were imported."},
        {"kVisitingHeroFmtStr", "Visiting %s"},
        {"kTimedEventNameFmtStr", "Day %u: %s"},
        {"kObjectIsUnreachableFmtStr", "No hero can reach %s."},
        {"SArmyDlgText::kSlotStaticFmtStr", "Slot %d"},
        {"SGarrisonPropertiesDlgText::kPlayerRadioFmtStr", "Player %d"},
        {"SEventPropsGeneralPageText::kPlayerCheckFmtStr", "Player %d"},
        {"SEditTimedEventGeneralPageText::kPlayerCheckFmtStr", "Player %d"},
        {"SFlaggablePropsDlgText::kPlayerRadioFmtStr", "Player %d"},
        {"SHeroPropsSecSkillsPageText::kSkillStaticFmtStr", "Skill %d"},
        {"SMapSpecsTeamsPageText::kPlayerStaticFmtStr", "Player %d"},
        {"SShrinePropsDlgText::kSpellStaticFmtStr", "Spell of circle %d"},
        {"SPlayerMenuText::kPlayer1FmtStr", "Player 1 (%s)"},
        {"SPlayerMenuText::kPlayer2FmtStr", "Player 2 (%s)"},
        {"SPlayerMenuText::kPlayer3FmtStr", "Player 3 (%s)"},
        {"SPlayerMenuText::kPlayer4FmtStr", "Player 4 (%s)"},
        {"SPlayerMenuText::kPlayer5FmtStr", "Player 5 (%s)"},
        {"SPlayerMenuText::kPlayer6FmtStr", "Player 6 (%s)"},
        {"SPlayerMenuText::kPlayer7FmtStr", "Player 7 (%s)"},
        {"SPlayerMenuText::kPlayer8FmtStr", "Player 8 (%s)"},
        {"SFileMenuText::kOpenStr", "Open\x85"},
        {"SFileMenuText::kSaveAsStr", "Save As\x85"},
        {"SFileMenuText::kExportTextStr", "Export Texts\x85"},
        {"SFileMenuText::kImportTextStr", "Import Texts\x85"},
        {"SEditMenuText::kFindStr", "Find\x85"},
        {"SToolsMenuText::kMapSpecificationsStr", "Map Specifications\x85"},
        {"kMapSpecsSheetCaptionStr", "Map Specifications"},
        {"kPlayerSpecsPageCaptionStr", "Player Specifications"},
    };
    return w;
}

// A plain text made from its name: "kFindNextButtonStr" becomes "Find Next".
std::string wordsOfName(const std::string &name)
{
    std::string core = name.substr(1, name.size() - 4); // drop "k" and "Str"
    if (core.compare(0, 3, "SVC") == 0 || core.compare(0, 3, "SLC") == 0)
        core.erase(0, 3); // the victory and loss condition notes
    for (const char *tail : {"Static", "Radio", "Check", "Button", "Column", "Caption"}) {
        std::string t(tail);
        if (core.size() > t.size() && core.compare(core.size() - t.size(), t.size(), t) == 0) {
            core.erase(core.size() - t.size());
            break;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < core.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(core[i]);
        bool upper = std::isupper(c) != 0;
        bool digit = std::isdigit(c) != 0;
        if (i > 0) {
            unsigned char p = static_cast<unsigned char>(core[i - 1]);
            bool boundary = (upper && !std::isupper(p)) || (digit && !std::isdigit(p) && p != 'x') ||
                            (!digit && std::isdigit(p) && c != 'x');
            if (boundary)
                out += ' ';
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::string wording(const std::string &group, const std::string &name, const char *conversions)
{
    const std::map<std::string, std::string> &w = explicitWording();
    auto it = w.find(group.empty() ? name : group + "::" + name);
    if (it != w.end())
        return it->second;
    if (*conversions)
        throw std::logic_error("no wording for the format text " + name);
    return wordsOfName(name);
}

} // namespace

// The lines of "editor.txt" as Part of the interface text layout: two
// heading lines, the general strings, then each group after one spacer line.
std::string editorTextMember()
{
    std::string text = "Corvanth map editor texts\n(demo world)\n";
#define CV_GEN_GENERAL(name, conv) text += wording("", #name, conv) + "\n";
    CV_GENERAL_TEXTS(CV_GEN_GENERAL)
#undef CV_GEN_GENERAL
#define CV_GEN_ITEM(Struct, name, conv) text += wording(#Struct, #name, conv) + "\n";
#define CV_GEN_GROUP(Struct, LIST)                                                                                   \
    {                                                                                                                \
        text += "-- " #Struct "\n";                                                                                  \
        LIST(CV_GEN_ITEM)                                                                                            \
    }
    CV_TEXT_GROUPS(CV_GEN_GROUP)
#undef CV_GEN_GROUP
#undef CV_GEN_ITEM
    return text;
}

void addInterfaceTextMembers(GameFolder &folder)
{
    folder.addText("editor.txt", editorTextMember());
}

} // namespace gamegen
