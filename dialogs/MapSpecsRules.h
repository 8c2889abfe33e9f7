#ifndef CV_DIALOGS_MAPSPECSRULES_H
#define CV_DIALOGS_MAPSPECSRULES_H

// The rules of the map specifications sheet's pages without their widgets:
// each page fills from the map, answers what its widgets show and which of
// them are sensitive, takes the designer's changes, and on OK or Apply
// produces its result with a sticky modified flag. The sheet applies the
// results that differ from the map in a fixed order (applyMapSpecs).
//
// The sheet is modeless, so the map changes under it (edits in the map
// window, property sheets, undo and redo, its own Apply). Each page keeps
// the map's values as it last saw them, and follow() brings it up to the
// live map: whatever the designer has not changed since takes the map's
// value; what the designer changed stays while the map still allows it and
// otherwise gives way to the map's value. So the players, teams and loss
// condition pages never hold a player, town or hero the map no longer has,
// and an Apply never writes what the map's rules refuse.

#include "GameMap.h"
#include "ListPageRules.h"
#include "TimedEventListRules.h"
#include "VictoryCondition.h"

#include <memory>
#include <string>
#include <vector>

class TTown;

// Every town, and every hero (prisons included; a town with a visiting hero
// stands for its visitor), in the order of the levels and their objects; an
// object lifted for a move comes last on its level. Only objects the map
// file can name (TGameMap::getReferenceCell) are listed.
void collectTownsAndHeroes(const TGameMap &map, std::vector<TMapObjectRef> *pTowns,
                           std::vector<TMapObjectRef> *pHeroes);

// ---------------------------------------------------------------------------
class TMapSpecsGeneralRules {
public:
    explicit TMapSpecsGeneralRules(const TGameMap &map);

    void init();
    // Shown after init (and the results after read).
    const std::string &getName() const { return _m_name; }
    const std::string &getDesc() const { return _m_desc; }
    TGameMap::TDifficulty getDifficulty() const { return _m_difficulty; }
    bool getBTwoLevelMap() const { return _m_bTwoLevelMap; }

    // The widgets' values (game texts); names lose tabs and line breaks and
    // are cut to 30 bytes, descriptions lose tabs and are cut to 300.
    void read(const std::string &name, const std::string &desc, TGameMap::TDifficulty difficulty, bool bTwoLevelMap);
    bool wasModified() const { return _m_bModified; }

    // Given what the widgets show: each value the designer has not changed
    // since the page last saw the map becomes the map's; the getters then
    // give what to show.
    void follow(const std::string &name, const std::string &desc, TGameMap::TDifficulty difficulty,
                bool bTwoLevelMap);

private:
    void _see();
    // What the map stores of a name or a description.
    static std::string _storedName(const std::string &name);
    static std::string _storedDesc(const std::string &desc);

    const TGameMap &_m_map;
    TGameMap::TDifficulty _m_difficulty;
    bool _m_bTwoLevelMap;
    std::string _m_name;
    std::string _m_desc;
    bool _m_bModified;
    // The map's values as the page last saw them.
    TGameMap::TDifficulty _m_seenDifficulty;
    bool _m_bSeenTwoLevelMap;
    std::string _m_seenName;
    std::string _m_seenDesc;
};

// ---------------------------------------------------------------------------
class TPlayerSpecsRules {
public:
    explicit TPlayerSpecsRules(const TGameMap &map);

    void init();
    const TGameMap &getMap() const { return _m_map; }

    // The players of the combo, in player order; empty without players.
    const std::vector<TPlayer> &getComboPlayers() const { return _m_comboPlayers; }
    TPlayer getCurPlayer() const { return _m_curPlayer; }
    const TArray<TPlayerInfo, kNumPlayers> &getWorkingPlayers() const { return _m_intPlayers; }
    int getNumHumanPlayable() const { return _m_numHumanPlayable; }

    // The shown player's towns without a visiting hero (the town combo).
    const std::vector<TMapObjectRef> &getTownItems() const { return _m_townItems; }
    // What the shown player's widgets hold.
    bool getBGenerateHero() const;
    bool isGenerateSensitive() const;
    int getTownSelection() const; // -1: none
    bool getBHuman() const;
    bool getBComputer() const;
    int getBehaviorSelection() const; // -1 when not computer playable

    // The designer's changes.
    void selectPlayer(TPlayer player);
    void setGenerateHero(bool b);
    void selectTown(int item);
    void setHuman(bool b);
    void setComputer(bool b);
    void selectBehavior(int behavior);

    void read();
    const TArray<TPlayerInfo, kNumPlayers> &getPlayers() const { return _m_players; }
    bool wasModified() const { return _m_bModified; }

