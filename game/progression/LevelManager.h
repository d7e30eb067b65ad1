#pragma once
// The campaign position; a stand-in until progression lands.

#include "game/core/StandIn.h"

class LevelManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
};
