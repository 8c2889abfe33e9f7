// The map specifications pages' rules over a map, and the find search.

#include "FindList.h"
#include "MapSpecsRules.h"

#include "Hero.h"
#include "MapEditorText.h"
#include "Town.h"
#include "VictoryCondition.h"
#include "support/DocTestSupport.h"
#include "support/GameData.h"
#include "support/MapPainting.h"
#include "support/SmallTestMap.h"
#include "support/TempFolder.h"
#include "support/TestMapFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

class MapSpecsTest : public ::testing::Test, protected TSmallTestMap {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }

    MapSpecsTest() { paintLevel(false, eTerrainGrass); }

    // Players 0..n-1 each with a town, player 0 human.
    void townsFor(int n)
    {
        for (int p = 0; p < n; ++p)
            placeTown(3 + 4 * p, 5, TPlayer(p));
    }
};

TEST_F(MapSpecsTest, OKWithoutChangeWritesNothing)
{
    townsFor(3);
    map.setName("n");
    TVCFlagAllMines mines(true, false);
    map.setVictoryCondition(&mines);
    TLCTimeExpires time(100);
    map.setLossCondition(&time);
    std::vector<TMapObjectRef> towns, heroes;
    collectTownsAndHeroes(map, &towns, &heroes);
    TMapSpecsGeneralRules general(map);
    TPlayerSpecsRules players(map);
    TTeamsRules teams(map);
    TRumorListRules rumors;
    TTimedEventListRules events;
    TLossCondRules loss(map, towns, heroes);
    general.init();
    players.init();
    teams.init();
    rumors.init(map.getRumors());
    events.init(map.getTimedEvents());
    loss.init();
    TMapSpecsPages pages;
    pages.m_pGeneral = &general;
    pages.m_pPlayers = &players;
    pages.m_pTeams = &teams;
    pages.m_pRumors = &rumors;
    pages.m_pEvents = &events;
    pages.m_pLoss = &loss;
    TGameMap before = map;
    general.read(general.getName(), general.getDesc(), general.getDifficulty(), general.getBTwoLevelMap());
    EXPECT_FALSE(applyMapSpecs(&map, pages, 0));
    EXPECT_FALSE(mapSpecsModified(pages));
    EXPECT_TRUE(map._sharesImplWith(before));
}

TEST_F(MapSpecsTest, SecondLevelOnAddsRockOffRemovesItsObjects)
{
    TMapSpecsGeneralRules general(map);
    general.init();
    general.read("Deep", "", 1, true);
    TMapSpecsPages pages;
    pages.m_pGeneral = &general;
    ASSERT_TRUE(applyMapSpecs(&map, pages, 0));
    ASSERT_TRUE(map.isTwoLayer());
    const TGameMap::TLayer &second = map.getLayer(true);
    EXPECT_EQ(map.getWidth(), second.getWidth());
    EXPECT_EQ(map.getHeight(), second.getHeight());
    for (unsigned y = 0; y < second.getHeight(); ++y)
        for (unsigned x = 0; x < second.getWidth(); ++x)
            ASSERT_EQ(eTerrainRock, second.getCell(x, y).getTerrainType()) << x << "," << y;
    EXPECT_EQ("Deep", map.getName());

    paintLevel(true, eTerrainDirt);
    placeTown(3, 5, TPlayer(0));
    TMapLayerObjectID below = placeTown(10, 10, TPlayer(1), true);
    TLCLoseTown lose{TMapObjectRef(true, below)};
    map.setLossCondition(&lose);
    TMapSpecsGeneralRules off(map);
    off.init();
    off.read("Deep", "", 1, false);
    pages.m_pGeneral = &off;
    ASSERT_TRUE(applyMapSpecs(&map, pages, 0));
    EXPECT_FALSE(map.isTwoLayer());
    EXPECT_EQ(nullptr, map.getPLossCondition());
    EXPECT_FALSE(map.isPlayerPresent(TPlayer(1)));
    ASSERT_EQ(1u, client.m_removed.size());
    EXPECT_TRUE(client.m_removed[0].first);
}

TEST_F(MapSpecsTest, GeneralPageFiltersAndCutsTexts)
{
    TMapSpecsGeneralRules general(map);
    general.init();
    general.read(std::string("A\tname\nthat goes on far too long for a map"), std::string(310, 'd') + "\t", 4, false);
    EXPECT_EQ(30u, general.getName().size());
    EXPECT_EQ(std::string::npos, general.getName().find_first_of("\t\n"));
    EXPECT_EQ(300u, general.getDesc().size());
    EXPECT_TRUE(general.wasModified());
    TMapSpecsPages pages;
    pages.m_pGeneral = &general;
    applyMapSpecs(&map, pages, 0);
    EXPECT_EQ(general.getName(), map.getName());
    EXPECT_EQ(4, map.getDifficulty());
    // Sticky: a second read equal to the map stays modified.
    general.read(map.getName(), map.getDesc(), map.getDifficulty(), false);
    EXPECT_TRUE(general.wasModified());
}

