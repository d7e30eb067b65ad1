#pragma once
// A poison pool on the ground, left by a projectile: every enemy of the side that dropped it that comes
// within reach is poisoned once, however long it stays, until the pool's life or the battle ends.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/PooledEffects.h"

class BattleManager;
class Unit;
class UnitEnvironment;

class PoisonCloud final : public engine::Component {
public:
    float timeAlive = 0.0f;
    float lifeSpan = 0.0f;
    float poisonDuration = 0.0f;
    float range = 0.0f;
    bool isPlayer = false;
    engine::Handle<engine::GameObject> fxGO;
    std::vector<engine::Handle<Unit>> targets;

    // A template: an object with a pool on it, to be placed and initialised by whoever copies it.
    [[nodiscard]] static engine::Prefab Template();

    // The battle and effects the pool reaches; the registry's when none is given.
    void UseEnvironment(const UnitEnvironment& environment);
    // Right after the copy is placed: plays the effect there and the pool's sound.
    void Initialise(float poisonSeconds, float lifeSeconds, float reach, FXTypes effect, bool droppedByPlayer);

    void Update() override;

private:
    [[nodiscard]] bool AlreadyPoisoned(const Unit& unit) const;
    void End();

    engine::Handle<BattleManager> _battle;
    std::shared_ptr<IPooledEffects> _effects;
    bool _hasEnvironment = false;
};
