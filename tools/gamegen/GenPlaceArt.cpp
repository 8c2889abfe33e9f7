// The pictures of the visitable places: mines, creature dwellings,
// garrisons, the lighthouse, the shipyard, monoliths, the gate, the
// whirlpool, the obelisk, the scholar, the seer's hut, shrines and
// creature banks; the capped kinds are in GenPlaceArtCapped.cpp. Kinds of
// one family share a design (every mine is the same timbered entrance in a
// hillside) and tell their subtypes apart by a colour and a feature.

#include "GenArtPalette.h"
#include "GenObjectArt.h"
#include "GenPlaceArtShapes.h"

#include <cmath>

namespace gamegen {

using namespace place;

namespace {

// ------------------------------------------------------------------ mines

// The look of a mine's resource, in the colours the resource itself shows
// on the map: its colour family, the shade range of its heap and veins, and
// the shade of the hillside it colours.
struct ResourceLook {
    int family;
    int dark, light;
    int hill;
};

ResourceLook resourceLook(int resource)
{
    switch (resource) {
    case 0: return {fWood, 4, 11, 7};     // timber
    case 1: return {fStone, 8, 15, 9};    // quicksilver
    case 2: return {fRock, 4, 10, 6};     // ore: grey lumps
    case 3: return {fGold, 11, 15, 13};   // brimstone
    case 4: return {fWater, 9, 15, 8};    // crystal: blue
    case 5: return {fSnow, 10, 15, 11};   // pearls
    default: return {fGold, 5, 11, 7};    // gold
    }
}

// A mine: a timbered entrance in a hillside (the visit cell) with veins of
// its resource in the rock and a heap of it, piled its own way, beside the
// entrance. The hillside and its boulders take the resource's colour, so
// that the mines are told apart at a glance, as the resources are. The
// abandoned mine is grey, its timbers broken and its mouth half buried,
// with no heap.
void drawMine(Painter &p, int resource)
{
    const bool abandoned = resource >= 7;
    const ResourceLook look = resourceLook(resource);
    // The owner's flag stands on the shoulder at the left.
    const std::vector<Pt> hillside = {{33, 96}, {33, 56}, {37, 50}, {46, 47}, {58, 40}, {66, 22}, {78, 10},
                                      {94, 5},  {110, 8}, {122, 18}, {128, 32}, {128, 96}};
    p.polygon(hillside, abandoned ? litGrey(10, 96, 30, 50, 4) : lit(look.family, look.hill, 96, 30, 50, 4),
              abandoned ? kNoRim : shade(look.family, look.dark - 2));
    // Boulders of the hillside.
    const int boulders[][3] = {{52, 70, 7}, {112, 40, 8}, {86, 24, 6}, {118, 72, 7}, {70, 44, 5}};
    for (const auto &b : boulders)
        p.ellipse(b[0], b[1], b[2], b[2] * 0.75,
                  abandoned ? litGrey(8, b[0], b[1], b[2], 3) : lit(look.family, look.hill - 2, b[0], b[1], b[2], 3),
                  abandoned ? grey(4) : shade(look.family, look.dark - 2));
    if (!abandoned) {
        // Veins of the resource in the rock.
        const int veins[][2] = {{100, 22}, {110, 54}, {62, 58}, {80, 36}, {118, 86}};
        for (const auto &v : veins)
            p.ellipse(v[0], v[1], 5, 3.5, lit(look.family, look.light - 1, v[0], v[1], 5, 2, false),
                      shade(look.family, look.dark));
    }
    // The entrance: a dark mouth under a timber frame, on the visit cell.
    const Colour timber = lit(fWood, 7, 80, 60, 20, 3);
    if (abandoned) {
        p.polygon({{70, 96}, {70, 66}, {80, 60}, {90, 66}, {90, 96}}, flat(grey(0)));
        p.line(66, 62, 93, 72, 2.5, flat(shade(fWood, 4)), shade(fWood, 1)); // the fallen lintel
        p.rect(88, 66, 5, 30, flat(shade(fWood, 4)), shade(fWood, 1));       // the post that stands
        p.line(62, 94, 72, 82, 2.0, flat(shade(fWood, 3)), shade(fWood, 1)); // a broken plank
        const int rubble[][3] = {{74, 90, 5}, {83, 92, 4}, {79, 84, 4}};
        for (const auto &r : rubble)
            p.ellipse(r[0], r[1], r[2], r[2] * 0.8, litGrey(9, r[0], r[1], r[2], 3), grey(4));
        return;
    }
    p.polygon({{70, 96}, {70, 66}, {80, 60}, {90, 66}, {90, 96}}, flat(grey(0)));
    p.rect(66, 60, 5, 36, timber, shade(fWood, 1));
    p.rect(89, 60, 5, 36, timber, shade(fWood, 1));
    p.rect(63, 55, 34, 6, timber, shade(fWood, 1));
    // Rails out of the mouth.
    p.rect(72, 92, 16, 2, flat(grey(8)));
    // The heap of the resource beside the entrance.
    const Colour heap = lit(look.family, (look.dark + look.light) / 2, 50, 80, 14, 3);
    const unsigned char heapRim = shade(look.family, look.dark - 2);
    switch (resource) {
    case 0: // timber: logs stacked, their cut ends showing
        for (int i = 0; i < 6; ++i) {
            const int row = i < 3 ? 0 : i < 5 ? 1 : 2, col = i < 3 ? i : i < 5 ? i - 3 : 0;
            const int cx = 42 + col * 9 + row * 4, cy = 90 - row * 8;
            p.ellipse(cx, cy, 5, 5, lit(fWood, 11, cx, cy, 5, 2, false), shade(fWood, 3));
            p.ellipse(cx, cy, 2, 2, flat(shade(fWood, 7)));
        }
        break;
    case 1: // quicksilver: a bright pool with drops
        p.ellipse(48, 88, 14, 6, lit(fStone, 13, 48, 88, 12, 3, false), grey(6));
        p.ellipse(44, 86, 4, 2, flat(grey(21)));
        p.ellipse(56, 76, 3, 3, lit(fStone, 13, 56, 76, 3, 2, false), grey(6));
        break;
    case 2: // ore in a cart
    case 6: // gold in a cart
        p.polygon({{42, 74}, {42, 78}, {36, 78}, {58, 72}}, heap, heapRim);
        p.ellipse(49, 76, 11, 7, heap, heapRim);
        p.rect(36, 78, 26, 10, lit(fWood, 6, 48, 80, 14, 3), shade(fWood, 1));
        p.ellipse(41, 90, 4, 4, flat(grey(3)), grey(1));
        p.ellipse(57, 90, 4, 4, flat(grey(3)), grey(1));
        if (resource == 2) // flecks of rust on the ore, as on the ore itself
            for (int k = 0; k < 5; ++k)
                p.ellipse(42 + 4 * k, 72 + (k % 2) * 3, 1.2, 1, flat(shade(fLava, 6)));
        if (resource == 6) {
            p.rect(46, 70, 2, 6, flat(grey(21)));
            p.rect(44, 72, 6, 2, flat(grey(21)));
        }
        break;
    case 4: // crystal: shards standing from a heap
        p.ellipse(48, 90, 13, 6, lit(fRock, 8, 48, 90, 13, 3), shade(fRock, 3));
        p.polygon({{38, 92}, {41, 72}, {46, 92}}, lit(fWater, 12, 42, 80, 8, 3, false), shade(fWater, 4));
        p.polygon({{44, 92}, {50, 64}, {55, 92}}, lit(fWater, 13, 50, 78, 10, 3, false), shade(fWater, 4));
        p.polygon({{53, 93}, {59, 76}, {62, 93}}, lit(fWater, 11, 58, 84, 8, 3, false), shade(fWater, 4));
        break;
    case 5: // pearls: a pile of white spheres in an open shell
        p.ellipse(48, 88, 15, 7, lit(fSand, 10, 48, 88, 14, 3), shade(fSand, 3));
        for (int i = 0; i < 6; ++i) {
            const int cx = 40 + (i % 3) * 7 + (i / 3) * 4, cy = 86 - (i / 3) * 6;
            p.ellipse(cx, cy, 4, 4, lit(fSnow, 11, cx, cy, 4, 4, false), shade(fSnow, 4));
        }
        break;
    default: // brimstone: a yellow heap, fumes rising from the mouth
        p.ellipse(48, 86, 14, 9, heap, heapRim);
        p.ellipse(80, 48, 6, 5, flat(grey(15)));
        p.ellipse(86, 40, 7, 5, flat(grey(17)));
        p.ellipse(80, 32, 6, 4, flat(grey(19)));
        break;
    }
}

// ------------------------------------------------------------------ shared parts

// An arched doorway, dark inside, its bottom at y.
void doorway(Painter &p, int cx, int bottom, int w, int h, int frameFamily)
{
    const double r = w / 2.0;
    p.shape(cx - w / 2 - 3, bottom - h - 3, cx + w / 2 + 4, bottom + 1,
            [=](double x, double y) {
                const double dx = x - cx, top = bottom - h + r + 2;
                return y <= bottom && std::abs(dx) <= r + 2 && (y >= top || dx * dx + (y - top) * (y - top) <= (r + 2) * (r + 2));
            },
            lit(frameFamily, 8, cx, bottom - h, h, 3), shade(frameFamily, 2));
    p.shape(cx - w / 2 - 1, bottom - h, cx + w / 2 + 2, bottom + 1,
            [=](double x, double y) {
                const double dx = x - cx, top = bottom - h + r + 2;
                return y <= bottom && std::abs(dx) <= r && (y >= top || dx * dx + (y - top) * (y - top) <= r * r);
            },
            flat(grey(0)));
}

// Merlons along the top of a wall from x0 to x1 standing on y.
void battlements(Painter &p, int x0, int x1, int y, const Colour &stone, int rim)
{
    for (int x = x0; x + 5 <= x1; x += 8)
        p.rect(x, y - 6, 6, 7, stone, rim);
}

// ------------------------------------------------------------------ dwellings

// The creature dwellings: four buildings told apart (a reed hut, a stone
// tower with a shield, a cave mouth under a brass cog, a woven nest), each
// with its door or mouth on the visit cell and a ledge for the owner's
// flag at the left.
void drawDwelling(Painter &p, int creatureKind)
{
    switch (creatureKind) {
    case 0: { // the reedhorns' hut: a thatched dome among reeds
        p.ellipse(80, 64, 38, 46, lit(fSand, 9, 80, 40, 40, 4), shade(fSand, 3));
        for (int x = 50; x < 116; x += 7) // bands of thatch
            p.line(x, 24 + (x - 80) * (x - 80) / 60, x + 3, 60, 0.8, flat(shade(fSand, 5)));
        p.ellipse(80, 20, 10, 5, lit(fSand, 12, 80, 20, 10, 2), shade(fSand, 3)); // the crown knot
        for (int i = 0; i < 6; ++i) {
            const int x = 35 + i * 3;
            p.line(x, 63, x + (i % 2 ? 2 : -1), 46 + (i % 3) * 3, 1.2, flat(shade(fGrass, 6 + i % 3)));
        }
        p.rect(34, 49, 14, 4, flat(shade(fWood, 6)), shade(fWood, 2)); // a rail the flag stands on
        doorway(p, 80, 63, 14, 22, fWood);
        break;
    }
    case 1: { // the shieldbearers' tower: a stone tower beside a low hall
        p.polygon({{34, 63}, {34, 50}, {50, 26}, {84, 26}, {84, 63}}, lit(fRed, 6, 60, 34, 30, 3), shade(fRed, 2));
        p.rect(36, 50, 48, 13, lit(fStone, 9, 60, 56, 24, 3), shade(fStone, 3));
        p.rect(62, 18, 6, 12, lit(fStone, 8, 65, 22, 4, 2), shade(fStone, 3)); // a chimney
        p.rect(84, 10, 30, 53, lit(fStone, 9, 100, 30, 30, 4), shade(fStone, 3));
        battlements(p, 84, 115, 10, lit(fStone, 11, 100, 6, 16, 2), shade(fStone, 3));
        // The shield on the tower.
        p.polygon({{90, 18}, {108, 18}, {108, 28}, {99, 38}, {90, 28}}, lit(fWater, 9, 99, 26, 10, 3), shade(fGold, 6));
        p.rect(98, 20, 2, 14, flat(shade(fGold, 13)));
        doorway(p, 74, 63, 12, 18, fStone);
        break;
    }
    case 2: { // the coglings' works: a cave mouth in a mound, a brass cog over it
        p.polygon({{34, 63}, {34, 52}, {44, 46}, {56, 30}, {70, 16}, {92, 10}, {112, 16}, {124, 34}, {127, 63}},
                  lit(fRock, 8, 90, 30, 40, 4), shade(fRock, 3));
        p.ellipse(80, 66, 16, 22, flat(grey(0)), shade(fRock, 2));
        const int cx = 80, cy = 26;
        p.shape(cx - 16, cy - 16, cx + 17, cy + 17,
                [=](double x, double y) {
                    const double dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
                    const double tooth = std::cos(std::atan2(dy, dx) * 8) > 0.3 ? 14.5 : 11.5;
                    return r <= tooth && r >= 4.5;
                },
                lit(fGold, 9, cx, cy, 14, 4, false), shade(fGold, 3));
        p.ellipse(116, 52, 5, 4, lit(fGold, 11, 116, 52, 5, 2, false), shade(fGold, 3)); // a dropped gear
        break;
    }
    default: { // the sand sprites' nest: a woven bowl, sprites glowing over it
        p.ellipse(80, 50, 45, 12, lit(fWood, 6, 80, 44, 40, 3), shade(fWood, 2));
        p.ellipse(80, 44, 36, 6, flat(shade(fWood, 2)));
        for (int x = 40; x < 122; x += 6) // the weave
            p.line(x, 48 + (x % 12 ? 4 : 0), x + 5, 56, 0.9, flat(shade(fWood, 9)));
        p.ellipse(80, 60, 36, 4, lit(fSand, 9, 80, 60, 30, 2));
        const int sprites[][2] = {{66, 30}, {84, 18}, {100, 32}};
        for (const auto &s : sprites) {
            p.ellipse(s[0], s[1], 6, 6, lit(fSand, 13, s[0], s[1], 6, 2, false), shade(fGold, 7));
            p.ellipse(s[0] + 1, s[1] - 1, 2, 2, flat(shade(fSnow, 15)));
        }
        for (const auto &s : sprites) // the trails of sand they whirl
            p.line(s[0] - 8, s[1] + 8, s[0] - 3, s[1] + 4, 1.0, flat(shade(fSand, 13)));
        break;
    }
    }
}

// The great dwellings: a long barracks of four doors, a round shield of
// iron hung over each and a watch turret on its ridge (nobody owns it, so
// it flies no banner that could read as an owner's), and the storm
// conclave, a domed tower on a terrace under a thundercloud.
void drawGreatDwelling(Painter &p, int kind)
{
    if (kind == 0) {
        // The turret, behind the roof.
        p.rect(54, 10, 20, 20, lit(fStone, 9, 64, 16, 12, 3), shade(fStone, 3));
        p.polygon({{50, 12}, {64, 0}, {78, 12}}, lit(fRed, 7, 64, 6, 12, 3), shade(fRed, 2));
        p.rect(61, 16, 6, 8, flat(grey(1)));
        p.polygon({{2, 50}, {14, 26}, {114, 26}, {126, 50}}, lit(fRed, 6, 64, 30, 60, 3), shade(fRed, 2));
        p.rect(4, 50, 120, 44, lit(fStone, 9, 64, 60, 60, 3), shade(fStone, 3));
        for (int i = 0; i < 4; ++i) {
            const int x = 16 + i * 30;
            p.ellipse(x + 4, 62, 7, 7, litGrey(7, x + 4, 60, 7, 3), grey(2));
            p.ellipse(x + 4, 62, 2.5, 2.5, flat(shade(fGold, 12)), shade(fGold, 5));
            doorway(p, x + 4, 93, 10, 18, fWood);
        }
        return;
    }
    p.polygon({{2, 94}, {8, 78}, {120, 78}, {126, 94}}, lit(fStone, 8, 64, 84, 60, 3), shade(fStone, 3)); // the terrace
    p.rect(2, 50, 8, 44, lit(fStone, 10, 6, 60, 6, 3), shade(fStone, 3)); // a pillar at its corner
    p.rect(0, 46, 12, 5, lit(fStone, 12, 6, 48, 6, 2), shade(fStone, 3));
    p.rect(86, 58, 4, 20, flat(shade(fStone, 5)), shade(fStone, 2)); // a lightning rod
    p.ellipse(88, 56, 3, 3, flat(shade(fGold, 13)), shade(fGold, 5));
    p.rect(28, 26, 40, 66, lit(fStone, 10, 48, 40, 30, 4), shade(fStone, 3));
    p.ellipse(48, 26, 20, 14, lit(fWater, 8, 48, 20, 18, 4), shade(fWater, 2));
    for (int x = 36; x < 64; x += 10)
        p.rect(x, 40, 4, 10, flat(shade(fWater, 3)));
    doorway(p, 48, 93, 14, 24, fStone);
    // The thundercloud and its bolt.
    p.ellipse(94, 14, 20, 10, lit(fSubter, 7, 94, 10, 20, 3), shade(fSubter, 2));
    p.ellipse(112, 18, 12, 8, lit(fSubter, 6, 112, 14, 12, 3), shade(fSubter, 2));
    p.polygon({{98, 22}, {90, 40}, {97, 40}, {92, 58}, {108, 34}, {100, 34}, {106, 22}}, flat(shade(fGold, 15)),
              shade(fGold, 8));
}

// ------------------------------------------------------------------ garrisons, lighthouse, shipyard

// A garrison across a pass: a gatehouse between two towers, rocks to both
// sides; the vertical one is a wall running up the map with the gatehouse
// in its middle.
void drawGarrison(Painter &p, bool vertical)
{
    const Colour stone = lit(fStone, 8, 48, 20, 40, 3);
    const unsigned char rim = shade(fStone, 3);
    if (vertical) {
        p.rect(9, 2, 14, 50, lit(fStone, 8, 16, 20, 20, 3), rim);
        p.rect(9, 76, 14, 20, lit(fStone, 8, 16, 86, 20, 3), rim);
        battlements(p, 9, 24, 8, lit(fStone, 10, 16, 4, 8, 2), rim);
        p.rect(3, 50, 26, 30, lit(fStone, 9, 16, 60, 20, 3), rim);
        battlements(p, 3, 30, 56, lit(fStone, 11, 16, 50, 8, 2), rim);
        doorway(p, 16, 79, 12, 18, fWood);
        p.rect(11, 64, 10, 2, flat(grey(9)));
        p.rect(11, 72, 10, 2, flat(grey(9)));
        for (int y = 16; y < 48; y += 10) // arrow slits
            p.rect(15, y, 2, 5, flat(grey(1)));
        return;
    }
    p.ellipse(6, 58, 9, 8, lit(fRock, 7, 6, 56, 8, 3), shade(fRock, 2));
    p.ellipse(90, 56, 8, 8, lit(fRock, 7, 90, 54, 8, 3), shade(fRock, 2));
    p.rect(8, 32, 80, 31, stone, rim);
    battlements(p, 8, 88, 32, lit(fStone, 10, 48, 28, 30, 2), rim);
    p.rect(14, 10, 20, 53, lit(fStone, 9, 24, 20, 20, 3), rim);
    p.rect(62, 10, 20, 53, lit(fStone, 9, 72, 20, 20, 3), rim);
    battlements(p, 13, 35, 10, lit(fStone, 11, 24, 6, 10, 2), rim);
    battlements(p, 61, 83, 10, lit(fStone, 11, 72, 6, 10, 2), rim);
    p.rect(22, 22, 4, 8, flat(grey(1)));
    p.rect(70, 22, 4, 8, flat(grey(1)));
    doorway(p, 48, 63, 16, 24, fStone);
    for (int x = 42; x < 56; x += 4) // the portcullis
        p.rect(x, 42, 1, 21, flat(grey(8)));
    p.rect(40, 50, 17, 1, flat(grey(8)));
}

// A lighthouse on a rock in the water: a banded tower, a gallery the
// owner's flag stands on and a lantern.
void drawLighthouse(Painter &p)
{
    p.ellipse(16, 86, 15, 10, lit(fRock, 7, 16, 82, 14, 3), shade(fRock, 2));
    p.polygon({{10, 86}, {14, 52}, {26, 52}, {28, 86}}, [](int x, int y) {
        return ((y / 8) % 2) ? shade(fRed, 7 + (x > 20 ? 2 : 0)) : shade(fSnow, 11 + (x > 20 ? 2 : 0));
    }, shade(fRed, 2));
    p.rect(2, 49, 28, 4, flat(shade(fStone, 6)), shade(fStone, 2)); // the gallery
    p.rect(16, 32, 10, 17, flat(shade(fGold, 15)), shade(fStone, 2));
    p.rect(20, 32, 2, 17, flat(shade(fStone, 3)));
    p.polygon({{14, 33}, {21, 22}, {28, 33}}, lit(fRed, 7, 21, 28, 6, 2), shade(fRed, 2));
}

// A shipyard: a shed at the left, a half-built hull on a slipway, its ribs
// still bare at the stern.
void drawShipyard(Painter &p)
{
    p.polygon({{24, 62}, {90, 62}, {94, 54}, {30, 54}}, lit(fWood, 8, 60, 56, 40, 2), shade(fWood, 2)); // slipway
    for (int x = 34; x < 92; x += 8)
        p.rect(x, 55, 1, 7, flat(shade(fWood, 4)));
    // The hull: planked at the bow, its ribs still bare towards the stern.
    p.polygon({{32, 14}, {66, 18}, {66, 46}, {52, 47}, {40, 41}}, lit(fWood, 7, 50, 24, 30, 3), shade(fWood, 1));
    for (int i = 0; i < 2; ++i)
        p.line(36 + i * 2, 24 + i * 8, 66, 26 + i * 8, 0.6, flat(shade(fWood, 4)));
    const double ribs[][3] = {{71, 19, 45}, {77, 20, 44}, {83, 21, 42}, {89, 22, 38}};
    for (const auto &r : ribs)
        p.line(r[0], r[1], r[0], r[2], 1.6, lit(fSand, 10, static_cast<int>(r[0]), 24, 10, 2), shade(fWood, 2));
    p.line(40, 44, 90, 38, 1.6, flat(shade(fWood, 3)), shade(fWood, 1)); // the keel
    p.line(32, 14, 91, 22, 1.2, flat(shade(fWood, 11)), shade(fWood, 2)); // the rail
    p.line(44, 48, 40, 56, 1.5, flat(shade(fWood, 3))); // props under the hull
    p.line(66, 46, 66, 56, 1.5, flat(shade(fWood, 3)));
    p.line(84, 44, 88, 56, 1.5, flat(shade(fWood, 3)));
    p.line(22, 4, 22, 50, 1.6, flat(shade(fWood, 4)), shade(fWood, 1)); // a derrick behind the shed
    p.line(22, 5, 52, 12, 1.3, flat(shade(fWood, 4)), shade(fWood, 1));
    p.line(10, 8, 22, 5, 1.0, flat(shade(fWood, 3)));
    p.rect(51, 12, 1, 8, flat(grey(3)));
    // The shed the owner's flag stands on.
    p.polygon({{1, 52}, {14, 44}, {28, 52}}, lit(fRed, 6, 14, 48, 12, 2), shade(fRed, 2));
    p.rect(3, 52, 23, 11, lit(fWood, 7, 14, 56, 12, 2), shade(fWood, 2));
    p.rect(11, 55, 6, 8, flat(grey(1)));
}

// ------------------------------------------------------------------ monoliths, gate, whirlpool

// The colour family of a veil: the two-way kinds blue, green and red, the
// one-way channels amber, silver and ashen, embers in grey (entrance and
// exit alike).
int veilFamily(bool oneWay, int channel)
{
    static const int twoWay[] = {fWater, fGrass, fRed}, oneWayFamily[] = {fGold, fSnow, fLava};
    const int k = channel < 0 || channel > 2 ? 0 : channel;
    return oneWay ? oneWayFamily[k] : twoWay[k];
}

// A glowing veil: rings of its colour, bright in the middle.
Colour veilGlow(int family, double cx, double cy, double r)
{
    return [=](int x, int y) {
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
        return shade(family, 15 - static_cast<int>(d * 8) - ((static_cast<int>(d * 6) % 2) ? 2 : 0));
    };
}

// A two-way monolith: a standing arch of three stones, a round veil
// between its pillars; both ends of a pair look alike.
void drawTwoWayMonolith(Painter &p, int channel)
{
    const int fam = veilFamily(false, channel);
    p.ellipse(32, 18, 9, 12, veilGlow(fam, 32, 18, 12), shade(fam, 4));
    p.rect(12, 8, 11, 23, litGrey(10, 17, 16, 12, 3), grey(4));
    p.rect(41, 8, 11, 23, litGrey(10, 46, 16, 12, 3), grey(4));
    p.polygon({{8, 2}, {56, 1}, {57, 9}, {8, 10}}, litGrey(12, 32, 4, 24, 3), grey(4));
    p.rect(15, 14, 5, 5, flat(shade(fam, 13)));
    p.rect(44, 14, 5, 5, flat(shade(fam, 13)));
}

// A one-way monolith: a standing stone with a glowing arrow, pointing down
// into it on the entrance, up out of it on the exit; the entrance has a
// pool of its veil before it.
void drawOneWayMonolith(Painter &p, int channel, bool entrance)
{
    const int fam = veilFamily(true, channel);
    if (entrance)
        p.ellipse(16, 26, 13, 5, veilGlow(fam, 16, 26, 13), shade(fam, 4));
    p.polygon({{28, 31}, {29, 8}, {38, 1}, {48, 6}, {50, 31}}, litGrey(10, 40, 14, 14, 3), grey(4));
    if (entrance)
        p.polygon({{32, 9}, {46, 9}, {39, 25}}, flat(shade(fam, 15)), shade(fam, 5));
    else
        p.polygon({{32, 25}, {46, 25}, {39, 8}}, flat(shade(fam, 15)), shade(fam, 5));
    if (!entrance) // sparks rising from the exit
        for (int i = 0; i < 3; ++i)
            p.rect(18 + i * 4, 6 + (i % 2) * 6, 3, 3, flat(shade(fam, 14)));
}

// The gate to the depths: a stone archway in a rocky mound, stairs going
// down into the dark.
void drawGate(Painter &p)
{
    p.polygon({{2, 63}, {4, 34}, {16, 14}, {34, 4}, {52, 10}, {62, 28}, {63, 63}}, lit(fRock, 7, 40, 20, 30, 4),
              shade(fRock, 2));
    p.ellipse(40, 48, 17, 20, lit(fStone, 10, 40, 40, 18, 3), shade(fStone, 3));
    p.rect(23, 48, 34, 16, lit(fStone, 10, 40, 56, 18, 3), shade(fStone, 3));
    p.ellipse(40, 50, 11, 14, flat(grey(0)));
    p.rect(29, 50, 22, 14, flat(grey(0)));
    for (int i = 0; i < 4; ++i) // steps fading into the dark
        p.rect(30 + i, 60 - i * 4, 20 - 2 * i, 2, flat(grey(9 - i * 2)));
    p.rect(8, 40, 4, 23, flat(shade(fWood, 3))); // a torch
    p.ellipse(10, 37, 3, 5, flat(shade(fLava, 14)), shade(fLava, 8));
}

// A whirlpool: rings of water turning down to a dark eye, with three arms
// of foam.
void drawWhirlpool(Painter &p)
{
    const double cx = 48, cy = 32, rx = 45, ry = 29;
    p.shape(0, 0, 96, 64,
            [=](double x, double y) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                return dx * dx + dy * dy <= 1.0;
            },
            [=](int x, int y) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry, d = std::sqrt(dx * dx + dy * dy);
                const double a = std::atan2(dy, dx) + d * 7.0;
                const double arm = std::fmod(a + 3 * 6.2832, 6.2832 / 3);
                if (d > 0.15 && arm < 0.55)
                    return shade(fSnow, 15 - static_cast<int>(d * 4));
                return shade(fWater, static_cast<int>(d * 14));
            },
            shade(fWater, 6));
    p.ellipse(cx, cy, 7, 4, flat(shade(fWater, 0)));
}

