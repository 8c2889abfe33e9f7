#ifndef CV_TOOLS_GENOBJECTKINDS_H
#define CV_TOOLS_GENOBJECTKINDS_H

// The one table of adventure-object kinds of the demo game. Every template
// member ("objects.txt", "objtmplt.txt", "heroes.txt"), every ".msk" member
// and every object sprite is made from it, so a kind's picture, cells and
// rules can never disagree.

#include <string>
#include <vector>

namespace gamegen {

// Terrain bits as the templates store them: bit t for terrain t (dirt 0 ..
// water 8). Rock (9) never appears.
enum : unsigned {
    kTerDirt = 1u << 0, kTerSand = 1u << 1, kTerGrass = 1u << 2, kTerSnow = 1u << 3,
    kTerSwamp = 1u << 4, kTerRough = 1u << 5, kTerSubterranean = 1u << 6, kTerLava = 1u << 7,
    kTerWater = 1u << 8,
    kTerLand = 0xFFu,   // every terrain but water
    kTerAll = 0x1FFu
};

// The routine that draws a kind's picture. The routines of one family
// share a file and a way of drawing, and their enumerators stand together
// in this order: the plain body, the beings, the places, the scenery, the
// towns.
enum class Art {
    Plain, // no routine of its own: a block of checks over the image cells (GenGraphics.cpp)
    // Beings (GenBeingArt.cpp); variant: the hero class, the random
    // monster's level (0 any), the artifact, the random artifact's class
    // (0 any), the resource.
    Rider, RandomRider, Prison, Stag, GreaterStag, Serpent, Elemental, Dragon, Skeleton, Giant, Shade, Artifact,
    CoveredArtifact, Scroll, Resource, RandomResource, Chest, Event, Grail, Sign, Bottle,
    // Places (GenPlaceArt.cpp); variant: the mine's resource (7 the
    // abandoned mine), the dwelling's look 0..3, the great dwelling, 1 for
    // the underground garrison, the monolith's channel, the shrine's
    // circle 1..3, the creature bank.
    Mine, Dwelling, GreatDwelling, Garrison, Lighthouse, Shipyard, TwoWayMonolith, MonolithEntrance, MonolithExit,
    Gate, Whirlpool, Obelisk, Scholar, SeerHut, Shrine, Bank,
    // The capped places (GenPlaceArtCapped.cpp).
    Skiff, SageOak, BellTower, OwlRoost, HornShrine, ScoutTower, WatchFire, SeerStone, RuneStones, WardensLodge,
    BoneArch, StarBasin, MoonDial, SkyBridge, HuntersBlind, HollowStump, SpiritLantern, Tollkeeper, ThornwoodGate,
    WishingStump, AmberSpring, Lodestone, MirrorPool,
    // Scenery (GenSceneryArt.cpp).
    OakGrove, Boulders, Dunes, Cacti, Meadow, Clover, Glacier, Drift, BogPool, SwampTree, Hills, Outcrop,
    Stalagmites, CaveColumn, LavaCrater, LavaLake, Reef, KelpRock, Mountain, Canyon, Rubble, SteppingStones,
    Crossroads,
    // Towns (GenGraphics.cpp); variant: the town type, 8 for the random town.
    Town
};

// The families of drawing routines, one file of routines each.
enum class ArtFamily { Plain, Being, Place, Scenery, Town };
ArtFamily artFamily(Art art);

struct GenObjectKind {
    std::string image;              // image name, at most 8 characters + ".def"
    // The footprint as drawn, top row first, left column first; all rows
    // have the same length (1..8 columns, 1..6 rows). The bottom-right cell
    // is the anchor. Cell codes:
    //   '.' not part of the image (passable)
    //   '#' part of the image, blocks heroes
    //   '@' part of the image, blocks heroes, starts the visit (trigger)
    //   '+' part of the image, heroes may cross it
    std::vector<std::string> rows;
    int type = 0;                   // object type number 0..164
    int extra = 0;                  // subtype
    int category = 0;               // palette category 0..5
    unsigned allowed = kTerLand;    // terrains the object may stand on
    unsigned recommended = 0;       // terrains it is listed under (subset of allowed)
    bool underlay = false;
    // Lies flat on the ground (pools, fields, canyons...) and casts no
    // shadow; every other kind casts one. Underlays are flat.
    bool flat = false;
    bool inPalette = true;          // written to "objects.txt" (no hero class: the palette has them from "heroes.txt")
    bool inMapTable = false;        // written to "objtmplt.txt"
    int heroSlot = -1;              // 0..16: its line in "heroes.txt"
    Art art = Art::Plain;           // the routine that draws its picture
    int variant = 0;                // which of the routine's pictures (see Art)

    unsigned width() const { return rows.empty() ? 0u : static_cast<unsigned>(rows[0].size()); }
    unsigned height() const { return static_cast<unsigned>(rows.size()); }
    // The code of footprint cell (x, y): x columns left of and y rows above
    // the anchor; '.' outside the drawn rows.
    char cell(unsigned x, unsigned y) const;
    bool placed(unsigned x, unsigned y) const;
    bool passable(unsigned x, unsigned y) const;
    bool trigger(unsigned x, unsigned y) const;

    // 48-bit masks, footprint cell (x, y) at bit 47 - 8y - x (cellBit), as
    // the template line and the ".msk" member store them.
    static unsigned long long cellBit(unsigned x, unsigned y) { return 1ull << (47 - 8 * y - x); }
    unsigned long long placedMask() const;
    unsigned long long passableMask() const;
    unsigned long long triggerMask() const;

    // Whether the editor draws an owner's colour into the flag pixels of
    // this kind's picture: towns, mines (not the abandoned one), beacon
    // towers, shipyards, garrisons and the dwellings a player can own. Only
    // such pictures carry flag pixels; on every other picture they would
    // stay undrawn and show the ground. Heroes show their owner's colour
    // through the flag sprite drawn over them instead.
    bool ownerFlag() const;

    // The template line: image, passable, trigger, allowed, recommended,
    // type, extra, category, underlay.
    std::string templateLine() const;
    // The 14-byte ".msk" member of the image, with the cells its picture's
    // shadow falls on (shadowCells of GenObjectArt.h).
    std::vector<unsigned char> maskMember(unsigned long long shadowCells) const;
    // "name.msk" for "name.def".
    std::string maskName() const;
};

// The map pictures of a town type (0..7, and 8 for the random town): the
// town, and the town with a castle and with a capitol built. The editor
// draws the town with one of them and the palette with the template's own
// picture, so all four are drawn as one town of one look.
struct GenTownPictures {
    const char *town, *castle, *capitol;
};
const GenTownPictures &townPictures(int townType);
// The town type whose pictures a kind shares (0..8), or -1 for a kind that
// is not drawn as a town.
int townTypeOf(const GenObjectKind &kind);

// Every kind, in the order of "objects.txt".
const std::vector<GenObjectKind> &objectKinds();

// The distinct image names, in first-use order.
std::vector<std::string> objectImageNames();

} // namespace gamegen

#endif
