#pragma once
// Eras and environments; a stand-in until the battlefield lands.

#include "game/core/StandIn.h"

class AreaManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
};
