#pragma once
// One placed squad of the saved formation or of a level's enemy list: which unit type, which owned unit
// (-1 for enemies and totems), its rank, where it stands and on which grid, and whether it is a boss.
// The squad's footprint cell c covers tile pivotTile + c - anchorTile.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Json.h"
#include "game/battle/GridType.h"

class UnitLoccationContainer final {
public:
    int unitID = 0;
    int armyID = 0;
    int unitRank = 0;
    GridTile anchorTile;  // the footprint cell laid on the pivot
    GridTile pivotTile;   // the grid tile the squad was dropped on
    ::GridType GridType = ::GridType::Player;
    bool isBoss = false;

    UnitLoccationContainer() = default;
    UnitLoccationContainer(int unitId, int armyId, int rank, GridTile anchor, GridTile pivot, ::GridType grid,
                           bool boss)
        : unitID(unitId), armyID(armyId), unitRank(rank), anchorTile(anchor), pivotTile(pivot), GridType(grid),
          isBoss(boss) {}

    friend bool operator==(const UnitLoccationContainer&, const UnitLoccationContainer&) = default;
    // Combines all seven fields with the multiplier 397.
    [[nodiscard]] std::size_t Hash() const;
};

template <>
struct std::hash<UnitLoccationContainer> {
    std::size_t operator()(const UnitLoccationContainer& record) const noexcept { return record.Hash(); }
};

void to_json(engine::Json& json, const GridTile& tile);
void from_json(const engine::Json& json, GridTile& tile);
void to_json(engine::Json& json, const UnitLoccationContainer& record);
void from_json(const engine::Json& json, UnitLoccationContainer& record);

// The saved formation is a JSON array of records. Reading takes what it can: an element that is not a
// record of this form is left out with one error line naming it, and the others are kept.
template <>
struct engine::JsonSerializer<std::vector<UnitLoccationContainer>, void> {
    static void to_json(engine::Json& json, const std::vector<UnitLoccationContainer>& records);
    static void from_json(const engine::Json& json, std::vector<UnitLoccationContainer>& records);
};
