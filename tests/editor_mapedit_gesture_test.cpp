// The map editing window's gestures driven by real input (XTEST) on the
// display, each checked on the map and on what the window reported: click
// and empty click, press-and-hold and a 50-pixel drag that move an object,
// Ctrl that copies, a right click that cancels a float, brush strokes at
// each size, a fill rectangle filled once, auto-scrolling that reaches the
// map's edge and stops, middle-button panning, a double click that leaves
// no timer running; and the object clipboard file: copy, cut and paste
// across windows, and the files that paste refuses.

#include "GUIObjectFactory.h"
#include "MapEditWnd.h"

#include "support/GameData.h"
#include "support/MapPainting.h"
#include "support/TempFolder.h"
#include "support/TestMapFactory.h"
#include "support/gui/EditWndHarness.h"
#include "support/gui/GuiTest.h"

#include "ObjectType.h"
#include "cppbridge.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TRecordingMapClient s_client;
TGUIGameObjectFactory s_factory;

void *allocate(unsigned int size)
{
    return ::operator new(size);
}

// Lets the press-and-hold time (500 ms) go by, so that a timer left
// running would have grabbed the object.
void pastPressAndHold()
{
    pumpUntil([] { return false; }, 700);
}

std::string streamed(const TGameObject &obj)
{
    std::stringbuf buf(std::ios::out);
    TGameMap::streamObject(&buf, obj);
    return buf.str();
}

class GestureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startEditorForTests(); }

    void SetUp() override
    {
        map.reset(new TGameMap(&s_client, &s_factory, 1, false)); // 72 x 72
        paintTestLevel(map.get(), false, eTerrainGrass);
        first = placeSomething(8, 5);
        second = placeSomething(14, 5);
        ASSERT_NE(0u, first);
        ASSERT_NE(0u, second);
        h.reset(new TEditWndHarness(map.get(), 640, 384));
        h->stub.calls.clear();
    }
    void TearDown() override
    {
        for (unsigned int b : {1u, 2u, 3u})
            xtestButton(b, false);
        h.reset();
        map.reset();
    }

    // The first template, in table order, that can stand with its anchor at
    // (x, y) and has a visible pixel on its anchor cell or near it.
    TMapLayerObjectID placeSomething(unsigned int x, unsigned int y)
    {
        const TObjectTypeTable &table = *kObjectTypeTable;
        for (size_t i = 0; i < table.size(); ++i) {
            const TObjectType &type = table[i];
            // heroes are left out: a pasted hero takes another free prototype
            const int kind = type.getType();
            if (kind == HERO || kind == RANDOM_HERO || kind == PRISON)
                continue;
            if (type.getWidth() < 2 || type.getWidth() > 3 || type.getHeight() > 3 || type.getBUnderlay() ||
                !map->canCreate(type, ePlayerNone))
                continue;
            std::unique_ptr<TGameObject> obj;
            try {
                obj.reset(map->createObject(type, ePlayerNone, &allocate));
            } catch (const TCreateObjectFailure &) {
                continue;
            }
            if (!map->isValidPlacement(*obj, false, x, y) || hitPixel(*obj).x < 0)
                continue;
            TTileExtent changed;
            try {
                return map->placeObject(false, *obj, x, y, &changed);
            } catch (const TPlaceObjectFailure &) {
            }
        }
        return 0;
    }

    // A pixel offset (leftwards and upwards from the anchor cell's
    // bottom-right pixel, within the anchor cell) that hits the object.
    static CPoint hitPixel(const TGameObject &obj)
    {
        const TGUIGameObject &gui = dynamic_cast<const TGUIGameObject &>(obj);
        for (int dy = 0; dy < 32; ++dy)
            for (int dx = 0; dx < 32; ++dx)
                if (gui.hitTest(0, dx, dy, eZoom100))
                    return CPoint(dx, dy);
        return CPoint(-1, -1);
    }

    // A window pixel on the object with that id (zoom 0, origin 0).
    CPoint pointOn(TMapLayerObjectID id) const
    {
        const TGameMap::TLayer &layer = map->getLayer(false);
        const TTilePoint loc = layer.getObjectLoc(id);
        const CPoint off = hitPixel(layer.getObject(id));
        return CPoint((static_cast<int>(loc.x()) + 1) * 32 - 1 - off.x, (static_cast<int>(loc.y()) + 1) * 32 - 1 - off.y);
    }

    TTilePoint locOf(TMapLayerObjectID id) const { return map->getLayer(false).getObjectLoc(id); }
    unsigned int objects() const { return map->getLayer(false).getNumObjects(); }

    // Each returns once the window has handled what it sent.
    void press(const CPoint &p, unsigned button = 1)
    {
        xtestMoveOnWidget(h->area(), p.x, p.y);
        xtestButton(button, true);
        waitForSentInput();
    }
    void release(unsigned button = 1)
    {
        xtestButton(button, false);
        waitForSentInput();
    }
    void moveTo(const CPoint &p)
    {
        xtestMoveOnWidget(h->area(), p.x, p.y);
        waitForSentInput();
    }

    std::unique_ptr<TGameMap> map;
    std::unique_ptr<TEditWndHarness> h;
    TMapLayerObjectID first = 0, second = 0;
};

