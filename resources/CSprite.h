#ifndef CV_RESOURCES_CSPRITE_H
#define CV_RESOURCES_CSPRITE_H

// A game sprite as stored in a ".def" member: a kind, a full size, a palette
// and the sequence slots of its kind, each an ordered list of frames. The
// frames are cached resources shared by name; a sequence does not own them.

#include "Bitmap.h"
#include "CSpriteFrame.h"
#include "Palette.h"
#include "resource.h"

#include <cstddef>
#include <vector>

class CSequence {
public:
    CSequence();
    explicit CSequence(int capacity);
    ~CSequence();

    // Each returns the new frame count, or 0 (nothing added) when full.
    int AddFrame(CSpriteFrame *frame);
    int AddFrame(const char *name);
    int AddFrame(const char *name, int width, int height, unsigned char *data, int dataSize, TEncodingMethod encoding);
    int AddFrame(const char *name, int width, int height, unsigned char *data, int dataSize, TEncodingMethod encoding,
                 int croppedWidth, int croppedHeight, int cropX, int cropY);

    int GetNumFrames() const { return m_numFrames; }
    int GetCapacity() const { return m_capacity; }
    CSpriteFrame *GetFrame(int i) const { return m_frames[i]; }
    // The frame array (GetCapacity() places, fixed for the sequence's life).
    CSpriteFrame *const *GetFrames() const { return m_frames; }

private:
    CSequence(const CSequence &) = delete;
    CSequence &operator=(const CSequence &) = delete;
    int _append(CSpriteFrame *frame, bool owned);

    int m_numFrames;
    int m_capacity;
    CSpriteFrame **m_frames;
    // Frames a sequence built itself are not in the resource cache; the
    // sequence deletes them.
    bool *m_owned;
};

// Where a sprite being decoded gets and leaves its frames (the resource
// manager's cache, or a private one).
class TSpriteFrameStore {
public:
    virtual ~TSpriteFrameStore() {}
    // The stored frame of that name with one reference added, or null. A
    // stored resource of that name that is not a frame throws TRuntimeError.
    virtual CSpriteFrame *Find(const char *name) = 0;
    // Takes a new frame in, adding the caller's reference.
    virtual void Add(CSpriteFrame *frame) = 0;
    // Gives one reference back.
    virtual void Release(CSpriteFrame *frame) = 0;
    // Another entry's name for a frame the caller built (its entry points at
    // the same block, and the store held nothing under that name): adds one
    // reference, and where the store can, the frame is found by that name
    // too from now on (a name the store holds already keeps what it holds).
    virtual void AddName(CSpriteFrame *frame, const char *name)
    {
        (void)name;
        frame->AddRef();
    }
};

// How a decoded palette becomes 16-bit: the installed bits and shifts.
struct TSpritePixelFormat {
    int redBits, redShift, greenBits, greenShift, blueBits, blueShift;
    bool saturate; // the saturated-graphics adjustment
};

class CSprite : public resource {
public:
    CSprite();
    CSprite(const char *name, int kind, int width, int height);
    ~CSprite() override;

    // Builds a sprite from a whole ".def" member. A damaged member throws
    // TRuntimeError; every frame reference taken so far is given back first.
    // Each entry takes one reference of its frame: the frame the store holds
    // under the entry's name, whatever block the entry points at; for the
    // names the store does not hold, one frame per distinct block offset,
    // built from that block and found by each of those names from then on.
    // Whether a member is refused depends on the member alone: one whose
    // blocks at distinct offsets, header and data taken together, hold more
    // bytes than the member (its blocks overlap), or one with a damaged
    // block, is refused whatever the store holds.
    static CSprite *Decode(const char *name, const unsigned char *data, size_t size, TSpriteFrameStore &frames,
                           const TSpritePixelFormat &format);

    // Frees the sequences, palettes and slot arrays; the sprite then has no
    // slots (GetNumSeqs() is 0) and no palette.
    void clear();
    void AllocateSeq(int slot, int capacity);
    int AddFrame(int slot, CSpriteFrame *frame);
    int AddFrame(int slot, const char *name);
    int AddFrame(int slot, const char *name, int width, int height, unsigned char *data, int dataSize,
                 TEncodingMethod encoding);
    int AddFrame(int slot, const char *name, int width, int height, unsigned char *data, int dataSize,
                 TEncodingMethod encoding, int croppedWidth, int croppedHeight, int cropX, int cropY);

