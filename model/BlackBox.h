#ifndef CV_MODEL_BLACKBOX_H
#define CV_MODEL_BLACKBOX_H

// A black box is a treasure with contents (bonuses, resources, skills,
// artifacts, spells, creatures); an event is a black box that also says who
// may trigger it. The contents are shared copy-on-write between copies.

#include "ObjectSpecializations.h"
#include "RefCountingPtr.h"

#include <bitset>
#include <vector>

class TBlackBox : public TTreasure {
public:
    class TContents {
    public:
        static const int s_kMaxExperienceBonus = 99999999;
        static const int s_kMinManaBonus = -999;
        static const int s_kMaxManaBonus = 999;
        static const int s_kMinMoraleBonus = -3;
        static const int s_kMaxMoraleBonus = 3;
        static const int s_kMinLuckBonus = -3;
        static const int s_kMaxLuckBonus = 3;
        static const unsigned int s_kMaxSecSkills = 8;
        static const unsigned int s_kMaxArtifacts = 64;   // lists hold fewer than this
        static const unsigned int s_kMaxCreatureStacks = 7;

        TContents();

        void setExperienceBonus(int bonus);
        int getExperienceBonus() const { return _m_experienceBonus; }
        void setManaBonus(int bonus);
        int getManaBonus() const { return _m_manaBonus; }
        void setMoraleBonus(int bonus);
        int getMoraleBonus() const { return _m_moraleBonus; }
        void setLuckBonus(int bonus);
        int getLuckBonus() const { return _m_luckBonus; }
        void setResourceQuantities(const TResourceQuantities &q) { _m_resources = q; }
        const TResourceQuantities &getResourceQuantities() const { return _m_resources; }
        void setPrimarySkillBonuses(const TPrimarySkillBonuses &b) { _m_primarySkillBonuses = b; }
        const TPrimarySkillBonuses &getPrimarySkillBonuses() const { return _m_primarySkillBonuses; }
        void setSecondarySkills(const std::vector<TSecondarySkillRecord> &skills);
        const std::vector<TSecondarySkillRecord> &getSecondarySkills() const { return _m_secondarySkills; }
        void setArtifacts(const std::vector<TArtifact> &artifacts);
        const std::vector<TArtifact> &getArtifacts() const { return _m_artifacts; }
        void setSpells(const std::vector<SpellID> &spells);
        const std::vector<SpellID> &getSpells() const { return _m_spells; }
        void setCreatureStacks(const std::vector<TCreatureStack> &stacks);
        const std::vector<TCreatureStack> &getCreatureStacks() const { return _m_creatureStacks; }

        bool isCustomized() const;

        // Whether an artifact may be given by a black box: 0..126 and not special.
        static bool artifactAllowed(int artifact);

    private:
        int _m_experienceBonus;
        int _m_manaBonus;
        int _m_moraleBonus;
        int _m_luckBonus;
        TResourceQuantities _m_resources;
        TPrimarySkillBonuses _m_primarySkillBonuses;
        std::vector<TSecondarySkillRecord> _m_secondarySkills;
        std::vector<TArtifact> _m_artifacts;
        std::vector<SpellID> _m_spells;
        std::vector<TCreatureStack> _m_creatureStacks;
    };

    explicit TBlackBox(const TObjectType &objectType);
    TBlackBox(const TObjectType &objectType, TRawIStream *pIStream, int version);

    // Write access: gives this box its own contents first when they are shared.
    TContents *getPContents();
    const TContents *getPContents() const { return _m_contents.get(); }
    const TContents &getContents() const { return *_m_contents.get(); }

    bool isCustomized() const override;
    bool hasText() const override { return true; }
    void write(TRawOStream *pOStream) const override;

protected:
    // The reader shared with TEvent; kind names the record in a TDamagedRecord.
    void _readBlackBox(TRawIStream *pIStream, int version, const char *kind);
    void _writeBlackBox(TRawOStream *pOStream) const;

private:
    TRefCountingPtr<TContents> _m_contents;
};

class TEvent : public TBlackBox {
public:
    explicit TEvent(const TObjectType &objectType);
    TEvent(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setBAllowPlayer(TPlayer player, bool value);
    bool getBAllowPlayer(TPlayer player) const;
    void setBAllowComputer(bool value) { _m_bAllowComputer = value; }
    bool getBAllowComputer() const { return _m_bAllowComputer; }
    void setBCancelAfterVisit(bool value) { _m_bCancelAfterVisit = value; }
    bool getBCancelAfterVisit() const { return _m_bCancelAfterVisit; }

    bool isCustomized() const override;
    void write(TRawOStream *pOStream) const override;

private:
    std::bitset<8> _m_abAllowedPlayers;
    bool _m_bAllowComputer;
    bool _m_bCancelAfterVisit;
};

#endif
