// The hero class and prototype tables and the town type tables, as built
// from the generated game folder.
#include "support/GameData.h"

#include "Hero.h"
#include "MapEditorText.h"
#include "ObjectType.h"
#include "ResourceManager.h"
#include "TextResource.h"
#include "Town.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class HeroTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }

    static std::string line(const char *member, int i)
    {
        TResourcePtr<TTextResource> text(ResourceManager::GetText(member));
        EXPECT_NE(text.get(), nullptr) << member;
        return text.get() ? text->GetText(i) : "";
    }

    static std::string cell(const char *member, int row, int column)
    {
        TResourcePtr<TSpreadsheetResource> sheet(ResourceManager::GetSpreadsheet(member));
        EXPECT_NE(sheet.get(), nullptr) << member;
        return sheet.get() ? sheet->GetSpreadsheet(row, column) : "";
    }
};

TEST_F(HeroTablesTest, ClassEntriesFollowTheirHeroes)
{
    TObjectTypeTable templates("heroes.txt");
    ASSERT_EQ(templates.size(), 17u);
    for (int c = 0; c < kNumHeroClasses; ++c) {
        SCOPED_TRACE(c);
        const THero::TClassTraits &traits = THero::s_akClassTraits[c];
        EXPECT_FALSE(std::less<TObjectType>()(traits.m_objType, templates[c]) || std::less<TObjectType>()(templates[c], traits.m_objType));
        EXPECT_EQ(traits.m_objType.getExtra(), c);
        EXPECT_EQ(traits.m_firstHero, THeroID(c * 8));
        EXPECT_EQ(traits.m_townType, TTownType(c / 2));
        EXPECT_STREQ(traits.m_name, akHeroClassTraits[c].m_name);
        ASSERT_EQ(traits.m_numPrototypes, 8u);
        for (int k = 0; k < 8; ++k) {
            const THeroPrototype &proto = traits.m_aPrototypes[k];
            EXPECT_EQ(proto.getName(), akHeroTraits[c * 8 + k].m_name);
            EXPECT_EQ(proto.getName(), cell("hotraits.txt", c * 8 + k + 2, 0));
            EXPECT_EQ(proto.getPortrait(), c * 8 + k);
            EXPECT_TRUE(proto.getArmy() == TArmy());
            EXPECT_TRUE(proto.getArtifacts().getBackpack().empty());
        }
    }
    // Entry 3: template 3, first hero 24, town type 1, heroes 24..31.
    EXPECT_EQ(THero::s_akClassTraits[3].m_firstHero, THeroID(24));
    EXPECT_EQ(THero::s_akClassTraits[3].m_townType, TTownType(1));
    EXPECT_EQ(THero::s_akClassTraits[3].m_aPrototypes[5].getPortrait(), 29);
}

TEST_F(HeroTablesTest, RandomClassHasOneUnknownPrototype)
{
    const THero::TClassTraits &traits = THero::s_akClassTraits[kNumHeroClasses];
    EXPECT_STREQ(traits.m_name, kRandomStr);
    EXPECT_NE(traits.m_name, kRandomStr);  // its own copy
    EXPECT_EQ(traits.m_firstHero, THeroID(-1));
    EXPECT_EQ(traits.m_townType, TTownType(kNumTownTypes));
    ASSERT_EQ(traits.m_numPrototypes, 1u);
    EXPECT_EQ(traits.m_aPrototypes[0].getName(), kUnknownStr);
    EXPECT_EQ(traits.m_aPrototypes[0].getPortrait(), -1);
    EXPECT_TRUE(traits.m_aPrototypes[0].getSecondarySkills().empty());
    EXPECT_EQ(traits.m_objType.getType(), RANDOM_HERO);
}

