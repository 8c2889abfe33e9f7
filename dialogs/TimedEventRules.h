#ifndef CV_DIALOGS_TIMEDEVENTRULES_H
#define CV_DIALOGS_TIMEDEVENTRULES_H

// The rules of the timed-event window without the window: what its general
// page shows for an event, what reading its widgets gives, when its OK button
// may be pressed; and the resource amounts part of its resources page. The
// window classes (EditTimedEventSheet.h) only move values between widgets
// and these classes.

#include "TimedEvent.h"

#include <bitset>
#include <string>

// Bit p stands for player p (0..7).
typedef std::bitset<8> TPlayerMask;

// The days a first occurrence may take, counted from 1 in the day spin.
const unsigned int kNumEventDays = 2 * kNumDaysPerYear; // 672

// One of the eleven repeat choices of the repeat combo.
struct TSubsequentIntervalEntryInfo {
    const char *const *m_pName; // the interface text naming it
    unsigned int m_numDays;
};

const unsigned int kNumSubsequentIntervalEntries = 11;

// The eleven choices in combo order: never, every 1..7, 14, 21, 28 days.
const TSubsequentIntervalEntryInfo *getSubsequentIntervalEntries();

// The item of the choice nearest to an interval (the smaller of two equally
// near ones); an interval that is one of the choices gives its own item.
unsigned int nearestSubsequentIntervalItem(unsigned int numDays);

// What the general page's widgets hold when it is read.
struct TTimedEventGeneralWidgets {
    std::string m_name;           // game text of "timed_event_name"
    std::string m_message;        // game text of "timed_event_message"
    bool m_bApplyToComputer = false;
    TPlayerMask m_applyToPlayers; // the player toggles (absent players are not read)
    int m_daySpin = 1;            // "event_day_spin", counted from 1
    int m_intervalItem = 0;       // selected item of "event_subsequent"
};

class TTimedEventGeneralRules {
public:
    TTimedEventGeneralRules(const TTimedEvent &event, const TPlayerMask &presentPlayers);

    // Fill: not modified; the shown values become the event's.
    void init();

    // What the widgets show after init.
    const std::string &getName() const { return _m_name; }
    const std::string &getMessage() const { return _m_message; }
    bool getBApplyToComputer() const { return _m_bApplyToComputer; }
    bool isPlayerSensitive(TPlayer player) const;
    bool getBApplyToPlayer(TPlayer player) const;
    int getDaySpinValue() const { return static_cast<int>(_m_firstOccurence) + 1; }
    unsigned int getIntervalItem() const { return _m_intervalItem; }
    const TPlayerMask &getPresentPlayers() const { return _m_presentPlayers; }

    // The blank rule: the name as typed; returns whether OK may be pressed.
    bool onNameChanged(const std::string &name);
    bool isOKEnabled() const { return !_m_bNameBlank; }

    // Read the widgets into the results (the name must not be blank).
    void read(const TTimedEventGeneralWidgets &widgets);

    unsigned int getFirstOccurence() const { return _m_firstOccurence; }
    unsigned int getSubsequentInterval() const { return _m_subsequentInterval; }
    const TPlayerMask &getApplyToPlayers() const { return _m_applyToPlayers; }
    bool wasModified() const { return _m_bModified; }

    // Writes the results into the event.
    void apply(TTimedEvent *pEvent) const;

private:
    const TTimedEvent &_m_event;
    TPlayerMask _m_presentPlayers;
    std::string _m_name;
    std::string _m_message;
    bool _m_bApplyToComputer;
    bool _m_bModified;
    bool _m_bNameBlank;
    TPlayerMask _m_applyToPlayers;
    unsigned int _m_firstOccurence;
    unsigned int _m_subsequentInterval;
    unsigned int _m_intervalItem; // the item shown at the fill
};

// The seven signed resource amounts as a give toggle and an unsigned spin
// each. The spins reach 255; an amount beyond that shows 255 and is kept
// unless its spin is set to another value.
class TResourceQuantitiesRules {
public:
    static const int s_kMaxSpin = 255;

    explicit TResourceQuantitiesRules(const TResourceQuantities &quantities);

    void init();

    // What resource r's widgets show after init.
    bool getBGive(int r) const;
    int getSpinValue(int r) const;

    // Reads the toggles and spins; abEdited[r] tells that the user changed
    // resource r's spin since init. An amount larger than the spin can show
    // keeps its size unless its spin was changed; a changed spin gives its
    // value, s_kMaxSpin too. Returns the modified flag.
    bool read(const bool (&abGive)[kNumGameResourceTypes], const int (&aSpin)[kNumGameResourceTypes],
              const bool (&abEdited)[kNumGameResourceTypes]);

    const TResourceQuantities &getResourceQuantities() const { return _m_quantities; }
    bool wasModified() const { return _m_bModified; }

private:
    const TResourceQuantities *_m_pInitialQuantities;
    bool _m_bModified;
    TResourceQuantities _m_quantities;
};

#endif
