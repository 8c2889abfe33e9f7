#include "MapFrameWnd.h"

#include "Assert.h"
#include "Error.h"
#include "GameMap.h"
#include "MapEditWnd.h"
#include "TileRuler.h"
#include "cppbridge.h"

#include <new>

namespace {

// The font of the status bar's style: the rulers' numbers.
const PangoFontDescription *rulerFont()
{
    GtkStyle *style = gtk_widget_get_style(_widget("statusbar"));
    CV_ASSERT(style != nullptr);
    CV_ASSERT(style->font_desc != nullptr);
    return style->font_desc;
}

} // namespace

TMapFrameWnd::TMapFrameWnd(GtkWidget *, TMapEditingWnd::TController *pController, int objectVersion,
                           const TGameMap *pMap, bool bSecondLayer, TZoom zoom, bool bShowGrid,
                           bool bShowPassability, GtkAdjustment *hAdjust, GtkAdjustment *vAdjust)
    : _m_pController(pController), _m_pEditWnd(nullptr), _m_pHRuler(nullptr), _m_pVRuler(nullptr)
{
    CV_ASSERT(pController != nullptr);
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    _m_pEditWnd = new (std::nothrow) TMapEditWnd(_widget("mapeditwnd"), this, objectVersion, pMap, bSecondLayer, zoom,
                                                 bShowGrid, bShowPassability, hAdjust, vAdjust);
    if (_m_pEditWnd == nullptr)
        throw TAllocationFailure("MapFrameWnd", __LINE__);
    try {
        const PangoFontDescription *font = rulerFont();
        _m_pHRuler = new (std::nothrow) TTileHRuler(_widget("hruler"), pMap->getWidth(), zoom, font);
        if (_m_pHRuler == nullptr)
            throw TAllocationFailure("MapFrameWnd", __LINE__);
        _m_pVRuler = new (std::nothrow) TTileVRuler(_widget("vruler"), pMap->getHeight(), zoom, font);
        if (_m_pVRuler == nullptr)
            throw TAllocationFailure("MapFrameWnd", __LINE__);
    } catch (...) {
        delete _m_pHRuler;
        delete _m_pEditWnd;
        throw;
    }
    _m_pHRuler->setStartTile(0);
    _m_pVRuler->setStartTile(0);
}

TMapFrameWnd::~TMapFrameWnd()
{
    delete _m_pVRuler;
    delete _m_pHRuler;
    delete _m_pEditWnd;
}

// ---------------------------------------------------------------- downward

void TMapFrameWnd::setMapLayer(const TGameMap *pMap, bool bSecondLayer)
{
    CV_ASSERT(pMap != nullptr);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    CV_ASSERT(_m_pHRuler != nullptr && _m_pVRuler != nullptr && _m_pEditWnd != nullptr);
    _m_pHRuler->setRange(pMap->getWidth());
    _m_pVRuler->setRange(pMap->getHeight());
    _m_pEditWnd->setMapLayer(pMap, bSecondLayer);
}

void TMapFrameWnd::moveViewRect(const CPoint &origin)
{
    CV_ASSERT(_m_pHRuler != nullptr && _m_pVRuler != nullptr && _m_pEditWnd != nullptr);
    _m_pEditWnd->moveViewRect(origin);
    _m_pHRuler->setStartTile(origin.x);
    _m_pVRuler->setStartTile(origin.y);
}

void TMapFrameWnd::setZoom(TZoom zoom)
{
    CV_ASSERT(_m_pHRuler != nullptr && _m_pVRuler != nullptr && _m_pEditWnd != nullptr);
    _m_pEditWnd->setZoom(zoom);
    _m_pHRuler->setZoom(zoom);
    _m_pVRuler->setZoom(zoom);
}

#define CV_EDIT_WND_FORWARD(call)                                                                                    \
    do {                                                                                                             \
        CV_ASSERT(_m_pEditWnd != nullptr);                                                                           \
        _m_pEditWnd->call;                                                                                           \
    } while (0)

void TMapFrameWnd::clearMap() { CV_EDIT_WND_FORWARD(clearMap()); }
void TMapFrameWnd::update(const CRect &cells) { CV_EDIT_WND_FORWARD(update(cells)); }
void TMapFrameWnd::showGrid(bool bShow) { CV_EDIT_WND_FORWARD(showGrid(bShow)); }
void TMapFrameWnd::showPassability(bool bShow) { CV_EDIT_WND_FORWARD(showPassability(bShow)); }
void TMapFrameWnd::selectObject(unsigned int objID) { CV_EDIT_WND_FORWARD(selectObject(objID)); }
void TMapFrameWnd::grabObject(const TGUIGameObject &obj) { CV_EDIT_WND_FORWARD(grabObject(obj)); }
void TMapFrameWnd::onUndo() { CV_EDIT_WND_FORWARD(onUndo()); }
void TMapFrameWnd::onObjectRemoved(unsigned int objID) { CV_EDIT_WND_FORWARD(onObjectRemoved(objID)); }
void TMapFrameWnd::animate(unsigned int n, bool bTiles) { CV_EDIT_WND_FORWARD(animate(n, bTiles)); }
void TMapFrameWnd::resetAnimation() { CV_EDIT_WND_FORWARD(resetAnimation()); }
void TMapFrameWnd::makeVisible(unsigned int objID) { CV_EDIT_WND_FORWARD(makeVisible(objID)); }
void TMapFrameWnd::selectionMode() { CV_EDIT_WND_FORWARD(selectionMode()); }
void TMapFrameWnd::brushMode(const CSize &size) { CV_EDIT_WND_FORWARD(brushMode(size)); }
void TMapFrameWnd::fillMode() { CV_EDIT_WND_FORWARD(fillMode()); }

