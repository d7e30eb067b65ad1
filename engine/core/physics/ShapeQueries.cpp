/*
 * Answers the geometric questions of collision for spheres, capsules and oriented boxes: whether
 * two shapes overlap, where a ray enters one, which point of one lies nearest, and how large a box
 * along the world axes holds it. The exported queries switch on the shape's kind and hand the work
 * to the helpers above them, which treat a capsule as a segment with a radius. Touching counts as
 * overlap, a ray that starts inside or on a shape does not hit it, and ShapeKind::None neither
 * overlaps nor is hit. No state is kept between calls, so they may come in any order.
 */
#include "engine/core/physics/ShapeQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

// Mostly compared with squared lengths, so a segment shorter than about 0.001 is treated as a
// point.
constexpr float Epsilon = 1e-6f;

struct Box {
    Vector3 center;
    std::array<Vector3, 3> axes;
    std::array<float, 3> half;
};

Box ToBox(const ColliderShape& s) {
    // The axes are the columns of the rotation, so the projections below rely on a unit
    // quaternion. The half sizes are made non-negative because std::clamp in ClosestOnBox needs
    // its lower bound not above its upper one.
    return {s.center,
            {s.rotation * Vector3::Right(), s.rotation * Vector3::Up(), s.rotation * Vector3::Forward()},
            {std::fabs(s.halfExtents.x), std::fabs(s.halfExtents.y), std::fabs(s.halfExtents.z)}};
}

