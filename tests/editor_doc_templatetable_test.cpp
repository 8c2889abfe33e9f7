// The first save of a run reads the game's map template table
// ("objtmplt.txt"). A game folder without it makes that save a reported
// failure: the old file stays, the map stays modified and the editor runs
// on; once the table can be read, saving works. (A program of its own, so
// that no earlier save has loaded the table.)

#include "MapDoc.h"

#include "support/DocTestSupport.h"
#include "support/GameData.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class MapDocTemplateTableTest : public TTempFolderTest {
protected:
    MapDocTemplateTableTest() : TTempFolderTest("cv-mapdoc-tt") {}
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

TEST_F(MapDocTemplateTableTest, AMissingTableIsAReportedSaveFailure)
{
    TTestDoc doc;
    doc.map().setName("Kept");
    doc->SetModifiedFlag();
    const std::filesystem::path p = dir / "map.cvm";
    writeFileBytes(p, "old");
    {
        TTempGameFolder damaged(damagedGameFolder([](gamegen::GameFolder &f) { removeBitmapMember(f, "objtmplt.txt"); }),
                                "cv-mapdoc-tt-game");
        EXPECT_FALSE(doc->saveReporting(p.c_str()));
        EXPECT_EQ(readFileBytes(p), "old");
        EXPECT_TRUE(doc->IsModified());
        ASSERT_EQ(doc.prompter.messages.size(), 1u);
        EXPECT_EQ(doc.prompter.messages[0].rfind("Save/Load exception: ", 0), 0u) << doc.prompter.messages[0];
    }
    EXPECT_TRUE(doc->saveReporting(p.c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(readFileBytes(p), "old");
}

} // namespace
