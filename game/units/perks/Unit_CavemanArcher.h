#pragma once
// A caveman archer: a muzzle flash on every shot, and on death a damage cloud that hurts the enemies in
// reach about once a second for its life.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Animal_Ranged.h"
#include "game/units/PooledEffects.h"

class Unit_CavemanArcher final : public Animal_Ranged {
public:
    engine::Prefab toxicCloudPrefab;  // a ToxicCloud template
    FXTypes toxicCloudFX = FXTypes::ToxicCloudSmall;
    float toxicCloudDPS = 0.0f;
    float toxicCloudRange = 0.0f;
    float toxicCloudLifespan = 0.0f;  // seconds
    engine::Handle<engine::GameObject> muzzleFlashFX;
    float timeMuzzleFxActive = 0.5f;  // seconds a flash stays on
    float muzzleTimer = 0.0f;         // seconds left of the current flash

    Unit_CavemanArcher();

    void Awake() override;
    void StartAttack() override;
    // The cloud at the archer's feet.
    void UseSpecial() override;
    // The perk first (when the archer may use it), then the death; nothing for an archer already dead.
    void Die() override;
    void Activate() override;
    void ReadPerkValues(const engine::Json& values) override;

private:
    // Counts the flash down frame by frame and switches it off when its time is up.
    static engine::Routine MuzzleCountdown(Unit_CavemanArcher* self);

    engine::RoutineHandle _muzzleRoutine;
};
