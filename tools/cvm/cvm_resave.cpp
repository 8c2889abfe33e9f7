// corvanth-cvm-resave GAME_DIR IN.cvm OUT.cvm: loads a map file and writes
// it back, as opening and saving in the editor do, without a window.

#include "CvmFile.h"

#include "PlainObjectFactory.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "USAGE: %s GAME_DIR IN.cvm OUT.cvm\n", argv[0]);
        return 2;
    }
    try {
        loadGameFolder(argv[1]);
        TPlainMapClient client;
        TPlainObjectFactory factory;
        TGameMap map = readCvmFile(&client, &factory, argv[2]);
        writeMapFile(map, argv[3]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