// ------------------------------------------------------------------ lone places

// The obelisk: a tall tapering stone on a plinth, a glyph glowing on it.
void drawObelisk(Painter &p)
{
    p.rect(4, 52, 24, 11, litGrey(11, 16, 56, 12, 3), grey(4));
    p.polygon({{9, 53}, {12, 10}, {16, 2}, {20, 10}, {23, 53}}, lit(fSand, 9, 16, 30, 12, 4), shade(fSand, 2));
    p.ellipse(16, 26, 4, 4, flat(shade(fGold, 15)), shade(fGold, 6));
    p.rect(15, 33, 2, 10, flat(shade(fGold, 12)));
}

// The scholar: a robed figure reading at a lectern, a pile of books.
void drawScholar(Painter &p)
{
    p.polygon({{4, 30}, {8, 12}, {16, 12}, {19, 30}}, lit(fWater, 6, 12, 18, 10, 3), shade(fWater, 1));
    p.ellipse(12, 9, 4, 4, lit(fSand, 11, 12, 9, 4, 2, false), shade(fSand, 3));
    p.polygon({{7, 8}, {12, 2}, {17, 8}}, flat(shade(fWater, 5)), shade(fWater, 1));
    p.rect(24, 18, 3, 12, flat(shade(fWood, 4)), shade(fWood, 1));
    p.polygon({{17, 16}, {31, 14}, {31, 19}, {17, 21}}, flat(shade(fSnow, 14)), shade(fWood, 2));
    p.rect(18, 26, 8, 4, flat(shade(fRed, 7)), shade(fRed, 2));
    p.rect(19, 23, 7, 3, flat(shade(fGrass, 7)), shade(fGrass, 2));
}

