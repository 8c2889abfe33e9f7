// The real program from start to end: corvanth-editor started as a process
// on the test game folder and driven only through XTEST clicks and keys, as
// a map designer would: a new small map, a stroke of dirt on the water, an
// object from the palette placed, the map saved under a typed name, and
// File > Exit from the keyboard. The saved file then loads without a window
// and holds what was done.
//
// Where to click is measured on a twin: this process starts the same editor
// with the same interface description and window sizes, and reads the
// places of the widgets inside their windows from it.
#include "support/DocTestSupport.h"
#include "support/MapBuilder.h"
#include "support/TempFolder.h"
#include "support/gui/GuiTest.h"

#include "MapView.h"
#include "ObjectPaletteWnd.h"
#include "mapeditor.h"

// Google Test before Xlib, whose macros (None, Bool) it would not survive.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TSpot {
    int x = 0, y = 0;
};

Display *dpy()
{
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

// A point of a widget (its centre, or x, y from its top left) relative to
// the top left of its top-level window, on the twin.
TSpot spotIn(GtkWidget *w, int x = -1, int y = -1)
{
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    if (x < 0) {
        x = a.width / 2;
        y = a.height / 2;
    }
    int wx = 0, wy = 0, tx = 0, ty = 0;
    gdk_window_get_origin(gtk_widget_get_window(w), &wx, &wy);
    if (!gtk_widget_get_has_window(w)) {
        wx += a.x;
        wy += a.y;
    }
    gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(w)), &tx, &ty);
    return {wx - tx + x, wy - ty + y};
}

// The top left of another program's top-level window on the screen.
TSpot windowOrigin(unsigned long window)
{
    TSpot s;
    Window child;
    XTranslateCoordinates(dpy(), window, DefaultRootWindow(dpy()), 0, 0, &s.x, &s.y, &child);
    return s;
}

void pause(unsigned ms)
{
    XSync(dpy(), False);
    g_usleep(ms * 1000);
}

void moveTo(TSpot origin, TSpot at)
{
    XTestFakeMotionEvent(dpy(), -1, origin.x + at.x, origin.y + at.y, CurrentTime);
    pause(30);
}

void click(TSpot origin, TSpot at)
{
    moveTo(origin, {at.x - 1, at.y});
    moveTo(origin, at);
    XTestFakeButtonEvent(dpy(), 1, True, CurrentTime);
    pause(30);
    XTestFakeButtonEvent(dpy(), 1, False, CurrentTime);
    pause(250);
}

void key(KeySym sym, KeySym modifier = 0)
{
    const KeyCode mod = modifier ? XKeysymToKeycode(dpy(), modifier) : 0;
    if (mod)
        XTestFakeKeyEvent(dpy(), mod, True, CurrentTime);
    const KeyCode k = XKeysymToKeycode(dpy(), sym);
    XTestFakeKeyEvent(dpy(), k, True, CurrentTime);
    XTestFakeKeyEvent(dpy(), k, False, CurrentTime);
    if (mod)
        XTestFakeKeyEvent(dpy(), mod, False, CurrentTime);
    pause(40);
}

void type(const std::string &text)
{
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            key(XK_a + (c - 'A'), XK_Shift_L);
        else if (c == '/')
            key(XK_slash);
        else if (c == '-')
            key(XK_minus);
        else if (c == '.')
            key(XK_period);
        else
            key(static_cast<KeySym>(c));
    }
}

// Waits until the program's window of that title is shown (its X id) or
// gone (0 once it is).
unsigned long shownWindow(int pid, const char *title)
{
    return waitForTopLevel(pid, title);
}

bool gone(int pid, const char *title)
{
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(kStateTimeoutMs) * 1000;
    do {
        bool there = false;
        for (const std::string &t : topLevelWindows(pid))
            there = there || t == title;
        if (!there)
            return true;
        pause(100);
    } while (g_get_monotonic_time() < end);
    return false;
}

// The screen's pixels around a point of another program's window.
std::vector<uint32_t> screenAround(TSpot origin, TSpot at)
{
    return readBackRgb(GDK_DRAWABLE(gdk_get_default_root_window()), origin.x + at.x - 4, origin.y + at.y - 4, 8, 8);
}

// Waits until the screen around the point shows other pixels than before.
bool redrawn(TSpot origin, TSpot at, const std::vector<uint32_t> &before)
{
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(kStateTimeoutMs) * 1000;
    do {
        if (screenAround(origin, at) != before)
            return true;
        pause(20);
    } while (g_get_monotonic_time() < end);
    return false;
}

// The places of everything the drive clicks, read from the twin.
struct TLayout {
    TSpot newButton, waterButton, mapCell, mapElsewhere, paletteFirst, saveButton;
    TSpot smallMap, newOk, nameEntry, saveOk;
};

TSpot shownDialogSpot(const char *dialog, GtkWidget *w)
{
    gtk_widget_show(testWidget(dialog));
    pumpUntil([&] { return isOnScreen(w); });
    pumpPending();
    const TSpot s = spotIn(w);
    gtk_widget_hide(testWidget(dialog));
    pumpPending();
    return s;
}

