#include "Tile.h"

#include "Assert.h"
#include "Error.h"
#include "ResourceManager.h"
#include "resource.h"

#include <cstdlib>
#include <string>

namespace {

// ------------------------------------------------------------------ drawing

// A frame number the sprite does not have (a damaged map) draws nothing.
inline bool hasFrame(const CSprite *pSprite, unsigned int frame)
{
    return frame < static_cast<unsigned int>(pSprite->GetNumFrames(0));
}

// Target sizes beyond the int range are clipped to it.
inline int asInt(unsigned int v)
{
    return v > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(v);
}

// Each routine asserts its sprite and draws only frames the sprite has.
template <class Draw>
inline void drawFrame(const CSprite *pSprite, unsigned int frame, Draw draw)
{
    CV_ASSERT_TEXT(pSprite != nullptr, "pSprite != __null");
    if (hasFrame(pSprite, frame))
        draw();
}

// The tile routines: the whole tile of the zoom level's size.
typedef void (CSprite::*TSpriteTileDrawer)(int, int, int, int, int, unsigned short *, int, int, int, int, int, bool,
                                           bool) const;

template <TSpriteTileDrawer kDraw, int kTileSize>
void DrawTileOfSize(const CSprite *pSprite, unsigned int tile, int x, int y, unsigned short *pDest,
                    unsigned int width, unsigned int height, unsigned int pitch, bool hFlip, bool vFlip)
{
    drawFrame(pSprite, tile, [&] {
        (pSprite->*kDraw)(static_cast<int>(tile), 0, 0, kTileSize, kTileSize, pDest, x, y, asInt(width),
                          asInt(height), asInt(pitch), hFlip, vFlip);
    });
}

#define CV_OBJ_ARGS                                                                                                 \
    const CSprite *pSprite, unsigned int frame, int srcX, int srcY, unsigned int srcWidth, unsigned int srcHeight, \
        int x, int y, unsigned short *pDest, unsigned int width, unsigned int height, unsigned int pitch
#define CV_OBJ_PASS \
    static_cast<int>(frame), srcX, srcY, asInt(srcWidth), asInt(srcHeight), pDest, x, y, asInt(width), asInt(height), \
        asInt(pitch)

// Objects are drawn unmirrored.
void DrawAdvObj(CV_OBJ_ARGS, unsigned short flagColour)
{
    drawFrame(pSprite, frame, [&] { pSprite->DrawAdvObjWithFlag(CV_OBJ_PASS, flagColour, false); });
}
void DrawAdvObjScaled50(CV_OBJ_ARGS, unsigned short flagColour)
{
    drawFrame(pSprite, frame, [&] { pSprite->DrawAdvObjWithFlagScaled50(CV_OBJ_PASS, flagColour); });
}
void DrawAdvObjScaled25(CV_OBJ_ARGS, unsigned short flagColour)
{
    drawFrame(pSprite, frame, [&] { pSprite->DrawAdvObjWithFlagScaled25(CV_OBJ_PASS, flagColour); });
}
void DrawAdvObjShadow(CV_OBJ_ARGS)
{
    drawFrame(pSprite, frame, [&] { pSprite->DrawAdvObjShadow(CV_OBJ_PASS, false); });
}
void DrawAdvObjShadowScaled50(CV_OBJ_ARGS)
{
    drawFrame(pSprite, frame, [&] { pSprite->DrawAdvObjShadowScaled50(CV_OBJ_PASS); });
}
void DrawAdvObjShadowScaled25(CV_OBJ_ARGS)
{
    drawFrame(pSprite, frame, [&] { pSprite->DrawAdvObjShadowScaled25(CV_OBJ_PASS); });
}

#undef CV_OBJ_ARGS
#undef CV_OBJ_PASS

// ------------------------------------------------------------------ tilesets

typedef TGroundTilesetTraits::TTileTraits TTile;

constexpr TTile kStill = {false};
constexpr TTile kCycled = {true};

template <int N>
struct TTileTable {
    TTile tiles[N];
};

// Tiles first..last (inclusive) animated, the others not.
template <int N>
constexpr TTileTable<N> tileTable(int first, int last)
{
    TTileTable<N> t{};
    for (int i = 0; i < N; ++i)
        t.tiles[i] = i >= first && i <= last ? kCycled : kStill;
    return t;
}

constexpr TTileTable<46> kDirtTiles = tileTable<46>(1, 0);
constexpr TTileTable<24> kSandTiles = tileTable<24>(1, 0);
// grass, snow, swamp, rough and subterranean share one table
constexpr TTileTable<79> kCommonTiles = tileTable<79>(1, 0);
constexpr TTileTable<79> kLavaTiles = tileTable<79>(65, 70);
constexpr TTileTable<33> kWaterTiles = tileTable<33>(0, 32);
constexpr TTileTable<48> kRockTiles = tileTable<48>(1, 0);

TGroundTilesetTraits aGroundTilesetTraitsImp[kNumTerrainTypes] = {
    TGroundTilesetTraits(false, 46, kDirtTiles.tiles),   TGroundTilesetTraits(false, 24, kSandTiles.tiles),
    TGroundTilesetTraits(false, 79, kCommonTiles.tiles), TGroundTilesetTraits(false, 79, kCommonTiles.tiles),
    TGroundTilesetTraits(false, 79, kCommonTiles.tiles), TGroundTilesetTraits(false, 79, kCommonTiles.tiles),
    TGroundTilesetTraits(false, 79, kCommonTiles.tiles), TGroundTilesetTraits(true, 79, kLavaTiles.tiles),
    TGroundTilesetTraits(true, 33, kWaterTiles.tiles),   TGroundTilesetTraits(false, 48, kRockTiles.tiles),
};

TRiverTilesetTraits aRiverTilesetTraitsImp[kNumRiverTilesets] = {
    {nullptr, true}, {nullptr, false}, {nullptr, true}, {nullptr, true}};

TRoadTilesetTraits aRoadTilesetTraitsImp[kNumRoadTilesets] = {{nullptr}, {nullptr}, {nullptr}};

const char *const kGroundMembers[kNumTerrainTypes] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def",
                                                      "swmptl.def", "rougtl.def", "subbtl.def", "lavatl.def",
                                                      "watrtl.def", "rocktl.def"};
