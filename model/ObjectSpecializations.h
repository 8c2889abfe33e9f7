#ifndef CV_MODEL_OBJECTSPECIALIZATIONS_H
#define CV_MODEL_OBJECTSPECIALIZATIONS_H

// The objects with few properties of their own: ownable adventure buildings
// (shipyards, mines, lighthouses, abandoned mines, creature generators,
// garrisons), treasures (artifacts, spell scrolls, resources), generic
// objects, the owner base of heroes and towns, signs and ocean bottles,
// scholars, the holy grail and shrines; and the name tables of mines,
// generators, garrisons, creature banks and monoliths.

#include "GameObject.h"

#include <bitset>
#include <string>

// ---------------------------------------------------------------------------
// An adventure building that a hero flags by visiting it.
class TFlaggableObject : public virtual TGameObject {
public:
    TFlaggableObject(const TObjectType &objectType, TPlayer owner);
    TFlaggableObject(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setOwner(TPlayer owner) { _m_owner = owner; }
    TPlayer getOwner() const { return _m_owner; }

    void write(TRawOStream *pOStream) const override;

protected:
    // For TAbandonedMine, which has no flaggable record: owner none, nothing read.
    struct TNoRecord {};
    TFlaggableObject(const TObjectType &objectType, TNoRecord);

private:
    TPlayer _m_owner;
};

class TMine : public TFlaggableObject {
public:
    static const int s_kNumMineTypes = 8;
    static const char *s_akMineTypeTraits[s_kNumMineTypes];

    explicit TMine(const TObjectType &objectType, TPlayer owner = ePlayerNone);
    TMine(const TObjectType &objectType, TRawIStream *pIStream, int version);

    const char *getTypeName() const override;

    static void initializeTypeTraitsTable();

protected:
    TMine(const TObjectType &objectType, TNoRecord);
};

class TAbandonedMine : public TMine {
public:
    typedef std::bitset<7> TResourceSet;
    static const TResourceSet _s_kabDefaultPotentialResource;

    explicit TAbandonedMine(const TObjectType &objectType);
    TAbandonedMine(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setBIsPotentialResource(TGameResourceType type, bool value);
    bool getBIsPotentialResource(TGameResourceType type) const;
    unsigned int getNumPotentialResources() const { return static_cast<unsigned int>(_m_abPotentialResource.count()); }

    bool isCustomized() const override;
    void write(TRawOStream *pOStream) const override;

private:
    TResourceSet _m_abPotentialResource;
};

class TGenerator : public TFlaggableObject {
public:
    typedef int TGenerator1Type;
    typedef int TGenerator4Type;
    static const int s_kNumGenerator1Types = 59;
    static const int s_kNumGenerator4Types = 2;

    struct TGeneratorTypeTraits {
        bool m_bOwnable;
        const char *m_name;
    };
    static TGeneratorTypeTraits *const s_akGenerator1TypeTraits;
    static TGeneratorTypeTraits *const s_akGenerator4TypeTraits;

    explicit TGenerator(const TObjectType &objectType, TPlayer owner = ePlayerNone);
    TGenerator(const TObjectType &objectType, TRawIStream *pIStream, int version);

    TGenerator1Type getGenerator1Type() const;
    TGenerator4Type getGenerator4Type() const;
    const TGeneratorTypeTraits &getGeneratorTypeTraits() const;

    const char *getTypeName() const override;

    static void initializeTypeTraitsTables();

private:
    void _forceOwnerOfUnownableType();
};

class TGarrison : public TFlaggableObject {
public:
    static const int s_kNumTypes = 2;
    static const char *s_akTypeTraits[s_kNumTypes];

    explicit TGarrison(const TObjectType &objectType, TPlayer owner = ePlayerNone);
    TGarrison(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setArmy(const TArmy &army) { _m_army = army; }
    const TArmy &getArmy() const { return _m_army; }

    int getType() const { return getExtra(); }
    const char *getTypeTraits() const;
    const char *getTypeName() const override;
    bool isCustomized() const override;
    void write(TRawOStream *pOStream) const override;

    static void initializeTypeTraitsTable();

private:
    TArmy _m_army;
};

// ---------------------------------------------------------------------------
// A treasure carries a message and an optional custom army of guardians.
class TTreasure : public virtual TGameObject {
public:
    static const unsigned int s_kMaxMessageLen = 300;

    explicit TTreasure(const TObjectType &objectType);
    TTreasure(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setMessage(const std::string &message);
    const std::string &getMessage() const { return _m_message; }
    void setBCustomGuardians(bool value) { _m_bCustomGuardians = value; }
    bool getBCustomGuardians() const { return _m_bCustomGuardians; }
    void setGuardians(const TArmy &guardians) { _m_guardians = guardians; }
    const TArmy &getGuardians() const { return _m_guardians; }

    void importText(std::istream *pIStream) override;
    void write(TRawOStream *pOStream) const override;
    bool isCustomized() const override;
    bool hasText() const override;
    void exportText(std::ostream *pOStream) const override;

protected:
    // Reads the treasure record; kind names the record in a TDamagedRecord.
    void read(TRawIStream *pIStream, int version, const char *kind = "treasure");

private:
    std::string _m_message;
    bool _m_bCustomGuardians;
    TArmy _m_guardians;
};

class TGameArtifact : public TTreasure {
public:
    explicit TGameArtifact(const TObjectType &objectType);
    TGameArtifact(const TObjectType &objectType, TRawIStream *pIStream, int version);

