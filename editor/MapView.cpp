#include "MapView.h"

#include "GUIObjectFactory.h"
#include "MainWindow.h"
#include "MapEditWnd.h"
#include "MapFrameWnd.h"
#include "MiniMapWnd.h"
#include "ToolkitWnd.h"
#include "cppbridge.h"

#include "Assert.h"
#include "AdvObjectTypeTraits.h"
#include "Error.h"
#include "BlackBox.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "Player.h"
#include "SeersHut.h"
#include "Town.h"

// The dialogs the view opens.
#include "ArtifactPropsSheet.h"
#include "FindDlg.h"
#include "FindList.h"
#include "HeroPropsSheet.h"
#include "MapSpecsSheet.h"
#include "SignPropsDlg.h"
#include "TownPropsSheet.h"
#include "ValidationDlg.h"

#include <glib.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <string>

TZoom TMapView::_s_zoom = eZoom100;
bool TMapView::_s_bViewGrid = false;
bool TMapView::_s_bViewPassability = false;

namespace {

std::set<TMapView *> allMapViews;

// The objects the view creates and copies come from here; the map frees
// what it owns with the global operator delete, the view what it owns with
// delete.
void *plainAllocator(unsigned int size)
{
    return ::operator new(size, std::nothrow);
}

// The document's messages go to the front end's message box.
class TMessageBoxPrompter : public TMapDocPrompter {
public:
    void showMessage(const char *text) override { doMessageBoxUtf8(text); }
};

TMessageBoxPrompter messageBoxPrompter;

const char *const kNoPropsSheetWarning = "MapView: No propssheet to load.\n";

// Whether objects of the template have no cells at all: the image's mask
// member and "default.msk" both missing from the sprite archive, or a mask
// member of 0 x 0 cells.
bool hasNoFootprint(const TObjectType &type)
{
    return type.getMaskSource() == TObjectType::eNoMask || type.getWidth() == 0 || type.getHeight() == 0;
}

// Why an object without a footprint cannot be placed, and what the designer
// can do, in the words the map reader uses for the same missing members.
std::string noFootprintMessage(const TObjectType &type, bool bPaste)
{
    const std::string member = TObjectType::maskMemberOf(type.getImageName());
    const std::string what = bPaste ? "The copied object cannot be pasted" : "This object cannot be placed";
    const std::string folder = bPaste ? "Use the game folder the object was copied with" : "Use a game folder";
    if (type.getMaskSource() != TObjectType::eNoMask)
        return what + ": " + (type.getMaskSource() == TObjectType::eOwnMask ? "its mask member \"" + member + "\""
                                                                             : std::string("\"default.msk\"")) +
               " covers no cell, so the object has no footprint to place it by. " + folder +
               " whose mask members give it one.";
    return what + ": the sprite archive has no mask member \"" + member +
           "\", and \"default.msk\" is missing as well, so the object has no footprint to place it by. " + folder +
           (bPaste ? "" : " that has the member") + ", or restore the member in data/cvsprite.lod.";
}

void warnNoPropsSheet()
{
    g_warning("%s", kNoPropsSheetWarning);
}

} // namespace

// The view answers the find dialog's Next and Previous and the map
// specifications sheet's Apply; the dialogs know it only through these.
class TMapView::TDialogClients : public TFindDlgClient, public TMapSpecsSheetClient {
public:
    explicit TDialogClients(TMapView *pView) : _m_pView(pView) {}
    bool OnEditFindNext() override { return _m_pView->OnEditFindNext(); }
    bool OnEditFindPrev() override { return _m_pView->OnEditFindPrev(); }
    bool onMapSpecsApply(TMapSpecsSheet &sheet) override
    {
        const bool applied = _m_pView->OnToolsMapSpecificationsOK(sheet);
        _m_pView->updateMapStatus();
        return applied;
    }

private:
    TMapView *_m_pView;
};

// ===================================================================== view

TMapView::TMapView(GtkAdjustment *hAdjust, GtkAdjustment *vAdjust)
    : m_pDocument(nullptr), _m_pStatusUI(nullptr), _m_pMapFrameWnd(nullptr), _m_pMiniMapWnd(nullptr),
      _m_pToolkitWnd(nullptr), _m_viewOrigin(0, 0), _m_bViewUnderground(false), _m_mode(_eModeStartup),
      _m_objectSlot(TObjectSlot(0)), _m_brush(_eBrush2x2), _m_terrainType(TTerrainType(0)), _m_riverType(eRiverClear),
      _m_roadType(eRoadDirt), _m_curPlayer(ePlayerNone), _m_pFloatingObj(nullptr), _m_bFloatingObjFromMap(false),
      _m_grabX(0), _m_grabY(0), _m_lastFindType(0), _m_lastFindExtra(-1), _m_bStroke(false)
{
    CV_ASSERT(hAdjust != nullptr && vAdjust != nullptr && hAdjust != vAdjust);
    allMapViews.insert(this);
    _m_pDialogClients.reset(new TDialogClients(this));

    TMapDoc::setPrompter(&messageBoxPrompter);
    TGUIGameObjectFactory *pFactory = new (std::nothrow) TGUIGameObjectFactory;
    if (pFactory == nullptr)
        throw TAllocationFailure("MapView.cpp", __LINE__);
    m_pDocument = new (std::nothrow) TMapDoc(nullptr, this, pFactory);
    if (m_pDocument == nullptr) {
        delete pFactory;
        throw TAllocationFailure("MapView.cpp", __LINE__);
    }

    TStatusUIImpl *pStatus = new (std::nothrow) TStatusUIImpl(_widget("statusbar"));
    if (pStatus == nullptr)
        throw TAllocationFailure("MapView.cpp", __LINE__);
    _m_pOwnedStatusUI.reset(pStatus);
    _m_pStatusUI = pStatus;

    setFindDlgClient(_m_pDialogClients.get());
    OnInitialUpdate(hAdjust, vAdjust);
}

TMapView::~TMapView()
{
    setFindDlgClient(nullptr);
    closeMapSpecsSheet();
    if (_m_pFloatingObj != nullptr && !_m_bFloatingObjFromMap)
        delete _m_pFloatingObj;
    _m_pFloatingObj = nullptr;
    OnDestroy();
    if (m_pDocument != nullptr) {
        m_pDocument->DeleteContents();
        delete m_pDocument;
    }
    allMapViews.erase(this);
}

TMapDoc *TMapView::getPDocument()
{
    CV_ASSERT(m_pDocument != nullptr);
    return m_pDocument;
}

const TMapDoc *TMapView::getPDocument() const
{
    CV_ASSERT(m_pDocument != nullptr);
    return m_pDocument;
}

TObjectPaletteWnd *TMapView::getObjPaletteWnd() const
{
    return _m_pToolkitWnd != nullptr ? _m_pToolkitWnd->getObjPal() : nullptr;
}

void TMapView::setStatusUI(TStatusUI *pStatusUI)
{
    CV_ASSERT(_m_pStatusUI == nullptr && pStatusUI != nullptr);
    _m_pStatusUI = pStatusUI;
}

