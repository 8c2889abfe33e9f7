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
#include <string_view>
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
// Drawing images (see _drawTileImage and _drawAdvObjImage below)

namespace {

// A palette in the drawing format. Palettes of equal entries are one object
// (see internPal565), so a tile image coloured with the drawing sprite's
// palette object is in its colours, whichever sprite coloured it; an image
// holds the palette it was coloured with, so that object's address is never
// another palette's while the image could be compared with it.
typedef std::array<unsigned short, 256> TPal565;
typedef std::shared_ptr<const TPal565> TPal565Ptr;

// A tile image: a raw or tileset frame of at most kMaxTileImageSide pixels a
// side as the tile drawers draw it at one size and mirroring (made by those
// drawers themselves, CSpriteFrame::DecodeTile): its palette indices, the
// mask of the pixels they paint, and those pixels in the drawing format as
// coloured with the palette pal. A draw with another palette object colours
// the image again first: that costs the pixels of the image, which the draw
// copies anyway (a tile is drawn whole).
struct TTileImage {
    enum : unsigned char { eNotMade, eNone, eOpaque, eMasked } kind = eNotMade; // eNone: drawn by the frame drawers
    unsigned char w = 0, h = 0;
    unsigned short *px = nullptr;       // w x h pixels (0 where not painted), then for eMasked the mask
                                        // (0xFFFF where painted, else 0); at a cache line's start
    const unsigned char *idx = nullptr; // w x h palette indices
    TPal565Ptr pal;                     // the palette of px (null: not coloured yet)
    struct TPiece {
        void operator()(unsigned short *px) const;
    };
    std::unique_ptr<unsigned short, TPiece> store; // px's piece of the shared pixel chunks
    std::unique_ptr<unsigned char[]> indices;     // idx
    size_t bytes = 0;                              // held in store and indices
};

// The pixels of tile images lie in shared chunks, carved in the order the
// images are made, so that the images a view draws lie close together (as
// the tiles of one tileset are drawn from one block); each piece starts on a
// cache line, and a chunk goes when the last piece carved from it goes.
class TPixelChunks {
public:
    enum : size_t { kChunkWords = 16384, kLineWords = 32 };

    unsigned short *carve(size_t words)
    {
        words = (words + kLineWords - 1) / kLineWords * kLineWords;
        if (!_m_current || _m_current->used + words > _m_current->size) {
            TChunk *c = newChunk(std::max<size_t>(words, kChunkWords));
            if (_m_current)
                retire(_m_current);
            _m_current = c;
        }
        unsigned short *p = _m_current->start + _m_current->used;
        _m_current->used += words;
        ++_m_current->live;
        _m_byStart.emplace(p, _m_current);
        return p;
    }

    void release(unsigned short *p)
    {
        const auto at = _m_byStart.find(p);
        CV_ASSERT(at != _m_byStart.end());
        TChunk *c = at->second;
        _m_byStart.erase(at);
        if (--c->live == 0 && c != _m_current)
            delete c;
    }

private:
    struct TChunk {
        std::unique_ptr<unsigned short[]> words;
        unsigned short *start;
        size_t size, used = 0, live = 0;
    };
    static TChunk *newChunk(size_t words)
    {
        TChunk *c = new TChunk;
        c->words.reset(new unsigned short[words + kLineWords]());
        c->start = c->words.get() + (64 - reinterpret_cast<uintptr_t>(c->words.get()) % 64) % 64 / 2;
        c->size = words;
        return c;
    }
    static void retire(TChunk *c)
    {
        if (c->live == 0)
            delete c;
    }

    TChunk *_m_current = nullptr;
    std::unordered_map<const unsigned short *, TChunk *> _m_byStart;
};

TPixelChunks &pixelChunks()
{
    static TPixelChunks *chunks = new TPixelChunks; // (outlives every frame, whenever frames go)
    return *chunks;
}

void TTileImage::TPiece::operator()(unsigned short *px) const
{
    pixelChunks().release(px);
}

// Likewise a map view draws each object cell by cell, thousands of small
// pieces of adventure-object frames a repaint, each a walk through the
// frame's runs. So each adventure-object frame, once drawn unmirrored at a
// size, is kept as an image at that size: what the object drawers decode
// for each pixel (CSpriteFrame::DecodeAdvObj), palette indices and codes,
// no colours: a piece is coloured with the drawing sprite's palette as it
// is drawn, so sprites of other palettes share the image and a piece costs
// its own pixels. An image holds only the part of the frame that its stored
// pixels reach; one larger than kMaxAdvObjImagePixels at that size goes to
// the frame drawers.
const size_t kMaxAdvObjImagePixels = 256 * 256;

struct TAdvObjImage {
    bool made = false;                  // false: not yet
    bool usable = false;                // false: drawn by the frame drawers
    int x = 0, y = 0, w = 0, h = 0;     // the part of the frame at its size that its stored pixels reach
    std::vector<unsigned short> values; // 0x100 | index, 0x200 | code, or 0
};

// What a frame keeps for the drawers, whichever sprites draw it.
struct TFrameImages : CSpriteFrame::TDrawCache {
    TTileImage tiles[3][2];  // by step (1, 2, 4) and mirroring
    TAdvObjImage objects[3]; // by step
};

} // namespace

