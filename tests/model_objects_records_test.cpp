// Byte-exact object records: the record of a new object of every kind, one
// customised record of each, the older layouts behind the version gates, and
// write / read back / write again for every kind.

#include "BlackBox.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "GenRulesTables.h"
#include "support/GameData.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace {

// A new object of the class that the type number selects, with an owner for
// the ownable kinds.
TTestObjectPtr newObject(int type, int extra, TPlayer owner = ePlayerNone)
{
    TObjectType t = makeTestTemplate(type, extra);
    switch (type) {
    case SHIPYARD: return TTestObjectPtr(new TTestObject<TFlaggableObject>(t, owner));
    case MINE:
        if (extra == kNumGameResourceTypes)
            return TTestObjectPtr(new TTestObject<TAbandonedMine>(t));
        return TTestObjectPtr(new TTestObject<TMine>(t, owner));
    case LIGHTHOUSE: return TTestObjectPtr(new TTestObject<TMine>(t, owner));
    case CREATURE_GENERATOR_1:
    case CREATURE_GENERATOR_4: return TTestObjectPtr(new TTestObject<TGenerator>(t, owner));
    case GARRISON: return TTestObjectPtr(new TTestObject<TGarrison>(t, owner));
    case ARTIFACT:
    case RANDOM_ARTIFACT: return TTestObjectPtr(new TTestObject<TGameArtifact>(t));
    case SPELL_SCROLL: return TTestObjectPtr(new TTestObject<TSpellScroll>(t));
    case RESOURCE:
    case RANDOM_RESOURCE: return TTestObjectPtr(new TTestObject<TGameResource>(t));
    case BLACK_BOX: return TTestObjectPtr(new TTestObject<TBlackBox>(t));
    case EVENT: return TTestObjectPtr(new TTestObject<TEvent>(t));
    case SIGN:
    case OCEAN_BOTTLE: return TTestObjectPtr(new TTestObject<TSign>(t));
    case SCHOLAR: return TTestObjectPtr(new TTestObject<TScholar>(t));
    case HOLY_GRAIL: return TTestObjectPtr(new TTestObject<THolyGrail>(t));
    case SHRINE1:
    case SHRINE2:
    case SHRINE3: return TTestObjectPtr(new TTestObject<TShrine>(t));
    case MONSTER:
    case RANDOM_MONSTER:
    case RANDOM_MONSTER_7: return TTestObjectPtr(new TTestObject<TMonster>(t));
    default: return TTestObjectPtr(new TTestObject<TGenericObject>(t));
    }
}

// The first spell of the level with a school, as the generated spell table
// has it (a shrine of that level can hold it).
int spellOfLevel(int level)
{
    for (int s = 0; s < kNumSpells; ++s)
        if (gamegen::spellLevel(s) == level && gamegen::spellSchool(s) != 0)
            return s;
    return -1;
}

const std::string kEmptyArmy = cat({bytes({0xFF, 0, 0}), bytes({0xFF, 0, 0}), bytes({0xFF, 0, 0}), bytes({0xFF, 0, 0}),
                                    bytes({0xFF, 0, 0}), bytes({0xFF, 0, 0}), bytes({0xFF, 0, 0})});
// An army with creature 5 x 1000 in slot 0 and creature 117 x 9999 in slot 6.
const std::string kSomeArmy = cat({bytes({5, 0xE8, 0x03}), bytes({0xFF, 0, 0}), bytes({0xFF, 0, 0}), bytes({0xFF, 0, 0}),
                                   bytes({0xFF, 0, 0}), bytes({0xFF, 0, 0}), bytes({117, 0x0F, 0x27})});

TArmy someArmy()
{
    TArmy army;
    army[0] = TCreatureStack(TCreatureType(5), 1000);
    army[6] = TCreatureStack(TCreatureType(117), 9999);
    return army;
}

// A default black box record without its treasure byte: 10 bonus bytes, 28
// resource bytes, 4 primary bonus bytes, four empty counts, 8 reserved.
const std::string kDefaultContents = zeros(54);

