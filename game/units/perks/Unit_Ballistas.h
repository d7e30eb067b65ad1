#pragma once
// A ballista: every bolt explodes where it lands; once the perk is unlocked the blast may also stun.

#include "game/units/Animal_Ranged.h"
#include "game/units/PooledEffects.h"

class Unit_Ballistas final : public Animal_Ranged {
public:
    float explosionRadius = 1.5f;
    FXTypes explosionFX = FXTypes::BarrelBurstMedium;
    StunLevels stunLevel = StunLevels::Light;
    float chanceToStun = 0.0f;  // each unit in the blast draws on its own

    void UseSpecial() override;
    void Attack() override;
    void ReadPerkValues(const engine::Json& values) override;
};
