// Levels: the grid of cells in shared 9 x 9 blocks, the object table with its
// placement order and free ids, and the stamping of objects into the cells'
// drawing-ordered lists.

#include "GameMapImpl.h"

#include "Assert.h"
#include "GameObject.h"

#include <algorithm>
#include <new>
#include <set>

typedef TGameMap::TLayer TLayer;
typedef TGameMap::TLayer::_TImpl TLayerImpl;

namespace {

// A copy of obj of its own class, made with the global operator new.
TGameObject *cloneObject(const TGameObject &obj)
{
    TGameObject *p = obj.clone(&mapAllocator);
    if (p == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    return p;
}

} // namespace

void *mapAllocator(unsigned int size) { return ::operator new(size, std::nothrow); }

void constructObjectHeightMap(const TGameObject &obj, TObjectHeightMap *pHeights)
{
    CV_ASSERT(pHeights != nullptr);
    TObjectHeightMap &h = *pHeights;
    unsigned int width = obj.getWidth();
    unsigned int height = obj.getHeight();
    bool underlay = obj.getBUnderlay();
    for (unsigned int i = 0; i < kMaxObjWidth; ++i)
        for (unsigned int j = 0; j < kMaxObjHeight; ++j)
            h[i][j] = 0;
    for (unsigned int i = 0; i < width; ++i) {
        unsigned int b = underlay ? 0 : 1;
        for (unsigned int j = 0; j < height; ++j) {
            if (obj.getBCellPlaced(i, j))
                h[i][j] = b;
            if (underlay || j + 1 >= height)
                continue;
            if (obj.getBCellPassable(i, j + 1))
                b = (i > 0 && !obj.getBCellPassable(i - 1, j + 1)) ? h[i - 1][j + 1] : b + 1;
            else
                b = obj.getBCellPassable(i, j) ? 1 : b + 1;
        }
    }
}

// ---------------------------------------------------------------------------
// Grid

void TLayerImpl::_TCellGrid::resize(unsigned int width, unsigned int height)
{
    CV_ASSERT(width % s_kSegmentDim == 0);
    CV_ASSERT(height % s_kSegmentDim == 0);
    _m_segmentsPerRow = width / s_kSegmentDim;
    TRefCountingPtr<TSegment> fresh;
    _m_segments.assign((width / s_kSegmentDim) * (height / s_kSegmentDim), fresh);
}

// ---------------------------------------------------------------------------
// Object table entries

TLayerImpl::_TObjectLink::_TObjectLink(const _TObjectLink &other)
    : m_next(other.m_next), m_prev(other.m_prev), m_loc(other.m_loc), _m_pWrapper(other._m_pWrapper)
{
    if (_m_pWrapper != nullptr)
        ++_m_pWrapper->m_refCnt;
}

TLayerImpl::_TObjectLink &TLayerImpl::_TObjectLink::operator=(const _TObjectLink &other)
{
    if (other._m_pWrapper != nullptr)
        ++other._m_pWrapper->m_refCnt;
    _release();
    m_next = other.m_next;
    m_prev = other.m_prev;
    m_loc = other.m_loc;
    _m_pWrapper = other._m_pWrapper;
    return *this;
}

TLayerImpl::_TObjectLink::~_TObjectLink() { _release(); }

void TLayerImpl::_TObjectLink::_release()
{
    if (_m_pWrapper != nullptr && --_m_pWrapper->m_refCnt == 0) {
        delete _m_pWrapper->m_pObject;
        delete _m_pWrapper;
    }
}

TGameObject &TLayerImpl::_TObjectLink::getPObject()
{
    CV_ASSERT(_m_pWrapper != nullptr);
    if (_m_pWrapper->m_refCnt > 1) {
        _TWrapper *pNew = new (std::nothrow) _TWrapper;
        if (pNew == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
        try {
            pNew->m_pObject = cloneObject(*_m_pWrapper->m_pObject);
        } catch (...) {
            delete pNew;
            throw;
        }
        pNew->m_refCnt = 1;
        --_m_pWrapper->m_refCnt;
        _m_pWrapper = pNew;
    }
    return *_m_pWrapper->m_pObject;
}

void TLayerImpl::_TObjectLink::setObject(const TGameObject &obj)
{
    CV_ASSERT(_m_pWrapper == nullptr);
    _TWrapper *pNew = new (std::nothrow) _TWrapper;
    if (pNew == nullptr)
        throw TAllocationFailure(__FILE__, __LINE__);
    try {
        pNew->m_pObject = cloneObject(obj);
    } catch (...) {
        delete pNew;
        throw;
    }
    pNew->m_refCnt = 1;
    _m_pWrapper = pNew;
}

void TLayerImpl::_TObjectLink::releaseObject()
{
    CV_ASSERT(_m_pWrapper != nullptr);
    _release();
    _m_pWrapper = nullptr;
}

// ---------------------------------------------------------------------------
// Level implementation

TLayerImpl::_TImpl(TGameMap::TSize size) : _m_size(size), _m_nextAvail(0), _m_floatingObjID(0)
{
    CV_ASSERT(size < TGameMap::s_kNumSizes);
    _m_pGrid->resize(getSide(), getSide());
    _m_paObjectLink->push_back(_TObjectLink());
}

TTileExtent TLayerImpl::computeObjExtent(const TTilePoint &loc, const TTilePoint &size) const
{
    unsigned int side = getSide();
    unsigned int x = loc.x(), y = loc.y();
    unsigned int w = size.x(), h = size.y();
    CV_ASSERT_TEXT(x + 1 < w || x - w + 1 < side, "footprint not wholly right of the level");
    CV_ASSERT_TEXT(y + 1 < h || y - h + 1 < side, "footprint not wholly below the level");
    if (x + 1 < w)
        w = x + 1;
    if (x >= side) {
        w = w + side - x - 1;
        x = side - 1;
    }
    if (y + 1 < h)
        h = y + 1;
    if (y >= side) {
        h = h + side - y - 1;
        y = side - 1;
    }
    return TTileExtent(TTilePoint(x + 1 - w, y + 1 - h), TTilePoint(w, h));
}

void TLayerImpl::linkLast(TMapLayerObjectID id)
{
    TObjectTable &table = getPTable();
    TMapLayerObjectID last = table[0].m_prev;
    table[id].m_next = 0;
    table[id].m_prev = last;
    table[last].m_next = id;
    table[0].m_prev = id;
}

void TLayerImpl::unlink(TMapLayerObjectID id)
{
    TObjectTable &table = getPTable();
    TMapLayerObjectID next = table[id].m_next, prev = table[id].m_prev;
    table[prev].m_next = next;
    table[next].m_prev = prev;
}

void TLayerImpl::stamp(const TGameObject &obj, TMapLayerObjectID id, const TTilePoint &loc)
{
    unsigned int side = getSide();
    TObjectHeightMap heights;
    constructObjectHeightMap(obj, &heights);
    TTilePoint size(obj.getWidth(), obj.getHeight());
    TTileExtent ownExtent = computeObjExtent(loc, size);
    const TObjectTable &table = getTable();
    _TCellGrid &grid = getPGrid();
    for (unsigned int i = 0; i < size.x(); ++i) {
        unsigned int lx = loc.x() - i;
        if (lx >= side)
            continue;
        for (unsigned int j = 0; j < size.y(); ++j) {
            unsigned int ly = loc.y() - j;
            if (ly >= side)
                continue;
            if (obj.getBCellPlaced(i, j)) {
                unsigned int hgt = heights[i][j];
                std::vector<_TObjectCellInfo> &list = *grid.getPCell(lx, ly)._getPObjInfo();
                size_t pos = list.size();
                while (pos > 0) {
                    const _TObjectCellInfo &e = list[pos - 1];
                    if (e.m_height < hgt)
                        break;
                    if (e.m_height > hgt) {
                        --pos;
                        continue;
                    }
                    if (obj.getBUnderlay())
                        break;
                    // Equal heights: the new object goes in front of e only
                    // when it is lower than e's object at some shared cell.
                    // e's heights there are the ones it was stamped with,
                    // which its template gives: no cell list is searched, so
                    // a comparison costs the same however many objects the
                    // cells hold.
                    const _TObjectLink &other = table[e.m_id];
                    const TGameObject &p = other.getObject();
                    const TTileExtent otherExtent =
                        computeObjExtent(other.m_loc, TTilePoint(p.getWidth(), p.getHeight()));
                    CV_ASSERT_TEXT(intersect(ownExtent, otherExtent), "footprints of objects on one cell overlap");
                    const TTileExtent overlap = ownExtent & otherExtent;
                    TObjectHeightMap otherHeights;
                    constructObjectHeightMap(p, &otherHeights);
                    bool lower = false;
                    for (unsigned int cx = overlap.left(); cx < overlap.right() && !lower; ++cx)
                        for (unsigned int cy = overlap.top(); cy < overlap.bottom() && !lower; ++cy) {
                            unsigned int oi = loc.x() - cx, oj = loc.y() - cy;
                            unsigned int pi = other.m_loc.x() - cx, pj = other.m_loc.y() - cy;
                            if (!obj.getBCellPlaced(oi, oj) || !p.getBCellPlaced(pi, pj))
                                continue;
                            lower = heights[oi][oj] < otherHeights[pi][pj];
                        }
                    if (!lower)
                        break;
                    --pos;
                }
                _TObjectCellInfo info;
                info.m_id = id;
                info.m_height = hgt;
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), info);
            }
            if (obj.getBCellShadow(i, j))
                grid.getPCell(lx, ly)._getPShadows().get()->push_back(id);
        }
    }
}

