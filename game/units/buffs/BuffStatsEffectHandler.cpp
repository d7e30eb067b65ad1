/*
 * Passes each stat and modifier pair of a buff to the unit's UnitStatsModifiers, doing nothing
 * without a unit or that object.
 */
#include "game/units/buffs/BuffStatsEffectHandler.h"

#include "game/units/UnitStatsModifiers.h"
#include "game/units/buffs/IBuffData.h"

void BuffStatsEffectHandler::ApplyEffects(const IBuffData& buff) {
    const ::Unit* unit = Unit();
    UnitStatsModifiers* modifiers = unit != nullptr ? unit->StatModifier() : nullptr;
    if (modifiers == nullptr) return;
    for (const auto& [stat, modifier] : buff.StatModifiers()) modifiers->AddModifier(stat, modifier);
}

void BuffStatsEffectHandler::RemoveEffects(const IBuffData& buff) {
    const ::Unit* unit = Unit();
    UnitStatsModifiers* modifiers = unit != nullptr ? unit->StatModifier() : nullptr;
    if (modifiers == nullptr) return;
    // Removal names the same pairs that were added, so a definition's modifiers must stay
    // unchanged while it is active.
    for (const auto& [stat, modifier] : buff.StatModifiers()) modifiers->RemoveModifier(stat, modifier);
}
