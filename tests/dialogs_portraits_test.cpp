// The hero portraits' pixbufs grow with the distinct pictures they show:
// portraits whose members are missing all show the default picture, which is
// read once and drawn into one pixbuf that they share.

#include "HeroPropsGeneralPage.h"

#include "HeroTraits.h"
#include "ObjectRules.h"
#include "ResourceManager.h"
#include "support/GameData.h"
#include "support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(HeroPortraits, MissingPortraitsShareTheDefaultPicturesOnePixbuf)
{
    loadGameDataForTests(); // the portraits' names
    // a folder that keeps the portraits 0 and 1 and none of the others
    const int kKept = 2;
    TTempGameFolder folder(damagedGameFolder([&](gamegen::GameFolder &f) {
                               for (int i = kKept; i < kNumHeroPortraits; ++i)
                                   removeBitmapMember(f, akHeroTraits[i].m_portraitName);
                           }),
                           "cv-portraits");
    releaseHeroPortraits();
    const uint64_t decodedBefore = ResourceManager::MembersDecoded();
    testing::internal::CaptureStdout(); // the missing members' messages
    std::set<GdkPixbuf *> pixbufs;
    for (int i = 0; i < kNumHeroPortraits; ++i)
        pixbufs.insert(heroPortraitPixbuf(i));
    const std::string messages = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pixbufs.size(), static_cast<size_t>(kKept + 1));
    EXPECT_EQ(ResourceManager::MembersDecoded() - decodedBefore, static_cast<uint64_t>(kKept + 1));
    for (int i = kKept + 1; i < kNumHeroPortraits; ++i)
        EXPECT_EQ(heroPortraitPixbuf(i), heroPortraitPixbuf(kKept)) << i;
    EXPECT_NE(heroPortraitPixbuf(0), heroPortraitPixbuf(kKept));
    EXPECT_NE(messages.find(akHeroTraits[kNumHeroPortraits - 1].m_portraitName), std::string::npos);
    // the pictures are given back once the pixbufs are made
    EXPECT_TRUE(ResourceManager::CachedResources().empty());
    releaseHeroPortraits();
}

} // namespace
