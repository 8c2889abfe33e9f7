// The scenery of the demo game: trees, mountains, hills, rocks, dunes,
// drifts, lakes, craters, reefs, meadows, paths and the other decorations
// that fill most of a map. Each is painted into the ground: a natural
// silhouette with the ground showing all round it, in the colour families of
// its materials, lit from the upper right (its shadow falls to the left), a
// darker outline and a few large features that still read at a quarter of
// the size. The kinds heroes may cross lie flat on the ground.

#include "GenArtPalette.h"
#include "GenObjectArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace gamegen {

namespace {

const double kPi = 3.14159265358979323846;

// The light on a rounded body, in picture space (right, down, towards the
// viewer): from the upper right and the front.
const double kLightX = 0.58, kLightY = -0.52, kLightZ = 0.63;
// The light on a height field, in ground space (east, south, up).
const double kSunX = 0.62, kSunY = 0.10, kSunZ = 0.78;

double clamp01(double v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// The shade lo..hi that a brightness 0..1 falls on.
int shadeOf(double lum, int lo, int hi)
{
    return lo + static_cast<int>(std::floor(clamp01(lum) * (hi - lo) + 0.5));
}


// The colour v no lighter than shade level (an outline of its own family).
unsigned char outlined(unsigned char v, int level)
{
    if (v >= 10 && v < 10 + 14 * 16)
        return shade((v - 10) / 16, std::min((v - 10) % 16, level));
    if (v >= 234)
        return grey(std::min(v - 234, level));
    return v;
}

// A smooth wobble of an outline around a body, -1..1, by angle.
double wobble(unsigned seed, double angle)
{
    double w = 0;
    const double weight[] = {0.45, 0.3, 0.25};
    for (int k = 0; k < 3; ++k) {
        const double phase = (hash3(seed, static_cast<unsigned>(k), 17) % 6283u) / 1000.0;
        w += weight[k] * std::sin((k + 2) * angle + phase);
    }
    return w;
}

// A smooth field -1..1 over the picture (crusts, ripples, snow lines).
double field(unsigned seed, double x, double y)
{
    const double a = (hash3(seed, 1, 2) % 6283u) / 1000.0, b = (hash3(seed, 3, 4) % 6283u) / 1000.0;
    return 0.5 * std::sin(x * 0.21 + a) * std::sin(y * 0.27 + b) + 0.5 * std::sin((x + y * 0.6) * 0.11 + a + b);
}


// Draws on the image cells of a footprint only.
struct Painter {
    Canvas &c;
    const std::vector<std::string> &rows;
    unsigned seed;

    bool allowed(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < c.w && y < c.h && isImageCell(rows, y / 32, x / 32);
    }
    void put(int x, int y, unsigned char v)
    {
        if (allowed(x, y))
            c.at(x, y) = v;
    }
    unsigned noise(int x, int y, unsigned salt) const
    {
        return hash3(seed + salt, static_cast<unsigned>(x + 4096), static_cast<unsigned>(y + 4096));
    }
};

// Paints the shape inside() over the box [x0, x1) x [y0, y1) in colour(),
// its edge (a pixel with a neighbour within rim pixels outside the shape)
// no lighter than shade level edge of its colour's family. colour() may
// answer 0 to leave a pixel of the shape as it is.
template <class Inside, class Colour>
void fillShape(Painter &p, int x0, int y0, int x1, int y1, Inside inside, Colour colour, int rim, int edge)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, p.c.w);
    y1 = std::min(y1, p.c.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!p.allowed(x, y) || !inside(x, y))
                continue;
            unsigned char v = colour(x, y);
            if (v == 0)
                continue;
            bool border = false;
            for (int d = 1; d <= rim && !border; ++d)
                border = !inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) || !inside(x, y + d);
            p.put(x, y, border ? outlined(v, edge) : v);
        }
}

// A rounded lump (a crown of leaves, a boulder, a rock in the water): an
// ellipse with a wobbling edge, lit as a dome in shades lo..hi of a family
// with a clumped texture of +-texture shades in cells of clump pixels, and
// an outline of shade edge.
struct Lump {
    double cx, cy, rx, ry, wob;
};

void drawLump(Painter &p, const Lump &l, int family, int lo, int hi, int edge, unsigned salt, int texture = 1,
              int clump = 3)
{
    auto radius = [&](int x, int y, double &dx, double &dy) {
        dx = (x + 0.5 - l.cx) / l.rx;
        dy = (y + 0.5 - l.cy) / l.ry;
        return std::sqrt(dx * dx + dy * dy) / (1 + l.wob * wobble(p.seed + salt, std::atan2(dy, dx)));
    };
    auto inside = [&](int x, int y) {
        double dx, dy;
        return radius(x, y, dx, dy) <= 1.0;
    };
    auto colour = [&](int x, int y) {
        double dx, dy;
        const double r = radius(x, y, dx, dy);
        const double len = std::sqrt(dx * dx + dy * dy);
        const double nx = len > 0 ? dx / len * r : 0, ny = len > 0 ? dy / len * r : 0;
        const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
        const double lum = 0.15 + 0.85 * (nx * kLightX + ny * kLightY + nz * kLightZ);
        const int t = texture ? static_cast<int>(p.noise(x / clump, y / clump, salt) % (2 * texture + 1)) - texture : 0;
        return shade(family, std::max(lo, std::min(hi, shadeOf(lum, lo, hi) + t)));
    };
    const int x0 = static_cast<int>(l.cx - l.rx * (1 + l.wob)) - 1, x1 = static_cast<int>(l.cx + l.rx * (1 + l.wob)) + 2;
    const int y0 = static_cast<int>(l.cy - l.ry * (1 + l.wob)) - 1, y1 = static_cast<int>(l.cy + l.ry * (1 + l.wob)) + 2;
    fillShape(p, x0, y0, x1, y1, inside, colour, 1, edge);
}

