#ifndef CV_RESOURCES_GRAPHICSMEMBERS_H
#define CV_RESOURCES_GRAPHICSMEMBERS_H

// Decoding of the picture, palette and font member formats, as the resource
// manager's getters do it (with the installed pixel format). Each returns a
// new resource under the given name, or null when the member's sizes do not
// fit its bytes. Sprites decode with CSprite::Decode. A font whose glyph
// bytes could not be allocated comes back empty with GlyphsLost() set (the
// getter then gives null rather than the default font).

#include <vector>

class Bitmap816;
class Bitmap24Bit;
class TPalette16;
class TPalette24;
class font;

Bitmap816 *decodeBitmap816Member(const char *name, const std::vector<unsigned char> &bytes);
Bitmap24Bit *decodeBitmap24Member(const char *name, const std::vector<unsigned char> &bytes);
TPalette16 *decodePaletteMember(const char *name, const std::vector<unsigned char> &bytes);
TPalette24 *decodePalette24Member(const std::vector<unsigned char> &bytes);
font *decodeFontMember(const char *name, const std::vector<unsigned char> &bytes);

#endif