// A sprite's palette in the drawing format, as of its palette stamp.
struct CSprite::TDrawPalette {
    TPal565Ptr pal565;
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
    : resource(nullptr, static_cast<EResourceType>(0)), _m_pDrawPalette(nullptr), _m_pFrames0(nullptr),
      _m_paletteStamp(1), _m_pSequences(nullptr), _m_pPalette(nullptr),
      _m_pPalette24(nullptr), _m_numSeqs(0), _m_pSeqValid(nullptr), _m_width(0), _m_height(0)
{
}

CSprite::CSprite(const char *name, int kind, int width, int height)
    : resource(name, static_cast<EResourceType>(kind)), _m_pDrawPalette(nullptr), _m_pFrames0(nullptr),
      _m_paletteStamp(1), _m_pSequences(nullptr), _m_pPalette(nullptr),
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
    delete _m_pDrawPalette;
    _m_pDrawPalette = nullptr;
    _m_pFrames0 = nullptr;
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
    if (slot == 0)
        _m_pFrames0 = _m_pSequences[0]->GetFrames();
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
// Tile and object images
//
// A map view draws thousands of small tiles; decoding each through the frame
// drawers costs more than copying it. So a raw or tileset frame, once drawn
// as a tile at a size (unmirrored, or mirrored), is kept as a tile image of
// the frame (TTileImage); an adventure-object frame likewise as an object
// image (TAdvObjImage). The images are the frame's: one per frame, size and
// mirroring, whichever sprites and names draw it, and a draw finds them from
// the frame, so what drawing keeps grows with the frames drawn, not with the
// entries that name them. The rule of a tile image: a frame holds one per
// step and mirroring, made on its first draw there, and it is coloured again
// only when drawn with a palette object other than the one it was last
// coloured with. A palette change (a colour-cycle step too) only stamps the
// sprite anew: its palette in the drawing format is made again on its next
// draw (256 entries; equal entries give the same object), and a tile image
// of other colours is coloured again when it is drawn, at the cost of its
// own pixels; object images are coloured as they are drawn. A tile draw
// reads what it needs of its image (the palette object it is coloured with,
// its pixels and size) from the frame's slot for the step and mirroring
// (CSpriteFrame::GetTileImage), set as the image is made and coloured.

namespace {

int stepIndex(int step)
{
    return step == 1 ? 0 : step == 2 ? 1 : 2;
}

// The work of the images, for CSprite::GetImageWork.
CSprite::TImageWork g_imageWork;

// Palettes in the drawing format by their entries: one object for equal
// entries while anything holds it.
TPal565Ptr internPal565(const TPal565 &p)
{
    struct TTable {
        std::unordered_map<size_t, std::vector<std::weak_ptr<const TPal565>>> byHash;
        size_t entries = 0, sweepAt = 64;
    };
    static TTable t;
    const size_t hash =
        std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char *>(p.data()), sizeof p));
    std::vector<std::weak_ptr<const TPal565>> &bucket = t.byHash[hash];
    for (auto it = bucket.begin(); it != bucket.end();) {
        TPal565Ptr held = it->lock();
        if (held && *held == p)
            return held;
        if (held) {
            ++it;
        } else {
            it = bucket.erase(it);
            --t.entries;
        }
    }
    TPal565Ptr made = std::make_shared<const TPal565>(p);
    bucket.push_back(made);
    // Palettes nothing holds any more leave the table as it grows.
    if (++t.entries >= t.sweepAt) {
        for (auto b = t.byHash.begin(); b != t.byHash.end();) {
            std::vector<std::weak_ptr<const TPal565>> &v = b->second;
            const size_t before = v.size();
            v.erase(std::remove_if(v.begin(), v.end(), [](const std::weak_ptr<const TPal565> &w) { return w.expired(); }),
                    v.end());
            t.entries -= before - v.size();
            b = v.empty() ? t.byHash.erase(b) : std::next(b);
        }
        t.sweepAt = 2 * t.entries + 64;
    }
    return made;
}