const TGameMap &TMapView::_map() const
{
    const TGameMap *pMap = getPDocument()->getPMap();
    CV_ASSERT(pMap != nullptr);
    return *pMap;
}

TGameMap &TMapView::_map()
{
    TGameMap *pMap = getPDocument()->getPMap();
    CV_ASSERT(pMap != nullptr);
    return *pMap;
}

void TMapView::OnInitialUpdate(GtkAdjustment *hadj, GtkAdjustment *vadj)
{
    const bool wasUnderground = _m_bViewUnderground;
    _m_bViewUnderground = false;
    const TGameMap &map = _map();
    _m_pStatusUI->setCurPlayer(_m_curPlayer);
    _m_pStatusUI->setMapSize(map.getWidth(), map.getHeight(), map.isTwoLayer());
    if (_m_pMapFrameWnd == nullptr) {
        CV_ASSERT(hadj != nullptr && vadj != nullptr && hadj != vadj);
        CV_ASSERT(_m_pMiniMapWnd == nullptr && _m_pToolkitWnd == nullptr);
        std::unique_ptr<TMapFrameWnd> pFrame(new (std::nothrow) TMapFrameWnd(
            nullptr, this, 14, &map, false, _s_zoom, _s_bViewGrid, _s_bViewPassability, hadj, vadj));
        if (!pFrame)
            throw TAllocationFailure("MapView.cpp", __LINE__);
        std::unique_ptr<TMiniMapWnd> pMiniMap(new (std::nothrow) TMiniMapWnd(_widget("minimapwnd"), this, &map, false));
        if (!pMiniMap)
            throw TAllocationFailure("MapView.cpp", __LINE__);
        std::unique_ptr<TToolkitWnd> pToolkit(new (std::nothrow) TToolkitWnd(nullptr, this));
        if (!pToolkit)
            throw TAllocationFailure("MapView.cpp", __LINE__);
        _m_pMapFrameWnd = pFrame.release();
        _m_pMiniMapWnd = pMiniMap.release();
        _m_pToolkitWnd = pToolkit.release();
        _setMode(_eModeTerrain);
    } else {
        CV_ASSERT(_m_pMiniMapWnd != nullptr && _m_pToolkitWnd != nullptr);
        _m_pMapFrameWnd->setMapLayer(&map, false);
        _m_pMiniMapWnd->setMapLayer(&map, false);
    }
    _m_viewOrigin = CPoint(0, 0);
    if (wasUnderground)
        mainWindowShowsLevel(false);
}

void TMapView::OnDestroy()
{
    if (_m_pMapFrameWnd == nullptr)
        return;
    delete _m_pMiniMapWnd;
    _m_pMiniMapWnd = nullptr;
    delete _m_pMapFrameWnd;
    _m_pMapFrameWnd = nullptr;
    delete _m_pToolkitWnd;
    _m_pToolkitWnd = nullptr;
}

void TMapView::OnUpdate(TMapDoc *, unsigned long hint)
{
    const TMapDoc::TNotification *n = reinterpret_cast<const TMapDoc::TNotification *>(hint);
    // The modeless map specifications sheet never outlives its map, and its
    // pages follow every change of it; during a brush stroke once, when the
    // stroke ends, not at every cell it paints.
    if (n != nullptr && n->m_kind == TMapDoc::TNotification::kMapGoing)
        closeMapSpecsSheet();
    else if (!_m_bStroke)
        followMapSpecsSheet();

    if (_m_pMapFrameWnd == nullptr)
        return;
    if (n == nullptr) {
        const TGameMap &map = _map();
        const CRect all(0, 0, static_cast<int>(map.getWidth()), static_cast<int>(map.getHeight()));
        _m_pMapFrameWnd->update(all);
        _m_pMiniMapWnd->update(all);
        return;
    }
    switch (n->m_kind) {
    case TMapDoc::TNotification::kCellsUpdated: {
        const TMapDoc::TUpdateParams *p = static_cast<const TMapDoc::TUpdateParams *>(n->m_pUpdateParams);
        CV_ASSERT(p != nullptr);
        if (p->m_bSecondLayer != _m_bViewUnderground)
            return;
        const CRect cells(p->m_rect.left, p->m_rect.top, p->m_rect.right, p->m_rect.bottom);
        _m_pMapFrameWnd->update(cells);
        _m_pMiniMapWnd->update(cells);
        break;
    }
    case TMapDoc::TNotification::kMapGoing:
        _m_pMapFrameWnd->clearMap();
        _m_pMiniMapWnd->clearMap();
        break;
    case TMapDoc::TNotification::kMapReplaced: {
        if (_m_bViewUnderground && !_map().isTwoLayer())
            _setViewUnderground(false);
        levelButtonFollowsMap(_map().isTwoLayer());
        const TGameMap &map = _map();
        _m_pMapFrameWnd->onUndo();
        _m_pMiniMapWnd->update(CRect(0, 0, static_cast<int>(map.getWidth()), static_cast<int>(map.getHeight())));
        break;
    }
    case TMapDoc::TNotification::kObjectRemoved: {
        const TMapDoc::TObjectRemovedParams *p =
            static_cast<const TMapDoc::TObjectRemovedParams *>(n->m_pUpdateParams);
        CV_ASSERT(p != nullptr);
        if (p->m_bSecondLayer == _m_bViewUnderground)
            _m_pMapFrameWnd->onObjectRemoved(p->m_objID);
        break;
    }
    default:
        break;
    }
}

TGestureState TMapView::gestureState() const
{
    if (_m_pFloatingObj != nullptr)
        return _m_bFloatingObjFromMap ? TGestureState::eLifted : TGestureState::eFloatingNew;
    if (_m_bStroke)
        return TGestureState::eStroke;
    if (_m_pMapFrameWnd == nullptr)
        return TGestureState::eNone;
    const TMapEditWnd *pEdit = _m_pMapFrameWnd->getMapEditWnd();
    if (pEdit->isDragging())
        return pEdit->getMode() == TMapEditWnd::_eModeFill ? TGestureState::eFillDrag : TGestureState::eStroke;
    return pEdit->isGestureInProgress() ? TGestureState::ePendingPress : TGestureState::eNone;
}

bool TMapView::beginCommand(TCommandKind kind, const std::function<bool()> &willChange)
{
    switch (admitCommand(gestureState(), kind, [&willChange] { return !willChange || willChange(); })) {
    case TCommandAdmission::eRun:
        return true;
    case TCommandAdmission::eDropFloaterThenRun:
        _m_pMapFrameWnd->getMapEditWnd()->dropUnexpectedFloater();
        CV_ASSERT(_m_pFloatingObj == nullptr);
        return true;
    case TCommandAdmission::eRefuse:
        break;
    }
    MessageBeep(0);
    return false;
}

// ------------------------------------------------------------- controller

void TMapView::_checkEditSender(TMapEditingWnd *sender) const
{
    CV_ASSERT(sender != nullptr && sender == static_cast<TMapEditingWnd *>(_m_pMapFrameWnd));
}

