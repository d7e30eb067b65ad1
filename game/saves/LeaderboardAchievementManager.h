#pragma once
// The leaderboard; a stand-in until accounts land.

#include "game/core/StandIn.h"

class LeaderboardAchievementManager final : public StandInManager {
public:
};
