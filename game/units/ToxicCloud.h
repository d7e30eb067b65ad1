#pragma once
// A damage cloud: about once a second it hurts every enemy of the side that dropped it within reach by
// its damage per second times the time since its last pass, until its life or the battle ends. An
// instant cloud deals one pass of one second's damage in its first frame and is gone.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/PooledEffects.h"

class BattleManager;
class Unit;
class UnitEnvironment;

class ToxicCloud final : public engine::Component {
public:
    // Declared with the template; the pass interval is the fixed passSeconds.
    float ApplyPerSeconds = 1.0f;
    float timeAlive = 0.0f;
    float lifeSpan = 0.0f;
    float dps = 0.0f;
    float range = 0.0f;
    float currentTimePassed = 0.0f;
    bool isPlayer = false;
    bool instantDamage = false;
    engine::Handle<engine::GameObject> fxGO;
    std::vector<engine::Handle<Unit>> targets;  // the enemies in reach at the last pass
    bool instantDamageApplied = false;

    static constexpr float passSeconds = 1.0f;

    // A template: an object with a cloud on it, to be placed and initialised by whoever copies it.
    [[nodiscard]] static engine::Prefab Template();

    // The battle and effects the cloud reaches; the registry's when none is given.
    void UseEnvironment(const UnitEnvironment& environment);
    // Right after the copy is placed: plays the effect there.
    void Initialise(float damagePerSecond, float lifeSeconds, float reach, FXTypes effect, bool droppedByPlayer,
                    bool instant);

    void Update() override;

private:
    void DamagePass();
    void End();

    engine::Handle<BattleManager> _battle;
    std::shared_ptr<IPooledEffects> _effects;
    bool _hasEnvironment = false;
};
