#ifndef CV_RESOURCES_CSPRITEFRAME_H
#define CV_RESOURCES_CSPRITEFRAME_H

// One picture of a sprite: 8-bit palette indices cropped to the part that is
// not empty, stored raw or in one of three run-length encodings, and the
// drawers that decode it straight into a 16-bit RGB565 target.
//
// A frame read from the game's archives is checked once with IsWellFormed()
// before anyone draws it; the drawers and GetPixel then trust the data (runs
// add up, offsets and literals lie inside the data) and check nothing.

#include "Palette.h"
#include "resource.h"

#include <algorithm>
#include <memory>

namespace framerender {
struct TRowSeek;
}

enum TEncodingMethod {
    eEncodeRaw = 0,
    eEncodeGeneralRLE = 1,
    eEncodeTilesetRLE = 2,
    eEncodeAdvObjRLE = 3,
    kNumEncodingMethods = 4
};

class CSpriteFrame : public resource {
public:
    enum { kCellWidth = 32 };

    CSpriteFrame();
    CSpriteFrame(const char *name, int width, int height, unsigned char *data, int dataSize,
                 TEncodingMethod encoding = eEncodeRaw);
    CSpriteFrame(const char *name, int width, int height, unsigned char *data, int dataSize, TEncodingMethod encoding,
                 int croppedWidth, int croppedHeight, int cropX, int cropY);
    // Frames from picture files are not supported: the frame stays empty.
    CSpriteFrame(const char *name, bool cropped);
    ~CSpriteFrame() override;

    void clear();

    void Encode(TEncodingMethod method);
    void EncodeGeneral();
    void EncodeTileset();
    void EncodeAdvObj();
    int Crop();

    int GetPixel(int x, int y) const;

    // The frame as the tile drawers sample it at step 1, 2 or 4 (100, 50 or
    // 25 per cent), unmirrored: out (ceil(width / step) x ceil(height /
    // step) values, row after row) gets 0x100 | index for each pixel those
    // drawers paint and 0 for each they leave alone. Raw and tileset frames
    // only (false for the others, out untouched).
    bool DecodeTile(int step, unsigned short *out) const;
    // Likewise for adventure-object frames as their drawers sample them
    // (unmirrored): 0x100 | index for each literal pixel, 0x200 | code for
    // each pixel of a repeated code, 0 left where nothing is stored. False
    // for the other encodings.
    bool DecodeAdvObj(int step, unsigned short *out) const;
    // The rectangle of the frame at step 1, 2 or 4 that its stored pixels
    // can reach (the drawers paint nothing outside it), in pixels at that
    // step; empty when nothing is stored.
    void GetStoredRect(int step, int *x, int *y, int *w, int *h) const;
    // DecodeAdvObj of the w x h rectangle at (x, y) of the frame at that
    // step only: out gets w x h values.
    bool DecodeAdvObj(int step, unsigned short *out, int x, int y, int w, int h) const;

    // True when the stored rectangle lies inside the frame and every row or
    // cell of the data decodes to exactly its width inside the data. Rows
    // that start at one offset are one row (checked once); distinct rows may
    // not share bytes, so the check, and the drawers' index of a row's runs,
    // cost no more than the stored bytes.
    bool IsWellFormed() const;
    // The same for a frame of these fields over these bytes, before any
    // frame is made of them.
    static bool IsWellFormed(const unsigned char *data, int dataSize, TEncodingMethod encoding, int width,
                             int height, int croppedWidth, int croppedHeight, int cropX, int cropY);

    int GetDataSize() const { return _m_dataSize; }
    int GetImageSize() const { return _m_imageSize; }
    TEncodingMethod GetEncodingMethod() const { return _m_encoding; }
    int GetWidth() const { return _m_width; }
    int GetHeight() const { return _m_height; }
    int GetCroppedWidth() const { return _m_croppedWidth; }
    int GetCroppedHeight() const { return _m_croppedHeight; }
    int GetCroppedX() const { return _m_cropX; }
    int GetCroppedY() const { return _m_cropY; }
    int GetPitch() const { return _m_pitch; }
    const unsigned char *GetMap() const { return _m_pData; }
    unsigned char *GetMap() { return _m_pData; }

