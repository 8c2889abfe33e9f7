#ifndef CV_DIALOGS_HEROGENERALRULES_H
#define CV_DIALOGS_HEROGENERALRULES_H

// The rules of the hero sheets' general page without its widgets: name and
// portrait (the prototype's defaults or customised values), experience,
// patrol radius, and the page's request to disable OK while a customised
// name is blank.
//
// Values a hero may hold that the page cannot show open safely and are
// written back unchanged unless edited: a portrait outside the 130 of the
// table (a random hero's default) shows no portrait, a patrol radius beyond
// ten squares selects no row of the patrol list, a blank customised name
// opens with OK disabled.

#include "HeroSheetParents.h"

#include "Hero.h"

#include <string>

class THeroGeneralRules {
public:
    static const int s_kNumPortraits = kNumHeroPortraits;
    static const int s_kNumPatrolRows = 12;
    static const int s_kNumExperiencePresets = 12;
    static const int s_akExperiencePresets[s_kNumExperiencePresets];
    static const unsigned int s_kMaxExperienceDigits = 8;

    THeroGeneralRules(THeroPropsGeneralPageParentSheet *pParentSheet, const THero &hero);

    // Fill from the hero, whose identity the page shows as heroClass and
    // protoNum: not modified.
    void init(THeroClass heroClass, unsigned int protoNum);
    // Another identity: the defaults follow it (the shown name when the name
    // is not customised, the portrait when the portrait is not).
    void setIdentity(THeroClass heroClass, unsigned int protoNum);
    THeroClass getHeroClass() const { return _m_class; }
    unsigned int getProtoNum() const { return _m_protoNum; }
    const THeroPrototype &getPrototype() const;

    // Name. The entry shows the custom name while customised, else the
    // prototype's name; it takes input only while customised.
    void customizeName(bool bOn);
    // The customised name as typed (game text; kept to one line of 12).
    void editName(const std::string &text);
    bool isNameCustomized() const { return _m_bCustomName; }
    const std::string &shownName() const;
    const std::string &customName() const { return _m_customName; }
    // True while the page holds its request to disable OK.
    bool blocksOK() const { return _m_bCustomName && _m_bNameIsSpace; }

    // Portrait. The strip picks among the 130 portraits while customised;
    // -1 is no portrait.
    void customizePortrait(bool bOn);
    void scrollPortrait(int value);
    bool isPortraitCustomized() const { return _m_bCustomPortrait; }
    int shownPortrait() const { return _m_shownPortrait; }
    // Where the strip stands: the shown portrait, or 0 when none is shown.
    int stripPosition() const { return _m_shownPortrait >= 0 ? _m_shownPortrait : 0; }
    static bool isValidPortrait(int portrait) { return portrait >= 0 && portrait < s_kNumPortraits; }

    // Experience: whether an insertion of typed or pasted text is taken
    // (digits only; otherwise none of it), and the value of a text.
    static bool mayInsertExperience(const char *text, int len);
    static int readExperience(const std::string &text);
    const std::string &experienceText() const { return _m_experienceText; }

    // Patrol: row = patrol + 1 for -1..10; -1 (no row) for a greater radius.
    int patrolRow() const { return _m_patrolRow; }
    // The text the patrol list's entry shows when no row stands for the
    // patrol ("" otherwise).
    std::string patrolTextWithoutRow() const;

    // OK with the experience text and the selected patrol row (-1: none).
    void ok(const std::string &experienceText, int patrolRow);
    bool wasModified() const { return _m_bModified; }
    bool getBCustomName() const { return _m_bResultCustomName; }
    bool getBCustomPortrait() const { return _m_bResultCustomPortrait; }
    const std::string &getName() const { return _m_resultName; }
    int getPortrait() const { return _m_resultPortrait; }
    int getExperience() const { return _m_resultExperience; }
    int getPatrol() const { return _m_resultPatrol; }

private:
    int _defaultPortrait() const;

    THeroPropsGeneralPageParentSheet *_m_pParentSheet;
    const THero &_m_hero;
    THeroClass _m_class;
    unsigned int _m_protoNum;
    bool _m_bCustomName;
    bool _m_bCustomPortrait;
    std::string _m_customName;
    bool _m_bNameIsSpace;
    int _m_shownPortrait;
    std::string _m_experienceText;
    int _m_patrolRow;

    bool _m_bModified;
    bool _m_bResultCustomName;
    bool _m_bResultCustomPortrait;
    std::string _m_resultName;
    int _m_resultPortrait;
    int _m_resultExperience;
    int _m_resultPatrol;
};

#endif
