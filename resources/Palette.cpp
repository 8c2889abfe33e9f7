#include "Palette.h"

#include <cmath>
#include <cstring>

uint32_t TPalette16::red_mask = 0;
uint32_t TPalette16::green_mask = 0;
uint32_t TPalette16::blue_mask = 0;

namespace {

const EResourceType kPaletteType = static_cast<EResourceType>(96);
const EResourceType kNoType = static_cast<EResourceType>(0);
const uint32_t kM = ColorHSV::kColorScaleMax;
const uint32_t k24Scale = kM / 255u; // 8421504

// ((c * u) >> 8) & m with u the bit just above the mask.
inline uint32_t maskChannel(unsigned char c, uint32_t m)
{
    uint32_t u = (m << 1) & ~m;
    return ((static_cast<uint32_t>(c) * u) >> 8) & m;
}

inline uint32_t bitsChannel(unsigned char c, int bits, int shift)
{
    if (bits <= 0)
        return 0;
    if (bits > 8)
        bits = 8;
    return (static_cast<uint32_t>(c) >> (8 - bits)) << shift;
}

inline uint32_t scaleOf(uint32_t mask)
{
    return mask ? kM / mask : 0;
}

template <class T>
void rotate(T *entries, int first, int last, int steps)
{
    if (steps > 0) {
        for (int s = 0; s < steps; ++s) {
            T keep = entries[first];
            std::memmove(&entries[first], &entries[first + 1], sizeof(T) * (last - first));
            entries[last] = keep;
        }
    } else {
        for (int s = 0; s < -steps; ++s) {
            T keep = entries[last];
            std::memmove(&entries[first + 1], &entries[first], sizeof(T) * (last - first));
            entries[first] = keep;
        }
    }
}

} // namespace

namespace ColorHSV {

uint32_t roundToU32(float x)
{
    if (!(x > 0.0f))
        return 0;
    if (x >= 4294967295.0f)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(std::llrint(x)); // current mode: nearest, halves to even
}

void rgbToHSV(uint32_t r, uint32_t g, uint32_t b, float &h, float &s, float &v)
{
    uint32_t mx = ColorHSV::brightest(r, g, b);
    uint32_t mn = ColorHSV::darkest(r, g, b);
    v = static_cast<float>(mx) / static_cast<float>(kM);
    s = mx ? static_cast<float>(mx - mn) / static_cast<float>(mx) : 0.0f;
    if (mx == mn) {
        h = 0.0f;
        return;
    }
    float d = static_cast<float>(mx - mn);
    float rc = static_cast<float>(mx - r) / d;
    float gc = static_cast<float>(mx - g) / d;
    float bc = static_cast<float>(mx - b) / d;
    if (r == mx)
        h = (bc - gc) / 6.0f;
    else if (g == mx)
        h = (rc - bc) / 6.0f + 1.0f / 3.0f;
    else
        h = (gc - rc) / 6.0f + 2.0f / 3.0f;
    if (h < 0.0f)
        h += 1.0f;
}

bool colorizeChannels(float h, float s, float vp, uint32_t &r, uint32_t &g, uint32_t &b)
{
    if (!(h >= 0.0f)) // negative hue (or NaN): no sector
        return false;
    float h6 = h * 6.0f;
    int sector = static_cast<int>(h6);
    if (sector < 0 || sector > 5)
        return false;
    float f = std::fmod(h6, 1.0f);
    float p = (1.0f - s) * vp;
    float q = (1.0f - s * f) * vp;
    float t = (1.0f - (1.0f - f) * s) * vp;
    float rr, gg, bb;
    switch (sector) {
    case 0: rr = vp; gg = t; bb = p; break;
    case 1: rr = q; gg = vp; bb = p; break;
    case 2: rr = p; gg = vp; bb = t; break;
    case 3: rr = p; gg = q; bb = vp; break;
    case 4: rr = t; gg = p; bb = vp; break;
    default: rr = vp; gg = p; bb = q; break;
    }
    r = roundToU32(rr);
    g = roundToU32(gg);
    b = roundToU32(bb);
    return true;
}

bool hsvToRGB(float h, float s, float v, uint32_t &r, uint32_t &g, uint32_t &b)
{
    if (s == 0.0f) {
        r = g = b = roundToU32(static_cast<float>(kM) * v);
        return true;
    }
    return colorizeChannels(h, s, static_cast<float>(kM) * v, r, g, b);
}

void adjustHue(float &h, float hue, float amount)
{
    float d = hue - h;
    h = h + amount * d;
    if (std::fabs(d) > 0.5f) {
        // the other way round the colour circle is shorter
        if (d > 0.0f)
            h = h + 1.0f - amount;
        else
            h = h + amount;
        if (h >= 1.0f)
            h = h - 1.0f;
    }
}

float adjustFactor(float c, float factor)
{
    if (factor <= 1.0f)
        return c * factor;
    return 1.0f - (1.0f - c) / factor;
}

} // namespace ColorHSV

