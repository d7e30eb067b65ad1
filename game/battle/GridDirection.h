#pragma once
// A grid tile's highlight state and the eight neighbour directions of a tile, with the offset of each.

#include <array>

#include "engine/core/EnumNames.h"
#include "game/battle/GridType.h"

#define THORNVALE_TILE_STATES(X) X(Empty, 0) X(Previewing, 1) X(Filled, 2) X(Merging, 3)
THORNVALE_ENUM(TileState, int, THORNVALE_TILE_STATES)

#define THORNVALE_GRID_DIRECTIONS(X) \
    X(North, 0) X(NorthEast, 1) X(East, 2) X(SouthEast, 3) X(South, 4) X(SouthWest, 5) X(West, 6) X(NorthWest, 7)
THORNVALE_ENUM(GridDirection, int, THORNVALE_GRID_DIRECTIONS)

// The coordinate offset of each direction, indexed by the direction's value.
inline constexpr std::array<GridTile, 8> kGridDirectionOffsets{
    GridTile{0, -1}, GridTile{1, -1}, GridTile{1, 0},  GridTile{1, 1},
    GridTile{0, 1},  GridTile{-1, 1}, GridTile{-1, 0}, GridTile{-1, -1}};

[[nodiscard]] constexpr GridTile operator+(GridTile a, GridTile b) { return {a.x + b.x, a.y + b.y}; }
[[nodiscard]] constexpr GridTile operator-(GridTile a, GridTile b) { return {a.x - b.x, a.y - b.y}; }