TEST_F(MapSpecsTest, PlayersKeepOneHumanPlayable)
{
    townsFor(3); // 0 human and computer, 1 and 2 computer
    TPlayerSpecsRules players(map);
    players.init();
    ASSERT_EQ(0, players.getCurPlayer());
    EXPECT_EQ((std::vector<TPlayer>{TPlayer(0), TPlayer(1), TPlayer(2)}), players.getComboPlayers());
    EXPECT_EQ(1, players.getNumHumanPlayable());

    // The only human is the first present player: its box is set again.
    players.setHuman(false);
    EXPECT_TRUE(players.getBHuman());
    EXPECT_EQ(1, players.getNumHumanPlayable());

    // Another player becomes human; then player 0 may give it up.
    players.selectPlayer(TPlayer(2));
    players.setHuman(true);
    players.selectPlayer(TPlayer(0));
    players.setHuman(false);
    EXPECT_FALSE(players.getBHuman());
    EXPECT_TRUE(players.getBComputer());

    // Player 2, the only human now, is not the first present player: player
    // 0 becomes human instead and 2 keeps its box clear.
    players.selectPlayer(TPlayer(2));
    players.setComputer(false);
    EXPECT_FALSE(players.getBComputer()); // human still set
    players.setHuman(false);
    EXPECT_FALSE(players.getBHuman());
    EXPECT_TRUE(players.getBComputer()); // neither box may stay clear
    EXPECT_EQ(0, players.getBehaviorSelection());
    EXPECT_TRUE(players.getWorkingPlayers()[0].getBHumanPlayable());

    // Clearing the computer box of a player without the human box keeps it.
    players.selectBehavior(2);
    players.setComputer(false);
    EXPECT_TRUE(players.getBComputer());
    EXPECT_EQ(0, players.getBehaviorSelection());

    players.read();
    EXPECT_FALSE(players.wasModified()); // back where the map was
    players.selectPlayer(TPlayer(1));
    players.selectBehavior(3);
    players.read();
    EXPECT_TRUE(players.wasModified());
    map.setPlayers(players.getPlayers());
    EXPECT_TRUE(map.getPlayers()[0].getBHumanPlayable());
    EXPECT_FALSE(map.getPlayers()[2].getBHumanPlayable());
    EXPECT_EQ(3, map.getPlayers()[1].getBehaviorType());
}

TEST_F(MapSpecsTest, GeneratedHeroNeedsATownWithoutVisitor)
{
    townsFor(2);
    TMapLayerObjectID second = placeTown(20, 20, TPlayer(0));
    TPlayerSpecsRules players(map);
    players.init();
    ASSERT_EQ(2u, players.getTownItems().size());
    EXPECT_TRUE(players.isGenerateSensitive());
    EXPECT_EQ(-1, players.getTownSelection());
    players.setGenerateHero(true);
    EXPECT_EQ(0, players.getTownSelection());
    players.selectTown(1);
    players.selectPlayer(TPlayer(1));
    EXPECT_FALSE(players.getBGenerateHero());
    players.selectPlayer(TPlayer(0));
    EXPECT_EQ(1, players.getTownSelection());
    players.read();
    map.setPlayers(players.getPlayers());
    EXPECT_EQ(TMapObjectRef(false, second), map.getPlayers()[0].getMainTownRef());

    // A player without a map: nothing to show, nothing written.
    TGameMap empty(&client, &factory, 0, false);
    TPlayerSpecsRules none(empty);
    none.init();
    EXPECT_EQ(ePlayerNone, none.getCurPlayer());
    EXPECT_TRUE(none.getComboPlayers().empty());
    none.read();
    EXPECT_FALSE(none.wasModified());
}

TEST(TeamSplit, LargerSharesFirstInPlayerOrder)
{
    struct {
        unsigned presentMask;
        int numTeams;
        std::vector<int> teams; // of players 0..7
    } cases[] = {
        {0x7f, 3, {0, 0, 0, 1, 1, 2, 2, -1}},
        {0x1f, 2, {0, 0, 0, 1, 1, -1, -1, -1}},
        {0x07, 2, {0, 0, 1, -1, -1, -1, -1, -1}},
        {0xff, 7, {0, 0, 1, 2, 3, 4, 5, 6}},
        {0xa5, 3, {0, -1, 0, -1, -1, 1, -1, 2}},
        {0xa5, 2, {0, -1, 0, -1, -1, 1, -1, 1}},
    };
    for (const auto &c : cases) {
        bool present[kNumPlayers];
        for (int p = 0; p < kNumPlayers; ++p)
            present[p] = (c.presentMask >> p) & 1;
        int teams[kNumPlayers];
        TTeamsRules::splitIntoTeams(present, c.numTeams, teams);
        EXPECT_EQ(c.teams, std::vector<int>(teams, teams + kNumPlayers)) << c.presentMask << " " << c.numTeams;
    }
}

TEST_F(MapSpecsTest, TeamsNeedThreePlayersAndNoTeamIsLeftEmpty)
{
    townsFor(2);
    TTeamsRules two(map);
    two.init();
    EXPECT_FALSE(two.isEnableSensitive());
    two.setTeamsOn(true);
    EXPECT_FALSE(two.getBTeamsOn());

    placeTown(3, 20, TPlayer(2));
    placeTown(9, 20, TPlayer(3));
    placeTown(15, 20, TPlayer(4));
    TTeamsRules teams(map);
    teams.init();
    ASSERT_TRUE(teams.isEnableSensitive());
    teams.setTeamsOn(true);
    EXPECT_EQ(0, teams.getNumTeamsIndex());
    EXPECT_TRUE(teams.isNumTeamsRadioSensitive(2)); // 4 teams
    EXPECT_FALSE(teams.isNumTeamsRadioSensitive(3));
    EXPECT_TRUE(teams.isTeamRadioSensitive(TPlayer(4), 1));
    EXPECT_FALSE(teams.isTeamRadioSensitive(TPlayer(4), 2));
    EXPECT_FALSE(teams.isTeamRadioSensitive(TPlayer(5), 0));
    teams.setNumTeamsIndex(1); // 3 teams: 0 1 | 2 3 | 4
    EXPECT_EQ(2, teams.getPlayerTeam(TPlayer(4)));
    // Player 4, alone in team 2, moves to team 0: the first member of a
    // largest team after player 4 (cyclically: 0) fills team 2.
    teams.setPlayerTeam(TPlayer(4), 0);
    EXPECT_EQ(0, teams.getPlayerTeam(TPlayer(4)));
    EXPECT_EQ(2, teams.getPlayerTeam(TPlayer(0)));
    teams.read();
    map.setTeamInfo(teams.getTeamInfo());
    EXPECT_EQ(3u, map.getTeamInfo().getNumTeams());
    // Off: has-teams false, the numbers stay.
    teams.setTeamsOn(false);
    teams.read();
    EXPECT_FALSE(teams.getTeamInfo().getBHasTeams());
    EXPECT_EQ(3u, teams.getTeamInfo().getNumTeams());
    map.setTeamInfo(teams.getTeamInfo());
    TTeamsRules again(map);
    again.init();
    EXPECT_FALSE(again.getBTeamsOn());
    again.read();
    EXPECT_FALSE(again.wasModified());
}

