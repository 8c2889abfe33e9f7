#ifndef CV_DIALOGS_ARTIFACTPROPSRULES_H
#define CV_DIALOGS_ARTIFACTPROPSRULES_H

// The artifact property sheet's rules without its window: the message read
// from the text (at most 300 bytes, tabs taken as blanks), the guardians'
// customise flag, and what OK writes into the treasure.

#include "GameObject.h"

#include <string>

class TTreasure;

class TTreasureMessageRules {
public:
    explicit TTreasureMessageRules(const TTreasure &treasure) : _m_treasure(treasure), _m_bModified(false) {}

    // Fill: not modified; the shown message is the treasure's.
    void init();
    const std::string &getMessage() const { return _m_message; }
    // Reads the text as typed or pasted (game text); sticky modified flag.
    void read(const std::string &text);
    bool wasModified() const { return _m_bModified; }

private:
    const TTreasure &_m_treasure;
    std::string _m_message;
    bool _m_bModified;
};

class TTreasureGuardiansRules {
public:
    explicit TTreasureGuardiansRules(const TTreasure &treasure)
        : _m_treasure(treasure), _m_bCustomize(false), _m_bCustomGuardians(false), _m_bModified(false)
    {
    }

    // Fill: not modified; the check shows the treasure's flag.
    void init();
    bool getBCustomize() const { return _m_bCustomize; }
    void setBCustomize(bool bCustomize) { _m_bCustomize = bCustomize; }
    // OK: the flag is the check's; modified when it differs from the
    // treasure's or the stacks were changed.
    void read(bool bArmyModified);
    bool getBCustomGuardians() const { return _m_bCustomGuardians; }
    bool wasModified() const { return _m_bModified; }

private:
    const TTreasure &_m_treasure;
    bool _m_bCustomize;
    bool _m_bCustomGuardians;
    bool _m_bModified;
};

#endif
