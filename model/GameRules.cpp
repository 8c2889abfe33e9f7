#include "GameRules.h"

#include "Hero.h"
#include "ObjectRules.h"
#include "ObjectSpecializations.h"
#include "ObjectType.h"
#include "Town.h"

void loadGameRules()
{
    InitializeAdvObjectTypeTraitsTable();
    InitializeGameResourceTypeTraitsTable();
    InitializePlayerTraitsTable();
    InitializeCreatureTypeTraitsTable();
    InitializeArtifactTraitsTable();
    InitializeSpellTraitsTable();
    InitializeCreatureBankTypeTraitsTable();
    InitializeMonolithTypeTraitsTables();
    TMine::initializeTypeTraitsTable();
    TGenerator::initializeTypeTraitsTables();
    TGarrison::initializeTypeTraitsTable();
    InitializeSSkillTraitsTable();
    InitializeHeroClassTraitsTable();
    InitializeHeroTraitsTable();
    loadObjectTypeTable();
    THero::initialize();
    TTown::initialize();
}
