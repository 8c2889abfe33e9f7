#include "Bitmap.h"

#include "Assert.h"

#include <cstddef>
#include <cstring>

uint32_t Bitmap16Bit::red_mask = 0;
uint32_t Bitmap16Bit::green_mask = 0;
uint32_t Bitmap16Bit::blue_mask = 0;

namespace {

const EResourceType kNone = static_cast<EResourceType>(0);
const EResourceType kBitmap8 = static_cast<EResourceType>(16);
const EResourceType kBitmap24 = static_cast<EResourceType>(17);
const EResourceType kBitmap16 = static_cast<EResourceType>(18);

// A drawing rectangle clipped to both its source picture and its target.
// On success sx, sy, dx, dy, w, h describe what is left.
struct TDrawClip {
    int sx, sy, dx, dy, w, h;
    bool ok;
    TDrawClip(int srcX, int srcY, int ww, int hh, int dstX, int dstY, int srcW, int srcH, int tw, int th)
    {
        sx = srcX;
        sy = srcY;
        dx = dstX;
        dy = dstY;
        w = ww;
        h = hh;
        // target left/top, then source left/top
        if (dx < 0) {
            sx -= dx;
            w += dx;
            dx = 0;
        }
        if (dy < 0) {
            sy -= dy;
            h += dy;
            dy = 0;
        }
        if (sx < 0) {
            dx -= sx;
            w += sx;
            sx = 0;
        }
        if (sy < 0) {
            dy -= sy;
            h += sy;
            sy = 0;
        }
        if (dx + w > tw)
            w = tw - dx;
        if (dy + h > th)
            h = th - dy;
        if (sx + w > srcW)
            w = srcW - sx;
        if (sy + h > srcH)
            h = srcH - sy;
        ok = w > 0 && h > 0;
    }
};

inline unsigned short *targetRow(unsigned short *t, int pitch, int y)
{
    return reinterpret_cast<unsigned short *>(reinterpret_cast<char *>(t) + static_cast<ptrdiff_t>(y) * pitch);
}

inline uint32_t scaleOf(uint32_t m)
{
    return m ? ColorHSV::kColorScaleMax / m : 0;
}

void toScaled16(unsigned short e, uint32_t &r, uint32_t &g, uint32_t &b)
{
    r = (e & Bitmap16Bit::red_mask) * scaleOf(Bitmap16Bit::red_mask);
    g = (e & Bitmap16Bit::green_mask) * scaleOf(Bitmap16Bit::green_mask);
    b = (e & Bitmap16Bit::blue_mask) * scaleOf(Bitmap16Bit::blue_mask);
}

unsigned short fromScaled16(uint32_t r, uint32_t g, uint32_t b)
{
    uint32_t kr = scaleOf(Bitmap16Bit::red_mask), kg = scaleOf(Bitmap16Bit::green_mask),
             kb = scaleOf(Bitmap16Bit::blue_mask);
    return static_cast<unsigned short>((kr ? (r / kr) & Bitmap16Bit::red_mask : 0) |
                                       (kg ? (g / kg) & Bitmap16Bit::green_mask : 0) |
                                       (kb ? (b / kb) & Bitmap16Bit::blue_mask : 0));
}

inline uint32_t maskChannel(unsigned char c, uint32_t m)
{
    uint32_t u = (m << 1) & ~m;
    return ((static_cast<uint32_t>(c) * u) >> 8) & m;
}

// The stored bytes of a picture: dataSize of them, or the whole image when
// the caller gives no size; no buffer where nothing is stored.
unsigned char *copyPicture(const unsigned char *pixels, int imageSize, int dataSize, int &storedSize)
{
    storedSize = dataSize ? dataSize : imageSize;
    if (storedSize <= 0)
        return nullptr;
    unsigned char *copy = new unsigned char[storedSize];
    std::memcpy(copy, pixels, storedSize);
    return copy;
}

} // namespace

uint32_t color1555to8888(unsigned short x)
{
    uint32_t r = (x >> 10) & 31, g = (x >> 5) & 31, b = x & 31, a = (x >> 15) & 1;
    return (a << 31) | (r << 19) | (g << 11) | (b << 3);
}

