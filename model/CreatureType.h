#ifndef CV_MODEL_CREATURETYPE_H
#define CV_MODEL_CREATURETYPE_H

// The 118 creatures and 4 siege weapons: town and level (held by the
// program) and singular and plural names ("crtraits.txt").

#include "ObjectRules.h"

struct TCreatureTypeTraits {
    TTownType m_town;   // 0..7, or eTownNeutral
    int m_level;        // 0..6
    const char *m_singularName;
    const char *m_pluralName;
};

extern const TCreatureTypeTraits (&akCreatureTypeTraits)[122];

// Loads "crtraits.txt": 151 rows, each row used with at least 23 cells.
// Throws TRuntimeError naming the member (and the row) when it is missing,
// short or has a short row; the table is then left as it was. Returns true.
bool InitializeCreatureTypeTraitsTable();

// The singular name when count is 1, else the plural name.
const char *GetArmyName(int type, int count = 2);
// 14 * town + 2k: the k-th base creature of a town 0..7.
TCreatureType GetBaseCreature(TTownType town, int k);
bool IsBaseCreature(TCreatureType c);
// c + 1 for a base creature, else eCreatureNone.
TCreatureType UpgradedCreatureType(TCreatureType c);
bool IsSiegeWeapon(TCreatureType c);

#endif