TEST_F(MapSpecsTest, EachLossKindRoundTrips)
{
    townsFor(3);
    TMapLayerObjectID hero = placeHero(20, 20, TPlayer(1));
    std::vector<TMapObjectRef> towns, heroes;
    collectTownsAndHeroes(map, &towns, &heroes);
    ASSERT_EQ(3u, towns.size());
    ASSERT_EQ(1u, heroes.size());
    TLCLoseTown town(towns[2]);
    TLCLoseHero heroCond{TMapObjectRef(false, hero)};
    TLCTimeExpires time(84);
    TLCTimeExpires oddTime(100);
    const TLossCondition *conds[] = {nullptr, &town, &heroCond, &time, &oddTime};
    for (const TLossCondition *c : conds) {
        map.setLossCondition(c);
        TLossCondRules loss(map, towns, heroes);
        loss.init();
        EXPECT_EQ(c ? c->getKind() : 0, loss.getKind());
        loss.read();
        EXPECT_FALSE(loss.wasModified());
        if (c != nullptr) {
            ASSERT_NE(nullptr, loss.getPLossCondition());
            EXPECT_TRUE(TLossCondition::equivalent(*c, *loss.getPLossCondition()));
        }
    }
    map.setLossCondition(&town);
    TLossCondRules loss(map, towns, heroes);
    loss.init();
    EXPECT_EQ(2, loss.getComboSelection());
    EXPECT_STREQ("Town:", loss.getComboLabel());
    loss.selectItem(0);
    loss.setKind(TLossCondRules::eLossHero);
    EXPECT_STREQ("Hero:", loss.getComboLabel());
    loss.setKind(TLossCondRules::eLossTown);
    EXPECT_EQ(2, loss.getComboSelection()); // the map's town, not the one picked between
    loss.setKind(TLossCondRules::eLossTime);
    EXPECT_EQ(23u, loss.getComboItems().size());
    EXPECT_STREQ(k2DaysStr, loss.getComboItems()[0].c_str());
    loss.selectItem(22);
    loss.read();
    EXPECT_TRUE(loss.wasModified());
    EXPECT_EQ(336u, dynamic_cast<const TLCTimeExpires &>(*loss.getPLossCondition()).getNumDays());
    loss.setKind(TLossCondRules::eLossNone);
    EXPECT_EQ(nullptr, loss.getComboLabel());
    loss.read();
    EXPECT_EQ(nullptr, loss.getPLossCondition());
}

TEST_F(MapSpecsTest, VisitingHeroIsListedByItsTown)
{
    townsFor(2);
    TMapLayerObjectID t = placeTown(20, 20, TPlayer(1));
    TTestObjectPtr heroObj(map.createObject(THero::s_akClassTraits[0].m_objType, TPlayer(1), &testAllocator));
    TTown *pTown = dynamic_cast<TTown *>(map.getPLayer(false)->getPObject(t));
    pTown->setVisitingHero(dynamic_cast<THero *>(heroObj.get()));
    map.onHeroAdded(*pTown->getPVisitingHero());
    std::vector<TMapObjectRef> towns, heroes;
    collectTownsAndHeroes(map, &towns, &heroes);
    ASSERT_EQ(1u, heroes.size());
    EXPECT_EQ(TMapObjectRef(false, t), heroes[0]);
    TLossCondRules loss(map, towns, heroes);
    loss.init();
    loss.setKind(TLossCondRules::eLossHero);
    ASSERT_EQ(1u, loss.getComboItems().size());
    EXPECT_NE(std::string::npos, loss.getComboItems()[0].find(pTown->getPVisitingHero()->getName()));
    loss.read();
    EXPECT_EQ(TMapObjectRef(false, t), dynamic_cast<const TLCLoseHero &>(*loss.getPLossCondition()).getHeroRef());
    // The players page offers no town with a visiting hero.
    TPlayerSpecsRules players(map);
    players.init();
    players.selectPlayer(TPlayer(1));
    EXPECT_EQ(1u, players.getTownItems().size());
}

// ------------------------------------------------ the map changes under the sheet

// The rules of all six pages over one map, as the open sheet holds them;
// the general page's widgets are the shown* values.
struct TOpenSheet {
    explicit TOpenSheet(TGameMap &m)
        : map(m), general(m), players(m), teams(m), loss(m, townsOf(m), heroesOf(m))
    {
        general.init();
        players.init();
        teams.init();
        rumors.init(m.getRumors());
        events.init(m.getTimedEvents());
        loss.init();
        _showGeneral();
    }

    static std::vector<TMapObjectRef> townsOf(const TGameMap &m)
    {
        std::vector<TMapObjectRef> towns, heroes;
        collectTownsAndHeroes(m, &towns, &heroes);
        return towns;
    }
    static std::vector<TMapObjectRef> heroesOf(const TGameMap &m)
    {
        std::vector<TMapObjectRef> towns, heroes;
        collectTownsAndHeroes(m, &towns, &heroes);
        return heroes;
    }

