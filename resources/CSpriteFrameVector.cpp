// The vector paths of the sprite frame drawers, chosen at run time on
// processors with AVX-512 (byte permutes, masked loads and stores); every
// other processor, or a run with CV_GFX_NO_VECTOR set, draws with the
// portable row walkers of CSpriteFrame.cpp.

#include "CSpriteFrame.h"
#include "SpriteFrameRender.h"

#include <cstdlib>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

using namespace framerender;

namespace {

// Turned off by CV_GFX_NO_VECTOR (anything but "0"), or at run time.
bool &vectorDrawingEnabled()
{
    static bool enabled = [] {
        const char *off = std::getenv("CV_GFX_NO_VECTOR");
        return !(off && *off && *off != '0');
    }();
    return enabled;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
bool processorHasVectorDrawing()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("bmi2");
    }();
    return has;
}
#else
bool processorHasVectorDrawing()
{
    return false;
}
#endif

bool vectorDrawingAvailable()
{
    return vectorDrawingEnabled() && processorHasVectorDrawing();
}

} // namespace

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

namespace {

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
        // far into a tileset row (mirrored: near its far end), from the
        // row's index instead of every run before
        if (j.seek && !advObj)
            p = j.seek->find(data, p, row, j.srcX, &pos);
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
    // Rows decoded from their start: a drawing far into them goes to the
    // row walkers, which reach it through the rows' index.
    if (j.seek && !advObj)
        return false;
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

} // namespace

#endif // x86-64

bool CSpriteFrame::VectorDrawingSupported()
{
    return processorHasVectorDrawing();
}

bool CSpriteFrame::VectorDrawingInUse()
{
    return vectorDrawingAvailable();
}

void CSpriteFrame::EnableVectorDrawing(bool enable)
{
    vectorDrawingEnabled() = enable;
}

#ifdef CV_FRAME_VECTOR
namespace {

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

template <int S>
bool vecTile(const unsigned short *pal, int encoding, bool mirrored, const TRenderJob &j)
{
    if (encoding == eEncodeAdvObjRLE || encoding == eEncodeGeneralRLE)
        return false;
    if constexpr (S > 1)
        return vecSpanDraw<S, eSpanTile>(pal, encoding, mirrored, j, false, 0);
    else
        return vecDraw<S>(pal, encoding, mirrored, j, false, false, 0);
}

} // namespace

bool framevec::drawTile(int S, const unsigned short *pal, int encoding, bool mirrored, const TRenderJob &j)
{
    switch (S) {
    case 1: return vecTile<1>(pal, encoding, mirrored, j);
    case 2: return vecTile<2>(pal, encoding, mirrored, j);
    case 4: return vecTile<4>(pal, encoding, mirrored, j);
    default: return false;
    }
}

bool framevec::drawAdvObj(int S, const unsigned short *pal, int encoding, bool mirrored, const TRenderJob &j,
                          bool hasFlag, unsigned short flag565)
{
    switch (S) {
    case 1: return vecDraw<1>(pal, encoding, mirrored, j, true, hasFlag, flag565);
    case 2: return vecDraw<2>(pal, encoding, mirrored, j, true, hasFlag, flag565);
    case 4: return vecDraw<4>(pal, encoding, mirrored, j, true, hasFlag, flag565);
    default: return false;
    }
}

