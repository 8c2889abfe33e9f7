// A map file means the same whatever game folder reads it. A folder whose
// sprite archive lacks an image's mask member gives the image the footprint
// of "default.msk" or, when that is missing too, none at all; the map's
// references (a player's main town, the loss and victory targets) are still
// written and found by the first trigger cell of the template as read. So
// the generated painted map, edited the same way through the map's setters
// with the whole folder and with a cut one, is saved byte for byte alike,
// and each such file opens and saves again unchanged with either folder.
// The spot test keeps to the templates as read as well: a hero never stands
// on a town's anchor however the town is stamped, and a template's trigger
// cells stay on the level and apart from other objects'.

#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/MapBuilder.h"
#include "support/MapPainting.h"
#include "support/TempGameFolder.h"
#include "support/TestMapFactory.h"

#include "GameGen.h"
#include "GameMap.h"
#include "GameRules.h"
#include "Hero.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "Town.h"
#include "VictoryCondition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game's tables as start-up loads them from a folder of the test's
// making, with an image registry of their own (an image's mask member is
// read once per run, so a folder lacking one shows only to a fresh
// registry); the generated folder and its tables come back at the end.
class TFolderTables {
public:
    // The generated folder without the sprite archive's given members.
    explicit TFolderTables(const std::vector<std::string> &missing)
        : _m_pFolder(new TTempGameFolder(damagedGameFolder([&missing](gamegen::GameFolder &f) {
                                             for (const std::string &member : missing)
                                                 removeSpriteMember(f, member);
                                         }),
                                         "cv-maprefs"))
    {
        _reload();
    }
    ~TFolderTables()
    {
        _m_pFolder.reset();
        _reload();
    }
    TFolderTables(const TFolderTables &) = delete;
    TFolderTables &operator=(const TFolderTables &) = delete;

private:
    static void _reload()
    {
        TObjectType::_forgetImages();
        loadGameRules();
    }
    std::unique_ptr<TTempGameFolder> _m_pFolder;
};

class MapFolderRefsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

// The object of the given kind anchored at loc on the surface.
TMapObjectRef objectAt(const TGameMap &map, const TTilePoint &loc, bool (*pred)(const TGameObject &))
{
    const TGameMap::TLayer &level = map.getLayer(false);
    for (TMapLayerObjectID id = level.getFirstObjectID(); id != 0; id = level.getNextObjectID(id))
        if (level.getObjectLoc(id) == loc && pred(level.getObject(id)))
            return TMapObjectRef(false, id);
    ADD_FAILURE() << "no such object at (" << loc.x() << ", " << loc.y() << ")";
    return TMapObjectRef();
}

bool isTownObject(const TGameObject &obj) { return dynamic_cast<const TTown *>(&obj) != nullptr; }
bool isHeroObject(const TGameObject &obj) { return dynamic_cast<const THero *>(&obj) != nullptr; }

// The painted map's objects the edits name, by anchor: the second player's
// town and the first player's hero.
struct TTargets {
    TTilePoint town;
    TTilePoint hero;
    std::string townImage;
    std::string heroImage;
};

TTargets findTargets(const TGameMap &map)
{
    TTargets t;
    bool town = false, hero = false;
    const TGameMap::TLayer &level = map.getLayer(false);
    for (TMapLayerObjectID id = level.getFirstObjectID(); id != 0; id = level.getNextObjectID(id)) {
        const TGameObject &obj = level.getObject(id);
        const TTown *pTown = dynamic_cast<const TTown *>(&obj);
        const TNonRandomHero *pHero = dynamic_cast<const TNonRandomHero *>(&obj);
        if (!town && pTown != nullptr && pTown->getOwner() == TPlayer(1)) {
            town = true;
            t.town = level.getObjectLoc(id);
            t.townImage = obj.getObjectType().getImageName();
        } else if (!hero && pHero != nullptr && pHero->getOwner() == TPlayer(0)) {
            hero = true;
            t.hero = level.getObjectLoc(id);
            t.heroImage = obj.getObjectType().getImageName();
        }
    }
    EXPECT_TRUE(town && hero);
    return t;
}

struct TEdit {
    const char *what;
    std::function<void(TGameMap &, const TTargets &)> apply;
};

