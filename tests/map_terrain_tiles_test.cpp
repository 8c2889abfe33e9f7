#include "TerrainTileChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

const TTransType o = eTransNone;
const TTransType d = eTransDirt;
const TTransType s = eTransSand;

struct TShapeCase {
    const char *what;
    TTransType trans[8]; // N, NE, E, SE, S, SW, W, NW
    unsigned int shape;
    bool bH, bV;
};

} // namespace

TEST(TerrainTypeTraits, TheTenTerrains)
{
    struct TRow {
        TTerrainType terrain;
        bool bDirtEdges, bExempt, bSpecial;
        unsigned int numTiles;
        unsigned int numFull, numSpecial;
    };
    const TRow kRows[] = {
        {eTerrainDirt, true, true, true, 46, 8, 16},          {eTerrainSand, false, true, true, 24, 8, 16},
        {eTerrainGrass, true, true, true, 79, 8, 16},         {eTerrainSnow, true, true, true, 79, 8, 16},
        {eTerrainSwamp, true, true, true, 79, 8, 16},         {eTerrainRough, true, true, true, 79, 8, 16},
        {eTerrainSubterranean, true, true, true, 79, 8, 16}, {eTerrainLava, true, true, true, 79, 8, 16},
        {eTerrainWater, false, false, false, 33, 12, 0},      {eTerrainRock, false, false, false, 48, 8, 0},
    };
    for (const TRow &row : kRows) {
        const TTerrainTypeTraits &traits = getTerrainTypeTraits(row.terrain);
        SCOPED_TRACE(row.terrain);
        EXPECT_EQ(row.bDirtEdges, traits.getBTakesDirtEdges());
        EXPECT_EQ(row.bExempt, traits.getBExemptFromSpanRule());
        EXPECT_EQ(row.bSpecial, traits.hasSpecialTiles());
        EXPECT_EQ(row.numTiles, traits.getNumTiles());
        EXPECT_EQ(row.numFull, traits.getNumTilesOfShape(eGS_full, TFlippedState(false, false)));
        unsigned int full = 0, special = 0;
        for (unsigned int t = 0; t < traits.getNumTiles(); ++t) {
            if (traits.getTileGroundShape(t) == eGS_full) {
                ++(traits.isTileSpecial(t) ? special : full);
            } else {
                EXPECT_FALSE(traits.isTileSpecial(t)) << t;
            }
            EXPECT_NE(1, traits.getTileGroundShape(t)) << t;
        }
        EXPECT_EQ(row.numFull, full);
        EXPECT_EQ(row.numSpecial, special);
        EXPECT_FALSE(traits.isTileSpecial(traits.getNumTiles()));
        EXPECT_FALSE(traits.isFullTile(127));
    }
    // Spot checks of the tables.
    const TTerrainTypeTraits &grass = getTerrainTypeTraits(eTerrainGrass);
    EXPECT_EQ(28, grass.getTileGroundShape(77));
    EXPECT_EQ(27, grass.getTileGroundShape(78));
    EXPECT_EQ(23, grass.getTileGroundShape(73));
    EXPECT_TRUE(grass.isTileSpecial(57));
    EXPECT_FALSE(grass.isTileSpecial(56));
    EXPECT_EQ(24, getTerrainTypeTraits(eTerrainDirt).getTileGroundShape(45));
    EXPECT_EQ(16, getTerrainTypeTraits(eTerrainWater).getTileGroundShape(20));
    EXPECT_EQ(0u, getTerrainTypeTraits(eTerrainWater).getNumTilesOfShape(TGroundShape(24), TFlippedState(false, false)));
}

TEST(TerrainTypeTraits, RockPicturesRepresentTheirMirrorImage)
{
    const TTerrainTypeTraits &rock = getTerrainTypeTraits(eTerrainRock);
    struct TSubset {
        unsigned int shape;
        bool bH, bV;
        unsigned int first, count;
    };
    const TSubset kSubsets[] = {
        {0, false, false, 0, 8},   {8, false, false, 8, 2},   {8, true, false, 10, 2},  {8, false, true, 12, 2},
        {8, true, true, 14, 2},    {9, false, false, 16, 2},  {9, true, false, 18, 2},  {9, false, true, 0, 0},
        {9, true, true, 0, 0},     {10, false, false, 20, 2}, {10, false, true, 22, 2}, {10, true, false, 0, 0},
        {11, false, false, 24, 2}, {11, true, false, 26, 2},  {11, false, true, 28, 2}, {11, true, true, 30, 2},
        {13, true, true, 46, 2},
    };
    std::srand(1);
    for (const TSubset &sub : kSubsets) {
        const TFlippedState state(sub.bH, sub.bV);
        EXPECT_EQ(sub.count, rock.getNumTilesOfShape(TGroundShape(sub.shape), state)) << sub.shape;
        for (unsigned int t = sub.first; t < sub.first + sub.count; ++t) {
            EXPECT_EQ(int(sub.shape), rock.getTileGroundShape(t));
            EXPECT_EQ(state, TRockTraits::getTileFlippedState(t));
        }
        if (sub.shape == eGS_full || sub.count == 0)
            continue;
        // A pick is never drawn mirrored; a fitting requested tile is kept,
        // one of another mirror image is not.
        for (int i = 0; i < 20; ++i) {
            TFlippedState actual(true, true);
            const unsigned int t = rock.pickTransitionTile(TGroundShape(sub.shape), state, &actual);
            EXPECT_GE(t, sub.first);
            EXPECT_LT(t, sub.first + sub.count);
            EXPECT_EQ(TFlippedState(false, false), actual);
        }
        TFlippedState actual;
        EXPECT_EQ(sub.first + 1, rock.pickTransitionTile(TGroundShape(sub.shape), state, &actual, sub.first + 1));
        const unsigned int other = rock.pickTransitionTile(TGroundShape(sub.shape), state, &actual, 8);
        if (sub.shape != 8 || sub.bH || sub.bV) {
            EXPECT_NE(8u, other);
        }
    }
}

