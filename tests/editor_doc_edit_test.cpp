// The document's editing operations with a recording view: what each one
// changes, which notifications the view receives, the modified flag, and
// the import and export of the map's texts.

#include "GameTextUtf8.h"
#include "MapDoc.h"
#include "SafeFile.h"

#include "MapEditorText.h"
#include "ObjectSpecializations.h"

#include "support/DocTestSupport.h"
#include "support/GameData.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/TestMapFactory.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string exported(const TGameMap &map)
{
    std::ostringstream s;
    map.exportText(&s);
    return s.str();
}

// The prompter's texts are UTF-8: the interface text converted, the path
// (ASCII here) as it is.
std::string expectedMessage(const char *const &text, const std::string &path)
{
    char buf[512];
    SText::format(buf, sizeof(buf), text, path.c_str());
    return gameTextToUtf8(buf);
}

class MapDocEditTest : public TTempFolderTest {
protected:
    MapDocEditTest() : TTempFolderTest("cv-mapdoc-edit") {}
    static void SetUpTestSuite() { loadGameDataForTests(); }
    void SetUp() override
    {
        TTempFolderTest::SetUp();
        doc.view.events.clear();
    }

    // A 3 x 2 blocked block, anchored at its bottom-right cell.
    static TTestObject<TGenericObject> block() { return TTestObject<TGenericObject>(makeFootprintTemplate(120, 0, {"BBB", "BBB"})); }
    // The same, refused on water.
    static TTestObject<TGenericObject> landBlock()
    {
        return TTestObject<TGenericObject>(
            makeFootprintTemplate(120, 0, {"BBB", "BBB"}, false, TTerrainMask().set().reset(eTerrainRock).reset(eTerrainWater)));
    }
    // Dirt under the cells [left, right) x [top, bottom) of a level.
    void paintDirt(unsigned left, unsigned top, unsigned right, unsigned bottom, bool bSecondLayer = false)
    {
        for (unsigned y = top; y < bottom; ++y)
            for (unsigned x = left; x < right; ++x)
                doc.map().getPLayer(bSecondLayer)->getPCell(x, y)->setTerrainType(eTerrainDirt);
    }

    TTestDoc doc;
};

