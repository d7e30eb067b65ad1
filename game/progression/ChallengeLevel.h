#pragma once
// The challenge modes; None for campaign levels.

#include "engine/core/EnumNames.h"

#define THORNVALE_CHALLENGE_LEVELS(X) X(None, 0) X(ForestFrenzy, 1) X(DesertDisaster, 2) X(MountainMania, 3)
THORNVALE_ENUM(ChallengeLevel, int, THORNVALE_CHALLENGE_LEVELS)