const char *const kRiverMembers[kNumRiverTilesets] = {"clrrvr.def", "icyrvr.def", "mudrvr.def", "lavrvr.def"};
const char *const kRoadMembers[kNumRoadTilesets] = {"dirtrd.def", "gravrd.def", "cobbrd.def"};

std::string tilesetText(const char *member)
{
    return std::string("Unable to load tileset:  \"") + member + "\".";
}

// The member's sprite with the caller's reference; TRuntimeError (file
// "Tile", the given line) when the resource manager gives none. Each tileset
// is its name's own sprite, shared with no other name (not even when its
// entry points at another member's bytes, or the member is missing): the
// animation cycles its colours.
TResourcePtr<CSprite> getTileset(const char *member, unsigned int line)
{
    TResourcePtr<CSprite> p(ResourceManager::GetOwnSprite(member));
    if (!p.get())
        throw TRuntimeError("Tile", line, tilesetText(member));
    return p;
}

// A tileset with the wrong number of tiles (a ground tileset must have
// exactly its number, a line tileset at least the tiles its painting
// chooses from).
[[noreturn]] void badTileCount(const char *member, unsigned int line, int has, unsigned int wanted, bool atLeast)
{
    throw TRuntimeError("Tile", line,
                        tilesetText(member) + " It has " + std::to_string(has) + " tiles; " +
                            (atLeast ? "at least " : "") + std::to_string(wanted) + " are needed.");
}

// The references that keep the tilesets alive until the process ends.
template <int N>
struct TTilesetRefs {
    TResourcePtr<CSprite> refs[N];
    // released last element first
    void release()
    {
        for (int i = N - 1; i >= 0; --i)
            refs[i] = TResourcePtr<CSprite>();
    }
};

// The river or road tilesets into refs and their traits' sprites; each must
// have at least minTiles tiles.
template <int N, class TTraits>
void loadLineTilesets(const char *const (&members)[N], TTilesetRefs<N> &refs, TTraits (&traits)[N],
                      unsigned int line, int minTiles)
{
    for (int r = 0; r < N; ++r) {
        TResourcePtr<CSprite> p = getTileset(members[r], line);
        if (p->GetNumFrames(0) < minTiles)
            badTileCount(members[r], line, p->GetNumFrames(0), static_cast<unsigned int>(minTiles), true);
        refs.refs[r] = p;
        traits[r].m_pSprite = refs.refs[r].get();
    }
}

// ------------------------------------------------------------------ cycling

