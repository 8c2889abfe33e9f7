// Rules of the hero sheets' artifacts page, artifact dialog and secondary
// skills page, without their windows: places offered and taken, what Add
// allows, what a set written back keeps, and the skill slots' exclusion.

#include "HeroArtifactsRules.h"
#include "HeroSecSkillsRules.h"

#include "Artifact.h"
#include "support/ArtifactsAllowed.h"
#include "support/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

typedef THeroArtifactsRules::TContainer TContainer;
typedef THeroArtifactsRules::TRow TRow;
typedef THeroSecSkillsRules::TSkillMap TSkillMap;

class HeroPagesRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};


TArtifact firstIn(int slot)
{
    std::vector<TArtifact> allowed = artifactsAllowedIn(slot);
    EXPECT_FALSE(allowed.empty()) << "slot " << slot;
    return allowed.empty() ? TArtifact(2) : allowed.front();
}

// An artifact allowed in slot a but not in slot b.
TArtifact onlyInFirstOf(int a, int b)
{
    for (TArtifact artifact : artifactsAllowedIn(a))
        if (!artifactAllowedInSlot(artifact, TArtifactSlot(b)))
            return artifact;
    ADD_FAILURE() << "no artifact allowed in " << a << " but not in " << b;
    return TArtifact(2);
}

TContainer fullSet()
{
    TContainer set;
    for (int slot = 0; slot < kNumListedSlots; ++slot)
        set.setSlot(TArtifactSlot(slot), firstIn(slot));
    set.setBackpack(TContainer::TBackpack(THeroPrototype::s_kMaxBackpackSize, TArtifact(5)));
    return set;
}

TArtifactSlotSet slots(std::initializer_list<int> list)
{
    TArtifactSlotSet set;
    for (int s : list)
        set.insert(TArtifactSlot(s));
    return set;
}

// ------------------------------------------------------------ artifacts page

TEST_F(HeroPagesRulesTest, RowDataHoldsArtifactAndPlace)
{
    struct {
        int data;
        TArtifact artifact;
        int place;
    } cases[] = {{5 + 15 * 65536, TArtifact(5), 15}, {126 + 3 * 65536, TArtifact(126), 3},
                 {40 + 18 * 65536, TArtifact(40), kBackpackPlace}, {7 + 200 * 65536, TArtifact(7), kBackpackPlace}};
    for (const auto &c : cases) {
        TRow row = THeroArtifactsRules::decodeRowData(c.data);
        EXPECT_EQ(c.artifact, row.m_artifact) << c.data;
        EXPECT_EQ(c.place, row.m_place) << c.data;
    }
    EXPECT_EQ(9 + 18 * 65536, THeroArtifactsRules::rowData({TArtifact(9), kBackpackPlace}));
}

TEST_F(HeroPagesRulesTest, FullSlotsAndBackpackTurnAddOffAndOneRemovalTurnsItBackOn)
{
    // Filled through Add, row by row.
    THeroArtifactsRules added;
    added.init(true, TContainer(), TContainer());
    for (int slot = 0; slot < kNumListedSlots; ++slot) {
        ASSERT_TRUE(added.canAdd());
        added.add(firstIn(slot), slot);
    }
    for (unsigned int i = 0; i < THeroPrototype::s_kMaxBackpackSize; ++i) {
        ASSERT_TRUE(added.canAdd()) << i;
        added.add(TArtifact(5), kBackpackPlace);
    }
    EXPECT_FALSE(added.canAdd());
    EXPECT_EQ(0, added.getCurrentRow()); // the first addition made row 0 current

    // Opened full.
    THeroArtifactsRules opened;
    opened.init(true, fullSet(), TContainer());
    EXPECT_FALSE(opened.canAdd());
    EXPECT_EQ(80u, opened.getRows().size());
    EXPECT_TRUE(opened.getUnusedSlots().empty());
    EXPECT_EQ(64u, opened.getBackpackSize());

    struct {
        const char *what;
        int row;
        int firstPlace;
    } cases[] = {{"first slot", 0, 0}, {"a middle slot", 9, 9}, {"last listed slot", 15, 15},
                 {"a backpack row", 40, kBackpackPlace}};
    for (const auto &c : cases) {
        for (THeroArtifactsRules *rules : {&added, &opened}) {
            THeroArtifactsRules r = *rules;
            r.selectRow(c.row);
            r.remove();
            EXPECT_TRUE(r.canAdd()) << c.what;
            // The dialog to add offers only what was freed.
            TEditArtifactRules dlg(r.getUnusedSlots(), r.isBackpackFull());
            EXPECT_EQ(c.firstPlace, dlg.getPlace()) << c.what;
            EXPECT_EQ(std::vector<int>(1, c.firstPlace), dlg.getPlaces()) << c.what;
            r.add(dlg.getArtifact(), dlg.getPlace());
            EXPECT_FALSE(r.canAdd()) << c.what;
        }
    }
}

