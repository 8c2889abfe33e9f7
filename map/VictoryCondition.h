#ifndef CV_MAP_VICTORYCONDITION_H
#define CV_MAP_VICTORYCONDITION_H

// The map's special victory and loss conditions: small polymorphic values
// with a visitor interface each, a polymorphic copy (clone) and a
// polymorphic equality (equivalent) by double dispatch. Conditions name
// objects by TMapObjectRef (level and id), never by pointer, so they stay
// valid across the map's copy-on-write copies.

#include "GameMap.h"
#include "ObjectRules.h"

// ---------------------------------------------------------------------------
class TVCAquireArtifact;
class TVCAccumulateCreature;
class TVCAccumulateResource;
class TVCUpgradeTown;
class TVCBuildHolyGrailStruct;
class TVCDefeatHero;
class TVCCaptureTown;
class TVCDefeatMonster;
class TVCFlagAllCreatureGenerators;
class TVCFlagAllMines;
class TVCTransportArtifact;

class TVictoryCondition {
public:
    class TVisitor {
    public:
        virtual ~TVisitor() {}
        virtual void visit(const TVCAquireArtifact &c) = 0;
        virtual void visit(const TVCAccumulateCreature &c) = 0;
        virtual void visit(const TVCAccumulateResource &c) = 0;
        virtual void visit(const TVCUpgradeTown &c) = 0;
        virtual void visit(const TVCBuildHolyGrailStruct &c) = 0;
        virtual void visit(const TVCDefeatHero &c) = 0;
        virtual void visit(const TVCCaptureTown &c) = 0;
        virtual void visit(const TVCDefeatMonster &c) = 0;
        virtual void visit(const TVCFlagAllCreatureGenerators &c) = 0;
        virtual void visit(const TVCFlagAllMines &c) = 0;
        virtual void visit(const TVCTransportArtifact &c) = 0;
    };

    TVictoryCondition(bool bAllowNormalVictory, bool bAppliesToComputer)
        : _m_bAllowNormalVictory(bAllowNormalVictory), _m_bAppliesToComputer(bAppliesToComputer)
    {
    }
    TVictoryCondition(const TVictoryCondition &other) = default;
    virtual ~TVictoryCondition() {}

    virtual void accept(TVisitor *pVisitor) const = 0;

    bool getBAllowNormalVictory() const { return _m_bAllowNormalVictory; }
    bool getBAppliesToComputer() const { return _m_bAppliesToComputer; }

    // A copy of c's class in memory from the allocator (which must not be
    // null); null when the allocator gives none.
    static TVictoryCondition *clone(const TVictoryCondition &c, void *(*pfnAllocator)(unsigned int));
    // Same concrete class and equal by that class's ==.
    static bool equivalent(const TVictoryCondition &a, const TVictoryCondition &b);
    // Both flags equal.
    static bool equals(const TVictoryCondition &a, const TVictoryCondition &b)
    {
        return a._m_bAllowNormalVictory == b._m_bAllowNormalVictory &&
               a._m_bAppliesToComputer == b._m_bAppliesToComputer;
    }

private:
    TVictoryCondition &operator=(const TVictoryCondition &);

    bool _m_bAllowNormalVictory;
    bool _m_bAppliesToComputer;
};

// Kind 0.
class TVCAquireArtifact : public TVictoryCondition {
public:
    TVCAquireArtifact(bool bAppliesToComputer, TArtifact artifact);
    ~TVCAquireArtifact() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    TArtifact getArtifact() const { return _m_artifact; }
    friend bool operator==(const TVCAquireArtifact &a, const TVCAquireArtifact &b)
    {
        return equals(a, b) && a._m_artifact == b._m_artifact;
    }

private:
    TArtifact _m_artifact;
};

// Kind 1.
class TVCAccumulateCreature : public TVictoryCondition {
public:
    TVCAccumulateCreature(bool bAllowNormalVictory, bool bAppliesToComputer, TCreatureType type, unsigned int quantity);
    ~TVCAccumulateCreature() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    TCreatureType getCreatureType() const { return _m_type; }
    unsigned int getQuantity() const { return _m_quantity; }
    friend bool operator==(const TVCAccumulateCreature &a, const TVCAccumulateCreature &b)
    {
        return equals(a, b) && a._m_type == b._m_type && a._m_quantity == b._m_quantity;
    }

private:
    TCreatureType _m_type;
    uint32_t _m_quantity;
};

