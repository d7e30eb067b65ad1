#pragma once
// Levels as data: the grid size, the enemy army and the few level settings the battlefield reads, one
// file holding a list of levels. Until the campaign's own level containers land, the battlefield falls
// back on the default level, and tests lay out the fixture levels.
//
//   data/Levels/Default.json, data/Levels/Fixtures.json
//   {"levels": [{"levelIndex": 0, "levelGridSize": [5, 4], "hasBoss": false, "challengeLevel": 0,
//                "gridDistanceFromPlayer": 0, "healthMultiplier": 1, "damageMultiplier": 1,
//                "levelUnits": [{"unitID": 2, "armyID": -1, "unitRank": 1, "anchorTile": {"x": 0, "y": 0},
//                                "pivotTile": {"x": 1, "y": 0}, "GridType": 1, "isBoss": false}, ...]}, ...]}
//
// Members left out keep their defaults. A level whose grid size is not two whole numbers of at least 0,
// or whose challenge names no challenge, is skipped after one error line; a bad enemy record is left out
// after one.

#include <string_view>
#include <vector>

#include "game/progression/Level.h"

class LevelLayouts final {
public:
    LevelLayouts() = delete;

    static constexpr std::string_view DefaultLevelPath = "Levels/Default";
    static constexpr std::string_view FixtureLevelsPath = "Levels/Fixtures";

    // Every good level of the file, in file order; none after an error line when the file is missing or
    // is not a list of levels.
    [[nodiscard]] static std::vector<Level> Load(std::string_view path);
    [[nodiscard]] static std::vector<Level> FromText(std::string_view text, std::string_view what);
};
