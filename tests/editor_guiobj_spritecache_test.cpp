// The object and hero flag sprite caches: one resource manager reference
// per sprite however many handles, growth by image number, shared images,
// the flag members, release, and the errors when nothing can be loaded.

#include "ObjectSpriteCache.h"

#include "support/GameData.h"
#include "support/GfxGameFolder.h"
#include "support/TempGameFolder.h"
#include "support/TestObjectFactory.h"

#include "CSprite.h"
#include "ObjectType.h"
#include "ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loadGameDataForTests();
        ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        releaseObjectSprites();
    }
    void TearDown() override { releaseObjectSprites(); }

    static TObjectType withImage(const std::string &image)
    {
        TObjectType t = makeTestTemplate(1);
        t.setImageName(image);
        return t;
    }
};

TEST_F(SpriteCacheTest, ManyHandlesShareOneReferenceOfOneSprite)
{
    const TObjectType t = withImage("default.def");
    const CSprite *first;
    int count;
    {
        TObjectSpritePtr p(t);
        first = p.get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(p.operator->(), first);
        count = first->GetReferenceCount();
    }
    for (int i = 0; i < 50; ++i) {
        TObjectSpritePtr p(t);
        EXPECT_EQ(p.get(), first);
        EXPECT_EQ(first->GetReferenceCount(), count);
    }
    EXPECT_TRUE(isObjectSpriteCached(t.getImageNum()));
    // The cached reference goes back on release.
    CSprite *mine = ResourceManager::GetSprite("default.def");
    ASSERT_EQ(mine, first);
    EXPECT_EQ(mine->GetReferenceCount(), count + 1);
    releaseObjectSprites();
    EXPECT_EQ(mine->GetReferenceCount(), count);
    EXPECT_FALSE(isObjectSpriteCached(t.getImageNum()));
    ResourceManager::Dispose(mine);
}

TEST_F(SpriteCacheTest, TheCacheGrowsToTheImageNumberAndLoadsOnlyThatEntry)
{
    // Image numbers are given in first-use order; make the next one 500
    // (or further, when the tables already use that many).
    const unsigned int target = getNumImageNames() < 500 ? 500 : getNumImageNames() + 10;
    while (getNumImageNames() < target)
        withImage("cvfill" + std::to_string(getNumImageNames()) + ".def");
    const TObjectType t = withImage("cvimage" + std::to_string(target) + ".def");
    ASSERT_EQ(t.getImageNum(), target);
    EXPECT_EQ(getObjectSpriteCacheSize(), 0u);
    {
        TObjectSpritePtr p(t); // a missing member: the archive's default sprite under this name
        EXPECT_NE(p.get(), nullptr);
    }
    EXPECT_EQ(getObjectSpriteCacheSize(), target + 1);
    for (unsigned int n = 0; n < target; ++n)
        ASSERT_FALSE(isObjectSpriteCached(n)) << n;
    EXPECT_TRUE(isObjectSpriteCached(target));
}

TEST_F(SpriteCacheTest, TemplatesWithTheSameImageShareTheSprite)
{
    TObjectType a = withImage("default.def");
    TObjectType b = withImage("default.def");
    b.setType(54).setExtra(3);
    TObjectSpritePtr pa(a), pb(b);
    EXPECT_EQ(pa.get(), pb.get());
    const TObjectType other = withImage("af03e.def");
    TObjectSpritePtr pc(other);
    EXPECT_NE(pc.get(), pa.get());
}

TEST_F(SpriteCacheTest, FlagHandlesUseTheirPlayersMember)
{
    for (int player = 0; player < 8; ++player) {
        const std::string name = "af0" + std::to_string(player) + "e.def";
        EXPECT_EQ(THeroFlagSpritePtr::getSpriteName(TPlayer(player)), name);
        THeroFlagSpritePtr p{TPlayer(player)};
        EXPECT_EQ(std::string(p->get_Name()), name);
        const int count = p->GetReferenceCount();
        THeroFlagSpritePtr again{TPlayer(player)};
        EXPECT_EQ(again.get(), p.get());
        EXPECT_EQ(p->GetReferenceCount(), count);
        EXPECT_EQ(again->GetNumFrames(0), 8);
    }
}

TEST_F(SpriteCacheTest, ASpriteThatCannotBeLoadedThrowsAndIsTriedAgain)
{
    const TObjectType t = withImage("cvmissing.def");
    {
        gamegen::GameFolder folder = damagedGameFolder([](gamegen::GameFolder &f) {
            for (auto it = f.spriteLod.begin(); it != f.spriteLod.end();)
                it = (it->name == "default.def" || it->name == "af02e.def") ? f.spriteLod.erase(it) : it + 1;
        });
        TTempGameFolder temp(folder, "cv-guiobj-cache");
        ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        try {
            TObjectSpritePtr p(t);
            ADD_FAILURE() << "loaded a sprite that is not there";
        } catch (const TRuntimeError &e) {
            EXPECT_NE(std::string(e.what()).find("Unable to load object sprite:  \"cvmissing.def\"."), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(isObjectSpriteCached(t.getImageNum()));
        try {
            THeroFlagSpritePtr p(TPlayer(2));
            ADD_FAILURE() << "loaded a flag that is not there";
        } catch (const TRuntimeError &e) {
            EXPECT_NE(std::string(e.what()).find("Unable to load flag sprite:  \"af02e.def\"."), std::string::npos)
                << e.what();
        }
    }
    // Back on the complete folder the same handles load.
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    TObjectSpritePtr p(t);
    EXPECT_NE(p.get(), nullptr);
    THeroFlagSpritePtr f(TPlayer(2));
    EXPECT_NE(f.get(), nullptr);
}

TEST_F(SpriteCacheTest, InitializingLoadsNothing)
{
    initializeObjectSprites();
    initializeObjectSprites();
    EXPECT_EQ(getObjectSpriteCacheSize(), 0u);
}

} // namespace