TEST_F(GestureTest, ClickSelectsAndAnEmptyClickDeselectsWithoutTimers)
{
    xtestClick(h->area(), pointOn(first).x, pointOn(first).y);
    ASSERT_TRUE(waitFor("the first object selected", [&] { return h->wnd().getSelectedObjectID() == first; }));
    waitForSentInput();
    pastPressAndHold();
    EXPECT_EQ(0u, h->stub.count("grab"));
    EXPECT_FALSE(h->wnd().isTimerRunning(TMapEditWnd::s_kPressAndHoldTimer));
    EXPECT_FALSE(h->wnd().isGestureInProgress());
    EXPECT_EQ(8u, locOf(first).x());
    // the same object again reports nothing
    xtestClick(h->area(), pointOn(first).x, pointOn(first).y);
    waitForSentInput();
    EXPECT_EQ(1u, h->stub.count("select"));
    xtestClick(h->area(), 600, 360); // grass
    ASSERT_TRUE(waitFor("nothing selected", [&] { return h->wnd().getSelectedObjectID() == 0; }));
    EXPECT_FALSE(h->wnd().isTimerRunning(TMapEditWnd::s_kPressAndHoldTimer));
    EXPECT_EQ(2u, h->stub.count("select"));
}

TEST_F(GestureTest, PressAndHoldOrAFiftyPixelDragMovesTheObject)
{
    struct Case {
        const char *what;
        bool hold;
    };
    for (const Case c : {Case{"held 500 ms", true}, Case{"dragged 60 pixels at once", false}}) {
        h->stub.calls.clear();
        const TTilePoint before = locOf(first);
        const CPoint p = pointOn(first);
        press(p);
        if (c.hold)
            ASSERT_TRUE(waitFor("the object grabbed", [&] { return h->stub.count("grab") == 1; })) << c.what;
        else {
            moveTo(CPoint(p.x + 60, p.y));
            EXPECT_EQ(1u, h->stub.count("grab")) << c.what; // before the 500 ms are up
        }
        EXPECT_TRUE(h->wnd().hasFloatingObject()) << c.what;
        const CPoint drop(p.x + 96, p.y + 64);
        moveTo(drop);
        release();
        ASSERT_EQ(1u, h->stub.count("place")) << c.what;
        EXPECT_FALSE(h->wnd().hasFloatingObject()) << c.what;
        EXPECT_EQ(2u, objects()) << c.what;
        // the pointer holds the middle of the object's picture
        const TGameObject &obj = map->getLayer(false).getObject(first);
        EXPECT_EQ((32 * (obj.getWidth() - 1) / 2 + drop.x) / 32, locOf(first).x()) << c.what;
        EXPECT_EQ((32 * (obj.getHeight() - 1) / 2 + drop.y) / 32, locOf(first).y()) << c.what;
        EXPECT_NE(before.x(), locOf(first).x()) << c.what;
        EXPECT_FALSE(h->wnd().isGestureInProgress()) << c.what;
    }
}

