#include "GameGen.h"
#include "GenInterfaceTexts.h"
#include "GenRulesTables.h"
#include "MapEditorTextList.h"

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>

namespace gamegen {

namespace {

// Our wording of the texts that need more than their name says: every
// format text (with exactly the conversions its callers pass, and no article
// before a conversion, so that any name filled in reads right), the menu
// entries that end in the game's one-byte ellipsis (0x85), the messages
// (whole sentences), and the labels whose names are shortened or end in the
// kind of their widget. Every other text is its name split into words.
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
        {"kSpecificHeroAndClassFmtStr", "%s (%s)"},
        {"kContinuingWillDeleteHeroFmtStr", "%s Continuing will remove the visiting hero. Continue?"},
        {"kTeamFmtStr", "Team %u"},
        {"kPlayerOwnsObjectsButNotPresentFmtStr", "%s owns objects but is not on the map."},
        {"kTownHasShipyardButIsLandlockedFmtStr", "%s has a shipyard but no water to launch from."},
        {"kOnlyOneMonolithOnMapFmtStr", "There is only one %s on the map."},
        {"kMonolithEntranceButNoExitFmtStr", "The map has an entrance of %s but no exit of %s."},
        {"kMonolithExitButNoEntranceFmtStr", "The map has an exit of %s but no entrance of %s."},
        {"kSeersHutQuestArtifactNotOnMapFmtStr", "%s asks for %s, which is nowhere on the map."},
        {"kSVCAquireArtifactButArtifactNotPresentFmtStr", "The victory needs %s, which is not on the map."},
        {"kSVCAquireArtifactButHeroHasArtifactFmtStr", "The victory needs %s, which %s already carries."},
        {"kSVCAccumCreaturePlayerAlreadyHasEnoughCreaturesFmtStr",
         "The victory needs %u %s, but %s already has %u %s."},
        {"kSVCUpgradeTownBuildingsAlreadyBuiltFmtStr", "Both %s and %s are already built in %s."},
        {"kSVCUpgradeTownBuildingsDisabledFmtStr", "Of %s and %s, one cannot be built in %s."},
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

        // Labels whose names are shortened or name the widget.
        {"kMapFileRegNameStr", "Corvanth Map"},
        {"kEditTimedEventSheetCaptionStr", "Timed Event"},
        {"kSelNoneStr", "None"},
        {"kPlayerNoneStr", "No Player"},
        {"kNoPlayersOnMapStr", "No players on the map"},
        {"kTextFileFilterStr", "Text files (*.txt)"},
        {"kGeneralPageCaptionStr", "General"},
        {"kContentsPageCaptionStr", "Contents"},
        {"kResourcesPageCaptionStr", "Resources"},
        {"kBuildingsPageCaptionStr", "Buildings"},
        {"kCreaturesPageCaptionStr", "Creatures"},
        {"kSecondarySkillsPageCaptionStr", "Secondary Skills"},
        {"kSpecialLossConditionPageCaptionStr", "Special Loss Condition"},
        {"kRumorsPageCaptionStr", "Rumors"},
        {"kTeamsPageCaptionStr", "Teams"},
        {"kTimedEventsPageCaptionStr", "Timed Events"},
        {"kSpecialVictoryConditionPageCaptionStr", "Special Victory Condition"},
        {"kTreasurePageCaptionStr", "Treasure"},
        {"kGarrisonPageCaptionStr", "Garrison"},
        {"kSpellsPageCaptionStr", "Spells"},
        {"kGuardiansPageCaptionStr", "Guardians"},
        {"kArtifactsPageCaptionStr", "Artifacts"},
        {"kAboutBoxCaptionStr", "About the Corvanth Map Editor"},
        {"kRadiusOneSquareStr", "Within 1 cell"},
        {"kRadiusTwoSquaresStr", "Within 2 cells"},
        {"kRadiusThreeSquaresStr", "Within 3 cells"},
        {"kRadiusFourSquaresStr", "Within 4 cells"},
        {"kRadiusFiveSquaresStr", "Within 5 cells"},
        {"kRadiusSixSquaresStr", "Within 6 cells"},
        {"kRadiusSevenSquaresStr", "Within 7 cells"},
        {"kRadiusEightSquaresStr", "Within 8 cells"},
        {"kRadiusNineSquaresStr", "Within 9 cells"},
        {"kRadiusTenSquaresStr", "Within 10 cells"},

