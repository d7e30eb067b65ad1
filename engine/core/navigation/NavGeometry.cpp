/*
 * Answers walkability questions on a flat plane, where the walkable area is a union of rectangles
 * minus discs. Each query grows the discs by the caller's clearance and skips those that its
 * NavDiscs choice does not count; the rectangles are not shrunk by the clearance. SetRects
 * replaces the rectangles and their common bounds, and the queries scan both lists in order.
 */
#include "engine/core/navigation/NavGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Points pushed out of a disc land just outside it, so the walkable test holds for them.
constexpr float PushOutMargin = 1e-4f;
// Segments that merely touch a disc's rim count as clear.
constexpr float TouchTolerance = 1e-4f;
// Step of the walk along a segment that leaves one rectangle for another.
constexpr float SegmentSampleStep = 0.1f;
constexpr int RingSamples = 16;

struct Ring {
    Vector2 directions[RingSamples];
};

// Built once, on the first call: unit vectors 22.5 degrees apart, so k = 4 points along the second
// axis.
const Ring& RingDirections() {
    static const Ring ring = [] {
        Ring r{};
        for (int k = 0; k < RingSamples; ++k) {
            const float angle = 2.0f * mathf::Pi * static_cast<float>(k) / static_cast<float>(RingSamples);
            r.directions[k] = {std::cos(angle), std::sin(angle)};
        }
        return r;
    }();
    return ring;
}

float DistanceToSegmentSq(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float lengthSq = ab.SqrMagnitude();
    // A segment of zero length gives t = 0, the distance to a. Clamping keeps the closest point on
    // the segment: for p = (5, 3), a = (0, 0), b = (4, 0), t is 20 / 16 = 1.25, cut to 1, and the
    // result is 1 + 9 = 10.
    float t = lengthSq > 0.0f ? Vector2::Dot(p - a, ab) / lengthSq : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (a + ab * t - p).SqrMagnitude();
}

}  // namespace

// Returns how many rectangles were left out as invalid.
int NavGeometry::SetRects(const std::vector<NavRect>& rects) {
    _rects.clear();
    int dropped = 0;
    for (const NavRect& r : rects) {
        if (r.IsValid()) {
            _rects.push_back(r);
        } else {
            ++dropped;
        }
    }
    _bounds = {};
    if (!_rects.empty()) {
        // Starts from a real rectangle, because growing from a zero one would pull the origin into
        // the bounds.
        _bounds = _rects.front();
        for (const NavRect& r : _rects) {
            _bounds.minX = std::min(_bounds.minX, r.minX);
            _bounds.minZ = std::min(_bounds.minZ, r.minZ);
            _bounds.maxX = std::max(_bounds.maxX, r.maxX);
            _bounds.maxZ = std::max(_bounds.maxZ, r.maxZ);
        }
    }
    return dropped;
}

bool NavGeometry::InArea(Vector2 p) const {
    for (const NavRect& r : _rects) {
        if (r.Contains(p)) return true;
    }
    return false;
}

// Without rectangles this returns p unchanged, so a caller must check for that case itself. A
// negative bestSq means no candidate yet.
Vector2 NavGeometry::NearestInArea(Vector2 p) const {
    Vector2 best = p;
    float bestSq = -1.0f;
    for (const NavRect& r : _rects) {
        const Vector2 q = r.Clamp(p);
        const float dSq = (q - p).SqrMagnitude();
        if (dSq == 0.0f) return q;
        if (bestSq < 0.0f || dSq < bestSq) {
            best = q;
            bestSq = dSq;
        }
    }
    return best;
}

bool NavGeometry::IsWalkableInAnyRect(Vector2 p, float clearance, NavDiscs discs) const {
    if (!InArea(p)) return false;
    for (const NavDisc& d : _discs) {
        if (!Counts(d, discs)) continue;
        const float reach = d.radius + clearance;
        // The comparison is strict, so a point exactly on the grown rim is walkable: with radius 1
        // and clearance 0.5, a distance of 1.5 passes.
        if ((p - d.center).SqrMagnitude() < reach * reach) return false;
    }
    return true;
}

