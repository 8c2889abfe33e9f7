// Terrain, river and road painting over a level whose cells come from
// outside (as a map file's cells do, with any terrain pattern and any tile
// number the cell fields hold): a terrain stroke, a river and a road drag and
// an erasure, answered in the document's order. Nothing may fail: terrain
// that breaks the painting rules is re-tiled with what its tileset holds.
#include "PlainObjectFactory.h"
#include "RiverRoad.h"
#include "TerrainPlacement.h"

#include <cstdint>
#include <cstdlib>

namespace {

class TFuzzClient : public TTerrainPlacementOpClient, public TRiverPlacementOpClient, public TRoadPlacementOpClient {
public:
    explicit TFuzzClient(TGameMap *pMap) : _m_pMap(pMap) {}
    void onTerrainTypeChanged(bool bSecondLayer, unsigned int x, unsigned int y, TTerrainType oldType) override
    {
        TRiverEraseOp::onTerrainTypeChanged(this, _m_pMap, bSecondLayer, x, y);
        TRoadEraseOp::onTerrainTypeChanged(this, _m_pMap, bSecondLayer, x, y);
        TTileExtent removed;
        _m_pMap->onTerrainTypeChanged(bSecondLayer, x, y, oldType, &removed);
    }
    void onRiversUpdated(bool, unsigned int, unsigned int, unsigned int, unsigned int) override {}
    void onRoadsUpdated(bool, unsigned int, unsigned int, unsigned int, unsigned int) override {}
    void onPlacingRiver(bool, unsigned int, unsigned int) override {}
    void onPlacingRoad(bool, unsigned int, unsigned int) override {}

private:
    TGameMap *_m_pMap;
};

// Reads bytes in turn; 0 once they run out.
struct TByteReader {
    const uint8_t *p, *end;
    unsigned int next() { return p < end ? *p++ : 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TPlainObjectFactory s_factory;
    static TPlainMapClient s_client;
    std::srand(static_cast<unsigned int>(size));
    TByteReader in{data, data + size};
    TGameMap map(&s_client, &s_factory, 0, false);
    const unsigned int side = map.getWidth();
    {
        TGameMap::TLayer *pLayer = map.getPLayer(false);
        for (unsigned int y = 0; y < side && in.p < in.end; ++y) {
            for (unsigned int x = 0; x < side; ++x) {
                TGameMap::TLayer::TCell *pCell = pLayer->getPCell(x, y);
                const unsigned int a = in.next(), b = in.next(), c = in.next();
                pCell->setTerrainType(TTerrainType(a % kNumTerrainTypes));
                pCell->setTileNum(b);
                pCell->setBHFlipped((a & 0x10) != 0);
                pCell->setBVFlipped((a & 0x20) != 0);
                pCell->setRiverType(TRiverType(c % kNumRiverTypes));
                pCell->setRiverTileNum(c >> 4);
                pCell->setRoadType(TRoadType((c >> 2) % kNumRoadTypes));
                pCell->setRoadTileNum(b >> 3);
            }
        }
    }
    TFuzzClient client(&map);
    {
        const unsigned int left = in.next() % side, top = in.next() % side;
        TTerrainPlacementOp op(&client, &map, false, TTerrainType(in.next() % kNumTerrainTypes), in.next() % 9);
        op(left, top, 1 + in.next() % (side - left), 1 + in.next() % (side - top));
    }
    {
        TRiverPlacementOp river(&client, &map, false, TRiverType(1 + in.next() % 4), in.next() % side,
                                in.next() % side);
        river(in.next() % side, in.next() % side);
        TRoadPlacementOp road(&client, &map, false, TRoadType(1 + in.next() % 3), in.next() % side,
                              in.next() % side);
        road(in.next() % side, in.next() % side);
    }
    TRoadEraseOp eraser(&client, &map, false);
    const unsigned int left = in.next() % side, top = in.next() % side;
    eraser(left, top, in.next() % (side - left + 1), in.next() % (side - top + 1));
    TTerrainPlacementOp::repaintMap(&map, in.next() % 9);
    return 0;
}
