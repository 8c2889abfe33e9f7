#ifndef CV_EDITOR_GUIOBJECTFACTORY_H
#define CV_EDITOR_GUIOBJECTFACTORY_H

// The editor's object factory: the map makes every object it holds through
// it, and each comes out as the editor's class of its kind (a
// TGUIGameObject), so that everything on an editor map can be drawn,
// hit-tested and edited. The document owns one and hands it to every map.
//
// Every operation asks the allocator (not null) for the size of the class
// it builds and returns null when the allocator gives nothing. The stream
// forms read the object's record; a record the model refuses throws out of
// them, and the memory taken for the object is given back first (with the
// global operator delete, as the map later frees every object it owns).

#include "GameMap.h"

class TGUIGameObjectFactory : public TGameMap::TObjectFactory {
public:
    TGUIGameObjectFactory() {}
    ~TGUIGameObjectFactory() override {}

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

#endif
