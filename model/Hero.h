#ifndef CV_MODEL_HERO_H
#define CV_MODEL_HERO_H

// Heroes on the map: a hero of a fixed class (TNonRandomHero), a hero the game
// chooses (TRandomHero) and a prison holding a hero (TPrison). An object keeps
// only which individual hero it is and the values the designer overrides;
// everything else comes from the hero's prototype in the class tables that
// THero::initialize() builds at start-up.

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "CoreTypes.h"
#include "GameObject.h"
#include "ObjectSpecializations.h"

// The default and custom values of one individual hero.
class THeroPrototype {
public:
    typedef std::map<TSecondarySkill, TSkillMastery> TSecondarySkills;

    // The 18 equipped slots and the backpack.
    class TArtifactContainer {
    public:
        typedef std::vector<TArtifact> TBackpack;

        TArtifactContainer();

        TArtifact getSlot(TArtifactSlot slot) const;
        // Slot 0..17, artifact 0..126 allowed in that slot (a slot is emptied
        // only by starting from a new container).
        void setSlot(TArtifactSlot slot, TArtifact artifact);

        const TBackpack &getBackpack() const { return _m_backpack; }
        TBackpack *getPBackpack() { return &_m_backpack; }
        void setBackpack(const TBackpack &backpack);

        friend bool operator==(const TArtifactContainer &a, const TArtifactContainer &b);
        friend bool operator!=(const TArtifactContainer &a, const TArtifactContainer &b) { return !(a == b); }

    private:
        TArray<TArtifact, kNumArtifactSlots> _m_slots;
        TBackpack _m_backpack;
    };

    static const unsigned int s_kMaxNameLen = 12;
    static const unsigned int s_kMaxSecSkills = 8;
    static const unsigned int s_kMaxBackpackSize = 64;

    THeroPrototype();
    THeroPrototype(const std::string &name, int portrait, const TSecondarySkills &skills,
                   const TArtifactContainer &artifacts);

    const std::string &getName() const { return _m_name; }
    int getPortrait() const { return _m_portrait; }
    const TSecondarySkills &getSecondarySkills() const { return _m_secondarySkills; }
    const TArmy &getArmy() const { return _m_army; }
    const TArtifactContainer &getArtifacts() const { return _m_artifacts; }

    void setName(const std::string &name);
    void setPortrait(int portrait) { _m_portrait = portrait; }
    void setSecondarySkills(const TSecondarySkills &skills);
    void setArmy(const TArmy &army) { _m_army = army; }
    void setArtifacts(const TArtifactContainer &artifacts);

    // Whether a name could be stored: at most 12 characters, no newline or tab.
    static bool isValidName(const std::string &name);

private:
    std::string _m_name;
    int _m_portrait;
    TSecondarySkills _m_secondarySkills;
    TArmy _m_army;
    TArtifactContainer _m_artifacts;
};

class THero : public TPlayableObject {
public:
    // Per hero class 0..15 and the random class 16: its template, its first
    // individual hero, its town type, its name and its prototypes.
    struct TClassTraits {
        const TObjectType &m_objType;
        THeroID m_firstHero;
        TTownType m_townType;
        const char *m_name;
        unsigned int m_numPrototypes;
        const THeroPrototype *m_aPrototypes;
    };

    static const int kNumClassTraits = kNumHeroClasses + 1;
    static TClassTraits s_akClassTraits[kNumClassTraits];

    // Name tables filled by initialize().
    static const char *s_akPrimarySkillTraits[kNumPrimarySkills];
    static const char *s_akSecondarySkillTraits[kNumSecSkills];
    static const char *s_akSkillMasteryTraits[kNumMasteries];

    static const int s_kMaxExperience = 99999999;
    static const int s_kMaxPatrol = 127;

    // Builds the class tables from the game data; once, at start-up, after
    // the interface texts, the rules tables and the object type table.
    static void initialize();

    virtual ~THero() = 0;

    // Effective values: the custom value when its flag is set, else the
    // prototype's.
    const std::string &getName() const;
    int getPortrait() const;
    const THeroPrototype::TSecondarySkills &getSecondarySkills() const;
    const TArmy &getArmy() const;
    const THeroPrototype::TArtifactContainer &getArtifacts() const;

    const std::string &getDefaultName() const { return _getPrototype().getName(); }
    int getDefaultPortrait() const { return _getPrototype().getPortrait(); }
    const THeroPrototype::TSecondarySkills &getDefaultSecondarySkills() const { return _getPrototype().getSecondarySkills(); }
    const TArmy &getDefaultArmy() const { return _getPrototype().getArmy(); }
    const THeroPrototype::TArtifactContainer &getDefaultArtifacts() const { return _getPrototype().getArtifacts(); }

    const std::string &getCustomName() const { return _m_custom.getName(); }
    int getCustomPortrait() const { return _m_custom.getPortrait(); }
    const THeroPrototype::TSecondarySkills &getCustomSecondarySkills() const { return _m_custom.getSecondarySkills(); }
    const TArmy &getCustomArmy() const { return _m_custom.getArmy(); }
    const THeroPrototype::TArtifactContainer &getCustomArtifacts() const { return _m_custom.getArtifacts(); }

