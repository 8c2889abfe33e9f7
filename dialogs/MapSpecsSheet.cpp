#include "MapSpecsSheet.h"

#include "DialogWindows.h"
#include "EditTimedEventSheet.h"
#include "MapSpecsPages.h"
#include "ObjectLabels.h"

#include "Assert.h"
#include "Error.h"
#include "MapEditorText.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include <cstdio>
#include <new>

TMapSpecsSheet *mapSpecsSheetPtr = nullptr;
TEditRumorDlg *rumorDlgModal = nullptr;

namespace {

const char *const kSheetWindow = "map_specs";
const char *const kNotebook = "map_specs_notebook";
const std::size_t kTownLabelSize = 100;
const std::size_t kEventLabelSize = 512;

TMapSpecsSheetClient *s_pClient = nullptr;

const char *const akDifficultyRadios[TGameMap::s_kNumDifficulties] = {"easy_diff", "normal_diff", "hard_diff",
                                                                      "expert_diff", "impossible_diff"};

std::string widgetName(const char *fmt, int a, int b = 0)
{
    char buf[100];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

const char *behaviorName(int behavior)
{
    CV_ASSERT(behavior >= 0 && behavior < TPlayerInfo::s_kNumBehaviorTypes);
    const char *const *const akNames[TPlayerInfo::s_kNumBehaviorTypes] = {&kRandomStr, &kWarriorStr, &kBuilderStr,
                                                                         &kExplorerStr};
    return *akNames[behavior];
}

// The list widget of a list page (rumours, timed events) shows the labels
// of the rules' items and the rules' selection; then the page's buttons
// follow the selection.
template <class T, class FLabel, class FButtons>
void showListPage(const char *list, const TListPageRules<T> &rules, FLabel label, FButtons buttons)
{
    TFillGuard guard;
    std::vector<std::string> items;
    for (const T &item : rules.getItems())
        items.push_back(label(item));
    fillList(list, items);
    setListSelection(list, rules.getSelection());
    buttons();
}

// A list page's rules follow the map's list; the page shows them again only
// when its items or its selection changed.
template <class T, class FShow>
void followListPage(TListPageRules<T> *pRules, const std::vector<T> &mapItems, FShow show)
{
    const std::vector<T> shown = pRules->getItems();
    const int selection = pRules->getSelection();
    pRules->follow(mapItems);
    if (!(pRules->getItems() == shown) || pRules->getSelection() != selection)
        show();
}

} // namespace

unsigned int getPlayerPresentMask(const TGameMap &map)
{
    unsigned int mask = 0;
    for (int p = 0; p < kNumPlayers; ++p)
        if (map.isPlayerPresent(TPlayer(p)))
            mask |= 1u << p;
    return mask;
}

// ============================================================ general page

bool TMapSpecsGeneralPage::OnInitDialog()
{
    _m_rules.init();
    guardOneLineEntry("mapspecs_gen_name");
    connectTextInsertHandler("mapspecs_gen_desc", on_mapspecs_gen_desc_insert_text);
    TFillGuard guard;
    TGameMap::TDifficulty d = _m_rules.getDifficulty();
    CV_ASSERT(d >= 0 && d < TGameMap::s_kNumDifficulties);
    setToggle(akDifficultyRadios[d], true);
    gtk_entry_set_max_length(GTK_ENTRY(_widget("mapspecs_gen_name")), TGameMap::s_kMaxNameLen);
    setEntryGameText("mapspecs_gen_name", _m_rules.getName());
    setToggle("twolevelmap", _m_rules.getBTwoLevelMap());
    setTextViewGameText("mapspecs_gen_desc", _m_rules.getDesc());
    return true;
}

TGameMap::TDifficulty TMapSpecsGeneralPage::_shownDifficulty()
{
    int difficulty = -1;
    for (int d = 0; d < TGameMap::s_kNumDifficulties && difficulty < 0; ++d)
        if (isChecked(akDifficultyRadios[d]))
            difficulty = d;
    CV_ASSERT(difficulty >= 0);
    return difficulty;
}

bool TMapSpecsGeneralPage::OnOK()
{
    _m_rules.read(getEntryGameText("mapspecs_gen_name"), getTextViewGameText("mapspecs_gen_desc"), _shownDifficulty(),
                  isChecked("twolevelmap"));
    return true;
}

void TMapSpecsGeneralPage::follow()
{
    const std::string name = getEntryGameText("mapspecs_gen_name");
    const std::string desc = getTextViewGameText("mapspecs_gen_desc");
    const TGameMap::TDifficulty difficulty = _shownDifficulty();
    const bool bTwoLevelMap = isChecked("twolevelmap");
    _m_rules.follow(name, desc, difficulty, bTwoLevelMap);
    // Only what changes is set again: the designer's cursor stays put.
    TFillGuard guard;
    if (_m_rules.getName() != name)
        setEntryGameText("mapspecs_gen_name", _m_rules.getName());
    if (_m_rules.getDesc() != desc)
        setTextViewGameText("mapspecs_gen_desc", _m_rules.getDesc());
    if (_m_rules.getDifficulty() != difficulty)
        setToggle(akDifficultyRadios[_m_rules.getDifficulty()], true);
    if (_m_rules.getBTwoLevelMap() != bTwoLevelMap)
        setToggle("twolevelmap", _m_rules.getBTwoLevelMap());
}

// ============================================================ player page

void TMapSpecsPlayerSpecsPage::enableWidgets(bool enable)
{
    for (const char *name : {"generate_hero_check", "playerspecs_maintown_combo", "human_playable_check",
                             "computer_playable_check", "playerspecs_behaviour_combo", "behaviour_label"})
        enableWidget(name, enable);
}

bool TMapSpecsPlayerSpecsPage::OnInitDialog()
{
    _m_rules.init();
    TFillGuard guard;
    std::vector<std::string> behaviors;
    for (int b = 0; b < TPlayerInfo::s_kNumBehaviorTypes; ++b)
        behaviors.push_back(behaviorName(b));
    fillCombo("playerspecs_behaviour_combo", behaviors);
    _m_shownPlayers.clear();
    _m_shownTowns.clear();
    _show();
    return true;
}

void TMapSpecsPlayerSpecsPage::_show()
{
    TFillGuard guard;
    std::vector<std::string> players;
    for (TPlayer p : _m_rules.getComboPlayers())
        players.push_back(akPlayerTraits[p].m_name != nullptr ? akPlayerTraits[p].m_name : "");
    if (players.empty()) {
        fillCombo("playerspecs_player_combo", {kNoPlayersOnMapStr});
        setComboSelection("playerspecs_player_combo", 0);
        enableWidget("playerspecs_player_combo", false);
        fillCombo("playerspecs_maintown_combo", {});
        enableWidgets(false);
        _m_shownPlayers.clear();
        _m_shownTowns.clear();
        return;
    }
    if (players != _m_shownPlayers) {
        fillCombo("playerspecs_player_combo", players);
        _m_shownPlayers = players;
    }
    for (size_t i = 0; i < _m_rules.getComboPlayers().size(); ++i)
        if (_m_rules.getComboPlayers()[i] == _m_rules.getCurPlayer())
            setComboSelection("playerspecs_player_combo", static_cast<int>(i));
    enableWidget("playerspecs_player_combo", true);
    enableWidgets(true);
    _setPlayerInfo();
}

void TMapSpecsPlayerSpecsPage::follow()
{
    _retrievePlayerInfo();
    _m_rules.follow();
    _show();
}

void TMapSpecsPlayerSpecsPage::_setPlayerInfo()
{
    TFillGuard guard;
    std::vector<std::string> towns;
    for (const TMapObjectRef &ref : _m_rules.getTownItems())
        towns.push_back(townLabel(_m_rules.getMap(), ref, kTownLabelSize));
    if (towns != _m_shownTowns) {
        fillCombo("playerspecs_maintown_combo", towns);
        _m_shownTowns = towns;
    }
    bool bGenerate = _m_rules.getBGenerateHero();
    setToggle("generate_hero_check", bGenerate);
    enableWidget("generate_hero_check", bGenerate || _m_rules.isGenerateSensitive());
    setComboSelection("playerspecs_maintown_combo", _m_rules.getTownSelection());
    enableWidget("playerspecs_maintown_combo", bGenerate);
    setToggle("human_playable_check", _m_rules.getBHuman());
    setToggle("computer_playable_check", _m_rules.getBComputer());
    setComboSelection("playerspecs_behaviour_combo", _m_rules.getBehaviorSelection());
    enableWidget("playerspecs_behaviour_combo", _m_rules.getBComputer());
}

void TMapSpecsPlayerSpecsPage::_retrievePlayerInfo()
{
    if (_m_rules.getCurPlayer() == ePlayerNone)
        return;
    if (_m_rules.getBGenerateHero()) {
        int town = getComboSelection("playerspecs_maintown_combo");
        if (town >= 0)
            _m_rules.selectTown(town);
    }
    if (_m_rules.getBComputer()) {
        int behavior = getComboSelection("playerspecs_behaviour_combo");
        if (behavior >= 0)
            _m_rules.selectBehavior(behavior);
    }
}

void TMapSpecsPlayerSpecsPage::OnSelChangePlayerCombo()
{
    int sel = getComboSelection("playerspecs_player_combo");
    if (_m_rules.getCurPlayer() == ePlayerNone || sel < 0)
        return;
    CV_ASSERT(sel < static_cast<int>(_m_rules.getComboPlayers().size()));
    TPlayer player = _m_rules.getComboPlayers()[sel];
    if (player == _m_rules.getCurPlayer())
        return;
    _retrievePlayerInfo();
    _m_rules.selectPlayer(player);
    _setPlayerInfo();
}

void TMapSpecsPlayerSpecsPage::OnGenerateHeroCheck()
{
    _retrievePlayerInfo();
    _m_rules.setGenerateHero(isChecked("generate_hero_check"));
    _setPlayerInfo();
}

void TMapSpecsPlayerSpecsPage::OnHumanPlayableCheck()
{
    _retrievePlayerInfo();
    _m_rules.setHuman(isChecked("human_playable_check"));
    _setPlayerInfo();
}

void TMapSpecsPlayerSpecsPage::OnComputerPlayableCheck()
{
    _retrievePlayerInfo();
    _m_rules.setComputer(isChecked("computer_playable_check"));
    _setPlayerInfo();
}

bool TMapSpecsPlayerSpecsPage::OnOK()
{
    _retrievePlayerInfo();
    _m_rules.read();
    return true;
}

// ============================================================= teams page

int TMapSpecsTeamsPage::_activeRadio(const char *fmt, int player, int count)
{
    for (int i = 0; i < count; ++i) {
        std::string name = player < 0 ? widgetName(fmt, i) : widgetName(fmt, player + 1, i);
        if (isChecked(name.c_str()))
            return i;
    }
    return -1;
}

void TMapSpecsTeamsPage::_show()
{
    TFillGuard guard;
    setToggle("enable_teams_check", _m_rules.getBTeamsOn());
    enableWidget("enable_teams_check", _m_rules.isEnableSensitive());
    for (int i = 0; i < int(TTeamInfo::s_kMaxTeams) - 1; ++i) {
        std::string name = widgetName("numteams_radio_%d", i);
        enableWidget(name.c_str(), _m_rules.isNumTeamsRadioSensitive(i));
        if (i == _m_rules.getNumTeamsIndex())
            setToggle(name.c_str(), true);
    }
    for (int p = 0; p < kNumPlayers; ++p) {
        for (int t = 0; t < int(TTeamInfo::s_kMaxTeams); ++t) {
            std::string name = widgetName("player%d_radio_%d", p + 1, t);
            enableWidget(name.c_str(), _m_rules.isTeamRadioSensitive(TPlayer(p), t));
            if (t == _m_rules.getPlayerTeam(TPlayer(p)))
                setToggle(name.c_str(), true);
        }
    }
}

bool TMapSpecsTeamsPage::OnInitDialog()
{
    _m_rules.init();
    _show();
    return true;
}

void TMapSpecsTeamsPage::follow()
{
    _m_rules.follow();
    _show();
}

void TMapSpecsTeamsPage::OnEnableTeamsCheck()
{
    _m_rules.setTeamsOn(isChecked("enable_teams_check"));
    _show();
}

void TMapSpecsTeamsPage::OnNumTeamsRadio()
{
    if (!_m_rules.getBTeamsOn())
        return;
    int index = _activeRadio("numteams_radio_%d", -1, int(TTeamInfo::s_kMaxTeams) - 1);
    if (index < 0 || index == _m_rules.getNumTeamsIndex())
        return;
    _m_rules.setNumTeamsIndex(index);
    _show();
}

void TMapSpecsTeamsPage::_onPlayerTeamRadio(TPlayer player)
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    if (!_m_rules.getBTeamsOn() || _m_rules.getPlayerTeam(player) < 0)
        return;
    int team = _activeRadio("player%d_radio_%d", player, int(TTeamInfo::s_kMaxTeams));
    if (team < 0 || team == _m_rules.getPlayerTeam(player) || team >= _m_rules.getNumTeamsIndex() + 2)
        return;
    _m_rules.setPlayerTeam(player, team);
    _show();
}

