// corvanth-cvm-write [--painted] GAME_DIR OUT.cvm [SEED]: writes a map from
// the seeded map builder as a map file, its terrain always painted through
// the terrain operation. By default a maximal map (144 x 144 cells on two
// levels with patches of every terrain, about 2,000 customised objects), for
// timing the editor's map files beside others; with --painted the map of
// the README's picture: a finished map of 72 x 72 cells on two levels
// painted as a designer paints (fills and brush strokes, rivers and roads)
// with towns and heroes of two players, a name and a description.
//
// corvanth-cvm-write --gallery GAME_DIR OUT.cvm: writes the gallery, every
// object kind of the game folder's template tables once, in blocks that
// each fit the editor's map window at full size (buildGalleryMap). Prints
// the number of kinds placed, one line "block NAME LEFT TOP WIDTH HEIGHT"
// per block (for scripts that show each block) and every kind the map
// refused; status 1 when a kind is missing.

#include "CvmFile.h"

#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

int writeGallery(const char *gameDir, const char *out)
{
    loadGameFolder(gameDir);
    TRecordingMapClient client;
    TTestMapObjectFactory factory;
    TGallery gallery;
    const TGameMap map = buildGalleryMap(&client, &factory, &gallery);
    writeMapFile(map, out);
    std::printf("%s: %u of %u object kinds, on %u by %u cells\n", out, countMapObjects(map),
                static_cast<unsigned int>(gallery.kinds.size()), map.getWidth(), map.getHeight());
    for (const TGalleryBlock &b : gallery.blocks)
        std::printf("block %s %u %u %u %u\n", b.name.c_str(), b.left, b.top, b.width, b.height);
    for (const TObjectType &type : gallery.missing)
        std::printf("not placed: %s (type %d, subtype %d)\n", type.getImageName().c_str(), type.getType(),
                    type.getExtra());
    return gallery.missing.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--gallery") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "USAGE: %s --gallery GAME_DIR OUT.cvm\n", argv[0]);
            return 2;
        }
        try {
            return writeGallery(argv[2], argv[3]);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    const bool painted = argc > 1 && std::strcmp(argv[1], "--painted") == 0;
    const int first = painted ? 2 : 1;
    if (argc - first < 2 || argc - first > 3) {
        std::fprintf(stderr, "USAGE: %s [--painted] GAME_DIR OUT.cvm [SEED]\n       %s --gallery GAME_DIR OUT.cvm\n", argv[0], argv[0]);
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
