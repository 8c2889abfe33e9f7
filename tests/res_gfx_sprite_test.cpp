// Sprites: the kind and sequence name tables, building from ".def" bytes
// (slots in any order, shared frames, the refusals of damaged members),
// clearing, colour cycling, full sequences, the unsupported picture-file
// paths, the whole-frame tile drawer staying inside its area, tile images
// following their frame's data, the object drawers, which draw from kept
// images, against the reference, and what a
// member's frames and images hold growing with its distinct frames, not
// with the entries that name them.

#include "CSprite.h"
#include "Error.h"
#include "GenArt.h"
#include "support/ReferenceDrawer.h"
#include "support/SpriteDefImage.h"
#include "support/SpriteFrameStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The shared store, also freeing what a failed test leaves in it.
class TestStore : public TMapFrameStore {
public:
    ~TestStore() override
    {
        for (auto &f : frames)
            delete f.second;
    }
};

using defimage::entries;
using RawFrame = defimage::FrameBlock;

struct RawSeq {
    int id;
    std::vector<RawFrame> frames;
};

using defimage::putI32;

// The members' header size (width and height).
const int kSide = 32;

// ".def" bytes written field by field, each frame named after its block.
// Palette entry i is (i, 255 - i, i / 2); the 8 unread bytes of each
// sequence record hold 0xEE.
std::vector<unsigned char> rawDef(int kind, const std::vector<RawSeq> &seqs, int seqCount = -1)
{
    std::vector<unsigned char> b =
        defimage::defHeader(kind, kSide, kSide, seqCount < 0 ? static_cast<int>(seqs.size()) : seqCount);
    size_t recordsEnd = b.size();
    for (const RawSeq &s : seqs)
        recordsEnd += 16 + 17 * s.frames.size();
    size_t framePos = recordsEnd;
    std::vector<unsigned char> frames;
    size_t pos = b.size();
    b.resize(recordsEnd, 0);
    for (const RawSeq &s : seqs) {
        putI32(b, pos, s.id);
        putI32(b, pos + 4, static_cast<int>(s.frames.size()));
        std::memset(&b[pos + 8], 0xEE, 8);
        const size_t n = s.frames.size();
        for (size_t j = 0; j < n; ++j) {
            const RawFrame &f = s.frames[j];
            std::memcpy(&b[pos + 16 + 13 * j], f.name.c_str(), f.name.size() < 12 ? f.name.size() : 12);
            putI32(b, pos + 16 + 13 * n + 4 * j, static_cast<int>(framePos + frames.size()));
            defimage::appendBlock(frames, f);
        }
        pos += 16 + 17 * n;
    }
    b.insert(b.end(), frames.begin(), frames.end());
    return b;
}

RawFrame rawFrame(const std::string &name, int w, int h, unsigned char base)
{
    RawFrame f{name, eEncodeRaw, w, h, {}};
    for (int i = 0; i < w * h; ++i)
        f.data.push_back(static_cast<unsigned char>(base + i % 7));
    return f;
}

const TSpritePixelFormat kRgb555 = {5, 10, 5, 5, 5, 0, false};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TPalette16::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
        CSprite::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    }
    CSprite *decode(const std::vector<unsigned char> &bytes)
    {
        return CSprite::Decode("s.def", bytes.data(), bytes.size(), store, kRgb555);
    }
    TestStore store;
};

TEST(SpriteNames, KindsAndSequences)
{
    struct KindCase {
        const char *typeName;
        int kind;          // GetSpriteType(typeName)
        const char *display;
        int slots;
    };
    const KindCase kinds[] = {
        {"SPRITE", 64, "Sprite", 1},        {"creature", 66, "Creature", 22}, {"AdvObj", 67, "AdvObj", 1},
        {"hero", 68, "Hero", 18},           {"tileset", 69, "Tileset", 1},    {"Pointer", 70, "Pointer", 1},
        {"interface", 71, "Interface", 1}, {"combathero", 73, "CombatHero", 5},
    };
    for (const KindCase &k : kinds) {
        EXPECT_EQ(CSprite::GetSpriteType(k.typeName), k.kind) << k.typeName;
        EXPECT_STREQ(CSprite::GetSpriteTypeName(k.kind), k.display);
        EXPECT_EQ(CSprite::GetNumSeqs(k.kind), k.slots) << k.kind;
    }
    // kinds without a type name or slots
    for (const char *name : {"spritedef", "SpriteFrame", "palette", "nosuch", ""})
        EXPECT_EQ(CSprite::GetSpriteType(name), -1) << name;
    const struct {
        int kind;
        const char *display;
    } slotless[] = {{65, "SpriteDef"}, {72, "SpriteFrame"}, {79, "AdvObjMask"}, {96, "Palette"}, {74, "?"}, {12, "?"}};
    for (const auto &k : slotless) {
        EXPECT_STREQ(CSprite::GetSpriteTypeName(k.kind), k.display);
        EXPECT_EQ(CSprite::GetNumSeqs(k.kind), 0);
    }

    const struct {
        int kind;
        const char *name;
        int slot;
    } ids[] = {{66, "CS_WALK", 0},     {66, "cs_postwalk", 21}, {68, "hs_turn_s_se", 17}, {68, "HS_STAND_N", 0},
               {73, "chs_cast", 4},    {69, "Default", 0},      {64, "cs_walk", -1},      {12, "default", -1},
               {66, "default", -1},    {72, "default", -1}};
    for (const auto &c : ids)
        EXPECT_EQ(CSprite::GetSequenceID(c.kind, c.name), c.slot) << c.kind << " " << c.name;

    const struct {
        int kind, slot;
        const char *name;
    } names[] = {{73, 5, "?"},          {73, 0, "chs_stand"}, {66, 11, "cs_attack_ur"}, {68, 9, "hs_walk_s"},
                 {67, 0, "default"},    {67, 1, "?"},         {66, -1, "?"},            {65, 0, "?"}};
    for (const auto &c : names)
        EXPECT_STREQ(CSprite::GetSequenceName(c.kind, c.slot), c.name) << c.kind << " " << c.slot;
}

TEST_F(SpriteTest, CreatureFillsAnySlotsInAnyOrderAndSharesFrames)
{
    const std::vector<RawSeq> seqs = {
        {21, {rawFrame("post0", 4, 3, 20), rawFrame("post1", 4, 3, 30)}},
        {3, {rawFrame("wince0", 2, 2, 40)}},
        {0, {rawFrame("walk0", 4, 3, 50), rawFrame("post0", 4, 3, 20), rawFrame("walk0", 4, 3, 50)}},
    };
    CSprite *s = decode(rawDef(66, seqs));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetNumSeqs(), 22);
    for (int slot = -1; slot <= 22; ++slot) {
        const int expected = slot == 21 ? 2 : slot == 3 ? 1 : slot == 0 ? 3 : 0;
        EXPECT_EQ(s->GetNumFrames(slot), expected) << slot;
        EXPECT_EQ(s->IsValidSeq(slot), expected != 0) << slot;
    }
    // a frame named by several entries is built once and referenced by each
    EXPECT_EQ(store.frames.size(), 4u);
    EXPECT_EQ(s->GetFrame(21, 0), s->GetFrame(0, 1));
    EXPECT_EQ(s->GetFrame(0, 0), s->GetFrame(0, 2));
    EXPECT_EQ(s->GetFrame(21, 0)->GetReferenceCount(), 2);
    EXPECT_EQ(s->GetFrame(0, 0)->GetReferenceCount(), 2);
    EXPECT_EQ(s->GetFrame(3, 0)->GetPixel(1, 1), 40 + 3);
    EXPECT_EQ(s->GetCroppedWidth(3, 0), 2);
    // the palette is the member's, converted to the installed format
    EXPECT_EQ(s->GetPaletteColor(200), TPalette16::FromRGB(200, 55, 100));
    ASSERT_NE(s->GetPalette24(), nullptr);
    EXPECT_EQ(s->GetPalette24()->m_entries[200][1], 55);
    store.releaseSprite(*s);
    delete s;
    EXPECT_TRUE(store.frames.empty());
}