TEST(TerrainTileChoice, EdgeKindBetweenEveryPairOfTerrains)
{
    // Sand shows no edge; water, rock and sand neighbours ask for sand edges
    // of everyone else; land asks land for dirt edges, except of dirt.
    for (int own = 0; own < kNumTerrainTypes; ++own) {
        for (int other = 0; other < kNumTerrainTypes; ++other) {
            TTransType expected;
            const bool bOwnSandy = own == eTerrainSand || own == eTerrainWater || own == eTerrainRock;
            const bool bOtherSandy = other == eTerrainSand || other == eTerrainWater || other == eTerrainRock;
            if (own == other || own == eTerrainSand)
                expected = eTransNone;
            else if (bOwnSandy || bOtherSandy)
                expected = eTransSand;
            else if (own == eTerrainDirt)
                expected = eTransNone;
            else
                expected = eTransDirt;
            EXPECT_EQ(expected, getTransType(TTerrainType(own), TTerrainType(other))) << own << " by " << other;
        }
    }
}

TEST(TerrainTileChoice, GroundShapeRulesAndMirroring)
{
    const TShapeCase kCases[] = {
        {"nothing", {o, o, o, o, o, o, o, o}, 0, false, false},
        {"dirt north and west", {d, o, d, o, o, o, d, o}, 2, false, false},
        {"dirt north and west (and the corner)", {d, o, o, o, o, o, d, d}, 2, false, false},
        {"dirt south and east", {o, o, d, o, d, o, o, o}, 2, true, true},
        {"dirt north", {d, o, o, o, o, o, o, o}, 4, false, false},
        {"dirt south", {o, o, o, o, d, o, o, o}, 4, false, true},
        {"dirt west", {o, o, o, o, o, o, d, o}, 3, false, false},
        {"dirt east", {o, o, d, o, o, o, o, o}, 3, true, false},
        {"sand north", {s, o, o, o, o, o, o, o}, 10, false, false},
        {"sand east", {o, o, s, o, o, o, o, o}, 9, true, false},
        {"water east, dirt south", {o, o, s, o, d, o, o, o}, 21, false, false},
        {"water east and south-west, dirt south", {o, o, s, o, d, s, o, o}, 8, true, true},
        {"dirt east, water south", {o, o, d, o, s, o, o, o}, 22, false, false},
        {"dirt east and south, water south-east", {o, o, d, s, d, o, o, o}, 27, false, false},
        {"dirt east and south, water north-east and south-west", {o, s, d, o, d, s, o, o}, 28, false, false},
        {"dirt north and west, dirt south-east", {d, o, o, d, o, o, d, o}, 23, false, false},
        {"dirt north and west, water south-east", {d, o, o, s, o, o, d, o}, 25, false, false},
        {"water north and west and south-east", {s, o, o, s, o, o, s, o}, 24, false, false},
        {"dirt east and south, water south-west", {o, o, d, o, d, s, o, o}, 17, false, false},
        {"dirt east and south, water north-east", {o, s, d, o, d, o, o, o}, 18, false, false},
        {"dirt east, water south-east", {o, o, d, s, o, o, o, o}, 19, false, false},
        {"dirt south-east only", {o, o, o, d, o, o, o, o}, 5, false, false},
        {"water north-west only", {o, o, o, o, o, o, o, s}, 11, true, true},
        {"dirt north-west and south-east", {o, o, o, d, o, o, o, d}, 14, false, false},
        {"dirt north-west, water south-east", {o, o, o, s, o, o, o, d}, 15, false, false},
        // Each rule tries its four states before the next rule: here the
        // south-west sand matches the last rule under (true, false) before
        // the north-west dirt would under (true, true).
        {"dirt north-west, sand south-west", {o, o, o, o, o, s, o, d}, 11, true, false},
    };
    for (const TShapeCase &c : kCases) {
        TGroundShape shape;
        TFlippedState state;
        computeGroundShape(c.trans, &shape, &state);
        EXPECT_EQ(int(c.shape), shape) << c.what;
        EXPECT_EQ(TFlippedState(c.bH, c.bV), state) << c.what;
    }
}

