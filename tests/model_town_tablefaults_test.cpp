// The hero and town table loaders on damaged game folders: a missing or
// short member, or a building row without its description, is refused with
// an error naming the member, and the tables keep what they had.
#include "support/GameData.h"
#include "support/TempGameFolder.h"

#include "GameGen.h"
#include "Hero.h"
#include "HeroTraits.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "ResourceManager.h"
#include "Town.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <utility>
#include <vector>
#include <string>

namespace {

// Writes a generated game folder with one change and points the resource
// manager at it; the destructor points it back at the test folder.
class TDamagedFolder : public TTempGameFolder {
public:
    explicit TDamagedFolder(const std::function<void(gamegen::GameFolder &)> &damage)
        : TTempGameFolder(damagedGameFolder(damage), "cv-tablefaults")
    {
    }
};

void replaceText(gamegen::GameFolder &folder, const std::string &name, const std::string &text)
{
    removeBitmapMember(folder, name);
    folder.addText(name, text);
}

class TableFaultsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

TEST_F(TableFaultsTest, DamagedMembersAreRefusedAndTablesKept)
{
    struct Case {
        const char *what;
        std::function<void(gamegen::GameFolder &)> damage;
        void (*load)();
        const char *member;
    } cases[] = {
        {"no town types", [](gamegen::GameFolder &f) { removeBitmapMember(f, "towntype.txt"); }, &TTown::initialize, "towntype.txt"},
        {"seven town types", [](gamegen::GameFolder &f) { replaceText(f, "towntype.txt", "a\nb\nc\nd\ne\nf\ng\n"); },
         &TTown::initialize, "towntype.txt"},
        {"no special buildings", [](gamegen::GameFolder &f) { removeBitmapMember(f, "bldgspec.txt"); }, &TTown::initialize,
         "bldgspec.txt"},
        {"neutral building rows too few",
         [](gamegen::GameFolder &f) {
             std::string rows;
             for (int i = 0; i < 27; ++i)
                 rows += "Name\tDescription\n";
             replaceText(f, "bldgneut.txt", rows);
         },
         &TTown::initialize, "bldgneut.txt"},
        {"a used dwelling row without description",
         [](gamegen::GameFolder &f) {
             std::string rows;
             for (int i = 0; i < 126; ++i)
                 rows += i == 50 ? "Lonely name\n" : "Name\tDescription\n";
             replaceText(f, "dwelling.txt", rows);
         },
         &TTown::initialize, "dwelling.txt"},
        {"random generator names short",
         [](gamegen::GameFolder &f) { replaceText(f, "crgenerc.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n"); },
         &TTown::initialize, "crgenerc.txt"},
        {"no primary skill names", [](gamegen::GameFolder &f) { removeBitmapMember(f, "priskill.txt"); }, &THero::initialize,
         "priskill.txt"},
        {"two mastery names", [](gamegen::GameFolder &f) { replaceText(f, "skilllev.txt", "One\nTwo\n"); },
         &THero::initialize, "skilllev.txt"},
        {"no hero templates", [](gamegen::GameFolder &f) { removeBitmapMember(f, "heroes.txt"); }, &THero::initialize,
         "heroes.txt"},
    };
    const char *townName = TTown::s_akTypeTraits[0].m_name;
    const char *buildingName = TTown::s_akTypeTraits[4].getBuildingTraits(34).getName();
    const char *generatorName = TTown::s_akTypeTraits[8].m_apGeneratorTraits[3]->getBaseCreatureName();
    const char *primaryName = THero::s_akPrimarySkillTraits[2];
    const char *className = THero::s_akClassTraits[16].m_name;
    const THeroPrototype *prototypes = THero::s_akClassTraits[5].m_aPrototypes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDamagedFolder folder(c.damage);
        try {
            c.load();
            ADD_FAILURE() << "accepted";
        } catch (const TRuntimeError &e) {
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
        EXPECT_EQ(TTown::s_akTypeTraits[0].m_name, townName);
        EXPECT_EQ(TTown::s_akTypeTraits[4].getBuildingTraits(34).getName(), buildingName);
        EXPECT_EQ(TTown::s_akTypeTraits[8].m_apGeneratorTraits[3]->getBaseCreatureName(), generatorName);
        EXPECT_EQ(THero::s_akPrimarySkillTraits[2], primaryName);
        EXPECT_EQ(THero::s_akClassTraits[16].m_name, className);
        EXPECT_EQ(THero::s_akClassTraits[5].m_aPrototypes, prototypes);
    }
}

// The text of a generated member, without the CRs.
std::string memberText(const gamegen::GameFolder &folder, const std::string &name)
{
    for (const gamegen::Member &m : folder.bitmapLod)
        if (m.name == name) {
            std::string text;
            for (unsigned char c : m.data)
                if (c != '\r')
                    text += static_cast<char>(c);
            return text;
        }
    ADD_FAILURE() << "no member " << name;
    return std::string();
}

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string joinLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    return text;
}

// "heroes.txt" with a change to its lines (line 0 the count).
std::function<void(gamegen::GameFolder &)> heroTemplates(const std::function<void(std::vector<std::string> &)> &change)
{
    return [change](gamegen::GameFolder &f) {
        std::vector<std::string> lines = splitLines(memberText(f, "heroes.txt"));
        change(lines);
        replaceText(f, "heroes.txt", joinLines(lines));
    };
}

