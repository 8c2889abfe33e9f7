#include "LinePlacement.h"
#include "LineTilesets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace {

// A line layer held in plain vectors; every type uses one tile set.
class TGridFilter : public TMapLineFilter {
public:
    TGridFilter(unsigned int width, unsigned int height, const TLineTilesetTraits &traits)
        : TMapLineFilter(width, height), _m_traits(traits), _m_cells(width * height, TCellInfo(0, 0, false, false)),
          _m_blocked(width * height, false)
    {
    }

    const TLineTilesetTraits &getTilesetTraits(unsigned int type) const override
    {
        EXPECT_NE(kLineTypeNone, type);
        return _m_traits;
    }

    TCellInfo &at(unsigned int x, unsigned int y) { return _m_cells[y * getWidth() + x]; }
    const TCellInfo &at(unsigned int x, unsigned int y) const { return _m_cells[y * getWidth() + x]; }
    void block(unsigned int x, unsigned int y) { _m_blocked[y * getWidth() + x] = true; }

    // Type, tile and flips of every cell, for before/after comparisons.
    std::vector<unsigned int> snapshot() const
    {
        std::vector<unsigned int> v;
        for (const TCellInfo &c : _m_cells)
            v.push_back(c.m_type | c.m_tileNum << 4 | (c.m_bHFlipped ? 1u : 0u) << 12 | (c.m_bVFlipped ? 1u : 0u) << 13);
        return v;
    }

protected:
    void _setCellType(const TTilePoint &p, unsigned int type) override { at(p.x(), p.y()).m_type = type; }
    void _setCellTileNum(const TTilePoint &p, unsigned int tile) override { at(p.x(), p.y()).m_tileNum = tile; }
    void _setCellBHFlipped(const TTilePoint &p, bool b) override { at(p.x(), p.y()).m_bHFlipped = b; }
    void _setCellBVFlipped(const TTilePoint &p, bool b) override { at(p.x(), p.y()).m_bVFlipped = b; }
    bool _isCellBlocked(const TTilePoint &p) const override { return _m_blocked[p.y() * getWidth() + p.x()]; }
    unsigned int _getCellType(const TTilePoint &p) const override { return at(p.x(), p.y()).m_type; }
    unsigned int _getCellTileNum(const TTilePoint &p) const override { return at(p.x(), p.y()).m_tileNum; }
    bool _getCellBHFlipped(const TTilePoint &p) const override { return at(p.x(), p.y()).m_bHFlipped; }
    bool _getCellBVFlipped(const TTilePoint &p) const override { return at(p.x(), p.y()).m_bVFlipped; }

private:
    const TLineTilesetTraits &_m_traits;
    std::vector<TCellInfo> _m_cells;
    std::vector<bool> _m_blocked;
};

struct TRect {
    unsigned int left, top, width, height;
};

class TRecordingClient : public TLinePlacementOpClient {
public:
    explicit TRecordingClient(const TGridFilter *pFilter = nullptr, unsigned int lineType = 0)
        : _m_pFilter(pFilter), _m_lineType(lineType)
    {
    }

    void onLinesUpdated(unsigned int left, unsigned int top, unsigned int width, unsigned int height) override
    {
        m_updates.push_back(TRect{left, top, width, height});
    }

    void onPlacingLine(unsigned int x, unsigned int y) override
    {
        // Called before the cell changes: it does not hold the line yet.
        if (_m_pFilter != nullptr) {
            EXPECT_NE(_m_lineType, _m_pFilter->at(x, y).m_type) << x << "," << y;
        }
        m_placing.push_back(TTilePoint(x, y));
    }

    std::vector<TRect> m_updates;
    std::vector<TTilePoint> m_placing;

private:
    const TGridFilter *_m_pFilter;
    unsigned int _m_lineType;
};

// Orthogonal joins of a shape in its canonical orientation: bit 0 N, 1 E,
// 2 S, 3 W.
unsigned int canonicalJoins(TLineShape shape)
{
    static const unsigned int kJoins[kNumLineShapes] = {4, 2, 5, 10, 6, 6, 7, 14, 15};
    return kJoins[shape];
}

