// The window layer: rectangles, colours, the nearest-neighbour stretch, the
// emulated capture and the rows of 16-bit images.
#include "support/gui/GuiTest.h"

#include "cppbridge.h"
#include "stdafx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CRectTest, IntersectRect)
{
    struct Case {
        const char *what;
        CRect a, b;
        bool result;
        CRect expected;  // the target afterwards (it starts as (9, 9, 99, 99))
    };
    const CRect before(9, 9, 99, 99);
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
        {"touching edge", {0, 0, 10, 10}, {10, 0, 20, 10}, false, before},
        {"touching corner", {0, 0, 10, 10}, {10, 10, 20, 20}, false, before},
        {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, false, before},
        {"empty", {5, 5, 5, 9}, {0, 0, 10, 10}, false, before},
        {"negative", {-10, -10, 3, 3}, {-5, -20, 0, 0}, true, {-5, -10, 0, 0}},
    };
    for (const Case &c : cases) {
        CRect r = before;
        EXPECT_EQ(c.result, r.IntersectRect(c.a, c.b)) << c.what;
        EXPECT_EQ(c.expected.left, r.left) << c.what;
        EXPECT_EQ(c.expected.top, r.top) << c.what;
        EXPECT_EQ(c.expected.right, r.right) << c.what;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.what;
        CRect p = before;
        EXPECT_EQ(c.result, p.IntersectRect(&c.a, &c.b)) << c.what;
        EXPECT_EQ(c.expected.right, p.right) << c.what;
    }
}

TEST(CRectTest, UnionRect)
{
    struct Case {
        const char *what;
        CRect a, b;
        bool result;
        CRect expected;
    };
    const Case cases[] = {
        {"two apart", {0, 0, 2, 2}, {5, 6, 7, 8}, true, {0, 0, 7, 8}},
        {"empty at the origin widens to it", {0, 0, 0, 0}, {5, 5, 10, 10}, true, {0, 0, 10, 10}},
        {"both empty", {3, 3, 3, 3}, {3, 3, 3, 7}, false, {3, 3, 3, 7}},
        {"negative", {-4, -4, -2, -2}, {1, 1, 2, 2}, true, {-4, -4, 2, 2}},
    };
    for (const Case &c : cases) {
        CRect r;
        EXPECT_EQ(c.result, r.UnionRect(c.a, c.b)) << c.what;
        EXPECT_EQ(c.expected.left, r.left) << c.what;
        EXPECT_EQ(c.expected.top, r.top) << c.what;
        EXPECT_EQ(c.expected.right, r.right) << c.what;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.what;
    }
}

TEST(CRectTest, ShapeOperationsAndGdkConversion)
{
    CRect r(CPoint(3, 4), CSize(10, 20));
    EXPECT_EQ(13, r.right);
    EXPECT_EQ(24, r.bottom);
    EXPECT_EQ(10, r.Width());
    EXPECT_EQ(20, r.Size().cy);
    EXPECT_TRUE(r.TopLeft() == CPoint(3, 4));
    r.DeflateRect(1, 2);
    EXPECT_EQ(4, r.left);
    EXPECT_EQ(6, r.top);
    EXPECT_EQ(12, r.right);
    EXPECT_EQ(22, r.bottom);
    r.DeflateRect(1, 0, 0, -3);
    EXPECT_EQ(5, r.left);
    EXPECT_EQ(25, r.bottom);

    GdkRectangle g;
    CRect::CRect_to_gdk_rectangle(&r, &g);
    EXPECT_EQ(5, g.x);
    EXPECT_EQ(6, g.y);
    EXPECT_EQ(7, g.width);
    EXPECT_EQ(19, g.height);
    CRect back;
    CRect::gdk_rectangle_to_CRect(&g, &back);
    EXPECT_EQ(r.right, back.right);
    EXPECT_EQ(r.bottom, back.bottom);
    // Only 16 bits of each value survive.
    const CRect wide(70000, -1, 70010, 5);
    CRect::CRect_to_gdk_rectangle(&wide, &g);
    EXPECT_EQ(static_cast<int16_t>(70000), g.x);
    EXPECT_EQ(10, g.width);

    CPoint p(1, 2);
    p += CPoint(10, 20);
    EXPECT_TRUE(p == CPoint(11, 22));
    EXPECT_TRUE(p - CPoint(1, 2) == CPoint(10, 20));
    EXPECT_TRUE(p + CPoint(1, 1) != p);
}