bool TMapSpecsTeamsPage::OnOK()
{
    _m_rules.read();
    return true;
}

// =========================================================== rumours page

void TMapSpecsRumorsPage::_show()
{
    showListPage("rumors_list", _m_rules, [](const TRumor &r) { return r.getName(); },
                 [this] { OnSelChangeRumorListbox(); });
}

bool TMapSpecsRumorsPage::OnInitDialog()
{
    _m_rules.init(_m_map.getRumors());
    _show();
    return true;
}

void TMapSpecsRumorsPage::follow()
{
    followListPage(&_m_rules, _m_map.getRumors(), [this] { _show(); });
}

void TMapSpecsRumorsPage::OnSelChangeRumorListbox()
{
    int sel = getListSelection("rumors_list");
    if (sel >= 0 && sel < _m_rules.size())
        _m_rules.select(sel);
    enableWidget("add_rumor_button", _m_rules.canAdd());
    enableWidget("edit_rumor_button", _m_rules.canEdit());
    enableWidget("remove_rumor_button", _m_rules.canEdit());
    enableWidget("remall_rumor_button", _m_rules.canRemoveAll());
}

void TMapSpecsRumorsPage::OnAddRumorButton()
{
    TEditRumorDlg dlg(nullptr, TRumor());
    if (dlg.DoModal() != 1)
        return;
    _m_rules.add(dlg.getRumor());
    _show();
}

