#include "CvmFile.h"

#include "GameRules.h"
#include "GzBuf.h"
#include "MapEditorText.h"
#include "MapFile.h"
#include "ResourceManager.h"

#include <fstream>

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
    const TMapFileStart start = readMapFileStart(&gz);
    if (start.m_kind != TMapFileStart::eThisVersion)
        throw TRuntimeError(mapFileRefusal(path, start));
    return TGameMap(pClient, pFactory, &gz, start.m_version);
}
