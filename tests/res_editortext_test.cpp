// Interface text tables: layout of "editor.txt", the one-byte ellipsis,
// the refusal of short or damaged members, and the format texts checked
// against the arguments their callers pass.

#include "GenInterfaceTexts.h"
#include "GenRulesTables.h"
#include "MapEditorText.h"
#include "ResourceManager.h"
#include "TextResource.h"

#include "Error.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A member as the archive holds it: '\n' becomes CR LF.
std::string crlf(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return lines;
}

std::string joinLines(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &l : lines)
        out += l + "\n";
    return out;
}

void loadLines(const std::vector<std::string> &lines)
{
    std::string bytes = crlf(joinLines(lines));
    TTextResource member("editor.txt", static_cast<int32_t>(bytes.size()), bytes.data());
    SText::loadFrom(member);
}

std::string expandEllipsis(const std::string &s)
{
    std::string out;
    for (char c : s)
        out += static_cast<unsigned char>(c) == 0x85 ? std::string("...") : std::string(1, c);
    return out;
}

std::string errorOf(const std::vector<std::string> &lines)
{
    try {
        loadLines(lines);
    } catch (const TRuntimeError &e) {
        return e.what();
    }
    return std::string();
}

// Every slot of every table, in line order, taken from the one list: the
// general strings, then each group after its skipped line.
struct TableSlots {
    std::string name;
    std::vector<const char *const *> slots;
};

