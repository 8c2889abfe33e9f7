#include "stdafx.h"

#include "Assert.h"
#include "cppbridge.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------- CRect

void CRect::CRect_to_gdk_rectangle(const CRect *r, GdkRectangle *g)
{
    g->x = static_cast<int16_t>(r->left);
    g->y = static_cast<int16_t>(r->top);
    g->width = static_cast<uint16_t>(r->Width());
    g->height = static_cast<uint16_t>(r->Height());
}

void CRect::gdk_rectangle_to_CRect(const GdkRectangle *g, CRect *r)
{
    r->left = g->x;
    r->top = g->y;
    r->right = g->x + g->width;
    r->bottom = g->y + g->height;
}

namespace {

// A rectangle as GDK holds it: the coordinates cut to 16 bits.
CRect through16Bits(const CRect *r)
{
    GdkRectangle g;
    CRect::CRect_to_gdk_rectangle(r, &g);
    const int32_t x = static_cast<int16_t>(g.x), y = static_cast<int16_t>(g.y);
    const int32_t w = static_cast<uint16_t>(g.width), h = static_cast<uint16_t>(g.height);
    return CRect(x, y, x + w, y + h);
}

} // namespace

// Written out rather than through gdk_rectangle_intersect, which clears its
// target when the two do not overlap: here the target stays as it was.
bool CRect::IntersectRect(const CRect *a, const CRect *b)
{
    const CRect p = through16Bits(a), q = through16Bits(b);
    const int32_t l = std::max(p.left, q.left), t = std::max(p.top, q.top);
    const int32_t r = std::min(p.right, q.right), btm = std::min(p.bottom, q.bottom);
    if (r <= l || btm <= t)
        return false;
    *this = CRect(l, t, r, btm);
    return true;
}

bool CRect::UnionRect(const CRect *a, const CRect *b)
{
    const CRect p = through16Bits(a), q = through16Bits(b);
    *this = CRect(std::min(p.left, q.left), std::min(p.top, q.top), std::max(p.right, q.right),
                  std::max(p.bottom, q.bottom));
    return Width() > 0 && Height() > 0;
}

// ---------------------------------------------------------------- CWnd

bool CWnd::GetClientRect(CRect *r) const
{
    if (!_m_hWnd) {
        *r = CRect();
        return false;
    }
    GtkAllocation a;
    gtk_widget_get_allocation(_m_hWnd, &a);
    *r = CRect(0, 0, a.width, a.height);
    return true;
}

void CWnd::_screenOffset(int *dx, int *dy) const
{
    *dx = 0;
    *dy = 0;
    if (!_m_hWnd)
        return;
    GdkWindow *own = gtk_widget_get_window(_m_hWnd);
    if (own)
        gdk_window_get_position(own, dx, dy);
    GtkWidget *top = gtk_widget_get_toplevel(_m_hWnd);
    GdkWindow *topWindow = top ? gtk_widget_get_window(top) : nullptr;
    if (topWindow && topWindow != own) {
        int tx = 0, ty = 0;
        gdk_window_get_position(topWindow, &tx, &ty);
        *dx += tx;
        *dy += ty;
    }
}

void CWnd::ClientToScreen(CPoint *p) const
{
    int dx, dy;
    _screenOffset(&dx, &dy);
    p->x += dx;
    p->y += dy;
}

void CWnd::ClientToScreen(CRect *r) const
{
    int dx, dy;
    _screenOffset(&dx, &dy);
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

void CWnd::ScreenToClient(CPoint *p) const
{
    int dx, dy;
    _screenOffset(&dx, &dy);
    p->x -= dx;
    p->y -= dy;
}

void CWnd::ScreenToClient(CRect *r) const
{
    int dx, dy;
    _screenOffset(&dx, &dy);
    r->left -= dx;
    r->right -= dx;
    r->top -= dy;
    r->bottom -= dy;
}

namespace {

GdkModifierType pointerState(GtkWidget *w, int *x, int *y)
{
    int px = 0, py = 0;
    GdkModifierType state = static_cast<GdkModifierType>(0);
    GdkWindow *window = w ? gtk_widget_get_window(w) : nullptr;
    if (window)
        gdk_window_get_pointer(window, &px, &py, &state);
    if (x)
        *x = px;
    if (y)
        *y = py;
    return state;
}

} // namespace

bool CWnd::GetCursorPos(CPoint *p) const
{
    int x, y;
    pointerState(_m_hWnd, &x, &y);
    *p = CPoint(x, y);
    ClientToScreen(p);
    return true;
}

bool CWnd::button1Down() const
{
    return (pointerState(_m_hWnd, nullptr, nullptr) & GDK_BUTTON1_MASK) != 0;
}

bool CWnd::button2Down() const
{
    return (pointerState(_m_hWnd, nullptr, nullptr) & GDK_BUTTON2_MASK) != 0;
}

void CWnd::Invalidate(bool)
{
    if (_m_hWnd)
        gtk_widget_queue_draw(_m_hWnd);
}

void CWnd::InvalidateRect(CRect *r, int)
{
    if (_m_hWnd)
        gtk_widget_queue_draw_area(_m_hWnd, r->left, r->top, r->Width(), r->Height());
}

void CWnd::ReleaseCapture()
{
    _m_bCaptured = false;
    OnCaptureChanged(nullptr);
}

void CWnd::MessageBox(const char *text)
{
    doMessageBox(text);
}

void CWnd::MessageBeep(unsigned long)
{
    gdk_beep();
}

void CWnd::MoveWindow(int, int, int, int)
{
    CV_ASSERT(0);
}

void CWnd::TColorToGdkColor(unsigned short color, GdkColor *out)
{
    out->pixel = 0;
    out->red = static_cast<guint16>(((color >> 10) & 0x1f) / 31.0 * 65535);
    out->green = static_cast<guint16>(((color >> 5) & 0x1f) / 31.0 * 65535);
    out->blue = static_cast<guint16>((color & 0x1f) / 31.0 * 65535);
}

GdkImage *CWnd::StretchBlit(GdkImage *src, GdkImage *dst, int, int, int srcW, int srcH, int, int, int dstW,
                            int dstH)
{
    if (!dst)
        dst = gdk_image_new(GDK_IMAGE_FASTEST, src->visual ? src->visual : gdk_visual_get_system(), dstW, dstH);
    CV_ASSERT(dst != nullptr);
    const int bytesPerPixel = src->bits_per_pixel / 8;
    const unsigned char *srcRow = static_cast<const unsigned char *>(src->mem);
    unsigned char *dstRow = static_cast<unsigned char *>(dst->mem);
    int rowError = srcH - dstH;
    for (int y = 0; y < dstH; ++y) {
        const unsigned char *s = srcRow;
        unsigned char *d = dstRow;
        int colError = srcW - dstW;
        for (int x = 0; x < dstW; ++x) {
            std::memcpy(d, s, static_cast<size_t>(bytesPerPixel));
            d += bytesPerPixel;
            while (colError >= 0) {
                s += bytesPerPixel;
                colError -= dstW;
            }
            colError += srcW;
        }
        while (rowError >= 0) {
            srcRow += src->bpl;
            rowError -= dstH;
        }
        rowError += srcH;
        dstRow += dst->bpl;
    }
    return dst;
}
