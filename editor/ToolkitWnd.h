#ifndef CV_EDITOR_TOOLKITWND_H
#define CV_EDITOR_TOOLKITWND_H

// The tool area's windows: one toolkit per editing mode (terrain, rivers,
// roads, eraser) and the object palette. The toolkits are thin shells over
// pages of the interface description whose buttons the main window handles;
// TToolkitWnd owns all five, relays the map view's slot and player choices
// to the palette and the palette's questions to the map view
// (TToolkitWndClient).

#include "ObjectRules.h"
#include "ObjectType.h"
#include "stdafx.h"

class TObjectPaletteWnd;

class TToolkitBase : public CWnd {
public:
    // The id is not kept.
    TToolkitBase(unsigned id, GtkWidget *thisWidget);
    virtual ~TToolkitBase() {}

    TToolkitBase(const TToolkitBase &) = delete;
    TToolkitBase &operator=(const TToolkitBase &) = delete;
};

class TToolkitBaseToolBar : public CWnd {
public:
    TToolkitBaseToolBar(GtkWidget *thisWidget, unsigned a, unsigned b = 1);
    virtual ~TToolkitBaseToolBar() {}

    TToolkitBaseToolBar(const TToolkitBaseToolBar &) = delete;
    TToolkitBaseToolBar &operator=(const TToolkitBaseToolBar &) = delete;
};

// On "terraintoolkit".
class TTerrainToolkit : public TToolkitBase {
public:
    explicit TTerrainToolkit(GtkWidget *thisWidget);
    ~TTerrainToolkit() override;
    CSize getMinSize() const { return _m_minSize; }

private:
    void _deleteAll();

    CSize _m_minSize;
    TToolkitBaseToolBar *_m_pFirst;
    TToolkitBaseToolBar *_m_pSecond;
};

// On "rivertoolkit".
class TRiverToolkit : public TToolkitBase {
public:
    explicit TRiverToolkit(GtkWidget *thisWidget);
    ~TRiverToolkit() override;
    CSize getMinSize() const { return _m_minSize; }

private:
    CSize _m_minSize;
    TToolkitBaseToolBar *_m_pToolBar;
};

// On "roadtoolkit".
class TRoadToolkit : public TToolkitBase {
public:
    explicit TRoadToolkit(GtkWidget *thisWidget);
    ~TRoadToolkit() override;
    CSize getMinSize() const { return _m_minSize; }

private:
    CSize _m_minSize;
    TToolkitBaseToolBar *_m_pToolBar;
};

// On "erasertoolkit".
class TEraseToolkit : public TToolkitBase {
public:
    explicit TEraseToolkit(GtkWidget *thisWidget);
    ~TEraseToolkit() override;
    CSize getMinSize() const { return _m_minSize; }

private:
    CSize _m_minSize;
    TToolkitBaseToolBar *_m_pToolBar;
};

class TToolkitWnd : public CWnd, public TObjectPaletteWndClient {
public:
    // The toolkit window is no widget of its own (pass null); the toolkits
    // and the palette are made on their widgets of the loaded interface
    // description. pClient: the map view.
    TToolkitWnd(GtkWidget *thisWidget, TToolkitWndClient *pClient);
    virtual ~TToolkitWnd();

    TToolkitWnd(const TToolkitWnd &) = delete;
    TToolkitWnd &operator=(const TToolkitWnd &) = delete;

    // The main window shows the tool pages itself: these do nothing.
    void showTerrainToolkit() {}
    void showRiverToolkit() {}
    void showRoadToolkit() {}
    void showEraseToolkit() {}
    // The palette shows this slot's templates.
    void showObjectPalette(TObjectSlot slot);
    // The palette asks availability for this player (-1: none) and draws
    // its flag colour.
    void setPlayer(TPlayer player);

    TObjectPaletteWnd *getObjPal() const { return _m_pObjectPaletteWnd; }
    CSize getMinSize() const { return _m_minSize; }

    bool onPaletteCanCreateObject(TObjectPaletteWnd *pPaletteWnd, const TObjectType &type) override;
    void onPaletteGrabObject(TObjectPaletteWnd *pPaletteWnd, const TObjectType &type) override;

private:
    void _deleteAll();

    TToolkitWndClient *_m_pClient;
    CSize _m_minSize;
    TTerrainToolkit *_m_pTerrainToolkit;
    TRiverToolkit *_m_pRiverToolkit;
    TRoadToolkit *_m_pRoadToolkit;
    TEraseToolkit *_m_pEraseToolkit;
    TObjectPaletteWnd *_m_pObjectPaletteWnd;
};

#endif
