// The pictures of the beings and small things of the map: heroes on
// horseback, the prison, monsters, artifacts, the scroll, resources, the
// chest, the event marker, the grail, signs and bottles. Each is drawn from
// a few large shapes lit from the right (the side the sun stands on, so the
// shadows fall to the left), then given a dark outline, so that it still
// reads when the map shows it at a half and a quarter of its size.

#include "GenArtPalette.h"
#include "GenObjectArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace gamegen {

namespace {


// The dark outline of a body pixel: the darkest shade of its family, or a
// dark grey where that shade is still light.
unsigned char outlineOf(unsigned char v)
{
    if (v >= 10 && v < 10 + 14 * 16) {
        const int f = (v - 10) / 16;
        const Rgb d = kFamilyDark[f];
        return d.r + d.g + d.b < 300 ? shade(f, 0) : grey(3);
    }
    return grey(2);
}

// Paints shapes onto a canvas, in the coordinates of one of its cells (or
// of a group of cells) whose top-left pixel is (ox, oy). A shape is lit from
// the upper right: its right and upper parts are up to `relief` shades
// lighter than its colour, its left and lower parts as much darker.
class Brush {
public:
    Brush(Canvas &c, int ox, int oy) : m_c(c), m_ox(ox), m_oy(oy) {}

    void ellipse(double cx, double cy, double rx, double ry, unsigned char col, int relief = 2)
    {
        for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
            for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
                const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
                if (nx * nx + ny * ny <= 1.0)
                    put(x, y, lit(col, nx, ny, relief));
            }
    }

    // A ring: the ellipse less an inner one, left transparent.
    void ring(double cx, double cy, double rx, double ry, double thick, unsigned char col, int relief = 2)
    {
        for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
            for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
                const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
                const double ix = (x + 0.5 - cx) / (rx - thick), iy = (y + 0.5 - cy) / (ry - thick);
                if (nx * nx + ny * ny <= 1.0 && ix * ix + iy * iy > 1.0)
                    put(x, y, lit(col, nx, ny, relief));
            }
    }

    void poly(const std::vector<Pt> &p, unsigned char col, int relief = 1)
    {
        const PtBox box = boxOf(p);
        const double x0 = box.x0, x1 = box.x1, y0 = box.y0, y1 = box.y1;
        const double hw = std::max(0.5, (x1 - x0) / 2), hh = std::max(0.5, (y1 - y0) / 2);
        for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x) {
                const double px = x + 0.5, py = y + 0.5;
                if (inPolygon(p, px, py))
                    put(x, y, lit(col, (px - x0) / hw - 1, (py - y0) / hh - 1, relief));
            }
    }

    void rect(double x0, double y0, double x1, double y1, unsigned char col, int relief = 0)
    {
        poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, col, relief);
    }

    // A stroke of the given width from a to b, with round ends; lit across.
    void stroke(Pt a, Pt b, double width, unsigned char col, int relief = 1)
    {
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = std::max(1e-9, dx * dx + dy * dy);
        const double len = std::sqrt(len2), r = width / 2;
        // The side of the stroke towards the light.
        double nx = -dy / len, ny = dx / len;
        if (nx * 0.8 - ny * 0.6 < 0) {
            nx = -nx;
            ny = -ny;
        }
        for (int y = static_cast<int>(std::floor(std::min(a.y, b.y) - r)); y <= static_cast<int>(std::ceil(std::max(a.y, b.y) + r)); ++y)
            for (int x = static_cast<int>(std::floor(std::min(a.x, b.x) - r)); x <= static_cast<int>(std::ceil(std::max(a.x, b.x) + r)); ++x) {
                const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
                const double t = std::max(0.0, std::min(1.0, (px * dx + py * dy) / len2));
                const double ex = px - t * dx, ey = py - t * dy;
                if (ex * ex + ey * ey <= r * r) {
                    const double side = (ex * nx + ey * ny) / r;
                    put(x, y, toned(col, static_cast<int>(std::lround(relief * side))));
                }
            }
    }

    // Strokes along the points, the width going from w0 to w1.
    void tube(const std::vector<Pt> &p, double w0, double w1, unsigned char col, int relief = 2)
    {
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            const double f0 = static_cast<double>(i) / (p.size() - 1), f1 = static_cast<double>(i + 1) / (p.size() - 1);
            const int steps = 6;
            for (int s = 0; s < steps; ++s) {
                const double u0 = static_cast<double>(s) / steps, u1 = static_cast<double>(s + 1) / steps;
                const Pt a{p[i].x + (p[i + 1].x - p[i].x) * u0, p[i].y + (p[i + 1].y - p[i].y) * u0};
                const Pt b{p[i].x + (p[i + 1].x - p[i].x) * u1, p[i].y + (p[i + 1].y - p[i].y) * u1};
                const double f = f0 + (f1 - f0) * u0;
                stroke(a, b, w0 + (w1 - w0) * f, col, relief);
            }
        }
    }

    void dot(int x, int y, unsigned char col) { put(x, y, col); }

    // A glyph of rows of '#' (ink) and '.' (left alone), s pixels a dot.
    void glyph(const std::vector<const char *> &rows, int x, int y, int s, unsigned char col)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (int q = 0; rows[r][q] != 0; ++q)
                if (rows[r][q] == '#')
                    for (int v = 0; v < s; ++v)
                        for (int u = 0; u < s; ++u)
                            put(x + q * s + u, y + static_cast<int>(r) * s + v, col);
    }

private:
    static unsigned char lit(unsigned char col, double nx, double ny, int relief)
    {
        return toned(col, static_cast<int>(std::lround(relief * (0.75 * nx - 0.55 * ny))));
    }

    void put(int x, int y, unsigned char col) { m_c.set(m_ox + x, m_oy + y, col); }

    Canvas &m_c;
    int m_ox, m_oy;
};

