#include "CSpriteFrame.h"

#include "Assert.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <new>
#include <cstdio>
#include <cstring>
#include <vector>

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

inline int ceilDiv(int a, int s)
{
    // a >= 0 in every use; a negative value rounds toward zero, which only
    // matters for rectangles that are clipped away anyway.
    return a >= 0 ? (a + s - 1) / s : a / s;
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

} // namespace

void CSpriteFrame::Encode(TEncodingMethod method)
{
    CV_ASSERT(_m_encoding == eEncodeRaw);
    CV_ASSERT(method > eEncodeRaw && method < kNumEncodingMethods);
    CV_ASSERT(_m_croppedWidth > 0 && _m_croppedHeight > 0);
    switch (method) {
    case eEncodeGeneralRLE: EncodeGeneral(); break;
    case eEncodeTilesetRLE: EncodeTileset(); break;
    default: EncodeAdvObj(); break;
    }
}

void CSpriteFrame::EncodeGeneral()
{
    const int cw = _m_croppedWidth, ch = _m_croppedHeight;
    auto codeOf = [](unsigned char v) { return v <= 9 ? static_cast<int>(v) : 255; };
    size_t newDataSize = 4 * static_cast<size_t>(ch);
    for (int r = 0; r < ch; ++r)
        newDataSize += encodeSpan(_m_pData + r * _m_pitch, cw, codeOf, 255, 256, true, nullptr);
    unsigned char *out = new unsigned char[newDataSize];
    size_t curOffset = 4 * static_cast<size_t>(ch);
    for (int r = 0; r < ch; ++r) {
        wr32(out + 4 * r, static_cast<uint32_t>(curOffset));
        curOffset += encodeSpan(_m_pData + r * _m_pitch, cw, codeOf, 255, 256, true, out + curOffset);
    }
    CV_ASSERT(curOffset == newDataSize);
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
    size_t newDataSize = 2 * static_cast<size_t>(ch);
    for (int r = 0; r < ch; ++r)
        newDataSize += encodeSpan(_m_pData + r * _m_pitch, cw, codeOf, 7, 32, false, nullptr);
    unsigned char *out = new unsigned char[newDataSize];
    size_t curOffset = 2 * static_cast<size_t>(ch);
    for (int r = 0; r < ch; ++r) {
        CV_ASSERT(curOffset <= 65535);
        wr16(out + 2 * r, static_cast<unsigned>(curOffset));
        curOffset += encodeSpan(_m_pData + r * _m_pitch, cw, codeOf, 7, 32, false, out + curOffset);
    }
    CV_ASSERT(curOffset == newDataSize);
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
        CV_ASSERT(srcLineX == padded);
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
    CV_ASSERT(_m_encoding == eEncodeRaw);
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

bool CSpriteFrame::_clip(int s, int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int tw, int th,
                         bool flipH, bool flipV) const
{
    if (w <= 0 || h <= 0)
        return false;
    const int W = ceilDiv(_m_width, s), H = ceilDiv(_m_height, s);
    const int cx0 = ceilDiv(_m_cropX, s), cx1 = ceilDiv(_m_cropX + _m_croppedWidth, s);
    const int cy0 = ceilDiv(_m_cropY, s), cy1 = ceilDiv(_m_cropY + _m_croppedHeight, s);
    // 1. the rectangle mirrored within the full frame
    if (flipH)
        srcX = W - srcX - w;
    if (flipV)
        srcY = H - srcY - h;
    // 2. left and top of the target
    if (dstX < 0) {
        if (!flipH)
            srcX -= dstX;
        w += dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        if (!flipV)
            srcY -= dstY;
        h += dstY;
        dstY = 0;
    }
    // 3. right and bottom of the target
    if (dstX + w > tw) {
        if (flipH)
            srcX += dstX + w - tw;
        w = tw - dstX;
    }
    if (dstY + h > th) {
        if (flipV)
            srcY += dstY + h - th;
        h = th - dstY;
    }
    // 4. left and top of the stored rectangle
    if (srcX < cx0) {
        if (!flipH)
            dstX += cx0 - srcX;
        w -= cx0 - srcX;
        srcX = cx0;
    }
    if (srcY < cy0) {
        if (!flipV)
            dstY += cy0 - srcY;
        h -= cy0 - srcY;
        srcY = cy0;
    }
    // 5. right and bottom of the stored rectangle
    if (srcX + w > cx1) {
        if (flipH)
            dstX += srcX + w - cx1;
        w = cx1 - srcX;
    }
    if (srcY + h > cy1) {
        if (flipV)
            dstY += srcY + h - cy1;
        h = cy1 - srcY;
    }
    if (w <= 0 || h <= 0)
        return false;
    // 6. back to full-size pixels, relative to the crop position
    srcX = srcX * s - _m_cropX;
    srcY = srcY * s - _m_cropY;
    w *= s;
    h *= s;
    return true;
}

bool CSpriteFrame::Clip(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int tw, int th, bool flipH,
                        bool flipV) const
{
    return _clip(1, srcX, srcY, w, h, dstX, dstY, tw, th, flipH, flipV);
}

bool CSpriteFrame::ClipScaled50(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int tw, int th,
                                bool flipH, bool flipV) const
{
    return _clip(2, srcX, srcY, w, h, dstX, dstY, tw, th, flipH, flipV);
}

bool CSpriteFrame::ClipScaled25(int &srcX, int &srcY, int &w, int &h, int &dstX, int &dstY, int tw, int th,
                                bool flipH, bool flipV) const
{
    return _clip(4, srcX, srcY, w, h, dstX, dstY, tw, th, flipH, flipV);
}

// ---------------------------------------------------------------------------
// The decoding engine shared by every drawer. A drawer is a table: what a
// literal pixel does and what each special code 0..9 does.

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

struct TFrameDrawOps {
    TCodeAction code[10];
    TLiteralAction literal;
    unsigned short colour555;
    unsigned short colour565;
    const unsigned short *pal;
    unsigned short half, quarter;

    TFrameDrawOps(const TPalette16 &palette, TLiteralAction lit, unsigned short colour)
        : literal(lit), colour555(colour), colour565(convert555to565(colour)), pal(palette.m_entries),
          half(CSpriteFrame::GetHalfMask()), quarter(CSpriteFrame::GetQuarterMask())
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


namespace {

inline unsigned short *rowPtr(unsigned short *target, int pitch, int y)
{
    return reinterpret_cast<unsigned short *>(reinterpret_cast<char *>(target) + static_cast<ptrdiff_t>(y) * pitch);
}

// n pixels of one code; Dir is +1, or -1 when mirrored (d is then the
// rightmost pixel and the run grows leftwards).
template <int Dir>
inline void codeRun(const TFrameDrawOps &o, unsigned short *d, int c, int n)
{
    switch (o.actionOf(c)) {
    case eActNone:
        return;
    case eActDarken34:
        for (int i = 0; i < n; ++i)
            d[Dir * i] = o.darken34(d[Dir * i]);
        return;
    case eActDarken12:
        for (int i = 0; i < n; ++i)
            d[Dir * i] = o.darken12(d[Dir * i]);
        return;
    case eActColour:
        for (int i = 0; i < n; ++i)
            d[Dir * i] = o.colour565;
        return;
    case eActBlendColour:
        for (int i = 0; i < n; ++i)
            d[Dir * i] = o.blend(o.colour555, d[Dir * i]);
        return;
    case eActPalette: {
        unsigned short v = convert555to565(o.pal[c]);
        for (int i = 0; i < n; ++i)
            d[Dir * i] = v;
        return;
    }
    case eActBlendPalette:
        for (int i = 0; i < n; ++i)
            d[Dir * i] = o.blend(o.pal[c], d[Dir * i]);
        return;
    }
}

template <int Dir>
inline void literalRun(const TFrameDrawOps &o, unsigned short *d, const unsigned char *s, int n)
{
    const unsigned short *pal = o.pal;
    switch (o.literal) {
    case eLitPaint:
        for (int i = 0; i < n; ++i)
            d[Dir * i] = convert555to565(pal[s[i]]);
        return;
    case eLitBlend:
        for (int i = 0; i < n; ++i)
            d[Dir * i] = o.blend(pal[s[i]], d[Dir * i]);
        return;
    case eLitSkip:
        return;
    }
}

// Full size: the runs from p (whose first pixel is number pos of the row)
// drawn from pixel srcX on, w pixels.
template <bool General, int Dir>
void drawRow(const TFrameDrawOps &o, const unsigned char *p, int pos, int srcX, int w, unsigned short *d)
{
    const int end = srcX + w;
    for (;;) {
        TRun r = readRun<General>(p);
        int runEnd = pos + r.len;
        if (runEnd > srcX) {
            int a = pos > srcX ? pos : srcX;
            int b = runEnd < end ? runEnd : end;
            int n = b - a;
            if (r.lit)
                literalRun<Dir>(o, d, r.lit + (a - pos), n);
            else
                codeRun<Dir>(o, d, r.code, n);
            d += Dir * n;
            if (runEnd >= end)
                return;
        }
        pos = runEnd;
        p = r.next;
    }
}

// Scaled: the pixels srcX, srcX + s, ... (count of them) from the runs at p.
template <bool General, int Dir>
void drawRowScaled(const TFrameDrawOps &o, const unsigned char *p, int pos, int srcX, int count, int s,
                   unsigned short *d)
{
    int next = srcX;
    for (;;) {
        TRun r = readRun<General>(p);
        int runEnd = pos + r.len;
        if (next < runEnd) {
            // the samples of this run: next, next + s, ... below runEnd
            int n = (runEnd - next + s - 1) / s;
            if (n > count)
                n = count;
            if (r.lit) {
                if (o.literal != eLitSkip)
                    for (int k = 0; k < n; ++k)
                        literalRun<Dir>(o, d + Dir * k, r.lit + (next - pos) + k * s, 1);
            } else {
                TCodeAction a = o.actionOf(r.code);
                if (a != eActNone)
                    for (int k = 0; k < n; ++k)
                        codeRun<Dir>(o, d + Dir * k, r.code, 1);
            }
            d += Dir * n;
            count -= n;
            next += n * s;
            if (count == 0)
                return;
        }
        pos = runEnd;
        p = r.next;
    }
}

struct TRenderJob {
    const unsigned char *data;
    int encoding;
    int framePitch, croppedWidth;
    int srcX, srcY, cols, rows, scale;
    unsigned short *target;
    int dstX, dstY, pitch;
    bool flipV;
};

template <int Dir>
void renderRows(const TFrameDrawOps &o, const TRenderJob &j)
{
    const unsigned char *data = j.data;
    for (int k = 0; k < j.rows; ++k) {
        int srcRow = j.srcY + k * j.scale;
        int dstRow = j.flipV ? j.dstY + j.rows - 1 - k : j.dstY + k;
        unsigned short *d = rowPtr(j.target, j.pitch, dstRow) + j.dstX;
        if (Dir < 0)
            d += j.cols - 1;
        switch (j.encoding) {
        case eEncodeRaw: {
            const unsigned char *src = data + static_cast<size_t>(srcRow) * j.framePitch + j.srcX;
            if (j.scale == 1)
                literalRun<Dir>(o, d, src, j.cols);
            else
                for (int x = 0; x < j.cols; ++x)
                    literalRun<Dir>(o, d + Dir * x, src + x * j.scale, 1);
            break;
        }
        case eEncodeGeneralRLE: {
            const unsigned char *p = data + rd32(data + 4 * srcRow);
            if (j.scale == 1)
                drawRow<true, Dir>(o, p, 0, j.srcX, j.cols, d);
            else
                drawRowScaled<true, Dir>(o, p, 0, j.srcX, j.cols, j.scale, d);
            break;
        }
        case eEncodeTilesetRLE: {
            const unsigned char *p = data + rd16(data + 2 * srcRow);
            if (j.scale == 1)
                drawRow<false, Dir>(o, p, 0, j.srcX, j.cols, d);
            else
                drawRowScaled<false, Dir>(o, p, 0, j.srcX, j.cols, j.scale, d);
            break;
        }
        default: {
            int cells = j.croppedWidth / CSpriteFrame::kCellWidth;
            int cell = j.srcX / CSpriteFrame::kCellWidth;
            const unsigned char *p = data + rd16(data + 2 * (static_cast<size_t>(srcRow) * cells + cell));
            int pos = cell * CSpriteFrame::kCellWidth;
            if (j.scale == 1)
                drawRow<false, Dir>(o, p, pos, j.srcX, j.cols, d);
            else
                drawRowScaled<false, Dir>(o, p, pos, j.srcX, j.cols, j.scale, d);
            break;
        }
        }
    }
}

} // namespace

void CSpriteFrame::_render(const TFrameDrawOps &o, int scale, CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    if (!_m_pData || _m_croppedWidth <= 0 || _m_croppedHeight <= 0)
        return;
    if (_m_encoding == eEncodeAdvObjRLE && _m_croppedWidth % kCellWidth != 0)
        return;
    if (!_clip(scale, srcX, srcY, w, h, dstX, dstY, targetWidth, targetHeight, flipH, flipV))
        return;
    TRenderJob j;
    j.data = _m_pData;
    j.encoding = _m_encoding;
    j.framePitch = _m_pitch;
    j.croppedWidth = _m_croppedWidth;
    j.srcX = srcX;
    j.srcY = srcY;
    j.cols = w / scale;
    j.rows = h / scale;
    j.scale = scale;
    j.target = target;
    j.dstX = dstX;
    j.dstY = dstY;
    j.pitch = pitch;
    j.flipV = flipV;
    if (flipH)
        renderRows<-1>(o, j);
    else
        renderRows<1>(o, j);
}

// ---------------------------------------------------------------------------
// Core drawers

#define CV_FRAME_PASS srcX, srcY, w, h, target, dstX, dstY, targetWidth, targetHeight, pitch, palette

void CSpriteFrame::Draw(CV_FRAME_DRAW_ARGS, bool flipH, bool transparent) const
{
    switch (_m_encoding) {
    case eEncodeGeneralRLE: {
        TFrameDrawOps o(palette, eLitPaint, 0);
        if (!transparent)
            for (int c = 0; c < 10; ++c)
                o.code[c] = eActPalette;
        _render(o, 1, CV_FRAME_PASS, flipH, false);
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
        TFrameDrawOps o(palette, alpha ? eLitBlend : eLitPaint, colour);
        o.code[1] = eActDarken34;
        o.code[4] = eActDarken12;
        if (colour) {
            o.code[5] = o.code[6] = o.code[7] = eActColour;
        } else {
            o.code[6] = eActDarken12;
            o.code[7] = eActDarken34;
        }
        _render(o, 1, CV_FRAME_PASS, flipH, false);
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
    case eEncodeAdvObjRLE: {
        TFrameDrawOps o(palette, eLitPaint, flag);
        if (flag)
            o.code[5] = eActColour;
        _render(o, 1, CV_FRAME_PASS, flipH, false);
        break;
    }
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
    TFrameDrawOps o(palette, eLitBlend, flag);
    if (flag)
        o.code[5] = eActBlendColour;
    _render(o, 1, CV_FRAME_PASS, flipH, false);
}

void CSpriteFrame::DrawAdvObjShadowImpl(CV_FRAME_DRAW_ARGS, bool flipH) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    TFrameDrawOps o(palette, eLitSkip, 0);
    o.code[1] = eActDarken34;
    o.code[4] = eActDarken12;
    _render(o, 1, CV_FRAME_PASS, flipH, false);
}

void CSpriteFrame::DrawTile(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    switch (_m_encoding) {
    case eEncodeRaw:
    case eEncodeTilesetRLE: {
        TFrameDrawOps o(palette, eLitPaint, 0);
        _render(o, 1, CV_FRAME_PASS, flipH, flipV);
        break;
    }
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
    TFrameDrawOps o(palette, eLitSkip, 0);
    o.code[1] = o.code[2] = eActDarken34;
    o.code[3] = o.code[4] = eActDarken12;
    _render(o, 1, CV_FRAME_PASS, flipH, flipV);
}

void CSpriteFrame::DrawSpellEffect(CV_FRAME_DRAW_ARGS, bool flipH, bool alpha) const
{
    if (!alpha) {
        Draw(CV_FRAME_PASS, flipH, true);
        return;
    }
    switch (_m_encoding) {
    case eEncodeGeneralRLE: {
        TFrameDrawOps o(palette, eLitBlend, 0);
        _render(o, 1, CV_FRAME_PASS, flipH, false);
        break;
    }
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

namespace {
void scaledFlagOps(TFrameDrawOps &o, unsigned short flag)
{
    if (flag)
        o.code[5] = eActColour;
}
void scaledShadowOps(TFrameDrawOps &o)
{
    o.code[1] = eActDarken34;
    o.code[4] = eActDarken12;
}
} // namespace

void CSpriteFrame::DrawAdvObjWithFlagScaled50(CV_FRAME_DRAW_ARGS, unsigned short flag) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    TFrameDrawOps o(palette, eLitPaint, flag);
    scaledFlagOps(o, flag);
    _render(o, 2, CV_FRAME_PASS, false, false);
}

void CSpriteFrame::DrawAdvObjWithFlagScaled25(CV_FRAME_DRAW_ARGS, unsigned short flag) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    TFrameDrawOps o(palette, eLitPaint, flag);
    scaledFlagOps(o, flag);
    _render(o, 4, CV_FRAME_PASS, false, false);
}

void CSpriteFrame::DrawAdvObjShadowScaled50(CV_FRAME_DRAW_ARGS) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    TFrameDrawOps o(palette, eLitSkip, 0);
    scaledShadowOps(o);
    _render(o, 2, CV_FRAME_PASS, false, false);
}

void CSpriteFrame::DrawAdvObjShadowScaled25(CV_FRAME_DRAW_ARGS) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return;
    TFrameDrawOps o(palette, eLitSkip, 0);
    scaledShadowOps(o);
    _render(o, 4, CV_FRAME_PASS, false, false);
}

void CSpriteFrame::DrawTileScaled50(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    if (_m_encoding != eEncodeRaw && _m_encoding != eEncodeTilesetRLE)
        return;
    TFrameDrawOps o(palette, eLitPaint, 0);
    _render(o, 2, CV_FRAME_PASS, flipH, flipV);
}

void CSpriteFrame::DrawTileScaled25(CV_FRAME_DRAW_ARGS, bool flipH, bool flipV) const
{
    if (_m_encoding != eEncodeRaw && _m_encoding != eEncodeTilesetRLE)
        return;
    TFrameDrawOps o(palette, eLitPaint, 0);
    _render(o, 4, CV_FRAME_PASS, flipH, flipV);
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
