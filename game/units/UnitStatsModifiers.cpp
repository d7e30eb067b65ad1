/*
 * Keeps an accumulator of modifiers for each stat, indexed by the stat's enum value, and applies
 * their totals to a base value. A stat outside the table is logged; its value then comes back
 * unchanged, and adding or removing does nothing.
 */
#include "game/units/UnitStatsModifiers.h"

#include <cstddef>

#include <fmt/format.h>

#include "game/core/Logger.h"

ModifiersAccumulator* UnitStatsModifiers::AccumulatorOf(ModifiableAnimalStats statType) {
    const int index = engine::ToUnderlying(statType);
    if (index < 0 || static_cast<std::size_t>(index) >= _modifiers.size()) {
        Logger::DebugLogError("UnitStatsModifiers", fmt::format("Unknown modifiable stat: {}", index));
        return nullptr;
    }
    return &_modifiers[static_cast<std::size_t>(index)];
}

float UnitStatsModifiers::ApplyModifiers(ModifiableAnimalStats statType, float stat) {
    ModifiersAccumulator* accumulator = AccumulatorOf(statType);
    if (accumulator == nullptr) return stat;
    // Additives go in before the multiplier: 100 with +20 and a total multiplier of 1.5 gives 180,
    // not 170.
    return (stat + accumulator->TotalAdditives()) * accumulator->TotalMultiplicatives();
}

void UnitStatsModifiers::AddModifier(ModifiableAnimalStats statType, const Modifier& modifier) {
    if (ModifiersAccumulator* accumulator = AccumulatorOf(statType)) accumulator->AddModifier(modifier);
}

void UnitStatsModifiers::RemoveModifier(ModifiableAnimalStats statType, const Modifier& modifier) {
    if (ModifiersAccumulator* accumulator = AccumulatorOf(statType)) accumulator->RemoveModifier(modifier);
}
