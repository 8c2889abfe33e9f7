// The editor's map objects: every kind drawn whole and cell by cell at each
// zoom (body with flag colour, shadow, animation frame) against the
// graphics library's reference drawer, clipping, sprites without frames,
// hit tests, mini-map colours, ownership and animation flags, the edit
// dispatch and the warnings of customized objects.

#include "GUIGameObject.h"
#include "GUIGameObjectClasses.h"
#include "ObjectSpriteCache.h"

#include "support/GameData.h"
#include "support/GfxGameFolder.h"
#include "support/GuiObjectFolder.h"
#include "support/TestObjectFactory.h"

#include "CSprite.h"
#include "ResourceManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace guiobjects;
using guitest::TPicture;

namespace {

typedef std::unique_ptr<TGameObject> TObjectPtr;

TObjectType imageTemplate(int type, int extra, const char *image)
{
    TObjectType t = makeTestTemplate(type, extra);
    t.setImageName(image);
    return t;
}

const TGUIGameObject &gui(const TObjectPtr &p)
{
    const TGUIGameObject *g = dynamic_cast<const TGUIGameObject *>(p.get());
    EXPECT_NE(g, nullptr);
    return *g;
}

// A sprite of the folder, with the reference given back at the end.
struct TSpriteRef {
    explicit TSpriteRef(const std::string &name) : p(ResourceManager::GetSprite(name.c_str())) {}
    ~TSpriteRef() { ResourceManager::Dispose(p); }
    CSprite *p;
};

// One layer of what an object draws: a sprite and the colour of its flag
// pixels (0: undrawn).
struct TLayer {
    std::string sprite;
    unsigned short colour;
};

struct TKind {
    const char *name;
    std::function<TObjectPtr()> make;
    std::vector<TLayer> layers; // in drawing order
};

TTown::TBuildingStates buildings(bool capitol, bool castle)
{
    TTown::TBuildingStates states;
    states[2].setBBuilt(capitol);
    states[3].setBBuilt(castle);
    return states;
}

std::string flagSprite(int player)
{
    return THeroFlagSpritePtr::getSpriteName(TPlayer(player));
}

class GuiObjectDrawTest : public ::testing::Test {
protected:
    static std::string s_dir;

    static void SetUpTestSuite()
    {
        loadGameDataForTests();
        gamegen::GameFolder folder;
        gamegen::buildGameFolder(folder);
        guitest::addDrawingSprites(folder);
        s_dir = writeSuiteGameFolder(folder, "cv-guiobj-draw");
        openFolder(s_dir);
        releaseObjectSprites();
        releaseTownSprites();
        loadTilesets();
        initColors();
    }
    static void TearDownTestSuite()
    {
        releaseObjectSprites();
        releaseTownSprites();
        removeSuiteGameFolder(s_dir);
    }

    static unsigned short playerColour(int owner) { return akPlayerColor[owner + 1]; }

