#include "CSpriteFrame.h"

#include "Assert.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

unsigned short CSpriteFrame::_s_halfMask = 0;
unsigned short CSpriteFrame::_s_quarterMask = 0;

namespace {

const EResourceType kFrameType = static_cast<EResourceType>(64);

inline unsigned rd16(const unsigned char *p)
{
    return p[0] | (p[1] << 8);
}

inline uint32_t rd32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void wr16(unsigned char *p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void wr32(unsigned char *p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

template <int S>
inline int ceilDiv(int a)
{
    // a >= 0 in every use; a negative value rounds toward zero, which only
    // matters for rectangles that are clipped away anyway.
    return a >= 0 ? (a + S - 1) / S : a / S;
}

int countBits16(unsigned int m)
{
    int n = 0;
    for (int i = 0; i < 16; ++i)
        n += (m >> i) & 1;
    return n;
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

// Checks that the runs starting at p cover exactly `width` pixels without
// leaving [begin, end); on success *pNext is where the next run would start.
// maxCode: the highest repeated code allowed (the literal code aside).
bool checkRuns(bool general, const unsigned char *begin, const unsigned char *end, size_t offset, int width,
               int maxCode, size_t *pNext)
{
    size_t pos = offset;
    size_t size = static_cast<size_t>(end - begin);
    int covered = 0;
    while (covered < width) {
        if (general) {
            if (pos + 2 > size)
                return false;
            int code = begin[pos];
            int len = begin[pos + 1] + 1;
            pos += 2;
            if (code == 255) {
                if (pos + len > size)
                    return false;
                pos += len;
            }
            covered += len;
        } else {
            if (pos + 1 > size)
                return false;
            int code = begin[pos] >> 5;
            int len = (begin[pos] & 31) + 1;
            pos += 1;
            if (code == 7) {
                if (pos + len > size)
                    return false;
                pos += len;
            } else if (code > maxCode) {
                return false;
            }
            covered += len;
        }
        if (covered > width)
            return false;
    }
    *pNext = pos;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

CSpriteFrame::CSpriteFrame()
    : resource(nullptr, static_cast<EResourceType>(0)), _m_dataSize(0), _m_imageSize(0), _m_encoding(eEncodeRaw),
      _m_width(0), _m_height(0), _m_croppedWidth(0), _m_croppedHeight(0), _m_cropX(0), _m_cropY(0), _m_pitch(0),
      _m_pData(nullptr)
{
}

CSpriteFrame::CSpriteFrame(const char *name, int width, int height, unsigned char *data, int csize,
                           TEncodingMethod encoding)
    : CSpriteFrame(name, width, height, data, csize, encoding, width, height, 0, 0)
{
}

CSpriteFrame::CSpriteFrame(const char *name, int width, int height, unsigned char *data, int csize,
                           TEncodingMethod encoding, int croppedWidth, int croppedHeight, int cropX, int cropY)
    : resource(name, kFrameType), _m_dataSize(0),
      _m_imageSize(static_cast<int>(static_cast<int64_t>(croppedWidth) * croppedHeight > 0x7FFFFFFF
                                        ? 0
                                        : static_cast<int64_t>(croppedWidth) * croppedHeight)),
      _m_encoding(encoding),
      _m_width(width), _m_height(height), _m_croppedWidth(croppedWidth), _m_croppedHeight(croppedHeight),
      _m_cropX(cropX), _m_cropY(cropY), _m_pitch(croppedWidth), _m_pData(nullptr)
{
    CV_ASSERT(csize >= 0);
    CV_ASSERT(encoding == eEncodeRaw || csize > 0);
    if (csize == 0)
        csize = croppedWidth * croppedHeight;
    _setData(data, csize);
}

CSpriteFrame::CSpriteFrame(const char *name, bool)
    : resource(name, kFrameType), _m_dataSize(0), _m_imageSize(0), _m_encoding(eEncodeRaw), _m_width(0),
      _m_height(0), _m_croppedWidth(0), _m_croppedHeight(0), _m_cropX(0), _m_cropY(0), _m_pitch(0),
      _m_pData(nullptr)
{
    importCroppedPCXFile(name);
}

CSpriteFrame::~CSpriteFrame()
{
    delete[] _m_pData;
}

void CSpriteFrame::_setData(const unsigned char *data, int size)
{
    delete[] _m_pData;
    _m_pData = nullptr;
    _m_dataSize = size;
    if (size > 0) {
        _m_pData = new unsigned char[size];
        if (data)
            std::memcpy(_m_pData, data, size);
        else
            std::memset(_m_pData, 0, size);
    }
}

void CSpriteFrame::_replaceData(unsigned char *data, int size, TEncodingMethod encoding)
{
    delete[] _m_pData;
    _m_pData = data;
    _m_dataSize = size;
    _m_encoding = encoding;
}

void CSpriteFrame::clear()
{
    delete[] _m_pData;
    _m_pData = nullptr;
    _m_dataSize = _m_imageSize = 0;
    _m_encoding = eEncodeRaw;
    _m_width = _m_height = _m_croppedWidth = _m_croppedHeight = _m_cropX = _m_cropY = _m_pitch = 0;
}

int CSpriteFrame::importPCXFile(const char *)
{
    return importCroppedPCXFile(nullptr);
}

int CSpriteFrame::importCroppedPCXFile(const char *)
{
    // Picture files are not a source of frames in this program; report it
    // and leave the frame as it is (2: nothing read).
    std::fputs("CSprintFrame::importCroppedPCXFile ... Write ME!\n", stdout);
    return 2;
}

void CSpriteFrame::SetPixelFormat(unsigned int red, unsigned int green, unsigned int blue)
{
    int r = countBits16(red), g = countBits16(green), b = countBits16(blue);
    unsigned half = (((1u << r) - 1) / 2) << (g + b) | (((1u << g) - 1) / 2) << b | ((1u << b) - 1) / 2;
    unsigned quarter = (((1u << r) - 1) / 4) << (g + b) | (((1u << g) - 1) / 4) << b | ((1u << b) - 1) / 4;
    _s_halfMask = static_cast<unsigned short>(half);
    _s_quarterMask = static_cast<unsigned short>(quarter);
}

// ---------------------------------------------------------------------------
// Validation

bool CSpriteFrame::IsWellFormed() const
{
    const int kMaxSide = 65535;
    if (_m_width < 0 || _m_height < 0 || _m_width > kMaxSide || _m_height > kMaxSide)
        return false;
    if (_m_croppedWidth < 0 || _m_croppedHeight < 0 || _m_cropX < 0 || _m_cropY < 0 || _m_dataSize < 0)
        return false;
    if (_m_dataSize > 0 && !_m_pData)
        return false;
    // The adventure-object encoding may widen the stored rectangle to whole
    // 32-pixel cells, so its right edge may reach the width rounded up to 32.
    int64_t maxRight = _m_width;
    if (_m_encoding == eEncodeAdvObjRLE)
        maxRight = (static_cast<int64_t>(_m_width) + kCellWidth - 1) / kCellWidth * kCellWidth;
    if (static_cast<int64_t>(_m_cropX) + _m_croppedWidth > maxRight)
        return false;
    if (static_cast<int64_t>(_m_cropY) + _m_croppedHeight > _m_height)
        return false;

    const unsigned char *begin = _m_pData;
    const unsigned char *end = _m_pData + _m_dataSize;
    const size_t size = static_cast<size_t>(_m_dataSize);
    const int cw = _m_croppedWidth, ch = _m_croppedHeight;
    size_t next = 0;

    switch (_m_encoding) {
    case eEncodeRaw:
        return static_cast<int64_t>(cw) * ch <= _m_dataSize;
    case eEncodeGeneralRLE:
        if (static_cast<int64_t>(ch) * 4 > _m_dataSize)
            return false;
        for (int r = 0; r < ch; ++r) {
            size_t off = rd32(begin + 4 * r);
            if (off > size)
                return false;
            if (!checkRuns(true, begin, end, off, cw, 254, &next))
                return false;
        }
        return true;
    case eEncodeTilesetRLE:
        if (static_cast<int64_t>(ch) * 2 > _m_dataSize)
            return false;
        for (int r = 0; r < ch; ++r) {
            size_t off = rd16(begin + 2 * r);
            if (!checkRuns(false, begin, end, off, cw, 4, &next))
                return false;
        }
        return true;
    case eEncodeAdvObjRLE: {
        if (cw % kCellWidth != 0)
            return false;
        int cells = cw / kCellWidth;
        if (static_cast<int64_t>(cells) * ch * 2 > _m_dataSize)
            return false;
        for (int r = 0; r < ch; ++r) {
            for (int c = 0; c < cells; ++c) {
                size_t off = rd16(begin + 2 * (static_cast<size_t>(r) * cells + c));
                // The cells of a row follow one another: a drawer that starts
                // in one cell reads on into the next.
                if (c > 0 && off != next)
                    return false;
                if (!checkRuns(false, begin, end, off, kCellWidth, 5, &next))
                    return false;
            }
        }
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Reading one pixel

int CSpriteFrame::GetPixel(int x, int y) const
{
    int xr = x - _m_cropX, yr = y - _m_cropY;
    if (xr < 0 || xr >= _m_croppedWidth || yr < 0 || yr >= _m_croppedHeight)
        return 0;
    const unsigned char *d = _m_pData;
    switch (_m_encoding) {
    case eEncodeRaw:
        return d[yr * _m_pitch + xr];
    case eEncodeGeneralRLE: {
        const unsigned char *p = d + rd32(d + 4 * yr);
        int pos = 0;
        for (;;) {
            TRun r = readRunGeneral(p);
            if (xr < pos + r.len)
                return r.lit ? r.lit[xr - pos] : r.code;
            pos += r.len;
            p = r.next;
        }
    }
    case eEncodeTilesetRLE:
    case eEncodeAdvObjRLE: {
        const unsigned char *p;
        int pos;
        if (_m_encoding == eEncodeTilesetRLE) {
            p = d + rd16(d + 2 * yr);
            pos = 0;
        } else {
            if (_m_croppedWidth % kCellWidth != 0)
                return 0;
            int cell = xr / kCellWidth;
            p = d + rd16(d + 2 * (yr * (_m_croppedWidth / kCellWidth) + cell));
            pos = cell * kCellWidth;
        }
        for (;;) {
            TRun r = readRunByte(p);
            if (xr < pos + r.len)
                return r.lit ? r.lit[xr - pos] : r.code;
            pos += r.len;
            p = r.next;
        }
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Encoders

namespace {

// Builds the runs of one span of pixels into out (when not null) and returns
// their byte count. codeOf maps a pixel to its run code; literal is the
// literal code; maxLen the longest run; general selects two-byte headers.
template <class CodeOf>
size_t encodeSpan(const unsigned char *px, int n, CodeOf codeOf, int literal, int maxLen, bool general,
                  unsigned char *out)
{
    size_t bytes = 0;
    int i = 0;
    while (i < n) {
        int code = codeOf(px[i]);
        int len = 1;
        while (i + len < n && len < maxLen && codeOf(px[i + len]) == code)
            ++len;
        if (general) {
            if (out) {
                out[bytes] = static_cast<unsigned char>(code);
                out[bytes + 1] = static_cast<unsigned char>(len - 1);
            }
            bytes += 2;
        } else {
            if (out)
                out[bytes] = static_cast<unsigned char>(code * 32 + (len - 1));
            bytes += 1;
        }
        if (code == literal) {
            if (out)
                std::memcpy(out + bytes, px + i, len);
            bytes += len;
        }
        i += len;
    }
    return bytes;
}

// Encodes every row of a cropped picture: a table of one offset per row
// (offsetBytes wide, written by writeOffset) followed by the runs of each row.
// The first pass counts the bytes so the buffer is allocated once.
template <class CodeOf, class WriteOffset>
unsigned char *encodeRows(const unsigned char *data, int pitch, int cw, int ch, size_t offsetBytes, CodeOf codeOf,
                          int literal, int maxLen, bool general, WriteOffset writeOffset, size_t &dataSize)
{
    size_t newDataSize = offsetBytes * static_cast<size_t>(ch);
    for (int r = 0; r < ch; ++r)
        newDataSize += encodeSpan(data + r * pitch, cw, codeOf, literal, maxLen, general, nullptr);
    unsigned char *out = new unsigned char[newDataSize];
    size_t curOffset = offsetBytes * static_cast<size_t>(ch);
    for (int r = 0; r < ch; ++r) {
        writeOffset(out + offsetBytes * r, curOffset);
        curOffset += encodeSpan(data + r * pitch, cw, codeOf, literal, maxLen, general, out + curOffset);
    }
    CV_ASSERT(curOffset == newDataSize);
    dataSize = newDataSize;
    return out;
}

} // namespace

void CSpriteFrame::Encode(TEncodingMethod method)
{
    CV_ASSERT_TEXT(_m_encoding == eEncodeRaw, "EncodingMethod == eEncodeRaw");
    CV_ASSERT(method > eEncodeRaw && method < kNumEncodingMethods);
    CV_ASSERT_TEXT(_m_croppedWidth > 0 && _m_croppedHeight > 0, "CroppedWidth > 0 && CroppedHeight > 0");
    switch (method) {
    case eEncodeGeneralRLE: EncodeGeneral(); break;
    case eEncodeTilesetRLE: EncodeTileset(); break;
    default: EncodeAdvObj(); break;
    }
}

void CSpriteFrame::EncodeGeneral()
{
    auto codeOf = [](unsigned char v) { return v <= 9 ? static_cast<int>(v) : 255; };
    auto writeOffset = [](unsigned char *at, size_t curOffset) { wr32(at, static_cast<uint32_t>(curOffset)); };
    size_t newDataSize = 0;
    unsigned char *out = encodeRows(_m_pData, _m_pitch, _m_croppedWidth, _m_croppedHeight, 4, codeOf, 255, 256, true,
                                    writeOffset, newDataSize);
    _replaceData(out, static_cast<int>(newDataSize), eEncodeGeneralRLE);
}

void CSpriteFrame::EncodeTileset()
{
    const int cw = _m_croppedWidth, ch = _m_croppedHeight;
    bool anySpecial = false;
    for (int r = 0; r < ch && !anySpecial; ++r)
        for (int x = 0; x < cw; ++x)
            if (_m_pData[r * _m_pitch + x] <= 4) {
                anySpecial = true;
                break;
            }
    if (!anySpecial)
        return; // a tile without transparent or shadow pixels stays raw
    auto codeOf = [](unsigned char v) { return v <= 4 ? static_cast<int>(v) : 7; };
    auto writeOffset = [](unsigned char *at, size_t curOffset) {
        CV_ASSERT(curOffset <= 65535);
        wr16(at, static_cast<unsigned>(curOffset));
    };
    size_t newDataSize = 0;
    unsigned char *out = encodeRows(_m_pData, _m_pitch, cw, ch, 2, codeOf, 7, 32, false, writeOffset, newDataSize);
    _replaceData(out, static_cast<int>(newDataSize), eEncodeTilesetRLE);
}

void CSpriteFrame::EncodeAdvObj()
{
    const int cw = _m_croppedWidth, ch = _m_croppedHeight;
    const int b = _m_cropX % kCellWidth;
    const int cells = (b + cw + kCellWidth - 1) / kCellWidth;
    const int padded = cells * kCellWidth;
    auto codeOf = [](unsigned char v) { return v <= 5 ? static_cast<int>(v) : 7; };

    // Each row padded with 0 on both sides to whole cells; padding joins a
    // neighbouring run of code 0 exactly as the run builder does.
    std::vector<unsigned char> row(padded);
    auto fillRow = [&](int r) {
        std::fill(row.begin(), row.end(), 0);
        std::memcpy(row.data() + b, _m_pData + r * _m_pitch, cw);
    };
    size_t newDataSize = 2 * static_cast<size_t>(cells) * ch;
    for (int r = 0; r < ch; ++r) {
        fillRow(r);
        for (int c = 0; c < cells; ++c)
            newDataSize += encodeSpan(row.data() + c * kCellWidth, kCellWidth, codeOf, 7, 32, false, nullptr);
    }
    unsigned char *out = new unsigned char[newDataSize];
    size_t curOffset = 2 * static_cast<size_t>(cells) * ch;
    for (int r = 0; r < ch; ++r) {
        fillRow(r);
        int srcLineX = 0;
        for (int c = 0; c < cells; ++c) {
            CV_ASSERT(curOffset <= 65535);
            wr16(out + 2 * (static_cast<size_t>(r) * cells + c), static_cast<unsigned>(curOffset));
            curOffset += encodeSpan(row.data() + c * kCellWidth, kCellWidth, codeOf, 7, 32, false, out + curOffset);
            srcLineX += kCellWidth;
        }
        CV_ASSERT_TEXT(srcLineX == padded, "srcLineX == CroppedWidth");
    }
    CV_ASSERT(curOffset == newDataSize);
    _replaceData(out, static_cast<int>(newDataSize), eEncodeAdvObjRLE);
    _m_cropX -= b;
    _m_croppedWidth = padded;
    _m_pitch = padded;
    _m_imageSize = _m_croppedWidth * _m_croppedHeight;
}

int CSpriteFrame::Crop()
{
    CV_ASSERT_TEXT(_m_encoding == eEncodeRaw, "EncodingMethod == eEncodeRaw");
    const int W = _m_croppedWidth, H = _m_croppedHeight;
    const unsigned char *d = _m_pData;
    auto colEmpty = [&](int x) {
        for (int y = 0; y < H; ++y)
            if (d[y * _m_pitch + x])
                return false;
        return true;
    };
    auto rowEmpty = [&](int y) {
        for (int x = 0; x < W; ++x)
            if (d[y * _m_pitch + x])
                return false;
        return true;
    };
    int left = 0;
    while (left < W && colEmpty(left))
        ++left;
    if (left == W)
        return 0; // nothing but transparent pixels: the frame keeps its size
    int right = 0;
    while (colEmpty(W - 1 - right))
        ++right;
    int top = 0;
    while (rowEmpty(top))
        ++top;
    int bottom = 0;
    while (rowEmpty(H - 1 - bottom))
        ++bottom;
    int nw = W - left - right, nh = H - top - bottom;
    unsigned char *out = new (std::nothrow) unsigned char[static_cast<size_t>(nw) * nh];
    if (!out)
        return 2;
    for (int y = 0; y < nh; ++y)
        std::memcpy(out + y * nw, d + (y + top) * _m_pitch + left, nw);
    _replaceData(out, nw * nh, eEncodeRaw);
    _m_cropX += left;
    _m_cropY += top;
    _m_croppedWidth = nw;
    _m_croppedHeight = nh;
    _m_pitch = nw;
    _m_imageSize = nw * nh;
    return 0;
}

// ---------------------------------------------------------------------------
// Clipping

namespace {

// One axis of a drawing rectangle (the other axis is independent): the span
// [src, src + len) of a frame of extent full, whose stored pixels cover
// [c0, c1), drawn at dst on a target of extent t; mirrored when flip (the
// span is then taken from the far side and clipped from the other end).
inline void clipAxis(int &src, int &len, int &dst, int full, int c0, int c1, int t, bool flip)
{
    // 1. the span mirrored within the full frame
    if (flip)
        src = full - src - len;
    // 2. start of the target
    if (dst < 0) {
        if (!flip)
            src -= dst;
        len += dst;
        dst = 0;
    }
    // 3. end of the target
    if (dst + len > t) {
        if (flip)
            src += dst + len - t;
        len = t - dst;
    }
    // 4. start of the stored pixels
    if (src < c0) {
        if (!flip)
            dst += c0 - src;
        len -= c0 - src;
        src = c0;
    }
    // 5. end of the stored pixels
    if (src + len > c1) {
        if (flip)
            dst += src + len - c1;
        len = c1 - src;
    }
}

} // namespace

template <int S>
bool CSpriteFrame::_clip(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int tw, int th, bool flipH,
                         bool flipV) const
{
    if (w <= 0 || h <= 0)
        return false;
    clipAxis(srcX, w, dstX, ceilDiv<S>(_m_width), ceilDiv<S>(_m_cropX), ceilDiv<S>(_m_cropX + _m_croppedWidth), tw,
             flipH);
    clipAxis(srcY, h, dstY, ceilDiv<S>(_m_height), ceilDiv<S>(_m_cropY), ceilDiv<S>(_m_cropY + _m_croppedHeight), th,
             flipV);
    if (w <= 0 || h <= 0)
        return false;
    // 6. back to full-size pixels, relative to the crop position
    srcX = srcX * S - _m_cropX;
    srcY = srcY * S - _m_cropY;
    w *= S;
    h *= S;
    return true;
}

bool CSpriteFrame::Clip(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int tw, int th, bool flipH,
                        bool flipV) const
{
    return _clip<1>(srcX, srcY, w, h, dstX, dstY, tw, th, flipH, flipV);
}

bool CSpriteFrame::ClipScaled50(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int tw, int th,
                                bool flipH, bool flipV) const
{
    return _clip<2>(srcX, srcY, w, h, dstX, dstY, tw, th, flipH, flipV);
}

bool CSpriteFrame::ClipScaled25(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int tw, int th,
                                bool flipH, bool flipV) const
{
    return _clip<4>(srcX, srcY, w, h, dstX, dstY, tw, th, flipH, flipV);
}

// ---------------------------------------------------------------------------
// The decoding engine shared by every drawer.
//
// One row walker per encoding, instantiated per drawing kind ("ops"), per
// direction (Dir +1, or -1 when mirrored: the destination pointer is then the
// rightmost pixel and runs grow leftwards) and per step S (1, 2 or 4 source
// pixels per drawn pixel), so that the per-pixel loops carry no decisions.
// The ops used by the map window (tiles, objects with their flag, object
// shadows) are small and specific; the rarely used drawers (creatures,
// alpha, tile shadows, spell effects) share one table-driven ops.

namespace {

inline unsigned short *rowPtr(unsigned short *target, int pitch, int y)
{
    return reinterpret_cast<unsigned short *>(reinterpret_cast<char *>(target) + static_cast<ptrdiff_t>(y) * pitch);
}

struct TShade {
    unsigned short half, quarter;
    TShade() : half(CSpriteFrame::GetHalfMask()), quarter(CSpriteFrame::GetQuarterMask()) {}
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

// n literal pixels s[0], s[S], s[2S], ... through the palette.
template <int Dir, int S>
inline void paintLiterals(unsigned short *d, const unsigned char *s, int n, const unsigned short *pal)
{
    for (int i = 0; i < n; ++i)
        d[Dir * i] = convert555to565(pal[s[i * S]]);
}

template <int Dir>
inline void fill(unsigned short *d, int n, unsigned short v)
{
    for (int i = 0; i < n; ++i)
        d[Dir * i] = v;
}

// Tiles: literal pixels painted, every code transparent.
struct TTileOps {
    static const bool kLiterals = true;
    const unsigned short *pal;
    explicit TTileOps(const TPalette16 &p) : pal(p.m_entries) {}
    template <int Dir, int S>
    void literals(unsigned short *d, const unsigned char *s, int n) const
    {
        paintLiterals<Dir, S>(d, s, n, pal);
    }
    template <int Dir>
    void codes(unsigned short *, int, int) const
    {
    }
};

// Adventure objects: literal pixels painted, code 5 in the flag colour when
// one is given, every other code transparent.
struct TAdvObjOps {
    static const bool kLiterals = true;
    const unsigned short *pal;
    unsigned short flag565;
    bool hasFlag;
    TAdvObjOps(const TPalette16 &p, unsigned short flag)
        : pal(p.m_entries), flag565(convert555to565(flag)), hasFlag(flag != 0)
    {
    }
    template <int Dir, int S>
    void literals(unsigned short *d, const unsigned char *s, int n) const
    {
        paintLiterals<Dir, S>(d, s, n, pal);
    }
    template <int Dir>
    void codes(unsigned short *d, int c, int n) const
    {
        if (c == 5 && hasFlag)
            fill<Dir>(d, n, flag565);
    }
};

// Adventure-object shadows: literals skipped, code 1 darkens to three
// quarters and code 4 to one half.
struct TAdvShadowOps {
    static const bool kLiterals = false;
    TShade shade;
    template <int Dir, int S>
    void literals(unsigned short *, const unsigned char *, int) const
    {
    }
    template <int Dir>
    void codes(unsigned short *d, int c, int n) const
    {
        if (c == 1) {
            for (int i = 0; i < n; ++i)
                d[Dir * i] = shade.darken34(d[Dir * i]);
        } else if (c == 4) {
            for (int i = 0; i < n; ++i)
                d[Dir * i] = shade.darken12(d[Dir * i]);
        }
    }
};

// The general drawer: what a literal pixel does and what each special code
// 0..9 does, looked up once per run.
enum TCodeAction : unsigned char {
    eActNone,     // transparent / skipped
    eActDarken34, // darken to three quarters
    eActDarken12, // darken to one half
    eActColour,   // paint the given colour
    eActBlendColour,
    eActPalette,  // paint the code's own palette entry
    eActBlendPalette,
};

enum TLiteralAction : unsigned char { eLitPaint, eLitBlend, eLitSkip };

struct TTableOps {
    static const bool kLiterals = true; // eLitSkip is handled per run
    TCodeAction code[10];
    TLiteralAction literal;
    unsigned short colour555;
    unsigned short colour565;
    const unsigned short *pal;
    TShade shade;

    TTableOps(const TPalette16 &palette, TLiteralAction lit, unsigned short colour)
        : literal(lit), colour555(colour), colour565(convert555to565(colour)), pal(palette.m_entries)
    {
        for (int i = 0; i < 10; ++i)
            code[i] = eActNone;
    }

    // A repeated value of 10 or more (general encoding) is an ordinary colour.
    TCodeAction actionOf(int c) const
    {
        if (c < 10)
            return code[c];
        return literal == eLitPaint ? eActPalette : literal == eLitBlend ? eActBlendPalette : eActNone;
    }

    template <int Dir, int S>
    void literals(unsigned short *d, const unsigned char *s, int n) const
    {
        switch (literal) {
        case eLitPaint:
            paintLiterals<Dir, S>(d, s, n, pal);
            return;
        case eLitBlend:
            for (int i = 0; i < n; ++i)
                d[Dir * i] = shade.blend(pal[s[i * S]], d[Dir * i]);
            return;
        case eLitSkip:
            return;
        }
    }

    template <int Dir>
    void codes(unsigned short *d, int c, int n) const
    {
        switch (actionOf(c)) {
        case eActNone:
            return;
        case eActDarken34:
            for (int i = 0; i < n; ++i)
                d[Dir * i] = shade.darken34(d[Dir * i]);
            return;
        case eActDarken12:
            for (int i = 0; i < n; ++i)
                d[Dir * i] = shade.darken12(d[Dir * i]);
            return;
        case eActColour:
            fill<Dir>(d, n, colour565);
            return;
        case eActBlendColour:
            for (int i = 0; i < n; ++i)
                d[Dir * i] = shade.blend(colour555, d[Dir * i]);
            return;
        case eActPalette:
            fill<Dir>(d, n, convert555to565(pal[c]));
            return;
        case eActBlendPalette:
            for (int i = 0; i < n; ++i)
                d[Dir * i] = shade.blend(pal[c], d[Dir * i]);
            return;
        }
    }
};

// The runs from p (whose first pixel is number pos of the row or cell) drawn
// from pixel srcX on: the pixels srcX, srcX + S, ... (count of them).
template <bool General, int Dir, int S, class Ops>
inline void drawRow(const Ops &o, const unsigned char *p, int pos, int srcX, int count, unsigned short *d)
{
    // runs wholly before srcX
    for (;;) {
        TRun r = readRun<General>(p);
        if (pos + r.len > srcX)
            break;
        pos += r.len;
        p = r.next;
    }
    int next = srcX;
    for (;;) {
        TRun r = readRun<General>(p);
        const int runEnd = pos + r.len;
        if (next < runEnd) {
            int n = S == 1 ? runEnd - next : (runEnd - next + S - 1) / S;
            if (n > count)
                n = count;
            if (r.lit) {
                if (Ops::kLiterals)
                    o.template literals<Dir, S>(d, r.lit + (next - pos), n);
            } else {
                o.template codes<Dir>(d, r.code, n);
            }
            d += Dir * n;
            count -= n;
            if (count == 0)
                return;
            next += n * S;
        }
        pos = runEnd;
        p = r.next;
    }
}

struct TRenderJob {
    const unsigned char *data;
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

template <class Ops, int S, int Dir>
void renderRows(const Ops &o, int encoding, const TRenderJob &j)
{
    const unsigned char *data = j.data;
    switch (encoding) {
    case eEncodeRaw:
        if (Ops::kLiterals)
            for (int k = 0; k < j.rows; ++k)
                o.template literals<Dir, S>(
                    j.dest<Dir>(k), data + static_cast<size_t>(j.srcY + k * S) * j.framePitch + j.srcX, j.cols);
        break;
    case eEncodeGeneralRLE:
        for (int k = 0; k < j.rows; ++k)
            drawRow<true, Dir, S>(o, data + rd32(data + 4 * (j.srcY + k * S)), 0, j.srcX, j.cols, j.dest<Dir>(k));
        break;
    case eEncodeTilesetRLE:
        for (int k = 0; k < j.rows; ++k)
            drawRow<false, Dir, S>(o, data + rd16(data + 2 * (j.srcY + k * S)), 0, j.srcX, j.cols, j.dest<Dir>(k));
        break;
    case eEncodeAdvObjRLE: {
        const int cells = j.croppedWidth / CSpriteFrame::kCellWidth;
        const int cell = j.srcX / CSpriteFrame::kCellWidth;
        const int pos = cell * CSpriteFrame::kCellWidth;
        for (int k = 0; k < j.rows; ++k) {
            const size_t index = static_cast<size_t>(j.srcY + k * S) * cells + cell;
            drawRow<false, Dir, S>(o, data + rd16(data + 2 * index), pos, j.srcX, j.cols, j.dest<Dir>(k));
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Vector paths for the map window's drawers (tiles and adventure objects at
// every zoom) on processors with 512-bit byte permutes. The palette, taken to
// RGB565 once per call, is held in registers as its low and high bytes; 32
// pixels are looked up at a time, the ends of a run or row by masked loads
// and stores that touch exactly the pixels of the run.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CV_FRAME_VECTOR 1
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 reports its own 512-to-128/256-bit casts (an "undefined" pass-through
// operand inside the intrinsic) as maybe uninitialised; nothing here reads
// such a value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define CV_VECTOR_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi2")))

struct alignas(64) TByteVec {
    unsigned char v[64];
};

constexpr TByteVec makeStepVec(int step, int start)
{
    TByteVec t{};
    for (int j = 0; j < 64; ++j)
        t.v[j] = static_cast<unsigned char>((start + j * step) & 0xFF);
    return t;
}

// Word j of the result = sampled pixel j, the source byte S * j of the chunk:
// its low byte from table index S * j, its high byte from 64 + S * j. The
// sampling of the scaled drawers thus costs nothing beyond this permute.
constexpr TByteVec makeInterleave(int step)
{
    TByteVec t{};
    for (int j = 0; j < 32; ++j) {
        t.v[2 * j] = static_cast<unsigned char>((step * j) & 0xFF);
        t.v[2 * j + 1] = static_cast<unsigned char>((64 + step * j) & 0xFF);
    }
    return t;
}

// Mirrored: word j = sampled pixel m - 1 - j once S * m (m: the chunk's
// pixel count) is added to every byte.
constexpr TByteVec makeInterleaveMirrored(int step)
{
    TByteVec t{};
    for (int j = 0; j < 32; ++j) {
        t.v[2 * j] = static_cast<unsigned char>((step * (-1 - j)) & 0xFF);
        t.v[2 * j + 1] = static_cast<unsigned char>((64 + step * (-1 - j)) & 0xFF);
    }
    return t;
}

constexpr TByteVec kEvenBytes = makeStepVec(2, 0);
constexpr TByteVec kOddBytes = makeStepVec(2, 1);
constexpr TByteVec kInterleave[3] = {makeInterleave(1), makeInterleave(2), makeInterleave(4)};
constexpr TByteVec kInterleaveMirrored[3] = {makeInterleaveMirrored(1), makeInterleaveMirrored(2),
                                             makeInterleaveMirrored(4)};

template <int S>
constexpr int stepIndex()
{
    return S == 1 ? 0 : S == 2 ? 1 : 2;
}

// Pixels per chunk: the source bytes of a chunk must fit one 64-byte vector.
template <int S>
constexpr int chunkPixels()
{
    return S == 4 ? 16 : 32;
}

bool vectorDrawingAvailable()
{
    static const bool available = [] {
        const char *off = std::getenv("CV_GFX_NO_VECTOR");
        if (off && *off && *off != '0')
            return false;
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("bmi2");
    }();
    return available;
}

struct TVecPalette {
    __m512i lo[4], hi[4];
};

CV_VECTOR_TARGET inline void loadVecPalette(TVecPalette &t, const unsigned short *pal)
{
    const __m512i keep = _mm512_set1_epi16(0x7FFF), up = _mm512_set1_epi16(0x7FE0);
    const __m512i even = _mm512_load_si512(kEvenBytes.v), odd = _mm512_load_si512(kOddBytes.v);
    for (int k = 0; k < 4; ++k) {
        // RGB555 to RGB565: (x & 0x1F) | (x & 0x7FE0) << 1 == (x & 0x7FFF) + (x & 0x7FE0)
        __m512i a = _mm512_loadu_si512(pal + 64 * k);
        __m512i b = _mm512_loadu_si512(pal + 64 * k + 32);
        a = _mm512_add_epi16(_mm512_and_si512(a, keep), _mm512_and_si512(a, up));
        b = _mm512_add_epi16(_mm512_and_si512(b, keep), _mm512_and_si512(b, up));
        t.lo[k] = _mm512_permutex2var_epi8(a, even, b);
        t.hi[k] = _mm512_permutex2var_epi8(a, odd, b);
    }
}

// The RGB565 words of palette indices in idx, in the order and with the
// sampling the interleave vector gives.
CV_VECTOR_TARGET inline __m512i lookup32(const TVecPalette &t, __m512i idx, __m512i interleave)
{
    const __mmask64 upper = _mm512_movepi8_mask(idx);
    const __m512i lo = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.lo[0], idx, t.lo[1]),
                                              _mm512_permutex2var_epi8(t.lo[2], idx, t.lo[3]));
    const __m512i hi = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.hi[0], idx, t.hi[1]),
                                              _mm512_permutex2var_epi8(t.hi[2], idx, t.hi[3]));
    return _mm512_permutex2var_epi8(lo, interleave, hi);
}

CV_VECTOR_TARGET inline __mmask64 lowBytes(int n)
{
    return _bzhi_u64(~0ull, static_cast<unsigned>(n));
}

CV_VECTOR_TARGET inline __mmask32 lowWords(int n)
{
    return _bzhi_u32(~0u, static_cast<unsigned>(n));
}

// m (1..32) words stored from d on; the narrowest store that holds them, so
// that a short row touches only the cache lines it writes.
CV_VECTOR_TARGET inline void storeWords(unsigned short *d, int m, __m512i v)
{
    const __mmask32 mask = lowWords(m);
    if (m <= 8)
        _mm_mask_storeu_epi16(d, static_cast<__mmask8>(mask), _mm512_castsi512_si128(v));
    else if (m <= 16)
        _mm256_mask_storeu_epi16(d, static_cast<__mmask16>(mask), _mm512_castsi512_si256(v));
    else
        _mm512_mask_storeu_epi16(d, mask, v);
}

// n literal pixels s[0], s[S], ... painted from d on in direction Dir.
template <int Dir, int S>
CV_VECTOR_TARGET inline void vecPaint(const TVecPalette &t, unsigned short *d, const unsigned char *s, int n)
{
    const int C = chunkPixels<S>();
    for (int i = 0; i < n; i += C) {
        const int m = n - i < C ? n - i : C;
        const __m512i idx = _mm512_maskz_loadu_epi8(lowBytes((m - 1) * S + 1), s + i * S);
        if (Dir > 0) {
            storeWords(d + i, m, lookup32(t, idx, _mm512_load_si512(kInterleave[stepIndex<S>()].v)));
        } else {
            const __m512i inter = _mm512_add_epi8(_mm512_load_si512(kInterleaveMirrored[stepIndex<S>()].v),
                                                  _mm512_set1_epi8(static_cast<char>(S * m)));
            storeWords(d - i - m + 1, m, lookup32(t, idx, inter));
        }
    }
}

template <int Dir>
CV_VECTOR_TARGET inline void vecFill(unsigned short *d, int n, unsigned short v)
{
    storeWords(Dir > 0 ? d : d - n + 1, n, _mm512_set1_epi16(static_cast<short>(v)));
}

// Raw rows.
template <int S, int Dir>
CV_VECTOR_TARGET void vecRawRows(const unsigned short *pal, const TRenderJob &j)
{
    TVecPalette t;
    loadVecPalette(t, pal);
    for (int k = 0; k < j.rows; ++k)
        vecPaint<Dir, S>(t, j.dest<Dir>(k), j.data + static_cast<size_t>(j.srcY + k * S) * j.framePitch + j.srcX,
                         j.cols);
}

// Rows of one-byte runs (tileset and adventure-object encodings: runs of at
// most 32 pixels): literals painted, code 5 in the flag colour when
// flagged, every other code transparent.
template <int S, int Dir>
CV_VECTOR_TARGET void vecByteRunRows(const unsigned short *pal, const TRenderJob &j, bool advObj, bool hasFlag,
                                     unsigned short flag565)
{
    TVecPalette t;
    loadVecPalette(t, pal);
    const unsigned char *data = j.data;
    const int cells = j.croppedWidth / CSpriteFrame::kCellWidth;
    const int cell = j.srcX / CSpriteFrame::kCellWidth;
    const int startPos = advObj ? cell * CSpriteFrame::kCellWidth : 0;
    for (int k = 0; k < j.rows; ++k) {
        const int row = j.srcY + k * S;
        const unsigned char *p =
            data + (advObj ? rd16(data + 2 * (static_cast<size_t>(row) * cells + cell)) : rd16(data + 2 * row));
        unsigned short *d = j.dest<Dir>(k);
        int pos = startPos;
        int count = j.cols;
        for (;;) {
            TRun r = readRunByte(p);
            if (pos + r.len > j.srcX)
                break;
            pos += r.len;
            p = r.next;
        }
        int next = j.srcX;
        for (;;) {
            TRun r = readRunByte(p);
            const int runEnd = pos + r.len;
            if (next < runEnd) {
                int n = S == 1 ? runEnd - next : (runEnd - next + S - 1) / S;
                if (n > count)
                    n = count;
                if (r.lit)
                    vecPaint<Dir, S>(t, d, r.lit + (next - pos), n);
                else if (hasFlag && r.code == 5)
                    vecFill<Dir>(d, n, flag565);
                d += Dir * n;
                count -= n;
                if (count == 0)
                    break;
                next += n * S;
            }
            pos = runEnd;
            p = r.next;
        }
    }
}

// ---------------------------------------------------------------------------
// Half and quarter size in groups of short spans.
//
// A drawn span of up to 32 / S pixels comes from at most 32 source bytes.
// Spans are gathered (from any rows) into a group of 64 / (32 / S) of them
// whose sampled bytes fill one 64-byte vector, so that one palette lookup
// serves 64 drawn pixels instead of the 8 or 16 of a single quarter- or
// half-size row. Run-length rows are first decoded into a row buffer of
// palette indices and a parallel one of run kinds (the run's code, 7 for a
// literal pixel); the kinds travel with the indices and become the store
// masks: literal pixels painted, the flag code filled, shadow codes darkened.

enum TSpanMode { eSpanTile, eSpanObject };

template <int S>
constexpr int spanPixels()
{
    return 32 / S;
}

template <int S>
constexpr int groupSpans()
{
    return 64 / spanPixels<S>();
}

// Output byte o of the compaction permute: span (o / L) % 4 of two vectors
// holding two 32-byte span slots each, its sampled byte j = o % L (taken
// from the slot's end first when mirrored). At quarter size the spans 4..7
// come from a second permute of the same table.
constexpr TByteVec makeCompact(int step, bool mirrored)
{
    TByteVec t{};
    const int L = 32 / step;
    for (int o = 0; o < 64; ++o) {
        const int i = (o / L) % 4, j = o % L;
        const int jj = mirrored ? L - 1 - j : j;
        t.v[o] = static_cast<unsigned char>((i / 2) * 64 + (i % 2) * 32 + step * jj);
    }
    return t;
}

// The words of bytes 32..63 of a looked-up vector.
constexpr TByteVec makeInterleaveUpper()
{
    TByteVec t{};
    for (int j = 0; j < 32; ++j) {
        t.v[2 * j] = static_cast<unsigned char>(32 + j);
        t.v[2 * j + 1] = static_cast<unsigned char>(96 + j);
    }
    return t;
}

constexpr TByteVec kCompact[2][2] = {{makeCompact(2, false), makeCompact(2, true)},
                                     {makeCompact(4, false), makeCompact(4, true)}};
constexpr TByteVec kInterleaveUpper = makeInterleaveUpper();
constexpr TByteVec kIota = makeStepVec(1, 0);

// Low and high bytes of the RGB565 words of the 64 palette indices in idx.
CV_VECTOR_TARGET inline void lookupBytes(const TVecPalette &t, __m512i idx, __m512i &lo, __m512i &hi)
{
    const __mmask64 upper = _mm512_movepi8_mask(idx);
    lo = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.lo[0], idx, t.lo[1]),
                                _mm512_permutex2var_epi8(t.lo[2], idx, t.lo[3]));
    hi = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.hi[0], idx, t.hi[1]),
                                _mm512_permutex2var_epi8(t.hi[2], idx, t.hi[3]));
}

// One drawn span's store: lane `lane` of out (8 words at quarter size, 16 at
// half size) to d, under the given word masks.
template <int S>
struct TSpanLane;

template <>
struct TSpanLane<4> {
    typedef __m128i V;
    CV_VECTOR_TARGET static V get(__m512i out, int lane)
    {
        switch (lane) {
        case 0: return _mm512_castsi512_si128(out);
        case 1: return _mm512_extracti32x4_epi32(out, 1);
        case 2: return _mm512_extracti32x4_epi32(out, 2);
        default: return _mm512_extracti32x4_epi32(out, 3);
        }
    }
    CV_VECTOR_TARGET static void store(unsigned short *d, unsigned m, V v)
    {
        _mm_mask_storeu_epi16(d, static_cast<__mmask8>(m), v);
    }
    CV_VECTOR_TARGET static V fill(unsigned short v) { return _mm_set1_epi16(static_cast<short>(v)); }
};

template <>
struct TSpanLane<2> {
    typedef __m256i V;
    CV_VECTOR_TARGET static V get(__m512i out, int lane)
    {
        return lane == 0 ? _mm512_castsi512_si256(out) : _mm512_extracti64x4_epi64(out, 1);
    }
    CV_VECTOR_TARGET static void store(unsigned short *d, unsigned m, V v)
    {
        _mm256_mask_storeu_epi16(d, static_cast<__mmask16>(m), v);
    }
    CV_VECTOR_TARGET static V fill(unsigned short v) { return _mm256_set1_epi16(static_cast<short>(v)); }
};

template <int S>
struct TSpanGroup {
    __m256i idx[8], kind[8];
    unsigned short *dst[8];
    int m[8];
    int n;
};

struct TSpanParams {
    const TVecPalette *pal;
    unsigned short flag565;
    bool hasFlag;
};

// The sampled bytes of a group's span slots, span i at bytes L * i on.
template <int S, int Dir>
CV_VECTOR_TARGET inline __m512i compactSlots(const __m256i *slot)
{
    const __m512i table = _mm512_load_si512(kCompact[S == 4][Dir < 0].v);
    const __m512i a = _mm512_inserti64x4(_mm512_castsi256_si512(slot[0]), slot[1], 1);
    const __m512i b = _mm512_inserti64x4(_mm512_castsi256_si512(slot[2]), slot[3], 1);
    __m512i c = _mm512_permutex2var_epi8(a, table, b);
    if (S == 4) {
        const __m512i e = _mm512_inserti64x4(_mm512_castsi256_si512(slot[4]), slot[5], 1);
        const __m512i f = _mm512_inserti64x4(_mm512_castsi256_si512(slot[6]), slot[7], 1);
        c = _mm512_mask_blend_epi8(0xFFFFFFFF00000000ull, c, _mm512_permutex2var_epi8(e, table, f));
    }
    return c;
}

// Draws the gathered spans. Kinds: false for raw spans (every pixel literal).
template <int S, int Dir, TSpanMode Mode, bool Kinds>
CV_VECTOR_TARGET inline __attribute__((always_inline)) void flushSpans(TSpanGroup<S> &g, const TSpanParams &p)
{
    constexpr int G = groupSpans<S>(), L = spanPixels<S>();
    if (g.n == 0)
        return;
    for (int i = g.n; i < G; ++i) {
        g.idx[i] = _mm256_setzero_si256();
        g.kind[i] = _mm256_setzero_si256();
    }
    __mmask64 lit = ~0ull, flag = 0;
    if (Kinds) {
        const __m512i kinds = compactSlots<S, Dir>(g.kind);
        lit = _mm512_cmpeq_epi8_mask(kinds, _mm512_set1_epi8(7));
        if (Mode == eSpanObject && p.hasFlag)
            flag = _mm512_cmpeq_epi8_mask(kinds, _mm512_set1_epi8(5));
    }
    typedef TSpanLane<S> Lane;
    {
        __m512i lo, hi;
        lookupBytes(*p.pal, compactSlots<S, Dir>(g.idx), lo, hi);
        const __m512i out[2] = {_mm512_permutex2var_epi8(lo, _mm512_load_si512(kInterleave[0].v), hi),
                                _mm512_permutex2var_epi8(lo, _mm512_load_si512(kInterleaveUpper.v), hi)};
        const int perOut = G / 2;
#pragma GCC unroll 8
        for (int i = 0; i < G; ++i) {
            if (i >= g.n)
                break;
            const unsigned w = lowWords(g.m[i]);
            const unsigned ml = static_cast<unsigned>(lit >> (L * i)) & w;
            Lane::store(g.dst[i], ml, Lane::get(out[i / perOut], i % perOut));
            if (Mode == eSpanObject && flag) {
                const unsigned mf = static_cast<unsigned>(flag >> (L * i)) & w;
                if (mf)
                    Lane::store(g.dst[i], mf, Lane::fill(p.flag565));
            }
        }
    }
    g.n = 0;
}

// n (1..32) bytes from s into a span slot, moved up by `shift` bytes (a
// short mirrored span: its last byte then lies where a full span's would).
CV_VECTOR_TARGET inline __m256i loadSlot(const unsigned char *s, int n, int shift)
{
    const __m256i v = _mm256_maskz_loadu_epi8(lowWords(n), s);
    if (!shift)
        return v;
    const __m256i from = _mm256_sub_epi8(_mm256_load_si256(reinterpret_cast<const __m256i *>(kIota.v)),
                                         _mm256_set1_epi8(static_cast<char>(shift)));
    return _mm256_maskz_permutexvar_epi8(lowWords(n) << shift, from, v);
}

// The spans of one drawn row (cols pixels; d its destination as in
// TRenderJob::dest) from source bytes idx[0], idx[S], ... and their kinds.
template <int S, int Dir, TSpanMode Mode, bool Kinds>
CV_VECTOR_TARGET inline void addRowSpans(TSpanGroup<S> &g, const TSpanParams &p, const unsigned char *idx,
                                         const unsigned char *kind, int cols, unsigned short *d)
{
    constexpr int L = spanPixels<S>();
    for (int q = 0; q < cols; q += L) {
        const int m = cols - q < L ? cols - q : L;
        const int n = S * (m - 1) + 1;
        const int shift = Dir < 0 ? S * (L - m) : 0;
        const int i = g.n;
        g.idx[i] = loadSlot(idx + S * q, n, shift);
        if (Kinds)
            g.kind[i] = loadSlot(kind + S * q, n, shift);
        g.dst[i] = Dir > 0 ? d + q : d - q - m + 1;
        g.m[i] = m;
        if (++g.n == groupSpans<S>())
            flushSpans<S, Dir, Mode, Kinds>(g, p);
    }
}

// Decodes one-byte runs from p into idx and kind until `count` pixels are
// decoded; each run writes 32 bytes, so both buffers need 32 bytes beyond.
CV_VECTOR_TARGET inline void decodeByteRuns(const unsigned char *p, int count, unsigned char *idx,
                                            unsigned char *kind)
{
    int pos = 0;
    while (pos < count) {
        const unsigned h = p[0];
        const int len = static_cast<int>(h & 31) + 1;
        const bool literal = h >= 0xE0;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(idx + pos),
                            _mm256_maskz_loadu_epi8(literal ? lowWords(len) : 0u, p + 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(kind + pos),
                            _mm256_set1_epi8(static_cast<char>(h >> 5)));
        p += 1 + (literal ? len : 0);
        pos += len;
    }
}

// The decoded rows the span drawer holds at once; a frame whose decoded
// stretch of a row does not fit goes to the row walkers.
const int kSpanBatchBytes = 4096;

template <int S, int Dir, TSpanMode Mode>
CV_VECTOR_TARGET bool vecSpanRows(const unsigned short *pal, const TSpanParams &params, int encoding,
                                  const TRenderJob &j)
{
    TVecPalette t;
    TSpanParams p = params;
    p.pal = &t;
    loadVecPalette(t, pal);
    TSpanGroup<S> g;
    g.n = 0;
    const unsigned char *data = j.data;
    if (encoding == eEncodeRaw) {
        for (int k = 0; k < j.rows; ++k)
            addRowSpans<S, Dir, Mode, false>(g, p, data + static_cast<size_t>(j.srcY + k * S) * j.framePitch + j.srcX,
                                             nullptr, j.cols, j.dest<Dir>(k));
        flushSpans<S, Dir, Mode, false>(g, p);
        return true;
    }
    const bool advObj = encoding == eEncodeAdvObjRLE;
    const int cells = j.croppedWidth / CSpriteFrame::kCellWidth;
    const int cell = j.srcX / CSpriteFrame::kCellWidth;
    const int skip = advObj ? j.srcX - cell * CSpriteFrame::kCellWidth : j.srcX;
    const int count = skip + S * (j.cols - 1) + 1;
    // Each decoded row: its pixels, the 32 bytes its last run may write
    // beyond them, rounded to whole cache lines.
    const int stride = (count + 32 + 63) & ~63;
    if (stride > kSpanBatchBytes)
        return false;
    const int batch = kSpanBatchBytes / stride;
    alignas(64) unsigned char idx[kSpanBatchBytes];
    alignas(64) unsigned char kind[kSpanBatchBytes];
    // All rows of a batch are decoded before their spans are read, so that
    // those reads find the decoded bytes in the cache rather than waiting on
    // the stores that have just written them.
    for (int k0 = 0; k0 < j.rows; k0 += batch) {
        const int n = j.rows - k0 < batch ? j.rows - k0 : batch;
        for (int b = 0; b < n; ++b) {
            const int row = j.srcY + (k0 + b) * S;
            const unsigned char *r =
                data + (advObj ? rd16(data + 2 * (static_cast<size_t>(row) * cells + cell)) : rd16(data + 2 * row));
            decodeByteRuns(r, count, idx + b * stride, kind + b * stride);
        }
        for (int b = 0; b < n; ++b)
            addRowSpans<S, Dir, Mode, true>(g, p, idx + b * stride + skip, kind + b * stride + skip, j.cols,
                                            j.dest<Dir>(k0 + b));
    }
    flushSpans<S, Dir, Mode, true>(g, p);
    return true;
}

template <int S, TSpanMode Mode>
bool vecSpanDraw(const unsigned short *pal, int encoding, bool mirrored, const TRenderJob &j, bool hasFlag,
                 unsigned short flag565)
{
    // Decoding the runs of a row costs a serial step per run; at quarter
    // size the row walkers draw as fast from the same walk.
    if (encoding != eEncodeRaw && S == 4)
        return false;
    if (!vectorDrawingAvailable())
        return false;
    TSpanParams p;
    p.pal = nullptr;
    p.flag565 = flag565;
    p.hasFlag = hasFlag;
    return mirrored ? vecSpanRows<S, -1, Mode>(pal, p, encoding, j) : vecSpanRows<S, 1, Mode>(pal, p, encoding, j);
}

#endif // x86-64

// Which vector path an ops takes; none by default.
template <class Ops, int S>
struct TVectorRoute {
    static bool draw(const Ops &, int, bool, const TRenderJob &) { return false; }
};

#ifdef CV_FRAME_VECTOR
template <int S>
bool vecDraw(const unsigned short *pal, int encoding, bool mirrored, const TRenderJob &j, bool advObj, bool hasFlag,
             unsigned short flag565)
{
    if constexpr (S > 1)
        return vecSpanDraw<S, eSpanObject>(pal, encoding, mirrored, j, hasFlag && advObj, flag565);
    if (!vectorDrawingAvailable())
        return false;
    if (encoding == eEncodeRaw) {
        if (mirrored)
            vecRawRows<S, -1>(pal, j);
        else
            vecRawRows<S, 1>(pal, j);
        return true;
    }
    if (encoding == eEncodeTilesetRLE || encoding == eEncodeAdvObjRLE) {
        if (mirrored)
            vecByteRunRows<S, -1>(pal, j, advObj, hasFlag, flag565);
        else
            vecByteRunRows<S, 1>(pal, j, advObj, hasFlag, flag565);
        return true;
    }
    return false;
}

// Tiles: raw and tileset frames.
template <int S>
struct TVectorRoute<TTileOps, S> {
    static bool draw(const TTileOps &o, int encoding, bool mirrored, const TRenderJob &j)
    {
        if (encoding == eEncodeAdvObjRLE || encoding == eEncodeGeneralRLE)
            return false;
        if constexpr (S > 1)
            return vecSpanDraw<S, eSpanTile>(o.pal, encoding, mirrored, j, false, 0);
        else
            return vecDraw<S>(o.pal, encoding, mirrored, j, false, false, 0);
    }
};

template <int S>
struct TVectorRoute<TAdvObjOps, S> {
    static bool draw(const TAdvObjOps &o, int encoding, bool mirrored, const TRenderJob &j)
    {
        return encoding == eEncodeAdvObjRLE && vecDraw<S>(o.pal, encoding, mirrored, j, true, o.hasFlag, o.flag565);
    }
};

#endif

} // namespace

template <int S, class Ops>
void CSpriteFrame::_draw(const Ops &o, CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    (void)palette;
    if (!_m_pData || _m_croppedWidth <= 0 || _m_croppedHeight <= 0)
        return;
    if (_m_encoding == eEncodeAdvObjRLE && _m_croppedWidth % kCellWidth != 0)
        return;
    if (!_clip<S>(srcX, srcY, w, h, dstX, dstY, targetWidth, targetHeight, flipH, flipV))
        return;
    TRenderJob j;
    j.data = _m_pData;
    j.framePitch = _m_pitch;
    j.croppedWidth = _m_croppedWidth;
    j.srcX = srcX;
    j.srcY = srcY;
    j.cols = w / S;
    j.rows = h / S;
    j.target = target;
    j.dstX = dstX;
    j.dstY = dstY;
    j.pitch = pitch;
    j.flipV = flipV;
    if (TVectorRoute<Ops, S>::draw(o, _m_encoding, flipH, j))
        return;
    if (flipH)
        renderRows<Ops, S, -1>(o, _m_encoding, j);
    else
        renderRows<Ops, S, 1>(o, _m_encoding, j);
}

// ---------------------------------------------------------------------------
// Core drawers

#define CV_FRAME_PASS srcX, srcY, w, h, target, dstX, dstY, targetWidth, targetHeight, pitch, palette

void CSpriteFrame::Draw(CV_FRAME_DRAW_ARGS, bool flipH, bool transparent) const
{
    switch (_m_encoding) {
    case eEncodeGeneralRLE: {
        TTableOps o(palette, eLitPaint, 0);
        if (!transparent)
            for (int c = 0; c < 10; ++c)
                o.code[c] = eActPalette;
        _draw<1>(o, CV_FRAME_PASS, flipH, false);
        break;
    }
    case eEncodeAdvObjRLE:
        DrawAdvObjImpl(CV_FRAME_PASS, flipH, 0);
        break;
    case eEncodeRaw:
    case eEncodeTilesetRLE:
        DrawTile(CV_FRAME_PASS, flipH, false);
        break;
    default:
        break;
    }
}

void CSpriteFrame::DrawCreatureImpl(CV_FRAME_DRAW_ARGS, bool flipH, unsigned short colour, bool alpha) const
{
    if (_m_encoding == eEncodeGeneralRLE) {
        TTableOps o(palette, alpha ? eLitBlend : eLitPaint, colour);
        o.code[1] = eActDarken34;
        o.code[4] = eActDarken12;
        if (colour) {
            o.code[5] = o.code[6] = o.code[7] = eActColour;
        } else {
            o.code[6] = eActDarken12;
            o.code[7] = eActDarken34;
        }
        _draw<1>(o, CV_FRAME_PASS, flipH, false);
        return;
    }
    if (alpha)
        return;
    if (_m_encoding == eEncodeRaw || _m_encoding == eEncodeTilesetRLE)
        DrawTile(CV_FRAME_PASS, flipH, false);
    else if (_m_encoding == eEncodeAdvObjRLE)
        DrawAdvObjImpl(CV_FRAME_PASS, flipH, colour);
}

void CSpriteFrame::DrawAdvObjImpl(CV_FRAME_DRAW_ARGS, bool flipH, unsigned short flag) const
{
    switch (_m_encoding) {
    case eEncodeAdvObjRLE:
        _draw<1>(TAdvObjOps(palette, flag), CV_FRAME_PASS, flipH, false);
        break;
    case eEncodeGeneralRLE:
        DrawCreature(CV_FRAME_PASS, flipH, flag);
        break;
    case eEncodeRaw:
    case eEncodeTilesetRLE:
        DrawTile(CV_FRAME_PASS, flipH, false);
        break;
    default:
        break;
    }
}

void CSpriteFrame::DrawAdvObjWithFlagAlpha(CV_FRAME_DRAW_ARGS, unsigned short flag, bool flipH) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    TTableOps o(palette, eLitBlend, flag);
    if (flag)
        o.code[5] = eActBlendColour;
    _draw<1>(o, CV_FRAME_PASS, flipH, false);
}

void CSpriteFrame::DrawAdvObjShadowImpl(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    _draw<1>(TAdvShadowOps(), CV_FRAME_PASS, flipH, false);
}

void CSpriteFrame::DrawTile(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    switch (_m_encoding) {
    case eEncodeRaw:
    case eEncodeTilesetRLE:
        _draw<1>(TTileOps(palette), CV_FRAME_PASS, flipH, flipV);
        break;
    case eEncodeGeneralRLE:
        Draw(CV_FRAME_PASS, flipH, true);
        break;
    case eEncodeAdvObjRLE:
        DrawAdvObjImpl(CV_FRAME_PASS, flipH, 0);
        break;
    default:
        break;
    }
}

void CSpriteFrame::DrawTileShadow(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    if (_m_encoding != eEncodeTilesetRLE)
        return;
    TTableOps o(palette, eLitSkip, 0);
    o.code[1] = o.code[2] = eActDarken34;
    o.code[3] = o.code[4] = eActDarken12;
    _draw<1>(o, CV_FRAME_PASS, flipH, flipV);
}

void CSpriteFrame::DrawSpellEffect(CV_FRAME_DRAW_ARGS, bool flipH, bool alpha) const
{
    if (!alpha) {
        Draw(CV_FRAME_PASS, flipH, true);
        return;
    }
    switch (_m_encoding) {
    case eEncodeGeneralRLE:
        _draw<1>(TTableOps(palette, eLitBlend, 0), CV_FRAME_PASS, flipH, false);
        break;
    case eEncodeRaw:
    case eEncodeTilesetRLE:
        DrawTile(CV_FRAME_PASS, flipH, false);
        break;
    case eEncodeAdvObjRLE:
        DrawHeroAlpha(CV_FRAME_PASS, flipH);
        break;
    default:
        break;
    }
}

void CSpriteFrame::DrawAdvObjWithFlagScaled50(CV_FRAME_DRAW_ARGS, unsigned short flag) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    _draw<2>(TAdvObjOps(palette, flag), CV_FRAME_PASS, false, false);
}

void CSpriteFrame::DrawAdvObjWithFlagScaled25(CV_FRAME_DRAW_ARGS, unsigned short flag) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    _draw<4>(TAdvObjOps(palette, flag), CV_FRAME_PASS, false, false);
}

void CSpriteFrame::DrawAdvObjShadowScaled50(CV_FRAME_DRAW_ARGS) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    _draw<2>(TAdvShadowOps(), CV_FRAME_PASS, false, false);
}

void CSpriteFrame::DrawAdvObjShadowScaled25(CV_FRAME_DRAW_ARGS) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    _draw<4>(TAdvShadowOps(), CV_FRAME_PASS, false, false);
}

void CSpriteFrame::DrawTileScaled50(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    if (_m_encoding != eEncodeRaw && _m_encoding != eEncodeTilesetRLE)
        return;
    _draw<2>(TTileOps(palette), CV_FRAME_PASS, flipH, flipV);
}

void CSpriteFrame::DrawTileScaled25(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    if (_m_encoding != eEncodeRaw && _m_encoding != eEncodeTilesetRLE)
        return;
    _draw<4>(TTileOps(palette), CV_FRAME_PASS, flipH, flipV);
}

// ---------------------------------------------------------------------------
// Thin drawers

void CSpriteFrame::DrawCreature(CV_FRAME_DRAW_ARGS, bool flipH, unsigned short colour) const
{
    DrawCreatureImpl(CV_FRAME_PASS, flipH, colour, false);
}

void CSpriteFrame::DrawCreatureAlpha(CV_FRAME_DRAW_ARGS, bool flipH, unsigned short colour) const
{
    DrawCreatureImpl(CV_FRAME_PASS, flipH, colour, true);
}

void CSpriteFrame::DrawAdvObj(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    DrawAdvObjImpl(CV_FRAME_PASS, flipH, 0);
}

void CSpriteFrame::DrawHero(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    DrawAdvObjImpl(CV_FRAME_PASS, flipH, 0);
}

void CSpriteFrame::DrawAdvObjWithFlag(CV_FRAME_DRAW_ARGS, unsigned short flag, bool flipH) const
{
    DrawAdvObjImpl(CV_FRAME_PASS, flipH, flag);
}

void CSpriteFrame::DrawAdvObjShadow(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    DrawAdvObjShadowImpl(CV_FRAME_PASS, flipH);
}

void CSpriteFrame::DrawHeroShadow(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    DrawAdvObjShadowImpl(CV_FRAME_PASS, flipH);
}

void CSpriteFrame::DrawHeroAlpha(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    DrawAdvObjWithFlagAlpha(CV_FRAME_PASS, 0, flipH);
}

void CSpriteFrame::DrawCombatHero(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    DrawCreature(CV_FRAME_PASS, flipH, 0);
}

void CSpriteFrame::DrawInterface(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    Draw(CV_FRAME_PASS, flipH, true);
}

void CSpriteFrame::DrawShroudTile(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    DrawTile(CV_FRAME_PASS, flipH, flipV);
    DrawTileShadow(CV_FRAME_PASS, flipH, flipV);
}

void CSpriteFrame::DrawPointer(unsigned short *target, int dstX, int dstY, int targetWidth, int targetHeight,
                               int pitch, const TPalette16 &palette, bool flipH) const
{
    Draw(0, 0, _m_width, _m_height, target, dstX, dstY, targetWidth, targetHeight, pitch, palette, flipH, true);
}

void CSpriteFrame::DrawTile(unsigned short *target, int dstX, int dstY, int pitch, const TPalette16 &palette,
                            bool flipH, bool flipV) const
{
    std::fputs("CSpriteFrame::DrawTile(ushort *, int, int, int, TPalette16&, bool, bool) ... possibly hosed.\n",
               stdout);
    DrawTile(0, 0, _m_width, _m_height, target, dstX, dstY, _m_width, _m_height, pitch, palette, flipH, flipV);
}

#undef CV_FRAME_PASS
