#pragma once
// The three screen areas, each with its own camera and root object: the main menu, the battlefield and
// the warp cutscene between eras.

#include "engine/core/EnumNames.h"

#define THORNVALE_MENU_AREAS(X) X(Menu, 0) X(GameArea, 1) X(Cutscene_Vortex, 2)
THORNVALE_ENUM(MenuAreas, int, THORNVALE_MENU_AREAS)
