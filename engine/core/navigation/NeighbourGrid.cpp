#include "engine/core/navigation/NeighbourGrid.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

using Floats = float __attribute__((vector_size(4 * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));

// Column and Row lane by lane: the same conversion (toward zero) and the same clamp.
Ints CellLanes(Floats v, float origin, float inverseCell, int last) {
    const Ints cell = __builtin_convertvector((v - origin) * inverseCell, Ints);
    const Ints high = Ints{} + last;
    const Ints below = cell < 0;
    const Ints above = high < cell;
    return (below & Ints{}) | (~below & ((above & high) | (~above & cell)));
}

#if defined(__x86_64__)
#define THORNVALE_GRID_EIGHT_LANES 1
using Floats8 = float __attribute__((vector_size(8 * sizeof(float))));
using Ints8 = std::int32_t __attribute__((vector_size(8 * sizeof(std::int32_t))));

// CellLanes eight lanes at a time: the same conversion, and the same clamp as a largest and a smallest.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline Ints8 CellLanes8(Floats8 v, float origin,
                                                                             float inverseCell, int last) {
    const Ints8 cell = __builtin_convertvector((v - origin) * inverseCell, Ints8);
    const Ints8 high = Ints8{} + last;
    const Ints8 above = cell < 0 ? Ints8{} : cell;
    return high < above ? high : above;
}

// The spans of the whole groups of eight among the n squares; returns how many it wrote.
__attribute__((target("avx2"))) std::size_t SpansEightAtATime(const float* xs, const float* zs, const float* reach,
                                                              std::size_t n, NeighbourGrid::Span* spans,
                                                              float originX, float originZ, float inverseCell,
                                                              int lastColumn, int lastRow) {
    static_assert(sizeof(NeighbourGrid::Span) == 4 * sizeof(std::int32_t));
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Floats8 x;
        Floats8 z;
        Floats8 r;
        std::memcpy(&x, xs + i, sizeof x);
        std::memcpy(&z, zs + i, sizeof z);
        std::memcpy(&r, reach + i, sizeof r);
        const Ints8 x0 = CellLanes8(x - r, originX, inverseCell, lastColumn);
        const Ints8 x1 = CellLanes8(x + r, originX, inverseCell, lastColumn);
        const Ints8 z0 = CellLanes8(z - r, originZ, inverseCell, lastRow);
        const Ints8 z1 = CellLanes8(z + r, originZ, inverseCell, lastRow);
        // Within each half of four lanes, as the four-lane form does: span k in the low half of one
        // vector and span k + 4 in its high half.
        const Ints8 lowX = __builtin_shufflevector(x0, x1, 0, 8, 1, 9, 4, 12, 5, 13);
        const Ints8 highX = __builtin_shufflevector(x0, x1, 2, 10, 3, 11, 6, 14, 7, 15);
        const Ints8 lowZ = __builtin_shufflevector(z0, z1, 0, 8, 1, 9, 4, 12, 5, 13);
        const Ints8 highZ = __builtin_shufflevector(z0, z1, 2, 10, 3, 11, 6, 14, 7, 15);
        const Ints8 pairs[4] = {__builtin_shufflevector(lowX, lowZ, 0, 1, 8, 9, 4, 5, 12, 13),
                                __builtin_shufflevector(lowX, lowZ, 2, 3, 10, 11, 6, 7, 14, 15),
                                __builtin_shufflevector(highX, highZ, 0, 1, 8, 9, 4, 5, 12, 13),
                                __builtin_shufflevector(highX, highZ, 2, 3, 10, 11, 6, 7, 14, 15)};
        for (std::size_t k = 0; k < 4; ++k) {
            std::memcpy(spans + i + k, &pairs[k], sizeof(NeighbourGrid::Span));
            std::memcpy(spans + i + k + 4, reinterpret_cast<const char*>(&pairs[k]) + sizeof(NeighbourGrid::Span),
                        sizeof(NeighbourGrid::Span));
        }
    }
    return i;
}
#endif

// Cells per point the grid may use before its cells grow; clearing the counts stays cheap.
constexpr float CellsPerPoint = 4.0f;
constexpr float MinCells = 1024.0f;
}  // namespace