void TMapView::onMoveMapViewRect(TMapViewingWnd *, const CPoint &topLeft)
{
    _m_viewOrigin = topLeft;
    if (_m_pMapFrameWnd != nullptr)
        _m_pMapFrameWnd->moveViewRect(topLeft);
    if (_m_pMiniMapWnd != nullptr)
        _m_pMiniMapWnd->moveViewRect(topLeft);
}

void TMapView::onSizeMapViewRect(TMapViewingWnd *, const CSize &size)
{
    if (_m_pMiniMapWnd != nullptr)
        _m_pMiniMapWnd->sizeViewRect(size);
}

void TMapView::onEditCursorTilePosChanged(TMapEditingWnd *sender, const CPoint &)
{
    _checkEditSender(sender);
}

void TMapView::onEditObjectSelected(TMapEditingWnd *sender, unsigned objID)
{
    _checkEditSender(sender);
    _m_pStatusUI->setObjectName(objID == 0 ? "" : _map().getLayer(_m_bViewUnderground).getObject(objID).getTypeName());
}

void TMapView::onEditEditObject(TMapEditingWnd *sender, unsigned objID)
{
    _checkEditSender(sender);
    // The map as it was: the undo snapshot when the editor changes the
    // object. The live map gets its own copy of the object to change.
    const TGameMap before(_map());
    TGameObject *pObj = _map().getPLayer(_m_bViewUnderground)->getPObject(objID);
    TGUIGameObject *pGUIObj = dynamic_cast<TGUIGameObject *>(pObj);
    CV_ASSERT(pGUIObj != nullptr);
    if (pGUIObj->edit(this, objID)) {
        getPDocument()->backupMap(before);
        getPDocument()->onObjectPropertiesChanged(_m_bViewUnderground, objID);
    }
}

void TMapView::onEditDeleteObject(TMapEditingWnd *sender, unsigned objID)
{
    _checkEditSender(sender);
    getPDocument()->backupMap();
    getPDocument()->removeObject(_m_bViewUnderground, objID);
}

void TMapView::onEditGrabObject(TMapEditingWnd *sender, unsigned objID)
{
    _checkEditSender(sender);
    getPDocument()->backupMap();
    TGUIGameObject *pObj = dynamic_cast<TGUIGameObject *>(_map().getPLayer(_m_bViewUnderground)->getPObject(objID));
    CV_ASSERT(pObj != nullptr);
    const TTilePoint loc = _map().getObjectLoc(_m_bViewUnderground, objID);
    _m_grabX = loc.x();
    _m_grabY = loc.y();
    _m_pFloatingObj = pObj;
    _m_bFloatingObjFromMap = true;
    getPDocument()->floatObject(_m_bViewUnderground, objID);
    _m_pMapFrameWnd->grabObject(*pObj);
}

void TMapView::onEditCopyObject(TMapEditingWnd *sender, unsigned objID)
{
    _checkEditSender(sender);
    const TGUIGameObject *pObj = dynamic_cast<const TGUIGameObject *>(_map().getLayer(_m_bViewUnderground).getPObject(objID));
    CV_ASSERT(pObj != nullptr);
    if (hasNoFootprint(pObj->getObjectType())) {
        _showMessageWithBeep(noFootprintMessage(pObj->getObjectType(), false).c_str());
        return;
    }
    TGUIGameObject *pClone = dynamic_cast<TGUIGameObject *>(pObj->clone(plainAllocator));
    if (pClone == nullptr)
        throw TAllocationFailure("MapView.cpp", __LINE__);
    _floatNewObject(pClone);
}

TMapLayerObjectID TMapView::_floatingID() const
{
    return _map().getLayer(_m_bViewUnderground).getFloatingObjID();
}

void TMapView::_floatNewObject(TGUIGameObject *pObj)
{
    // A new object or copy still floating belongs to the editing window
    // from here on: it deletes it as it takes this one.
    _m_pFloatingObj = pObj;
    _m_bFloatingObjFromMap = false;
    _m_pMapFrameWnd->grabObject(*pObj);
}

void TMapView::_showPlaceFailure(bool bGrailTooCloseToEdge)
{
    MessageBeep(0);
    if (bGrailTooCloseToEdge) {
        std::string buf(std::strlen(kGrailPlacedTooCloseToEdgeFmtStr) + 100, '\0');
        SText::format(&buf[0], buf.size(), kGrailPlacedTooCloseToEdgeFmtStr, 9);
        MessageBox(buf.c_str());
    }
}

void TMapView::onEditPlaceObject(TMapEditingWnd *sender, const TGUIGameObject &obj, unsigned x, unsigned y)
{
    _checkEditSender(sender);
    CV_ASSERT(&obj == _m_pFloatingObj);
    // The view forgets the object before any message box can run a
    // nested main loop.
    TGUIGameObject *pObj = _m_pFloatingObj;
    const bool bFromMap = _m_bFloatingObjFromMap;
    _m_pFloatingObj = nullptr;
    _m_bFloatingObjFromMap = false;
    if (bFromMap) {
        try {
            getPDocument()->unfloatObject(_m_bViewUnderground, _floatingID(), x, y);
            return;
        } catch (const TPlaceObjFailureHolyGrailTooCloseToEdge &) {
            _showPlaceFailure(true);
        } catch (const TPlaceObjFailureInvalidPlacement &) {
            _showPlaceFailure(false);
        } catch (const TPlaceObjectFailure &) {
        }
        try {
            getPDocument()->unfloatObject(_m_bViewUnderground, _floatingID(), _m_grabX, _m_grabY);
        } catch (const TPlaceObjectFailure &) {
            _map().removeFloatingObject(_m_bViewUnderground);
        }
        return;
    }
    std::unique_ptr<TGUIGameObject> owned(pObj);
    getPDocument()->backupMap();
    try {
        _placeObjectWithExceptionHandlingImpl(*pObj, x, y);
    } catch (const TPlaceObjFailureHolyGrailTooCloseToEdge &) {
        _showPlaceFailure(true);
    } catch (const TPlaceObjFailureInvalidPlacement &) {
        _showPlaceFailure(false);
    }
}

void TMapView::onEditDiscardObject(TMapEditingWnd *sender, const TGUIGameObject &obj)
{
    _checkEditSender(sender);
    CV_ASSERT(&obj == _m_pFloatingObj);
    TGUIGameObject *pObj = _m_pFloatingObj;
    const bool bFromMap = _m_bFloatingObjFromMap;
    _m_pFloatingObj = nullptr;
    _m_bFloatingObjFromMap = false;
    if (bFromMap)
        _map().removeFloatingObject(_m_bViewUnderground);
    else
        delete pObj;
}

TMapLayerObjectID TMapView::_placeObjectImpl(const TGameObject &obj, unsigned x, unsigned y)
{
    const TMapLayerObjectID id = getPDocument()->placeObject(_m_bViewUnderground, obj, x, y);
    CV_ASSERT(id != 0);
    _m_pMapFrameWnd->selectObject(id);
    return id;
}

