#ifndef CV_MAP_GAMEMAPIMPL_H
#define CV_MAP_GAMEMAPIMPL_H

// The insides of a map and of a level, for the map's own sources (GameMap*.cpp:
// properties, creation, placement, bookkeeping, removal, conditions, the file
// body and the text export) and for tests that check its invariants. Nothing
// else includes this header.

#include "GameMap.h"
#include "VictoryCondition.h"

#include <bitset>
#include <iosfwd>
#include <set>
#include <vector>

class TRawIStream;
class TRawOStream;

// ---------------------------------------------------------------------------
// Level implementation.
class TGameMap::TLayer::_TImpl {
public:
    typedef TArray<TArray<TCell, s_kSegmentDim>, s_kSegmentDim> TSegment;

    // The cells in blocks of 9 x 9; all blocks start as one shared block of
    // default cells, and a block becomes its own at its first write.
    class _TCellGrid {
    public:
        _TCellGrid() : _m_segmentsPerRow(0) {}
        // Both multiples of 9.
        void resize(unsigned int width, unsigned int height);
        const TCell &getCell(unsigned int x, unsigned int y) const
        {
            return (*_m_segments[_index(x, y)])[y % s_kSegmentDim][x % s_kSegmentDim];
        }
        TCell &getPCell(unsigned int x, unsigned int y)
        {
            return (*_m_segments[_index(x, y)])[y % s_kSegmentDim][x % s_kSegmentDim];
        }
        const TRefCountingPtr<TSegment> &_getSegment(unsigned int x, unsigned int y) const
        {
            return _m_segments[_index(x, y)];
        }
        const std::vector<TRefCountingPtr<TSegment>> &_getSegments() const { return _m_segments; }

    private:
        unsigned int _index(unsigned int x, unsigned int y) const
        {
            return x / s_kSegmentDim + (y / s_kSegmentDim) * _m_segmentsPerRow;
        }

        unsigned int _m_segmentsPerRow;
        std::vector<TRefCountingPtr<TSegment>> _m_segments;
    };

    // One entry of the object table; entry 0 is the sentinel of the list of
    // placed objects. Copying an entry shares its object.
    class _TObjectLink {
    public:
        struct _TWrapper {
            unsigned int m_refCnt;
            TGameObject *m_pObject;
        };

        _TObjectLink() : m_next(0), m_prev(0), m_loc(0, 0), _m_pWrapper(nullptr) {}
        _TObjectLink(const _TObjectLink &other);
        _TObjectLink &operator=(const _TObjectLink &other);
        ~_TObjectLink();

        bool hasObject() const { return _m_pWrapper != nullptr; }
        const TGameObject &getObject() const { return *_m_pWrapper->m_pObject; }
        // Gives this entry its own copy of a shared object first.
        TGameObject &getPObject();
        // Puts a copy of obj (made by its clone) into an empty entry.
        void setObject(const TGameObject &obj);
        // Releases the entry's object (deleted with its last reference).
        void releaseObject();
        bool sharesObjectWith(const _TObjectLink &other) const { return _m_pWrapper == other._m_pWrapper; }

        TMapLayerObjectID m_next;
        TMapLayerObjectID m_prev;
        TTilePoint m_loc;

    private:
        void _release();

        _TWrapper *_m_pWrapper;
    };

    typedef std::vector<_TObjectLink> TObjectTable;

    explicit _TImpl(TGameMap::TSize size);

    unsigned int getSide() const { return TGameMap::getDimension(_m_size); }
    TGameMap::TSize getSize() const { return _m_size; }

    const _TCellGrid &getGrid() const { return *_m_pGrid; }
    _TCellGrid &getPGrid() { return *_m_pGrid; }
    const TObjectTable &getTable() const { return *_m_paObjectLink; }
    TObjectTable &getPTable() { return *_m_paObjectLink; }
    bool sharesGridWith(const _TImpl &other) const { return _m_pGrid.get() == other._m_pGrid.get(); }
    bool sharesTableWith(const _TImpl &other) const
    {
        return _m_paObjectLink.get() == other._m_paObjectLink.get();
    }

    void stamp(const TGameObject &obj, TMapLayerObjectID id, const TTilePoint &loc);
    void unstamp(TMapLayerObjectID id);
    void linkLast(TMapLayerObjectID id);
    void unlink(TMapLayerObjectID id);
    TTileExtent computeObjExtent(const TTilePoint &loc, const TTilePoint &size) const;