unsigned int mirroredJoins(TLineShape shape, bool bH, bool bV)
{
    unsigned int j = canonicalJoins(shape);
    if (bH)
        j = (j & 5) | (j & 2) << 2 | (j & 8) >> 2;
    if (bV)
        j = (j & 10) | (j & 1) << 2 | (j & 4) >> 2;
    return j;
}

// Every line cell's tile already fits its neighbours.
void expectLinesShaped(TGridFilter &filter)
{
    for (unsigned int y = 0; y < filter.getHeight(); ++y)
        for (unsigned int x = 0; x < filter.getWidth(); ++x)
            if (filter.at(x, y).m_type != kLineTypeNone) {
                EXPECT_FALSE(recalcLineShape(&filter, x, y)) << "cell " << x << "," << y;
            }
}

// Cells that differ between two snapshots lie inside the one reported
// rectangle; no report when nothing changed.
void expectChangesReported(const TGridFilter &filter, const std::vector<unsigned int> &before,
                           const std::vector<TRect> &updates)
{
    const std::vector<unsigned int> after = filter.snapshot();
    bool bChanged = before != after;
    ASSERT_EQ(bChanged ? 1u : 0u, updates.size());
    if (!bChanged)
        return;
    const TRect &r = updates[0];
    EXPECT_GT(r.width, 0u);
    EXPECT_GT(r.height, 0u);
    EXPECT_LE(r.left + r.width, filter.getWidth());
    EXPECT_LE(r.top + r.height, filter.getHeight());
    for (unsigned int y = 0; y < filter.getHeight(); ++y)
        for (unsigned int x = 0; x < filter.getWidth(); ++x)
            if (before[y * filter.getWidth() + x] != after[y * filter.getWidth() + x]) {
                EXPECT_TRUE(x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
                    << "changed cell " << x << "," << y << " outside the report";
            }
}

} // namespace

TEST(LineTilesetTraits, RunsOfTheRiverAndRoadTileSets)
{
    const TLineTilesetTraits &river = riverTilesetTraits();
    const TLineTilesetTraits &road = roadTilesetTraits();
    EXPECT_EQ(13u, river.getNumTiles());
    EXPECT_EQ(17u, road.getNumTiles());
    const unsigned int kRiverCounts[kNumLineShapes] = {0, 0, 2, 2, 4, 0, 2, 2, 1};
    const unsigned int kRoadCounts[kNumLineShapes] = {1, 1, 2, 2, 2, 4, 2, 2, 1};
    for (unsigned int s = 0; s < kNumLineShapes; ++s) {
        EXPECT_EQ(kRiverCounts[s], river.getNumTilesOfLineShape(TLineShape(s))) << s;
        EXPECT_EQ(kRoadCounts[s], road.getNumTilesOfLineShape(TLineShape(s))) << s;
    }
    EXPECT_EQ(eLS_nsew, river.getLineShape(4));
    EXPECT_EQ(eLS_s, road.getLineShape(14));
    EXPECT_EQ(eLS_nsew, road.getLineShape(16));

    // Random picks stay inside the shape's run and reach all of it.
    std::srand(7);
    std::set<unsigned int> picked;
    for (int i = 0; i < 200; ++i) {
        const unsigned int t = road.pickRandom(eLS_esDiag);
        EXPECT_EQ(eLS_esDiag, road.getLineShape(t));
        picked.insert(t);
    }
    EXPECT_EQ((std::set<unsigned int>{2, 3, 4, 5}), picked);
}

TEST(LineTilesetTraitsDeathTest, BrokenTableOrEmptyRun)
{
    const TLineShape kSplit[] = {eLS_ns, eLS_ew, eLS_ns};
    EXPECT_DEATH(TLineTilesetTraits(3, kSplit), "one run");
    const TLineShape kBad[] = {eLS_ns, TLineShape(9)};
    EXPECT_DEATH(TLineTilesetTraits(2, kBad), "kNumLineShapes");
    EXPECT_DEATH(riverTilesetTraits().pickRandom(eLS_s), "numTiles > 0");
    EXPECT_DEATH(riverTilesetTraits().getLineShape(13), "tileNum < _m_numTiles");
}