TEST_F(HeroTablesTest, PrototypeSkillsAndSpellBookComeFromTheHeroTable)
{
    struct Case {
        int hero;
        THeroPrototype::TSecondarySkills skills;
        bool book;
    } cases[] = {
        {0, {{TSecondarySkill(6), TSkillMastery(1)}, {TSecondarySkill(1), TSkillMastery(1)}}, false},
        {11, {{TSecondarySkill(7), TSkillMastery(2)}}, true},                   // second skill none
        {18, {{TSecondarySkill(1), TSkillMastery(2)}}, false},
        {49, {{TSecondarySkill(18), TSkillMastery(1)}, {TSecondarySkill(7), TSkillMastery(1)}}, false},
        {127, {{TSecondarySkill(7), TSkillMastery(1)}, {TSecondarySkill(11), TSkillMastery(1)}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hero);
        const THeroPrototype &proto = THero::s_akClassTraits[c.hero / 8].m_aPrototypes[c.hero % 8];
        EXPECT_EQ(proto.getSecondarySkills(), c.skills);
        EXPECT_EQ(proto.getArtifacts().getSlot(eArtifactSlotSpellbook), c.book ? eArtifactSpellbook : eArtifactNone);
    }
}

TEST_F(HeroTablesTest, SkillNameTables)
{
    for (int i = 0; i < kNumPrimarySkills; ++i)
        EXPECT_EQ(THero::s_akPrimarySkillTraits[i], line("priskill.txt", i));
    for (int i = 0; i < kNumMasteries; ++i)
        EXPECT_EQ(THero::s_akSkillMasteryTraits[i], line("skilllev.txt", i));
    for (int s = 0; s < kNumSecSkills; ++s)
        EXPECT_EQ(THero::s_akSecondarySkillTraits[s], akSSkillTraits[s].m_name);  // shared, not copied
}

// ---------------------------------------------------------------------------
// Town types

TEST_F(HeroTablesTest, TownTypeNames)
{
    for (int t = 0; t < kNumTownTypes; ++t)
        EXPECT_EQ(TTown::s_akTypeTraits[t].m_name, line("towntype.txt", t));
    EXPECT_STREQ(TTown::s_akTypeTraits[kNumTownTypes].m_name, kRandomTownStr);
}

TEST_F(HeroTablesTest, MageGuildLevelsByTownType)
{
    for (int t = 0; t <= kNumTownTypes; ++t) {
        SCOPED_TRACE(t);
        const TTown::TTypeTraits &traits = TTown::s_akTypeTraits[t];
        EXPECT_TRUE(traits.hasMageGuildLevel(0));
        EXPECT_TRUE(traits.hasMageGuildLevel(2));
        EXPECT_EQ(traits.hasMageGuildLevel(3), t != 6 && t != 7);
        EXPECT_EQ(traits.hasMageGuildLevel(4), t != 0 && t != 6 && t != 7);
    }
}

TEST_F(HeroTablesTest, WhichTypesHaveWhichBuildings)
{
    for (int t = 0; t <= kNumTownTypes; ++t) {
        SCOPED_TRACE(t);
        const TTown::TTypeTraits &traits = TTown::s_akTypeTraits[t];
        EXPECT_EQ(traits.getBuildingTraits(21).isDisallowed(), t != 6);
        EXPECT_EQ(traits.getBuildingTraits(33).isDisallowed(), t != 8);
        for (int b = 18; b <= 20; ++b)
            EXPECT_EQ(traits.getBuildingTraits(b).isDisallowed(), t == 8);
        // A building the type lacks requires nothing, and nothing requires it.
        for (int b = 0; b < TTown::kNumBuildings; ++b) {
            const TTown::TBuildingTraits &building = traits.getBuildingTraits(b);
            if (building.isDisallowed()) {
                EXPECT_EQ(building.getRequiredBuilding(), -1);
            } else if (building.getRequiredBuilding() >= 0) {
                EXPECT_FALSE(traits.getBuildingTraits(building.getRequiredBuilding()).isDisallowed()) << b;
            }
        }
    }
}

TEST_F(HeroTablesTest, BuildingTextsComeFromTheirRows)
{
    struct Case {
        int type;
        int building;
        const char *member;
        int row;
        int required;
    } cases[] = {
        {0, 0, "bldgneut.txt", 11, -1},
        {5, 2, "bldgneut.txt", 13, 1},
        {7, 7, "bldgneut.txt", 26, -1},
        {3, 9, "bldgspec.txt", 43, 8},
        {6, 21, "bldgspec.txt", 72, -1},
        {8, 33, "bldgspec.txt", 95, 31},
        {0, 20, "bldgspec.txt", 4, 37},
        {1, 37, "dwelling.txt", 19, 31},
        {8, 40, "dwelling.txt", 125, 39},
        {4, 34, "dwelling.txt", 60, 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.building));
        const TTown::TBuildingTraits &building = TTown::s_akTypeTraits[c.type].getBuildingTraits(c.building);
        ASSERT_FALSE(building.isDisallowed());
        EXPECT_EQ(building.getName(), cell(c.member, c.row, 0));
        EXPECT_EQ(building.getDescription(), cell(c.member, c.row, 1));
        EXPECT_EQ(building.getRequiredBuilding(), c.required);
    }
}

TEST_F(HeroTablesTest, GeneratorsNameTheirCreatures)
{
    struct Case {
        int type;
        int generator;
        int base;
    } cases[] = {
        {0, 0, 0}, {3, 6, 54}, {6, 2, 88}, {7, 0, 98}, {7, 2, 104}, {7, 3, 106}, {7, 4, 102}, {7, 6, 110},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.generator));
        const TTown::TGeneratorTraits *g = TTown::s_akTypeTraits[c.type].m_apGeneratorTraits[c.generator];
        EXPECT_STREQ(g->getBaseCreatureName(), GetArmyName(c.base, 1));
        EXPECT_STREQ(g->getUpgradeCreatureName(), GetArmyName(c.base + 1, 1));
    }
    for (int k = 0; k < TTown::s_kNumGeneratorTypes; ++k) {
        const TTown::TGeneratorTraits *g = TTown::s_akTypeTraits[kNumTownTypes].m_apGeneratorTraits[k];
        EXPECT_EQ(g->getBaseCreatureName(), line("crgenerc.txt", 2 * k));
        EXPECT_EQ(g->getUpgradeCreatureName(), line("crgenerc.txt", 2 * k + 1));
    }
}

} // namespace
