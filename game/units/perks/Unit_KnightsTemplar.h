#pragma once
// A melee unit that, once it may use its perk, plays its perk animation on every attack: a double strike
// whose blows land through the clip's own attack events.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Unit.h"

class Unit_KnightsTemplar final : public Unit {
public:
    // Kept with the template; the strikes' timing is the perk clip's.
    float attackOffsetTime = 0.0f;
    engine::Handle<engine::GameObject> doubleAttackFX;
    float secondAttackTimer = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void StartAttack() override;
    void UseSpecial() override;
    void ReadPerkValues(const engine::Json& values) override;
};
