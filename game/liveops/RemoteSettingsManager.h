#pragma once
// The remote-settings boot manager; a stand-in until live operations land.

#include "game/core/BootStandIn.h"

class RemoteSettingsManager final : public BootStandIn<RemoteSettingsManager> {};