// Replaces field k (0 image .. 8 underlay) of template line i.
void setField(std::vector<std::string> &lines, int i, int k, const std::string &value)
{
    std::istringstream in(lines.at(static_cast<std::size_t>(i)));
    std::vector<std::string> fields;
    for (std::string f; in >> f;)
        fields.push_back(f);
    ASSERT_EQ(fields.size(), 9u) << lines[static_cast<std::size_t>(i)];
    fields[static_cast<std::size_t>(k)] = value;
    std::string out;
    for (const std::string &f : fields)
        out += (out.empty() ? "" : " ") + f;
    lines[static_cast<std::size_t>(i)] = out;
}

// Every class's heroes are made from its template and a hero object insists
// on its type, so "heroes.txt" must hold exactly the 16 class templates in
// class order and the random hero, all in the heroes' category; and a hero
// name must fit a prototype. Each fault is refused naming the member (and
// the line), before any table changes.
TEST_F(TableFaultsTest, HeroTemplatesAndNamesAreCheckedBeforeAnyTableChanges)
{
    enum { kType = 5, kExtra = 6, kCategory = 7 };
    struct Case {
        const char *what;
        std::function<void(gamegen::GameFolder &)> damage;
        const char *expect;
    } cases[] = {
        {"16 templates", heroTemplates([](std::vector<std::string> &l) { l[0] = "16"; l.resize(17); }),
         "exactly 17 templates"},
        {"18 templates", heroTemplates([](std::vector<std::string> &l) { l[0] = "18"; l.push_back(l[1]); }),
         "exactly 17 templates"},
        {"a town among the classes", heroTemplates([](std::vector<std::string> &l) { setField(l, 4, kType, "98"); }),
         "\"heroes.txt\" line 4"},
        {"classes out of order", heroTemplates([](std::vector<std::string> &l) { std::swap(l[6], l[7]); }),
         "\"heroes.txt\" line 6"},
        {"a hero in the last place",
         heroTemplates([](std::vector<std::string> &l) { setField(l, 17, kType, "34"); }), "\"heroes.txt\" line 17"},
        {"a random hero among the classes",
         heroTemplates([](std::vector<std::string> &l) {
             setField(l, 1, kType, "70");
             setField(l, 1, kExtra, "0");
         }),
         "\"heroes.txt\" line 1"},
        {"a hero outside the heroes' slot",
         heroTemplates([](std::vector<std::string> &l) { setField(l, 9, kCategory, "2"); }), "\"heroes.txt\" line 9"},
        {"a hero name of 13 characters",
         [](gamegen::GameFolder &f) {
             std::vector<std::string> rows = splitLines(memberText(f, "hotraits.txt"));
             std::string &row = rows.at(2 + 42);
             row = "Thirteenchars" + row.substr(row.find('\t'));
             replaceText(f, "hotraits.txt", joinLines(rows));
         },
         "hero 42 in \"hotraits.txt\""},
    };
    const THero::TClassTraits &random = THero::s_akClassTraits[kNumHeroClasses];
    const std::string className = THero::s_akClassTraits[3].m_name;
    const THeroPrototype *prototypes = THero::s_akClassTraits[5].m_aPrototypes;
    const int firstType = THero::s_akClassTraits[0].m_objType.getType();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            TDamagedFolder folder(c.damage);
            try {
                InitializeHeroTraitsTable(); // takes any name; the prototypes check it
                THero::initialize();
                ADD_FAILURE() << "accepted";
            } catch (const TRuntimeError &e) {
                EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            }
            EXPECT_EQ(THero::s_akClassTraits[3].m_name, className);
            EXPECT_EQ(THero::s_akClassTraits[5].m_aPrototypes, prototypes);
            EXPECT_EQ(THero::s_akClassTraits[0].m_objType.getType(), firstType);
            EXPECT_EQ(random.m_objType.getType(), RANDOM_HERO);
            EXPECT_EQ(random.m_objType.getSlotCategory(), eCategoryHeroes);
        }
        InitializeHeroTraitsTable();
    }
    // The sound folder still loads.
    THero::initialize();
    EXPECT_EQ(THero::s_akClassTraits[5].m_aPrototypes[2].getName(), akHeroTraits[42].m_name);
}

// Loading again from sound data replaces every table; a spreadsheet row of a
// single cell still takes a row of its table, and unused extra lines are
// ignored.
TEST_F(TableFaultsTest, ReloadFromSoundDataWithExtraLines)
{
    TDamagedFolder folder([](gamegen::GameFolder &f) {
        replaceText(f, "priskill.txt", "P0\nP1\nP2\nP3\nExtra\n");
        replaceText(f, "skilllev.txt", "M1\nM2\nM3\nExtra\nMore\n");
        std::string rows;
        for (int i = 0; i < 28; ++i)
            rows += i == 6 ? "Single cell\n" : "N" + std::to_string(i) + "\tD" + std::to_string(i) + "\n";
        replaceText(f, "bldgneut.txt", rows);
    });
    THero::initialize();
    TTown::initialize();
    EXPECT_STREQ(THero::s_akPrimarySkillTraits[3], "P3");
    EXPECT_STREQ(THero::s_akSkillMasteryTraits[0], "M1");
    EXPECT_STREQ(TTown::s_akTypeTraits[2].getBuildingTraits(8).getName(), "N14");
    EXPECT_STREQ(TTown::s_akTypeTraits[2].getBuildingTraits(8).getDescription(), "D14");
    EXPECT_STREQ(TTown::s_akTypeTraits[2].getBuildingTraits(0).getName(), "N11");
}

} // namespace