namespace {

// A palette in the drawing format (256 RGB565 entries), 32 entries to a
// register.
struct TVecPal565 {
    __m512i t[8];
};

CV_VECTOR_TARGET inline void loadVecPal565(TVecPal565 &t, const unsigned short *pal565)
{
    for (int k = 0; k < 8; ++k)
        t.t[k] = _mm512_loadu_si512(pal565 + 32 * k);
}

// The entries of 32 word indices (their low 8 bits; the others are not
// looked at): bits 0 to 5 pick a word of a pair of registers, bits 6 and 7
// the pair.
CV_VECTOR_TARGET inline __m512i lookup565(const TVecPal565 &t, __m512i idx)
{
    const __m512i q0 = _mm512_permutex2var_epi16(t.t[0], idx, t.t[1]);
    const __m512i q1 = _mm512_permutex2var_epi16(t.t[2], idx, t.t[3]);
    const __m512i q2 = _mm512_permutex2var_epi16(t.t[4], idx, t.t[5]);
    const __m512i q3 = _mm512_permutex2var_epi16(t.t[6], idx, t.t[7]);
    const __mmask32 bit6 = _mm512_test_epi16_mask(idx, _mm512_set1_epi16(0x40));
    const __mmask32 bit7 = _mm512_test_epi16_mask(idx, _mm512_set1_epi16(0x80));
    return _mm512_mask_blend_epi16(bit7, _mm512_mask_blend_epi16(bit6, q0, q1), _mm512_mask_blend_epi16(bit6, q2, q3));
}

// objectImageRows: 32 pixels at a time, the literal pixels looked up in the
// palette and stored, then the flag pixels; the others are not written.
template <int N, bool hasFlag>
CV_VECTOR_TARGET inline void vecObjectImageRows(const TImageRowsJob &j)
{
    TVecPal565 t;
    loadVecPal565(t, j.pal565);
    const int n = N ? N : j.n;
    const __m512i literal = _mm512_set1_epi16(0x100), flagCode = _mm512_set1_epi16(0x200 | 5);
    const __m512i flag = _mm512_set1_epi16(static_cast<short>(convert555to565(j.flag)));
    const unsigned short *v = j.v;
    unsigned short *d = j.d;
    for (int r = 0; r < j.rows; ++r, v += j.stride, d = rowPtr(d, j.pitch, 1))
        for (int k = 0; k < n; k += 32) {
            const __mmask32 in = n - k >= 32 ? static_cast<__mmask32>(~0u) : lowWords(n - k);
            const __m512i x = _mm512_maskz_loadu_epi16(in, v + k);
            _mm512_mask_storeu_epi16(d + k, _mm512_mask_test_epi16_mask(in, x, literal), lookup565(t, x));
            if (hasFlag)
                _mm512_mask_storeu_epi16(d + k, _mm512_mask_cmpeq_epi16_mask(in, x, flagCode), flag);
        }
}

template <bool hasFlag>
CV_VECTOR_TARGET void vecObjectImageRowsOfAnyWidth(const TImageRowsJob &j)
{
    switch (j.n) {
    case 32: vecObjectImageRows<32, hasFlag>(j); break;
    case 16: vecObjectImageRows<16, hasFlag>(j); break;
    case 8: vecObjectImageRows<8, hasFlag>(j); break;
    default: vecObjectImageRows<0, hasFlag>(j); break;
    }
}

CV_VECTOR_TARGET void vecImageRows(const TImageRowsJob &j)
{
    if (j.shadow)
        imageRowsOfAnyWidth(j);
    else if (j.flag != 0)
        vecObjectImageRowsOfAnyWidth<true>(j);
    else
        vecObjectImageRowsOfAnyWidth<false>(j);
}

CV_VECTOR_TARGET void vecColourIndices(const unsigned short *pal565, const unsigned char *idx,
                                       const unsigned short *mask, unsigned short *px, size_t n)
{
    TVecPal565 t;
    loadVecPal565(t, pal565);
    for (size_t k = 0; k < n; k += 32) {
        const __mmask32 in = n - k >= 32 ? static_cast<__mmask32>(~0u) : lowWords(static_cast<int>(n - k));
        __m512i c = lookup565(t, _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(in, idx + k)));
        if (mask)
            c = _mm512_and_si512(c, _mm512_maskz_loadu_epi16(in, mask + k));
        _mm512_mask_storeu_epi16(px + k, in, c);
    }
}

} // namespace

bool framevec::drawImageRows(const TImageRowsJob &j)
{
    if (!vectorDrawingAvailable())
        return false;
    vecImageRows(j);
    return true;
}

bool framevec::colourIndices(const unsigned short *pal565, const unsigned char *idx, const unsigned short *mask,
                             unsigned short *px, size_t n)
{
    if (!vectorDrawingAvailable())
        return false;
    vecColourIndices(pal565, idx, mask, px, n);
    return true;
}

#else

bool framevec::drawImageRows(const TImageRowsJob &)
{
    return false;
}

bool framevec::colourIndices(const unsigned short *, const unsigned char *, const unsigned short *, unsigned short *,
                             size_t)
{
    return false;
}

bool framevec::drawTile(int, const unsigned short *, int, bool, const TRenderJob &)
{
    return false;
}

bool framevec::drawAdvObj(int, const unsigned short *, int, bool, const TRenderJob &, bool, unsigned short)
{
    return false;
}

#endif
