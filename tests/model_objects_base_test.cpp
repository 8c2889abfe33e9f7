// The object base (shared templates with use counts, copying through the
// allocator) and the shared value types with their records.

#include "BlackBox.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

unsigned int useCount(const TObjectType &t)
{
    const TGameObject::TObjectTypeMap &m = TGameObject::getObjectTypeMap();
    auto it = m.find(t);
    return it == m.end() ? 0u : it->second;
}

// Templates of a type number no other test uses, so that counts start at 0.
const TObjectType kTemplateA = makeTestTemplate(140, 1);
const TObjectType kTemplateB = makeTestTemplate(140, 2);

TEST(ObjectTemplates, EqualTemplatesShareOneEntryThatLeavesWithItsLastObject)
{
    size_t before = TGameObject::getObjectTypeMap().size();
    {
        TTestObject<TGenericObject> a(kTemplateA);
        TTestObject<TGenericObject> b(makeTestTemplate(140, 1));
        EXPECT_EQ(2u, useCount(kTemplateA));
        EXPECT_EQ(before + 1, TGameObject::getObjectTypeMap().size());
        EXPECT_EQ(&a.getObjectType(), &b.getObjectType()) << "one shared template";
        {
            TTestObject<TGenericObject> c(a);
            EXPECT_EQ(3u, useCount(kTemplateA));
        }
        EXPECT_EQ(2u, useCount(kTemplateA));
    }
    EXPECT_EQ(0u, useCount(kTemplateA));
    EXPECT_EQ(before, TGameObject::getObjectTypeMap().size());
}

TEST(ObjectTemplates, AssignmentMovesOneUseAndDropsAnUnusedTemplate)
{
    TTestObject<TGenericObject> a(kTemplateA);
    TTestObject<TGenericObject> b(kTemplateB);
    a = a;
    EXPECT_EQ(1u, useCount(kTemplateA));
    b = a;
    EXPECT_EQ(2u, useCount(kTemplateA));
    EXPECT_EQ(0u, useCount(kTemplateB)) << "B's last use is gone";
    EXPECT_EQ(140, b.getType());
    EXPECT_EQ(1, b.getExtra());
}

TEST(ObjectTemplates, CloneMakesAnIndependentCopyWithTheSameTemplate)
{
    TTestObject<TMonster> m(makeTestTemplate(MONSTER, 3));
    m.setQuantity(12);
    TTestObjectPtr copy(m.clone(testAllocator));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(2u, useCount(m.getObjectType()));
    auto &mc = dynamic_cast<TTestObject<TMonster> &>(*copy);
    EXPECT_EQ(12u, mc.getQuantity());
    mc.setQuantity(13);
    EXPECT_EQ(12u, m.getQuantity());
    EXPECT_EQ(nullptr, m.clone(nullAllocator));
    EXPECT_EQ(2u, useCount(m.getObjectType())) << "a failed clone leaves no use behind";
}

// ---------------------------------------------------------------------------
// Value type records

std::string recordOf(const std::function<void(TRawOStream &)> &write)
{
    std::stringbuf buf(std::ios::out);
    TRawOStream os(&buf);
    write(os);
    return buf.str();
}

template <class T>
T readBack(const std::string &bytes)
{
    std::stringbuf buf(bytes, std::ios::in);
    TRawIStream is(&buf);
    T value;
    is >> value;
    return value;
}

TEST(ValueRecords, CreatureStack)
{
    EXPECT_EQ(hex(bytes({0xFF, 0, 0})), hex(recordOf([](TRawOStream &os) { os << TCreatureStack(); })));
    TCreatureStack s(TCreatureType(5), 1000);
    EXPECT_EQ(hex(bytes({5, 0xE8, 0x03})), hex(recordOf([&](TRawOStream &os) { os << s; })));
    EXPECT_TRUE(readBack<TCreatureStack>(bytes({5, 0xE8, 0x03})) == s);
    EXPECT_TRUE(readBack<TCreatureStack>(bytes({117, 0x0F, 0x27})) == TCreatureStack(TCreatureType(117), 9999));
    EXPECT_TRUE(TCreatureStack(TCreatureType(5), 1) != s);
    EXPECT_TRUE(TCreatureStack(TCreatureType(4), 1000) != s);
}

TEST(ValueRecords, Army)
{
    std::string empty = recordOf([](TRawOStream &os) { os << TArmy(); });
    EXPECT_EQ(21u, empty.size());
    for (size_t i = 0; i < empty.size(); ++i)
        EXPECT_EQ(i % 3 == 0 ? '\xFF' : '\0', empty[i]);
    TArmy army;
    army[3] = TCreatureStack(TCreatureType(0), 1);
    std::string rec = recordOf([&](TRawOStream &os) { os << army; });
    EXPECT_TRUE(readBack<TArmy>(rec) == army);
    EXPECT_FALSE(army.isDefault());
}

