#pragma once
// The kinds of chest; a level's chest rewards are indexed by them.

#include "engine/core/EnumNames.h"

#define THORNVALE_CHEST_TYPES(X) X(BasicChest, 0) X(EpicChest, 1) X(Puppy, 2) X(Beast, 3) X(Kingdom, 4)
THORNVALE_ENUM(ChestTypes, int, THORNVALE_CHEST_TYPES)