    TGameMap::TSize _m_size;
    TRefCountingPtr<_TCellGrid> _m_pGrid;
    TMapLayerObjectID _m_nextAvail;
    TRefCountingPtr<TObjectTable> _m_paObjectLink;
    TMapLayerObjectID _m_floatingObjID;
};

// ---------------------------------------------------------------------------
// Stored condition records of the file body, before they are resolved.
struct TMapLoc {
    unsigned int m_x = 0;
    unsigned int m_y = 0;
    unsigned int m_level = 0; // 0 surface, any other value the second level
};

const int eVCNone = -1;
const int kNumVictoryConditionTypes = 11;
const int eLCNone = -1;
const int kNumLossConditionTypes = 3;

struct TVictoryConditionData {
    int m_type = eVCNone;
    int m_bAllowNormalVictory = 0;
    int m_bAppliesToComputer = 0;
    int m_artifact = 0;  // kinds 0, 10
    int m_typeNum = 0;   // kinds 1, 2: creature or resource type
    int32_t m_quantity = 0;
    int m_hallLevel = 0; // kind 3
    int m_castleLevel = 0;
    TMapLoc m_loc;       // kinds 3..7, 10
};

struct TLossConditionData {
    int m_type = eLCNone;
    TMapLoc m_loc;       // kinds 0, 1
    int m_numDays = 0;   // kind 2
};

// Each throws TDamagedRecord for a kind out of range.
TRawIStream &operator>>(TRawIStream &is, TMapLoc &loc);
TRawIStream &operator>>(TRawIStream &is, TVictoryConditionData &data);
TRawIStream &operator>>(TRawIStream &is, TLossConditionData &data);

// ---------------------------------------------------------------------------
// Map implementation.
class TGameMap::_TImpl {
public:
    static const unsigned int s_kMaxHeroesOnMap = 128;
    static const unsigned int s_kMaxHeroesPerPlayer = 8;
    static const unsigned int s_kMaxTownsOnMap = 48;
    static const unsigned int s_kMaxMinesOnMap = 144;
    static const unsigned int s_kMaxGeneratorsOnMap = 144;
    static const unsigned int s_kMaxSignsOnMap = 128;
    static const unsigned int s_kNumCappedTypes = 31;

    class _TProperties {
    public:
        _TProperties();
        _TProperties(const _TProperties &other);
        ~_TProperties();

        std::string m_name;
        std::string m_desc;
        TDifficulty m_difficulty;
        TArray<TPlayerInfo, kNumPlayers> m_players;
        TTeamInfo m_teamInfo;
        std::vector<TRumor> m_rumors;
        std::vector<TTimedEvent> m_timedEvents;
        TVictoryCondition *m_pVictoryCondition;
        TLossCondition *m_pLossCondition;

    private:
        _TProperties &operator=(const _TProperties &);
    };

    class _TBookkeeping {
    public:
        typedef TArray<std::bitset<8>, kNumHeroClasses> TAABHeroAvailable;

        _TBookkeeping();

        unsigned int m_numPlayableSlots;
        unsigned int m_numTowns;
        unsigned int m_numHeroes;
        bool m_bGrailPlaced;
        unsigned int m_numMines;
        unsigned int m_numGenerators;
        unsigned int m_numSigns;
        std::vector<unsigned int> m_aNumObjsOfCappedType;
        TAABHeroAvailable m_aabHeroAvailable;

        friend bool operator==(const _TBookkeeping &a, const _TBookkeeping &b);
    };

    class _TPlayerBookkeeping {
    public:
        _TPlayerBookkeeping();

        unsigned int m_numUnits;
        std::set<TMapObjectRef> m_townRefs;
        unsigned int m_numRandomTowns;
        TArray<unsigned int, kNumTownTypes> m_aNumTownsOfType;
        unsigned int m_numHeroes;
        unsigned int m_numRandomHeroes;
        TArray<unsigned int, kNumTownTypes> m_aNumHeroesOfType;

        friend bool operator==(const _TPlayerBookkeeping &a, const _TPlayerBookkeeping &b);
    };

    // A row of the capped-type table: its ordinal and its cap.
    struct TCappedObjectTypeInfo {
        unsigned int m_ordinal;
        unsigned int m_cap;
    };
    // The row of a type number, or null when the type is not capped.
    static const TCappedObjectTypeInfo *findCappedType(int type);

