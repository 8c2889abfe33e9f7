#ifndef CV_MODEL_OBJECTTYPE_H
#define CV_MODEL_OBJECTTYPE_H

// Object templates: the image, the 8 x 6 footprint with the cells' roles,
// terrains, object type number, subtype, palette category and underlay
// flag of everything that can stand on a map; the template tables read from
// the game's data ("objects.txt", "objtmplt.txt", "heroes.txt"); the image
// masks (".msk"); and the object palette's slot rules.
//
// Templates come from outside in three ways: template table members, map
// files and the clipboard file. Every reader applies the same checks
// (TObjectType::checkStoredFields and the mask checks) and refuses a bad
// template with TObjectType::TBadTemplate, so no stored value ever reaches an
// asserting setter.

#include "Assert.h"
#include "CoreTypes.h"
#include "Error.h"
#include "UniqueSet.h"

#include <bitset>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class TRawOStream;
class TRawIStream;
class TTextResource;

enum TTerrainType : int {
    eTerrainDirt = 0,
    eTerrainSand,
    eTerrainGrass,
    eTerrainSnow,
    eTerrainSwamp,
    eTerrainRough,
    eTerrainSubterranean,
    eTerrainLava,
    eTerrainWater,
    eTerrainRock
};
const int kNumTerrainTypes = 10;
typedef std::bitset<kNumTerrainTypes> TTerrainMask;

enum TSlotCategory : int {
    eCategoryGeneric = 0,
    eCategoryTowns = 1,
    eCategoryMonsters = 2,
    eCategoryHeroes = 3,
    eCategoryArtifacts = 4,
    eCategoryTreasures = 5
};
const int kNumSlotCategories = 6;

// The object palette's slots: 0..8 one per terrain (dirt .. water), then
// all-terrain, towns, monsters, heroes, artifacts, treasures.
enum TObjectSlot : int {
    eSlotAllTerrain = 9,
    eSlotTowns = 10,
    eSlotMonsters = 11,
    eSlotHeroes = 12,
    eSlotArtifacts = 13,
    eSlotTreasures = 14
};
const int kNumObjectSlots = 15;

const unsigned int kMaxObjWidth = 8;
const unsigned int kMaxObjHeight = 6;

class TObjectType {
public:
    typedef std::bitset<48> TCellMask;

    // A template that no reader may accept: a bad template line, a bad
    // stored record, a bad table count or a bad mask member. Its message
    // names the member (and the table line) or, for a stored record, is
    // reported with where the record stands, so it carries no source file
    // and line of its own.
    class TBadTemplate : public TRuntimeError {
    public:
        explicit TBadTemplate(const std::string &message) : TRuntimeError(message) {}
    };

    // Where an image's size and cells come from.
    enum TMaskSource {
        eOwnMask,     // its own mask member
        eDefaultMask, // its own is missing from the sprite archive: "default.msk" stands in
        eNoMask       // its own and "default.msk" are missing: no size and no cells
    };

    struct _TImageInfo {
        unsigned int width = 0;
        unsigned int height = 0;
        TCellMask placed;
        TCellMask shadow;
        TMaskSource source = eOwnMask;
    };

    TObjectType();

    TObjectType &setImageName(const std::string &name);
    std::string getImageName() const;
    unsigned int getImageNum() const { return _m_imageNum; }
    // The name of an image's mask member: the image name with its extension
    // (from the last '.') replaced by ".msk", or ".msk" appended.
    static std::string maskMemberOf(const std::string &imageName);
    // Where the image's size and cells come from. Unless from its own mask
    // member, they may differ from the footprint the image was made for:
    // the stand-in's of "default.msk", or none at all when that is missing
    // too.
    TMaskSource getMaskSource() const;
    bool hasStandInMask() const { return getMaskSource() != eOwnMask; }
    // Whether any image named in this run has no footprint of its own in
    // effect: its mask member is missing ("default.msk" stands in, or
    // nothing does), or its mask places no cell. Objects of other images
    // are stamped in cells of their own footprint, trigger cells included.
    static bool anyLooseFootprint();
    unsigned int getWidth() const { return _m_width; }
    unsigned int getHeight() const { return _m_height; }

    bool getBCellPlaced(unsigned int x, unsigned int y) const { return _m_placedMask[_getBitPos(x, y)]; }
    bool getBCellPassable(unsigned int x, unsigned int y) const { return _m_passableMask[_getBitPos(x, y)]; }
    bool getBCellShadow(unsigned int x, unsigned int y) const { return _m_shadowMask[_getBitPos(x, y)]; }
    bool getBCellTrigger(unsigned int x, unsigned int y) const { return _m_triggerMask[_getBitPos(x, y)]; }

