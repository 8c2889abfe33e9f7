// The hero class tables: per class its template, first hero, town type, name
// and the prototypes of its eight individual heroes (one for the random
// class), and the names of primary skills, secondary skills and masteries.
#include "Hero.h"

#include "Assert.h"
#include "Error.h"
#include "MapEditorText.h"
#include "ObjectRules.h"
#include "ObjectType.h"
#include "ResourceManager.h"
#include "RulesTableLoader.h"
#include "TextResource.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

const char *const kSourceFile = "Hero";

typedef std::unique_ptr<char[]> TTextBuffer;

// The hero class templates, one per class and one for the random hero, in
// the order of "heroes.txt". The class traits refer to these entries; they
// are filled in place, so the references stay valid.
TObjectTypeTable aHeroObjType(THero::kNumClassTraits);

TTextBuffer copyText(const char *text, unsigned int line)
{
    const size_t size = std::strlen(text) + 1;
    char *p = new (std::nothrow) char[size];
    if (p == nullptr)
        throw TAllocationFailure(kSourceFile, line);
    std::memcpy(p, text, size);
    return TTextBuffer(p);
}

// The prototype of one individual hero from the hero table.
THeroPrototype copiedProto(int heroID)
{
    CV_ASSERT(heroID >= 0 && heroID < kNumHeroes);
    const THeroTraits &traits = akHeroTraits[heroID];
    CV_ASSERT(traits.m_1stSkill >= 0 && traits.m_1stSkill < kNumSecSkills);
    CV_ASSERT(traits.m_1stSkillLevel >= eMasteryBasic && traits.m_1stSkillLevel < eMasteryBasic + kNumMasteries);
    CV_ASSERT(traits.m_2ndSkill == eSecSkillNone ||
              (traits.m_2ndSkill >= 0 && traits.m_2ndSkill < kNumSecSkills &&
               traits.m_2ndSkillLevel >= eMasteryBasic && traits.m_2ndSkillLevel < eMasteryBasic + kNumMasteries));
    if (traits.m_name == nullptr || !THeroPrototype::isValidName(traits.m_name))
        throw TRuntimeError(kSourceFile, __LINE__,
                            "The name of hero " + std::to_string(heroID) +
                                " in \"hotraits.txt\" is missing, longer than 12 characters or holds a tab.");

    THeroPrototype::TSecondarySkills skills;
    skills[TSecondarySkill(traits.m_1stSkill)] = TSkillMastery(traits.m_1stSkillLevel);
    if (traits.m_2ndSkill != eSecSkillNone)
        skills[TSecondarySkill(traits.m_2ndSkill)] = TSkillMastery(traits.m_2ndSkillLevel);

    THeroPrototype::TArtifactContainer artifacts;
    if (traits.m_bSpellbook)
        artifacts.setSlot(eArtifactSlotSpellbook, eArtifactSpellbook);

    return THeroPrototype(traits.m_name, heroID, skills, artifacts);
}

// Everything initialize() builds, kept until the process ends.
TTextBuffer s_randomName;
TTextBuffer s_unknownName;
TTextBuffer s_primarySkillNames;
TTextBuffer s_masteryNames;
std::vector<THeroPrototype> s_aPrototypes[THero::kNumClassTraits];

#define CLASS_TRAITS(c) {aHeroObjType[c], THeroID((c) * kNumHeroesPerClass), TTownType((c) / 2), nullptr, 0, nullptr}

} // namespace

THero::TClassTraits THero::s_akClassTraits[THero::kNumClassTraits] = {
    CLASS_TRAITS(0), CLASS_TRAITS(1), CLASS_TRAITS(2), CLASS_TRAITS(3), CLASS_TRAITS(4), CLASS_TRAITS(5),
    CLASS_TRAITS(6), CLASS_TRAITS(7), CLASS_TRAITS(8), CLASS_TRAITS(9), CLASS_TRAITS(10), CLASS_TRAITS(11),
    CLASS_TRAITS(12), CLASS_TRAITS(13), CLASS_TRAITS(14), CLASS_TRAITS(15),
    {aHeroObjType[kNumHeroClasses], THeroID(-1), TTownType(kNumTownTypes), nullptr, 0, nullptr},
};

#undef CLASS_TRAITS

const char *THero::s_akPrimarySkillTraits[kNumPrimarySkills];
const char *THero::s_akSecondarySkillTraits[kNumSecSkills];
const char *THero::s_akSkillMasteryTraits[kNumMasteries];