    // New map.
    _TImpl(TClient *pClient, const TObjectFactory *pObjectFactory, TSize size, bool bTwoLayer);
    // Map read from a file body (GameMapFile.cpp).
    _TImpl(TClient *pClient, const TObjectFactory *pObjectFactory, std::streambuf *pStreamBuf, int version);
    _TImpl(const _TImpl &other) = default;
    // Takes the other's parts; the old ones are released as the destructor
    // releases them (a properties block held by no other map deletes its
    // conditions first).
    _TImpl &operator=(const _TImpl &other);
    ~_TImpl();
    void swap(_TImpl &other);

    // --- shape
    unsigned int getSide() const { return TGameMap::getDimension(_m_size); }
    const TLayer &getLayer(bool bSecondLayer) const;
    TLayer &getPLayer(bool bSecondLayer);
    const _TProperties &props() const { return *_m_pProperties; }
    _TProperties &pprops() { return *_m_pProperties; }
    const _TBookkeeping &books() const { return *_m_pBookkeeping; }
    _TBookkeeping &pbooks() { return *_m_pBookkeeping; }
    const _TPlayerBookkeeping &playerBooks(TPlayer player) const;
    _TPlayerBookkeeping &pplayerBooks(TPlayer player);

    // --- properties
    void setPlayers(const TArray<TPlayerInfo, kNumPlayers> &players);
    void setTeamInfo(const TTeamInfo &teamInfo);
    void setVictoryCondition(const TVictoryCondition *pCondition);
    void setLossCondition(const TLossCondition *pCondition);
    void addSecondLayer();
    void removeSecondLayer();

    // --- creation and limits
    TGameObject *createObject(const TObjectType &type, TPlayer player, void *(*pfnAllocator)(unsigned int)) const;
    bool canCreate(const TObjectType &type, TPlayer player) const;
    // The owner count: the player's heroes, plus one when it generates one.
    unsigned int ownerCount(TPlayer player) const;

    // --- placement
    static bool _isValidPlacement(const TLayer &layer, const TGameObject &obj, unsigned int x, unsigned int y);
    static bool _isValidShipyardPlacement(const TLayer &layer, unsigned int x, unsigned int y);
    // The part of the spot test that goes by the templates as read: what
    // the map file will make of the object at (x, y) (GameMapObjects.cpp).
    static bool _fitsAsRead(const TLayer &layer, const TGameObject &obj, unsigned int x, unsigned int y);
    TMapLayerObjectID placeObject(bool bSecondLayer, const TGameObject &obj, unsigned int x, unsigned int y,
                                  TTileExtent *pUpdatedExtent);

