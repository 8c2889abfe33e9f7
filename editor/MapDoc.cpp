#include "MapDoc.h"

#include "SafeFile.h"
#include "GameTextUtf8.h"

#include "Assert.h"
#include "Error.h"
#include "GameMapFile.h"
#include "GzBuf.h"
#include "MapEditorText.h"
#include "RawStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <istream>
#include <new>
#include <ostream>

namespace {

const std::size_t kMessageSize = 512;

class TStderrPrompter : public TMapDocPrompter {
public:
    void showMessage(const char *text) override { std::fprintf(stderr, "%s\n", text); }
};

TStderrPrompter s_stderrPrompter;
TMapDocPrompter *s_pPrompter = &s_stderrPrompter;

// Sets a flag for the life of a scope, also when it is left by an exception.
class TFlagScope {
public:
    explicit TFlagScope(bool *pFlag) : _m_pFlag(pFlag) { *_m_pFlag = true; }
    ~TFlagScope() { *_m_pFlag = false; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool *_m_pFlag;
};

// An interface text with the path for its one string argument, cut to the
// message size, in UTF-8.
std::string formatWithPath(const char *const &text, const char *path)
{
    if (text == nullptr)
        return fileNameToUtf8(path);
    return formatGameTextWithFileName(text, path, kMessageSize);
}

} // namespace

const char *TMapDocLoadFailure::what() const noexcept
{
    return _m_detail.empty() ? "TMapDocLoadFailure" : _m_detail.c_str();
}

const TMapDoc::TNewMapParams TMapDoc::s_kDefaultParams = {1, true};
unsigned int TMapDoc::_s_specialTileFrequency = 4;
unsigned int TMapDoc::_s_autosaveInterval = 0;

TMapDoc::TMapDoc(void *, TMapDocView *pView, TGameMap::TObjectFactory *pObjectFactory)
    : _m_pView(pView), _m_pObjectFactory(pObjectFactory), _m_bPromptForNewMapParams(false),
      _m_newMapParams(s_kDefaultParams), _m_bCreating(false), _m_bReading(false), _m_pTerrainPlacementOp(nullptr),
      _m_pRiverPlacementOp(nullptr), _m_pRiverEraseOp(nullptr), _m_pRoadPlacementOp(nullptr),
      _m_pRoadEraseOp(nullptr), _m_bEraseSecondLayer(false)
{
    CV_ASSERT_TEXT(pView != nullptr, "mv != __null");
    if (!_m_pObjectFactory)
        throw TAllocationFailure("MapDoc.cpp", __LINE__);
    OnNewDocument();
}

TMapDoc::~TMapDoc()
{
    CV_ASSERT(!_m_pMap);
    CV_ASSERT(!_isPainting());
}

void TMapDoc::setPrompter(TMapDocPrompter *pPrompter)
{
    s_pPrompter = pPrompter != nullptr ? pPrompter : &s_stderrPrompter;
}

TMapDocPrompter *TMapDoc::getPrompter()
{
    return s_pPrompter;
}

void TMapDoc::_showMessage(const char *text)
{
    s_pPrompter->showMessage(text);
}

bool TMapDoc::_isPainting() const
{
    return _m_pTerrainPlacementOp != nullptr || _m_pRiverPlacementOp != nullptr || _m_pRiverEraseOp != nullptr ||
           _m_pRoadPlacementOp != nullptr || _m_pRoadEraseOp != nullptr;
}

void TMapDoc::_requireLevel(bool bSecondLayer) const
{
    CV_ASSERT(!bSecondLayer || (_m_pMap && _m_pMap->isTwoLayer()));
}

// ---------------------------------------------------------------------------
// New map, contents and files.

bool TMapDoc::OnNewDocument()
{
    DeleteContents();
    CV_ASSERT(!_m_pMap);
    CV_ASSERT(!_isPainting());
    {
        TFlagScope creating(&_m_bCreating);
        _m_pMap.reset(new (std::nothrow) TGameMap(this, _m_pObjectFactory.get(), _m_newMapParams.m_size,
                                                  _m_newMapParams.m_bTwoLayers));
        if (!_m_pMap)
            throw TAllocationFailure("MapDoc.cpp", __LINE__);
        _paintNewMap();
    }
    _m_newMapParams = s_kDefaultParams;
    SetModifiedFlag(false);
    return true;
}

void TMapDoc::setNewMapParams(TGameMap::TSize size, bool bTwoLayers)
{
    CV_ASSERT(size < TGameMap::s_kNumSizes);
    _m_newMapParams.m_size = size;
    _m_newMapParams.m_bTwoLayers = bTwoLayers;
}

void TMapDoc::DeleteContents()
{
    CV_ASSERT(!_isPainting());
    if (_m_pMap) {
        _notify(TNotification::kMapGoing, nullptr);
        _m_pMap.reset();
    }
    _m_undoQueue.clear();
}

TGameMap *TMapDoc::_readMapFile(const char *path)
{
    TFileInBuf file;
    if (!file.open(path))
        throw TMapDocLoadFailure(true, std::string("\"") + path + "\": " + std::strerror(file.getError()));
    try {
        TGzInflateBuf gz(&file);
        const TMapFileStart start = readMapFileStart(&gz);
        if (start.m_kind == TMapFileStart::eNotAMap)
            throw TMapDocNotAMapFile(mapFileRefusal(path, start));
        if (start.m_kind == TMapFileStart::eOtherVersion)
            throw TMapDocInvalidFileVersion(start.m_version, s_kFileVersion);
        const int32_t version = start.m_version;

        // Removals the reader reports concern a map nobody shows yet.
        TFlagScope reading(&_m_bReading);
        std::unique_ptr<TGameMap> pMap(new (std::nothrow) TGameMap(this, _m_pObjectFactory.get(), &gz, version));
        if (!pMap)
            throw TAllocationFailure("MapDoc.cpp", __LINE__);
        // Read to the end of the compressed data, so that its check sum and
        // length are compared with what was read.
        char rest[4096];
        while (gz.sgetn(rest, sizeof(rest)) > 0) {
        }
        if (file.getError() != 0)
            throw TMapDocLoadFailure(true, std::string("\"") + path + "\": " + std::strerror(file.getError()));
        return pMap.release();
    } catch (const TMapDocLoadFailure &) {
        throw;
    } catch (const TAllocationFailure &) {
        throw;
    } catch (const TMapGameDataFailure &e) {
        throw TMapDocGameDataFailure(e.what());
    } catch (const std::exception &e) {
        throw TMapDocLoadFailure(true, e.what());
    }
}

void TMapDoc::_writeMapFile(const char *path) const
{
    try {
        writeMapFile(*_m_pMap, path);
    } catch (const TFileWriteFailure &e) {
        // A map the file format cannot hold is refused by the map's writer:
        // said as such, not as a failed write.
        if (e.getBodyFailure()) {
            try {
                std::rethrow_exception(e.getBodyFailure());
            } catch (const TGameMap::TUnwritableMap &refusal) {
                throw TMapDocUnwritableMap(std::string("The map was not saved to \"") + path +
                                           "\": " + errorReason(refusal) +
                                           ". Choose another main town or condition on the map specifications "
                                           "pages (Tools > Map Specifications); nothing was written.");
            } catch (...) {
            }
        }
        throw TMapDocSaveFailure(e.what());
    }
}

void TMapDoc::Serialize(const char *path, bool bSave)
{
    CV_ASSERT(path != nullptr);
    CV_ASSERT(!_isPainting());
    if (bSave) {
        CV_ASSERT(_m_pMap);
        _writeMapFile(path);
        // Only a complete file on the disk makes the map clean.
        SetModifiedFlag(false);
        return;
    }
    // The open map, its history and its flag stay until the new map stands.
    std::unique_ptr<TGameMap> pMap(_readMapFile(path));
    if (_m_beforeReplace)
        _m_beforeReplace();
    DeleteContents();
    _m_pMap = std::move(pMap);
    SetModifiedFlag(false);
}

bool TMapDoc::OnOpenDocument(const char *path)
{
    Serialize(path, false);
    return true;
}

bool TMapDoc::OnSaveDocument(const char *path)
{
    Serialize(path, true);
    return true;
}

bool TMapDoc::SaveModified()
{
    if (_m_bPromptForNewMapParams) {
        _m_bPromptForNewMapParams = false;
        std::fprintf(stderr, "TMapDoc::SaveModified(); We should fire up a TNewMapDlg here...\n");
    }
    return true;
}

void TMapDoc::ReportSaveLoadException(const char *text)
{
    // The text names a file or tells why one failed: shown in the file
    // names' own encoding.
    char buf[kMessageSize];
    std::snprintf(buf, sizeof(buf), "Save/Load exception: %s", text);
    _showMessage(fileNameToUtf8(buf).c_str());
}

bool TMapDoc::openReporting(const char *path, const std::function<void()> &beforeReplace)
{
    struct TBeforeReplaceScope {
        std::function<void()> &m_member;
        ~TBeforeReplaceScope() { m_member = nullptr; }
    } scope{_m_beforeReplace};
    _m_beforeReplace = beforeReplace;
    try {
        OnOpenDocument(path);
        return true;
    } catch (const TMapDocInvalidFileVersion &e) {
        char buf[kMessageSize];
        if (kInvalidMapVersionFmtStr != nullptr) {
            SText::format(buf, sizeof(buf), kInvalidMapVersionFmtStr, static_cast<int>(e.getFoundVersion()),
                          static_cast<int>(e.getExpectedVersion()));
            _showMessage(gameTextToUtf8(buf).c_str());
        } else {
            ReportSaveLoadException(path);
        }
    } catch (const TMapDocNotAMapFile &e) {
        // The message names the file: shown in the file names' own encoding.
        _showMessage(fileNameToUtf8(e.what()).c_str());
    } catch (const TMapDocGameDataFailure &e) {
        // The message names members of the game's archive (game text).
        _showMessage(gameTextToUtf8(e.what()).c_str());
    } catch (const TMapDocLoadFailure &) {
        if (kInvalidMapFileStr != nullptr)
            _showMessage(gameTextToUtf8(kInvalidMapFileStr).c_str());
        else
            ReportSaveLoadException(path);
    }
    return false;
}

bool TMapDoc::saveReporting(const char *path)
{
    try {
        OnSaveDocument(path);
        return true;
    } catch (const TMapDocUnwritableMap &e) {
        // The message names the file: shown in the file names' own encoding.
        _showMessage(fileNameToUtf8(e.what()).c_str());
    } catch (const TMapDocLoadFailure &e) {
        ReportSaveLoadException(e.what());
    }
    return false;
}

// ---------------------------------------------------------------------------
// Undo and redo.

void TMapDoc::undo()
{
    CV_ASSERT(canUndo());
    CV_ASSERT(_m_pMap);
    CV_ASSERT(!_isPainting());
    _m_undoQueue.undo(*_m_pMap);
    _notify(TNotification::kMapReplaced, nullptr);
}

void TMapDoc::redo()
{
    CV_ASSERT(canRedo());
    CV_ASSERT(_m_pMap);
    CV_ASSERT(!_isPainting());
    _m_undoQueue.redo(*_m_pMap);
    _notify(TNotification::kMapReplaced, nullptr);
}

void TMapDoc::backupMap()
{
    CV_ASSERT(_m_pMap);
    backupMap(*_m_pMap);
}

void TMapDoc::backupMap(const TGameMap &map)
{
    CV_ASSERT(!_isPainting());
    _m_undoQueue.push(map);
}

// ---------------------------------------------------------------------------
// Notifications.

void TMapDoc::UpdateAllViews(void *, unsigned long hint)
{
    _m_pView->OnUpdate(this, hint);
}

void TMapDoc::_notify(int32_t kind, const void *pParams)
{
    TNotification notification = {kind, pParams};
    UpdateAllViews(this, reinterpret_cast<unsigned long>(&notification));
}

void TMapDoc::_sendUpdate(bool bSecondLayer, unsigned int left, unsigned int top, unsigned int width,
                          unsigned int height)
{
    SetModifiedFlag();
    TCellRect rect = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                      static_cast<int>(top + height)};
    TUpdateParams params(rect, bSecondLayer);
    _notify(TNotification::kCellsUpdated, &params);
}

