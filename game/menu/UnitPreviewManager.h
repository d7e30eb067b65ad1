#pragma once
// Unit preview rigs; a stand-in until the menu screens land.

#include "game/core/StandIn.h"

class UnitPreviewManager final : public StandInManager {
public:
};
