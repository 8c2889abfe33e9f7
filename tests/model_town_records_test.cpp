// Town records: exact bytes, old layouts, round trips, the limits a damaged
// record breaks, building and spell rules, the visiting hero's copy, and the
// town's text in the map's text export.
#include "support/GameData.h"
#include "support/TestObjectFactory.h"

#include "Hero.h"
#include "MapEditorText.h"
#include "Town.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TownRecordTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadGameDataForTests();
        registerTestObjectReader({TOWN, RANDOM_TOWN}, &readTestObjectAs<TTown>);
        registerTestObjectReader({HERO}, &readTestObjectAs<TNonRandomHero>);
        registerTestObjectReader({RANDOM_HERO}, &readTestObjectAs<TRandomHero>);
    }

    static TObjectType townTemplate(int type) { return makeTestTemplate(TOWN, type); }
    static TObjectType randomTownTemplate() { return makeTestTemplate(RANDOM_TOWN); }

    // A spell that a town of the type can offer, or -1.
    static int offeredSpell(const TTown &town)
    {
        for (int s = 0; s < kNumSpells; ++s)
            if (town.canOfferSpell(SpellID(s)))
                return s;
        return -1;
    }
};

// The default record after the owner: no name, no garrison flag, spread
// formation, no custom buildings, fort built, no spells, no events, reserved.
std::string defaultTail()
{
    return bytes({0, 0, 0, 0, 1}) + zeros(9) + zeros(4) + zeros(3);
}

TTown::TTimedEvent sampleEvent(const std::string &name)
{
    TTown::TTimedEvent event;
    event.setName(name);
    event.setMessage("Harvest\nfestival");
    event.setFirstOccurence(300);
    event.setSubsequentInterval(7);
    TTown::TBuildMask mask;
    mask.set(0);
    mask.set(40);
    event.setBuildMask(mask);
    TTown::TGeneratorBonuses bonuses;
    bonuses.set(0, 1);
    bonuses.set(6, 9999);
    event.setGeneratorBonuses(bonuses);
    return event;
}

TEST_F(TownRecordTest, DefaultRecordsOfFixedAndRandomTowns)
{
    TTestObject<TTown> town(townTemplate(2), TPlayer(3));
    TTestObject<TTown> random(randomTownTemplate(), ePlayerNone);
    EXPECT_EQ(hex(writeRecord(town)), hex(bytes({3}) + defaultTail()));
    EXPECT_EQ(hex(writeRecord(random)), hex(bytes({0xFF}) + defaultTail()));
    EXPECT_FALSE(town.isCustomized());
    EXPECT_EQ(random.getTownType(), TTownType(8));
    EXPECT_EQ(town.getTownType(), TTownType(2));
    EXPECT_STREQ(town.getTypeName(), TTown::s_akTypeTraits[2].m_name);
}

TEST_F(TownRecordTest, CustomisedRecordIsExact)
{
    TTestObject<TTown> town(townTemplate(0), TPlayer(0));
    town.setBCustomName(true);
    town.setName("Highmere");
    TArmy garrison;
    garrison[6].setCreatureType(TCreatureType(13));
    garrison[6].setQuantity(2);
    town.setBCustomGarrison(true);
    town.setGarrison(garrison);
    town.setBGroupedFormation(true);
    TTown::TBuildingStates states;
    states[0].setBBuilt(true);
    states[9].setBBuilt(true);
    states[3].setBDisabled(true);
    states[40].setBDisabled(true);
    town.setBCustomBuildings(true);
    town.setBuildingStates(states);
    const int spell = offeredSpell(town);
    ASSERT_GE(spell, 0);
    TTown::TSpellMask spells;
    spells.set(static_cast<size_t>(spell));
    town.setDisabledSpellsMask(spells);
    town.setTimedEvents({sampleEvent("Fair")});

    std::string spellBytes = zeros(9);
    spellBytes[static_cast<size_t>(spell / 8)] = static_cast<char>(1 << (spell % 8));
    std::string event = bytes({4, 0, 0, 0}) + "Fair" + bytes({16, 0, 0, 0}) + "Harvest\nfestival" + zeros(28) +
                        bytes({0xFF, 0, 0x2C, 0x01, 7, 0}) + zeros(16) +
                        bytes({0x01, 0, 0, 0, 0, 0x01}) +                       // builds 0 and 40
                        bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0x27}) + // bonuses
                        zeros(4);
    std::string garrisonBytes;
    for (int i = 0; i < 6; ++i)
        garrisonBytes += bytes({0xFF, 0, 0});
    garrisonBytes += bytes({13, 2, 0});
    const std::string record = bytes({0, 1, 8, 0, 0, 0}) + "Highmere" + bytes({1}) + garrisonBytes + bytes({1, 1}) +
                               bytes({0x01, 0x02, 0, 0, 0, 0}) +   // built: 0 and 9
                               bytes({0x08, 0, 0, 0, 0, 0x01}) +   // disabled: 3 and 40
                               spellBytes + bytes({1, 0, 0, 0}) + event + zeros(3);
    EXPECT_EQ(hex(writeRecord(town)), hex(record));
    TTestObjectPtr back = readRecord(townTemplate(0), record);
    EXPECT_EQ(hex(writeRecord(*back)), hex(record));
    const TTown &read = dynamic_cast<const TTown &>(*back);
    EXPECT_EQ(read.getTimedEvents().size(), 1u);
    EXPECT_TRUE(read.getTimedEvents()[0] == town.getTimedEvents()[0]);
    EXPECT_EQ(read.getName(), "Highmere");
}

