#ifndef CV_RESOURCES_FONT_H
#define CV_RESOURCES_FONT_H

// A game bitmap font from a ".fnt" member: per-character metrics and glyphs
// of palette codes, coloured through a palette taken from "game.pal". It
// draws characters, clipped strings and word-wrapped text with brace
// highlighting and a text cursor into a Bitmap16Bit, and measures text.
// Every glyph is drawn clipped to its bitmap.

#include "Bitmap.h"
#include "Palette.h"
#include "resource.h"

#include <cstdint>

class font : public resource {
public:
    enum { kSpecSize = 4128, kGlyphShadeEntry = 32, kCursorChar = 95 };

    // The first 4,128 bytes of a ".fnt" member, kept exactly as stored.
    struct TFontSpec {
        unsigned char bytes[kSpecSize];
        int height() const { return bytes[5]; }
        int verticalOffset() const { return static_cast<signed char>(bytes[6]); }
        int32_t leftBearing(int c) const { return i32(32 + 12 * c); }
        int32_t width(int c) const { return i32(36 + 12 * c); }
        int32_t rightBearing(int c) const { return i32(40 + 12 * c); }
        int32_t glyphOffset(int c) const { return i32(3104 + 4 * c); }

    private:
        int32_t i32(int at) const
        {
            return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
                                        (static_cast<uint32_t>(bytes[at + 2]) << 16) |
                                        (static_cast<uint32_t>(bytes[at + 3]) << 24));
        }
    };

    // A text colour: a value below 0x100 picks a colour pair of the palette;
    // with 0x100 set, the rest is a palette entry.
    typedef unsigned int TColor;

    font();
    font(const char *name, const TFontSpec &spec, int glyphByteCount, const unsigned char *glyphs);
    ~font() override;

    // True when every glyph lies inside the glyph bytes and the metrics are
    // of sane size (a member that fails is refused).
    bool IsWellFormed() const;
    // True when the glyph bytes could not be allocated (the font is then
    // empty and must not be used).
    bool GlyphsLost() const { return _m_bGlyphsLost; }

    void SetPalette(const TPalette16 &palette);
    const TPalette16 &GetPalette() const { return _m_palette; }
    const TFontSpec &GetSpec() const { return _m_spec; }
    int GetHeight() const { return _m_spec.height(); }

    static int GetColor(TColor colour, bool highlighted);

    void DrawCharacter(int c, Bitmap16Bit *bitmap, int x, int y, int entry) const;
    void DrawCursor(Bitmap16Bit *bitmap, int x, int y, int entry, int clipX, int clipY, int clipW, int clipH,
                    bool highlighted) const;
    void DrawStringExecute(const char *text, int length, Bitmap16Bit *bitmap, int x, int y, TColor colour, int clipX,
                           int clipY, int clipW, int clipH, int cursor) const;
    void DrawString(const char *text, Bitmap16Bit *bitmap, int x, int y, TColor colour) const;
    void DrawBoundedString(const char *text, Bitmap16Bit *bitmap, int x, int y, int w, int h, TColor colour,
                           unsigned flags, int cursor) const;

    int GetCharacterWidth(unsigned char c) const;
    int get_string_width(const char *text) const;
    int LineLength(const char *text, int width) const;
    int LineWidth(const char *text) const;
    int LongestLineWidth(const char *text) const;
    int longest_word_length(const char *text) const;
    int LongestWrappedLineWidth(const char *text, int width) const;

private:
    font(const font &) = delete;
    font &operator=(const font &) = delete;

    // One line of word wrapping from pos: returns where the line ends; *next
    // is where the following line starts and *lineWidth the line's width.
    int _wrapLine(const char *text, int length, int pos, int width, bool bearings, bool lastLine, int *lineWidth,
                  int *next) const;
    int _advance(unsigned char c) const { return GetCharacterWidth(c); }

    TFontSpec _m_spec;
    TPalette16 _m_palette;
    unsigned char *_m_pGlyphs;
    int _m_glyphByteCount;
    bool _m_bGlyphsLost;
};

#endif