TEST_F(HeroPagesRulesTest, DialogOffersThePlaceFirstAndOnlyArtifactsAllowedThere)
{
    struct {
        const char *what;
        TArtifactSlotSet unused;
        bool backpackFull;
        bool change;
        TArtifact artifact;
        int place;
        std::vector<int> places;
        int chosenPlace;
    } cases[] = {
        {"add: the backpack first", slots({5, 3}), false, false, eArtifactNone, 0, {18, 3, 5}, 18},
        {"add with a full backpack: the lowest free slot", slots({12, 4, 9}), true, false, eArtifactNone, 0, {4, 9, 12}, 4},
        {"add with no free slot", slots({}), false, false, eArtifactNone, 0, {18}, 18},
        {"change in a full backpack: the backpack offered", slots({2}), true, true, TArtifact(30), 18, {18, 2}, 18},
        {"change at a slot: the slot offered", slots({1, 8}), true, true, firstIn(4), 4, {1, 4, 8}, 4},
        {"change at a slot with room in the backpack", slots({}), false, true, firstIn(6), 6, {18, 6}, 6},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TEditArtifactRules> dlg(
            c.change ? new TEditArtifactRules(c.unused, c.backpackFull, c.artifact, c.place)
                     : new TEditArtifactRules(c.unused, c.backpackFull));
        EXPECT_EQ(c.places, dlg->getPlaces()) << c.what;
        EXPECT_EQ(c.chosenPlace, dlg->getPlace()) << c.what;
        EXPECT_EQ(c.places[static_cast<unsigned>(dlg->getPlaceRow())], c.chosenPlace) << c.what;
        // Artifacts 0 and 1 never; every other one for the backpack; for a
        // slot exactly those it allows.
        std::vector<TArtifact> expected;
        for (int a = 2; a < kNumArtifacts; ++a)
            if (c.chosenPlace == kBackpackPlace || artifactAllowedInSlot(TArtifact(a), TArtifactSlot(c.chosenPlace)))
                expected.push_back(TArtifact(a));
        EXPECT_EQ(expected, dlg->getArtifacts()) << c.what;
        // Adding starts on the first artifact; changing on the artifact.
        EXPECT_EQ(c.change ? c.artifact : expected.front(), dlg->getArtifact()) << c.what;
        EXPECT_TRUE(dlg->canOK()) << c.what;
    }
}

TEST_F(HeroPagesRulesTest, APlaceThatRefusesTheChosenArtifactClearsTheChoice)
{
    const TArtifact ring = onlyInFirstOf(6, 3);
    const TArtifact helm = onlyInFirstOf(0, 6);
    TEditArtifactRules dlg(slots({0, 3, 6, 7}), false);
    const std::vector<int> places = {18, 0, 3, 6, 7};
    ASSERT_EQ(places, dlg.getPlaces());

    const auto rowOf = [&](TArtifact a) {
        const std::vector<TArtifact> &list = dlg.getArtifacts();
        return static_cast<int>(std::find(list.begin(), list.end(), a) - list.begin());
    };
    dlg.chooseArtifact(rowOf(ring));
    EXPECT_EQ(ring, dlg.getArtifact());

    dlg.choosePlace(3); // slot 6: allows the ring, which stays chosen
    EXPECT_EQ(ring, dlg.getArtifact());
    EXPECT_EQ(rowOf(ring), dlg.getArtifactRow());

    dlg.choosePlace(2); // slot 3 refuses it
    EXPECT_EQ(eArtifactNone, dlg.getArtifact());
    EXPECT_EQ(-1, dlg.getArtifactRow());
    EXPECT_FALSE(dlg.canOK());

    dlg.choosePlace(1); // slot 0: still nothing chosen until one is picked
    EXPECT_FALSE(dlg.canOK());
    dlg.chooseArtifact(rowOf(helm));
    EXPECT_TRUE(dlg.canOK());
    dlg.choosePlace(0); // the backpack takes anything
    EXPECT_EQ(helm, dlg.getArtifact());
    dlg.chooseArtifact(-1);
    EXPECT_FALSE(dlg.canOK());
}

