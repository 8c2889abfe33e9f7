// The frame window and its tile rulers: the view's commands reach the
// editing window and the rulers, the editing window's reports reach the view
// with the frame as their sender, the rulers follow scrolling, zoom, the
// map's size and the cell under the pointer; the highlight box and the
// numbers as they appear on the screen, rows of three digits included.

#include "GUIObjectFactory.h"
#include "MapEditWnd.h"
#include "MapFrameWnd.h"
#include "TileRuler.h"

#include "support/TestMapFactory.h"
#include "support/gui/EditControllerStub.h"
#include "support/gui/EditWndHarness.h"
#include "support/gui/GuiTest.h"

#include "cppbridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TRecordingMapClient s_client;
TGUIGameObjectFactory s_factory;

// Records what reaches the view and who sent it.
class TViewStub : public TEditControllerStub {
public:
    std::vector<const void *> senders;
    void onMoveMapViewRect(TMapViewingWnd *s, const CPoint &p) override
    {
        senders.push_back(s);
        TEditControllerStub::onMoveMapViewRect(s, p);
    }
    void onSizeMapViewRect(TMapViewingWnd *s, const CSize &size) override
    {
        senders.push_back(s);
        TEditControllerStub::onSizeMapViewRect(s, size);
    }
    void onEditCursorTilePosChanged(TMapEditingWnd *s, const CPoint &cell) override
    {
        senders.push_back(s);
        TEditControllerStub::onEditCursorTilePosChanged(s, cell);
    }
    void onEditObjectSelected(TMapEditingWnd *s, unsigned id) override
    {
        senders.push_back(s);
        TEditControllerStub::onEditObjectSelected(s, id);
    }
    void onEditEditObject(TMapEditingWnd *s, unsigned id) override
    {
        senders.push_back(s);
        TEditControllerStub::onEditEditObject(s, id);
    }
    void onEditFillRectAnchor(TMapEditingWnd *s, const CRect &r) override
    {
        senders.push_back(s);
        TEditControllerStub::onEditFillRectAnchor(s, r);
    }
    void onEditBrushEndDrag(TMapEditingWnd *s) override
    {
        senders.push_back(s);
        TEditControllerStub::onEditBrushEndDrag(s);
    }
};

class MapFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startEditorForTests(); }

    void SetUp() override
    {
        map.reset(new TGameMap(&s_client, &s_factory, 1, true));
        h = GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 1, 1, 1, 1));
        v = GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 1, 1, 1, 1));
        g_object_ref_sink(h);
        g_object_ref_sink(v);
        frame.reset(new TMapFrameWnd(nullptr, &view, 14, map.get(), false, eZoom100, false, false, h, v));
        view.pMap = map.get();
        view.pWnd = frame->getMapEditWnd();
        view.bFollowMoves = false;
    }
    void TearDown() override
    {
        frame.reset();
        g_object_unref(h);
        g_object_unref(v);
    }

    std::unique_ptr<TGameMap> map;
    GtkAdjustment *h = nullptr, *v = nullptr;
    TViewStub view;
    std::unique_ptr<TMapFrameWnd> frame;
};

TEST_F(MapFrameTest, CommandsReachTheEditingWindowAndTheRulers)
{
    TTileHRuler &hr = *frame->getHRuler();
    TTileVRuler &vr = *frame->getVRuler();
    TMapEditWnd &ew = *frame->getMapEditWnd();
    EXPECT_EQ(72u, hr.getRange());
    EXPECT_EQ(72u, vr.getRange());
    EXPECT_EQ(72u, hr.getHighlight()); // none
    EXPECT_GT(hr.getThickness(), 3);

    frame->moveViewRect(CPoint(5, 7));
    EXPECT_TRUE(ew.getViewOrigin() == CPoint(5, 7));
    EXPECT_EQ(5, hr.getStartTile());
    EXPECT_EQ(7, vr.getStartTile());

    frame->setZoom(eZoom25);
    EXPECT_EQ(eZoom25, ew.getZoom());
    EXPECT_EQ(eZoom25, hr.getZoom());
    EXPECT_EQ(eZoom25, vr.getZoom());

    frame->showGrid(true);
    frame->showPassability(true);
    EXPECT_TRUE(ew.isGridShown());
    EXPECT_TRUE(ew.isPassabilityShown());

    frame->brushMode(CSize(2, 2));
    EXPECT_EQ(TMapEditWnd::_eModeBrush, ew.getMode());
    EXPECT_EQ(2, ew.getBrushSize().cx);
    frame->fillMode();
    EXPECT_EQ(TMapEditWnd::_eModeFill, ew.getMode());
    frame->selectionMode();
    EXPECT_EQ(TMapEditWnd::_eModeSel, ew.getMode());

    frame->animate(2, false);
    EXPECT_EQ(2u, ew.getAnimationCounter());
    frame->resetAnimation();
    EXPECT_EQ(0u, ew.getAnimationCounter());

    // a new map of another size: the rulers start again with no highlight
    frame->onEditCursorTilePosChanged(&ew, CPoint(3, 4));
    EXPECT_EQ(3u, hr.getHighlight());
    TGameMap bigger(&s_client, &s_factory, 3, false);
    frame->setMapLayer(&bigger, false);
    EXPECT_EQ(144u, hr.getRange());
    EXPECT_EQ(144u, vr.getRange());
    EXPECT_EQ(144u, hr.getHighlight());
    EXPECT_EQ(144u, vr.getHighlight());
    EXPECT_EQ(0, hr.getStartTile());
    EXPECT_TRUE(ew.getViewOrigin() == CPoint(0, 0));
    EXPECT_EQ(0u, frame->getSelectedObjectID());
    EXPECT_FALSE(ew.isGestureInProgress());
    frame->setMapLayer(map.get(), true);
}

