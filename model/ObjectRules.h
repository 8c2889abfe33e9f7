#ifndef CV_MODEL_OBJECTRULES_H
#define CV_MODEL_OBJECTRULES_H

// The numbering of the game's rules: object type numbers, players,
// resources, creatures, artifacts and slots, spells, skills, hero classes,
// heroes and town types, and (through the headers included at the end) the
// rules tables filled at start-up. Every "none" value is -1.

// Object type numbers 0..164 that the program itself names.
enum TAdvObjectType : int {
    ARTIFACT = 5,
    BLACK_BOX = 6,
    CREATURE_BANK = 16,
    CREATURE_GENERATOR_1 = 17,
    CREATURE_GENERATOR_4 = 20,
    EVENT = 26,
    GARRISON = 33,
    HERO = 34,
    HOLY_GRAIL = 36,
    LIGHTHOUSE = 42,
    MONOLITH_ONE_WAY_ENTRANCE = 43,
    MONOLITH_ONE_WAY_EXIT = 44,
    MONOLITH_TWO_WAY = 45,
    MINE = 53,
    MONSTER = 54,
    OBELISK = 57,
    OCEAN_BOTTLE = 59,
    PRISON = 62,
    RANDOM_ARTIFACT = 65,
    RANDOM_ARTIFACT_1 = 66,
    RANDOM_ARTIFACT_2 = 67,
    RANDOM_ARTIFACT_3 = 68,
    RANDOM_ARTIFACT_4 = 69,
    RANDOM_HERO = 70,
    RANDOM_MONSTER = 71,
    RANDOM_MONSTER_1 = 72,
    RANDOM_MONSTER_2 = 73,
    RANDOM_MONSTER_3 = 74,
    RANDOM_MONSTER_4 = 75,
    RANDOM_RESOURCE = 76,
    RANDOM_TOWN = 77,
    RESOURCE = 79,
    SCHOLAR = 81,
    SEER = 83,
    SHIPYARD = 87,
    SHRINE1 = 88,
    SHRINE2 = 89,
    SHRINE3 = 90,
    SIGN = 91,
    SPELL_SCROLL = 93,
    TOWN = 98,
    SUBTERRANEAN_GATE = 103,
    WHIRLPOOL = 111,
    RANDOM_MONSTER_5 = 162,
    RANDOM_MONSTER_6 = 163,
    RANDOM_MONSTER_7 = 164,
    MAX_EVENT_TYPE = 165
};

enum TPlayer : int { ePlayerNone = -1 };
const int kNumPlayers = 8;

enum TGameResourceType : int { eResourceWood = 0, eResourceGold = 6 };
const int kNumGameResourceTypes = 7;

enum TTownType : int { eTownNeutral = -1, eTownRandom = 8 };
const int kNumTownTypes = 8;

enum TCreatureType : int { eCreatureNone = -1 };
const int kNumCreatureTypes = 118;
const int kNumCreatureAndSiegeWeaponTypes = 122;
const int kNumCreatureTypesPerTown = 7; // base creatures; each has an upgrade

enum TArtifact : int { eArtifactNone = -1, eArtifactSpellbook = 0, eArtifactHolyGrail = 2 };
const int kNumArtifacts = 127;

enum TArtifactSlot : int { eArtifactSlotNone = -1, eArtifactSlotSpellbook = 17 };
const int kNumArtifactSlots = 18;

enum SpellID : int { eSpellNone = -1 };
const int kNumSpells = 70;
const int kNumSpellsAndCreatureEffects = 80;

enum TPrimarySkill : int { ePrimarySkillNone = -1 };
const int kNumPrimarySkills = 4;

enum TSecondarySkill : int { eSecSkillNone = -1 };
const int kNumSecSkills = 28;

enum TSkillMastery : int { eMasteryNone = 0, eMasteryBasic = 1, eMasteryAdvanced = 2, eMasteryExpert = 3 };
const int kNumMasteries = 3;

enum THeroClass : int { eHeroClassNone = -1 };
const int kNumHeroClasses = 16;

enum THeroID : int { eHeroNone = -1 };
const int kNumHeroes = 128;
const int kNumHeroesPerClass = 8;
const int kNumHeroPortraits = 130;

#include "AdvObjectTypeTraits.h"
#include "Artifact.h"
#include "CreatureType.h"
#include "GameResource.h"
#include "HeroTraits.h"
#include "Player.h"
#include "SecondarySkill.h"
#include "Spell.h"

#endif
