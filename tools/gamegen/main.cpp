// corvanth-gamegen [--verbose] DIR: writes a complete demo game folder into
// DIR and says in one line what it wrote and where; with --verbose it also
// tells each member as the archive writer adds it, and then lists every
// archive member with its size.
#include "GameGen.h"
#include "LODFile.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Opens the archive; with bList, prints its table of members.
bool checkArchive(const std::string &path, bool bList, int *pNumMembers)
{
    LODFile lod;
    const int rc = lod.open(path.c_str(), 1);
    if (rc != LODFile::kNoError) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), LODFile::getErrorString(rc));
        return false;
    }
    *pNumMembers += lod.entryCount();
    if (!bList)
        return true;
    std::printf("\n%s: %d members, %lld bytes\n", path.c_str(), lod.entryCount(),
                static_cast<long long>(lod.GetFileSize()));
    std::printf("  %-15s %5s %10s %10s\n", "member", "type", "size", "stored");
    for (int i = 0; i < lod.entryCount(); ++i) {
        const LODEntry &e = lod.entry(i);
        if (e.compressedSize > 0)
            std::printf("  %-15s %5d %10d %10d\n", e.name, e.type, e.size, e.compressedSize);
        else
            std::printf("  %-15s %5d %10d %10s\n", e.name, e.type, e.size, "(as is)");
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const bool bVerbose = argc == 3 && std::strcmp(argv[1], "--verbose") == 0;
    if (argc != 2 + (bVerbose ? 1 : 0) || argv[argc - 1][0] == '-') {
        std::fprintf(stderr, "usage: %s [--verbose] GAME-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[argc - 1];
    gamegen::GameFolder folder;
    gamegen::buildGameFolder(folder);
    std::string error;
    if (!gamegen::writeGameFolder(folder, dir, &error, bVerbose)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    int numMembers = 0;
    const bool ok = checkArchive(dir + "/data/cvbitmap.lod", bVerbose, &numMembers) &&
                    checkArchive(dir + "/data/cvsprite.lod", bVerbose, &numMembers);
    if (!ok)
        return 1;
    std::printf("%sWrote the demo game folder %s (%s/corvanth and %d members in %s/data/cvbitmap.lod and "
                "cvsprite.lod)\n",
                bVerbose ? "\n" : "", dir.c_str(), dir.c_str(), numMembers, dir.c_str());
    return 0;
}
