#ifndef CV_MAP_GAMEMAP_H
#define CV_MAP_GAMEMAP_H

// TGameMap: one whole adventure map. Its one or two levels of cells with the
// objects on them, its map-wide properties (name, description, difficulty,
// players, teams, rumours, timed events, victory and loss conditions) and the
// bookkeeping derived from its objects (counts, hero prototypes in use, each
// player's heroes and towns).
//
// A map is a value: a small handle to a shared implementation whose parts
// (properties, bookkeeping, each player's block, each level, and inside a
// level its 9 x 9 blocks of cells, each cell's lists, the object table and
// each object) are copied only when written. Copying a map for an undo
// snapshot or the clipboard costs one reference count. Code that only reads
// goes through const access, so that nothing is copied by accident.
//
// The map makes objects only through its TObjectFactory and tells its
// TClient of every object it removes. The file body (reading constructor,
// save, clipboard record) and the text export and import are implemented in
// GameMapFile.cpp and GameMapText.cpp.

#include "Assert.h"
#include "CoreTypes.h"
#include "Error.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "RefCountingPtr.h"
#include "TimedEvent.h"

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <new>
#include <set>
#include <string>
#include <vector>

class TRawIStream;
class TRawOStream;
class TGameObject;
class TGenericObject;
class TPlayableObject;
class THero;
class TNonRandomHero;
class TRandomHero;
class TPrison;
class TTown;
class TEvent;
class TMonster;
class TSign;
class TFlaggableObject;
class TMine;
class TAbandonedMine;
class TGenerator;
class TGarrison;
class TGameArtifact;
class TSpellScroll;
class TGameResource;
class TBlackBox;
class TScholar;
class TSeersHut;
class THolyGrail;
class TShrine;
class TVictoryCondition;
class TLossCondition;

// An object's number within its level; 0 is never an object.
typedef unsigned int TMapLayerObjectID;

// River and road kinds of a cell; 0 is none.
enum TRiverType : int { eRiverNone = 0, eRiverClear = 1, eRiverIcy = 2, eRiverMuddy = 3, eRiverLava = 4 };
const int kNumRiverTypes = 5;
enum TRoadType : int { eRoadNone = 0, eRoadDirt = 1, eRoadGravel = 2, eRoadCobblestone = 3 };
const int kNumRoadTypes = 4;

// ---------------------------------------------------------------------------
// The eight neighbours of a cell, numbered clockwise from north: 0 N (0, -1),
// 1 NE (+1, -1), 2 E (+1, 0), 3 SE (+1, +1), 4 S (0, +1), 5 SW (-1, +1),
// 6 W (-1, 0), 7 NW (-1, -1); y grows downwards.
extern const TPoint<int> akAdjOffset[8];

// Sets abDirs[d] exactly when the neighbour in direction d of (x, y) lies
// inside a width by height level (both above 0, (x, y) inside).
void computeAdjacentDirs(unsigned int width, unsigned int height, unsigned int x, unsigned int y, bool abDirs[8]);

// ---------------------------------------------------------------------------
// A reference to an object on a map: its level (true = second level) and its
// id there. The default (false, 0) is the empty reference.
class TMapObjectRef {
public:
    TMapObjectRef() : _m_bSecondLayer(false), _m_objID(0) {}
    TMapObjectRef(bool bSecondLayer, TMapLayerObjectID objID) : _m_bSecondLayer(bSecondLayer), _m_objID(objID) {}

    bool getBSecondLayer() const { return _m_bSecondLayer; }
    TMapLayerObjectID getObjectID() const { return _m_objID; }
    bool isEmpty() const { return _m_objID == 0; }

    friend bool operator==(const TMapObjectRef &a, const TMapObjectRef &b)
    {
        return a._m_bSecondLayer == b._m_bSecondLayer && a._m_objID == b._m_objID;
    }
    friend bool operator!=(const TMapObjectRef &a, const TMapObjectRef &b) { return !(a == b); }
    // Surface before the second level; on one level, smaller ids first.
    friend bool operator<(const TMapObjectRef &a, const TMapObjectRef &b)
    {
        if (a._m_bSecondLayer != b._m_bSecondLayer)
            return !a._m_bSecondLayer;
        return a._m_objID < b._m_objID;
    }

private:
    bool _m_bSecondLayer;
    TMapLayerObjectID _m_objID;
};

// ---------------------------------------------------------------------------
// A player's settings on a map.
class TPlayerInfo {
public:
    typedef int TBehaviorType;
    static const int s_kNumBehaviorTypes = 4;

    TPlayerInfo();

    bool getBHumanPlayable() const { return _m_bHumanPlayable; }
    void setBHumanPlayable(bool b) { _m_bHumanPlayable = b; }
    bool getBComputerPlayable() const { return _m_bComputerPlayable; }
    void setBComputerPlayable(bool b) { _m_bComputerPlayable = b; }
    TBehaviorType getBehaviorType() const { return _m_behavior; }
    void setBehaviorType(TBehaviorType behavior);
    // A hero is generated at the main town when the game starts.
    bool getBGenerateHero() const { return _m_bGenerateHero; }
    void setBGenerateHero(bool b) { _m_bGenerateHero = b; }
    const TMapObjectRef &getMainTownRef() const { return _m_mainTown; }
    void setMainTownRef(const TMapObjectRef &ref) { _m_mainTown = ref; }

