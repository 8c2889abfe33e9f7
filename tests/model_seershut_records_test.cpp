// Seer's huts: reward records of every kind, equivalence by double dispatch,
// ownership of the reward, and the limits a damaged record breaks.
#include "support/GameData.h"
#include "support/TestObjectFactory.h"

#include "SeersHut.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

typedef TSeersHut::TReward TReward;
typedef std::unique_ptr<TReward> TRewardPtr;

class SeersHutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadGameDataForTests();
        registerTestObjectReader({SEER}, &readTestObjectAs<TSeersHut>);
    }

    static TObjectType seerTemplate() { return makeTestTemplate(SEER); }

    static int artifactOfClass(bool special)
    {
        for (int a = 0; a < kNumArtifacts; ++a)
            if (((akArtifactTraits[a].m_class & ArtifactClassSpecial) != 0) == special)
                return a;
        return -1;
    }

    static TCreatureStack stack(int type, unsigned int quantity)
    {
        TCreatureStack s;
        s.setCreatureType(TCreatureType(type));
        s.setQuantity(quantity);
        return s;
    }
};

TEST_F(SeersHutTest, EveryRewardKindHasItsRecord)
{
    const int quest = artifactOfClass(false);
    ASSERT_GE(quest, 0);
    struct Case {
        const char *what;
        std::shared_ptr<TReward> reward;
        std::string values;  // code and values
    } cases[] = {
        {"experience", std::make_shared<TSeersHut::TExperienceReward>(99999999), bytes({1, 0xFF, 0xE0, 0xF5, 0x05})},
        {"mana", std::make_shared<TSeersHut::TManaReward>(999), bytes({2, 0xE7, 0x03, 0, 0})},
        {"morale", std::make_shared<TSeersHut::TMoraleReward>(3), bytes({3, 3})},
        {"luck", std::make_shared<TSeersHut::TLuckReward>(1), bytes({4, 1})},
        {"resource: type, then a 32-bit quantity", std::make_shared<TSeersHut::TResourceReward>(TGameResourceType(6), 99999),
         bytes({5, 6, 0x9F, 0x86, 0x01, 0})},
        {"primary skill: skill first, bonus second", std::make_shared<TSeersHut::TPrimarySkillReward>(TPrimarySkill(3), 99),
         bytes({6, 3, 99})},
        {"secondary skill", std::make_shared<TSeersHut::TSecondarySkillReward>(TSecondarySkill(27), TSkillMastery(3)),
         bytes({7, 27, 3})},
        {"artifact", std::make_shared<TSeersHut::TArtifactReward>(TArtifact(126)), bytes({8, 126})},
        {"spell", std::make_shared<TSeersHut::TSpellReward>(SpellID(69)), bytes({9, 69})},
        {"creature", std::make_shared<TSeersHut::TCreatureReward>(stack(5, 1000)), bytes({10, 5, 0xE8, 0x03})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TTestObject<TSeersHut> hut(seerTemplate());
        hut.setQuestArtifact(TArtifact(quest));
        hut.setQuestReward(c.reward.get());
        const std::string record = bytes({quest}) + c.values + zeros(2);
        EXPECT_EQ(hex(writeRecord(hut)), hex(record));
        size_t consumed = 0;
        TTestObjectPtr back = readRecord(seerTemplate(), record, 14, &consumed);
        EXPECT_EQ(consumed, record.size());
        const TSeersHut &read = dynamic_cast<const TSeersHut &>(*back);
        ASSERT_NE(read.getPQuestReward(), nullptr);
        EXPECT_TRUE(TReward::equivalent(*read.getPQuestReward(), *c.reward));
        EXPECT_EQ(hex(writeRecord(read)), hex(record));
        // The layout does not depend on the format version.
        TTestObjectPtr old = readRecord(seerTemplate(), record, 0);
        EXPECT_EQ(hex(writeRecord(*old)), hex(record));
    }
}

TEST_F(SeersHutTest, DefaultAndQuestOnlyHuts)
{
    TTestObject<TSeersHut> hut(seerTemplate());
    EXPECT_EQ(hex(writeRecord(hut)), hex(bytes({0xFF, 0, 0, 0})));
    EXPECT_FALSE(hut.isCustomized());
    EXPECT_FALSE(hut.hasText());

    const int quest = artifactOfClass(false);
    hut.setQuestArtifact(TArtifact(quest));
    EXPECT_TRUE(hut.isCustomized());
    const std::string record = bytes({quest, 0, 0, 0});
    EXPECT_EQ(hex(writeRecord(hut)), hex(record));
    TTestObjectPtr back = readRecord(seerTemplate(), record);
    EXPECT_EQ(dynamic_cast<const TSeersHut &>(*back).getPQuestReward(), nullptr);
    EXPECT_EQ(dynamic_cast<const TSeersHut &>(*back).getQuestArtifact(), TArtifact(quest));
}

TEST_F(SeersHutTest, EquivalenceNeedsTheSameKindAndEqualValues)
{
    const TSeersHut::TMoraleReward morale2(2);
    const TSeersHut::TLuckReward luck2(2);
    const TSeersHut::TMoraleReward morale3(3);
    const TSeersHut::TPrimarySkillReward attack5(TPrimarySkill(0), 5);
    const TSeersHut::TPrimarySkillReward defence5(TPrimarySkill(1), 5);
    const TSeersHut::TResourceReward wood10(TGameResourceType(0), 10);
    const TSeersHut::TResourceReward ore10(TGameResourceType(2), 10);
    const TSeersHut::TCreatureReward imps(stack(1, 10));
    const TSeersHut::TCreatureReward moreImps(stack(1, 11));
    const TSeersHut::TSecondarySkillReward skill(TSecondarySkill(4), TSkillMastery(1));
    const TSeersHut::TSecondarySkillReward skill2(TSecondarySkill(4), TSkillMastery(2));
    const TSeersHut::TSpellReward spell(SpellID(10));
    const TSeersHut::TArtifactReward artifact(TArtifact(10));
    const TSeersHut::TExperienceReward experience(10);
    const TSeersHut::TManaReward mana(10);
    struct Case {
        const TReward &a;
        const TReward &b;
        bool equivalent;
    } cases[] = {
        {morale2, TSeersHut::TMoraleReward(2), true},
        {morale2, luck2, false},
        {luck2, morale2, false},
        {morale2, morale3, false},
        {attack5, TSeersHut::TPrimarySkillReward(TPrimarySkill(0), 5), true},
        {attack5, defence5, false},
        {wood10, ore10, false},
        {wood10, TSeersHut::TResourceReward(TGameResourceType(0), 10), true},
        {imps, moreImps, false},
        {imps, TSeersHut::TCreatureReward(stack(1, 10)), true},
        {skill, skill2, false},
        {spell, artifact, false},
        {experience, mana, false},
        {experience, TSeersHut::TExperienceReward(10), true},
        {mana, TSeersHut::TManaReward(10), true},
        {spell, TSeersHut::TSpellReward(SpellID(10)), true},
        {artifact, TSeersHut::TArtifactReward(TArtifact(10)), true},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TReward::equivalent(cases[i].a, cases[i].b), cases[i].equivalent);
        EXPECT_EQ(TReward::equivalent(cases[i].b, cases[i].a), cases[i].equivalent);
    }
}