TEST_F(HeroPagesRulesTest, RemovingSelectsTheSameIndexOrTheLastAndEmptyDisablesEditing)
{
    TContainer set;
    set.setBackpack({TArtifact(10), TArtifact(11), TArtifact(12), TArtifact(13)});
    THeroArtifactsRules r;
    r.init(true, set, TContainer());
    EXPECT_FALSE(r.canEdit());
    EXPECT_TRUE(r.canRemoveAll());

    struct {
        int select;
        int current;
        std::vector<int> left;
    } steps[] = {{1, 1, {10, 12, 13}}, {2, 1, {10, 12}}, {0, 0, {12}}, {0, -1, {}}};
    for (const auto &s : steps) {
        r.selectRow(s.select);
        EXPECT_TRUE(r.canEdit());
        r.remove();
        EXPECT_EQ(s.current, r.getCurrentRow());
        std::vector<int> left;
        for (const TRow &row : r.getRows())
            left.push_back(row.m_artifact);
        EXPECT_EQ(s.left, left);
    }
    EXPECT_FALSE(r.canEdit());
    EXPECT_FALSE(r.canRemoveAll());
    EXPECT_TRUE(r.canAdd());

    THeroArtifactsRules all;
    all.init(true, fullSet(), TContainer());
    all.selectRow(3);
    all.removeAll();
    EXPECT_EQ(-1, all.getCurrentRow());
    EXPECT_FALSE(all.canEdit());
    EXPECT_FALSE(all.canRemoveAll());
    EXPECT_EQ(16u, all.getUnusedSlots().size());
    EXPECT_EQ(0u, all.getBackpackSize());
}

TEST_F(HeroPagesRulesTest, MovingAnArtifactBetweenASlotAndTheBackpackMovesThePlace)
{
    const TArtifact helm = firstIn(0);
    TContainer set;
    set.setSlot(TArtifactSlot(0), helm);
    THeroArtifactsRules r;
    r.init(true, set, TContainer());
    r.selectRow(0);

    r.change(helm, kBackpackPlace);
    EXPECT_TRUE(r.getUnusedSlots().count(TArtifactSlot(0)));
    EXPECT_EQ(1u, r.getBackpackSize());
    TEditArtifactRules next(r.getUnusedSlots(), true);
    EXPECT_EQ(0, next.getPlace()); // the freed slot serves the next addition

    r.change(helm, 0);
    EXPECT_FALSE(r.getUnusedSlots().count(TArtifactSlot(0)));
    EXPECT_EQ(0u, r.getBackpackSize());
    r.ok(true, set);
    EXPECT_EQ(set, r.getResult());
    EXPECT_FALSE(r.wasModified());
}