void TMapDoc::_sendUpdate(bool bSecondLayer, const TTileExtent &extent)
{
    _sendUpdate(bSecondLayer, extent.left(), extent.top(), extent.width(), extent.height());
}

void TMapDoc::onMapObjectRemoved(bool bSecondLayer, TMapLayerObjectID objID)
{
    if (_m_bReading)
        return;
    _requireLevel(bSecondLayer);
    TObjectRemovedParams params = {bSecondLayer, objID};
    _notify(TNotification::kObjectRemoved, &params);
}

// ---------------------------------------------------------------------------
// Objects.

TMapLayerObjectID TMapDoc::placeObject(bool bSecondLayer, const TGameObject &obj, unsigned int x, unsigned int y)
{
    CV_ASSERT(_m_pMap);
    _requireLevel(bSecondLayer);
    TTileExtent extent;
    TMapLayerObjectID id = _m_pMap->placeObject(bSecondLayer, obj, x, y, &extent);
    if (id != TGameMap::TLayer::s_kInvalidObjID)
        _sendUpdate(bSecondLayer, extent);
    return id;
}

void TMapDoc::removeObject(bool bSecondLayer, TMapLayerObjectID objID)
{
    CV_ASSERT(_m_pMap);
    _requireLevel(bSecondLayer);
    TTileExtent extent;
    _m_pMap->removeObject(bSecondLayer, objID, &extent);
    _sendUpdate(bSecondLayer, extent);
}

