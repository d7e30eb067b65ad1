#pragma once
// A uniform grid over a rectangle of the plane, for finding the points near a point without comparing
// every pair. Rebuilt each step by a counting sort into reused buffers: the points of a row of cells
// lie side by side, and within a cell they keep the order they were given in, so every query visits
// them in the same order. Points outside the rectangle count as in its nearest edge cell.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/navigation/NavTypes.h"

namespace engine {

class NeighbourGrid final {
public:
    // Sorts the points (indexed 0..n-1) into cells of at least the given side over the bounds. The
    // cells grow when the bounds would need many more cells than there are points.
    void Build(const std::vector<Vector2>& points, float minCellSize, const NavRect& bounds);
    [[nodiscard]] float CellSize() const { return _cellSize; }
    // How many cells hold at least one point.
    [[nodiscard]] std::size_t OccupiedCells() const { return _occupied; }

    // The point indices in cell order: the order every query visits them in.
    [[nodiscard]] const std::vector<std::int32_t>& Sorted() const { return _sorted; }

    // Calls visitRange(begin, end) with the positions in Sorted() of the points in the cells that the
    // square of half-side reach around p touches, one range per row of cells, rows from low to high.
    template <typename VisitRange>
    void ForEachRangeWithin(Vector2 p, float reach, VisitRange&& visitRange) const {
        if (_columns == 0 || _end == 0) return;
        const int x0 = Column(p.x - reach);
        const int x1 = Column(p.x + reach);
        const int z1 = Row(p.y + reach);
        for (int z = Row(p.y - reach); z <= z1; ++z) {
            const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(_columns);
            const std::size_t from = row + static_cast<std::size_t>(x0);
            if (from >= _end) return;  // no point lies further on
            const std::uint32_t begin = _cellStart[from];
            const std::uint32_t end = _cellStart[std::min<std::size_t>(row + static_cast<std::size_t>(x1) + 1, _end)];
            if (begin < end) visitRange(begin, end);
        }
    }

    // Visits the index of every point in the cells that the square of half-side reach around p
    // touches: every point within reach of p, and some further away.
    template <typename Visit>
    void ForEachWithin(Vector2 p, float reach, Visit&& visit) const {
        ForEachRangeWithin(p, reach, [&](std::uint32_t begin, std::uint32_t end) {
            for (std::uint32_t e = begin; e < end; ++e) visit(_sorted[e]);
        });
    }

private:
    [[nodiscard]] int Column(float x) const {
        return std::clamp(static_cast<int>((x - _originX) * _inverseCell), 0, _columns - 1);
    }
    [[nodiscard]] int Row(float z) const {
        return std::clamp(static_cast<int>((z - _originZ) * _inverseCell), 0, _rows - 1);
    }

    float _cellSize = 1.0f;
    float _inverseCell = 1.0f;
    float _originX = 0.0f;
    float _originZ = 0.0f;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint32_t> _cellStart;  // cell c < _end holds sorted entries [start[c], start[c + 1])
    std::size_t _end = 0;                   // the cell after the last one holding a point
    std::size_t _firstWritten = 0;          // the cells of _cellStart that may not be 0
    std::size_t _written = 0;
    std::size_t _occupied = 0;
    std::vector<std::uint32_t> _cellOf;
    std::vector<std::int32_t> _sorted;
};

}  // namespace engine
