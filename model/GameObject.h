#ifndef CV_MODEL_GAMEOBJECT_H
#define CV_MODEL_GAMEOBJECT_H

// TGameObject, the virtual base of every object that stands on a map, and the
// small value types that objects, towns and the map share (creature stacks,
// armies, resource amounts, primary skill bonuses, secondary skill records).
//
// Readers of object records: every record comes from outside (a map file or
// the clipboard file). A reader never hands a stored value that the model
// cannot hold to an asserting setter; it throws TDamagedRecord (below), which
// makes the whole load fail and leaves whatever the user has open untouched.
// All object readers of the model (ownables, treasures, monsters, black boxes,
// events, timed events, heroes, towns, seer's huts) use this one exception.
// Use the CV_DAMAGED_RECORD(kind, field) macro or the check helpers below.

#include "CoreTypes.h"
#include "Error.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "RawStream.h"

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <map>
#include <string>

// ---------------------------------------------------------------------------
// A stored record that the model cannot accept. It names the kind of record
// ("monster", "black box", "hero", ...) and the field that broke the rules
// ("disposition", "artifact", ...). Derived from TRuntimeError so that every
// catcher of load failures reports it with its message.
class TDamagedRecord : public TRuntimeError {
public:
    // file may be a path (__FILE__): the report names the source file by its
    // name without folders and extension, as the other errors do.
    TDamagedRecord(const char *file, unsigned int line, const char *kind, const char *field);

    const std::string &getKind() const { return _m_kind; }
    const std::string &getField() const { return _m_field; }

private:
    std::string _m_kind;
    std::string _m_field;
};

#define CV_DAMAGED_RECORD(kind, field) TDamagedRecord(__FILE__, __LINE__, (kind), (field))

// Throws TDamagedRecord(kind, field) unless low <= value <= high.
void checkStoredRange(long long value, long long low, long long high, const char *kind, const char *field);
// Throws TDamagedRecord(kind, field) when the text holds any of the bytes in
// forbidden (for example "\t" for messages, "\t\n" for names).
void checkStoredText(const std::string &text, const char *forbidden, const char *kind, const char *field);

// A name cut to maxLen characters as its characters arrive, so that a name of
// any length is never held whole. A name of at most maxLen characters is
// kept as it is: every name the editor writes comes back unchanged. A longer
// one first loses its leading white space (as isspace tells) and then keeps
// its next maxLen characters, so the cut never leaves only blanks of a name
// that had more; a longer name of white space only keeps its first maxLen
// characters, blank as the whole was. Holds at most 2 x maxLen characters.
class TNameCut {
public:
    explicit TNameCut(std::size_t maxLen) : _m_maxLen(maxLen), _m_total(0) {}

    // The next n characters of the name.
    void take(const char *p, std::size_t n);
    // Whether the rest of the name can no longer change the cut.
    bool isSettled() const { return _m_total > _m_maxLen && _m_rest.size() == _m_maxLen; }
    const std::string &name() const;

private:
    std::size_t _m_maxLen;
    std::size_t _m_total; // characters taken so far
    std::string _m_head;  // the first maxLen characters
    std::string _m_rest;  // maxLen characters from the first that is not white space
};

// Small readers and writers of the record encoding for the widths that the
// object records use; the values are converted to and from int.
int readSByte(TRawIStream *pIStream);
unsigned int readUByte(TRawIStream *pIStream);
int readShort(TRawIStream *pIStream);
int readLong(TRawIStream *pIStream);
// A stored text cut to its first maxLen characters; the rest is read past in
// small pieces without being held. Every stored text names its maximum, so
// none is held whole whatever its stored length.
std::string readString(TRawIStream *pIStream, std::size_t maxLen);
// A stored name (a rumour's or a timed event's) cut as TNameCut cuts it; the
// rest is read past without being held.
std::string readName(TRawIStream *pIStream, std::size_t maxLen);
// Reads past a stored text that is not kept.
void skipString(TRawIStream *pIStream);
void skipBytes(TRawIStream *pIStream, unsigned int n);
void writeSByte(TRawOStream *pOStream, int value);
void writeUByte(TRawOStream *pOStream, unsigned int value);
void writeShort(TRawOStream *pOStream, int value);
void writeLong(TRawOStream *pOStream, int value);
void writeString(TRawOStream *pOStream, const std::string &text);
void writeZeros(TRawOStream *pOStream, unsigned int n);