    TArtifact getArtifactType() const { return TArtifact(getExtra()); }
    const char *getTypeName() const override;
};

class TSpellScroll : public TTreasure {
public:
    static const SpellID s_kDefaultSpell = SpellID(15);

    explicit TSpellScroll(const TObjectType &objectType);
    TSpellScroll(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setSpell(SpellID spell);
    SpellID getSpell() const { return _m_spell; }

    bool isCustomized() const override;
    void write(TRawOStream *pOStream) const override;

private:
    SpellID _m_spell;
};

class TGameResource : public TTreasure {
public:
    static const unsigned int s_kMaxQuantity = 99999;

    explicit TGameResource(const TObjectType &objectType);
    TGameResource(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setQuantity(unsigned int quantity);
    unsigned int getQuantity() const { return _m_quantity; }
    TGameResourceType getResourceType() const { return TGameResourceType(getExtra()); }

    const char *getTypeName() const override;
    bool isCustomized() const override;
    void write(TRawOStream *pOStream) const override;

private:
    unsigned int _m_quantity;
};

// ---------------------------------------------------------------------------
// Every object type without a class of its own; it stores nothing.
class TGenericObject : public virtual TGameObject {
public:
    explicit TGenericObject(const TObjectType &objectType);
    TGenericObject(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void write(TRawOStream *pOStream) const override;
    const char *getTypeName() const override;
};

// The owner of the objects that make up a player's forces (heroes, towns).
class TPlayableObject : public virtual TGameObject {
public:
    explicit TPlayableObject(const TObjectType &objectType, TPlayer owner = ePlayerNone);
    // Reads the owner byte; kind names the record ("hero", "town") in a
    // TDamagedRecord for an owner outside -1..7.
    TPlayableObject(const TObjectType &objectType, TRawIStream *pIStream, int version, const char *kind = "playable object");

    void setOwner(TPlayer owner) { _m_owner = owner; }
    TPlayer getOwner() const { return _m_owner; }

    void write(TRawOStream *pOStream) const override;

private:
    TPlayer _m_owner;
};

// ---------------------------------------------------------------------------
class TSign : public virtual TGameObject {
public:
    static const unsigned int s_kMaxTextLen = 150;

    explicit TSign(const TObjectType &objectType);
    TSign(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setText(const std::string &text);
    const std::string &getText() const { return _m_text; }

    void importText(std::istream *pIStream) override;
    void write(TRawOStream *pOStream) const override;
    bool isCustomized() const override;
    bool hasText() const override { return true; }
    void exportText(std::ostream *pOStream) const override;

private:
    std::string _m_text;
};

class TScholar : public virtual TGameObject {
public:
    enum TRewardType { eRewardRandom = -1, eRewardPrimarySkill = 0, eRewardSecondarySkill = 1, eRewardSpell = 2 };
    static const int s_kNumRewardTypes = 3;

    explicit TScholar(const TObjectType &objectType);
    TScholar(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setRewardType(TRewardType type);
    TRewardType getRewardType() const { return _m_rewardType; }
    void setPrimarySkill(TPrimarySkill skill);
    TPrimarySkill getPrimarySkill() const { return _m_primarySkill; }
    void setSecondarySkill(TSecondarySkill skill);
    TSecondarySkill getSecondarySkill() const { return _m_secondarySkill; }
    void setSpell(SpellID spell);
    SpellID getSpell() const { return _m_spell; }

    bool isCustomized() const override;
    void write(TRawOStream *pOStream) const override;

private:
    TRewardType _m_rewardType;
    TPrimarySkill _m_primarySkill;
    TSecondarySkill _m_secondarySkill;
    SpellID _m_spell;
};

class THolyGrail : public virtual TGameObject {
public:
    static const unsigned int s_kMaxRadius = 127;

    explicit THolyGrail(const TObjectType &objectType);
    THolyGrail(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setRadius(unsigned int radius);
    unsigned int getRadius() const { return _m_radius; }

    bool isCustomized() const override;
    void write(TRawOStream *pOStream) const override;

private:
    unsigned int _m_radius;
};

class TShrine : public virtual TGameObject {
public:
    explicit TShrine(const TObjectType &objectType);
    TShrine(const TObjectType &objectType, TRawIStream *pIStream, int version);

    int getSpellLevel() const;
    void setSpell(SpellID spell);
    SpellID getSpell() const { return _m_spell; }
    // Whether spell fits this shrine: of the shrine's level and of some school.
    bool spellFits(SpellID spell) const;

    bool isCustomized() const override;
    void write(TRawOStream *pOStream) const override;

private:
    SpellID _m_spell;
};

// ---------------------------------------------------------------------------
// Name tables read at start-up.
const int kNumCreatureBankTypes = 7;
const int kNumMonolithTypes = 3;
const int kNumOneWayMonolithTypes = 3;
extern const char *akCreatureBankTypeTraits[kNumCreatureBankTypes];
extern const char *akMonolithTypeTraits[kNumMonolithTypes];
extern const char *akOneWayMonolithTypeTraits[kNumOneWayMonolithTypes];

void InitializeCreatureBankTypeTraitsTable();
void InitializeMonolithTypeTraitsTables();

#endif