    TObjectType &setBCellPassable(unsigned int x, unsigned int y, bool value);
    TObjectType &setBCellTrigger(unsigned int x, unsigned int y, bool value);
    TObjectType &_setPassableMask(const TCellMask &mask);
    TObjectType &_setTriggerMask(const TCellMask &mask);
    // The masks in effect: passable completed with every cell the image
    // does not place, trigger cut to impassable cells. Placement, drawing
    // and blocking go by these.
    const TCellMask &_getPassableMask() const { return _m_passableMask; }
    const TCellMask &_getTriggerMask() const { return _m_triggerMask; }
    // The masks a record or a text line of the template holds, and by which
    // templates are told apart: those in effect when the image has its own
    // mask member; with a stand-in, the masks as they were given (read),
    // since the stand-in's cells say nothing of the image's own footprint
    // and completing or cutting by them would lose the template's blocking
    // cells and entrances at the next save.
    const TCellMask &getStoredPassableMask() const { return _m_storedPassableMask; }
    const TCellMask &getStoredTriggerMask() const { return _m_storedTriggerMask; }
    // The first cell of the stored trigger mask, as getTriggerLoc() gives
    // the first cell in effect; (8, 6) when there is none.
    TPoint<unsigned int> getStoredTriggerLoc() const { return _firstCellOf(_m_storedTriggerMask); }
    // Whether the stored trigger mask has a cell: what a map file names the
    // template's objects by when it refers to one (a main town, a condition's
    // target), whatever game folder reads it.
    bool hasStoredTrigger() const { return _m_storedTriggerMask.any(); }

    TObjectType &setTerrainMask(const TTerrainMask &mask);
    const TTerrainMask &getTerrainMask() const { return _m_terrainMask; }
    TObjectType &setRecommendedTerrainMask(const TTerrainMask &mask);
    const TTerrainMask &getRecommendedTerrainMask() const { return _m_recommendedTerrainMask; }

    TObjectType &setType(int type) { _m_type = type; return *this; }
    int getType() const { return _m_type; }
    TObjectType &setExtra(int extra) { _m_extra = extra; return *this; }
    int getExtra() const { return _m_extra; }
    TObjectType &setSlotCategory(TSlotCategory category);
    TSlotCategory getSlotCategory() const { return _m_slotCategory; }
    TObjectType &setBUnderlay(bool underlay) { _m_bUnderlay = underlay; return *this; }
    bool getBUnderlay() const { return _m_bUnderlay; }

    bool hasTrigger() const { return _m_bHasTrigger; }
    const TPoint<unsigned int> &getTriggerLoc() const { return _m_triggerLoc; }

    // Footprint cell (x, y) is bit 47 - 8y - x.
    static unsigned int _getBitPos(unsigned int x, unsigned int y) { return 47 - 8 * y - x; }

    // The checks every reader applies to stored fields before using them:
    // an image name of 1..255 printable characters without blanks, type
    // 0..164, extra within its type's range, category 0..5, no rock, and
    // recommended terrains within the allowed ones. Returns an empty string
    // when the fields are acceptable, else what is wrong.
    static std::string checkStoredFields(const std::string &imageName, const TTerrainMask &allowed,
                                         const TTerrainMask &recommended, long long type, long long extra,
                                         long long category);
    // The range of extra for a type number, when the type restricts it.
    static bool extraRange(int type, int *pMin, int *pMax);

    // Reads the nine fields of a template line; on a fault returns what is
    // wrong and leaves *out unchanged. The mask fields must be exactly 48
    // (cells) or 9 (terrains) characters of '0' and '1'.
    static std::string readLine(std::istream &is, TObjectType *out);

    // What the masks say of each image, parallel to getImageNameSet().
    static std::vector<_TImageInfo> &_getAImageInfo();
    // Forgets every image of this run, so that the next template naming an
    // image reads its mask again, as at start-up. Only for a caller about to
    // reload every template it keeps (the start-up benchmark): a template
    // made before keeps an image number that no longer names its image.
    static void _forgetImages();

private:
    // The first cell of a mask, scanning y from 0 and within a row x from 0
    // (the anchor first); (8, 6) when the mask is empty.
    static TPoint<unsigned int> _firstCellOf(const TCellMask &mask);

    unsigned int _m_imageNum;
    TCellMask _m_passableMask;
    TCellMask _m_triggerMask;
    TTerrainMask _m_terrainMask;
    TTerrainMask _m_recommendedTerrainMask;
    int _m_type;
    int _m_extra;
    TSlotCategory _m_slotCategory;
    bool _m_bUnderlay;
    bool _m_bHasTrigger;
    TPoint<unsigned int> _m_triggerLoc;
    unsigned int _m_width;
    unsigned int _m_height;
    TCellMask _m_placedMask;
    TCellMask _m_shadowMask;
    // What records and text lines hold (see getStoredPassableMask).
    TCellMask _m_storedPassableMask;
    TCellMask _m_storedTriggerMask;
};

namespace std {
template <>
struct less<TObjectType> {
    bool operator()(const TObjectType &a, const TObjectType &b) const;
};
} // namespace std