void TLayerImpl::unstamp(TMapLayerObjectID id)
{
    const _TObjectLink &link = getTable()[id];
    const TGameObject &obj = link.getObject();
    TTilePoint loc = link.m_loc;
    TTileExtent extent = computeObjExtent(loc, TTilePoint(obj.getWidth(), obj.getHeight()));
    _TCellGrid &grid = getPGrid();
    for (unsigned int x = extent.left(); x < extent.right(); ++x)
        for (unsigned int y = extent.top(); y < extent.bottom(); ++y) {
            unsigned int i = loc.x() - x, j = loc.y() - y;
            bool placed = obj.getBCellPlaced(i, j), shadow = obj.getBCellShadow(i, j);
            if (!placed && !shadow)
                continue;
            TCell &cell = grid.getPCell(x, y);
            if (placed) {
                CV_ASSERT_TEXT(!cell._getObjInfo().isNull(), "the object is listed at its occupied cell");
                std::vector<_TObjectCellInfo> &list = *cell._getPObjInfo();
                auto it = std::find_if(list.begin(), list.end(),
                                       [id](const _TObjectCellInfo &e) { return e.m_id == id; });
                CV_ASSERT_TEXT(it != list.end(), "the object is listed at its occupied cell");
                list.erase(it);
                if (list.empty())
                    cell._getPObjInfo().clear();
            }
            if (shadow) {
                CV_ASSERT_TEXT(!cell._getShadows().isNull(), "the object is listed at its shadow cell");
                std::vector<TMapLayerObjectID> &list = *cell._getPShadows();
                auto it = std::find(list.begin(), list.end(), id);
                CV_ASSERT_TEXT(it != list.end(), "the object is listed at its shadow cell");
                list.erase(it);
                if (list.empty())
                    cell._getPShadows().clear();
            }
        }
}

