#include "GenArt.h"

#include "CSpriteFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace gamegen {

namespace {

void put32(std::vector<unsigned char> &out, int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

void set32(std::vector<unsigned char> &out, size_t at, int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<unsigned char>(u >> (8 * i));
}

std::string lower12(const std::string &s)
{
    std::string k = s.substr(0, 12);
    for (char &c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

} // namespace

Palette768::Palette768()
{
    std::memset(e, 0, sizeof e);
}

void Palette768::set(int i, int r, int g, int b)
{
    e[i] = Rgb{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b)};
}

void Palette768::ramp(int first, int count, Rgb dark, Rgb light)
{
    for (int i = 0; i < count; ++i) {
        int t = count > 1 ? i * 256 / (count - 1) : 0;
        if (t > 256)
            t = 256;
        set(first + i, dark.r + (light.r - dark.r) * t / 256, dark.g + (light.g - dark.g) * t / 256,
            dark.b + (light.b - dark.b) * t / 256);
    }
}

void Canvas::fillRect(int x, int y, int rw, int rh, unsigned char v)
{
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i)
            set(i, j, v);
}

void Canvas::fillDisc(int cx, int cy, int r, unsigned char v)
{
    for (int j = cy - r; j <= cy + r; ++j)
        for (int i = cx - r; i <= cx + r; ++i)
            if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= r * r)
                set(i, j, v);
}

void Canvas::mirror(bool horizontal, bool vertical)
{
    Canvas c = *this;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x, y) = c.get(horizontal ? w - 1 - x : x, vertical ? h - 1 - y : y);
}

unsigned hash3(unsigned a, unsigned b, unsigned c)
{
    unsigned h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

void appendFrameBlock(std::vector<unsigned char> &out, const CSpriteFrame &frame)
{
    put32(out, frame.GetDataSize());
    put32(out, frame.GetEncodingMethod());
    put32(out, frame.GetWidth());
    put32(out, frame.GetHeight());
    put32(out, frame.GetCroppedWidth());
    put32(out, frame.GetCroppedHeight());
    put32(out, frame.GetCroppedX());
    put32(out, frame.GetCroppedY());
    out.insert(out.end(), frame.GetMap(), frame.GetMap() + frame.GetDataSize());
}

std::vector<unsigned char> buildDef(int kind, int width, int height, const Palette768 &palette,
                                    const std::vector<DefSequence> &sequences)
{
    std::vector<unsigned char> out;
    put32(out, kind);
    put32(out, width);
    put32(out, height);
    put32(out, static_cast<int32_t>(sequences.size()));
    for (int i = 0; i < 256; ++i) {
        out.push_back(palette.e[i].r);
        out.push_back(palette.e[i].g);
        out.push_back(palette.e[i].b);
    }
    // Sequence records first, with their offset slots patched once the
    // frames are appended.
    std::vector<std::pair<size_t, const DefFrame *>> slots;
    for (const DefSequence &s : sequences) {
        put32(out, s.id);
        put32(out, static_cast<int32_t>(s.frames.size()));
        put32(out, 0);
        put32(out, 0);
        for (const DefFrame &f : s.frames) {
            char name[13] = {0};
            std::strncpy(name, f.name.c_str(), 12);
            out.insert(out.end(), name, name + 13);
        }
        for (const DefFrame &f : s.frames) {
            slots.emplace_back(out.size(), &f);
            put32(out, 0);
        }
    }
    for (auto &slot : slots) {
        const DefFrame &f = *slot.second;
        std::vector<unsigned char> raw = f.picture.px;
        CSpriteFrame frame(f.name.c_str(), f.picture.w, f.picture.h, raw.data(), static_cast<int>(raw.size()));
        if (f.crop)
            frame.Crop();
        if (f.encoding != 0 && frame.GetCroppedWidth() > 0 && frame.GetCroppedHeight() > 0)
            frame.Encode(static_cast<TEncodingMethod>(f.encoding));
        set32(out, slot.first, static_cast<int32_t>(out.size()));
        appendFrameBlock(out, frame);
    }
    return out;
}

std::vector<unsigned char> buildPicture8(const Canvas &c, const Palette768 &palette)
{
    std::vector<unsigned char> out;
    put32(out, c.w * c.h);
    put32(out, c.w);
    put32(out, c.h);
    out.insert(out.end(), c.px.begin(), c.px.end());
    for (int i = 0; i < 256; ++i) {
        out.push_back(palette.e[i].r);
        out.push_back(palette.e[i].g);
        out.push_back(palette.e[i].b);
    }
    return out;
}

std::vector<unsigned char> buildPicture24(int w, int h, const std::vector<Rgb> &pixels)
{
    std::vector<unsigned char> out;
    put32(out, w * h * 3);
    put32(out, w);
    put32(out, h);
    for (const Rgb &p : pixels) {
        out.push_back(p.b);
        out.push_back(p.g);
        out.push_back(p.r);
    }
    return out;
}

std::vector<unsigned char> buildPaletteMember(const Palette768 &palette)
{
    std::vector<unsigned char> out(24, 0);
    const char tag[] = "CVPAL";
    std::memcpy(out.data(), tag, sizeof tag);
    for (int i = 0; i < 256; ++i) {
        out.push_back(palette.e[i].r);
        out.push_back(palette.e[i].g);
        out.push_back(palette.e[i].b);
        out.push_back(0);
    }
    return out;
}

std::string FrameNamer::make(const std::string &base, int index)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%02d", index);
    std::string name = base.substr(0, 12 - std::strlen(suffix)) + suffix;
    while (m_used.count(lower12(name))) {
        std::snprintf(suffix, sizeof suffix, "zz%06d", m_fallback++);
        name = suffix;
    }
    m_used.insert(lower12(name));
    return name;
}

} // namespace gamegen
