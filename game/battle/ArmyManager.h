#pragma once
// Owned units and formation; a stand-in until the army lands.

#include "game/core/StandIn.h"

class ArmyManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
};
