// The artifact table loader (the spreadsheet with the most rules: backward
// slot columns, class letters) over arbitrary "artraits.txt" bytes, with the
// slot names of the generated folder. A member is refused with an error or
// gives 127 named artifacts of one known class each.
#include "Artifact.h"
#include "TextResource.h"

#include "Error.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const std::string slotText = [] {
        std::string s;
        for (int i = 0; i < kNumArtifactSlots; ++i)
            s += "Slot " + std::to_string(i) + "\r\n";
        return s;
    }();
    TSpreadsheetResource slots("artslots.txt", static_cast<int32_t>(slotText.size()), slotText.data());
    try {
        TSpreadsheetResource artifacts("artraits.txt", static_cast<int32_t>(size), reinterpret_cast<const char *>(data));
        InitializeArtifactTraitsTableFrom(artifacts, slots);
    } catch (const TRuntimeError &) {
        return 0;
    }
    for (int a = 0; a < kNumArtifacts; ++a) {
        unsigned c = akArtifactTraits[a].m_class;
        if (!akArtifactTraits[a].m_name || (c != 1 && c != 2 && c != 4 && c != 8 && c != 16))
            __builtin_trap();
    }
    return 0;
}