// The seer's hut: a round hut under a tall thatched cone, an eye painted
// over the door.
void drawSeerHut(Painter &p)
{
    p.rect(38, 36, 54, 27, lit(fDirt, 8, 64, 44, 30, 3), shade(fDirt, 2));
    p.polygon({{32, 42}, {64, 2}, {96, 42}}, lit(fSand, 8, 64, 24, 32, 4), shade(fSand, 2));
    p.ellipse(64, 26, 10, 6, flat(shade(fSnow, 15)), shade(fSubter, 2));
    p.ellipse(64, 26, 4, 4, flat(shade(fSubter, 6)));
    p.ellipse(64, 26, 1.5, 1.5, flat(grey(0)));
    doorway(p, 80, 63, 12, 18, fWood);
    p.ellipse(50, 56, 5, 5, lit(fWater, 12, 50, 56, 5, 2, false), shade(fWater, 3)); // a crystal ball
    p.rect(47, 60, 7, 3, flat(shade(fWood, 4)));
}

// The shrines: a small temple of columns under a pediment; the higher the
// level, the more columns, the more gems on the pediment and the roof
// blue, green or red.
void drawShrine(Painter &p, int level)
{
    static const int roof[] = {fWater, fGrass, fRed};
    const int fam = roof[(level - 1) % 3];
    p.rect(34, 56, 60, 7, litGrey(11, 64, 58, 30, 2), grey(4));
    p.rect(38, 52, 52, 5, litGrey(13, 64, 54, 30, 2), grey(4));
    const int columns = level + 1;
    for (int i = 0; i < columns; ++i) {
        const int x = 42 + i * (40 / (columns - 1));
        p.rect(x - 3, 24, 7, 28, litGrey(15, x, 36, 6, 3), grey(5));
    }
    p.polygon({{34, 25}, {64, 6}, {94, 25}}, lit(fam, 7, 64, 14, 30, 4), shade(fam, 2));
    p.ellipse(64, 5, 4, 4, flat(shade(fam, 14)), shade(fam, 5)); // the orb on the ridge
    for (int i = 0; i < level; ++i)
        p.ellipse(64 - (level - 1) * 5 + i * 10, 18, 3, 3, flat(shade(fGold, 15)), shade(fGold, 6));
}