void TMapView::_showLimitMessage(int type, unsigned int cap)
{
    char buf[256];
    const char *name = type >= 0 && type < 165 && akAdvObjectTypeTraits[type].m_name != nullptr
                           ? akAdvObjectTypeTraits[type].m_name
                           : "";
    SText::format(buf, 255, kMaxObjectsOfTypeFmtStr, cap, name);
    MessageBeep(0);
    MessageBox(buf);
}

void TMapView::_showMessageWithBeep(const char *text)
{
    MessageBeep(0);
    MessageBox(text);
}

void TMapView::_showTooManyHeroesForPlayer()
{
    char buf[256];
    SText::format(buf, 255, kMaxHeroesPerPlayerFmtStr, 8);
    _showMessageWithBeep(buf);
}

bool TMapView::_placeObjectWithExceptionHandlingImpl(const TGameObject &obj, unsigned x, unsigned y)
{
    try {
        _placeObjectImpl(obj, x, y);
        return true;
    } catch (const TPlaceObjFailureTooManyInstancesOfTypeOnMap &e) {
        _showLimitMessage(e.getType(), e.getCap());
    } catch (const TPlaceObjFailureNoAvailableHeroesInClass &) {
        _showMessageWithBeep(kNoMoreClassHeroesStr);
    } catch (const TPlaceObjFailureTooManyHeroesForPlayer &) {
        _showTooManyHeroesForPlayer();
    } catch (const TPlaceObjFailureHolyGrailAlreadyPlaced &) {
        _showMessageWithBeep(kGrailAlreadyPlacedStr);
    }
    return false;
}

void TMapView::onEditPasteObject(TMapEditingWnd *sender, const TGameObject &obj, const CRect &view)
{
    _checkEditSender(sender);
    // An object without cells has no spot to be pasted on: refused before
    // anything changes (no undo step, the clipboard file as it is).
    if (hasNoFootprint(obj.getObjectType())) {
        _showMessageWithBeep(noFootprintMessage(obj.getObjectType(), true).c_str());
        return;
    }
    getPDocument()->backupMap();
    const TGameMap &map = _map();
    TPasteAnchors anchors(view, obj.getWidth(), obj.getHeight(), map.getWidth(), map.getHeight());
    unsigned x, y;
    if (anchors.next(&x, &y)) {
        try {
            _placeObjectWithExceptionHandlingImpl(obj, x, y);
            return;
        } catch (const TPlaceObjFailureInvalidPlacement &) {
        }
        while (anchors.next(&x, &y)) {
            try {
                _placeObjectImpl(obj, x, y);
                return;
            } catch (const TPlaceObjFailureInvalidPlacement &) {
            }
        }
    }
    _showMessageWithBeep(kNowhereToPasteStr);
}

void TMapView::onEditBrushBeginDrag(TMapEditingWnd *sender, const CRect &brush)
{
    _checkEditSender(sender);
    TMapDoc *pDoc = getPDocument();
    switch (_m_mode) {
    case _eModeTerrain:
        pDoc->startTerrainPlacementOp(_m_bViewUnderground, _m_terrainType);
        _m_bStroke = true;
        pDoc->terrainFill(brush.left, brush.top, brush.Width(), brush.Height());
        break;
    case _eModeRivers:
        CV_ASSERT(brush.Width() == 1 && brush.Height() == 1);
        pDoc->startRiverPlacementOp(_m_bViewUnderground, _m_riverType, brush.left, brush.top);
        _m_bStroke = true;
        break;
    case _eModeRoads:
        CV_ASSERT(brush.Width() == 1 && brush.Height() == 1);
        pDoc->startRoadPlacementOp(_m_bViewUnderground, _m_roadType, brush.left, brush.top);
        _m_bStroke = true;
        break;
    case _eModeErase:
        pDoc->startEraseOp(_m_bViewUnderground);
        _m_bStroke = true;
        pDoc->erase(brush.left, brush.top, brush.Width(), brush.Height());
        break;
    default:
        break;
    }
}

void TMapView::onEditBrushDrag(TMapEditingWnd *sender, const CRect &brush)
{
    _checkEditSender(sender);
    if (!_m_bStroke)
        return;
    TMapDoc *pDoc = getPDocument();
    switch (_m_mode) {
    case _eModeTerrain:
        pDoc->terrainFill(brush.left, brush.top, brush.Width(), brush.Height());
        break;
    case _eModeRivers:
        CV_ASSERT(brush.Width() == 1 && brush.Height() == 1);
        pDoc->placeRiver(brush.left, brush.top);
        break;
    case _eModeRoads:
        CV_ASSERT(brush.Width() == 1 && brush.Height() == 1);
        pDoc->placeRoad(brush.left, brush.top);
        break;
    case _eModeErase:
        pDoc->erase(brush.left, brush.top, brush.Width(), brush.Height());
        break;
    default:
        return;
    }
    _m_pMiniMapWnd->paintTiles(brush);
}

void TMapView::onEditBrushEndDrag(TMapEditingWnd *sender)
{
    _checkEditSender(sender);
    if (!_m_bStroke)
        return;
    TMapDoc *pDoc = getPDocument();
    {
        // The stroke is over even when its end fails.
        struct TEndStroke {
            bool *p;
            ~TEndStroke() { *p = false; }
        } endStroke{&_m_bStroke};
        switch (_m_mode) {
        case _eModeTerrain: {
            CWaitCursor wait;
            pDoc->endTerrainPlacementOp();
            break;
        }
        case _eModeRivers:
            pDoc->endRiverPlacementOp();
            break;
        case _eModeRoads:
            pDoc->endRoadPlacementOp();
            break;
        case _eModeErase:
            pDoc->endEraseOp();
            break;
        default:
            break;
        }
    }
    followMapSpecsSheet();
    _m_pMiniMapWnd->OnPaint();
}

void TMapView::onEditFillRectAnchor(TMapEditingWnd *sender, const CRect &)
{
    _checkEditSender(sender);
}

void TMapView::onEditFillRectDrag(TMapEditingWnd *sender, const CRect &)
{
    _checkEditSender(sender);
}

void TMapView::onEditFillRectEndDrag(TMapEditingWnd *sender, const CRect &fill)
{
    _checkEditSender(sender);
    TMapDoc *pDoc = getPDocument();
    if (_m_mode == _eModeTerrain) {
        CWaitCursor wait;
        pDoc->startTerrainPlacementOp(_m_bViewUnderground, _m_terrainType);
        pDoc->terrainFill(fill.left, fill.top, fill.Width(), fill.Height());
        pDoc->endTerrainPlacementOp();
    } else if (_m_mode == _eModeErase) {
        CWaitCursor wait;
        pDoc->startEraseOp(_m_bViewUnderground);
        pDoc->erase(fill.left, fill.top, fill.Width(), fill.Height());
        pDoc->endEraseOp();
    } else {
        return;
    }
    _m_pMiniMapWnd->OnPaint();
}

// ---------------------------------------------------------------- toolkit

