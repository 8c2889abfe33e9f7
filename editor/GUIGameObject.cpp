#include "GUIGameObject.h"

#include "GUIGameObjectClasses.h"
#include "ObjectSpriteCache.h"

#include "Assert.h"
#include "CSprite.h"
#include "Error.h"
#include "ResourceManager.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace guiobjects;

namespace {

// ---------------------------------------------------------------------------
// Sprite drawing

// The rectangle of the picture a drawing may change: the target's clip,
// cut to the picture.
struct TClip {
    int left, top, right, bottom;
};

TClip getDestClipRect(const TObjectDrawTarget &dest)
{
    CV_ASSERT(dest.pixels != nullptr);
    CV_ASSERT(dest.clipRight >= dest.clipLeft && dest.clipBottom >= dest.clipTop);
    TClip c;
    c.left = std::max(dest.clipLeft, 0);
    c.top = std::max(dest.clipTop, 0);
    c.right = std::min(dest.clipRight, dest.width);
    c.bottom = std::min(dest.clipBottom, dest.height);
    return c;
}

void checkZoom(TZoom zoom)
{
    CV_ASSERT(zoom >= 0 && zoom < kNumZooms);
}

// The frame of sequence 0 shown for the counter, (frame + offset) mod n,
// taken modulo the cycle first so that no counter overflows; false when
// the sequence has no frame.
bool spriteFrame(const CSprite *pSprite, unsigned int frame, unsigned int animOffset, unsigned int *pFrame)
{
    const int n = pSprite->GetNumFrames(0);
    if (n <= 0)
        return false;
    const unsigned int cycle = static_cast<unsigned int>(n);
    *pFrame = (frame % cycle + animOffset % cycle) % cycle;
    return true;
}

// What one drawing of a sprite area needs.
struct TSpriteArea {
    long long srcX, srcY, width, height; // source rectangle, in pixels of the zoom
    long long x, y;                      // picture pixel of its top-left corner
};

TSpriteArea wholeSprite(const CSprite *pSprite, int x, int y, TZoom zoom)
{
    const unsigned int shift = akZoomTraits[zoom].m_scaleShift;
    const long long w = pSprite->GetWidth() >> shift, h = pSprite->GetHeight() >> shift;
    return TSpriteArea{0, 0, w, h, x - w + 1LL, y - h + 1LL};
}

TSpriteArea spriteCell(const CSprite *pSprite, unsigned int cellX, unsigned int cellY, int x, int y, TZoom zoom)
{
    const unsigned int shift = akZoomTraits[zoom].m_scaleShift;
    const long long w = pSprite->GetWidth() >> shift, h = pSprite->GetHeight() >> shift;
    const long long c = akZoomTraits[zoom].m_tileSize;
    return TSpriteArea{w - c * (cellX + 1LL), h - c * (cellY + 1LL), c, c, x - c + 1LL, y - c + 1LL};
}

// Cuts the area to the clip (shifting source and destination together,
// which draws the same pixels), so that every value handed to the drawers
// is small whatever sizes the sprite and the cell numbers hold. False when
// nothing of it is inside the clip.
bool clipArea(TSpriteArea &a, const TClip &clip)
{
    if (a.width <= 0 || a.height <= 0)
        return false;
    long long cut = clip.left - a.x;
    if (cut > 0) {
        a.srcX += cut;
        a.x += cut;
        a.width -= cut;
    }
    cut = clip.top - a.y;
    if (cut > 0) {
        a.srcY += cut;
        a.y += cut;
        a.height -= cut;
    }
    a.width = std::min(a.width, clip.right - a.x);
    a.height = std::min(a.height, clip.bottom - a.y);
    return a.width > 0 && a.height > 0;
}

enum TSpriteLayer { eSpriteBody, eSpriteShadow };

// Draws area of the sprite's frame for the counter with the zoom's object
// drawer (flag pixels in flagColour, 0 leaving them undrawn) or its shadow
// drawer.
void drawSpriteArea(const CSprite *pSprite, unsigned int frame, unsigned int animOffset, TSpriteArea area,
                    const TObjectDrawTarget &dest, TZoom zoom, TSpriteLayer layer, unsigned short flagColour)
{
    const TClip clip = getDestClipRect(dest);
    unsigned int f;
    if (!spriteFrame(pSprite, frame, animOffset, &f) || !clipArea(area, clip))
        return;
    uint16_t *pOrigin = reinterpret_cast<uint16_t *>(reinterpret_cast<unsigned char *>(dest.pixels) +
                                                     static_cast<long>(clip.top) * dest.pitch) +
                        clip.left;
    const TZoomTraits &traits = akZoomTraits[zoom];
    const int srcX = static_cast<int>(area.srcX), srcY = static_cast<int>(area.srcY);
    const unsigned int w = static_cast<unsigned int>(area.width), h = static_cast<unsigned int>(area.height);
    const int x = static_cast<int>(area.x - clip.left), y = static_cast<int>(area.y - clip.top);
    const unsigned int clipW = static_cast<unsigned int>(clip.right - clip.left);
    const unsigned int clipH = static_cast<unsigned int>(clip.bottom - clip.top);
    const unsigned int pitch = static_cast<unsigned int>(dest.pitch);
    if (layer == eSpriteShadow)
        traits.m_pfnDrawAdvObjShadow(pSprite, f, srcX, srcY, w, h, x, y, pOrigin, clipW, clipH, pitch);
    else
        traits.m_pfnDrawAdvObj(pSprite, f, srcX, srcY, w, h, x, y, pOrigin, clipW, clipH, pitch, flagColour);
}

void drawSprite(const CSprite *pSprite, unsigned int frame, unsigned int animOffset, const TObjectDrawTarget &dest,
                int x, int y, TZoom zoom, TSpriteLayer layer = eSpriteBody, unsigned short flagColour = 0)
{
    CV_ASSERT(pSprite != nullptr);
    checkZoom(zoom);
    drawSpriteArea(pSprite, frame, animOffset, wholeSprite(pSprite, x, y, zoom), dest, zoom, layer, flagColour);
}

void drawSpriteCell(const CSprite *pSprite, unsigned int frame, unsigned int animOffset, unsigned int cellX,
                    unsigned int cellY, const TObjectDrawTarget &dest, int x, int y, TZoom zoom,
                    TSpriteLayer layer = eSpriteBody, unsigned short flagColour = 0)
{
    CV_ASSERT(pSprite != nullptr);
    checkZoom(zoom);
    drawSpriteArea(pSprite, frame, animOffset, spriteCell(pSprite, cellX, cellY, x, y, zoom), dest, zoom, layer,
                   flagColour);
}

// Whether the point hits a visible pixel of the sprite's frame for the
// counter: a stored value above 4 (0 is transparent, 1 to 4 are shadow).
bool hitTestSprite(const CSprite *pSprite, unsigned int frame, unsigned int animOffset, int dx, int dy, TZoom zoom)
{
    CV_ASSERT(pSprite != nullptr);
    checkZoom(zoom);
    unsigned int f;
    if (!spriteFrame(pSprite, frame, animOffset, &f))
        return false;
    const CSpriteFrame *pFrame = pSprite->GetFrame(0, static_cast<int>(f));
    CV_ASSERT(pFrame != nullptr);
    const unsigned int shift = akZoomTraits[zoom].m_scaleShift;
    const long long scale = 1LL << shift;
    const long long w = pSprite->GetWidth() >> shift, h = pSprite->GetHeight() >> shift;
    const long long col = (w - dx - 1) * scale, row = (h - dy - 1) * scale;
    if (col < 0 || row < 0 || col >= pFrame->GetWidth() || row >= pFrame->GetHeight())
        return false;
    const unsigned char value = static_cast<unsigned char>(pFrame->GetPixel(static_cast<int>(col), static_cast<int>(row)));
    return value > 4;
}

bool hasSeveralFrames(const CSprite *pSprite)
{
    return pSprite->GetNumFrames(0) > 1;
}

void logWarning(const char *text)
{
    std::fprintf(stderr, "** WARNING **: %s\n", text);
}

// ---------------------------------------------------------------------------
// Mini map

// The object types whose blocked cells show the terrain's second colour.
class TMiniMapTypeFlags : public std::bitset<165> {
public:
    TMiniMapTypeFlags()
    {
        static const int akTypes[] = {116, 118, 119, 121, 123, 126, 128, 131, 133, 134, 135,
                                      137, 148, 149, 152, 153, 154, 155, 158, 159, 160};
        for (int type : akTypes)
            set(type);
    }
};

void checkTerrain(TTerrainType terrain)
{
    CV_ASSERT(terrain >= 0 && terrain < kNumTerrainTypes);
}

// ---------------------------------------------------------------------------
// Town pictures

const int kNumTownSpriteTypes = kNumTownTypes + 1; // the last is the random town
enum TTownPicture { eTownPicture = 0, eCastlePicture = 1, eCapitolPicture = 2 };

const char *const akTownSpriteName[kNumTownSpriteTypes][3] = {
    {"avccast0.def", "avccasx0.def", "avccasz0.def"}, {"avcramp0.def", "avcramx0.def", "avcramz0.def"},
    {"avctowr0.def", "avctowx0.def", "avctowz0.def"}, {"avcinft0.def", "avcinfx0.def", "avcinfz0.def"},
    {"avcnecr0.def", "avcnecx0.def", "avcnecz0.def"}, {"avcdung0.def", "avcdunx0.def", "avcdunz0.def"},
    {"avcstro0.def", "avcstrx0.def", "avcstrz0.def"}, {"avcftrt0.def", "avcftrx0.def", "avcforz0.def"},
    {"avcrand0.def", "avcranx0.def", "avcranz0.def"}};

const char *const akTownPictureWord[3] = {"town", "castle", "capitol"};

struct TTownSprites {
    TResourcePtr<CSprite> ap[kNumTownSpriteTypes][3];
};

TTownSprites *s_pTownSprites = nullptr;

void releaseTownSpritesAtExit()
{
    releaseTownSprites();
}

const CSprite *townSprite(int townType, TTownPicture picture)
{
    if (s_pTownSprites == nullptr) {
        static bool s_bRegistered = false;
        if (!s_bRegistered) {
            std::atexit(&releaseTownSpritesAtExit);
            s_bRegistered = true;
        }
        s_pTownSprites = new TTownSprites;
    }
    CV_ASSERT(townType >= 0 && townType < kNumTownSpriteTypes);
    TResourcePtr<CSprite> &entry = s_pTownSprites->ap[townType][picture];
    if (entry.get() == nullptr) {
        const char *name = akTownSpriteName[townType][picture];
        TResourcePtr<CSprite> pSprite(ResourceManager::GetSprite(name));
        if (pSprite.get() == nullptr)
            throw TRuntimeError("GUIGameObject", __LINE__,
                                std::string("Unable to load ") + akTownPictureWord[picture] + " sprite:  \"" + name +
                                    "\".");
        entry = pSprite;
    }
    return entry.get();
}

} // namespace

