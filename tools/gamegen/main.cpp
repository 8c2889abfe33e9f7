// corvanth-gamegen DIR: writes a complete demo game folder into DIR.
#include "GameGen.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s GAME-FOLDER\n", argv[0]);
        return 2;
    }
    gamegen::GameFolder folder;
    gamegen::buildGameFolder(folder);
    std::string error;
    if (!gamegen::writeGameFolder(folder, argv[1], &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
