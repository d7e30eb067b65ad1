#pragma once
// A melee unit whose first attack of each battle is a ram: the perk animation's event strikes the target,
// knocks it back along the samurai's facing and stuns it a moment later.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Unit.h"

class Unit_Samurai final : public Unit {
public:
    // The stun follows the blow by this much, once the knockback has mostly run.
    static constexpr float ramStunDelaySeconds = 0.35f;

    StunLevels ramStunLevel = StunLevels::Moderate;
    bool hasRammed = false;
    engine::Handle<engine::GameObject> ramFX;

    void Awake() override;
    void OnDisable() override;
    void StartAttack() override;
    void UseSpecial() override;
    void Activate() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;
};
