// LOD archives from outside: open, look members up, read them (stored and
// compressed) in pieces, switch members part-way, and go on past their ends.
#include "FuzzSupport.h"
#include "LODFile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TInputFile file;
    file.assign(data, size);

    LODFile lod;
    if (lod.open(file.path().c_str(), 1) == LODFile::kNoError) {
        std::vector<unsigned char> buf;
        const int n = lod.entryCount() < 64 ? lod.entryCount() : 64;
        for (int i = 0; i < n; ++i) {
            const LODEntry e = lod.entry(i);
            lod.exist(e.name);
            if (!lod.pointAt(e.name))
                continue;
            // Two pieces and then one byte more than the member holds.
            const int first = e.size / 3;
            buf.resize(static_cast<size_t>(e.size) + 1);
            if (lod.read(buf.data(), first) == 0)
                lod.read(buf.data() + first, e.size - first);
            lod.read(buf.data(), 1);
        }
        // Switching members through the file handle, after a part-way read
        // of another member: reads stay inside the newly chosen one.
        for (int i = 0; i + 1 < n; ++i) {
            const LODEntry a = lod.entry(i), b = lod.entry(i + 1);
            if (!lod.pointAt(a.name))
                continue;
            buf.resize(static_cast<size_t>(a.size > b.size ? a.size : b.size) + 1);
            lod.read(buf.data(), a.size / 2);
            if (lod.getDataPtr(b.name) == nullptr)
                continue;
            lod.read(buf.data(), b.size / 2);
            lod.read(buf.data(), b.size - b.size / 2 + 1);
        }
        lod.exist("default.pcx");
        lod.exist("");
        lod.GetFileSize();
    }
    return 0;
}