TEST_F(SpriteTest, DamagedMembersAreRefusedAndGiveBackTheirFrames)
{
    RawFrame noData = rawFrame("enc0", 4, 3, 20);
    noData.encoding = eEncodeGeneralRLE;
    noData.data.clear();
    RawFrame noDataTiles = noData;
    noDataTiles.encoding = eEncodeTilesetRLE;
    const RawFrame good = rawFrame("good0", 4, 3, 20);
    const struct {
        const char *why;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"frame without a name", rawDef(67, {{0, {good, rawFrame("", 4, 3, 30)}}})},
        {"general frame without data", rawDef(67, {{0, {good, noData}}})},
        {"tileset frame without data", rawDef(69, {{0, {good, noDataTiles}}})},
        {"more sequences than slots", rawDef(73, std::vector<RawSeq>(6, RawSeq{0, {}}))},
        {"sequence count above the records", rawDef(67, {{0, {good}}}, 2)},
        {"slot outside the kind", rawDef(73, {{0, {good}}, {5, {rawFrame("late0", 4, 3, 9)}}})},
        {"negative slot", rawDef(66, {{-1, {good}}})},
        {"records in a kind without slots", rawDef(72, {{0, {good}}})},
        // the second record of a slot would strand the first one's frames
        {"slot filled twice", rawDef(66, {{4, {good}}, {4, {rawFrame("again0", 4, 3, 9)}}})},
    };
    for (const auto &c : cases) {
        EXPECT_THROW(decode(c.bytes), TRuntimeError) << c.why;
        EXPECT_TRUE(store.frames.empty()) << c.why; // every reference taken was given back
    }
    // a kind without slots and without records is an empty sprite
    CSprite *none = decode(rawDef(72, {}));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetNumSeqs(), 0);
    EXPECT_EQ(none->GetNumFrames(0), 0);
    delete none;
}

TEST_F(SpriteTest, EveryAccessorIsSafeAfterClear)
{
    CSprite *s = decode(rawDef(68, {{2, {rawFrame("hero0", 4, 3, 20)}}, {17, {rawFrame("hero1", 4, 3, 20)}}}));
    ASSERT_NE(s, nullptr);
    store.releaseSprite(*s);
    s->clear();
    EXPECT_EQ(s->GetNumSeqs(), 0);
    for (int slot : {0, 2, 17, 40}) {
        EXPECT_FALSE(s->IsValidSeq(slot));
        EXPECT_EQ(s->GetNumFrames(slot), 0);
    }
    EXPECT_EQ(s->GetPalette(), nullptr);
    EXPECT_EQ(s->GetPalette24(), nullptr);
    EXPECT_EQ(s->GetPaletteColor(12), 0);
    s->ColorCycle(10, 20, 3);
    s->ResetPalette();
    std::vector<unsigned short> t(16, 0x1234);
    s->DrawHero(2, 0, 0, 0, 4, 3, t.data(), 0, 0, 4, 4, 8, false); // no palette: draws nothing
    EXPECT_EQ(t, std::vector<unsigned short>(16, 0x1234));
    s->clear(); // twice is harmless
    EXPECT_EQ(s->GetWidth(), 32);
    delete s;
}

TEST_F(SpriteTest, ColourCyclingShowsInTheNextDrawing)
{
    RawFrame f{"cyc0", eEncodeRaw, 3, 1, {229, 230, 240}};
    CSprite *s = decode(rawDef(69, {{0, {f}}}));
    ASSERT_NE(s, nullptr);
    TPalette16 before(s->GetPalette());
    auto draw = [&]() {
        std::vector<unsigned short> t(3, 0);
        s->DrawTile(0, 0, 0, 3, 1, t.data(), 0, 0, 3, 1, 6, false, false);
        return t;
    };
    EXPECT_EQ(draw(), (std::vector<unsigned short>{convert555to565(before[229]), convert555to565(before[230]),
                                                   convert555to565(before[240])}));
    s->ColorCycle(229, 240, -1); // every colour one place up, the last to the first
    EXPECT_EQ(draw(), (std::vector<unsigned short>{convert555to565(before[240]), convert555to565(before[229]),
                                                   convert555to565(before[239])}));
    s->ColorCycle(229, 240, 1);
    EXPECT_EQ(0, std::memcmp(s->GetPalette(), before.m_entries, sizeof before.m_entries));
    EXPECT_EQ(s->GetPalette24()->m_entries[229][0], 229); // the 24-bit palette is not cycled
    store.releaseSprite(*s);
    delete s;
}

