#include "GUIObjectFactory.h"

#include "GUIGameObjectClasses.h"

using namespace guiobjects;

TGenericObject *TGUIGameObjectFactory::createGenericObject(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIGenericObject>(pfnAllocator, type);
}

TGenericObject *TGUIGameObjectFactory::createGenericObject(const TObjectType &type, TRawIStream *pIStream, int version,
                                                           TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIGenericObject>(pfnAllocator, type, pIStream, version);
}

TNonRandomHero *TGUIGameObjectFactory::createNonRandomHero(const TObjectType &type, TPlayer owner,
                                                           unsigned int protoNum, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUINonRandomHero>(pfnAllocator, type, owner, protoNum);
}

TNonRandomHero *TGUIGameObjectFactory::createNonRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                                           TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUINonRandomHero>(pfnAllocator, type, pIStream, version);
}

TRandomHero *TGUIGameObjectFactory::createRandomHero(const TObjectType &type, TPlayer owner,
                                                     TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIRandomHero>(pfnAllocator, type, owner);
}

TRandomHero *TGUIGameObjectFactory::createRandomHero(const TObjectType &type, TRawIStream *pIStream, int version,
                                                     TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIRandomHero>(pfnAllocator, type, pIStream, version);
}

TPrison *TGUIGameObjectFactory::createPrison(const TObjectType &type, THeroClass heroClass, unsigned int protoNum,
                                             TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIPrison>(pfnAllocator, type, heroClass, protoNum);
}

TPrison *TGUIGameObjectFactory::createPrison(const TObjectType &type, TRawIStream *pIStream, int version,
                                             TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIPrison>(pfnAllocator, type, pIStream, version);
}

TTown *TGUIGameObjectFactory::createTown(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUITown>(pfnAllocator, type, owner);
}

TTown *TGUIGameObjectFactory::createTown(const TObjectType &type, TRawIStream *pIStream, int version,
                                         TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUITown>(pfnAllocator, type, pIStream, version);
}

TEvent *TGUIGameObjectFactory::createEvent(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TEvent>>(pfnAllocator, type);
}

TEvent *TGUIGameObjectFactory::createEvent(const TObjectType &type, TRawIStream *pIStream, int version,
                                           TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TEvent>>(pfnAllocator, type, pIStream, version);
}

TMonster *TGUIGameObjectFactory::createMonster(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TMonster>>(pfnAllocator, type);
}

TMonster *TGUIGameObjectFactory::createMonster(const TObjectType &type, TRawIStream *pIStream, int version,
                                               TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TMonster>>(pfnAllocator, type, pIStream, version);
}

TSign *TGUIGameObjectFactory::createSign(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TSign>>(pfnAllocator, type);
}

TSign *TGUIGameObjectFactory::createSign(const TObjectType &type, TRawIStream *pIStream, int version,
                                         TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TSign>>(pfnAllocator, type, pIStream, version);
}

TFlaggableObject *TGUIGameObjectFactory::createFlaggable(const TObjectType &type, TPlayer owner,
                                                         TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIOwnableSpecializedObject<TFlaggableObject>>(pfnAllocator, type, owner);
}

TFlaggableObject *TGUIGameObjectFactory::createFlaggable(const TObjectType &type, TRawIStream *pIStream, int version,
                                                         TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIOwnableSpecializedObject<TFlaggableObject>>(pfnAllocator, type, pIStream,
                                                                                  version);
}

TMine *TGUIGameObjectFactory::createMine(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIOwnableSpecializedObject<TMine>>(pfnAllocator, type, owner);
}

TMine *TGUIGameObjectFactory::createMine(const TObjectType &type, TRawIStream *pIStream, int version,
                                         TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIOwnableSpecializedObject<TMine>>(pfnAllocator, type, pIStream, version);
}

TAbandonedMine *TGUIGameObjectFactory::createAbandonedMine(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIAbandonedMine>(pfnAllocator, type);
}

