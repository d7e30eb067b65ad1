#pragma once
// Daily missions; a stand-in until progression lands.

#include "game/core/StandIn.h"

class MissionManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void Save() { Record("Save"); }
};