void TMapSpecsRumorsPage::OnEditRumorButton()
{
    TEditRumorDlg dlg(nullptr, _m_rules.getSelected());
    if (dlg.DoModal() != 1)
        return;
    _m_rules.replaceSelected(dlg.getRumor());
    _show();
}

void TMapSpecsRumorsPage::OnRemoveRumorButton()
{
    _m_rules.removeSelected();
    _show();
}

void TMapSpecsRumorsPage::OnRemoveAllRumorButton()
{
    _m_rules.removeAll();
    _show();
}

bool TMapSpecsRumorsPage::OnOK()
{
    _m_rules.read(_m_map.getRumors());
    return true;
}

TEditRumorDlg::TEditRumorDlg(void *, const TRumor &rumor) : _m_rules(rumor), _m_result(0)
{
    OnInitDialog();
}

bool TEditRumorDlg::OnInitDialog()
{
    _m_rules.init();
    guardOneLineEntry("edit_rumor_name");
    guardOneLineEntry("edit_rumor_text");
    TFillGuard guard;
    gtk_entry_set_max_length(GTK_ENTRY(_widget("edit_rumor_name")), TRumor::s_kMaxNameLen);
    setEntryGameText("edit_rumor_name", _m_rules.getName());
    gtk_entry_set_max_length(GTK_ENTRY(_widget("edit_rumor_text")), TRumor::s_kMaxTextLen);
    setEntryGameText("edit_rumor_text", _m_rules.getText());
    enableWidget("edit_rumor_ok", _m_rules.isOKEnabled());
    return true;
}

