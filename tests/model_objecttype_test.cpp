// Object templates: cells and masks, the image registry, order, the binary
// record and the text line, the template tables with their checks, the
// ".msk" members and the palette slots.

#include "support/GameData.h"
#include "support/MaskMembers.h"
#include "support/TempGameFolder.h"

#include "GameGen.h"
#include "GenObjectKinds.h"
#include "Hero.h"
#include "LODFile.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "RawStream.h"
#include "ResourceManager.h"
#include "TextResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Texts;

std::string ones(int n) { return std::string(n, '1'); }
std::string zeros(int n) { return std::string(n, '0'); }

// A template line with the given fields.
std::string line(const std::string &image, const std::string &passable, const std::string &trigger,
                 const std::string &allowed, const std::string &recommended, const std::string &tail)
{
    return image + " " + passable + " " + trigger + " " + allowed + " " + recommended + " " + tail;
}

// A folder of our own members: "full.msk" covers the whole 8 x 6 box,
// "two.dots.msk" is 3 x 2, "default.msk" 1 x 1, and any given text members.
class TestFolder : public TTempGameFolder {
public:
    explicit TestFolder(const std::vector<std::pair<std::string, std::string>> &texts,
                        const std::vector<std::pair<std::string, std::vector<unsigned char>>> &masks = {})
        : TTempGameFolder(folderOf(texts, masks), "cv-objtype")
    {
    }

private:
    static gamegen::GameFolder folderOf(const std::vector<std::pair<std::string, std::string>> &texts,
                                        const std::vector<std::pair<std::string, std::vector<unsigned char>>> &masks)
    {
        gamegen::GameFolder f;
        for (const auto &t : texts)
            f.addText(t.first, t.second);
        std::vector<unsigned char> full = {8, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
        f.addSprite("full.msk", 79, full, false);
        f.addSprite("two.dots.msk", 79, {3, 2, 0, 0, 0, 0, 0xE0, 0xE0, 0, 0, 0, 0, 0, 0}, false);
        f.addSprite("default.msk", 79, {1, 1, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0}, false);
        for (const auto &m : masks)
            f.addSprite(m.first, 79, m.second, false);
        return f;
    }
};

std::string loadError(const char *member)
{
    TObjectTypeTable table;
    try {
        table.load(member);
    } catch (const TRuntimeError &e) {
        return e.what();
    }
    return std::string();
}

class ObjectTypes : public ::testing::Test {
protected:
    // In SetUp, not SetUpTestSuite: a suite set-up that throws is reported
    // as skipped tests, which the test run counts as passing.
    void SetUp() override { loadGameDataForTests(); }
};

TObjectType fullTemplate()
{
    TObjectType t;
    t.setImageName("full.def");
    return t;
}

} // namespace

TEST_F(ObjectTypes, DefaultsAndBitPositions)
{
    TObjectType t;
    EXPECT_EQ(t.getWidth(), 0u);
    EXPECT_EQ(t.getHeight(), 0u);
    EXPECT_TRUE(t._getPassableMask().all());
    EXPECT_TRUE(t._getTriggerMask().none());
    EXPECT_FALSE(t.hasTrigger());
    EXPECT_EQ(t.getTriggerLoc(), TPoint<unsigned int>(8, 6));
    EXPECT_TRUE(t.getTerrainMask().none());
    EXPECT_EQ(t.getType(), 0);
    EXPECT_EQ(t.getExtra(), 0);
    EXPECT_EQ(t.getSlotCategory(), eCategoryGeneric);
    EXPECT_FALSE(t.getBUnderlay());
    EXPECT_EQ(TObjectType::_getBitPos(0, 0), 47u);
    EXPECT_EQ(TObjectType::_getBitPos(7, 5), 0u);
    EXPECT_EQ(TObjectType::_getBitPos(2, 1), 37u);
}