// A faceted solid standing on the ground (a rock, an ice spire, a
// stalagmite): the polygon, its face left of the ridge from ridgeTop to
// ridgeFoot in shades of the family around dark, the face right of it
// around light, a band along the top lighter still (the two of litFamily
// when one is given), outlined in shade edge.
struct Facets {
    int family, dark, light, top, edge, litFamily = -1;
};

void drawFaceted(Painter &p, const std::vector<Pt> &poly, Pt ridgeTop, Pt ridgeFoot, const Facets &f, unsigned salt)
{
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Pt &q : poly) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    auto inside = [&](int x, int y) { return inPolygon(poly, x + 0.5, y + 0.5); };
    auto colour = [&](int x, int y) {
        const double side = (ridgeFoot.x - ridgeTop.x) * (y + 0.5 - ridgeTop.y) - (ridgeFoot.y - ridgeTop.y) * (x + 0.5 - ridgeTop.x);
        const bool lit = side < 0;
        const bool cap = !inside(x, y - 3);
        const int t = static_cast<int>(p.noise(x / 2, y / 3, salt) % 3) - 1;
        const int s = cap ? f.top : (lit ? f.light : f.dark);
        return shade((lit || cap) && f.litFamily >= 0 ? f.litFamily : f.family, s + t);
    };
    fillShape(p, static_cast<int>(minX) - 1, static_cast<int>(minY) - 1, static_cast<int>(maxX) + 2,
              static_cast<int>(maxY) + 2, inside, colour, 1, f.edge);
}

// A height field seen from the south and above, as the map shows the land:
// ground point (x, gy) at height h appears at picture row gy - h, nearer
// points hiding farther ones. colour(x, gy, h, light 0..1) gives each
// visible point its colour, 0 for the bare ground (which shows through).
// The outline (shade edge of the pixel's family) runs where the body meets
// the ground and along every ridge that hides land behind it.
template <class Height, class Colour>
void drawRelief(Painter &p, int x0, int x1, int gy0, int gy1, Height height, Colour colour, int edge)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, p.c.w);
    const int w = x1 - x0, h = p.c.h;
    if (w <= 0)
        return;
    std::vector<int> depth(static_cast<size_t>(w) * h, -1);
    std::vector<unsigned char> col(static_cast<size_t>(w) * h, 0);
    for (int x = x0; x < x1; ++x) {
        int bottom = h; // the highest row drawn so far in this column
        for (int gy = gy1 - 1; gy >= gy0; --gy) {
            const double z = height(x, gy);
            const int sy = static_cast<int>(std::floor(gy - z));
            if (sy >= bottom)
                continue;
            const double hx = (height(x + 1, gy) - height(x - 1, gy)) / 2, hy = (height(x, gy + 1) - height(x, gy - 1)) / 2;
            const double len = std::sqrt(hx * hx + hy * hy + 1);
            const double lum = (-hx * kSunX - hy * kSunY + kSunZ) / len;
            // The pixels down to the nearer land drawn already show this
            // point's face falling away: each at its own height.
            for (int y = std::max(sy, 0); y < std::min(bottom, h); ++y) {
                depth[static_cast<size_t>(y) * w + (x - x0)] = gy;
                col[static_cast<size_t>(y) * w + (x - x0)] = colour(x, gy, std::min(z, static_cast<double>(gy - y)), clamp01(lum));
            }
            bottom = std::max(sy, 0);
            if (bottom == 0)
                break;
        }
    }
    auto at = [&](int x, int y, int &d) -> unsigned char {
        if (x < x0 || x >= x1 || y < 0 || y >= h) {
            d = -1;
            return 0;
        }
        d = depth[static_cast<size_t>(y) * w + (x - x0)];
        return col[static_cast<size_t>(y) * w + (x - x0)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x1; ++x) {
            int d, dn;
            const unsigned char v = at(x, y, d);
            if (v == 0)
                continue;
            // No outline along the foot, where the body meets the ground
            // in front of it.
            bool border = false;
            const int nb[3][2] = {{-1, 0}, {1, 0}, {0, -1}};
            for (const auto &n : nb) {
                const unsigned char vn = at(x + n[0], y + n[1], dn);
                if (vn == 0 || dn < d - 6)
                    border = true;
            }
            p.put(x, y, border ? outlined(v, edge) : v);
        }
}

// Foam on the water round everything drawn so far: the bare pixels within
// reach of the body, broken up.
void drawFoam(Painter &p, int reach, unsigned salt)
{
    const Canvas before = p.c;
    for (int y = 0; y < p.c.h; ++y)
        for (int x = 0; x < p.c.w; ++x) {
            if (before.get(x, y) != 0 || !p.allowed(x, y))
                continue;
            int nearest = reach + 1;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < p.c.w && yy < p.c.h && before.get(xx, yy) != 0)
                        nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                }
            if (nearest > reach)
                continue;
            const unsigned h = p.noise(x / 2, y, salt) % 4;
            if (nearest == 1 || h < 2)
                p.put(x, y, grey(nearest == 1 ? 21 : 18));
        }
}

// A patch of something flat on the ground, its edge frayed: inside a
// wobbling ellipse.
struct Patch {
    double cx, cy, rx, ry, wob;
    unsigned salt;
    bool contains(const Painter &p, int x, int y) const
    {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        const double r = std::sqrt(dx * dx + dy * dy) / (1 + wob * wobble(p.seed + salt, std::atan2(dy, dx)));
        return r < 1.0 - (p.noise(x, y, salt) % 4) * 0.05;
    }
};

// ------------------------------------------------------------------ trees

