// Damaged object records: every stored value that the model cannot hold
// makes the reader throw TDamagedRecord (never an assertion), naming the
// kind of record and the field.

#include "BlackBox.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

std::string stack(int type, int quantity)
{
    return bytes({type, quantity & 0xff, (quantity >> 8) & 0xff});
}

std::string armyWith(const std::string &firstStack)
{
    std::string s = firstStack;
    for (int i = 1; i < 7; ++i)
        s += stack(-1, 0);
    return s;
}

// A black box record at version 14 without message or guardians.
std::string blackBox(const std::string &bonuses = zeros(10), const std::string &resources = zeros(28),
                     const std::string &primary = zeros(4), const std::string &lists = zeros(4))
{
    return cat({bytes({0}), bonuses, resources, primary, lists, zeros(8)});
}

std::string bonuses(int experience, int mana, int morale, int luck)
{
    return cat({int32(experience), int32(mana), bytes({morale, luck})});
}

struct RejectCase {
    const char *name;
    int type;
    int extra;
    int version;
    std::string input;
    const char *field;   // expected in the exception's field
    const char *kind = nullptr;   // when given, expected as the exception's kind
};
// Cases print as their names (test listings stay readable and stable).
void PrintTo(const RejectCase &c, std::ostream *os) { *os << c.name; }


