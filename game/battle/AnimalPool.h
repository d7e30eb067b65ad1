#pragma once
// The unit-squad pool; a stand-in until the squads land.

#include "game/core/StandIn.h"

class AnimalPool final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    // --- added for battle flow ---
    // Trims the pool after a battle.
    void CullExtraPooledAnimals() { Record("CullExtraPooledAnimals"); }
};