TEST(ValueRecords, ResourceQuantities)
{
    TResourceQuantities q;
    int amounts[7] = {10, -5, 0, 0, 0, 0, 99999};
    for (int r = 0; r < 7; ++r)
        q.set(TGameResourceType(r), amounts[r]);
    std::string rec = recordOf([&](TRawOStream &os) { os << q; });
    ASSERT_EQ(28u, rec.size());
    EXPECT_EQ(hex(bytes({0xFB, 0xFF, 0xFF, 0xFF})), hex(rec.substr(4, 4)));
    EXPECT_TRUE(readBack<TResourceQuantities>(rec) == q);
    TResourceQuantities other = q;
    other.set(TGameResourceType(6), -99999);
    EXPECT_TRUE(other != q);
    EXPECT_TRUE(TResourceQuantities().isZero());
}

TEST(ValueRecords, PrimarySkillBonusesAndSecondarySkill)
{
    TPrimarySkillBonuses b;
    unsigned int v[4] = {1, 0, 99, 2};
    for (int s = 0; s < 4; ++s)
        b.set(TPrimarySkill(s), v[s]);
    EXPECT_EQ(hex(bytes({1, 0, 0x63, 2})), hex(recordOf([&](TRawOStream &os) { os << b; })));
    EXPECT_TRUE(readBack<TPrimarySkillBonuses>(bytes({1, 0, 0x63, 2})) == b);

    TSecondarySkillRecord r(TSecondarySkill(27), TSkillMastery(3));
    EXPECT_EQ(hex(bytes({0x1B, 3})), hex(recordOf([&](TRawOStream &os) { os << r; })));
    EXPECT_TRUE(readBack<TSecondarySkillRecord>(bytes({0x1B, 3})) == r);
    EXPECT_TRUE(TSecondarySkillRecord() == TSecondarySkillRecord(TSecondarySkill(0), eMasteryBasic));
}

TEST(ValueRecords, OutOfRangeValuesAreDamagedRecords)
{
    EXPECT_THROW(readBack<TCreatureStack>(bytes({118, 0, 0})), TDamagedRecord);
    EXPECT_THROW(readBack<TCreatureStack>(bytes({0xFE, 0, 0})), TDamagedRecord);
    EXPECT_THROW(readBack<TCreatureStack>(bytes({0, 0x10, 0x27})), TDamagedRecord);
    EXPECT_THROW(readBack<TResourceQuantities>(zeros(24) + bytes({0xA0, 0x86, 0x01, 0})), TDamagedRecord);
    EXPECT_THROW(readBack<TPrimarySkillBonuses>(bytes({0, 0, 0, 100})), TDamagedRecord);
    EXPECT_THROW(readBack<TSecondarySkillRecord>(bytes({28, 1})), TDamagedRecord);
    EXPECT_THROW(readBack<TSecondarySkillRecord>(bytes({0, 0})), TDamagedRecord);
    EXPECT_THROW(readBack<TSecondarySkillRecord>(bytes({0, 4})), TDamagedRecord);
}

// ---------------------------------------------------------------------------
// Setter preconditions stay active and stop the program.

using ObjectSettersDeathTest = ::testing::Test;

TEST_F(ObjectSettersDeathTest, RefuseValuesOutsideTheirRanges)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    TCreatureStack stack;
    EXPECT_DEATH(stack.setQuantity(10000), "quantity <= s_kMaxQuantity");
    EXPECT_DEATH(stack.setCreatureType(TCreatureType(118)), "kNumCreatureTypes");
    TResourceQuantities q;
    EXPECT_DEATH(q.set(TGameResourceType(0), 100000), "s_kMax");
    EXPECT_DEATH(q.set(TGameResourceType(7), 0), "kNumGameResourceTypes");
    TTestObject<TMonster> m(makeTestTemplate(MONSTER, 0));
    EXPECT_DEATH(m.setQuantity(4001), "s_kMaxQuantity");
    EXPECT_DEATH(m.setDisposition(5), "s_kNumDispositions");
    EXPECT_DEATH(m.setMessage("a\tb"), "find");
    TTestObject<TSign> sign(makeTestTemplate(SIGN, 0));
    EXPECT_DEATH(sign.setText(std::string(151, 'x')), "s_kMaxTextLen");
    TTestObject<TAbandonedMine> mine(makeTestTemplate(MINE, 7));
    EXPECT_DEATH(mine.setBIsPotentialResource(TGameResourceType(0), true), "eResourceWood");
    for (int r = 2; r < 7; ++r)
        mine.setBIsPotentialResource(TGameResourceType(r), false);
    EXPECT_DEATH(mine.setBIsPotentialResource(TGameResourceType(1), false), "any");
    EXPECT_DEATH({ TTestObject<TMonster> x(makeTestTemplate(MINE, 0)); }, "acceptsType");
    TBlackBox::TContents c;
    EXPECT_DEATH(c.setSecondarySkills(std::vector<TSecondarySkillRecord>(9)), "s_kMaxSecSkills");
    EXPECT_DEATH(c.setArtifacts(std::vector<TArtifact>(64, TArtifact(1))), "s_kMaxArtifacts");
    EXPECT_DEATH(c.setSpells({SpellID(3), SpellID(4), SpellID(3)}), "find");
    EXPECT_DEATH(c.setCreatureStacks({TCreatureStack()}), "eCreatureNone");
}