TEST_F(MapFrameTest, ReportsReachTheViewWithTheFrameAsSender)
{
    TMapEditWnd &ew = *frame->getMapEditWnd();
    frame->onMoveMapViewRect(&ew, CPoint(1, 2));
    frame->onSizeMapViewRect(&ew, CSize(3, 4));
    frame->onEditCursorTilePosChanged(&ew, CPoint(9, 11));
    frame->onEditObjectSelected(&ew, 6);
    frame->onEditEditObject(&ew, 6);
    frame->onEditFillRectAnchor(&ew, CRect(1, 1, 2, 2));
    frame->onEditBrushEndDrag(&ew);
    const std::vector<std::string> expected = {"move", "size", "cursor", "select", "edit", "fillAnchor", "brushEnd"};
    ASSERT_EQ(expected.size(), view.calls.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i], view.calls[i].what);
        EXPECT_EQ(static_cast<const void *>(static_cast<TMapViewingWnd *>(frame.get())), view.senders[i])
            << expected[i];
    }
    EXPECT_TRUE(view.calls[0].point == CPoint(1, 2));
    EXPECT_TRUE(view.calls[2].point == CPoint(9, 11));
    EXPECT_EQ(6u, view.calls[3].id);
    // the cursor's cell is highlighted on both rulers; past the map: none
    EXPECT_EQ(9u, frame->getHRuler()->getHighlight());
    EXPECT_EQ(11u, frame->getVRuler()->getHighlight());
    frame->onEditCursorTilePosChanged(&ew, CPoint(72, 72));
    EXPECT_EQ(72u, frame->getHRuler()->getHighlight());
    EXPECT_EQ("", frame->getHRuler()->getHighlightText());
}

// ---------------------------------------------------------------- rulers on the screen

class RulerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startEditorForTests(); }

    void SetUp() override
    {
        top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        // placed apart, each exactly its requested size
        GtkWidget *box = gtk_fixed_new();
        harea = gtk_drawing_area_new();
        varea = gtk_drawing_area_new();
        gtk_widget_set_size_request(harea, 400, -1);
        gtk_widget_set_size_request(varea, -1, 400);
        gtk_fixed_put(GTK_FIXED(box), harea, 60, 0);
        gtk_fixed_put(GTK_FIXED(box), varea, 0, 60);
        gtk_container_add(GTK_CONTAINER(top), box);
        const PangoFontDescription *font = gtk_widget_get_style(testWidget("statusbar"))->font_desc;
        hr.reset(new TTileHRuler(harea, 144, eZoom100, font));
        vr.reset(new TTileVRuler(varea, 144, eZoom100, font));
        forwardSizeAndPaint<TTileRuler>(harea, hr.get());
        forwardSizeAndPaint<TTileRuler>(varea, vr.get());
        gtk_widget_show_all(top);
        pumpUntil([this] { return gtk_widget_get_mapped(varea) && gtk_widget_get_mapped(harea); });
        // The first exposes handled: none comes later to repaint what a
        // test checks.
        waitForDisplayQuiet();
        // as the configure and expose forwarders do
        hr->OnSize(0, harea->allocation.width, harea->allocation.height);
        vr->OnSize(0, varea->allocation.width, varea->allocation.height);
        hr->OnPaint();
        vr->OnPaint();
    }
    void TearDown() override
    {
        hr.reset();
        vr.reset();
        gtk_widget_destroy(top);
        pumpPending();
    }

    // Dark pixels (below mid grey) of a rectangle of a ruler's picture.
    std::vector<bool> ink(GtkWidget *w, int x, int y, int width, int height)
    {
        GdkPixmap *pixmap = w == harea ? hr->getPixmap() : vr->getPixmap();
        std::vector<bool> out;
        if (pixmap == nullptr)
            return out;
        GdkImage *image = gdk_drawable_get_image(pixmap, x, y, width, height);
        GdkVisual *v = gdk_visual_get_system();
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const guint32 p = gdk_image_get_pixel(image, i, j);
                const double r = double((p & v->red_mask) >> v->red_shift) / ((1 << v->red_prec) - 1);
                const double g = double((p & v->green_mask) >> v->green_shift) / ((1 << v->green_prec) - 1);
                const double b = double((p & v->blue_mask) >> v->blue_shift) / ((1 << v->blue_prec) - 1);
                out.push_back(r + g + b < 1.5);
            }
        g_object_unref(image);
        return out;
    }
    static int count(const std::vector<bool> &v)
    {
        int n = 0;
        for (bool b : v)
            n += b;
        return n;
    }

    GtkWidget *top = nullptr, *harea = nullptr, *varea = nullptr;
    std::unique_ptr<TTileHRuler> hr;
    std::unique_ptr<TTileVRuler> vr;
};