    TMapSpecsPages pages()
    {
        TMapSpecsPages p;
        p.m_pGeneral = &general;
        p.m_pPlayers = &players;
        p.m_pTeams = &teams;
        p.m_pRumors = &rumors;
        p.m_pEvents = &events;
        p.m_pLoss = &loss;
        return p;
    }

    // The map has changed: every page follows it.
    void follow()
    {
        general.follow(shownName, shownDesc, shownDifficulty, bShownTwoLevels);
        _showGeneral();
        followMapSpecs(pages(), map);
    }

    // Apply as the sheet does it (the pages then follow the map as
    // written); true when the map was written.
    bool apply()
    {
        follow();
        general.read(shownName, shownDesc, shownDifficulty, bShownTwoLevels);
        const TGameMap before = map;
        applyMapSpecs(&map, pages(), 0);
        follow();
        return !map._sharesImplWith(before);
    }

    // Index of a reference in a list, -1 when missing.
    static int indexOf(const std::vector<TMapObjectRef> &refs, const TMapObjectRef &ref)
    {
        for (size_t i = 0; i < refs.size(); ++i)
            if (refs[i] == ref)
                return static_cast<int>(i);
        return -1;
    }

    TGameMap &map;
    TMapSpecsGeneralRules general;
    TPlayerSpecsRules players;
    TTeamsRules teams;
    TRumorListRules rumors;
    TTimedEventListRules events;
    TLossCondRules loss;
    std::string shownName, shownDesc;
    TGameMap::TDifficulty shownDifficulty = 0;
    bool bShownTwoLevels = false;

private:
    void _showGeneral()
    {
        shownName = general.getName();
        shownDesc = general.getDesc();
        shownDifficulty = general.getDifficulty();
        bShownTwoLevels = general.getBTwoLevelMap();
    }
};

// A map of its own for each case, with its objects by name.
struct TFollowCase : TSmallTestMap {
    TFollowCase() { paintLevel(false, eTerrainGrass); }
    TMapLayerObjectID &id(const std::string &name) { return ids[name]; }
    TMapObjectRef ref(const std::string &name) { return TMapObjectRef(false, ids.at(name)); }
    // The object deleted as the document deletes one: the views, and so
    // the open sheet, hear of it before the next change.
    void remove(const std::string &name)
    {
        TTileExtent extent;
        map.removeObject(false, ids.at(name), &extent);
        if (viewsTold)
            viewsTold();
    }
    // Towns of players 0..n-1 named "town0", "town1" and so on.
    void townsFor(int n)
    {
        for (int p = 0; p < n; ++p)
            id("town" + std::to_string(p)) = placeTown(3 + 4 * p, 5, TPlayer(p));
    }
    // The map as it is now, for undo to bring back.
    void snapshot() { snapshots.push_back(map); }
    void undo()
    {
        map = snapshots.back();
        snapshots.pop_back();
    }
    void teamsOf(std::vector<unsigned> teams, unsigned numTeams)
    {
        TTeamInfo info;
        info.setBHasTeams(true);
        info.setNumTeams(numTeams);
        for (size_t p = 0; p < teams.size(); ++p)
            info.setPlayerTeam(TPlayer(p), teams[p]);
        map.setTeamInfo(info);
    }
    // The map's texts imported from a text file by the document, as the
    // File menu does it; whether the document told its views.
    void importTexts(const TGameMap &texts)
    {
        TTempFolder dir("cv-mapspecs-import");
        const std::string path = (dir.path() / "texts.txt").string();
        {
            std::ofstream out(path);
            texts.exportText(&out);
        }
        TTestDoc doc;
        doc.map() = map;
        doc.view.events.clear();
        doc->OnFileImportText(path.c_str());
        ASSERT_EQ(1u, doc.prompter.messages.size());
        map = doc.map();
        bViewsTold = !doc.view.events.empty();
    }
    std::map<std::string, TMapLayerObjectID> ids;
    std::vector<TGameMap> snapshots;
    bool bViewsTold = true; // the map's change reached the views
    std::function<void()> viewsTold; // what the open sheet does then
};

