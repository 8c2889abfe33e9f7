// Frame data: a 32-byte frame header and its data. A frame that passes
// IsWellFormed must decode and draw through every drawer inside its target.
#include "CSpriteFrame.h"

#include <cstdint>
#include <cstring>
#include <vector>

static int32_t rd(const uint8_t *p)
{
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 28)
        return 0;
    CSpriteFrame::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    const int enc = data[0] & 3;
    const int w = rd(data + 4) & 0x3FF, h = rd(data + 8) & 0x3FF;
    const int cw = rd(data + 12) & 0x3FF, ch = rd(data + 16) & 0x3FF;
    const int cx = rd(data + 20) & 0x3FF, cy = rd(data + 24) & 0x3FF;
    std::vector<unsigned char> bytes(data + 28, data + size);
    if (bytes.empty() || (enc == 0 && static_cast<size_t>(cw) * ch > bytes.size()))
        return 0;
    CSpriteFrame f("fuzz", w, h, bytes.data(), static_cast<int>(bytes.size()), static_cast<TEncodingMethod>(enc), cw,
                   ch, cx, cy);
    if (!f.IsWellFormed())
        return 0;
    for (int y = 0; y < h && y < 64; ++y)
        for (int x = 0; x < w && x < 64; ++x)
            (void)f.GetPixel(x, y);
    TPalette16 pal;
    std::vector<unsigned short> t(40 * 30);
    const int dx = static_cast<int>(data[1]) - 128, dy = static_cast<int>(data[2]) - 128;
    const bool fh = data[3] & 1, fv = data[3] & 2;
    f.Draw(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, fh, data[3] & 4);
    f.DrawCreatureAlpha(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, fh, 0x7C00);
    f.DrawAdvObjWithFlag(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, 0x3E0, fh);
    f.DrawAdvObjWithFlagAlpha(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, 0x3E0, fh);
    f.DrawAdvObjShadow(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, fh);
    f.DrawTile(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, fh, fv);
    f.DrawShroudTile(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, fh, fv);
    f.DrawSpellEffect(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, fh, true);
    f.DrawAdvObjWithFlagScaled50(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, 1);
    f.DrawAdvObjShadowScaled25(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal);
    f.DrawTileScaled25(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, fh, fv);
    f.DrawTileScaled50(0, 0, w, h, t.data(), dx, dy, 40, 30, 80, pal, fh, fv);
    return 0;
}