    static void SetPixelFormat(unsigned int red, unsigned int green, unsigned int blue);

    // What the sprite drawers keep of this frame (its drawing images, made
    // on first use), whichever sprite draws it: one holder per frame, freed
    // with the frame and whenever its data changes.
    class TDrawCache {
    public:
        virtual ~TDrawCache() {}
    };
    TDrawCache *GetDrawCache() const { return _m_pDrawCache.get(); }
    void SetDrawCache(TDrawCache *cache) const
    {
        _m_pDrawCache.reset(cache);
        std::fill(_m_tileImages, _m_tileImages + kTileImageSlots, TTileImageRef());
    }
    // So that a tile draw reaches its image from the frame at once, what it
    // reads of the frame's tile image of each size and mirroring that the
    // holder keeps (slot 2 x size + mirrored, size 0, 1, 2 for full, half
    // and quarter size): the colours it is in (the drawers' palette object;
    // null until made and coloured, and again whenever the holder changes),
    // its pixels and their mask, and its size.
    struct TTileImageRef {
        const void *colours = nullptr;
        const unsigned short *pixels = nullptr; // width x height, then for a masked image its mask
        unsigned char width = 0, height = 0;
        bool masked = false;
    };
    enum { kTileImageSlots = 6 };
    const TTileImageRef &GetTileImage(int slot) const { return _m_tileImages[slot]; }
    void SetTileImage(int slot, const TTileImageRef &image) const { _m_tileImages[slot] = image; }

    // The drawers of tiles and adventure objects take vector code
    // (CSpriteFrameVector.cpp) where the processor has AVX-512, unless the
    // environment sets CV_GFX_NO_VECTOR (to anything but "0") or it is
    // turned off here; otherwise the portable code draws the same pixels.
    static bool VectorDrawingSupported(); // the processor has the instructions
    static bool VectorDrawingInUse();     // supported and not turned off
    static void EnableVectorDrawing(bool enable);
    static unsigned short GetHalfMask() { return _s_halfMask; }
    static unsigned short GetQuarterMask() { return _s_quarterMask; }

    // Not supported: print a note and return 2 (nothing read).
    int importPCXFile(const char *path);
    int importCroppedPCXFile(const char *path);

    // Clipping (Part of drawing): on return srcX and srcY are relative to the
    // crop position; false when nothing is left to draw.
    bool Clip(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int targetWidth, int targetHeight,
              bool flipH, bool flipV) const;
    bool ClipScaled50(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int targetWidth,
                      int targetHeight, bool flipH, bool flipV) const;
    bool ClipScaled25(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int targetWidth,
                      int targetHeight, bool flipH, bool flipV) const;

#define CV_FRAME_DRAW_ARGS                                                                                       \
    int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int targetWidth,               \
        int targetHeight, int pitch, const TPalette16 &palette