// ---------------------------------------------------------------------------
// TPalette16

void TPalette16::SetPixelFormat(unsigned int red, unsigned int green, unsigned int blue)
{
    red_mask = red;
    green_mask = green;
    blue_mask = blue;
}

unsigned short TPalette16::FromRGB(unsigned char r, unsigned char g, unsigned char b)
{
    return static_cast<unsigned short>(maskChannel(r, red_mask) | maskChannel(g, green_mask) | maskChannel(b, blue_mask));
}

void TPalette16::ToScaled(unsigned short e, uint32_t &r, uint32_t &g, uint32_t &b)
{
    r = (e & red_mask) * scaleOf(red_mask);
    g = (e & green_mask) * scaleOf(green_mask);
    b = (e & blue_mask) * scaleOf(blue_mask);
}

unsigned short TPalette16::FromScaled(uint32_t r, uint32_t g, uint32_t b)
{
    uint32_t kr = scaleOf(red_mask), kg = scaleOf(green_mask), kb = scaleOf(blue_mask);
    uint32_t e = (kr ? (r / kr) & red_mask : 0) | (kg ? (g / kg) & green_mask : 0) | (kb ? (b / kb) & blue_mask : 0);
    return static_cast<unsigned short>(e);
}

TPalette16::TPalette16() : resource(nullptr, kNoType)
{
    std::memset(m_entries, 0, sizeof m_entries);
}

TPalette16::TPalette16(const unsigned short *entries) : resource(nullptr, kNoType)
{
    std::memcpy(m_entries, entries, sizeof m_entries);
}

TPalette16::TPalette16(const TPalette24 &p, int rb, int rs, int gb, int gs, int bb, int bs) : resource(nullptr, kNoType)
{
    Convert24to16(p, rb, rs, gb, gs, bb, bs);
}

TPalette16::TPalette16(const TRGBA *p, int rb, int rs, int gb, int gs, int bb, int bs) : resource(nullptr, kNoType)
{
    ConvertRGBAto16(p, rb, rs, gb, gs, bb, bs);
}

TPalette16::TPalette16(const tagRGBQUAD *p, int rb, int rs, int gb, int gs, int bb, int bs) : resource(nullptr, kNoType)
{
    ConvertRGBQUADto16(p, rb, rs, gb, gs, bb, bs);
}

TPalette16::TPalette16(const char *name, const TPalette24 &p, int rb, int rs, int gb, int gs, int bb, int bs)
    : resource(name, kPaletteType)
{
    Convert24to16(p, rb, rs, gb, gs, bb, bs);
}

TPalette16::TPalette16(const TPalette24 &p) : resource(nullptr, kNoType)
{
    _convertWithMasks(&p.m_entries[0][0], 3, 0, 1, 2);
}

TPalette16::TPalette16(const TRGBA *p) : resource(nullptr, kNoType)
{
    _convertWithMasks(&p[0].red, 4, 0, 1, 2);
}

TPalette16::TPalette16(const tagRGBQUAD *p) : resource(nullptr, kNoType)
{
    _convertWithMasks(&p[0].rgbBlue, 4, 2, 1, 0);
}

TPalette16::TPalette16(const char *name, const TPalette24 &p) : resource(name, kPaletteType)
{
    _convertWithMasks(&p.m_entries[0][0], 3, 0, 1, 2);
}

TPalette16::TPalette16(const TPalette16 &other) : resource(nullptr, kNoType)
{
    std::memcpy(m_entries, other.m_entries, sizeof m_entries);
}

TPalette16 &TPalette16::operator=(const TPalette16 &other)
{
    if (this != &other)
        std::memcpy(m_entries, other.m_entries, sizeof m_entries);
    return *this;
}