struct TCycledRange {
    int tileset; // 0..9 a terrain, 10.. river type 1.. (10 + index)
    int first, last;
};

const TCycledRange kCycledRanges[] = {
    {eTerrainWater, 229, 240}, {eTerrainWater, 242, 253}, {eTerrainLava, 246, 254},
    {10 + 0, 183, 194},        {10 + 0, 195, 200},       // clear river
    {10 + 2, 228, 239},        {10 + 2, 183, 188},        {10 + 2, 240, 245}, // mud river
    {10 + 3, 240, 248},        // lava river
};

} // namespace

const TZoomTraits akZoomTraits[kNumZooms] = {
    {32, 1, 0, DrawTileOfSize<&CSprite::DrawTile, 32>, DrawAdvObj, DrawAdvObjShadow},
    {16, 2, 1, DrawTileOfSize<&CSprite::DrawTileScaled50, 16>, DrawAdvObjScaled50, DrawAdvObjShadowScaled50},
    {8, 4, 2, DrawTileOfSize<&CSprite::DrawTileScaled25, 8>, DrawAdvObjScaled25, DrawAdvObjShadowScaled25},
};

const TGroundTilesetTraits *const akGroundTilesetTraits = aGroundTilesetTraitsImp;
const TRiverTilesetTraits *const akRiverTilesetTraits = aRiverTilesetTraitsImp;
const TRoadTilesetTraits *const akRoadTilesetTraits = aRoadTilesetTraitsImp;

void loadTilesets()
{
    static TTilesetRefs<kNumTerrainTypes> apAutoGroundTilesetSprite;
    static TTilesetRefs<kNumRiverTilesets> apAutoRiverTilesetSprite;
    static TTilesetRefs<kNumRoadTilesets> apAutoRoadTilesetSprite;
    static bool registered = false;
    if (!registered) {
        // Registered after the arrays were built, so they run before the
        // arrays' own destructors: each array gives its sprites back while
        // the resource manager still stands.
        registered = true;
        std::atexit([] { apAutoGroundTilesetSprite.release(); });
        std::atexit([] { apAutoRiverTilesetSprite.release(); });
        std::atexit([] { apAutoRoadTilesetSprite.release(); });
    }

    for (int t = 0; t < kNumTerrainTypes; ++t) {
        TResourcePtr<CSprite> p = getTileset(kGroundMembers[t], 648);
        const int frames = p->GetNumFrames(0);
        // The game folder is the user's choice: a tileset that does not fit
        // stops start-up with a message rather than an assertion.
        if (frames < 0 || static_cast<unsigned int>(frames) != aGroundTilesetTraitsImp[t].m_numTiles)
            badTileCount(kGroundMembers[t], 649, frames, aGroundTilesetTraitsImp[t].m_numTiles, false);
        apAutoGroundTilesetSprite.refs[t] = p;
        aGroundTilesetTraitsImp[t].m_pSprite = apAutoGroundTilesetSprite.refs[t].get();
    }
    loadLineTilesets(kRiverMembers, apAutoRiverTilesetSprite, aRiverTilesetTraitsImp, 660, kMinRiverTiles);
    loadLineTilesets(kRoadMembers, apAutoRoadTilesetSprite, aRoadTilesetTraitsImp, 671, kMinRoadTiles);
}

void animateTilesets(unsigned int steps)
{
    for (const TCycledRange &c : kCycledRanges) {
        CSprite *s = c.tileset < 10 ? aGroundTilesetTraitsImp[c.tileset].m_pSprite
                                    : aRiverTilesetTraitsImp[c.tileset - 10].m_pSprite;
        CV_ASSERT(s != nullptr);
        const unsigned int n = static_cast<unsigned int>(c.last - c.first + 1);
        // one rotation by the remainder: the same for any number of periods
        s->ColorCycle(c.first, c.last, -static_cast<int>(steps % n));
    }
}

bool isCellAnimated(TTerrainType terrain, unsigned int tile, unsigned int riverType)
{
    CV_ASSERT(terrain >= 0 && terrain < kNumTerrainTypes);
    const TGroundTilesetTraits &g = aGroundTilesetTraitsImp[terrain];
    if (g.m_bAnimated && tile < g.m_numTiles && g.m_pTileTraits[tile].m_bAnimated)
        return true;
    return riverType >= 1 && riverType <= kNumRiverTilesets && aRiverTilesetTraitsImp[riverType - 1].m_bAnimated;
}
