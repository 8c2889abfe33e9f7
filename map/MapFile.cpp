#include "MapFile.h"

#include "GzBuf.h"
#include "RawStream.h"
#include "SafeFile.h"

#include <cerrno>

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
