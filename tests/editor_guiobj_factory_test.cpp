// The editor's object factory and the copies of its objects: every kind
// comes out as its GUI class, new or read from a record; allocator sizes and
// null results; a record the model refuses gives its memory back; clones
// keep class, values and animation phase.

#include "GUIGameObjectClasses.h"
#include "GUIObjectFactory.h"

#include "support/GameData.h"
#include "support/TestObjectFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CV_CAN_SEE_FREED_MEMORY 1
#else
#define CV_CAN_SEE_FREED_MEMORY 0
#endif

using namespace guiobjects;

namespace {

unsigned int g_lastSize = 0;
unsigned int g_calls = 0;
void *g_pLastBlock = nullptr;

// The map's allocation (the global operator new), watched.
void *watchingAllocator(unsigned int size)
{
    ++g_calls;
    g_lastSize = size;
    g_pLastBlock = ::operator new(size);
    return g_pLastBlock;
}

// Whether a block from the allocator has been given back.
bool isFreed(void *p)
{
#if CV_CAN_SEE_FREED_MEMORY
    return __asan_address_is_poisoned(p) != 0;
#else
    (void)p;
    return true;
#endif
}

void *refusingAllocator(unsigned int size)
{
    ++g_calls;
    g_lastSize = size;
    return nullptr;
}

typedef std::unique_ptr<TGameObject> TObjectPtr;
typedef TGameMap::TObjectFactory::TAllocator TAllocator;

// One factory operation: its new form and its stream form, the GUI class
// it must build, a template of its kind.
struct TOperation {
    const char *name;
    TObjectType type;
    std::function<TGameObject *(const TGUIGameObjectFactory &, TAllocator)> makeNew;
    std::function<TGameObject *(const TGUIGameObjectFactory &, TRawIStream *, int, TAllocator)> read;
    const std::type_info &guiClass;
    size_t guiSize;
};

template <class G>
TOperation operation(const char *name, TObjectType type,
                     std::function<TGameObject *(const TGUIGameObjectFactory &, TAllocator)> makeNew,
                     std::function<TGameObject *(const TGUIGameObjectFactory &, TRawIStream *, int, TAllocator)> read)
{
    return TOperation{name, type, makeNew, read, typeid(G), sizeof(G)};
}

std::vector<TOperation> operations()
{
    std::vector<TOperation> ops;
#define CV_OP(G, name, tmpl, newCall)                                                                            \
    {                                                                                                            \
        const TObjectType t = tmpl;                                                                              \
        ops.push_back(operation<G>(                                                                              \
            #name, t, [t](const TGUIGameObjectFactory &f, TAllocator a) -> TGameObject * { return f.newCall; },  \
            [t](const TGUIGameObjectFactory &f, TRawIStream *s, int v, TAllocator a) -> TGameObject * {        \
                return f.name(t, s, v, a);                                                                       \
            }));                                                                                                 \
    }
    CV_OP(TGUIGenericObject, createGenericObject, makeTestTemplate(1), createGenericObject(t, a))
    CV_OP(TGUINonRandomHero, createNonRandomHero, makeTestTemplate(HERO, 3), createNonRandomHero(t, TPlayer(2), 2u, a))
    CV_OP(TGUIRandomHero, createRandomHero, makeTestTemplate(RANDOM_HERO), createRandomHero(t, TPlayer(5), a))
    CV_OP(TGUIPrison, createPrison, makeTestTemplate(PRISON), createPrison(t, THeroClass(4), 1u, a))
    CV_OP(TGUITown, createTown, makeTestTemplate(TOWN, 1), createTown(t, TPlayer(3), a))
    CV_OP(TGUIStandardSpecializedObject<TEvent>, createEvent, makeTestTemplate(EVENT), createEvent(t, a))
    CV_OP(TGUIStandardSpecializedObject<TMonster>, createMonster, makeTestTemplate(MONSTER, 4), createMonster(t, a))
    CV_OP(TGUIStandardSpecializedObject<TSign>, createSign, makeTestTemplate(SIGN), createSign(t, a))
    CV_OP(TGUIOwnableSpecializedObject<TFlaggableObject>, createFlaggable, makeTestTemplate(SHIPYARD),
          createFlaggable(t, TPlayer(1), a))
    CV_OP(TGUIOwnableSpecializedObject<TMine>, createMine, makeTestTemplate(MINE, 3), createMine(t, TPlayer(6), a))
    CV_OP(TGUIAbandonedMine, createAbandonedMine, makeTestTemplate(MINE, 7), createAbandonedMine(t, a))
    CV_OP(TGUIGenerator, createGenerator, makeTestTemplate(CREATURE_GENERATOR_1, 2), createGenerator(t, TPlayer(0), a))
    CV_OP(TGUIOwnableSpecializedObject<TGarrison>, createGarrison, makeTestTemplate(GARRISON), createGarrison(t, TPlayer(7), a))
    CV_OP(TGUIStandardSpecializedObject<TGameArtifact>, createArtifact, makeTestTemplate(ARTIFACT, 5), createArtifact(t, a))
    CV_OP(TGUIStandardSpecializedObject<TSpellScroll>, createSpellScroll, makeTestTemplate(SPELL_SCROLL),
          createSpellScroll(t, a))
    CV_OP(TGUIStandardSpecializedObject<TGameResource>, createResource, makeTestTemplate(RESOURCE, 2), createResource(t, a))
    CV_OP(TGUIStandardSpecializedObject<TBlackBox>, createBlackBox, makeTestTemplate(BLACK_BOX), createBlackBox(t, a))
    CV_OP(TGUIStandardSpecializedObject<TScholar>, createScholar, makeTestTemplate(SCHOLAR), createScholar(t, a))
    CV_OP(TGUIStandardSpecializedObject<TSeersHut>, createSeersHut, makeTestTemplate(SEER), createSeersHut(t, a))
    CV_OP(TGUIStandardSpecializedObject<THolyGrail>, createHolyGrail, makeTestTemplate(HOLY_GRAIL), createHolyGrail(t, a))
    CV_OP(TGUIStandardSpecializedObject<TShrine>, createShrine, makeTestTemplate(SHRINE1), createShrine(t, a))
#undef CV_OP
    return ops;
}

class GuiObjectFactoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadGameDataForTests(); }
    void SetUp() override { g_calls = 0; }

    TGUIGameObjectFactory _factory;
};