std::vector<TableSlots> everyTable()
{
    std::vector<TableSlots> tables;
    tables.push_back({"general strings", {}});
#define CV_GENERAL_SLOT(name, conv) tables.back().slots.push_back(&name);
    CV_GENERAL_TEXTS(CV_GENERAL_SLOT)
#undef CV_GENERAL_SLOT
#define CV_GROUP_SLOT(Struct, name, conv) tables.back().slots.push_back(&Struct::name);
#define CV_GROUP_TABLE(Struct, LIST)                                                                                 \
    tables.push_back({#Struct, {}});                                                                                 \
    LIST(CV_GROUP_SLOT)
    CV_TEXT_GROUPS(CV_GROUP_TABLE)
#undef CV_GROUP_TABLE
#undef CV_GROUP_SLOT
    return tables;
}

} // namespace

// The first and last slot of every table (and every slot between) against
// its line of the generated member, so the shared list and the layout can
// never drift apart. A few fixed lines pin the layout itself.
TEST(EditorTextLayout, FirstAndLastSlotOfEveryTableMatchTheirLines)
{
    std::vector<std::string> lines = linesOf(gamegen::editorTextMember());
    ASSERT_GE(lines.size(), 650u);
    loadLines(lines);

    const std::vector<TableSlots> tables = everyTable();
    ASSERT_EQ(tables.size(), 56u);
    std::size_t line = 2;
    for (const TableSlots &table : tables) {
        SCOPED_TRACE(table.name);
        ASSERT_FALSE(table.slots.empty());
        ASSERT_LE(line + table.slots.size(), lines.size());
        for (std::size_t i = 0; i < table.slots.size(); ++i) {
            const char *text = *table.slots[i];
            ASSERT_NE(text, nullptr) << "line " << line + i;
            EXPECT_EQ(std::string(text), expandEllipsis(lines[line + i]))
                << (i == 0 ? "first" : i + 1 == table.slots.size() ? "last" : "inner") << " slot, line " << line + i;
            // The slot knows its table's conversions (so formats are checked per table).
            EXPECT_NE(SText::conversionsOf(*table.slots[i]), nullptr);
        }
        line += table.slots.size() + 1;
    }
    EXPECT_EQ(line - 1, 650u);

    struct Probe {
        const char *const &text;
        int line;
    };
    const Probe probes[] = {
        {kRegistryKeyStr, 2},
        {kContinuingWillDeleteUndergroundLayerStr, 209},
        {SAbandonedMinePropsDlgText::kPotentialResourcesStaticStr, 211},
        {SArmyDlgText::kSlotStaticFmtStr, 221},
        {SMapSpecsVictoryCondPageText::kDestinationStaticStr, 411},
        {SMainMenuText::kFileStr, 534},
        {SPlayerMenuText::kPlayer8FmtStr, 634},
        {SContextMenuText::kPropertiesStr, 649},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(std::string(p.text), expandEllipsis(lines[p.line])) << "line " << p.line;
    // The short general name and the group member of the same name are different slots.
    EXPECT_NE(&kHelpStr, &SMainMenuText::kHelpStr);
    EXPECT_NE(std::string(kUnknownStr).size(), 0u);
    EXPECT_LE(std::string(kUnknownStr).size(), 12u);
}

// The map specifications window is named so in its menu item and caption.
TEST(EditorTextLayout, MapSpecificationsTextsNameTheirWindow)
{
    loadLines(linesOf(gamegen::editorTextMember()));
    EXPECT_STREQ("Map Specifications...", SToolsMenuText::kMapSpecificationsStr);
    EXPECT_STREQ("Map Specifications", kMapSpecsSheetCaptionStr);
    EXPECT_STREQ("Player Specifications", kPlayerSpecsPageCaptionStr);
}

// The demo texts are what every user reads first: each must read as a
// label or a message, not as what is left of the identifier it was made
// from. Words of the texts are runs of letters.
TEST(EditorTextWording, GeneratedTextsHoldNoIdentifierFragments)
{
    loadLines(linesOf(gamegen::editorTextMember()));
    // Upper-case words the texts use deliberately.
    const std::set<std::string> deliberate = {"OK"};
    // Words shortened (or misspelt) in the identifiers.
    const std::set<std::string> shortened = {"Sel",   "Desc", "Res",  "Prev", "Struct", "Qty",    "Pri",      "Sec",
                                             "Accum", "Reg",  "Dlg",  "Props", "Fmt",   "Num",    "Cond",     "Specs",
                                             "Str",   "Whats", "Aquire", "Occurence"};
    // The widget or table kind an identifier ends in, left as the last word.
    const std::set<std::string> kinds = {"Page", "Sheet", "Box", "Static", "Radio", "Check", "Button", "Column",
                                         "Caption", "No"};
    for (const TableSlots &table : everyTable())
        for (const char *const *slot : table.slots) {
            const std::string text = *slot;
            SCOPED_TRACE(table.name + ": \"" + text + "\"");
            EXPECT_FALSE(text.empty());
            for (unsigned char c : text)
                EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << static_cast<int>(c);
            std::vector<std::string> words;
            std::string word;
            for (char c : text + " ") {
                if (std::isalpha(static_cast<unsigned char>(c))) {
                    word += c;
                } else if (!word.empty()) {
                    words.push_back(word);
                    word.clear();
                }
            }
            for (const std::string &w : words) {
                if (deliberate.count(w))
                    continue;
                int upper = 0;
                bool camel = false;
                for (std::size_t i = 0; i < w.size(); ++i) {
                    upper += std::isupper(static_cast<unsigned char>(w[i])) ? 1 : 0;
                    camel = camel || (i > 0 && std::islower(static_cast<unsigned char>(w[i - 1])) &&
                                      std::isupper(static_cast<unsigned char>(w[i])));
                }
                EXPECT_LT(upper, 2) << "capitals run into the word " << w;
                EXPECT_FALSE(camel) << "a capital inside the word " << w;
                EXPECT_EQ(shortened.count(w), 0u) << "the shortened word " << w;
            }
            if (!words.empty()) {
                EXPECT_EQ(kinds.count(words.back()), 0u) << "ends in the kind " << words.back();
            }
        }
}

// What a message box or the validation report shows is a sentence.
TEST(EditorTextWording, MessagesAreSentences)
{
    loadLines(linesOf(gamegen::editorTextMember()));
    const char *const *const messages[] = {
        &kNoMoreClassHeroesStr, &kSelectPlayerBeforePlacingHeroStr, &kGrailAlreadyPlacedStr, &kNowhereToPasteStr,
        &kNeed16BitColorStr, &kInvalidMapFileStr, &kHeroesNeedOwnerStr, &kPlayerHasMaxHeroesStr, &kNoMoreHeroesStr,
        &kThereAreNoPlayersOnMapStr, &kThereAreNoTownsOnMapStr, &kMapHasNoNameStr, &kMapHasNoDescStr,
        &kGrailPlacedButNoObelisksStr, &kSubterraneanGatesOnOneLayerMapStr, &kMoreSubterraneanGatesAboveThanBelowStr,
        &kMoreSubterraneanGatesBelowThanAboveStr, &kOnePlayerPresentButNoSpecialVictoryConditionStr,
        &kOnePlayerPresentButNormalVictoryNotDisabledStr, &kThereAreNoProblemsWithMapStr,
        &kSVCBuildGrailStructNowhereToBuildStr, &kSVCFlagGeneratorsNoGeneratorsOnMapStr,
        &kSVCFlagMinesNoMinesOnMapStr, &kRecoverAutosavedMapStr, &kObjectNotFoundStr, &kOneWhirlpoolStr,
        &kContinuingWillDeleteUndergroundLayerStr,
    };
    for (const char *const *m : messages) {
        const std::string text = *m;
        ASSERT_GE(text.size(), 2u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0]))) << text;
        EXPECT_NE(std::string(".?!").find(text.back()), std::string::npos) << text;
        EXPECT_NE(text.find(' '), std::string::npos) << text;
        // Starts like a sentence, not like a title of capitalised words.
        std::size_t capitals = 0, words = 1;
        for (std::size_t i = 1; i < text.size(); ++i)
            if (text[i - 1] == ' ') {
                ++words;
                capitals += std::isupper(static_cast<unsigned char>(text[i])) ? 1 : 0;
            }
        EXPECT_LT(capitals * 2, words) << text;
    }
}

