#ifndef CV_TESTS_SUPPORT_GAMEDATA_H
#define CV_TESTS_SUPPORT_GAMEDATA_H

// Test helper: loadGameDataForTests() opens the generated demo game folder
// ($CV_TEST_GAME_DIR/data/) and loads everything in start-up order once per
// test program: the interface texts, then every rules, name, object type,
// hero and town table through loadGameRules() (model/GameRules.h). Call it
// at the start of any test that needs game data (a fixture's SetUp or
// SetUpTestSuite, or the test body); later calls do nothing. A new table's
// loader goes into loadGameRules, in start-up order.

#include <string>

// The generated folder's "data/" path (with the trailing "/").
std::string testGameDataFolder();

void loadGameDataForTests();

#endif
