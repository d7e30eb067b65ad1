#pragma once
// Owned units and formation; a stand-in until the army lands. Which unit types are unlocked is plain
// settable state here.

#include <set>

#include "game/core/StandIn.h"

class ArmyManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    [[nodiscard]] bool AnimalUnlocked(int animalID) const { return _unlocked.contains(animalID); }
    void SetAnimalUnlocked(int animalID, bool unlocked = true) {
        if (unlocked) {
            _unlocked.insert(animalID);
        } else {
            _unlocked.erase(animalID);
        }
    }

private:
    std::set<int> _unlocked;
};