void customiseContents(TBlackBox &box)
{
    TBlackBox::TContents *c = box.getPContents();
    c->setExperienceBonus(1000);
    c->setManaBonus(-5);
    c->setMoraleBonus(2);
    c->setLuckBonus(-3);
    TResourceQuantities q;
    q.set(TGameResourceType(0), 10);
    q.set(TGameResourceType(1), -5);
    q.set(TGameResourceType(6), 99999);
    c->setResourceQuantities(q);
    TPrimarySkillBonuses b;
    b.set(TPrimarySkill(0), 1);
    b.set(TPrimarySkill(2), 99);
    b.set(TPrimarySkill(3), 2);
    c->setPrimarySkillBonuses(b);
    c->setSecondarySkills({TSecondarySkillRecord(TSecondarySkill(27), TSkillMastery(3))});
    c->setArtifacts({TArtifact(3), TArtifact(4)});
    c->setSpells({SpellID(10), SpellID(20)});
    c->setCreatureStacks({TCreatureStack(TCreatureType(5), 1000)});
}

const std::string kCustomContents =
    cat({bytes({0xE8, 0x03, 0, 0}), bytes({0xFB, 0xFF, 0xFF, 0xFF}), bytes({2, 0xFD}),
         bytes({10, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}), zeros(16), bytes({0x9F, 0x86, 0x01, 0}), bytes({1, 0, 99, 2}),
         bytes({1, 27, 3}), bytes({2, 3, 4}), bytes({2, 10, 20}), bytes({1, 5, 0xE8, 0x03}), zeros(8)});

struct RecordCase {
    const char *name;
    int type;
    int extra;
    TPlayer owner;
    std::function<void(TGameObject &)> customise;
    std::string expected;
};
// Cases print as their names (test listings stay readable and stable).
void PrintTo(const RecordCase &c, std::ostream *os) { *os << c.name; }


template <class T>
std::function<void(TGameObject &)> as(std::function<void(T &)> f)
{
    return [f](TGameObject &o) { f(dynamic_cast<T &>(o)); };
}