void releaseTownSprites()
{
    delete s_pTownSprites;
    s_pTownSprites = nullptr;
}

// ---------------------------------------------------------------------------
// TGUIGameObject

TGUIGameObject::TGUIGameObject(const TObjectType &objectType)
    : TGameObject(objectType), _m_animOffset(static_cast<uint8_t>(std::rand() & 0xff))
{
}

TGUIGameObject::TGUIGameObject(const TGUIGameObject &other) : TGameObject(other), _m_animOffset(other._m_animOffset) {}

TGUIGameObject::~TGUIGameObject() {}

bool TGUIGameObject::edit(TEditContext *pEditContext, unsigned int objID)
{
    CV_ASSERT(pEditContext != nullptr);
    // The generic editor only tells the user that there is nothing to edit.
    const bool bChanged = pEditContext->onEditProperties(static_cast<TGameObject *>(this), objID);
    CV_ASSERT(!bChanged);
    return bChanged;
}

void TGUIGameObject::draw(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TObjectSpritePtr pSprite(getObjectType());
    drawSprite(pSprite.get(), frame, _m_animOffset, dest, x, y, zoom);
}

void TGUIGameObject::drawShadow(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TObjectSpritePtr pSprite(getObjectType());
    drawSprite(pSprite.get(), frame, _m_animOffset, dest, x, y, zoom, eSpriteShadow);
}

