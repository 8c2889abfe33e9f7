// The map editing window's input side: modes, mouse gestures, the outlines
// drawn straight onto the window, the floating object, the press-and-hold
// and auto-scroll timers, middle-button panning, and the object clipboard.

#include "MapEditWnd.h"

#include "Assert.h"
#include "Error.h"
#include "GUIGameObject.h"
#include "GameMap.h"
#include "SafeFile.h"
#include "cppbridge.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

GdkCursor *khArrowCursor = nullptr;
GdkCursor *hPointingHandCursor = nullptr;
GdkCursor *hClosedHandCursor = nullptr;
GdkCursor *khNoCursor = nullptr;

const char *const kClipboardReadError = "error accessing clipboard.";
const char *const kClipboardWriteError = "Error copying data to clipboard!";
// No object record comes near this; a larger file is not ours.
const off_t kMaxClipboardBytes = 4 << 20;

void *globalAllocate(unsigned int size)
{
    return ::operator new(size, std::nothrow);
}

int signOf(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// A timeout's data: the window that set it and the timer id.
struct TTimerTag {
    TMapEditWnd *pWnd;
    unsigned int id;
};

void freeTimerTag(gpointer data)
{
    delete static_cast<TTimerTag *>(data);
}

gboolean onEditWndTimer(gpointer data)
{
    const TTimerTag *tag = static_cast<const TTimerTag *>(data);
    TMapEditWnd *pWnd = tag->pWnd;
    const unsigned int id = tag->id;
    return guardHandler("onEditWndTimer", TRUE, [&] { return pWnd->OnTimer(id) ? TRUE : FALSE; });
}

// A copy of the object written to the clipboard file at once. The file is
// written beside its final name and renamed over it, so a failed write
// leaves the previous clipboard whole.
class TGameObjectDataSource {
public:
    explicit TGameObjectDataSource(const TGameObject *pObj) : _m_pCopy(nullptr)
    {
        CV_ASSERT(pObj != nullptr);
        _m_pCopy = pObj->clone(&globalAllocate);
        if (_m_pCopy == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
        if (!OnRenderFileData())
            doMessageBox(kClipboardWriteError);
    }
    virtual ~TGameObjectDataSource() { delete _m_pCopy; }

    virtual bool OnRenderFileData()
    {
        const std::string path = TMapEditWnd::clipboardPath();
        if (path.empty())
            return false;
        std::string temp = path + ".XXXXXX";
        const int fd = mkstemp(&temp[0]);
        if (fd < 0)
            return false;
        bool ok = fchmod(fd, 0600) == 0;
        if (ok) {
            TFileOutBuf buf(fd);
            try {
                TGameMap::streamObject(&buf, *_m_pCopy);
                ok = buf.pubsync() == 0 && buf.getError() == 0;
            } catch (const std::exception &) {
                ok = false;
            }
        }
        ok = close(fd) == 0 && ok;
        ok = ok && rename(temp.c_str(), path.c_str()) == 0;
        if (!ok)
            unlink(temp.c_str());
        return ok;
    }

private:
    TGameObjectDataSource(const TGameObjectDataSource &) = delete;
    TGameObjectDataSource &operator=(const TGameObjectDataSource &) = delete;

    TGameObject *_m_pCopy;
};

// The clipboard file's bytes: false when it cannot be opened or read, is
// not a regular file (a link is not followed) or is larger than any record.
bool readClipboardFile(const std::string &path, std::string *bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxClipboardBytes;
    bytes->clear();
    char chunk[4096];
    while (ok) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        bytes->append(chunk, static_cast<size_t>(n));
        ok = bytes->size() <= static_cast<size_t>(kMaxClipboardBytes);
    }
    close(fd);
    return ok;
}

} // namespace

// ---------------------------------------------------------------- cursors, time, timers

void TMapEditWnd::_createCursors()
{
    if (khArrowCursor != nullptr)
        return;
    khArrowCursor = gdk_cursor_new(GDK_ARROW);
    hPointingHandCursor = gdk_cursor_new(GDK_HAND2);
    hClosedHandCursor = gdk_cursor_new(GDK_HAND2);
    khNoCursor = gdk_cursor_new(GDK_CIRCLE);
}

void TMapEditWnd::_setCursor(GdkCursor *cursor)
{
    if (GdkWindow *window = gtk_widget_get_window(_m_hWnd))
        gdk_window_set_cursor(window, cursor);
}

int64_t TMapEditWnd::getCurrentTime()
{
    return g_get_monotonic_time() / 1000;
}

