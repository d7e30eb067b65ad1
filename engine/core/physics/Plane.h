#pragma once
// An infinite plane given by a unit normal and its signed distance from the origin; ground picking
// intersects camera rays with it.

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/physics/Ray.h"

namespace engine {

struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  // the plane holds every p with Dot(normal, p) + distance == 0

    Plane() = default;
    Plane(Vector3 normal_, Vector3 point) : normal(normal_.Normalized()), distance(-Vector3::Dot(normal, point)) {}

    [[nodiscard]] float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }

    // True when the ray meets the plane in front of its origin; `enter` is the distance along the ray
    // (negative when the plane lies behind, 0 when the ray runs parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vector3::Dot(ray.direction, normal);
        if (std::fabs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / along;
        return enter > 0.0f;
    }
};

}  // namespace engine