TEST(LineShape, EveryNeighbourPatternJoinsItsOrthogonalNeighbours)
{
    // All 256 like-neighbour patterns with both tile sets: two or more
    // orthogonal like neighbours are joined exactly; the diagonal corner
    // variant only where a diagonal across the corner carries the line and
    // the tile set has it; fewer joins give end pieces (road) or straight
    // pieces (river).
    for (const TLineTilesetTraits *pTraits : {&riverTilesetTraits(), &roadTilesetTraits()}) {
        const bool bHasEnds = pTraits->getNumTilesOfLineShape(eLS_s) > 0;
        for (unsigned int pattern = 0; pattern < 256; ++pattern) {
            bool adjacent[kNumAdjacentDirs];
            for (unsigned int d = 0; d < kNumAdjacentDirs; ++d)
                adjacent[d] = (pattern >> d & 1) != 0;
            TLineShape shape;
            bool bH, bV;
            computeLineShape(adjacent, *pTraits, &shape, &bH, &bV);
            SCOPED_TRACE(testing::Message() << "pattern " << pattern << " ends " << bHasEnds);
            ASSERT_GT(pTraits->getNumTilesOfLineShape(shape), 0u);
            const unsigned int orth = (adjacent[eAdjN] ? 1u : 0u) | (adjacent[eAdjE] ? 2u : 0u) |
                                      (adjacent[eAdjS] ? 4u : 0u) | (adjacent[eAdjW] ? 8u : 0u);
            const unsigned int joins = mirroredJoins(shape, bH, bV);
            const int numOrth = __builtin_popcount(orth);
            if (numOrth >= 2) {
                EXPECT_EQ(orth, joins);
            } else if (bHasEnds) {
                EXPECT_EQ(numOrth == 0 ? 1u : orth, joins); // a lone cell: the end joined to the north
            } else {
                EXPECT_EQ((orth & 10) != 0 ? 10u : 5u, joins);
                EXPECT_FALSE(bH || bV);
            }
            if (shape == eLS_es || shape == eLS_esDiag) {
                const bool bAcross = adjacent[flippedDir(eAdjNE, bH, bV)] || adjacent[flippedDir(eAdjSW, bH, bV)];
                EXPECT_EQ(bAcross && pTraits->getNumTilesOfLineShape(eLS_esDiag) > 0, shape == eLS_esDiag);
            }
        }
    }
}

TEST(LineShape, RulesInTheirOrder)
{
    struct TCase {
        unsigned int pattern; // bit d: direction d
        TLineShape shape;
        bool bH, bV;
    };
    const unsigned int N = 1, NE = 2, E = 4, SE = 8, S = 16, SW = 32, W = 64;
    const TCase kRoad[] = {
        {N | E | S | W, eLS_nsew, false, false}, {N | S | E, eLS_nse, false, false},
        {N | S | W, eLS_nse, true, false},       {N | S, eLS_ns, false, false},
        {E | W | S, eLS_ews, false, false},      {E | W | N, eLS_ews, false, true},
        {E | S, eLS_es, false, false},           {E | S | NE, eLS_esDiag, false, false},
        {E | S | SE, eLS_es, false, false},      {E | N, eLS_es, false, true},
        {W | S | SE, eLS_esDiag, true, false},   {W | N, eLS_es, true, true},
        {0, eLS_s, false, true},                 {S, eLS_s, false, false},
        {N | NE | SW, eLS_s, false, true},       {E, eLS_e, false, false},
        {W, eLS_e, true, false},
    };
    // The river has neither ends nor the diagonal variant.
    const TCase kRiver[] = {{0, eLS_ns, false, false},      {N, eLS_ns, false, false},
                            {W, eLS_ew, false, false},      {E | S | NE, eLS_es, false, false},
                            {N | E | S | W, eLS_nsew, false, false}};
    const struct {
        const TLineTilesetTraits &traits;
        const TCase *pBegin, *pEnd;
    } kSets[] = {{roadTilesetTraits(), std::begin(kRoad), std::end(kRoad)},
                 {riverTilesetTraits(), std::begin(kRiver), std::end(kRiver)}};
    for (const auto &set : kSets) {
        for (const TCase *pCase = set.pBegin; pCase != set.pEnd; ++pCase) {
            bool adjacent[kNumAdjacentDirs];
            for (unsigned int d = 0; d < kNumAdjacentDirs; ++d)
                adjacent[d] = (pCase->pattern >> d & 1) != 0;
            TLineShape shape;
            bool bH, bV;
            computeLineShape(adjacent, set.traits, &shape, &bH, &bV);
            EXPECT_EQ(pCase->shape, shape) << pCase->pattern;
            EXPECT_EQ(pCase->bH, bH) << pCase->pattern;
            EXPECT_EQ(pCase->bV, bV) << pCase->pattern;
        }
    }
}