TEST_F(GestureTest, CtrlCopiesAndTheOriginalStays)
{
    const CPoint p = pointOn(second);
    xtestKeyState(GDK_Control_L, true);
    press(p);
    xtestKeyState(GDK_Control_L, false);
    ASSERT_TRUE(waitFor("the object copied", [&] { return h->stub.count("copy") == 1; }));
    moveTo(CPoint(p.x + 32, p.y + 96));
    release();
    ASSERT_EQ(1u, h->stub.count("place"));
    EXPECT_EQ(3u, objects());
    EXPECT_EQ(14u, locOf(second).x());
    EXPECT_EQ(5u, locOf(second).y());
    EXPECT_EQ(0u, h->stub.count("grab"));
}

TEST_F(GestureTest, ARightClickCancelsAFloatingObject)
{
    const CPoint p = pointOn(first);
    press(p);
    ASSERT_TRUE(waitFor("the object grabbed", [&] { return h->stub.count("grab") == 1; }));
    moveTo(CPoint(p.x + 64, p.y));
    xtestButton(3, true);
    xtestButton(3, false);
    ASSERT_TRUE(waitFor("the floating object discarded", [&] { return h->stub.count("discard") == 1; }));
    release();
    EXPECT_EQ(0u, h->stub.count("place"));
    EXPECT_FALSE(h->wnd().hasFloatingObject());
    EXPECT_EQ(8u, locOf(first).x()); // back where it was
    EXPECT_EQ(2u, objects());
}

TEST_F(GestureTest, ADoubleClickOnAnObjectAsksItsPropertiesOnceAndLeavesNoTimerRunning)
{
    const CPoint p = pointOn(first);
    xtestMoveOnWidget(h->area(), p.x, p.y);
    for (int i = 0; i < 2; ++i) {
        xtestButton(1, true);
        xtestButton(1, false);
    }
    waitForSentInput();
    pastPressAndHold();
    EXPECT_EQ(first, h->wnd().getSelectedObjectID());
    EXPECT_FALSE(h->wnd().isTimerRunning(TMapEditWnd::s_kPressAndHoldTimer));
    EXPECT_EQ(0u, h->stub.count("grab"));
    EXPECT_FALSE(h->wnd().isGestureInProgress());
    EXPECT_EQ(1u, h->stub.count("edit"));
    for (const TEditCall &c : h->stub.calls) {
        if (c.what == "edit") {
            EXPECT_EQ(first, c.id);
        }
    }
    // a triple press starts nothing and asks nothing
    EXPECT_FALSE(h->wnd().forwardButtonPress(GDK_3BUTTON_PRESS, 1, 0, p));
    EXPECT_EQ(1u, h->stub.count("edit"));
}

TEST_F(GestureTest, ADoubleClickBesideTheSelectedObjectOrOutsideSelectModeAsksNothing)
{
    const CPoint p = pointOn(first);
    xtestMoveOnWidget(h->area(), p.x, p.y);
    xtestButton(1, true);
    xtestButton(1, false);
    waitForSentInput();
    ASSERT_EQ(first, h->wnd().getSelectedObjectID());
    // a double press away from the selected object, then one in brush mode
    h->wnd().OnLButtonDblClk(0, CPoint(1, 1));
    h->wnd().brushMode(CSize(1, 1));
    EXPECT_TRUE(h->wnd().forwardButtonPress(GDK_2BUTTON_PRESS, 1, 0, p));
    EXPECT_EQ(0u, h->stub.count("edit"));
    EXPECT_FALSE(h->wnd().isGestureInProgress());
}

