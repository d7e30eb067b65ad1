#pragma once
// Critically damped smoothing of a value toward a target: the value eases in without overshooting, as
// a spring that is damped just enough never to swing past its rest point. The caller keeps the
// velocity between calls (start it at zero) and passes the frame's time step.

#include <limits>

#include "engine/core/Math.h"

namespace engine::mathf {

// smoothTime is roughly the seconds the value takes to reach the target; maxSpeed caps the speed in
// units per second. A step of 0 or less changes nothing.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                               float maxSpeed = std::numeric_limits<float>::infinity());
[[nodiscard]] Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                                 float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine::mathf
