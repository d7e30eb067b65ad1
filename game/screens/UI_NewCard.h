#pragma once
// The new-card panel; a stand-in until the army screens land. It records the units it is asked to show.

#include <string>

#include "game/core/StandIn.h"

class UnitData;

class UI_NewCard final : public StandInManager {
public:
    // Shows a drawn unit: "UpdateCurrentAnimal {unit id} {army id} {rank}", with " buyAnother" when offered.
    void UpdateCurrentAnimal(int unitId, bool showBuyAnother, int armyId, int rank) {
        Record("UpdateCurrentAnimal " + std::to_string(unitId) + " " + std::to_string(armyId) + " " +
               std::to_string(rank) + (showBuyAnother ? " buyAnother" : ""));
    }
};
