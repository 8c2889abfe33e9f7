// corvanth-cvm-write GAME_DIR OUT.cvm [SEED]: writes a maximal map (144 x 144
// cells on two levels, about 2,000 customised objects from the seeded map
// builder) as a map file, for timing the editor's map files beside others.

#include "CvmFile.h"

#include "support/MapBodyBuilder.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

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
        TGameMap map = buildSeededMap(&client, &factory, 3, true, 2000, seed);
        customiseMapObjects(&map, seed);
        writeMapFile(map, argv[2]);
        std::printf("%s: %u objects\n", argv[2], countMapObjects(map));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
