#ifndef CV_DIALOGS_TIMEDEVENTLISTRULES_H
#define CV_DIALOGS_TIMEDEVENTLISTRULES_H

// The map's timed events as the timed events page keeps them: ordered by
// the first day, events of one day in the order the designer sets with Move
// Up and Move Down, at most 50.

#include "ListPageRules.h"
#include "TimedEvent.h"

class TTimedEventListRules : public TListPageRules<TTimedEvent> {
public:
    static const unsigned int s_kMaxEvents = 50;

    TTimedEventListRules() : TListPageRules<TTimedEvent>(s_kMaxEvents) {}


    // A new event goes after every event of the same or an earlier day;
    // returns its index, which becomes the selection.
    int add(const TTimedEvent &event);
    // The selected event is replaced and moves to where its day belongs,
    // keeping its place among the events of its day; returns its new index.
    int replaceSelected(const TTimedEvent &event);

    // Only between neighbours of the same first day.
    bool canMoveUp() const;
    bool canMoveDown() const;
    void moveUp();
    void moveDown();

protected:
    // The map's events ordered by first day (one day's events keep the
    // map's order).
    void _arrange(std::vector<TTimedEvent> *pEvents) const override;
};

#endif
