// The gallery map the map file tool writes for looking at every object
// picture in the editor: each kind of the palette's and the map writer's
// template tables stands on it exactly once, inside one of its blocks, and
// the map saves, loads and saves again to the same bytes.

#include "support/GameData.h"
#include "support/MapBodyBuilder.h"
#include "support/MapBuilder.h"
#include "support/TestMapFactory.h"

#include "GameMap.h"
#include "GameObject.h"
#include "ObjectType.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(MapGalleryTest, HoldsEveryKindOnceInsideItsBlocksAndSavesAndLoadsBack)
{
    loadGameDataForTests();
    static TRecordingMapClient client;
    static TTestMapObjectFactory factory;
    TGallery gallery;
    const TGameMap map = buildGalleryMap(&client, &factory, &gallery);
    EXPECT_TRUE(gallery.missing.empty());

    // Every template of both tables, with the number of objects made of it.
    std::map<TObjectType, unsigned int> counts;
    const TObjectTypeTable mapTable("objtmplt.txt");
    for (const TObjectType *type : editorTemplates())
        counts[*type] = 0;
    for (const TObjectType &type : mapTable)
        counts[type] = 0;
    ASSERT_GT(mapTable.size(), 0u);

    const TGameMap::TLayer &layer = map.getLayer(false);
    for (TMapLayerObjectID id = layer.getFirstObjectID(); id != 0; id = layer.getNextObjectID(id)) {
        const TObjectType &type = layer.getObject(id).getObjectType();
        const auto it = counts.find(type);
        ASSERT_NE(it, counts.end()) << type.getImageName() << " is no template of the tables";
        ++it->second;
        // Its whole footprint box lies inside one block, which fits the map
        // window at full size.
        const TTilePoint at = layer.getObjectLoc(id);
        const unsigned int left = at.x() + 1 - type.getWidth(), top = at.y() + 1 - type.getHeight();
        bool inside = false;
        for (const TGalleryBlock &b : gallery.blocks) {
            EXPECT_LE(b.width, kGalleryBlockWidth);
            EXPECT_LE(b.height, kGalleryBlockHeight);
            inside = inside || (left >= b.left && top >= b.top && at.x() < b.left + b.width &&
                                at.y() < b.top + b.height && at.x() + 1 >= type.getWidth() &&
                                at.y() + 1 >= type.getHeight());
        }
        EXPECT_TRUE(inside) << type.getImageName() << " at " << at.x() << ", " << at.y();
    }
    for (const auto &entry : counts)
        EXPECT_EQ(entry.second, 1u) << entry.first.getImageName() << " (type " << entry.first.getType()
                                    << ", subtype " << entry.first.getExtra() << ")";
    EXPECT_EQ(gallery.kinds.size(), counts.size());

    const std::string first = saveMapBody(map);
    const TGameMap again = readMapBody(first);
    EXPECT_TRUE(saveMapBody(again) == first);
    EXPECT_EQ(countMapObjects(again), static_cast<unsigned int>(counts.size()));
}

} // namespace
