// The document's map file: the container round trip, refused files that
// leave the open map, its history and its flag exactly as they were, and
// saves that fail without touching the old file.

#include "GameTextUtf8.h"
#include "MapDoc.h"
#include "SafeFile.h"

#include "GzBuf.h"
#include "Monster.h"
#include "ObjectType.h"
#include "ObjectRules.h"
#include "MapEditorText.h"
#include "RawStream.h"

#include "support/DocTestSupport.h"
#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/MapBuilder.h"
#include "support/FileBytes.h"
#include "support/MapFileStarts.h"
#include "support/TempFolder.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string gunzip(const std::string &data)
{
    std::stringbuf in(data);
    TGzInflateBuf gz(&in);
    std::ostringstream s;
    s << &gz;
    return s.str();
}

class MapDocFileTest : public TTempFolderTest {
protected:
    MapDocFileTest() : TTempFolderTest("cv-mapdoc") {}
    static void SetUpTestSuite() { loadGameDataForTests(); }
    void TearDown() override
    {
        setSafeWriteFaultHook(nullptr);
        TTempFolderTest::TearDown();
    }

    // Puts a rich two-level map into the document as one undoable edit.
    void loadRichMap(unsigned seed = 11)
    {
        TGameMap rich = buildSeededMap(doc.doc.get(), doc->getPObjectFactory(), 1, true, 150, seed);
        doc->backupMap();
        doc.map() = rich;
        doc->SetModifiedFlag();
    }

    // What a refused open must leave alone.
    struct TState {
        TGameMap map;
        std::string body;
        unsigned undoSize, currentIndex;
        bool bModified;
    };
    TState state() { return {doc.map(), mapBody(doc.map()), doc->getUndoQueue().size(), doc->getUndoQueue().getCurrentIndex(), doc->IsModified()}; }
    void expectUnchanged(const TState &s)
    {
        EXPECT_TRUE(doc.map()._sharesImplWith(s.map)) << "the open map was replaced";
        EXPECT_TRUE(mapBody(doc.map()) == s.body);
        EXPECT_EQ(doc->getUndoQueue().size(), s.undoSize);
        EXPECT_EQ(doc->getUndoQueue().getCurrentIndex(), s.currentIndex);
        EXPECT_EQ(doc->IsModified(), s.bModified);
    }

    TTestDoc doc;
};

TEST_F(MapDocFileTest, RichTwoLevelMapRoundTrip)
{
    loadRichMap();
    ASSERT_GT(countMapObjects(doc.map()), 50u);
    const std::string body = mapBody(doc.map());
    fs::path p = dir / "rich.cvm";
    doc->OnSaveDocument(const_cast<char *>(p.c_str()));
    EXPECT_FALSE(doc->IsModified());

    // One gzip member: the version 14, then the body.
    std::string file = readFileBytes(p);
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file.substr(0, 2), "\x1f\x8b");
    EXPECT_TRUE(gunzip(file) == int32(14) + body);

    TTestDoc other;
    other.view.events.clear();
    ASSERT_TRUE(other->OnOpenDocument(p.c_str()));
    EXPECT_TRUE(mapBody(other.map()) == body);
    EXPECT_FALSE(other->IsModified());
    EXPECT_FALSE(other->canUndo());
    // The view hears that the old map goes, and of nothing the reader did.
    ASSERT_EQ(other.view.events.size(), 1u);
    EXPECT_EQ(other.view.events[0].kind, TMapDoc::TNotification::kMapGoing);
}

TEST_F(MapDocFileTest, UncompressedFileOpens)
{
    loadRichMap(3);
    const std::string body = mapBody(doc.map());
    fs::path p = dir / "plain.cvm";
    writeFileBytes(p, int32(14) + body);
    TTestDoc other;
    other->OnOpenDocument(p.c_str());
    EXPECT_TRUE(mapBody(other.map()) == body);
}

TEST_F(MapDocFileTest, OtherVersionsAreRefusedWithTheFoundValue)
{
    loadRichMap();
    const std::string body = mapBody(doc.map());
    // A negative number is no version: RefusedFilesSayWhatTheyAre.
    for (int version : {13, 15, 0}) {
        SCOPED_TRACE(version);
        for (bool compressed : {true, false}) {
            fs::path p = dir / "version.cvm";
            writeFileBytes(p, compressed ? gzipBytes(int32(version) + body) : int32(version) + body);
            TState before = state();
            try {
                doc->OnOpenDocument(p.c_str());
                ADD_FAILURE() << "opened";
            } catch (const TMapDocInvalidFileVersion &e) {
                EXPECT_EQ(e.getFoundVersion(), version);
                EXPECT_EQ(e.getExpectedVersion(), 14);
            }
            expectUnchanged(before);
        }
    }
    // The report names both versions.
    fs::path p = dir / "v15.cvm";
    writeFileBytes(p, gzipBytes(int32(15) + body));
    doc.prompter.messages.clear();
    EXPECT_FALSE(doc->openReporting(p.c_str()));
    ASSERT_EQ(doc.prompter.messages.size(), 1u);
    char expected[512];
    SText::format(expected, sizeof(expected), kInvalidMapVersionFmtStr, 15, 14);
    EXPECT_EQ(doc.prompter.messages[0], gameTextToUtf8(expected)); // the prompter's texts are UTF-8
}

