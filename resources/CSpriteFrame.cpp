#include "CSpriteFrame.h"

#include "Assert.h"
#include "SpriteFrameRender.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>


unsigned short CSpriteFrame::_s_halfMask = 0;
unsigned short CSpriteFrame::_s_quarterMask = 0;

using namespace framerender;

namespace {

const EResourceType kFrameType = static_cast<EResourceType>(64);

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
    SetDrawCache(nullptr);
    _m_pRowSeek.reset();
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
    SetDrawCache(nullptr);
    _m_pRowSeek.reset();
    delete[] _m_pData;
    _m_pData = data;
    _m_dataSize = size;
    _m_encoding = encoding;
}

void CSpriteFrame::clear()
{
    SetDrawCache(nullptr);
    _m_pRowSeek.reset();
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
    if (_m_dataSize > 0 && !_m_pData)
        return false;
    return IsWellFormed(_m_pData, _m_dataSize, _m_encoding, _m_width, _m_height, _m_croppedWidth, _m_croppedHeight,
                        _m_cropX, _m_cropY);
}

bool CSpriteFrame::IsWellFormed(const unsigned char *data, int dataSize, TEncodingMethod encoding, int width,
                                int height, int cw, int ch, int cropX, int cropY)
{
    const int kMaxSide = 65535;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return false;
    if (cw < 0 || ch < 0 || cropX < 0 || cropY < 0 || dataSize < 0)
        return false;
    if (dataSize > 0 && !data)
        return false;
    // The adventure-object encoding may widen the stored rectangle to whole
    // 32-pixel cells, so its right edge may reach the width rounded up to 32.
    int64_t maxRight = width;
    if (encoding == eEncodeAdvObjRLE)
        maxRight = (static_cast<int64_t>(width) + kCellWidth - 1) / kCellWidth * kCellWidth;
    if (static_cast<int64_t>(cropX) + cw > maxRight)
        return false;
    if (static_cast<int64_t>(cropY) + ch > height)
        return false;

    const unsigned char *begin = data;
    const unsigned char *end = data + dataSize;
    const size_t size = static_cast<size_t>(dataSize);
    size_t next = 0;

    switch (encoding) {
    case eEncodeRaw:
        return static_cast<int64_t>(cw) * ch <= dataSize;
    case eEncodeGeneralRLE:
    case eEncodeTilesetRLE: {
        const bool general = encoding == eEncodeGeneralRLE;
        const int entry = general ? 4 : 2;
        if (static_cast<int64_t>(ch) * entry > dataSize)
            return false;
        // Rows may share their runs: the rows that start at one offset are
        // one row, checked once (every row has the same width). Distinct
        // rows may share no byte: each row's runs end at or before the next
        // distinct row start. So every stored byte is walked at most once,
        // however the rows point into the data (a row that starts inside
        // another's runs would else walk them again, for every such row).
        auto rowStart = [begin, general](int r) {
            return general ? rd32(begin + 4 * static_cast<size_t>(r)) : rd16(begin + 2 * static_cast<size_t>(r));
        };
        bool ordered = true;
        uint32_t prev = 0;
        for (int r = 0; r < ch; ++r) {
            const uint32_t start = rowStart(r);
            if (start > size)
                return false;
            ordered = ordered && start >= prev;
            prev = start;
        }
        // As the encoders store them, the distinct rows come in the table's
        // order, each ending where the next one starts; otherwise they are
        // taken in the order of their starts.
        std::vector<uint32_t> sorted;
        if (!ordered) {
            sorted.resize(static_cast<size_t>(ch));
            for (int r = 0; r < ch; ++r)
                sorted[static_cast<size_t>(r)] = rowStart(r);
            std::sort(sorted.begin(), sorted.end());
            sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        }
        const int count = ordered ? ch : static_cast<int>(sorted.size());
        for (int i = 0; i < count;) {
            const uint32_t start = ordered ? rowStart(i) : sorted[static_cast<size_t>(i)];
            int n = i + 1;
            while (ordered && n < count && rowStart(n) == start)
                ++n;
            const size_t limit = n < count ? (ordered ? rowStart(n) : sorted[static_cast<size_t>(n)]) : size;
            if (!checkRuns(general, begin, begin + limit, start, cw, general ? 254 : 4, &next))
                return false;
            i = n;
        }
        return true;
    }
    case eEncodeAdvObjRLE: {
        // A cell is at most 32 runs and has 2 bytes of the table: the check
        // costs a bounded amount per stored byte however the cells point.
        if (cw % kCellWidth != 0)
            return false;
        int cells = cw / kCellWidth;
        if (static_cast<int64_t>(cells) * ch * 2 > dataSize)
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

// The shading of the installed pixel format.
struct TFrameShade : TShade {
    TFrameShade() : TShade(CSpriteFrame::GetHalfMask(), CSpriteFrame::GetQuarterMask()) {}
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

// Tile decoding: literal pixels written as 0x100 | index, codes left alone.
struct TTileIndexOps {
    static const bool kLiterals = true;
    template <int Dir, int S>
    void literals(unsigned short *d, const unsigned char *s, int n) const
    {
        for (int i = 0; i < n; ++i)
            d[Dir * i] = static_cast<unsigned short>(0x100 | s[i * S]);
    }
    template <int Dir>
    void codes(unsigned short *, int, int) const
    {
    }
};

// Adventure-object decoding: literal pixels written as 0x100 | index, every
// repeated code c as 0x200 | c.
struct TAdvObjIndexOps : TTileIndexOps {
    template <int Dir>
    void codes(unsigned short *d, int c, int n) const
    {
        fill<Dir>(d, n, static_cast<unsigned short>(0x200 | c));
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
    TFrameShade shade;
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
    TFrameShade shade;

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

// The rows of a general (4-byte row offsets) or tileset (2-byte) run-length
// frame, each from the run at which the drawing's first column is reached.
template <bool General, class Ops, int S, int Dir>
void runRows(const Ops &o, const TRenderJob &j)
{
    const unsigned char *data = j.data;
    for (int k = 0; k < j.rows; ++k) {
        const int row = j.srcY + k * S;
        const unsigned char *p = data + (General ? rd32(data + 4 * row) : rd16(data + 2 * row));
        int pos = 0;
        if (j.seek)
            p = j.seek->find(data, p, row, j.srcX, &pos);
        drawRow<General, Dir, S>(o, p, pos, j.srcX, j.cols, j.dest<Dir>(k));
    }
}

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
        runRows<true, Ops, S, Dir>(o, j);
        break;
    case eEncodeTilesetRLE:
        runRows<false, Ops, S, Dir>(o, j);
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

// Which vector path an ops takes; none by default. The vector code itself
// lives in CSpriteFrameVector.cpp.
template <class Ops, int S>
struct TVectorRoute {
    static bool draw(const Ops &, int, bool, const TRenderJob &) { return false; }
};

// Tiles: raw and tileset frames.
template <int S>
struct TVectorRoute<TTileOps, S> {
    static bool draw(const TTileOps &o, int encoding, bool mirrored, const TRenderJob &j)
    {
        return framevec::drawTile(S, o.pal, encoding, mirrored, j);
    }
};

template <int S>
struct TVectorRoute<TAdvObjOps, S> {
    static bool draw(const TAdvObjOps &o, int encoding, bool mirrored, const TRenderJob &j)
    {
        return encoding == eEncodeAdvObjRLE && framevec::drawAdvObj(S, o.pal, encoding, mirrored, j, o.hasFlag, o.flag565);
    }
};

} // namespace

const TRowSeek *CSpriteFrame::_rowSeek() const
{
    if (_m_pRowSeek)
        return _m_pRowSeek.get();
    std::unique_ptr<TRowSeek> seek(new TRowSeek);
    const bool general = _m_encoding == eEncodeGeneralRLE;
    const size_t rows = static_cast<size_t>(_m_croppedHeight);
    const unsigned char *data = _m_pData;
    const size_t size = static_cast<size_t>(_m_dataSize);
    // The rows in the order of their starts, so that rows sharing a start
    // get one distinct row.
    std::vector<std::pair<uint32_t, uint32_t>> order(rows);
    for (size_t r = 0; r < rows; ++r)
        order[r] = {general ? rd32(data + 4 * r) : rd16(data + 2 * r), static_cast<uint32_t>(r)};
    std::sort(order.begin(), order.end());
    seek->rowOf.resize(rows);
    for (size_t i = 0; i < rows; ++i) {
        const uint32_t start = order[i].first;
        if (i == 0 || start != order[i - 1].first) {
            seek->first.push_back(static_cast<uint32_t>(seek->marks.size()));
            // The row's runs, as the drawers read them (a checked frame's
            // runs lie inside the data and cover the width exactly).
            size_t off = start;
            int pos = 0;
            for (int run = 0; pos < _m_croppedWidth && off + (general ? 2 : 1) <= size; ++run) {
                if (run > 0 && run % TRowSeek::kRuns == 0)
                    seek->marks.push_back({static_cast<uint32_t>(off), pos});
                const TRun b = general ? readRunGeneral(data + off) : readRunByte(data + off);
                pos += b.len;
                off = static_cast<size_t>(b.next - data);
            }
        }
        seek->rowOf[order[i].second] = static_cast<uint32_t>(seek->first.size() - 1);
    }
    seek->first.push_back(static_cast<uint32_t>(seek->marks.size()));
    _m_pRowSeek = std::move(seek);
    return _m_pRowSeek.get();
}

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
    // A drawing that starts far into the rows (a mirrored one starts at
    // their far end) reaches its first column through the rows' index.
    if ((_m_encoding == eEncodeGeneralRLE || _m_encoding == eEncodeTilesetRLE) && srcX >= TRowSeek::kFromColumn)
        j.seek = _rowSeek();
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

template <class Ops>
bool CSpriteFrame::_decode(const Ops &o, int step, unsigned short *out, int x, int y, int w, int h) const
{
    static const TPalette16 unused;
    switch (step) {
    case 1:
        _draw<1>(o, x, y, w, h, out, 0, 0, w, h, w * 2, unused, false, false);
        return true;
    case 2:
        _draw<2>(o, x, y, w, h, out, 0, 0, w, h, w * 2, unused, false, false);
        return true;
    case 4:
        _draw<4>(o, x, y, w, h, out, 0, 0, w, h, w * 2, unused, false, false);
        return true;
    default:
        return false;
    }
}

namespace {

int ceilDivBy(int a, int step)
{
    return step == 2 ? ceilDiv<2>(a) : step == 4 ? ceilDiv<4>(a) : a;
}

} // namespace

bool CSpriteFrame::DecodeTile(int step, unsigned short *out) const
{
    if (_m_encoding != eEncodeRaw && _m_encoding != eEncodeTilesetRLE)
        return false;
    return _decode(TTileIndexOps(), step, out, 0, 0, ceilDivBy(_m_width, step), ceilDivBy(_m_height, step));
}

bool CSpriteFrame::DecodeAdvObj(int step, unsigned short *out) const
{
    return DecodeAdvObj(step, out, 0, 0, ceilDivBy(_m_width, step), ceilDivBy(_m_height, step));
}

void CSpriteFrame::GetStoredRect(int step, int *x, int *y, int *w, int *h) const
{
    // As _clip clips: the stored columns [ceil(cropX / step),
    // ceil((cropX + croppedWidth) / step)) within the frame, and rows alike.
    const int fw = ceilDivBy(_m_width, step), fh = ceilDivBy(_m_height, step);
    const int x0 = std::min(ceilDivBy(_m_cropX, step), fw), y0 = std::min(ceilDivBy(_m_cropY, step), fh);
    const int x1 = std::min(ceilDivBy(_m_cropX + _m_croppedWidth, step), fw);
    const int y1 = std::min(ceilDivBy(_m_cropY + _m_croppedHeight, step), fh);
    *x = x0;
    *y = y0;
    *w = std::max(0, x1 - x0);
    *h = std::max(0, y1 - y0);
}

bool CSpriteFrame::DecodeAdvObj(int step, unsigned short *out, int x, int y, int w, int h) const
{
    if (_m_encoding != eEncodeAdvObjRLE)
        return false;
    return _decode(TAdvObjIndexOps(), step, out, x, y, w, h);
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