// The sprite's palette in the drawing format, as of the given stamp.
__attribute__((noinline)) const TPal565Ptr &refreshPal565(CSprite::TDrawPalette *&c, const TPalette16 &palette,
                                                         unsigned int stamp)
{
    if (!c)
        c = new CSprite::TDrawPalette;
    if (c->palStamp != stamp) {
        TPal565 p;
        for (int i = 0; i < 256; ++i)
            p[static_cast<size_t>(i)] = convert555to565(palette.m_entries[i]);
        if (!c->pal565 || *c->pal565 != p)
            c->pal565 = internPal565(p);
        c->palStamp = stamp;
    }
    return c->pal565;
}

TFrameImages &frameImages(const CSpriteFrame *f)
{
    TFrameImages *kept = static_cast<TFrameImages *>(f->GetDrawCache());
    if (!kept) {
        kept = new TFrameImages;
        f->SetDrawCache(kept);
    }
    return *kept;
}

// The frame's tile image at that step and mirroring, made on first use
// (uncoloured). (Out of line, like the colouring below: the draws that need
// neither stay small.)
__attribute__((noinline, cold)) TTileImage &makeTileImage(const CSpriteFrame *f, int step, bool mirrored)
{
    TTileImage &im = frameImages(f).tiles[stepIndex(step)][mirrored];
    if (im.kind != TTileImage::eNotMade)
        return im;
    im.kind = TTileImage::eNone;
    const TEncodingMethod e = f->GetEncodingMethod();
    if (!(e == eEncodeRaw || e == eEncodeTilesetRLE) || f->GetWidth() <= 0 || f->GetHeight() <= 0 ||
        f->GetWidth() > CSprite::kMaxTileImageSide || f->GetHeight() > CSprite::kMaxTileImageSide)
        return im;
    static_assert(CSprite::kMaxTileImageSide <= UCHAR_MAX, "a tile image's side fits its image");
    im.w = static_cast<unsigned char>((f->GetWidth() + step - 1) / step);
    im.h = static_cast<unsigned char>((f->GetHeight() + step - 1) / step);
    const size_t n = static_cast<size_t>(im.w) * im.h;
    std::vector<unsigned short> values(n);
    f->DecodeTile(step, values.data());
    if (mirrored)
        for (int y = 0; y < im.h; ++y)
            std::reverse(values.begin() + static_cast<ptrdiff_t>(y) * im.w,
                         values.begin() + static_cast<ptrdiff_t>(y + 1) * im.w);
    const bool masked = std::find(values.begin(), values.end(), 0) != values.end();
    // The pixels and the mask in the shared chunks, the indices apart.
    const size_t words = n * (masked ? 2 : 1);
    im.store.reset(pixelChunks().carve(words));
    im.px = im.store.get();
    std::fill(im.px, im.px + words, 0);
    im.indices.reset(new unsigned char[n]);
    im.bytes = words * sizeof(unsigned short) + n;
    if (masked)
        for (size_t k = 0; k < n; ++k)
            im.px[n + k] = values[k] ? 0xFFFF : 0;
    unsigned char *idx = im.indices.get();
    for (size_t k = 0; k < n; ++k)
        idx[k] = static_cast<unsigned char>(values[k] & 0xFF);
    im.idx = idx;
    im.kind = masked ? TTileImage::eMasked : TTileImage::eOpaque;
    ++g_imageWork.tileImagesMade;
    return im;
}

