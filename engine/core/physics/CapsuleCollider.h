#pragma once
// A capsule: a segment along one local axis swept by a sphere. `height` is end to end, caps included;
// the radius scales with the larger of the other two axes of the object's scale.

#include "engine/core/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    Vector3 center{};
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;

    [[nodiscard]] ColliderShape ShapeWith(const WorldPose& pose, const ColliderSettings& settings) const override;
    [[nodiscard]] ColliderSettings Settings() const override { return {center, {}, radius, height, static_cast<int>(direction)}; }
};

}  // namespace engine
