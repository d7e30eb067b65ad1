#pragma once
// One battle's data; only what the start-up, the developer fast-forward and the unit catalogue need
// until the campaign lands.

#include "game/units/UnitEnums.h"

struct Level {
    int levelIndex = 0;
    bool unlocksAnimal = false;
    Animals animalUnlockable = Animals::SabreToothTiger;  // the kind the level unlocks
    int enemyKillCoins = 0;  // what killing the whole enemy army pays; the stand-in's own figure
};