bool NeighbourGrid::HasEightLanes() {
#if defined(THORNVALE_GRID_EIGHT_LANES)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

void NeighbourGrid::SpansWithin(const float* xs, const float* zs, const float* reach, std::size_t n,
                                Span* spans, bool eightLanes) const {
    std::size_t done = 0;
#if defined(THORNVALE_GRID_EIGHT_LANES)
    if (eightLanes) {
        done = SpansEightAtATime(xs, zs, reach, n, spans, _originX, _originZ, _inverseCell, _columns - 1, _rows - 1);
    }
#else
    (void)eightLanes;
#endif
    for (std::size_t i = done; i < n; i += 4) {
        Floats x;
        Floats z;
        Floats r;
        std::memcpy(&x, xs + i, sizeof x);
        std::memcpy(&z, zs + i, sizeof z);
        std::memcpy(&r, reach + i, sizeof r);
        const Ints x0 = CellLanes(x - r, _originX, _inverseCell, _columns - 1);
        const Ints x1 = CellLanes(x + r, _originX, _inverseCell, _columns - 1);
        const Ints z0 = CellLanes(z - r, _originZ, _inverseCell, _rows - 1);
        const Ints z1 = CellLanes(z + r, _originZ, _inverseCell, _rows - 1);
        if (i + 4 <= n) {
            // Four spans at once: the four lanes of (x0, x1, z0, z1) turned into one vector per span.
            const Ints lowX = __builtin_shufflevector(x0, x1, 0, 4, 1, 5);   // x0[0] x1[0] x0[1] x1[1]
            const Ints highX = __builtin_shufflevector(x0, x1, 2, 6, 3, 7);  // x0[2] x1[2] x0[3] x1[3]
            const Ints lowZ = __builtin_shufflevector(z0, z1, 0, 4, 1, 5);
            const Ints highZ = __builtin_shufflevector(z0, z1, 2, 6, 3, 7);
            const Ints span0 = __builtin_shufflevector(lowX, lowZ, 0, 1, 4, 5);
            const Ints span1 = __builtin_shufflevector(lowX, lowZ, 2, 3, 6, 7);
            const Ints span2 = __builtin_shufflevector(highX, highZ, 0, 1, 4, 5);
            const Ints span3 = __builtin_shufflevector(highX, highZ, 2, 3, 6, 7);
            static_assert(sizeof(Span) == sizeof(Ints));
            std::memcpy(spans + i, &span0, sizeof span0);
            std::memcpy(spans + i + 1, &span1, sizeof span1);
            std::memcpy(spans + i + 2, &span2, sizeof span2);
            std::memcpy(spans + i + 3, &span3, sizeof span3);
        } else {
            for (std::size_t k = 0; i + k < n; ++k) spans[i + k] = {x0[k], x1[k], z0[k], z1[k]};
        }
    }
}

std::size_t NeighbourGrid::OccupiedCells() const {
    // Counted when asked: the cells before the first written one and from _end on hold no point.
    std::size_t occupied = 0;
    for (std::size_t c = _firstWritten; c < _end; ++c) occupied += _cellStart[c] != _cellStart[c + 1] ? 1 : 0;
    return occupied;
}

void NeighbourGrid::Build(const std::vector<Vector2>& points, float minCellSize, const NavRect& bounds) {
    const std::size_t n = points.size();
    _xs.resize(n + 4);
    _zs.resize(n + 4);
    for (std::size_t i = 0; i < n; ++i) {
        _xs[i] = points[i].x;
        _zs[i] = points[i].y;
    }
    Build(_xs.data(), _zs.data(), n, minCellSize, bounds);
}

void NeighbourGrid::Build(const float* xs, const float* zs, std::size_t n, float minCellSize,
                          const NavRect& bounds) {
    Build(xs, zs, n, minCellSize, bounds, [](std::uint32_t, std::size_t) {});
}

void NeighbourGrid::CountCells(const float* xs, const float* zs, std::size_t n, float minCellSize,
                               const NavRect& bounds) {
    const float width = std::max(bounds.maxX - bounds.minX, 0.0f);
    const float depth = std::max(bounds.maxZ - bounds.minZ, 0.0f);
    const float maxCells = std::max(MinCells, CellsPerPoint * static_cast<float>(n));
    _cellSize = std::max({minCellSize, 1e-3f, std::sqrt(width * depth / maxCells)});
    _inverseCell = 1.0f / _cellSize;
    _originX = bounds.minX;
    _originZ = bounds.minZ;
    _columns = std::max(1, static_cast<int>(std::ceil(width * _inverseCell)));
    _rows = std::max(1, static_cast<int>(std::ceil(depth * _inverseCell)));
    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);

    // Only the cells from the first to the last one holding a point are counted and summed: those
    // before start at 0, and the one after the last (_end) holds n; queries stop there. The cells
    // the last build wrote are cleared again, unless the grid changed shape.
    if (_cellStart.size() != cells + 1) {
        _cellStart.assign(cells + 1, 0);
    } else if (_written > 0) {
        std::fill_n(_cellStart.begin() + static_cast<std::ptrdiff_t>(_firstWritten), _written, 0u);
    }
    _cellOf.resize(n);
    std::uint32_t first = static_cast<std::uint32_t>(cells);
    std::uint32_t last = 0;
    // Row and Column four points at a time (see CellLanes), counted one by one; the first and last
    // cell of whole groups are kept lane by lane (cells are below the cell count, so they fit an int).
    std::uint32_t* counts = _cellStart.data();
    std::uint32_t* cellOf = _cellOf.data();
    Ints firstLanes = Ints{} + static_cast<std::int32_t>(cells);
    Ints lastLanes{};
    for (std::size_t i = 0; i < n; i += 4) {
        Floats x;
        Floats z;
        std::memcpy(&x, xs + i, sizeof x);
        std::memcpy(&z, zs + i, sizeof z);
        const Ints laneCells = CellLanes(z, _originZ, _inverseCell, _rows - 1) * _columns +
                           CellLanes(x, _originX, _inverseCell, _columns - 1);
        const auto count = [&](std::size_t k) __attribute__((always_inline)) {
            const auto cell = static_cast<std::uint32_t>(laneCells[k]);
            cellOf[i + k] = cell;
            ++counts[cell];
        };
        if (i + 4 <= n) {
            for (std::size_t k = 0; k < 4; ++k) count(k);
            const Ints lower = laneCells < firstLanes;
            firstLanes = (lower & laneCells) | (~lower & firstLanes);
            const Ints higher = laneCells > lastLanes;
            lastLanes = (higher & laneCells) | (~higher & lastLanes);
        } else {
            for (std::size_t k = 0; i + k < n; ++k) {
                count(k);
                first = std::min(first, static_cast<std::uint32_t>(laneCells[k]));
                last = std::max(last, static_cast<std::uint32_t>(laneCells[k]));
            }
        }
    }
    for (std::size_t k = 0; k < 4; ++k) {
        first = std::min(first, static_cast<std::uint32_t>(firstLanes[k]));
        last = std::max(last, static_cast<std::uint32_t>(lastLanes[k]));
    }
    _sorted.resize(n);
    if (n == 0) {
        _end = 0;
        _firstWritten = 0;
        _written = 0;
        return;
    }
    // Counts per cell, summed into each cell's end (see Build for the placing).
    std::uint32_t* start = _cellStart.data();
    std::uint32_t running = 0;
    std::size_t c = first;
    for (; c + 4 <= last + 1; c += 4) {
        const std::uint32_t a = running + start[c];
        const std::uint32_t b = a + start[c + 1];
        const std::uint32_t d = b + start[c + 2];
        running = d + start[c + 3];
        start[c] = a;
        start[c + 1] = b;
        start[c + 2] = d;
        start[c + 3] = running;
    }
    for (; c <= last; ++c) start[c] = running += start[c];
    _end = last + 1;
    start[_end] = static_cast<std::uint32_t>(n);
    _firstWritten = first;
    _written = _end - first + 1;
}

}  // namespace engine