TEST_F(HeroPagesRulesTest, CustomisationShowsTheStoredSetAndKeepsItWhileOff)
{
    TContainer defaults;
    defaults.setSlot(TArtifactSlot(1), firstIn(1));
    defaults.setSlot(eArtifactSlotSpellbook, eArtifactSpellbook);
    TContainer custom;
    custom.setBackpack({TArtifact(20)});

    THeroArtifactsRules r;
    r.init(false, custom, defaults);
    EXPECT_EQ((std::vector<TRow>{{firstIn(1), 1}}), r.getRows());
    EXPECT_TRUE(r.getHasSpellbook());
    EXPECT_FALSE(r.canAdd());
    EXPECT_FALSE(r.canRemoveAll());

    r.setCustom(true); // the stored custom set, not the defaults
    EXPECT_EQ((std::vector<TRow>{{TArtifact(20), kBackpackPlace}}), r.getRows());
    EXPECT_FALSE(r.getHasSpellbook());
    r.add(TArtifact(21), kBackpackPlace);
    r.setCustom(false);
    EXPECT_EQ(1u, r.getRows().size());
    r.setCustom(true); // as it was left
    EXPECT_EQ((std::vector<TRow>{{TArtifact(20), kBackpackPlace}, {TArtifact(21), kBackpackPlace}}), r.getRows());

    // Another prototype shows only while not customised.
    TContainer other;
    other.setSlot(TArtifactSlot(2), firstIn(2));
    r.setDefaults(other);
    EXPECT_EQ(2u, r.getRows().size());
    r.setCustom(false);
    EXPECT_EQ((std::vector<TRow>{{firstIn(2), 2}}), r.getRows());
    r.ok(false, custom);
    EXPECT_FALSE(r.getResultCustom());
    EXPECT_EQ(2u, r.getResult().getBackpack().size()); // the customised set is kept
    EXPECT_TRUE(r.wasModified());
}

TEST_F(HeroPagesRulesTest, WhatTheListCannotShowIsKeptWhateverIsEdited)
{
    const TArtifact engine = firstIn(16);
    ASSERT_TRUE(artifactAllowedInSlot(engine, TArtifactSlot(16)));
    TContainer stored;
    stored.setSlot(TArtifactSlot(16), engine);
    stored.setSlot(TArtifactSlot(3), firstIn(3));
    stored.setSlot(eArtifactSlotSpellbook, eArtifactSpellbook);
    stored.setBackpack({TArtifact(1), TArtifact(0), TArtifact(40)}); // 0 and 1 are never offered

    struct {
        const char *what;
        std::function<void(THeroArtifactsRules &)> edit;
        bool modified;
        bool spellbook;
        size_t backpack;
    } cases[] = {
        {"nothing", [](THeroArtifactsRules &) {}, false, true, 3},
        {"customisation off and on", [](THeroArtifactsRules &r) { r.setCustom(false); r.setCustom(true); }, false, true, 3},
        {"remove all", [](THeroArtifactsRules &r) { r.removeAll(); }, true, true, 0},
        {"one added", [](THeroArtifactsRules &r) { r.add(TArtifact(50), kBackpackPlace); }, true, true, 4},
        {"a row removed", [](THeroArtifactsRules &r) { r.selectRow(0); r.remove(); }, true, true, 3},
        {"spell book off", [](THeroArtifactsRules &r) { r.setHasSpellbook(false); }, true, false, 3},
        {"spell book off and on", [](THeroArtifactsRules &r) { r.setHasSpellbook(false); r.setHasSpellbook(true); }, false, true, 3},
        {"off after an edit", [](THeroArtifactsRules &r) { r.removeAll(); r.setCustom(false); }, true, true, 0},
    };
    for (const auto &c : cases) {
        THeroArtifactsRules r;
        r.init(true, stored, TContainer());
        c.edit(r);
        r.ok(true, stored);
        const TContainer &out = r.getResult();
        EXPECT_EQ(c.modified, r.wasModified()) << c.what;
        EXPECT_EQ(engine, out.getSlot(TArtifactSlot(16))) << c.what;
        EXPECT_EQ(c.spellbook ? eArtifactSpellbook : eArtifactNone, out.getSlot(eArtifactSlotSpellbook)) << c.what;
        EXPECT_EQ(c.backpack, out.getBackpack().size()) << c.what;
        if (!c.modified) {
            EXPECT_EQ(stored, out) << c.what;
        }
    }
}

TEST_F(HeroPagesRulesTest, ModifiedFlagIsSticky)
{
    THeroArtifactsRules r;
    r.init(true, TContainer(), TContainer());
    r.add(TArtifact(9), kBackpackPlace);
    r.ok(true, TContainer());
    EXPECT_TRUE(r.wasModified());
    r.selectRow(0);
    r.remove();
    r.ok(true, TContainer());
    EXPECT_TRUE(r.wasModified());
    EXPECT_EQ(TContainer(), r.getResult());
}

