#pragma once
// Shooters that always aim at the enemy with the least health, whatever its distance, and mark it. They
// keep a target that their next shot would bring below zero and look again, every few seconds, only
// while the target would survive that shot. The armoured vehicle and the black hawk behave alike.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Animal_Ranged.h"

class WeakestEnemyTargetingUnit : public Animal_Ranged {
public:
    float targetUpdateFrequency = 3.0f;  // seconds of cycled acts between looks for a weaker enemy
    engine::Handle<engine::GameObject> attackFX;
    float targetUpdateTimer = 0.0f;
    bool isTargetingWeakestEnemy = false;
    engine::Handle<engine::GameObject> lastTarget;  // the marker over the target, when one shows

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Move() override;
    void StartAttack() override;
    void Die() override;
    [[nodiscard]] Unit* FindTarget() override;
    void ReadPerkValues(const engine::Json& values) override;

    void HideMarker();

private:
    // Every frame: a unit without a target hides its marker.
    static engine::Routine WatchMarker(WeakestEnemyTargetingUnit* self);
};

class Unit_ArmoredVehicle final : public WeakestEnemyTargetingUnit {};

class Unit_BlackHawk final : public WeakestEnemyTargetingUnit {};
