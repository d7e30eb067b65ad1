#pragma once
// One challenge mode: its editor record (tries per period, unlock level, reset hours, the environment of
// each level of its rotation) and its run-time state (the reset time, tries used, the rotation position
// and the popup and red-dot flags). The state lives in the saved dictionary ChallengeValues under
// "{challenge}_{field}" keys; changes are handed back to the store and reach the device with its next save.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/progression/ChallengeLevel.h"
#include "game/ui/LocIDs.h"

class ISaveManager;
class LevelManager;
struct LevelContainer;

struct ChallengeInfo {
    using Clock = std::function<engine::DateTime()>;

    // --- editor data ---
    ChallengeLevel challenge = ChallengeLevel::None;
    LocIDs challengeTitle = LocIDs::None;
    std::string challengePicture;
    int totalTriesAvailable = 3;
    int levelUnlockedAt = 0;
    int hoursBetweenResets = 24;
    LocIDs newChallengeDescription = LocIDs::None;
    std::vector<std::string> levelPaths;

    // --- run-time state ---
    engine::DateTime resetTime = engine::DateTime::MinValue();
    bool hasBeenFronted = false;
    bool hasBeenViewed = false;
    int timesAttempted = 0;
    int currentIndex = 0;
    const LevelContainer* container = nullptr;

    // Reads the saved state and takes the level manager's container; the store and clock default to the
    // registry's save store and the game clock. A period whose reset time has passed starts again.
    void Initialise(ISaveManager* save = nullptr, Clock clock = {}, const LevelManager* levels = nullptr);
    [[nodiscard]] bool Unlocked() const;
    [[nodiscard]] bool OutOfEnergy() const { return timesAttempted >= totalTriesAvailable; }
    [[nodiscard]] bool Notify() const { return Unlocked() && !hasBeenViewed; }
    void UseEnergy();
    void Reset();
    void MoveToNextLevel();
    void SetCurrentIndex(int index);
    void Front();
    // The environment of the current level; "" when the challenge has none.
    [[nodiscard]] std::string GetCurrentLevelPath() const;

    // "{challenge}_{field}", the key of a field in the saved dictionary.
    [[nodiscard]] std::string Key(const char* field) const;

private:
    [[nodiscard]] ISaveManager& Save() const;
    [[nodiscard]] engine::DateTime Now() const;
    void Store(const char* field, const std::string& value);

    ISaveManager* _save = nullptr;
    Clock _clock;
};
