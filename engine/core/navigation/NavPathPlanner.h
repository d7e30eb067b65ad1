#pragma once
// Plans paths over the walkable area: a straight line when nothing is in the way, otherwise A* over a
// coarse grid of cells followed by string pulling, so paths bend only where a carved disc or an edge
// makes them. Deterministic: ties are broken by cell order. The buffers are kept between queries.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/navigation/NavGeometry.h"
#include "engine/core/navigation/NavTypes.h"

namespace engine {

class NavPathPlanner final {
public:
    void Configure(float cellSize, int maxCellsPerAxis);

    // The path from start to goal for a body of the given clearance around carving discs. Corners
    // receive the corners after the start, the last one the path's end. Complete when the goal is
    // reached, Partial when it ends at the reachable cell nearest the goal, Invalid without an area.
    NavPathStatus FindPath(const NavGeometry& geometry, Vector2 start, Vector2 goal, float clearance,
                           std::vector<Vector2>& corners);

    // Cells on each axis of the last grid, for benchmarks and tests.
    [[nodiscard]] int Columns() const { return _columns; }
    [[nodiscard]] int Rows() const { return _rows; }

private:
    struct OpenEntry {
        float f;
        float h;
        std::int32_t cell;
    };

    void EnsureGrid(const NavRect& bounds);
    void NextStamp();
    [[nodiscard]] std::int32_t CellOf(Vector2 p) const;
    [[nodiscard]] Vector2 CenterOf(std::int32_t cell) const;
    [[nodiscard]] float Heuristic(std::int32_t cell, std::int32_t goal) const;
    bool IsOpenCell(std::int32_t cell);
    void StringPull(const NavGeometry& geometry, float clearance, std::vector<Vector2>& corners) const;

    float _configuredCellSize = 0.5f;
    int _maxCellsPerAxis = 256;

    NavRect _gridBounds{};
    float _cellSize = 0.5f;
    int _columns = 0;
    int _rows = 0;

    // Per query; stamps spare clearing the arrays between queries.
    const NavGeometry* _geometry = nullptr;
    float _clearance = 0.0f;
    std::int32_t _startCell = -1;
    std::int32_t _goalCell = -1;
    std::uint32_t _stamp = 0;
    std::vector<std::uint32_t> _walkStamp;
    std::vector<std::uint8_t> _walkable;
    std::vector<std::uint32_t> _seenStamp;
    std::vector<std::uint32_t> _closedStamp;
    std::vector<float> _g;
    std::vector<std::int32_t> _parent;
    std::vector<OpenEntry> _open;
    std::vector<std::int32_t> _cellPath;
    std::vector<Vector2> _points;
};

}  // namespace engine
