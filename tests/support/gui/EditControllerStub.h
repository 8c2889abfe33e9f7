#ifndef CV_TESTS_SUPPORT_GUI_EDITCONTROLLERSTUB_H
#define CV_TESTS_SUPPORT_GUI_EDITCONTROLLERSTUB_H

// Test helper (header only): a controller of the map editing window that
// records every report and answers as the map view does, on a map the test
// owns: view moves are carried out (moveViewRect), a grab lifts the object
// off the map and hands its copy back to float, a copy hands a copy back, a
// drop places the object (or puts a lifted one back), a discard drops it,
// a delete removes the object, a paste places the object at the first spot
// of the view rectangle that takes it, brush strokes paint the brush's
// cells with one terrain and a fill paints its rectangle.

#include "GUIGameObject.h"
#include "GameMap.h"
#include "MapEditWnd.h"
#include "MapViewingWnd.h"

#include <memory>
#include <string>
#include <vector>

struct TEditCall {
    std::string what;
    unsigned int id;
    CPoint point;
    CRect rect;
};

class TEditControllerStub : public TMapEditingWnd::TController {
public:
    TGameMap *pMap = nullptr;
    bool bSecondLayer = false;
    TMapEditWnd *pWnd = nullptr;     // set once the window exists
    bool bFollowMoves = true;        // carry out view moves
    TTerrainType paintTerrain = eTerrainGrass;
    std::vector<TEditCall> calls;

