#include "ArtifactPropsRules.h"

#include "DialogText.h"

#include "ObjectSpecializations.h"

void TTreasureMessageRules::init()
{
    _m_bModified = false;
    _m_message = _m_treasure.getMessage();
}

void TTreasureMessageRules::read(const std::string &text)
{
    _m_message = messageText(text, TTreasure::s_kMaxMessageLen);
    updateModified(&_m_bModified, _m_message != _m_treasure.getMessage());
}

void TTreasureGuardiansRules::init()
{
    _m_bModified = false;
    _m_bCustomize = _m_treasure.getBCustomGuardians();
    _m_bCustomGuardians = _m_bCustomize;
}

void TTreasureGuardiansRules::read(bool bArmyModified)
{
    _m_bCustomGuardians = _m_bCustomize;
    updateModified(&_m_bModified, _m_bCustomGuardians != _m_treasure.getBCustomGuardians() || bArmyModified);
}