// The resource rows of the dialogs name the demo world's resources.
TEST(EditorTextWording, ResourceRowsNameTheResources)
{
    loadLines(linesOf(gamegen::editorTextMember()));
    const std::vector<std::string> names = gamegen::resourceNames();
    ASSERT_EQ(names.size(), 7u);
    struct Row {
        const char *const &text;
        int resource;
    };
    const Row rows[] = {
        {SResourceQuantitiesDlgText::kRes1StaticStr, 0},   {SResourceQuantitiesDlgText::kRes7StaticStr, 6},
        {SResourceQuantitiesDlgText::kRes4StaticStr, 3},   {SMonsterPropsTreasurePageText::kRes1StaticStr, 0},
        {SMonsterPropsTreasurePageText::kRes7StaticStr, 6}, {SAbandonedMinePropsDlgText::kRes2CheckStr, 1},
        {SAbandonedMinePropsDlgText::kRes7CheckStr, 6},
    };
    for (const Row &r : rows)
        EXPECT_EQ(std::string(r.text), names[static_cast<std::size_t>(r.resource)]);
}

// A name filled into a text reads right whatever it is: no article stands
// before a conversion ("There is a Ashen Veil exit", "the Aldric").
TEST(EditorTextWording, NoArticleStandsBeforeAFilledInName)
{
    loadLines(linesOf(gamegen::editorTextMember()));
    const std::set<std::string> articles = {"a", "an", "the"};
    int conversions = 0;
    for (const TableSlots &table : everyTable())
        for (const char *const *slot : table.slots) {
            const std::string text = *slot;
            for (std::size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i + 2)) {
                if (i + 1 < text.size() && text[i + 1] == '%')
                    continue;
                ++conversions;
                std::size_t end = i;
                while (end > 0 && text[end - 1] == ' ')
                    --end;
                std::size_t begin = end;
                while (begin > 0 && std::isalpha(static_cast<unsigned char>(text[begin - 1])))
                    --begin;
                std::string word = text.substr(begin, end - begin);
                for (char &c : word)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                EXPECT_EQ(articles.count(word), 0u) << table.name << ": \"" << text << "\"";
            }
        }
    EXPECT_GT(conversions, 60);
}

TEST(EditorTextLayout, EveryGroupSlotFollowsTheLineCountsOfTheLayout)
{
    // The group counts of the layout: 55 groups, 385 texts, first group on
    // line 211, one spacer before each group; the last text is line 649.
    int line = 211, groups = 0, texts = 0;
#define CV_COUNT_GROUP(Struct, LIST)                                                                                 \
    ++groups;                                                                                                        \
    texts += Struct::kNumStrings;                                                                                    \
    line += Struct::kNumStrings + 1;
    CV_TEXT_GROUPS(CV_COUNT_GROUP)
#undef CV_COUNT_GROUP
    EXPECT_EQ(kNumGeneralStrings, 208);
    EXPECT_EQ(groups, 55);
    EXPECT_EQ(texts, 385);
    EXPECT_EQ(line - 1, 650);
}