// ------------------------------------------------------------ skills page

TSkillMap skillMap(std::initializer_list<std::pair<int, int>> entries)
{
    TSkillMap map;
    for (const auto &e : entries)
        map[TSecondarySkill(e.first)] = TSkillMastery(e.second);
    return map;
}

void expectExclusion(const THeroSecSkillsRules &r, const std::string &where)
{
    std::set<int> held;
    for (unsigned int slot = 0; slot < kNumSkillSlots; ++slot) {
        const TSecondarySkill skill = r.getSlotSkill(slot);
        if (skill != kNoSkill) {
            EXPECT_TRUE(held.insert(skill).second) << where << ": skill " << skill << " held twice";
        }
        EXPECT_EQ(skill == kNoSkill, r.getMasteryRow(slot) == -1) << where << " slot " << slot;
    }
    for (unsigned int slot = 0; slot < kNumSkillSlots; ++slot) {
        std::vector<TSecondarySkill> expected(1, kNoSkill);
        for (int s = 0; s < kNumSecSkills; ++s) {
            bool other = false;
            for (unsigned int o = 0; o < kNumSkillSlots; ++o)
                other = other || (o != slot && r.getSlotSkill(o) == s);
            if (!other)
                expected.push_back(TSecondarySkill(s));
        }
        const std::vector<TSecondarySkill> offered = r.getOfferedSkills(slot);
        EXPECT_EQ(expected, offered) << where << " slot " << slot;
        EXPECT_NE(offered.end(), std::find(offered.begin(), offered.end(), r.getSlotSkill(slot))) << where;
    }
}

TEST_F(HeroPagesRulesTest, SkillSlotsNeverShareASkillAfterAnySequenceOfPicks)
{
    for (unsigned int seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        THeroSecSkillsRules r;
        r.init(true, skillMap({{4, 2}, {9, 3}}), TSkillMap());
        expectExclusion(r, "seed " + std::to_string(seed) + " start");
        for (int step = 0; step < 150; ++step) {
            const unsigned int slot = random() % kNumSkillSlots;
            const std::vector<TSecondarySkill> offered = r.getOfferedSkills(slot);
            const TSecondarySkill before = r.getSlotSkill(slot);
            const int beforeMastery = r.getMasteryRow(slot);
            const TSecondarySkill pick = offered[random() % offered.size()];
            r.setSlotSkill(slot, pick);
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            if (pick == before)
                EXPECT_EQ(beforeMastery, r.getMasteryRow(slot)) << where;
            else
                EXPECT_EQ(pick == kNoSkill ? -1 : 0, r.getMasteryRow(slot)) << where; // reset on change
            if (pick != kNoSkill && random() % 2)
                r.setMasteryRow(slot, static_cast<int>(random() % 3));
            expectExclusion(r, where);
        }
        r.ok(true, TSkillMap());
        const TSkillMap out = r.getResult();
        EXPECT_LE(out.size(), kNumSkillSlots);
        for (const auto &entry : out)
            EXPECT_NE(kNoSkill, entry.first);
    }
}

TEST_F(HeroPagesRulesTest, MasteryResetsWhenTheSkillChanges)
{
    THeroSecSkillsRules r;
    r.init(true, skillMap({{5, 3}}), TSkillMap());
    EXPECT_EQ(2, r.getMasteryRow(0));
    struct {
        TSecondarySkill skill;
        int masteryRow;
        bool masteryEnabled;
    } steps[] = {{TSecondarySkill(5), 2, true}, {TSecondarySkill(7), 0, true}, {kNoSkill, -1, false},
                 {TSecondarySkill(5), 0, true}};
    for (const auto &s : steps) {
        r.setSlotSkill(0, s.skill);
        EXPECT_EQ(s.masteryRow, r.getMasteryRow(0)) << s.skill;
        EXPECT_EQ(s.masteryEnabled, r.isMasteryEnabled(0)) << s.skill;
        if (s.skill != kNoSkill)
            r.setMasteryRow(0, 2);
    }
}