    void setName(const std::string &name) { _m_custom.setName(name); }
    // A portrait of the portrait table, 0..129.
    void setPortrait(int portrait);
    void setSecondarySkills(const THeroPrototype::TSecondarySkills &skills) { _m_custom.setSecondarySkills(skills); }
    void setArmy(const TArmy &army) { _m_custom.setArmy(army); }
    void setArtifacts(const THeroPrototype::TArtifactContainer &artifacts) { _m_custom.setArtifacts(artifacts); }

    bool getBCustomName() const { return _getFlag(kCustomName); }
    bool getBCustomPortrait() const { return _getFlag(kCustomPortrait); }
    bool getBCustomSecondarySkills() const { return _getFlag(kCustomSkills); }
    bool getBCustomArmy() const { return _getFlag(kCustomArmy); }
    bool getBCustomArtifacts() const { return _getFlag(kCustomArtifacts); }
    void setBCustomName(bool b) { _setFlag(kCustomName, b); }
    void setBCustomPortrait(bool b) { _setFlag(kCustomPortrait, b); }
    void setBCustomSecondarySkills(bool b) { _setFlag(kCustomSkills, b); }
    void setBCustomArmy(bool b) { _setFlag(kCustomArmy, b); }
    void setBCustomArtifacts(bool b) { _setFlag(kCustomArtifacts, b); }

    int getExperience() const { return _m_experience; }
    void setExperience(int experience);
    bool getBGroupedFormation() const { return _m_bGroupedFormation; }
    void setBGroupedFormation(bool b) { _m_bGroupedFormation = b; }
    int getPatrol() const { return _m_patrol; }
    // -1 (none) or a radius up to 127: the record keeps one signed byte.
    void setPatrol(int patrol);
    static int getDefaultExperience() { return 0; }
    static bool getDefaultBGroupedFormation() { return false; }
    static int getDefaultPatrol() { return -1; }

    const TClassTraits &getClassTraits() const;
    unsigned int getProtoNum() const { return _m_protoNum; }
    virtual void setProtoNum(unsigned int protoNum);
    virtual THeroClass getClass() const = 0;
    // The hero's THeroID (0..127); -1 for a random hero.
    THeroID getIndivID() const;

    bool getBHasArtifact(TArtifact artifact) const;

    void importText(std::istream *pIStream) override;
    void write(TRawOStream *pOStream) const override;
    bool isCustomized() const override;
    bool hasText() const override;
    void exportText(std::ostream *pOStream) const override;

protected:
    THero(const TObjectType &objType, TPlayer owner, unsigned int protoNum);
    THero(const THero &other);
    // Reads the owner and the hero record; the hero id is kept for the
    // subclass to turn into its prototype number (see _storedHeroID).
    THero(const TObjectType &objType, TRawIStream *pIStream, int version, const char *kind);

    void protectedSetProtoNum(unsigned int protoNum) { _m_protoNum = protoNum; }
    // The hero id byte of the record, before the class turns it into a
    // prototype number.
    int _storedHeroID() const { return _m_storedHeroID; }
    // After reading a fixed-class hero or a prison: a hero without a custom
    // portrait shows its class's first portrait.
    void _defaultPortraitAfterRead();

private:
    enum { kCustomName = 1, kCustomPortrait = 2, kCustomSkills = 4, kCustomArmy = 8, kCustomArtifacts = 16 };

    THero &operator=(const THero &);
    bool _getFlag(unsigned char bit) const { return (_m_flags & bit) != 0; }
    void _setFlag(unsigned char bit, bool b) { _m_flags = b ? (_m_flags | bit) : (_m_flags & ~bit); }
    const THeroPrototype &_getPrototype() const;
    // The name takes part in the text only when it holds something the
    // import can read back (a blank custom name has no text).
    bool _hasNameText() const;
    void _read(TRawIStream *pIStream, const char *kind);

    unsigned char _m_flags;
    THeroPrototype _m_custom;
    unsigned int _m_protoNum;
    int _m_experience;
    bool _m_bGroupedFormation;
    int _m_patrol;
    int _m_storedHeroID;
};

class TNonRandomHero : public THero {
public:
    TNonRandomHero(const TObjectType &objType, TPlayer owner, unsigned int protoNum);
    TNonRandomHero(const TNonRandomHero &other);
    TNonRandomHero(const TObjectType &objType, TRawIStream *pIStream, int version);

    THeroClass getClass() const override;
    const char *getTypeName() const override;
};

class TRandomHero : public THero {
public:
    TRandomHero(const TObjectType &objType, TPlayer owner);
    TRandomHero(const TRandomHero &other);
    TRandomHero(const TObjectType &objType, TRawIStream *pIStream, int version);

    THeroClass getClass() const override;
    using THero::setProtoNum;
    // A random hero always uses the one prototype of the random class.
    virtual void setProtoNum() {}
};

class TPrison : public THero {
public:
    TPrison(const TObjectType &objType, THeroClass heroClass, unsigned int protoNum);
    TPrison(const TPrison &other);
    TPrison(const TObjectType &objType, TRawIStream *pIStream, int version);

    THeroClass getClass() const override { return _m_class; }
    void setClass(THeroClass heroClass);

private:
    THeroClass _m_class;
};

#endif
