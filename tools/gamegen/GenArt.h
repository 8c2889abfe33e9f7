#ifndef CV_TOOLS_GENART_H
#define CV_TOOLS_GENART_H

// Art for the demo game folder, drawn by code: 8-bit canvases, palettes, and
// the writers of the graphics member formats (".def" sprites with encoded
// frames, pictures, palettes, fonts). Every picture is invented here.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CSpriteFrame;

namespace gamegen {

struct Rgb {
    unsigned char r, g, b;
};

// 256 RGB triples.
struct Palette768 {
    Rgb e[256];
    Palette768();
    void set(int i, int r, int g, int b);
    // count shades of one hue from dark to light, starting at entry first.
    void ramp(int first, int count, Rgb dark, Rgb light);
};

// An 8-bit picture of palette indices.
struct Canvas {
    int w, h;
    std::vector<unsigned char> px;
    Canvas(int width, int height, unsigned char fill = 0) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    unsigned char &at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    unsigned char get(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    void set(int x, int y, unsigned char v)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            at(x, y) = v;
    }
    void fillRect(int x, int y, int rw, int rh, unsigned char v);
    void fillDisc(int cx, int cy, int r, unsigned char v);
    void mirror(bool horizontal, bool vertical);
};

// A deterministic hash for textures.
unsigned hash3(unsigned a, unsigned b, unsigned c);

// One frame of a sprite: its picture and how to store it.
struct DefFrame {
    std::string name;  // unique in its first 12 characters across the folder
    Canvas picture;
    int encoding;      // 0 raw, 1 general, 2 tileset, 3 adventure object
    bool crop;         // crop to the non-transparent part first
};

struct DefSequence {
    int id;
    std::vector<DefFrame> frames;
};

// Appends a frame block as a ".def" member stores it: the frame's 32-byte
// header (data size, encoding, width, height, cropped width and height,
// crop x and y) and then its data, as the frame holds them.
void appendFrameBlock(std::vector<unsigned char> &out, const CSpriteFrame &frame);

// The bytes of a ".def" member.
std::vector<unsigned char> buildDef(int kind, int width, int height, const Palette768 &palette,
                                    const std::vector<DefSequence> &sequences);

// The bytes of an 8-bit picture member (header, pixels, 768-byte palette).
std::vector<unsigned char> buildPicture8(const Canvas &c, const Palette768 &palette);
// The bytes of a 24-bit picture member (header, blue-green-red pixels).
std::vector<unsigned char> buildPicture24(int w, int h, const std::vector<Rgb> &pixels);
// The bytes of a palette member (24-byte header, 256 x 4 bytes).
std::vector<unsigned char> buildPaletteMember(const Palette768 &palette);
// The bytes of the folder's font member "default.fnt".
std::vector<unsigned char> buildFontMember();

// Hands out frame names, unique in their first 12 characters
// (case-insensitively) across the whole folder.
class FrameNamer {
public:
    std::string make(const std::string &base, int index);
    const std::set<std::string> &used() const { return m_used; }

private:
    std::set<std::string> m_used; // lower-case, first 12 characters
    int m_fallback = 0;
};

} // namespace gamegen

#endif
