// Rules tables: every table loads from the generated folder with its row
// mapping; the helpers answer from them; a missing or short member, a short
// row or a bad class letter is refused by name and leaves the table as it was.

#include "support/GameData.h"
#include "support/ReplacedNew.h"
#include "support/TempGameFolder.h"

#include "GameGen.h"
#include "GameRules.h"
#include "GenRulesTables.h"
#include "MapEditorText.h"
#include "ObjectRules.h"
#include "ResourceManager.h"
#include "TextResource.h"

#include "Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

class RulesTables : public ::testing::Test {
protected:
    // In SetUp, not SetUpTestSuite: a suite set-up that throws is reported
    // as skipped tests, which the test run counts as passing.
    void SetUp() override { loadGameDataForTests(); }
};

// A folder holding only the members of one damaged table, opened in place
// of the generated one for the duration of a check.
class DamagedFolder : public TTempGameFolder {
public:
    explicit DamagedFolder(const gamegen::GameFolder &folder) : TTempGameFolder(withDefaultMask(folder), "cv-rules") {}

private:
    static gamegen::GameFolder withDefaultMask(gamegen::GameFolder f)
    {
        f.addSprite("default.msk", 79, std::vector<unsigned char>(14, 1), false);
        return f;
    }
};

// The generated member of the given name, with a change applied to its text.
gamegen::GameFolder folderWith(const std::string &name, const std::function<void(std::string &)> &change,
                              const std::vector<std::string> &unchanged = {})
{
    gamegen::GameFolder all;
    gamegen::buildGameFolder(all);
    gamegen::GameFolder out;
    for (const gamegen::Member &m : all.bitmapLod)
        if (m.name == name) {
            std::string text(m.data.begin(), m.data.end());
            std::string plain;
            for (char c : text)
                if (c != '\r')
                    plain += c;
            change(plain);
            out.addText(name, plain);
        }
    for (const gamegen::Member &m : all.bitmapLod)
        for (const std::string &u : unchanged)
            if (m.name == u)
                out.bitmapLod.push_back(m);
    return out;
}

// Drops every line from the n-th on.
std::function<void(std::string &)> keepLines(int n)
{
    return [n](std::string &t) {
        std::size_t pos = 0;
        for (int i = 0; i < n && pos != std::string::npos; ++i) {
            pos = t.find('\n', pos);
            if (pos != std::string::npos)
                ++pos;
        }
        if (pos != std::string::npos)
            t.erase(pos);
    };
}

// Replaces line n by the given text.
std::function<void(std::string &)> replaceLine(int n, const std::string &line)
{
    return [n, line](std::string &t) {
        std::size_t start = 0;
        for (int i = 0; i < n; ++i)
            start = t.find('\n', start) + 1;
        std::size_t end = t.find('\n', start);
        t.replace(start, end - start, line);
    };
}

} // namespace

TEST_F(RulesTables, NameTablesMatchTheGeneratedMembers)
{
    std::vector<std::string> objectNames = gamegen::objectTypeNames();
    for (int t : {0, 5, 98, 164})
        EXPECT_EQ(akAdvObjectTypeTraits[t].m_name, objectNames[t]) << t;
    EXPECT_STREQ(akGameResourceTypeTraits[eResourceWood].m_name, "Timber");
    EXPECT_STREQ(akGameResourceTypeTraits[eResourceGold].m_name, "Gold");
    // The display name is the interface format filled with number + 1 and colour.
    EXPECT_STREQ(akPlayerTraits[2].m_colorName, "Ochre");
    EXPECT_STREQ(akPlayerTraits[2].m_name, "Player 3 (Ochre)");
    EXPECT_STREQ(akArtifactSlotTraits[eArtifactSlotSpellbook].m_name, "Spell Book");
    EXPECT_EQ(akHeroClassTraits[15].m_name, gamegen::heroClassNames()[15]);
    EXPECT_EQ(akSSkillTraits[27].m_name, gamegen::secondarySkillNames()[27]);
    EXPECT_EQ(std::string(akSSkillTraits[0].m_masteryText[2]), "Master " + gamegen::secondarySkillNames()[0]);
    for (int h : {0, 24, 127}) {
        EXPECT_EQ(akHeroTraits[h].m_name, gamegen::heroName(h));
        EXPECT_LE(std::string(akHeroTraits[h].m_name).size(), 12u);
    }
    EXPECT_EQ(akHeroTraits[128].m_name, nullptr);
}