bool TMapView::onToolkitCanCreateObject(TToolkitWnd *sender, const TObjectType &type)
{
    CV_ASSERT(sender == _m_pToolkitWnd);
    return _map().canCreate(type, _m_curPlayer);
}

void TMapView::onToolkitGrabObject(TToolkitWnd *sender, const TObjectType &type)
{
    CV_ASSERT(sender == _m_pToolkitWnd);
    // A new pick replaces a floating new object; none while the map is held.
    if (!beginCommand(TCommandKind::eUse))
        return;
    // Nothing floats for a template without cells: it could be dropped
    // nowhere.
    if (hasNoFootprint(type)) {
        _showMessageWithBeep(noFootprintMessage(type, false).c_str());
        return;
    }
    TGameObject *pNew = nullptr;
    try {
        pNew = _map().createObject(type, _m_curPlayer, plainAllocator);
    } catch (const TCreateObjFailureTooManyInstancesOfTypeOnMap &e) {
        _showLimitMessage(e.getType(), e.getCap());
        return;
    } catch (const TCreateObjFailureNoAvailableHeroesInClass &) {
        _showMessageWithBeep(kNoMoreClassHeroesStr);
        return;
    } catch (const TCreateObjFailureNoOwnerForHero &) {
        _showMessageWithBeep(kSelectPlayerBeforePlacingHeroStr);
        return;
    } catch (const TCreateObjFailureTooManyHeroesForPlayer &) {
        _showTooManyHeroesForPlayer();
        return;
    } catch (const TCreateObjFailureHolyGrailAlreadyPlaced &) {
        _showMessageWithBeep(kGrailAlreadyPlacedStr);
        return;
    } catch (const TCreateObjectFailure &) {
        CV_ASSERT_TEXT(false, "unknown creation failure");
    }
    if (pNew == nullptr)
        throw TAllocationFailure("MapView.cpp", __LINE__);
    TGUIGameObject *pObj = dynamic_cast<TGUIGameObject *>(pNew);
    CV_ASSERT(pObj != nullptr);
    _floatNewObject(pObj);
}

// ----------------------------------------------------------- edit context

void TMapView::_requireEditedObject(const TGameObject *pObj, unsigned int objID) const
{
    CV_ASSERT(pObj != nullptr);
    CV_ASSERT(objID != TGameMap::TLayer::s_kInvalidObjID);
    CV_ASSERT(&_map().getLayer(_m_bViewUnderground).getObject(objID) == pObj);
}

bool TMapView::onEditProperties(TGameObject *pObj, unsigned int objID)
{
    _requireEditedObject(pObj, objID);
    MessageBox("This object does not have any editable properties.");
    return false;
}

#define CV_NO_PROPS_SHEET(Class)                                                                                     \
    bool TMapView::onEditProperties(Class *pObj, unsigned int objID)                                                 \
    {                                                                                                                \
        _requireEditedObject(pObj, objID);                                                                           \
        warnNoPropsSheet();                                                                                          \
        return false;                                                                                                \
    }

// No property sheet at all.
CV_NO_PROPS_SHEET(TEvent)
CV_NO_PROPS_SHEET(TMonster)
CV_NO_PROPS_SHEET(TAbandonedMine)
CV_NO_PROPS_SHEET(TGarrison)
CV_NO_PROPS_SHEET(TSpellScroll)
CV_NO_PROPS_SHEET(TGameResource)
CV_NO_PROPS_SHEET(TBlackBox)
CV_NO_PROPS_SHEET(TScholar)
CV_NO_PROPS_SHEET(TSeersHut)
CV_NO_PROPS_SHEET(THolyGrail)
CV_NO_PROPS_SHEET(TShrine)
#undef CV_NO_PROPS_SHEET

bool TMapView::onEditProperties(TFlaggableObject *pObj, unsigned int objID)
{
    _requireEditedObject(pObj, objID);
    if (pObj->getType() == MINE && pObj->getExtra() >= 7)
        return onEditProperties(static_cast<TGameObject *>(pObj), objID);
    warnNoPropsSheet();
    return false;
}

bool TMapView::onEditProperties(TNonRandomHero *pObj, unsigned int objID)
{
    _requireEditedObject(pObj, objID);
    TGameMap &map = _map();
    const TPlayer oldOwner = pObj->getOwner();
    const THeroClass heroClass = pObj->getClass();
    const unsigned int oldProto = pObj->getProtoNum();
    TNonRandomHeroPropsSheet sheet(this, pObj, map.getAvailableHeroOwnersMask(), map.getAvailableHeroesInClass(heroClass));
    sheet.OnInitDialog();
    sheet.DoModal();
    if (pObj->getProtoNum() != oldProto)
        map.onHeroProtoChanged(heroClass, oldProto, pObj->getProtoNum());
    if (pObj->getOwner() != oldOwner)
        map.onHeroOwnerChanged(*pObj, oldOwner);
    return sheet.wasModified();
}

bool TMapView::onEditProperties(TRandomHero *pObj, unsigned int objID)
{
    _requireEditedObject(pObj, objID);
    TGameMap &map = _map();
    const TPlayer oldOwner = pObj->getOwner();
    TRandomHeroPropsSheet sheet(this, pObj, map.getAvailableHeroOwnersMask());
    sheet.OnInitDialog();
    sheet.DoModal();
    if (pObj->getOwner() != oldOwner)
        map.onHeroOwnerChanged(*pObj, oldOwner);
    return sheet.wasModified();
}

bool TMapView::onEditProperties(TPrison *pObj, unsigned int objID)
{
    _requireEditedObject(pObj, objID);
    TGameMap &map = _map();
    TArray<std::set<unsigned int>, 16> available;
    for (int c = 0; c < 16; ++c)
        available[c] = map.getAvailableHeroesInClass(THeroClass(c));
    const THeroClass oldClass = pObj->getClass();
    const unsigned int oldProto = pObj->getProtoNum();
    TPrisonPropsSheet sheet(this, pObj, available);
    sheet.OnInitDialog();
    sheet.DoModal();
    if (pObj->getClass() != oldClass)
        map.onHeroClassChanged(oldClass, oldProto, pObj->getClass(), pObj->getProtoNum());
    else if (pObj->getProtoNum() != oldProto)
        map.onHeroProtoChanged(oldClass, oldProto, pObj->getProtoNum());
    return sheet.wasModified();
}

bool TMapView::onEditProperties(TTown *pObj, unsigned int objID)
{
    _requireEditedObject(pObj, objID);
    TTownPropsSheet sheet(_widget("town_props_dlg"), pObj, &_map(), _m_bViewUnderground, objID);
    sheet.DoModal();
    return sheet.wasModified();
}

bool TMapView::onEditProperties(TGameArtifact *pObj, unsigned int objID)
{
    _requireEditedObject(pObj, objID);
    TArtifactPropsSheet sheet(this, pObj);
    sheet.DoModal();
    return sheet.wasModified();
}