    // Every kind of GUI object with what it draws.
    static std::vector<TKind> kinds()
    {
        return {
            {"generic", [] { return TObjectPtr(new TGUIGenericObject(imageTemplate(1, 0, "gtwo.def"))); },
             {{"gtwo.def", 0}}},
            {"monster",
             [] { return TObjectPtr(new TGUIStandardSpecializedObject<TMonster>(imageTemplate(MONSTER, 0, "gtwo.def"))); },
             {{"gtwo.def", 0}}},
            {"mine of player 3",
             [] { return TObjectPtr(new TGUIOwnableSpecializedObject<TMine>(imageTemplate(MINE, 2, "gtwo.def"), TPlayer(3))); },
             {{"gtwo.def", playerColour(3)}}},
            {"unowned shipyard",
             [] {
                 return TObjectPtr(new TGUIOwnableSpecializedObject<TFlaggableObject>(imageTemplate(SHIPYARD, 0, "gtwo.def"),
                                                                                     ePlayerNone));
             },
             {{"gtwo.def", playerColour(-1)}}},
            {"garrison of player 0",
             [] { return TObjectPtr(new TGUIOwnableSpecializedObject<TGarrison>(imageTemplate(GARRISON, 0, "gtwo.def"), TPlayer(0))); },
             {{"gtwo.def", playerColour(0)}}},
            {"abandoned mine", [] { return TObjectPtr(new TGUIAbandonedMine(imageTemplate(MINE, 7, "gtwo.def"))); },
             {{"gtwo.def", 0}}},
            {"generator of player 5",
             [] { return TObjectPtr(new TGUIGenerator(imageTemplate(CREATURE_GENERATOR_1, 0, "gtwo.def"), TPlayer(5))); },
             {{"gtwo.def", playerColour(5)}}},
            {"generator nobody owns",
             [] { return TObjectPtr(new TGUIGenerator(imageTemplate(CREATURE_GENERATOR_1, 7, "gtwo.def"), TPlayer(5))); },
             {{"gtwo.def", playerColour(-1)}}},
            {"prison", [] { return TObjectPtr(new TGUIPrison(imageTemplate(PRISON, 0, "gtwo.def"), THeroClass(5), 2u)); },
             {{"gtwo.def", 0}}},
            {"hero of player 1",
             [] { return TObjectPtr(new TGUINonRandomHero(imageTemplate(HERO, 3, "gtwo.def"), TPlayer(1), 2u)); },
             {{"gtwo.def", 0}, {flagSprite(1), 0}}},
            {"random hero of player 7",
             [] { return TObjectPtr(new TGUIRandomHero(imageTemplate(RANDOM_HERO, 0, "gtwo.def"), TPlayer(7))); },
             {{"gtwo.def", 0}, {flagSprite(7), 0}}},
            {"town of player 3", [] { return TObjectPtr(new TGUITown(makeTestTemplate(TOWN, 2), TPlayer(3))); },
             {{"avctowx0.def", playerColour(3)}}}, // a new town has its fort: the castle picture
            {"unowned random town", [] { return TObjectPtr(new TGUITown(makeTestTemplate(RANDOM_TOWN, 0), ePlayerNone)); },
             {{"avcranx0.def", playerColour(-1)}}},
        };
    }