// ---------------------------------------------------------------------------
// Level handle

TLayer::TLayer(TGameMap::TSize size) : _m_pImpl(_TImpl(size)) {}
TLayer::TLayer(const TLayer &other) = default;
TLayer &TLayer::operator=(const TLayer &other) = default;
TLayer::~TLayer() {}

unsigned int TLayer::getWidth() const { return _m_pImpl->getSide(); }
unsigned int TLayer::getHeight() const { return _m_pImpl->getSide(); }
TGameMap::TSize TLayer::getSize() const { return _m_pImpl->getSize(); }

const TLayer::TCell &TLayer::getCell(unsigned int x, unsigned int y) const
{
    CV_ASSERT(x < getWidth() && y < getHeight());
    return _m_pImpl->getGrid().getCell(x, y);
}

TLayer::TCell *TLayer::getPCell(unsigned int x, unsigned int y)
{
    CV_ASSERT(x < getWidth() && y < getHeight());
    return &_m_pImpl->getPGrid().getPCell(x, y);
}

bool TLayer::isObjectIDValid(TMapLayerObjectID id) const
{
    const _TImpl::TObjectTable &table = _m_pImpl->getTable();
    return id != s_kInvalidObjID && id < table.size() && table[id].hasObject();
}

const TGameObject &TLayer::getObject(TMapLayerObjectID id) const
{
    CV_ASSERT(isObjectIDValid(id));
    return _m_pImpl->getTable()[id].getObject();
}