    // Player by player: one the designer has not changed since the page last
    // saw the map, or one that came or went, takes the map's settings; a
    // changed one keeps its human, computer and behaviour, and its generated
    // hero and main town while the page would still offer them, else the
    // map's. One present player stays human playable (the first, when none
    // is); the shown player stays while present.
    void follow();

private:
    TPlayerInfo &_cur();
    const TPlayerInfo &_cur() const;
    void _showPlayer();
    // Players, human count, who may get a generated hero, the shown player
    // (the preferred one while present) and its towns, from the working copy.
    void _refresh(TPlayer preferred);
    // The player's towns without a visiting hero that the map file can name
    // (TGameMap::getReferenceCell), in the map's order.
    std::vector<TMapObjectRef> _freeTowns(TPlayer player) const;
    // The players who may get a generated hero: room for one more hero, or
    // generating one already.
    unsigned int _generatingAllowed(const TArray<TPlayerInfo, kNumPlayers> &players) const;

    const TGameMap &_m_map;
    bool _m_bModified;
    TArray<TPlayerInfo, kNumPlayers> _m_players;
    TArray<TPlayerInfo, kNumPlayers> _m_intPlayers;
    TArray<TPlayerInfo, kNumPlayers> _m_seenPlayers; // the map's, as last seen
    TPlayer _m_curPlayer;
    int _m_numHumanPlayable;
    std::vector<TMapObjectRef> _m_townItems;
    unsigned int _m_canGenerateHero; // bit p: player p may get a generated hero
    std::vector<TPlayer> _m_comboPlayers;
};

// ---------------------------------------------------------------------------
class TTeamsRules {
public:
    explicit TTeamsRules(const TGameMap &map);

    void init();

    unsigned int getNumPresent() const { return _m_numPresent; }
    bool getBTeamsOn() const { return _m_numTeams >= 0; }
    bool isEnableSensitive() const;
    // The index of the number-of-teams radio (teams - 2), -1 with teams off.
    int getNumTeamsIndex() const { return _m_numTeams; }
    // A player's team, -1 for none.
    int getPlayerTeam(TPlayer player) const;
    bool isNumTeamsRadioSensitive(int index) const;
    bool isTeamRadioSensitive(TPlayer player, int team) const;

    void setTeamsOn(bool b);
    void setNumTeamsIndex(int index);
    void setPlayerTeam(TPlayer player, int team);

    void read();
    const TTeamInfo &getTeamInfo() const { return _m_teamInfo; }
    bool wasModified() const { return _m_bModified; }

    // Teams the designer has not changed since the page last saw the map,
    // or any teams once the present players changed, are filled again from
    // the map; changed teams of the same players stay.
    void follow();

    // Splits the present players in player order into n teams, the larger
    // shares first.
    static void splitIntoTeams(const bool (&abPresent)[kNumPlayers], int numTeams, int (&aTeam)[kNumPlayers]);

private:
    bool _isPresent(int p) const { return _m_abPresent[p]; }
    void _split(int numTeams);
    // The values of the map's teams (teams on).
    void _fillTeams();

    const TGameMap &_m_map;
    int _m_aTeam[kNumPlayers];
    int _m_numTeams; // teams - 2, -1 off
    // The teams as the page filled them from the map.
    int _m_aFilledTeam[kNumPlayers];
    int _m_filledNumTeams;
    TTeamInfo _m_teamInfo;
    bool _m_bModified;
    bool _m_abPresent[kNumPlayers];
    unsigned int _m_numPresent;
};

// ---------------------------------------------------------------------------
// The 23 time limits of the loss condition: their days and texts.
const unsigned int kNumTimeLimitEntries = 23;
unsigned int getTimeLimitEntryDays(unsigned int i);
const char *getTimeLimitEntryName(unsigned int i);

class TLossCondRules : private TLossCondition::TVisitor {
public:
    enum { eLossNone = 0, eLossTown = 1, eLossHero = 2, eLossTime = 3 };

    // The towns and heroes of the map (collectTownsAndHeroes); the rules keep
    // their own copies, which follow() collects again.
    TLossCondRules(const TGameMap &map, const std::vector<TMapObjectRef> &towns,
                   const std::vector<TMapObjectRef> &heroes);
    ~TLossCondRules() override;

    void init();

    int getKind() const { return _m_lossKind; }
    bool isTownSensitive() const { return !_m_aTownsOnMap.empty(); }
    bool isHeroSensitive() const { return !_m_aHeroesOnMap.empty(); }
    // The label over the combo ("Town:", "Hero:", "Time limit:"), null for
    // kind none, when the combo is hidden.
    const char *getComboLabel() const;
    const std::vector<std::string> &getComboItems() const { return _m_items; }
    int getComboSelection() const { return _m_selection; }

