#ifndef CV_TOOLS_GENOBJECTART_H
#define CV_TOOLS_GENOBJECTART_H

// The pictures of the adventure objects. One routine per kind draws the
// kind's body; the palette and the map show the same picture. A picture is
// a canvas of the footprint's size (32 pixels a cell, top row and left
// column first) in the entries of GenArtPalette.h. Towns have pictures of
// their own (townPicture).

#include "GenArt.h"
#include "GenObjectKinds.h"

#include <string>
#include <vector>

namespace gamegen {

// The whole picture of a kind: its body, its shadow and, when the editor
// draws an owner's colour into it, its flag.
Canvas objectPicture(const GenObjectKind &kind);

// The bodies, by family of kinds; each returns false for a kind it does
// not draw, and draws only on the image cells of the footprint.
// Heroes, the prison, monsters, artifacts, scrolls, resources, chests,
// events, the grail, signs and bottles (GenBeingArt.cpp).
bool drawBeingArt(Canvas &c, const GenObjectKind &kind);
// Mines, dwellings, garrisons, lighthouses, shipyards, monoliths, gates,
// whirlpools, shrines, banks and the other visitable places
// (GenPlaceArt.cpp).
bool drawPlaceArt(Canvas &c, const GenObjectKind &kind);
// The scenery: trees, mountains, hills, rocks, dunes, lakes, craters,
// reefs, meadows and the other decorations (GenSceneryArt.cpp).
bool drawSceneryArt(Canvas &c, const GenObjectKind &kind);

// The picture of a town of type townType (0..7, the random town 8) over the
// footprint rows (any of the kinds table's sizes, 1..8 columns and 1..6
// rows): the town (level 0), or with a castle (1) or a capitol (2) built
// (GenGraphics.cpp).
Canvas townPicture(const std::vector<std::string> &rows, int townType, int level);

// Casts the shadow of the body drawn on c onto the ground around it, from
// its foot to the left, the same sun for every picture (GenShadow.cpp).
void castShadow(Canvas &c);
// The footprint cells a picture's shadow falls on (the shadow cells of its
// ".msk" member), in the bits of GenObjectKind::cellBit.
unsigned long long shadowCells(const Canvas &picture);

} // namespace gamegen

#endif