TEST(LinePlacementOp, FirstCellAndLoneTiles)
{
    TGridFilter road(6, 6, roadTilesetTraits());
    TRecordingClient client;
    TLinePlacementOp op(&client, &road, 1, 2, 3);
    EXPECT_EQ(std::vector<TTilePoint>{TTilePoint(2, 3)}, client.m_placing);
    ASSERT_EQ(1u, client.m_updates.size());
    EXPECT_EQ(2u, client.m_updates[0].left);
    EXPECT_EQ(3u, client.m_updates[0].top);
    EXPECT_EQ(1u, client.m_updates[0].width);
    EXPECT_EQ(1u, client.m_updates[0].height);
    EXPECT_EQ(14u, road.at(2, 3).m_tileNum);
    EXPECT_FALSE(road.at(2, 3).m_bHFlipped);
    EXPECT_TRUE(road.at(2, 3).m_bVFlipped);

    TGridFilter river(6, 6, riverTilesetTraits());
    TLinePlacementOp riverOp(&client, &river, 3, 5, 5);
    EXPECT_EQ(3u, river.at(5, 5).m_type);
    EXPECT_EQ(eLS_ns, riverTilesetTraits().getLineShape(river.at(5, 5).m_tileNum));
}

TEST(LinePlacementOp, DragPathOfTheWorkedExample)
{
    TGridFilter road(8, 8, roadTilesetTraits());
    TRecordingClient client(&road, 1);
    TLinePlacementOp op(&client, &road, 1, 0, 0);
    client.m_placing.clear();
    client.m_updates.clear();
    op(3, 1);
    const std::vector<TTilePoint> kExpected = {TTilePoint(3, 1), TTilePoint(2, 1), TTilePoint(1, 1),
                                               TTilePoint(1, 0)};
    EXPECT_EQ(kExpected, client.m_placing);
    ASSERT_EQ(1u, client.m_updates.size());
    EXPECT_EQ(0u, client.m_updates[0].left);
    EXPECT_EQ(4u, client.m_updates[0].width);
    EXPECT_EQ(2u, client.m_updates[0].height);
    expectLinesShaped(road);

    // Dragging onto cells that already carry the line changes nothing.
    client.m_placing.clear();
    client.m_updates.clear();
    const std::vector<unsigned int> before = road.snapshot();
    op(1, 1);
    op(1, 0);
    op(0, 0);
    EXPECT_TRUE(client.m_placing.empty());
    EXPECT_TRUE(client.m_updates.empty());
    EXPECT_EQ(before, road.snapshot());
}