const std::vector<const char *> kQuestionMark = {".###.", "#...#", "...#.", "..#..", "..#..", ".....", "..#.."};

// Keeps the body on the image cells of the footprint and gives it a dark
// outline wherever it meets the ground.
void finishBody(Canvas &c, const std::vector<std::string> &rows)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (!isImageCell(rows, y / 32, x / 32))
                c.at(x, y) = kTransparent;
    auto ground = [&](int x, int y) { return x < 0 || y < 0 || x >= c.w || y >= c.h || c.get(x, y) == kTransparent; };
    std::vector<unsigned char> out = c.px;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.get(x, y) != kTransparent &&
                (ground(x - 1, y) || ground(x + 1, y) || ground(x, y - 1) || ground(x, y + 1)))
                out[static_cast<size_t>(y) * c.w + x] = outlineOf(c.get(x, y));
    c.px = out;
}

// ------------------------------------------------------------------ heroes

// A hero class's look: its town's colour on the rider's cloak and on the
// horse's cloth; the classes of might ride dark horses and raise a sword,
// those of magic ride pale horses and carry a staff.
const int kClassFamily[8] = {fRed, fGrass, fWater, fLava, fRock, fSubter, fGold, fSnow};

// A rider on a horse that faces right, in the picture's anchor cell. On the
// map the player's flag waves over the horse's back, on its pole planted
// beside the horse's tail at the left of the cell (the flag sprite draws
// both there), so the rider sits low enough to show under the flag.
void drawRider(Brush &b, int family, bool magic, bool random)
{
    const unsigned char cloak = shade(family, family == fRock ? 5 : 8);
    const unsigned char horse = random ? grey(12) : magic ? grey(17) : shade(fWood, 6);
    const unsigned char hair = random ? grey(6) : magic ? grey(11) : grey(2);
    const unsigned char skin = shade(fSand, 11);
    // The horse: tail, far legs, body, near legs, neck and head.
    b.stroke({6, 18.5}, {3.5, 27}, 2.8, hair, 0);
    b.stroke({9.5, 23}, {8.5, 30}, 2.4, toned(horse, -3), 0);
    b.stroke({21, 23}, {22, 30}, 2.4, toned(horse, -3), 0);
    b.ellipse(15.5, 21.5, 10, 4.8, horse, 2);
    b.stroke({12.5, 23}, {13, 30}, 2.6, horse, 1);
    b.stroke({23.5, 22}, {25.5, 30}, 2.6, horse, 1);
    b.rect(7.5, 30, 10.5, 32, grey(3));
    b.rect(11.5, 30, 14.5, 32, grey(3));
    b.rect(21, 30, 24, 32, grey(3));
    b.rect(24.5, 30, 27.5, 32, grey(3));
    b.poly({{19.5, 22}, {22, 14}, {25.5, 10.5}, {28.5, 13}, {26.5, 22}}, horse, 2);
    b.poly({{24.5, 10}, {27.5, 8.5}, {31.8, 14.8}, {30.8, 17.2}, {27.8, 16.2}, {25, 13}}, horse, 2);
    b.poly({{25, 10.2}, {25.2, 6.5}, {27.3, 9}}, horse, 1);
    b.stroke({21.5, 16}, {25, 9.8}, 2, hair, 0);
    b.rect(27, 11, 28, 12, grey(1));
    b.rect(30.5, 15, 31.5, 16, grey(3));
    // The cloth under the saddle, in the class's colour.
    b.poly({{9, 18.5}, {21.5, 18.5}, {22.5, 23.5}, {19.5, 26}, {16, 24.5}, {12.5, 26}, {8.5, 23.5}}, cloak, 2);
    b.stroke({8.8, 23.7}, {12.5, 25.8}, 1, shade(fGold, 12), 0);
    b.stroke({12.5, 25.8}, {16, 24.5}, 1, shade(fGold, 12), 0);
    b.stroke({16, 24.5}, {19.5, 25.8}, 1, shade(fGold, 12), 0);
    // The rider: cloak blown back, leg, body.
    b.poly({{11.5, 15}, {15, 15}, {15, 22}, {8.5, 22.5}, {9, 18.5}}, toned(cloak, -2), 1);
    b.stroke({15, 20}, {17, 25.5}, 2.6, random ? grey(5) : shade(fWood, 2), 0);
    b.poly({{12, 15.5}, {17, 15.5}, {18, 21.5}, {12, 21.5}}, toned(cloak, 3), 2);
    b.rect(12, 19.5, 18, 20.5, shade(fWood, 2));
    if (random) {
        // A grey hooded rider with a question mark on his shield.
        b.ellipse(14.5, 14, 3, 3.2, grey(9), 1);
        b.ellipse(15.3, 14.6, 1.6, 1.8, grey(2), 0);
        b.ellipse(19.5, 20, 4.5, 5, shade(fGold, 11), 2);
        b.glyph(kQuestionMark, 17, 17, 1, shade(fRed, 3));
        return;
    }
    if (magic) {
        // A hood and a staff crowned with a glowing stone.
        b.stroke({22, 26}, {23.5, 6.5}, 1.6, shade(fWood, 5), 1);
        b.ellipse(23.7, 5.2, 2.4, 2.4, shade(family == fGold ? fWater : fGold, 14), 1);
        b.ellipse(14.8, 13.8, 2.6, 2.8, toned(cloak, -1), 1);
        b.ellipse(15.7, 14.5, 1.4, 1.6, skin, 0);
        b.stroke({16.5, 17}, {21.5, 17}, 1.8, cloak, 0);
    } else {
        // A helmet and a raised sword.
        b.ellipse(14.8, 14.3, 2.3, 2.4, skin, 1);
        b.poly({{12.3, 14}, {12.6, 12}, {14.8, 11.2}, {17, 12}, {17.3, 14}}, grey(15), 2);
        b.rect(14.3, 12.8, 15.3, 16.5, grey(12));
        b.stroke({16.5, 17}, {19.5, 15.5}, 1.8, cloak, 0);
        b.stroke({20, 14.5}, {27.5, 6}, 1.8, grey(19), 1);
        b.stroke({18.5, 13.5}, {21.5, 16}, 1.4, shade(fGold, 11), 0);
    }
}

