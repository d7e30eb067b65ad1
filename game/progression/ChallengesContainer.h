#pragma once
// The challenge modes; a stand-in until progression lands.

#include "game/core/StandIn.h"

class ChallengesContainer final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
};
