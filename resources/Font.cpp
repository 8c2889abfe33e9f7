#include "Font.h"

#include "Assert.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

const EResourceType kFontType = static_cast<EResourceType>(80);
const int kMaxMetric = 4096;

inline bool isBrace(unsigned char c)
{
    return c == '{' || c == '}';
}

} // namespace

font::font() : resource("", kFontType), _m_pGlyphs(nullptr), _m_glyphByteCount(0), _m_bGlyphsLost(false)
{
    std::memset(&_m_spec, 0, sizeof _m_spec);
}

font::font(const char *name, const TFontSpec &spec, int glyphByteCount, const unsigned char *glyphs)
    : resource(name, kFontType), _m_spec(spec), _m_pGlyphs(nullptr), _m_glyphByteCount(0),
      _m_bGlyphsLost(false)
{
    if (glyphByteCount > 0 && glyphs) {
        // The glyph bytes are as large as the member says: a failed
        // allocation leaves the font without glyphs (GlyphsLost) instead of
        // throwing, and the resource manager then gives no font.
        _m_pGlyphs = new (std::nothrow) unsigned char[glyphByteCount];
        if (!_m_pGlyphs) {
            _m_bGlyphsLost = true;
            return;
        }
        std::memcpy(_m_pGlyphs, glyphs, glyphByteCount);
        _m_glyphByteCount = glyphByteCount;
    }
}

font::~font()
{
    delete[] _m_pGlyphs;
}

bool font::IsWellFormed() const
{
    const int64_t height = _m_spec.height();
    for (int c = 0; c < 256; ++c) {
        const int64_t lb = _m_spec.leftBearing(c), w = _m_spec.width(c), rb = _m_spec.rightBearing(c);
        const int64_t off = _m_spec.glyphOffset(c);
        if (w < 0 || w > kMaxMetric || lb < -kMaxMetric || lb > kMaxMetric || rb < -kMaxMetric || rb > kMaxMetric)
            return false;
        if (w == 0 || height == 0)
            continue;
        if (off < 0 || off + w * height > _m_glyphByteCount)
            return false;
    }
    return true;
}

void font::SetPalette(const TPalette16 &palette)
{
    _m_palette = palette;
}

int font::GetColor(TColor colour, bool highlighted)
{
    if (colour & 0x100)
        return static_cast<int>(colour & ~0x100u);
    if (highlighted && (colour == 1 || colour == 4 || colour == 7))
        return static_cast<int>(colour + 10);
    return static_cast<int>(colour + 9);
}

int font::GetCharacterWidth(unsigned char c) const
{
    return _m_spec.leftBearing(c) + _m_spec.width(c) + _m_spec.rightBearing(c);
}

void font::DrawCharacter(int c, Bitmap16Bit *bitmap, int x, int y, int entry) const
{
    CV_ASSERT_TEXT(c >= 0 && c < 256, "c>=0 && c<256");
    if (!bitmap || !_m_pGlyphs)
        return;
    const int height = _m_spec.height();
    const int w = _m_spec.width(c);
    const int64_t off = _m_spec.glyphOffset(c);
    if (w <= 0 || height <= 0 || off < 0 || off + static_cast<int64_t>(w) * height > _m_glyphByteCount)
        return;
    const unsigned short ink = _m_palette.m_entries[entry & 0xFF];
    const unsigned short shade = _m_palette.m_entries[kGlyphShadeEntry];
    const int left = x + _m_spec.leftBearing(c);
    const unsigned char *g = _m_pGlyphs + off;
    for (int r = 0; r < height; ++r) {
        const int py = y + r;
        if (py < 0 || py >= bitmap->GetHeight())
            continue;
        unsigned short *row = bitmap->GetMap(0, py);
        for (int k = 0; k < w; ++k) {
            const unsigned char v = g[r * w + k];
            const int px = left + k;
            if (v == 0 || px < 0 || px >= bitmap->GetWidth())
                continue;
            row[px] = v == 255 ? ink : shade;
        }
    }
}

void font::DrawCursor(Bitmap16Bit *bitmap, int x, int y, int entry, int, int, int, int, bool highlighted) const
{
    DrawCharacter(kCursorChar, bitmap, x, y, entry + (highlighted ? 1 : 0));
}