const std::vector<TEdit> &edits()
{
    static const std::vector<TEdit> list = {
        {"the town as Player 2's main town",
         [](TGameMap &map, const TTargets &t) {
             TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
             players[1].setBGenerateHero(true);
             players[1].setMainTownRef(objectAt(map, t.town, &isTownObject));
             map.setPlayers(players);
         }},
        {"lose the town",
         [](TGameMap &map, const TTargets &t) {
             const TLCLoseTown loss(objectAt(map, t.town, &isTownObject));
             map.setLossCondition(&loss);
         }},
        {"lose the hero",
         [](TGameMap &map, const TTargets &t) {
             const TLCLoseHero loss(objectAt(map, t.hero, &isHeroObject));
             map.setLossCondition(&loss);
         }},
        {"capture the town",
         [](TGameMap &map, const TTargets &t) {
             const TVCCaptureTown victory(true, false, objectAt(map, t.town, &isTownObject));
             map.setVictoryCondition(&victory);
         }},
    };
    return list;
}

// Reads a map body; a refusal is a test failure, and gives null.
std::unique_ptr<TGameMap> readBack(const std::string &body)
{
    try {
        return std::unique_ptr<TGameMap>(new TGameMap(readMapBody(body)));
    } catch (const std::exception &e) {
        ADD_FAILURE() << "the map is refused: " << e.what();
        return nullptr;
    }
}

TEST_F(MapFolderRefsTest, ThePaintedMapEditedWithAMaskMissingIsSavedAsWithTheWholeFolder)
{
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    const std::string painted = saveMapBody(buildToolMap(&client, &factory, true, 7));
    const TTargets targets = findTargets(readMapBody(painted));
    ASSERT_EQ(targets.townImage, "avtown03.def");

    // What the whole folder writes for each edit, and the cells that name
    // the town and the hero.
    std::vector<std::string> whole;
    TTilePoint townCell, heroCell;
    {
        TGameMap map = readMapBody(painted);
        ASSERT_TRUE(map.getReferenceCell(objectAt(map, targets.town, &isTownObject), &townCell));
        ASSERT_TRUE(map.getReferenceCell(objectAt(map, targets.hero, &isHeroObject), &heroCell));
    }
    for (const TEdit &e : edits()) {
        TGameMap map = readMapBody(painted);
        e.apply(map, targets);
        whole.push_back(saveMapBody(map));
    }

    struct TFolderCase {
        const char *what;
        std::vector<std::string> missing;
    };
    const std::string heroMask = TObjectType::maskMemberOf(targets.heroImage);
    const std::vector<TFolderCase> folders = {
        {"without avtown03.msk", {"avtown03.msk"}},
        {"without avtown03.msk, default.msk and the hero's mask", {"avtown03.msk", "default.msk", heroMask}},
    };
    for (const TFolderCase &f : folders) {
        SCOPED_TRACE(f.what);
        TFolderTables tables(f.missing);
        const std::unique_ptr<TGameMap> pOpened = readBack(painted);
        ASSERT_TRUE(pOpened);
        const TGameMap &opened = *pOpened;
        // The town has a stand-in's footprint or none, and no trigger cell
        // in effect; the file still names it by the cell it always had.
        const TMapObjectRef town = objectAt(opened, targets.town, &isTownObject);
        EXPECT_FALSE(opened.getPObject(town)->hasTrigger());
        TTilePoint cell;
        ASSERT_TRUE(opened.getReferenceCell(town, &cell));
        EXPECT_EQ(cell, townCell);
        ASSERT_TRUE(opened.getReferenceCell(objectAt(opened, targets.hero, &isHeroObject), &cell));
        EXPECT_EQ(cell, heroCell);

        for (std::size_t k = 0; k < edits().size(); ++k) {
            SCOPED_TRACE(edits()[k].what);
            TGameMap map = readMapBody(painted);
            edits()[k].apply(map, targets);
            const std::string saved = saveMapBody(map);
            EXPECT_TRUE(saved == whole[k]) << "the file differs from the whole folder's";
            // The whole folder's file opens with this folder and is saved
            // again byte for byte.
            if (const std::unique_ptr<TGameMap> pAgain = readBack(whole[k])) {
                EXPECT_TRUE(saveMapBody(*pAgain) == whole[k]) << "saving again changed the file";
            }
        }
    }
}

