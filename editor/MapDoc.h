#ifndef CV_EDITOR_MAPDOC_H
#define CV_EDITOR_MAPDOC_H

// TMapDoc: the editor's document. It owns the map being edited, the object
// factory its maps create their objects with and the undo history; it makes
// new maps, reads and writes map files, runs the editing operations on the
// map for the view, and tells its one view what changed.
//
// The document needs no display: its view is the abstract TMapDocView, and
// its messages go through a TMapDocPrompter that the front end replaces with
// its message box.
//
// Map file: one gzip member holding the format version (signed 32-bit little
// endian, 14) and the map body; the same bytes uncompressed read as well.
// Saving writes a new file beside the old one and renames it over the old
// one only when every byte reached the disk; opening reads into a new map
// and replaces the open map only when the whole file was read.

#include "GameMap.h"
#include "MapFile.h"
#include "RiverRoad.h"
#include "TerrainPlacement.h"
#include "UndoQueue.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

class TMapDoc;

// The document's view: told of every change through OnUpdate, whose hint is
// 0 (the whole map may have changed) or a TMapDoc::TNotification pointer
// that lives only for the call.
class TMapDocView {
public:
    virtual ~TMapDocView() {}
    virtual void OnUpdate(TMapDoc *pSender, unsigned long hint) = 0;
};

// Shows the document's messages to the user; the front end's message box.
// The texts are UTF-8: interface texts converted, file names as they are.
class TMapDocPrompter {
public:
    virtual ~TMapDocPrompter() {}
    virtual void showMessage(const char *text) = 0;
};

// A map file could not be opened or read.
class TMapDocLoadFailure : public std::exception {
public:
    explicit TMapDocLoadFailure(bool = true, const std::string &detail = "") : _m_detail(detail) {}
    const char *what() const noexcept override;
    // Why the file was refused (empty when unknown).
    const std::string &getDetail() const { return _m_detail; }

private:
    std::string _m_detail;
};

// The file holds another format version than the one the editor reads.
class TMapDocInvalidFileVersion : public TMapDocLoadFailure {
public:
    TMapDocInvalidFileVersion(int32_t found, int32_t expected, bool b = true)
        : TMapDocLoadFailure(b), _m_found(found), _m_expected(expected)
    {
    }
    int32_t getFoundVersion() const { return _m_found; }
    int32_t getExpectedVersion() const { return _m_expected; }

private:
    int32_t _m_found;
    int32_t _m_expected;
};

// The file is not a map file at all (a text, say): its data are shorter
// than a format version or begin with a number no version can be. The
// detail is the message naming the file.
class TMapDocNotAMapFile : public TMapDocLoadFailure {
public:
    explicit TMapDocNotAMapFile(const std::string &message) : TMapDocLoadFailure(true, message) {}
};

// The file is a sound map, but the game folder cannot hold every object it
// stores (a mask member is missing, and the object would be lost). The
// detail says which members and objects; it is shown as it is, since the
// interface texts have no words for it.
class TMapDocGameDataFailure : public TMapDocLoadFailure {
public:
    explicit TMapDocGameDataFailure(const std::string &message) : TMapDocLoadFailure(true, message) {}
};

// A map file could not be written; the old file is unchanged. A load
// failure too, for callers that catch every failure of the file commands.
class TMapDocSaveFailure : public TMapDocLoadFailure {
public:
    explicit TMapDocSaveFailure(const std::string &detail) : TMapDocLoadFailure(true, detail) {}
};

// The map holds what its file cannot say (TGameMap::TUnwritableMap: a main
// town or a condition naming an object the file cannot name); nothing was
// written. The detail is the whole message for the designer: the file, why,
// and what to do.
class TMapDocUnwritableMap : public TMapDocSaveFailure {
public:
    explicit TMapDocUnwritableMap(const std::string &message) : TMapDocSaveFailure(message) {}
};

