/*
 * Draws a new start point, speed and floats on every enable, so switching a prop off and on varies
 * it again.
 */
#include "game/fx/AnimationStart.h"

#include "engine/core/Random.h"
#include "engine/core/animation/Animator.h"

void AnimationStart::OnEnable() {
    engine::Animator* animator = targetAnimator.Get();
    if (animator == nullptr) return;
    // Normalised time: 0 to 0.5 starts within the state's first half.
    animator->Play(defaultAnimName, 0, engine::Random::Range(minNormStart, maxNormStart));
    animator->speed = engine::Random::Range(minSpeed, maxSpeed);
    for (const std::string& name : startBools) animator->SetBool(name, true);
    for (const AnimFloat& value : startFloats) {
        animator->SetFloat(value.name, engine::Random::Range(value.minValue, value.maxValue));
    }
}