    bool getBPresent() const { return _m_bHumanPlayable || _m_bComputerPlayable; }

    friend bool operator==(const TPlayerInfo &a, const TPlayerInfo &b);
    friend bool operator!=(const TPlayerInfo &a, const TPlayerInfo &b) { return !(a == b); }

private:
    bool _m_bHumanPlayable;
    bool _m_bComputerPlayable;
    TBehaviorType _m_behavior;
    bool _m_bGenerateHero;
    TMapObjectRef _m_mainTown;
};

// ---------------------------------------------------------------------------
// The map's teams: whether there are any, how many (2..7) and each player's.
class TTeamInfo {
public:
    static const unsigned int s_kMinTeams = 2;
    static const unsigned int s_kMaxTeams = 7;

    TTeamInfo();

    bool getBHasTeams() const { return _m_bHasTeams; }
    void setBHasTeams(bool b) { _m_bHasTeams = b; }
    unsigned int getNumTeams() const { return _m_numTeams; }
    // Requires teams and 2 <= n <= 7.
    void setNumTeams(unsigned int n);
    // Require teams and a player 0..7; the team must be below the number.
    unsigned int getPlayerTeam(TPlayer player) const;
    void setPlayerTeam(TPlayer player, unsigned int team);

    // For the file body reader: the stored form as read (teams off with any
    // count), without the rules of the setters.
    void _setRaw(bool bHasTeams, unsigned int numTeams, const TArray<unsigned int, kNumPlayers> &teams);
    const TArray<unsigned int, kNumPlayers> &_getTeams() const { return _m_teams; }

    // Flag, number and all eight teams, also while the flag is off.
    friend bool operator==(const TTeamInfo &a, const TTeamInfo &b);
    friend bool operator!=(const TTeamInfo &a, const TTeamInfo &b) { return !(a == b); }

private:
    bool _m_bHasTeams;
    unsigned int _m_numTeams;
    TArray<unsigned int, kNumPlayers> _m_teams;
};

// ---------------------------------------------------------------------------
// A rumour: a name and a text.
class TRumor {
public:
    // The longest name the rumour dialog takes; a longer stored name is cut
    // as it is read (map file, text import), its leading white space first
    // (TNameCut), so the cut never makes it blank.
    static const unsigned int s_kMaxNameLen = 30;
    static const unsigned int s_kMaxTextLen = 300;

    // Raised by a rumour block of the text import (never leaves the map's
    // import, which raises its own failure).
    class TImportTextFailure : public std::exception {
    public:
        const char *what() const noexcept override { return "TRumor::TImportTextFailure"; }
    };

    TRumor() {}
    TRumor(const std::string &name, const std::string &text) { setNameAndText(name, text); }

    const std::string &getName() const { return _m_name; }
    const std::string &getText() const { return _m_text; }
    // Both empty, or neither white space only; the name at most 30
    // characters without a newline or tab; the text at most 300 characters
    // and without a tab.
    void setNameAndText(const std::string &name, const std::string &text);
    // Whether setNameAndText would accept the pair.
    static bool isValid(const std::string &name, const std::string &text);

    // One rumour block of the text export and import.
    void exportText(std::ostream *pOStream) const;
    void importText(std::istream *pIStream);

    friend bool operator==(const TRumor &a, const TRumor &b) { return a._m_name == b._m_name && a._m_text == b._m_text; }
    friend bool operator!=(const TRumor &a, const TRumor &b) { return !(a == b); }

private:
    std::string _m_name;
    std::string _m_text;
};

// ---------------------------------------------------------------------------
// Refused creation (TGameMap::createObject), one class per reason.
class TCreateObjectFailure : public std::exception {
public:
    ~TCreateObjectFailure() override {}
};

class TCreateObjFailureTooManyInstancesOfTypeOnMap : public TCreateObjectFailure {
public:
    TCreateObjFailureTooManyInstancesOfTypeOnMap(int type, unsigned int cap) : _m_type(type), _m_cap(cap) {}
    ~TCreateObjFailureTooManyInstancesOfTypeOnMap() override {}
    int getType() const { return _m_type; }
    unsigned int getCap() const { return _m_cap; }

private:
    int _m_type;
    unsigned int _m_cap;
};

class TCreateObjFailureTooManyHeroesOnMap : public TCreateObjFailureTooManyInstancesOfTypeOnMap {
public:
    TCreateObjFailureTooManyHeroesOnMap() : TCreateObjFailureTooManyInstancesOfTypeOnMap(HERO, 128) {}
    ~TCreateObjFailureTooManyHeroesOnMap() override {}
};

class TCreateObjFailureTooManyTownsOnMap : public TCreateObjFailureTooManyInstancesOfTypeOnMap {
public:
    TCreateObjFailureTooManyTownsOnMap() : TCreateObjFailureTooManyInstancesOfTypeOnMap(TOWN, 48) {}
    ~TCreateObjFailureTooManyTownsOnMap() override {}
};

