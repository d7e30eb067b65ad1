#pragma once
// Named statuses a buff can set on a unit while it is active. Ghost shows the unit in the ghost material;
// Immortal is carried like any status, and nothing in combat reacts to it yet.

#include "engine/core/EnumNames.h"

#define THORNVALE_STATUS_EFFECTS(X) X(Ghost, 0) X(Immortal, 1)
THORNVALE_ENUM(StatusEffect, int, THORNVALE_STATUS_EFFECTS)
