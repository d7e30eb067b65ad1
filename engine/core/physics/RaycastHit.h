#pragma once
// What a ray cast found: the first surface point along the ray and the collider it belongs to.

#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};         // the surface normal at the point, unit length
    float distance = 0.0f;    // from the ray's origin
    Collider* collider = nullptr;  // valid for the frame of the cast
};

}  // namespace engine
