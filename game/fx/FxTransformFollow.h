#pragma once
// Keeps an effect object on a target's world pose: on enable and after every frame's updates it copies
// the target's position and rotation onto its own object. No target, no following.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class FxTransformFollow final : public engine::Component {
public:
    engine::Vector3 position{};
    engine::Quaternion rotation{};

    // Null follows nothing.
    void SetTarget(engine::Transform* target);
    [[nodiscard]] engine::Transform* FollowTarget() const;
    // Copies the target's pose now; nothing without a target.
    void Follow();

    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    engine::Handle<engine::GameObject> _followTarget;
};