TEST_F(TownRecordTest, OldLayoutsAlwaysCarryGarrisonAndBuildingMasks)
{
    // Version 6: no garrison flag and no buildings flag; both count as set.
    std::string record = bytes({2, 0}) + zeros(21) + bytes({0}) + bytes({0x08, 0, 0, 0, 0, 0}) + zeros(6) + zeros(9) +
                         zeros(4) + zeros(3);
    for (int version : {0, 4, 5, 6}) {
        SCOPED_TRACE(version);
        size_t consumed = 0;
        TTestObjectPtr back = readRecord(townTemplate(4), record, version, &consumed);
        EXPECT_EQ(consumed, record.size());
        const TTown &town = dynamic_cast<const TTown &>(*back);
        EXPECT_TRUE(town.getBCustomGarrison());
        EXPECT_TRUE(town.getBCustomBuildings());
        EXPECT_TRUE(town.getBuildingStates()[3].getBBuilt());
        EXPECT_EQ(town.getGarrison()[0].getCreatureType(), TCreatureType(0));
        // Written again in the present layout, with both flags.
        EXPECT_EQ(writeRecord(town).size(), record.size() + 2);
    }
    // Version 7 reads the flags.
    TTestObjectPtr v7 = readRecord(townTemplate(4), bytes({2}) + defaultTail(), 7);
    EXPECT_FALSE(dynamic_cast<const TTown &>(*v7).getBCustomGarrison());
}

TEST_F(TownRecordTest, FortByteWhenBuildingsAreNotCustomised)
{
    TTestObjectPtr withoutFort = readRecord(townTemplate(0), bytes({0, 0, 0, 0, 0, 0}) + zeros(9) + zeros(4) + zeros(3));
    const TTown &town = dynamic_cast<const TTown &>(*withoutFort);
    EXPECT_FALSE(town.getBuildingStates()[3].getBBuilt());
    EXPECT_TRUE(town.isCustomized());  // a town without its fort differs from the default
}

TEST_F(TownRecordTest, StoredSpellBitsTheTownCannotOfferAreDropped)
{
    for (int type = 0; type <= kNumTownTypes; ++type) {
        SCOPED_TRACE(type);
        const TObjectType t = type < kNumTownTypes ? townTemplate(type) : randomTownTemplate();
        const std::string record = bytes({0, 0, 0, 0, 0, 1}) + zeros(9, 0xFF) + zeros(4) + zeros(3);
        TTestObjectPtr back = readRecord(t, record);
        const TTown &town = dynamic_cast<const TTown &>(*back);
        for (int s = 0; s < kNumSpells; ++s) {
            const TSpellTraits &spell = akSpellTraits[s];
            bool expected = spell.m_school != 0 && spell.m_level >= 1 && spell.m_level <= 5 &&
                            TTown::s_akTypeTraits[type].hasMageGuildLevel(static_cast<unsigned int>(spell.m_level - 1)) &&
                            (type == kNumTownTypes || spell.m_townGetsItChance[type] > 0);
            EXPECT_EQ(town.getDisabledSpellsMask().test(static_cast<size_t>(s)), expected) << "spell " << s;
        }
    }
}