void TGUIGameObject::drawCell(unsigned int frame, unsigned int cellX, unsigned int cellY,
                              const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TObjectSpritePtr pSprite(getObjectType());
    drawSpriteCell(pSprite.get(), frame, _m_animOffset, cellX, cellY, dest, x, y, zoom);
}

void TGUIGameObject::drawCellShadow(unsigned int frame, unsigned int cellX, unsigned int cellY,
                                    const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TObjectSpritePtr pSprite(getObjectType());
    drawSpriteCell(pSprite.get(), frame, _m_animOffset, cellX, cellY, dest, x, y, zoom, eSpriteShadow);
}

bool TGUIGameObject::hitTest(unsigned int frame, int dx, int dy, TZoom zoom) const
{
    TObjectSpritePtr pSprite(getObjectType());
    return hitTestSprite(pSprite.get(), frame, _m_animOffset, dx, dy, zoom);
}

TColor TGUIGameObject::miniMapColor(TTerrainType terrain) const
{
    checkTerrain(terrain);
    static const TMiniMapTypeFlags s_flags;
    const int type = getType();
    const bool bSecond = type >= 0 && static_cast<size_t>(type) < s_flags.size() && s_flags[type];
    return bSecond ? akTerrainColors[terrain].m_second : akTerrainColors[terrain].m_first;
}

