#include "TimedEventRules.h"

#include "DialogText.h"

#include "Assert.h"
#include "MapEditorText.h"

#include <cstdlib>

namespace {

const TSubsequentIntervalEntryInfo akSubsequentIntervalEntries[kNumSubsequentIntervalEntries] = {
    {&kNeverStr, 0},       {&kEveryDayStr, 1},    {&kEvery2DaysStr, 2},   {&kEvery3DaysStr, 3},
    {&kEvery4DaysStr, 4},  {&kEvery5DaysStr, 5},  {&kEvery6DaysStr, 6},   {&kEvery7DaysStr, 7},
    {&kEvery14DaysStr, 14}, {&kEvery21DaysStr, 21}, {&kEvery28DaysStr, 28},
};

} // namespace

const TSubsequentIntervalEntryInfo *getSubsequentIntervalEntries()
{
    return akSubsequentIntervalEntries;
}

unsigned int nearestSubsequentIntervalItem(unsigned int numDays)
{
    return nearestEntry(akSubsequentIntervalEntries, kNumSubsequentIntervalEntries, numDays,
                        &TSubsequentIntervalEntryInfo::m_numDays);
}

// ---------------------------------------------------------------------------
TTimedEventGeneralRules::TTimedEventGeneralRules(const TTimedEvent &event, const TPlayerMask &presentPlayers)
    : _m_event(event), _m_presentPlayers(presentPlayers), _m_bApplyToComputer(false), _m_bModified(false),
      _m_bNameBlank(true), _m_firstOccurence(0), _m_subsequentInterval(0), _m_intervalItem(0)
{
    init();
}

void TTimedEventGeneralRules::init()
{
    _m_bModified = false;
    _m_name = _m_event.getName();
    _m_bNameBlank = isBlankText(_m_name);
    _m_message = _m_event.getMessage();
    _m_bApplyToComputer = _m_event.getBApplyToComputer();
    for (int p = 0; p < kNumPlayers; ++p)
        _m_applyToPlayers.set(p, _m_event.getBApplyToPlayer(TPlayer(p)));
    _m_firstOccurence = _m_event.getFirstOccurence();
    _m_subsequentInterval = _m_event.getSubsequentInterval();
    _m_intervalItem = nearestSubsequentIntervalItem(_m_subsequentInterval);
}

bool TTimedEventGeneralRules::isPlayerSensitive(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return _m_presentPlayers.test(player);
}

bool TTimedEventGeneralRules::getBApplyToPlayer(TPlayer player) const
{
    CV_ASSERT(player >= 0 && player < kNumPlayers);
    return _m_applyToPlayers.test(player);
}

bool TTimedEventGeneralRules::onNameChanged(const std::string &name)
{
    _m_name = oneLineText(name, TTimedEvent::s_kMaxNameLen);
    _m_bNameBlank = isBlankText(_m_name);
    return isOKEnabled();
}

void TTimedEventGeneralRules::read(const TTimedEventGeneralWidgets &widgets)
{
    onNameChanged(widgets.m_name);
    CV_ASSERT(!_m_bNameBlank);
    _m_message = messageText(widgets.m_message, TTimedEvent::s_kMaxMessageLen);
    _m_bApplyToComputer = widgets.m_bApplyToComputer;
    for (int p = 0; p < kNumPlayers; ++p)
        if (_m_presentPlayers.test(p))
            _m_applyToPlayers.set(p, widgets.m_applyToPlayers.test(p));
    int day = widgets.m_daySpin < 1 ? 1 : widgets.m_daySpin > int(kNumEventDays) ? int(kNumEventDays) : widgets.m_daySpin;
    _m_firstOccurence = static_cast<unsigned int>(day - 1);
    CV_ASSERT(widgets.m_intervalItem >= 0 && widgets.m_intervalItem < int(kNumSubsequentIntervalEntries));
    // An interval none of the choices names (from a map file) stays as it
    // was while its nearest choice stays selected.
    if (static_cast<unsigned int>(widgets.m_intervalItem) != _m_intervalItem)
        _m_subsequentInterval = akSubsequentIntervalEntries[widgets.m_intervalItem].m_numDays;
    else
        _m_subsequentInterval = _m_event.getSubsequentInterval();

    bool changed = _m_name != _m_event.getName() || _m_message != _m_event.getMessage() ||
                   _m_bApplyToComputer != _m_event.getBApplyToComputer() ||
                   _m_firstOccurence != _m_event.getFirstOccurence() ||
                   _m_subsequentInterval != _m_event.getSubsequentInterval();
    for (int p = 0; p < kNumPlayers; ++p)
        changed = changed || _m_applyToPlayers.test(p) != _m_event.getBApplyToPlayer(TPlayer(p));
    updateModified(&_m_bModified, changed);
}

void TTimedEventGeneralRules::apply(TTimedEvent *pEvent) const
{
    CV_ASSERT(pEvent != nullptr);
    pEvent->setName(_m_name);
    pEvent->setMessage(_m_message);
    pEvent->setBApplyToComputer(_m_bApplyToComputer);
    pEvent->setFirstOccurence(_m_firstOccurence);
    pEvent->setSubsequentInterval(_m_subsequentInterval);
    for (int p = 0; p < kNumPlayers; ++p)
        pEvent->setBApplyToPlayer(TPlayer(p), _m_applyToPlayers.test(p));
}

// ---------------------------------------------------------------------------
TResourceQuantitiesRules::TResourceQuantitiesRules(const TResourceQuantities &quantities)
    : _m_pInitialQuantities(&quantities), _m_bModified(false)
{
}

void TResourceQuantitiesRules::init()
{
    _m_bModified = false;
    _m_quantities = *_m_pInitialQuantities;
}

bool TResourceQuantitiesRules::getBGive(int r) const
{
    CV_ASSERT(r >= 0 && r < kNumGameResourceTypes);
    return _m_quantities.get(TGameResourceType(r)) < 0;
}

int TResourceQuantitiesRules::getSpinValue(int r) const
{
    CV_ASSERT(r >= 0 && r < kNumGameResourceTypes);
    int amount = std::abs(_m_quantities.get(TGameResourceType(r)));
    return amount > s_kMaxSpin ? s_kMaxSpin : amount;
}

bool TResourceQuantitiesRules::read(const bool (&abGive)[kNumGameResourceTypes], const int (&aSpin)[kNumGameResourceTypes],
                                    const bool (&abEdited)[kNumGameResourceTypes])
{
    bool changed = false;
    for (int r = 0; r < kNumGameResourceTypes; ++r) {
        TGameResourceType type = TGameResourceType(r);
        int initial = _m_pInitialQuantities->get(type);
        int spin = aSpin[r] < 0 ? 0 : aSpin[r] > s_kMaxSpin ? s_kMaxSpin : aSpin[r];
        // A spin the user left alone, showing the cut value of a larger
        // amount, keeps the amount's size.
        int magnitude = std::abs(initial) > s_kMaxSpin && !abEdited[r] ? std::abs(initial) : spin;
        int amount = abGive[r] ? -magnitude : magnitude;
        _m_quantities.set(type, amount);
        changed = changed || amount != initial;
    }
    updateModified(&_m_bModified, changed);
    return _m_bModified;
}