TEST(WindowLayerTest, TColorToGdkColor)
{
    struct Case {
        unsigned short color;
        guint16 red, green, blue;
    };
    const Case cases[] = {
        {0x7fff, 65535, 65535, 65535},
        {0x0000, 0, 0, 0},
        {0x7c00, 65535, 0, 0},
        {0x03e0, 0, 65535, 0},
        {0x001f, 0, 0, 65535},
        {0x0421, 2114, 2114, 2114},  // 1/31 of 65535, truncated
        {0x8000 | 0x4210, 33824, 33824, 33824},  // the top bit is not colour
    };
    for (const Case &c : cases) {
        GdkColor g;
        g.pixel = 77;
        CWnd::TColorToGdkColor(c.color, &g);
        EXPECT_EQ(0u, g.pixel) << c.color;
        EXPECT_EQ(c.red, g.red) << c.color;
        EXPECT_EQ(c.green, g.green) << c.color;
        EXPECT_EQ(c.blue, g.blue) << c.color;
    }
}

class ImageTest : public testing::Test {
protected:
    static void SetUpTestSuite() { requireDisplay(); }

    // A 16-bit-per-pixel image is what the editor scales; any visual of the
    // display makes one of its own depth, so the pixels are written as
    // bytes per pixel of whatever that is.
    static GdkImage *image(int w, int h)
    {
        return gdk_image_new(GDK_IMAGE_FASTEST, gdk_visual_get_system(), w, h);
    }
    static void fill(GdkImage *img)
    {
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x)
                gdk_image_put_pixel(img, x, y, static_cast<guint32>(y * 100 + x));
    }
};

TEST_F(ImageTest, StretchBlit)
{
    struct Case {
        const char *what;
        int srcW, srcH, dstW, dstH;
        std::vector<int> columns, rows;  // source column and row of each destination pixel
    };
    const Case cases[] = {
        {"same size", 4, 3, 4, 3, {0, 1, 2, 3}, {0, 1, 2}},
        {"half width", 8, 2, 4, 2, {0, 2, 4, 6}, {0, 1}},
        {"half height", 2, 6, 2, 3, {0, 1}, {0, 2, 4}},
        {"double", 2, 2, 4, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"three to two", 3, 3, 2, 2, {0, 1}, {0, 1}},
    };
    for (const Case &c : cases) {
        GdkImage *src = image(c.srcW, c.srcH);
        fill(src);
        GdkImage *dst = image(c.dstW, c.dstH);
        EXPECT_EQ(dst, CWnd::StretchBlit(src, dst, 5, 5, c.srcW, c.srcH, 7, 7, c.dstW, c.dstH)) << c.what;
        for (int y = 0; y < c.dstH; ++y)
            for (int x = 0; x < c.dstW; ++x)
                EXPECT_EQ(gdk_image_get_pixel(src, c.columns[x], c.rows[y]), gdk_image_get_pixel(dst, x, y))
                    << c.what << " at " << x << "," << y;
        g_object_unref(dst);
        // Without a destination one is made.
        GdkImage *made = CWnd::StretchBlit(src, nullptr, 0, 0, c.srcW, c.srcH, 0, 0, c.dstW, c.dstH);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(c.dstW, made->width);
        EXPECT_EQ(gdk_image_get_pixel(src, c.columns.back(), c.rows.back()),
                  gdk_image_get_pixel(made, c.dstW - 1, c.dstH - 1))
            << c.what;
        g_object_unref(made);
        g_object_unref(src);
    }
}

TEST_F(ImageTest, ImageRows)
{
    GdkImage *img = image(6, 4);
    EXPECT_EQ(12, getImgPitch(img));
    unsigned short *row0 = getImgLine(img, 0);
    EXPECT_EQ(static_cast<void *>(img->mem), static_cast<void *>(row0));
    EXPECT_EQ(reinterpret_cast<unsigned char *>(row0) + 36,
              reinterpret_cast<unsigned char *>(getImgLine(img, 3)));
    EXPECT_EQ(getImgLine(img, 2), advanceImgLine(row0, 12, 2));
    g_object_unref(img);
}

