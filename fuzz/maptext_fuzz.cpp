// Imports a text file into a fixed map, as "Import text" does. The map is
// the rich two-level seed of the map body target (corpus/mapbody/
// rich_two_levels: seeded objects with their texts, rumours and timed
// events, one of each blank). A file is either refused with the map's
// import failure, leaving the map as it was, or accepted; the texts of an
// accepted import must export and import back unchanged. The export of the
// map itself is the first seed (written to the file named by
// CV_MAPTEXT_SEED_OUT, when set).

#include "FuzzGameData.h"
#include "FuzzSupport.h"

#include "GameMap.h"
#include "PlainObjectFactory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

TPlainObjectFactory s_factory;
TPlainMapClient s_client;
TGameMap *s_pMap = nullptr;

std::string saveBody(const TGameMap &map)
{
    std::stringbuf buf(std::ios::out);
    map.save(&buf);
    return buf.str();
}

std::string exportOf(const TGameMap &map)
{
    std::ostringstream os;
    map.exportText(&os);
    return os.str();
}

// The map body target's rich seed (its first byte is the format version).
TGameMap *readSeedMap()
{
    const std::string path = CV_FUZZ_CORPUS_DIR "/mapbody/rich_two_levels";
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "maptext_fuzz: cannot read %s\n", path.c_str());
        std::abort();
    }
    std::stringbuf body(bytes.substr(1), std::ios::in);
    return new TGameMap(&s_client, &s_factory, &body, static_cast<unsigned char>(bytes[0]));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!loadFuzzGameData("maptext_fuzz"))
        return 0;
    s_pMap = readSeedMap();
    const char *seedOut = std::getenv("CV_MAPTEXT_SEED_OUT");
    if (seedOut != nullptr && *seedOut != '\0')
        std::ofstream(seedOut, std::ios::binary) << exportOf(*s_pMap);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (s_pMap == nullptr)
        return 0;
    static const std::string s_body = saveBody(*s_pMap);
    TGameMap map(*s_pMap);
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    try {
        map.importText(&in);
    } catch (const TGameMap::TImportTextFailure &) {
        check(saveBody(map) == s_body);
        return 0;
    }
    const std::string text = exportOf(map);
    TGameMap again(*s_pMap);
    std::istringstream textIn(text);
    again.importText(&textIn);
    check(exportOf(again) == text);
    check(saveBody(again) == saveBody(map));
    check(saveBody(*s_pMap) == s_body);
    return 0;
}