void drawTrunk(Painter &p, double cx, int top, int foot, int width)
{
    auto inside = [&](int x, int y) {
        if (y < top || y > foot)
            return false;
        const double half = width / 2.0 + (y >= foot - 2 ? 1.5 : 0);
        return std::fabs(x + 0.5 - cx) <= half;
    };
    auto colour = [&](int x, int y) { return shade(fWood, x + 0.5 > cx ? 6 : 3); };
    fillShape(p, static_cast<int>(cx) - width, top, static_cast<int>(cx) + width + 1, foot + 1, inside, colour, 1, 1);
}

// A clump of round-crowned oaks: three at the back, three in front.
void drawOakGrove(Painter &p)
{
    const Lump back[] = {{55, 16, 14, 12.5, 0.08}, {86, 13, 15, 13, 0.08}, {114, 19, 12.5, 11, 0.08}};
    const Lump front[] = {{49, 37, 13.5, 12, 0.08}, {80, 35, 15, 13, 0.08}, {111, 40, 13, 11.5, 0.08}};
    for (const Lump &t : back)
        drawTrunk(p, t.cx, static_cast<int>(t.cy), static_cast<int>(t.cy + t.ry + 9), 4);
    unsigned salt = 10;
    for (const Lump &t : back)
        drawLump(p, t, fGrass, 1, 11, 0, salt++, 1, 3);
    for (const Lump &t : front)
        drawTrunk(p, t.cx, static_cast<int>(t.cy), std::min(62, static_cast<int>(t.cy + t.ry + 10)), 5);
    for (const Lump &t : front)
        drawLump(p, t, fGrass, 2, 12, 0, salt++, 1, 3);
}

// A swamp tree: a crooked trunk under a drooping crown hung with moss.
void drawSwampTree(Painter &p)
{
    const std::vector<Pt> trunk = {{38, 63}, {43, 58}, {45, 36}, {44, 20}, {51, 20}, {50, 38}, {53, 58}, {59, 63}};
    drawFaceted(p, trunk, {47.5, 20}, {48, 63}, Facets{fWood, 1, 3, 3, 0}, 30);
    const Lump crown[] = {{40, 16, 9, 8, 0.12}, {56, 14, 8, 8, 0.12}, {48, 10, 13, 9, 0.1}};
    unsigned salt = 31;
    for (const Lump &l : crown)
        drawLump(p, l, fSwamp, 0, 8, 0, salt++, 1, 3);
    // Moss in curtains from the crown's lower edge.
    for (int x = 32; x < 63; x += 4) {
        int top = -1;
        for (int y = 30; y >= 0; --y)
            if (p.c.get(x, y) != 0) {
                top = y;
                break;
            }
        if (top < 0)
            continue;
        const int len = 8 + static_cast<int>(p.noise(x, 0, 40) % 14);
        for (int y = top - 1; y < top + len; ++y)
            for (int dx = 0; dx < 3; ++dx) {
                if (y > top + len - 3 && dx != 1)
                    continue;
                p.put(x + dx, y, shade(fSwamp, dx == 2 ? 10 : 14));
            }
    }
}

// Cacti: a tall one with two arms and a round one beside it.
void drawCacti(Painter &p)
{
    struct Part {
        double x0, y0, x1, y1;
    };
    const Part parts[] = {{44, 4, 52, 31}, {37, 17, 46, 21}, {36, 8, 41, 21}, {50, 20, 58, 24}, {54, 11, 59, 24}};
    auto partAt = [&](int x, int y) -> const Part * {
        for (const Part &q : parts) {
            const double r = std::min(2.5, (q.x1 - q.x0) / 2);
            const double px = x + 0.5, py = y + 0.5;
            if (px < q.x0 || px > q.x1 || py < q.y0 || py > q.y1)
                continue;
            const double cx = std::min(std::max(px, q.x0 + r), q.x1 - r), cy = std::min(std::max(py, q.y0 + r), q.y1 - r);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r)
                return &q;
        }
        return nullptr;
    };
    auto inside = [&](int x, int y) { return partAt(x, y) != nullptr; };
    auto colour = [&](int x, int y) {
        const Part *q = partAt(x, y);
        const double u = (x + 0.5 - q->x0) / (q->x1 - q->x0);
        int s = u < 0.35 ? 3 : (u < 0.7 ? 7 : 12);
        if (q == &parts[0] && (x - 44) % 3 == 0)
            s -= 2; // the ribs
        return shade(fGrass, s);
    };
    fillShape(p, 34, 2, 62, 32, inside, colour, 1, 0);
    drawLump(p, {58.5, 26.5, 4.5, 4.2, 0.05}, fGrass, 3, 10, 0, 50, 0);
    for (int k = 0; k < 6; ++k) { // flowers on the round one and the tall one's head
        p.put(57 + k % 3, 21 + k / 3, shade(fRed, 12));
        p.put(47 + k % 2, 3 + k / 3, shade(fRed, 13));
    }
}

// ------------------------------------------------------------------ rocks

void drawBoulders(Painter &p)
{
    drawLump(p, {8, 26, 5, 4, 0.1}, fRock, 2, 12, 0, 60);
    drawLump(p, {22, 18, 13, 11, 0.12}, fRock, 2, 13, 0, 61);
    drawLump(p, {46, 21, 10, 9, 0.12}, fRock, 2, 13, 0, 62);
    drawLump(p, {58, 27, 5, 4, 0.1}, fRock, 2, 12, 0, 63);
    // a crack across the big one
    for (int k = 0; k < 7; ++k)
        p.put(16 + k, 13 + k / 2 + (k % 3 == 0 ? 1 : 0), shade(fRock, 1));
}