// The binary record (46 + name length bytes) and the text line.
TRawOStream &operator<<(TRawOStream &os, const TObjectType &t);
TRawIStream &operator>>(TRawIStream &is, TObjectType &t);
std::ostream &operator<<(std::ostream &os, const TObjectType &t);
// Sets failbit and leaves the template unchanged on a bad line.
std::istream &operator>>(std::istream &is, TObjectType &t);

// The image registry of this run (image numbers are never stored): the
// image names in first-use order, image n being entry n.
TUniqueSet<std::string> &getImageNameSet();

// Number of distinct image names given to setImageName in this run, and
// the name of an image number ("" when unknown).
unsigned int getNumImageNames();
std::string getImageNameOf(unsigned int imageNum);

class TObjectTypeTable {
public:
    typedef std::vector<TObjectType>::iterator iterator;
    typedef std::vector<TObjectType>::const_iterator const_iterator;

    TObjectTypeTable() {}
    explicit TObjectTypeTable(unsigned int n) : _m_types(n) {}
    explicit TObjectTypeTable(const char *fileName) { load(fileName); }

    // Reads a template table member: line 0 the count n (a decimal number,
    // at most the number of lines that follow), lines 1..n the templates.
    // Throws TRuntimeError "Unable to load \"name\"." when the member is
    // missing and TObjectType::TBadTemplate naming the member and line for
    // any bad line; the table is left as it was.
    void load(const char *fileName);
    // The same, for a table whose entries others refer to: the member must
    // hold exactly the table's present size of templates, which are then
    // assigned in place (no entry moves).
    void loadInPlace(const char *fileName);
    // load() from a member already at hand (memberName names it in errors).
    void loadFrom(const TTextResource &member, const char *memberName);

    TObjectType &operator[](unsigned int i) { return _m_types[i]; }
    const TObjectType &operator[](unsigned int i) const { return _m_types[i]; }
    unsigned int size() const { return static_cast<unsigned int>(_m_types.size()); }
    iterator begin() { return _m_types.begin(); }
    iterator end() { return _m_types.end(); }
    const_iterator begin() const { return _m_types.begin(); }
    const_iterator end() const { return _m_types.end(); }
    void push_back(const TObjectType &t) { _m_types.push_back(t); }
    void resize(unsigned int n) { _m_types.resize(n); }

private:
    static std::vector<TObjectType> _read(const char *fileName);
    static std::vector<TObjectType> _read(const TTextResource &member, const char *fileName);
    std::vector<TObjectType> _m_types;
};

// The object palette's table, filled from "objects.txt" by loadObjectTypeTable.
extern TObjectTypeTable *const kObjectTypeTable;
void loadObjectTypeTable();

// The map writer's table, which every save writes first: filled from
// "objtmplt.txt" by loadMapTemplateTable, which start-up calls with the
// other tables, so that a damaged member stops start-up before any map is
// opened rather than failing the save of a map that was edited. Asserts that
// it was loaded.
const TObjectTypeTable &mapTemplateTable();
void loadMapTemplateTable();

class TObjectSlotTraits {
public:
    constexpr TObjectSlotTraits() {}
    virtual ~TObjectSlotTraits() {}
    virtual bool contains(const TObjectType &t) const = 0;
};

class TTerrainSlotTraits : public TObjectSlotTraits {
public:
    // One of the nine terrains an object can be listed under (not rock).
    constexpr explicit TTerrainSlotTraits(TTerrainType t)
        : _m_terrain((CV_ASSERT(t >= eTerrainDirt && t < eTerrainRock), t))
    {
    }
    bool contains(const TObjectType &t) const override;

private:
    TTerrainType _m_terrain;
};

class TAllTerrainSlotTraits : public TObjectSlotTraits {
public:
    constexpr TAllTerrainSlotTraits() {}
    bool contains(const TObjectType &t) const override;
};

class TCategorySlotTraits : public TObjectSlotTraits {
public:
    // A palette category of its own (not the generic one, which the
    // terrain slots share).
    constexpr explicit TCategorySlotTraits(TSlotCategory c)
        : _m_category((CV_ASSERT(c > eCategoryGeneric && c < kNumSlotCategories), c))
    {
    }
    bool contains(const TObjectType &t) const override;

private:
    TSlotCategory _m_category;
};

extern const TObjectSlotTraits *const apObjectSlotTraits[kNumObjectSlots];

bool objectTypeInSlot(const TObjectType &t, TObjectSlot slot);

// The templates the object palette lists in a slot, in its order: those of
// the palette's table that belong to the slot, in table order, and in the
// hero slot then the templates of the hero classes and the random hero.
std::vector<const TObjectType *> objectSlotTemplates(TObjectSlot slot);

struct TObjectTypeInSlotPred {
    typedef TObjectType first_argument_type;
    typedef TObjectSlot second_argument_type;
    typedef bool result_type;
    bool operator()(const TObjectType &t, TObjectSlot slot) const { return objectTypeInSlot(t, slot); }
};

#endif