class TCreateObjFailureTooManyMinesOnMap : public TCreateObjFailureTooManyInstancesOfTypeOnMap {
public:
    TCreateObjFailureTooManyMinesOnMap() : TCreateObjFailureTooManyInstancesOfTypeOnMap(MINE, 144) {}
    ~TCreateObjFailureTooManyMinesOnMap() override {}
};

class TCreateObjFailureTooManyGeneratorsOnMap : public TCreateObjFailureTooManyInstancesOfTypeOnMap {
public:
    TCreateObjFailureTooManyGeneratorsOnMap() : TCreateObjFailureTooManyInstancesOfTypeOnMap(CREATURE_GENERATOR_1, 144) {}
    ~TCreateObjFailureTooManyGeneratorsOnMap() override {}
};

class TCreateObjFailureTooManySignsOnMap : public TCreateObjFailureTooManyInstancesOfTypeOnMap {
public:
    TCreateObjFailureTooManySignsOnMap() : TCreateObjFailureTooManyInstancesOfTypeOnMap(SIGN, 128) {}
    ~TCreateObjFailureTooManySignsOnMap() override {}
};

class TCreateObjFailureNoOwnerForHero : public TCreateObjectFailure {
public:
    ~TCreateObjFailureNoOwnerForHero() override {}
};

class TCreateObjFailureTooManyHeroesForPlayer : public TCreateObjectFailure {
public:
    ~TCreateObjFailureTooManyHeroesForPlayer() override {}
};

class TCreateObjFailureNoAvailableHeroesInClass : public TCreateObjectFailure {
public:
    ~TCreateObjFailureNoAvailableHeroesInClass() override {}
};

class TCreateObjFailureHolyGrailAlreadyPlaced : public TCreateObjectFailure {
public:
    ~TCreateObjFailureHolyGrailAlreadyPlaced() override {}
};

// Refused placement (placeObject, unfloatObject), one class per reason.
class TPlaceObjectFailure : public std::exception {
public:
    ~TPlaceObjectFailure() override {}
};

class TPlaceObjFailureInvalidPlacement : public TPlaceObjectFailure {
public:
    ~TPlaceObjFailureInvalidPlacement() override {}
};

class TPlaceObjFailureHolyGrailTooCloseToEdge : public TPlaceObjFailureInvalidPlacement {
public:
    ~TPlaceObjFailureHolyGrailTooCloseToEdge() override {}
};

class TPlaceObjFailureTooManyInstancesOfTypeOnMap : public TPlaceObjectFailure {
public:
    TPlaceObjFailureTooManyInstancesOfTypeOnMap(int type, unsigned int cap) : _m_type(type), _m_cap(cap) {}
    ~TPlaceObjFailureTooManyInstancesOfTypeOnMap() override {}
    int getType() const { return _m_type; }
    unsigned int getCap() const { return _m_cap; }

private:
    int _m_type;
    unsigned int _m_cap;
};

class TPlaceObjFailureTooManyHeroesOnMap : public TPlaceObjFailureTooManyInstancesOfTypeOnMap {
public:
    TPlaceObjFailureTooManyHeroesOnMap() : TPlaceObjFailureTooManyInstancesOfTypeOnMap(HERO, 128) {}
    ~TPlaceObjFailureTooManyHeroesOnMap() override {}
};

class TPlaceObjFailureTooManyTownsOnMap : public TPlaceObjFailureTooManyInstancesOfTypeOnMap {
public:
    TPlaceObjFailureTooManyTownsOnMap() : TPlaceObjFailureTooManyInstancesOfTypeOnMap(TOWN, 48) {}
    ~TPlaceObjFailureTooManyTownsOnMap() override {}
};

class TPlaceObjFailureTooManyMinesOnMap : public TPlaceObjFailureTooManyInstancesOfTypeOnMap {
public:
    TPlaceObjFailureTooManyMinesOnMap() : TPlaceObjFailureTooManyInstancesOfTypeOnMap(MINE, 144) {}
    ~TPlaceObjFailureTooManyMinesOnMap() override {}
};

class TPlaceObjFailureTooManyGeneratorsOnMap : public TPlaceObjFailureTooManyInstancesOfTypeOnMap {
public:
    TPlaceObjFailureTooManyGeneratorsOnMap() : TPlaceObjFailureTooManyInstancesOfTypeOnMap(CREATURE_GENERATOR_1, 144) {}
    ~TPlaceObjFailureTooManyGeneratorsOnMap() override {}
};

class TPlaceObjFailureTooManySignsOnMap : public TPlaceObjFailureTooManyInstancesOfTypeOnMap {
public:
    TPlaceObjFailureTooManySignsOnMap() : TPlaceObjFailureTooManyInstancesOfTypeOnMap(SIGN, 128) {}
    ~TPlaceObjFailureTooManySignsOnMap() override {}
};

class TPlaceObjFailureTooManyHeroesForPlayer : public TPlaceObjectFailure {
public:
    ~TPlaceObjFailureTooManyHeroesForPlayer() override {}
};

class TPlaceObjFailureNoAvailableHeroesInClass : public TPlaceObjectFailure {
public:
    ~TPlaceObjFailureNoAvailableHeroesInClass() override {}
};