bool TGUIGameObject::isAnimated() const
{
    TObjectSpritePtr pSprite(getObjectType());
    return hasSeveralFrames(pSprite.get());
}

bool TGUIGameObject::isOwnable() const
{
    return false;
}

// ---------------------------------------------------------------------------

namespace guiobjects {

TColor ownerColor(TPlayer owner)
{
    CV_ASSERT(owner >= ePlayerNone && owner < kNumPlayers);
    return akPlayerColor[owner + 1];
}

void drawOwnedSprite(const TGameObject &object, TPlayer owner, unsigned int frame, const TObjectDrawTarget &dest,
                     int x, int y, TZoom zoom, unsigned int animOffset)
{
    TObjectSpritePtr pSprite(object.getObjectType());
    drawSprite(pSprite.get(), frame, animOffset, dest, x, y, zoom, eSpriteBody, ownerColor(owner));
}

void drawOwnedSpriteCell(const TGameObject &object, TPlayer owner, unsigned int frame, unsigned int cellX,
                         unsigned int cellY, const TObjectDrawTarget &dest, int x, int y, TZoom zoom,
                         unsigned int animOffset)
{
    TObjectSpritePtr pSprite(object.getObjectType());
    drawSpriteCell(pSprite.get(), frame, animOffset, cellX, cellY, dest, x, y, zoom, eSpriteBody, ownerColor(owner));
}

// ---------------------------------------------------------------------------
// TGUISpecializedObject

void TGUISpecializedObject::draw(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    checkZoom(zoom);
    drawSpriteImpl(frame, dest, x, y, zoom);
    if (isCustomized())
        logWarning("NO CHECK MARK.");
}

void TGUISpecializedObject::drawCell(unsigned int frame, unsigned int cellX, unsigned int cellY,
                                     const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    drawSpriteCellImpl(frame, cellX, cellY, dest, x, y, zoom);
    if (cellX == 0 && cellY == 0 && isCustomized())
        logWarning("NO CHECK MARK.");
}

bool TGUISpecializedObject::hitTest(unsigned int frame, int dx, int dy, TZoom zoom) const
{
    if (hitTestSpriteImpl(frame, dx, dy, zoom))
        return true;
    if (isCustomized())
        logWarning("GUIGameObject:601 (hitTest()) not fully implemented.");
    return false;
}

void TGUISpecializedObject::drawSpriteImpl(unsigned int frame, const TObjectDrawTarget &dest, int x, int y,
                                           TZoom zoom) const
{
    TGUIGameObject::draw(frame, dest, x, y, zoom);
}

void TGUISpecializedObject::drawSpriteCellImpl(unsigned int frame, unsigned int cellX, unsigned int cellY,
                                               const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TGUIGameObject::drawCell(frame, cellX, cellY, dest, x, y, zoom);
}

bool TGUISpecializedObject::hitTestSpriteImpl(unsigned int frame, int dx, int dy, TZoom zoom) const
{
    return TGUIGameObject::hitTest(frame, dx, dy, zoom);
}

// ---------------------------------------------------------------------------
// Abandoned mines and generators

TColor TGUIAbandonedMine::miniMapColor(TTerrainType terrain) const
{
    checkTerrain(terrain);
    return akPlayerColor[0];
}

bool TGUIGenerator::edit(TEditContext *pEditContext, unsigned int objID)
{
    if (_isOwnable())
        return TGUIOwnableSpecializedObject<TGenerator>::edit(pEditContext, objID);
    return TGUIGameObject::edit(pEditContext, objID);
}

TColor TGUIGenerator::miniMapColor(TTerrainType terrain) const
{
    if (_isOwnable())
        return TGUIOwnableSpecializedObject<TGenerator>::miniMapColor(terrain);
    return TGUIGameObject::miniMapColor(terrain);
}

// ---------------------------------------------------------------------------
// Heroes

TPlayer TGUIHeroBase::_getFlagOwner() const
{
    const TPlayer owner = _getPHero()->getOwner();
    CV_ASSERT(owner >= ePlayerNone && owner < kNumPlayers);
    return owner;
}

void TGUIHeroBase::drawShadow(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TGUIGameObject::drawShadow(frame, dest, x, y, zoom);
    const TPlayer owner = _getFlagOwner();
    if (owner == ePlayerNone)
        return;
    THeroFlagSpritePtr pFlag(owner);
    drawSprite(pFlag.get(), frame, getAnimOffset(), dest, x, y, zoom, eSpriteShadow);
}

void TGUIHeroBase::drawCellShadow(unsigned int frame, unsigned int cellX, unsigned int cellY,
                                  const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TGUIGameObject::drawCellShadow(frame, cellX, cellY, dest, x, y, zoom);
    const TPlayer owner = _getFlagOwner();
    if (owner == ePlayerNone)
        return;
    THeroFlagSpritePtr pFlag(owner);
    drawSpriteCell(pFlag.get(), frame, getAnimOffset(), cellX, cellY, dest, x, y, zoom, eSpriteShadow);
}

TColor TGUIHeroBase::miniMapColor(TTerrainType terrain) const
{
    checkTerrain(terrain);
    return ownerColor(_getFlagOwner());
}

bool TGUIHeroBase::isAnimated() const
{
    if (TGUIGameObject::isAnimated())
        return true;
    const TPlayer owner = _getFlagOwner();
    if (owner == ePlayerNone)
        return false;
    THeroFlagSpritePtr pFlag(owner);
    return hasSeveralFrames(pFlag.get());
}

void TGUIHeroBase::drawSpriteImpl(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TGUIGameObject::draw(frame, dest, x, y, zoom);
    const TPlayer owner = _getFlagOwner();
    if (owner == ePlayerNone)
        return;
    THeroFlagSpritePtr pFlag(owner);
    drawSprite(pFlag.get(), frame, getAnimOffset(), dest, x, y, zoom);
}

void TGUIHeroBase::drawSpriteCellImpl(unsigned int frame, unsigned int cellX, unsigned int cellY,
                                      const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    TGUIGameObject::drawCell(frame, cellX, cellY, dest, x, y, zoom);
    const TPlayer owner = _getFlagOwner();
    if (owner == ePlayerNone)
        return;
    THeroFlagSpritePtr pFlag(owner);
    drawSpriteCell(pFlag.get(), frame, getAnimOffset(), cellX, cellY, dest, x, y, zoom);
}

bool TGUIHeroBase::hitTestSpriteImpl(unsigned int frame, int dx, int dy, TZoom zoom) const
{
    if (TGUIGameObject::hitTest(frame, dx, dy, zoom))
        return true;
    const TPlayer owner = _getFlagOwner();
    if (owner == ePlayerNone)
        return false;
    THeroFlagSpritePtr pFlag(owner);
    return hitTestSprite(pFlag.get(), frame, getAnimOffset(), dx, dy, zoom);
}



// ---------------------------------------------------------------------------
// Towns

bool TGUITown::_hasCapitol() const
{
    return getBuildingStates()[2].getBBuilt();
}

bool TGUITown::_hasCastle() const
{
    return getBuildingStates()[3].getBBuilt();
}

const CSprite *TGUITown::_getPSprite() const
{
    const TTownPicture picture = _hasCapitol() ? eCapitolPicture : _hasCastle() ? eCastlePicture : eTownPicture;
    return townSprite(getTownType(), picture);
}


void TGUITown::drawShadow(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    drawSprite(_getPSprite(), frame, getAnimOffset(), dest, x, y, zoom, eSpriteShadow);
}

void TGUITown::drawCellShadow(unsigned int frame, unsigned int cellX, unsigned int cellY,
                              const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    drawSpriteCell(_getPSprite(), frame, getAnimOffset(), cellX, cellY, dest, x, y, zoom, eSpriteShadow);
}

TColor TGUITown::miniMapColor(TTerrainType terrain) const
{
    checkTerrain(terrain);
    return ownerColor(getOwner());
}

bool TGUITown::isAnimated() const
{
    return hasSeveralFrames(_getPSprite());
}

void TGUITown::drawSpriteImpl(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    drawSprite(_getPSprite(), frame, getAnimOffset(), dest, x, y, zoom, eSpriteBody, ownerColor(getOwner()));
}

void TGUITown::drawSpriteCellImpl(unsigned int frame, unsigned int cellX, unsigned int cellY,
                                  const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const
{
    drawSpriteCell(_getPSprite(), frame, getAnimOffset(), cellX, cellY, dest, x, y, zoom, eSpriteBody,
                   ownerColor(getOwner()));
}

bool TGUITown::hitTestSpriteImpl(unsigned int frame, int dx, int dy, TZoom zoom) const
{
    return hitTestSprite(_getPSprite(), frame, getAnimOffset(), dx, dy, zoom);
}

} // namespace guiobjects
