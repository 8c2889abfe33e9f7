#include "TerrainTileChoice.h"

#include "Assert.h"

#include <cstdlib>
#include <vector>

namespace {

unsigned int randomInRun(unsigned int firstTile, unsigned int numTiles)
{
    CV_ASSERT(numTiles > 0);
    return firstTile + static_cast<unsigned int>(std::rand()) % numTiles;
}

const unsigned int kMaxSpecialFrequency = 8;

} // namespace

// ---------------------------------------------------------------------------
// TNormalTerrainTypeTraits

TNormalTerrainTypeTraits::TNormalTerrainTypeTraits(bool bTakesDirtEdges, bool bExemptFromSpanRule,
                                                   unsigned int specialPercent, unsigned int numTiles,
                                                   const TTileProps *akTileProps)
    : TTerrainTypeTraits(bTakesDirtEdges, bExemptFromSpanRule), _m_specialPercent(specialPercent),
      _m_numTiles(numTiles), _m_akTileProps(akTileProps)
{
    CV_ASSERT(specialPercent <= 100);
    CV_ASSERT(numTiles > 0);
    CV_ASSERT(akTileProps != nullptr);
    for (unsigned int s = 0; s < kNumGroundShapes; ++s) {
        for (unsigned int k = 0; k < 2; ++k) {
            _m_aGroundShapeProps[s][k].m_firstTile = 0;
            _m_aGroundShapeProps[s][k].m_numTiles = 0;
        }
    }
    for (unsigned int t = 0; t < numTiles; ++t) {
        const TTileProps &props = akTileProps[t];
        CV_ASSERT(props.m_groundShape < kNumGroundShapes);
        _TGroundShapeProps &entry = _m_aGroundShapeProps[props.m_groundShape][props.m_bSpecial ? 1 : 0];
        if (t == 0 || props.m_groundShape != akTileProps[t - 1].m_groundShape ||
            (props.m_bSpecial != 0) != (akTileProps[t - 1].m_bSpecial != 0)) {
            CV_ASSERT_TEXT(entry.m_numTiles == 0, "the tiles of a ground shape form one run");
            entry.m_firstTile = t;
        }
        ++entry.m_numTiles;
    }
    CV_ASSERT(_m_aGroundShapeProps[eGS_full][0].m_numTiles > 0);
}

bool TNormalTerrainTypeTraits::hasSpecialTiles() const { return _m_aGroundShapeProps[eGS_full][1].m_numTiles > 0; }

bool TNormalTerrainTypeTraits::isTileSpecial(unsigned int tileNum) const
{
    return tileNum < _m_numTiles && _m_akTileProps[tileNum].m_bSpecial != 0;
}

TGroundShape TNormalTerrainTypeTraits::getTileGroundShape(unsigned int tileNum) const
{
    CV_ASSERT(tileNum < _m_numTiles);
    return TGroundShape(_m_akTileProps[tileNum].m_groundShape);
}

unsigned int TNormalTerrainTypeTraits::pickFullTile(unsigned int specialFrequency, unsigned int requestedTileNum) const
{
    CV_ASSERT(specialFrequency <= kMaxSpecialFrequency);
    if (isFullTile(requestedTileNum))
        return requestedTileNum;
    const _TGroundShapeProps *pRun = &_m_aGroundShapeProps[eGS_full][0];
    if (hasSpecialTiles() &&
        static_cast<unsigned int>(std::rand()) % 100 < _m_specialPercent * specialFrequency / kMaxSpecialFrequency)
        pRun = &_m_aGroundShapeProps[eGS_full][1];
    return randomInRun(pRun->m_firstTile, pRun->m_numTiles);
}

unsigned int TNormalTerrainTypeTraits::pickTransitionTile(TGroundShape shape, TFlippedState flippedState,
                                                          TFlippedState *pActualFlippedState,
                                                          unsigned int requestedTileNum) const
{
    CV_ASSERT(shape != eGS_full && static_cast<unsigned int>(shape) < kNumGroundShapes);
    CV_ASSERT(pActualFlippedState != nullptr);
    const _TGroundShapeProps &run = _m_aGroundShapeProps[shape][0];
    if (run.m_numTiles == 0) {
        *pActualFlippedState = TFlippedState(false, false);
        return pickFullTile(0, requestedTileNum);
    }
    *pActualFlippedState = flippedState;
    if (requestedTileNum < _m_numTiles && getTileGroundShape(requestedTileNum) == shape)
        return requestedTileNum;
    return randomInRun(run.m_firstTile, run.m_numTiles);
}

unsigned int TNormalTerrainTypeTraits::getNumTilesOfShape(TGroundShape shape, TFlippedState) const
{
    CV_ASSERT(static_cast<unsigned int>(shape) < kNumGroundShapes);
    return _m_aGroundShapeProps[shape][0].m_numTiles;
}

