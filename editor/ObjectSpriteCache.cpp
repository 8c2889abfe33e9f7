#include "ObjectSpriteCache.h"

#include "Assert.h"
#include "CSprite.h"
#include "CoreTypes.h"
#include "Error.h"
#include "ObjectType.h"
#include "ResourceManager.h"

#include <string>
#include <vector>

namespace {

const unsigned int kNumFlagPlayers = 8;

const char *const akFlagSpriteName[kNumFlagPlayers] = {"af00e.def", "af01e.def", "af02e.def", "af03e.def",
                                                       "af04e.def", "af05e.def", "af06e.def", "af07e.def"};

// Indexed by the template's image number; null where nothing is loaded yet.
std::vector<const CSprite *> &apObjectSprite()
{
    static std::vector<const CSprite *> s_cache;
    return s_cache;
}

TArray<const CSprite *, kNumFlagPlayers> &apHeroFlagSprite()
{
    static TArray<const CSprite *, kNumFlagPlayers> s_cache(nullptr);
    return s_cache;
}

void dispose(const CSprite *pSprite)
{
    // The cache holds the reference the getter gave it; giving it back is
    // the only change it makes to the sprite.
    ResourceManager::Dispose(const_cast<CSprite *>(pSprite));
}

std::string unableToLoad(const char *what, const std::string &name)
{
    return std::string("Unable to load ") + what + " sprite:  \"" + name + "\".";
}

// Releases both caches when the process ends through exit().
class TInitializer {
public:
    ~TInitializer() { releaseObjectSprites(); }
};

} // namespace

// ---------------------------------------------------------------------------

TObjectSpritePtr::TObjectSpritePtr(const TObjectType &objectType)
    : _m_objectType(objectType), _m_pSprite(_lockSprite(objectType))
{
}

TObjectSpritePtr::~TObjectSpritePtr()
{
    if (_m_pSprite != nullptr)
        _unlockSprite(_m_objectType);
}

const CSprite *TObjectSpritePtr::_lockSprite(const TObjectType &objectType)
{
    std::vector<const CSprite *> &cache = apObjectSprite();
    const unsigned int n = objectType.getImageNum();
    if (n >= cache.size())
        cache.resize(static_cast<size_t>(n) + 1, nullptr);
    if (cache[n] == nullptr) {
        const std::string name = objectType.getImageName();
        cache[n] = ResourceManager::GetSprite(name.c_str());
        if (cache[n] == nullptr)
            throw TRuntimeError("ObjectSpriteCache", __LINE__, unableToLoad("object", name));
    }
    return cache[n];
}

void TObjectSpritePtr::_unlockSprite(const TObjectType &objectType)
{
    const std::vector<const CSprite *> &cache = apObjectSprite();
    const unsigned int n = objectType.getImageNum();
    CV_ASSERT(n < cache.size());
    CV_ASSERT(cache[n] != nullptr);
}

// ---------------------------------------------------------------------------

THeroFlagSpritePtr::THeroFlagSpritePtr(TPlayer player) : _m_player(player), _m_pSprite(_lockSprite(player)) {}

THeroFlagSpritePtr::~THeroFlagSpritePtr()
{
    if (_m_pSprite != nullptr)
        _unlockSprite(_m_player);
}

const char *THeroFlagSpritePtr::getSpriteName(TPlayer player)
{
    CV_ASSERT(player >= 0 && player < static_cast<int>(kNumFlagPlayers));
    return akFlagSpriteName[player];
}

const CSprite *THeroFlagSpritePtr::_lockSprite(TPlayer player)
{
    CV_ASSERT(player >= 0 && player < static_cast<int>(kNumFlagPlayers));
    const CSprite *&entry = apHeroFlagSprite()[player];
    if (entry == nullptr) {
        entry = ResourceManager::GetSprite(akFlagSpriteName[player]);
        if (entry == nullptr)
            throw TRuntimeError("ObjectSpriteCache", __LINE__, unableToLoad("flag", akFlagSpriteName[player]));
    }
    return entry;
}

void THeroFlagSpritePtr::_unlockSprite(TPlayer player)
{
    CV_ASSERT(player >= 0 && player < static_cast<int>(kNumFlagPlayers));
    CV_ASSERT(apHeroFlagSprite()[player] != nullptr);
}

// ---------------------------------------------------------------------------

void initializeObjectSprites()
{
    // Constructed by the first call; its destructor runs among the exit
    // handlers. The caches are made first, so that they are destroyed after
    // it has released them.
    apObjectSprite();
    apHeroFlagSprite();
    static TInitializer s_initializer;
    (void)s_initializer;
}

void releaseObjectSprites()
{
    for (const CSprite *&pFlag : apHeroFlagSprite()) {
        if (pFlag != nullptr)
            dispose(pFlag);
        pFlag = nullptr;
    }
    std::vector<const CSprite *> &cache = apObjectSprite();
    for (const CSprite *pSprite : cache)
        if (pSprite != nullptr)
            dispose(pSprite);
    std::vector<const CSprite *>().swap(cache);
}

unsigned int getObjectSpriteCacheSize()
{
    return static_cast<unsigned int>(apObjectSprite().size());
}

bool isObjectSpriteCached(unsigned int imageNum)
{
    return imageNum < apObjectSprite().size() && apObjectSprite()[imageNum] != nullptr;
}
