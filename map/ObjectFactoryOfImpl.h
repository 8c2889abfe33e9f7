#ifndef CV_MAP_OBJECTFACTORYOFIMPL_H
#define CV_MAP_OBJECTFACTORYOFIMPL_H

// The operations of TObjectFactoryOf, for the one source file of each
// factory that instantiates it.

#include "ObjectFactoryOf.h"

template <class Classes>
TGenericObject *TObjectFactoryOf<Classes>::createGenericObject(const TObjectType &type,
                                                               TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGenericObject>(pfnAllocator, type);
}

template <class Classes>
TGenericObject *TObjectFactoryOf<Classes>::createGenericObject(const TObjectType &type, TRawIStream *pIStream,
                                                               int version,
                                                               TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGenericObject>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TNonRandomHero *TObjectFactoryOf<Classes>::createNonRandomHero(const TObjectType &type, TPlayer owner,
                                                               unsigned int protoNum,
                                                               TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TNonRandomHero>(pfnAllocator, type, owner, protoNum);
}

template <class Classes>
TNonRandomHero *TObjectFactoryOf<Classes>::createNonRandomHero(const TObjectType &type, TRawIStream *pIStream,
                                                               int version,
                                                               TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TNonRandomHero>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TRandomHero *TObjectFactoryOf<Classes>::createRandomHero(const TObjectType &type, TPlayer owner,
                                                         TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TRandomHero>(pfnAllocator, type, owner);
}

template <class Classes>
TRandomHero *TObjectFactoryOf<Classes>::createRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                                         TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TRandomHero>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TPrison *TObjectFactoryOf<Classes>::createPrison(const TObjectType &type, THeroClass heroClass, unsigned int protoNum,
                                                 TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TPrison>(pfnAllocator, type, heroClass, protoNum);
}

template <class Classes>
TPrison *TObjectFactoryOf<Classes>::createPrison(const TObjectType &type, TRawIStream *pIStream, int version,
                                                 TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TPrison>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TTown *TObjectFactoryOf<Classes>::createTown(const TObjectType &type, TPlayer owner,
                                             TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TTown>(pfnAllocator, type, owner);
}

template <class Classes>
TTown *TObjectFactoryOf<Classes>::createTown(const TObjectType &type, TRawIStream *pIStream, int version,
                                             TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TTown>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TEvent *TObjectFactoryOf<Classes>::createEvent(const TObjectType &type,
                                               TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TEvent>(pfnAllocator, type);
}

template <class Classes>
TEvent *TObjectFactoryOf<Classes>::createEvent(const TObjectType &type, TRawIStream *pIStream, int version,
                                               TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TEvent>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TMonster *TObjectFactoryOf<Classes>::createMonster(const TObjectType &type,
                                                   TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TMonster>(pfnAllocator, type);
}

template <class Classes>
TMonster *TObjectFactoryOf<Classes>::createMonster(const TObjectType &type, TRawIStream *pIStream, int version,
                                                   TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TMonster>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TSign *TObjectFactoryOf<Classes>::createSign(const TObjectType &type,
                                             TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TSign>(pfnAllocator, type);
}

template <class Classes>
TSign *TObjectFactoryOf<Classes>::createSign(const TObjectType &type, TRawIStream *pIStream, int version,
                                             TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TSign>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TFlaggableObject *TObjectFactoryOf<Classes>::createFlaggable(const TObjectType &type, TPlayer owner,
                                                             TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TFlaggableObject>(pfnAllocator, type, owner);
}

template <class Classes>
TFlaggableObject *TObjectFactoryOf<Classes>::createFlaggable(const TObjectType &type, TRawIStream *pIStream,
                                                             int version,
                                                             TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TFlaggableObject>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TMine *TObjectFactoryOf<Classes>::createMine(const TObjectType &type, TPlayer owner,
                                             TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TMine>(pfnAllocator, type, owner);
}

template <class Classes>
TMine *TObjectFactoryOf<Classes>::createMine(const TObjectType &type, TRawIStream *pIStream, int version,
                                             TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TMine>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TAbandonedMine *TObjectFactoryOf<Classes>::createAbandonedMine(const TObjectType &type,
                                                               TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TAbandonedMine>(pfnAllocator, type);
}

template <class Classes>
TAbandonedMine *TObjectFactoryOf<Classes>::createAbandonedMine(const TObjectType &type, TRawIStream *pIStream,
                                                               int version,
                                                               TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TAbandonedMine>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TGenerator *TObjectFactoryOf<Classes>::createGenerator(const TObjectType &type, TPlayer owner,
                                                       TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGenerator>(pfnAllocator, type, owner);
}

template <class Classes>
TGenerator *TObjectFactoryOf<Classes>::createGenerator(const TObjectType &type, TRawIStream *pIStream, int version,
                                                       TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGenerator>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TGarrison *TObjectFactoryOf<Classes>::createGarrison(const TObjectType &type, TPlayer owner,
                                                     TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGarrison>(pfnAllocator, type, owner);
}

template <class Classes>
TGarrison *TObjectFactoryOf<Classes>::createGarrison(const TObjectType &type, TRawIStream *pIStream, int version,
                                                     TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGarrison>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TGameArtifact *TObjectFactoryOf<Classes>::createArtifact(const TObjectType &type,
                                                         TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGameArtifact>(pfnAllocator, type);
}

template <class Classes>
TGameArtifact *TObjectFactoryOf<Classes>::createArtifact(const TObjectType &type, TRawIStream *pIStream, int version,
                                                         TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGameArtifact>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TSpellScroll *TObjectFactoryOf<Classes>::createSpellScroll(const TObjectType &type,
                                                           TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TSpellScroll>(pfnAllocator, type);
}

template <class Classes>
TSpellScroll *TObjectFactoryOf<Classes>::createSpellScroll(const TObjectType &type, TRawIStream *pIStream, int version,
                                                           TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TSpellScroll>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TGameResource *TObjectFactoryOf<Classes>::createResource(const TObjectType &type,
                                                         TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGameResource>(pfnAllocator, type);
}

template <class Classes>
TGameResource *TObjectFactoryOf<Classes>::createResource(const TObjectType &type, TRawIStream *pIStream, int version,
                                                         TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TGameResource>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TBlackBox *TObjectFactoryOf<Classes>::createBlackBox(const TObjectType &type,
                                                     TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TBlackBox>(pfnAllocator, type);
}

template <class Classes>
TBlackBox *TObjectFactoryOf<Classes>::createBlackBox(const TObjectType &type, TRawIStream *pIStream, int version,
                                                     TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TBlackBox>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TScholar *TObjectFactoryOf<Classes>::createScholar(const TObjectType &type,
                                                   TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TScholar>(pfnAllocator, type);
}

template <class Classes>
TScholar *TObjectFactoryOf<Classes>::createScholar(const TObjectType &type, TRawIStream *pIStream, int version,
                                                   TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TScholar>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TSeersHut *TObjectFactoryOf<Classes>::createSeersHut(const TObjectType &type,
                                                     TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TSeersHut>(pfnAllocator, type);
}

template <class Classes>
TSeersHut *TObjectFactoryOf<Classes>::createSeersHut(const TObjectType &type, TRawIStream *pIStream, int version,
                                                     TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TSeersHut>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
THolyGrail *TObjectFactoryOf<Classes>::createHolyGrail(const TObjectType &type,
                                                       TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<THolyGrail>(pfnAllocator, type);
}

template <class Classes>
THolyGrail *TObjectFactoryOf<Classes>::createHolyGrail(const TObjectType &type, TRawIStream *pIStream, int version,
                                                       TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<THolyGrail>(pfnAllocator, type, pIStream, version);
}

template <class Classes>
TShrine *TObjectFactoryOf<Classes>::createShrine(const TObjectType &type,
                                                 TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TShrine>(pfnAllocator, type);
}

template <class Classes>
TShrine *TObjectFactoryOf<Classes>::createShrine(const TObjectType &type, TRawIStream *pIStream, int version,
                                                 TGameMap::TObjectFactory::TAllocator pfnAllocator) const
{
    return make<TShrine>(pfnAllocator, type, pIStream, version);
}

#endif