TEST_F(RulesTables, ReachabilityFlagsByObjectType)
{
    struct Case {
        int type;
        bool blocks, allSides, noObstacle;
    };
    const Case cases[] = {{5, true, true, true}, {164, true, true, true}, {3, true, true, false},
                          {85, true, true, false}, {52, true, false, false}, {95, true, false, false},
                          {33, false, true, false}, {111, false, true, false}, {0, false, false, false},
                          {98, false, false, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(akAdvObjectTypeTraits[c.type].m_bTriggerBlocks, c.blocks) << c.type;
        EXPECT_EQ(akAdvObjectTypeTraits[c.type].m_bVisitableFromAbove, c.allSides) << c.type;
        EXPECT_EQ(akAdvObjectTypeTraits[c.type].m_bIgnoredAsObstacle, c.noObstacle) << c.type;
    }
}

// The row mapping skips the spare rows between the town blocks, so every
// creature's names are its own.
TEST_F(RulesTables, CreaturesTakeTheirOwnRowsTownsAndLevels)
{
    struct Case {
        int creature, town, level;
    };
    const Case cases[] = {{0, 0, 0},    {13, 0, 6},   {14, 1, 0},  {97, 6, 6},   {98, 7, 0},  {102, 7, 4},
                          {104, 7, 2},  {111, 7, 6},  {112, -1, 3}, {117, -1, 5}, {118, -1, 0}, {119, -1, 4},
                          {121, -1, 0}};
    for (const Case &c : cases) {
        const TCreatureTypeTraits &t = akCreatureTypeTraits[c.creature];
        EXPECT_EQ(t.m_town, c.town) << c.creature;
        EXPECT_EQ(t.m_level, c.level) << c.creature;
        EXPECT_EQ(t.m_singularName, gamegen::creatureName(c.creature)) << c.creature;
    }
    EXPECT_STREQ(GetArmyName(0, 1), akCreatureTypeTraits[0].m_singularName);
    EXPECT_STREQ(GetArmyName(0, 5), akCreatureTypeTraits[0].m_pluralName);
    EXPECT_STREQ(GetArmyName(0), akCreatureTypeTraits[0].m_pluralName);
    EXPECT_STRNE(GetArmyName(0, 1), GetArmyName(0, 2));
}

TEST_F(RulesTables, CreatureHelpers)
{
    EXPECT_EQ(UpgradedCreatureType(TCreatureType(14)), 15);
    EXPECT_EQ(UpgradedCreatureType(TCreatureType(15)), eCreatureNone);
    EXPECT_EQ(UpgradedCreatureType(TCreatureType(112)), eCreatureNone);
    EXPECT_EQ(GetBaseCreature(TTownType(7), 2), 102);
    EXPECT_EQ(GetBaseCreature(TTownType(0), 6), 12);
    EXPECT_TRUE(IsBaseCreature(TCreatureType(110)));
    EXPECT_FALSE(IsBaseCreature(TCreatureType(111)));
    EXPECT_FALSE(IsBaseCreature(TCreatureType(112)));
    EXPECT_FALSE(IsSiegeWeapon(TCreatureType(117)));
    EXPECT_TRUE(IsSiegeWeapon(TCreatureType(118)));
    EXPECT_TRUE(IsSiegeWeapon(TCreatureType(121)));
    EXPECT_DEATH(GetBaseCreature(eTownNeutral, 0), "townType != eTownNeutral");
    EXPECT_DEATH(GetBaseCreature(TTownType(0), 7), "baseCreatureNbr");
    EXPECT_DEATH(GetArmyName(122), "type < kNumCreatureAndSiegeWeaponTypes");
}

// The slot columns run backwards (column 2 is slot 17), and the class
// letters map to their bits.
TEST_F(RulesTables, ArtifactSlotsAndClassesMatchTheirRows)
{
    for (int a = 0; a < kNumArtifacts; ++a) {
        std::bitset<18> expected;
        for (int s : gamegen::artifactSlots(a))
            expected.set(s);
        ASSERT_EQ(akArtifactTraits[a].m_allowableSlotMask, expected) << a;
        const unsigned bits[] = {ArtifactClassSpecial, ArtifactClassTreasure, ArtifactClassMinor, ArtifactClassMajor,
                                 ArtifactClassRelic};
        ASSERT_EQ(akArtifactTraits[a].m_class, bits[std::string("STNJR").find(gamegen::artifactClass(a))]) << a;
    }
    EXPECT_EQ(akArtifactTraits[eArtifactSpellbook].m_allowableSlotMask.count(), 1u);
    EXPECT_TRUE(artifactAllowedInSlot(eArtifactSpellbook, eArtifactSlotSpellbook));
    EXPECT_FALSE(artifactAllowedInSlot(eArtifactSpellbook, TArtifactSlot(0)));
    EXPECT_EQ(akArtifactTraits[eArtifactHolyGrail].m_class, ArtifactClassSpecial);
    EXPECT_DEATH(artifactAllowedInSlot(TArtifact(127), TArtifactSlot(0)), "artifact < kNumArtifacts");
    EXPECT_DEATH(artifactAllowedInSlot(TArtifact(0), TArtifactSlot(18)), "slot < kNumArtifactSlots");
}

TEST_F(RulesTables, SpellsTakeTheirOwnRows)
{
    for (int s : {0, 9, 10, 15, 69, 70, 79}) {
        EXPECT_EQ(akSpellTraits[s].m_name, gamegen::spellName(s)) << s;
        EXPECT_EQ(akSpellTraits[s].m_level, gamegen::spellLevel(s)) << s;
        EXPECT_EQ(akSpellTraits[s].m_school, gamegen::spellSchool(s)) << s;
    }
    EXPECT_EQ(akSpellTraits[4].m_school, 0u); // a spell without a school
    int zeroChances = 0;
    for (int s = 0; s < kNumSpells; ++s)
        for (int t = 0; t < 8; ++t)
            zeroChances += akSpellTraits[s].m_townGetsItChance[t] == 0;
    EXPECT_GT(zeroChances, 0);
}

TEST_F(RulesTables, SpellTargeting)
{
    struct Case {
        int spell, mastery;
        bool single;
    };
    const Case cases[] = {{15, 3, true}, {79, 3, true}, {27, 2, true}, {27, 3, false},
                          {61, 1, true}, {61, 2, false}, {0, 0, false}, {58, 1, true}};
    for (const Case &c : cases)
        EXPECT_EQ(SpellTargetsASingleArmy(c.spell, c.mastery), c.single) << c.spell << "/" << c.mastery;
}

TEST_F(RulesTables, HeroValuesOfTheProgram)
{
    struct Case {
        int hero, skill1, mastery1, skill2, mastery2;
        bool book;
    };
    const Case cases[] = {{0, 6, 1, 1, 1, false},    {11, 7, 2, eSecSkillNone, 0, true},
                          {18, 1, 2, eSecSkillNone, 0, false}, {40, 7, 2, eSecSkillNone, 0, true},
                          {93, 7, 1, 3, 2, true},    {127, 7, 1, 11, 1, true}};
    for (const Case &c : cases) {
        const THeroTraits &t = akHeroTraits[c.hero];
        EXPECT_EQ(t.m_1stSkill, c.skill1) << c.hero;
        EXPECT_EQ(t.m_1stSkillLevel, c.mastery1) << c.hero;
        EXPECT_EQ(t.m_2ndSkill, c.skill2) << c.hero;
        if (c.skill2 != eSecSkillNone) {
            EXPECT_EQ(t.m_2ndSkillLevel, c.mastery2) << c.hero;
        }
        EXPECT_EQ(t.m_bSpellbook, c.book) << c.hero;
    }
    EXPECT_STREQ(akHeroTraits[0].m_portraitName, "HPL000Kn.PCX");
    EXPECT_STREQ(akHeroTraits[127].m_portraitName, "HPL127Wh.PCX");
    EXPECT_STREQ(akHeroTraits[128].m_portraitName, "HPL128Qc.PCX");
    EXPECT_STREQ(akHeroTraits[129].m_portraitName, "HPL129Mk.PCX");
}

// A member that is missing or too short must stop start-up with an error
// naming it, not leave null names behind for the first lookup to crash on.
TEST_F(RulesTables, DamagedMembersAreRefusedByNameAndLeaveTheTableAlone)
{
    struct Case {
        const char *member;
        std::function<void()> load;
        std::function<void(std::string &)> damage;
        const char *expect; // part of the message
    };
    const Case cases[] = {
        {"objnames.txt", InitializeAdvObjectTypeTraitsTable, keepLines(164), "objnames.txt"},
        {"restypes.txt", InitializeGameResourceTypeTraitsTable, keepLines(6), "restypes.txt"},
        {"plcolors.txt", [] { InitializePlayerTraitsTable(); }, keepLines(7), "plcolors.txt"},
        {"crtraits.txt", [] { InitializeCreatureTypeTraitsTable(); }, keepLines(150), "crtraits.txt"},
        {"crtraits.txt", [] { InitializeCreatureTypeTraitsTable(); }, replaceLine(150, "Stub\tStubs"),
         "row 150"},
        {"crtraits.txt", [] { InitializeCreatureTypeTraitsTable(); }, replaceLine(15, "x\ty"), "row 15"},
        {"artraits.txt", [] { InitializeArtifactTraitsTable(); }, keepLines(128), "artraits.txt"},
        {"artraits.txt", [] { InitializeArtifactTraitsTable(); },
         replaceLine(9, "Odd Relic\t1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tx\tQ\tdesc"), "class letter"},
        // Heroes who start with a spell book carry it in slot 17; a table
        // that allows it only elsewhere would stop the hero tables.
        {"artraits.txt", [] { InitializeArtifactTraitsTable(); },
         replaceLine(2, "Spell Book\t500\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t1\tS\tdesc"), "spell book"},
        {"sptraits.txt", [] { InitializeSpellTraitsTable(); }, keepLines(90), "sptraits.txt"},
        {"sstraits.txt", [] { InitializeSSkillTraitsTable(); }, replaceLine(29, "Name\tA\tB"), "row 29"},
        {"hctraits.txt", [] { InitializeHeroClassTraitsTable(); }, replaceLine(17, "Name\t1\t2"), "row 17"},
        {"hotraits.txt", [] { InitializeHeroTraitsTable(); }, keepLines(129), "hotraits.txt"},
    };
    const std::string object0 = akAdvObjectTypeTraits[0].m_name;
    const std::string creature111 = akCreatureTypeTraits[111].m_singularName;
    const std::string artifact7 = akArtifactTraits[7].m_name;
    for (const Case &c : cases) {
        {
            DamagedFolder folder(folderWith(c.member, c.damage, {"artslots.txt"}));
            try {
                c.load();
                ADD_FAILURE() << c.member << ": accepted";
            } catch (const TRuntimeError &e) {
                EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            }
        }
        {
            // The member missing altogether.
            DamagedFolder folder((gamegen::GameFolder()));
            try {
                c.load();
                ADD_FAILURE() << c.member << ": accepted when missing";
            } catch (const TRuntimeError &e) {
                EXPECT_NE(std::string(e.what()).find(std::string("Unable to load \"") + c.member),
                          std::string::npos)
                    << e.what();
            }
        }
    }
    EXPECT_EQ(akAdvObjectTypeTraits[0].m_name, object0);
    EXPECT_EQ(akCreatureTypeTraits[111].m_singularName, creature111);
    EXPECT_EQ(akArtifactTraits[7].m_name, artifact7);
    EXPECT_STREQ(akPlayerTraits[2].m_name, "Player 3 (Ochre)");
}

// Start-up reads every member a save needs with the other tables: a cut map
// template table stops it naming the member and the line, before a map can
// be opened, edited and then not saved.
TEST_F(RulesTables, StartUpRefusesACutMapTemplateTable)
{
    TTempGameFolder folder(damagedGameFolder([](gamegen::GameFolder &f) { cutBitmapMember(f, "objtmplt.txt"); }),
                           "cv-rules");
    try {
        loadGameRules();
        ADD_FAILURE() << "accepted";
    } catch (const TRuntimeError &e) {
        EXPECT_NE(std::string(e.what()).find("\"objtmplt.txt\" line 0: the count"), std::string::npos) << e.what();
    }
}

// The artifact and slot tables load together: a refused slot member leaves
// the artifact table as it was too, even when the artifact member was sound.
TEST_F(RulesTables, ArtifactAndSlotTablesChangeTogetherOrNotAtAll)
{
    TResourcePtr<TSpreadsheetResource> artifacts(ResourceManager::GetSpreadsheet("artraits.txt"));
    ASSERT_NE(artifacts.get(), nullptr);
    const std::string shortSlots = "Head\r\nNeck\r\n";
    TSpreadsheetResource slots("artslots.txt", static_cast<int32_t>(shortSlots.size()), shortSlots.data());
    const char *artifact7 = akArtifactTraits[7].m_name;
    const char *slot0 = akArtifactSlotTraits[0].m_name;
    try {
        InitializeArtifactTraitsTableFrom(*artifacts, slots);
        ADD_FAILURE() << "accepted";
    } catch (const TRuntimeError &e) {
        EXPECT_NE(std::string(e.what()).find("artslots.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(akArtifactTraits[7].m_name, artifact7);
    EXPECT_EQ(akArtifactSlotTraits[0].m_name, slot0);
}

// What a table holds follows its text: "artraits.txt" with a quarter of a
// million empty lines added (half a megabyte of text, a few kilobytes
// stored) loads within ten times its text at the peak (the member read, its
// copy and the rows and cells, 4 bytes each), not a list of its own per
// empty row. The added rows are no artifacts: the table is the generated one.
TEST_F(RulesTables, ATableOfManyEmptyRowsHoldsASmallMultipleOfItsText)
{
    const int kEmptyLines = 1 << 18;
    std::size_t textBytes = 0;
    DamagedFolder folder(folderWith(
        "artraits.txt",
        [&](std::string &t) {
            t += std::string(kEmptyLines, '\n');
            // Each line ends in CR LF in the member.
            textBytes = t.size() + static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
        },
        {"artslots.txt"}));
    replacednew::startPeak();
    InitializeArtifactTraitsTable();
    const std::size_t peak = replacednew::peakSinceStart();
    EXPECT_LE(peak, 10 * textBytes) << "text " << textBytes;
    EXPECT_EQ(akArtifactTraits[3].m_name, gamegen::artifactName(3));
}

TEST_F(RulesTables, ExtraLinesAndACellOfOneSpaceAreHandled)
{
    // 170 lines of object names: the first 165 are used.
    {
        DamagedFolder folder(folderWith("objnames.txt", [](std::string &t) {
            t = "Renamed Ground\n" + t.substr(t.find('\n') + 1) + "one\ntwo\nthree\nfour\nfive\n";
        }));
        InitializeAdvObjectTypeTraitsTable();
        EXPECT_STREQ(akAdvObjectTypeTraits[0].m_name, "Renamed Ground");
        EXPECT_EQ(akAdvObjectTypeTraits[164].m_name, gamegen::objectTypeNames()[164]);
    }
    // A slot cell of a single space is not filled; "1" is.
    {
        std::string row = "Spaced Relic\t1";
        for (int col = 2; col <= 19; ++col)
            row += col == 2 ? "\t " : col == 19 ? "\t1" : "\t";
        row += "\tT\tdesc";
        DamagedFolder folder(folderWith("artraits.txt", replaceLine(5, row), {"artslots.txt"}));
        InitializeArtifactTraitsTable();
        EXPECT_STREQ(akArtifactTraits[3].m_name, "Spaced Relic");
        EXPECT_EQ(akArtifactTraits[3].m_allowableSlotMask, std::bitset<18>(1));
        EXPECT_EQ(akArtifactTraits[3].m_class, ArtifactClassTreasure);
    }
    // A display name longer than the 256-byte work buffer is cut there; the
    // colour name itself is kept whole.
    {
        const std::string longColour(300, 'c');
        DamagedFolder folder(folderWith("plcolors.txt", replaceLine(2, longColour)));
        InitializePlayerTraitsTable();
        EXPECT_EQ(std::string(akPlayerTraits[2].m_colorName), longColour);
        EXPECT_EQ(std::string(akPlayerTraits[2].m_name).size(), 255u);
        EXPECT_EQ(std::string(akPlayerTraits[2].m_name).substr(0, 10), "Player 3 (");
    }
    InitializeAdvObjectTypeTraitsTable();
    InitializeArtifactTraitsTable();
    InitializePlayerTraitsTable();
    EXPECT_EQ(akArtifactTraits[3].m_name, gamegen::artifactName(3));
    EXPECT_STREQ(akPlayerTraits[2].m_name, "Player 3 (Ochre)");
}
