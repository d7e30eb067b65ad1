#pragma once
// The store-purchase scene component; it has no behaviour of its own.

#include "game/core/StandIn.h"

class IAPManager final : public StandInManager {
public:
};
