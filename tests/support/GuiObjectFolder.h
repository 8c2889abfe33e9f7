#ifndef CV_TESTS_SUPPORT_GUIOBJECTFOLDER_H
#define CV_TESTS_SUPPORT_GUIOBJECTFOLDER_H

// Test helpers (header only) for the editor's map objects: a game folder
// with sprites made for drawing tests, 16-bit pictures with a guard band,
// and the expected drawing of a sprite by the graphics library's reference
// drawer.
//
// The folder is the generated one plus:
//   "gtwo.def"  2 x 2 cells, three frames that differ, with body, shadow
//               (codes 1 and 4), flag (code 5) and transparent pixels;
//   "gnone.def" an adventure-object sprite whose sequence 0 has no frame;
//   "gone.def"  1 x 1 cell, one frame covering its cell.

#include "GameGen.h"
#include "GenArt.h"
#include "support/ReferenceDrawer.h"

#include "CSprite.h"
#include "ResourceManager.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace guitest {

inline gamegen::Canvas animatedCellPicture(int frame)
{
    gamegen::Canvas c(64, 64, 0);
    // shadow band at the left and top, code 1 at the very edge
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (x < 10 || y < 10)
                c.at(x, y) = (x < 3 || y < 3) ? 1 : 4;
    // a body that moves with the frame, in literal colours
    for (int y = 12; y < 62; ++y)
        for (int x = 12 + frame * 3; x < 62; ++x)
            c.at(x, y) = static_cast<unsigned char>(20 + ((x * 7 + y * 3 + frame * 50) % 200));
    // the flag patch
    c.fillRect(14 + frame * 2, 14, 10, 6, 5);
    // a hole and an untouched right column
    c.fillRect(40, 40, 5, 5, 0);
    for (int y = 0; y < 64; ++y)
        c.at(63, y) = 0;
    return c;
}

inline void addDrawingSprites(gamegen::GameFolder &folder)
{
    gamegen::Palette768 pal;
    for (int i = 0; i < 256; ++i)
        pal.set(i, (i * 37) & 0xFF, (i * 91 + 40) & 0xFF, (255 - i * 13) & 0xFF);
    gamegen::DefSequence anim{0, {}};
    for (int f = 0; f < 3; ++f)
        anim.frames.push_back(gamegen::DefFrame{"gtwof" + std::to_string(f), animatedCellPicture(f), 3, true});
    folder.addSprite("gtwo.def", 67, gamegen::buildDef(67, 64, 64, pal, {anim}));
    folder.addSprite("gnone.def", 67, gamegen::buildDef(67, 64, 64, pal, {gamegen::DefSequence{0, {}}}));
    gamegen::Canvas one(32, 32, 0);
    one.fillRect(0, 0, 32, 32, 4);
    one.fillRect(4, 4, 28, 28, 77);
    one.fillRect(8, 8, 4, 4, 5);
    folder.addSprite("gone.def", 67,
                     gamegen::buildDef(67, 32, 32, pal, {gamegen::DefSequence{0, {gamegen::DefFrame{"gonef", one, 3, true}}}}));
}

// A 16-bit picture with a guard band of noise around it.
struct TPicture {
    static const int kGuard = 16;
    int width, height, pitchPixels;
    std::vector<uint16_t> all;

    TPicture(int w, int h, unsigned seed = 7) : width(w), height(h), pitchPixels(w + 2 * kGuard + 3)
    {
        all.resize(static_cast<size_t>(pitchPixels) * (h + 2 * kGuard));
        std::mt19937 rng(seed);
        for (auto &p : all)
            p = static_cast<uint16_t>(rng());
    }
    uint16_t *origin() { return all.data() + kGuard * pitchPixels + kGuard; }
    uint16_t &at(int x, int y) { return origin()[y * pitchPixels + x]; }
    int pitchBytes() const { return pitchPixels * 2; }
};

inline refdraw::Drawer objectDrawer(int zoom, bool shadow)
{
    static const refdraw::Drawer body[3] = {refdraw::dAdvObjFlag, refdraw::dAdvFlag50, refdraw::dAdvFlag25};
    static const refdraw::Drawer dark[3] = {refdraw::dAdvObjShadow, refdraw::dAdvShadow50, refdraw::dAdvShadow25};
    return shadow ? dark[zoom] : body[zoom];
}

// The reference drawing of the sprite area (srcX, srcY, w, h in pixels of
// the zoom) with its top-left corner at picture pixel (x, y), clipped to
// the picture.
inline void referenceSprite(const CSprite &s, unsigned int frame, int zoom, bool shadow, unsigned short colour,
                            int srcX, int srcY, int w, int h, int x, int y, TPicture &p)
{
    refdraw::Args a{srcX, srcY, w, h, x, y, p.width, p.height, false, false, colour};
    refdraw::referenceDraw(*s.GetFrame(0, static_cast<int>(frame)), objectDrawer(zoom, shadow), a, s.GetPalette(),
                           p.origin(), p.pitchPixels);
}

// The whole sprite aligned at its bottom-right corner on (x, y).
inline void referenceWholeSprite(const CSprite &s, unsigned int frame, int zoom, bool shadow, unsigned short colour,
                                 int x, int y, TPicture &p)
{
    const int w = s.GetWidth() >> zoom, h = s.GetHeight() >> zoom;
    referenceSprite(s, frame, zoom, shadow, colour, 0, 0, w, h, x - w + 1, y - h + 1, p);
}

} // namespace guitest

#endif
