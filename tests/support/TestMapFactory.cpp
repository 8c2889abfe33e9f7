#include "TestMapFactory.h"

#include "BlackBox.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "SeersHut.h"
#include "Town.h"

#include <new>
#include <sstream>

namespace {

// Builds TTestObject<T> in memory from the allocator, as the editor's factory does.
template <class T, class... A>
T *make(TGameMap::TObjectFactory::TAllocator pfnAllocator, const TObjectType &type, A &&...args)
{
    CV_ASSERT(pfnAllocator != nullptr);
    void *p = pfnAllocator(sizeof(TTestObject<T>));
    if (p == nullptr)
        return nullptr;
    return new (p) TTestObject<T>(type, std::forward<A>(args)...);
}

} // namespace

TGenericObject *TTestMapObjectFactory::createGenericObject(const TObjectType &type, TAllocator a) const
{
    return make<TGenericObject>(a, type);
}
TGenericObject *TTestMapObjectFactory::createGenericObject(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TGenericObject>(a, type, s, v);
}

TNonRandomHero *TTestMapObjectFactory::createNonRandomHero(const TObjectType &type, TPlayer owner, unsigned int protoNum, TAllocator a) const
{
    return make<TNonRandomHero>(a, type, owner, protoNum);
}
TNonRandomHero *TTestMapObjectFactory::createNonRandomHero(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TNonRandomHero>(a, type, s, v);
}

TRandomHero *TTestMapObjectFactory::createRandomHero(const TObjectType &type, TPlayer owner, TAllocator a) const
{
    return make<TRandomHero>(a, type, owner);
}
TRandomHero *TTestMapObjectFactory::createRandomHero(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TRandomHero>(a, type, s, v);
}

TPrison *TTestMapObjectFactory::createPrison(const TObjectType &type, THeroClass heroClass, unsigned int protoNum, TAllocator a) const
{
    return make<TPrison>(a, type, heroClass, protoNum);
}
TPrison *TTestMapObjectFactory::createPrison(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TPrison>(a, type, s, v);
}

TTown *TTestMapObjectFactory::createTown(const TObjectType &type, TPlayer owner, TAllocator a) const
{
    return make<TTown>(a, type, owner);
}
TTown *TTestMapObjectFactory::createTown(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TTown>(a, type, s, v);
}

TEvent *TTestMapObjectFactory::createEvent(const TObjectType &type, TAllocator a) const
{
    return make<TEvent>(a, type);
}
TEvent *TTestMapObjectFactory::createEvent(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TEvent>(a, type, s, v);
}

TMonster *TTestMapObjectFactory::createMonster(const TObjectType &type, TAllocator a) const
{
    return make<TMonster>(a, type);
}
TMonster *TTestMapObjectFactory::createMonster(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TMonster>(a, type, s, v);
}

TSign *TTestMapObjectFactory::createSign(const TObjectType &type, TAllocator a) const
{
    return make<TSign>(a, type);
}
TSign *TTestMapObjectFactory::createSign(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TSign>(a, type, s, v);
}

TFlaggableObject *TTestMapObjectFactory::createFlaggable(const TObjectType &type, TPlayer owner, TAllocator a) const
{
    return make<TFlaggableObject>(a, type, owner);
}
TFlaggableObject *TTestMapObjectFactory::createFlaggable(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TFlaggableObject>(a, type, s, v);
}

TMine *TTestMapObjectFactory::createMine(const TObjectType &type, TPlayer owner, TAllocator a) const
{
    return make<TMine>(a, type, owner);
}
TMine *TTestMapObjectFactory::createMine(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TMine>(a, type, s, v);
}

TAbandonedMine *TTestMapObjectFactory::createAbandonedMine(const TObjectType &type, TAllocator a) const
{
    return make<TAbandonedMine>(a, type);
}
TAbandonedMine *TTestMapObjectFactory::createAbandonedMine(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TAbandonedMine>(a, type, s, v);
}

TGenerator *TTestMapObjectFactory::createGenerator(const TObjectType &type, TPlayer owner, TAllocator a) const
{
    return make<TGenerator>(a, type, owner);
}
TGenerator *TTestMapObjectFactory::createGenerator(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TGenerator>(a, type, s, v);
}

TGarrison *TTestMapObjectFactory::createGarrison(const TObjectType &type, TPlayer owner, TAllocator a) const
{
    return make<TGarrison>(a, type, owner);
}
TGarrison *TTestMapObjectFactory::createGarrison(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TGarrison>(a, type, s, v);
}

