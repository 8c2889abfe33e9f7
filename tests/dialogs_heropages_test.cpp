// The hero sheets' artifacts and secondary skills pages on the display:
// driven through their widgets inside a running hero sheet, with the
// artifact dialog answered from scheduled timeouts; what OK writes into the
// hero, and what it keeps.

#include "HeroArtifactsRules.h"
#include "HeroPropsArtifactsPage.h"
#include "HeroPropsSecSkillsPage.h"
#include "HeroPropsSheet.h"

#include "Artifact.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "cppbridge.h"
#include "support/ArtifactsAllowed.h"
#include "support/TestObjectFactory.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

typedef THeroPrototype::TArtifactContainer TContainer;

class HeroPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }

    static bool sensitive(const char *name) { return GTK_WIDGET_IS_SENSITIVE(testWidget(name)); }
    static bool active(const char *name) { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(testWidget(name))); }

    static void showPage(const char *page)
    {
        GtkNotebook *notebook = GTK_NOTEBOOK(testWidget("hero_props_notebook"));
        gtk_notebook_set_current_page(notebook, gtk_notebook_page_num(notebook, testWidget(page)));
        pumpPending();
    }

    static int listRows() { return GTK_CLIST(testWidget("hero_artifacts_list"))->rows; }
    static std::string listText(int row, int column)
    {
        gchar *text = nullptr;
        gtk_clist_get_text(GTK_CLIST(testWidget("hero_artifacts_list")), row, column, &text);
        return text != nullptr ? text : "";
    }

    // The texts of a combo's rows, and picking one as the user does.
    static std::vector<std::string> comboTexts(const char *combo)
    {
        std::vector<std::string> texts;
        for (GList *item = GTK_LIST(GTK_COMBO(testWidget(combo))->list)->children; item; item = item->next) {
            GtkWidget *label = gtk_bin_get_child(GTK_BIN(item->data));
            texts.push_back(gtk_label_get_text(GTK_LABEL(label)));
        }
        return texts;
    }
    static void pickRow(const char *combo, int row)
    {
        gtk_list_select_item(GTK_LIST(GTK_COMBO(testWidget(combo))->list), row);
        pumpPending();
    }
    static void pickText(const char *combo, const std::string &text)
    {
        const std::vector<std::string> texts = comboTexts(combo);
        auto it = std::find(texts.begin(), texts.end(), text);
        ASSERT_NE(texts.end(), it) << combo << ": " << text;
        pickRow(combo, static_cast<int>(it - texts.begin()));
    }
    static std::string entryText(const char *combo)
    {
        return gtk_entry_get_text(GTK_ENTRY(GTK_COMBO(testWidget(combo))->entry));
    }

    static std::string utf8(const char *gameText) { return gameTextToUtf8(gameText); }
};


