// Object texts in the map's text export (labels from "editor.txt"), type
// names from the rules tables, and the rules that need the game's tables
// (special artifacts, shrine spell levels). Reads the generated game folder.

#include "BlackBox.h"
#include "MapEditorText.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "TimedEvent.h"
#include "Spell.h"
#include "support/GameData.h"
#include "support/TempGameFolder.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

class ObjectText : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadGameDataForTests();
    }

    static std::string label() { return std::string(kMessageStr) + ":\n"; }
};

// Every kind with a text, customised, exported and imported into a fresh
// object of its kind: the import restores the object exactly.
struct TextCase {
    const char *name;
    std::function<TTestObjectPtr()> make;
};

template <class T>
TTestObjectPtr made(int type, int extra, std::function<void(T &)> customise)
{
    auto *p = new TTestObject<T>(makeTestTemplate(type, extra));
    customise(*p);
    return TTestObjectPtr(p);
}

std::vector<TextCase> textCases()
{
    return {
        {"artifact", [] { return made<TGameArtifact>(ARTIFACT, 1, [](TGameArtifact &a) { a.setMessage("Two\nlines"); }); }},
        {"spell scroll", [] { return made<TSpellScroll>(SPELL_SCROLL, 0, [](TSpellScroll &s) { s.setMessage("Read me"); }); }},
        {"resource",
         [] {
             return made<TGameResource>(RESOURCE, 2, [](TGameResource &r) {
                 r.setMessage(std::string(300, 'r'));
                 r.setQuantity(5);
             });
         }},
        {"black box with an empty message", [] { return made<TBlackBox>(BLACK_BOX, 0, [](TBlackBox &) {}); }},
        {"event", [] { return made<TEvent>(EVENT, 0, [](TEvent &e) { e.setMessage("\nstarts with a newline\n\n"); }); }},
        {"monster", [] { return made<TMonster>(MONSTER, 2, [](TMonster &m) { m.setMessage("Go away"); }); }},
        {"sign", [] { return made<TSign>(SIGN, 0, [](TSign &s) { s.setText(std::string(150, 's')); }); }},
        {"empty ocean bottle", [] { return made<TSign>(OCEAN_BOTTLE, 0, [](TSign &) {}); }},
    };
}

TEST_F(ObjectText, ExportIsTheLabelAndOneLine)
{
    for (const TextCase &c : textCases()) {
        TTestObjectPtr original = c.make();
        ASSERT_TRUE(original->hasText()) << c.name;
        std::string text = exportObjectText(*original);
        EXPECT_EQ(0u, text.find(label())) << c.name;
        EXPECT_EQ(2, std::count(text.begin(), text.end(), '\n')) << c.name << ": the message takes one line";
    }
}

TEST_F(ObjectText, MissingLabelFails)
{
    TTestObject<TSign> sign(makeTestTemplate(SIGN, 0));
    EXPECT_THROW(importObjectText(sign, ""), TGameObject::TImportTextFailure);
    EXPECT_THROW(importObjectText(sign, std::string(kMessageStr) + ": \nx\n"), TGameObject::TImportTextFailure);
    EXPECT_THROW(importObjectText(sign, std::string(kMessageStr) + "\nx\n"), TGameObject::TImportTextFailure);
    EXPECT_EQ("", sign.getText());
}

TEST_F(ObjectText, RoundTripRestoresTheRecord)
{
    for (const TextCase &c : textCases()) {
        TTestObjectPtr original = c.make();
        std::string record = writeRecord(*original);
        std::string text = exportObjectText(*original);

        // Import into a copy whose message was changed: the text brings it back.
        TTestObjectPtr target(original->clone(testAllocator));
        importObjectText(*target, label() + "something else\n");
        EXPECT_NE(hex(record), hex(writeRecord(*target))) << c.name;
        importObjectText(*target, text);
        EXPECT_EQ(hex(record), hex(writeRecord(*target))) << c.name;
    }
}

TEST_F(ObjectText, TwoLineMessageIsOneLineWithATab)
{
    TTestObject<TMonster> m(makeTestTemplate(MONSTER, 0));
    m.setMessage("first\nsecond");
    EXPECT_EQ(label() + "first\tsecond\n", exportObjectText(m));
    TTestObject<TMonster> other(makeTestTemplate(MONSTER, 0));
    importObjectText(other, label() + "one\ttwo\n");
    EXPECT_EQ("one\ntwo", other.getMessage());
}