void TMapDoc::floatObject(bool bSecondLayer, TMapLayerObjectID objID)
{
    CV_ASSERT(_m_pMap);
    _requireLevel(bSecondLayer);
    TTileExtent extent;
    _m_pMap->floatObject(bSecondLayer, objID, &extent);
    _sendUpdate(bSecondLayer, extent);
}

void TMapDoc::unfloatObject(bool bSecondLayer, TMapLayerObjectID objID, unsigned int x, unsigned int y)
{
    CV_ASSERT(_m_pMap);
    _requireLevel(bSecondLayer);
    CV_ASSERT(_m_pMap->getLayer(bSecondLayer).getFloatingObjID() == objID);
    TTileExtent extent;
    _m_pMap->unfloatObject(bSecondLayer, x, y, &extent);
    _sendUpdate(bSecondLayer, extent);
}

void TMapDoc::onObjectPropertiesChanged(bool bSecondLayer, TMapLayerObjectID objID)
{
    CV_ASSERT(_m_pMap);
    _requireLevel(bSecondLayer);
    _sendUpdate(bSecondLayer, _m_pMap->getLayer(bSecondLayer).getObjectExtent(objID));
}

// ---------------------------------------------------------------------------
// Texts.

void TMapDoc::OnFileExportText(const char *path)
{
    CV_ASSERT(_m_pMap);
    try {
        writeFileSafely(path, 0600, [this, path](TFileOutBuf &file) {
            std::ostream out(&file);
            _m_pMap->exportText(&out);
            out.flush();
            if (!out)
                throw TFileWriteFailure(path, TSafeWriteStep::kWrite, file.getError() != 0 ? file.getError() : EIO);
        });
    } catch (const std::exception &e) {
        ReportSaveLoadException(e.what());
    }
}

