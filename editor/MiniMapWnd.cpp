#include "MiniMapWnd.h"

#include "Assert.h"
#include "GameMap.h"

const CSize TMiniMapWnd::s_kClientSize(144, 144);

TMiniMapWnd::TMiniMapWnd(GtkWidget *thisWidget, TMapViewingWnd::TController *pController, const TGameMap *pMap,
                         bool bSecondLayer)
    : _m_pController(pController), _m_pMap(pMap), _m_bSecondLayer(bSecondLayer), _m_bDragging(false)
{
    CV_ASSERT(thisWidget);
    CV_ASSERT(pController);
    CV_ASSERT(pMap);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    _m_hWnd = thisWidget;
    // The event mask and the picture come with the drawing.
}

TMiniMapWnd::~TMiniMapWnd() {}

void TMiniMapWnd::clearMap() { _m_pMap = nullptr; }

void TMiniMapWnd::setMapLayer(const TGameMap *pMap, bool bSecondLayer)
{
    CV_ASSERT(pMap);
    CV_ASSERT(!bSecondLayer || pMap->isTwoLayer());
    _m_pMap = pMap;
    _m_bSecondLayer = bSecondLayer;
    _m_bDragging = false;
    _m_viewOrigin = CPoint(0, 0);
    _m_viewSize = CSize(0, 0);
    // The repaint comes with the drawing.
}

void TMiniMapWnd::moveViewRect(const CPoint &origin)
{
    CV_ASSERT(_m_pMap);
    _m_viewOrigin = origin;
}

void TMiniMapWnd::sizeViewRect(const CSize &size)
{
    CV_ASSERT(_m_pMap);
    _m_viewSize = size;
}

void TMiniMapWnd::update(const CRect &) {}
void TMiniMapWnd::paintTiles(const CRect &) {}
void TMiniMapWnd::OnPaint() {}
void TMiniMapWnd::OnPaint(const CRect &) {}
void TMiniMapWnd::OnLButtonDown(unsigned, CPoint) {}
void TMiniMapWnd::OnMouseMove(unsigned, CPoint) {}
void TMiniMapWnd::OnLButtonUp(unsigned, CPoint) {}
void TMiniMapWnd::OnMouseEnter() {}
void TMiniMapWnd::OnSize(unsigned, int, int) {}

TColor TMiniMapWnd::cellColor(const TGameMap &, bool, unsigned int, unsigned int) { return 0; }

void TMiniMapWnd::_processDrag(const CPoint &) {}