TEST_F(SpriteTest, SequencesRefuseFramesBeyondTheirCapacity)
{
    CSprite s("own.def", 66, 8, 8);
    s.AllocateSeq(5, 2);
    CSpriteFrame a("fa", 2, 2, nullptr, 0), b("fb", 2, 2, nullptr, 0), c("fc", 2, 2, nullptr, 0);
    EXPECT_EQ(s.AddFrame(5, &a), 1);
    EXPECT_EQ(s.AddFrame(5, &b), 2);
    EXPECT_EQ(s.AddFrame(5, &c), 0);
    EXPECT_EQ(s.GetNumFrames(5), 2);
    EXPECT_EQ(s.GetFrame(5, 1), &b);
    unsigned char px[4] = {11, 12, 13, 14};
    s.AllocateSeq(6, 1);
    EXPECT_EQ(s.AddFrame(6, "built", 2, 2, px, 4, eEncodeRaw), 1); // the sequence owns this one
    EXPECT_EQ(s.AddFrame(6, "more", 2, 2, px, 4, eEncodeRaw, 2, 2, 0, 0), 0);
    EXPECT_EQ(s.GetFrame(6, 0)->GetPixel(1, 1), 14);
    // the picture-file form is not supported: it says so and adds nothing
    s.AllocateSeq(7, 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.AddFrame(7, "pic.pcx"), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Write ME!"), std::string::npos);
    EXPECT_EQ(s.GetNumFrames(7), 0);
}

TEST(SpriteFrameFiles, PictureFilePathsReturnInsteadOfEndingTheProcess)
{
    testing::internal::CaptureStdout();
    CSpriteFrame f("pic.pcx", true);
    EXPECT_EQ(f.GetDataSize(), 0);
    EXPECT_EQ(f.GetWidth(), 0);
    EXPECT_EQ(f.importPCXFile("x.pcx"), 2);
    EXPECT_EQ(f.importCroppedPCXFile("x.pcx"), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("importCroppedPCXFile ... Write ME!"), std::string::npos);
}

TEST_F(SpriteTest, WholeFrameTileStaysInsideItsArea)
{
    // 8 x 6 raw tile of distinct indices
    RawFrame f{"tile0", eEncodeRaw, 8, 6, {}};
    for (int i = 0; i < 48; ++i)
        f.data.push_back(static_cast<unsigned char>(100 + i));
    CSprite *s = decode(rawDef(69, {{0, {f}}}));
    ASSERT_NE(s, nullptr);
    auto colour = [&](int x, int y) { return convert555to565(s->GetPaletteColor(static_cast<unsigned char>(100 + y * 8 + x))); };

    // raw target form: the target is taken as large as the frame, so a
    // position inside it cuts the frame at the frame-sized area's edges
    const int pitchPx = 16;
    std::vector<unsigned short> t(pitchPx * 10, 0xABCD);
    testing::internal::CaptureStdout();
    s->DrawTile(0, t.data(), 3, 2, pitchPx * 2, false, false);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("possibly hosed"), std::string::npos);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < pitchPx; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
            EXPECT_EQ(t[y * pitchPx + x], inside ? colour(x - 3, y - 2) : 0xABCD) << x << "," << y;
        }

    // bitmap form: clipped to the bitmap, which lies inside a guard band
    const struct {
        int x, y;
    } positions[] = {{-3, -2}, {2, 1}, {-20, 0}, {0, 0}};
    for (const auto &p : positions) {
        const int pos[2] = {p.x, p.y};
        std::vector<unsigned short> band(12 * 10, 0x1111);
        Bitmap16Bit b("", 0, 0);
        b.reference(6, 4, 24, band.data() + 2 * 12 + 3);
        testing::internal::CaptureStdout();
        s->DrawTile(0, &b, pos[0], pos[1], true, false);
        testing::internal::GetCapturedStdout();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                const int bx = x - 3, by = y - 2;
                const int fx = bx - pos[0], fy = by - pos[1];
                const bool inBitmap = bx >= 0 && bx < 6 && by >= 0 && by < 4;
                const bool inFrame = fx >= 0 && fx < 8 && fy >= 0 && fy < 6;
                const unsigned short want = inBitmap && inFrame ? colour(7 - fx, fy) : 0x1111; // flipped
                EXPECT_EQ(band[y * 12 + x], want) << pos[0] << "," << pos[1] << " at " << x << "," << y;
            }
    }
    store.releaseSprite(*s);
    delete s;
}

// A frame keeps its tile images for every sprite that draws it; when its
// data change, what a draw shows is the new data (here: none at all).
TEST_F(SpriteTest, ATileFrameWhoseDataChangeIsDrawnFromItsNewData)
{
    RawFrame f{"tile0", eEncodeRaw, 8, 8, {}};
    for (int i = 0; i < 64; ++i)
        f.data.push_back(static_cast<unsigned char>(100 + 2 * i));
    CSprite *s = decode(rawDef(69, {{0, {f}}}));
    ASSERT_NE(s, nullptr);
    auto drawAll = [&](std::vector<unsigned short> &t) {
        for (bool flip : {false, true}) {
            s->DrawTile(0, 0, 0, 8, 8, t.data(), 0, 0, 16, 16, 32, flip, false);
            s->DrawTileScaled50(0, 0, 0, 4, 4, t.data(), 8, 0, 16, 16, 32, flip, false);
            s->DrawTileScaled25(0, 0, 0, 2, 2, t.data(), 8, 8, 16, 16, 32, flip, false);
        }
    };
    const std::vector<unsigned short> blank(16 * 16, 0x1234);
    std::vector<unsigned short> t = blank;
    drawAll(t);
    EXPECT_NE(t, blank);
    s->GetFrame(0, 0)->clear();
    t = blank;
    drawAll(t);
    EXPECT_EQ(t, blank);
    store.releaseSprite(*s);
    delete s;
}

} // namespace

