// Every save writes the game's map template table ("objtmplt.txt") first.
// It is read at start-up with the other tables, so a save never reads the
// game folder: a folder that has lost the table since start-up still saves,
// writing the table read then.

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

TEST_F(MapDocTemplateTableTest, ASaveWritesTheTableReadAtStartUp)
{
    TTestDoc doc;
    doc.map().setName("Kept");
    doc->SetModifiedFlag();
    const std::filesystem::path without = dir / "without.cvm", with = dir / "with.cvm";
    {
        TTempGameFolder damaged(damagedGameFolder([](gamegen::GameFolder &f) { removeBitmapMember(f, "objtmplt.txt"); }),
                                "cv-mapdoc-tt-game");
        EXPECT_TRUE(doc->saveReporting(without.c_str()));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(doc.prompter.messages.empty());
    }
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->saveReporting(with.c_str()));
    EXPECT_TRUE(readFileBytes(without) == readFileBytes(with));
}

} // namespace
