/*
 * Stores a box as centre and half size and derives its corners on demand, so moving a box changes
 * only its centre. Containment and overlap compare corners axis by axis; growing a box goes
 * through the corners and back.
 */
#pragma once
// An axis-aligned box by centre and half size: a collider's or a mesh's extent in the world.

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{};
    Vector3 extents{};  // half the size on each axis

    Bounds() = default;
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    // Corners (0, 0, 0) and (4, 2, 2) give centre (2, 1, 1) and size (4, 2, 2), which the
    // constructor halves.
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

    [[nodiscard]] Vector3 Size() const { return extents * 2.0f; }
    [[nodiscard]] Vector3 Min() const { return center - extents; }
    [[nodiscard]] Vector3 Max() const { return center + extents; }

    [[nodiscard]] bool Contains(Vector3 p) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that only share a face count as meeting.
    [[nodiscard]] bool Intersects(const Bounds& o) const {
        const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // This box's own corners always count, so a union must start from the first real box, not a
    // blank one.
    void Encapsulate(const Bounds& o) {
        const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        *this = FromMinMax({std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)},
                           {std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)});
    }
};

}  // namespace engine
