#pragma once
// The unit catalogue; a stand-in until the catalogue lands.

#include "game/core/StandIn.h"

class AnimalsContainer final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
};
