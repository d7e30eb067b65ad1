#pragma once
// Damage over time: the damaging effects of the active buffs, settled through the unit's damage entry (as
// melee damage from no one) about once a second.

#include "game/units/ModifiersAccumulator.h"
#include "game/units/buffs/TimedUnitBuffEffectsHandler.h"

class BuffDamageEffectHandler final : public TimedUnitBuffEffectsHandler {
public:
    void ApplyEffects(const IBuffData& buff) override;
    void RemoveEffects(const IBuffData& buff) override;

protected:
    void ApplyingBuffTick(float elapsedSeconds) override;

private:
    ModifiersAccumulator _modifiers;
};
