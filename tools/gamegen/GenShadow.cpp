// The shadow every object picture casts: the outline of the body as drawn,
// laid on the ground to its left as under a low sun from the right. The
// higher a pixel stands over the foot of the body, the further left its
// shadow falls, so a tall figure casts a long leaning shadow and a low one a
// short one; the whole shadow lies a little lower than the body, on the
// ground in front of it. Its last pixels towards the ground around it are
// the light shadow (code 1), the rest the dark one (code 4). Only the
// footprint's shadow cells receive it, and only where the ground shows.

#include "GenArtPalette.h"
#include "GenObjectArt.h"

#include <algorithm>
#include <cmath>

namespace gamegen {

namespace {

// How far the shadow falls below the body, in pixels.
const int kDrop = 2;
// How much lower the shadow of a pixel lies per pixel of its height.
const double kSink = 0.12;
// The lean of the shadow (pixels to the left per pixel of height): at most
// that of a sun at 45 degrees, at least enough for a short shadow, and in
// between as long as the room left of the body allows.
const double kLongestLean = 1.4, kShortestLean = 0.35;
// The width of the light rim, in pixels.
const int kRim = 2;

bool isBody(unsigned char v)
{
    return v > kFlagCode;
}

} // namespace

void castShadow(Canvas &c, const std::vector<std::string> &rows)
{
    const int rh = static_cast<int>(rows.size());
    auto shadowCell = [&](int x, int y) {
        const int r = y / 32, q = x / 32;
        return r >= 0 && r < rh && q >= 0 && q < static_cast<int>(rows[r].size()) && rows[r][q] == ',';
    };
    // The foot of the body (its lowest pixel) and its leftmost column.
    int foot = -1, left = c.w, top = c.h;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (isBody(c.get(x, y))) {
                foot = std::max(foot, y);
                left = std::min(left, x);
                top = std::min(top, y);
            }
    if (foot < 0)
        return;
    const int height = std::max(1, foot - top);
    const double lean = std::min(kLongestLean, std::max(kShortestLean, static_cast<double>(left) / height));

    // Where the shadow falls: each row of the body, moved left by its lean
    // and down a little. Rows move as a whole, and each row of the shadow
    // takes at least one row of the body, so the shadow has no gaps.
    std::vector<unsigned char> cast(c.px.size(), 0);
    auto inShadow = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < c.w && y < c.h && cast[static_cast<size_t>(y) * c.w + x] != 0;
    };
    for (int y = top; y <= foot; ++y) {
        const int h = foot - y;
        const int sy = y + kDrop + static_cast<int>(std::lround(h * kSink));
        const int dx = static_cast<int>(std::lround(h * lean));
        if (sy >= c.h)
            continue;
        for (int x = 0; x < c.w; ++x) {
            const int sx = x - dx;
            if (sx >= 0 && isBody(c.get(x, y)) && shadowCell(sx, sy) && c.get(sx, sy) == kTransparent)
                cast[static_cast<size_t>(sy) * c.w + sx] = 1;
        }
    }
    // Light where ground without shadow lies within the rim's width.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (!inShadow(x, y))
                continue;
            bool rim = false;
            for (int dy = -kRim; dy <= kRim && !rim; ++dy)
                for (int dx = -kRim; dx <= kRim && !rim; ++dx)
                    rim = std::abs(dx) + std::abs(dy) <= kRim && !inShadow(x + dx, y + dy);
            c.at(x, y) = rim ? kShadowEdge : kShadow;
        }
}

} // namespace gamegen
