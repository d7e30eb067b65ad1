#pragma once
// The campaign position; a stand-in until progression lands. Any level id has a level, made on first ask.

#include <map>
#include <string>

#include "game/core/StandIn.h"
#include "game/progression/Level.h"

class LevelManager final : public StandInManager {
public:
    std::map<int, Level> levels;  // by level id; a map, so a level handed out stays where it is

    void Initialise() { Record("Initialise"); }
    void SetCurrentLevelIndex(int index) { Record("SetCurrentLevelIndex " + std::to_string(index)); }
    [[nodiscard]] const Level* GetLevelByLevelId(int levelId) {
        Record("GetLevelByLevelId " + std::to_string(levelId));
        Level& level = levels[levelId];
        level.levelIndex = levelId;
        return &level;
    }
};
