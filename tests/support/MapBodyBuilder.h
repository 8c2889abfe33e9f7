#ifndef CV_TESTS_SUPPORT_MAPBODYBUILDER_H
#define CV_TESTS_SUPPORT_MAPBODYBUILDER_H

// Hand-built map file bodies (what follows the format version in a map
// file), field by field, for any format version: the reader's tests change
// one field of a valid body at a time, and the fuzz seeds come from here.
//
//   TMapBodySpec spec(9);
//   spec.players[0].present(0x01);
//   spec.addEntry(10, 10, 0, town);
//   std::string body = spec.bytes();
//
// Fields a version lacks are left out by bytes(); every count defaults to
// the number of items given (kCountOfItems) and can be overridden to a
// damaged value, a negative one included.

#include "GameMap.h"

#include <string>
#include <vector>

class TGameObject;
class TObjectType;

// Reads a map from body bytes with the plain object factory (throws what
// the reader throws); writes a map's body.
TGameMap readMapBody(const std::string &body, int version = 14);
std::string saveMapBody(const TGameMap &map);
// A new empty map made with the same factory and client.
TGameMap newTestMap(TGameMap::TSize size, bool bTwoLayer);

struct TMapBodyPlayer {
    int human = 0;
    int computer = 0;
    int behaviour = 0;
    int mask = 0;              // from version 8
    int hasRandom = 0;
    int generateHero = 0;      // from version 9
    std::string mainTown;      // 3 bytes, written when generateHero is set
    std::string heroFields;    // from version 13; empty: has-random 0, hero 255

    // Human and computer playable with the given town-type mask.
    void present(int townMask)
    {
        human = computer = 1;
        mask = townMask;
    }
};

struct TMapBodyEntry {
    int x;
    int y;
    int level;
    int templateIndex;
    std::string record;
};

// A count that is the number of items given.
const int kCountOfItems = -1;

class TMapBodySpec {
public:
    explicit TMapBodySpec(int version = 14);

    int version;
    int playable = 0;          // from version 10
    int side = 36;
    int twoLevels = 0;
    std::string name;
    std::string desc;
    int difficulty = 1;
    TMapBodyPlayer players[8];
    std::string victory;       // default: 255 (none)
    std::string loss;          // default: 255 (none)
    std::string teams;         // default: 0 (no teams)
    std::string availability;  // 16 bytes from version 8; default: every prototype free
    std::vector<std::string> rumours;    // rumour records (see rumour())
    int rumourCount = kCountOfItems;
    std::vector<std::string> cells;      // one string of side * side records per level; default water
    std::vector<std::string> templates;  // template records
    int templateCount = kCountOfItems;
    std::vector<TMapBodyEntry> entries;
    int entryCount = kCountOfItems;
    std::vector<std::string> events;     // timed-event records
    int eventCount = kCountOfItems;
    std::string reserved = std::string(124, '\0'); // the bytes after the events

    // Adds the template (once per distinct record) and returns its index.
    int addTemplate(const TObjectType &objectType);
    // An entry for the object: its template and its record of the current form.
    void addEntry(int x, int y, int level, const TGameObject &object);
    // Sets one cell record (7 bytes) of a level, making the level's cells first.
    void setCell(int level, int x, int y, const std::string &record);

    std::string bytes() const;
};

// A rumour record; a template record; a 3-byte location.
std::string rumourRecord(const std::string &name, const std::string &text);
std::string templateRecord(const TObjectType &objectType);
// The template's record under another image name, made without naming that
// image to the image registry (only reading the record does).
std::string templateRecordWithImage(const TObjectType &objectType, const std::string &imageName);
std::string location(int x, int y, int level);
// The 7-byte record of a default water cell.
std::string waterCell();
// The 16 availability bytes of a map without heroes.
std::string allHeroesAvailable();

// The first of the editor's templates (editorTemplates) with this type (and
// subtype, when given) from the generated game data; fails the test when
// none.
const TObjectType &findTemplate(int type, int extra = -1);

// A small valid body of the given version (8..14): player 0 owns a town of
// type 0 anchored at (10, 10) with a visiting hero (class 0, prototype 0)
// and a second one at (25, 12), where from version 9 it generates a hero
// (its main town); a hero of
// class 1 of player 0 stands at (20, 20); a monster at (5, 5) with a
// message, a sign at (30, 30); one rumour and one timed event; a patch of
// sand. Seeds, hand-built old versions and the reject table start here.
TMapBodySpec sampleBody(int version = 14);
// The trigger cell location (3 bytes) of the sample body's main town.
std::string sampleTownLocation();

// Gives the objects of a map the customisations a designer makes: texts and
// messages, town and hero names, garrisons and armies, monster quantities,
// hero experience (the same seed gives the same values).
void customiseMapObjects(TGameMap *pMap, unsigned int seed);

#endif
