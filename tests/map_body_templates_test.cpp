// The template table of a map file body names each template's image: the
// reader looks every name up in the image registry once (a new one once
// more, to take it in), however many names the table and the registry hold,
// and each template gets what its image's mask member says, "default.msk"
// when the image has none, or nothing when neither exists; a refused mask
// refuses the map and leaves the registry without that name.

#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/TempGameFolder.h"
#include "support/TestObjectFactory.h"

#include "GameGen.h"
#include "GameMap.h"
#include "GameMapFile.h"
#include "Monster.h"
#include "ObjectRules.h"
#include "ObjectType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MapBodyTemplatesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
};

// A mask member of w x h cells, all of them placed.
std::vector<unsigned char> maskOf(int w, int h)
{
    std::vector<unsigned char> bytes = {static_cast<unsigned char>(w), static_cast<unsigned char>(h)};
    bytes.resize(14, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned int bit = TObjectType::_getBitPos(static_cast<unsigned>(x), static_cast<unsigned>(y));
            bytes[2 + bit / 8] = static_cast<unsigned char>(bytes[2 + bit / 8] | 1u << (bit % 8));
        }
    return bytes;
}

const int kNumImages = 3000;
// Every kOwnMaskStep-th image has a mask member of its own (2 x 3).
const int kOwnMaskStep = 100;
// Templates of placed objects: their images' sizes show on the map too.
const int kPlacedTemplates[] = {0, 1, kOwnMaskStep, kNumImages - 1};

struct TCase {
    const char *name;
    bool defaultMask;   // the archive holds "default.msk" (1 x 1)
    int refusedImage;   // the image whose mask is refused (9 x 1), or -1
    unsigned int width; // of an image without a mask member of its own
    unsigned int height;
};

void PrintTo(const TCase &c, std::ostream *os)
{
    *os << c.name;
}

class MapBodyTemplateTable : public MapBodyTemplatesTest, public ::testing::WithParamInterface<TCase> {};

TEST_P(MapBodyTemplateTable, EachImageIsLookedUpOnce)
{
    const TCase &c = GetParam();
    // Names of this run only: the registry lasts as long as the process.
    static int s_run = 0;
    const std::string prefix = "tt" + std::to_string(++s_run) + "-";
    auto image = [&prefix](int i) { return prefix + std::to_string(i); };

    gamegen::GameFolder f;
    if (c.defaultMask)
        f.addSprite("default.msk", 79, maskOf(1, 1), false);
    for (int i = 0; i < kNumImages; i += kOwnMaskStep)
        f.addSprite(image(i) + ".msk", 79, maskOf(2, 3), false);
    if (c.refusedImage >= 0)
        f.addSprite(image(c.refusedImage) + ".msk", 79, maskOf(9, 1), false);

    TTestObject<TMonster> monster(findTemplate(MONSTER));
    TMapBodySpec spec;
    for (int i = 0; i < kNumImages; ++i)
        spec.templates.push_back(templateRecordWithImage(monster.getObjectType(), image(i) + ".def"));
    int x = 5;
    for (int t : kPlacedTemplates) {
        spec.entries.push_back({x, 10, 0, t, writeRecord(monster)});
        x += 5;
    }
    const std::string body = spec.bytes();

    TTempGameFolder folder(f, "cv-maptemplates");
    TUniqueSet<std::string> &names = getImageNameSet();
    const unsigned int before = names.numItems();
    const unsigned long long questionsBefore = names._getNumQueries();
    const int numEntries = static_cast<int>(sizeof(kPlacedTemplates) / sizeof(kPlacedTemplates[0]));

    if (c.refusedImage >= 0) {
        try {
            readMapBody(body);
            ADD_FAILURE() << "the map was read";
        } catch (const TMapLoadFailure &e) {
            EXPECT_NE(e.getReason().find(image(c.refusedImage) + ".msk"), std::string::npos) << e.what();
        }
        // The names before the refused one were taken in, the refused one not.
        EXPECT_EQ(names.numItems(), before + static_cast<unsigned int>(c.refusedImage));
        EXPECT_LE(names._getNumQueries() - questionsBefore, 2ull * (c.refusedImage + 1));
        unsigned int id;
        EXPECT_FALSE(names.find(image(c.refusedImage) + ".def", &id));
        EXPECT_EQ(TObjectType::_getAImageInfo().size(), names.numItems());
        return;
    }

    // Two questions at most per template (is it known? take it in) and a
    // few per object entry: the reader never walks the names.
    const TGameMap map = readMapBody(body);
    EXPECT_LE(names._getNumQueries() - questionsBefore, 2ull * kNumImages + 4ull * numEntries);
    ASSERT_EQ(names.numItems(), before + kNumImages);
    ASSERT_EQ(TObjectType::_getAImageInfo().size(), names.numItems());
    for (int i = 0; i < kNumImages; ++i) {
        const unsigned int n = before + static_cast<unsigned int>(i);
        ASSERT_EQ(getImageNameOf(n), image(i) + ".def");
        const TObjectType::_TImageInfo &info = TObjectType::_getAImageInfo()[n];
        const bool own = i % kOwnMaskStep == 0;
        EXPECT_EQ(info.width, own ? 2u : c.width) << image(i);
        EXPECT_EQ(info.height, own ? 3u : c.height) << image(i);
    }
    const TGameMap::TLayer &level = map.getLayer(false);
    ASSERT_EQ(level.getNumObjects(), static_cast<unsigned int>(numEntries));
    unsigned int k = 0;
    for (TMapLayerObjectID id = level.getFirstObjectID(); id != 0; id = level.getNextObjectID(id), ++k) {
        const TGameObject &obj = level.getObject(id);
        const bool own = kPlacedTemplates[k] % kOwnMaskStep == 0;
        EXPECT_EQ(obj.getObjectType().getImageName(), image(kPlacedTemplates[k]) + ".def");
        EXPECT_EQ(obj.getWidth(), own ? 2u : c.width) << k;
        EXPECT_EQ(obj.getHeight(), own ? 3u : c.height) << k;
    }

    // Read again, every name is known: one question each, nothing added.
    const unsigned long long questionsAgain = names._getNumQueries();
    readMapBody(body);
    EXPECT_LE(names._getNumQueries() - questionsAgain, 1ull * kNumImages + 4ull * numEntries);
    EXPECT_EQ(names.numItems(), before + kNumImages);
}

INSTANTIATE_TEST_SUITE_P(Masks, MapBodyTemplateTable,
                         ::testing::Values(TCase{"DefaultMaskForTheRest", true, -1, 1, 1},
                                           TCase{"NoMaskForTheRest", false, -1, 0, 0},
                                           TCase{"RefusedMaskRefusesTheMap", true, kNumImages / 2 + 1, 1, 1}),
                         [](const ::testing::TestParamInfo<TCase> &info) { return std::string(info.param.name); });

} // namespace
