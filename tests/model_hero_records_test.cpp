// Hero, random hero and prison records: exact bytes, round trips, the limits
// a damaged record breaks, and the name text of the map's text export.
#include "support/GameData.h"
#include "support/TestObjectFactory.h"

#include "Hero.h"
#include "MapEditorText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HeroRecordTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadGameDataForTests();
        registerTestObjectReader({HERO}, &readTestObjectAs<TNonRandomHero>);
        registerTestObjectReader({RANDOM_HERO}, &readTestObjectAs<TRandomHero>);
        registerTestObjectReader({PRISON}, &readTestObjectAs<TPrison>);
    }

    static TObjectType heroTemplate(int heroClass) { return makeTestTemplate(HERO, heroClass); }
    static TObjectType randomTemplate() { return makeTestTemplate(RANDOM_HERO); }
    static TObjectType prisonTemplate() { return makeTestTemplate(PRISON); }

    // An artifact other than the spell book and a slot that allows it.
    static void findSlotArtifact(TArtifact *pArtifact, TArtifactSlot *pSlot)
    {
        for (int a = 1; a < kNumArtifacts; ++a)
            for (int s = 0; s < kNumArtifactSlots - 1; ++s)
                if (artifactAllowedInSlot(TArtifact(a), TArtifactSlot(s))) {
                    *pArtifact = TArtifact(a);
                    *pSlot = TArtifactSlot(s);
                    return;
                }
        FAIL() << "the generated artifact table allows no artifact in slots 0..16";
    }

    // An artifact and a slot that does not allow it.
    static void findForbiddenSlot(TArtifact *pArtifact, TArtifactSlot *pSlot)
    {
        for (int a = 1; a < kNumArtifacts; ++a)
            for (int s = 0; s < kNumArtifactSlots; ++s)
                if (!artifactAllowedInSlot(TArtifact(a), TArtifactSlot(s))) {
                    *pArtifact = TArtifact(a);
                    *pSlot = TArtifactSlot(s);
                    return;
                }
        FAIL() << "every artifact is allowed everywhere";
    }

    // A hero of class 3, prototype 2 (hero 26) with every custom value set.
    static TTestObject<TNonRandomHero> customisedHero()
    {
        TTestObject<TNonRandomHero> hero(heroTemplate(3), TPlayer(1), 2u);
        hero.setBCustomName(true);
        hero.setName("Vessa Dunn");
        hero.setExperience(1000);
        hero.setBCustomPortrait(true);
        hero.setPortrait(7);
        THeroPrototype::TSecondarySkills skills;
        skills[TSecondarySkill(3)] = TSkillMastery(2);
        skills[TSecondarySkill(1)] = TSkillMastery(1);
        hero.setBCustomSecondarySkills(true);
        hero.setSecondarySkills(skills);
        TArmy army;
        army[0].setCreatureType(TCreatureType(5));
        army[0].setQuantity(1000);
        hero.setBCustomArmy(true);
        hero.setArmy(army);
        hero.setBGroupedFormation(true);
        THeroPrototype::TArtifactContainer artifacts;
        artifacts.setSlot(TArtifactSlot(17), TArtifact(0));
        artifacts.setBackpack({TArtifact(4), TArtifact(4), TArtifact(9)});
        hero.setBCustomArtifacts(true);
        hero.setArtifacts(artifacts);
        hero.setPatrol(3);
        return hero;
    }
};

// The bytes after the owner of a hero with nothing customised.
std::string plainHeroTail(int heroID)
{
    return bytes({heroID & 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}) + zeros(16);
}

