#pragma once
// Chests, cards and reward timers; a stand-in until progression lands.

#include "game/core/StandIn.h"

class RewardsManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    // The idle chest's coin coffer is full.
    bool IdleChestAtCapacity = false;
};
