#pragma once
// The ad boot manager; a stand-in until live operations land.

#include "game/core/BootStandIn.h"

class AdManager final : public BootStandIn<AdManager> {};