TEST_F(HeroRecordTest, DefaultRecordsOfEveryKind)
{
    TTestObject<TNonRandomHero> hero(heroTemplate(3), TPlayer(1), 2u);
    TTestObject<TRandomHero> randomHero(randomTemplate(), TPlayer(7));
    TTestObject<TPrison> prison(prisonTemplate(), THeroClass(5), 2u);
    struct Case {
        const char *what;
        const TGameObject &object;
        std::string expected;
    } cases[] = {
        {"fixed-class hero 26 of player 1", hero, bytes({1}) + plainHeroTail(26)},
        {"random hero of player 7 (id -1)", randomHero, bytes({7}) + plainHeroTail(-1)},
        {"prison holding hero 42, no owner", prison, bytes({0xFF}) + plainHeroTail(42)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hex(writeRecord(c.object)), hex(c.expected));
        EXPECT_EQ(writeRecord(c.object).size(), 29u);
        EXPECT_FALSE(c.object.isCustomized());
    }
}

TEST_F(HeroRecordTest, CustomisedRecordIsExactAndRoundTrips)
{
    TTestObject<TNonRandomHero> hero = customisedHero();
    const std::string expected =
        bytes({1, 26, 1}) + bytes({10, 0, 0, 0}) + "Vessa Dunn" + bytes({0xE8, 0x03, 0, 0}) + bytes({1, 7}) +
        bytes({1, 2, 0, 0, 0, 1, 1, 3, 2}) +                             // skills in ascending order
        bytes({1, 5, 0xE8, 0x03}) +                                        // custom army flag, first stack
        bytes({0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}) +
        bytes({1}) +                                                       // grouped
        bytes({1}) + zeros(17, 0xFF) + bytes({0}) +                        // artifacts: slot 17 holds the book
        bytes({3, 0, 4, 4, 9}) +                                           // backpack
        bytes({3}) + zeros(16);
    const std::string record = writeRecord(hero);
    EXPECT_EQ(hex(record), hex(expected));

    TTestObjectPtr back = readRecord(heroTemplate(3), record);
    const TNonRandomHero &read = dynamic_cast<const TNonRandomHero &>(*back);
    EXPECT_EQ(read.getProtoNum(), 2u);
    EXPECT_EQ(read.getOwner(), TPlayer(1));
    EXPECT_EQ(read.getName(), "Vessa Dunn");
    EXPECT_EQ(read.getSecondarySkills(), hero.getSecondarySkills());
    EXPECT_EQ(read.getArmy(), hero.getArmy());
    EXPECT_EQ(read.getArtifacts(), hero.getArtifacts());
    EXPECT_EQ(read.getPatrol(), 3);
    EXPECT_EQ(hex(writeRecord(read)), hex(record));
}

TEST_F(HeroRecordTest, EveryKindWritesReadsAndWritesTheSameBytes)
{
    TTestObject<TNonRandomHero> hero = customisedHero();
    TTestObject<TRandomHero> randomHero(randomTemplate(), TPlayer(2));
    randomHero.setBCustomName(true);
    randomHero.setName("Ondrel");
    randomHero.setExperience(99999999);
    TTestObject<TPrison> prison(prisonTemplate(), THeroClass(15), 7u);
    prison.setBCustomPortrait(true);
    prison.setPortrait(kNumHeroPortraits - 1);
    prison.setBGroupedFormation(true);
    struct Case {
        const char *what;
        TObjectType type;
        const TGameObject &object;
    } cases[] = {
        {"hero", heroTemplate(3), hero},
        {"random hero", randomTemplate(), randomHero},
        {"prison", prisonTemplate(), prison},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = writeRecord(c.object);
        size_t consumed = 0;
        TTestObjectPtr back = readRecord(c.type, first, 14, &consumed);
        EXPECT_EQ(consumed, first.size());
        EXPECT_EQ(hex(writeRecord(*back)), hex(first));
        EXPECT_TRUE(back->isCustomized());
    }
}