TGameObject *TLayer::getPObject(TMapLayerObjectID id)
{
    CV_ASSERT(isObjectIDValid(id));
    return &_m_pImpl->getPTable()[id].getPObject();
}

TTilePoint TLayer::getObjectLoc(TMapLayerObjectID id) const
{
    CV_ASSERT(isObjectIDValid(id));
    return _m_pImpl->getTable()[id].m_loc;
}

TTileExtent TLayer::getObjectExtent(TMapLayerObjectID id) const
{
    const TGameObject &obj = getObject(id);
    return _m_pImpl->computeObjExtent(getObjectLoc(id), TTilePoint(obj.getWidth(), obj.getHeight()));
}

TTileExtent TLayer::_computeObjExtent(const TTilePoint &loc, const TTilePoint &size) const
{
    return _m_pImpl->computeObjExtent(loc, size);
}

TMapLayerObjectID TLayer::getFloatingObjID() const { return _m_pImpl->_m_floatingObjID; }
TMapLayerObjectID TLayer::getFirstObjectID() const { return _m_pImpl->getTable()[0].m_next; }
TMapLayerObjectID TLayer::getLastObjectID() const { return _m_pImpl->getTable()[0].m_prev; }

TMapLayerObjectID TLayer::getNextObjectID(TMapLayerObjectID id) const
{
    CV_ASSERT(id < _m_pImpl->getTable().size());
    return _m_pImpl->getTable()[id].m_next;
}

TMapLayerObjectID TLayer::getPrevObjectID(TMapLayerObjectID id) const
{
    CV_ASSERT(id < _m_pImpl->getTable().size());
    return _m_pImpl->getTable()[id].m_prev;
}

unsigned int TLayer::getNumObjects() const
{
    unsigned int n = 0;
    for (TObjectIDIter it = objectIDBegin(); it != objectIDEnd(); ++it)
        ++n;
    return n;
}

TLayer::TObjectIDIter &TLayer::TObjectIDIter::operator++()
{
    _m_id = _m_pLayer->getNextObjectID(_m_id);
    return *this;
}

unsigned int TLayer::getNumObjectIDsAtCell(unsigned int x, unsigned int y) const
{
    return getCell(x, y)._getObjInfo().size();
}

TMapLayerObjectID TLayer::getObjectIDAtCell(unsigned int x, unsigned int y, unsigned int which) const
{
    const std::vector<_TObjectCellInfo> *p = getCell(x, y)._getObjInfo().getConst();
    CV_ASSERT(p != nullptr && which < p->size());
    return (*p)[which].m_id;
}

unsigned int TLayer::_getObjectHeightAtCell(unsigned int x, unsigned int y, unsigned int which) const
{
    const std::vector<_TObjectCellInfo> *p = getCell(x, y)._getObjInfo().getConst();
    CV_ASSERT(p != nullptr && which < p->size());
    return (*p)[which].m_height;
}

unsigned int TLayer::getNumShadowIDsAtCell(unsigned int x, unsigned int y) const
{
    return getCell(x, y)._getShadows().size();
}

TMapLayerObjectID TLayer::getShadowIDAtCell(unsigned int x, unsigned int y, unsigned int which) const
{
    const std::vector<TMapLayerObjectID> *p = getCell(x, y)._getShadows().getConst();
    CV_ASSERT(p != nullptr && which < p->size());
    return (*p)[which];
}