// Tries the cheap exact cases first, then a search over candidates. When it returns false, nearest
// has not been written.
bool NavGeometry::NearestWalkable(Vector2 p, float clearance, NavDiscs discs, Vector2& nearest) const {
    if (_rects.empty()) return false;
    if (IsWalkable(p, clearance, discs)) {
        nearest = p;
        return true;
    }
    // Most of the time one step is enough: onto the area, or straight out of the single disc in the
    // way; either is then the nearest walkable point.
    const Vector2 inArea = NearestInArea(p);
    const NavDisc* only = nullptr;
    int inside = 0;
    for (const NavDisc& d : _discs) {
        if (!Counts(d, discs)) continue;
        const float reach = d.radius + clearance;
        if ((inArea - d.center).SqrMagnitude() < reach * reach) {
            only = &d;
            ++inside;
        }
    }
    if (inside == 0) {
        nearest = inArea;
        return true;
    }
    // Holds only for a p already in the area; if p had to be moved onto it, a push from the moved
    // point need not end nearest to p.
    if (inside == 1 && inArea == p) {
        // Radius 1 and clearance 0.5 give 1.5 * 1.0001 + 0.0001 = 1.50025, just beyond the 1.5
        // that the walkable test needs.
        const float reach = (only->radius + clearance) * (1.0f + PushOutMargin) + PushOutMargin;
        const Vector2 away = p - only->center;
        // At the centre there is no direction to normalize, so the push goes along the first axis.
        const Vector2 direction = away.SqrMagnitude() > 1e-12f ? away.Normalized() : Vector2{1.0f, 0.0f};
        const Vector2 out = only->center + direction * reach;
        if (IsWalkable(out, clearance, discs)) {
            nearest = out;
            return true;
        }
    }

    bool found = false;
    float bestSq = 0.0f;
    // Pulls a candidate onto the area before testing it, since a rim point may lie outside every
    // rectangle. On equal distances the earlier candidate stays.
    auto consider = [&](Vector2 q) {
        q = NearestInArea(q);
        if (!IsWalkable(q, clearance, discs)) return;
        const float dSq = (q - p).SqrMagnitude();
        if (!found || dSq < bestSq) {
            nearest = q;
            bestSq = dSq;
            found = true;
        }
    };
    consider(p);
    // Out of each disc straight away from its centre, then round its rim for the corners where discs
    // and edges meet.
    for (const NavDisc& d : _discs) {
        if (!Counts(d, discs)) continue;
        const float reach = (d.radius + clearance) * (1.0f + PushOutMargin) + PushOutMargin;
        Vector2 away = p - d.center;
        away = away.SqrMagnitude() > 1e-12f ? away.Normalized() : Vector2{1.0f, 0.0f};
        consider(d.center + away * reach);
        // The result is the nearest of these sampled points, not an exact minimum. Each of a
        // disc's 17 candidates may be tested against all discs, so the cost grows with the square
        // of their number.
        for (const Vector2& direction : RingDirections().directions) consider(d.center + direction * reach);
    }
    return found;
}

bool NavGeometry::IsSegmentClear(Vector2 a, Vector2 b, float clearance, NavDiscs discs) const {
    for (const NavDisc& d : _discs) {
        if (!Counts(d, discs)) continue;
        // Without the floor at zero, a tiny disc would get a negative reach whose square is
        // positive, and could still block.
        const float reach = std::max(0.0f, d.radius + clearance - TouchTolerance);
        if (DistanceToSegmentSq(d.center, a, b) < reach * reach) return false;
    }
    // A rectangle holding both ends holds the whole segment; otherwise walk it.
    for (const NavRect& r : _rects) {
        if (r.Contains(a) && r.Contains(b)) return true;
    }
    if (!InArea(a) || !InArea(b)) return false;
    const float length = Vector2::Distance(a, b);
    // The ends are already tested, so only inner points are sampled: a length of 0.25 gives 3
    // parts and tests at 1/3 and 2/3. Up to one step long, nothing more is tested.
    const int samples = static_cast<int>(std::ceil(length / SegmentSampleStep));
    for (int i = 1; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        if (!InArea(a + (b - a) * t)) return false;
    }
    return true;
}

}  // namespace engine
