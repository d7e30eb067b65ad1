#pragma once
// One battle's data; only what the start-up and the unit catalogue need until the campaign lands.

#include "game/units/UnitEnums.h"

struct Level {
    int levelIndex = 0;
    bool unlocksAnimal = false;
    Animals animalUnlockable = Animals::SabreToothTiger;  // the kind the level unlocks
};