void TEditRumorDlg::_checkStrings()
{
    enableWidget("edit_rumor_ok",
                 _m_rules.onChange(getEntryGameText("edit_rumor_name"), getEntryGameText("edit_rumor_text")));
}

void TEditRumorDlg::OnOK()
{
    _checkStrings();
    if (!_m_rules.isOKEnabled())
        return;
    _m_rules.accept();
    _m_result = 1;
}

void TEditRumorDlg::OnCancel()
{
    _m_result = 2;
}

int TEditRumorDlg::DoModal()
{
    _m_result = 0;
    rumorDlgModal = this;
    runModalWindow("edit_rumor_dlg", &_m_result);
    rumorDlgModal = nullptr;
    return _m_result;
}

// ======================================================= timed events page

void TMapSpecsTimedEventsPage::_show()
{
    auto label = [](const TTimedEvent &e) {
        char buf[kEventLabelSize];
        SText::format(buf, sizeof buf, kTimedEventNameFmtStr, e.getFirstOccurence() + 1, e.getName().c_str());
        return std::string(buf);
    };
    showListPage("timed_events_list", _m_rules, label, [this] { OnSelChangeEventsListbox(); });
}

bool TMapSpecsTimedEventsPage::OnInitDialog()
{
    _m_rules.init(_m_map.getTimedEvents());
    _show();
    return true;
}

void TMapSpecsTimedEventsPage::follow()
{
    followListPage(&_m_rules, _m_map.getTimedEvents(), [this] { _show(); });
}

void TMapSpecsTimedEventsPage::OnSelChangeEventsListbox()
{
    int sel = getListSelection("timed_events_list");
    if (sel >= 0 && sel < _m_rules.size())
        _m_rules.select(sel);
    enableWidget("timed_events_add", _m_rules.canAdd());
    enableWidget("timed_events_edit", _m_rules.canEdit());
    enableWidget("timed_events_remove", _m_rules.canEdit());
    enableWidget("timed_events_remall", _m_rules.canRemoveAll());
    enableWidget("timed_events_moveup", _m_rules.canMoveUp());
    enableWidget("timed_events_movedown", _m_rules.canMoveDown());
}

bool TMapSpecsTimedEventsPage::_runEventSheet(TTimedEvent *pEvent)
{
    std::unique_ptr<TEditTimedEventSheet> pSheet =
        newDialogPart<TEditTimedEventSheet>(TPlayerMask(getPlayerPresentMask(_m_map)), *pEvent);
    if (pSheet->DoModal() != 1)
        return false;
    *pEvent = pSheet->getEvent();
    return true;
}