    std::vector<TEditCall> named(const std::string &what) const
    {
        std::vector<TEditCall> out;
        for (const TEditCall &c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }
    size_t count(const std::string &what) const { return named(what).size(); }

    void onMoveMapViewRect(TMapViewingWnd *, const CPoint &topLeft) override
    {
        calls.push_back({"move", 0, topLeft, CRect()});
        if (bFollowMoves && pWnd)
            pWnd->moveViewRect(topLeft);
    }
    void onSizeMapViewRect(TMapViewingWnd *, const CSize &size) override
    {
        calls.push_back({"size", 0, CPoint(size.cx, size.cy), CRect()});
    }
    void onEditCursorTilePosChanged(TMapEditingWnd *, const CPoint &cell) override
    {
        calls.push_back({"cursor", 0, cell, CRect()});
    }
    void onEditObjectSelected(TMapEditingWnd *, unsigned objID) override
    {
        calls.push_back({"select", objID, CPoint(), CRect()});
    }
    void onEditEditObject(TMapEditingWnd *, unsigned objID) override
    {
        calls.push_back({"edit", objID, CPoint(), CRect()});
    }
    void onEditDeleteObject(TMapEditingWnd *, unsigned objID) override
    {
        calls.push_back({"delete", objID, CPoint(), CRect()});
        TTileExtent changed;
        pMap->removeObject(bSecondLayer, objID, &changed);
        pWnd->onObjectRemoved(objID);
        pWnd->update(cellsOf(changed));
    }
    void onEditGrabObject(TMapEditingWnd *, unsigned objID) override
    {
        calls.push_back({"grab", objID, CPoint(), CRect()});
        std::unique_ptr<TGameObject> copy(pMap->getLayer(bSecondLayer).getObject(objID).clone(&allocate));
        TTileExtent changed;
        pMap->floatObject(bSecondLayer, objID, &changed);
        pWnd->update(cellsOf(changed));
        pWnd->grabObject(dynamic_cast<const TGUIGameObject &>(*copy.release()));
    }
    void onEditCopyObject(TMapEditingWnd *, unsigned objID) override
    {
        calls.push_back({"copy", objID, CPoint(), CRect()});
        std::unique_ptr<TGameObject> copy(pMap->getLayer(bSecondLayer).getObject(objID).clone(&allocate));
        pWnd->grabObject(dynamic_cast<const TGUIGameObject &>(*copy.release()));
    }
    void onEditPlaceObject(TMapEditingWnd *, const TGUIGameObject &obj, unsigned x, unsigned y) override
    {
        calls.push_back({"place", 0, CPoint(static_cast<int>(x), static_cast<int>(y)), CRect()});
        std::unique_ptr<const TGameObject> owned(&obj);
        TTileExtent changed;
        const bool lifted = pMap->getLayer(bSecondLayer).getFloatingObjID() != 0;
        try {
            if (lifted)
                pMap->unfloatObject(bSecondLayer, x, y, &changed);
            else
                pMap->placeObject(bSecondLayer, obj, x, y, &changed);
        } catch (const TPlaceObjectFailure &) {
            calls.push_back({"refused", 0, CPoint(static_cast<int>(x), static_cast<int>(y)), CRect()});
            putBack();
            return;
        }
        pWnd->update(cellsOf(changed));
    }
    void onEditDiscardObject(TMapEditingWnd *, const TGUIGameObject &obj) override
    {
        calls.push_back({"discard", 0, CPoint(), CRect()});
        delete &obj;
        putBack();
    }
    void onEditPasteObject(TMapEditingWnd *, const TGameObject &obj, const CRect &view) override
    {
        calls.push_back({"paste", 0, CPoint(), view});
        for (int y = view.top; y < view.bottom; ++y)
            for (int x = view.left; x < view.right; ++x)
                if (pMap->isValidPlacement(obj, bSecondLayer, static_cast<unsigned>(x), static_cast<unsigned>(y))) {
                    TTileExtent changed;
                    try {
                        pMap->placeObject(bSecondLayer, obj, static_cast<unsigned>(x), static_cast<unsigned>(y),
                                          &changed);
                    } catch (const TPlaceObjectFailure &) {
                        continue;
                    }
                    pWnd->update(cellsOf(changed));
                    return;
                }
    }
    void onEditBrushBeginDrag(TMapEditingWnd *, const CRect &brush) override
    {
        calls.push_back({"brushBegin", 0, CPoint(), brush});
        paint(brush);
    }
    void onEditBrushEndDrag(TMapEditingWnd *) override { calls.push_back({"brushEnd", 0, CPoint(), CRect()}); }
    void onEditBrushDrag(TMapEditingWnd *, const CRect &brush) override
    {
        calls.push_back({"brush", 0, CPoint(), brush});
        paint(brush);
    }
    void onEditFillRectAnchor(TMapEditingWnd *, const CRect &fill) override
    {
        calls.push_back({"fillAnchor", 0, CPoint(), fill});
    }
    void onEditFillRectDrag(TMapEditingWnd *, const CRect &fill) override
    {
        calls.push_back({"fillDrag", 0, CPoint(), fill});
    }
    void onEditFillRectEndDrag(TMapEditingWnd *, const CRect &fill) override
    {
        calls.push_back({"fillEnd", 0, CPoint(), fill});
        paint(fill);
    }

    static CRect cellsOf(const TTileExtent &e)
    {
        return CRect(static_cast<int>(e.left()), static_cast<int>(e.top()), static_cast<int>(e.right()),
                     static_cast<int>(e.bottom()));
    }

private:
    static void *allocate(unsigned int size) { return ::operator new(size); }

    // A lifted object that could not be dropped goes back where it was.
    void putBack()
    {
        const TGameMap::TLayer &layer = pMap->getLayer(bSecondLayer);
        const TMapLayerObjectID id = layer.getFloatingObjID();
        if (id == 0)
            return;
        const TTilePoint loc = layer.getObjectLoc(id);
        TTileExtent changed;
        try {
            pMap->unfloatObject(bSecondLayer, loc.x(), loc.y(), &changed);
        } catch (const TPlaceObjectFailure &) {
            pMap->removeFloatingObject(bSecondLayer);
        }
        pWnd->update(cellsOf(changed));
    }

    // Cells of the rectangle that lie on the map take the terrain (tile 0),
    // as a plain stand-in for the terrain operation.
    void paint(const CRect &r)
    {
        TGameMap::TLayer *pLayer = pMap->getPLayer(bSecondLayer);
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, static_cast<int>(pLayer->getHeight())); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, static_cast<int>(pLayer->getWidth())); ++x) {
                pLayer->getPCell(x, y)->setTerrainType(paintTerrain);
                pLayer->getPCell(x, y)->setTileNum(0);
            }
        pWnd->update(r);
    }
};

#endif