// ------------------------------------------------------------------ creature banks

void drawBank(Painter &p, int bank)
{
    switch (bank) {
    case 0: { // a goblin warren: an earthen mound riddled with burrows, a stake fence
        p.polygon({{34, 95}, {40, 60}, {62, 36}, {80, 20}, {108, 16}, {130, 32}, {150, 60}, {158, 95}},
                  lit(fDirt, 7, 100, 40, 60, 4), shade(fDirt, 2));
        p.ellipse(96, 30, 20, 10, lit(fGrass, 8, 96, 26, 20, 3), shade(fGrass, 3));
        const int holes[][3] = {{70, 58, 7}, {124, 52, 6}, {96, 44, 5}};
        for (const auto &h : holes)
            p.ellipse(h[0], h[1], h[2], h[2] * 0.7, flat(grey(0)), shade(fDirt, 3));
        p.ellipse(112, 84, 11, 12, flat(grey(0)), shade(fDirt, 3));
        for (int x = 36; x < 64; x += 6) {
            p.polygon({{x + 0., 95}, {x + 0., 76}, {x + 2., 72}, {x + 4., 76}, {x + 4., 95}}, lit(fWood, 7, x, 80, 4, 2),
                      shade(fWood, 2));
        }
        p.rect(34, 80, 32, 3, flat(shade(fWood, 5)));
        p.ellipse(42, 68, 4, 4, flat(shade(fSnow, 13)), grey(4)); // a skull on a stake
        p.rect(40, 67, 1, 2, flat(grey(0)));
        p.rect(43, 67, 1, 2, flat(grey(0)));
        break;
    }
    case 1: { // a sunken vault: a columned vault tilted into the ground, pools around
        p.polygon({{38, 92}, {44, 46}, {140, 36}, {150, 90}}, lit(fStone, 8, 96, 50, 60, 3), shade(fStone, 2));
        p.polygon({{40, 48}, {90, 8}, {142, 38}}, lit(fSwamp, 8, 92, 28, 50, 3), shade(fSwamp, 2));
        for (int i = 0; i < 5; ++i) {
            const int x = 56 + i * 18;
            p.polygon({{x + 0., 92 - i * 1.0}, {x + 1., 50 - i * 1.4}, {x + 8., 49 - i * 1.4}, {x + 8., 92 - i * 1.0}},
                      litGrey(14, x + 4, 60, 8, 3), grey(5));
        }
        p.rect(104, 70, 18, 22, flat(grey(1)), shade(fRock, 4));
        p.rect(106, 78, 14, 2, flat(grey(8)));
        p.ellipse(54, 90, 14, 4, lit(fWater, 9, 54, 90, 12, 2, false), shade(fWater, 3));
        p.ellipse(146, 92, 10, 3, lit(fWater, 9, 146, 92, 10, 2, false), shade(fWater, 3));
        p.ellipse(66, 40, 8, 4, lit(fGrass, 7, 66, 40, 8, 2), shade(fGrass, 2)); // moss
        break;
    }
    case 2: { // a moth nest: a great papery nest hanging from a dead tree
        p.line(40, 95, 50, 40, 4, lit(fWood, 4, 46, 60, 20, 2), shade(fWood, 1));
        p.line(50, 40, 96, 20, 3, lit(fWood, 4, 70, 30, 20, 2), shade(fWood, 1));
        p.line(96, 20, 140, 30, 2.5, lit(fWood, 4, 120, 24, 20, 2), shade(fWood, 1));
        p.line(50, 44, 40, 36, 2, flat(shade(fWood, 3)));
        p.ellipse(106, 56, 26, 32, [](int x, int y) {
            return shade(fSand, 8 + ((y / 6) % 2) * 3 + (x > 108 ? 2 : 0));
        }, shade(fSand, 2));
        p.ellipse(108, 80, 7, 6, flat(grey(0)));
        const int moths[][2] = {{70, 58}, {142, 56}, {80, 80}, {138, 82}};
        for (const auto &m : moths) {
            p.polygon({{m[0] - 7., m[1] - 5.}, {m[0] + 0., m[1] + 0.}, {m[0] - 6., m[1] + 4.}}, flat(shade(fSubter, 12)),
                      shade(fSubter, 3));
            p.polygon({{m[0] + 7., m[1] - 5.}, {m[0] + 0., m[1] + 0.}, {m[0] + 6., m[1] + 4.}}, flat(shade(fSubter, 12)),
                      shade(fSubter, 3));
        }
        break;
    }
    case 3: { // an ogre den: a hulking hut of hides, tusks over its door
        p.polygon({{36, 94}, {42, 54}, {70, 30}, {100, 18}, {130, 30}, {152, 56}, {156, 94}}, lit(fDirt, 8, 100, 40, 60, 4),
                  shade(fDirt, 1));
        for (int x = 48; x < 150; x += 14) // the poles of the frame
            p.line(x, 94, 100 + (x - 100) / 3.0, 20, 1.2, flat(shade(fWood, 3)));
        p.ellipse(112, 82, 13, 14, flat(grey(0)), shade(fWood, 2));
        p.polygon({{92, 78}, {94, 60}, {104, 54}, {98, 64}}, flat(shade(fSnow, 13)), grey(6));
        p.polygon({{132, 78}, {130, 60}, {120, 54}, {126, 64}}, flat(shade(fSnow, 13)), grey(6));
        p.ellipse(112, 60, 6, 5, flat(shade(fSnow, 13)), grey(5));
        p.rect(109, 59, 2, 2, flat(grey(0)));
        p.rect(114, 59, 2, 2, flat(grey(0)));
        p.ellipse(58, 88, 10, 5, flat(shade(fSnow, 12)), grey(6)); // a heap of bones
        p.line(50, 84, 66, 90, 1.5, flat(shade(fSnow, 14)));
        break;
    }
    case 4: { // a forgotten crypt: a mausoleum among leaning gravestones
        p.rect(80, 40, 64, 55, litGrey(10, 112, 50, 30, 3), grey(3));
        p.polygon({{74, 42}, {112, 14}, {150, 42}}, litGrey(5, 112, 28, 30, 3), grey(1));
        p.rect(109, 10, 6, 8, litGrey(12, 112, 12, 4, 2), grey(3)); // an urn on the roof
        p.ellipse(112, 8, 5, 4, litGrey(12, 112, 8, 5, 2), grey(3));
        p.polygon({{100, 95}, {100, 70}, {112, 62}, {124, 70}, {124, 95}}, flat(grey(0)), grey(5));
        p.line(50, 95, 52, 48, 2.5, lit(fWood, 4, 50, 60, 10, 2), shade(fWood, 1)); // a dead tree
        p.line(52, 58, 40, 44, 1.5, flat(shade(fWood, 4)), shade(fWood, 1));
        p.line(52, 50, 62, 38, 1.5, flat(shade(fWood, 4)), shade(fWood, 1));
        p.line(45, 50, 38, 50, 1.0, flat(shade(fWood, 4)));
        const int stones[][2] = {{38, 84}, {60, 78}, {64, 92}};
        for (const auto &s : stones) {
            p.ellipse(s[0] + 5, s[1] - 8, 6, 5, litGrey(11, s[0] + 5, s[1] - 8, 6, 3), grey(3));
            p.rect(s[0] - 1, s[1] - 8, 12, 12, litGrey(11, s[0] + 5, s[1] - 6, 6, 3), grey(3));
        }
        break;
    }
    case 5: { // a drake roost: a red crag with a cave, a nest of eggs on top
        p.polygon({{34, 95}, {40, 60}, {60, 40}, {70, 22}, {90, 14}, {118, 18}, {130, 34}, {150, 54}, {158, 95}},
                  lit(fLava, 4, 100, 40, 60, 4), shade(fLava, 1));
        p.ellipse(112, 80, 16, 16, flat(grey(0)), shade(fLava, 2));
        p.ellipse(98, 18, 22, 7, lit(fWood, 6, 98, 16, 20, 2), shade(fWood, 2));
        const int eggs[] = {88, 98, 108};
        for (int x : eggs)
            p.ellipse(x, 12, 4, 5, lit(fGold, 12, x, 12, 4, 3, false), shade(fGold, 5));
        p.ellipse(60, 74, 7, 5, lit(fRed, 7, 60, 74, 7, 2), shade(fRed, 2));
        break;
    }
    default: { // a crystal hoard: a dark cave mound sprouting great crystals
        p.polygon({{34, 95}, {44, 58}, {70, 40}, {100, 34}, {130, 40}, {152, 60}, {158, 95}}, lit(fSubter, 9, 100, 50, 60, 4),
                  shade(fSubter, 2));
        p.ellipse(112, 82, 13, 14, flat(grey(0)), shade(fSubter, 3));
        // Crystals: foot (x, y), tip (x, y), half width.
        const double shards[][5] = {{76, 46, 70, 8, 7},   {94, 40, 96, 2, 8},   {116, 42, 124, 14, 6},
                                    {56, 78, 46, 52, 5},  {148, 84, 152, 58, 5}, {84, 70, 80, 56, 4}};
        for (const auto &s : shards) {
            const double w = s[4];
            p.polygon({{s[0] - w, s[1]}, {s[2] - w * 0.7, s[3] + w}, {s[2], s[3]}, {s[2] + w * 0.7, s[3] + w}, {s[0] + w, s[1]}},
                      lit(fWater, 12, static_cast<int>(s[2]), static_cast<int>(s[3]) + 10, 14, 3, false), shade(fWater, 4));
            p.line(s[0] + w * 0.3, s[1] - 2, s[2] + w * 0.2, s[3] + w, 0.8, flat(shade(fSnow, 15)));
        }
        break;
    }
    }
}

} // namespace

