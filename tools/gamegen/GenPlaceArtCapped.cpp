// The pictures of the capped kinds: small places of this world, each drawn
// as what its name says (a bell tower, an owl's roost, a watch fire...).

#include "GenPlaceArtShapes.h"

#include <cmath>

namespace gamegen {
namespace place {

namespace {

const double kPi = 3.14159265358979;

// A stroke along an elliptic arc around (cx, cy) from angle a0 to a1
// (radians, 0 to the right, growing downwards), as short round strokes.
void arc(Painter &p, double cx, double cy, double rx, double ry, double a0, double a1, double r, const Colour &fill,
         int rim = kNoRim)
{
    const int steps = 16;
    for (int i = 0; i < steps; ++i) {
        const double t0 = a0 + (a1 - a0) * i / steps, t1 = a0 + (a1 - a0) * (i + 1) / steps;
        p.line(cx + rx * std::cos(t0), cy + ry * std::sin(t0), cx + rx * std::cos(t1), cy + ry * std::sin(t1), r, fill,
               rim);
    }
}

// A flame: an orange tongue with a yellow heart.
void flame(Painter &p, double cx, double bottom, double w, double h)
{
    p.polygon({{cx - w, bottom}, {cx - w * 0.8, bottom - h * 0.5}, {cx - w * 0.2, bottom - h * 0.75}, {cx, bottom - h},
               {cx + w * 0.4, bottom - h * 0.6}, {cx + w, bottom - h * 0.4}, {cx + w, bottom}},
              flat(shade(fLava, 12)), shade(fLava, 6));
    p.ellipse(cx, bottom - h * 0.3, w * 0.5, h * 0.3, flat(shade(fGold, 15)));
}

// A tree stump: a cut trunk with roots, its top showing the rings.
void stump(Painter &p, int cx, int top, int rx)
{
    p.rect(cx - rx, top, 2 * rx, 28 - top, lit(fWood, 6, cx, top + 8, rx, 3), shade(fWood, 1));
    p.polygon({{cx - rx - 5., 30}, {cx - rx + 0., 20}, {cx - rx + 4., 30}}, flat(shade(fWood, 5)), shade(fWood, 1));
    p.polygon({{cx + rx + 5., 30}, {cx + rx + 0., 20}, {cx + rx - 4., 30}}, flat(shade(fWood, 7)), shade(fWood, 1));
    p.ellipse(cx, top, rx, rx * 0.45, flat(shade(fWood, 11)), shade(fWood, 3));
}

} // namespace

bool drawCappedPlace(Painter &p, const GenObjectKind &kind)
{
    switch (kind.art) {
    case Art::Skiff: // the tide skiff: a little boat with a sail
        p.polygon({{2, 22}, {30, 22}, {25, 29}, {7, 29}}, lit(fWood, 7, 16, 24, 14, 3), shade(fWood, 1));
        p.rect(15, 3, 2, 20, flat(shade(fWood, 3)));
        p.polygon({{17, 4}, {28, 19}, {17, 19}}, lit(fSnow, 12, 22, 10, 8, 3, false), grey(8));
        p.polygon({{14, 7}, {14, 19}, {6, 19}}, lit(fSnow, 11, 10, 12, 6, 2, false), grey(8));
        return true;
    case Art::SageOak: // the sage oak: a broad old oak, a door in its trunk, a lantern hung
        p.polygon({{66, 63}, {70, 30}, {84, 30}, {90, 63}}, lit(fWood, 5, 78, 40, 14, 3), shade(fWood, 1));
        p.polygon({{58, 63}, {68, 52}, {72, 63}}, flat(shade(fWood, 4)), shade(fWood, 1));
        p.ellipse(52, 22, 18, 14, lit(fGrass, 6, 52, 18, 18, 3), shade(fGrass, 1));
        p.ellipse(80, 14, 18, 13, lit(fGrass, 8, 80, 10, 18, 3), shade(fGrass, 1));
        p.ellipse(68, 28, 26, 12, lit(fGrass, 7, 68, 24, 26, 3), shade(fGrass, 1));
        p.ellipse(80, 55, 5, 8, flat(grey(1)), shade(fWood, 8));
        p.rect(50, 34, 1, 8, flat(grey(3)));
        p.ellipse(50, 44, 3, 4, flat(shade(fGold, 15)), shade(fGold, 6));
        return true;
    case Art::BellTower: // the bell tower: a stone tower, a golden bell in its open belfry
        p.rect(6, 30, 20, 33, litGrey(10, 16, 40, 12, 3), grey(3));
        p.rect(8, 14, 3, 16, litGrey(11, 9, 20, 3, 2), grey(3));
        p.rect(21, 14, 3, 16, litGrey(11, 22, 20, 3, 2), grey(3));
        p.rect(11, 14, 10, 16, flat(grey(2)));
        p.polygon({{12, 27}, {13, 19}, {16, 16}, {19, 19}, {20, 27}}, lit(fGold, 11, 16, 20, 5, 3, false),
                  shade(fGold, 4));
        p.polygon({{4, 15}, {16, 1}, {28, 15}}, lit(fRed, 6, 16, 8, 10, 3), shade(fRed, 2));
        p.rect(12, 50, 8, 13, flat(grey(1)));
        return true;
    case Art::OwlRoost: // the owl roost: a dead trunk, an owl on top
        p.line(16, 63, 16, 22, 3.5, lit(fWood, 5, 16, 40, 6, 3), shade(fWood, 1));
        p.line(16, 44, 6, 34, 1.6, flat(shade(fWood, 5)), shade(fWood, 1));
        p.line(16, 36, 26, 30, 1.6, flat(shade(fWood, 5)), shade(fWood, 1));
        p.ellipse(16, 14, 9, 11, lit(fDirt, 8, 16, 12, 9, 3), shade(fDirt, 2));
        p.polygon({{8, 2}, {11, 8}, {7, 8}}, flat(shade(fDirt, 6)), shade(fDirt, 2));
        p.polygon({{24, 2}, {25, 8}, {21, 8}}, flat(shade(fDirt, 6)), shade(fDirt, 2));
        p.ellipse(12, 11, 3.5, 3.5, flat(shade(fGold, 15)), shade(fGold, 5));
        p.ellipse(20, 11, 3.5, 3.5, flat(shade(fGold, 15)), shade(fGold, 5));
        p.rect(12, 10, 2, 2, flat(grey(0)));
        p.rect(19, 10, 2, 2, flat(grey(0)));
        p.polygon({{15, 14}, {17, 14}, {16, 17}}, flat(shade(fGold, 8)));
        return true;
    case Art::HornShrine: // the horn shrine: a great horn on a post
        p.rect(13, 18, 5, 13, lit(fWood, 6, 16, 22, 4, 2), shade(fWood, 1));
        p.rect(8, 27, 15, 4, litGrey(10, 16, 28, 6, 2), grey(3));
        for (int i = 0; i <= 20; ++i) { // from the tip to the bell, widening
            const double t = i / 20.0, a = kPi * (1.0 + 0.85 * t);
            p.ellipse(16 + 11 * std::cos(a), 19 + 13 * std::sin(a), 1.5 + 3.5 * t, 1.5 + 3.5 * t,
                      lit(fSnow, 12, 16, 8, 12, 3, false), grey(7));
        }
        p.ellipse(24.5, 9, 4, 4.5, flat(grey(2)), grey(7));
        p.rect(9, 9, 4, 4, flat(shade(fGold, 12)), shade(fGold, 5));
        return true;
    case Art::ScoutTower: // the scout tower: a tall timber tower, a roofed lookout
        p.line(6, 94, 11, 26, 1.5, flat(shade(fWood, 5)), shade(fWood, 1));
        p.line(26, 94, 21, 26, 1.5, flat(shade(fWood, 7)), shade(fWood, 1));
        for (int y = 36; y < 92; y += 16) {
            p.line(8, y, 24, y + 14, 1.0, flat(shade(fWood, 4)));
            p.line(24, y, 8, y + 14, 1.0, flat(shade(fWood, 4)));
        }
        p.rect(3, 20, 26, 8, lit(fWood, 7, 16, 22, 12, 3), shade(fWood, 1));
        p.rect(5, 12, 2, 8, flat(shade(fWood, 4)));
        p.rect(25, 12, 2, 8, flat(shade(fWood, 4)));
        p.polygon({{1, 13}, {16, 1}, {31, 13}}, lit(fRed, 6, 16, 7, 12, 3), shade(fRed, 2));
        return true;
    case Art::WatchFire: // the watch fire: a bonfire in a ring of stones
        p.ellipse(16, 26, 14, 5, litGrey(9, 16, 24, 14, 3), grey(3));
        p.ellipse(16, 25, 9, 3, flat(shade(fWood, 3)));
        flame(p, 16, 26, 8, 24);
        return true;
    case Art::SeerStone: // the seer stone: a crystal ball on a carved stone
        p.polygon({{8, 31}, {10, 20}, {22, 20}, {24, 31}}, litGrey(10, 16, 24, 8, 3), grey(3));
        p.ellipse(16, 12, 10, 10, lit(fWater, 11, 16, 12, 10, 4, false), shade(fWater, 3));
        p.ellipse(19, 9, 3, 3, flat(shade(fSnow, 15)));
        p.ellipse(14, 14, 3, 2, flat(shade(fSubter, 12)));
        return true;
    case Art::RuneStones: // the rune stones: three standing stones with glowing runes
        for (int i = 0; i < 3; ++i) {
            static const int h[] = {24, 30, 22};
            const int x = 6 + i * 20, top = 31 - h[i];
            p.polygon({{x + 0., 31}, {x + 1., top + 4.}, {x + 7., top + 0.}, {x + 13., top + 4.}, {x + 14., 31}},
                      litGrey(10, x + 7, top + 10, 10, 3), grey(3));
            p.rect(x + 6, top + 6, 2, h[i] - 10, flat(shade(fWater, 14)));
            p.rect(x + 4, top + 9 + i * 2, 6, 2, flat(shade(fWater, 14)));
        }
        return true;
    case Art::WardensLodge: // the warden's lodge: a log house under a green roof, antlers over the door
        p.rect(4, 30, 56, 33, [](int, int y) { return shade(fWood, (y % 6) < 2 ? 3 : 7 + (y % 6)); }, shade(fWood, 1));
        p.polygon({{0, 32}, {14, 8}, {50, 8}, {63, 32}}, lit(fGrass, 5, 32, 16, 30, 3), shade(fGrass, 1));
        p.rect(38, 42, 14, 21, flat(grey(1)), shade(fWood, 2));
        p.rect(12, 40, 10, 8, flat(shade(fGold, 13)), shade(fWood, 2));
        p.line(45, 38, 38, 30, 1.2, flat(shade(fSand, 12)));
        p.line(45, 38, 52, 30, 1.2, flat(shade(fSand, 12)));
        p.line(41, 34, 37, 35, 1.0, flat(shade(fSand, 12)));
        p.line(49, 34, 53, 35, 1.0, flat(shade(fSand, 12)));
        return true;
    case Art::BoneArch: // the bone arch: two great ribs meeting over a skull
        arc(p, 48, 31, 36, 25, kPi, kPi * 1.45, 4.5, lit(fSnow, 11, 40, 10, 30, 3, false), grey(6));
        arc(p, 48, 31, 36, 25, kPi * 1.55, kPi * 2, 4.5, lit(fSnow, 11, 56, 10, 30, 3, false), grey(6));
        for (int i = 1; i < 8; ++i) { // the joints of the bones
            const double a = kPi * (1 + i / 8.0);
            p.rect(static_cast<int>(48 + 36 * std::cos(a)) - 1, static_cast<int>(31 + 25 * std::sin(a)) - 1, 3, 3,
                   flat(grey(11)));
        }
        p.ellipse(48, 8, 7, 6, lit(fSnow, 12, 48, 8, 7, 2, false), grey(5));
        p.rect(45, 7, 2, 2, flat(grey(0)));
        p.rect(50, 7, 2, 2, flat(grey(0)));
        p.ellipse(12, 29, 6, 2.5, litGrey(8, 12, 29, 6, 2), grey(3));
        p.ellipse(84, 29, 6, 2.5, litGrey(8, 84, 29, 6, 2), grey(3));
        return true;
    case Art::StarBasin: // the star basin: a stone basin holding the night sky
        p.ellipse(16, 18, 14, 9, litGrey(12, 16, 16, 14, 3), grey(3));
        p.rect(11, 24, 10, 7, litGrey(9, 16, 26, 6, 2), grey(3));
        p.ellipse(16, 17, 11, 6, flat(shade(fWater, 1)));
        p.rect(11, 15, 2, 2, flat(shade(fGold, 15)));
        p.rect(19, 18, 2, 2, flat(shade(fSnow, 15)));
        p.rect(16, 14, 1, 1, flat(shade(fSnow, 15)));
        p.rect(21, 15, 1, 1, flat(shade(fGold, 14)));
        return true;
    case Art::MoonDial: // the moon dial: a round dial, a silver crescent standing on it
        p.rect(12, 24, 8, 7, litGrey(9, 16, 26, 6, 2), grey(3));
        p.ellipse(16, 22, 14, 6, litGrey(14, 16, 20, 14, 3), grey(4));
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            p.rect(static_cast<int>(16 + 11 * std::cos(a)), static_cast<int>(22 + 4.5 * std::sin(a)), 1, 1, flat(grey(3)));
        }
        p.shape(6, 2, 26, 22,
                [](double x, double y) {
                    const double a = (x - 16) * (x - 16) + (y - 11) * (y - 11), b = (x - 20) * (x - 20) + (y - 9) * (y - 9);
                    return a <= 81 && b > 49;
                },
                lit(fSnow, 12, 14, 10, 8, 3, false), grey(7));
        return true;
    case Art::SkyBridge: { // the sky bridge: a stone arch rising from the visit cell into the clouds
        const double cx = 66, cy = 68, rx = 60, ry = 60;
        p.shape(0, 0, 128, 64,
                [=](double x, double y) {
                    const double dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
                    const double ix = (x - cx) / (rx - 12), iy = (y - cy) / (ry - 12);
                    return d <= 1.0 && ix * ix + iy * iy > 1.0;
                },
                litGrey(11, 66, 20, 60, 3), grey(3));
        for (int i = 1; i < 12; ++i) { // the steps along its back
            const double a = kPi * (1 + i / 12.0);
            p.rect(static_cast<int>(cx + (rx - 2) * std::cos(a)) - 1, static_cast<int>(cy + (ry - 2) * std::sin(a)) - 1, 3,
                   3, flat(grey(17)));
        }
        p.ellipse(58, 56, 22, 8, lit(fSnow, 12, 58, 52, 20, 2, false), grey(13)); // clouds below it
        p.ellipse(80, 52, 14, 7, lit(fSnow, 13, 80, 48, 12, 2, false), grey(13));
        p.ellipse(66, 12, 22, 10, lit(fSnow, 13, 66, 8, 20, 2, false), grey(13));
        p.ellipse(86, 18, 12, 8, lit(fSnow, 12, 86, 14, 10, 2, false), grey(13));
        p.ellipse(46, 18, 12, 7, lit(fSnow, 12, 46, 14, 10, 2, false), grey(13));
        p.ellipse(16, 14, 11, 6, lit(fSnow, 12, 16, 12, 10, 2, false), grey(13));
        p.ellipse(112, 10, 10, 6, lit(fSnow, 12, 112, 8, 10, 2, false), grey(13));
        return true;
    }
    case Art::HuntersBlind: // the hunter's blind: a screen of boughs on stilts, antlers on a post
        for (int x : {14, 30, 46})
            p.line(x, 31, x + 2, 14, 1.5, flat(shade(fWood, 5)), shade(fWood, 1));
        p.rect(10, 12, 40, 4, lit(fWood, 7, 30, 12, 20, 2), shade(fWood, 1));
        p.polygon({{10, 13}, {14, 2}, {22, 6}, {30, 0}, {38, 5}, {46, 1}, {52, 13}}, lit(fGrass, 6, 30, 6, 20, 3),
                  shade(fGrass, 1));
        p.rect(56, 14, 2, 17, flat(shade(fWood, 4)));
        p.line(57, 14, 52, 6, 1.0, flat(shade(fSand, 12)));
        p.line(57, 14, 62, 6, 1.0, flat(shade(fSand, 12)));
        return true;
    case Art::HollowStump: // the hollow stump: a great stump, dark inside
        stump(p, 16, 10, 12);
        p.ellipse(16, 10, 8, 3.5, flat(grey(0)));
        p.ellipse(16, 22, 4, 5, flat(grey(0)));
        return true;
    case Art::SpiritLantern: // the spirit lantern: a stone lantern, a pale ghost-flame in it
        p.rect(13, 18, 6, 13, litGrey(10, 16, 24, 4, 2), grey(3));
        p.rect(8, 28, 16, 3, litGrey(9, 16, 29, 8, 2), grey(3));
        p.rect(7, 8, 18, 11, litGrey(11, 16, 12, 9, 2), grey(3));
        p.polygon({{5, 9}, {16, 1}, {27, 9}}, litGrey(8, 16, 5, 10, 2), grey(2));
        p.ellipse(16, 14, 5, 4, flat(shade(fGrass, 15)), shade(fGrass, 10));
        p.ellipse(16, 14, 2, 2, flat(shade(fSnow, 15)));
        return true;
    case Art::Tollkeeper: // the tollkeeper: a booth and a striped bar across the road
        p.rect(4, 12, 20, 19, lit(fWood, 7, 14, 18, 10, 3), shade(fWood, 1));
        p.polygon({{1, 13}, {14, 3}, {27, 13}}, lit(fRed, 6, 14, 8, 12, 3), shade(fRed, 2));
        p.rect(10, 16, 8, 6, flat(grey(1)));
        p.rect(24, 18, 4, 13, flat(shade(fWood, 4)), shade(fWood, 1));
        p.rect(58, 20, 3, 11, flat(shade(fWood, 4)), shade(fWood, 1));
        p.rect(26, 18, 34, 4, [](int x, int) { return (x / 6) % 2 ? shade(fRed, 8) : shade(fSnow, 14); }, grey(3));
        return true;
    case Art::ThornwoodGate: { // the thornwood gate: a wooden gate between thorn thickets
        for (int side = 0; side < 2; ++side) {
            const int cx = side ? 80 : 16;
            p.ellipse(cx, 19, 16, 13, lit(fSwamp, 5, cx, 16, 16, 3), shade(fSwamp, 1));
            for (int i = 0; i < 5; ++i) {
                const int x = cx - 12 + i * 6, y = 8 + (i % 2) * 6;
                p.polygon({{x - 2., y + 3.}, {x + 0., y - 5.}, {x + 2., y + 3.}}, flat(shade(fSand, 12)));
            }
        }
        p.rect(34, 10, 4, 21, lit(fWood, 6, 36, 20, 4, 2), shade(fWood, 1));
        p.rect(58, 10, 4, 21, lit(fWood, 6, 60, 20, 4, 2), shade(fWood, 1));
        p.rect(38, 14, 20, 17, [](int x, int) { return (x % 5) == 0 ? shade(fWood, 3) : shade(fWood, 8); },
               shade(fWood, 1));
        arc(p, 48, 12, 13, 8, kPi, 2 * kPi, 2, flat(shade(fSwamp, 6)), shade(fSwamp, 1));
        return true;
    }
    case Art::WishingStump: // the wishing stump: coins glinting on an old stump, a ribbon tied round
        stump(p, 16, 12, 11);
        p.rect(5, 18, 22, 3, flat(shade(fRed, 9)));
        p.line(8, 21, 5, 27, 1, flat(shade(fRed, 9)));
        for (int i = 0; i < 3; ++i)
            p.ellipse(12 + i * 4, 11 - (i % 2), 2.5, 1.5, flat(shade(fGold, 15)), shade(fGold, 6));
        return true;
    case Art::AmberSpring: // the amber spring: an amber pool, shards of amber around it
        p.ellipse(34, 20, 26, 9, lit(fGold, 10, 34, 18, 24, 4, false), shade(fLava, 4));
        p.ellipse(30, 18, 10, 3, flat(shade(fGold, 15)));
        for (int i = 0; i < 4; ++i) {
            static const int at[][2] = {{8, 14}, {20, 30}, {56, 28}, {60, 12}};
            const double x = at[i][0], y = at[i][1];
            p.polygon({{x - 4, y}, {x - 1, y - 9}, {x + 3, y - 7}, {x + 4, y}}, lit(fLava, 12, static_cast<int>(x),
                      static_cast<int>(y) - 6, 5, 3, false), shade(fLava, 4));
        }
        return true;
    case Art::Lodestone: // the lodestone: a dark stone bristling with iron filings
        for (int i = 0; i < 10; ++i) {
            const double a = kPi * (1.05 + i * 0.1);
            p.line(16 + 10 * std::cos(a), 20 + 8 * std::sin(a), 16 + 15 * std::cos(a), 20 + 15 * std::sin(a), 0.7,
                   flat(grey(14)));
        }
        p.ellipse(16, 21, 12, 9, lit(fRock, 3, 16, 18, 12, 3), grey(0));
        p.rect(9, 18, 6, 3, flat(shade(fRed, 8)));
        p.rect(17, 18, 6, 3, flat(shade(fWater, 11)));
        return true;
    case Art::MirrorPool: // the mirror pool: a bright still pool in a ring of stones, the moon in it
        p.ellipse(32, 36, 30, 22, litGrey(9, 32, 32, 30, 3), grey(3));
        p.ellipse(32, 36, 24, 16, [](int x, int y) { return shade(fWater, 11 + ((x + 2 * y) / 9) % 3 + (y < 32 ? 2 : 0)); },
                  shade(fSnow, 15));
        p.ellipse(38, 32, 6, 6, flat(shade(fSnow, 15)));
        p.ellipse(41, 30, 5, 5, flat(shade(fWater, 12)));
        p.rect(14, 42, 12, 1, flat(shade(fSnow, 15)));
        return true;
    default:
        return false;
    }
}

} // namespace place
} // namespace gamegen
