#include "CoreTypes.h"
#include "UniqueSet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <utility>

TEST(TArray, FillCopyAssignAndCompare)
{
    TArray<int, 7> a(5);
    for (int v : a)
        EXPECT_EQ(5, v);
    EXPECT_EQ(7u, a.size());
    EXPECT_EQ(a.begin() + 7, a.end());

    TArray<int, 7> b(a);
    EXPECT_TRUE(a == b);
    b[6] = 6;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    b[6] = 5;
    b[0] = 4;
    EXPECT_FALSE(a == b);

    TArray<int, 7> &self = a;
    a = self;
    EXPECT_TRUE((a == TArray<int, 7>(5)));
    a = b;
    EXPECT_TRUE(a == b);
}

TEST(TArray, NestedArraysOfClassElements)
{
    // Element types with their own constructors and copies (a level's block
    // of 9 by 9 cells is such a nesting).
    TArray<TArray<std::string, 3>, 2> grid;
    grid[1][2] = "cell";
    TArray<TArray<std::string, 3>, 2> copy(grid);
    grid[1][2] = "changed";
    EXPECT_EQ("cell", copy[1][2]);
    EXPECT_TRUE(copy[0][0].empty());
}

TEST(TPoint, ArithmeticConversionAndRowMajorOrder)
{
    TPoint<int> p(2, 3);
    p += TPoint<int>(1, -5);
    EXPECT_EQ(3, p.x());
    EXPECT_EQ(-2, p.y());
    TPoint<int> q = p - TPoint<int>(3, 0);
    EXPECT_EQ(0, q.x());
    q.x(7);
    q.y(8);
    EXPECT_EQ(TPoint<int>(7, 8), q);
    EXPECT_EQ(TPoint<int>(10, 6), p + q);

    TTilePoint u(TPoint<int>(-1, 4)); // no range check: wraps
    EXPECT_EQ(0xFFFFFFFFu, u.x());
    TTilePoint w = TTilePoint(0, 0) - TTilePoint(1, 0);
    EXPECT_EQ(0xFFFFFFFFu, w.x());
    TPoint<int> back(u);
    EXPECT_EQ(-1, back.x());

    struct Case { TTilePoint a, b; bool less; };
    const Case cases[] = {
        {{5, 1}, {0, 2}, true},
        {{0, 2}, {5, 1}, false},
        {{3, 3}, {3, 3}, false},
        {{2, 3}, {3, 3}, true},
        {{3, 3}, {2, 3}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.less, c.a < c.b) << c.a.x() << "," << c.a.y() << " < " << c.b.x() << "," << c.b.y();

    std::set<TTilePoint> cells = {{1, 1}, {0, 2}, {5, 0}, {1, 1}};
    ASSERT_EQ(3u, cells.size());
    EXPECT_EQ(TTilePoint(5, 0), *cells.begin());
    EXPECT_EQ(TTilePoint(0, 2), *cells.rbegin());
}

namespace {
TTileExtent ext(unsigned l, unsigned t, unsigned w, unsigned h) { return TTileExtent(TTilePoint(l, t), TTilePoint(w, h)); }
} // namespace

TEST(TExtent, EdgesAndMovingCorner)
{
    TTileExtent e = ext(2, 3, 4, 5);
    EXPECT_EQ(2u, e.left());
    EXPECT_EQ(3u, e.top());
    EXPECT_EQ(6u, e.right());
    EXPECT_EQ(8u, e.bottom());
    EXPECT_EQ(4u, e.width());
    EXPECT_EQ(5u, e.height());
    EXPECT_EQ(TTilePoint(6, 8), e.bottomRight());
    e.left(10);
    e.top(0);
    EXPECT_EQ(ext(10, 0, 4, 5), e);
    EXPECT_EQ(14u, e.right());
}

TEST(TExtent, UnionAndOverlap)
{
    struct Case { TTileExtent a, b, unionAB, overlapAB; };
    const Case cases[] = {
        {ext(2, 3, 4, 5), ext(0, 10, 1, 1), ext(0, 3, 6, 8), ext(2, 10, 0, 0)},
        {ext(2, 3, 4, 5), ext(4, 4, 10, 10), ext(2, 3, 12, 11), ext(4, 4, 2, 4)},
        {ext(0, 0, 9, 9), ext(3, 3, 2, 2), ext(0, 0, 9, 9), ext(3, 3, 2, 2)},
        {ext(5, 5, 1, 1), ext(5, 5, 1, 1), ext(5, 5, 1, 1), ext(5, 5, 1, 1)},
    };
    for (const Case &c : cases) {
        TTileExtent u = c.a;
        u |= c.b;
        EXPECT_EQ(c.unionAB, u) << u.left() << "," << u.top() << " " << u.width() << "x" << u.height();
        TTileExtent o = c.a & c.b;
        EXPECT_EQ(c.overlapAB, o) << o.left() << "," << o.top() << " " << o.width() << "x" << o.height();
        // Disjoint extents give an empty overlap, never a wrapped size.
        EXPECT_LE(o.width(), c.a.width());
        EXPECT_LE(o.height(), c.a.height());
    }
}

TEST(TExtent, IntersectNeedsASharedCell)
{
    struct Case { TTileExtent a, b; bool expected; };
    const Case cases[] = {
        {ext(0, 0, 4, 4), ext(4, 0, 4, 4), false},   // touching on the right
        {ext(4, 0, 4, 4), ext(0, 0, 4, 4), false},   // touching on the left
        {ext(0, 0, 4, 4), ext(0, 4, 4, 4), false},   // touching below
        {ext(0, 4, 4, 4), ext(0, 0, 4, 4), false},   // touching above
        {ext(0, 0, 4, 4), ext(3, 3, 4, 4), true},    // corner cell shared
        {ext(0, 0, 10, 10), ext(2, 2, 1, 1), true},  // contained
        {ext(2, 2, 1, 1), ext(0, 0, 10, 10), true},
        {ext(3, 3, 5, 5), ext(3, 3, 5, 5), true},    // itself
        // No cell at all: never intersects, even inside another extent or
        // with itself, where the four edge comparisons alone would say yes.
        {ext(5, 5, 0, 3), ext(0, 0, 10, 10), false},
        {ext(0, 0, 10, 10), ext(5, 5, 3, 0), false},
        {ext(5, 5, 0, 0), ext(5, 5, 0, 0), false},
        {ext(5, 5, 3, 0), ext(5, 5, 3, 0), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.expected, intersect(c.a, c.b))
            << c.a.left() << "," << c.a.top() << " " << c.a.width() << "x" << c.a.height() << " / " << c.b.left() << ","
            << c.b.top() << " " << c.b.width() << "x" << c.b.height();
    }
}

TEST(Clamp, ReturnsTheValueOrTheNearerBound)
{
    EXPECT_EQ(0, clamp(0, -3, 9));
    EXPECT_EQ(9, clamp(0, 12, 9));
    EXPECT_EQ(4, clamp(0, 4, 9));
    unsigned int size = 10;
    EXPECT_EQ(9u, clamp(0u, 4000000000u, size - 1));
    EXPECT_EQ(3u, clamp<unsigned int>(0u, 3u, size - 1));
    // By value: the result outlives the temporaries it was chosen from.
    static_assert(!std::is_reference<decltype(clamp(0, 1, 2))>::value, "clamp must return by value");
    const int &kept = clamp(0, 12, size - 1 > 5 ? 5 : 0);
    EXPECT_EQ(5, kept);
}

namespace {
struct CountedDelete {
    static int deletions;
    ~CountedDelete() { ++deletions; }
};
int CountedDelete::deletions = 0;
} // namespace

TEST(TAutoArrayPtr, OwnershipMovesAndTheArrayIsDeletedOnce)
{
    CountedDelete::deletions = 0;
    {
        TAutoArrayPtr<CountedDelete> p(new CountedDelete[3]);
        CountedDelete *raw = p.get();
        TAutoArrayPtr<CountedDelete> q(nullptr);
        q = p;
        EXPECT_FALSE(p.owns());
        EXPECT_TRUE(q.owns());
        EXPECT_EQ(raw, p.get()); // still readable
        EXPECT_EQ(raw, q.get());
        TAutoArrayPtr<CountedDelete> r(q); // copying transfers too
        EXPECT_FALSE(q.owns());
        EXPECT_TRUE(r.owns());
        TAutoArrayPtr<CountedDelete> &rAlias = r;
        r = rAlias;
        EXPECT_TRUE(r.owns());
        q = r; // same pointer: the flag comes with it
        EXPECT_TRUE(q.owns());
        EXPECT_FALSE(r.owns());
        EXPECT_EQ(0, CountedDelete::deletions);
    }
    EXPECT_EQ(3, CountedDelete::deletions);

    CountedDelete::deletions = 0;
    {
        TAutoArrayPtr<CountedDelete> a(new CountedDelete[2]);
        TAutoArrayPtr<CountedDelete> b(new CountedDelete[1]);
        a = b; // a's own array goes first
        EXPECT_EQ(2, CountedDelete::deletions);
    }
    EXPECT_EQ(3, CountedDelete::deletions);

    CountedDelete::deletions = 0;
    CountedDelete *kept;
    {
        TAutoArrayPtr<CountedDelete> a(new CountedDelete[2]);
        kept = a.release();
        EXPECT_EQ(kept, a.get());
    }
    EXPECT_EQ(0, CountedDelete::deletions);
    delete[] kept;
}

TEST(TUncopyable, ForbidsCopying)
{
    struct Op : TUncopyable {};
    static_assert(!std::is_copy_constructible<Op>::value, "copyable");
    static_assert(!std::is_copy_assignable<Op>::value, "assignable");
    static_assert(std::is_default_constructible<Op>::value, "not constructible");
}

TEST(TUniqueSet, DenseIdsInOrderOfFirstAddition)
{
    TUniqueSet<std::string> names;
    EXPECT_EQ(0u, names.numItems());
    EXPECT_EQ(0u, names.add("b"));
    EXPECT_EQ(1u, names.add("a"));
    EXPECT_EQ(0u, names.add("b"));
    EXPECT_EQ(2u, names.numItems());
    EXPECT_EQ("a", names.get(1));
    EXPECT_EQ("b", names.get(0));
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(static_cast<unsigned>(i + 2), names.add("n" + std::to_string(i)));
    EXPECT_EQ("n500", names.get(502)); // ids stay valid as the map grows
    EXPECT_EQ(1u, names.add("a"));
}

// find answers from the set's own map with one question and adds nothing.
TEST(TUniqueSet, FindGivesTheIdOfAPresentValueOnly)
{
    TUniqueSet<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.add("n" + std::to_string(i));
    struct Case {
        const char *value;
        bool present;
        unsigned int id;
    };
    const Case cases[] = {
        {"n0", true, 0}, {"n1", true, 1}, {"n500", true, 500}, {"n999", true, 999},
        {"n1000", false, 0}, {"", false, 0}, {"n", false, 0}, {"n00", false, 0},
    };
    for (const Case &c : cases) {
        const unsigned long long before = names._getNumQueries();
        unsigned int id = 12345;
        EXPECT_EQ(names.find(c.value, &id), c.present) << c.value;
        EXPECT_EQ(id, c.present ? c.id : 12345u) << c.value;
        EXPECT_EQ(names._getNumQueries(), before + 1) << c.value;
        EXPECT_EQ(names.numItems(), 1000u) << c.value;
    }
    // add and get are one question each too.
    const unsigned long long before = names._getNumQueries();
    names.add("n7");
    names.add("new");
    names.get(3);
    EXPECT_EQ(names._getNumQueries(), before + 3);
}

TEST(TUniqueSetDeathTest, UnknownIdIsAnError)
{
    TUniqueSet<std::string> names;
    names.add("x");
    EXPECT_DEATH(names.get(1), "id < _m_idMap.size\\(\\)");
}
