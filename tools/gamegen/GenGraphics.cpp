// The graphics members of the demo game folder: terrain, river and road
// tilesets, object, flag and town sprites, palettes, pictures, the default
// font and the hero portraits. All art is drawn here by code; shapes follow
// the tile meanings the terrain, river and road painters give tile numbers.

#include "GameGen.h"
#include "GenArt.h"
#include "GenArtPalette.h"
#include "GenObjectArt.h"
#include "GenObjectKinds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace gamegen {

Palette768 basePalette()
{
    Palette768 p;
    for (int f = 0; f <= fStone; ++f)
        p.ramp(10 + f * 16, 16, kFamilyDark[f], kFamilyLight[f]);
    // 234..255: greys, then a few bright accents
    p.ramp(234, 22, Rgb{20, 20, 24}, Rgb{250, 250, 250});
    return p;
}

bool isImageCell(const std::vector<std::string> &rows, int r, int q)
{
    if (r < 0 || r >= static_cast<int>(rows.size()) || q < 0 || q >= static_cast<int>(rows[r].size()))
        return false;
    const char code = rows[r][q];
    return code == '#' || code == '@' || code == '+';
}

void drawOwnerFlag(Canvas &c, const std::vector<std::string> &rows)
{
    const int rh = static_cast<int>(rows.size());
    const int rw = rh ? static_cast<int>(rows[0].size()) : 1;
    // The first image cell below the top row, row by row; the top row's
    // own when no other row has one.
    auto firstImageCell = [&](int fromRow, int toRow, int &fx, int &fy) {
        for (int r = fromRow; r < toRow; ++r)
            for (int q = 0; q < rw; ++q)
                if (isImageCell(rows, r, q)) {
                    fx = q * 32 + 4;
                    fy = r * 32 + 4;
                    return true;
                }
        return false;
    };
    int fx = 4, fy = 4;
    if (!firstImageCell(1, rh, fx, fy))
        firstImageCell(0, 1, fx, fy);
    c.fillRect(fx, fy, 2, 14, shade(fWood, 2));
    c.fillRect(fx + 2, fy, 9, 6, kFlagCode);
}

