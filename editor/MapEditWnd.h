#ifndef CV_EDITOR_MAPEDITWND_H
#define CV_EDITOR_MAPEDITWND_H

// The map editing window: one level of the map at one of three zooms, drawn
// into the window's own 16-bit picture (MapPicture.h) and sent to the screen
// a changed rectangle at a time; scrolling over the map with the main
// window's two scrollbar adjustments (in cells); the three editing modes
// (select, brush, fill) with their mouse gestures, the press-and-hold and
// auto-scroll timers, middle-button panning, and cut, copy and paste through
// the object clipboard file "$HOME/.cvmapedclipboard".
//
// The window never changes the map: it reads it through a const pointer and
// reports everything the user does, including every wish to move its view,
// to its controller (the frame window, which relays to the map view). The
// view origin moves only when the controller calls moveViewRect, setZoom or
// setMapLayer.
//
// Gestures read the real pointer and button state of the widget's window,
// so they are driven by real input (tests use XTEST).

#include "MapPicture.h"
#include "MapViewingWnd.h"
#include "Tile.h"

#include <cstdint>
#include <memory>
#include <string>

class TGameMap;
class TGameObject;
class TGUIGameObject;

class TMapEditWnd : public TMapEditingWnd {
public:
    enum _TMode { _eModeSel = 0, _eModeBrush = 1, _eModeFill = 2 };
    static const int _s_kNumModes = 3;
    static const unsigned int s_kNumTimers = 15;
    static const unsigned int s_kPressAndHoldTimer = 4; // 500 ms
    static const unsigned int s_kAutoScrollTimer = 5;   // 50 ms

    TMapEditWnd(GtkWidget *thisWidget, TMapEditingWnd::TController *pController, int objectVersion,
                const TGameMap *pMap, bool bSecondLayer, TZoom zoom, bool bShowGrid, bool bShowPassability,
                GtkAdjustment *hAdjust, GtkAdjustment *vAdjust);
    void OnCaptureChanged(GtkWidget *newCapture) override;
    virtual ~TMapEditWnd();
    virtual bool getBDoHScroll() const;
    virtual bool getBDoVScroll() const;
    virtual void onPan(int dx, int dy);

    // ------------------------------------------------------------ map
    void clearMap();
    void setMapLayer(const TGameMap *pNewMap, bool bNewSecondLayer);
    const TGameMap::TLayer &_getMapLayer() const;
    unsigned int getSelectedObjectID() const { return _m_selectedObjID; }

    // ------------------------------------------------------------ view
    void moveViewRect(const CPoint &newOrigin);
    // Invalidates the window pixels of a rectangle of cells (and half a cell
    // below it, for roads).
    void update(const CRect &cells);
    void makeVisible(unsigned int objID);
    CSize getMinWndSize() const { return CSize(100, 100); }
    void OnHScroll(unsigned int code);
    void OnVScroll(unsigned int code);
    void OnLeft();
    void OnRight();
    void OnUp();
    void OnDown();
    void setZoom(TZoom newZoom);
    void showGrid(bool bShow);
    void showPassability(bool bShow);
    void animate(unsigned int n, bool bTiles);
    void resetAnimation();

    // ------------------------------------------------------------ size, painting
    // nType 1: only the shown level changed; the picture is kept.
    void OnSize(unsigned int nType, int cx, int cy);
    void OnPaint();
    void OnPaint(CRect &rect);
    CSize _computeViewRectSize(int cx, int cy) const;

    // ------------------------------------------------------------ input
    // nFlags: the GDK modifier state; point: window pixels. Generated moves
    // pass nFlags 1.
    void OnLButtonDown(unsigned int nFlags, CPoint point);
    void OnLButtonUp(unsigned int nFlags, CPoint point);
    // A double click on the selected object in select mode ends the
    // press-and-hold its second press started and asks for the object's
    // properties.
    void OnLButtonDblClk(unsigned int nFlags, CPoint point);
    void OnMButtonDown(unsigned int nFlags, CPoint point);
    void OnRButtonDown(unsigned int nFlags, CPoint point);
    void OnRButtonUp(unsigned int nFlags, CPoint point);
    void OnMouseMove(unsigned int nFlags, CPoint point);
    void OnMouseEnter();
    void OnMouseLeave();
    // Timers 4 and 5 only; true keeps the timeout armed.
    bool OnTimer(unsigned int id);

    // A GTK button press of the drawing area as the event forwarder gets
    // it: only single presses start a gesture (GTK 2 reports a double click
    // as two presses and a third, double-press event, which is not a new
    // press). The left button's double press is passed on as a double click;
    // triple presses are not passed on. Returns whether the event was passed
    // on.
    bool forwardButtonPress(GdkEventType type, unsigned int button, unsigned int state, CPoint point);

    // ------------------------------------------------------------ commands
    void OnEditProperties();
    void OnEditDelete();
    void OnEditCopy();
    void OnEditCut();
    // The object of the clipboard file placed at the first free spot of the
    // view; a file that holds no object this map can read (none, unreadable,
    // damaged) shows a message and changes nothing.
    void OnEditPaste();
    // Whether the clipboard file holds an object that Paste would place: the
    // command rule asks it before Paste runs.
    bool clipboardHoldsObject() const;

    // ------------------------------------------------------------ from the view
    void selectObject(unsigned int objID);
    void grabObject(const TGUIGameObject &obj);
    void dropUnexpectedFloater();
    void onUndo();
    void onObjectRemoved(unsigned int removedObjID);
    void selectionMode();
    void brushMode(const CSize &size);
    void brushMode();
    void fillMode();