uint32_t color0565to8888(unsigned short x)
{
    uint32_t r = (x >> 11) & 31, g = (x >> 5) & 63, b = x & 31;
    return (r << 19) | (g << 10) | (b << 3);
}

unsigned short color8888to1555(uint32_t x)
{
    return static_cast<unsigned short>((((x >> 31) & 1) << 15) | (((x >> 19) & 31) << 10) | (((x >> 11) & 31) << 5) |
                                       ((x >> 3) & 31));
}

unsigned short color8888to0565(uint32_t x)
{
    return static_cast<unsigned short>((((x >> 19) & 31) << 11) | (((x >> 10) & 63) << 5) | ((x >> 3) & 31));
}

// ---------------------------------------------------------------------------
// Bitmap816

Bitmap816::Bitmap816(int width, int height)
    : resource(nullptr, kNone), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pitch(0),
      _m_pPixels(nullptr)
{
    if (width > 0 && height > 0) {
        _m_width = width;
        _m_height = height;
        _m_pitch = width;
        _m_imageSize = _m_dataSize = width * height;
        _m_pPixels = new unsigned char[_m_dataSize];
    }
}

Bitmap816::Bitmap816(const char *name, int width, int height, unsigned char *pixels, const TPalette16 &palette,
                     int dataSize)
    : resource(name, kBitmap8), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pitch(0),
      _m_pPixels(nullptr)
{
    import(width, height, pixels, palette, dataSize);
}

Bitmap816::Bitmap816(const char *name, int a, int b, int c, int d, int e, int f)
    : resource(name, kBitmap8), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pitch(0),
      _m_pPixels(nullptr)
{
    importPCXFile(name, a, b, c, d, e, f);
}

Bitmap816::Bitmap816(const char *name, const char *, int a, int b, int c, int d, int e, int f)
    : resource(name, kBitmap8), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pitch(0),
      _m_pPixels(nullptr)
{
    importPCXFile(name, a, b, c, d, e, f);
}

Bitmap816::~Bitmap816()
{
    delete[] _m_pPixels;
}

void Bitmap816::clear()
{
    delete[] _m_pPixels;
    _m_pPixels = nullptr;
    _m_dataSize = _m_imageSize = _m_width = _m_height = _m_pitch = 0;
}

void Bitmap816::import(int width, int height, unsigned char *pixels, const TPalette16 &palette, int dataSize)
{
    clear();
    _m_width = width;
    _m_height = height;
    _m_pitch = width;
    _m_imageSize = width * height;
    _m_pPixels = copyPicture(pixels, _m_imageSize, dataSize, _m_dataSize);
    _m_palette = palette;
}

int Bitmap816::importPCXFile(const char *, int, int, int, int, int, int)
{
    return 2; // pictures come from the archives only
}

void Bitmap816::Draw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int tw, int th,
                     int pitch, bool transparent) const
{
    // fewer stored bytes than the picture's pixels: nothing to draw from
    if (!_m_pPixels || _m_dataSize < _m_imageSize)
        return;
    TDrawClip c(srcX, srcY, w, h, dstX, dstY, _m_width, _m_height, tw, th);
    if (!c.ok)
        return;
    for (int i = 0; i < c.h; ++i) {
        const unsigned char *s = GetMap(c.sx, c.sy + i);
        unsigned short *d = targetRow(target, pitch, c.dy + i) + c.dx;
        for (int j = 0; j < c.w; ++j) {
            unsigned char v = s[j];
            if (transparent && v == 0)
                continue;
            d[j] = convert555to565(_m_palette.m_entries[v]);
        }
    }
}

void Bitmap816::Draw(int srcX, int srcY, int w, int h, Bitmap16Bit *target, int dstX, int dstY,
                     bool transparent) const
{
    Draw(srcX, srcY, w, h, target->GetPixels(), dstX, dstY, target->GetWidth(), target->GetHeight(),
         target->GetPitch(), transparent);
}

