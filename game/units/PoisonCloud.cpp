/*
 * Carries a pool from its launch values to its removal. Initialise has to run before the first
 * Update, since with lifeSpan still 0 any positive time step ends the pool. Each Update checks
 * lifetime and battle first, then poisons the enemies in range that targets does not hold yet; End
 * takes down both effect and object.
 */
#include "game/units/PoisonCloud.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/battle/BattleManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

engine::Prefab PoisonCloud::Template() {
    engine::Prefab prefab;
    prefab.name = "Poison pool";
    prefab.build = [](engine::GameObject& root) { root.AddComponent<PoisonCloud>(); };
    return prefab;
}

void PoisonCloud::UseEnvironment(const UnitEnvironment& environment) {
    _battle = environment.BattleManager();
    _effects = environment.effects;
    _hasEnvironment = true;
}

void PoisonCloud::Initialise(float poisonSeconds, float lifeSeconds, float reach, FXTypes effect,
                             bool droppedByPlayer) {
    // Without an earlier UseEnvironment call, the registry must already exist here.
    if (!_hasEnvironment) UseEnvironment(*UnitEnvironment::Registry());
    targets.clear();
    poisonDuration = poisonSeconds;
    lifeSpan = lifeSeconds;
    range = reach;
    isPlayer = droppedByPlayer;
    timeAlive = 0.0f;
    if (_effects && effect != FXTypes::None) fxGO = _effects->EmitFX(effect, GetTransform().Position());
    engine::Audio::Player().Play("SFX_PoisonPool");
}

void PoisonCloud::Update() {
    timeAlive += engine::Time::DeltaTime();
    const BattleManager* battle = _battle.Get();
    // The comparison is strict: with a lifeSpan of 5, a pool aged exactly 5 still poisons.
    if (timeAlive > lifeSpan || battle == nullptr || !battle->BattleInProgress()) {
        End();
        return;
    }
    const engine::Vector3 at = GetTransform().Position();
    for (Unit* enemy : battle->EnemiesView(isPlayer)) {
        if (enemy == nullptr || AlreadyPoisoned(*enemy)) continue;
        // An enemy exactly at range is still poisoned.
        if (engine::Vector3::Distance(enemy->Position(), at) > range) continue;
        targets.emplace_back(enemy);
        enemy->Poison(poisonDuration);
    }
}

bool PoisonCloud::AlreadyPoisoned(const Unit& unit) const {
    for (const auto& target : targets) {
        if (target.Get() == &unit) return true;
    }
    return false;
}

void PoisonCloud::End() {
    // The effect is only switched off, not destroyed, because it belongs to the effects' own pool.
    if (engine::GameObject* fx = fxGO.Get()) fx->SetActive(false);
    fxGO = {};
    SetEnabled(false);
    engine::World::Destroy(&GetGameObject());
}
