#include "MapFile.h"

#include "GzBuf.h"
#include "RawStream.h"
#include "SafeFile.h"

#include <cerrno>

TMapFileStart readMapFileStart(std::streambuf *pData)
{
    unsigned char bytes[4];
    if (pData->sgetn(reinterpret_cast<char *>(bytes), sizeof(bytes)) != static_cast<std::streamsize>(sizeof(bytes)))
        return {TMapFileStart::eNotAMap, 0};
    const int32_t version = static_cast<int32_t>(cvraw::getLE<uint32_t>(bytes));
    if (version == kMapFileVersion)
        return {TMapFileStart::eThisVersion, version};
    if (version < 0 || version > kHighestMapFileVersion)
        return {TMapFileStart::eNotAMap, version};
    return {TMapFileStart::eOtherVersion, version};
}

std::string mapFileRefusal(const std::string &path, const TMapFileStart &start)
{
    if (start.m_kind == TMapFileStart::eOtherVersion)
        return "\"" + path + "\" has format version " + std::to_string(start.m_version) + ", not " +
               std::to_string(kMapFileVersion) + ".";
    return "\"" + path + "\" is not a map file.";
}

void writeMapFile(const TGameMap &map, const std::string &path)
{
    writeFileSafely(path, 0666, [&map, &path](TFileOutBuf &file) {
        TGzDeflateBuf gz(&file);
        TRawOStream out(&gz);
        out << kMapFileVersion;
        map.save(&gz);
        if (safeWriteFaultInjected(TSafeWriteStep::kFinish) || !gz.finish())
            throw TFileWriteFailure(path, TSafeWriteStep::kFinish, file.getError() != 0 ? file.getError() : EIO);
    });
}
