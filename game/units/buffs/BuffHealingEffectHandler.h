#pragma once
// Healing over time: the healing effects of the active buffs, given through the unit's healing (capped at
// its maximum health) about once a second.

#include "game/units/ModifiersAccumulator.h"
#include "game/units/buffs/TimedUnitBuffEffectsHandler.h"

class BuffHealingEffectHandler final : public TimedUnitBuffEffectsHandler {
public:
    void ApplyEffects(const IBuffData& buff) override;
    void RemoveEffects(const IBuffData& buff) override;

protected:
    void ApplyingBuffTick(float elapsedSeconds) override;

private:
    ModifiersAccumulator _modifiers;
};
