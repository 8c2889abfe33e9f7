// ".def" sprite members: decoding must refuse damaged members cleanly and a
// decoded sprite must draw every frame without leaving its target.
#include "CSprite.h"
#include "Error.h"
#include "ResourceManager.h"
#include "../tests/support/SpriteFrameStore.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    TMapFrameStore store;
    TSpritePixelFormat fmt = {5, 10, 5, 5, 5, 0, false};
    CSprite *s = nullptr;
    try {
        s = CSprite::Decode("fuzz.def", data, size, store, fmt);
    } catch (const TRuntimeError &) {
        if (!store.frames.empty() || !store.aliases.empty())
            __builtin_trap(); // a refused member must give back every frame, and every name it gave one
        return 0;
    }
    std::vector<unsigned short> target(64 * 48);
    for (int slot = 0; slot < s->GetNumSeqs(); ++slot)
        for (int f = 0; f < s->GetNumFrames(slot); ++f) {
            s->Draw(slot, f, 0, 0, 64, 48, target.data(), -3, -2, 64, 48, 128, true, true);
            s->DrawCreature(slot, f, 0, 0, 64, 48, target.data(), 5, 5, 64, 48, 128, false, 0x1F);
            if (slot == 0) {
                // the kept tile and object images, one per distinct frame
                s->DrawTileScaled50(f, 0, 0, 32, 32, target.data(), 0, 0, 64, 48, 128, true, true);
                s->DrawTile(f, 0, 0, 64, 48, target.data(), 1, 0, 64, 48, 128, false, true);
                s->DrawAdvObjWithFlag(f, 0, 0, 64, 48, target.data(), 0, 1, 64, 48, 128, 0x7C00, false);
                s->DrawAdvObjShadowScaled25(f, 0, 0, 16, 12, target.data(), 2, 2, 64, 48, 128);
            }
        }
    store.releaseSprite(*s);
    delete s;
    return 0;
}