class TPlaceObjFailureHolyGrailAlreadyPlaced : public TPlaceObjectFailure {
public:
    ~TPlaceObjFailureHolyGrailAlreadyPlaced() override {}
};

// ---------------------------------------------------------------------------
// Drawing heights of an object's occupied footprint cells, indexed [i][j]
// (column i leftwards from the anchor, row j upwards); only occupied cells
// get a value. The placement check and the stamping of a level use this one
// computation.
typedef TArray<TArray<unsigned int, kMaxObjHeight>, kMaxObjWidth> TObjectHeightMap;
void constructObjectHeightMap(const TGameObject &obj, TObjectHeightMap *pHeights);

// ---------------------------------------------------------------------------
class TGameMap {
public:
    typedef unsigned int TSize;
    static const unsigned int s_kNumSizes = 4;
    typedef int TDifficulty;
    static const int s_kNumDifficulties = 5;

    static const unsigned int s_kMaxNameLen = 30;
    static const unsigned int s_kMaxDescLen = 300;
    static const unsigned int s_kMaxRumors = 30;
    static const unsigned int s_kMaxTimedEvents = 50;

    // The side of a map of each size.
    static unsigned int getDimension(TSize size);

    class TLayer;
    class _TImpl;

    // Raised by importText when the file does not match the map.
    class TImportTextFailure : public std::exception {
    public:
        const char *what() const noexcept override { return "TGameMap::TImportTextFailure"; }
    };

    // Raised by save when the map holds what its file cannot say (a main
    // town or a condition naming an object that has no reference cell); the
    // stream then holds part of a map and is to be thrown away.
    class TUnwritableMap : public TRuntimeError {
    public:
        explicit TUnwritableMap(const std::string &reason) : TRuntimeError(reason) {}
    };

    // Implemented by the editor's document: told of every removed object,
    // after it has left its level and after conditions that lost their
    // object have been dropped.
    class TClient {
    public:
        virtual void onMapObjectRemoved(bool bSecondLayer, TMapLayerObjectID objID) = 0;

    protected:
        TClient() {}
        ~TClient() = default;
    };

    // Implemented by the editor: the only means by which the map makes
    // objects. Each operation gets the memory from the allocator and returns
    // null when the allocator gave none; the read forms read the object's
    // own record of the given format version.
    class TObjectFactory : public TUncopyable {
    public:
        typedef void *(*TAllocator)(unsigned int);

        virtual ~TObjectFactory() {}