TEST_F(ObjectText, ImportCutsToTheKindsLimit)
{
    TTestObject<TSign> sign(makeTestTemplate(SIGN, 0));
    importObjectText(sign, label() + std::string(200, 'x') + "\n");
    EXPECT_EQ(150u, sign.getText().size());
    TTestObject<TBlackBox> box(makeTestTemplate(BLACK_BOX, 0));
    importObjectText(box, label() + std::string(400, 'y') + "\n");
    EXPECT_EQ(300u, box.getMessage().size());
}

// A tab in a stored sign text would come back from the text as a newline;
// the reader turns it into a space, so the export and import keep the sign.
TEST_F(ObjectText, SignWithATabInItsRecordSurvivesTheTextRoundTrip)
{
    std::string stored = bytes({5, 0, 0, 0}) + "a\tb\tc" + zeros(4);
    TTestObjectPtr sign = readRecord(makeTestTemplate(SIGN, 0), stored);
    std::string record = writeRecord(*sign);
    TTestObjectPtr target(sign->clone(testAllocator));
    importObjectText(*target, exportObjectText(*sign));
    EXPECT_EQ(hex(record), hex(writeRecord(*target)));
    EXPECT_EQ("a b c", dynamic_cast<TSign &>(*target).getText());
}

// ---------------------------------------------------------------------------
// Timed events

std::string eventText(const std::string &name, const std::string &message)
{
    return std::string(kNameStr) + ":\n" + name + "\n" + kMessageStr + ":\n" + message + "\n";
}

TEST_F(ObjectText, TimedEventBlock)
{
    TTimedEvent e;
    e.setName("Festival");
    e.setMessage("Music\nand dance");
    std::ostringstream os;
    e.exportText(&os);
    EXPECT_EQ(eventText("Festival", "Music\tand dance"), os.str());

    TTimedEvent back;
    std::istringstream is(os.str());
    back.importText(&is);
    EXPECT_TRUE(back == e);
}

// A map may bring an event without a name; its block must still export and
// import back to the same event.
TEST_F(ObjectText, TimedEventWithoutNameRoundTrips)
{
    TTimedEvent e;
    e.setMessage("nameless");
    std::ostringstream os;
    e.exportText(&os);
    EXPECT_EQ(eventText("", "nameless"), os.str());
    TTimedEvent back;
    back.setName("old");
    std::istringstream is(os.str());
    back.importText(&is);
    EXPECT_TRUE(back == e);
}

TEST_F(ObjectText, TimedEventImportRules)
{
    struct Case {
        std::string text;
        bool fails;
        std::string name;
    };
    const Case cases[] = {
        {eventText("two\twords", ""), false, "two words"},
        {eventText(" \t ", ""), true, ""},
        {eventText("  ", ""), true, ""},
        {std::string(kNameStr) + ": \nx\n" + kMessageStr + ":\n\n", true, ""},
        {std::string(kNameStr) + ":\nx\n" + kMessageStr + "\n\n", true, "x"},
        {std::string(kNameStr) + ":\n", true, ""},
    };
    for (const Case &c : cases) {
        TTimedEvent e;
        std::istringstream is(c.text);
        if (c.fails)
            EXPECT_THROW(e.importText(&is), TTimedEvent::TImportTextFailure) << c.text;
        else
            EXPECT_NO_THROW(e.importText(&is)) << c.text;
        EXPECT_EQ(c.name, e.getName()) << c.text;
    }
    TTimedEvent e;
    std::istringstream is(eventText("n", std::string(350, 'm')));
    e.importText(&is);
    EXPECT_EQ(300u, e.getMessage().size());
}

// ---------------------------------------------------------------------------
// Type names

