#pragma once
// A disc on the ground plane that agents keep out of. A carving obstacle also cuts its disc out of
// the walkable area, so paths go around it; agents re-plan at the next physics step after carving
// starts, stops, or the obstacle moves or grows.

#include "engine/core/Component.h"
#include "engine/core/navigation/NavTypes.h"

namespace engine {

class INavigationSystem;

class NavObstacle final : public Component {
public:
    // Read at every step; the radius is scaled by the object's horizontal scale.
    float radius = 0.5f;
    bool carving = false;
    // A carving obstacle re-cuts its hole only after moving this far.
    float carvingMoveThreshold = 0.1f;

    [[nodiscard]] INavigationSystem* System() const { return _system; }
    // Called by a navigation system that goes away while the obstacle is still registered.
    void DetachFromSystem();

    void OnEnable() override;
    void OnDisable() override;

private:
    INavigationSystem* _system = nullptr;
    NavObstacleId _id{};
};

}  // namespace engine
