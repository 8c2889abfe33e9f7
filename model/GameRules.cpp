#include "GameRules.h"

#include "Error.h"
#include "Hero.h"
#include "ObjectRules.h"
#include "ObjectSpecializations.h"
#include "ObjectType.h"
#include "Town.h"

#include <string>

void loadGameRules()
{
    loadGameRules(nullptr);
}

void loadGameRules(void (*afterEach)())
{
    // A refused table throws; a loader that reports a result is checked too.
    struct TStep {
        const char *name;
        bool (*load)();
    };
    static const TStep steps[] = {
        {"InitializeAdvObjectTypeTraitsTable", [] { InitializeAdvObjectTypeTraitsTable(); return true; }},
        {"InitializeGameResourceTypeTraitsTable", [] { InitializeGameResourceTypeTraitsTable(); return true; }},
        {"InitializePlayerTraitsTable", [] { return InitializePlayerTraitsTable(); }},
        {"InitializeCreatureTypeTraitsTable", [] { return InitializeCreatureTypeTraitsTable(); }},
        {"InitializeArtifactTraitsTable", [] { return InitializeArtifactTraitsTable(); }},
        {"InitializeSpellTraitsTable", [] { return InitializeSpellTraitsTable(); }},
        {"InitializeCreatureBankTypeTraitsTable", [] { InitializeCreatureBankTypeTraitsTable(); return true; }},
        {"InitializeMonolithTypeTraitsTables", [] { InitializeMonolithTypeTraitsTables(); return true; }},
        {"TMine::initializeTypeTraitsTable", [] { TMine::initializeTypeTraitsTable(); return true; }},
        {"TGenerator::initializeTypeTraitsTables", [] { TGenerator::initializeTypeTraitsTables(); return true; }},
        {"TGarrison::initializeTypeTraitsTable", [] { TGarrison::initializeTypeTraitsTable(); return true; }},
        {"InitializeSSkillTraitsTable", [] { return InitializeSSkillTraitsTable(); }},
        {"InitializeHeroClassTraitsTable", [] { return InitializeHeroClassTraitsTable(); }},
        {"InitializeHeroTraitsTable", [] { return InitializeHeroTraitsTable(); }},
        {"loadObjectTypeTable", [] { loadObjectTypeTable(); return true; }},
        {"loadMapTemplateTable", [] { loadMapTemplateTable(); return true; }},
        {"THero::initialize", [] { THero::initialize(); return true; }},
        {"TTown::initialize", [] { TTown::initialize(); return true; }},
    };
    for (const TStep &step : steps) {
        if (!step.load())
            throw TRuntimeError("GameRules", 0, std::string(step.name) + " could not load its table.");
        if (afterEach)
            afterEach();
    }
}