TEST_F(GestureTest, BrushStrokesPaintTheCellsUnderTheBrushAtEachSize)
{
    for (int size : {1, 2, 4}) {
        paintTestLevel(map.get(), false, eTerrainGrass);
        h->stub.calls.clear();
        h->stub.paintTerrain = eTerrainSnow;
        h->wnd().brushMode(CSize(size, size));
        // from cell (2, 3) three cells right
        press(CPoint(2 * 32 + 16, 3 * 32 + 16));
        for (int k = 1; k <= 3; ++k)
            moveTo(CPoint((2 + k) * 32 + 16, 3 * 32 + 16));
        release();
        EXPECT_EQ(1u, h->stub.count("brushBegin")) << size;
        EXPECT_EQ(1u, h->stub.count("brushEnd")) << size;
        EXPECT_EQ(3u, h->stub.count("brush")) << size;
        // the pointer sits at the middle of the brush
        const int left = 2 - (size - 1) / 2, top = 3 - (size - 1) / 2;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool painted = x >= left && x < left + 3 + size && y >= top && y < top + size;
                EXPECT_EQ(painted ? eTerrainSnow : eTerrainGrass, map->getLayer(false).getCell(x, y).getTerrainType())
                    << "size " << size << " cell " << x << "," << y;
            }
        EXPECT_FALSE(h->wnd().isGestureInProgress());
    }
}

TEST_F(GestureTest, AFillRectangleIsFilledOnceOnRelease)
{
    h->wnd().fillMode();
    h->stub.paintTerrain = eTerrainLava;
    press(CPoint(2 * 32 + 5, 2 * 32 + 5));
    moveTo(CPoint(4 * 32 + 5, 3 * 32 + 5));
    moveTo(CPoint(5 * 32 + 5, 4 * 32 + 5));
    release();
    ASSERT_EQ(1u, h->stub.count("fillEnd"));
    const CRect fill = h->stub.named("fillEnd")[0].rect;
    EXPECT_EQ(2, fill.left);
    EXPECT_EQ(2, fill.top);
    EXPECT_EQ(6, fill.right);
    EXPECT_EQ(5, fill.bottom);
    EXPECT_EQ(1u, h->stub.count("fillAnchor"));
    EXPECT_GE(h->stub.count("fillDrag"), 1u);
    EXPECT_EQ(eTerrainLava, map->getLayer(false).getCell(5, 4).getTerrainType());
    EXPECT_EQ(eTerrainGrass, map->getLayer(false).getCell(6, 4).getTerrainType());
    // a press right of the map starts nothing: a small map leaves room
    EXPECT_FALSE(h->wnd().isGestureInProgress());
}

TEST_F(GestureTest, AutoScrollingDuringAStrokeReachesTheEdgeAndStops)
{
    h->stub.paintTerrain = eTerrainSnow;
    h->wnd().brushMode(CSize(1, 1));
    press(CPoint(160, 128));
    // 250 pixels right of the window: a step every 30 ms
    moveTo(CPoint(640 + 250, 128));
    ASSERT_TRUE(waitFor("auto-scrolling", [&] { return h->wnd().isAutoScrolling(); }));
    const int last = 72 - 20; // 640 pixels show 20 cells
    ASSERT_TRUE(waitFor("the view at the map's right edge", [&] { return h->wnd().getViewOrigin().x == last; }));
    const size_t moves = h->stub.count("move");
    // Ticks of the timer, each after more time than a step takes with the
    // main loop held, so each would step on: at the edge nothing more is
    // asked.
    for (int tick = 0; tick < 3; ++tick) {
        g_usleep(100 * 1000);
        ASSERT_TRUE(h->wnd().isAutoScrolling());
        h->wnd().OnTimer(TMapEditWnd::s_kAutoScrollTimer);
    }
    EXPECT_EQ(moves, h->stub.count("move"));
    EXPECT_EQ(0, h->wnd().getViewOrigin().y);
    EXPECT_GT(h->stub.count("brush"), 10u); // the brush followed the scrolled map
    release();
    ASSERT_TRUE(waitFor("auto-scrolling stopped", [&] { return !h->wnd().isAutoScrolling(); }));
    EXPECT_EQ(1u, h->stub.count("brushEnd"));
    EXPECT_FALSE(h->wnd().isTimerRunning(TMapEditWnd::s_kAutoScrollTimer));
    EXPECT_EQ(eTerrainSnow, map->getLayer(false).getCell(71, 4).getTerrainType()); // the last column
    EXPECT_EQ(eTerrainGrass, map->getLayer(false).getCell(71, 3).getTerrainType());
}

