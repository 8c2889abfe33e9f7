#include "CvmFile.h"

#include "GameRules.h"
#include "GzBuf.h"
#include "MapEditorText.h"
#include "RawStream.h"
#include "ResourceManager.h"

#include <cstdio>
#include <fstream>

namespace {

const int32_t kFormatVersion = 14;

} // namespace

void loadGameFolder(const std::string &gameDir)
{
    const std::string data = gameDir + "/data/";
    ResourceManager::SetPath(data.c_str());
    if (!ResourceManager::Open(true, true))
        throw TRuntimeError("No game archives in \"" + data + "\".");
    SText::initialize();
    loadGameRules();
}

TGameMap readCvmFile(TGameMap::TClient *pClient, const TGameMap::TObjectFactory *pFactory, const std::string &path)
{
    std::filebuf file;
    if (file.open(path, std::ios::in | std::ios::binary) == nullptr)
        throw TRuntimeError("Cannot open \"" + path + "\".");
    TGzInflateBuf gz(&file);
    TRawIStream is(&gz);
    int32_t version;
    is >> version;
    if (version != kFormatVersion)
        throw TRuntimeError("\"" + path + "\" has format version " + std::to_string(version) + ", not 14.");
    return TGameMap(pClient, pFactory, &gz, version);
}

void writeCvmFile(const TGameMap &map, const std::string &path)
{
    const std::string temp = path + ".part";
    {
        std::filebuf file;
        if (file.open(temp, std::ios::out | std::ios::binary | std::ios::trunc) == nullptr)
            throw TRuntimeError("Cannot create \"" + temp + "\".");
        bool bDone = false;
        {
            TGzDeflateBuf gz(&file);
            TRawOStream os(&gz);
            os << kFormatVersion;
            map.save(&gz);
            bDone = gz.finish();
        }
        if (file.close() == nullptr || !bDone) {
            std::remove(temp.c_str());
            throw TRuntimeError("Cannot write \"" + temp + "\".");
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw TRuntimeError("Cannot replace \"" + path + "\".");
    }
}