void TPalette16::_convertWithMasks(const unsigned char *rgb, int stride, int rOff, int gOff, int bOff)
{
    for (int i = 0; i < 256; ++i) {
        const unsigned char *e = rgb + i * stride;
        m_entries[i] = FromRGB(e[rOff], e[gOff], e[bOff]);
    }
}

void TPalette16::_convertWithBits(const unsigned char *rgb, int stride, int rOff, int gOff, int bOff,
                                  int rb, int rs, int gb, int gs, int bb, int bs)
{
    for (int i = 0; i < 256; ++i) {
        const unsigned char *e = rgb + i * stride;
        m_entries[i] = static_cast<unsigned short>(bitsChannel(e[rOff], rb, rs) | bitsChannel(e[gOff], gb, gs) |
                                                   bitsChannel(e[bOff], bb, bs));
    }
}

void TPalette16::Convert24to16(const TPalette24 &p, int rb, int rs, int gb, int gs, int bb, int bs)
{
    _convertWithBits(&p.m_entries[0][0], 3, 0, 1, 2, rb, rs, gb, gs, bb, bs);
}

void TPalette16::ConvertRGBAto16(const TRGBA *p, int rb, int rs, int gb, int gs, int bb, int bs)
{
    _convertWithBits(&p[0].red, 4, 0, 1, 2, rb, rs, gb, gs, bb, bs);
}

void TPalette16::ConvertRGBQUADto16(const tagRGBQUAD *p, int rb, int rs, int gb, int gs, int bb, int bs)
{
    _convertWithBits(&p[0].rgbBlue, 4, 2, 1, 0, rb, rs, gb, gs, bb, bs);
}

void TPalette16::Cycle(int first, int last, int steps)
{
    rotate(m_entries, first, last, steps);
}

void TPalette16::Colorize(float hue, float saturation)
{
    for (int i = 10; i < 256; ++i) {
        uint32_t r, g, b;
        ToScaled(m_entries[i], r, g, b);
        uint32_t mx = ColorHSV::brightest(r, g, b);
        if (ColorHSV::colorizeChannels(hue, saturation, static_cast<float>(mx), r, g, b))
            m_entries[i] = FromScaled(r, g, b);
    }
}

// The single adjustments apply their step whatever the sign of the argument
// (a negative factor or amount is the caller's choice); only AdjustHSV uses
// a negative argument to mean "leave this component alone".
void TPalette16::AdjustHue(float hue, float amount)
{
    _adjust(true, hue, amount, false, 0.0f, false, 0.0f);
}

void TPalette16::AdjustSaturation(float factor)
{
    _adjust(false, 0.0f, 0.0f, true, factor, false, 0.0f);
}

void TPalette16::AdjustValue(float factor)
{
    _adjust(false, 0.0f, 0.0f, false, 0.0f, true, factor);
}

void TPalette16::AdjustHSV(float hue, float amount, float saturation, float value)
{
    _adjust(amount >= 0.0f, hue, amount, saturation >= 0.0f, saturation, value >= 0.0f, value);
}

void TPalette16::_adjust(bool doHue, float hue, float amount, bool doSaturation, float saturation, bool doValue,
                         float value)
{
    for (int i = 10; i < 256; ++i) {
        uint32_t r, g, b;
        ToScaled(m_entries[i], r, g, b);
        float h, s, v;
        ColorHSV::rgbToHSV(r, g, b, h, s, v);
        if (doHue)
            ColorHSV::adjustHue(h, hue, amount);
        if (doSaturation)
            s = ColorHSV::adjustFactor(s, saturation);
        if (doValue)
            v = ColorHSV::adjustFactor(v, value);
        if (ColorHSV::hsvToRGB(h, s, v, r, g, b))
            m_entries[i] = FromScaled(r, g, b);
    }
}

void TPalette16::Gray()
{
    for (int i = 10; i < 256; ++i) {
        uint32_t r, g, b;
        ToScaled(m_entries[i], r, g, b);
        uint32_t mx = ColorHSV::brightest(r, g, b);
        m_entries[i] = FromScaled(mx, mx, mx);
    }
}

// ---------------------------------------------------------------------------
// TPalette24

TPalette24::TPalette24() : resource(nullptr, kNoType)
{
    std::memset(m_entries, 0, sizeof m_entries);
}