void Bitmap816::zBufferDraw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int tw,
                            int th, int pitch, int value) const
{
    // fewer stored bytes than the picture's pixels: nothing to draw from
    if (!_m_pPixels || _m_dataSize < _m_imageSize)
        return;
    TDrawClip c(srcX, srcY, w, h, dstX, dstY, _m_width, _m_height, tw, th);
    if (!c.ok)
        return;
    for (int i = 0; i < c.h; ++i) {
        const unsigned char *s = GetMap(c.sx, c.sy + i);
        unsigned short *d = targetRow(target, pitch, c.dy + i) + c.dx;
        for (int j = 0; j < c.w; ++j)
            if (s[j])
                d[j] = static_cast<unsigned short>(value);
    }
}

void Bitmap816::zBufferDraw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY,
                            int value) const
{
    zBufferDraw(srcX, srcY, w, h, target, dstX, dstY, 800, 600, 1600, value);
}

void Bitmap816::SetPalette(const unsigned short *entries)
{
    std::memcpy(_m_palette.m_entries, entries, sizeof _m_palette.m_entries);
}

void Bitmap816::SetPalette(const TPalette24 &palette)
{
    _m_palette24 = palette;
}

void Bitmap816::ResetPalette()
{
    TPalette16 p(_m_palette24);
    _m_palette = p;
}

// ---------------------------------------------------------------------------
// Bitmap16Bit

void Bitmap16Bit::SetPixelFormat(unsigned int red, unsigned int green, unsigned int blue)
{
    red_mask = red;
    green_mask = green;
    blue_mask = blue;
}

Bitmap16Bit::Bitmap16Bit(int width, int height)
    : resource(nullptr, kNone), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pitch(0),
      _m_pPixels(nullptr), _m_bReferenced(false)
{
    _allocate(width, height);
}

Bitmap16Bit::Bitmap16Bit(const char *name, int width, int height)
    : resource(name, kBitmap16), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pitch(0),
      _m_pPixels(nullptr), _m_bReferenced(false)
{
    CV_ASSERT_TEXT(width >= 0, "w >= 0");
    CV_ASSERT_TEXT(height >= 0, "h >= 0");
    _allocate(width, height);
}

Bitmap16Bit::Bitmap16Bit(const char *name, int width, int height, const unsigned short *pixels, int dataSize)
    : resource(name, kBitmap16), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pitch(0),
      _m_pPixels(nullptr), _m_bReferenced(false)
{
    import(width, height, pixels, dataSize);
}

Bitmap16Bit::Bitmap16Bit(const char *name, const char *)
    : resource(name, kBitmap16), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pitch(0),
      _m_pPixels(nullptr), _m_bReferenced(false)
{
    importPCXFile(name);
}

Bitmap16Bit::~Bitmap16Bit()
{
    if (!_m_bReferenced)
        delete[] _m_pPixels;
}

void Bitmap16Bit::_allocate(int width, int height)
{
    _m_width = width > 0 ? width : 0;
    _m_height = height > 0 ? height : 0;
    _m_pitch = _m_width * 2;
    _m_imageSize = _m_width * _m_height * 2;
    _m_dataSize = _m_imageSize;
    if (_m_width > 0 && _m_height > 0) {
        _m_pPixels = new unsigned short[static_cast<size_t>(_m_width) * _m_height];
        std::memset(_m_pPixels, 0, static_cast<size_t>(_m_dataSize));
    }
}

void Bitmap16Bit::clear()
{
    if (!_m_bReferenced)
        delete[] _m_pPixels;
    _m_pPixels = nullptr;
    _m_bReferenced = false;
    _m_dataSize = _m_imageSize = _m_width = _m_height = _m_pitch = 0;
}

void Bitmap16Bit::import(int width, int height, const unsigned short *pixels, int dataSize)
{
    clear();
    _allocate(width, height);
    int bytes = dataSize ? dataSize : _m_imageSize;
    if (bytes > _m_imageSize)
        bytes = _m_imageSize;
    if (_m_pPixels && pixels && bytes > 0)
        std::memcpy(_m_pPixels, pixels, static_cast<size_t>(bytes));
}

