// Imports a text file into a fixed map, as "Import text" does. The map: two
// levels of 36 by 36 cells of grass (and a strip of water) holding up to 80
// objects tried in a fixed order, most with texts, and rumours and timed
// events. A
// file is either refused with the map's import failure, leaving the map as
// it was, or accepted; the texts of an accepted import must export and
// import back unchanged. The export of the map itself is the first seed
// (written to the file named by CV_MAPTEXT_SEED_OUT, when set).

#include "FuzzGameData.h"
#include "FuzzSupport.h"

#include "GameMap.h"
#include "GameObject.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "Town.h"
#include "ObjectType.h"
#include "PlainObjectFactory.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

TPlainObjectFactory s_factory;
TPlainMapClient s_client;
TGameMap *s_pMap = nullptr;

void *allocate(unsigned int size)
{
    return ::operator new(size);
}

std::string saveBody(const TGameMap &map)
{
    std::stringbuf buf(std::ios::out);
    map.save(&buf);
    return buf.str();
}

std::string exportOf(const TGameMap &map)
{
    std::ostringstream os;
    map.exportText(&os);
    return os.str();
}

TGameMap *buildMap()
{
    TGameMap *pMap = new TGameMap(&s_client, &s_factory, 0, true);
    for (bool bSecond : {false, true})
        for (unsigned int y = 0; y < pMap->getHeight(); ++y)
            for (unsigned int x = 0; x < pMap->getWidth(); ++x)
                pMap->getPLayer(bSecond)->getPCell(x, y)->setTerrainType(x < 4 ? eTerrainWater : eTerrainGrass);
    // A fixed sequence of tries (a small linear congruential generator).
    uint32_t r = 12345;
    auto next = [&r](uint32_t n) {
        r = r * 1103515245u + 12345u;
        return (r >> 8) % n;
    };
    const TObjectTypeTable &table = *kObjectTypeTable;
    unsigned int placed = 0;
    for (unsigned int attempt = 0; attempt < 6000 && placed < 80 && table.size() > 0; ++attempt) {
        const TObjectType &type = table[next(table.size())];
        const TPlayer player = TPlayer(static_cast<int>(next(9)) - 1);
        const bool bSecond = next(2) == 1;
        const unsigned int x = next(36), y = next(36);
        if (!pMap->canCreate(type, player))
            continue;
        std::unique_ptr<TGameObject> obj;
        try {
            obj.reset(pMap->createObject(type, player, allocate));
        } catch (const TCreateObjectFailure &) {
            continue;
        }
        if (!pMap->isValidPlacement(*obj, bSecond, x, y))
            continue;
        TTileExtent extent;
        try {
            pMap->placeObject(bSecond, *obj, x, y, &extent);
            ++placed;
        } catch (const TPlaceObjectFailure &) {
        }
    }
    // Texts for the objects that take one.
    unsigned int k = 0;
    for (bool bSecond : {false, true}) {
        TGameMap::TLayer *pLayer = pMap->getPLayer(bSecond);
        for (TMapLayerObjectID id = pLayer->getFirstObjectID(); id != 0; id = pLayer->getNextObjectID(id)) {
            TGameObject *pObj = pLayer->getPObject(id);
            ++k;
            const std::string text = "Text " + std::to_string(k) + (k % 3 == 0 ? "\nsecond line" : "");
            if (TSign *pSign = dynamic_cast<TSign *>(pObj)) {
                pSign->setText(text);
            } else if (TMonster *pMonster = dynamic_cast<TMonster *>(pObj)) {
                pMonster->setMessage(text);
            } else if (TTreasure *pTreasure = dynamic_cast<TTreasure *>(pObj)) {
                pTreasure->setMessage(text);
            } else if (TTown *pTown = dynamic_cast<TTown *>(pObj)) {
                pTown->setBCustomName(true);
                pTown->setName("Town " + std::to_string(k));
            } else if (THero *pHero = dynamic_cast<THero *>(pObj)) {
                pHero->setBCustomName(true);
                pHero->setName("Hero " + std::to_string(k));
            }
        }
    }
    pMap->setName("Fuzzed texts");
    pMap->setDesc("Two lines\nof description.");
    pMap->setRumors({TRumor("Old well", "Water\nbelow."), TRumor("Bridge", "Closed.")});
    TTimedEvent event;
    event.setName("Fair");
    event.setMessage("Coins.");
    pMap->setTimedEvents({event, TTimedEvent()});
    return pMap;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!loadFuzzGameData("maptext_fuzz"))
        return 0;
    s_pMap = buildMap();
    const char *seedOut = std::getenv("CV_MAPTEXT_SEED_OUT");
    if (seedOut != nullptr && *seedOut != '\0')
        std::ofstream(seedOut, std::ios::binary) << exportOf(*s_pMap);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (s_pMap == nullptr)
        return 0;
    static const std::string s_body = saveBody(*s_pMap);
    TGameMap map(*s_pMap);
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    try {
        map.importText(&in);
    } catch (const TGameMap::TImportTextFailure &) {
        check(saveBody(map) == s_body);
        return 0;
    }
    const std::string text = exportOf(map);
    TGameMap again(*s_pMap);
    std::istringstream textIn(text);
    again.importText(&textIn);
    check(exportOf(again) == text);
    check(saveBody(again) == saveBody(map));
    check(saveBody(*s_pMap) == s_body);
    return 0;
}
