// corvanth-screenshot-map GAME_DIR OUT.cvm [SEED]: writes the map of the
// README's picture: a 72 by 72 map on two levels painted as a designer
// paints it (fills and brush strokes through the terrain operation, rivers
// and roads), with towns and heroes of two players (the seeded map
// builder's buildPaintedMap).

#include "CvmFile.h"

#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "USAGE: %s GAME_DIR OUT.cvm [SEED]\n", argv[0]);
        return 2;
    }
    try {
        loadGameFolder(argv[1]);
        const unsigned int seed = argc == 4 ? static_cast<unsigned int>(std::strtoul(argv[3], nullptr, 10)) : 7u;
        TRecordingMapClient client;
        TTestMapObjectFactory factory;
        TGameMap map = buildPaintedMap(&client, &factory, 1, 150, seed);
        writeMapFile(map, argv[2]);
        std::printf("%s: %u objects\n", argv[2], countMapObjects(map));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
