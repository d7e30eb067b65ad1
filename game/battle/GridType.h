#pragma once
// The placement grids a squad can stand on, and a tile on one of them: x the column from 0 at the grid's
// left edge, y the row from 0 at the front row. Both are stored in the saved formation.

#include "engine/core/EnumNames.h"

#define THORNVALE_GRID_TYPES(X) X(Player, 0) X(Enemy, 1) X(Totems, 2)
THORNVALE_ENUM(GridType, int, THORNVALE_GRID_TYPES)

struct GridTile {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const GridTile&) const = default;
};
