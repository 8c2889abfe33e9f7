// Picture members (8-bit with palette, 24-bit): refused or decoded and drawn.
#include "Bitmap.h"
#include "GraphicsMembers.h"
#include "ResourceManager.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    std::vector<unsigned char> bytes(data, data + size);
    std::vector<unsigned short> t(50 * 40);
    if (Bitmap816 *b = decodeBitmap816Member("f.pcx", bytes)) {
        b->Draw(0, 0, b->GetWidth(), b->GetHeight(), t.data(), -1, -1, 50, 40, 100, true);
        delete b;
    }
    if (Bitmap24Bit *b = decodeBitmap24Member("f24.pcx", bytes)) {
        Bitmap16Bit s("s", 50, 40);
        b->Draw(0, 0, b->GetWidth(), b->GetHeight(), &s, 3, -2);
        delete b;
    }
    return 0;
}