bool drawPlaceArt(Canvas &c, const GenObjectKind &kind)
{
    if (artFamily(kind.art) != ArtFamily::Place)
        return false;
    Painter p(c, kind.rows);
    const int v = kind.variant;
    switch (kind.art) {
    case Art::Mine: drawMine(p, v); break;
    case Art::Dwelling: drawDwelling(p, v); break;
    case Art::GreatDwelling: drawGreatDwelling(p, v); break;
    case Art::Garrison: drawGarrison(p, v == 1); break;
    case Art::Lighthouse: drawLighthouse(p); break;
    case Art::Shipyard: drawShipyard(p); break;
    case Art::TwoWayMonolith: drawTwoWayMonolith(p, v); break;
    case Art::MonolithEntrance: drawOneWayMonolith(p, v, true); break;
    case Art::MonolithExit: drawOneWayMonolith(p, v, false); break;
    case Art::Gate: drawGate(p); break;
    case Art::Whirlpool: drawWhirlpool(p); break;
    case Art::Obelisk: drawObelisk(p); break;
    case Art::Scholar: drawScholar(p); break;
    case Art::SeerHut: drawSeerHut(p); break;
    case Art::Shrine: drawShrine(p, v); break;
    case Art::Bank: drawBank(p, v); break;
    default:
        if (!drawCappedPlace(p, kind))
            return false;
        break;
    }
    p.outline();
    return true;
}

} // namespace gamegen
