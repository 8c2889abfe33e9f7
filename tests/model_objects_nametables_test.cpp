// The name tables of mines, creature generators, garrisons, creature banks
// and monoliths: which line or row of its member names which entry, the
// refusal of a missing or short member (which leaves the table as it was),
// and the lines after the ones a table needs, which are ignored.
#include "support/GameData.h"
#include "support/TempGameFolder.h"
#include "support/TestObjectFactory.h"

#include "Error.h"
#include "GameGen.h"
#include "ObjectSpecializations.h"
#include "ResourceManager.h"
#include "TextResource.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string typeNameOf(const TGameObject &object) { return object.getTypeName(); }

// One name table: its member, how many lines (or rows) it needs, its loader,
// how many entries it has, the name the model gives entry i, and the line (or
// row, column 0) of the member that should name entry i.
struct NameTable {
    const char *member;
    bool spreadsheet;
    int needed;
    void (*load)();
    int entries;
    std::function<std::string(int)> entry;
    std::function<int(int)> source;
};
void PrintTo(const NameTable &t, std::ostream *os) { *os << t.member; }

int sameLine(int i) { return i; }

const std::vector<NameTable> &nameTables()
{
    static const std::vector<NameTable> tables = {
        {"minename.txt", false, 8, &TMine::initializeTypeTraitsTable, 8,
         [](int i) {
             // Extra 7 is the abandoned mine, a class of its own.
             if (i == kNumGameResourceTypes)
                 return typeNameOf(TTestObject<TAbandonedMine>(makeTestTemplate(MINE, i)));
             return typeNameOf(TTestObject<TMine>(makeTestTemplate(MINE, i)));
         },
         &sameLine},
        {"crgen1.txt", false, 59, &TGenerator::initializeTypeTraitsTables, 59,
         [](int i) { return typeNameOf(TTestObject<TGenerator>(makeTestTemplate(CREATURE_GENERATOR_1, i))); }, &sameLine},
        {"crgen4.txt", false, 2, &TGenerator::initializeTypeTraitsTables, 2,
         [](int i) { return typeNameOf(TTestObject<TGenerator>(makeTestTemplate(CREATURE_GENERATOR_4, i))); }, &sameLine},
        {"garrison.txt", false, 2, &TGarrison::initializeTypeTraitsTable, 2,
         [](int i) { return typeNameOf(TTestObject<TGarrison>(makeTestTemplate(GARRISON, i))); }, &sameLine},
        {"crbanks.txt", true, 30, &InitializeCreatureBankTypeTraitsTable, kNumCreatureBankTypes,
         [](int i) { return typeNameOf(TTestObject<TGenericObject>(makeTestTemplate(CREATURE_BANK, i))); },
         [](int i) { return 2 + 4 * i; }},
        {"monolith.txt", false, 6, &InitializeMonolithTypeTraitsTables, kNumMonolithTypes + kNumOneWayMonolithTypes,
         [](int i) {
             return std::string(i < kNumMonolithTypes ? akMonolithTypeTraits[i]
                                                      : akOneWayMonolithTypeTraits[i - kNumMonolithTypes]);
         },
         &sameLine},
    };
    return tables;
}

std::vector<std::string> entriesOf(const NameTable &t)
{
    std::vector<std::string> names;
    for (int i = 0; i < t.entries; ++i)
        names.push_back(t.entry(i));
    return names;
}

// Line i of a text member, or column 0 of row i of a spreadsheet member, as
// the resource manager gives it from the current folder.
std::string memberName(const NameTable &t, int i)
{
    if (t.spreadsheet) {
        TResourcePtr<TSpreadsheetResource> sheet(ResourceManager::GetSpreadsheet(t.member));
        EXPECT_NE(sheet.get(), nullptr) << t.member;
        return sheet.get() ? sheet->GetSpreadsheet(i, 0) : "";
    }
    TResourcePtr<TTextResource> text(ResourceManager::GetText(t.member));
    EXPECT_NE(text.get(), nullptr) << t.member;
    return text.get() ? text->GetText(i) : "";
}

// n lines (rows of two cells for a spreadsheet), line i starting "N<i>".
std::string numberedLines(const NameTable &t, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "N" + std::to_string(i) + (t.spreadsheet ? "\tcell\n" : "\n");
    return text;
}