    // --- removal
    void removeObject(bool bSecondLayer, TMapLayerObjectID objID, TTileExtent *pUpdatedExtent);
    void floatObject(bool bSecondLayer, TMapLayerObjectID objID, TTileExtent *pUpdatedExtent);
    void unfloatObject(bool bSecondLayer, unsigned int x, unsigned int y, TTileExtent *pUpdatedExtent);
    void removeFloatingObject(bool bSecondLayer);
    bool onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldTerrainType,
                              TTileExtent *pUpdatedExtent);
    void onObjectRemoved();
    // Bookkeeping, level, conditions and client, in that order.
    void _removeObjectFully(bool bSecondLayer, TMapLayerObjectID objID);
    // The bookkeeping part of a removal.
    void _onRemovingObject(const TGameObject &obj, bool bSecondLayer, TMapLayerObjectID objID);
    // The bookkeeping part of linking an object (placement and the reader).
    void _onObjectAdded(const TGameObject &obj, bool bSecondLayer, TMapLayerObjectID objID);

    // --- bookkeeping updates
    void _onGeneralObjectAdded(const TGameObject &obj);
    void _onRemovingGeneralObject(const TGameObject &obj);
    void _onPlayableAdded(const TPlayableObject &obj);
    void _onRemovingPlayable(const TPlayableObject &obj);
    void _onTownAdded(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID);
    void _onRemovingTown(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID);
    void onHeroAdded(const THero &hero);
    void onRemovingHero(const THero &hero);
    void _onHolyGrailAdded(const THolyGrail &grail);
    void _onRemovingHolyGrail(const THolyGrail &grail);
    // A counted kind (mines, generators, signs): the counter and its cap.
    void _onCountedAdded(const TGameObject &obj, unsigned int _TBookkeeping::*counter, unsigned int cap);
    void _onRemovingCounted(const TGameObject &obj, unsigned int _TBookkeeping::*counter);
    void _onMineAdded(const TMine &mine);
    void _onRemovingMine(const TMine &mine);
    void _onGeneratorAdded(const TGenerator &generator);
    void _onRemovingGenerator(const TGenerator &generator);
    void _onSignAdded(const TSign &sign);
    void _onRemovingSign(const TSign &sign);
    // The same updates for an owner given apart from the object's own (owner
    // changes run the removal under the old owner and the adding under the
    // new one).
    void _onPlayableAdded(const TGameObject &obj, TPlayer owner);
    void _onRemovingPlayable(const TGameObject &obj, TPlayer owner);
    void _onPlayerLeft(TPlayer player);
    void _onTownAdded(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID, TPlayer owner);
    void _onRemovingTown(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID, TPlayer owner);
    void _onHeroAdded(const THero &hero, TPlayer owner);
    void _onRemovingHero(const THero &hero, TPlayer owner);
    void onHeroProtoChanged(THeroClass heroClass, unsigned int oldProtoNum, unsigned int newProtoNum);
    void onHeroClassChanged(THeroClass oldClass, unsigned int oldProtoNum, THeroClass newClass,
                            unsigned int newProtoNum);
    void onHeroOwnerChanged(const THero &hero, TPlayer oldOwner);
    void onTownOwnerChanged(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID, TPlayer oldOwner);

    // --- bookkeeping queries
    bool isPlayerPresent(TPlayer player) const;
    bool isHeroOnMap(THeroID heroID) const;
    std::set<unsigned int> getAvailableHeroesInClass(THeroClass heroClass) const;
    unsigned int getAvailableHeroOwnersMask() const;
    unsigned int getNumObelisksOnMap() const;
    bool _isHeroAvailable(THeroClass heroClass, unsigned int protoNum) const;
    unsigned int _pickAvailableHero(THeroClass heroClass) const;
    unsigned int _pickAvailableTeam() const;
    bool _isMapPlayable() const { return books().m_numPlayableSlots != 0; }
    const TNonRandomHero *_findPlayersNonRandomHero(TPlayer player) const;
    TMapLayerObjectID _findObject(bool bSecondLayer, const TTilePoint &loc, bool (*pred)(const TGameObject &)) const;

    // --- conditions
    bool _referenceCell(const TMapObjectRef &ref, TTilePoint *pCell) const;
    // How messages name a level and a player: as the editor's windows do.
    static std::string _levelText(bool bSecondLayer);
    static std::string _playerText(int player);
    bool _isValid(const TVictoryCondition &condition) const;
    bool _isValid(const TLossCondition &condition) const;
    void _writeVictoryCondition(TRawOStream *pOStream) const;
    void _writeLossCondition(TRawOStream *pOStream) const;
    // The 3-byte reference: the trigger cell and level, or 255 255 255.
    void _write(TRawOStream *pOStream, const TMapObjectRef &ref) const;
    // Rebuilt conditions (new, owned by the caller; null for kind -1).
    // Throw TDamagedRecord when a location resolves to no fitting object.
    TVictoryCondition *_reconstructVictoryCondition(const TVictoryConditionData &data) const;
    TLossCondition *_reconstructLossCondition(const TLossConditionData &data) const;

    // --- file body and text (GameMapFile.cpp, GameMapText.cpp)
    void save(std::streambuf *pStreamBuf) const;
    static void streamObject(std::streambuf *pStreamBuf, const TGameObject &obj);
    TGameObject *reconstructObject(std::streambuf *pStreamBuf, int version, void *(*pfnAllocator)(unsigned int)) const;
    TGameObject *_createObject(const TObjectType &objType, TRawIStream *pIStream, int version,
                               void *(*pfnAllocator)(unsigned int)) const;
    void exportText(std::ostream *pOStream) const;
    void importText(std::istream *pIStream);

    TClient *_m_pClient;
    const TObjectFactory *_m_pObjectFactory;
    TSize _m_size;
    bool _m_bTwoLayer;
    TRefCountingPtr<_TProperties> _m_pProperties;
    std::vector<TLayer> _m_aLayer;
    TRefCountingPtr<_TBookkeeping> _m_pBookkeeping;
    TArray<TRefCountingPtr<_TPlayerBookkeeping>, kNumPlayers> _m_apPlayerBookkeeping;
};

// The global operator new as the map's allocator (null when it has no
// memory): the level's copies of objects and the map's copies of conditions.
void *mapAllocator(unsigned int size);

// Predicates for stored locations.
bool isTown(const TGameObject &obj);
bool isHeroOrTown(const TGameObject &obj);
bool isMonster(const TGameObject &obj);

#endif
