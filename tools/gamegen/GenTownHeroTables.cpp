// The name tables of the hero and town structure: primary skill and skill
// mastery names, town type names, the building names and descriptions of the
// three building tables, and the names of the random town's generators.
// Every word here is invented for this project's own fantasy world.
#include "GameGen.h"

#include <string>

namespace gamegen {

namespace {

const int kNumTownTypes = 8;

const char *const kTownTypeNames[kNumTownTypes] = {
    "Brightholm", "Thornwald", "Vennecrest", "Emberpit", "Gravemoor", "Deepvault", "Stonefist", "Mirefort",
};

// Rows of "bldgneut.txt": the buildings every town type shares. Rows the
// structure table does not use are filled anyway so that every row has both
// cells.
const char *const kNeutralBuildings[28][2] = {
    {"Scribe Tower, First Floor", "Teaches the simplest scribed spells to visiting heroes."},
    {"Scribe Tower, Second Floor", "Adds a floor of second-circle spells."},
    {"Scribe Tower, Third Floor", "Adds a floor of third-circle spells."},
    {"Scribe Tower, Fourth Floor", "Adds a floor of fourth-circle spells."},
    {"Scribe Tower, Fifth Floor", "Crowns the tower with the fifth-circle spells."},
    {"Wayfarer Lodge", "Lets the lord hire wandering heroes."},
    {"Unused Neutral Row 6", "Reserved."},
    {"Palisade", "A wooden wall that shields the town's defenders."},
    {"Stone Bastion", "Stone walls and a keep; more recruits each week."},
    {"Great Keep", "Towers and a moat; the garrison grows faster still."},
    {"Unused Neutral Row 10", "Reserved."},
    {"Meeting Hall", "Collects a modest tax each day."},
    {"Guild Hall", "Collects a larger tax each day."},
    {"Crown Hall", "Collects a great tax each day."},
    {"Bazaar", "Trades goods of every kind."},
    {"Unused Neutral Row 15", "Reserved."},
    {"Unused Neutral Row 16", "Reserved."},
    {"Unused Neutral Row 17", "Reserved."},
    {"Unused Neutral Row 18", "Reserved."},
    {"Brightholm Forge", "Casts war engines for the Brightholm host."},
    {"Thornwald Forge", "Casts war engines for the Thornwald host."},
    {"Vennecrest Forge", "Casts war engines for the Vennecrest host."},
    {"Emberpit Forge", "Casts war engines for the Emberpit host."},
    {"Gravemoor Forge", "Casts war engines for the Gravemoor host."},
    {"Deepvault Forge", "Casts war engines for the Deepvault host."},
    {"Stonefist Forge", "Casts war engines for the Stonefist host."},
    {"Mirefort Forge", "Casts war engines for the Mirefort host."},
    {"Wildland Forge", "Casts war engines for a town of unknown kind."},
};

// Eleven special buildings per town type, with invented words to combine.
const char *const kSpecialWords[11] = {
    "Beacon", "Shrine", "Treasury", "Lantern", "Obelisk", "Grotto", "Spire", "Cistern", "Orchard", "Foundry", "Relic Hall",
};

// Seven dwellings per town type, the basic ones first; the upgrade gets a prefix.
const char *const kDwellingWords[7] = {
    "Burrow", "Stockade", "Roost", "Den", "Sanctum", "Eyrie", "Citadel of Wonders",
};

const char *const kTownAdjectives[9] = {
    "Brightholm", "Thornwald", "Vennecrest", "Emberpit", "Gravemoor", "Deepvault", "Stonefist", "Mirefort", "Wildland",
};

std::string row(const std::string &a, const std::string &b)
{
    return a + "\t" + b + "\n";
}

} // namespace

void addTownAndHeroTableMembers(GameFolder &folder)
{
    folder.addText("priskill.txt", "Might\nWarding\nSorcery\nLore\n");
    folder.addText("skilllev.txt", "Novice\nAdept\nMaster\n");

    std::string towns;
    for (const char *name : kTownTypeNames)
        towns += std::string(name) + "\n";
    folder.addText("towntype.txt", towns);

    // Base and upgraded creature of each of the random town's seven generators.
    std::string generators;
    for (int k = 0; k < 7; ++k) {
        generators += "Tier " + std::to_string(k + 1) + " Dweller\n";
        generators += "Tier " + std::to_string(k + 1) + " Elder Dweller\n";
    }
    folder.addText("crgenerc.txt", generators);

    std::string neutral;
    for (const auto &entry : kNeutralBuildings)
        neutral += row(entry[0], entry[1]);
    folder.addText("bldgneut.txt", neutral);

    std::string special;
    for (int t = 0; t < 9; ++t)
        for (int i = 0; i < 11; ++i)
            special += row(std::string(kTownAdjectives[t]) + " " + kSpecialWords[i],
                           std::string("A wonder found only in ") + kTownAdjectives[t] + " towns.");
    folder.addText("bldgspec.txt", special);

    std::string dwellings;
    for (int t = 0; t < 9; ++t) {
        for (int level = 0; level < 7; ++level)
            dwellings += row(std::string(kTownAdjectives[t]) + " " + kDwellingWords[level],
                             "Houses creatures of tier " + std::to_string(level + 1) + ".");
        for (int level = 0; level < 7; ++level)
            dwellings += row(std::string("Grand ") + kTownAdjectives[t] + " " + kDwellingWords[level],
                             "Houses the elder creatures of tier " + std::to_string(level + 1) + ".");
    }
    folder.addText("dwelling.txt", dwellings);
}

} // namespace gamegen