class TMapDoc : public TGameMap::TClient,
                public TTerrainPlacementOpClient,
                public TRiverPlacementOpClient,
                public TRoadPlacementOpClient {
public:
    static const int32_t s_kFileVersion = kMapFileVersion;
    static const unsigned int kMaxUndoQueueSize = TUndoQueue<TGameMap>::kMaxSize;
    static const unsigned int s_kMaxSpecialTileFrequency = 8;

    // The update hint sent to the view.
    struct TNotification {
        enum {
            kCellsUpdated = 0, // TUpdateParams: a rectangle of cells of one level changed
            kMapGoing = 1,     // the map is about to be destroyed
            kMapReplaced = 2,  // undo or redo replaced the map
            kObjectRemoved = 3 // TObjectRemovedParams: an object left the map
        };
        int32_t m_kind;
        const void *m_pUpdateParams;
    };
    // A rectangle of cells; right and bottom are exclusive.
    struct TCellRect {
        int left, top, right, bottom;
    };
    struct TUpdateParams {
        TUpdateParams(const TCellRect &rect, bool bSecondLayer) : m_rect(rect), m_bSecondLayer(bSecondLayer) {}
        TCellRect m_rect;
        bool m_bSecondLayer;
    };
    struct TObjectRemovedParams {
        bool m_bSecondLayer;
        TMapLayerObjectID m_objID;
    };

    struct TNewMapParams {
        TGameMap::TSize m_size;
        bool m_bTwoLayers;
    };
    static const TNewMapParams s_kDefaultParams;

    // Takes ownership of the factory and makes the first new map.
    TMapDoc(void *parent, TMapDocView *pView, TGameMap::TObjectFactory *pObjectFactory);
    TMapDoc() = delete;
    TMapDoc(const TMapDoc &) = delete;
    TMapDoc &operator=(const TMapDoc &) = delete;

    // Requires that DeleteContents has run and no painting is in progress.
    virtual ~TMapDoc();

    // -- File, new map and contents.
    virtual bool OnNewDocument();
    void setNewMapParams(TGameMap::TSize size, bool bTwoLayers);

    // Writes (bSave) or reads the map file. Reading keeps the open map, its
    // history and its modified flag unless the whole file was read; a
    // refused file raises TMapDocInvalidFileVersion or TMapDocLoadFailure.
    // Writing keeps the old file unless the new one is complete; a failure
    // raises TMapDocSaveFailure and leaves the document modified.
    virtual void Serialize(const char *path, bool bSave);
    virtual void DeleteContents();
    virtual bool OnOpenDocument(const char *path);
    virtual void ReportSaveLoadException(const char *text);
    virtual bool OnSaveDocument(const char *path);
    virtual bool SaveModified();
    void promptForNewMapParams() { _m_bPromptForNewMapParams = true; }

    // The file commands with their reports: a refused file or a failed save
    // is shown to the user (false returned) and the editor carries on.
    // beforeReplace runs once the whole file has been read, just before the
    // new map replaces the open one (the open map is still there); a refused
    // file never runs it.
    bool openReporting(const char *path, const std::function<void()> &beforeReplace = nullptr);
    bool saveReporting(const char *path);

    const TGameMap *getPMap() const { return _m_pMap.get(); }
    TGameMap *getPMap() { return _m_pMap.get(); }
    TMapDocView *getPView() const { return _m_pView; }
    const TGameMap::TObjectFactory *getPObjectFactory() const { return _m_pObjectFactory.get(); }

    bool IsModified() const { return _m_undoQueue.isModified(); }
    void SetModifiedFlag() { _m_undoQueue.setModified(true); }
    void SetModifiedFlag(bool bModified) { _m_undoQueue.setModified(bModified); }
    // Goes up with every change of the map (each edit, undo and redo),
    // never down, whatever map the document holds.
    unsigned long getChangeCount() const { return _m_undoQueue.getChangeCount(); }

    // -- Undo and redo.
    bool canUndo() const { return _m_undoQueue.canUndo(); }
    bool canRedo() const { return _m_undoQueue.canRedo(); }
    void undo();
    void redo();
    void backupMap();
    void backupMap(const TGameMap &map);
    const TUndoQueue<TGameMap> &getUndoQueue() const { return _m_undoQueue; }

    void UpdateAllViews(void *sender, unsigned long hint);
    void UpdateAllViews(void *sender) { UpdateAllViews(sender, 0); }

    // -- Objects.
    TMapLayerObjectID placeObject(bool bSecondLayer, const TGameObject &obj, unsigned int x, unsigned int y);
    void removeObject(bool bSecondLayer, TMapLayerObjectID objID);
    void floatObject(bool bSecondLayer, TMapLayerObjectID objID);
    void unfloatObject(bool bSecondLayer, TMapLayerObjectID objID, unsigned int x, unsigned int y);
    void onObjectPropertiesChanged(bool bSecondLayer, TMapLayerObjectID objID);

    // -- Painting. Each start takes an undo snapshot; one operation of each
    // kind at a time; the eraser's two operations start and end together.
    void startTerrainPlacementOp(bool bSecondLayer, TTerrainType type);
    void terrainFill(unsigned int left, unsigned int top, unsigned int width, unsigned int height);
    void endTerrainPlacementOp();
    void startRiverPlacementOp(bool bSecondLayer, TRiverType type, unsigned int x, unsigned int y);
    void placeRiver(unsigned int x, unsigned int y);
    void endRiverPlacementOp();
    void startRoadPlacementOp(bool bSecondLayer, TRoadType type, unsigned int x, unsigned int y);
    void placeRoad(unsigned int x, unsigned int y);
    void endRoadPlacementOp();
    // Erases rivers, roads and every object on the rectangle's cells.
    void startEraseOp(bool bSecondLayer);
    void erase(unsigned int left, unsigned int top, unsigned int width, unsigned int height);
    void endEraseOp();

    // -- Texts and map-wide operations.
    void OnFileExportText(const char *path);
    // Reads the map's texts from the file at path: the map takes them only
    // when all of them were read and fit, and beforeChange runs just before
    // it does (the map still as it was); a file that does not open or is
    // refused leaves the map alone and never runs it.
    void OnFileImportText(const char *path, const std::function<void()> &beforeChange = nullptr);
    void OnToolsRepaintMap();
    void OnFileBatchConvert() {}
    static void setSpecialTileFrequency(unsigned int frequency);
    static unsigned int getSpecialTileFrequency() { return _s_specialTileFrequency; }
    static void setAutosaveInterval(unsigned int interval) { _s_autosaveInterval = interval; }

    // The prompter of every document; null restores the default, which
    // writes the messages to standard error.
    static void setPrompter(TMapDocPrompter *pPrompter);
    static TMapDocPrompter *getPrompter();

    // -- The map's client and the painting operations' clients.
    void onMapObjectRemoved(bool bSecondLayer, TMapLayerObjectID objID) override;
    void onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldType) override;
    void onTerrainUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                          unsigned int height) override;
    void onRiversUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                         unsigned int height) override;
    void onPlacingRiver(bool bSecondLayer, unsigned int x, unsigned int y) override;
    void onRoadsUpdated(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                        unsigned int height) override;
    void onPlacingRoad(bool bSecondLayer, unsigned int x, unsigned int y) override;