std::string TMapEditWnd::clipboardPath()
{
    const char *home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return std::string();
    return std::string(home) + "/.cvmapedclipboard";
}

// A running timeout of the same id is removed first, so that no timeout is
// ever lost while still armed.
bool TMapEditWnd::SetTimer(unsigned int id, unsigned int ms)
{
    CV_ASSERT(id < s_kNumTimers);
    KillTimer(id);
    TTimerTag *tag = new TTimerTag{this, id};
    _m_timers[id] = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, &onEditWndTimer, tag, &freeTimerTag);
    return _m_timers[id] != 0;
}

void TMapEditWnd::KillTimer(unsigned int id)
{
    CV_ASSERT(id < s_kNumTimers);
    if (_m_timers[id] != 0) {
        g_source_remove(_m_timers[id]);
        _m_timers[id] = 0;
    }
}

bool TMapEditWnd::isTimerRunning(unsigned int id) const
{
    CV_ASSERT(id < s_kNumTimers);
    return _m_timers[id] != 0;
}

bool TMapEditWnd::_pointerPos(CPoint *p, unsigned int *state) const
{
    GdkWindow *window = _m_hWnd ? gtk_widget_get_window(_m_hWnd) : nullptr;
    if (window == nullptr)
        return false;
    int x = 0, y = 0;
    GdkModifierType mods = static_cast<GdkModifierType>(0);
    gdk_window_get_pointer(window, &x, &y, &mods);
    *p = CPoint(x, y);
    if (state)
        *state = mods;
    return true;
}

bool TMapEditWnd::isGestureInProgress() const
{
    return _m_bDragging || _m_pFloatingObj != nullptr || _m_potentialGrabID != 0 || _m_bCaptured;
}

// ---------------------------------------------------------------- modes

void TMapEditWnd::selectionMode()
{
    _setMode(_eModeSel);
}

void TMapEditWnd::brushMode(const CSize &size)
{
    CV_ASSERT(size.cx > 0 && size.cy > 0);
    if (_m_mode == _eModeBrush) {
        _setBrushSize(size);
        return;
    }
    _m_brushSize = size;
    _setMode(_eModeBrush);
}

void TMapEditWnd::brushMode()
{
    _setMode(_eModeBrush);
}

void TMapEditWnd::fillMode()
{
    _setMode(_eModeFill);
}

void TMapEditWnd::_setMode(_TMode newMode)
{
    CV_ASSERT(newMode >= 0 && newMode < _s_kNumModes);
    if (newMode == _m_mode)
        return;
    if (_m_mode == _eModeSel) {
        dropUnexpectedFloater();
        CV_ASSERT(_m_potentialGrabID == 0);
        selectObject(0);
    } else {
        CV_ASSERT(!_m_bDragging);
        if (_m_bBrushOn) {
            if (_m_mode == _eModeBrush)
                _turnBrushOff();
            else
                _turnFillRectOff();
        }
    }
    _m_mode = newMode;
    if (_m_mode == _eModeBrush && _m_brushSize.cx > 0 && _m_brushSize.cy > 0)
        _turnBrushOn();
}

// ---------------------------------------------------------------- brush and fill outlines

CRect TMapEditWnd::_brushRect() const
{
    return CRect(_m_brushPos, _m_brushSize);
}

CRect TMapEditWnd::_computeFillRect() const
{
    return CRect(std::min(_m_fillRectAnchor.x, _m_fillRectDragPos.x), std::min(_m_fillRectAnchor.y, _m_fillRectDragPos.y),
                 std::max(_m_fillRectAnchor.x, _m_fillRectDragPos.x) + 1,
                 std::max(_m_fillRectAnchor.y, _m_fillRectDragPos.y) + 1);
}

void TMapEditWnd::_turnBrushOn()
{
    CV_ASSERT(_m_mode == _eModeBrush);
    if (_m_bBrushOn)
        return;
    _m_bBrushOn = true;
    if (gtk_widget_get_window(_m_hWnd) != nullptr && _m_pMap != nullptr)
        _drawBrush();
}

void TMapEditWnd::_turnBrushOff()
{
    CV_ASSERT(_m_mode == _eModeBrush);
    if (!_m_bBrushOn)
        return;
    if (gtk_widget_get_window(_m_hWnd) != nullptr && _m_pMap != nullptr)
        _drawBrush();
    _m_bBrushOn = false;
}

