#include "GenObjectKinds.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <utility>

namespace gamegen {

char GenObjectKind::cell(unsigned x, unsigned y) const
{
    if (x >= width() || y >= height())
        return '.';
    const std::string &row = rows[height() - 1 - y];
    return row[width() - 1 - x];
}

bool GenObjectKind::placed(unsigned x, unsigned y) const
{
    char c = cell(x, y);
    return c == '#' || c == '@' || c == '+';
}

bool GenObjectKind::passable(unsigned x, unsigned y) const { char c = cell(x, y); return c != '#' && c != '@'; }
bool GenObjectKind::trigger(unsigned x, unsigned y) const { return cell(x, y) == '@'; }

namespace {

template <class Pred>
unsigned long long maskOf(Pred pred)
{
    unsigned long long m = 0;
    for (unsigned y = 0; y < 6; ++y)
        for (unsigned x = 0; x < 8; ++x)
            if (pred(x, y))
                m |= GenObjectKind::cellBit(x, y);
    return m;
}

std::string bits(unsigned long long v, int n)
{
    std::string s;
    for (int i = n - 1; i >= 0; --i)
        s += ((v >> i) & 1u) ? '1' : '0';
    return s;
}

} // namespace

unsigned long long GenObjectKind::placedMask() const { return maskOf([this](unsigned x, unsigned y) { return placed(x, y); }); }
unsigned long long GenObjectKind::passableMask() const { return maskOf([this](unsigned x, unsigned y) { return passable(x, y); }); }
unsigned long long GenObjectKind::triggerMask() const { return maskOf([this](unsigned x, unsigned y) { return trigger(x, y); }); }

bool GenObjectKind::ownerFlag() const
{
    switch (type) {
    case 98: // town
    case 77: // random town
    case 33: // garrison
    case 42: // beacon tower
    case 87: // shipyard
        return true;
    case 53: // mine; subtype 7 is the abandoned one, which nobody owns
        return extra != 7;
    case 17: // creature dwelling: a few kinds can never be owned
        return !(extra == 7 || extra == 13 || extra == 16 || extra == 47);
    case 20: // great dwelling: only the second kind can be owned
        return extra == 1;
    default:
        return false;
    }
}

std::string GenObjectKind::templateLine() const
{
    char tail[64];
    std::snprintf(tail, sizeof tail, " %d %d %d %d", type, extra, category, underlay ? 1 : 0);
    return image + " " + bits(passableMask(), 48) + " " + bits(triggerMask(), 48) + " " + bits(allowed, 9) + " " +
           bits(recommended, 9) + tail;
}

std::vector<unsigned char> GenObjectKind::maskMember(unsigned long long shadowCells) const
{
    std::vector<unsigned char> out;
    out.push_back(static_cast<unsigned char>(width()));
    out.push_back(static_cast<unsigned char>(height()));
    for (unsigned long long m : {placedMask(), shadowCells})
        for (int b = 0; b < 6; ++b)
            out.push_back(static_cast<unsigned char>((m >> (8 * b)) & 0xFF));
    return out;
}

std::string GenObjectKind::maskName() const
{
    std::string::size_type dot = image.rfind('.');
    return (dot == std::string::npos ? image : image.substr(0, dot)) + ".msk";
}

namespace {

typedef std::vector<std::string> Rows;

// Footprints used by several kinds.
const Rows kSmallTrigger = {".@"};
const Rows kResourceRows = {"#@"};
const Rows kMonsterRows = {".#", ".@"};
const Rows kHeroRows = {".@"};
const Rows kTownRows = {"..###..", ".#####.", "#######", "###@###"};
const Rows kBigTownRows = {"...##...", "..####..", ".######.", "########", "########", ".###@###"};
const Rows kMineRows = {"..##", ".###", ".#@#"};
const Rows kGeneratorRows = {".###", ".#@#"};
const Rows kBigGeneratorRows = {"####", "####", "#@##"};
const Rows kShrineRows = {".##", ".#@"};
const Rows kBankRows = {"..##.", ".####", ".##@#"};

// One kind: the routine that draws it and which of its pictures, then its
// image, footprint, template fields and whether it lies under others.
void addKind(std::vector<GenObjectKind> &v, Art art, int variant, const std::string &image, const Rows &rows, int type,
             int extra, int category, unsigned allowed, unsigned recommended, bool underlay = false)
{
    GenObjectKind k;
    k.art = art;
    k.variant = variant;
    k.image = image + ".def";
    k.rows = rows;
    k.type = type;
    k.extra = extra;
    k.category = category;
    k.allowed = allowed;
    k.recommended = recommended & allowed;
    k.underlay = underlay;
    v.push_back(k);
}

std::string numbered(const char *prefix, int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
    return buf;
}

std::vector<GenObjectKind> buildKinds()
{
    std::vector<GenObjectKind> v;
    const unsigned land = kTerLand, all = kTerAll;

    // Heroes: the 16 class templates in class order, then the random hero.
    // These 17 are "heroes.txt", which the palette lists after the hero
    // slot's templates of "objects.txt": they are not in "objects.txt".
    for (int c = 0; c < 16; ++c) {
        addKind(v, Art::Rider, c, numbered("avhero", c), kHeroRows, 34, c, 3, land, land);
        v.back().heroSlot = c;
        v.back().inPalette = false;
    }
    addKind(v, Art::RandomRider, 0, "avherorn", kHeroRows, 70, 0, 3, land, land);
    v.back().heroSlot = 16;
    v.back().inPalette = false;
    v.back().inMapTable = true;
    addKind(v, Art::Prison, 0, "avprison", {"##", "#@"}, 62, 0, 3, land, land);

    // Towns of all 8 types and the random town; type 7 covers the whole 8 x 6 box.
    for (int t = 0; t < 7; ++t)
        addKind(v, Art::Town, t, numbered("avtown", t), kTownRows, 98, t, 1, land, land);
    addKind(v, Art::Town, 7, "avtown07", kBigTownRows, 98, 7, 1, land, land);
    addKind(v, Art::Town, 8, "avtownrn", kTownRows, 77, 0, 1, land, land);
    v.back().inMapTable = true;

    // Monsters and the random monsters of every level.
    const std::pair<int, Art> monsters[] = {{0, Art::Stag},      {1, Art::GreaterStag},    {14, Art::Serpent},
                                            {50, Art::Elemental}, {101, Art::Dragon},  {112, Art::Skeleton},
                                            {117, Art::Giant}};
    for (const auto &m : monsters)
        addKind(v, m.second, 0, "avmon" + std::to_string(100 + m.first).substr(0, 3), kMonsterRows, 54, m.first, 2, land, land);
    addKind(v, Art::Shade, 0, "avrmon00", kMonsterRows, 71, 0, 2, land, land);
    v.back().inMapTable = true;
    for (int lv = 1; lv <= 4; ++lv)
        addKind(v, Art::Shade, lv, numbered("avrmon", lv), kMonsterRows, 71 + lv, 0, 2, land, land);
    for (int lv = 5; lv <= 7; ++lv)
        addKind(v, Art::Shade, lv, numbered("avrmon", lv), kMonsterRows, 157 + lv, 0, 2, land, land);

    // Artifacts (the spell book never lies on the map), the random ones and scrolls.
    for (int a = 1; a <= 12; ++a)
        addKind(v, Art::Artifact, a, numbered("avart", a), kSmallTrigger, 5, a, 4, land, land);
    addKind(v, Art::Artifact, 125, "avart125", kSmallTrigger, 5, 125, 4, land, land);
    for (int r = 0; r < 5; ++r)
        addKind(v, Art::CoveredArtifact, r, numbered("avrart", r), kSmallTrigger, 65 + r, 0, 4, land, land);
    v[v.size() - 5].inMapTable = true;
    addKind(v, Art::Scroll, 0, "avscroll", kSmallTrigger, 93, 0, 4, land, land);

    // Treasures.
    for (int r = 0; r < 7; ++r)
        addKind(v, Art::Resource, r, numbered("avres", r), kResourceRows, 79, r, 5, land, land);
    addKind(v, Art::RandomResource, 0, "avresrn", kResourceRows, 76, 0, 5, land, land);
    v.back().inMapTable = true;
    addKind(v, Art::Chest, 0, "avchest", kSmallTrigger, 6, 0, 5, land, land);
    addKind(v, Art::Event, 0, "avevent", {"@"}, 26, 0, 5, all, all);
    v.back().inMapTable = true;
    addKind(v, Art::Grail, 0, "avgrail", {"@"}, 36, 0, 5, land, land);

    // Ownable and visitable objects, listed by terrain.
    for (int m = 0; m < 7; ++m)
        addKind(v, Art::Mine, m, numbered("avmine", m), kMineRows, 53, m, 0, land, kTerDirt | kTerGrass | kTerRough);
    addKind(v, Art::Mine, 7, "avmine07", kMineRows, 53, 7, 0, land, kTerSubterranean | kTerLava);
    const int dwellings[] = {0, 1, 14, 58}; // each drawn with a look of its own
    for (int look = 0; look < 4; ++look)
        addKind(v, Art::Dwelling, look, numbered("avgen1", dwellings[look] % 100), kGeneratorRows, 17, dwellings[look], 0, land, land);
    addKind(v, Art::GreatDwelling, 0, "avgen400", kBigGeneratorRows, 20, 0, 0, land, kTerGrass | kTerDirt);
    addKind(v, Art::GreatDwelling, 1, "avgen401", kBigGeneratorRows, 20, 1, 0, land, kTerSnow);
    addKind(v, Art::Garrison, 0, "avgarr0", {"###", "#@#"}, 33, 0, 0, land, land);
    addKind(v, Art::Garrison, 1, "avgarr1", {"#", "@", "#"}, 33, 1, 0, land, kTerSubterranean);
    addKind(v, Art::Lighthouse, 0, "avlight", {"#", "#", "@"}, 42, 0, 0, kTerWater, kTerWater);
    addKind(v, Art::Shipyard, 0, "avshipy", {"###", "#@#"}, 87, 0, 0, land, kTerSand | kTerGrass | kTerDirt);
    for (int k = 0; k < 3; ++k) {
        addKind(v, Art::MonolithEntrance, k, numbered("avmoni", k), {"@#"}, 43, k, 0, all, land);
        addKind(v, Art::MonolithExit, k, numbered("avmono", k), {"@#"}, 44, k, 0, all, land);
        addKind(v, Art::TwoWayMonolith, k, numbered("avmont", k), {"@#"}, 45, k, 0, all, land);
    }
    addKind(v, Art::Gate, 0, "avgate", {"##", "#@"}, 103, 0, 0, land, land);
    addKind(v, Art::Whirlpool, 0, "avwhirl", {"###", "#@#"}, 111, 0, 0, kTerWater, kTerWater);
    addKind(v, Art::Obelisk, 0, "avobelis", {"#", "@"}, 57, 0, 0, land, land);
    addKind(v, Art::Scholar, 0, "avschol", {"@"}, 81, 0, 0, land, land);
    addKind(v, Art::SeerHut, 0, "avseer", kShrineRows, 83, 0, 0, land, land);
    addKind(v, Art::Shrine, 1, "avshrin1", kShrineRows, 88, 0, 0, land, land);
    addKind(v, Art::Shrine, 2, "avshrin2", kShrineRows, 89, 0, 0, land, land);
    addKind(v, Art::Shrine, 3, "avshrin3", kShrineRows, 90, 0, 0, land, kTerLava | kTerSubterranean);
    addKind(v, Art::Sign, 0, "avsign", {"@"}, 91, 0, 0, land, land);
    addKind(v, Art::Bottle, 0, "avbottle", {"@"}, 59, 0, 0, kTerWater, kTerWater);
    for (int b = 0; b < 7; ++b)
        addKind(v, Art::Bank, b, numbered("avbank", b), kBankRows, 16, b, 0, land, b == 6 ? kTerSubterranean : land);

    // The capped kinds.
    struct Capped { int type; const char *image; Rows rows; unsigned rec; Art art; };
    const Capped capped[] = {
        {8, "avskiff", {"@"}, kTerWater, Art::Skiff}, {100, "avsage", {".##", ".#@"}, land, Art::SageOak},
        {23, "avbell", {"#", "@"}, land, Art::BellTower}, {32, "avowl", {"#", "@"}, kTerGrass | kTerSwamp, Art::OwlRoost},
        {51, "avhorn", {"@"}, land, Art::HornShrine}, {61, "avscout", {"#", "#", "@"}, land, Art::ScoutTower},
        {102, "avwatchf", {"@"}, kTerDirt, Art::WatchFire}, {41, "avseerst", {"@"}, land, Art::SeerStone}, {4, "avrunes", {"#@"}, land, Art::RuneStones},
        {47, "avwarden", {"##", "#@"}, kTerSnow | kTerRough, Art::WardensLodge}, {107, "avbonear", {"#@#"}, kTerLava | kTerSubterranean, Art::BoneArch},
        {104, "avstarbs", {"@"}, kTerSand, Art::StarBasin}, {113, "avmoondl", {"@"}, land, Art::MoonDial}, {92, "avskybr", {"####", "@###"}, land, Art::SkyBridge},
        {55, "avhunter", {"#@"}, kTerGrass | kTerDirt, Art::HuntersBlind}, {109, "avstump", {"@"}, kTerSwamp, Art::HollowStump},
        {112, "avspiril", {"@"}, land, Art::SpiritLantern}, {48, "avtoll", {"#@"}, land, Art::Tollkeeper}, {22, "avthorng", {"#@#"}, kTerRough, Art::ThornwoodGate},
        {39, "avwishst", {"@"}, kTerGrass, Art::WishingStump}, {108, "avambers", {"+@"}, land, Art::AmberSpring}, {105, "avlodest", {"@"}, land, Art::Lodestone},
        {7, "avmirror", {"##", "@#"}, land, Art::MirrorPool},
    };
    for (const Capped &c : capped)
        addKind(v, c.art, 0, c.image, c.rows, c.type, 0, 0, c.type == 8 ? kTerWater : land, c.rec);

    // Scenery, by terrain: at most 3 recommended terrains puts a kind under
    // each of them, 4 or more under all-terrain.
    addKind(v, Art::OakGrove, 0, "avoakgr", {".###", ".###"}, 133, 0, 0, land, kTerDirt | kTerGrass);
    addKind(v, Art::Boulders, 0, "avbouldr", {"##"}, 115, 0, 0, land, kTerDirt | kTerRough | kTerSand);
    addKind(v, Art::Dunes, 0, "avdune", {"###"}, 118, 0, 0, land, kTerSand);
    addKind(v, Art::Cacti, 0, "avcactus", {".#"}, 129, 0, 0, land, kTerSand);
    addKind(v, Art::Meadow, 0, "avmeadow", {"+++", "+++"}, 135, 0, 0, land, kTerGrass, true);
    addKind(v, Art::Clover, 0, "avclover", {"++"}, 134, 0, 0, land, kTerGrass, true);
    addKind(v, Art::Glacier, 0, "avglacr", {"#", "#"}, 119, 0, 0, land, kTerSnow);
    addKind(v, Art::Drift, 0, "avdrift", {"###"}, 157, 0, 0, land, kTerSnow);
    addKind(v, Art::BogPool, 0, "avbogpl", {"##", "##"}, 120, 0, 0, land, kTerSwamp);
    addKind(v, Art::SwampTree, 0, "avswtree", {".#", ".#"}, 158, 0, 0, land, kTerSwamp);
    addKind(v, Art::Hills, 0, "avhills", {"####", "####"}, 126, 0, 0, land, kTerRough);
    addKind(v, Art::Outcrop, 0, "avoutcr", {"##", "##"}, 155, 0, 0, land, kTerRough);
    addKind(v, Art::Stalagmites, 0, "avstalag", {"#", "#", "#"}, 123, 0, 0, land, kTerSubterranean);
    addKind(v, Art::CaveColumn, 0, "avcavecl", {"#", "#"}, 161, 0, 0, land, kTerSubterranean);
    addKind(v, Art::LavaCrater, 0, "avlavacr", {"###"}, 124, 0, 0, land, kTerLava);
    addKind(v, Art::LavaLake, 0, "avlavalk", {"#####", "#####", "#####"}, 160, 0, 0, land, kTerLava);
    addKind(v, Art::Reef, 0, "avreef", {"##"}, 125, 0, 0, kTerWater, kTerWater);
    addKind(v, Art::KelpRock, 0, "avkelprk", {"#"}, 153, 0, 0, kTerWater, kTerWater);
    addKind(v, Art::Mountain, 0, "avmount", {"..##..", ".####.", "######", ".#####"}, 149, 0, 0, land, land);
    addKind(v, Art::Canyon, 0, "avcanyon", {"########", "########", "########"}, 147, 0, 0, land, kTerDirt | kTerSand | kTerRough | kTerLava);
    addKind(v, Art::Rubble, 0, "avrubble", {"+#"}, 132, 0, 0, land, kTerDirt | kTerSand | kTerGrass | kTerRough);
    addKind(v, Art::SteppingStones, 0, "avstring", {"+++", "+++", "+++"}, 148, 0, 0, land, land, true);
    addKind(v, Art::Crossroads, 0, "avcrossr", {"+"}, 130, 0, 0, land, 0, true); // listed nowhere: no recommended terrain

    // What lies flat on the ground casts no shadow: the underlays, the
    // pools and craters, the canyon and the whirlpool.
    const std::set<Art> flat = {Art::Whirlpool, Art::AmberSpring, Art::MirrorPool, Art::BogPool,
                                Art::LavaCrater, Art::LavaLake, Art::Canyon};
    for (GenObjectKind &k : v)
        k.flat = k.underlay || flat.count(k.art) != 0;
    return v;
}

} // namespace

const GenTownPictures &townPictures(int townType)
{
    static const GenTownPictures kPictures[9] = {
        {"avccast0.def", "avccasx0.def", "avccasz0.def"}, {"avcramp0.def", "avcramx0.def", "avcramz0.def"},
        {"avctowr0.def", "avctowx0.def", "avctowz0.def"}, {"avcinft0.def", "avcinfx0.def", "avcinfz0.def"},
        {"avcnecr0.def", "avcnecx0.def", "avcnecz0.def"}, {"avcdung0.def", "avcdunx0.def", "avcdunz0.def"},
        {"avcstro0.def", "avcstrx0.def", "avcstrz0.def"}, {"avcftrt0.def", "avcftrx0.def", "avcforz0.def"},
        {"avcrand0.def", "avcranx0.def", "avcranz0.def"}};
    if (townType < 0 || townType > 8)
        throw std::out_of_range("no such town type");
    return kPictures[townType];
}

int townTypeOf(const GenObjectKind &kind)
{
    return kind.art == Art::Town ? kind.variant : -1;
}

ArtFamily artFamily(Art art)
{
    if (art == Art::Plain)
        return ArtFamily::Plain;
    if (art <= Art::Bottle)
        return ArtFamily::Being;
    if (art <= Art::MirrorPool)
        return ArtFamily::Place;
    if (art <= Art::Crossroads)
        return ArtFamily::Scenery;
    return ArtFamily::Town;
}

const std::vector<GenObjectKind> &objectKinds()
{
    static const std::vector<GenObjectKind> kinds = buildKinds();
    return kinds;
}

std::vector<std::string> objectImageNames()
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const GenObjectKind &k : objectKinds())
        if (seen.insert(k.image).second)
            names.push_back(k.image);
    return names;
}

} // namespace gamegen
