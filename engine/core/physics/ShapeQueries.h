#pragma once
// Exact tests between placed collider shapes: the narrow phase behind Physics and trigger contacts.

#include "engine/core/Math.h"
#include "engine/core/physics/Bounds.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/physics/Ray.h"

namespace engine::detail {

[[nodiscard]] ColliderShape SphereShape(Vector3 center, float radius);
[[nodiscard]] Bounds ShapeBounds(const ColliderShape& shape);
// True when the shapes touch or overlap; a shape of kind None meets nothing.
[[nodiscard]] bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);
// The first point where the ray enters the shape within maxDistance. A ray that starts inside the
// shape finds nothing, as with a real surface seen from within.
[[nodiscard]] bool RaycastShape(const ColliderShape& shape, const Ray& ray, float maxDistance, float& distance,
                                Vector3& normal);
[[nodiscard]] Vector3 ClosestPointOnShape(const ColliderShape& shape, Vector3 point);

}  // namespace engine::detail
