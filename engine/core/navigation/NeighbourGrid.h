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
    // The same for the n points (xs[i], zs[i]); the arrays hold at least n rounded up to four values
    // (the ones past n are read and left out).
    void Build(const float* xs, const float* zs, std::size_t n, float minCellSize, const NavRect& bounds);
    // The same, calling place(position, point) for each point as it is put at its position in Sorted(),
    // so that a caller can lay out its own values in the grid's order on the way.
    template <typename Place>
    void Build(const float* xs, const float* zs, std::size_t n, float minCellSize, const NavRect& bounds,
               Place&& place) {
        CountCells(xs, zs, n, minCellSize, bounds);
        // Placing the points from the last one back, each at its cell's end moved down by one, leaves
        // every cell's start there and keeps the given order.
        std::uint32_t* start = _cellStart.data();
        const std::uint32_t* cellOf = _cellOf.data();
        std::int32_t* sorted = _sorted.data();
        for (std::size_t i = n; i-- > 0;) {
            const std::uint32_t position = --start[cellOf[i]];
            sorted[position] = static_cast<std::int32_t>(i);
            place(position, i);
        }
    }
    [[nodiscard]] float CellSize() const { return _cellSize; }
    // How many cells hold at least one point.
    [[nodiscard]] std::size_t OccupiedCells() const;

    // The point indices in cell order: the order every query visits them in.
    [[nodiscard]] const std::vector<std::int32_t>& Sorted() const { return _sorted; }

    // Each point's cell (indexed like the points) and each cell's first position in Sorted(): cell c
    // holds positions [CellStarts()[c], CellStarts()[c + 1]) for every c below CellsEnd().
    [[nodiscard]] const std::vector<std::uint32_t>& CellOf() const { return _cellOf; }
    [[nodiscard]] const std::uint32_t* CellStarts() const { return _cellStart.data(); }
    // The cell after the last one holding a point (0 when the grid holds none).
    [[nodiscard]] std::size_t CellsEnd() const { return _end; }
    [[nodiscard]] int Columns() const { return _columns; }

    // The cells that the square of half-side reach around a point touches: columns x0..x1 of rows z0..z1.
    struct Span {
        int x0;
        int x1;
        int z0;
        int z1;
    };
    [[nodiscard]] Span SpanWithin(Vector2 p, float reach) const {
        return {Column(p.x - reach), Column(p.x + reach), Row(p.y - reach), Row(p.y + reach)};
    }
    // SpanWithin for the n squares around (xs[i], zs[i]) of half-side reach[i], four at a time, or
    // eight where eightLanes (only on a processor with AVX2: see HasEightLanes); the arrays hold at
    // least n rounded up to four values. Both give the same spans.
    void SpansWithin(const float* xs, const float* zs, const float* reach, std::size_t n, Span* spans,
                     bool eightLanes = false) const;
    // Whether this processor can run the eight-lane forms (AVX2); asked of it once.
    [[nodiscard]] static bool HasEightLanes();
    // The positions in Sorted() [begin, end) of the points in row z of the span (none when begin == end).
    // False when no point lies in this row's part of the span or further on: the rows after it hold none.
    bool RowOfSpan(const Span& span, int z, std::uint32_t& begin, std::uint32_t& end) const {
        const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(_columns);
        const std::size_t from = row + static_cast<std::size_t>(span.x0);
        if (from >= _end) return false;
        begin = _cellStart[from];
        end = _cellStart[std::min<std::size_t>(row + static_cast<std::size_t>(span.x1) + 1, _end)];
        return true;
    }

    // Calls visitRange(begin, end) with the positions in Sorted() of the points in the cells that the
    // square of half-side reach around p touches, one range per row of cells, rows from low to high.
    template <typename VisitRange>
    void ForEachRangeWithin(Vector2 p, float reach, VisitRange&& visitRange) const {
        if (_columns == 0 || _end == 0) return;
        const Span span = SpanWithin(p, reach);
        for (int z = span.z0; z <= span.z1; ++z) {
            std::uint32_t begin = 0;
            std::uint32_t end = 0;
            if (!RowOfSpan(span, z, begin, end)) return;  // no point lies further on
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
    // Everything but placing the points: each point's cell, and each cell's end in _cellStart (the
    // cells' starts once the points are placed).
    void CountCells(const float* xs, const float* zs, std::size_t n, float minCellSize, const NavRect& bounds);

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
    std::vector<std::uint32_t> _cellOf;
    std::vector<std::int32_t> _sorted;
    std::vector<float> _xs;  // the points of the Vector2 form, one array for each axis
    std::vector<float> _zs;
};

}  // namespace engine
