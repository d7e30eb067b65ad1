/*
 * Works out figures from a unit's catalogue entry and copies part of one entry into another.
 */
#include "game/units/UnitData.h"

#include <cstddef>

float UnitTemplate::DamagePerSecond(int rank) const {
    if (rank < 1 || rank > Global::maxRank) return 0.0f;
    const auto i = static_cast<std::size_t>(rank - 1);
    // Damage 30 every 1.5 seconds gives 20; an interval of 0 gives 0 instead of a division by
    // zero.
    return baseAttackSpeeds[i] > 0.0f ? baseDamages[i] / baseAttackSpeeds[i] : 0.0f;
}

int UnitData::ForgePower() const {
    switch (rarity) {
        case AnimalRarity::Epic: return 2;
        case AnimalRarity::Legendary: return 3;
        default: return 1;
    }
}

// Fields not named here, such as weight, keep their old values.
void UnitData::Init(const UnitData& other) {
    id = other.id;
    animalEnum = other.animalEnum;
    rarity = other.rarity;
    animalName = other.animalName;
    animalDescription = other.animalDescription;
    animal = other.animal;
    relativeProbability = other.relativeProbability;
}
