#include "RefCountingPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Tracked {
    static int live;
    static int copies;
    std::string value;
    Tracked() { ++live; }
    explicit Tracked(std::string v) : value(std::move(v)) { ++live; }
    Tracked(const Tracked &o) : value(o.value) { ++live; ++copies; }
    ~Tracked() { --live; }
};
int Tracked::live = 0;
int Tracked::copies = 0;

struct ThrowOnCopy {
    ThrowOnCopy() {}
    ThrowOnCopy(const ThrowOnCopy &) { throw std::runtime_error("copy refused"); }
};

class RefCountingPtrTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::live = Tracked::copies = 0; }
    void TearDown() override { EXPECT_EQ(0, Tracked::live); }
};

} // namespace

TEST_F(RefCountingPtrTest, ConstReadsShareWriteAccessSplits)
{
    TRefCountingPtr<Tracked> a(Tracked("one"));
    EXPECT_EQ(1, Tracked::live);
    TRefCountingPtr<Tracked> b(a);
    const TRefCountingPtr<Tracked> &ca = a;
    const TRefCountingPtr<Tracked> &cb = b;
    EXPECT_EQ(ca.get(), cb.get());
    EXPECT_EQ("one", ca->value);
    EXPECT_EQ("one", (*cb).value);
    EXPECT_EQ(2u, a.getRefCount());
    int copiesBefore = Tracked::copies;

    const Tracked *shared = cb.get();
    a->value = "two"; // write access through a shared pointer copies first
    EXPECT_EQ(copiesBefore + 1, Tracked::copies);
    EXPECT_EQ(1u, a.getRefCount());
    EXPECT_EQ(1u, b.getRefCount());
    EXPECT_EQ("one", cb->value);
    EXPECT_EQ(shared, cb.get());
    EXPECT_NE(shared, ca.get());

    // Sole owner: write access changes in place.
    Tracked *own = a.get();
    (*a).value = "three";
    EXPECT_EQ(own, a.get());
    EXPECT_EQ(copiesBefore + 1, Tracked::copies);
}

TEST_F(RefCountingPtrTest, AssignmentKeepsCountsRight)
{
    TRefCountingPtr<Tracked> a(Tracked("a"));
    TRefCountingPtr<Tracked> &alias = a;
    a = alias;
    EXPECT_EQ(1u, a.getRefCount());
    EXPECT_EQ("a", static_cast<const TRefCountingPtr<Tracked> &>(a)->value);

    TRefCountingPtr<Tracked> b(a);
    b = a; // already sharing
    EXPECT_EQ(2u, a.getRefCount());

    TRefCountingPtr<Tracked> c(Tracked("c"));
    EXPECT_EQ(2, Tracked::live);
    c = a; // c's old object has no other sharer: deleted now
    EXPECT_EQ(1, Tracked::live);
    EXPECT_EQ(3u, a.getRefCount());
}

TEST_F(RefCountingPtrTest, LastSharerDeletesOnce)
{
    {
        auto *a = new TRefCountingPtr<Tracked>();
        auto *b = new TRefCountingPtr<Tracked>(*a);
        auto *c = new TRefCountingPtr<Tracked>(*b);
        EXPECT_EQ(3u, c->getRefCount());
        delete a;
        delete c;
        EXPECT_EQ(1, Tracked::live);
        EXPECT_EQ(1u, b->getRefCount());
        delete b;
    }
    EXPECT_EQ(0, Tracked::live); // TearDown also checks for double deletion via count
}

TEST_F(RefCountingPtrTest, NestedPointersStaySharedAfterSplit)
{
    struct Parent {
        int field = 0;
        TRefCountingPtr<std::vector<int>> child;
    };
    TRefCountingPtr<Parent> p1;
    p1->child->push_back(1);
    TRefCountingPtr<Parent> p2(p1);
    p2->field = 5; // splits the parent only
    const Parent &c1 = *static_cast<const TRefCountingPtr<Parent> &>(p1);
    const Parent &c2 = *static_cast<const TRefCountingPtr<Parent> &>(p2);
    EXPECT_EQ(0, c1.field);
    EXPECT_EQ(c1.child.get(), c2.child.get());
    p2->child->push_back(2); // now the child splits too
    EXPECT_EQ(1u, c1.child->size());
    EXPECT_EQ(2u, c2.child->size());
}

