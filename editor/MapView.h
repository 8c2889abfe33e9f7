#ifndef CV_EDITOR_MAPVIEW_H
#define CV_EDITOR_MAPVIEW_H

// TMapView: the editor's one view and controller. It owns the document, the
// status line, the frame window (map editing window and rulers), the mini
// map and the toolkit window with the object palette, and it holds the
// editing state: mode, brush, terrain, river and road kind, current player,
// shown level, the object floating under the pointer and the last search.
//
// Gestures of the map editing window arrive through TMapEditingWnd::
// TController (relayed by the frame window), picks in the palette through
// TToolkitWndClient, property edits through TGUIGameObject::TEditContext.
// The view turns them into document operations, answers the map's refusals
// with a beep and a message, and passes the document's updates (OnUpdate)
// on to the frame window and the mini map.
//
// The commands of the main window's menus and buttons are the On... members
// below; the display settings (zoom, grid, passability, animation) are
// class-wide and apply to every view.
//
// Every command that acts on the map, the tools or the level asks
// beginCommand first (the display commands do not): the one rule of
// CommandRule.h says whether it runs, drops a floating new object first, or
// is refused with a beep while a gesture holds the map.

#include "CommandRule.h"
#include "GUIGameObject.h"
#include "MapDoc.h"
#include "MapViewingWnd.h"
#include "stdafx.h"

#include "GameMap.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "Tile.h"

#include <functional>
#include <memory>
#include <string>

class TMapFrameWnd;
class TMiniMapWnd;
class TToolkitWnd;
class TObjectPaletteWnd;
class TFindDlg;
class TMapSpecsSheet;
class TStatusUIImpl;