void TMapSpecsTimedEventsPage::OnAddEventButton()
{
    TTimedEvent event;
    if (!_m_rules.canAdd() || !_runEventSheet(&event))
        return;
    _m_rules.add(event);
    _show();
}

void TMapSpecsTimedEventsPage::OnEditEventButton()
{
    TTimedEvent event = _m_rules.getSelected();
    if (!_runEventSheet(&event))
        return;
    _m_rules.replaceSelected(event);
    _show();
}

void TMapSpecsTimedEventsPage::OnRemoveEventButton()
{
    _m_rules.removeSelected();
    _show();
}

void TMapSpecsTimedEventsPage::OnRemoveAllEventButton()
{
    _m_rules.removeAll();
    _show();
}

void TMapSpecsTimedEventsPage::OnMoveUpButton()
{
    _m_rules.moveUp();
    _show();
}

void TMapSpecsTimedEventsPage::OnMoveDownButton()
{
    _m_rules.moveDown();
    _show();
}

bool TMapSpecsTimedEventsPage::OnOK()
{
    _m_rules.read(_m_map.getTimedEvents());
    return true;
}

// ==================================================== loss condition page

void TMapSpecsLossCondPage::_showCombo()
{
    TFillGuard guard;
    const char *label = _m_rules.getComboLabel();
    for (const char *name : {"loss_cond_box", "loss_cond_separator", "loss_cond_label"}) {
        if (label != nullptr)
            gtk_widget_show(_widget(name));
        else
            gtk_widget_hide(_widget(name));
    }
    if (label == nullptr)
        return;
    gtk_label_set_text(GTK_LABEL(_widget("loss_cond_label")), label);
    fillCombo("loss_cond_combo", _m_rules.getComboItems());
    setComboSelection("loss_cond_combo", _m_rules.getComboSelection());
}

bool TMapSpecsLossCondPage::OnInitDialog()
{
    _m_rules.init();
    _show();
    return true;
}

void TMapSpecsLossCondPage::_show()
{
    TFillGuard guard;
    enableWidget("losscond_town", _m_rules.isTownSensitive());
    enableWidget("losscond_hero", _m_rules.isHeroSensitive());
    const char *const akRadios[] = {"losscond_none", "losscond_town", "losscond_hero", "losscond_time"};
    setToggle(akRadios[_m_rules.getKind()], true);
    _showCombo();
}

void TMapSpecsLossCondPage::_retrieveSelection()
{
    if (_m_rules.getKind() == TLossCondRules::eLossNone)
        return;
    const int sel = getComboSelection("loss_cond_combo");
    if (sel >= 0 && sel < static_cast<int>(_m_rules.getComboItems().size()))
        _m_rules.selectItem(sel);
}

void TMapSpecsLossCondPage::follow()
{
    _retrieveSelection();
    const int kind = _m_rules.getKind();
    const std::vector<std::string> items = _m_rules.getComboItems();
    const int selection = _m_rules.getComboSelection();
    const bool bTowns = _m_rules.isTownSensitive(), bHeroes = _m_rules.isHeroSensitive();
    _m_rules.follow();
    if (_m_rules.getKind() != kind || _m_rules.getComboItems() != items ||
        _m_rules.getComboSelection() != selection || _m_rules.isTownSensitive() != bTowns ||
        _m_rules.isHeroSensitive() != bHeroes)
        _show();
}

void TMapSpecsLossCondPage::_onKind(int kind)
{
    _m_rules.setKind(kind);
    _showCombo();
}

bool TMapSpecsLossCondPage::OnOK()
{
    _retrieveSelection();
    _m_rules.read();
    return true;
}

// ================================================================== sheet

TMapSpecsSheet::TMapSpecsSheet(GtkWidget *window, TGameMap *map)
    : _m_pMap(map), _m_specialTileFrequency(0), _m_bApplying(false)
{
    CV_ASSERT(window != nullptr);
    CV_ASSERT(map != nullptr);
}

TMapSpecsSheet::~TMapSpecsSheet()
{
    _deleteAllPages();
}

void TMapSpecsSheet::_deleteAllPages()
{
    _m_pLossCondPage.reset();
    _m_pTimedEventsPage.reset();
    _m_pRumorsPage.reset();
    _m_pTeamsPage.reset();
    _m_pPlayerSpecsPage.reset();
    _m_pGeneralPage.reset();
}

