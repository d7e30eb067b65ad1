#pragma once
// The battlefield set-up; a stand-in until the battlefield lands.

#include "game/core/StandIn.h"
#include "game/progression/Level.h"

class FightArea final : public StandInManager {
public:
    const Level* CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(const Level* level) { _currentLevel = level; }

    // The level being fought is a challenge level.
    [[nodiscard]] bool IsChallengeLevel() const { return _isChallengeLevel; }
    void SetChallengeLevel(bool isChallengeLevel) { _isChallengeLevel = isChallengeLevel; }

private:
    const Level* _currentLevel = nullptr;
    bool _isChallengeLevel = false;

    // --- added for battle flow ---
public:
    // Hides the grids when the battle starts.
    void StartFight() { Record("StartFight"); }
};