TEST_F(ObjectText, TypeNamesComeFromTheRulesAndNameTables)
{
    auto nameOf = [](const TGameObject &o) { return std::string(o.getTypeName()); };
    EXPECT_EQ(akAdvObjectTypeTraits[LIGHTHOUSE].m_name, nameOf(TTestObject<TMine>(makeTestTemplate(LIGHTHOUSE, 0))));
    EXPECT_EQ(TMine::s_akMineTypeTraits[3], nameOf(TTestObject<TMine>(makeTestTemplate(MINE, 3))));
    EXPECT_EQ(TMine::s_akMineTypeTraits[7], nameOf(TTestObject<TAbandonedMine>(makeTestTemplate(MINE, 7))));
    EXPECT_EQ(TGenerator::s_akGenerator1TypeTraits[58].m_name,
              nameOf(TTestObject<TGenerator>(makeTestTemplate(CREATURE_GENERATOR_1, 58))));
    EXPECT_EQ(TGenerator::s_akGenerator4TypeTraits[1].m_name,
              nameOf(TTestObject<TGenerator>(makeTestTemplate(CREATURE_GENERATOR_4, 1))));
    EXPECT_EQ(TGarrison::s_akTypeTraits[1], nameOf(TTestObject<TGarrison>(makeTestTemplate(GARRISON, 1))));
    EXPECT_EQ(akArtifactTraits[9].m_name, nameOf(TTestObject<TGameArtifact>(makeTestTemplate(ARTIFACT, 9))));
    EXPECT_EQ(akAdvObjectTypeTraits[RANDOM_ARTIFACT_2].m_name,
              nameOf(TTestObject<TGameArtifact>(makeTestTemplate(RANDOM_ARTIFACT_2, 0))));
    EXPECT_EQ(akGameResourceTypeTraits[6].m_name, nameOf(TTestObject<TGameResource>(makeTestTemplate(RESOURCE, 6))));
    EXPECT_EQ(akAdvObjectTypeTraits[RANDOM_RESOURCE].m_name,
              nameOf(TTestObject<TGameResource>(makeTestTemplate(RANDOM_RESOURCE, 0))));
    EXPECT_EQ(akCreatureBankTypeTraits[4], nameOf(TTestObject<TGenericObject>(makeTestTemplate(CREATURE_BANK, 4))));
    EXPECT_EQ(akAdvObjectTypeTraits[1].m_name, nameOf(TTestObject<TGenericObject>(makeTestTemplate(1, 0))));
    EXPECT_EQ(akCreatureTypeTraits[3].m_singularName, nameOf(TTestObject<TMonster>(makeTestTemplate(MONSTER, 3))));
    EXPECT_EQ(akAdvObjectTypeTraits[RANDOM_MONSTER].m_name, nameOf(TTestObject<TMonster>(makeTestTemplate(RANDOM_MONSTER, 0))));
    EXPECT_EQ(akAdvObjectTypeTraits[EVENT].m_name, nameOf(TTestObject<TEvent>(makeTestTemplate(EVENT, 0))));
    for (const char *name : {TMine::s_akMineTypeTraits[0], akCreatureBankTypeTraits[6], akMonolithTypeTraits[2],
                             akOneWayMonolithTypeTraits[2], TGenerator::s_akGenerator1TypeTraits[0].m_name})
        EXPECT_TRUE(name != nullptr && *name != '\0');
}

TEST_F(ObjectText, OwnableFlagsOfGeneratorTypes)
{
    for (int extra : {7, 13, 16, 47}) {
        TTestObject<TGenerator> g(makeTestTemplate(CREATURE_GENERATOR_1, extra), TPlayer(3));
        EXPECT_EQ(ePlayerNone, g.getOwner()) << extra;
    }
    TTestObject<TGenerator> g(makeTestTemplate(CREATURE_GENERATOR_1, 8), TPlayer(3));
    EXPECT_EQ(TPlayer(3), g.getOwner());
    TTestObject<TGenerator> g4(makeTestTemplate(CREATURE_GENERATOR_4, 0), TPlayer(3));
    EXPECT_EQ(ePlayerNone, g4.getOwner());
}

// ---------------------------------------------------------------------------
// Rules that need the game's tables

int firstArtifactOfClass(int artifactClass)
{
    for (int a = 0; a < kNumArtifacts; ++a)
        if ((akArtifactTraits[a].m_class & artifactClass) != 0)
            return a;
    return -1;
}

TEST_F(ObjectText, SpecialArtifactsAreRefusedByMonstersAndBlackBoxes)
{
    int special = firstArtifactOfClass(ArtifactClassSpecial);
    ASSERT_GE(special, 0) << "the generated tables hold special artifacts";
    std::string monster = bytes({0, 0, 2, 1}) + zeros(32) + bytes({special, 0, 0, 0, 0});
    EXPECT_THROW(readRecord(makeTestTemplate(MONSTER, 0), monster), TDamagedRecord);
    std::string box = bytes({0}) + zeros(42) + bytes({0, 1, special, 0, 0}) + zeros(8);
    EXPECT_THROW(readRecord(makeTestTemplate(BLACK_BOX, 0), box), TDamagedRecord);
    EXPECT_THROW(readRecord(makeTestTemplate(BLACK_BOX, 0), bytes({special, 0, 0, 0}), 5), TDamagedRecord);
    EXPECT_THROW(readRecord(makeTestTemplate(EVENT, 0), zeros(32) + bytes({special}) + zeros(19), 5), TDamagedRecord);

    int ordinary = firstArtifactOfClass(~ArtifactClassSpecial);
    ASSERT_GE(ordinary, 0);
    std::string fine = bytes({0}) + zeros(42) + bytes({0, 1, ordinary, 0, 0}) + zeros(8);
    EXPECT_NO_THROW(readRecord(makeTestTemplate(BLACK_BOX, 0), fine));
}