TEST_F(SeersHutTest, RewardIsOwnedCopiedAndKeptWhenEquivalent)
{
    const int quest = artifactOfClass(false);
    TTestObject<TSeersHut> hut(seerTemplate());
    hut.setQuestArtifact(TArtifact(quest));
    const TSeersHut::TLuckReward luck(2);
    hut.setQuestReward(&luck);
    const TReward *stored = hut.getPQuestReward();
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &luck);

    const TSeersHut::TLuckReward sameLuck(2);
    hut.setQuestReward(&sameLuck);
    EXPECT_EQ(hut.getPQuestReward(), stored);  // an equivalent reward keeps the present one

    TTestObjectPtr copy(hut.clone(testAllocator));
    const TSeersHut &copied = dynamic_cast<const TSeersHut &>(*copy);
    ASSERT_NE(copied.getPQuestReward(), nullptr);
    EXPECT_NE(copied.getPQuestReward(), stored);
    EXPECT_TRUE(TReward::equivalent(*copied.getPQuestReward(), luck));

    const TSeersHut::TMoraleReward morale(2);
    hut.setQuestReward(&morale);
    EXPECT_TRUE(TReward::equivalent(*hut.getPQuestReward(), morale));

    hut.setQuestArtifact(eArtifactNone);
    EXPECT_EQ(hut.getPQuestReward(), nullptr);
    EXPECT_FALSE(hut.isCustomized());

    EXPECT_EQ(TReward::clone(luck, nullAllocator), nullptr);
    TRewardPtr cloned(TReward::clone(luck, testAllocator));
    EXPECT_TRUE(TReward::equivalent(*cloned, luck));
}

