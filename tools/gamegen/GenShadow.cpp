// The shadow every standing object casts: the outline of its body as drawn,
// laid on the ground from its foot towards the left, as under one low sun
// from the right that lights every picture alike. The higher a pixel
// stands over the foot of the body, the further left its shadow falls, so
// a tall figure casts a long leaning shadow and a low one a short one; the
// foot's own shadow lies at the foot, so the shadow and the body meet. The
// shadow falls on the ground wherever the picture has room for it, on the
// body's own cells as on the others, and never over the body itself. Its
// last pixels towards the ground around it are the light shadow (code 1),
// the rest the dark one (code 4). Long shadows fade: what the upper part of
// a tall body casts is light throughout, and higher up it thins out to
// nothing. A shadow never runs into the picture's edge, where it would be
// cut off in a straight line: it keeps out of the picture's outer margin
// and thins out towards the left and top edges before it, as the long
// shadows do. The cells it covers are the picture's shadow cells: the
// editor draws the shadow on exactly those.

#include "GenArtPalette.h"
#include "GenObjectArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gamegen {

namespace {

// How far the shadow of the foot lies below the foot, in pixels.
const int kDrop = 2;
// The sun, the same for every picture: per pixel of height over the foot,
// how far a pixel's shadow falls to the left and how far up the ground.
const double kLean = 0.65, kRise = 0.7;
// The width of the light rim, in pixels.
const int kRim = 2;
// Long shadows fade: what stands up to kDark pixels over the foot casts
// the dark shadow, what stands higher turns light by kFaint, so that the
// shadow of a tall building is dark on the ground beside its foot, and
// from kThin pixels up the light shadow thins out: what stands kGone
// pixels high casts none.
const int kDark = 24, kFaint = 40, kThin = 56, kGone = 88;
// No shadow in the picture's outer kMargin pixels; inside them it fades
// out over kFade pixels towards the left and top edges, where the sun
// lays it.
const int kMargin = 2, kFade = 8;

// How strong the shadow cast from a height of h pixels over the foot is:
// 1 dark, 0.5 light, 0 none.
double heightStrength(int h)
{
    if (h <= kDark)
        return 1.0;
    if (h <= kFaint)
        return 1.0 - 0.5 * (h - kDark) / (kFaint - kDark);
    if (h <= kThin)
        return 0.5;
    return h >= kGone ? 0.0 : 0.5 * (kGone - h) / (kGone - kThin);
}

// How strong the shadow at (x, y) of a w x h picture may be, by its
// distance from the picture's edges.
double edgeStrength(int x, int y, int w, int h)
{
    if (x < kMargin || y < kMargin || x >= w - kMargin || y >= h - kMargin)
        return 0.0;
    const int in = std::min(x, y) - kMargin;
    return in >= kFade ? 1.0 : static_cast<double>(in + 1) / (kFade + 1);
}

// The shadow pixel of a strength between two tones (0 none, 1 light, 2
// dark) has the stronger one where the strength's part between them is
// over the pixel's threshold in an ordered dither, so that the tones mix
// evenly as the shadow fades.
const unsigned char kDither[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int tone(double strength, int x, int y)
{
    const double t = 2 * strength;
    const int below = static_cast<int>(t);
    return std::min(2, below + ((t - below) * 32 > 2 * kDither[y & 3][x & 3] + 1 ? 1 : 0));
}

bool isBody(unsigned char v)
{
    return v > kFlagCode;
}

} // namespace

void castShadow(Canvas &c)
{
    // The foot of the body (its lowest pixel) and its top.
    auto rowHasBody = [&](int y) {
        const unsigned char *row = &c.px[static_cast<size_t>(y) * c.w];
        return std::any_of(row, row + c.w, isBody);
    };
    int foot = c.h - 1, top = 0;
    while (foot >= 0 && !rowHasBody(foot))
        --foot;
    if (foot < 0)
        return;
    while (!rowHasBody(top))
        ++top;

    // Where the shadow falls: each row of the body, moved left by its lean
    // and down a little. Rows move as a whole, and each row of the shadow
    // takes at least one row of the body, so the shadow has no gaps but
    // where it fades. The ground around the picture shows as a border of
    // kRim pixels; the shadow is marked in it as kCast (kCastFaint where
    // it is light).
    const int gw = c.w + 2 * kRim;
    enum : unsigned char { kBody, kGround, kCast, kCastFaint };
    std::vector<unsigned char> ground(static_cast<size_t>(gw) * (c.h + 2 * kRim), kGround);
    auto at = [&](int x, int y) -> unsigned char & { return ground[static_cast<size_t>(y + kRim) * gw + x + kRim]; };
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            at(x, y) = c.get(x, y) == kTransparent ? kGround : kBody;
    // From the foot up, so that where a low row and a high one cast on the
    // same ground the low row's dark shadow lies there. Where the shadow
    // thins out, the ground between its pixels is ground to the rim too.
    for (int y = foot; y >= top; --y) {
        const int h = foot - y;
        const int sy = foot + kDrop - static_cast<int>(std::lround(h * kRise));
        const int dx = static_cast<int>(std::lround(h * kLean));
        if (sy >= c.h)
            continue;
        for (int x = dx; x < c.w; ++x) {
            if (!isBody(c.get(x, y)) || at(x - dx, sy) != kGround)
                continue;
            const int t = tone(std::min(edgeStrength(x - dx, sy, c.w, c.h), heightStrength(h)), x - dx, sy);
            if (t > 0)
                at(x - dx, sy) = t == 2 ? kCast : kCastFaint;
        }
    }
    // Light where ground without shadow lies within the rim's width, the
    // ground beyond the picture's edge too. Next to the body the shadow
    // stays dark, so it meets the body at its foot.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (at(x, y) == kCastFaint)
                c.at(x, y) = kShadowEdge;
            if (at(x, y) != kCast)
                continue;
            bool rim = false;
            for (int dy = -kRim; dy <= kRim && !rim; ++dy)
                for (int dx = std::abs(dy) - kRim; dx <= kRim - std::abs(dy) && !rim; ++dx)
                    rim = at(x + dx, y + dy) == kGround;
            c.at(x, y) = rim ? kShadowEdge : kShadow;
        }
}

unsigned long long shadowCells(const Canvas &c)
{
    const int w = c.w / 32, h = c.h / 32;
    unsigned long long cells = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const unsigned char v = c.get(x, y);
            if (v == kShadow || v == kShadowEdge)
                cells |= GenObjectKind::cellBit(static_cast<unsigned>(w - 1 - x / 32), static_cast<unsigned>(h - 1 - y / 32));
        }
    return cells;
}

} // namespace gamegen
