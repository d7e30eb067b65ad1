#pragma once
// The content-version and level-data boot manager; a stand-in until live operations land.

#include "game/core/BootStandIn.h"

class AwsManager final : public BootStandIn<AwsManager> {};