// A rock outcrop: slabs of grey rock broken into flat-topped pillars.
void drawOutcrop(Painter &p)
{
    const Facets rock{fRock, 4, 9, 13, 0};
    drawFaceted(p, {{18, 10}, {30, 3}, {44, 9}, {46, 50}, {17, 52}}, {31, 6}, {33, 52}, rock, 70);
    drawFaceted(p, {{3, 32}, {14, 24}, {25, 29}, {28, 61}, {3, 61}}, {15, 27}, {16, 61}, rock, 71);
    drawFaceted(p, {{33, 36}, {48, 27}, {61, 35}, {61, 61}, {32, 62}}, {47, 31}, {46, 62}, rock, 72);
    for (int k = 0; k < 8; ++k) { // cracks
        p.put(24 + k / 3, 20 + k, shade(fRock, 1));
        p.put(50 - k / 4, 42 + k, shade(fRock, 2));
    }
}

void drawStalagmites(Painter &p)
{
    const Facets lime{fRough, 3, 11, 14, 0, fSand};
    drawFaceted(p, {{17, 4}, {22, 40}, {27, 94}, {8, 94}, {13, 40}}, {17, 4}, {19, 94}, lime, 80);
    drawFaceted(p, {{6, 48}, {9, 72}, {13, 95}, {0, 95}, {3, 72}}, {6, 48}, {7, 95}, lime, 81);
    drawFaceted(p, {{27, 62}, {29, 80}, {32, 95}, {21, 95}, {24, 80}}, {27, 62}, {27, 95}, lime, 82);
}

// A column joining the cave's floor to its roof, ringed by dripped stone.
void drawCaveColumn(Painter &p)
{
    // Wide where it meets the roof and the floor, narrow and bulging
    // between, its edge lumpy with dripped stone.
    auto half = [](int y) {
        const double t = (y - 34) / 30.0;
        return 5.5 + 9.0 * t * t * t * t + 1.2 * std::sin(y * 0.55) + (y > 56 ? (y - 56) * 0.5 : 0);
    };
    auto inside = [&](int x, int y) { return y >= 0 && y < 63 && std::fabs(x + 0.5 - 16) <= half(y); };
    auto colour = [&](int x, int y) {
        const double u = (x + 0.5 - 16) / half(y);
        int s = u < -0.45 ? 5 : (u < 0.25 ? 9 : 12);
        if (std::sin(y * 0.75 + u) > 0.8)
            s -= 2; // rings of dripped stone
        return shade(fStone, s);
    };
    fillShape(p, 0, 0, 32, 64, inside, colour, 1, 1);
}

// ------------------------------------------------------------------ snow and ice

void drawGlacier(Painter &p)
{
    const Facets ice{fWater, 10, 13, 15, 3, fSnow};
    drawFaceted(p, {{16, 2}, {23, 18}, {28, 30}, {26, 38}, {31, 61}, {20, 63}, {1, 62}, {5, 40}, {3, 33}, {10, 16}},
                {16, 2}, {18, 62}, ice, 90);
    drawFaceted(p, {{9, 36}, {14, 50}, {15, 63}, {1, 63}, {4, 50}}, {9, 36}, {9, 63}, Facets{fWater, 11, 14, 15, 4, fSnow}, 91);
}

// A heap of snow blown into soft mounds, blue in their shade.
void drawDrift(Painter &p)
{
    auto mound = [](double x, double gy, double cx, double cy, double hgt, double rx, double ry) {
        const double d = ((x - cx) / rx) * ((x - cx) / rx) + ((gy - cy) / ry) * ((gy - cy) / ry);
        return d < 1 ? hgt * std::pow(1 - d, 1.3) : 0.0;
    };
    auto height = [&](int x, int gy) {
        return std::max({mound(x, gy, 28, 18, 12, 27, 12), mound(x, gy, 58, 19, 14, 22, 11), mound(x, gy, 82, 22, 8, 13, 8)});
    };
    // White in the sun, blue in the shade.
    auto colour = [&](int x, int gy, double z, double lum) -> unsigned char {
        if (z < 0.7)
            return 0;
        lum += (static_cast<int>(p.noise(x, gy, 102) % 3) - 1) * 0.03;
        if (lum > 0.7)
            return shade(fSnow, 15);
        if (lum > 0.55)
            return shade(fSnow, 11);
        if (lum > 0.4)
            return shade(fSnow, 3);
        return shade(fWater, 13);
    };
    drawRelief(p, 0, 96, 0, 32, height, colour, 9);
}

// ------------------------------------------------------------------ sand and hills

void drawDunes(Painter &p)
{
    // Each dune a mound with a sharp curved crest: the long slope east of it
    // in the sun, the steep slip face west of it in its own shade.
    struct Dune {
        double cx, cy, hgt, rx, ry;
    };
    const Dune dunes[] = {{30, 18, 13, 28, 10}, {70, 24, 10, 22, 7}};
    // The height of the land and whether (x, gy) lies on a slip face.
    auto land = [&](double x, double gy, bool &slip) {
        double best = 0;
        slip = false;
        for (const Dune &d : dunes) {
            const double v = (gy - d.cy) / d.ry;
            double u = (x - d.cx) / d.rx - (0.3 - 0.8 * v * v);
            const bool west = u < 0;
            if (west)
                u *= 2.4;
            const double e = u * u + v * v;
            const double h = e < 1 ? d.hgt * (1 - e) : 0.0;
            if (h > best) {
                best = h;
                slip = west;
            }
        }
        return best;
    };
    auto height = [&](int x, int gy) {
        bool slip;
        return land(x, gy, slip);
    };
    auto colour = [&](int x, int gy, double z, double lum) -> unsigned char {
        bool slip;
        land(x, gy, slip);
        if (z < 0.7)
            return 0;
        if (slip)
            return shade(fRough, shadeOf(lum, 4, 10));
        const int s = shadeOf(lum, 8, 15);
        return shade(fSand, std::sin(x * 0.45 + gy * 1.4) > 0.92 ? s - 2 : s); // ripples
    };
    drawRelief(p, 0, 96, 0, 40, height, colour, 3);
}