void TMapSpecsSheet::OnInitDialog()
{
    _deleteAllPages();
    selectNotebookPage(kNotebook, 0);
    collectTownsAndHeroes(*_m_pMap, &_m_aTownsOnMap, &_m_aHeroesOnMap);
    _m_pGeneralPage = newDialogPart<TMapSpecsGeneralPage>(*_m_pMap);
    _m_pGeneralPage->OnInitDialog();
    _m_pPlayerSpecsPage = newDialogPart<TMapSpecsPlayerSpecsPage>(*_m_pMap);
    _m_pPlayerSpecsPage->OnInitDialog();
    _m_pTeamsPage = newDialogPart<TMapSpecsTeamsPage>(*_m_pMap);
    _m_pTeamsPage->OnInitDialog();
    _m_pRumorsPage = newDialogPart<TMapSpecsRumorsPage>(*_m_pMap);
    _m_pRumorsPage->OnInitDialog();
    _m_pTimedEventsPage = newDialogPart<TMapSpecsTimedEventsPage>(*_m_pMap);
    _m_pTimedEventsPage->OnInitDialog();
    _m_pLossCondPage = newDialogPart<TMapSpecsLossCondPage>(*_m_pMap, _m_aTownsOnMap, _m_aHeroesOnMap);
    _m_pLossCondPage->OnInitDialog();
}

TMapSpecsPages TMapSpecsSheet::_pages()
{
    TMapSpecsPages pages;
    if (_m_pGeneralPage == nullptr)
        return pages;
    pages.m_pPlayers = &_m_pPlayerSpecsPage->getRules();
    pages.m_pTeams = &_m_pTeamsPage->getRules();
    pages.m_pRumors = &_m_pRumorsPage->getRules();
    pages.m_pEvents = &_m_pTimedEventsPage->getRules();
    pages.m_pLoss = &_m_pLossCondPage->getRules();
    pages.m_pGeneral = &_m_pGeneralPage->getRules();
    return pages;
}

void TMapSpecsSheet::followMap()
{
    if (_m_pGeneralPage == nullptr || _m_bApplying)
        return;
    // The sheet follows the map after every update the document sends, so
    // a page sees each town or hero leave (its reference no longer among the
    // map's towns or heroes) before a later placement can give the freed id
    // to another object (followMapSpecs).
    collectTownsAndHeroes(*_m_pMap, &_m_aTownsOnMap, &_m_aHeroesOnMap);
    _m_pGeneralPage->follow();
    _m_pPlayerSpecsPage->follow();
    _m_pTeamsPage->follow();
    _m_pRumorsPage->follow();
    _m_pTimedEventsPage->follow();
    _m_pLossCondPage->follow();
}

bool TMapSpecsSheet::readPages()
{
    if (_m_pGeneralPage == nullptr)
        return false;
    // A change of the map the sheet has not seen yet is taken in first, so
    // that nothing is written that the map now refuses.
    followMap();
    // What only the widgets hold goes into the pages' rules.
    _m_pPlayerSpecsPage->OnOK();
    _m_pLossCondPage->OnOK();
    _m_pGeneralPage->OnOK();
    return mapSpecsWouldChange(*_m_pMap, _pages());
}

bool TMapSpecsSheet::OnOK()
{
    if (_m_pGeneralPage == nullptr)
        return true;
    readPages();
    {
        // Removing the second level tells the views of each object it takes;
        // the pages follow once, when the map is written.
        struct TApplying {
            explicit TApplying(bool *pb) : _m_pb(pb) { *_m_pb = true; }
            ~TApplying() { *_m_pb = false; }
            bool *_m_pb;
        } applying(&_m_bApplying);
        applyMapSpecs(_m_pMap, _pages(), _m_specialTileFrequency);
    }
    // The pages start again from the map as written (a removed level took
    // its towns, heroes and players with it).
    followMap();
    return true;
}

bool TMapSpecsSheet::wasModified() const
{
    return mapSpecsModified(const_cast<TMapSpecsSheet *>(this)->_pages());
}

void openMapSpecsSheet(TGameMap *map, TMapSpecsSheetClient *client, unsigned int specialTileFrequency)
{
    closeMapSpecsSheet();
    std::unique_ptr<TMapSpecsSheet> pSheet = newDialogPart<TMapSpecsSheet>(_widget(kSheetWindow), map);
    pSheet->setSpecialTileFrequency(specialTileFrequency);
    s_pClient = client;
    mapSpecsSheetPtr = pSheet.release();
    mapSpecsSheetPtr->OnInitDialog();
    showModelessWindow(kSheetWindow);
}

void closeMapSpecsSheet()
{
    if (mapSpecsSheetPtr == nullptr)
        return;
    hideWindow(kSheetWindow);
    delete mapSpecsSheetPtr;
    mapSpecsSheetPtr = nullptr;
    s_pClient = nullptr;
}

void followMapSpecsSheet()
{
    if (mapSpecsSheetPtr != nullptr)
        mapSpecsSheetPtr->followMap();
}

// =============================================================== handlers