void Bitmap16Bit::reference(int width, int height, int pitch, unsigned short *pixels)
{
    clear();
    _m_width = width;
    _m_height = height;
    _m_pitch = pitch;
    _m_imageSize = width * height * 2;
    _m_dataSize = height * pitch;
    _m_pPixels = pixels;
    _m_bReferenced = true;
}

int Bitmap16Bit::importPCXFile(const char *)
{
    return 2;
}

void Bitmap16Bit::Remap(int mode)
{
    for (int y = 0; y < _m_height; ++y) {
        unsigned short *p = GetMap(0, y);
        for (int x = 0; x < _m_width; ++x) {
            if (mode == 6) {
                CV_ASSERT(green_mask != 0x7e0);
                p[x] = color8888to1555(color0565to8888(p[x]));
            } else {
                CV_ASSERT(green_mask == 0x7e0);
                p[x] = color8888to0565(color1555to8888(p[x]));
            }
        }
    }
}

void Bitmap16Bit::Draw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int tw, int th,
                       int pitch, bool transparent) const
{
    if (!_m_pPixels)
        return;
    TDrawClip c(srcX, srcY, w, h, dstX, dstY, _m_width, _m_height, tw, th);
    if (!c.ok)
        return;
    for (int i = 0; i < c.h; ++i) {
        const unsigned short *s = GetMap(c.sx, c.sy + i);
        unsigned short *d = targetRow(target, pitch, c.dy + i) + c.dx;
        if (!transparent) {
            std::memmove(d, s, sizeof(unsigned short) * c.w);
        } else {
            for (int j = 0; j < c.w; ++j)
                if (s[j] != 0)
                    d[j] = s[j];
        }
    }
}

void Bitmap16Bit::Draw(int srcX, int srcY, int w, int h, Bitmap16Bit *target, int dstX, int dstY,
                       bool transparent) const
{
    Draw(srcX, srcY, w, h, target->GetPixels(), dstX, dstY, target->GetWidth(), target->GetHeight(),
         target->GetPitch(), transparent);
}

void Bitmap16Bit::Grab(const unsigned short *source, int x, int y, int sw, int sh, int sourcePitch)
{
    if (!_m_pPixels || !source)
        return;
    int dx = x < 0 ? -x : 0, dy = y < 0 ? -y : 0;
    int sx = x > 0 ? x : 0, sy = y > 0 ? y : 0;
    int cols = sw - sx;
    if (_m_width + (x < 0 ? x : 0) < cols)
        cols = _m_width + (x < 0 ? x : 0);
    int rows = sh - sy;
    if (_m_height + (y < 0 ? y : 0) < rows)
        rows = _m_height + (y < 0 ? y : 0);
    if (cols <= 0 || rows <= 0)
        return;
    for (int i = 0; i < rows; ++i) {
        const unsigned short *s =
            reinterpret_cast<const unsigned short *>(reinterpret_cast<const char *>(source) +
                                                     static_cast<ptrdiff_t>(sy + i) * sourcePitch) + sx;
        std::memcpy(GetMap(dx, dy + i), s, sizeof(unsigned short) * cols);
    }
}

void Bitmap16Bit::Grab(const Bitmap16Bit *source, int x, int y)
{
    Grab(source->_m_pPixels, x, y, source->_m_width, source->_m_height, source->_m_pitch);
}

bool Bitmap16Bit::_cut(int &x, int &y, int &w, int &h) const
{
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (w > _m_width - x)
        w = _m_width - x;
    if (h > _m_height - y)
        h = _m_height - y;
    return _m_pPixels && w > 0 && h > 0;
}

void Bitmap16Bit::FillRect(int x, int y, int w, int h, unsigned short colour)
{
    if (!_cut(x, y, w, h))
        return;
    for (int i = 0; i < h; ++i) {
        unsigned short *p = GetMap(x, y + i);
        for (int j = 0; j < w; ++j)
            p[j] = colour;
    }
}

