#ifndef CV_TESTS_SUPPORT_SPRITEFRAMESTORE_H
#define CV_TESTS_SUPPORT_SPRITEFRAMESTORE_H

// Test helper (header only, no test framework, so fuzz targets use it too):
// a sprite frame cache of our own, counting references like the resource
// manager's. Frames whose last reference goes are deleted; frames still held
// when the store goes are left alone, so a leak stays visible to the leak
// checker (a test that wants them freed deletes them itself).

#include "CSprite.h"

#include <map>
#include <string>

class TMapFrameStore : public TSpriteFrameStore {
public:
    CSpriteFrame *Find(const char *name) override
    {
        auto it = frames.find(name);
        if (it == frames.end())
            return nullptr;
        it->second->AddRef();
        return it->second;
    }
    void Add(CSpriteFrame *frame) override
    {
        frames[frame->get_Name()] = frame;
        frame->AddRef();
    }
    void Release(CSpriteFrame *frame) override
    {
        if (frame->Release() == 0) {
            frames.erase(frame->get_Name());
            delete frame;
        }
    }
    // Gives back one reference per frame of every valid slot (what the
    // resource manager does when a sprite goes).
    void releaseSprite(const CSprite &s)
    {
        for (int slot = 0; slot < s.GetNumSeqs(); ++slot)
            for (int i = 0; i < s.GetNumFrames(slot); ++i)
                Release(s.GetFrame(slot, i));
    }
    std::map<std::string, CSpriteFrame *> frames;
};

#endif