        virtual TGenericObject *createGenericObject(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TGenericObject *createGenericObject(const TObjectType &type, TRawIStream *pIStream, int version,
                                                    TAllocator pfnAllocator) const = 0;
        virtual TNonRandomHero *createNonRandomHero(const TObjectType &type, TPlayer owner, unsigned int protoNum,
                                                    TAllocator pfnAllocator) const = 0;
        virtual TNonRandomHero *createNonRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                                    TAllocator pfnAllocator) const = 0;
        virtual TRandomHero *createRandomHero(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const = 0;
        virtual TRandomHero *createRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                              TAllocator pfnAllocator) const = 0;
        virtual TPrison *createPrison(const TObjectType &type, THeroClass heroClass, unsigned int protoNum,
                                      TAllocator pfnAllocator) const = 0;
        virtual TPrison *createPrison(const TObjectType &type, TRawIStream *pIStream, int version,
                                      TAllocator pfnAllocator) const = 0;
        virtual TTown *createTown(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const = 0;
        virtual TTown *createTown(const TObjectType &type, TRawIStream *pIStream, int version,
                                  TAllocator pfnAllocator) const = 0;
        virtual TEvent *createEvent(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TEvent *createEvent(const TObjectType &type, TRawIStream *pIStream, int version,
                                    TAllocator pfnAllocator) const = 0;
        virtual TMonster *createMonster(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TMonster *createMonster(const TObjectType &type, TRawIStream *pIStream, int version,
                                        TAllocator pfnAllocator) const = 0;
        virtual TSign *createSign(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TSign *createSign(const TObjectType &type, TRawIStream *pIStream, int version,
                                  TAllocator pfnAllocator) const = 0;
        virtual TFlaggableObject *createFlaggable(const TObjectType &type, TPlayer owner,
                                                  TAllocator pfnAllocator) const = 0;
        virtual TFlaggableObject *createFlaggable(const TObjectType &type, TRawIStream *pIStream, int version,
                                                  TAllocator pfnAllocator) const = 0;
        virtual TMine *createMine(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const = 0;
        virtual TMine *createMine(const TObjectType &type, TRawIStream *pIStream, int version,
                                  TAllocator pfnAllocator) const = 0;
        virtual TAbandonedMine *createAbandonedMine(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TAbandonedMine *createAbandonedMine(const TObjectType &type, TRawIStream *pIStream, int version,
                                                    TAllocator pfnAllocator) const = 0;
        virtual TGenerator *createGenerator(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const = 0;
        virtual TGenerator *createGenerator(const TObjectType &type, TRawIStream *pIStream, int version,
                                            TAllocator pfnAllocator) const = 0;
        virtual TGarrison *createGarrison(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const = 0;
        virtual TGarrison *createGarrison(const TObjectType &type, TRawIStream *pIStream, int version,
                                          TAllocator pfnAllocator) const = 0;
        virtual TGameArtifact *createArtifact(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TGameArtifact *createArtifact(const TObjectType &type, TRawIStream *pIStream, int version,
                                              TAllocator pfnAllocator) const = 0;
        virtual TSpellScroll *createSpellScroll(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TSpellScroll *createSpellScroll(const TObjectType &type, TRawIStream *pIStream, int version,
                                                TAllocator pfnAllocator) const = 0;
        virtual TGameResource *createResource(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TGameResource *createResource(const TObjectType &type, TRawIStream *pIStream, int version,
                                              TAllocator pfnAllocator) const = 0;
        virtual TBlackBox *createBlackBox(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TBlackBox *createBlackBox(const TObjectType &type, TRawIStream *pIStream, int version,
                                          TAllocator pfnAllocator) const = 0;
        virtual TScholar *createScholar(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TScholar *createScholar(const TObjectType &type, TRawIStream *pIStream, int version,
                                        TAllocator pfnAllocator) const = 0;
        virtual TSeersHut *createSeersHut(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TSeersHut *createSeersHut(const TObjectType &type, TRawIStream *pIStream, int version,
                                          TAllocator pfnAllocator) const = 0;
        virtual THolyGrail *createHolyGrail(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual THolyGrail *createHolyGrail(const TObjectType &type, TRawIStream *pIStream, int version,
                                            TAllocator pfnAllocator) const = 0;
        virtual TShrine *createShrine(const TObjectType &type, TAllocator pfnAllocator) const = 0;
        virtual TShrine *createShrine(const TObjectType &type, TRawIStream *pIStream, int version,
                                      TAllocator pfnAllocator) const = 0;
    };

    // -----------------------------------------------------------------------
    // Construction. A new empty map (all cells water, no objects); a map read
    // from a file body of the given format version (GameMapFile.cpp).
    TGameMap(TClient *pClient, const TObjectFactory *pObjectFactory, TSize size, bool bTwoLayer);
    TGameMap(TClient *pClient, const TObjectFactory *pObjectFactory, std::streambuf *pStreamBuf, int version);
    TGameMap(const TGameMap &other);
    TGameMap &operator=(const TGameMap &other);
    ~TGameMap();

    // Properties (the setters' rules are preconditions).
    void setName(const std::string &name);
    void setDesc(const std::string &desc);
    void setDifficulty(TDifficulty difficulty);
    void setPlayers(const TArray<TPlayerInfo, kNumPlayers> &players);
    void setTeamInfo(const TTeamInfo &teamInfo);
    void setRumors(const std::vector<TRumor> &rumors);
    void setTimedEvents(const std::vector<TTimedEvent> &events);
    // The map keeps its own copy; null removes the condition. The condition
    // must be valid on this map.
    void setVictoryCondition(const TVictoryCondition *pCondition);
    void setLossCondition(const TLossCondition *pCondition);

    const std::string &getName() const;
    const std::string &getDesc() const;
    TDifficulty getDifficulty() const;
    const TArray<TPlayerInfo, kNumPlayers> &getPlayers() const;
    const TTeamInfo &getTeamInfo() const;
    const std::vector<TRumor> &getRumors() const;
    const std::vector<TTimedEvent> &getTimedEvents() const;
    const TVictoryCondition *getPVictoryCondition() const;
    const TLossCondition *getPLossCondition() const;

    // Shape and levels. The writing forms of getPLayer give the level whose
    // cells the painting operations change.
    unsigned int getWidth() const;
    unsigned int getHeight() const;
    TSize getSize() const;
    bool isTwoLayer() const;
    const TLayer &getLayer(bool bSecondLayer) const;
    const TLayer &getLayer(unsigned int index) const;
    const TLayer *getPLayer(bool bSecondLayer) const;
    const TLayer *getPLayer(unsigned int index) const;
    TLayer *getPLayer(bool bSecondLayer);
    TLayer *getPLayer(unsigned int index);

    // Objects, reading.
    const TGameObject *getPObject(bool bSecondLayer, TMapLayerObjectID objID) const;
    const TGameObject *getPObject(const TMapObjectRef &ref) const;
    TTilePoint getObjectLoc(bool bSecondLayer, TMapLayerObjectID objID) const;
    TTilePoint getObjectLoc(const TMapObjectRef &ref) const;
    // The cell by which the map file names the object of a reference (a
    // player's main town, a victory or loss condition's target): the first
    // trigger cell of its template as read, which a game folder lacking the
    // image's mask member leaves as a folder with it has it. False when that
    // template has no trigger cell or the cell lies off the object's level:
    // such an object can be no main town and no condition's target.
    bool getReferenceCell(const TMapObjectRef &ref, TTilePoint *pCell) const;
    // The spot test alone (shipyard rule included; no limits, no grail edge).
    bool isValidPlacement(const TGameObject &obj, bool bSecondLayer, unsigned int x, unsigned int y) const;

    // Objects, writing. placeObject stores a copy of obj (the caller keeps
    // obj) and returns its id; a refused limit or spot raises its
    // TPlaceObjectFailure and changes nothing.
    TMapLayerObjectID placeObject(bool bSecondLayer, const TGameObject &obj, unsigned int x, unsigned int y,
                                  TTileExtent *pUpdatedExtent);
    void removeObject(bool bSecondLayer, TMapLayerObjectID objID, TTileExtent *pUpdatedExtent);
    void floatObject(bool bSecondLayer, TMapLayerObjectID objID, TTileExtent *pUpdatedExtent);
    void unfloatObject(bool bSecondLayer, unsigned int x, unsigned int y, TTileExtent *pUpdatedExtent);
    void removeFloatingObject(bool bSecondLayer);
    // After cell (x, y) got a new terrain: removes the objects that may not
    // stay; true (and the merged extent) when it removed any.
    bool onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldTerrainType,
                              TTileExtent *pUpdatedExtent);
    // Drops conditions that no longer find their object.
    void onObjectRemoved();

    // Notices of changes the editor made to heroes and towns on the map.
    void onHeroAdded(const THero &hero);
    void onRemovingHero(const THero &hero);
    void onHeroProtoChanged(THeroClass heroClass, unsigned int oldProtoNum, unsigned int newProtoNum);
    void onHeroClassChanged(THeroClass oldClass, unsigned int oldProtoNum, THeroClass newClass,
                            unsigned int newProtoNum);
    void onHeroOwnerChanged(const THero &hero, TPlayer oldOwner);
    void onTownOwnerChanged(const TTown &town, bool bSecondLayer, TMapLayerObjectID objID, TPlayer oldOwner);

    void addSecondLayer();
    void removeSecondLayer();

    // Creation. createObject returns a new object from the allocator, not yet
    // on the map (the caller owns it); a limit raises a TCreateObjectFailure.
    TGameObject *createObject(const TObjectType &type, TPlayer player, void *(*pfnAllocator)(unsigned int)) const;
    bool canCreate(const TObjectType &type, TPlayer player) const;
    // The clipboard record: a template record then the object's record
    // (GameMapFile.cpp).
    TGameObject *reconstructObject(std::streambuf *pStreamBuf, int version, void *(*pfnAllocator)(unsigned int)) const;
    static void streamObject(std::streambuf *pStreamBuf, const TGameObject &obj);

    // Bookkeeping queries.
    bool isPlayerPresent(TPlayer player) const;
    unsigned int getNumPlayableSlots() const;
    bool isHeroOnMap(THeroID heroID) const;
    // Free prototype numbers of the class, ascending.
    std::set<unsigned int> getAvailableHeroesInClass(THeroClass heroClass) const;
    // Bit p set when player p may receive one more hero.
    unsigned int getAvailableHeroOwnersMask() const;
    const std::set<TMapObjectRef> &getPlayerTownRefs(TPlayer player) const;
    unsigned int getNumTownsOnMap() const;
    bool isGrailOnMap() const;
    unsigned int getNumObelisksOnMap() const;

    // Encodings: the file body (GameMapFile.cpp) and the text export and
    // import (GameMapText.cpp).
    void save(std::streambuf *pStreamBuf) const;
    void exportText(std::ostream *pOStream) const;
    void importText(std::istream *pIStream);

    // The implementation, read-only (the file body, tests).
    const _TImpl &_getImpl() const { return *_m_pImpl; }
    // Whether both maps share one implementation (snapshots, tests).
    bool _sharesImplWith(const TGameMap &other) const { return _m_pImpl.get() == other._m_pImpl.get(); }

private:
    explicit TGameMap(const _TImpl &impl);

    TRefCountingPtr<_TImpl> _m_pImpl;
};

// ---------------------------------------------------------------------------
// One level: a square grid of cells and the table of the objects placed on
// it. A handle over a shared implementation; writing copies only what it
// touches (the implementation, the grid's vector of blocks, the touched 9 x 9
// block, the touched cells' lists, the object table, one object).
class TGameMap::TLayer {
public:
    static const TMapLayerObjectID s_kInvalidObjID = 0;
    static const unsigned int s_kSegmentDim = 9;
    // The most objects that one cell's list holds: placing refuses a spot
    // where a cell is full, and the map file reader refuses a body that
    // piles more onto a cell. It keeps stamping an object into a cell's
    // drawing order a bounded cost, whatever a file holds.
    static constexpr unsigned int s_kMaxObjectsPerCell = 64;

    class _TImpl;

    // One entry of a cell's object list: the object's id and its drawing
    // height there.
    struct _TObjectCellInfo {
        TMapLayerObjectID m_id;
        unsigned int m_height;
    };

    // A small copy-on-write list of a cell; a null pointer is the empty list,
    // so cells without objects or shadows cost no allocation.
    template <class E>
    class _TCowList {
    public:
        typedef std::vector<E> TVector;

        _TCowList() : _m_p(nullptr) {}
        _TCowList(const _TCowList &other) : _m_p(other._m_p)
        {
            if (_m_p != nullptr)
                ++_m_p->m_refCnt;
        }
        _TCowList &operator=(const _TCowList &other)
        {
            if (other._m_p != nullptr)
                ++other._m_p->m_refCnt;
            _release();
            _m_p = other._m_p;
            return *this;
        }
        ~_TCowList() { _release(); }

        // Read access: the vector, or null for the empty list.
        const TVector *getConst() const { return _m_p != nullptr ? &_m_p->m_vector : nullptr; }
        // Write access: makes the list, or this cell's own copy of it.
        TVector *get();
        TVector &operator*() { return *get(); }
        // Releases the list (it must exist); the pointer becomes null.
        void clear()
        {
            CV_ASSERT(_m_p != nullptr);
            _release();
            _m_p = nullptr;
        }
        unsigned int size() const { return _m_p != nullptr ? static_cast<unsigned int>(_m_p->m_vector.size()) : 0; }
        bool isNull() const { return _m_p == nullptr; }
        bool sharesWith(const _TCowList &other) const { return _m_p == other._m_p; }

    private:
        struct _TWrapper {
            unsigned int m_refCnt;
            TVector m_vector;
        };

        void _release()
        {
            if (_m_p != nullptr && --_m_p->m_refCnt == 0)
                delete _m_p;
        }

        _TWrapper *_m_p;
    };

    class TCell {
    public:
        typedef _TCowList<_TObjectCellInfo> _TPObjectCellInfoList;
        typedef _TCowList<TMapLayerObjectID> _TPAObjectID;

        // Water, tile 0, no river, no road, no mirroring, no objects.
        TCell() : _m_bits(eTerrainWater) {}

        TTerrainType getTerrainType() const { return TTerrainType(_m_bits & 0xF); }
        void setTerrainType(TTerrainType type);
        TRiverType getRiverType() const { return TRiverType((_m_bits >> 4) & 0x7); }
        void setRiverType(TRiverType type);
        TRoadType getRoadType() const { return TRoadType((_m_bits >> 7) & 0x7); }
        void setRoadType(TRoadType type);
        unsigned int getTileNum() const { return (_m_bits >> 10) & 0x7F; }
        void setTileNum(unsigned int n) { _setField(10, 0x7F, n); }
        unsigned int getRiverTileNum() const { return (_m_bits >> 17) & 0xF; }
        void setRiverTileNum(unsigned int n) { _setField(17, 0xF, n); }
        unsigned int getRoadTileNum() const { return (_m_bits >> 21) & 0x1F; }
        void setRoadTileNum(unsigned int n) { _setField(21, 0x1F, n); }
        bool getBHFlipped() const { return _getBit(26); }
        void setBHFlipped(bool b) { _setBit(26, b); }
        bool getBVFlipped() const { return _getBit(27); }
        void setBVFlipped(bool b) { _setBit(27, b); }
        bool getBRiverHFlipped() const { return _getBit(28); }
        void setBRiverHFlipped(bool b) { _setBit(28, b); }
        bool getBRiverVFlipped() const { return _getBit(29); }
        void setBRiverVFlipped(bool b) { _setBit(29, b); }
        bool getBRoadHFlipped() const { return _getBit(30); }
        void setBRoadHFlipped(bool b) { _setBit(30, b); }
        bool getBRoadVFlipped() const { return _getBit(31); }
        void setBRoadVFlipped(bool b) { _setBit(31, b); }

        // The whole packed word (bit 0 the least significant).
        uint32_t _getBits() const { return _m_bits; }

        const _TPObjectCellInfoList &_getObjInfo() const { return _m_paObjInfo; }
        _TPObjectCellInfoList &_getPObjInfo() { return _m_paObjInfo; }
        const _TPAObjectID &_getShadows() const { return _m_paShadowIDs; }
        _TPAObjectID &_getPShadows() { return _m_paShadowIDs; }

    private:
        bool _getBit(unsigned int bit) const { return ((_m_bits >> bit) & 1u) != 0; }
        void _setBit(unsigned int bit, bool b) { _m_bits = b ? (_m_bits | (1u << bit)) : (_m_bits & ~(1u << bit)); }
        void _setField(unsigned int shift, uint32_t mask, unsigned int n)
        {
            _m_bits = (_m_bits & ~(mask << shift)) | ((static_cast<uint32_t>(n) & mask) << shift);
        }

        uint32_t _m_bits;
        _TPObjectCellInfoList _m_paObjInfo;
        _TPAObjectID _m_paShadowIDs;
    };

    // Walks the placed objects' ids in placement order.
    class TObjectIDIter {
    public:
        TObjectIDIter(const TLayer *pLayer, TMapLayerObjectID id) : _m_pLayer(pLayer), _m_id(id) {}
        TMapLayerObjectID operator*() const { return _m_id; }
        TObjectIDIter &operator++();
        friend bool operator==(const TObjectIDIter &a, const TObjectIDIter &b)
        {
            return a._m_pLayer == b._m_pLayer && a._m_id == b._m_id;
        }
        friend bool operator!=(const TObjectIDIter &a, const TObjectIDIter &b) { return !(a == b); }

    private:
        const TLayer *_m_pLayer;
        TMapLayerObjectID _m_id;
    };

    explicit TLayer(TGameMap::TSize size);
    TLayer(const TLayer &other);
    TLayer &operator=(const TLayer &other);
    ~TLayer();

    unsigned int getWidth() const;
    unsigned int getHeight() const;
    TGameMap::TSize getSize() const;

    const TCell &getCell(unsigned int x, unsigned int y) const;
    const TCell &getCell(const TTilePoint &p) const { return getCell(p.x(), p.y()); }
    TCell *getPCell(unsigned int x, unsigned int y);
    TCell *getPCell(const TTilePoint &p) { return getPCell(p.x(), p.y()); }
    const TCell *getPCell(unsigned int x, unsigned int y) const { return &getCell(x, y); }
    const TCell *getPCell(const TTilePoint &p) const { return &getCell(p.x(), p.y()); }

    const TGameObject &getObject(TMapLayerObjectID id) const;
    const TGameObject *getPObject(TMapLayerObjectID id) const { return &getObject(id); }
    TGameObject *getPObject(TMapLayerObjectID id);
    TTilePoint getObjectLoc(TMapLayerObjectID id) const;
    TTileExtent getObjectExtent(TMapLayerObjectID id) const;
    TMapLayerObjectID getFloatingObjID() const;
    bool isObjectIDValid(TMapLayerObjectID id) const;

    TMapLayerObjectID getFirstObjectID() const;
    TMapLayerObjectID getLastObjectID() const;
    TMapLayerObjectID getNextObjectID(TMapLayerObjectID id) const;
    TMapLayerObjectID getPrevObjectID(TMapLayerObjectID id) const;
    TObjectIDIter objectIDBegin() const { return TObjectIDIter(this, getFirstObjectID()); }
    TObjectIDIter objectIDEnd() const { return TObjectIDIter(this, s_kInvalidObjID); }
    // Number of placed objects (the floating one not counted).
    unsigned int getNumObjects() const;

    unsigned int getNumObjectIDsAtCell(unsigned int x, unsigned int y) const;
    unsigned int getNumObjectIDsAtCell(const TTilePoint &p) const { return getNumObjectIDsAtCell(p.x(), p.y()); }
    TMapLayerObjectID getObjectIDAtCell(unsigned int x, unsigned int y, unsigned int which) const;
    TMapLayerObjectID getObjectIDAtCell(const TTilePoint &p, unsigned int which) const
    {
        return getObjectIDAtCell(p.x(), p.y(), which);
    }
    // The drawing height of entry which of the cell's object list.
    unsigned int _getObjectHeightAtCell(unsigned int x, unsigned int y, unsigned int which) const;
    unsigned int getNumShadowIDsAtCell(unsigned int x, unsigned int y) const;
    unsigned int getNumShadowIDsAtCell(const TTilePoint &p) const { return getNumShadowIDsAtCell(p.x(), p.y()); }
    TMapLayerObjectID getShadowIDAtCell(unsigned int x, unsigned int y, unsigned int which) const;
    TMapLayerObjectID getShadowIDAtCell(const TTilePoint &p, unsigned int which) const
    {
        return getShadowIDAtCell(p.x(), p.y(), which);
    }

    // For the map and the file body reader only: no placement rule or limit
    // applies here.
    TMapLayerObjectID _placeObject(const TGameObject &obj, const TTilePoint &loc);
    TMapLayerObjectID _placeObject(const TGameObject &obj, unsigned int x, unsigned int y)
    {
        return _placeObject(obj, TTilePoint(x, y));
    }
    void _removeObject(TMapLayerObjectID id);
    void _floatObject(TMapLayerObjectID id);
    void _unfloatObject(const TTilePoint &loc);
    // The first object in the level's order whose template as read has a
    // trigger cell at loc and for which pred holds; 0 when none.
    TMapLayerObjectID _findObject(const TTilePoint &loc, bool (*pred)(const TGameObject &)) const;

    // The footprint rectangle of an object of the given size at loc, clipped
    // to the level.
    TTileExtent _computeObjExtent(const TTilePoint &loc, const TTilePoint &size) const;

    // Copy-on-write probes (tests and benchmarks): whether both levels share
    // their implementation, the block of 9 x 9 cells that holds (x, y), and
    // the object table.
    bool _sharesImplWith(const TLayer &other) const;
    bool _sharesSegmentWith(const TLayer &other, unsigned int x, unsigned int y) const;
    bool _sharesObjectTableWith(const TLayer &other) const;
    // Number of distinct blocks of cells this level holds.
    unsigned int _countDistinctSegments() const;

    const _TImpl &_getImpl() const { return *_m_pImpl; }

private:
    TRefCountingPtr<_TImpl> _m_pImpl;
};

template <class E>
typename TGameMap::TLayer::_TCowList<E>::TVector *TGameMap::TLayer::_TCowList<E>::get()
{
    if (_m_p == nullptr) {
        _m_p = new (std::nothrow) _TWrapper();
        if (_m_p == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
        _m_p->m_refCnt = 1;
    } else if (_m_p->m_refCnt > 1) {
        _TWrapper *pNew = new (std::nothrow) _TWrapper();
        if (pNew == nullptr)
            throw TAllocationFailure(__FILE__, __LINE__);
        pNew->m_refCnt = 1;
        try {
            pNew->m_vector = _m_p->m_vector;
        } catch (...) {
            delete pNew;
            throw;
        }
        --_m_p->m_refCnt;
        _m_p = pNew;
    }
    return &_m_p->m_vector;
}

#endif