    // Core drawers.
    void Draw(CV_FRAME_DRAW_ARGS, bool flipH = false, bool transparent = true) const;
    void DrawCreatureImpl(CV_FRAME_DRAW_ARGS, bool flipH, unsigned short colour, bool alpha) const;
    void DrawAdvObjImpl(CV_FRAME_DRAW_ARGS, bool flipH, unsigned short flag) const;
    void DrawAdvObjWithFlagAlpha(CV_FRAME_DRAW_ARGS, unsigned short flag, bool flipH = false) const;
    void DrawAdvObjShadowImpl(CV_FRAME_DRAW_ARGS, bool flipH) const;
    void DrawTile(CV_FRAME_DRAW_ARGS, bool flipH = false, bool flipV = false) const;
    void DrawTileShadow(CV_FRAME_DRAW_ARGS, bool flipH = false, bool flipV = false) const;
    void DrawSpellEffect(CV_FRAME_DRAW_ARGS, bool flipH = false, bool alpha = false) const;
    void DrawAdvObjWithFlagScaled50(CV_FRAME_DRAW_ARGS, unsigned short flag) const;
    void DrawAdvObjWithFlagScaled25(CV_FRAME_DRAW_ARGS, unsigned short flag) const;
    void DrawAdvObjShadowScaled50(CV_FRAME_DRAW_ARGS) const;
    void DrawAdvObjShadowScaled25(CV_FRAME_DRAW_ARGS) const;
    void DrawTileScaled50(CV_FRAME_DRAW_ARGS, bool flipH = false, bool flipV = false) const;
    void DrawTileScaled25(CV_FRAME_DRAW_ARGS, bool flipH = false, bool flipV = false) const;

    // Thin drawers.
    void DrawCreature(CV_FRAME_DRAW_ARGS, bool flipH, unsigned short colour) const;
    void DrawCreatureAlpha(CV_FRAME_DRAW_ARGS, bool flipH, unsigned short colour) const;
    void DrawAdvObj(CV_FRAME_DRAW_ARGS, bool flipH) const;
    void DrawHero(CV_FRAME_DRAW_ARGS, bool flipH) const;
    void DrawAdvObjWithFlag(CV_FRAME_DRAW_ARGS, unsigned short flag, bool flipH) const;
    void DrawAdvObjShadow(CV_FRAME_DRAW_ARGS, bool flipH) const;
    void DrawHeroShadow(CV_FRAME_DRAW_ARGS, bool flipH) const;
    void DrawHeroAlpha(CV_FRAME_DRAW_ARGS, bool flipH) const;
    void DrawCombatHero(CV_FRAME_DRAW_ARGS, bool flipH) const;
    void DrawInterface(CV_FRAME_DRAW_ARGS, bool flipH) const;
    void DrawShroudTile(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const;
    void DrawPointer(unsigned short *target, int dstX, int dstY, int targetWidth, int targetHeight, int pitch,
                     const TPalette16 &palette, bool flipH) const;
    // The whole frame into a target that is taken to be exactly as large as
    // the frame: nothing is written outside the frame-sized area at the
    // target's origin.
    void DrawTile(unsigned short *target, int dstX, int dstY, int pitch, const TPalette16 &palette, bool flipH,
                  bool flipV) const;

private:
    CSpriteFrame(const CSpriteFrame &) = delete;
    CSpriteFrame &operator=(const CSpriteFrame &) = delete;

    // S: source pixels per drawn pixel (1, 2 or 4).
    template <int S>
    bool _clip(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int targetWidth, int targetHeight,
               bool flipH, bool flipV) const;
    template <class Ops>
    bool _decode(const Ops &o, int step, unsigned short *out, int x, int y, int w, int h) const;
    template <int S, class Ops>
    void _draw(const Ops &ops, CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const;
    // The index of the rows' runs (general and tileset runs), made on first use.
    const framerender::TRowSeek *_rowSeek() const;
    void _setData(const unsigned char *data, int size);
    void _replaceData(unsigned char *data, int size, TEncodingMethod encoding);

    int _m_dataSize;
    int _m_imageSize;
    TEncodingMethod _m_encoding;
    int _m_width, _m_height;
    int _m_croppedWidth, _m_croppedHeight;
    int _m_cropX, _m_cropY;
    int _m_pitch;
    unsigned char *_m_pData;
    mutable std::unique_ptr<TDrawCache> _m_pDrawCache;
    mutable TTileImageRef _m_tileImages[kTileImageSlots];
    mutable std::unique_ptr<framerender::TRowSeek> _m_pRowSeek;

    static unsigned short _s_halfMask, _s_quarterMask;
};

#endif
