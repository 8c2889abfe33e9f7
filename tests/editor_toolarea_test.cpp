// The tool area's windows on the display: the object palette (slot lists,
// availability per player drawn white or dimmed on black, hover names,
// clicks, per-slot scroll positions, pictures fitted into their cells) and
// the mini map (its picture against the map's terrain and owner colours,
// the view outline, the red cross without a map, clicks and drags that
// centre the view, clamped at the map's edges).
//
// The windows are made on a second copy of the main window built from the
// interface description without its handlers, so that the test alone
// drives them (through its own client and controller).

#include "GUIObjectFactory.h"
#include "MiniMapWnd.h"
#include "ObjectPaletteWnd.h"
#include "ToolkitWnd.h"
#include "cppbridge.h"
#include "mapeditor.h"

#include "GameGen.h"
#include "GenObjectKinds.h"
#include "support/MapBuilder.h"
#include "support/MapPainting.h"
#include "support/TempFolder.h"
#include "support/TestMapFactory.h"
#include "support/gui/GuiTest.h"

#include "Colors.h"
#include "GameMap.h"
#include "Hero.h"
#include "Town.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// The first button pressed or released where the pointer is (XTEST); its
// X headers come last, after the test framework's.
void xtestButton1(bool bPress);

namespace {

// ---------------------------------------------------------------- set-up

GladeXML *ownTree = nullptr;

GtkWidget *own(const char *name)
{
    GtkWidget *w = glade_xml_get_widget(ownTree, name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The palette's client: answers from a map for the chosen player, records
// what is grabbed.
class TTestToolkitClient : public TToolkitWndClient {
public:
    bool onToolkitCanCreateObject(TToolkitWnd *, const TObjectType &type) override
    {
        ++m_numAsked;
        return m_pMap->canCreate(type, m_player);
    }
    void onToolkitGrabObject(TToolkitWnd *, const TObjectType &type) override { m_grabbed.push_back(&type); }

    const TGameMap *m_pMap = nullptr;
    TPlayer m_player = ePlayerNone;
    unsigned m_numAsked = 0;
    std::vector<const TObjectType *> m_grabbed;
};

// The mini map's controller: moves the mini map where it is asked to, as
// the map view does.
class TTestController : public TMapViewingWnd::TController {
public:
    void onMoveMapViewRect(TMapViewingWnd *, const CPoint &topLeft) override
    {
        m_moves.push_back(topLeft);
        m_pMiniMap->moveViewRect(topLeft);
    }
    void onSizeMapViewRect(TMapViewingWnd *, const CSize &) override {}

    TMiniMapWnd *m_pMiniMap = nullptr;
    std::vector<CPoint> m_moves;
};

struct TWorld {
    TRecordingMapClient mapClient;
    TGUIGameObjectFactory factory;
    std::unique_ptr<TGameMap> heroMap; // 8 heroes of player 0
    TTestToolkitClient toolkitClient;
    TTestController controller;
    std::unique_ptr<TToolkitWnd> toolkit;
    std::unique_ptr<TMiniMapWnd> miniMap;
};
TWorld *world = nullptr;

TObjectPaletteWnd &palette() { return *world->toolkit->getObjPal(); }
TMiniMapWnd &miniMap() { return *world->miniMap; }

CPoint eventPoint(double x, double y) { return CPoint(static_cast<int>(x), static_cast<int>(y)); }

// The handlers the main window gives these windows, here bound to the
// test's own windows.
void connectPalette(GtkWidget *area, GtkAdjustment *adjust)
{
    g_signal_connect(area, "configure_event", G_CALLBACK(+[](GtkWidget *, GdkEventConfigure *e, gpointer) -> gboolean {
                         palette().OnSize(0, e->width, e->height);
                         return FALSE;
                     }), nullptr);
    g_signal_connect(area, "expose_event", G_CALLBACK(+[](GtkWidget *, GdkEventExpose *e, gpointer) -> gboolean {
                         CRect r;
                         CRect::gdk_rectangle_to_CRect(&e->area, &r);
                         palette().OnPaint(r);
                         return FALSE;
                     }), nullptr);
    g_signal_connect(area, "motion_notify_event",
                     G_CALLBACK(+[](GtkWidget *, GdkEventMotion *e, gpointer) -> gboolean {
                         palette().OnMouseMove(0, eventPoint(e->x, e->y));
                         return FALSE;
                     }), nullptr);
    g_signal_connect(area, "leave_notify_event",
                     G_CALLBACK(+[](GtkWidget *, GdkEventCrossing *, gpointer) -> gboolean {
                         palette().OnMouseLeave();
                         return FALSE;
                     }), nullptr);
    g_signal_connect(area, "button_press_event",
                     G_CALLBACK(+[](GtkWidget *, GdkEventButton *e, gpointer) -> gboolean {
                         if (e->button == 1)
                             palette().OnLButtonDown(e->state, eventPoint(e->x, e->y));
                         return FALSE;
                     }), nullptr);
    g_signal_connect(adjust, "value-changed",
                     G_CALLBACK(+[](GtkAdjustment *, gpointer) { palette().OnVScroll(42); }), nullptr);
}

void connectMiniMap(GtkWidget *area)
{
    g_signal_connect(area, "configure_event", G_CALLBACK(+[](GtkWidget *, GdkEventConfigure *e, gpointer) -> gboolean {
                         miniMap().OnSize(0, e->width, e->height);
                         return FALSE;
                     }), nullptr);
    g_signal_connect(area, "expose_event", G_CALLBACK(+[](GtkWidget *, GdkEventExpose *e, gpointer) -> gboolean {
                         CRect r;
                         CRect::gdk_rectangle_to_CRect(&e->area, &r);
                         miniMap().OnPaint(r);
                         return TRUE;
                     }), nullptr);
    g_signal_connect(area, "button_press_event",
                     G_CALLBACK(+[](GtkWidget *, GdkEventButton *e, gpointer) -> gboolean {
                         if (e->button == 1)
                             miniMap().OnLButtonDown(e->state, eventPoint(e->x, e->y));
                         return FALSE;
                     }), nullptr);
    g_signal_connect(area, "button_release_event",
                     G_CALLBACK(+[](GtkWidget *, GdkEventButton *e, gpointer) -> gboolean {
                         if (e->button == 1)
                             miniMap().OnLButtonUp(e->state, eventPoint(e->x, e->y));
                         return FALSE;
                     }), nullptr);
    g_signal_connect(area, "motion_notify_event",
                     G_CALLBACK(+[](GtkWidget *, GdkEventMotion *e, gpointer) -> gboolean {
                         miniMap().OnMouseMove(0, eventPoint(e->x, e->y));
                         return FALSE;
                     }), nullptr);
    g_signal_connect(area, "enter_notify_event",
                     G_CALLBACK(+[](GtkWidget *, GdkEventCrossing *, gpointer) -> gboolean {
                         miniMap().OnMouseEnter();
                         return FALSE;
                     }), nullptr);
}

class ToolAreaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        requireDisplay();
        startEditorForTests();
        if (world)
            return;
        world = new TWorld;
        // A map on which player 0 has as many heroes as a player may have.
        world->heroMap.reset(new TGameMap(&world->mapClient, &world->factory, 0, false));
        paintTestLevel(world->heroMap.get(), false, eTerrainGrass);
        for (int i = 0; i < 8; ++i)
            placeTestObject(world->heroMap.get(), THero::s_akClassTraits[i].m_objType, 3 + 4 * i, 10, TPlayer(0));
        world->toolkitClient.m_pMap = world->heroMap.get();

        const std::string file = editorSourceFolder() + "/corvanth-level-editor.glade";
        ownTree = glade_xml_new(file.c_str(), "MainWindow", nullptr);
        ASSERT_NE(ownTree, nullptr);
        // The windows look their widgets up in the loaded description.
        GladeXML *const saved = xml_obj;
        xml_obj = ownTree;
        world->toolkit.reset(new TToolkitWnd(nullptr, &world->toolkitClient));
        world->miniMap.reset(
            new TMiniMapWnd(own("minimapwnd"), &world->controller, world->heroMap.get(), false));
        xml_obj = saved;
        world->controller.m_pMiniMap = world->miniMap.get();
        connectPalette(own("objpalettewnd"), gtk_range_get_adjustment(GTK_RANGE(own("objpalettevscroll"))));
        connectMiniMap(own("minimapwnd"));

        gtk_widget_hide(testWidget("MainWindow"));
        gtk_notebook_set_current_page(GTK_NOTEBOOK(own("toolnotebook")), 4);
        gtk_widget_show(own("MainWindow"));
        ASSERT_TRUE(pumpUntil([] {
            return palette().getPictureHeight() > 0 && miniMap().getPictureWidth() > 0 &&
                   isOnScreen(own("objpalettewnd")) && isOnScreen(own("minimapwnd"));
        }));
        // Pixels are read back from X windows of their own.
        gdk_window_ensure_native(gtk_widget_get_window(own("objpalettewnd")));
        gdk_window_ensure_native(gtk_widget_get_window(own("minimapwnd")));
        pumpPending();
    }

    static GtkWidget *paletteArea() { return own("objpalettewnd"); }
    static GtkWidget *miniMapArea() { return own("minimapwnd"); }
    static GtkAdjustment *paletteAdjustment()
    {
        return gtk_range_get_adjustment(GTK_RANGE(own("objpalettevscroll")));
    }
    static std::string nameLabel() { return gtk_label_get_text(GTK_LABEL(own("objnamelabel"))); }

    // The window's pixels equal the picture the window holds, widened.
    static void expectShown(GtkWidget *w, const std::vector<uint16_t> &picture, int width, int height)
    {
        pumpPending();
        const std::vector<uint32_t> rgb = readBackRgb(w, 0, 0, width, height);
        ASSERT_EQ(rgb.size(), picture.size());
        int bad = 0;
        for (size_t i = 0; i < rgb.size() && bad < 5; ++i)
            if (rgb[i] != widen565(picture[i])) {
                ADD_FAILURE() << "pixel " << i % width << "," << i / width << " shows " << std::hex << rgb[i]
                              << " for " << widen565(picture[i]);
                ++bad;
            }
    }
};

// ---------------------------------------------------------------- palette

uint16_t palettePixel(int x, int y)
{
    return palette().getPicture()[static_cast<size_t>(y) * 198 + x];
}

TEST_F(ToolAreaTest, PaletteSlotsListTheTableThenTheHeroClasses)
{
    for (int slot = 0; slot < kNumObjectSlots; ++slot) {
        std::vector<const TObjectType *> expected;
        for (const TObjectType &t : *kObjectTypeTable)
            if (objectTypeInSlot(t, TObjectSlot(slot)))
                expected.push_back(&t);
        if (slot == eSlotHeroes)
            for (int c = 0; c < THero::kNumClassTraits; ++c)
                expected.push_back(&THero::s_akClassTraits[c].m_objType);
        EXPECT_EQ(palette().getSlotTypes(TObjectSlot(slot)), expected) << "slot " << slot;
        // Every template has a name from the table its type and subtype
        // point into, and shows once: the hero classes come from their own
        // table only, not from the palette's table as well.
        std::set<std::tuple<std::string, int, int>> seen;
        for (const TObjectType *t : expected) {
            EXPECT_FALSE(TObjectPaletteWnd::templateName(*t).empty())
                << "type " << t->getType() << " subtype " << t->getExtra();
            EXPECT_TRUE(seen.insert(std::make_tuple(t->getImageName(), t->getType(), t->getExtra())).second)
                << "slot " << slot << " shows " << t->getImageName() << " twice";
        }
    }
}

TEST_F(ToolAreaTest, PaletteNamesComeFromTheTableOfTheTypeAndRefuseWhatLiesOutside)
{
    struct TCase {
        int type, extra;
        std::string expected;
    };
    const TCase cases[] = {
        {ARTIFACT, 3, akArtifactTraits[3].m_name},
        {HERO, 15, THero::s_akClassTraits[15].m_name},
        {MONSTER, 117, akCreatureTypeTraits[117].m_singularName},
        {TOWN, 7, TTown::s_akTypeTraits[7].m_name},
        {RANDOM_HERO, 0, akAdvObjectTypeTraits[RANDOM_HERO].m_name},
        // Outside the tables: no name, nothing read past their ends.
        {ARTIFACT, 127, ""},
        {ARTIFACT, -1, ""},
        {HERO, 16, ""},
        {CREATURE_GENERATOR_1, 59, ""},
        {CREATURE_GENERATOR_4, 2, ""},
        {MINE, 8, ""},
        {RESOURCE, 7, ""},
        {TOWN, 8, ""},
        {165, 0, ""},
    };
    for (const TCase &c : cases) {
        TObjectType t;
        t.setType(c.type).setExtra(c.extra);
        EXPECT_EQ(TObjectPaletteWnd::templateName(t), c.expected) << c.type << "/" << c.extra;
    }
}

TEST_F(ToolAreaTest, PaletteShowsAndDimsTemplatesAsThePlayerMayCreateThem)
{
    world->toolkit->showObjectPalette(eSlotHeroes);
    const std::vector<const TObjectType *> &types = palette().getSlotTypes(eSlotHeroes);
    ASSERT_GE(types.size(), 17u);
    std::vector<uint16_t> heroCellOfPlayer[3];
    for (int p : {-1, 0, 1, 2}) {
        world->toolkitClient.m_player = TPlayer(p);
        world->toolkit->setPlayer(TPlayer(p));
        pumpPending();
        ASSERT_LT(palette().getFirstTool(), palette().getEndTool());
        unsigned available = 0;
        for (int i = palette().getFirstTool(); i < palette().getEndTool(); ++i) {
            const TObjectType &t = *types[i];
            const bool bCan = world->heroMap->canCreate(t, TPlayer(p));
            EXPECT_EQ(palette().getBCanCreate(i), bCan) << "player " << p << " cell " << i;
            // The cell's border shows white for a template that may be
            // created and black for one that may not.
            const int row = i / 3 - palette().getFirstTool() / 3, col = i % 3;
            if (row * 66 >= palette().getPictureHeight())
                continue;
            EXPECT_EQ(palettePixel(col * 66, row * 66), bCan ? 0xFFFF : 0x0000) << "player " << p << " cell " << i;
            if (t.getType() == HERO || t.getType() == RANDOM_HERO)
                available += bCan;
        }
        // Player 0 has all the heroes a player may have, and without a
        // player no hero can be made; others may (prisons are no one's).
        if (p <= 0)
            EXPECT_EQ(available, 0u) << p;
        else
            EXPECT_GT(available, 0u) << p;
        if (p >= 1) {
            // The same hero in another player's colour: the slot's first
            // hero (after the table's templates of the slot, the prison).
            const int hero = static_cast<int>(std::find_if(types.begin(), types.end(), [](const TObjectType *t) {
                                                   return t->getType() == HERO;
                                               }) -
                                               types.begin());
            ASSERT_LT(hero, 3) << "the first hero is not in the first row";
            std::vector<uint16_t> cell;
            for (int y = 0; y < 66; ++y)
                for (int x = 0; x < 66; ++x)
                    cell.push_back(palettePixel(66 * hero + x, y));
            heroCellOfPlayer[p] = cell;
        }
        expectShown(paletteArea(), palette().getPicture(), 198, palette().getPictureHeight());
    }
    EXPECT_NE(heroCellOfPlayer[1], heroCellOfPlayer[2]);
    world->toolkitClient.m_player = ePlayerNone;
    world->toolkit->setPlayer(ePlayerNone);
}

TEST_F(ToolAreaTest, PaletteFitsPicturesIntoTheirCells)
{
    struct TCase {
        int w, h, fw, fh;
    };
    const TCase cases[] = {
        {96, 64, 64, 42}, {32, 32, 32, 32}, {64, 96, 42, 64}, {64, 64, 64, 64},
        {198, 3, 64, 1},  {1, 300, 1, 64},  {500, 400, 64, 51}, {65, 65, 64, 64},
    };
    for (const TCase &c : cases) {
        const CSize s = TObjectPaletteWnd::fitPicture(c.w, c.h);
        EXPECT_EQ(s.cx, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(s.cy, c.fh) << c.w << "x" << c.h;
    }
}

// The slot with the most templates, and one with a number of them that
// leaves the last row short.
TObjectSlot largestSlot()
{
    int best = 0;
    for (int s = 1; s < kNumObjectSlots; ++s)
        if (palette().getSlotTypes(TObjectSlot(s)).size() > palette().getSlotTypes(TObjectSlot(best)).size())
            best = s;
    return TObjectSlot(best);
}

TEST_F(ToolAreaTest, PaletteCellsPastTheLastTemplateAreBlackAndDoNothing)
{
    int slot = -1;
    for (int s = 0; s < kNumObjectSlots && slot < 0; ++s) {
        const size_t n = palette().getSlotTypes(TObjectSlot(s)).size();
        if (n % 3 != 0 && n < 15)
            slot = s;
    }
    ASSERT_GE(slot, 0) << "no slot with a short last row";
    world->toolkit->showObjectPalette(TObjectSlot(slot));
    const int n = static_cast<int>(palette().getSlotTypes(TObjectSlot(slot)).size());
    for (int i = n; i < (n + 2) / 3 * 3; ++i) {
        const int x = (i % 3) * 66, y = (i / 3) * 66;
        EXPECT_EQ(palettePixel(x + 33, y + 33), 0x0000) << i;
        EXPECT_EQ(palettePixel(x, y), 0x0000) << i;
        EXPECT_EQ(palette().hitTest(CPoint(x + 10, y + 10)), -1);
    }
    // Below the last row there are only cells past the last template.
    const int below = (n + 2) / 3 * 66 + 2;
    if (below < palette().getPictureHeight()) {
        EXPECT_EQ(palettePixel(100, below), 0x0000);
    }
    expectShown(paletteArea(), palette().getPicture(), 198, palette().getPictureHeight());

    const size_t grabbed = world->toolkitClient.m_grabbed.size();
    palette().OnLButtonDown(0, CPoint(((n % 3) * 66) + 5, (n / 3) * 66 + 5));
    palette().OnLButtonDown(0, CPoint(198, 5));
    palette().OnLButtonDown(0, CPoint(-1, 5));
    EXPECT_EQ(world->toolkitClient.m_grabbed.size(), grabbed);
}

TEST_F(ToolAreaTest, PaletteHoverNamesTheTemplateAndAClickGrabsIt)
{
    const TObjectSlot slot = largestSlot();
    world->toolkit->showObjectPalette(slot);
    pumpPending();
    const std::vector<const TObjectType *> &types = palette().getSlotTypes(slot);
    ASSERT_GE(types.size(), 5u);
    struct TCase {
        int x, y, index;
    };
    const TCase cases[] = {{10, 10, 0}, {70, 10, 1}, {140, 60, 2}, {5, 70, 3}, {100, 100, 4}};
    int rx, ry;
    gdk_window_get_origin(gtk_widget_get_window(paletteArea()), &rx, &ry);
    for (const TCase &c : cases) {
        xtestMoveTo(rx + c.x, ry + c.y);
        ASSERT_TRUE(pumpUntil([&] { return palette().getHoverTool() == c.index; })) << c.index;
        EXPECT_EQ(nameLabel(), gameTextToUtf8(TObjectPaletteWnd::templateName(*types[c.index]).c_str()));
    }
    // Leaving the palette empties the label.
    xtestMoveTo(rx + 400, ry - 60);
    ASSERT_TRUE(pumpUntil([] { return palette().getHoverTool() == -1; }));
    EXPECT_EQ(nameLabel(), "");

    // A click grabs the template under the pointer, available or not.
    world->toolkitClient.m_grabbed.clear();
    xtestClick(paletteArea(), 140, 80);
    ASSERT_TRUE(pumpUntil([] { return !world->toolkitClient.m_grabbed.empty(); }));
    EXPECT_EQ(world->toolkitClient.m_grabbed.front(), types[5]);
}

TEST_F(ToolAreaTest, PaletteKeepsEachSlotsScrollPosition)
{
    const TObjectSlot big = largestSlot();
    const TObjectSlot other = big == eSlotHeroes ? eSlotTowns : eSlotHeroes;
    world->toolkit->showObjectPalette(big);
    const int rows = static_cast<int>((palette().getSlotTypes(big).size() + 2) / 3);
    const int height = palette().getPictureHeight();
    ASSERT_GT(rows * 66, height + 132) << "the largest slot does not scroll two rows";
    GtkAdjustment *adj = paletteAdjustment();
    EXPECT_EQ(gtk_adjustment_get_upper(adj), rows * 66 - 1);
    EXPECT_EQ(gtk_adjustment_get_page_size(adj), height);

    gtk_adjustment_set_value(adj, 140);
    pumpPending();
    EXPECT_EQ(palette().getScrollPos(big), 140);
    EXPECT_EQ(palette().getFirstTool(), 6);
    // The first visible cell shows template 6, 8 pixels above the top.
    const int hit = palette().hitTest(CPoint(5, 0));
    EXPECT_EQ(hit, 6);
    expectShown(paletteArea(), palette().getPicture(), 198, height);

    world->toolkit->showObjectPalette(other);
    EXPECT_EQ(gtk_adjustment_get_value(adj), palette().getScrollPos(other));
    world->toolkit->showObjectPalette(big);
    EXPECT_EQ(gtk_adjustment_get_value(adj), 140);
    EXPECT_EQ(palette().getScrollPos(big), 140);
    EXPECT_EQ(palette().getFirstTool(), 6);

    // The end of the range holds the last row at the bottom.
    gtk_adjustment_set_value(adj, gtk_adjustment_get_upper(adj) - height + 1);
    pumpPending();
    const int last = static_cast<int>(palette().getSlotTypes(big).size()) - 1;
    EXPECT_EQ(palette().getEndTool(), last + 1);
    gtk_adjustment_set_value(adj, 0);
    pumpPending();
}

// ---------------------------------------------------------------- mini map

uint16_t miniPixel(int x, int y)
{
    return miniMap().getPicture()[static_cast<size_t>(y) * miniMap().getPictureWidth() + x];
}

// The expected picture: every cell's colour over its pixel rectangle.
std::vector<uint16_t> expectedMiniMap(const TGameMap &map, bool bSecond)
{
    const int n = static_cast<int>(map.getWidth());
    std::vector<uint16_t> out(144 * 144, 0xFFFF);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const uint16_t c = convert555to565(TMiniMapWnd::cellColor(map, bSecond, x, y));
            for (int py = y * 144 / n; py < (y + 1) * 144 / n; ++py)
                for (int px = x * 144 / n; px < (x + 1) * 144 / n; ++px)
                    out[py * 144 + px] = c;
        }
    return out;
}

TEST_F(ToolAreaTest, MiniMapPictureHasEveryCellsColour)
{
    ASSERT_EQ(miniMap().getPictureWidth(), 144);
    ASSERT_EQ(miniMap().getPictureHeight(), 144);
    for (TGameMap::TSize size = 0; size < 4; ++size) {
        TRecordingMapClient client;
        TGameMap map = buildSeededMap(&client, &world->factory, size, true, 200, 11 + size);
        for (bool bSecond : {false, true}) {
            miniMap().setMapLayer(&map, bSecond);
            miniMap().OnPaint();
            const std::vector<uint16_t> expected = expectedMiniMap(map, bSecond);
            EXPECT_EQ(miniMap().getPicture(), expected) << "size " << map.getWidth() << " level " << bSecond;
            expectShown(miniMapArea(), miniMap().getPicture(), 144, 144);
            // Cells of 4, 2, 1 or 2 and 1, and 1 pixel.
            const int n = static_cast<int>(map.getWidth());
            if (n == 36) {
                EXPECT_EQ(miniPixel(4, 4), miniPixel(7, 7));
            }
        }
        miniMap().setMapLayer(world->heroMap.get(), false);
        miniMap().OnPaint();
    }
}

TEST_F(ToolAreaTest, MiniMapColoursTerrainObjectsAndOwners)
{
    ASSERT_NE(akTerrainColors[eTerrainGrass].m_first, akTerrainColors[eTerrainGrass].m_second);
    TRecordingMapClient client;
    TGameMap map(&client, &world->factory, 0, false);
    paintTestLevel(&map, false, eTerrainGrass);
    const TObjectType shrub = makeFootprintTemplate(116, 0, {"PB"});   // second terrain colour where blocked
    const TObjectType stone = makeFootprintTemplate(OBELISK, 0, {"B"}); // first terrain colour
    const TObjectType mine = makeFootprintTemplate(MINE, 0, {"B"});
    placeTestObject(&map, shrub, 5, 5);
    placeTestObject(&map, shrub, 10, 10);
    placeTestObject(&map, mine, 10, 10, TPlayer(2));
    placeTestObject(&map, mine, 12, 10, TPlayer(5));
    placeTestObject(&map, shrub, 12, 10);
    placeTestObject(&map, stone, 14, 10);
    placeTestObject(&map, shrub, 14, 10);
    placeTestObject(&map, shrub, 16, 10);
    placeTestObject(&map, stone, 16, 10);
    placeTestObject(&map, mine, 18, 10);

    const TColor first = akTerrainColors[eTerrainGrass].m_first, second = akTerrainColors[eTerrainGrass].m_second;
    // The colour of the blocking object listed last at a cell.
    auto lastListed = [&](unsigned x, unsigned y) {
        const TGameMap::TLayer &l = map.getLayer(false);
        const TMapLayerObjectID id = l.getObjectIDAtCell(x, y, l.getNumObjectIDsAtCell(x, y) - 1);
        return l.getObject(id).getType() == 116 ? second : first;
    };
    struct TCase {
        const char *what;
        unsigned x, y;
        TColor colour;
    };
    const TCase cases[] = {
        {"plain terrain", 1, 1, first},
        {"only the passable part of an object", 4, 5, first},
        {"the blocked part of an object", 5, 5, second},
        {"an owned object placed over another", 10, 10, akPlayerColor[3]},
        {"an owned object placed under another", 12, 10, akPlayerColor[6]},
        {"two objects that no one owns", 14, 10, lastListed(14, 10)},
        {"the same two the other way round", 16, 10, lastListed(16, 10)},
        {"an ownable object without owner", 18, 10, akPlayerColor[0]},
    };
    EXPECT_NE(lastListed(14, 10), lastListed(16, 10));
    miniMap().setMapLayer(&map, false);
    miniMap().OnPaint();
    for (const TCase &c : cases) {
        EXPECT_EQ(TMiniMapWnd::cellColor(map, false, c.x, c.y), c.colour) << c.what;
        EXPECT_EQ(miniPixel(c.x * 4 + 1, c.y * 4 + 2), convert555to565(c.colour)) << c.what;
    }
    expectShown(miniMapArea(), miniMap().getPicture(), 144, 144);
    miniMap().setMapLayer(world->heroMap.get(), false);
}

TEST_F(ToolAreaTest, MiniMapOutlineInvertsWhatLiesBeneathAndMovesAlone)
{
    miniMap().setMapLayer(world->heroMap.get(), false);
    miniMap().OnPaint();
    const std::vector<uint16_t> cells = miniMap().getPicture();
    miniMap().sizeViewRect(CSize(9, 9));
    miniMap().moveViewRect(CPoint(9, 9));
    pumpPending();
    // Outline from pixel 36 to 71 on each side, dashes of 4 pixels.
    struct TCase {
        int x, y;
        bool inverted;
    };
    const TCase cases[] = {{36, 36, true}, {39, 36, true}, {40, 36, false}, {44, 36, true}, {71, 36, true},
                           {37, 37, false}, {50, 50, false}, {35, 36, false}, {72, 72, false}};
    for (const TCase &c : cases) {
        const uint16_t under = cells[c.y * 144 + c.x];
        EXPECT_EQ(miniPixel(c.x, c.y), c.inverted ? static_cast<uint16_t>(~under) : under) << c.x << "," << c.y;
    }
    expectShown(miniMapArea(), miniMap().getPicture(), 144, 144);

    // Moving the view puts back what lay under the old outline.
    miniMap().moveViewRect(CPoint(0, 0));
    EXPECT_EQ(miniPixel(36, 36), cells[36 * 144 + 36]);
    EXPECT_EQ(miniPixel(0, 0), static_cast<uint16_t>(~cells[0]));
    expectShown(miniMapArea(), miniMap().getPicture(), 144, 144);

    // A new map or level drops the outline until the view reports again.
    miniMap().setMapLayer(world->heroMap.get(), false);
    EXPECT_EQ(miniMap().getViewSize().cx, 0);
    miniMap().OnPaint();
    EXPECT_EQ(miniMap().getPicture(), cells);
}

TEST_F(ToolAreaTest, MiniMapWithoutAMapShowsARedCross)
{
    miniMap().clearMap();
    miniMap().OnPaint();
    EXPECT_EQ(miniPixel(0, 0), 0xF800);
    EXPECT_EQ(miniPixel(143, 143), 0xF800);
    EXPECT_EQ(miniPixel(143, 0), 0xF800);
    EXPECT_EQ(miniPixel(0, 143), 0xF800);
    EXPECT_EQ(miniPixel(72, 72), 0xF800);
    EXPECT_EQ(miniPixel(72, 10), 0xFFFF);
    EXPECT_EQ(miniPixel(10, 72), 0xFFFF);
    expectShown(miniMapArea(), miniMap().getPicture(), 144, 144);
    // A click there does nothing.
    const size_t moves = world->controller.m_moves.size();
    miniMap().OnLButtonDown(0, CPoint(70, 70));
    miniMap().OnLButtonUp(0, CPoint(70, 70));
    EXPECT_EQ(world->controller.m_moves.size(), moves);
    miniMap().setMapLayer(world->heroMap.get(), false);
    miniMap().OnPaint();
}

void rootOf(GtkWidget *w, int x, int y, int *rx, int *ry)
{
    gdk_window_get_origin(gtk_widget_get_window(w), rx, ry);
    *rx += x;
    *ry += y;
}

TEST_F(ToolAreaTest, MiniMapClicksAndDragsCentreTheViewWithinTheMap)
{
    miniMap().setMapLayer(world->heroMap.get(), false); // 36 x 36: 4 pixels a cell
    miniMap().sizeViewRect(CSize(10, 8));
    miniMap().moveViewRect(CPoint(0, 0));
    struct TCase {
        int x, y;
        CPoint origin;
    };
    const TCase cases[] = {
        {72, 72, CPoint(13, 14)},  // the map's centre: cell 18, 18
        {1, 1, CPoint(0, 0)},      // the top-left corner
        {143, 143, CPoint(26, 28)}, // the bottom-right corner, no further
        {143, 2, CPoint(26, 0)},
        {40, 100, CPoint(5, 21)},
    };
    for (const TCase &c : cases) {
        xtestClick(miniMapArea(), c.x, c.y);
        ASSERT_TRUE(waitFor("the view centred", [&] { return miniMap().getViewOrigin() == c.origin; }))
            << c.x << "," << c.y << " gives " << miniMap().getViewOrigin().x << "," << miniMap().getViewOrigin().y;
        waitForSentInput(); // the release too
        EXPECT_FALSE(miniMap().getBDragging());
    }
    // A click on the view's present centre sends nothing.
    const size_t moves = world->controller.m_moves.size();
    xtestClick(miniMapArea(), (5 + 5) * 4 + 1, (21 + 4) * 4 + 1);
    waitForSentInput();
    EXPECT_EQ(world->controller.m_moves.size(), moves);

    // A drag: pressed at one corner, moved to the centre, released.
    int rx, ry;
    rootOf(miniMapArea(), 2, 2, &rx, &ry);
    xtestMoveTo(rx, ry);
    pumpPending();
    xtestButton1(true);
    ASSERT_TRUE(waitFor("the view at the corner", [] { return miniMap().getViewOrigin() == CPoint(0, 0); }));
    EXPECT_TRUE(miniMap().getBDragging());
    for (int step = 1; step <= 5; ++step) {
        rootOf(miniMapArea(), 2 + step * 14, 2 + step * 14, &rx, &ry);
        xtestMoveTo(rx, ry);
        pumpPending();
    }
    ASSERT_TRUE(waitFor("the view centred by the drag", [] { return miniMap().getViewOrigin() == CPoint(13, 14); }))
        << miniMap().getViewOrigin().x << "," << miniMap().getViewOrigin().y;
    xtestButton1(false);
    ASSERT_TRUE(waitFor("the drag over", [] { return !miniMap().getBDragging(); }));
    // Moving without the button moves nothing.
    rootOf(miniMapArea(), 140, 140, &rx, &ry);
    xtestMoveTo(rx, ry);
    waitForSentInput();
    EXPECT_EQ(miniMap().getViewOrigin(), CPoint(13, 14));
    expectShown(miniMapArea(), miniMap().getPicture(), 144, 144);
}

// ---------------------------------------------------------------- tables

// The palette names and draws templates by their subtype, so a template
// table whose subtype lies outside the table it points into never reaches
// it: start-up stops with one message naming the member.
TEST(ToolAreaTablesTest, TemplateSubtypeOutsideItsTableStopsStartUp)
{
    requireDisplay();
    struct TCase {
        int type, extra;
    };
    const TCase cases[] = {{ARTIFACT, 127}, {TOWN, 8}, {MONSTER, 118}};
    for (const TCase &c : cases) {
        gamegen::GameFolder folder;
        gamegen::buildGameFolder(folder);
        std::vector<gamegen::GenObjectKind> kinds;
        for (const gamegen::GenObjectKind &k : gamegen::objectKinds())
            if (k.inPalette)
                kinds.push_back(k);
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [&](const gamegen::GenObjectKind &k) { return k.type == c.type; });
        ASSERT_NE(it, kinds.end()) << c.type;
        it->extra = c.extra;
        std::string table = std::to_string(kinds.size()) + "\n";
        for (const gamegen::GenObjectKind &k : kinds)
            table += k.templateLine() + "\n";
        folder.bitmapLod.erase(std::remove_if(folder.bitmapLod.begin(), folder.bitmapLod.end(),
                                              [](const gamegen::Member &m) { return m.name == "objects.txt"; }),
                               folder.bitmapLod.end());
        folder.addText("objects.txt", table);
        const TTempFolder temp("cv-subtype");
        const std::filesystem::path &dir = temp.path();
        std::string error;
        ASSERT_TRUE(gamegen::writeGameFolder(folder, dir.string(), &error)) << error;

        TProgramSpec spec;
        spec.args = {editorProgram(), "--no-splash"};
        spec.workDir = editorSourceFolder();
        spec.env = {"PATH=" + dir.string() + ":/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0"};
        spec.timeoutMs = kStateTimeoutMs;
        int boxes = 0;
        spec.meanwhile = [&](int pid) {
            if (unsigned long box = waitForTopLevel(pid, "Corvanth Map Editor: Message")) {
                ++boxes;
                sendDeleteWindow(box);
            }
        };
        const TProgramRun run = runProgram(spec);
        EXPECT_TRUE(run.exited) << c.type;
        EXPECT_EQ(run.status, 1) << c.type;
        EXPECT_EQ(boxes, 1) << c.type;
        EXPECT_NE(run.err.find("objects.txt"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("subtype " + std::to_string(c.extra)), std::string::npos) << run.err;
    }
}

} // namespace

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

void xtestButton1(bool bPress)
{
    Display *d = gdk_x11_get_default_xdisplay();
    XTestFakeButtonEvent(d, 1, bPress ? True : False, CurrentTime);
    XSync(d, False);
}
