// The template readers over arbitrary bytes. The first byte chooses the
// reader: 0 a template line, 1 a binary template record, 2 a whole template
// table member. Everything accepted must satisfy the template invariants,
// and an accepted record must write and read back as the same template.
#include "ObjectType.h"
#include "RawStream.h"
#include "ResourceManager.h"
#include "TextResource.h"

#include "Error.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void checkInvariants(const TObjectType &t)
{
    if ((t.getRecommendedTerrainMask() & ~t.getTerrainMask()).any() || t.getTerrainMask()[eTerrainRock])
        __builtin_trap();
    if (t.getWidth() > kMaxObjWidth || t.getHeight() > kMaxObjHeight)
        __builtin_trap();
    if (t.getType() < 0 || t.getType() > 164 || t.getSlotCategory() < 0 || t.getSlotCategory() >= kNumSlotCategories)
        __builtin_trap();
    for (unsigned y = 0; y < kMaxObjHeight; ++y)
        for (unsigned x = 0; x < kMaxObjWidth; ++x) {
            if (!t.getBCellPlaced(x, y) && !t.getBCellPassable(x, y))
                __builtin_trap();
            if (t.getBCellTrigger(x, y) && t.getBCellPassable(x, y))
                __builtin_trap();
        }
    for (int s = 0; s < kNumObjectSlots; ++s)
        objectTypeInSlot(t, TObjectSlot(s));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The masks of the generated folder, when there is one.
    const char *dir = std::getenv("CV_TEST_GAME_DIR");
    std::string folder = std::string(dir && *dir ? dir : CV_TEST_GAME_DIR) + "/data/";
    ResourceManager::SetPath(folder.c_str());
    ResourceManager::Open(true, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const std::string body(reinterpret_cast<const char *>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0: {
            std::istringstream in(body);
            TObjectType t;
            if (TObjectType::readLine(in, &t).empty())
                checkInvariants(t);
            break;
        }
        case 1: {
            std::stringbuf buf(body);
            TRawIStream is(&buf);
            TObjectType t;
            is >> t;
            checkInvariants(t);
            std::stringbuf out;
            TRawOStream os(&out);
            os << t;
            TRawIStream again(&out);
            TObjectType u;
            again >> u;
            std::less<TObjectType> less;
            if (less(t, u) || less(u, t))
                __builtin_trap();
            break;
        }
        default: {
            TTextResource member("fuzz.txt", static_cast<int32_t>(body.size()), body.data());
            TObjectTypeTable table;
            table.loadFrom(member, "fuzz.txt");
            for (const TObjectType &t : table)
                checkInvariants(t);
            break;
        }
        }
    } catch (const TRuntimeError &) {
    }
    return 0;
}
