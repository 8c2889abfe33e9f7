#include "CSprite.h"

#include "AsciiCase.h"
#include "Assert.h"
#include "Error.h"
#include "SpriteFrameRender.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

const char *const kDefaultSeqs[] = {"default"};
const char *const kCreatureSeqs[] = {"cs_walk",       "cs_fidget",   "cs_wait",      "cs_wince",      "cs_defend",
                                     "cs_death",      "cs_specdeath", "cs_turn_rf",  "cs_turn_fr",    "cs_turn_lf",
                                     "cs_turn_fl",    "cs_attack_ur", "cs_attack_r", "cs_attack_dr",  "cs_range_ur",
                                     "cs_range_r",    "cs_range_dr", "cs_special_ur", "cs_special_r", "cs_special_dr",
                                     "cs_prewalk",    "cs_postwalk"};
const char *const kHeroSeqs[] = {"hs_stand_n",   "hs_stand_ne",  "hs_stand_e",   "hs_stand_se",  "hs_stand_s",
                                 "hs_walk_n",    "hs_walk_ne",   "hs_walk_e",    "hs_walk_se",   "hs_walk_s",
                                 "hs_turn_n_ne", "hs_turn_ne_n", "hs_turn_ne_e", "hs_turn_e_ne", "hs_turn_e_se",
                                 "hs_turn_se_e", "hs_turn_se_s", "hs_turn_s_se"};
const char *const kCombatHeroSeqs[] = {"chs_stand", "chs_fidget", "chs_defeat", "chs_victory", "chs_cast"};

struct TKindInfo {
    int kind;
    const char *typeName;    // for GetSpriteType, or null
    const char *displayName; // GetSpriteTypeName
    int numSeqs;
    const char *const *seqNames;
};

const TKindInfo kKinds[] = {
    {64, "sprite", "Sprite", 1, kDefaultSeqs},
    {65, nullptr, "SpriteDef", 0, nullptr},
    {66, "creature", "Creature", 22, kCreatureSeqs},
    {67, "advobj", "AdvObj", 1, kDefaultSeqs},
    {68, "hero", "Hero", 18, kHeroSeqs},
    {69, "tileset", "Tileset", 1, kDefaultSeqs},
    {70, "pointer", "Pointer", 1, kDefaultSeqs},
    {71, "interface", "Interface", 1, kDefaultSeqs},
    {72, nullptr, "SpriteFrame", 0, nullptr},
    {73, "combathero", "CombatHero", 5, kCombatHeroSeqs},
    {79, nullptr, "AdvObjMask", 0, nullptr},
    {96, nullptr, "Palette", 0, nullptr},
};

