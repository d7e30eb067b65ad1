#pragma once
// The phases of play that the battlefield input follows.

#include "engine/core/EnumNames.h"

#define THORNVALE_INPUT_STATES(X) X(MainMenu, 0) X(BattlefieldSetUp, 1) X(BattlefieldCombat, 2) X(EOR, 3)
THORNVALE_ENUM(InputStates, int, THORNVALE_INPUT_STATES)