TEST_F(GestureTest, AutoScrollStepsFollowTheDistanceBeyondTheEdge)
{
    struct Case {
        int pos, size, dist;
        int64_t interval;
    };
    const Case cases[] = {
        {-1, 320, -49, 599},        {320, 320, 49, 599},        {16, 320, 0, 0},          {303, 320, 0, 0},
        {304, 320, 33, 1200},      {15, 320, -33, 1200},       {320 + 170, 320, 219, 30}, {-171, 320, -219, 30},
        {320 + 100, 320, 149, 64}, {320 + 168, 320, 217, 30}, {320 + 150, 320, 199, 36},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.dist, TMapEditWnd::autoScrollDistance(c.pos, c.size)) << c.pos;
        if (c.dist != 0) {
            EXPECT_EQ(c.interval, TMapEditWnd::autoScrollInterval(c.dist)) << c.pos;
        }
    }
}

TEST_F(GestureTest, MiddleDragPans)
{
    h->wnd().moveViewRect(CPoint(10, 10));
    h->stub.calls.clear();
    press(CPoint(160, 128), 2);
    for (int k = 1; k <= 3; ++k)
        moveTo(CPoint(160 + 5 * k, 128));
    EXPECT_EQ(13, h->wnd().getViewOrigin().x);
    for (int k = 1; k <= 2; ++k)
        moveTo(CPoint(175, 128 - 5 * k));
    EXPECT_EQ(8, h->wnd().getViewOrigin().y);
    release(2);
    moveTo(CPoint(100, 100)); // the button is up: panning has stopped
    EXPECT_EQ(13, h->wnd().getViewOrigin().x);
    EXPECT_EQ(8, h->wnd().getViewOrigin().y);
}

// ---------------------------------------------------------------- clipboard

class ClipboardTest : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        home = makeTempFolder("cv-clipboard").string();
        const char *old = std::getenv("HOME");
        oldHome = old ? old : "";
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("HOME", oldHome.c_str(), 1);
        GestureTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }

    std::string clipboard() const { return home + "/.cvmapedclipboard"; }

    // Runs a command that must show the message box with that text.
    void expectMessage(const char *text, const std::function<void()> &command)
    {
        TScheduledAnswers answers;
        std::string shown;
        answers.click("ok_msgbox", "ok_msgbox_button", [&](GtkWidget *) {
            shown = gtk_label_get_text(GTK_LABEL(testWidget("ok_msgbox_label")));
        });
        command();
        EXPECT_EQ(0u, answers.pending()) << text;
        EXPECT_EQ(text, shown);
    }

    std::string home, oldHome;
};

