#include "TestObjectFactory.h"

#include "BlackBox.h"
#include "Monster.h"
#include "ObjectSpecializations.h"

#include <cstdio>
#include <map>
#include <sstream>

void *testAllocator(unsigned int size)
{
    return ::operator new(size);
}

void *nullAllocator(unsigned int)
{
    return nullptr;
}

TObjectType makeTestTemplate(int type, int extra)
{
    TObjectType t;
    t.setType(type);
    t.setExtra(extra);
    return t;
}

namespace {

std::map<int, TTestObjectReader> &registeredReaders()
{
    static std::map<int, TTestObjectReader> s_readers;
    return s_readers;
}

TTestObjectReader defaultReader(const TObjectType &objectType)
{
    switch (objectType.getType()) {
    case EVENT: return &readTestObjectAs<TEvent>;
    case MONSTER:
    case RANDOM_MONSTER:
    case RANDOM_MONSTER_1:
    case RANDOM_MONSTER_2:
    case RANDOM_MONSTER_3:
    case RANDOM_MONSTER_4:
    case RANDOM_MONSTER_5:
    case RANDOM_MONSTER_6:
    case RANDOM_MONSTER_7: return &readTestObjectAs<TMonster>;
    case OCEAN_BOTTLE:
    case SIGN: return &readTestObjectAs<TSign>;
    case SHIPYARD: return &readTestObjectAs<TFlaggableObject>;
    case LIGHTHOUSE: return &readTestObjectAs<TMine>;
    case MINE:
        return objectType.getExtra() == kNumGameResourceTypes ? &readTestObjectAs<TAbandonedMine> : &readTestObjectAs<TMine>;
    case CREATURE_GENERATOR_1:
    case CREATURE_GENERATOR_4: return &readTestObjectAs<TGenerator>;
    case GARRISON: return &readTestObjectAs<TGarrison>;
    case ARTIFACT:
    case RANDOM_ARTIFACT:
    case RANDOM_ARTIFACT_1:
    case RANDOM_ARTIFACT_2:
    case RANDOM_ARTIFACT_3:
    case RANDOM_ARTIFACT_4: return &readTestObjectAs<TGameArtifact>;
    case SPELL_SCROLL: return &readTestObjectAs<TSpellScroll>;
    case RANDOM_RESOURCE:
    case RESOURCE: return &readTestObjectAs<TGameResource>;
    case BLACK_BOX: return &readTestObjectAs<TBlackBox>;
    case SCHOLAR: return &readTestObjectAs<TScholar>;
    case HOLY_GRAIL: return &readTestObjectAs<THolyGrail>;
    case SHRINE1:
    case SHRINE2:
    case SHRINE3: return &readTestObjectAs<TShrine>;
    default: return &readTestObjectAs<TGenericObject>;
    }
}

// A read-only stream buffer over a string that counts what was taken.
class TStringInBuf : public std::stringbuf {
public:
    explicit TStringInBuf(const std::string &s) : std::stringbuf(s, std::ios::in) {}
    size_t consumed() { return static_cast<size_t>(gptr() - eback()); }
};

} // namespace

void registerTestObjectReader(std::initializer_list<int> types, TTestObjectReader reader)
{
    for (int type : types)
        registeredReaders()[type] = reader;
}

TTestObjectPtr readTestObject(const TObjectType &objectType, TRawIStream *pIStream, int version)
{
    auto it = registeredReaders().find(objectType.getType());
    TTestObjectReader reader = it != registeredReaders().end() ? it->second : defaultReader(objectType);
    return TTestObjectPtr(reader(objectType, pIStream, version));
}

std::string writeRecord(const TGameObject &object)
{
    std::stringbuf buf(std::ios::out);
    TRawOStream os(&buf);
    object.write(&os);
    return buf.str();
}

TTestObjectPtr readRecord(const TObjectType &objectType, const std::string &bytes, int version, size_t *pConsumed)
{
    TStringInBuf buf(bytes);
    TRawIStream is(&buf);
    TTestObjectPtr p = readTestObject(objectType, &is, version);
    if (pConsumed != nullptr)
        *pConsumed = buf.consumed();
    return p;
}

std::string exportObjectText(const TGameObject &object)
{
    std::ostringstream os;
    object.exportText(&os);
    return os.str();
}

void importObjectText(TGameObject &object, const std::string &text)
{
    std::istringstream is(text);
    object.importText(&is);
}

std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v & 0xff));
    return s;
}

std::string zeros(size_t n, int value)
{
    return std::string(n, static_cast<char>(value & 0xff));
}

std::string int32(int v)
{
    return bytes({v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, (v >> 24) & 0xff});
}

std::string cat(std::initializer_list<std::string> parts)
{
    std::string s;
    for (const std::string &p : parts)
        s += p;
    return s;
}

std::string hex(const std::string &bytes)
{
    std::string s;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        s += buf;
    }
    return s;
}