void Bitmap16Bit::FrameRect(int x, int y, int w, int h, unsigned short colour)
{
    if (!_cut(x, y, w, h))
        return;
    for (int i = 0; i < h; ++i) {
        unsigned short *p = GetMap(x, y + i);
        if (i == 0 || i == h - 1) {
            for (int j = 0; j < w; ++j)
                p[j] = colour;
        } else {
            p[0] = colour;
            p[w - 1] = colour;
        }
    }
}

namespace {
unsigned short halfMask16()
{
    uint32_t half = ((Bitmap16Bit::red_mask >> 1) & Bitmap16Bit::red_mask) |
                    ((Bitmap16Bit::green_mask >> 1) & Bitmap16Bit::green_mask) |
                    ((Bitmap16Bit::blue_mask >> 1) & Bitmap16Bit::blue_mask);
    return static_cast<unsigned short>(half & 0x7FFF);
}
} // namespace

void Bitmap16Bit::Darken(int x, int y, int w, int h)
{
    if (!_cut(x, y, w, h))
        return;
    const unsigned short half = halfMask16();
    for (int i = 0; i < h; ++i) {
        unsigned short *p = GetMap(x, y + i);
        for (int j = 0; j < w; ++j)
            p[j] = static_cast<unsigned short>((p[j] >> 1) & half);
    }
}

void Bitmap16Bit::Darken(int x, int y, int w, int h, const Bitmap816 *mask, int maskX, int maskY)
{
    if (!mask)
        return;
    // keep the mask aligned with the rectangle while cutting it
    int ox = x, oy = y;
    if (!_cut(x, y, w, h))
        return;
    maskX += x - ox;
    maskY += y - oy;
    if (maskX < 0) {
        x -= maskX;
        w += maskX;
        maskX = 0;
    }
    if (maskY < 0) {
        y -= maskY;
        h += maskY;
        maskY = 0;
    }
    if (w > mask->GetWidth() - maskX)
        w = mask->GetWidth() - maskX;
    if (h > mask->GetHeight() - maskY)
        h = mask->GetHeight() - maskY;
    if (w <= 0 || h <= 0 || mask->GetDataSize() < mask->GetWidth() * mask->GetHeight())
        return;
    const unsigned short half = halfMask16();
    for (int i = 0; i < h; ++i) {
        unsigned short *p = GetMap(x, y + i);
        const unsigned char *m = mask->GetMap(maskX, maskY + i);
        for (int j = 0; j < w; ++j)
            if (m[j])
                p[j] = static_cast<unsigned short>((p[j] >> 1) & half);
    }
}

void Bitmap16Bit::Colorize(int x, int y, int w, int h, unsigned short colour)
{
    float r = red_mask ? static_cast<float>(colour & red_mask) / static_cast<float>(red_mask) : 0.0f;
    float g = green_mask ? static_cast<float>(colour & green_mask) / static_cast<float>(green_mask) : 0.0f;
    float b = blue_mask ? static_cast<float>(colour & blue_mask) / static_cast<float>(blue_mask) : 0.0f;
    float mx = ColorHSV::brightest(r, g, b);
    float mn = ColorHSV::darkest(r, g, b);
    float sat = mx != 0.0f ? (mx - mn) / mx : 0.0f;
    float hue = 0.0f;
    if (sat != 0.0f) {
        if (r == mx)
            hue = 60.0f * ((g - b) / (mx - mn));
        else if (g == mx)
            hue = 60.0f * ((b - r) / (mx - mn) + 2.0f);
        else
            hue = 60.0f * ((r - g) / (mx - mn) + 4.0f);
        if (hue < 0.0f)
            hue += 360.0f;
    }
    Colorize(x, y, w, h, hue / 360.0f, sat);
}

void Bitmap16Bit::Colorize(int x, int y, int w, int h, float hue, float saturation)
{
    if (!_cut(x, y, w, h))
        return;
    for (int i = 0; i < h; ++i) {
        unsigned short *p = GetMap(x, y + i);
        for (int j = 0; j < w; ++j) {
            uint32_t r, g, b;
            toScaled16(p[j], r, g, b);
            uint32_t mx = ColorHSV::brightest(r, g, b);
            if (ColorHSV::colorizeChannels(hue, saturation, static_cast<float>(mx), r, g, b))
                p[j] = fromScaled16(r, g, b);
        }
    }
}

