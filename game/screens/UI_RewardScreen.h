#pragma once
// The reward moment (the reveal of a reward); a stand-in until its screen lands. It records the calls made on it.

#include "game/core/StandIn.h"

class UI_RewardScreen final : public StandInManager {};
