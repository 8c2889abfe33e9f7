// Palette members: refused when short, else converted and adjusted.
#include "GraphicsMembers.h"
#include "Palette.h"
#include "ResourceManager.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    std::vector<unsigned char> bytes(data, data + size);
    if (TPalette16 *p = decodePaletteMember("f.pal", bytes)) {
        p->AdjustHSV(0.3f, 0.5f, 1.5f, 1.2f);
        p->Cycle(229, 240, -3);
        delete p;
    }
    if (TPalette24 *p = decodePalette24Member(bytes)) {
        p->AdjustHSV(-1, -1, 1.5f, 1.2f);
        delete p;
    }
    return 0;
}