// The frame's tile image at that step and mirroring, made if need be, and
// in the colours of pal, as the frame's slot gives it to the draw; null when
// the frame drawers draw it.
__attribute__((noinline)) const CSpriteFrame::TTileImageRef *colouredTileImage(const CSpriteFrame *f, int step,
                                                                              bool mirrored, const TPal565Ptr &pal)
{
    TTileImage &im = makeTileImage(f, step, mirrored);
    if (im.kind == TTileImage::eNone)
        return nullptr;
    if (im.pal != pal) {
        const size_t n = static_cast<size_t>(im.w) * im.h;
        const unsigned short *mask = im.kind == TTileImage::eMasked ? im.px + n : nullptr;
        if (!framevec::colourIndices(pal->data(), im.idx, mask, im.px, n))
            framerender::colourIndices(pal->data(), im.idx, mask, im.px, n);
        im.pal = pal;
        g_imageWork.tilePixelsColoured += n;
    }
    const int slot = 2 * stepIndex(step) + mirrored;
    const bool masked = im.kind == TTileImage::eMasked;
    f->SetTileImage(slot, CSpriteFrame::TTileImageRef{pal.get(), im.px, im.w, im.h, masked});
    return &f->GetTileImage(slot);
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

// The frame's object image at that step, made on first use.
TAdvObjImage &advObjImage(const CSpriteFrame *f, int step)
{
    TAdvObjImage &im = frameImages(f).objects[stepIndex(step)];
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
    f->DecodeAdvObj(step, im.values.data(), im.x, im.y, im.w, im.h);
    ++g_imageWork.objectImagesMade;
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
    const unsigned short *pal = nullptr;
    if (!shadow) {
        if (!_m_pDrawPalette || _m_pDrawPalette->palStamp != _m_paletteStamp)
            refreshPal565(_m_pDrawPalette, *_m_pPalette, _m_paletteStamp);
        pal = _m_pDrawPalette->pal565->data();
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
    unsigned short *d = targetRow(target, pitch, dstY + i0) + (dstX + j0);
    const framerender::TImageRowsJob job = {
        shadow, flag, d, pitch, v, pal, im.w, rows, n,
        framerender::TShade(CSpriteFrame::GetHalfMask(), CSpriteFrame::GetQuarterMask())};
    if (!framevec::drawImageRows(job))
        framerender::imageRowsOfAnyWidth(job);
    return true;
}

bool CSprite::_drawTileImage(int step, int frame, CV_SPRITE_RECT, CV_SPRITE_RAW, bool flipH, bool flipV) const
{
    if (!_m_pDrawPalette || _m_pDrawPalette->palStamp != _m_paletteStamp)
        refreshPal565(_m_pDrawPalette, *_m_pPalette, _m_paletteStamp);
    // The frame's image at this step and mirroring, as long as it is in the
    // colours of this palette object; else made or coloured first.
    const CSpriteFrame *f = _m_pFrames0[frame];
    const CSpriteFrame::TTileImageRef *im = &f->GetTileImage(2 * stepIndex(step) + flipH);
    if (im->colours != _m_pDrawPalette->pal565.get()) {
        im = colouredTileImage(f, step, flipH, _m_pDrawPalette->pal565);
        if (!im)
            return false;
    }

    const int iw = im->width, ih = im->height;
    const unsigned short *pixels = im->pixels;
    const unsigned short *mask = im->masked ? pixels + static_cast<size_t>(iw) * ih : nullptr;
    // The whole tile inside the target (nearly every tile of a view).
    if (srcX == 0 && srcY == 0 && w == iw && h == ih && dstX >= 0 && dstY >= 0 && dstX <= targetWidth - w &&
        dstY <= targetHeight - h) {
        const ptrdiff_t last = static_cast<ptrdiff_t>(ih - 1) * iw;
        const ptrdiff_t rowStep = flipV ? -static_cast<ptrdiff_t>(iw) : iw;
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
    if (!spanOf(span, srcX, srcY, w, h, dstX, dstY, targetWidth, targetHeight, iw, ih))
        return true;
    const ll j0 = span.j0, i0 = span.i0;
    const int n = static_cast<int>(span.j1 - j0), rows = static_cast<int>(span.i1 - i0);
    const ll firstRow = flipV ? ih - 1 - (srcY + i0) : srcY + i0;
    const ptrdiff_t rowStep = flipV ? -static_cast<ptrdiff_t>(iw) : iw;
    const size_t at = static_cast<size_t>(firstRow * iw + srcX + j0);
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
    for (const CSprite *s : sprites)
        if (s->IsValidSeq(0))
            for (int i = 0; i < s->GetNumFrames(0); ++i)
                frames.insert(s->GetFrame(0, i));
    for (const CSpriteFrame *f : frames)
        if (const TFrameImages *kept = static_cast<const TFrameImages *>(f->GetDrawCache())) {
            for (const auto &bySize : kept->tiles)
                for (const TTileImage &im : bySize)
                    if (im.kind == TTileImage::eOpaque || im.kind == TTileImage::eMasked) {
                        ++u.tileImages;
                        u.tileBytes += im.bytes;
                    }
            for (const TAdvObjImage &im : kept->objects) {
                u.objectImages += im.usable;
                u.objectBytes += im.values.capacity() * sizeof(unsigned short);
            }
        }
    return u;
}

CSprite::TImageWork CSprite::GetImageWork()
{
    return g_imageWork;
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