TEST_F(HeroRecordTest, ReaderTurnsTheHeroIdIntoClassAndPrototype)
{
    // Prison: hero 42 is class 5, prototype 2.
    TTestObjectPtr prison = readRecord(prisonTemplate(), bytes({0xFF}) + plainHeroTail(42));
    const TPrison &p = dynamic_cast<const TPrison &>(*prison);
    EXPECT_EQ(p.getClass(), THeroClass(5));
    EXPECT_EQ(p.getProtoNum(), 2u);
    EXPECT_EQ(p.getIndivID(), THeroID(42));
    // Without a custom portrait the class's first portrait is kept.
    EXPECT_EQ(p.getCustomPortrait(), 40);

    // A random hero keeps prototype 0 whatever id was stored.
    TTestObjectPtr random = readRecord(randomTemplate(), bytes({3}) + plainHeroTail(17));
    EXPECT_EQ(dynamic_cast<const THero &>(*random).getProtoNum(), 0u);
    EXPECT_EQ(dynamic_cast<const THero &>(*random).getIndivID(), THeroID(-1));

    TTestObjectPtr hero = readRecord(heroTemplate(4), bytes({0}) + plainHeroTail(39));
    const THero &h = dynamic_cast<const THero &>(*hero);
    EXPECT_EQ(h.getProtoNum(), 7u);
    EXPECT_EQ(h.getCustomPortrait(), 32);
    EXPECT_EQ(h.getPortrait(), 39);  // the prototype's own portrait
}

TEST_F(HeroRecordTest, NewHeroesGetTheirDefaultPortrait)
{
    TTestObject<TNonRandomHero> hero(heroTemplate(6), TPlayer(0), 1u);
    TTestObject<TPrison> prison(prisonTemplate(), THeroClass(6), 1u);
    EXPECT_EQ(hero.getCustomPortrait(), 48);
    EXPECT_EQ(prison.getCustomPortrait(), 0);
    EXPECT_EQ(hero.getPortrait(), 49);
}

TEST_F(HeroRecordTest, LongBackpackKeepsItsFirst64Artifacts)
{
    std::string record = bytes({0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}) + zeros(18, 0xFF) + bytes({70, 0});
    for (int i = 0; i < 70; ++i)
        record += static_cast<char>(i % 3 + 1);
    record += bytes({0xFF}) + zeros(16) + "next";
    size_t consumed = 0;
    TTestObjectPtr back = readRecord(heroTemplate(1), record, 14, &consumed);
    EXPECT_EQ(consumed, record.size() - 4);  // every stored artifact is consumed
    const THero &hero = dynamic_cast<const THero &>(*back);
    ASSERT_EQ(hero.getArtifacts().getBackpack().size(), 64u);
    EXPECT_EQ(hero.getArtifacts().getBackpack()[63], TArtifact(63 % 3 + 1));

    // A negative count is an empty backpack.
    std::string negative = bytes({0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}) + zeros(18, 0xFF) + bytes({0xFE, 0xFF}) +
                           bytes({0xFF}) + zeros(16);
    TTestObjectPtr empty = readRecord(heroTemplate(1), negative);
    EXPECT_TRUE(dynamic_cast<const THero &>(*empty).getArtifacts().getBackpack().empty());
}

struct RejectCase {
    const char *what;
    int type;
    int extra;
    std::string record;
    const char *field;
};

// The record of hero 8 (class 1) with one part replaced.
std::string heroWith(const std::string &afterOwnerAndId)
{
    return bytes({0, 8}) + afterOwnerAndId;
}

const std::string kNoArtifacts = bytes({0, 0, 0xFF}) + zeros(16);  // grouped, artifacts flag, patrol, reserved

