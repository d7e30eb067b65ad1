#pragma once
// A sphere around a local centre; its radius grows with the largest axis of the object's scale.

#include "engine/core/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vector3 center{};
    float radius = 0.5f;

    [[nodiscard]] ColliderShape ShapeWith(const WorldPose& pose, const ColliderSettings& settings) const override;
    [[nodiscard]] ColliderSettings Settings() const override { return {center, {}, radius, 0.0f, 0}; }
};

}  // namespace engine