namespace {

// The body of a kind no family draws: a block of checks over the image
// cells, running on across neighbouring image cells.
void drawPlainBody(Canvas &c, const std::vector<std::string> &rows, unsigned seed)
{
    const int rh = static_cast<int>(rows.size());
    const int rw = rh ? static_cast<int>(rows[0].size()) : 1;
    const int fam = static_cast<int>(seed % 14);
    const int fam2 = static_cast<int>((seed / 14) % 14);
    auto image = [&](int r, int q) { return isImageCell(rows, r, q); };
    bool any = false;
    for (int r = 0; r < rh; ++r)
        for (int q = 0; q < rw && q < static_cast<int>(rows[r].size()); ++q) {
            char code = rows[r][q];
            if (image(r, q)) {
                any = true;
                const bool left = image(r, q - 1), right = image(r, q + 1), up = image(r - 1, q),
                           down = image(r + 1, q);
                for (int y = up ? 0 : 2; y < (down ? 32 : 30); ++y)
                    for (int x = left ? 0 : 2; x < (right ? 32 : 30); ++x) {
                        bool rim = (!left && x < 4) || (!up && y < 4) || (!right && x > 27) || (!down && y > 27);
                        unsigned h = hash3(seed, q * 32 + x, r * 32 + y);
                        c.at(q * 32 + x, r * 32 + y) = rim ? shade(fam, 2) : shade(((x / 8 + y / 8) & 1) ? fam : fam2, 7 + h % 6);
                    }
                if (code == '@') // the visit spot: a door
                    c.fillRect(q * 32 + 12, r * 32 + 16, 8, 14, shade(fWood, 3));
            }
        }
    if (!any) // nothing marked as image: a small marker in the anchor cell
        c.fillDisc(rw * 32 - 16, rh * 32 - 16, 10, shade(fam, 9));
}

unsigned nameSeed(const std::string &name)
{
    unsigned h = 2166136261u;
    for (char ch : name)
        h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

} // namespace

Canvas objectPicture(const GenObjectKind &kind)
{
    Canvas c(static_cast<int>(kind.width()) * 32, static_cast<int>(kind.height()) * 32, kTransparent);
    if (!drawBeingArt(c, kind) && !drawPlaceArt(c, kind) && !drawSceneryArt(c, kind))
        drawPlainBody(c, kind.rows, nameSeed(kind.image) % 100000u);
    if (!kind.flat)
        castShadow(c);
    if (kind.ownerFlag())
        drawOwnerFlag(c, kind.rows);
    return c;
}


namespace {

// The entries of a hero flag sprite's palette that hold its player's
// colour and a darker hem (in place of two shades of the red family, which
// the flag does not use).
const unsigned char kFlagClothEntry = 10 + fRed * 16 + 8;
const unsigned char kFlagHemEntry = 10 + fRed * 16 + 3;

// ------------------------------------------------------------------ terrain

// Edge kind asked of each canonical direction by a ground shape
// (0 none, 1 dirt edge, 2 sand edge), directions N NE E SE S SW W NW.
struct ShapeEdges {
    int k[8];
};

ShapeEdges shapeEdges(int shape)
{
    ShapeEdges e = {{0, 0, 0, 0, 0, 0, 0, 0}};
    enum { N, NE, E, SE, S, SW, W, NW };
    switch (shape) {
    case 2: case 6: e.k[N] = e.k[W] = e.k[NW] = 1; break;
    case 3: e.k[W] = 1; break;
    case 4: e.k[N] = 1; break;
    case 5: case 7: e.k[SE] = 1; break;
    case 8: case 12: e.k[N] = e.k[W] = e.k[NW] = 2; break;
    case 9: e.k[W] = 2; break;
    case 10: e.k[N] = 2; break;
    case 11: case 13: e.k[SE] = 2; break;
    case 14: e.k[NW] = 1; e.k[SE] = 1; break;
    case 15: e.k[NW] = 1; e.k[SE] = 2; break;
    case 16: e.k[NW] = 2; e.k[SE] = 2; break;
    case 17: e.k[E] = 1; e.k[SW] = 2; break;
    case 18: e.k[S] = 1; e.k[NE] = 2; break;
    case 19: e.k[E] = 1; e.k[SE] = 2; break;
    case 20: e.k[S] = 1; e.k[SE] = 2; break;
    case 21: e.k[E] = 2; e.k[S] = 1; break;
    case 22: e.k[E] = 1; e.k[S] = 2; break;
    case 23: e.k[N] = e.k[W] = 1; e.k[SE] = 1; break;
    case 24: e.k[N] = e.k[W] = 2; e.k[SE] = 2; break;
    case 25: e.k[N] = e.k[W] = 1; e.k[SE] = 2; break;
    case 26: e.k[N] = e.k[W] = 2; e.k[SE] = 1; break;
    case 27: e.k[E] = e.k[S] = 1; e.k[SE] = 2; break;
    case 28: e.k[E] = e.k[S] = 1; e.k[NE] = e.k[SW] = 2; break;
    default: break;
    }
    return e;
}

// Which edge (0 none, 1, 2) covers pixel (x, y) of a 32 x 32 tile.
int edgeAt(const ShapeEdges &e, int x, int y, unsigned seed)
{
    const int wob = static_cast<int>(hash3(seed, x / 4, y / 4) % 3);
    const int band = 7 + wob;
    const int orth[4][2] = {{0, 1}, {2, 1}, {4, 1}, {6, 1}};
    (void)orth;
    if (e.k[0] && y < band) return e.k[0];
    if (e.k[4] && y > 31 - band) return e.k[4];
    if (e.k[6] && x < band) return e.k[6];
    if (e.k[2] && x > 31 - band) return e.k[2];
    const int r2 = (10 + wob) * (10 + wob);
    if (e.k[7] && x * x + y * y < r2) return e.k[7];
    if (e.k[1] && (31 - x) * (31 - x) + y * y < r2) return e.k[1];
    if (e.k[3] && (31 - x) * (31 - x) + (31 - y) * (31 - y) < r2) return e.k[3];
    if (e.k[5] && x * x + (31 - y) * (31 - y) < r2) return e.k[5];
    return 0;
}

// Tile number to ground shape per table (and whether the tile is special).
void commonShape(int t, int &shape, bool &special)
{
    static const int shapes[] = {2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 7, 7, 8, 8, 8, 8, 9, 9, 9,
                                 9, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 13, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    special = false;
    if (t < 49) shape = shapes[t];
    else if (t < 57) shape = 0;
    else if (t < 73) { shape = 0; special = true; }
    else { static const int tail[] = {23, 24, 25, 26, 28, 27}; shape = tail[t - 73]; }
}

void dirtShape(int t, int &shape, bool &special)
{
    special = false;
    if (t < 20) { static const int s[] = {8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 13, 13}; shape = s[t]; }
    else if (t == 20) shape = 16;
    else if (t < 29) shape = 0;
    else if (t < 45) { shape = 0; special = true; }
    else shape = 24;
}

void waterShape(int t, int &shape, bool &special)
{
    special = false;
    if (t < 21) dirtShape(t, shape, special);
    else shape = 0;
}

struct RockTile {
    int shape;
    bool h, v;
};

RockTile rockTile(int t)
{
    if (t < 8) return {0, false, false};
    if (t < 16) { static const bool hs[] = {false, true, false, true}, vs[] = {false, false, true, true}; int q = (t - 8) / 2; return {8, hs[q], vs[q]}; }
    if (t < 20) return {9, t >= 18, false};
    if (t < 24) return {10, false, t >= 22};
    int shape = 11 + (t - 24) / 8;
    int q = ((t - 24) % 8) / 2; // (f,f), (t,f), (f,t), (t,t)
    return {shape, q == 1 || q == 3, q >= 2};
}

Canvas groundTile(int terrain, int tile, int shape, bool special, unsigned seed)
{
    static const int family[] = {fDirt, fSand, fGrass, fSnow, fSwamp, fRough, fSubter, fLava, fWater, fRock};
    Canvas c(32, 32);
    const ShapeEdges e = shapeEdges(shape);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            unsigned h = hash3(seed + tile, x, y);
            int edge = edgeAt(e, x, y, seed + tile);
            unsigned char v;
            if (edge == 1)
                v = shade(fDirt, 6 + static_cast<int>(h % 5));
            else if (edge == 2)
                v = shade(fSand, 8 + static_cast<int>(h % 5));
            else if (terrain == 8) // water: the two cycled ranges
                v = static_cast<unsigned char>(((x / 3 + y / 2) & 1) ? 229 + (x + y * 3 + tile) % 12 : 242 + (x * 2 + y + tile) % 12);
            else if (terrain == 7 && tile >= 65 && tile <= 70) // glowing lava
                v = static_cast<unsigned char>(246 + (x + y + h % 3) % 9);
            else
                v = shade(family[terrain], 5 + static_cast<int>(h % 6) + ((x ^ y) & 8 ? 1 : 0));
            c.at(x, y) = v;
        }
    if (special) // a few clumps that make special tiles stand out
        for (int k = 0; k < 4; ++k) {
            unsigned h = hash3(seed, tile, k + 100);
            c.fillDisc(6 + static_cast<int>(h % 20), 6 + static_cast<int>((h >> 8) % 20), 2, shade(family[terrain], 14));
        }
    return c;
}

Palette768 groundPalette(int terrain)
{
    static const int family[] = {fDirt, fSand, fGrass, fSnow, fSwamp, fRough, fSubter, fLava, fWater, fRock};
    Palette768 p = basePalette();
    // entries 8 and 9: the terrain's two mini-map colours
    const Rgb d = kFamilyDark[family[terrain]], l = kFamilyLight[family[terrain]];
    p.set(8, (d.r + l.r) / 2, (d.g + l.g) / 2, (d.b + l.b) / 2);
    p.set(9, (d.r + 3 * l.r) / 4, (d.g + 3 * l.g) / 4, (d.b + 3 * l.b) / 4);
    if (terrain == 8) {
        p.ramp(229, 12, Rgb{20, 60, 150}, Rgb{80, 150, 240});
        p.ramp(242, 12, Rgb{30, 80, 170}, Rgb{110, 180, 250});
    }
    if (terrain == 7)
        p.ramp(246, 9, Rgb{180, 30, 0}, Rgb{255, 210, 60});
    return p;
}

void addGroundTilesets(GameFolder &folder, FrameNamer &namer)
{
    static const char *const names[] = {"dirttl", "sandtl", "grastl", "snowtl", "swmptl",
                                        "rougtl", "subbtl", "lavatl", "watrtl", "rocktl"};
    static const int counts[] = {46, 24, 79, 79, 79, 79, 79, 79, 33, 48};
    for (int t = 0; t < 10; ++t) {
        DefSequence seq{0, {}};
        for (int i = 0; i < counts[t]; ++i) {
            int shape = 0;
            bool special = false;
            Canvas c(32, 32);
            if (t == 9) {
                RockTile r = rockTile(i);
                c = groundTile(t, i, r.shape, false, 900u);
                c.mirror(r.h, r.v); // each rock picture is its own mirror image
            } else {
                if (t == 0) dirtShape(i, shape, special);
                else if (t == 1) { shape = 0; special = i >= 8; }
                else if (t == 8) waterShape(i, shape, special);
                else commonShape(i, shape, special);
                c = groundTile(t, i, shape, special, 100u * t);
            }
            seq.frames.push_back(DefFrame{namer.make(names[t], i), c, 0, false});
        }
        folder.addSprite(std::string(names[t]) + ".def", 69, buildDef(69, 32, 32, groundPalette(t), {seq}));
    }
}

// ------------------------------------------------------------------ rivers, roads

// Arms of a line shape, canonical: N E S W.
void lineArms(int shape, bool arms[4])
{
    arms[0] = arms[1] = arms[2] = arms[3] = false;
    switch (shape) {
    case 0: arms[2] = true; break;
    case 1: arms[1] = true; break;
    case 2: arms[0] = arms[2] = true; break;
    case 3: arms[1] = arms[3] = true; break;
    case 4: case 5: arms[1] = arms[2] = true; break;
    case 6: arms[0] = arms[2] = arms[1] = true; break;
    case 7: arms[1] = arms[3] = arms[2] = true; break;
    default: arms[0] = arms[1] = arms[2] = arms[3] = true; break;
    }
}

// A range of palette entries painted into a line tile's core.
struct CoreRange {
    int first, count;
};

// A river or road tile: the bank colour along the edges, the core painted
// from the given ranges in bands by distance from the line's middle (the
// first range in the middle, the next ones further out, repeating), so that
// every cycled range of a river shows in its pixels and moves on screen.
Canvas lineTile(int shape, int halfWidth, unsigned char bank, const std::vector<CoreRange> &core, unsigned seed)
{
    Canvas c(32, 32, 0);
    bool arms[4];
    lineArms(shape, arms);
    auto paint = [&](int x, int y, int dist) {
        unsigned char v = bank;
        if (dist < halfWidth - 1) {
            const CoreRange &r = core[static_cast<size_t>(dist / 2) % core.size()];
            v = static_cast<unsigned char>(r.first + (hash3(seed, x, y) + x + y) % r.count);
        }
        c.set(x, y, v);
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int dx = x - 16, dy = y - 16;
            int best = 99;
            if (arms[0] && y <= 16) best = std::min(best, std::abs(dx));
            if (arms[2] && y >= 16) best = std::min(best, std::abs(dx));
            if (arms[1] && x >= 16) best = std::min(best, std::abs(dy));
            if (arms[3] && x <= 16) best = std::min(best, std::abs(dy));
            int r = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            if (shape == 5 && x >= 16 && y >= 16) // the corner drawn round
                best = std::min(best, std::abs(r - 16) > 0 ? std::min(best, r) : best);
            best = std::min(best, r); // rounded joint
            if (best < halfWidth)
                paint(x, y, best);
        }
    return c;
}

void addLineTilesets(GameFolder &folder, FrameNamer &namer)
{
    static const int riverShapes[13] = {4, 4, 4, 4, 8, 7, 7, 6, 6, 2, 2, 3, 3};
    static const int roadShapes[17] = {4, 4, 5, 5, 5, 5, 6, 6, 7, 7, 2, 2, 3, 3, 0, 1, 8};
    struct River {
        const char *name;
        int core0, count;
        Rgb dark, light;
        int extra0, extraCount;
        Rgb extraDark, extraLight;
    };
    const River rivers[] = {
        {"clrrvr", 183, 12, {30, 90, 200}, {140, 200, 255}, 195, 6, {60, 130, 230}, {200, 230, 255}},
        {"icyrvr", 120, 12, {150, 190, 230}, {235, 245, 255}, 0, 0, {0, 0, 0}, {0, 0, 0}},
        {"mudrvr", 228, 12, {70, 50, 25}, {150, 115, 70}, 183, 6, {90, 65, 35}, {170, 130, 80}},
        {"lavrvr", 240, 9, {170, 25, 0}, {255, 200, 50}, 0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const River &r : rivers) {
        Palette768 p = basePalette();
        p.ramp(r.core0, r.count, r.dark, r.light);
        if (r.extraCount)
            p.ramp(r.extra0, r.extraCount, r.extraDark, r.extraLight);
        if (std::strcmp(r.name, "mudrvr") == 0)
            p.ramp(240, 6, Rgb{80, 60, 30}, Rgb{160, 125, 75});
        std::vector<CoreRange> core{{r.core0, r.count}};
        if (r.extraCount)
            core.push_back({r.extra0, r.extraCount});
        if (std::strcmp(r.name, "mudrvr") == 0)
            core.push_back({240, 6});
        DefSequence seq{0, {}};
        for (int i = 0; i < 13; ++i)
            seq.frames.push_back(DefFrame{namer.make(r.name, i), lineTile(riverShapes[i], 8, shade(fSand, 4), core, 77u + i),
                                          2, false});
        folder.addSprite(std::string(r.name) + ".def", 69, buildDef(69, 32, 32, p, {seq}));
    }
    const char *const roads[] = {"dirtrd", "gravrd", "cobbrd"};
    const int roadFamily[] = {fDirt, fStone, fRock};
    for (int k = 0; k < 3; ++k) {
        DefSequence seq{0, {}};
        for (int i = 0; i < 17; ++i)
            seq.frames.push_back(DefFrame{namer.make(roads[k], i),
                                          lineTile(roadShapes[i], 6, shade(roadFamily[k], 2),
                                                   {{shade(roadFamily[k], 8), 6}}, 31u * i + k),
                                          2, false});
        folder.addSprite(std::string(roads[k]) + ".def", 69, buildDef(69, 32, 32, basePalette(), {seq}));
    }
}

// ------------------------------------------------------------------ objects

// The look of a town type (0..7, the random town 8): the colour family of
// its walls and of its roofs. No family gives one type its walls and
// another any part of its look, so no two types look alike.
struct TownLook {
    int walls, roofs;
};
const TownLook kTownLooks[9] = {{fStone, fRed},  {fGrass, fWood}, {fSnow, fRock},  {fLava, fDirt},  {fSwamp, fRock},
                                {fSubter, fRed}, {fSand, fDirt},  {fWater, fWood}, {fGold, fRough}};

} // namespace

// A town's picture over the footprint of its type's template: walls of
// brick with windows under a roof along the top of every tier, the door on
// the visit cell, the owner's flag where every owned object has it. With a
// castle (level 1) towers stand at the two ends of the front and the walls
// are crowned with battlements; with a capitol (level 2) a domed keep rises
// in the middle as well. All three levels and the palette's picture draw
// from the same two colour families and the same texture, so they read as
// one town, growing.
Canvas townPicture(const std::vector<std::string> &rows, int townType, int level)
{
    const TownLook look = kTownLooks[townType];
    const unsigned seed = 5000u + static_cast<unsigned>(townType);
    const int rh = static_cast<int>(rows.size());
    const int rw = rh ? static_cast<int>(rows[0].size()) : 1;
    Canvas c(rw * 32, rh * 32, 0);
    auto image = [&](int r, int q) { return isImageCell(rows, r, q); };
    // The pixels of the body: the image cells less a two-pixel margin along
    // the outline (as every object picture has it), and the town stands
    // kSide pixels in from the picture's sides, so that it casts its shadow
    // on the ground beside its foot; a picture one column wide keeps the
    // middle 16 pixels of its column for the body. Asked many times a pixel
    // below, so found once, a cell at a time.
    const int kSide = std::min(20, (c.w - 16) / 2);
    std::vector<unsigned char> body(c.px.size(), 0);
    for (int r = 0; r < rh; ++r)
        for (int q = 0; q < rw; ++q) {
            if (!image(r, q))
                continue;
            const int x0 = std::max(kSide, q * 32 + (image(r, q - 1) ? 0 : 2));
            const int x1 = std::min(c.w - kSide, q * 32 + (image(r, q + 1) ? 32 : 30));
            const int y0 = r * 32 + (image(r - 1, q) ? 0 : 2), y1 = r * 32 + (image(r + 1, q) ? 32 : 30);
            if (x0 >= x1)
                continue;
            for (int y = y0; y < y1; ++y)
                std::fill(body.begin() + y * c.w + x0, body.begin() + y * c.w + x1, 1);
        }
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < c.w && y < c.h && body[static_cast<size_t>(y) * c.w + x] != 0;
    };
    std::vector<int> top(static_cast<size_t>(c.w), c.h);
    for (int x = 0; x < c.w; ++x)
        for (int y = 0; y < c.h; ++y)
            if (inside(x, y)) {
                top[static_cast<size_t>(x)] = y;
                break;
            }
    const int kRoof = 10; // depth of the roof under the top of a column
    auto rim = [&](int x, int y) {
        return !inside(x - 2, y) || !inside(x + 2, y) || !inside(x, y + 2) || !inside(x - 1, y) || !inside(x + 1, y) ||
               !inside(x, y + 1);
    };
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (!inside(x, y))
                continue;
            const unsigned h = hash3(seed, x, y);
            const int depth = y - top[static_cast<size_t>(x)];
            unsigned char v;
            if (depth < kRoof) // roof tiles in rows, a light ridge on top
                v = depth == 0 ? shade(look.roofs, 14)
                               : shade(look.roofs, 5 + ((depth / 3) % 2) * 3 + static_cast<int>(h % 4));
            else if (rim(x, y))
                v = shade(look.walls, 2);
            else if (y % 6 == 0 || (x + (y / 6 % 2) * 5) % 10 == 0) // mortar
                v = shade(look.walls, 4);
            else if (x % 16 >= 6 && x % 16 < 10 && y % 32 >= 12 && y % 32 < 18 && depth >= kRoof + 4) // windows
                v = shade(look.roofs, 2);
            else
                v = shade(look.walls, 7 + static_cast<int>(h % 5));
            c.at(x, y) = v;
        }
    if (level >= 1) {
        // Battlements along the foot of every roof: light merlons between
        // dark embrasures.
        for (int x = 0; x < c.w; ++x)
            for (int d = 0; d < 4; ++d) {
                const int y = top[static_cast<size_t>(x)] + kRoof + d;
                if (inside(x, y) && !rim(x, y))
                    c.at(x, y) = (x / 4) % 2 == 0 || d == 3 ? shade(look.walls, 11) : shade(look.roofs, 2);
            }
        // Towers at the two ends of the front row, each a strip of darker
        // wall with slits under a tall bright cap, both as wide as the
        // narrower end of the front row's wall shows under its own roof (18
        // pixels at most).
        int foot = c.h - 1;
        while (foot > 0 && std::none_of(body.begin() + foot * c.w, body.begin() + (foot + 1) * c.w,
                                        [](unsigned char b) { return b != 0; }))
            --foot;
        int first = 0, last = c.w - 1;
        while (first < c.w && !inside(first, foot))
            ++first;
        while (last >= 0 && !inside(last, foot))
            --last;
        auto tower = [&](int left, int width, int cap) {
            for (int x = left; x < left + width; ++x)
                for (int y = 0; y < c.h; ++y) {
                    if (!inside(x, y))
                        continue;
                    const int depth = y - top[static_cast<size_t>(x)];
                    const int dx = x - left;
                    unsigned char v;
                    if (depth < cap)
                        v = shade(look.roofs, depth < 2 ? 14 : 9 + (dx / 2 + depth / 3) % 3);
                    else if (depth < cap + 2 || dx == 0 || dx == width - 1)
                        v = shade(look.walls, 2);
                    else if (dx >= width / 2 - 1 && dx <= width / 2 && (y % 16) < 8)
                        v = shade(look.roofs, 2);
                    else
                        v = shade(look.walls, 7 + static_cast<int>(hash3(seed + 1, x, y) % 3));
                    c.at(x, y) = v;
                }
        };
        auto wallWidth = [&](int x, int step) {
            int n = 1;
            while (n < 18 && x + step * n >= 0 && x + step * n < c.w &&
                   top[static_cast<size_t>(x + step * n)] == top[static_cast<size_t>(x)])
                ++n;
            return n;
        };
        if (first <= last) {
            const int width = std::min(wallWidth(first, 1), wallWidth(last, -1));
            tower(first, width, 16);
            tower(last - width + 1, width, 16);
        }
        if (level >= 2) {
            // The keep: a broad tower in the middle, from the top of the
            // town to its foot, crowned with a dome and a spire.
            int cx = c.w / 2;
            while (cx > 0 && top[static_cast<size_t>(cx)] >= c.h)
                --cx;
            tower(cx - 14, 28, 6);
            const int cy = top[static_cast<size_t>(cx)] + 20, radius = 13;
            for (int y = cy - radius; y <= cy + radius; ++y)
                for (int x = cx - radius; x <= cx + radius; ++x) {
                    const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (d2 > radius * radius || !inside(x, y))
                        continue;
                    const bool lit = (x - cx + 5) * (x - cx + 5) + (y - cy + 5) * (y - cy + 5) < 24;
                    c.at(x, y) = d2 > (radius - 2) * (radius - 2) ? shade(look.roofs, 5)
                                                                  : shade(look.roofs, lit ? 14 : 9 + (x + y) % 3);
                }
            for (int y = cy - radius - 8; y < cy - radius; ++y)
                for (int x = cx - 1; x <= cx; ++x)
                    if (inside(x, y))
                        c.at(x, y) = shade(look.walls, 2);
        }
    }
    // The door on the visit cell, in front of everything.
    for (int r = 0; r < rh; ++r)
        for (int q = 0; q < rw; ++q)
            if (rows[r][q] == '@')
                c.fillRect(q * 32 + 12, r * 32 + 16, 8, 14, shade(fWood, 3));
    castShadow(c);
    // The owner's flag where the other owned objects have it.
    drawOwnerFlag(c, rows);
    return c;
}

