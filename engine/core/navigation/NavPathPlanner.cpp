/*
 * Answers a path query with the straight segment when it is clear, and otherwise with A* over a
 * grid laid on the area's bounds. FindPath sizes the grid, takes a new stamp, searches, walks the
 * parents back into points and hands these to StringPull, which drops the points that a clear
 * segment can skip. Per-cell values outlive a query, so an entry counts only where its stamp
 * equals _stamp. The helpers read members that FindPath sets before searching, so one planner
 * serves one query at a time.
 */
#include "engine/core/navigation/NavPathPlanner.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float Sqrt2 = 1.41421356f;

// Orthogonal steps first, then diagonals; the fixed order keeps equal-cost paths the same each run.
constexpr int StepX[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int StepZ[8] = {0, 0, 1, -1, 1, 1, -1, -1};

// Min-heap order: lowest f, then lowest h, then lowest cell.
bool Later(const auto& a, const auto& b) {
    // The standard heap functions keep the largest element in front, so answering "greater" here
    // brings the smallest f there.
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.cell > b.cell;
}

}  // namespace

void NavPathPlanner::Configure(float cellSize, int maxCellsPerAxis) {
    // A size of zero, below zero or NaN falls back to 0.5; the axis limit is at least 1 because
    // EnsureGrid divides by it.
    _configuredCellSize = cellSize > 0.0f ? cellSize : 0.5f;
    _maxCellsPerAxis = std::max(1, maxCellsPerAxis);
    _columns = 0;  // rebuilt on the next query
}

void NavPathPlanner::EnsureGrid(const NavRect& bounds) {
    if (_columns > 0 && bounds == _gridBounds) return;
    _gridBounds = bounds;
    const float width = bounds.maxX - bounds.minX;
    const float depth = bounds.maxZ - bounds.minZ;
    // Cells grow until the longer side fits the limit: 200 by 100 with size 0.5 and limit 256
    // gives cells of 0.78125, so 256 columns and 128 rows.
    _cellSize = std::max(_configuredCellSize, std::max(width, depth) / static_cast<float>(_maxCellsPerAxis));
    _columns = std::max(1, static_cast<int>(std::ceil(width / _cellSize)));
    _rows = std::max(1, static_cast<int>(std::ceil(depth / _cellSize)));
    const auto count = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _walkStamp.assign(count, 0);
    _walkable.assign(count, 0);
    _seenStamp.assign(count, 0);
    _closedStamp.assign(count, 0);
    _g.assign(count, 0.0f);
    _parent.assign(count, -1);
    // The stamp arrays are all 0 here and NextStamp moves to 1 before a search, so no cell looks
    // visited.
    _stamp = 0;
}

void NavPathPlanner::NextStamp() {
    ++_stamp;
    // When the counter wraps to 0, old stamps could match new ones, so they are wiped and counting
    // restarts at 1. The value 0 stays reserved for cells never touched.
    if (_stamp != 0) return;
    std::fill(_walkStamp.begin(), _walkStamp.end(), 0u);
    std::fill(_seenStamp.begin(), _seenStamp.end(), 0u);
    std::fill(_closedStamp.begin(), _closedStamp.end(), 0u);
    _stamp = 1;
}

std::int32_t NavPathPlanner::CellOf(Vector2 p) const {
    // The clamp keeps points on the far edge in the grid: with minX 0, cell size 0.5 and 20
    // columns, x = 10 gives 20 and becomes 19.
    const int cx = std::clamp(static_cast<int>(std::floor((p.x - _gridBounds.minX) / _cellSize)), 0, _columns - 1);
    const int cz = std::clamp(static_cast<int>(std::floor((p.y - _gridBounds.minZ) / _cellSize)), 0, _rows - 1);
    return cz * _columns + cx;
}

Vector2 NavPathPlanner::CenterOf(std::int32_t cell) const {
    const int cx = cell % _columns;
    const int cz = cell / _columns;
    return {_gridBounds.minX + (static_cast<float>(cx) + 0.5f) * _cellSize,
            _gridBounds.minZ + (static_cast<float>(cz) + 0.5f) * _cellSize};
}

float NavPathPlanner::Heuristic(std::int32_t cell, std::int32_t goal) const {
    // Cost on an open grid: as many diagonal steps as the shorter axis allows, then straight ones.
    // For dx 5, dz 2 and cell size 0.5 that is (3 + 2 * 1.414) * 0.5, about 2.91. Rounding aside
    // it never exceeds the real cost, which A* needs to find the cheapest grid path.
    const int dx = std::abs(cell % _columns - goal % _columns);
    const int dz = std::abs(cell / _columns - goal / _columns);
    const int diagonal = std::min(dx, dz);
    const int straight = std::max(dx, dz) - diagonal;
    return (static_cast<float>(straight) + Sqrt2 * static_cast<float>(diagonal)) * _cellSize;
}

bool NavPathPlanner::IsOpenCell(std::int32_t cell) {
    // The start and goal points may be walkable while the centres of their cells are not, so these
    // two cells skip the centre test.
    if (cell == _startCell || cell == _goalCell) return true;
    const auto i = static_cast<std::size_t>(cell);
    if (_walkStamp[i] != _stamp) {
        _walkStamp[i] = _stamp;
        _walkable[i] = _geometry->IsWalkable(CenterOf(cell), _clearance, NavDiscs::Carving) ? 1 : 0;
    }
    return _walkable[i] != 0;
}

