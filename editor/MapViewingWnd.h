#ifndef CV_EDITOR_MAPVIEWINGWND_H
#define CV_EDITOR_MAPVIEWINGWND_H

// The bases of the map windows and the interfaces through which they report
// to the object that controls them (the frame window, then the map view).
// Ids are object ids within the window's map level; cells and rectangles
// are in cells of that level.

#include "stdafx.h"

class TGUIGameObject;
class TGameObject;

// A window that shows one level of a map (the map editing window, the mini
// map).
class TMapViewingWnd : public CWnd {
public:
    class TController {
    public:
        // The sender asks that the visible part of the map start at this
        // cell; it moves only when the controller tells it to.
        virtual void onMoveMapViewRect(TMapViewingWnd *sender, const CPoint &topLeft) = 0;
        // The visible part of the map now spans this many cells.
        virtual void onSizeMapViewRect(TMapViewingWnd *sender, const CSize &size) = 0;

    protected:
        ~TController() {}
    };
};

// A viewing window that also edits (the frame window, the map editing
// window).
class TMapEditingWnd : public TMapViewingWnd {
public:
    class TController : public TMapViewingWnd::TController {
    public:
        virtual void onEditCursorTilePosChanged(TMapEditingWnd *sender, const CPoint &cell) = 0;
        // 0: nothing selected.
        virtual void onEditObjectSelected(TMapEditingWnd *sender, unsigned objID) = 0;
        virtual void onEditEditObject(TMapEditingWnd *sender, unsigned objID) = 0;
        virtual void onEditDeleteObject(TMapEditingWnd *sender, unsigned objID) = 0;
        virtual void onEditGrabObject(TMapEditingWnd *sender, unsigned objID) = 0;
        virtual void onEditCopyObject(TMapEditingWnd *sender, unsigned objID) = 0;
        // The controller takes ownership of the floating object.
        virtual void onEditPlaceObject(TMapEditingWnd *sender, const TGUIGameObject &obj, unsigned x, unsigned y) = 0;
        virtual void onEditDiscardObject(TMapEditingWnd *sender, const TGUIGameObject &obj) = 0;
        // An object read from the clipboard and the visible cells; the
        // sender keeps ownership.
        virtual void onEditPasteObject(TMapEditingWnd *sender, const TGameObject &obj, const CRect &view) = 0;
        virtual void onEditBrushBeginDrag(TMapEditingWnd *sender, const CRect &brush) = 0;
        virtual void onEditBrushEndDrag(TMapEditingWnd *sender) = 0;
        virtual void onEditBrushDrag(TMapEditingWnd *sender, const CRect &brush) = 0;
        virtual void onEditFillRectAnchor(TMapEditingWnd *sender, const CRect &fill) = 0;
        virtual void onEditFillRectDrag(TMapEditingWnd *sender, const CRect &fill) = 0;
        virtual void onEditFillRectEndDrag(TMapEditingWnd *sender, const CRect &fill) = 0;

    protected:
        ~TController() {}
    };
};

#endif