TEST_F(ObjectText, ShrineKeepsOnlySpellsOfItsLevelWithASchool)
{
    for (int type : {SHRINE1, SHRINE2, SHRINE3}) {
        TTestObject<TShrine> shrine(makeTestTemplate(type, 0));
        int level = shrine.getSpellLevel();
        EXPECT_EQ(type - SHRINE1 + 1, level);
        int fits = 0, tested = 0;
        for (int s = 0; s < kNumSpells; ++s) {
            bool ok = akSpellTraits[s].m_level == level && akSpellTraits[s].m_school != 0;
            TTestObjectPtr read = readRecord(makeTestTemplate(type, 0), bytes({s, 0, 0, 0}));
            EXPECT_EQ(ok ? SpellID(s) : eSpellNone, dynamic_cast<TShrine &>(*read).getSpell()) << "spell " << s;
            fits += ok;
            ++tested;
        }
        EXPECT_GT(fits, 0) << "level " << level;
        EXPECT_LT(fits, tested);
    }
}

// The first spell of the level that has a school, or -1.
int spellWithSchool(int level)
{
    for (int s = 0; s < kNumSpells; ++s)
        if (akSpellTraits[s].m_level == level && akSpellTraits[s].m_school != 0)
            return s;
    return -1;
}

using ShrineSpellDeathTest = ObjectText;

TEST_F(ShrineSpellDeathTest, SpellOfAnotherLevelIsRefused)
{
    for (int type : {SHRINE1, SHRINE2, SHRINE3}) {
        SCOPED_TRACE(type);
        TTestObject<TShrine> shrine(makeTestTemplate(type, 0));
        const int level = shrine.getSpellLevel();
        const int fitting = spellWithSchool(level);
        const int other = spellWithSchool(level == 3 ? 1 : level + 1);
        ASSERT_GE(fitting, 0);
        ASSERT_GE(other, 0);
        shrine.setSpell(SpellID(fitting));
        EXPECT_EQ(SpellID(fitting), shrine.getSpell());
        EXPECT_DEATH(shrine.setSpell(SpellID(other)), "spellFits");
        EXPECT_DEATH(shrine.setSpell(SpellID(kNumSpells)), "kNumSpells");
        shrine.setSpell(eSpellNone);
        EXPECT_FALSE(shrine.isCustomized());
    }
}

// Reloads the spell table from the generated folder when it goes.
struct TSpellTableReload {
    ~TSpellTableReload() { InitializeSpellTraitsTable(); }
};

// A spell of the shrine's level without a school never stands in a shrine:
// the setter refuses it and the reader drops it. Every generated spell
// without a school is of level 4, so here one spell of level 1 loses its
// school cells (the cells that hold just "x" in its row of "sptraits.txt").
TEST_F(ShrineSpellDeathTest, SpellWithoutASchoolIsRefused)
{
    const int spell = spellWithSchool(1);
    ASSERT_GE(spell, 0);
    const std::string row = std::string("\n") + akSpellTraits[spell].m_name + "\t";

    gamegen::GameFolder f;
    gamegen::buildGameFolder(f);
    bool changed = false;
    for (gamegen::Member &m : f.bitmapLod) {
        if (m.name != "sptraits.txt")
            continue;
        std::string text(m.data.begin(), m.data.end());
        const size_t start = text.find(row);
        ASSERT_NE(start, std::string::npos);
        const size_t end = text.find('\n', start + 1);
        std::string line = text.substr(start, end - start);
        for (size_t at; (at = line.find("\tx\t")) != std::string::npos; changed = true)
            line.erase(at + 1, 1);
        text.replace(start, end - start, line);
        m.data.assign(text.begin(), text.end());
    }
    ASSERT_TRUE(changed);

    TSpellTableReload reload;
    TTempGameFolder folder(f, "cv-shrine");
    InitializeSpellTraitsTable();
    ASSERT_EQ(1, akSpellTraits[spell].m_level);
    ASSERT_EQ(0u, akSpellTraits[spell].m_school);

    TTestObject<TShrine> shrine(makeTestTemplate(SHRINE1, 0));
    EXPECT_DEATH(shrine.setSpell(SpellID(spell)), "spellFits");
    TTestObjectPtr read = readRecord(makeTestTemplate(SHRINE1, 0), bytes({spell, 0, 0, 0}));
    EXPECT_EQ(eSpellNone, dynamic_cast<TShrine &>(*read).getSpell());
}

} // namespace