TPalette24::TPalette24(const unsigned char *rgb768) : resource(nullptr, kNoType)
{
    std::memcpy(m_entries, rgb768, sizeof m_entries);
}

TPalette24::TPalette24(const TRGBA *p) : resource(nullptr, kNoType)
{
    for (int i = 0; i < 256; ++i) {
        m_entries[i][0] = p[i].red;
        m_entries[i][1] = p[i].green;
        m_entries[i][2] = p[i].blue;
    }
}

TPalette24::TPalette24(const tagRGBQUAD *p) : resource(nullptr, kNoType)
{
    for (int i = 0; i < 256; ++i) {
        m_entries[i][0] = p[i].rgbRed;
        m_entries[i][1] = p[i].rgbGreen;
        m_entries[i][2] = p[i].rgbBlue;
    }
}

TPalette24::TPalette24(const TPalette24 &other) : resource(nullptr, kNoType)
{
    std::memcpy(m_entries, other.m_entries, sizeof m_entries);
}

TPalette24 &TPalette24::operator=(const TPalette24 &other)
{
    if (this != &other)
        std::memcpy(m_entries, other.m_entries, sizeof m_entries);
    return *this;
}

namespace {
struct Triple {
    unsigned char c[3];
};
} // namespace

void TPalette24::Cycle(int first, int last, int steps)
{
    rotate(reinterpret_cast<Triple *>(&m_entries[0][0]), first, last, steps);
}

void TPalette24::Colorize(float hue, float saturation)
{
    for (int i = 10; i < 256; ++i) {
        unsigned char *e = m_entries[i];
        unsigned char mx = ColorHSV::brightest(e[0], e[1], e[2]);
        uint32_t r, g, b;
        if (ColorHSV::colorizeChannels(hue, saturation, static_cast<float>(mx), r, g, b)) {
            e[0] = static_cast<unsigned char>(r);
            e[1] = static_cast<unsigned char>(g);
            e[2] = static_cast<unsigned char>(b);
        }
    }
}

void TPalette24::Gray()
{
    for (int i = 10; i < 256; ++i) {
        unsigned char *e = m_entries[i];
        unsigned char mx = ColorHSV::brightest(e[0], e[1], e[2]);
        e[0] = e[1] = e[2] = mx;
    }
}

void TPalette24::AdjustHSVTriple(unsigned char &R, unsigned char &G, unsigned char &B, float hue, float amount,
                                 float saturation, float value)
{
    uint32_t r = R * k24Scale, g = G * k24Scale, b = B * k24Scale;
    float h, s, v;
    ColorHSV::rgbToHSV(r, g, b, h, s, v);
    if (amount >= 0.0f)
        ColorHSV::adjustHue(h, hue, amount);
    if (value >= 0.0f)
        v = ColorHSV::adjustFactor(v, value);
    if (saturation >= 0.0f) {
        if (saturation <= 1.0f)
            s = s * saturation;
        else if (v > 0.75f && s < 0.25f)
            s = (1.0f - v) * saturation * 4.0f * s; // near-white stays near white
        else
            s = 1.0f - (1.0f - s) / saturation;
    }
    if (ColorHSV::hsvToRGB(h, s, v, r, g, b)) {
        R = static_cast<unsigned char>(r / k24Scale);
        G = static_cast<unsigned char>(g / k24Scale);
        B = static_cast<unsigned char>(b / k24Scale);
    }
}

void TPalette24::AdjustHSV(float hue, float amount, float saturation, float value)
{
    for (int i = 10; i < 256; ++i)
        AdjustHSVTriple(m_entries[i][0], m_entries[i][1], m_entries[i][2], hue, amount, saturation, value);
}

// ---------------------------------------------------------------------------
// T16bppPalette

unsigned short T16bppPalette::rgbToEntry(const TRGB &c)
{
    typedef TInternalPixelFormat F;
    return static_cast<unsigned short>(((c.red >> (8 - F::redBits())) << F::redShift()) |
                                       ((c.green >> (8 - F::greenBits())) << F::greenShift()) |
                                       ((c.blue >> (8 - F::blueBits())) << F::blueShift()));
}

T16bppPalette::T16bppPalette(const TRGB *rgb)
{
    for (int i = 0; i < 256; ++i)
        m_entries[i] = rgbToEntry(rgb[i]);
}