void TMapDoc::OnFileImportText(const char *path, const std::function<void()> &beforeChange)
{
    CV_ASSERT(_m_pMap);
    TFileInBuf file;
    if (!file.open(path)) {
        ReportSaveLoadException(path);
        return;
    }
    // The copy takes the texts; the map changes only when all of them fit.
    TGameMap copy(*_m_pMap);
    try {
        std::istream in(&file);
        in.exceptions(std::ios::badbit);
        copy.importText(&in);
    } catch (const TGameMap::TImportTextFailure &) {
        file.close();
        _showMessage(formatWithPath(kUnableToImportTextFmtStr, path).c_str());
        return;
    } catch (const std::exception &) {
        file.close();
        ReportSaveLoadException(path);
        return;
    }
    file.close();
    if (beforeChange)
        beforeChange();
    backupMap();
    *_m_pMap = copy;
    SetModifiedFlag();
    // The views learn of the new texts as of any other change (an open
    // map specifications sheet shows them), before the message holds the
    // editor.
    UpdateAllViews(this);
    _showMessage(formatWithPath(kTextImportedSuccessfullyFmtStr, path).c_str());
}

void TMapDoc::setSpecialTileFrequency(unsigned int frequency)
{
    CV_ASSERT_TEXT(frequency <= s_kMaxSpecialTileFrequency, "newFrequency <= s_kMaxSpecialTileFrequency");
    _s_specialTileFrequency = frequency;
}
