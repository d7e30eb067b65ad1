/*
 * Adds a buff's damaging modifiers when it starts, takes the same ones out when it ends, and deals
 * the resulting rate as damage on each tick.
 */
#include "game/units/buffs/BuffDamageEffectHandler.h"

#include "game/units/buffs/IBuffData.h"

void BuffDamageEffectHandler::ApplyEffects(const IBuffData& buff) {
    for (const Modifier& modifier : buff.DamagingEffects()) _modifiers.AddModifier(modifier);
    RefreshTickIdle(_modifiers);
}

void BuffDamageEffectHandler::RemoveEffects(const IBuffData& buff) {
    // The base runs while the ending buff's modifiers still count.
    TimedUnitBuffEffectsHandler::RemoveEffects(buff);
    for (const Modifier& modifier : buff.DamagingEffects()) _modifiers.RemoveModifier(modifier);
    RefreshTickIdle(_modifiers);
}

void BuffDamageEffectHandler::ApplyingBuffTick(float elapsedSeconds) {
    const float rate = RatePerSecond(_modifiers);
    if (rate <= 0.0f) return;
    // A rate of 8 over 1.5 seconds deals 12.
    if (::Unit* unit = Unit()) unit->Damage(rate * elapsedSeconds, nullptr, UnitTypes::Meelee);
}