bool TMapView::onEditProperties(TSign *pObj, unsigned int objID)
{
    _requireEditedObject(pObj, objID);
    TSignPropsDlg dlg(this, pObj);
    dlg.OnInitDialog();
    dlg.DoModal();
    return dlg.wasModified();
}

// ----------------------------------------------------------------- modes

void TMapView::_setMode(_TMode mode)
{
    CV_ASSERT(mode != _eModeStartup);
    CV_ASSERT(_m_pToolkitWnd != nullptr && _m_pMapFrameWnd != nullptr);
    if (mode == _m_mode)
        return;
    if (_m_mode == _eModeObjects)
        _m_pStatusUI->hideObjectName();
    _m_mode = mode;
    switch (mode) {
    case _eModeTerrain:
        _m_pToolkitWnd->showTerrainToolkit();
        _realizeBrush();
        break;
    case _eModeRivers:
        _m_pToolkitWnd->showRiverToolkit();
        _m_pMapFrameWnd->brushMode(CSize(1, 1));
        break;
    case _eModeRoads:
        _m_pToolkitWnd->showRoadToolkit();
        _m_pMapFrameWnd->brushMode(CSize(1, 1));
        break;
    case _eModeErase:
        _m_pToolkitWnd->showEraseToolkit();
        _realizeBrush();
        break;
    case _eModeObjects:
        _m_pStatusUI->showObjectName();
        _m_pToolkitWnd->showObjectPalette(_m_objectSlot);
        _m_pMapFrameWnd->selectionMode();
        break;
    default:
        break;
    }
}

void TMapView::_realizeBrush()
{
    CV_ASSERT(_m_mode == _eModeTerrain || _m_mode == _eModeErase);
    switch (_m_brush) {
    case _eBrush1x1:
        _m_pMapFrameWnd->brushMode(CSize(1, 1));
        break;
    case _eBrush2x2:
        _m_pMapFrameWnd->brushMode(CSize(2, 2));
        break;
    case _eBrush4x4:
        _m_pMapFrameWnd->brushMode(CSize(4, 4));
        break;
    case _eBrushFill:
        _m_pMapFrameWnd->fillMode();
        break;
    }
}

void TMapView::_setBrush(_TBrush brush)
{
    if (brush == _m_brush)
        return;
    _m_brush = brush;
    if (_m_mode == _eModeTerrain || _m_mode == _eModeErase)
        _realizeBrush();
}

void TMapView::_setObjectSlot(TObjectSlot slot)
{
    _m_objectSlot = slot;
    _m_pToolkitWnd->showObjectPalette(slot);
}

void TMapView::_setTerrainType(TTerrainType type)
{
    _m_terrainType = type;
}

void TMapView::_setRiverType(TRiverType type)
{
    _m_riverType = type;
}

void TMapView::_setRoadType(TRoadType type)
{
    _m_roadType = type;
}

void TMapView::_setCurrentPlayer(TPlayer player)
{
    _m_curPlayer = player;
    _m_pToolkitWnd->setPlayer(player);
    _m_pStatusUI->setCurPlayer(player);
}

void TMapView::_setViewUnderground(bool b)
{
    CV_ASSERT(b != _m_bViewUnderground);
    CV_ASSERT(!b || _map().isTwoLayer());
    CV_ASSERT(_m_pMapFrameWnd != nullptr && _m_pMiniMapWnd != nullptr);
    _m_bViewUnderground = b;
    const TGameMap &map = _map();
    _m_pMapFrameWnd->setMapLayer(&map, b);
    _m_pMapFrameWnd->moveViewRect(_m_viewOrigin);
    _m_pMiniMapWnd->setMapLayer(&map, b);
    _m_pMiniMapWnd->moveViewRect(_m_viewOrigin);
    mainWindowShowsLevel(b);
}

// -------------------------------------------------------------- commands

void TMapView::OnToolsTerrain() { _setMode(_eModeTerrain); }
void TMapView::OnToolsTerrain1x1() { _setMode(_eModeTerrain); _setBrush(_eBrush1x1); }
void TMapView::OnToolsTerrain2x2() { _setMode(_eModeTerrain); _setBrush(_eBrush2x2); }
void TMapView::OnToolsTerrain4x4() { _setMode(_eModeTerrain); _setBrush(_eBrush4x4); }
void TMapView::OnToolsTerrainFill() { _setMode(_eModeTerrain); _setBrush(_eBrushFill); }
void TMapView::OnToolsTerrainDirt() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(0)); }
void TMapView::OnToolsTerrainSand() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(1)); }
void TMapView::OnToolsTerrainGrass() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(2)); }
void TMapView::OnToolsTerrainSnow() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(3)); }
void TMapView::OnToolsTerrainSwamp() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(4)); }
void TMapView::OnToolsTerrainRough() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(5)); }
void TMapView::OnToolsTerrainSubterranean() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(6)); }
void TMapView::OnToolsTerrainLava() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(7)); }
void TMapView::OnToolsTerrainWater() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(8)); }
void TMapView::OnToolsTerrainRock() { _setMode(_eModeTerrain); _setTerrainType(TTerrainType(9)); }
void TMapView::OnToolsErase() { _setMode(_eModeErase); }
void TMapView::OnToolsErase1x1() { _setMode(_eModeErase); _setBrush(_eBrush1x1); }
void TMapView::OnToolsErase2x2() { _setMode(_eModeErase); _setBrush(_eBrush2x2); }
void TMapView::OnToolsErase4x4() { _setMode(_eModeErase); _setBrush(_eBrush4x4); }
void TMapView::OnToolsEraseFill() { _setMode(_eModeErase); _setBrush(_eBrushFill); }
void TMapView::OnToolsBrush1x1() { _setBrush(_eBrush1x1); }
void TMapView::OnToolsBrush2x2() { _setBrush(_eBrush2x2); }
void TMapView::OnToolsBrush4x4() { _setBrush(_eBrush4x4); }
void TMapView::OnToolsBrushFill() { _setBrush(_eBrushFill); }
void TMapView::OnToolsRivers() { _setMode(_eModeRivers); }
void TMapView::OnToolsRiversClear() { _setMode(_eModeRivers); _setRiverType(eRiverClear); }
void TMapView::OnToolsRiversIcy() { _setMode(_eModeRivers); _setRiverType(eRiverIcy); }
void TMapView::OnToolsRiversMuddy() { _setMode(_eModeRivers); _setRiverType(eRiverMuddy); }
void TMapView::OnToolsRiversLava() { _setMode(_eModeRivers); _setRiverType(eRiverLava); }
void TMapView::OnToolsRoads() { _setMode(_eModeRoads); }
void TMapView::OnToolsRoadsDirt() { _setMode(_eModeRoads); _setRoadType(eRoadDirt); }
void TMapView::OnToolsRoadsGravel() { _setMode(_eModeRoads); _setRoadType(eRoadGravel); }
void TMapView::OnToolsRoadsCobblestone() { _setMode(_eModeRoads); _setRoadType(eRoadCobblestone); }
void TMapView::OnToolsObjects() { _setMode(_eModeObjects); }
void TMapView::OnToolsObjectsDirt() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(0)); }
void TMapView::OnToolsObjectsSand() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(1)); }
void TMapView::OnToolsObjectsGrass() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(2)); }
void TMapView::OnToolsObjectsSnow() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(3)); }
void TMapView::OnToolsObjectsSwamp() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(4)); }
void TMapView::OnToolsObjectsRough() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(5)); }
void TMapView::OnToolsObjectsSubterranean() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(6)); }
void TMapView::OnToolsObjectsLava() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(7)); }
void TMapView::OnToolsObjectsWater() { _setMode(_eModeObjects); _setObjectSlot(TObjectSlot(8)); }
void TMapView::OnToolsObjectsAllTerrain() { _setMode(_eModeObjects); _setObjectSlot(eSlotAllTerrain); }
void TMapView::OnToolsObjectsTowns() { _setMode(_eModeObjects); _setObjectSlot(eSlotTowns); }
void TMapView::OnToolsObjectsMonsters() { _setMode(_eModeObjects); _setObjectSlot(eSlotMonsters); }
void TMapView::OnToolsObjectsHeroes() { _setMode(_eModeObjects); _setObjectSlot(eSlotHeroes); }
void TMapView::OnToolsObjectsArtifacts() { _setMode(_eModeObjects); _setObjectSlot(eSlotArtifacts); }
void TMapView::OnToolsObjectsTreasures() { _setMode(_eModeObjects); _setObjectSlot(eSlotTreasures); }
void TMapView::OnPlayersNone() { _setCurrentPlayer(ePlayerNone); }
void TMapView::OnPlayersPlayer1() { _setCurrentPlayer(TPlayer(0)); }
void TMapView::OnPlayersPlayer2() { _setCurrentPlayer(TPlayer(1)); }
void TMapView::OnPlayersPlayer3() { _setCurrentPlayer(TPlayer(2)); }
void TMapView::OnPlayersPlayer4() { _setCurrentPlayer(TPlayer(3)); }
void TMapView::OnPlayersPlayer5() { _setCurrentPlayer(TPlayer(4)); }
void TMapView::OnPlayersPlayer6() { _setCurrentPlayer(TPlayer(5)); }
void TMapView::OnPlayersPlayer7() { _setCurrentPlayer(TPlayer(6)); }
void TMapView::OnPlayersPlayer8() { _setCurrentPlayer(TPlayer(7)); }

