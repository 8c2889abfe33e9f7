#include "CvmFile.h"

#include "GameRules.h"
#include "GzBuf.h"
#include "MapEditorText.h"
#include "MapFile.h"
#include "ResourceManager.h"
#include "SafeFile.h"

#include <cerrno>
#include <cstring>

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
    // The editor's reader of map files: only a regular file opens.
    TFileInBuf file;
    if (!file.open(path)) {
        if (file.getError() == EISDIR)
            throw TRuntimeError("\"" + path + "\" is a folder, not a map file.");
        throw TRuntimeError("Cannot open \"" + path + "\": " + std::strerror(file.getError()) + ".");
    }
    TGzInflateBuf gz(&file);
    const TMapFileStart start = readMapFileStart(&gz);
    if (start.m_kind != TMapFileStart::eThisVersion)
        throw TRuntimeError(mapFileRefusal(path, start));
    TGameMap map(pClient, pFactory, &gz, start.m_version);
    if (file.getError() != 0)
        throw TRuntimeError("Cannot read \"" + path + "\": " + std::strerror(file.getError()) + ".");
    return map;
}