TEST_F(ObjectTypes, CellsKeepTheirInvariants)
{
    TestFolder folder({});
    TObjectType t = fullTemplate();
    ASSERT_EQ(t.getWidth(), 8u);
    ASSERT_EQ(t.getHeight(), 6u);

    // A trigger bit on a passable cell is dropped.
    TObjectType::TCellMask trig;
    trig[TObjectType::_getBitPos(3, 1)] = true;
    trig[TObjectType::_getBitPos(1, 2)] = true;
    t._setTriggerMask(trig);
    EXPECT_FALSE(t.hasTrigger());

    TObjectType::TCellMask blocked;
    blocked[TObjectType::_getBitPos(3, 1)] = blocked[TObjectType::_getBitPos(1, 2)] = true;
    t._setPassableMask(~blocked);
    t._setTriggerMask(trig);
    EXPECT_TRUE(t.hasTrigger());
    EXPECT_EQ(t.getTriggerLoc(), TPoint<unsigned int>(3, 1));

    // A cell outside the image is always passable.
    TObjectType one;
    one.setImageName("two.dots.def");
    one.setBCellPassable(5, 0, false);
    EXPECT_TRUE(one.getBCellPassable(5, 0));
    one.setBCellPassable(0, 0, false);
    EXPECT_FALSE(one.getBCellPassable(0, 0));

    TTerrainMask all, dirtGrass;
    all.set();
    all.reset(eTerrainRock);
    dirtGrass.set(eTerrainDirt).set(eTerrainGrass);
    t.setTerrainMask(all).setRecommendedTerrainMask(dirtGrass);
    TTerrainMask noGrass = all;
    noGrass.reset(eTerrainGrass);
    t.setTerrainMask(noGrass);
    EXPECT_EQ(t.getRecommendedTerrainMask(), TTerrainMask().set(eTerrainDirt));
    EXPECT_DEATH(t.setRecommendedTerrainMask(dirtGrass), "allowed|_m_terrainMask");
    EXPECT_DEATH(t.setTerrainMask(TTerrainMask().set(eTerrainRock)), "eTerrainRock");
    EXPECT_DEATH(t.setSlotCategory(TSlotCategory(6)), "kNumSlotCategories");
    EXPECT_DEATH(t.setBCellTrigger(8, 0, true), "kMaxObjWidth");
}

TEST_F(ObjectTypes, MaskMembersByImageName)
{
    TestFolder folder({});
    struct Case {
        const char *image;
        unsigned width, height;
    };
    const Case cases[] = {
        {"full.def", 8, 6},        // the extension is replaced
        {"full", 8, 6},            // ".msk" appended
        {"two.dots.def", 3, 2},    // only the last dot counts
        {"nosuch.def", 1, 1},      // "default.msk"
    };
    for (const Case &c : cases) {
        TObjectType t;
        t.setImageName(c.image);
        EXPECT_EQ(t.getWidth(), c.width) << c.image;
        EXPECT_EQ(t.getHeight(), c.height) << c.image;
        EXPECT_EQ(t.getImageName(), c.image);
    }
    // Two templates naming one image share its number; the registry grows by one.
    unsigned before = getNumImageNames();
    TObjectType a, b;
    a.setImageName("shared-image.def");
    b.setImageName("shared-image.def");
    EXPECT_EQ(a.getImageNum(), b.getImageNum());
    EXPECT_EQ(getNumImageNames(), before + 1);
    EXPECT_EQ(getImageNameSet().numItems(), getNumImageNames());
    EXPECT_EQ(getImageNameSet().get(a.getImageNum()), "shared-image.def");
}

// Naming an image asks the registry once whether it knows the name, and a
// new one once more to take it in, however many names it holds and wherever
// the name stands among them: reading n templates costs n lookups, not a
// walk through the names read before.
TEST_F(ObjectTypes, NamingAnImageAsksTheRegistryOnce)
{
    TestFolder folder({}, {{"askrefused.msk", {9, 1, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0}}});
    // Names of this run only, so that a repeated run finds its new ones new.
    static int s_run = 0;
    const std::string prefix = "asked" + std::to_string(++s_run) + "-";
    TUniqueSet<std::string> &names = getImageNameSet();
    const unsigned int first = names.numItems();
    for (int i = 0; i < 2000; ++i)
        TObjectType().setImageName(prefix + std::to_string(i) + ".def");
    ASSERT_EQ(names.numItems(), first + 2000);

    struct Case {
        std::string image;
        unsigned long long questions;  // asked of the registry
        unsigned int added;            // names taken in
        bool refused;
    };
    const Case cases[] = {
        {getImageNameOf(0), 1, 0, false},                    // the oldest name
        {prefix + "1000.def", 1, 0, false},                  // one in the middle
        {prefix + "1999.def", 1, 0, false},                  // the newest name
        {prefix + "new.def", 2, 1, false},                   // found missing, then added
        {prefix + "new.def", 1, 0, false},                   // known from now on
        {"askrefused.def", 1, 0, true},                   // its mask is refused
    };
    for (const Case &c : cases) {
        const unsigned long long before = names._getNumQueries();
        const unsigned int size = names.numItems();
        TObjectType t;
        if (c.refused) {
            EXPECT_THROW(t.setImageName(c.image), TObjectType::TBadTemplate) << c.image;
        } else {
            EXPECT_NO_THROW(t.setImageName(c.image)) << c.image;
        }
        EXPECT_EQ(names._getNumQueries() - before, c.questions) << c.image;
        EXPECT_EQ(names.numItems(), size + c.added) << c.image;
        EXPECT_EQ(TObjectType::_getAImageInfo().size(), names.numItems()) << c.image;
        if (!c.refused) {
            EXPECT_EQ(getImageNameOf(t.getImageNum()), c.image);
        }
        if (c.image.compare(0, prefix.size(), prefix) == 0) {
            EXPECT_EQ(t.getWidth(), 1u) << c.image; // "default.msk"
        }
    }
}

