#ifndef CV_RESOURCES_BITMAP_H
#define CV_RESOURCES_BITMAP_H

// The game's still pictures and the 16-bit drawing surface: Bitmap816 (8-bit
// indexed, with its own palettes, drawn into RGB565 targets), Bitmap16Bit
// (a surface in the installed format with rectangle operations), Bitmap24Bit
// and Bitmap8Bit. Every drawing and rectangle operation is clipped to its
// target, so no coordinate can make it write outside.

#include "Palette.h"
#include "resource.h"

#include <cstdint>

uint32_t color1555to8888(unsigned short x);
uint32_t color0565to8888(unsigned short x);
unsigned short color8888to1555(uint32_t x);
unsigned short color8888to0565(uint32_t x);

class Bitmap16Bit;

class Bitmap816 : public resource {
public:
    Bitmap816(int width, int height);
    Bitmap816(const char *name, int width, int height, unsigned char *pixels, const TPalette16 &palette, int dataSize);
    Bitmap816(const char *name, int a, int b, int c, int d, int e, int f);
    Bitmap816(const char *name, const char *folder, int a, int b, int c, int d, int e, int f);
    ~Bitmap816() override;

    void import(int width, int height, unsigned char *pixels, const TPalette16 &palette, int dataSize);
    void clear();
    int importPCXFile(const char *path, int a, int b, int c, int d, int e, int f);

    void Draw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int targetWidth,
              int targetHeight, int pitch, bool transparent) const;
    void Draw(int srcX, int srcY, int w, int h, Bitmap16Bit *target, int dstX, int dstY, bool transparent) const;
    void zBufferDraw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int targetWidth,
                     int targetHeight, int pitch, int value) const;
    // The same into a target of 800 x 600 pixels with a pitch of 1600 bytes.
    virtual void zBufferDraw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY,
                             int value) const;

    void SetPalette(const unsigned short *entries);
    void SetPalette(const TPalette24 &palette);
    void ResetPalette();
    TPalette16 &GetPalette() { return _m_palette; }
    const TPalette16 &GetPalette() const { return _m_palette; }
    TPalette24 &GetPalette24() { return _m_palette24; }
    const TPalette24 &GetPalette24() const { return _m_palette24; }

    int GetDataSize() const { return _m_dataSize; }
    int GetImageSize() const { return _m_imageSize; }
    int GetWidth() const { return _m_width; }
    int GetHeight() const { return _m_height; }
    int GetPitch() const { return _m_pitch; }
    unsigned char *GetMap(int x, int y) { return _m_pPixels + y * _m_pitch + x; }
    const unsigned char *GetMap(int x, int y) const { return _m_pPixels + y * _m_pitch + x; }

private:
    int _m_dataSize, _m_imageSize, _m_width, _m_height, _m_pitch;
    unsigned char *_m_pPixels;
    TPalette16 _m_palette;
    TPalette24 _m_palette24;
};

class Bitmap16Bit : public resource {
public:
    Bitmap16Bit(int width, int height);
    Bitmap16Bit(const char *name, int width, int height);
    Bitmap16Bit(const char *name, int width, int height, const unsigned short *pixels, int dataSize);
    Bitmap16Bit(const char *name, const char *folder);
    ~Bitmap16Bit() override;

    void import(int width, int height, const unsigned short *pixels, int dataSize);
    void reference(int width, int height, int pitch, unsigned short *pixels);
    void clear();
    int importPCXFile(const char *path);