class TMapView : public CWnd,
                 public TMapEditingWnd::TController,
                 public TToolkitWndClient,
                 public TGUIGameObject::TEditContext,
                 public TMapDocView {
public:
    // The status line at the bottom of the main window.
    class TStatusUI {
    public:
        virtual void showObjectName() = 0;
        virtual void hideObjectName() = 0;
        virtual void setObjectName(const char *name) = 0;
        virtual void setCurPlayer(TPlayer player) = 0;
        virtual void setMapSize(unsigned width, unsigned height, bool twoLayer) = 0;

    protected:
        ~TStatusUI() {}
    };

    enum _TMode {
        _eModeStartup = 0,
        _eModeTerrain = 1,
        _eModeRivers = 2,
        _eModeRoads = 3,
        _eModeErase = 4,
        _eModeObjects = 5
    };
    enum _TBrush { _eBrush1x1 = 0, _eBrush2x2 = 1, _eBrush4x4 = 2, _eBrushFill = 3 };

    // Creates the document (its first new map), the status line on
    // "statusbar" and, through OnInitialUpdate, the windows; then terrain
    // mode. Both adjustments are given and differ.
    TMapView(GtkAdjustment *hAdjust, GtkAdjustment *vAdjust);
    ~TMapView() override;
    TMapView(const TMapView &) = delete;
    TMapView &operator=(const TMapView &) = delete;

    // With the two adjustments the first time (creates the windows); with
    // none after every new and every opened map (shows its first level).
    virtual void OnInitialUpdate(GtkAdjustment *hadj = nullptr, GtkAdjustment *vadj = nullptr);
    // The document's update; hint 0 or a TMapDoc::TNotification pointer.
    void OnUpdate(TMapDoc *pSender, unsigned long hint) override;
    // Deletes the mini map and the frame window (not needed by the running
    // program, which never destroys its view).
    void OnDestroy();

    TMapDoc *getPDocument();
    const TMapDoc *getPDocument() const;
    TMapFrameWnd *getMapFrameWnd() const { return _m_pMapFrameWnd; }
    TMiniMapWnd *getMiniMapWnd() const { return _m_pMiniMapWnd; }
    TObjectPaletteWnd *getObjPaletteWnd() const;
    TToolkitWnd *getToolkitWnd() const { return _m_pToolkitWnd; }
    void setStatusUI(TStatusUI *pStatusUI);
    TStatusUI *getStatusUI() const { return _m_pStatusUI; }

    // -- State, for the main window and the tests.
    _TMode getMode() const { return _m_mode; }
    _TBrush getBrush() const { return _m_brush; }
    TTerrainType getTerrainType() const { return _m_terrainType; }
    TRiverType getRiverType() const { return _m_riverType; }
    TRoadType getRoadType() const { return _m_roadType; }
    TObjectSlot getObjectSlot() const { return _m_objectSlot; }
    TPlayer getCurPlayer() const { return _m_curPlayer; }
    bool getViewUnderground() const { return _m_bViewUnderground; }
    const CPoint &getViewOrigin() const { return _m_viewOrigin; }
    const TGUIGameObject *getFloatingObject() const { return _m_pFloatingObj; }
    bool isFloatingObjectFromMap() const { return _m_bFloatingObjFromMap; }
    int getLastFindType() const { return _m_lastFindType; }
    int getLastFindExtra() const { return _m_lastFindExtra; }
    TFindDlg *getFindDlg() const { return _m_pFindDlg.get(); }
    // The gesture under way in the map editing window, if any.
    TGestureState gestureState() const;
    // Applies the command rule (CommandRule.h) for a command of that kind
    // about to run: drops a floating new object when the rule says so, and
    // beeps and answers false when the command is refused. willChange, when
    // given, tells whether a change will change anything now; the rule asks
    // it only while a new object floats.
    bool beginCommand(TCommandKind kind, const std::function<bool()> &willChange = nullptr);

    // -- Editing-window controller.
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

    // -- Toolkit client.
    bool onToolkitCanCreateObject(TToolkitWnd *sender, const TObjectType &type) override;
    void onToolkitGrabObject(TToolkitWnd *sender, const TObjectType &type) override;

    // -- Edit context: each runs the object's property editor on the live
    // object and answers whether it changed.
    bool onEditProperties(TGameObject *pObj, unsigned int objID) override;
    bool onEditProperties(TNonRandomHero *pObj, unsigned int objID) override;
    bool onEditProperties(TRandomHero *pObj, unsigned int objID) override;
    bool onEditProperties(TPrison *pObj, unsigned int objID) override;
    bool onEditProperties(TTown *pObj, unsigned int objID) override;
    bool onEditProperties(TEvent *pObj, unsigned int objID) override;
    bool onEditProperties(TMonster *pObj, unsigned int objID) override;
    bool onEditProperties(TFlaggableObject *pObj, unsigned int objID) override;
    bool onEditProperties(TAbandonedMine *pObj, unsigned int objID) override;
    bool onEditProperties(TGarrison *pObj, unsigned int objID) override;
    bool onEditProperties(TSign *pObj, unsigned int objID) override;
    bool onEditProperties(TGameArtifact *pObj, unsigned int objID) override;
    bool onEditProperties(TSpellScroll *pObj, unsigned int objID) override;
    bool onEditProperties(TGameResource *pObj, unsigned int objID) override;
    bool onEditProperties(TBlackBox *pObj, unsigned int objID) override;
    bool onEditProperties(TScholar *pObj, unsigned int objID) override;
    bool onEditProperties(TSeersHut *pObj, unsigned int objID) override;
    bool onEditProperties(THolyGrail *pObj, unsigned int objID) override;
    bool onEditProperties(TShrine *pObj, unsigned int objID) override;

    // -- Mode, brush and kind commands.
    void OnToolsTerrain();
    void OnToolsTerrain1x1();
    void OnToolsTerrain2x2();
    void OnToolsTerrain4x4();
    void OnToolsTerrainFill();
    void OnToolsTerrainDirt();
    void OnToolsTerrainSand();
    void OnToolsTerrainGrass();
    void OnToolsTerrainSnow();
    void OnToolsTerrainSwamp();
    void OnToolsTerrainRough();
    void OnToolsTerrainSubterranean();
    void OnToolsTerrainLava();
    void OnToolsTerrainWater();
    void OnToolsTerrainRock();
    void OnToolsErase();
    void OnToolsErase1x1();
    void OnToolsErase2x2();
    void OnToolsErase4x4();
    void OnToolsEraseFill();
    void OnToolsBrush1x1();
    void OnToolsBrush2x2();
    void OnToolsBrush4x4();
    void OnToolsBrushFill();
    void OnToolsRivers();
    void OnToolsRiversClear();
    void OnToolsRiversIcy();
    void OnToolsRiversMuddy();
    void OnToolsRiversLava();
    void OnToolsRoads();
    void OnToolsRoadsDirt();
    void OnToolsRoadsGravel();
    void OnToolsRoadsCobblestone();
    void OnToolsObjects();
    void OnToolsObjectsDirt();
    void OnToolsObjectsSand();
    void OnToolsObjectsGrass();
    void OnToolsObjectsSnow();
    void OnToolsObjectsSwamp();
    void OnToolsObjectsRough();
    void OnToolsObjectsSubterranean();
    void OnToolsObjectsLava();
    void OnToolsObjectsWater();
    void OnToolsObjectsAllTerrain();
    void OnToolsObjectsTowns();
    void OnToolsObjectsMonsters();
    void OnToolsObjectsHeroes();
    void OnToolsObjectsArtifacts();
    void OnToolsObjectsTreasures();
    void OnPlayersNone();
    void OnPlayersPlayer1();
    void OnPlayersPlayer2();
    void OnPlayersPlayer3();
    void OnPlayersPlayer4();
    void OnPlayersPlayer5();
    void OnPlayersPlayer6();
    void OnPlayersPlayer7();
    void OnPlayersPlayer8();

    // -- Other commands.
    // Switches the shown level of a two-level map. Like every command of
    // the view below, it first asks beginCommand.
    void OnViewUnderground();
    // Nothing happens when there is nothing to undo or redo.
    void OnEditUndo();
    void OnEditRedo();
    // Object mode only: opens the find dialog with the selected object's
    // type and subtype, else the last search's.
    void OnEditFind();
    // Takes the open find dialog's choice (if any) and searches forwards or
    // backwards from the selected object; "not found" is a message. False
    // when the command rule refused the search (the dialog is still held).
    bool OnEditFindNext();
    bool OnEditFindPrev();
    // Fills "validation_text" with the map's validation report and shows
    // "validation_dlg".
    void OnToolsValidateMap();
    // Opens the modeless map specifications sheet on the document's map
    // with this view receiving its Apply and OK.
    void OnToolsMapSpecifications();
    // The sheet's Apply: its pages written into the map with the map from
    // before as the undo snapshot (none when nothing changed). False when
    // the command was refused and the sheet wrote nothing.
    bool OnToolsMapSpecificationsOK(TMapSpecsSheet &sheet);
    // The status line's map size from the document's map.
    void updateMapStatus();

    // -- Class-wide display commands (every view).
    static void animate(unsigned n, bool bTerrain);
    static void resetAnimation();
    static void setZoom(TZoom zoom);
    // The grid and the passability hatching in every view; the tool bar's
    // button then shows the setting (mainWindowShowsGrid, ...Passability).
    static void setViewGrid(bool b);
    static void setViewPassability(bool b);
    static TZoom getZoom() { return _s_zoom; }
    static bool getViewGrid() { return _s_bViewGrid; }
    static bool getViewPassability() { return _s_bViewPassability; }

    static TZoom _s_zoom;
    static bool _s_bViewGrid;
    static bool _s_bViewPassability;

private:
    class TDialogClients;

    void _setMode(_TMode mode);
    void _realizeBrush();
    void _setBrush(_TBrush brush);
    void _setObjectSlot(TObjectSlot slot);
    void _setTerrainType(TTerrainType type);
    void _setRiverType(TRiverType type);
    void _setRoadType(TRoadType type);
    void _setCurrentPlayer(TPlayer player);
    // Where the level shown changes (with OnInitialUpdate, which shows a
    // new map's surface); the main window's level button and map editing
    // window follow it.
    void _setViewUnderground(bool b);

    void _animate(unsigned n, bool bTerrain);
    void _resetAnimation();
    void _setZoom(TZoom zoom);
    void _setViewGrid(bool b);
    void _setViewPassability(bool b);

    void _checkEditSender(TMapEditingWnd *sender) const;
    const TGameMap &_map() const;
    TGameMap &_map();
    void _requireEditedObject(const TGameObject *pObj, unsigned int objID) const;
    TMapLayerObjectID _placeObjectImpl(const TGameObject &obj, unsigned x, unsigned y);
    // Placed: true; a refused limit: a message and false; a spot where the
    // object may not stand raises TPlaceObjFailureInvalidPlacement.
    bool _placeObjectWithExceptionHandlingImpl(const TGameObject &obj, unsigned x, unsigned y);
    void _floatNewObject(TGUIGameObject *pObj);
    TMapLayerObjectID _floatingID() const;
    void _showPlaceFailure(bool bGrailTooCloseToEdge);
    void _showLimitMessage(int type, unsigned int cap);
    void _showMessageWithBeep(const char *text);
    void _showTooManyHeroesForPlayer();
    bool _findNext(bool bForward);

    TMapDoc *m_pDocument;
    TStatusUI *_m_pStatusUI;
    TMapFrameWnd *_m_pMapFrameWnd;
    TMiniMapWnd *_m_pMiniMapWnd;
    TToolkitWnd *_m_pToolkitWnd;
    CPoint _m_viewOrigin;
    bool _m_bViewUnderground;
    _TMode _m_mode;
    TObjectSlot _m_objectSlot;
    _TBrush _m_brush;
    TTerrainType _m_terrainType;
    TRiverType _m_riverType;
    TRoadType _m_roadType;
    TPlayer _m_curPlayer;
    TGUIGameObject *_m_pFloatingObj;
    bool _m_bFloatingObjFromMap;
    unsigned _m_grabX, _m_grabY;
    int _m_lastFindType;
    int _m_lastFindExtra;
    std::unique_ptr<TFindDlg> _m_pFindDlg;
    // A brush stroke runs (between its begin and end).
    bool _m_bStroke;
    // The status line object when the view made it (owned).
    std::unique_ptr<TStatusUIImpl> _m_pOwnedStatusUI;
    std::unique_ptr<TDialogClients> _m_pDialogClients;
};