TEST_F(HeroPagesTest, ArtifactsPageEditsThroughTheArtifactDialogAndKeepsSlot16)
{
    const TArtifact engine = artifactsAllowedIn(16).front();
    const TArtifact boots = artifactsAllowedIn(8).front();
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 3), TPlayer(1), 2u);
    TContainer stored;
    stored.setSlot(TArtifactSlot(16), engine);
    stored.setSlot(TArtifactSlot(8), boots);
    stored.setBackpack({TArtifact(40), TArtifact(41)});
    hero.setBCustomArtifacts(true);
    hero.setArtifacts(stored);

    // A refused artifact: the backpack's first offer, which slot 5 refuses.
    const TArtifact firstOffered = TArtifact(2);
    ASSERT_FALSE(artifactAllowedInSlot(firstOffered, TArtifactSlot(5)));
    const TArtifact forSlot5 = artifactsAllowedIn(5).front();

    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [&] {
        showPage("hero_artifacts_page");
        EXPECT_TRUE(active("hero_artifacts_customize"));
        ASSERT_EQ(3, listRows()); // slot 16 is not listed
        EXPECT_EQ(utf8(akArtifactTraits[boots].m_name), listText(0, 0));
        EXPECT_EQ(utf8(akArtifactSlotTraits[8].m_name), listText(0, 1));
        EXPECT_EQ(utf8(kBackpackStr), listText(2, 1));
        EXPECT_FALSE(active("hero_artifacts_has_spellbook"));
        EXPECT_TRUE(sensitive("hero_artifacts_add"));
        EXPECT_TRUE(sensitive("hero_artifacts_remall"));
        EXPECT_FALSE(sensitive("hero_artifacts_edit"));
        xtestClick(testWidget("hero_artifacts_add"));
    });
    answers.run("edit_artifact_dlg", [&] {
        // The backpack first, chosen, with its first artifact.
        const std::vector<std::string> places = comboTexts("edit_artifact_where_combo");
        ASSERT_EQ(16u, places.size()); // the backpack and the 15 free listed slots
        EXPECT_EQ(utf8(kBackpackStr), places[0]);
        EXPECT_EQ(utf8(kBackpackStr), entryText("edit_artifact_where_combo"));
        EXPECT_EQ(utf8(akArtifactTraits[firstOffered].m_name), entryText("edit_artifact_artifact_combo"));
        EXPECT_TRUE(sensitive("edit_artifact_ok"));
        // Slot 5 refuses it: no choice, no OK, until one is picked.
        pickText("edit_artifact_where_combo", utf8(akArtifactSlotTraits[5].m_name));
        EXPECT_FALSE(sensitive("edit_artifact_ok"));
        EXPECT_EQ("", entryText("edit_artifact_artifact_combo"));
        EXPECT_EQ(artifactsAllowedIn(5).size(), comboTexts("edit_artifact_artifact_combo").size());
        pickText("edit_artifact_artifact_combo", utf8(akArtifactTraits[forSlot5].m_name));
        EXPECT_TRUE(sensitive("edit_artifact_ok"));
        xtestClick(testWidget("edit_artifact_ok"));
    });
    answers.when(
        "the artifact dialog gone and its artifact listed",
        [] { return !isOnScreen(testWidget("edit_artifact_dlg")) && listRows() == 4; },
        [] {
            EXPECT_EQ(utf8(akArtifactSlotTraits[5].m_name), listText(3, 1));
            EXPECT_TRUE(sensitive("hero_artifacts_edit"));
            // The first backpack row goes.
            gtk_clist_select_row(GTK_CLIST(testWidget("hero_artifacts_list")), 1, 0);
            xtestClick(testWidget("hero_artifacts_remove"));
        });
    answers.when("the backpack row removed", [] { return listRows() == 3; }, [] {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("hero_artifacts_has_spellbook")), TRUE);
        xtestClick(testWidget("hero_props_ok"));
    });

    TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0xFF), std::set<unsigned int>{});
    sheet.OnInitDialog();
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_TRUE(sheet.wasModified());
    EXPECT_EQ(0u, answers.pending());

    const TContainer &out = hero.getCustomArtifacts();
    EXPECT_EQ(engine, out.getSlot(TArtifactSlot(16)));
    EXPECT_EQ(boots, out.getSlot(TArtifactSlot(8)));
    EXPECT_EQ(forSlot5, out.getSlot(TArtifactSlot(5)));
    EXPECT_EQ(eArtifactSpellbook, out.getSlot(eArtifactSlotSpellbook));
    EXPECT_EQ(TContainer::TBackpack{TArtifact(41)}, out.getBackpack());
}

TEST_F(HeroPagesTest, UneditedPagesWriteTheHeroBackByteForByte)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 5), TPlayer(2), 1u);
    TContainer stored;
    stored.setSlot(TArtifactSlot(16), artifactsAllowedIn(16).front());
    stored.setSlot(eArtifactSlotSpellbook, eArtifactSpellbook);
    stored.setBackpack({TArtifact(1), TArtifact(0)}); // never offered by the dialog
    hero.setBCustomArtifacts(true);
    hero.setArtifacts(stored);
    hero.setBCustomSecondarySkills(true);
    hero.setSecondarySkills({{TSecondarySkill(27), eMasteryExpert}, {TSecondarySkill(0), eMasteryAdvanced}});
    const std::string before = writeRecord(hero);

    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [] {
        showPage("hero_artifacts_page");
        showPage("hero_secskills_page");
        // Customisation off and on again changes nothing.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("hero_artifacts_customize")), FALSE);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("hero_artifacts_customize")), TRUE);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("hero_secskills_customize")), FALSE);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("hero_secskills_customize")), TRUE);
    });
    answers.click("hero_props_dlg", "hero_props_ok");
    TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0xFF), std::set<unsigned int>{});
    sheet.OnInitDialog();
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_EQ(before, writeRecord(hero));
    EXPECT_FALSE(sheet.getPArtifactsPage()->wasModified());
    EXPECT_FALSE(sheet.getPSecSkillsPage()->wasModified());
}

