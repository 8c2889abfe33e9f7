// The events of the main window's drawing areas and scroll bars, each passed
// on as a call of the window object that draws into the area. A mouse point
// is the event's position cut to whole pixels; the flags are its modifier
// state. Every button press is passed on as it comes (the map editing
// window itself tells single presses from the extra press of a double
// click). The objects exist once the map view has been created; events that
// arrive before (while start-up builds the windows) are dropped.

#include "MapEditWnd.h"
#include "MiniMapWnd.h"
#include "ObjectPaletteWnd.h"
#include "TileRuler.h"
#include "cppbridge.h"
#include "mapeditor.h"

namespace {

CPoint pointOf(gdouble x, gdouble y)
{
    return CPoint(static_cast<int>(x), static_cast<int>(y));
}

CRect rectOf(const GdkRectangle &area)
{
    return CRect(area.x, area.y, area.x + area.width, area.y + area.height);
}

// The widget's allocated size, given to the window object's OnSize.
template <class W>
void resize(W *wnd, GtkWidget *widget)
{
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    wnd->OnSize(0, a.width, a.height);
}

template <class W, class F>
void forward(const char *handler, W *wnd, F call)
{
    if (wnd)
        guardHandler(handler, [&] { call(wnd); });
}

} // namespace

extern "C" {

// ---------------------------------------------------------------- scroll bars

void on_mapvscroll_value_changed(GtkAdjustment *, gpointer)
{
    forward("on_mapvscroll_value_changed", mapEditWndPtr, [](TMapEditWnd *w) { w->OnVScroll(42); });
}

void on_maphscroll_value_changed(GtkAdjustment *, gpointer)
{
    forward("on_maphscroll_value_changed", mapEditWndPtr, [](TMapEditWnd *w) { w->OnHScroll(42); });
}

void on_objpalvscroll_value_changed(GtkAdjustment *, gpointer)
{
    forward("on_objpalvscroll_value_changed", objPaletteWndPtr, [](TObjectPaletteWnd *w) { w->OnVScroll(42); });
}

// ---------------------------------------------------------------- map editing window

gboolean on_mapeditwnd_button_press_event(GtkWidget *, GdkEventButton *e, gpointer)
{
    forward("on_mapeditwnd_button_press_event", mapEditWndPtr, [e](TMapEditWnd *w) {
        w->forwardButtonPress(e->type, e->button, e->state, pointOf(e->x, e->y));
    });
    return FALSE;
}

gboolean on_mapeditwnd_button_release_event(GtkWidget *, GdkEventButton *e, gpointer)
{
    forward("on_mapeditwnd_button_release_event", mapEditWndPtr, [e](TMapEditWnd *w) {
        if (e->button == 1)
            w->OnLButtonUp(e->state, pointOf(e->x, e->y));
        else if (e->button == 3)
            w->OnRButtonUp(e->state, pointOf(e->x, e->y));
    });
    return FALSE;
}

gboolean on_mapeditwnd_motion_notify_event(GtkWidget *, GdkEventMotion *e, gpointer)
{
    forward("on_mapeditwnd_motion_notify_event", mapEditWndPtr,
            [e](TMapEditWnd *w) { w->OnMouseMove(0, pointOf(e->x, e->y)); });
    return FALSE;
}

gboolean on_mapeditwnd_enter_notify_event(GtkWidget *, GdkEventCrossing *, gpointer)
{
    forward("on_mapeditwnd_enter_notify_event", mapEditWndPtr, [](TMapEditWnd *w) { w->OnMouseEnter(); });
    return FALSE;
}

gboolean on_mapeditwnd_leave_notify_event(GtkWidget *, GdkEventCrossing *, gpointer)
{
    forward("on_mapeditwnd_leave_notify_event", mapEditWndPtr, [](TMapEditWnd *w) { w->OnMouseLeave(); });
    return FALSE;
}

gboolean on_mapeditwnd_configure_event(GtkWidget *widget, GdkEventConfigure *, gpointer)
{
    forward("on_mapeditwnd_configure_event", mapEditWndPtr, [widget](TMapEditWnd *w) { resize(w, widget); });
    return FALSE;
}

gboolean on_mapeditwnd_expose_event(GtkWidget *, GdkEventExpose *e, gpointer)
{
    forward("on_mapeditwnd_expose_event", mapEditWndPtr, [e](TMapEditWnd *w) {
        CRect area = rectOf(e->area);
        w->OnPaint(area);
    });
    return FALSE;
}

// ---------------------------------------------------------------- mini map

gboolean on_minimapwnd_button_press_event(GtkWidget *, GdkEventButton *e, gpointer)
{
    forward("on_minimapwnd_button_press_event", miniMapWndPtr, [e](TMiniMapWnd *w) {
        if (e->button == 1)
            w->OnLButtonDown(e->state, pointOf(e->x, e->y));
    });
    return FALSE;
}

gboolean on_minimapwnd_button_release_event(GtkWidget *, GdkEventButton *e, gpointer)
{
    forward("on_minimapwnd_button_release_event", miniMapWndPtr, [e](TMiniMapWnd *w) {
        if (e->button == 1)
            w->OnLButtonUp(e->state, pointOf(e->x, e->y));
    });
    return FALSE;
}

gboolean on_minimapwnd_motion_notify_event(GtkWidget *, GdkEventMotion *e, gpointer)
{
    forward("on_minimapwnd_motion_notify_event", miniMapWndPtr,
            [e](TMiniMapWnd *w) { w->OnMouseMove(0, pointOf(e->x, e->y)); });
    return FALSE;
}

gboolean on_minimapwnd_enter_notify_event(GtkWidget *, GdkEventCrossing *, gpointer)
{
    forward("on_minimapwnd_enter_notify_event", miniMapWndPtr, [](TMiniMapWnd *w) { w->OnMouseEnter(); });
    return FALSE;
}

gboolean on_minimapwnd_configure_event(GtkWidget *widget, GdkEventConfigure *, gpointer)
{
    forward("on_minimapwnd_configure_event", miniMapWndPtr, [widget](TMiniMapWnd *w) { resize(w, widget); });
    return FALSE;
}

gboolean on_minimapwnd_expose_event(GtkWidget *, GdkEventExpose *e, gpointer)
{
    forward("on_minimapwnd_expose_event", miniMapWndPtr, [e](TMiniMapWnd *w) { w->OnPaint(rectOf(e->area)); });
    return TRUE;
}

// ---------------------------------------------------------------- rulers

gboolean on_hruler_configure_event(GtkWidget *widget, GdkEventConfigure *, gpointer)
{
    forward("on_hruler_configure_event", hRulerPtr, [widget](TTileHRuler *r) { resize(r, widget); });
    return FALSE;
}

gboolean on_hruler_expose_event(GtkWidget *, GdkEventExpose *e, gpointer)
{
    forward("on_hruler_expose_event", hRulerPtr, [e](TTileHRuler *r) { r->OnPaint(rectOf(e->area)); });
    return TRUE;
}

gboolean on_vruler_configure_event(GtkWidget *widget, GdkEventConfigure *, gpointer)
{
    forward("on_vruler_configure_event", vRulerPtr, [widget](TTileVRuler *r) { resize(r, widget); });
    return FALSE;
}

gboolean on_vruler_expose_event(GtkWidget *, GdkEventExpose *e, gpointer)
{
    forward("on_vruler_expose_event", vRulerPtr, [e](TTileVRuler *r) { r->OnPaint(rectOf(e->area)); });
    return TRUE;
}

// ---------------------------------------------------------------- object palette

gboolean on_objpalettewnd_button_press_event(GtkWidget *, GdkEventButton *e, gpointer)
{
    forward("on_objpalettewnd_button_press_event", objPaletteWndPtr, [e](TObjectPaletteWnd *w) {
        if (e->button == 1)
            w->OnLButtonDown(e->state, pointOf(e->x, e->y));
    });
    return FALSE;
}

gboolean on_objpalettewnd_button_release_event(GtkWidget *, GdkEventButton *, gpointer)
{
    return FALSE;
}

gboolean on_objpalettewnd_motion_notify_event(GtkWidget *, GdkEventMotion *e, gpointer)
{
    forward("on_objpalettewnd_motion_notify_event", objPaletteWndPtr,
            [e](TObjectPaletteWnd *w) { w->OnMouseMove(0, pointOf(e->x, e->y)); });
    return FALSE;
}

gboolean on_objpalettewnd_leave_notify_event(GtkWidget *, GdkEventCrossing *, gpointer)
{
    forward("on_objpalettewnd_leave_notify_event", objPaletteWndPtr, [](TObjectPaletteWnd *w) { w->OnMouseLeave(); });
    return FALSE;
}

gboolean on_objpalettewnd_configure_event(GtkWidget *widget, GdkEventConfigure *, gpointer)
{
    forward("on_objpalettewnd_configure_event", objPaletteWndPtr,
            [widget](TObjectPaletteWnd *w) { resize(w, widget); });
    return FALSE;
}

gboolean on_objpalettewnd_expose_event(GtkWidget *, GdkEventExpose *e, gpointer)
{
    forward("on_objpalettewnd_expose_event", objPaletteWndPtr,
            [e](TObjectPaletteWnd *w) { w->OnPaint(rectOf(e->area)); });
    return FALSE;
}

} // extern "C"
