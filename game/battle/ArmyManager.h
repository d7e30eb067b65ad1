#pragma once
// Owned units and formation; a stand-in until the army lands.

#include <string>

#include "game/core/StandIn.h"

class ArmyManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    // The new unit's army id.
    int AddToArmy(int id, int rank, bool addToNewAnimals, bool addToMissionProgress, bool tryAddToPool) {
        Record("AddToArmy " + std::to_string(id) + " " + std::to_string(rank) + " " + Flag(addToNewAnimals) + " " +
               Flag(addToMissionProgress) + " " + Flag(tryAddToPool));
        return _nextArmyId++;
    }

private:
    static std::string Flag(bool value) { return value ? "true" : "false"; }
    int _nextArmyId = 0;
};