TMapLayerObjectID TLayer::_placeObject(const TGameObject &obj, const TTilePoint &loc)
{
    _TImpl &impl = *_m_pImpl;
    _TImpl::TObjectTable &table = impl.getPTable();
    TMapLayerObjectID id = impl._m_nextAvail;
    bool reused = id != s_kInvalidObjID;
    if (reused) {
        CV_ASSERT_TEXT(id < table.size(), "free object id inside the table");
    } else {
        id = static_cast<TMapLayerObjectID>(table.size());
        table.push_back(_TImpl::_TObjectLink());
    }
    try {
        table[id].setObject(obj);
    } catch (...) {
        if (!reused)
            table.pop_back();
        throw;
    }
    if (reused)
        impl._m_nextAvail = table[id].m_next;
    impl.linkLast(id);
    table[id].m_loc = loc;
    impl.stamp(table[id].getObject(), id, loc);
    return id;
}

void TLayer::_removeObject(TMapLayerObjectID id)
{
    CV_ASSERT(isObjectIDValid(id));
    _TImpl &impl = *_m_pImpl;
    if (id == impl._m_floatingObjID)
        impl._m_floatingObjID = s_kInvalidObjID;
    else
        impl.unstamp(id);
    impl.unlink(id);
    _TImpl::TObjectTable &table = impl.getPTable();
    table[id].m_next = impl._m_nextAvail;
    impl._m_nextAvail = id;
    table[id].releaseObject();
}

void TLayer::_floatObject(TMapLayerObjectID id)
{
    CV_ASSERT(getFloatingObjID() == s_kInvalidObjID);
    CV_ASSERT(isObjectIDValid(id));
    _TImpl &impl = *_m_pImpl;
    impl.unstamp(id);
    impl.unlink(id);
    _TImpl::TObjectTable &table = impl.getPTable();
    table[id].m_next = id;
    table[id].m_prev = id;
    impl._m_floatingObjID = id;
}

void TLayer::_unfloatObject(const TTilePoint &loc)
{
    CV_ASSERT(getFloatingObjID() != s_kInvalidObjID);
    _TImpl &impl = *_m_pImpl;
    TMapLayerObjectID id = impl._m_floatingObjID;
    _TImpl::TObjectTable &table = impl.getPTable();
    table[id].m_loc = loc;
    impl.linkLast(id);
    impl.stamp(table[id].getObject(), id, loc);
    impl._m_floatingObjID = s_kInvalidObjID;
}

TMapLayerObjectID TLayer::_findObject(const TTilePoint &loc, bool (*pred)(const TGameObject &)) const
{
    // By the trigger cells of each template as read, among all objects in
    // the level's order: the cells an object is stamped in come from the
    // game folder's mask members, and a folder lacking one must find the
    // object a folder with it finds.
    const _TImpl::TObjectTable &table = _m_pImpl->getTable();
    for (TObjectIDIter it = objectIDBegin(); it != objectIDEnd(); ++it) {
        const _TImpl::_TObjectLink &link = table[*it];
        if (link.m_loc.x() < loc.x() || link.m_loc.y() < loc.y())
            continue;
        unsigned int i = link.m_loc.x() - loc.x(), j = link.m_loc.y() - loc.y();
        if (i >= kMaxObjWidth || j >= kMaxObjHeight)
            continue;
        const TGameObject &obj = link.getObject();
        if (obj.getObjectType().getStoredTriggerMask()[TObjectType::_getBitPos(i, j)] && pred(obj))
            return *it;
    }
    return s_kInvalidObjID;
}

bool TLayer::_sharesImplWith(const TLayer &other) const { return _m_pImpl.get() == other._m_pImpl.get(); }

bool TLayer::_sharesSegmentWith(const TLayer &other, unsigned int x, unsigned int y) const
{
    return _m_pImpl->getGrid()._getSegment(x, y).get() == other._m_pImpl->getGrid()._getSegment(x, y).get();
}

bool TLayer::_sharesObjectTableWith(const TLayer &other) const { return _m_pImpl->sharesTableWith(*other._m_pImpl); }

unsigned int TLayer::_countDistinctSegments() const
{
    std::set<const void *> distinct;
    for (const TRefCountingPtr<_TImpl::TSegment> &s : _m_pImpl->getGrid()._getSegments())
        distinct.insert(s.get());
    return static_cast<unsigned int>(distinct.size());
}