TGameArtifact *TTestMapObjectFactory::createArtifact(const TObjectType &type, TAllocator a) const
{
    return make<TGameArtifact>(a, type);
}
TGameArtifact *TTestMapObjectFactory::createArtifact(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TGameArtifact>(a, type, s, v);
}

TSpellScroll *TTestMapObjectFactory::createSpellScroll(const TObjectType &type, TAllocator a) const
{
    return make<TSpellScroll>(a, type);
}
TSpellScroll *TTestMapObjectFactory::createSpellScroll(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TSpellScroll>(a, type, s, v);
}

TGameResource *TTestMapObjectFactory::createResource(const TObjectType &type, TAllocator a) const
{
    return make<TGameResource>(a, type);
}
TGameResource *TTestMapObjectFactory::createResource(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TGameResource>(a, type, s, v);
}

TBlackBox *TTestMapObjectFactory::createBlackBox(const TObjectType &type, TAllocator a) const
{
    return make<TBlackBox>(a, type);
}
TBlackBox *TTestMapObjectFactory::createBlackBox(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TBlackBox>(a, type, s, v);
}

TScholar *TTestMapObjectFactory::createScholar(const TObjectType &type, TAllocator a) const
{
    return make<TScholar>(a, type);
}
TScholar *TTestMapObjectFactory::createScholar(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TScholar>(a, type, s, v);
}

TSeersHut *TTestMapObjectFactory::createSeersHut(const TObjectType &type, TAllocator a) const
{
    return make<TSeersHut>(a, type);
}
TSeersHut *TTestMapObjectFactory::createSeersHut(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TSeersHut>(a, type, s, v);
}

THolyGrail *TTestMapObjectFactory::createHolyGrail(const TObjectType &type, TAllocator a) const
{
    return make<THolyGrail>(a, type);
}
THolyGrail *TTestMapObjectFactory::createHolyGrail(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<THolyGrail>(a, type, s, v);
}

TShrine *TTestMapObjectFactory::createShrine(const TObjectType &type, TAllocator a) const
{
    return make<TShrine>(a, type);
}
TShrine *TTestMapObjectFactory::createShrine(const TObjectType &type, TRawIStream *s, int v, TAllocator a) const
{
    return make<TShrine>(a, type, s, v);
}

TObjectType makeFootprintTemplate(int type, int extra, std::initializer_list<const char *> rows, bool underlay,
                                  TTerrainMask terrains)
{
    std::vector<std::string> picture(rows.begin(), rows.end());
    CV_ASSERT(!picture.empty() && picture.size() <= kMaxObjHeight);
    unsigned int height = static_cast<unsigned int>(picture.size());
    unsigned int width = static_cast<unsigned int>(picture[0].size());
    CV_ASSERT(width >= 1 && width <= kMaxObjWidth);
    TObjectType::_TImageInfo info;
    info.width = width;
    info.height = height;
    std::ostringstream name;
    name << "FOOTPRINT";
    for (const std::string &row : picture) {
        CV_ASSERT(row.size() == width);
        name << "_" << row;
    }
    for (unsigned int r = 0; r < height; ++r)
        for (unsigned int c = 0; c < width; ++c) {
            char ch = picture[r][c];
            unsigned int i = width - 1 - c, j = height - 1 - r;
            unsigned int bit = TObjectType::_getBitPos(i, j);
            info.placed[bit] = ch == 'P' || ch == 'B' || ch == 'T' || ch == 'S';
            info.shadow[bit] = ch == 's' || ch == 'S';
        }
    // The image is known before the template names it, so no mask member is read.
    TUniqueSet<std::string> &names = getImageNameSet();
    std::string imageName = name.str();
    bool known = false;
    for (unsigned int k = 0; k < names.numItems() && !known; ++k)
        known = names.get(k) == imageName;
    if (!known) {
        names.add(imageName);
        TObjectType::_getAImageInfo().push_back(info);
    }
    TObjectType t;
    t.setImageName(imageName);
    t.setType(type);
    t.setExtra(extra);
    t.setBUnderlay(underlay);
    t.setTerrainMask(terrains);
    for (unsigned int r = 0; r < height; ++r)
        for (unsigned int c = 0; c < width; ++c) {
            char ch = picture[r][c];
            unsigned int i = width - 1 - c, j = height - 1 - r;
            if (ch == 'B' || ch == 'T' || ch == 'S')
                t.setBCellPassable(i, j, false);
            if (ch == 'T')
                t.setBCellTrigger(i, j, true);
        }
    return t;
}