void TMapView::OnViewUnderground()
{
    if (!beginCommand(TCommandKind::eChange, [this] { return _map().isTwoLayer(); }))
        return;
    if (_map().isTwoLayer())
        _setViewUnderground(!_m_bViewUnderground);
    else
        CV_ASSERT(!_m_bViewUnderground);
}

void TMapView::OnEditUndo()
{
    if (!beginCommand(TCommandKind::eChange, [this] { return getPDocument()->canUndo(); }) ||
        !getPDocument()->canUndo())
        return;
    CWaitCursor wait;
    getPDocument()->undo();
}

void TMapView::OnEditRedo()
{
    if (!beginCommand(TCommandKind::eChange, [this] { return getPDocument()->canRedo(); }) ||
        !getPDocument()->canRedo())
        return;
    CWaitCursor wait;
    getPDocument()->redo();
}

void TMapView::OnEditFind()
{
    if (!beginCommand(TCommandKind::eUse) || _m_mode != _eModeObjects)
        return;
    int type = _m_lastFindType;
    int extra = _m_lastFindExtra;
    const unsigned int selected = _m_pMapFrameWnd->getSelectedObjectID();
    if (selected != 0) {
        const TGameObject &obj = _map().getLayer(_m_bViewUnderground).getObject(selected);
        type = obj.getType();
        extra = obj.getExtra();
    }
    _m_pFindDlg.reset();
    _m_pFindDlg.reset(new TFindDlg(type, extra));
}

bool TMapView::OnEditFindNext()
{
    return _findNext(true);
}

bool TMapView::OnEditFindPrev()
{
    return _findNext(false);
}

bool TMapView::_findNext(bool bForward)
{
    // What to look for: the find dialog's choice while one is held, else
    // the last search again. The dialog goes only once the search runs.
    int type = _m_lastFindType;
    int extra = _m_lastFindExtra;
    if (_m_pFindDlg) {
        _m_pFindDlg->OnOK();
        type = _m_pFindDlg->getFindType();
        extra = _m_pFindDlg->getFindExtra();
    }
    // The search selects and may show the other level; when it finds
    // nothing it changes nothing.
    TFindHit hit;
    bool bSearched = false, bFound = false;
    const auto search = [&] {
        if (!bSearched && _m_mode == _eModeObjects && type != 0) {
            CV_ASSERT(type > 0 && type < MAX_EVENT_TYPE);
            bFound = findObject(_map(), type, extra, _m_bViewUnderground, _m_pMapFrameWnd->getSelectedObjectID(),
                                bForward, &hit);
        }
        bSearched = true;
        return bFound;
    };
    if (!beginCommand(TCommandKind::eChange, search))
        return false;
    if (_m_pFindDlg) {
        _m_lastFindType = type;
        _m_lastFindExtra = extra;
        _m_pFindDlg.reset();
    }
    if (_m_mode != _eModeObjects || type == 0)
        return true;
    if (!search()) {
        MessageBox(kObjectNotFoundStr);
        return true;
    }
    if (hit.m_bSecondLayer != _m_bViewUnderground)
        _setViewUnderground(hit.m_bSecondLayer);
    _m_pMapFrameWnd->selectObject(hit.m_objID);
    _m_pMapFrameWnd->makeVisible(hit.m_objID);
    return true;
}

void TMapView::OnToolsValidateMap()
{
    if (beginCommand(TCommandKind::eUse))
        showMapValidation(_map());
}

void TMapView::OnToolsMapSpecifications()
{
    if (!beginCommand(TCommandKind::eUse))
        return;
    openMapSpecsSheet(&_map(), _m_pDialogClients.get(), TMapDoc::getSpecialTileFrequency());
}

bool TMapView::OnToolsMapSpecificationsOK(TMapSpecsSheet &sheet)
{
    // Before the copy: the undo snapshot never holds a lifted object, and a
    // floating new object is gone before the sheet may take a level away (a
    // sheet that holds nothing new leaves it floating).
    if (!beginCommand(TCommandKind::eChange, [&sheet] { return sheet.readPages(); }))
        return false;
    const TGameMap before(_map());
    // The sheet writes only what the map does not hold already: a map still
    // shared with the copy is unchanged and takes no undo step.
    sheet.OnOK();
    if (!_map()._sharesImplWith(before)) {
        getPDocument()->backupMap(before);
        getPDocument()->SetModifiedFlag();
    }
    if (_m_bViewUnderground && !_map().isTwoLayer())
        _setViewUnderground(false);
    levelButtonFollowsMap(_map().isTwoLayer());
    return true;
}

void TMapView::updateMapStatus()
{
    const TGameMap &map = _map();
    _m_pStatusUI->setMapSize(map.getWidth(), map.getHeight(), map.isTwoLayer());
}

