#ifndef CV_EDITOR_MAPFRAMEWND_H
#define CV_EDITOR_MAPFRAMEWND_H

// The frame window: the map editing window with its column and row rulers.
// Towards the map view it is the one editing window: the view's display
// commands go down through it to the editing window and the rulers, and the
// editing window's reports go up through it to the view (the frame itself
// as the sender). It keeps the rulers in step: first visible column and
// row, map size, zoom and the cell under the pointer. The three drawing
// areas come from the interface description ("mapeditwnd", "hruler",
// "vruler"); the frame has no widget of its own.

#include "MapViewingWnd.h"
#include "Tile.h"

class TGameMap;
class TGUIGameObject;
class TMapEditWnd;
class TTileHRuler;
class TTileVRuler;

class TMapFrameWnd : public TMapEditingWnd, public TMapEditingWnd::TController {
public:
    // The map view passes no widget, itself, 14, the map, false, its zoom,
    // grid and passability settings and the map scrollbars' adjustments.
    TMapFrameWnd(GtkWidget *thisWidget, TMapEditingWnd::TController *pController, int objectVersion,
                 const TGameMap *pMap, bool bSecondLayer, TZoom zoom, bool bShowGrid, bool bShowPassability,
                 GtkAdjustment *hAdjust, GtkAdjustment *vAdjust);
    virtual ~TMapFrameWnd();

    // ------------------------------------------------------------ downward
    void setMapLayer(const TGameMap *pMap, bool bSecondLayer);
    void moveViewRect(const CPoint &origin);
    void setZoom(TZoom zoom);
    void clearMap();
    void update(const CRect &cells);
    void showGrid(bool bShow);
    void showPassability(bool bShow);
    void selectObject(unsigned int objID);
    void grabObject(const TGUIGameObject &obj);
    void onUndo();
    void onObjectRemoved(unsigned int objID);
    void animate(unsigned int n, bool bTiles);
    void resetAnimation();
    void makeVisible(unsigned int objID);
    void selectionMode();
    void brushMode(const CSize &size);
    void fillMode();
    unsigned int getSelectedObjectID() const;

    TMapEditWnd *getMapEditWnd() const { return _m_pEditWnd; }
    TTileHRuler *getHRuler() const { return _m_pHRuler; }
    TTileVRuler *getVRuler() const { return _m_pVRuler; }

    // ------------------------------------------------------------ upward
    void onMoveMapViewRect(TMapViewingWnd *sender, const CPoint &topLeft) override;
    void onSizeMapViewRect(TMapViewingWnd *sender, const CSize &size) override;
    void onEditCursorTilePosChanged(TMapEditingWnd *sender, const CPoint &cell) override;
    void onEditObjectSelected(TMapEditingWnd *sender, unsigned objID) override;
    void onEditEditObject(TMapEditingWnd *sender, unsigned objID) override;
    void onEditDeleteObject(TMapEditingWnd *sender, unsigned objID) override;
    void onEditGrabObject(TMapEditingWnd *sender, unsigned objID) override;
    void onEditCopyObject(TMapEditingWnd *sender, unsigned objID) override;
    void onEditPlaceObject(TMapEditingWnd *sender, const TGUIGameObject &obj, unsigned x, unsigned y) override;
    void onEditDiscardObject(TMapEditingWnd *sender, const TGUIGameObject &obj) override;
    void onEditPasteObject(TMapEditingWnd *sender, const TGameObject &obj, const CRect &view) override;
    void onEditBrushBeginDrag(TMapEditingWnd *sender, const CRect &brush) override;
    void onEditBrushEndDrag(TMapEditingWnd *sender) override;
    void onEditBrushDrag(TMapEditingWnd *sender, const CRect &brush) override;
    void onEditFillRectAnchor(TMapEditingWnd *sender, const CRect &fill) override;
    void onEditFillRectDrag(TMapEditingWnd *sender, const CRect &fill) override;
    void onEditFillRectEndDrag(TMapEditingWnd *sender, const CRect &fill) override;

private:
    TMapFrameWnd(const TMapFrameWnd &) = delete;
    TMapFrameWnd &operator=(const TMapFrameWnd &) = delete;

    TMapEditingWnd::TController *_m_pController;
    TMapEditWnd *_m_pEditWnd;
    TTileHRuler *_m_pHRuler;
    TTileVRuler *_m_pVRuler;
};

#endif
