#ifndef CV_TESTS_SUPPORT_GUI_FLOATINGDROP_H
#define CV_TESTS_SUPPORT_GUI_FLOATINGDROP_H

// Test helper (header only): where the pointer puts a floating object in a
// map editing window at 100 per cent (32 pixels a cell). The pointer holds
// the middle of the object's picture, so an object of w x h cells has its
// anchor on the cell when the pointer is at the returned window point; the
// window's view starts at the cell origin.

#include "GameMap.h"
#include "stdafx.h"

inline CPoint floatingDropPoint(const CPoint &origin, unsigned w, unsigned h, const TTilePoint &anchor)
{
    const int cell = 32;
    return CPoint((static_cast<int>(anchor.x()) - origin.x) * cell + cell / 2 - cell * (static_cast<int>(w) - 1) / 2,
                  (static_cast<int>(anchor.y()) - origin.y) * cell + cell / 2 - cell * (static_cast<int>(h) - 1) / 2);
}

#endif