void drawHills(Painter &p)
{
    struct Hill {
        double cx, cy, hgt, rx, ry;
    };
    const Hill hills[] = {{28, 46, 17, 30, 14}, {74, 40, 23, 42, 18}, {108, 50, 14, 22, 11}, {52, 57, 9, 30, 7}};
    auto height = [&](int x, int gy) {
        double best = 0;
        for (const Hill &h : hills) {
            const double d = ((x - h.cx) / h.rx) * ((x - h.cx) / h.rx) + ((gy - h.cy) / h.ry) * ((gy - h.cy) / h.ry);
            if (d < 1)
                best = std::max(best, h.hgt * (1 - d) * (1 - d) * (1 + 1.2 * d));
        }
        return best;
    };
    auto colour = [&](int x, int gy, double z, double lum) -> unsigned char {
        if (z < 0.8)
            return 0;
        const int s = shadeOf(lum, 2, 13) + (p.noise(x / 3, gy / 3, 100) % 3 == 0 ? -1 : 0);
        return shade(fGrass, s);
    };
    drawRelief(p, 0, 128, 0, 64, height, colour, 0);
}

// A mountain: a great snow-capped peak between two lesser ones, on
// foothills, its slopes ribbed by ridges.
void drawMountain(Painter &p)
{
    struct Peak {
        double cx, cy, hgt, rx, ry;
    };
    const Peak peaks[] = {{96, 96, 90, 60, 27},  {54, 104, 56, 30, 14}, {138, 102, 60, 30, 14},
                          {36, 86, 20, 30, 9},   {104, 112, 20, 70, 13}, {168, 110, 24, 22, 12}};
    auto height = [&](int x, int gy) {
        double best = 0;
        int k = 0;
        for (const Peak &pk : peaks) {
            const double dx = (x - pk.cx) / pk.rx, dy = (gy - pk.cy) / pk.ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < 1) {
                const double ribs = 1 + 0.08 * d * std::sin(std::atan2(dy, dx) * 9 + k);
                const double lumps = 3 * d * field(p.seed + 111, x * 2.5, gy * 3.0);
                best = std::max(best, pk.hgt * (1 - d) * ribs + lumps);
            }
            ++k;
        }
        return best;
    };
    auto colour = [&](int x, int gy, double z, double lum) -> unsigned char {
        if (z < 0.8)
            return 0;
        const double snowLine = 46 + 5 * field(p.seed + 110, x, gy);
        if (z > snowLine)
            return lum > 0.55 ? shade(fSnow, shadeOf((lum - 0.55) / 0.45, 9, 15)) : shade(fSnow, shadeOf(lum / 0.55, 0, 6));
        if (z < 4)
            return shade(fRough, shadeOf(lum, 1, 9));
        return shade(fRock, shadeOf(lum, 1, 12));
    };
    drawRelief(p, 0, 192, 20, 128, height, colour, 0);
}

// A canyon: a winding chasm, its far wall in bands of rock falling into the
// dark, its near lip light.
void drawCanyon(Painter &p)
{
    auto centre = [](double x) { return 42 + 7 * std::sin(x * 0.028 + 0.4); };
    auto taper = [](double x) { return std::pow(std::max(0.0, std::sin(kPi * (x - 4) / 248)), 0.3); };
    auto halfWidth = [&](double x) { return 16 * taper(x) + 3 * wobble(p.seed + 120, x * 0.07); };
    auto height = [&](int x, int gy) {
        const double t = taper(x), hw = halfWidth(x), off = std::fabs(gy - centre(x));
        if (t <= 0 || hw <= 0)
            return 0.0;
        if (off < hw)
            return -46 * t * clamp01((hw - off) / 2.5);
        if (off < hw + 2 && gy > centre(x))
            return 0.8; // the near lip
        return 0.0;
    };
    auto colour = [&](int x, int, double z, double lum) -> unsigned char {
        if (z > 0.5)
            return shade(fSand, 12);
        if (z > -0.7)
            return 0;
        const double depth = -z + 2.5 * field(p.seed + 121, x, 3);
        const int band = static_cast<int>(depth / 5);
        if (band >= 5)
            return grey(band > 5 ? 1 : 2);
        const int fam[] = {fSand, fDirt, fRough, fDirt, fRough};
        return shade(fam[band], std::max(0, 11 - band * 2 + (lum > 0.5 ? 1 : 0)));
    };
    drawRelief(p, 0, 256, 8, 96 + 50, height, colour, 2);
}

// ------------------------------------------------------------------ lava

// Molten rock: dark plates of crust, their edges glowing, drifting on
// bright lava that burns yellow where it is hottest (hot 0..1).
unsigned char glowingLava(const Painter &p, int x, int y, double hot)
{
    const double crust = field(p.seed + 130, x * 1.3, y * 2.0) - 0.45 + hot * 0.35;
    if (crust > 0.06)
        return p.noise(x / 3, y / 2, 131) % 3 ? shade(fLava, 1) : grey(3);
    if (crust > -0.02)
        return shade(fLava, 7);
    if (hot > 0.7 || field(p.seed + 132, x * 1.9, y * 2.6) > 0.45)
        return shade(fGold, 14);
    return shade(fLava, 13);
}

// A pool of lava in a rim of dark rock: molten inside radius molten of the
// pool's wobbling ellipse, the rim peaking at radius rimAt, as high as
// rimBack behind and rimFront in front (lower, so the lava shows over it),
// its inner wall lit by the glow.
struct LavaPool {
    double cx, cy, rx, ry, wob, molten, rimAt, rimWidth, rimBack, rimFront, lumps;
    unsigned salt;
};