    void SetPalette(const unsigned short *entries);
    void SetPalette(const TPalette16 &palette);
    void SetPalette(const TPalette24 &palette);
    void ResetPalette();
    // Writing the palette through this pointer: the images drawn after the
    // next palette call see the change (the call marks the sprite's palette
    // in the drawing format as out of date), so take the pointer afresh for
    // every change.
    unsigned short *GetPalette()
    {
        ++_m_paletteStamp;
        return _m_pPalette ? _m_pPalette->m_entries : nullptr;
    }
    const unsigned short *GetPalette() const { return _m_pPalette ? _m_pPalette->m_entries : nullptr; }
    TPalette24 *GetPalette24() { return _m_pPalette24; }
    const TPalette24 *GetPalette24() const { return _m_pPalette24; }
    // Entry i of the palette; 0 while the sprite has no palette.
    unsigned short GetPaletteColor(unsigned char i) const { return _m_pPalette ? _m_pPalette->m_entries[i] : 0; }
    void ColorCycle(int first, int last, int steps);

    int GetWidth() const { return _m_width; }
    int GetHeight() const { return _m_height; }
    int GetNumSeqs() const { return _m_numSeqs; }
    bool IsValidSeq(int slot) const { return slot >= 0 && slot < _m_numSeqs && _m_pSeqValid[slot] != 0; }
    // 0 for a slot not in use.
    int GetNumFrames(int slot = 0) const { return IsValidSeq(slot) ? _m_pSequences[slot]->GetNumFrames() : 0; }
    CSequence *GetSequence(int slot) const { return _m_pSequences[slot]; }
    CSpriteFrame *GetFrame(int slot, int frame) const { return _m_pSequences[slot]->GetFrame(frame); }
    int GetCroppedX(int slot, int frame) const { return GetFrame(slot, frame)->GetCroppedX(); }
    int GetCroppedY(int slot, int frame) const { return GetFrame(slot, frame)->GetCroppedY(); }
    int GetCroppedWidth(int slot, int frame) const { return GetFrame(slot, frame)->GetCroppedWidth(); }
    int GetCroppedHeight(int slot, int frame) const { return GetFrame(slot, frame)->GetCroppedHeight(); }

    static void SetPixelFormat(unsigned int red, unsigned int green, unsigned int blue);
    static int GetSpriteType(const char *name);
    static const char *GetSpriteTypeName(int kind);
    static int GetNumSeqs(int kind);
    static int GetSequenceID(int kind, const char *name);
    static const char *GetSequenceName(int kind, int slot);

#define CV_SPRITE_RECT int srcX, int srcY, int w, int h
#define CV_SPRITE_RAW unsigned short *target, int dstX, int dstY, int targetWidth, int targetHeight, int pitch
#define CV_SPRITE_BMP Bitmap16Bit *target, int dstX, int dstY