    // A radio became active: the kind's combo is filled and preselected.
    void setKind(int kind);
    void selectItem(int item);

    void read();
    const TLossCondition *getPLossCondition() const { return _m_pLossCondition.get(); }
    bool wasModified() const { return _m_bModified; }

    // The towns and heroes are collected again. A condition shown that the
    // designer has not changed since the page last saw the map becomes the
    // map's condition; a changed one stays while its town or hero is still
    // there (a time limit always), else the map's condition is shown.
    void follow();

private:
    void visit(const TLCLoseTown &c) override;
    void visit(const TLCLoseHero &c) override;
    void visit(const TLCTimeExpires &c) override;

    // The condition of the kind and item shown, null for none; *pbComplete
    // false when the kind's item is missing.
    std::unique_ptr<TLossCondition> _shownCondition(bool *pbComplete) const;

    const TGameMap &_m_map;
    std::vector<TMapObjectRef> _m_aTownsOnMap;
    std::vector<TMapObjectRef> _m_aHeroesOnMap;
    int _m_lossKind;
    bool _m_bModified;
    std::unique_ptr<TLossCondition> _m_pLossCondition;
    std::unique_ptr<TLossCondition> _m_pSeenCondition; // the map's, as last seen
    TMapObjectRef _m_townRef;
    TMapObjectRef _m_heroRef;
    unsigned int _m_numDays;
    unsigned int _m_timeItemShown; // the time item preselected for _m_numDays
    std::vector<std::string> _m_items;
    int _m_selection;
};

// ---------------------------------------------------------------------------
class TRumorListRules : public TListPageRules<TRumor> {
public:
    TRumorListRules() : TListPageRules<TRumor>(TGameMap::s_kMaxRumors) {}
    // A new rumour goes last and becomes the selection.
    int add(const TRumor &rumor) { return _insert(size(), rumor); }
    void replaceSelected(const TRumor &rumor);
};

// The rumour dialog: OK only while neither the name nor the text is blank.
class TRumorRules {
public:
    explicit TRumorRules(const TRumor &rumor);

    void init();
    const std::string &getName() const { return _m_name; }
    const std::string &getText() const { return _m_text; }

    // Both entries as typed (game text); returns whether OK may be pressed.
    bool onChange(const std::string &name, const std::string &text);
    bool isOKEnabled() const;

    void accept();
    const TRumor &getRumor() const { return _m_rumor; }

private:
    TRumor _m_rumor;
    std::string _m_name;
    std::string _m_text;
};

// ---------------------------------------------------------------------------
// The pages' results that the sheet writes; null pages are left out.
struct TMapSpecsPages {
    TPlayerSpecsRules *m_pPlayers = nullptr;
    TTeamsRules *m_pTeams = nullptr;
    TListPageRules<TRumor> *m_pRumors = nullptr;
    TTimedEventListRules *m_pEvents = nullptr;
    TLossCondRules *m_pLoss = nullptr;
    TMapSpecsGeneralRules *m_pGeneral = nullptr;
};

// Reads every page that keeps its own state (its OK; the general page is
// read from its widgets by the caller) and writes each result that differs
// from the map into it (nothing else: a map that gets nothing new stays
// shared with its copies), in the order players, teams, rumours, timed
// events, loss condition, general page (name, description, difficulty, then
// the levels: a new second level is painted with rock with the given
// special-tile frequency). The pages must have followed the map since it
// last changed. Returns true when the number of levels changed.
bool applyMapSpecs(TGameMap *pMap, const TMapSpecsPages &pages, unsigned int specialTileFrequency);
// Reads the pages as applyMapSpecs does and tells whether it would write
// anything into the map; the map is left alone.
bool mapSpecsWouldChange(const TGameMap &map, const TMapSpecsPages &pages);

// Every page follows the map (the general page's rules need the values its
// widgets show and are left to the caller). The pages recognise a town or
// hero by its reference, and the map gives a freed id to the next object
// placed: the open sheet follows the map after each update the document
// sends, so a page sees each removal (the reference missing from the map's
// towns or heroes) before any later placement can give the id to another
// object, and a choice of the designer naming that object falls back to
// the map's value.
void followMapSpecs(const TMapSpecsPages &pages, const TGameMap &map);

// True when any page reports a change.
bool mapSpecsModified(const TMapSpecsPages &pages);

// Adds the second level and paints it with rock.
void addRockSecondLevel(TGameMap *pMap, unsigned int specialTileFrequency);

#endif