void Bitmap16Bit::Colorize(float hue, float saturation)
{
    Colorize(0, 0, _m_width, _m_height, hue, saturation);
}

void Bitmap16Bit::Gray(int x, int y, int w, int h)
{
    if (!_cut(x, y, w, h))
        return;
    for (int i = 0; i < h; ++i) {
        unsigned short *p = GetMap(x, y + i);
        for (int j = 0; j < w; ++j) {
            uint32_t r, g, b;
            toScaled16(p[j], r, g, b);
            uint32_t mx = ColorHSV::brightest(r, g, b);
            p[j] = fromScaled16(mx, mx, mx);
        }
    }
}

void Bitmap16Bit::Gray()
{
    Gray(0, 0, _m_width, _m_height);
}

void Bitmap16Bit::GrabAndBlur(const Bitmap16Bit *source, int x, int y)
{
    if (!source || !source->_m_pPixels || !_m_pPixels)
        return;
    const int sw = source->_m_width, sh = source->_m_height;
    const uint32_t masks[3] = {red_mask, green_mask, blue_mask};
    int rows = sh - y < _m_height ? sh - y : _m_height;
    int cols = sw - x < _m_width ? sw - x : _m_width;
    // Every surface pixel from (0, 0) gets the average of the neighbours that
    // lie inside the source, also where the surface starts left of or above
    // the source (x or y negative) and its centre lies outside it.
    for (int i = 0; i < rows; ++i) {
        const int cy = y + i;
        unsigned short *d = GetMap(0, i);
        for (int j = 0; j < cols; ++j) {
            const int cx = x + j;
            uint32_t sum[3] = {0, 0, 0};
            int n = 0;
            const bool interior = cx >= 4 && cx <= sw - 5 && cy >= 4 && cy <= sh - 5;
            for (int k = 1; k <= 4; ++k) {
                const int px[4] = {cx - k, cx + k, cx, cx};
                const int py[4] = {cy, cy, cy - k, cy + k};
                for (int q = 0; q < 4; ++q) {
                    if (px[q] < 0 || px[q] >= sw || py[q] < 0 || py[q] >= sh)
                        continue;
                    unsigned short v = *source->GetMap(px[q], py[q]);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += v & masks[c];
                    ++n;
                }
            }
            if (n == 0) {
                // No neighbour inside the source: a one-pixel source gives
                // its pixel; a surface pixel too far outside the source to
                // reach it keeps its colour.
                if (cx >= 0 && cx < sw && cy >= 0 && cy < sh)
                    d[j] = *source->GetMap(cx, cy);
                continue;
            }
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
                out |= (interior ? sum[c] >> 4 : sum[c] / n) & masks[c];
            d[j] = static_cast<unsigned short>(out);
        }
    }
}

// ---------------------------------------------------------------------------
// TPackedBitmap

TPackedBitmap::TPackedBitmap(const char *name, EResourceType type)
    : resource(name, type), _m_dataSize(0), _m_imageSize(0), _m_width(0), _m_height(0), _m_pPixels(nullptr)
{
}

TPackedBitmap::~TPackedBitmap()
{
    delete[] _m_pPixels;
}

void TPackedBitmap::_clearPixels()
{
    delete[] _m_pPixels;
    _m_pPixels = nullptr;
    _m_dataSize = _m_imageSize = _m_width = _m_height = 0;
}

void TPackedBitmap::_storePixels(int width, int height, int bytesPerPixel, const unsigned char *pixels,
                                 int dataSize)
{
    _clearPixels();
    _m_width = width;
    _m_height = height;
    _m_imageSize = width * height * bytesPerPixel;
    _m_pPixels = copyPicture(pixels, _m_imageSize, dataSize, _m_dataSize);
}

// ---------------------------------------------------------------------------
// Bitmap24Bit

Bitmap24Bit::Bitmap24Bit() : TPackedBitmap(nullptr, kNone)
{
}

