#ifndef CV_TESTS_SUPPORT_REFERENCEDRAWER_H
#define CV_TESTS_SUPPORT_REFERENCEDRAWER_H

// Test helper (header only, no test framework): the plain reference drawer
// of sprite frames. Each pixel is decoded by walking the frame's runs and
// drawn by the documented rule of the drawer asked for (following the
// forwarding of one drawer to another for encodings it does not handle),
// so that every optimised drawer can be compared with it pixel for pixel;
// realDraw calls the real drawer with the same arguments.

#include "CSpriteFrame.h"
#include "Palette.h"

#include <cstddef>

namespace refdraw {

enum Drawer {
    dDraw, dDrawOpaque, dCreature, dCreatureColour, dCreatureAlpha, dAdvObj, dAdvObjFlag, dAdvObjFlagAlpha,
    dAdvObjShadow, dTile, dTileShadow, dSpellAlpha, dAdvFlag50, dAdvFlag25, dAdvShadow50, dAdvShadow25, dTile50,
    dTile25, kNumDrawers
};

struct Pix {
    int value;
    bool literal;
};

// Plain decoding of one pixel of the full frame, walking the runs.
inline Pix refPixel(const CSpriteFrame &f, int x, int y)
{
    x -= f.GetCroppedX();
    y -= f.GetCroppedY();
    const unsigned char *d = f.GetMap();
    if (f.GetEncodingMethod() == eEncodeRaw)
        return {d[y * f.GetPitch() + x], true};
    size_t p;
    int pos = 0;
    if (f.GetEncodingMethod() == eEncodeGeneralRLE) {
        p = d[4 * y] | d[4 * y + 1] << 8 | d[4 * y + 2] << 16 | d[4 * y + 3] << 24;
        for (;;) {
            int code = d[p], len = d[p + 1] + 1;
            if (x < pos + len)
                return code == 255 ? Pix{d[p + 2 + x - pos], true} : Pix{code, code >= 10};
            pos += len;
            p += 2 + (code == 255 ? len : 0);
        }
    }
    if (f.GetEncodingMethod() == eEncodeTilesetRLE) {
        p = d[2 * y] | d[2 * y + 1] << 8;
    } else {
        int cells = f.GetCroppedWidth() / 32, cell = x / 32;
        p = d[2 * (y * cells + cell)] | d[2 * (y * cells + cell) + 1] << 8;
        pos = cell * 32;
    }
    for (;;) {
        int code = d[p] >> 5, len = (d[p] & 31) + 1;
        if (x < pos + len)
            return code == 7 ? Pix{d[p + 1 + x - pos], true} : Pix{code, false};
        pos += len;
        p += 1 + (code == 7 ? len : 0);
    }
}

inline unsigned short to555(unsigned short p)
{
    return ((p >> 1) & 0x7FE0) | (p & 0x1F);
}
inline unsigned short to565(unsigned short c)
{
    return ((c & 0x7FE0) << 1) | (c & 0x1F);
}
inline unsigned short darken34(unsigned short p)
{
    unsigned short q = to555(p);
    return to565(((q >> 1) & 0x3DEF) + ((q >> 2) & 0x1CE7));
}
inline unsigned short darken12(unsigned short p)
{
    return to565((to555(p) >> 1) & 0x3DEF);
}
inline unsigned short blend(unsigned short c, unsigned short p)
{
    return to565(((c >> 1) & 0x3DEF) + ((to555(p) >> 1) & 0x3DEF));
}

struct Args {
    int srcX, srcY, w, h, dstX, dstY, tw, th;
    bool flipH, flipV;
    unsigned short colour;
};

// Which drawer actually handles an encoding, following the forwarding.
inline Drawer effective(Drawer d, int enc, bool &dropFlipV, bool &none)
{
    none = false;
    dropFlipV = false;
    const bool raw = enc == 0, gen = enc == 1, tile = enc == 2, adv = enc == 3;
    switch (d) {
    case dDraw:
    case dDrawOpaque:
        if (gen) return d;
        dropFlipV = true;
        if (adv) return dAdvObj;
        return dTile;
    case dCreature:
    case dCreatureColour:
        if (gen) return d;
        dropFlipV = true;
        if (adv) return d == dCreature ? dAdvObj : dAdvObjFlag;
        return dTile;
    case dCreatureAlpha:
    case dSpellAlpha:
        if (gen) return d;
        if (d == dCreatureAlpha) { none = true; return d; }
        dropFlipV = true;
        if (adv) return dAdvObjFlagAlpha; // hero alpha, no flag colour
        return dTile;
    case dAdvObj:
    case dAdvObjFlag:
        if (adv) return d;
        dropFlipV = true;
        if (gen) return d == dAdvObj ? dCreature : dCreatureColour;
        return dTile;
    case dTile:
        if (raw || tile) return d;
        dropFlipV = true;
        if (gen) return dDraw;
        return dAdvObj;
    case dTileShadow:
        none = !tile;
        return d;
    case dTile50:
    case dTile25:
        none = !(raw || tile);
        return d;
    default: // the adventure-object-only drawers
        none = !adv;
        return d;
    }
}

// The new target pixel for a frame pixel under a drawer; false: untouched.
inline bool apply(Drawer d, Pix px, unsigned short colour, const unsigned short *pal, unsigned short &t)
{
    const int v = px.value;
    if (px.literal) {
        switch (d) {
        case dAdvObjShadow: case dTileShadow: case dAdvShadow50: case dAdvShadow25:
            return false;
        case dCreatureAlpha: case dSpellAlpha: case dAdvObjFlagAlpha:
            t = blend(pal[v], t);
            return true;
        default:
            t = to565(pal[v]);
            return true;
        }
    }
    switch (d) {
    case dDraw: return false;
    case dDrawOpaque: t = to565(pal[v]); return true;
    case dCreature: case dCreatureColour: case dCreatureAlpha: {
        const bool c = colour != 0;
        if (v == 1 || (!c && v == 7)) { t = darken34(t); return true; }
        if (v == 4 || (!c && v == 6)) { t = darken12(t); return true; }
        if (c && (v == 5 || v == 6 || v == 7)) { t = to565(colour); return true; }
        return false;
    }
    case dAdvObj: case dSpellAlpha: case dTile: case dTile50: case dTile25: return false;
    case dAdvObjFlag: case dAdvFlag50: case dAdvFlag25:
        if (v == 5 && colour) { t = to565(colour); return true; }
        return false;
    case dAdvObjFlagAlpha:
        if (v == 5 && colour) { t = blend(colour, t); return true; }
        return false;
    case dAdvObjShadow: case dAdvShadow50: case dAdvShadow25:
        if (v == 1) { t = darken34(t); return true; }
        if (v == 4) { t = darken12(t); return true; }
        return false;
    case dTileShadow:
        if (v == 1 || v == 2) { t = darken34(t); return true; }
        if (v == 3 || v == 4) { t = darken12(t); return true; }
        return false;
    default: return false;
    }
}

inline int scaleOf(Drawer d)
{
    switch (d) {
    case dAdvFlag50: case dAdvShadow50: case dTile50: return 2;
    case dAdvFlag25: case dAdvShadow25: case dTile25: return 4;
    default: return 1;
    }
}

inline bool takesFlipH(Drawer d)
{
    return scaleOf(d) == 1 || d == dTile50 || d == dTile25;
}

inline bool takesFlipV(Drawer d)
{
    return d == dTile || d == dTileShadow || d == dTile50 || d == dTile25;
}

inline int ceilDiv(int a, int s)
{
    return (a + s - 1) / s;
}

inline void referenceDraw(const CSpriteFrame &f, Drawer requested, const Args &a, const unsigned short *pal,
                   unsigned short *target, int pitchPixels)
{
    bool dropFlipV, none;
    Drawer d = effective(requested, f.GetEncodingMethod(), dropFlipV, none);
    if (none)
        return;
    const int s = scaleOf(requested);
    // only these drawers take a colour; the others pass none on when they forward
    const bool coloured = requested == dCreatureColour || requested == dCreatureAlpha || requested == dAdvObjFlag ||
                          requested == dAdvObjFlagAlpha || requested == dAdvFlag50 || requested == dAdvFlag25;
    const unsigned short colour = coloured ? a.colour : 0;
    const bool flipH = takesFlipH(requested) && a.flipH;
    const bool flipV = takesFlipV(requested) && a.flipV && !dropFlipV;
    const int Ws = ceilDiv(f.GetWidth(), s), Hs = ceilDiv(f.GetHeight(), s);
    const int cx0 = ceilDiv(f.GetCroppedX(), s), cx1 = ceilDiv(f.GetCroppedX() + f.GetCroppedWidth(), s);
    const int cy0 = ceilDiv(f.GetCroppedY(), s), cy1 = ceilDiv(f.GetCroppedY() + f.GetCroppedHeight(), s);
    for (int i = 0; i < a.h; ++i)
        for (int j = 0; j < a.w; ++j) {
            int tx = a.dstX + j, ty = a.dstY + i;
            if (tx < 0 || ty < 0 || tx >= a.tw || ty >= a.th)
                continue;
            int sx = a.srcX + j, sy = a.srcY + i;
            if (flipH) sx = Ws - 1 - sx;
            if (flipV) sy = Hs - 1 - sy;
            if (sx < cx0 || sx >= cx1 || sy < cy0 || sy >= cy1)
                continue;
            Pix px = refPixel(f, sx * s, sy * s);
            apply(d, px, colour, pal, target[ty * pitchPixels + tx]);
        }
}

inline void realDraw(const CSpriteFrame &f, Drawer d, const Args &a, const TPalette16 &pal, unsigned short *t, int pitch)
{
    switch (d) {
    case dDraw: f.Draw(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, true); break;
    case dDrawOpaque: f.Draw(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, false); break;
    case dCreature: f.DrawCreature(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, 0); break;
    case dCreatureColour: f.DrawCreature(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, a.colour); break;
    case dCreatureAlpha: f.DrawCreatureAlpha(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, a.colour); break;
    case dAdvObj: f.DrawAdvObj(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH); break;
    case dAdvObjFlag: f.DrawAdvObjWithFlag(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.colour, a.flipH); break;
    case dAdvObjFlagAlpha: f.DrawAdvObjWithFlagAlpha(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.colour, a.flipH); break;
    case dAdvObjShadow: f.DrawAdvObjShadow(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH); break;
    case dTile: f.DrawTile(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, a.flipV); break;
    case dTileShadow: f.DrawTileShadow(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, a.flipV); break;
    case dSpellAlpha: f.DrawSpellEffect(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, true); break;
    case dAdvFlag50: f.DrawAdvObjWithFlagScaled50(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.colour); break;
    case dAdvFlag25: f.DrawAdvObjWithFlagScaled25(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.colour); break;
    case dAdvShadow50: f.DrawAdvObjShadowScaled50(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal); break;
    case dAdvShadow25: f.DrawAdvObjShadowScaled25(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal); break;
    case dTile50: f.DrawTileScaled50(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, a.flipV); break;
    case dTile25: f.DrawTileScaled25(a.srcX, a.srcY, a.w, a.h, t, a.dstX, a.dstY, a.tw, a.th, pitch, pal, a.flipH, a.flipV); break;
    default: break;
    }
}

} // namespace refdraw

#endif
