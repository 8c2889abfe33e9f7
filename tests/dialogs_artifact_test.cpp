// The artifact property sheet on the display: Cancel and closing the window
// change nothing, OK without an edit reports nothing, a pasted message is
// cut to 300 bytes with its tabs as blanks, and turning the guardians'
// customise check off stores the flag off with the stacks kept.

#include "ArtifactPropsSheet.h"
#include "TreasurePropsGuardiansPage.h"

#include "ObjectSpecializations.h"
#include "support/TestObjectFactory.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class ArtifactSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
    }

    ArtifactSheetTest() : artifact(makeTestTemplate(ARTIFACT, 3))
    {
        artifact.setMessage("Guarded well.");
        artifact.setBCustomGuardians(true);
        TArmy guardians;
        guardians[1] = TCreatureStack(TCreatureType(4), 12);
        guardians[5] = TCreatureStack(TCreatureType(20), 3);
        artifact.setGuardians(guardians);
    }

    // Inserts at the end as a paste does (one insertion).
    static void paste(const char *text)
    {
        GtkTextBuffer *b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(testWidget("artifact_props_general_message")));
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(b, &end);
        gtk_text_buffer_insert(b, &end, text, -1);
    }
    static const char *quantityText(int stack)
    {
        std::string name = "gd_creature_slot" + std::to_string(stack) + "_quantity";
        return gtk_entry_get_text(GTK_ENTRY(testWidget(name.c_str())));
    }
    static void setCustomize(bool on)
    {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(testWidget("artifact_props_guardians_customize")), on);
    }

    // Runs a sheet on the artifact: edit runs once the window is up, then
    // the button is clicked (or the window closed when button is null).
    int run(TArtifactPropsSheet &sheet, std::function<void()> edit, const char *button)
    {
        TScheduledAnswers answers;
        answers.run("artifact_props_dlg", edit);
        if (button != nullptr)
            answers.click("artifact_props_dlg", button);
        else
            answers.close("artifact_props_dlg");
        int result = sheet.DoModal();
        EXPECT_EQ(nullptr, artifactPropsSheetModal);
        EXPECT_FALSE(isOnScreen(testWidget("artifact_props_dlg")));
        return result;
    }

    void expectUnchanged(const TTestObject<TGameArtifact> &before)
    {
        EXPECT_EQ(before.getMessage(), artifact.getMessage());
        EXPECT_EQ(before.getBCustomGuardians(), artifact.getBCustomGuardians());
        EXPECT_TRUE(before.getGuardians() == artifact.getGuardians());
    }

    TTestObject<TGameArtifact> artifact;
};

TEST_F(ArtifactSheetTest, CancelAndClosingChangeNothing)
{
    const TTestObject<TGameArtifact> before = artifact;
    for (const char *button : {"artifact_props_cancel", static_cast<const char *>(nullptr)}) {
        TArtifactPropsSheet sheet(nullptr, &artifact);
        int result = run(
            sheet,
            [] {
                EXPECT_EQ("Guarded well.", textViewText("artifact_props_general_message"));
                EXPECT_TRUE(gtk_toggle_button_get_active(
                    GTK_TOGGLE_BUTTON(testWidget("artifact_props_guardians_customize"))));
                paste(" Not kept.");
                setCustomize(false);
            },
            button);
        EXPECT_EQ(2, result);
        EXPECT_FALSE(sheet.wasModified());
        expectUnchanged(before);
    }
}

TEST_F(ArtifactSheetTest, OKWithoutAnEditReportsNoChange)
{
    const TTestObject<TGameArtifact> before = artifact;
    TArtifactPropsSheet sheet(nullptr, &artifact);
    EXPECT_EQ(1, run(
                     sheet,
                     [] {
                         // The type label names the artifact.
                         EXPECT_STRNE("", gtk_label_get_text(GTK_LABEL(testWidget("artifact_props_general_type_label"))));
                     },
                     "artifact_props_ok"));
    EXPECT_FALSE(sheet.wasModified());
    expectUnchanged(before);
}

TEST_F(ArtifactSheetTest, APasteBeyondTheLimitIsCutAndLosesItsTabs)
{
    artifact.setMessage(std::string(299, 'm'));
    TArtifactPropsSheet sheet(nullptr, &artifact);
    EXPECT_EQ(1, run(
                     sheet,
                     [] {
                         EXPECT_TRUE(textViewInsertGuardedBy("artifact_props_general_message",
                                                             "on_artifact_props_general_message_insert_text"));
                         paste("\tpasted"); // one below the limit: the paste goes in whole
                         paste("typed");    // at the limit: refused
                         EXPECT_EQ(299u + 7u, textViewText("artifact_props_general_message").size());
                     },
                     "artifact_props_ok"));
    EXPECT_TRUE(sheet.wasModified());
    EXPECT_EQ(std::string(299, 'm') + " ", artifact.getMessage());
}

TEST_F(ArtifactSheetTest, CustomiseOffStoresTheFlagOffAndKeepsTheStacks)
{
    const TArmy guardians = artifact.getGuardians();
    TArtifactPropsSheet sheet(nullptr, &artifact);
    EXPECT_EQ(1, run(
                     sheet,
                     [] {
                         EXPECT_STREQ("12", quantityText(1));
                         setCustomize(false);
                         // Off: the stacks show none, and are kept.
                         EXPECT_STREQ("", quantityText(1));
                         EXPECT_FALSE(GTK_WIDGET_IS_SENSITIVE(testWidget("gd_creature_slot1_type")));
                     },
                     "artifact_props_ok"));
    EXPECT_TRUE(sheet.wasModified());
    EXPECT_FALSE(artifact.getBCustomGuardians());
    EXPECT_TRUE(guardians == artifact.getGuardians());
    EXPECT_EQ("Guarded well.", artifact.getMessage());

    // And on again: the stacks come back as they were.
    TArtifactPropsSheet again(nullptr, &artifact);
    EXPECT_EQ(1, run(
                     again,
                     [] {
                         EXPECT_STREQ("", quantityText(1));
                         setCustomize(true);
                         EXPECT_STREQ("12", quantityText(1));
                     },
                     "artifact_props_ok"));
    EXPECT_TRUE(artifact.getBCustomGuardians());
    EXPECT_TRUE(guardians == artifact.getGuardians());
}

TEST_F(ArtifactSheetTest, AStackChosenInTheGuardiansIsStored)
{
    TArtifactPropsSheet sheet(nullptr, &artifact);
    EXPECT_EQ(1, run(
                     sheet,
                     [] {
                         // Row 0 is none, row c + 1 creature c.
                         GtkCombo *combo = GTK_COMBO(testWidget("gd_creature_slot0_type"));
                         gtk_list_select_item(GTK_LIST(combo->list), 3);
                         EXPECT_STREQ("1", quantityText(0));
                         gtk_entry_set_text(GTK_ENTRY(testWidget("gd_creature_slot0_quantity")), "250");
                     },
                     "artifact_props_ok"));
    EXPECT_TRUE(sheet.wasModified());
    EXPECT_EQ(TCreatureType(2), artifact.getGuardians()[0].getCreatureType());
    EXPECT_EQ(250u, artifact.getGuardians()[0].getQuantity());
    EXPECT_EQ(12u, artifact.getGuardians()[1].getQuantity());
}

} // namespace
