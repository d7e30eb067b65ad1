#pragma once
// The campaign position; a stand-in until progression lands. Until a campaign is given with
// SetLevels, any level id has a level, made on first ask; once given, level id i is the i-th level
// and a missing one is an error.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/StandIn.h"
#include "game/progression/Level.h"

class LevelManager final : public StandInManager {
public:
    std::map<int, Level> levels;  // by level id; a map, so a level handed out stays where it is

    void Initialise() { Record("Initialise"); }

    [[nodiscard]] int CurrentCampaignLevelIndex() const { return _currentCampaignLevelIndex; }
    void SetCurrentCampaignLevelIndex(int index) { _currentCampaignLevelIndex = index; }
    void SetCurrentLevelIndex(int index) {
        Record("SetCurrentLevelIndex " + std::to_string(index));
        _currentCampaignLevelIndex = index;
    }

    // The level at that position across the campaign, or null after an error line.
    [[nodiscard]] const Level* GetLevelByLevelId(int levelId) {
        Record("GetLevelByLevelId " + std::to_string(levelId));
        if (!_campaignGiven) {
            Level& level = levels[levelId];
            level.levelIndex = levelId;
            return &level;
        }
        if (auto it = levels.find(levelId); it != levels.end()) return &it->second;
        Logger::DebugLogError(
            *this,
            "Could not find the desired level [LevelId=" + std::to_string(levelId) + "] in the Levels Containers.",
            true);
        return nullptr;
    }
    void SetLevels(std::vector<Level> campaign) {
        levels.clear();
        for (std::size_t i = 0; i < campaign.size(); ++i) levels[static_cast<int>(i)] = std::move(campaign[i]);
        _campaignGiven = true;
    }
    // The level of the current campaign position; null when the campaign does not hold it.
    [[nodiscard]] const Level* CurrentCampaignLevel() const {
        auto it = levels.find(_currentCampaignLevelIndex);
        return it != levels.end() ? &it->second : nullptr;
    }

private:
    int _currentCampaignLevelIndex = 0;
    bool _campaignGiven = false;

    // --- added for battle flow ---
public:
    // Index + 1 (the campaign's end is not modelled).
    void MoveToNextCampaignLevel() {
        Record("MoveToNextCampaignLevel");
        ++_currentCampaignLevelIndex;
    }
    // --- added for areas and warp ---
public:
    // The index of the current level container.
    [[nodiscard]] int CurrentCampaignLevelContainerIndex() const { return _currentCampaignLevelContainerIndex; }
    void SetCurrentCampaignLevelContainerIndex(int index) { _currentCampaignLevelContainerIndex = index; }
    // The current campaign level, made on first ask until a campaign is given; null when a given
    // campaign does not hold the current index.
    [[nodiscard]] const Level* GetCurrentCampaignLevel() {
        if (_campaignGiven) return CurrentCampaignLevel();
        Level& level = levels[_currentCampaignLevelIndex];
        level.levelIndex = _currentCampaignLevelIndex;
        return &level;
    }

private:
    int _currentCampaignLevelContainerIndex = 0;
};
