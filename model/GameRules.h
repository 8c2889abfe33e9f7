#ifndef CV_MODEL_GAMERULES_H
#define CV_MODEL_GAMERULES_H

// Loads every rules and name table of the model from the game's archives, in
// the order start-up builds them: adventure-object type names, resource
// types, players, creature types, artifacts, spells, creature banks,
// monoliths, mines, creature generators, garrisons, secondary skills, hero
// classes, heroes, the object type table ("objects.txt"), the map writer's
// template table ("objtmplt.txt", which every save needs: read here so that a
// damaged member stops start-up, not a save), then the hero tables
// (THero::initialize) and the town tables (TTown::initialize).
//
// The resource manager must already be open on the game's "data/" folder,
// and the interface texts (SText::initialize) are loaded before this, since
// the hero and town tables name things with them. A text table that is
// missing or damaged throws (start-up ends); a spreadsheet table whose
// member is missing leaves its table as it was and loading goes on. Calling
// it again reloads every table.
void loadGameRules();
// The same, calling afterEach (when given) after each table, so that a
// window can paint while start-up loads.
void loadGameRules(void (*afterEach)());

#endif