TEST(LinePlacementOp, DragPathsAreFourConnectedFromTheNewCell)
{
    // Random drags, each on an empty layer so that every cell of the path is
    // placed: the path starts at the new cell, stays in the rectangle of the
    // two cells, steps to an edge neighbour each time and ends at the last
    // cell or beside it.
    std::srand(11);
    const unsigned int kSide = 20;
    TGridFilter road(kSide, kSide, roadTilesetTraits());
    TRecordingClient client;
    TLinePlacementOp op(&client, &road, 2, 10, 10);
    TLineEraseOp eraser(&client, &road);
    unsigned int lastX = 10, lastY = 10;
    for (int i = 0; i < 300; ++i) {
        eraser(0, 0, kSide, kSide);
        client.m_placing.clear();
        const unsigned int x = std::rand() % kSide;
        const unsigned int y = i % 7 == 0 ? lastY : std::rand() % kSide; // some flat drags
        op(x, y);
        const std::vector<TTilePoint> &path = client.m_placing;
        SCOPED_TRACE(testing::Message() << "from " << lastX << "," << lastY << " to " << x << "," << y);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(TTilePoint(x, y), path.front());
        std::set<std::pair<unsigned int, unsigned int>> seen;
        for (size_t k = 0; k < path.size(); ++k) {
            EXPECT_TRUE(seen.insert(std::make_pair(path[k].x(), path[k].y())).second);
            EXPECT_GE(path[k].x(), std::min(x, lastX));
            EXPECT_LE(path[k].x(), std::max(x, lastX));
            EXPECT_GE(path[k].y(), std::min(y, lastY));
            EXPECT_LE(path[k].y(), std::max(y, lastY));
            if (k > 0) {
                const int ddx = std::abs(int(path[k].x()) - int(path[k - 1].x()));
                const int ddy = std::abs(int(path[k].y()) - int(path[k - 1].y()));
                EXPECT_EQ(1, ddx + ddy) << "step " << k;
            }
        }
        const TTilePoint &end = path.back();
        const int distToLast = std::abs(int(end.x()) - int(lastX)) + std::abs(int(end.y()) - int(lastY));
        EXPECT_LE(distToLast, 1);
        const unsigned int dx = x > lastX ? x - lastX : lastX - x;
        const unsigned int dy = y > lastY ? y - lastY : lastY - y;
        EXPECT_EQ(dx + dy + (distToLast == 0 ? 1 : 0), path.size());
        expectLinesShaped(road);
        lastX = x;
        lastY = y;
    }
}

TEST(LinePlacementOp, BlockedCellsAreSkipped)
{
    TGridFilter road(10, 3, roadTilesetTraits());
    road.block(4, 1);
    TRecordingClient client;
    TLinePlacementOp op(&client, &road, 1, 0, 1);
    op(9, 1);
    for (unsigned int x = 0; x < 10; ++x)
        EXPECT_EQ(x == 4 ? 0u : 1u, road.at(x, 1).m_type) << x;
    for (const TTilePoint &p : client.m_placing)
        EXPECT_NE(TTilePoint(4, 1), p);
    // The line ends on both sides of the blocked cell.
    EXPECT_EQ(eLS_e, roadTilesetTraits().getLineShape(road.at(3, 1).m_tileNum));
    EXPECT_TRUE(road.at(3, 1).m_bHFlipped);
    EXPECT_EQ(eLS_e, roadTilesetTraits().getLineShape(road.at(5, 1).m_tileNum));
    EXPECT_FALSE(road.at(5, 1).m_bHFlipped);
    expectLinesShaped(road);
}

TEST(LinePlacementOp, CrossingALineOfAnotherTypeReplacesTheCrossedCell)
{
    TGridFilter road(9, 9, roadTilesetTraits());
    TRecordingClient client;
    {
        TLinePlacementOp op(&client, &road, 2, 2, 5);
        op(6, 5);
    }
    client.m_updates.clear();
    std::vector<unsigned int> before = road.snapshot();
    TLinePlacementOp op(&client, &road, 1, 4, 3);
    op(4, 7);
    EXPECT_EQ(1u, road.at(4, 5).m_type);
    // The old line's cells beside the crossing now end there.
    EXPECT_EQ(eLS_e, roadTilesetTraits().getLineShape(road.at(3, 5).m_tileNum));
    EXPECT_TRUE(road.at(3, 5).m_bHFlipped);
    EXPECT_EQ(eLS_e, roadTilesetTraits().getLineShape(road.at(5, 5).m_tileNum));
    EXPECT_FALSE(road.at(5, 5).m_bHFlipped);
    EXPECT_EQ(eLS_ns, roadTilesetTraits().getLineShape(road.at(4, 5).m_tileNum));
    expectLinesShaped(road);
}

