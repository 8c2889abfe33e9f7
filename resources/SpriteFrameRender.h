#ifndef CV_RESOURCES_SPRITEFRAMERENDER_H
#define CV_RESOURCES_SPRITEFRAMERENDER_H

// Inside the sprite frame drawers (not for other callers): reading the
// stored runs of a frame, the description of one drawing job after
// clipping, and the seam between the portable row walkers
// (CSpriteFrame.cpp) and the vector code (CSpriteFrameVector.cpp).

#include "Palette.h"

#include <cstddef>
#include <cstdint>

namespace framerender {

inline unsigned rd16(const unsigned char *p)
{
    return p[0] | (p[1] << 8);
}

inline uint32_t rd32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One run as stored: its code (255 or 7 for literals), length and, for a
// literal run, where its bytes start.
struct TRun {
    int code;
    int len;
    const unsigned char *lit; // null for a repeated code
    const unsigned char *next;
};

inline TRun readRunGeneral(const unsigned char *p)
{
    TRun r;
    r.code = p[0];
    r.len = p[1] + 1;
    if (r.code == 255) {
        r.lit = p + 2;
        r.next = p + 2 + r.len;
    } else {
        r.lit = nullptr;
        r.next = p + 2;
    }
    return r;
}

inline TRun readRunByte(const unsigned char *p)
{
    TRun r;
    r.code = p[0] >> 5;
    r.len = (p[0] & 31) + 1;
    if (r.code == 7) {
        r.lit = p + 1;
        r.next = p + 1 + r.len;
    } else {
        r.lit = nullptr;
        r.next = p + 1;
    }
    return r;
}

template <bool General>
inline TRun readRun(const unsigned char *p)
{
    return General ? readRunGeneral(p) : readRunByte(p);
}

// The darkenings of the shadow codes and the blend of the alpha drawers, on
// RGB565 pixels, with the masks of the installed pixel format.
struct TShade {
    unsigned short half, quarter;
    TShade(unsigned short halfMask, unsigned short quarterMask) : half(halfMask), quarter(quarterMask) {}
    unsigned short darken34(unsigned short p) const
    {
        unsigned short q = convert565to555(p);
        return convert555to565(static_cast<unsigned short>(((q >> 1) & half) + ((q >> 2) & quarter)));
    }
    unsigned short darken12(unsigned short p) const
    {
        unsigned short q = convert565to555(p);
        return convert555to565(static_cast<unsigned short>((q >> 1) & half));
    }
    unsigned short blend(unsigned short c555, unsigned short p) const
    {
        unsigned short q = convert565to555(p);
        return convert555to565(static_cast<unsigned short>(((c555 >> 1) & half) + ((q >> 1) & half)));
    }
};

inline unsigned short *rowPtr(unsigned short *target, int pitch, int y)
{
    return reinterpret_cast<unsigned short *>(reinterpret_cast<char *>(target) + static_cast<ptrdiff_t>(y) * pitch);
}

// One clipped drawing: the frame's stored pixels from (srcX, srcY) relative
// to the crop position, cols x rows drawn pixels (every S-th source pixel
// at the smaller sizes) at (dstX, dstY) of the target.
struct TRenderJob {
    const unsigned char *data;
    int framePitch, croppedWidth;
    int srcX, srcY, cols, rows;
    unsigned short *target;
    int dstX, dstY, pitch;
    bool flipV;

    // The destination of drawn row k (its leftmost pixel, or its rightmost
    // one when mirrored).
    template <int Dir>
    unsigned short *dest(int k) const
    {
        int dstRow = flipV ? dstY + rows - 1 - k : dstY + k;
        unsigned short *d = rowPtr(target, pitch, dstRow) + dstX;
        return Dir < 0 ? d + cols - 1 : d;
    }
};

} // namespace framerender

// The vector drawers. Each returns false when it does not take the job
// (the processor lacks the instructions, vector drawing is turned off, or
// the encoding or size is one it leaves to the row walkers); the caller then
// draws it with the portable code.
namespace framevec {

// Tiles (raw and tileset frames) at step S (1, 2 or 4), palette RGB555.
bool drawTile(int S, const unsigned short *pal, int encoding, bool mirrored, const framerender::TRenderJob &j);
// Adventure-object frames: literal pixels, code 5 in flag565 when hasFlag.
bool drawAdvObj(int S, const unsigned short *pal, int encoding, bool mirrored, const framerender::TRenderJob &j,
                bool hasFlag, unsigned short flag565);

} // namespace framevec

#endif
