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

// An object that lies wholly outside the map is dropped as the map is
// read; but one whose image has no mask member of its own lies there only
// by the 1 x 1 footprint of "default.msk" standing in for it: the reader
// refuses the map rather than lose the object, naming the missing member,
// where the object stands (on the surface) and what the designer can do,
// and takes the map whole when nothing would be lost. A mask member that
// cannot be read refuses the map as damage.
// With "default.msk" missing as well the image has no footprint at all
// (0 x 0): such an object counts as lying wholly outside the map from the
// map's last column or row on, as the level takes it, and the refusal says
// that the default is missing too instead of speaking of its footprint;
// one anchored further in is kept.
TEST_F(MapBodyTemplatesTest, AMissingMaskNeverDropsAnObjectWithoutAWord)
{
    static int s_run = 0;
    const int run = ++s_run;
    TTestObject<TMonster> monster(findTemplate(MONSTER));
    struct TObjectAt {
        std::string image;
        int x, y;
    };
    struct Case {
        const char *what;
        std::vector<TObjectAt> objects;
        unsigned int kept;               // objects on the map when it is read
        std::vector<std::string> named;  // in the refusal, in this order
    };
    const std::string standingIn = ", and with the footprint of \"default.msk\" standing in ";
    const std::string defaultMissing = ", and \"default.msk\" is missing as well: with no footprint, ";
    const std::string adviceOne = ". Use the game folder the map was made with, or restore the member in "
                                  "data/cvsprite.lod.";
    const std::string adviceMany = ". Use the game folder the map was made with, or restore the members in "
                                   "data/cvsprite.lod.";
    const int side = 36;
    for (const bool defaultMask : {true, false}) {
        SCOPED_TRACE(defaultMask ? "with \"default.msk\"" : "without \"default.msk\"");
        // Names of this folder only: an image's mask is read once per run.
        const std::string prefix = "lost" + std::to_string(run) + (defaultMask ? "d" : "n") + "-";
        gamegen::GameFolder f;
        if (defaultMask)
            f.addSprite("default.msk", 79, maskOf(1, 1), false);
        f.addSprite(prefix + "own.msk", 79, maskOf(2, 2), false);
        f.addSprite(prefix + "cut.msk", 79, maskOf(2, 2), false);
        f.addSprite(prefix + "next.msk", 79, maskOf(1, 1), false);
        TTempGameFolder folder(f, "cv-maplost");
        claimMemberSize(folder.dir() / "data" / "cvsprite.lod", prefix + "cut.msk", 15);
        folder.reopen();

        const std::string own = prefix + "own.def", gone = prefix + "gone.def", gone2 = prefix + "gone2.def";
        const std::string lost = defaultMask ? standingIn : defaultMissing;
        const std::vector<Case> cases = {
            {"its own mask puts it wholly right of the map: dropped", {{own, side + 1, 10}, {own, 5, 5}}, 1, {}},
            {"a stand-in in the map's last column and row",
             {{gone, side - 1, side - 1}, {own, 5, 5}},
             defaultMask ? 2u : 0u,
             defaultMask ? std::vector<std::string>{}
                         : std::vector<std::string>{"\"" + prefix + "gone.msk\" (1 object at (35, 35) on the surface)" +
                                                        lost + "the object would count as lying wholly outside",
                                                    adviceOne}},
            {"a stand-in further in", {{gone, side - 2, side - 2}, {own, 5, 5}}, 2, {}},
            {"a stand-in footprint wholly right of the map",
             {{own, 5, 5}, {gone, side, 10}},
             0,
             {"\"" + prefix + "gone.msk\" (1 object at (36, 10) on the surface)" + lost + "the object would",
              adviceOne}},
            {"stand-in footprints wholly below the map, two images",
             {{gone2, 3, side + 1}, {gone, 4, side}, {own, 5, 5}, {gone2, 6, side + 5}},
             0,
             {"\"" + prefix + "gone2.msk\" (2 objects, the first at (3, 37) on the surface)",
              "\"" + prefix + "gone.msk\" (1 object at (4, 36) on the surface)" + lost + "these objects would",
              adviceMany}},
            {"an unreadable mask", {{prefix + "cut.def", 5, 5}}, 0, {"\"" + prefix + "cut.msk\" is damaged"}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            TMapBodySpec spec;
            for (const TObjectAt &o : c.objects) {
                std::string record = templateRecordWithImage(monster.getObjectType(), o.image);
                int index = -1;
                for (std::size_t i = 0; i < spec.templates.size(); ++i)
                    if (spec.templates[i] == record)
                        index = static_cast<int>(i);
                if (index < 0) {
                    index = static_cast<int>(spec.templates.size());
                    spec.templates.push_back(record);
                }
                spec.entries.push_back({o.x, o.y, 0, index, writeRecord(monster)});
            }
            try {
                const TGameMap map = readMapBody(spec.bytes());
                EXPECT_TRUE(c.named.empty()) << "the map was read";
                EXPECT_EQ(map.getLayer(false).getNumObjects(), c.kept);
            } catch (const TMapLoadFailure &e) {
                ASSERT_FALSE(c.named.empty()) << e.what();
                std::string::size_type at = 0;
                for (const std::string &n : c.named) {
                    at = std::string(e.what()).find(n, at);
                    EXPECT_NE(at, std::string::npos) << n << "\n" << e.what();
                }
                // The body is sound: only the game folder lacks a member.
                const bool standIn = c.named[0].find("damaged") == std::string::npos;
                EXPECT_EQ(std::string(e.what()).find("The map cannot be opened with this game folder: "),
                          standIn ? 0u : std::string::npos)
                    << e.what();
                // The advice ends the message.
                if (standIn) {
                    EXPECT_EQ(at + c.named.back().size(), std::string(e.what()).size()) << e.what();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, MapBodyTemplateTable,
                         ::testing::Values(TCase{"DefaultMaskForTheRest", true, -1, 1, 1},
                                           TCase{"NoMaskForTheRest", false, -1, 0, 0},
                                           TCase{"RefusedMaskRefusesTheMap", true, kNumImages / 2 + 1, 1, 1}),
                         [](const ::testing::TestParamInfo<TCase> &info) { return std::string(info.param.name); });

} // namespace