TEST_F(TownRecordTest, BuildingDisabledFollowsRequirementChains)
{
    TTestObject<TTown> town(townTemplate(0), TPlayer(0));
    TTown::TBuildingStates states;
    states[22].setBDisabled(true);  // the first dwelling
    town.setBuildingStates(states);
    // Flag clear: nothing counts as disabled.
    for (int b = 0; b < TTown::kNumBuildings; ++b)
        EXPECT_FALSE(town.getBIsBuildingDisabled(b));
    town.setBCustomBuildings(true);
    // 23 requires 22; 26 requires 25 requires 22 in town type 0.
    EXPECT_TRUE(town.getBIsBuildingDisabled(22));
    EXPECT_TRUE(town.getBIsBuildingDisabled(23));
    EXPECT_TRUE(town.getBIsBuildingDisabled(26));
    EXPECT_FALSE(town.getBIsBuildingDisabled(28));
    EXPECT_FALSE(town.getBIsBuildingDisabled(0));
}

TEST_F(TownRecordTest, DamagedRecordsAreRefused)
{
    // Building 21 exists only for town type 6.
    struct Case {
        const char *what;
        int townType;
        int version;
        std::string record;
        const char *field;
    } cases[] = {
        {"owner 8", 0, 14, bytes({8}) + defaultTail(), "owner"},
        {"name with a newline", 0, 14, bytes({0, 1, 3, 0, 0, 0}) + "a\nb" + bytes({0, 0, 0, 1}) + zeros(16), "name"},
        {"name with a tab", 0, 14, bytes({0, 1, 3, 0, 0, 0}) + "a\tb" + bytes({0, 0, 0, 1}) + zeros(16), "name"},
        {"garrison quantity 10000", 0, 14, bytes({0, 0, 1, 1, 0x10, 0x27}) + zeros(18) + bytes({0, 0, 1}) + zeros(16), ""},
        {"building built and disabled", 0, 14,
         bytes({0, 0, 0, 0, 1}) + bytes({0x01, 0, 0, 0, 0, 0}) + bytes({0x01, 0, 0, 0, 0, 0}) + zeros(16),
         "building built and disabled"},
        {"built building the type lacks", 0, 14,
         bytes({0, 0, 0, 0, 1}) + bytes({0, 0, 0x20, 0, 0, 0}) + zeros(6) + zeros(16), "building the town type lacks"},
        {"51 town events", 0, 14, bytes({0, 0, 0, 0, 0, 1}) + zeros(9) + bytes({51, 0, 0, 0}), "town event count"},
        {"huge event count", 0, 14, bytes({0, 0, 0, 0, 0, 1}) + zeros(9) + bytes({0xFF, 0xFF, 0xFF, 0x7F}),
         "town event count"},
        {"generator bonus 10000", 0, 14,
         bytes({0, 0, 0, 0, 0, 1}) + zeros(9) + bytes({1, 0, 0, 0}) + zeros(8) + zeros(28) + bytes({0xFF, 0}) +
             zeros(4) + zeros(16) + zeros(6) + bytes({0x10, 0x27}) + zeros(12) + zeros(4) + zeros(3),
         "generator bonus"},
        {"negative generator bonus", 0, 14,
         bytes({0, 0, 0, 0, 0, 1}) + zeros(9) + bytes({1, 0, 0, 0}) + zeros(8) + zeros(28) + bytes({0xFF, 0}) +
             zeros(4) + zeros(16) + zeros(6) + bytes({0xFF, 0xFF}) + zeros(12) + zeros(4) + zeros(3),
         "generator bonus"},
        {"town type 8 in a fixed town's template", 8, 14, bytes({0}) + defaultTail(), "town type"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readRecord(townTemplate(c.townType), c.record, c.version);
            ADD_FAILURE() << "accepted";
        } catch (const TDamagedRecord &e) {
            if (*c.field != '\0') {
                EXPECT_EQ(e.getField(), c.field);
            }
        }
    }
}

// The custom-name flag may be set before a name is typed, so a saved town can
// carry the flag with an empty or blank name; such a map opens again with
// flag and name as stored, and writes the same record.
TEST_F(TownRecordTest, EmptyOrBlankCustomNameIsKept)
{
    for (const std::string name : {"", "  "}) {
        SCOPED_TRACE("name \"" + name + "\"");
        const std::string record =
            bytes({0, 1, static_cast<int>(name.size()), 0, 0, 0}) + name + bytes({0, 0, 0, 1}) + zeros(16);
        size_t consumed = 0;
        TTestObjectPtr back = readRecord(townTemplate(0), record, 14, &consumed);
        EXPECT_EQ(consumed, record.size());
        const TTown &town = dynamic_cast<const TTown &>(*back);
        EXPECT_TRUE(town.getBCustomName());
        EXPECT_EQ(town.getName(), name);
        EXPECT_EQ(hex(writeRecord(town)), hex(record));
    }

    // Made in the editor: flag set, name left empty; saved, reopened, saved.
    TTestObject<TTown> town(townTemplate(3), TPlayer(1));
    town.setBCustomName(true);
    const std::string first = writeRecord(town);
    TTestObjectPtr reopened = readRecord(townTemplate(3), first);
    EXPECT_TRUE(dynamic_cast<const TTown &>(*reopened).getBCustomName());
    EXPECT_EQ(hex(writeRecord(*reopened)), hex(first));
}

