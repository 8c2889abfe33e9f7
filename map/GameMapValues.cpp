// The small value types of a map (players, teams, rumours), the neighbour
// directions of a cell and the cells' setters.

#include "GameMap.h"

#include "Assert.h"

#include <cctype>

const TPoint<int> akAdjOffset[8] = {TPoint<int>(0, -1), TPoint<int>(1, -1), TPoint<int>(1, 0),  TPoint<int>(1, 1),
                                    TPoint<int>(0, 1),  TPoint<int>(-1, 1), TPoint<int>(-1, 0), TPoint<int>(-1, -1)};

void computeAdjacentDirs(unsigned int width, unsigned int height, unsigned int x, unsigned int y, bool abDirs[8])
{
    CV_ASSERT(width > 0 && height > 0);
    CV_ASSERT(x < width && y < height);
    bool north = y > 0;
    bool south = y + 1 < height;
    bool west = x > 0;
    bool east = x + 1 < width;
    abDirs[0] = north;
    abDirs[1] = north && east;
    abDirs[2] = east;
    abDirs[3] = south && east;
    abDirs[4] = south;
    abDirs[5] = south && west;
    abDirs[6] = west;
    abDirs[7] = north && west;
}

unsigned int TGameMap::getDimension(TSize size)
{
    static const unsigned int s_akDimension[s_kNumSizes] = {36, 72, 108, 144};
    CV_ASSERT(size < s_kNumSizes);
    return s_akDimension[size];
}

// ---------------------------------------------------------------------------

TPlayerInfo::TPlayerInfo()
    : _m_bHumanPlayable(false), _m_bComputerPlayable(false), _m_behavior(0), _m_bGenerateHero(false)
{
}

void TPlayerInfo::setBehaviorType(TBehaviorType behavior)
{
    CV_ASSERT(behavior >= 0 && behavior < s_kNumBehaviorTypes);
    _m_behavior = behavior;
}

bool operator==(const TPlayerInfo &a, const TPlayerInfo &b)
{
    return a._m_bHumanPlayable == b._m_bHumanPlayable && a._m_bComputerPlayable == b._m_bComputerPlayable &&
           a._m_behavior == b._m_behavior && a._m_bGenerateHero == b._m_bGenerateHero &&
           a._m_mainTown == b._m_mainTown;
}

// ---------------------------------------------------------------------------

TTeamInfo::TTeamInfo() : _m_bHasTeams(false), _m_numTeams(s_kMinTeams), _m_teams(0u) {}

void TTeamInfo::setNumTeams(unsigned int n)
{
    CV_ASSERT(_m_bHasTeams);
    CV_ASSERT(n >= s_kMinTeams && n <= s_kMaxTeams);
    _m_numTeams = n;
}

unsigned int TTeamInfo::getPlayerTeam(TPlayer player) const
{
    CV_ASSERT(_m_bHasTeams);
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return _m_teams[player];
}

void TTeamInfo::setPlayerTeam(TPlayer player, unsigned int team)
{
    CV_ASSERT(_m_bHasTeams);
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    CV_ASSERT(team < _m_numTeams);
    _m_teams[player] = team;
}

void TTeamInfo::_setRaw(bool bHasTeams, unsigned int numTeams, const TArray<unsigned int, kNumPlayers> &teams)
{
    _m_bHasTeams = bHasTeams;
    _m_numTeams = numTeams;
    _m_teams = teams;
}

bool operator==(const TTeamInfo &a, const TTeamInfo &b)
{
    return a._m_bHasTeams == b._m_bHasTeams && a._m_numTeams == b._m_numTeams && a._m_teams == b._m_teams;
}

// ---------------------------------------------------------------------------

namespace {

bool isBlank(const std::string &s)
{
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

bool TRumor::isValid(const std::string &name, const std::string &text)
{
    bool bothEmpty = name.empty() && text.empty();
    if (!bothEmpty && (isBlank(name) || isBlank(text)))
        return false;
    if (name.size() > s_kMaxNameLen || name.find_first_of("\n\t") != std::string::npos)
        return false;
    return text.size() <= s_kMaxTextLen && text.find('\t') == std::string::npos;
}

void TRumor::setNameAndText(const std::string &name, const std::string &text)
{
    CV_ASSERT_TEXT(isValid(name, text), "rumour name and text acceptable");
    _m_name = name;
    _m_text = text;
}

// ---------------------------------------------------------------------------

void TGameMap::TLayer::TCell::setTerrainType(TTerrainType type)
{
    CV_ASSERT(type >= 0 && type < kNumTerrainTypes);
    _setField(0, 0xF, static_cast<unsigned int>(type));
}

void TGameMap::TLayer::TCell::setRiverType(TRiverType type)
{
    CV_ASSERT(type >= 0 && type < kNumRiverTypes);
    _setField(4, 0x7, static_cast<unsigned int>(type));
}

void TGameMap::TLayer::TCell::setRoadType(TRoadType type)
{
    CV_ASSERT(type >= 0 && type < kNumRoadTypes);
    _setField(7, 0x7, static_cast<unsigned int>(type));
}