// An image whose mask is missing and with no "default.msk" either is simply
// empty: size 0 x 0, no cells placed, no shadow, no error.
TEST_F(ObjectTypes, ImageWithoutAnyMaskIsEmpty)
{
    gamegen::GameFolder f;
    f.addSprite("unrelated.msk", 79, {2, 2, 0, 0, 0, 0, 0xC0, 0xC0, 0, 0, 0, 0, 0, 0}, false);
    TTempGameFolder folder(f, "cv-objtype-nomask");
    TObjectType t;
    t.setImageName("maskless.def");
    EXPECT_EQ(t.getWidth(), 0u);
    EXPECT_EQ(t.getHeight(), 0u);
    for (unsigned y = 0; y < kMaxObjHeight; ++y)
        for (unsigned x = 0; x < kMaxObjWidth; ++x) {
            EXPECT_FALSE(t.getBCellPlaced(x, y));
            EXPECT_FALSE(t.getBCellShadow(x, y));
            EXPECT_TRUE(t.getBCellPassable(x, y));
        }
}

// New images without a mask of their own over a "default.msk" of 1 MiB
// (stored compressed: a few KB of archive) each read its 14 bytes. What the
// sprite archive inflates and holds follows its members, not the number of
// images, also when images with masks of their own (each compressed) come
// between them.
TEST_F(ObjectTypes, MaskFallbackToALargeDefaultIsNotInflatedPerImage)
{
    static int s_run = 0;
    const std::string run = std::to_string(++s_run);
    const int kImages = 40;
    gamegen::GameFolder f;
    f.addSprite("default.msk", 79, maskmembers::largeDefaultMask(), true);
    auto ownMember = [&](int i) { return "r" + run + "o" + std::to_string(i); };
    for (int i = 0; i < kImages; ++i)
        f.addSprite(ownMember(i) + ".msk", 79, maskmembers::paddedOwnMask(), true);
    TTempGameFolder folder(f, "cv-objtype-bigdefault");
    const LODFile &sprites = ResourceManager::SpriteArchive();

    struct Case {
        const char *what;
        bool ownBetween;
    };
    const Case cases[] = {
        {"new images without a mask", false},
        {"new images without a mask, each after one with a mask of its own", true},
    };
    const unsigned long long mib = 1 << 20, piece = 64 * 1024;
    for (const Case &c : cases) {
        const unsigned long long inflated = sprites._getNumInflatedBytes();
        for (int i = 0; i < kImages; ++i) {
            if (c.ownBetween) {
                TObjectType own;
                own.setImageName(ownMember(i) + ".def");
                EXPECT_EQ(own.getWidth(), 3u) << c.what;
            }
            TObjectType t;
            t.setImageName("maskless-" + run + "-" + std::to_string(c.ownBetween) + "-" + std::to_string(i) + ".def");
            EXPECT_EQ(t.getWidth(), 2u) << c.what;
            EXPECT_TRUE(t.getBCellPlaced(1, 0)) << c.what;
            EXPECT_LE(sprites._getNumBytesHeld(), mib + piece) << c.what;
        }
        EXPECT_LE(sprites._getNumInflatedBytes() - inflated, mib + 2 * kImages * piece) << c.what;
    }
}