TEST(RefCountingPtrFailure, FailedSplitLeavesThePointerSharing)
{
    TRefCountingPtr<ThrowOnCopy> a;
    TRefCountingPtr<ThrowOnCopy> b(a);
    EXPECT_THROW(a.get(), std::runtime_error);
    EXPECT_EQ(2u, a.getRefCount());
    EXPECT_EQ(static_cast<const TRefCountingPtr<ThrowOnCopy> &>(a).get(),
              static_cast<const TRefCountingPtr<ThrowOnCopy> &>(b).get());
    EXPECT_THROW(TRefCountingPtr<ThrowOnCopy> c(*static_cast<const TRefCountingPtr<ThrowOnCopy> &>(a)),
                 std::runtime_error);
}

// Exchanging two pointers, as the map's assignment exchanges its parts with
// a copy: each ends with the other's object and sharers, nothing is copied
// or deleted, and every object goes exactly once at the end (run under
// AddressSanitizer, a count that went wrong shows as a use after free or a
// double delete). Both the member and the unqualified swap (which the
// standard algorithms find by argument-dependent lookup) and std::swap.
TEST_F(RefCountingPtrTest, SwapExchangesObjectsAndSharers)
{
    enum TSharing { eAlone, eSharedWithThird, eBothShared, eSameObject };
    struct TCase {
        const char *name;
        TSharing sharing;
        int how; // 0: member swap, 1: unqualified swap, 2: std::swap
    };
    const TCase cases[] = {
        {"alone, member", eAlone, 0},
        {"alone, unqualified", eAlone, 1},
        {"alone, std::swap", eAlone, 2},
        {"a shared, member", eSharedWithThird, 0},
        {"a shared, std::swap", eSharedWithThird, 2},
        {"both shared, unqualified", eBothShared, 1},
        {"both shared, std::swap", eBothShared, 2},
        {"same object, member", eSameObject, 0},
        {"same object, std::swap", eSameObject, 2},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TRefCountingPtr<Tracked> a(Tracked("a"));
            TRefCountingPtr<Tracked> b(Tracked("b"));
            TRefCountingPtr<Tracked> keepA, keepB;
            if (c.sharing == eSharedWithThird || c.sharing == eBothShared)
                keepA = a;
            if (c.sharing == eBothShared)
                keepB = b;
            if (c.sharing == eSameObject)
                b = a;
            const TRefCountingPtr<Tracked> &ca = a, &cb = b;
            const Tracked *objA = ca.get(), *objB = cb.get();
            const unsigned countA = a.getRefCount(), countB = b.getRefCount();
            const int live = Tracked::live, copies = Tracked::copies;

            if (c.how == 0) {
                a.swap(b);
            } else if (c.how == 1) {
                using std::swap;
                swap(a, b);
            } else {
                std::swap(a, b);
            }

            EXPECT_EQ(objB, ca.get());
            EXPECT_EQ(objA, cb.get());
            EXPECT_EQ(countB, a.getRefCount());
            EXPECT_EQ(countA, b.getRefCount());
            EXPECT_EQ(live, Tracked::live);
            EXPECT_EQ(copies, Tracked::copies);
            EXPECT_EQ(c.sharing == eSameObject ? "a" : "b", ca->value);
            // Writing through each afterwards splits only what is shared.
            a->value = "a2";
            b->value = "b2";
            EXPECT_EQ("a2", ca->value);
            EXPECT_EQ("b2", cb->value);
        }
        EXPECT_EQ(0, Tracked::live);
    }
}

// Moving a pointer into another exchanges their objects: the moved-from
// pointer keeps the other's old object until it goes itself.
TEST_F(RefCountingPtrTest, MoveAssignmentLeavesTheOldObjectWithTheSource)
{
    TRefCountingPtr<Tracked> a(Tracked("a"));
    {
        TRefCountingPtr<Tracked> b(Tracked("b"));
        TRefCountingPtr<Tracked> keepB(b);
        a = std::move(b);
        EXPECT_EQ("b", static_cast<const TRefCountingPtr<Tracked> &>(a)->value);
        EXPECT_EQ(2u, a.getRefCount());
        EXPECT_EQ(1u, b.getRefCount());
        EXPECT_EQ(2, Tracked::live);
    }
    EXPECT_EQ(1, Tracked::live);
    EXPECT_EQ(1u, a.getRefCount());
    EXPECT_EQ("b", static_cast<const TRefCountingPtr<Tracked> &>(a)->value);
}