TEST(TerrainTileChoice, GroundShapeOfEveryPattern)
{
    // All 3^8 edge patterns: shape 1 never appears, a cell without edges is
    // full and unmirrored, and every shape but those that only the diagonal
    // refinement gives is reached.
    std::set<int> shapes;
    TTransType trans[8];
    for (unsigned int p = 0; p < 6561; ++p) {
        unsigned int v = p;
        bool bAny = false;
        for (unsigned int k = 0; k < 8; ++k) {
            trans[k] = TTransType(v % 3);
            bAny = bAny || trans[k] != o;
            v /= 3;
        }
        TGroundShape shape;
        TFlippedState state;
        computeGroundShape(trans, &shape, &state);
        EXPECT_NE(1, shape);
        EXPECT_TRUE(shape >= 0 && shape < int(kNumGroundShapes));
        if (!bAny) {
            EXPECT_EQ(eGS_full, shape);
        }
        if (shape == eGS_full) {
            EXPECT_EQ(TFlippedState(false, false), state);
        }
        shapes.insert(shape);
    }
    std::set<int> expected;
    for (int shape = 0; shape < int(kNumGroundShapes); ++shape)
        if (shape != 1 && shape != 6 && shape != 7 && shape != 12 && shape != 13)
            expected.insert(shape);
    EXPECT_EQ(expected, shapes);
}

TEST(TerrainTypeTraits, FullTilesAndSpecialFrequency)
{
    const TTerrainTypeTraits &grass = getTerrainTypeTraits(eTerrainGrass);
    // A requested full tile is kept, special or not; anything else is drawn.
    EXPECT_EQ(60u, grass.pickFullTile(0, 60));
    EXPECT_EQ(50u, grass.pickFullTile(8, 50));
    std::srand(2);
    for (int i = 0; i < 200; ++i) {
        const unsigned int t = grass.pickFullTile(0, 3);
        EXPECT_TRUE(t >= 49 && t <= 56) << t;
        EXPECT_TRUE(grass.isFullTile(grass.pickFullTile(4, 127)));
    }
    // Frequency 8 gives the terrain's percentage, 4 half of it.
    for (unsigned int freq : {8u, 4u}) {
        unsigned int special = 0;
        const int kDraws = 20000;
        for (int i = 0; i < kDraws; ++i)
            special += grass.isTileSpecial(grass.pickFullTile(freq)) ? 1 : 0;
        const double expected = 0.5 * freq / 8;
        EXPECT_NEAR(expected, double(special) / kDraws, 0.02) << freq;
    }
    // Two draws with special tiles, one without.
    for (TTerrainType t : {eTerrainGrass, eTerrainWater, eTerrainRock}) {
        std::srand(9);
        getTerrainTypeTraits(t).pickFullTile(8);
        const int after = std::rand();
        std::srand(9);
        const int n = getTerrainTypeTraits(t).hasSpecialTiles() ? 2 : 1;
        for (int i = 0; i < n; ++i)
            std::rand();
        EXPECT_EQ(std::rand(), after) << t;
    }
}

TEST(TerrainTypeTraits, TransitionTileWithoutARunFallsBackToAFullTile)
{
    // Terrain that breaks the painting rules (from a damaged file) can call
    // for a shape the tileset lacks: a full tile, unmirrored, and the
    // cell's own full tile is kept.
    std::srand(4);
    for (TTerrainType t : {eTerrainWater, eTerrainRock, eTerrainDirt}) {
        const TTerrainTypeTraits &traits = getTerrainTypeTraits(t);
        TFlippedState actual(true, true);
        const unsigned int tile = traits.pickTransitionTile(TGroundShape(26), TFlippedState(true, false), &actual);
        EXPECT_TRUE(traits.isFullTile(tile)) << t;
        EXPECT_FALSE(traits.isTileSpecial(tile));
        EXPECT_EQ(TFlippedState(false, false), actual);
        const unsigned int full = traits.pickFullTile(0);
        EXPECT_EQ(full, traits.pickTransitionTile(TGroundShape(26), TFlippedState(false, false), &actual, full));
    }
    // With a run, the requested state comes back and a fitting tile is kept.
    const TTerrainTypeTraits &water = getTerrainTypeTraits(eTerrainWater);
    TFlippedState actual;
    EXPECT_EQ(5u, water.pickTransitionTile(TGroundShape(9), TFlippedState(true, false), &actual, 5));
    EXPECT_EQ(TFlippedState(true, false), actual);
    const unsigned int tile = water.pickTransitionTile(TGroundShape(9), TFlippedState(false, true), &actual, 30);
    EXPECT_TRUE(tile >= 4 && tile <= 7);
}
