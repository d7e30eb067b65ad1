#pragma once
// The walkable area as the navigation layer sees it: a union of rectangles on the ground plane with
// discs kept clear (obstacles). Answers the point, nearest-point and segment questions that sampling,
// path planning and movement ask. Points are (world x, world z).

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/navigation/NavTypes.h"

namespace engine {

struct NavDisc {
    Vector2 center;
    float radius = 0.0f;
    bool carving = false;
};

// Which discs a question counts: carving ones cut the area for everyone; the others only block
// agents' bodies.
enum class NavDiscs : int { Carving = 0, All = 1 };

class NavGeometry final {
public:
    // Keeps the valid rectangles and returns how many were left out.
    int SetRects(const std::vector<NavRect>& rects);
    [[nodiscard]] const std::vector<NavRect>& Rects() const { return _rects; }
    [[nodiscard]] bool HasArea() const { return !_rects.empty(); }
    // The box around every rectangle; empty (all zero) without an area.
    [[nodiscard]] const NavRect& Bounds() const { return _bounds; }

    void ClearDiscs() { _discs.clear(); }
    void AddDisc(const NavDisc& disc) { _discs.push_back(disc); }
    [[nodiscard]] const std::vector<NavDisc>& Discs() const { return _discs; }

    [[nodiscard]] bool InArea(Vector2 p) const;
    // The nearest point of the rectangles (the point itself when inside); needs an area.
    [[nodiscard]] Vector2 NearestInArea(Vector2 p) const;
    // Inside the area and outside every counted disc grown by the clearance. An area of one rectangle
    // with no discs (a battle's field) is answered here, without the loops.
    [[nodiscard]] bool IsWalkable(Vector2 p, float clearance, NavDiscs discs) const {
        if (_discs.empty() && _rects.size() == 1) return _rects.front().Contains(p);
        return IsWalkableInAnyRect(p, clearance, discs);
    }
    // The nearest walkable point; false when there is none (no area, or all of it covered).
    bool NearestWalkable(Vector2 p, float clearance, NavDiscs discs, Vector2& nearest) const;
    // The straight segment stays in the area and keeps the clearance from every counted disc.
    [[nodiscard]] bool IsSegmentClear(Vector2 a, Vector2 b, float clearance, NavDiscs discs) const;

private:
    [[nodiscard]] bool IsWalkableInAnyRect(Vector2 p, float clearance, NavDiscs discs) const;
    [[nodiscard]] static bool Counts(const NavDisc& disc, NavDiscs discs) {
        return discs == NavDiscs::All || disc.carving;
    }

    std::vector<NavRect> _rects;
    std::vector<NavDisc> _discs;
    NavRect _bounds{};
};

}  // namespace engine
