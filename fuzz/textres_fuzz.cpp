// Text and spreadsheet members from outside: cut them into lines and cells
// and walk every string handed out.
#include "Error.h"
#include "TextResource.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    const int32_t n = static_cast<int32_t>(size);
    size_t total = 0;
    try {
        TTextResource t("fuzz.txt", n, bytes);
        for (int i = 0; i < t.GetNumberOfStrings(); ++i)
            total += std::strlen(t.GetText(i));
    } catch (const TRuntimeError &) {
    }
    try {
        TSpreadsheetResource s("fuzz.txt", n, bytes);
        for (int r = 0; r < s.GetNumberOfRows(); ++r)
            for (int c = 0; c < s.GetNumberOfColumns(r); ++c)
                total += std::strlen(s.GetSpreadsheet(r, c));
    } catch (const TRuntimeError &) {
    }
    return total == static_cast<size_t>(-1);
}
