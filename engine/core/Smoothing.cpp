/*
 * Advances a value by one step of a spring, using a closed formula for the whole step instead of
 * summing forces. Both overloads go the same way: limit the distance, work out the decay, update
 * the velocity, then stop at the target if the step went beyond it. The speed carried from step to
 * step lives in the caller's velocity variable.
 */
#include "engine/core/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace engine::mathf {

namespace {

constexpr float kShortestSmoothTime = 0.0001f;

// The spring's decay over one step, exp(-omega dt), by a polynomial that stays accurate and stable
// for the steps a frame takes.
float Decay(float omegaStep) {
    // With smoothTime 0.5 and deltaTime 0.025, omega is 4 and omegaStep 0.1, giving 1 / 1.105035 =
    // 0.90495 against exp(-0.1) = 0.90484.
    return 1.0f / (1.0f + omegaStep + 0.48f * omegaStep * omegaStep + 0.235f * omegaStep * omegaStep * omegaStep);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (deltaTime <= 0.0f) return current;
    // The floor keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(kShortestSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = Decay(omega * deltaTime);

    // Limiting the distance limits the speed: maxSpeed 10 with smoothTime 0.5 pulls from at most 5
    // units away.
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float reachable = current - change;

    const float spring = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * spring) * decay;
    float next = reachable + (change + spring) * decay;

    // Never past the target: arrive and stop.
    if ((target - current > 0.0f) == (next > target)) {
        next = target;
        velocity = 0.0f;
    }
    return next;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(kShortestSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = Decay(omega * deltaTime);

    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    // Shortens by length, not per axis, so the direction of travel is kept.
    if (change.SqrMagnitude() > maxChange * maxChange) change = change.Normalized() * maxChange;
    const Vector3 reachable = current - change;

    const Vector3 spring = (velocity + change * omega) * deltaTime;
    velocity = (velocity - spring * omega) * decay;
    Vector3 next = reachable + (change + spring) * decay;

    // A positive dot product means next lies beyond the target as seen from current.
    if (Vector3::Dot(target - current, next - target) > 0.0f) {
        next = target;
        velocity = Vector3::Zero();
    }
    return next;
}

}  // namespace engine::mathf
