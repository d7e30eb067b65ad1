#pragma once
// Pooled floating numbers; a stand-in until the UI framework lands.

#include "game/core/StandIn.h"

class FlyoutManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void ClearAllFlyouts() { Record("ClearAllFlyouts"); }
};