// A mask is read once per run, when its image is first named: a later
// template of the same image takes what was read then, even when the
// archive now holds a different (here: a refused) member of that name.
TEST_F(ObjectTypes, SecondTemplateOfAnImageDoesNotReadItsMaskAgain)
{
    TObjectType first;
    {
        TestFolder folder({}, {{"readonce.msk", {2, 3, 0, 0, 0, 0, 0xC0, 0xC0, 0, 0, 0, 0, 0, 0}}});
        first.setImageName("readonce.def");
    }
    ASSERT_EQ(first.getWidth(), 2u);
    ASSERT_EQ(first.getHeight(), 3u);
    TestFolder damaged({}, {{"readonce.msk", {9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    TObjectType second;
    EXPECT_NO_THROW(second.setImageName("readonce.def"));
    EXPECT_EQ(second.getImageNum(), first.getImageNum());
    EXPECT_EQ(second.getWidth(), 2u);
    EXPECT_EQ(second.getHeight(), 3u);
    EXPECT_TRUE(second.getBCellPlaced(1, 1));
    EXPECT_FALSE(second.getBCellPlaced(2, 1));
}

TEST_F(ObjectTypes, BadMaskMembersAreRefusedByName)
{
    struct Case {
        const char *member;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"wide.msk", {9, 1, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0}},
        {"tall.msk", {1, 7, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0}},
        {"flat.msk", {0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative.msk", {0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"short.msk", {1, 1, 0, 0}},
    };
    for (const Case &c : cases) {
        TestFolder folder({}, {{c.member, c.bytes}});
        std::string image = std::string(c.member).substr(0, std::string(c.member).find('.')) + ".def";
        unsigned before = getNumImageNames();
        try {
            TObjectType t;
            t.setImageName(image);
            ADD_FAILURE() << c.member << " accepted";
        } catch (const TObjectType::TBadTemplate &e) {
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
        EXPECT_EQ(getNumImageNames(), before) << c.member;
    }
}

// A mask member that the sprite archive lists but cannot read is damage:
// it is refused by name like one cut short, never taken for a missing one
// (whose image would get the footprint of "default.msk"). Here the
// directory entries claim more than the members hold: a member stored as
// is then runs into the next member's bytes or past the archive's end, a
// stream inflates to less than its entry's size. The message names the
// member (and, from a template table, the member and line naming the
// image), so no source file and line follow it.
TEST_F(ObjectTypes, UnreadableMaskMembersAreRefusedByName)
{
    static int s_run = 0;
    const std::string run = "u" + std::to_string(++s_run);
    const std::string good = line(run + "fine.def", ones(48), zeros(48), ones(9), zeros(9), "0 0 0 0");
    gamegen::GameFolder f;
    f.addText(run + ".txt", "2\n" + good + "\n" + line(run + "raw.def", ones(48), zeros(48), ones(9), zeros(9),
                                                      "0 0 0 0") + "\n");
    f.addSprite("default.msk", 79, maskmembers::rowMask(1, 14), false);
    f.addSprite(run + "raw.msk", 79, maskmembers::rowMask(2, 14), false);
    f.addSprite(run + "packed.msk", 79, maskmembers::paddedOwnMask(), true);
    f.addSprite(run + "fine.msk", 79, maskmembers::rowMask(4, 14), false);
    f.addSprite(run + "far.msk", 79, maskmembers::rowMask(3, 14), false);
    TTempGameFolder folder(f, "cv-objtype-unreadable");
    const std::filesystem::path sprites = folder.dir() / "data" / "cvsprite.lod";
    claimMemberSize(sprites, "default.msk", 15);
    claimMemberSize(sprites, run + "raw.msk", 15);
    claimMemberSize(sprites, run + "packed.msk", static_cast<int32_t>(maskmembers::paddedOwnMask().size()) + 1);
    claimMemberSize(sprites, run + "far.msk", 1 << 30);
    folder.reopen();

    struct Case {
        std::string image;
        std::string member; // the member refused, or "" when the image reads
    };
    const Case cases[] = {
        {run + "raw.def", run + "raw.msk"},       // stored as is, one byte into the next member
        {run + "packed.def", run + "packed.msk"}, // a stream a byte short of its entry's size
        {run + "far.def", run + "far.msk"},       // stored as is, past the archive's end
        {run + "none.def", "default.msk"},        // no mask of its own, an unreadable default
        {run + "fine.def", ""},                   // beside them, a sound member reads
    };
    for (const Case &c : cases) {
        const unsigned before = getNumImageNames();
        TObjectType t;
        if (c.member.empty()) {
            EXPECT_NO_THROW(t.setImageName(c.image)) << c.image;
            EXPECT_EQ(t.getWidth(), 4u) << c.image;
            continue;
        }
        try {
            t.setImageName(c.image);
            ADD_FAILURE() << c.image << " was read with a footprint of " << t.getWidth() << " x " << t.getHeight();
        } catch (const TObjectType::TBadTemplate &e) {
            EXPECT_NE(std::string(e.what()).find("\"" + c.member + "\""), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("File: "), std::string::npos) << e.what();
        }
        EXPECT_EQ(getNumImageNames(), before) << c.image;
    }
    EXPECT_EQ(loadError((run + ".txt").c_str()), "\"" + run + ".txt\" line 2: The mask member \"" + run +
                                                      "raw.msk\" is damaged: the sprite archive cannot read it.");
}

// A mask member of size 0 x 0 stands for an image without a mask (stored
// game data may hold one): the template is empty, as for a missing mask.
TEST_F(ObjectTypes, MaskOfSizeZeroMeansNoMask)
{
    TestFolder folder({}, {{"empty.msk", {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}}});
    TObjectType t;
    t.setImageName("empty.def");
    EXPECT_EQ(t.getWidth(), 0u);
    EXPECT_EQ(t.getHeight(), 0u);
    for (unsigned int x = 0; x < kMaxObjWidth; ++x)
        for (unsigned int y = 0; y < kMaxObjHeight; ++y) {
            EXPECT_FALSE(t.getBCellPlaced(x, y));
            EXPECT_FALSE(t.getBCellShadow(x, y));
        }
}

TEST_F(ObjectTypes, OrderComparesFieldsInTurn)
{
    TestFolder folder({});
    TObjectType a = fullTemplate(), b = fullTemplate();
    std::less<TObjectType> less;
    EXPECT_FALSE(less(a, b));
    EXPECT_FALSE(less(b, a));
    b.setBUnderlay(true);
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));

    // Passable masks: the anchor cell's bit (47) decides before any other.
    TObjectType c = fullTemplate(), d = fullTemplate();
    TObjectType::TCellMask m1, m2;
    m1.set();
    m2.set();
    m1[47] = false;  // anchor blocked
    m2[0] = false;   // top-left blocked
    c._setPassableMask(m1);
    d._setPassableMask(m2);
    EXPECT_TRUE(less(c, d));
    EXPECT_FALSE(less(d, c));

    TObjectType e = fullTemplate(), f = fullTemplate();
    e.setType(5);
    f.setType(4).setExtra(100);
    EXPECT_TRUE(less(f, e));
}

TEST_F(ObjectTypes, RecordRoundTripAndLayout)
{
    TestFolder folder({});
    TObjectType t;
    t.setImageName("abc");
    t.setTerrainMask(TTerrainMask().set(eTerrainWater).set(eTerrainDirt))
        .setRecommendedTerrainMask(TTerrainMask().set(eTerrainWater))
        .setType(SIGN)
        .setSlotCategory(eCategoryTreasures)
        .setBUnderlay(true);
    t.setBCellPassable(0, 0, false).setBCellTrigger(0, 0, true);

    std::stringbuf buf;
    TRawOStream os(&buf);
    os << t;
    std::string bytes = buf.str();
    ASSERT_EQ(bytes.size(), 49u);
    EXPECT_EQ(bytes.substr(33), std::string(16, '\0'));
    EXPECT_EQ(bytes.substr(0, 7), std::string("\x03\0\0\0abc", 7));
    // Allowed terrains in 2 bytes: dirt bit 0 and water bit 8.
    EXPECT_EQ(bytes.substr(19, 2), std::string("\x01\x01", 2));

    TRawIStream is(&buf);
    TObjectType back;
    is >> back;
    std::less<TObjectType> less;
    EXPECT_FALSE(less(t, back));
    EXPECT_FALSE(less(back, t));
    EXPECT_TRUE(back.hasTrigger());

    // The text form writes and reads the same template.
    std::ostringstream text;
    text << t;
    std::istringstream in(text.str());
    TObjectType fromText;
    ASSERT_TRUE(static_cast<bool>(in >> fromText)) << text.str();
    EXPECT_FALSE(less(t, fromText));
    EXPECT_FALSE(less(fromText, t));
    EXPECT_EQ(text.str().substr(0, 6), "abc 01");
}

// An image without a mask member of its own takes its size and cells from a
// stand-in ("default.msk", 1 x 1 here, or nothing when that is missing
// too), which says nothing of the image's own footprint. Its templates keep
// the passable and trigger masks they were read with, from a record or a
// text line alike, and write them back as read, while the masks in effect
// follow the stand-in; two that differ only in what they were read with stay
// two templates. A template of an image with its own mask completes and cuts
// what it is given by the mask's cells, as ever.
TEST_F(ObjectTypes, AStandInTemplateWritesTheMasksItWasReadWith)
{
    typedef TObjectType::TCellMask Mask;
    const auto bit = [](unsigned x, unsigned y) { return TObjectType::_getBitPos(x, y); };
    // As an editor with the image's 2 x 2 mask stores it: every cell
    // blocked, the entrance left of the anchor.
    Mask canonicalPassable, canonicalTrigger;
    canonicalPassable.set();
    for (unsigned x : {0u, 1u})
        for (unsigned y : {0u, 1u})
            canonicalPassable[bit(x, y)] = false;
    canonicalTrigger[bit(1, 0)] = true;
    // The same, blocked and an entrance also at (5, 3), outside the 2 x 2.
    Mask widerPassable = canonicalPassable, widerTrigger = canonicalTrigger;
    widerPassable[bit(5, 3)] = false;
    widerTrigger[bit(5, 3)] = true;

    // The record and the text line of a bog pool (type 120) on grass.
    const auto maskBytes = [](const Mask &m) {
        std::string b(6, '\0');
        for (unsigned i = 0; i < 48; ++i)
            if (m[i])
                b[i / 8] = static_cast<char>(b[i / 8] | 1 << (i % 8));
        return b;
    };
    const auto recordOf = [&](const std::string &image, const Mask &passable, const Mask &trigger) {
        return std::string(1, static_cast<char>(image.size())) + std::string(3, '\0') + image + maskBytes(passable) +
               maskBytes(trigger) + std::string("\x04\0\x04\0\x78\0\0\0\0\0\0\0\0\0", 14) + std::string(16, '\0');
    };
    const auto lineOf = [](const std::string &image, const Mask &passable, const Mask &trigger) {
        return image + " " + passable.to_string() + " " + trigger.to_string() + " 000000100 000000100 120 0 0 0";
    };

    struct Case {
        const char *what;
        bool defaultMask;
        const char *image;
        bool standIn;
    };
    const Case cases[] = {
        {"\"default.msk\" stands in", true, "kept-dflt.def", true},
        {"no mask at all", false, "kept-none.def", true},
        {"its own 2 x 2 mask", true, "kept-own.def", false},
    };
    std::less<TObjectType> less;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gamegen::GameFolder f;
        if (c.defaultMask)
            f.addSprite("default.msk", 79, {1, 1, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0}, false);
        f.addSprite("kept-own.msk", 79, {2, 2, 0, 0, 0, 0, 0xC0, 0xC0, 0, 0, 0, 0, 0, 0}, false);
        TTempGameFolder folder(f, "cv-objtype-kept");

        TObjectType read[2];
        const std::pair<Mask, Mask> given[2] = {{canonicalPassable, canonicalTrigger}, {widerPassable, widerTrigger}};
        for (int i = 0; i < 2; ++i) {
            const Mask &passable = given[i].first, &trigger = given[i].second;
            // With its own mask the wider masks are completed and cut to the canonical ones.
            const Mask &writtenPassable = c.standIn ? passable : canonicalPassable;
            const Mask &writtenTrigger = c.standIn ? trigger : canonicalTrigger;

            std::stringbuf in(recordOf(c.image, passable, trigger));
            TRawIStream is(&in);
            is >> read[i];
            std::stringbuf out;
            TRawOStream os(&out);
            os << read[i];
            EXPECT_EQ(out.str(), recordOf(c.image, writtenPassable, writtenTrigger)) << i;

            std::istringstream lineIn(lineOf(c.image, passable, trigger));
            TObjectType fromLine;
            ASSERT_EQ(TObjectType::readLine(lineIn, &fromLine), "");
            std::ostringstream lineOut;
            lineOut << fromLine;
            EXPECT_EQ(lineOut.str(), lineOf(c.image, writtenPassable, writtenTrigger)) << i;
            EXPECT_FALSE(less(read[i], fromLine) || less(fromLine, read[i])) << i;

            // Placement goes by the masks in effect: the stand-in's one cell
            // (or none) leaves the entrance on a passable cell.
            EXPECT_EQ(read[i].getBCellPassable(1, 0), c.standIn) << i;
            EXPECT_EQ(read[i].hasTrigger(), !c.standIn) << i;
        }
        EXPECT_EQ(std::set<TObjectType>(read, read + 2).size(), c.standIn ? 2u : 1u);
    }
}

TEST_F(ObjectTypes, DamagedRecordsAreRefused)
{
    TestFolder folder({});
    struct Case {
        const char *what;
        int32_t type, extra;
        signed char category;
        unsigned short allowed, recommended;
    };
    const Case cases[] = {
        {"type", 165, 0, 0, 1, 0},       {"type", -1, 0, 0, 1, 0},
        {"subtype", HERO, 16, 3, 1, 0},  {"subtype", ARTIFACT, 127, 4, 1, 0},
        {"category", 0, 0, 6, 1, 0},     {"category", 0, 0, -1, 1, 0},
        {"recommended", 0, 0, 0, 1, 2},
    };
    for (const Case &c : cases) {
        std::stringbuf buf;
        TRawOStream os(&buf);
        os << int32_t(4);
        os.write("full", 4);
        unsigned char masks[12] = {};
        os << masks;
        os << static_cast<unsigned char>(c.allowed & 0xFF) << static_cast<unsigned char>(c.allowed >> 8);
        os << static_cast<unsigned char>(c.recommended & 0xFF) << static_cast<unsigned char>(c.recommended >> 8);
        os << c.type << c.extra << c.category << static_cast<unsigned char>(0);
        unsigned char reserved[16] = {};
        os << reserved;
        TRawIStream is(&buf);
        TObjectType t;
        try {
            is >> t;
            ADD_FAILURE() << c.what << " accepted";
        } catch (const TObjectType::TBadTemplate &e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
    // A record cut short and a negative name length fail as a read.
    std::stringbuf cut(std::string("\x04\0\0\0fu", 6));
    TRawIStream isCut(&cut);
    TObjectType t;
    EXPECT_THROW(isCut >> t, TRawIStream::TReadFailure);
    std::stringbuf negative(std::string("\xff\xff\xff\xff", 4));
    TRawIStream isNeg(&negative);
    EXPECT_THROW(isNeg >> t, TRawIStream::TReadFailure);
}

TEST_F(ObjectTypes, TableCountAndLines)
{
    const std::string good = line("full.def", ones(48), zeros(48), ones(9), zeros(9), "0 0 0 0");
    TestFolder folder(Texts{{"three.txt", "3\n" + good + "\n" + good + "\n" + good + "\nignored\nignored\n"}});
    TObjectTypeTable table("three.txt");
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table[2].getWidth(), 8u);

    // The count may stand among blanks, however many.
    const std::string counts[] = {"2", "  2", "\v\f 2 ", std::string(1000, ' ') + "2"};
    for (const std::string &count : counts) {
        const std::string bytes = count + "\r\n" + good + "\r\n" + good + "\r\n";
        const TTextResource member("blanks.txt", static_cast<int32_t>(bytes.size()), bytes.data());
        TObjectTypeTable blanks;
        blanks.loadFrom(member, "blanks.txt");
        EXPECT_EQ(blanks.size(), 2u) << count.size();
    }
}

// Every bad line names its member and line, and the table keeps what it had.
TEST_F(ObjectTypes, BadTableLinesAreRefusedNamingMemberAndLine)
{
    const std::string P = ones(48), T = zeros(48), A = ones(9), R = zeros(9);
    struct Case {
        std::string body;   // the whole member
        const char *expect; // part of the message
    };
    auto one = [](const std::string &l) { return "1\n" + l + "\n"; };
    std::string ok = line("full.def", P, T, A, R, "0 0 0 0");
    const std::vector<Case> cases = {
        {one(line("full.def", ones(47), T, A, R, "0 0 0 0")), "line 1"},        // 47 cells
        {one(line("full.def", ones(49), T, A, R, "0 0 0 0")), "line 1"},        // 49 cells
        {one(line("full.def", P, zeros(47) + "2", A, R, "0 0 0 0")), "trigger"},
        {one(line("full.def", P, T, ones(8), R, "0 0 0 0")), "allowed"},
        {one(line("full.def", P, T, "011111111", "100000000", "0 0 0 0")), "recommended"},
        {one(line("full.def", P, T, A, R, "165 0 0 0")), "object type"},
        {one(line("full.def", P, T, A, R, "-1 0 0 0")), "object type"},
        {one(line("full.def", P, T, A, R, "0 0 6 0")), "category"},
        {one(line("full.def", P, T, A, R, "0 x 0 0")), "whole numbers"},
        {one(line("full.def", P, T, A, R, "0 0 0")), "fields"},
        {one(line("full.def", P, T, A, R, "0 0 0 0 0")), "more than 9"},
        {"2\n" + ok + "\n", "count"},
        {"-1\n" + ok + "\n", "count"},
        {"99999999999\n" + ok + "\n", "count"},
        {"many\n" + ok + "\n", "count"},
        {"", "count line"},
        {"2\n" + ok + "\n" + line("full.def", P, T, A, R, "34 16 3 0") + "\n", "line 2"},
    };
    // The subtype range of every restricted type, one past its end.
    const int restricted[][2] = {{HERO, 16},   {TOWN, 8},        {MINE, 8},      {CREATURE_GENERATOR_1, 59},
                                 {CREATURE_GENERATOR_4, 2}, {GARRISON, 2}, {CREATURE_BANK, 7}, {MONSTER, 118},
                                 {RANDOM_MONSTER_7, 118},   {ARTIFACT, 127}, {RESOURCE, 7}, {MONOLITH_TWO_WAY, 3},
                                 {MONOLITH_ONE_WAY_EXIT, 3}};
    std::vector<Case> all = cases;
    for (const auto &r : restricted) {
        all.push_back({one(line("full.def", P, T, A, R, std::to_string(r[0]) + " " + std::to_string(r[1]) + " 0 0")),
                       "subtype"});
        all.push_back({one(line("full.def", P, T, A, R, std::to_string(r[0]) + " -1 0 0")), "subtype"});
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        TestFolder folder(Texts{{"bad.txt", all[i].body}});
        std::string error = loadError("bad.txt");
        EXPECT_NE(error.find("bad.txt"), std::string::npos) << i << ": " << error;
        EXPECT_NE(error.find(all[i].expect), std::string::npos) << i << ": " << error;
    }
    // The last value of each range is accepted.
    for (const auto &r : restricted) {
        TestFolder folder(Texts{{"edge.txt", one(line("full.def", P, T, A, R, std::to_string(r[0]) + " " +
                                                                           std::to_string(r[1] - 1) + " 0 0"))}});
        EXPECT_EQ(loadError("edge.txt"), "") << r[0];
    }
    // A refused member leaves the table as it was.
    TestFolder folder(Texts{{"bad.txt", "1\nnot a template\n"}});
    TObjectTypeTable table(2);
    EXPECT_THROW(table.load("bad.txt"), TObjectType::TBadTemplate);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_THROW(table.load("missing.txt"), TRuntimeError);
}

TEST_F(ObjectTypes, HeroTemplatesLoadInPlaceOnlyWithTheirExactCount)
{
    TObjectTypeTable heroes(17);
    const TObjectType *first = &heroes[0];
    heroes.loadInPlace("heroes.txt");
    EXPECT_EQ(&heroes[0], first);
    for (unsigned c = 0; c < 16; ++c) {
        EXPECT_EQ(heroes[c].getType(), HERO);
        EXPECT_EQ(heroes[c].getExtra(), static_cast<int>(c));
        EXPECT_TRUE(objectTypeInSlot(heroes[c], TObjectSlot(eSlotHeroes)));
    }
    EXPECT_EQ(heroes[16].getType(), RANDOM_HERO);

    TObjectTypeTable wrong(16);
    EXPECT_THROW(wrong.loadInPlace("heroes.txt"), TObjectType::TBadTemplate);
    EXPECT_EQ(wrong[0].getType(), 0);
}

// The terrain slots take one of the nine terrains an object can be listed
// under; the category slots one of the five categories of their own.
TEST(ObjectSlotTraitsDeathTest, ConstructorsCheckTheirRange)
{
    for (int t = eTerrainDirt; t < eTerrainRock; ++t)
        TTerrainSlotTraits ok{TTerrainType(t)};
    for (int c = eCategoryTowns; c < kNumSlotCategories; ++c)
        TCategorySlotTraits ok{TSlotCategory(c)};
    volatile int rock = eTerrainRock, below = -1, generic = eCategoryGeneric, past = kNumSlotCategories;
    EXPECT_DEATH(TTerrainSlotTraits{TTerrainType(rock)}, "eTerrainRock");
    EXPECT_DEATH(TTerrainSlotTraits{TTerrainType(below)}, "eTerrainDirt");
    EXPECT_DEATH(TCategorySlotTraits{TSlotCategory(generic)}, "eCategoryGeneric");
    EXPECT_DEATH(TCategorySlotTraits{TSlotCategory(past)}, "kNumSlotCategories");
}

TEST_F(ObjectTypes, SlotMembership)
{
    TestFolder folder({});
    struct Case {
        std::vector<TTerrainType> recommended;
        TSlotCategory category;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {{eTerrainDirt, eTerrainGrass, eTerrainLava}, eCategoryGeneric, {0, 2, 7}},
        {{eTerrainDirt, eTerrainGrass, eTerrainLava, eTerrainSnow}, eCategoryGeneric, {9}},
        {{eTerrainWater}, eCategoryGeneric, {8}},
        {{}, eCategoryGeneric, {}},
        {{eTerrainDirt}, eCategoryHeroes, {12}},
        {{}, eCategoryTowns, {10}},
        {{}, eCategoryTreasures, {14}},
    };
    TTerrainMask all;
    all.set();
    all.reset(eTerrainRock);
    for (const Case &c : cases) {
        TObjectType t = fullTemplate();
        TTerrainMask r;
        for (TTerrainType x : c.recommended)
            r.set(x);
        t.setTerrainMask(all).setRecommendedTerrainMask(r).setSlotCategory(c.category);
        std::vector<int> got;
        for (int s = 0; s < kNumObjectSlots; ++s)
            if (objectTypeInSlot(t, TObjectSlot(s)))
                got.push_back(s);
        EXPECT_EQ(got, c.slots);
    }
}

// The generated palette table: every kind loads with its own mask, and
// every palette slot lists something.
TEST_F(ObjectTypes, GeneratedTablesLoadAndFillEverySlot)
{
    const TObjectTypeTable &table = *kObjectTypeTable;
    std::vector<gamegen::GenObjectKind> kinds;
    for (const gamegen::GenObjectKind &k : gamegen::objectKinds())
        if (k.inPalette)
            kinds.push_back(k);
    ASSERT_EQ(table.size(), kinds.size());
    for (unsigned i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].getImageName(), kinds[i].image);
        EXPECT_EQ(table[i].getWidth(), kinds[i].width()) << kinds[i].image;
        EXPECT_EQ(table[i].getHeight(), kinds[i].height()) << kinds[i].image;
        EXPECT_EQ(table[i].getType(), kinds[i].type);
        EXPECT_EQ(table[i].hasTrigger(), kinds[i].triggerMask() != 0) << kinds[i].image;
    }
    for (int s = 0; s < kNumObjectSlots; ++s) {
        int n = 0;
        for (const TObjectType &t : table)
            n += objectTypeInSlot(t, TObjectSlot(s));
        EXPECT_GT(n, 0) << "slot " << s;
    }
    TObjectTypeTable mapTable("objtmplt.txt");
    EXPECT_GT(mapTable.size(), 0u);
}

// The palette's slots as the editor lists them from the generated tables:
// no template twice in a slot (the hero classes come from their own table,
// not from the palette's table as well), and every hero class once.
TEST_F(ObjectTypes, EachTemplateShowsOnceInItsPaletteSlot)
{
    for (int s = 0; s < kNumObjectSlots; ++s) {
        const std::vector<const TObjectType *> types = objectSlotTemplates(TObjectSlot(s));
        EXPECT_FALSE(types.empty()) << "slot " << s;
        std::set<std::tuple<std::string, int, int>> seen;
        for (const TObjectType *t : types)
            EXPECT_TRUE(seen.insert(std::make_tuple(t->getImageName(), t->getType(), t->getExtra())).second)
                << "slot " << s << " lists " << t->getImageName() << " (type " << t->getType() << ", subtype "
                << t->getExtra() << ") twice";
    }
    const std::vector<const TObjectType *> heroes = objectSlotTemplates(eSlotHeroes);
    for (int c = 0; c < THero::kNumClassTraits; ++c)
        EXPECT_EQ(std::count(heroes.begin(), heroes.end(), &THero::s_akClassTraits[c].m_objType), 1) << "class " << c;
}
