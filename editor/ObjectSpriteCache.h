#ifndef CV_EDITOR_OBJECTSPRITECACHE_H
#define CV_EDITOR_OBJECTSPRITECACHE_H

// The sprites of object templates and the hero flag sprites of the players,
// each fetched from the resource manager by the first drawing that needs it
// and then kept for the rest of the run. The handles below are made as
// locals for one drawing or one hit test; they count nothing: the cache
// holds exactly one resource manager reference per loaded sprite, whatever
// number of handles exist, and unlocking never releases anything.
//
//   TObjectSpritePtr pSprite(obj.getObjectType());   // loads on first use
//   pSprite->GetNumFrames(0);
//
// A sprite that cannot be loaded (not even as the archive's default sprite)
// throws TRuntimeError from the handle's constructor; the entry stays empty,
// so the next handle tries again.

#include "ObjectRules.h"

class CSprite;
class TObjectType;

class TObjectSpritePtr {
public:
    explicit TObjectSpritePtr(const TObjectType &objectType);
    ~TObjectSpritePtr();

    TObjectSpritePtr(const TObjectSpritePtr &) = delete;
    TObjectSpritePtr &operator=(const TObjectSpritePtr &) = delete;

    const CSprite *get() const { return _m_pSprite; }
    const CSprite *operator->() const { return _m_pSprite; }

    // The cached sprite of the template's image, loaded when it is not yet;
    // never null.
    static const CSprite *_lockSprite(const TObjectType &objectType);
    // Asserts that the template's image is loaded; nothing else.
    static void _unlockSprite(const TObjectType &objectType);

private:
    const TObjectType &_m_objectType;
    const CSprite *_m_pSprite;
};

class THeroFlagSpritePtr {
public:
    // player: 0..7.
    explicit THeroFlagSpritePtr(TPlayer player);
    ~THeroFlagSpritePtr();

    THeroFlagSpritePtr(const THeroFlagSpritePtr &) = delete;
    THeroFlagSpritePtr &operator=(const THeroFlagSpritePtr &) = delete;

    const CSprite *get() const { return _m_pSprite; }
    const CSprite *operator->() const { return _m_pSprite; }

    static const CSprite *_lockSprite(TPlayer player);
    static void _unlockSprite(TPlayer player);

    // The archive member of the player's flag: "af00e.def" .. "af07e.def".
    static const char *getSpriteName(TPlayer player);

private:
    TPlayer _m_player;
    const CSprite *_m_pSprite;
};

// Called once during start-up: makes sure the cached sprites go back to the
// resource manager when the process ends through exit(). Loads nothing;
// later calls do nothing.
void initializeObjectSprites();

// Hands every cached sprite back to the resource manager and empties both
// caches (what happens at exit). For whoever reopens the game's archives in
// one run, such as the tests: the next lock loads afresh. No handle may be
// alive.
void releaseObjectSprites();

// The object cache's number of entries and whether entry n holds a sprite.
unsigned int getObjectSpriteCacheSize();
bool isObjectSpriteCached(unsigned int imageNum);

#endif