// ---------------------------------------------------------------------------
// TRockTraits

#define CV_ROCK_PAIR(shape, h, v) {shape, h, v}, {shape, h, v}
#define CV_ROCK_FOUR_PAIRS(shape)                                                                        \
    CV_ROCK_PAIR(shape, false, false), CV_ROCK_PAIR(shape, true, false), CV_ROCK_PAIR(shape, false, true), \
        CV_ROCK_PAIR(shape, true, true)

const TRockTraits::TTileProps TRockTraits::_s_akTileProps[TRockTraits::s_kNumTiles] = {
    CV_ROCK_PAIR(0, false, false), CV_ROCK_PAIR(0, false, false), CV_ROCK_PAIR(0, false, false),
    CV_ROCK_PAIR(0, false, false),                                                              // 0-7
    CV_ROCK_PAIR(8, false, false), CV_ROCK_PAIR(8, true, false),  CV_ROCK_PAIR(8, false, true),
    CV_ROCK_PAIR(8, true, true),                                                                // 8-15
    CV_ROCK_PAIR(9, false, false), CV_ROCK_PAIR(9, true, false),                                // 16-19
    CV_ROCK_PAIR(10, false, false), CV_ROCK_PAIR(10, false, true),                              // 20-23
    CV_ROCK_FOUR_PAIRS(11),                                                                     // 24-31
    CV_ROCK_FOUR_PAIRS(12),                                                                     // 32-39
    CV_ROCK_FOUR_PAIRS(13),                                                                     // 40-47
};

#undef CV_ROCK_FOUR_PAIRS
#undef CV_ROCK_PAIR

TRockTraits::TRockTraits() : TTerrainTypeTraits(false, false)
{
    for (unsigned int s = 0; s < kNumGroundShapes; ++s)
        for (unsigned int h = 0; h < 2; ++h)
            for (unsigned int v = 0; v < 2; ++v)
                _m_groundShapeMap[s][h][v] = _TTileSubsetProps{0, 0};
    for (unsigned int t = 0; t < s_kNumTiles; ++t) {
        const TTileProps &props = _s_akTileProps[t];
        CV_ASSERT(props.m_groundShape < kNumGroundShapes);
        _TTileSubsetProps &entry = _m_groundShapeMap[props.m_groundShape][props.m_bHFlipped][props.m_bVFlipped];
        const TTileProps *pPrev = t > 0 ? &_s_akTileProps[t - 1] : nullptr;
        if (pPrev == nullptr || pPrev->m_groundShape != props.m_groundShape ||
            pPrev->m_bHFlipped != props.m_bHFlipped || pPrev->m_bVFlipped != props.m_bVFlipped) {
            CV_ASSERT_TEXT(entry.m_numTiles == 0, "the tiles of a ground shape form one run");
            entry.m_firstTile = t;
        }
        ++entry.m_numTiles;
    }
}

const TRockTraits::_TTileSubsetProps &TRockTraits::_subset(unsigned int shape, TFlippedState flippedState) const
{
    CV_ASSERT(shape < kNumGroundShapes);
    return _m_groundShapeMap[shape][flippedState.m_bHFlipped ? 1 : 0][flippedState.m_bVFlipped ? 1 : 0];
}

TGroundShape TRockTraits::getTileGroundShape(unsigned int tileNum) const
{
    CV_ASSERT(tileNum < s_kNumTiles);
    return TGroundShape(_s_akTileProps[tileNum].m_groundShape);
}

TFlippedState TRockTraits::getTileFlippedState(unsigned int tileNum)
{
    CV_ASSERT(tileNum < s_kNumTiles);
    return TFlippedState(_s_akTileProps[tileNum].m_bHFlipped, _s_akTileProps[tileNum].m_bVFlipped);
}

unsigned int TRockTraits::pickFullTile(unsigned int specialFrequency, unsigned int requestedTileNum) const
{
    CV_ASSERT(specialFrequency <= kMaxSpecialFrequency);
    if (isFullTile(requestedTileNum))
        return requestedTileNum;
    const _TTileSubsetProps &run = _subset(eGS_full, TFlippedState(false, false));
    return randomInRun(run.m_firstTile, run.m_numTiles);
}

unsigned int TRockTraits::pickTransitionTile(TGroundShape shape, TFlippedState flippedState,
                                             TFlippedState *pActualFlippedState, unsigned int requestedTileNum) const
{
    CV_ASSERT(shape != eGS_full && static_cast<unsigned int>(shape) < kNumGroundShapes);
    CV_ASSERT(pActualFlippedState != nullptr);
    *pActualFlippedState = TFlippedState(false, false);
    const _TTileSubsetProps &run = _subset(shape, flippedState);
    if (run.m_numTiles == 0)
        return pickFullTile(0, requestedTileNum);
    if (requestedTileNum < s_kNumTiles && getTileGroundShape(requestedTileNum) == shape &&
        getTileFlippedState(requestedTileNum) == flippedState)
        return requestedTileNum;
    return randomInRun(run.m_firstTile, run.m_numTiles);
}