void drawLavaPool(Painter &p, const LavaPool &l, int width, int height)
{
    auto dist = [&](double x, double gy) {
        const double dx = (x - l.cx) / l.rx, dy = (gy - l.cy) / l.ry;
        return std::sqrt(dx * dx + dy * dy) / (1 + l.wob * wobble(p.seed + l.salt, std::atan2(dy, dx)));
    };
    auto land = [&](int x, int gy) {
        const double d = dist(x, gy);
        if (d < l.molten)
            return 1.0;
        const double e = (d - l.rimAt) / l.rimWidth;
        const double rim = ((gy > l.cy ? l.rimFront : l.rimBack) + l.lumps * field(p.seed + l.salt + 1, x * 2, gy * 2)) * std::exp(-e * e);
        return rim < 0.6 ? 0.0 : rim;
    };
    auto colour = [&](int x, int gy, double z, double lum) -> unsigned char {
        const double d = dist(x, gy);
        if (d < l.molten)
            return glowingLava(p, x, gy, 1 - d / l.molten);
        if (z < 0.6)
            return 0;
        if (d < l.rimAt - l.rimWidth / 4)
            return shade(fLava, shadeOf(lum, 2, 7));
        return shade(fRock, shadeOf(lum, 0, 7));
    };
    drawRelief(p, 0, width, 0, height, land, colour, 0);
}

void drawLavaCrater(Painter &p)
{
    drawLavaPool(p, {48, 18, 42, 10, 0, 0.66, 0.84, 0.17, 11, 6, 0, 135}, 96, 32);
}

void drawLavaLake(Painter &p)
{
    drawLavaPool(p, {80, 50, 74, 40, 0.08, 0.86, 0.93, 0.07, 5, 5, 1.5, 140}, 160, 100);
}

// ------------------------------------------------------------------ water and swamp

void drawBogPool(Painter &p)
{
    const Patch mud{32, 38, 29, 21, 0.1, 150}, pool{32, 38, 25, 17, 0.1, 150};
    auto inMud = [&](int x, int y) { return mud.contains(p, x, y); };
    fillShape(p, 0, 0, 64, 64, inMud, [&](int x, int y) -> unsigned char {
        if (pool.contains(p, x, y)) // dark water, the sky caught in light streaks
            return (y % 7 < 2 && (x + static_cast<int>(p.noise(0, y / 7, 153) % 23)) % 23 < 9)
                       ? shade(fWater, 14)
                       : shade(fSwamp, 1 + (y - 20) / 14);
        return shade(fDirt, 4 + static_cast<int>(p.noise(x / 2, y / 2, 151) % 3));
    }, 1, 1);
    // Reeds along the back and at the sides, some with brown heads.
    for (int k = 0; k < 14; ++k) {
        const unsigned h = p.noise(k, 0, 152);
        const int x = k < 8 ? 8 + k * 6 + static_cast<int>(h % 3) : (k < 11 ? 2 + (k - 8) * 4 : 52 + (k - 11) * 4);
        int foot = 0;
        while (foot < 63 && !(mud.contains(p, x, foot) && mud.contains(p, x, foot + 3)))
            ++foot;
        foot += 4 + static_cast<int>(h % 3);
        const int len = 12 + static_cast<int>((h >> 4) % 10);
        for (int y = foot - len; y <= foot; ++y) {
            p.put(x, y, shade(fGrass, 3));
            p.put(x + 1, y, shade(fGrass, 7));
        }
        if ((h >> 8) % 2 == 0)
            for (int y = foot - len - 1; y < foot - len + 5; ++y)
                for (int dx = -1; dx <= 2; ++dx)
                    p.put(x + dx, y, shade(fWood, dx < 1 ? 2 : 4));
    }
}

void drawReef(Painter &p)
{
    const Facets rock{fRock, 3, 8, 11, 0};
    drawFaceted(p, {{6, 22}, {12, 11}, {17, 14}, {21, 24}}, {12, 11}, {13, 24}, rock, 160);
    drawFaceted(p, {{24, 20}, {31, 6}, {37, 12}, {40, 22}}, {31, 6}, {32, 22}, rock, 161);
    drawFaceted(p, {{43, 23}, {49, 13}, {55, 17}, {59, 25}}, {49, 13}, {51, 25}, rock, 162);
    drawLump(p, {19, 24, 5, 3.5, 0.15}, fRed, 8, 14, 5, 163, 1, 2);
    drawLump(p, {39, 24, 5, 3.5, 0.15}, fRed, 8, 14, 5, 164, 1, 2);
    drawLump(p, {53, 26, 3.5, 3, 0.15}, fGold, 8, 13, 4, 165, 1, 2);
    drawFoam(p, 3, 166);
}

void drawKelpRock(Painter &p)
{
    drawLump(p, {16, 18, 10, 8, 0.12}, fRock, 1, 10, 0, 170, 1);
    // Fronds of kelp over the rock and out on the water.
    struct Frond {
        double x, y, dx, dy;
    };
    const Frond fronds[] = {{9, 14, -7, 12}, {22, 13, 8, 12}, {14, 11, 2, 16}, {19, 20, -4, 9}};
    int k = 0;
    for (const Frond &f : fronds) {
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            const double x = f.x + f.dx * t + 1.6 * std::sin(t * 7 + k), y = f.y + f.dy * t;
            p.put(static_cast<int>(x), static_cast<int>(y), shade(fSwamp, 6 + (i % 4 == 0 ? 3 : 0)));
            p.put(static_cast<int>(x) + 1, static_cast<int>(y), shade(fSwamp, 4));
        }
        ++k;
    }
    drawFoam(p, 3, 171);
}

