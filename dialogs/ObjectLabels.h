#ifndef CV_DIALOGS_OBJECTLABELS_H
#define CV_DIALOGS_OBJECTLABELS_H

// How the dialogs name an object on the map: a name text at the column and
// row of the object's entrance on its level, and the name text of a hero
// (its name and class, or the random hero's type name).

#include "GameMap.h"

#include <cstddef>
#include <string>

class THero;
class TTown;

// The entrance cell of a placed object: the cell the map file names it by
// (TGameMap::getReferenceCell, the same whatever game folder is used), or
// its anchor when it has none.
TTilePoint objectEntrance(const TGameMap &map, const TMapObjectRef &ref);

// kObjectAtLocationFmtStr filled with (name, x, y, level), at most
// bufSize - 1 bytes.
std::string objectLabel(const char *name, const TTilePoint &entrance, bool bSecondLayer, std::size_t bufSize);

// kSpecificHeroAndClassFmtStr filled with the hero's name and class for a
// hero of a fixed class or with a custom name, else the random hero's name.
std::string heroNameText(const THero &hero, std::size_t bufSize);

// The town a reference names, or null; the hero it names (itself or the
// visitor of the town it names), or null.
const TTown *townOfRef(const TGameMap &map, const TMapObjectRef &ref);
const THero *heroOfRef(const TGameMap &map, const TMapObjectRef &ref);

// The label of the town or hero a reference names, at the referenced
// object's entrance.
std::string townLabel(const TGameMap &map, const TMapObjectRef &ref, std::size_t bufSize);
std::string heroLabel(const TGameMap &map, const TMapObjectRef &ref, std::size_t heroBufSize, std::size_t bufSize);

#endif