NavPathStatus NavPathPlanner::FindPath(const NavGeometry& geometry, Vector2 start, Vector2 goal, float clearance,
                                       std::vector<Vector2>& corners) {
    corners.clear();
    if (!geometry.HasArea()) return NavPathStatus::Invalid;
    if (geometry.IsSegmentClear(start, goal, clearance, NavDiscs::Carving)) {
        corners.push_back(goal);
        return NavPathStatus::Complete;
    }

    EnsureGrid(geometry.Bounds());
    NextStamp();
    _geometry = &geometry;
    _clearance = clearance;
    _startCell = CellOf(start);
    _goalCell = CellOf(goal);

    _open.clear();
    const auto startIndex = static_cast<std::size_t>(_startCell);
    _g[startIndex] = 0.0f;
    _parent[startIndex] = -1;
    _seenStamp[startIndex] = _stamp;
    _open.push_back({Heuristic(_startCell, _goalCell), Heuristic(_startCell, _goalCell), _startCell});

    const auto later = [](const OpenEntry& a, const OpenEntry& b) { return Later(a, b); };
    std::int32_t best = _startCell;
    float bestH = _open.front().h;
    bool reached = false;
    while (!_open.empty()) {
        std::pop_heap(_open.begin(), _open.end(), later);
        const OpenEntry current = _open.back();
        _open.pop_back();
        const auto ci = static_cast<std::size_t>(current.cell);
        // A cell is pushed again whenever a cheaper way to it turns up. The cheapest entry comes
        // out first, and the older ones are dropped here.
        if (_closedStamp[ci] == _stamp) continue;
        _closedStamp[ci] = _stamp;
        // Remembers the closed cell nearest the goal by heuristic, which becomes the end of a
        // partial path.
        if (current.h < bestH || (current.h == bestH && current.cell < best)) {
            best = current.cell;
            bestH = current.h;
        }
        if (current.cell == _goalCell) {
            reached = true;
            break;
        }
        const int cx = current.cell % _columns;
        const int cz = current.cell / _columns;
        for (int k = 0; k < 8; ++k) {
            const int nx = cx + StepX[k];
            const int nz = cz + StepZ[k];
            if (nx < 0 || nz < 0 || nx >= _columns || nz >= _rows) continue;
            const std::int32_t next = nz * _columns + nx;
            if (!IsOpenCell(next)) continue;
            const bool diagonal = k >= 4;
            // No cutting corners past a blocked cell.
            if (diagonal && (!IsOpenCell(cz * _columns + nx) || !IsOpenCell(nz * _columns + cx))) continue;
            const auto ni = static_cast<std::size_t>(next);
            if (_closedStamp[ni] == _stamp) continue;
            const float g = _g[ci] + (diagonal ? Sqrt2 : 1.0f) * _cellSize;
            if (_seenStamp[ni] == _stamp && g >= _g[ni]) continue;
            _seenStamp[ni] = _stamp;
            _g[ni] = g;
            _parent[ni] = current.cell;
            const float h = Heuristic(next, _goalCell);
            _open.push_back({g + h, h, next});
            std::push_heap(_open.begin(), _open.end(), later);
        }
    }

    const std::int32_t end = reached ? _goalCell : best;
    _cellPath.clear();
    // Only the start cell has parent -1 among the cells of this query, which ends the walk.
    for (std::int32_t c = end; c >= 0; c = _parent[static_cast<std::size_t>(c)]) _cellPath.push_back(c);
    std::reverse(_cellPath.begin(), _cellPath.end());

    _points.clear();
    _points.push_back(start);
    // The first and last cells are left out, since the exact start and the chosen end point stand
    // in for their centres.
    for (std::size_t i = 1; i + 1 < _cellPath.size(); ++i) _points.push_back(CenterOf(_cellPath[i]));
    if (reached) {
        _points.push_back(goal);
    } else if (end != _startCell) {
        _points.push_back(CenterOf(end));
    } else {
        _points.push_back(start);  // boxed in: the path ends where it starts
    }
    StringPull(geometry, clearance, corners);
    return reached ? NavPathStatus::Complete : NavPathStatus::Partial;
}

void NavPathPlanner::StringPull(const NavGeometry& geometry, float clearance, std::vector<Vector2>& corners) const {
    const std::size_t last = _points.size() - 1;
    std::size_t anchor = 0;
    while (anchor < last) {
        // The next point is accepted without a test, so each round moves forward and the loop
        // ends. The scan then stops at the first blocked point: if point 0 sees 2 but not 3, point
        // 2 becomes a corner and the scan goes on from there.
        std::size_t next = anchor + 1;
        for (std::size_t j = anchor + 2; j <= last; ++j) {
            if (!geometry.IsSegmentClear(_points[anchor], _points[j], clearance, NavDiscs::Carving)) break;
            next = j;
        }
        corners.push_back(_points[next]);
        anchor = next;
    }
    if (corners.empty()) corners.push_back(_points[last]);
}

}  // namespace engine