TEST_F(TownRecordTest, NegativeEventCountReadsNoEvents)
{
    TTestObjectPtr back = readRecord(townTemplate(0), bytes({0, 0, 0, 0, 0, 1}) + zeros(9) + bytes({0xFE, 0xFF, 0xFF, 0xFF}) + zeros(3));
    EXPECT_TRUE(dynamic_cast<const TTown &>(*back).getTimedEvents().empty());
}

TEST_F(TownRecordTest, LongStoredNameIsCut)
{
    TTestObjectPtr back = readRecord(townTemplate(0), bytes({0, 1, 15, 0, 0, 0}) + "Fifteen letters" + bytes({0, 0, 0, 1}) + zeros(16));
    EXPECT_EQ(dynamic_cast<const TTown &>(*back).getName(), "Fifteen lett");
}

TEST_F(TownRecordTest, CopyCarriesItsOwnVisitingHero)
{
    TTestObject<TTown> town(townTemplate(1), TPlayer(0));
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 2), TPlayer(0), 1u);
    hero.setExperience(500);
    town.setVisitingHero(&hero);
    ASSERT_NE(town.getPVisitingHero(), nullptr);
    EXPECT_NE(town.getPVisitingHero(), &hero);
    EXPECT_EQ(town.getPVisitingHero()->getExperience(), 500);
    EXPECT_TRUE(town.isCustomized());

    TTestObjectPtr copy(town.clone(testAllocator));
    TTown &copied = dynamic_cast<TTown &>(*copy);
    ASSERT_NE(copied.getPVisitingHero(), nullptr);
    EXPECT_NE(copied.getPVisitingHero(), town.getPVisitingHero());
    EXPECT_NE(dynamic_cast<const TNonRandomHero *>(copied.getPVisitingHero()), nullptr);
    copied.getPVisitingHero()->setExperience(7);
    EXPECT_EQ(town.getPVisitingHero()->getExperience(), 500);

    // The town's own copy given back to it: the hero stays as it was.
    town.getPVisitingHero()->setBCustomName(true);
    town.getPVisitingHero()->setName("Rusk");
    town.setVisitingHero(town.getPVisitingHero());
    ASSERT_NE(town.getPVisitingHero(), nullptr);
    EXPECT_EQ(town.getPVisitingHero()->getExperience(), 500);
    EXPECT_EQ(town.getPVisitingHero()->getName(), "Rusk");
    EXPECT_NE(dynamic_cast<const TNonRandomHero *>(town.getPVisitingHero()), nullptr);
    const TTown &constTown = town;
    town.setVisitingHero(constTown.getPVisitingHero());
    EXPECT_EQ(town.getPVisitingHero()->getName(), "Rusk");

    // Another hero replaces the copy.
    TTestObject<TRandomHero> other(makeTestTemplate(RANDOM_HERO), TPlayer(0));
    town.setVisitingHero(&other);
    EXPECT_NE(dynamic_cast<const TRandomHero *>(town.getPVisitingHero()), nullptr);

    town.setVisitingHero(nullptr);
    EXPECT_EQ(town.getPVisitingHero(), nullptr);

    TTestObject<TPrison> prison(makeTestTemplate(PRISON), THeroClass(0), 0u);
    EXPECT_DEATH(town.setVisitingHero(&prison), "TNonRandomHero");
}

TEST_F(TownRecordTest, SettersStopOnValuesOutsideTheirLimits)
{
    TTestObject<TTown> town(townTemplate(0), TPlayer(0));
    EXPECT_DEATH(town.setName("Thirteen char"), "isValidName");
    town.setBCustomName(true);
    EXPECT_DEATH(town.setName(" "), "isValidName");
    TTown::TBuildingStates states;
    states[21].setBBuilt(true);
    EXPECT_DEATH(town.setBuildingStates(states), "isDisallowed");
    TTown::TGeneratorBonuses bonuses;
    EXPECT_DEATH(bonuses.set(0, 10000), "s_kMax");
    EXPECT_DEATH(town.setTimedEvents(TTown::TTimedEvents(51)), "s_kMaxTimedEvents");
    EXPECT_DEATH(TTestObject<TTown>(makeTestTemplate(HERO, 0), TPlayer(0)), "TOWN");
}