// A file whose start no version can be is no map file, and the report names
// the file; a real other version is reported with the version found.
TEST_F(MapDocFileTest, RefusedFilesSayWhatTheyAre)
{
    loadRichMap();
    for (const TRefusedMapFile &f : refusedMapFiles()) {
        SCOPED_TRACE(f.what);
        const fs::path p = dir / "refused.cvm";
        writeFileBytes(p, f.bytes);
        const TState before = state();
        try {
            doc->OnOpenDocument(p.c_str());
            ADD_FAILURE() << "opened";
        } catch (const TMapDocLoadFailure &e) {
            const auto *pVersion = dynamic_cast<const TMapDocInvalidFileVersion *>(&e);
            EXPECT_EQ(f.bNotAMap, pVersion == nullptr) << e.what();
            if (f.bNotAMap) {
                EXPECT_EQ("\"" + p.string() + "\" is not a map file.", std::string(e.what()));
            } else if (pVersion != nullptr) {
                EXPECT_EQ(f.version, pVersion->getFoundVersion());
            }
        }
        expectUnchanged(before);

        doc.prompter.messages.clear();
        EXPECT_FALSE(doc->openReporting(p.c_str()));
        ASSERT_EQ(doc.prompter.messages.size(), 1u);
        char versionMessage[512];
        SText::format(versionMessage, sizeof(versionMessage), kInvalidMapVersionFmtStr, f.version, 14);
        EXPECT_EQ(f.bNotAMap ? "\"" + p.string() + "\" is not a map file." : gameTextToUtf8(versionMessage),
                  doc.prompter.messages[0]);
        expectUnchanged(before);
    }
}

TEST_F(MapDocFileTest, DamagedFilesAreRefusedAndTheOpenMapStays)
{
    loadRichMap();
    const std::string body = mapBody(doc.map());
    const std::string good = gzipBytes(int32(14) + body);
    doc.view.events.clear();

    std::vector<std::pair<std::string, std::string>> files = {{"empty", ""}, {"one byte", "\x1f"},
                                                               {"gzip header only", good.substr(0, 10)},
                                                               {"version only", int32(14)},
                                                               {"plain body cut", int32(14) + body.substr(0, body.size() / 2)}};
    // Cut at many offsets.
    for (size_t cut = 1; cut < good.size(); cut += good.size() / 37 + 1)
        files.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    files.push_back({"trailer cut", good.substr(0, good.size() - 1)});
    // Bytes flipped in the compressed body and in the trailer.
    for (size_t at = 12; at < good.size(); at += good.size() / 23 + 1) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
        files.push_back({"flipped at " + std::to_string(at), flipped});
    }
    std::string crc = good;
    crc[crc.size() - 6] ^= 1;
    files.push_back({"check sum", crc});

    TState before = state();
    for (const auto &f : files) {
        SCOPED_TRACE(f.first);
        fs::path p = dir / "damaged.cvm";
        writeFileBytes(p, f.second);
        EXPECT_THROW(doc->OnOpenDocument(p.c_str()), TMapDocLoadFailure);
        expectUnchanged(before);
    }
    // A folder and a missing file.
    fs::create_directory(dir / "folder.cvm");
    for (const fs::path &p : {dir / "folder.cvm", dir / "missing.cvm"}) {
        SCOPED_TRACE(p.string());
        EXPECT_THROW(doc->OnOpenDocument(p.c_str()), TMapDocLoadFailure);
        expectUnchanged(before);
    }
    // The view heard nothing: the map never changed.
    EXPECT_TRUE(doc.view.events.empty());

    doc.prompter.messages.clear();
    EXPECT_FALSE(doc->openReporting((dir / "folder.cvm").c_str()));
    ASSERT_EQ(doc.prompter.messages.size(), 1u);
    EXPECT_EQ(doc.prompter.messages[0], gameTextToUtf8(kInvalidMapFileStr));
}