void TMapEditWnd::_setBrushPos(const CPoint &pos)
{
    CV_ASSERT(_m_mode == _eModeBrush);
    const bool wasOn = _m_bBrushOn;
    _turnBrushOff();
    _m_brushPos = pos;
    if (wasOn)
        _turnBrushOn();
}

void TMapEditWnd::_setBrushSize(const CSize &size)
{
    CV_ASSERT(_m_mode == _eModeBrush);
    CV_ASSERT(size.cx > 0 && size.cy > 0);
    const bool wasOn = _m_bBrushOn;
    _turnBrushOff();
    _m_brushSize = size;
    if (wasOn)
        _turnBrushOn();
}

void TMapEditWnd::_setFillRectAnchor(const CPoint &cell)
{
    CV_ASSERT(_m_mode == _eModeFill);
    CV_ASSERT(!_m_bBrushOn);
    _m_fillRectAnchor = cell;
    _m_fillRectDragPos = cell;
    _m_bBrushOn = true;
    _drawBrush();
}

void TMapEditWnd::_setFillRectDragPos(const CPoint &cell)
{
    CV_ASSERT(_m_mode == _eModeFill);
    if (_m_bBrushOn)
        _drawBrush();
    _m_fillRectDragPos = cell;
    _m_bBrushOn = true;
    _drawBrush();
}

void TMapEditWnd::_turnFillRectOff()
{
    CV_ASSERT(_m_mode == _eModeFill);
    CV_ASSERT(_m_bBrushOn);
    _drawBrush();
    _m_bBrushOn = false;
}

// ---------------------------------------------------------------- geometry of gestures

unsigned int TMapEditWnd::_pickObject(const CPoint &point) const
{
    if (_m_pMap == nullptr || point.x < 0 || point.y < 0)
        return 0;
    const int z = _zoomSize();
    const TGameMap::TLayer &layer = _getMapLayer();
    const int x = point.x / z + _m_viewOrigin.x, y = point.y / z + _m_viewOrigin.y;
    if (x >= static_cast<int>(layer.getWidth()) || y >= static_cast<int>(layer.getHeight()))
        return 0;
    unsigned int picked = 0;
    const unsigned int n = layer.getNumObjectIDsAtCell(x, y);
    for (unsigned int i = 0; i < n; ++i) {
        const TMapLayerObjectID id = layer.getObjectIDAtCell(x, y, i);
        const TGUIGameObject *gui = dynamic_cast<const TGUIGameObject *>(&layer.getObject(id));
        if (gui == nullptr)
            continue;
        const TTilePoint loc = layer.getObjectLoc(id);
        const int ax = (static_cast<int>(loc.x()) - _m_viewOrigin.x + 1) * z - 1;
        const int ay = (static_cast<int>(loc.y()) - _m_viewOrigin.y + 1) * z - 1;
        if (gui->hitTest(_m_animationCounter, ax - point.x, ay - point.y, _m_zoom))
            picked = id;
    }
    return picked;
}