class NameTables : public ::testing::TestWithParam<NameTable> {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }

    // Every table comes from the generated folder again, whatever a test
    // loaded from a folder of its own.
    void TearDown() override { GetParam().load(); }
};

// Against the generated member itself; its names are all different, so an
// entry filled from the wrong line or row fails.
TEST_P(NameTables, EachEntryIsNamedByItsOwnLineOrRow)
{
    const NameTable &t = GetParam();
    std::set<std::string> distinct;
    for (int i = 0; i < t.entries; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const std::string expected = memberName(t, t.source(i));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(t.entry(i), expected);
        distinct.insert(expected);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(t.entries)) << "the generated names must tell the entries apart";
}

TEST_P(NameTables, MissingMemberIsRefusedAndTableKept)
{
    const NameTable &t = GetParam();
    const std::vector<std::string> before = entriesOf(t);
    TTempGameFolder folder(damagedGameFolder([&t](gamegen::GameFolder &f) { removeBitmapMember(f, t.member); }),
                           "cv-nametables");
    try {
        t.load();
        ADD_FAILURE() << "accepted";
    } catch (const TRuntimeError &e) {
        const std::string message = std::string("Unable to load \"") + t.member + "\".";
        EXPECT_EQ(std::string(e.what()).substr(0, message.size() + 2), message + "\n\n") << e.what();
        EXPECT_NE(std::string(e.what()).find("File: \"ObjectSpecializations\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(entriesOf(t), before);
}

TEST_P(NameTables, MemberOneLineShortIsRefusedAndTableKept)
{
    const NameTable &t = GetParam();
    const std::vector<std::string> before = entriesOf(t);
    TTempGameFolder folder(damagedGameFolder([&t](gamegen::GameFolder &f) {
                               removeBitmapMember(f, t.member);
                               f.addText(t.member, numberedLines(t, t.needed - 1));
                           }),
                           "cv-nametables");
    try {
        t.load();
        ADD_FAILURE() << "accepted";
    } catch (const TRuntimeError &e) {
        EXPECT_NE(std::string(e.what()).find(std::string("\"") + t.member + "\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::to_string(t.needed)), std::string::npos) << e.what();
    }
    EXPECT_EQ(entriesOf(t), before);
}

// Exactly the lines a table needs are enough; one more is ignored.
TEST_P(NameTables, NeededLinesAreEnoughAndMoreAreIgnored)
{
    const NameTable &t = GetParam();
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        TTempGameFolder folder(damagedGameFolder([&t, extra](gamegen::GameFolder &f) {
                                   removeBitmapMember(f, t.member);
                                   f.addText(t.member, numberedLines(t, t.needed + extra));
                               }),
                               "cv-nametables");
        t.load();
        for (int i = 0; i < t.entries; ++i)
            EXPECT_EQ(t.entry(i), "N" + std::to_string(t.source(i))) << "entry " << i;
    }
}

// The two creature generator tables load together: a refused "crgen4.txt"
// leaves the names of "crgen1.txt" as they were, even when that member
// itself would have been accepted.
TEST(GeneratorNameTables, RefusedSecondMemberKeepsTheFirstTable)
{
    loadGameDataForTests();
    const NameTable &first = nameTables()[1];
    ASSERT_STREQ(first.member, "crgen1.txt");
    const std::vector<std::string> before = entriesOf(first);
    {
        TTempGameFolder folder(damagedGameFolder([&first](gamegen::GameFolder &f) {
                                   removeBitmapMember(f, "crgen1.txt");
                                   f.addText("crgen1.txt", numberedLines(first, first.needed));
                                   removeBitmapMember(f, "crgen4.txt");
                               }),
                               "cv-nametables");
        EXPECT_THROW(TGenerator::initializeTypeTraitsTables(), TRuntimeError);
        EXPECT_EQ(entriesOf(first), before);
    }
    TGenerator::initializeTypeTraitsTables();
}

INSTANTIATE_TEST_SUITE_P(Members, NameTables, ::testing::ValuesIn(nameTables()),
                         [](const ::testing::TestParamInfo<NameTable> &info) {
                             std::string n;
                             for (const char *p = info.param.member; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

} // namespace
