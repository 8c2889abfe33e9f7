// A font whose glyph bytes cannot be allocated: the font stays empty and the
// getter gives null instead of letting the allocation failure escape. The
// program's non-throwing array allocation is replaced here so that a test can
// make it fail on request.

#include "Font.h"
#include "GenArt.h"
#include "ResourceManager.h"
#include "support/GfxGameFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {
// The size of the non-throwing array allocations that fail (0: none fail);
// other allocations, such as the archive's own buffers, go on as usual.
std::size_t g_failNothrowArraysOf = 0;
} // namespace

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    if (g_failNothrowArraysOf && size == g_failNothrowArraysOf)
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

struct FailingAllocations {
    explicit FailingAllocations(std::size_t size) { g_failNothrowArraysOf = size; }
    ~FailingAllocations() { g_failNothrowArraysOf = 0; }
};

TEST(FontAllocation, LostGlyphsLeaveAnEmptyFontAndTheGetterGivesNull)
{
    const std::vector<unsigned char> member = gamegen::buildFontMember();
    font::TFontSpec spec;
    std::memcpy(spec.bytes, member.data(), font::kSpecSize);
    const int glyphCount = static_cast<int>(member.size() - font::kSpecSize);
    {
        FailingAllocations failing(static_cast<std::size_t>(glyphCount));
        font lost("lost.fnt", spec, glyphCount, member.data() + font::kSpecSize);
        g_failNothrowArraysOf = 0;
        EXPECT_TRUE(lost.GlyphsLost());
        Bitmap16Bit b("b", 20, 20);
        b.FillRect(0, 0, 20, 20, 0);
        lost.DrawString("AB", &b, 0, 0, 0); // nothing to draw, nothing read
        EXPECT_EQ(*b.GetMap(2, 2), 0);
    }
    font fine("fine.fnt", spec, glyphCount, member.data() + font::kSpecSize);
    EXPECT_FALSE(fine.GlyphsLost());
    EXPECT_TRUE(fine.IsWellFormed());

    ASSERT_NO_FATAL_FAILURE(openFolder(gameDir()));
    testing::internal::CaptureStdout();
    {
        FailingAllocations failing(static_cast<std::size_t>(glyphCount)); // the generated member is this font
        EXPECT_EQ(ResourceManager::GetFont("default.fnt"), nullptr);
    }
    // not a missing member: no message, and nothing left in the cache
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(ResourceManager::PeekCache("default.fnt"), nullptr);
    font *f = ResourceManager::GetFont("default.fnt");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->GlyphsLost());
    ResourceManager::Dispose(f);
    ResourceManager::Close();
}

} // namespace