// ------------------------------------------------------------------ flat on the ground

void drawMeadow(Painter &p)
{
    const Patch grass{48, 32, 45, 29, 0.12, 180};
    const unsigned char flowers[] = {shade(fRed, 12), shade(fGold, 14), shade(fSnow, 15), shade(fWater, 13)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            if (grass.contains(p, x, y))
                p.put(x, y, shade(fGrass, 11 + static_cast<int>(p.noise(x / 2, y, 181) % 3)));
    for (int gy = 0; gy < 64; gy += 7)
        for (int gx = 0; gx < 96; gx += 7) {
            const unsigned h = p.noise(gx, gy, 182);
            const int x = gx + static_cast<int>(h % 5), y = gy + static_cast<int>((h >> 4) % 5);
            if (!grass.contains(p, x, y) || (h >> 8) % 5 == 0)
                continue;
            const unsigned char v = flowers[(h >> 12) % 4];
            p.put(x, y, v);
            p.put(x - 1, y, v);
            p.put(x + 1, y, v);
            p.put(x, y - 1, v);
            p.put(x, y + 1, shade(fGrass, 4));
        }
}

void drawClover(Painter &p)
{
    const Patch patch{32, 16, 29, 14, 0.15, 190};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            if (patch.contains(p, x, y))
                p.put(x, y, shade(fGrass, 4 + static_cast<int>(p.noise(x, y, 191) % 2)));
    // Trefoils and a few round pink and white heads.
    for (int gy = 1; gy < 32; gy += 5)
        for (int gx = 1; gx < 64; gx += 6) {
            const unsigned h = p.noise(gx, gy, 192);
            const int x = gx + static_cast<int>(h % 3) + (gy / 5 % 2) * 3, y = gy + static_cast<int>((h >> 4) % 2);
            if (!patch.contains(p, x, y) || !patch.contains(p, x, y + 3))
                continue;
            if ((h >> 8) % 5 == 0) {
                const unsigned char head = (h >> 12) % 2 ? shade(fRed, 13) : shade(fSnow, 15);
                for (int dy = -1; dy <= 2; ++dy)
                    for (int dx = -1; dx <= 2; ++dx)
                        if ((dx == -1 || dx == 2) + (dy == -1 || dy == 2) < 2)
                            p.put(x + dx, y + dy, dy == 2 ? toned(head, -4) : head);
                continue;
            }
            const int leaf[3][2] = {{0, -2}, {-2, 1}, {2, 1}};
            for (const auto &l : leaf)
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        p.put(x + l[0] + dx, y + l[1] + dy, shade(fGrass, dy == 0 ? 12 : 10));
        }
}

// A flat stone set in the ground, its edge shown in front.
void drawFlatStone(Painter &p, double cx, double cy, double rx, double ry, unsigned salt)
{
    const Lump top{cx, cy, rx, ry, 0.15};
    auto radius = [&](double x, double y) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        return std::sqrt(dx * dx + dy * dy) / (1 + top.wob * wobble(p.seed + salt, std::atan2(dy, dx)));
    };
    auto inside = [&](int x, int y) { return radius(x, y) <= 1.0 || radius(x, y - 2) <= 1.0; };
    auto colour = [&](int x, int y) {
        if (radius(x, y) > 1.0)
            return shade(fStone, 3); // the stone's front edge
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        return shade(fStone, shadeOf(0.6 + 0.35 * (dx - dy) / 2, 8, 14));
    };
    fillShape(p, static_cast<int>(cx - rx * 1.3) - 1, static_cast<int>(cy - ry * 1.3) - 1, static_cast<int>(cx + rx * 1.3) + 2,
              static_cast<int>(cy + ry * 1.3) + 4, inside, colour, 1, 2);
}

// Stepping stones winding from the lower left to the upper right.
void drawSteppingStones(Painter &p)
{
    const Pt a{12, 84}, b{18, 40}, c{78, 62}, d{84, 12};
    auto at = [&](double t) {
        const double u = 1 - t;
        return Pt{u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                  u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
    };
    Pt last = at(0);
    double travelled = 100;
    unsigned salt = 200;
    for (int i = 0; i <= 400; ++i) {
        const Pt q = at(i / 400.0);
        travelled += std::hypot(q.x - last.x, q.y - last.y);
        last = q;
        if (travelled < 17)
            continue;
        travelled = 0;
        const unsigned h = p.noise(static_cast<int>(salt), 0, 201);
        drawFlatStone(p, q.x + static_cast<int>(h % 5) - 2, q.y + static_cast<int>((h >> 4) % 3) - 1, 7.5 + (h >> 8) % 2, 5,
                      salt++);
    }
}

// A crossroads: two worn tracks crossing, a flat stone carved with a cross
// set where they meet.
void drawCrossroads(Painter &p)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double wob = 0.8 * std::sin((x + y) * 0.5);
            const bool track = std::fabs(y - 16 + wob) < 4.5 || std::fabs(x - 15.5 - wob) < 4.5;
            const int end = std::min({x, y, 31 - x, 31 - y});
            if (!track || static_cast<int>(p.noise(x, y, 210) % 8) > end * 2)
                continue;
            p.put(x, y, p.noise(x / 2, y / 2, 211) % 3 ? shade(fSand, 9) : shade(fDirt, 13));
        }
    drawFlatStone(p, 15.5, 15, 5.5, 4.5, 212);
    for (int k = -3; k <= 3; ++k) {
        p.put(15 + k, 15, shade(fStone, 3));
        p.put(15, 15 + k * 2 / 3, shade(fStone, 3));
    }
}