// The map changes while the sheet is open (an object placed or deleted, a
// text brought back by undo): the pages follow the live map, what the
// designer changed stays while the map allows it, and an Apply writes
// nothing the map refuses and nothing at all when the designer changed
// nothing.
TEST(MapSpecsFollow, PagesFollowTheMapAndKeepWhatTheDesignerChangedWhileTheMapAllowsIt)
{
    loadGameDataForTests();
    typedef std::function<void(TFollowCase &, TOpenSheet &)> TStep;
    struct TRow {
        const char *what;
        std::function<void(TFollowCase &)> setup; // the map before the sheet opens
        TStep designer;                            // changes in the pages
        std::function<void(TFollowCase &)> edit;   // the map's change
        TStep check;                               // the pages after following
        bool bWritten;                             // Apply writes into the map
        std::function<void(TFollowCase &)> after;  // the map after Apply
    };
    const TStep nothing = [](TFollowCase &, TOpenSheet &) {};
    const std::function<void(TFollowCase &)> none = [](TFollowCase &) {};
    auto behaviour = [](TOpenSheet &s, int player) { return s.players.getWorkingPlayers()[player].getBehaviorType(); };
    const std::vector<TPlayer> players01 = {TPlayer(0), TPlayer(1)};
    const TRow rows[] = {
        {"a hero placed for a player without units", [](TFollowCase &c) { c.townsFor(2); }, nothing,
         [](TFollowCase &c) { c.id("hero") = c.placeHero(20, 20, TPlayer(3)); },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ((std::vector<TPlayer>{TPlayer(0), TPlayer(1), TPlayer(3)}), s.players.getComboPlayers());
             EXPECT_EQ(3u, s.teams.getNumPresent());
             EXPECT_TRUE(s.teams.isEnableSensitive());
         },
         false, none},
        {"a player's behaviour chosen, then another player arrives", [](TFollowCase &c) { c.townsFor(2); },
         [](TFollowCase &, TOpenSheet &s) {
             s.players.selectPlayer(TPlayer(1));
             s.players.selectBehavior(2);
         },
         [](TFollowCase &c) { c.id("hero") = c.placeHero(20, 20, TPlayer(3)); },
         [&](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ(TPlayer(1), s.players.getCurPlayer());
             EXPECT_EQ(2, behaviour(s, 1));
             EXPECT_TRUE(s.players.getWorkingPlayers()[3].getBPresent());
         },
         true, [](TFollowCase &c) { EXPECT_EQ(2, c.map.getPlayers()[1].getBehaviorType()); }},
        {"a player's only town deleted while its settings were changed", [](TFollowCase &c) { c.townsFor(3); },
         [](TFollowCase &, TOpenSheet &s) {
             s.players.selectPlayer(TPlayer(2));
             s.players.selectBehavior(3);
             s.players.selectPlayer(TPlayer(1));
             s.players.selectBehavior(1);
         },
         [](TFollowCase &c) { c.remove("town2"); },
         [&](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ(players01, s.players.getComboPlayers());
             EXPECT_FALSE(s.players.getWorkingPlayers()[2].getBPresent());
             EXPECT_EQ(TPlayerInfo(), s.players.getWorkingPlayers()[2]);
             EXPECT_EQ(1, behaviour(s, 1));
             EXPECT_EQ(2u, s.teams.getNumPresent());
         },
         true, [](TFollowCase &c) { EXPECT_EQ(1, c.map.getPlayers()[1].getBehaviorType()); }},
        {"the shown player's only hero deleted",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.id("hero") = c.placeHero(20, 20, TPlayer(2));
         },
         [](TFollowCase &, TOpenSheet &s) { s.players.selectPlayer(TPlayer(2)); },
         [](TFollowCase &c) { c.remove("hero"); },
         [&](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ(players01, s.players.getComboPlayers());
             EXPECT_EQ(TPlayer(0), s.players.getCurPlayer());
         },
         false, none},
        {"the only other human player leaves",
         [](TFollowCase &c) { c.townsFor(2); },
         [](TFollowCase &, TOpenSheet &s) {
             s.players.selectPlayer(TPlayer(1));
             s.players.setHuman(true);
             s.players.selectPlayer(TPlayer(0));
             s.players.setHuman(false);
         },
         [](TFollowCase &c) { c.remove("town1"); },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_TRUE(s.players.getBHuman()); // the first present player takes it back
             EXPECT_EQ(1, s.players.getNumHumanPlayable());
         },
         false, none},
        {"the town of the loss condition deleted",
         [](TFollowCase &c) {
             c.townsFor(3);
             TLCLoseTown lose(c.ref("town2"));
             c.map.setLossCondition(&lose);
         },
         nothing, [](TFollowCase &c) { c.remove("town2"); },
         [](TFollowCase &, TOpenSheet &s) { EXPECT_EQ(TLossCondRules::eLossNone, s.loss.getKind()); }, false, none},
        {"another hero picked, then the hero of the loss condition deleted",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.id("hero0") = c.placeHero(20, 20, TPlayer(0));
             c.id("hero1") = c.placeHero(26, 20, TPlayer(1));
             TLCLoseHero lose(c.ref("hero1"));
             c.map.setLossCondition(&lose);
         },
         [](TFollowCase &c, TOpenSheet &s) {
             s.loss.selectItem(TOpenSheet::indexOf(TOpenSheet::heroesOf(c.map), c.ref("hero0")));
         },
         [](TFollowCase &c) { c.remove("hero1"); },
         [](TFollowCase &c, TOpenSheet &s) {
             EXPECT_EQ(TLossCondRules::eLossHero, s.loss.getKind());
             ASSERT_EQ(1u, s.loss.getComboItems().size());
             EXPECT_EQ(0, s.loss.getComboSelection());
             EXPECT_EQ(nullptr, c.map.getPLossCondition());
         },
         true,
         [](TFollowCase &c) {
             TLCLoseHero lose(c.ref("hero0"));
             ASSERT_NE(nullptr, c.map.getPLossCondition());
             EXPECT_TRUE(TLossCondition::equivalent(lose, *c.map.getPLossCondition()));
         }},
        {"the town picked in the page deleted: the map's condition again",
         [](TFollowCase &c) {
             c.townsFor(3);
             TLCLoseTown lose(c.ref("town0"));
             c.map.setLossCondition(&lose);
         },
         [](TFollowCase &, TOpenSheet &s) { s.loss.selectItem(2); },
         [](TFollowCase &c) { c.remove("town2"); },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ(TLossCondRules::eLossTown, s.loss.getKind());
             EXPECT_EQ(2u, s.loss.getComboItems().size());
             EXPECT_EQ(0, s.loss.getComboSelection());
         },
         false, none},
        {"a time limit chosen stays while towns go",
         [](TFollowCase &c) {
             c.townsFor(3);
             TLCLoseTown lose(c.ref("town2"));
             c.map.setLossCondition(&lose);
         },
         [](TFollowCase &, TOpenSheet &s) {
             s.loss.setKind(TLossCondRules::eLossTime);
             s.loss.selectItem(5);
         },
         [](TFollowCase &c) { c.remove("town2"); },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ(TLossCondRules::eLossTime, s.loss.getKind());
             EXPECT_EQ(5, s.loss.getComboSelection());
         },
         true,
         [](TFollowCase &c) {
             ASSERT_NE(nullptr, c.map.getPLossCondition());
             EXPECT_TRUE(TLossCondition::equivalent(TLCTimeExpires(7), *c.map.getPLossCondition()));
         }},
        {"a player in a team leaves",
         [](TFollowCase &c) {
             c.townsFor(4);
             c.teamsOf({0, 0, 1, 1}, 2);
         },
         nothing, [](TFollowCase &c) { c.remove("town3"); },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ(3u, s.teams.getNumPresent());
             EXPECT_TRUE(s.teams.getBTeamsOn());
             EXPECT_EQ(-1, s.teams.getPlayerTeam(TPlayer(3)));
             EXPECT_FALSE(s.teams.isTeamRadioSensitive(TPlayer(3), 0));
             EXPECT_FALSE(s.teams.isNumTeamsRadioSensitive(1));
         },
         false, none},
        {"teams changed, then a player leaves: the map's teams",
         [](TFollowCase &c) {
             c.townsFor(4);
             c.teamsOf({0, 0, 1, 1}, 2);
         },
         [](TFollowCase &, TOpenSheet &s) { s.teams.setNumTeamsIndex(1); },
         [](TFollowCase &c) { c.remove("town3"); },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ(0, s.teams.getNumTeamsIndex());
             EXPECT_EQ(-1, s.teams.getPlayerTeam(TPlayer(3)));
         },
         false, none},
        {"teams changed stay while the players stay",
         [](TFollowCase &c) {
             c.townsFor(4);
             c.teamsOf({0, 0, 1, 1}, 2);
         },
         [](TFollowCase &, TOpenSheet &s) { s.teams.setNumTeamsIndex(1); },
         [](TFollowCase &c) { c.id("hero") = c.placeHero(20, 20, TPlayer(0)); },
         [](TFollowCase &, TOpenSheet &s) { EXPECT_EQ(1, s.teams.getNumTeamsIndex()); }, true,
         [](TFollowCase &c) { EXPECT_EQ(3u, c.map.getTeamInfo().getNumTeams()); }},
        {"the main town deleted",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.id("second") = c.placeTown(20, 20, TPlayer(0));
             TArray<TPlayerInfo, kNumPlayers> players = c.map.getPlayers();
             players[0].setBGenerateHero(true);
             players[0].setMainTownRef(c.ref("town0"));
             c.map.setPlayers(players);
         },
         nothing, [](TFollowCase &c) { c.remove("town0"); },
         [](TFollowCase &c, TOpenSheet &s) {
             EXPECT_FALSE(s.players.getBGenerateHero());
             EXPECT_EQ(-1, s.players.getTownSelection());
             EXPECT_EQ(std::vector<TMapObjectRef>{c.ref("second")}, s.players.getTownItems());
             EXPECT_TRUE(s.players.isGenerateSensitive());
         },
         false, none},
        {"another main town picked, then the map's main town deleted",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.id("second") = c.placeTown(20, 20, TPlayer(0));
             TArray<TPlayerInfo, kNumPlayers> players = c.map.getPlayers();
             players[0].setBGenerateHero(true);
             players[0].setMainTownRef(c.ref("town0"));
             c.map.setPlayers(players);
         },
         [](TFollowCase &, TOpenSheet &s) { s.players.selectTown(1); },
         [](TFollowCase &c) { c.remove("town0"); },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_TRUE(s.players.getBGenerateHero());
             EXPECT_EQ(0, s.players.getTownSelection());
         },
         true, [](TFollowCase &c) { EXPECT_EQ(c.ref("second"), c.map.getPlayers()[0].getMainTownRef()); }},
        {"the main town picked in the page deleted",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.id("second") = c.placeTown(20, 20, TPlayer(0));
         },
         [](TFollowCase &, TOpenSheet &s) {
             s.players.setGenerateHero(true);
             s.players.selectTown(1);
         },
         [](TFollowCase &c) { c.remove("second"); },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_FALSE(s.players.getBGenerateHero());
             EXPECT_EQ(1u, s.players.getTownItems().size());
         },
         false, none},
        {"texts brought back by undo: what the designer typed stays",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.map.setName("Old");
             c.map.setDesc("Old description");
             c.map.setDifficulty(1);
         },
         [](TFollowCase &, TOpenSheet &s) {
             s.shownName = "Mine";
             s.rumors.add(TRumor("Gossip", "The bridge is down."));
         },
         [](TFollowCase &c) {
             c.map.setName("Undone");
             c.map.setDesc("Undone description");
             c.map.setDifficulty(3);
             c.map.setRumors({TRumor("Other", "Another rumour.")});
             TTimedEvent event;
             c.map.setTimedEvents({event});
         },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ("Mine", s.shownName);
             EXPECT_EQ("Undone description", s.shownDesc);
             EXPECT_EQ(3, s.shownDifficulty);
             ASSERT_EQ(1, s.rumors.size());
             EXPECT_EQ("Gossip", s.rumors.getItems()[0].getName());
             EXPECT_EQ(1, s.events.size());
         },
         true,
         [](TFollowCase &c) {
             EXPECT_EQ("Mine", c.map.getName());
             EXPECT_EQ("Undone description", c.map.getDesc());
             EXPECT_EQ(3, c.map.getDifficulty());
             ASSERT_EQ(1u, c.map.getRumors().size());
             EXPECT_EQ("Gossip", c.map.getRumors()[0].getName());
             EXPECT_EQ(1u, c.map.getTimedEvents().size());
         }},
        {"a description longer than the map takes applied, then undone",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.map.setDesc("Short");
         },
         [](TFollowCase &c, TOpenSheet &s) {
             s.shownDesc = std::string(TGameMap::s_kMaxDescLen + 50, 'd');
             c.snapshot();
             EXPECT_TRUE(s.apply());
             EXPECT_EQ(std::string(TGameMap::s_kMaxDescLen, 'd'), c.map.getDesc());
             // The page shows what the map took.
             EXPECT_EQ(c.map.getDesc(), s.shownDesc);
         },
         [](TFollowCase &c) { c.undo(); },
         [](TFollowCase &, TOpenSheet &s) { EXPECT_EQ("Short", s.shownDesc); }, false,
         [](TFollowCase &c) { EXPECT_EQ("Short", c.map.getDesc()); }},
        {"texts imported, then a rumour added",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.map.setName("Old");
             c.map.setDesc("Old description");
             c.map.setRumors({TRumor("Old rumour", "Old gossip.")});
         },
         nothing,
         [](TFollowCase &c) {
             TGameMap texts(c.map);
             texts.setName("Imported");
             texts.setDesc("Imported description");
             texts.setRumors({TRumor("Imported rumour", "Imported gossip.")});
             c.importTexts(texts);
         },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ("Imported", s.shownName);
             EXPECT_EQ("Imported description", s.shownDesc);
             ASSERT_EQ(1, s.rumors.size());
             EXPECT_EQ("Imported rumour", s.rumors.getItems()[0].getName());
             s.rumors.add(TRumor("Late", "Added after the import."));
         },
         true,
         [](TFollowCase &c) {
             EXPECT_EQ("Imported", c.map.getName());
             EXPECT_EQ("Imported description", c.map.getDesc());
             EXPECT_EQ((std::vector<TRumor>{TRumor("Imported rumour", "Imported gossip."),
                                            TRumor("Late", "Added after the import.")}),
                       c.map.getRumors());
         }},
        {"the hero picked for the loss condition deleted, a new hero takes its id",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.id("hero0") = c.placeHero(20, 20, TPlayer(0));
             c.id("hero1") = c.placeHero(26, 20, TPlayer(1));
         },
         [](TFollowCase &c, TOpenSheet &s) {
             s.loss.setKind(TLossCondRules::eLossHero);
             s.loss.selectItem(TOpenSheet::indexOf(TOpenSheet::heroesOf(c.map), c.ref("hero1")));
         },
         [](TFollowCase &c) {
             c.remove("hero1");
             EXPECT_EQ(c.id("hero1"), c.placeHero(32, 20, TPlayer(1)));
         },
         [](TFollowCase &, TOpenSheet &s) { EXPECT_EQ(TLossCondRules::eLossNone, s.loss.getKind()); }, false,
         [](TFollowCase &c) { EXPECT_EQ(nullptr, c.map.getPLossCondition()); }},
        {"the town picked for the loss condition deleted, a new town takes its id",
         [](TFollowCase &c) {
             c.townsFor(3);
             TLCLoseTown lose(c.ref("town0"));
             c.map.setLossCondition(&lose);
         },
         [](TFollowCase &, TOpenSheet &s) { s.loss.selectItem(2); },
         [](TFollowCase &c) {
             c.remove("town2");
             EXPECT_EQ(c.id("town2"), c.placeTown(20, 20, TPlayer(2)));
         },
         [](TFollowCase &, TOpenSheet &s) {
             EXPECT_EQ(TLossCondRules::eLossTown, s.loss.getKind());
             ASSERT_EQ(3u, s.loss.getComboItems().size());
             EXPECT_EQ(0, s.loss.getComboSelection());
         },
         false,
         [](TFollowCase &c) {
             TLCLoseTown lose(c.ref("town0"));
             ASSERT_NE(nullptr, c.map.getPLossCondition());
             EXPECT_TRUE(TLossCondition::equivalent(lose, *c.map.getPLossCondition()));
         }},
        {"the main town picked in the page deleted, a new town takes its id",
         [](TFollowCase &c) {
             c.townsFor(2);
             c.id("second") = c.placeTown(20, 20, TPlayer(0));
         },
         [](TFollowCase &, TOpenSheet &s) {
             s.players.setGenerateHero(true);
             s.players.selectTown(1);
         },
         [](TFollowCase &c) {
             c.remove("second");
             EXPECT_EQ(c.id("second"), c.placeTown(26, 20, TPlayer(0)));
         },
         [](TFollowCase &c, TOpenSheet &s) {
             EXPECT_FALSE(s.players.getBGenerateHero());
             EXPECT_EQ(-1, s.players.getTownSelection());
             EXPECT_EQ((std::vector<TMapObjectRef>{c.ref("town0"), c.ref("second")}), s.players.getTownItems());
         },
         false, [](TFollowCase &c) { EXPECT_FALSE(c.map.getPlayers()[0].getBGenerateHero()); }},
    };
    for (const TRow &r : rows) {
        SCOPED_TRACE(r.what);
        TFollowCase c;
        r.setup(c);
        TOpenSheet sheet(c.map);
        c.viewsTold = [&sheet] { sheet.follow(); };
        r.designer(c, sheet);
        r.edit(c);
        // The open sheet follows the map when the views hear of its change.
        if (c.bViewsTold)
            sheet.follow();
        r.check(c, sheet);
        EXPECT_FALSE(mapSpecsModified(sheet.pages()));
        EXPECT_EQ(r.bWritten, sheet.apply());
        r.after(c);
        std::stringbuf body;
        c.map.save(&body); // the map keeps its rules
        // The pages start again from the map as written: a second Apply
        // writes nothing.
        sheet.follow();
        EXPECT_FALSE(sheet.apply());
    }
}