TEST(LineEraseOp, RingAroundTheRectangleIsReshapedWhereverItLies)
{
    // Random layers of two line types on a road tile set (which has the
    // diagonal corner variant, so cells at the rectangle's corners can
    // change), erased by random rectangles including ones on the borders:
    // afterwards every line tile fits, the rectangle is empty of lines and
    // the one report covers every changed cell.
    std::srand(5);
    const unsigned int kW = 11, kH = 9;
    for (int round = 0; round < 150; ++round) {
        TGridFilter road(kW, kH, roadTilesetTraits());
        TRecordingClient client;
        for (unsigned int y = 0; y < kH; ++y)
            for (unsigned int x = 0; x < kW; ++x)
                road.at(x, y).m_type = std::rand() % 3 == 0 ? 0 : 1 + std::rand() % 2;
        for (unsigned int y = 0; y < kH; ++y)
            for (unsigned int x = 0; x < kW; ++x)
                if (road.at(x, y).m_type != 0)
                    recalcLineShape(&road, x, y);
        expectLinesShaped(road);

        const unsigned int left = std::rand() % kW;
        const unsigned int top = std::rand() % kH;
        const unsigned int width = std::rand() % (kW - left + 1);
        const unsigned int height = std::rand() % (kH - top + 1);
        SCOPED_TRACE(testing::Message() << "erase " << left << "," << top << " " << width << "x" << height);
        const std::vector<unsigned int> before = road.snapshot();
        TLineEraseOp eraser(&client, &road);
        eraser(left, top, width, height);
        for (unsigned int y = top; y < top + height; ++y)
            for (unsigned int x = left; x < left + width; ++x)
                EXPECT_EQ(0u, road.at(x, y).m_type);
        expectLinesShaped(road);
        expectChangesReported(road, before, client.m_updates);
    }
}

TEST(LineEraseOp, CornerCellLosesItsDiagonalVariant)
{
    // A corner joining north and east at (2, 2), with the line also on the
    // south-east diagonal across it: erasing (3, 3) alone turns it into the
    // plain corner.
    TGridFilter road(6, 6, roadTilesetTraits());
    road.at(2, 1).m_type = road.at(2, 2).m_type = road.at(3, 2).m_type = road.at(3, 3).m_type = 1;
    for (unsigned int y = 0; y < 6; ++y)
        for (unsigned int x = 0; x < 6; ++x)
            if (road.at(x, y).m_type != 0)
                recalcLineShape(&road, x, y);
    ASSERT_EQ(eLS_esDiag, roadTilesetTraits().getLineShape(road.at(2, 2).m_tileNum));
    TRecordingClient client;
    TLineEraseOp eraser(&client, &road);
    eraser(3, 3, 1, 1);
    EXPECT_EQ(eLS_es, roadTilesetTraits().getLineShape(road.at(2, 2).m_tileNum));
    EXPECT_FALSE(road.at(2, 2).m_bHFlipped);
    EXPECT_TRUE(road.at(2, 2).m_bVFlipped);
    ASSERT_EQ(1u, client.m_updates.size());
    EXPECT_EQ(2u, client.m_updates[0].left);
    EXPECT_EQ(2u, client.m_updates[0].top);

    // Nothing to erase, nothing reported.
    client.m_updates.clear();
    eraser(4, 4, 2, 2);
    eraser(0, 0, 0, 0);
    EXPECT_TRUE(client.m_updates.empty());
}

