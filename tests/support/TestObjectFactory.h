#ifndef CV_TESTS_SUPPORT_TESTOBJECTFACTORY_H
#define CV_TESTS_SUPPORT_TESTOBJECTFACTORY_H

// Test-only stand-ins for the editor's object classes. The model leaves the
// copy of an object (`clone`) to the editor's subclasses; tests use
// TTestObject<T>, which implements it exactly as the editor does: it asks the
// allocator for the size of its own class, copy-constructs itself there and
// returns null when the allocator gives nothing.
//
//   TTestObject<TMonster> monster(makeTestTemplate(MONSTER, 3));
//   std::unique_ptr<TGameObject> copy(monster.clone(testAllocator));
//
// Reading an object from a record by its template's type number (as the map
// and the clipboard do) goes through readTestObject. It knows the kinds of
// the ownables, treasures, monsters, black boxes and events; further kinds
// (heroes, towns, seer's huts) are added with registerTestObjectReader, e.g.
//
//   registerTestObjectReader({HERO}, &readTestObjectAs<TNonRandomHero>);
//
// A registered reader replaces the default one for its type numbers.

#include "GameObject.h"
#include "ObjectType.h"

#include "Assert.h"

#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// The allocator the map's levels use: the global operator new.
void *testAllocator(unsigned int size);
// An allocator that never gives memory.
void *nullAllocator(unsigned int size);

template <class T>
class TTestObject : public T {
public:
    template <class... A>
    explicit TTestObject(const TObjectType &objectType, A &&...args)
        : TGameObject(objectType), T(objectType, std::forward<A>(args)...)
    {
    }
    TTestObject(const TTestObject &other) = default;
    TTestObject &operator=(const TTestObject &other) = default;

    TGameObject *clone(void *(*pfnAllocator)(unsigned int)) const override
    {
        CV_ASSERT(pfnAllocator != nullptr);
        void *p = pfnAllocator(sizeof(TTestObject));
        if (p == nullptr)
            return nullptr;
        return new (p) TTestObject(*this);
    }
};

typedef std::unique_ptr<TGameObject> TTestObjectPtr;

// A template of the given type number and subtype (no image).
TObjectType makeTestTemplate(int type, int extra = 0);

// Reads an object of class T (through TTestObject<T>) from a record.
template <class T>
TGameObject *readTestObjectAs(const TObjectType &objectType, TRawIStream *pIStream, int version)
{
    return new TTestObject<T>(objectType, pIStream, version);
}

typedef TGameObject *(*TTestObjectReader)(const TObjectType &, TRawIStream *, int);

void registerTestObjectReader(std::initializer_list<int> types, TTestObjectReader reader);

// Reads one object record of the class that the template's type selects
// (the choice the map reader makes); the caller owns the result.
TTestObjectPtr readTestObject(const TObjectType &objectType, TRawIStream *pIStream, int version);

// Record bytes of an object (its own record, no template) and back.
std::string writeRecord(const TGameObject &object);
TTestObjectPtr readRecord(const TObjectType &objectType, const std::string &bytes, int version = 14,
                          size_t *pConsumed = nullptr);

// The text export of an object and its import into obj.
std::string exportObjectText(const TGameObject &object);
void importObjectText(TGameObject &object, const std::string &text);

// Bytes from a list of values 0..255 (for expected records in tables).
std::string bytes(std::initializer_list<int> values);
// n copies of the byte value.
std::string zeros(size_t n, int value = 0);
// The four little-endian bytes of a 32-bit value.
std::string int32(int v);
// The parts one after the other.
std::string cat(std::initializer_list<std::string> parts);
// Hex form of bytes, for readable failure messages.
std::string hex(const std::string &bytes);

#endif
