#include "FindList.h"

#include "Assert.h"
#include "GameMap.h"
#include "ObjectRules.h"

bool findObject(const TGameMap &map, int type, int extra, bool bStartSecondLayer, unsigned int startObjID,
                bool bForward, TFindHit *pHit)
{
    CV_ASSERT(pHit != nullptr);
    CV_ASSERT(type > 0 && type < MAX_EVENT_TYPE);
    bool present[2] = {map.getLayer(false).getFirstObjectID() != 0,
                       map.isTwoLayer() && map.getLayer(true).getFirstObjectID() != 0};
    if (!present[0] && !present[1])
        return false;

    auto first = [&](int level) {
        const TGameMap::TLayer &layer = map.getLayer(level == 1);
        return bForward ? layer.getFirstObjectID() : layer.getLastObjectID();
    };
    int startLevel;
    unsigned int startID;
    if (startObjID != 0) {
        CV_ASSERT(!bStartSecondLayer || map.isTwoLayer());
        startLevel = bStartSecondLayer ? 1 : 0;
        startID = startObjID;
    } else if (bForward) {
        startLevel = present[1] ? 1 : 0;
        startID = map.getLayer(startLevel == 1).getLastObjectID();
    } else {
        startLevel = present[0] ? 0 : 1;
        startID = map.getLayer(startLevel == 1).getFirstObjectID();
    }

    int level = startLevel;
    unsigned int id = startID;
    for (;;) {
        const TGameMap::TLayer &layer = map.getLayer(level == 1);
        id = bForward ? layer.getNextObjectID(id) : layer.getPrevObjectID(id);
        if (id == 0) {
            int other = 1 - level;
            if (present[other])
                level = other;
            id = first(level);
        }
        const TGameObject &object = map.getLayer(level == 1).getObject(id);
        if (findMatches(type, extra, object.getType(), object.getExtra())) {
            pHit->m_bSecondLayer = level == 1;
            pHit->m_objID = id;
            return true;
        }
        if (level == startLevel && id == startID)
            return false;
    }
}
