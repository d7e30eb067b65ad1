#pragma once
// A melee unit that shouts every few seconds while it fights: the shout buffs every other unit of its
// army within its reach for a while.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Unit.h"

class IBuffsDispatcher;

class Unit_KingVarkon final : public Unit {
public:
    float barkTime = 6.0f;          // seconds between shouts
    float barkRadius = 5.0f;
    float barkEffectLength = 4.0f;  // seconds the buff lasts
    std::string _buffId = "attack_up";
    engine::Handle<engine::GameObject> barkFX;
    // Time since the last shout: kept across activations, so a second one goes on from where it stood.
    float barkTimer = 0.0f;
    engine::RoutineHandle barkTimerRoutine;

    // The unit's container gives the dispatcher; without a call the unit looks for one there itself
    // at its first shout.
    void Construct(std::shared_ptr<IBuffsDispatcher> buffsDispatcher);

    void Awake() override;
    void OnDisable() override;
    void UseSpecial() override;
    void Die() override;
    void Activate() override;
    void TriggerPerkEvent() override;
    void ReadPerkValues(const engine::Json& values) override;

private:
    static engine::Routine BarkRoutine(Unit_KingVarkon* self);
    [[nodiscard]] IBuffsDispatcher* Dispatcher();

    std::shared_ptr<IBuffsDispatcher> _buffsDispatcher;
    bool _missingDispatcherReported = false;
};