// Kind 2.
class TVCAccumulateResource : public TVictoryCondition {
public:
    TVCAccumulateResource(bool bAllowNormalVictory, bool bAppliesToComputer, TGameResourceType type,
                          unsigned int quantity);
    ~TVCAccumulateResource() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    TGameResourceType getResourceType() const { return _m_type; }
    unsigned int getQuantity() const { return _m_quantity; }
    friend bool operator==(const TVCAccumulateResource &a, const TVCAccumulateResource &b)
    {
        return equals(a, b) && a._m_type == b._m_type && a._m_quantity == b._m_quantity;
    }

private:
    TGameResourceType _m_type;
    uint32_t _m_quantity;
};

// Kind 3. Hall level h is town building h; castle level c is building 3 + c.
class TVCUpgradeTown : public TVictoryCondition {
public:
    typedef int THallLevel;
    typedef int TCastleLevel;
    static const int s_kNumHallLevels = 3;
    static const int s_kNumCastleLevels = 3;

    TVCUpgradeTown(bool bAllowNormalVictory, const TMapObjectRef &town, THallLevel hallLevel, TCastleLevel castleLevel);
    ~TVCUpgradeTown() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    const TMapObjectRef &getTownRef() const { return _m_town; }
    THallLevel getHallLevel() const { return _m_hallLevel; }
    TCastleLevel getCastleLevel() const { return _m_castleLevel; }
    friend bool operator==(const TVCUpgradeTown &a, const TVCUpgradeTown &b)
    {
        return equals(a, b) && a._m_town == b._m_town && a._m_hallLevel == b._m_hallLevel &&
               a._m_castleLevel == b._m_castleLevel;
    }

private:
    TMapObjectRef _m_town;
    THallLevel _m_hallLevel;
    TCastleLevel _m_castleLevel;
};

// Kind 4. The empty reference means any town.
class TVCBuildHolyGrailStruct : public TVictoryCondition {
public:
    explicit TVCBuildHolyGrailStruct(const TMapObjectRef &town) : TVictoryCondition(true, true), _m_town(town) {}
    ~TVCBuildHolyGrailStruct() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    const TMapObjectRef &getTownRef() const { return _m_town; }
    friend bool operator==(const TVCBuildHolyGrailStruct &a, const TVCBuildHolyGrailStruct &b)
    {
        return equals(a, b) && a._m_town == b._m_town;
    }

private:
    TMapObjectRef _m_town;
};

// Kind 5. The reference names a hero, or a town standing for its visitor.
class TVCDefeatHero : public TVictoryCondition {
public:
    explicit TVCDefeatHero(const TMapObjectRef &hero) : TVictoryCondition(false, false), _m_hero(hero) {}
    ~TVCDefeatHero() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    const TMapObjectRef &getHeroRef() const { return _m_hero; }
    friend bool operator==(const TVCDefeatHero &a, const TVCDefeatHero &b)
    {
        return equals(a, b) && a._m_hero == b._m_hero;
    }

private:
    TMapObjectRef _m_hero;
};

// Kind 6.
class TVCCaptureTown : public TVictoryCondition {
public:
    TVCCaptureTown(bool bAllowNormalVictory, bool bAppliesToComputer, const TMapObjectRef &town)
        : TVictoryCondition(bAllowNormalVictory, bAppliesToComputer), _m_town(town)
    {
    }
    ~TVCCaptureTown() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    const TMapObjectRef &getTownRef() const { return _m_town; }
    friend bool operator==(const TVCCaptureTown &a, const TVCCaptureTown &b)
    {
        return equals(a, b) && a._m_town == b._m_town;
    }

private:
    TMapObjectRef _m_town;
};

// Kind 7.
class TVCDefeatMonster : public TVictoryCondition {
public:
    TVCDefeatMonster(bool bAllowNormalVictory, const TMapObjectRef &monster)
        : TVictoryCondition(bAllowNormalVictory, true), _m_monster(monster)
    {
    }
    ~TVCDefeatMonster() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    const TMapObjectRef &getMonsterRef() const { return _m_monster; }
    friend bool operator==(const TVCDefeatMonster &a, const TVCDefeatMonster &b)
    {
        return equals(a, b) && a._m_monster == b._m_monster;
    }

private:
    TMapObjectRef _m_monster;
};