    // What the object draws for the counter: every layer's sprite frame
    // (counter + offset) modulo its frames, bottom-right on (x, y).
    static void expectedDraw(const TKind &kind, const TGUIGameObject &obj, unsigned int counter, int zoom, bool shadow,
                             int x, int y, TPicture &p)
    {
        for (const TLayer &layer : kind.layers) {
            TSpriteRef s(layer.sprite);
            const unsigned int n = static_cast<unsigned int>(s.p->GetNumFrames(0));
            const unsigned int frame = static_cast<unsigned int>((counter + 0ULL + obj.getAnimOffset()) % n);
            guitest::referenceWholeSprite(*s.p, frame, zoom, shadow, layer.colour, x, y, p);
        }
    }
};

std::string GuiObjectDrawTest::s_dir;

TObjectDrawTarget targetOf(TPicture &p)
{
    return TObjectDrawTarget(p.origin(), p.width, p.height, p.pitchBytes());
}

void drawWhole(const TGUIGameObject &obj, unsigned int counter, bool shadow, const TObjectDrawTarget &t, int x, int y,
               TZoom zoom)
{
    if (shadow)
        obj.drawShadow(counter, t, x, y, zoom);
    else
        obj.draw(counter, t, x, y, zoom);
}

const unsigned int akCounters[] = {1, 255, UINT_MAX};
const int akPositions[][2] = {{70, 60}, {10, 5}, {120, 90}, {-3, 40}};

TEST_F(GuiObjectDrawTest, EveryKindDrawsLikeTheReferenceAtEachZoom)
{
    for (const TKind &kind : kinds()) {
        TObjectPtr p = kind.make();
        const TGUIGameObject &obj = gui(p);
        for (int zoom = 0; zoom < kNumZooms; ++zoom)
            for (bool shadow : {false, true})
                for (unsigned int counter : akCounters)
                    for (const auto &pos : akPositions) {
                        TPicture real(100, 80), want(100, 80);
                        drawWhole(obj, counter, shadow, targetOf(real), pos[0], pos[1], TZoom(zoom));
                        expectedDraw(kind, obj, counter, zoom, shadow, pos[0], pos[1], want);
                        size_t bad = 0;
                        while (bad < real.all.size() && real.all[bad] == want.all[bad])
                            ++bad;
                        ASSERT_EQ(real.all, want.all) << "first difference at x "
                                                      << static_cast<int>(bad % real.pitchPixels) - TPicture::kGuard << " y "
                                                      << static_cast<int>(bad / real.pitchPixels) - TPicture::kGuard << " "
                                                      << kind.name << " zoom " << zoom << " shadow " << shadow
                                                      << " counter " << counter << " at " << pos[0] << "," << pos[1];
                    }
    }
}

// Painting the cells one by one (as the map window does, and with cells
// beyond the sprite) gives exactly the whole drawing.
TEST_F(GuiObjectDrawTest, CellByCellDrawingAddsUpToTheWholeDrawing)
{
    for (const TKind &kind : kinds()) {
        TObjectPtr p = kind.make();
        const TGUIGameObject &obj = gui(p);
        for (int zoom = 0; zoom < kNumZooms; ++zoom)
            for (bool shadow : {false, true})
                for (unsigned int counter : {0u, 1u, UINT_MAX}) {
                    const int c = 32 >> zoom, x = 300 - 1 - (zoom * 7), y = 200 - 1 - zoom * 3;
                    TPicture whole(300, 200), cells(300, 200);
                    drawWhole(obj, counter, shadow, targetOf(whole), x, y, TZoom(zoom));
                    for (unsigned int cy = 0; cy < 7; ++cy)
                        for (unsigned int cx = 0; cx < 9; ++cx) {
                            TObjectDrawTarget t = targetOf(cells);
                            const int cellRight = x - c * static_cast<int>(cx), cellBottom = y - c * static_cast<int>(cy);
                            if (shadow)
                                obj.drawCellShadow(counter, cx, cy, t, cellRight, cellBottom, TZoom(zoom));
                            else
                                obj.drawCell(counter, cx, cy, t, cellRight, cellBottom, TZoom(zoom));
                        }
                    ASSERT_EQ(whole.all, cells.all) << kind.name << " zoom " << zoom << " shadow " << shadow;
                }
    }
}

// A cell draws only its own square, even where the sprite goes on.
TEST_F(GuiObjectDrawTest, OneCellDrawsOnlyItsSquare)
{
    TGUIGenericObject obj(imageTemplate(1, 0, "gtwo.def"));
    for (int zoom = 0; zoom < kNumZooms; ++zoom) {
        const int c = 32 >> zoom;
        TPicture real(64, 64), want(64, 64);
        obj.drawCell(0, 1, 0, targetOf(real), 40, 50, TZoom(zoom));
        TSpriteRef s("gtwo.def");
        const int w = 64 >> zoom, h = 64 >> zoom;
        guitest::referenceSprite(*s.p, obj.getAnimOffset() % 3, zoom, false, 0, w - 2 * c, h - c, c, c, 40 - c + 1,
                                 50 - c + 1, want);
        EXPECT_EQ(real.all, want.all) << zoom;
    }
}

TEST_F(GuiObjectDrawTest, DrawingStaysInsideTheClipAndThePicture)
{
    TGUINonRandomHero hero(imageTemplate(HERO, 3, "gtwo.def"), TPlayer(2), 2u);
    struct Clip {
        int left, top, right, bottom;
    };
    const Clip clips[] = {{10, 12, 50, 40}, {0, 0, 100, 80}, {-40, -30, 300, 200}, {60, 50, 60, 70}, {95, 75, 400, 400}};
    for (int zoom = 0; zoom < kNumZooms; ++zoom)
        for (const Clip &c : clips) {
            TPicture full(100, 80), clipped(100, 80);
            hero.draw(4, targetOf(full), 70, 60, TZoom(zoom));
            TObjectDrawTarget t = targetOf(clipped);
            t.setClip(c.left, c.top, c.right, c.bottom);
            hero.draw(4, t, 70, 60, TZoom(zoom));
            TPicture untouched(100, 80);
            for (int y = -TPicture::kGuard; y < 80 + TPicture::kGuard; ++y)
                for (int x = -TPicture::kGuard; x < 100 + TPicture::kGuard; ++x) {
                    const bool inside = x >= std::max(c.left, 0) && x < std::min(c.right, 100) &&
                                        y >= std::max(c.top, 0) && y < std::min(c.bottom, 80);
                    ASSERT_EQ(clipped.at(x, y), inside ? full.at(x, y) : untouched.at(x, y))
                        << "zoom " << zoom << " clip " << c.left << "," << c.top << " pixel " << x << "," << y;
                }
        }
}

// Sprites with an empty first sequence, cells far beyond the sprite and
// huge positions draw nothing and never read or write outside.
TEST_F(GuiObjectDrawTest, NothingIsDrawnWhereTheSpriteHasNothing)
{
    TGUIGenericObject none(imageTemplate(1, 0, "gnone.def"));
    TGUIGenericObject two(imageTemplate(1, 0, "gtwo.def"));
    for (int zoom = 0; zoom < kNumZooms; ++zoom) {
        TPicture real(100, 80), untouched(100, 80);
        TObjectDrawTarget t = targetOf(real);
        none.draw(3, t, 50, 50, TZoom(zoom));
        none.drawShadow(3, t, 50, 50, TZoom(zoom));
        none.drawCell(3, 0, 0, t, 50, 50, TZoom(zoom));
        none.drawCellShadow(3, 0, 0, t, 50, 50, TZoom(zoom));
        two.drawCell(0, UINT_MAX, 0, t, 50, 50, TZoom(zoom));
        two.drawCell(0, 0, UINT_MAX, t, 50, 50, TZoom(zoom));
        two.drawCell(0, 2, 0, t, 50, 50, TZoom(zoom));
        two.drawCellShadow(0, 5, 4, t, 50, 50, TZoom(zoom));
        two.draw(0, t, INT_MIN, INT_MAX, TZoom(zoom));
        two.draw(0, t, INT_MAX, INT_MIN, TZoom(zoom));
        two.drawCell(0, 0, 0, t, INT_MIN, INT_MIN, TZoom(zoom));
        EXPECT_EQ(real.all, untouched.all) << zoom;
        EXPECT_FALSE(none.hitTest(0, 0, 0, TZoom(zoom)));
        EXPECT_FALSE(none.hitTest(0, 20, 20, TZoom(zoom)));
    }
    EXPECT_FALSE(none.isAnimated());
    EXPECT_TRUE(two.isAnimated());
}

TEST_F(GuiObjectDrawTest, TownPictureFollowsCapitolAndCastle)
{
    struct Case {
        bool capitol, castle;
        const char *sprite;
    };
    const Case cases[] = {{false, false, "avctowr0.def"},
                          {false, true, "avctowx0.def"},
                          {true, true, "avctowz0.def"},
                          {true, false, "avctowz0.def"}};
    for (const Case &c : cases) {
        TGUITown town(makeTestTemplate(TOWN, 2), TPlayer(4));
        const TTown::TTypeTraits &traits = town.getTownTypeTraits();
        if (traits.getBuildingTraits(2).isDisallowed() || traits.getBuildingTraits(3).isDisallowed())
            GTEST_SKIP() << "the generated town type 2 has no capitol or castle";
        town.setBuildingStates(buildings(c.capitol, c.castle));
        for (bool shadow : {false, true}) {
            TPicture real(300, 200), want(300, 200);
            drawWhole(town, 9, shadow, targetOf(real), 280, 190, eZoom100);
            TSpriteRef s(c.sprite);
            guitest::referenceWholeSprite(*s.p, (9 + town.getAnimOffset()) % s.p->GetNumFrames(0), 0, shadow,
                                          akPlayerColor[5], 280, 190, want);
            EXPECT_EQ(real.all, want.all) << c.sprite << " shadow " << shadow;
        }
        EXPECT_EQ(town._getPSprite(), TSpriteRef(c.sprite).p);
    }
}

TEST_F(GuiObjectDrawTest, HitTestsReadTheShownFrameAtTheZoom)
{
    TGUIGenericObject obj(imageTemplate(1, 0, "gtwo.def"));
    // counters that show frames 0, 1 and 2 of the three
    const unsigned int off = obj.getAnimOffset();
    auto counterFor = [off](unsigned int frame) { return (frame + 3 * 1000 - off % 3) % 3; };
    struct Case {
        const char *what;
        unsigned int frame;
        int zoom, dx, dy;
        bool hit;
    };
    // Frame pixel (px, py) of the 64 x 64 sprite is dx = 63 - px, dy = 63 - py at zoom 0.
    const Case cases[] = {
        {"body", 0, 0, 33, 33, true},
        {"code 4 shadow", 0, 0, 58, 33, false},
        {"code 1 shadow", 0, 0, 62, 33, false},
        {"flag pixel", 0, 0, 48, 48, true},
        {"hole in the body", 0, 0, 21, 21, false},
        {"transparent right column", 0, 0, 0, 20, false},
        {"bottom-right pixel", 0, 0, 0, 0, false},
        {"body of frame 0 only", 0, 0, 50, 33, true},
        {"not body in frame 1", 1, 0, 50, 33, false},
        {"body again in frame 2 further right", 2, 0, 45, 33, true},
        {"right of the sprite", 0, 0, -1, 30, false},
        {"left of the sprite", 0, 0, 64, 30, false},
        {"below the sprite", 0, 0, 30, -1, false},
        {"above the sprite", 0, 0, 30, 64, false},
        {"far left", 0, 0, INT_MAX, 30, false},
        {"far right", 0, 0, INT_MIN, 30, false},
        {"far up and down", 0, 1, 5, INT_MIN, false},
        // zoom 1: dx = 8 tests column 64 - 2 * 9 = 46 (body), dx = 10 column 42 (the hole)
        {"half size body", 0, 1, 8, 10, true},
        {"half size hole", 0, 1, 10, 10, false},
        // zoom 2: column (16 - dx - 1) * 4
        {"quarter size body", 0, 2, 3, 3, true},
        {"quarter size shadow", 0, 2, 14, 4, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(obj.hitTest(counterFor(c.frame), c.dx, c.dy, TZoom(c.zoom)), c.hit) << c.what;
}

TEST_F(GuiObjectDrawTest, AHerosFlagCountsForHitTests)
{
    // (42, 42) of the hero's picture is in its hole; the flag sprite, aligned
    // at the same bottom-right corner, has a pixel of its cloth there.
    TGUINonRandomHero hero(imageTemplate(HERO, 3, "gtwo.def"), TPlayer(6), 2u);
    TGUIGenericObject plain(imageTemplate(1, 0, "gtwo.def"));
    TSpriteRef flag(flagSprite(6));
    const CSpriteFrame *f = flag.p->GetFrame(0, (0 + hero.getAnimOffset()) % flag.p->GetNumFrames(0));
    const int fx = 42 - (64 - flag.p->GetWidth()), fy = 42 - (64 - flag.p->GetHeight());
    ASSERT_GT(f->GetPixel(fx, fy), 4) << "the generated flag sprite changed";
    EXPECT_TRUE(hero.hitTest(0, 21, 21, eZoom100));
    EXPECT_FALSE(plain.hitTest(0, 21, 21, eZoom100));
}

TEST_F(GuiObjectDrawTest, MiniMapColoursAndOwnership)
{
    const TTerrainType grass = eTerrainGrass, water = TTerrainType(8);
    ASSERT_NE(akTerrainColors[grass].m_first, akTerrainColors[grass].m_second);
    struct Case {
        const char *what;
        std::function<TObjectPtr()> make;
        TTerrainType terrain;
        TColor colour;
        bool ownable;
    };
    const std::vector<Case> cases = {
        {"generic type 116", [] { return TObjectPtr(new TGUIGenericObject(imageTemplate(116, 0, "gone.def"))); }, grass,
         akTerrainColors[grass].m_second, false},
        {"generic type 160", [] { return TObjectPtr(new TGUIGenericObject(imageTemplate(160, 0, "gone.def"))); }, water,
         akTerrainColors[water].m_second, false},
        {"generic type 117", [] { return TObjectPtr(new TGUIGenericObject(imageTemplate(117, 0, "gone.def"))); }, grass,
         akTerrainColors[grass].m_first, false},
        {"monster", [] { return TObjectPtr(new TGUIStandardSpecializedObject<TMonster>(imageTemplate(MONSTER, 0, "gone.def"))); },
         water, akTerrainColors[water].m_first, false},
        {"prison", [] { return TObjectPtr(new TGUIPrison(imageTemplate(PRISON, 0, "gone.def"), THeroClass(1), 1u)); },
         grass, akTerrainColors[grass].m_first, false},
        {"mine of player 2",
         [] { return TObjectPtr(new TGUIOwnableSpecializedObject<TMine>(imageTemplate(MINE, 1, "gone.def"), TPlayer(2))); },
         grass, akPlayerColor[3], true},
        {"unowned lighthouse",
         [] { return TObjectPtr(new TGUIOwnableSpecializedObject<TMine>(imageTemplate(LIGHTHOUSE, 0, "gone.def"), ePlayerNone)); },
         grass, akPlayerColor[0], true},
        {"abandoned mine", [] { return TObjectPtr(new TGUIAbandonedMine(imageTemplate(MINE, 7, "gone.def"))); }, water,
         akPlayerColor[0], true},
        {"generator of player 6",
         [] { return TObjectPtr(new TGUIGenerator(imageTemplate(CREATURE_GENERATOR_1, 0, "gone.def"), TPlayer(6))); },
         grass, akPlayerColor[7], true},
        {"generator nobody owns",
         [] { return TObjectPtr(new TGUIGenerator(imageTemplate(CREATURE_GENERATOR_1, 7, "gone.def"), TPlayer(6))); },
         grass, akTerrainColors[grass].m_first, false},
        {"hero of player 0", [] { return TObjectPtr(new TGUINonRandomHero(imageTemplate(HERO, 3, "gone.def"), TPlayer(0), 2u)); },
         grass, akPlayerColor[1], true},
        {"random hero of player 7",
         [] { return TObjectPtr(new TGUIRandomHero(imageTemplate(RANDOM_HERO, 0, "gone.def"), TPlayer(7))); }, grass,
         akPlayerColor[8], true},
        {"town of player 4", [] { return TObjectPtr(new TGUITown(makeTestTemplate(TOWN, 1), TPlayer(4))); }, water,
         akPlayerColor[5], true},
        {"unowned town", [] { return TObjectPtr(new TGUITown(makeTestTemplate(TOWN, 1), ePlayerNone)); }, water,
         akPlayerColor[0], true},
    };
    for (const Case &c : cases) {
        TObjectPtr p = c.make();
        EXPECT_EQ(gui(p).miniMapColor(c.terrain), c.colour) << c.what;
        EXPECT_EQ(gui(p).isOwnable(), c.ownable) << c.what;
    }
}

TEST_F(GuiObjectDrawTest, AnimatedWhenTheShownSpriteHasSeveralFrames)
{
    struct Case {
        const char *what;
        std::function<TObjectPtr()> make;
        bool animated;
    };
    const std::vector<Case> cases = {
        {"one frame", [] { return TObjectPtr(new TGUIGenericObject(imageTemplate(1, 0, "gone.def"))); }, false},
        {"three frames", [] { return TObjectPtr(new TGUIStandardSpecializedObject<TSign>(imageTemplate(SIGN, 0, "gtwo.def"))); },
         true},
        {"hero with a one-frame picture and a waving flag",
         [] { return TObjectPtr(new TGUINonRandomHero(imageTemplate(HERO, 3, "gone.def"), TPlayer(0), 2u)); }, true},
        {"town with a one-frame picture", [] { return TObjectPtr(new TGUITown(makeTestTemplate(TOWN, 0), TPlayer(1))); },
         false},
    };
    for (const Case &c : cases) {
        TObjectPtr p = c.make();
        EXPECT_EQ(gui(p).isAnimated(), c.animated) << c.what;
    }
}

// Animation offsets are drawn at creation and kept by copies, so objects
// placed one after the other usually differ while a copy never does.
TEST_F(GuiObjectDrawTest, AnimationOffsetsDifferBetweenObjectsAndStayWithCopies)
{
    std::srand(12345);
    std::vector<unsigned int> offsets;
    for (int i = 0; i < 16; ++i) {
        TGUIGenericObject obj(imageTemplate(1, 0, "gtwo.def"));
        TGUIGenericObject copy(obj);
        EXPECT_EQ(copy.getAnimOffset(), obj.getAnimOffset());
        offsets.push_back(obj.getAnimOffset());
    }
    std::sort(offsets.begin(), offsets.end());
    EXPECT_GT(std::unique(offsets.begin(), offsets.end()) - offsets.begin(), 4);
}

// Records which of the edit context's operations an object calls.
class TRecordingContext : public TGUIGameObject::TEditContext {
public:
    std::string called;
    unsigned int id = 0;
    bool answer = true;

#define CV_RECORD(T)                                                                                              \
    bool onEditProperties(T *, unsigned int objID) override                                                      \
    {                                                                                                            \
        called = #T;                                                                                             \
        id = objID;                                                                                              \
        return answer;                                                                                           \
    }
    CV_RECORD(TGameObject)
    CV_RECORD(TNonRandomHero)
    CV_RECORD(TRandomHero)
    CV_RECORD(TPrison)
    CV_RECORD(TTown)
    CV_RECORD(TEvent)
    CV_RECORD(TMonster)
    CV_RECORD(TFlaggableObject)
    CV_RECORD(TAbandonedMine)
    CV_RECORD(TGarrison)
    CV_RECORD(TSign)
    CV_RECORD(TGameArtifact)
    CV_RECORD(TSpellScroll)
    CV_RECORD(TGameResource)
    CV_RECORD(TBlackBox)
    CV_RECORD(TScholar)
    CV_RECORD(TSeersHut)
    CV_RECORD(THolyGrail)
    CV_RECORD(TShrine)
#undef CV_RECORD
};

TEST_F(GuiObjectDrawTest, EditOpensTheEditorOfTheModelClass)
{
    struct Case {
        std::function<TObjectPtr()> make;
        const char *editor;
    };
    const std::vector<Case> cases = {
        {[] { return TObjectPtr(new TGUINonRandomHero(makeTestTemplate(HERO, 3), TPlayer(0), 2u)); }, "TNonRandomHero"},
        {[] { return TObjectPtr(new TGUIRandomHero(makeTestTemplate(RANDOM_HERO, 0), TPlayer(0))); }, "TRandomHero"},
        {[] { return TObjectPtr(new TGUIPrison(makeTestTemplate(PRISON, 0), THeroClass(2), 1u)); }, "TPrison"},
        {[] { return TObjectPtr(new TGUITown(makeTestTemplate(TOWN, 0), TPlayer(0))); }, "TTown"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TEvent>(makeTestTemplate(EVENT, 0))); }, "TEvent"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TMonster>(makeTestTemplate(MONSTER, 0))); }, "TMonster"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TSign>(makeTestTemplate(OCEAN_BOTTLE, 0))); }, "TSign"},
        {[] { return TObjectPtr(new TGUIOwnableSpecializedObject<TFlaggableObject>(makeTestTemplate(SHIPYARD, 0), TPlayer(1))); },
         "TFlaggableObject"},
        {[] { return TObjectPtr(new TGUIOwnableSpecializedObject<TMine>(makeTestTemplate(MINE, 0), TPlayer(1))); },
         "TFlaggableObject"},
        {[] { return TObjectPtr(new TGUIAbandonedMine(makeTestTemplate(MINE, 7))); }, "TAbandonedMine"},
        {[] { return TObjectPtr(new TGUIGenerator(makeTestTemplate(CREATURE_GENERATOR_1, 0), TPlayer(1))); },
         "TFlaggableObject"},
        {[] { return TObjectPtr(new TGUIOwnableSpecializedObject<TGarrison>(makeTestTemplate(GARRISON, 0), TPlayer(1))); },
         "TGarrison"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TGameArtifact>(makeTestTemplate(ARTIFACT, 0))); },
         "TGameArtifact"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TSpellScroll>(makeTestTemplate(SPELL_SCROLL, 0))); },
         "TSpellScroll"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TGameResource>(makeTestTemplate(RESOURCE, 0))); },
         "TGameResource"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TBlackBox>(makeTestTemplate(BLACK_BOX, 0))); }, "TBlackBox"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TScholar>(makeTestTemplate(SCHOLAR, 0))); }, "TScholar"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TSeersHut>(makeTestTemplate(SEER, 0))); }, "TSeersHut"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<THolyGrail>(makeTestTemplate(HOLY_GRAIL, 0))); },
         "THolyGrail"},
        {[] { return TObjectPtr(new TGUIStandardSpecializedObject<TShrine>(makeTestTemplate(SHRINE2, 0))); }, "TShrine"},
    };
    for (const Case &c : cases) {
        TObjectPtr p = c.make();
        TGUIGameObject *obj = dynamic_cast<TGUIGameObject *>(p.get());
        TRecordingContext context;
        EXPECT_TRUE(obj->edit(&context, 17)) << c.editor;
        EXPECT_EQ(context.called, c.editor);
        EXPECT_EQ(context.id, 17u);
        context.answer = false;
        EXPECT_FALSE(obj->edit(&context, 3)) << c.editor;
    }
    // The generic editor and that of generators nobody owns only say that
    // there is nothing to edit.
    TObjectPtr generic(new TGUIGenericObject(makeTestTemplate(1, 0)));
    TObjectPtr unowned(new TGUIGenerator(makeTestTemplate(CREATURE_GENERATOR_1, 7), TPlayer(1)));
    for (const TObjectPtr *pp : {&generic, &unowned}) {
        const TObjectPtr &p = *pp;
        TRecordingContext context;
        context.answer = false;
        EXPECT_FALSE(dynamic_cast<TGUIGameObject *>(p.get())->edit(&context, 5));
        EXPECT_EQ(context.called, "TGameObject");
    }
}