void font::DrawStringExecute(const char *text, int length, Bitmap16Bit *bitmap, int x, int y, TColor colour,
                             int clipX, int clipY, int clipW, int clipH, int cursor) const
{
    if (!text || !bitmap)
        return;
    const unsigned char *t = reinterpret_cast<const unsigned char *>(text);
    const int height = _m_spec.height();
    y += _m_spec.verticalOffset();
    if (length > 0 && _m_spec.leftBearing(t[0]) < 0)
        x -= _m_spec.leftBearing(t[0]);
    if (y < clipY || y + height > clipY + clipH)
        return;
    int i = 0;
    while (i < length && x + _m_spec.leftBearing(t[i]) < clipX) {
        x += _advance(t[i]);
        ++i;
    }
    const int entry = GetColor(colour, false);
    bool highlight = false;
    if (i < length || cursor == -1) {
        int count = 0;
        for (; i < length; ++i, ++count) {
            const unsigned char c = t[i];
            if (c == '{') {
                highlight = true;
                continue;
            }
            if (c == '}') {
                highlight = false;
                continue;
            }
            if (x + _advance(c) > clipX + clipW)
                break;
            DrawCharacter(c, bitmap, x, y, highlight ? entry + 1 : entry);
            if (count == cursor)
                DrawCursor(bitmap, x, y, entry, clipX, clipY, clipW, clipH, false);
            x += _advance(c);
        }
        if (count == cursor)
            DrawCursor(bitmap, x, y, entry, clipX, clipY, clipW, clipH, highlight);
        return;
    }
    // no characters left and a cursor to show
    DrawCursor(bitmap, x, y, entry, clipX, clipY, clipW, clipH, false);
}

void font::DrawString(const char *text, Bitmap16Bit *bitmap, int x, int y, TColor colour) const
{
    if (!text || !bitmap)
        return;
    DrawStringExecute(text, static_cast<int>(std::strlen(text)), bitmap, x, y, colour, 0, 0, bitmap->GetWidth(),
                      bitmap->GetHeight(), -1);
}

int font::_wrapLine(const char *text, int length, int pos, int width, bool bearings, bool lastLine, int *lineWidth,
                    int *next) const
{
    const unsigned char *t = reinterpret_cast<const unsigned char *>(text);
    int sum = 0;
    if (bearings) {
        int j = pos;
        while (j < length && isBrace(t[j]))
            ++j;
        if (j < length && t[j] != '\n' && _m_spec.leftBearing(t[j]) < 0)
            sum -= _m_spec.leftBearing(t[j]);
    }
    int k = pos;
    while (k < length && t[k] != '\n') {
        if (!isBrace(t[k])) {
            sum += _advance(t[k]);
            if (sum > width) {
                ++k;
                break;
            }
        }
        ++k;
    }
    const int lineEnd = k;
    if (bearings) {
        int last = lineEnd - 1;
        while (last >= pos && isBrace(t[last]))
            --last;
        if (last >= pos && t[last] != '\n' && _m_spec.rightBearing(t[last]) < 0)
            sum -= _m_spec.rightBearing(t[last]);
    }
    if (sum <= width) {
        *lineWidth = sum;
        *next = (lineEnd < length && t[lineEnd] == '\n') ? lineEnd + 1 : lineEnd;
        return lineEnd;
    }
    // Too wide: cut back to a blank, else to the longest start that fits.
    int cut = sum;
    int bestFit = -1, bestWidth = 0;
    for (int m = lineEnd - 1; m >= pos; --m) {
        if (t[m] == ' ') {
            *lineWidth = cut - _advance(t[m]);
            *next = m + 1; // the blank is neither drawn nor counted
            return m;
        }
        if (!isBrace(t[m]))
            cut -= _advance(t[m]);
        if (cut <= width) {
            if (bestFit < 0) {
                bestFit = m;
                bestWidth = cut;
            }
            if (lastLine)
                break;
        }
    }
    // At least one character per line, so a character wider than the box
    // cannot stall the wrapping.
    if (bestFit <= pos) {
        bestFit = pos + 1;
        bestWidth = isBrace(t[pos]) ? 0 : _advance(t[pos]);
    }
    *lineWidth = bestWidth;
    *next = bestFit;
    return bestFit;
}

