#pragma once
// The developer-status check; a stand-in until live operations land.

#include "game/core/StandIn.h"

class DevStatusHandler final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
};
