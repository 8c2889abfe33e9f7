// The start-up loaders of the rules, name, hero and town tables over an
// arbitrary member. The first byte chooses the member (and the loaders that
// read it); the rest is that member's bytes, which take the place of the
// archive's member in the resource cache while the loaders run. Everything
// else comes from the generated game folder, loaded once.
//
// Promises checked: a loader either refuses the member with an error and
// leaves every table showing what it showed before, or fills every name its
// tables promise. The
// hero loaders run on through THero::initialize, so a hero name or template
// that a prototype or a hero object could not take must be refused there.
#include "AdvObjectTypeTraits.h"
#include "Artifact.h"
#include "CreatureType.h"
#include "GameResource.h"
#include "GameRules.h"
#include "Hero.h"
#include "HeroTraits.h"
#include "MapEditorText.h"
#include "ObjectRules.h"
#include "ObjectSpecializations.h"
#include "Player.h"
#include "ResourceManager.h"
#include "SecondarySkill.h"
#include "Spell.h"
#include "TextResource.h"
#include "Town.h"

#include "Error.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

typedef void (*TLoader)();

struct TTarget {
    const char *member;
    bool spreadsheet;        // read with GetSpreadsheet (else GetText)
    std::vector<TLoader> loaders; // run in turn, as start-up does
};

void loadPlayers() { InitializePlayerTraitsTable(); }
void loadCreatures() { InitializeCreatureTypeTraitsTable(); }
void loadArtifacts() { InitializeArtifactTraitsTable(); }
void loadSpells() { InitializeSpellTraitsTable(); }
void loadSkills() { InitializeSSkillTraitsTable(); }
void loadClasses() { InitializeHeroClassTraitsTable(); }
void loadHeroes() { InitializeHeroTraitsTable(); }

const std::vector<TTarget> &targets()
{
    static const std::vector<TTarget> t = {
        {"objnames.txt", false, {InitializeAdvObjectTypeTraitsTable}},
        {"restypes.txt", false, {InitializeGameResourceTypeTraitsTable}},
        {"plcolors.txt", false, {loadPlayers}},
        {"crtraits.txt", true, {loadCreatures}},
        {"artraits.txt", true, {loadArtifacts, THero::initialize}},
        {"artslots.txt", true, {loadArtifacts}},
        {"sptraits.txt", true, {loadSpells}},
        {"crbanks.txt", true, {InitializeCreatureBankTypeTraitsTable}},
        {"monolith.txt", false, {InitializeMonolithTypeTraitsTables}},
        {"minename.txt", false, {TMine::initializeTypeTraitsTable}},
        {"crgen1.txt", false, {TGenerator::initializeTypeTraitsTables}},
        {"crgen4.txt", false, {TGenerator::initializeTypeTraitsTables}},
        {"garrison.txt", false, {TGarrison::initializeTypeTraitsTable}},
        {"sstraits.txt", true, {loadSkills, THero::initialize}},
        {"hctraits.txt", true, {loadClasses, THero::initialize}},
        {"hotraits.txt", true, {loadHeroes, THero::initialize}},
        {"heroes.txt", false, {THero::initialize}},
        {"priskill.txt", false, {THero::initialize}},
        {"skilllev.txt", false, {THero::initialize}},
        {"towntype.txt", false, {TTown::initialize}},
        {"bldgneut.txt", true, {TTown::initialize}},
        {"bldgspec.txt", true, {TTown::initialize}},
        {"dwelling.txt", true, {TTown::initialize}},
        {"crgenerc.txt", false, {TTown::initialize}},
    };
    return t;
}

// Every name the tables hand out (its text, as a user would see it), and
// whether all that must be set once loaded are.
struct TSnapshot {
    std::vector<std::string> names;
    bool allSet = true;

    void add(const char *p, bool mustBeSet = true)
    {
        names.push_back(p ? "=" + std::string(p) : std::string("<none>"));
        if (mustBeSet && p == nullptr)
            allSet = false;
    }
};

