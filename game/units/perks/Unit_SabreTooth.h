#pragma once
// A melee unit that may dodge a blow by leaping sideways along the world's x axis, to each side in turn;
// the dodged blow is not taken, nor is any blow during the leap.

#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/Unit.h"

class Unit_SabreTooth final : public Unit {
public:
    // A leap never crawls below this share of its own speed, so a curve that falls to 0 still ends.
    static constexpr float minimumLeapSpeedFraction = 0.1f;

    float chanceToRetreat = 0.2f;  // per blow; passes when the draw is at most it
    float retreatDistance = 2.5f;
    float timeForRetreat = 0.4f;  // seconds of the leap at the curve's factor 1
    // Speed factor over the share of the leap done.
    engine::AnimationCurve retreatCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::AnimationCurve jumpCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    engine::Handle<engine::GameObject> jumpFX;
    float currentDistance = 0.0f;
    float currentRetreatSpeed = 0.0f;
    float retreatSpeed = 0.0f;
    bool dodgingLeft = false;  // the side of the last leap

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UseSpecial() override;
    void UpdateSpecial() override;
    void Damage(float damage, Unit* aggressor, UnitTypes damageType) override;
    void ReadPerkValues(const engine::Json& values) override;
};
