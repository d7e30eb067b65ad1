#pragma once
// A box around a local centre, turned with the object and sized by its scale.

#include "engine/core/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 center{};
    Vector3 size{1.0f, 1.0f, 1.0f};

    [[nodiscard]] ColliderShape ShapeWith(const WorldPose& pose, const ColliderSettings& settings) const override;
    [[nodiscard]] ColliderSettings Settings() const override { return {center, size, 0.0f, 0.0f, 0}; }
};

}  // namespace engine