Vector3 SegmentStart(const ColliderShape& s) { return s.center - s.halfSegment; }
Vector3 SegmentEnd(const ColliderShape& s) { return s.center + s.halfSegment; }

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float lengthSq = ab.SqrMagnitude();
    // Keeps the division below away from zero when both ends coincide, as in a capsule with no
    // straight part.
    if (lengthSq < Epsilon) return a;
    // For a = (0,0,0), b = (4,0,0) and p = (5,1,0) the quotient is 20 / 16 = 1.25, clamped to 1,
    // so the answer is the end b.
    const float t = std::clamp(Vector3::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

Vector3 ClosestOnBox(const Box& box, Vector3 p) {
    const Vector3 d = p - box.center;
    Vector3 result = box.center;
    for (std::size_t i = 0; i < 3; ++i) {
        // Clamping each coordinate in the box's own frame leaves a point inside where it is, up to
        // rounding, so its distance comes out as zero and a sphere centred in the box overlaps it.
        const float along = std::clamp(Vector3::Dot(d, box.axes[i]), -box.half[i], box.half[i]);
        result += box.axes[i] * along;
    }
    return result;
}

// The closest points of two segments p1-q1 and p2-q2.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.SqrMagnitude();
    const float e = d2.SqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a < Epsilon && e < Epsilon) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a < Epsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e < Epsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally close;
            // starting from s = 0 is enough, since t and, where needed, s are worked out again
            // below.
            s = denom > Epsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The best t for this s may lie off the second segment; it is then clamped and s must
            // be solved again for that end. With p1 = (0,0,0), q1 = (4,0,0), p2 = (3,1,0), q2 =
            // (5,3,0), s starts at 0.5 and t at -0.5; t becomes 0 and s becomes 12 / 16 = 0.75,
            // giving (3,0,0) and (3,1,0).
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// The distance from a segment to a box is convex along the segment, so a golden-section search finds
// its smallest value.
float SqrDistanceSegmentBox(Vector3 a, Vector3 b, const Box& box) {
    auto at = [&](float t) {
        const Vector3 p = a + (b - a) * t;
        return (p - ClosestOnBox(box, p)).SqrMagnitude();
    };
    // The inverse golden ratio, whose square equals one minus itself. That lets each round reuse
    // one of its two samples: when [0, 1] shrinks to [0, 0.618], the old x1 at 0.382 is exactly
    // where the new x2 belongs.
    constexpr float ratio = 0.61803398875f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - ratio * (hi - lo);
    float x2 = lo + ratio * (hi - lo);
    float f1 = at(x1);
    float f2 = at(x2);
    // Each round keeps 0.618 of the interval, so 40 rounds shrink it below the resolution of a
    // float near 1.
    for (int i = 0; i < 40; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = at(x2);
        }
    }
    // The search samples only inner points, so the two ends are tested here for a minimum that
    // lies on one of them.
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const Box& a, const Box& b) {
    float r[3][3];
    float absR[3][3];
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            // r[i][j] is the cosine between a's axis i and b's axis j, which turns b's axes into
            // a's frame. The small amount added to absR makes the test lean towards overlap in
            // near ties.
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + 1e-5f;  // parallel edges give a near-zero cross axis
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    // The boxes are apart if their projections on some axis leave a gap. This loop tries a's three
    // face normals, the next one b's, and the last the nine cross products of an edge of each,
    // which catch boxes that pass edge to edge.
    for (std::size_t i = 0; i < 3; ++i) {
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (std::size_t j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + b.half[j]) return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t i1 = (i + 1) % 3;
        const std::size_t i2 = (i + 2) % 3;
        for (std::size_t j = 0; j < 3; ++j) {
            const std::size_t j1 = (j + 1) % 3;
            const std::size_t j2 = (j + 2) % 3;
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            // The cross product is not normalised; its length scales both sides of the comparison
            // alike, so the result holds.
            const float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool SphereOverlaps(Vector3 center, float radius, const ColliderShape& other) {
    switch (other.kind) {
        case ShapeKind::Sphere: {
            // Comparing squares avoids a square root. Radii 1 and 2 with centres 3 apart give 9 <=
            // 9, so spheres that just touch overlap.
            const float reach = radius + other.radius;
            return (center - other.center).SqrMagnitude() <= reach * reach;
        }
        case ShapeKind::Capsule: {
            const float reach = radius + other.radius;
            const Vector3 q = ClosestOnSegment(SegmentStart(other), SegmentEnd(other), center);
            return (center - q).SqrMagnitude() <= reach * reach;
        }
        case ShapeKind::Box:
            return (center - ClosestOnBox(ToBox(other), center)).SqrMagnitude() <= radius * radius;
        case ShapeKind::None:
            break;
    }
    return false;
}

bool CapsuleOverlaps(const ColliderShape& capsule, const ColliderShape& other) {
    const Vector3 a = SegmentStart(capsule);
    const Vector3 b = SegmentEnd(capsule);
    switch (other.kind) {
        case ShapeKind::Sphere:
            // Overlap is symmetric, so the capsule case of SphereOverlaps serves here with the
            // roles swapped.
            return SphereOverlaps(other.center, other.radius, capsule);
        case ShapeKind::Capsule: {
            Vector3 c1;
            Vector3 c2;
            ClosestSegmentSegment(a, b, SegmentStart(other), SegmentEnd(other), c1, c2);
            const float reach = capsule.radius + other.radius;
            return (c1 - c2).SqrMagnitude() <= reach * reach;
        }
        case ShapeKind::Box:
            return SqrDistanceSegmentBox(a, b, ToBox(other)) <= capsule.radius * capsule.radius;
        case ShapeKind::None:
            break;
    }
    return false;
}

bool RaySphere(Vector3 center, float radius, const Ray& ray, float& distance) {
    const Vector3 m = ray.origin - center;
    // With a unit direction the hit solves t * t + 2 * b * t + c = 0. For radius 1 at the origin
    // and a ray from z = -3 along +z, c = 8, b = -3 and disc = 1, so the distance is 3 - 1 = 2.
    const float c = m.SqrMagnitude() - radius * radius;
    if (c <= 0.0f) return false;  // starts inside
    const float b = Vector3::Dot(m, ray.direction);
    // The origin is outside here, so a ray heading away from the centre cannot reach the sphere.
    if (b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    distance = -b - std::sqrt(disc);
    return true;
}

bool RayCapsule(const ColliderShape& s, const Ray& ray, float& distance) {
    const Vector3 pa = SegmentStart(s);
    const Vector3 pb = SegmentEnd(s);
    const float r = s.radius;
    // This must come before the part tests: from inside the straight part, a ray could otherwise
    // report the near side of an end sphere, which lies within the capsule.
    if ((ray.origin - ClosestOnSegment(pa, pb, ray.origin)).SqrMagnitude() <= r * r) return false;
    float best = std::numeric_limits<float>::infinity();
    float t = 0.0f;
    if (RaySphere(pa, r, ray, t)) best = std::min(best, t);
    if (RaySphere(pb, r, ray, t)) best = std::min(best, t);
    const Vector3 ba = pb - pa;
    const Vector3 oa = ray.origin - pa;
    const float baba = ba.SqrMagnitude();
    const float bard = Vector3::Dot(ba, ray.direction);
    // Zero when the ray runs along the capsule's axis; the side is then skipped, and the end
    // spheres alone decide.
    const float a = baba - bard * bard;
    if (baba > Epsilon && a > Epsilon) {
        const float baoa = Vector3::Dot(ba, oa);
        const float b = baba * Vector3::Dot(ray.direction, oa) - baoa * bard;
        const float c = baba * oa.SqrMagnitude() - baoa * baoa - r * r * baba;
        const float h = b * b - a * c;
        if (h >= 0.0f) {
            t = (-b - std::sqrt(h)) / a;
            // The hit's place along the axis, scaled by the segment's length, so 0 to baba spans
            // the straight part; beyond it the infinite cylinder is no part of the capsule. For a
            // segment from (0,-1,0) to (0,1,0), radius 0.5 and a ray from (0,0,-3) along +z, a =
            // 4, b = -12, c = 35, h = 4, t = 2.5 and y = 2, within 0 to 4.
            const float y = baoa + t * bard;
            if (t >= 0.0f && y > 0.0f && y < baba) best = std::min(best, t);
        }
    }
    if (!std::isfinite(best)) return false;
    distance = best;
    return true;
}

bool RayBox(const Box& box, const Ray& ray, float& distance, Vector3& normal) {
    const Vector3 rel = ray.origin - box.center;
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    std::size_t entryAxis = 0;
    float entrySign = 0.0f;
    bool inside = true;
    // Each axis bounds the ray to the stretch between two opposite faces. The ray meets the box
    // where the three stretches overlap: from the latest entry, tMin, to the earliest exit, tMax.
    for (std::size_t i = 0; i < 3; ++i) {
        const float o = Vector3::Dot(rel, box.axes[i]);
        const float d = Vector3::Dot(ray.direction, box.axes[i]);
        if (std::fabs(o) > box.half[i]) inside = false;
        // A ray parallel to these faces is either outside them for its whole length, a miss, or
        // between them, where this axis sets no limit. Skipping it also avoids dividing by almost
        // zero.
        if (std::fabs(d) < Epsilon) {
            if (std::fabs(o) > box.half[i]) return false;
            continue;
        }
        float t1 = (-box.half[i] - o) / d;
        float t2 = (box.half[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tMin) {
            tMin = t1;
            entryAxis = i;
            // Moving along +axis, the ray enters through the face on the negative side, whose
            // outward normal is -axis.
            entrySign = d > 0.0f ? -1.0f : 1.0f;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (inside || tMin < 0.0f) return false;
    distance = tMin;
    normal = box.axes[entryAxis] * entrySign;
    return true;
}

}  // namespace

ColliderShape SphereShape(Vector3 center, float radius) {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Bounds ShapeBounds(const ColliderShape& s) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            // The second argument is the full size, so each case passes twice the reach from the
            // centre.
            return Bounds(s.center, Vector3::One() * (2.0f * s.radius));
        case ShapeKind::Capsule: {
            const Vector3 reach{std::fabs(s.halfSegment.x) + s.radius, std::fabs(s.halfSegment.y) + s.radius,
                                std::fabs(s.halfSegment.z) + s.radius};
            return Bounds(s.center, reach * 2.0f);
        }
        case ShapeKind::Box: {
            const Box box = ToBox(s);
            Vector3 extents{};
            for (std::size_t i = 0; i < 3; ++i) {
                // Adding the absolute parts of the turned half axes gives the farthest corner on
                // each world axis. Half sizes of 1 turned 45 degrees about y give 0.707 + 0.707 =
                // 1.414 on x and z.
                const Vector3 axis = box.axes[i] * box.half[i];
                extents += Vector3{std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)};
            }
            return Bounds(s.center, extents * 2.0f);
        }
        case ShapeKind::None:
            break;
    }
    return Bounds(s.center, Vector3::Zero());
}

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    switch (a.kind) {
        case ShapeKind::Sphere:
            return SphereOverlaps(a.center, a.radius, b);
        case ShapeKind::Capsule:
            return CapsuleOverlaps(a, b);
        case ShapeKind::Box:
            if (b.kind == ShapeKind::Box) return BoxesOverlap(ToBox(a), ToBox(b));
            // Swapping puts the sphere or capsule first, and their branches handle a box without
            // coming back here, so the recursion is one call deep.
            return b.kind != ShapeKind::None && ShapesOverlap(b, a);
        case ShapeKind::None:
            break;
    }
    return false;
}

bool RaycastShape(const ColliderShape& s, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
    // Ray's constructor leaves a direction of length one or zero, so 0.5 separates the two despite
    // rounding.
    if (ray.direction.SqrMagnitude() < 0.5f) return false;  // a zero direction
    float t = 0.0f;
    switch (s.kind) {
        case ShapeKind::Sphere:
            if (!RaySphere(s.center, s.radius, ray, t)) return false;
            normal = (ray.GetPoint(t) - s.center).Normalized();
            break;
        case ShapeKind::Capsule: {
            if (!RayCapsule(s, ray, t)) return false;
            const Vector3 p = ray.GetPoint(t);
            // The hit lies one radius from its nearest point on the segment, so this one formula
            // gives the normal on the side and on the round ends.
            normal = (p - ClosestOnSegment(SegmentStart(s), SegmentEnd(s), p)).Normalized();
            break;
        }
        case ShapeKind::Box:
            if (!RayBox(ToBox(s), ray, t, normal)) return false;
            break;
        case ShapeKind::None:
            return false;
    }
    // A hit at exactly maxDistance counts. On a miss `distance` keeps its old value, but `normal`
    // may already have been overwritten.
    if (t > maxDistance) return false;
    distance = t;
    return true;
}

Vector3 ClosestPointOnShape(const ColliderShape& s, Vector3 p) {
    switch (s.kind) {
        case ShapeKind::Sphere: {
            const Vector3 d = p - s.center;
            // A point inside or on the surface is its own answer. Returning early also keeps a
            // point at the centre, where there is no direction to push along, from reaching
            // Normalized.
            if (d.SqrMagnitude() <= s.radius * s.radius) return p;
            return s.center + d.Normalized() * s.radius;
        }
        case ShapeKind::Capsule: {
            const Vector3 q = ClosestOnSegment(SegmentStart(s), SegmentEnd(s), p);
            const Vector3 d = p - q;
            if (d.SqrMagnitude() <= s.radius * s.radius) return p;
            return q + d.Normalized() * s.radius;
        }
        case ShapeKind::Box:
            return ClosestOnBox(ToBox(s), p);
        case ShapeKind::None:
            break;
    }
    return p;
}

}  // namespace engine::detail
