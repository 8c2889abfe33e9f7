#include "GameTextUtf8.h"

#include "MapEditorText.h"

#include <glib.h>

#include <vector>

std::string gameTextToUtf8(const char *text)
{
    std::string out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else if (*p == 0x85) {
            out += "\xE2\x80\xA6";
        } else {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

std::string utf8ToGameText(const char *text)
{
    std::string out;
    const char *p = text;
    while (*p) {
        const gunichar c = g_utf8_get_char_validated(p, -1);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            out += '?';  // not UTF-8: one byte at a time
            ++p;
            continue;
        }
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c == 0x2026)
            out += static_cast<char>(0x85);
        else if (c >= 0xA0 && c <= 0xFF)
            out += static_cast<char>(c);
        else
            out += '?';
        p = g_utf8_next_char(p);
    }
    return out;
}

std::string fileNameToUtf8(const char *fileName)
{
    gchar *shown = g_filename_display_name(fileName);
    std::string out = shown ? shown : "";
    g_free(shown);
    return out;
}

std::string formatGameTextWithFileName(const char *const &text, const char *fileName, std::size_t size)
{
    // The game text is formatted with a mark where the name goes and
    // converted; the name goes in afterwards, as it is.
    static const char kMark[] = "\x01";
    std::vector<char> buf(size > 0 ? size : 1, '\0');
    SText::format(buf.data(), buf.size(), text, kMark);
    std::string out = gameTextToUtf8(buf.data());
    const std::string name = fileNameToUtf8(fileName);
    const size_t at = out.find(kMark);
    if (at != std::string::npos)
        out.replace(at, 1, name);
    return out;
}
