#pragma once
// The stage select; a stand-in until its screen lands. It records the calls made on it.

#include "game/core/StandIn.h"

class UI_StageSelect final : public StandInManager {};
