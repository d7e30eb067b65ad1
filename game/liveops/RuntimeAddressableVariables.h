#pragma once
// Downloaded content variables; a stand-in until live operations land. It has an instance slot of its own.

#include "game/core/BootStandIn.h"

class RuntimeAddressableVariables final : public BootStandIn<RuntimeAddressableVariables> {};
