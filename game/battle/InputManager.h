#pragma once
// Battlefield input; a stand-in until the battlefield input lands.

#include "game/core/StandIn.h"

class InputManager final : public StandInManager {
public:
};