// Kind 8.
class TVCFlagAllCreatureGenerators : public TVictoryCondition {
public:
    TVCFlagAllCreatureGenerators(bool bAllowNormalVictory, bool bAppliesToComputer)
        : TVictoryCondition(bAllowNormalVictory, bAppliesToComputer)
    {
    }
    ~TVCFlagAllCreatureGenerators() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    friend bool operator==(const TVCFlagAllCreatureGenerators &a, const TVCFlagAllCreatureGenerators &b)
    {
        return equals(a, b);
    }
};

// Kind 9.
class TVCFlagAllMines : public TVictoryCondition {
public:
    TVCFlagAllMines(bool bAllowNormalVictory, bool bAppliesToComputer)
        : TVictoryCondition(bAllowNormalVictory, bAppliesToComputer)
    {
    }
    ~TVCFlagAllMines() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    friend bool operator==(const TVCFlagAllMines &a, const TVCFlagAllMines &b) { return equals(a, b); }
};

// Kind 10.
class TVCTransportArtifact : public TVictoryCondition {
public:
    TVCTransportArtifact(bool bAppliesToComputer, TArtifact artifact, const TMapObjectRef &town);
    ~TVCTransportArtifact() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    TArtifact getArtifact() const { return _m_artifact; }
    const TMapObjectRef &getTownRef() const { return _m_town; }
    friend bool operator==(const TVCTransportArtifact &a, const TVCTransportArtifact &b)
    {
        return equals(a, b) && a._m_artifact == b._m_artifact && a._m_town == b._m_town;
    }

private:
    TArtifact _m_artifact;
    TMapObjectRef _m_town;
};

// ---------------------------------------------------------------------------
class TLCLoseTown;
class TLCLoseHero;
class TLCTimeExpires;

class TLossCondition {
public:
    class TVisitor {
    public:
        virtual ~TVisitor() {}
        virtual void visit(const TLCLoseTown &c) = 0;
        virtual void visit(const TLCLoseHero &c) = 0;
        virtual void visit(const TLCTimeExpires &c) = 0;
    };

    TLossCondition(const TLossCondition &other) = default;
    virtual ~TLossCondition() {}

    virtual void accept(TVisitor *pVisitor) const = 0;

    // 1 lose town, 2 lose hero, 3 time expires (the file's kind is one less).
    int getKind() const { return _m_kind; }

    // A copy of c's class from the allocator; a null allocator means the
    // global operator new. Null when the allocator gives none.
    static TLossCondition *clone(const TLossCondition &c, void *(*pfnAllocator)(unsigned int));
    static bool equivalent(const TLossCondition &a, const TLossCondition &b);

protected:
    explicit TLossCondition(int kind) : _m_kind(kind) {}

private:
    TLossCondition &operator=(const TLossCondition &);

    int32_t _m_kind;
};

class TLCLoseTown : public TLossCondition {
public:
    explicit TLCLoseTown(const TMapObjectRef &town) : TLossCondition(1), _m_town(town) {}
    ~TLCLoseTown() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    const TMapObjectRef &getTownRef() const { return _m_town; }
    friend bool operator==(const TLCLoseTown &a, const TLCLoseTown &b) { return a._m_town == b._m_town; }

private:
    TMapObjectRef _m_town;
};

// The reference names a hero, or a town standing for its visitor.
class TLCLoseHero : public TLossCondition {
public:
    explicit TLCLoseHero(const TMapObjectRef &hero) : TLossCondition(2), _m_hero(hero) {}
    ~TLCLoseHero() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    const TMapObjectRef &getHeroRef() const { return _m_hero; }
    friend bool operator==(const TLCLoseHero &a, const TLCLoseHero &b) { return a._m_hero == b._m_hero; }

private:
    TMapObjectRef _m_hero;
};

class TLCTimeExpires : public TLossCondition {
public:
    explicit TLCTimeExpires(unsigned int numDays) : TLossCondition(3), _m_numDays(numDays) {}
    ~TLCTimeExpires() override {}
    void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    unsigned int getNumDays() const { return _m_numDays; }
    friend bool operator==(const TLCTimeExpires &a, const TLCTimeExpires &b) { return a._m_numDays == b._m_numDays; }

private:
    uint32_t _m_numDays;
};

#endif
