#include "engine/core/navigation/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Coordinates far outside any battlefield are held here, so the cell arithmetic cannot overflow.
constexpr float CoordLimit = 1.0e6f;
}  // namespace

std::int32_t NeighbourGrid::CellCoord(float v) const {
    const float cell = std::floor(std::clamp(v, -CoordLimit, CoordLimit) / _cellSize);
    return static_cast<std::int32_t>(cell);
}

void NeighbourGrid::Build(const std::vector<Vector2>& points, float cellSize) {
    _cellSize = cellSize > 0.0f ? cellSize : 1.0f;
    const std::size_t n = points.size();
    std::uint32_t buckets = 16;
    while (buckets < 2 * n) buckets <<= 1;
    _bucketMask = buckets - 1;

    _bucketStart.assign(buckets + 1, 0);
    _bucketOf.resize(n);
    _cellOf.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t cx = CellCoord(points[i].x);
        const std::int32_t cz = CellCoord(points[i].y);
        const std::uint32_t b = Bucket(cx, cz);
        _cellOf[i] = {cx, cz, static_cast<std::int32_t>(i)};
        _bucketOf[i] = b;
        ++_bucketStart[b + 1];
    }
    for (std::uint32_t b = 0; b < buckets; ++b) _bucketStart[b + 1] += _bucketStart[b];
    _cursor.assign(_bucketStart.begin(), _bucketStart.end() - 1);
    _entries.resize(n);
    for (std::size_t i = 0; i < n; ++i) _entries[_cursor[_bucketOf[i]]++] = _cellOf[i];
}

}  // namespace engine