Bitmap24Bit::Bitmap24Bit(const char *name, int width, int height, const unsigned char *pixels, int dataSize)
    : TPackedBitmap(name, kBitmap24)
{
    import(width, height, pixels, dataSize);
}

Bitmap24Bit::Bitmap24Bit(const char *name, const char *)
    : TPackedBitmap(name, kBitmap24)
{
    importPCXFile(name);
}

void Bitmap24Bit::clear()
{
    _clearPixels();
}

void Bitmap24Bit::import(int width, int height, const unsigned char *pixels, int dataSize)
{
    _storePixels(width, height, 3, pixels, dataSize);
}

int Bitmap24Bit::importPCXFile(const char *)
{
    return 2;
}

void Bitmap24Bit::Draw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int tw, int th,
                       int pitch) const
{
    if (!_m_pPixels || _m_dataSize < _m_imageSize)
        return;
    TDrawClip c(srcX, srcY, w, h, dstX, dstY, _m_width, _m_height, tw, th);
    if (!c.ok)
        return;
    const uint32_t rm = Bitmap16Bit::red_mask, gm = Bitmap16Bit::green_mask, bm = Bitmap16Bit::blue_mask;
    for (int i = 0; i < c.h; ++i) {
        const unsigned char *s = _m_pPixels + (static_cast<size_t>(c.sy + i) * _m_width + c.sx) * 3;
        unsigned short *d = targetRow(target, pitch, c.dy + i) + c.dx;
        for (int j = 0; j < c.w; ++j, s += 3)
            d[j] = static_cast<unsigned short>(maskChannel(s[2], rm) | maskChannel(s[1], gm) | maskChannel(s[0], bm));
    }
}

void Bitmap24Bit::Draw(int srcX, int srcY, int w, int h, Bitmap16Bit *target, int dstX, int dstY) const
{
    Draw(srcX, srcY, w, h, target->GetPixels(), dstX, dstY, target->GetWidth(), target->GetHeight(),
         target->GetPitch());
}

void Bitmap24Bit::AdjustHSV(int x, int y, int w, int h, float hue, float amount, float saturation, float value)
{
    if (!_m_pPixels || _m_dataSize < _m_imageSize)
        return;
    TDrawClip c(x, y, w, h, x, y, _m_width, _m_height, _m_width, _m_height);
    if (!c.ok)
        return;
    for (int i = 0; i < c.h; ++i) {
        unsigned char *s = _m_pPixels + (static_cast<size_t>(c.sy + i) * _m_width + c.sx) * 3;
        for (int j = 0; j < c.w; ++j, s += 3)
            TPalette24::AdjustHSVTriple(s[2], s[1], s[0], hue, amount, saturation, value);
    }
}

void Bitmap24Bit::AdjustHSV(float hue, float amount, float saturation, float value)
{
    AdjustHSV(0, 0, _m_width, _m_height, hue, amount, saturation, value);
}

// ---------------------------------------------------------------------------
// Bitmap8Bit

Bitmap8Bit::Bitmap8Bit() : TPackedBitmap(nullptr, kNone)
{
}

Bitmap8Bit::Bitmap8Bit(const char *name, int width, int height, unsigned char *pixels, const TPalette24 &palette,
                       int dataSize)
    : TPackedBitmap(name, kBitmap8)
{
    import(width, height, pixels, palette, dataSize);
}

Bitmap8Bit::Bitmap8Bit(const char *name, const char *)
    : TPackedBitmap(name, kBitmap8)
{
    importPCXFile(name);
}

void Bitmap8Bit::clear()
{
    _clearPixels();
}

void Bitmap8Bit::import(int width, int height, unsigned char *pixels, const TPalette24 &palette, int dataSize)
{
    _storePixels(width, height, 1, pixels, dataSize);
    _m_palette24 = palette;
}

int Bitmap8Bit::importPCXFile(const char *)
{
    return 2;
}

int Bitmap8Bit::exportPCXFile(const char *)
{
    return _m_pPixels ? 0 : 2;
}