namespace {

std::string baseOf(const std::string &member)
{
    std::string b = member;
    size_t dot = b.find('.');
    if (dot != std::string::npos)
        b = b.substr(0, dot);
    return b;
}

void addObjectSprites(GameFolder &folder, FrameNamer &namer)
{
    // The cells each picture's shadow falls on, by its member's name in
    // lower case (a name given twice is drawn once, whatever its case).
    std::map<std::string, unsigned long long> shadows;
    auto keyOf = [](std::string member) {
        for (char &ch : member)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return member;
    };
    auto add = [&](const std::string &member, const std::function<Canvas()> &draw) {
        if (shadows.count(keyOf(member)))
            return;
        const Canvas pic = draw();
        shadows[keyOf(member)] = shadowCells(pic);
        DefSequence seq{0, {DefFrame{namer.make(baseOf(member), 0), pic, 3, true}}};
        folder.addSprite(member, 67, buildDef(67, pic.w, pic.h, basePalette(), {seq}));
    };
    // A town template's picture (the palette shows it) is its type's town
    // picture, drawn once for both.
    std::map<int, Canvas> towns;
    auto town = [&towns](const std::vector<std::string> &rows, int type) {
        auto it = towns.find(type);
        if (it == towns.end())
            it = towns.emplace(type, townPicture(rows, type, 0)).first;
        return it->second;
    };
    for (const GenObjectKind &k : objectKinds())
        add(k.image, [&] { return townTypeOf(k) >= 0 ? town(k.rows, townTypeOf(k)) : objectPicture(k); });
    // The town, castle and capitol pictures of each town type (the random
    // town last) stand on the footprint of the type's template, since the
    // map draws only the cells the template covers.
    for (int t = 0; t < 9; ++t) {
        const std::vector<std::string> *rows = nullptr;
        for (const GenObjectKind &k : objectKinds())
            if (rows == nullptr && townTypeOf(k) == t)
                rows = &k.rows;
        if (rows == nullptr)
            throw std::logic_error("a town type has no template");
        const GenTownPictures &names = townPictures(t);
        add(names.town, [&] { return town(*rows, t); });
        add(names.castle, [&] { return townPicture(*rows, t, 1); });
        add(names.capitol, [&] { return townPicture(*rows, t, 2); });
    }
    GenObjectKind fallback;
    fallback.image = "default.def";
    fallback.rows = {"#"};
    add(fallback.image, [&fallback] { return objectPicture(fallback); });

    // Each image's ".msk" member: its footprint, with the cells its
    // picture's shadow falls on as the shadow cells; a town template's with
    // those of its type's town, castle and capitol too, which the map draws
    // over the template's footprint.
    std::set<std::string> masked;
    auto addMask = [&](const GenObjectKind &k) {
        if (!masked.insert(k.image).second)
            return;
        unsigned long long cells = shadows.at(keyOf(k.image));
        if (townTypeOf(k) >= 0) {
            const GenTownPictures &names = townPictures(townTypeOf(k));
            for (const char *name : {names.town, names.castle, names.capitol})
                cells |= shadows.at(keyOf(name));
        }
        folder.addSprite(k.maskName(), 79, k.maskMember(cells), false);
    };
    for (const GenObjectKind &k : objectKinds())
        addMask(k);
    addMask(fallback);

    // Hero flags, one sprite per player: eight frames of a flag waving in
    // the player's own colour, as wide and high as the hero pictures and
    // standing over the hero in their anchor cell. The editor draws the flag
    // sprite without a flag colour, so the cloth is painted in palette
    // entries set to the player's colour, never in flag pixels.
    const GenObjectKind *hero = nullptr;
    for (const GenObjectKind &k : objectKinds())
        if (hero == nullptr && k.type == 34)
            hero = &k;
    if (hero == nullptr)
        throw std::logic_error("no hero template");
    const int fw = static_cast<int>(hero->width()) * 32, fh = static_cast<int>(hero->height()) * 32;
    const int ax = fw - 32, ay = fh - 32; // the anchor cell's top-left pixel
    for (int p = 0; p < 8; ++p) {
        Palette768 pal = basePalette();
        const Rgb own = kPlayerRgb[p + 1];
        pal.set(kFlagClothEntry, own.r, own.g, own.b);
        pal.set(kFlagHemEntry, own.r * 3 / 5, own.g * 3 / 5, own.b * 3 / 5);
        DefSequence seq{0, {}};
        for (int f = 0; f < 8; ++f) {
            Canvas c(fw, fh, 0);
            c.fillRect(ax + 6, ay + 4, 2, 24, shade(fWood, 2));
            for (int x = 0; x < 14; ++x) {
                const int top = ay + 4 + ((x + f) % 4 == 0 ? 1 : 0);
                c.fillRect(ax + 8 + x, top, 1, 8, kFlagClothEntry);
                c.set(ax + 8 + x, top + 7, kFlagHemEntry);
            }
            char base[16];
            std::snprintf(base, sizeof base, "af%02de", p);
            seq.frames.push_back(DefFrame{namer.make(base, f), c, 3, true});
        }
        char member[16];
        std::snprintf(member, sizeof member, "af%02de.def", p);
        folder.addSprite(member, 67, buildDef(67, fw, fh, pal, {seq}));
    }
}

// ------------------------------------------------------------------ bitmap archive

Palette768 gamePalette()
{
    Palette768 p = basePalette();
    // 63..71: no player, then players 0 to 7
    for (int i = 0; i < 9; ++i)
        p.set(63 + i, kPlayerRgb[i].r, kPlayerRgb[i].g, kPlayerRgb[i].b);
    p.set(32, 60, 40, 20);      // glyph shading
    for (int i = 10; i < 20; ++i) // text colours
        p.set(i, 200 + i * 5, 200 + i * 3, 120 + i * 6);
    return p;
}

std::vector<unsigned char> buildFont()
{
    // 8 x 10 pixel glyphs of a simple block alphabet: each printable
    // character is a pattern from its code, with a one-pixel shade.
    const int height = 10, width = 7;
    std::vector<unsigned char> spec(4128, 0);
    spec[5] = static_cast<unsigned char>(height);
    spec[6] = 0;
    std::vector<unsigned char> glyphs;
    auto put = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            spec[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
    };
    for (int c = 0; c < 256; ++c) {
        int w = (c < 32) ? 0 : (c == ' ' ? 0 : width);
        put(32 + 12 * c, 0);
        put(36 + 12 * c, w);
        put(40 + 12 * c, c == ' ' ? 5 : 1);
        put(3104 + 4 * c, static_cast<int32_t>(glyphs.size()));
        for (int y = 0; y < height && w; ++y)
            for (int x = 0; x < w; ++x) {
                bool ink = y >= 1 && y <= 7 && x >= 1 && x <= 5 &&
                           ((hash3(c, x % 3, y) & 3) != 0 || x == 1 || y == 7 || c == '_' ? (c == '_' ? y == 7 : true) : false);
                glyphs.push_back(ink ? 255 : (y == 8 && x > 1 ? 1 : 0));
            }
    }
    spec.insert(spec.end(), glyphs.begin(), glyphs.end());
    return spec;
}

void addBitmapMembers(GameFolder &folder)
{
    folder.addBitmap("game.pal", 96, buildPaletteMember(gamePalette()));
    folder.addBitmap("default.pal", 96, buildPaletteMember(basePalette()));
    Canvas d(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            d.at(x, y) = ((x / 8 + y / 8) & 1) ? shade(fRed, 10) : shade(fStone, 12);
    folder.addBitmap("default.pcx", 16, buildPicture8(d, basePalette()));
    std::vector<Rgb> px24;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            px24.push_back(((x / 8 + y / 8) & 1) ? Rgb{200, 40, 40} : Rgb{220, 220, 220});
    folder.addBitmap("dfault24.pcx", 17, buildPicture24(64, 64, px24));
    folder.addBitmap("default.fnt", 80, buildFont());

    // 130 hero portraits, each its own face
    static const char *const tags[] = {"Kn", "Cl", "Rn", "Dr", "Al", "Wz", "Hr", "Dm",
                                       "Dk", "Nc", "Ov", "Wl", "Br", "Bm", "Bs", "Wh"};
    const Palette768 pal = basePalette();
    for (int i = 0; i < 130; ++i) {
        const char *tag = i == 128 ? "Qc" : i == 129 ? "Mk" : tags[(i / 8) % 16];
        char name[24];
        std::snprintf(name, sizeof name, "HPL%03d%s.PCX", i, tag);
        Canvas c(58, 64, 0);
        const int bg = i % 14, skin = fSand, hair = (i / 3) % 14, cloth = (i * 5 + 3) % 14;
        c.fillRect(0, 0, 58, 64, shade(bg, 3 + i % 4));
        c.fillDisc(29, 64, 24, shade(cloth, 7 + i % 5));
        c.fillDisc(29, 28, 14, shade(skin, 9 + i % 3));
        c.fillRect(15, 12, 28, 6 + i % 5, shade(hair, 3 + (i / 7) % 8));
        c.fillRect(22, 26, 3, 3, shade(fStone, 1));
        c.fillRect(33, 26, 3, 3, shade(fStone, 1));
        c.fillRect(25, 36 + i % 3, 8, 2, shade(fRed, 5));
        c.set(i % 58, 63, shade(fGold, 15)); // a mark that keeps every portrait distinct
        folder.addBitmap(name, 16, buildPicture8(c, pal));
    }
}

} // namespace

void addGraphicsMembers(GameFolder &folder)
{
    FrameNamer namer;
    addBitmapMembers(folder);
    addGroundTilesets(folder, namer);
    addLineTilesets(folder, namer);
    addObjectSprites(folder, namer);
}

std::vector<unsigned char> buildFontMember()
{
    return buildFont();
}

} // namespace gamegen