// ---------------------------------------------------------------------------
class TGameObject {
public:
    // Raised by importText when the text does not have the expected form.
    class TImportTextFailure : public std::exception {
    public:
        const char *what() const noexcept override { return "TGameObject::TImportTextFailure"; }
    };

    typedef std::map<TObjectType, unsigned int> TObjectTypeMap;

    explicit TGameObject(const TObjectType &objectType);
    TGameObject(const TGameObject &other);
    TGameObject &operator=(const TGameObject &other);
    virtual ~TGameObject() = 0;

    virtual void importText(std::istream *pIStream);
    virtual TGameObject *clone(void *(*pfnAllocator)(unsigned int)) const = 0;
    virtual void write(TRawOStream *pOStream) const = 0;
    virtual const char *getTypeName() const;
    virtual bool isCustomized() const;
    virtual bool hasText() const;
    virtual void exportText(std::ostream *pOStream) const;

    // Answered by the shared template.
    const TObjectType &getObjectType() const { return _m_objectType->first; }
    std::string getImageName() const { return getObjectType().getImageName(); }
    unsigned int getImageNum() const { return getObjectType().getImageNum(); }
    bool getBCellPlaced(unsigned int x, unsigned int y) const { return getObjectType().getBCellPlaced(x, y); }
    bool getBCellPassable(unsigned int x, unsigned int y) const { return getObjectType().getBCellPassable(x, y); }
    bool getBCellShadow(unsigned int x, unsigned int y) const { return getObjectType().getBCellShadow(x, y); }
    bool getBCellTrigger(unsigned int x, unsigned int y) const { return getObjectType().getBCellTrigger(x, y); }
    TTerrainMask getTerrainMask() const { return getObjectType().getTerrainMask(); }
    TTerrainMask getRecommendedTerrainMask() const { return getObjectType().getRecommendedTerrainMask(); }
    int getType() const { return getObjectType().getType(); }
    int getExtra() const { return getObjectType().getExtra(); }
    TSlotCategory getSlotCategory() const { return getObjectType().getSlotCategory(); }
    bool getBUnderlay() const { return getObjectType().getBUnderlay(); }
    unsigned int getWidth() const { return getObjectType().getWidth(); }
    unsigned int getHeight() const { return getObjectType().getHeight(); }
    bool hasTrigger() const { return getObjectType().hasTrigger(); }
    TPoint<unsigned int> getTriggerLoc() const { return getObjectType().getTriggerLoc(); }

    // The templates in use right now, each with the number of objects using it.
    static const TObjectTypeMap &getObjectTypeMap();

private:
    void _release();

    static TObjectTypeMap &_s_objectTypeMap();

    TObjectTypeMap::iterator _m_objectType;
};

// The message text block of treasures, black boxes, events, monsters and
// signs: the label line kMessageStr + ":", then the text on one line with its
// newlines written as tabs. The import cuts the line to maxLen and turns tabs
// back into newlines; a wrong label throws TGameObject::TImportTextFailure.
void exportMessageBlock(std::ostream *pOStream, const std::string &text);
std::string importMessageBlock(std::istream *pIStream, unsigned int maxLen);
// The same import for callers with a failure of their own: false on a wrong
// or missing label; a missing text line is an empty text.
bool readMessageBlock(std::istream *pIStream, unsigned int maxLen, std::string *pText);
// The name block of heroes, towns and timed events: the label line
// kNameStr + ":", then the name on one line. The import cuts the line to
// maxLen (std::string::npos: no cut) and turns tabs into blanks; false when
// the label is wrong or missing or the name line is missing. Whether the name
// is acceptable is the caller's check.
void exportNameBlock(std::ostream *pOStream, const std::string &name);
bool readNameBlock(std::istream *pIStream, std::string::size_type maxLen, std::string *pName);
// Reads one line (up to a newline, which is dropped); false at the end of
// input. The line is cut to its first maxLen characters as it is read: the
// rest is read past without being held.
bool readTextLine(std::istream *pIStream, std::string *pLine, std::string::size_type maxLen = std::string::npos);
// Reads one line as a name (a rumour's or a timed event's): cut as TNameCut
// cuts it, then every tab made a blank; false at the end of input.
bool readNameLine(std::istream *pIStream, std::string::size_type maxLen, std::string *pName);
// Reads one line; true when it is exactly expected (holding no more of a
// longer line than tells it apart).
bool readExpectedLine(std::istream *pIStream, const std::string &expected);
// Reads one line; true when it is exactly label + ":".
bool readLabelLine(std::istream *pIStream, const char *label);