TEST_F(GuiObjectDrawTest, ACustomizedObjectWarnsOncePerDrawAndAnchorCell)
{
    TGUIStandardSpecializedObject<TMonster> plain(imageTemplate(MONSTER, 0, "gone.def"));
    TGUIStandardSpecializedObject<TMonster> custom(imageTemplate(MONSTER, 0, "gone.def"));
    custom.setQuantity(12);
    ASSERT_TRUE(custom.isCustomized());
    auto count = [](const std::string &text, const std::string &what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    for (const TGUIGameObject *obj : {static_cast<const TGUIGameObject *>(&plain), static_cast<const TGUIGameObject *>(&custom)}) {
        const size_t per = obj == &custom ? 1 : 0;
        TPicture real(100, 80), want(100, 80);
        testing::internal::CaptureStderr();
        obj->draw(0, targetOf(real), 50, 50, eZoom100);
        obj->drawCell(0, 0, 0, targetOf(real), 50, 50, eZoom100);
        obj->drawCell(0, 1, 0, targetOf(real), 18, 50, eZoom100);
        const bool hit = obj->hitTest(0, 31, 31, eZoom100); // a shadow pixel: misses
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(hit);
        EXPECT_EQ(count(log, "NO CHECK MARK."), 2 * per);
        EXPECT_EQ(count(log, "GUIGameObject:601 (hitTest()) not fully implemented."), per);
    }
}

} // namespace
