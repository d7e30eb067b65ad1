#pragma once
// The first-run cutscene; a stand-in until progression lands.

#include "game/core/StandIn.h"

class FTUEManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void FTUECutsceneSeen() { Record("FTUECutsceneSeen"); }
};