// ---------------------------------------------------------------------------
// Customisation rules that the record tables do not show.

TEST(ObjectCustomisation, MonsterDefaultsAgain)
{
    TTestObject<TMonster> m(makeTestTemplate(MONSTER, 0));
    m.setDisposition(3);
    EXPECT_TRUE(m.isCustomized());
    m.setDisposition(2);
    EXPECT_FALSE(m.isCustomized());
    m.setResourceQuantity(TGameResourceType(4), 1);
    EXPECT_TRUE(m.isCustomized());
}

TEST(ObjectCustomisation, EventFlags)
{
    TTestObject<TEvent> e(makeTestTemplate(EVENT, 0));
    EXPECT_FALSE(e.isCustomized());
    EXPECT_TRUE(e.hasText()) << "an event always takes part in the text export";
    e.setBAllowPlayer(TPlayer(0), false);
    EXPECT_TRUE(e.isCustomized());
    e.setBAllowPlayer(TPlayer(0), true);
    e.setBCancelAfterVisit(false);
    EXPECT_TRUE(e.isCustomized());
}

TEST(ObjectCustomisation, TreasureTextAndGuardians)
{
    TTestObject<TGameArtifact> a(makeTestTemplate(ARTIFACT, 1));
    EXPECT_FALSE(a.hasText());
    a.setBCustomGuardians(true);
    EXPECT_TRUE(a.isCustomized());
    EXPECT_FALSE(a.hasText()) << "guardians alone give no text";
    TTestObject<TSign> s(makeTestTemplate(SIGN, 0));
    EXPECT_TRUE(s.hasText()) << "a sign without text still has its block";
    EXPECT_FALSE(s.isCustomized());
}

// ---------------------------------------------------------------------------
// Black box contents are shared copy-on-write.

TEST(BlackBoxContents, CopiesShareUntilOneIsChanged)
{
    TTestObject<TBlackBox> box(makeTestTemplate(BLACK_BOX, 0));
    box.getPContents()->setExperienceBonus(500);
    TTestObjectPtr copy(box.clone(testAllocator));
    auto &copied = dynamic_cast<TBlackBox &>(*copy);
    const TBlackBox &constCopy = copied;
    const TBlackBox &constBox = box;
    EXPECT_EQ(constBox.getPContents(), constCopy.getPContents()) << "a copy shares the contents";

    copied.getPContents()->setExperienceBonus(700);
    EXPECT_NE(constBox.getPContents(), constCopy.getPContents());
    EXPECT_EQ(500, box.getContents().getExperienceBonus());
    EXPECT_EQ(700, copied.getContents().getExperienceBonus());

    // A box whose contents are no longer shared changes them in place.
    const TBlackBox::TContents *before = constBox.getPContents();
    box.getPContents()->setLuckBonus(1);
    EXPECT_EQ(before, constBox.getPContents());
}

TEST(BlackBoxContents, ListLimits)
{
    TBlackBox::TContents c;
    c.setSecondarySkills(std::vector<TSecondarySkillRecord>(8));
    c.setArtifacts(std::vector<TArtifact>(63, TArtifact(1)));
    c.setCreatureStacks(std::vector<TCreatureStack>(7, TCreatureStack(TCreatureType(1), 1)));
    std::vector<SpellID> all;
    for (int s = 0; s < kNumSpells; ++s)
        all.push_back(SpellID(s));
    c.setSpells(all);
    EXPECT_TRUE(c.isCustomized());

    TTestObject<TBlackBox> box(makeTestTemplate(BLACK_BOX, 0));
    *box.getPContents() = c;
    std::string rec = writeRecord(box);
    TTestObjectPtr back = readRecord(box.getObjectType(), rec);
    EXPECT_EQ(hex(rec), hex(writeRecord(*back)));
    EXPECT_EQ(70u, dynamic_cast<TBlackBox &>(*back).getContents().getSpells().size());
}

} // namespace