// -------------------------------------------------------- class-wide

void TMapView::animate(unsigned n, bool bTerrain)
{
    for (TMapView *pView : allMapViews)
        pView->_animate(n, bTerrain);
}

void TMapView::resetAnimation()
{
    for (TMapView *pView : allMapViews)
        pView->_resetAnimation();
}

void TMapView::setZoom(TZoom zoom)
{
    CV_ASSERT(zoom >= 0 && zoom < kNumZooms);
    for (TMapView *pView : allMapViews)
        pView->_setZoom(zoom);
    _s_zoom = zoom;
}

void TMapView::setViewGrid(bool b)
{
    for (TMapView *pView : allMapViews)
        pView->_setViewGrid(b);
    _s_bViewGrid = b;
    mainWindowShowsGrid(b);
}

void TMapView::setViewPassability(bool b)
{
    for (TMapView *pView : allMapViews)
        pView->_setViewPassability(b);
    _s_bViewPassability = b;
    mainWindowShowsPassability(b);
}

void TMapView::_animate(unsigned n, bool bTerrain)
{
    CV_ASSERT(_m_pMapFrameWnd != nullptr);
    _m_pMapFrameWnd->animate(n, bTerrain);
}

void TMapView::_resetAnimation()
{
    CV_ASSERT(_m_pMapFrameWnd != nullptr);
    _m_pMapFrameWnd->resetAnimation();
}

void TMapView::_setZoom(TZoom zoom)
{
    CV_ASSERT(_m_pMapFrameWnd != nullptr);
    _m_pMapFrameWnd->setZoom(zoom);
}

void TMapView::_setViewGrid(bool b)
{
    CV_ASSERT(_m_pMapFrameWnd != nullptr);
    _m_pMapFrameWnd->showGrid(b);
}

void TMapView::_setViewPassability(bool b)
{
    CV_ASSERT(_m_pMapFrameWnd != nullptr);
    _m_pMapFrameWnd->showPassability(b);
}

// ============================================================ status line

TStatusUIImpl::TStatusUIImpl(GtkWidget *statusbar)
    : _m_contextID(0), _m_pObjectName(nullptr), _m_pPlayerName(nullptr), _m_mapWidth(0), _m_mapHeight(0),
      _m_bTwoLayer(false), _m_bObjectNameShown(false)
{
    CV_ASSERT(statusbar != nullptr && GTK_IS_STATUSBAR(statusbar));
    _m_hWnd = statusbar;
    _m_contextID = gtk_statusbar_get_context_id(GTK_STATUSBAR(statusbar), "default");
    _show();
}

TStatusUIImpl::~TStatusUIImpl()
{
    g_free(_m_pObjectName);
    g_free(_m_pPlayerName);
}

std::string TStatusUIImpl::formatLine(const char *objectName, const char *playerName, unsigned width,
                                      unsigned height, bool twoLayer)
{
    const char *object = objectName != nullptr && *objectName != '\0' ? objectName : "No object selected";
    const char *player = playerName != nullptr && *playerName != '\0' ? playerName : "No player selected";
    static const char kFormat[] = "%s / %s / %ux%u with%s underground";
    std::string line(std::strlen(object) + std::strlen(player) + sizeof(kFormat) + 35, '\0');
    const int n = std::snprintf(&line[0], line.size(), kFormat, object, player, width, height, twoLayer ? "" : "out");
    CV_ASSERT(n >= 0 && static_cast<size_t>(n) < line.size());
    line.resize(static_cast<size_t>(n));
    return line;
}

void TStatusUIImpl::_show()
{
    _m_text = formatLine(_m_pObjectName, _m_pPlayerName, _m_mapWidth, _m_mapHeight, _m_bTwoLayer);
    GtkStatusbar *bar = GTK_STATUSBAR(_m_hWnd);
    gtk_statusbar_pop(bar, _m_contextID);
    gtk_statusbar_push(bar, _m_contextID, gameTextToUtf8(_m_text.c_str()).c_str());
}

void TStatusUIImpl::showObjectName()
{
    _m_bObjectNameShown = true;
    _show();
}

void TStatusUIImpl::hideObjectName()
{
    _m_bObjectNameShown = false;
    _show();
}

void TStatusUIImpl::setObjectName(const char *name)
{
    g_free(_m_pObjectName);
    _m_pObjectName = g_strdup(name != nullptr ? name : "");
    _show();
}

void TStatusUIImpl::setCurPlayer(TPlayer player)
{
    CV_ASSERT(player >= ePlayerNone && player < 8);
    g_free(_m_pPlayerName);
    _m_pPlayerName = player == ePlayerNone ? nullptr : g_strdup(akPlayerTraits[player].m_name);
    _show();
}

void TStatusUIImpl::setMapSize(unsigned width, unsigned height, bool twoLayer)
{
    _m_mapWidth = width;
    _m_mapHeight = height;
    _m_bTwoLayer = twoLayer;
    _show();
}

// ============================================================ paste scan

TPasteAnchors::TPasteAnchors(const CRect &view, unsigned w, unsigned h, unsigned mapWidth, unsigned mapHeight)
    : _m_x0(0), _m_y0(0), _m_xEnd(0), _m_yEnd(0), _m_x(0), _m_y(0), _m_bStarted(false), _m_bDone(false)
{
    // The object's top-left cell on the rectangle's top-left cell; its
    // anchor (bottom-right cell) never past the rectangle nor the map.
    const int left = view.left < 0 ? 0 : view.left;
    const int top = view.top < 0 ? 0 : view.top;
    _m_x0 = left + static_cast<int>(w) - 1;
    _m_y0 = top + static_cast<int>(h) - 1;
    _m_xEnd = view.right < static_cast<int>(mapWidth) ? view.right : static_cast<int>(mapWidth);
    _m_yEnd = view.bottom < static_cast<int>(mapHeight) ? view.bottom : static_cast<int>(mapHeight);
    _m_bDone = w == 0 || h == 0 || _m_x0 >= _m_xEnd || _m_y0 >= _m_yEnd;
}

bool TPasteAnchors::next(unsigned *x, unsigned *y)
{
    if (_m_bDone)
        return false;
    if (!_m_bStarted) {
        _m_bStarted = true;
        _m_x = _m_x0;
        _m_y = _m_y0;
    } else if (_m_y + 1 < _m_yEnd && _m_x > _m_x0) {
        --_m_x;
        ++_m_y;
    } else {
        // The next anti-diagonal, from its top-right end.
        const int diagonal = _m_x + _m_y - _m_y0 + 1;
        if (diagonal < _m_xEnd) {
            _m_x = diagonal;
            _m_y = _m_y0;
        } else {
            _m_x = _m_xEnd - 1;
            _m_y = _m_y0 + diagonal - _m_xEnd + 1;
            if (_m_y >= _m_yEnd) {
                _m_bDone = true;
                return false;
            }
        }
    }
    *x = static_cast<unsigned>(_m_x);
    *y = static_cast<unsigned>(_m_y);
    return true;
}