const std::vector<RecordCase> &recordCases()
{
    static const std::vector<RecordCase> cases = {
        {"generic object", 1, 0, ePlayerNone, nullptr, ""},
        {"creature bank", CREATURE_BANK, 4, ePlayerNone, nullptr, ""},
        {"shipyard without owner", SHIPYARD, 0, ePlayerNone, nullptr, bytes({0xFF, 0, 0, 0})},
        {"mine of player 3", MINE, 2, TPlayer(3), nullptr, bytes({3, 0, 0, 0})},
        {"lighthouse of player 7", LIGHTHOUSE, 0, TPlayer(7), nullptr, bytes({7, 0, 0, 0})},
        {"abandoned mine", MINE, 7, ePlayerNone, nullptr, bytes({0x7E, 0, 0, 0})},
        {"abandoned mine of ore and mercury", MINE, 7, ePlayerNone,
         as<TAbandonedMine>([](TAbandonedMine &m) {
             for (int r = 3; r < 7; ++r)
                 m.setBIsPotentialResource(TGameResourceType(r), false);
         }),
         bytes({0x06, 0, 0, 0})},
        {"generator of player 5", CREATURE_GENERATOR_1, 0, TPlayer(5), nullptr, bytes({5, 0, 0, 0})},
        {"generator of an unownable type", CREATURE_GENERATOR_1, 7, TPlayer(3), nullptr, bytes({0xFF, 0, 0, 0})},
        {"generator-4 of player 1", CREATURE_GENERATOR_4, 1, TPlayer(1), nullptr, bytes({1, 0, 0, 0})},
        {"garrison", GARRISON, 0, ePlayerNone, nullptr, cat({bytes({0xFF, 0, 0, 0}), kEmptyArmy, zeros(8)})},
        {"garrison with troops", GARRISON, 1, TPlayer(2), as<TGarrison>([](TGarrison &g) { g.setArmy(someArmy()); }),
         cat({bytes({2, 0, 0, 0}), kSomeArmy, zeros(8)})},
        {"artifact", ARTIFACT, 3, ePlayerNone, nullptr, bytes({0})},
        {"random artifact with a message", RANDOM_ARTIFACT, 0, ePlayerNone,
         as<TGameArtifact>([](TGameArtifact &a) { a.setMessage("Hi\nthere"); }),
         cat({bytes({1, 8, 0, 0, 0}), "Hi\nthere", bytes({0}), zeros(4)})},
        {"artifact with guardians only", ARTIFACT, 3, ePlayerNone,
         as<TGameArtifact>([](TGameArtifact &a) {
             a.setBCustomGuardians(true);
             a.setGuardians(someArmy());
         }),
         cat({bytes({1}), zeros(4), bytes({1}), kSomeArmy, zeros(4)})},
        {"spell scroll", SPELL_SCROLL, 0, ePlayerNone, nullptr, bytes({0, 15, 0, 0, 0})},
        {"spell scroll of spell 69", SPELL_SCROLL, 0, ePlayerNone,
         as<TSpellScroll>([](TSpellScroll &s) { s.setSpell(SpellID(69)); }), bytes({0, 69, 0, 0, 0})},
        {"resource", RESOURCE, 2, ePlayerNone, nullptr, cat({bytes({0}), zeros(8)})},
        {"random resource of 99999 with a message and guardians", RANDOM_RESOURCE, 0, ePlayerNone,
         as<TGameResource>([](TGameResource &r) {
             r.setQuantity(99999);
             r.setMessage("x");
             r.setBCustomGuardians(true);
         }),
         cat({bytes({1, 1, 0, 0, 0, 'x', 1}), kEmptyArmy, zeros(4), bytes({0x9F, 0x86, 0x01, 0}), zeros(4)})},
        {"black box", BLACK_BOX, 0, ePlayerNone, nullptr, cat({bytes({0}), kDefaultContents})},
        {"black box with contents and a message", BLACK_BOX, 0, ePlayerNone,
         as<TBlackBox>([](TBlackBox &b) {
             b.setMessage("ok");
             customiseContents(b);
         }),
         cat({bytes({1, 2, 0, 0, 0, 'o', 'k', 0}), zeros(4), kCustomContents})},
        {"event", EVENT, 0, ePlayerNone, nullptr, cat({bytes({0}), kDefaultContents, bytes({0xFF, 0, 1}), zeros(4)})},
        {"event for computers, kept after a visit, not for player 0", EVENT, 0, ePlayerNone,
         as<TEvent>([](TEvent &e) {
             customiseContents(e);
             e.setBAllowPlayer(TPlayer(0), false);
             e.setBAllowComputer(true);
             e.setBCancelAfterVisit(false);
         }),
         cat({bytes({0}), kCustomContents, bytes({0xFE, 1, 0}), zeros(4)})},
        {"sign", SIGN, 0, ePlayerNone, nullptr, zeros(8)},
        {"ocean bottle with a text", OCEAN_BOTTLE, 0, ePlayerNone, as<TSign>([](TSign &s) { s.setText("abc"); }),
         cat({bytes({3, 0, 0, 0}), "abc", zeros(4)})},
        {"scholar", SCHOLAR, 0, ePlayerNone, nullptr, cat({bytes({0xFF, 0}), zeros(6)})},
        {"scholar giving spell 20", SCHOLAR, 0, ePlayerNone,
         as<TScholar>([](TScholar &s) {
             s.setSpell(SpellID(20));
             s.setRewardType(TScholar::eRewardSpell);
         }),
         cat({bytes({2, 20}), zeros(6)})},
        {"scholar giving primary skill 3", SCHOLAR, 0, ePlayerNone,
         as<TScholar>([](TScholar &s) {
             s.setPrimarySkill(TPrimarySkill(3));
             s.setRewardType(TScholar::eRewardPrimarySkill);
         }),
         cat({bytes({0, 3}), zeros(6)})},
        {"scholar giving secondary skill 27", SCHOLAR, 0, ePlayerNone,
         as<TScholar>([](TScholar &s) {
             s.setSecondarySkill(TSecondarySkill(27));
             s.setRewardType(TScholar::eRewardSecondarySkill);
         }),
         cat({bytes({1, 27}), zeros(6)})},
        {"holy grail", HOLY_GRAIL, 0, ePlayerNone, nullptr, zeros(4)},
        {"holy grail of radius 127", HOLY_GRAIL, 0, ePlayerNone, as<THolyGrail>([](THolyGrail &g) { g.setRadius(127); }),
         bytes({127, 0, 0, 0})},
        {"shrine", SHRINE2, 0, ePlayerNone, nullptr, bytes({0xFF, 0, 0, 0})},
        {"shrine of level 2 holding a spell", SHRINE2, 0, ePlayerNone,
         as<TShrine>([](TShrine &s) { s.setSpell(SpellID(spellOfLevel(2))); }), bytes({spellOfLevel(2), 0, 0, 0})},
        {"monster", MONSTER, 3, ePlayerNone, nullptr, bytes({0, 0, 2, 0, 0, 0, 0, 0})},
        {"monster with an artifact only", MONSTER, 3, ePlayerNone,
         as<TMonster>([](TMonster &m) { m.setArtifact(TArtifact(3)); }),
         cat({bytes({0, 0, 2, 1}), zeros(4), zeros(28), bytes({3, 0, 0, 0, 0})})},
        {"random monster, all properties", RANDOM_MONSTER_7, 0, ePlayerNone,
         as<TMonster>([](TMonster &m) {
             m.setQuantity(4000);
             m.setDisposition(4);
             m.setBNeverFlees(true);
             m.setBNeverGrows(true);
             m.setMessage("Grr");
             m.setResourceQuantity(TGameResourceType(6), 99999);
         }),
         cat({bytes({0xA0, 0x0F, 4, 1, 3, 0, 0, 0}), "Grr", zeros(24), bytes({0x9F, 0x86, 0x01, 0}),
              bytes({0xFF, 1, 1, 0, 0})})},
        {"monster that never grows", MONSTER, 0, ePlayerNone, as<TMonster>([](TMonster &m) { m.setBNeverGrows(true); }),
         bytes({0, 0, 2, 0, 0, 1, 0, 0})},
    };
    return cases;
}