        // Messages: whole sentences, with the demo world's names of things.
        {"kNoMoreClassHeroesStr", "Every hero of this class is already on the map."},
        {"kSelectPlayerBeforePlacingHeroStr", "Choose a player before placing a hero."},
        {"kGrailAlreadyPlacedStr", "The heartstone is already on the map."},
        {"kNowhereToPasteStr", "There is no room on the map to paste the object."},
        {"kNeed16BitColorStr", "The editor needs a display of 16 or 24 bits per pixel."},
        {"kInvalidMapFileStr", "This file is not a valid map."},
        {"kHeroesNeedOwnerStr", "A hero needs an owner."},
        {"kPlayerHasMaxHeroesStr", "The player already has as many heroes as a player may own."},
        {"kNoMoreHeroesStr", "There are no more heroes to place."},
        {"kThereAreNoPlayersOnMapStr", "There are no players on the map."},
        {"kThereAreNoTownsOnMapStr", "There are no towns on the map."},
        {"kMapHasNoNameStr", "The map has no name."},
        {"kMapHasNoDescStr", "The map has no description."},
        {"kGrailPlacedButNoObelisksStr", "The heartstone is on the map, but there are no pathstones."},
        {"kSubterraneanGatesOnOneLayerMapStr", "The map has deepway gates but only one level."},
        {"kMoreSubterraneanGatesAboveThanBelowStr", "There are more deepway gates on the surface than underground."},
        {"kMoreSubterraneanGatesBelowThanAboveStr", "There are more deepway gates underground than on the surface."},
        {"kOnePlayerPresentButNoSpecialVictoryConditionStr",
         "Only one player is on the map, and there is no special victory condition."},
        {"kOnePlayerPresentButNormalVictoryNotDisabledStr",
         "Only one player is on the map, and the normal victory is still allowed."},
        {"kThereAreNoProblemsWithMapStr", "There are no problems with the map."},
        {"kSVCBuildGrailStructNowhereToBuildStr", "No town on the map can build the heartstone hall."},
        {"kSVCFlagGeneratorsNoGeneratorsOnMapStr", "There are no dwellings on the map."},
        {"kSVCFlagMinesNoMinesOnMapStr", "There are no mines on the map."},
        {"kRecoverAutosavedMapStr", "Recover the autosaved map?"},
        {"kObjectNotFoundStr", "The object was not found."},
        {"kOneWhirlpoolStr", "There is only one maelstrom on the map."},
        {"kContinuingWillDeleteUndergroundLayerStr", "Continuing will delete the underground level. Continue?"},