void THero::initialize()
{
    CV_ASSERT(kRandomStr != nullptr && kUnknownStr != nullptr);

    // Everything is read and checked first; the tables change only at the
    // end, so refused data leave them as they were.
    TTextBuffer randomName = copyText(kRandomStr, __LINE__);
    TTextBuffer unknownName = copyText(kUnknownStr, __LINE__);
    // The random hero's name is a prototype name like any other: a longer
    // text would break the prototype's promise.
    if (!THeroPrototype::isValidName(unknownName.get()))
        throw TRuntimeError(kSourceFile, __LINE__,
                            "The text kUnknownStr of \"editor.txt\" names the random hero; it must hold at most " +
                                std::to_string(THeroPrototype::s_kMaxNameLen) + " characters and no tab.");

    // Read like the table itself (exactly its 17 entries), into a copy that
    // replaces the entries only once everything below is accepted.
    TObjectTypeTable templates(aHeroObjType.size());
    templates.loadInPlace("heroes.txt");
    // Each class's heroes are made from its template, and a hero object
    // insists on its type: line c + 1 must be a hero of class c, the last
    // one the random hero, all of them in the heroes' palette slot.
    for (int c = 0; c < kNumClassTraits; ++c) {
        const TObjectType &t = templates[static_cast<unsigned int>(c)];
        const bool random = c == kNumHeroClasses;
        const bool ok = t.getSlotCategory() == eCategoryHeroes &&
                        (random ? t.getType() == RANDOM_HERO : t.getType() == HERO && t.getExtra() == c);
        if (!ok)
            throw TRuntimeError(kSourceFile, __LINE__,
                                "\"heroes.txt\" line " + std::to_string(c + 1) + ": the template must be " +
                                    (random ? std::string("the random hero (type ") + std::to_string(RANDOM_HERO) + ")"
                                            : "a hero (type " + std::to_string(HERO) + ") of class " +
                                                  std::to_string(c)) +
                                    " in the heroes' category " + std::to_string(eCategoryHeroes) + ".");
    }

    const char *apPrimary[kNumPrimarySkills];
    TTextBuffer primaryNames = cvrules::loadNameLines("priskill.txt", kNumPrimarySkills, apPrimary, kSourceFile, __LINE__);
    const char *apMastery[kNumMasteries];
    TTextBuffer masteryNames = cvrules::loadNameLines("skilllev.txt", kNumMasteries, apMastery, kSourceFile, __LINE__);

    for (int s = 0; s < kNumSecSkills; ++s)
        if (akSSkillTraits[s].m_name == nullptr)
            throw TRuntimeError(kSourceFile, __LINE__, "The secondary skill table is not loaded.");
    for (int c = 0; c < kNumHeroClasses; ++c)
        if (akHeroClassTraits[c].m_name == nullptr)
            throw TRuntimeError(kSourceFile, __LINE__, "The hero class table is not loaded.");

    std::vector<THeroPrototype> aPrototypes[kNumClassTraits];
    for (int c = 0; c < kNumHeroClasses; ++c)
        for (int k = 0; k < kNumHeroesPerClass; ++k)
            aPrototypes[c].push_back(copiedProto(c * kNumHeroesPerClass + k));
    aPrototypes[kNumHeroClasses].push_back(
        THeroPrototype(unknownName.get(), -1, THeroPrototype::TSecondarySkills(), THeroPrototype::TArtifactContainer()));

    for (int c = 0; c < kNumClassTraits; ++c)
        aHeroObjType[static_cast<unsigned int>(c)] = templates[static_cast<unsigned int>(c)];
    for (int i = 0; i < kNumPrimarySkills; ++i)
        s_akPrimarySkillTraits[i] = apPrimary[i];
    for (int s = 0; s < kNumSecSkills; ++s)
        s_akSecondarySkillTraits[s] = akSSkillTraits[s].m_name;
    for (int m = 0; m < kNumMasteries; ++m)
        s_akSkillMasteryTraits[m] = apMastery[m];
    for (int c = 0; c < kNumClassTraits; ++c) {
        s_aPrototypes[c].swap(aPrototypes[c]);
        TClassTraits &traits = s_akClassTraits[c];
        traits.m_name = c < kNumHeroClasses ? akHeroClassTraits[c].m_name : randomName.get();
        traits.m_numPrototypes = static_cast<unsigned int>(s_aPrototypes[c].size());
        traits.m_aPrototypes = s_aPrototypes[c].data();
    }
    s_randomName = std::move(randomName);
    s_unknownName = std::move(unknownName);
    s_primarySkillNames = std::move(primaryNames);
    s_masteryNames = std::move(masteryNames);
}
