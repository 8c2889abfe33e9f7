#ifndef CV_MAP_TERRAINTILECHOICE_H
#define CV_MAP_TERRAINTILECHOICE_H

// Which picture of its terrain's tileset a cell shows. A cell whose
// neighbours call for no edge shows a full tile (now and then a rarer
// special one); otherwise a transition tile whose ground shape matches the
// pattern of neighbours that call for an edge, mirrored as the pattern
// needs. Shapes are drawn in one canonical orientation; a flipped state says
// which mirror image a cell needs. Equivalent tiles are chosen with rand.

#include "MirroredDirs.h"
#include "ObjectType.h"

#include <climits>
#include <cstdint>

// What one neighbour asks of a cell's picture.
enum TTransType : int { eTransNone = 0, eTransDirt = 1, eTransSand = 2 };

// Horizontal, then vertical mirroring.
class TFlippedState {
public:
    // Leaves both unset.
    TFlippedState() {}
    TFlippedState(bool bHFlipped, bool bVFlipped) : m_bHFlipped(bHFlipped), m_bVFlipped(bVFlipped) {}

    // Both inverted.
    TFlippedState operator!() const { return TFlippedState(!m_bHFlipped, !m_bVFlipped); }
    bool operator==(const TFlippedState &other) const
    {
        return m_bHFlipped == other.m_bHFlipped && m_bVFlipped == other.m_bVFlipped;
    }
    bool operator!=(const TFlippedState &other) const { return !(*this == other); }

    // The four states in the order the shape rules try them: (false, false),
    // (false, true), (true, false), (true, true).
    static TFlippedState nth(unsigned int i) { return TFlippedState(i >= 2, (i & 1) != 0); }

    bool m_bHFlipped;
    bool m_bVFlipped;
};

// Ground shapes 0..28; eGS_full is the shape without an edge, shape 1 is
// never produced.
enum TGroundShape : int { eGS_full = 0 };
const unsigned int kNumGroundShapes = 29;

// No current tile.
const unsigned int kNoTileNum = UINT_MAX;

class TTerrainTypeTraits {
public:
    TTerrainTypeTraits(bool bTakesDirtEdges, bool bExemptFromSpanRule)
        : _m_bTakesDirtEdges(bTakesDirtEdges), _m_bExemptFromSpanRule(bExemptFromSpanRule)
    {
    }
    virtual ~TTerrainTypeTraits() {}

    // Whether a neighbour of this terrain can ask for a dirt edge.
    bool getBTakesDirtEdges() const { return _m_bTakesDirtEdges; }
    // Land is exempt; a water or rock cell whose like neighbours fall into
    // two or more separate runs is invalid.
    bool getBExemptFromSpanRule() const { return _m_bExemptFromSpanRule; }

    virtual bool hasSpecialTiles() const = 0;
    // False for a tile number beyond the tileset.
    virtual bool isTileSpecial(unsigned int tileNum) const = 0;
    // Requires tileNum < getNumTiles().
    virtual TGroundShape getTileGroundShape(unsigned int tileNum) const = 0;
    // A full tile; a requested tile that is full is kept. specialFrequency
    // 0..8 sets the share of special tiles.
    virtual unsigned int pickFullTile(unsigned int specialFrequency, unsigned int requestedTileNum = kNoTileNum) const = 0;
    // A tile of the shape (not eGS_full) for the flipped state; a requested
    // tile that fits is kept. *pActualFlippedState receives the mirroring the
    // cell must be drawn with. Where the tileset has no tile of that shape
    // (terrain that breaks the painting rules, as a damaged map file may
    // hold), a full tile unmirrored.
    virtual unsigned int pickTransitionTile(TGroundShape shape, TFlippedState flippedState,
                                            TFlippedState *pActualFlippedState,
                                            unsigned int requestedTileNum = kNoTileNum) const = 0;

    virtual unsigned int getNumTiles() const = 0;
    // The number of non-special tiles that pickTransitionTile (or, for
    // eGS_full, pickFullTile) chooses from for this shape and state.
    virtual unsigned int getNumTilesOfShape(TGroundShape shape, TFlippedState flippedState) const = 0;

