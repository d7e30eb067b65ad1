#pragma once
// The developer debug menu; a stand-in until its screen lands. It records the calls made on it.

#include "game/core/StandIn.h"

class UI_Debug final : public StandInManager {};
