#pragma once
// The localisation boot manager; a stand-in until localisation lands.

#include "game/core/BootStandIn.h"

class LocManager final : public BootStandIn<LocManager> {};
