#ifndef CV_RESOURCES_PALETTE_H
#define CV_RESOURCES_PALETTE_H

// The internal 16-bit pixel format (RGB555), the two palette resources and
// their colour operations. Entries 0 to 9 of a palette are the special pixel
// codes of sprite frames: no colour operation but cycling touches them.

#include "resource.h"

#include <cstdint>

// Element-type bases of the internal picture format; they carry nothing.
template <class TPixel>
class TBitmapBase {
public:
    typedef TPixel TPixelType;
};

template <class TPixel, class TIndex>
class TBitmap : public TBitmapBase<TPixel> {
public:
    typedef TIndex TIndexType;
};

template <class TIndex>
class T16bppBitmapBase : public TBitmap<unsigned short, TIndex> {
public:
    static unsigned int redMask() { return 0x7C00; }
    static unsigned int greenMask() { return 0x03E0; }
    static unsigned int blueMask() { return 0x001F; }
    static int redBits() { return 5; }
    static int greenBits() { return 5; }
    static int blueBits() { return 5; }
    static int redShift() { return 10; }
    static int greenShift() { return 5; }
    static int blueShift() { return 0; }
};

// The internal format instance used throughout the program.
typedef T16bppBitmapBase<unsigned char> TInternalPixelFormat;

// A colour in the internal format (RGB555), as the 16-bit palettes hold it.
typedef unsigned short TColor;

// RGB555 to the RGB565 of drawing targets: red and green move up one bit.
inline unsigned short convert555to565(unsigned short x)
{
    return static_cast<unsigned short>(((x & 0x7FE0u) << 1) | (x & 0x001Fu));
}

// A drawing target's RGB565 pixel taken back to RGB555.
inline unsigned short convert565to555(unsigned short p)
{
    return static_cast<unsigned short>(((p >> 1) & 0x7FE0u) | (p & 0x001Fu));
}

struct TRGB {
    unsigned char red, green, blue;
};

struct TRGBA {
    unsigned char red, green, blue, alpha; // the fourth byte is ignored
};

struct tagRGBQUAD {
    unsigned char rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

class TPalette24;

// Floating-point colour helpers shared by palettes and bitmaps. A "scaled"
// channel spans 0..kColorScaleMax; hue, saturation and value are 0..1.
namespace ColorHSV {
const uint32_t kColorScaleMax = 2147483647u;
void rgbToHSV(uint32_t r, uint32_t g, uint32_t b, float &h, float &s, float &v);
// Returns false, leaving r, g, b alone, when the hue lies outside 0..1.
bool hsvToRGB(float h, float s, float v, uint32_t &r, uint32_t &g, uint32_t &b);
// The sector formula with V' given directly (used by Colorize).
bool colorizeChannels(float h, float s, float vPrime, uint32_t &r, uint32_t &g, uint32_t &b);
// Round to nearest, halves to even, into an unsigned 32-bit value.
uint32_t roundToU32(float x);
// The adjustments of one HSV triple.
void adjustHue(float &h, float hue, float amount);
float adjustFactor(float component, float factor);
// The strongest and the weakest of three channels (the value of a colour and
// the base of its saturation).
template <class T>
inline T brightest(T r, T g, T b)
{
    T mx = r > g ? r : g;
    return b > mx ? b : mx;
}
template <class T>
inline T darkest(T r, T g, T b)
{
    T mn = r < g ? r : g;
    return b < mn ? b : mn;
}
} // namespace ColorHSV

class TPalette16 : public resource {
public:
    unsigned short m_entries[256];

    TPalette16();
    explicit TPalette16(const unsigned short *entries);
    TPalette16(const TPalette24 &p, int redBits, int redShift, int greenBits, int greenShift, int blueBits, int blueShift);
    TPalette16(const TRGBA *p, int redBits, int redShift, int greenBits, int greenShift, int blueBits, int blueShift);
    TPalette16(const tagRGBQUAD *p, int redBits, int redShift, int greenBits, int greenShift, int blueBits, int blueShift);
    TPalette16(const char *name, const TPalette24 &p, int redBits, int redShift, int greenBits, int greenShift, int blueBits, int blueShift);
    explicit TPalette16(const TPalette24 &p);
    explicit TPalette16(const TRGBA *p);
    explicit TPalette16(const tagRGBQUAD *p);
    TPalette16(const char *name, const TPalette24 &p);
    TPalette16(const TPalette16 &other);
    TPalette16 &operator=(const TPalette16 &other);

    void Convert24to16(const TPalette24 &p, int redBits, int redShift, int greenBits, int greenShift, int blueBits, int blueShift);
    void ConvertRGBAto16(const TRGBA *p, int redBits, int redShift, int greenBits, int greenShift, int blueBits, int blueShift);
    void ConvertRGBQUADto16(const tagRGBQUAD *p, int redBits, int redShift, int greenBits, int greenShift, int blueBits, int blueShift);

    void Cycle(int first, int last, int steps);
    void Colorize(float hue, float saturation);
    void AdjustHue(float hue, float amount);
    void AdjustSaturation(float factor);
    void AdjustValue(float factor);
    void AdjustHSV(float hue, float amount, float saturation, float value);
    void Gray();

    unsigned short &operator[](int i) { return m_entries[i]; }
    unsigned short operator[](int i) const { return m_entries[i]; }

    static void SetPixelFormat(unsigned int red, unsigned int green, unsigned int blue);
    static uint32_t red_mask, green_mask, blue_mask;

    // One entry from 8-bit channels with the static masks.
    static unsigned short FromRGB(unsigned char r, unsigned char g, unsigned char b);
    // Scaled channels of an entry under the static masks, and back.
    static void ToScaled(unsigned short e, uint32_t &r, uint32_t &g, uint32_t &b);
    static unsigned short FromScaled(uint32_t r, uint32_t g, uint32_t b);

private:
    // The hue, saturation and value steps, each applied when its flag is set.
    void _adjust(bool doHue, float hue, float amount, bool doSaturation, float saturation, bool doValue, float value);
    void _convertWithMasks(const unsigned char *rgb, int stride, int rOff, int gOff, int bOff);
    void _convertWithBits(const unsigned char *rgb, int stride, int rOff, int gOff, int bOff,
                          int redBits, int redShift, int greenBits, int greenShift, int blueBits, int blueShift);
};

class TPalette24 : public resource {
public:
    unsigned char m_entries[256][3]; // red, green, blue

    TPalette24();
    explicit TPalette24(const unsigned char *rgb768);
    explicit TPalette24(const TRGBA *p);
    explicit TPalette24(const tagRGBQUAD *p);
    TPalette24(const TPalette24 &other);
    TPalette24 &operator=(const TPalette24 &other);

    void Cycle(int first, int last, int steps);
    void Colorize(float hue, float saturation);
    void Gray();
    void AdjustHSV(float hue, float amount, float saturation, float value);

    // The per-triple adjustment, shared with Bitmap24Bit.
    static void AdjustHSVTriple(unsigned char &r, unsigned char &g, unsigned char &b,
                                float hue, float amount, float saturation, float value);
};

// 256 entries in the internal format built from RGB triples; not a resource.
class T16bppPalette {
public:
    unsigned short m_entries[256];
    explicit T16bppPalette(const TRGB *rgb);
    static unsigned short rgbToEntry(const TRGB &c);
};

#endif