TEST_F(HeroPagesTest, SkillsPageKeepsEachSkillInOneSlotAndWritesThemCompacted)
{
    TTestObject<TNonRandomHero> hero(makeTestTemplate(HERO, 3), TPlayer(1), 2u);
    const THeroPrototype::TSecondarySkills defaults = hero.getDefaultSecondarySkills();
    ASSERT_FALSE(defaults.empty());
    const std::string none = utf8(kSelNoneStr);
    const auto skillName = [](int skill) { return utf8(THero::s_akSecondarySkillTraits[skill]); };

    TScheduledAnswers answers;
    answers.run("hero_props_dlg", [&] {
        showPage("hero_secskills_page");
        // Not customised: the prototype's skills, greyed.
        EXPECT_FALSE(active("hero_secskills_customize"));
        EXPECT_EQ(skillName(defaults.begin()->first), entryText("hero_secskills_type_0"));
        EXPECT_FALSE(sensitive("hero_secskills_type_0"));
        EXPECT_FALSE(sensitive("hero_secskills_mastery_0"));
        xtestClick(testWidget("hero_secskills_customize"));
    });
    answers.when("the skills customised", [] { return active("hero_secskills_customize"); }, [&] {
        // An empty stored set: eight empty slots offering everything.
        for (unsigned int slot = 0; slot < kNumSkillSlots; ++slot) {
            const std::string combo = THeroPropsSecSkillsPage::skillComboName(slot);
            EXPECT_EQ(none, entryText(combo.c_str())) << slot;
            EXPECT_EQ(29u, comboTexts(combo.c_str()).size()) << slot;
            EXPECT_TRUE(sensitive(combo.c_str()));
            EXPECT_FALSE(sensitive(THeroPropsSecSkillsPage::masteryComboName(slot).c_str()));
        }
        pickText("hero_secskills_type_5", skillName(12));
        EXPECT_TRUE(sensitive("hero_secskills_mastery_5"));
        EXPECT_EQ(utf8(THero::s_akSkillMasteryTraits[0]), entryText("hero_secskills_mastery_5"));
        for (unsigned int slot = 0; slot < kNumSkillSlots; ++slot) {
            const std::vector<std::string> texts = comboTexts(THeroPropsSecSkillsPage::skillComboName(slot).c_str());
            const bool offered = std::find(texts.begin(), texts.end(), skillName(12)) != texts.end();
            EXPECT_EQ(slot == 5, offered) << slot;
        }
        pickRow("hero_secskills_mastery_5", 2);
        // Another skill in slot 5: 12 comes back everywhere, the mastery
        // is basic again.
        pickText("hero_secskills_type_5", skillName(20));
        EXPECT_EQ(utf8(THero::s_akSkillMasteryTraits[0]), entryText("hero_secskills_mastery_5"));
        const std::vector<std::string> slot0 = comboTexts("hero_secskills_type_0");
        EXPECT_NE(slot0.end(), std::find(slot0.begin(), slot0.end(), skillName(12)));
        EXPECT_EQ(slot0.end(), std::find(slot0.begin(), slot0.end(), skillName(20)));
        pickRow("hero_secskills_mastery_5", 1);
        pickText("hero_secskills_type_2", skillName(3));
        xtestClick(testWidget("hero_props_ok"));
    });
    TNonRandomHeroPropsSheet sheet(nullptr, &hero, std::bitset<8>(0xFF), std::set<unsigned int>{});
    sheet.OnInitDialog();
    EXPECT_EQ(1, sheet.DoModal());
    EXPECT_TRUE(hero.getBCustomSecondarySkills());
    const THeroPrototype::TSecondarySkills expected = {{TSecondarySkill(3), eMasteryBasic},
                                                       {TSecondarySkill(20), eMasteryAdvanced}};
    EXPECT_EQ(expected, hero.getCustomSecondarySkills());
}

} // namespace