namespace {

// An adventure-object frame of random runs (transparent, shadow and flag
// codes among the colours), cropped inside a frame of W x H pixels.
std::unique_ptr<CSpriteFrame> randomObjectFrame(std::mt19937 &rng, int W, int H)
{
    const int cw = 1 + static_cast<int>(rng() % W), ch = 1 + static_cast<int>(rng() % H);
    const int cx = static_cast<int>(rng() % (W - cw + 1)), cy = static_cast<int>(rng() % (H - ch + 1));
    std::vector<unsigned char> px(static_cast<size_t>(cw) * ch);
    int runValue = 0, runLeft = 0;
    for (auto &p : px) {
        if (runLeft-- <= 0) {
            runValue = (rng() % 2) ? static_cast<int>(rng() % 6) : 10 + static_cast<int>(rng() % 246);
            runLeft = static_cast<int>(rng() % 40);
        }
        p = static_cast<unsigned char>((rng() % 8 == 0) ? 10 + rng() % 246 : runValue);
    }
    std::unique_ptr<CSpriteFrame> f(
        new CSpriteFrame("o", W, H, px.data(), static_cast<int>(px.size()), eEncodeRaw, cw, ch, cx, cy));
    f->Encode(eEncodeAdvObjRLE);
    return f;
}

// Random adventure-object frames of a sprite, each drawer of the map view
// with random rectangles and single cells, against the reference.
void checkObjectDrawersAgainstTheReference()
{
    using namespace refdraw;
    std::mt19937 rng(20261214);
    const Drawer drawers[] = {dAdvObjFlag, dAdvObjShadow, dAdvFlag50, dAdvFlag25, dAdvShadow50, dAdvShadow25};
    const int G = 8; // guard band around the target
    for (int round = 0; round < 60; ++round) {
        // The last frame is too large to be kept as an image at full size.
        std::vector<std::unique_ptr<CSpriteFrame>> frames;
        for (int i = 0; i < 3; ++i)
            frames.push_back(randomObjectFrame(rng, 1 + static_cast<int>(rng() % 200), 1 + static_cast<int>(rng() % 90)));
        frames.push_back(randomObjectFrame(rng, 300, 260));
        CSprite s("o.def", 67, 300, 260);
        s.AllocateSeq(0, static_cast<int>(frames.size()));
        for (auto &f : frames)
            ASSERT_GT(s.AddFrame(0, f.get()), 0);
        TPalette16 pal;
        for (int i = 0; i < 256; ++i)
            pal.m_entries[i] = static_cast<unsigned short>(rng() & 0x7FFF);
        s.SetPalette(pal);
        for (int k = 0; k < 40; ++k) {
            if (k % 10 == 9) // a palette change: the next drawings show it
                for (int i = 0; i < 256; ++i)
                    s.GetPalette()[i] = static_cast<unsigned short>(rng() & 0x7FFF);
            const int frame = static_cast<int>(rng() % frames.size());
            const CSpriteFrame &f = *frames[static_cast<size_t>(frame)];
            const Drawer d = drawers[rng() % 6];
            Args a;
            a.tw = 1 + static_cast<int>(rng() % 90);
            a.th = 1 + static_cast<int>(rng() % 60);
            a.srcX = static_cast<int>(rng() % (f.GetWidth() + 20)) - 10;
            a.srcY = static_cast<int>(rng() % (f.GetHeight() + 20)) - 10;
            a.w = static_cast<int>(rng() % (f.GetWidth() + 20));
            a.h = static_cast<int>(rng() % (f.GetHeight() + 20));
            a.dstX = static_cast<int>(rng() % (a.tw + 60)) - 40;
            a.dstY = static_cast<int>(rng() % (a.th + 50)) - 30;
            if (k % 3 == 0) {
                // one map cell of the sprite at the drawer's size, whole on the target, as a map view draws it
                const int c = 32 / scaleOf(d);
                a.w = a.h = c;
                a.srcX = c * static_cast<int>(rng() % (f.GetWidth() / 32 + 1));
                a.srcY = c * static_cast<int>(rng() % (f.GetHeight() / 32 + 1));
                a.tw = c + static_cast<int>(rng() % 40);
                a.th = c + static_cast<int>(rng() % 40);
                a.dstX = static_cast<int>(rng() % (a.tw - c + 1));
                a.dstY = static_cast<int>(rng() % (a.th - c + 1));
            }
            a.flipH = false;
            a.flipV = false;
            a.colour = (rng() % 3) ? static_cast<unsigned short>(1 + rng() % 0x7FFF) : 0;
            const int pitchPixels = a.tw + 2 * G;
            std::vector<unsigned short> real(static_cast<size_t>(pitchPixels) * (a.th + 2 * G));
            for (auto &v : real)
                v = static_cast<unsigned short>(rng());
            std::vector<unsigned short> want = real;
            unsigned short *origin = real.data() + G * pitchPixels + G;
            const int pitch = pitchPixels * 2;
            switch (d) {
            case dAdvObjFlag:
                s.DrawAdvObjWithFlag(frame, a.srcX, a.srcY, a.w, a.h, origin, a.dstX, a.dstY, a.tw, a.th, pitch,
                                     a.colour, false);
                break;
            case dAdvObjShadow:
                s.DrawAdvObjShadow(frame, a.srcX, a.srcY, a.w, a.h, origin, a.dstX, a.dstY, a.tw, a.th, pitch, false);
                break;
            case dAdvFlag50:
                s.DrawAdvObjWithFlagScaled50(frame, a.srcX, a.srcY, a.w, a.h, origin, a.dstX, a.dstY, a.tw, a.th,
                                             pitch, a.colour);
                break;
            case dAdvFlag25:
                s.DrawAdvObjWithFlagScaled25(frame, a.srcX, a.srcY, a.w, a.h, origin, a.dstX, a.dstY, a.tw, a.th,
                                             pitch, a.colour);
                break;
            case dAdvShadow50:
                s.DrawAdvObjShadowScaled50(frame, a.srcX, a.srcY, a.w, a.h, origin, a.dstX, a.dstY, a.tw, a.th, pitch);
                break;
            default:
                s.DrawAdvObjShadowScaled25(frame, a.srcX, a.srcY, a.w, a.h, origin, a.dstX, a.dstY, a.tw, a.th, pitch);
                break;
            }
            referenceDraw(f, d, a, static_cast<const CSprite &>(s).GetPalette(), want.data() + G * pitchPixels + G, pitchPixels);
            ASSERT_EQ(real, want) << "round " << round << " drawing " << k << " drawer " << d << " frame " << frame
                                  << " (" << f.GetWidth() << "x" << f.GetHeight() << ") src " << a.srcX << ","
                                  << a.srcY << " " << a.w << "x" << a.h << " dst " << a.dstX << "," << a.dstY
                                  << " target " << a.tw << "x" << a.th;
        }
    }
}

} // namespace

// With the vector paths where the processor has them, and without.
TEST_F(SpriteTest, ObjectDrawersDrawWhatTheFrameDrawersDrawAtEverySizeAndAfterEveryPaletteChange)
{
    const bool wasInUse = CSpriteFrame::VectorDrawingInUse();
    checkObjectDrawersAgainstTheReference();
    CSpriteFrame::EnableVectorDrawing(false);
    checkObjectDrawersAgainstTheReference();
    CSpriteFrame::EnableVectorDrawing(wasInUse);
}

// What decoding a member holds, and what its drawing images hold, grows with
// the distinct frames the member stores, not with the entries that name
// them.
namespace {

// ".def" bytes of one sequence in slot 0 whose entries point at frame
// blocks (each block stored once, however many entries point at it).
std::vector<unsigned char> entriesDef(int kind, const std::vector<RawFrame> &blocks,
                                      const std::vector<defimage::Entry> &named)
{
    return defimage::entriesDef(kind, kSide, blocks, named);
}

std::vector<RawFrame> blocks(int k, const RawFrame &f)
{
    return std::vector<RawFrame>(static_cast<size_t>(k), f);
}

size_t bytesHeld(const TMapFrameStore &store)
{
    size_t n = 0;
    for (const auto &f : store.frames)
        n += static_cast<size_t>(f.second->GetDataSize());
    return n;
}

const int kEntries = 16; // N; every case is run with N and 8N entries

} // namespace

TEST_F(SpriteTest, FramesHeldGrowWithTheDistinctFrameBlocksOfTheMember)
{
    const RawFrame block = rawFrame("unused", 64, 64, 20); // 4 KiB of raw pixels
    const struct {
        const char *what;
        bool ownNames, ownBlocks;
        bool cachedElsewhere; // another sprite already holds every name
        bool refused;
        bool bodyPerEntry; // else one frame body (none when cached elsewhere)
    } cases[] = {
        // the names share the block's one frame
        {"distinct names at one block", true, false, false, false, false},
        {"one name at one block", false, false, false, false, false},
        {"one name at its own blocks", false, true, false, false, false},
        {"distinct names at their own blocks", true, true, false, false, true},
        {"names another sprite holds, at one block", true, false, true, false, false},
    };
    for (const auto &c : cases)
        for (int k : {kEntries, 8 * kEntries}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(k) + " entries");
            CSprite *other = nullptr;
            size_t before = 0;
            if (c.cachedElsewhere) {
                const std::vector<unsigned char> own = entriesDef(67, blocks(k, block), entries(k, "f", true, true));
                other = CSprite::Decode("other.def", own.data(), own.size(), store, kRgb555);
                before = store.frames.size();
            }
            const std::vector<unsigned char> bytes =
                entriesDef(67, blocks(c.ownBlocks ? k : 1, block), entries(k, "f", c.ownNames, c.ownBlocks));
            CSprite *s = nullptr;
            try {
                s = decode(bytes);
            } catch (const TRuntimeError &e) {
                EXPECT_TRUE(c.refused) << e.what();
                EXPECT_NE(std::string(e.what()).find("'s.def'"), std::string::npos) << e.what();
            }
            EXPECT_EQ(s == nullptr, c.refused);
            const size_t built = store.frames.size() - before;
            const size_t bodies = c.refused || c.cachedElsewhere ? 0 : c.bodyPerEntry ? static_cast<size_t>(k) : 1;
            EXPECT_EQ(built, bodies);
            if (!c.cachedElsewhere) {
                EXPECT_LE(bytesHeld(store), bytes.size()); // never more than the member holds
            }
            if (s) {
                EXPECT_EQ(s->GetNumFrames(0), k);
                EXPECT_EQ(s->GetFrame(0, k - 1)->GetPixel(5, 3), 20 + (3 * 64 + 5) % 7);
                store.releaseSprite(*s);
                delete s;
            }
            if (other) {
                store.releaseSprite(*other);
                delete other;
            }
            EXPECT_TRUE(store.frames.empty());
        }
}