// ---------------------------------------------------------------------------
class TCreatureStack {
public:
    static const unsigned int s_kMaxQuantity = 9999;

    TCreatureStack() : _m_creatureType(eCreatureNone), _m_quantity(0) {}
    TCreatureStack(TCreatureType type, unsigned int quantity);

    void setCreatureType(TCreatureType type);
    TCreatureType getCreatureType() const { return _m_creatureType; }
    void setQuantity(unsigned int quantity);
    unsigned int getQuantity() const { return _m_quantity; }

    bool isEmpty() const { return _m_creatureType == eCreatureNone || _m_quantity == 0; }

    // Reads one stack record; throws TDamagedRecord naming kind for a stored
    // creature type outside -1..117 or a quantity outside 0..9999.
    void read(TRawIStream *pIStream, const char *kind);

private:
    TCreatureType _m_creatureType;
    unsigned int _m_quantity;
};

bool operator==(const TCreatureStack &a, const TCreatureStack &b);
bool operator!=(const TCreatureStack &a, const TCreatureStack &b);
TRawOStream &operator<<(TRawOStream &os, const TCreatureStack &stack);
TRawIStream &operator>>(TRawIStream &is, TCreatureStack &stack);

// ---------------------------------------------------------------------------
class TArmy : public TArray<TCreatureStack, 7> {
public:
    TArmy() {}
    // Reads the seven stacks; damaged values name kind.
    void read(TRawIStream *pIStream, const char *kind);
    bool isDefault() const;
};

TRawOStream &operator<<(TRawOStream &os, const TArmy &army);
TRawIStream &operator>>(TRawIStream &is, TArmy &army);

// ---------------------------------------------------------------------------
class TResourceQuantities {
public:
    static const int s_kMin = -99999;
    static const int s_kMax = 99999;

    TResourceQuantities();

    void set(TGameResourceType type, int amount);
    int get(TGameResourceType type) const;

    bool isZero() const;
    void read(TRawIStream *pIStream, const char *kind);

    friend bool operator==(const TResourceQuantities &a, const TResourceQuantities &b) { return a._m_amounts == b._m_amounts; }

private:
    TArray<int, 7> _m_amounts;
};

inline bool operator!=(const TResourceQuantities &a, const TResourceQuantities &b) { return !(a == b); }
TRawOStream &operator<<(TRawOStream &os, const TResourceQuantities &q);
TRawIStream &operator>>(TRawIStream &is, TResourceQuantities &q);

// ---------------------------------------------------------------------------
class TPrimarySkillBonuses {
public:
    static const unsigned int s_kMax = 99;

    TPrimarySkillBonuses();

    void set(TPrimarySkill skill, unsigned int bonus);
    unsigned int get(TPrimarySkill skill) const;

    bool isZero() const;
    void read(TRawIStream *pIStream, const char *kind);

    friend bool operator==(const TPrimarySkillBonuses &a, const TPrimarySkillBonuses &b) { return a._m_bonuses == b._m_bonuses; }

private:
    TArray<unsigned int, 4> _m_bonuses;
};

inline bool operator!=(const TPrimarySkillBonuses &a, const TPrimarySkillBonuses &b) { return !(a == b); }
TRawOStream &operator<<(TRawOStream &os, const TPrimarySkillBonuses &b);
TRawIStream &operator>>(TRawIStream &is, TPrimarySkillBonuses &b);

// ---------------------------------------------------------------------------
class TSecondarySkillRecord {
public:
    TSecondarySkillRecord() : _m_type(TSecondarySkill(0)), _m_mastery(eMasteryBasic) {}
    TSecondarySkillRecord(TSecondarySkill type, TSkillMastery mastery);

    void setType(TSecondarySkill type);
    TSecondarySkill getType() const { return _m_type; }
    void setMastery(TSkillMastery mastery);
    TSkillMastery getMastery() const { return _m_mastery; }

    void read(TRawIStream *pIStream, const char *kind);

private:
    TSecondarySkill _m_type;
    TSkillMastery _m_mastery;
};

bool operator==(const TSecondarySkillRecord &a, const TSecondarySkillRecord &b);
inline bool operator!=(const TSecondarySkillRecord &a, const TSecondarySkillRecord &b) { return !(a == b); }
TRawOStream &operator<<(TRawOStream &os, const TSecondarySkillRecord &r);
TRawIStream &operator>>(TRawIStream &is, TSecondarySkillRecord &r);

#endif
