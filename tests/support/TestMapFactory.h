#ifndef CV_TESTS_SUPPORT_TESTMAPFACTORY_H
#define CV_TESTS_SUPPORT_TESTMAPFACTORY_H

// What a map needs from the editor, for tests without the editor:
// TTestMapObjectFactory builds every kind of object as TTestObject<T> (see
// TestObjectFactory.h), TRecordingMapClient records every removal the map
// reports, and makeFootprintTemplate makes a template of a chosen footprint
// without an archive.
//
//   TRecordingMapClient client;
//   TTestMapObjectFactory factory;
//   TGameMap map(&client, &factory, 0, false);
//   TObjectType rock = makeFootprintTemplate(MONSTER, 3, {"PB", "BT"});

#include "GameMap.h"
#include "TestObjectFactory.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class TTestMapObjectFactory : public TGameMap::TObjectFactory {
public:
    TGenericObject *createGenericObject(const TObjectType &type, TAllocator a) const override;
    TGenericObject *createGenericObject(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TNonRandomHero *createNonRandomHero(const TObjectType &type, TPlayer owner, unsigned int protoNum,
                                        TAllocator a) const override;
    TNonRandomHero *createNonRandomHero(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TRandomHero *createRandomHero(const TObjectType &type, TPlayer owner, TAllocator a) const override;
    TRandomHero *createRandomHero(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TPrison *createPrison(const TObjectType &type, THeroClass heroClass, unsigned int protoNum,
                          TAllocator a) const override;
    TPrison *createPrison(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TTown *createTown(const TObjectType &type, TPlayer owner, TAllocator a) const override;
    TTown *createTown(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TEvent *createEvent(const TObjectType &type, TAllocator a) const override;
    TEvent *createEvent(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TMonster *createMonster(const TObjectType &type, TAllocator a) const override;
    TMonster *createMonster(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TSign *createSign(const TObjectType &type, TAllocator a) const override;
    TSign *createSign(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TFlaggableObject *createFlaggable(const TObjectType &type, TPlayer owner, TAllocator a) const override;
    TFlaggableObject *createFlaggable(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TMine *createMine(const TObjectType &type, TPlayer owner, TAllocator a) const override;
    TMine *createMine(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TAbandonedMine *createAbandonedMine(const TObjectType &type, TAllocator a) const override;
    TAbandonedMine *createAbandonedMine(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TGenerator *createGenerator(const TObjectType &type, TPlayer owner, TAllocator a) const override;
    TGenerator *createGenerator(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TGarrison *createGarrison(const TObjectType &type, TPlayer owner, TAllocator a) const override;
    TGarrison *createGarrison(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TGameArtifact *createArtifact(const TObjectType &type, TAllocator a) const override;
    TGameArtifact *createArtifact(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TSpellScroll *createSpellScroll(const TObjectType &type, TAllocator a) const override;
    TSpellScroll *createSpellScroll(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TGameResource *createResource(const TObjectType &type, TAllocator a) const override;
    TGameResource *createResource(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TBlackBox *createBlackBox(const TObjectType &type, TAllocator a) const override;
    TBlackBox *createBlackBox(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TScholar *createScholar(const TObjectType &type, TAllocator a) const override;
    TScholar *createScholar(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TSeersHut *createSeersHut(const TObjectType &type, TAllocator a) const override;
    TSeersHut *createSeersHut(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    THolyGrail *createHolyGrail(const TObjectType &type, TAllocator a) const override;
    THolyGrail *createHolyGrail(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
    TShrine *createShrine(const TObjectType &type, TAllocator a) const override;
    TShrine *createShrine(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const override;
};

// Records each removal the map reports, in order.
class TRecordingMapClient : public TGameMap::TClient {
public:
    void onMapObjectRemoved(bool bSecondLayer, TMapLayerObjectID objID) override
    {
        m_removed.push_back(std::make_pair(bSecondLayer, objID));
    }
    std::vector<std::pair<bool, TMapLayerObjectID>> m_removed;
};

// A template of the given type whose footprint is drawn as rows of
// characters, top row first, the anchor being the last character of the last
// row: '.' not occupied, 'P' occupied and passable, 'B' occupied and blocked,
// 'T' a trigger cell (blocked), 's' a shadow cell that is not occupied, and
// 'S' a blocked cell that also has a shadow. Every terrain but rock is
// allowed unless a mask is given.
TObjectType makeFootprintTemplate(int type, int extra, std::initializer_list<const char *> rows, bool underlay = false,
                                  TTerrainMask terrains = TTerrainMask().set().reset(eTerrainRock));

#endif