// ------------------------------------------------------------------ monsters

// A monster stands in the right column of its two rows (32 x 64 pixels).

// A horned stag of the reeds; the greater one is the same stag with gilded
// antlers and a pair of pale feathered wings raised over its back.
void drawStag(Brush &b, bool greater)
{
    const unsigned char fur = shade(fWood, 7), horn = greater ? shade(fGold, 13) : shade(fSand, 13);
    if (greater) {
        const unsigned char wing = shade(fSand, 12);
        // The leading edge rises from the shoulder to the tip at the upper
        // left; the feathers hang from it in scallops down to the back.
        b.poly({{17, 38}, {17.5, 26}, {14, 14}, {8, 5}, {2, 2}, {1.5, 8}, {3.5, 12}, {1, 16}, {3.5, 21}, {1.5, 25},
                {4.5, 29}, {3, 33}, {7, 38}},
               wing, 2);
        b.stroke({17, 34}, {16, 22}, 1.6, toned(wing, 2), 0);
        for (int k = 0; k < 4; ++k)
            b.stroke({14, 36}, {3.5 + k, 12.0 + 5 * k}, 1, toned(wing, -4), 0);
    }
    b.stroke({4, 42}, {0.8, 34}, 2.6, toned(fur, -2), 1);
    b.stroke({8, 48}, {7, 62}, 3.4, toned(fur, -3), 0);
    b.stroke({22, 48}, {22.5, 62}, 3.4, toned(fur, -3), 0);
    b.ellipse(14.5, 44, 12.5, 7.5, fur, 3);
    b.stroke({12, 49}, {12.5, 62}, 3.6, fur, 1);
    b.stroke({25, 47}, {27, 62}, 3.6, fur, 1);
    b.poly({{19, 41}, {22, 30}, {29, 30}, {28.5, 45}}, fur, 2);
    b.ellipse(25.5, 30, 5.5, 5, fur, 2);
    b.poly({{27, 28}, {31.8, 31}, {31.8, 36}, {27, 35.5}}, toned(fur, 2), 1);
    b.stroke({22.5, 27}, {19, 20}, 2.6, horn, 2);
    b.stroke({19, 20}, {21.5, 14}, 2, horn, 2);
    b.stroke({28.5, 26.5}, {30, 19}, 2.6, horn, 2);
    b.stroke({30, 19}, {27.5, 13.5}, 2, horn, 2);
    if (greater) { // the antlers branch once more
        b.stroke({21.5, 14}, {24, 6}, 1.6, horn, 1);
        b.stroke({19.8, 17.5}, {16, 11}, 1.6, horn, 1);
        b.stroke({27.5, 13.5}, {30.5, 6}, 1.6, horn, 1);
    }
    if (!greater) // a ridge of darker fur along the back, under the wings on the greater stag
        for (int k = 0; k < 4; ++k)
            b.poly({{6.0 + 4 * k, 38.5}, {8.0 + 4 * k, 33.5 + (k % 2)}, {10.0 + 4 * k, 38.5}}, toned(fur, -3), 0);
    b.ellipse(26.5, 29, 1.3, 1.1, shade(fRed, 13), 0);
    b.rect(30, 34, 31.5, 35, grey(20));
}

void drawSerpent(Brush &b)
{
    const unsigned char scales = shade(fSubter, 9), belly = shade(fGold, 12);
    b.ellipse(16, 55, 15, 7.5, toned(scales, -2), 3);
    b.ellipse(16, 53.5, 9.5, 4, scales, 2);
    b.tube({{8, 55}, {20, 50}, {25, 40}, {20, 31}, {12, 25}, {13, 18}, {16, 14}}, 10, 6, scales, 3);
    b.stroke({23, 45}, {22, 36}, 2, belly, 0);
    b.stroke({17, 30}, {13, 26}, 2, belly, 0);
    b.ellipse(16, 12, 8.5, 7.5, toned(scales, -1), 3);
    b.ellipse(16, 11, 4, 5, belly, 2);
    b.rect(13.5, 9, 15, 10.5, shade(fRed, 4));
    b.rect(17, 9, 18.5, 10.5, shade(fRed, 4));
    b.stroke({16, 16}, {16, 20}, 1, shade(fRed, 11), 0);
    b.stroke({16, 20}, {14.5, 22}, 1, shade(fRed, 11), 0);
    b.stroke({16, 20}, {17.5, 22}, 1, shade(fRed, 11), 0);
}

