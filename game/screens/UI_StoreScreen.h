#pragma once
// The store screen; a stand-in until its screen lands. It records the calls made on it.

#include "game/core/StandIn.h"

class UI_StoreScreen final : public StandInManager {};
