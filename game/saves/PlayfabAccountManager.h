#pragma once
// The backend account boot manager (device login and cloud fetch); a stand-in until accounts land.

#include "game/core/BootStandIn.h"

class PlayfabAccountManager final : public BootStandIn<PlayfabAccountManager> {};
