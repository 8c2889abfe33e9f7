#ifndef CV_MAP_OBJECTFACTORYOF_H
#define CV_MAP_OBJECTFACTORYOF_H

// The one shape of every object factory: each operation builds the concrete
// class that the factory's class family gives for the model class, in
// memory from the allocator, with the kind's creation arguments or from a
// record stream. Classes is a family with a member template Of<T> naming the
// concrete class for model class T; every concrete class is built from the
// template followed by the operation's arguments. The model classes must be
// complete where a factory is instantiated: each factory instantiates its
// family once in its own source file, with the operations of
// ObjectFactoryOfImpl.h.

#include "GameMap.h"
#include "GameObject.h"

#include "Assert.h"

#include <new>
#include <utility>

// Builds a G in memory from the allocator (asserted not null): null when the
// allocator gives none. The map later frees its objects by deleting them, so
// when G's constructor throws the memory goes back through the global
// operator delete before the error passes on.
template <class G, class... A>
G *constructWithAllocator(TGameMap::TObjectFactory::TAllocator pfnAllocator, A &&...args)
{
    CV_ASSERT(pfnAllocator != nullptr);
    void *p = pfnAllocator(static_cast<unsigned int>(sizeof(G)));
    if (p == nullptr)
        return nullptr;
    try {
        return new (p) G(std::forward<A>(args)...);
    } catch (...) {
        ::operator delete(p);
        throw;
    }
}

template <class Classes>
class TObjectFactoryOf : public TGameMap::TObjectFactory {
public:
    TGenericObject *createGenericObject(const TObjectType &type, TAllocator pfnAllocator) const override;
    TGenericObject *createGenericObject(const TObjectType &type, TRawIStream *pIStream, int version,
                                        TAllocator pfnAllocator) const override;
    TNonRandomHero *createNonRandomHero(const TObjectType &type, TPlayer owner, unsigned int protoNum,
                                        TAllocator pfnAllocator) const override;
    TNonRandomHero *createNonRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                        TAllocator pfnAllocator) const override;
    TRandomHero *createRandomHero(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const override;
    TRandomHero *createRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                  TAllocator pfnAllocator) const override;
    TPrison *createPrison(const TObjectType &type, THeroClass heroClass, unsigned int protoNum,
                          TAllocator pfnAllocator) const override;
    TPrison *createPrison(const TObjectType &type, TRawIStream *pIStream, int version,
                          TAllocator pfnAllocator) const override;
    TTown *createTown(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const override;
    TTown *createTown(const TObjectType &type, TRawIStream *pIStream, int version,
                      TAllocator pfnAllocator) const override;
    TEvent *createEvent(const TObjectType &type, TAllocator pfnAllocator) const override;
    TEvent *createEvent(const TObjectType &type, TRawIStream *pIStream, int version,
                        TAllocator pfnAllocator) const override;
    TMonster *createMonster(const TObjectType &type, TAllocator pfnAllocator) const override;
    TMonster *createMonster(const TObjectType &type, TRawIStream *pIStream, int version,
                            TAllocator pfnAllocator) const override;
    TSign *createSign(const TObjectType &type, TAllocator pfnAllocator) const override;
    TSign *createSign(const TObjectType &type, TRawIStream *pIStream, int version,
                      TAllocator pfnAllocator) const override;
    TFlaggableObject *createFlaggable(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const override;
    TFlaggableObject *createFlaggable(const TObjectType &type, TRawIStream *pIStream, int version,
                                      TAllocator pfnAllocator) const override;
    TMine *createMine(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const override;
    TMine *createMine(const TObjectType &type, TRawIStream *pIStream, int version,
                      TAllocator pfnAllocator) const override;
    TAbandonedMine *createAbandonedMine(const TObjectType &type, TAllocator pfnAllocator) const override;
    TAbandonedMine *createAbandonedMine(const TObjectType &type, TRawIStream *pIStream, int version,
                                        TAllocator pfnAllocator) const override;
    TGenerator *createGenerator(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const override;
    TGenerator *createGenerator(const TObjectType &type, TRawIStream *pIStream, int version,
                                TAllocator pfnAllocator) const override;
    TGarrison *createGarrison(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const override;
    TGarrison *createGarrison(const TObjectType &type, TRawIStream *pIStream, int version,
                              TAllocator pfnAllocator) const override;
    TGameArtifact *createArtifact(const TObjectType &type, TAllocator pfnAllocator) const override;
    TGameArtifact *createArtifact(const TObjectType &type, TRawIStream *pIStream, int version,
                                  TAllocator pfnAllocator) const override;
    TSpellScroll *createSpellScroll(const TObjectType &type, TAllocator pfnAllocator) const override;
    TSpellScroll *createSpellScroll(const TObjectType &type, TRawIStream *pIStream, int version,
                                    TAllocator pfnAllocator) const override;
    TGameResource *createResource(const TObjectType &type, TAllocator pfnAllocator) const override;
    TGameResource *createResource(const TObjectType &type, TRawIStream *pIStream, int version,
                                  TAllocator pfnAllocator) const override;
    TBlackBox *createBlackBox(const TObjectType &type, TAllocator pfnAllocator) const override;
    TBlackBox *createBlackBox(const TObjectType &type, TRawIStream *pIStream, int version,
                              TAllocator pfnAllocator) const override;
    TScholar *createScholar(const TObjectType &type, TAllocator pfnAllocator) const override;
    TScholar *createScholar(const TObjectType &type, TRawIStream *pIStream, int version,
                            TAllocator pfnAllocator) const override;
    TSeersHut *createSeersHut(const TObjectType &type, TAllocator pfnAllocator) const override;
    TSeersHut *createSeersHut(const TObjectType &type, TRawIStream *pIStream, int version,
                              TAllocator pfnAllocator) const override;
    THolyGrail *createHolyGrail(const TObjectType &type, TAllocator pfnAllocator) const override;
    THolyGrail *createHolyGrail(const TObjectType &type, TRawIStream *pIStream, int version,
                                TAllocator pfnAllocator) const override;
    TShrine *createShrine(const TObjectType &type, TAllocator pfnAllocator) const override;
    TShrine *createShrine(const TObjectType &type, TRawIStream *pIStream, int version,
                          TAllocator pfnAllocator) const override;

private:
    template <class T, class... A>
static T *make(TAllocator pfnAllocator, const TObjectType &type, A &&...args)
    {
        return constructWithAllocator<typename Classes::template Of<T>>(pfnAllocator, type, std::forward<A>(args)...);
    }
};

#endif