TSnapshot snapshot()
{
    TSnapshot s;
    for (const TAdvObjectTypeTraits &t : akAdvObjectTypeTraits)
        s.add(t.m_name);
    for (const TGameResourceTypeTraits &t : akGameResourceTypeTraits)
        s.add(t.m_name);
    for (const TPlayerTraits &t : akPlayerTraits) {
        s.add(t.m_name);
        s.add(t.m_colorName);
    }
    for (const TCreatureTypeTraits &t : akCreatureTypeTraits) {
        s.add(t.m_singularName);
        s.add(t.m_pluralName);
    }
    for (const TArtifactTraits &t : akArtifactTraits)
        s.add(t.m_name);
    for (const TArtifactSlotTraits &t : akArtifactSlotTraits)
        s.add(t.m_name);
    for (const TSpellTraits &t : akSpellTraits)
        s.add(t.m_name);
    for (const TSSkillTraits &t : akSSkillTraits) {
        s.add(t.m_name);
        for (const char *m : t.m_masteryText)
            s.add(m);
    }
    for (const THeroClassTraits &t : akHeroClassTraits)
        s.add(t.m_name);
    for (int h = 0; h < kNumHeroes; ++h)
        s.add(akHeroTraits[h].m_name);
    for (const char *n : akCreatureBankTypeTraits)
        s.add(n);
    for (const char *n : akMonolithTypeTraits)
        s.add(n);
    for (const char *n : akOneWayMonolithTypeTraits)
        s.add(n);
    for (const char *n : TMine::s_akMineTypeTraits)
        s.add(n);
    for (int i = 0; i < TGenerator::s_kNumGenerator1Types; ++i)
        s.add(TGenerator::s_akGenerator1TypeTraits[i].m_name);
    for (int i = 0; i < TGenerator::s_kNumGenerator4Types; ++i)
        s.add(TGenerator::s_akGenerator4TypeTraits[i].m_name);
    for (const char *n : TGarrison::s_akTypeTraits)
        s.add(n);
    for (const THero::TClassTraits &t : THero::s_akClassTraits) {
        s.add(t.m_name);
        s.add(t.m_objType.getImageName().c_str());
        for (unsigned i = 0; i < t.m_numPrototypes; ++i)
            s.add(t.m_aPrototypes[i].getName().c_str());
    }
    for (const char *n : THero::s_akPrimarySkillTraits)
        s.add(n);
    for (const char *n : THero::s_akSecondarySkillTraits)
        s.add(n);
    for (const char *n : THero::s_akSkillMasteryTraits)
        s.add(n);
    for (const TTown::TTypeTraits &t : TTown::s_akTypeTraits) {
        s.add(t.m_name);
        for (int b = 0; b < TTown::kNumBuildings; ++b) {
            const TTown::TBuildingTraits &building = t.getBuildingTraits(b);
            s.add(building.getName(), false); // a building the type lacks has none
            s.add(building.getDescription(), !building.isDisallowed());
        }
        for (const TTown::TGeneratorTraits *g : t.m_apGeneratorTraits) {
            s.add(g->getBaseCreatureName());
            s.add(g->getUpgradeCreatureName());
        }
    }
    return s;
}

// The prototypes THero::initialize built must fit a stored hero.
void checkPrototypes()
{
    for (const THero::TClassTraits &t : THero::s_akClassTraits)
        for (unsigned i = 0; i < t.m_numPrototypes; ++i)
            check(THeroPrototype::isValidName(t.m_aPrototypes[i].getName()));
    for (int c = 0; c < kNumHeroClasses; ++c)
        check(THero::s_akClassTraits[c].m_objType.getType() == HERO &&
              THero::s_akClassTraits[c].m_objType.getExtra() == c);
    check(THero::s_akClassTraits[kNumHeroClasses].m_objType.getType() == RANDOM_HERO);
}

// The fuzzed member, held in the cache under the archive member's name for
// as long as the object lives.
class TCachedMember {
public:
    TCachedMember(const TTarget &target, const uint8_t *data, size_t size)
    {
        const char *bytes = reinterpret_cast<const char *>(data);
        const int32_t n = static_cast<int32_t>(size);
        if (target.spreadsheet)
            _m_resource = new TSpreadsheetResource(target.member, n, bytes);
        else
            _m_resource = new TTextResource(target.member, n, bytes);
        check(ResourceManager::AddToCache(_m_resource));
    }
    ~TCachedMember() { ResourceManager::Dispose(_m_resource); }
    TCachedMember(const TCachedMember &) = delete;
    TCachedMember &operator=(const TCachedMember &) = delete;

private:
    resource *_m_resource;
};

// Runs the loaders in turn; a refusal must leave every table as it was
// before that loader ran. Returns whether any of them changed the tables.
bool runLoaders(const TTarget &target)
{
    bool changed = false;
    for (TLoader load : target.loaders) {
        const TSnapshot before = snapshot();
        try {
            load();
        } catch (const TRuntimeError &) {
            check(snapshot().names == before.names);
            return changed;
        }
        changed = true;
        check(snapshot().allSet);
    }
    checkPrototypes();
    return changed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *dir = std::getenv("CV_TEST_GAME_DIR");
    std::string folder = std::string(dir && *dir ? dir : CV_TEST_GAME_DIR) + "/data/";
    ResourceManager::SetPath(folder.c_str());
    if (!ResourceManager::Open(true, true))
        std::abort();
    SText::initialize();
    loadGameRules();
    check(snapshot().allSet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const TTarget &target = targets()[data[0] % targets().size()];
    bool changed = false;
    ResourceManager::Expunge();
    try {
        TCachedMember member(target, data + 1, size - 1);
        changed = runLoaders(target);
    } catch (const TRuntimeError &) {
        // The member itself was refused (cut short): nothing loaded.
    }
    // Back to the generated tables, so every input starts from the same state.
    if (changed) {
        ResourceManager::Expunge();
        for (TLoader load : target.loaders)
            load();
    }
    return 0;
}