void font::DrawBoundedString(const char *text, Bitmap16Bit *bitmap, int x, int y, int w, int h, TColor colour,
                             unsigned flags, int cursor) const
{
    if (!text || !bitmap || w <= 0)
        return;
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0) {
        if (cursor != -1)
            DrawCursor(bitmap, x, y, GetColor(colour, false), x, y, w, h, false);
        return;
    }
    const int height = _m_spec.height();
    int top = 0;
    if (flags & 4) {
        int n = LineLength(text, w) * height;
        if (n < h || h < 2 * height)
            top = n < h ? (h - n) / 2 : (h - height) / 2;
    }
    if (flags & 8) {
        int n = LineLength(text, w) * height;
        if (n < h)
            top = h - n;
    }
    flags &= ~12u;
    int pos = 0;
    bool drawn = false;
    while (pos < length && (!drawn || top + height <= h)) {
        const bool lastLine = h < top + 2 * height;
        int lineWidth = 0, next = pos;
        int end = _wrapLine(text, length, pos, w, true, lastLine, &lineWidth, &next);
        int offset = 0;
        if (flags == 2)
            offset = w - lineWidth;
        else if (flags == 1)
            offset = (w - lineWidth) / 2;
        DrawStringExecute(text + pos, end - pos, bitmap, x + offset, y + top, colour, x, y, w, h, cursor);
        drawn = true;
        top += height;
        pos = next;
    }
}

int font::get_string_width(const char *text) const
{
    int sum = 0;
    for (const unsigned char *t = reinterpret_cast<const unsigned char *>(text); t && *t; ++t)
        sum += _advance(*t);
    return sum;
}

int font::LineLength(const char *text, int width) const
{
    if (!text)
        return 0;
    const int length = static_cast<int>(std::strlen(text));
    int lines = 0, pos = 0;
    while (pos < length) {
        int lw, next;
        _wrapLine(text, length, pos, width, false, false, &lw, &next);
        ++lines;
        pos = next;
    }
    return lines;
}

int font::LongestWrappedLineWidth(const char *text, int width) const
{
    if (!text)
        return 0;
    const int length = static_cast<int>(std::strlen(text));
    int best = 0, pos = 0;
    while (pos < length) {
        int lw, next;
        _wrapLine(text, length, pos, width, false, false, &lw, &next);
        if (lw > best)
            best = lw;
        pos = next;
    }
    return best;
}

int font::LineWidth(const char *text) const
{
    // The first line only: advances up to the first newline, braces left out.
    int sum = 0;
    for (const unsigned char *t = reinterpret_cast<const unsigned char *>(text); t && *t && *t != '\n'; ++t)
        if (!isBrace(*t))
            sum += _advance(*t);
    return sum;
}

// The full sum of each line (or word) counts, not its largest running total:
// a character with a negative advance makes its line narrower.
int font::LongestLineWidth(const char *text) const
{
    if (!text || !*text)
        return 0;
    int best = INT_MIN, sum = 0;
    for (const unsigned char *t = reinterpret_cast<const unsigned char *>(text);; ++t) {
        if (*t == '\n' || *t == 0) {
            if (sum > best)
                best = sum;
            if (*t == 0)
                break;
            sum = 0;
        } else if (!isBrace(*t)) {
            sum += _advance(*t);
        }
    }
    return best;
}

int font::longest_word_length(const char *text) const
{
    int best = INT_MIN, sum = 0;
    bool inWord = false;
    for (const unsigned char *t = reinterpret_cast<const unsigned char *>(text); t; ++t) {
        if (*t == ' ' || *t == '\n' || *t == 0) {
            if (inWord && sum > best)
                best = sum;
            if (*t == 0)
                break;
            sum = 0;
            inWord = false;
        } else {
            inWord = true;
            if (!isBrace(*t))
                sum += _advance(*t);
        }
    }
    return best == INT_MIN ? 0 : best;
}
