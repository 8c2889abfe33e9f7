// ".def" sprite members: decoding must refuse damaged members cleanly and a
// decoded sprite must draw every frame without leaving its target.
#include "CSprite.h"
#include "Error.h"
#include "ResourceManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {
class MapStore : public TSpriteFrameStore {
public:
    std::map<std::string, CSpriteFrame *> frames;
    CSpriteFrame *Find(const char *name) override
    {
        auto it = frames.find(name);
        if (it == frames.end())
            return nullptr;
        it->second->AddRef();
        return it->second;
    }
    void Add(CSpriteFrame *f) override
    {
        frames[f->get_Name()] = f;
        f->AddRef();
    }
    void Release(CSpriteFrame *f) override
    {
        if (f->Release() == 0) {
            frames.erase(f->get_Name());
            delete f;
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResourceManager::SetPixelFormat(0x7C00, 0x03E0, 0x001F);
    MapStore store;
    TSpritePixelFormat fmt = {5, 10, 5, 5, 5, 0, false};
    CSprite *s = nullptr;
    try {
        s = CSprite::Decode("fuzz.def", data, size, store, fmt);
    } catch (const TRuntimeError &) {
        if (!store.frames.empty())
            __builtin_trap(); // a refused member must give back every frame
        return 0;
    }
    std::vector<unsigned short> target(64 * 48);
    for (int slot = 0; slot < s->GetNumSeqs(); ++slot)
        for (int f = 0; f < s->GetNumFrames(slot); ++f) {
            s->Draw(slot, f, 0, 0, 64, 48, target.data(), -3, -2, 64, 48, 128, true, true);
            s->DrawCreature(slot, f, 0, 0, 64, 48, target.data(), 5, 5, 64, 48, 128, false, 0x1F);
            if (slot == 0)
                s->DrawTileScaled50(f, 0, 0, 32, 32, target.data(), 0, 0, 64, 48, 128, true, true);
        }
    for (int slot = 0; slot < s->GetNumSeqs(); ++slot)
        for (int f = 0; f < s->GetNumFrames(slot); ++f)
            store.Release(s->GetFrame(slot, f));
    delete s;
    return 0;
}
