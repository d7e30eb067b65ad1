#pragma once
// A woolly mammoth: as it falls it stuns every enemy around it.

#include "game/units/PooledEffects.h"
#include "game/units/Unit.h"

class Unit_WoollyMammoth final : public Unit {
public:
    FXTypes onDeathFX = FXTypes::StunBurst;
    StunLevels stunLevel = StunLevels::Light;
    float stunRange = 0.0f;  // straight-line reach, the edge included

    void UseSpecial() override;
    // The perk and its sound first (when the mammoth may use it), then the death; nothing for a mammoth
    // already dead.
    void Die() override;
    void ReadPerkValues(const engine::Json& values) override;
};