TEST_F(RulerTest, ColumnNumbersFollowScrollingAndTheHighlightLeavesNothingBehind)
{
    const int T = hr->getThickness();
    ASSERT_EQ(T, harea->allocation.height);
    ASSERT_NE(nullptr, hr->getPixmap());
    // the separator at each cell's last pixel column
    const std::vector<bool> column31 = ink(harea, 31, 0, 1, T);
    EXPECT_EQ(T, count(column31));
    // the label of column 1 moves into the first cell after scrolling by one
    const std::vector<bool> label1 = ink(harea, 32, 0, 31, T);
    EXPECT_GT(count(label1), 0);
    hr->setStartTile(1);
    EXPECT_EQ(label1, ink(harea, 0, 0, 31, T));
    hr->setStartTile(0);
    // a highlighted column is a black box of the cell's width; moving it on
    // leaves the old cell as it was
    const std::vector<bool> plain = ink(harea, 64, 0, 31, T);
    hr->setHighlight(2);
    const int boxInk = count(ink(harea, 64, 0, 31, T));
    EXPECT_GT(boxInk, 31 * T * 2 / 3);
    hr->setHighlight(144); // none
    EXPECT_EQ(plain, ink(harea, 64, 0, 31, T));
    EXPECT_EQ("", hr->getHighlightText());
    // at 8 pixels a cell a three-digit number is wider than its cell: the box
    // is the text's width plus 4, centred on the cell
    hr->setZoom(eZoom25);
    hr->setHighlight(123);
    hr->setStartTile(120);
    EXPECT_EQ("123", hr->getHighlightText());
    const int len = hr->_computeHighlightLength();
    EXPECT_GT(len, 8);
    EXPECT_EQ(8 * 3 - (len - 8) / 2, hr->_computeHighlightPos());
    EXPECT_TRUE(hr->_isHighlightVisible());
    hr->setStartTile(124);
    EXPECT_FALSE(hr->_isHighlightVisible());
}

TEST_F(RulerTest, RowLabelsStackTheTensAboveTheUnitsUpToRow143)
{
    struct Case {
        unsigned int row;
        std::vector<std::string> lines;
    };
    const Case cases[] = {{0, {"0"}}, {7, {"7"}}, {10, {"1", "0"}}, {42, {"4", "2"}}, {99, {"9", "9"}},
                          {100, {"10", "0"}}, {143, {"14", "3"}}};
    for (const Case &c : cases)
        EXPECT_EQ(c.lines, TTileVRuler::stackedDigits(c.row)) << c.row;

    // On the screen: the label of a row is as many bands of ink as lines,
    // the upper of "14" over "3" wider than the lower.
    const int T = vr->getThickness();
    vr->setStartTile(140);
    auto bands = [&](int rowInView, std::vector<int> *widths) {
        const std::vector<bool> cell = ink(varea, 0, rowInView * 32, T, 31);
        int n = 0;
        bool in = false;
        int minX = T, maxX = -1;
        for (int y = 0; y < 31; ++y) {
            bool any = false;
            for (int x = 0; x < T; ++x)
                if (cell[static_cast<size_t>(y) * T + x]) {
                    any = true;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            if (any && !in) {
                ++n;
                minX = T;
                maxX = -1;
                for (int x = 0; x < T; ++x)
                    if (cell[static_cast<size_t>(y) * T + x]) {
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                    }
            }
            if (!any && in && widths)
                widths->push_back(maxX - minX + 1);
            in = any;
        }
        if (in && widths)
            widths->push_back(maxX - minX + 1);
        return n;
    };
    std::vector<int> widths;
    EXPECT_EQ(2, bands(3, &widths)); // row 143
    ASSERT_EQ(2u, widths.size());
    EXPECT_GT(widths[0], widths[1]);
    vr->setStartTile(0);
    EXPECT_EQ(1, bands(7, nullptr));
    EXPECT_EQ(2, bands(11, nullptr));
    // the highlighted row is white on black
    vr->setHighlight(2);
    EXPECT_GT(count(ink(varea, 0, 64, T, 31)), T * 31 / 2);
    vr->setHighlight(144);
    EXPECT_LT(count(ink(varea, 0, 64, T, 31)), T * 31 / 2);
}

} // namespace
