#pragma once
// A sphere around a local centre; its radius grows with the largest axis of the object's scale.

#include "engine/core/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vector3 center{};
    float radius = 0.5f;

    [[nodiscard]] ColliderShape ShapeAt(const WorldPose& pose) const override;
};

}  // namespace engine
