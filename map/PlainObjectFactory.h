#ifndef CV_MAP_PLAINOBJECTFACTORY_H
#define CV_MAP_PLAINOBJECTFACTORY_H

// An object factory for programs without a window (the map file tools, the
// fuzz targets and benchmarks): it builds each object class of the model as
// it is, with the copy (clone) that the editor's own classes implement, so
// that a map can be read, changed and written without the editor.
//
//   TPlainObjectFactory factory;
//   TPlainMapClient client;
//   TGameMap map(&client, &factory, &buf, 14);

#include "GameMap.h"
#include "GameObject.h"

#include <new>
#include <utility>

// An object of class T with its copy: memory of its own size from the
// allocator, a copy built there, null when the allocator gives nothing.
template <class T>
class TPlainObject : public T {
public:
    template <class... A>
    explicit TPlainObject(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), T(objectType, std::forward<A>(args)...)
    {
    }
    TPlainObject(const TPlainObject &other) = default;

    TGameObject *clone(void *(*pfnAllocator)(unsigned int)) const override
    {
        CV_ASSERT(pfnAllocator != nullptr);
        void *p = pfnAllocator(sizeof(TPlainObject));
        if (p == nullptr)
            return nullptr;
        return new (p) TPlainObject(*this);
    }
};

class TPlainObjectFactory : public TGameMap::TObjectFactory {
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
};

// A client that needs no news of removed objects.
class TPlainMapClient : public TGameMap::TClient {
public:
    void onMapObjectRemoved(bool, TMapLayerObjectID) override {}
};

#endif
