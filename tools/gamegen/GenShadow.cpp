// The shadow every standing object casts: the outline of its body as drawn,
// laid on the ground from its foot towards the left, as under one low sun
// from the right that lights every picture alike. The higher a pixel
// stands over the foot of the body, the further left its shadow falls, so
// a tall figure casts a long leaning shadow and a low one a short one; the
// foot's own shadow lies at the foot, so the shadow and the body meet. The
// shadow falls on the ground wherever the picture has room for it, on the
// body's own cells as on the others, and never over the body itself. Its
// last pixels towards the ground around it are the light shadow (code 1),
// the rest the dark one (code 4). The cells it covers are the picture's
// shadow cells: the editor draws the shadow on exactly those.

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

bool isBody(unsigned char v)
{
    return v > kFlagCode;
}

} // namespace

void castShadow(Canvas &c)
{
    // The foot of the body (its lowest pixel) and its top.
    int foot = -1, top = c.h;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (isBody(c.get(x, y))) {
                foot = std::max(foot, y);
                top = std::min(top, y);
            }
    if (foot < 0)
        return;

    // Where the shadow falls: each row of the body, moved left by its lean
    // and down a little. Rows move as a whole, and each row of the shadow
    // takes at least one row of the body, so the shadow has no gaps.
    std::vector<unsigned char> cast(c.px.size(), 0);
    auto inShadow = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < c.w && y < c.h && cast[static_cast<size_t>(y) * c.w + x] != 0;
    };
    for (int y = top; y <= foot; ++y) {
        const int h = foot - y;
        const int sy = foot + kDrop - static_cast<int>(std::lround(h * kRise));
        const int dx = static_cast<int>(std::lround(h * kLean));
        if (sy >= c.h)
            continue;
        for (int x = dx; x < c.w; ++x)
            if (isBody(c.get(x, y)) && c.get(x - dx, sy) == kTransparent)
                cast[static_cast<size_t>(sy) * c.w + x - dx] = 1;
    }
    // Light where ground without shadow lies within the rim's width; the
    // ground goes on beyond the picture's edge. Next to the body the shadow
    // stays dark, so it meets the body at its foot.
    auto ground = [&](int x, int y) {
        return x < 0 || y < 0 || x >= c.w || y >= c.h || (c.get(x, y) == kTransparent && !inShadow(x, y));
    };
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (!inShadow(x, y))
                continue;
            bool rim = false;
            for (int dy = -kRim; dy <= kRim && !rim; ++dy)
                for (int dx = -kRim; dx <= kRim && !rim; ++dx)
                    rim = std::abs(dx) + std::abs(dy) <= kRim && ground(x + dx, y + dy);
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