std::string recordOf(const TGameObject &obj)
{
    return writeRecord(obj);
}

TEST_F(GuiObjectFactoryTest, EveryNewObjectIsOfItsGuiClass)
{
    for (const TOperation &op : operations()) {
        g_calls = 0;
        TObjectPtr obj(op.makeNew(_factory, &watchingAllocator));
        ASSERT_NE(obj, nullptr) << op.name;
        EXPECT_EQ(typeid(*obj), op.guiClass) << op.name;
        EXPECT_EQ(g_calls, 1u) << op.name;
        EXPECT_EQ(g_lastSize, op.guiSize) << op.name;
        EXPECT_NE(dynamic_cast<TGUIGameObject *>(obj.get()), nullptr) << op.name;
        EXPECT_EQ(obj->getType(), op.type.getType()) << op.name;
    }
}

TEST_F(GuiObjectFactoryTest, NewObjectsKeepTheirCreationArguments)
{
    std::unique_ptr<TNonRandomHero> hero(_factory.createNonRandomHero(makeTestTemplate(HERO, 3), TPlayer(2), 2u, &watchingAllocator));
    EXPECT_EQ(hero->getOwner(), TPlayer(2));
    std::unique_ptr<TPrison> prison(_factory.createPrison(makeTestTemplate(PRISON), THeroClass(4), 1u, &watchingAllocator));
    EXPECT_EQ(prison->getOwner(), ePlayerNone);
    std::unique_ptr<TTown> town(_factory.createTown(makeTestTemplate(TOWN, 1), TPlayer(3), &watchingAllocator));
    EXPECT_EQ(town->getOwner(), TPlayer(3));
    std::unique_ptr<TMine> mine(_factory.createMine(makeTestTemplate(MINE, 3), TPlayer(6), &watchingAllocator));
    EXPECT_EQ(mine->getOwner(), TPlayer(6));
    std::unique_ptr<TGenerator> unowned(
        _factory.createGenerator(makeTestTemplate(CREATURE_GENERATOR_1, 7), TPlayer(6), &watchingAllocator));
    EXPECT_EQ(unowned->getOwner(), ePlayerNone);
}

TEST_F(GuiObjectFactoryTest, ObjectsReadFromRecordsAreOfTheirGuiClassAndWriteTheSameRecord)
{
    for (const TOperation &op : operations()) {
        TObjectPtr made(op.makeNew(_factory, &watchingAllocator));
        const std::string record = recordOf(*made);
        std::istringstream in(record);
        TRawIStream is(in.rdbuf());
        g_calls = 0;
        TObjectPtr read(op.read(_factory, &is, 14, &watchingAllocator));
        ASSERT_NE(read, nullptr) << op.name;
        EXPECT_EQ(typeid(*read), op.guiClass) << op.name;
        EXPECT_EQ(g_calls, 1u) << op.name;
        EXPECT_EQ(g_lastSize, op.guiSize) << op.name;
        EXPECT_EQ(recordOf(*read), record) << op.name;
        EXPECT_EQ(in.rdbuf()->in_avail(), 0) << op.name << ": the whole record is read";
    }
}