// A map is never opened with an object lost to a missing mask member: one
// that only the footprint of "default.msk", standing in for its image's
// own, would put wholly outside the map refuses the open. The file is
// sound (the game folder lacks the member), so the report says which member
// and where the object stands, naming its level as the editor does, and
// what the designer can do, rather than that the file is no valid map; the
// open map stays.
TEST_F(MapDocFileTest, AnObjectAMissingMaskWouldLoseIsReportedByMember)
{
    loadRichMap();
    TTestObject<TMonster> monster(findTemplate(MONSTER));
    const struct {
        int level;
        const char *where;
    } cases[] = {
        {0, "on the surface"},
        {1, "in the underground"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        TMapBodySpec spec;
        spec.twoLevels = c.level;
        spec.templates.push_back(templateRecordWithImage(monster.getObjectType(), "docgone.def"));
        spec.entries.push_back({36, 12, c.level, 0, writeRecord(monster)});
        const fs::path p = dir / "lost.cvm";
        writeFileBytes(p, gzipBytes(int32(14) + spec.bytes()));
        const TState before = state();
        doc.prompter.messages.clear();
        EXPECT_FALSE(doc->openReporting(p.c_str()));
        expectUnchanged(before);
        ASSERT_EQ(doc.prompter.messages.size(), 1u);
        const std::string &message = doc.prompter.messages[0];
        EXPECT_EQ(message, std::string("The map cannot be opened with this game folder: the sprite archive has no "
                                       "mask member \"docgone.msk\" (1 object at (36, 12) ") +
                               c.where +
                               "), and with the footprint of \"default.msk\" standing in the object would lie "
                               "wholly outside the map and be lost. Use the game folder the map was made with, or "
                               "restore the member in data/cvsprite.lod.");
        EXPECT_NE(message, gameTextToUtf8(kInvalidMapFileStr));
    }
}

TEST_F(MapDocFileTest, OpeningReplacesMapAndHistory)
{
    loadRichMap();
    fs::path p = dir / "a.cvm";
    doc->OnSaveDocument(p.c_str());
    loadRichMap(5);
    ASSERT_TRUE(doc->canUndo());
    doc->OnOpenDocument(p.c_str());
    EXPECT_FALSE(doc->canUndo());
    EXPECT_FALSE(doc->canRedo());
    EXPECT_FALSE(doc->IsModified());
}

// Fails the chosen step of the save.
TSafeWriteStep s_failStep = TSafeWriteStep::kNumSteps;
bool failChosenStep(TSafeWriteStep step)
{
    return step == s_failStep;
}

TEST_F(MapDocFileTest, EachFailedSaveStepKeepsTheOldFileAndTheFlag)
{
    loadRichMap();
    fs::path p = dir / "keep.cvm";
    const std::string old = "an older map file, which must survive";
    for (int s = 0; s < static_cast<int>(TSafeWriteStep::kNumSteps); ++s) {
        s_failStep = static_cast<TSafeWriteStep>(s);
        SCOPED_TRACE(safeWriteStepName(s_failStep));
        writeFileBytes(p, old);
        doc->SetModifiedFlag(true);
        setSafeWriteFaultHook(&failChosenStep);
        doc.prompter.messages.clear();
        EXPECT_FALSE(doc->saveReporting(p.c_str()));
        setSafeWriteFaultHook(nullptr);
        EXPECT_EQ(readFileBytes(p), old);
        EXPECT_TRUE(doc->IsModified());
        ASSERT_EQ(doc.prompter.messages.size(), 1u);
        EXPECT_EQ(doc.prompter.messages[0].rfind("Save/Load exception: ", 0), 0u) << doc.prompter.messages[0];
        EXPECT_NE(doc.prompter.messages[0].find("keep.cvm"), std::string::npos) << doc.prompter.messages[0];
        size_t entries = 0;
        for (const auto &e : fs::directory_iterator(dir)) {
            (void)e;
            ++entries;
        }
        EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
    }
    // Then a save that succeeds.
    EXPECT_TRUE(doc->saveReporting(p.c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(gunzip(readFileBytes(p)) == int32(14) + mapBody(doc.map()));
}

// A player's main town whose template has no trigger cell, even as read:
// the map file cannot name it. The save is refused with a message that says
// why and what to do; the file on the disk, the map, its history and its
// flag stay as they were, and no temporary file is left.
TEST_F(MapDocFileTest, AMainTownTheFileCannotNameIsRefusedWithAMessage)
{
    loadRichMap();
    const TObjectType *pTownType = nullptr;
    for (const TObjectType *t : editorTemplates())
        if (t->getType() == TOWN && t->hasStoredTrigger())
            pTownType = t;
    ASSERT_NE(nullptr, pTownType);
    TObjectType noEntrance = *pTownType;
    noEntrance._setTriggerMask(TObjectType::TCellMask());
    ASSERT_FALSE(noEntrance.hasStoredTrigger());
    std::unique_ptr<TGameObject> town(
        doc.map().createObject(noEntrance, TPlayer(0), [](unsigned n) { return ::operator new(n); }));
    TMapLayerObjectID id = 0;
    for (unsigned y = 2; y < doc.map().getHeight() && id == 0; ++y)
        for (unsigned x = 2; x < doc.map().getWidth() && id == 0; ++x)
            if (doc.map().isValidPlacement(*town, false, x, y))
                id = doc->placeObject(false, *town, x, y);
    ASSERT_NE(0u, id);
    TArray<TPlayerInfo, kNumPlayers> players = doc.map().getPlayers();
    players[0].setBGenerateHero(true);
    players[0].setMainTownRef(TMapObjectRef(false, id));
    doc.map().setPlayers(players);
    TTilePoint cell;
    ASSERT_FALSE(doc.map().getReferenceCell(TMapObjectRef(false, id), &cell));

    const fs::path p = dir / "kept.cvm";
    const std::string old = "the map saved before, which must survive";
    writeFileBytes(p, old);
    // (The map's body cannot be written either: the map is compared by
    // its implementation and its history.)
    const TGameMap before = doc.map();
    const unsigned undoSize = doc->getUndoQueue().size(), undoIndex = doc->getUndoQueue().getCurrentIndex();
    doc->SetModifiedFlag(true);
    doc.prompter.messages.clear();
    EXPECT_FALSE(doc->saveReporting(p.c_str()));
    EXPECT_TRUE(doc.map()._sharesImplWith(before)) << "the open map was replaced";
    EXPECT_EQ(undoSize, doc->getUndoQueue().size());
    EXPECT_EQ(undoIndex, doc->getUndoQueue().getCurrentIndex());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(readFileBytes(p), old);
    size_t entries = 0;
    for (const auto &e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
    ASSERT_EQ(doc.prompter.messages.size(), 1u);
    const std::string &message = doc.prompter.messages[0];
    const TTilePoint anchor = doc.map().getObjectLoc(false, id);
    const std::string at = "(" + std::to_string(anchor.x()) + ", " + std::to_string(anchor.y()) + ")";
    EXPECT_EQ(message.rfind("The map was not saved to \"" + p.string() + "\": ", 0), 0u) << message;
    EXPECT_NE(message.find("main town"), std::string::npos) << message;
    EXPECT_NE(message.find(at), std::string::npos) << message;
    EXPECT_NE(message.find("no trigger cell"), std::string::npos) << message;
    EXPECT_NE(message.find("Tools > Map Specifications"), std::string::npos) << message;
    EXPECT_EQ(message.find("Save/Load exception"), std::string::npos) << message;
    EXPECT_EQ(message.find("cannot write the file"), std::string::npos) << message;

    // Without that main town the same map saves.
    players[0].setBGenerateHero(false);
    players[0].setMainTownRef(TMapObjectRef());
    doc.map().setPlayers(players);
    EXPECT_TRUE(doc->saveReporting(p.c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(gunzip(readFileBytes(p)) == int32(14) + mapBody(doc.map()));
}

TEST_F(MapDocFileTest, SavesThatCannotBeWrittenKeepTheMapModified)
{
    loadRichMap();
    fs::create_directory(dir / "folder.cvm");
    for (const std::string &p : {std::string("/dev/full"), (dir / "folder.cvm").string(), (dir / "no" / "x.cvm").string()}) {
        SCOPED_TRACE(p);
        EXPECT_THROW(doc->OnSaveDocument(p.c_str()), TMapDocLoadFailure);
        EXPECT_TRUE(doc->IsModified());
    }
    fs::path ro = dir / "ro";
    fs::create_directory(ro);
    writeFileBytes(ro / "map.cvm", "old");
    chmod(ro.c_str(), 0555);
    if (access(ro.c_str(), W_OK) != 0) {
        EXPECT_THROW(doc->OnSaveDocument((ro / "map.cvm").c_str()), TMapDocSaveFailure);
        EXPECT_EQ(readFileBytes(ro / "map.cvm"), "old");
        EXPECT_TRUE(doc->IsModified());
    }
    chmod(ro.c_str(), 0755);
}

TEST_F(MapDocFileTest, SaveUndoRedoFollowTheSavedMap)
{
    fs::path p = dir / "s.cvm";
    loadRichMap();
    doc->OnSaveDocument(p.c_str());
    EXPECT_FALSE(doc->IsModified());
    doc->undo();
    EXPECT_TRUE(doc->IsModified());
    doc->redo();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc.view.count(TMapDoc::TNotification::kMapReplaced), 2u);
}

} // namespace
