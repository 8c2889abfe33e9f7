#ifndef CV_EDITOR_GUIGAMEOBJECTCLASSES_H
#define CV_EDITOR_GUIGAMEOBJECTCLASSES_H

// The editor's class of every kind of map object (private to the GUI object
// and factory units; everyone else knows them as TGUIGameObject). Each
// derives from its model class and from TGUIGameObject, and has three
// constructors: from the template and the kind's creation arguments, from
// the template, a record stream and its format version (the model part
// reads its record), and the copy constructor, which keeps the animation
// offset. clone() copies the object into memory from the given allocator.

#include "BlackBox.h"
#include "GUIGameObject.h"
#include "Hero.h"
#include "ObjectFactoryOf.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "SeersHut.h"
#include "Town.h"

#include "Assert.h"

#include <new>
#include <utility>

namespace guiobjects {

typedef void *(*TAllocator)(unsigned int);

// Objects are built in memory from the map's allocator.
using ::constructWithAllocator;

// Opens the editor of model class T for the object (the context not null).
template <class T>
bool editAs(TGUIGameObject::TEditContext *pEditContext, T *pObj, unsigned int objID)
{
    CV_ASSERT(pEditContext != nullptr);
    return pEditContext->onEditProperties(pObj, objID);
}

// The copy of a GUI object of class G, as clone() gives it.
#define CV_GUI_OBJECT_CLONE(G)                                                                                  \
    TGameObject *clone(TAllocator pfnAllocator) const override                                                 \
    {                                                                                                          \
        return constructWithAllocator<G>(pfnAllocator, *this);                                                 \
    }

// ---------------------------------------------------------------------------
class TGUIGenericObject : public TGenericObject, public TGUIGameObject {
public:
    template <class... A>
    explicit TGUIGenericObject(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), TGenericObject(objectType, std::forward<A>(args)...), TGUIGameObject(objectType)
    {
    }
    TGUIGenericObject(const TGUIGenericObject &other) = default;
    CV_GUI_OBJECT_CLONE(TGUIGenericObject)
};

// The base of every GUI class but the generic one: the object's sprite is
// drawn and hit-tested through the three Impl operations, and a customized
// object logs what it would show (no mark is drawn for it).
class TGUISpecializedObject : public TGUIGameObject {
public:
    void draw(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const override;
    void drawCell(unsigned int frame, unsigned int cellX, unsigned int cellY, const TObjectDrawTarget &dest, int x,
                  int y, TZoom zoom) const override;
    bool hitTest(unsigned int frame, int dx, int dy, TZoom zoom) const override;

    virtual void drawSpriteImpl(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const;
    virtual void drawSpriteCellImpl(unsigned int frame, unsigned int cellX, unsigned int cellY,
                                    const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const;
    virtual bool hitTestSpriteImpl(unsigned int frame, int dx, int dy, TZoom zoom) const;

protected:
    explicit TGUISpecializedObject(const TObjectType &objectType) : TGameObject(objectType), TGUIGameObject(objectType) {}
    TGUISpecializedObject(const TGUISpecializedObject &other) = default;
};

template <class T>
class TGUIStandardSpecializedObject : public T, public TGUISpecializedObject {
public:
    template <class... A>
    explicit TGUIStandardSpecializedObject(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), T(objectType, std::forward<A>(args)...), TGUISpecializedObject(objectType)
    {
    }
    TGUIStandardSpecializedObject(const TGUIStandardSpecializedObject &other) = default;
    CV_GUI_OBJECT_CLONE(TGUIStandardSpecializedObject)

    bool edit(TEditContext *pEditContext, unsigned int objID) override
    {
        return editAs<T>(pEditContext, this, objID);
    }
};

// The owner's colour of a flaggable object or town: index owner + 1 of the
// player colours (asserted -1..7).
TColor ownerColor(TPlayer owner);
// The flag colour drawn for a sprite's flag pixels.
void drawOwnedSprite(const TGameObject &object, TPlayer owner, unsigned int frame, const TObjectDrawTarget &dest,
                     int x, int y, TZoom zoom, unsigned int animOffset);
void drawOwnedSpriteCell(const TGameObject &object, TPlayer owner, unsigned int frame, unsigned int cellX,
                         unsigned int cellY, const TObjectDrawTarget &dest, int x, int y, TZoom zoom,
                         unsigned int animOffset);

template <class T>
class TGUIOwnableSpecializedObject : public T, public TGUISpecializedObject {
public:
    template <class... A>
    explicit TGUIOwnableSpecializedObject(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), T(objectType, std::forward<A>(args)...), TGUISpecializedObject(objectType)
    {
    }
    TGUIOwnableSpecializedObject(const TGUIOwnableSpecializedObject &other) = default;
    CV_GUI_OBJECT_CLONE(TGUIOwnableSpecializedObject)

    bool edit(TEditContext *pEditContext, unsigned int objID) override
    {
        return editAs<T>(pEditContext, this, objID);
    }
    TColor miniMapColor(TTerrainType terrain) const override
    {
        CV_ASSERT(terrain >= 0 && terrain < kNumTerrainTypes);
        return ownerColor(this->getOwner());
    }
    bool isOwnable() const override { return true; }
    void drawSpriteImpl(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const override
    {
        drawOwnedSprite(*this, this->getOwner(), frame, dest, x, y, zoom, getAnimOffset());
    }
    void drawSpriteCellImpl(unsigned int frame, unsigned int cellX, unsigned int cellY,
                            const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const override
    {
        drawOwnedSpriteCell(*this, this->getOwner(), frame, cellX, cellY, dest, x, y, zoom, getAnimOffset());
    }
};

// Abandoned mines: drawn like any standard object, but they count as owned
// (by nobody) on the mini map.
class TGUIAbandonedMine : public TGUIStandardSpecializedObject<TAbandonedMine> {
public:
    template <class... A>
    explicit TGUIAbandonedMine(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), TGUIStandardSpecializedObject<TAbandonedMine>(objectType, std::forward<A>(args)...)
    {
    }
    TGUIAbandonedMine(const TGUIAbandonedMine &other) = default;
    CV_GUI_OBJECT_CLONE(TGUIAbandonedMine)

    TColor miniMapColor(TTerrainType terrain) const override;
    bool isOwnable() const override { return true; }
};

// Creature generators: only the kinds that can be owned count as owned and
// open the flaggable-object editor; every kind draws with its owner's colour
// (the no-owner colour for kinds nobody can own).
class TGUIGenerator : public TGUIOwnableSpecializedObject<TGenerator> {
public:
    template <class... A>
    explicit TGUIGenerator(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), TGUIOwnableSpecializedObject<TGenerator>(objectType, std::forward<A>(args)...)
    {
    }
    TGUIGenerator(const TGUIGenerator &other) = default;
    CV_GUI_OBJECT_CLONE(TGUIGenerator)

    bool edit(TEditContext *pEditContext, unsigned int objID) override;
    TColor miniMapColor(TTerrainType terrain) const override;
    bool isOwnable() const override { return _isOwnable(); }

private:
    bool _isOwnable() const { return getGeneratorTypeTraits().m_bOwnable; }
};

class TGUIPrison : public TPrison, public TGUISpecializedObject {
public:
    template <class... A>
    explicit TGUIPrison(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), TPrison(objectType, std::forward<A>(args)...), TGUISpecializedObject(objectType)
    {
    }
    TGUIPrison(const TGUIPrison &other) = default;
    CV_GUI_OBJECT_CLONE(TGUIPrison)

    bool edit(TEditContext *pEditContext, unsigned int objID) override
    {
        return editAs<TPrison>(pEditContext, this, objID);
    }
};

// Heroes: the hero's sprite with its owner's flag sprite drawn over it.
class TGUIHeroBase : public TGUISpecializedObject {
public:
    void drawShadow(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const override;
    void drawCellShadow(unsigned int frame, unsigned int cellX, unsigned int cellY, const TObjectDrawTarget &dest,
                        int x, int y, TZoom zoom) const override;
    TColor miniMapColor(TTerrainType terrain) const override;
    bool isAnimated() const override;
    bool isOwnable() const override { return true; }
    void drawSpriteImpl(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const override;
    void drawSpriteCellImpl(unsigned int frame, unsigned int cellX, unsigned int cellY, const TObjectDrawTarget &dest,
                            int x, int y, TZoom zoom) const override;
    bool hitTestSpriteImpl(unsigned int frame, int dx, int dy, TZoom zoom) const override;

    virtual THero *_getPHero() = 0;
    virtual const THero *_getPHero() const = 0;

protected:
    explicit TGUIHeroBase(const TObjectType &objectType) : TGameObject(objectType), TGUISpecializedObject(objectType) {}
    TGUIHeroBase(const TGUIHeroBase &other) = default;

private:
    // The owner when it is a player (0..7), else -1: a hero read from a
    // damaged clipboard file may have none, and then shows no flag.
    TPlayer _getFlagOwner() const;
};

// The two hero classes: a hero of a chosen class (TNonRandomHero) and a
// random hero (TRandomHero); each opens the editor of its model class.
template <class H>
class TGUIHero : public H, public TGUIHeroBase {
public:
    template <class... A>
    explicit TGUIHero(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), H(objectType, std::forward<A>(args)...), TGUIHeroBase(objectType)
    {
    }
    TGUIHero(const TGUIHero &other) = default;
    CV_GUI_OBJECT_CLONE(TGUIHero)

    bool edit(TEditContext *pEditContext, unsigned int objID) override { return editAs<H>(pEditContext, this, objID); }
    THero *_getPHero() override { return this; }
    const THero *_getPHero() const override { return this; }
};

typedef TGUIHero<TNonRandomHero> TGUINonRandomHero;
typedef TGUIHero<TRandomHero> TGUIRandomHero;

// Towns: the town, castle or capitol picture of the town type, chosen by the
// buildings at every call, with the owner's flag colour.
class TGUITown : public TTown, public TGUISpecializedObject {
public:
    template <class... A>
    explicit TGUITown(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), TTown(objectType, std::forward<A>(args)...), TGUISpecializedObject(objectType)
    {
    }
    TGUITown(const TGUITown &other) = default;
    CV_GUI_OBJECT_CLONE(TGUITown)

    bool edit(TEditContext *pEditContext, unsigned int objID) override { return editAs<TTown>(pEditContext, this, objID); }
    void drawShadow(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const override;
    void drawCellShadow(unsigned int frame, unsigned int cellX, unsigned int cellY, const TObjectDrawTarget &dest,
                        int x, int y, TZoom zoom) const override;
    TColor miniMapColor(TTerrainType terrain) const override;
    bool isAnimated() const override;
    bool isOwnable() const override { return true; }
    void drawSpriteImpl(unsigned int frame, const TObjectDrawTarget &dest, int x, int y, TZoom zoom) const override;
    void drawSpriteCellImpl(unsigned int frame, unsigned int cellX, unsigned int cellY, const TObjectDrawTarget &dest,
                            int x, int y, TZoom zoom) const override;
    bool hitTestSpriteImpl(unsigned int frame, int dx, int dy, TZoom zoom) const override;

    // The sprite for the present buildings (never null).
    const CSprite *_getPSprite() const;

private:
    bool _hasCastle() const;
    bool _hasCapitol() const;
};

// The editor's class for each model class, for TObjectFactoryOf: the
// standard class unless named here.
template <class T>
struct TGUIClass {
    using type = TGUIStandardSpecializedObject<T>;
};
template <>
struct TGUIClass<TGenericObject> {
    using type = TGUIGenericObject;
};
template <>
struct TGUIClass<TNonRandomHero> {
    using type = TGUINonRandomHero;
};
template <>
struct TGUIClass<TRandomHero> {
    using type = TGUIRandomHero;
};
template <>
struct TGUIClass<TPrison> {
    using type = TGUIPrison;
};
template <>
struct TGUIClass<TTown> {
    using type = TGUITown;
};
template <>
struct TGUIClass<TFlaggableObject> {
    using type = TGUIOwnableSpecializedObject<TFlaggableObject>;
};
template <>
struct TGUIClass<TMine> {
    using type = TGUIOwnableSpecializedObject<TMine>;
};
template <>
struct TGUIClass<TGarrison> {
    using type = TGUIOwnableSpecializedObject<TGarrison>;
};
template <>
struct TGUIClass<TAbandonedMine> {
    using type = TGUIAbandonedMine;
};
template <>
struct TGUIClass<TGenerator> {
    using type = TGUIGenerator;
};

} // namespace guiobjects

struct TGUIObjectClasses {
    template <class T>
    using Of = typename guiobjects::TGUIClass<T>::type;
};

#endif
