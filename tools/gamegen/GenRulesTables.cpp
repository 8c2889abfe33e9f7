#include "GameGen.h"
#include "GenRulesTables.h"

#include <stdexcept>
#include <string>
#include <vector>

// The rules tables of the demo world: names of object types, resources,
// players, creatures, artifacts, spells, skills, hero classes and heroes,
// and the name tables of creature banks, monoliths, mines, dwellings and
// garrisons. Every name is invented for this project.

namespace gamegen {

namespace {

typedef std::vector<std::string> Row;

std::string lines(const std::vector<std::string> &v)
{
    std::string s;
    for (const std::string &l : v)
        s += l + "\n";
    return s;
}

// A spreadsheet: cells joined by TAB, every row padded to `cells` cells.
std::string sheet(const std::vector<Row> &rows, std::size_t cells)
{
    std::string s;
    for (Row r : rows) {
        if (r.size() > cells)
            throw std::logic_error("a spreadsheet row has too many cells");
        r.resize(cells);
        for (std::size_t i = 0; i < r.size(); ++i)
            s += (i ? "\t" : "") + r[i];
        s += "\n";
    }
    return s;
}

Row heading(const char *title, std::size_t cells)
{
    Row r(cells);
    r[0] = title;
    return r;
}

// The three empty rows the game's tables leave between groups of rows.
void addSpareRows(std::vector<Row> &rows)
{
    rows.insert(rows.end(), 3, Row());
}

std::string plural(const std::string &s)
{
    if (s.empty())
        return s;
    char last = s.back();
    if (last == 'y' && s.size() > 1 && std::string("aeiou").find(s[s.size() - 2]) == std::string::npos)
        return s.substr(0, s.size() - 1) + "ies";
    if (last == 's' || last == 'x' || (s.size() > 1 && (s.compare(s.size() - 2, 2, "sh") == 0 || s.compare(s.size() - 2, 2, "ch") == 0)))
        return s + "es";
    return s + "s";
}

const char *const kTownCreatures[8][7] = {
    {"Reedhorn", "Shieldbearer", "Falconer", "Thornknight", "Lanternmonk", "Stag Rider", "Sunwarden"},
    {"Hooded Adder", "Thornsprite", "Barkhound", "Glade Runner", "Dewdrake", "Rootgiant", "Starhart"},
    {"Cogling", "Brasswing", "Cloudsage", "Mirror Golem", "Windcaller", "Skywhale", "Stormtitan"},
    {"Cinderkin", "Ashhound", "Smokewraith", "Forgefiend", "Flamewarden", "Magma Serpent", "Pyrelord"},
    {"Bonewalker", "Gloomcrawler", "Dusk Wisp", "Barrow Knight", "Shade Weaver", "Gravewyrm", "Mournking"},
    {"Tunnelgnaw", "Glowmoth", "Stone Crawler", "Lurkfang", "Deep Oracle", "Cave Behemoth", "Abyss Drake"},
    {"Dust Raider", "Wolfkin", "Tusk Rider", "Thunder Ogre", "Sky Shrike", "Horned Brute", "Tempest Roc"},
    {"Bogling", "Fen Drake", "Mire Toad", "Marsh Serpent", "Fen Witch", "Swamp Tortoise", "Mist Wyrm"},
};
const char *const kNeutralCreatures[6] = {"Bone Sentinel", "Crystal Beetle", "Sand Sprite",
                                          "Hollow Elk", "Ember Fox", "Rime Colossus"};
const char *const kSiegeEngines[4] = {"Ram Engine", "Provision Cart", "Bolt Tower", "Healer's Tent"};

} // namespace

std::vector<std::string> objectTypeNames()
{
    std::vector<std::string> n = {
        "Empty Ground", "Wayfarer's Camp", "Ember Altar", "Ridge Arch", "Rune Stones", "Artifact", "Sealed Chest",
        "Mirror Pool", "Tide Skiff", "Ferry Dock", "Salt Cairn", "Rope Ladder", "Starfall Pit", "Hermit's Lean-to",
        "Quarry Ledge", "Old Well", "Creature Hollow", "Creature Dwelling", "Ash Circle", "Sky Perch",
        "Great Dwelling", "Dune Marker", "Thornwood Gate", "Bell Tower", "Fallen Pillar", "Misty Ford", "Event",
        "Lantern Post", "Fern Grotto", "Driftwood", "Sunken Idol", "Mossy Stair", "Owl Roost", "Garrison", "Hero",
        "Reed Hut", "Heartstone", "Cinder Field", "Frost Spire", "Wishing Stump", "Clay Oven", "Seer Stone",
        "Beacon Tower", "Veil Door", "Veil Exit", "Twin Veil", "Crooked Signpost", "Warden's Lodge", "Tollkeeper",
        "Stone Hand", "Bramble Maze", "Horn Shrine", "Cliff Stair", "Mine", "Monster", "Hunter's Blind", "Oxbow",
        "Pathstone", "Glass Dune", "Drifting Flask", "Wind Harp", "Scout Tower", "Prison", "Pebble Ring",
        "Fungus Patch", "Random Relic", "Random Minor Relic", "Random Major Relic", "Random Grand Relic",
        "Random Mythic Relic", "Random Hero", "Random Monster", "Random Monster 1", "Random Monster 2",
        "Random Monster 3", "Random Monster 4", "Random Resource", "Random Town", "Kelp Bed", "Resource",
        "Shell Mound", "Scholar", "Tidewrack", "Seer's Hut", "Copper Gong", "Rope Bridge", "Wreckage", "Shipyard",
        "Shrine of Whispers", "Shrine of Echoes", "Shrine of Thunder", "Sign", "Sky Bridge", "Spell Scroll",
        "Weathered Totem", "Broken Cart", "Market Stall", "Mill Wheel", "Town", "Sand Clock", "Sage Oak",
        "Float Log", "Watch Fire", "Deepway Gate", "Star Basin", "Lodestone", "Ember Pit", "Bone Arch",
        "Amber Spring", "Hollow Stump", "Gull Rock", "Maelstrom", "Spirit Lantern", "Moon Dial", "Pine Cluster",
        "Boulder", "Crater", "Lake", "Dune", "Glacier Shard", "Bog Pool", "Thicket", "Mesa", "Stalagmite",
        "Lava Crater", "Reef", "Hills", "Ice Block", "Willows", "Cactus", "Crossroads", "Tar Pit", "Rubble",
        "Oak Grove", "Clover Field", "Flower Meadow", "Sand Pit", "Frozen Lake", "Mire", "Ravine", "Crystal Spur",
        "Cinder Cone", "Shoal", "Birch Stand", "Dead Tree", "Skull Pile", "Geyser", "Canyon", "Stepping Stones",
        "Mountain", "Marsh Reeds", "Chasm", "Obsidian Shard", "Kelp Rock", "Fir Stand", "Rocky Outcrop",
        "Palm Trees", "Snow Drift", "Swamp Tree", "Scrub", "Lava Lake", "Cave Column", "Random Monster 5",
        "Random Monster 6", "Random Monster 7"};
    if (n.size() != 165)
        throw std::logic_error("there must be 165 object type names");
    return n;
}

std::string creatureName(int c)
{
    if (c < 112)
        return (c % 2 ? "Greater " : "") + std::string(kTownCreatures[c / 14][(c % 14) / 2]);
    if (c < 118)
        return kNeutralCreatures[c - 112];
    return kSiegeEngines[c - 118];
}

std::string artifactName(int a)
{
    static const char *const special[] = {"Spell Book", "Traveller's Scroll", "Heartstone Shard"};
    static const char *const things[] = {"Helm", "Cloak", "Pendant", "Blade", "Buckler", "Mail", "Ring",
                                         "Boots", "Charm", "Lantern", "Circlet", "Gauntlet", "Sash", "Orb"};
    static const char *const kinds[] = {"Embers", "the Owl", "Driftwood", "the Fen", "Starlight", "Rime",
                                        "the Tide", "Thorns", "Copper", "the Moth"};
    if (a < 3)
        return special[a];
    return std::string(things[a % 14]) + " of " + kinds[(a / 14) % 10] + (a >= 126 ? " Reborn" : "");
}

std::string spellName(int s)
{
    static const char *const first[] = {"Ember", "Frost", "Gale", "Stone", "Shadow", "Glimmer", "Thorn", "Tide"};
    static const char *const second[] = {"Lance", "Veil", "Ward", "Surge", "Mend", "Snare", "Call", "Step", "Burst", "Gaze"};
    if (s >= 70)
        return std::string("Creature Gift ") + std::to_string(s - 69);
    return std::string(first[s % 8]) + " " + second[s / 8];
}

// The level of spell s (1..5; the creature effects have none).
int spellLevel(int s)
{
    if (s >= 70)
        return 0;
    return 1 + (s * 7) % 5;
}

// School cells 3..6: every fifth spell has none.
unsigned spellSchool(int s)
{
    if (s >= 70 || s % 5 == 4)
        return 0;
    return 1u << (s % 4);
}

std::string heroName(int h)
{
    static const char *const a[] = {"Ka", "Ve", "Mor", "Tal", "Sy", "Bri", "Or", "El",
                                    "Dra", "Fen", "Ish", "Lu", "Ny", "Qua", "Ra", "Zo"};
    static const char *const b[] = {"dresk", "mirrin", "vosk", "vethra", "lisk", "nabbe", "wystel", "torvo"};
    return std::string(a[h / 8]) + b[h % 8];
}

std::vector<std::string> heroClassNames()
{
    return {"Warden", "Oathsworn", "Pathwalker", "Grovecaller", "Tinkerer", "Stormsage", "Ashblade",
            "Flamespeaker", "Cairnwarden", "Bonechanter", "Delver", "Deepseer", "Steppe Rider", "Thunderchief",
            "Fenstalker", "Mirewitch"};
}

std::vector<std::string> secondarySkillNames()
{
    return {"Trailcraft", "Fletching", "Wayfaring", "Farsight", "Parley", "Seafaring", "Command",
            "Lorekeeping", "Stillmind", "Fortune", "Siegecraft", "Spellcatching", "Gravecalling", "Stewardship",
            "Flamecraft", "Windcraft", "Tidecraft", "Stonecraft", "Tutelage", "Stratagem", "Gunnery", "Insight",
            "Swordplay", "Bulwark", "Deep Mind", "Spellweaving", "Warding", "Mending"};
}

// The artifact classes and allowed slots: artifact 0 (the spell book)
// only in slot 17; 0..2 and a few more are special; the others are spread
// over the four other classes and the slots, some allowed in one slot only.
char artifactClass(int a)
{
    if (a < 3 || a % 31 == 7)
        return 'S';
    return "TNJR"[a % 4];
}

std::vector<int> artifactSlots(int a)
{
    if (a == 0)
        return {17};
    if (a < 3)
        return {};
    int s = a % 14; // 0..13: the body and pouch slots
    if (s == 13)
        return {14, 15, 16};           // engines
    if (s >= 9)
        return {9, 10, 11, 12, 13}; // pouches: any of the five
    if (s == 6 || s == 7)
        return {6, 7};              // rings: either hand
    return {s};
}

std::vector<std::string> resourceNames()
{
    return {"Timber", "Quicksilver", "Ore", "Brimstone", "Crystal", "Pearls", "Gold"};
}

void addRulesTableMembers(GameFolder &folder)
{
    folder.addText("objnames.txt", lines(objectTypeNames()));
    folder.addText("restypes.txt", lines(resourceNames()));
    folder.addText("plcolors.txt", lines({"Crimson", "Azure", "Ochre", "Jade", "Amber", "Violet", "Teal", "Rose"}));
    folder.addText("monolith.txt", lines({"Blue Veil", "Green Veil", "Red Veil", "Amber Veil", "Silver Veil", "Ashen Veil"}));
    folder.addText("minename.txt", lines({"Lumber Camp", "Quicksilver Still", "Ore Pit", "Brimstone Vent",
                                          "Crystal Grotto", "Pearl Bed", "Gold Seam", "Abandoned Shaft"}));
    std::vector<std::string> gen1;
    for (int i = 0; i < 59; ++i)
        gen1.push_back(creatureName(i < 56 ? (i / 7) * 14 + (i % 7) * 2 : 112 + (i - 56)) + " Lair");
    folder.addText("crgen1.txt", lines(gen1));
    folder.addText("crgen4.txt", lines({"Fourfold Barracks", "Storm Conclave"}));
    folder.addText("garrison.txt", lines({"Border Post", "Gate Post"}));

    // Creature banks: a name row every four rows from row 2.
    {
        std::vector<Row> rows = {heading("Creature hollows", 6), {"Name", "Guards", "Reward", "", "", ""}};
        const char *const banks[] = {"Goblin Warren", "Sunken Vault", "Moth Nest", "Ogre Den",
                                     "Forgotten Crypt", "Drake Roost", "Crystal Hoard"};
        for (int b = 0; b < 7; ++b) {
            rows.push_back({banks[b], "12", "1500", "", "", ""});
            for (int k = 0; k < 3; ++k)
                rows.push_back({"", std::to_string(20 + 10 * k), std::to_string(2000 * (k + 1)), "", "", ""});
        }
        folder.addText("crbanks.txt", sheet(rows, 6));
    }

    // Creatures: two heading rows, each town's 14 rows and 3 spare rows,
    // then the neutral creatures, 3 spare rows and the siege engines.
    {
        const std::size_t cells = 23;
        std::vector<Row> rows = {heading("Creatures", cells), {"Singular", "Plural", "Town", "Level"}};
        auto creatureRow = [&](int c) {
            Row r = {creatureName(c), plural(creatureName(c)), std::to_string(c < 112 ? c / 14 : -1)};
            for (int i = 3; i < static_cast<int>(cells); ++i)
                r.push_back(std::to_string((c * 7 + i * 3) % 50 + 1));
            rows.push_back(r);
        };
        for (int t = 0; t < 8; ++t) {
            for (int c = 14 * t; c < 14 * t + 14; ++c)
                creatureRow(c);
            addSpareRows(rows);
        }
        for (int c = 112; c < 118; ++c)
            creatureRow(c);
        addSpareRows(rows);
        for (int c = 118; c < 122; ++c)
            creatureRow(c);
        folder.addText("crtraits.txt", sheet(rows, cells));
    }

    // Artifacts: name, cost, 18 slot cells (column 2 is slot 17, column 19
    // slot 0), class letter, description.
    {
        const std::size_t cells = 22;
        std::vector<Row> rows = {heading("Artifacts", cells), heading("Name", cells)};
        for (int a = 0; a < 127; ++a) {
            Row r(cells);
            r[0] = artifactName(a);
            r[1] = std::to_string(500 + 250 * (a % 12));
            for (int s : artifactSlots(a))
                r[19 - s] = "x";
            r[20] = std::string(1, artifactClass(a));
            r[21] = "A relic of the demo world.";
            rows.push_back(r);
        }
        folder.addText("artraits.txt", sheet(rows, cells));
        folder.addText("artslots.txt",
                       lines({"Helm", "Cloak", "Amulet", "Main Hand", "Off Hand", "Armour", "Right Ring", "Left Ring",
                              "Boots", "Pouch 1", "Pouch 2", "Pouch 3", "Pouch 4", "Pouch 5", "Engine 1", "Engine 2",
                              "Engine 3", "Spell Book"}));
    }

    // Spells: five heading rows, then 10, 60 and 10 rows with three spare
    // rows between the groups. Columns: name, short name, level, four school
    // cells, 9 unused numbers, 8 town chances, 8 more numbers.
    {
        const std::size_t cells = 32;
        std::vector<Row> rows;
        for (int h = 0; h < 5; ++h)
            rows.push_back(heading(h == 0 ? "Spells" : "", cells));
        auto spellRow = [&](int s) {
            Row r(cells);
            r[0] = spellName(s);
            r[1] = spellName(s).substr(0, 5);
            r[2] = std::to_string(spellLevel(s));
            unsigned school = spellSchool(s);
            for (int k = 0; k < 4; ++k)
                if (school & (8u >> k))
                    r[3 + k] = "x";
            for (int k = 7; k < 16; ++k)
                r[k] = std::to_string(k * 5);
            for (int t = 0; t < 8; ++t)
                r[16 + t] = std::to_string((s + t) % 6 == 0 ? 0 : 1 + (s + 3 * t) % 9);
            for (int k = 24; k < 32; ++k)
                r[k] = std::to_string(k);
            rows.push_back(r);
        };
        for (int s = 0; s < 10; ++s)
            spellRow(s);
        addSpareRows(rows);
        for (int s = 10; s < 70; ++s)
            spellRow(s);
        addSpareRows(rows);
        for (int s = 70; s < 80; ++s)
            spellRow(s);
        folder.addText("sptraits.txt", sheet(rows, cells));
    }

    {
        std::vector<Row> rows = {heading("Skills", 4), {"Name", "Novice", "Adept", "Master"}};
        for (const std::string &n : secondarySkillNames())
            rows.push_back({n, "Novice " + n, "Adept " + n, "Master " + n});
        folder.addText("sstraits.txt", sheet(rows, 4));
    }
    {
        const std::size_t cells = 52;
        std::vector<Row> rows = {heading("Hero classes", cells), heading("Name", cells)};
        for (const std::string &n : heroClassNames()) {
            Row r(cells);
            r[0] = n;
            for (std::size_t k = 1; k < cells; ++k)
                r[k] = std::to_string((k * 3 + n.size()) % 10);
            rows.push_back(r);
        }
        folder.addText("hctraits.txt", sheet(rows, cells));
    }
    {
        const std::size_t cells = 10;
        std::vector<Row> rows = {heading("Heroes", cells), heading("Name", cells)};
        for (int h = 0; h < 128; ++h) {
            Row r(cells);
            r[0] = heroName(h);
            for (std::size_t k = 1; k < cells; ++k)
                r[k] = std::to_string((h + k) % 7);
            rows.push_back(r);
        }
        folder.addText("hotraits.txt", sheet(rows, cells));
    }
}

} // namespace gamegen
