/*
 * Deals damage over time around the cloud's position and then removes the cloud. Initialise sets
 * the numbers, clears the timers and starts the effect; after that, Update adds up frame time,
 * calls DamagePass when one is due and End when the cloud is over. Both timers advance together,
 * but a pass resets just currentTimePassed.
 */
#include "game/units/ToxicCloud.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/battle/BattleManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

engine::Prefab ToxicCloud::Template() {
    engine::Prefab prefab;
    prefab.name = "Toxic cloud";
    prefab.build = [](engine::GameObject& root) { root.AddComponent<ToxicCloud>(); };
    return prefab;
}

void ToxicCloud::UseEnvironment(const UnitEnvironment& environment) {
    _battle = environment.BattleManager();
    _effects = environment.effects;
    _hasEnvironment = true;
}

void ToxicCloud::Initialise(float damagePerSecond, float lifeSeconds, float reach, FXTypes effect,
                            bool droppedByPlayer, bool instant) {
    if (!_hasEnvironment) UseEnvironment(*UnitEnvironment::Registry());
    targets.clear();
    dps = damagePerSecond;
    lifeSpan = lifeSeconds;
    range = reach;
    isPlayer = droppedByPlayer;
    instantDamage = instant;
    instantDamageApplied = false;
    timeAlive = 0.0f;
    currentTimePassed = 0.0f;
    if (_effects && effect != FXTypes::None) fxGO = _effects->EmitFX(effect, GetTransform().Position());
}

void ToxicCloud::Update() {
    const float dt = engine::Time::DeltaTime();
    timeAlive += dt;
    currentTimePassed += dt;
    // The interval must be exceeded, not met: with frames of 0.25 s the first pass comes at 1.25
    // s, and a dps of 8 deals 8 * 1.25 = 10.
    if (currentTimePassed > passSeconds || (instantDamage && !instantDamageApplied)) DamagePass();
    const BattleManager* battle = _battle.Get();
    // Tested after the pass, so a pass due in the last frame still lands; time gathered since the
    // last pass is dropped.
    if (timeAlive > lifeSpan || battle == nullptr || !battle->BattleInProgress() || instantDamage) End();
}

void ToxicCloud::DamagePass() {
    targets.clear();
    if (const BattleManager* battle = _battle.Get()) {
        const engine::Vector3 at = GetTransform().Position();
        for (Unit* enemy : battle->EnemiesView(isPlayer)) {
            if (enemy != nullptr && engine::Vector3::Distance(enemy->Position(), at) <= range) targets.emplace_back(enemy);
        }
    }
    const float amount = instantDamage ? dps * passSeconds : dps * currentTimePassed;
    // The list is built first: a blow may end a unit, which leaves its army.
    for (const auto& handle : targets) {
        // The handle is asked again here because an earlier blow may have removed this unit.
        if (Unit* target = handle.Get()) target->Damage(amount, nullptr, UnitTypes::Meelee);
    }
    currentTimePassed = 0.0f;
    if (instantDamage) instantDamageApplied = true;
}

void ToxicCloud::End() {
    if (engine::GameObject* fx = fxGO.Get()) fx->SetActive(false);
    fxGO = {};
    SetEnabled(false);
    engine::World::Destroy(&GetGameObject());
}
