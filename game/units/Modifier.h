#pragma once
// One contribution to a unit's stat: added to the base value or multiplied into it. Buff definitions
// carry their stat changes as StatModifier records.

#include "engine/core/EnumNames.h"

#define THORNVALE_ACCUMULATION_TYPES(X) X(Additive, 0) X(Multiplicative, 1)
THORNVALE_ENUM(AccumulationType, int, THORNVALE_ACCUMULATION_TYPES)

#define THORNVALE_MODIFIABLE_ANIMAL_STATS(X) X(Attack, 0) X(MoveSpeed, 1) X(AttackSpeed, 2)
THORNVALE_ENUM(ModifiableAnimalStats, int, THORNVALE_MODIFIABLE_ANIMAL_STATS)

struct Modifier {
    AccumulationType Type = AccumulationType::Additive;
    float Value = 0.0f;
};

struct StatModifier {
    ModifiableAnimalStats Stat = ModifiableAnimalStats::Attack;
    ::Modifier Modifier;
};
