#include "ObjectLabels.h"

#include "Assert.h"
#include "Hero.h"
#include "MapEditorText.h"
#include "Town.h"

#include <vector>

namespace {

const char *nameOrEmpty(const char *name)
{
    return name != nullptr ? name : "";
}

} // namespace

TTilePoint objectEntrance(const TGameMap &map, const TMapObjectRef &ref)
{
    CV_ASSERT(map.getPObject(ref) != nullptr);
    TTilePoint cell;
    if (map.getReferenceCell(ref, &cell))
        return cell;
    return map.getObjectLoc(ref);
}

std::string objectLabel(const char *name, const TTilePoint &entrance, bool bSecondLayer, std::size_t bufSize)
{
    std::vector<char> buf(bufSize);
    SText::format(buf.data(), bufSize, kObjectAtLocationFmtStr, nameOrEmpty(name), entrance.x(), entrance.y(),
                  bSecondLayer ? 1u : 0u);
    return buf.data();
}

std::string heroNameText(const THero &hero, std::size_t bufSize)
{
    if (hero.getClass() < kNumHeroClasses || hero.getBCustomName()) {
        std::vector<char> buf(bufSize);
        SText::format(buf.data(), bufSize, kSpecificHeroAndClassFmtStr, hero.getName().c_str(),
                      nameOrEmpty(hero.getClassTraits().m_name));
        return buf.data();
    }
    return nameOrEmpty(akAdvObjectTypeTraits[RANDOM_HERO].m_name);
}

const TTown *townOfRef(const TGameMap &map, const TMapObjectRef &ref)
{
    return dynamic_cast<const TTown *>(map.getPObject(ref));
}

const THero *heroOfRef(const TGameMap &map, const TMapObjectRef &ref)
{
    const TGameObject *pObj = map.getPObject(ref);
    if (const THero *pHero = dynamic_cast<const THero *>(pObj))
        return pHero;
    const TTown *pTown = dynamic_cast<const TTown *>(pObj);
    return pTown != nullptr ? pTown->getPVisitingHero() : nullptr;
}

std::string townLabel(const TGameMap &map, const TMapObjectRef &ref, std::size_t bufSize)
{
    const TTown *pTown = townOfRef(map, ref);
    CV_ASSERT(pTown != nullptr);
    return objectLabel(pTown->getTownTypeTraits().m_name, objectEntrance(map, ref), ref.getBSecondLayer(), bufSize);
}

std::string heroLabel(const TGameMap &map, const TMapObjectRef &ref, std::size_t heroBufSize, std::size_t bufSize)
{
    const THero *pHero = heroOfRef(map, ref);
    CV_ASSERT(pHero != nullptr);
    return objectLabel(heroNameText(*pHero, heroBufSize).c_str(), objectEntrance(map, ref), ref.getBSecondLayer(),
                       bufSize);
}