void drawElemental(Brush &b)
{
    const unsigned char fire = shade(fLava, 9), core = shade(fGold, 13);
    b.poly({{9, 22}, {6, 5}, {13, 17}}, fire, 2);
    b.poly({{13, 17}, {16, 1}, {19, 17}}, fire, 2);
    b.poly({{19, 17}, {26, 4}, {23, 22}}, fire, 2);
    b.stroke({9, 35}, {2.5, 23}, 4.5, fire, 2);
    b.stroke({23, 35}, {29.5, 23}, 4.5, fire, 2);
    b.poly({{2.5, 23}, {0.5, 14}, {5, 20}}, fire, 1);
    b.poly({{29.5, 23}, {31.5, 14}, {27, 20}}, fire, 1);
    b.ellipse(16, 52, 12, 10, fire, 3);
    b.ellipse(16, 37, 9.5, 12, fire, 3);
    b.ellipse(16, 22, 6.5, 7.5, fire, 3);
    b.ellipse(16, 42, 5, 12, core, 2);
    b.ellipse(16, 24, 3, 3.5, core, 1);
    b.poly({{4, 56}, {1, 63.5}, {31, 63.5}, {28, 56}}, toned(fire, -2), 1);
    b.rect(12.5, 19, 15, 21, shade(fLava, 0));
    b.rect(17, 19, 19.5, 21, shade(fLava, 0));
}

void drawDragon(Brush &b)
{
    const unsigned char hide = shade(fRed, 7), belly = shade(fGold, 11);
    b.poly({{9, 35}, {2, 12}, {6, 19}, {8, 14}, {10, 22}, {14, 34}}, toned(hide, -3), 2);
    b.tube({{10, 56}, {3, 59}, {1, 51}, {2.5, 45}}, 6, 2.5, hide, 2);
    b.ellipse(15, 47, 10.5, 12.5, hide, 3);
    b.ellipse(17.5, 48, 5, 9, belly, 2);
    b.tube({{15, 38}, {19, 30}, {21, 22}}, 8, 6, hide, 2);
    b.poly({{17.5, 15}, {26, 14}, {31.8, 17.5}, {31, 21}, {23, 22.5}, {18.5, 21}}, hide, 2);
    b.poly({{24, 20}, {31.5, 20}, {30, 23}, {24, 23}}, toned(hide, -2), 1);
    b.stroke({19.5, 15}, {15.5, 7}, 2.2, shade(fSand, 13), 2);
    b.stroke({22.5, 14.5}, {21, 6.5}, 2.2, shade(fSand, 13), 2);
    b.rect(23, 16, 25, 17.5, shade(fGold, 15));
    b.stroke({13, 57}, {11, 62}, 4, toned(hide, -1), 1);
    b.stroke({20, 57}, {22, 62}, 4, toned(hide, -1), 1);
    b.stroke({21, 42}, {26, 47}, 3, hide, 1);
    for (int k = 0; k < 4; ++k)
        b.poly({{13.0 + 2 * k, 36.0 - 6 * k}, {11.5 + 2 * k, 31.0 - 6 * k}, {15.5 + 2 * k, 33.0 - 6 * k}}, toned(hide, -3), 0);
}

void drawSkeleton(Brush &b)
{
    const unsigned char bone = shade(fSand, 13), dark = grey(2);
    b.ellipse(6, 33, 6, 7, shade(fWood, 6), 2);
    b.ring(6, 33, 6, 7, 1.5, grey(14), 1);
    b.stroke({26.5, 30}, {30, 6}, 2.6, grey(18), 2);
    b.stroke({24, 29}, {29, 30.5}, 2, shade(fGold, 10), 0);
    b.stroke({12.5, 40}, {11.5, 61}, 3.4, bone, 1);
    b.stroke({19.5, 40}, {20.5, 61}, 3.4, bone, 1);
    b.rect(8, 60, 13, 62.5, bone, 1);
    b.rect(19, 60, 24, 62.5, bone, 1);
    b.poly({{10.5, 35}, {21.5, 35}, {19.5, 41}, {12.5, 41}}, bone, 1);
    b.stroke({16, 15}, {16, 36}, 2.6, bone, 1);
    b.ellipse(16, 25, 7.5, 8, bone, 2);
    for (int k = 0; k < 4; ++k)
        b.rect(9, 20.5 + 3.5 * k, 23, 21.5 + 3.5 * k, dark);
    b.rect(15, 18, 17, 32, bone, 0);
    b.stroke({10, 18}, {7, 27}, 3, bone, 1);
    b.stroke({7, 27}, {7, 32}, 3, bone, 1);
    b.stroke({22, 18}, {25, 25}, 3, bone, 1);
    b.stroke({25, 25}, {26.5, 29.5}, 3, bone, 1);
    b.ellipse(16, 9.5, 5.8, 6, bone, 2);
    b.rect(12.5, 14, 19.5, 17, bone, 1);
    b.ellipse(13.8, 9.5, 1.6, 1.9, dark, 0);
    b.ellipse(18.4, 9.5, 1.6, 1.9, dark, 0);
    b.rect(13, 15, 19, 16, dark);
}

void drawGiant(Brush &b)
{
    const unsigned char skin = shade(fWater, 11), fur = shade(fSnow, 12), club = shade(fWood, 6);
    b.stroke({11.5, 38}, {10, 61}, 7, toned(skin, -1), 2);
    b.stroke({20.5, 38}, {22, 61}, 7, skin, 2);
    b.rect(5.5, 59, 14, 63.5, fur, 1);
    b.rect(18, 59, 26.5, 63.5, fur, 1);
    b.stroke({6.5, 18}, {2.5, 36}, 6, toned(skin, -1), 2);
    b.poly({{5, 15}, {27, 15}, {24.5, 40}, {7.5, 40}}, skin, 3);
    b.poly({{7, 33}, {25, 33}, {26, 44}, {6, 44}}, fur, 2);
    b.stroke({30, 5}, {29, 33}, 5.5, club, 2);
    b.ellipse(30, 7, 3, 5, toned(club, -1), 2);
    b.stroke({25.5, 18}, {28.5, 31}, 6, skin, 2);
    b.ellipse(28.5, 32, 3.2, 3.2, skin, 2);
    b.ellipse(2.8, 37.5, 3, 3, toned(skin, -1), 2);
    b.ellipse(16, 9, 5, 5.5, skin, 2);
    b.poly({{11, 10}, {21, 10}, {19, 20}, {16, 22}, {13, 20}}, fur, 2);
    b.rect(13, 7.5, 15, 9, shade(fWater, 1));
    b.rect(17, 7.5, 19, 9, shade(fWater, 1));
    b.poly({{10.5, 6}, {16, 2}, {21.5, 6}, {16, 4.5}}, fur, 1);
}

