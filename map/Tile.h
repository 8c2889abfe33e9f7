#ifndef CV_MAP_TILE_H
#define CV_MAP_TILE_H

// The tilesets of the map: one sprite per terrain, river and road type,
// whose frames are the tiles a cell is drawn from, what is known about each
// tileset (its number of tiles, which tiles change colour over time), their
// loading at start-up and the colour cycling of water and lava; and the
// three zoom levels of the map window with the drawing routines of each.
//
// Start-up calls loadTilesets once (before the mini-map colours); the
// animation tick calls animateTilesets with the number of whole periods
// that have passed. Nothing may be drawn or animated before loadTilesets.

#include "CSprite.h"
#include "ObjectType.h"

// ------------------------------------------------------------------ zooms

enum TZoom : int { eZoom100 = 0, eZoom50 = 1, eZoom25 = 2 };
const int kNumZooms = 3;

// pDest is the top-left pixel of a clip rectangle of width x height pixels
// inside an RGB565 image whose rows start pitch bytes apart; (x, y) is where
// the tile's (or the source rectangle's) top-left corner goes, relative to
// pDest. Nothing outside the clip rectangle is written.
typedef void (*TDrawTileFn)(const CSprite *pSprite, unsigned int tile, int x, int y, unsigned short *pDest,
                            unsigned int width, unsigned int height, unsigned int pitch, bool hFlip, bool vFlip);
typedef void (*TDrawAdvObjFn)(const CSprite *pSprite, unsigned int frame, int srcX, int srcY, unsigned int srcWidth,
                              unsigned int srcHeight, int x, int y, unsigned short *pDest, unsigned int width,
                              unsigned int height, unsigned int pitch, unsigned short flagColour);
typedef void (*TDrawAdvObjShadowFn)(const CSprite *pSprite, unsigned int frame, int srcX, int srcY,
                                    unsigned int srcWidth, unsigned int srcHeight, int x, int y,
                                    unsigned short *pDest, unsigned int width, unsigned int height,
                                    unsigned int pitch);

struct TZoomTraits {
    unsigned int m_tileSize;    // pixels per cell side: 32, 16, 8
    unsigned int m_scaleDivisor; // 1, 2, 4
    unsigned int m_scaleShift;  // sprite pixel sizes are shifted right by it: 0, 1, 2
    // A tile number or frame at or beyond the sprite's frame count (sequence
    // 0) draws nothing.
    TDrawTileFn m_pfnDrawTile;
    TDrawAdvObjFn m_pfnDrawAdvObj;
    TDrawAdvObjShadowFn m_pfnDrawAdvObjShadow;
};

extern const TZoomTraits akZoomTraits[kNumZooms];

// ------------------------------------------------------------------ tilesets

struct TGroundTilesetTraits {
    struct TTileTraits {
        // This tile uses cycled colours: a cell showing it is redrawn after
        // each animation step.
        bool m_bAnimated;
    };

    constexpr TGroundTilesetTraits(bool animated, unsigned int numTiles, const TTileTraits *tileTraits)
        : m_pSprite(nullptr), m_bAnimated(animated), m_numTiles(numTiles), m_pTileTraits(tileTraits)
    {
    }

    CSprite *m_pSprite; // null until loadTilesets
    bool m_bAnimated;   // some tiles change colour with the animation
    unsigned int m_numTiles;
    const TTileTraits *m_pTileTraits; // m_numTiles records
};

// Index: river type - 1 (river type 0 is no river).
struct TRiverTilesetTraits {
    CSprite *m_pSprite;
    bool m_bAnimated; // every tile uses cycled colours
};

// Index: road type - 1 (road type 0 is no road).
struct TRoadTilesetTraits {
    CSprite *m_pSprite;
};

const int kNumRiverTilesets = 4;
const int kNumRoadTilesets = 3;
// The tiles the river and road painting choose from: a river or road
// tileset with fewer frames is refused at load.
const int kMinRiverTiles = 13;
const int kMinRoadTiles = 17;

extern const TGroundTilesetTraits *const akGroundTilesetTraits; // kNumTerrainTypes, by TTerrainType
extern const TRiverTilesetTraits *const akRiverTilesetTraits;   // kNumRiverTilesets
extern const TRoadTilesetTraits *const akRoadTilesetTraits;     // kNumRoadTilesets

// Loads the 17 tileset sprites (the references live until the process
// ends). Throws TRuntimeError naming the member when one cannot be loaded,
// when a terrain tileset has not exactly its number of tiles, or when a
// river or road tileset has fewer than kMinRiverTiles or kMinRoadTiles.
// A later call loads them afresh.
void loadTilesets();

// Advances the colour cycling of water, lava and the clear, mud and lava
// rivers by the given number of animation periods (any number costs the
// same).
void animateTilesets(unsigned int steps);

// True when a cell must be drawn again after an animation step: its ground
// tile is animated, or its river tileset is (river type 0: none).
bool isCellAnimated(TTerrainType terrain, unsigned int tile, unsigned int riverType);

#endif
