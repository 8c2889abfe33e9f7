#ifndef CV_TESTS_SUPPORT_HEROCOUNTS_H
#define CV_TESTS_SUPPORT_HEROCOUNTS_H

// Fills a map's hero bookkeeping until no hero can be added: every
// prototype of every class is taken (by prisons), then random heroes of
// players 1 and up are counted until the map holds its most heroes.
// Returns how many heroes were counted (128 when the map is full).

#include "GameMap.h"
#include "Hero.h"
#include "Player.h"
#include "support/TestObjectFactory.h"

inline unsigned int useUpEveryHeroClass(TGameMap &map)
{
    unsigned int heroes = 0;
    for (int c = 0; c < kNumHeroClasses; ++c)
        for (unsigned int p : map.getAvailableHeroesInClass(THeroClass(c))) {
            TTestObject<TPrison> prison(makeTestTemplate(PRISON), THeroClass(c), p);
            map.onHeroAdded(prison);
            ++heroes;
        }
    for (int player = 1; player < kNumPlayers && heroes < 128; ++player)
        while (heroes < 128 && (map.getAvailableHeroOwnersMask() & (1u << player)) != 0) {
            TTestObject<TRandomHero> h(THero::s_akClassTraits[kNumHeroClasses].m_objType, TPlayer(player));
            map.onHeroAdded(h);
            ++heroes;
        }
    return heroes;
}

#endif