namespace {

// Runs a page operation of the open sheet, unless a dialog fills widgets.
template <class F>
void onSheet(const char *handler, F f)
{
    if (TFillGuard::isFilling() || mapSpecsSheetPtr == nullptr)
        return;
    guardHandler(handler, [&] { f(*mapSpecsSheetPtr); });
}

bool isActive(GtkToggleButton *button)
{
    return button != nullptr && gtk_toggle_button_get_active(button);
}

// False when the client refused to change the map now.
bool applySheet()
{
    if (s_pClient != nullptr) {
        if (!s_pClient->onMapSpecsApply(*mapSpecsSheetPtr))
            return false;
    } else {
        mapSpecsSheetPtr->OnOK();
    }
    // The main window's level toggle follows the number of levels.
    if (GtkWidget *toggle = xml_obj != nullptr ? glade_xml_get_widget(xml_obj, "underground_button") : nullptr)
        gtk_widget_set_sensitive(toggle, mapSpecsSheetPtr->getPMap()->isTwoLayer());
    return true;
}

} // namespace

extern "C" {

void on_map_specs_apply_clicked(GtkButton *, gpointer)
{
    onSheet("on_map_specs_apply_clicked", [](TMapSpecsSheet &) { applySheet(); });
}

void on_map_specs_ok_clicked(GtkButton *, gpointer)
{
    // A refused Apply keeps the sheet open.
    bool refused = false;
    onSheet("on_map_specs_ok_clicked", [&refused](TMapSpecsSheet &) { refused = !applySheet(); });
    if (!refused)
        closeMapSpecsSheet();
}

void on_map_specs_cancel_clicked(GtkButton *, gpointer)
{
    hideWindow(kSheetWindow);
    closeMapSpecsSheet();
}

gboolean on_map_specs_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_map_specs_cancel_clicked(nullptr, nullptr);
    return TRUE;
}

void on_mapspecs_gen_desc_insert_text(GtkTextBuffer *buffer, GtkTextIter *location, gchar *text, gint len, gpointer)
{
    enforceTextMaxLength(buffer, location, text, len, static_cast<int>(TGameMap::s_kMaxDescLen));
}

void on_players_entry_changed(GtkEditable *, gpointer)
{
    onSheet("on_players_entry_changed", [](TMapSpecsSheet &s) { s.getPlayerSpecsPage()->OnSelChangePlayerCombo(); });
}

void on_generate_hero_check_toggled(GtkToggleButton *, gpointer)
{
    onSheet("on_generate_hero_check_toggled", [](TMapSpecsSheet &s) { s.getPlayerSpecsPage()->OnGenerateHeroCheck(); });
}

void on_human_playable_check_toggled(GtkToggleButton *, gpointer)
{
    onSheet("on_human_playable_check_toggled",
            [](TMapSpecsSheet &s) { s.getPlayerSpecsPage()->OnHumanPlayableCheck(); });
}

void on_computer_playable_check_toggled(GtkToggleButton *, gpointer)
{
    onSheet("on_computer_playable_check_toggled",
            [](TMapSpecsSheet &s) { s.getPlayerSpecsPage()->OnComputerPlayableCheck(); });
}

void on_enable_teams_check_toggled(GtkToggleButton *, gpointer)
{
    onSheet("on_enable_teams_check_toggled", [](TMapSpecsSheet &s) { s.getTeamsPage()->OnEnableTeamsCheck(); });
}

void on_numteams_radio_toggled(GtkToggleButton *, gpointer)
{
    onSheet("on_numteams_radio_toggled", [](TMapSpecsSheet &s) { s.getTeamsPage()->OnNumTeamsRadio(); });
}

#define CV_PLAYER_RADIO_HANDLER(n)                                                                                   \
    void on_player##n##_radio_toggled(GtkToggleButton *, gpointer)                                                   \
    {                                                                                                                \
        onSheet("on_player" #n "_radio_toggled",                                                                     \
                [](TMapSpecsSheet &s) { s.getTeamsPage()->_onPlayerTeamRadio(TPlayer(n - 1)); });                    \
    }
CV_PLAYER_RADIO_HANDLER(1)
CV_PLAYER_RADIO_HANDLER(2)
CV_PLAYER_RADIO_HANDLER(3)
CV_PLAYER_RADIO_HANDLER(4)
CV_PLAYER_RADIO_HANDLER(5)
CV_PLAYER_RADIO_HANDLER(6)
CV_PLAYER_RADIO_HANDLER(7)
CV_PLAYER_RADIO_HANDLER(8)
#undef CV_PLAYER_RADIO_HANDLER

void on_losscond_none_toggled(GtkToggleButton *button, gpointer)
{
    if (isActive(button))
        onSheet("on_losscond_none_toggled", [](TMapSpecsSheet &s) { s.getLossCondPage()->OnLoseNullToggled(); });
}