#undef CV_EDIT_WND_FORWARD

unsigned int TMapFrameWnd::getSelectedObjectID() const
{
    CV_ASSERT(_m_pEditWnd != nullptr);
    return _m_pEditWnd->getSelectedObjectID();
}

// ---------------------------------------------------------------- upward

void TMapFrameWnd::onMoveMapViewRect(TMapViewingWnd *, const CPoint &topLeft)
{
    CV_ASSERT(_m_pController != nullptr);
    _m_pController->onMoveMapViewRect(this, topLeft);
}

void TMapFrameWnd::onSizeMapViewRect(TMapViewingWnd *, const CSize &size)
{
    CV_ASSERT(_m_pController != nullptr);
    _m_pController->onSizeMapViewRect(this, size);
}

void TMapFrameWnd::onEditCursorTilePosChanged(TMapEditingWnd *, const CPoint &cell)
{
    CV_ASSERT(_m_pController != nullptr);
    _m_pController->onEditCursorTilePosChanged(this, cell);
    CV_ASSERT(_m_pHRuler != nullptr && _m_pVRuler != nullptr);
    // A negative cell (never reported) would mean none, as a cell past the map does.
    _m_pHRuler->setHighlight(cell.x < 0 ? _m_pHRuler->getRange() : static_cast<unsigned int>(cell.x));
    _m_pVRuler->setHighlight(cell.y < 0 ? _m_pVRuler->getRange() : static_cast<unsigned int>(cell.y));
}

#define CV_CONTROLLER_FORWARD(call)                                                                                  \
    do {                                                                                                             \
        CV_ASSERT(_m_pController != nullptr);                                                                        \
        _m_pController->call;                                                                                        \
    } while (0)

void TMapFrameWnd::onEditObjectSelected(TMapEditingWnd *, unsigned objID)
{
    CV_CONTROLLER_FORWARD(onEditObjectSelected(this, objID));
}
void TMapFrameWnd::onEditEditObject(TMapEditingWnd *, unsigned objID)
{
    CV_CONTROLLER_FORWARD(onEditEditObject(this, objID));
}
void TMapFrameWnd::onEditDeleteObject(TMapEditingWnd *, unsigned objID)
{
    CV_CONTROLLER_FORWARD(onEditDeleteObject(this, objID));
}
void TMapFrameWnd::onEditGrabObject(TMapEditingWnd *, unsigned objID)
{
    CV_CONTROLLER_FORWARD(onEditGrabObject(this, objID));
}
void TMapFrameWnd::onEditCopyObject(TMapEditingWnd *, unsigned objID)
{
    CV_CONTROLLER_FORWARD(onEditCopyObject(this, objID));
}
void TMapFrameWnd::onEditPlaceObject(TMapEditingWnd *, const TGUIGameObject &obj, unsigned x, unsigned y)
{
    CV_CONTROLLER_FORWARD(onEditPlaceObject(this, obj, x, y));
}
void TMapFrameWnd::onEditDiscardObject(TMapEditingWnd *, const TGUIGameObject &obj)
{
    CV_CONTROLLER_FORWARD(onEditDiscardObject(this, obj));
}
void TMapFrameWnd::onEditPasteObject(TMapEditingWnd *, const TGameObject &obj, const CRect &view)
{
    CV_CONTROLLER_FORWARD(onEditPasteObject(this, obj, view));
}
void TMapFrameWnd::onEditBrushBeginDrag(TMapEditingWnd *, const CRect &brush)
{
    CV_CONTROLLER_FORWARD(onEditBrushBeginDrag(this, brush));
}
void TMapFrameWnd::onEditBrushEndDrag(TMapEditingWnd *)
{
    CV_CONTROLLER_FORWARD(onEditBrushEndDrag(this));
}
void TMapFrameWnd::onEditBrushDrag(TMapEditingWnd *, const CRect &brush)
{
    CV_CONTROLLER_FORWARD(onEditBrushDrag(this, brush));
}
void TMapFrameWnd::onEditFillRectAnchor(TMapEditingWnd *, const CRect &fill)
{
    CV_CONTROLLER_FORWARD(onEditFillRectAnchor(this, fill));
}
void TMapFrameWnd::onEditFillRectDrag(TMapEditingWnd *, const CRect &fill)
{
    CV_CONTROLLER_FORWARD(onEditFillRectDrag(this, fill));
}
void TMapFrameWnd::onEditFillRectEndDrag(TMapEditingWnd *, const CRect &fill)
{
    CV_CONTROLLER_FORWARD(onEditFillRectEndDrag(this, fill));
}

#undef CV_CONTROLLER_FORWARD