TEST_F(HeroRecordTest, DamagedRecordsAreRefused)
{
    const std::string plainAfterName = bytes({0, 0, 0, 0, 0, 0, 0}) + kNoArtifacts;
    TArtifact artifact = TArtifact(0);
    TArtifactSlot slot = TArtifactSlot(0);
    ASSERT_NO_FATAL_FAILURE(findForbiddenSlot(&artifact, &slot));
    std::string badSlot = zeros(18, 0xFF);
    badSlot[static_cast<size_t>(slot)] = static_cast<char>(artifact);

    const RejectCase cases[] = {
        {"owner 8", HERO, 1, bytes({8, 8}) + bytes({0}) + plainAfterName, "owner"},
        {"owner -2", HERO, 1, bytes({0xFE, 8}) + bytes({0}) + plainAfterName, "owner"},
        {"name over 12 characters", HERO, 1,
         heroWith(bytes({1, 13, 0, 0, 0}) + "Thirteen char" + plainAfterName), "name"},
        {"name with a newline", HERO, 1, heroWith(bytes({1, 3, 0, 0, 0}) + "a\nb" + plainAfterName), "name"},
        {"name with a tab", HERO, 1, heroWith(bytes({1, 3, 0, 0, 0}) + "a\tb" + plainAfterName), "name"},
        {"experience negative", HERO, 1, heroWith(bytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}) + kNoArtifacts), "experience"},
        {"experience over 99,999,999", HERO, 1,
         heroWith(bytes({0, 0x00, 0xE1, 0xF5, 0x05, 0, 0, 0}) + kNoArtifacts), "experience"},
        {"nine secondary skills", HERO, 1,
         heroWith(bytes({0, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 0}) +
                  kNoArtifacts),
         "secondary skill count"},
        {"negative skill count", HERO, 1, heroWith(bytes({0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0}) + kNoArtifacts),
         "secondary skill count"},
        {"repeated skill", HERO, 1, heroWith(bytes({0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 4, 1, 4, 2, 0}) + kNoArtifacts),
         "repeated secondary skill"},
        {"skill 28", HERO, 1, heroWith(bytes({0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 28, 1, 0}) + kNoArtifacts), "secondary skill"},
        {"mastery 0", HERO, 1, heroWith(bytes({0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 4, 0, 0}) + kNoArtifacts), "skill mastery"},
        {"mastery 4", HERO, 1, heroWith(bytes({0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 4, 4, 0}) + kNoArtifacts), "skill mastery"},
        {"army creature 118", HERO, 1,
         heroWith(bytes({0, 0, 0, 0, 0, 0, 0, 1, 118, 1, 0}) + zeros(18) + kNoArtifacts), ""},
        {"slot artifact 127", HERO, 1,
         heroWith(bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 127}) + zeros(17, 0xFF) + bytes({0, 0, 0xFF}) + zeros(16)),
         "artifact"},
        {"slot artifact -2", HERO, 1,
         heroWith(bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xFE}) + zeros(17, 0xFF) + bytes({0, 0, 0xFF}) + zeros(16)),
         "artifact"},
        {"artifact in a slot that refuses it", HERO, 1,
         heroWith(bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}) + badSlot + bytes({0, 0, 0xFF}) + zeros(16)), "artifact slot"},
        {"backpack artifact 127", HERO, 1,
         heroWith(bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}) + zeros(18, 0xFF) + bytes({1, 0, 127, 0xFF}) + zeros(16)),
         "backpack artifact"},
        {"hero id of another class", HERO, 1, bytes({0, 16, 0}) + plainAfterName, "hero id"},
        {"hero id below the class", HERO, 1, bytes({0, 7, 0}) + plainAfterName, "hero id"},
        {"hero class 16 in the template", HERO, 16, bytes({0, 8, 0}) + plainAfterName, "hero class"},
        {"prison without a hero (-1)", PRISON, 0, bytes({0xFF, 0xFF, 0}) + plainAfterName, "hero id"},
        {"prison hero 128", PRISON, 0, bytes({0xFF, 0x80, 0}) + plainAfterName, "hero id"},
        {"portrait 130", HERO, 1, heroWith(bytes({0, 0, 0, 0, 0, 1, 130, 0, 0}) + kNoArtifacts), "portrait"},
        {"patrol -2", HERO, 1, heroWith(bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE}) + zeros(16)), "patrol"},
    };
    for (const RejectCase &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readRecord(makeTestTemplate(c.type, c.extra), c.record);
            ADD_FAILURE() << "accepted";
        } catch (const TDamagedRecord &e) {
            if (*c.field != '\0') {
                EXPECT_EQ(e.getField(), c.field);
            }
        }
    }
}