    void Remap(int mode);
    // With transparent set, source pixels of value 0 are left out.
    void Draw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int targetWidth,
              int targetHeight, int pitch, bool transparent) const;
    void Draw(int srcX, int srcY, int w, int h, Bitmap16Bit *target, int dstX, int dstY, bool transparent) const;
    void Grab(const unsigned short *source, int x, int y, int sourceWidth, int sourceHeight, int sourcePitch);
    void Grab(const Bitmap16Bit *source, int x, int y);
    void FillRect(int x, int y, int w, int h, unsigned short colour);
    void FrameRect(int x, int y, int w, int h, unsigned short colour);
    void Darken(int x, int y, int w, int h);
    void Darken(int x, int y, int w, int h, const Bitmap816 *mask, int maskX, int maskY);
    void Colorize(int x, int y, int w, int h, unsigned short colour);
    void Colorize(int x, int y, int w, int h, float hue, float saturation);
    void Colorize(float hue, float saturation);
    void Gray(int x, int y, int w, int h);
    void Gray();
    void GrabAndBlur(const Bitmap16Bit *source, int x, int y);

    int GetDataSize() const { return _m_dataSize; }
    int GetImageSize() const { return _m_imageSize; }
    int GetWidth() const { return _m_width; }
    int GetHeight() const { return _m_height; }
    int GetPitch() const { return _m_pitch; }
    unsigned short *GetMap(int x, int y)
    {
        return reinterpret_cast<unsigned short *>(reinterpret_cast<char *>(_m_pPixels) + y * _m_pitch) + x;
    }
    const unsigned short *GetMap(int x, int y) const
    {
        return reinterpret_cast<const unsigned short *>(reinterpret_cast<const char *>(_m_pPixels) + y * _m_pitch) + x;
    }
    unsigned short *GetPixels() { return _m_pPixels; }

    static void SetPixelFormat(unsigned int red, unsigned int green, unsigned int blue);
    static uint32_t red_mask, green_mask, blue_mask;

private:
    // Cuts a rectangle to the surface; false when nothing is left.
    bool _cut(int &x, int &y, int &w, int &h) const;
    void _allocate(int width, int height);

    int _m_dataSize, _m_imageSize, _m_width, _m_height, _m_pitch;
    unsigned short *_m_pPixels;
    bool _m_bReferenced;
};

// A picture whose pixels lie packed, row after row, in a buffer of its own:
// the common part of Bitmap24Bit and Bitmap8Bit.
class TPackedBitmap : public resource {
public:
    ~TPackedBitmap() override;

    int GetDataSize() const { return _m_dataSize; }
    int GetImageSize() const { return _m_imageSize; }
    int GetWidth() const { return _m_width; }
    int GetHeight() const { return _m_height; }

protected:
    TPackedBitmap(const char *name, EResourceType type);
    void _clearPixels();
    // Keeps a copy of dataSize bytes of pixels (the whole image of width x
    // height pixels of bytesPerPixel each when dataSize is 0).
    void _storePixels(int width, int height, int bytesPerPixel, const unsigned char *pixels, int dataSize);

    int _m_dataSize, _m_imageSize, _m_width, _m_height;
    unsigned char *_m_pPixels;
};

class Bitmap24Bit : public TPackedBitmap {
public:
    Bitmap24Bit();
    Bitmap24Bit(const char *name, int width, int height, const unsigned char *pixels, int dataSize);
    Bitmap24Bit(const char *name, const char *folder);

    void import(int width, int height, const unsigned char *pixels, int dataSize);
    void clear();
    int importPCXFile(const char *path);
    void Draw(int srcX, int srcY, int w, int h, unsigned short *target, int dstX, int dstY, int targetWidth,
              int targetHeight, int pitch) const;
    void Draw(int srcX, int srcY, int w, int h, Bitmap16Bit *target, int dstX, int dstY) const;
    void AdjustHSV(int x, int y, int w, int h, float hue, float amount, float saturation, float value);
    void AdjustHSV(float hue, float amount, float saturation, float value);

    int GetPitch() const { return _m_width * 3; }
    unsigned char *GetMap() { return _m_pPixels; }
    const unsigned char *GetMap() const { return _m_pPixels; }
};

class Bitmap8Bit : public TPackedBitmap {
public:
    Bitmap8Bit();
    Bitmap8Bit(const char *name, int width, int height, unsigned char *pixels, const TPalette24 &palette, int dataSize);
    Bitmap8Bit(const char *name, const char *folder);

    void import(int width, int height, unsigned char *pixels, const TPalette24 &palette, int dataSize);
    void clear();
    int importPCXFile(const char *path);
    int exportPCXFile(const char *path);

    int GetPitch() const { return _m_width; }
    TPalette24 &GetPalette() { return _m_palette24; }
    unsigned char *GetMap(int x, int y) { return _m_pPixels + y * _m_width + x; }

private:
    TPalette24 _m_palette24;
};

#endif
