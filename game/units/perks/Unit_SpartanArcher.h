#pragma once
// An archer of a Spartan squad: every attack is followed, a moment later, by a second shot.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/Animal_Ranged.h"

class Unit_SpartanArcher final : public Animal_Ranged {
public:
    float nutOffsetTime = 0.5f;  // seconds from the first shot's attack to the second's
    engine::Handle<engine::GameObject> doubleShotFX;
    float secondNutTimer = 0.0f;
    engine::RoutineHandle secondNutRoutine;

    void Awake() override;
    // Only hides the double-shot effect.
    void OnEnable() override;
    void StartAttack() override;
    void UseSpecial() override;
    void Die() override;
    void Activate() override;
    void ReadPerkValues(const engine::Json& values) override;

    // Sets the attack trigger again once nutOffsetTime has passed.
    void SecondNut();

private:
    static engine::Routine SecondNutAfterOffset(Unit_SpartanArcher* self);
};