// Rubble: a heap of broken stone and brick, and its scattered pieces on
// the cell heroes may cross.
void drawRubble(Painter &p)
{
    struct Block {
        double cx, cy, w, h, turn;
        int family;
    };
    const Block heap[] = {{49, 6, 4, 3, 0.4, fStone},    {42, 12, 5, 4, -0.3, fRock},  {55, 12, 5, 4, 0.6, fRed},
                          {37, 19, 5, 4, 0.2, fRed},     {48, 18, 6, 5, -0.5, fStone}, {58, 19, 4, 4, 0.3, fRock},
                          {35, 27, 5, 3.5, -0.4, fRock}, {45, 26, 6, 4, 0.1, fRock},   {55, 26, 5, 4, -0.2, fStone},
                          {61, 28, 3, 2.5, 0.5, fRed}};
    unsigned salt = 220;
    for (const Block &b : heap) {
        const double c = std::cos(b.turn), s = std::sin(b.turn);
        std::vector<Pt> poly;
        const double corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto &k : corner)
            poly.push_back({b.cx + k[0] * b.w * c - k[1] * b.h * s, b.cy + k[0] * b.w * s + k[1] * b.h * c});
        const int light = b.family == fRed ? 8 : 11;
        drawFaceted(p, poly, {b.cx + 1, b.cy - b.h}, {b.cx - 1, b.cy + b.h}, Facets{b.family, light - 5, light, light + 2, 1},
                    salt++);
    }
    // Scattered pieces and grit on the crossable cell.
    for (int i = 0; i < 10; ++i) {
        const unsigned h = p.noise(i, 0, 230);
        const int x = 3 + static_cast<int>(h % 26), y = 9 + static_cast<int>((h >> 6) % 19);
        const int w = 2 + static_cast<int>((h >> 12) % 3);
        const int fam = i % 4 == 0 ? fRed : fStone;
        for (int dx = 0; dx < w; ++dx) {
            p.put(x + dx, y, shade(fam, 10));
            p.put(x + dx, y + 1, shade(fam, 8));
            p.put(x + dx, y + 2, shade(fam, 2));
        }
    }
}

// Fills the ground a body encloses, at full size and as the editor draws
// the picture at a half and a quarter of it (every second or fourth pixel of
// every second or fourth row): the ground shows round a body, never through
// it. Each such pixel takes the colour of a neighbour on its grid.
void closeHoles(Painter &p)
{
    const int steps[3] = {4, 2, 1};
    for (bool changed = true; changed;) {
        changed = false;
        for (int step : steps) {
            const int gw = (p.c.w + step - 1) / step, gh = (p.c.h + step - 1) / step;
            auto open = [&](int i, int j) { return !p.allowed(i * step, j * step) || p.c.get(i * step, j * step) == 0; };
            std::vector<char> reached(static_cast<size_t>(gw) * gh, 0);
            std::vector<std::pair<int, int>> todo;
            auto reach = [&](int i, int j) {
                if (i < 0 || j < 0 || i >= gw || j >= gh || reached[static_cast<size_t>(j) * gw + i] || !open(i, j))
                    return;
                reached[static_cast<size_t>(j) * gw + i] = 1;
                todo.emplace_back(i, j);
            };
            for (int j = 0; j < gh; ++j)
                for (int i = 0; i < gw; ++i)
                    if (i == 0 || j == 0 || i == gw - 1 || j == gh - 1 || !p.allowed(i * step, j * step))
                        reach(i, j);
            while (!todo.empty()) {
                const std::pair<int, int> q = todo.back();
                todo.pop_back();
                reach(q.first + 1, q.second);
                reach(q.first - 1, q.second);
                reach(q.first, q.second + 1);
                reach(q.first, q.second - 1);
            }
            for (int j = 0; j < gh; ++j)
                for (int i = 0; i < gw; ++i) {
                    if (reached[static_cast<size_t>(j) * gw + i] || !open(i, j))
                        continue;
                    const int nb[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
                    for (const auto &n : nb) {
                        const int x = (i + n[0]) * step, y = (j + n[1]) * step;
                        if (p.allowed(x, y) && p.c.get(x, y) != 0) {
                            p.c.at(i * step, j * step) = p.c.get(x, y);
                            changed = true;
                            break;
                        }
                    }
                }
        }
    }
}

struct SceneryRoutine {
    Art art;
    void (*draw)(Painter &);
};

const SceneryRoutine kScenery[] = {
    {Art::OakGrove, drawOakGrove},       {Art::Boulders, drawBoulders},     {Art::Dunes, drawDunes},
    {Art::Cacti, drawCacti},             {Art::Meadow, drawMeadow},         {Art::Clover, drawClover},
    {Art::Glacier, drawGlacier},         {Art::Drift, drawDrift},           {Art::BogPool, drawBogPool},
    {Art::SwampTree, drawSwampTree},     {Art::Hills, drawHills},           {Art::Outcrop, drawOutcrop},
    {Art::Stalagmites, drawStalagmites}, {Art::CaveColumn, drawCaveColumn}, {Art::LavaCrater, drawLavaCrater},
    {Art::LavaLake, drawLavaLake},       {Art::Reef, drawReef},             {Art::KelpRock, drawKelpRock},
    {Art::Mountain, drawMountain},       {Art::Canyon, drawCanyon},         {Art::Rubble, drawRubble},
    {Art::SteppingStones, drawSteppingStones}, {Art::Crossroads, drawCrossroads},
};

} // namespace

bool drawSceneryArt(Canvas &c, const GenObjectKind &kind)
{
    for (const SceneryRoutine &r : kScenery)
        if (kind.art == r.art) {
            unsigned seed = 0;
            for (char ch : kind.image)
                seed = seed * 31u + static_cast<unsigned char>(ch);
            Painter p{c, kind.rows, seed};
            r.draw(p);
            closeHoles(p);
            return true;
        }
    return false;
}

} // namespace gamegen
