/*
 * Adds a buff's healing modifiers when it starts, takes the same ones out when it ends, and heals
 * by the resulting rate on each tick.
 */
#include "game/units/buffs/BuffHealingEffectHandler.h"

#include "game/units/buffs/IBuffData.h"

void BuffHealingEffectHandler::ApplyEffects(const IBuffData& buff) {
    for (const Modifier& modifier : buff.HealingEffects()) _modifiers.AddModifier(modifier);
    RefreshTickIdle(_modifiers);
}

void BuffHealingEffectHandler::RemoveEffects(const IBuffData& buff) {
    // The base runs before the ending buff's modifiers are taken out.
    TimedUnitBuffEffectsHandler::RemoveEffects(buff);
    for (const Modifier& modifier : buff.HealingEffects()) _modifiers.RemoveModifier(modifier);
    RefreshTickIdle(_modifiers);
}

void BuffHealingEffectHandler::ApplyingBuffTick(float elapsedSeconds) {
    const float rate = RatePerSecond(_modifiers);
    if (rate <= 0.0f) return;
    // A rate of 5 over 0.5 seconds heals 2.5.
    if (::Unit* unit = Unit()) unit->Heal(rate * elapsedSeconds);
}