// A town lifted for a move is still the map's (its player keeps it, the
// loss condition may name it): the pages keep it while it floats, and
// after the drop the sheet has nothing to write.
TEST(MapSpecsFollow, ATownLiftedForAMoveStaysInThePages)
{
    loadGameDataForTests();
    TFollowCase c;
    c.townsFor(3);
    TLCLoseTown lose(c.ref("town2"));
    c.map.setLossCondition(&lose);
    TArray<TPlayerInfo, kNumPlayers> players = c.map.getPlayers();
    players[2].setBGenerateHero(true);
    players[2].setMainTownRef(c.ref("town2"));
    c.map.setPlayers(players);
    TOpenSheet sheet(c.map);
    ASSERT_EQ(2, sheet.loss.getComboSelection());
    const std::string label = sheet.loss.getComboItems()[2];

    TTileExtent extent;
    c.map.floatObject(false, c.id("town2"), &extent);
    sheet.follow();
    EXPECT_EQ(TLossCondRules::eLossTown, sheet.loss.getKind());
    ASSERT_EQ(3u, sheet.loss.getComboItems().size());
    EXPECT_EQ(label, sheet.loss.getComboItems()[sheet.loss.getComboSelection()]);
    sheet.players.selectPlayer(TPlayer(2));
    EXPECT_TRUE(sheet.players.getBGenerateHero());
    EXPECT_EQ(0, sheet.players.getTownSelection());

    c.map.unfloatObject(false, 20, 20, &extent);
    sheet.follow();
    EXPECT_EQ(TLossCondRules::eLossTown, sheet.loss.getKind());
    ASSERT_EQ(3u, sheet.loss.getComboItems().size());
    const int selection = sheet.loss.getComboSelection();
    ASSERT_GE(selection, 0);
    EXPECT_NE(std::string::npos, sheet.loss.getComboItems()[selection].find("20"));
    EXPECT_FALSE(sheet.apply());
    ASSERT_NE(nullptr, c.map.getPLossCondition());
    EXPECT_TRUE(TLossCondition::equivalent(lose, *c.map.getPLossCondition()));
}