TEST(EditorTextLoad, EllipsisByteExpandsToThreeDots)
{
    std::vector<std::string> lines = linesOf(gamegen::editorTextMember());
    lines[147] = std::string("before\x85" "after");
    loadLines(lines);
    EXPECT_STREQ(kNameStr, "before...after");
    EXPECT_STREQ(SFileMenuText::kOpenStr, "Open...");
}

// An interface text keeps at most SText::kMaxTextLength characters: a
// longer line is cut as it is read, never inside an ellipsis (three dots or
// none of them), a conversion or "%%". A cut never refuses a member that
// loads: a format text cut before some of its conversions still loads, and
// the arguments of those it lost are ignored. A line at the bound is whole.
TEST(EditorTextLoad, LongTextsAreCutAtTheBoundBetweenWholeCharacters)
{
    const std::size_t max = SText::kMaxTextLength;
    const int nameLine = 2 + _eGeneral_kNameStr, versionLine = 2 + _eGeneral_kVersionFmtStr,
              playerLine = 2 + _eGeneral_kPlayerNameFmtStr;
    struct Case {
        const char *what;
        int line;
        std::string text;
        const char *const *slot;
        std::string kept;
    };
    const Case cases[] = {
        {"a plain text of a megabyte", nameLine, std::string(1 << 20, 'a'), &kNameStr, std::string(max, 'a')},
        {"a plain text at the bound", nameLine, std::string(max, 'b'), &kNameStr, std::string(max, 'b')},
        {"ellipses across the bound", nameLine, "c" + std::string(1000, '\x85'), &kNameStr,
         [max] {
             std::string k = "c";
             while (k.size() + 3 <= max)
                 k += "...";
             return k;
         }()},
        {"a conversion across the bound", playerLine, std::string(max - 5, 'p') + "%d (%s)", &kPlayerNameFmtStr,
         std::string(max - 5, 'p') + "%d ("},
        {"a percent sign across the bound", versionLine, "%s" + std::string(max - 3, 'v') + "%%" + std::string(9, 'w'),
         &kVersionFmtStr, "%s" + std::string(max - 3, 'v')},
    };
    const std::vector<std::string> good = linesOf(gamegen::editorTextMember());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = good;
        lines[c.line] = c.text;
        ASSERT_EQ(errorOf(lines), "");
        EXPECT_EQ(std::string(*c.slot), c.kept);
        EXPECT_LE(std::strlen(*c.slot), max);
        if (c.slot == &kPlayerNameFmtStr) {
            // The cut format text fills in the arguments it kept.
            char buf[4096];
            SText::format(buf, sizeof buf, kPlayerNameFmtStr, 3, "Ochre");
            EXPECT_EQ(std::string(buf), std::string(max - 5, 'p') + "3 (");
        }
    }
    loadLines(good);
}

TEST(EditorTextLoad, SkippedLinesMayHoldAnything)
{
    std::vector<std::string> lines = linesOf(gamegen::editorTextMember());
    for (int skipped : {0, 1, 210, 218})
        lines[skipped] = "%n%n%s 100% junk";
    EXPECT_EQ(errorOf(lines), "");
}

TEST(EditorTextLoad, ShortMemberIsRefusedNamingTheTableAndKeepsTheTexts)
{
    std::vector<std::string> lines = linesOf(gamegen::editorTextMember());
    lines.resize(650);
    loadLines(lines);
    const char *before = SContextMenuText::kPropertiesStr;

    lines.resize(649);
    std::string error = errorOf(lines);
    EXPECT_NE(error.find("SContextMenuText"), std::string::npos) << error;
    EXPECT_NE(error.find("editor.txt"), std::string::npos) << error;
    EXPECT_NE(error.find("Line: 2890"), std::string::npos) << error; // the last group's check
    EXPECT_EQ(SContextMenuText::kPropertiesStr, before);

    lines.resize(500);
    error = errorOf(lines);
    // 2836 for the first group and one more for each following one: the
    // 37th group is cut short here.
    EXPECT_NE(error.find("SSignPropsDlgText"), std::string::npos) << error;
    EXPECT_NE(error.find("Line: 2872"), std::string::npos) << error;

    lines.resize(100);
    error = errorOf(lines);
    EXPECT_NE(error.find("general strings"), std::string::npos) << error;
    EXPECT_NE(error.find("Line: 2779"), std::string::npos) << error;
}

