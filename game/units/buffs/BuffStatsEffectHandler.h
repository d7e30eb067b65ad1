#pragma once
// Adds a buff's stat modifiers to the unit's stat modifiers while the buff is active. Equal modifiers of
// two buffs each count; removing one buff leaves the other's.

#include "game/units/buffs/BaseUnitBuffEffectsHandler.h"

class BuffStatsEffectHandler final : public BaseUnitBuffEffectsHandler {
public:
    void ApplyEffects(const IBuffData& buff) override;
    void RemoveEffects(const IBuffData& buff) override;
};