TEST_F(HeroPagesRulesTest, GapsBetweenSkillSlotsCloseUpOnWrite)
{
    THeroSecSkillsRules r;
    r.init(true, TSkillMap(), TSkillMap());
    r.setSlotSkill(5, TSecondarySkill(3));
    r.setSlotSkill(0, TSecondarySkill(20));
    r.setMasteryRow(0, 2);
    r.ok(false, TSkillMap());
    EXPECT_TRUE(r.wasModified());
    EXPECT_TRUE(r.getResultCustom());
    EXPECT_EQ(skillMap({{3, 1}, {20, 3}}), r.getResult());

    THeroSecSkillsRules reopened;
    reopened.init(true, r.getResult(), TSkillMap());
    EXPECT_EQ(TSecondarySkill(3), reopened.getSlotSkill(0));
    EXPECT_EQ(TSecondarySkill(20), reopened.getSlotSkill(1));
    EXPECT_EQ(2, reopened.getMasteryRow(1));
    for (unsigned int slot = 2; slot < kNumSkillSlots; ++slot)
        EXPECT_EQ(kNoSkill, reopened.getSlotSkill(slot));
}

TEST_F(HeroPagesRulesTest, SkillCustomisationShowsTheStoredSetAndKeepsItWhileOff)
{
    const TSkillMap defaults = skillMap({{1, 1}, {2, 2}});
    THeroSecSkillsRules r;
    r.init(false, TSkillMap(), defaults);
    EXPECT_EQ(TSecondarySkill(1), r.getSlotSkill(0));
    EXPECT_FALSE(r.isSkillEnabled());
    EXPECT_FALSE(r.isMasteryEnabled(0));

    r.setCustom(true); // an empty stored set: eight empty slots
    for (unsigned int slot = 0; slot < kNumSkillSlots; ++slot)
        EXPECT_EQ(kNoSkill, r.getSlotSkill(slot));
    EXPECT_TRUE(r.isSkillEnabled());
    r.setSlotSkill(2, TSecondarySkill(11));
    r.setCustom(false);
    EXPECT_EQ(TSecondarySkill(2), r.getSlotSkill(1));
    r.setDefaults(skillMap({{6, 3}}));
    EXPECT_EQ(TSecondarySkill(6), r.getSlotSkill(0));
    r.setCustom(true);
    EXPECT_EQ(kNoSkill, r.getSlotSkill(0));
    EXPECT_EQ(TSecondarySkill(11), r.getSlotSkill(2));
    r.ok(false, TSkillMap());
    EXPECT_EQ(skillMap({{11, 1}}), r.getResult());
    EXPECT_TRUE(r.wasModified());
}

TEST_F(HeroPagesRulesTest, SkillSetsTheSlotsCannotShowGoBackUnchangedUnlessEdited)
{
    // Ten skills, a mastery no row names: the slots show the first eight,
    // the odd mastery as basic.
    TSkillMap stored;
    for (int s = 0; s < 10; ++s)
        stored[TSecondarySkill(s * 2)] = TSkillMastery(1 + s % 3);
    stored[TSecondarySkill(2)] = TSkillMastery(7);

    THeroSecSkillsRules r;
    r.init(true, stored, TSkillMap());
    EXPECT_EQ(TSecondarySkill(14), r.getSlotSkill(7));
    EXPECT_EQ(0, r.getMasteryRow(1));
    expectExclusion(r, "opened");
    r.ok(true, stored);
    EXPECT_FALSE(r.wasModified());
    EXPECT_EQ(stored, r.getResult());

    THeroSecSkillsRules edited;
    edited.init(true, stored, TSkillMap());
    edited.setSlotSkill(7, kNoSkill);
    edited.ok(true, stored);
    EXPECT_TRUE(edited.wasModified());
    EXPECT_EQ(7u, edited.getResult().size());
    EXPECT_EQ(eMasteryBasic, edited.getResult().at(TSecondarySkill(2)));
}

} // namespace