// kUnknownStr becomes the random hero's name, which holds at most 12
// characters and no tab; the ellipsis byte counts as the three dots it
// becomes.
TEST(EditorTextLoad, UnknownTextLongerThanAHeroNameIsRefused)
{
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"Unidentified", true},                  // 12
        {"Unidentified!", false},                // 13
        {"Unidentifi\x85", false},               // 10 + 3
        {"Unidentif\x85", true},                 // 9 + 3
        {"Un\tknown", false},
        {"", true},
    };
    std::vector<std::string> lines = linesOf(gamegen::editorTextMember());
    loadLines(lines);
    const char *before = kUnknownStr;
    for (const Case &c : cases) {
        lines[13] = c.text;
        std::string error = errorOf(lines);
        if (c.ok) {
            EXPECT_EQ(error, "") << c.text;
            EXPECT_EQ(std::string(kUnknownStr), expandEllipsis(c.text));
            before = kUnknownStr;
        } else {
            EXPECT_NE(error.find("kUnknownStr"), std::string::npos) << c.text << " -> " << error;
            EXPECT_NE(error.find("line 13"), std::string::npos) << error;
            EXPECT_EQ(kUnknownStr, before);
        }
    }
    loadLines(linesOf(gamegen::editorTextMember()));
}

// A damaged member must never reach a caller's snprintf with conversions
// other than the arguments that caller passes.
TEST(EditorTextLoad, DamagedFormatOrPlainTextIsRefusedNamingTheText)
{
    struct Case {
        int line;
        const char *text;
        const char *named;
    };
    const Case cases[] = {
        {94, "Team %n", "kTeamFmtStr"},                       // writes through an argument
        {94, "Team %s", "kTeamFmtStr"},                       // a string where an unsigned is passed
        {94, "Team %u %u", "kTeamFmtStr"},                    // one argument too many
        {47, "at most %d heroes %s", "kMaxHeroesPerPlayerFmtStr"},
        {80, "%s at %u %u", "kObjectAtLocationFmtStr"},       // one argument too few
        {80, "%s at %lu %u %u", "kObjectAtLocationFmtStr"},   // length modifier
        {31, "Player %*d %s", "kPlayerNameFmtStr"},           // width from an argument
        {31, "Player %2$s %1$d", "kPlayerNameFmtStr"},        // positional arguments
        {31, "Player %d %s %", "kPlayerNameFmtStr"},          // a lone '%' at the end
        {31, "Player %f %s", "kPlayerNameFmtStr"},
        {147, "Name %s", "kNameStr"},                         // a plain text holds no '%'
        {221, "Slot %s", "SArmyDlgText::kSlotStaticFmtStr"},
    };
    std::vector<std::string> good = linesOf(gamegen::editorTextMember());
    loadLines(good);
    const char *teamBefore = kTeamFmtStr;
    for (const Case &c : cases) {
        std::vector<std::string> lines = good;
        lines[c.line] = c.text;
        std::string error = errorOf(lines);
        EXPECT_NE(error.find(c.named), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(kTeamFmtStr, teamBefore);
    }
}

TEST(EditorTextFormat, ConversionMatching)
{
    struct Case {
        const char *fmt;
        const char *conversions;
        bool ok;
    };
    const Case cases[] = {
        {"plain", "", true},
        {"100%% sure", "", true},
        {"%d", "d", true},
        {"%u", "d", true},            // same size and passing, the value decides
        {"%x and %s", "us", true},
        {"%-5d|%05u|%+d|% d", "dudd", true},
        {"%.12s", "s", true},
        {"%s", "d", false},
        {"%d", "s", false},
        {"%c", "d", false},
        {"%p", "s", false},
        {"%n", "d", false},
        {"%hhd", "d", false},
        {"%lld", "d", false},
        {"%zu", "u", false},
        {"%*s", "ds", false},
        {"%.*s", "ds", false},
        {"%1$d", "d", false},
        {"%9999d", "d", false},       // widths are limited to three digits
        {"%.1000s", "s", false},
        {"%", "", false},
        {"%d", "", false},
        {"", "d", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SText::formatMatches(c.fmt, c.conversions), c.ok) << c.fmt << " / " << c.conversions;
}

// The conversions of every format text, as its callers pass them. A change
// in the list that breaks a caller shows up here.
TEST(EditorTextFormat, EveryFormatTextTakesItsCallersArguments)
{
    struct Caller {
        const char *const &text;
        const char *args;
    };
    const Caller callers[] = {
        {kPlayerNameFmtStr, "ds"},                      // player number, colour name
        {kMaxObjectsOfTypeFmtStr, "us"},                // cap, type name
        {kMaxHeroesPerPlayerFmtStr, "d"},               // 8
        {kGrailPlacedTooCloseToEdgeFmtStr, "d"},        // 9
        {kInvalidMapVersionFmtStr, "dd"},               // stored version, the version read
        {kObjectAtLocationFmtStr, "suuu"},              // name, column, row, level
        {kSpecificHeroAndClassFmtStr, "ss"},
        {kContinuingWillDeleteHeroFmtStr, "s"},
        {kTeamFmtStr, "u"},
        {kTimedEventNameFmtStr, "us"},
        {kPlayerOwnsObjectsButNotPresentFmtStr, "s"},
        {kTownHasShipyardButIsLandlockedFmtStr, "s"},
        {kOnlyOneMonolithOnMapFmtStr, "s"},
        {kMonolithEntranceButNoExitFmtStr, "ss"},
        {kMonolithExitButNoEntranceFmtStr, "ss"},
        {kSeersHutQuestArtifactNotOnMapFmtStr, "ss"},
        {kObjectIsUnreachableFmtStr, "s"},
        {kSVCAquireArtifactButArtifactNotPresentFmtStr, "s"},
        {kSVCAquireArtifactButHeroHasArtifactFmtStr, "ss"},
        {kSVCAccumCreaturePlayerAlreadyHasEnoughCreaturesFmtStr, "ussus"},
        {kSVCUpgradeTownBuildingsAlreadyBuiltFmtStr, "sss"},
        {kSVCUpgradeTownBuildingsDisabledFmtStr, "sss"},
        {kSVCBuildGrailStructAlreadyBuiltFmtStr, "s"},
        {kSVCBuildGrailStructDisabledFmtStr, "s"},
        {kSVCDefeatHeroBelongsToHumanFmtStr, "ss"},
        {kSVCCaptureTownAlreadyOwnedFmtStr, "ss"},
        {kSVCCaptureTownOwnedByHumanFmtStr, "ss"},
        {kSVCFlagGeneratorsPlayerOwnsAllGeneratorsFmtStr, "s"},
        {kSVCFlagMinesPlayerAlreadyOwnsAllMinesFmtStr, "s"},
        {kSVCTransportArtifactNotPresentFmtStr, "s"},
        {kSLCLoseTownNotOwnedFmtStr, "s"},
        {kSLCLoseTownTeamNotHumanFmtStr, "ss"},
        {kSLCLoseTownMultipleHumanTeamsFmtStr, "s"},
        {kSLCLoseTownPlayerNotHumanFmtStr, "ss"},
        {kSLCLoseTownMultipleHumanPlayersFmtStr, "s"},
        {kSLCLoseHeroNotOwnedFmtStr, "s"},
        {kSLCLoseHeroTeamNotHumanFmtStr, "ss"},
        {kSLCLoseHeroMultipleHumanTeamsFmtStr, "s"},
        {kSLCLoseHeroPlayerNotHumanFmtStr, "ss"},
        {kSLCLoseHeroMultipleHumanPlayersFmtStr, "s"},
        {kUnableToImportTextFmtStr, "s"},
        {kTextImportedSuccessfullyFmtStr, "s"},
        {kVisitingHeroFmtStr, "s"},
        {kVersionFmtStr, "s"},
        {kObjectPropertiesCaptionFmtStr, "s"},
        // The dialogs' and menus' own format texts: a number shown on a
        // row or button, or the colour name on the player menu.
        {SArmyDlgText::kSlotStaticFmtStr, "d"},                  // stack number 1..7
        {SGarrisonPropertiesDlgText::kPlayerRadioFmtStr, "d"},   // player number 1..8
        {SEventPropsGeneralPageText::kPlayerCheckFmtStr, "d"},
        {SEditTimedEventGeneralPageText::kPlayerCheckFmtStr, "d"},
        {SFlaggablePropsDlgText::kPlayerRadioFmtStr, "d"},
        {SHeroPropsSecSkillsPageText::kSkillStaticFmtStr, "d"},  // skill row 1..8
        {SMapSpecsTeamsPageText::kPlayerStaticFmtStr, "d"},
        {SShrinePropsDlgText::kSpellStaticFmtStr, "d"},          // spell level
        {SPlayerMenuText::kPlayer1FmtStr, "s"},
        {SPlayerMenuText::kPlayer2FmtStr, "s"},
        {SPlayerMenuText::kPlayer3FmtStr, "s"},
        {SPlayerMenuText::kPlayer4FmtStr, "s"},
        {SPlayerMenuText::kPlayer5FmtStr, "s"},
        {SPlayerMenuText::kPlayer6FmtStr, "s"},
        {SPlayerMenuText::kPlayer7FmtStr, "s"},
        {SPlayerMenuText::kPlayer8FmtStr, "s"},
    };
    loadLines(linesOf(gamegen::editorTextMember()));
    std::set<const char *const *> covered;
    for (const Caller &c : callers) {
        const char *conv = SText::conversionsOf(c.text);
        ASSERT_NE(conv, nullptr);
        EXPECT_STREQ(conv, c.args) << c.text;
        EXPECT_TRUE(SText::formatMatches(c.text, c.args)) << c.text;
        EXPECT_TRUE(covered.insert(&c.text).second) << c.text << " listed twice";
    }
    // Every format text of every table is covered above, and only those
    // take arguments.
    for (const TableSlots &table : everyTable())
        for (const char *const *slot : table.slots) {
            const bool isFormat = *SText::conversionsOf(*slot) != '\0';
            EXPECT_EQ(covered.count(slot) == 1, isFormat) << table.name << ": " << *slot;
        }
    EXPECT_STREQ(SText::conversionsOf(kNameStr), "");
    static const char *const notASlot = "x";
    EXPECT_EQ(SText::conversionsOf(notASlot), nullptr);
}

TEST(EditorTextFormat, FormatFillsWithCheckedArguments)
{
    loadLines(linesOf(gamegen::editorTextMember()));
    char buf[64];
    SText::format(buf, sizeof buf, kTeamFmtStr, 3u);
    EXPECT_STREQ(buf, "Team 3");
    SText::format(buf, sizeof buf, kPlayerNameFmtStr, 2, "Amber");
    EXPECT_STREQ(buf, "Player 2 (Amber)");
    char tiny[8];
    SText::format(tiny, sizeof tiny, kPlayerNameFmtStr, 2, "Amber");
    EXPECT_STREQ(tiny, "Player ");
}

TEST(EditorTextFormatDeathTest, WrongArgumentTypeStops)
{
    loadLines(linesOf(gamegen::editorTextMember()));
    char buf[64];
    EXPECT_DEATH(SText::format(buf, sizeof buf, kTeamFmtStr, "three"), "code == \\*c");
    EXPECT_DEATH(SText::format(buf, sizeof buf, kTeamFmtStr, 1u, 2u), "size");
}

// The start-up path through the resource manager, in order: a folder
// without the member, then the generated folder, then a second call.
TEST(EditorTextInitializeDeathTest, MissingMemberThenLoadThenSecondCall)
{
    ResourceManager::SetPath("/nonexistent-folder/");
    ResourceManager::Open(true, true);
    try {
        SText::initialize();
        FAIL() << "no error for a missing member";
    } catch (const TRuntimeError &e) {
        EXPECT_NE(std::string(e.what()).find("Unable to load \"editor.txt\"."), std::string::npos);
    }

    const char *dir = std::getenv("CV_TEST_GAME_DIR");
    std::string folder = std::string(dir ? dir : CV_TEST_GAME_DIR) + "/data/";
    ResourceManager::SetPath(folder.c_str());
    ASSERT_TRUE(ResourceManager::Open(true, true));
    SText::initialize();
    EXPECT_STREQ(kTeamFmtStr, "Team %u");
    EXPECT_DEATH(SText::initialize(), "bInitialized");
}