// A random monster: a hooded shade over a plate with its level in pips (a
// question mark for any level).
void drawShade(Brush &b, int level)
{
    const unsigned char robe = grey(6);
    b.poly({{16, 2}, {23.5, 9}, {26, 24}, {31, 50}, {1, 50}, {6, 24}, {8.5, 9}}, robe, 3);
    b.stroke({8, 22}, {2, 36}, 4, toned(robe, -2), 1);
    b.stroke({24, 22}, {30, 36}, 4, robe, 1);
    b.ellipse(16, 13, 5, 6, grey(1), 0);
    b.rect(13, 12, 15, 14, shade(fGold, 15));
    b.rect(17, 12, 19, 14, shade(fGold, 15));
    b.rect(1, 50, 31, 63, shade(fStone, 8), 2);
    if (level == 0) {
        b.glyph(kQuestionMark, 11, 50, 2, shade(fGold, 14));
        return;
    }
    // Pips on every fourth column, so that each stays apart from the next at
    // half size and none falls between the pixels shown at a quarter.
    const int left = static_cast<int>(std::lround((16 - 2 * level) / 4.0 + 0.01)) * 4;
    for (int k = 0; k < level; ++k)
        b.rect(left + 4 * k, 53, left + 4 * k + 2, 61, shade(fGold, 14));
}

// ------------------------------------------------------------------ artifacts

// Artifact a lies in the anchor cell: each a thing of its own shape.
void drawArtifact(Brush &b, int a)
{
    const unsigned char gold = shade(fGold, 11), steel = grey(17);
    switch (a) {
    case 1: // a traveller's map
        b.poly({{3, 12}, {26, 7}, {29, 23}, {5, 28}}, shade(fSand, 12), 2);
        b.stroke({3.5, 12}, {5.5, 28}, 2.4, shade(fSand, 8), 1);
        b.stroke({26, 7}, {28.5, 23}, 2.4, shade(fSand, 8), 1);
        b.stroke({9, 22}, {14, 16}, 1.2, shade(fRed, 6), 0);
        b.stroke({14, 16}, {19, 19}, 1.2, shade(fRed, 6), 0);
        b.stroke({19, 19}, {23, 12}, 1.2, shade(fRed, 6), 0);
        b.stroke({21.5, 10.5}, {24.5, 13.5}, 1.2, shade(fRed, 4), 0);
        b.stroke({24.5, 10.5}, {21.5, 13.5}, 1.2, shade(fRed, 4), 0);
        break;
    case 2: // a heartstone shard
        b.poly({{11, 29}, {8, 17}, {15, 2}, {22, 13}, {23, 29}}, shade(fRed, 9), 4);
        b.poly({{15, 2}, {16, 29}, {11, 29}, {8, 17}}, shade(fRed, 6), 2);
        b.stroke({17, 8}, {19, 20}, 1.2, shade(fRed, 15), 0);
        break;
    case 3: // a blade
        b.stroke({10, 22}, {27.5, 3.5}, 4, steel, 2);
        b.stroke({11, 21}, {26, 5}, 0.9, grey(11), 0);
        b.stroke({6, 18.5}, {13.5, 26}, 2.6, gold, 1);
        b.stroke({9, 23}, {4.5, 27.5}, 2.6, shade(fWood, 4), 0);
        b.ellipse(4, 28.5, 2, 2, gold, 1);
        break;
    case 4: // a buckler
        b.ellipse(16, 17, 12, 12.5, gold, 3);
        b.ellipse(16, 17, 9.5, 10, shade(fRed, 8), 3);
        b.rect(14.5, 7.5, 17.5, 26.5, gold, 1);
        b.rect(6.5, 15.5, 25.5, 18.5, gold, 1);
        b.ellipse(16, 17, 3, 3, shade(fGold, 14), 1);
        break;
    case 5: // a mail shirt
        b.poly({{9, 5}, {23, 5}, {29, 13}, {25, 15}, {24, 29}, {8, 29}, {7, 15}, {3, 13}}, grey(14), 3);
        for (int y = 8; y < 28; y += 3)
            for (int x = 9 + (y / 3) % 2; x < 24; x += 3)
                b.dot(x, y, grey(9));
        b.ellipse(16, 5.5, 3.5, 2.5, grey(3), 0);
        b.rect(8, 26, 24, 29, shade(fWood, 5), 0);
        break;
    case 6: // a ring
        b.ring(16, 20, 11, 9, 4, gold, 3);
        b.ellipse(16, 10, 6, 5.5, gold, 2);
        b.ellipse(16, 9.5, 4.2, 3.8, shade(fRed, 10), 3);
        break;
    case 7: // boots
        for (int k = 1; k >= 0; --k) {
            const double x = 3 + 10 * k, y = k ? -2 : 0;
            const unsigned char leather = shade(fWood, k ? 5 : 7);
            b.poly({{x, y + 6}, {x + 8, y + 6}, {x + 8, y + 22}, {x + 15, y + 23}, {x + 15, y + 29}, {x, y + 29}}, leather, 2);
            b.rect(x - 0.5, y + 5, x + 8.5, y + 9, toned(leather, 4), 0);
            b.rect(x, y + 28, x + 15, y + 30, grey(3), 0);
        }
        break;
    case 8: // a charm on a chain
        b.stroke({7, 4}, {16, 13}, 1.4, gold, 0);
        b.stroke({25, 4}, {16, 13}, 1.4, gold, 0);
        b.ellipse(16, 20, 9.5, 10.5, gold, 3);
        b.ellipse(16, 20, 7, 8, shade(fGrass, 9), 3);
        b.ellipse(18, 17, 1.5, 1.5, shade(fGrass, 15), 0);
        break;
    case 9: // a lantern
        b.ring(16, 5, 4, 4, 1.4, grey(8), 1);
        b.poly({{9, 10}, {23, 10}, {20, 6}, {12, 6}}, grey(8), 2);
        b.rect(10, 10, 22, 25, shade(fGold, 14), 2);
        b.rect(9, 10, 11, 25, grey(6));
        b.rect(15, 10, 17, 25, grey(6));
        b.rect(21, 10, 23, 25, grey(6));
        b.rect(8, 25, 24, 29, grey(8), 2);
        break;
    case 10: // a circlet
        b.poly({{5, 22}, {5, 9}, {10, 17}, {16, 5}, {22, 17}, {27, 9}, {27, 22}}, gold, 3);
        b.rect(5, 21, 27, 28, gold, 2);
        b.ellipse(16, 24.5, 2.5, 2.2, shade(fRed, 10), 1);
        b.ellipse(9.5, 24.5, 1.8, 1.8, shade(fWater, 11), 1);
        b.ellipse(22.5, 24.5, 1.8, 1.8, shade(fWater, 11), 1);
        b.ellipse(16, 5, 1.8, 1.8, shade(fRed, 12), 0);
        break;
    case 11: // a gauntlet
        b.rect(7, 19, 19, 29, grey(11), 3);
        b.rect(7, 19, 19, 21, gold, 0);
        b.poly({{8, 19}, {8, 9}, {21, 9}, {22, 19}}, steel, 2);
        for (int k = 0; k < 4; ++k)
            b.stroke({9.5 + 3.5 * k, 10}, {9.5 + 3.5 * k, 3}, 3, steel, 1);
        b.stroke({21, 15}, {27, 10}, 3.2, steel, 1);
        break;
    case 12: // a sash
        b.tube({{4, 13}, {15, 7}, {27, 12}, {24, 23}, {10, 26}}, 7, 6, shade(fLava, 9), 3);
        b.stroke({7, 24}, {3, 30}, 4, shade(fLava, 7), 1);
        b.rect(13, 20, 20, 29, gold, 2);
        b.rect(15, 23, 18, 26, shade(fLava, 3), 0);
        break;
    default: // an orb
        b.poly({{9, 24}, {23, 24}, {21, 30}, {11, 30}}, gold, 2);
        b.ellipse(16, 14.5, 10, 10, shade(fWater, 9), 4);
        b.ellipse(19.5, 10.5, 2.5, 2.5, grey(21), 0);
        break;
    }
}