TEST_F(SpriteTest, NamesAtOneBlockShareOneFrameAndOverlappingBlocksAreRefusedWhateverIsHeld)
{
    // A 4 KiB raw block whose first 32 pixels read as the header of a raw
    // 32 x 127 block: an entry at the block and one 32 bytes into it claim
    // 8 KiB of a member of 5 KiB.
    RawFrame block = rawFrame("unused", 64, 64, 20);
    const int32_t inner[8] = {32 * 127, eEncodeRaw, 32, 127, 32, 127, 0, 0};
    for (int i = 0; i < 8; ++i)
        putI32(block.data, 4 * static_cast<size_t>(i), inner[i]);
    const std::vector<defimage::Entry> ab = {{"a", 0}, {"b", 0}};
    const std::vector<unsigned char> honest = entriesDef(67, {block}, ab);
    std::vector<unsigned char> overlapping = honest;
    // entry b's offset: 32 bytes past the block's header, at its data
    putI32(overlapping, 784 + 16 + 13 * 2 + 4, static_cast<int32_t>(honest.size() - block.data.size()));
    // Another sprite holding one of the names first (as its own 4 x 3 frame)
    // changes neither outcome: that name gets the held frame, the other one
    // the block's.
    for (const char *heldFirst : {"", "a", "b"}) {
        SCOPED_TRACE(std::string("held first: '") + heldFirst + "'");
        CSprite *other = nullptr;
        if (*heldFirst) {
            const std::vector<unsigned char> own = rawDef(67, {{0, {rawFrame(heldFirst, 4, 3, 90)}}});
            other = CSprite::Decode("other.def", own.data(), own.size(), store, kRgb555);
        }
        const size_t before = store.frames.size();

        CSprite *s = nullptr;
        ASSERT_NO_THROW(s = decode(honest));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->GetNumFrames(0), 2);
        EXPECT_EQ(store.frames.size() - before, 1u); // one frame for the block
        for (int i = 0; i < 2; ++i) {
            const CSpriteFrame *f = s->GetFrame(0, i);
            if (std::string(ab[static_cast<size_t>(i)].name) == heldFirst) {
                EXPECT_EQ(f, other->GetFrame(0, 0));
                EXPECT_EQ(f->GetReferenceCount(), 2);
            } else {
                EXPECT_EQ(f->GetPixel(5, 3), 20 + (3 * 64 + 5) % 7);
                EXPECT_EQ(f->GetReferenceCount(), *heldFirst ? 1 : 2); // one per entry at the block
            }
        }
        store.releaseSprite(*s);
        delete s;
        EXPECT_EQ(store.frames.size(), before);

        EXPECT_THROW(decode(overlapping), TRuntimeError);
        EXPECT_EQ(store.frames.size(), before);
        if (other) {
            EXPECT_EQ(store.frames.begin()->second->GetReferenceCount(), 1);
            store.releaseSprite(*other);
            delete other;
        }
        EXPECT_TRUE(store.frames.empty());
    }
}