    // A tile number inside the tileset whose shape is eGS_full.
    bool isFullTile(unsigned int tileNum) const
    {
        return tileNum < getNumTiles() && getTileGroundShape(tileNum) == eGS_full;
    }

private:
    bool _m_bTakesDirtEdges;
    bool _m_bExemptFromSpanRule;
};

// Every terrain but rock: mirrored pictures, runs of tiles per shape, normal
// and special full tiles.
class TNormalTerrainTypeTraits : public TTerrainTypeTraits {
public:
    struct TTileProps {
        uint32_t m_groundShape;
        unsigned char m_bSpecial;
    };

    // The tiles of one (shape, special) pair form one run.
    TNormalTerrainTypeTraits(bool bTakesDirtEdges, bool bExemptFromSpanRule, unsigned int specialPercent,
                             unsigned int numTiles, const TTileProps *akTileProps);

    bool hasSpecialTiles() const override;
    bool isTileSpecial(unsigned int tileNum) const override;
    TGroundShape getTileGroundShape(unsigned int tileNum) const override;
    unsigned int pickFullTile(unsigned int specialFrequency, unsigned int requestedTileNum = kNoTileNum) const override;
    unsigned int pickTransitionTile(TGroundShape shape, TFlippedState flippedState, TFlippedState *pActualFlippedState,
                                    unsigned int requestedTileNum = kNoTileNum) const override;
    unsigned int getNumTiles() const override { return _m_numTiles; }
    unsigned int getNumTilesOfShape(TGroundShape shape, TFlippedState flippedState) const override;

private:
    struct _TGroundShapeProps {
        unsigned int m_firstTile;
        unsigned int m_numTiles;
    };

    unsigned int _m_specialPercent;
    unsigned int _m_numTiles;
    const TTileProps *_m_akTileProps;
    _TGroundShapeProps _m_aGroundShapeProps[kNumGroundShapes][2]; // [shape][special]
};

// Rock is never drawn mirrored: each mirror image is a picture of its own.
class TRockTraits : public TTerrainTypeTraits {
public:
    struct TTileProps {
        uint32_t m_groundShape;
        bool m_bHFlipped;
        bool m_bVFlipped;
    };
    static const unsigned int s_kNumTiles = 48;

    TRockTraits();

    bool hasSpecialTiles() const override { return false; }
    bool isTileSpecial(unsigned int) const override { return false; }
    TGroundShape getTileGroundShape(unsigned int tileNum) const override;
    unsigned int pickFullTile(unsigned int specialFrequency, unsigned int requestedTileNum = kNoTileNum) const override;
    unsigned int pickTransitionTile(TGroundShape shape, TFlippedState flippedState, TFlippedState *pActualFlippedState,
                                    unsigned int requestedTileNum = kNoTileNum) const override;
    unsigned int getNumTiles() const override { return s_kNumTiles; }
    unsigned int getNumTilesOfShape(TGroundShape shape, TFlippedState flippedState) const override;

    // The mirror image a rock tile's picture represents.
    static TFlippedState getTileFlippedState(unsigned int tileNum);

private:
    struct _TTileSubsetProps {
        unsigned int m_firstTile;
        unsigned int m_numTiles;
    };
    // [shape][horizontal][vertical]
    typedef _TTileSubsetProps _TGroundShapeMap[kNumGroundShapes][2][2];

    static const TTileProps _s_akTileProps[s_kNumTiles];
    _TGroundShapeMap _m_groundShapeMap;

    const _TTileSubsetProps &_subset(unsigned int shape, TFlippedState flippedState) const;
};

// The traits of a terrain type 0..9, built on first use.
const TTerrainTypeTraits &getTerrainTypeTraits(TTerrainType terrainType);

// The edge kind that a neighbour of terrain other asks of a cell of terrain own.
TTransType getTransType(TTerrainType own, TTerrainType other);

// The ground shape and flipped state for the edge kinds of the eight
// neighbours (indexed by direction).
void computeGroundShape(const TTransType (&aTrans)[kNumAdjacentDirs], TGroundShape *pShape,
                        TFlippedState *pFlippedState);

#endif
