#ifndef CV_MODEL_SEERSHUT_H
#define CV_MODEL_SEERSHUT_H

// A seer's hut asks a visiting hero for one artifact (the quest artifact) and
// gives one reward in exchange. The reward kinds are closed: writing, copying
// and comparing rewards go through a visitor with one operation per kind, and
// two rewards are equivalent only when they are of the same kind and equal.

#include "Assert.h"
#include "GameObject.h"

class TSeersHut : public virtual TGameObject {
public:
    enum TRewardType {
        eRewardNone = 0,
        eRewardExperience,
        eRewardMana,
        eRewardMorale,
        eRewardLuck,
        eRewardResource,
        eRewardPrimarySkill,
        eRewardSecondarySkill,
        eRewardArtifact,
        eRewardSpell,
        eRewardCreature,
        kNumRewardTypes
    };

    class TExperienceReward;
    class TManaReward;
    class TMoraleReward;
    class TLuckReward;
    class TResourceReward;
    class TPrimarySkillReward;
    class TSecondarySkillReward;
    class TArtifactReward;
    class TSpellReward;
    class TCreatureReward;

    class TReward {
    public:
        class TVisitor {
        public:
            virtual ~TVisitor() {}
            virtual void visit(const TExperienceReward &reward) = 0;
            virtual void visit(const TManaReward &reward) = 0;
            virtual void visit(const TMoraleReward &reward) = 0;
            virtual void visit(const TLuckReward &reward) = 0;
            virtual void visit(const TResourceReward &reward) = 0;
            virtual void visit(const TPrimarySkillReward &reward) = 0;
            virtual void visit(const TSecondarySkillReward &reward) = 0;
            virtual void visit(const TArtifactReward &reward) = 0;
            virtual void visit(const TSpellReward &reward) = 0;
            virtual void visit(const TCreatureReward &reward) = 0;
        };

        virtual ~TReward() {}
        virtual void accept(TVisitor *pVisitor) const = 0;

        // A copy in memory from the allocator; null when it gives none.
        static TReward *clone(const TReward &reward, void *(*pfnAllocator)(unsigned int));
        static bool equivalent(const TReward &a, const TReward &b);
    };

    // A reward of one bonus 1..N.
    template <int N>
    class TSimpleBonusReward : public TReward {
    public:
        static const int s_kMaxBonus = N;
        explicit TSimpleBonusReward(int bonus) : _m_bonus(bonus) { CV_ASSERT(bonus >= 1 && bonus <= N); }
        int getBonus() const { return _m_bonus; }

    private:
        int _m_bonus;
    };

    class TExperienceReward : public TSimpleBonusReward<99999999> {
    public:
        explicit TExperienceReward(int bonus) : TSimpleBonusReward<99999999>(bonus) {}
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    };

    class TManaReward : public TSimpleBonusReward<999> {
    public:
        explicit TManaReward(int bonus) : TSimpleBonusReward<999>(bonus) {}
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    };

    class TMoraleReward : public TSimpleBonusReward<3> {
    public:
        explicit TMoraleReward(int bonus) : TSimpleBonusReward<3>(bonus) {}
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    };

    class TLuckReward : public TSimpleBonusReward<3> {
    public:
        explicit TLuckReward(int bonus) : TSimpleBonusReward<3>(bonus) {}
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }
    };

    class TResourceReward : public TReward {
    public:
        static const int s_kMaxQuantity = 99999;
        TResourceReward(TGameResourceType type, int quantity);
        TGameResourceType getType() const { return _m_type; }
        int getQuantity() const { return _m_quantity; }
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }

    private:
        TGameResourceType _m_type;
        int _m_quantity;
    };

    class TPrimarySkillReward : public TSimpleBonusReward<99> {
    public:
        TPrimarySkillReward(TPrimarySkill skill, int bonus);
        TPrimarySkill getSkill() const { return _m_skill; }
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }

    private:
        TPrimarySkill _m_skill;
    };

    class TSecondarySkillReward : public TReward {
    public:
        TSecondarySkillReward(TSecondarySkill skill, TSkillMastery mastery);
        TSecondarySkill getSkill() const { return _m_skill; }
        TSkillMastery getMastery() const { return _m_mastery; }
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }

    private:
        TSecondarySkill _m_skill;
        TSkillMastery _m_mastery;
    };

    class TArtifactReward : public TReward {
    public:
        explicit TArtifactReward(TArtifact artifact);
        TArtifact getArtifact() const { return _m_artifact; }
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }

    private:
        TArtifact _m_artifact;
    };

    class TSpellReward : public TReward {
    public:
        explicit TSpellReward(SpellID spell);
        SpellID getSpell() const { return _m_spell; }
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }

    private:
        SpellID _m_spell;
    };

    class TCreatureReward : public TReward {
    public:
        explicit TCreatureReward(const TCreatureStack &stack) : _m_stack(stack) {}
        const TCreatureStack &getCreatureStack() const { return _m_stack; }
        void accept(TVisitor *pVisitor) const override { pVisitor->visit(*this); }

    private:
        TCreatureStack _m_stack;
    };

    explicit TSeersHut(const TObjectType &objType);
    TSeersHut(const TSeersHut &other);
    TSeersHut(const TObjectType &objType, TRawIStream *pIStream, int version);
    ~TSeersHut() override;

    TArtifact getQuestArtifact() const { return _m_questArtifact; }
    // -1 (none, which also drops the reward) or an artifact 0..126 that is
    // not of the special class.
    void setQuestArtifact(TArtifact artifact);
    static bool isValidQuestArtifact(int artifact);

    TReward *getPQuestReward() { return _m_pReward; }
    const TReward *getPQuestReward() const { return _m_pReward; }
    // Stores a copy of the reward (null: none); an equivalent reward keeps the
    // present one. A reward needs a quest artifact.
    void setQuestReward(const TReward *pReward);

    void write(TRawOStream *pOStream) const override;
    bool isCustomized() const override;

private:
    TSeersHut &operator=(const TSeersHut &);
    void _read(TRawIStream *pIStream);

    TArtifact _m_questArtifact;
    TReward *_m_pReward;
};

bool operator==(const TSeersHut::TExperienceReward &a, const TSeersHut::TExperienceReward &b);
bool operator==(const TSeersHut::TManaReward &a, const TSeersHut::TManaReward &b);
bool operator==(const TSeersHut::TMoraleReward &a, const TSeersHut::TMoraleReward &b);
bool operator==(const TSeersHut::TLuckReward &a, const TSeersHut::TLuckReward &b);
bool operator==(const TSeersHut::TResourceReward &a, const TSeersHut::TResourceReward &b);
bool operator==(const TSeersHut::TPrimarySkillReward &a, const TSeersHut::TPrimarySkillReward &b);
bool operator==(const TSeersHut::TSecondarySkillReward &a, const TSeersHut::TSecondarySkillReward &b);
bool operator==(const TSeersHut::TArtifactReward &a, const TSeersHut::TArtifactReward &b);
bool operator==(const TSeersHut::TSpellReward &a, const TSeersHut::TSpellReward &b);
bool operator==(const TSeersHut::TCreatureReward &a, const TSeersHut::TCreatureReward &b);

#endif
