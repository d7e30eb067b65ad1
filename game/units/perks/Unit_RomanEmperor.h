#pragma once
// A Roman emperor: once its perk rank is reached it targets the nearest enemy, and before firing at a
// flying unit it shouts.

#include "engine/core/AnimationCurve.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/units/Animal_Ranged.h"

#define THORNVALE_CAT_PERK_STATES(X) X(Prejump, 0) X(Jumping, 1) X(Attacking, 2) X(Falling, 3)

class Unit_RomanEmperor final : public Animal_Ranged {
public:
    THORNVALE_NESTED_ENUM(CatPerkStates, int, THORNVALE_CAT_PERK_STATES)

    // Template settings of a jump that nothing reads.
    float timeForPrejump = 0.0f;
    float timeToRise = 0.0f;
    float timeToFall = 0.0f;
    float timeInAir = 0.0f;
    engine::AnimationCurve jumpCurve;
    engine::Handle<engine::GameObject> attackPFX;
    CatPerkStates currentSpecialState = CatPerkStates::Prejump;
    float perkStateTimer = 0.0f;
    engine::Vector3 position{};
    engine::Vector3 descentStartingPosition{};

    void OnDisable() override;
    // The shout, then the shot.
    void UseSpecial() override;
    // Below the perk rank the usual choice; from it on the nearest targetable enemy (the first of equals).
    [[nodiscard]] Unit* FindTarget() override;
    void Attack() override;
    void ReadPerkValues(const engine::Json& values) override;
};