unsigned int TRockTraits::getNumTilesOfShape(TGroundShape shape, TFlippedState flippedState) const
{
    return _subset(shape, flippedState).m_numTiles;
}

// ---------------------------------------------------------------------------
// The ten terrains

namespace {

// Tile tables written as runs: the tiles first..last have the shape and
// special flag.
struct TTileRun {
    unsigned int m_first;
    unsigned int m_last;
    unsigned int m_shape;
    bool m_bSpecial;
};

std::vector<TNormalTerrainTypeTraits::TTileProps> makeTileProps(std::initializer_list<TTileRun> runs)
{
    std::vector<TNormalTerrainTypeTraits::TTileProps> props;
    for (const TTileRun &run : runs) {
        CV_ASSERT(run.m_first == props.size() && run.m_first <= run.m_last);
        for (unsigned int t = run.m_first; t <= run.m_last; ++t)
            props.push_back(TNormalTerrainTypeTraits::TTileProps{run.m_shape, run.m_bSpecial ? (unsigned char)1 : (unsigned char)0});
    }
    return props;
}

struct TTerrainTables {
    TTerrainTables()
        : m_common(makeTileProps({{0, 3, 2, false},    {4, 7, 3, false},    {8, 11, 4, false},  {12, 15, 5, false},
                                  {16, 17, 6, false},  {18, 19, 7, false},  {20, 23, 8, false}, {24, 27, 9, false},
                                  {28, 31, 10, false}, {32, 35, 11, false}, {36, 37, 12, false}, {38, 39, 13, false},
                                  {40, 40, 14, false}, {41, 41, 15, false}, {42, 42, 16, false}, {43, 43, 17, false},
                                  {44, 44, 18, false}, {45, 45, 19, false}, {46, 46, 20, false}, {47, 47, 21, false},
                                  {48, 48, 22, false}, {49, 56, 0, false},  {57, 72, 0, true},  {73, 73, 23, false},
                                  {74, 74, 24, false}, {75, 75, 25, false}, {76, 76, 26, false}, {77, 77, 28, false},
                                  {78, 78, 27, false}})),
          m_dirt(makeTileProps({{0, 3, 8, false},
                                {4, 7, 9, false},
                                {8, 11, 10, false},
                                {12, 15, 11, false},
                                {16, 17, 12, false},
                                {18, 19, 13, false},
                                {20, 20, 16, false},
                                {21, 28, 0, false},
                                {29, 44, 0, true},
                                {45, 45, 24, false}})),
          m_sand(makeTileProps({{0, 7, 0, false}, {8, 23, 0, true}})),
          m_water(makeTileProps({{0, 3, 8, false},
                                 {4, 7, 9, false},
                                 {8, 11, 10, false},
                                 {12, 15, 11, false},
                                 {16, 17, 12, false},
                                 {18, 19, 13, false},
                                 {20, 20, 16, false},
                                 {21, 32, 0, false}})),
          m_dirtTraits(true, true, 50, 46, m_dirt.data()), m_sandTraits(false, true, 70, 24, m_sand.data()),
          m_grassTraits(true, true, 50, 79, m_common.data()), m_snowTraits(true, true, 80, 79, m_common.data()),
          m_swampTraits(true, true, 80, 79, m_common.data()), m_roughTraits(true, true, 80, 79, m_common.data()),
          m_subterraneanTraits(true, true, 60, 79, m_common.data()),
          m_lavaTraits(true, true, 80, 79, m_common.data()), m_waterTraits(false, false, 0, 33, m_water.data())
    {
        CV_ASSERT(m_common.size() == 79 && m_dirt.size() == 46 && m_sand.size() == 24 && m_water.size() == 33);
    }

    std::vector<TNormalTerrainTypeTraits::TTileProps> m_common, m_dirt, m_sand, m_water;
    TNormalTerrainTypeTraits m_dirtTraits, m_sandTraits, m_grassTraits, m_snowTraits, m_swampTraits, m_roughTraits,
        m_subterraneanTraits, m_lavaTraits, m_waterTraits;
    TRockTraits m_rockTraits;
};

} // namespace

