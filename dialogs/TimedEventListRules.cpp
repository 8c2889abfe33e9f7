#include "TimedEventListRules.h"

#include <algorithm>

void TTimedEventListRules::_arrange(std::vector<TTimedEvent> *pEvents) const
{
    std::stable_sort(pEvents->begin(), pEvents->end(), [](const TTimedEvent &a, const TTimedEvent &b) {
        return a.getFirstOccurence() < b.getFirstOccurence();
    });
}

int TTimedEventListRules::add(const TTimedEvent &event)
{
    int pos = 0;
    while (pos < size() && _m_items[pos].getFirstOccurence() <= event.getFirstOccurence())
        ++pos;
    return _insert(pos, event);
}

int TTimedEventListRules::replaceSelected(const TTimedEvent &event)
{
    int old = getSelection();
    CV_ASSERT(old >= 0 && old < size());
    _m_items.erase(_m_items.begin() + old);
    unsigned int day = event.getFirstOccurence();
    int pos = 0;
    for (int j = 0; j < size(); ++j) {
        unsigned int d = _m_items[j].getFirstOccurence();
        if (d < day || (d == day && j < old))
            ++pos;
    }
    return _insert(pos, event);
}

bool TTimedEventListRules::canMoveUp() const
{
    int s = getSelection();
    return s > 0 && s < size() && _m_items[s - 1].getFirstOccurence() == _m_items[s].getFirstOccurence();
}

bool TTimedEventListRules::canMoveDown() const
{
    int s = getSelection();
    return s >= 0 && s + 1 < size() && _m_items[s + 1].getFirstOccurence() == _m_items[s].getFirstOccurence();
}

void TTimedEventListRules::moveUp()
{
    CV_ASSERT(canMoveUp());
    int s = getSelection();
    std::swap(_m_items[s - 1], _m_items[s]);
    select(s - 1);
}

void TTimedEventListRules::moveDown()
{
    CV_ASSERT(canMoveDown());
    int s = getSelection();
    std::swap(_m_items[s], _m_items[s + 1]);
    select(s + 1);
}
