#ifndef CV_TOOLS_GENARTPALETTE_H
#define CV_TOOLS_GENARTPALETTE_H

// The colours every sprite of the demo game draws with, and the footprint
// helpers the object pictures share.
//
// Entries of a sprite palette: 0 transparent, 1 the light edge of a shadow
// (the editor darkens the ground under it to three quarters), 4 a shadow
// (darkened to one half), 5 the owner's flag (drawn in the owner's colour
// where the editor has one), 10 + 16 f .. + 15 the 14 colour families from
// dark to light, 234..255 greys.

#include "GenArt.h"

#include <string>
#include <vector>

namespace gamegen {

enum Family { fDirt, fSand, fGrass, fSnow, fSwamp, fRough, fSubter, fLava, fWater, fRock, fWood, fRed, fGold, fStone };
const Rgb kFamilyDark[] = {{60, 38, 20},  {150, 120, 60}, {20, 60, 18},  {150, 160, 185}, {30, 45, 28},
                           {95, 80, 50},  {45, 30, 40},   {70, 15, 10},  {10, 30, 90},    {55, 55, 60},
                           {60, 35, 15},  {90, 10, 10},   {120, 90, 10}, {90, 90, 95}};
const Rgb kFamilyLight[] = {{160, 115, 70}, {250, 225, 150}, {110, 190, 80}, {250, 252, 255}, {120, 140, 90},
                            {200, 180, 120}, {140, 110, 120}, {240, 120, 40}, {90, 150, 230}, {170, 170, 175},
                            {170, 120, 60}, {240, 70, 60},   {255, 230, 90}, {215, 215, 220}};

// The players' colours (the editor reads them from "game.pal"): no player,
// then players 0 to 7; all distinct and never black.
const Rgb kPlayerRgb[9] = {{150, 150, 150}, {230, 40, 40},  {40, 80, 230},  {200, 160, 100}, {40, 170, 40},
                           {240, 140, 30},  {150, 50, 190}, {40, 190, 190}, {240, 120, 180}};

// The special codes of an object picture.
enum : unsigned char { kTransparent = 0, kShadowEdge = 1, kShadow = 4, kFlagCode = 5 };

// Shade s (0 dark .. 15 light) of a colour family.
inline unsigned char shade(int family, int s)
{
    if (s < 0)
        s = 0;
    if (s > 15)
        s = 15;
    return static_cast<unsigned char>(10 + family * 16 + s);
}

// Grey g (0 near black .. 21 near white).
inline unsigned char grey(int g)
{
    if (g < 0)
        g = 0;
    if (g > 21)
        g = 21;
    return static_cast<unsigned char>(234 + g);
}

// Entry v made d shades lighter (d < 0: darker) within its colour family
// or the greys; the special codes stay as they are.
inline unsigned char toned(unsigned char v, int d)
{
    if (v >= 10 && v < 10 + 14 * 16)
        return shade((v - 10) / 16, (v - 10) % 16 + d);
    if (v >= 234)
        return grey(v - 234 + d);
    return v;
}

// A point of a drawing, in pixels of its canvas.
struct Pt {
    double x, y;
};

// The box a polygon spans: its least and greatest x and y.
struct PtBox {
    double x0, y0, x1, y1;
};
inline PtBox boxOf(const std::vector<Pt> &poly)
{
    PtBox b{poly[0].x, poly[0].y, poly[0].x, poly[0].y};
    for (const Pt &q : poly) {
        b.x0 = q.x < b.x0 ? q.x : b.x0;
        b.x1 = q.x > b.x1 ? q.x : b.x1;
        b.y0 = q.y < b.y0 ? q.y : b.y0;
        b.y1 = q.y > b.y1 ? q.y : b.y1;
    }
    return b;
}

// Whether (x, y) lies inside the polygon (even-odd rule).
inline bool inPolygon(const std::vector<Pt> &poly, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

// The palette of every terrain, line and object sprite.
Palette768 basePalette();

// Whether the footprint's cell (row r, column q, top row and left column
// first) is an image cell ('#', '@' or '+').
bool isImageCell(const std::vector<std::string> &rows, int r, int q);

// The owner's flag (code 5 pixels), on a pole at the top left of the first
// image cell below the footprint's top row (of the top row for a footprint
// with no other image cell), where it stands below the roofs and peaks of
// the taller pictures.
void drawOwnerFlag(Canvas &c, const std::vector<std::string> &rows);

} // namespace gamegen

#endif
