#ifndef CV_TESTS_SUPPORT_GUI_EDITWNDHARNESS_H
#define CV_TESTS_SUPPORT_GUI_EDITWNDHARNESS_H

// Test helper (header only): a map editing window of its own on the test
// display, on a top-level window at a fixed place, with its own scroll
// adjustments, its drawing area's events forwarded as the main window
// forwards those of "mapeditwnd" (presses through forwardButtonPress, so a
// double click is not a new press), and a controller stub answering as the
// map view does.

#include "MapEditWnd.h"
#include "support/gui/EditControllerStub.h"
#include "support/gui/GuiTest.h"

#include <gtk/gtk.h>

#include <memory>

// A test's drawing area passes its size and paint events to the window
// object drawn in it (one with OnSize(type, width, height) and
// OnPaint(rect)), as the main window's forwarders do.
template <class W>
void forwardSizeAndPaint(GtkWidget *area, W *w)
{
    g_signal_connect(area, "configure-event", G_CALLBACK(+[](GtkWidget *widget, GdkEventConfigure *, gpointer p) -> gboolean {
                         GtkAllocation a;
                         gtk_widget_get_allocation(widget, &a);
                         static_cast<W *>(p)->OnSize(0, a.width, a.height);
                         return FALSE;
                     }),
                     w);
    g_signal_connect(area, "expose-event", G_CALLBACK(+[](GtkWidget *, GdkEventExpose *e, gpointer p) -> gboolean {
                         CRect r;
                         CRect::gdk_rectangle_to_CRect(&e->area, &r);
                         static_cast<W *>(p)->OnPaint(r);
                         return TRUE;
                     }),
                     w);
}

class TEditWndHarness {
public:
    TEditWndHarness(TGameMap *pMap, int width, int height, TZoom zoom = eZoom100, bool grid = false,
                    bool passability = false)
    {
        m_pTop = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_move(GTK_WINDOW(m_pTop), 200, 150);
        m_pArea = gtk_drawing_area_new();
        gtk_widget_set_size_request(m_pArea, width, height);
        gtk_container_add(GTK_CONTAINER(m_pTop), m_pArea);
        m_pH = GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 1, 1, 1, 1));
        m_pV = GTK_ADJUSTMENT(gtk_adjustment_new(0, 0, 1, 1, 1, 1));
        g_object_ref_sink(m_pH);
        g_object_ref_sink(m_pV);
        stub.pMap = pMap;
        m_pWnd.reset(new TMapEditWnd(m_pArea, &stub, 14, pMap, false, zoom, grid, passability, m_pH, m_pV));
        stub.pWnd = m_pWnd.get();
        TMapEditWnd *w = m_pWnd.get();
        g_signal_connect(m_pArea, "button-press-event", G_CALLBACK(&onPress), w);
        g_signal_connect(m_pArea, "button-release-event", G_CALLBACK(&onRelease), w);
        g_signal_connect(m_pArea, "motion-notify-event", G_CALLBACK(&onMotion), w);
        g_signal_connect(m_pArea, "enter-notify-event", G_CALLBACK(&onEnter), w);
        g_signal_connect(m_pArea, "leave-notify-event", G_CALLBACK(&onLeave), w);
        forwardSizeAndPaint(m_pArea, w);
        gtk_widget_show_all(m_pTop);
        pumpUntil([this] { return !m_pWnd->getPicture().empty() && gtk_widget_get_mapped(m_pArea); });
        waitForDisplayQuiet(); // the first exposes
    }
    ~TEditWndHarness()
    {
        m_pWnd.reset();
        gtk_widget_destroy(m_pTop);
        g_object_unref(m_pH);
        g_object_unref(m_pV);
        pumpPending();
    }

    TMapEditWnd &wnd() { return *m_pWnd; }
    GtkWidget *area() { return m_pArea; }
    GtkAdjustment *hAdjust() { return m_pH; }
    GtkAdjustment *vAdjust() { return m_pV; }

    TEditControllerStub stub;

private:
    static CPoint at(double x, double y) { return CPoint(static_cast<int>(x), static_cast<int>(y)); }
    static gboolean onPress(GtkWidget *, GdkEventButton *e, gpointer w)
    {
        static_cast<TMapEditWnd *>(w)->forwardButtonPress(e->type, e->button, e->state, at(e->x, e->y));
        return FALSE;
    }
    static gboolean onRelease(GtkWidget *, GdkEventButton *e, gpointer w)
    {
        if (e->button == 1)
            static_cast<TMapEditWnd *>(w)->OnLButtonUp(e->state, at(e->x, e->y));
        else if (e->button == 3)
            static_cast<TMapEditWnd *>(w)->OnRButtonUp(e->state, at(e->x, e->y));
        return FALSE;
    }
    static gboolean onMotion(GtkWidget *, GdkEventMotion *e, gpointer w)
    {
        static_cast<TMapEditWnd *>(w)->OnMouseMove(0, at(e->x, e->y));
        return FALSE;
    }
    static gboolean onEnter(GtkWidget *, GdkEventCrossing *, gpointer w)
    {
        static_cast<TMapEditWnd *>(w)->OnMouseEnter();
        return FALSE;
    }
    static gboolean onLeave(GtkWidget *, GdkEventCrossing *, gpointer w)
    {
        static_cast<TMapEditWnd *>(w)->OnMouseLeave();
        return FALSE;
    }

    GtkWidget *m_pTop;
    GtkWidget *m_pArea;
    GtkAdjustment *m_pH;
    GtkAdjustment *m_pV;
    std::unique_ptr<TMapEditWnd> m_pWnd;
};

#endif
