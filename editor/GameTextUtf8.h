#ifndef CV_EDITOR_GAMETEXTUTF8_H
#define CV_EDITOR_GAMETEXTUTF8_H

// Texts at the GTK boundary. Game texts are single-byte (Latin-1, with 0x85
// the ellipsis); GTK wants UTF-8. File names are shown in their own
// encoding, never converted as game text. Free of any window, so the
// document uses them too.

#include <cstddef>
#include <string>

// Characters that have no single byte come back as '?'.
std::string gameTextToUtf8(const char *text);
std::string utf8ToGameText(const char *text);
// A file name as GTK shows it (g_filename_display_name): in its own
// encoding, which is UTF-8 unless the environment says otherwise; bytes
// that do not fit it are shown as replacement characters.
std::string fileNameToUtf8(const char *fileName);
// A game text with one "%s" for a file name (an interface text slot, cut to
// size bytes as the game text is formatted), as UTF-8 with the file name
// shown in its own encoding.
std::string formatGameTextWithFileName(const char *const &text, const char *fileName, std::size_t size);

#endif