const TKindInfo *kindInfo(int kind)
{
    for (const TKindInfo &k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

int32_t rdI32(const unsigned char *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

} // namespace

// ---------------------------------------------------------------------------
// Tile images (see _drawTileImage below)

namespace {

// The palette in the drawing format. The kept pixels hold on to the one
// they were coloured with: pixels whose palette is the drawing sprite's
// (the same object, or equal entries) are up to date.
typedef std::array<unsigned short, 256> TPal565;
typedef std::shared_ptr<const TPal565> TPal565Ptr;

// Where one entry's frame's image lies in a block.
struct TTileImageInfo {
    enum : unsigned char { eNone, eOpaque, eMasked } kind; // eNone: drawn by the frame drawers
    unsigned char w, h;                                    // at most kMaxTileImageSide
    uint32_t at; // its palette indices at idx[at], its pixels at px[2 * at] followed by its mask
};

// The images of the frames of sequence 0 at one size and mirroring, one per
// distinct frame however many entries name it, side by side, each of its
// own size. Each entry holds where its frame's image lies, so a draw looks
// it up once.
struct TTileBlock {
    const CSequence *seq = nullptr; // what it was made from
    int numFrames = -1;
    unsigned int stamp = 0;             // the palette stamp of the pixels (0: none yet)
    std::vector<TTileImageInfo> image;  // by image
    std::vector<TTileImageInfo> entry;  // by entry: its frame's image
    std::vector<unsigned short> idx;    // 0x100 | palette index where painted, else 0
    std::vector<unsigned short> pixels; // RGB565 where painted, else 0; then 0xFFFF where painted, else 0
    unsigned short *px = nullptr;       // where image pixels start in pixels: at a cache line's start
    enum { kLinePad = 32 };             // the pixels before px, and after the images, at most

    // The bytes held for the images (palette indices, pixels and masks).
    size_t bytes() const
    {
        return (idx.capacity() + pixels.capacity() - std::min<size_t>(pixels.capacity(), kLinePad)) *
               sizeof(unsigned short);
    }
};

// Likewise a map view draws each object cell by cell, thousands of small
// pieces of adventure-object frames a repaint, each a walk through the
// frame's runs. So each adventure-object frame, once drawn unmirrored at a
// size, is kept as an image at that size: what the object drawers decode
// for each pixel (CSpriteFrame::DecodeAdvObj) and the drawing-format
// colours of its literal pixels. The images are the frame's, shared by
// every sprite that draws it; the colours are those of the palette they
// were made with, made again when a sprite of other colours draws. An
// image holds only the part of the frame that its stored pixels reach; one
// larger than kMaxAdvObjImagePixels at that size goes to the frame drawers.
const size_t kMaxAdvObjImagePixels = 256 * 256;

struct TAdvObjImage {
    bool made = false;                  // false: not yet
    bool usable = false;                // false: drawn by the frame drawers
    int x = 0, y = 0, w = 0, h = 0;     // the part of the frame at its size that its stored pixels reach
    TPal565Ptr pal;                     // the palette of the colours (null: none yet)
    std::vector<unsigned short> values; // 0x100 | index, 0x200 | code, or 0
    std::vector<unsigned short> pixels; // RGB565 where values hold an index, else 0
};

// What a frame keeps for the drawers.
struct TFrameImages : CSpriteFrame::TDrawCache {
    TAdvObjImage objects[3]; // by step (1, 2, 4)
};

// Numbers the distinct frames of a sequence in the order of their first
// entry: entry i's frame gets image[i]. Gives the number of distinct frames.
// Only the entries for which use(frame) holds get one; the others get -1.
template <class Use>
int numberFrames(const CSequence *seq, std::vector<int> &image, Use use)
{
    const int n = seq->GetNumFrames();
    image.assign(static_cast<size_t>(n), -1);
    std::unordered_map<const CSpriteFrame *, int> byFrame;
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        const CSpriteFrame *f = seq->GetFrame(i);
        if (!use(f))
            continue;
        const auto at = byFrame.emplace(f, distinct);
        if (at.second)
            ++distinct;
        image[static_cast<size_t>(i)] = at.first->second;
    }
    return distinct;
}

} // namespace

struct CSprite::TTileImages {
    TTileBlock blocks[3][2]; // by step (1, 2, 4) and mirroring
    TPal565Ptr pal565;         // the sprite's palette in the drawing format, as of palStamp
    unsigned int palStamp = 0; // (0: never made)
};

// ---------------------------------------------------------------------------
// CSequence

CSequence::CSequence() : m_numFrames(0), m_capacity(0), m_frames(nullptr), m_owned(nullptr) {}

CSequence::CSequence(int capacity) : m_numFrames(0), m_capacity(capacity > 0 ? capacity : 0), m_frames(nullptr),
                                     m_owned(nullptr)
{
    if (m_capacity > 0) {
        m_frames = new CSpriteFrame *[m_capacity]();
        m_owned = new bool[m_capacity]();
    }
}

CSequence::~CSequence()
{
    for (int i = 0; i < m_numFrames; ++i)
        if (m_owned[i])
            delete m_frames[i];
    delete[] m_frames;
    delete[] m_owned;
}

int CSequence::_append(CSpriteFrame *frame, bool owned)
{
    if (m_numFrames >= m_capacity) {
        if (owned)
            delete frame;
        return 0;
    }
    m_frames[m_numFrames] = frame;
    m_owned[m_numFrames] = owned;
    return ++m_numFrames;
}

int CSequence::AddFrame(CSpriteFrame *frame)
{
    return _append(frame, false);
}

int CSequence::AddFrame(const char *name)
{
    // A frame from a picture file: not supported, nothing is added.
    CSpriteFrame probe(name, true);
    (void)probe;
    return 0;
}

int CSequence::AddFrame(const char *name, int width, int height, unsigned char *data, int dataSize,
                        TEncodingMethod encoding)
{
    if (m_numFrames >= m_capacity)
        return 0;
    return _append(new CSpriteFrame(name, width, height, data, dataSize, encoding), true);
}

int CSequence::AddFrame(const char *name, int width, int height, unsigned char *data, int dataSize,
                        TEncodingMethod encoding, int cw, int ch, int cx, int cy)
{
    if (m_numFrames >= m_capacity)
        return 0;
    return _append(new CSpriteFrame(name, width, height, data, dataSize, encoding, cw, ch, cx, cy), true);
}

// ---------------------------------------------------------------------------
// CSprite

CSprite::CSprite()
    : resource(nullptr, static_cast<EResourceType>(0)), _m_pTileImages(nullptr), _m_paletteStamp(1),
      _m_pSequences(nullptr), _m_pPalette(nullptr),
      _m_pPalette24(nullptr), _m_numSeqs(0), _m_pSeqValid(nullptr), _m_width(0), _m_height(0)
{
}

CSprite::CSprite(const char *name, int kind, int width, int height)
    : resource(name, static_cast<EResourceType>(kind)), _m_pTileImages(nullptr), _m_paletteStamp(1),
      _m_pSequences(nullptr), _m_pPalette(nullptr),
      _m_pPalette24(nullptr), _m_numSeqs(GetNumSeqs(kind)), _m_pSeqValid(nullptr), _m_width(width),
      _m_height(height)
{
    if (_m_numSeqs) {
        _m_pSequences = new CSequence *[_m_numSeqs]();
        _m_pSeqValid = new int[_m_numSeqs]();
    }
}

CSprite::~CSprite()
{
    clear();
}

void CSprite::clear()
{
    delete _m_pTileImages;
    _m_pTileImages = nullptr;
    ++_m_paletteStamp;
    if (_m_pSequences) {
        for (int i = 0; i < _m_numSeqs; ++i)
            delete _m_pSequences[i];
        delete[] _m_pSequences;
        _m_pSequences = nullptr;
    }
    delete _m_pPalette;
    _m_pPalette = nullptr;
    delete _m_pPalette24;
    _m_pPalette24 = nullptr;
    delete[] _m_pSeqValid;
    _m_pSeqValid = nullptr;
    // With the arrays gone the sprite has no slots: every accessor that
    // checks the slot count (IsValidSeq, GetNumFrames, giving the sprite
    // back) then sees an empty sprite instead of reading freed arrays.
    _m_numSeqs = 0;
}

void CSprite::AllocateSeq(int slot, int capacity)
{
    delete _m_pSequences[slot];
    _m_pSequences[slot] = new CSequence(capacity);
    _m_pSeqValid[slot] = 1;
}

int CSprite::AddFrame(int slot, CSpriteFrame *frame)
{
    return _m_pSequences[slot]->AddFrame(frame);
}

int CSprite::AddFrame(int slot, const char *name)
{
    return _m_pSequences[slot]->AddFrame(name);
}

int CSprite::AddFrame(int slot, const char *name, int width, int height, unsigned char *data, int dataSize,
                      TEncodingMethod encoding)
{
    return _m_pSequences[slot]->AddFrame(name, width, height, data, dataSize, encoding);
}

int CSprite::AddFrame(int slot, const char *name, int width, int height, unsigned char *data, int dataSize,
                      TEncodingMethod encoding, int cw, int ch, int cx, int cy)
{
    return _m_pSequences[slot]->AddFrame(name, width, height, data, dataSize, encoding, cw, ch, cx, cy);
}

void CSprite::SetPalette(const unsigned short *entries)
{
    ++_m_paletteStamp;
    delete _m_pPalette;
    _m_pPalette = new TPalette16(entries);
}

void CSprite::SetPalette(const TPalette16 &palette)
{
    SetPalette(palette.m_entries);
}

void CSprite::SetPalette(const TPalette24 &palette)
{
    delete _m_pPalette24;
    _m_pPalette24 = new TPalette24(palette);
}

void CSprite::ResetPalette()
{
    if (!_m_pPalette24)
        return;
    TPalette16 p(*_m_pPalette24);
    SetPalette(p);
}

void CSprite::ColorCycle(int first, int last, int steps)
{
    ++_m_paletteStamp;
    if (_m_pPalette)
        _m_pPalette->Cycle(first, last, steps);
}

void CSprite::SetPixelFormat(unsigned int red, unsigned int green, unsigned int blue)
{
    CSpriteFrame::SetPixelFormat(red, green, blue);
}

int CSprite::GetSpriteType(const char *name)
{
    if (!name)
        return -1;
    for (const TKindInfo &k : kKinds)
        if (k.typeName && asciiCaseCompare(k.typeName, name) == 0)
            return k.kind;
    return -1;
}

const char *CSprite::GetSpriteTypeName(int kind)
{
    const TKindInfo *k = kindInfo(kind);
    return k ? k->displayName : "?";
}

int CSprite::GetNumSeqs(int kind)
{
    const TKindInfo *k = kindInfo(kind);
    return k ? k->numSeqs : 0;
}

int CSprite::GetSequenceID(int kind, const char *name)
{
    const TKindInfo *k = kindInfo(kind);
    if (!k || !name)
        return -1;
    for (int i = 0; i < k->numSeqs; ++i)
        if (asciiCaseCompare(k->seqNames[i], name) == 0)
            return i;
    return -1;
}

const char *CSprite::GetSequenceName(int kind, int slot)
{
    const TKindInfo *k = kindInfo(kind);
    if (!k || slot < 0 || slot >= k->numSeqs)
        return "?";
    return k->seqNames[slot];
}

// ---------------------------------------------------------------------------
// Decoding a ".def" member

namespace {

const size_t kDefHeaderSize = 784;
const size_t kFrameHeaderSize = 32;

[[noreturn]] void damaged(const char *name, const std::string &why)
{
    throw TRuntimeError("CSprite", 0, std::string("Damaged sprite '") + name + "': " + why);
}

} // namespace

CSprite *CSprite::Decode(const char *name, const unsigned char *data, size_t size, TSpriteFrameStore &frames,
                         const TSpritePixelFormat &format)
{
    if (!data || size < kDefHeaderSize)
        damaged(name, "shorter than its header");
    const int32_t kind = rdI32(data);
    const int32_t width = rdI32(data + 4);
    const int32_t height = rdI32(data + 8);
    const int32_t seqCount = rdI32(data + 12);
    if (width < 0 || height < 0)
        damaged(name, "negative size");
    const int slots = GetNumSeqs(kind);
    if (seqCount < 0 || seqCount > slots)
        damaged(name, "more sequences than its kind has slots");

    CSprite *sprite = new CSprite(name, kind, width, height);
    // First the member alone: its records, its entries and every distinct
    // block (header, place, and its runs, however many entries point at it
    // and whatever the store holds), so that whether it is refused never
    // depends on what was decoded before. The blocks (header and data) at
    // the distinct offsets, taken together, may not hold more bytes than
    // the member: honest blocks never overlap, and a member's frames never
    // copy more than it holds.
    struct TBlock {
        int32_t off, dataSize, enc, fw, fh, cw, ch, cx, cy;
    };
    struct TEntry {
        int32_t slot;
        size_t block;
        char name[13];
    };
    std::vector<TBlock> blocks;
    std::vector<TEntry> entries;
    std::unordered_map<int32_t, size_t> blockAt;
    try {
        size_t claimed = 0;
        size_t pos = kDefHeaderSize;
        for (int32_t s = 0; s < seqCount; ++s) {
            if (size - pos < 16)
                damaged(name, "sequence record past the end");
            const int32_t id = rdI32(data + pos);
            const int32_t n = rdI32(data + pos + 4);
            if (id < 0 || id >= slots)
                damaged(name, "sequence id outside its kind's slots");
            // A second record for a slot already filled would replace the
            // first sequence, and the frame references that sequence holds
            // could no longer be given back (Dispose walks the sequences the
            // sprite ends up with). Such a member is damaged and refused, like
            // one with a slot outside its kind.
            if (sprite->IsValidSeq(id))
                damaged(name, "sequence slot filled twice");
            if (n < 0 || static_cast<size_t>(n) > (size - pos - 16) / 17)
                damaged(name, "frame count past the end");
            const unsigned char *names = data + pos + 16;
            const unsigned char *offsets = names + 13 * static_cast<size_t>(n);
            sprite->AllocateSeq(id, n);
            entries.reserve(entries.size() + static_cast<size_t>(n));
            for (int32_t j = 0; j < n; ++j) {
                TEntry e;
                e.slot = id;
                std::memcpy(e.name, names + 13 * static_cast<size_t>(j), 12);
                e.name[12] = 0;
                if (!e.name[0])
                    damaged(name, "frame without a name");
                // Frames and sprites share one cache keyed by the first 12
                // characters: a frame under its sprite's own key would take
                // the sprite's place there.
                if (asciiCaseCompareN(e.name, name, 12) == 0)
                    damaged(name, std::string("frame '") + e.name + "' named like its sprite");
                const int32_t off = rdI32(offsets + 4 * static_cast<size_t>(j));
                if (off < 0 || static_cast<size_t>(off) > size || size - off < kFrameHeaderSize)
                    damaged(name, "frame offset past the end");
                const auto known = blockAt.find(off);
                if (known != blockAt.end()) {
                    e.block = known->second;
                    entries.push_back(e);
                    continue;
                }
                const unsigned char *fh = data + off;
                TBlock b;
                b.off = off;
                b.dataSize = rdI32(fh);
                b.enc = rdI32(fh + 4);
                b.fw = rdI32(fh + 8);
                b.fh = rdI32(fh + 12);
                b.cw = rdI32(fh + 16);
                b.ch = rdI32(fh + 20);
                b.cx = rdI32(fh + 24);
                b.cy = rdI32(fh + 28);
                const int32_t kMaxSide = 65535;
                if (b.fw < 0 || b.fh < 0 || b.cw < 0 || b.ch < 0 || b.cx < 0 || b.cy < 0 || b.fw > kMaxSide ||
                    b.fh > kMaxSide || b.cw > kMaxSide || b.ch > kMaxSide || b.cx > kMaxSide || b.cy > kMaxSide)
                    damaged(name, "frame size out of range");
                if (b.dataSize < 0 || static_cast<size_t>(b.dataSize) > size - off - kFrameHeaderSize)
                    damaged(name, "frame data past the end");
                if (b.enc < 0 || b.enc >= kNumEncodingMethods)
                    damaged(name, "unknown frame encoding");
                if (b.dataSize == 0 && (b.enc != eEncodeRaw || (static_cast<int64_t>(b.cw) * b.ch) != 0))
                    damaged(name, "frame without data");
                claimed += kFrameHeaderSize + static_cast<size_t>(b.dataSize);
                if (claimed > size)
                    damaged(name, std::string("its frame blocks overlap (frame '") + e.name + "')");
                if (!CSpriteFrame::IsWellFormed(fh + kFrameHeaderSize, b.dataSize, static_cast<TEncodingMethod>(b.enc),
                                                b.fw, b.fh, b.cw, b.ch, b.cx, b.cy))
                    damaged(name, std::string("damaged frame '") + e.name + "'");
                e.block = blocks.size();
                blockAt.emplace(off, e.block);
                blocks.push_back(b);
                entries.push_back(e);
            }
            pos = static_cast<size_t>(offsets - data) + 4 * static_cast<size_t>(n);
        }
    } catch (...) {
        delete sprite;
        throw;
    }

    // Then the frames. Each entry's name is looked up first: a name the
    // store holds gets the held frame, whatever its block. Only the names
    // not held get frames built from the member, one per distinct block:
    // the first such name at a block builds its frame, and the later ones
    // there share it (one reference per entry, as Dispose gives back one
    // per entry) and become other names of it. So another name is only
    // ever given to a frame this decode built; should the decode still fail
    // (a name held by a resource that is no frame), giving back its
    // references takes those frames, and their names, away again.
    std::vector<CSpriteFrame *> held; // references taken, given back on failure
    std::vector<CSpriteFrame *> built(blocks.size(), nullptr);
    try {
        for (const TEntry &e : entries) {
            CSpriteFrame *frame = frames.Find(e.name);
            if (!frame) {
                CSpriteFrame *&b = built[e.block];
                if (b) {
                    frames.AddName(b, e.name);
                    frame = b;
                } else {
                    const TBlock &k = blocks[e.block];
                    unsigned char *bytes = const_cast<unsigned char *>(data + k.off + kFrameHeaderSize);
                    std::unique_ptr<CSpriteFrame> f(new CSpriteFrame(e.name, k.fw, k.fh, bytes, k.dataSize,
                                                                     static_cast<TEncodingMethod>(k.enc), k.cw, k.ch,
                                                                     k.cx, k.cy));
                    frames.Add(f.get());
                    frame = b = f.release();
                }
            }
            held.push_back(frame);
            sprite->AddFrame(e.slot, frame);
        }
    } catch (...) {
        for (CSpriteFrame *f : held)
            frames.Release(f);
        delete sprite;
        throw;
    }

    TPalette24 p24(data + 16);
    if (format.saturate)
        p24.AdjustHSV(-1.0f, -1.0f, 1.5f, 1.2f);
    TPalette16 p16(p24, format.redBits, format.redShift, format.greenBits, format.greenShift, format.blueBits,
                   format.blueShift);
    sprite->SetPalette(p16);
    sprite->SetPalette(p24);
    return sprite;
}

// ---------------------------------------------------------------------------
// Tile images
//
// A map view draws thousands of small tiles; decoding each through the frame
// drawers costs more than copying it. So the raw and tileset frames of
// sequence 0 are kept, once one of them is drawn as a tile at a size, as
// images at that size (unmirrored, and mirrored once drawn so) in the
// drawing format, with a mask of the pixels the tile drawers paint, made by
// those drawers themselves (CSpriteFrame::DecodeTile). The images of one
// size and mirroring lie side by side and are made again when the sequence
// changes. A palette change stamps the sprite anew; images of an older
// stamp are recoloured from their palette indices on their next use.

namespace {


int stepIndex(int step)
{
    return step == 1 ? 0 : step == 2 ? 1 : 2;
}

// The images of the frames of seq at that step and mirroring, one per
// distinct frame, uncoloured.
// (Out of line, like the colouring below: the draws that need neither stay
// small.)
__attribute__((noinline, cold)) void makeTileBlock(TTileBlock &b, const CSequence *seq, int step, bool mirrored)
{
    b.seq = seq;
    b.numFrames = seq->GetNumFrames();
    b.stamp = 0;
    // Raw and tileset frames of at most the image size, not empty.
    std::vector<int> imageOf;
    const int images = numberFrames(seq, imageOf, [](const CSpriteFrame *f) {
        const TEncodingMethod e = f->GetEncodingMethod();
        return (e == eEncodeRaw || e == eEncodeTilesetRLE) && f->GetWidth() > 0 && f->GetHeight() > 0 &&
               f->GetWidth() <= CSprite::kMaxTileImageSide && f->GetHeight() <= CSprite::kMaxTileImageSide;
    });
    std::vector<const CSpriteFrame *> frameOf(static_cast<size_t>(images), nullptr);
    for (int i = 0; i < b.numFrames; ++i)
        if (imageOf[static_cast<size_t>(i)] >= 0)
            frameOf[static_cast<size_t>(imageOf[static_cast<size_t>(i)])] = seq->GetFrame(i);
    // Frames past what an entry can point at are drawn by the frame drawers.
    static_assert(CSprite::kMaxTileImageSide <= UCHAR_MAX, "a tile image's side fits its entry");
    std::vector<TTileImageInfo> info(frameOf.size(), TTileImageInfo{TTileImageInfo::eNone, 0, 0, 0});
    b.image.clear();
    size_t total = 0;
    for (size_t i = 0; i < info.size(); ++i) {
        TTileImageInfo &in = info[i];
        in.w = static_cast<unsigned char>((frameOf[i]->GetWidth() + step - 1) / step);
        in.h = static_cast<unsigned char>((frameOf[i]->GetHeight() + step - 1) / step);
        const size_t n = static_cast<size_t>(in.w) * in.h;
        if (total + n > UINT32_MAX)
            continue;
        in.kind = TTileImageInfo::eOpaque;
        in.at = static_cast<uint32_t>(total);
        total += n;
    }
    b.idx.assign(total, 0);
    b.pixels.assign(2 * total + TTileBlock::kLinePad, 0);
    b.px = b.pixels.data() + (64 - reinterpret_cast<uintptr_t>(b.pixels.data()) % 64) % 64 / 2;
    for (size_t i = 0; i < info.size(); ++i) {
        TTileImageInfo &in = info[i];
        if (in.kind == TTileImageInfo::eNone)
            continue;
        unsigned short *idx = b.idx.data() + in.at;
        frameOf[i]->DecodeTile(step, idx);
        const size_t n = static_cast<size_t>(in.w) * in.h;
        if (mirrored)
            for (int y = 0; y < in.h; ++y)
                std::reverse(idx + static_cast<size_t>(y) * in.w, idx + static_cast<size_t>(y + 1) * in.w);
        in.kind = std::find(idx, idx + n, 0) == idx + n ? TTileImageInfo::eOpaque : TTileImageInfo::eMasked;
        unsigned short *mask = b.px + 2 * static_cast<size_t>(in.at) + n;
        for (size_t k = 0; k < n; ++k)
            mask[k] = idx[k] ? 0xFFFF : 0;
        b.image.push_back(in);
    }
    b.entry.assign(static_cast<size_t>(b.numFrames), TTileImageInfo{TTileImageInfo::eNone, 0, 0, 0});
    for (size_t i = 0; i < b.entry.size(); ++i)
        if (imageOf[i] >= 0)
            b.entry[i] = info[static_cast<size_t>(imageOf[i])];
}

// The pixels of the block's images in the palette, as of the stamp.
__attribute__((noinline, cold)) void colourTileBlock(TTileBlock &b, const TPal565 &pal, unsigned int stamp)
{
    for (const TTileImageInfo &im : b.image) {
        const unsigned short *idx = b.idx.data() + im.at;
        unsigned short *px = b.px + 2 * static_cast<size_t>(im.at);
        for (size_t k = 0, n = static_cast<size_t>(im.w) * im.h; k < n; ++k)
            px[k] = idx[k] ? pal[idx[k] & 0xFF] : 0;
    }
    b.stamp = stamp;
}

inline unsigned short *targetRow(unsigned short *target, int pitch, long long y)
{
    return reinterpret_cast<unsigned short *>(reinterpret_cast<char *>(target) + static_cast<ptrdiff_t>(y) * pitch);
}

// Rows of a tile image drawn into the target: rows rows from s (rows step
// pixels apart) to d (rows pitch bytes apart), n pixels each (N when N is not
// 0: the whole rows of a 32, 16 or 8 pixel tile, copied in 8-pixel groups);
// with a mask m (laid out like s), only the pixels it marks (s is 0 where m
// is).
typedef unsigned short TPixelGroup __attribute__((vector_size(16)));

inline TPixelGroup loadGroup(const unsigned short *p)
{
    TPixelGroup v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeGroup(unsigned short *p, TPixelGroup v)
{
    std::memcpy(p, &v, sizeof v);
}

template <int N>
void copyRows(unsigned short *d, int pitch, const unsigned short *s, ptrdiff_t step, int rows, int n)
{
    for (int r = 0; r < rows; ++r) {
        if (N)
            for (int g = 0; g < N; g += 8)
                storeGroup(d + g, loadGroup(s + g));
        else
            std::memcpy(d, s, static_cast<size_t>(n) * sizeof *d);
        s += step;
        d = targetRow(d, pitch, 1);
    }
}

template <int N>
void maskRows(unsigned short *d, int pitch, const unsigned short *s, const unsigned short *m, ptrdiff_t step,
              int rows, int n)
{
    for (int r = 0; r < rows; ++r) {
        if (N) {
            for (int g = 0; g < N; g += 8)
                storeGroup(d + g, (loadGroup(d + g) & ~loadGroup(m + g)) | loadGroup(s + g));
        } else {
            for (int i = 0; i < n; ++i)
                d[i] = static_cast<unsigned short>((d[i] & ~m[i]) | s[i]);
        }
        s += step;
        m += step;
        d = targetRow(d, pitch, 1);
    }
}

template <int N>
inline void blitRows(unsigned short *d, int pitch, const unsigned short *s, const unsigned short *m,
                     ptrdiff_t step, int rows, int n)
{
    if (m)
        maskRows<N>(d, pitch, s, m, step, rows, n);
    else
        copyRows<N>(d, pitch, s, step, rows, n);
}

} // namespace

namespace {

// The drawn part of a w x h rectangle taken from (srcX, srcY) of an image of
// imageW x imageH pixels and drawn at (dstX, dstY) of a target of
// targetW x targetH pixels: drawn pixels (j, i) for j0 <= j < j1 and
// i0 <= i < i1 (the rectangle's pixel (j, i) goes to (dstX + j, dstY + i)).
// 64-bit sums keep far-off rectangles from wrapping. False when nothing is
// drawn.
struct TImageSpan {
    long long j0, j1, i0, i1;
};

bool spanOf(TImageSpan &s, int srcX, int srcY, int w, int h, int dstX, int dstY, int targetW, int targetH,
            int imageW, int imageH)
{
    typedef long long ll;
    s.j0 = std::max({0LL, -static_cast<ll>(dstX), -static_cast<ll>(srcX)});
    s.j1 = std::min({static_cast<ll>(w), static_cast<ll>(targetW) - dstX, static_cast<ll>(imageW) - srcX});
    s.i0 = std::max({0LL, -static_cast<ll>(dstY), -static_cast<ll>(srcY)});
    s.i1 = std::min({static_cast<ll>(h), static_cast<ll>(targetH) - dstY, static_cast<ll>(imageH) - srcY});
    return s.j0 < s.j1 && s.i0 < s.i1;
}

// The palette in the drawing format, as of the given stamp. A new palette
// object only when the entries change, so kept pixels of an unchanged
// palette stay up to date.
const TPal565Ptr &refreshPal565(CSprite::TTileImages &c, const TPalette16 &palette, unsigned int stamp)
{
    if (c.palStamp != stamp) {
        TPal565 p;
        for (int i = 0; i < 256; ++i)
            p[static_cast<size_t>(i)] = convert555to565(palette.m_entries[i]);
        if (!c.pal565 || *c.pal565 != p)
            c.pal565 = std::make_shared<const TPal565>(p);
        c.palStamp = stamp;
    }
    return c.pal565;
}

// The frame's image at that step, made on first use (uncoloured).
TAdvObjImage &advObjImage(const CSpriteFrame *f, int step)
{
    TFrameImages *kept = static_cast<TFrameImages *>(f->GetDrawCache());
    if (!kept) {
        kept = new TFrameImages;
        f->SetDrawCache(kept);
    }
    TAdvObjImage &im = kept->objects[stepIndex(step)];
    if (im.made)
        return im;
    im.made = true;
    // Nothing is drawn outside the stored part: the image holds that part
    // only, so a large frame that stores a few pixels makes a small image.
    f->GetStoredRect(step, &im.x, &im.y, &im.w, &im.h);
    const size_t n = static_cast<size_t>(im.w) * static_cast<size_t>(im.h);
    im.usable = f->GetEncodingMethod() == eEncodeAdvObjRLE && n > 0 && n <= kMaxAdvObjImagePixels;
    if (!im.usable)
        return im;
    im.values.assign(n, 0);
    im.pixels.assign(n, 0);
    f->DecodeAdvObj(step, im.values.data(), im.x, im.y, im.w, im.h);
    return im;
}

} // namespace

bool CSprite::_drawAdvObjImage(int step, int frame, bool shadow, unsigned short flag, CV_SPRITE_RECT,
                               CV_SPRITE_RAW) const
{
    const CSpriteFrame *f = _m_pSequences[0]->GetFrame(frame);
    if (f->GetEncodingMethod() != eEncodeAdvObjRLE)
        return false;
    TAdvObjImage &im = advObjImage(f, step);
    if (!im.usable)
        return false;
    if (!shadow) {
        if (!_m_pTileImages)
            _m_pTileImages = new TTileImages;
        const TPal565Ptr &pal = refreshPal565(*_m_pTileImages, *_m_pPalette, _m_paletteStamp);
        if (im.pal != pal) {
            if (!im.pal || *im.pal != *pal)
                for (size_t k = 0; k < im.values.size(); ++k)
                    im.pixels[k] = (im.values[k] & 0x100) ? (*pal)[im.values[k] & 0xFF] : 0;
            im.pal = pal;
        }
    }

    // Drawn pixel (j, i) of the rectangle comes from (srcX + j, srcY + i) of
    // the frame at its size, which is (srcX - im.x + j, srcY - im.y + i) of
    // the image; nothing is drawn outside the image.
    const long long farX = static_cast<long long>(srcX) - im.x, farY = static_cast<long long>(srcY) - im.y;
    if (farX < INT_MIN || farY < INT_MIN)
        return true; // a rectangle that far left or up of the image draws nothing of it
    const int imageX = static_cast<int>(farX), imageY = static_cast<int>(farY);
    TImageSpan span;
    if (!spanOf(span, imageX, imageY, w, h, dstX, dstY, targetWidth, targetHeight, im.w, im.h))
        return true;
    const long long j0 = span.j0, i0 = span.i0;
    const int n = static_cast<int>(span.j1 - j0);
    const int rows = static_cast<int>(span.i1 - i0);
    const size_t at = static_cast<size_t>((imageY + i0) * im.w + imageX + j0);
    const unsigned short *v = im.values.data() + at;
    const unsigned short *p = im.pixels.data() + at;
    unsigned short *d = targetRow(target, pitch, dstY + i0) + (dstX + j0);
    const framerender::TImageRowsJob job = {
        shadow, flag, d, pitch, v, p, im.w, rows, n,
        framerender::TShade(CSpriteFrame::GetHalfMask(), CSpriteFrame::GetQuarterMask())};
    if (!framevec::drawImageRows(job))
        framerender::imageRowsOfAnyWidth(job);
    return true;
}

bool CSprite::_drawTileImage(int step, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const
{
    if (!_m_pTileImages)
        _m_pTileImages = new TTileImages;
    TTileImages &c = *_m_pTileImages;
    TTileBlock &b = c.blocks[stepIndex(step)][flipH];
    const CSequence *seq = _m_pSequences[0];
    if (b.seq != seq || b.numFrames != seq->GetNumFrames())
        makeTileBlock(b, seq, step, flipH);
    const TTileImageInfo &in = b.entry[static_cast<size_t>(frame)];
    if (in.kind == TTileImageInfo::eNone)
        return false;
    if (b.stamp != _m_paletteStamp)
        colourTileBlock(b, *refreshPal565(c, *_m_pPalette, _m_paletteStamp), _m_paletteStamp);

    const unsigned short *pixels = b.px + 2 * static_cast<size_t>(in.at);
    const unsigned short *mask =
        in.kind == TTileImageInfo::eOpaque ? nullptr : pixels + static_cast<size_t>(in.w) * in.h;
    // The whole tile inside the target (nearly every tile of a view).
    if (srcX == 0 && srcY == 0 && w == in.w && h == in.h && dstX >= 0 && dstY >= 0 && dstX <= targetWidth - w &&
        dstY <= targetHeight - h) {
        const ptrdiff_t last = static_cast<ptrdiff_t>(in.h - 1) * in.w;
        const ptrdiff_t rowStep = flipV ? -static_cast<ptrdiff_t>(in.w) : in.w;
        const unsigned short *s = flipV ? pixels + last : pixels;
        const unsigned short *m = mask ? (flipV ? mask + last : mask) : nullptr;
        unsigned short *d = targetRow(target, pitch, dstY) + dstX;
        switch (w) {
        case 32: blitRows<32>(d, pitch, s, m, rowStep, h, w); return true;
        case 16: blitRows<16>(d, pitch, s, m, rowStep, h, w); return true;
        case 8: blitRows<8>(d, pitch, s, m, rowStep, h, w); return true;
        default: break;
        }
    }

    // Drawn pixel (j, i) of the rectangle comes from column srcX + j of the
    // (mirrored) image and row srcY + i, counted from the bottom when
    // flipped vertically.
    typedef long long ll;
    TImageSpan span;
    if (!spanOf(span, srcX, srcY, w, h, dstX, dstY, targetWidth, targetHeight, in.w, in.h))
        return true;
    const ll j0 = span.j0, i0 = span.i0;
    const int n = static_cast<int>(span.j1 - j0), rows = static_cast<int>(span.i1 - i0);
    const ll firstRow = flipV ? in.h - 1 - (srcY + i0) : srcY + i0;
    const ptrdiff_t rowStep = flipV ? -static_cast<ptrdiff_t>(in.w) : in.w;
    const size_t at = static_cast<size_t>(firstRow * in.w + srcX + j0);
    const unsigned short *s = pixels + at;
    const unsigned short *m = mask ? mask + at : nullptr;
    unsigned short *d = targetRow(target, pitch, dstY + i0) + (dstX + j0);
    switch (n) {
    case 32: blitRows<32>(d, pitch, s, m, rowStep, rows, n); break;
    case 16: blitRows<16>(d, pitch, s, m, rowStep, rows, n); break;
    case 8: blitRows<8>(d, pitch, s, m, rowStep, rows, n); break;
    default: blitRows<0>(d, pitch, s, m, rowStep, rows, n); break;
    }
    return true;
}

CSprite::TImageUse CSprite::GetImageUse() const
{
    return GetImageUse(std::vector<const CSprite *>{this});
}

CSprite::TImageUse CSprite::GetImageUse(const std::vector<const CSprite *> &sprites)
{
    TImageUse u;
    std::unordered_set<const CSpriteFrame *> frames;
    for (const CSprite *s : sprites) {
        if (s->_m_pTileImages)
            for (const auto &bySize : s->_m_pTileImages->blocks)
                for (const TTileBlock &b : bySize) {
                    u.tileImages += b.image.size();
                    u.tileBytes += b.bytes();
                }
        if (s->IsValidSeq(0))
            for (int i = 0; i < s->GetNumFrames(0); ++i)
                frames.insert(s->GetFrame(0, i));
    }
    for (const CSpriteFrame *f : frames)
        if (const TFrameImages *kept = static_cast<const TFrameImages *>(f->GetDrawCache()))
            for (const TAdvObjImage &im : kept->objects) {
                u.objectImages += im.usable;
                u.objectBytes += (im.values.capacity() + im.pixels.capacity()) * sizeof(unsigned short);
            }
    return u;
}

// ---------------------------------------------------------------------------
// Drawing

#define CV_RECT srcX, srcY, w, h
#define CV_RAW target, dstX, dstY, targetWidth, targetHeight, pitch
#define CV_BMP target->GetPixels(), dstX, dstY, target->GetWidth(), target->GetHeight(), target->GetPitch()
#define CV_PAL *_m_pPalette
#define CV_GUARD \
    if (!_m_pPalette) \
        return

void CSprite::Draw(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool transparent) const
{
    CV_GUARD;
    GetFrame(slot, frame)->Draw(CV_RECT, CV_RAW, CV_PAL, flipH, transparent);
}
void CSprite::Draw(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool transparent) const
{
    CV_GUARD;
    GetFrame(slot, frame)->Draw(CV_RECT, CV_BMP, CV_PAL, flipH, transparent);
}
void CSprite::DrawCreature(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, unsigned short c) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawCreature(CV_RECT, CV_RAW, CV_PAL, flipH, c);
}
void CSprite::DrawCreature(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, unsigned short c) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawCreature(CV_RECT, CV_BMP, CV_PAL, flipH, c);
}
void CSprite::DrawCreatureAlpha(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, unsigned short c) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawCreatureAlpha(CV_RECT, CV_RAW, CV_PAL, flipH, c);
}
void CSprite::DrawCreatureAlpha(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, unsigned short c) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawCreatureAlpha(CV_RECT, CV_BMP, CV_PAL, flipH, c);
}
void CSprite::DrawAdvObj(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObj(CV_RECT, CV_RAW, CV_PAL, flipH);
}
void CSprite::DrawAdvObj(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObj(CV_RECT, CV_BMP, CV_PAL, flipH);
}
void CSprite::DrawAdvObjWithFlag(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, unsigned short flag, bool flipH) const
{
    CV_GUARD;
    if (flipH || !_drawAdvObjImage(1, frame, false, flag, CV_RECT, CV_RAW))
        GetFrame(0, frame)->DrawAdvObjWithFlag(CV_RECT, CV_RAW, CV_PAL, flag, flipH);
}
void CSprite::DrawAdvObjWithFlag(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, unsigned short flag, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObjWithFlag(CV_RECT, CV_BMP, CV_PAL, flag, flipH);
}
void CSprite::DrawAdvObjWithFlagAlpha(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, unsigned short flag, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObjWithFlagAlpha(CV_RECT, CV_RAW, CV_PAL, flag, flipH);
}
void CSprite::DrawAdvObjWithFlagAlpha(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, unsigned short flag, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObjWithFlagAlpha(CV_RECT, CV_BMP, CV_PAL, flag, flipH);
}
void CSprite::DrawAdvObjShadow(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const
{
    CV_GUARD;
    if (flipH || !_drawAdvObjImage(1, frame, true, 0, CV_RECT, CV_RAW))
        GetFrame(0, frame)->DrawAdvObjShadow(CV_RECT, CV_RAW, CV_PAL, flipH);
}
void CSprite::DrawAdvObjShadow(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObjShadow(CV_RECT, CV_BMP, CV_PAL, flipH);
}
void CSprite::DrawPointer(int frame, CV_SPRITE_RAW, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawPointer(CV_RAW, CV_PAL, flipH);
}
void CSprite::DrawPointer(int frame, CV_SPRITE_BMP, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawPointer(CV_BMP, CV_PAL, flipH);
}
void CSprite::DrawInterface(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawInterface(CV_RECT, CV_RAW, CV_PAL, flipH);
}
void CSprite::DrawInterface(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawInterface(CV_RECT, CV_BMP, CV_PAL, flipH);
}
void CSprite::DrawTile(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const
{
    CV_GUARD;
    if (!_drawTileImage(1, frame, CV_RECT, CV_RAW, flipH, flipV))
        GetFrame(0, frame)->DrawTile(CV_RECT, CV_RAW, CV_PAL, flipH, flipV);
}
void CSprite::DrawTile(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawTile(CV_RECT, CV_BMP, CV_PAL, flipH, flipV);
}
void CSprite::DrawTile(int frame, unsigned short *target, int dstX, int dstY, int pitch, bool flipH, bool flipV) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawTile(target, dstX, dstY, pitch, CV_PAL, flipH, flipV);
}
void CSprite::DrawTile(int frame, CV_SPRITE_BMP, bool flipH, bool flipV) const
{
    CV_GUARD;
    // the bitmap knows its size: the whole frame, clipped to it
    const CSpriteFrame *f = GetFrame(0, frame);
    f->DrawTile(0, 0, f->GetWidth(), f->GetHeight(), CV_BMP, CV_PAL, flipH, flipV);
}
void CSprite::DrawTileShadow(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawTileShadow(CV_RECT, CV_RAW, CV_PAL, flipH, flipV);
}
void CSprite::DrawTileShadow(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawTileShadow(CV_RECT, CV_BMP, CV_PAL, flipH, flipV);
}
void CSprite::DrawShroudTile(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawShroudTile(CV_RECT, CV_RAW, CV_PAL, flipH, flipV);
}
void CSprite::DrawShroudTile(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawShroudTile(CV_RECT, CV_BMP, CV_PAL, flipH, flipV);
}
void CSprite::DrawHero(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawHero(CV_RECT, CV_RAW, CV_PAL, flipH);
}
void CSprite::DrawHero(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawHero(CV_RECT, CV_BMP, CV_PAL, flipH);
}
void CSprite::DrawHeroShadow(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawHeroShadow(CV_RECT, CV_RAW, CV_PAL, flipH);
}
void CSprite::DrawHeroShadow(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawHeroShadow(CV_RECT, CV_BMP, CV_PAL, flipH);
}
void CSprite::DrawHeroAlpha(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawHeroAlpha(CV_RECT, CV_RAW, CV_PAL, flipH);
}
void CSprite::DrawHeroAlpha(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawHeroAlpha(CV_RECT, CV_BMP, CV_PAL, flipH);
}
void CSprite::DrawCombatHero(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawCombatHero(CV_RECT, CV_RAW, CV_PAL, flipH);
}
void CSprite::DrawCombatHero(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawCombatHero(CV_RECT, CV_BMP, CV_PAL, flipH);
}
void CSprite::DrawSpellEffect(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool alpha) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawSpellEffect(CV_RECT, CV_RAW, CV_PAL, flipH, alpha);
}
void CSprite::DrawSpellEffect(int slot, int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool alpha) const
{
    CV_GUARD;
    GetFrame(slot, frame)->DrawSpellEffect(CV_RECT, CV_BMP, CV_PAL, flipH, alpha);
}
void CSprite::DrawAdvObjWithFlagScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, unsigned short flag) const
{
    CV_GUARD;
    if (!_drawAdvObjImage(2, frame, false, flag, CV_RECT, CV_RAW))
        GetFrame(0, frame)->DrawAdvObjWithFlagScaled50(CV_RECT, CV_RAW, CV_PAL, flag);
}
void CSprite::DrawAdvObjWithFlagScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, unsigned short flag) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObjWithFlagScaled50(CV_RECT, CV_BMP, CV_PAL, flag);
}
void CSprite::DrawAdvObjWithFlagScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, unsigned short flag) const
{
    CV_GUARD;
    if (!_drawAdvObjImage(4, frame, false, flag, CV_RECT, CV_RAW))
        GetFrame(0, frame)->DrawAdvObjWithFlagScaled25(CV_RECT, CV_RAW, CV_PAL, flag);
}
void CSprite::DrawAdvObjWithFlagScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, unsigned short flag) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObjWithFlagScaled25(CV_RECT, CV_BMP, CV_PAL, flag);
}
void CSprite::DrawAdvObjShadowScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW) const
{
    CV_GUARD;
    if (!_drawAdvObjImage(2, frame, true, 0, CV_RECT, CV_RAW))
        GetFrame(0, frame)->DrawAdvObjShadowScaled50(CV_RECT, CV_RAW, CV_PAL);
}
void CSprite::DrawAdvObjShadowScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObjShadowScaled50(CV_RECT, CV_BMP, CV_PAL);
}
void CSprite::DrawAdvObjShadowScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW) const
{
    CV_GUARD;
    if (!_drawAdvObjImage(4, frame, true, 0, CV_RECT, CV_RAW))
        GetFrame(0, frame)->DrawAdvObjShadowScaled25(CV_RECT, CV_RAW, CV_PAL);
}
void CSprite::DrawAdvObjShadowScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawAdvObjShadowScaled25(CV_RECT, CV_BMP, CV_PAL);
}
void CSprite::DrawTileScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const
{
    CV_GUARD;
    if (!_drawTileImage(2, frame, CV_RECT, CV_RAW, flipH, flipV))
        GetFrame(0, frame)->DrawTileScaled50(CV_RECT, CV_RAW, CV_PAL, flipH, flipV);
}
void CSprite::DrawTileScaled50(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawTileScaled50(CV_RECT, CV_BMP, CV_PAL, flipH, flipV);
}
void CSprite::DrawTileScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const
{
    CV_GUARD;
    if (!_drawTileImage(4, frame, CV_RECT, CV_RAW, flipH, flipV))
        GetFrame(0, frame)->DrawTileScaled25(CV_RECT, CV_RAW, CV_PAL, flipH, flipV);
}
void CSprite::DrawTileScaled25(int frame, CV_SPRITE_RECT, CV_SPRITE_BMP, bool flipH, bool flipV) const
{
    CV_GUARD;
    GetFrame(0, frame)->DrawTileScaled25(CV_RECT, CV_BMP, CV_PAL, flipH, flipV);
}
