// Reads one object record of a chosen kind and map format version, as the
// map reader and the clipboard do. Input: byte 0 chooses the kind (an entry
// of the table below), byte 1 the version (0..14), the rest is the record.
// Byte 0 of a seed is its kind's index in akKinds.
// A record that is accepted must write and read back to the same bytes, and
// (with the generated game folder's interface texts, CV_TEST_GAME_DIR) its
// text export must import back into a copy without changing it.

#include "FuzzGameData.h"
#include "FuzzSupport.h"

#include "BlackBox.h"
#include "GameObject.h"
#include "Hero.h"
#include "Monster.h"
#include "ObjectSpecializations.h"
#include "SeersHut.h"
#include "TimedEvent.h"
#include "Town.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace {

// The copy as the editor's objects implement it.
template <class T>
class TFuzzObject : public T {
public:
    TFuzzObject(const TObjectType &objectType, TRawIStream *pIStream, int version)
        : TGameObject(objectType), T(objectType, pIStream, version)
    {
    }
    TGameObject *clone(void *(*pfnAllocator)(unsigned int)) const override
    {
        void *p = pfnAllocator(sizeof(TFuzzObject));
        return p != nullptr ? new (p) TFuzzObject(*this) : nullptr;
    }
};

void *allocate(unsigned int size)
{
    return ::operator new(size);
}

bool s_bTextsLoaded = false;

template <class T>
TGameObject *readAs(const TObjectType &objectType, TRawIStream *pIStream, int version)
{
    return new TFuzzObject<T>(objectType, pIStream, version);
}

// Timed events are not objects; a stand-in object carries one through the
// same round trip.
class TTimedEventHolder : public TGenericObject {
public:
    TTimedEventHolder(const TObjectType &objectType, TRawIStream *pIStream, int)
        : TGameObject(objectType), TGenericObject(objectType)
    {
        m_event.read(pIStream);
    }
    TGameObject *clone(void *(*pfnAllocator)(unsigned int)) const override
    {
        void *p = pfnAllocator(sizeof(TTimedEventHolder));
        return p != nullptr ? new (p) TTimedEventHolder(*this) : nullptr;
    }
    void write(TRawOStream *pOStream) const override { m_event.write(pOStream); }
    bool hasText() const override { return true; }
    void exportText(std::ostream *pOStream) const override { m_event.exportText(pOStream); }
    void importText(std::istream *pIStream) override { m_event.importText(pIStream); }
    TTimedEvent m_event;
};

TGameObject *readTimedEvent(const TObjectType &objectType, TRawIStream *pIStream, int version)
{
    return new TTimedEventHolder(objectType, pIStream, version);
}

struct TKind {
    const char *name;
    int type;
    int extra;
    TGameObject *(*read)(const TObjectType &, TRawIStream *, int);
};

// One line per kind; seeds in corpus/objrecord/ start with the kind's index.
const TKind akKinds[] = {
    {"generic", 1, 0, &readAs<TGenericObject>},                        // 0
    {"shipyard", SHIPYARD, 0, &readAs<TFlaggableObject>},              // 1
    {"mine", MINE, 3, &readAs<TMine>},                                 // 2
    {"lighthouse", LIGHTHOUSE, 0, &readAs<TMine>},                     // 3
    {"abandoned mine", MINE, 7, &readAs<TAbandonedMine>},              // 4
    {"generator 1", CREATURE_GENERATOR_1, 7, &readAs<TGenerator>},     // 5
    {"generator 4", CREATURE_GENERATOR_4, 1, &readAs<TGenerator>},     // 6
    {"garrison", GARRISON, 1, &readAs<TGarrison>},                     // 7
    {"artifact", ARTIFACT, 2, &readAs<TGameArtifact>},                 // 8
    {"spell scroll", SPELL_SCROLL, 0, &readAs<TSpellScroll>},          // 9
    {"resource", RESOURCE, 4, &readAs<TGameResource>},                 // 10
    {"black box", BLACK_BOX, 0, &readAs<TBlackBox>},                   // 11
    {"event", EVENT, 0, &readAs<TEvent>},                              // 12
    {"sign", SIGN, 0, &readAs<TSign>},                                 // 13
    {"scholar", SCHOLAR, 0, &readAs<TScholar>},                        // 14
    {"holy grail", HOLY_GRAIL, 0, &readAs<THolyGrail>},                // 15
    {"shrine", SHRINE2, 0, &readAs<TShrine>},                          // 16
    {"monster", MONSTER, 5, &readAs<TMonster>},                        // 17
    {"random monster", RANDOM_MONSTER_5, 0, &readAs<TMonster>},        // 18
    {"timed event", 1, 0, &readTimedEvent},                            // 19
    // Further kinds (heroes, towns, seer's huts) are added here, one line each.
    {"hero", HERO, 3, &readAs<TNonRandomHero>},                        // 20
    {"random hero", RANDOM_HERO, 0, &readAs<TRandomHero>},             // 21
    {"prison", PRISON, 0, &readAs<TPrison>},                           // 22
    {"town", TOWN, 0, &readAs<TTown>},                                 // 23
    {"random town", RANDOM_TOWN, 0, &readAs<TTown>},                   // 24
    {"seer's hut", SEER, 0, &readAs<TSeersHut>},                       // 25
};
const size_t kNumKinds = sizeof(akKinds) / sizeof(akKinds[0]);

std::string writeRecord(const TGameObject &object)
{
    std::stringbuf buf(std::ios::out);
    TRawOStream os(&buf);
    object.write(&os);
    return buf.str();
}

std::unique_ptr<TGameObject> readRecord(const TKind &kind, const TObjectType &objectType, const std::string &bytes,
                                        int version)
{
    std::stringbuf buf(bytes, std::ios::in);
    TRawIStream is(&buf);
    return std::unique_ptr<TGameObject>(kind.read(objectType, &is, version));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The artifact classes and spell levels decide what black boxes,
    // monsters and shrines accept; fixed-class heroes and prisons need their
    // class prototypes, towns their building tables.
    s_bTextsLoaded = loadFuzzGameData("objrecord_fuzz");
    if (!s_bTextsLoaded)
        std::fprintf(stderr, "objrecord_fuzz: text round trips are not checked\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const TKind &kind = akKinds[data[0] % kNumKinds];
    int version = data[1] % 15;
    TObjectType objectType;
    objectType.setType(kind.type);
    objectType.setExtra(kind.extra);
    std::string record(reinterpret_cast<const char *>(data) + 2, size - 2);

    std::unique_ptr<TGameObject> object;
    try {
        object = readRecord(kind, objectType, record, version);
    } catch (const TRuntimeError &) {
        return 0;   // a damaged or short record is refused
    }
    // What was accepted must survive a save and a load unchanged.
    std::string written = writeRecord(*object);
    std::unique_ptr<TGameObject> again = readRecord(kind, objectType, written, 14);
    check(writeRecord(*again) == written && again->isCustomized() == object->isCustomized());
    if (s_bTextsLoaded && object->hasText()) {
        std::ostringstream text;
        object->exportText(&text);
        std::unique_ptr<TGameObject> copy(object->clone(allocate));
        std::istringstream in(text.str());
        copy->importText(&in);   // must not fail on what the reader accepted
        check(writeRecord(*copy) == written);
    }
    return 0;
}