TEST(RumorRules, OKOnlyWithNameAndTextAndCapOfThirty)
{
    TRumorRules rules{TRumor()};
    EXPECT_FALSE(rules.isOKEnabled());
    EXPECT_FALSE(rules.onChange("Gossip", "  "));
    EXPECT_FALSE(rules.onChange("\t ", "text"));
    EXPECT_TRUE(rules.onChange("Go\tssip", "Some\ttext"));
    rules.accept();
    EXPECT_EQ("Go ssip", rules.getRumor().getName());
    EXPECT_EQ("Some text", rules.getRumor().getText());
    TRumorRules existing(rules.getRumor());
    EXPECT_TRUE(existing.isOKEnabled());
    // A name longer than the entry takes is cut to the longest a map keeps.
    for (std::size_t length : {TRumor::s_kMaxNameLen, TRumor::s_kMaxNameLen + 1, TRumor::s_kMaxNameLen + 1000}) {
        TRumorRules cut{TRumor()};
        EXPECT_TRUE(cut.onChange(std::string(length, 'n'), "text"));
        cut.accept();
        EXPECT_EQ(std::string(TRumor::s_kMaxNameLen, 'n'), cut.getRumor().getName()) << length;
    }

    TRumorListRules list;
    list.init(std::vector<TRumor>(29, rules.getRumor()));
    EXPECT_TRUE(list.canAdd());
    EXPECT_EQ(29, list.add(TRumor("Last", "one")));
    EXPECT_FALSE(list.canAdd());
    list.select(29);
    list.removeSelected();
    EXPECT_EQ(28, list.getSelection());
    list.replaceSelected(TRumor("New", "text"));
    EXPECT_EQ("New", list.getItems()[28].getName());
    list.read(std::vector<TRumor>(29, rules.getRumor()));
    EXPECT_TRUE(list.wasModified());
}

