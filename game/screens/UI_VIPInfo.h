#pragma once
// The VIP information pages; a stand-in until its screen lands. It records the calls made on it.

#include "game/core/StandIn.h"

class UI_VIPInfo final : public StandInManager {};
