#include "PlainObjectFactory.h"

#include "BlackBox.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "SeersHut.h"
#include "Town.h"

namespace {

// Builds TPlainObject<T> in memory from the allocator; null when it gives none.
template <class T, class... A>
T *make(TGameMap::TObjectFactory::TAllocator pfnAllocator, const TObjectType &type, A &&...args)
{
    CV_ASSERT(pfnAllocator != nullptr);
    void *p = pfnAllocator(sizeof(TPlainObject<T>));
    if (p == nullptr)
        return nullptr;
    try {
        return new (p) TPlainObject<T>(type, std::forward<A>(args)...);
    } catch (...) {
        ::operator delete(p);
        throw;
    }
}

} // namespace

TGenericObject *TPlainObjectFactory::createGenericObject(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TGenericObject>(pfnAllocator, type);
}

TGenericObject *TPlainObjectFactory::createGenericObject(const TObjectType &type, TRawIStream *pIStream, int version,
                                                          TAllocator pfnAllocator) const
{
    return make<TGenericObject>(pfnAllocator, type, pIStream, version);
}

TNonRandomHero *TPlainObjectFactory::createNonRandomHero(const TObjectType &type, TPlayer owner, unsigned int protoNum, TAllocator pfnAllocator) const
{
    return make<TNonRandomHero>(pfnAllocator, type, owner, protoNum);
}

TNonRandomHero *TPlainObjectFactory::createNonRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                                          TAllocator pfnAllocator) const
{
    return make<TNonRandomHero>(pfnAllocator, type, pIStream, version);
}

TRandomHero *TPlainObjectFactory::createRandomHero(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return make<TRandomHero>(pfnAllocator, type, owner);
}

TRandomHero *TPlainObjectFactory::createRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                                    TAllocator pfnAllocator) const
{
    return make<TRandomHero>(pfnAllocator, type, pIStream, version);
}

TPrison *TPlainObjectFactory::createPrison(const TObjectType &type, THeroClass heroClass, unsigned int protoNum, TAllocator pfnAllocator) const
{
    return make<TPrison>(pfnAllocator, type, heroClass, protoNum);
}

TPrison *TPlainObjectFactory::createPrison(const TObjectType &type, TRawIStream *pIStream, int version,
                                            TAllocator pfnAllocator) const
{
    return make<TPrison>(pfnAllocator, type, pIStream, version);
}

TTown *TPlainObjectFactory::createTown(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return make<TTown>(pfnAllocator, type, owner);
}

TTown *TPlainObjectFactory::createTown(const TObjectType &type, TRawIStream *pIStream, int version,
                                        TAllocator pfnAllocator) const
{
    return make<TTown>(pfnAllocator, type, pIStream, version);
}

TEvent *TPlainObjectFactory::createEvent(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TEvent>(pfnAllocator, type);
}

TEvent *TPlainObjectFactory::createEvent(const TObjectType &type, TRawIStream *pIStream, int version,
                                          TAllocator pfnAllocator) const
{
    return make<TEvent>(pfnAllocator, type, pIStream, version);
}

TMonster *TPlainObjectFactory::createMonster(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TMonster>(pfnAllocator, type);
}

TMonster *TPlainObjectFactory::createMonster(const TObjectType &type, TRawIStream *pIStream, int version,
                                              TAllocator pfnAllocator) const
{
    return make<TMonster>(pfnAllocator, type, pIStream, version);
}

TSign *TPlainObjectFactory::createSign(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TSign>(pfnAllocator, type);
}

TSign *TPlainObjectFactory::createSign(const TObjectType &type, TRawIStream *pIStream, int version,
                                        TAllocator pfnAllocator) const
{
    return make<TSign>(pfnAllocator, type, pIStream, version);
}

TFlaggableObject *TPlainObjectFactory::createFlaggable(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return make<TFlaggableObject>(pfnAllocator, type, owner);
}

TFlaggableObject *TPlainObjectFactory::createFlaggable(const TObjectType &type, TRawIStream *pIStream, int version,
                                                        TAllocator pfnAllocator) const
{
    return make<TFlaggableObject>(pfnAllocator, type, pIStream, version);
}

TMine *TPlainObjectFactory::createMine(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return make<TMine>(pfnAllocator, type, owner);
}