TEST_F(SeersHutTest, SettersAndConstructorsStopOnValuesOutsideTheirLimits)
{
    TTestObject<TSeersHut> hut(seerTemplate());
    const TSeersHut::TLuckReward luck(1);
    EXPECT_DEATH(hut.setQuestReward(&luck), "eArtifactNone");
    EXPECT_DEATH(hut.setQuestArtifact(TArtifact(artifactOfClass(true))), "isValidQuestArtifact");
    EXPECT_DEATH(hut.setQuestArtifact(TArtifact(127)), "kNumArtifacts");
    EXPECT_DEATH(TSeersHut::TMoraleReward(4), "bonus");
    EXPECT_DEATH(TSeersHut::TExperienceReward(0), "bonus");
    EXPECT_DEATH(TSeersHut::TResourceReward(TGameResourceType(7), 1), "kNumGameResourceTypes");
    EXPECT_DEATH(TSeersHut::TResourceReward(TGameResourceType(0), 100000), "s_kMaxQuantity");
    EXPECT_DEATH(TSeersHut::TSpellReward(SpellID(70)), "kNumSpells");
    EXPECT_DEATH(TSeersHut::TSecondarySkillReward(TSecondarySkill(4), TSkillMastery(0)), "mastery");
    EXPECT_DEATH(TTestObject<TSeersHut>(makeTestTemplate(SIGN)), "SEER");
}

TEST_F(SeersHutTest, DamagedRecordsAreRefused)
{
    const int quest = artifactOfClass(false);
    const int special = artifactOfClass(true);
    ASSERT_GE(special, 0);
    struct Case {
        const char *what;
        std::string record;
        const char *field;
    } cases[] = {
        {"special quest artifact", bytes({special, 0, 0, 0}), "quest artifact"},
        {"quest artifact 127", bytes({127, 0, 0, 0}), "quest artifact"},
        {"quest artifact -2", bytes({0xFE, 0, 0, 0}), "quest artifact"},
        {"reward code 11", bytes({quest, 11, 0, 0}), "reward code"},
        {"reward code -1", bytes({quest, 0xFF, 0, 0}), "reward code"},
        {"reward without a quest artifact", bytes({0xFF, 3, 1, 0, 0}), "reward without quest artifact"},
        {"experience 0", bytes({quest, 1, 0, 0, 0, 0, 0, 0}), "experience reward"},
        {"experience 100,000,000", bytes({quest, 1, 0x00, 0xE1, 0xF5, 0x05, 0, 0}), "experience reward"},
        {"mana 1000", bytes({quest, 2, 0xE8, 0x03, 0, 0, 0, 0}), "mana reward"},
        {"morale 4", bytes({quest, 3, 4, 0, 0}), "morale reward"},
        {"luck 0", bytes({quest, 4, 0, 0, 0}), "luck reward"},
        {"resource type 7", bytes({quest, 5, 7, 1, 0, 0, 0, 0, 0}), "resource reward type"},
        {"resource quantity 0", bytes({quest, 5, 0, 0, 0, 0, 0, 0, 0}), "resource reward quantity"},
        {"resource quantity 100,000", bytes({quest, 5, 0, 0xA0, 0x86, 0x01, 0, 0, 0}), "resource reward quantity"},
        {"primary skill 4", bytes({quest, 6, 4, 1, 0, 0}), "primary skill reward"},
        {"primary skill bonus 100", bytes({quest, 6, 0, 100, 0, 0}), "primary skill reward bonus"},
        {"secondary skill 28", bytes({quest, 7, 28, 1, 0, 0}), "secondary skill reward"},
        {"mastery 4", bytes({quest, 7, 2, 4, 0, 0}), "secondary skill reward mastery"},
        {"artifact reward 127", bytes({quest, 8, 127, 0, 0}), "artifact reward"},
        {"spell 70", bytes({quest, 9, 70, 0, 0}), "spell reward"},
        {"creature 118", bytes({quest, 10, 118, 1, 0, 0, 0}), ""},
        {"creature quantity 10000", bytes({quest, 10, 1, 0x10, 0x27, 0, 0}), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readRecord(seerTemplate(), c.record);
            ADD_FAILURE() << "accepted";
        } catch (const TDamagedRecord &e) {
            if (*c.field != '\0') {
                EXPECT_EQ(e.getField(), c.field);
            }
        }
    }
    EXPECT_THROW(readRecord(seerTemplate(), bytes({quest, 1, 5, 0})), TRuntimeError);  // cut short
}

} // namespace
