#include "engine/core/navigation/NeighbourGrid.h"

#include <cmath>

namespace engine {

namespace {
// Cells per point the grid may use before its cells grow; clearing the counts stays cheap.
constexpr float CellsPerPoint = 4.0f;
constexpr float MinCells = 1024.0f;
}  // namespace

void NeighbourGrid::Build(const std::vector<Vector2>& points, float minCellSize, const NavRect& bounds) {
    const float width = std::max(bounds.maxX - bounds.minX, 0.0f);
    const float depth = std::max(bounds.maxZ - bounds.minZ, 0.0f);
    const float maxCells = std::max(MinCells, CellsPerPoint * static_cast<float>(points.size()));
    _cellSize = std::max({minCellSize, 1e-3f, std::sqrt(width * depth / maxCells)});
    _inverseCell = 1.0f / _cellSize;
    _originX = bounds.minX;
    _originZ = bounds.minZ;
    _columns = std::max(1, static_cast<int>(std::ceil(width * _inverseCell)));
    _rows = std::max(1, static_cast<int>(std::ceil(depth * _inverseCell)));
    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);

    const std::size_t n = points.size();
    _cellStart.assign(cells + 1, 0);
    _cellOf.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto cell = static_cast<std::uint32_t>(Row(points[i].y) * _columns + Column(points[i].x));
        _cellOf[i] = cell;
        ++_cellStart[cell + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    _cursor.assign(_cellStart.begin(), _cellStart.end() - 1);
    _sorted.resize(n);
    for (std::size_t i = 0; i < n; ++i) _sorted[_cursor[_cellOf[i]]++] = static_cast<std::int32_t>(i);
}

}  // namespace engine
