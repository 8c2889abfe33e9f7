#include "MapEditWnd.h"

#include "Assert.h"
#include "GUIGameObject.h"
#include "GameMap.h"

#include <cstdlib>
#include <ctime>

// The window's painting, scrolling and zoom follow; the gestures, timers and
// the clipboard are in MapEditWndInput.cpp.

TMapEditWnd::TMapEditWnd(GtkWidget *thisWidget, TMapEditingWnd::TController *pController, int objectVersion,
                         const TGameMap *pMap, bool bSecondLayer, TZoom zoom, bool bShowGrid, bool bShowPassability,
                         GtkAdjustment *hAdjust, GtkAdjustment *vAdjust)
    : _m_hAdjust(hAdjust), _m_vAdjust(vAdjust), _m_pController(pController), _m_objectVersion(objectVersion),
      _m_pMap(pMap), _m_bSecondLayer(bSecondLayer), _m_viewOrigin(0, 0), _m_pScreenImage(nullptr),
      _m_animationCounter(0), _m_bDragging(false), _m_bMouseInside(false), _m_bAutoScrollOn(false),
      _m_autoScrollTime(0), _m_autoScrollX{0, 0, 0}, _m_autoScrollY{0, 0, 0}, _m_mode(_eModeSel), _m_zoom(zoom),
      _m_bShowGrid(bShowGrid), _m_bShowPassability(bShowPassability), _m_selectedObjID(0), _m_toolTipObjID(0),
      _m_pFloatingObj(nullptr), _m_floatingObjPos(-1, -1), _m_potentialGrabID(0), _m_bPotentialGrabCopies(false),
      _m_bBrushOn(false), _m_brushPos(0, 0), _m_brushSize(0, 0), _m_fillRectAnchor(-1, -1),
      _m_fillRectDragPos(-1, -1), _m_bPanning(false)
{
    CV_ASSERT(thisWidget != nullptr);
    CV_ASSERT(pController != nullptr);
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    CV_ASSERT(zoom >= 0 && zoom < kNumZooms);
    CV_ASSERT(hAdjust != nullptr && vAdjust != nullptr && hAdjust != vAdjust);
    for (guint &t : _m_timers)
        t = 0;
    _m_hWnd = thisWidget;
    _m_bCaptured = false;
    _m_cursorTilePos = CPoint(static_cast<int>(pMap->getWidth()), static_cast<int>(pMap->getHeight()));
}

TMapEditWnd::~TMapEditWnd() {}

void TMapEditWnd::OnCaptureChanged(GtkWidget *) {}
bool TMapEditWnd::getBDoHScroll() const { return false; }
bool TMapEditWnd::getBDoVScroll() const { return false; }
void TMapEditWnd::onPan(int, int) {}
void TMapEditWnd::clearMap() {}
void TMapEditWnd::setMapLayer(const TGameMap *, bool) {}
const TGameMap::TLayer &TMapEditWnd::_getMapLayer() const
{
    CV_ASSERT(_m_pMap != nullptr);
    return _m_pMap->getLayer(_m_bSecondLayer);
}
void TMapEditWnd::moveViewRect(const CPoint &) {}
void TMapEditWnd::update(const CRect &) {}
void TMapEditWnd::makeVisible(unsigned int) {}
void TMapEditWnd::OnHScroll(unsigned int) {}
void TMapEditWnd::OnVScroll(unsigned int) {}
void TMapEditWnd::OnLeft() {}
void TMapEditWnd::OnRight() {}
void TMapEditWnd::OnUp() {}
void TMapEditWnd::OnDown() {}
void TMapEditWnd::setZoom(TZoom) {}
void TMapEditWnd::showGrid(bool) {}
void TMapEditWnd::showPassability(bool) {}
void TMapEditWnd::animate(unsigned int, bool) {}
void TMapEditWnd::resetAnimation() {}
void TMapEditWnd::OnSize(unsigned int, int, int) {}
void TMapEditWnd::OnPaint() {}
void TMapEditWnd::OnPaint(CRect &) {}
CSize TMapEditWnd::_computeViewRectSize(int, int) const { return CSize(); }
void TMapEditWnd::OnLButtonDown(unsigned int, CPoint) {}
void TMapEditWnd::OnLButtonUp(unsigned int, CPoint) {}
void TMapEditWnd::OnLButtonDblClk(unsigned int, CPoint) {}
void TMapEditWnd::OnMButtonDown(unsigned int, CPoint) {}
void TMapEditWnd::OnRButtonDown(unsigned int, CPoint) {}
void TMapEditWnd::OnRButtonUp(unsigned int, CPoint) {}
void TMapEditWnd::OnMouseMove(unsigned int, CPoint) {}
void TMapEditWnd::OnMouseEnter() {}
void TMapEditWnd::OnMouseLeave() {}
bool TMapEditWnd::OnTimer(unsigned int) { return true; }
bool TMapEditWnd::forwardButtonPress(GdkEventType, unsigned int, unsigned int, CPoint) { return false; }
void TMapEditWnd::OnEditProperties() {}
void TMapEditWnd::OnEditDelete() {}
void TMapEditWnd::OnEditCopy() {}
void TMapEditWnd::OnEditCut() {}
void TMapEditWnd::OnEditPaste() {}
void TMapEditWnd::selectObject(unsigned int) {}
void TMapEditWnd::grabObject(const TGUIGameObject &) {}
void TMapEditWnd::dropUnexpectedFloater() {}
void TMapEditWnd::onUndo() {}
void TMapEditWnd::onObjectRemoved(unsigned int) {}
void TMapEditWnd::selectionMode() {}
void TMapEditWnd::brushMode(const CSize &) {}
void TMapEditWnd::brushMode() {}
void TMapEditWnd::fillMode() {}
bool TMapEditWnd::isGestureInProgress() const { return false; }
bool TMapEditWnd::isTimerRunning(unsigned int) const { return false; }
std::string TMapEditWnd::clipboardPath() { return std::string(); }
int64_t TMapEditWnd::getCurrentTime() { return 0; }
