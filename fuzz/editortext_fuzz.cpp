// The interface text loader over arbitrary "editor.txt" bytes: a member is
// either refused with an error or every format text it gives can be filled
// with the arguments its callers pass, without touching foreign memory.
#include "MapEditorText.h"
#include "TextResource.h"

#include "Error.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Fills a loaded format text the way its callers do.
void fill(const char *text, const char *conv)
{
    char buf[64];
    const char *s = "Name";
    std::string c(conv);
    if (c == "s")
        std::snprintf(buf, sizeof buf, text, s);
    else if (c == "d")
        std::snprintf(buf, sizeof buf, text, 9);
    else if (c == "u")
        std::snprintf(buf, sizeof buf, text, 9u);
    else if (c == "ss")
        std::snprintf(buf, sizeof buf, text, s, s);
    else if (c == "ds")
        std::snprintf(buf, sizeof buf, text, 3, s);
    else if (c == "us")
        std::snprintf(buf, sizeof buf, text, 3u, s);
    else if (c == "dd")
        std::snprintf(buf, sizeof buf, text, 13, 14);
    else if (c == "sss")
        std::snprintf(buf, sizeof buf, text, s, s, s);
    else if (c == "suuu")
        std::snprintf(buf, sizeof buf, text, s, 1u, 2u, 1u);
    else if (c == "ussus")
        std::snprintf(buf, sizeof buf, text, 5u, s, s, 7u, s);
    else if (!c.empty())
        __builtin_trap(); // a conversion list this target does not know
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    try {
        // A member whose lines run past its end is refused by the cutter already.
        TTextResource member("editor.txt", static_cast<int32_t>(size), reinterpret_cast<const char *>(data));
        SText::loadFrom(member);
    } catch (const TRuntimeError &) {
        return 0;
    }
#define CV_FILL_GENERAL(name, conv) fill(name, conv);
    CV_GENERAL_TEXTS(CV_FILL_GENERAL)
#undef CV_FILL_GENERAL
#define CV_FILL_ITEM(Struct, name, conv) fill(Struct::name, conv);
#define CV_FILL_GROUP(Struct, LIST) LIST(CV_FILL_ITEM)
    CV_TEXT_GROUPS(CV_FILL_GROUP)
#undef CV_FILL_GROUP
#undef CV_FILL_ITEM
    return 0;
}
