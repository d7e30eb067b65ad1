#pragma once
// The enumerations of the unit catalogue: unit kinds, rarities, eras and their flag set, unit kinds of
// movement and damage, weight classes and unlock conditions. Their values are stored in saves and data.

#include "engine/core/EnumNames.h"

#define THORNVALE_ANIMALS(X)                                                                                    \
    X(SabreToothTiger, 0) X(VikingRaiders, 1) X(Caveman, 2) X(WoollyMammoth, 3) X(CavemanArcher, 4)            \
    X(Ballistas, 5) X(Cowboy, 6) X(USMarine, 7) X(AntiRiotSquad, 8) X(PirateCrew, 9) X(Robot, 10)              \
    X(Gangster, 11) X(PersianSpearmen, 12) X(EgyptianAssassin, 13) X(RomanEmperor, 14) X(SpartanArchers, 15)   \
    X(SpartanArmy, 16) X(KingVarkon, 17) X(BlackHawk, 18) X(Zombie, 19) X(Platoon, 20) X(KnightsTemplar, 21)   \
    X(Musketeer, 22) X(LanceKnight, 23) X(Samurai, 24) X(ArmoredCar, 25) X(SpaceJet, 26) X(Alien, 27)          \
    X(ResistanceFighters, 28) X(Tank, 29) X(BiPlane, 30) X(Komodo, 31) X(Turtle, 32) X(Crocodile, 33)          \
    X(Chameleon, 34) X(Cobra, 35) X(Moose, 36) X(Scorpion, 37) X(Snail, 38) X(Wasps, 39) X(RhinoBeetle, 40)    \
    X(Dragonfly, 41) X(Penguin, 42) X(ArcticHare, 43) X(SonofOgg, 44) X(Thessor, 45) X(Saltmane, 46)           \
    X(Saboteur, 47) X(BlackOps, 48) X(Trex, 49) X(TotemAttack, 50) X(TotemResurrection, 51) X(TotemSpikes, 52)
THORNVALE_ENUM(Animals, int, THORNVALE_ANIMALS)

#define THORNVALE_ANIMAL_RARITY(X) X(Normal, 0) X(Epic, 1) X(Legendary, 2)
THORNVALE_ENUM(AnimalRarity, int, THORNVALE_ANIMAL_RARITY)

#define THORNVALE_AREAS(X) X(Prehistoric, 0) X(Desert, 1) X(Medieval, 2) X(WW2, 3) X(ModernCity, 4) X(Space, 5)
THORNVALE_ENUM(Areas, int, THORNVALE_AREAS)

// The eras as a bit set: bit p stands for the era of value p.
#define THORNVALE_AREAS_FLAGS(X)                                                                          \
    X(None, 0) X(Prehistoric, 1) X(Desert, 2) X(Medieval, 4) X(WW2, 8) X(ModernCity, 16) X(Space, 32) \
    X(Everything, -1)
THORNVALE_ENUM(AreasFlags, int, THORNVALE_AREAS_FLAGS)

[[nodiscard]] constexpr AreasFlags operator|(AreasFlags a, AreasFlags b) {
    return static_cast<AreasFlags>(engine::ToUnderlying(a) | engine::ToUnderlying(b));
}
[[nodiscard]] constexpr AreasFlags ToAreasFlags(Areas area) {
    return static_cast<AreasFlags>(1 << engine::ToUnderlying(area));
}
[[nodiscard]] constexpr bool HasArea(AreasFlags flags, Areas area) {
    return (engine::ToUnderlying(flags) & engine::ToUnderlying(ToAreasFlags(area))) != 0;
}

// How a unit moves and what kind of damage it deals. The member name keeps its historic spelling.
#define THORNVALE_UNIT_TYPES(X) X(Meelee, 0) X(Ranged, 1) X(Flying, 2) X(Totem, 3)
THORNVALE_ENUM(UnitTypes, int, THORNVALE_UNIT_TYPES)

#define THORNVALE_UNIT_WEIGHTS(X) X(Light, 0) X(Middle, 1) X(Heavy, 2)
THORNVALE_ENUM(UnitWeights, int, THORNVALE_UNIT_WEIGHTS)

#define THORNVALE_ANIMAL_UNLOCK_CONDITIONS(X) X(Progression, 0) X(CardPacks, 1) X(AlwaysUnlocked, 2)
THORNVALE_ENUM(AnimalUnlockConditions, int, THORNVALE_ANIMAL_UNLOCK_CONDITIONS)
