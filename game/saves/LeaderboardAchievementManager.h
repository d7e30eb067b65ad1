#pragma once
// The leaderboard; a stand-in until accounts land.

#include <string>

#include "game/core/StandIn.h"

class LeaderboardAchievementManager final : public StandInManager {
public:

    // --- added for battle flow ---
    void ReportLeaderboardScore(int score) { Record("ReportLeaderboardScore " + std::to_string(score)); }
};
