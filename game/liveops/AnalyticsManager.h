#pragma once
// The analytics boot manager; a stand-in until live operations land.

#include "game/core/BootStandIn.h"

class AnalyticsManager final : public BootStandIn<AnalyticsManager> {};