// A random artifact: a thing under a cloth of its class's colour, with a
// question mark (any class) or one to four gold marks.
void drawCoveredArtifact(Brush &b, int cls)
{
    static const int kCloth[5] = {fStone, fGrass, fWater, fRed, fGold};
    const unsigned char cloth = shade(kCloth[cls], cls == 4 ? 9 : 8);
    b.poly({{2, 29}, {5, 16}, {10, 8}, {16, 5}, {22, 8}, {27, 16}, {30, 29}}, cloth, 3);
    b.stroke({9, 28}, {11, 14}, 1.2, toned(cloth, -3), 0);
    b.stroke({22, 28}, {21, 15}, 1.2, toned(cloth, -3), 0);
    if (cls == 0) {
        b.glyph(kQuestionMark, 11, 12, 2, shade(fGold, 14));
        return;
    }
    const int left = 16 - (4 * cls - 1) / 2;
    for (int k = 0; k < cls; ++k)
        b.poly({{left + 4.0 * k, 19.5}, {left + 4.0 * k + 1.5, 16}, {left + 4.0 * k + 3, 19.5}, {left + 4.0 * k + 1.5, 23}},
               shade(fGold, 15), 0);
}

void drawScroll(Brush &b)
{
    const unsigned char paper = shade(fSand, 12);
    b.stroke({6, 24}, {26, 9}, 10, paper, 3);
    b.ellipse(6, 24, 3.2, 5, shade(fSand, 8), 1);
    b.ellipse(6, 24, 1.2, 2, shade(fSand, 4), 0);
    b.stroke({14, 13}, {18, 23}, 2.2, shade(fWater, 8), 1);
    b.ellipse(16, 17.5, 3.2, 3.2, shade(fRed, 8), 2);
}

// ------------------------------------------------------------------ resources

