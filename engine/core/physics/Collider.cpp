/*
 * Turns a collider's settings and its object's transform into a world-space shape, and answers
 * single-collider queries from it. The bounds, closest point and ray cast each build the shape
 * anew, so they follow the transform as it stands rather than the scene's stored copy. Enabling
 * and disabling add the collider to the PhysicsScene and take it out; the scene calls ShapeWith
 * itself with poses it has worked out.
 */
#include "engine/core/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/physics/BoxCollider.h"
#include "engine/core/physics/CapsuleCollider.h"
#include "engine/core/physics/PhysicsScene.h"
#include "engine/core/physics/ShapeQueries.h"
#include "engine/core/physics/SphereCollider.h"

namespace engine {

// Recurses to the root, then places each child in its parent's pose. Scales multiply axis by axis:
// a parent's (2, 1, 1) and a child's (1, 3, 1) give (2, 3, 1), so the skew of a turned child under
// uneven scale is not represented.
WorldPose WorldPose::Of(const Transform& transform) {
    const Transform* parent = transform.Parent();
    if (parent == nullptr) return {transform.localPosition, transform.localRotation, transform.localScale};
    const WorldPose p = Of(*parent);
    // Normalizing at each level keeps rounding from building up down a deep chain.
    return {p.TransformPoint(transform.localPosition), (p.rotation * transform.localRotation).Normalized(),
            Vector3::Scale(p.scale, transform.localScale)};
}

ColliderShape Collider::WorldShape() const { return ShapeAt(WorldPose::Of(GetTransform())); }

Bounds Collider::GetBounds() const {
    const ColliderShape shape = WorldShape();
    if (shape.kind == ShapeKind::None) return Bounds(GetTransform().Position(), Vector3::Zero());
    return detail::ShapeBounds(shape);
}

Vector3 Collider::ClosestPoint(Vector3 point) const { return detail::ClosestPointOnShape(WorldShape(), point); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float distance = 0.0f;
    Vector3 normal;
    // On a miss the caller's hit is left as it was.
    if (!detail::RaycastShape(WorldShape(), ray, maxDistance, distance, normal)) return false;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::OnEnable() { PhysicsScene::Register(*this); }

void Collider::OnDisable() { PhysicsScene::Unregister(*this); }

// ---------------------------------------------------------------- shapes

namespace {
float AbsMax(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

ColliderShape SphereCollider::ShapeWith(const WorldPose& pose, const ColliderSettings& settings) const {
    // A sphere stays round under uneven scale by taking the largest axis: scale (1, -3, 2) turns
    // radius 0.5 into 1.5.
    const float scale = std::max({std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)});
    return detail::SphereShape(pose.TransformPoint(settings.center), std::fabs(settings.radius) * scale);
}

ColliderShape CapsuleCollider::ShapeWith(const WorldPose& pose, const ColliderSettings& settings) const {
    Vector3 axis;
    float axisScale = 1.0f;
    float sideScale = 1.0f;
    switch (static_cast<Axis>(settings.direction)) {
        case Axis::X:
            axis = Vector3::Right();
            axisScale = std::fabs(pose.scale.x);
            sideScale = AbsMax(pose.scale.y, pose.scale.z);
            break;
        case Axis::Y:
            axis = Vector3::Up();
            axisScale = std::fabs(pose.scale.y);
            sideScale = AbsMax(pose.scale.x, pose.scale.z);
            break;
        case Axis::Z:
            axis = Vector3::Forward();
            axisScale = std::fabs(pose.scale.z);
            sideScale = AbsMax(pose.scale.x, pose.scale.y);
            break;
    }
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.center = pose.TransformPoint(settings.center);
    s.radius = std::fabs(settings.radius) * sideScale;
    // The caps take their share of the height; a capsule shorter than its width is a sphere.
    const float half = std::max(std::fabs(settings.height) * axisScale * 0.5f - s.radius, 0.0f);
    // With height 2, radius 0.5 and scale (1, 2, 1) along Y, half is 2 * 2 * 0.5 - 0.5 = 1.5, and
    // the caps bring each end to 2 from the centre.
    s.halfSegment = (pose.rotation * axis) * half;
    return s;
}

ColliderShape BoxCollider::ShapeWith(const WorldPose& pose, const ColliderSettings& settings) const {
    const Vector3 extent = settings.size;
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.center = pose.TransformPoint(settings.center);
    s.rotation = pose.rotation;
    // Absolute values keep a mirrored object's half extents from going negative: size 2 at scale
    // -3 gives 3.
    s.halfExtents = {std::fabs(extent.x * pose.scale.x) * 0.5f, std::fabs(extent.y * pose.scale.y) * 0.5f,
                     std::fabs(extent.z * pose.scale.z) * 0.5f};
    return s;
}

}  // namespace engine