// The shrine cases need the spell table of the generated game folder.
class ObjectRecord : public ::testing::TestWithParam<RecordCase> {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

TEST_P(ObjectRecord, WritesExactBytesAndReadsThemBack)
{
    const RecordCase &c = GetParam();
    TTestObjectPtr object = newObject(c.type, c.extra, c.owner);
    if (c.customise)
        c.customise(*object);
    EXPECT_EQ(c.customise != nullptr, object->isCustomized()) << "a new object is not customised, a changed one is";

    std::string written = writeRecord(*object);
    EXPECT_EQ(hex(c.expected), hex(written));

    size_t consumed = 0;
    TTestObjectPtr back = readRecord(object->getObjectType(), written, 14, &consumed);
    EXPECT_EQ(written.size(), consumed);
    EXPECT_EQ(hex(written), hex(writeRecord(*back)));
    EXPECT_EQ(object->isCustomized(), back->isCustomized());
    EXPECT_EQ(object->hasText(), back->hasText());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ObjectRecord, ::testing::ValuesIn(recordCases()),
                         [](const ::testing::TestParamInfo<RecordCase> &info) {
                             std::string n;
                             for (const char *p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// ---------------------------------------------------------------------------
// Older layouts behind the version gates.

struct OldLayoutCase {
    const char *name;
    int type;
    int extra;
    int version;
    std::string input;
    size_t consumed;
    std::function<void(const TGameObject &)> check;
};
// Cases print as their names (test listings stay readable and stable).
void PrintTo(const OldLayoutCase &c, std::ostream *os) { *os << c.name; }


template <class T>
std::function<void(const TGameObject &)> check(std::function<void(const T &)> f)
{
    return [f](const TGameObject &o) { f(dynamic_cast<const T &>(o)); };
}

const std::vector<OldLayoutCase> &oldLayoutCases()
{
    // Trailing bytes after the record show that the reader stops where it should.
    static const std::string kTail = zeros(64, 0x55);
    static const std::vector<OldLayoutCase> cases = {
        {"garrison of version 3 has no record", GARRISON, 0, 3, kTail, 0, check<TGarrison>([](const TGarrison &g) {
             EXPECT_EQ(ePlayerNone, g.getOwner());
             EXPECT_TRUE(g.getArmy().isDefault());
         })},
        {"garrison of version 4 has owner and army", GARRISON, 0, 4, cat({bytes({1, 0, 0, 0}), kSomeArmy, zeros(8), kTail}),
         33, check<TGarrison>([](const TGarrison &g) {
             EXPECT_EQ(TPlayer(1), g.getOwner());
             EXPECT_TRUE(g.getArmy() == someArmy());
         })},
        {"shipyard of version 9 has no record", SHIPYARD, 0, 9, kTail, 0,
         check<TFlaggableObject>([](const TFlaggableObject &f) { EXPECT_EQ(ePlayerNone, f.getOwner()); })},
        {"shipyard of version 10 has an owner", SHIPYARD, 0, 10, cat({bytes({4, 0, 0, 0}), kTail}), 4,
         check<TFlaggableObject>([](const TFlaggableObject &f) { EXPECT_EQ(TPlayer(4), f.getOwner()); })},
        {"mine of version 0 has an owner", MINE, 0, 0, cat({bytes({6, 0, 0, 0}), kTail}), 4,
         check<TMine>([](const TMine &m) { EXPECT_EQ(TPlayer(6), m.getOwner()); })},
        {"abandoned mine of version 11 takes the default set", MINE, 7, 11, cat({bytes({0x06, 0, 0, 0}), kTail}), 4,
         check<TAbandonedMine>([](const TAbandonedMine &m) {
             EXPECT_EQ(6u, m.getNumPotentialResources());
             EXPECT_FALSE(m.isCustomized());
         })},
        {"abandoned mine of version 12 reads its set", MINE, 7, 12, cat({bytes({0x86, 0, 0, 0}), kTail}), 4,
         check<TAbandonedMine>([](const TAbandonedMine &m) {
             EXPECT_EQ(2u, m.getNumPotentialResources());
             EXPECT_TRUE(m.getBIsPotentialResource(TGameResourceType(1)));
             EXPECT_TRUE(m.getBIsPotentialResource(TGameResourceType(2)));
             EXPECT_TRUE(m.isCustomized());
         })},
        {"generator record storing an owner for an unownable type", CREATURE_GENERATOR_4, 0, 14,
         cat({bytes({3, 0, 0, 0}), kTail}), 4,
         check<TGenerator>([](const TGenerator &g) { EXPECT_EQ(ePlayerNone, g.getOwner()); })},
        {"resource of version 4 reads nothing", RESOURCE, 1, 4, kTail, 0,
         check<TGameResource>([](const TGameResource &r) { EXPECT_EQ(0u, r.getQuantity()); })},
        {"resource of version 5 reads treasure and quantity", RESOURCE, 1, 5, cat({bytes({0, 7, 0, 0, 0}), zeros(4), kTail}), 9,
         check<TGameResource>([](const TGameResource &r) { EXPECT_EQ(7u, r.getQuantity()); })},
        {"spell scroll of version 4 still reads its spell", SPELL_SCROLL, 0, 4, cat({bytes({33, 0, 0, 0}), kTail}), 4,
         check<TSpellScroll>([](const TSpellScroll &s) { EXPECT_EQ(SpellID(33), s.getSpell()); })},
        {"artifact of version 4 reads nothing", ARTIFACT, 0, 4, kTail, 0,
         check<TGameArtifact>([](const TGameArtifact &a) { EXPECT_FALSE(a.isCustomized()); })},
        {"treasure message of 350 characters is cut to 300", ARTIFACT, 0, 14,
         cat({bytes({1, 0x5E, 0x01, 0, 0}), zeros(350, 'm'), bytes({0}), zeros(4), kTail}), 360,
         check<TGameArtifact>([](const TGameArtifact &a) { EXPECT_EQ(std::string(300, 'm'), a.getMessage()); })},
        {"treasure flag of any non-zero value", ARTIFACT, 0, 14, cat({bytes({7, 1, 0, 0, 0, 'a', 0}), zeros(4), kTail}), 11,
         check<TGameArtifact>([](const TGameArtifact &a) { EXPECT_EQ("a", a.getMessage()); })},
        {"black box of version 5 with artifact 9", BLACK_BOX, 0, 5, cat({bytes({9, 0, 0, 0}), kTail}), 4,
         check<TBlackBox>([](const TBlackBox &b) {
             EXPECT_EQ(std::vector<TArtifact>{TArtifact(9)}, b.getContents().getArtifacts());
             EXPECT_EQ("", b.getMessage());
         })},
        {"black box of version 6 has the full layout", BLACK_BOX, 0, 6, cat({bytes({0}), kCustomContents, kTail}), 64,
         check<TBlackBox>([](const TBlackBox &b) {
             EXPECT_EQ(1000, b.getContents().getExperienceBonus());
             EXPECT_EQ(99999, b.getContents().getResourceQuantities().get(TGameResourceType(6)));
             EXPECT_EQ((std::vector<TArtifact>{TArtifact(3), TArtifact(4)}), b.getContents().getArtifacts());
             EXPECT_EQ(1u, b.getContents().getCreatureStacks().size());
         })},
        {"black box of version 5 without an artifact", BLACK_BOX, 0, 5, cat({bytes({0xFF, 0, 0, 0}), kTail}), 4,
         check<TBlackBox>([](const TBlackBox &b) { EXPECT_FALSE(b.isCustomized()); })},
        {"black box list counts below zero read no entries", BLACK_BOX, 0, 14,
         cat({bytes({0}), zeros(42), bytes({0x80, 0xFF, 0xFE, 0xFD}), zeros(8), kTail}), 55,
         check<TBlackBox>([](const TBlackBox &b) { EXPECT_FALSE(b.isCustomized()); })},
        {"event of version 5", EVENT, 0, 5,
         cat({bytes({2, 0, 0, 0, 'h', 'i'}), bytes({3, 0, 0, 0}), zeros(24), bytes({9}), bytes({0x0F, 1, 0}), zeros(16), kTail}),
         54, check<TEvent>([](const TEvent &e) {
             EXPECT_EQ("hi", e.getMessage());
             EXPECT_EQ(3, e.getContents().getResourceQuantities().get(TGameResourceType(0)));
             EXPECT_EQ(std::vector<TArtifact>{TArtifact(9)}, e.getContents().getArtifacts());
             EXPECT_TRUE(e.getBAllowPlayer(TPlayer(3)));
             EXPECT_FALSE(e.getBAllowPlayer(TPlayer(4)));
             EXPECT_TRUE(e.getBAllowComputer());
             EXPECT_FALSE(e.getBCancelAfterVisit());
             EXPECT_FALSE(e.getBCustomGuardians());
         })},
        {"event of version 6 has the full layout", EVENT, 0, 6,
         cat({bytes({0}), kCustomContents, bytes({0xFE, 1, 0}), zeros(4), kTail}), 71, check<TEvent>([](const TEvent &e) {
             EXPECT_EQ(1000, e.getContents().getExperienceBonus());
             EXPECT_EQ((std::vector<SpellID>{SpellID(10), SpellID(20)}), e.getContents().getSpells());
             EXPECT_FALSE(e.getBAllowPlayer(TPlayer(0)));
             EXPECT_TRUE(e.getBAllowPlayer(TPlayer(1)));
             EXPECT_TRUE(e.getBAllowComputer());
             EXPECT_FALSE(e.getBCancelAfterVisit());
         })},
        {"event of version 5 without an artifact", EVENT, 0, 5,
         cat({zeros(4), zeros(28), bytes({0xFF}), bytes({0xFF, 0, 1}), zeros(16), kTail}), 52,
         check<TEvent>([](const TEvent &e) { EXPECT_FALSE(e.isCustomized()); })},
        {"holy grail of version 2 reads nothing", HOLY_GRAIL, 0, 2, kTail, 0,
         check<THolyGrail>([](const THolyGrail &g) { EXPECT_EQ(0u, g.getRadius()); })},
        {"holy grail of version 3 reads its radius", HOLY_GRAIL, 0, 3, cat({bytes({9, 0, 0, 0}), kTail}), 4,
         check<THolyGrail>([](const THolyGrail &g) { EXPECT_EQ(9u, g.getRadius()); })},
        {"shrine of version 10 reads nothing", SHRINE1, 0, 10, kTail, 0,
         check<TShrine>([](const TShrine &s) { EXPECT_EQ(eSpellNone, s.getSpell()); })},
        {"shrine of version 11 reads its spell", SHRINE1, 0, 11, cat({bytes({spellOfLevel(1), 0, 0, 0}), kTail}), 4,
         check<TShrine>([](const TShrine &s) { EXPECT_EQ(SpellID(spellOfLevel(1)), s.getSpell()); })},
        {"sign text of 151 characters is cut to 150", SIGN, 0, 14, cat({bytes({151, 0, 0, 0}), zeros(151, 's'), zeros(4), kTail}),
         159, check<TSign>([](const TSign &s) { EXPECT_EQ(std::string(150, 's'), s.getText()); })},
        {"a tab in a stored sign text becomes a space", SIGN, 0, 14, cat({bytes({3, 0, 0, 0}), "a\tb", zeros(4), kTail}), 11,
         check<TSign>([](const TSign &s) { EXPECT_EQ("a b", s.getText()); })},
        {"scholar with a random reward ignores the value", SCHOLAR, 0, 14, cat({bytes({0xFF, 0x7F}), zeros(6), kTail}), 8,
         check<TScholar>([](const TScholar &s) {
             EXPECT_FALSE(s.isCustomized());
             EXPECT_EQ(SpellID(15), s.getSpell());
         })},
        {"monster quantity 5000 reads as 4000", MONSTER, 0, 14, cat({bytes({0x88, 0x13, 2, 0, 0, 0, 0, 0}), kTail}), 8,
         check<TMonster>([](const TMonster &m) { EXPECT_EQ(4000u, m.getQuantity()); })},
        {"monster amounts are limited to 0..99999", MONSTER, 0, 14,
         cat({bytes({0, 0, 2, 1}), zeros(4), bytes({0xFB, 0xFF, 0xFF, 0xFF}), bytes({0xA0, 0x86, 0x01, 0}), zeros(20),
              bytes({0xFF, 0, 0, 0, 0}), kTail}),
         41, check<TMonster>([](const TMonster &m) {
             EXPECT_EQ(0u, m.getResourceQuantity(TGameResourceType(0)));
             EXPECT_EQ(99999u, m.getResourceQuantity(TGameResourceType(1)));
         })},
        {"monster flag bytes of any non-zero value", MONSTER, 0, 14, cat({bytes({0, 0, 2, 0, 9, 0x80, 0, 0}), kTail}), 8,
         check<TMonster>([](const TMonster &m) {
             EXPECT_TRUE(m.getBNeverFlees());
             EXPECT_TRUE(m.getBNeverGrows());
         })},
    };
    return cases;
}

// The readers check stored values against the rules tables (artifact
// classes, spell levels), so these read with the generated tables loaded.
class OldLayout : public ::testing::TestWithParam<OldLayoutCase> {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

TEST_P(OldLayout, ReadsTheFieldsOfItsVersion)
{
    const OldLayoutCase &c = GetParam();
    size_t consumed = 0;
    TTestObjectPtr object = readRecord(makeTestTemplate(c.type, c.extra), c.input, c.version, &consumed);
    EXPECT_EQ(c.consumed, consumed);
    c.check(*object);
}

INSTANTIATE_TEST_SUITE_P(VersionGates, OldLayout, ::testing::ValuesIn(oldLayoutCases()),
                         [](const ::testing::TestParamInfo<OldLayoutCase> &info) {
                             std::string n;
                             for (const char *p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

class ObjectRecordTruncated : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

// A record cut short anywhere fails with the stream's read failure.
TEST_F(ObjectRecordTruncated, EveryPrefixOfACustomisedRecordFails)
{
    for (const RecordCase &c : recordCases()) {
        TTestObjectPtr object = newObject(c.type, c.extra, c.owner);
        if (c.customise)
            c.customise(*object);
        std::string full = writeRecord(*object);
        for (size_t n = 0; n < full.size(); ++n)
            EXPECT_THROW(readRecord(object->getObjectType(), full.substr(0, n)), TRawIStream::TReadFailure)
                << c.name << " cut to " << n << " bytes";
    }
}

} // namespace