// Resource r (in the order of the rules' resource table) lies over its
// two cells (64 x 32 pixels).
void drawResource(Brush &b, int r)
{
    switch (r) {
    case 0: { // timber: a stack of logs, their cut ends to the right
        const Pt ends[] = {{26, 25}, {41, 25}, {56, 25}, {33, 15}, {48, 15}, {41, 6}};
        for (const Pt &e : ends) {
            b.stroke({e.x - 22, e.y - 1}, {e.x, e.y}, 11, shade(fWood, 6), 2);
            b.ellipse(e.x, e.y, 5, 5.5, shade(fSand, 11), 1);
            b.ring(e.x, e.y, 3, 3.2, 0.8, shade(fWood, 8), 0);
        }
        break;
    }
    case 1: { // quicksilver: flasks of a silver liquid
        b.rect(19, 4, 25, 12, grey(13), 1);
        b.rect(18.5, 2, 25.5, 5, shade(fWood, 7), 1);
        b.ellipse(22, 20, 11, 10, grey(12), 2);
        b.ellipse(22, 23, 9, 6.5, grey(18), 3);
        b.ellipse(26, 15, 2, 2.5, grey(21), 0);
        b.rect(42, 10, 47, 17, grey(13), 1);
        b.rect(41.5, 8, 47.5, 11, shade(fWood, 7), 1);
        b.ellipse(44.5, 23, 8, 7.5, grey(12), 2);
        b.ellipse(44.5, 25, 6.5, 5, grey(18), 3);
        b.ellipse(56, 28, 5, 2, grey(19), 2);
        break;
    }
    case 2: // ore: a heap of grey lumps flecked with rust
        b.ellipse(32, 12, 9, 7, shade(fRock, 8), 3);
        b.ellipse(46, 16, 8, 6, shade(fRock, 7), 3);
        b.ellipse(18, 22, 11, 8, shade(fRock, 7), 3);
        b.ellipse(35, 23, 12, 8, shade(fRock, 9), 3);
        b.ellipse(52, 25, 10, 6, shade(fRock, 8), 3);
        for (int k = 0; k < 9; ++k)
            b.ellipse(12 + 5 * k, 20 + ((k * 5) % 9) - 4 + (k % 3 == 0 ? -5 : 0), 1.6, 1.3, shade(fLava, 6), 0);
        break;
    case 3: // brimstone: a heap of yellow chunks
        b.poly({{4, 30}, {10, 17}, {18, 14}, {24, 20}, {28, 30}}, shade(fGold, 11), 3);
        b.poly({{20, 30}, {26, 10}, {36, 5}, {44, 13}, {46, 30}}, shade(fGold, 12), 3);
        b.poly({{38, 30}, {44, 18}, {53, 15}, {60, 30}}, shade(fGold, 10), 3);
        b.stroke({29, 14}, {33, 27}, 1.2, shade(fGold, 6), 0);
        b.stroke({12, 22}, {15, 28}, 1.2, shade(fGold, 6), 0);
        break;
    case 4: // crystal: a cluster of blue prisms, as at its mine
        b.poly({{8, 30}, {7, 20}, {11, 13}, {14, 20}, {15, 30}}, shade(fWater, 9), 4);
        b.poly({{16, 30}, {18, 12}, {24, 2}, {28, 12}, {29, 30}}, shade(fWater, 10), 4);
        b.poly({{28, 30}, {32, 16}, {40, 8}, {40, 30}}, shade(fWater, 8), 4);
        b.poly({{39, 30}, {40, 14}, {47, 5}, {52, 14}, {52, 30}}, shade(fWater, 10), 4);
        b.poly({{50, 30}, {53, 20}, {58, 16}, {59, 30}}, shade(fWater, 9), 4);
        b.stroke({24, 5}, {24, 28}, 1, shade(fSnow, 15), 0);
        b.stroke({47, 8}, {46, 28}, 1, shade(fSnow, 15), 0);
        break;
    case 5: { // pearls in an open shell
        b.ellipse(32, 14, 22, 10, shade(fSand, 9), 2);
        b.ellipse(32, 23, 25, 8, shade(fSand, 11), 2);
        const Pt pearls[] = {{20, 20}, {28, 21}, {36, 21}, {44, 20}, {24, 15}, {32, 15}, {40, 15}, {32, 9}};
        for (const Pt &p : pearls)
            b.ellipse(p.x, p.y, 4.2, 4.2, grey(18), 3);
        break;
    }
    case 6: { // gold: a heap of coins
        b.poly({{4, 30}, {20, 10}, {32, 4}, {44, 10}, {60, 30}}, shade(fGold, 10), 3);
        const Pt coins[] = {{10, 26}, {18, 27}, {27, 27}, {36, 27}, {45, 27}, {54, 26}, {24, 18}, {36, 17}, {30, 11}};
        for (const Pt &c : coins) {
            b.ellipse(c.x, c.y, 4.2, 3, shade(fGold, 13), 2);
            b.ellipse(c.x, c.y, 2.2, 1.4, shade(fGold, 8), 0);
        }
        break;
    }
    default: // any resource: a sack marked with a question mark
        b.ellipse(32, 20, 15, 11, shade(fDirt, 9), 3);
        b.poly({{26, 10}, {38, 10}, {42, 3}, {22, 3}}, shade(fDirt, 9), 2);
        b.rect(26, 8, 38, 11, shade(fDirt, 4), 0);
        b.glyph(kQuestionMark, 27, 12, 2, shade(fDirt, 2));
        break;
    }
}

// ------------------------------------------------------------------ the rest

void drawChest(Brush &b)
{
    const unsigned char wood = shade(fWood, 7), band = shade(fGold, 11);
    b.rect(4, 15, 28, 29, wood, 3);
    b.poly({{4, 16}, {6, 9}, {16, 6}, {26, 9}, {28, 16}}, toned(wood, 2), 3);
    b.rect(4, 15, 28, 17, toned(wood, -3));
    b.rect(8, 7, 11, 29, band, 1);
    b.rect(21, 7, 24, 29, band, 1);
    b.rect(14, 14, 18, 21, band, 2);
    b.rect(15.5, 17, 16.5, 19, grey(2));
}

void drawEvent(Brush &b)
{
    b.poly({{16, 0.5}, {31.5, 16}, {16, 31.5}, {0.5, 16}}, shade(fRed, 9), 3);
    b.poly({{16, 4.5}, {27.5, 16}, {16, 27.5}, {4.5, 16}}, shade(fGold, 14), 2);
    b.rect(14.5, 8, 17.5, 19, shade(fRed, 3));
    b.rect(14.5, 21, 17.5, 24, shade(fRed, 3));
}