// Small members whose entries all stand at one block and name the frames of
// a larger sprite (each with a palette of its own, as player flags that
// recolour another sprite's pictures): each entry gets the frame held under
// its name, whatever block it points at; only the names not held get a frame
// built, one per distinct block of the member.
TEST_F(SpriteTest, EntriesNamingHeldFramesGetTheHeldFramesWhateverBlockTheyStandAt)
{
    std::vector<RawFrame> own;
    for (int i = 0; i < 4; ++i)
        own.push_back(rawFrame("fl" + std::to_string(i), 8, 8, static_cast<unsigned char>(30 + 40 * i)));
    const std::vector<unsigned char> bigBytes = rawDef(67, {{0, own}});
    CSprite *big = CSprite::Decode("flags.def", bigBytes.data(), bigBytes.size(), store, kRgb555);
    const std::vector<RawFrame> smallBlocks = {rawFrame("unused", 2, 2, 200), rawFrame("unused", 3, 1, 220)};
    const struct {
        const char *what;
        std::vector<defimage::Entry> entries;
        size_t built;
    } cases[] = {
        {"every entry at one block names a held frame",
         {{"fl0", 0}, {"fl1", 0}, {"fl2", 0}, {"fl3", 0}, {"fl1", 0}}, 0},
        {"held and new names at one block", {{"fl2", 0}, {"new1", 0}, {"fl0", 0}, {"new3", 0}}, 1},
        {"held and new names at two blocks", {{"new0", 0}, {"fl3", 0}, {"new2", 1}, {"fl1", 1}, {"new4", 1}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = entriesDef(67, smallBlocks, c.entries);
        for (int i = 0; i < 256; ++i) // a palette of its own
            bytes[16 + 3 * i] = static_cast<unsigned char>(255 - i);
        const size_t before = store.frames.size();
        CSprite *s = nullptr;
        ASSERT_NO_THROW(s = decode(bytes));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->GetNumFrames(0), static_cast<int>(c.entries.size()));
        EXPECT_EQ(store.frames.size() - before, c.built);
        std::map<int, const CSpriteFrame *> builtAt;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const std::string &name = c.entries[i].name;
            const CSpriteFrame *f = s->GetFrame(0, static_cast<int>(i));
            if (name.compare(0, 2, "fl") == 0) {
                EXPECT_EQ(f, big->GetFrame(0, name[2] - '0')) << "entry " << i;
                continue;
            }
            const int block = c.entries[i].block;
            EXPECT_EQ(f->GetPixel(1, 0), smallBlocks[static_cast<size_t>(block)].data[1]) << "entry " << i;
            const auto at = builtAt.emplace(block, f).first;
            EXPECT_EQ(f, at->second) << "entry " << i; // the block's one frame
        }
        EXPECT_NE(s->GetPaletteColor(3), big->GetPaletteColor(3));
        store.releaseSprite(*s);
        delete s;
        EXPECT_EQ(store.frames.size(), before);
        EXPECT_TRUE(store.aliases.empty());
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(big->GetFrame(0, i)->GetReferenceCount(), 1);
    store.releaseSprite(*big);
    delete big;
    EXPECT_TRUE(store.frames.empty());
}

// A decode that fails gives back every reference it took and leaves no other
// name behind on a frame that another sprite holds, whether the member is
// damaged after such a name (its last block past its end) or a later name
// stands for a resource that is no frame.
TEST_F(SpriteTest, AFailingDecodeLeavesNoNameOnAnotherSpritesFrame)
{
    const std::vector<unsigned char> bigBytes = rawDef(67, {{0, {rawFrame("fl0", 8, 8, 30)}}});
    CSprite *big = CSprite::Decode("flags.def", bigBytes.data(), bigBytes.size(), store, kRgb555);
    const CSpriteFrame *held = big->GetFrame(0, 0);
    const std::vector<RawFrame> blocks = {rawFrame("unused", 2, 2, 200), rawFrame("unused", 3, 1, 220)};
    const std::vector<defimage::Entry> names = {{"fl0", 0}, {"zz", 0}, {"new", 1}, {"yy", 1}, {"last", 1}};
    const struct {
        const char *what;
        bool cutLastBlock;
        const char *taken;
    } cases[] = {
        {"the last block runs past the member's end", true, ""},
        {"the last name stands for a resource that is no frame", false, "last"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = entriesDef(67, blocks, names);
        if (c.cutLastBlock)
            bytes.resize(bytes.size() - 1);
        if (*c.taken)
            store.taken.insert(c.taken);
        EXPECT_THROW(decode(bytes), TRuntimeError);
        store.taken.clear();
        EXPECT_EQ(store.frames.size(), 1u);
        EXPECT_TRUE(store.aliases.empty()) << "'" << store.aliases.begin()->first << "' left behind";
        EXPECT_EQ(held->GetReferenceCount(), 1);
        for (const char *name : {"zz", "yy", "new", "last"})
            EXPECT_EQ(store.Find(name), nullptr) << name;
    }
    store.releaseSprite(*big);
    delete big;
    EXPECT_TRUE(store.frames.empty());
}

namespace {

// A 64 x 64 frame block of the given encoding (raw, or runs with
// transparent, shadow and flag codes among the colours). Its colours take
// every palette index from 10 to 255, from a place of their own for each
// base, so that the lower and upper halves of the palette are both drawn.
RawFrame frameBlock(int encoding, unsigned char base)
{
    std::vector<unsigned char> px(64 * 64);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = encoding != eEncodeRaw && i % 64 < 8 ? static_cast<unsigned char>(i / 64 % 6)
                                                      : static_cast<unsigned char>(10 + (base + i) % 246);
    CSpriteFrame f("block", 64, 64, px.data(), static_cast<int>(px.size()));
    if (encoding != eEncodeRaw)
        f.Encode(static_cast<TEncodingMethod>(encoding));
    EXPECT_EQ(f.GetCroppedWidth(), 64);
    return RawFrame{"block", encoding, 64, 64, std::vector<unsigned char>(f.GetMap(), f.GetMap() + f.GetDataSize())};
}

// count 64 x 64 frame blocks of the given encoding, each of its own colours.
std::vector<RawFrame> frameBlocks(int count, int encoding)
{
    std::vector<RawFrame> bs;
    for (int i = 0; i < count; ++i)
        bs.push_back(frameBlock(encoding, static_cast<unsigned char>(20 + i % 200)));
    return bs;
}

// The drawing member's entries: one frame under every entry, or each entry
// its own frame.
struct ImageCase {
    const char *what;
    bool distinctFrames;
};
const ImageCase kImageCases[] = {{"one frame under every entry", false}, {"a frame per entry", true}};

std::vector<unsigned short> canvas()
{
    return std::vector<unsigned short>(80 * 80, 0x1234);
}

// Entries 0..k-1 of s drawn by `draw` through the sprite's images and through
// the frames themselves (with the sprite's palette), on canvases alike, must
// give the same pixels; with colourCycle, again after a colour cycle (the
// shared images show the new colours). draw(i, frame, palette, real, want)
// draws entry i into real through s and frame into want.
template <class Draw>
void expectEntriesDrawAsTheirFrames(CSprite &s, int k, bool colourCycle, Draw draw)
{
    for (int round = 0; round < (colourCycle ? 2 : 1); ++round) {
        if (round == 1)
            s.ColorCycle(20, 40, 3);
        for (int i = 0; i < k; ++i) {
            const CSpriteFrame *f = s.GetFrame(0, i);
            TPalette16 pal(static_cast<const CSprite &>(s).GetPalette());
            std::vector<unsigned short> real = canvas(), want = canvas();
            draw(i, *f, pal, real.data(), want.data());
            ASSERT_EQ(real, want) << "entry " << i << ", round " << round;
        }
    }
}

} // namespace

// The images a sprite keeps, of either kind, for entries that name one frame
// or a frame each: draw(s, i, frame, palette, real, want) draws entry i.
struct ImageKind {
    const char *what;
    int kind, encoding;
    const char *prefix;
    size_t maxImageBytes; // for one distinct frame, at both sizes drawn
    size_t CSprite::TImageUse::*images, CSprite::TImageUse::*bytes;
    void (*draw)(const CSprite &, int, const CSpriteFrame &, const TPalette16 &, unsigned short *, unsigned short *);
};

const ImageKind kImageKinds[] = {
    {"tileset", 69, eEncodeRaw, "t", 3 * 2 * (64 * 64 + 32 * 32), // full size, and half size mirrored
     &CSprite::TImageUse::tileImages, &CSprite::TImageUse::tileBytes,
     [](const CSprite &s, int i, const CSpriteFrame &f, const TPalette16 &pal, unsigned short *real,
        unsigned short *want) {
         s.DrawTile(i, 0, 0, 64, 64, real, 3, 5, 80, 80, 160, false, false);
         f.DrawTile(0, 0, 64, 64, want, 3, 5, 80, 80, 160, pal, false, false);
         s.DrawTileScaled50(i, 0, 0, 32, 32, real, 7, 1, 80, 80, 160, true, false);
         f.DrawTileScaled50(0, 0, 32, 32, want, 7, 1, 80, 80, 160, pal, true, false);
     }},
    {"object", 67, eEncodeAdvObjRLE, "o", 2 * 2 * (64 * 64 + 16 * 16), // full size and quarter size
     &CSprite::TImageUse::objectImages, &CSprite::TImageUse::objectBytes,
     [](const CSprite &s, int i, const CSpriteFrame &f, const TPalette16 &pal, unsigned short *real,
        unsigned short *want) {
         s.DrawAdvObjWithFlag(i, 0, 0, 64, 64, real, 3, 5, 80, 80, 160, 0x7C00, false);
         f.DrawAdvObjWithFlag(0, 0, 64, 64, want, 3, 5, 80, 80, 160, pal, 0x7C00, false);
         s.DrawAdvObjShadowScaled25(i, 0, 0, 16, 16, real, 60, 2, 80, 80, 160);
         f.DrawAdvObjShadowScaled25(0, 0, 16, 16, want, 60, 2, 80, 80, 160, pal);
     }},
};

TEST_F(SpriteTest, ImagesGrowWithTheDistinctFramesOfASprite)
{
    for (const ImageKind &t : kImageKinds)
        for (const ImageCase &c : kImageCases)
            for (int k : {kEntries, 8 * kEntries}) {
                SCOPED_TRACE(std::string(t.what) + ", " + c.what + ", " + std::to_string(k) + " entries");
                const int distinct = c.distinctFrames ? k : 1;
                CSprite *s = decode(entriesDef(t.kind, frameBlocks(distinct, t.encoding),
                                               entries(k, t.prefix, c.distinctFrames, c.distinctFrames)));
                ASSERT_NE(s, nullptr);
                ASSERT_NO_FATAL_FAILURE(expectEntriesDrawAsTheirFrames(
                    *s, k, true,
                    [&](int i, const CSpriteFrame &f, const TPalette16 &pal, unsigned short *real,
                        unsigned short *want) { t.draw(*s, i, f, pal, real, want); }));
                const CSprite::TImageUse use = s->GetImageUse();
                EXPECT_EQ(use.*t.images, static_cast<size_t>(2 * distinct));
                EXPECT_LE(use.*t.bytes, distinct * t.maxImageBytes);
                store.releaseSprite(*s);
                delete s;
            }
}

TEST_F(SpriteTest, ObjectImagesAreTheFramesWhicheverSpritesDrawThem)
{
    // One sprite of 4 object frames, and N sprites naming them (each name at
    // a 1 x 1 block of its own; every other one of other colours): each
    // sprite's entries drawn, after a colour cycle too.
    const ImageKind &t = kImageKinds[1];
    const int distinct = 4;
    const std::vector<defimage::Entry> named = entries(distinct, t.prefix, true, true);
    for (int n : {kEntries, 8 * kEntries}) {
        SCOPED_TRACE(std::to_string(n) + " sprites naming the frames");
        std::vector<CSprite *> sprites;
        for (int i = 0; i <= n; ++i) {
            std::vector<unsigned char> bytes =
                i == 0 ? entriesDef(t.kind, frameBlocks(distinct, t.encoding), named)
                       : entriesDef(t.kind, blocks(distinct, RawFrame{"", eEncodeRaw, 1, 1, {7}}), named);
            if (i % 2)
                for (size_t k = 16; k < 784; ++k)
                    bytes[k] = static_cast<unsigned char>(bytes[k] ^ (k * 7));
            sprites.push_back(decode(bytes));
            ASSERT_NE(sprites.back(), nullptr);
            ASSERT_EQ(sprites.back()->GetFrame(0, distinct - 1), sprites[0]->GetFrame(0, distinct - 1));
        }
        for (CSprite *s : sprites)
            ASSERT_NO_FATAL_FAILURE(expectEntriesDrawAsTheirFrames(
                *s, distinct, true,
                [&](int i, const CSpriteFrame &f, const TPalette16 &pal, unsigned short *real,
                    unsigned short *want) { t.draw(*s, i, f, pal, real, want); }));
        const CSprite::TImageUse use =
            CSprite::GetImageUse(std::vector<const CSprite *>(sprites.begin(), sprites.end()));
        EXPECT_EQ(use.*t.images, static_cast<size_t>(2 * distinct));
        EXPECT_LE(use.*t.bytes, distinct * t.maxImageBytes);
        for (CSprite *s : sprites) {
            store.releaseSprite(*s);
            delete s;
        }
        EXPECT_TRUE(store.frames.empty());
    }
}

namespace {

// Frames shared by seven sprites of one member (seven names of one tileset
// member, or of one object member), every other sprite with a palette of
// other entries.
struct SharedFrameKind {
    const char *what;
    int kind, encoding;
    bool tiles;
};
const SharedFrameKind kSharedFrameKinds[] = {
    {"raw tiles", 69, eEncodeRaw, true},
    {"tileset-encoded tiles", 69, eEncodeTilesetRLE, true},
    {"objects with shadow and flag codes", 67, eEncodeAdvObjRLE, false},
};

// Entry i drawn by s in 32 x 32 pieces of its 64 x 64 frame, as a map view
// draws neighbouring cells (some cut at the target's edges; tiles mirrored
// either way), and whole at half size, into real; the same through the
// frame drawers with s's palette into want.
void drawPieces(const SharedFrameKind &k, const CSprite &s, int i, unsigned short *real, unsigned short *want)
{
    const CSpriteFrame &f = *s.GetFrame(0, i);
    const TPalette16 pal(s.GetPalette());
    for (int p = 0; p < 4; ++p) {
        const int sx = 32 * (p % 2), sy = 32 * (p / 2);
        const int dx = sx ? 62 : -10, dy = sy ? 20 : -12;
        if (k.tiles) {
            const bool flipH = p % 2 == 1, flipV = p == 3;
            s.DrawTile(i, sx, sy, 32, 32, real, dx, dy, 80, 80, 160, flipH, flipV);
            f.DrawTile(sx, sy, 32, 32, want, dx, dy, 80, 80, 160, pal, flipH, flipV);
        } else {
            s.DrawAdvObjShadow(i, sx, sy, 32, 32, real, dx, dy, 80, 80, 160, false);
            f.DrawAdvObjShadow(sx, sy, 32, 32, want, dx, dy, 80, 80, 160, pal, false);
            s.DrawAdvObjWithFlag(i, sx, sy, 32, 32, real, dx, dy, 80, 80, 160, 0x7C00, false);
            f.DrawAdvObjWithFlag(sx, sy, 32, 32, want, dx, dy, 80, 80, 160, pal, 0x7C00, false);
        }
    }
    if (k.tiles) {
        s.DrawTileScaled50(i, 0, 0, 32, 32, real, 40, 44, 80, 80, 160, true, false);
        f.DrawTileScaled50(0, 0, 32, 32, want, 40, 44, 80, 80, 160, pal, true, false);
    } else {
        s.DrawAdvObjWithFlagScaled50(i, 0, 0, 32, 32, real, 40, 44, 80, 80, 160, 0x03E0);
        f.DrawAdvObjWithFlagScaled50(0, 0, 32, 32, want, 40, 44, 80, 80, 160, pal, 0x03E0);
    }
}

} // namespace

// One set of images, whichever sprites and palettes draw the frames: made
// once, and coloured only as they are drawn with a palette of other entries
// (for tiles, once per such palette; objects piece by piece); a colour-cycle
// step of one sprite colours nothing and shows in its next drawing only.
// With the vector paths where the processor has them, and without.
TEST_F(SpriteTest, ImagesAreMadeOncePerFrameWhicheverSpritesAndPalettesDrawThem)
{
    const bool wasInUse = CSpriteFrame::VectorDrawingInUse();
    const int distinct = 4, kSprites = 7;
    for (const SharedFrameKind &k : kSharedFrameKinds) {
        SCOPED_TRACE(k.what);
        const std::vector<unsigned char> bytes =
            entriesDef(k.kind, frameBlocks(distinct, k.encoding), entries(distinct, "n", true, true));
        std::vector<CSprite *> sprites;
        for (int i = 0; i < kSprites; ++i) {
            sprites.push_back(decode(bytes));
            ASSERT_NE(sprites.back(), nullptr);
            ASSERT_EQ(sprites.back()->GetFrame(0, 0), sprites[0]->GetFrame(0, 0));
            if (i % 2) {
                TPalette16 other(static_cast<const CSprite *>(sprites.back())->GetPalette());
                for (unsigned short &e : other.m_entries)
                    e = static_cast<unsigned short>(e ^ 0x2D6B);
                sprites.back()->SetPalette(other);
            }
        }
        // the sprites of the first palette, then those of the other
        std::vector<CSprite *> order;
        for (int first : {0, 1})
            for (int i = first; i < kSprites; i += 2)
                order.push_back(sprites[static_cast<size_t>(i)]);
        const CSprite::TImageWork before = CSprite::GetImageWork();
        for (bool vector : {true, false}) {
            CSpriteFrame::EnableVectorDrawing(vector && wasInUse);
            for (int round = 0; round < 2; ++round) {
                if (round == 1) {
                    const size_t coloured = CSprite::GetImageWork().tilePixelsColoured;
                    sprites[0]->ColorCycle(20, 40, 3);
                    EXPECT_EQ(CSprite::GetImageWork().tilePixelsColoured, coloured);
                }
                for (int i = 0; i < distinct; ++i)
                    for (size_t n = 0; n < order.size(); ++n) {
                        std::vector<unsigned short> real = canvas(), want = canvas();
                        drawPieces(k, *order[n], i, real.data(), want.data());
                        ASSERT_EQ(real, want) << "vector " << vector << ", round " << round << ", entry " << i
                                              << ", sprite " << n;
                    }
            }
        }
        CSpriteFrame::EnableVectorDrawing(wasInUse);
        const CSprite::TImageWork after = CSprite::GetImageWork();
        const CSprite::TImageUse all =
            CSprite::GetImageUse(std::vector<const CSprite *>(sprites.begin(), sprites.end()));
        const CSprite::TImageUse one = sprites[0]->GetImageUse();
        const size_t images = static_cast<size_t>(distinct) * (k.tiles ? 3 : 2);
        EXPECT_EQ(k.tiles ? all.tileImages : all.objectImages, images);
        EXPECT_EQ(all.tileBytes + all.objectBytes, one.tileBytes + one.objectBytes);
        EXPECT_EQ(after.tileImagesMade + after.objectImagesMade - before.tileImagesMade - before.objectImagesMade,
                  images);
        // Each palette that draws in a round colours an entry's images once
        // (the sprites of equal entries draw in a row): two in the first
        // round, three once the first sprite has a cycled palette of its own.
        const size_t imagePixels = k.tiles ? 2 * 64 * 64 + 32 * 32 : 0;
        EXPECT_EQ(after.tilePixelsColoured - before.tilePixelsColoured, (2 + 3 + 3 + 3) * distinct * imagePixels);
        for (CSprite *s : sprites) {
            store.releaseSprite(*s);
            delete s;
        }
        EXPECT_TRUE(store.frames.empty());
    }
}

TEST_F(SpriteTest, EachTileImageTakesTheSizeOfItsOwnFrame)
{
    // one 64 x 64 frame among small ones: a small frame's image is small
    for (int k : {kEntries, 8 * kEntries}) {
        SCOPED_TRACE(std::to_string(k) + " small frames");
        std::vector<RawFrame> bs = {frameBlock(eEncodeRaw, 20)};
        for (int i = 0; i < k; ++i)
            bs.push_back(RawFrame{"", eEncodeRaw, 2, 2, {static_cast<unsigned char>(30 + i % 200), 31, 32, 33}});
        CSprite *s = decode(entriesDef(69, bs, entries(k + 1, "t", true, true)));
        ASSERT_NE(s, nullptr);
        ASSERT_NO_FATAL_FAILURE(expectEntriesDrawAsTheirFrames(
            *s, k + 1, false,
            [s](int i, const CSpriteFrame &f, const TPalette16 &pal, unsigned short *real, unsigned short *want) {
                s->DrawTile(i, 0, 0, 64, 64, real, 3, 5, 80, 80, 160, false, false);
                f.DrawTile(0, 0, 64, 64, want, 3, 5, 80, 80, 160, pal, false, false);
            }));
        const CSprite::TImageUse use = s->GetImageUse();
        EXPECT_EQ(use.tileImages, static_cast<size_t>(k + 1));
        // a pixel and its palette index each (opaque frames need no mask)
        EXPECT_EQ(use.tileBytes, (2 + 1) * (64 * 64 + 4 * static_cast<size_t>(k)));
        store.releaseSprite(*s);
        delete s;
    }
}

TEST_F(SpriteTest, ObjectImagesHoldOnlyThePartOfTheirFramesThatIsStored)
{
    // distinct 256 x 256 object frames that each store a 16 x 16 square (and
    // its shadow) somewhere: an image holds the cells the square lies in
    const size_t kMaxImageBytes = 2 * 2 * (64 * 17 + 16 * 5); // two cells wide at full and quarter size
    for (int k : {kEntries, 8 * kEntries}) {
        SCOPED_TRACE(std::to_string(k) + " frames");
        std::vector<gamegen::DefFrame> frames;
        std::vector<std::pair<int, int>> at;
        for (int i = 0; i < k; ++i) {
            const int x = (i * 37) % 232 + 4, y = (i * 53) % 232 + 4;
            gamegen::Canvas c(256, 256, 0);
            c.fillRect(x - 1, y + 1, 16, 16, 1); // shadow
            c.fillRect(x, y, 16, 16, static_cast<unsigned char>(20 + i % 200));
            frames.push_back({"sq" + std::to_string(i), c, eEncodeAdvObjRLE, true});
            at.emplace_back(x, y);
        }
        gamegen::Palette768 palette;
        for (int i = 0; i < 256; ++i)
            palette.set(i, i, 255 - i, i / 2);
        CSprite *s = decode(gamegen::buildDef(67, 256, 256, palette, {gamegen::DefSequence{0, frames}}));
        ASSERT_NE(s, nullptr);
        ASSERT_NO_FATAL_FAILURE(expectEntriesDrawAsTheirFrames(
            *s, k, true,
            [&](int i, const CSpriteFrame &f, const TPalette16 &pal, unsigned short *real, unsigned short *want) {
                const int x = at[static_cast<size_t>(i)].first, y = at[static_cast<size_t>(i)].second;
                // around the square, from its left and top (partly outside
                // the stored part), the square's row alone, and far from it
                for (const auto &r : {std::make_pair(x - 20, y - 20), std::make_pair(x + 8, y + 8),
                                      std::make_pair(0, y), std::make_pair((x + 128) % 256, (y + 128) % 256)}) {
                    s->DrawAdvObjWithFlag(i, r.first, r.second, 64, 64, real, 3, 5, 80, 80, 160, 0x7C00, false);
                    f.DrawAdvObjWithFlag(r.first, r.second, 64, 64, want, 3, 5, 80, 80, 160, pal, 0x7C00, false);
                }
                s->DrawAdvObjShadowScaled25(i, 0, 0, 64, 64, real, 10, 2, 80, 80, 160);
                f.DrawAdvObjShadowScaled25(0, 0, 64, 64, want, 10, 2, 80, 80, 160, pal);
                s->DrawAdvObjWithFlagScaled25(i, 0, 0, 64, 64, real, 12, 9, 80, 80, 160, 0x7C00);
                f.DrawAdvObjWithFlagScaled25(0, 0, 64, 64, want, 12, 9, 80, 80, 160, pal, 0x7C00);
            }));
        const CSprite::TImageUse use = s->GetImageUse();
        EXPECT_EQ(use.objectImages, static_cast<size_t>(2 * k));
        EXPECT_LE(use.objectBytes, k * kMaxImageBytes);
        store.releaseSprite(*s);
        delete s;
    }
}

