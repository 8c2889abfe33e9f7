#ifndef CV_MODEL_MONSTER_H
#define CV_MODEL_MONSTER_H

// A monster on the map: a stack of one creature type (the template's
// subtype, or one of the random monster kinds), its disposition, two
// behaviour flags and an optional treasure (message, resources, artifact).

#include "GameObject.h"

#include <string>

class TMonster : public virtual TGameObject {
public:
    typedef int TDisposition;
    static const unsigned int s_kMaxQuantity = 4000;
    static const int s_kNumDispositions = 5;
    static const TDisposition s_kDefaultDisposition = 2;
    static const unsigned int s_kMaxMessageLen = 300;
    static const unsigned int s_kMaxResourceQuantity = 99999;

    explicit TMonster(const TObjectType &objectType);
    TMonster(const TObjectType &objectType, TRawIStream *pIStream, int version);

    void setQuantity(unsigned int quantity);
    unsigned int getQuantity() const { return _m_quantity; }
    void setDisposition(TDisposition disposition);
    TDisposition getDisposition() const { return _m_disposition; }
    void setBNeverFlees(bool value) { _m_bNeverFlees = value; }
    bool getBNeverFlees() const { return _m_bNeverFlees; }
    void setBNeverGrows(bool value) { _m_bNeverGrows = value; }
    bool getBNeverGrows() const { return _m_bNeverGrows; }
    void setMessage(const std::string &message);
    const std::string &getMessage() const { return _m_message; }
    void setResourceQuantity(TGameResourceType type, unsigned int amount);
    unsigned int getResourceQuantity(TGameResourceType type) const;
    void setArtifact(TArtifact artifact);
    TArtifact getArtifact() const { return _m_artifact; }
    TCreatureType getCreatureType() const { return TCreatureType(getExtra()); }

    const char *getTypeName() const override;
    bool isCustomized() const override;
    bool hasText() const override;
    void importText(std::istream *pIStream) override;
    void exportText(std::ostream *pOStream) const override;
    void write(TRawOStream *pOStream) const override;

    // The types a monster accepts.
    static bool acceptsType(int type);

private:
    bool _hasTreasure() const;

    unsigned int _m_quantity;
    TDisposition _m_disposition;
    bool _m_bNeverFlees : 1;
    bool _m_bNeverGrows : 1;
    std::string _m_message;
    TArray<unsigned int, 7> _m_resources;
    TArtifact _m_artifact;
};

#endif