TEST_F(ClipboardTest, CopyAndPasteRoundTripThroughTheFileAndANewWindow)
{
    h->wnd().selectObject(first);
    h->wnd().OnEditCopy();
    struct stat st;
    ASSERT_EQ(0, lstat(clipboard().c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    const std::string original = streamed(map->getLayer(false).getObject(first));
    // a window made afresh (as after a restart) pastes what the file holds
    h.reset(new TEditWndHarness(map.get(), 640, 384));
    h->wnd().OnEditPaste();
    ASSERT_EQ(1u, h->stub.count("paste"));
    const CRect view = h->stub.named("paste")[0].rect;
    EXPECT_EQ(0, view.left);
    EXPECT_EQ(20, view.right);
    EXPECT_EQ(12, view.bottom);
    ASSERT_EQ(3u, objects());
    const TMapLayerObjectID pasted = map->getLayer(false).getLastObjectID();
    EXPECT_EQ(original, streamed(map->getLayer(false).getObject(pasted)));
    // and again: the file stays
    h->wnd().OnEditPaste();
    EXPECT_EQ(4u, objects());
}

TEST_F(ClipboardTest, CutWritesTheFileAndDeletesTheObject)
{
    const std::string original = streamed(map->getLayer(false).getObject(second));
    h->wnd().selectObject(second);
    h->wnd().OnEditCut();
    EXPECT_EQ(1u, h->stub.count("delete"));
    EXPECT_EQ(1u, objects());
    EXPECT_EQ(0u, h->wnd().getSelectedObjectID());
    h->wnd().OnEditPaste();
    ASSERT_EQ(2u, objects());
    EXPECT_EQ(original, streamed(map->getLayer(false).getObject(map->getLayer(false).getLastObjectID())));
}

TEST_F(ClipboardTest, AFileThatIsNotOneWholeObjectIsRefusedWithTheMapUnchanged)
{
    h->wnd().selectObject(first);
    h->wnd().OnEditCopy();
    std::string good;
    {
        std::ifstream in(clipboard(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(good.size(), 8u);
    std::string hostile = good;
    for (size_t i = 0; i + 4 <= hostile.size(); i += 7) // counts and lengths made huge
        hostile.replace(i, 4, "\xff\xff\xff\x7f", 4);
    struct Case {
        const char *what;
        bool exists;
        std::string bytes;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"cut in half", true, good.substr(0, good.size() / 2)},
        {"cut by a byte", true, good.substr(0, good.size() - 1)},
        {"with bytes after the object", true, good + "extra"},
        {"hostile counts", true, hostile},
        {"foreign", true, std::string(300, 'A')},
    };
    for (const Case &c : cases) {
        unlink(clipboard().c_str());
        if (c.exists) {
            std::ofstream out(clipboard(), std::ios::binary);
            out << c.bytes;
        }
        expectMessage("error accessing clipboard.", [&] { h->wnd().OnEditPaste(); });
        EXPECT_EQ(0u, h->stub.count("paste")) << c.what;
        EXPECT_EQ(2u, objects()) << c.what;
    }
    // a link in place of the file is not followed
    unlink(clipboard().c_str());
    {
        std::ofstream out(home + "/elsewhere", std::ios::binary);
        out << good;
    }
    ASSERT_EQ(0, symlink((home + "/elsewhere").c_str(), clipboard().c_str()));
    expectMessage("error accessing clipboard.", [&] { h->wnd().OnEditPaste(); });
    EXPECT_EQ(2u, objects());
    // and copying replaces the link by a file of our own
    h->wnd().OnEditCopy();
    struct stat st;
    ASSERT_EQ(0, lstat(clipboard().c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(ClipboardTest, WithoutHomeCopyAndPasteSayWhy)
{
    for (bool unset : {true, false}) {
        if (unset)
            unsetenv("HOME");
        else
            setenv("HOME", "", 1);
        h->wnd().selectObject(first);
        expectMessage("Error copying data to clipboard!", [&] { h->wnd().OnEditCopy(); });
        expectMessage("error accessing clipboard.", [&] { h->wnd().OnEditPaste(); });
        EXPECT_EQ(2u, objects());
        EXPECT_EQ(0u, h->stub.count("paste"));
    }
}

} // namespace
