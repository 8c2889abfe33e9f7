#ifndef CV_TESTS_SUPPORT_SPRITEFRAMESTORE_H
#define CV_TESTS_SUPPORT_SPRITEFRAMESTORE_H

// Test helper (header only, no test framework, so fuzz targets use it too):
// a sprite frame cache of our own, counting references like the resource
// manager's. Frames whose last reference goes are deleted; frames still held
// when the store goes are left alone, so a leak stays visible to the leak
// checker (a test that wants them freed deletes them itself).

#include "CSprite.h"
#include "Error.h"

#include <iterator>
#include <map>
#include <set>
#include <string>

// Like the manager, it keeps other names for a frame (AddName), which go with
// the frame, and a name may stand for a resource that is no frame (taken):
// looking it up throws, as the manager's store does.
class TMapFrameStore : public TSpriteFrameStore {
public:
    CSpriteFrame *Find(const char *name) override
    {
        if (taken.count(name))
            throw TRuntimeError("TMapFrameStore", __LINE__, std::string("frame name taken: ") + name);
        auto it = frames.find(name);
        if (it == frames.end()) {
            it = aliases.find(name);
            if (it == aliases.end())
                return nullptr;
        }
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
            for (auto it = aliases.begin(); it != aliases.end();)
                it = it->second == frame ? aliases.erase(it) : std::next(it);
            delete frame;
        }
    }
    void AddName(CSpriteFrame *frame, const char *name) override
    {
        if (!frames.count(name) && !aliases.count(name) && !taken.count(name))
            aliases[name] = frame;
        frame->AddRef();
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
    std::map<std::string, CSpriteFrame *> aliases; // other names of frames held
    std::set<std::string> taken;                   // names of resources that are no frames
};

#endif