// ------------------------------------------------------------------ find

TEST_F(MapSpecsTest, FindGoesForwardAndBackwardAcrossBothLevels)
{
    TGameMap two(&client, &factory, 0, true);
    map = two;
    paintLevel(false, eTerrainGrass);
    paintLevel(true, eTerrainDirt);
    TObjectType m1 = makeFootprintTemplate(MONSTER, 1, {"T"});
    TObjectType m2 = makeFootprintTemplate(MONSTER, 2, {"T"});
    TMapLayerObjectID a = place(m1, 3, 3);
    place(m2, 5, 3);
    TMapLayerObjectID c = place(m1, 7, 3);
    TMapLayerObjectID d = place(m2, 3, 3, ePlayerNone, true);
    TFindHit hit;
    // Forward without a start: the first surface object first.
    ASSERT_TRUE(findObject(map, MONSTER, 1, false, 0, true, &hit));
    EXPECT_EQ(a, hit.m_objID);
    EXPECT_FALSE(hit.m_bSecondLayer);
    ASSERT_TRUE(findObject(map, MONSTER, 1, false, a, true, &hit));
    EXPECT_EQ(c, hit.m_objID);
    // From c forward: the second level has no creature 1; back to a.
    ASSERT_TRUE(findObject(map, MONSTER, 1, false, c, true, &hit));
    EXPECT_EQ(a, hit.m_objID);
    // Creature 2 after the surface's one is the second level's.
    ASSERT_TRUE(findObject(map, MONSTER, 2, false, c, true, &hit));
    EXPECT_TRUE(hit.m_bSecondLayer);
    EXPECT_EQ(d, hit.m_objID);
    // Backward without a start: the last object of the second level first.
    ASSERT_TRUE(findObject(map, MONSTER, -1, false, 0, false, &hit));
    EXPECT_TRUE(hit.m_bSecondLayer);
    ASSERT_TRUE(findObject(map, MONSTER, -1, true, d, false, &hit));
    EXPECT_FALSE(hit.m_bSecondLayer);
    EXPECT_EQ(c, hit.m_objID);
    // The start object itself is found last; nothing else: not found.
    ASSERT_TRUE(findObject(map, MONSTER, 2, true, d, true, &hit));
    EXPECT_FALSE(hit.m_bSecondLayer);
    EXPECT_FALSE(findObject(map, TOWN, -1, false, a, true, &hit));
    TGameMap empty(&client, &factory, 0, false);
    EXPECT_FALSE(findObject(empty, MONSTER, -1, false, 0, true, &hit));
}

} // namespace