    // Drawing: pick a frame, draw it with the sprite's palette. Slot and
    // frame numbers are not checked (keep them below the counts).
    void Draw(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool transparent) const;
    void Draw(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool transparent) const;
    void DrawCreature(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, unsigned short colour) const;
    void DrawCreature(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, unsigned short colour) const;
    void DrawCreatureAlpha(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH,
                           unsigned short colour) const;
    void DrawCreatureAlpha(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH,
                           unsigned short colour) const;
    void DrawAdvObj(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const;
    void DrawAdvObj(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const;
    void DrawAdvObjWithFlag(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, unsigned short flag, bool flipH) const;
    void DrawAdvObjWithFlag(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, unsigned short flag, bool flipH) const;
    void DrawAdvObjWithFlagAlpha(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, unsigned short flag, bool flipH) const;
    void DrawAdvObjWithFlagAlpha(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, unsigned short flag, bool flipH) const;
    void DrawAdvObjShadow(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const;
    void DrawAdvObjShadow(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const;
    void DrawPointer(int frame, CV_SPRITE_RAW, bool flipH) const;
    void DrawPointer(int frame, CV_SPRITE_BMP, bool flipH) const;
    void DrawInterface(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const;
    void DrawInterface(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const;
    void DrawTile(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const;
    void DrawTile(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const;
    // The whole frame; see CSpriteFrame's short DrawTile. The bitmap form is
    // clipped to the bitmap.
    void DrawTile(int frame, unsigned short *target, int dstX, int dstY, int pitch, bool flipH, bool flipV) const;
    void DrawTile(int frame, CV_SPRITE_BMP, bool flipH, bool flipV) const;
    void DrawTileShadow(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const;
    void DrawTileShadow(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const;
    void DrawShroudTile(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const;
    void DrawShroudTile(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const;
    void DrawHero(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const;
    void DrawHero(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const;
    void DrawHeroShadow(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const;
    void DrawHeroShadow(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const;
    void DrawHeroAlpha(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const;
    void DrawHeroAlpha(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const;
    void DrawCombatHero(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const;
    void DrawCombatHero(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const;
    void DrawSpellEffect(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool alpha) const;
    void DrawSpellEffect(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool alpha) const;
    void DrawAdvObjWithFlagScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, unsigned short flag) const;
    void DrawAdvObjWithFlagScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, unsigned short flag) const;
    void DrawAdvObjWithFlagScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, unsigned short flag) const;
    void DrawAdvObjWithFlagScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, unsigned short flag) const;
    void DrawAdvObjShadowScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW) const;
    void DrawAdvObjShadowScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP) const;
    void DrawAdvObjShadowScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW) const;
    void DrawAdvObjShadowScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP) const;
    void DrawTileScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const;
    void DrawTileScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const;
    void DrawTileScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const;
    void DrawTileScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const;

    // The tile drawers (DrawTile, DrawTileScaled50, DrawTileScaled25 into a
    // raw target) draw raw and tileset frames of at most kMaxTileImageSide
    // pixels a side from images of the frame at that size and mirroring,
    // made on first use; other frames go to the frame drawers. The object
    // drawers (DrawAdvObjWithFlag and DrawAdvObjShadow unmirrored, and their
    // Scaled50 and Scaled25 forms, into a raw target) draw adventure-object
    // frames from images of the frame at that size, made on first use.
    // Either way the pixels are those of the frame drawers. The images are
    // the frame's (see CSpriteFrame::GetDrawCache): one per frame, size and
    // mirroring, whichever sprites and names draw it; a sprite keeps nothing
    // per entry. They are coloured with the drawing sprite's palette as they
    // are drawn: an object image piece by piece; a tile image (drawn whole)
    // is coloured again only when it is drawn with a palette object other
    // than the one it was last coloured with (palettes of equal entries in
    // the drawing format are one object); a palette change itself costs its
    // 256 entries.
    enum { kMaxTileImageSide = 64 };
    // The sprite's palette in the drawing format.
    struct TDrawPalette;
    // What those images hold, over every size and mirroring: the images made
    // (tile images with pixels to draw, object images made and kept) and the
    // bytes of their pixels, masks and palette indices. The images of a
    // frame that several of the sprites draw count once.
    struct TImageUse {
        size_t tileImages = 0, tileBytes = 0;
        size_t objectImages = 0, objectBytes = 0;
    };
    TImageUse GetImageUse() const;
    static TImageUse GetImageUse(const std::vector<const CSprite *> &sprites);
    // The images' work since the program started, over every sprite: the
    // tile and object images made and the tile pixels coloured.
    struct TImageWork {
        size_t tileImagesMade = 0, objectImagesMade = 0, tilePixelsColoured = 0;
    };
    static TImageWork GetImageWork();

private:
    CSprite(const CSprite &) = delete;
    CSprite &operator=(const CSprite &) = delete;

    bool _drawTileImage(int step, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const;
    bool _drawAdvObjImage(int step, int frame, bool shadow, unsigned short flag, CV_SPRITE_RECT, CV_SPRITE_RAW) const;

    mutable TDrawPalette *_m_pDrawPalette;
    CSpriteFrame *const *_m_pFrames0; // slot 0's frame array, which the tile drawers draw (null: none)
    unsigned int _m_paletteStamp; // changes with every change of the palette
    CSequence **_m_pSequences;
    TPalette16 *_m_pPalette;
    TPalette24 *_m_pPalette24;
    int _m_numSeqs;
    int *_m_pSeqValid;
    int _m_width, _m_height;
};

#endif
