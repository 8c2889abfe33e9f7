#ifndef CV_MODEL_TOWN_H
#define CV_MODEL_TOWN_H

// Towns on the map (a fixed town type 0..7 or a random town, type 8) and the
// town type tables: for each type its name, which of the 41 buildings it has
// with their names, descriptions and requirements, and what its seven
// creature generators produce. The structure is fixed in the program; the
// texts come from the game data through TTown::initialize().

#include "CoreTypes.h"
#include "GameObject.h"
#include "ObjectSpecializations.h"
#include "TimedEvent.h"

#include <bitset>
#include <iosfwd>
#include <string>
#include <vector>

class THero;

class TTown : public TPlayableObject {
public:
    typedef int TBuilding;
    typedef int TGeneratorType;

    static const int kNumBuildings = 41;
    static const TBuilding eBuildingNone = -1;  // no building (what a building without requirement requires)
    static const TBuilding kFort = 3;
    static const unsigned int s_kMaxNameLen = 12;
    static const unsigned int s_kMaxTimedEvents = 50;
    static const int s_kNumGeneratorTypes = 7;
    static const int kNumTypeTraits = kNumTownTypes + 1;
    // Mage guild levels 1..5 are buildings 11..15.
    static const TBuilding akGuildLevelBuilding[5];

    // -----------------------------------------------------------------------
    // Town type tables

    class TBuildingTraits {
    public:
        explicit constexpr TBuildingTraits(TBuilding required) : _m_name(nullptr), _m_description(nullptr), _m_required(required) {}

        const char *getName() const { return _m_name; }
        const char *getDescription() const { return _m_description; }
        TBuilding getRequiredBuilding() const { return _m_required; }
        // The town type does not have this building.
        bool isDisallowed() const { return _m_name == nullptr; }

    private:
        friend class TTown;
        const char *_m_name;
        const char *_m_description;
        TBuilding _m_required;
    };

    class TGeneratorTraits {
    public:
        virtual ~TGeneratorTraits() {}
        virtual const char *getBaseCreatureName() const = 0;
        virtual const char *getUpgradeCreatureName() const = 0;
    };

    struct TTypeTraits {
        const char *m_name;
        const TBuildingTraits *m_aBuildingTraits;           // kNumBuildings entries
        const TGeneratorTraits *m_apGeneratorTraits[s_kNumGeneratorTypes];

        // level 0..4 stands for mage guild levels 1..5.
        bool hasMageGuildLevel(unsigned int level) const;
        const TBuildingTraits &getBuildingTraits(TBuilding building) const;
    };

    static TTypeTraits s_akTypeTraits[kNumTypeTraits];

    // Reads the town type names, the building texts and the random town's
    // generator names; once at start-up, after the hero tables.
    static void initialize();

    // -----------------------------------------------------------------------
    // Value types

    class TBuildingState {
    public:
        TBuildingState() : _m_bits(0) {}
        bool getBBuilt() const { return (_m_bits & 1) != 0; }
        void setBBuilt(bool b) { _m_bits = b ? (_m_bits | 1) : (_m_bits & ~1); }
        bool getBDisabled() const { return (_m_bits & 2) != 0; }
        void setBDisabled(bool b) { _m_bits = b ? (_m_bits | 2) : (_m_bits & ~2); }
        friend bool operator==(const TBuildingState &a, const TBuildingState &b) { return a._m_bits == b._m_bits; }
        friend bool operator!=(const TBuildingState &a, const TBuildingState &b) { return a._m_bits != b._m_bits; }

    private:
        unsigned char _m_bits;
    };

    typedef TArray<TBuildingState, kNumBuildings> TBuildingStates;
    typedef std::bitset<kNumSpells> TSpellMask;
    typedef std::bitset<kNumBuildings> TBuildMask;

    class TGeneratorBonuses {
    public:
        static const unsigned int s_kMax = 9999;
        TGeneratorBonuses() : _m_amounts(0u) {}
        unsigned int get(TGeneratorType type) const;
        void set(TGeneratorType type, unsigned int amount);
        friend bool operator==(const TGeneratorBonuses &a, const TGeneratorBonuses &b) { return a._m_amounts == b._m_amounts; }
        friend bool operator!=(const TGeneratorBonuses &a, const TGeneratorBonuses &b) { return !(a == b); }

    private:
        TArray<unsigned int, s_kNumGeneratorTypes> _m_amounts;
    };