private:
    void _requireLevel(bool bSecondLayer) const;
    bool _isPainting() const;
    void _sendUpdate(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width, unsigned int height);
    void _sendUpdate(bool bSecondLayer, const TTileExtent &extent);
    void _notify(int32_t kind, const void *pParams);
    void _showMessage(const char *text);
    // Paints a new map's levels (water, and rock below) for OnNewDocument.
    void _paintNewMap();
    TGameMap *_readMapFile(const char *path);
    void _writeMapFile(const char *path) const;

    TMapDocView *_m_pView;
    std::unique_ptr<TGameMap::TObjectFactory> _m_pObjectFactory;
    std::unique_ptr<TGameMap> _m_pMap;
    // The snapshots and the modified flag.
    TUndoQueue<TGameMap> _m_undoQueue;
    bool _m_bPromptForNewMapParams;
    TNewMapParams _m_newMapParams;
    bool _m_bCreating;
    // Set while a file is read into a new map, whose removals the view
    // must not hear of.
    bool _m_bReading;
    // Run by Serialize between reading a file and replacing the map.
    std::function<void()> _m_beforeReplace;
    // The painting operations in progress (owned; none between strokes).
    TTerrainPlacementOp *_m_pTerrainPlacementOp;
    TRiverPlacementOp *_m_pRiverPlacementOp;
    TRiverEraseOp *_m_pRiverEraseOp;
    TRoadPlacementOp *_m_pRoadPlacementOp;
    TRoadEraseOp *_m_pRoadEraseOp;
    bool _m_bEraseSecondLayer;

    static unsigned int _s_specialTileFrequency;
    static unsigned int _s_autosaveInterval;
};

#endif
