#pragma once
// A melee unit that opens the battle by burrowing: shortly after it joins it sinks into the ground out
// of reach, waits, and comes up behind the enemy army at a spot no other burrower has taken, then goes
// for a new target. The burrow runs inside the special state, driven by the unit's physics step.
// Burrowers list themselves in Unit::diggingAnimals while they are underground.

#include "engine/core/AnimationCurve.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Unit.h"

#define THORNVALE_FOX_SPECIAL_STATES(X) X(Digging, 0) X(Waiting, 1) X(Emerging, 2)

class Unit_EgyptianAssassin final : public Unit {
public:
    THORNVALE_NESTED_ENUM(FoxSpecialState, int, THORNVALE_FOX_SPECIAL_STATES)

    // Past this many shifts the search for a free spot gives up with an error line.
    static constexpr int MaxEmergingPointShifts = 1000;

    float burrowTime = 0.6f;  // seconds to sink
    float waitTime = 1.0f;    // seconds underground
    float emergeTime = 0.5f;  // seconds to come up
    float distanceBehindEnemy = 2.5f;
    // The body's height over the share of the emerging time.
    engine::AnimationCurve emergeCurve = engine::AnimationCurve::Linear(0.0f, -2.0f, 1.0f, 0.0f);
    engine::Handle<engine::GameObject> exitFX;
    engine::Handle<engine::GameObject> enterFX;
    float burrowDelayMin = 0.0f;  // the burrow starts after a uniform random delay in this range
    float burrowDelayMax = 0.3f;
    float digDepth = -2.0f;  // the body's height at the end of sinking
    engine::Vector3 targetPos{};
    engine::Vector3 emergingPos{};  // editor data that nothing reads
    FoxSpecialState currentSpecialState = FoxSpecialState::Digging;
    float timer = 0.0f;  // seconds in the current sub-state

    [[nodiscard]] engine::Vector3 TargetPos() const { return targetPos; }

    void Awake() override;
    void OnDisable() override;
    void UseSpecial() override;
    void UpdateSpecial() override;
    // Without the base's path reset.
    void GetTarget() override;
    void Die() override;
    void SetCurrentState(AnimalStates newState) override { Unit::SetCurrentState(newState); }
    void Activate() override;
    // A unit still burrowed comes up at once first, without looking for a target.
    void Deactivate() override;
    void ReadPerkValues(const engine::Json& values) override;

    void StartDigging();
    void UpdateDigging();
    void StartWaiting();
    void UpdateWaiting();
    // Behind the enemy army, clear of the spots of the other burrowers; where the unit stands when it
    // has no enemies.
    [[nodiscard]] engine::Vector3 ChooseEmergingPoint();
    void StartEmerging();
    void UpdateEmerging();
    void FinishEmerging(bool isDeactivating);

private:
    static engine::Routine StartSpecialAfterDelay(Unit_EgyptianAssassin* self);
    [[nodiscard]] engine::GameObject* Body() const;
    void SetBodyHeight(float height);
    void RemoveFromDiggingAnimals();
};
