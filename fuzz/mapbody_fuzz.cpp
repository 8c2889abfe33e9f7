// Reads a map file body as the document does, through the gzip reader (raw
// bytes pass it unchanged). Input: byte 0 chooses the format version
// (0..14), the rest is the body. A body must either be refused with the one
// load failure (or the gzip reader's data error) or be accepted; an
// accepted map must save, load and save to the same bytes, and its text
// export must import back without changing it.

#include "FuzzGameData.h"
#include "FuzzSupport.h"

#include "GameMap.h"
#include "GameMapFile.h"
#include "GzBuf.h"
#include "PlainObjectFactory.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

TPlainObjectFactory s_factory;
TPlainMapClient s_client;
bool s_bTextsLoaded = false;

std::string saveBody(const TGameMap &map)
{
    std::stringbuf buf(std::ios::out);
    map.save(&buf);
    return buf.str();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    s_bTextsLoaded = loadFuzzGameData("mapbody_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || !s_bTextsLoaded)
        return 0;
    const int version = data[0] % 15;
    MemBuf source(data + 1, size - 1);
    std::string saved;
    try {
        TGzInflateBuf gz(&source);
        TGameMap map(&s_client, &s_factory, &gz, version);
        saved = saveBody(map);
    } catch (const TMapLoadFailure &) {
        return 0;
    } catch (const TGzInflateBuf::TDataError &) {
        return 0;
    }

    std::stringbuf in(saved, std::ios::in);
    TGameMap again(&s_client, &s_factory, &in, 14);
    check(saveBody(again) == saved);

    std::ostringstream text;
    again.exportText(&text);
    TGameMap copy(again);
    std::istringstream textIn(text.str());
    copy.importText(&textIn);
    check(saveBody(copy) == saved);
    return 0;
}
