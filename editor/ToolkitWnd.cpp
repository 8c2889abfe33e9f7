#include "ToolkitWnd.h"

#include "Assert.h"
#include "Error.h"
#include "ObjectPaletteWnd.h"
#include "cppbridge.h"

#include <new>

TToolkitBase::TToolkitBase(unsigned, GtkWidget *thisWidget)
{
    CV_ASSERT(thisWidget);
    _m_hWnd = thisWidget;
}

TToolkitBaseToolBar::TToolkitBaseToolBar(GtkWidget *thisWidget, unsigned, unsigned)
{
    CV_ASSERT(thisWidget);
    _m_hWnd = thisWidget;
}

TTerrainToolkit::TTerrainToolkit(GtkWidget *thisWidget)
    : TToolkitBase(234, thisWidget), _m_pFirst(nullptr), _m_pSecond(nullptr)
{
}

TTerrainToolkit::~TTerrainToolkit() { _deleteAll(); }

void TTerrainToolkit::_deleteAll()
{
    delete _m_pSecond;
    _m_pSecond = nullptr;
    delete _m_pFirst;
    _m_pFirst = nullptr;
}

// The three tool bar toolkits: a tool bar on the toolkit's own widget.
template <class T>
static T *newToolBar(GtkWidget *w, const char *file, unsigned line)
{
    T *p = new (std::nothrow) T(w, 0);
    if (!p)
        throw TAllocationFailure(file, line);
    return p;
}

TRiverToolkit::TRiverToolkit(GtkWidget *thisWidget)
    : TToolkitBase(211, thisWidget), _m_pToolBar(newToolBar<TToolkitBaseToolBar>(thisWidget, "RiverToolkit", 42))
{
}

TRiverToolkit::~TRiverToolkit() { delete _m_pToolBar; }

TRoadToolkit::TRoadToolkit(GtkWidget *thisWidget)
    : TToolkitBase(193, thisWidget), _m_pToolBar(newToolBar<TToolkitBaseToolBar>(thisWidget, "RoadToolkit", 41))
{
}

TRoadToolkit::~TRoadToolkit() { delete _m_pToolBar; }

TEraseToolkit::TEraseToolkit(GtkWidget *thisWidget)
    : TToolkitBase(41, thisWidget), _m_pToolBar(newToolBar<TToolkitBaseToolBar>(thisWidget, "EraseToolkit", 41))
{
}

TEraseToolkit::~TEraseToolkit() { delete _m_pToolBar; }

TToolkitWnd::TToolkitWnd(GtkWidget *thisWidget, TToolkitWndClient *pClient)
    : _m_pClient(pClient), _m_pTerrainToolkit(nullptr), _m_pRiverToolkit(nullptr), _m_pRoadToolkit(nullptr),
      _m_pEraseToolkit(nullptr), _m_pObjectPaletteWnd(nullptr)
{
    CV_ASSERT(pClient);
    _m_hWnd = thisWidget;
    try {
        _m_pTerrainToolkit = new (std::nothrow) TTerrainToolkit(_widget("terraintoolkit"));
        if (!_m_pTerrainToolkit)
            throw TAllocationFailure("ToolkitWnd", 64);
        _m_pRiverToolkit = new (std::nothrow) TRiverToolkit(_widget("rivertoolkit"));
        if (!_m_pRiverToolkit)
            throw TAllocationFailure("ToolkitWnd", 71);
        _m_pRoadToolkit = new (std::nothrow) TRoadToolkit(_widget("roadtoolkit"));
        if (!_m_pRoadToolkit)
            throw TAllocationFailure("ToolkitWnd", 76);
        _m_pEraseToolkit = new (std::nothrow) TEraseToolkit(_widget("erasertoolkit"));
        if (!_m_pEraseToolkit)
            throw TAllocationFailure("ToolkitWnd", 81);
        _m_pObjectPaletteWnd = new (std::nothrow) TObjectPaletteWnd(
            _widget("objpalettewnd"), this, gtk_range_get_adjustment(GTK_RANGE(_widget("objpalettevscroll"))));
        if (!_m_pObjectPaletteWnd)
            throw TAllocationFailure("ToolkitWnd", 88);
    } catch (...) {
        _deleteAll();
        throw;
    }
}

TToolkitWnd::~TToolkitWnd() { _deleteAll(); }

void TToolkitWnd::_deleteAll()
{
    delete _m_pObjectPaletteWnd;
    _m_pObjectPaletteWnd = nullptr;
    delete _m_pEraseToolkit;
    _m_pEraseToolkit = nullptr;
    delete _m_pRoadToolkit;
    _m_pRoadToolkit = nullptr;
    delete _m_pRiverToolkit;
    _m_pRiverToolkit = nullptr;
    delete _m_pTerrainToolkit;
    _m_pTerrainToolkit = nullptr;
}

void TToolkitWnd::showObjectPalette(TObjectSlot slot)
{
    CV_ASSERT(_m_pObjectPaletteWnd);
    _m_pObjectPaletteWnd->setSlot(slot);
}

void TToolkitWnd::setPlayer(TPlayer player)
{
    CV_ASSERT(_m_pObjectPaletteWnd);
    _m_pObjectPaletteWnd->setPlayer(player);
}

bool TToolkitWnd::onPaletteCanCreateObject(TObjectPaletteWnd *pPaletteWnd, const TObjectType &type)
{
    CV_ASSERT(pPaletteWnd == _m_pObjectPaletteWnd);
    CV_ASSERT(_m_pClient);
    return _m_pClient->onToolkitCanCreateObject(this, type);
}

void TToolkitWnd::onPaletteGrabObject(TObjectPaletteWnd *pPaletteWnd, const TObjectType &type)
{
    CV_ASSERT(pPaletteWnd == _m_pObjectPaletteWnd);
    CV_ASSERT(_m_pClient);
    _m_pClient->onToolkitGrabObject(this, type);
}