TAbandonedMine *TGUIGameObjectFactory::createAbandonedMine(const TObjectType &type, TRawIStream *pIStream, int version,
                                                           TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIAbandonedMine>(pfnAllocator, type, pIStream, version);
}

TGenerator *TGUIGameObjectFactory::createGenerator(const TObjectType &type, TPlayer owner,
                                                   TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIGenerator>(pfnAllocator, type, owner);
}

TGenerator *TGUIGameObjectFactory::createGenerator(const TObjectType &type, TRawIStream *pIStream, int version,
                                                   TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIGenerator>(pfnAllocator, type, pIStream, version);
}

TGarrison *TGUIGameObjectFactory::createGarrison(const TObjectType &type, TPlayer owner, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIOwnableSpecializedObject<TGarrison>>(pfnAllocator, type, owner);
}

TGarrison *TGUIGameObjectFactory::createGarrison(const TObjectType &type, TRawIStream *pIStream, int version,
                                                 TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIOwnableSpecializedObject<TGarrison>>(pfnAllocator, type, pIStream, version);
}

TGameArtifact *TGUIGameObjectFactory::createArtifact(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TGameArtifact>>(pfnAllocator, type);
}

TGameArtifact *TGUIGameObjectFactory::createArtifact(const TObjectType &type, TRawIStream *pIStream, int version,
                                                     TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TGameArtifact>>(pfnAllocator, type, pIStream, version);
}

TSpellScroll *TGUIGameObjectFactory::createSpellScroll(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TSpellScroll>>(pfnAllocator, type);
}

TSpellScroll *TGUIGameObjectFactory::createSpellScroll(const TObjectType &type, TRawIStream *pIStream, int version,
                                                       TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TSpellScroll>>(pfnAllocator, type, pIStream, version);
}

TGameResource *TGUIGameObjectFactory::createResource(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TGameResource>>(pfnAllocator, type);
}

TGameResource *TGUIGameObjectFactory::createResource(const TObjectType &type, TRawIStream *pIStream, int version,
                                                     TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TGameResource>>(pfnAllocator, type, pIStream, version);
}

TBlackBox *TGUIGameObjectFactory::createBlackBox(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TBlackBox>>(pfnAllocator, type);
}

TBlackBox *TGUIGameObjectFactory::createBlackBox(const TObjectType &type, TRawIStream *pIStream, int version,
                                                 TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TBlackBox>>(pfnAllocator, type, pIStream, version);
}

TScholar *TGUIGameObjectFactory::createScholar(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TScholar>>(pfnAllocator, type);
}

TScholar *TGUIGameObjectFactory::createScholar(const TObjectType &type, TRawIStream *pIStream, int version,
                                               TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TScholar>>(pfnAllocator, type, pIStream, version);
}

TSeersHut *TGUIGameObjectFactory::createSeersHut(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TSeersHut>>(pfnAllocator, type);
}

TSeersHut *TGUIGameObjectFactory::createSeersHut(const TObjectType &type, TRawIStream *pIStream, int version,
                                                 TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TSeersHut>>(pfnAllocator, type, pIStream, version);
}

THolyGrail *TGUIGameObjectFactory::createHolyGrail(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<THolyGrail>>(pfnAllocator, type);
}

THolyGrail *TGUIGameObjectFactory::createHolyGrail(const TObjectType &type, TRawIStream *pIStream, int version,
                                                   TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<THolyGrail>>(pfnAllocator, type, pIStream, version);
}

TShrine *TGUIGameObjectFactory::createShrine(const TObjectType &type, TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TShrine>>(pfnAllocator, type);
}

TShrine *TGUIGameObjectFactory::createShrine(const TObjectType &type, TRawIStream *pIStream, int version,
                                             TAllocator pfnAllocator) const
{
    return constructWithAllocator<TGUIStandardSpecializedObject<TShrine>>(pfnAllocator, type, pIStream, version);
}
