#pragma once
// Base of the 3D colliders (and, apart, the 2D ones). An enabled collider on an active object takes
// part in the queries of Physics and in trigger contacts; switching it off removes it from both.
// The shape follows the object's transform (position, rotation, lossy scale) with no rigid body.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/physics/Bounds.h"
#include "engine/core/physics/Ray.h"
#include "engine/core/physics/RaycastHit.h"

namespace engine {

class Transform;

// An object's placement in the world, computed in one walk up its parents.
struct WorldPose {
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1.0f, 1.0f, 1.0f};

    [[nodiscard]] static WorldPose Of(const Transform& transform);
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const { return position + Offset(local); }
    // Where a local point lies from the pose's position: TransformPoint without the position.
    [[nodiscard]] Vector3 Offset(Vector3 local) const { return rotation * Vector3::Scale(scale, local); }
};

enum class ShapeKind : int { None = 0, Sphere = 1, Capsule = 2, Box = 3 };

// Everything besides the pose that a collider's shape is made from.
struct ColliderSettings {
    Vector3 center{};
    Vector3 size{};
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 0;
};

// A collider's shape placed in the world: what the queries test against.
struct ColliderShape {
    ShapeKind kind = ShapeKind::None;
    Vector3 center{};       // sphere and box centre; the middle of a capsule's segment
    Vector3 halfSegment{};  // capsule: the end spheres sit at center ± halfSegment
    float radius = 0.0f;    // sphere and capsule
    Vector3 halfExtents{};  // box, along its own axes
    Quaternion rotation{};  // box axes
};

class Collider : public Component {
public:
    Collider() { SkipFrameCallbacks(); }

    // True for a trigger, which reports overlaps instead of blocking.
    bool isTrigger = false;

    // The shape at a given placement of the object; a bare collider has none and meets nothing.
    [[nodiscard]] virtual ColliderShape ShapeAt(const WorldPose& pose) const { return ShapeWith(pose, Settings()); }
    // The collider's own settings: what its shape is made from besides the pose.
    [[nodiscard]] virtual ColliderSettings Settings() const { return {}; }
    // The shape these settings make at that pose. A shape's centre is pose.TransformPoint(settings.center)
    // and nothing else of it depends on the pose's position, so the physics scene moves a shape that
    // only changed place without remaking it.
    [[nodiscard]] virtual ColliderShape ShapeWith(const WorldPose& pose, const ColliderSettings& settings) const {
        (void)pose, (void)settings;
        return {};
    }
    // The shape where the object stands now.
    [[nodiscard]] ColliderShape WorldShape() const;
    // The world-space box around the shape (zero size at the object's position when it has none).
    [[nodiscard]] Bounds GetBounds() const;
    // The point of the shape nearest to `point` (the point itself when inside).
    [[nodiscard]] Vector3 ClosestPoint(Vector3 point) const;
    // A cast against this collider alone; a ray starting inside the shape finds nothing.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsScene;
    int _slot = -1;  // the physics scene's entry while registered
};

class Collider2D : public Component {
public:
    Collider2D() { SkipFrameCallbacks(); }

    bool isTrigger = false;
};

}  // namespace engine
