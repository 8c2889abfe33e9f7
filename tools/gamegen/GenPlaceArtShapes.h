#ifndef CV_TOOLS_GENPLACEARTSHAPES_H
#define CV_TOOLS_GENPLACEARTSHAPES_H

// The drawing kit of the visitable places' pictures (mines, dwellings,
// garrisons, monoliths, shrines, banks and the other places): filled
// shapes with a rim of their own, shaded by a light from the upper right,
// drawn only on the image cells of a footprint, and a dark outline around
// the whole body so it reads at half and quarter size too.

#include "GenArtPalette.h"
#include "GenObjectKinds.h"

#include <functional>
#include <string>
#include <vector>

namespace gamegen {
namespace place {

// The colour of a pixel of a shape.
typedef std::function<unsigned char(int x, int y)> Colour;

// One colour everywhere.
Colour flat(unsigned char v);
// Shade `base` of a family, lighter to the upper right of (cx, cy) and
// darker to the lower left, by up to `range` shades over `span` pixels,
// with a faint grain when `grain` is set.
Colour lit(int family, int base, int cx, int cy, int span, int range = 4, bool grain = true);
// The same over the greys.
Colour litGrey(int base, int cx, int cy, int span, int range = 4, bool grain = true);

// No rim: the whole shape in its colour.
const int kNoRim = -1;

class Painter {
public:
    Painter(Canvas &c, const std::vector<std::string> &rows) : m_c(c), m_rows(rows) {}

    int width() const { return m_c.w; }
    int height() const { return m_c.h; }
    // Whether (x, y) lies on an image cell of the footprint.
    bool onImage(int x, int y) const;
    void dot(int x, int y, unsigned char v);
    unsigned char at(int x, int y) const;

    // Filled shapes; the pixels within one pixel of the border take `rim`
    // (when not kNoRim), the others `fill`.
    void rect(int x, int y, int w, int h, const Colour &fill, int rim = kNoRim);
    void ellipse(double cx, double cy, double rx, double ry, const Colour &fill, int rim = kNoRim);
    void polygon(const std::vector<Pt> &pts, const Colour &fill, int rim = kNoRim);
    // A stroke of radius r from (x0, y0) to (x1, y1), round at both ends.
    void line(double x0, double y0, double x1, double y1, double r, const Colour &fill, int rim = kNoRim);
    // Any shape given by its inside, over the box [x0, x1) x [y0, y1).
    void shape(int x0, int y0, int x1, int y1, const std::function<bool(double, double)> &inside, const Colour &fill,
               int rim = kNoRim);

    // The body's outline: every body pixel next to the ground (a
    // transparent pixel or a cell outside the image) takes the darkest
    // shade of its own colour.
    void outline();

private:
    Canvas &m_c;
    const std::vector<std::string> &m_rows;
};

// The darkest shade of the colour family or grey of entry v.
unsigned char darkest(unsigned char v);

// The capped kinds' places (GenPlaceArtCapped.cpp); false for another kind.
bool drawCappedPlace(Painter &p, const GenObjectKind &kind);

} // namespace place
} // namespace gamegen

#endif