// A window of the layer over a widget of our own.
class TTestWnd : public CWnd {
public:
    explicit TTestWnd(GtkWidget *w) { _m_hWnd = w; }
    void OnCaptureChanged(GtkWidget *newCapture) override
    {
        ++captureChanges;
        lastCapture = newCapture;
    }
    int captureChanges = 0;
    GtkWidget *lastCapture = reinterpret_cast<GtkWidget *>(1);
};

TEST_F(ImageTest, CaptureAndClientRect)
{
    TTestWnd none(nullptr);
    CRect r(1, 2, 3, 4);
    EXPECT_FALSE(none.GetClientRect(&r));
    EXPECT_EQ(0, r.right);

    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget *area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, 120, 80);
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_window_move(GTK_WINDOW(window), 40, 30);
    gtk_widget_show_all(window);
    ASSERT_TRUE(pumpUntil([&] { return isOnScreen(area); }));
    pumpPending();

    TTestWnd wnd(area);
    EXPECT_TRUE(wnd.GetClientRect(&r));
    EXPECT_EQ(120, r.Width());
    EXPECT_EQ(80, r.Height());
    EXPECT_EQ(nullptr, wnd.GetCapture());
    wnd.SetCapture();
    EXPECT_EQ(&wnd, wnd.GetCapture());
    wnd.ReleaseCapture();
    EXPECT_EQ(nullptr, wnd.GetCapture());
    EXPECT_EQ(1, wnd.captureChanges);
    EXPECT_EQ(nullptr, wnd.lastCapture);
    wnd.ReleaseCapture();  // without capture: still reported
    EXPECT_EQ(2, wnd.captureChanges);

    // Client and screen coordinates, and the pointer read back.
    CPoint p(5, 6);
    wnd.ClientToScreen(&p);
    int ox, oy;
    gdk_window_get_origin(gtk_widget_get_window(area), &ox, &oy);
    EXPECT_TRUE(p == CPoint(ox + 5, oy + 6));
    wnd.ScreenToClient(&p);
    EXPECT_TRUE(p == CPoint(5, 6));
    xtestMoveTo(ox + 17, oy + 9);
    waitForSentInput();
    CPoint cursor;
    EXPECT_TRUE(wnd.GetCursorPos(&cursor));
    EXPECT_TRUE(cursor == CPoint(ox + 17, oy + 9));
    EXPECT_FALSE(wnd.button1Down());
    gtk_widget_destroy(window);
}

// The 16-bit picture reaches the window widened, the same at depth 16 and
// 24; only the given rectangle is drawn.
TEST_F(ImageTest, PictureReachesTheWindowWidened)
{
    const int w = 48, h = 20;
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget *area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, w, h);
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_widget_show_all(window);
    ASSERT_TRUE(pumpUntil([&] { return isOnScreen(area); }));
    pumpPending();

    // Every channel value at its own place, plus black and white.
    std::vector<uint16_t> picture(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned i = static_cast<unsigned>(y * w + x);
            picture[i] = static_cast<uint16_t>(((i % 32) << 11) | (((i / 7) % 64) << 5) | ((i * 3 + y) % 32));
        }
    picture[0] = 0x0000;
    picture[1] = 0xFFFF;
    drawPicture565(area, picture.data(), w, h, w * 2, 0, 0, w, h);
    gdk_flush();
    std::vector<uint32_t> back = readBackRgb(area, 0, 0, w, h);
    ASSERT_EQ(picture.size(), back.size());
    for (size_t i = 0; i < picture.size(); ++i)
        ASSERT_EQ(widen565(picture[i]), back[i]) << "pixel " << i << " at depth " << displayDepth();

    // A rectangle only, clipped to the picture: the rest stays as it was.
    std::vector<uint16_t> second(picture.size(), 0xF81F);
    drawPicture565(area, second.data(), w, h, w * 2, 40, 10, 60, 30);
    gdk_flush();
    back = readBackRgb(area, 0, 0, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            const uint16_t expected = x >= 40 && y >= 10 ? second[i] : picture[i];
            ASSERT_EQ(widen565(expected), back[i]) << x << "," << y;
        }
    gtk_widget_destroy(window);
}

} // namespace