// A hero on a town's anchor would be read back as the town's visiting hero
// (and refused when their owners differ): the spot test refuses it even
// when the town is stamped in no cell, its mask member and "default.msk"
// both missing; a spot beside the anchor takes the hero.
TEST_F(MapFolderRefsTest, AHeroIsNeverPlacedOnATownsAnchor)
{
    const TObjectType &townType = findTemplate(TOWN, 3);
    const std::string townImage = townType.getImageName();
    const TObjectType &heroType = findTemplate(HERO);
    struct TCase {
        const char *what;
        std::vector<std::string> missing;
    };
    const std::vector<TCase> cases = {
        {"the whole folder", {}},
        {"the town's mask and default.msk missing", {TObjectType::maskMemberOf(townImage), "default.msk"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TFolderTables tables(c.missing);
        // The tables were loaded again: templates are taken anew.
        const TObjectType &town = findTemplate(TOWN, 3), &hero = findTemplate(HERO);
        ASSERT_EQ(town.getImageName(), townImage);
        ASSERT_EQ(hero.getImageName(), heroType.getImageName());
        TGameMap map = newTestMap(0, false);
        paintTestLevel(&map, false, eTerrainGrass);
        placeTestObject(&map, town, 12, 12, TPlayer(1));
        TTestObjectPtr pHero(map.createObject(hero, TPlayer(6), &testAllocator));
        TTileExtent extent;
        EXPECT_FALSE(map.isValidPlacement(*pHero, false, 12, 12));
        EXPECT_THROW(map.placeObject(false, *pHero, 12, 12, &extent), TPlaceObjFailureInvalidPlacement);
        EXPECT_TRUE(map.isValidPlacement(*pHero, false, 12, 14));
    }
}

// With a stand-in's footprint the cells in effect no longer show where the
// template's trigger cells lie: the spot test still keeps them on the level
// (a reference names its object by the first one) and apart from other
// objects' (a reference names the first object with a trigger cell there,
// so a second town sharing the cell could never be named: its main town
// would be read back as the other town, of another player). The generated
// towns have one trigger cell, three columns left of the anchor.
TEST_F(MapFolderRefsTest, TriggerCellsAsReadStayOnTheLevelAndApart)
{
    const TObjectType &townType = findTemplate(TOWN, 3);
    ASSERT_EQ(townType.getStoredTriggerLoc(), TPoint<unsigned int>(3, 0));
    TFolderTables tables({TObjectType::maskMemberOf(townType.getImageName())});
    const TObjectType &town = findTemplate(TOWN, 3);
    ASSERT_EQ(town.getMaskSource(), TObjectType::eDefaultMask);
    ASSERT_FALSE(town.hasTrigger());

    TGameMap map = newTestMap(0, false);
    paintTestLevel(&map, false, eTerrainGrass);
    TTestObjectPtr pTown(map.createObject(town, TPlayer(1), &testAllocator));
    // The trigger cell would lie left of the level's first column.
    EXPECT_FALSE(map.isValidPlacement(*pTown, false, 2, 10));
    EXPECT_TRUE(map.isValidPlacement(*pTown, false, 3, 10));
    // A second town on the first's anchor, or with its trigger cell on the
    // first's, is refused; one whose trigger cell lies beside it is taken.
    const TMapLayerObjectID first = placeTestObject(&map, town, 12, 12, TPlayer(0));
    EXPECT_FALSE(map.isValidPlacement(*pTown, false, 12, 12));
    EXPECT_TRUE(map.isValidPlacement(*pTown, false, 13, 12));
    EXPECT_TRUE(map.isValidPlacement(*pTown, false, 12, 13));

    // The first town as Player 1's main town opens as that town.
    TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
    players[0].setBGenerateHero(true);
    players[0].setMainTownRef(TMapObjectRef(false, first));
    map.setPlayers(players);
    const TGameMap again = readMapBody(saveMapBody(map));
    const TMapObjectRef mainTown = again.getPlayers()[0].getMainTownRef();
    ASSERT_FALSE(mainTown.isEmpty());
    EXPECT_EQ(again.getObjectLoc(mainTown), TTilePoint(12, 12));
}

// What the map file cannot say is refused by the save with a reason, never
// asserted: a main town whose template has no trigger cell, even as read.
// The map specifications pages offer no such town; the map's own setter
// for the players leaves that to its callers.
TEST_F(MapFolderRefsTest, AMainTownTheFileCannotNameRefusesTheSave)
{
    TObjectType blind = findTemplate(TOWN, 3);
    blind._setTriggerMask(TObjectType::TCellMask());
    ASSERT_FALSE(blind.hasStoredTrigger());
    TGameMap map = newTestMap(0, false);
    paintTestLevel(&map, false, eTerrainGrass);
    const TMapLayerObjectID town = placeTestObject(&map, blind, 12, 12, TPlayer(2));
    TTilePoint cell;
    EXPECT_FALSE(map.getReferenceCell(TMapObjectRef(false, town), &cell));
    TArray<TPlayerInfo, kNumPlayers> players = map.getPlayers();
    players[2].setBGenerateHero(true);
    players[2].setMainTownRef(TMapObjectRef(false, town));
    map.setPlayers(players);
    try {
        saveMapBody(map);
        ADD_FAILURE() << "the map was written";
    } catch (const TGameMap::TUnwritableMap &e) {
        EXPECT_NE(std::string(e.what()).find("(12, 12) on the surface"), std::string::npos) << e.what();
    }
}

} // namespace