TEST(LinePlacementOp, RandomDragsKeepEveryTileFitting)
{
    // Seeded drags of three types over a layer with blocked cells: blocked
    // cells never get a line, every tile fits afterwards and each call
    // reports the changed cells once (or not at all).
    std::srand(3);
    const unsigned int kSide = 14;
    TGridFilter road(kSide, kSide, roadTilesetTraits());
    for (int i = 0; i < 20; ++i)
        road.block(std::rand() % kSide, std::rand() % kSide);
    for (int stroke = 0; stroke < 40; ++stroke) {
        const unsigned int type = 1 + std::rand() % 3;
        TRecordingClient client(&road, type);
        unsigned int x = std::rand() % kSide, y = std::rand() % kSide;
        std::vector<unsigned int> before = road.snapshot();
        TLinePlacementOp op(&client, &road, type, x, y);
        expectChangesReported(road, before, client.m_updates);
        for (int step = 0; step < 6; ++step) {
            x = std::rand() % kSide;
            y = std::rand() % kSide;
            client.m_updates.clear();
            before = road.snapshot();
            op(x, y);
            expectChangesReported(road, before, client.m_updates);
            expectLinesShaped(road);
        }
    }
    for (unsigned int y = 0; y < kSide; ++y)
        for (unsigned int x = 0; x < kSide; ++x)
            if (road.at(x, y).m_type != 0) {
                TMapLineFilter::TCellConstRef cell = static_cast<const TGridFilter &>(road).getCell(x, y);
                EXPECT_FALSE(cell.isBlocked());
            }
}

TEST(LineShape, TileNumberBeyondTheTileSetIsReplaced)
{
    // A damaged map may store a river tile beyond the 13 of the tile set.
    TGridFilter river(4, 4, riverTilesetTraits());
    river.at(1, 1) = TMapLineFilter::TCellInfo(2, 15, false, false);
    EXPECT_TRUE(recalcLineShape(&river, 1, 1));
    EXPECT_LT(river.at(1, 1).m_tileNum, 13u);
    EXPECT_FALSE(recalcLineShape(&river, 1, 1));
}

TEST(LinePlacementOpDeathTest, Preconditions)
{
    TGridFilter road(4, 4, roadTilesetTraits());
    TRecordingClient client;
    EXPECT_DEATH(TLinePlacementOp(nullptr, &road, 1, 0, 0), "pClient != nullptr");
    EXPECT_DEATH(TLinePlacementOp(&client, &road, 0, 0, 0), "lineType != kLineTypeNone");
    EXPECT_DEATH(TLinePlacementOp(&client, &road, 1, 4, 0), "getWidth");
    TLineEraseOp eraser(&client, &road);
    EXPECT_DEATH(eraser(2, 0, 3, 1), "width <=");
    EXPECT_DEATH(eraser(0, 1, 1, 4), "height <=");
}

TEST(MirroredDirs, EachMirrorSwapsTheAxisItCrosses)
{
    // Each mirroring is its own inverse, keeps the axis it does not cross and
    // swaps the one it crosses.
    for (unsigned int d = 0; d < kNumAdjacentDirs; ++d) {
        for (int h = 0; h < 2; ++h) {
            for (int v = 0; v < 2; ++v) {
                const unsigned int f = flippedDir(d, h != 0, v != 0);
                EXPECT_EQ(d, flippedDir(f, h != 0, v != 0));
                const int ex = h ? -akAdjOffset[d].x() : akAdjOffset[d].x();
                const int ey = v ? -akAdjOffset[d].y() : akAdjOffset[d].y();
                EXPECT_EQ(ex, akAdjOffset[f].x()) << d << h << v;
                EXPECT_EQ(ey, akAdjOffset[f].y()) << d << h << v;
            }
        }
    }
    EXPECT_EQ(unsigned(eAdjSE), flippedDir(eAdjNE, false, true));
    EXPECT_EQ(unsigned(eAdjSW), flippedDir(eAdjNE, true, true));
}
