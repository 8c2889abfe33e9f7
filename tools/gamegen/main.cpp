// corvanth-gamegen DIR: writes a complete demo game folder into DIR and
// lists what it wrote (every archive member with its size).
#include "GameGen.h"
#include "LODFile.h"

#include <cstdio>
#include <string>

namespace {

bool listArchive(const std::string &path)
{
    LODFile lod;
    const int rc = lod.open(path.c_str(), 1);
    if (rc != LODFile::kNoError) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), LODFile::getErrorString(rc));
        return false;
    }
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
    const std::string dir = argv[1];
    std::printf("\nWrote the demo game folder %s:\n  %s/corvanth\n", dir.c_str(), dir.c_str());
    const bool ok = listArchive(dir + "/data/cvbitmap.lod") && listArchive(dir + "/data/cvsprite.lod");
    return ok ? 0 : 1;
}