        // The dialogs' and menus' own texts.
        {"SEventPropsGeneralPageText::kCancelCheckStr", "Remove After First Visit"},
        {"SEditTimedEventGeneralPageText::kFirstOccurenceStaticStr", "First Occurrence"},
        {"SEditTimedEventGeneralPageText::kSubsequentOccurenceStaticStr", "Repeats"},
        {"SEditTownEventCreaturesPageText::kGeneratorNoStaticStr", "Dwelling"},
        {"SEditArtifactDlgText::kEquipWhereStaticStr", "Slot"},
        {"SMapSpecsVictoryCondPageText::kAquireArtifactRadioStr", "Acquire Artifact"},
        {"SMapSpecsVictoryCondPageText::kAccumCreaturesRadioStr", "Accumulate Creatures"},
        {"SMapSpecsVictoryCondPageText::kAccumResourcesRadioStr", "Accumulate Resources"},
        {"SMapSpecsVictoryCondPageText::kBuildGrailRadioStr", "Build Heartstone Hall"},
        {"SMapSpecsVictoryCondPageText::kFlagGeneratorsRadioStr", "Flag All Dwellings"},
        {"SMapSpecsVictoryCondPageText::kFlagMinesRadioStr", "Flag All Mines"},
        {"SMapSpecsVictoryCondPageText::kComputerAlsoCheckStr", "Computer Players Too"},
        {"SMapSpecsVictoryCondPageText::kCapitolHallRadioStr", "Capitol"},
        {"SMapSpecsVictoryCondPageText::kFortCastleRadioStr", "Fort"},
        {"SMapSpecsVictoryCondPageText::kCitadelCastleRadioStr", "Citadel"},
        {"SMapSpecsVictoryCondPageText::kCastleCastleRadioStr", "Castle"},
        {"SMonsterPropsGeneralPageText::kDispositionCompliantRadioStr", "Compliant"},
        {"SMonsterPropsGeneralPageText::kDispositionFriendlyRadioStr", "Friendly"},
        {"SMonsterPropsGeneralPageText::kDispositionAggressiveRadioStr", "Aggressive"},
        {"SMonsterPropsGeneralPageText::kDispositionHostileRadioStr", "Hostile"},
        {"SMonsterPropsGeneralPageText::kDispositionSavageRadioStr", "Savage"},
        {"SResourcePropsGeneralPageText::kQuantityNoteStaticStr", "A quantity may be up to 99999."},
        {"SScholarPropsDlgText::kRandomRewardRadioStr", "Random"},
        {"SScholarPropsDlgText::kPriSkillRewardRadioStr", "Primary Skill"},
        {"SScholarPropsDlgText::kSecSkillRewardRadioStr", "Secondary Skill"},
        {"SScholarPropsDlgText::kSpellRewardRadioStr", "Spell"},
        {"SFileMenuText::kRecentFileStr", "Recent Files"},
        {"SHelpMenuText::kAboutMapEditorStr", "About the Map Editor"},
        {"SContextMenuText::kWhatsThisStr", "What's This?"},
    };
    return w;
}

// Texts of the same name in several dialogs, worded alike in each.
const std::map<std::string, std::string> &sharedWording()
{
    static const std::map<std::string, std::string> w = {
        {"kAllowComputerCheckStr", "Allow Computer Players"},
        {"kFindPrevButtonStr", "Find Previous"},
        {"kFindPrevStr", "Find Previous"},
        {"kTwoLevelMapCheckStr", "Two Levels"},
        {"kRandomQtyRadioStr", "Random Quantity"},
        {"kCustomQtyRadioStr", "Custom Quantity"},
        {"kPlusOneRadioStr", "+1"},
        {"kPlusTwoRadioStr", "+2"},
        {"kPlusThreeRadioStr", "+3"},
        {"kMinusOneRadioStr", "-1"},
        {"kMinusTwoRadioStr", "-2"},
        {"kMinusThreeRadioStr", "-3"},
    };
    return w;
}

// The resource rows of the dialogs ("kRes1StaticStr" .. "kRes7CheckStr")
// show the resource's name; 0 for any other name.
int resourceRowOf(const std::string &name)
{
    if (name.size() < 6 || name.compare(0, 4, "kRes") != 0 || name[4] < '1' || name[4] > '7')
        return 0;
    const std::string tail = name.substr(5);
    return tail == "StaticStr" || tail == "CheckStr" ? name[4] - '0' : 0;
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
    if (!group.empty()) {
        auto shared = sharedWording().find(name);
        if (shared != sharedWording().end())
            return shared->second;
        if (int row = resourceRowOf(name))
            return resourceNames().at(static_cast<std::size_t>(row - 1));
    }
    return wordsOfName(name);
}

} // namespace

// The lines of "editor.txt" in the layout the text tables read: two heading
// lines, the general strings, then each group after one spacer line.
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
