#pragma once
// A uniform grid over the plane, hashed into buckets, for finding the agents near a point without
// comparing every pair. Rebuilt each step by a counting sort into reused buffers; within a cell the
// agents keep the order they were given in, so every query visits them in the same order.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class NeighbourGrid final {
public:
    // Sorts the points (indexed 0..n-1) into cells of the given side.
    void Build(const std::vector<Vector2>& points, float cellSize);
    [[nodiscard]] float CellSize() const { return _cellSize; }

    // Visits the index of every point in the cell of p and the eight cells around it: every point
    // within one cell side of p, and some further away.
    template <typename Visit>
    void ForEachNear(Vector2 p, Visit&& visit) const {
        if (_bucketStart.empty()) return;
        const std::int32_t cx = CellCoord(p.x);
        const std::int32_t cz = CellCoord(p.y);
        for (std::int32_t dz = -1; dz <= 1; ++dz) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const std::uint32_t bucket = Bucket(cx + dx, cz + dz);
                for (std::uint32_t e = _bucketStart[bucket]; e < _bucketStart[bucket + 1]; ++e) {
                    const Entry& entry = _entries[e];
                    if (entry.cx == cx + dx && entry.cz == cz + dz) visit(entry.index);
                }
            }
        }
    }

private:
    struct Entry {
        std::int32_t cx;
        std::int32_t cz;
        std::int32_t index;
    };

    [[nodiscard]] std::int32_t CellCoord(float v) const;
    [[nodiscard]] std::uint32_t Bucket(std::int32_t cx, std::int32_t cz) const {
        const std::uint32_t h = (static_cast<std::uint32_t>(cx) * 73856093u) ^ (static_cast<std::uint32_t>(cz) * 19349663u);
        return h & _bucketMask;
    }

    float _cellSize = 1.0f;
    std::uint32_t _bucketMask = 0;
    std::vector<std::uint32_t> _bucketStart;  // bucket b holds entries [start[b], start[b + 1])
    std::vector<std::uint32_t> _cursor;
    std::vector<std::uint32_t> _bucketOf;
    std::vector<Entry> _cellOf;
    std::vector<Entry> _entries;
};

}  // namespace engine
