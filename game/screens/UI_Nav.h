#pragma once
// The bottom navigation bar; a stand-in until its screen lands. It records the calls made on it.

#include "game/core/StandIn.h"

class UI_Nav final : public StandInManager {};