// ---------------------------------------------------------------------------
// Text export and import

std::string heading(const char *typeName)
{
    char buf[256];
    SText::format(buf, sizeof buf, kVisitingHeroFmtStr, typeName);
    return std::string(buf) + ":";
}

TEST_F(TownRecordTest, TextHasNameHeroAndEvents)
{
    TTestObject<TTown> town(townTemplate(3), TPlayer(0));
    EXPECT_FALSE(town.hasText());

    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 5), TPlayer(0), 0u);
    town.setVisitingHero(&hero);
    EXPECT_FALSE(town.hasText());  // a hero without text gives the town none
    town.setTimedEvents({sampleEvent("Fair")});
    EXPECT_TRUE(town.hasText());

    town.setBCustomName(true);
    town.setName("Highmere");
    hero.setBCustomName(true);
    hero.setName("Rusk");
    town.setVisitingHero(&hero);
    const std::string expected = std::string(kNameStr) + ":\nHighmere\n" + "\n" + heading(THero::s_akClassTraits[5].m_name) +
                                 "\n" + kNameStr + ":\nRusk\n" + "\n" + kTimedEventsStr + ":\n" + "\n" + kNameStr +
                                 ":\nFair\n" + kMessageStr + ":\nHarvest\tfestival\n";
    const std::string text = exportObjectText(town);
    EXPECT_EQ(text, expected);

    TTestObjectPtr copy(town.clone(testAllocator));
    TTown &other = dynamic_cast<TTown &>(*copy);
    other.setName("Elsewhere");
    other.getPVisitingHero()->setName("Someone");
    importObjectText(other, text);
    EXPECT_EQ(other.getName(), "Highmere");
    EXPECT_EQ(other.getPVisitingHero()->getName(), "Rusk");
    EXPECT_EQ(hex(writeRecord(other)), hex(writeRecord(town)));
}

TEST_F(TownRecordTest, ImportRefusesEveryMismatch)
{
    TTestObject<TTown> town(randomTownTemplate(), TPlayer(0));
    town.setBCustomName(true);
    town.setName("Highmere");
    TTestObject<TRandomHero> hero(makeTestTemplate(RANDOM_HERO), TPlayer(0));
    hero.setBCustomName(true);
    hero.setName("Rusk");
    town.setVisitingHero(&hero);
    town.setTimedEvents({sampleEvent("Fair")});
    const std::string good = exportObjectText(town);
    EXPECT_NE(good.find(heading(hero.getTypeName())), std::string::npos);
    importObjectText(town, good);

    auto replaced = [&good](const std::string &from, const std::string &to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    const std::string bad[] = {
        replaced("Highmere", "   "),
        replaced(std::string(kNameStr) + ":", "Title:"),
        replaced("\n\n", "\nx\n"),
        replaced(heading(hero.getTypeName()), "Someone else:"),
        replaced(std::string(kTimedEventsStr) + ":", "Events"),
        replaced("\n\n" + std::string(kNameStr) + ":\nFair", "\n" + std::string(kNameStr) + ":\nFair"),
        replaced("Fair", " \t "),
        good.substr(0, good.size() / 2),
    };
    for (const std::string &text : bad) {
        SCOPED_TRACE(text);
        TTestObjectPtr copy(town.clone(testAllocator));
        EXPECT_THROW(importObjectText(*copy, text), TGameObject::TImportTextFailure);
    }
}

// A town event may come from a map without a name, and a town may carry the
// custom-name flag with a blank name: the export still gives one block per
// event and the import reads it back without changing anything.
TEST_F(TownRecordTest, TextRoundTripsWhateverTheReaderAccepts)
{
    TTestObject<TTown> town(townTemplate(5), TPlayer(0));
    town.setTimedEvents({sampleEvent(""), sampleEvent("Second")});
    town.setBCustomName(true);  // name stays empty
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 10), TPlayer(0), 2u);
    hero.setBCustomName(true);  // name stays empty
    town.setVisitingHero(&hero);

    const std::string record = writeRecord(town);
    const std::string text = exportObjectText(town);
    EXPECT_NE(text.find("Second"), std::string::npos);
    TTestObjectPtr copy(town.clone(testAllocator));
    importObjectText(*copy, text);
    EXPECT_EQ(hex(writeRecord(*copy)), hex(record));
}

} // namespace