const std::vector<RejectCase> &rejectCases()
{
    static const std::string kTail = zeros(80);
    static const std::vector<RejectCase> cases = {
        // Ownables
        {"shipyard owner 8", SHIPYARD, 0, 14, cat({bytes({8, 0, 0, 0}), kTail}), "owner", "shipyard"},
        {"mine owner -2", MINE, 1, 14, cat({bytes({0xFE, 0, 0, 0}), kTail}), "owner", "mine"},
        {"generator owner 127", CREATURE_GENERATOR_1, 0, 14, cat({bytes({0x7F, 0, 0, 0}), kTail}), "owner"},
        {"garrison creature 118", GARRISON, 0, 14, cat({bytes({0, 0, 0, 0}), armyWith(stack(118, 1)), kTail}), "creature type"},
        {"garrison creature -2", GARRISON, 0, 14, cat({bytes({0, 0, 0, 0}), armyWith(stack(-2, 1)), kTail}), "creature type"},
        {"garrison quantity 10000", GARRISON, 0, 14, cat({bytes({0, 0, 0, 0}), armyWith(stack(3, 10000)), kTail}),
         "creature quantity"},
        {"garrison quantity -1", GARRISON, 0, 14, cat({bytes({0, 0, 0, 0}), armyWith(stack(3, -1)), kTail}), "creature quantity"},
        {"garrison of a type without a name", GARRISON, 2, 14, cat({bytes({0, 0, 0, 0}), kTail}), "template subtype"},
        {"generator of type 59", CREATURE_GENERATOR_1, 59, 14, cat({bytes({0, 0, 0, 0}), kTail}), "template subtype"},
        {"generator-4 of type 2", CREATURE_GENERATOR_4, 2, 14, cat({bytes({0, 0, 0, 0}), kTail}), "template subtype"},
        {"abandoned mine producing wood", MINE, 7, 12, cat({bytes({0x03, 0, 0, 0}), kTail}), "potential resources (wood)"},
        {"abandoned mine producing nothing", MINE, 7, 12, cat({bytes({0x00, 0, 0, 0}), kTail}), "potential resources (none)"},
        {"abandoned mine with only the unused bit", MINE, 7, 14, cat({bytes({0x80, 0, 0, 0}), kTail}),
         "potential resources (none)"},
        // Treasures
        {"treasure message with a tab", ARTIFACT, 0, 14, cat({bytes({1, 3, 0, 0, 0, 'a', '\t', 'b', 0}), kTail}), "message"},
        {"treasure flag without message or guardians", RANDOM_ARTIFACT, 0, 14, cat({bytes({1, 0, 0, 0, 0, 0}), kTail}),
         "treasure (neither message nor guardians)"},
        {"treasure guardians of creature 118", ARTIFACT, 0, 14, cat({bytes({1, 0, 0, 0, 0, 1}), armyWith(stack(118, 5)), kTail}),
         "creature type"},
        {"artifact of template subtype 127", ARTIFACT, 127, 14, cat({bytes({0}), kTail}), "template subtype"},
        {"spell scroll spell 70", SPELL_SCROLL, 0, 14, cat({bytes({0, 70, 0, 0, 0}), kTail}), "spell"},
        {"spell scroll spell -1", SPELL_SCROLL, 0, 14, cat({bytes({0, 0xFF, 0, 0, 0}), kTail}), "spell"},
        {"resource quantity 100000", RESOURCE, 0, 14, cat({bytes({0}), int32(100000), zeros(4), kTail}), "quantity"},
        {"resource quantity -1", RANDOM_RESOURCE, 0, 14, cat({bytes({0}), int32(-1), zeros(4), kTail}), "quantity"},
        {"resource of template subtype 7", RESOURCE, 7, 14, cat({bytes({0}), kTail}), "template subtype"},
        // Simple objects
        {"scholar reward type 3", SCHOLAR, 0, 14, cat({bytes({3, 0}), kTail}), "reward type"},
        {"scholar reward type -2", SCHOLAR, 0, 14, cat({bytes({0xFE, 0}), kTail}), "reward type"},
        {"scholar primary skill 4", SCHOLAR, 0, 14, cat({bytes({0, 4}), kTail}), "primary skill"},
        {"scholar secondary skill 28", SCHOLAR, 0, 14, cat({bytes({1, 28}), kTail}), "secondary skill"},
        {"scholar spell 70", SCHOLAR, 0, 14, cat({bytes({2, 70}), kTail}), "spell"},
        {"scholar spell -1", SCHOLAR, 0, 14, cat({bytes({2, 0xFF}), kTail}), "spell"},
        {"holy grail radius -128", HOLY_GRAIL, 0, 14, cat({bytes({0x80, 0, 0, 0}), kTail}), "radius"},
        {"shrine spell 70", SHRINE1, 0, 14, cat({bytes({70, 0, 0, 0}), kTail}), "spell"},
        {"shrine spell -2", SHRINE3, 0, 14, cat({bytes({0xFE, 0, 0, 0}), kTail}), "spell"},
        {"creature bank of type 7", CREATURE_BANK, 7, 14, kTail, "template subtype"},
        // Monsters
        {"monster quantity -1", MONSTER, 0, 14, cat({bytes({0xFF, 0xFF, 2, 0, 0, 0, 0, 0}), kTail}), "quantity"},
        {"monster disposition 5", MONSTER, 0, 14, cat({bytes({0, 0, 5, 0, 0, 0, 0, 0}), kTail}), "disposition", "monster"},
        {"monster disposition -1", RANDOM_MONSTER, 0, 14, cat({bytes({0, 0, 0xFF, 0, 0, 0, 0, 0}), kTail}), "disposition"},
        {"monster message with a tab", MONSTER, 0, 14, cat({bytes({0, 0, 2, 1, 1, 0, 0, 0, '\t'}), zeros(28), bytes({0xFF}), kTail}),
         "message"},
        {"monster artifact 127", MONSTER, 0, 14, cat({bytes({0, 0, 2, 1}), zeros(32), bytes({127}), kTail}), "artifact"},
        {"monster artifact -2", MONSTER, 0, 14, cat({bytes({0, 0, 2, 1}), zeros(32), bytes({0xFE}), kTail}), "artifact"},
        {"monster of creature 118", MONSTER, 118, 14, cat({bytes({0, 0, 2, 0, 0, 0, 0, 0}), kTail}), "template subtype"},
        // Black boxes
        {"black box experience -1", BLACK_BOX, 0, 14, cat({blackBox(bonuses(-1, 0, 0, 0)), kTail}), "experience bonus"},
        {"black box experience 100000000", BLACK_BOX, 0, 14, cat({blackBox(bonuses(100000000, 0, 0, 0)), kTail}),
         "experience bonus"},
        {"black box mana 1000", BLACK_BOX, 0, 14, cat({blackBox(bonuses(0, 1000, 0, 0)), kTail}), "mana bonus"},
        {"black box mana -1000", BLACK_BOX, 0, 14, cat({blackBox(bonuses(0, -1000, 0, 0)), kTail}), "mana bonus"},
        {"black box morale 4", BLACK_BOX, 0, 14, cat({blackBox(bonuses(0, 0, 4, 0)), kTail}), "morale bonus"},
        {"black box luck -4", BLACK_BOX, 0, 14, cat({blackBox(bonuses(0, 0, 0, -4)), kTail}), "luck bonus"},
        {"black box resource 100000", BLACK_BOX, 0, 14, cat({blackBox(zeros(10), cat({zeros(24), int32(100000)})), kTail}),
         "resource amount"},
        {"black box resource -100000", BLACK_BOX, 0, 14, cat({blackBox(zeros(10), cat({int32(-100000), zeros(24)})), kTail}),
         "resource amount"},
        {"black box primary skill bonus 100", BLACK_BOX, 0, 14, cat({blackBox(zeros(10), zeros(28), bytes({0, 0, 100, 0})), kTail}),
         "primary skill bonus"},
        {"black box primary skill bonus -1", BLACK_BOX, 0, 14, cat({blackBox(zeros(10), zeros(28), bytes({0xFF, 0, 0, 0})), kTail}),
         "primary skill bonus"},
        {"black box of 9 secondary skills", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({9}), zeros(18, 1), zeros(3)})), kTail}),
         "secondary skill count"},
        {"black box secondary skill 28", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({1, 28, 1}), zeros(3)})), kTail}), "secondary skill"},
        {"black box mastery 0", BLACK_BOX, 0, 14, cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({1, 2, 0}), zeros(3)})), kTail}),
         "secondary skill mastery"},
        {"black box mastery 4", BLACK_BOX, 0, 14, cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({1, 2, 4}), zeros(3)})), kTail}),
         "secondary skill mastery"},
        {"black box of 64 artifacts", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({0, 64}), zeros(64, 1), zeros(2)})), kTail}), "artifact count"},
        {"black box artifact 127", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({0, 1, 127}), zeros(2)})), kTail}), "artifact"},
        {"black box artifact -1 in the list", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({0, 1, 0xFF}), zeros(2)})), kTail}), "artifact"},
        {"black box spell 70", BLACK_BOX, 0, 14, cat({blackBox(zeros(10), zeros(28), zeros(4), bytes({0, 0, 1, 70, 0})), kTail}),
         "spell"},
        {"black box spell listed twice", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), bytes({0, 0, 3, 5, 6, 5, 0})), kTail}), "spell (listed twice)"},
        {"black box of 71 spells", BLACK_BOX, 0, 14, cat({blackBox(zeros(10), zeros(28), zeros(4), bytes({0, 0, 71})), kTail}),
         "spell count"},
        {"black box of 8 stacks", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({0, 0, 0, 8}), zeros(24, 1)})), kTail}), "creature stack count",
         "black box"},
        {"black box stack without a creature", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({0, 0, 0, 1}), stack(-1, 5)})), kTail}),
         "creature stack (empty)"},
        {"black box stack of no creatures", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({0, 0, 0, 1}), stack(4, 0)})), kTail}),
         "creature stack (empty)"},
        {"black box stack of creature 118", BLACK_BOX, 0, 14,
         cat({blackBox(zeros(10), zeros(28), zeros(4), cat({bytes({0, 0, 0, 1}), stack(118, 1)})), kTail}), "creature type"},
        {"black box treasure message with a tab", BLACK_BOX, 0, 14, cat({bytes({1, 1, 0, 0, 0, '\t', 0}), kTail}), "message"},
        {"black box of version 5 with artifact 127", BLACK_BOX, 0, 5, cat({bytes({127, 0, 0, 0}), kTail}), "artifact"},
        // Events
        {"event bonus out of range", EVENT, 0, 14, cat({blackBox(bonuses(0, 0, 0, 9)), bytes({0xFF, 0, 1}), kTail}), "luck bonus",
         "event"},
        {"event of version 5 with artifact -2", EVENT, 0, 5, cat({zeros(4), zeros(28), bytes({0xFE}), kTail}), "artifact"},
        {"event of version 5 with artifact 127", EVENT, 0, 5, cat({zeros(4), zeros(28), bytes({127}), kTail}), "artifact"},
        {"event of version 5 with a tab in its message", EVENT, 0, 5, cat({bytes({1, 0, 0, 0, '\t'}), zeros(28), bytes({0xFF}), kTail}),
         "message"},
        {"event of version 5 with resource -100000", EVENT, 0, 5, cat({zeros(4), int32(-100000), zeros(24), bytes({0xFF}), kTail}),
         "resource amount"},
    };
    return cases;
}