const TTerrainTypeTraits &getTerrainTypeTraits(TTerrainType terrainType)
{
    static const TTerrainTables kTables;
    static const TTerrainTypeTraits *const kapTraits[kNumTerrainTypes] = {
        &kTables.m_dirtTraits,  &kTables.m_sandTraits,         &kTables.m_grassTraits, &kTables.m_snowTraits,
        &kTables.m_swampTraits, &kTables.m_roughTraits,        &kTables.m_subterraneanTraits,
        &kTables.m_lavaTraits,  &kTables.m_waterTraits,        &kTables.m_rockTraits,
    };
    CV_ASSERT(terrainType >= 0 && terrainType < kNumTerrainTypes);
    return *kapTraits[terrainType];
}

// ---------------------------------------------------------------------------
// Edges and ground shapes

TTransType getTransType(TTerrainType own, TTerrainType other)
{
    if (own == other || own == eTerrainSand)
        return eTransNone;
    if (!getTerrainTypeTraits(own).getBTakesDirtEdges() || !getTerrainTypeTraits(other).getBTakesDirtEdges())
        return eTransSand;
    return own == eTerrainDirt ? eTransNone : eTransDirt;
}

namespace {

// One rule of the ground shapes, tried with the edge kinds seen under one
// flipped state. Returns true on a match, with the shape and whether the
// result takes the inverse of the state.
bool matchShapeRule(unsigned int rule, const TTransType (&T)[kNumAdjacentDirs], unsigned int *pShape,
                    bool *pbInverse)
{
    const TTransType d = eTransDirt;
    const TTransType s = eTransSand;
    const TTransType N = T[eAdjN], NE = T[eAdjNE], E = T[eAdjE], SE = T[eAdjSE], S = T[eAdjS], SW = T[eAdjSW],
                     W = T[eAdjW], NW = T[eAdjNW];
    *pbInverse = false;
    unsigned int shape = 0;
    switch (rule) {
    case 0:
        if (E == d && S == d) {
            if (NE == s && SW == s)
                shape = 28;
            else if (SE == s)
                shape = 27;
        }
        break;
    case 1:
        if (N == d && W == d && SE != eTransNone)
            shape = SE == d ? 23 : 25;
        else if (N == s && W == s && SE != eTransNone)
            shape = SE == s ? 24 : 26;
        break;
    case 2:
        if (E == s && S == d) {
            shape = SW != s ? 21 : 8;
            *pbInverse = SW == s;
        } else if (E == d && S == s) {
            shape = NE != s ? 22 : 8;
            *pbInverse = NE == s;
        }
        break;
    case 3:
        if (E == d && S == d) {
            if (SW == s)
                shape = 17;
            else if (NE == s)
                shape = 18;
        }
        break;
    case 4:
        if (N == d && W == d)
            shape = 2;
        else if (N == s && W == s)
            shape = 8;
        break;
    case 5:
        if (E == d && SW == s)
            shape = 17;
        else if (S == d && NE == s)
            shape = 18;
        else if (E == s && SW == d)
            shape = 21;
        else if (S == s && NE == d)
            shape = 22;
        else if ((W == d && NE == d) || (N == d && SW == d))
            shape = 2;
        else if ((W == s && NE == s) || (N == s && SW == s))
            shape = 8;
        break;
    case 6:
        if (E == d && SE == s)
            shape = 19;
        else if (S == d && SE == s)
            shape = 20;
        break;
    case 7:
        if (N == d)
            shape = 4;
        else if (N == s)
            shape = 10;
        else if (W == d)
            shape = 3;
        else if (W == s)
            shape = 9;
        break;
    case 8:
        if (NW == d && SE == d)
            shape = 14;
        else if (NW == d && SE == s)
            shape = 15;
        else if (NW == s && SE == s)
            shape = 16;
        break;
    case 9:
        if (SE == d)
            shape = 5;
        else if (SE == s)
            shape = 11;
        break;
    }
    *pShape = shape;
    return shape != 0;
}

const unsigned int kNumShapeRules = 10;

} // namespace

void computeGroundShape(const TTransType (&aTrans)[kNumAdjacentDirs], TGroundShape *pShape,
                        TFlippedState *pFlippedState)
{
    // Rule by rule; each rule tries the four flipped states in order.
    for (unsigned int rule = 0; rule < kNumShapeRules; ++rule) {
        for (unsigned int i = 0; i < 4; ++i) {
            const TFlippedState state = TFlippedState::nth(i);
            TTransType seen[kNumAdjacentDirs];
            for (unsigned int k = 0; k < kNumAdjacentDirs; ++k)
                seen[k] = aTrans[flippedDir(k, state.m_bHFlipped, state.m_bVFlipped)];
            unsigned int shape;
            bool bInverse;
            if (matchShapeRule(rule, seen, &shape, &bInverse)) {
                *pShape = TGroundShape(shape);
                *pFlippedState = bInverse ? !state : state;
                return;
            }
        }
    }
    *pShape = eGS_full;
    *pFlippedState = TFlippedState(false, false);
}
