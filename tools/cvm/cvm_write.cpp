// corvanth-cvm-write [--painted] GAME_DIR OUT.cvm [SEED]: writes a map from
// the seeded map builder as a map file, its terrain always painted through
// the terrain operation. By default a maximal map (144 x 144 cells on two
// levels with patches of every terrain, about 2,000 customised objects), for
// timing the editor's map files beside others; with --painted the map of
// the README's picture: a finished map of 72 x 72 cells on two levels
// painted as a designer paints (fills and brush strokes, rivers and roads)
// with towns and heroes of two players, a name and a description.

#include "CvmFile.h"

#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char **argv)
{
    const bool painted = argc > 1 && std::strcmp(argv[1], "--painted") == 0;
    const int first = painted ? 2 : 1;
    if (argc - first < 2 || argc - first > 3) {
        std::fprintf(stderr, "USAGE: %s [--painted] GAME_DIR OUT.cvm [SEED]\n", argv[0]);
        return 2;
    }
    const char *gameDir = argv[first], *out = argv[first + 1];
    try {
        loadGameFolder(gameDir);
        const unsigned int seed =
            argc - first == 3 ? static_cast<unsigned int>(std::strtoul(argv[first + 2], nullptr, 10)) : 7u;
        TRecordingMapClient client;
        TTestMapObjectFactory factory;
        const TGameMap map = buildToolMap(&client, &factory, painted, seed);
        writeMapFile(map, out);
        std::printf("%s: %u objects\n", out, countMapObjects(map));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
