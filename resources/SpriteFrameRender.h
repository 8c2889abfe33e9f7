#ifndef CV_RESOURCES_SPRITEFRAMERENDER_H
#define CV_RESOURCES_SPRITEFRAMERENDER_H

// Inside the sprite frame drawers (not for other callers): reading the
// stored runs of a frame, the description of one drawing job after
// clipping, and the seam between the portable row walkers
// (CSpriteFrame.cpp) and the vector code (CSpriteFrameVector.cpp).

#include "Palette.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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

// Rows of a kept object image (CSprite's images of adventure-object frames:
// 0x100 | index, 0x200 | code or 0 per pixel) over a target: rows rows of n
// pixels (N when N is not 0: the whole rows of a 32, 16 or 8 pixel cell),
// from v (stride pixels apart) to d (pitch bytes apart). Object rows paint
// the literal pixels in their colours of pal565 (256 entries) and the flag
// pixels (code 5) in flag565 when hasFlag, leaving the rest; shadow rows
// darken the pixels of code 1 to three quarters and those of code 4 to one
// half. They are inlined where they are used, so that the vector paths
// compile them for their instructions.
template <int N, bool hasFlag>
inline __attribute__((always_inline)) void objectImageRows(unsigned short *d, int pitch, const unsigned short *v,
                                                           const unsigned short *pal565, ptrdiff_t stride, int rows,
                                                           int n, unsigned short flag565)
{
    if (N)
        n = N;
    for (int r = 0; r < rows; ++r, v += stride, d = rowPtr(d, pitch, 1))
        for (int k = 0; k < n; ++k) {
            const unsigned short x = v[k];
            if (x & 0x100)
                d[k] = pal565[x & 0xFF];
            else if (hasFlag && x == (0x200 | 5))
                d[k] = flag565;
        }
}

template <int N>
inline __attribute__((always_inline)) void shadowImageRows(unsigned short *d, int pitch, const unsigned short *v,
                                                           ptrdiff_t stride, int rows, int n, const TShade &shade)
{
    if (N)
        n = N;
    for (int r = 0; r < rows; ++r, v += stride, d = rowPtr(d, pitch, 1))
        for (int k = 0; k < n; ++k) {
            const unsigned short px = d[k];
            const unsigned short m34 = v[k] == (0x200 | 1) ? 0xFFFF : 0;
            const unsigned short m12 = v[k] == (0x200 | 4) ? 0xFFFF : 0;
            d[k] = static_cast<unsigned short>((px & ~(m34 | m12)) | (shade.darken34(px) & m34) |
                                               (shade.darken12(px) & m12));
        }
}

// One drawing of an object image's rows, as above: its shadow, or its body
// with the flag colour flag (RGB555; 0 for none).
struct TImageRowsJob {
    bool shadow;
    unsigned short flag;
    unsigned short *d;
    int pitch;
    const unsigned short *v;
    const unsigned short *pal565; // the palette of the literal pixels (unused for a shadow)
    ptrdiff_t stride;
    int rows, n;
    TShade shade;
};

template <int N>
inline __attribute__((always_inline)) void imageRows(const TImageRowsJob &j)
{
    if (j.shadow)
        shadowImageRows<N>(j.d, j.pitch, j.v, j.stride, j.rows, j.n, j.shade);
    else if (j.flag != 0)
        objectImageRows<N, true>(j.d, j.pitch, j.v, j.pal565, j.stride, j.rows, j.n, convert555to565(j.flag));
    else
        objectImageRows<N, false>(j.d, j.pitch, j.v, j.pal565, j.stride, j.rows, j.n, 0);
}

// The rows of any width, whole cell rows in fixed widths.
inline __attribute__((always_inline)) void imageRowsOfAnyWidth(const TImageRowsJob &j)
{
    switch (j.n) {
    case 32: imageRows<32>(j); break;
    case 16: imageRows<16>(j); break;
    case 8: imageRows<8>(j); break;
    default: imageRows<0>(j); break;
    }
}

// n pixels of an image coloured: px[k] gets entry idx[k] of pal565 (256
// entries), and with a mask, only where mask[k] is 0xFFFF (0 elsewhere).
inline void colourIndices(const unsigned short *pal565, const unsigned char *idx, const unsigned short *mask,
                          unsigned short *px, size_t n)
{
    if (mask)
        for (size_t k = 0; k < n; ++k)
            px[k] = static_cast<unsigned short>(pal565[idx[k]] & mask[k]);
    else
        for (size_t k = 0; k < n; ++k)
            px[k] = pal565[idx[k]];
}

// Where the rows of a general or tileset run-length frame reach a column,
// so that a drawing that starts far into its rows (a mirrored one starts at
// their far end) does not walk every run before it: for each distinct row
// (rows that start at one offset share their runs), the place of every
// kRuns-th run. It holds about one mark per kRuns runs of the distinct rows,
// so no more than the stored bytes, and a row reaches any column in a
// binary search and fewer than kRuns runs.
struct TRowSeek {
    enum { kRuns = 4 };
    // Columns from which a drawing looks its rows up here (before them the
    // walk is as short as the lookup).
    enum { kFromColumn = 64 };
    struct TMark {
        uint32_t off; // the run's first byte, counted from the data
        int32_t pos;  // its first pixel
    };
    std::vector<uint32_t> rowOf; // row -> its distinct row
    std::vector<uint32_t> first; // distinct row -> its first mark; one more at the end
    std::vector<TMark> marks;

    // The run of the row (its first byte, and its first pixel in *pos) from
    // which column x is reached: at or before x, fewer than kRuns runs away.
    const unsigned char *find(const unsigned char *data, const unsigned char *rowStart, int row, int x,
                              int *pos) const
    {
        const uint32_t id = rowOf[static_cast<size_t>(row)];
        const TMark *b = marks.data() + first[id], *e = marks.data() + first[id + 1];
        // the last mark at or before x
        while (b < e) {
            const TMark *m = b + (e - b) / 2;
            if (m->pos <= x)
                b = m + 1;
            else
                e = m;
        }
        if (b == marks.data() + first[id]) {
            *pos = 0;
            return rowStart;
        }
        *pos = b[-1].pos;
        return data + b[-1].off;
    }
};

// One clipped drawing: the frame's stored pixels from (srcX, srcY) relative
// to the crop position, cols x rows drawn pixels (every S-th source pixel
// at the smaller sizes) at (dstX, dstY) of the target.
struct TRenderJob {
    const unsigned char *data;
    // The frame's index of its rows (general and tileset runs), when the
    // drawing starts far enough into them to look it up; else null.
    const TRowSeek *seek = nullptr;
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
// The rows of a kept object image.
bool drawImageRows(const framerender::TImageRowsJob &j);
// framerender::colourIndices.
bool colourIndices(const unsigned short *pal565, const unsigned char *idx, const unsigned short *mask,
                   unsigned short *px, size_t n);

} // namespace framevec

#endif