TEST_F(GuiObjectFactoryTest, AnAllocatorWithoutMemoryGivesNullEverywhere)
{
    for (const TOperation &op : operations()) {
        g_calls = 0;
        EXPECT_EQ(op.makeNew(_factory, &refusingAllocator), nullptr) << op.name;
        EXPECT_EQ(g_lastSize, op.guiSize) << op.name;
        std::istringstream in(std::string(64, '\0'));
        TRawIStream is(in.rdbuf());
        EXPECT_EQ(op.read(_factory, &is, 14, &refusingAllocator), nullptr) << op.name;
        EXPECT_EQ(g_calls, 2u) << op.name;
        EXPECT_EQ(in.tellg(), 0) << op.name << ": nothing is read";
        TObjectPtr obj(op.makeNew(_factory, &watchingAllocator));
        EXPECT_EQ(obj->clone(&refusingAllocator), nullptr) << op.name;
    }
}

// A record cut short makes the model's reader throw; the block the
// allocator gave for the object is handed back before the error passes on.
TEST_F(GuiObjectFactoryTest, ARefusedRecordGivesItsMemoryBack)
{
    for (const TOperation &op : operations()) {
        TObjectPtr made(op.makeNew(_factory, &watchingAllocator));
        const std::string record = recordOf(*made);
        if (record.empty())
            continue; // nothing to cut
        std::istringstream in(record.substr(0, record.size() - 1));
        TRawIStream is(in.rdbuf());
        g_calls = 0;
        EXPECT_ANY_THROW(op.read(_factory, &is, 14, &watchingAllocator)) << op.name;
        EXPECT_EQ(g_calls, 1u) << op.name;
        EXPECT_TRUE(isFreed(g_pLastBlock)) << op.name << ": the object's memory was not given back";
    }
}

TEST_F(GuiObjectFactoryTest, ClonesKeepClassValuesAndAnimationPhase)
{
    for (const TOperation &op : operations()) {
        TObjectPtr obj(op.makeNew(_factory, &watchingAllocator));
        g_calls = 0;
        TObjectPtr copy(obj->clone(&watchingAllocator));
        ASSERT_NE(copy, nullptr) << op.name;
        EXPECT_EQ(g_calls, 1u) << op.name;
        EXPECT_EQ(g_lastSize, op.guiSize) << op.name;
        EXPECT_EQ(typeid(*copy), op.guiClass) << op.name;
        EXPECT_EQ(recordOf(*copy), recordOf(*obj)) << op.name;
        EXPECT_EQ(dynamic_cast<TGUIGameObject &>(*copy).getAnimOffset(),
                  dynamic_cast<TGUIGameObject &>(*obj).getAnimOffset())
            << op.name;
        EXPECT_EQ(&copy->getObjectType(), &obj->getObjectType()) << op.name << ": the template is shared";
    }
}

TEST_F(GuiObjectFactoryTest, AClonedTownKeepsOwnerBuildingsAndVisitingHero)
{
    std::unique_ptr<TTown> town(_factory.createTown(makeTestTemplate(TOWN, 1), TPlayer(4), &watchingAllocator));
    TTown::TBuildingStates states = town->getBuildingStates();
    states[3].setBBuilt(false);
    town->setBuildingStates(states);
    std::unique_ptr<TNonRandomHero> hero(_factory.createNonRandomHero(makeTestTemplate(HERO, 3), TPlayer(4), 2u, &watchingAllocator));
    town->setVisitingHero(hero.get());
    TObjectPtr copy(town->clone(&watchingAllocator));
    const TTown &c = dynamic_cast<const TTown &>(*copy);
    EXPECT_EQ(c.getOwner(), TPlayer(4));
    EXPECT_FALSE(c.getBuildingStates()[3].getBBuilt());
    ASSERT_NE(c.getPVisitingHero(), nullptr);
    EXPECT_NE(c.getPVisitingHero(), town->getPVisitingHero()) << "the copy has its own hero";
    EXPECT_EQ(typeid(*c.getPVisitingHero()), typeid(TGUINonRandomHero));
    EXPECT_EQ(dynamic_cast<const TGUIGameObject &>(*copy).getAnimOffset(),
              dynamic_cast<const TGUIGameObject &>(*town).getAnimOffset());
}

} // namespace
