#pragma once
// The A/B testing boot manager; a stand-in until live operations land.

#include "game/core/BootStandIn.h"

class ABTestingManager final : public BootStandIn<ABTestingManager> {};
