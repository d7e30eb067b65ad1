#pragma once
// The unit-squad pool; a stand-in until the squads land.

#include <string>

#include "game/core/StandIn.h"

class AnimalPool final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    // --- added for army ---
    // Makes a squad of the unit type when the pool holds no free one; true when it made one.
    bool TryAddToAnimalPool(int animalID) {
        Record("TryAddToAnimalPool " + std::to_string(animalID));
        return false;
    }
    // --- added for battle flow ---
    // Trims the pool after a battle.
    void CullExtraPooledAnimals() { Record("CullExtraPooledAnimals"); }
};
