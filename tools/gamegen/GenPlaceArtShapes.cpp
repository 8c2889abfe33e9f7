#include "GenPlaceArtShapes.h"

#include <algorithm>
#include <cmath>

namespace gamegen {
namespace place {

namespace {

int shadeAt(int base, int x, int y, int cx, int cy, int span, int range, bool grain)
{
    const double t = ((x - cx) * 0.6 + (cy - y) * 0.8) / (span > 0 ? span : 1);
    int s = base + static_cast<int>(std::lround(std::max(-1.0, std::min(1.0, t)) * range));
    if (grain)
        s += static_cast<int>(hash3(static_cast<unsigned>(base), static_cast<unsigned>(x), static_cast<unsigned>(y)) % 3) - 1;
    return s;
}

} // namespace

Colour flat(unsigned char v)
{
    return [v](int, int) { return v; };
}

Colour lit(int family, int base, int cx, int cy, int span, int range, bool grain)
{
    return [=](int x, int y) { return shade(family, shadeAt(base, x, y, cx, cy, span, range, grain)); };
}

Colour litGrey(int base, int cx, int cy, int span, int range, bool grain)
{
    return [=](int x, int y) { return grey(shadeAt(base, x, y, cx, cy, span, range, grain)); };
}

unsigned char darkest(unsigned char v)
{
    if (v >= 234)
        return grey(1);
    if (v >= 10 && v < 10 + 14 * 16)
        return shade((v - 10) / 16, 1);
    return v;
}

bool Painter::onImage(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_c.w || y >= m_c.h)
        return false;
    return isImageCell(m_rows, y / 32, x / 32);
}

void Painter::dot(int x, int y, unsigned char v)
{
    if (onImage(x, y))
        m_c.at(x, y) = v;
}

unsigned char Painter::at(int x, int y) const
{
    return onImage(x, y) ? m_c.get(x, y) : static_cast<unsigned char>(kTransparent);
}

void Painter::shape(int x0, int y0, int x1, int y1, const std::function<bool(double, double)> &inside,
                    const Colour &fill, int rim)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_c.w);
    y1 = std::min(y1, m_c.h);
    // Pixel centres are tested, so shapes given in pixel corners keep
    // their size.
    auto in = [&](int x, int y) { return inside(x + 0.5, y + 0.5); };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!onImage(x, y) || !in(x, y))
                continue;
            const bool edge = rim != kNoRim && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1));
            m_c.at(x, y) = edge ? static_cast<unsigned char>(rim) : fill(x, y);
        }
}

void Painter::rect(int x, int y, int w, int h, const Colour &fill, int rim)
{
    shape(x, y, x + w, y + h, [=](double px, double py) { return px >= x && px < x + w && py >= y && py < y + h; },
          fill, rim);
}

void Painter::ellipse(double cx, double cy, double rx, double ry, const Colour &fill, int rim)
{
    shape(static_cast<int>(cx - rx) - 1, static_cast<int>(cy - ry) - 1, static_cast<int>(cx + rx) + 2,
          static_cast<int>(cy + ry) + 2,
          [=](double px, double py) {
              const double dx = (px - cx) / rx, dy = (py - cy) / ry;
              return dx * dx + dy * dy <= 1.0;
          },
          fill, rim);
}

void Painter::polygon(const std::vector<Pt> &pts, const Colour &fill, int rim)
{
    if (pts.size() < 3)
        return;
    const PtBox b = boxOf(pts);
    shape(static_cast<int>(b.x0) - 1, static_cast<int>(b.y0) - 1, static_cast<int>(b.x1) + 2, static_cast<int>(b.y1) + 2,
          [&pts](double px, double py) { return inPolygon(pts, px, py); },
          fill, rim);
}

void Painter::line(double x0, double y0, double x1, double y1, double r, const Colour &fill, int rim)
{
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    shape(static_cast<int>(std::min(x0, x1) - r) - 1, static_cast<int>(std::min(y0, y1) - r) - 1,
          static_cast<int>(std::max(x0, x1) + r) + 2, static_cast<int>(std::max(y0, y1) + r) + 2,
          [=](double px, double py) {
              double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
              t = std::max(0.0, std::min(1.0, t));
              const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
              return ex * ex + ey * ey <= r * r;
          },
          fill, rim);
}

void Painter::outline()
{
    std::vector<unsigned char> edge(m_c.px.size(), 0);
    for (int y = 0; y < m_c.h; ++y)
        for (int x = 0; x < m_c.w; ++x) {
            if (m_c.get(x, y) == kTransparent)
                continue;
            const bool ground = at(x - 1, y) == kTransparent || at(x + 1, y) == kTransparent ||
                                at(x, y - 1) == kTransparent || at(x, y + 1) == kTransparent;
            edge[static_cast<size_t>(y) * m_c.w + x] = ground ? 1 : 0;
        }
    for (size_t i = 0; i < edge.size(); ++i)
        if (edge[i])
            m_c.px[i] = darkest(m_c.px[i]);
}

} // namespace place
} // namespace gamegen