TLayout measureTwin()
{
    TLayout l;
    startEditorForTests();
    pumpUntil([] { return isOnScreen(testWidget("MainWindow")); });
    l.newButton = spotIn(testWidget("new_button"));
    l.saveButton = spotIn(testWidget("save_button"));
    l.waterButton = spotIn(testWidget("water_button"));
    l.mapCell = spotIn(testWidget("mapeditwnd"), 70, 70);
    l.mapElsewhere = spotIn(testWidget("mapeditwnd"), 330, 330);
    gtk_notebook_set_current_page(toolNotebook, 4);
    pumpPending();
    l.paletteFirst = spotIn(testWidget("objpalettewnd"), TObjectPaletteWnd::s_kObjFrameSize.cx / 2,
                            TObjectPaletteWnd::s_kObjFrameSize.cy / 2);
    gtk_notebook_set_current_page(toolNotebook, 0);
    l.smallMap = shownDialogSpot("new_map_dlg", testWidget("new_map_36x36"));
    l.newOk = shownDialogSpot("new_map_dlg", testWidget("new_map_ok"));
    GtkFileSelection *fs = GTK_FILE_SELECTION(testWidget("save_map_dlg"));
    l.nameEntry = shownDialogSpot("save_map_dlg", fs->selection_entry);
    l.saveOk = shownDialogSpot("save_map_dlg", fs->ok_button);
    gtk_widget_hide(testWidget("MainWindow"));
    pumpPending();
    return l;
}

unsigned countTerrain(const TGameMap::TLayer &layer, TTerrainType type)
{
    const unsigned n = TGameMap::getDimension(layer.getSize());
    unsigned count = 0;
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
            count += layer.getCell(x, y).getTerrainType() == type ? 1 : 0;
    return count;
}

class EndToEndTest : public TTempFolderTest {
protected:
    EndToEndTest() : TTempFolderTest("cv-endtoend") {}
    static void SetUpTestSuite() { requireDisplay(); }
};

TEST_F(EndToEndTest, NewMapPaintPlaceSaveAndExitInTheRealProgram)
{
    const TLayout l = measureTwin();
    // The water slot's first template must be one the drive can place.
    mapViewPtr->OnToolsObjectsWater();
    ASSERT_FALSE(objPaletteWndPtr->getSlotTypes(static_cast<TObjectSlot>(8)).empty());

    const std::string saved = (dir / "drawn").string();
    TProgramSpec spec;
    spec.args = {editorProgram(), "--no-splash"};
    spec.env = {"PATH=" + testGameFolder() + ":/usr/bin:/bin", "HOME=" + dir.string()};
    spec.workDir = editorSourceFolder();
    spec.timeoutMs = 90000;
    std::string stepFailed;
    spec.meanwhile = [&](int pid) {
        auto step = [&](bool ok, const char *what) {
            if (!ok && stepFailed.empty())
                stepFailed = what;
            return ok;
        };
        const unsigned long main = shownWindow(pid, "Corvanth Map Editor");
        if (!step(main != 0, "main window"))
            return;
        pause(500);
        const TSpot m = windowOrigin(main);
        // File > New through the tool bar: a small map on two levels.
        click(m, l.newButton);
        const unsigned long nw = shownWindow(pid, "Corvanth Map Editor: New Map");
        if (!step(nw != 0, "new map dialog"))
            return;
        const TSpot n = windowOrigin(nw);
        click(n, l.smallMap);
        click(n, l.newOk);
        if (!step(gone(pid, "Corvanth Map Editor: New Map"), "new map dialog closed"))
            return;
        // A stroke of dirt (the 2x2 brush and dirt are chosen at start).
        moveTo(m, l.mapCell);
        click(m, l.mapCell);
        // An object from the water slot of the palette, placed on the water.
        const std::vector<uint32_t> tools = screenAround(m, l.paletteFirst);
        click(m, l.waterButton);
        // The palette drawn where the tools were: laid out, so the next
        // click picks from it.
        if (!step(redrawn(m, l.paletteFirst, tools), "the palette shown"))
            return;
        click(m, l.paletteFirst);
        for (int i = 1; i <= 8; ++i)
            moveTo(m, {l.paletteFirst.x + (l.mapElsewhere.x - l.paletteFirst.x) * i / 8,
                       l.paletteFirst.y + (l.mapElsewhere.y - l.paletteFirst.y) * i / 8});
        click(m, l.mapElsewhere);
        // Save under a typed name.
        click(m, l.saveButton);
        const unsigned long sw = shownWindow(pid, "Corvanth Map Editor: Save Map As");
        if (!step(sw != 0, "save dialog"))
            return;
        const TSpot s = windowOrigin(sw);
        click(s, l.nameEntry);
        key(XK_a, XK_Control_L);
        type(saved);
        click(s, l.saveOk);
        if (!step(gone(pid, "Corvanth Map Editor: Save Map As"), "save dialog closed"))
            return;
        // File > Exit from the keyboard: the map is saved, so no question.
        moveTo(m, l.mapElsewhere);
        key(XK_f, XK_Alt_L);
        pause(300);
        key(XK_x);
    };
    const TProgramRun run = runProgram(spec);
    EXPECT_EQ("", stepFailed);
    EXPECT_TRUE(run.exited) << run.err;
    EXPECT_EQ(0, run.status) << run.err;

    TTestDoc loaded;
    ASSERT_TRUE(loaded->openReporting((saved + ".cvm").c_str())) << saved << ".cvm";
    const TGameMap &map = loaded.map();
    EXPECT_EQ(0u, map.getSize());  // 36 x 36
    EXPECT_TRUE(map.isTwoLayer());
    EXPECT_GE(countTerrain(map.getLayer(false), eTerrainDirt), 4u);  // the 2x2 brush on the water
    EXPECT_EQ(1u, countMapObjects(map));
}

} // namespace
