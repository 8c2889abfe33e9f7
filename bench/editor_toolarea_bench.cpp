// The tool area's windows on the display of $DISPLAY (run it under
// xvfb-run), each reported against a memcpy of the picture it sends
// (BenchReport.h):
// - the whole mini map of a dense 144 x 144 level painted (every cell's
//   colour from its terrain or blocking object) and sent to its window;
// - one move of the view outline over that mini map (only the outline's old
//   and new rectangles are sent; the cells are not coloured again);
// - the object palette repainted whole on its largest slot (every visible
//   template's picture drawn, scaled into its cell and sent).

#include "BenchReport.h"
#include "GUIObjectFactory.h"
#include "MiniMapWnd.h"
#include "ObjectPaletteWnd.h"
#include "ResourceManager.h"
#include "Tile.h"
#include "ToolkitWnd.h"
#include "mapeditor.h"
#include "support/GameData.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"
#include "support/gui/GuiTest.h"

#include "Colors.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class TNoController : public TMapViewingWnd::TController {
public:
    void onMoveMapViewRect(TMapViewingWnd *, const CPoint &) override {}
    void onSizeMapViewRect(TMapViewingWnd *, const CSize &) override {}
};

// Every template may be created, so every picture is drawn undimmed.
class TAllowAll : public TToolkitWndClient {
public:
    bool onToolkitCanCreateObject(TToolkitWnd *, const TObjectType &) override { return true; }
    void onToolkitGrabObject(TToolkitWnd *, const TObjectType &) override {}
};

struct TWindows {
    TRecordingMapClient client;
    TGUIGameObjectFactory factory;
    std::unique_ptr<TGameMap> map;
    TNoController controller;
    TAllowAll allowAll;
    std::unique_ptr<TMiniMapWnd> miniMap;
    std::unique_ptr<TToolkitWnd> toolkit;
};

void pump()
{
    gdk_flush();
    while (gtk_events_pending())
        gtk_main_iteration();
}

// The windows of a copy of the main window from the interface description
// (no handlers connected), shown once with the object page in front.
TWindows &windows()
{
    static TWindows *s = nullptr;
    if (s)
        return *s;
    int argc = 0;
    char **argv = nullptr;
    if (!gtk_init_check(&argc, &argv))
        throw std::runtime_error("no display: run under xvfb-run");
    if (!std::getenv("CV_TEST_GAME_DIR"))
        ::setenv("CV_TEST_GAME_DIR", CV_TEST_GAME_DIR, 1);
    loadGameDataForTests();
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    loadTilesets();
    initColors();

    s = new TWindows;
    s->map.reset(new TGameMap(buildSeededMap(&s->client, &s->factory, 3, false, 20000, 2026)));
    const std::string file = editorSourceFolder() + "/corvanth-level-editor.glade";
    xml_obj = glade_xml_new(file.c_str(), "MainWindow", nullptr);
    if (!xml_obj)
        throw std::runtime_error("cannot build " + file);
    s->miniMap.reset(new TMiniMapWnd(glade_xml_get_widget(xml_obj, "minimapwnd"), &s->controller, s->map.get(), false));
    s->toolkit.reset(new TToolkitWnd(nullptr, &s->allowAll));
    gtk_notebook_set_current_page(GTK_NOTEBOOK(glade_xml_get_widget(xml_obj, "toolnotebook")), 4);
    gtk_widget_show(glade_xml_get_widget(xml_obj, "MainWindow"));
    for (int i = 0; i < 200 && !(gtk_widget_get_mapped(glade_xml_get_widget(xml_obj, "objpalettewnd")) &&
                                 gtk_widget_get_mapped(glade_xml_get_widget(xml_obj, "minimapwnd")));
         ++i) {
        pump();
        g_usleep(10000);
    }
    GtkWidget *mini = glade_xml_get_widget(xml_obj, "minimapwnd");
    GtkWidget *pal = glade_xml_get_widget(xml_obj, "objpalettewnd");
    GtkAllocation a;
    gtk_widget_get_allocation(mini, &a);
    s->miniMap->OnSize(0, a.width, a.height);
    gtk_widget_get_allocation(pal, &a);
    s->toolkit->getObjPal()->OnSize(0, a.width, a.height);
    s->miniMap->sizeViewRect(CSize(24, 20));
    pump();
    return *s;
}

void BM_MiniMapFullPaint(benchmark::State &state)
{
    TWindows &w = windows();
    for (auto _ : state) {
        w.miniMap->OnPaint();
        gdk_flush();
    }
    reportDrawnBytes(state, 144.0 * 144 * 2);
    pump();
}
BENCHMARK(BM_MiniMapFullPaint)->Unit(benchmark::kMicrosecond);

void BM_MiniMapViewMove(benchmark::State &state)
{
    TWindows &w = windows();
    w.miniMap->OnPaint();
    unsigned step = 0;
    for (auto _ : state) {
        w.miniMap->moveViewRect(CPoint((step * 7) % 120, (step * 5) % 124));
        gdk_flush();
        ++step;
    }
    reportDrawnBytes(state, 144.0 * 144 * 2);
    pump();
}
BENCHMARK(BM_MiniMapViewMove)->Unit(benchmark::kMicrosecond);

void BM_PaletteRepaintLargestSlot(benchmark::State &state)
{
    TWindows &w = windows();
    TObjectPaletteWnd &palette = *w.toolkit->getObjPal();
    int largest = 0;
    for (int slot = 1; slot < kNumObjectSlots; ++slot)
        if (palette.getSlotTypes(TObjectSlot(slot)).size() > palette.getSlotTypes(TObjectSlot(largest)).size())
            largest = slot;
    w.toolkit->showObjectPalette(TObjectSlot(largest));
    w.toolkit->setPlayer(TPlayer(1));
    for (auto _ : state) {
        palette.OnPaint();
        gdk_flush();
    }
    state.counters["templates"] = static_cast<double>(palette.getSlotTypes(TObjectSlot(largest)).size());
    reportDrawnBytes(state, 198.0 * palette.getPictureHeight() * 2);
    pump();
}
BENCHMARK(BM_PaletteRepaintLargestSlot)->Unit(benchmark::kMicrosecond);

} // namespace