TMine *TPlainObjectFactory::createMine(const TObjectType &type, TRawIStream *pIStream, int version,
                                        TAllocator pfnAllocator) const
{
    return make<TMine>(pfnAllocator, type, pIStream, version);
}

TAbandonedMine *TPlainObjectFactory::createAbandonedMine(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TAbandonedMine>(pfnAllocator, type);
}

TAbandonedMine *TPlainObjectFactory::createAbandonedMine(const TObjectType &type, TRawIStream *pIStream, int version,
                                                          TAllocator pfnAllocator) const
{
    return make<TAbandonedMine>(pfnAllocator, type, pIStream, version);
}

TGenerator *TPlainObjectFactory::createGenerator(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return make<TGenerator>(pfnAllocator, type, owner);
}

TGenerator *TPlainObjectFactory::createGenerator(const TObjectType &type, TRawIStream *pIStream, int version,
                                                  TAllocator pfnAllocator) const
{
    return make<TGenerator>(pfnAllocator, type, pIStream, version);
}

TGarrison *TPlainObjectFactory::createGarrison(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return make<TGarrison>(pfnAllocator, type, owner);
}

TGarrison *TPlainObjectFactory::createGarrison(const TObjectType &type, TRawIStream *pIStream, int version,
                                                TAllocator pfnAllocator) const
{
    return make<TGarrison>(pfnAllocator, type, pIStream, version);
}

TGameArtifact *TPlainObjectFactory::createArtifact(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TGameArtifact>(pfnAllocator, type);
}

TGameArtifact *TPlainObjectFactory::createArtifact(const TObjectType &type, TRawIStream *pIStream, int version,
                                                    TAllocator pfnAllocator) const
{
    return make<TGameArtifact>(pfnAllocator, type, pIStream, version);
}

TSpellScroll *TPlainObjectFactory::createSpellScroll(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TSpellScroll>(pfnAllocator, type);
}

TSpellScroll *TPlainObjectFactory::createSpellScroll(const TObjectType &type, TRawIStream *pIStream, int version,
                                                      TAllocator pfnAllocator) const
{
    return make<TSpellScroll>(pfnAllocator, type, pIStream, version);
}

TGameResource *TPlainObjectFactory::createResource(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TGameResource>(pfnAllocator, type);
}

TGameResource *TPlainObjectFactory::createResource(const TObjectType &type, TRawIStream *pIStream, int version,
                                                    TAllocator pfnAllocator) const
{
    return make<TGameResource>(pfnAllocator, type, pIStream, version);
}

TBlackBox *TPlainObjectFactory::createBlackBox(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TBlackBox>(pfnAllocator, type);
}

TBlackBox *TPlainObjectFactory::createBlackBox(const TObjectType &type, TRawIStream *pIStream, int version,
                                                TAllocator pfnAllocator) const
{
    return make<TBlackBox>(pfnAllocator, type, pIStream, version);
}

TScholar *TPlainObjectFactory::createScholar(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TScholar>(pfnAllocator, type);
}

TScholar *TPlainObjectFactory::createScholar(const TObjectType &type, TRawIStream *pIStream, int version,
                                              TAllocator pfnAllocator) const
{
    return make<TScholar>(pfnAllocator, type, pIStream, version);
}

TSeersHut *TPlainObjectFactory::createSeersHut(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TSeersHut>(pfnAllocator, type);
}

TSeersHut *TPlainObjectFactory::createSeersHut(const TObjectType &type, TRawIStream *pIStream, int version,
                                                TAllocator pfnAllocator) const
{
    return make<TSeersHut>(pfnAllocator, type, pIStream, version);
}

THolyGrail *TPlainObjectFactory::createHolyGrail(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<THolyGrail>(pfnAllocator, type);
}

THolyGrail *TPlainObjectFactory::createHolyGrail(const TObjectType &type, TRawIStream *pIStream, int version,
                                                  TAllocator pfnAllocator) const
{
    return make<THolyGrail>(pfnAllocator, type, pIStream, version);
}

TShrine *TPlainObjectFactory::createShrine(const TObjectType &type, TAllocator pfnAllocator) const
{
    return make<TShrine>(pfnAllocator, type);
}

TShrine *TPlainObjectFactory::createShrine(const TObjectType &type, TRawIStream *pIStream, int version,
                                            TAllocator pfnAllocator) const
{
    return make<TShrine>(pfnAllocator, type, pIStream, version);
}
