#pragma once
// A melee unit that honks every few seconds while it fights: the honk stuns every enemy within its reach.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Unit.h"

class Unit_Zombie final : public Unit {
public:
    float honkTime = 7.0f;  // seconds between honks
    float honkRadius = 3.5f;
    StunLevels honkStunLevel = StunLevels::Light;
    engine::Handle<engine::GameObject> honkFX;
    // Time since the last honk: kept across activations.
    float honkTimer = 0.0f;
    engine::RoutineHandle honkTimerRoutine;

    void Awake() override;
    void OnDisable() override;
    void UseSpecial() override;
    void Die() override;
    void Activate() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;

private:
    static engine::Routine HonkRoutine(Unit_Zombie* self);

    std::vector<Unit*> _enemies;  // reused by every honk
};