TEST_F(MapDocEditTest, PlacingSendsTheObjectsCellsAndMarksTheMapModified)
{
    ASSERT_FALSE(doc->IsModified());
    paintDirt(0, 0, 30, 30, true); // the second level of a new map is rock
    TMapLayerObjectID id = doc->placeObject(true, block(), 10, 20);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(doc.view.events.size(), 1u);
    const TDocEvent &e = doc.view.events[0];
    EXPECT_EQ(e.kind, TMapDoc::TNotification::kCellsUpdated);
    EXPECT_TRUE(e.bSecondLayer);
    EXPECT_EQ(e.rect.left, 8);
    EXPECT_EQ(e.rect.top, 19);
    EXPECT_EQ(e.rect.right, 11);
    EXPECT_EQ(e.rect.bottom, 21);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(MapDocEditTest, PlacementFailuresPassThroughUnchanged)
{
    doc->placeObject(false, block(), 10, 10);
    doc->SetModifiedFlag(false);
    doc.view.events.clear();
    std::string before = mapBody(doc.map());
    EXPECT_THROW(doc->placeObject(false, landBlock(), 11, 11), TPlaceObjFailureInvalidPlacement);
    EXPECT_TRUE(doc.view.events.empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(mapBody(doc.map()) == before);
}

TEST_F(MapDocEditTest, RemovalTellsTheViewOfTheObjectThenOfTheCells)
{
    TMapLayerObjectID id = doc->placeObject(false, block(), 5, 5);
    doc.view.events.clear();
    doc->removeObject(false, id);
    ASSERT_EQ(doc.view.events.size(), 2u);
    EXPECT_EQ(doc.view.events[0].kind, TMapDoc::TNotification::kObjectRemoved);
    EXPECT_EQ(doc.view.events[0].objID, id);
    EXPECT_FALSE(doc.view.events[0].bSecondLayer);
    EXPECT_EQ(doc.view.events[1].kind, TMapDoc::TNotification::kCellsUpdated);
    EXPECT_EQ(doc.view.events[1].rect.left, 3);
    EXPECT_EQ(doc.view.events[1].rect.bottom, 6);
    EXPECT_EQ(doc.map().getPObject(false, id), nullptr);
}

TEST_F(MapDocEditTest, MovingAnObject)
{
    paintDirt(0, 0, 10, 10);
    TMapLayerObjectID id = doc->placeObject(false, landBlock(), 5, 5);
    TMapLayerObjectID other = doc->placeObject(false, block(), 20, 20);
    doc.view.events.clear();
    doc->floatObject(false, id);
    EXPECT_EQ(doc.map().getLayer(false).getFloatingObjID(), id);
    // A refused spot: the failure reaches the caller and the object stays lifted.
    EXPECT_THROW(doc->unfloatObject(false, id, 30, 30), TPlaceObjFailureInvalidPlacement);
    EXPECT_EQ(doc.map().getLayer(false).getFloatingObjID(), id);
    doc->unfloatObject(false, id, 8, 9);
    EXPECT_EQ(doc.map().getLayer(false).getFloatingObjID(), 0u);
    ASSERT_EQ(doc.view.events.size(), 2u);
    EXPECT_EQ(doc.view.events[0].rect.left, 3);
    EXPECT_EQ(doc.view.events[1].rect.left, 6);
    EXPECT_EQ(doc.view.events[1].rect.bottom, 10);
    EXPECT_NE(doc.map().getPObject(false, other), nullptr);
}

TEST_F(MapDocEditTest, PropertiesChangedSendsTheObjectsCells)
{
    TMapLayerObjectID id = doc->placeObject(false, block(), 7, 9);
    doc->SetModifiedFlag(false);
    doc.view.events.clear();
    doc->onObjectPropertiesChanged(false, id);
    ASSERT_EQ(doc.view.events.size(), 1u);
    EXPECT_EQ(doc.view.events[0].rect.left, 5);
    EXPECT_EQ(doc.view.events[0].rect.top, 8);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(MapDocEditTest, UndoOfAPlacementReplacesTheMap)
{
    std::string before = mapBody(doc.map());
    doc->backupMap();
    doc->placeObject(false, block(), 5, 5);
    std::string after = mapBody(doc.map());
    doc.view.events.clear();
    doc->undo();
    EXPECT_TRUE(mapBody(doc.map()) == before);
    EXPECT_FALSE(doc->IsModified());
    doc->redo();
    EXPECT_TRUE(mapBody(doc.map()) == after);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc.view.events.size(), 2u);
    EXPECT_EQ(doc.view.events[0].kind, TMapDoc::TNotification::kMapReplaced);
    EXPECT_EQ(doc.view.events[1].kind, TMapDoc::TNotification::kMapReplaced);
}

TEST_F(MapDocEditTest, ExportReplacesALongerFileWithExactlyTheTexts)
{
    doc.map().setName("Export");
    fs::path p = dir / "texts.txt";
    writeFileBytes(p, std::string(100000, 'x'));
    doc->OnFileExportText(p.c_str());
    EXPECT_EQ(readFileBytes(p), exported(doc.map()));
    EXPECT_TRUE(doc.prompter.messages.empty());
}

bool failWrites(TSafeWriteStep step)
{
    return step == TSafeWriteStep::kWrite;
}

TEST_F(MapDocEditTest, AFailedExportIsReportedAndKeepsTheOldFile)
{
    fs::path p = dir / "texts.txt";
    writeFileBytes(p, "old texts");
    setSafeWriteFaultHook(&failWrites);
    doc->OnFileExportText(p.c_str());
    setSafeWriteFaultHook(nullptr);
    EXPECT_EQ(readFileBytes(p), "old texts");
    ASSERT_EQ(doc.prompter.messages.size(), 1u);
    EXPECT_EQ(doc.prompter.messages[0].rfind("Save/Load exception: ", 0), 0u);
    EXPECT_NE(doc.prompter.messages[0].find("texts.txt"), std::string::npos);

    doc.prompter.messages.clear();
    doc->OnFileExportText((dir / "none" / "t.txt").c_str());
    EXPECT_EQ(doc.prompter.messages.size(), 1u);
}

TEST_F(MapDocEditTest, ImportChangesOnlyTheTextsAndCanBeUndone)
{
    doc->placeObject(false, block(), 5, 5);
    doc->SetModifiedFlag(false);
    doc.map().setName("Before");
    const std::string before = mapBody(doc.map());
    TGameMap edited(doc.map());
    edited.setName("After");
    edited.setDesc("Two\nlines");
    fs::path p = dir / "in.txt";
    writeFileBytes(p, exported(edited));
    doc.view.events.clear();

    // What runs before the change sees the map as it was, once.
    std::vector<std::string> namesBeforeChange;
    doc->OnFileImportText(p.c_str(), [&] { namesBeforeChange.push_back(doc.map().getName()); });
    EXPECT_EQ(namesBeforeChange, std::vector<std::string>{"Before"});
    EXPECT_EQ(doc.map().getName(), "After");
    EXPECT_EQ(doc.map().getDesc(), "Two\nlines");
    EXPECT_TRUE(mapBody(doc.map()) == mapBody(edited));
    EXPECT_TRUE(doc->IsModified());
    // The views hear of it as of any other change: an open map
    // specifications sheet shows the new texts.
    ASSERT_EQ(doc.view.events.size(), 1u);
    EXPECT_EQ(doc.view.events[0].kind, -1) << "the whole map";
    ASSERT_EQ(doc.prompter.messages.size(), 1u);
    EXPECT_EQ(doc.prompter.messages[0], expectedMessage(kTextImportedSuccessfullyFmtStr, p.string()));

    doc->undo();
    EXPECT_TRUE(mapBody(doc.map()) == before);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MapDocEditTest, AMalformedImportChangesNothing)
{
    doc->backupMap();
    doc->placeObject(false, block(), 5, 5);
    TGameMap map = doc.map();
    const std::string body = mapBody(map);
    const std::string good = exported(map);
    const unsigned undoSize = doc->getUndoQueue().size();
    const std::vector<std::string> files = {"", "not a text export\n", good.substr(0, good.size() / 2),
                                            good.substr(0, good.size() - 2), "x" + good};
    for (const std::string &text : files) {
        SCOPED_TRACE(text);
        fs::path p = dir / "bad.txt";
        writeFileBytes(p, text);
        doc.prompter.messages.clear();
        doc->OnFileImportText(p.c_str(), [] { ADD_FAILURE() << "ran before a change that never came"; });
        EXPECT_TRUE(doc.map()._sharesImplWith(map));
        EXPECT_TRUE(mapBody(doc.map()) == body);
        EXPECT_EQ(doc->getUndoQueue().size(), undoSize);
        EXPECT_TRUE(doc->IsModified());
        ASSERT_EQ(doc.prompter.messages.size(), 1u);
        EXPECT_EQ(doc.prompter.messages[0], expectedMessage(kUnableToImportTextFmtStr, p.string()));
    }
    // A file that cannot be opened.
    doc.prompter.messages.clear();
    doc->OnFileImportText((dir / "missing.txt").c_str(),
                          [] { ADD_FAILURE() << "ran before a change that never came"; });
    EXPECT_EQ(doc.prompter.messages, std::vector<std::string>{"Save/Load exception: " + (dir / "missing.txt").string()});
    EXPECT_TRUE(doc.map()._sharesImplWith(map));
}

TEST_F(MapDocEditTest, SpecialTileFrequencyIsBounded)
{
    unsigned old = TMapDoc::getSpecialTileFrequency();
    EXPECT_EQ(old, 4u);
    TMapDoc::setSpecialTileFrequency(8);
    EXPECT_EQ(TMapDoc::getSpecialTileFrequency(), 8u);
    TMapDoc::setSpecialTileFrequency(old);
    EXPECT_DEATH(TMapDoc::setSpecialTileFrequency(9), "newFrequency <= s_kMaxSpecialTileFrequency");
}

} // namespace
