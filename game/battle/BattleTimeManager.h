#pragma once
// Battle speed; a stand-in until battle speed lands.

#include "game/core/StandIn.h"

class BattleTimeManager final : public StandInManager {
public:
};