    // ------------------------------------------------------------ state (the
    // view, the frame window and the tests read it)
    _TMode getMode() const { return _m_mode; }
    TZoom getZoom() const { return _m_zoom; }
    const CPoint &getViewOrigin() const { return _m_viewOrigin; }
    bool isGridShown() const { return _m_bShowGrid; }
    bool isPassabilityShown() const { return _m_bShowPassability; }
    unsigned int getAnimationCounter() const { return _m_animationCounter; }
    const CSize &getBrushSize() const { return _m_brushSize; }
    // A gesture holds the window: the left button pressed on an object, a
    // floating object, or a brush or fill stroke. What a command does
    // meanwhile is the map view's command rule (CommandRule.h).
    bool isGestureInProgress() const;
    bool isDragging() const { return _m_bDragging; }
    bool isAutoScrolling() const { return _m_bAutoScrollOn; }
    bool hasFloatingObject() const { return _m_pFloatingObj != nullptr; }
    const TGUIGameObject *getFloatingObject() const { return _m_pFloatingObj; }
    const CPoint &getFloatingObjPos() const { return _m_floatingObjPos; }
    unsigned int getPotentialGrabID() const { return _m_potentialGrabID; }
    // Whether the timeout of that timer id is armed.
    bool isTimerRunning(unsigned int id) const;
    // The window's 16-bit picture (empty before the first resize).
    const TMapPicture &getPicture() const { return _m_picture; }

    // The clipboard file: "$HOME/.cvmapedclipboard"; empty when HOME is
    // unset or empty.
    static std::string clipboardPath();

    // Milliseconds of a monotonic clock.
    static int64_t getCurrentTime();

    // Auto-scrolling: the signed distance of a pointer coordinate beyond the
    // margin 16 pixels inside a window side of size pixels (at least 33
    // outside, 0 between the margins), and the time between two steps at
    // that distance, clamp(1440000 / d^2, 30, 1200) ms.
    static int autoScrollDistance(int pos, int size);
    static int64_t autoScrollInterval(int dist);

private:
    struct _TAutoScrollAxis {
        int dist;          // signed distance beyond the margin, 0 between
        int64_t interval;  // ms between two steps
        int64_t due;       // ms left until the next step
    };

    int _zoomSize() const;
    CRect _viewRectCells() const;
    CRect _computeFloatingObjRect(const CPoint &pos) const;
    static CRect _computeFloatingObjRectOf(const TGUIGameObject &obj, const CPoint &pos);
    CRect _cellsToPixels(const CRect &cells) const;
    CRect _clientRect() const;

    TMapPaintView _paintView() const;
    void _paintRect(CRect &rect);
    void _drawMap(CRect &rect);
    void _putPicture(const CRect &rect);
    // XOR outlines straight on the window (drawing one twice erases it),
    // limited to clip when given.
    void _drawOutlineRect(const CRect &pixels, const CRect *clip = nullptr);
    void _drawSelectionFrame(const CRect *clip = nullptr);
    void _drawBrush(const CRect *clip = nullptr);
    static void _createCursors();

    void _setMode(_TMode newMode);
    void _turnBrushOn();
    void _turnBrushOff();
    void _setBrushPos(const CPoint &pos);
    void _setBrushSize(const CSize &size);
    void _setFillRectAnchor(const CPoint &cell);
    void _setFillRectDragPos(const CPoint &cell);
    void _turnFillRectOff();
    // The clipboard file's object, made for this map; null when there is none.
    std::unique_ptr<TGameObject> _readClipboardObject() const;
    CRect _computeFillRect() const;
    CRect _brushRect() const;

    unsigned int _pickObject(const CPoint &point) const;
    CPoint _computeFloatingObjPos(const CPoint &point) const;
    CPoint _computeBrushPos(const CPoint &point) const;
    CPoint _computeFillRectDragPos(const CPoint &point) const;
    void _chooseFloatingCursor();
    void _setCursor(GdkCursor *cursor);
    void _grabPending();

    bool SetTimer(unsigned int id, unsigned int ms);
    void KillTimer(unsigned int id);

    void _turnAutoScrollOn();
    void _turnAutoScrollOff();
    void _handleAutoScroll(const CPoint &point);
    void _generateMouseMove();
    bool _pointerPos(CPoint *p, unsigned int *state) const;

    guint _m_timers[s_kNumTimers];
    GtkAdjustment *_m_hAdjust;
    GtkAdjustment *_m_vAdjust;
    TMapEditingWnd::TController *_m_pController;
    int _m_objectVersion;
    const TGameMap *_m_pMap;
    bool _m_bSecondLayer;
    CPoint _m_viewOrigin;
    TMapPicture _m_picture;
    GdkImage *_m_pScreenImage; // kept: the picture's pixels as the display wants them
    unsigned int _m_animationCounter;
    bool _m_bDragging;
    bool _m_bMouseInside;
    CPoint _m_cursorTilePos;
    bool _m_bAutoScrollOn;
    CPoint _m_autoScrollPoint;
    int64_t _m_autoScrollTime;
    _TAutoScrollAxis _m_autoScrollX, _m_autoScrollY;
    _TMode _m_mode;
    TZoom _m_zoom;
    bool _m_bShowGrid;
    bool _m_bShowPassability;
    unsigned int _m_selectedObjID;
    unsigned int _m_toolTipObjID;
    TGUIGameObject *_m_pFloatingObj;
    CPoint _m_floatingObjPos;
    unsigned int _m_potentialGrabID;
    bool _m_bPotentialGrabCopies;
    CPoint _m_potentialGrabPoint;
    bool _m_bBrushOn;
    CPoint _m_brushPos;
    CSize _m_brushSize;
    CPoint _m_fillRectAnchor;
    CPoint _m_fillRectDragPos;
    bool _m_bPanning;
    CPoint _m_panPoint;
};

#endif