TEST_F(HeroRecordTest, TruncatedRecordFailsToRead)
{
    const std::string record = writeRecord(customisedHero());
    for (size_t cut : {size_t(0), size_t(1), size_t(5), record.size() / 2, record.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(readRecord(heroTemplate(3), record.substr(0, cut)), TRuntimeError);
    }
}

TEST_F(HeroRecordTest, CustomisationFollowsEveryOwnProperty)
{
    struct Case {
        const char *what;
        void (*change)(THero &);
    } cases[] = {
        {"custom name flag", [](THero &h) { h.setBCustomName(true); }},
        {"custom portrait flag", [](THero &h) { h.setBCustomPortrait(true); }},
        {"custom skills flag", [](THero &h) { h.setBCustomSecondarySkills(true); }},
        {"custom army flag", [](THero &h) { h.setBCustomArmy(true); }},
        {"custom artifacts flag", [](THero &h) { h.setBCustomArtifacts(true); }},
        {"experience", [](THero &h) { h.setExperience(1); }},
        {"grouped formation", [](THero &h) { h.setBGroupedFormation(true); }},
        {"patrol", [](THero &h) { h.setPatrol(0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TTestObject<TNonRandomHero> hero(heroTemplate(0), TPlayer(0), 0u);
        EXPECT_FALSE(hero.isCustomized());
        c.change(hero);
        EXPECT_TRUE(hero.isCustomized());
    }
    // Custom values without their flag change nothing.
    TTestObject<TNonRandomHero> hero(heroTemplate(0), TPlayer(0), 0u);
    hero.setName("Unflagged");
    EXPECT_FALSE(hero.isCustomized());
    EXPECT_EQ(hero.getName(), hero.getDefaultName());
}

TEST_F(HeroRecordTest, FindsArtifactsInSlotsAndBackpack)
{
    TArtifact artifact = TArtifact(0);
    TArtifactSlot slot = TArtifactSlot(0);
    ASSERT_NO_FATAL_FAILURE(findSlotArtifact(&artifact, &slot));
    TTestObject<TNonRandomHero> hero(heroTemplate(2), TPlayer(0), 0u);
    THeroPrototype::TArtifactContainer artifacts;
    artifacts.setSlot(slot, artifact);
    artifacts.setBackpack({TArtifact(100)});
    hero.setArtifacts(artifacts);
    EXPECT_FALSE(hero.getBHasArtifact(artifact));  // flag clear: the prototype's artifacts count
    hero.setBCustomArtifacts(true);
    EXPECT_TRUE(hero.getBHasArtifact(artifact));
    EXPECT_TRUE(hero.getBHasArtifact(TArtifact(100)));
    EXPECT_FALSE(hero.getBHasArtifact(TArtifact(101)));
}

TEST_F(HeroRecordTest, SettersStopOnValuesOutsideTheirLimits)
{
    TTestObject<TNonRandomHero> hero(heroTemplate(2), TPlayer(0), 0u);
    EXPECT_DEATH(hero.setName("Thirteen char"), "isValidName");
    EXPECT_DEATH(hero.setExperience(100000000), "experience");
    EXPECT_DEATH(hero.setProtoNum(8), "protoNum");
    THeroPrototype::TArtifactContainer artifacts;
    EXPECT_DEATH(artifacts.setSlot(TArtifactSlot(18), TArtifact(0)), "slot");
    EXPECT_DEATH(artifacts.setBackpack({TArtifact(127)}), "artifact");
    EXPECT_DEATH(TTestObject<TPrison>(prisonTemplate(), THeroClass(16), 0u), "heroClass");
    EXPECT_DEATH(TTestObject<TNonRandomHero>(makeTestTemplate(TOWN, 0), TPlayer(0), 0u), "HERO");
    // The record keeps the patrol in one signed byte and the portrait table
    // holds 130 portraits.
    EXPECT_DEATH(hero.setPatrol(128), "patrol");
    EXPECT_DEATH(hero.setPatrol(-2), "patrol");
    EXPECT_DEATH(hero.setPortrait(-1), "portrait");
    EXPECT_DEATH(hero.setPortrait(kNumHeroPortraits), "portrait");
    hero.setPatrol(127);
    hero.setBCustomPortrait(true);
    hero.setPortrait(kNumHeroPortraits - 1);
    TTestObjectPtr read = readRecord(heroTemplate(2), writeRecord(hero));
    EXPECT_EQ(dynamic_cast<THero &>(*read).getPatrol(), 127);
    EXPECT_EQ(dynamic_cast<THero &>(*read).getCustomPortrait(), kNumHeroPortraits - 1);
}

// ---------------------------------------------------------------------------
// Text export and import

std::string nameBlock(const std::string &name)
{
    return std::string(kNameStr) + ":\n" + name + "\n";
}

TEST_F(HeroRecordTest, NameTextRoundTripsForEveryKind)
{
    TTestObject<TNonRandomHero> hero(heroTemplate(1), TPlayer(0), 3u);
    TTestObject<TRandomHero> randomHero(randomTemplate(), TPlayer(0));
    TTestObject<TPrison> prison(prisonTemplate(), THeroClass(9), 3u);
    THero *heroes[] = {&hero, &randomHero, &prison};
    for (THero *h : heroes) {
        SCOPED_TRACE(h->getType());
        EXPECT_FALSE(h->hasText());
        EXPECT_EQ(exportObjectText(*h), "");
        importObjectText(*h, "");  // reads nothing
        h->setBCustomName(true);
        h->setName("Kellan Voss");
        EXPECT_TRUE(h->hasText());
        const std::string text = exportObjectText(*h);
        EXPECT_EQ(text, nameBlock("Kellan Voss"));
        h->setName("Other");
        importObjectText(*h, text);
        EXPECT_EQ(h->getName(), "Kellan Voss");
    }
}

TEST_F(HeroRecordTest, ImportCutsLongNamesAndRefusesBadLines)
{
    TTestObject<TNonRandomHero> hero(heroTemplate(1), TPlayer(0), 3u);
    hero.setBCustomName(true);
    hero.setName("Before");
    importObjectText(hero, nameBlock("Twenty characters!!!"));
    EXPECT_EQ(hero.getName(), "Twenty chara");
    importObjectText(hero, nameBlock("Tab\there"));
    EXPECT_EQ(hero.getName(), "Tab here");

    const std::string bad[] = {
        nameBlock("   "),
        nameBlock("\t\t"),
        nameBlock(""),
        std::string(kNameStr) + ": \nName\n",
        std::string(kNameStr) + "\nName\n",
        "",
        std::string(kNameStr) + ":\n",
    };
    for (const std::string &text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(importObjectText(hero, text), TGameObject::TImportTextFailure);
    }
}

// A record may carry the custom-name flag with an empty name; such a hero
// has no name text, so exporting and importing it changes nothing.
TEST_F(HeroRecordTest, BlankCustomNameHasNoTextAndRoundTrips)
{
    TTestObjectPtr back = readRecord(heroTemplate(1), heroWith(bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + kNoArtifacts));
    THero &hero = dynamic_cast<THero &>(*back);
    EXPECT_TRUE(hero.getBCustomName());
    EXPECT_EQ(hero.getName(), "");
    EXPECT_FALSE(hero.hasText());
    const std::string text = exportObjectText(hero);
    EXPECT_EQ(text, "");
    const std::string before = writeRecord(hero);
    importObjectText(hero, text);
    EXPECT_EQ(hex(writeRecord(hero)), hex(before));
}

} // namespace
