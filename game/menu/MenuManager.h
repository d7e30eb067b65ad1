#pragma once
// The menu scene component; it has no behaviour of its own.

#include "game/core/StandIn.h"

class MenuManager final : public StandInManager {
public:
};
