#ifndef CV_DIALOGS_HEROPROTOTYPEOF_H
#define CV_DIALOGS_HEROPROTOTYPEOF_H

// The prototype of a hero class's individual hero: what a page shows while
// its values are not customised.

#include "Hero.h"

#include "Assert.h"

inline const THeroPrototype &heroPrototypeOf(THeroClass heroClass, unsigned int protoNum)
{
    CV_ASSERT_TEXT(heroClass >= 0 && heroClass < kNumHeroClasses, "newHeroClass >= 0 && newHeroClass < kNumHeroClasses");
    const THero::TClassTraits &traits = THero::s_akClassTraits[heroClass];
    CV_ASSERT(protoNum < traits.m_numPrototypes);
    return traits.m_aPrototypes[protoNum];
}

#endif
