// The resource rows of the timed-event window name their resources as the
// game folder names them. This program runs the editor on a game folder of
// its own whose resource names are not the demo world's (one of them with a
// byte above 0x7F), so that a label taken from anywhere but the folder's
// name table shows up; the amounts stay in one column beside names of any
// width. Both sheets that use the window are looked at: the map's timed
// event and the town's.

#include "EditTimedEventSheet.h"
#include "EditTownEventSheet.h"

#include "GameGen.h"
#include "GameResource.h"
#include "GenRulesTables.h"
#include "ObjectRules.h"
#include "Town.h"
#include "cppbridge.h"
#include "support/TempFolder.h"
#include "support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The names of this program's game folder, wood first as the table is.
const std::vector<std::string> kNames = {"Driftwood", "Moon Dew", "Iron Slag", "Ash Salt",
                                         "Geode",     "Sel\xE9nite", "Sun Coin"};

class ResourceRowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        s_folder.reset(new TTempFolder("cv-resource-rows"));
        gamegen::GameFolder folder;
        gamegen::buildGameFolder(folder);
        bool replaced = false;
        for (gamegen::Member &m : folder.bitmapLod)
            if (m.name == "restypes.txt") {
                std::string text;
                for (const std::string &name : kNames)
                    text += name + "\r\n";
                m.data.assign(text.begin(), text.end());
                replaced = true;
            }
        ASSERT_TRUE(replaced);
        std::string error;
        ASSERT_TRUE(gamegen::writeGameFolder(folder, s_folder->path().string(), &error)) << error;
        // The editor starts on this folder (the test support finds its game
        // folder through the variable).
        ::setenv("CV_TEST_GAME_DIR", s_folder->path().c_str(), 1);
        startEditorForTests();
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    // The left edges of the seven amounts in the window: one column.
    static std::set<int> amountColumns()
    {
        std::set<int> xs;
        for (int r = 0; r < kNumGameResourceTypes; ++r) {
            const std::string name = "timed_event_rsrc" + std::to_string(r);
            int x = 0, y = 0;
            gtk_widget_translate_coordinates(testWidget(name.c_str()), testWidget("timed_event_dlg"), 0, 0, &x, &y);
            xs.insert(x);
        }
        return xs;
    }

    // The texts of the seven resource rows of the window.
    static std::vector<std::string> rowLabels()
    {
        std::vector<std::string> labels;
        for (int r = 0; r < kNumGameResourceTypes; ++r) {
            const std::string name = "timed_event_rsrc_label" + std::to_string(r);
            labels.push_back(gtk_label_get_text(GTK_LABEL(testWidget(name.c_str()))));
        }
        return labels;
    }
    static std::vector<std::string> expectedLabels()
    {
        std::vector<std::string> out;
        for (const std::string &name : kNames)
            out.push_back(gameTextToUtf8(name.c_str()));
        return out;
    }

    static std::unique_ptr<TTempFolder> s_folder;
};

std::unique_ptr<TTempFolder> ResourceRowsTest::s_folder;

TEST_F(ResourceRowsTest, BothEventWindowsNameEachRowAfterTheFoldersResource)
{
    // The folder's table is what the editor read, and not the demo world's.
    ASSERT_STREQ("Driftwood", akGameResourceTypeTraits[0].m_name);
    ASSERT_NE(gamegen::resourceNames()[0], kNames[0]);
    EXPECT_EQ("Sel\xC3\xA9nite", expectedLabels()[5]);

    const struct {
        const char *name;
        std::function<int()> run;
    } sheets[] = {
        {"map event",
         [] {
             TTimedEvent event;
             event.setName("Tithe");
             TEditTimedEventSheet sheet(TPlayerMask(0x01), event);
             return sheet.DoModal();
         }},
        {"town event",
         [] {
             TEditTownEventSheet sheet(nullptr, TPlayerMask(0x01), TTownType(0));
             return sheet.DoModal();
         }},
    };
    for (const auto &s : sheets) {
        SCOPED_TRACE(s.name);
        std::vector<std::string> shown;
        std::set<int> columns;
        TScheduledAnswers answers;
        answers.run("timed_event_dlg", [] {
            gtk_notebook_set_current_page(GTK_NOTEBOOK(testWidget("edit_timed_event_notebook")), 1);
        });
        answers.when([] { return isOnScreen(testWidget("timed_event_rsrc_label6")); },
                     [&shown, &columns] {
                         shown = rowLabels();
                         columns = amountColumns();
                         xtestClick(testWidget("timed_event_cancel"));
                     });
        EXPECT_EQ(2, s.run());
        EXPECT_EQ(0u, answers.pending());
        EXPECT_EQ(expectedLabels(), shown);
        EXPECT_EQ(1u, columns.size()) << "the amounts stand in one column";
    }
}

} // namespace
