// Reads one object from the clipboard record (a template record, then the
// object's record), as pasting does. Input: byte 0 chooses the format
// version (0..14), the rest is the record. A record is refused with an error
// of the record readers, or accepted; an accepted object must write and read
// back to the same bytes and the same class.

#include "FuzzGameData.h"
#include "FuzzSupport.h"

#include "GameMap.h"
#include "GameObject.h"
#include "PlainObjectFactory.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

namespace {

TPlainObjectFactory s_factory;
TPlainMapClient s_client;
bool s_bLoaded = false;

void *allocate(unsigned int size)
{
    return ::operator new(size);
}

std::string streamed(const TGameObject &obj)
{
    std::stringbuf buf(std::ios::out);
    TGameMap::streamObject(&buf, obj);
    return buf.str();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    s_bLoaded = loadFuzzGameData("clipobject_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || !s_bLoaded)
        return 0;
    static const TGameMap s_map(&s_client, &s_factory, 1, true);
    const int version = data[0] % 15;
    MemBuf source(data + 1, size - 1);
    std::unique_ptr<TGameObject> obj;
    try {
        obj.reset(s_map.reconstructObject(&source, version, allocate));
    } catch (const TRuntimeError &) {
        return 0; // a damaged or short record
    }
    check(obj != nullptr);
    const std::string bytes = streamed(*obj);
    std::stringbuf in(bytes, std::ios::in);
    std::unique_ptr<TGameObject> again(s_map.reconstructObject(&in, 14, allocate));
    check(in.in_avail() == 0);
    const TGameObject &a = *again, &b = *obj;
    check(typeid(a) == typeid(b));
    check(streamed(*again) == bytes);
    return 0;
}
