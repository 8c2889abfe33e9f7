#ifndef CV_TESTS_SUPPORT_LODREADING_H
#define CV_TESTS_SUPPORT_LODREADING_H

// Test helper (header only, no test framework, so fuzz targets use it too):
// what a name of an LOD archive reads, for comparing an archive's names
// before and after a writer call.

#include "LODFile.h"

#include <cstdint>
#include <string>
#include <vector>

// Nothing listed, listed but never selected, selected but its bytes do not
// read whole (which no archive may give), or its bytes.
struct TReading {
    enum EKind { eMissing, eUnreadable, eCutShort, eBytes } kind = eMissing;
    std::vector<unsigned char> bytes;
    bool operator==(const TReading &o) const { return kind == o.kind && bytes == o.bytes; }
};

inline TReading readingOf(LODFile &lod, const std::string &name)
{
    TReading r;
    const LODEntry *e = lod.getItemIndex(name.c_str());
    if (!e)
        return r;
    const int32_t size = e->size;
    r.kind = TReading::eUnreadable;
    if (!lod.pointAt(name.c_str()))
        return r;
    // Selected: its size is what its bytes hold.
    r.kind = TReading::eBytes;
    r.bytes.resize(static_cast<size_t>(size));
    if (size > 0 && lod.read(r.bytes.data(), size) != 0) {
        r.kind = TReading::eCutShort;
        r.bytes.clear();
    }
    return r;
}

#endif
