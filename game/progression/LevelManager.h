#pragma once
// The campaign position; a stand-in until progression lands. Until a campaign is given with
// SetLevels, any level id has a level, made on first ask; once given, level id i is the i-th level
// and a missing one is an error.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/LevelLayouts.h"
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

private:
    int _currentCampaignLevelContainerIndex = 0;
    // --- added for field ---
public:
    // The first-run cutscene battle's levels; the battlefield lays out the first one's units.
    std::vector<Level> ftueCutsceneArmies;

    // The current campaign level; while the campaign does not hold it, the default level of
    // data/Levels/Default.json (the first level there).
    [[nodiscard]] const Level* GetCurrentCampaignLevel() {
        if (const Level* current = CurrentCampaignLevel()) return current;
        if (!_defaultLevel) {
            std::vector<Level> loaded = LevelLayouts::Load(LevelLayouts::DefaultLevelPath);
            _defaultLevel = loaded.empty() ? Level{} : std::move(loaded.front());
        }
        return &*_defaultLevel;
    }
    // (unit id, boss) -> the largest number of enemy records with that key in any one level of the
    // campaign from the current level on.
    [[nodiscard]] std::map<std::pair<int, bool>, int> GetAnimalsNeededForContainer() const {
        std::map<std::pair<int, bool>, int> needed;
        for (const auto& [id, level] : levels) {
            if (level.levelIndex < _currentCampaignLevelIndex) continue;
            std::map<std::pair<int, bool>, int> counts;
            for (const UnitLoccationContainer& record : level.levelUnits) ++counts[{record.unitID, record.isBoss}];
            for (const auto& [key, count] : counts) needed[key] = std::max(needed[key], count);
        }
        return needed;
    }

private:
    std::optional<Level> _defaultLevel;
    // --- end of the part added for field ---
    // --- added for rewards ---
public:
    // The first unit id to appear `target` times among the enemies of the levels from the current one on,
    // in level order, walking the last of them again and again (counts add up) while that adds counts;
    // -1 when no id can reach the target. Without a campaign the default level is walked.
    [[nodiscard]] int GetFirstAnimalIDToOccurTargetTimes(int target) {
        std::vector<const Level*> coming;
        for (const auto& [id, level] : levels) {
            if (_campaignGiven && level.levelIndex >= _currentCampaignLevelIndex) coming.push_back(&level);
        }
        if (coming.empty()) coming.push_back(GetCurrentCampaignLevel());
        std::map<int, int> counts;
        auto walk = [&](const Level& level, bool& counted) {
            for (const UnitLoccationContainer& record : level.levelUnits) {
                if (record.unitID == -1) break;
                counted = true;
                if (++counts[record.unitID] >= target) return record.unitID;
            }
            return -1;
        };
        bool counted = false;
        for (const Level* level : coming) {
            if (int id = walk(*level, counted); id != -1) return id;
        }
        while (counted) {
            counted = false;
            if (int id = walk(*coming.back(), counted); id != -1) return id;
        }
        return -1;
    }
    // --- end of the part added for rewards ---
};
