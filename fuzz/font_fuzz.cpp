// Font members: refused when short or with glyphs outside the bytes, else
// measured and drawn (wrapped) into a small bitmap.
#include "Font.h"
#include "GraphicsMembers.h"
#include "ResourceManager.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    std::vector<unsigned char> bytes(data, data + size);
    font *f = decodeFontMember("f.fnt", bytes);
    if (!f)
        return 0;
    std::string text;
    for (size_t i = 0; i < size && i < 40; ++i)
        text.push_back(static_cast<char>(data[size - 1 - i] ? data[size - 1 - i] : 'a'));
    Bitmap16Bit b("b", 48, 32);
    f->DrawString(text.c_str(), &b, -4, 2, 3);
    f->DrawBoundedString(text.c_str(), &b, 2, 2, 20, 28, 0x105, 1 | 4, 3);
    (void)f->LineLength(text.c_str(), 10);
    (void)f->LongestWrappedLineWidth(text.c_str(), 10);
    delete f;
    return 0;
}
