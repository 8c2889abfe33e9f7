#ifndef CV_EDITOR_STDAFX_H
#define CV_EDITOR_STDAFX_H

// The editor's small window layer over GTK 2: points, sizes and rectangles
// of window pixels or map cells, CWnd (one GTK widget with an emulated mouse
// capture, the message box and the beep), the empty wait-cursor scope, and
// the report interfaces of the toolkit window and the object palette. The
// two map window bases and their controllers are in MapViewingWnd.h.

#include <gtk/gtk.h>

#include <cstdint>

class CSize;

class CPoint {
public:
    int32_t x, y;

    CPoint() : x(0), y(0) {}
    CPoint(int32_t px, int32_t py) : x(px), y(py) {}

    bool operator==(const CPoint &o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint &o) const { return !(*this == o); }
    CPoint operator+(const CPoint &o) const { return CPoint(x + o.x, y + o.y); }
    CPoint operator-(const CPoint &o) const { return CPoint(x - o.x, y - o.y); }
    CPoint &operator+=(const CPoint &o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
};

class CSize {
public:
    int32_t cx, cy;

    CSize() : cx(0), cy(0) {}
    CSize(int32_t w, int32_t h) : cx(w), cy(h) {}
};

// Right and bottom are exclusive. The set operations are exact for every
// coordinate that fits in 16 bits (window pixels and map cells always do);
// a GDK rectangle keeps only 16 bits of each value.
class CRect {
public:
    int32_t left, top, right, bottom;

    CRect() : left(0), top(0), right(0), bottom(0) {}
    CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    CRect(const CPoint &topLeft, const CSize &size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy)
    {
    }

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }

    void DeflateRect(int dx, int dy) { DeflateRect(dx, dy, dx, dy); }
    void DeflateRect(int l, int t, int r, int b)
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    // This rectangle becomes the overlap of a and b when it has a positive
    // width and height (true); otherwise it is left as it was (false).
    bool IntersectRect(const CRect *a, const CRect *b);
    bool IntersectRect(const CRect &a, const CRect &b) { return IntersectRect(&a, &b); }
    // This rectangle becomes the bounding box of a and b; true when the box
    // has a positive width and height.
    bool UnionRect(const CRect *a, const CRect *b);
    bool UnionRect(const CRect &a, const CRect &b) { return UnionRect(&a, &b); }

    // x and y as signed, width and height as unsigned 16-bit values.
    static void CRect_to_gdk_rectangle(const CRect *r, GdkRectangle *g);
    static void gdk_rectangle_to_CRect(const GdkRectangle *g, CRect *r);
};

class CWnd {
public:
    CWnd() : _m_hWnd(nullptr), _m_bCaptured(false) {}
    virtual ~CWnd() = default;

    virtual void OnCaptureChanged(GtkWidget *newCapture) {}

    GtkWidget *getWidget() const { return _m_hWnd; }

    bool GetClientRect(CRect *r) const;
    bool GetWindowRect(CRect &r) const { return GetClientRect(&r); }
    void ClientToScreen(CPoint *p) const;
    void ClientToScreen(CRect *r) const;
    void ScreenToClient(CPoint *p) const;
    void ScreenToClient(CRect *r) const;
    bool GetCursorPos(CPoint *p) const;
    bool button1Down() const;
    bool button2Down() const;

    void Invalidate(bool erase = true);
    void InvalidateRect(CRect *r, int erase = 1);
    void InvalidateRect(CRect &r, int erase = 1) { InvalidateRect(&r, erase); }

    // The capture is only recorded: no pointer grab is made.
    void SetCapture() { _m_bCaptured = true; }
    void ReleaseCapture();
    CWnd *GetCapture() { return _m_bCaptured ? this : nullptr; }

    void MessageBox(const char *text);
    void MessageBeep(unsigned long type);
    // The windows are placed by the interface description; calling this is
    // a programming error.
    void MoveWindow(int x, int y, int width, int height);

    // A 5-5-5 colour (red in bits 10-14, green 5-9, blue 0-4) as a GDK
    // colour: pixel 0, each channel component / 31 * 65535, truncated.
    static void TColorToGdkColor(unsigned short color, GdkColor *out);
    // Scales src into dst by nearest neighbour, both from their top-left
    // corners (the positions are not used). A null dst is created, dstW by
    // dstH pixels of the same kind as src, and owned by the caller. Returns
    // dst.
    static GdkImage *StretchBlit(GdkImage *src, GdkImage *dst, int srcX, int srcY, int srcW, int srcH, int dstX,
                                 int dstY, int dstW, int dstH);

protected:
    // The screen offset of this widget's own window, also counting the top-
    // level window's position.
    void _screenOffset(int *dx, int *dy) const;

    GtkWidget *_m_hWnd;
    bool _m_bCaptured;
};

// Placed around long operations; shows nothing.
class CWaitCursor {
public:
    CWaitCursor() {}
    ~CWaitCursor() {}
};

class TToolkitWnd;
class TObjectPaletteWnd;
class TObjectType;

// How the toolkit window reports to the map view.
class TToolkitWndClient {
public:
    virtual bool onToolkitCanCreateObject(TToolkitWnd *sender, const TObjectType &type) = 0;
    virtual void onToolkitGrabObject(TToolkitWnd *sender, const TObjectType &type) = 0;

protected:
    ~TToolkitWndClient() {}
};

// How the object palette reports to the toolkit window.
class TObjectPaletteWndClient {
public:
    virtual bool onPaletteCanCreateObject(TObjectPaletteWnd *sender, const TObjectType &type) = 0;
    virtual void onPaletteGrabObject(TObjectPaletteWnd *sender, const TObjectType &type) = 0;

protected:
    ~TObjectPaletteWndClient() {}
};

#endif