// The heartstone: a great red stone shaped as a heart, glowing on a
// golden stand.
void drawGrail(Brush &b)
{
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265 / 4;
        b.stroke({16 + 10 * std::cos(a), 14 + 10 * std::sin(a)}, {16 + 14.5 * std::cos(a), 14 + 13 * std::sin(a)}, 1.4,
                 shade(fGold, 15), 0);
    }
    const unsigned char stone = shade(fRed, 9);
    b.rect(13.5, 21, 18.5, 26, shade(fGold, 10), 2);
    b.ellipse(16, 27, 8, 3, shade(fGold, 11), 2);
    b.ellipse(11.5, 11, 5.5, 5.5, stone, 3);
    b.ellipse(20.5, 11, 5.5, 5.5, stone, 3);
    b.poly({{6.2, 12.5}, {25.8, 12.5}, {16, 23.5}}, toned(stone, -1), 2);
    b.ellipse(16, 13, 5, 4, toned(stone, 1), 1);
    b.ellipse(11, 9, 1.8, 1.5, shade(fRed, 15), 0);
}

void drawSign(Brush &b)
{
    const unsigned char board = shade(fWood, 11);
    b.stroke({16, 6}, {16, 30}, 3.6, shade(fWood, 5), 1);
    b.poly({{4, 5}, {23, 5}, {28, 9.5}, {23, 14}, {4, 14}}, board, 2);
    b.poly({{9, 16}, {28, 16}, {28, 24}, {9, 24}, {4, 20}}, toned(board, -1), 2);
    b.rect(7, 8.5, 21, 9.5, shade(fWood, 3));
    b.rect(7, 11, 17, 12, shade(fWood, 3));
    b.rect(11, 19.5, 25, 20.5, shade(fWood, 3));
    b.rect(8, 29, 24, 31, shade(fGrass, 4), 0);
}

void drawBottle(Brush &b)
{
    b.ring(16, 21, 15, 6, 1.2, shade(fWater, 13), 0);
    b.ring(16, 21, 10.5, 4, 1.2, grey(20), 0);
    b.stroke({8, 21}, {20, 15}, 9, shade(fGrass, 7), 3);
    b.stroke({20, 15}, {26, 12}, 3.6, shade(fGrass, 7), 2);
    b.ellipse(27, 11.5, 2, 2, shade(fWood, 7), 1);
    b.stroke({10, 20}, {17, 16.5}, 2.4, shade(fSand, 14), 0);
    b.stroke({9, 17.5}, {17, 13.5}, 1, shade(fGrass, 14), 0);
}

// A prison: a stone keep under a slate roof, a face behind the bars of
// its window, its door on the visit cell.
void drawPrison(Brush &b)
{
    const unsigned char stone = shade(fStone, 7);
    b.rect(6, 17, 58, 63, stone, 3);
    for (int y = 22; y < 63; y += 6)
        b.rect(6, y, 58, y + 1, toned(stone, -3));
    for (int y = 17; y < 63; y += 6)
        for (int x = 6 + ((y / 6) % 2) * 6; x < 58; x += 12)
            b.rect(x, y, x + 1, y + 5, toned(stone, -3));
    b.poly({{1, 19}, {32, 1}, {63, 19}}, shade(fRock, 4), 3);
    b.rect(12, 26, 32, 46, grey(1));
    b.ellipse(22, 34, 4, 4.5, shade(fSand, 9), 1);
    b.rect(17, 39, 27, 46, shade(fRed, 5), 1);
    for (int x = 12; x <= 30; x += 5)
        b.rect(x, 26, x + 2, 46, grey(13), 1);
    b.rect(12, 25, 32, 27, grey(10), 0);
    b.rect(12, 45, 32, 47, grey(10), 0);
    b.rect(39, 38, 55, 63, shade(fWood, 5), 2);
    b.rect(39, 43, 55, 45, grey(6));
    b.rect(39, 55, 55, 57, grey(6));
    b.ellipse(51, 50, 1.8, 1.8, shade(fGold, 10), 0);
}

} // namespace

bool drawBeingArt(Canvas &c, const GenObjectKind &kind)
{
    if (artFamily(kind.art) != ArtFamily::Being)
        return false;
    const int ax = c.w - 32, ay = c.h - 32; // the anchor cell's top-left pixel
    Brush anchor(c, ax, ay);
    Brush column(c, ax, 0); // the anchor cell's column, from the top
    Brush whole(c, 0, 0);
    const int v = kind.variant;
    switch (kind.art) {
    case Art::Rider: drawRider(anchor, kClassFamily[(v / 2) % 8], v % 2 != 0, false); break;
    case Art::RandomRider: drawRider(anchor, fStone, false, true); break;
    case Art::Prison: drawPrison(whole); break;
    case Art::Stag: drawStag(column, false); break;
    case Art::GreaterStag: drawStag(column, true); break;
    case Art::Serpent: drawSerpent(column); break;
    case Art::Elemental: drawElemental(column); break;
    case Art::Dragon: drawDragon(column); break;
    case Art::Skeleton: drawSkeleton(column); break;
    case Art::Giant: drawGiant(column); break;
    case Art::Shade: drawShade(column, v); break;
    case Art::Artifact: drawArtifact(anchor, v); break;
    case Art::CoveredArtifact: drawCoveredArtifact(anchor, v); break;
    case Art::Scroll: drawScroll(anchor); break;
    case Art::Resource: drawResource(whole, v); break;
    case Art::RandomResource: drawResource(whole, -1); break;
    case Art::Chest: drawChest(anchor); break;
    case Art::Event: drawEvent(anchor); break;
    case Art::Grail: drawGrail(anchor); break;
    case Art::Sign: drawSign(anchor); break;
    case Art::Bottle: drawBottle(anchor); break;
    default: return false;
    }
    finishBody(c, kind.rows);
    return true;
}

} // namespace gamegen
