/*
 * Aims at the enemy with the least health and keeps a pooled marker over it. FindTarget makes the
 * choice, Move repeats it on a timer and places the marker, and StartAttack shows the attack
 * effect while that choice is in force. The unit holds at most one marker, in lastTarget, and
 * HideMarker is the one place that gives it back to the pool.
 */
#include "game/units/perks/Unit_ArmoredVehicle.h"

#include "game/battle/BattleManager.h"
#include "game/units/PooledEffects.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/perks/PerkSetup.h"

void WeakestEnemyTargetingUnit::Awake() {
    Animal_Ranged::Awake();
    attackFX = perk_setup::MakeEffect(*this, "AttackFX");
}

void WeakestEnemyTargetingUnit::OnEnable() {
    Animal_Ranged::OnEnable();
    (void)StartRoutine(WatchMarker(this));
}

void WeakestEnemyTargetingUnit::ReadPerkValues(const engine::Json& values) {
    perk_setup::Read(values, "targetUpdateFrequency", targetUpdateFrequency, *this);
    perk_setup::ReadSounds(values, *this);
}

Unit* WeakestEnemyTargetingUnit::FindTarget() {
    HideMarker();
    if (!CanUsePerk()) {
        // Without the perk the unit aims like any ranged unit, and the cleared flag keeps the
        // attack effect off.
        isTargetingWeakestEnemy = false;
        return Animal_Ranged::FindTarget();
    }
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return nullptr;
    // The first of equals in army order wins.
    Unit* weakest = nullptr;
    for (Unit* enemy : battle->EnemiesView(isPlayer)) {
        // Strictly less, so a later enemy with equal health does not replace an earlier one: of
        // 30, 20 and 20 the second is chosen.
        if (weakest == nullptr || enemy->CurrentHP() < weakest->CurrentHP()) weakest = enemy;
    }
    if (weakest != nullptr) isTargetingWeakestEnemy = true;
    return weakest;
}

void WeakestEnemyTargetingUnit::Move() {
    if (CanUsePerk()) {
        targetUpdateTimer += StepSeconds();
        const Unit* target = TargetAnimal();
        // A target that the next shot would bring below zero is kept, and the test repeats next time.
        if (targetUpdateTimer >= targetUpdateFrequency && target != nullptr &&
            static_cast<float>(target->CurrentHP()) - damage >= 0.0f) {
            targetUpdateTimer = 0.0f;
            GetTarget();
            // Read again, because GetTarget may have changed the target and the pointer taken
            // above may be the old one.
            if (Unit* weakest = TargetAnimal()) {
                HideMarker();
                if (IPooledEffects* effects = Environment().effects.get()) {
                    lastTarget = effects->EmitFX(FXTypes::HelicopterTarget, weakest->Position(), &weakest->GetTransform());
                }
                PlayPerkAudio();
            }
        }
    }
    Animal_Ranged::Move();
}

void WeakestEnemyTargetingUnit::StartAttack() {
    if (isTargetingWeakestEnemy) RestartEffect(attackFX);
    Animal_Ranged::StartAttack();
}

void WeakestEnemyTargetingUnit::Die() {
    HideMarker();
    Animal_Ranged::Die();
}

void WeakestEnemyTargetingUnit::OnDisable() {
    Animal_Ranged::OnDisable();
    HideMarker();
}

void WeakestEnemyTargetingUnit::HideMarker() {
    engine::GameObject* marker = lastTarget.Get();
    // Cleared before anything else can happen, so a second call finds no marker and cannot free
    // the same instance twice.
    lastTarget = nullptr;
    if (marker == nullptr) return;
    marker->SetActive(false);
    // Handed back: the pool may give it to someone else, so the unit lets go of it.
    if (IPooledEffects* effects = Environment().effects.get()) effects->FreeFXInstance(FXTypes::HelicopterTarget, marker);
}

// Catches a target that vanishes between two searches, when nothing else would take the marker
// down. The wait has to stay inside the loop, or the loop would never hand the frame back.
engine::Routine WeakestEnemyTargetingUnit::WatchMarker(WeakestEnemyTargetingUnit* self) {
    while (true) {
        if (self->TargetAnimal() == nullptr && self->lastTarget.Get() != nullptr) self->HideMarker();
        co_await engine::NextFrame();
    }
}
