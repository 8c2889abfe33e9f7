// The resource base, the owning handle and the name compare shared by the
// archive directory and the cache.
#include "AsciiCase.h"
#include "ResourceManager.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(AsciiCase, ComparesLettersWithoutCaseAndOtherBytesByValue)
{
    struct Case {
        const char *a, *b;
        int sign;
    };
    const Case cases[] = {
        {"default.pcx", "DEFAULT.PCX", 0}, {"abc", "abd", -1},   {"ABD", "abc", 1},
        {"ab", "abc", -1},                 {"", "", 0},          {"", "a", -1},
        {"_", "a", -1},                    {"_", "A", -1},       // '_' sorts below every letter in both cases
        {"Z", "[", 1},                     // letters compare as lower case
        {"\xc4", "\xe4", -1},                                        // bytes above 127 are not folded
        {"\xe4", "a", 1},
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case &c : cases) {
        EXPECT_EQ(c.sign, sign(asciiCaseCompare(c.a, c.b))) << c.a << " " << c.b;
        EXPECT_EQ(-c.sign, sign(asciiCaseCompare(c.b, c.a))) << c.a << " " << c.b;
    }
    EXPECT_EQ(0, asciiCaseCompareN("abcdefghijklX", "ABCDEFGHIJKLy", 12));
    EXPECT_GT(0, asciiCaseCompareN("abcdefghijklX", "ABCDEFGHIJKLy", 13));
    EXPECT_EQ(0, asciiCaseCompareN("ab", "AB", 10));
    EXPECT_TRUE(asciiCaseEqual("Editor.TXT", "editor.txt"));
}

TEST(Resource, NameIsCutToTwelveCharacters)
{
    resource r("abcdefghijklmno", rtText);
    EXPECT_STREQ("abcdefghijkl", r.get_Name());
    EXPECT_EQ(0, r.get_Name()[12]);
    EXPECT_EQ(rtText, r.get_resType());
    EXPECT_EQ(0, r.GetReferenceCount());
    EXPECT_EQ(1, r.AddRef());
    EXPECT_EQ(0, r.Release());
    EXPECT_EQ(0, r.Release());  // 0 stays 0

    resource unnamed(nullptr, rtFont);
    EXPECT_STREQ("", unnamed.get_Name());
    EXPECT_EQ(rtNone, unnamed.get_resType());
    EXPECT_EQ(-1, unnamed.GetReferenceCount());
    EXPECT_EQ(-1, unnamed.Release());
}

TEST(Resource, GenericAndSampleCopyTheirBytes)
{
    unsigned char bytes[4] = {1, 2, 3, 4};
    TGenericResource g("g.dat", 4, bytes);
    bytes[0] = 9;
    EXPECT_EQ(1, g.get_Data()[0]);
    EXPECT_EQ(4, g.get_Size());
    EXPECT_EQ(rtData, g.get_resType());
    sample s("s.wav", "abc", 3, -1, 2, 3);
    EXPECT_EQ('c', s.get_Data()[2]);
    EXPECT_EQ(-1, s.get_A());
    EXPECT_EQ(rtSample, s.get_resType());
    TGenericResource empty("e.dat", 0, nullptr);
    EXPECT_EQ(0, empty.get_Size());
}

// Handles over resources that the cache holds, so that giving the last
// reference back deletes them (observed through the cache).
class ResourcePtrTest : public testing::Test {
protected:
    void TearDown() override { ResourceManager::Expunge(); }

    static TGenericResource *cachedNew(const char *name)
    {
        TGenericResource *r = new TGenericResource(name, 1, "x");
        ResourceManager::AddToCache(r);  // the caller's reference
        return r;
    }
    static bool cached(const char *name) { return ResourceManager::PeekCache(name) != nullptr; }
};

TEST_F(ResourcePtrTest, GivesItsReferenceBackOnce)
{
    {
        TResourcePtr<TGenericResource> p(cachedNew("a.dat"));
        EXPECT_TRUE(p.owns());
        EXPECT_EQ(1, p->GetReferenceCount());
    }
    EXPECT_FALSE(cached("a.dat"));
    { TResourcePtr<TGenericResource> none(nullptr); }
    TGenericResource *kept = cachedNew("b.dat");
    {
        TResourcePtr<TGenericResource> p(kept);
        EXPECT_EQ(kept, p.release());
        EXPECT_FALSE(p.owns());
    }
    EXPECT_TRUE(cached("b.dat"));
    ResourceManager::Dispose(kept);
    EXPECT_FALSE(cached("b.dat"));
}

TEST_F(ResourcePtrTest, AssignmentTransfersOwnership)
{
    // Same resource, only the source owns: the target becomes owner, the
    // source keeps the pointer without ownership, the count is unchanged.
    TGenericResource *r = cachedNew("same.dat");
    TResourcePtr<TGenericResource> b(r);
    TResourcePtr<TGenericResource> a(r);
    a.release();
    a = b;
    EXPECT_TRUE(a.owns());
    EXPECT_FALSE(b.owns());
    EXPECT_EQ(r, b.get());
    EXPECT_EQ(1, r->GetReferenceCount());

    // A handle owning another resource gives that one back first.
    TResourcePtr<TGenericResource> other(cachedNew("other.dat"));
    other = a;
    EXPECT_FALSE(cached("other.dat"));
    EXPECT_TRUE(other.owns());
    EXPECT_FALSE(a.owns());

    other = other;  // self-assignment does nothing
    EXPECT_TRUE(other.owns());

    // Copy construction transfers too: one reference, given back once.
    TResourcePtr<TGenericResource> copy(other);
    EXPECT_TRUE(copy.owns());
    EXPECT_FALSE(other.owns());
    copy = TResourcePtr<TGenericResource>();
    EXPECT_FALSE(cached("same.dat"));
}

TEST(ResourceManagerCacheDeathTest, AddToCacheNeedsAName)
{
    TGenericResource unnamed(nullptr, 0, nullptr);
    EXPECT_DEATH(ResourceManager::AddToCache(&unnamed), "\\*r->get_Name\\(\\) != 0");
}

} // namespace