    // A town event: a timed event that may also build and add creatures.
    class TTimedEvent : public ::TTimedEvent {
    public:
        TTimedEvent() {}
        const TBuildMask &getBuildMask() const { return _m_buildMask; }
        void setBuildMask(const TBuildMask &mask) { _m_buildMask = mask; }
        const TGeneratorBonuses &getGeneratorBonuses() const { return _m_bonuses; }
        void setGeneratorBonuses(const TGeneratorBonuses &bonuses) { _m_bonuses = bonuses; }

        void read(TRawIStream *pIStream);
        void write(TRawOStream *pOStream) const;

        friend bool operator==(const TTimedEvent &a, const TTimedEvent &b)
        {
            return static_cast<const ::TTimedEvent &>(a) == static_cast<const ::TTimedEvent &>(b) &&
                   a._m_buildMask == b._m_buildMask && a._m_bonuses == b._m_bonuses;
        }
        friend bool operator!=(const TTimedEvent &a, const TTimedEvent &b) { return !(a == b); }

    private:
        TBuildMask _m_buildMask;
        TGeneratorBonuses _m_bonuses;
    };

    typedef std::vector<TTimedEvent> TTimedEvents;

    // -----------------------------------------------------------------------

    TTown(const TObjectType &objType, TPlayer owner);
    TTown(const TTown &other);
    TTown(const TObjectType &objType, TRawIStream *pIStream, int version);
    ~TTown() override;

    TTownType getTownType() const;
    const TTypeTraits &getTownTypeTraits() const;

    const std::string &getName() const { return _m_name; }
    void setName(const std::string &name);
    const TArmy &getGarrison() const { return _m_garrison; }
    void setGarrison(const TArmy &garrison) { _m_garrison = garrison; }
    const TBuildingStates &getBuildingStates() const { return _m_buildingStates; }
    void setBuildingStates(const TBuildingStates &states);
    const TSpellMask &getDisabledSpellsMask() const { return _m_disabledSpells; }
    void setDisabledSpellsMask(const TSpellMask &mask);
    const TTimedEvents &getTimedEvents() const { return _m_timedEvents; }
    void setTimedEvents(const TTimedEvents &events);

    THero *getPVisitingHero() { return _m_pVisitingHero; }
    const THero *getPVisitingHero() const { return _m_pVisitingHero; }
    // Stores the town's own copy of a fixed-class or random hero (never a
    // prisoner); null removes the hero.
    void setVisitingHero(const THero *pHero);

    bool getBCustomName() const { return (_m_flags & kCustomName) != 0; }
    void setBCustomName(bool b) { _setFlag(kCustomName, b); }
    bool getBCustomGarrison() const { return (_m_flags & kCustomGarrison) != 0; }
    void setBCustomGarrison(bool b) { _setFlag(kCustomGarrison, b); }
    bool getBCustomBuildings() const { return (_m_flags & kCustomBuildings) != 0; }
    void setBCustomBuildings(bool b) { _setFlag(kCustomBuildings, b); }
    bool getBGroupedFormation() const { return (_m_flags & kGroupedFormation) != 0; }
    void setBGroupedFormation(bool b) { _setFlag(kGroupedFormation, b); }

    bool getBIsBuildingDisabled(TBuilding building) const;

    // Whether the town type can offer the spell in its mage guild (a spell
    // without a school is never offered, and so never forbidden by data).
    bool canOfferSpell(SpellID spell) const;
    // Whether a name could be stored with the present custom-name flag.
    bool isValidName(const std::string &name) const;

    void importText(std::istream *pIStream) override;
    void write(TRawOStream *pOStream) const override;
    const char *getTypeName() const override;
    bool isCustomized() const override;
    bool hasText() const override;
    void exportText(std::ostream *pOStream) const override;

private:
    enum { kCustomName = 1, kCustomGarrison = 2, kCustomBuildings = 4, kGroupedFormation = 8 };

    TTown &operator=(const TTown &);
    void _setFlag(unsigned char bit, bool b) { _m_flags = b ? (_m_flags | bit) : (_m_flags & ~bit); }
    void _read(TRawIStream *pIStream, int version);
    bool _hasNameText() const;
    bool _visitingHeroHasText() const;
    std::string _visitingHeroHeading() const;

    unsigned char _m_flags;
    std::string _m_name;
    TArmy _m_garrison;
    TBuildingStates _m_buildingStates;
    TSpellMask _m_disabledSpells;
    TTimedEvents _m_timedEvents;
    THero *_m_pVisitingHero;
};

// A town event has a record of its own (TTown::TTimedEvent::write and read);
// the base event's record would silently drop its buildings and bonuses, so
// the base event's stream operators do not take a town event.
TRawOStream &operator<<(TRawOStream &os, const TTown::TTimedEvent &event) = delete;
TRawIStream &operator>>(TRawIStream &is, TTown::TTimedEvent &event) = delete;

#endif