void on_losscond_town_toggled(GtkToggleButton *button, gpointer)
{
    if (isActive(button))
        onSheet("on_losscond_town_toggled", [](TMapSpecsSheet &s) { s.getLossCondPage()->OnLoseTownToggled(); });
}

void on_losscond_hero_toggled(GtkToggleButton *button, gpointer)
{
    if (isActive(button))
        onSheet("on_losscond_hero_toggled", [](TMapSpecsSheet &s) { s.getLossCondPage()->OnLoseHeroToggled(); });
}

void on_losscond_time_toggled(GtkToggleButton *button, gpointer)
{
    if (isActive(button))
        onSheet("on_losscond_time_toggled", [](TMapSpecsSheet &s) { s.getLossCondPage()->OnLoseTimeToggled(); });
}

void on_rumors_list_select_child(GtkList *, GtkWidget *, gpointer)
{
    onSheet("on_rumors_list_select_child", [](TMapSpecsSheet &s) { s.getRumorsPage()->OnSelChangeRumorListbox(); });
}

void on_add_rumor_button_clicked(GtkButton *, gpointer)
{
    onSheet("on_add_rumor_button_clicked", [](TMapSpecsSheet &s) { s.getRumorsPage()->OnAddRumorButton(); });
}

void on_edit_rumor_button_clicked(GtkButton *, gpointer)
{
    onSheet("on_edit_rumor_button_clicked", [](TMapSpecsSheet &s) { s.getRumorsPage()->OnEditRumorButton(); });
}

void on_remove_rumor_button_clicked(GtkButton *, gpointer)
{
    onSheet("on_remove_rumor_button_clicked", [](TMapSpecsSheet &s) { s.getRumorsPage()->OnRemoveRumorButton(); });
}

void on_remall_rumor_button_clicked(GtkButton *, gpointer)
{
    onSheet("on_remall_rumor_button_clicked", [](TMapSpecsSheet &s) { s.getRumorsPage()->OnRemoveAllRumorButton(); });
}

void on_timed_events_list_select_child(GtkList *, GtkWidget *, gpointer)
{
    onSheet("on_timed_events_list_select_child",
            [](TMapSpecsSheet &s) { s.getTimedEventsPage()->OnSelChangeEventsListbox(); });
}

void on_timed_events_add_clicked(GtkButton *, gpointer)
{
    onSheet("on_timed_events_add_clicked", [](TMapSpecsSheet &s) { s.getTimedEventsPage()->OnAddEventButton(); });
}

void on_timed_events_edit_clicked(GtkButton *, gpointer)
{
    onSheet("on_timed_events_edit_clicked", [](TMapSpecsSheet &s) { s.getTimedEventsPage()->OnEditEventButton(); });
}

void on_timed_events_remove_clicked(GtkButton *, gpointer)
{
    onSheet("on_timed_events_remove_clicked",
            [](TMapSpecsSheet &s) { s.getTimedEventsPage()->OnRemoveEventButton(); });
}

void on_timed_events_remall_clicked(GtkButton *, gpointer)
{
    onSheet("on_timed_events_remall_clicked",
            [](TMapSpecsSheet &s) { s.getTimedEventsPage()->OnRemoveAllEventButton(); });
}

void on_timed_events_moveup_clicked(GtkButton *, gpointer)
{
    onSheet("on_timed_events_moveup_clicked", [](TMapSpecsSheet &s) { s.getTimedEventsPage()->OnMoveUpButton(); });
}

void on_timed_events_movedown_clicked(GtkButton *, gpointer)
{
    onSheet("on_timed_events_movedown_clicked",
            [](TMapSpecsSheet &s) { s.getTimedEventsPage()->OnMoveDownButton(); });
}

void on_edit_rumor_ok_clicked(GtkButton *, gpointer)
{
    if (rumorDlgModal != nullptr)
        guardHandler("on_edit_rumor_ok_clicked", [] { rumorDlgModal->OnOK(); });
}

void on_edit_rumor_cancel_clicked(GtkButton *, gpointer)
{
    if (rumorDlgModal != nullptr)
        rumorDlgModal->OnCancel();
}

gboolean on_edit_rumor_dlg_delete_event(GtkWidget *, GdkEvent *, gpointer)
{
    on_edit_rumor_cancel_clicked(nullptr, nullptr);
    return TRUE;
}

void on_edit_rumor_name_changed(GtkEditable *, gpointer)
{
    if (rumorDlgModal != nullptr && !TFillGuard::isFilling())
        rumorDlgModal->_checkStrings();
}

void on_edit_rumor_text_changed(GtkEditable *, gpointer)
{
    on_edit_rumor_name_changed(nullptr, nullptr);
}
}