// The status line: "statusbar" shows the selected object's type name, the
// current player's name and the map's size.
class TStatusUIImpl : public CWnd, public TMapView::TStatusUI {
public:
    explicit TStatusUIImpl(GtkWidget *statusbar);
    virtual ~TStatusUIImpl();
    TStatusUIImpl(const TStatusUIImpl &) = delete;
    TStatusUIImpl &operator=(const TStatusUIImpl &) = delete;

    void showObjectName() override;
    void hideObjectName() override;
    void setObjectName(const char *name) override;
    void setCurPlayer(TPlayer player) override;
    void setMapSize(unsigned width, unsigned height, bool twoLayer) override;

    // The line as it is shown (game text).
    const std::string &getText() const { return _m_text; }
    bool isObjectNameShown() const { return _m_bObjectNameShown; }

    // The line for these values: "%s / %s / %ux%u with%s underground" with
    // the placeholders for a missing object or player.
    static std::string formatLine(const char *objectName, const char *playerName, unsigned width, unsigned height,
                                  bool twoLayer);

private:
    void _show();

    unsigned _m_contextID;
    char *_m_pObjectName;
    char *_m_pPlayerName;
    unsigned _m_mapWidth, _m_mapHeight;
    bool _m_bTwoLayer;
    bool _m_bObjectNameShown;
    std::string _m_text;
};

// The paste scan: the candidate anchors of an object of w by h cells in the
// visible rectangle, in the order tried (the top-left anchor first, then the
// anti-diagonals from the top-left corner, each from its top-right end).
// Every candidate keeps the whole object inside both the rectangle and the
// map of mapWidth by mapHeight cells; none when it cannot fit, and none for
// an object without cells (w or h 0).
class TPasteAnchors {
public:
    TPasteAnchors(const CRect &view, unsigned w, unsigned h, unsigned mapWidth, unsigned mapHeight);
    // The next candidate; false when none is left.
    bool next(unsigned *x, unsigned *y);

private:
    int _m_x0, _m_y0, _m_xEnd, _m_yEnd;
    int _m_x, _m_y;
    bool _m_bStarted;
    bool _m_bDone;
};

#endif
