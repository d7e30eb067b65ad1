#pragma once
// The campaign position; a stand-in until progression lands. The campaign's levels and the current
// index are plain settable state here: level id i is the i-th level given.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "game/core/StandIn.h"
#include "game/progression/Level.h"

class LevelManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    [[nodiscard]] int CurrentCampaignLevelIndex() const { return _currentCampaignLevelIndex; }
    void SetCurrentCampaignLevelIndex(int index) { _currentCampaignLevelIndex = index; }

    // The level at that position across the campaign, or null after an error line.
    [[nodiscard]] const Level* GetLevelByLevelId(int levelId) const {
        if (levelId >= 0 && levelId < static_cast<int>(_levels.size()))
            return &_levels[static_cast<std::size_t>(levelId)];
        Logger::DebugLogError(
            *this,
            "Could not find the desired level [LevelId=" + std::to_string(levelId) + "] in the Levels Containers.",
            true);
        return nullptr;
    }
    void SetLevels(std::vector<Level> levels) { _levels = std::move(levels); }
    // The level of the current campaign position; null when the campaign does not hold it.
    [[nodiscard]] const Level* CurrentCampaignLevel() const {
        const int index = _currentCampaignLevelIndex;
        return index >= 0 && index < static_cast<int>(_levels.size()) ? &_levels[static_cast<std::size_t>(index)]
                                                                        : nullptr;
    }

private:
    int _currentCampaignLevelIndex = 0;
    std::vector<Level> _levels;
};