class DamagedRecord : public ::testing::TestWithParam<RejectCase> {};

TEST_P(DamagedRecord, IsRefusedWithTheDamagedRecordException)
{
    const RejectCase &c = GetParam();
    try {
        readRecord(makeTestTemplate(c.type, c.extra), c.input, c.version);
        FAIL() << "accepted";
    } catch (const TDamagedRecord &e) {
        EXPECT_EQ(c.field, e.getField());
        if (c.kind != nullptr) {
            EXPECT_EQ(c.kind, e.getKind());
        }
        EXPECT_NE(std::string::npos, std::string(e.what()).find(e.getKind()));
        EXPECT_NE(std::string::npos, std::string(e.what()).find(c.field));
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, DamagedRecord, ::testing::ValuesIn(rejectCases()),
                         [](const ::testing::TestParamInfo<RejectCase> &info) {
                             std::string n;
                             for (const char *p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(DamagedRecordException, IsARuntimeErrorNamingKindAndField)
{
    TDamagedRecord e("GameObject", 12, "monster", "disposition");
    const TRuntimeError &base = e;
    EXPECT_EQ("monster", e.getKind());
    EXPECT_EQ("disposition", e.getField());
    EXPECT_STREQ("Damaged monster record: invalid disposition.\n\nFile: \"GameObject\"\nLine: 12", base.what());
    // The macro names the source file that raised it, without its folders.
    TDamagedRecord raised = CV_DAMAGED_RECORD("monster", "disposition");
    EXPECT_NE(std::string(raised.what()).find("File: \"model_objects_reject_test\"\nLine: " + std::to_string(__LINE__ - 1)),
              std::string::npos)
        << raised.what();
}

// The owner byte of heroes and towns.
TEST(PlayableObjectRecord, OwnerByteIsCheckedAndKept)
{
    for (int owner : {-1, 0, 7}) {
        std::string in = bytes({owner});
        std::stringbuf buf(in, std::ios::in);
        TRawIStream is(&buf);
        TTestObject<TPlayableObject> p(makeTestTemplate(TOWN, 0), &is, 14, "town");
        EXPECT_EQ(TPlayer(owner), p.getOwner());
        EXPECT_EQ(hex(in), hex(writeRecord(p)));
    }
    for (int owner : {-2, 8, 127}) {
        std::stringbuf buf(bytes({owner}), std::ios::in);
        TRawIStream is(&buf);
        try {
            TTestObject<TPlayableObject> p(makeTestTemplate(TOWN, 0), &is, 14, "town");
            FAIL() << "owner " << owner << " accepted";
        } catch (const TDamagedRecord &e) {
            EXPECT_EQ("town", e.getKind());
            EXPECT_EQ("owner", e.getField());
        }
    }
}

} // namespace