namespace {

// Division rounding toward minus infinity: pixels left of or above the
// window belong to the cells there.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

CPoint TMapEditWnd::_computeFloatingObjPos(const CPoint &point) const
{
    CV_ASSERT(_m_pFloatingObj != nullptr);
    const int z = _zoomSize();
    const int w = static_cast<int>(_m_pFloatingObj->getWidth()), h = static_cast<int>(_m_pFloatingObj->getHeight());
    return CPoint(floorDiv(z * (w - 1) / 2 + point.x, z) + _m_viewOrigin.x,
                  floorDiv(z * (h - 1) / 2 + point.y, z) + _m_viewOrigin.y);
}

namespace {

// The visible cells of one axis: origin up to the smaller of origin + the
// client size in cells rounded up and the map size.
int visibleEnd(int origin, int clientPixels, int z, int mapSize)
{
    return std::min(origin + (clientPixels + z - 1) / z, mapSize);
}

int placeBrush(int pos, int size, int origin, int end, int mapSize)
{
    if (size < end - origin)
        return std::max(origin, std::min(pos, end - size));
    return std::max(0, std::min(pos, mapSize - size));
}

} // namespace

CPoint TMapEditWnd::_computeBrushPos(const CPoint &point) const
{
    CV_ASSERT(_m_pMap != nullptr);
    const int z = _zoomSize();
    const CRect client = _clientRect();
    const int mw = static_cast<int>(_m_pMap->getWidth()), mh = static_cast<int>(_m_pMap->getHeight());
    int x = (point.x - (_m_brushSize.cx - 1) * z / 2) / z + _m_viewOrigin.x;
    int y = (point.y - (_m_brushSize.cy - 1) * z / 2) / z + _m_viewOrigin.y;
    x = placeBrush(x, _m_brushSize.cx, _m_viewOrigin.x, visibleEnd(_m_viewOrigin.x, client.Width(), z, mw), mw);
    y = placeBrush(y, _m_brushSize.cy, _m_viewOrigin.y, visibleEnd(_m_viewOrigin.y, client.Height(), z, mh), mh);
    return CPoint(x, y);
}

CPoint TMapEditWnd::_computeFillRectDragPos(const CPoint &point) const
{
    CV_ASSERT(_m_pMap != nullptr);
    const int z = _zoomSize();
    const CRect client = _clientRect();
    const int mw = static_cast<int>(_m_pMap->getWidth()), mh = static_cast<int>(_m_pMap->getHeight());
    const int x = point.x / z + _m_viewOrigin.x, y = point.y / z + _m_viewOrigin.y;
    return CPoint(std::max(_m_viewOrigin.x, std::min(x, visibleEnd(_m_viewOrigin.x, client.Width(), z, mw) - 1)),
                  std::max(_m_viewOrigin.y, std::min(y, visibleEnd(_m_viewOrigin.y, client.Height(), z, mh) - 1)));
}

void TMapEditWnd::_chooseFloatingCursor()
{
    CV_ASSERT(_m_pFloatingObj != nullptr);
    CRect overlap;
    const bool overView = overlap.IntersectRect(_computeFloatingObjRect(_m_floatingObjPos), _viewRectCells());
    const bool allowed = !overView || (_m_floatingObjPos.x >= 0 && _m_floatingObjPos.y >= 0 &&
                                       _m_pMap->isValidPlacement(*_m_pFloatingObj, _m_bSecondLayer,
                                                                 static_cast<unsigned int>(_m_floatingObjPos.x),
                                                                 static_cast<unsigned int>(_m_floatingObjPos.y)));
    _setCursor(allowed ? hClosedHandCursor : khNoCursor);
}

// ---------------------------------------------------------------- selection

void TMapEditWnd::selectObject(unsigned int objID)
{
    if (_m_mode != _eModeSel || objID == _m_selectedObjID)
        return;
    const bool drawable = _m_pMap != nullptr && gtk_widget_get_window(_m_hWnd) != nullptr;
    if (_m_selectedObjID != 0 && drawable && _m_selectedObjID != _getMapLayer().getFloatingObjID())
        _drawSelectionFrame();
    _m_selectedObjID = objID;
    if (objID != 0 && drawable && objID != _getMapLayer().getFloatingObjID())
        _drawSelectionFrame();
    CV_ASSERT(_m_pController != nullptr);
    _m_pController->onEditObjectSelected(this, objID);
}

void TMapEditWnd::onUndo()
{
    if (_m_mode == _eModeSel && _m_selectedObjID != 0) {
        _m_selectedObjID = 0;
        _m_pController->onEditObjectSelected(this, 0);
    }
    if (_m_pMap != nullptr)
        update(CRect(0, 0, static_cast<int>(_m_pMap->getWidth()), static_cast<int>(_m_pMap->getHeight())));
}

void TMapEditWnd::onObjectRemoved(unsigned int removedObjID)
{
    CV_ASSERT(removedObjID != TGameMap::TLayer::s_kInvalidObjID);
    if (removedObjID == _m_selectedObjID) {
        _m_selectedObjID = 0;
        _m_pController->onEditObjectSelected(this, 0);
    }
}

// ---------------------------------------------------------------- floating object

void TMapEditWnd::grabObject(const TGUIGameObject &obj)
{
    if (_m_pFloatingObj != nullptr) {
        // A new object or copy replaces the one floating; the controller
        // recorded the new one and owns no other.
        TGUIGameObject *old = _m_pFloatingObj;
        _m_pFloatingObj = nullptr;
        const CRect oldPixels = _cellsToPixels(_computeFloatingObjRectOf(*old, _m_floatingObjPos));
        delete old;
        CRect r = oldPixels;
        _paintRect(r);
    }
    if (GetCapture() != nullptr)
        ReleaseCapture();
    dropUnexpectedFloater();
    CV_ASSERT(_m_mode == _eModeSel);
    CV_ASSERT(GetCapture() == nullptr);
    _m_pFloatingObj = const_cast<TGUIGameObject *>(&obj);
    SetCapture();
    CPoint pointer;
    _pointerPos(&pointer, nullptr);
    _m_floatingObjPos = _computeFloatingObjPos(pointer);
    _chooseFloatingCursor();
    CRect pixels = _cellsToPixels(_computeFloatingObjRect(_m_floatingObjPos));
    _paintRect(pixels);
}

CRect TMapEditWnd::_computeFloatingObjRectOf(const TGUIGameObject &obj, const CPoint &pos)
{
    const int w = static_cast<int>(obj.getWidth()), h = static_cast<int>(obj.getHeight());
    return CRect(CPoint(pos.x - w + 1, pos.y - h + 1), CSize(w, h));
}

void TMapEditWnd::dropUnexpectedFloater()
{
    if (_m_pFloatingObj == nullptr)
        return;
    _m_floatingObjPos = CPoint(-99999, -99999);
    if (GetCapture() != nullptr)
        ReleaseCapture();
    else
        OnCaptureChanged(nullptr);
}

// ---------------------------------------------------------------- gestures

void TMapEditWnd::OnLButtonDown(unsigned int nFlags, CPoint point)
{
    if (_m_bDragging || _m_pMap == nullptr)
        return;
    switch (_m_mode) {
    case _eModeSel:
        if (_m_pFloatingObj != nullptr) {
            ReleaseCapture();
            return;
        }
        if (_m_potentialGrabID != 0)
            return; // a press already pending (its release never came)
        {
            const unsigned int id = _pickObject(point);
            selectObject(id);
            if (id != 0) {
                _m_potentialGrabID = id;
                _m_bPotentialGrabCopies = (nFlags & GDK_CONTROL_MASK) != 0;
                _m_potentialGrabPoint = point;
                if (SetTimer(s_kPressAndHoldTimer, 500))
                    SetCapture();
                else
                    _m_potentialGrabID = 0;
            }
        }
        break;
    case _eModeBrush:
        _setBrushPos(_computeBrushPos(point));
        SetCapture();
        _m_bDragging = true;
        _m_pController->onEditBrushBeginDrag(this, _brushRect());
        break;
    case _eModeFill: {
        const int z = _zoomSize();
        if (point.x < 0 || point.y < 0)
            break;
        const CPoint cell(point.x / z + _m_viewOrigin.x, point.y / z + _m_viewOrigin.y);
        if (cell.x >= static_cast<int>(_m_pMap->getWidth()) || cell.y >= static_cast<int>(_m_pMap->getHeight()))
            break;
        if (_m_bBrushOn)
            _turnFillRectOff();
        _setFillRectAnchor(cell);
        SetCapture();
        _m_bDragging = true;
        _m_pController->onEditFillRectAnchor(this, _computeFillRect());
        break;
    }
    }
}

void TMapEditWnd::OnLButtonUp(unsigned int, CPoint)
{
    if (_m_mode == _eModeSel) {
        if (_m_pFloatingObj != nullptr || _m_potentialGrabID != 0) {
            CV_ASSERT(GetCapture() != nullptr);
            ReleaseCapture();
        }
    } else if (_m_bDragging) {
        CV_ASSERT(GetCapture() != nullptr);
        ReleaseCapture();
    }
}

void TMapEditWnd::OnLButtonDblClk(unsigned int, CPoint point)
{
    if (_m_mode != _eModeSel || _m_pMap == nullptr || _m_pFloatingObj != nullptr)
        return;
    // The second press is still held: the properties window's own loop must
    // find no press waiting to become a move.
    if (_m_potentialGrabID != 0)
        ReleaseCapture();
    if (_m_selectedObjID != 0 && _pickObject(point) == _m_selectedObjID)
        OnEditProperties();
}

void TMapEditWnd::OnMButtonDown(unsigned int, CPoint point)
{
    _m_bPanning = true;
    _m_panPoint = point;
}

void TMapEditWnd::OnRButtonDown(unsigned int, CPoint) {}

void TMapEditWnd::OnRButtonUp(unsigned int, CPoint)
{
    dropUnexpectedFloater();
}

bool TMapEditWnd::forwardButtonPress(GdkEventType type, unsigned int button, unsigned int state, CPoint point)
{
    if (type == GDK_2BUTTON_PRESS && button == 1) {
        OnLButtonDblClk(state, point);
        return true;
    }
    if (type != GDK_BUTTON_PRESS)
        return false;
    switch (button) {
    case 1:
        OnLButtonDown(state, point);
        return true;
    case 2:
        OnMButtonDown(state, point);
        return true;
    case 3:
        OnRButtonDown(state, point);
        return true;
    default:
        return false;
    }
}

void TMapEditWnd::OnMouseMove(unsigned int nFlags, CPoint point)
{
    if (_m_pMap == nullptr)
        return;
    if (_m_bAutoScrollOn && nFlags != 1)
        return;
    if (!button2Down()) {
        _m_bPanning = false;
    } else if (_m_bPanning) {
        if (point.x < _m_panPoint.x)
            OnHScroll(49);
        else if (point.x > _m_panPoint.x)
            OnHScroll(48);
        if (point.y < _m_panPoint.y)
            OnVScroll(52);
        else if (point.y > _m_panPoint.y)
            OnVScroll(53);
        _m_panPoint = point;
        return;
    }
    if (_m_mode == _eModeSel && _m_pFloatingObj != nullptr) {
        CPoint now;
        if (_pointerPos(&now, nullptr) && now != point)
            return; // stale: the pointer has moved on
    }
    const int z = _zoomSize();
    if (_m_bMouseInside && point.x >= 0 && point.y >= 0) {
        const CPoint cell(point.x / z + _m_viewOrigin.x, point.y / z + _m_viewOrigin.y);
        if (cell != _m_cursorTilePos) {
            _m_cursorTilePos = cell;
            _m_pController->onEditCursorTilePosChanged(this, cell);
        }
    }
    switch (_m_mode) {
    case _eModeSel:
        if (_m_pFloatingObj != nullptr) {
            CV_ASSERT(GetCapture() != nullptr);
            const CPoint pos = _computeFloatingObjPos(point);
            if (pos != _m_floatingObjPos) {
                const CRect oldPixels = _cellsToPixels(_computeFloatingObjRect(_m_floatingObjPos));
                _m_floatingObjPos = pos;
                _chooseFloatingCursor();
                CRect both;
                both.UnionRect(oldPixels, _cellsToPixels(_computeFloatingObjRect(pos)));
                CRect shown;
                if (shown.IntersectRect(both, _clientRect()))
                    _paintRect(shown);
            }
        } else if (_m_potentialGrabID != 0) {
            const CPoint &p = _m_potentialGrabPoint;
            if (point.x < p.x - 50 || point.x >= p.x + 50 || point.y < p.y - 50 || point.y >= p.y + 50)
                _grabPending();
        }
        break;
    case _eModeBrush: {
        const CPoint pos = _computeBrushPos(point);
        if (pos != _m_brushPos) {
            _setBrushPos(pos);
            if (_m_bDragging) {
                CV_ASSERT(GetCapture() != nullptr);
                _m_pController->onEditBrushDrag(this, _brushRect());
                CRect square(point.x - 2 * z, point.y - 2 * z, point.x + 2 * z, point.y + 2 * z);
                _paintRect(square);
            }
        }
        break;
    }
    case _eModeFill:
        if (_m_bDragging) {
            CV_ASSERT(GetCapture() != nullptr);
            const CPoint pos = _computeFillRectDragPos(point);
            if (pos != _m_fillRectDragPos) {
                _setFillRectDragPos(pos);
                _m_pController->onEditFillRectDrag(this, _computeFillRect());
            } else if (!_m_bBrushOn) {
                _setFillRectDragPos(pos);
            }
        }
        break;
    }
}

void TMapEditWnd::OnMouseEnter()
{
    _m_bMouseInside = true;
    if (_m_bAutoScrollOn)
        _turnAutoScrollOff();
}

void TMapEditWnd::OnMouseLeave()
{
    _m_bMouseInside = false;
    if (_m_pMap != nullptr) {
        const CPoint none(static_cast<int>(_m_pMap->getWidth()), static_cast<int>(_m_pMap->getHeight()));
        if (_m_cursorTilePos != none) {
            _m_cursorTilePos = none;
            _m_pController->onEditCursorTilePosChanged(this, none);
        }
    }
    if (_m_bDragging && !_m_bAutoScrollOn)
        _turnAutoScrollOn();
}

void TMapEditWnd::OnCaptureChanged(GtkWidget *)
{
    switch (_m_mode) {
    case _eModeSel:
        if (_m_pFloatingObj != nullptr) {
            TGUIGameObject *obj = _m_pFloatingObj;
            const CPoint pos = _m_floatingObjPos;
            const CRect objRect = _computeFloatingObjRect(pos);
            // Forgotten before the report: the controller owns it now, and a
            // message box it shows must not find it floating here.
            _m_pFloatingObj = nullptr;
            _m_floatingObjPos = CPoint(-1, -1);
            CRect overlap;
            if (_m_pMap != nullptr && overlap.IntersectRect(objRect, _viewRectCells()))
                _m_pController->onEditPlaceObject(this, *obj, static_cast<unsigned int>(pos.x),
                                                  static_cast<unsigned int>(pos.y));
            else
                _m_pController->onEditDiscardObject(this, *obj);
            if (_m_pMap != nullptr) {
                CRect pixels = _cellsToPixels(objRect);
                _paintRect(pixels);
            }
            _setCursor(khArrowCursor);
        } else if (_m_potentialGrabID != 0) {
            KillTimer(s_kPressAndHoldTimer);
            _m_potentialGrabID = 0;
        }
        break;
    case _eModeBrush:
        if (_m_bDragging) {
            if (_m_bAutoScrollOn)
                _turnAutoScrollOff();
            _m_bDragging = false;
            _m_pController->onEditBrushEndDrag(this);
        }
        break;
    case _eModeFill:
        if (_m_bDragging) {
            if (_m_bAutoScrollOn)
                _turnAutoScrollOff();
            _m_bDragging = false;
            CPoint pointer;
            if (_pointerPos(&pointer, nullptr) && _m_pMap != nullptr)
                _setFillRectDragPos(_computeFillRectDragPos(pointer));
            const CRect fill = _computeFillRect();
            _m_pController->onEditFillRectEndDrag(this, fill);
            if (_m_bBrushOn)
                _turnFillRectOff();
        }
        break;
    }
    OnPaint();
}

void TMapEditWnd::_grabPending()
{
    const unsigned int id = _m_potentialGrabID;
    const bool copies = _m_bPotentialGrabCopies;
    if (GetCapture() == nullptr) {
        KillTimer(s_kPressAndHoldTimer);
        return;
    }
    ReleaseCapture(); // removes the timer and the pending id
    if (id == 0)
        return;
    if (copies)
        _m_pController->onEditCopyObject(this, id);
    else
        _m_pController->onEditGrabObject(this, id);
}

bool TMapEditWnd::OnTimer(unsigned int id)
{
    if (id == s_kPressAndHoldTimer) {
        _grabPending();
        return true;
    }
    CV_ASSERT(id == s_kAutoScrollTimer);
    if (!_m_bAutoScrollOn)
        return true;
    CPoint point;
    unsigned int state = 0;
    _pointerPos(&point, &state);
    if ((state & GDK_BUTTON1_MASK) == 0) {
        // The release never reached the window: the stroke ends here.
        OnLButtonUp(0, point);
        return true;
    }
    _handleAutoScroll(point);
    if (!_m_bAutoScrollOn)
        return true;
    const int64_t now = getCurrentTime();
    const int64_t elapsed = now - _m_autoScrollTime;
    _m_autoScrollTime = now;
    int steps[2] = {0, 0};
    _TAutoScrollAxis *axes[2] = {&_m_autoScrollX, &_m_autoScrollY};
    for (int i = 0; i < 2; ++i) {
        _TAutoScrollAxis &a = *axes[i];
        if (a.dist == 0)
            continue;
        int64_t e = elapsed;
        if (e >= a.due) {
            e -= a.due;
            steps[i] = static_cast<int>(e / a.interval + 1);
            e %= a.interval;
            a.due = a.interval;
        }
        a.due -= e;
    }
    onPan(steps[0] * signOf(_m_autoScrollX.dist), steps[1] * signOf(_m_autoScrollY.dist));
    _generateMouseMove();
    return true;
}

// ---------------------------------------------------------------- auto-scrolling

void TMapEditWnd::_turnAutoScrollOn()
{
    CV_ASSERT(!_m_bAutoScrollOn);
    if (!SetTimer(s_kAutoScrollTimer, 50))
        return;
    // No point seen yet, so that the first tick measures the pointer even
    // when it has not moved since it left the window.
    _m_autoScrollPoint = CPoint(INT32_MIN, INT32_MIN);
    _m_autoScrollTime = getCurrentTime();
    _m_autoScrollX = _TAutoScrollAxis{0, 0, 0};
    _m_autoScrollY = _TAutoScrollAxis{0, 0, 0};
    _m_bAutoScrollOn = true;
}

void TMapEditWnd::_turnAutoScrollOff()
{
    CV_ASSERT(_m_bAutoScrollOn);
    KillTimer(s_kAutoScrollTimer);
    _m_bAutoScrollOn = false;
}

int64_t TMapEditWnd::autoScrollInterval(int dist)
{
    const int64_t d = dist < 0 ? -static_cast<int64_t>(dist) : dist;
    return std::max<int64_t>(30, std::min<int64_t>(1200, 1440000 / (d * d)));
}

int TMapEditWnd::autoScrollDistance(int pos, int size)
{
    // The margins lie 16 pixels inside the window.
    const int left = 16, right = size - 16;
    if (pos < left)
        return pos - left - 32;
    if (pos >= right)
        return pos - right + 33;
    return 0;
}

void TMapEditWnd::_handleAutoScroll(const CPoint &point)
{
    CV_ASSERT(_m_bAutoScrollOn);
    if (point == _m_autoScrollPoint)
        return;
    _m_autoScrollPoint = point;
    const CRect client = _clientRect();
    const int64_t now = getCurrentTime();
    const int dists[2] = {autoScrollDistance(point.x, client.Width()), autoScrollDistance(point.y, client.Height())};
    _TAutoScrollAxis *axes[2] = {&_m_autoScrollX, &_m_autoScrollY};
    int steps[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        _TAutoScrollAxis &a = *axes[i];
        const int d = dists[i];
        if (d == 0) {
            a.dist = 0;
            continue;
        }
        const int64_t interval = autoScrollInterval(d);
        if (a.dist == 0 || signOf(a.dist) != signOf(d)) {
            // The first step comes with the next tick.
            a.due = now - _m_autoScrollTime;
        } else {
            a.due += interval - a.interval;
            while (a.due <= 0) {
                ++steps[i];
                a.due += interval;
            }
        }
        a.dist = d;
        a.interval = interval;
    }
    onPan(steps[0] * signOf(_m_autoScrollX.dist), steps[1] * signOf(_m_autoScrollY.dist));
    _generateMouseMove();
}

void TMapEditWnd::_generateMouseMove()
{
    CPoint point;
    if (_pointerPos(&point, nullptr) && GetCapture() != nullptr)
        OnMouseMove(1, point);
}

// ---------------------------------------------------------------- commands

void TMapEditWnd::OnEditProperties()
{
    if (_m_selectedObjID == 0)
        return;
    CV_ASSERT(_m_mode == _eModeSel);
    _m_pController->onEditEditObject(this, _m_selectedObjID);
}

void TMapEditWnd::OnEditDelete()
{
    if (_m_selectedObjID == 0)
        return;
    CV_ASSERT(_m_mode == _eModeSel);
    _m_pController->onEditDeleteObject(this, _m_selectedObjID);
}

void TMapEditWnd::OnEditCopy()
{
    if (_m_selectedObjID == 0 || _m_pMap == nullptr)
        return;
    TGameObjectDataSource source(_getMapLayer().getPObject(_m_selectedObjID));
}

void TMapEditWnd::OnEditCut()
{
    if (_m_selectedObjID == 0)
        return;
    OnEditCopy();
    _m_pController->onEditDeleteObject(this, _m_selectedObjID);
}

std::unique_ptr<TGameObject> TMapEditWnd::_readClipboardObject() const
{
    const std::string path = clipboardPath();
    std::string bytes;
    if (_m_pMap == nullptr || path.empty() || !readClipboardFile(path, &bytes))
        return nullptr;
    // A damaged, cut or foreign file is refused whole; nothing it says
    // sizes an allocation beyond what the record readers check.
    std::unique_ptr<TGameObject> obj;
    try {
        std::stringbuf buf(bytes, std::ios::in);
        obj.reset(_m_pMap->reconstructObject(&buf, _m_objectVersion, &globalAllocate));
        if (obj == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
        if (buf.in_avail() != 0)
            obj.reset();
    } catch (const TAllocationFailure &) {
        throw;
    } catch (const std::exception &) {
        obj.reset();
    }
    return obj;
}

bool TMapEditWnd::clipboardHoldsObject() const
{
    return _readClipboardObject() != nullptr;
}

void TMapEditWnd::OnEditPaste()
{
    if (_m_pMap == nullptr)
        return;
    const std::unique_ptr<TGameObject> obj = _readClipboardObject();
    if (obj == nullptr) {
        doMessageBox(kClipboardReadError);
        return;
    }
    // The cells offered are on the map and in the view alike.
    CRect offered;
    const CRect mapCells(0, 0, static_cast<int>(_m_pMap->getWidth()), static_cast<int>(_m_pMap->getHeight()));
    if (!offered.IntersectRect(_viewRectCells(), mapCells))
        offered = CRect(0, 0, 0, 0);
    _m_pController->onEditPasteObject(this, *obj, offered);
}
